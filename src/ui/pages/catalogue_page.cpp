/*
 * Helpers for the catalogue screens. screenStack fills an owner widget with a stack whose page 0
 * is the loading page; each screen adds its content page, laid out by contentColumn, after it.
 * sortOrderButton builds the order button, and setSortOrderIcon sets both its arrow and an
 * "ascending" property. figureCard makes a KPI card that starts at "0" and is named for lookup.
 */
#include "ui/pages/catalogue_page.h"

#include "ui/components/icons.h"
#include "ui/components/kpi_card.h"
#include "ui/components/style.h"

#include <QLabel>
#include <QProgressBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora::ui::catalogue_page {

QWidget* loadingPage(const QColor& color)
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("loadingPage"));
    auto* layout = new QVBoxLayout(page);
    layout->addStretch();
    auto* bar = new QProgressBar;
    bar->setObjectName(QStringLiteral("loadingIndicator"));
    // A range of 0 to 0 turns the progress bar into a busy indicator with no set value.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedSize(220, 6);
    bar->setStyleSheet(QStringLiteral("QProgressBar { background: %1; border: none; border-radius: 3px; }"
                                      "QProgressBar::chunk { background: %2; border-radius: 3px; }")
                           .arg(style::css(style::withAlpha(color, 50)), style::css(color)));
    layout->addWidget(bar, 0, Qt::AlignHCenter);
    layout->addStretch();
    return page;
}

QToolButton* sortOrderButton()
{
    auto* b = new QToolButton;
    b->setObjectName(QStringLiteral("sortOrderButton"));
    b->setToolTip(QStringLiteral("Ordre de tri"));
    b->setIconSize(QSize(22, 22));
    b->setCursor(Qt::PointingHandCursor);
    b->setAutoRaise(true);
    b->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid %1; border-radius: 8px; padding: 6px; background: white; }"
                                    "QToolButton:hover { background: %2; }")
                         .arg(style::css(style::border()), style::css(style::withAlpha(style::teal(), 25))));
    return b;
}

void setSortOrderIcon(QToolButton* button, bool ascending)
{
    button->setIcon(
        icons::icon(ascending ? QStringLiteral("arrow_upward") : QStringLiteral("arrow_downward"), style::tealDeep(), 22));
    // The order is also kept in the "ascending" property, so it can be read back from the button.
    button->setProperty("ascending", ascending);
}

KpiCard* figureCard(const QString& name, const QString& title, const QString& icon, const QColor& color)
{
    auto* card = new KpiCard(title, QStringLiteral("0"), icon, color);
    // A name of "Total" gives the object name "kpiTotal".
    card->setObjectName(QStringLiteral("kpi") + name);
    return card;
}

QColor darkTeal() { return style::darkTeal(); }

QStackedWidget* screenStack(QWidget* owner)
{
    auto* stack = new QStackedWidget(owner);
    // The zero-margin layout makes the stack fill the owner.
    auto* outer = new QVBoxLayout(owner);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(stack);
    stack->addWidget(loadingPage(style::teal()));
    return stack;
}

QVBoxLayout* contentColumn(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(14);
    return layout;
}

} // namespace velmora::ui::catalogue_page
