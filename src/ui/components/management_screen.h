#pragma once

#include "ui/components/data_table.h"
#include "ui/components/figure_row.h"
#include "ui/components/filter_panel.h"

#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <utility>

class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace velmora::ui {

class DetailsDialog;
class FormDialog;
class LoadingPage;
class RefreshControl;
class SectionTitle;

// The base of every list screen, and of the report screens. A screen declares, top to bottom,
// its figure cards, its search and filter panel, its table with its row actions, and anything
// else it shows (a report: its sections); it reads its data in readData() and fills the
// figures and the rows in showData(). The base runs the rest the same way everywhere:
//
// - loading: the loading indicator is painted before the read starts (the first read runs
//   once the screen is on screen); a failed read shows "Erreur lors du chargement des
//   données: {error}" (or the screen's own text) and keeps the lists as they were;
// - reloading on F5, the "Actualiser" button and a pull past the top of the table;
// - Ctrl+F puts the focus in the search box, Ctrl+N presses the "add" button, the down arrow
//   in the search box moves to the table;
// - the form dialogs (reload and success message after a save) and the confirmed deletion
//   (same confirmation from the button, the menu and the Delete key; reload and message).
class ManagementScreen : public QWidget {
    Q_OBJECT
public:
    enum class Layout {
        TableFills, // the table takes the rest of the screen's height
        Scrolling, // the whole page scrolls; the table is 60 % of the window's height
    };

    bool isLoading() const { return m_loading; }
    bool isLoaded() const { return m_loaded; }
    // Reads everything again, with the loading indicator on screen during the read.
    void loadData();

    FigureRow* figureRow() const { return m_figures; }
    QPushButton* floatingButton() const { return m_floating; }
    FilterPanel* filterPanel() const { return m_filters; }
    DataTable* table() const { return m_table; }
    LoadingPage* loadingPage() const { return m_loadingPage; }
    QScrollArea* scrollArea() const { return m_scroll; } // null unless Layout::Scrolling

    // How this screen opens another entry of the menu (a figure that leads to its records),
    // given by the layout that shows it: open(title, view) shows that entry's screen with the
    // named view and says whether it could; canOpen(title) tells whether the user reaches it.
    struct ScreenLinks {
        std::function<bool(const QString& title, const QString& view)> open;
        std::function<bool(const QString& title)> canOpen;
    };
    void setScreenLinks(ScreenLinks links);
    bool canOpenScreen(const QString& title) const;
    // A view asked for by another screen (the payments of unpaid sales); unknown names do nothing.
    virtual void showView(const QString& view) { Q_UNUSED(view) }

Q_SIGNALS:
    // The loading indicator is on screen and the read begins.
    void loadStarted();
    void loaded();

protected:
    ManagementScreen(const QString& objectName, const QString& logName, Layout layout, QWidget* parent);

    // Building, in the order shown.
    FigureRow* addFigures(const QString& title, const QList<FigureInfo>& figures);
    FilterPanel* addFilterPanel(const FilterPanel::Setup& setup);
    DataTable* addTable(const QString& name, const QList<TableColumn>& columns, const RowActions& actions = {});
    void addWidget(QWidget* widget, int stretch = 0);
    // The button that Ctrl+N presses when it is not the filter panel's "add" button (a screen
    // whose "add" button stands on a title bar of its own).
    void setAddButton(QPushButton* button) { m_addButton = button; }
    // A round button over the bottom-right corner of the screen, for screens without a filter
    // panel: it and Ctrl+N run addRequested().
    QPushButton* addFloatingButton(const QString& icon, const QString& name, const QString& toolTip);

    // For screens whose data arrives later (from a server): readData() starts the read and
    // returns, the loading indicator stays, and the screen calls readFinished() once the data is
    // there (with an error text, shown as a failed read's is).
    void setAsynchronousRead(bool asynchronous) { m_asynchronous = asynchronous; }
    void readFinished(const QString& error = {});

