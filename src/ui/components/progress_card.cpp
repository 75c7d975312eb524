/*
 * Builds a white card with an icon and a title, a thin bar tinted in the card's colour, and the
 * part and percent labels below it. setProgress() updates all three at once, and the getters read
 * them back. The texts of the part and the percent come from the caller as they are.
 */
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
    // The property selector limits the card style to this frame. Without it, the labels inside,
    // which are QFrames too, would also take the white box and radius.
    setProperty("whiteCard", true);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(style::frameCss(QStringLiteral("QFrame[whiteCard=\"true\"]"), style::card(), 12));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 14, 18, 14);
    column->setSpacing(10);

    auto* head = new QHBoxLayout;
    head->setSpacing(10);
    head->addWidget(icons::label(iconName, color, 24));
    head->addWidget(style::label(title, 16, QFont::DemiBold, style::text(), QStringLiteral("progressTitle")), 1);
    column->addLayout(head);

    m_bar = new QProgressBar;
    m_bar->setObjectName(QStringLiteral("progressBar"));
    // A range of 0 to 1000 gives per mille steps, so a share of 0.1234 fills to 123 and not to a
    // whole percent.
    m_bar->setRange(0, 1000);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(10);
    m_bar->setStyleSheet(style::progressCss(style::withAlpha(color, 45), color, 5));
    column->addWidget(m_bar);

    auto* foot = new QHBoxLayout;
    m_part = style::label(QStringLiteral("0"), 20, QFont::Bold, color, QStringLiteral("progressPart"));
    m_percent = style::label(QStringLiteral("0%"), 15, QFont::DemiBold, style::muted(), QStringLiteral("progressPercent"));
    foot->addWidget(m_part);
    foot->addStretch(1);
    foot->addWidget(m_percent);
    column->addLayout(foot);
}

void ProgressCard::setProgress(double ratio, const QString& part, const QString& percent)
{
    // NaN and infinities leave the bar empty, and values outside [0, 1] are clamped. For example,
    // 1.2 gives 1000, -0.5 gives 0 and 0.4567 gives 457.
    const double r = std::isfinite(ratio) ? std::clamp(ratio, 0.0, 1.0) : 0.0;
    m_bar->setValue(static_cast<int>(std::lround(r * 1000)));
    m_part->setText(part);
    m_percent->setText(percent);
}

QString ProgressCard::partText() const { return m_part->text(); }
QString ProgressCard::percentText() const { return m_percent->text(); }
int ProgressCard::barValue() const { return m_bar->value(); }

} // namespace velmora::ui
