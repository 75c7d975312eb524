/*
 * Runs the purchases page: four totals, a search box with advanced filters and sorting, a table of
 * entries, and actions to add, edit and delete an entry. loadData reads entries, products and
 * suppliers, builds lookups and display rows in m_rows, refills the supplier and product filter
 * lists, then calls applyOrder. applyOrder sorts indexes of every row into m_order. applyFilter
 * narrows m_order into m_shown, recomputes the totals and repopulates the table. m_order and
 * m_shown hold indexes into m_rows, so they must be rebuilt whenever m_rows changes. Saving or
 * deleting writes to the database and then reloads everything.
 */
#include "ui/pages/stock_management.h"
#include "ui/pages/drop_down.h"

#include "database/database_error.h"
#include "ui/components/custom_confirm.h"
#include "ui/components/data_table.h"
#include "ui/components/icons.h"
#include "ui/components/kpi_card.h"
#include "ui/components/refresh_control.h"
#include "ui/components/searchable_field.h"
#include "ui/components/section_title.h"
#include "ui/components/style.h"
#include "ui/components/toast.h"
#include "ui/pages/catalogue_page.h"
#include "ui/pages/stock_form_dialog.h"
#include "util/format.h"
#include "util/log.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora::ui {

namespace {
// These positions match the header list given to DataTable in buildUi, and the cell callback in
// applyFilter switches on them, so a new column needs an enumerator at the same position as its
// header.
enum Column { ColId, ColDate, ColFournisseur, ColProduit, ColQuantite, ColPrixUnitaire, ColTotal, ColActions };

// Caption above a filter field; the transparent background lets the advanced panel's own
// background show through.
QLabel* smallLabel(const QString& text)
{
    auto* l = new QLabel(text);
    l->setFont(style::font(13, QFont::DemiBold));
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(style::css(style::textDark())));
    return l;
}

// This is appended to the advanced panel's stylesheet, so it styles every line edit and combo box
// inside that panel: %1 is the normal border colour and %2 the thicker focus border.
QString inputStyle()
{
    return QStringLiteral("QLineEdit, QComboBox { background: white; border: 1px solid %1; border-radius: 8px; padding: 6px 10px;"
                          " font-size: 14px; min-height: 24px; }"
                          "QLineEdit:focus, QComboBox:focus { border: 2px solid %2; } QComboBox::drop-down { subcontrol-origin: "
                          "padding; subcontrol-position: center right; width: 26px; border: none; }")
        .arg(style::css(style::border()), style::css(style::teal()));
}
} // namespace

// buildUi must run first, because loadData fills the filter combos and the table it creates.
StockManagement::StockManagement(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("stockManagement"));
    buildUi();
    loadData();
}

