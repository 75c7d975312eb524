/*
 * Lays out the period drop-down and the custom date buttons, and keeps m_kind and m_custom in step
 * with them. Each change of kind passes through the drop-down: setKind() and setCustom() only move
 * its index, and onIndexChanged() stores the kind, shows or hides the dates and emits
 * periodChanged(). Date picks edit m_custom directly. updateDates() writes the dates back to the
 * buttons with their signals blocked. period() turns the kind, today and the custom range into
 * actual dates.
 */
#include "ui/components/period_selector.h"

#include "ui/components/date_button.h"
#include "ui/components/drop_down.h"
#include "ui/components/style.h"
#include "util/clock.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>

namespace velmora::ui {

using namespace reporting;

namespace {
QLabel* caption(const QString& text, QWidget* buddy)
{
    QLabel* label = style::label(text, 14, QFont::DemiBold, style::text());
    label->setBuddy(buddy);
    return label;
}
} // namespace

PeriodSelector::PeriodSelector(PeriodKind initial, QWidget* parent)
    : QWidget(parent)
    , m_kind(initial)
{
    setObjectName(QStringLiteral("periodSelector"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);

    m_dropDown = new DropDown;
    m_dropDown->setObjectName(QStringLiteral("periodeSelector"));
    m_dropDown->setAccessibleName(QStringLiteral("Période"));
    for (PeriodKind kind : periodKinds())
        m_dropDown->addItem(periodKindLabel(kind), int(kind));
    // This runs before the drop-down is connected, so onIndexChanged() is not called here; m_kind
    // already holds initial from the initialiser.
    m_dropDown->setCurrentIndex(int(periodKinds().indexOf(initial)));
    // Wide enough for its longest entry beside the arrow it draws.
    m_dropDown->setMinimumWidth(QFontMetrics(style::font(14)).horizontalAdvance(periodKindLabel(PeriodKind::Personnalisee)) + 76);
    row->addWidget(caption(QStringLiteral("Période"), m_dropDown));
    row->addWidget(m_dropDown);

    m_dates = new QWidget;
    auto* dates = new QHBoxLayout(m_dates);
    dates->setContentsMargins(0, 0, 0, 0);
    dates->setSpacing(8);
    m_start = new DateButton(QStringLiteral("Date début"));
    m_start->setObjectName(QStringLiteral("periodStartButton"));
    m_start->setAccessibleName(QStringLiteral("Du"));
    m_end = new DateButton(QStringLiteral("Date fin"));
    m_end->setObjectName(QStringLiteral("periodEndButton"));
    m_end->setAccessibleName(QStringLiteral("Au"));
    dates->addWidget(caption(QStringLiteral("Du"), m_start));
    dates->addWidget(m_start);
    dates->addWidget(caption(QStringLiteral("au"), m_end));
    dates->addWidget(m_end);
    row->addWidget(m_dates);
    setTabOrder(m_dropDown, m_start);
    setTabOrder(m_start, m_end);

    connect(m_dropDown, &QComboBox::currentIndexChanged, this, &PeriodSelector::onIndexChanged);
    connect(m_start, &DateButton::datePicked, this, [this](const QDate& d) { onDatePicked(true, d); });
    connect(m_end, &DateButton::datePicked, this, [this](const QDate& d) { onDatePicked(false, d); });
    // Hides the date buttons unless the first kind is the custom one.
    updateDates();
}

Period PeriodSelector::period(const QDate& today) const { return periodOf(m_kind, today, m_custom); }

void PeriodSelector::setKind(PeriodKind kind)
{
    // A kind not in periodKinds() gives -1, which clears the selection; onIndexChanged() ignores
    // -1 and keeps the old kind. When the index is already current, nothing changes and no signal
    // is sent.
    const int index = int(periodKinds().indexOf(kind));
    if (m_dropDown->currentIndex() != index)
        m_dropDown->setCurrentIndex(index); // reports through onIndexChanged
}

void PeriodSelector::setCustom(const Period& period)
{
    // An invalid period is ignored, and the kind stays as it was.
    if (!period.isValid())
        return;
    m_custom = period;
    // Switching the kind lets onIndexChanged() update and signal once. m_custom is already valid,
    // so it is not replaced there.
    if (m_kind != PeriodKind::Personnalisee) {
        setKind(PeriodKind::Personnalisee);
        return;
    }
    updateDates();
    Q_EMIT periodChanged();
}

void PeriodSelector::onIndexChanged(int index)
{
    // An index outside the list, such as -1 after the selection is cleared, changes nothing.
    if (index < 0 || index >= periodKinds().size())
        return;
    const PeriodKind kind = periodKinds().at(index);
    // A custom period starts on the one shown until then.
    if (kind == PeriodKind::Personnalisee && !m_custom.isValid())
        m_custom = period(Clock::now().date());
    // m_kind is set only after the custom range is filled, so the period() call above still
    // computes the previous kind's dates.
    m_kind = kind;
    updateDates();
    Q_EMIT periodChanged();
}

void PeriodSelector::onDatePicked(bool start, const QDate& date)
{
    // With a range of days 5 to 10, picking day 12 as the start gives 12 to 12. Picking day 3 as
    // the end gives 3 to 3.
    if (start) {
        m_custom.first = date;
        if (m_custom.last < date)
            m_custom.last = date;
    } else {
        m_custom.last = date;
        if (m_custom.first > date)
            m_custom.first = date;
    }
    updateDates();
    Q_EMIT periodChanged();
}

void PeriodSelector::updateDates()
{
    const bool custom = m_kind == PeriodKind::Personnalisee;
    m_dates->setVisible(custom);
    // While hidden, the buttons are not updated. They get the current range when custom is chosen
    // again.
    if (!custom)
        return;
    // Both buttons' signals are blocked while their dates are set, so this write-back cannot reach
    // onDatePicked() and emit periodChanged() a second time.
    const QSignalBlocker a(m_start);
    const QSignalBlocker b(m_end);
    m_start->setDate(m_custom.first);
    m_end->setDate(m_custom.last);
}

} // namespace velmora::ui
