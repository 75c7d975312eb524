/*
 * Shows statistics for a chosen period and for the current month and year, stock, network and
 * all-time totals. readData loads a StatistiquesSource into m_source; showData runs
 * calculerStatistiques on it for the selector's kind and period and spreads the result over the
 * cards, and every period change calls showData again without calling readData. Cards are reached
 * in two ways: value cards through m_values, keyed by their object names set in the constructor
 * and in addPeriodBlock, and figure cards through the FigureRows in m_kpiRows or a Block's row.
 * Printing uses m_stats, the last result that was read without error.
 */
#include "ui/reporting/statistiques_page.h"

#include "documents/print_module.h"
#include "ui/components/kpi_card.h"
#include "ui/components/my_card.h"
#include "ui/components/period_selector.h"
#include "ui/components/progress_card.h"
#include "ui/components/section_title.h"
#include "ui/components/style.h"
#include "ui/components/title_bar.h"
#include "ui/components/toast.h"
#include "ui/components/value_card.h"
#include "util/clock.h"
#include "util/format.h"
#include "util/log.h"
#include "util/service_error.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora::ui {

using namespace reporting;

namespace {

// Name of the screen that the creances card opens; screenLinksChanged checks the same name, so the
// link and the permission stay in step.
const QString kPaiements = QStringLiteral("Paiements");

// Each card gets stretch 1, so all cards of a row share its width equally.
QWidget* cardRow(const QList<QWidget*>& cards)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    for (QWidget* card : cards) {
        // Cards of one row share its height (one of them may show a line more).
        card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        layout->addWidget(card, 1);
    }
    return row;
}

// A zero result counts as a profit and is shown green.
QColor profitColor(double value) { return value >= 0 ? style::green() : style::red(); }

// Green for good news, red for bad, grey otherwise.
QColor evolutionColor(const Evolution& e)
{
    if (!e.favorable)
        return style::muted();
    return *e.favorable ? style::green().darker(115) : style::red();
}

// Singular only for exactly one client; 0 reads "0 clients".
QString clientsText(qint64 clients)
{
    return clients == 1 ? QStringLiteral("1 client") : QStringLiteral("%1 clients").arg(clients);
}

} // namespace

