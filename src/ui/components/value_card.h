#pragma once

#include <QColor>
#include <QFrame>

class QLabel;

namespace velmora::ui {

class FitLabel;

// A figure on a white card: the value in its colour, large and bold, over the label in grey.
// The value is never cut (it is drawn smaller when the card is narrow).
class ValueCard : public QFrame {
    Q_OBJECT
public:
    ValueCard(const QString& label, const QColor& color, QWidget* parent = nullptr);

    QString label() const;
    QString value() const;
    QColor color() const { return m_color; }
    void setValue(const QString& value);
    void setValue(const QString& value, const QColor& color);

private:
    QColor m_color;
    FitLabel* m_value = nullptr;
    QLabel* m_label = nullptr;
};

} // namespace velmora::ui
