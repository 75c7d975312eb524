/*
 * Integration tests for UserDB against a fresh database for each test function. init creates a
 * TestEnv and opens the database, and it also turns any warning matching "still in use" into a
 * failure; cleanup destroys the environment. The tests cover creating and reading accounts,
 * refusing duplicate names and passwords that are not digests, update stamps, protection of the
 * main administrator, removal, password change, authentication with its exact log lines, and
 * creation of the default administrator from the settings. Exact comparisons with Clock::now show
 * that the clock stands still until Clock::advance moves it.
 */
#include "accounts/user_db.h"
#include "database/database_error.h"
#include "database/database_service.h"
#include "database/sql.h"
#include "support/test_env.h"
#include "util/clock.h"
#include "util/password_hash.h"
#include "util/settings.h"

#include <QRegularExpression>
#include <QTest>

#include <memory>

using namespace velmora;
using velmora::test::LogCapture;
using velmora::test::TestEnv;

namespace {
// These are the exact messages of the DatabaseError thrown when the main administrator is updated
// or removed.
const QString kModifyRefusal = QStringLiteral("L'administrateur principal ne peut pas être modifié");
const QString kDeleteRefusal = QStringLiteral("L'administrateur principal ne peut pas être supprimé");

// The e-mail is derived from the username and the full name is the upper-case username. The
// function returns the id that create assigns.
qint64 addUser(const QString& username, UserRole role, const QString& password = QStringLiteral("secret1"), bool active = true)
{
    User u = User::createUser(username + QStringLiteral("@shop.bf"), username.toUpper(), password, role, username);
    u.isActive = active;
    return UserDB().create(u);
}

// Reads the raw row without going through UserDB. value(0) gives an empty map when no row has that
// id.
QVariantMap row(qint64 id) { return sql::selectMaps(QStringLiteral("SELECT * FROM users WHERE id = ?"), { id }).value(0); }

void verifyNoSecret(const LogCapture& log, const QStringList& secrets)
{
    // A leaked string is named in the failure message.
    for (const QString& secret : secrets)
        QVERIFY2(!log.contains(secret), qPrintable(secret));
}
} // namespace

class TestUserDB : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnv> m_env;

