/*
 * Tests the menu definitions: menu::entries as the fixed, ordered list with permission keys,
 * menu::visibleEntries as a filter returning positions of entries a permission predicate allows,
 * and menu::hidesHeader as an exact title lookup.
 */
#include "shell/menu.h"

#include <QTest>

using namespace velmora;

class TestMenu : public QObject {
    Q_OBJECT
private:
    static QStringList titles(const QList<int>& positions)
    {
        QStringList out;
        for (int i : positions)
            out << menu::entries()[i].title;
        return out;
    }

private Q_SLOTS:
    void sixteenEntriesInOrder()
    {
        const auto& all = menu::entries();
        // Exactly sixteen entries in this order; an entry without a permission key shows up as an
        // empty string in keys.
        QCOMPARE(all.size(), 16);
        QStringList t, keys;
        for (const auto& e : all) {
            t << e.title;
            keys << e.permissionKey.value_or(QString());
        }
        QCOMPARE(t,
            QStringList(
                { "Dashboard", "Vente comptoir", "Ventes", "Demandes", "Paiements", "Dépenses", "Produits", "Stock", "Catégories",
                    "Clients", "Fournisseurs", "Statistiques", "Rentabilité", "Utilisateurs", "Backups", "Paramètres" }));
        QCOMPARE(keys,
            QStringList({ "dashboard", "ventes", "ventes", "ventes", "comptabilite", "comptabilite", "rododan_stock",
                "rododan_stock", "rododan_stock", "ventes", "rododan_stock", "rapports", "rapports", "rododan_utilisateurs",
                "admin_panel", "parametres" }));
    }

    void filterKeepsEntriesWithoutKeyAndGrantedOnes()
    {
        // Inserting a keyless entry at position 1 shows that visibleEntries returns positions in
        // the list it was given and keeps entries without a key.
        QList<Onglet> all = menu::entries();
        all.insert(1, Onglet { QStringLiteral("Aide"), QStringLiteral("help"), std::nullopt });
        // No current user: only the entry without a key.
        QCOMPARE(menu::visibleEntries(all, {}), QList<int>({ 1 }));
        // Granting only "rapports" adds its two entries, in list order, after the keyless one.
        const auto onlyRapports = [](const QString& key) { return key == QStringLiteral("rapports"); };
        const QList<int> shown = menu::visibleEntries(all, onlyRapports);
        QStringList t;
        for (int i : shown)
            t << all[i].title;
        QCOMPARE(t, QStringList({ "Aide", "Statistiques", "Rentabilité" }));
    }

    void headerHiddenTitles()
    {
        // Matching is on the exact title: "Base de Données" is hidden though not among the
        // entries, and lowercase "statistiques" is not.
        QVERIFY(menu::hidesHeader(QStringLiteral("Statistiques")));
        QVERIFY(menu::hidesHeader(QStringLiteral("Base de Données")));
        QVERIFY(!menu::hidesHeader(QStringLiteral("Rentabilité")));
        QVERIFY(!menu::hidesHeader(QStringLiteral("statistiques")));
    }
};

QTEST_GUILESS_MAIN(TestMenu)
#include "test_menu.moc"
