#include "ui/shell/main_module.h"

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
    connect(m_admin, &AdminModule::profileRequested, this, &MainModule::openProfile);
}

void MainModule::pushPage(QWidget* page)
{
    m_stack->addWidget(page);
    m_stack->setCurrentWidget(page);
    connect(page, &QObject::destroyed, this, [this] {
        if (m_stack->count() > 0)
            m_stack->setCurrentIndex(m_stack->count() - 1);
    });
}

QWidget* MainModule::topPage() const { return m_stack->currentWidget(); }

void MainModule::openProfile()
{
    if (QWidget* page = screens::createProfilePage({ &m_auth, this }))
        pushPage(page);
}

} // namespace velmora::ui
