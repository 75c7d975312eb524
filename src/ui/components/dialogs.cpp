/*
 * Routes every confirmation and every file or folder choice through one process-wide State. Each
 * call first records a Request and raises the count, then takes the next queued answer if one is
 * waiting, and only otherwise opens the real dialog. Confirmations draw from the answers queue,
 * while open, save and folder choosers share the fileNames queue. clear() returns the queues, the
 * last request and the count to empty.
 */
#include "ui/components/dialogs.h"

#include "ui/components/confirm_dialog.h"

#include <QFileDialog>
#include <QLabel>
#include <QPointer>
#include <QQueue>

namespace velmora::ui {

namespace {
struct State {
    QQueue<std::optional<bool>> answers;
    QQueue<QString> fileNames;
    std::optional<Dialogs::Request> last;
    int count = 0;
};

State& state()
{
    // A function-local static is built on first use and shared by every caller.
    static State s;
    return s;
}

QString textOf(QWidget* content)
{
    // A label's own text is used directly; otherwise the texts of all labels found under content
    // are joined one per line, and a null content gives an empty text.
    if (auto* label = qobject_cast<QLabel*>(content))
        return label->text();
    const auto labels = content ? content->findChildren<QLabel*>() : QList<QLabel*>();
    QStringList parts;
    for (auto* l : labels)
        parts << l->text();
    return parts.join(QLatin1Char('\n'));
}

void record(const QString& kind, const QString& title, const QString& message, const QString& label)
{
    // Only the latest request is kept, while count grows with every request, whether it was
    // answered in advance or not.
    state().last = Dialogs::Request { kind, title, message, label };
    ++state().count;
}

std::optional<bool> run(QWidget* context, const QString& title, QWidget* content, const QString& confirmLabel,
    const QColor& confirmColor, bool dismissible)
{
    record(QStringLiteral("confirm"), title, textOf(content), confirmLabel);
    if (!state().answers.isEmpty()) {
        // With a queued answer no dialog takes ownership of content, so it is deleted here.
        delete content;
        const auto answer = state().answers.dequeue();
        // A queued dismissal given to a non-dismissible confirmation counts as a refusal.
        if (!dismissible && !answer)
            return false;
        return answer;
    }
    QPointer<ConfirmDialog> dialog = new ConfirmDialog(context, title, content, confirmLabel, confirmColor, dismissible);
    const int code = dialog->exec();
    // If the dialog was destroyed while exec ran, the QPointer is null and no answer is returned.
    if (!dialog)
        return std::nullopt;
    const bool outside = dialog->dismissedOutside();
    delete dialog;
    if (outside)
        return std::nullopt;
    return code == QDialog::Accepted;
}

QString chooseFile(bool save, QWidget* parent, const QString& caption, const QString& dir, const QString& filter)
{
    // The caption, folder and filter fill the title, message and label fields of the request.
    record(save ? QStringLiteral("save") : QStringLiteral("open"), caption, dir, filter);
    if (!state().fileNames.isEmpty())
        return state().fileNames.dequeue();
    return save ? QFileDialog::getSaveFileName(parent, caption, dir, filter)
                : QFileDialog::getOpenFileName(parent, caption, dir, filter);
}
} // namespace

bool Dialogs::confirm(
    QWidget* context, const QString& title, QWidget* content, const QString& confirmLabel, const QColor& confirmColor)
{
    // Any missing answer becomes false.
    return run(context, title, content, confirmLabel, confirmColor, false).value_or(false);
}

std::optional<bool> Dialogs::confirmDismissible(
    QWidget* context, const QString& title, QWidget* content, const QString& confirmLabel, const QColor& confirmColor)
{
    return run(context, title, content, confirmLabel, confirmColor, true);
}

QString Dialogs::openFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter)
{
    return chooseFile(false, parent, caption, dir, filter);
}

QString Dialogs::saveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter)
{
    return chooseFile(true, parent, caption, dir, filter);
}

QString Dialogs::folderName(QWidget* parent, const QString& caption, const QString& dir)
{
    record(QStringLiteral("folder"), caption, dir, {});
    if (!state().fileNames.isEmpty())
        return state().fileNames.dequeue();
    return QFileDialog::getExistingDirectory(parent, caption, dir);
}

void Dialogs::setNextAnswer(bool answer) { state().answers.enqueue(answer); }
void Dialogs::setNextDismissed() { state().answers.enqueue(std::nullopt); }
void Dialogs::setNextFileName(const QString& path) { state().fileNames.enqueue(path); }
int Dialogs::pendingAnswers() { return int(state().answers.size()); }

void Dialogs::clear() { state() = State {}; }

const std::optional<Dialogs::Request>& Dialogs::lastRequest() { return state().last; }
int Dialogs::requestCount() { return state().count; }

} // namespace velmora::ui
