/*
 * Converts between QDateTime values and the two stored date forms, epoch milliseconds and ISO
 * text, and reads typed column values out of a Row. A required value that is NULL, or any value of
 * the wrong type, throws RecordError. Each typed reader fetches the QVariant once, checks presence
 * with the local present helper, checks the type with isInteger or isReal, and only then converts.
 * The date readers are built on the integer readers plus fromMs, so a date column that is not an
 * integer fails with the integer message. Going the other way, nullableMs and text give the
 * QVariant to bind.
 */
#include "records/record_support.h"

#include <QFile>
#include <QRegularExpression>
#include <QTimeZone>

#include <ctime>

namespace velmora::rec {

namespace {
// toMs and fromMs both reject anything beyond plus or minus this value, so a stored number falls
// in the same range whichever way it was converted.
constexpr qint64 kMaxMs = 8640000000000000LL; // the representable range of a date-time

QString typeName(const QVariant& v)
{
    // A missing column (invalid QVariant) and a NULL both appear as "Null" in the error text.
    if (!v.isValid() || v.isNull())
        return QStringLiteral("Null");
    return QString::fromLatin1(v.typeName());
}

// The message names the column key, the actual type of the value and the expected type given by
// the caller, such as "String?" for an optional text.
[[noreturn]] void fail(const char* key, const QVariant& v, const char* expected)
{
    throw RecordError(QStringLiteral("Valeur invalide pour « %1 » : %2 au lieu de %3")
                          .arg(QLatin1String(key), typeName(v), QLatin1String(expected)));
}

bool present(const QVariant& v) { return v.isValid() && !v.isNull(); }
} // namespace

bool isInteger(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// Only these two types count as real: an integer stored value is refused by reqRealStrict but
// accepted by reqNumber.
bool isReal(const QVariant& v) { return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float; }

qint64 toMs(const QDateTime& dt)
{
    if (!dt.isValid())
        throw RecordError(QStringLiteral("Date invalide : une date valide est requise"));
    const qint64 ms = dt.toMSecsSinceEpoch();
    // Checked after conversion, so a date-time out of range is refused before it is stored rather
    // than when it is read back.
    if (ms > kMaxMs || ms < -kMaxMs)
        throw RecordError(QStringLiteral("Date hors limites : %1").arg(dt.toString(Qt::ISODate)));
    return ms;
}

QDateTime fromMs(qint64 ms)
{
    if (ms > kMaxMs || ms < -kMaxMs)
        throw RecordError(QStringLiteral("Date hors limites : %1").arg(ms));
    return QDateTime::fromMSecsSinceEpoch(ms);
}

void pinLocalZoneLookup()
{
#if defined(Q_OS_LINUX)
    // An existing TZ is left as it is, and without the file there is nothing to point at.
    if (qEnvironmentVariableIsSet("TZ") || !QFile::exists(QStringLiteral("/etc/localtime")))
        return;
    // The leading colon makes the C library take the rest as a zone file path, and tzset loads it
    // now.
    qputenv("TZ", ":/etc/localtime");
    tzset();
#endif
}

QString toIsoLocal(const QDateTime& dt)
{
    if (!dt.isValid())
        throw RecordError(QStringLiteral("Date invalide : une date valide est requise"));
    const QDateTime local = dt.toLocalTime();
    // The year is checked in local time, which is what the text shows, and the pattern writes
    // exactly four year digits.
    if (local.date().year() < 1 || local.date().year() > 9999)
        throw RecordError(QStringLiteral("Date hors limites : année %1").arg(local.date().year()));
    return local.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
}

QDateTime fromIso(const QString& text)
{
    // Accepts a signed year of four to six digits and an optional time after T or a space, with
    // optional colons. A fraction of 1 to 9 digits may follow a dot or comma, then an optional Z
    // or ±hh[:mm] zone; parts left out read as zero.
    static const QRegularExpression re(QStringLiteral(
        R"(^([+-]?\d{4,6})-(\d{2})-(\d{2})(?:[T ](\d{2})(?::?(\d{2})(?::?(\d{2})(?:[.,](\d{1,9}))?)?)?)?\s*(Z|z|[+-]\d{2}(?::?\d{2})?)?$)"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch())
        throw RecordError(QStringLiteral("Date invalide : %1").arg(text));
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    QString frac = m.captured(7);
    int msec = 0;
    if (!frac.isEmpty()) {
        // The fraction is cut to milliseconds, not rounded: "5" becomes "500" (500 ms) and
        // "123456" becomes "123".
        frac = (frac + QStringLiteral("000")).left(3);
        msec = frac.toInt();
    }
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), msec);
    if (!date.isValid() || !time.isValid())
        throw RecordError(QStringLiteral("Date invalide : %1").arg(text));
    const QString zone = m.captured(8);
    // Without a zone the text is taken as local time.
    if (zone.isEmpty())
        return QDateTime(date, time);
    int offset = 0;
    if (zone != QLatin1String("Z") && zone != QLatin1String("z")) {
        QString digits = zone.mid(1);
        digits.remove(QLatin1Char(':'));
        const int hours = digits.left(2).toInt();
        const int minutes = digits.size() >= 4 ? digits.mid(2, 2).toInt() : 0;
        // For "+05:30" the digits are "0530", giving 5 × 3600 + 30 × 60 = 19800 seconds; "-03"
        // gives -10800.
        offset = (hours * 3600 + minutes * 60) * (zone.startsWith(QLatin1Char('-')) ? -1 : 1);
    }
    // A text with a zone is converted to local time, so callers get a local date-time whether or
    // not a zone was written.
    return QDateTime(date, time, QTimeZone(offset)).toLocalTime();
}

QString reqText(const Row& r, const char* key)
{
    const QVariant v = r.value(key);
    if (!present(v) || v.typeId() != QMetaType::QString)
        fail(key, v, "String");
    return v.toString();
}

// NULL yields a non-null empty string rather than a default QString; a non-text value still throws
// through optText.
QString textOrEmpty(const Row& r, const char* key) { return optText(r, key).value_or(QString(QLatin1String(""))); }

std::optional<QString> optText(const Row& r, const char* key)
{
    const QVariant v = r.value(key);
    if (!present(v))
        return std::nullopt;
    if (v.typeId() != QMetaType::QString)
        fail(key, v, "String?");
    return v.toString();
}

qint64 reqInt(const Row& r, const char* key)
{
    const QVariant v = r.value(key);
    // A missing column and a NULL both throw, with "Null" reported as the type.
    if (!present(v) || !isInteger(v))
        fail(key, v, "int");
    return v.toLongLong();
}

std::optional<qint64> optInt(const Row& r, const char* key)
{
    const QVariant v = r.value(key);
    if (!present(v))
        return std::nullopt;
    if (!isInteger(v))
        fail(key, v, "int?");
    return v.toLongLong();
}

double reqNumber(const Row& r, const char* key)
{
    const QVariant v = r.value(key);
    if (!present(v) || !(isInteger(v) || isReal(v)))
        fail(key, v, "num");
    return v.toDouble();
}

double reqRealStrict(const Row& r, const char* key)
{
    const QVariant v = r.value(key);
    if (!present(v) || !isReal(v))
        fail(key, v, "double");
    return v.toDouble();
}

// A NULL or non-integer value fails with reqInt's "int" message, and a number out of range fails
// in fromMs.
QDateTime reqDateTime(const Row& r, const char* key) { return fromMs(reqInt(r, key)); }

std::optional<QDateTime> optDateTime(const Row& r, const char* key)
{
    const auto ms = optInt(r, key);
    if (!ms)
        return std::nullopt;
    return fromMs(*ms);
}

// An empty optional becomes an invalid QVariant; a present one is range-checked by toMs, which can
// throw.
QVariant nullableMs(const std::optional<QDateTime>& v) { return v ? QVariant(toMs(*v)) : QVariant(); }

// Only a null QString is replaced; an empty non-null one is bound as it is.
QVariant text(const QString& v) { return v.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(v); }

} // namespace velmora::rec
