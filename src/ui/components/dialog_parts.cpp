#include "ui/components/dialog_parts.h"

#include "ui/components/icons.h"
#include "ui/components/style.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora::ui::dialog_parts {

QWidget* header(const QString& icon, const QString& title, const QString& subtitle, QToolButton** close)
{
    auto* header = new QFrame;
    header->setObjectName(QStringLiteral("dialogHeader"));
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(QStringLiteral("#dialogHeader { background: %1; border-top-left-radius: 12px;"
                                         " border-top-right-radius: 12px; }")
                              .arg(style::css(style::tealDeep())));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(20, 16, 12, 16);
    row->setSpacing(12);
    auto* badge = new QLabel;
    badge->setFixedSize(44, 44);
    badge->setAlignment(Qt::AlignCenter);
    badge->setStyleSheet(QStringLiteral("background: rgba(255, 255, 255, 50); border-radius: 22px;"));
    badge->setPixmap(icons::pixmap(icon, Qt::white, 26, badge->devicePixelRatioF()));
    row->addWidget(badge);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* t = new QLabel(title);
    t->setObjectName(QStringLiteral("dialogTitle"));
    t->setFont(style::font(19, QFont::Bold));
    t->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    texts->addWidget(t);
    if (!subtitle.isEmpty()) {
        auto* s = new QLabel(subtitle);
        s->setObjectName(QStringLiteral("dialogSubtitle"));
        s->setFont(style::font(13));
        s->setWordWrap(true); // a long subtitle takes a second line rather than being cut
        s->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 210); background: transparent;"));
        texts->addWidget(s);
    }
    row->addLayout(texts, 1);
    auto* closeButton = new QToolButton;
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setToolTip(QStringLiteral("Fermer"));
    closeButton->setIcon(icons::icon(QStringLiteral("close"), Qt::white, 22));
    closeButton->setIconSize(QSize(22, 22));
    closeButton->setAutoRaise(true);
    closeButton->setCursor(Qt::PointingHandCursor);
    closeButton->setStyleSheet(QStringLiteral("QToolButton { border: 2px solid transparent; border-radius: 8px; }"
                                              "QToolButton:focus { border-color: white; }"));
    row->addWidget(closeButton, 0, Qt::AlignTop);
    *close = closeButton;
    return header;
}

QFrame* infoCard(const QString& title, const QString& icon, QVBoxLayout** rows)
{
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("infoCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#infoCard { background: #FAFAFA; border: 1px solid %1; border-radius: 10px; }")
                            .arg(style::css(style::border())));
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(8);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    if (!icon.isEmpty())
        head->addWidget(icons::label(icon, style::tealDeep(), 20));
    auto* titleLabel = new QLabel(title);
    titleLabel->setObjectName(QStringLiteral("infoCardTitle"));
    titleLabel->setFont(style::font(15, QFont::Bold));
    titleLabel->setStyleSheet(
        QStringLiteral("color: %1; background: transparent; border: none;").arg(style::css(style::tealDeep())));
    head->addWidget(titleLabel, 1);
    layout->addLayout(head);
    *rows = layout;
    return card;
}

QLabel* addInfoRow(QVBoxLayout* rows, const QString& label, const QString& value, const QString& name, int labelWidth)
{
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    auto* l = new QLabel(label);
    l->setFixedWidth(labelWidth);
    l->setFont(style::font(14, QFont::DemiBold));
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;").arg(style::css(style::textMedium())));
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setWordWrap(true);
    auto* v = new QLabel(value);
    if (!name.isEmpty())
        v->setObjectName(name);
    v->setProperty("infoLabel", label);
    v->setWordWrap(true);
    v->setTextInteractionFlags(Qt::TextSelectableByMouse);
    v->setFont(style::font(14));
    v->setStyleSheet(QStringLiteral("color: #212121; background: transparent; border: none;"));
    line->addWidget(l, 0, Qt::AlignTop);
    line->addWidget(v, 1);
    rows->addLayout(line);
    return v;
}

QPushButton* textButton(const QString& text, const QString& name, const QColor& color)
{
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    b->setCursor(Qt::PointingHandCursor);
    b->setAutoDefault(false);
    b->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; background: transparent; border: 1px solid %2; border-radius: 8px;"
                       " padding: 9px 18px; font-size: 14px; font-weight: 600; }"
                       "QPushButton:hover { background: %3; }")
            .arg(style::css(color), style::css(style::withAlpha(color, 120)), style::css(style::withAlpha(color, 25)))
        + style::focusCss(QStringLiteral("QPushButton")));
    return b;
}

QPushButton* filledButton(const QString& text, const QString& name, const QColor& color, const QString& icon)
{
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    b->setCursor(Qt::PointingHandCursor);
    b->setAutoDefault(false);
    if (!icon.isEmpty()) {
        b->setIcon(icons::icon(icon, Qt::white, 18));
        b->setIconSize(QSize(18, 18));
    }
    b->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border: 2px solid %1; border-radius: 8px;"
                                    " padding: 8px 16px; font-size: 14px; font-weight: 600; }"
                                    "QPushButton:hover { background: %2; border-color: %2; }"
                                    "QPushButton:disabled { background: #BDBDBD; border-color: #BDBDBD; }")
                         .arg(style::css(color), style::css(color.darker(112)))
        + style::focusCss(QStringLiteral("QPushButton")));
    return b;
}

} // namespace velmora::ui::dialog_parts
