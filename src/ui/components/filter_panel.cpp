/*
 * Builds a filter area stacked from top to bottom: a section title with an optional add button, a
 * search line, an advanced-filters frame made on first use, a row of controls, a row of removable
 * chips and a status line. The lower parts stay hidden until something is placed in them. Each
 * named control is kept in m_controls, and its change signal goes through changed(), which emits
 * filtersChanged unless m_quiet is set. reset() sets m_quiet, empties every control, then emits
 * once. The sort drop-down and order button emit sortChanged instead, and the getters by name
 * return an empty value for an unknown name or a control of another type.
 */
#include "ui/components/filter_panel.h"

#include "ui/components/chip.h"
#include "ui/components/date_button.h"
#include "ui/components/date_range_button.h"
#include "ui/components/drop_down.h"
#include "ui/components/icons.h"
#include "ui/components/searchable_field.h"
#include "ui/components/section_title.h"
#include "ui/components/sort_order_button.h"
#include "ui/components/style.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora::ui {

namespace {
QLabel* smallLabel(const QString& text) { return style::label(text, 13, QFont::DemiBold, style::text()); }

QString boxCss()
{
    // The filterBox property selector matches only the number boxes made by addNumberBox; the
    // drop-down style is appended so drop-downs in the panel are styled as well.
    return QStringLiteral("QLineEdit[filterBox=\"true\"] { background: %1; border: 1px solid %2; border-radius: 8px;"
                          " padding: 6px 10px; font-size: 14px; min-height: 24px; }"
                          "QLineEdit[filterBox=\"true\"]:focus { border: 2px solid %3; }")
               .arg(style::css(style::card()), style::css(style::border()), style::css(style::focusRing()))
        + DropDown::boxCss();
}
} // namespace

FilterPanel::FilterPanel(const Setup& setup, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("filterPanel"));
    setStyleSheet(boxCss());
    m_showFiltersTip = setup.showFiltersTip;
    m_hideFiltersTip = setup.hideFiltersTip;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    m_title = new SectionTitle(setup.title, setup.icon);
    if (!setup.addText.isEmpty()) {
        m_add = SectionTitle::actionButton(setup.addText, setup.addIcon);
        m_add->setObjectName(setup.addName);
        // A click is forwarded as addRequested; the tooltip also names the Ctrl+N shortcut.
        m_add->setToolTip(setup.addText + QStringLiteral(" (Ctrl+N)"));
        m_title->addTrailing(m_add);
        connect(m_add, &QPushButton::clicked, this, &FilterPanel::addRequested);
    }
    column->addWidget(m_title);

    m_searchRow = new QHBoxLayout;
    m_searchRow->setSpacing(10);
    // Without a search hint there is no search field, and the search line is not added to the
    // column.
    if (!setup.searchHint.isEmpty()) {
        m_search = new SearchableField(setup.searchHint);
        m_search->setToolTip(QStringLiteral("Rechercher (Ctrl+F)"));
        connect(m_search, &QLineEdit::textChanged, this, &FilterPanel::changed);
        m_searchRow->addWidget(m_search, 1);
        column->addLayout(m_searchRow);
    }

    m_rowHost = new QWidget;
    m_row = new QHBoxLayout(m_rowHost);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(10);
    // Stays hidden until place() puts a control in the row.
    m_rowHost->hide();
    column->addWidget(m_rowHost);

    m_chipRow = new QWidget;
    m_chipRow->setObjectName(QStringLiteral("chipRow"));
    auto* chips = new QHBoxLayout(m_chipRow);
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(8);
    // The stretch stays last because setChips inserts before it, so chips line up from the left in
    // the order given.
    chips->addStretch(1);
    m_chipRow->hide();
    column->addWidget(m_chipRow);

    m_statusHost = new QWidget;
    auto* status = new QHBoxLayout(m_statusHost);
    status->setContentsMargins(0, 0, 0, 0);
    status->setSpacing(10);
    m_statusLeft = new QHBoxLayout;
    m_statusLeft->setSpacing(10);
    m_statusRight = new QHBoxLayout;
    m_statusRight->setSpacing(10);
    status->addLayout(m_statusLeft);
    // The stretch between the two groups pushes the right group to the far edge.
    status->addStretch(1);
    status->addLayout(m_statusRight);
    m_statusHost->hide();
    column->addWidget(m_statusHost);
}