void StockManagement::buildUi()
{
    using catalogue_page::figureCard;
    // The scroll area is added after whatever screenStack already holds; setCurrentIndex(1) here
    // and setLoading both rely on it landing at index 1.
    m_stack = catalogue_page::screenStack(this);

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("stockScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("stockPage"));
    auto* layout = catalogue_page::contentColumn(page);

    m_refresh = new RefreshControl(this);
    // A refresh reloads all three lists from the database, exactly like the reload after a save.
    connect(m_refresh, &RefreshControl::refreshRequested, this, &StockManagement::loadData);

    auto* statsTitle = new SectionTitle(QStringLiteral("STATISTIQUES DES ACHATS"), QStringLiteral("bar_chart"));
    statsTitle->addTrailing(m_refresh->button());
    layout->addWidget(statsTitle);
    auto* cards = new QHBoxLayout;
    cards->setSpacing(10);
    const QColor dark = catalogue_page::darkTeal();
    m_total
        = figureCard(QStringLiteral("Total"), QStringLiteral("Total des achats"), QStringLiteral("account_balance_wallet"), dark);
    m_nombre = figureCard(QStringLiteral("Nombre"), QStringLiteral("Nombre d'achats"), QStringLiteral("receipt"), dark);
    m_moyenne = figureCard(QStringLiteral("Moyenne"), QStringLiteral("Moyenne par achat"), QStringLiteral("trending_up"), dark);
    m_plusGros
        = figureCard(QStringLiteral("PlusGros"), QStringLiteral("Plus gros achat"), QStringLiteral("star"), style::orange());
    // Equal stretch factors make the four cards share the row's width evenly.
    for (KpiCard* c : { m_total, m_nombre, m_moyenne, m_plusGros })
        cards->addWidget(c, 1);
    layout->addLayout(cards);

    layout->addWidget(buildFilters());

    m_table = new DataTable(
        { { QStringLiteral("ID"), QStringLiteral("tag"), 1 }, { QStringLiteral("Date"), QStringLiteral("calendar_today"), 2 },
            { QStringLiteral("Fournisseur"), QStringLiteral("business"), 2 },
            { QStringLiteral("Produit"), QStringLiteral("inventory_2"), 2 },
            { QStringLiteral("Quantité"), QStringLiteral("numbers"), 1 },
            { QStringLiteral("Prix unitaire"), QStringLiteral("sell"), 2 },
            { QStringLiteral("Total"), QStringLiteral("attach_money"), 2 },
            { QStringLiteral("Actions"), QStringLiteral("settings"), 1 } });
    m_table->setObjectName(QStringLiteral("stockTable"));
    m_table->setMinimumHeight(240);
    m_refresh->watch(m_table->view());
    // row is a position in the shown rows; the bounds check drops a signal for a row that no
    // longer exists after m_shown shrank. Delete needs a stored id, so an entry without one gets
    // no delete action.
    connect(m_table, &DataTable::actionTriggered, this, [this](int row, const QString& action) {
        if (row < 0 || row >= m_shown.size())
            return;
        const Stock s = shownStock(row);
        if (action == QLatin1String("edit"))
            showStockDialog(s);
        else if (action == QLatin1String("delete") && s.id)
            deleteStock(*s.id);
    });
    layout->addWidget(m_table);
    layout->addStretch(1);

    m_scroll->setWidget(page);
    m_stack->addWidget(m_scroll);
    // Show the content page instead of the loading page.
    m_stack->setCurrentIndex(1);
}

QWidget* StockManagement::buildFilters()
{
    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    auto* title = new SectionTitle(QStringLiteral("RECHERCHE ET FILTRES"), QStringLiteral("search"));
    QPushButton* add
        = SectionTitle::actionButton(QStringLiteral("Enregistrer un nouveau achat"), QStringLiteral("add_shopping_cart"));
    add->setObjectName(QStringLiteral("addStockButton"));
    title->addTrailing(add);
    // An empty optional opens the form in create mode; showStockDialog uses this to pick the
    // success message.
    connect(add, &QPushButton::clicked, this, [this] { showStockDialog(std::nullopt); });
    layout->addWidget(title);

    auto* searchRow = new QHBoxLayout;
    m_search = new SearchableField(QStringLiteral("Rechercher un achat, fournisseur, produit..."));
    // Typing only re-filters; the sort in m_order stays valid, so nothing is re-sorted.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_filter.search = text;
        applyFilter();
    });
    searchRow->addWidget(m_search, 1);
    m_advancedButton = new QToolButton;
    m_advancedButton->setObjectName(QStringLiteral("advancedFiltersButton"));
    m_advancedButton->setToolTip(QStringLiteral("Filtres avancés"));
    m_advancedButton->setIconSize(QSize(26, 26));
    m_advancedButton->setMinimumSize(44, 44);
    m_advancedButton->setCursor(Qt::PointingHandCursor);
    m_advancedButton->setStyleSheet(
        QStringLiteral("QToolButton { border: 1px solid %1; border-radius: 10px; background: white; }")
            .arg(style::css(style::border())));
    m_advancedButton->setIcon(icons::icon(QStringLiteral("expand_more"), style::tealDeep(), 26));
    connect(m_advancedButton, &QToolButton::clicked, this, &StockManagement::toggleAdvancedFilters);
    searchRow->addWidget(m_advancedButton);
    layout->addLayout(searchRow);

    m_advanced = new QFrame;
    m_advanced->setObjectName(QStringLiteral("advancedFilters"));
    m_advanced->setAttribute(Qt::WA_StyledBackground);
    m_advanced->setStyleSheet(
        QStringLiteral("#advancedFilters { background: #FAFAFA; border: 1px solid %1; border-radius: 10px; }")
            .arg(style::css(style::border()))
        + inputStyle());
    auto* adv = new QVBoxLayout(m_advanced);
    adv->setContentsMargins(14, 10, 14, 14);
    adv->setSpacing(8);
    auto* advHead = new QHBoxLayout;
    advHead->addWidget(icons::label(QStringLiteral("filter_list"), style::tealDeep(), 20));
    auto* advTitle = new QLabel(QStringLiteral("Filtres avancés"));
    advTitle->setFont(style::font(15, QFont::Bold));
    advTitle->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(style::css(style::tealDeep())));
    advHead->addWidget(advTitle, 1);
    auto* reset = new QPushButton(icons::icon(QStringLiteral("refresh"), style::red(), 18), QStringLiteral("Réinitialiser"));
    reset->setObjectName(QStringLiteral("resetFiltersButton"));
    reset->setFlat(true);
    reset->setCursor(Qt::PointingHandCursor);
    reset->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; font-weight: 600; padding: 4px 8px; }")
                             .arg(style::css(style::red())));
    connect(reset, &QPushButton::clicked, this, &StockManagement::resetFilters);
    advHead->addWidget(reset);
    adv->addLayout(advHead);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(4);
    m_fournisseurFilter = new DropDown;
    m_fournisseurFilter->setObjectName(QStringLiteral("fournisseurFilter"));
    m_produitFilter = new DropDown;
    m_produitFilter->setObjectName(QStringLiteral("produitFilter"));
    // Both lists can hold every supplier or product name, so at most 15 are visible at once and
    // the width comes from a fixed 16-character minimum.
    for (QComboBox* c : { m_fournisseurFilter, m_produitFilter }) {
        c->setMaxVisibleItems(15);
        // Thousands of names: the width does not depend on measuring every one of them.
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(16);
    }
    grid->addWidget(smallLabel(QStringLiteral("Fournisseur")), 0, 0, 1, 3);
    grid->addWidget(smallLabel(QStringLiteral("Produit")), 0, 3, 1, 3);
    grid->addWidget(m_fournisseurFilter, 1, 0, 1, 3);
    grid->addWidget(m_produitFilter, 1, 3, 1, 3);
    m_sortCombo = new DropDown;
    m_sortCombo->setObjectName(QStringLiteral("sortCombo"));
    // Each item carries a key for catalogue::stockSortFromKey as its data. "Date" comes first,
    // matching the default m_sort of DateEntree.
    const QList<std::pair<QString, QString>> sorts = {
        { QStringLiteral("Date"), QStringLiteral("dateEntree") },
        { QStringLiteral("Montant total"), QStringLiteral("prixTotal") },
        { QStringLiteral("ID"), QStringLiteral("id") },
        { QStringLiteral("Fournisseur"), QStringLiteral("fournisseur") },
        { QStringLiteral("Produit"), QStringLiteral("produit") },
        { QStringLiteral("Quantité"), QStringLiteral("quantite") },
        { QStringLiteral("Prix unitaire"), QStringLiteral("prixUnitaire") },
    };
    for (const auto& [text, key] : sorts)
        m_sortCombo->addItem(text, key);
    m_minAmount = new QLineEdit;
    m_minAmount->setObjectName(QStringLiteral("minAmountField"));
    m_minAmount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_maxAmount = new QLineEdit;
    m_maxAmount->setObjectName(QStringLiteral("maxAmountField"));
    m_maxAmount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    grid->addWidget(smallLabel(QStringLiteral("Trier par")), 2, 0, 1, 2);
    grid->addWidget(smallLabel(QStringLiteral("Montant min (FCFA)")), 2, 2, 1, 2);
    grid->addWidget(smallLabel(QStringLiteral("Montant max (FCFA)")), 2, 4, 1, 2);
    grid->addWidget(m_sortCombo, 3, 0, 1, 2);
    grid->addWidget(m_minAmount, 3, 2, 1, 2);
    grid->addWidget(m_maxAmount, 3, 4, 1, 2);
    adv->addLayout(grid);
    // The panel starts collapsed: a zero maximum height and hidden. toggleAdvancedFilters animates
    // the maximum height to open and close it.
    m_advanced->setMaximumHeight(0);
    m_advanced->hide();
    layout->addWidget(m_advanced);

    m_advancedAnimation = new QPropertyAnimation(m_advanced, "maximumHeight", this);
    m_advancedAnimation->setDuration(300);
    m_advancedAnimation->setEasingCurve(QEasingCurve::InOutCubic);
    // After collapsing, hiding the panel removes it from the layout completely. After expanding,
    // the cap is lifted, so the panel can grow if its content later needs more than the height
    // measured when the animation started.
    connect(m_advancedAnimation, &QPropertyAnimation::finished, this, [this] {
        if (!m_advancedShown)
            m_advanced->hide();
        else
            m_advanced->setMaximumHeight(QWIDGETSIZE_MAX);
    });

    // activated fires only on a user choice, not on the programmatic changes in fillFilterCombos.
    // The data is the chosen name, or catalogue::kTous for the first "all" entry.
    connect(m_fournisseurFilter, &QComboBox::activated, this, [this](int) {
        m_filter.fournisseur = m_fournisseurFilter->currentData().toString();
        applyFilter();
    });
    connect(m_produitFilter, &QComboBox::activated, this, [this](int) {
        m_filter.produit = m_produitFilter->currentData().toString();
        applyFilter();
    });
    // A new sort key needs a new m_order, so this goes through applyOrder, which then re-filters.
    connect(m_sortCombo, &QComboBox::activated, this, [this](int) {
        m_sort = catalogue::stockSortFromKey(m_sortCombo->currentData().toString());
        applyOrder();
    });
    // The amount bounds are kept as raw text; interpreting them is left to
    // catalogue::filterStocks.
    connect(m_minAmount, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_filter.minAmount = text;
        applyFilter();
    });
    connect(m_maxAmount, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_filter.maxAmount = text;
        applyFilter();
    });

    auto* status = new QHBoxLayout;
    status->setSpacing(10);
    m_orderButton = catalogue_page::sortOrderButton();
    catalogue_page::setSortOrderIcon(m_orderButton, m_ascending);
    // Flipping the direction rebuilds m_order and updates the arrow icon to match m_ascending.
    connect(m_orderButton, &QToolButton::clicked, this, [this] {
        m_ascending = !m_ascending;
        catalogue_page::setSortOrderIcon(m_orderButton, m_ascending);
        applyOrder();
    });
    status->addWidget(m_orderButton);
    m_count = new QLabel;
    m_count->setObjectName(QStringLiteral("countLabel"));
    m_count->setFont(style::font(14, QFont::DemiBold));
    m_count->setStyleSheet(QStringLiteral("color: %1;").arg(style::css(style::textMedium())));
    status->addWidget(m_count);
    status->addStretch(1);
    m_activeChip = new QFrame;
    m_activeChip->setObjectName(QStringLiteral("activeFiltersChip"));
    m_activeChip->setAttribute(Qt::WA_StyledBackground);
    m_activeChip->setStyleSheet(
        QStringLiteral("#activeFiltersChip { background: %1; border: 1px solid %2; border-radius: 14px; }")
            .arg(style::css(style::withAlpha(style::orange(), 40)), style::css(style::orange())));
    auto* chip = new QHBoxLayout(m_activeChip);
    chip->setContentsMargins(12, 2, 4, 2);
    chip->setSpacing(4);
    auto* chipText = new QLabel(QStringLiteral("Filtres actifs"));
    chipText->setStyleSheet(QStringLiteral("color: %1; font-weight: 600; background: transparent; border: none;")
                                .arg(style::css(style::orange().darker(130))));
    chip->addWidget(chipText);
    auto* chipClose = new QToolButton;
    chipClose->setObjectName(QStringLiteral("clearFiltersButton"));
    chipClose->setToolTip(QStringLiteral("Réinitialiser"));
    chipClose->setAutoRaise(true);
    chipClose->setIcon(icons::icon(QStringLiteral("close"), style::orange().darker(130), 16));
    chipClose->setCursor(Qt::PointingHandCursor);
    connect(chipClose, &QToolButton::clicked, this, &StockManagement::resetFilters);
    chip->addWidget(chipClose);
    // The chip stays hidden until applyFilter finds an active filter.
    m_activeChip->hide();
    status->addWidget(m_activeChip);
    layout->addLayout(status);
    return panel;
}

