/*
 * Declares the shop profile record, its optional fields, and its conversions to a variant map and
 * from a map or a database row.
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

// The shop profile printed on documents.
struct Boutique {
    std::optional<qint64> id;
    QString nom;
    QString adresse;
    QString telephone;
    QString email;
    std::optional<QString> siteWeb;
    double taxe = 0; // percent
    std::optional<QString> logoPath;
    std::optional<QString> headerImagePath;
    std::optional<QString> primaryColorHex; // "#RRGGBB"
    std::optional<QString> ifu;
    std::optional<QString> rccm;
    // The default profile leaves updatedAt absent; buildBoutique sets it on every save.
    QDateTime createdAt;
    std::optional<QDateTime> updatedAt;

    QVariantMap toMap() const;
    static Boutique fromMap(const QVariantMap& map);
    static Boutique fromRow(const rec::Row& row);
};

} // namespace velmora
