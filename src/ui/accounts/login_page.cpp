/*
 * Shows the login screen: a particle background painted by the page itself and a card with
 * username and password fields, a login button, an error box and a help link. The constructor
 * builds the widgets, then startEntrance animates the card in and also creates the error animation
 * that setErrorText and playErrorAnimation need, so it must run first. A click runs handleLogin:
 * local validation, a per-name wait from AuthService, then a blocking m_auth.login whose result
 * fills the error box. The button's busy state follows both the page's loading flag and the
 * provider's, refreshed on every provider change.
 */
#include "ui/accounts/login_page.h"

#include "accounts/auth_provider.h"
#include "accounts/auth_service.h"
#include "accounts/user.h"
#include "ui/accounts/login_button.h"
#include "ui/accounts/login_error_box.h"
#include "ui/accounts/login_help_dialog.h"
#include "ui/components/icons.h"
#include "ui/components/my_card.h"
#include "ui/components/scale_label.h"
#include "ui/components/style.h"
#include "ui/components/transform_effect.h"
#include "ui/shell/enhanced_particle_painter.h"
#include "util/error.h"
#include "util/service_error.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPauseAnimation>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QSequentialAnimationGroup>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace velmora::ui {

namespace {
// Elastic overshoot with period 0.4, used for the title, the card offset and the error box pop-in;
// elasticIn is its mirror, used for the shrink.
QEasingCurve elasticOut()
{
    QEasingCurve c(QEasingCurve::OutElastic);
    c.setAmplitude(1.0);
    c.setPeriod(0.4);
    return c;
}

QEasingCurve elasticIn()
{
    QEasingCurve c(QEasingCurve::InElastic);
    c.setAmplitude(1.0);
    c.setPeriod(0.4);
    return c;
}

// Puts a leading pause before an animation so that members of a parallel group can start
// staggered. A zero or negative delay adds no pause.
QAbstractAnimation* delayed(int delayMs, QPropertyAnimation* animation)
{
    auto* seq = new QSequentialAnimationGroup;
    if (delayMs > 0)
        seq->addPause(delayMs);
    seq->addAnimation(animation);
    return seq;
}

// Tweens between two reals. The property name must match a Q_PROPERTY of the target, such as scale
// on the error box or offsetY on the card effect.
QPropertyAnimation* animate(QObject* target, const char* property, qreal from, qreal to, int ms, const QEasingCurve& curve)
{
    auto* a = new QPropertyAnimation(target, property);
    a->setStartValue(from);
    a->setEndValue(to);
    a->setDuration(ms);
    a->setEasingCurve(curve);
    return a;
}

// Line edit with a placeholder, an accessible name and a leading icon. The focus rule thickens the
// border to 2 px in the primary colour and switches to the card background.
QLineEdit* field(const QString& label, const QString& icon, const QString& name)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setPlaceholderText(label);
    edit->setAccessibleName(label);
    edit->setMinimumHeight(56);
    edit->setFont(style::font(16));
    edit->addAction(icons::icon(icon, style::primary(), 24), QLineEdit::LeadingPosition);
    edit->setStyleSheet(
        QStringLiteral("QLineEdit { background: %1; border: 1px solid %2; border-radius: 12px; padding: 0 10px; color: %4; }"
                       "QLineEdit:focus { border: 2px solid %3; background: %5; }")
            .arg(style::css(style::panel()), style::css(style::softBorder()), style::css(style::primary()),
                style::css(style::ink()), style::css(style::card())));
    return edit;
}

// Field error labels start hidden; validate shows each one only when it has a message.
QLabel* fieldError(const QString& name)
{
    auto* l = new QLabel;
    l->setObjectName(name);
    l->setFont(style::font(13));
    l->setStyleSheet(QStringLiteral("color: %1; padding-left: 12px;").arg(style::css(style::dangerDeep())));
    l->hide();
    return l;
}

QLabel* caption(const QString& text, const QString& name) { return style::label(text, 14, QFont::DemiBold, style::text(), name); }
} // namespace

