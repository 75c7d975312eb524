#pragma once

#include "documents/statistiques_data.h"
#include "reporting/activite.h"
#include "reporting/inventaire.h"
#include "reporting/period.h"
#include "sales/balance.h"

#include <QDate>
#include <QVariantMap>

#include <memory>

namespace velmora::reporting {

// Estimated profit of a period's sales and expenses: purchase costs are 0.6 of each sale's total.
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
Benefices calculerBenefices(const Activite::Sommes& sommes);

// Sizes of the tables whose records the statistics only count.
struct Effectifs {
    qint64 clients = 0;
    qint64 fournisseurs = 0;
    qint64 categories = 0;
};

// Everything the statistics read, once per load; any period is then summed from it.
struct StatistiquesSource {
    std::shared_ptr<const SourceActivite> activite = std::make_shared<Activite>();
    Inventaire inventaire;
    Effectifs effectifs;
    sales::Creances creances;
};
// The activity kept in the database (each period summed there when asked for), what clients
// owe, the stock figures and the counts. Throws DatabaseError.
StatistiquesSource chargerSource();

// The figures of the sums of one period.
ChiffresPeriode chiffresPeriode(const Activite::Sommes& sommes);

// The texts of a period's sections and cards: the Part's for the day, the month and the year
// ("CHIFFRES DE LA JOURNÉE", "Ventes Aujourd'hui", ...), the same words for the others.
StatistiquesPeriode titresPeriode(PeriodKind kind);

// One period with the figures of the one it is compared with and the changes.
StatistiquesPeriode statistiquesPeriode(const SourceActivite& activite, PeriodKind kind, const Period& period);

// The chosen period (a custom one from its range), then this month and this year unless chosen,
// the all-time figures, the catalogue counts and what clients owe.
StatistiquesData calculerStatistiques(
    const StatistiquesSource& source, PeriodKind kind, const QDate& today, const Period& custom = {});

// Share of a progress bar: part / whole, 0 when whole is 0; its text is the share x 100 cut to
// a whole number and "%" ("25%").
double progressRatio(qint64 part, qint64 whole);
QString progressPercentText(qint64 part, qint64 whole);

} // namespace velmora::reporting
