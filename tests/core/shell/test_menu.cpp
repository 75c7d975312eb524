/*
 * Tests the side menu: the fixed list of 17 entries with their titles and permission keys, which
 * entries each user role sees, entries without a key, and which page titles hide the header.
 * visibleEntries returns positions in the list it is given, deciding either from a user or from a
 * predicate on the permission key; titles turns those positions back into titles for comparison.
 */
#include "shell/menu.h"

#include <QTest>

using namespace velmora;

class TestMenu : public QObject {
    Q_OBJECT
private:
    // Maps the positions from visibleEntries to titles, keeping their order.
    static QStringList titles(const QList<Onglet>& all, const QList<int>& positions)
    {
        QStringList out;
        for (int i : positions)
            out << all[i].title;
        return out;
    }

private Q_SLOTS:
    void entriesInOrder()
    {
        const auto& all = menu::entries();
        QCOMPARE(all.size(), 17);
        QStringList t, keys;
        for (const auto& e : all) {
            t << e.title;
            keys << e.permissionKey.value_or(QString());
        }
        QCOMPARE(t,
            QStringList({ "Dashboard", "Vente comptoir", "Ventes", "Demandes", "Paiements", "Dépenses", "Clôture de caisse",
                "Produits", "Stock", "Catégories", "Clients", "Fournisseurs", "Statistiques", "Rentabilité", "Utilisateurs",
                "Backups", "Paramètres" }));
        // Several entries share a key, so one key shows a whole group; rododan_stock covers
        // Produits, Stock, Catégories and Fournisseurs.
        QCOMPARE(keys,
            QStringList({ "dashboard", "ventes", "ventes", "ventes", "comptabilite", "comptabilite", "cloture_caisse",
                "rododan_stock", "rododan_stock", "rododan_stock", "ventes", "rododan_stock", "rapports", "rapports",
                "rododan_utilisateurs", "admin_panel", "parametres" }));
    }

    void eachRoleSeesItsEntries_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<QStringList>("expected");
        // The full list is what a predicate granting every key shows; admin and manager must see
        // exactly that.
        const QStringList all
            = titles(menu::entries(), menu::visibleEntries(menu::entries(), [](const QString&) { return true; }));
        QTest::newRow("admin") << int(UserRole::admin) << all;
        QTest::newRow("manager") << int(UserRole::manager) << all;
        QTest::newRow("comptable") << int(UserRole::comptable)
                                   << QStringList({ "Paiements", "Dépenses", "Statistiques", "Rentabilité" });
        QTest::newRow("stockiste") << int(UserRole::stockiste)
                                   << QStringList({ "Produits", "Stock", "Catégories", "Fournisseurs" });
        // The three sales roles see the same four entries.
        QTest::newRow("vendeur") << int(UserRole::vendeur) << QStringList({ "Vente comptoir", "Ventes", "Demandes", "Clients" });
        QTest::newRow("caissier") << int(UserRole::caissier)
                                  << QStringList({ "Vente comptoir", "Ventes", "Demandes", "Clients" });
        QTest::newRow("agent") << int(UserRole::agent) << QStringList({ "Vente comptoir", "Ventes", "Demandes", "Clients" });
        QTest::newRow("superviseur") << int(UserRole::superviseur)
                                     << QStringList({ "Dashboard", "Produits", "Stock", "Catégories", "Fournisseurs",
                                            "Statistiques", "Rentabilité", "Backups" });
    }
    void eachRoleSeesItsEntries()
    {
        QFETCH(int, role);
        QFETCH(QStringList, expected);
        // An empty expected list would also match a role that sees nothing, so each row must
        // expect at least one entry.
        QCOMPARE(expected.isEmpty(), false);
        User user;
        user.username = QStringLiteral("compte");
        user.role = UserRole(role);
        user.isActive = true;
        const auto& all = menu::entries();
        QCOMPARE(titles(all, menu::visibleEntries(all, std::optional<User>(user))), expected);
    }

    void entriesWithoutKeyAreOpenToAll()
    {
        QList<Onglet> all = menu::entries();
        // Inserts an entry with no key at position 1, moving Vente comptoir and the rest down by
        // one.
        all.insert(1, Onglet { QStringLiteral("Aide"), QStringLiteral("help"), std::nullopt });
        // No current user: only the entry without a key.
        QCOMPARE(menu::visibleEntries(all, std::optional<User>()), QList<int>({ 1 }));
        User user;
        user.role = UserRole::comptable;
        QCOMPARE(titles(all, menu::visibleEntries(all, std::optional<User>(user))),
            QStringList({ "Aide", "Paiements", "Dépenses", "Statistiques", "Rentabilité" }));
        // With only the rapports key granted, the keyless Aide entry is still shown.
        const auto onlyRapports = [](const QString& key) { return key == QStringLiteral("rapports"); };
        QCOMPARE(titles(all, menu::visibleEntries(all, onlyRapports)), QStringList({ "Aide", "Statistiques", "Rentabilité" }));
    }

    void headerHiddenTitles()
    {
        // Titles are matched exactly and with case: lower-case statistiques does not hide the
        // header, while Base de Données, not a menu title, does.
        QVERIFY(menu::hidesHeader(QStringLiteral("Statistiques")));
        QVERIFY(menu::hidesHeader(QStringLiteral("Base de Données")));
        QVERIFY(!menu::hidesHeader(QStringLiteral("Rentabilité")));
        QVERIFY(!menu::hidesHeader(QStringLiteral("statistiques")));
    }
};

QTEST_GUILESS_MAIN(TestMenu)
#include "test_menu.moc"
