/*
 * Unit tests for the User value type and the free role helpers, run by Qt Test without a GUI. They
 * cover the fixed role table, legacy and argon2id password digests, the username, password and
 * e-mail rules, recognition of the main administrator, who may create which role, which features
 * each role reaches, and the conversion between a User and a stored row map. initTestCase lowers
 * the hashing cost so each digest is cheap, and cleanupTestCase restores it. realCostIsTheDefault
 * resets the cost, hashes once, then lowers it again itself. The helpers account() and storedRow()
 * build the fixtures that the data-driven tests vary.
 */
#include "accounts/user.h"
#include "records/record_support.h"
#include "util/password_hash.h"

#include <QTest>

using namespace velmora;

// Registering UserRole lets it be a QTest column type and be read back with QFETCH in mainAdmin
// and fromMapReadsStoredRows.
Q_DECLARE_METATYPE(velmora::UserRole)

namespace {
// Goes through createUser so the password is hashed under the lowered test cost. The id is set
// afterwards because createUser leaves it empty, as createUserHashesAndStampsNow checks.
User account(qint64 id, const QString& username, UserRole role)
{
    User u = User::createUser(QStringLiteral("x@y.bf"), QStringLiteral("X"), QStringLiteral("secret1"), role, username);
    u.id = id;
    return u;
}

// Mirrors a row as read from the users table: integers as long long, the role by name, active as
// 1, timestamps in milliseconds since the epoch and updatedAt as NULL. The password column holds a
// legacy digest, so fromMap must accept the older format. Each call builds a fresh map, so tests
// can edit their copy freely.
QVariantMap storedRow()
{
    return {
        { QStringLiteral("id"), 7LL },
        { QStringLiteral("username"), QStringLiteral("awa") },
        { QStringLiteral("password"), password_hash::legacyDigest(QStringLiteral("secret1")) },
        { QStringLiteral("email"), QStringLiteral("awa@shop.bf") },
        { QStringLiteral("nomComplet"), QStringLiteral("Awa Traoré") },
        { QStringLiteral("role"), QStringLiteral("caissier") },
        { QStringLiteral("isActive"), 1LL },
        { QStringLiteral("createdAt"), 1765793700000LL },
        { QStringLiteral("updatedAt"), QVariant() },
        { QStringLiteral("lastLoginAt"), 1765800000000LL },
    };
}
} // namespace

