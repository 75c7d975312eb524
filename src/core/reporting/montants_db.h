#pragma once

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <vector>

namespace velmora {

// Narrow reads for the report figures: only the columns the sums need, no record per row, and
// the figures that SQL can count or add on its own.
// Every read throws DatabaseError on a failed query; a row with a NULL or mistyped value is left
// out with a warning, as the lists leave it out, except a sold line, which fails the read (RecordError).
class MontantsDB {
public:
    struct VenteMontant {
        qint64 id = 0;
        qint64 clientId = 0; // 0 when none is recorded
        qint64 dateMs = 0;
        double total = 0;
    };
    struct LigneVendue {
        qint64 venteId = 0;
        qint64 produitId = 0;
        qint64 quantite = 0;
        double prixUnitaire = 0;
        double total = 0; // the line's amount, its discount taken off
    };
    struct EntreeStock {
        qint64 produitId = 0;
        qint64 quantite = 0;
        qint64 prixUnitaire = 0;
        QString dateEntree; // as stored (ISO-8601 local text)
    };
    struct DepenseMontant {
        qint64 dateMs = 0;
        double montant = 0;
    };
    struct Stocks {
        qint64 produits = 0;
        qint64 enStock = 0; // quantity above 0
        qint64 stockFaible = 0; // quantity at or below the threshold given
    };
    // Counts of the dashboard, the new clients over a half-open range of milliseconds.
    struct Tableau {
        qint64 nouveauxClients = 0;
        qint64 clients = 0;
        qint64 categories = 0;
        qint64 fournisseurs = 0;
    };

    MontantsDB(); // on the thread's connection
    explicit MontantsDB(const QSqlDatabase& db);

    std::vector<VenteMontant> ventes() const; // in id order
    std::vector<LigneVendue> lignesVendues() const; // in id order
    std::vector<EntreeStock> entreesStock() const; // in id order
    // The same reads for some sales (their lines) and some products (their entries).
    std::vector<VenteMontant> ventes(const QList<qint64>& ids) const;
    std::vector<LigneVendue> lignesVendues(const QList<qint64>& venteIds) const;
    std::vector<EntreeStock> entreesStock(const QList<qint64>& produitIds) const;
    std::vector<DepenseMontant> depenses() const; // in id order
    QHash<qint64, QString> nomsProduits() const;
    Stocks stocks(qint64 stockFaibleMax) const;
    // One statement, no row brought back.
    Tableau tableau(qint64 monthStart, qint64 monthEnd) const;
    // Number of rows of one of the program's tables (a plain name, checked).
    qint64 count(const QString& table) const;

private:
    std::vector<VenteMontant> readVentes(const QString& where, const QVariantList& binds) const;
    std::vector<LigneVendue> readLignes(const QString& where, const QVariantList& binds) const;
    std::vector<EntreeStock> readEntrees(const QString& where, const QVariantList& binds) const;

    QSqlDatabase m_db;
};

} // namespace velmora
