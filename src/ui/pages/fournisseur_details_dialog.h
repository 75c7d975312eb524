#pragma once

#include "models/contact.h"
#include "ui/components/overlay_dialog.h"

namespace velmora::ui {

// The profile of one supplier: identity, dates, activity status, account age and last
// activity. "Modifier" closes it and asks the screen for the form.
class FournisseurDetailsDialog : public OverlayDialog {
    Q_OBJECT
public:
    FournisseurDetailsDialog(QWidget* context, const Fournisseur& fournisseur);

Q_SIGNALS:
    void editRequested();
};

} // namespace velmora::ui
