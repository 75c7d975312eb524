#pragma once

#include "ui/components/overlay_dialog.h"

#include <QHash>
#include <QIcon>
#include <QString>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace velmora::ui {

class DropDown;
class FormBody;

// The frame of every form: a header with icon, title, subtitle and close button, a scrolling
// body of titled sections holding the fields (a FormBody), and a footer with "Annuler" and the
// save button on the right. The box is as tall as its fields (within the frame's fraction of
// the window); beyond, the body scrolls between the header and the footer, which stay.
// It closes on "Annuler", on its close button, on Escape, or when the subclass accepts after
// a save; a click beside it does nothing.
//
// Keyboard: focus starts in the first field; Tab follows the fields from top to bottom, then
// "Annuler", the save button and the close button; Enter saves, except in a multi-line field
// (where it starts a new line) and on a focused button (which it presses); Ctrl+Enter saves
// from anywhere in the form, multi-line fields and buttons included. While the dialog is busy
// (a save running) Enter and Escape do nothing and the buttons are disabled.
//
// Fields are named for tests and people: a field of key k is "kField" with its message "kError"
// under it, hidden while empty.
//
// While busy, the save button shows a small spinner in place of its text. A save that waits for
// something (a server) calls continueLater() in save(): the dialog then stays busy until
// finish() or setBusy(false).
class FormDialog : public OverlayDialog {
    Q_OBJECT
public:
    struct Frame {
        QString icon;
        QString title;
        QString subtitle;
        QString saveLabel;
        int minWidth = 400;
        int maxWidth = 500;
        qreal maxHeightFraction = 0.8;
    };

    FormDialog(QWidget* context, const Frame& frame);

    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }
    QToolButton* closeButton() const { return m_close; }

    bool isBusy() const { return m_busy; }
    void setBusy(bool busy);
    // Runs save() unless busy, busy meanwhile (what the save button and Enter do).
    void submit();

    // The field widgets in their Tab order (the first one takes the focus).
    QList<QWidget*> fieldOrder() const;
    // The message shown under the field of that key, empty when none.
    QString fieldError(const QString& key) const;

protected:
    virtual void save() = 0;

    // A titled section added to the body; fields go in the returned layout.
    QVBoxLayout* addSection(const QString& title, const QString& icon);
    // A one-line field "keyField" under its label, with its message "keyError".
    QLineEdit* addLineField(QVBoxLayout* section, const QString& label, const QString& key, const QString& value);
    // A hidden one-line field with an eye button ("keyVisibility") that shows or hides the text.
    QLineEdit* addPasswordField(QVBoxLayout* section, const QString& label, const QString& key);
    // A three-line field; Tab leaves it, Enter starts a new line.
    QPlainTextEdit* addTextField(QVBoxLayout* section, const QString& label, const QString& key, const QString& value);
    // A drop-down named name under its label; with an error key, its message under it.
    DropDown* addChoiceField(QVBoxLayout* section, const QString& label, const QString& name, const QString& errorKey = {});
    // The message label of a key, for a field the subclass builds itself.
    QLabel* addErrorLabel(QVBoxLayout* section, const QString& key);
    QLabel* addFieldLabel(QVBoxLayout* section, const QString& text);
    void addInfoRow(QVBoxLayout* section, const QString& label, const QString& value, const QString& name = {});
    QVBoxLayout* body() const;

    // Shows the message under the field of key (hidden when empty).
    void setFieldError(const QString& key, const QString& message);
    // A red transient message over the dialog (the dialog covers the window).
    void showError(const QString& text);
    // Ends a save: with an error, shows it and stays open; without, closes accepted. Ends the
    // busy state either way.
    void finish(const QString& error);
    // Called from save(): the save goes on after save() returns (see above).
    void continueLater() { m_continues = true; }

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void applyTabOrder();

    FormBody* m_form = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
    QToolButton* m_close = nullptr;
    bool m_busy = false;
    bool m_continues = false;
    QWidget* m_saveSpinner = nullptr;
    QString m_saveText;
    QIcon m_saveIcon;
    bool m_focusPlaced = false;
};

} // namespace velmora::ui
