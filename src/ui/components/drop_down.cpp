#include "ui/components/drop_down.h"

#include "ui/components/icons.h"
#include "ui/components/style.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPainter>

namespace velmora::ui {

DropDown::DropDown(QWidget* parent)
    : QComboBox(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // One line of text per entry: the list does not measure thousands of entries one by one
    // each time it is polished or resized.
    if (auto* list = qobject_cast<QListView*>(view()))
        list->setUniformItemSizes(true);
}

QString DropDown::boxCss()
{
    return QStringLiteral("QComboBox { background: %3; border: 1px solid %1; border-radius: 8px; padding: 6px 30px 6px 10px;"
                          " font-size: 14px; color: %4; min-height: 24px; }"
                          "QComboBox:focus { border: 2px solid %2; }"
                          "QComboBox::drop-down { subcontrol-origin: padding; subcontrol-position: center right; width: 26px;"
                          " border: none; }"
                          "QComboBox QLineEdit { border: none; padding: 0; background: transparent; }")
        .arg(style::css(style::border()), style::css(style::focusRing()), style::css(style::card()), style::css(style::ink()));
}

void DropDown::setSearchable(bool searchable)
{
    if (searchable == isSearchable())
        return;
    if (!searchable) {
        delete m_completer;
        m_completer = nullptr;
        setEditable(false);
        return;
    }
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    lineEdit()->setObjectName(objectName() + QStringLiteral("Text"));
    m_completer = new QCompleter(model(), this);
    m_completer->setCompletionColumn(modelColumn());
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_completer->setFilterMode(Qt::MatchContains);
    m_completer->setCompletionMode(QCompleter::PopupCompletion);
    m_completer->setMaxVisibleItems(12);
    m_completer->popup()->setObjectName(QStringLiteral("dropDownMatches"));
    if (auto* list = qobject_cast<QListView*>(m_completer->popup()))
        list->setUniformItemSizes(true);
    setCompleter(m_completer);
    // The completion list holds the matching entries; the chosen one is selected by its row,
    // so two entries of the same name stay apart.
    connect(m_completer, qOverload<const QModelIndex&>(&QCompleter::activated), this, [this](const QModelIndex& index) {
        auto* proxy = qobject_cast<QAbstractProxyModel*>(m_completer->completionModel());
        const int row = proxy ? proxy->mapToSource(index).row() : -1;
        if (row >= 0) {
            setCurrentIndex(row);
            Q_EMIT activated(row);
        }
    });
}

void DropDown::settleTypedText()
{
    if (!isSearchable())
        return;
    const QString typed = lineEdit()->text();
    if (currentIndex() >= 0 && typed == itemText(currentIndex()))
        return;
    const int exact = findText(typed, Qt::MatchFixedString);
    if (exact >= 0 && !typed.isEmpty()) {
        setCurrentIndex(exact);
        Q_EMIT activated(exact);
        return;
    }
    lineEdit()->setText(currentIndex() >= 0 ? itemText(currentIndex()) : QString());
}

void DropDown::focusOutEvent(QFocusEvent* event)
{
    if (!m_completer || !m_completer->popup()->isVisible())
        settleTypedText();
    QComboBox::focusOutEvent(event);
}

void DropDown::keyPressEvent(QKeyEvent* event)
{
    // Enter on typed text settles it; the form around then sees Enter as usual.
    if (isSearchable() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        settleTypedText();
        event->ignore();
        return;
    }
    // Escape on typed text puts the choice back; on the choice itself it goes to the form.
    const QString chosen = currentIndex() >= 0 ? itemText(currentIndex()) : QString();
    if (isSearchable() && event->key() == Qt::Key_Escape && lineEdit()->text() != chosen) {
        lineEdit()->setText(chosen);
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void DropDown::paintEvent(QPaintEvent* event)
{
    QComboBox::paintEvent(event);
    QPainter p(this);
    p.setPen(isEnabled() ? style::muted() : style::grey());
    p.setFont(icons::font(22));
    p.drawText(QRect(width() - 32, 0, 28, height()), Qt::AlignCenter, icons::glyph(QStringLiteral("expand_more")));
}

} // namespace velmora::ui
