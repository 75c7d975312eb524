/*
 * Wraps a QTableView over a DataTableModel, painted by a DataTableDelegate, in a stack with an
 * empty-state page that replaces the table when the model has no rows. setRows hands the provider
 * to the model, measures the first rows per column, recomputes widths with columnWidths and
 * switches the page; viewport resizes and sort changes recompute widths from the stored
 * measurements. Action buttons, menu entries, double clicks and keys all end in actionTriggered.
 * An event filter on the view routes keys to handleKey, claims the table's keys from window
 * shortcuts and puts the first row current when focus arrives from the keyboard.
 */
#include "ui/components/data_table.h"

#include "ui/components/icons.h"
#include "ui/components/style.h"
#include "util/amount_text.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace velmora::ui {

namespace {
// Rows read to size the columns by their content.
constexpr int kMeasuredRows = 200;

// Column widths sized by content: a column whose content needs less than its share of the width
// (by stretch) gets what it needs, a column held at its minimum gets that, and the others share
// what remains by stretch. Width left once every column shows whole goes to the columns that
// take spare width (the text columns), by stretch.
QList<int> columnWidths(
    const QList<int>& stretches, const QList<int>& minimums, const QList<int>& wanted, const QList<bool>& takesSpare, int width)
{
    // Each pass of the loop fixes one column or ends, so it runs at most n + 1 times. Example:
    // stretches {1,1}, minimums {50,50}, wanted {80,300}, width 400: shares are 200 each, column 0
    // fits and is fixed at 80 (free 320); column 1's share becomes 320, so it is fixed at 300; the
    // 20 left are split 10 and 10 below, giving 90 and 310 when both take spare.
    const int n = int(stretches.size());
    QList<int> widths(n, 0);
    QList<bool> fixed(n, false);
    int free = width;
    const auto fix = [&](int i, int w) {
        fixed[i] = true;
        widths[i] = w;
        free -= w;
    };
    while (true) {
        int total = 0;
        for (int i = 0; i < n; ++i)
            if (!fixed[i])
                total += std::max(0, stretches[i]);
        // Integer division floors each share, e.g. free 100 over three stretches of 1 gives 33
        // each; the pixel left over is handed out after the loop.
        const auto share = [&](int i) { return total > 0 ? free * std::max(0, stretches[i]) / total : 0; };
        int held = -1;
        // Held columns are settled first: a column whose share is below its minimum, and every
        // zero-stretch column (its share is 0, or total is 0), gets exactly its minimum. free can
        // go negative when the minimums exceed the width, which makes every later share negative
        // and holds the rest at their minimums too.
        for (int i = 0; i < n && held < 0; ++i)
            if (!fixed[i] && (total == 0 || share(i) < minimums[i]))
                held = i;
        if (held >= 0) {
            fix(held, minimums[held]);
            continue;
        }
        int content = -1;
        for (int i = 0; i < n && content < 0; ++i)
            if (!fixed[i] && wanted[i] <= share(i))
                content = i;
        if (content >= 0) {
            fix(content, wanted[content]);
            continue;
        }
        // No column is held and none fits its share, so every remaining column takes its share as
        // is.
        for (int i = 0; i < n; ++i)
            if (!fixed[i])
                widths[i] = share(i);
        break;
    }
    // What is left (every column whole, or rounding) goes to the text columns, else to all.
    const int used = std::accumulate(widths.begin(), widths.end(), 0);
    int spare = width - used;
    // When minimums exceed the width the sum is wider than the viewport and the view's horizontal
    // scroll bar shows.
    if (spare <= 0)
        return widths;
    QList<int> takers;
    for (int i = 0; i < n; ++i)
        if (takesSpare.value(i) && stretches[i] > 0)
            takers << i;
    // Falls back to every stretched column when no text column can take the spare width.
    if (takers.isEmpty())
        for (int i = 0; i < n; ++i)
            if (stretches[i] > 0)
                takers << i;
    if (takers.isEmpty())
        return widths;
    int total = 0;
    for (int i : takers)
        total += stretches[i];
    int given = 0;
    for (int i : takers) {
        const int part = spare * stretches[i] / total;
        widths[i] += part;
        given += part;
    }
    // The rounding remainder goes to the last taker, so the widths then add up exactly to width.
    widths[takers.last()] += spare - given;
    return widths;
}
} // namespace