class TestUser : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Judging by the prefix checked in hashing, this cost gives digests with t=1 and m=8.
    void initTestCase() { password_hash::setCost({ 1, 8192 }); }
    void cleanupTestCase() { password_hash::resetCost(); }

    void rolesInOrderWithTheirLooks()
    {
        const QList<UserRole> roles = allRoles();
        // Eight roles, and the loop below pins each one to its index, so the enum values run 0 to
        // 7 without gaps.
        QCOMPARE(roles.size(), 8);
        const QStringList names = { "admin", "comptable", "manager", "agent", "vendeur", "caissier", "stockiste", "superviseur" };
        const QStringList labels
            = { "Administrateur", "Comptable", "Manager", "Agent", "Vendeur", "Caissier", "Stockiste", "Superviseur" };
        const QStringList icons = { "admin_panel_settings", "account_balance", "manage_accounts", "person", "shopping_cart",
            "point_of_sale", "inventory", "supervisor_account" };
        // The expected colours follow the same index order as the names, labels and icons above.
        const QList<QColor> colours
            = { QColor(0xF4, 0x43, 0x36), QColor(0x21, 0x96, 0xF3), QColor(0x9C, 0x27, 0xB0), QColor(0x4C, 0xAF, 0x50),
                  QColor(0xFF, 0x98, 0x00), QColor(0x00, 0x96, 0x88), QColor(0x3F, 0x51, 0xB5), QColor(0xFF, 0xC1, 0x07) };
        for (int i = 0; i < roles.size(); ++i) {
            // Each role's integer value must equal its position in allRoles, so the order of the
            // list and of the enum agree.
            QCOMPARE(static_cast<int>(roles[i]), i);
            QCOMPARE(roleName(roles[i]), names[i]);
            QCOMPARE(roleLabel(roles[i]), labels[i]);
            QCOMPARE(roleIconName(roles[i]), icons[i]);
            QCOMPARE(roleColor(roles[i]), colours[i]);
            // roleFromName must be the inverse of roleName for every role.
            QCOMPARE(roleFromName(names[i]), roles[i]);
        }
        // The lookup is case-sensitive, and any name it does not know, including an empty one,
        // falls back to agent rather than failing.
        QCOMPARE(roleFromName(QStringLiteral("Admin")), UserRole::agent);
        QCOMPARE(roleFromName(QString()), UserRole::agent);
    }

    // New digests are salted Argon2id strings; the SHA-256 digests of older files and restored
    // backups still verify, compared exactly (upper case is no digest).
    void hashing_data()
    {
        // The legacy column holds the expected legacy digest of the password column, as lower-case
        // hex.
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("legacy");
        QTest::newRow("empty") << ""
                               << "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
        QTest::newRow("abc") << "abc"
                             << "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
        QTest::newRow("initial password") << "tulip408"
                                          << "6d56bf59f9c19c15580496804551888e32c1c658962889f66caa631d567f3b4e";
        QTest::newRow("utf-8 bytes") << "é"
                                     << "4a99557e4033c3539de2eb65472017cad5f9557f7a0625a09f1c3f6e2ba69c4c";
    }
    void hashing()
    {
        QFETCH(QString, password);
        QFETCH(QString, legacy);
        // The legacy digest is deterministic: the same password always gives the same text.
        QCOMPARE(password_hash::legacyDigest(password), legacy);
        User u;
        u.password = legacy;
        QVERIFY(User::isDigest(legacy));
        // A user whose stored password is a legacy digest is reported as having one, and
        // verification still works against it.
        QVERIFY(u.hasLegacyDigest());
        QVERIFY(u.verifyPassword(password));
        // A trailing space changes the result, so passwords are not trimmed before checking.
        QVERIFY(!u.verifyPassword(password + QLatin1Char(' ')));
        u.password = legacy.toUpper(); // exact text comparison
        QVERIFY(!User::isDigest(u.password));
        QVERIFY(!u.verifyPassword(password));

        // New digests are argon2id strings, and the prefix carries the lowered test cost.
        const QString digest = User::hashPassword(password);
        QVERIFY2(digest.startsWith(QStringLiteral("$argon2id$v=19$m=8,t=1,p=1$")), qPrintable(digest));
        QVERIFY(User::isDigest(digest));
        // Two digests of the same password differ, because each one gets its own salt.
        QVERIFY(User::hashPassword(password) != digest); // salted
        u.password = digest;
        // Once the stored password is an argon2id digest, the user no longer counts as having a
        // legacy digest.
        QVERIFY(!u.hasLegacyDigest());
        QVERIFY(u.verifyPassword(password));
        QVERIFY(!u.verifyPassword(password + QLatin1Char(' ')));
        // The legacy digest text is not accepted as a password against an argon2id digest.
        QVERIFY(!u.verifyPassword(legacy));
        // A changed character of the stored hash no longer verifies.
        QString tampered = digest;
        // A position ten characters before the end is changed. Writing 'B' over an 'A' and 'A'
        // over anything else guarantees that the character really differs from the original.
        const qsizetype at = digest.size() - 10;
        tampered[at] = digest.at(at) == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
        u.password = tampered;
        QVERIFY(!u.verifyPassword(password));
    }

    // Outside tests, digests cost two passes over 19 MiB.
    void realCostIsTheDefault()
    {
        // The default cost is restored only for this one digest. The low cost is set back right
        // after hashing, before any check can fail, so later tests stay fast.
        password_hash::resetCost();
        const QString digest = User::hashPassword(QStringLiteral("secret1"));
        password_hash::setCost({ 1, 8192 });
        // m=19456 KiB is 19 MiB and t=2 is two passes, matching the comment above the test.
        QVERIFY2(digest.startsWith(QStringLiteral("$argon2id$v=19$m=19456,t=2,p=1$")), qPrintable(digest));
        // Verification succeeds although the low cost is active again, so verify reads the cost
        // from the digest string itself.
        QVERIFY(password_hash::verify(digest, QStringLiteral("secret1")));
    }

    void createUserHashesAndStampsNow()
    {
        // The arguments are, in order: e-mail, full name, clear password, role and username.
        const User u = User::createUser(
            QStringLiteral("a@b.bf"), QStringLiteral("Awa"), QStringLiteral("secret1"), UserRole::vendeur, QStringLiteral("awa"));
        // A user built in memory has no id until it is stored.
        QVERIFY(!u.id);
        QVERIFY(u.verifyPassword(QStringLiteral("secret1")));
        QVERIFY(!u.hasLegacyDigest());
        QVERIFY(u.isActive);
        QCOMPARE(u.role, UserRole::vendeur);
        QVERIFY(u.createdAt.isValid());
        // updatedAt and lastLoginAt are optionals and stay empty on a new account.
        QVERIFY(!u.updatedAt && !u.lastLoginAt);
    }

    void validity_data()
    {
        // kind chooses the validator, text is its input, and valid is the expected verdict.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        // Usernames need at least three characters.
        QTest::newRow("username 2") << "username"
                                    << "ab" << false;
        QTest::newRow("username 3") << "username"
                                    << "abc" << true;
        QTest::newRow("username empty") << "username"
                                        << "" << false;
        // Passwords need at least six characters.
        QTest::newRow("password 5") << "password"
                                    << "12345" << false;
        QTest::newRow("password 6") << "password"
                                    << "123456" << true;
        QTest::newRow("email plain") << "email"
                                     << "awa@shop.bf" << true;
        // The last label after the dot must be 2 to 4 characters long. Digits, underscore and
        // hyphen are allowed there, as the "c_-1" row shows.
        QTest::newRow("email tld 2") << "email"
                                     << "a@b.cd" << true;
        QTest::newRow("email tld 4") << "email"
                                     << "a@b.info" << true;
        QTest::newRow("email tld 5") << "email"
                                     << "a@b.abcde" << false;
        QTest::newRow("email tld 1") << "email"
                                     << "a@b.c" << false;
        QTest::newRow("email tld digits/_/-") << "email"
                                              << "a@b.c_-1" << true;
        QTest::newRow("email subdomains") << "email"
                                          << "first.last-x@mail.shop.bf" << true;
        QTest::newRow("email no at") << "email"
                                     << "awa.shop.bf" << false;
        QTest::newRow("email no dot after at") << "email"
                                               << "awa@shop" << false;
        QTest::newRow("email space") << "email"
                                     << "awa traore@shop.bf" << false;
        // The whole text must match: a leading blank or a trailing newline makes the address
        // invalid.
        QTest::newRow("email leading space") << "email"
                                             << " awa@shop.bf" << false;
        QTest::newRow("email trailing newline") << "email"
                                                << "awa@shop.bf\n"
                                                << false;
        // The part before the @ takes ASCII only and no plus sign, while letters of either case
        // are accepted.
        QTest::newRow("email non-ascii letter") << "email"
                                                << "aïcha@shop.bf" << false;
        QTest::newRow("email plus") << "email"
                                    << "a+b@shop.bf" << false;
        QTest::newRow("email upper case") << "email"
                                          << "AWA@SHOP.BF" << true;
        QTest::newRow("email empty") << "email"
                                     << "" << false;
    }
    void validity()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(bool, valid);
        // Any kind other than username or password falls through to the e-mail check.
        if (kind == QLatin1String("username"))
            QCOMPARE(User::isValidUsername(text), valid);
        else if (kind == QLatin1String("password"))
            QCOMPARE(User::isValidPassword(text), valid);
        else
            QCOMPARE(User::isValidEmail(text), valid);
    }

    // Main-administrator status needs all three at once: id 1, the username "admin" in exact case,
    // and the admin role. Each failing row changes exactly one of them.
    void mainAdmin_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("username");
        QTest::addColumn<UserRole>("role");
        QTest::addColumn<bool>("main");
        QTest::newRow("the one") << 1LL << "admin" << UserRole::admin << true;
        QTest::newRow("other id") << 2LL << "admin" << UserRole::admin << false;
        QTest::newRow("other name") << 1LL << "boss" << UserRole::admin << false;
        QTest::newRow("name case") << 1LL << "Admin" << UserRole::admin << false;
        QTest::newRow("other role") << 1LL << "admin" << UserRole::manager << false;
    }
    void mainAdmin()
    {
        QFETCH(qint64, id);
        QFETCH(QString, username);
        QFETCH(UserRole, role);
        QFETCH(bool, main);
        const User u = account(id, username, role);
        QCOMPARE(u.isMainAdmin(), main);
        // canBeModified is the exact negation of isMainAdmin in every row.
        QCOMPARE(u.canBeModified(), !main);
        User unsaved = u;
        // Without an id, an account is never the main administrator, even with the right name and
        // role.
        unsaved.id.reset();
        QVERIFY(!unsaved.isMainAdmin());
    }

    // With no creator given, every role may be created. An admin that is not the main
    // administrator (id 3, named boss) may also create every role.
    void canCreateRole()
    {
        for (UserRole role : allRoles()) {
            QVERIFY(User::canCreateRole(role, std::nullopt));
            QVERIFY(User::canCreateRole(role, account(3, QStringLiteral("boss"), UserRole::admin)));
            for (UserRole creator : allRoles()) {
                // Only the admin role is restricted, and only admins may create it. Every creator
                // role may create any non-admin role.
                const bool expected = role != UserRole::admin || creator == UserRole::admin;
                QCOMPARE(User::canCreateRole(role, account(4, QStringLiteral("x"), creator)), expected);
            }
        }
    }

    // Each known feature key maps to the role names allowed to use it. A key that is not known is
    // open to every role, and the lookup is case-sensitive, so "Dashboard" counts as an unknown
    // key.
    void canAccess_data()
    {
        QTest::addColumn<QString>("feature");
        QTest::addColumn<QStringList>("allowed");
        QTest::newRow("dashboard") << "dashboard" << QStringList { "admin", "manager", "superviseur" };
        QTest::newRow("admin_panel") << "admin_panel" << QStringList { "admin", "manager", "superviseur" };
        QTest::newRow("comptabilite") << "comptabilite" << QStringList { "admin", "comptable", "manager" };
        QTest::newRow("rododan_stock") << "rododan_stock" << QStringList { "admin", "manager", "stockiste", "superviseur" };
        QTest::newRow("ventes") << "ventes" << QStringList { "admin", "manager", "vendeur", "caissier", "agent" };
        QTest::newRow("rapports") << "rapports" << QStringList { "admin", "comptable", "manager", "superviseur" };
        QTest::newRow("rododan_utilisateurs") << "rododan_utilisateurs" << QStringList { "admin", "manager" };
        QTest::newRow("parametres") << "parametres" << QStringList { "admin", "manager" };
        const QStringList all = { "admin", "comptable", "manager", "agent", "vendeur", "caissier", "stockiste", "superviseur" };
        QTest::newRow("unknown key open to all") << "profil" << all;
        QTest::newRow("key is case-sensitive") << "Dashboard" << all;
    }
    void canAccess()
    {
        QFETCH(QString, feature);
        QFETCH(QStringList, allowed);
        for (UserRole role : allRoles()) {
            const User u = account(5, QStringLiteral("x"), role);
            // The role name is the failure message, so a mismatch shows which role went wrong.
            QVERIFY2(u.canAccess(feature) == allowed.contains(roleName(role)), qPrintable(roleName(role)));
        }
    }

    // An empty key leaves the stored row as it is. Otherwise value replaces that one column, and
    // role and active give the expected result of reading the row back.
    void fromMapReadsStoredRows_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<UserRole>("role");
        QTest::addColumn<bool>("active");
        QTest::newRow("as stored") << "" << QVariant() << UserRole::caissier << true;
        // Any role value other than an exact lower-case name falls back to agent, including a
        // capitalised name, NULL and a number.
        QTest::newRow("role capitalised") << "role" << QVariant(QStringLiteral("Admin")) << UserRole::agent << true;
        QTest::newRow("role unknown") << "role" << QVariant(QStringLiteral("patron")) << UserRole::agent << true;
        QTest::newRow("role NULL") << "role" << QVariant() << UserRole::agent << true;
        QTest::newRow("role number") << "role" << QVariant(0) << UserRole::agent << true;
        QTest::newRow("active 0") << "isActive" << QVariant(0LL) << UserRole::caissier << false;
        // Only a numeric 1 reads as active. The values 2, NULL and the text "1" read as inactive,
        // while the real 1.0 compares equal to 1 and reads as active.
        QTest::newRow("active 2") << "isActive" << QVariant(2LL) << UserRole::caissier << false;
        QTest::newRow("active NULL") << "isActive" << QVariant() << UserRole::caissier << false;
        QTest::newRow("active text 1") << "isActive" << QVariant(QStringLiteral("1")) << UserRole::caissier << false;
        QTest::newRow("active real 1") << "isActive" << QVariant(1.0) << UserRole::caissier << true;
    }
    void fromMapReadsStoredRows()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(UserRole, role);
        QFETCH(bool, active);
        QVariantMap row = storedRow();
        // insert overwrites the existing column, so only that single value differs from the stored
        // row.
        if (!key.isEmpty())
            row.insert(key, value);
        const User u = User::fromMap(row);
        QCOMPARE(u.role, role);
        QCOMPARE(u.isActive, active);
        // The other columns still read normally, so one odd value does not spoil the rest of the
        // record.
        QCOMPARE(*u.id, 7LL);
        QCOMPARE(u.nomComplet, QStringLiteral("Awa Traoré"));
    }

    void nullTextsReadEmptyAndRoundTrip()
    {
        QVariantMap row = storedRow();
        // A NULL e-mail and a missing full-name column both read as a null QString.
        row.insert(QStringLiteral("email"), QVariant());
        row.remove(QStringLiteral("nomComplet"));
        const User u = User::fromMap(row);
        QCOMPARE(u.email, QString());
        QCOMPARE(u.nomComplet, QString());
        QVERIFY(!u.updatedAt);
        QCOMPARE(u.lastLoginAt->toMSecsSinceEpoch(), 1765800000000LL);

        // Reading a row and writing it back gives the role by name, active as 1, timestamps in
        // milliseconds, and NULL for the missing updatedAt.
        const QVariantMap back = User::fromMap(storedRow()).toMap();
        QCOMPARE(back.value("role").toString(), QStringLiteral("caissier"));
        QCOMPARE(back.value("isActive").toInt(), 1);
        QCOMPARE(back.value("createdAt").toLongLong(), 1765793700000LL);
        QVERIFY(back.value("updatedAt").isNull());
        // Each key that toMap emits must equal the stored row's value, type included. Any key
        // storedRow lacks would have to come out as an invalid QVariant.
        for (auto it = back.cbegin(); it != back.cend(); ++it)
            QCOMPARE(it.value(), storedRow().value(it.key()));

        User unsaved = User::fromMap(storedRow());
        unsaved.id.reset();
        unsaved.isActive = false;
        // With no id, the key is left out entirely rather than written as NULL, and false is
        // written as 0.
        QVERIFY(!unsaved.toMap().contains(QStringLiteral("id")));
        QCOMPARE(unsaved.toMap().value("isActive").toInt(), 0);
    }

    // These three columns are required: a NULL in any of them makes fromMap throw RecordError.
    void requiredFieldsMissingThrow_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("username") << "username";
        QTest::newRow("password") << "password";
        QTest::newRow("createdAt") << "createdAt";
    }
    void requiredFieldsMissingThrow()
    {
        QFETCH(QString, key);
        QVariantMap row = storedRow();
        // The column is set to NULL rather than removed, so the key is present but empty.
        row.insert(key, QVariant());
        QVERIFY_THROWS_EXCEPTION(RecordError, User::fromMap(row));
    }
};

// Generates a main function that runs every private slot with a QCoreApplication.
QTEST_GUILESS_MAIN(TestUser)
#include "test_user.moc"
