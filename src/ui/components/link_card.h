#pragma once

#include <QFrame>

namespace velmora::ui {

// A card that can be made a link to the records behind its figure: it then takes the keyboard
// focus, shows a pointing hand and its tooltip, and reports activated() on a click, Enter or Space.
class LinkCard : public QFrame {
    Q_OBJECT
public:
    using QFrame::QFrame;

    void setLink(bool link, const QString& toolTip = {});
    bool isLink() const { return m_link; }

Q_SIGNALS:
    void activated();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_link = false;
};

} // namespace velmora::ui
