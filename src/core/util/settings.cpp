/*
 * Reads configured values through a new QSettings on each call, so a value written anywhere in the
 * program is seen at once. A missing or empty key falls back to a built-in default. Writes and
 * removals are synced to storage before they return.
 */
#include "util/settings.h"

#include <QSettings>

namespace velmora {

namespace {
QString text(const char* key, const char* fallback)
{
    // An empty stored string counts as unset, so none of these keys can be set to an empty value.
    const QString v = QSettings().value(QLatin1String(key)).toString();
    return v.isEmpty() ? QString::fromUtf8(fallback) : v;
}
} // namespace

QString Settings::serverBaseUrl() { return text(kServerBaseUrl, "http://localhost:8000/api"); }
QString Settings::defaultAdminPassword() { return text(kDefaultAdminPassword, "tulip408"); }
QString Settings::defaultAdminEmail() { return text(kDefaultAdminEmail, "admin@velmora.local"); }
QString Settings::defaultEmailDomain() { return text(kDefaultEmailDomain, "velmora.local"); }

qint64 Settings::maxBackupSizeBytes()
{
    bool ok = false;
    const double mb = QSettings().value(QLatin1String(kMaxBackupSizeMb)).toString().trimmed().toDouble(&ok);
    // Text that does not parse, zero, negatives and values above 1048576 all fall back to 200.
    // "1.5" gives 1.5 × 1048576 = 1572864 bytes, while "0" or "abc" gives 209715200.
    const double chosen = ok && mb > 0 && mb <= 1024 * 1024 ? mb : 200.0;
    return qint64(chosen * 1048576.0);
}

QVariant Settings::value(const QString& key, const QVariant& fallback) { return QSettings().value(key, fallback); }

void Settings::setValue(const QString& key, const QVariant& value)
{
    QSettings s;
    s.setValue(key, value);
    s.sync();
}

void Settings::remove(const QString& key)
{
    QSettings s;
    s.remove(key);
    s.sync();
}

} // namespace velmora
