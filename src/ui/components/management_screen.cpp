/*
 * The base of list screens: a stack whose page 0 is the loading page and page 1 the content
 * column, optionally inside a scroll area, to which subclasses add figures, a filter panel, a
 * table, sections and widgets. loadData() shows the loading page, paints it, calls the subclass's
 * readData(), and completeLoad() then restores focus, calls showData() and reports any error. When
 * m_asynchronous is set, that last step is deferred to readFinished(). The first load starts from
 * showEvent once the indicator has been painted. Deletions, forms and writes go through helpers
 * that catch DatabaseError, log it under m_logName and show a toast.
 */
#include "ui/components/management_screen.h"

#include "ui/components/custom_confirm.h"
#include "ui/components/details_dialog.h"
#include "ui/components/form_dialog.h"
#include "ui/components/icons.h"
#include "ui/components/loading_page.h"
#include "ui/components/refresh_control.h"
#include "ui/components/searchable_field.h"
#include "ui/components/section_title.h"
#include "ui/components/style.h"
#include "ui/components/toast.h"
#include "util/log.h"
#include "util/service_error.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace velmora::ui {

ManagementScreen::ManagementScreen(const QString& objectName, const QString& logName, Layout layout, QWidget* parent)
    : QWidget(parent)
    , m_logName(logName)
    , m_layout(layout)
{
    setObjectName(objectName);
    m_stack = new QStackedWidget(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(m_stack);
    // Added first so that it is index 0; setLoading() relies on 0 being the loading page and 1 the
    // content.
    m_loadingPage = new LoadingPage(style::primary());
    m_stack->addWidget(m_loadingPage);

    auto* page = new QWidget;
    page->setObjectName(objectName + QStringLiteral("Page"));
    m_column = new QVBoxLayout(page);
    m_column->setContentsMargins(16, 16, 16, 16);
    m_column->setSpacing(14);
    // Scrolling puts the column in a scroll area with its vertical bar always shown and no
    // horizontal bar; the area takes no focus until addSection() gives it some.
    if (layout == Layout::Scrolling) {
        m_scroll = new QScrollArea;
        m_scroll->setObjectName(objectName + QStringLiteral("Scroll"));
        m_scroll->setWidgetResizable(true);
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->setFocusPolicy(Qt::NoFocus);
        m_scroll->setWidget(page);
        m_stack->addWidget(m_scroll);
    } else {
        m_stack->addWidget(page);
    }
    // Until the first read, the loading page.
    m_loading = true;
    m_stack->setCurrentIndex(0);

    // A refresh request reruns the whole loadData() cycle.
    m_refresh = new RefreshControl(this);
    connect(m_refresh, &RefreshControl::refreshRequested, this, &ManagementScreen::loadData);

    auto* find = new QShortcut(QKeySequence::Find, this);
    find->setContext(Qt::WindowShortcut);
    // The standard Find key, anywhere in the window, focuses the filter panel's search box when
    // there is a panel.
    connect(find, &QShortcut::activated, this, [this] {
        if (m_filters)
            m_filters->focusSearch();
    });
    auto* add = new QShortcut(QKeySequence::New, this);
    add->setContext(Qt::WindowShortcut);
    // The New key is ignored while loading.
    connect(add, &QShortcut::activated, this, [this] {
        if (m_loading)
            return;
        // Tries the explicit add button, then the filter panel's, then the floating button, each
        // only when enabled and, for the floating one, visible.
        QPushButton* button = m_addButton ? m_addButton.data() : (m_filters ? m_filters->addButton() : nullptr);
        if (button && button->isEnabled())
            button->click();
        else if (m_floating && m_floating->isVisible() && m_floating->isEnabled())
            m_floating->click();
    });
}

void ManagementScreen::placeRefreshButton(SectionTitle* title)
{
    // Only the first title bar gets the refresh button, so with both figures and filters it goes
    // to whichever was added first.
    if (m_refreshPlaced || !title)
        return;
    m_refreshPlaced = true;
    title->insertTrailing(0, m_refresh->button());
}

FigureRow* ManagementScreen::addFigures(const QString& title, const QList<FigureInfo>& figures)
{
    m_figures = new FigureRow(title, figures);
    placeRefreshButton(m_figures->titleBar());
    m_column->addWidget(m_figures);
    return m_figures;
}

FilterPanel* ManagementScreen::addFilterPanel(const FilterPanel::Setup& setup)
{
    m_filters = new FilterPanel(setup);
    placeRefreshButton(m_filters->titleBar());
    m_column->addWidget(m_filters);
    // A filter change only redraws from the data already read, with no new read.
    connect(m_filters, &FilterPanel::filtersChanged, this, &ManagementScreen::showData);
    connect(m_filters, &FilterPanel::addRequested, this, &ManagementScreen::addRequested);
    // The search box is watched for the Down arrow, which eventFilter() handles.
    if (m_filters->searchField())
        m_filters->searchField()->installEventFilter(this);
    return m_filters;
}

DataTable* ManagementScreen::addTable(const QString& name, const QList<TableColumn>& columns, const RowActions& actions)
{
    m_table = new DataTable(columns, actions);
    m_table->setObjectName(name);
    m_refresh->watch(m_table->view());
    // The row is checked against the current row count, so a signal for a row that no longer
    // exists is dropped.
    connect(m_table, &DataTable::actionTriggered, this, [this](int row, const QString& action) {
        if (row >= 0 && row < m_table->rowCount())
            rowAction(row, action);
    });
    // Scrolling: a minimum height of 240 and a stretch after it, with updateTableHeight() fixing
    // the height later; otherwise the table takes the remaining height with stretch 1 and always
    // shows its scroll bar.
    if (m_layout == Layout::Scrolling) {
        m_table->setMinimumHeight(240);
        m_column->addWidget(m_table);
        m_column->addStretch(1);
    } else {
        m_table->setScrollBarAlwaysOn(true);
        m_column->addWidget(m_table, 1);
    }
    return m_table;
}

void ManagementScreen::addWidget(QWidget* widget, int stretch)
{
    // After a scrolling page's closing stretch, when there is one.
    const int index = m_layout == Layout::Scrolling && m_table ? m_column->count() - 1 : m_column->count();
    // With a table and its closing stretch at the end, a count of 3 gives index 2, just before the
    // stretch.
    m_column->insertWidget(index, widget, stretch);
}

SectionTitle* ManagementScreen::addSection(const QString& title, const QString& iconName)
{
    auto* bar = new SectionTitle(title, iconName);
    addWidget(bar);
    // A page of sections has few focusable widgets: the page itself takes the focus, so the
    // arrows and Page Up / Page Down scroll it.
    if (m_scroll && m_scroll->focusPolicy() != Qt::StrongFocus) {
        // The check above makes this happen once, however many sections are added.
        m_scroll->setFocusPolicy(Qt::StrongFocus);
        m_scroll->installEventFilter(this); // Home and End
    }
    return bar;
}

// Inserted at 0 of the outer layout, above the stack, so the bar stays visible over the loading
// page too.
void ManagementScreen::setTopBar(QWidget* bar) { static_cast<QVBoxLayout*>(layout())->insertWidget(0, bar); }

void ManagementScreen::runAction(const QString& action, ActionHandlers handlers)
{
    // The first id equal to action runs its handler; an action matching no id does nothing.
    for (const auto& [id, handler] : handlers)
        if (action == id) {
            handler();
            return;
        }
}

void ManagementScreen::rowAction(int row, const QString& action)
{
    // Does nothing here; the row and action are ignored.
    Q_UNUSED(row);
    Q_UNUSED(action);
}

void ManagementScreen::setLoading(bool loading)
{
    m_loading = loading;
    // Index 0 is the loading page, 1 the content page or its scroll area.
    m_stack->setCurrentIndex(loading ? 0 : 1);
}

void ManagementScreen::setScreenLinks(ScreenLinks links)
{
    m_links = std::move(links);
    screenLinksChanged();
}

bool ManagementScreen::canOpenScreen(const QString& title) const
{
    // An open function is required; canOpen is optional, and without it every title may be opened.
    return m_links.open && (!m_links.canOpen || m_links.canOpen(title));
}

bool ManagementScreen::openScreen(const QString& title, const QString& view)
{
    // open runs only when canOpenScreen() passes, and its result is returned.
    return canOpenScreen(title) && m_links.open(title, view);
}

void ManagementScreen::loadData()
{
    // Marks loading as begun, so the deferred start in showEvent does nothing afterwards.
    m_started = true;
    // Hiding the page moves the keyboard focus away; it comes back once the page returns.
    QPointer<QWidget> focus = window()->focusWidget();
    // Only a focus inside this screen is restored; QPointer becomes null if that widget is deleted
    // during the read.
    if (focus && !isAncestorOf(focus))
        focus = nullptr;
    setLoading(true);
    if (isVisible()) {
        // Painted now: a large read would otherwise run before the indicator reaches the screen.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // Posted layout requests are processed first so the stack is laid out, then repaint()
        // paints it at once instead of waiting for the event loop.
        m_stack->repaint();
    }
    Q_EMIT loadStarted();
    QString error;
    // Only DatabaseError is caught: its message is logged here and later shown in a toast by
    // completeLoad().
    try {
        readData();
    } catch (const DatabaseError& e) {
        Log::error(m_logName, QStringLiteral("Erreur de chargement: %1").arg(e.message()));
        error = e.message();
    }
    // An asynchronous read that started without error keeps the loading page and the saved focus
    // until readFinished(); a failed one completes at once.
    if (m_asynchronous && error.isEmpty()) {
        m_pendingFocus = focus; // the read goes on; readFinished() completes it
        return;
    }
    completeLoad(focus, error);
}

void ManagementScreen::readFinished(const QString& error) { completeLoad(m_pendingFocus, error); }

void ManagementScreen::completeLoad(QWidget* focus, const QString& error)
{
    setLoading(false);
    // Focus returns where it was; otherwise, on the first load of a visible screen, it goes to the
    // search box.
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
    else if (!m_loaded && isVisible() && m_filters && m_filters->searchField())
        m_filters->searchField()->setFocus(Qt::OtherFocusReason); // a screen just opened: type to search
    showData(); // after a failed read, the lists as they were
    // m_loadErrorFormat takes the error message as its %1.
    if (!error.isEmpty())
        Toast::error(this, m_loadErrorFormat.arg(error));
    // Set after the focus choice, so the search box is focused only on the first completed load.
    m_loaded = true;
    Q_EMIT loaded();
}

void ManagementScreen::showProgress(const QString& message, qint64 done, qint64 total)
{
    // A total of 0 or less keeps the moving bar; the stack switches only when it is not already
    // loading.
    m_loadingPage->setMessage(message);
    m_loadingPage->setProgress(done, total);
    if (!m_loading)
        setLoading(true);
}

void ManagementScreen::hideProgress()
{
    // Clears the message and returns the bar to its moving state for the next load, then shows the
    // content.
    m_loadingPage->setMessage(QString());
    m_loadingPage->setProgress(0, 0);
    setLoading(false);
}

QPushButton* ManagementScreen::addFloatingButton(const QString& icon, const QString& name, const QString& toolTip)
{
    // A direct child of the screen, outside the layout, so it floats over the content at the spot
    // placeFloatingButton() gives it.
    m_floating = new QPushButton(icons::icon(icon, style::onColor(), 28), QString(), this);
    m_floating->setObjectName(name);
    m_floating->setToolTip(toolTip);
    m_floating->setAccessibleName(toolTip);
    m_floating->setCursor(Qt::PointingHandCursor);
    m_floating->setAutoDefault(false);
    m_floating->setFixedSize(56, 56);
    m_floating->setIconSize(QSize(28, 28));
    m_floating->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; border: none; border-radius: 28px; }"
                       "QPushButton:hover { background: %2; }"
                       "QPushButton:focus { border: 3px solid %3; }")
            .arg(style::css(style::primaryDeep()), style::css(style::chrome()), style::css(style::focusRing())));
    connect(m_floating, &QPushButton::clicked, this, &ManagementScreen::addRequested);
    placeFloatingButton();
    return m_floating;
}