QString FilterPanel::searchText() const { return m_search ? m_search->text() : QString(); }

void FilterPanel::changed()
{
    if (!m_quiet)
        Q_EMIT filtersChanged();
}

QWidget* FilterPanel::labelled(QWidget* control, const QString& label, bool above)
{
    // With no label the control itself is placed, without a wrapper.
    if (label.isEmpty())
        return control;
    auto* host = new QWidget;
    // Above stacks the label over the control; beside puts the label on the left and gives the
    // control the spare width.
    QBoxLayout* layout = above ? static_cast<QBoxLayout*>(new QVBoxLayout(host)) : new QHBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(above ? 4 : 8);
    QLabel* l = smallLabel(label);
    // The buddy lets a mnemonic in the label move focus to the control.
    l->setBuddy(control);
    layout->addWidget(l);
    layout->addWidget(control, above ? 0 : 1);
    return host;
}

void FilterPanel::ensureAdvanced()
{
    // The frame is built at most once.
    if (m_advanced)
        return;
    m_advancedButton = new QToolButton;
    m_advancedButton->setObjectName(QStringLiteral("advancedFiltersButton"));
    m_advancedButton->setToolTip(m_showFiltersTip);
    m_advancedButton->setIconSize(QSize(26, 26));
    m_advancedButton->setMinimumSize(44, 44);
    m_advancedButton->setCursor(Qt::PointingHandCursor);
    m_advancedButton->setFocusPolicy(Qt::StrongFocus);
    m_advancedButton->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid %1; border-radius: 10px; background: %2; }")
                                        .arg(style::css(style::border()), style::css(style::card()))
        + style::focusCss(QStringLiteral("QToolButton"), 10));
    m_advancedButton->setIcon(icons::icon(QStringLiteral("expand_more"), style::primaryDeep(), 26));
    connect(m_advancedButton, &QToolButton::clicked, this, &FilterPanel::toggleAdvanced);
    // The toggle button sits at the end of the search line.
    m_searchRow->addWidget(m_advancedButton);

    m_advanced = new QFrame;
    m_advanced->setObjectName(QStringLiteral("advancedFilters"));
    m_advanced->setAttribute(Qt::WA_StyledBackground);
    m_advanced->setStyleSheet(style::frameCss(QStringLiteral("#advancedFilters"), style::panel(), 10));
    auto* box = new QVBoxLayout(m_advanced);
    box->setContentsMargins(14, 10, 14, 14);
    box->setSpacing(8);
    auto* head = new QHBoxLayout;
    head->addWidget(icons::label(QStringLiteral("filter_list"), style::primaryDeep(), 20));
    auto* title = new QLabel(QStringLiteral("Filtres avancés"));
    title->setFont(style::font(15, QFont::Bold));
    style::setTextColor(title, style::primaryDeep());
    head->addWidget(title, 1);
    auto* reset = new QPushButton(icons::icon(QStringLiteral("refresh"), style::danger(), 18), QStringLiteral("Réinitialiser"));
    reset->setObjectName(QStringLiteral("resetFiltersButton"));
    reset->setFlat(true);
    reset->setCursor(Qt::PointingHandCursor);
    // With autoDefault off, the button does not become the default button of a dialog the panel
    // sits in, where Enter would press it.
    reset->setAutoDefault(false);
    reset->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; font-weight: 600; padding: 4px 8px; }")
                             .arg(style::css(style::danger()))
        + style::focusCss(QStringLiteral("QPushButton")));
    connect(reset, &QPushButton::clicked, this, &FilterPanel::reset);
    head->addWidget(reset);
    box->addLayout(head);
    m_advancedLines = new QVBoxLayout;
    m_advancedLines->setSpacing(8);
    box->addLayout(m_advancedLines);
    // This calls back into ensureAdvanced, which returns at once because m_advanced is already
    // set.
    newAdvancedLine();
    // The frame starts closed, with zero height and hidden, so the first toggle grows it from 0.
    m_advanced->setMaximumHeight(0);
    m_advanced->hide();
    // Right under the search line.
    auto* column = static_cast<QVBoxLayout*>(layout());
    // Inserting it just before the controls row puts it right under the search line.
    column->insertWidget(column->indexOf(m_rowHost), m_advanced);

    // The animation drives maximumHeight, so the frame's contents are clipped while it opens or
    // closes.
    m_animation = new QPropertyAnimation(m_advanced, "maximumHeight", this);
    m_animation->setDuration(300);
    m_animation->setEasingCurve(QEasingCurve::InOutCubic);
    // When the animation ends, a closed frame is hidden and an open one has its cap removed, so
    // later growth such as a new line of filters is not clipped at the animated height.
    connect(m_animation, &QPropertyAnimation::finished, this, [this] {
        if (!m_advancedShown)
            m_advanced->hide();
        else
            m_advanced->setMaximumHeight(QWIDGETSIZE_MAX);
    });
}

