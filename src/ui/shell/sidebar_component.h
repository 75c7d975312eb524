#pragma once

#include "accounts/user.h"
#include "shell/menu.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace velmora::ui {
class ElidedLabel;
}
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class QPropertyAnimation;

namespace velmora::ui {

// One entry of the sidebar: the icon in white and, unless collapsed, the label.
class SidebarItem : public QAbstractButton {
    Q_OBJECT
public:
    SidebarItem(const Onglet& onglet, int position, QWidget* parent = nullptr);

    const Onglet& onglet() const { return m_onglet; }
    int position() const { return m_position; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    void setCollapsed(bool collapsed);
    // The entry's height: 52, or down to kCompactHeight (smaller icon, same label) so that every
    // entry shows on a short screen.
    void setRowHeight(int height);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // Enter opens the entry; the up and down arrows move to the entry above or below.
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    Onglet m_onglet;
    int m_position;
    bool m_selected = false;
    bool m_collapsed = false;
    bool m_hover = false;
    bool m_keyboardFocus = false; // reached from the keyboard: the focus ring shows
};

// The collapsible menu on the left: the product name with the toggle, the
// entries the user may reach, and the user block. Its width animates between
// 250 and 70 over 300 ms.
class SidebarComponent : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int sidebarWidth READ sidebarWidth WRITE setSidebarWidth)
public:
    static constexpr int kExpandedWidth = 250;
    static constexpr int kCollapsedWidth = 70;
    static constexpr int kItemHeight = 52;
    static constexpr int kCompactHeight = 32;

    SidebarComponent(
        QList<Onglet> entries, int selectedIndex, std::function<void(int)> onItemSelected, QWidget* parent = nullptr);

    void setEntries(QList<Onglet> entries, int selectedIndex);
    void setSelectedIndex(int index);
    int selectedIndex() const { return m_selected; }
    void setUser(const std::optional<User>& user);

    bool isCollapsed() const { return m_collapsed; }
    void toggle();
    QList<SidebarItem*> items() const { return m_items; }
    QPropertyAnimation* widthAnimation() const { return m_animation; }

    int sidebarWidth() const { return width(); }
    void setSidebarWidth(int width);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuildItems();
    // Entries as tall as the height allows (all of them in view down to the compact height;
    // below it the list scrolls), the selected one scrolled into view.
    void fitItems();
    void applyCollapsed();

    QList<Onglet> m_entries;
    int m_selected = 0;
    bool m_collapsed = false;
    std::function<void(int)> m_onItemSelected;
    std::optional<User> m_user;

    QLabel* m_brand = nullptr;
    QToolButton* m_toggle = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_itemsHost = nullptr;
    QVBoxLayout* m_itemsLayout = nullptr;
    QList<SidebarItem*> m_items;
    QWidget* m_userBlock = nullptr;
    QLabel* m_avatar = nullptr;
    QWidget* m_userText = nullptr;
    ElidedLabel* m_userName = nullptr;
    QLabel* m_userRole = nullptr;
    QPropertyAnimation* m_animation = nullptr;
};

} // namespace velmora::ui