LoginPage::LoginPage(AuthProvider& auth, QWidget* parent)
    : QWidget(parent)
    , m_auth(auth)
{
    setObjectName(QStringLiteral("loginPage"));
    QRandomGenerator* rng = QRandomGenerator::global();
    // Particles and floating icons get their random placement from the global generator once, at
    // construction.
    const particles::Random random = [rng] { return rng->generateDouble(); };
    m_painter = std::make_unique<EnhancedParticlePainter>(particles::makeParticles(random), particles::makeFloatingIcons(random));

    buildUi();

    // A 4 s endless 0-to-1 phase drives the background painter. showEvent starts it and hideEvent
    // stops it, so it only runs while the page is shown.
    m_background = new QVariantAnimation(this);
    m_background->setStartValue(0.0);
    m_background->setEndValue(1.0);
    m_background->setDuration(4000);
    m_background->setLoopCount(-1);
    connect(m_background, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_painter->setValue(v.toReal());
        update();
    });

    connect(&m_auth, &AuthProvider::changed, this, &LoginPage::updateButton);
    startEntrance();

    // The service is prepared again in the background of the screen; its own log
    // reports failures. A screen already put away (start-up error) leaves the file alone.
    QTimer::singleShot(0, this, [this] {
        // This runs once control is back in the event loop, so by then the page has either been
        // shown or already put away.
        if (!isVisible())
            return;
        try {
            AuthService::initialize();
        } catch (const std::exception&) {
        }
    });
}

// Defined out of line so that the unique_ptr member destroys a complete EnhancedParticlePainter.
LoginPage::~LoginPage() = default;

void LoginPage::buildUi()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The form sits in a transparent scroll area, so small windows can scroll to the card while
    // the page's own painting still shows through.
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll);

    auto* page = new QWidget;
    page->setAutoFillBackground(false);
    scroll->setWidget(page);
    page->setAutoFillBackground(false); // the background is painted by the screen itself
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 20, 0, 0);
    pageLayout->addStretch(1);

    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("loginCardHolder"));
    // Room around the card for its shadow, which the holder's effect would cut otherwise.
    holder->setMaximumWidth(450 + 2 * 40);
    // The Maximum vertical policy keeps the holder at its content height between the page's two
    // stretches.
    holder->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    m_cardEffect = new TransformEffect(holder);
    holder->setGraphicsEffect(m_cardEffect);
    auto* holderLayout = new QVBoxLayout(holder);
    // The 40 px sides use up the extra width allowed above, so the card itself is at most 450 px
    // wide.
    holderLayout->setContentsMargins(40, 20, 40, 70);

    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("loginForm"));
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 28);
    layout->setSpacing(0);

    // Header band.
    auto* band = new QWidget;
    band->setObjectName(QStringLiteral("loginHeader"));
    band->setAttribute(Qt::WA_StyledBackground);
    band->setStyleSheet(
        QStringLiteral("#loginHeader { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                       "stop:0 %1, stop:1 %2);"
                       " border-top-left-radius: 12px; border-top-right-radius: 12px; }")
            .arg(style::css(style::withAlpha(style::primary(), 38)), style::css(style::withAlpha(style::primary(), 0))));
    auto* bandLayout = new QVBoxLayout(band);
    bandLayout->setContentsMargins(28, 32, 28, 24);
    bandLayout->setSpacing(6);
    m_title = new ScaleLabel(QStringLiteral("Rododan de Stock"), style::font(38, QFont::Bold), style::slate());
    m_title->setObjectName(QStringLiteral("loginTitle"));
    bandLayout->addWidget(m_title);
    auto* subtitle = new QLabel(QStringLiteral("Connectez-vous à votre compte"));
    subtitle->setObjectName(QStringLiteral("loginSubtitle"));
    subtitle->setAlignment(Qt::AlignCenter);
    subtitle->setFont(style::font(18));
    style::setTextColor(subtitle, style::muted());
    bandLayout->addWidget(subtitle);
    layout->addWidget(band);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(32, 16, 32, 0);
    body->setSpacing(0);
    layout->addLayout(body);

    // Error box, shown while an error text is set.
    m_errorBox = new LoginErrorBox;
    m_errorBox->hide();
    body->addWidget(m_errorBox);
    // A fixed 28 px spacer, shown and hidden together with the error box, so the gap under the box
    // exists only while a message does.
    m_errorGap = new QWidget;
    m_errorGap->setFixedHeight(28);
    m_errorGap->hide();
    body->addWidget(m_errorGap);

    body->addWidget(caption(QStringLiteral("Nom d'utilisateur"), QStringLiteral("usernameCaption")));
    body->addSpacing(6);
    m_username = field(QStringLiteral("Nom d'utilisateur"), QStringLiteral("person"), QStringLiteral("usernameField"));
    body->addWidget(m_username);
    m_usernameError = fieldError(QStringLiteral("usernameError"));
    body->addSpacing(4);
    body->addWidget(m_usernameError);
    body->addSpacing(18);

    body->addWidget(caption(QStringLiteral("Mot de passe"), QStringLiteral("passwordCaption")));
    body->addSpacing(6);
    m_password = field(QStringLiteral("Mot de passe"), QStringLiteral("lock"), QStringLiteral("passwordField"));
    m_password->setEchoMode(QLineEdit::Password);
    // The trailing eye action starts in the hidden-password state; togglePassword swaps its icon
    // and its text.
    m_eye
        = new QAction(icons::icon(QStringLiteral("visibility_off"), style::muted(), 24), QStringLiteral("Afficher"), m_password);
    m_eye->setObjectName(QStringLiteral("togglePassword"));
    m_password->addAction(m_eye, QLineEdit::TrailingPosition);
    connect(m_eye, &QAction::triggered, this, &LoginPage::togglePassword);
    body->addWidget(m_password);
    m_passwordError = fieldError(QStringLiteral("passwordError"));
    body->addSpacing(4);
    body->addWidget(m_passwordError);
    body->addSpacing(28);

    m_button = new LoginButton(QStringLiteral("SE CONNECTER"));
    m_button->setObjectName(QStringLiteral("loginButton"));
    connect(m_button, &QPushButton::clicked, this, &LoginPage::handleLogin);
    body->addWidget(m_button);
    body->addSpacing(14);

    m_help = new QPushButton(
        icons::icon(QStringLiteral("help_outline"), style::primaryDeep(), 20), QStringLiteral("Besoin d'aide ?"));
    m_help->setObjectName(QStringLiteral("helpButton"));
    m_help->setFlat(true);
    m_help->setAutoDefault(false);
    m_help->setCursor(Qt::PointingHandCursor);
    m_help->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; font-size: 15px; "
                                         "font-weight: 500; padding: 6px; }"
                                         "QPushButton:hover { text-decoration: underline; }")
                              .arg(style::css(style::primaryDeep())));
    connect(m_help, &QPushButton::clicked, this, &LoginPage::showHelp);
    body->addWidget(m_help, 0, Qt::AlignHCenter);

    auto* card = new MyCard(form, MyShadow(style::withAlpha(style::shadow(), 51)));
    holderLayout->addWidget(card);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    // Stretch 100 against 1 on each side lets the holder take nearly all the width, up to its 530
    // px maximum, and stay centred.
    row->addWidget(holder, 100);
    row->addStretch(1);
    pageLayout->addLayout(row);
    pageLayout->addStretch(1);
}

