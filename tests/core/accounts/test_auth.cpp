/*
 * Tests sign-in, stored sessions, password changes, login throttling and user permissions, each
 * against a fresh test environment. init seeds the main administrator and seven accounts of
 * various roles, and records every plain password and stored digest in m_secrets. cleanup then
 * checks that none of these secrets reached the captured log or the preferences file. restart
 * closes the database and resets the auth service to act as a new process, so a test can check
 * what survives through the preferences and the key file alone. Clock::advance drives time for the
 * login stamps and the throttle's waits.
 */
#include "accounts/auth_provider.h"
#include "accounts/auth_service.h"
#include "accounts/login_throttle.h"
#include "accounts/session_key.h"
#include "accounts/user_db.h"
#include "database/database_error.h"
#include "database/database_service.h"
#include "database/sql.h"
#include "shell/startup.h"
#include "support/failing_preferences.h"
#include "support/test_env.h"
#include "util/clock.h"
#include "util/password_hash.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>

#include <memory>

using namespace velmora;
using velmora::test::LogCapture;
using velmora::test::TestEnv;

// Lets UserRole serve as a column type in the data-driven tests.
Q_DECLARE_METATYPE(velmora::UserRole)

namespace {
const QString kAdminPassword = QStringLiteral("tulip408");

// username -> (role, password); ids follow this order after the main administrator (id 1).
struct Account {
    const char* username;
    UserRole role;
    // false makes init store the account as inactive, which the login tests expect to be refused.
    bool active;
};
const Account kAccounts[] = {
    { "ali", UserRole::admin, true }, // 2
    { "mona", UserRole::manager, true }, // 3
    { "marc", UserRole::manager, true }, // 4
    { "victor", UserRole::vendeur, true }, // 5
    { "awa", UserRole::agent, true }, // 6
    { "cora", UserRole::comptable, true }, // 7
    { "ines", UserRole::caissier, false }, // 8
};

QString passwordOf(const QString& username)
{
    // Every seeded account's password is its name followed by -pass; only the main administrator
    // has the fixed password above.
    return username == QLatin1String("admin") ? kAdminPassword : username + QStringLiteral("-pass");
}

// Dereferences the lookup, so it is only called with names known to exist.
User userNamed(const QString& username) { return *UserDB().getUserByUsername(username); }

QJsonObject storedSession()
{
    // Parses the stored session text; text that is not valid JSON gives an empty object.
    return QJsonDocument::fromJson(QSettings().value(QStringLiteral("current_user")).toString().toUtf8()).object();
}

void storeSessionText(const QString& text)
{
    QSettings s;
    s.setValue(QStringLiteral("current_user"), text);
    // sync writes the text at once, so the next restart reads it from the file.
    s.sync();
}

QString settingsFileText()
{
    QSettings s;
    s.sync();
    QFile f(s.fileName());
    // Syncs first so the file holds every pending value. The result is searched for secrets, and a
    // file that cannot be opened gives an empty string.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
} // namespace

class TestAuth : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<LogCapture> m_log;
    // Every plain password and stored digest used in the test; a test that introduces a new
    // password adds it here before using it.
    QStringList m_secrets;

    // A new process: the connection is reopened, the service forgets, a new session state.
    std::unique_ptr<AuthProvider> restart()
    {
        // Closing the database and resetting the service drops all in-memory state. The new
        // provider's initialize then restores a session only from what was stored.
        m_env->closeDatabase();
        AuthService::resetForTests();
        auto provider = std::make_unique<AuthProvider>();
        provider->initialize();
        return provider;
    }

private Q_SLOTS:
    void init()
    {
        // Turns Qt's warning about removing a database connection that is still in use into a test
        // failure.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("still in use")));
        m_env = std::make_unique<TestEnv>();
        AuthService::resetForTests();
        startup::prepareDataStore();
        AuthService::initialize();
        // The main administrator's password and a digest of it are the first secrets. For each
        // seeded account, the digest actually stored (u.password) is recorded as well as the
        // password.
        m_secrets = { kAdminPassword, User::hashPassword(kAdminPassword) };
        for (const Account& a : kAccounts) {
            const QString name = QLatin1String(a.username);
            User u = User::createUser(name + QStringLiteral("@shop.bf"), name, passwordOf(name), a.role, name);
            // isActive is set after createUser, which is how the inactive caissier gets seeded.
            u.isActive = a.active;
            UserDB().create(u);
            m_secrets << passwordOf(name) << u.password;
        }
        // The log capture starts after seeding, so the first-line and last-line checks in the
        // tests see only the test's own messages.
        m_log = std::make_unique<LogCapture>();
    }
    void cleanup()
    {
        // Nothing secret reaches the log or the preferences file.
        const QString prefs = settingsFileText();
        // Each secret is checked against both the log and the preferences text, and the failure
        // message names the secret that leaked.
        for (const QString& secret : m_secrets) {
            QVERIFY2(!m_log->contains(secret), qPrintable(secret));
            QVERIFY2(!prefs.contains(secret), qPrintable(secret));
        }
        m_log.reset();
        // The log capture and the environment are released before the service is reset, so the
        // next init starts from nothing.
        m_env.reset();
        AuthService::resetForTests();
    }

