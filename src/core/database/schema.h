#pragma once

#include <QList>
#include <QString>

// Creation statements of the thirteen tables, as a new database has them.
namespace velmora::schema {

QString categories();
QString produits();
QString clients();
QString fournisseurs();
QString ventes();
QString venteDetails();
QString demandes();
QString demandeDetails();
QString depenses();
QString boutique();
QString users(bool ifNotExists = true);
QString stocks();
QString payments();

// The columns of users as created, in order: name and definition (type, constraint, default).
struct ColumnDef {
    const char* name;
    const char* definition;
};
QList<ColumnDef> userColumns();

// Lookup indexes on the columns that point to another table, made sure of at every opening.
struct IndexDef {
    const char* name;
    const char* table;
    const char* column;
};
QList<IndexDef> lookupIndexes();

// Columns added to existing tables at every opening when missing (the schema version stays),
// with the unique index that goes with them when there is one.
struct AddedColumn {
    const char* table;
    const char* column;
    const char* definition;
    const char* uniqueIndex; // nullptr: none
};
QList<AddedColumn> addedColumns();

// The day's closings, a table created at every opening when missing (the schema version stays):
// one row per day and cashier (userId 0: every cashier), with the figures as they were closed.
QString clotures();

} // namespace velmora::schema
