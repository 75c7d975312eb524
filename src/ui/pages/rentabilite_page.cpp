/*
 * Builds the profitability screen: a header with a period drop-down, four figure cards, two bar
 * charts and a five-column table. `readData` only loads a `RentabiliteAnalyse` into `m_analyse`.
 * `showData` turns the current period into date bounds, computes the figures for those bounds and
 * redraws the cards, the table and both charts. `changerPeriode` recomputes from the analysis
 * already in memory and redraws only the cards and the table, since the charts take nothing from
 * the period.
 */
#include "ui/pages/rentabilite_page.h"

#include "ui/components/bar_chart.h"
#include "ui/components/drop_down.h"
#include "ui/components/icons.h"
#include "ui/components/kpi_card.h"
#include "ui/components/my_card.h"
#include "ui/components/style.h"
#include "util/clock.h"
#include "util/format.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora::ui {

using namespace reporting;

namespace {

// Column positions in the order the detail table declares them in the constructor. The switch in
// `showFigures` maps cells by these positions, so the two must change together.
enum Column { ColIndicateur, ColMontant, ColPourcentage, ColTendance, ColStatut };

// Shared fixed height of both charts, so the two side-by-side cards line up.
constexpr int kListHeight = 200;
// Used both as the detail table's row height and to compute the table's fixed height.
constexpr int kTableRowHeight = 48;

// `Ton::Vert` and any value outside the listed cases fall through to green.
QColor toneColor(Ton ton)
{
    switch (ton) {
    case Ton::Rouge:
        return style::red();
    case Ton::Orange:
        return style::orange();
    case Ton::Bleu:
        return style::blue();
    case Ton::Vert:
        break;
    }
    return style::green();
}

// Bold 17-point card title in the dark text colour with a transparent background. The object name
// lets the title be found by name.
QLabel* cardTitle(const QString& text, const QString& name)
{
    auto* title = new QLabel(text);
    title->setObjectName(name);
    title->setFont(style::font(17, QFont::Bold));
    title->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(style::css(style::textDark())));
    return title;
}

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

} // namespace

// The constructor builds the widgets in page order: header card, figure cards, the two charts side
// by side, then the detail table.
RentabilitePage::RentabilitePage(QWidget* parent)
    : ManagementScreen(QStringLiteral("rentabilitePage"), QStringLiteral("RentabilitePage"), Layout::Scrolling, parent)
{
    // Header: title, period line and the period selector.
    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(20, 16, 20, 16);
    headerRow->setSpacing(14);
    headerRow->addWidget(icons::label(QStringLiteral("trending_up"), style::tealDeep(), 36));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    auto* title = new QLabel(QStringLiteral("Analyse de Rentabilité"));
    title->setObjectName(QStringLiteral("rentabiliteTitle"));
    title->setFont(style::font(22, QFont::Bold));
    title->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(style::css(style::tealDeep())));
    m_periodeLabel = new QLabel;
    m_periodeLabel->setObjectName(QStringLiteral("periodeLabel"));
    m_periodeLabel->setFont(style::font(14));
    m_periodeLabel->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(style::css(style::textMedium())));
    titles->addWidget(title);
    titles->addWidget(m_periodeLabel);
    headerRow->addLayout(titles, 1);
    auto* selectorLabel = new QLabel(QStringLiteral("Période"));
    selectorLabel->setFont(style::font(14, QFont::DemiBold));
    selectorLabel->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(style::css(style::textDark())));
    m_selector = new DropDown;
    m_selector->setObjectName(QStringLiteral("periodeSelector"));
    m_selector->setAccessibleName(QStringLiteral("Période"));
    m_selector->addItems(kPeriodes);
    // The initial period is selected before the signal is connected below. This avoids an extra
    // `changerPeriode` call during construction.
    m_selector->setCurrentText(m_periode);
    m_selector->setMinimumWidth(160);
    selectorLabel->setBuddy(m_selector);
    headerRow->addWidget(selectorLabel);
    headerRow->addWidget(m_selector);
    // Any selection in the drop-down goes straight to `changerPeriode`, which recomputes without
    // reading the database.
    connect(m_selector, &QComboBox::currentTextChanged, this, &RentabilitePage::changerPeriode);
    addWidget(new MyCard(header));

    addFigures(QStringLiteral("INDICATEURS DE RENTABILITÉ"),
        { { QStringLiteral("ChiffreAffaires"), QStringLiteral("Chiffre d'Affaires"), QStringLiteral("attach_money"),
              style::tealDeep() },
            { QStringLiteral("MargeBrute"), QStringLiteral("Marge Brute"), QStringLiteral("trending_up"), style::blue() },
            { QStringLiteral("Benefices"), QStringLiteral("Bénéfices"), QStringLiteral("savings"), style::green() },
            { QStringLiteral("Depenses"), QStringLiteral("Dépenses"), QStringLiteral("money_off"), style::orange() } });

    addSection(QStringLiteral("ANALYSES DÉTAILLÉES"), QStringLiteral("analytics"));
    m_evolution = new BarChart;
    m_evolution->setObjectName(QStringLiteral("evolutionChart"));
    m_evolution->setBarHeight(20);
    // The label column is sized to the text "0000-00" in the 13-point font plus 4 pixels, so month
    // labels of that shape fit without clipping.
    m_evolution->setLabelWidth(QFontMetrics(style::font(13)).horizontalAdvance(QStringLiteral("0000-00")) + 4);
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
    m_detail = new DataTable({ { QStringLiteral("Indicateur"), QString(), 2 }, { QStringLiteral("Montant (FCFA)"), QString(), 1 },
        { QStringLiteral("Pourcentage"), QString(), 1 }, { QStringLiteral("Tendance"), QString(), 1 },
        TableColumn(QStringLiteral("Statut"), QString(), 1).fitting(QStringLiteral("Déficitaire"), true) });
    m_detail->setObjectName(QStringLiteral("detailTable"));
    m_detail->setRowHeight(kTableRowHeight);
    // The fixed height is 46 + 5 × 48 + 4 = 290 pixels, enough for five rows of `kTableRowHeight`.
    // Changing that constant changes this height with it.
    m_detail->setFixedHeight(46 + 5 * kTableRowHeight + 4);
    addWidget(titledCard(QStringLiteral("Détail de la Rentabilité"), QStringLiteral("detailTitle"), m_detail));

    // Computes figures from the still default-constructed `m_analyse`, so the cards and table have
    // values before any `readData`. The charts stay empty until `showData`.
    calculerRentabilite();
    showFigures();
}

