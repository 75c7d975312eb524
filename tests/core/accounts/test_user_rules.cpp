/*
 * Tests the account rules behind the user screens: searching and filtering, the summary figures,
 * the two account-age texts, the printed list, per-row actions and refusals, role assignment on
 * save, form and password-change validation, building a User from the form, account detail rows,
 * and the warning for an unchanged initial password. Pure rules receive fixed lists and the fixed
 * instant kNow, so date and age output is deterministic. Rules that depend on the logged-in
 * account build a TestEnv and call AuthService::resetForTests and initialize. They then create
 * accounts, log in through actAs, and reset the service again at the end so no session leaks into
 * the next row.
 */
#include "accounts/auth_service.h"
#include "accounts/profile_rules.h"
#include "accounts/user_db.h"
#include "accounts/user_rules.h"
#include "support/test_env.h"
#include "util/clock.h"
#include "util/settings.h"

#include <QTest>

using namespace velmora;
using velmora::test::TestEnv;

// These registrations let the role and the optional role and status filters be QTest columns.
Q_DECLARE_METATYPE(velmora::UserRole)
Q_DECLARE_METATYPE(std::optional<velmora::UserRole>)
Q_DECLARE_METATYPE(std::optional<bool>)

namespace {
// The length of a day in seconds, used with QDateTime::addSecs.
constexpr qint64 kDay = 86400;
// The fixed reference instant from which all ages and dates in these tests are measured.
const QDateTime kNow(QDate(2026, 12, 15), QTime(10, 15, 0));

// Builds a User directly rather than through createUser, so the id and createdAt can be chosen.
// createdAt lies createdDaysAgo whole days before kNow, and the password is the digest of the
// username followed by "-pass".
User account(qint64 id, const QString& username, const QString& nomComplet, const QString& email, UserRole role, bool active,
    qint64 createdDaysAgo = 100)
{
    User u;
    u.id = id;
    u.username = username;
    u.password = User::hashPassword(username + QStringLiteral("-pass"));
    u.nomComplet = nomComplet;
    u.email = email;
    u.role = role;
    u.isActive = active;
    u.createdAt = kNow.addSecs(-createdDaysAgo * kDay);
    return u;
}

// A list as read from the table: storage order, not sorted.
QList<User> sampleUsers()
{
    // The accounts mix upper- and lower-case names, an accented name, a missing full name, two
    // inactive accounts and ids whose digits overlap, which the search rows rely on.
    return {
        account(1, QStringLiteral("admin"), QStringLiteral("Administrateur Principal"), QStringLiteral("admin@velmora.local"),
            UserRole::admin, true),
        account(
            2, QStringLiteral("zoe"), QStringLiteral("Zoé Ouédraogo"), QStringLiteral("zoe@shop.bf"), UserRole::vendeur, true),
        account(3, QStringLiteral("Bintou"), QString(), QStringLiteral("b@shop.bf"), UserRole::manager, true),
        account(7, QStringLiteral("élise"), QStringLiteral("Élise Kaboré"), QStringLiteral("elise@shop.bf"), UserRole::comptable,
            false),
        account(12, QStringLiteral("moussa"), QStringLiteral("Moussa Traoré"), QStringLiteral("caisse17@shop.bf"),
            UserRole::caissier, false),
        account(
            27, QStringLiteral("awa"), QStringLiteral("Awa Sawadogo"), QStringLiteral("awa@shop.bf"), UserRole::manager, true),
    };
}

QStringList names(const QList<User>& users)
{
    QStringList out;
    // Keeps the list order, so tests can check the sorting.
    for (const User& u : users)
        out << u.username;
    return out;
}

// The acting account: stored with its role, then logged in as the service's current user.
void actAs(const QString& username, UserRole role)
{
    // The account is created only if it is absent. The admin account is expected to exist already
    // from AuthService::initialize, which is why it logs in with the configured default password.
    if (!UserDB().getUserByUsername(username))
        UserDB().create(
            User::createUser(username + QStringLiteral("@t.bf"), username, QStringLiteral("secret1"), role, username));
    QVERIFY(AuthService::login(
        username, username == QLatin1String("admin") ? Settings::defaultAdminPassword() : QStringLiteral("secret1")));
}
} // namespace

class TestUserRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void filterUsers_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<std::optional<UserRole>>("role");
        QTest::addColumn<std::optional<bool>>("active");
        QTest::addColumn<QStringList>("expected");
        // Empty optionals mean "any role" and "any status".
        const std::optional<UserRole> anyRole;
        const std::optional<bool> anyStatus;
        // Capitals before lower case, accented letters after both.
        QTest::newRow("all, code-unit order")
            << QString() << anyRole << anyStatus << QStringList { "Bintou", "admin", "awa", "moussa", "zoe", "élise" };
        // An id matches through its plain decimal text, so a zero-padded number matches nothing.
        QTest::newRow("padded id finds nothing") << "007" << anyRole << anyStatus << QStringList {};
        // "7" matches ids 7 and 27 and the e-mail caisse17, giving élise, awa and moussa.
        QTest::newRow("plain id, and every 7 in the texts")
            << "7" << anyRole << anyStatus << QStringList { "awa", "moussa", "élise" }; // ids 7, 27; caisse17
        // "2" matches ids 2, 12 and 27; none of the texts contains a 2.
        QTest::newRow("ids 2, 12, 27") << "2" << anyRole << anyStatus << QStringList { "awa", "moussa", "zoe" };
        // Full names match in any case, accented capitals included.
        QTest::newRow("full name, any case") << "OUÉD" << anyRole << anyStatus << QStringList { "zoe" };
        // The admin's e-mail lacks "@shop", so every other account matches.
        QTest::newRow("e-mail") << "@shop" << anyRole << anyStatus << QStringList { "Bintou", "awa", "moussa", "zoe", "élise" };
        QTest::newRow("user name") << "bin" << anyRole << anyStatus << QStringList { "Bintou" };
        QTest::newRow("role") << QString() << std::optional(UserRole::manager) << anyStatus << QStringList { "Bintou", "awa" };
        QTest::newRow("inactive") << QString() << anyRole << std::optional(false) << QStringList { "moussa", "élise" };
        QTest::newRow("active") << QString() << anyRole << std::optional(true) << QStringList { "Bintou", "admin", "awa", "zoe" };
        // The filters combine: "a" with manager and active leaves awa. Bintou's name, empty full
        // name, e-mail and id 3 contain no "a".
        QTest::newRow("all three") << "a" << std::optional(UserRole::manager) << std::optional(true) << QStringList { "awa" };
        QTest::newRow("role without accounts")
            << QString() << std::optional(UserRole::superviseur) << anyStatus << QStringList {};
    }
    void filterUsers()
    {
        QFETCH(QString, search);
        QFETCH(std::optional<UserRole>, role);
        QFETCH(std::optional<bool>, active);
        QFETCH(QStringList, expected);
        // The filter's fields are, in order, search text, role and status.
        QCOMPARE(names(users::filterUsers(sampleUsers(), { search, role, active })), expected);
    }

    void figuresFollowTheFilteredList()
    {
        QList<User> all = sampleUsers();
        // Recent means created less than 30 days before now: 29 days counts and exactly 30 does
        // not. élise, created now, is recent as well.
        all[1].createdAt = kNow.addSecs(-29 * kDay); // recent
        all[2].createdAt = kNow.addSecs(-30 * kDay); // exactly 30 days: not recent
        all[3].createdAt = kNow; // recent, inactive
        const auto everyone = users::userFigures(users::filterUsers(all, {}), kNow);
        // For all six accounts this gives recents zoe and élise, 4 active and 2 inactive.
        QCOMPARE(everyone.total, 6);
        QCOMPARE(everyone.recents, 2);
        QCOMPARE(everyone.actifs, 4);
        QCOMPARE(everyone.inactifs, 2);
        // "Actifs (90j)" counts the active flag: with the status filter on inactive it is 0.
        const auto inactive = users::userFigures(users::filterUsers(all, { {}, {}, false }), kNow);
        QCOMPARE(inactive.total, 2);
        QCOMPARE(inactive.recents, 1);
        QCOMPARE(inactive.actifs, 0);
        QCOMPARE(inactive.inactifs, inactive.total);
    }

    // The two account-age rules side by side.
    void accountAges_data()
    {
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("usersScreen");
        QTest::addColumn<QString>("profile");
        // usersScreen is the users screen's text and profile is the profile text for the same age.
        QTest::newRow("400 days") << 400 * kDay << "1 an"
                                  << "1 an";
        QTest::newRow("45 days") << 45 * kDay << "1 mois"
                                 << "1 mois";
        // Under one day the users screen says "Aujourd'hui" while the profile says "0 jour".
        QTest::newRow("0 days") << qint64(0) << "Aujourd'hui"
                                << "0 jour";
        QTest::newRow("23 hours") << 23 * 3600LL << "Aujourd'hui"
                                  << "0 jour";
        QTest::newRow("1 day") << kDay << "1 jour"
                               << "1 jour";
        QTest::newRow("2 days") << 2 * kDay << "2 jours"
                                << "2 jours";
        // The rules differ at 30 and 365 days. At 30 days the screen still counts days but the
        // profile already says a month. At 365 days the screen says 12 months while the profile
        // says a year, and both switch at 366 days.
        QTest::newRow("30 days") << 30 * kDay << "30 jours"
                                 << "1 mois";
        QTest::newRow("31 days") << 31 * kDay << "1 mois"
                                 << "1 mois";
        QTest::newRow("365 days") << 365 * kDay << "12 mois"
                                  << "1 an";
        QTest::newRow("366 days") << 366 * kDay << "1 an"
                                  << "1 an";
        QTest::newRow("800 days") << 800 * kDay << "2 ans"
                                  << "2 ans";
    }
    void accountAges()
    {
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, usersScreen);
        QFETCH(QString, profile);
        const QDateTime created = kNow.addSecs(-secondsAgo);
        QCOMPARE(accountAge(created, kNow), usersScreen);
        QCOMPARE(users::profileAccountAge(created, kNow), profile);
    }

    void printedList_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("title");
        // With no search the title is fixed; otherwise it echoes the search text in quotes.
        QTest::newRow("whole list") << QString() << "Liste complète des utilisateurs";
        QTest::newRow("searched") << "a b"
                                  << "Résultats filtrés pour: \"a b\"";
    }
    void printedList()
    {
        QFETCH(QString, search);
        QFETCH(QString, title);
        // An account never modified shows "Non modifié" in the last-modification column.
        User never = account(7, QStringLiteral("awa"), {}, {}, UserRole::agent, true, 400);
        User recent = account(0, QStringLiteral("bob"), {}, {}, UserRole::agent, false, 2);
        // Without an id the ID column shows "N/A", and updatedAt 40 days back is printed as a
        // date.
        recent.id.reset();
        recent.updatedAt = kNow.addSecs(-40 * kDay);
        const auto list = users::printedList({ never, recent }, search, kNow);
        QCOMPARE(list.headers, (QStringList { "ID", "Nom d'utilisateur", "Date création", "Dernière modification", "Statut" }));
        // Dates are printed as day/month/year, and the rows keep the input order.
        QCOMPARE(list.rows,
            (QList<QStringList> {
                { "7", "awa", "10/11/2025", "Non modifié", "Inactif" }, { "N/A", "bob", "13/12/2026", "05/11/2026", "Actif" } }));
        QCOMPARE(list.title, title);
    }

    // Which actions a row offers, and the refusals behind them, for the acting account.
    void rowActions_data()
    {
        QTest::addColumn<QString>("actor");
        QTest::addColumn<UserRole>("actorRole");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("remove");
        QTest::addColumn<QString>("editRefusal");
        QTest::addColumn<QString>("deleteRefusal");
        // These are the exact refusal texts. An empty refusal means the action is allowed.
        const QString mainEdit = QStringLiteral("L'administrateur principal ne peut pas être modifié");
        const QString mainDelete = QStringLiteral("L'administrateur principal ne peut pas être supprimé");
        const QString noEdit = QStringLiteral("Vous n'avez pas les permissions pour modifier cet utilisateur");
        const QString noDelete = QStringLiteral("Vous n'avez pas les permissions pour supprimer cet utilisateur");
        // The main administrator is protected even from himself, with its own messages.
        QTest::newRow("main admin on himself")
            << "admin" << UserRole::admin << "admin" << false << false << mainEdit << mainDelete;
        QTest::newRow("manager on main admin")
            << "mona" << UserRole::manager << "admin" << false << false << mainEdit << mainDelete;
        QTest::newRow("main admin on an admin") << "admin" << UserRole::admin << "ali" << true << true << ""
                                                << "";
        // No account may delete itself, but an admin may edit himself.
        QTest::newRow("admin on himself") << "ali" << UserRole::admin << "ali" << true << false << "" << noDelete;
        QTest::newRow("manager on an admin") << "mona" << UserRole::manager << "ali" << false << false << noEdit << noDelete;
        // A manager may edit managers, himself included, but not delete them. A vendeur may be
        // both edited and deleted by a manager, while a vendeur may do neither to anyone.
        QTest::newRow("manager on a manager") << "mona" << UserRole::manager << "marc" << true << false << "" << noDelete;
        QTest::newRow("manager on himself") << "mona" << UserRole::manager << "mona" << true << false << "" << noDelete;
        QTest::newRow("manager on a vendeur") << "mona" << UserRole::manager << "victor" << true << true << ""
                                              << "";
        QTest::newRow("vendeur on an agent") << "victor" << UserRole::vendeur << "awa" << false << false << noEdit << noDelete;
    }
    void rowActions()
    {
        QFETCH(QString, actor);
        QFETCH(UserRole, actorRole);
        QFETCH(QString, target);
        QFETCH(bool, edit);
        QFETCH(bool, remove);
        QFETCH(QString, editRefusal);
        QFETCH(QString, deleteRefusal);
        // Each row gets a fresh environment and a freshly initialised AuthService.
        TestEnv env;
        AuthService::resetForTests();
        AuthService::initialize();
        // All accounts except admin are created with the same password, so actAs can log any of
        // them in.
        for (const auto& [name, role] : { std::pair { "ali", UserRole::admin }, { "mona", UserRole::manager },
                 { "marc", UserRole::manager }, { "victor", UserRole::vendeur }, { "awa", UserRole::agent } })
            UserDB().create(User::createUser(
                QStringLiteral("x@t.bf"), QString(), QStringLiteral("secret1"), role, QString::fromLatin1(name)));
        actAs(actor, actorRole);
        const User t = *UserDB().getUserByUsername(target);
        const auto actions = users::rowActions(t);
        // Details are offered on every row, whoever acts.
        QVERIFY(actions.details);
        QCOMPARE(actions.edit, edit);
        QCOMPARE(actions.remove, remove);
        QCOMPARE(users::editRefusal(t), editRefusal);
        QCOMPARE(users::deleteRefusal(t, true), deleteRefusal);
        // Without an account in the session, only the main administrator's own refusal differs.
        QCOMPARE(users::deleteRefusal(t, false),
            t.isMainAdmin() ? deleteRefusal : QStringLiteral("Vous n'avez pas les permissions pour supprimer cet utilisateur"));
        // Logs out the acting account, so no session is left for the next row.
        AuthService::resetForTests();
    }

    void saveRefusal_data()
    {
        QTest::addColumn<QString>("actor");
        QTest::addColumn<UserRole>("actorRole");
        QTest::addColumn<QString>("target"); // empty: a new account
        QTest::addColumn<UserRole>("role");
        QTest::addColumn<QString>("refusal");
        // A manager may not assign the admin, manager or superviseur role to a new account, and a
        // vendeur may assign no role at all.
        const QString refused = QStringLiteral("Vous ne pouvez pas attribuer ce rôle à cet utilisateur");
        QTest::newRow("admin creates an admin") << "admin" << UserRole::admin << "" << UserRole::admin << "";
        QTest::newRow("manager creates a manager") << "mona" << UserRole::manager << "" << UserRole::manager << refused;
        QTest::newRow("manager creates an admin") << "mona" << UserRole::manager << "" << UserRole::admin << refused;
        QTest::newRow("manager creates a superviseur") << "mona" << UserRole::manager << "" << UserRole::superviseur << refused;
        QTest::newRow("manager creates a comptable") << "mona" << UserRole::manager << "" << UserRole::comptable << "";
        // Keeping a manager's role gives no role: the edit of another manager or of himself saves.
        QTest::newRow("manager keeps a manager's role") << "mona" << UserRole::manager << "marc" << UserRole::manager << "";
        QTest::newRow("manager keeps his own role") << "mona" << UserRole::manager << "mona" << UserRole::manager << "";
        QTest::newRow("manager makes a manager an agent") << "mona" << UserRole::manager << "marc" << UserRole::agent << "";
        QTest::newRow("manager makes a vendeur an admin")
            << "mona" << UserRole::manager << "victor" << UserRole::admin << refused;
        QTest::newRow("manager edits an admin") << "mona" << UserRole::manager << "ali" << UserRole::admin
                                                << "Vous n'avez pas les permissions pour modifier cet utilisateur";
        // Editing the main administrator is refused before any role check, even for an admin.
        QTest::newRow("anyone on the main admin")
            << "ali" << UserRole::admin << "admin" << UserRole::admin << "L'administrateur principal ne peut pas être modifié";
        QTest::newRow("vendeur creates an agent") << "victor" << UserRole::vendeur << "" << UserRole::agent << refused;
    }
    void saveRefusal()
    {
        QFETCH(QString, actor);
        QFETCH(UserRole, actorRole);
        QFETCH(QString, target);
        QFETCH(UserRole, role);
        QFETCH(QString, refusal);
        TestEnv env;
        AuthService::resetForTests();
        AuthService::initialize();
        for (const auto& [name, r] : { std::pair { "ali", UserRole::admin }, { "mona", UserRole::manager },
                 { "marc", UserRole::manager }, { "victor", UserRole::vendeur } })
            UserDB().create(
                User::createUser(QStringLiteral("x@t.bf"), QString(), QStringLiteral("secret1"), r, QString::fromLatin1(name)));
        actAs(actor, actorRole);
        // nullopt stands for a new account; otherwise the stored target is looked up by name.
        const std::optional<User> edited = target.isEmpty() ? std::nullopt : UserDB().getUserByUsername(target);
        QCOMPARE(users::saveRefusal(role, edited), refusal);
        AuthService::resetForTests();
    }

    void validateUserForm_data()
    {
        QTest::addColumn<bool>("editing");
        // The fields are username, full name, e-mail, password and confirmation. Each expected
        // message is empty when that field passes.
        QTest::addColumn<QStringList>("fields"); // username, nomComplet, email, password, confirmation
        QTest::addColumn<QStringList>("messages"); // the same order
        const QString tooShort = QStringLiteral("Le mot de passe doit contenir au moins 6 caractères");
        QTest::newRow("create, all empty") << false << QStringList { "", "", "", "", "" }
                                           << QStringList { "Le nom d'utilisateur est requis", "Le nom complet est requis",
                                                  "L'email est requis", "Le mot de passe est requis", "" };
        QTest::newRow("create, valid") << false << QStringList { "awa", "Awa S", "awa@shop.bf", "secret", "secret" }
                                       << QStringList { "", "", "", "", "" };
        QTest::newRow("create, short name and password, other confirmation")
            << false << QStringList { "aw", "Awa", "awa@shop", "12345", "12346" }
            << QStringList { "Le nom d'utilisateur doit contenir au moins 3 caractères", "", "Veuillez entrer un email valide",
                   tooShort, "Les mots de passe ne correspondent pas" };
        // The username and full name are trimmed, so blanks count as empty. The password is taken
        // as typed: six spaces pass the length check.
        QTest::newRow("create, blanks") << false << QStringList { "    ", "   ", "a@b.cd", "      ", "      " }
                                        << QStringList { "Le nom d'utilisateur est requis", "Le nom complet est requis", "", "",
                                               "" };
        QTest::newRow("create, name of two letters in blanks")
            << false << QStringList { " ab ", "Awa", "a@b.cd", "secret", "secret" }
            << QStringList { "Le nom d'utilisateur doit contenir au moins 3 caractères", "", "", "", "" };
        // The confirmation must match exactly, letter case included.
        QTest::newRow("create, confirmation differs by case")
            << false << QStringList { "awa", "Awa", "a@b.cd", "Secret", "secret" }
            << QStringList { "", "", "", "", "Les mots de passe ne correspondent pas" };
        // When editing, an empty password means it is kept, but a new one must still reach six
        // characters.
        QTest::newRow("edit, password left empty")
            << true << QStringList { "awa", "Awa", "a@b.cd", "", "" } << QStringList { "", "", "", "", "" };
        QTest::newRow("edit, short new password")
            << true << QStringList { "awa", "Awa", "a@b.cd", "12345", "" } << QStringList { "", "", "", tooShort, "" };
    }
    void validateUserForm()
    {
        QFETCH(bool, editing);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, messages);
        // The role is fixed to agent and plays no part in validation.
        const users::UserForm form { fields[0], fields[1], fields[2], UserRole::agent, fields[3], fields[4] };
        const auto e = users::validateUserForm(form, editing);
        QCOMPARE((QStringList { e.username, e.nomComplet, e.email, e.password, e.confirmation }), messages);
        // isEmpty is true exactly when every message is empty.
        QCOMPARE(e.isEmpty(), messages.join(QString()).isEmpty());
    }

    void buildUserCreatesAndEdits()
    {
        TestEnv env(kNow);
        const users::UserForm created { QStringLiteral(" awa "), QStringLiteral(" Awa S "), QStringLiteral("awa@shop.bf"),
            UserRole::caissier, QStringLiteral(" pass word "), QStringLiteral(" pass word ") };
        // A new account takes its creation time from the argument. The username and full name are
        // trimmed, while the password is hashed exactly as typed.
        const User u = users::buildUser(created, std::nullopt, kNow);
        QVERIFY(!u.id);
        QCOMPARE(u.username, QStringLiteral("awa"));
        QCOMPARE(u.nomComplet, QStringLiteral("Awa S"));
        QCOMPARE(u.role, UserRole::caissier);
        QVERIFY(u.isActive);
        QCOMPARE(u.createdAt, kNow);
        QVERIFY(!u.updatedAt);
        QVERIFY(User::isDigest(u.password));
        QVERIFY(u.verifyPassword(QStringLiteral(" pass word "))); // as typed, blanks included

        // Stored is inactive, 50 days old and has a last login, to show that editing keeps those
        // values.
        User stored = account(9, QStringLiteral("awa"), {}, {}, UserRole::agent, false, 50);
        stored.lastLoginAt = kNow.addSecs(-kDay);
        const QString oldDigest = stored.password;
        users::UserForm edit { QStringLiteral("awa2 "), QStringLiteral("Awa"), QStringLiteral("n@shop.bf"), UserRole::vendeur,
            QString(), QString() };
        const QDateTime later = kNow.addSecs(60);
        // An edit keeps the id, active flag, creation and last-login times, and the old digest
        // when the password field is empty. It sets updatedAt to the given time and trims the new
        // username.
        User kept = users::buildUser(edit, stored, later);
        QCOMPARE(kept.id, stored.id);
        QCOMPARE(kept.isActive, false);
        QCOMPARE(kept.createdAt, stored.createdAt);
        QCOMPARE(kept.lastLoginAt, stored.lastLoginAt);
        QCOMPARE(kept.username, QStringLiteral("awa2"));
        QCOMPARE(kept.role, UserRole::vendeur);
        QCOMPARE(kept.password, oldDigest);
        QCOMPARE(kept.updatedAt, later);
        // The same edit, now with a password, produces a new argon2id digest of it.
        edit.password = QStringLiteral("nouveau1");
        const User changed = users::buildUser(edit, stored, later);
        QVERIFY(changed.verifyPassword(QStringLiteral("nouveau1")));
        QVERIFY(!changed.hasLegacyDigest());
    }

    void validatePasswordChange_data()
    {
        // The fields are current password, new password and confirmation; the messages follow the
        // same order.
        QTest::addColumn<QStringList>("fields"); // current, new, confirmation
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("empty") << QStringList { "", "", "" }
                               << QStringList { "Le mot de passe actuel est requis", "Le nouveau mot de passe est requis", "" };
        // Only the new password has the six-character minimum, and the confirmation is compared
        // with it only.
        QTest::newRow("five characters") << QStringList { "old", "12345", "12345" }
                                         << QStringList { "", "Le mot de passe doit contenir au moins 6 caractères", "" };
        QTest::newRow("confirmation one character off")
            << QStringList { "old", "123456", "123457" } << QStringList { "", "", "Les mots de passe ne correspondent pas" };
        QTest::newRow("valid") << QStringList { "old", "123456", "123456" } << QStringList { "", "", "" };
    }
    void validatePasswordChange()
    {
        QFETCH(QStringList, fields);
        QFETCH(QStringList, messages);
        const auto e = users::validatePasswordChange(fields[0], fields[1], fields[2]);
        QCOMPARE((QStringList { e.current, e.next, e.confirmation }), messages);
    }

    void accountRowsShowOptionalDatesOnlyWhenKnown()
    {
        User u = account(4, QStringLiteral("awa"), QString(), QStringLiteral("awa@shop.bf"), UserRole::stockiste, true, 3);
        // Joins each row's label and value, so the rows compare as plain strings.
        const auto labels = [](const QList<users::InfoRow>& rows) {
            QStringList out;
            for (const auto& r : rows)
                out << r.label + QStringLiteral(": ") + r.value;
            return out;
        };
        // A missing full name shows "Non renseigné". With updatedAt and lastLoginAt unset, only
        // five rows appear.
        QCOMPARE(labels(users::accountRows(u)),
            (QStringList { "Nom d'utilisateur: awa", "Nom complet: Non renseigné", "Email: awa@shop.bf", "Rôle: Stockiste",
                "Date de création: 12/12/2026 à 10:15" }));
        // One and two hours before kNow. Once both are set they add two rows, shown in the same
        // date-and-time format.
        u.updatedAt = kNow.addSecs(-3600);
        u.lastLoginAt = kNow.addSecs(-7200);
        const QStringList all = labels(users::accountRows(u));
        QCOMPARE(
            all.mid(5), (QStringList { "Dernière modification: 15/12/2026 à 09:15", "Dernière connexion: 15/12/2026 à 08:15" }));
    }

    void usesInitialPassword_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("username");
        QTest::addColumn<UserRole>("role");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("configured"); // empty: the default setting
        QTest::addColumn<bool>("warned");
        // The warning needs the main administrator, meaning id 1, "admin" and the admin role, with
        // a password that verifies against the default from the settings.
        QTest::newRow("main admin, initial password") << 1LL << "admin" << UserRole::admin << "tulip408"
                                                      << "" << true;
        QTest::newRow("main admin, changed") << 1LL << "admin" << UserRole::admin << "tulip409"
                                             << "" << false;
        QTest::newRow("main admin, configured password") << 1LL << "admin" << UserRole::admin << "s3cret!"
                                                         << "s3cret!" << true;
        // Once another password is configured, the built-in default no longer triggers the
        // warning.
        QTest::newRow("main admin, default after a new setting") << 1LL << "admin" << UserRole::admin << "tulip408"
                                                                 << "s3cret!" << false;
        // Another admin, or the name "admin" under another id, is never warned.
        QTest::newRow("another admin, initial password") << 2LL << "ali" << UserRole::admin << "tulip408"
                                                         << "" << false;
        QTest::newRow("admin name, other id") << 5LL << "admin" << UserRole::admin << "tulip408"
                                              << "" << false;
    }
    void usesInitialPassword()
    {
        QFETCH(qint64, id);
        QFETCH(QString, username);
        QFETCH(UserRole, role);
        QFETCH(QString, password);
        QFETCH(QString, configured);
        QFETCH(bool, warned);
        TestEnv env;
        if (!configured.isEmpty())
            Settings::setValue(QLatin1String(Settings::kDefaultAdminPassword), configured);
        User u = account(id, username, {}, {}, role, true);
        u.password = User::hashPassword(password);
        QCOMPARE(users::usesInitialPassword(u), warned);
        // With no account at all there is no warning.
        QVERIFY(!users::usesInitialPassword(std::nullopt));
    }
};

// Generates a main function that runs every private slot with a QCoreApplication.
QTEST_GUILESS_MAIN(TestUserRules)
#include "test_user_rules.moc"
