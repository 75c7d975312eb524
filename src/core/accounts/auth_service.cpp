/*
 * Implements the account session on process-wide state held in function-local statics: the acting
 * user, one UserDB and one LoginThrottle. A login checks the throttle and authenticates. It then
 * writes the session to QSettings as compact JSON with an HMAC-SHA256 proof, and only after that
 * sets the acting user. readSession rebuilds the user from the database by its stored id, and ends
 * the session when the name, active flag, role or proof disagree. The permission questions read
 * only the acting user, so they answer false or empty until a login or session read has set it.
 */
#include "accounts/auth_service.h"

#include "accounts/login_throttle.h"
#include "accounts/session_key.h"
#include "accounts/user_db.h"
#include "database/database_service.h"
#include "records/record_support.h"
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

// Function-local statics are built on first call, so their use does not depend on the order in
// which translation units are initialised.
std::optional<User>& acting()
{
    static std::optional<User> user;
    return user;
}

const UserDB& userDb()
{
    static const UserDB db;
    return db;
}

LoginThrottle& throttle()
{
    static LoginThrottle value;
    return value;
}

const QString kProofKey = QStringLiteral("session");

// Ties a stored session to the account's id, name and current digest under the secret session
// key: the preferences alone can neither name an account into a session nor test a guessed
// password, and a new password ends the session.
QString sessionProof(const User& user)
{
    // The signed text is "id\nusername\ndigest"; an account without an id signs as id 0.
    const QString message
        = QString::number(user.id.value_or(0)) + QLatin1Char('\n') + user.username + QLatin1Char('\n') + user.password;
    // SessionKey::get throws when the key file can neither be read nor written; inside readSession
    // that lands in its catch as a read failure.
    return QString::fromLatin1(
        QMessageAuthenticationCode::hash(message.toUtf8(), SessionKey::get(), QCryptographicHash::Sha256).toHex());
}

// The stored form of an account: its map without the password digest, plus the proof.
QString sessionText(const User& user)
{
    QVariantMap map = user.toMap();
    // The digest is never written to the preferences; only the proof derived from it is.
    map.remove(QStringLiteral("password"));
    map.insert(kProofKey, sessionProof(user));
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Compact));
}

// Accepts only finite integral JSON numbers within ±9e15, below 2^53, where a double holds every
// integer exactly: 3.0 gives 3, while 3.5 or the string "3" give none.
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
    // sync writes now, so status() reports a failure to save on this call.
    s.sync();
    return s.status() == QSettings::NoError;
}
} // namespace

