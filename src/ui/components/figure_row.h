#pragma once

#include "ui/components/style.h"

#include <QColor>
#include <QList>
#include <QWidget>

class QHBoxLayout;

namespace velmora::ui {

class KpiCard;
class SectionTitle;

// One figure card: found by tests and people as "kpi" + name.
struct FigureInfo {
    QString name;
    QString title;
    QString icon;
    QColor color;
    QColor valueColor = style::onColor(); // the value's text
};

// The figures of a screen: an optional title bar over a row of cards of equal width.
class FigureRow : public QWidget {
    Q_OBJECT
public:
    FigureRow(const QString& title, const QList<FigureInfo>& figures, QWidget* parent = nullptr);

    SectionTitle* titleBar() const { return m_title; } // null without a title
    KpiCard* card(const QString& name) const;
    void setValue(const QString& name, const QString& value);
    // Cards as wide as in a row of that many (an empty space after them).
    void reserveColumns(int columns);
    // Compact cards (five in a row).
    void setCompact(bool compact);
    // A card's note (see KpiCard::setNote); the cards of the row keep one height.
    void setNote(const QString& name, const QString& note, const QColor& pill = QColor());

private:
    void equalizeHeights();

    SectionTitle* m_title = nullptr;
    QList<KpiCard*> m_cards;
    QHBoxLayout* m_row = nullptr;
};

} // namespace velmora::ui
