#pragma once

#include <QHash>
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;

namespace velmora::ui {

class DropDown;

// The fields of a form, wherever the form is shown (the kit's FormDialog, a CustomDialog, a
// page): titled sections, labelled fields in the kit's style, and a message under each field.
// A field of key k is named "kField" with its message "kError" under it, hidden while empty.
class FormBody : public QWidget {
    Q_OBJECT
public:
    explicit FormBody(QWidget* parent = nullptr);

    // The layout the sections go in (add a stretch at the end, or other widgets).
    QVBoxLayout* body() const { return m_body; }

    // A titled section added to the body; fields go in the returned layout.
    QVBoxLayout* addSection(const QString& title, const QString& icon);
    // A one-line field "keyField" under its label, with its message "keyError".
    QLineEdit* addLineField(QVBoxLayout* section, const QString& label, const QString& key, const QString& value);
    // A three-line field; Tab leaves it, Enter starts a new line.
    QPlainTextEdit* addTextField(QVBoxLayout* section, const QString& label, const QString& key, const QString& value);
    // A drop-down named name under its label; with an error key, its message under it.
    DropDown* addChoiceField(QVBoxLayout* section, const QString& label, const QString& name, const QString& errorKey = {});
    // The message label of a key, for a field built by the caller.
    QLabel* addErrorLabel(QVBoxLayout* section, const QString& key);
    QLabel* addFieldLabel(QVBoxLayout* section, const QString& text);
    void addInfoRow(QVBoxLayout* section, const QString& label, const QString& value, const QString& name = {});

    // Shows the message under the field of key (hidden when empty).
    void setFieldError(const QString& key, const QString& message);
    // The message shown under the field of that key, empty when none.
    QString fieldError(const QString& key) const;

    // The focusable widgets in their Tab order, top to bottom (the first takes the focus).
    QList<QWidget*> fieldOrder() const;
    // Whether Enter in this widget belongs to it (a multi-line field) rather than to the form.
    static bool takesEnter(const QWidget* widget);

private:
    QVBoxLayout* m_body = nullptr;
    QHash<QString, QLabel*> m_errors;
};

} // namespace velmora::ui
