#pragma once

#include <QFrame>

class QHBoxLayout;
class QLabel;
class QToolButton;

namespace velmora::ui {

// The title bar of a screen shown without the header: the title in white on teal and, at the
// right, the screen's own icon buttons.
class TitleBar : public QFrame {
    Q_OBJECT
public:
    explicit TitleBar(const QString& title, QWidget* parent = nullptr);

    QString title() const;
    // A white icon button with its tooltip, focusable from the keyboard, named name.
    QToolButton* addIconButton(const QString& name, const QString& iconName, const QString& tooltip);

private:
    QLabel* m_title = nullptr;
    QHBoxLayout* m_row = nullptr;
};

} // namespace velmora::ui
