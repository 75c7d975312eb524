/*
 * Builds the statistics screen: a title bar with a print button, figure rows for the day, month
 * and year, profit cards per period, stock progress cards, customer and supplier counts and an
 * overall summary. Every value card is registered in `m_values` under its object name. `showData`
 * finds cards by those names, and it offers the figure names to every row in `m_kpiRows`.
 * `readData` computes a `StatistiquesData` for the current time into `m_stats`, which both
 * `showData` and printing use.
 */
#include "ui/pages/statistiques_page.h"

#include "documents/print_module.h"
#include "reporting/statistiques.h"
#include "ui/components/progress_card.h"
#include "ui/components/style.h"
#include "ui/components/title_bar.h"
#include "ui/components/toast.h"
#include "ui/components/value_card.h"
#include "util/clock.h"
#include "util/format.h"
#include "util/log.h"

#include <QHBoxLayout>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora::ui {

namespace {

// Lays the cards out side by side with equal stretch and 10-pixel gaps.
QWidget* cardRow(const QList<QWidget*>& cards)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    for (QWidget* card : cards)
        layout->addWidget(card, 1);
    return row;
}

// Zero counts as a profit and is shown in green.
QColor profitColor(double value) { return value >= 0 ? style::green() : style::red(); }

// Plain digits with no grouping, then " F": 125000 gives "125000 F".
QString amount(qint64 value) { return QString::number(value) + QStringLiteral(" F"); }

} // namespace

