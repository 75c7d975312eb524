/*
 * Holds a sort direction and shows it as an up or down arrow. Each click flips the direction and
 * emits orderChanged with the new value. Calling setAscending directly updates the icon and
 * property without emitting anything.
 */
#include "ui/components/sort_order_button.h"

#include "ui/components/icons.h"
#include "ui/components/style.h"

namespace velmora::ui {

SortOrderButton::SortOrderButton(bool ascending, QWidget* parent)
    : QToolButton(parent)
{
    setObjectName(QStringLiteral("sortOrderButton"));
    setToolTip(QStringLiteral("Ordre de tri"));
    setIconSize(QSize(22, 22));
    setCursor(Qt::PointingHandCursor);
    setAutoRaise(true);
    setFocusPolicy(Qt::StrongFocus);
    // focusCss is appended because this button's own style sheet hides the platform's focus frame.
    setStyleSheet(
        QStringLiteral("QToolButton { border: 1px solid %1; border-radius: 8px; padding: 6px; background: %2; }"
                       "QToolButton:hover { background: %3; }")
            .arg(style::css(style::border()), style::css(style::card()), style::css(style::withAlpha(style::primary(), 25)))
        + style::focusCss(QStringLiteral("QToolButton")));
    // Goes through setAscending so the starting icon and property match the constructor's value.
    setAscending(ascending);
    connect(this, &QToolButton::clicked, this, [this] {
        // The new arrow is set before the signal, so listeners already see the updated button.
        setAscending(!m_ascending);
        Q_EMIT orderChanged(m_ascending);
    });
}

void SortOrderButton::setAscending(bool ascending)
{
    m_ascending = ascending;
    setIcon(icons::icon(ascending ? QStringLiteral("arrow_upward") : QStringLiteral("arrow_downward"), style::primaryDeep(), 22));
    // Exposes the state as a dynamic property, readable through property("ascending") and usable
    // in style-sheet selectors.
    setProperty("ascending", ascending);
}

} // namespace velmora::ui