void FilterPanel::newAdvancedLine()
{
    ensureAdvanced();
    m_advancedLine = new QHBoxLayout;
    m_advancedLine->setSpacing(12);
    m_advancedLines->addLayout(m_advancedLine);
}

void FilterPanel::toggleAdvanced()
{
    // Nothing happens before any advanced control exists.
    if (!m_advanced)
        return;
    m_advancedShown = !m_advancedShown;
    m_advancedButton->setIcon(
        icons::icon(m_advancedShown ? QStringLiteral("expand_less") : QStringLiteral("expand_more"), style::primaryDeep(), 26));
    m_advancedButton->setToolTip(m_advancedShown ? m_hideFiltersTip : m_showFiltersTip);
    // Stopping first lets a second click reverse an animation that is still running.
    m_animation->stop();
    const int full = m_advanced->sizeHint().height();
    if (m_advancedShown) {
        m_advanced->setMaximumHeight(0);
        m_advanced->show();
        m_animation->setStartValue(0);
        m_animation->setEndValue(m_advanced->sizeHint().height());
    } else {
        // Closing starts from the current height when that is lower, so a frame still opening
        // closes from where it is rather than jumping to full height.
        m_animation->setStartValue(std::min(full, m_advanced->height()));
        m_animation->setEndValue(0);
    }
    m_animation->start();
}

void FilterPanel::place(QWidget* widget, Place where)
{
    switch (where) {
    case Place::Row:
        m_row->addWidget(widget, 1);
        m_rowHost->show();
        break;
    case Place::Advanced:
        ensureAdvanced();
        m_advancedLine->addWidget(widget, 1);
        break;
    case Place::Status:
        // Status controls go before the sort order button when there is one, which keeps that
        // button after them.
        m_statusLeft->insertWidget(m_order ? m_statusLeft->indexOf(m_order) : m_statusLeft->count(), widget);
        m_statusHost->show();
        break;
    }
}

void FilterPanel::addControl(QWidget* control, const QString& label, Place where)
{
    // Status controls get their label beside them; in every other place the label goes above.
    place(labelled(control, label, where != Place::Status), where);
}

DropDown* FilterPanel::addChoice(const QString& name, const QString& label, const QList<Choice>& choices, Place where)
{
    auto* combo = new DropDown;
    combo->setObjectName(name);
    combo->setMaxVisibleItems(15);
    // Thousands of names: the width does not depend on measuring every one of them.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The width fits 16 characters, whatever the entries are.
    combo->setMinimumContentsLength(16);
    for (const Choice& c : choices)
        combo->addItem(c.text, c.value);
    m_controls.insert(name, combo);
    // Every selection change, whether made by the user or by code, goes through changed().
    connect(combo, &QComboBox::currentIndexChanged, this, &FilterPanel::changed);
    addControl(combo, label, where);
    return combo;
}

