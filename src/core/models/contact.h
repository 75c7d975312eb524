#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace velmora {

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
    static Contact fromMapBase(const QVariantMap& map);
};

struct Client : Contact {
    static Client fromMap(const QVariantMap& map);
};

struct Fournisseur : Contact {
    static Fournisseur fromMap(const QVariantMap& map);
};

} // namespace velmora
