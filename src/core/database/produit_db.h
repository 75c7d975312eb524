/*
 * Declares the produits data-access object; tableName names the table its create, update and
 * remove calls write to.
 */
#pragma once

#include "models/produit.h"

#include <QList>
#include <QSqlDatabase>

namespace velmora {

class ProduitDB {
public:
    const QString tableName = QStringLiteral("produits");

    void createTable(QSqlDatabase& db) const;
    QList<Produit> getAllProduits() const;
    qint64 create(const Produit& produit) const;
    int update(const Produit& produit) const;
    int remove(qint64 id) const;
};

} // namespace velmora
