#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace velmora::rec {

// Date-time <-> stored milliseconds (local time on reading).
qint64 toMs(const QDateTime& dt);
QDateTime fromMs(qint64 ms); // throws RecordError outside the representable range

// Stock entry dates: ISO-8601 local text with milliseconds (and microseconds when not zero).
QString toIsoLocal(const QDateTime& dt);
QDateTime fromIso(const QString& text); // throws RecordError when unreadable

// Readers of a row map. Required readers throw RecordError on NULL or a wrong type.
QString reqText(const QVariantMap& m, const char* key);
std::optional<QString> optText(const QVariantMap& m, const char* key);
qint64 reqInt(const QVariantMap& m, const char* key);
std::optional<qint64> optInt(const QVariantMap& m, const char* key);
double reqNumber(const QVariantMap& m, const char* key); // an integer is widened
double reqRealStrict(const QVariantMap& m, const char* key); // must be stored as a real
QDateTime reqDateTime(const QVariantMap& m, const char* key);
std::optional<QDateTime> optDateTime(const QVariantMap& m, const char* key);

bool isInteger(const QVariant& v);
bool isReal(const QVariant& v);

template <typename T> QVariant nullable(const std::optional<T>& v) { return v ? QVariant::fromValue(*v) : QVariant(); }
QVariant nullableMs(const std::optional<QDateTime>& v);
// A required text: a null QString would be bound as NULL, so it is written as an empty text.
QVariant text(const QString& v);

} // namespace velmora::rec
