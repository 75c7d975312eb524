#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace velmora {

namespace rec {
class Row;
}

// A quote ("devis") or proforma for a client.
struct Demande {
    std::optional<qint64> id;
    qint64 clientId = 0;
    QString type; // "devis" or "proforma"
    QDateTime date;
    double total = 0;
    QString statut; // "en_attente", "approuve", "refuse", "converti"
    std::optional<QString> observations;
    std::optional<QDateTime> dateValidite;
    std::optional<qint64> createdAt; // ms; now when absent on writing
    std::optional<qint64> updatedAt; // ms

    struct Changes {
        std::optional<qint64> clientId;
        std::optional<QDateTime> date;
        std::optional<QDateTime> dateValidite;
        std::optional<QString> observations;
        std::optional<QString> statut;
        std::optional<double> total;
        std::optional<QString> type;
    };
    // Each given value replaces its field; id, createdAt and updatedAt are kept.
    Demande copyWith(const Changes& changes) const;

    QVariantMap toMap() const;
    static Demande fromMap(const QVariantMap& map);
    static Demande fromRow(const rec::Row& row);
};

// One line of a request.
struct DemandeDetail {
    std::optional<qint64> id;
    qint64 demandeId = 0;
    qint64 produitId = 0;
    qint64 quantite = 0;
    double prixUnitaire = 0;
    double total = 0;
    std::optional<QString> observations;

    QVariantMap toMap() const;
    static DemandeDetail fromMap(const QVariantMap& map);
    static DemandeDetail fromRow(const rec::Row& row);
};

} // namespace velmora