void ManagementScreen::placeFloatingButton()
{
    if (!m_floating)
        return;
    // Placed 28 px from the right and bottom edges; resizeEvent calls this again, and raise()
    // keeps the button above the stack.
    m_floating->move(width() - m_floating->width() - 28, height() - m_floating->height() - 28);
    m_floating->raise();
}

bool ManagementScreen::deleteConfirmed(const Deletion& deletion)
{
    // Declining the confirmation returns false without removing anything.
    if (!customConfirm(this, deletion.title, deletion.message, QStringLiteral("Supprimer"), style::danger()))
        return false;
    try {
        // remove may be empty, in which case the screen only reloads and shows the success toast.
        if (deletion.remove)
            deletion.remove();
    } catch (const DatabaseError& e) {
        // A failure logs, shows a failure toast and returns false without reloading.
        Log::error(m_logName, QStringLiteral("Erreur de suppression: %1").arg(e.message()));
        Toast::failure(this, QStringLiteral("Erreur lors de la suppression"), e);
        return false;
    }
    // The reload runs before the success toast, which shows for 4000 ms.
    loadData();
    if (!deletion.success.isEmpty())
        Toast::success(this, deletion.success, 4000);
    return true;
}

void ManagementScreen::openForm(FormDialog* dialog, const QString& success)
{
    // The dialog deletes itself when closed; only accepted() reloads and shows the success toast,
    // so cancelling changes nothing.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, success] {
        loadData();
        Toast::success(this, success);
    });
    dialog->open();
}