void FilterPanel::setChoices(const QString& name, const QList<Choice>& choices)
{
    auto* combo = qobject_cast<DropDown*>(m_controls.value(name));
    if (!combo)
        return;
    // The selection is remembered by its data rather than its row, so it survives a reordered
    // list.
    const QVariant selected = combo->currentData();
    // With the combo's signals blocked, refilling it emits no currentIndexChanged and therefore no
    // filtersChanged.
    const QSignalBlocker block(combo);
    combo->clear();
    for (const Choice& c : choices)
        combo->addItem(c.text, c.value);
    // When the old value is missing from the new choices, findData gives -1 and max() selects row
    // 0.
    combo->setCurrentIndex(std::max(0, combo->findData(selected)));
}

QLineEdit* FilterPanel::addNumberBox(const QString& name, const QString& label, Place where)
{
    auto* box = new QLineEdit;
    box->setObjectName(name);
    box->setProperty("filterBox", true);
    // This is only a hint to the input method; other text is not rejected, and text() returns it
    // as typed.
    box->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_controls.insert(name, box);
    connect(box, &QLineEdit::textChanged, this, &FilterPanel::changed);
    addControl(box, label, where);
    return box;
}

DateButton* FilterPanel::addDate(
    const QString& name, const QString& placeholder, Place where, const QDate& minimum, const QDate& maximum)
{
    auto* button = new DateButton(placeholder);
    button->setObjectName(name);
    button->setRange(minimum, maximum);
    m_controls.insert(name, button);
    connect(button, &DateButton::dateChanged, this, &FilterPanel::changed);
    // Dates carry no label, so the button itself is placed.
    addControl(button, {}, where);
    return button;
}

DateRangeButton* FilterPanel::addDateRange(
    const QString& name, const QString& placeholder, Place where, const QDate& minimum, const QDate& maximum)
{
    auto* button = new DateRangeButton(placeholder);
    button->setObjectName(name);
    button->setBounds(minimum, maximum);
    m_controls.insert(name, button);
    connect(button, &DateRangeButton::rangeChanged, this, &FilterPanel::changed);
    addControl(button, {}, where);
    return button;
}

void FilterPanel::addSort(
    const QList<Choice>& keys, const QString& key, bool ascending, Place dropDownPlace, const QString& label)
{
    m_sortKey = key;
    // A drop-down is made only for two or more keys; with one key the key is still kept and only
    // the order button appears.
    if (keys.size() > 1) {
        m_sortCombo = new DropDown;
        m_sortCombo->setObjectName(QStringLiteral("sortCombo"));
        for (const Choice& c : keys)
            m_sortCombo->addItem(c.text, c.value);
        // An unknown key selects the first entry, while m_sortKey keeps the given key until the
        // selection changes.
        m_sortCombo->setCurrentIndex(std::max(0, m_sortCombo->findData(key)));
        connect(m_sortCombo, &QComboBox::currentIndexChanged, this, [this](int) {
            m_sortKey = m_sortCombo->currentData().toString();
            if (!m_quiet)
                Q_EMIT sortChanged();
        });
        // On the status line the label is dropped.
        place(labelled(m_sortCombo, dropDownPlace == Place::Status ? QString() : label, true), dropDownPlace);
    }
    m_order = new SortOrderButton(ascending);
    // The order button is appended to the left status group; controls placed there later go before
    // it.
    m_statusLeft->addWidget(m_order);
    m_statusHost->show();
    connect(m_order, &SortOrderButton::orderChanged, this, [this] {
        if (!m_quiet)
            Q_EMIT sortChanged();
    });
}

QString FilterPanel::sortKey() const { return m_sortKey; }
// Without addSort there is no order button and this returns false.
bool FilterPanel::isAscending() const { return m_order && m_order->isAscending(); }

void FilterPanel::setCount(const QString& text)
{
    if (!m_count) {
        m_count = new QLabel;
        m_count->setObjectName(QStringLiteral("countLabel"));
        m_count->setFont(style::font(14, QFont::DemiBold));
        style::setTextColor(m_count, style::muted());
        // The side is fixed when the label is made, so setCountAtRight must be called before the
        // first setCount.
        if (m_countAtRight)
            m_statusRight->addWidget(m_count);
        else
            m_statusLeft->addWidget(m_count);
        m_statusHost->show();
    }
    m_count->setText(text);
}

