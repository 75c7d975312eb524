#pragma once

#include "ui/components/style.h"

#include <QColor>
#include <QDialog>
#include <QPixmap>

#include <climits>

class QScrollArea;

namespace velmora::ui {

// A modal dialog drawn as a box over the whole window it belongs to, which stays visible
// behind a barrier (optionally blurred and darkened). A dismissible one closes when the
// barrier is clicked or Escape is pressed (rejected, with dismissedOutside() set); a
// non-dismissible one ignores both and only closes through its own buttons. Enter presses the
// focused button, if any.
class OverlayDialog : public QDialog {
    Q_OBJECT
public:
    struct BoxConstraints {
        int minWidth = 0;
        int maxWidth = INT_MAX;
        int minHeight = 0;
        int maxHeight = INT_MAX;
        qreal maxWidthFraction = 0.95; // of the window
        qreal maxHeightFraction = 0.95; // of the window
    };

    explicit OverlayDialog(QWidget* context);

    // The box holding the dialog's content; lay it out as needed.
    QWidget* box() const { return m_box; }

    void setBarrierColor(const QColor& color);
    void setBlurRadius(qreal radius); // 0: no blur
    void setDismissible(bool dismissible);
    bool isDismissible() const { return m_dismissible; }
    bool dismissedOutside() const { return m_dismissedOutside; }

    // Box size: the preferred size (the box's size hint when invalid) kept inside the constraints.
    void setBoxPreferredSize(const QSize& size);
    // The box's height follows its content: what the box's layout needs with body's content
    // shown whole (at the box's width), kept inside the constraints; the body scrolls beyond
    // them while the rest (header, footer) stays. Follows the content as it grows or shrinks.
    void fitHeightTo(QScrollArea* body);
    void setBoxConstraints(const BoxConstraints& constraints);
    QSize boxSizeFor(const QSize& window) const;

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void coverWindow();
    void placeBox();
    void takeSnapshot();
    int fittedHeight(int width) const;

    QWidget* m_context = nullptr;
    QWidget* m_box = nullptr;
    QColor m_barrier = style::withAlpha(style::shadow(), 138);
    qreal m_blur = 0;
    bool m_dismissible = false;
    bool m_dismissedOutside = false;
    QSize m_preferred;
    QScrollArea* m_fitBody = nullptr;
    BoxConstraints m_constraints;
    QPixmap m_snapshot;
};

} // namespace velmora::ui
