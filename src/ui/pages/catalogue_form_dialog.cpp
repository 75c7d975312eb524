/*
 * Builds the frame shared by the catalogue's forms, plus free helpers for info cards, buttons and
 * dialog headers. The constructor stacks a header, whose close button dialogHeader hands back
 * through an out-parameter, a scrolling body and a footer with Annuler and the save button.
 * Subclasses fill the body by calling addSection and then the add*Field methods on the layout it
 * returns, in display order. Cancel and close reject the dialog, while the save button calls the
 * subclass's save. Field errors go to labels through setError, and other errors to a toast through
 * showError.
 */
#include "ui/pages/catalogue_form_dialog.h"

#include "ui/components/icons.h"
#include "ui/components/style.h"
#include "ui/components/toast.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora::ui {

namespace {
// One style sheet set on the body's content widget cascades to every line edit, text edit and
// combo box added to it later. The focus border grows from 1px to 2px, in teal.
QString fieldStyle()
{
    return QStringLiteral("QLineEdit, QPlainTextEdit, QComboBox { background: white; border: 1px solid %1; border-radius: 8px;"
                          " padding: 6px 10px; font-size: 14px; color: #212121; }"
                          "QLineEdit:focus, QPlainTextEdit:focus, QComboBox:focus { border: 2px solid %2; } QComboBox::drop-down "
                          "{ subcontrol-origin: padding; subcontrol-position: center right; width: 26px; border: none; }")
        .arg(style::css(style::border()), style::css(style::teal()));
}
} // namespace

namespace catalogue_ui {

// The card's column layout is written to *rows, which must not be null; the caller adds label and
// value lines to it with addInfoRow.
QFrame* infoCard(const QString& title, const QString& icon, QVBoxLayout** rows)
{
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("infoCard"));
    // This makes the frame paint the style sheet's background and border.
    card->setAttribute(Qt::WA_StyledBackground);
    // The #infoCard selector keeps the border and background on the card itself, not on the labels
    // inside it.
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

// Builds one label and value line. The label has a fixed width (labelWidth, 120 by default), is
// top-aligned and wraps. The value takes the remaining width and can be selected with the mouse.
// It is returned so the caller can change its text later.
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
    // The label text is kept on the value as the "infoLabel" property, so a value can be matched
    // to its label.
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

// An outlined button: text in color, border at alpha 120, hover fill at alpha 25.
QPushButton* textButton(const QString& text, const QString& name, const QColor& color)
{
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    b->setCursor(Qt::PointingHandCursor);
    // Auto-default off keeps the button from becoming the dialog's default, which Enter would
    // press while typing in a field.
    b->setAutoDefault(false);
    b->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; background: transparent; border: 1px solid %2; border-radius: 8px;"
                       " padding: 9px 18px; font-size: 14px; font-weight: 600; }"
                       "QPushButton:hover { background: %3; }")
            .arg(style::css(color), style::css(style::withAlpha(color, 120)), style::css(style::withAlpha(color, 25))));
    return b;
}

// A solid button in color that darkens by a factor of 1.12 on hover. The white 18px icon is added
// only when a name is given.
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
    b->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border: none; border-radius: 8px;"
                                    " padding: 10px 18px; font-size: 14px; font-weight: 600; }"
                                    "QPushButton:hover { background: %2; }")
                         .arg(style::css(color), style::css(color.darker(112))));
    return b;
}

// The close button is returned through *close, unconnected; the caller decides what it does.
QWidget* dialogHeader(const QString& icon, const QString& title, const QString& subtitle, QToolButton** close)
{
    auto* header = new QFrame;
    header->setObjectName(QStringLiteral("dialogHeader"));
    header->setAttribute(Qt::WA_StyledBackground);
    // Only the top corners are rounded, at the same 12px as the footer's bottom corners, so the
    // two together round the dialog box.
    header->setStyleSheet(QStringLiteral("#dialogHeader { background: %1; border-top-left-radius: 12px;"
                                         " border-top-right-radius: 12px; }")
                              .arg(style::css(style::tealDeep())));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(20, 16, 12, 16);
    row->setSpacing(12);
    auto* badge = new QLabel;
    // A 44×44 label with a 22px radius draws as a circle behind the icon.
    badge->setFixedSize(44, 44);
    badge->setAlignment(Qt::AlignCenter);
    badge->setStyleSheet(QStringLiteral("background: rgba(255, 255, 255, 50); border-radius: 22px;"));
    // The pixmap is rendered for the label's device pixel ratio, so it stays sharp on high-density
    // screens.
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
    row->addWidget(closeButton, 0, Qt::AlignTop);
    *close = closeButton;
    return header;
}

} // namespace catalogue_ui

