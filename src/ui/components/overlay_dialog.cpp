/*
 * Shows a modal frameless dialog stretched over its context's top-level window. On each show it
 * grabs that window, blurs the picture if asked, covers the window and centres the box. The box is
 * sized by boxSizeFor from the preferred size, or from the fitted body height, then clamped by the
 * constraints. Painting draws the snapshot, or a grey fill, and then the barrier colour over it.
 * Outside clicks, Escape, reject() and close all depend on m_dismissible. Layout requests from the
 * body's content reach the event filter and place the box again on the next event-loop turn.
 */
#include "ui/components/overlay_dialog.h"

#include "ui/components/style.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QGraphicsBlurEffect>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace velmora::ui {

namespace {
// Renders the pixmap through a QGraphicsBlurEffect in a throwaway scene, working in device pixels:
// radius 8 at a ratio of 2 blurs 16 device pixels, and the result gets the ratio back. A null
// source or a radius of 0 or less returns the source unchanged.
QPixmap blurred(const QPixmap& source, qreal radius)
{
    if (source.isNull() || radius <= 0)
        return source;
    const qreal dpr = source.devicePixelRatio();
    QPixmap plain = source;
    // With a ratio of 1, scene units equal device pixels, so the render below covers the whole
    // image.
    plain.setDevicePixelRatio(1.0);
    QGraphicsScene scene;
    auto* item = new QGraphicsPixmapItem(plain);
    auto* blur = new QGraphicsBlurEffect;
    blur->setBlurRadius(radius * dpr);
    blur->setBlurHints(QGraphicsBlurEffect::QualityHint);
    item->setGraphicsEffect(blur);
    scene.addItem(item);
    QImage out(plain.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    scene.render(&p, QRectF(out.rect()), QRectF(plain.rect()));
    p.end();
    QPixmap result = QPixmap::fromImage(out);
    result.setDevicePixelRatio(dpr);
    return result;
}
} // namespace

OverlayDialog::OverlayDialog(QWidget* context)
    : QDialog(context ? context->window() : nullptr, Qt::Dialog | Qt::FramelessWindowHint)
    , m_context(context)
{
    setModal(true);
    m_box = new QWidget(this);
    m_box->setObjectName(QStringLiteral("dialogBox"));
    m_box->setAttribute(Qt::WA_StyledBackground);
    m_box->setStyleSheet(QStringLiteral("#dialogBox { background: %1; border-radius: 12px; }").arg(style::css(style::card())));
    auto* shadow = new QGraphicsDropShadowEffect(m_box);
    shadow->setBlurRadius(24);
    shadow->setOffset(0, 6);
    shadow->setColor(style::withAlpha(style::shadow(), 70));
    m_box->setGraphicsEffect(shadow);
}

void OverlayDialog::setBarrierColor(const QColor& color)
{
    m_barrier = color;
    update();
}

void OverlayDialog::setBlurRadius(qreal radius) { m_blur = radius; }

void OverlayDialog::setDismissible(bool dismissible) { m_dismissible = dismissible; }

void OverlayDialog::setBoxPreferredSize(const QSize& size)
{
    m_preferred = size;
    placeBox();
}

void OverlayDialog::setBoxConstraints(const BoxConstraints& constraints)
{
    m_constraints = constraints;
    placeBox();
}

void OverlayDialog::fitHeightTo(QScrollArea* body)
{
    m_fitBody = body;
    // The filter goes on the content, not on the scroll area, because the content is what posts
    // LayoutRequest when lines change.
    if (body && body->widget())
        body->widget()->installEventFilter(this);
    placeBox();
}

int OverlayDialog::fittedHeight(int width) const
{
    QLayout* layout = m_box->layout();
    QWidget* content = m_fitBody->widget();
    if (!layout || !content)
        return m_box->sizeHint().height();
    // The items of the box's column at that width, the body's content shown whole.
    const QMargins margins = layout->contentsMargins();
    const int frame = 2 * m_fitBody->frameWidth();
    const int inner = width - margins.left() - margins.right();
    // The content is measured at the column's inner width less the frame on both sides, so it is
    // shown whole without scrolling.
    const int contentHeight
        = content->hasHeightForWidth() ? content->heightForWidth(inner - frame) : content->sizeHint().height();
    int others = margins.top() + margins.bottom();
    int shown = 0;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->isEmpty())
            continue;
        ++shown;
        // The body still counts in shown for spacing; its own height is contentHeight plus frame,
        // added at the end.
        if (item->widget() != m_fitBody)
            others += item->hasHeightForWidth() ? item->heightForWidth(inner) : item->sizeHint().height();
    }
    // Spacing lies between shown items only: a header, body and footer with spacing 8 add 16.
    others += std::max(0, shown - 1) * std::max(0, layout->spacing());
    return others + contentHeight + frame;
}

