#pragma once

#include "ui/components/overlay_dialog.h"
#include "ui/components/style.h"

class QScrollArea;
class QToolButton;

namespace velmora::ui {

// A titled box over the blurred window: the title on the left, a close button ("Fermer"),
// a 3-point coloured rule and the content, scrollable. The box keeps the given size within
// 500 x 200 and 85 % of the window in each direction.
class CustomDialog : public OverlayDialog {
    Q_OBJECT
public:
    CustomDialog(QWidget* context, const QString& title, QWidget* content, int width, int height,
        const QColor& ruleColor = style::primary());

    QWidget* content() const { return m_content; }
    QToolButton* closeButton() const { return m_close; }
    QScrollArea* scrollArea() const { return m_scroll; }

private:
    QWidget* m_content = nullptr;
    QToolButton* m_close = nullptr;
    QScrollArea* m_scroll = nullptr;
};

} // namespace velmora::ui
