#pragma once

#include "records/record_support.h"
#include "util/clock.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>
#include <tuple>
#include <type_traits>

// A record's columns, declared once in a field table that both writes its map and reads it
// from a row:
//
//     constexpr rec::Fields kFields { rec::field("venteId", &Payment::venteId),
//         rec::field<rec::Real>("amount", &Payment::amount), ... };
//     QVariantMap Payment::toMap() const { return kFields.toMap(*this); }
//     Payment Payment::fromRow(const rec::Row& row) { return kFields.read<Payment>(row); }
//
// Every record has an optional id, which the table handles itself: written only when there is
// one (a new record gets the database's), read as an optional integer. A field's kind says how
// its value is written and read; a member's type gives the usual kind, which a field may
// override.
namespace velmora::rec {

// An integer column, required.
struct Integer {
    static QVariant write(qint64 v) { return v; }
    static qint64 read(const Row& r, const char* key) { return reqInt(r, key); }
};

// An integer column that may be NULL (milliseconds, mostly).
struct OptInteger {
    static QVariant write(const std::optional<qint64>& v) { return nullable(v); }
    static std::optional<qint64> read(const Row& r, const char* key) { return optInt(r, key); }
};

// A creation time in milliseconds: written as now when the record has none yet.
struct CreatedMs {
    static QVariant write(const std::optional<qint64>& v) { return v ? *v : Clock::nowMs(); }
    static std::optional<qint64> read(const Row& r, const char* key) { return optInt(r, key); }
};

// A number, required; an integer stored there is widened.
struct Number {
    static QVariant write(double v) { return v; }
    static double read(const Row& r, const char* key) { return reqNumber(r, key); }
};

// A number that must be stored as a real.
struct Real {
    static QVariant write(double v) { return v; }
    static double read(const Row& r, const char* key) { return reqRealStrict(r, key); }
};

// A required text (a type, a status): NULL is refused.
struct Text {
    static QVariant write(const QString& v) { return text(v); }
    static QString read(const Row& r, const char* key) { return reqText(r, key); }
};

// A free text (a name, a description, a contact field): NULL reads as an empty text.
struct FreeText {
    static QVariant write(const QString& v) { return text(v); }
    static QString read(const Row& r, const char* key) { return textOrEmpty(r, key); }
};

// A text that may be NULL.
struct OptText {
    static QVariant write(const std::optional<QString>& v) { return nullable(v); }
    static std::optional<QString> read(const Row& r, const char* key) { return optText(r, key); }
};

// A date-time stored as milliseconds, required.
struct DateMs {
    static QVariant write(const QDateTime& v) { return toMs(v); }
    static QDateTime read(const Row& r, const char* key) { return reqDateTime(r, key); }
};

// A date-time stored as milliseconds, or NULL.
struct OptDateMs {
    static QVariant write(const std::optional<QDateTime>& v) { return nullableMs(v); }
    static std::optional<QDateTime> read(const Row& r, const char* key) { return optDateTime(r, key); }
};

// The usual kind of a member type (declared only: read through decltype).
Integer usualKind(qint64*);
OptInteger usualKind(std::optional<qint64>*);
Number usualKind(double*);
FreeText usualKind(QString*);
OptText usualKind(std::optional<QString>*);
DateMs usualKind(QDateTime*);
OptDateMs usualKind(std::optional<QDateTime>*);
void usualKind(...); // none: the field names its kind

// One column: its name (a string literal: readers may remember it by address) and its member.
template <typename Kind, typename Record, typename T> struct Field {
    const char* key;
    T Record::*member;
};

// A column of the kind given, or of its member type's usual kind.
template <typename Kind = void, typename Record, typename T> constexpr auto field(const char* key, T Record::*member)
{
    using K = std::conditional_t<std::is_void_v<Kind>, decltype(usualKind(static_cast<T*>(nullptr))), Kind>;
    static_assert(!std::is_void_v<K>, "a member of this type needs a kind");
    return Field<K, Record, T> { key, member };
}

// A record's field table; Record may derive from the class that declares the members.
template <typename... F> class Fields {
public:
    constexpr explicit Fields(F... fields)
        : m_fields(fields...)
    {
    }

    template <typename Record> QVariantMap toMap(const Record& record) const
    {
        QVariantMap m;
        if (record.id)
            m.insert(QStringLiteral("id"), *record.id);
        std::apply([&](const auto&... f) { (write(m, record, f), ...); }, m_fields);
        return m;
    }

    // Throws RecordError for a value of the wrong type, or NULL where one is required.
    template <typename Record> Record read(const Row& row) const
    {
        Record record;
        record.id = optInt(row, "id");
        std::apply([&](const auto&... f) { (readInto(record, row, f), ...); }, m_fields);
        return record;
    }

private:
    template <typename Record, typename Kind, typename Owner, typename T>
    static void write(QVariantMap& m, const Record& record, const Field<Kind, Owner, T>& f)
    {
        m.insert(QLatin1String(f.key), Kind::write(record.*f.member));
    }
    template <typename Record, typename Kind, typename Owner, typename T>
    static void readInto(Record& record, const Row& row, const Field<Kind, Owner, T>& f)
    {
        record.*f.member = Kind::read(row, f.key);
    }

    std::tuple<F...> m_fields;
};

} // namespace velmora::rec
