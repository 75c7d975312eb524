/*
 * Shows a form as an overlay dialog: a header with a close button, a scrolled FormBody, and a
 * footer with cancel and save. The field methods forward to the FormBody. Save, Ctrl+Enter and
 * Enter outside a multi-line field call submit(), which marks the dialog busy and calls save(). It
 * stays busy when m_continues is true after save() returns, until finish() reports an error (the
 * dialog stays open with a toast) or accepts it.
 */
#include "ui/components/form_dialog.h"

#include "ui/components/dialog_parts.h"
#include "ui/components/drop_down.h"
#include "ui/components/form_body.h"
#include "ui/components/icons.h"
#include "ui/components/spinner.h"
#include "ui/components/style.h"
#include "ui/components/toast.h"

#include <QAbstractButton>
#include <QAction>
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
#include <QShortcut>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora::ui {

FormDialog::FormDialog(QWidget* context, const Frame& frame)
    : OverlayDialog(context)
{
    setWindowTitle(frame.title);
    setBarrierColor(style::withAlpha(style::shadow(), 77));
    setBlurRadius(8);
    setBoxConstraints({ frame.minWidth, frame.maxWidth, 0, INT_MAX, 0.95, frame.maxHeightFraction });
    setBoxPreferredSize(QSize(frame.maxWidth, 10000));

    auto* outer = new QVBoxLayout(box());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The header builds the close button and hands it back through m_close.
    outer->addWidget(dialog_parts::header(frame.icon, frame.title, frame.subtitle, &m_close));

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("formScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area itself never takes focus, so Tab goes straight from field to field.
    scroll->setFocusPolicy(Qt::NoFocus);
    m_form = new FormBody;
    scroll->setWidget(m_form);
    outer->addWidget(scroll, 1);

    QHBoxLayout* buttons = nullptr;
    QFrame* footer = dialog_parts::footer(&buttons);
    m_cancel = dialog_parts::textButton(QStringLiteral("Annuler"), QStringLiteral("cancelButton"), style::muted());
    m_save
        = dialog_parts::filledButton(frame.saveLabel, QStringLiteral("saveButton"), style::primaryDeep(), QStringLiteral("save"));
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    outer->addWidget(footer);
    fitHeightTo(scroll);

    connect(m_cancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(m_close, &QToolButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(m_save, &QPushButton::clicked, this, &FormDialog::submit);
    // Ctrl+Enter saves from anywhere: a shortcut goes before the focused field or button.
    for (const QKeySequence& keys : { QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter) }) {
        auto* shortcut = new QShortcut(keys, this);
        // WindowShortcut lets the shortcut fire wherever the focus is inside this window.
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, &FormDialog::submit);
    }
}

void FormDialog::setBusy(bool busy)
{
    // Calling setBusy(true) twice would otherwise save the empty text and icon and lose the real
    // ones.
    if (busy == m_busy)
        return;
    m_busy = busy;
    for (QWidget* w : { static_cast<QWidget*>(m_save), static_cast<QWidget*>(m_cancel), static_cast<QWidget*>(m_close) })
        w->setEnabled(!busy);
    // The spinner takes the place of the text, keeping the button's size.
    if (busy) {
        m_saveText = m_save->text();
        m_saveIcon = m_save->icon();
        // The current size becomes the minimum, so clearing the text does not shrink the button.
        const QSize size = m_save->size();
        m_save->setMinimumSize(size);
        m_save->setText(QString());
        m_save->setIcon(QIcon());
        if (!m_saveSpinner) {
            // Created once as a child of the save button and reused on later busy periods.
            m_saveSpinner = new Spinner(style::onColor(), 18, m_save);
            m_saveSpinner->setObjectName(QStringLiteral("saveSpinner"));
        }
        // Centred on the button, e.g. an 18x18 spinner on a 120x38 button sits at (51, 10).
        m_saveSpinner->move((size.width() - m_saveSpinner->width()) / 2, (size.height() - m_saveSpinner->height()) / 2);
        m_saveSpinner->show();
    } else {
        if (m_saveSpinner)
            m_saveSpinner->hide();
        m_save->setText(m_saveText);
        m_save->setIcon(m_saveIcon);
        // Releases the size held while busy, so the button follows its text again.
        m_save->setMinimumSize(0, 0);
    }
}

void FormDialog::submit()
{
    // A second click or shortcut while a save runs is ignored.
    if (m_busy)
        return;
    // save() may end the dialog and delete it, and the guard makes sure setBusy is not called on a
    // deleted object.
    QPointer<FormDialog> self(this);
    // Cleared before save(), so only a save that sets it again keeps the dialog busy after
    // returning.
    m_continues = false;
    setBusy(true);
    save();
    if (self && !m_continues)
        setBusy(false);
}

QVBoxLayout* FormDialog::addSection(const QString& title, const QString& icon) { return m_form->addSection(title, icon); }

QLabel* FormDialog::addFieldLabel(QVBoxLayout* section, const QString& text) { return m_form->addFieldLabel(section, text); }

QLineEdit* FormDialog::addLineField(QVBoxLayout* section, const QString& label, const QString& key, const QString& value)
{
    return m_form->addLineField(section, label, key, value);
}

QLineEdit* FormDialog::addPasswordField(QVBoxLayout* section, const QString& label, const QString& key)
{
    // Password fields always start empty, whatever was typed before.
    QLineEdit* edit = addLineField(section, label, key, QString());
    edit->setEchoMode(QLineEdit::Password);
    auto* eye = edit->addAction(icons::icon(QStringLiteral("visibility"), style::muted(), 20), QLineEdit::TrailingPosition);
    eye->setObjectName(key + QStringLiteral("Visibility"));
    eye->setToolTip(QStringLiteral("Afficher le mot de passe"));
    connect(eye, &QAction::triggered, edit, [edit, eye] {
        // The eye flips between hidden and shown text, with its icon and tooltip naming the next
        // action.
        const bool hidden = edit->echoMode() == QLineEdit::Password;
        edit->setEchoMode(hidden ? QLineEdit::Normal : QLineEdit::Password);
        eye->setIcon(icons::icon(hidden ? QStringLiteral("visibility_off") : QStringLiteral("visibility"), style::muted(), 20));
        eye->setToolTip(hidden ? QStringLiteral("Masquer le mot de passe") : QStringLiteral("Afficher le mot de passe"));
    });
    return edit;
}

QPlainTextEdit* FormDialog::addTextField(QVBoxLayout* section, const QString& label, const QString& key, const QString& value)
{
    return m_form->addTextField(section, label, key, value);
}

DropDown* FormDialog::addChoiceField(QVBoxLayout* section, const QString& label, const QString& name, const QString& errorKey)
{
    return m_form->addChoiceField(section, label, name, errorKey);
}

QLabel* FormDialog::addErrorLabel(QVBoxLayout* section, const QString& key) { return m_form->addErrorLabel(section, key); }

void FormDialog::addInfoRow(QVBoxLayout* section, const QString& label, const QString& value, const QString& name)
{
    m_form->addInfoRow(section, label, value, name);
}

void FormDialog::setFieldError(const QString& key, const QString& message) { m_form->setFieldError(key, message); }

QString FormDialog::fieldError(const QString& key) const { return m_form->fieldError(key); }

QVBoxLayout* FormDialog::body() const { return m_form->body(); }

void FormDialog::showError(const QString& text) { Toast::error(this, text); }

void FormDialog::finish(const QString& error)
{
    // Ends a save that kept the dialog busy. An empty error accepts the dialog, any other text
    // shows a toast and leaves it open for another try.
    m_continues = false;
    setBusy(false);
    if (!error.isEmpty()) {
        showError(error);
        return;
    }
    done(QDialog::Accepted);
}

QList<QWidget*> FormDialog::fieldOrder() const { return m_form->fieldOrder(); }

void FormDialog::applyTabOrder()
{
    QList<QWidget*> chain = fieldOrder();
    // The footer buttons and the close button come after the fields in the Tab chain.
    chain << m_cancel << m_save << m_close;
    // Each widget is chained to the one before it, giving one straight Tab order.
    for (int i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void FormDialog::showEvent(QShowEvent* event)
{
    OverlayDialog::showEvent(event);
    // Only the first show sets the Tab order and focus, so a later show keeps the user's focus.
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
        // Escape is swallowed while busy, so a running save cannot be cancelled halfway.
        if (!m_busy)
            done(QDialog::Rejected);
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->accept();
        if (m_busy)
            return;
        QWidget* focus = focusWidget();
        // Enter on a focused button clicks that button instead of saving.
        if (auto* button = qobject_cast<QAbstractButton*>(focus)) {
            button->click();
            return;
        }
        // Enter coming from a multi-line field never submits the form.
        if (!FormBody::takesEnter(focus))
            submit();
        return;
    }
    OverlayDialog::keyPressEvent(event);
}

} // namespace velmora::ui
