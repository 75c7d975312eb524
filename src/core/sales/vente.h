#pragma once

#include <QDateTime>
#include <QVariantMap>

#include <optional>

namespace velmora {

namespace rec {
class Row;
}

// A sale to a client.
struct Vente {
    std::optional<qint64> id;
    qint64 clientId = 0;
    QDateTime date;
    double total = 0;
    std::optional<qint64> createdAt; // ms; now when absent on writing
    std::optional<qint64> updatedAt; // ms

    Vente copyWith(qint64 newClientId, double newTotal, std::optional<qint64> newUpdatedAt) const;

    QVariantMap toMap() const;
    static Vente fromMap(const QVariantMap& map);
    static Vente fromRow(const rec::Row& row);
};

// Kept beside a sale, outside its record: who recorded it and, at the counter, the amount the
// customer handed over (the change is what exceeds the total). caissier is read, never written:
// the account's full name, else its login, empty when unknown.
struct VenteCaisse {
    std::optional<qint64> userId;
    std::optional<double> montantVerse;
    QString caissier;
};

// One line of a sale; total = quantite x prixUnitaire.
struct VenteDetail {
    std::optional<qint64> id;
    qint64 venteId = 0;
    qint64 produitId = 0;
    qint64 quantite = 0;
    double prixUnitaire = 0;
    double total = 0;

    QVariantMap toMap() const;
    static VenteDetail fromMap(const QVariantMap& map);
    static VenteDetail fromRow(const rec::Row& row);
};

} // namespace velmora
