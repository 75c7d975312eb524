/*
 * Classifies one key event for a scanner-burst detector: it stamps a time, then sorts the key as
 * Enter, a neutral modifier or lock key, a plain digit, or anything else.
 */
#include "ui/components/scan_keys.h"

#include "util/clock.h"

#include <QKeyEvent>

namespace velmora::ui {

ScanKey scanKey(const QKeyEvent* event)
{
    ScanKey k;
    // A zero timestamp falls back to Clock::nowMs(), so every ScanKey carries a usable time.
    k.ms = event->timestamp() != 0 ? qint64(event->timestamp()) : Clock::nowMs();
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // A scanner's Enter comes alone (the keypad's counts as one).
        k.kind = (event->modifiers() & ~Qt::KeypadModifier) ? ScanKey::Other : ScanKey::Enter;
        return k;
    }
    // These keys neither add to nor end a burst.
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        k.kind = ScanKey::Neutral;
        return k;
    default:
        break;
    }
    const QString text = event->text();
    // A held key repeats itself; a scanner never does.
    if (text.size() == 1 && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9')
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) && !event->isAutoRepeat()) {
        // Shift may be held, since some layouts need it for digits; a key failing any test stays
        // Other, the default, and ends the burst.
        k.kind = ScanKey::Digit;
        k.digit = text.at(0);
    }
    return k;
}

} // namespace velmora::ui