void AuthService::initialize()
{
    Log::info(kC, QStringLiteral("Initialisation du service d'authentification..."));
    try {
        Log::info(kC, QStringLiteral("Vérification et migration de la base de données..."));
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
    // A throttled attempt records no new failure, so retrying during the wait does not lengthen
    // it.
    if (const int wait = throttle().secondsToWait(username); wait > 0) {
        // Not heard at all: the password is not even compared.
        Log::error(kC, QStringLiteral("Trop de tentatives pour: %1, nouvel essai possible dans %2 s").arg(username).arg(wait));
        return false;
    }
    try {
        const auto user = userDb().authenticate(username, password);
        if (!user) {
            throttle().recordFailure(username);
            Log::error(kC, QStringLiteral("Authentification échouée"));
            return false;
        }
        throttle().recordSuccess(username);
        Log::success(kC, QStringLiteral("Authentification réussie, sauvegarde de la session"));
        // The acting user is set only after the session is stored, so a thrown storage failure
        // leaves the previous acting user in place.
        if (!storeSession(*user))
            throw std::runtime_error("préférences non enregistrées");
        acting() = user;
        return true;
    } catch (const std::exception& e) {
        // Not a refused login: the caller shows the error itself.
        Log::error(kC, QStringLiteral("Erreur lors de la connexion: %1").arg(errorText(e)));
        throw;
    }
}

int AuthService::loginDelaySeconds(const QString& username) { return throttle().secondsToWait(username); }

bool AuthService::logout()
{
    QSettings s;
    s.remove(QLatin1String(kCurrentUserKey));
    s.setValue(QLatin1String(kIsLoggedInKey), false);
    if (!syncOk(s)) {
        // The stored session stays in the preferences: without its key it no longer verifies.
        const bool ended = SessionKey::discard();
        Log::raw(QStringLiteral("Erreur lors de la déconnexion: préférences non enregistrées%1")
                     .arg(ended ? QString() : QStringLiteral(", clé de session non supprimée")));
        return false;
    }
    return true;
}

bool AuthService::isLoggedIn()
{
    const QVariant v = QSettings().value(QLatin1String(kIsLoggedInKey));
    // An absent key or any value other than a boolean or the text "true" reads as logged out.
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    // The INI format reads booleans back as text.
    return v.typeId() == QMetaType::QString && v.toString() == QLatin1String("true");
}

std::optional<User> AuthService::getCurrentUser() { return readSession(false); }

std::optional<User> AuthService::readSession(bool throwOnError)
{
    QSettings s;
    const QString stored = s.value(QLatin1String(kCurrentUserKey)).toString();
    if (stored.isEmpty())
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(stored.toUtf8());
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject obj = doc.object();
    const auto id = wholeNumber(obj.value(QStringLiteral("id")));
    const QJsonValue username = obj.value(QStringLiteral("username"));
    // Only the shape of id and username is checked here; the rest of the stored map is compared
    // with the database row once it is read.
    if (!id || !username.isString())
        return std::nullopt;

    std::optional<User> user;
    QString proof;
    try {
        // The row as stored now, so a rename, a role change or deactivation since the login is
        // seen here.
        user = userDb().getUserById(*id);
        if (user)
            proof = sessionProof(*user);
    } catch (const std::exception& e) {
        Log::error(kC, QStringLiteral("Erreur lors de la lecture de la session: %1").arg(errorText(e)));
        if (throwOnError)
            throw;
        return std::nullopt;
    }
    // A stored role other than the account's is a session written by hand (or of an account
    // whose role changed since): it ends.
    if (!user || user->username != username.toString() || !user->isActive || obj.value(kProofKey).toString() != proof
        || obj.value(QStringLiteral("role")).toString() != roleName(user->role)) {
        Log::error(kC, QStringLiteral("Session enregistrée non valide pour ce compte, fin de la session"));
        // Clearing both the stored keys and the acting user makes the permission questions answer
        // as logged out from here on.
        clearSession();
        acting().reset();
        return std::nullopt;
    }
    // The previous login time stored with the session is what the profile shows.
    const QJsonValue last = obj.value(QStringLiteral("lastLoginAt"));
    // An explicit null clears the time; a missing or non-integral value keeps what the database
    // row holds.
    if (last.isNull())
        user->lastLoginAt.reset();
    else if (const auto ms = wholeNumber(last))
        user->lastLoginAt = rec::fromMs(*ms);

    const QString fresh = sessionText(*user);
    // The session is rewritten only when the row changed a field it carries, so an unchanged
    // session costs no write.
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
        // An account that cannot be read is a failure, not a wrong password.
        const auto user = readSession(true);
        // readSession(true) throws on a database failure, so false comes only from a missing
        // session or a wrong current password.
        if (!user || !user->verifyPassword(currentPassword))
            return false;
        User updated = *user;
        updated.password = User::hashPassword(newPassword);
        updated.updatedAt = Clock::now();
        // The new digest and the session that proves it are kept together or not at all: a
        // session left with the old proof would end at the next start.
        const bool changed = DatabaseService::transaction([&] {
            // A row count other than 1 means the account row is gone; the false returned here
            // becomes the thrown "le compte n'existe plus" below.
            if (userDb().updatePassword(*updated.id, updated.password) != 1)
                return false;
            if (!storeSession(updated)) {
                // Puts back the session of the old digest before throwing out of the transaction,
                // so the stored proof still matches the old digest.
                storeSession(*user);
                throw std::runtime_error("préférences non enregistrées, mot de passe inchangé");
            }
            return true;
        });
        if (!changed)
            throw std::runtime_error("le compte n'existe plus");
        acting() = updated;
        return true;
    } catch (const std::exception& e) {
        // Not a wrong password: the caller shows the error itself.
        Log::raw(QStringLiteral("Erreur lors du changement de mot de passe: %1").arg(errorText(e)));
        throw;
    }
}

