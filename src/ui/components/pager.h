#pragma once

#include "util/paging.h"

#include <QList>
#include <QWidget>

class QLabel;
class QToolButton;

namespace velmora::ui {

class DropDown;

// The footer of a paged list: "Affichage {from} - {to} sur {count} {noun}", "Afficher:" with
// the page size, and the buttons "Première page", "Page précédente", "Page {page} / {pages}",
// "Page suivante", "Dernière page". The screen gives the row count after each filter and reads
// window() to know which rows to show; the page is kept as it is (a page past the end shows
// nothing) until the user or the screen moves it.
class Pager : public QWidget {
    Q_OBJECT
public:
    explicit Pager(
        const QString& noun, const QList<int>& sizes = { 5, 10, 20, 50, 100 }, int size = 10, QWidget* parent = nullptr);

    void setCount(int count);
    int count() const { return m_count; }
    int page() const { return m_page; }
    int pageSize() const { return m_size; }
    paging::Window window() const { return paging::window(m_count, m_page, m_size); }
    // Moves to a page (reports pageChanged() when it differs).
    void setPage(int page);
    // While a read runs in the background: "Recherche en cours…" in place of the summary.
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

Q_SIGNALS:
    void pageChanged();

private:
    void refresh();
    QToolButton* button(const QString& name, const QString& icon, const QString& tooltip);

    QString m_noun;
    int m_count = 0;
    int m_page = 1;
    int m_size = 10;
    bool m_busy = false;
    QLabel* m_summary = nullptr;
    DropDown* m_sizes = nullptr;
    QToolButton* m_first = nullptr;
    QToolButton* m_previous = nullptr;
    QLabel* m_pageLabel = nullptr;
    QToolButton* m_next = nullptr;
    QToolButton* m_last = nullptr;
};

} // namespace velmora::ui