// Stopping the running animation first lets a quick second click reverse it. Expanding runs from 0
// to the panel's natural height, measured after show(). Collapsing starts from the smaller of the
// natural height and the current height. For example, an expand interrupted at 80 px of 200
// collapses from 80. A fully opened panel, whose cap was lifted and which may be taller than its
// hint, collapses from 200.
void StockManagement::toggleAdvancedFilters()
{
    m_advancedShown = !m_advancedShown;
    m_advancedButton->setIcon(
        icons::icon(m_advancedShown ? QStringLiteral("expand_less") : QStringLiteral("expand_more"), style::tealDeep(), 26));
    m_advancedAnimation->stop();
    const int full = m_advanced->sizeHint().height();
    if (m_advancedShown) {
        m_advanced->setMaximumHeight(0);
        m_advanced->show();
        m_advancedAnimation->setStartValue(0);
        m_advancedAnimation->setEndValue(m_advanced->sizeHint().height());
    } else {
        m_advancedAnimation->setStartValue(std::min(full, m_advanced->height()));
        m_advancedAnimation->setEndValue(0);
    }
    m_advancedAnimation->start();
}

// The stack shows page 0 while loading and page 1, the scroll area, otherwise; isLoading reports
// m_loading.
void StockManagement::setLoading(bool loading)
{
    m_loading = loading;
    m_stack->setCurrentIndex(loading ? 0 : 1);
}

