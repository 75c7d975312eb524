#include "ui/components/form_dialog.h"

#include "ui/components/dialog_parts.h"
#include "ui/components/drop_down.h"
#include "ui/components/icons.h"
#include "ui/components/style.h"
#include "ui/components/toast.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora::ui {

namespace {
QString fieldStyle()
{
    return QStringLiteral("QLineEdit, QPlainTextEdit { background: white; border: 1px solid %1; border-radius: 8px;"
                          " padding: 6px 10px; font-size: 14px; color: #212121; }"
                          "QLineEdit:focus, QPlainTextEdit:focus { border: 2px solid %2; }")
               .arg(style::css(style::border()), style::css(style::focusRing()))
        + DropDown::boxCss();
}

bool isMultiLine(const QWidget* w) { return qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w); }
} // namespace

FormDialog::FormDialog(QWidget* context, const Frame& frame)
    : OverlayDialog(context)
{
    setWindowTitle(frame.title);
    setBarrierColor(QColor(0, 0, 0, 77));
    setBlurRadius(8);
    setBoxConstraints({ frame.minWidth, frame.maxWidth, 0, INT_MAX, 0.95, frame.maxHeightFraction });
    setBoxPreferredSize(QSize(frame.maxWidth, 10000));

    auto* outer = new QVBoxLayout(box());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(dialog_parts::header(frame.icon, frame.title, frame.subtitle, &m_close));

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("formScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("formContent"));
    m_content->setStyleSheet(fieldStyle());
    m_body = new QVBoxLayout(m_content);
    m_body->setContentsMargins(20, 16, 20, 16);
    m_body->setSpacing(14);
    scroll->setWidget(m_content);
    outer->addWidget(scroll, 1);

    auto* footer = new QFrame;
    footer->setObjectName(QStringLiteral("dialogFooter"));
    footer->setAttribute(Qt::WA_StyledBackground);
    footer->setStyleSheet(QStringLiteral("#dialogFooter { background: #FAFAFA; border-top: 1px solid %1;"
                                         " border-bottom-left-radius: 12px; border-bottom-right-radius: 12px; }")
                              .arg(style::css(style::border())));
    auto* buttons = new QHBoxLayout(footer);
    buttons->setContentsMargins(20, 12, 20, 12);
    buttons->addStretch();
    m_cancel = dialog_parts::textButton(QStringLiteral("Annuler"), QStringLiteral("cancelButton"), style::textMedium());
    m_save = dialog_parts::filledButton(frame.saveLabel, QStringLiteral("saveButton"), style::tealDeep(), QStringLiteral("save"));
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    outer->addWidget(footer);

    connect(m_cancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(m_close, &QToolButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(m_save, &QPushButton::clicked, this, &FormDialog::submit);
}

void FormDialog::setBusy(bool busy)
{
    m_busy = busy;
    for (QWidget* w : { static_cast<QWidget*>(m_save), static_cast<QWidget*>(m_cancel), static_cast<QWidget*>(m_close) })
        w->setEnabled(!busy);
}

void FormDialog::submit()
{
    if (m_busy)
        return;
    QPointer<FormDialog> self(this);
    setBusy(true);
    save();
    if (self)
        setBusy(false);
}

QVBoxLayout* FormDialog::addSection(const QString& title, const QString& icon)
{
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    if (!icon.isEmpty())
        head->addWidget(icons::label(icon, style::tealDeep(), 20));
    auto* t = new QLabel(title);
    t->setObjectName(QStringLiteral("sectionLabel"));
    t->setFont(style::font(15, QFont::Bold));
    t->setStyleSheet(QStringLiteral("color: %1;").arg(style::css(style::tealDeep())));
    head->addWidget(t, 1);
    m_body->addLayout(head);
    auto* section = new QVBoxLayout;
    section->setSpacing(4);
    section->setContentsMargins(0, 0, 0, 6);
    m_body->addLayout(section);
    return section;
}

QLabel* FormDialog::addFieldLabel(QVBoxLayout* section, const QString& text)
{
    auto* l = new QLabel(text);
    l->setFont(style::font(13, QFont::DemiBold));
    l->setStyleSheet(QStringLiteral("color: %1; margin-top: 6px;").arg(style::css(style::textDark())));
    section->addWidget(l);
    return l;
}

QLineEdit* FormDialog::addLineField(QVBoxLayout* section, const QString& label, const QString& key, const QString& value)
{
    addFieldLabel(section, label);
    auto* edit = new QLineEdit(value);
    edit->setObjectName(key + QStringLiteral("Field"));
    edit->setMinimumHeight(38);
    section->addWidget(edit);
    addErrorLabel(section, key);
    return edit;
}

QPlainTextEdit* FormDialog::addTextField(QVBoxLayout* section, const QString& label, const QString& key, const QString& value)
{
    addFieldLabel(section, label);
    auto* edit = new QPlainTextEdit(value);
    edit->setObjectName(key + QStringLiteral("Field"));
    edit->setTabChangesFocus(true);
    const int lineHeight = edit->fontMetrics().lineSpacing();
    edit->setFixedHeight(lineHeight * 3 + 26);
    section->addWidget(edit);
    addErrorLabel(section, key);
    return edit;
}

DropDown* FormDialog::addChoiceField(QVBoxLayout* section, const QString& label, const QString& name, const QString& errorKey)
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
    if (!errorKey.isEmpty())
        addErrorLabel(section, errorKey);
    return combo;
}

QLabel* FormDialog::addErrorLabel(QVBoxLayout* section, const QString& key)
{
    auto* l = new QLabel;
    l->setObjectName(key + QStringLiteral("Error"));
    l->setFont(style::font(12));
    l->setStyleSheet(QStringLiteral("color: %1;").arg(style::css(style::red())));
    l->setWordWrap(true);
    l->hide();
    section->addWidget(l);
    m_errors.insert(key, l);
    return l;
}

void FormDialog::addInfoRow(QVBoxLayout* section, const QString& label, const QString& value, const QString& name)
{
    dialog_parts::addInfoRow(section, label, value, name);
}

void FormDialog::setFieldError(const QString& key, const QString& message)
{
    QLabel* label = m_errors.value(key);
    if (!label)
        return;
    label->setText(message);
    label->setVisible(!message.isEmpty());
}

QString FormDialog::fieldError(const QString& key) const
{
    const QLabel* label = m_errors.value(key);
    return label && !label->isHidden() ? label->text() : QString();
}

void FormDialog::showError(const QString& text) { Toast::error(this, text); }

void FormDialog::finish(const QString& error)
{
    if (!error.isEmpty()) {
        showError(error);
        return;
    }
    done(QDialog::Accepted);
}

QList<QWidget*> FormDialog::fieldOrder() const
{
    QList<QWidget*> out;
    for (QWidget* w : m_content->findChildren<QWidget*>()) {
        // The inner line of an editable drop-down follows its box.
        if (qobject_cast<QComboBox*>(w->parentWidget()))
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && !w->isHidden())
            out << w;
    }
    return out;
}

void FormDialog::applyTabOrder()
{
    QList<QWidget*> chain = fieldOrder();
    chain << m_cancel << m_save << m_close;
    for (int i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void FormDialog::showEvent(QShowEvent* event)
{
    OverlayDialog::showEvent(event);
    if (m_focusPlaced)
        return;
    m_focusPlaced = true;
    applyTabOrder();
    const QList<QWidget*> fields = fieldOrder();
    if (!fields.isEmpty())
        fields.first()->setFocus(Qt::TabFocusReason);
}

void FormDialog::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        event->accept();
        if (!m_busy)
            done(QDialog::Rejected);
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->accept();
        if (m_busy)
            return;
        QWidget* focus = focusWidget();
        if (auto* button = qobject_cast<QAbstractButton*>(focus)) {
            button->click();
            return;
        }
        if (!isMultiLine(focus))
            submit();
        return;
    }
    OverlayDialog::keyPressEvent(event);
}

} // namespace velmora::ui
