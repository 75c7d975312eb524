#pragma once

#include <QLabel>

namespace velmora::ui {

// A one-line label that cuts its text with an ellipsis to the width it is given; the full
// text stays readable through fullText() and the tooltip. A shrinkable one first draws the
// text smaller (down to a minimum pixel size) and cuts it only when that is not enough.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(const QString& text = {}, QWidget* parent = nullptr);

    void setFullText(const QString& text);
    QString fullText() const { return m_full; }
    // Shrinks from font down to minimumPixelSize before cutting; the height stays that of font.
    void setShrinkable(const QFont& font, int minimumPixelSize);
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void elide();

    QString m_full;
    QFont m_fullFont;
    int m_minimumPixelSize = 0; // 0: never shrinks
};

} // namespace velmora::ui
