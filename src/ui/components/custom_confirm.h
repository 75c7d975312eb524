#pragma once

#include "ui/components/style.h"

#include <QColor>
#include <QString>

#include <optional>

class QWidget;

namespace velmora::ui {

// Asks before a destructive action: a modal dialog that neither a click beside it nor
// Escape closes. "Annuler" answers false, the confirm button (confirmColor, white text) true.
bool customConfirm(QWidget* context, const QString& title, const QString& message, const QString& confirmLabel,
    const QColor& confirmColor = style::blue());

// The dismissible variant with any content and a red confirm button: true, false, or no
// answer when closed beside the box or with Escape (callers treat it as no).
class CustomConfirm {
public:
    static std::optional<bool> show(QWidget* context, const QString& title, QWidget* content, const QString& confirmLabel);
    static std::optional<bool> show(QWidget* context, const QString& title, const QString& message, const QString& confirmLabel);
};

} // namespace velmora::ui
