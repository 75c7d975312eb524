/*
 * Builds a white, focusable card that stacks a large value, a grey label and two optional small
 * lines in a centred column. The value and the note each remember their colour, so the text colour
 * is re-applied only when the colour changes. The note and the detail lines stay hidden whenever
 * their text is empty.
 */
#include "ui/components/value_card.h"

#include "ui/components/fit_label.h"
#include "ui/components/style.h"

#include <QLabel>
#include <QVBoxLayout>

namespace velmora::ui {

namespace {
// Builds a centred, wrapping line that starts hidden; setNote and setDetail show it only when it
// has text.
QLabel* smallLine(const QString& name, int size, QFont::Weight weight)
{
    auto* l = new QLabel;
    l->setObjectName(name);
    l->setFont(style::font(size, weight));
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    l->hide();
    return l;
}
} // namespace

ValueCard::ValueCard(const QString& label, const QColor& color, QWidget* parent)
    : LinkCard(parent)
{
    setProperty("cardLabel", label);
    setProperty("whiteCard", true);
    setAttribute(Qt::WA_StyledBackground);
    // The white card style, plus a focus-ring border shown while the card has keyboard focus.
    setStyleSheet(style::frameCss(QStringLiteral("QFrame[whiteCard=\"true\"]"), style::card(), 12)
        + QStringLiteral("QFrame[whiteCard=\"true\"]:focus { border: 2px solid %1; }").arg(style::css(style::focusRing())));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(4);
    m_value = new FitLabel(QStringLiteral("0"), style::font(26, QFont::Bold));
    m_value->setObjectName(QStringLiteral("cardValue"));
    m_value->setAlignment(Qt::AlignCenter);
    m_label = new QLabel(label);
    m_label->setObjectName(QStringLiteral("cardLabel"));
    m_label->setFont(style::font(14));
    m_label->setAlignment(Qt::AlignCenter);
    style::setTextColor(m_label, style::muted());
    m_note = smallLine(QStringLiteral("cardNote"), 13, QFont::DemiBold);
    m_detail = smallLine(QStringLiteral("cardDetail"), 12, QFont::Normal);
    style::setTextColor(m_detail, style::muted());
    // A card stretched to the height of its row keeps its lines together in the middle.
    column->addStretch();
    column->addWidget(m_value);
    column->addWidget(m_label);
    column->addWidget(m_note);
    column->addWidget(m_detail);
    column->addStretch();
    // m_color starts as a default QColor, so a valid colour passed here differs from it and is
    // applied to the value.
    setValue(QStringLiteral("0"), color);
}

QString ValueCard::label() const { return m_label->text(); }

QString ValueCard::value() const { return m_value->text(); }

// Keeps the colour the value already has.
void ValueCard::setValue(const QString& value) { setValue(value, m_color); }

void ValueCard::setValue(const QString& value, const QColor& color)
{
    // Re-styles the value only when the colour actually changes; otherwise only the text is
    // replaced.
    if (color != m_color) {
        m_color = color;
        style::setTextColor(m_value, color);
    }
    m_value->setText(value);
}

void ValueCard::setNote(const QString& note, const QColor& color)
{
    if (color != m_noteColor) {
        m_noteColor = color;
        style::setTextColor(m_note, color);
    }
    m_note->setText(note);
    // An empty note hides its line so it takes no space in the column.
    m_note->setVisible(!note.isEmpty());
}

QString ValueCard::note() const { return m_note->text(); }

void ValueCard::setDetail(const QString& detail)
{
    m_detail->setText(detail);
    m_detail->setVisible(!detail.isEmpty());
}

QString ValueCard::detail() const { return m_detail->text(); }

} // namespace velmora::ui
