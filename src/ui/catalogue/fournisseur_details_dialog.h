#pragma once

#include "records/contact.h"
#include "ui/components/details_dialog.h"

namespace velmora::ui {

// The profile of one supplier: identity, dates, activity status, account age and last
// activity. "Modifier" closes it and asks the screen for the form.
class FournisseurDetailsDialog : public DetailsDialog {
    Q_OBJECT
public:
    FournisseurDetailsDialog(QWidget* context, const Fournisseur& fournisseur);

Q_SIGNALS:
    void editRequested();
};

} // namespace velmora::ui