// All three reads go into locals before any member list is replaced. If any read throws
// DatabaseError, the previous lists, and the rows and indexes built from them, stay consistent and
// the table keeps showing them. The loading page is dropped before the error toast.
void StockManagement::loadData()
{
    setLoading(true);
    try {
        QList<Stock> stocks = m_stockDb.getAllStocks();
        QList<Produit> produits = m_produitDb.getAllProduits();
        QList<Fournisseur> fournisseurs = m_fournisseurDb.getAllFournisseurs();
        m_stocks = std::move(stocks);
        m_produits = std::move(produits);
        m_fournisseurs = std::move(fournisseurs);
    } catch (const DatabaseError& e) {
        Log::error(QStringLiteral("StockManagement"), QStringLiteral("Erreur de chargement: %1").arg(e.message()));
        setLoading(false);
        Toast::error(this, QStringLiteral("Erreur lors du chargement des données: %1").arg(e.message()));
        return;
    }
    // The lookups come from products and suppliers. prepareStocks turns each entry into a row
    // carrying the date, supplier, product and unit texts that the table cells display.
    m_lookups = catalogue::StockLookups(m_produits, m_fournisseurs);
    m_rows = catalogue::prepareStocks(m_stocks, m_lookups);
    // The combos are refilled before applyOrder, because filling can reset a filter whose name
    // vanished and applyFilter must see that reset.
    fillFilterCombos();
    setLoading(false);
    // This must come after m_rows is rebuilt: the old m_order and m_shown indexes do not match the
    // new rows.
    applyOrder();
}

