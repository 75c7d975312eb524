#include "ui/components/value_card.h"

#include "ui/components/fit_label.h"
#include "ui/components/style.h"

#include <QLabel>
#include <QVBoxLayout>

namespace velmora::ui {

ValueCard::ValueCard(const QString& label, const QColor& color, QWidget* parent)
    : QFrame(parent)
{
    setProperty("cardLabel", label);
    setProperty("whiteCard", true);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QFrame[whiteCard=\"true\"] { background: white; border: 1px solid %1; border-radius: 12px; }")
                      .arg(style::css(style::border())));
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
    column->addWidget(m_value);
    column->addWidget(m_label);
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

} // namespace velmora::ui