    // The loading page over the screen's content during a long operation, with its message and
    // progress (done of total; total 0: not measured); hideProgress() shows the content again.
    void showProgress(const QString& message, qint64 done = 0, qint64 total = 0);
    void hideProgress();
    // A section title over what follows (a report's sections); a scrolling page of sections
    // takes the keyboard focus, so that it scrolls from the keyboard.
    SectionTitle* addSection(const QString& title, const QString& iconName = {});
    // A bar above the loading page and the content that stays in place while the page scrolls
    // (a screen's own title bar).
    void setTopBar(QWidget* bar);
    // Puts the "Actualiser" button at the right of that title bar; addFigures and
    // addFilterPanel put it on the first title bar they add.
    void placeRefreshButton(SectionTitle* title);

    // Opens another entry of the menu (see setScreenLinks); false when it cannot.
    bool openScreen(const QString& title, const QString& view);
    // The links were given or changed: a screen shows its links as links only when they open.
    virtual void screenLinksChanged() { }

    // Reads every list the screen shows (throws DatabaseError); run by loadData().
    virtual void readData() = 0;
    // Filters, figures and rows from what was read; run after each load and filter change.
    virtual void showData() = 0;
    // A row's action, from its button, its menu or a key (screens without row actions, such
    // as the reports, have nothing to do here).
    virtual void rowAction(int row, const QString& action);
    // Runs the handler that handlers give for action (a row action's id); any other does nothing.
    using ActionHandlers = std::initializer_list<std::pair<QLatin1String, std::function<void()>>>;
    static void runAction(const QString& action, ActionHandlers handlers);
    // The "add" button or Ctrl+N.
    virtual void addRequested() { }

    // A deletion asked for with the shared confirmation (red "Supprimer"); on yes, remove runs,
    // then the data is read again and success is shown (when not empty); an error shows
    // "Erreur lors de la suppression: {error}". True when the record was deleted.
    struct Deletion {
        QString title = QStringLiteral("Suppression");
        QString message;
        QString success;
        std::function<void()> remove;
    };
    bool deleteConfirmed(const Deletion& deletion);
    // Opens a form: after a successful save the data is read again and success is shown.
    void openForm(FormDialog* dialog, const QString& success);
    void openDetails(DetailsDialog* dialog);
    // Runs a write for a form: the message the form shows (errorFormat with the error's text
    // for %1), empty on success.
    QString write(const std::function<void()>& action, const QString& errorFormat = QStringLiteral("Erreur: %1"));

    // What the table shows without rows: none recorded, or none matching the filters (with a
    // button that puts the filters back).
    struct EmptyState {
        QString icon;
        QString title;
        QString subtitle;
    };
    void setEmptyStates(const EmptyState& none, const EmptyState& noMatch,
        const QString& resetText = QStringLiteral("Réinitialiser les filtres"));
    // The rows that pass the filters; filtered says which empty state shows when there is none.
    void showRows(int count, bool filtered, CellProvider provider);

    const QString& logName() const { return m_logName; }
    // The message of a failed read, %1 standing for the error's text.
    void setLoadErrorFormat(const QString& format) { m_loadErrorFormat = format; }

    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setLoading(bool loading);
    void updateTableHeight();
    void completeLoad(QWidget* focus, const QString& error);
    void placeFloatingButton();

    QString m_logName;
    Layout m_layout;
    QStackedWidget* m_stack = nullptr;
    LoadingPage* m_loadingPage = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_column = nullptr;
    RefreshControl* m_refresh = nullptr;
    bool m_refreshPlaced = false;
    FigureRow* m_figures = nullptr;
    FilterPanel* m_filters = nullptr;
    DataTable* m_table = nullptr;
    EmptyState m_none;
    EmptyState m_noMatch;
    QString m_resetText;
    QString m_loadErrorFormat = QStringLiteral("Erreur lors du chargement des données: %1");
    bool m_loading = false;
    bool m_loaded = false;
    bool m_started = false;
    QPointer<QPushButton> m_addButton;
    bool m_asynchronous = false;
    QPointer<QWidget> m_pendingFocus;
    QPushButton* m_floating = nullptr;
    ScreenLinks m_links;
};

} // namespace velmora::ui
