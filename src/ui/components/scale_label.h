#pragma once

#include <QColor>
#include <QWidget>

namespace velmora::ui {

// One centred line of text that can be drawn scaled about its centre (for entrance
// animations); its place in the layout does not change with the scale.
class ScaleLabel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qreal scale READ scale WRITE setScale)
public:
    ScaleLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    qreal scale() const { return m_scale; }
    void setScale(qreal scale);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QColor m_color;
    qreal m_scale = 1;
};

} // namespace velmora::ui
