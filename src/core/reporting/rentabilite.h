#pragma once

#include "models/depense.h"
#include "models/produit.h"
#include "models/vente.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace velmora::reporting {

// The period names of the profitability screen, in the order of its selector.
inline const QString kJour = QStringLiteral("Jour");
inline const QString kSemaine = QStringLiteral("Semaine");
inline const QString kMois = QStringLiteral("Mois");
inline const QString kAnnee = QStringLiteral("Année");
inline const QStringList kPeriodes { kJour, kSemaine, kMois, kAnnee };

struct PeriodBounds {
    QDateTime start;
    QDateTime end;
};

// "Jour": today 00:00 to 23:59:59; "Semaine": now minus (weekday - 1) days, same time of day,
// to now; "Année": 1 January 00:00 to 31 December 00:00; "Mois" and any other name: the 1st
// 00:00 to the last day of the month 00:00.
PeriodBounds initializeDateRange(const QString& periode, const QDateTime& now);

// "Période: Mois (01/12/2026 - 31/12/2026)".
QString periodeLabel(const QString& periode, const PeriodBounds& bounds);

using DetailsParVente = QHash<qint64, QList<VenteDetail>>;

struct RentabiliteFigures {
    double chiffreAffaires = 0;
    double coutsAchats = 0; // 0.6 of every sold line's quantity x unit price
    double depenses = 0;
    double margeBrute = 0;
    double benefices = 0; // net: gross margin - expenses
    double tauxMarge = 0; // percent of revenue; 0 when revenue is not above 0
    double tauxRentabilite = 0; // likewise
};

struct MoisBenefice {
    QString mois; // "yyyy-MM"
    double benefice = 0;
};

struct ProduitBenefice {
    QString produit; // name, "Produit inconnu" for a deleted product
    double benefice = 0;
};

// part / whole x 100, or 0 when whole is not above 0.
double pourcentage(double part, double whole);

// A bar's filled share of its track: |amount| / largest, capped at 1; 0 when largest <= 0.
double fractionEvolution(double amount, double largest);
// amount / largest within [0, 1]; 0 when largest <= 0.
double fractionTop(double amount, double largest);

enum class Ton { Vert, Rouge, Orange, Bleu };

struct LigneTableau {
    QString indicateur;
    double montant = 0;
    double pourcentage = 0;
    QString tendance; // fixed text
    QString statut;
};

// The five rows of the detailed table.
QList<LigneTableau> tableauRentabilite(const RentabiliteFigures& f);

// Green for a trend starting with "+", red otherwise.
Ton tonTendance(const QString& tendance);
// "Déficitaire" red, "Normal" orange, "Bon" blue, any other green.
Ton tonStatut(const QString& statut);

} // namespace velmora::reporting
