/*
 * Both entry points turn a message into content with ConfirmDialog::messageContent and let Dialogs
 * run the dialog: customConfirm through Dialogs::confirm in the caller's colour,
 * CustomConfirm::show through Dialogs::confirmDismissible with the danger colour, whose empty
 * result means closed with no answer.
 */
#include "ui/components/custom_confirm.h"

#include "ui/components/confirm_dialog.h"
#include "ui/components/dialogs.h"
#include "ui/components/style.h"

namespace velmora::ui {

bool customConfirm(
    QWidget* context, const QString& title, const QString& message, const QString& confirmLabel, const QColor& confirmColor)
{
    return Dialogs::confirm(context, title, ConfirmDialog::messageContent(message), confirmLabel, confirmColor);
}

std::optional<bool> CustomConfirm::show(QWidget* context, const QString& title, QWidget* content, const QString& confirmLabel)
{
    return Dialogs::confirmDismissible(context, title, content, confirmLabel, style::danger());
}

std::optional<bool> CustomConfirm::show(
    QWidget* context, const QString& title, const QString& message, const QString& confirmLabel)
{
    // The text overload only wraps the message and calls the widget overload.
    return show(context, title, ConfirmDialog::messageContent(message), confirmLabel);
}

} // namespace velmora::ui
