#pragma once

#include "ui/components/form_dialog.h"

#include <functional>

class QLineEdit;

namespace velmora::ui {

// Signs in to the backup server. It cannot be dismissed by a click beside it; "Annuler" leaves
// the caller signed out; after a successful login it closes, then runs onLoggedIn.
class BackupLoginDialog : public FormDialog {
    Q_OBJECT
public:
    BackupLoginDialog(QWidget* context, std::function<void()> onLoggedIn);

protected:
    void save() override;

private:
    QLineEdit* m_username = nullptr;
    QLineEdit* m_password = nullptr;
    std::function<void()> m_onLoggedIn;
};

} // namespace velmora::ui
