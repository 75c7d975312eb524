#pragma once

#include <QString>
#include <QStringList>

namespace velmora::catalogue {

// Plain character-code order of two names: UTF-16 code units, case-sensitive, no collation,
// so capitals come before lower case and accented letters after both.
inline bool codeUnitLess(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseSensitive) < 0; }

// True when needle (already lower-cased) is empty or occurs in one of the texts.
inline bool anyContains(const QStringList& texts, const QString& needle)
{
    if (needle.isEmpty())
        return true;
    for (const QString& t : texts)
        if (t.contains(needle, Qt::CaseSensitive))
            return true;
    return false;
}

} // namespace velmora::catalogue
