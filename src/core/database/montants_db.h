#pragma once

#include <QHash>
#include <QString>

#include <vector>

namespace velmora {

// Narrow reads for the report figures: only the columns the sums need, no record per row.
// Every read throws DatabaseError on a failed query; a row with a NULL or mistyped value is left
// out with a warning, as the lists leave it out.
class MontantsDB {
public:
    struct VenteMontant {
        qint64 id = 0;
        qint64 dateMs = 0;
        double total = 0;
    };
    struct LigneVendue {
        qint64 venteId = 0;
        qint64 produitId = 0;
        qint64 quantite = 0;
        double prixUnitaire = 0;
    };
    struct DepenseMontant {
        qint64 dateMs = 0;
        double montant = 0;
    };
    struct Stocks {
        qint64 produits = 0;
        qint64 enStock = 0; // quantity above 0
        qint64 stockFaible = 0; // quantity below 10
    };

    std::vector<VenteMontant> ventes() const; // in id order
    std::vector<LigneVendue> lignesVendues() const; // in id order
    std::vector<DepenseMontant> depenses() const; // in id order
    QHash<qint64, QString> nomsProduits() const;
    Stocks stocks() const;
    // Number of rows of one of the program's tables (a plain name, checked).
    qint64 count(const QString& table) const;
};

} // namespace velmora
