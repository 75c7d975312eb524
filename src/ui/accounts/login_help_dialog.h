#pragma once

#include "ui/components/overlay_dialog.h"

namespace velmora::ui {

// "Besoin d'aide ?": the default user name (never the password) and what to do when the
// credentials are forgotten.
class LoginHelpDialog : public OverlayDialog {
    Q_OBJECT
public:
    explicit LoginHelpDialog(QWidget* context);
};

} // namespace velmora::ui
