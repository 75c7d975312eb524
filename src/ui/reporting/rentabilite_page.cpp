/*
 * Shows the profitability of the period picked in the selector: readData loads a
 * RentabiliteAnalyse anchored on today into m_analyse, and calculerRentabilite turns it into
 * m_rapport for the selector's kind and period. showFigures fills the header lines, the five cards
 * and the detail table from m_rapport, and showCharts fills the two charts from m_analyse alone. A
 * period change rebuilds only m_rapport and the figures, so the charts keep what the last showData
 * drew. Printing and both exports use m_rapport, so they always match the figures on screen.
 */
#include "ui/reporting/rentabilite_page.h"

#include "documents/print_module.h"
#include "ui/components/bar_chart.h"
#include "ui/components/column_chart.h"
#include "ui/components/icons.h"
#include "ui/components/kpi_card.h"
#include "ui/components/my_card.h"
#include "ui/components/period_selector.h"
#include "ui/components/section_title.h"
#include "ui/components/style.h"
#include "ui/components/toast.h"
#include "ui/documents/print_service.h"
#include "ui/documents/table_export.h"
#include "util/clock.h"
#include "util/format.h"
#include "util/log.h"
#include "util/service_error.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora::ui {

using namespace reporting;

namespace {

// Indexes of the detail table's columns, in the same order as the columns given to m_detail in the
// constructor; the cell callback in showFigures switches on them, so reordering one side alone
// puts values under the wrong headers.
enum Column { ColIndicateur, ColMontant, ColPourcentage, ColTendance, ColStatut };

// One height for both chart cards, so the two cards in the charts row line up.
constexpr int kListHeight = 220;
constexpr int kTableRowHeight = 44;

// Every Ton listed except Vert returns its own colour; Vert breaks out of the switch, and so does
// any value the switch does not list, so both end up green.
QColor toneColor(Ton ton)
{
    switch (ton) {
    case Ton::Rouge:
        return style::red();
    case Ton::Orange:
        return style::orange();
    case Ton::Bleu:
        return style::blue();
    case Ton::Gris:
        return style::muted();
    case Ton::Vert:
        break;
    }
    return style::green();
}

// Green for good news, red for bad, grey otherwise.
QColor evolutionColor(const Evolution& e)
{
    // favorable is optional: when it is empty the change is neither good nor bad and stays grey;
    // the green is darkened to 115 % so it stands out on the white cards.
    if (!e.favorable)
        return style::muted();
    return *e.favorable ? style::green().darker(115) : style::red();
}

// Titles are 17 pt bold in the text colour, with an object name so each can be found by name.
QLabel* cardTitle(const QString& text, const QString& name) { return style::label(text, 17, QFont::Bold, style::text(), name); }

// A white card holding a title over content.
MyCard* titledCard(const QString& title, const QString& titleName, QWidget* content)
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(18, 16, 18, 16);
    column->setSpacing(12);
    column->addWidget(cardTitle(title, titleName));
    column->addWidget(content);
    return new MyCard(body);
}

// SectionTitle's action button with an object name and a tooltip added; the three header buttons
// differ only in these and in their icon and colour.
QPushButton* headerButton(
    const QString& name, const QString& text, const QString& icon, const QColor& color, const QString& toolTip)
{
    QPushButton* b = SectionTitle::actionButton(text, icon, color);
    b->setObjectName(name);
    b->setToolTip(toolTip);
    return b;
}

} // namespace

