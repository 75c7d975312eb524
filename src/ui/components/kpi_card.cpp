/*
 * Builds and paints a figure card: a rounded rectangle in the card colour, a round icon badge on
 * the left, and a column holding the title, the value and an optional note. The badge is a private
 * widget drawn by hand; setColor() and setCompact() reach it through m_badge, which the
 * constructor always fills with a KpiBadge, hence the static_casts. Title and value fit themselves
 * through ElidedLabel and FitLabel, while setNote() styles the note either as a pill or as a plain
 * line. The focus ring is drawn in paintEvent, so both focus handlers repaint the card.
 */
#include "ui/components/kpi_card.h"

#include "ui/components/elided_label.h"
#include "ui/components/fit_label.h"
#include "ui/components/icons.h"
#include "ui/components/style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace velmora::ui {

namespace {
// The 60 x 60 badge: the colour at alpha 150 with a white 2-point ring and the icon.
class KpiBadge : public QWidget {
public:
    KpiBadge(const QString& icon, const QColor& color, QWidget* parent)
        : QWidget(parent)
        , m_icon(icon)
        , m_color(color)
    {
        // Starts at 60 x 60; setDiameter() resizes it for compact cards.
        setFixedSize(60, 60);
    }
    void setColor(const QColor& color)
    {
        m_color = color;
        update();
    }
    void setDiameter(int diameter)
    {
        setFixedSize(diameter, diameter);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(style::onColor(), 2));
        p.setBrush(style::withAlpha(m_color, 150));
        // Inset by 1 so that the 2-point pen, centred on the outline, stays inside the widget.
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        p.setPen(style::onColor());
        // The glyph is half the diameter: 30 px on the 60 px badge, 22 px on the 44 px compact
        // one.
        p.setFont(icons::font(width() / 2));
        p.drawText(rect(), Qt::AlignCenter, icons::glyph(m_icon));
    }

private:
    QString m_icon;
    QColor m_color;
};
} // namespace

KpiCard::KpiCard(const QString& title, const QString& value, const QString& iconName, const QColor& color, const KpiColors& extra,
    QWidget* parent)
    : LinkCard(parent)
    , m_color(color)
    , m_extra(extra)
{
    setObjectName(QStringLiteral("kpiCard"));
    // The title is also kept as the kpiTitle property, which setTitle() keeps in step with the
    // label.
    setProperty("kpiTitle", title);
    setMinimumHeight(96);
    setMinimumWidth(kMinimumWidth);
    // Expanding width lets the card share its row; the Fixed height keeps the height its contents
    // ask for, at least 96.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(14);
    m_badge = new KpiBadge(iconName, color, this);
    row->addWidget(m_badge);

    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    m_title = new ElidedLabel;
    m_title->setObjectName(QStringLiteral("kpiTitle"));
    // The title starts at 18 px and may shrink to 14 px before it is cut.
    m_title->setShrinkable(style::font(18), 14);
    style::setTextColor(m_title, style::onColor());
    m_title->setFullText(title);
    // The value starts at 24 px bold and is coloured with the valueColor of the extra colours.
    m_value = new FitLabel(value, style::font(24, QFont::Bold), 10);
    m_value->setObjectName(QStringLiteral("kpiValue"));
    style::setTextColor(m_value, extra.valueColor);
    m_note = new QLabel;
    m_note->setObjectName(QStringLiteral("kpiNote"));
    m_note->setFont(style::font(13, QFont::DemiBold));
    // Hidden until setNote() receives a non-empty text.
    m_note->hide();
    // The stretches above and below centre the three labels vertically in the card.
    column->addStretch();
    column->addWidget(m_title);
    column->addWidget(m_value);
    // Aligned left so the note is only as wide as its text, which keeps a pill tight around it.
    column->addWidget(m_note, 0, Qt::AlignLeft);
    column->addStretch();
    row->addLayout(column, 1);
}

QString KpiCard::title() const { return m_title->fullText(); }
void KpiCard::setTitle(const QString& title)
{
    m_title->setFullText(title);
    setProperty("kpiTitle", title);
}
QString KpiCard::value() const { return m_value->text(); }
void KpiCard::setValue(const QString& value) { m_value->setText(value); }

void KpiCard::setColor(const QColor& color)
{
    // An unchanged colour returns early, sparing a repaint of both card and badge.
    if (color == m_color)
        return;
    m_color = color;
    // m_badge is declared as QWidget but always holds the KpiBadge made in the constructor.
    static_cast<KpiBadge*>(m_badge)->setColor(color);
    update();
}

void KpiCard::setNote(const QString& note, const QColor& pill)
{
    // Stored even when invalid, so noteColor() tells a pill from a plain line.
    m_noteColor = pill;
    // A valid pill colours the text and puts it on onColor at alpha 235 with 9 px rounded corners;
    // an invalid one only sets the text colour to valueColor.
    if (pill.isValid())
        m_note->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 9px; padding: 1px 8px;")
                                  .arg(style::css(pill), style::css(style::withAlpha(style::onColor(), 235))));
    else
        style::setTextColor(m_note, m_extra.valueColor);
    m_note->setText(note);
    // The note is shown only for a non-empty text, so an empty string hides it again.
    m_note->setVisible(!note.isEmpty());
}

QString KpiCard::note() const { return m_note->text(); }

void KpiCard::setCompact(bool compact)
{
    // Compact gives badge 44, margins 12 and 14, spacing 10 and minimum width 180; false restores
    // 60, 16, 14 and 210, so the call can be undone.
    static_cast<KpiBadge*>(m_badge)->setDiameter(compact ? 44 : 60);
    layout()->setContentsMargins(compact ? QMargins(12, 14, 12, 14) : QMargins(16, 16, 16, 16));
    static_cast<QHBoxLayout*>(layout())->setSpacing(compact ? 10 : 14);
    setMinimumWidth(compact ? kCompactMinimumWidth : kMinimumWidth);
}

void KpiCard::focusInEvent(QFocusEvent* event)
{
    // The base handler runs first so LinkCard's behaviour is kept; update() then adds or removes
    // the focus ring.
    LinkCard::focusInEvent(event);
    update();
}

void KpiCard::focusOutEvent(QFocusEvent* event)
{
    LinkCard::focusOutEvent(event);
    update();
}

void KpiCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_color);
    // Corner radius 12; the ring, inset by 1.5 with a 3-point pen, stays inside the widget, and
    // its radius of 11 follows the outer curve.
    p.drawRoundedRect(QRectF(rect()), 12, 12);
    if (hasFocus()) {
        p.setPen(QPen(style::focusRing(), 3));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 11, 11);
    }
}

} // namespace velmora::ui
