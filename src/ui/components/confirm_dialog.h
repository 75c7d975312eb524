#pragma once

#include "ui/components/overlay_dialog.h"

class QPushButton;

namespace velmora::ui {

// The two-button confirmation: "Annuler" (rejected) and the confirm button in its colour
// with white text (accepted). The content is a message or any widget.
class ConfirmDialog : public OverlayDialog {
    Q_OBJECT
public:
    ConfirmDialog(QWidget* context, const QString& title, QWidget* content, const QString& confirmLabel,
        const QColor& confirmColor, bool dismissible);

    static QWidget* messageContent(const QString& message);

    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* confirmButton() const { return m_confirm; }

private:
    QPushButton* m_cancel = nullptr;
    QPushButton* m_confirm = nullptr;
};

} // namespace velmora::ui
