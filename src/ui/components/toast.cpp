/*
 * Shows a coloured message frame as a direct child of the anchor's window, centred near its bottom
 * edge. The static helpers all go through show(), which first removes any toast already in that
 * window. A single-shot timer and the optional action button both end in close(), and the toast
 * deletes itself on close. While it lives, the toast filters its window's events so that it
 * follows resizes and stays above siblings added later.
 */
#include "ui/components/toast.h"

#include "ui/components/icons.h"
#include "ui/components/style.h"
#include "util/error.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace velmora::ui {

namespace {
// Every live toast carries this object name. clearAll() and current() find toasts by it, so a
// toast stops counting as shown once the name is cleared.
const char* kName = "toast";
}

Toast::Toast(QWidget* window, Kind kind, const QString& text, int ms)
    : QFrame(window)
    , m_kind(kind)
    , m_duration(ms)
{
    setObjectName(QString::fromLatin1(kName));
    // The array is indexed by the Kind value, so its order must follow the enum: Success, Error,
    // Info, Warning.
    static const char* const kinds[] = { "success", "error", "info", "warning" };
    setProperty("kind", QString::fromLatin1(kinds[int(kind)]));
    setAttribute(Qt::WA_StyledBackground);
    // Both the timer's close() and the action button's close() end up deleting the toast.
    setAttribute(Qt::WA_DeleteOnClose);
    const QColor bg = kind == Kind::Success ? style::success()
        : kind == Kind::Error               ? style::danger()
        : kind == Kind::Warning             ? style::warning()
                                            : style::slate();
    setStyleSheet(QStringLiteral("#toast { background: %1; border-radius: 8px; }").arg(style::css(bg)));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(10);
    const QString icon = kind == Kind::Success ? QStringLiteral("check_circle")
        : kind == Kind::Error                  ? QStringLiteral("error_outline")
        : kind == Kind::Warning                ? QStringLiteral("warning_amber")
                                               : QStringLiteral("info");
    row->addWidget(icons::label(icon, style::onColor(), 22));
    m_label = new QLabel(text);
    m_label->setObjectName(QStringLiteral("toastText"));
    m_label->setTextFormat(Qt::PlainText); // messages carry outside text (server answers, file names)
    m_label->setWordWrap(true);
    m_label->setFont(style::font(15, QFont::Medium));
    style::setTextColor(m_label, style::onColor());
    row->addWidget(m_label, 1);

    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &QWidget::close);
    // A negative duration is clamped, e.g. -5 becomes 0, and the toast then closes on the next
    // turn of the event loop.
    m_timer->start(std::max(0, ms));

    // Lets eventFilter re-place and raise the toast when the window resizes or gains children.
    window->installEventFilter(this);
    place();
    raise();
    QFrame::show();
}

Toast* Toast::success(QWidget* anchor, const QString& text, int ms) { return show(anchor, Kind::Success, text, ms); }
Toast* Toast::error(QWidget* anchor, const QString& text, int ms) { return show(anchor, Kind::Error, text, ms); }
Toast* Toast::info(QWidget* anchor, const QString& text, int ms) { return show(anchor, Kind::Info, text, ms); }
Toast* Toast::warning(QWidget* anchor, const QString& text, int ms) { return show(anchor, Kind::Warning, text, ms); }

Toast* Toast::failure(QWidget* anchor, const QString& action, const QString& error, int ms)
{
    return show(anchor, Kind::Error, QStringLiteral("%1: %2").arg(action, error), ms);
}

Toast* Toast::failure(QWidget* anchor, const QString& action, const std::exception& error, int ms)
{
    return failure(anchor, action, errorMessage(error), ms);
}

Toast* Toast::show(QWidget* anchor, Kind kind, const QString& text, int ms)
{
    if (!anchor)
        return nullptr;
    QWidget* window = anchor->window();
    // One toast per window: any earlier toast is removed before the new one is built.
    clearAll(window);
    return new Toast(window, kind, text, ms);
}

void Toast::clearAll(QWidget* anchor)
{
    if (!anchor)
        return;
    // Toasts are always created as direct children of the window, so the search does not look
    // deeper.
    const auto toasts = anchor->window()->findChildren<Toast*>(QString::fromLatin1(kName), Qt::FindDirectChildrenOnly);
    for (Toast* t : toasts) {
        t->hide();
        // deleteLater() only deletes the toast once control returns to the event loop. Clearing
        // the name right away stops current(), or a following clearAll(), from returning this
        // dying toast.
        t->setObjectName(QString());
        t->deleteLater();
    }
}

Toast* Toast::current(QWidget* anchor)
{
    if (!anchor)
        return nullptr;
    return anchor->window()->findChild<Toast*>(QString::fromLatin1(kName), Qt::FindDirectChildrenOnly);
}

void Toast::setAction(const QString& text, std::function<void()> then)
{
    if (!m_action) {
        m_action = new QPushButton;
        m_action->setObjectName(QStringLiteral("toastAction"));
        m_action->setCursor(Qt::PointingHandCursor);
        m_action->setFlat(true);
        m_action->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none;"
                                               " font-size: 14px; font-weight: 700; padding: 4px 8px; }"
                                               "QPushButton:hover { background: %2; border-radius: 6px; }")
                                    .arg(style::css(style::onColor()), style::css(style::withAlpha(style::onColor(), 40))));
        static_cast<QHBoxLayout*>(layout())->addWidget(m_action);
    }
    m_action->setText(text);
    // Drops the handler from any earlier setAction call, so a second call replaces the action
    // instead of adding a second one.
    m_action->disconnect();
    connect(m_action, &QPushButton::clicked, this, [this, then = std::move(then)] {
        if (then)
            then();
        close();
    });
    // The new button can change the toast's height, so the toast is placed again to keep its
    // bottom margin.
    place();
}

QString Toast::text() const { return m_label->text(); }

void Toast::place()
{
    QWidget* window = parentWidget();
    if (!window)
        return;
    // Width example: a window 800 wide gives min(640, 752) = 640. A window 300 wide gives 252. A
    // window 200 wide gives 152, raised to 200 by the floor.
    const int maxWidth = std::min(640, window->width() - 48);
    setFixedWidth(std::max(200, maxWidth));
    adjustSize();
    // Centred horizontally, 24 px above the window's bottom edge.
    move((window->width() - width()) / 2, window->height() - height() - 24);
}

bool Toast::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)) {
        place();
        raise();
    }
    if (watched == parentWidget() && event->type() == QEvent::ChildAdded)
        QTimer::singleShot(0, this, [this] { raise(); });
    return QFrame::eventFilter(watched, event);
}

} // namespace velmora::ui
