#pragma once

#include "documents/statistiques_data.h"
#include "models/depense.h"
#include "models/produit.h"
#include "models/vente.h"

#include <QDateTime>
#include <QList>
#include <QVariantMap>

namespace velmora::reporting {

// Estimated profit of the sales and expenses in the window around [start, end]: purchase costs
// are 0.6 of each sale's total.
struct Benefices {
    double ventes = 0;
    double coutsAchats = 0;
    double depenses = 0;
    double margeBrute = 0; // ventes - coutsAchats
    double benefices = 0; // ventes - coutsAchats - depenses
    double tauxMarge = 0; // margeBrute / ventes x 100; 0 without sales

    // Keys "ventes", "coutsAchats", "depenses", "margeBrute", "benefices", "tauxMarge".
    QVariantMap toMap() const;
};

Benefices calculerBenefices(
    const QList<Vente>& ventes, const QList<Depense>& depenses, const QDateTime& start, const QDateTime& end);

// Sizes of the tables whose records the statistics only count.
struct Effectifs {
    qint64 clients = 0;
    qint64 fournisseurs = 0;
    qint64 categories = 0;
};

// The 26 figures at now: sales and expenses of the calendar day, month, year and all time
// (each sum truncated toward zero), the profits from the day, the 1st of the month, 1 January
// and 1 January 2000 up to now, and the catalogue counts (in stock: quantity above 0; low
// stock: below 10).
StatistiquesData calculerStatistiques(const QList<Vente>& ventes, const QList<Depense>& depenses, const QList<Produit>& produits,
    const Effectifs& effectifs, const QDateTime& now);

// Share of a progress bar: part / whole, 0 when whole is 0; its text is the share x 100 cut to
// a whole number and "%" ("25%").
double progressRatio(qint64 part, qint64 whole);
QString progressPercentText(qint64 part, qint64 whole);

// Reads sales, expenses, products, clients, categories and suppliers and computes the figures.
// Throws DatabaseError.
StatistiquesData chargerStatistiques(const QDateTime& now);

} // namespace velmora::reporting
