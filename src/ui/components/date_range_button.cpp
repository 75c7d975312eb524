/*
 * Holds an optional date range and shows it as "start - end", or the placeholder while there is
 * none. Each click builds a new popup with two calendars and Annuler/Valider buttons. The popup
 * deletes itself on close, and its destruction clears the three member pointers, so they are
 * non-null only while it exists. The range changes only through accept, which reads both
 * calendars, closes the popup and then calls setRange.
 */
#include "ui/components/date_range_button.h"

#include "ui/components/calendar_popup.h"
#include "ui/components/style.h"
#include "util/clock.h"
#include "util/format.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

namespace velmora::ui {

DateRangeButton::DateRangeButton(const QString& placeholder, QWidget* parent)
    : PickerButton(placeholder, QStringLiteral("date_range"), parent)
{
    connect(this, &QPushButton::clicked, this, &DateRangeButton::openPicker);
    updateText();
}

void DateRangeButton::setRange(const std::optional<DateRange>& range)
{
    // An equal range, or two empty ones, emits nothing.
    if (range == m_range)
        return;
    m_range = range;
    updateText();
    Q_EMIT rangeChanged(m_range);
}

void DateRangeButton::updateText()
{
    setText(m_range
            ? QStringLiteral("%1 - %2").arg(format::date(m_range->start.startOfDay()), format::date(m_range->end.startOfDay()))
            : placeholder());
}

void DateRangeButton::openPicker()
{
    auto* popup = new QFrame(this, Qt::Popup);
    popup->setObjectName(QStringLiteral("dateRangePicker"));
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setFrameShape(QFrame::StyledPanel);
    m_picker = popup;

    // Today is clamped into the bounds, so a fresh picker never opens on a day outside them. For
    // example, with a maximum before today, both calendars open on the maximum.
    const QDate today = std::clamp(Clock::now().date(), minimum(), maximum());
    m_start = frenchCalendar(m_range ? m_range->start : today, minimum(), maximum());
    m_start->setObjectName(QStringLiteral("startCalendar"));
    // The end calendar's minimum starts at the start calendar's selected date, so no end before
    // the start can be picked.
    m_end = frenchCalendar(m_range ? m_range->end : today, m_start->selectedDate(), maximum());
    m_end->setObjectName(QStringLiteral("endCalendar"));

    auto* grid = new QGridLayout(popup);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setHorizontalSpacing(14);
    const auto heading = [](const QString& text, QWidget* buddy) {
        QLabel* l = style::label(text, 14, QFont::DemiBold, style::primaryDeep());
        l->setBuddy(buddy);
        return l;
    };
    grid->addWidget(heading(QStringLiteral("Du"), m_start), 0, 0);
    grid->addWidget(heading(QStringLiteral("Au"), m_end), 0, 1);
    grid->addWidget(m_start, 1, 0);
    grid->addWidget(m_end, 1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("Annuler"));
    cancel->setObjectName(QStringLiteral("rangeCancelButton"));
    auto* validate = new QPushButton(QStringLiteral("Valider"));
    validate->setObjectName(QStringLiteral("rangeValidateButton"));
    for (QPushButton* b : { cancel, validate }) {
        b->setAutoDefault(false);
        b->setCursor(Qt::PointingHandCursor);
        buttons->addWidget(b);
    }
    validate->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 8px; padding: 7px 16px;"
                       " font-weight: 600; }")
            .arg(style::css(style::primaryDeep()), style::css(style::onColor()))
        + style::focusCss(QStringLiteral("QPushButton")));
    cancel->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 1px solid %2; border-radius: 8px;"
                                         " padding: 7px 16px; }")
                              .arg(style::css(style::card()), style::css(style::border()))
        + style::focusCss(QStringLiteral("QPushButton")));
    grid->addLayout(buttons, 2, 0, 1, 2);

    // The end never comes before the start.
    connect(m_start, &QCalendarWidget::selectionChanged, popup, [this] { m_end->setMinimumDate(m_start->selectedDate()); });
    // Both dates are captured before close(), because closing lets the popup and its calendars be
    // deleted, and the destroyed handler then nulls m_start and m_end.
    const auto accept = [this, popup] {
        const DateRange chosen { m_start->selectedDate(), m_end->selectedDate() };
        popup->close();
        setRange(chosen);
    };
    // Each connection uses the popup as its context, so it goes away together with the popup.
    connect(validate, &QPushButton::clicked, popup, accept);
    connect(cancel, &QPushButton::clicked, popup, &QWidget::close);
    // Enter on the start calendar moves the focus to the end calendar instead of validating. Enter
    // on the end calendar validates.
    connect(m_start, &QCalendarWidget::activated, popup, [this] { m_end->setFocus(); });
    connect(m_end, &QCalendarWidget::activated, popup, accept);
    connect(popup, &QObject::destroyed, this, [this] {
        m_picker = nullptr;
        m_start = nullptr;
        m_end = nullptr;
    });
    setTabOrder(m_start, m_end);
    setTabOrder(m_end, cancel);
    setTabOrder(cancel, validate);

    popup->adjustSize();
    // The popup is a top-level window, so its position under the button's left edge is given in
    // global coordinates.
    popup->move(mapToGlobal(QPoint(0, height())));
    popup->show();
    m_start->setFocus();
}

} // namespace velmora::ui
