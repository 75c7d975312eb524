/*
 * Holds the SQL that creates each table of a new database, and the descriptor lists the opening
 * code applies to existing files: user columns, columns added when missing and lookup indexes.
 * Every statement uses IF NOT EXISTS, except users(false), so running them on an existing file
 * leaves its tables as they are.
 */
#include "database/schema.h"

#include <QStringList>

namespace velmora::schema {

QString categories()
{
    // Column names are double-quoted here, unlike in the other tables; SQLite reads both forms the
    // same for these names.
    return QStringLiteral(
        R"(CREATE TABLE IF NOT EXISTS categories ("id" INTEGER PRIMARY KEY AUTOINCREMENT, "nom" TEXT, "description" TEXT, "createdAt" INTEGER, "updatedAt" INTEGER))");
}

QString produits()
{
    // Dates are stored as INTEGER and prices as REAL; codeBarres is not listed here because it
    // comes from addedColumns.
    return QStringLiteral(
        "CREATE TABLE IF NOT EXISTS produits (id INTEGER PRIMARY KEY AUTOINCREMENT, nom TEXT, description TEXT, prix REAL, "
        "quantiteEnStock INTEGER, categorieId INTEGER, imagePath TEXT, createdAt INTEGER, updatedAt INTEGER, unite TEXT)");
}

QString clients()
{
    return QStringLiteral("CREATE TABLE IF NOT EXISTS clients (id INTEGER PRIMARY KEY AUTOINCREMENT, nom TEXT, email TEXT, "
                          "telephone TEXT, adresse TEXT, createdAt INTEGER, updatedAt INTEGER)");
}

QString fournisseurs()
{
    return QStringLiteral("CREATE TABLE IF NOT EXISTS fournisseurs (id INTEGER PRIMARY KEY AUTOINCREMENT, nom TEXT, email TEXT, "
                          "telephone TEXT, adresse TEXT, createdAt INTEGER, updatedAt INTEGER)");
}

QString ventes()
{
    return QStringLiteral("CREATE TABLE IF NOT EXISTS ventes (id INTEGER PRIMARY KEY AUTOINCREMENT, clientId INTEGER, date "
                          "INTEGER, total REAL, createdAt INTEGER, updatedAt INTEGER)");
}

QString venteDetails()
{
    return QStringLiteral("CREATE TABLE IF NOT EXISTS vente_details (id INTEGER PRIMARY KEY AUTOINCREMENT, venteId INTEGER, "
                          "produitId INTEGER, quantite INTEGER, prixUnitaire REAL, total REAL)");
}

QString demandes()
{
    return QStringLiteral(
        "CREATE TABLE IF NOT EXISTS demandes (id INTEGER PRIMARY KEY AUTOINCREMENT, clientId INTEGER, type TEXT, date INTEGER, "
        "total REAL, statut TEXT, observations TEXT, dateValidite INTEGER, createdAt INTEGER, updatedAt INTEGER)");
}

QString demandeDetails()
{
    return QStringLiteral("CREATE TABLE IF NOT EXISTS demande_details (id INTEGER PRIMARY KEY AUTOINCREMENT, demandeId INTEGER, "
                          "produitId INTEGER, quantite INTEGER, prixUnitaire REAL, total REAL, observations TEXT)");
}

QString depenses()
{
    return QStringLiteral("CREATE TABLE IF NOT EXISTS depenses (id INTEGER PRIMARY KEY AUTOINCREMENT, montant REAL, description "
                          "TEXT, date INTEGER, createdAt INTEGER, updatedAt INTEGER)");
}

QString boutique()
{
    // The boutique id has no AUTOINCREMENT, unlike the other tables, and taxe is an INTEGER.
    return QStringLiteral("CREATE TABLE IF NOT EXISTS boutique (id INTEGER PRIMARY KEY, nom TEXT, adresse TEXT, telephone TEXT, "
                          "email TEXT, siteWeb TEXT, taxe INTEGER, logoPath TEXT, headerImagePath TEXT, primaryColorHex TEXT, "
                          "ifu TEXT, rccm TEXT, createdAt INTEGER, updatedAt INTEGER)");
}

QList<ColumnDef> userColumns()
{
    // Order matters: users() emits the columns in exactly this order.
    return {
        { "id", "INTEGER PRIMARY KEY AUTOINCREMENT" },
        { "username", "TEXT UNIQUE" },
        { "password", "TEXT" },
        { "email", "TEXT" },
        { "nomComplet", "TEXT" },
        { "role", "TEXT DEFAULT 'agent'" },
        { "isActive", "INTEGER DEFAULT 1" },
        { "createdAt", "INTEGER" },
        { "updatedAt", "INTEGER" },
        { "lastLoginAt", "INTEGER" },
    };
}

QString users(bool ifNotExists)
{
    QStringList columns;
    for (const ColumnDef& c : userColumns())
        columns << QLatin1String(c.name) + QLatin1Char(' ') + QLatin1String(c.definition);
    // With ifNotExists false the statement is a plain CREATE TABLE, which fails when users already
    // exists. With true it reads "CREATE TABLE IF NOT EXISTS users (id INTEGER PRIMARY KEY
    // AUTOINCREMENT, username TEXT UNIQUE, …)".
    return QStringLiteral("CREATE TABLE %1users (%2)")
        .arg(ifNotExists ? QStringLiteral("IF NOT EXISTS ") : QString(), columns.join(QStringLiteral(", ")));
}

QString stocks()
{
    // prixUnitaire is INTEGER here while the detail tables use REAL, and dateEntree is TEXT while
    // the other dates are INTEGER.
    return QStringLiteral(
        "CREATE TABLE IF NOT EXISTS stocks (id INTEGER PRIMARY KEY AUTOINCREMENT, fournisseurId INTEGER, produitId INTEGER, "
        "quantite INTEGER, prixUnitaire INTEGER, dateEntree TEXT, createdAt INTEGER, updatedAt INTEGER)");
}

QString payments()
{
    return QStringLiteral("CREATE TABLE IF NOT EXISTS payments (id INTEGER PRIMARY KEY AUTOINCREMENT, venteId INTEGER, amount "
                          "REAL, createdAt INTEGER, updatedAt INTEGER, note TEXT)");
}

QList<AddedColumn> addedColumns()
{
    // Of the four columns, only produits.codeBarres gets a unique index, named
    // ux_produits_codeBarres; nullptr means no index.
    return {
        { "produits", "codeBarres", "TEXT", "ux_produits_codeBarres" },
        { "ventes", "userId", "INTEGER", nullptr },
        { "ventes", "montantVerse", "REAL", nullptr },
        { "payments", "userId", "INTEGER", nullptr },
    };
}

QString clotures()
{
    // UNIQUE (jour, userId) makes a second closing for the same day and cashier fail on insert.
    // NOT NULL DEFAULT 0 keeps userId comparable, since SQLite lets NULLs repeat under UNIQUE.
    return QStringLiteral(
        "CREATE TABLE IF NOT EXISTS clotures (id INTEGER PRIMARY KEY AUTOINCREMENT, jour TEXT NOT NULL, userId INTEGER NOT "
        "NULL DEFAULT 0, caissier TEXT, nombreVentes INTEGER, totalVentes REAL, especes REAL, mobileMoney REAL, "
        "carteBancaire REAL, cheque REAL, virement REAL, autres REAL, depenses REAL, attendu REAL, compte REAL, ecart REAL, "
        "clotureParId INTEGER, clotureParNom TEXT, createdAt INTEGER, UNIQUE (jour, userId))");
}

QList<IndexDef> lookupIndexes()
{
    // Covers the id columns that point to other tables, plus three date columns: ventes.date,
    // payments.createdAt and depenses.date.
    return {
        { "ix_vente_details_venteId", "vente_details", "venteId" },
        { "ix_vente_details_produitId", "vente_details", "produitId" },
        { "ix_payments_venteId", "payments", "venteId" },
        { "ix_ventes_clientId", "ventes", "clientId" },
        { "ix_stocks_produitId", "stocks", "produitId" },
        { "ix_ventes_date", "ventes", "date" },
        { "ix_payments_createdAt", "payments", "createdAt" },
        { "ix_depenses_date", "depenses", "date" },
    };
}

} // namespace velmora::schema
