/*
 * Builds a fixed-height teal bar that lays out one row. The bold title sits on the left, a stretch
 * follows it, and addIconButton appends each new button after that stretch, so the buttons line up
 * at the right edge in the order they are added.
 */
#include "ui/components/title_bar.h"

#include "ui/components/icons.h"
#include "ui/components/style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace velmora::ui {

TitleBar::TitleBar(const QString& title, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("titleBar"));
    setAttribute(Qt::WA_StyledBackground);
    style::setFill(this, style::primaryDeep());
    setFixedHeight(60);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(20, 0, 12, 0);
    m_row->setSpacing(8);
    m_title = style::label(title, 20, QFont::Bold, style::onColor(), QStringLiteral("titleBarText"));
    m_row->addWidget(m_title);
    // Every button added later lands after this stretch, which pushes it to the right. Without the
    // stretch the buttons would pack against the title.
    m_row->addStretch(1);
}

QString TitleBar::title() const { return m_title->text(); }

QToolButton* TitleBar::addIconButton(const QString& name, const QString& iconName, const QString& tooltip)
{
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setIcon(icons::icon(iconName, style::onColor(), 24));
    button->setIconSize(QSize(24, 24));
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::StrongFocus);
    // The 24 px icon sits centred in a fixed 40 px square, so every button in the bar has the same
    // size.
    button->setFixedSize(40, 40);
    button->setStyleSheet(style::barButtonCss(20));
    m_row->addWidget(button);
    return button;
}

} // namespace velmora::ui