DataTable::DataTable(QList<TableColumn> columns, RowActions actions, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("dataTable"));
    // The model and delegate are parented to this widget and the view, so they are deleted with
    // them.
    m_model = new DataTableModel(std::move(columns), std::move(actions), this);

    m_view = new QTableView;
    m_view->setObjectName(QStringLiteral("dataTableView"));
    m_view->setModel(m_model);
    // The delegate reads TableCell values straight from the model rather than through item data.
    auto* delegate = new DataTableDelegate(m_model, m_view);
    m_view->setItemDelegate(delegate);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Cells are never edited; clicks on action buttons are caught in the delegate's editorEvent
    // instead.
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setFocusPolicy(Qt::StrongFocus);
    m_view->setTabKeyNavigation(false); // Tab leaves the table
    m_view->setShowGrid(false);
    m_view->setWordWrap(false);
    // Mouse tracking lets hover reach the delegate as State_MouseOver without a button held.
    m_view->setMouseTracking(true);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setDefaultSectionSize(56);
    QHeaderView* header = m_view->horizontalHeader();
    // Fixed sections: only updateColumnWidths sets widths, the user cannot drag them.
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setHighlightSections(false);
    header->setFixedHeight(46);
    // The header's lowest section size, kept low so narrow computed widths are applied as
    // computed.
    header->setMinimumSectionSize(10);
    const auto& cols = m_model->columns();
    // Headings are clickable only when at least one column has a sort key; onHeaderClicked still
    // ignores the columns without one.
    header->setSectionsClickable(
        std::any_of(cols.begin(), cols.end(), [](const TableColumn& c) { return !c.sortKey.isEmpty(); }));
    // Placeholders follow the arg order: %1 border, %2 heading background, %3 focus ring, %4 card
    // colour, used both for the view background and the heading text.
    m_view->setStyleSheet(QStringLiteral("QTableView { border: 1px solid %1; border-radius: 10px; background: %4; }"
                                         "QTableView:focus { border: 2px solid %3; }"
                                         "QHeaderView::section { background: %2; color: %4; font-weight: bold; font-size: 14px;"
                                         " border: none; padding-left: 12px; padding-right: 12px; }")
                              .arg(style::css(style::border()), style::css(style::primaryDeep()), style::css(style::focusRing()),
                                  style::css(style::card())));
    // The viewport filter catches resizes for the widths; the view filter catches keys, shortcut
    // overrides and focus.
    m_view->viewport()->installEventFilter(this);
    m_view->installEventFilter(this);

    m_empty = new QWidget;
    m_empty->setObjectName(QStringLiteral("emptyState"));
    auto* emptyLayout = new QVBoxLayout(m_empty);
    emptyLayout->addStretch();
    m_emptyIcon = icons::label(QStringLiteral("inventory_2"), style::grey(), 64);
    emptyLayout->addWidget(m_emptyIcon, 0, Qt::AlignHCenter);
    m_emptyTitle = new QLabel;
    m_emptyTitle->setObjectName(QStringLiteral("emptyTitle"));
    m_emptyTitle->setFont(style::font(18, QFont::DemiBold));
    style::setTextColor(m_emptyTitle, style::muted());
    emptyLayout->addWidget(m_emptyTitle, 0, Qt::AlignHCenter);
    m_emptySubtitle = new QLabel;
    m_emptySubtitle->setObjectName(QStringLiteral("emptySubtitle"));
    m_emptySubtitle->setFont(style::font(14));
    style::setTextColor(m_emptySubtitle, style::grey());
    emptyLayout->addWidget(m_emptySubtitle, 0, Qt::AlignHCenter);
    m_emptyButton = new QPushButton;
    m_emptyButton->setObjectName(QStringLiteral("emptyButton"));
    m_emptyButton->setFlat(true);
    m_emptyButton->setCursor(Qt::PointingHandCursor);
    m_emptyButton->setStyleSheet(QStringLiteral("QPushButton { color: %1; font-size: 15px; font-weight: 600; border: none;"
                                                " padding: 6px 12px; border-radius: 8px; }"
                                                "QPushButton:focus { border: 2px solid %2; }")
                                     .arg(style::css(style::primaryDeep()), style::css(style::focusRing())));
    emptyLayout->addWidget(m_emptyButton, 0, Qt::AlignHCenter);
    emptyLayout->addStretch();
    connect(m_emptyButton, &QPushButton::clicked, this, [this] {
        if (m_onEmptyButton)
            m_onEmptyButton();
    });
    // A default empty page, so the table shows a title before any setEmptyState call.
    setEmptyState(QStringLiteral("inventory_2"), QStringLiteral("Aucune donnée"));

    m_stack = new QStackedWidget;
    m_stack->addWidget(m_view);
    m_stack->addWidget(m_empty);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);
    setFocusProxy(m_view);

    // An action without a menu is reported at once; one with a menu opens a popup listing only the
    // entries the model says this row offers, possibly none.
    connect(
        delegate, &DataTableDelegate::actionClicked, this, [this](int row, const TableAction& action, const QPoint& globalPos) {
            if (action.menu.isEmpty()) {
                Q_EMIT actionTriggered(row, action.id);
                return;
            }
            QList<TableAction> entries; // only what this row offers
            for (const TableAction& entry : action.menu)
                if (m_model->offers(row, entry.id))
                    entries << entry;
            openMenu(row, entries, globalPos);
        });
    // A click on a cell holding action buttons is not a row click, so pressing a button does not
    // also report the row.
    connect(m_view, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (m_model->cell(index.row(), index.column()).actions.isEmpty())
            Q_EMIT rowClicked(index.row());
    });
    // Outside the actions column a double click runs the main action through trigger, which drops
    // it when the row does not offer it.
    connect(m_view, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.column() != m_model->actionsColumn())
            trigger(index.row(), m_model->rowActions().main);
    });
    connect(header, &QHeaderView::sectionClicked, this, &DataTable::onHeaderClicked);
    // The model starts with no rows, so this shows the empty page.
    updatePage();
}

