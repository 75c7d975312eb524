/*
 * Keeps the signed-in account in one process-wide optional and mirrors it in QSettings as compact
 * JSON without the password digest, plus an HMAC proof keyed by that digest. login authenticates
 * through the shared UserDB, stores the session, and only then sets the acting account.
 * getCurrentUser reads the stored session back and checks it against the database, clearing it on
 * any mismatch. The permission checks read only the acting account, so they refuse everything
 * until login, getCurrentUser or changePassword has filled it. The database reset paths clear both
 * the acting account and the stored session.
 */
#include "auth/auth_service.h"

#include "database/user_db.h"
#include "models/record_support.h"
#include "util/clock.h"
#include "util/log.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QSettings>

#include <cmath>
#include <stdexcept>

namespace velmora {

namespace {
const QString kC = QStringLiteral("AuthService");

QString errorText(const std::exception& e) { return QString::fromUtf8(e.what()); }

std::optional<User>& acting()
{
    // Function-local static: one acting account for the whole process, built on first use and
    // shared by every method here.
    static std::optional<User> user;
    return user;
}

const UserDB& userDb()
{
    // One UserDB for every method of the service.
    static const UserDB db;
    return db;
}

const QString kProofKey = QStringLiteral("session");

// Ties a stored session to the account's current digest without storing the digest: the
// preferences alone cannot name an account into a session, and a new password ends it.
QString sessionProof(const User& user)
{
    // The message is the id, a newline, then the username; an account without an id contributes 0.
    // For id 7 and "anne" the message is "7\nanne", signed with the stored digest as the key, so a
    // new digest gives a new proof.
    const QString message = QString::number(user.id.value_or(0)) + QLatin1Char('\n') + user.username;
    return QString::fromLatin1(
        QMessageAuthenticationCode::hash(message.toUtf8(), user.password.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// The stored form of an account: its map without the password digest, plus the proof.
QString sessionText(const User& user)
{
    // The password digest is removed before storage, and the proof is added under kProofKey.
    QVariantMap map = user.toMap();
    map.remove(QStringLiteral("password"));
    map.insert(kProofKey, sessionProof(user));
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Compact));
}

// Accepts only a JSON number that is finite, whole and at most 9e15 in size, which keeps it inside
// the range a double holds exactly. 12.0 gives 12; 12.5, a string "12" or a missing value give
// nothing.
std::optional<qint64> wholeNumber(const QJsonValue& v)
{
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > 9.0e15)
        return std::nullopt;
    return static_cast<qint64>(d);
}

bool syncOk(QSettings& s)
{
    // sync writes any pending changes, and status then reports whether reading or writing the
    // store failed.
    s.sync();
    return s.status() == QSettings::NoError;
}
} // namespace

void AuthService::initialize()
{
    Log::info(kC, QStringLiteral("Initialisation du service d'authentification..."));
    try {
        Log::info(kC, QStringLiteral("Vérification et migration de la base de données..."));
        // The migration runs before the default account is created, so that account is written
        // into the upgraded table. Any failure is logged and rethrown to the caller.
        forceMigration();
        Log::info(kC, QStringLiteral("Création de l'utilisateur par défaut..."));
        userDb().createDefaultUser();
        Log::success(kC, QStringLiteral("Initialisation terminée avec succès"));
    } catch (const std::exception& e) {
        Log::error(kC, QStringLiteral("Erreur lors de l'initialisation: %1").arg(errorText(e)));
        throw;
    }
}

bool AuthService::login(const QString& username, const QString& password)
{
    Log::info(kC, QStringLiteral("Tentative de connexion pour: %1").arg(username));
    try {
        // Exceptions from authenticate reach the catch below, so a database error also makes login
        // return false.
        const auto user = userDb().authenticate(username, password);
        if (!user) {
            Log::error(kC, QStringLiteral("Authentification échouée"));
            return false;
        }
        Log::success(kC, QStringLiteral("Authentification réussie, sauvegarde de la session"));
        // The acting account is set only after the session is written. A failed write is thrown to
        // the catch, so login returns false and the acting account stays as it was.
        if (!storeSession(*user))
            throw std::runtime_error("préférences non enregistrées");
        acting() = user;
        return true;
    } catch (const std::exception& e) {
        Log::error(kC, QStringLiteral("Erreur lors de la connexion: %1").arg(errorText(e)));
        return false;
    }
}

bool AuthService::logout()
{
    QSettings s;
    // Only the stored session is removed here; false tells the caller that the settings could not
    // be written.
    s.remove(QLatin1String(kCurrentUserKey));
    s.setValue(QLatin1String(kIsLoggedInKey), false);
    if (!syncOk(s)) {
        Log::raw(QStringLiteral("Erreur lors de la déconnexion: préférences non enregistrées"));
        return false;
    }
    return true;
}

bool AuthService::isLoggedIn()
{
    // A missing key yields an invalid QVariant, which matches neither branch and counts as logged
    // out.
    const QVariant v = QSettings().value(QLatin1String(kIsLoggedInKey));
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    // The INI format reads booleans back as text.
    return v.typeId() == QMetaType::QString && v.toString() == QLatin1String("true");
}

std::optional<User> AuthService::getCurrentUser()
{
    QSettings s;
    const QString stored = s.value(QLatin1String(kCurrentUserKey)).toString();
    if (stored.isEmpty())
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(stored.toUtf8());
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject obj = doc.object();
    // A session that cannot be read, with no JSON object, no whole id or no text username, returns
    // nothing but leaves the settings untouched. Only a mismatch with the database clears them.
    const auto id = wholeNumber(obj.value(QStringLiteral("id")));
    const QJsonValue username = obj.value(QStringLiteral("username"));
    if (!id || !username.isString())
        return std::nullopt;

    std::optional<User> user;
    try {
        // A database error is logged and returns nothing, and the session is kept for a later try.
        user = userDb().getUserById(*id);
    } catch (const std::exception& e) {
        Log::error(kC, QStringLiteral("Erreur lors de la lecture de la session: %1").arg(errorText(e)));
        return std::nullopt;
    }
    // The row must still exist, keep the same username and be active, and the proof must match its
    // current digest. After a password change elsewhere the old proof no longer matches, so the
    // session ends here.
    if (!user || user->username != username.toString() || !user->isActive
        || obj.value(kProofKey).toString() != sessionProof(*user)) {
        Log::error(kC, QStringLiteral("Session enregistrée non valide pour ce compte, fin de la session"));
        clearSession();
        acting().reset();
        return std::nullopt;
    }
    // The previous login time stored with the session is what the profile shows.
    const QJsonValue last = obj.value(QStringLiteral("lastLoginAt"));
    // A null value clears the time. A value that is not a whole number leaves the time read from
    // the database.
    if (last.isNull())
        user->lastLoginAt.reset();
    else if (const auto ms = wholeNumber(last))
        user->lastLoginAt = rec::fromMs(*ms);

    // The session is rewritten only when its text changed, for example when the row now holds
    // other field values. The sync result is not checked here.
    const QString fresh = sessionText(*user);
    if (fresh != stored) {
        s.setValue(QLatin1String(kCurrentUserKey), fresh);
        s.sync();
    }
    acting() = user;
    return user;
}

bool AuthService::changePassword(const QString& currentPassword, const QString& newPassword)
{
    try {
        const auto user = getCurrentUser();
        // The check runs against the digest just reloaded through getCurrentUser, not against the
        // cached acting account.
        if (!user || !user->verifyPassword(currentPassword))
            return false;
        User updated = *user;
        updated.password = User::hashPassword(newPassword);
        updated.updatedAt = Clock::now();
        // Any count other than exactly one updated row is treated as a failure.
        if (userDb().updatePassword(*updated.id, updated.password) != 1)
            return false;
        // The session is re-stored with the new digest so its proof matches at the next
        // getCurrentUser.
        if (!storeSession(updated))
            throw std::runtime_error("préférences non enregistrées");
        acting() = updated;
        return true;
    } catch (const std::exception& e) {
        Log::raw(QStringLiteral("Erreur lors du changement de mot de passe: %1").arg(errorText(e)));
        return false;
    }
}

void AuthService::verifyTableStructure()
{
    Log::info(kC, QStringLiteral("Vérification de la structure de la table users..."));
    // A true result means the database was recreated.
    if (userDb().verifyTableStructure()) {
        // The database was recreated: the stored session named an account of the old one.
        acting().reset();
        clearSession();
    }
    Log::info(kC, QStringLiteral("Vérification terminée"));
}

void AuthService::forceMigration()
{
    Log::info(kC, QStringLiteral("Forçage de la migration de la base de données..."));
    userDb().forceMigration();
    Log::info(kC, QStringLiteral("Migration terminée"));
}

void AuthService::deleteAndRecreateDatabase()
{
    Log::info(kC, QStringLiteral("Suppression et recréation complète de la base de données..."));
    userDb().deleteAndRecreateDatabase();
    acting().reset();
    clearSession();
    Log::info(kC, QStringLiteral("Base de données recréée"));
}

// Nobody acting, the main admin and the acting account itself are always refused. An admin may
// delete anyone else; a manager may delete only roles other than admin and manager. For example, a
// manager may delete a caissier but not another manager.
bool AuthService::canDeleteUser(const User& target)
{
    const auto& me = acting();
    if (!me || target.isMainAdmin())
        return false;
    if (me->id && target.id && *me->id == *target.id)
        return false;
    switch (me->role) {
    case UserRole::admin:
        return true;
    case UserRole::manager:
        return target.role != UserRole::admin && target.role != UserRole::manager;
    default:
        return false;
    }
}

// Unlike canDeleteUser, there is no self check, so a manager may modify managers, including
// themselves, but never an admin.
bool AuthService::canModifyUser(const User& target)
{
    const auto& me = acting();
    if (!me || target.isMainAdmin())
        return false;
    switch (me->role) {
    case UserRole::admin:
        return true;
    case UserRole::manager:
        return target.role != UserRole::admin;
    default:
        return false;
    }
}

QList<UserRole> AuthService::getCreatableRoles()
{
    const auto& me = acting();
    if (!me)
        return {};
    switch (me->role) {
    case UserRole::admin:
        // An admin gets every role.
        return allRoles();
    case UserRole::manager:
        // A manager gets this fixed list of five roles.
        return { UserRole::agent, UserRole::vendeur, UserRole::caissier, UserRole::stockiste, UserRole::comptable };
    default:
        return {};
    }
}

// The target is used only for the main-admin refusal. The role must then pass both
// User::canCreateRole for the acting account and the getCreatableRoles list.
bool AuthService::canChangeRole(UserRole role, const std::optional<User>& target)
{
    if (target && target->isMainAdmin())
        return false;
    if (!User::canCreateRole(role, acting()))
        return false;
    return getCreatableRoles().contains(role);
}

// The reference points at the shared optional, so it reflects any later login or reset.
const std::optional<User>& AuthService::currentUser() { return acting(); }

void AuthService::resetForTests() { acting().reset(); }

// Returns true only when the settings store reports no error after sync.
bool AuthService::storeSession(const User& user)
{
    QSettings s;
    s.setValue(QLatin1String(kCurrentUserKey), sessionText(user));
    s.setValue(QLatin1String(kIsLoggedInKey), true);
    return syncOk(s);
}

// Writes the same keys as logout but ignores whether the sync succeeded.
void AuthService::clearSession()
{
    QSettings s;
    s.remove(QLatin1String(kCurrentUserKey));
    s.setValue(QLatin1String(kIsLoggedInKey), false);
    s.sync();
}

} // namespace velmora