// value is a reference to a field of m_filter, so a reset here changes the live filter. For
// example, with "Alpha" selected and no "Alpha" after a reload, findData gives -1, the filter
// becomes kTous and index max(0, -1) = 0 is selected. With duplicate names, findData picks the
// first one, whose data is the same name anyway. The signal blocker keeps clear() and addItem from
// emitting while the list is rebuilt.
void StockManagement::fillFilterCombos()
{
    const auto fill = [](QComboBox* combo, const QString& allText, const QStringList& names, QString& value) {
        const QSignalBlocker block(combo);
        combo->clear();
        combo->addItem(allText, catalogue::kTous);
        for (const QString& n : names)
            combo->addItem(n, n);
        const int index = combo->findData(value);
        if (index < 0)
            value = catalogue::kTous;
        combo->setCurrentIndex(std::max(0, index));
    };
    QStringList fournisseurs;
    for (const Fournisseur& f : m_fournisseurs)
        fournisseurs << f.nom;
    QStringList produits;
    for (const Produit& p : m_produits)
        produits << p.nom;
    fill(m_fournisseurFilter, QStringLiteral("Tous les fournisseurs"), fournisseurs, m_filter.fournisseur);
    fill(m_produitFilter, QStringLiteral("Tous les produits"), produits, m_filter.produit);
}