QSize OverlayDialog::boxSizeFor(const QSize& window) const
{
    const QSize pref = m_preferred.isValid() ? m_preferred : m_box->sizeHint();
    // wanted is raised to lo, then capped at min(hi, fraction of the window) and never below 0, so
    // the window cap wins over lo: lo 400 in a 400-high window at 0.95 gives 380.
    const auto fit = [](int wanted, int lo, int hi, int windowExtent, qreal fraction) {
        const int limit = std::min(hi, int(windowExtent * fraction));
        return std::max(0, std::min(std::max(wanted, lo), limit));
    };
    const int width
        = fit(pref.width(), m_constraints.minWidth, m_constraints.maxWidth, window.width(), m_constraints.maxWidthFraction);
    // The height is fitted at the clamped width, so wrapped content is measured as it will be
    // shown.
    const int wantedHeight = m_fitBody ? fittedHeight(width) : pref.height();
    return { width,
        fit(wantedHeight, m_constraints.minHeight, m_constraints.maxHeight, window.height(), m_constraints.maxHeightFraction) };
}

bool OverlayDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The body's content changed its layout (a line added, a message shown): fit again once it
    // is laid out.
    if (m_fitBody && watched == m_fitBody->widget() && event->type() == QEvent::LayoutRequest)
        QTimer::singleShot(0, this, [this] { placeBox(); });
    return QDialog::eventFilter(watched, event);
}

void OverlayDialog::coverWindow()
{
    QWidget* win = parentWidget();
    if (win) {
        // The dialog is a top-level window, so the window's position is taken in global
        // coordinates.
        setGeometry(QRect(win->mapToGlobal(QPoint(0, 0)), win->size()));
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        setGeometry(screen->availableGeometry());
    }
}

void OverlayDialog::takeSnapshot()
{
    QWidget* win = parentWidget();
    // A hidden window gives no snapshot, and paintEvent then fills with grey.
    m_snapshot = win && win->isVisible() ? blurred(win->grab(), m_blur) : QPixmap();
}

void OverlayDialog::placeBox()
{
    const QSize s = boxSizeFor(size());
    m_box->setGeometry(QRect(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s));
}

void OverlayDialog::showEvent(QShowEvent* event)
{
    m_dismissedOutside = false;
    // The grab happens before the dialog covers the window and is shown, so the dialog itself is
    // not in the picture.
    takeSnapshot();
    coverWindow();
    placeBox();
    QDialog::showEvent(event);
}

void OverlayDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    placeBox();
}

void OverlayDialog::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!m_snapshot.isNull())
        p.drawPixmap(rect(), m_snapshot);
    else
        p.fillRect(rect(), style::rowGrey());
    // The barrier's alpha sets how much the snapshot is darkened.
    p.fillRect(rect(), m_barrier);
}

void OverlayDialog::mousePressEvent(QMouseEvent* event)
{
    if (!m_box->geometry().contains(event->position().toPoint()) && m_dismissible) {
        m_dismissedOutside = true;
        reject();
        return;
    }
    QDialog::mousePressEvent(event);
}

void OverlayDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        if (m_dismissible) {
            m_dismissedOutside = true;
            // Escape is always accepted, so a non-dismissible dialog never passes it on to
            // QDialog's default handling.
            QDialog::reject();
        }
        event->accept();
        return;
    }
    // Enter presses the focused button only: there is no default button to answer by accident.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        if (auto* button = qobject_cast<QAbstractButton*>(focusWidget()))
            button->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void OverlayDialog::reject()
{
    // A non-dismissible dialog is only closed through done() by its own buttons.
    if (!m_dismissible)
        return;
    QDialog::reject();
}

void OverlayDialog::closeEvent(QCloseEvent* event)
{
    // Blocks the close only while visible.
    if (!m_dismissible && isVisible()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace velmora::ui
