/*
 * Sets up a themed search box whose trailing clear action tracks the text. The action shows only
 * while there is text. Pressing it empties the field and then emits cleared().
 */
#include "ui/components/searchable_field.h"

#include "ui/components/icons.h"
#include "ui/components/style.h"

#include <QAction>

namespace velmora::ui {

SearchableField::SearchableField(const QString& hint, QWidget* parent)
    : QLineEdit(parent)
{
    setObjectName(QStringLiteral("searchField"));
    setPlaceholderText(hint);
    // Qt's built-in clear button is off; the custom action takes its place so it can emit
    // cleared() and use the kit's icon.
    setClearButtonEnabled(false);
    setMinimumHeight(44);
    setFont(style::font(15));
    setStyleSheet(QStringLiteral("QLineEdit { background: %1; border: 1px solid %2; border-radius: 10px; padding: 0 8px; }"
                                 "QLineEdit:focus { border: 2px solid %3; }")
                      .arg(style::css(style::card()), style::css(style::border()), style::css(style::primary())));

    auto* search = addAction(icons::icon(QStringLiteral("search"), style::muted(), 22), QLineEdit::LeadingPosition);
    search->setObjectName(QStringLiteral("searchIcon"));

    m_clear = new QAction(icons::icon(QStringLiteral("clear"), style::muted(), 20), QStringLiteral("Effacer"), this);
    m_clear->setObjectName(QStringLiteral("clearSearch"));
    m_clear->setToolTip(QStringLiteral("Effacer"));
    addAction(m_clear, QLineEdit::TrailingPosition);
    m_clear->setVisible(false); // after addAction, which shows the button whatever the action says

    // Follows every change, typed or set in code, so setText with an empty string also hides the
    // button.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& t) { m_clear->setVisible(!t.isEmpty()); });
    connect(m_clear, &QAction::triggered, this, [this] {
        // clear() changes the text first, so textChanged listeners and the button's hiding run
        // before cleared() is emitted.
        clear();
        Q_EMIT cleared();
    });
}

} // namespace velmora::ui
