#pragma once

#include "util/search_options.h"

#include <QLineEdit>
#include <QPointer>

#include <functional>

class QFrame;
class QListView;

namespace velmora::ui {

class OptionListModel;

// A text field over a list of labels (clients, products): typing narrows the labels shown in
// a list under the field (at most 260 pixels high, "Aucun résultat" when none); the arrow keys
// move the highlighted line, Enter or a click chooses it, Escape closes the list.
//
// The selection follows the rules of the counter's searchable fields: choosing a label makes
// its record the selection and writes the label (cursor at the end); typing selects the first
// record whose label is exactly the text, or none. The record is the position of its label in
// the list given to setOptions().
//
// Enter first goes to the enter handler, if any (a scanned code); then chooses the highlighted
// line of an open list; otherwise enterPressed() is reported.
class AutocompleteField : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int kMaxListHeight = 260;

    explicit AutocompleteField(const QString& hint, QWidget* parent = nullptr);
    ~AutocompleteField() override;

    void setOptions(const QStringList& labels);
    const SearchOptions& options() const { return m_options; }

    // The selected record, -1 when none.
    int selected() const { return m_selected; }
    // Selects the record and shows its label (cursor at the end); -1 selects none and empties
    // the field. Reports selectionChanged() when the selection changes.
    void select(int index);
    // Puts back a text and a selection held before (the list closed); reports
    // selectionChanged() when the selection changes.
    void restore(const QString& text, int selected);

    // Asked first on Enter with the text as typed; true when it took the key.
    void setEnterHandler(std::function<bool(const QString&)> handler) { m_enterHandler = std::move(handler); }

    bool isListShown() const;
    // The record of the highlighted line, -1 when none (or the list is closed).
    int highlighted() const;
    QListView* listView() const { return m_view; }
    // The labels offered by the open list, in order (empty when closed).
    QStringList offeredLabels() const;
    void showList();
    void hideList();

Q_SIGNALS:
    // A label chosen from the list (click or Enter).
    void chosen(int index);
    // The selection changed, by typing, a choice or select(); -1: none.
    void selectionChanged(int index);
    // Enter that neither the handler nor the list took.
    void enterPressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onTextEdited(const QString& text);
    void choose(int row);
    void setSelected(int index);
    void moveHighlight(int step);
    void placeList();

    SearchOptions m_options;
    int m_selected = -1;
    std::function<bool(const QString&)> m_enterHandler;
    QPointer<QFrame> m_popup; // a child of the window, so that it is drawn over the page
    QListView* m_view = nullptr;
    OptionListModel* m_model = nullptr;
};

} // namespace velmora::ui
