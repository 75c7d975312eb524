/*
 * Provides the password-change form: three hidden-text fields, each made by addField() with its
 * title, an eye action toggling visibility and a hidden error label, followed by a submit button.
 * submit() runs users::validatePasswordChange, shows each field's message through labels found by
 * object name, then calls AuthProvider::changePassword synchronously while the button shows a busy
 * state. A QPointer guard stops all further work if the form is destroyed during that call. The
 * outcome is reported by toast, and fields are cleared only on success.
 */
#include "ui/accounts/profile_password_form.h"

#include "accounts/auth_provider.h"
#include "accounts/profile_rules.h"
#include "ui/components/icons.h"
#include "ui/components/style.h"
#include "ui/components/toast.h"
#include "util/log.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace velmora::ui {

namespace {
// The small white ring of a busy button.
QIcon busyIcon()
{
    // Drawn at a fixed device pixel ratio of 2: a 36×36 pixel map presented as 18 logical pixels.
    const qreal dpr = 2.0;
    const int size = 18;
    QPixmap pm(int(size * dpr), int(size * dpr));
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(style::onColor(), 2.2, Qt::SolidLine, Qt::RoundCap));
    // Angles are in sixteenths of a degree: the arc starts at 12 o'clock (90°) and sweeps 270°
    // clockwise, leaving a quarter gap. The 2 px inset keeps the 2.2 px pen inside the pixmap.
    p.drawArc(QRectF(2, 2, size - 4, size - 4), 90 * 16, -270 * 16);
    return QIcon(pm);
}

// hidden selects the crossed-out eye and "Afficher", the action that would reveal the text; the
// tooltip repeats the text.
void setEye(QAction* eye, bool hidden)
{
    eye->setIcon(icons::icon(hidden ? QStringLiteral("visibility_off") : QStringLiteral("visibility"), style::muted(), 22));
    eye->setText(hidden ? QStringLiteral("Afficher") : QStringLiteral("Masquer"));
    eye->setToolTip(eye->text());
}
} // namespace

ProfilePasswordForm::ProfilePasswordForm(AuthProvider& auth, QWidget* parent)
    : QWidget(parent)
    , m_auth(auth)
{
    setObjectName(QStringLiteral("passwordForm"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // Each addField appends to the layout created just above, so the fields appear in call order
    // and the layout must exist first.
    m_current = addField(QStringLiteral("Mot de passe actuel"), QStringLiteral("currentPassword"));
    m_next = addField(QStringLiteral("Nouveau mot de passe"), QStringLiteral("newPassword"));
    m_confirmation = addField(QStringLiteral("Confirmer le nouveau mot de passe"), QStringLiteral("confirmPassword"));

    column->addSpacing(12);
    m_submit
        = new QPushButton(icons::icon(QStringLiteral("save"), style::onColor(), 20), QStringLiteral("Changer le mot de passe"));
    m_submit->setObjectName(QStringLiteral("changePasswordButton"));
    m_submit->setCursor(Qt::PointingHandCursor);
    // Not auto-default, so Enter is handled only through the fields' returnPressed connections.
    m_submit->setAutoDefault(false);
    m_submit->setMinimumHeight(46);
    m_submit->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %4; border: none; border-radius: 10px;"
                                           " font-size: 15px; font-weight: 600; padding: 10px; }"
                                           "QPushButton:hover { background: %2; }"
                                           "QPushButton:disabled { background: %3; color: %4; }")
                                .arg(style::css(style::primaryDeep()), style::css(style::primaryDeep().lighter(115)),
                                    style::css(style::primaryDeep().lighter(140)), style::css(style::onColor()))
        + style::focusCss(QStringLiteral("QPushButton"), 10));
    column->addWidget(m_submit);
    connect(m_submit, &QPushButton::clicked, this, &ProfilePasswordForm::submit);
}

