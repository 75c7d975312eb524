/*
 * A line edit that offers matching labels in a popup frame drawn inside its top-level window.
 * Typing sets the selection to an exact match and refilters the model. Arrow and page keys move
 * the highlight and Return picks the highlighted row. Escape, Tab, focus loss and window moves or
 * resizes hide the popup. The popup, its list view and the window event filter are created on
 * first display and rebuilt if the field ends up in another window. m_selected holds the chosen
 * option index and emits selectionChanged only on a real change, while chosen signals a pick from
 * the list.
 */
#include "ui/components/autocomplete_field.h"

#include "ui/components/icons.h"
#include "ui/components/option_list_model.h"
#include "ui/components/style.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QListView>
#include <QScrollBar>
#include <QVBoxLayout>

namespace velmora::ui {

AutocompleteField::AutocompleteField(const QString& hint, QWidget* parent)
    : QLineEdit(parent)
{
    setPlaceholderText(hint);
    setMinimumHeight(40);
    setFont(style::font(14));
    setStyleSheet(QStringLiteral("QLineEdit { background: %1; border: 1px solid %2; border-radius: 8px; padding: 0 8px; }"
                                 "QLineEdit:focus { border: 2px solid %3; }")
                      .arg(style::css(style::card()), style::css(style::border()), style::css(style::focusRing())));
    addAction(icons::icon(QStringLiteral("search"), style::muted(), 20), QLineEdit::LeadingPosition);
    // The model is a child of the field, whereas the popup is a child of the window and is deleted
    // explicitly.
    m_model = new OptionListModel(this);
    connect(this, &QLineEdit::textEdited, this, &AutocompleteField::onTextEdited);
}

AutocompleteField::~AutocompleteField()
{
    // The list lives in the window, which may outlive the field.
    delete m_popup;
}

void AutocompleteField::setOptions(const QStringList& labels)
{
    // New options reset the offered rows to none and hide the list. A selection past the new end
    // is cleared, but one still in range is kept even if its label changed.
    m_options = SearchOptions(labels);
    m_model->setOffered(&m_options, {});
    hideList();
    if (m_selected >= m_options.size())
        setSelected(-1);
}

void AutocompleteField::select(int index)
{
    // An out-of-range index, such as -1, clears both the text and the selection.
    if (index >= 0 && index < m_options.size()) {
        setText(m_options.label(index));
        setCursorPosition(static_cast<int>(text().size()));
        setSelected(index);
    } else {
        clear();
        setSelected(-1);
    }
    hideList();
}

void AutocompleteField::restore(const QString& text, int selected)
{
    hideList();
    setText(text);
    // setText does not emit textEdited, so restoring never reopens the list. The selection is kept
    // only if it still indexes an option.
    setSelected(selected >= 0 && selected < m_options.size() ? selected : -1);
}

void AutocompleteField::setSelected(int index)
{
    // The early return makes selectionChanged fire once per real change.
    if (index == m_selected)
        return;
    m_selected = index;
    Q_EMIT selectionChanged(index);
}

void AutocompleteField::onTextEdited(const QString& text)
{
    // The selection follows an exact match of the typed text; the offered rows are then refiltered
    // before the list is shown.
    setSelected(m_options.exactMatch(text));
    m_model->setOffered(&m_options, m_options.offered(text));
    showList();
}

bool AutocompleteField::isListShown() const { return m_popup && m_popup->isVisible(); }

int AutocompleteField::highlighted() const
{
    if (!isListShown())
        return -1;
    // The view row is mapped back to an option index through the model, and recordAt may answer
    // negative for a row that is not an option.
    return m_model->recordAt(m_view->currentIndex().row());
}

QStringList AutocompleteField::offeredLabels() const
{
    QStringList out;
    if (!isListShown())
        return out;
    for (int row = 0; row < m_model->rowCount(); ++row)
        out << m_model->data(m_model->index(row), Qt::DisplayRole).toString();
    return out;
}

void AutocompleteField::showList()
{
    QWidget* host = window();
    // When the field is its own top level there is no window to draw the popup in.
    if (!host || host == this)
        return;
    // The popup is built on first use and rebuilt when the field has moved into another window,
    // because the old frame belongs to the old window.
    if (!m_popup || m_popup->parentWidget() != host) {
        delete m_popup;
        m_popup = new QFrame(host);
        m_popup->setObjectName(objectName() + QStringLiteral("List"));
        m_popup->setStyleSheet(style::frameCss(QStringLiteral("QFrame#") + m_popup->objectName(), style::card(), 6));
        auto* layout = new QVBoxLayout(m_popup);
        layout->setContentsMargins(1, 1, 1, 1);
        m_view = new QListView(m_popup);
        m_view->setObjectName(QStringLiteral("optionList"));
        m_view->setFocusPolicy(Qt::NoFocus);
        m_view->setUniformItemSizes(true);
        m_view->setFrameShape(QFrame::NoFrame);
        m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_view->setFont(style::font(13));
        m_view->setStyleSheet(QStringLiteral("QListView { background: %1; border: none; }"
                                             "QListView::item { padding: 5px 10px; border-bottom: 1px solid %2; color: %3; }"
                                             "QListView::item:disabled { color: %4; }"
                                             "QListView::item:selected { background: %5; color: %3; }")
                                  .arg(style::css(style::card()), style::css(style::divider()), style::css(style::ink()),
                                      style::css(style::muted()), style::css(style::withAlpha(style::primary(), 40))));
        m_view->setModel(m_model);
        layout->addWidget(m_view);
        connect(m_view, &QListView::clicked, this, [this](const QModelIndex& index) { choose(index.row()); });
        // The window's moves and resizes are watched because the popup is placed in window
        // coordinates and would otherwise be left misplaced.
        host->installEventFilter(this);
    }
    // The first offered row is highlighted each time the list is shown, so Return picks it.
    if (m_model->offeredCount() > 0)
        m_view->setCurrentIndex(m_model->index(0));
    placeList();
    m_popup->show();
    m_popup->raise();
}

void AutocompleteField::placeList()
{
    const int rows = m_model->rowCount();
    // Rows count as at least 24 pixels high. For example, 5 rows of 30 px give 154 px, capped at
    // kMaxListHeight.
    const int rowHeight = std::max(m_view->sizeHintForRow(0), 24);
    const int height = std::min(rows * rowHeight + 4, kMaxListHeight);
    // The popup sits 2 pixels below the field, in window coordinates, and is as wide as the field.
    const QPoint at = mapTo(window(), QPoint(0, this->height() + 2));
    m_popup->setGeometry(at.x(), at.y(), width(), height);
}

void AutocompleteField::hideList()
{
    if (m_popup)
        m_popup->hide();
}

void AutocompleteField::choose(int row)
{
    const int record = m_model->recordAt(row);
    // Rows that map to no option are ignored.
    if (record < 0)
        return;
    select(record);
    Q_EMIT chosen(record);
}

void AutocompleteField::moveHighlight(int step)
{
    const int count = m_model->offeredCount();
    if (count == 0)
        return;
    // The highlight is clamped to the offered rows; for example, PageDown by 8 from row 5 of 10
    // lands on row 9.
    const int row = std::clamp(m_view->currentIndex().row() + step, 0, count - 1);
    m_view->setCurrentIndex(m_model->index(row));
    m_view->scrollTo(m_model->index(row));
}

void AutocompleteField::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Down:
    case Qt::Key_Up:
    case Qt::Key_PageDown:
    case Qt::Key_PageUp: {
        if (!isListShown()) {
            // With the list hidden, a navigation key opens it with the options matching the
            // current text instead of moving.
            m_model->setOffered(&m_options, m_options.offered(text()));
            showList();
            event->accept();
            return;
        }
        // A page is the number of rows that fit the viewport, at least 1; for example, 200 px over
        // 30 px rows gives 6.
        const int page = std::max(1, m_view->viewport()->height() / std::max(m_view->sizeHintForRow(0), 1));
        const int step = event->key() == Qt::Key_Down ? 1
            : event->key() == Qt::Key_Up              ? -1
            : event->key() == Qt::Key_PageDown        ? page
                                                      : -page;
        moveHighlight(step);
        event->accept();
        return;
    }
    case Qt::Key_Escape:
        if (isListShown()) {
            hideList();
            event->accept();
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (event->modifiers() & Qt::ControlModifier)
            break; // a shortcut of the screen
        event->accept();
        // An enter handler that accepts the text comes first, then a highlighted option;
        // enterPressed is emitted only when neither applies.
        if (m_enterHandler && m_enterHandler(text())) {
            hideList();
            return;
        }
        if (isListShown() && highlighted() >= 0) {
            choose(m_view->currentIndex().row());
            return;
        }
        hideList();
        Q_EMIT enterPressed();
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Tab hides the list but still goes on to the base handler.
        hideList();
        break;
    default:
        break;
    }
    QLineEdit::keyPressEvent(event);
}

void AutocompleteField::focusOutEvent(QFocusEvent* event)
{
    hideList();
    QLineEdit::focusOutEvent(event);
}

bool AutocompleteField::eventFilter(QObject* watched, QEvent* event)
{
    // Only the window's own resize and move events hide the list, and every event is still passed
    // on.
    if (watched == window() && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        hideList();
    return QLineEdit::eventFilter(watched, event);
}

} // namespace velmora::ui
