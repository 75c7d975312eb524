#pragma once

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
    QColor valueColor = Qt::white; // the value's text
};

// The figures of a screen: an optional title bar over a row of cards of equal width.
class FigureRow : public QWidget {
    Q_OBJECT
public:
    FigureRow(const QString& title, const QList<FigureInfo>& figures, QWidget* parent = nullptr);

    SectionTitle* titleBar() const { return m_title; } // null without a title
    KpiCard* card(const QString& name) const;
    void setValue(const QString& name, const QString& value);

private:
    SectionTitle* m_title = nullptr;
    QList<KpiCard*> m_cards;
};

} // namespace velmora::ui
