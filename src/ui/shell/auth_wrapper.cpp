/*
 * Switches a stacked layout between the loading screen, the login page, the main module and a
 * start-up error view, following the `AuthProvider`'s state. `refresh` runs at construction and on
 * each `changed` signal. The login page and the main module are created only when needed, and the
 * one being left is removed and deleted later. After `showError` the state is `Error`, and
 * `refresh` no longer changes anything, so the error view stays until the user quits.
 */
#include "ui/shell/auth_wrapper.h"

#include "accounts/auth_provider.h"
#include "ui/accounts/login_page.h"
#include "ui/components/icons.h"
#include "ui/components/style.h"
#include "ui/shell/loading_screen.h"
#include "ui/shell/main_module.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace velmora::ui {

AuthWrapper::AuthWrapper(AuthProvider& auth, QWidget* parent)
    : QWidget(parent)
    , m_auth(auth)
{
    setObjectName(QStringLiteral("authWrapper"));
    m_stack = new QStackedLayout(this);
    // The loading screen lives for the wrapper's whole lifetime and is never discarded.
    m_loading = new LoadingScreen;
    m_stack->addWidget(m_loading);
    connect(&m_auth, &AuthProvider::changed, this, &AuthWrapper::refresh);
    refresh();
}

QWidget* AuthWrapper::currentScreen() const { return m_stack->currentWidget(); }
LoginPage* AuthWrapper::loginPage() const { return m_login; }
MainModule* AuthWrapper::mainModule() const { return m_main; }

void AuthWrapper::discard(QWidget* screen)
{
    // The `QPointer` members passed here may be null or already cleared.
    if (!screen)
        return;
    // Removed from the stack first so it can no longer be shown. `deleteLater` defers deletion to
    // the event loop, so a screen whose own handler caused the change is not deleted while that
    // handler runs.
    m_stack->removeWidget(screen);
    screen->hide();
    screen->deleteLater();
}

void AuthWrapper::refresh()
{
    // The error state is final: later session changes must not replace the start-up error.
    if (m_shown == Shown::Error)
        return;
    if (m_auth.isLoading()) {
        // While loading, the login page and the main module are kept but hidden. This lets a
        // failed attempt return to the same login page with its error.
        m_stack->setCurrentWidget(m_loading);
        m_shown = Shown::Loading;
        return;
    }
    if (m_auth.isLoggedIn()) {
        discard(m_login);
        // Cleared now rather than waiting for the deferred deletion, so the next logout builds a
        // new page instead of reusing the dying one.
        m_login = nullptr;
        // The main module is built once per session and reused across refreshes while logged in.
        if (!m_main) {
            m_main = new MainModule(m_auth);
            m_stack->addWidget(m_main);
        }
        m_stack->setCurrentWidget(m_main);
        m_shown = Shown::Main;
    } else {
        discard(m_main);
        m_main = nullptr;
        if (!m_login) {
            m_login = new LoginPage(m_auth);
            m_stack->addWidget(m_login);
        }
        m_stack->setCurrentWidget(m_login);
        m_shown = Shown::Login;
    }
}

void AuthWrapper::showError(const QString& message)
{
    discard(m_login);
    discard(m_main);
    // The error view is built on the first call only; later calls just replace its text.
    if (!m_error) {
        m_error = new QWidget;
        m_error->setObjectName(QStringLiteral("startupError"));
        auto* layout = new QVBoxLayout(m_error);
        layout->addStretch();
        layout->addWidget(icons::label(QStringLiteral("error_outline"), style::danger(), 64), 0, Qt::AlignHCenter);
        auto* title = new QLabel(QStringLiteral("Erreur lors de l'initialisation"));
        title->setFont(style::font(22, QFont::Bold));
        title->setAlignment(Qt::AlignCenter);
        layout->addWidget(title);
        auto* text = new QLabel;
        text->setObjectName(QStringLiteral("startupErrorText"));
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignCenter);
        text->setFont(style::font(15));
        text->setMaximumWidth(640);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Centred by stretches rather than by alignment, so that the wrapped text gets its full height.
        auto* textRow = new QHBoxLayout;
        textRow->addStretch();
        textRow->addWidget(text, 1);
        textRow->addStretch();
        layout->addLayout(textRow);
        layout->addSpacing(16);
        auto* quit = new QPushButton(QStringLiteral("Quitter"));
        quit->setObjectName(QStringLiteral("quitButton"));
        quit->setCursor(Qt::PointingHandCursor);
        quit->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 10px;"
                                           " padding: 10px 28px; font-size: 15px; font-weight: 600; }")
                                .arg(style::css(style::danger()), style::css(style::onColor())));
        // Quitting is left to whoever listens to `quitRequested`.
        connect(quit, &QPushButton::clicked, this, &AuthWrapper::quitRequested);
        layout->addWidget(quit, 0, Qt::AlignHCenter);
        layout->addStretch();
        m_stack->addWidget(m_error);
    }
    // Found by the object name given above, since the label is not kept in a member.
    m_error->findChild<QLabel*>(QStringLiteral("startupErrorText"))->setText(message);
    m_stack->setCurrentWidget(m_error);
    m_shown = Shown::Error;
}

} // namespace velmora::ui
