#include "ui/components/progress_card.h"

#include "ui/components/icons.h"
#include "ui/components/style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace velmora::ui {

ProgressCard::ProgressCard(const QString& title, const QString& iconName, const QColor& color, QWidget* parent)
    : QFrame(parent)
{
    setProperty("whiteCard", true);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QFrame[whiteCard=\"true\"] { background: white; border: 1px solid %1; border-radius: 12px; }")
                      .arg(style::css(style::border())));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 14, 18, 14);
    column->setSpacing(10);

    auto* head = new QHBoxLayout;
    head->setSpacing(10);
    head->addWidget(icons::label(iconName, color, 24));
    auto* titleLabel = new QLabel(title);
    titleLabel->setObjectName(QStringLiteral("progressTitle"));
    titleLabel->setFont(style::font(16, QFont::DemiBold));
    titleLabel->setStyleSheet(
        QStringLiteral("color: %1; background: transparent; border: none;").arg(style::css(style::textDark())));
    head->addWidget(titleLabel, 1);
    column->addLayout(head);

    m_bar = new QProgressBar;
    m_bar->setObjectName(QStringLiteral("progressBar"));
    m_bar->setRange(0, 1000);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(10);
    m_bar->setStyleSheet(QStringLiteral("QProgressBar { background: %1; border: none; border-radius: 5px; }"
                                        "QProgressBar::chunk { background: %2; border-radius: 5px; }")
                             .arg(style::css(style::withAlpha(color, 45)), style::css(color)));
    column->addWidget(m_bar);

    auto* foot = new QHBoxLayout;
    m_part = new QLabel(QStringLiteral("0"));
    m_part->setObjectName(QStringLiteral("progressPart"));
    m_part->setFont(style::font(20, QFont::Bold));
    m_part->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;").arg(style::css(color)));
    m_percent = new QLabel(QStringLiteral("0%"));
    m_percent->setObjectName(QStringLiteral("progressPercent"));
    m_percent->setFont(style::font(15, QFont::DemiBold));
    m_percent->setStyleSheet(
        QStringLiteral("color: %1; background: transparent; border: none;").arg(style::css(style::textMedium())));
    foot->addWidget(m_part);
    foot->addStretch(1);
    foot->addWidget(m_percent);
    column->addLayout(foot);
}

void ProgressCard::setProgress(double ratio, const QString& part, const QString& percent)
{
    const double r = std::isfinite(ratio) ? std::clamp(ratio, 0.0, 1.0) : 0.0;
    m_bar->setValue(static_cast<int>(std::lround(r * 1000)));
    m_part->setText(part);
    m_percent->setText(percent);
}

QString ProgressCard::partText() const { return m_part->text(); }
QString ProgressCard::percentText() const { return m_percent->text(); }
int ProgressCard::barValue() const { return m_bar->value(); }

} // namespace velmora::ui
