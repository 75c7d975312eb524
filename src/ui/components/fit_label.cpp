/*
 * Shrinks the font of a one-line label until its text fits the label's width, never below the
 * minimum pixel size. The height is fixed from the full font, and the fit is redone on each text
 * change and resize.
 */
#include "ui/components/fit_label.h"

namespace velmora::ui {

FitLabel::FitLabel(const QString& text, const QFont& font, int minimumPixelSize, QWidget* parent)
    : QLabel(text, parent)
    , m_full(font)
    , m_minimum(minimumPixelSize)
{
    setFont(font);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // The height always comes from the full font, so it stays the same however far the text is
    // shrunk.
    setFixedHeight(QFontMetrics(font).height());
}

void FitLabel::setText(const QString& text)
{
    QLabel::setText(text);
    fit();
}

QSize FitLabel::sizeHint() const { return { QFontMetrics(m_full).horizontalAdvance(text()), QFontMetrics(m_full).height() }; }

QSize FitLabel::minimumSizeHint() const { return { 0, QFontMetrics(m_full).height() }; }

void FitLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    fit();
}

void FitLabel::fit()
{
    const int width = contentsRect().width();
    QFont f = m_full;
    // A zero width, before the first layout, keeps the full font.
    if (width > 0) {
        // Steps down from the full size, e.g. from 16 with minimum 11, and stops at the first size
        // that fits, say 13. If none above the minimum fits, the check below falls back to the
        // minimum.
        for (int size = m_full.pixelSize(); size > m_minimum; --size) {
            f.setPixelSize(size);
            if (QFontMetrics(f).horizontalAdvance(text()) <= width)
                break;
        }
        if (QFontMetrics(f).horizontalAdvance(text()) > width)
            f.setPixelSize(m_minimum);
    }
    if (f != font())
        setFont(f);
}

} // namespace velmora::ui
