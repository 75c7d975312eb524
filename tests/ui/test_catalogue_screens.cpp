/*
 * Checks, for each of the four catalogue menu titles, that the screen registry knows the title and
 * builds a widget of the expected class under the given parent. QFETCH reads each row from the
 * table that menuEntries_data fills, and setupApplication runs once before any row.
 */
#include "support/test_env.h"
#include "ui/pages/categorie_management.h"
#include "ui/pages/fournisseur_management.h"
#include "ui/pages/produit_management.h"
#include "ui/pages/stock_management.h"
#include "ui/shell/screens.h"
#include "ui/ui_setup.h"

#include <QTest>

using namespace velmora;
using namespace velmora::ui;

// The menu entries of the catalogue open their screens, each a fresh one.
class TestCatalogueScreens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setupApplication(*qApp); }

    void menuEntries_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("className");
        QTest::newRow("Produits") << "Produits"
                                  << "velmora::ui::ProduitManagement";
        QTest::newRow("Stock") << "Stock"
                               << "velmora::ui::StockManagement";
        QTest::newRow("Catégories") << "Catégories"
                                    << "velmora::ui::CategorieManagement";
        QTest::newRow("Fournisseurs") << "Fournisseurs"
                                      << "velmora::ui::FournisseurManagement";
    }
    void menuEntries()
    {
        QFETCH(QString, title);
        QFETCH(QString, className);
        test::TestEnv env;
        QWidget parent;
        QVERIFY(screens::has(title));
        // Both calls take the same arguments. The checks below then need the class name to match,
        // the first widget to be a child of parent and the two pointers to differ, so the registry
        // may not hand back a screen it built before.
        QWidget* first = screens::create(title, { nullptr, &parent });
        QWidget* second = screens::create(title, { nullptr, &parent });
        QCOMPARE(QString::fromLatin1(first->metaObject()->className()), className);
        QCOMPARE(first->parentWidget(), &parent);
        QVERIFY(first != second);
    }
};

QTEST_MAIN(TestCatalogueScreens)
#include "test_catalogue_screens.moc"
