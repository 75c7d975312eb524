/*
 * Turns a frame into an optional link: setLink() switches focus policy, cursor, tooltip and
 * accessible description together, and the mouse and key handlers emit activated() only while
 * m_link is set, passing every other event on to QFrame.
 */
#include "ui/components/link_card.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace velmora::ui {

void LinkCard::setLink(bool link, const QString& toolTip)
{
    m_link = link;
    setFocusPolicy(link ? Qt::StrongFocus : Qt::NoFocus);
    setCursor(link ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setToolTip(link ? toolTip : QString());
    setAccessibleDescription(link ? toolTip : QString());
}

void LinkCard::mouseReleaseEvent(QMouseEvent* event)
{
    // A release counts only inside the card, so moving off the card before releasing cancels the
    // click.
    if (m_link && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Q_EMIT activated();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

void LinkCard::keyPressEvent(QKeyEvent* event)
{
    if (m_link && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)) {
        Q_EMIT activated();
        return;
    }
    QFrame::keyPressEvent(event);
}

} // namespace velmora::ui
