#pragma once

#include "ui/components/overlay_dialog.h"

#include <QString>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace velmora::ui {

// The frame shared by the catalogue's forms: a header with icon, title, subtitle and close
// button, a scrolling body of titled sections, and a footer with "Annuler" and the save button.
// It closes on "Annuler", on its close button, or when a subclass accepts after a save.
class CatalogueFormDialog : public OverlayDialog {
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

    CatalogueFormDialog(QWidget* context, const Frame& frame);

    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }
    QToolButton* closeButton() const { return m_close; }

protected:
    virtual void save() = 0;

    // A titled section added to the body; fields go in the returned layout.
    QVBoxLayout* addSection(const QString& title, const QString& icon);
    QLineEdit* addLineField(QVBoxLayout* section, const QString& label, const QString& name, const QString& value);
    QPlainTextEdit* addTextField(QVBoxLayout* section, const QString& label, const QString& name, const QString& value);
    // The red message under a field, named "{name}Error", hidden while empty.
    QLabel* addErrorLabel(QVBoxLayout* section, const QString& name);
    QLabel* addFieldLabel(QVBoxLayout* section, const QString& text);
    void addInfoRow(QVBoxLayout* section, const QString& label, const QString& value, const QString& name = {});
    QVBoxLayout* body() const { return m_body; }

    static void setError(QLabel* label, const QString& text);
    // A red transient message over the dialog (the dialog covers the window).
    void showError(const QString& text);

private:
    QVBoxLayout* m_body = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
    QToolButton* m_close = nullptr;
};

namespace catalogue_ui {

// A white card with a title over label/value rows; the label column is labelWidth wide.
QFrame* infoCard(const QString& title, const QString& icon, QVBoxLayout** rows);
QLabel* addInfoRow(QVBoxLayout* rows, const QString& label, const QString& value, const QString& name = {}, int labelWidth = 120);
QPushButton* textButton(const QString& text, const QString& name, const QColor& color);
QPushButton* filledButton(const QString& text, const QString& name, const QColor& color, const QString& icon = {});
// A header line of a dialog: icon, title and an optional subtitle.
QWidget* dialogHeader(const QString& icon, const QString& title, const QString& subtitle, QToolButton** close);

} // namespace catalogue_ui

} // namespace velmora::ui
