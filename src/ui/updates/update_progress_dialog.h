#pragma once

#include "ui/components/overlay_dialog.h"

class QFrame;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;

namespace velmora::ui {

// The box shown while an update is looked for or fetched: a title, a progress bar and a status
// text. It cannot be dismissed; the flow closes it with finish().
class UpdateProgressDialog : public OverlayDialog {
    Q_OBJECT
public:
    UpdateProgressDialog(QWidget* context, const QString& title, const QString& status);

    // The bar shows the fraction only strictly between 0 and 1; otherwise it moves.
    void setFraction(double fraction);
    void setStatus(const QString& status);
    QString status() const;
    QProgressBar* bar() const { return m_bar; }
    void finish();

    // Adds "Annuler" (also Escape), which emits cancelRequested; the flow then closes the box.
    void setCancellable();
    QPushButton* cancelButton() const { return m_cancel; }

Q_SIGNALS:
    void cancelRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QProgressBar* m_bar = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_cancel = nullptr;
    QFrame* m_footer = nullptr;
    QHBoxLayout* m_buttons = nullptr;
};

} // namespace velmora::ui
