/*
 * Declares the data access for the fournisseurs table; all methods are const and keep no state
 * besides the table name.
 */
#pragma once

#include "models/contact.h"

#include <QList>
#include <QSqlDatabase>

#include <optional>

namespace velmora {

class FournisseurDB {
public:
    // Passed as the table name to the insert, update and delete helpers.
    const QString tableName = QStringLiteral("fournisseurs");

    void createTable(QSqlDatabase& db) const;
    QList<Fournisseur> getAllFournisseurs() const; // unreadable rows left out, with a warning
    std::optional<Fournisseur> getFournisseurById(qint64 id) const;
    qint64 create(const Fournisseur& record) const;
    int update(const Fournisseur& record) const;
    int remove(qint64 id) const;
};

} // namespace velmora
