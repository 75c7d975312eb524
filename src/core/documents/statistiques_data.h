#pragma once

#include <QtGlobal>

namespace velmora {

// The figures of the statistics report: sales and expenses by period (whole FCFA), estimated
// profits, gross margins (real FCFA) and margin rates (percent), and the catalogue counts.
struct StatistiquesData {
    qint64 ventesJour = 0;
    qint64 ventesMois = 0;
    qint64 ventesAnnee = 0;
    qint64 ventesTotal = 0;
    qint64 depensesJour = 0;
    qint64 depensesMois = 0;
    qint64 depensesAnnee = 0;
    qint64 depensesTotal = 0;
    double beneficesJour = 0;
    double beneficesMois = 0;
    double beneficesAnnee = 0;
    double beneficesGlobal = 0;
    double margeBruteJour = 0;
    double margeBruteMois = 0;
    double margeBruteAnnee = 0;
    double margeBruteGlobale = 0;
    double tauxMargeJour = 0;
    double tauxMargeMois = 0;
    double tauxMargeAnnee = 0;
    double tauxMargeGlobal = 0;
    qint64 totalProduits = 0;
    qint64 produitsEnStock = 0;
    qint64 produitsStockFaible = 0;
    qint64 totalClients = 0;
    qint64 totalFournisseurs = 0;
    qint64 totalCategories = 0;
};

} // namespace velmora