StatistiquesPage::StatistiquesPage(QWidget* parent)
    : ManagementScreen(QStringLiteral("statistiquesPage"), QStringLiteral("StatistiquesPage"), Layout::Scrolling, parent)
{
    // The title bar carries the print button; the Print key below clicks it, so both go through
    // imprimerStatistiques.
    auto* bar = new TitleBar(QStringLiteral("Statistiques"));
    m_print
        = bar->addIconButton(QStringLiteral("printButton"), QStringLiteral("print"), QStringLiteral("Imprimer les statistiques"));
    connect(m_print, &QToolButton::clicked, this, &StatistiquesPage::imprimerStatistiques);
    setTopBar(bar);
    auto* print = new QShortcut(QKeySequence::Print, this);
    print->setContext(Qt::WidgetWithChildrenShortcut);
    connect(print, &QShortcut::activated, m_print, &QToolButton::click);

    // The period: the selector, and what it covers beside what it is compared with.
    auto* periodBox = new QWidget;
    auto* periodColumn = new QVBoxLayout(periodBox);
    periodColumn->setContentsMargins(20, 14, 20, 14);
    periodColumn->setSpacing(8);
    // The selector opens on today.
    m_selector = new PeriodSelector(PeriodKind::Jour);
    auto* selectorRow = new QHBoxLayout;
    selectorRow->addWidget(m_selector);
    selectorRow->addStretch();
    periodColumn->addLayout(selectorRow);
    m_periodLabel = style::label({}, 14, QFont::Normal, style::muted(), QStringLiteral("periodeLabel"));
    periodColumn->addWidget(m_periodLabel);
    addWidget(new MyCard(periodBox));
    // Every period change recomputes from the source already in m_source; nothing calls readData
    // again.
    connect(m_selector, &PeriodSelector::periodChanged, this, &StatistiquesPage::showData);

    // The order sets the indexes showData relies on: 0 is the chosen period, 1 the month, 2 the
    // year.
    m_blocks << addPeriodBlock(QStringLiteral("Periode")) << addPeriodBlock(QStringLiteral("Mois"))
             << addPeriodBlock(QStringLiteral("Annee"));

    addSection(QStringLiteral("INVENTAIRE & STOCK"), QStringLiteral("inventory"));
    m_enStock = new ProgressCard(QStringLiteral("Produits en Stock"), QStringLiteral("inventory"), style::green());
    m_enStock->setObjectName(QStringLiteral("produitsEnStock"));
    m_faible = new ProgressCard(QStringLiteral("Stock Faible"), QStringLiteral("warning"), style::orange());
    m_faible->setObjectName(QStringLiteral("stockFaible"));
    addWidget(m_enStock);
    addWidget(m_faible);

    const QColor teal = style::primaryDeep();
    addSection(QStringLiteral("RÉSEAU COMMERCIAL"), QStringLiteral("people"));
    // The network row joins m_kpiRows so setKpi can reach its Clients and Fournisseurs cards.
    auto* network = new FigureRow(QString(),
        { { QStringLiteral("Clients"), QStringLiteral("Clients Totaux"), QStringLiteral("people"), teal },
            { QStringLiteral("Fournisseurs"), QStringLiteral("Fournisseurs"), QStringLiteral("local_shipping"), teal },
            { QStringLiteral("Creances"), QStringLiteral("Créances clients"), QStringLiteral("account_balance_wallet"),
                style::red().darker(110) } });
    m_kpiRows << network;
    m_network = network;
    addWidget(network);
    // Found by the key given just above, so the connect and showData have a card to use; a
    // different key would leave m_creances null.
    m_creances = network->card(QStringLiteral("Creances"));
    // Opens the payments screen with "nonSoldees", the unpaid-sales view; screenLinksChanged
    // decides whether the card acts as a link.
    connect(m_creances, &KpiCard::activated, this, [this] { openScreen(kPaiements, QStringLiteral("nonSoldees")); });

    addSection(QStringLiteral("RÉSUMÉ GLOBAL"), QStringLiteral("leaderboard"));
    // Each name becomes both the card's object name and its m_values key, which showData looks up
    // by the same strings.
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
        m_values.insert(QLatin1String(s.name), card);
        summaryCards << card;
    }
    addWidget(cardRow(summaryCards));

    addSection(QStringLiteral("BÉNÉFICES GLOBAUX"), QStringLiteral("trending_up"));
    const struct {
        const char* name;
        const char* label;
        QColor color;
    } global[] = { { "beneficesGlobal", "Bénéfices Totaux", style::green() },
        { "margeBruteGlobal", "Marge estimée totale", style::blue() },
        { "tauxMargeGlobal", "Taux de Marge Global", style::orange() } };
    QList<QWidget*> globalCards;
    for (const auto& g : global) {
        auto* card = new ValueCard(QString::fromUtf8(g.label), g.color);
        card->setObjectName(QLatin1String(g.name));
        m_values.insert(QLatin1String(g.name), card);
        globalCards << card;
    }
    addWidget(cardRow(globalCards));
    showData();
}

