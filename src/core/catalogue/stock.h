#pragma once

#include <QDateTime>
#include <QVariantMap>

#include <optional>

namespace velmora {

namespace rec {
class Row;
}

// One purchase of one product from one supplier.
struct Stock {
    std::optional<qint64> id;
    qint64 fournisseurId = 0;
    qint64 produitId = 0;
    qint64 quantite = 0;
    qint64 prixUnitaire = 0;
    QDateTime dateEntree; // invalid when the stored text could not be read
    std::optional<qint64> createdAt; // ms
    std::optional<qint64> updatedAt; // ms

    qint64 prixTotal() const { return quantite * prixUnitaire; }

    QVariantMap toMap() const;
    static Stock fromMap(const QVariantMap& map);
    static Stock fromRow(const rec::Row& row);
};

} // namespace velmora
