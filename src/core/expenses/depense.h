/*
 * Declares the expense record: an optional id, the amount, description and date, the creation time
 * and an optional update time, with map and row conversions.
 */
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace velmora {

namespace rec {
class Row;
}

// An expense.
struct Depense {
    std::optional<qint64> id;
    double montant = 0;
    QString description;
    QDateTime date;
    QDateTime createdAt;
    std::optional<QDateTime> updatedAt;

    QVariantMap toMap() const;
    static Depense fromMap(const QVariantMap& map);
    static Depense fromRow(const rec::Row& row);
};

} // namespace velmora