// Cards named Ventes{suffix} and Depenses{suffix} (figure cards), benefices{suffix},
// margeBrute{suffix}, margeReelle{suffix} and tauxMarge{suffix} (value cards).
StatistiquesPage::Block StatistiquesPage::addPeriodBlock(const QString& suffix)
{
    // Every name in the block ends with suffix, so the three blocks' cards stay distinct in
    // m_values and in their FigureRow; for example "benefices" + "Mois" gives "beneficesMois".
    Block b;
    b.suffix = suffix;
    b.host = new QWidget;
    b.host->setObjectName(QStringLiteral("bloc") + suffix);
    auto* column = new QVBoxLayout(b.host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    b.chiffres = new SectionTitle(QString(), QStringLiteral("today"));
    column->addWidget(b.chiffres);
    // The two figure cards have no titles yet; showBlock sets them from each period's labels.
    b.row = new FigureRow(QString(),
        { { QStringLiteral("Ventes") + suffix, QString(), QStringLiteral("shopping_cart"), style::primaryDeep() },
            { QStringLiteral("Depenses") + suffix, QString(), QStringLiteral("money_off"), style::red() } });
    // Block rows also sit in m_kpiRows, so setKpi writes Clients and Fournisseurs to them too.
    m_kpiRows << b.row;
    column->addWidget(b.row);
    b.benefices = new SectionTitle(QString(), QStringLiteral("trending_up"));
    column->addWidget(b.benefices);
    const QStringList names { QStringLiteral("benefices"), QStringLiteral("margeBrute"), QStringLiteral("margeReelle"),
        QStringLiteral("tauxMarge") };
    const QStringList labels { QStringLiteral("Bénéfices"), QStringLiteral("Marge estimée"), QStringLiteral("Marge réelle"),
        QStringLiteral("Taux de Marge") };
    const QList<QColor> colors { style::green(), style::blue(), style::primaryDeep(), style::orange() };
    QList<QWidget*> cards;
    // names, labels and colors are parallel lists of four, read at the same index.
    for (int i = 0; i < names.size(); ++i) {
        auto* card = new ValueCard(labels.at(i), colors.at(i));
        card->setObjectName(names.at(i) + suffix);
        m_values.insert(card->objectName(), card);
        cards << card;
    }
    column->addWidget(cardRow(cards));
    addWidget(b.host);
    return b;
}

void StatistiquesPage::screenLinksChanged()
{
    // The card becomes a link only when the payments screen may be opened.
    m_creances->setLink(canOpenScreen(kPaiements), QStringLiteral("Voir les paiements des ventes non soldées"));
}

// Loads the data every later showData works from.
void StatistiquesPage::readData() { m_source = reporting::chargerSource(); }

void StatistiquesPage::showBlock(const Block& block, const StatistiquesPeriode& p)
{
    // Titles come from the period, so a block reads as the day, month or year it shows.
    block.chiffres->setTitle(p.titre);
    block.benefices->setTitle(p.titreBenefices);
    const QString ventes = QStringLiteral("Ventes") + block.suffix;
    const QString depenses = QStringLiteral("Depenses") + block.suffix;
    KpiCard* ventesCard = block.row->card(ventes);
    KpiCard* depensesCard = block.row->card(depenses);
    ventesCard->setTitle(p.ventesLabel);
    depensesCard->setTitle(p.depensesLabel);
    block.row->setValue(ventes, format::truncatedF(p.actuel.ventes));
    block.row->setValue(depenses, format::truncatedF(p.actuel.depenses));
    block.row->setNote(ventes, p.ventes.texte, evolutionColor(p.ventes));
    block.row->setNote(depenses, p.depenses.texte, evolutionColor(p.depenses));

    // An invalid default colour means the card keeps its own colour; only the profit passes one,
    // red for a loss.
    const auto set = [&](const QString& name, const QString& value, const Evolution& change, const QColor& color = QColor()) {
        ValueCard* card = m_values.value(name + block.suffix);
        if (color.isValid())
            card->setValue(value, color);
        else
            card->setValue(value);
        card->setNote(change.texte, evolutionColor(change));
    };
    const ChiffresPeriode& a = p.actuel;
    set(QStringLiteral("benefices"), format::truncatedF(a.benefices), p.benefices, profitColor(a.benefices));
    set(QStringLiteral("margeBrute"), format::truncatedF(a.margeBrute), p.margeBrute);
    set(QStringLiteral("margeReelle"), format::truncatedF(a.margeReelle), p.margeReelle);
    set(QStringLiteral("tauxMarge"), format::percent1(a.tauxMarge), p.tauxMarge);
    // Only the real margin shows how much of the period it covers.
    m_values.value(QStringLiteral("margeReelle") + block.suffix)->setDetail(couvertureText(a.couverture));
}

void StatistiquesPage::showData()
{
    const PeriodKind kind = m_selector->kind();
    const QDate today = Clock::now().date();
    try {
        // On a read failure m_stats keeps the last result, so printing still matches what the
        // screen shows.
        m_stats = calculerStatistiques(m_source, kind, today, m_selector->period(today));
    } catch (const DatabaseError& e) {
        // The figures shown stay as they were.
        Log::error(QStringLiteral("StatistiquesPage"), QStringLiteral("Erreur de lecture des sommes: %1").arg(e.message()));
        Toast::failure(this, QStringLiteral("Erreur lors du chargement des données"), e);
        return;
    }
    const StatistiquesData& s = m_stats;

    // The chosen period, then the month and the year unless one of them is the chosen one.
    const StatistiquesPeriode& chosen = s.periodes.constFirst();
    m_periodLabel->setText(QStringLiteral("Période : %1 — comparée au %2").arg(chosen.libelle, chosen.libellePrecedent));
    showBlock(m_blocks.at(0), chosen);
    // next walks periodes after the chosen one, and a hidden block takes no entry. With Mois the
    // month block hides and the year block gets periodes[1]; with Jour the month block gets [1]
    // and the year block [2]. When periodes runs out, the blocks left stay visible with their old
    // values.
    int next = 1;
    for (int b = 1; b < m_blocks.size(); ++b) {
        const bool hidden = (b == 1 && kind == PeriodKind::Mois) || (b == 2 && kind == PeriodKind::Annee);
        m_blocks.at(b).host->setVisible(!hidden);
        if (!hidden && next < s.periodes.size())
            showBlock(m_blocks.at(b), s.periodes.at(next++));
    }

    // Writes the value to every FigureRow in m_kpiRows.
    const auto setKpi = [this](const QString& name, const QString& value) {
        for (FigureRow* row : std::as_const(m_kpiRows))
            row->setValue(name, value);
    };
    setKpi(QStringLiteral("Clients"), QString::number(s.totalClients));
    setKpi(QStringLiteral("Fournisseurs"), QString::number(s.totalFournisseurs));
    // The amount goes straight to the card, and the count of indebted clients goes into its note
    // through the row.
    m_creances->setValue(format::truncatedF(s.creances));
    m_network->setNote(QStringLiteral("Creances"), clientsText(s.clientsDebiteurs));

    // Both bars are measured against the total number of products, with the count as value and the
    // share as text.
    m_enStock->setProgress(progressRatio(s.produitsEnStock, s.totalProduits), QString::number(s.produitsEnStock),
        progressPercentText(s.produitsEnStock, s.totalProduits));
    m_faible->setProgress(progressRatio(s.produitsStockFaible, s.totalProduits), QString::number(s.produitsStockFaible),
        progressPercentText(s.produitsStockFaible, s.totalProduits));

    // These lookups find a card because every key was inserted in the constructor.
    m_values.value(QStringLiteral("totalVentes"))->setValue(format::truncatedF(s.ventesTotal));
    m_values.value(QStringLiteral("totalDepenses"))->setValue(format::truncatedF(s.depensesTotal));
    m_values.value(QStringLiteral("totalProduits"))->setValue(QString::number(s.totalProduits));
    m_values.value(QStringLiteral("totalCategories"))->setValue(QString::number(s.totalCategories));
    m_values.value(QStringLiteral("beneficesGlobal"))
        ->setValue(format::truncatedF(s.beneficesGlobal), profitColor(s.beneficesGlobal));
    m_values.value(QStringLiteral("margeBruteGlobal"))->setValue(format::truncatedF(s.margeBruteGlobale));
    m_values.value(QStringLiteral("tauxMargeGlobal"))->setValue(format::percent1(s.tauxMargeGlobal));
}

void StatistiquesPage::imprimerStatistiques()
{
    // Any std::exception from printing ends in the log and a toast with its message; the screen is
    // not changed.
    try {
        PrintModule::printStatistiques(m_stats);
    } catch (const std::exception& e) {
        const QString error = QString::fromUtf8(e.what());
        Log::error(logName(), QStringLiteral("Erreur lors de l'impression: %1").arg(error));
        Toast::failure(this, QStringLiteral("Erreur lors de l'impression"), error);
    }
}

} // namespace velmora::ui
