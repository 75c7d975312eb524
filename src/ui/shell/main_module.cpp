#include "ui/shell/main_module.h"

#include "ui/accounts/profile_page.h"
#include "ui/shell/admin_module.h"
#include "ui/shell/screens.h"

#include <QPointer>
#include <QStackedLayout>

namespace velmora::ui {

MainModule::MainModule(AuthProvider& auth, QWidget* parent)
    : QWidget(parent)
    , m_auth(auth)
{
    setObjectName(QStringLiteral("mainModule"));
    m_stack = new QStackedLayout(this);
    m_admin = new AdminModule(auth);
    m_stack->addWidget(m_admin);
    connect(m_admin, &AdminModule::profileRequested, this, [this] { openProfile(false); });
    connect(m_admin, &AdminModule::passwordChangeRequested, this, [this] { openProfile(true); });
}

void MainModule::pushPage(QWidget* page)
{
    m_stack->addWidget(page);
    m_stack->setCurrentWidget(page);
    // Tied to the layout, which goes first when the whole module is destroyed.
    connect(page, &QObject::destroyed, m_stack, [stack = m_stack] {
        if (stack->count() > 0)
            stack->setCurrentIndex(stack->count() - 1);
    });
}

QWidget* MainModule::topPage() const { return m_stack->currentWidget(); }

void MainModule::openProfile(bool focusPassword)
{
    // One profile at a time: a second request shows the one already open.
    auto* page = qobject_cast<ProfilePage*>(topPage());
    if (!page) {
        page = screens::createProfilePage({ &m_auth, this });
        if (!page)
            return;
        pushPage(page);
    }
    if (focusPassword)
        page->focusPasswordForm();
    else
        page->setFocus(Qt::OtherFocusReason);
}

} // namespace velmora::ui