RentabilitePage::RentabilitePage(QWidget* parent)
    : ManagementScreen(QStringLiteral("rentabilitePage"), QStringLiteral("RentabilitePage"), Layout::Scrolling, parent)
{
    // Header: title, period lines and the actions; under them the period selector.
    auto* header = new QWidget;
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(20, 16, 20, 16);
    headerColumn->setSpacing(12);
    auto* headerRow = new QHBoxLayout;
    headerRow->setSpacing(14);
    headerRow->addWidget(icons::label(QStringLiteral("trending_up"), style::primaryDeep(), 36));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    QLabel* title = style::label(
        QStringLiteral("Analyse de Rentabilité"), 22, QFont::Bold, style::primaryDeep(), QStringLiteral("rentabiliteTitle"));
    // The three muted lines start empty; showFigures fills them from each report.
    const auto line = [](const QString& name) {
        QLabel* l = style::label({}, 14, QFont::Normal, style::muted(), name);
        l->setWordWrap(true); // a long comparison line wraps rather than widening the page
        return l;
    };
    m_periodeLabel = line(QStringLiteral("periodeLabel"));
    m_comparaisonLabel = line(QStringLiteral("comparaisonLabel"));
    m_couvertureLabel = line(QStringLiteral("couvertureLabel"));
    titles->addWidget(title);
    titles->addWidget(m_periodeLabel);
    titles->addWidget(m_comparaisonLabel);
    titles->addWidget(m_couvertureLabel);
    headerRow->addLayout(titles, 1);
    m_print = headerButton(QStringLiteral("printButton"), QStringLiteral("Imprimer"), QStringLiteral("print"),
        style::primaryDeep(), QStringLiteral("Imprimer l'analyse (Ctrl+P)"));
    m_excel = headerButton(QStringLiteral("excelButton"), QStringLiteral("Excel"), QStringLiteral("table_chart"), style::green(),
        QStringLiteral("Exporter le tableau en Excel"));
    m_csv = headerButton(QStringLiteral("csvButton"), QStringLiteral("CSV"), QStringLiteral("description"), style::blue(),
        QStringLiteral("Exporter le tableau en CSV"));
    headerRow->addWidget(m_print, 0, Qt::AlignTop);
    headerRow->addWidget(m_excel, 0, Qt::AlignTop);
    headerRow->addWidget(m_csv, 0, Qt::AlignTop);
    headerColumn->addLayout(headerRow);
    // The selector opens on a month.
    m_selector = new PeriodSelector(PeriodKind::Mois);
    auto* selectorRow = new QHBoxLayout;
    selectorRow->addWidget(m_selector);
    selectorRow->addStretch();
    headerColumn->addLayout(selectorRow);
    addWidget(new MyCard(header));
    // A period change rebuilds only the report and the figures; when the sums cannot be read the
    // page is left as it was.
    connect(m_selector, &PeriodSelector::periodChanged, this, [this] {
        if (calculerRentabilite())
            showFigures();
    });
    connect(m_print, &QPushButton::clicked, this, &RentabilitePage::imprimer);
    connect(m_excel, &QPushButton::clicked, this, [this] { exporter(true); });
    connect(m_csv, &QPushButton::clicked, this, [this] { exporter(false); });
    // The Print key clicks the button, so the key and the mouse both go through imprimer; the
    // shortcut context makes it fire only while focus is inside this page.
    auto* print = new QShortcut(QKeySequence::Print, this);
    print->setContext(Qt::WidgetWithChildrenShortcut);
    connect(print, &QShortcut::activated, m_print, &QPushButton::click);

    // The first string of each card is the key that showFigures' set lambda and row->card use;
    // renaming one here without the other leaves that card blank.
    FigureRow* figures = addFigures(QStringLiteral("INDICATEURS DE RENTABILITÉ"),
        { { QStringLiteral("ChiffreAffaires"), QStringLiteral("Chiffre d'Affaires"), QStringLiteral("attach_money"),
              style::primaryDeep() },
            { QStringLiteral("MargeBrute"), QStringLiteral("Marge estimée"), QStringLiteral("trending_up"), style::blue() },
            { QStringLiteral("MargeReelle"), QStringLiteral("Marge réelle"), QStringLiteral("sell"), style::indigo() },
            { QStringLiteral("Benefices"), QStringLiteral("Bénéfices"), QStringLiteral("savings"), style::green() },
            { QStringLiteral("Depenses"), QStringLiteral("Dépenses"), QStringLiteral("money_off"), style::orange() } });
    figures->setCompact(true);

    addSection(QStringLiteral("ANALYSES DÉTAILLÉES"), QStringLiteral("analytics"));
    m_evolution = new ColumnChart;
    m_evolution->setObjectName(QStringLiteral("evolutionChart"));
    m_evolution->setFixedHeight(kListHeight);
    m_evolution->setEmptyText(QStringLiteral("Aucune donnée disponible"));
    m_top = new BarChart;
    m_top->setObjectName(QStringLiteral("topProduitsChart"));
    m_top->setBarHeight(12);
    m_top->setLabelWidth(170);
    m_top->setFixedHeight(kListHeight);
    m_top->setEmptyText(QStringLiteral("Aucune donnée disponible"));
    auto* charts = new QWidget;
    auto* chartsRow = new QHBoxLayout(charts);
    chartsRow->setContentsMargins(0, 0, 0, 0);
    chartsRow->setSpacing(14);
    chartsRow->addWidget(
        titledCard(QStringLiteral("Évolution de la Rentabilité"), QStringLiteral("evolutionTitle"), m_evolution), 1);
    chartsRow->addWidget(titledCard(QStringLiteral("Top Produits Rentables"), QStringLiteral("topProduitsTitle"), m_top), 1);
    addWidget(charts);

    addSection(QStringLiteral("TABLEAU DE BORD FINANCIER"), QStringLiteral("table_chart"));
    // Five columns in the order of Column, weighted 2:1:1:1:1 so the indicator takes twice the
    // width of the others; the status column is made wide enough for its longest text, "Aucune
    // vente".
    m_detail = new DataTable({ { QStringLiteral("Indicateur"), QString(), 2 }, { QStringLiteral("Montant (FCFA)"), QString(), 1 },
        { QStringLiteral("Pourcentage"), QString(), 1 }, { QStringLiteral("Tendance"), QString(), 1 },
        TableColumn(QStringLiteral("Statut"), QString(), 1).fitting(QStringLiteral("Aucune vente"), true) });
    m_detail->setObjectName(QStringLiteral("detailTable"));
    m_detail->setRowHeight(kTableRowHeight);
    // Room for six rows with no scroll bar: 46 + 6 × 44 + 4 = 314 px.
    m_detail->setFixedHeight(46 + 6 * kTableRowHeight + 4);
    addWidget(titledCard(QStringLiteral("Détail de la Rentabilité"), QStringLiteral("detailTitle"), m_detail));

    // Runs on the default m_analyse, before any readData, so the page has its labels and cards
    // from the start; the charts stay empty until the first showData.
    calculerRentabilite();
    showFigures();
}

