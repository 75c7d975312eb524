#pragma once

#include "ui/components/date_range_button.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>

class QBoxLayout;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPropertyAnimation;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace velmora::ui {

class Chip;
class DateButton;
class DropDown;
class SearchableField;
class SectionTitle;
class SortOrderButton;

// One entry of a drop-down: the text shown and the value the screen reads.
struct Choice {
    QString text;
    QVariant value;
};

// A removable chip of the chip row ("Client: Awa"): its close mark runs onRemove.
struct ChipInfo {
    QString text;
    std::function<void()> onRemove;
};

// The search and filter panel of a list screen: a title bar with the "add" button, the search
// box, and the filters a screen declares, each placed on the line under the search box
// (Place::Row), in the "Filtres avancés" box that the button beside the search box opens
// (Place::Advanced), or on the status line (Place::Status) that also holds the sort order
// button, the count and the "Filtres actifs" chip.
//
// The screen reads the values (searchText(), value(), text(), date()) whenever
// filtersChanged() or sortChanged() is reported; reset() puts every filter back (the sort
// stays). Every control is named for tests: the search box "searchField", a filter by the name
// given, the sort drop-down "sortCombo", the order button "sortOrderButton", the count
// "countLabel", the chip "activeFiltersChip".
class FilterPanel : public QWidget {
    Q_OBJECT
public:
    struct Setup {
        QString title = QStringLiteral("RECHERCHE ET FILTRES");
        QString icon = QStringLiteral("search");
        QString addText; // the title bar's "add" button (Ctrl+N); none when empty
        QString addName;
        QString addIcon = QStringLiteral("add");
        QString searchHint; // the search box (Ctrl+F); none when empty
        // The tooltip of the "Filtres avancés" button while its box is hidden and while shown.
        QString showFiltersTip = QStringLiteral("Filtres avancés");
        QString hideFiltersTip = QStringLiteral("Filtres avancés");
    };
    enum class Place { Row, Advanced, Status };

    explicit FilterPanel(const Setup& setup, QWidget* parent = nullptr);

    SectionTitle* titleBar() const { return m_title; }
    QPushButton* addButton() const { return m_add; }
    SearchableField* searchField() const { return m_search; }
    QString searchText() const;

    // A drop-down filter; with a label, the label stands above it (Row, Advanced) or before it.
    DropDown* addChoice(const QString& name, const QString& label, const QList<Choice>& choices, Place place);
    // Replaces the entries, keeping the selected value when it is still offered (the first
    // entry otherwise); reports nothing.
    void setChoices(const QString& name, const QList<Choice>& choices);
    // A number box ("Montant min (FCFA)").
    QLineEdit* addNumberBox(const QString& name, const QString& label, Place place);
    // A date chooser showing placeholder while empty, between two dates.
    DateButton* addDate(const QString& name, const QString& placeholder, Place place, const QDate& minimum, const QDate& maximum);
    // A date-range chooser ("Sélectionner dates") between two dates.
    DateRangeButton* addDateRange(
        const QString& name, const QString& placeholder, Place place, const QDate& minimum, const QDate& maximum);
    // Any other control, under its optional label.
    void addControl(QWidget* control, const QString& label, Place place);
    // Starts a new line in the "Filtres avancés" box.
    void newAdvancedLine();

    // The sort: a "Trier par" drop-down of the keys (when there is more than one) and the
    // order button on the status line.
    void addSort(const QList<Choice>& keys, const QString& key, bool ascending, Place dropDownPlace = Place::Advanced,
        const QString& label = QStringLiteral("Trier par"));
    QString sortKey() const;
    bool isAscending() const;
    // The sort chosen, as the value its key has in keys; fallback for a key not there.
    template <class Sort> Sort sortChoice(std::initializer_list<std::pair<QLatin1String, Sort>> keys, Sort fallback) const
    {
        const QString key = sortKey();
        for (const auto& [name, sort] : keys)
            if (key == name)
                return sort;
        return fallback;
    }

    // The count on the status line, at its left or at its right.
    void setCount(const QString& text);
    void setCountAtRight(bool right);
    // The "Filtres actifs" chip, whose close mark runs reset().
    void setActive(bool active);
    // The removable chips of the line under the filters (none: the line is hidden).
    void setChips(const QList<ChipInfo>& chips);

    QVariant value(const QString& name) const; // a drop-down's value
    QString text(const QString& name) const; // a box's text
    std::optional<QDate> date(const QString& name) const;
    std::optional<DateRange> dateRange(const QString& name) const;
    QWidget* control(const QString& name) const;

    bool advancedShown() const { return m_advancedShown; }
    void toggleAdvanced();
    // Empties the search box, the boxes, the dates and the ranges, puts every drop-down on its
    // first entry (one with a placeholder text on none, showing the placeholder), then reports
    // filtersChanged() once.
    void reset();
    // Ctrl+F: the search box takes the focus, its text selected.
    void focusSearch();

Q_SIGNALS:
    void filtersChanged();
    void sortChanged();
    void addRequested();

private:
    QWidget* labelled(QWidget* control, const QString& label, bool above);
    void place(QWidget* widget, Place where);
    void ensureAdvanced();
    void changed();

    SectionTitle* m_title = nullptr;
    QPushButton* m_add = nullptr;
    SearchableField* m_search = nullptr;
    QHBoxLayout* m_searchRow = nullptr;
    QHBoxLayout* m_row = nullptr;
    QWidget* m_rowHost = nullptr;
    QToolButton* m_advancedButton = nullptr;
    QString m_showFiltersTip;
    QString m_hideFiltersTip;
    QFrame* m_advanced = nullptr;
    QVBoxLayout* m_advancedLines = nullptr;
    QHBoxLayout* m_advancedLine = nullptr;
    QPropertyAnimation* m_animation = nullptr;
    bool m_advancedShown = false;
    QWidget* m_statusHost = nullptr;
    QHBoxLayout* m_statusLeft = nullptr; // status controls, then the order button and a left count
    QHBoxLayout* m_statusRight = nullptr; // the chip, then a right count
    SortOrderButton* m_order = nullptr;
    DropDown* m_sortCombo = nullptr;
    QString m_sortKey;
    QLabel* m_count = nullptr;
    bool m_countAtRight = false;
    Chip* m_activeChip = nullptr;
    QWidget* m_chipRow = nullptr;
    QHash<QString, QWidget*> m_controls;
    bool m_quiet = false;
};

} // namespace velmora::ui
