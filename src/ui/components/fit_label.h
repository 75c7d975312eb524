#pragma once

#include <QLabel>

namespace velmora::ui {

// A one-line label that never cuts its text: when the text is wider than the label, the font
// shrinks (down to a minimum pixel size) until it fits. Its height stays that of the full size,
// so a row of such labels keeps its place when one of them shrinks.
class FitLabel : public QLabel {
    Q_OBJECT
public:
    FitLabel(const QString& text, const QFont& font, int minimumPixelSize = 11, QWidget* parent = nullptr);

    void setText(const QString& text);
    // The pixel size the text is drawn in now.
    int fittedPixelSize() const { return font().pixelSize(); }
    int fullPixelSize() const { return m_full.pixelSize(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit();

    QFont m_full;
    int m_minimum;
};

} // namespace velmora::ui
