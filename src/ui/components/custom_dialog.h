#pragma once

#include "ui/components/overlay_dialog.h"
#include "ui/components/style.h"

class QFrame;
class QHBoxLayout;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace velmora::ui {

// A titled box over the blurred window, in the frame of every dialog: the header band (icon,
// title on the left, close button "Fermer"), a 3-point coloured rule under it, the content,
// scrollable, and a footer for the buttons given with addFooterButton (hidden while none), which
// stays under the scrolling content. The box keeps the given size within 500 x 200 and 85 % of
// the window in each direction.
class CustomDialog : public OverlayDialog {
    Q_OBJECT
public:
    CustomDialog(QWidget* context, const QString& title, QWidget* content, int width, int height,
        const QColor& ruleColor = style::primary(), const QString& icon = QStringLiteral("edit"));

    QWidget* content() const { return m_content; }
    QToolButton* closeButton() const { return m_close; }
    QScrollArea* scrollArea() const { return m_scroll; }

    // Moves button into the footer, on the right of those added before (add the main action last).
    void addFooterButton(QPushButton* button);

private:
    QWidget* m_content = nullptr;
    QToolButton* m_close = nullptr;
    QScrollArea* m_scroll = nullptr;
    QFrame* m_footer = nullptr;
    QHBoxLayout* m_buttons = nullptr;
};

} // namespace velmora::ui
