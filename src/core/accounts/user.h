#pragma once

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace velmora {

// The eight roles, in the order of every role list.
enum class UserRole { admin, comptable, manager, agent, vendeur, caissier, stockiste, superviseur };

QList<UserRole> allRoles();
QString roleName(UserRole role); // stored value: "admin", ...
QString roleLabel(UserRole role); // "Administrateur", ...
QString roleIconName(UserRole role); // Material icon name
QColor roleColor(UserRole role); // Material 500 colour
UserRole roleFromName(const QString& name); // unknown -> agent

// An account of the table users. password holds the password's digest: an Argon2id string, or
// the lower-case hex SHA-256 digest of older files (see password_hash).
struct User {
    std::optional<qint64> id;
    QString username;
    QString password;
    QString email;
    QString nomComplet;
    UserRole role = UserRole::agent;
    bool isActive = true;
    QDateTime createdAt;
    std::optional<QDateTime> updatedAt;
    std::optional<QDateTime> lastLoginAt;

    // A new, unsaved account: the password is hashed, active, created now.
    static User createUser(
        const QString& email, const QString& nomComplet, const QString& password, UserRole role, const QString& username);

    // A new Argon2id digest (salted: two calls give two texts). Throws std::runtime_error.
    static QString hashPassword(const QString& password);
    bool verifyPassword(const QString& password) const; // either digest form
    bool hasLegacyDigest() const; // a SHA-256 digest, replaced at the next login
    static bool isDigest(const QString& text); // an Argon2id string or 64 lower-case hex characters

    static bool isValidUsername(const QString& username); // at least 3 characters
    static bool isValidPassword(const QString& password); // at least 6 characters
    static bool isValidEmail(const QString& email);

    // Role admin, user name "admin" and id 1: neither modified nor deleted.
    bool isMainAdmin() const;
    bool canBeModified() const { return !isMainAdmin(); }
    // Only an administrator (or nobody in particular) may create an administrator.
    static bool canCreateRole(UserRole role, const std::optional<User>& creator);
    // Whether the role reaches the feature key; unknown keys are open to all.
    bool canAccess(const QString& feature) const;

    QVariantMap toMap() const;
    static User fromMap(const QVariantMap& map); // throws RecordError
};

} // namespace velmora
