#pragma once

#include "settings/boutique.h"

#include <QSqlDatabase>

namespace velmora {

// The single shop-profile row: a default profile is created on the first read.
class BoutiqueDB {
public:
    const QString tableName = QStringLiteral("boutique");

    void createTable(QSqlDatabase& db) const;
    // Throws when the stored row cannot be read: it is never read as missing, which would let a
    // default or an empty form take its place.
    Boutique getBoutique() const;
    // Changes the one existing row (whatever id the record carries), else inserts.
    qint64 upsertBoutique(const Boutique& boutique) const;
    // Inserts a first profile, in one transaction with the check that the table holds none;
    // throws DatabaseError and writes nothing when a profile is already stored.
    qint64 createBoutique(const Boutique& boutique) const;

    // Adds the column as TEXT when missing; failures are logged and swallowed.
    void ensureColumnExists(QSqlDatabase& db, const QString& column) const;
    void ensureRequiredColumns(QSqlDatabase& db) const;

    static Boutique defaultProfile();
};

} // namespace velmora