// Sorting is kept apart from filtering so that filter edits reuse m_order instead of sorting
// again.
void StockManagement::applyOrder()
{
    m_order = catalogue::stockOrder(m_rows, m_sort, m_ascending);
    applyFilter();
}

// stockFigures receives both all rows and the shown indexes. The amounts are converted to double
// for grouped formatting; the count is shown as a plain integer.
void StockManagement::calculateStats()
{
    m_figures = catalogue::stockFigures(m_rows, m_shown);
    m_total->setValue(format::groupedF(static_cast<double>(m_figures.total)));
    m_nombre->setValue(QString::number(m_figures.count));
    m_moyenne->setValue(format::groupedF(m_figures.moyenne));
    m_plusGros->setValue(format::groupedF(static_cast<double>(m_figures.plusGros)));
}

// filterStocks walks m_order, so m_shown keeps the current sort. With a filter active, the empty
// table offers a reset button; otherwise it invites the first purchase.
void StockManagement::applyFilter()
{
    m_shown = catalogue::filterStocks(m_rows, m_filter, m_order);
    calculateStats();
    const bool active = m_filter.isActive();
    m_count->setText(QStringLiteral("%1 achat(s) trouvé(s)").arg(m_shown.size()));
    m_activeChip->setVisible(active);
    if (active)
        m_table->setEmptyState(QStringLiteral("shopping_cart"), QStringLiteral("Aucun achat trouvé"), {},
            QStringLiteral("Réinitialiser les filtres"), [this] { resetFilters(); });
    else
        m_table->setEmptyState(QStringLiteral("shopping_cart"), QStringLiteral("Aucun achat enregistré"),
            QStringLiteral("Ajoutez votre premier achat"));
    // The callback maps a table row to m_rows through m_shown, reading both lists at the moment it
    // is called.
    m_table->setRows(int(m_shown.size()), [this](int row, int column) {
        const catalogue::StockRow& r = m_rows.at(m_shown.at(row));
        const Stock& s = r.stock;
        TableCell cell;
        switch (column) {
        case ColId:
            // An entry without a stored id shows as #0.
            cell.text = QStringLiteral("#%1").arg(s.id.value_or(0));
            cell.bold = true;
            break;
        case ColDate:
            cell.text = r.date;
            break;
        case ColFournisseur:
            cell.text = r.fournisseur;
            break;
        case ColProduit:
            cell.text = r.produit;
            cell.bold = true;
            break;
        case ColQuantite:
            // The quantity is followed by the unit text that prepareStocks took from the lookups.
            cell.text = QStringLiteral("%1 %2").arg(s.quantite).arg(r.unite);
            break;
        case ColPrixUnitaire:
            cell.text = format::groupedF(static_cast<double>(s.prixUnitaire));
            break;
        case ColTotal:
            cell.text = format::groupedF(static_cast<double>(s.prixTotal()));
            cell.bold = true;
            cell.color = style::green().darker(115);
            break;
        case ColActions:
            cell.actions = { { QStringLiteral("edit"), QStringLiteral("edit"), QStringLiteral("Modifier"), style::blue(), {} },
                { QStringLiteral("delete"), QStringLiteral("delete"), QStringLiteral("Supprimer"), style::red(), {} } };
            break;
        default:
            break;
        }
        return cell;
    });
}