    void loginStoresTheSessionWithoutDigest()
    {
        // Time moves on first, so the login stamp written to the database can be compared with
        // Clock::now() below.
        Clock::advance(60000);
        QVERIFY(AuthService::login(QStringLiteral("mona"), passwordOf(QStringLiteral("mona"))));
        QCOMPARE(m_log->lines().first(), QStringLiteral("🔵 [AuthService] Tentative de connexion pour: mona"));
        QCOMPARE(m_log->lines().last(), QStringLiteral("🟢 [AuthService] Authentification réussie, sauvegarde de la session"));
        QVERIFY(m_log->indexOf(QStringLiteral("🟢 [UserDB] Authentification réussie pour: mona")) > 0);

        // The flag is stored as the text true, not as a boolean value.
        QCOMPARE(QSettings().value(QStringLiteral("is_logged_in")).toString(), QStringLiteral("true"));
        const QJsonObject session = storedSession();
        // Id 3 is the first manager, by the seeding order after the main administrator.
        QCOMPARE(session.value("id").toInteger(), 3);
        QCOMPARE(session.value("username").toString(), QStringLiteral("mona"));
        QCOMPARE(session.value("role").toString(), QStringLiteral("manager"));
        QCOMPARE(session.value("isActive").toInt(), 1);
        QCOMPARE(session.value("email").toString(), QStringLiteral("mona@shop.bf"));
        QVERIFY(session.value("lastLoginAt").isNull()); // the account as read: no earlier login
        QVERIFY(!session.contains(QStringLiteral("password")));

        QCOMPARE(AuthService::currentUser()->username, QStringLiteral("mona"));
        // The database receives the new login time, while the stored session keeps the account as
        // read before that login.
        QCOMPARE(userNamed(QStringLiteral("mona")).lastLoginAt, std::optional<QDateTime>(Clock::now()));
        QVERIFY(AuthService::isLoggedIn());
    }

    void failedLoginStoresNothing_data()
    {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("password");
        // The rows cover a wrong password, an unknown name, an inactive account and empty fields;
        // each must fail in the same way.
        QTest::newRow("wrong password") << "mona"
                                        << "victor-pass";
        QTest::newRow("unknown user") << "nobody"
                                      << "nobody-pass";
        QTest::newRow("inactive user") << "ines"
                                       << "ines-pass";
        QTest::newRow("empty") << ""
                               << "";
    }
    void failedLoginStoresNothing()
    {
        QFETCH(QString, username);
        QFETCH(QString, password);
        AuthProvider provider;
        QVERIFY(!provider.login(username, password));
        QVERIFY(!provider.isLoggedIn());
        QVERIFY(!provider.currentUser());
        QVERIFY(!provider.isLoading());
        // A failed login must leave neither the session nor the flag behind.
        QVERIFY(!QSettings().contains(QStringLiteral("current_user")));
        QVERIFY(!QSettings().contains(QStringLiteral("is_logged_in")));
        QVERIFY(!AuthService::currentUser());
        // Every one of these cases ends with the same failure line, whatever the cause was.
        QCOMPARE(m_log->lines().last(), QStringLiteral("🔴 [AuthService] Authentification échouée"));
    }

    void sessionSurvivesARestart()
    {
        {
            // The provider is destroyed when the block ends, so the session checked below can come
            // only from storage.
            AuthProvider provider;
            provider.initialize();
            QVERIFY(!provider.isLoggedIn());
            QVERIFY(provider.login(QStringLiteral("ali"), passwordOf(QStringLiteral("ali"))));
            QCOMPARE(provider.currentUser()->role, UserRole::admin);
        }
        const QDateTime loginTime = Clock::now();
        // An hour passes between the login and the restart.
        Clock::advance(3600000);
        const auto provider = restart();
        QVERIFY(provider->isLoggedIn());
        QVERIFY(!provider->isLoading());
        const auto& user = provider->currentUser();
        QVERIFY(user);
        // Id 2 is the second administrator, the first seeded account.
        QCOMPARE(*user->id, 2LL);
        QCOMPARE(user->role, UserRole::admin);
        QVERIFY(user->isActive);
        QVERIFY(!user->lastLoginAt); // the login before this session: none
        QCOMPARE(userNamed(QStringLiteral("ali")).lastLoginAt, std::optional<QDateTime>(loginTime));
        // The restored account acts without a new login.
        QVERIFY(AuthService::canModifyUser(userNamed(QStringLiteral("mona"))));

        // A second login later shows the first one as the previous login.
        QVERIFY(provider->login(QStringLiteral("ali"), passwordOf(QStringLiteral("ali"))));
        QCOMPARE(restart()->currentUser()->lastLoginAt, std::optional<QDateTime>(loginTime));
    }

