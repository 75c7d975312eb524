#pragma once

#include "accounts/user.h"
#include "ui/components/record_form_dialog.h"

class QLineEdit;

namespace velmora::ui {

class DropDown;

// Creates or edits one account. The role drop-down offers the roles the acting account may
// give; passwords are typed hidden and reach the save function only as digests.
class UserFormDialog : public RecordFormDialog<User> {
    Q_OBJECT
public:
    UserFormDialog(QWidget* context, const std::optional<User>& user, SaveFunction saveFunction);

    // The role the form would save: the chosen entry, or the account's own role while none is chosen.
    UserRole selectedRole() const;

protected:
    void save() override;

private:
    QLineEdit* m_username = nullptr;
    QLineEdit* m_nomComplet = nullptr;
    QLineEdit* m_email = nullptr;
    DropDown* m_role = nullptr;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_confirmation = nullptr;
};

} // namespace velmora::ui
