#pragma once

#include "database/database_error.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace velmora {

// A row whose value is NULL where required, or of the wrong type; or a value that cannot be
// stored so that it reads back (a non-finite number, an invalid date).
class RecordError : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

} // namespace velmora

namespace velmora::rec {

// Date-time <-> stored milliseconds (local time on reading). toMs throws RecordError for an
// invalid date-time or one that fromMs could not read back.
qint64 toMs(const QDateTime& dt);
QDateTime fromMs(qint64 ms); // throws RecordError outside the representable range

// On glibc with TZ unset, every local conversion re-reads /etc/localtime (Qt calls tzset()
// each time), which makes reading 100 000 dates take most of a second. Pointing TZ at that
// same file once keeps the zone and skips the re-reads. Call early, before other threads run.
void pinLocalZoneLookup();

// Stock entry dates: ISO-8601 local text with milliseconds (and microseconds when not zero).
// toIsoLocal throws RecordError for an invalid date-time or a year outside 1 to 9999.
QString toIsoLocal(const QDateTime& dt);
QDateTime fromIso(const QString& text); // throws RecordError when unreadable

// One row being read: a column's value by name, an invalid QVariant when the column is missing.
class Row {
public:
    virtual ~Row() = default;
    // key is a string literal: readers may remember it by address.
    virtual QVariant value(const char* key) const = 0;
};

// A row given as a column-name map.
class MapRow final : public Row {
public:
    explicit MapRow(const QVariantMap& map)
        : m_map(map)
    {
    }
    QVariant value(const char* key) const override { return m_map.value(QLatin1String(key)); }

private:
    const QVariantMap& m_map;
};

// Readers of a row. Required readers throw RecordError on NULL or a wrong type.
QString reqText(const Row& r, const char* key);
// A free text (a name, a description, a contact field): NULL reads as an empty text; a value
// of another type throws RecordError.
QString textOrEmpty(const Row& r, const char* key);
std::optional<QString> optText(const Row& r, const char* key);
qint64 reqInt(const Row& r, const char* key);
std::optional<qint64> optInt(const Row& r, const char* key);
double reqNumber(const Row& r, const char* key); // an integer is widened
double reqRealStrict(const Row& r, const char* key); // must be stored as a real
QDateTime reqDateTime(const Row& r, const char* key);
std::optional<QDateTime> optDateTime(const Row& r, const char* key);

// The same readers over a map.
inline QString reqText(const QVariantMap& m, const char* key) { return reqText(MapRow(m), key); }
inline QString textOrEmpty(const QVariantMap& m, const char* key) { return textOrEmpty(MapRow(m), key); }
inline std::optional<QString> optText(const QVariantMap& m, const char* key) { return optText(MapRow(m), key); }
inline qint64 reqInt(const QVariantMap& m, const char* key) { return reqInt(MapRow(m), key); }
inline std::optional<qint64> optInt(const QVariantMap& m, const char* key) { return optInt(MapRow(m), key); }
inline double reqNumber(const QVariantMap& m, const char* key) { return reqNumber(MapRow(m), key); }
inline double reqRealStrict(const QVariantMap& m, const char* key) { return reqRealStrict(MapRow(m), key); }
inline QDateTime reqDateTime(const QVariantMap& m, const char* key) { return reqDateTime(MapRow(m), key); }
inline std::optional<QDateTime> optDateTime(const QVariantMap& m, const char* key) { return optDateTime(MapRow(m), key); }

bool isInteger(const QVariant& v);
bool isReal(const QVariant& v);

template <typename T> QVariant nullable(const std::optional<T>& v) { return v ? QVariant::fromValue(*v) : QVariant(); }
QVariant nullableMs(const std::optional<QDateTime>& v);
// A required text: a null QString would be bound as NULL, so it is written as an empty text.
QVariant text(const QString& v);

} // namespace velmora::rec
