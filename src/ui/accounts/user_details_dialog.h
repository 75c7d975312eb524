#pragma once

#include "accounts/user.h"
#include "ui/components/details_dialog.h"

namespace velmora::ui {

// One account: identity, dates, status, account age and last activity. "Modifier" (offered
// when the account may be edited) closes it and asks the screen for the form.
class UserDetailsDialog : public DetailsDialog {
    Q_OBJECT
public:
    UserDetailsDialog(QWidget* context, const User& user, bool canEdit);

Q_SIGNALS:
    void editRequested();
};

} // namespace velmora::ui
