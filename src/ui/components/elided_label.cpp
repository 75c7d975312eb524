/*
 * Keeps the full text and recomputes the shown text whenever the text, the shrink settings or the
 * size change. elide() can step the font down one pixel at a time until the text fits or the
 * minimum is reached. It then cuts whatever still overflows with a right ellipsis.
 */
#include "ui/components/elided_label.h"

namespace velmora::ui {

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent)
    : QLabel(parent)
{
    // An ignored width lets layouts make the label narrower than its text.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setFullText(text);
}

void ElidedLabel::setFullText(const QString& text)
{
    m_full = text;
    setToolTip(text);
    elide();
}

QSize ElidedLabel::minimumSizeHint() const { return { 0, QLabel::minimumSizeHint().height() }; }

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::setShrinkable(const QFont& font, int minimumPixelSize)
{
    m_fullFont = font;
    m_minimumPixelSize = minimumPixelSize;
    setFont(font);
    setMinimumHeight(QFontMetrics(font).height());
    elide();
}

void ElidedLabel::elide()
{
    const int w = contentsRect().width();
    if (m_minimumPixelSize > 0 && w > 0) {
        QFont f = m_fullFont;
        while (f.pixelSize() > m_minimumPixelSize && QFontMetrics(f).horizontalAdvance(m_full) > w)
            f.setPixelSize(f.pixelSize() - 1);
        if (f != font())
            setFont(f);
    }
    setText(w > 0 ? fontMetrics().elidedText(m_full, Qt::ElideRight, w) : m_full);
}

} // namespace velmora::ui
