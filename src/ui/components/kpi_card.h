#pragma once

#include <QColor>
#include <QFrame>

namespace velmora::ui {

class ElidedLabel;
class FitLabel;

// The four extra colours of a KpiCard; the last one is the value's text colour.
struct KpiColors {
    QColor first = Qt::white;
    QColor second = Qt::white;
    QColor third = Qt::white;
    QColor valueColor = Qt::white;
};

// A figure on a coloured card: a round badge with the icon, the title over the value. A value
// wider than the card is drawn smaller, never cut; a title wider than the card is drawn smaller
// too, and only below 14 px cut with "…" and shown whole in its tooltip.
class KpiCard : public QFrame {
    Q_OBJECT
public:
    static constexpr int kMinimumWidth = 210;

    KpiCard(const QString& title, const QString& value, const QString& iconName, const QColor& color,
        const KpiColors& extra = KpiColors(), QWidget* parent = nullptr);

    QString title() const;
    void setTitle(const QString& title);
    QString value() const;
    void setValue(const QString& value);
    FitLabel* valueLabel() const { return m_value; }
    ElidedLabel* titleLabel() const { return m_title; }
    QColor color() const { return m_color; }
    // The card's colour (a figure whose sign changes it: a profit green or red).
    void setColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    KpiColors m_extra;
    QWidget* m_badge = nullptr;
    ElidedLabel* m_title = nullptr;
    FitLabel* m_value = nullptr;
};

} // namespace velmora::ui
