#include "ui/shell/my_app.h"

#include "auth/auth_provider.h"
#include "auth/startup.h"
#include "services/service_error.h"
#include "ui/components/style.h"
#include "ui/shell/auth_wrapper.h"

#include <QApplication>
#include <QMessageBox>
#include <QPalette>
#include <QStyleFactory>

namespace velmora::ui {

MyApp::MyApp(QWidget* parent)
    : QMainWindow(parent)
    , m_auth(std::make_unique<AuthProvider>())
{
    setObjectName(QStringLiteral("myApp"));
    setWindowTitle(QStringLiteral("Rododan de Stock"));
    m_wrapper = new AuthWrapper(*m_auth);
    setCentralWidget(m_wrapper);
    connect(m_wrapper, &AuthWrapper::quitRequested, this, [this] {
        close();
        QApplication::exit(1);
    });
}

MyApp::~MyApp()
{
    // The screens observe the session state: they go first.
    delete takeCentralWidget();
}

void MyApp::initializeSession()
{
    try {
        m_auth->initialize();
    } catch (const DatabaseError& e) {
        m_wrapper->showError(e.message());
    } catch (const std::exception& e) {
        m_wrapper->showError(QString::fromUtf8(e.what()));
    }
}

void MyApp::start(const startup::Outcome& outcome)
{
    if (!outcome.ready) {
        m_wrapper->showError(outcome.message);
        return;
    }
    initializeSession();
    if (!outcome.reset)
        return;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Base de données réinitialisée"), startup::resetNotice(outcome.keptCopy),
        QMessageBox::NoButton, this);
    box.setObjectName(QStringLiteral("resetNotice"));
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.exec();
}

void MyApp::applyTheme(QApplication& app)
{
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QColor seed = style::teal();
    QPalette pal;
    pal.setColor(QPalette::Window, QColor(0xF5, 0xF7, 0xF6));
    pal.setColor(QPalette::WindowText, QColor(0x19, 0x1C, 0x1B));
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::AlternateBase, QColor(0xF5, 0xF5, 0xF5));
    pal.setColor(QPalette::Text, QColor(0x19, 0x1C, 0x1B));
    pal.setColor(QPalette::Button, QColor(0xEC, 0xF4, 0xF2));
    pal.setColor(QPalette::ButtonText, QColor(0x00, 0x6B, 0x5E));
    pal.setColor(QPalette::Highlight, seed);
    pal.setColor(QPalette::HighlightedText, Qt::white);
    pal.setColor(QPalette::Link, QColor(0x00, 0x6B, 0x5E));
    pal.setColor(QPalette::ToolTipBase, QColor(0x32, 0x32, 0x32));
    pal.setColor(QPalette::ToolTipText, Qt::white);
    pal.setColor(QPalette::PlaceholderText, QColor(0x6F, 0x79, 0x76));
    app.setPalette(pal);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(14);
    app.setFont(f);
    app.setStyleSheet(QStringLiteral("QToolTip { color: white; background: #323232; border: none; padding: "
                                     "4px 8px; }"
                                     "QScrollBar:vertical { width: 10px; background: transparent; }"
                                     "QScrollBar::handle:vertical { background: #B0BEC5; border-radius: 5px; "
                                     "min-height: 30px; }"
                                     "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: "
                                     "0; }"));
}

} // namespace velmora::ui
