#pragma once

#include "ui/components/link_card.h"
#include "ui/components/style.h"

#include <QColor>

class QLabel;

namespace velmora::ui {

class ElidedLabel;
class FitLabel;

// The four extra colours of a KpiCard; the last one is the value's text colour.
struct KpiColors {
    QColor first = style::onColor();
    QColor second = style::onColor();
    QColor third = style::onColor();
    QColor valueColor = style::onColor();
};

// A figure on a coloured card: a round badge with the icon, the title over the value, and an
// optional note under the value (a change against the previous period on a light pill in its own
// colour, or a plain line). A value wider than the card is drawn smaller, never cut; a title
// wider than the card is drawn smaller too, and only below 14 px cut with "…" and shown whole in
// its tooltip. A card made a link takes the keyboard focus (a ring shows it) and reports
// activated() on a click, Enter or Space.
class KpiCard : public LinkCard {
    Q_OBJECT
public:
    static constexpr int kMinimumWidth = 210;
    static constexpr int kCompactMinimumWidth = 180;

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
    // Hidden when empty; pill: the text's colour on a light pill, invalid for a plain line.
    void setNote(const QString& note, const QColor& pill = QColor());
    QString note() const;
    QColor noteColor() const { return m_noteColor; }

    // A smaller badge and margins, for five cards in a row.
    void setCompact(bool compact);

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QColor m_color;
    KpiColors m_extra;
    QWidget* m_badge = nullptr;
    ElidedLabel* m_title = nullptr;
    FitLabel* m_value = nullptr;
    QLabel* m_note = nullptr;
    QColor m_noteColor;
};

} // namespace velmora::ui
