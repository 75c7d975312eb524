/*
 * Wraps a ClientProfileManagement for one client id in an overlay dialog. The profile's close
 * request rejects the dialog. The box size is recomputed from the window's size at each show, not
 * fixed at construction.
 */
#include "ui/sales/client_profile_dialog.h"

#include "ui/sales/client_profile_management.h"

#include <QVBoxLayout>

namespace velmora::ui {

ClientProfileDialog::ClientProfileDialog(QWidget* context, qint64 clientId)
    : OverlayDialog(context)
{
    setObjectName(QStringLiteral("clientProfileDialog"));
    setWindowTitle(QStringLiteral("Profil Client"));
    setDismissible(true);
    auto* layout = new QVBoxLayout(box());
    layout->setContentsMargins(0, 0, 0, 0);
    m_profile = new ClientProfileManagement(clientId);
    layout->addWidget(m_profile);
    connect(m_profile, &ClientProfileManagement::closeRequested, this, [this] { done(QDialog::Rejected); });
}

void ClientProfileDialog::showEvent(QShowEvent* event)
{
    // Between 80 % and 95 % of the window's width, at least 100 pixels and at most 85 % of its height.
    const QWidget* w = parentWidget() ? parentWidget()->window() : nullptr;
    // Without a parent window, a 1366×768 window is assumed. For a 1000×800 window, the box is at
    // least 800 wide and prefers 900×680.
    const QSize window = w ? w->size() : QSize(1366, 768);
    setBoxConstraints({ int(window.width() * 0.8), INT_MAX, 100, INT_MAX, 0.95, 0.85 });
    setBoxPreferredSize(QSize(int(window.width() * 0.9), int(window.height() * 0.85)));
    // The size is set before the base showEvent so that it takes effect at this showing.
    OverlayDialog::showEvent(event);
}

} // namespace velmora::ui
