#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

namespace velmora {

namespace rec {
class Row;
}

struct Produit {
    std::optional<qint64> id;
    QString nom;
    QString description;
    double prix = 0;
    qint64 quantiteEnStock = 0;
    qint64 categorieId = 0;
    std::optional<QString> imagePath;
    std::optional<qint64> createdAt; // ms; now when absent on writing
    std::optional<qint64> updatedAt; // ms
    std::optional<QString> unite;
    std::optional<QString> codeBarres; // the maker's code, unique when set

    QVariantMap toMap() const;
    static Produit fromMap(const QVariantMap& map);
    static Produit fromRow(const rec::Row& row);
};

} // namespace velmora
