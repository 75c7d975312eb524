/*
 * Builds the framed pieces that dialogs are assembled from: a coloured header band, a footer band
 * whose button row is handed back, an info card whose row layout is handed back, label/value rows
 * for that layout, and outline or filled footer buttons. Each builder creates its widgets without
 * a parent, so they belong to whatever layout or widget the caller puts them in. The
 * out-parameters (close, buttons, rows) are how the caller reaches the parts it fills later. The
 * object names let style sheets and tests find each piece.
 */
#include "ui/components/dialog_parts.h"

#include "ui/components/icons.h"
#include "ui/components/style.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora::ui::dialog_parts {

QWidget* header(const QString& icon, const QString& title, const QString& subtitle, QToolButton** close, const QString& titleName,
    TitleAlign align)
{
    // The style sheet below selects this object name, so only the frame gets the rounded top
    // corners and its child widgets keep theirs.
    auto* header = new QFrame;
    header->setObjectName(QStringLiteral("dialogHeader"));
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(QStringLiteral("#dialogHeader { background: %1; border-top-left-radius: 12px;"
                                         " border-top-right-radius: 12px; }")
                              .arg(style::css(style::primaryDeep())));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(20, 16, 12, 16);
    row->setSpacing(12);
    auto* badge = new QLabel;
    // A fixed 44 by 44 square with a 22 px radius makes the badge a circle.
    badge->setFixedSize(44, 44);
    badge->setAlignment(Qt::AlignCenter);
    badge->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 22px;").arg(style::css(style::withAlpha(style::onColor(), 50))));
    // The pixmap is drawn at the label's device pixel ratio so the 26 px icon is not blurred on
    // high-density screens.
    badge->setPixmap(icons::pixmap(icon, style::onColor(), 26, badge->devicePixelRatioF()));
    row->addWidget(badge);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* titleLabel = style::label(title, 19, QFont::Bold, style::onColor(), titleName);
    // Plain text keeps a title that contains markup-like characters from being rendered as rich
    // text.
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setWordWrap(true);
    texts->addWidget(titleLabel);
    if (!subtitle.isEmpty()) {
        QLabel* s = style::label(
            subtitle, 13, QFont::Normal, style::withAlpha(style::onColor(), 210), QStringLiteral("dialogSubtitle"));
        s->setWordWrap(true); // a long subtitle takes a second line rather than being cut
        texts->addWidget(s);
    }
    // Stretch 1 gives the text column all the spare width, which pushes the close button to the
    // right edge.
    row->addLayout(texts, 1);
    // With a null close no button is made and the function returns here, so centred alignment is
    // applied only to headers that have a close button.
    if (!close)
        return header;
    auto* closeButton = new QToolButton;
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setToolTip(QStringLiteral("Fermer"));
    closeButton->setIcon(icons::icon(QStringLiteral("close"), style::onColor(), 22));
    closeButton->setIconSize(QSize(22, 22));
    closeButton->setAutoRaise(true);
    closeButton->setCursor(Qt::PointingHandCursor);
    closeButton->setStyleSheet(QStringLiteral("QToolButton { border: 2px solid transparent; border-radius: 8px; }"
                                              "QToolButton:focus { border-color: %1; }")
                                   .arg(style::css(style::onColor())));
    // AlignTop keeps the button at the top when a wrapped title or subtitle makes the band taller;
    // the button gets no connection here and is handed to the caller through *close.
    row->addWidget(closeButton, 0, Qt::AlignTop);
    *close = closeButton;
    if (align == TitleAlign::Centre) {
        // what stands left of the title (margin, badge, gap) against what stands right of it
        const QMargins m = row->contentsMargins();
        const int left = m.left() + badge->width() + row->spacing();
        const int right = row->spacing() + closeButton->sizeHint().width() + m.right();
        titleLabel->setAlignment(Qt::AlignCenter);
        // The shorter side gets extra margin so the text is centred in the whole band. Example:
        // left is 20 + 44 + 12 = 76; with a 30 px close button right is 12 + 30 + 12 = 54, so the
        // label gets a right margin of 22 and no left margin, leaving 76 px on each side of the
        // text.
        titleLabel->setContentsMargins(std::max(0, right - left), 0, std::max(0, left - right), 0);
    }
    return header;
}

QFrame* footer(QHBoxLayout** buttons)
{
    auto* footer = new QFrame;
    footer->setObjectName(QStringLiteral("dialogFooter"));
    footer->setAttribute(Qt::WA_StyledBackground);
    footer->setStyleSheet(QStringLiteral("#dialogFooter { background: %1; border-top: 1px solid %2;"
                                         " border-bottom-left-radius: 12px; border-bottom-right-radius: 12px; }")
                              .arg(style::css(style::panel()), style::css(style::border())));
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(20, 12, 20, 12);
    row->setSpacing(12);
    // The stretch goes in before any button, so buttons the caller adds later line up on the right
    // in the order added. buttons is dereferenced without a check.
    row->addStretch();
    *buttons = row;
    return footer;
}

QFrame* infoCard(const QString& title, const QString& icon, QVBoxLayout** rows)
{
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("infoCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(style::frameCss(QStringLiteral("#infoCard"), style::panel(), 10));
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(8);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    // An empty icon name leaves only the title in the head row.
    if (!icon.isEmpty())
        head->addWidget(icons::label(icon, style::primaryDeep(), 20));
    head->addWidget(style::label(title, 15, QFont::Bold, style::primaryDeep(), QStringLiteral("infoCardTitle")), 1);
    // The caller gets the card's own column through *rows, so rows added to it appear under this
    // head row.
    layout->addLayout(head);
    *rows = layout;
    return card;
}

QLabel* addInfoRow(QVBoxLayout* rows, const QString& label, const QString& value, const QString& name, int labelWidth)
{
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    QLabel* l = style::label(label, 14, QFont::DemiBold, style::muted());
    // The fixed width keeps the values of successive rows aligned in one column; a longer label
    // wraps instead of widening it.
    l->setFixedWidth(labelWidth);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setWordWrap(true);
    auto* v = new QLabel(value);
    if (!name.isEmpty())
        v->setObjectName(name);
    // The label text is kept as a property on the value, so the value can be found by the label
    // beside it.
    v->setProperty("infoLabel", label);
    v->setWordWrap(true);
    // Values can be selected with the mouse for copying but not edited.
    v->setTextInteractionFlags(Qt::TextSelectableByMouse);
    v->setFont(style::font(14));
    style::setTextColor(v, style::ink());
    // AlignTop keeps the label level with the first line of a wrapped value.
    line->addWidget(l, 0, Qt::AlignTop);
    line->addWidget(v, 1);
    rows->addLayout(line);
    // The value label is returned so the caller can change its text later.
    return v;
}

QPushButton* textButton(const QString& text, const QString& name, const QColor& color)
{
    // The two button builders differ only in the kind passed on; the object name is set after
    // creation.
    QPushButton* b = style::button(text, style::ButtonKind::Outline, color);
    b->setObjectName(name);
    return b;
}

QPushButton* filledButton(const QString& text, const QString& name, const QColor& color, const QString& icon)
{
    QPushButton* b = style::button(text, style::ButtonKind::Filled, color, icon);
    b->setObjectName(name);
    return b;
}

} // namespace velmora::ui::dialog_parts
