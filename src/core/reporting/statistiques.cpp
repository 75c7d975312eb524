/*
 * Computes the statistics screen from a source loaded once by chargerSource. The source holds the
 * database-backed activity, what clients owe, the inventory and the record counts.
 * calculerStatistiques asks the activity for each period's sums and for the previous period's
 * sums. chiffresPeriode and calculerBenefices turn those sums into figures, and the evolutions
 * compare each pair. Here the purchase cost is the sums' coutEstime, while the real margin and
 * coverage come from coutReel and couvert. The progress helpers format a bar's share.
 */
#include "reporting/statistiques.h"

#include "database/database_service.h"
#include "reporting/dashboard_figures.h"
#include "reporting/montants_db.h"
#include "reporting/registre_activite_db.h"
#include "util/format.h"

namespace velmora::reporting {

QVariantMap Benefices::toMap() const
{
    return {
        { QStringLiteral("ventes"), ventes },
        { QStringLiteral("coutsAchats"), coutsAchats },
        { QStringLiteral("depenses"), depenses },
        { QStringLiteral("margeBrute"), margeBrute },
        { QStringLiteral("benefices"), benefices },
        { QStringLiteral("tauxMarge"), tauxMarge },
    };
}

Benefices calculerBenefices(const Activite::Sommes& s)
{
    Benefices b;
    b.ventes = s.ventes;
    // For example, with sales 1000, coutEstime 600 and expenses 150, the margin is 400, the profit
    // 250 and the rate 40.
    b.coutsAchats = s.coutEstime;
    b.depenses = s.depenses;
    b.margeBrute = b.ventes - b.coutsAchats;
    b.benefices = b.ventes - b.coutsAchats - b.depenses;
    // The test ventes > 0 gives a 0 rate for a period without sales, instead of dividing by zero.
    b.tauxMarge = b.ventes > 0 ? (b.ventes - b.coutsAchats) / b.ventes * 100 : 0;
    return b;
}

StatistiquesSource chargerSource()
{
    const MontantsDB db;
    StatistiquesSource s;
    // Loading the activity and the creances and inventory below all read the database, so any of
    // them can throw.
    const auto activite = std::make_shared<const ActiviteEnregistree>(DatabaseService().database());
    activite->toutes(); // brings the sums up to date, failing here rather than at the first period
    s.activite = activite;
    s.creances = chargerCreances();
    s.inventaire = chargerInventaire();
    s.effectifs.clients = db.count(QStringLiteral("clients"));
    s.effectifs.categories = db.count(QStringLiteral("categories"));
    s.effectifs.fournisseurs = db.count(QStringLiteral("fournisseurs"));
    return s;
}

ChiffresPeriode chiffresPeriode(const Activite::Sommes& s)
{
    const Benefices b = calculerBenefices(s);
    ChiffresPeriode c;
    c.ventes = b.ventes;
    c.depenses = b.depenses;
    c.benefices = b.benefices;
    c.margeBrute = b.margeBrute;
    c.tauxMarge = b.tauxMarge;
    c.margeReelle = s.ventes - s.coutReel;
    // Coverage is the share of sales priced from real purchase prices; it is 0 without sales.
    c.couverture = s.ventes > 0 ? s.couvert / s.ventes * 100 : 0;
    return c;
}

StatistiquesPeriode titresPeriode(PeriodKind kind)
{
    StatistiquesPeriode p;
    // Each case fills the same four texts. The "of" phrase is shared by the figures title and the
    // profit title.
    const auto set = [&p](const char* of, const char* ventes, const char* depenses) {
        p.titre = QStringLiteral("CHIFFRES ") + QString::fromUtf8(of);
        p.titreBenefices = QStringLiteral("BÉNÉFICES ") + QString::fromUtf8(of);
        p.ventesLabel = QString::fromUtf8(ventes);
        p.depensesLabel = QString::fromUtf8(depenses);
    };
    switch (kind) {
    case PeriodKind::Jour:
        set("DE LA JOURNÉE", "Ventes Aujourd'hui", "Dépenses Aujourd'hui");
        break;
    case PeriodKind::Semaine:
        set("DE LA SEMAINE", "Ventes de la Semaine", "Dépenses de la Semaine");
        break;
    case PeriodKind::Mois:
        set("DU MOIS", "Ventes du Mois", "Dépenses du Mois");
        break;
    case PeriodKind::Annee:
        set("DE L'ANNÉE", "Ventes Années", "Dépenses Années");
        break;
    case PeriodKind::MoisPrecedent:
        set("DU MOIS PRÉCÉDENT", "Ventes du Mois précédent", "Dépenses du Mois précédent");
        break;
    case PeriodKind::AnneePrecedente:
        set("DE L'ANNÉE PRÉCÉDENTE", "Ventes de l'Année précédente", "Dépenses de l'Année précédente");
        break;
    case PeriodKind::Personnalisee:
        set("DE LA PÉRIODE", "Ventes de la Période", "Dépenses de la Période");
        break;
    }
    return p;
}

StatistiquesPeriode statistiquesPeriode(const SourceActivite& activite, PeriodKind kind, const Period& period)
{
    StatistiquesPeriode p = titresPeriode(kind);
    const Period before = previousPeriod(kind, period);
    p.libelle = periodText(period);
    p.libellePrecedent = periodText(before);
    p.actuel = chiffresPeriode(activite.sommes(period));
    p.precedent = chiffresPeriode(activite.sommes(before));
    const ChiffresPeriode& a = p.actuel;
    const ChiffresPeriode& b = p.precedent;
    p.ventes = evolution(a.ventes, b.ventes);
    // Expenses are judged with Sens::Baisse, so a fall counts as the good direction.
    p.depenses = evolution(a.depenses, b.depenses, Sens::Baisse);
    p.benefices = evolution(a.benefices, b.benefices);
    p.margeBrute = evolution(a.margeBrute, b.margeBrute);
    p.margeReelle = evolution(a.margeReelle, b.margeReelle);
    // The rate's change is told whether the previous period had sales, since its rate is 0 without
    // them.
    p.tauxMarge = evolutionTaux(a.tauxMarge, b.tauxMarge, b.ventes > 0);
    return p;
}

StatistiquesData calculerStatistiques(const StatistiquesSource& source, PeriodKind kind, const QDate& today, const Period& custom)
{
    StatistiquesData s;
    // The chosen period always comes first; custom matters only to periodOf. Then this month and
    // this year are added unless already chosen. So a day gives three sections, and a month or a
    // year gives two.
    s.periodes << statistiquesPeriode(*source.activite, kind, periodOf(kind, today, custom));
    if (kind != PeriodKind::Mois)
        s.periodes << statistiquesPeriode(*source.activite, PeriodKind::Mois, Period::month(today));
    if (kind != PeriodKind::Annee)
        s.periodes << statistiquesPeriode(*source.activite, PeriodKind::Annee, Period::year(today));

    // The all-time totals use the same estimated-cost rule as the periods.
    const Benefices global = calculerBenefices(source.activite->toutes());
    s.ventesTotal = global.ventes;
    s.depensesTotal = global.depenses;
    s.beneficesGlobal = global.benefices;
    s.margeBruteGlobale = global.margeBrute;
    s.tauxMargeGlobal = global.tauxMarge;

    s.totalProduits = source.inventaire.produits;
    s.produitsEnStock = source.inventaire.enStock;
    s.produitsStockFaible = source.inventaire.stockFaible;
    s.totalClients = source.effectifs.clients;
    s.totalFournisseurs = source.effectifs.fournisseurs;
    s.totalCategories = source.effectifs.categories;
    s.creances = source.creances.montant;
    s.clientsDebiteurs = source.creances.clients;
    return s;
}

double progressRatio(qint64 part, qint64 whole)
{
    // For example, 1 of 4 gives 0.25. A zero whole gives 0 rather than a division by zero.
    return whole == 0 ? 0.0 : static_cast<double>(part) / static_cast<double>(whole);
}

QString progressPercentText(qint64 part, qint64 whole)
{
    // For example, 2 of 3 gives 66.67 %, which is cut to "66%".
    return QString::number(format::truncWhole(progressRatio(part, whole) * 100)) + QLatin1Char('%');
}

} // namespace velmora::reporting
