/*
 * Paints a word-wrapped message beside an icon inside a rounded tinted box, scaled about its
 * centre by an animatable factor that never changes its layout size. Height follows width through
 * textRect, which both heightForWidth and paintEvent use, so the measured and painted text areas
 * always match.
 */
#include "ui/accounts/login_error_box.h"

#include "ui/components/icons.h"
#include "ui/components/style.h"

#include <QPainter>

namespace velmora::ui {

namespace {
constexpr int kPadH = 14;
constexpr int kPadV = 12;
constexpr int kIcon = 24;
constexpr int kGap = 10;
} // namespace

LoginErrorBox::LoginErrorBox(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("loginError"));
    setFont(style::font(15, QFont::DemiBold));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void LoginErrorBox::setText(const QString& text)
{
    m_text = text;
    updateGeometry();
    update();
}

void LoginErrorBox::setScale(qreal scale)
{
    m_scale = scale;
    update();
}

QRect LoginErrorBox::textRect(int width) const
{
    const int left = kPadH + kIcon + kGap;
    // Text starts after padding, icon and gap (14 + 24 + 10 = 48 px). At the 380 px hint width
    // this leaves 380 - 48 - 14 = 318 px, and it never goes under 10.
    const int w = std::max(10, width - left - kPadH);
    const QRect bound = fontMetrics().boundingRect(QRect(0, 0, w, 10000), Qt::TextWordWrap, m_text);
    // The text area is at least as tall as the icon, so a one-line message still gives a box of 24
    // + 2 × 12 = 48 px.
    return { left, kPadV, w, std::max(kIcon, bound.height()) };
}

int LoginErrorBox::heightForWidth(int width) const { return textRect(width).height() + 2 * kPadV; }

QSize LoginErrorBox::sizeHint() const { return { 380, heightForWidth(380) }; }

void LoginErrorBox::paintEvent(QPaintEvent*)
{
    // At scale 0, where the pop animation starts and ends, nothing is drawn, yet the widget keeps
    // its space.
    if (m_scale <= 0 || m_text.isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = QRectF(rect()).center();
    p.translate(c);
    p.scale(m_scale, m_scale);
    p.translate(-c);
    p.setPen(QPen(style::dangerEdge(), 1));
    p.setBrush(style::dangerTint());
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    p.setPen(style::dangerDeep());
    p.setFont(icons::font(kIcon));
    p.drawText(QRect(kPadH, kPadV, kIcon, kIcon), Qt::AlignCenter, icons::glyph(QStringLiteral("error_outline")));
    p.setFont(font());
    const QRect tr = textRect(width());
    p.drawText(tr, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

} // namespace velmora::ui
