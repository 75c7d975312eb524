#include "ui/components/value_card.h"

#include "ui/components/fit_label.h"
#include "ui/components/style.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace velmora::ui {

namespace {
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
    : QFrame(parent)
{
    setProperty("cardLabel", label);
    setProperty("whiteCard", true);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QFrame[whiteCard=\"true\"] { background: white; border: 1px solid %1; border-radius: 12px; }"
                                 "QFrame[whiteCard=\"true\"]:focus { border: 2px solid %2; }")
                      .arg(style::css(style::border()), style::css(style::focusRing())));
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
    m_label->setStyleSheet(
        QStringLiteral("color: %1; background: transparent; border: none;").arg(style::css(style::textMedium())));
    m_note = smallLine(QStringLiteral("cardNote"), 13, QFont::DemiBold);
    m_detail = smallLine(QStringLiteral("cardDetail"), 12, QFont::Normal);
    m_detail->setStyleSheet(
        QStringLiteral("color: %1; background: transparent; border: none;").arg(style::css(style::textMedium())));
    // A card stretched to the height of its row keeps its lines together in the middle.
    column->addStretch();
    column->addWidget(m_value);
    column->addWidget(m_label);
    column->addWidget(m_note);
    column->addWidget(m_detail);
    column->addStretch();
    setValue(QStringLiteral("0"), color);
}

QString ValueCard::label() const { return m_label->text(); }

QString ValueCard::value() const { return m_value->text(); }

void ValueCard::setValue(const QString& value) { setValue(value, m_color); }

void ValueCard::setValue(const QString& value, const QColor& color)
{
    if (color != m_color) {
        m_color = color;
        m_value->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;").arg(style::css(color)));
    }
    m_value->setText(value);
}

void ValueCard::setNote(const QString& note, const QColor& color)
{
    if (color != m_noteColor) {
        m_noteColor = color;
        m_note->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;").arg(style::css(color)));
    }
    m_note->setText(note);
    m_note->setVisible(!note.isEmpty());
}

QString ValueCard::note() const { return m_note->text(); }

void ValueCard::setDetail(const QString& detail)
{
    m_detail->setText(detail);
    m_detail->setVisible(!detail.isEmpty());
}

QString ValueCard::detail() const { return m_detail->text(); }

void ValueCard::setLink(bool link, const QString& toolTip)
{
    m_link = link;
    setFocusPolicy(link ? Qt::StrongFocus : Qt::NoFocus);
    setCursor(link ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setToolTip(link ? toolTip : QString());
    setAccessibleDescription(link ? toolTip : QString());
}

void ValueCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_link && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Q_EMIT activated();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

void ValueCard::keyPressEvent(QKeyEvent* event)
{
    if (m_link && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)) {
        Q_EMIT activated();
        return;
    }
    QFrame::keyPressEvent(event);
}

} // namespace velmora::ui
