/*
 * Declares the category record: its fields, with an optional id and update time, and its
 * conversions to and from a column map.
 */
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace velmora {

struct Categorie {
    std::optional<qint64> id;
    QString nom;
    QString description;
    QDateTime createdAt;
    std::optional<QDateTime> updatedAt;

    QVariantMap toMap() const;
    static Categorie fromMap(const QVariantMap& map); // used by CategorieDB
};

} // namespace velmora