PeriodKind RentabilitePage::periode() const { return m_selector->kind(); }

// The analysis is anchored on today's date, read at the time readData runs.
void RentabilitePage::readData() { m_analyse = RentabiliteAnalyse::charger(Clock::now().date()); }

void RentabilitePage::showData()
{
    // On a read failure the charts are not redrawn either, so the figures and charts keep matching
    // each other.
    if (!calculerRentabilite())
        return;
    showFigures();
    showCharts();
}

bool RentabilitePage::calculerRentabilite()
{
    // The selector resolves its period relative to today, so a kind such as a month maps to dates
    // here.
    const QDate today = Clock::now().date();
    try {
        m_rapport = m_analyse.rapport(m_selector->kind(), m_selector->period(today));
    } catch (const DatabaseError& e) {
        // The figures shown stay as they were.
        Log::error(QStringLiteral("RentabilitePage"), QStringLiteral("Erreur de lecture des sommes: %1").arg(e.message()));
        Toast::failure(this, QStringLiteral("Erreur lors du chargement des données"), e);
        return false;
    }
    return true;
}

void RentabilitePage::showFigures()
{
    // f is the chosen period and b the one before it; every card shows f with its change against
    // b.
    const RentabiliteFigures& f = m_rapport.actuel;
    const RentabiliteFigures& b = m_rapport.precedent;
    m_periodeLabel->setText(periodeLabel(m_rapport));
    m_comparaisonLabel->setText(comparaisonLabel(m_rapport));
    m_couvertureLabel->setText(couvertureText(f.couverture));
    FigureRow* row = figureRow();
    // Writes the amount and, under it, the change text in the colour of its direction.
    const auto set = [row](const QString& name, double value, const Evolution& change) {
        row->setValue(name, format::amountF(value));
        row->setNote(name, change.texte, evolutionColor(change));
    };
    set(QStringLiteral("ChiffreAffaires"), f.chiffreAffaires, evolution(f.chiffreAffaires, b.chiffreAffaires));
    set(QStringLiteral("MargeBrute"), f.margeBrute, evolution(f.margeBrute, b.margeBrute));
    set(QStringLiteral("MargeReelle"), f.margeReelle, evolution(f.margeReelle, b.margeReelle));
    set(QStringLiteral("Benefices"), f.benefices, evolution(f.benefices, b.benefices));
    set(QStringLiteral("Depenses"), f.depenses, evolution(f.depenses, b.depenses, Sens::Baisse));
    // The profit card turns red only for a loss; a profit of exactly 0 stays green.
    if (KpiCard* card = row->card(QStringLiteral("Benefices")))
        card->setColor(f.benefices >= 0 ? style::green() : style::red());

    // A copy of the rows captured by the callback, so the table keeps valid data after m_rapport
    // is replaced by the next period change.
    const QList<LigneTableau> rows = m_rapport.tableau;
    m_detail->setRows(int(rows.size()), [rows](int r, int column) {
        const LigneTableau& l = rows.at(r);
        switch (column) {
        case ColIndicateur:
            return TableCell::plain(l.indicateur, true);
        case ColMontant:
            return TableCell::plain(format::frenchGrouped(l.montant));
        case ColPourcentage:
            return TableCell::plain(format::percent1(l.pourcentage));
        case ColTendance:
            return TableCell::plain(l.tendance, true, toneColor(l.tonTendance));
        case ColStatut: {
            TableCell cell = TableCell::plain(l.statut);
            // The status is drawn as a badge in its tone's colour, while the trend column is
            // coloured text.
            cell.badge = toneColor(l.tonStatut);
            return cell;
        }
        default:
            // Any column past the five known ones gets an empty cell.
            return TableCell();
        }
    });
}