void DataTable::openMenu(int row, const QList<TableAction>& entries, const QPoint& globalPos)
{
    // A new menu per call, freed when it closes.
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("tableActionMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const auto& entry : entries) {
        const QColor color = entry.color.isValid() ? entry.color : style::text();
        // Only the first line of a tooltip becomes the entry's text and the rest its tooltip, e.g.
        // "Modifier\nOuvre la fiche" gives text "Modifier" and tooltip "Ouvre la fiche"; with no
        // newline left(-1) keeps the whole tooltip as text.
        const qsizetype newline = entry.tooltip.indexOf(QLatin1Char('\n'));
        QAction* a = menu->addAction(icons::icon(entry.icon, color, 18), entry.tooltip.left(newline));
        a->setObjectName(entry.id);
        if (newline >= 0) {
            a->setToolTip(entry.tooltip.mid(newline + 1));
            menu->setToolTipsVisible(true);
        }
        // The row number is copied when the menu opens, so the entry reports that row even if rows
        // change before it is chosen.
        connect(a, &QAction::triggered, this, [this, row, id = entry.id] { Q_EMIT actionTriggered(row, id); });
    }
    // popup does not block; making the first entry active lets arrow keys and Enter start from it.
    menu->popup(globalPos);
    if (!entries.isEmpty())
        menu->setActiveAction(menu->actions().constFirst());
}

void DataTable::openRowMenu(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    const QList<TableAction> entries = m_model->actionsOf(row);
    if (entries.isEmpty())
        return;
    // Scrolls first so the row's rect is on screen, then opens the menu 24 px in from the row's
    // left, at its bottom edge.
    m_view->scrollTo(m_model->index(row, 0));
    const QRect r = m_view->visualRect(m_model->index(row, 0));
    openMenu(row, entries, m_view->viewport()->mapToGlobal(QPoint(r.left() + 24, r.bottom())));
}

bool DataTable::trigger(int row, const QString& actionId)
{
    // A negative or out-of-range row, including -1 when nothing is current, is refused.
    if (row < 0 || row >= rowCount() || !m_model->offers(row, actionId))
        return false;
    // The id must also be among the row's listed actions; only when both checks pass is the action
    // reported.
    const QList<TableAction> all = m_model->actionsOf(row);
    if (std::none_of(all.begin(), all.end(), [&](const TableAction& a) { return a.id == actionId; }))
        return false;
    Q_EMIT actionTriggered(row, actionId);
    return true;
}

int DataTable::currentRow() const
{
    const QModelIndex i = m_view->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void DataTable::setCurrentRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    m_view->setCurrentIndex(m_model->index(row, 0));
    m_view->scrollTo(m_model->index(row, 0));
}

