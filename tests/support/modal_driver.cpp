/*
 * Drives modal dialogs from a test. onNextModal records the modal window active now and queues
 * poll on a zero-delay timer. poll then requeues itself on each event-loop turn until a different
 * visible modal window appears or the time runs out. Because it only runs from the event loop, it
 * still reaches a dialog whose exec() spins its own loop. clickButton can then press a button
 * inside that dialog.
 */
#include "support/modal_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace velmora::test {

namespace {
// before is a QPointer, so a window closed in the meantime reads as null instead of dangling. The
// clock is passed along by value, so the start time stays the same across every requeue.
void poll(QPointer<QWidget> before, std::function<void(QWidget*)> action, QElapsedTimer clock, int timeoutMs)
{
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != before && modal->isVisible()) {
        action(modal);
        return;
    }
    if (clock.elapsed() > timeoutMs)
        return;
    QTimer::singleShot(0, qApp,
        [before, action = std::move(action), clock, timeoutMs]() mutable { poll(before, std::move(action), clock, timeoutMs); });
}
} // namespace

void onNextModal(std::function<void(QWidget*)> action, int timeoutMs)
{
    QPointer<QWidget> before = QApplication::activeModalWidget();
    QElapsedTimer clock;
    clock.start();
    QTimer::singleShot(0, qApp,
        [before, action = std::move(action), clock, timeoutMs]() mutable { poll(before, std::move(action), clock, timeoutMs); });
}

bool clickButton(QWidget* root, const QString& textOrName)
{
    if (!root)
        return false;
    const auto buttons = root->findChildren<QAbstractButton*>();
    for (QAbstractButton* b : buttons) {
        if (b->isVisible() && (b->text() == textOrName || b->objectName() == textOrName)) {
            QTest::mouseClick(b, Qt::LeftButton);
            return true;
        }
    }
    return false;
}

} // namespace velmora::test
