#pragma once

#include "expenses/depense.h"

#include <QList>
#include <QSqlDatabase>

namespace velmora {

class DepenseDB {
public:
    const QString tableName = QStringLiteral("depenses");

    void createTable(QSqlDatabase& db) const;
    QList<Depense> getAllDepenses() const; // unreadable rows left out, with a warning
    qint64 create(const Depense& depense) const;
    int update(const Depense& depense) const;
    int remove(qint64 id) const;
};

} // namespace velmora