bool DataTable::handleKey(QKeyEvent* event)
{
    // row may be -1; openRowMenu and trigger then do nothing, yet the key is still taken.
    const int row = currentRow();
    const bool shiftF10 = event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier;
    if (event->key() == Qt::Key_Menu || shiftF10) {
        openRowMenu(row);
        return true;
    }
    // Any modifier other than the keypad's lets the key pass to the view, so keypad Enter works
    // but Shift+Enter or Ctrl+Delete do nothing here.
    if (event->modifiers() & ~Qt::KeypadModifier)
        return false;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        trigger(row, m_model->rowActions().main);
        return true;
    case Qt::Key_Delete:
        trigger(row, m_model->rowActions().remove);
        return true;
    default:
        return false;
    }
}

void DataTable::setRows(int count, CellProvider provider)
{
    // Read before the model is replaced, since the reset clears the current index and the focus
    // state is needed afterwards.
    const int previous = currentRow();
    const bool focused = m_view->hasFocus();
    m_model->setRows(count, std::move(provider));
    // Measuring comes first because updateColumnWidths reads m_natural and m_takesSpare.
    measureColumns();
    updateColumnWidths(); // a reset gives the header its default sizes back
    updatePage();
    // The keyboard keeps its place: the same row number, or the last row when fewer remain.
    if (focused && previous >= 0 && count > 0)
        setCurrentRow(std::min(previous, count - 1));
}

int DataTable::rowCount() const { return m_model->rowCount(); }
TableCell DataTable::cell(int row, int column) const { return m_model->cell(row, column); }
QString DataTable::cellText(int row, int column) const { return m_model->cell(row, column).text; }

void DataTable::setRowHeight(int height) { m_view->verticalHeader()->setDefaultSectionSize(height); }

void DataTable::setScrollBarAlwaysOn(bool on)
{
    m_view->setVerticalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
}

void DataTable::setEmptyState(
    const QString& icon, const QString& title, const QString& subtitle, const QString& buttonText, std::function<void()> onButton)
{
    icons::setLabelIcon(m_emptyIcon, icon, style::grey(), 64);
    m_emptyTitle->setText(title);
    m_emptySubtitle->setText(subtitle);
    // The subtitle and the button each show only when given text; the callback may be empty, which
    // the click handler checks.
    m_emptySubtitle->setVisible(!subtitle.isEmpty());
    m_emptyButton->setText(buttonText);
    m_emptyButton->setVisible(!buttonText.isEmpty());
    m_onEmptyButton = std::move(onButton);
}

bool DataTable::isShowingEmptyState() const { return m_stack->currentWidget() == m_empty; }

void DataTable::setSortIndicator(const QString& key, bool ascending)
{
    m_model->setSortIndicator(key, ascending);
    // Widths are recomputed because the heading's size hint, which feeds each column's minimum,
    // may change with the indicator.
    updateColumnWidths();
}

void DataTable::onHeaderClicked(int section)
{
    const auto& cols = m_model->columns();
    if (section < 0 || section >= cols.size() || cols[section].sortKey.isEmpty())
        return;
    const QString key = cols[section].sortKey;
    // A newly chosen column starts ascending; the sorted column reverses.
    const bool ascending = key == m_model->sortKey() ? !m_model->sortAscending() : true;
    setSortIndicator(key, ascending);
    Q_EMIT sortRequested(key, ascending);
}

QRect DataTable::actionRect(int row, int column, const QString& actionId) const
{
    const TableCell c = m_model->cell(row, column);
    const QRect cellRect = m_view->visualRect(m_model->index(row, column));
    // Uses the delegate's own button geometry, so the rect matches what is painted; an empty QRect
    // means the cell has no such action.
    const auto rects = DataTableDelegate::actionRects(cellRect, int(c.actions.size()));
    for (int i = 0; i < c.actions.size(); ++i)
        if (c.actions[i].id == actionId)
            return rects[i];
    return {};
}

void DataTable::updatePage()
{
    const bool empty = m_model->rowCount() == 0;
    // Read before switching pages, because hiding the focused widget moves the focus away.
    const bool hadFocus = m_view->hasFocus() || m_emptyButton->hasFocus();
    m_stack->setCurrentWidget(empty ? m_empty : m_view);
    // The empty page's button takes the focus only when the table is empty and the button is set
    // visible; setFocus then reaches it through the proxy.
    setFocusProxy(empty && m_emptyButton->isVisibleTo(m_empty) ? static_cast<QWidget*>(m_emptyButton) : m_view);
    if (hadFocus)
        setFocus();
}

