/*
 * Turns three gestures into refreshRequested(): F5 in the screen's window, a click on the button,
 * made on first request, and upward wheel scrolling at the top of a watched scroll area. One pull
 * count, m_pull, is shared by all watched areas and is reset by any wheel event that is not an
 * upward scroll at the top.
 */
#include "ui/components/refresh_control.h"

#include "ui/components/icons.h"
#include "ui/components/style.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QToolButton>
#include <QWheelEvent>

namespace velmora::ui {

RefreshControl::RefreshControl(QWidget* screen)
    : QObject(screen)
    , m_screen(screen)
{
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F5), screen);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, &RefreshControl::refreshRequested);
}

QToolButton* RefreshControl::button()
{
    // Made on the first call with the screen as its parent; later calls return the same button.
    if (!m_button) {
        m_button = new QToolButton(m_screen);
        m_button->setObjectName(QStringLiteral("refreshButton"));
        m_button->setToolTip(QStringLiteral("Actualiser"));
        m_button->setIcon(icons::icon(QStringLiteral("refresh"), style::primaryDeep(), 22));
        m_button->setIconSize(QSize(22, 22));
        m_button->setAutoRaise(true);
        m_button->setCursor(Qt::PointingHandCursor);
        m_button->setFocusPolicy(Qt::StrongFocus);
        m_button->setStyleSheet(style::iconButtonCss());
        connect(m_button, &QToolButton::clicked, this, &RefreshControl::refreshRequested);
    }
    return m_button;
}

// The filter goes on the viewport, which receives the wheel events; eventFilter() finds the area
// again as the viewport's parent.
void RefreshControl::watch(QAbstractScrollArea* area) { area->viewport()->installEventFilter(this); }

bool RefreshControl::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel) {
        auto* viewport = qobject_cast<QWidget*>(watched);
        auto* area = viewport ? qobject_cast<QAbstractScrollArea*>(viewport->parentWidget()) : nullptr;
        const int dy = static_cast<QWheelEvent*>(event)->angleDelta().y();
        if (area && dy > 0 && area->verticalScrollBar()->value() == area->verticalScrollBar()->minimum()) {
            m_pull += dy;
            // Notches of 120 add up to 240 and then 360, which emits and restarts the count.
            if (m_pull >= 360) {
                m_pull = 0;
                Q_EMIT refreshRequested();
            }
        } else {
            m_pull = 0;
        }
    }
    // The event is passed on, so the wheel still scrolls the view.
    return QObject::eventFilter(watched, event);
}

} // namespace velmora::ui