void LoginPage::startEntrance()
{
    // Every animated value is set to its starting point before the group starts, so the first
    // frame shows neither title nor card.
    m_title->setScale(0);
    m_cardEffect->setOffsetY(0.4);
    m_cardEffect->setOpacity(0);
    m_cardEffect->setScale(0);

    m_entrance = new QParallelAnimationGroup(this);
    m_entrance->addAnimation(animate(m_title, "scale", 0, 1, 1500, elasticOut()));
    m_entrance->addAnimation(delayed(200, animate(m_cardEffect, "offsetY", 0.4, 0, 800, elasticOut())));
    m_entrance->addAnimation(delayed(400, animate(m_cardEffect, "opacity", 0, 1, 1200, QEasingCurve::InOutCubic)));
    // The staggered group ends at 1600 ms. Opacity and scale both finish then (400 + 1200 and 600
    // + 1000), the title at 1500 and the offset at 1000.
    m_entrance->addAnimation(delayed(600, animate(m_cardEffect, "scale", 0, 1, 1000, QEasingCurve::OutBack)));
    // Once in place the card is drawn directly again: an effect left on it would be drawn
    // from a stale cache when the card's layout changes (error messages).
    connect(m_entrance, &QAbstractAnimation::finished, this, [this] {
        if (QWidget* holder = findChild<QWidget*>(QStringLiteral("loginCardHolder")))
            holder->setGraphicsEffect(nullptr);
        // From here on m_cardEffect is null, so no later code may use it.
        m_cardEffect = nullptr;
    });
    m_entrance->start();

    // Pops the box in, then shrinks it back to 0, taking 1200 ms in all. The box keeps its layout
    // space while painting nothing at scale 0, until its text is cleared.
    m_errorAnimation = new QSequentialAnimationGroup(this);
    m_errorAnimation->addAnimation(animate(m_errorBox, "scale", 0, 1, 600, elasticOut()));
    m_errorAnimation->addAnimation(animate(m_errorBox, "scale", 1, 0, 600, elasticIn()));
}

void LoginPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Starts only a stopped loop, so repeated show events do not restart the phase.
    if (m_background->state() != QAbstractAnimation::Running)
        m_background->start();
}