// Only loads. Nothing on screen changes until `showData` runs.
void RentabilitePage::readData() { m_analyse = RentabiliteAnalyse::charger(); }

// The full redraw after a read: figures for the current period, then the cards and table, then
// both charts.
void RentabilitePage::showData()
{
    calculerRentabilite();
    showFigures();
    showCharts();
}

// May be called from the drop-down signal or directly from outside.
void RentabilitePage::changerPeriode(const QString& periode)
{
    m_periode = periode;
    // When the drop-down already shows the period, as it does when this is its own signal, nothing
    // is re-selected. Otherwise `setCurrentText` re-enters this method once with the same text,
    // and the inner call stops here because the texts now match.
    if (m_selector->currentText() != periode)
        m_selector->setCurrentText(periode);
    calculerRentabilite();
    showFigures();
}

void RentabilitePage::calculerRentabilite()
{
    // Bounds come from the period name and the current clock, so the same period covers a
    // different range as time passes. The figures are then taken from the loaded analysis for
    // those bounds only.
    m_bounds = initializeDateRange(m_periode, Clock::now());
    m_figures = m_analyse.figures(m_bounds);
}

void RentabilitePage::showFigures()
{
    const RentabiliteFigures& f = m_figures;
    m_periodeLabel->setText(periodeLabel(m_periode, m_bounds));
    figureRow()->setValue(QStringLiteral("ChiffreAffaires"), format::amountF(f.chiffreAffaires));
    figureRow()->setValue(QStringLiteral("MargeBrute"), format::amountF(f.margeBrute));
    figureRow()->setValue(QStringLiteral("Benefices"), format::amountF(f.benefices));
    figureRow()->setValue(QStringLiteral("Depenses"), format::amountF(f.depenses));
    // `card` can be null if no card has that name. The colour is green at zero or above and red
    // below, so -1500 shows in red.
    if (KpiCard* card = figureRow()->card(QStringLiteral("Benefices")))
        card->setColor(f.benefices >= 0 ? style::green() : style::red());

    // `rows` is captured by value, so the table's cell callback keeps working after this method
    // returns.
    const QList<LigneTableau> rows = tableauRentabilite(f);
    m_detail->setRows(int(rows.size()), [rows](int row, int column) {
        const LigneTableau& l = rows.at(row);
        switch (column) {
        case ColIndicateur:
            return TableCell::plain(l.indicateur, true);
        case ColMontant:
            return TableCell::plain(format::frenchGrouped(l.montant));
        case ColPourcentage:
            return TableCell::plain(format::percent1(l.pourcentage));
        case ColTendance:
            // The trend text is bold and coloured by the tone `tonTendance` gives for it.
            return TableCell::plain(l.tendance, true, toneColor(tonTendance(l.tendance)));
        case ColStatut: {
            TableCell cell = TableCell::plain(l.statut);
            // The status text is plain, and its tone is applied as the cell's badge colour rather
            // than its text colour.
            cell.badge = toneColor(tonStatut(l.statut));
            return cell;
        }
        default:
            // Columns outside the five declared ones get an empty cell.
            return TableCell();
        }
    });
}

void RentabilitePage::showCharts()
{
    const QList<MoisBenefice>& series = m_analyse.evolution();
    // The largest amount of the series, negative when every month is.
    const double largest
        = series.isEmpty() ? 0 : std::max_element(series.begin(), series.end(), [](const auto& a, const auto& b) {
              return a.benefice < b.benefice;
          })->benefice;
    QList<BarChart::Bar> bars;
    for (const MoisBenefice& m : series) {
        const QColor tone = m.benefice >= 0 ? style::green() : style::red();
        // Each bar's length is `fractionEvolution` of the month's profit against the series
        // maximum. The text is the profit with French grouping, and the bar uses the sign colour
        // with a 40-alpha fill.
        bars.append({ m.mois, fractionEvolution(m.benefice, largest), format::frenchGrouped(m.benefice), tone,
            style::withAlpha(tone, 40), tone });
    }
    m_evolution->setBars(bars);

    const QList<ProduitBenefice>& top = m_analyse.topProduits();
    // The first entry's profit is the scale for every product bar. With no products, the scale is
    // 0 and no bars are added.
    const double best = top.isEmpty() ? 0 : top.first().benefice;
    // The month bars were already passed to the chart, so the list is emptied and reused.
    bars.clear();
    for (const ProduitBenefice& p : top)
        bars.append({ p.produit, fractionTop(p.benefice, best), format::frenchGrouped(p.benefice), style::green(),
            style::withAlpha(style::green(), 40), style::textDark() });
    m_top->setBars(bars);
}

} // namespace velmora::ui
