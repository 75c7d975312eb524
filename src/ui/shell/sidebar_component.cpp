/*
 * Builds the left navigation column: a top bar with the name and a collapse toggle, a scrolling
 * list of hand-painted SidebarItem buttons, and a user block that appears only once setUser
 * receives an account. The component owns the entry list and the selected index. rebuildItems
 * recreates one item per entry, and each item's click reports that entry's index through the
 * callback given at construction. fitItems shares the scroll area's height among the items
 * whenever that area resizes. toggle flips the collapsed state, applies it at once to the bar, the
 * user text and every item, and then animates the sidebarWidth property between the two fixed
 * widths.
 */
#include "ui/shell/sidebar_component.h"

#include "accounts/user_rules.h"
#include "ui/components/elided_label.h"
#include "ui/components/icons.h"
#include "ui/components/round_icon.h"
#include "ui/components/style.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora::ui {

// ---------------------------------------------------------------- item

SidebarItem::SidebarItem(const Onglet& onglet, int position, QWidget* parent)
    : QAbstractButton(parent)
    , m_onglet(onglet)
    , m_position(position)
{
    setObjectName(QStringLiteral("sidebarItem"));
    setText(onglet.title);
    setToolTip(onglet.title);
    setCursor(Qt::PointingHandCursor);
    // Starts at the full row height. fitItems may lower it later through setRowHeight, and
    // paintEvent compares the current height with kItemHeight to choose the icon size.
    setFixedHeight(SidebarComponent::kItemHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SidebarItem::setRowHeight(int height)
{
    // Skips setFixedHeight when the height is unchanged, so fitItems, which runs on every resize
    // of the scroll area, does not relayout rows that stay the same.
    if (height != this->height())
        setFixedHeight(height);
}

void SidebarItem::setSelected(bool selected)
{
    // Only stores the flag and repaints. The sidebar keeps the selection consistent by comparing
    // each item's position with the selected index.
    m_selected = selected;
    update();
}

void SidebarItem::setCollapsed(bool collapsed)
{
    m_collapsed = collapsed;
    update();
}

// The width is only a hint. The expanding policy lets the column stretch the item, and the height
// follows whatever row height fitItems last set.
QSize SidebarItem::sizeHint() const { return { 230, height() }; }

void SidebarItem::enterEvent(QEnterEvent* event)
{
    // Hover only changes the painted background; the base class still receives the event.
    m_hover = true;
    update();
    QAbstractButton::enterEvent(event);
}

void SidebarItem::leaveEvent(QEvent* event)
{
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void SidebarItem::focusInEvent(QFocusEvent* event)
{
    const Qt::FocusReason r = event->reason();
    // Only focus reached by Tab, Shift+Tab or a shortcut counts as keyboard focus, so a mouse
    // click focuses an item without a ring. The arrow keys below pass TabFocusReason, so the entry
    // they reach does show the ring.
    m_keyboardFocus = r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::ShortcutFocusReason;
    QAbstractButton::focusInEvent(event);
}

void SidebarItem::focusOutEvent(QFocusEvent* event)
{
    // Cleared so the flag holds only while this item has focus; paintEvent also checks hasFocus
    // before drawing the ring.
    m_keyboardFocus = false;
    QAbstractButton::focusOutEvent(event);
}

void SidebarItem::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Return and Enter open the entry through click(), which emits clicked as a mouse press
        // would; the key is not passed on.
        click();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // The entries are siblings in their column, in order.
        const auto items = parentWidget()->findChildren<SidebarItem*>(Qt::FindDirectChildrenOnly);
        // The neighbour is found by its place among the host's item children. Moving past either
        // end does nothing: Up on the first entry gives index -1, and the range check drops it.
        const int at = int(items.indexOf(this)) + (event->key() == Qt::Key_Down ? 1 : -1);
        if (at >= 0 && at < items.size())
            items[at]->setFocus(Qt::TabFocusReason);
        return;
    }
    default:
        QAbstractButton::keyPressEvent(event);
    }
}