void LoginPage::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_background->stop();
}

void LoginPage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0.0, style::backdrop());
    g.setColorAt(0.3, style::backdropShade());
    g.setColorAt(0.7, style::backdrop());
    g.setColorAt(1.0, style::card());
    p.fillRect(rect(), g);
    // Particles and icons are drawn over the gradient at the phase last set by the background
    // animation.
    m_painter->paint(p, size());
}

bool LoginPage::validate()
{
    const QString user = m_username->text();
    const QString pass = m_password->text();
    QString userError, passError;
    // Each field gets at most one message, with emptiness checked before the User rules. Both
    // fields are always checked, so both errors can show at once.
    if (user.isEmpty())
        userError = QStringLiteral("Le nom d'utilisateur est requis");
    else if (!User::isValidUsername(user))
        userError = QStringLiteral("Le nom d'utilisateur doit contenir au moins 3 caractères");
    if (pass.isEmpty())
        passError = QStringLiteral("Le mot de passe est requis");
    else if (!User::isValidPassword(pass))
        passError = QStringLiteral("Le mot de passe doit contenir au moins 6 caractères");
    m_usernameError->setText(userError);
    m_usernameError->setVisible(!userError.isEmpty());
    m_passwordError->setText(passError);
    m_passwordError->setVisible(!passError.isEmpty());
    return userError.isEmpty() && passError.isEmpty();
}

void LoginPage::handleLogin()
{
    // A click while a login is in progress is ignored.
    if (m_isLoading)
        return;
    if (!validate())
        return;
    // After repeated failures for this name, the attempt is not made until its wait is over.
    if (const int wait = AuthService::loginDelaySeconds(m_username->text()); wait > 0) {
        setErrorText(QStringLiteral("Trop de tentatives. Réessayez dans %1 s.").arg(wait));
        playErrorAnimation();
        return;
    }
    setErrorText(QString());
    // Set before the blocking call, so the button shows busy and any further click returns early.
    m_isLoading = true;
    updateButton();

    // The login call may cause this page to be destroyed. The guarded pointer reveals that
    // afterwards, and the page is then left untouched.
    QPointer<LoginPage> self(this);
    bool ok = false;
    QString failure;
    try {
        ok = m_auth.login(m_username->text(), m_password->text());
    } catch (const std::exception& e) {
        failure = errorMessage(e);
        if (!self)
            return;
        m_isLoading = false;
        updateButton();
        setErrorText(QStringLiteral("Erreur de connexion: %1").arg(failure));
        playErrorAnimation();
        return;
    }
    // The root may already have replaced this screen by the main module.
    if (!self || !isVisible())
        return;
    m_isLoading = false;
    updateButton();
    // Only a false result reports wrong credentials; a thrown error was already reported above
    // with its own message.
    if (!ok) {
        setErrorText(QStringLiteral("Nom d'utilisateur ou mot de passe incorrect."));
        playErrorAnimation();
    }
}

void LoginPage::setErrorText(const QString& text)
{
    // An empty text hides both box and gap and resets the scale, so the next error pops in from
    // zero.
    m_errorText = text;
    m_errorBox->setText(text);
    m_errorBox->setVisible(!text.isEmpty());
    m_errorGap->setVisible(!text.isEmpty());
    if (text.isEmpty()) {
        m_errorAnimation->stop();
        m_errorBox->setScale(0);
    }
}

void LoginPage::playErrorAnimation()
{
    // Stopping and zeroing first restarts the pop from the beginning, even while a previous one is
    // still running.
    m_errorAnimation->stop();
    m_errorBox->setScale(0);
    m_errorAnimation->start();
}

void LoginPage::togglePassword()
{
    m_passwordHidden = !m_passwordHidden;
    m_password->setEchoMode(m_passwordHidden ? QLineEdit::Password : QLineEdit::Normal);
    m_eye->setIcon(
        icons::icon(m_passwordHidden ? QStringLiteral("visibility_off") : QStringLiteral("visibility"), style::muted(), 24));
    m_eye->setText(m_passwordHidden ? QStringLiteral("Afficher") : QStringLiteral("Masquer"));
}

// setBusy ignores unchanged values, so calling this on every provider change only repaints when
// the state flips.
void LoginPage::updateButton() { m_button->setBusy(m_isLoading || m_auth.isLoading()); }

void LoginPage::showHelp()
{
    // Blocks in the dialog's own event loop until it is closed; the stack-held dialog is destroyed
    // on return.
    LoginHelpDialog dialog(this);
    dialog.exec();
}

} // namespace velmora::ui
