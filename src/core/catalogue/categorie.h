/*
 * A product category as the categories table stores it, with its conversions to and from maps and
 * rows.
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

struct Categorie {
    // Empty for a category not yet saved.
    std::optional<qint64> id;
    QString nom;
    QString description;
    QDateTime createdAt;
    std::optional<QDateTime> updatedAt;

    QVariantMap toMap() const;
    static Categorie fromMap(const QVariantMap& map); // used by CategorieDB
    static Categorie fromRow(const rec::Row& row);
};

} // namespace velmora
