#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

namespace velmora {

namespace rec {
class Row;
}

// A payment received against a sale.
struct Payment {
    std::optional<qint64> id;
    qint64 venteId = 0;
    double amount = 0;
    std::optional<qint64> createdAt; // ms
    std::optional<qint64> updatedAt; // ms
    std::optional<QString> note;

    QVariantMap toMap() const;
    static Payment fromMap(const QVariantMap& map);
    static Payment fromRow(const rec::Row& row);
};

} // namespace velmora
