/*
 * Builds the footer of a paged list and keeps its labels and buttons in step with the row count,
 * the page, the page size and the busy flag. Each change of these goes through refresh(), which
 * reads paging::window() for the range shown, the number of pages and the moves allowed. A change
 * of page or page size also emits pageChanged(), so the screen reads its rows again. setCount()
 * and setBusy() only redraw and never move the page.
 */
#include "ui/components/pager.h"

#include "ui/components/drop_down.h"
#include "ui/components/icons.h"
#include "ui/components/style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace velmora::ui {

Pager::Pager(const QString& noun, const QList<int>& sizes, int size, QWidget* parent)
    : QWidget(parent)
    , m_noun(noun)
    , m_size(size)
{
    setObjectName(QStringLiteral("pager"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_summary = new QLabel;
    m_summary->setObjectName(QStringLiteral("pageSummary"));
    style::setTextColor(m_summary, style::muted());
    row->addWidget(m_summary);
    row->addStretch(1);
    auto* show = new QLabel(QStringLiteral("Afficher:"));
    row->addWidget(show);
    m_sizes = new DropDown;
    m_sizes->setObjectName(QStringLiteral("pageSizeCombo"));
    m_sizes->setStyleSheet(DropDown::boxCss());
    for (int s : sizes)
        m_sizes->addItem(QString::number(s), s);
    // findData gives -1 when size is not among sizes, so the first entry is shown then. m_size
    // keeps the size given until the user picks another. The connection below is made afterwards,
    // so this does not run its handler.
    m_sizes->setCurrentIndex(std::max(0, m_sizes->findData(size)));
    show->setBuddy(m_sizes);
    row->addWidget(m_sizes);
    row->addSpacing(12);
    m_first = button(QStringLiteral("firstPageButton"), QStringLiteral("first_page"), QStringLiteral("Première page"));
    m_previous = button(QStringLiteral("previousPageButton"), QStringLiteral("chevron_left"), QStringLiteral("Page précédente"));
    m_pageLabel = new QLabel;
    m_pageLabel->setObjectName(QStringLiteral("pageLabel"));
    m_pageLabel->setFont(style::font(14, QFont::DemiBold));
    m_next = button(QStringLiteral("nextPageButton"), QStringLiteral("chevron_right"), QStringLiteral("Page suivante"));
    m_last = button(QStringLiteral("lastPageButton"), QStringLiteral("last_page"), QStringLiteral("Dernière page"));
    row->addWidget(m_first);
    row->addWidget(m_previous);
    row->addWidget(m_pageLabel);
    row->addWidget(m_next);
    row->addWidget(m_last);

    // A new page size goes back to page 1 and always emits pageChanged(), even when the page was
    // already 1, because the rows on the page differ anyway.
    connect(m_sizes, &QComboBox::currentIndexChanged, this, [this](int) {
        m_size = m_sizes->currentData().toInt();
        m_page = 1;
        refresh();
        Q_EMIT pageChanged();
    });
    connect(m_first, &QToolButton::clicked, this, [this] { setPage(1); });
    connect(m_previous, &QToolButton::clicked, this, [this] { setPage(m_page - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { setPage(m_page + 1); });
    // Pages below 1 are read as 1, so an empty list keeps page 1. setPage() then does nothing when
    // the pager is already there.
    connect(m_last, &QToolButton::clicked, this, [this] { setPage(std::max(1, window().pages)); });
    refresh();
}

QToolButton* Pager::button(const QString& name, const QString& icon, const QString& tooltip)
{
    auto* b = new QToolButton;
    b->setObjectName(name);
    b->setToolTip(tooltip);
    b->setIcon(icons::icon(icon, style::primaryDeep(), 22));
    b->setIconSize(QSize(22, 22));
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::StrongFocus);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(style::iconButtonCss(QStringLiteral("padding: 2px; ")));
    return b;
}

void Pager::setCount(int count)
{
    // Negative counts become 0. The page is left as it is, so a shorter list can leave it past the
    // end until the screen moves it.
    m_count = std::max(0, count);
    refresh();
}

void Pager::setPage(int page)
{
    // Only a lower bound is applied, so a page past the end is kept. An unchanged page returns
    // before refresh and the signal, so the screen is not asked to read the same rows again.
    page = std::max(1, page);
    if (page == m_page)
        return;
    m_page = page;
    refresh();
    Q_EMIT pageChanged();
}

void Pager::setBusy(bool busy)
{
    // Only a real change redraws.
    if (busy == m_busy)
        return;
    m_busy = busy;
    refresh();
}

void Pager::refresh()
{
    // While busy, the summary replaces the range with the search text; the page label and buttons
    // still follow the window.
    const paging::Window w = window();
    m_summary->setText(m_busy ? QStringLiteral("Recherche en cours…")
                              : QStringLiteral("Affichage %1 - %2 sur %3 %4").arg(w.from).arg(w.to).arg(m_count).arg(m_noun));
    // The total is held at 1 or more, so the label never reads "/ 0".
    m_pageLabel->setText(QStringLiteral("Page %1 / %2").arg(m_page).arg(std::max(1, w.pages)));
    // First and previous share hasPrevious; next and last share hasNext.
    m_first->setEnabled(w.hasPrevious);
    m_previous->setEnabled(w.hasPrevious);
    m_next->setEnabled(w.hasNext);
    m_last->setEnabled(w.hasNext);
}

} // namespace velmora::ui
