#pragma once

#include <QColor>
#include <QString>

class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class QWidget;

// The pieces the dialogs of the screens are made of.
namespace velmora::ui::dialog_parts {

// The header of every dialog ("dialogHeader"): a teal band with a round icon badge, the title
// (named titleName, "dialogTitle" by default), an optional subtitle ("dialogSubtitle") and, when
// close is given, a close button ("closeButton", tooltip "Fermer"). A centred title is centred in
// the whole band, whatever the badge and the close button take on either side.
enum class TitleAlign { Left, Centre };
QWidget* header(const QString& icon, const QString& title, const QString& subtitle, QToolButton** close,
    const QString& titleName = QStringLiteral("dialogTitle"), TitleAlign align = TitleAlign::Left);

// The footer of every dialog ("dialogFooter"): a grey band under a rule holding the buttons,
// right-aligned and spaced apart; add the secondary ones first and the main action last (on the
// right).
QFrame* footer(QHBoxLayout** buttons);

// A white card with a title over label/value rows; rows are added to *rows.
QFrame* infoCard(const QString& title, const QString& icon, QVBoxLayout** rows);
// A label/value row; the label column is labelWidth wide; the value label is named name.
QLabel* addInfoRow(QVBoxLayout* rows, const QString& label, const QString& value, const QString& name = {}, int labelWidth = 120);

// Buttons of the dialogs' footers, each with a visible focus ring.
QPushButton* textButton(const QString& text, const QString& name, const QColor& color);
QPushButton* filledButton(const QString& text, const QString& name, const QColor& color, const QString& icon = {});

} // namespace velmora::ui::dialog_parts