CatalogueFormDialog::CatalogueFormDialog(QWidget* context, const Frame& frame)
    : OverlayDialog(context)
{
    setWindowTitle(frame.title);
    setBarrierColor(QColor(0, 0, 0, 77));
    setBlurRadius(8);
    // Width stays between the frame's minWidth and maxWidth; height has no fixed pixel bound.
    setBoxConstraints({ frame.minWidth, frame.maxWidth, 0, INT_MAX, 0.95, frame.maxHeightFraction });
    setBoxPreferredSize(QSize(frame.maxWidth, 10000));

    auto* outer = new QVBoxLayout(box());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // dialogHeader sets m_close here, before it is connected further down.
    outer->addWidget(catalogue_ui::dialogHeader(frame.icon, frame.title, frame.subtitle, &m_close));

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("formScroll"));
    // A resizable widget tracks the viewport's width, and with the horizontal bar off, fields
    // shrink to fit instead of scrolling sideways.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("formContent"));
    // Set on the content widget, fieldStyle reaches fields that subclasses add after construction.
    content->setStyleSheet(fieldStyle());
    m_body = new QVBoxLayout(content);
    m_body->setContentsMargins(20, 16, 20, 16);
    m_body->setSpacing(14);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    auto* footer = new QFrame;
    footer->setObjectName(QStringLiteral("dialogFooter"));
    footer->setAttribute(Qt::WA_StyledBackground);
    footer->setStyleSheet(QStringLiteral("#dialogFooter { background: #FAFAFA; border-top: 1px solid %1;"
                                         " border-bottom-left-radius: 12px; border-bottom-right-radius: 12px; }")
                              .arg(style::css(style::border())));
    auto* buttons = new QHBoxLayout(footer);
    buttons->setContentsMargins(20, 12, 20, 12);
    buttons->addStretch();
    m_cancel = catalogue_ui::textButton(QStringLiteral("Annuler"), QStringLiteral("cancelButton"), style::textMedium());
    m_save = catalogue_ui::filledButton(frame.saveLabel, QStringLiteral("saveButton"), style::tealDeep(), QStringLiteral("save"));
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    outer->addWidget(footer);

    connect(m_cancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(m_close, &QToolButton::clicked, this, [this] { done(QDialog::Rejected); });
    // The dialog stays open after save; it closes only when the subclass's save ends it.
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
}

// The title line and the section layout are both appended to the body, so sections appear in the
// order addSection is called.
QVBoxLayout* CatalogueFormDialog::addSection(const QString& title, const QString& icon)
{
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    if (!icon.isEmpty())
        head->addWidget(icons::label(icon, style::tealDeep(), 20));
    auto* t = new QLabel(title);
    t->setObjectName(QStringLiteral("sectionLabel"));
    t->setFont(style::font(15, QFont::Bold));
    t->setStyleSheet(QStringLiteral("color: %1;").arg(style::css(style::tealDeep())));
    head->addWidget(t, 1);
    m_body->addLayout(head);
    auto* section = new QVBoxLayout;
    section->setSpacing(4);
    section->setContentsMargins(0, 0, 0, 6);
    m_body->addLayout(section);
    return section;
}

// The 6px top margin separates each label from the field above it.
QLabel* CatalogueFormDialog::addFieldLabel(QVBoxLayout* section, const QString& text)
{
    auto* l = new QLabel(text);
    l->setFont(style::font(13, QFont::DemiBold));
    l->setStyleSheet(QStringLiteral("color: %1; margin-top: 6px;").arg(style::css(style::textDark())));
    section->addWidget(l);
    return l;
}

QLineEdit* CatalogueFormDialog::addLineField(
    QVBoxLayout* section, const QString& label, const QString& name, const QString& value)
{
    addFieldLabel(section, label);
    auto* edit = new QLineEdit(value);
    edit->setObjectName(name);
    edit->setMinimumHeight(38);
    section->addWidget(edit);
    return edit;
}

// Tab moves focus to the next field instead of inserting a tab. The height fits three lines plus
// 26px of padding and border: with 17px line spacing, 17 × 3 + 26 = 77.
QPlainTextEdit* CatalogueFormDialog::addTextField(
    QVBoxLayout* section, const QString& label, const QString& name, const QString& value)
{
    addFieldLabel(section, label);
    auto* edit = new QPlainTextEdit(value);
    edit->setObjectName(name);
    edit->setTabChangesFocus(true);
    const int lineHeight = edit->fontMetrics().lineSpacing();
    edit->setFixedHeight(lineHeight * 3 + 26);
    section->addWidget(edit);
    return edit;
}

// For a field named "montant" the label is "montantError". It stays hidden until setError gives it
// text.
QLabel* CatalogueFormDialog::addErrorLabel(QVBoxLayout* section, const QString& name)
{
    auto* l = new QLabel;
    l->setObjectName(name + QStringLiteral("Error"));
    l->setFont(style::font(12));
    l->setStyleSheet(QStringLiteral("color: %1;").arg(style::css(style::red())));
    l->setWordWrap(true);
    l->hide();
    section->addWidget(l);
    return l;
}

// Forwards to the free function with its default label width of 120.
void CatalogueFormDialog::addInfoRow(QVBoxLayout* section, const QString& label, const QString& value, const QString& name)
{
    catalogue_ui::addInfoRow(section, label, value, name);
}

// A null label is ignored. Empty text hides the label, and any other text shows it.
void CatalogueFormDialog::setError(QLabel* label, const QString& text)
{
    if (!label)
        return;
    label->setText(text);
    label->setVisible(!text.isEmpty());
}

void CatalogueFormDialog::showError(const QString& text) { Toast::error(this, text); }

} // namespace velmora::ui
