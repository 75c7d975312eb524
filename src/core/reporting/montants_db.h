#pragma once

#include <QHash>
#include <QString>

#include <optional>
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
    // A sale that may still be owed, and its paid amount when it was added here.
    struct VenteDue {
        qint64 id = 0;
        qint64 clientId = 0;
        double total = 0;
        std::optional<double> paye; // none: no payment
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
    // Sums and counts of the dashboard over half-open ranges of milliseconds.
    struct Tableau {
        double ventesJour = 0;
        double ventesMois = 0;
        double depensesJour = 0;
        double depensesMois = 0;
        qint64 nouveauxClients = 0;
        qint64 clients = 0;
        qint64 categories = 0;
        qint64 fournisseurs = 0;
    };

    std::vector<VenteMontant> ventes() const; // in id order
    std::vector<LigneVendue> lignesVendues() const; // in id order
    std::vector<EntreeStock> entreesStock() const; // in id order
    std::vector<DepenseMontant> depenses() const; // in id order
    // The sales that may still be owed, in id order, with what was paid on them: the sales whose
    // payments are all whole amounts (which any order of addition sums exactly, so the database
    // adds them) when they leave more than 0 to pay, and every sale with a payment that is not a
    // whole amount, whose payments are then added here one by one in id order, as every balance
    // is. The caller keeps those still owed.
    std::vector<VenteDue> ventesDues() const;
    QHash<qint64, QString> nomsProduits() const;
    Stocks stocks(qint64 stockFaibleMax) const;
    // One statement, one scan per table, no row brought back.
    Tableau tableau(qint64 dayStart, qint64 dayEnd, qint64 monthStart, qint64 monthEnd) const;
    // Number of rows of one of the program's tables (a plain name, checked).
    qint64 count(const QString& table) const;
};

} // namespace velmora