    void storedSessionIsCheckedAgainstTheDatabase_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("kept");
        // Each row edits one field of the stored session, or removes the field when the value is
        // invalid. kept says whether the session must survive the restart.
        QTest::newRow("role raised") << "role" << QVariant(QStringLiteral("admin")) << false;
        QTest::newRow("role of no role") << "role" << QVariant(QStringLiteral("patron")) << false;
        // The stored inactive flag is not trusted: the account is read back from the database,
        // where it is active, so the session is kept.
        QTest::newRow("inactive flag") << "isActive" << QVariant(0) << true;
        QTest::newRow("another id") << "id" << QVariant(6) << false;
        // Pointing the session at the main administrator's id is refused like any other id change.
        QTest::newRow("the main admin's id") << "id" << QVariant(1) << false;
        QTest::newRow("another name") << "username" << QVariant(QStringLiteral("awa")) << false;
        QTest::newRow("proof removed") << "session" << QVariant() << false;
        QTest::newRow("proof of another text") << "session" << QVariant(QString(64, QLatin1Char('0'))) << false;
    }
    void storedSessionIsCheckedAgainstTheDatabase()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(bool, kept);
        QVERIFY(AuthService::login(QStringLiteral("victor"), passwordOf(QStringLiteral("victor"))));
        QJsonObject session = storedSession();
        // An invalid QVariant removes the field instead of writing a value for it.
        if (value.isValid())
            session.insert(field, QJsonValue::fromVariant(value));
        else
            session.remove(field);
        storeSessionText(QString::fromUtf8(QJsonDocument(session).toJson()));

        const auto provider = restart();
        QCOMPARE(provider->isLoggedIn(), kept);
        QCOMPARE(provider->currentUser().has_value(), kept);
        QCOMPARE(AuthService::currentUser().has_value(), kept);
        if (kept) {
            QCOMPARE(provider->currentUser()->username, QStringLiteral("victor"));
            QCOMPARE(provider->currentUser()->role, UserRole::vendeur);
            QVERIFY(provider->currentUser()->isActive);
            // The restored account has only the vendeur's rights, whatever the edited text
            // claimed: no access to parametres and no role it may create.
            QVERIFY(!provider->currentUser()->canAccess(QStringLiteral("parametres")));
            QVERIFY(AuthService::getCreatableRoles().isEmpty());
            QCOMPARE(storedSession().value("role").toString(), QStringLiteral("vendeur")); // rewritten from the database
        } else {
            // A refused session is also removed from the preferences.
            QVERIFY(!QSettings().contains(QStringLiteral("current_user")));
            QVERIFY(!AuthService::isLoggedIn());
        }
    }

    // The proof is keyed by the secret file: another secret, another proof, and the stored
    // session no longer verifies.
    void proofDependsOnTheSecretFile()
    {
        QVERIFY(AuthService::login(QStringLiteral("victor"), passwordOf(QStringLiteral("victor"))));
        const QString first = storedSession().value("session").toString();
        // The proof is 64 characters long, the size of a SHA-256 value written in hexadecimal.
        QCOMPARE(first.size(), 64);
        QFile key(SessionKey::path());
        QVERIFY(key.exists());
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
            | QFile::WriteOther | QFile::ExeOther | QFile::ExeOwner;
        // No group or other permission, and no execute bit for the owner, may be set on the key
        // file; the owner must be able to read it.
        QCOMPARE(key.permissions() & others, QFile::Permissions());
        QVERIFY(key.permissions() & QFile::ReadOwner);
        QVERIFY(key.open(QIODevice::ReadOnly));
        const QByteArray secret = key.readAll();
        key.close();
        QCOMPARE(secret.size(), 64); // 256 bits, as hexadecimal text
        // With the untouched key file, the stored session still verifies after a restart.
        QVERIFY(restart()->isLoggedIn());

        // Another secret in the file.
        QVERIFY(key.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Writes 32 bytes as 64 hexadecimal characters, the same shape as a real key, so only the
        // key's value differs.
        key.write(QByteArray(32, '\x5a').toHex());
        key.close();
        const auto provider = restart();
        QVERIFY(!provider->isLoggedIn());
        QVERIFY(!provider->currentUser());
        // A fresh login under the replaced key stores a new proof, which must differ from the
        // first.
        QVERIFY(provider->login(QStringLiteral("victor"), passwordOf(QStringLiteral("victor"))));
        const QString second = storedSession().value("session").toString();
        QVERIFY(second != first);

        // No secret at all: a new one is made, the old proof does not verify.
        QVERIFY(QFile::remove(SessionKey::path()));
        QVERIFY(!restart()->isLoggedIn());
        QVERIFY(AuthService::login(QStringLiteral("victor"), passwordOf(QStringLiteral("victor"))));
        QVERIFY(storedSession().value("session").toString() != second);
        // The newly made key file again holds 64 characters.
        QVERIFY(QFile(SessionKey::path()).size() == 64);
    }

    // Someone holding the preferences file and a guessed (here: the right) password has no way
    // to check the guess: every computation from the preferences and the password misses the proof.
    void guessedPasswordCannotBeCheckedAgainstThePreferences_data()
    {
        // Each row is one way to compute a proof from the stored id, the stored name and the known
        // password, with or without its digest.
        QTest::addColumn<QString>("attempt");
        QTest::newRow("keyed by the digest over id and name") << "digest-key";
        QTest::newRow("keyed by the digest over id, name and digest") << "digest-key-all";
        QTest::newRow("keyed by the password") << "password-key";
        QTest::newRow("plain digest of id, name and digest") << "sha256";
    }
    void guessedPasswordCannotBeCheckedAgainstThePreferences()
    {
        QFETCH(QString, attempt);
        QVERIFY(AuthService::login(QStringLiteral("mona"), passwordOf(QStringLiteral("mona"))));
        const QJsonObject session = storedSession();
        const QString proof = session.value("session").toString();
        const QByteArray guess = passwordOf(QStringLiteral("mona")).toUtf8();
        const QByteArray digest = User::hashPassword(QString::fromUtf8(guess)).toUtf8();
        // The stored id and name joined by a newline; the attempts below append a newline and the
        // digest to this text.
        const QByteArray idName
            = QByteArray::number(session.value("id").toInteger()) + '\n' + session.value("username").toString().toUtf8();
        QByteArray computed;
        if (attempt == QLatin1String("digest-key"))
            computed = QMessageAuthenticationCode::hash(idName, digest, QCryptographicHash::Sha256);
        else if (attempt == QLatin1String("digest-key-all"))
            computed = QMessageAuthenticationCode::hash(idName + '\n' + digest, digest, QCryptographicHash::Sha256);
        else if (attempt == QLatin1String("password-key"))
            computed = QMessageAuthenticationCode::hash(idName + '\n' + digest, guess, QCryptographicHash::Sha256);
        else
            computed = QCryptographicHash::hash(idName + '\n' + digest, QCryptographicHash::Sha256);
        // None of these computations, which use only what the preferences and the password
        // provide, may produce the stored proof.
        QVERIFY(QString::fromLatin1(computed.toHex()) != proof);
    }

    void forgedSessionOfTheMainAdminIsRefused()
    {
        // Everything but the proof can be guessed: id, name, role.
        storeSessionText(QStringLiteral("{\"id\":1,\"username\":\"admin\",\"role\":\"admin\",\"isActive\":1}"));
        // The logged-in flag is set too, so only the missing proof can cause the refusal.
        QSettings().setValue(QStringLiteral("is_logged_in"), true);
        const auto provider = restart();
        QVERIFY(!provider->isLoggedIn());
        QVERIFY(!provider->currentUser());
        // With the forged session refused there is no acting account, so even the right to modify
        // the agent is absent.
        QVERIFY(!AuthService::canModifyUser(userNamed(QStringLiteral("awa"))));
    }

    void unreadableSessionReadsAsNoAccount()
    {
        storeSessionText(QStringLiteral("{pas du json"));
        QSettings().setValue(QStringLiteral("is_logged_in"), true);
        QVERIFY(!AuthService::getCurrentUser());
        // The flag alone still reads as logged in, but no account can be read from the broken
        // text, and a restart restores none.
        QVERIFY(AuthService::isLoggedIn());
        const auto provider = restart();
        QVERIFY(!provider->currentUser());
    }

    void accountChangesEndTheStoredSession_data()
    {
        QTest::addColumn<QString>("change");
        // Each row changes the signed-in agent's account behind the session, either by deleting
        // the row or by updating one field.
        QTest::newRow("deleted") << "deleted";
        QTest::newRow("deactivated") << "deactivated";
        QTest::newRow("renamed") << "renamed";
        QTest::newRow("password reset by an admin") << "password";
        QTest::newRow("role changed by an admin") << "role";
    }
    void accountChangesEndTheStoredSession()
    {
        QFETCH(QString, change);
        QVERIFY(AuthService::login(QStringLiteral("awa"), passwordOf(QStringLiteral("awa"))));
        User awa = userNamed(QStringLiteral("awa"));
        if (change == QLatin1String("deleted")) {
            UserDB().remove(*awa.id);
        } else {
            if (change == QLatin1String("deactivated"))
                awa.isActive = false;
            else if (change == QLatin1String("renamed"))
                awa.username = QStringLiteral("awa2");
            else if (change == QLatin1String("role"))
                awa.role = UserRole::caissier;
            else
                awa.password = User::hashPassword(QStringLiteral("autre-pass"));
            // update must report exactly one changed row.
            QCOMPARE(UserDB().update(awa), 1);
        }
        const auto provider = restart();
        QVERIFY(!provider->isLoggedIn());
        QVERIFY(!provider->currentUser());
        QVERIFY(!AuthService::currentUser());
        QVERIFY(!QSettings().contains(QStringLiteral("current_user")));
        // The stale session is removed and the flag is written as false.
        QCOMPARE(QSettings().value(QStringLiteral("is_logged_in")).toString(), QStringLiteral("false"));
    }

    void mainAdminChangesHisPassword()
    {
        AuthProvider provider;
        provider.initialize();
        QVERIFY(provider.login(QStringLiteral("admin"), kAdminPassword));
        // Time advances, so the updatedAt written by the change can be told apart from the login
        // time.
        Clock::advance(120000);
        // The new password and a digest of it are recorded before use, so cleanup also checks
        // them.
        m_secrets << QStringLiteral("nouveau-7") << User::hashPassword(QStringLiteral("nouveau-7"));
        QVERIFY(provider.changePassword(kAdminPassword, QStringLiteral("nouveau-7")));
        const User admin = userNamed(QStringLiteral("admin"));
        QVERIFY(admin.verifyPassword(QStringLiteral("nouveau-7")));
        QCOMPARE(admin.updatedAt, std::optional<QDateTime>(Clock::now()));
        QVERIFY(provider.isLoggedIn());
        QVERIFY(provider.currentUser()->verifyPassword(QStringLiteral("nouveau-7")));
        // The provider's copy of the account follows the change at once, including its updatedAt.
        QCOMPARE(provider.currentUser()->updatedAt, admin.updatedAt);
        QVERIFY(!storedSession().contains(QStringLiteral("password")));
        // The session goes on with the new password, across a restart too.
        QVERIFY(restart()->isLoggedIn());
        // After the change, the old password is refused and the new one accepted.
        QVERIFY(!AuthService::login(QStringLiteral("admin"), kAdminPassword));
        QVERIFY(AuthService::login(QStringLiteral("admin"), QStringLiteral("nouveau-7")));
    }

    void wrongCurrentPasswordChangesNothing()
    {
        QVERIFY(AuthService::login(QStringLiteral("victor"), passwordOf(QStringLiteral("victor"))));
        // The whole row is read before the refused change, so every column can be compared
        // afterwards.
        const QVariantMap before = sql::selectMaps(QStringLiteral("SELECT * FROM users WHERE username = 'victor'")).value(0);
        const QString session = QSettings().value(QStringLiteral("current_user")).toString();
        m_secrets << QStringLiteral("nouveau-8");
        QVERIFY(!AuthService::changePassword(QStringLiteral("pas-le-bon"), QStringLiteral("nouveau-8")));
        QCOMPARE(sql::selectMaps(QStringLiteral("SELECT * FROM users WHERE username = 'victor'")).value(0), before);
        // The stored session text is unchanged as well, so the session goes on as before.
        QCOMPARE(QSettings().value(QStringLiteral("current_user")).toString(), session);
        QVERIFY(AuthService::isLoggedIn());
    }

    // The new digest is kept only with the session that proves it: when the preferences cannot
    // be written, the password stays as it was, the session goes on and the failure is thrown.
    void changePasswordThatCannotStoreTheSessionChangesNothing()
    {
        // Declared first, so the object is in place for the login and outlives the provider.
        test::FailingPreferences prefs;
        AuthProvider provider;
        QVERIFY(provider.login(QStringLiteral("cora"), passwordOf(QStringLiteral("cora"))));
        const auto before = sql::selectMaps(QStringLiteral("SELECT * FROM users ORDER BY id"));
        m_secrets << QStringLiteral("nouveau-10");
        // Writes fail only from this point on, after the login has stored its session.
        prefs.setWritesFail(true);
        // A failure, not a wrong password: it is thrown for the screen to say so.
        try {
            provider.changePassword(passwordOf(QStringLiteral("cora")), QStringLiteral("nouveau-10"));
            QFAIL("the change answered");
        } catch (const std::runtime_error& e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("préférences non enregistrées, mot de passe inchangé"));
        }
        QVERIFY(!provider.isLoading());
        // Every user row is unchanged, so the new digest never reached the database.
        QCOMPARE(sql::selectMaps(QStringLiteral("SELECT * FROM users ORDER BY id")), before);
        QVERIFY(provider.isLoggedIn());
        QVERIFY(AuthService::getCurrentUser());

        prefs.restart();
        // Writes work again before the next start reads the preferences.
        prefs.setWritesFail(false);
        const auto next = restart();
        QVERIFY(next->isLoggedIn());
        QCOMPARE(next->currentUser()->username, QStringLiteral("cora"));
        // After the restart only the old password is accepted.
        QVERIFY(!AuthService::login(QStringLiteral("cora"), QStringLiteral("nouveau-10")));
        QVERIFY(AuthService::login(QStringLiteral("cora"), passwordOf(QStringLiteral("cora"))));
    }

    // A logout that cannot remove the stored session says so, and that session is not
    // restored at the next start.
    void logoutThatCannotClearTheSessionEndsItAnyway()
    {
        test::FailingPreferences prefs;
        AuthProvider provider;
        QVERIFY(provider.login(QStringLiteral("mona"), passwordOf(QStringLiteral("mona"))));
        prefs.setWritesFail(true);
        // logout returns false because the session could not be removed, yet the provider is
        // logged out.
        QVERIFY(!provider.logout());
        QVERIFY(!provider.isLoggedIn());
        QVERIFY(m_log->contains(QStringLiteral("Erreur lors de la déconnexion: préférences non enregistrées")));

        prefs.restart();
        prefs.setWritesFail(false);
        QVERIFY(storedSession().contains(QStringLiteral("session"))); // still in the file
        const auto next = restart();
        // The session left in the file is not restored at the next start.
        QVERIFY(!next->isLoggedIn());
        QVERIFY(!next->currentUser());
        QVERIFY(!AuthService::currentUser());
    }

    // Accounts that cannot be read are an error of the login, not a refused password.
    void unreadableAccountsFailTheLogin_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("error");
        // Each row damages the database so the accounts cannot be read; error is the message the
        // thrown DatabaseError must carry.
        QTest::newRow("no users table") << "ALTER TABLE users RENAME TO comptes"
                                        << "no such table: users";
        QTest::newRow("unreadable account") << "UPDATE users SET createdAt = NULL WHERE username = 'victor'"
                                            << "Valeur invalide pour « createdAt » : Null au lieu de int";
    }
    void unreadableAccountsFailTheLogin()
    {
        QFETCH(QString, damage);
        QFETCH(QString, error);
        sql::exec(damage);
        AuthProvider provider;
        try {
            // The database error is thrown out of login rather than answered as a refused
            // password.
            provider.login(QStringLiteral("victor"), passwordOf(QStringLiteral("victor")));
            QFAIL("the login answered");
        } catch (const DatabaseError& e) {
            QCOMPARE(e.message(), error);
        }
        QVERIFY(!provider.isLoading());
        QVERIFY(!provider.isLoggedIn());
        QVERIFY(!QSettings().contains(QStringLiteral("current_user")));
        // The error is logged with its message after the prefix.
        QCOMPARE(m_log->lines().last(), QStringLiteral("🔴 [AuthService] Erreur lors de la connexion: ") + error);
    }

    // A SHA-256 digest (an older file, a restored backup) still lets its owner in, and that login
    // replaces it with an Argon2id digest; the session then proves the new one.
    void olderDigestIsReplacedAtLogin_data()
    {
        // replaced says whether the login succeeds and swaps the old digest for a new one; a wrong
        // password or an inactive account keeps the old digest.
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("right password") << "victor-pass" << true << true;
        QTest::newRow("wrong password") << "victor-pas" << true << false;
        QTest::newRow("inactive account") << "victor-pass" << false << false;
    }
    void olderDigestIsReplacedAtLogin()
    {
        QFETCH(QString, password);
        QFETCH(bool, active);
        QFETCH(bool, replaced);
        // The old-style digest of the right password is written straight into the row, together
        // with the row's active flag.
        const QString legacy = password_hash::legacyDigest(passwordOf(QStringLiteral("victor")));
        m_secrets << legacy;
        sql::exec(
            QStringLiteral("UPDATE users SET password = ?, isActive = ? WHERE username = 'victor'"), { legacy, active ? 1 : 0 });
        AuthProvider provider;
        QCOMPARE(provider.login(QStringLiteral("victor"), password), replaced);
        const User victor = userNamed(QStringLiteral("victor"));
        m_secrets << victor.password;
        QCOMPARE(victor.hasLegacyDigest(), !replaced);
        // In every case the right password still verifies, against either the old digest or the
        // new one.
        QVERIFY(victor.verifyPassword(passwordOf(QStringLiteral("victor"))));
        QVERIFY(!victor.updatedAt); // the account itself did not change
        if (!replaced)
            return;
        // A successful login leaves an Argon2id digest and logs that the digest was renewed.
        QVERIFY(password_hash::isArgon2id(victor.password));
        QVERIFY(m_log->contains(QStringLiteral("🔄 [UserDB] Empreinte du mot de passe renouvelée pour: victor")));
        // The session goes on across a restart, and the password changes from the profile.
        QVERIFY(restart()->isLoggedIn());
        m_secrets << QStringLiteral("victor-neuf");
        QVERIFY(AuthService::changePassword(passwordOf(QStringLiteral("victor")), QStringLiteral("victor-neuf")));
        QVERIFY(AuthService::login(QStringLiteral("victor"), QStringLiteral("victor-neuf")));
    }

    void waitGrowsWithTheFailures_data()
    {
        QTest::addColumn<int>("failures");
        QTest::addColumn<qint64>("waitMs");
        // Up to 4 failures there is no wait. From 5 failures the wait starts at 2 s and doubles
        // with each failure: 5 gives 2000, 6 gives 4000 and 9 gives 32000. 10 would give 64000 and
        // is capped at 60000, as is any higher count.
        QTest::newRow("4") << 4 << qint64(0);
        QTest::newRow("5") << 5 << qint64(2000);
        QTest::newRow("6") << 6 << qint64(4000);
        QTest::newRow("9") << 9 << qint64(32000);
        QTest::newRow("10") << 10 << qint64(60000);
        QTest::newRow("40") << 40 << qint64(60000);
    }
    void waitGrowsWithTheFailures()
    {
        QFETCH(int, failures);
        QFETCH(qint64, waitMs);
        QCOMPARE(LoginThrottle::waitAfterFailures(failures), waitMs);
    }

    // After five wrong passwords for a name, each attempt for that name waits, and while it
    // waits even the right password is not heard; other names are not slowed; a success forgets.
    void repeatedFailuresSlowTheNameDown()
    {
        const QString mona = passwordOf(QStringLiteral("mona"));
        // Five wrong guesses 100 ms apart, none of them delayed.
        for (int i = 1; i <= 5; ++i) {
            QCOMPARE(AuthService::loginDelaySeconds(QStringLiteral("mona")), 0);
            QVERIFY(!AuthService::login(QStringLiteral("mona"), QStringLiteral("devine-%1").arg(i)));
            Clock::advance(100);
        }
        QCOMPARE(AuthService::loginDelaySeconds(QStringLiteral("mona")), 2); // 1.9 s left, rounded up
        QCOMPARE(AuthService::loginDelaySeconds(QStringLiteral("awa")), 0);
        m_log->clear();
        QVERIFY(!AuthService::login(QStringLiteral("mona"), mona));
        QVERIFY(!m_log->contains(QStringLiteral("[UserDB]"))); // not even looked up
        QVERIFY(m_log->contains(QStringLiteral("Trop de tentatives pour: mona")));
        // A different account signs in at once, unaffected by the failures on the first name.
        QVERIFY(AuthService::login(QStringLiteral("awa"), passwordOf(QStringLiteral("awa"))));

        // Each further failure doubles the wait, up to a minute.
        for (const int wait : { 4, 8, 16, 32, 60, 60 }) {
            Clock::advance(qint64(AuthService::loginDelaySeconds(QStringLiteral("mona"))) * 1000);
            QCOMPARE(AuthService::loginDelaySeconds(QStringLiteral("mona")), 0);
            QVERIFY(!AuthService::login(QStringLiteral("mona"), QStringLiteral("devine")));
            QCOMPARE(AuthService::loginDelaySeconds(QStringLiteral("mona")), wait);
        }
        Clock::advance(59999);
        // One millisecond short of the minute still reports 1 s, because the remainder rounds up.
        QCOMPARE(AuthService::loginDelaySeconds(QStringLiteral("mona")), 1);
        Clock::advance(1);
        // Once the wait is over, the right password works. The success resets the count, so the
        // next failure brings no delay.
        QVERIFY(AuthService::login(QStringLiteral("mona"), mona));
        QVERIFY(!AuthService::login(QStringLiteral("mona"), QStringLiteral("devine")));
        QCOMPARE(AuthService::loginDelaySeconds(QStringLiteral("mona")), 0);
    }

    // Editing one's own account elsewhere (the users screen) keeps the session: it follows the
    // new name, password or role at once and still proves itself after a restart.
    void ownAccountEditKeepsTheSession_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("renamed") << "renamed";
        QTest::newRow("new password") << "password";
        QTest::newRow("new role") << "role";
    }
    void ownAccountEditKeepsTheSession()
    {
        QFETCH(QString, change);
        AuthProvider provider;
        QVERIFY(provider.login(QStringLiteral("mona"), passwordOf(QStringLiteral("mona"))));
        int notified = 0;
        // Counts the changed signals, which must fire exactly once for the saved account.
        connect(&provider, &AuthProvider::changed, this, [&] { ++notified; });
        User mona = userNamed(QStringLiteral("mona"));
        QString password = passwordOf(QStringLiteral("mona"));
        if (change == QLatin1String("renamed")) {
            mona.username = QStringLiteral("mona.k");
        } else if (change == QLatin1String("password")) {
            password = QStringLiteral("mona-neuf");
            mona.password = User::hashPassword(password);
            m_secrets << password << mona.password;
        } else {
            mona.role = UserRole::comptable;
        }
        QCOMPARE(UserDB().update(mona), 1);
        // accountSaved is how the users screen reports a saved account. For the signed-in account,
        // it updates the session and notifies once.
        provider.accountSaved(mona);
        QCOMPARE(notified, 1);
        QVERIFY(provider.isLoggedIn());
        QCOMPARE(provider.currentUser()->username, mona.username);
        QCOMPARE(provider.currentUser()->role, mona.role);
        QCOMPARE(AuthService::currentUser()->role, mona.role);
        // The acting account's permissions are those of the account as saved.
        QCOMPARE(AuthService::canModifyUser(userNamed(QStringLiteral("awa"))), change != QLatin1String("role"));
        // The profile takes the current password.
        m_secrets << QStringLiteral("mona-apres");
        // Uses the password as last saved, which is the new one in the password row.
        QVERIFY(provider.changePassword(password, QStringLiteral("mona-apres")));
        const auto next = restart();
        QVERIFY(next->isLoggedIn());
        QCOMPARE(next->currentUser()->username, mona.username);
    }

    // Saving another account, or creating one, leaves the session as it is.
    void otherAccountsDoNotTouchTheSession()
    {
        AuthProvider provider;
        QVERIFY(provider.login(QStringLiteral("mona"), passwordOf(QStringLiteral("mona"))));
        const QString session = QSettings().value(QStringLiteral("current_user")).toString();
        int notified = 0;
        connect(&provider, &AuthProvider::changed, this, [&] { ++notified; });
        User awa = userNamed(QStringLiteral("awa"));
        awa.username = QStringLiteral("awa2");
        QCOMPARE(UserDB().update(awa), 1);
        provider.accountSaved(awa);
        User created = awa;
        // A copy without an id is treated as a newly created account.
        created.id.reset();
        provider.accountSaved(created);
        // Neither save touches the session, and neither emits changed.
        QCOMPARE(notified, 0);
        QCOMPARE(QSettings().value(QStringLiteral("current_user")).toString(), session);
        QCOMPARE(provider.currentUser()->username, QStringLiteral("mona"));
    }

    void changePasswordNeedsAStoredSession()
    {
        m_secrets << QStringLiteral("nouveau-9");
        // No login took place, so there is no stored session and the change is refused.
        QVERIFY(!AuthService::changePassword(kAdminPassword, QStringLiteral("nouveau-9")));
        QVERIFY(userNamed(QStringLiteral("admin")).verifyPassword(kAdminPassword));
    }

    void logoutClearsTheStoredAccount()
    {
        AuthProvider provider;
        QVERIFY(provider.login(QStringLiteral("mona"), passwordOf(QStringLiteral("mona"))));
        provider.logout();
        QVERIFY(!provider.isLoggedIn());
        QVERIFY(!provider.currentUser());
        QVERIFY(!QSettings().contains(QStringLiteral("current_user")));
        // Logging out removes the session and writes the flag as false.
        QCOMPARE(QSettings().value(QStringLiteral("is_logged_in")).toString(), QStringLiteral("false"));
        QVERIFY(!restart()->isLoggedIn());
    }

    void operationsRaiseAndLowerLoading_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QList<bool>>("loading"); // isLoading at each notification
        // A successful initialize, login or password change notifies twice while loading and once
        // after; a failed login notifies once while loading and once after; logout notifies once
        // while loading and twice after.
        QTest::newRow("initialize") << "initialize" << QList<bool> { true, true, false };
        QTest::newRow("login") << "login" << QList<bool> { true, true, false };
        QTest::newRow("failed login") << "failed login" << QList<bool> { true, false };
        QTest::newRow("logout") << "logout" << QList<bool> { true, false, false };
        QTest::newRow("change password") << "change password" << QList<bool> { true, true, false };
    }
    void operationsRaiseAndLowerLoading()
    {
        QFETCH(QString, operation);
        QFETCH(QList<bool>, loading);
        AuthProvider provider;
        if (operation == QLatin1String("logout") || operation == QLatin1String("change password"))
            QVERIFY(provider.login(QStringLiteral("cora"), passwordOf(QStringLiteral("cora"))));
        QList<bool> seen;
        // Connected after any preparatory login, so only the tested operation's notifications are
        // recorded.
        connect(&provider, &AuthProvider::changed, this, [&] { seen << provider.isLoading(); });
        m_secrets << QStringLiteral("cora-pass2");
        if (operation == QLatin1String("initialize"))
            provider.initialize();
        else if (operation == QLatin1String("login"))
            QVERIFY(provider.login(QStringLiteral("cora"), passwordOf(QStringLiteral("cora"))));
        else if (operation == QLatin1String("failed login"))
            QVERIFY(!provider.login(QStringLiteral("cora"), QStringLiteral("x")));
        else if (operation == QLatin1String("logout"))
            provider.logout();
        else
            QVERIFY(provider.changePassword(passwordOf(QStringLiteral("cora")), QStringLiteral("cora-pass2")));
        QCOMPARE(seen, loading);
        QVERIFY(!provider.isLoading());
    }

    void deleteAndModifyPermissions_data()
    {
        QTest::addColumn<QString>("actor"); // empty: no acting account
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("canDelete");
        QTest::addColumn<bool>("canModify");
        // main administrator
        QTest::newRow("admin: himself (main)") << "admin"
                                               << "admin" << false << false;
        QTest::newRow("admin: other admin") << "admin"
                                            << "ali" << true << true;
        QTest::newRow("admin: manager") << "admin"
                                        << "mona" << true << true;
        QTest::newRow("admin: agent") << "admin"
                                      << "awa" << true << true;
        // another administrator
        QTest::newRow("ali: main admin") << "ali"
                                         << "admin" << false << false;
        QTest::newRow("ali: himself") << "ali"
                                      << "ali" << false << true;
        QTest::newRow("ali: manager") << "ali"
                                      << "mona" << true << true;
        QTest::newRow("ali: inactive caissier") << "ali"
                                                << "ines" << true << true;
        // manager
        QTest::newRow("mona: main admin") << "mona"
                                          << "admin" << false << false;
        QTest::newRow("mona: admin") << "mona"
                                     << "ali" << false << false;
        QTest::newRow("mona: other manager") << "mona"
                                             << "marc" << false << true;
        QTest::newRow("mona: herself") << "mona"
                                       << "mona" << false << true;
        QTest::newRow("mona: vendeur") << "mona"
                                       << "victor" << true << true;
        QTest::newRow("mona: comptable") << "mona"
                                         << "cora" << true << true;
        // other roles
        QTest::newRow("victor: agent") << "victor"
                                       << "awa" << false << false;
        QTest::newRow("victor: himself") << "victor"
                                         << "victor" << false << false;
        QTest::newRow("cora: vendeur") << "cora"
                                       << "victor" << false << false;
        QTest::newRow("nobody: agent") << ""
                                       << "awa" << false << false;
    }
    void deleteAndModifyPermissions()
    {
        QFETCH(QString, actor);
        QFETCH(QString, target);
        QFETCH(bool, canDelete);
        QFETCH(bool, canModify);
        // An empty actor leaves nobody signed in.
        if (!actor.isEmpty())
            QVERIFY(AuthService::login(actor, passwordOf(actor)));
        const User t = userNamed(target);
        QCOMPARE(AuthService::canDeleteUser(t), canDelete);
        QCOMPARE(AuthService::canModifyUser(t), canModify);
    }

    void rolePermissions_data()
    {
        QTest::addColumn<QString>("actor");
        QTest::addColumn<QList<UserRole>>("creatable");
        using R = UserRole;
        // Administrators may create every role and a manager the five listed; the other roles, and
        // nobody, may create none.
        QTest::newRow("main admin") << "admin" << allRoles();
        QTest::newRow("admin") << "ali" << allRoles();
        QTest::newRow("manager") << "mona" << QList<R> { R::agent, R::vendeur, R::caissier, R::stockiste, R::comptable };
        QTest::newRow("vendeur") << "victor" << QList<R> {};
        QTest::newRow("comptable") << "cora" << QList<R> {};
        QTest::newRow("nobody") << "" << QList<R> {};
    }
    void rolePermissions()
    {
        QFETCH(QString, actor);
        QFETCH(QList<UserRole>, creatable);
        if (!actor.isEmpty())
            QVERIFY(AuthService::login(actor, passwordOf(actor)));
        QCOMPARE(AuthService::getCreatableRoles(), creatable);
        const User mainAdmin = userNamed(QStringLiteral("admin"));
        const User agent = userNamed(QStringLiteral("awa"));
        // canChangeRole agrees with the creatable list both for a new account and for the agent,
        // and refuses every role change for the main administrator.
        for (UserRole role : allRoles()) {
            const bool expected = creatable.contains(role);
            QCOMPARE(AuthService::canChangeRole(role, std::nullopt), expected);
            QCOMPARE(AuthService::canChangeRole(role, agent), expected);
            QVERIFY(!AuthService::canChangeRole(role, mainAdmin));
        }
    }
};

// Runs the test class without a GUI application.
QTEST_GUILESS_MAIN(TestAuth)
#include "test_auth.moc"
