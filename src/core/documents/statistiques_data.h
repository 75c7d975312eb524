#pragma once

#include "reporting/period.h"

#include <QList>
#include <QString>
#include <QtGlobal>

namespace velmora {

// The figures of one period (FCFA): sales and expenses, the profit and gross margin estimated
// with purchase costs of 0.6 x sales, the margin rate, and the real margin (purchase prices of
// the stock entries where the shop has them) with the share of the sales those prices cover.
struct ChiffresPeriode {
    double ventes = 0;
    double depenses = 0;
    double benefices = 0; // ventes - 0.6 x ventes - depenses
    double margeBrute = 0; // ventes - 0.6 x ventes
    double tauxMarge = 0; // percent of sales; 0 without sales
    double margeReelle = 0;
    double couverture = 0; // percent of sales priced from real purchase prices
};

// One period of the statistics, its texts, and its changes against the period before it.
struct StatistiquesPeriode {
    QString titre; // "CHIFFRES DE LA JOURNÉE"
    QString titreBenefices; // "BÉNÉFICES DE LA JOURNÉE"
    QString ventesLabel; // "Ventes Aujourd'hui"
    QString depensesLabel; // "Dépenses Aujourd'hui"
    QString libelle; // "15/12/2026"
    QString libellePrecedent; // "14/12/2026"
    ChiffresPeriode actuel;
    ChiffresPeriode precedent;
    reporting::Evolution ventes;
    reporting::Evolution depenses;
    reporting::Evolution benefices;
    reporting::Evolution margeBrute;
    reporting::Evolution margeReelle;
    reporting::Evolution tauxMarge;
};

// The figures of the statistics screen and of its printed report.
struct StatistiquesData {
    // The chosen period first, then this month and this year when they are not the chosen one.
    QList<StatistiquesPeriode> periodes;
    // All time: sales and expenses (shown truncated), estimated profit, margin and rate.
    double ventesTotal = 0;
    double depensesTotal = 0;
    double beneficesGlobal = 0;
    double margeBruteGlobale = 0;
    double tauxMargeGlobal = 0;
    qint64 totalProduits = 0;
    qint64 produitsEnStock = 0; // quantity above 0
    qint64 produitsStockFaible = 0; // quantity of 10 or less
    qint64 totalClients = 0;
    qint64 totalFournisseurs = 0;
    qint64 totalCategories = 0;
    // What clients still owe on sales not settled, and how many clients owe.
    double creances = 0;
    qint64 clientsDebiteurs = 0;
};

} // namespace velmora