StatistiquesPage::StatistiquesPage(QWidget* parent)
    : ManagementScreen(QStringLiteral("statistiquesPage"), QStringLiteral("StatistiquesPage"), Layout::Scrolling, parent)
{
    auto* bar = new TitleBar(QStringLiteral("Statistiques"));
    m_print
        = bar->addIconButton(QStringLiteral("printButton"), QStringLiteral("print"), QStringLiteral("Imprimer les statistiques"));
    connect(m_print, &QToolButton::clicked, this, &StatistiquesPage::imprimerStatistiques);
    setTopBar(bar);
    // The Print key sequence is active only while the focus is inside this page. It clicks the
    // button, so the shortcut and the button run the same slot.
    auto* print = new QShortcut(QKeySequence::Print, this);
    print->setContext(Qt::WidgetWithChildrenShortcut);
    connect(print, &QShortcut::activated, m_print, &QToolButton::click);

    const QColor teal = style::tealDeep();
    addKpiRow(QStringLiteral("CHIFFRES DE LA JOURNÉE"), QStringLiteral("today"),
        { { QStringLiteral("VentesJour"), QStringLiteral("Ventes Aujourd'hui"), QStringLiteral("shopping_cart"), teal },
            { QStringLiteral("DepensesJour"), QStringLiteral("Dépenses Aujourd'hui"), QStringLiteral("money_off"),
                style::red() } });
    addBeneficeRow(QStringLiteral("BÉNÉFICES DE LA JOURNÉE"), QStringLiteral("Jour"),
        { QStringLiteral("Bénéfices"), QStringLiteral("Marge Brute"), QStringLiteral("Taux de Marge") });
    addKpiRow(QStringLiteral("CHIFFRES DU MOIS"), QStringLiteral("date_range"),
        { { QStringLiteral("VentesMois"), QStringLiteral("Ventes du Mois"), QStringLiteral("shopping_cart"), teal },
            { QStringLiteral("DepensesMois"), QStringLiteral("Dépenses du Mois"), QStringLiteral("money_off"),
                style::orange() } });
    addBeneficeRow(QStringLiteral("BÉNÉFICES DU MOIS"), QStringLiteral("Mois"),
        { QStringLiteral("Bénéfices"), QStringLiteral("Marge Brute"), QStringLiteral("Taux de Marge") });
    addKpiRow(QStringLiteral("CHIFFRES DE L'ANNÉE"), QStringLiteral("insights"),
        { { QStringLiteral("VentesAnnee"), QStringLiteral("Ventes Années"), QStringLiteral("shopping_cart"), teal },
            { QStringLiteral("DepensesAnnee"), QStringLiteral("Dépenses Années"), QStringLiteral("money_off"), style::red() } });
    addBeneficeRow(QStringLiteral("BÉNÉFICES DE L'ANNÉE"), QStringLiteral("Annee"),
        { QStringLiteral("Bénéfices"), QStringLiteral("Marge Brute"), QStringLiteral("Taux de Marge") });

    addSection(QStringLiteral("INVENTAIRE & STOCK"), QStringLiteral("inventory"));
    m_enStock = new ProgressCard(QStringLiteral("Produits en Stock"), QStringLiteral("inventory"), style::green());
    m_enStock->setObjectName(QStringLiteral("produitsEnStock"));
    m_faible = new ProgressCard(QStringLiteral("Stock Faible"), QStringLiteral("warning"), style::orange());
    m_faible->setObjectName(QStringLiteral("stockFaible"));
    addWidget(m_enStock);
    addWidget(m_faible);

    addKpiRow(QStringLiteral("RÉSEAU COMMERCIAL"), QStringLiteral("people"),
        { { QStringLiteral("Clients"), QStringLiteral("Clients Totaux"), QStringLiteral("people"), teal },
            { QStringLiteral("Fournisseurs"), QStringLiteral("Fournisseurs"), QStringLiteral("local_shipping"), teal } });

    addSection(QStringLiteral("RÉSUMÉ GLOBAL"), QStringLiteral("leaderboard"));
    // Object names are ASCII and read as Latin-1. Labels may hold accented letters, so they are
    // decoded as UTF-8 below.
    const struct {
        const char* name;
        const char* label;
        QColor color;
    } summary[] = { { "totalVentes", "Total Ventes", style::green() }, { "totalDepenses", "Total Dépenses", style::red() },
        { "totalProduits", "Produits", teal }, { "totalCategories", "Catégories", teal } };
    QList<QWidget*> summaryCards;
    for (const auto& s : summary) {
        auto* card = new ValueCard(QString::fromUtf8(s.label), s.color);
        card->setObjectName(QLatin1String(s.name));
        // Registered under its object name so `showData` can reach the card by name.
        m_values.insert(QLatin1String(s.name), card);
        summaryCards << card;
    }
    addWidget(cardRow(summaryCards));

    addBeneficeRow(QStringLiteral("BÉNÉFICES GLOBAUX"), QStringLiteral("Global"),
        { QStringLiteral("Bénéfices Totaux"), QStringLiteral("Marge Brute Totale"), QStringLiteral("Taux de Marge Global") });
    // Shows the default-constructed `m_stats` until the first `readData`. This also fills every
    // card with an initial value.
    showData();
}

// A section header, then a figure row with no title of its own. The row is remembered so
// `showData` can set its values.
void StatistiquesPage::addKpiRow(const QString& section, const QString& icon, const QList<FigureInfo>& cards)
{
    addSection(section, icon);
    auto* row = new FigureRow(QString(), cards);
    m_kpiRows << row;
    addWidget(row);
}

// Three profit cards named benefices{suffix}, margeBrute{suffix}, tauxMarge{suffix}.
void StatistiquesPage::addBeneficeRow(const QString& section, const QString& suffix, const QStringList& labels)
{
    addSection(section, QStringLiteral("trending_up"));
    const QStringList names { QStringLiteral("benefices"), QStringLiteral("margeBrute"), QStringLiteral("tauxMarge") };
    const QList<QColor> colors { style::green(), style::blue(), style::orange() };
    QList<QWidget*> cards;
    // `labels` must hold at least three texts, in the order of `names`: profit, gross margin,
    // margin rate.
    for (int i = 0; i < 3; ++i) {
        auto* card = new ValueCard(labels.at(i), colors.at(i));
        // A suffix of "Mois" gives "beneficesMois", "margeBruteMois" and "tauxMargeMois", the keys
        // `setBenefices` later looks up.
        card->setObjectName(names.at(i) + suffix);
        m_values.insert(card->objectName(), card);
        cards << card;
    }
    addWidget(cardRow(cards));
}