void FilterPanel::setCountAtRight(bool right) { m_countAtRight = right; }

void FilterPanel::setActive(bool active)
{
    if (!m_activeChip) {
        m_activeChip = new Chip(QStringLiteral("Filtres actifs"), style::orange());
        m_activeChip->setObjectName(QStringLiteral("activeFiltersChip"));
        m_activeChip->closeButton()->setObjectName(QStringLiteral("clearFiltersButton"));
        m_activeChip->closeButton()->setToolTip(QStringLiteral("Réinitialiser"));
        // The chip's close button clears all filters through reset().
        connect(m_activeChip, &Chip::removeRequested, this, &FilterPanel::reset);
        // Index 0 puts the chip before the count label when the count sits on the right.
        m_statusRight->insertWidget(0, m_activeChip);
        m_statusHost->show();
    }
    m_activeChip->setVisible(active);
}

void FilterPanel::setChips(const QList<ChipInfo>& chips)
{
    auto* row = static_cast<QHBoxLayout*>(m_chipRow->layout());
    for (Chip* old : m_chipRow->findChildren<Chip*>(Qt::FindDirectChildrenOnly)) {
        // Old chips are hidden at once, because deleteLater removes them only when control returns
        // to the event loop.
        old->hide();
        old->deleteLater();
    }
    for (const ChipInfo& setup : chips) {
        auto* chip = new Chip(setup.text, style::primaryDeep());
        // Inserting at count() - 1 keeps the stretch last.
        row->insertWidget(row->count() - 1, chip);
        // The callback is copied into the connection; with an empty one, removeRequested does
        // nothing.
        connect(chip, &Chip::removeRequested, this, [remove = setup.onRemove] {
            if (remove)
                remove();
        });
    }
    m_chipRow->setVisible(!chips.isEmpty());
}

QWidget* FilterPanel::control(const QString& name) const { return m_controls.value(name); }

QVariant FilterPanel::value(const QString& name) const
{
    auto* combo = qobject_cast<DropDown*>(m_controls.value(name));
    return combo ? combo->currentData() : QVariant();
}

QString FilterPanel::text(const QString& name) const
{
    auto* box = qobject_cast<QLineEdit*>(m_controls.value(name));
    return box ? box->text() : QString();
}

std::optional<QDate> FilterPanel::date(const QString& name) const
{
    auto* button = qobject_cast<DateButton*>(m_controls.value(name));
    return button ? button->date() : std::nullopt;
}

std::optional<DateRange> FilterPanel::dateRange(const QString& name) const
{
    auto* button = qobject_cast<DateRangeButton*>(m_controls.value(name));
    return button ? button->range() : std::nullopt;
}

void FilterPanel::reset()
{
    m_quiet = true;
    if (m_search)
        m_search->clear();
    // Line edits are emptied. A drop-down returns to its first entry, or to no selection (showing
    // its placeholder) when it has placeholder text or no entries. Dates and ranges are cleared.
    for (QWidget* w : std::as_const(m_controls)) {
        if (auto* box = qobject_cast<QLineEdit*>(w))
            box->clear();
        else if (auto* combo = qobject_cast<DropDown*>(w))
            combo->setCurrentIndex(combo->count() > 0 && combo->placeholderText().isEmpty() ? 0 : -1);
        else if (auto* date = qobject_cast<DateButton*>(w))
            date->setDate(std::nullopt);
        else if (auto* range = qobject_cast<DateRangeButton*>(w))
            range->setRange(std::nullopt);
    }
    // One filtersChanged is emitted for the whole reset instead of one per cleared control; the
    // sort drop-down and order are not in m_controls and keep their state.
    m_quiet = false;
    Q_EMIT filtersChanged();
}

void FilterPanel::focusSearch()
{
    if (!m_search)
        return;
    m_search->setFocus(Qt::ShortcutFocusReason);
    // Selecting the text lets new typing replace the old search.
    m_search->selectAll();
}

} // namespace velmora::ui
