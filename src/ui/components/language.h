#pragma once

#include <QList>
#include <QString>

namespace velmora::ui {

// A language the interface knows; the program shows French only.
struct Language {
    QString locale;
    bool isRtl = false;
    QString name;

    static const QList<Language>& languages(); // fr, en, hi, es, ar
};

} // namespace velmora::ui
