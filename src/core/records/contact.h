/*
 * Declares the contact shape shared by clients and suppliers, and the two derived types, which add
 * only their own readers from a map or a row.
 */
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace velmora {

namespace rec {
// Declared only, since the readers take a Row by reference.
class Row;
}

// The shape shared by clients and suppliers: same fields, same conversions.
struct Contact {
    std::optional<qint64> id;
    QString nom;
    QString email;
    QString telephone;
    QString adresse;
    QDateTime createdAt;
    std::optional<QDateTime> updatedAt;

    QVariantMap toMap() const;
};

struct Client : Contact {
    static Client fromMap(const QVariantMap& map);
    static Client fromRow(const rec::Row& row);
};

struct Fournisseur : Contact {
    static Fournisseur fromMap(const QVariantMap& map);
    static Fournisseur fromRow(const rec::Row& row);
};

} // namespace velmora
