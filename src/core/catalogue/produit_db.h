#pragma once

#include "catalogue/produit.h"

#include <QList>
#include <QSet>
#include <QSqlDatabase>

namespace velmora {

class ProduitDB {
public:
    const QString tableName = QStringLiteral("produits");

    void createTable(QSqlDatabase& db) const;
    QList<Produit> getAllProduits() const; // unreadable rows left out, with a warning
    // Those of these ids that name a stored product.
    QSet<qint64> existingIds(const QList<qint64>& ids) const;
    qint64 create(const Produit& produit) const;
    int update(const Produit& produit) const;
    int remove(qint64 id) const;
};

} // namespace velmora