void ManagementScreen::openDetails(DetailsDialog* dialog)
{
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

QString ManagementScreen::write(const std::function<void()>& action, const QString& errorFormat)
{
    try {
        action();
    } catch (const DatabaseError& e) {
        Log::error(m_logName, QStringLiteral("Erreur d'enregistrement: %1").arg(e.message()));
        // A format with %1 gets the message, so "Error: %1" becomes "Error: " followed by it;
        // without %1 the format is returned as is. An empty result means success.
        return errorFormat.contains(QStringLiteral("%1")) ? errorFormat.arg(e.message()) : errorFormat;
    }
    return {};
}

void ManagementScreen::setEmptyStates(const EmptyState& none, const EmptyState& noMatch, const QString& resetText)
{
    m_none = none;
    m_noMatch = noMatch;
    m_resetText = resetText;
}

void ManagementScreen::showRows(int count, bool filtered, CellProvider provider)
{
    // Filtered rows get the no-match state, with a reset button that clears the filter panel, so
    // filtered is only meant to be true when a panel exists; otherwise the plain no-data state is
    // used. It is set before setRows() so an empty result shows the right one.
    if (filtered)
        m_table->setEmptyState(m_noMatch.icon, m_noMatch.title, m_noMatch.subtitle, m_resetText, [this] { m_filters->reset(); });
    else
        m_table->setEmptyState(m_none.icon, m_none.title, m_none.subtitle);
    m_table->setRows(count, std::move(provider));
}

void ManagementScreen::updateTableHeight()
{
    if (m_layout != Layout::Scrolling || !m_table)
        return;
    // Scrolling pages only: 60% of the window height, at least 240; a 900 px window gives 540, a
    // 300 px one gives 240.
    m_table->setFixedHeight(std::max(240, static_cast<int>(window()->height() * 0.6)));
}

void ManagementScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updateTableHeight();
    if (!m_started) {
        // The first read waits until its indicator has been painted (a window is painted some
        // time after it is shown), or a moment when the window is not painted at all.
        const auto start = [this] {
            if (!m_started)
                loadData();
        };
        // Whichever comes first starts the load and the other finds m_started set; the single-shot
        // connection drops itself after one paint.
        connect(m_loadingPage, &LoadingPage::painted, this, start, Qt::SingleShotConnection);
        QTimer::singleShot(500, this, start);
    }
}

void ManagementScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Keeps the table height and the floating button's corner in step with the new size.
    updateTableHeight();
    placeFloatingButton();
}

bool ManagementScreen::eventFilter(QObject* watched, QEvent* event)
{
    // Home and End go to the top and the bottom of a page that has the focus.
    if (m_scroll && watched == m_scroll && event->type() == QEvent::KeyPress) {
        // Returning true after scrolling keeps the scroll area from also handling the key.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Home || key == Qt::Key_End) {
            QScrollBar* bar = m_scroll->verticalScrollBar();
            bar->setValue(key == Qt::Key_Home ? bar->minimum() : bar->maximum());
            return true;
        }
    }
    // The down arrow in the search box goes to the table's rows.
    if (m_filters && watched == m_filters->searchField() && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down && m_table && m_table->rowCount() > 0) {
        // Only when the table has rows; returning true keeps the search box from also handling the
        // key.
        m_table->view()->setFocus(Qt::TabFocusReason);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace velmora::ui
