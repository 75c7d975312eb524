#pragma once

#include "accounts/user.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace velmora {

// Data access of the table users. The main administrator is protected from update and remove.
class UserDB {
public:
    const QString tableName = QStringLiteral("users");

    // The expected columns of users, in order.
    static QStringList expectedColumns();

    void createTable(QSqlDatabase& db) const;
    QList<User> getAllUsers() const; // unreadable rows left out, with a warning
    std::optional<User> getUserByUsername(const QString& username) const;
    std::optional<User> getUserById(qint64 id) const;
    bool hasUsers() const;
    // Inserts the account (its password must already be a digest, of either form); returns the new id.
    qint64 create(const User& user) const;
    // Refused for the main administrator and for a password that is not a digest; returns the
    // number of rows changed.
    int update(const User& user) const;
    // Refused for the main administrator; returns the number of rows deleted.
    int remove(qint64 id) const;
    // The account when the user name exists, the password verifies and it is active. An older
    // SHA-256 digest is replaced by an Argon2id one on the way (the returned account holds it).
    std::optional<User> authenticate(const QString& username, const QString& password) const;
    // Replaces the digest of an account that still holds oldDigest, without touching updatedAt
    // (the account itself did not change); returns the number of rows changed.
    int upgradeDigest(qint64 id, const QString& oldDigest, const QString& newDigest) const;
    void updateLastLogin(qint64 id) const;
    // Sets a new digest (also for the main administrator); returns the number of rows changed.
    int updatePassword(qint64 id, const QString& digest) const;
    // The default administrator, only when the table is empty.
    void createDefaultUser() const;

    // Checks the columns of users. Missing columns are added with the definitions of the
    // creation statement, keeping every row; only when that repair fails (for a reason other
    // than a busy or unreachable file) is the database recreated. Returns the path of the kept
    // copy when it was recreated (empty when there was no file), nothing otherwise.
    std::optional<QString> verifyTableStructure() const;
    void forceMigration() const;
    // Moves the database file aside (it is kept as data1.db.bak-<time>), then creates a new
    // database holding only the default administrator. Returns the path of the kept copy
    // (empty when there was no file).
    QString deleteAndRecreateDatabase() const;

private:
    // ALTER TABLE users ADD COLUMN for each missing column, in one transaction.
    void addMissingColumns(const QStringList& missing) const;
};

} // namespace velmora