void RentabilitePage::showCharts()
{
    // One column per month of the analysis, in the order m_analyse gives them.
    const QList<MoisBenefice>& series = m_analyse.evolution();
    QList<ColumnChart::Column> columns;
    for (qsizetype i = 0; i < series.size(); ++i) {
        const MoisBenefice& m = series.at(i);
        const QString text = moisTexte(m.debut);
        // Text before the first space becomes the column label and text after it the year line;
        // with no space indexOf gives -1, left(-1) returns the whole text and mid(0) does too.
        const qsizetype blank = text.indexOf(QLatin1Char(' '));
        // The year under the first month and under each January.
        const QString year = i == 0 || m.debut.month() == 1 ? text.mid(blank + 1) : QString();
        // Losses are drawn red and the rest green; only the last column of the series gets true as
        // its last field.
        columns.append({ text.left(blank), year, text, m.benefice, format::frenchGrouped(m.benefice) + QStringLiteral(" F"),
            m.benefice >= 0 ? style::green() : style::red(), i == series.size() - 1 });
    }
    m_evolution->setColumns(columns);

    const QList<ProduitBenefice>& top = m_analyse.topProduits();
    // Each bar is scaled against the first product's profit through fractionTop; with no products
    // best is 0 and the loop adds no bar.
    const double best = top.isEmpty() ? 0 : top.first().benefice;
    QList<BarChart::Bar> bars;
    for (const ProduitBenefice& p : top)
        bars.append({ p.produit, fractionTop(p.benefice, best), format::frenchGrouped(p.benefice), style::green(),
            style::withAlpha(style::green(), 40), style::text() });
    m_top->setBars(bars);
}

void RentabilitePage::imprimer()
{
    // Prints the report currently shown, through PrintService, which runs the print call for this
    // page.
    PrintService::run(this, [this] { PrintModule::printRentabilite(m_rapport); });
}

void RentabilitePage::exporter(bool excel)
{
    // The excel flag picks the format; both formats export the same table built from the current
    // report, with "rentabilite" as the name passed to TableExport.
    TableExport::run(this, exportRentabilite(m_rapport), excel ? ExportService::Format::Excel : ExportService::Format::Csv,
        QStringLiteral("rentabilite"));
}

} // namespace velmora::ui
