#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace velmora::test {

// Acts on the next modal window that opens (the real dialog, shown by exec()): polls from
// zero-delay timers until a modal window other than the current one is visible, then runs
// action on it. Gives up silently after timeoutMs; call before the code that opens the dialog.
void onNextModal(std::function<void(QWidget*)> action, int timeoutMs = 5000);

// Clicks the first visible QAbstractButton under root whose text or objectName is textOrName.
// Returns false when there is none.
bool clickButton(QWidget* root, const QString& textOrName);

} // namespace velmora::test
