#pragma once

#include "ui/components/overlay_dialog.h"

namespace velmora::ui {

class ClientProfileManagement;

// The large dialog (80 % to 95 % of the window's width) that holds a client's profile.
class ClientProfileDialog : public OverlayDialog {
    Q_OBJECT
public:
    ClientProfileDialog(QWidget* context, qint64 clientId);

    ClientProfileManagement* profile() const { return m_profile; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    ClientProfileManagement* m_profile = nullptr;
};

} // namespace velmora::ui
