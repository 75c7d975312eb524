#pragma once

#include <QColor>
#include <QString>

class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace velmora::ui {
class KpiCard;
}

namespace velmora::ui::catalogue_page {

// The body shown while a screen loads: a centred busy indicator.
QWidget* loadingPage(const QColor& color);

// Fills owner with a stack whose first page is the loading body; returns the stack.
QStackedWidget* screenStack(QWidget* owner);
// The column of a screen's content page, with the screens' margins and spacing.
QVBoxLayout* contentColumn(QWidget* page);

// The "Ordre de tri" button: an up arrow when ascending, a down arrow when descending.
QToolButton* sortOrderButton();
void setSortOrderIcon(QToolButton* button, bool ascending);

// A figure card named for tests ("kpi" + name) with a white value.
KpiCard* figureCard(const QString& name, const QString& title, const QString& icon, const QColor& color);

// Colours of the catalogue screens.
QColor darkTeal();

} // namespace velmora::ui::catalogue_page
