#pragma once

#include <QPushButton>

class QVariantAnimation;

namespace velmora::ui {

// The full-width teal gradient button of the login card. While busy it is disabled and shows
// a small white spinning indicator instead of its text. Hovering shrinks it to 95 % and
// fades its colour to 80 % over 300 ms (ease-in-out); leaving reverses both.
class LoginButton : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(qreal hoverProgress READ hoverProgress WRITE setHoverProgress)
public:
    explicit LoginButton(const QString& text, QWidget* parent = nullptr);

    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    qreal hoverProgress() const { return m_hover; }
    void setHoverProgress(qreal value);
    qreal currentScale() const { return 1.0 - 0.05 * m_hover; }
    qreal currentOpacity() const { return 1.0 - 0.2 * m_hover; }
    QVariantAnimation* hoverAnimation() const { return m_hoverAnim; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void animateHover(qreal to);

    bool m_busy = false;
    qreal m_hover = 0;
    qreal m_spin = 0;
    QVariantAnimation* m_hoverAnim = nullptr;
    QVariantAnimation* m_spinAnim = nullptr;
};

} // namespace velmora::ui