bool AuthService::accountSaved(const User& saved)
{
    auto& me = acting();
    // Only a save of the acting account itself matters; an account without an id never matches.
    if (!me || !me->id || !saved.id || *me->id != *saved.id)
        return false;
    const std::optional<User> fresh = userDb().getUserById(*saved.id);
    // A deleted or deactivated own account ends the session at once, and true still tells the
    // caller the session changed.
    if (!fresh || !fresh->isActive) {
        acting().reset();
        clearSession();
        return true;
    }
    User kept = *fresh;
    kept.lastLoginAt = me->lastLoginAt; // the session shows the login before it
    if (!storeSession(kept))
        Log::warning(kC, QStringLiteral("Session non enregistrée: elle ne sera pas rouverte au prochain démarrage"));
    // The acting copy follows the stored row for this run even when the session could not be
    // written.
    me = kept;
    return true;
}

std::optional<QString> AuthService::verifyTableStructure()
{
    Log::info(kC, QStringLiteral("Vérification de la structure de la table users..."));
    const auto kept = userDb().verifyTableStructure();
    if (kept) {
        // The database was recreated: the stored session named an account of the old one.
        acting().reset();
        clearSession();
    }
    Log::info(kC, QStringLiteral("Vérification terminée"));
    return kept;
}

void AuthService::forceMigration()
{
    Log::info(kC, QStringLiteral("Forçage de la migration de la base de données..."));
    userDb().forceMigration();
    Log::info(kC, QStringLiteral("Migration terminée"));
}

QString AuthService::deleteAndRecreateDatabase()
{
    Log::info(kC, QStringLiteral("Suppression et recréation complète de la base de données..."));
    const QString kept = userDb().deleteAndRecreateDatabase();
    acting().reset();
    clearSession();
    Log::info(kC, QStringLiteral("Base de données recréée"));
    return kept;
}

bool AuthService::canDeleteUser(const User& target)
{
    const auto& me = acting();
    // Nobody may delete the main administrator, and the next check stops anyone deleting their own
    // account.
    if (!me || target.isMainAdmin())
        return false;
    if (me->id && target.id && *me->id == *target.id)
        return false;
    switch (me->role) {
    case UserRole::admin:
        return true;
    case UserRole::manager:
        // A manager may delete, for example, a vendeur, but not another manager or an admin; every
        // other role deletes nobody.
        return target.role != UserRole::admin && target.role != UserRole::manager;
    default:
        return false;
    }
}

bool AuthService::canModifyUser(const User& target)
{
    const auto& me = acting();
    if (!me || target.isMainAdmin())
        return false;
    switch (me->role) {
    case UserRole::admin:
        return true;
    case UserRole::manager:
        // Unlike deletion, a manager may modify another manager, and also their own account, since
        // there is no self check here.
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
        return allRoles();
    case UserRole::manager:
        // A manager may create only these five roles.
        return { UserRole::agent, UserRole::vendeur, UserRole::caissier, UserRole::stockiste, UserRole::comptable };
    default:
        return {};
    }
}

bool AuthService::canChangeRole(UserRole role, const std::optional<User>& target)
{
    if (target && target->isMainAdmin())
        return false;
    // The role must pass both User::canCreateRole and the creatable list of the acting role.
    if (!User::canCreateRole(role, acting()))
        return false;
    return getCreatableRoles().contains(role);
}

const std::optional<User>& AuthService::currentUser() { return acting(); }

// None with no acting user, or for an acting user that has no id.
std::optional<qint64> AuthService::currentUserId() { return acting() ? acting()->id : std::nullopt; }

void AuthService::resetForTests()
{
    acting().reset();
    // The throttle is cleared too, so one test does not inherit another's waits.
    throttle().clear();
}

bool AuthService::storeSession(const User& user)
{
    const QString text = sessionText(user);
    QSettings s;
    s.setValue(QLatin1String(kCurrentUserKey), text);
    // The flag and the session text are flushed together by the single sync, whose status is the
    // result.
    s.setValue(QLatin1String(kIsLoggedInKey), true);
    return syncOk(s);
}

void AuthService::clearSession()
{
    QSettings s;
    s.remove(QLatin1String(kCurrentUserKey));
    s.setValue(QLatin1String(kIsLoggedInKey), false);
    s.sync();
}

} // namespace velmora
