#pragma once

#include "catalogue/categorie.h"

#include <QList>
#include <QSqlDatabase>

namespace velmora {

class CategorieDB {
public:
    const QString tableName = QStringLiteral("categories");

    void createTable(QSqlDatabase& db) const;
    QList<Categorie> getAllCategories() const; // unreadable rows left out, with a warning
    qint64 create(const Categorie& categorie) const; // createdAt = now, whatever the record says
    int update(const Categorie& categorie) const; // nom, description, updatedAt = now
    int remove(qint64 id) const;
};

} // namespace velmora
