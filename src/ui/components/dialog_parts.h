#pragma once

#include <QColor>
#include <QString>

class QFrame;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class QWidget;

// The pieces the dialogs of the screens are made of.
namespace velmora::ui::dialog_parts {

// A header line of a dialog: a round icon badge, the title ("dialogTitle"), an optional
// subtitle ("dialogSubtitle") and a close button ("closeButton", tooltip "Fermer").
QWidget* header(const QString& icon, const QString& title, const QString& subtitle, QToolButton** close);

// A white card with a title over label/value rows; rows are added to *rows.
QFrame* infoCard(const QString& title, const QString& icon, QVBoxLayout** rows);
// A label/value row; the label column is labelWidth wide; the value label is named name.
QLabel* addInfoRow(QVBoxLayout* rows, const QString& label, const QString& value, const QString& name = {}, int labelWidth = 120);

// Buttons of the dialogs' footers, each with a visible focus ring.
QPushButton* textButton(const QString& text, const QString& name, const QColor& color);
QPushButton* filledButton(const QString& text, const QString& name, const QColor& color, const QString& icon = {});

} // namespace velmora::ui::dialog_parts
