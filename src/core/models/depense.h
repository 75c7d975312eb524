/*
 * Declares the expense record: its amount, description and dates, with conversions to and from a
 * column map.
 */
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace velmora {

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
};

} // namespace velmora
