#pragma once

#include "ui/components/link_card.h"

#include <QColor>

class QLabel;

namespace velmora::ui {

class FitLabel;

// A figure on a white card: the value in its colour, large and bold, over the label in grey, and
// optionally a note under them (a change against the previous period, in its own colour) and a
// detail line in grey. The value is never cut (it is drawn smaller when the card is narrow).
// A card made a link takes the keyboard focus and reports activated() on a click, Enter or Space.
class ValueCard : public LinkCard {
    Q_OBJECT
public:
    ValueCard(const QString& label, const QColor& color, QWidget* parent = nullptr);

    QString label() const;
    QString value() const;
    QColor color() const { return m_color; }
    void setValue(const QString& value);
    void setValue(const QString& value, const QColor& color);
    // Hidden when empty.
    void setNote(const QString& note, const QColor& color);
    QString note() const;
    QColor noteColor() const { return m_noteColor; }
    void setDetail(const QString& detail);
    QString detail() const;

private:
    QColor m_color;
    QColor m_noteColor;
    FitLabel* m_value = nullptr;
    QLabel* m_label = nullptr;
    QLabel* m_note = nullptr;
    QLabel* m_detail = nullptr;
};

} // namespace velmora::ui