// Signals are blocked while the fields are cleared, so their textChanged handlers do not each run
// applyFilter; one applyFilter at the end suffices. The sort and its direction are left as they
// are, so m_order remains valid.
void StockManagement::resetFilters()
{
    m_filter = catalogue::StockFilter();
    for (QLineEdit* edit : { static_cast<QLineEdit*>(m_search), m_minAmount, m_maxAmount }) {
        const QSignalBlocker block(edit);
        edit->clear();
    }
    for (QComboBox* combo : { m_fournisseurFilter, m_produitFilter }) {
        const QSignalBlocker block(combo);
        combo->setCurrentIndex(0);
    }
    applyFilter();
}

// An entry with an id is updated and one without is created. An empty string means success;
// otherwise the error text goes back to the form to show. Reloading happens only once the dialog
// is accepted.
QString StockManagement::saveStock(const Stock& stock)
{
    try {
        if (stock.id)
            m_stockDb.update(stock);
        else
            m_stockDb.create(stock);
    } catch (const DatabaseError& e) {
        Log::error(QStringLiteral("StockManagement"), QStringLiteral("Erreur d'enregistrement: %1").arg(e.message()));
        return QStringLiteral("Erreur: %1").arg(e.message());
    }
    return {};
}

// WA_DeleteOnClose frees the dialog when it closes. open() returns at once, so the reload and the
// toast run from the accepted signal. edit is captured by value to choose between the "modified"
// and "recorded" messages.
void StockManagement::showStockDialog(const std::optional<Stock>& stock)
{
    auto* dialog = new StockFormDialog(this, stock, m_produits, m_fournisseurs, [this](const Stock& s) { return saveStock(s); });
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const bool edit = stock.has_value();
    connect(dialog, &QDialog::accepted, this, [this, edit] {
        loadData();
        Toast::success(this, edit ? QStringLiteral("Achat modifié avec succès") : QStringLiteral("Achat enregistré avec succès"));
    });
    dialog->open();
}

// Nothing is deleted unless the user confirms. On a database error the list is not reloaded, since
// nothing changed.
void StockManagement::deleteStock(qint64 id)
{
    if (!customConfirm(this, QStringLiteral("Suppression"),
            QStringLiteral("Voulez-vous vraiment supprimer cette entrée de stock ?"), QStringLiteral("Supprimer"), style::red()))
        return;
    try {
        m_stockDb.remove(id);
    } catch (const DatabaseError& e) {
        Log::error(QStringLiteral("StockManagement"), QStringLiteral("Erreur de suppression: %1").arg(e.message()));
        Toast::error(this, QStringLiteral("Erreur lors de la suppression: %1").arg(e.message()));
        return;
    }
    loadData();
    Toast::success(this, QStringLiteral("Entrée de stock supprimée avec succès"));
}

// The table gets 60% of the window height, never less than the 240 px minimum set in buildUi. For
// example, a 900 px window gives 540 px, and a 300 px window gives 180, raised to 240.
void StockManagement::updateTableHeight()
{
    const int h = static_cast<int>(window()->height() * 0.6);
    m_table->setFixedHeight(std::max(240, h));
}

void StockManagement::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateTableHeight();
}

// m_polished limits the height fix below to the first show.
void StockManagement::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updateTableHeight();
    // A section title's fixed minimum height is below what its polished button needs; in this
    // scrolling page nothing gives it more, so raise the minimum to its natural height.
    if (!m_polished) {
        m_polished = true;
        for (SectionTitle* t : m_scroll->widget()->findChildren<SectionTitle*>())
            t->setMinimumHeight(std::max(t->minimumHeight(), t->sizeHint().height()));
    }
}

} // namespace velmora::ui