void SidebarItem::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The painted box leaves 8 px on each side and 3 px above and below, so the highlights of
    // neighbouring rows do not touch.
    const QRectF box = QRectF(rect()).adjusted(8, 3, -8, -3);
    if (m_selected || m_hover) {
        p.setPen(Qt::NoPen);
        // Selection draws a stronger fill than hover, and when both apply, the selected alpha
        // wins.
        p.setBrush(style::withAlpha(style::onColor(), m_selected ? 61 : 25)); // 24 % white when selected
        p.drawRoundedRect(box, 10, 10);
    }
    if (hasFocus() && m_keyboardFocus) { // the keyboard's entry: a ring in the focus colour
        p.setPen(QPen(style::focusRing(), 2));
        p.setBrush(Qt::NoBrush);
        // Drawn 1 px inside the box so the 2 px pen stays within the highlight's outline.
        p.drawRoundedRect(box.adjusted(1, 1, -1, -1), 10, 10);
    }
    // Any row that fitItems lowered below 52 px counts as compact and gets the 22-point icon
    // instead of the 26-point one.
    const bool compact = height() < SidebarComponent::kItemHeight;
    p.setPen(style::onColor());
    p.setFont(icons::font(compact ? 22 : 26));
    if (m_collapsed) {
        // Collapsed, only the icon is drawn, centred in the whole box; the label and its font
        // fitting are skipped.
        p.drawText(box, Qt::AlignCenter, icons::glyph(m_onglet.icon));
        return;
    }
    // The icon takes a 30 px column starting 10 px into the box. The text starts 12 px after it,
    // and its width of box.right() - iconBox.right() - 16 leaves 4 px free at the right edge.
    const QRectF iconBox(box.left() + 10, box.top(), 30, box.height());
    p.drawText(iconBox, Qt::AlignCenter, icons::glyph(m_onglet.icon));
    const QRectF textBox(iconBox.right() + 12, box.top(), box.right() - iconBox.right() - 16, box.height());
    // A bold label a little wider than the box (the selected "Vente comptoir") is set smaller rather than cut.
    const QFont::Weight weight = m_selected ? QFont::Bold : QFont::Normal;
    QFont f = style::font(20, weight);
    // Tries 20 points, then 19 down to 16, stopping at the first size that fits. For a title too
    // wide at every size, the loop ends with f at 16 points, because the check at size 15 fails
    // the size >= 16 condition.
    for (int size = 19; size >= 16 && QFontMetrics(f).horizontalAdvance(m_onglet.title) > textBox.width(); --size)
        f = style::font(size, weight);
    p.setFont(f);
    // When even 16 points is too wide, elidedText ends the title with an ellipsis at the text
    // box's width.
    p.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft,
        QFontMetrics(f).elidedText(m_onglet.title, Qt::ElideRight, int(textBox.width())));
}

// ---------------------------------------------------------------- sidebar

