#include "ui/components/date_button.h"

#include "ui/components/icons.h"
#include "ui/components/style.h"
#include "util/clock.h"
#include "util/format.h"

#include <QCalendarWidget>
#include <QVBoxLayout>

namespace velmora::ui {

DateButton::DateButton(const QString& placeholder, QWidget* parent)
    : QPushButton(parent)
    , m_placeholder(placeholder)
{
    setCursor(Qt::PointingHandCursor);
    setAutoDefault(false);
    setIcon(icons::icon(QStringLiteral("calendar_today"), style::tealDeep(), 18));
    setStyleSheet(QStringLiteral("QPushButton { background: white; border: 1px solid %1; border-radius: 8px;"
                                 " padding: 7px 12px; font-size: 14px; color: #212121; text-align: left; }")
                      .arg(style::css(style::border()))
        + style::focusCss(QStringLiteral("QPushButton")));
    connect(this, &QPushButton::clicked, this, &DateButton::openCalendar);
    updateText();
}

void DateButton::setDate(const std::optional<QDate>& date)
{
    if (date == m_date)
        return;
    m_date = date;
    updateText();
    Q_EMIT dateChanged(m_date);
}

void DateButton::setRange(const QDate& minimum, const QDate& maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

void DateButton::updateText() { setText(m_date ? format::date(m_date->startOfDay()) : m_placeholder); }

void DateButton::openCalendar()
{
    auto* popup = new QWidget(this, Qt::Popup);
    popup->setObjectName(QStringLiteral("datePopup"));
    popup->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(popup);
    layout->setContentsMargins(4, 4, 4, 4);
    m_calendar = new QCalendarWidget;
    m_calendar->setObjectName(QStringLiteral("calendar"));
    m_calendar->setLocale(QLocale(QLocale::French, QLocale::France));
    m_calendar->setGridVisible(false);
    m_calendar->setDateRange(m_minimum, m_maximum);
    m_calendar->setSelectedDate(m_date.value_or(Clock::now().date()));
    layout->addWidget(m_calendar);
    connect(m_calendar, &QCalendarWidget::activated, this, [this, popup](const QDate& d) {
        popup->close();
        setDate(d);
    });
    connect(m_calendar, &QCalendarWidget::clicked, this, [this, popup](const QDate& d) {
        popup->close();
        setDate(d);
    });
    connect(popup, &QObject::destroyed, this, [this] { m_calendar = nullptr; });
    popup->adjustSize();
    popup->move(mapToGlobal(QPoint(0, height())));
    popup->show();
    m_calendar->setFocus();
}

} // namespace velmora::ui
