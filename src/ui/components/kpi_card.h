#pragma once

#include <QColor>
#include <QFrame>

class QLabel;

namespace velmora::ui {

// The four extra colours of a KpiCard; the last one is the value's text colour.
struct KpiColors {
    QColor first = Qt::white;
    QColor second = Qt::white;
    QColor third = Qt::white;
    QColor valueColor = Qt::white;
};

// A figure on a coloured card: a round badge with the icon, the title over the value.
class KpiCard : public QFrame {
    Q_OBJECT
public:
    KpiCard(const QString& title, const QString& value, const QString& iconName, const QColor& color,
        const KpiColors& extra = KpiColors(), QWidget* parent = nullptr);

    QString title() const;
    QString value() const;
    void setValue(const QString& value);
    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    KpiColors m_extra;
    QLabel* m_title = nullptr;
    QLabel* m_value = nullptr;
};

} // namespace velmora::ui