SidebarComponent::SidebarComponent(
    QList<Onglet> entries, int selectedIndex, std::function<void(int)> onItemSelected, QWidget* parent)
    : QWidget(parent)
    , m_entries(std::move(entries))
    , m_selected(selectedIndex)
    , m_onItemSelected(std::move(onItemSelected))
{
    setObjectName(QStringLiteral("sidebar"));
    // Starts at the expanded width. applyCollapsed at the end of the constructor sets up the bar,
    // and toggle animates the width after that.
    setFixedWidth(kExpandedWidth);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("sidebarBar"));
    bar->setFixedHeight(60);
    bar->setAttribute(Qt::WA_StyledBackground);
    style::setFill(bar, style::chrome());
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(16, 0, 8, 0);
    // The name label is hidden by applyCollapsed while collapsed, which lets the toggle centre in
    // the narrow bar.
    m_brand = style::label(QStringLiteral("Velmora"), 28, QFont::Bold, style::onColor(), QStringLiteral("sidebarBrand"));
    barRow->addWidget(m_brand, 1);
    m_toggle = new QToolButton;
    m_toggle->setObjectName(QStringLiteral("sidebarToggle"));
    m_toggle->setAutoRaise(true);
    m_toggle->setCursor(Qt::PointingHandCursor);
    m_toggle->setIconSize(QSize(26, 26));
    m_toggle->setFocusPolicy(Qt::TabFocus); // a click does not leave a focus ring on it
    m_toggle->setStyleSheet(style::barButtonCss(6));
    barRow->addWidget(m_toggle, 0, Qt::AlignRight);
    column->addWidget(bar);

    auto* divider = new QFrame;
    divider->setFixedHeight(1);
    // A 1 px line between the bar and the list, drawn with a translucent on-colour.
    divider->setStyleSheet(
        QStringLiteral("background: %1; border: none;").arg(style::css(style::withAlpha(style::onColor(), 60))));
    column->addWidget(divider);

    // Kept in m_scroll because fitItems measures its height and scrolls the selected item into
    // view.
    auto* scroll = m_scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("sidebarScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // Resizable, so the items host follows the viewport's width; horizontal scrolling is off
    // because the rows only ever stack vertically.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"
                                         "QScrollBar:vertical { width: 6px; background: transparent; }"
                                         "QScrollBar::handle:vertical { background: %1; border-radius: 3px; }"
                                         "QScrollBar::add-line, QScrollBar::sub-line { height: 0; }")
                              .arg(style::css(style::withAlpha(style::onColor(), 90))));
    // The viewport and the host do not fill their backgrounds, so the gradient from paintEvent
    // shows behind the rows.
    scroll->viewport()->setAutoFillBackground(false);
    m_itemsHost = new QWidget;
    m_itemsHost->setAutoFillBackground(false);
    m_itemsLayout = new QVBoxLayout(m_itemsHost);
    m_itemsLayout->setContentsMargins(0, 10, 0, 10);
    m_itemsLayout->setSpacing(2);
    scroll->setWidget(m_itemsHost);
    // The sidebar filters the scroll area's events so the rows are refitted whenever its height
    // changes.
    scroll->installEventFilter(this);
    m_itemsHost->setAutoFillBackground(false); // the gradient shows through
    column->addWidget(scroll, 1);

    m_userBlock = new QWidget;
    m_userBlock->setObjectName(QStringLiteral("sidebarUser"));
    m_userBlock->setAttribute(Qt::WA_StyledBackground);
    // The user block sits on a translucent shadow fill, which sets it apart from the gradient
    // above.
    style::setFill(m_userBlock, style::withAlpha(style::shadow(), 40));
    auto* userRow = new QHBoxLayout(m_userBlock);
    userRow->setContentsMargins(14, 12, 14, 12);
    userRow->setSpacing(10);
    m_avatar = new QLabel;
    m_avatar->setObjectName(QStringLiteral("sidebarAvatar"));
    m_avatar->setFixedSize(42, 42);
    userRow->addWidget(m_avatar);
    m_userText = new QWidget;
    auto* userColumn = new QVBoxLayout(m_userText);
    userColumn->setContentsMargins(0, 0, 0, 0);
    userColumn->setSpacing(2);
    m_userName = new ElidedLabel;
    m_userName->setObjectName(QStringLiteral("sidebarUserName"));
    m_userName->setFont(style::font(14, QFont::DemiBold));
    style::setTextColor(m_userName, style::onColor());
    m_userRole = new QLabel;
    m_userRole->setObjectName(QStringLiteral("sidebarUserRole"));
    m_userRole->setFont(style::font(12));
    style::setTextColor(m_userRole, style::withAlpha(style::onColor(), 204));
    userColumn->addWidget(m_userName);
    userColumn->addWidget(m_userRole);
    userRow->addWidget(m_userText, 1);
    column->addWidget(m_userBlock);
    // Stays hidden until setUser receives an account.
    m_userBlock->hide();

    // Animates the sidebarWidth property declared with Q_PROPERTY; its setter fixes the widget's
    // width at each step. The sidebar parents and owns the animation.
    m_animation = new QPropertyAnimation(this, "sidebarWidth", this);
    m_animation->setDuration(300);
    m_animation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_toggle, &QToolButton::clicked, this, &SidebarComponent::toggle);

    // The items must exist before applyCollapsed, which walks m_items. m_collapsed is still false
    // here, so both calls agree.
    rebuildItems();
    applyCollapsed();
}

void SidebarComponent::setEntries(QList<Onglet> entries, int selectedIndex)
{
    // Replaces every item. The selected index is taken as given: an index outside the list selects
    // no item, and fitItems then scrolls nowhere.
    m_entries = std::move(entries);
    m_selected = selectedIndex;
    rebuildItems();
}

void SidebarComponent::rebuildItems()
{
    for (SidebarItem* item : m_items)
        delete item;
    m_items.clear();
    while (m_itemsLayout->count() > 0)
        delete m_itemsLayout->takeAt(0);
    for (int i = 0; i < m_entries.size(); ++i) {
        auto* item = new SidebarItem(m_entries[i], i, m_itemsHost);
        item->setSelected(i == m_selected);
        item->setCollapsed(m_collapsed);
        // The lambda captures the index rather than the item, so a click reports the entry's
        // position in m_entries. With no callback set, a click reports nothing.
        connect(item, &QAbstractButton::clicked, this, [this, i] {
            if (m_onItemSelected)
                m_onItemSelected(i);
        });
        m_itemsLayout->addWidget(item);
        m_items << item;
    }
    // The trailing stretch keeps the rows packed at the top when they need less height than the
    // viewport.
    m_itemsLayout->addStretch(1);
    fitItems();
}

