#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <charconv>

namespace velmora::catalogue {

// Plain character-code order of two names: UTF-16 code units, case-sensitive, no collation,
// so capitals come before lower case and accented letters after both.
inline bool codeUnitLess(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseSensitive) < 0; }

// The name as bytes that a database orders as codeUnitLess does (UTF-16 code units, big-endian).
inline QByteArray codeUnitKey(const QString& name)
{
    QByteArray key;
    key.reserve(name.size() * 2);
    for (const QChar c : name) {
        key.append(char(c.unicode() >> 8));
        key.append(char(c.unicode() & 0xff));
    }
    return key;
}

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

// The searched texts of a record kept in one string, separated by a control character that
// typed text does not hold: one allocation per record and one scan per keystroke.
class Haystack {
public:
    static constexpr char16_t kSeparator = u'\x1f';

    void add(QStringView field)
    {
        if (m_fields++ > 0)
            m_text += QChar(kSeparator);
        m_text += field;
    }
    void add(qint64 number)
    {
        char buf[24];
        const auto res = std::to_chars(buf, buf + sizeof buf, number);
        add(QLatin1StringView(buf, res.ptr));
    }
    void add(QLatin1StringView field)
    {
        if (m_fields++ > 0)
            m_text += QChar(kSeparator);
        m_text += field;
    }
    void reserve(qsizetype n) { m_text.reserve(n); }
    // The fields joined by the separator, as searched.
    const QString& text() const { return m_text; }

    // needle (lower-cased) empty or inside one field.
    bool contains(const QString& needle) const
    {
        if (needle.isEmpty())
            return true;
        if (!needle.contains(QChar(kSeparator)))
            return m_text.contains(needle, Qt::CaseSensitive);
        // A needle holding the separator itself is looked for field by field.
        for (const auto field : QStringTokenizer(m_text, QChar(kSeparator)))
            if (field.contains(needle, Qt::CaseSensitive))
                return true;
        return false;
    }

private:
    QString m_text;
    int m_fields = 0;
};

// Positions of the rows whose haystack holds the search text (lower-cased here), in row order.
template <typename Row> QList<int> matchingRows(const QList<Row>& rows, const QString& search)
{
    const QString needle = search.toLower();
    QList<int> shown;
    shown.reserve(rows.size());
    for (int i = 0; i < rows.size(); ++i)
        if (rows.at(i).haystack.contains(needle))
            shown.append(i);
    return shown;
}

} // namespace velmora::catalogue
