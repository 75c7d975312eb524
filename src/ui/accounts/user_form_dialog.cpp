/*
 * Builds the create-or-edit form for a user: RecordFormDialog receives both configurations and
 * picks one by whether a user is given, and every field is prefilled from that user when present.
 * The role drop-down lists AuthService::getCreatableRoles(), each item carrying the role as int
 * data. A preset role outside that list is shown only as placeholder text, with nothing selected.
 * Editing adds one optional password field; creating adds a password and a confirmation. save()
 * validates every field, then checks users::saveRefusal, and only then hands a user built by
 * users::buildUser to saveRecord.
 */
#include "ui/accounts/user_form_dialog.h"

#include "accounts/auth_service.h"
#include "accounts/user_rules.h"
#include "ui/components/drop_down.h"
#include "ui/components/icons.h"
#include "util/clock.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace velmora::ui {

UserFormDialog::UserFormDialog(QWidget* context, const std::optional<User>& user, SaveFunction saveFunction)
    : RecordFormDialog(context, user, std::move(saveFunction),
        { QStringLiteral("person_add"), QStringLiteral("Nouvel utilisateur"), QStringLiteral("Créez un nouvel utilisateur"),
            QStringLiteral("Créer"), 400, 600, 0.8 },
        { QStringLiteral("edit"), QStringLiteral("Modifier l'utilisateur"),
            QStringLiteral("Modifiez les informations de l'utilisateur"), QStringLiteral("Modifier"), 400, 600, 0.8 })
{
    setObjectName(QStringLiteral("userFormDialog"));
    QVBoxLayout* section = addSection(QStringLiteral("Informations de l'utilisateur"), QStringLiteral("person"));
    m_username = addLineField(
        section, QStringLiteral("Nom d'utilisateur"), QStringLiteral("username"), user ? user->username : QString());
    m_nomComplet
        = addLineField(section, QStringLiteral("Nom complet"), QStringLiteral("nomComplet"), user ? user->nomComplet : QString());
    m_email = addLineField(section, QStringLiteral("Email"), QStringLiteral("email"), user ? user->email : QString());
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);

    m_role = addChoiceField(section, QStringLiteral("Rôle"), QStringLiteral("roleField"), QStringLiteral("role"));
    // Item data is the role's int value; selectedRole() and findData below depend on it.
    for (UserRole r : AuthService::getCreatableRoles())
        m_role->addItem(icons::icon(roleIconName(r), roleColor(r), 18), roleLabel(r), static_cast<int>(r));
    const UserRole preset = users::initialRole(user);
    const int presetIndex = m_role->findData(static_cast<int>(preset));
    // findData returns -1 when the preset role is not among the creatable ones.
    if (presetIndex < 0) {
        // A role this account may not give (a manager editing a manager) is shown, not offered.
        m_role->setPlaceholderText(roleLabel(preset));
    }
    // With -1 nothing is selected, so the placeholder shows and selectedRole() falls back to the
    // record's initial role.
    m_role->setCurrentIndex(presetIndex);
    // For an account that cannot be modified, the drop-down is disabled and a "Rôle non
    // modifiable" hint is added.
    if (user && !user->canBeModified()) {
        m_role->setEnabled(false);
        auto* hint = new QLabel(QStringLiteral("Rôle non modifiable"));
        hint->setObjectName(QStringLiteral("roleHint"));
        section->addWidget(hint);
    }

    const auto addPassword = [this, section](const QString& label, const QString& key) {
        QLineEdit* edit = addLineField(section, label, key, QString());
        edit->setEchoMode(QLineEdit::Password);
        return edit;
    };
    // In edit mode no confirmation field is created, so m_confirmation stays null; save() checks
    // for that.
    if (user) {
        m_password = addPassword(QStringLiteral("Nouveau mot de passe (optionnel)"), QStringLiteral("password"));
    } else {
        m_password = addPassword(QStringLiteral("Mot de passe"), QStringLiteral("password"));
        m_confirmation = addPassword(QStringLiteral("Confirmer le mot de passe"), QStringLiteral("confirmation"));
    }
    body()->addStretch();
}

UserRole UserFormDialog::selectedRole() const
{
    const int index = m_role->currentIndex();
    // Index -1 (no entry chosen) yields users::initialRole(record()).
    return index >= 0 ? static_cast<UserRole>(m_role->itemData(index).toInt()) : users::initialRole(record());
}

void UserFormDialog::save()
{
    const users::UserForm form { m_username->text(), m_nomComplet->text(), m_email->text(), selectedRole(), m_password->text(),
        m_confirmation ? m_confirmation->text() : QString() };
    const auto errors = users::validateUserForm(form, isEditMode());
    // Every field's error is set, empty ones included, so messages from an earlier attempt are
    // replaced.
    setFieldError(QStringLiteral("username"), errors.username);
    setFieldError(QStringLiteral("nomComplet"), errors.nomComplet);
    setFieldError(QStringLiteral("email"), errors.email);
    setFieldError(QStringLiteral("password"), errors.password);
    setFieldError(QStringLiteral("confirmation"), errors.confirmation);
    if (!errors.isEmpty())
        return;
    // The role refusal is checked only after all field errors are clear, and is shown as a
    // dialog-level error.
    const QString refusal = users::saveRefusal(form.role, record());
    if (!refusal.isEmpty()) {
        showError(refusal);
        return;
    }
    // The record is built with the current time from Clock::now().
    saveRecord(users::buildUser(form, record(), Clock::now()));
}

} // namespace velmora::ui