void SidebarComponent::fitItems()
{
    // With no items there is nothing to fit, and the division by count below would divide by zero.
    if (m_items.isEmpty())
        return;
    const QMargins margins = m_itemsLayout->contentsMargins();
    const int spacing = m_itemsLayout->spacing();
    const int count = int(m_items.size());
    const int room = m_scroll->height() - margins.top() - margins.bottom() - spacing * (count - 1);
    // Example with 10 items and 20 px of margins: at a 600 px scroll area, room = 600 - 20 - 18 =
    // 562, and 562 / 10 = 56 is clamped to 52. At 300 px, room = 262, and 26 is raised to 32, so
    // the rows overflow and the list scrolls.
    const int height = std::clamp(room / count, kCompactHeight, kItemHeight);
    for (SidebarItem* item : m_items)
        item->setRowHeight(height);
    // Below the compact height the list scrolls: its bar shows, and the selected entry is kept in view.
    m_itemsHost->adjustSize();
    // The host is resized first, so the item positions used for scrolling reflect the new row
    // heights.
    if (m_selected >= 0 && m_selected < count)
        m_scroll->ensureWidgetVisible(m_items[m_selected], 0, 0);
}

bool SidebarComponent::eventFilter(QObject* watched, QEvent* event)
{
    // Only resize events of the scroll area trigger a refit. The event is never consumed, because
    // the base filter's answer is returned.
    if (watched == m_scroll && event->type() == QEvent::Resize)
        fitItems();
    return QWidget::eventFilter(watched, event);
}

void SidebarComponent::setSelectedIndex(int index)
{
    // Moves the selection without rebuilding: each item compares its own position with the index,
    // so an index outside the list leaves no item selected.
    m_selected = index;
    for (SidebarItem* item : m_items)
        item->setSelected(item->position() == index);
    if (index >= 0 && index < m_items.size())
        m_scroll->ensureWidgetVisible(m_items[index], 0, 0);
}

void SidebarComponent::setUser(const std::optional<User>& user)
{
    m_user = user;
    // With no account the block is hidden, and the avatar and texts keep their previous values.
    m_userBlock->setVisible(user.has_value());
    if (!user)
        return;
    m_avatar->setPixmap(roundIcon(roleIconName(user->role), style::onColor(), roleColor(user->role), 42));
    m_userName->setFullText(users::displayName(*user));
    m_userRole->setText(roleLabel(user->role));
    applyCollapsed();
}

void SidebarComponent::toggle()
{
    // The contents switch at once while the width follows over the animation. Stopping first makes
    // a click during an animation start from the current width: reversing at 160 px goes back from
    // 160 instead of jumping.
    m_collapsed = !m_collapsed;
    applyCollapsed();
    m_animation->stop();
    m_animation->setStartValue(width());
    m_animation->setEndValue(m_collapsed ? kCollapsedWidth : kExpandedWidth);
    m_animation->start();
}

void SidebarComponent::applyCollapsed()
{
    m_brand->setVisible(!m_collapsed);
    m_toggle->setIcon(
        icons::icon(m_collapsed ? QStringLiteral("chevron_right") : QStringLiteral("chevron_left"), style::onColor(), 26));
    m_toggle->setToolTip(m_collapsed ? QStringLiteral("Déplier le menu") : QStringLiteral("Replier le menu"));
    // The toggle's row is reached through the bar's layout. Collapsed, its margins drop to zero
    // and the toggle centres in the 70 px bar.
    auto* barRow = qobject_cast<QHBoxLayout*>(m_toggle->parentWidget()->layout());
    barRow->setContentsMargins(m_collapsed ? 0 : 16, 0, m_collapsed ? 0 : 8, 0);
    barRow->setAlignment(m_toggle, m_collapsed ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter);
    m_userText->setVisible(!m_collapsed);
    for (SidebarItem* item : m_items)
        item->setCollapsed(m_collapsed);
}

// Setter for the animated property. Fixing the width makes the parent layout take each animation
// step as the sidebar's width.
void SidebarComponent::setSidebarWidth(int width) { setFixedWidth(width); }

void SidebarComponent::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The gradient runs diagonally from the chrome colour at the top left to a translucent version
    // of it at the bottom right.
    QLinearGradient g(0, 0, width(), height());
    g.setColorAt(0, style::chrome());
    g.setColorAt(1, style::withAlpha(style::chrome(), 150));
    p.fillRect(rect(), g);
}

} // namespace velmora::ui