QLineEdit* ProfilePasswordForm::addField(const QString& label, const QString& key)
{
    // Assumes the widget's layout is the QVBoxLayout set in the constructor.
    auto* column = static_cast<QVBoxLayout*>(layout());
    auto* title = new QLabel(label);
    title->setFont(style::font(14, QFont::DemiBold));
    title->setStyleSheet(QStringLiteral("color: %1; margin-top: 8px;").arg(style::css(style::text())));
    column->addWidget(title);

    auto* edit = new QLineEdit;
    // setError locates the label as key + "Error", so the key given here is the one submit() must
    // use.
    edit->setObjectName(key + QStringLiteral("Field"));
    edit->setEchoMode(QLineEdit::Password);
    edit->setMinimumHeight(42);
    edit->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: 8px; padding: 4px 10px;"
                                       " font-size: 15px; background: %3; }"
                                       "QLineEdit:focus { border: 2px solid %2; }")
                            .arg(style::css(style::border()), style::css(style::focusRing()), style::css(style::card())));
    title->setBuddy(edit);
    auto* eye = new QAction(edit);
    eye->setObjectName(key + QStringLiteral("Eye"));
    setEye(eye, true);
    edit->addAction(eye, QLineEdit::TrailingPosition);
    // Reads the current mode: when text is visible (not Password) the click hides it, otherwise it
    // reveals it; the icon is then updated to match.
    connect(eye, &QAction::triggered, edit, [edit, eye] {
        const bool hide = edit->echoMode() != QLineEdit::Password;
        edit->setEchoMode(hide ? QLineEdit::Password : QLineEdit::Normal);
        setEye(eye, hide);
    });
    // Enter in any of the three fields submits the form.
    connect(edit, &QLineEdit::returnPressed, this, &ProfilePasswordForm::submit);
    column->addWidget(edit);

    auto* error = new QLabel;
    error->setObjectName(key + QStringLiteral("Error"));
    error->setFont(style::font(12));
    style::setTextColor(error, style::danger());
    error->setWordWrap(true);
    error->hide();
    column->addWidget(error);
    return edit;
}

void ProfilePasswordForm::setError(const QString& key, const QString& message)
{
    // Expects a label created by addField for this key; an empty message hides the label.
    auto* label = findChild<QLabel*>(key + QStringLiteral("Error"));
    label->setText(message);
    label->setVisible(!message.isEmpty());
}

void ProfilePasswordForm::focusFirstField() { m_current->setFocus(Qt::OtherFocusReason); }

void ProfilePasswordForm::setBusy(bool busy)
{
    m_busy = busy;
    m_submit->setEnabled(!busy);
    m_submit->setText(busy ? QStringLiteral("Modification...") : QStringLiteral("Changer le mot de passe"));
    m_submit->setIcon(busy ? busyIcon() : icons::icon(QStringLiteral("save"), style::onColor(), 20));
    // repaint() paints synchronously, because the change blocks the event loop before a normal
    // update could run.
    if (busy)
        m_submit->repaint(); // the change runs at once: show the busy state before it
}

void ProfilePasswordForm::submit()
{
    // Ignores a second submission, from Enter or the button, while one is in progress.
    if (m_busy)
        return;
    // All three labels are updated, empty messages hiding them, before any early return, so stale
    // errors disappear.
    const auto errors = users::validatePasswordChange(m_current->text(), m_next->text(), m_confirmation->text());
    setError(QStringLiteral("currentPassword"), errors.current);
    setError(QStringLiteral("newPassword"), errors.next);
    setError(QStringLiteral("confirmPassword"), errors.confirmation);
    if (!errors.isEmpty())
        return;

    // If the form is destroyed during changePassword, self becomes null and the method returns
    // without touching members.
    QPointer<ProfilePasswordForm> self(this);
    setBusy(true);
    bool changed = false;
    std::optional<QString> failure;
    // An exception is kept as failure text; changed stays false in that case.
    try {
        changed = m_auth.changePassword(m_current->text(), m_next->text());
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!self)
        return;
    // Three outcomes: exception → failure toast; true → success toast and all fields cleared;
    // false → "current password incorrect" toast with the fields kept.
    if (failure) {
        Toast::failure(this, QStringLiteral("Erreur lors du changement de mot de passe"), *failure);
    } else if (changed) {
        Toast::success(this, QStringLiteral("Mot de passe modifié avec succès"));
        m_current->clear();
        m_next->clear();
        m_confirmation->clear();
    } else {
        Toast::error(this, QStringLiteral("Mot de passe actuel incorrect"));
    }
    setBusy(false);
    // The session's loading screen took the focus away while it worked.
    m_current->setFocus(Qt::OtherFocusReason);
}

} // namespace velmora::ui