private Q_SLOTS:
    void init()
    {
        // Registered before the environment exists, so a warning at any point in the test fails
        // it.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("still in use")));
        m_env = std::make_unique<TestEnv>();
        // The database is opened here, so each test starts with it in place.
        DatabaseService().database();
    }
    void cleanup() { m_env.reset(); }

    void createAndRead()
    {
        // A new environment starts with no accounts.
        QVERIFY(!UserDB().hasUsers());
        const qint64 a = addUser(QStringLiteral("awa"), UserRole::caissier);
        const qint64 b = addUser(QStringLiteral("moussa"), UserRole::stockiste, QStringLiteral("secret2"), false);
        QVERIFY(UserDB().hasUsers());

        const auto all = UserDB().getAllUsers();
        QCOMPARE(all.size(), 2);
        // Accounts come back in the order they were created: awa, then moussa.
        QCOMPARE(all[0].username, QStringLiteral("awa"));
        QCOMPARE(all[1].username, QStringLiteral("moussa"));
        QVERIFY(!all[1].isActive);

        const auto byId = UserDB().getUserById(a);
        QVERIFY(byId);
        QCOMPARE(byId->role, UserRole::caissier);
        QCOMPARE(byId->email, QStringLiteral("awa@shop.bf"));
        // createdAt is exactly Clock::now, which works only because the clock did not move during
        // create.
        QCOMPARE(byId->createdAt, Clock::now());
        QVERIFY(!byId->updatedAt && !byId->lastLoginAt);
        QCOMPARE(UserDB().getUserByUsername(QStringLiteral("moussa"))->id, std::optional<qint64>(b));
        // Username lookup is case-sensitive, and an unknown id gives an empty optional.
        QVERIFY(!UserDB().getUserByUsername(QStringLiteral("Moussa")));
        QVERIFY(!UserDB().getUserById(999));

        // Stored values: the role's name, active as 1 or 0, the digest.
        QCOMPARE(row(b).value("role").toString(), QStringLiteral("stockiste"));
        QCOMPARE(row(b).value("isActive").toInt(), 0);
        // The stored password is a digest that verifies against the clear text, not the clear text
        // itself.
        QVERIFY(password_hash::verify(row(b).value("password").toString(), QStringLiteral("secret2")));
    }

    void createRefusesDuplicatesAndClearPasswords()
    {
        addUser(QStringLiteral("awa"), UserRole::agent);
        // A second account with the same username is refused with DatabaseError.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, addUser(QStringLiteral("awa"), UserRole::vendeur));

        // createUser hashes "x", and the clear text then replaces the digest, so create must
        // refuse the password itself.
        User clear = User::createUser({}, {}, QStringLiteral("x"), UserRole::agent, QStringLiteral("clear"));
        clear.password = QStringLiteral("secret1");
        QVERIFY_THROWS_EXCEPTION(DatabaseError, UserDB().create(clear));
        // Neither failed create left a row behind.
        QCOMPARE(UserDB().getAllUsers().size(), 1);
    }

    void updateSetsFieldsAndTime()
    {
        const qint64 id = addUser(QStringLiteral("awa"), UserRole::agent);
        User u = *UserDB().getUserById(id);
        u.username = QStringLiteral("awa2");
        u.email = QStringLiteral("awa2@shop.bf");
        u.nomComplet = QStringLiteral("Awa Deux");
        u.role = UserRole::comptable;
        u.isActive = false;
        // Moving the clock 60 s makes updatedAt distinguishable from createdAt.
        Clock::advance(60000);
        // update returns the number of rows changed: 1 here, and 0 below for an id with no row.
        QCOMPARE(UserDB().update(u), 1);
        const User back = *UserDB().getUserById(id);
        QCOMPARE(back.username, QStringLiteral("awa2"));
        QCOMPARE(back.email, QStringLiteral("awa2@shop.bf"));
        QCOMPARE(back.nomComplet, QStringLiteral("Awa Deux"));
        QCOMPARE(back.role, UserRole::comptable);
        QVERIFY(!back.isActive);
        QCOMPARE(back.updatedAt, std::optional<QDateTime>(Clock::now()));
        // createdAt is not rewritten by an update.
        QCOMPARE(back.createdAt, u.createdAt);

        User missing = u;
        missing.id = 999;
        QCOMPARE(UserDB().update(missing), 0);
    }

    // Every write of a password takes a digest only: a clear password is never stored.
    void writesRefuseAPasswordThatIsNotADigest_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<QString>("password");
        // One legacy digest and one argon2id digest are built once. Each of the three write paths
        // is then tried with seven malformed passwords.
        const QString legacy = password_hash::legacyDigest(QStringLiteral("nouveau1"));
        const QString digest = User::hashPassword(QStringLiteral("nouveau1"));
        for (const char* write : { "create", "update", "updatePassword" }) {
            const QString w = QLatin1String(write);
            QTest::addRow("%s: clear text", write) << w << QStringLiteral("nouveau1");
            QTest::addRow("%s: upper-case digest", write) << w << legacy.toUpper();
            // The legacy digests in the other test are 64 hex characters, so 63 is one short.
            QTest::addRow("%s: digest cut short", write) << w << legacy.left(63);
            QTest::addRow("%s: upper-case argon2id", write) << w << digest.toUpper();
            QTest::addRow("%s: argon2id cut short", write) << w << digest.chopped(1);
            // Only argon2id is accepted: the same digest relabelled argon2i is refused.
            QTest::addRow("%s: argon2 of another kind", write)
                << w << QString(digest).replace(QStringLiteral("argon2id"), QStringLiteral("argon2i"));
            QTest::addRow("%s: empty", write) << w << QString();
        }
    }
    void writesRefuseAPasswordThatIsNotADigest()
    {
        QFETCH(QString, write);
        QFETCH(QString, password);
        const qint64 id = addUser(QStringLiteral("awa"), UserRole::agent);
        // A snapshot of the whole table, compared at the end to prove that the refused write
        // changed nothing.
        const auto before = sql::selectMaps(QStringLiteral("SELECT * FROM users ORDER BY id"));
        User u = *UserDB().getUserById(id);
        u.password = password;
        if (write == QLatin1String("create")) {
            // The new username rules out a duplicate-name refusal, so only the password can be the
            // cause.
            u.username = QStringLiteral("ali");
            QVERIFY_THROWS_EXCEPTION(DatabaseError, UserDB().create(u));
        } else if (write == QLatin1String("update")) {
            // Another field is changed too, so the update is a real write and only the password
            // can be refused.
            u.nomComplet = QStringLiteral("Awa Deux");
            QVERIFY_THROWS_EXCEPTION(DatabaseError, UserDB().update(u));
        } else {
            QVERIFY_THROWS_EXCEPTION(DatabaseError, UserDB().updatePassword(id, password));
        }
        QCOMPARE(sql::selectMaps(QStringLiteral("SELECT * FROM users ORDER BY id")), before);
    }

    // Even the row that changes nothing is refused, so any update of the main administrator fails
    // whatever it carries.
    void mainAdminCannotBeModified_data()
    {
        QTest::addColumn<QString>("username");
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("active");
        QTest::newRow("as it is") << "admin" << int(UserRole::admin) << true;
        QTest::newRow("deactivated") << "admin" << int(UserRole::admin) << false;
        QTest::newRow("renamed") << "boss" << int(UserRole::admin) << true;
        QTest::newRow("demoted") << "admin" << int(UserRole::agent) << true;
    }
    void mainAdminCannotBeModified()
    {
        QFETCH(QString, username);
        QFETCH(int, role);
        QFETCH(bool, active);
        // In an empty table the default account gets id 1 and is the main administrator.
        UserDB().createDefaultUser();
        const QVariantMap before = row(1);
        User u = *UserDB().getUserById(1);
        QVERIFY(u.isMainAdmin());
        u.username = username;
        u.role = static_cast<UserRole>(role);
        u.isActive = active;
        // try/catch is used instead of QVERIFY_THROWS_EXCEPTION so the exact message can be
        // checked.
        try {
            UserDB().update(u);
            QFAIL("update of the main administrator accepted");
        } catch (const DatabaseError& e) {
            QCOMPARE(e.message(), kModifyRefusal);
        }
        // The stored row is byte-for-byte unchanged after the refusal.
        QCOMPARE(row(1), before);
    }

    void anAdminWithId1ButAnotherNameIsOrdinary()
    {
        // The first account created gets id 1. It is named "chef", not "admin", so it is ordinary
        // and may be updated and removed.
        const qint64 id = addUser(QStringLiteral("chef"), UserRole::admin);
        QCOMPARE(id, 1LL);
        User u = *UserDB().getUserById(id);
        QVERIFY(!u.isMainAdmin());
        u.nomComplet = QStringLiteral("Chef");
        QCOMPARE(UserDB().update(u), 1);
        QCOMPARE(UserDB().remove(id), 1);
        QVERIFY(!UserDB().hasUsers());
    }

    void removeRefusesTheMainAdmin()
    {
        UserDB().createDefaultUser();
        const qint64 other = addUser(QStringLiteral("awa"), UserRole::manager);
        // Removal of the main administrator is refused with its own message, and the row stays in
        // place.
        try {
            UserDB().remove(1);
            QFAIL("removal of the main administrator accepted");
        } catch (const DatabaseError& e) {
            QCOMPARE(e.message(), kDeleteRefusal);
        }
        QVERIFY(UserDB().getUserById(1));
        // remove returns the rows deleted, so a second removal of the same id gives 0.
        QCOMPARE(UserDB().remove(other), 1);
        QCOMPARE(UserDB().remove(other), 0);
        QCOMPARE(UserDB().getAllUsers().size(), 1);
    }

    // updatePassword is the one write accepted on the main administrator, and it stamps updatedAt.
    void updatePasswordAcceptsTheMainAdmin()
    {
        UserDB().createDefaultUser();
        // The clock moves 1 s so the new updatedAt can be told apart.
        Clock::advance(1000);
        const QString digest = User::hashPassword(QStringLiteral("nouveau1"));
        QCOMPARE(UserDB().updatePassword(1, digest), 1);
        const User admin = *UserDB().getUserById(1);
        QVERIFY(admin.verifyPassword(QStringLiteral("nouveau1")));
        QCOMPARE(admin.updatedAt, std::optional<QDateTime>(Clock::now()));
        // A clear-text password is refused here too, and the digest stored before stays valid.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, UserDB().updatePassword(1, QStringLiteral("nouveau1")));
        QVERIFY(UserDB().getUserById(1)->verifyPassword(QStringLiteral("nouveau1")));
    }

    // lines is the exact log of one attempt: the attempt itself, then the account found with its
    // active flag, then the outcome.
    void authenticate_data()
    {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("success") << "awa"
                                 << "secret1" << true
                                 << QStringList { "🔵 [UserDB] Tentative d'authentification pour: awa",
                                        "🔵 [UserDB] Utilisateur trouvé: awa, actif: true",
                                        "🟢 [UserDB] Authentification réussie pour: awa" };
        QTest::newRow("wrong password") << "awa"
                                        << "secret2" << false
                                        << QStringList { "🔵 [UserDB] Tentative d'authentification pour: awa",
                                               "🔵 [UserDB] Utilisateur trouvé: awa, actif: true",
                                               "🔴 [UserDB] Mot de passe incorrect pour: awa" };
        QTest::newRow("unknown") << "fatou"
                                 << "secret1" << false
                                 << QStringList { "🔵 [UserDB] Tentative d'authentification pour: fatou",
                                        "🔴 [UserDB] Utilisateur non trouvé: fatou" };
        // Lookup is case-sensitive, so "AWA" is an unknown user.
        QTest::newRow("name case") << "AWA"
                                   << "secret1" << false
                                   << QStringList { "🔵 [UserDB] Tentative d'authentification pour: AWA",
                                          "🔴 [UserDB] Utilisateur non trouvé: AWA" };
        QTest::newRow("inactive") << "moussa"
                                  << "secret1" << false
                                  << QStringList { "🔵 [UserDB] Tentative d'authentification pour: moussa",
                                         "🔵 [UserDB] Utilisateur trouvé: moussa, actif: false",
                                         "🔴 [UserDB] Utilisateur inactif: moussa" };
        // An inactive account with a wrong password is reported as a wrong password, so the
        // password is checked before the active flag.
        QTest::newRow("inactive, wrong password")
            << "moussa"
            << "secret9" << false
            << QStringList { "🔵 [UserDB] Tentative d'authentification pour: moussa",
                   "🔵 [UserDB] Utilisateur trouvé: moussa, actif: false", "🔴 [UserDB] Mot de passe incorrect pour: moussa" };
    }
    void authenticate()
    {
        QFETCH(QString, username);
        QFETCH(QString, password);
        QFETCH(bool, accepted);
        QFETCH(QStringList, lines);
        const qint64 awa = addUser(QStringLiteral("awa"), UserRole::vendeur);
        addUser(QStringLiteral("moussa"), UserRole::vendeur, QStringLiteral("secret1"), false);
        // Every account gets a last login one day back, then the clock moves 5 s so a new stamp
        // differs from it.
        const QDateTime previous = Clock::now().addDays(-1);
        sql::exec(QStringLiteral("UPDATE users SET lastLoginAt = ?"), { previous.toMSecsSinceEpoch() });
        Clock::advance(5000);

        LogCapture log;
        const auto user = UserDB().authenticate(username, password);
        QCOMPARE(log.lines(), lines);
        QCOMPARE(user.has_value(), accepted);
        if (accepted) {
            QCOMPARE(*user->id, awa);
            // The returned user carries lastLoginAt as it was read, before this login was
            // recorded.
            QCOMPARE(user->lastLoginAt, std::optional<QDateTime>(previous)); // as read
        }
        const qint64 stored = row(awa).value("lastLoginAt").toLongLong();
        // Only a successful login writes now as the stored lastLoginAt; any failure leaves the
        // previous value.
        QCOMPARE(stored, accepted ? Clock::nowMs() : previous.toMSecsSinceEpoch());
        // The log must contain neither the typed password nor the stored digest nor the legacy
        // digest of the typed password.
        verifyNoSecret(log, { password, row(awa).value("password").toString(), password_hash::legacyDigest(password) });
    }

    void createDefaultUserUsesTheSettings()
    {
        // These two settings replace the built-in default password and e-mail of the default
        // account.
        Settings::setValue(QLatin1String(Settings::kDefaultAdminPassword), QStringLiteral("autre-mot-5"));
        Settings::setValue(QLatin1String(Settings::kDefaultAdminEmail), QStringLiteral("patron@shop.bf"));
        LogCapture log;
        UserDB().createDefaultUser();
        const auto admin = UserDB().getUserByUsername(QStringLiteral("admin"));
        QVERIFY(admin);
        QVERIFY(admin->isMainAdmin());
        QVERIFY(admin->isActive);
        QCOMPARE(admin->nomComplet, QStringLiteral("Administrateur Principal"));
        QCOMPARE(admin->email, QStringLiteral("patron@shop.bf"));
        QVERIFY(admin->verifyPassword(QStringLiteral("autre-mot-5")));
        // With a password configured, the built-in default no longer verifies.
        QVERIFY(!admin->verifyPassword(QStringLiteral("tulip408")));
        verifyNoSecret(log, { QStringLiteral("autre-mot-5"), admin->password });

        // The second call finds the table not empty: it logs that one line and creates nothing.
        log.clear();
        UserDB().createDefaultUser();
        QCOMPARE(
            log.lines(), QStringList { "🔵 [UserDB] Des utilisateurs existent déjà, pas de création d'utilisateur par défaut" });
        QCOMPARE(UserDB().getAllUsers().size(), 1);
    }

    void defaultPasswordIsTulip()
    {
        // With no setting, the default account gets the built-in default password.
        UserDB().createDefaultUser();
        QVERIFY(UserDB().getUserById(1)->verifyPassword(QStringLiteral("tulip408")));
    }

    // Any existing account, even an inactive one, stops the default administrator from being
    // created.
    void noDefaultUserBesideAnInactiveAccount()
    {
        addUser(QStringLiteral("moussa"), UserRole::vendeur, QStringLiteral("secret1"), false);
        UserDB().createDefaultUser();
        QVERIFY(!UserDB().getUserByUsername(QStringLiteral("admin")));
        QCOMPARE(UserDB().getAllUsers().size(), 1);
    }
};

// Generates a main function that runs every private slot with a QCoreApplication.
QTEST_GUILESS_MAIN(TestUserDB)
#include "test_user_db.moc"
