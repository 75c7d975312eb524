#pragma once

#include "documents/export_table.h"
#include "reporting/activite.h"
#include "reporting/period.h"

#include <QList>
#include <QString>

namespace velmora::reporting {

// The figures of the profitability screen for one period.
struct RentabiliteFigures {
    double chiffreAffaires = 0;
    double coutsAchats = 0; // estimated: 0.6 of every sold line's quantity x unit price
    double depenses = 0;
    double margeBrute = 0; // "Marge estimée": revenue - estimated costs
    double benefices = 0; // net: estimated margin - expenses
    double tauxMarge = 0; // percent of revenue; 0 when revenue is not above 0
    double tauxRentabilite = 0; // likewise
    double coutReel = 0; // from the stock entries' purchase prices where known
    double margeReelle = 0; // revenue - real cost
    double tauxMargeReelle = 0;
    double couverture = 0; // percent of revenue priced from real purchase prices
};
RentabiliteFigures rentabiliteFigures(const Activite::Sommes& sommes);

// part / whole x 100, or 0 when whole is not above 0.
double pourcentage(double part, double whole);

struct MoisBenefice {
    QString mois; // "yyyy-MM"
    QDate debut; // its first day
    double benefice = 0;
};

struct ProduitBenefice {
    QString produit; // name, "Produit inconnu" for a deleted product
    double benefice = 0;
};

// The twelve months up to today's, oldest first, each with its estimated profit (0 without sales).
QList<MoisBenefice> douzeDerniersMois(const QHash<int, double>& parMois, const QDate& today);
// "déc. 2026" for the chart's texts.
QString moisTexte(const QDate& debut);

// A bar's filled share of its track: amount / largest within [0, 1]; 0 when largest <= 0.
double fractionTop(double amount, double largest);

enum class Ton { Vert, Rouge, Orange, Bleu, Gris };

struct LigneTableau {
    QString indicateur;
    double montant = 0;
    double montantPrecedent = 0;
    double pourcentage = 0;
    QString tendance; // change against the previous period: "+12.5%", "-5.2%", "—"
    Ton tonTendance = Ton::Gris; // green when good news, red when bad, grey otherwise
    QString statut;
    Ton tonStatut = Ton::Gris;
};

// The six rows of the detailed table, their changes against the previous period and their
// statuses. The statuses read the figures as the table shows them (percentages rounded to one
// decimal):
// - "Chiffre d'Affaires": "Aucune vente" (red) without sales; "Nouveau" (blue) when the previous
//   period had none; against it, +10 % or more "Excellent" (green), 0 to +10 % "Bon" (blue),
//   0 to -10 % "Normal" (orange), below -10 % "En baisse" (red);
// - "Coûts d'Achats", share of revenue: 60 % or less "Normal" (green), up to 70 % "Élevé"
//   (orange), above "Excessif" (red);
// - "Marge estimée" and "Marge réelle", rate: 40 % or more "Bon" (green), 25 % or more "Normal"
//   (blue), 0 % or more "Faible" (orange), below "Négative" (red); the real margin reads
//   "Estimée" (grey) when no sale of the period is priced from real purchase prices;
// - "Dépenses", share of revenue: 20 % or less "Contrôlé" (green), up to 35 % "Élevé"
//   (orange), above "Excessif" (red); "Sans ventes" (red) for expenses without sales;
// - "Bénéfices": "Rentable" (green) at 0 or more, "Déficitaire" (red) below.
// Rows without sales (and, for the expenses and the profit, without expenses) read "—" (grey).
QList<LigneTableau> tableauRentabilite(const RentabiliteFigures& actuel, const RentabiliteFigures& precedent);

// Everything the screen shows for one period: printed and exported as it is.
struct RentabiliteRapport {
    QString periode; // "Ce mois"
    QString libelle; // "01/12/2026 - 31/12/2026"
    QString libellePrecedent;
    RentabiliteFigures actuel;
    RentabiliteFigures precedent;
    QList<LigneTableau> tableau;
    QList<MoisBenefice> evolution;
    QList<ProduitBenefice> topProduits;
};

// "Période: Ce mois (01/12/2026 - 31/12/2026)".
QString periodeLabel(const RentabiliteRapport& rapport);
// "Comparée à la période précédente : 01/11/2026 - 30/11/2026".
QString comparaisonLabel(const RentabiliteRapport& rapport);

// The detailed table as exported: "Indicateur", "Montant (FCFA)", "Pourcentage",
// "Période précédente (FCFA)", "Tendance", "Statut" (amounts rounded to whole francs).
ExportTable exportRentabilite(const RentabiliteRapport& rapport);

} // namespace velmora::reporting