void DataTable::measureColumns()
{
    const auto& cols = m_model->columns();
    const int columns = int(cols.size());
    // At most kMeasuredRows rows are read, so a wider cell further down does not widen its column.
    const int rows = std::min(m_model->rowCount(), kMeasuredRows);
    m_natural = QList<int>(columns, 0);
    // With no rows every column but the actions column takes spare width; otherwise the content
    // decides below.
    m_takesSpare = QList<bool>(columns, rows == 0);
    QList<bool> amount(columns, false);
    for (int c = 0; c < columns; ++c) {
        if (c == m_model->actionsColumn()) {
            m_takesSpare[c] = false;
            continue;
        }
        bool plainText = true;
        bool allAmounts = true;
        bool anyAmount = false;
        for (int r = 0; r < rows; ++r) {
            const TableCell cell = m_model->cell(r, c);
            m_natural[c] = std::max(m_natural[c], DataTableDelegate::naturalWidth(cell, m_view->font()));
            // One badge, image, placeholder or action in the column stops it from being plain
            // text.
            if (cell.badge.isValid() || !cell.image.isNull() || !cell.placeholderIcon.isEmpty() || !cell.actions.isEmpty())
                plainText = false;
            // Blank cells are left out of the amount test, so empty cells do not stop a column
            // from holding amounts.
            if (cell.text.trimmed().isEmpty())
                continue;
            const bool isAmount = format::isAmountText(cell.text);
            anyAmount = anyAmount || isAmount;
            allAmounts = allAmounts && isAmount;
        }
        // An amount column needs at least one non-blank cell and every non-blank cell an amount;
        // it is right-aligned by the delegate and never takes spare width.
        amount[c] = anyAmount && allAmounts;
        if (rows > 0)
            m_takesSpare[c] = plainText && !amount[c];
    }
    m_model->setAmountColumns(amount);
}

void DataTable::updateColumnWidths()
{
    const auto& cols = m_model->columns();
    QHeaderView* header = m_view->horizontalHeader();
    QList<int> stretches;
    QList<int> minimums;
    QList<int> wanted;
    for (int i = 0; i < cols.size(); ++i) {
        // Example: a heading hint of 60 gives a minimum of 64; a natural width of 120 then makes
        // wanted 120, while a natural width of 40 leaves wanted at 64.
        int minimum = header->sectionSizeHint(i) + 4; // the heading whole
        if (!cols[i].fits.isEmpty())
            minimum = std::max(minimum, DataTableDelegate::fittingWidth(cols[i].fits, m_view->font(), cols[i].fitsBadge));
        if (i == m_model->actionsColumn())
            minimum = std::max(minimum, DataTableDelegate::actionsWidth(int(m_model->rowActions().buttons.size())));
        stretches << cols[i].stretch;
        minimums << minimum;
        wanted << std::max(minimum, m_natural.value(i));
    }
    // The viewport's width excludes the vertical scroll bar, so columns fill what is visible.
    const QList<int> widths = columnWidths(stretches, minimums, wanted, m_takesSpare, m_view->viewport()->width());
    for (int i = 0; i < widths.size(); ++i)
        m_view->setColumnWidth(i, widths[i]);
}

bool DataTable::eventFilter(QObject* watched, QEvent* event)
{
    // The resize is not consumed; the viewport still handles it.
    if (watched == m_view->viewport() && event->type() == QEvent::Resize)
        updateColumnWidths();
    if (watched == m_view) {
        if (event->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent*>(event)))
            return true;
        // Accepting the override keeps window shortcuts on these keys from firing, so the key
        // arrives as a KeyPress for handleKey; a modified key accepted here is still rejected
        // there.
        if (event->type() == QEvent::ShortcutOverride) {
            auto* key = static_cast<QKeyEvent*>(event);
            // These keys belong to the table while it has the focus, whatever the window's shortcuts.
            if (key->key() == Qt::Key_Delete || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter
                || key->key() == Qt::Key_Menu) {
                event->accept();
                return true;
            }
        }
        if (event->type() == QEvent::FocusIn && !m_view->currentIndex().isValid() && rowCount() > 0) {
            // Reached from the keyboard, the table shows where it stands: on its first row.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Mouse clicks, window activation and popups closing leave the current row unset; Tab
            // and other reasons put it on row 0.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason)
                setCurrentRow(0);
        }
        // The delegate draws the keyboard row's frame only while the view has the focus, so the
        // viewport is repainted when focus changes.
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            m_view->viewport()->update();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace velmora::ui