// `suffix` must be one already passed to `addBeneficeRow`. `QHash::value` returns a null pointer
// for an unknown key. Only the profit card changes colour with the sign; the rate is shown as a
// percentage with one decimal.
void StatistiquesPage::setBenefices(const QString& suffix, double benefices, double marge, double taux)
{
    m_values.value(QStringLiteral("benefices") + suffix)->setValue(format::truncatedF(benefices), profitColor(benefices));
    m_values.value(QStringLiteral("margeBrute") + suffix)->setValue(format::truncatedF(marge));
    m_values.value(QStringLiteral("tauxMarge") + suffix)->setValue(format::percent1(taux));
}

// Everything is computed against one clock reading, so day, month and year use the same moment.
void StatistiquesPage::readData() { m_stats = reporting::chargerStatistiques(Clock::now()); }

void StatistiquesPage::showData()
{
    const StatistiquesData& s = m_stats;
    // The row holding a given name is not recorded, so each name is offered to every figure row.
    const auto set = [this](const QString& name, const QString& value) {
        for (FigureRow* row : std::as_const(m_kpiRows))
            row->setValue(name, value);
    };
    set(QStringLiteral("VentesJour"), amount(s.ventesJour));
    set(QStringLiteral("DepensesJour"), amount(s.depensesJour));
    set(QStringLiteral("VentesMois"), amount(s.ventesMois));
    set(QStringLiteral("DepensesMois"), amount(s.depensesMois));
    set(QStringLiteral("VentesAnnee"), amount(s.ventesAnnee));
    set(QStringLiteral("DepensesAnnee"), amount(s.depensesAnnee));
    set(QStringLiteral("Clients"), QString::number(s.totalClients));
    set(QStringLiteral("Fournisseurs"), QString::number(s.totalFournisseurs));

    setBenefices(QStringLiteral("Jour"), s.beneficesJour, s.margeBruteJour, s.tauxMargeJour);
    setBenefices(QStringLiteral("Mois"), s.beneficesMois, s.margeBruteMois, s.tauxMargeMois);
    setBenefices(QStringLiteral("Annee"), s.beneficesAnnee, s.margeBruteAnnee, s.tauxMargeAnnee);
    setBenefices(QStringLiteral("Global"), s.beneficesGlobal, s.margeBruteGlobale, s.tauxMargeGlobal);

    // Both progress cards are measured against the total product count, through the reporting
    // helpers for the ratio and the percentage text.
    m_enStock->setProgress(reporting::progressRatio(s.produitsEnStock, s.totalProduits), QString::number(s.produitsEnStock),
        reporting::progressPercentText(s.produitsEnStock, s.totalProduits));
    m_faible->setProgress(reporting::progressRatio(s.produitsStockFaible, s.totalProduits),
        QString::number(s.produitsStockFaible), reporting::progressPercentText(s.produitsStockFaible, s.totalProduits));

    m_values.value(QStringLiteral("totalVentes"))->setValue(amount(s.ventesTotal));
    m_values.value(QStringLiteral("totalDepenses"))->setValue(amount(s.depensesTotal));
    m_values.value(QStringLiteral("totalProduits"))->setValue(QString::number(s.totalProduits));
    m_values.value(QStringLiteral("totalCategories"))->setValue(QString::number(s.totalCategories));
}

// Prints the statistics as last read, not as shown.
void StatistiquesPage::imprimerStatistiques()
{
    try {
        PrintModule::printStatistiques(m_stats);
    } catch (const std::exception& e) {
        const QString error = QString::fromUtf8(e.what());
        Log::error(logName(), QStringLiteral("Erreur lors de l'impression: %1").arg(error));
        Toast::error(this, QStringLiteral("Erreur lors de l'impression: %1").arg(error));
    }
}

} // namespace velmora::ui
