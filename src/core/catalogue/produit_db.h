#pragma once

#include "catalogue/produit.h"

#include <QHash>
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
    // The names of those of these ids that name a stored product.
    QHash<qint64, QString> noms(const QList<qint64>& ids) const;
    // The name of another product than except holding this maker's code, if any.
    std::optional<QString> nomParCodeBarres(const QString& code, std::optional<qint64> except) const;
    qint64 create(const Produit& produit) const;
    int update(const Produit& produit) const;
    int remove(qint64 id) const;
};

} // namespace velmora
