/*
 * Turns one period's sums into the profitability screen's figures and then into its six-row table,
 * its statuses, labels and export. It also lays out the twelve-month chart and the bar fractions.
 * rentabiliteFigures derives every rate through pourcentage, so a period without revenue gives 0
 * rates rather than a division by zero. tableauRentabilite compares two such figure sets, the
 * current period and the previous one. Each row's status comes from the unnamed-namespace rules,
 * which round percentages with shown before testing them. exportRentabilite only reformats a
 * report's finished table.
 */
#include "reporting/rentabilite.h"

#include "util/format.h"

#include <algorithm>
#include <cmath>

namespace velmora::reporting {

RentabiliteFigures rentabiliteFigures(const Activite::Sommes& s)
{
    RentabiliteFigures f;
    f.chiffreAffaires = s.ventes;
    f.coutsAchats = s.coutLignes;
    f.depenses = s.depenses;
    // The margin and profit use the line-based cost estimate. The real margin below uses coutReel,
    // so both can be shown side by side.
    f.margeBrute = f.chiffreAffaires - f.coutsAchats;
    f.benefices = f.margeBrute - f.depenses;
    f.tauxMarge = pourcentage(f.margeBrute, f.chiffreAffaires);
    f.tauxRentabilite = pourcentage(f.benefices, f.chiffreAffaires);
    f.coutReel = s.coutReel;
    f.margeReelle = f.chiffreAffaires - f.coutReel;
    f.tauxMargeReelle = pourcentage(f.margeReelle, f.chiffreAffaires);
    // Coverage is the revenue priced from real purchase prices (couvert) as a share of all
    // revenue. For example, 300 of 1000 gives 30.
    f.couverture = pourcentage(s.couvert, f.chiffreAffaires);
    return f;
}

// The test whole > 0 also sends a zero, negative or NaN whole to 0.
double pourcentage(double part, double whole) { return whole > 0 ? part / whole * 100 : 0; }

QList<MoisBenefice> douzeDerniersMois(const QHash<int, double>& parMois, const QDate& today)
{
    QList<MoisBenefice> out;
    // Anchors on the first of the current month, so addMonths never has to clamp a day such as the
    // 31st.
    const QDate current(today.year(), today.month(), 1);
    // For a today of 2026-03-15, back 11 gives 2025-04-01 (key 202504) and back 0 gives 2026-03-01
    // (key 202603). A month absent from parMois reads 0.
    for (int back = 11; back >= 0; --back) {
        const QDate first = current.addMonths(-back);
        out.append({ first.toString(QStringLiteral("yyyy-MM")), first, parMois.value(first.year() * 100 + first.month(), 0.0) });
    }
    return out;
}

QString moisTexte(const QDate& debut)
{
    // The names are indexed by month - 1, from January at 0 to December at 11.
    static const char* const noms[]
        = { "janv.", "févr.", "mars", "avr.", "mai", "juin", "juil.", "août", "sept.", "oct.", "nov.", "déc." };
    return QString::fromUtf8(noms[debut.month() - 1]) + QLatin1Char(' ') + QString::number(debut.year());
}

double fractionTop(double amount, double largest)
{
    // The negated test also catches NaN. Negative amounts clamp to 0 and amounts above largest
    // clamp to 1; for example, 30 of 120 gives 0.25.
    if (!(largest > 0))
        return 0;
    return std::clamp(amount / largest, 0.0, 1.0);
}

namespace {

// A percentage as the table shows it (one decimal), so that a status agrees with the text beside it.
double shown(double percent) { return std::round(percent * 10) / 10; }

Ton tonOf(const Evolution& e)
{
    // An empty favorable means the change has no direction to judge, so it reads grey.
    if (!e.favorable)
        return Ton::Gris;
    return *e.favorable ? Ton::Vert : Ton::Rouge;
}

struct Statut {
    QString texte;
    Ton ton;
};

const Statut kSansObjet { QStringLiteral("—"), Ton::Gris };

Statut statutChiffreAffaires(const RentabiliteFigures& a, const RentabiliteFigures& b)
{
    if (!(a.chiffreAffaires > 0))
        return { QStringLiteral("Aucune vente"), Ton::Rouge };
    if (!(b.chiffreAffaires > 0))
        return { QStringLiteral("Nouveau"), Ton::Bleu };
    // The optional is dereferenced only after both revenues are known to be above 0. A change of
    // 9.96 % rounds to 10.0 and reads "Excellent", like the text shown beside it.
    const double change = shown(*variation(a.chiffreAffaires, b.chiffreAffaires));
    if (change >= 10)
        return { QStringLiteral("Excellent"), Ton::Vert };
    if (change >= 0)
        return { QStringLiteral("Bon"), Ton::Bleu };
    if (change >= -10)
        return { QStringLiteral("Normal"), Ton::Orange };
    return { QStringLiteral("En baisse"), Ton::Rouge };
}

Statut statutCouts(const RentabiliteFigures& f)
{
    if (!(f.chiffreAffaires > 0))
        return kSansObjet;
    // For example, 60.04 % rounds to 60.0 and still reads "Normal".
    const double part = shown(pourcentage(f.coutsAchats, f.chiffreAffaires));
    if (part <= 60)
        return { QStringLiteral("Normal"), Ton::Vert };
    if (part <= 70)
        return { QStringLiteral("Élevé"), Ton::Orange };
    return { QStringLiteral("Excessif"), Ton::Rouge };
}

Statut statutMarge(double chiffreAffaires, double taux)
{
    if (!(chiffreAffaires > 0))
        return kSansObjet;
    const double t = shown(taux);
    if (t >= 40)
        return { QStringLiteral("Bon"), Ton::Vert };
    if (t >= 25)
        return { QStringLiteral("Normal"), Ton::Bleu };
    if (t >= 0)
        return { QStringLiteral("Faible"), Ton::Orange };
    return { QStringLiteral("Négative"), Ton::Rouge };
}

Statut statutDepenses(const RentabiliteFigures& f)
{
    if (!(f.chiffreAffaires > 0))
        return f.depenses > 0 ? Statut { QStringLiteral("Sans ventes"), Ton::Rouge } : kSansObjet;
    const double part = shown(pourcentage(f.depenses, f.chiffreAffaires));
    if (part <= 20)
        return { QStringLiteral("Contrôlé"), Ton::Vert };
    if (part <= 35)
        return { QStringLiteral("Élevé"), Ton::Orange };
    return { QStringLiteral("Excessif"), Ton::Rouge };
}

Statut statutBenefices(const RentabiliteFigures& f)
{
    // With expenses but no revenue the profit is negative, so that case falls through to
    // "Déficitaire".
    if (!(f.chiffreAffaires > 0) && !(f.depenses > 0))
        return kSansObjet;
    if (f.benefices >= 0)
        return { QStringLiteral("Rentable"), Ton::Vert };
    return { QStringLiteral("Déficitaire"), Ton::Rouge };
}

} // namespace

QList<LigneTableau> tableauRentabilite(const RentabiliteFigures& a, const RentabiliteFigures& b)
{
    // Each row pairs the current amount with the previous one. The trend text and colour come from
    // evolution, judged by the given direction (Baisse for costs and expenses).
    const auto row = [](const QString& name, double amount, double before, double percent, Sens good, const Statut& statut) {
        const Evolution e = evolution(amount, before, good);
        return LigneTableau { name, amount, before, percent, e.texte, tonOf(e), statut.texte, statut.ton };
    };
    Statut reel = statutMarge(a.chiffreAffaires, a.tauxMargeReelle);
    // Revenue with no coverage means the real cost rests on no real purchase price. That row's
    // rate status is replaced by the grey "Estimée".
    if (a.chiffreAffaires > 0 && !(a.couverture > 0))
        reel = { QStringLiteral("Estimée"), Ton::Gris };
    // The row order here is the order the table shows and exports. The revenue row's percentage is
    // fixed at 100.
    return {
        row(QStringLiteral("Chiffre d'Affaires"), a.chiffreAffaires, b.chiffreAffaires, 100.0, Sens::Hausse,
            statutChiffreAffaires(a, b)),
        row(QStringLiteral("Coûts d'Achats"), a.coutsAchats, b.coutsAchats, pourcentage(a.coutsAchats, a.chiffreAffaires),
            Sens::Baisse, statutCouts(a)),
        row(QStringLiteral("Marge estimée"), a.margeBrute, b.margeBrute, a.tauxMarge, Sens::Hausse,
            statutMarge(a.chiffreAffaires, a.tauxMarge)),
        row(QStringLiteral("Marge réelle"), a.margeReelle, b.margeReelle, a.tauxMargeReelle, Sens::Hausse, reel),
        row(QStringLiteral("Dépenses"), a.depenses, b.depenses, pourcentage(a.depenses, a.chiffreAffaires), Sens::Baisse,
            statutDepenses(a)),
        row(QStringLiteral("Bénéfices"), a.benefices, b.benefices, a.tauxRentabilite, Sens::Hausse, statutBenefices(a)),
    };
}

QString periodeLabel(const RentabiliteRapport& r) { return QStringLiteral("Période: %1 (%2)").arg(r.periode, r.libelle); }

QString comparaisonLabel(const RentabiliteRapport& r)
{
    return QStringLiteral("Comparée à la période précédente : %1").arg(r.libellePrecedent);
}

ExportTable exportRentabilite(const RentabiliteRapport& r)
{
    ExportTable t;
    t.columns = { QStringLiteral("Indicateur"), QStringLiteral("Montant (FCFA)"), QStringLiteral("Pourcentage"),
        QStringLiteral("Période précédente (FCFA)"), QStringLiteral("Tendance"), QStringLiteral("Statut") };
    // There is one exported row per table line, in the same order. Amounts are rounded to whole
    // francs and the percentage is given with one decimal.
    for (const LigneTableau& l : r.tableau)
        t.rows.append({ l.indicateur, format::roundWhole(l.montant), format::percent1(l.pourcentage),
            format::roundWhole(l.montantPrecedent), l.tendance, l.statut });
    return t;
}

} // namespace velmora::reporting
