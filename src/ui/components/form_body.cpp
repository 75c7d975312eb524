#include "ui/components/form_body.h"

#include "ui/components/dialog_parts.h"
#include "ui/components/drop_down.h"
#include "ui/components/icons.h"
#include "ui/components/style.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVBoxLayout>

namespace velmora::ui {

namespace {
QString fieldStyle() { return style::fieldCss() + DropDown::boxCss(); }
} // namespace

FormBody::FormBody(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("formContent"));
    // Set on the container, so every field added later gets the field and drop-down style.
    setStyleSheet(fieldStyle());
    m_body = new QVBoxLayout(this);
    m_body->setContentsMargins(20, 16, 20, 16);
    m_body->setSpacing(14);
}

QVBoxLayout* FormBody::addSection(const QString& title, const QString& icon)
{
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    if (!icon.isEmpty())
        head->addWidget(icons::label(icon, style::primaryDeep(), 20));
    // Stretch 1 lets the title take the rest of the row beside the optional icon.
    head->addWidget(style::label(title, 15, QFont::Bold, style::primaryDeep(), QStringLiteral("sectionLabel")), 1);
    m_body->addLayout(head);
    // The fields go in their own layout under the head, with 6px below to separate it from the
    // next section.
    auto* section = new QVBoxLayout;
    section->setSpacing(4);
    section->setContentsMargins(0, 0, 0, 6);
    m_body->addLayout(section);
    return section;
}

QLabel* FormBody::addFieldLabel(QVBoxLayout* section, const QString& text)
{
    auto* l = new QLabel(text);
    l->setFont(style::font(13, QFont::DemiBold));
    l->setStyleSheet(QStringLiteral("color: %1; margin-top: 6px;").arg(style::css(style::text())));
    section->addWidget(l);
    return l;
}

QLineEdit* FormBody::addLineField(QVBoxLayout* section, const QString& label, const QString& key, const QString& value)
{
    addFieldLabel(section, label);
    auto* edit = new QLineEdit(value);
    // The key names both the field ("keyField") and its message ("keyError"), which tests and
    // setFieldError rely on.
    edit->setObjectName(key + QStringLiteral("Field"));
    edit->setMinimumHeight(38);
    section->addWidget(edit);
    addErrorLabel(section, key);
    return edit;
}

QPlainTextEdit* FormBody::addTextField(QVBoxLayout* section, const QString& label, const QString& key, const QString& value)
{
    addFieldLabel(section, label);
    auto* edit = new QPlainTextEdit(value);
    edit->setObjectName(key + QStringLiteral("Field"));
    // Tab moves to the next field instead of typing a tab character.
    edit->setTabChangesFocus(true);
    const int lineHeight = edit->fontMetrics().lineSpacing();
    // Three text lines plus room for padding and frame, e.g. a line spacing of 17 gives 77px.
    edit->setFixedHeight(lineHeight * 3 + 26);
    section->addWidget(edit);
    addErrorLabel(section, key);
    return edit;
}

DropDown* FormBody::addChoiceField(QVBoxLayout* section, const QString& label, const QString& name, const QString& errorKey)
{
    addFieldLabel(section, label);
    auto* combo = new DropDown;
    combo->setObjectName(name);
    combo->setMinimumHeight(38);
    combo->setMaxVisibleItems(15);
    // Thousands of entries: the width does not depend on measuring every one of them.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(20);
    section->addWidget(combo);
    // Without an error key the drop-down gets no message label, so setFieldError for it does
    // nothing.
    if (!errorKey.isEmpty())
        addErrorLabel(section, errorKey);
    return combo;
}

QLabel* FormBody::addErrorLabel(QVBoxLayout* section, const QString& key)
{
    auto* l = new QLabel;
    l->setObjectName(key + QStringLiteral("Error"));
    l->setFont(style::font(12));
    style::setTextColor(l, style::danger());
    l->setWordWrap(true);
    l->hide();
    section->addWidget(l);
    // A second label with the same key replaces the first in the hash, and only the latest one is
    // then updated.
    m_errors.insert(key, l);
    return l;
}

void FormBody::addInfoRow(QVBoxLayout* section, const QString& label, const QString& value, const QString& name)
{
    dialog_parts::addInfoRow(section, label, value, name);
}

void FormBody::setFieldError(const QString& key, const QString& message)
{
    QLabel* label = m_errors.value(key);
    // An unknown key is ignored.
    if (!label)
        return;
    label->setText(message);
    // An empty message hides the label, so it takes no room under the field.
    label->setVisible(!message.isEmpty());
}

QString FormBody::fieldError(const QString& key) const
{
    const QLabel* label = m_errors.value(key);
    // A hidden label counts as no message, even if it still holds text.
    return label && !label->isHidden() ? label->text() : QString();
}

QList<QWidget*> FormBody::fieldOrder() const
{
    QList<QWidget*> out;
    for (QWidget* w : findChildren<QWidget*>()) {
        // The inner line of an editable drop-down follows its box; popups are windows of their own.
        if (qobject_cast<QComboBox*>(w->parentWidget()) || w->window() != window())
            continue;
        // isHidden rather than isVisible, so the list is right before the dialog is first shown,
        // when nothing is visible yet.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && !w->isHidden())
            out << w;
    }
    return out;
}

bool FormBody::takesEnter(const QWidget* w)
{
    // Multi-line fields keep Enter for new lines, so the dialog must not submit on it.
    return qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w);
}

} // namespace velmora::ui
