/*
 * Checks the four catalogue screens together: each menu title is registered and builds a new
 * widget of the expected class, the loading page is painted before every read, and in a 1116 x 707
 * area no column heading is narrower than its size hint. The rows of menuEntries_data drive all
 * four tests, and each test builds its own TestEnv before it touches a screen or the database.
 */
#include "catalogue/categorie_db.h"
#include "catalogue/produit_db.h"
#include "support/test_env.h"
#include "ui/catalogue/categorie_management.h"
#include "ui/catalogue/fournisseur_management.h"
#include "ui/catalogue/produit_management.h"
#include "ui/catalogue/stock_management.h"
#include "ui/components/loading_page.h"
#include "ui/shell/screens.h"
#include "ui/ui_setup.h"
#include "util/clock.h"

#include <QHeaderView>
#include <QTableView>
#include <QTest>

#include <memory>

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
        // The second member of the argument is the parent; since both screens are children of
        // parent, Qt deletes them when parent goes out of scope.
        QWidget* first = screens::create(title, { nullptr, &parent });
        QWidget* second = screens::create(title, { nullptr, &parent });
        QCOMPARE(QString::fromLatin1(first->metaObject()->className()), className);
        QCOMPARE(first->parentWidget(), &parent);
        // Two calls with the same title must give two distinct widgets, not a shared one.
        QVERIFY(first != second);
    }

    // The loading indicator reaches the screen before each read starts: the first one (which
    // waits for the screen to be shown) and a reload.
    void loadingIndicatorIsPaintedBeforeTheRead_data() { menuEntries_data(); }
    void loadingIndicatorIsPaintedBeforeTheRead()
    {
        QFETCH(QString, title);
        test::TestEnv env;
        std::unique_ptr<ManagementScreen> screen(qobject_cast<ManagementScreen*>(screens::create(title, {})));
        QVERIFY(screen);
        // paintsBefore starts at 0, so the first loadStarted counts as painted only if the loading
        // page has been painted at least once; it is raised to the current count before the
        // reload, so the second check needs a new paint.
        int paintsBefore = 0;
        QList<bool> paintedFirst;
        connect(screen.get(), &ManagementScreen::loadStarted, screen.get(),
            [&] { paintedFirst << (screen->loadingPage()->isVisible() && screen->loadingPage()->paintCount() > paintsBefore); });
        screen->resize(1366, 768);
        screen->show();
        QVERIFY(!screen->isLoaded());
        QTRY_VERIFY(screen->isLoaded());
        QVERIFY(!screen->loadingPage()->isVisible());
        paintsBefore = screen->loadingPage()->paintCount();
        // loadData() must emit loadStarted before it returns, or paintedFirst would still hold a
        // single entry at the comparison below.
        screen->loadData();
        QCOMPARE(paintedFirst, QList<bool>({ true, true }));
        QVERIFY(!screen->loadingPage()->isVisible());
    }

    // In a 1366 x 768 window with the sidebar open, no heading is cut, and a product's stock
    // badge holds a four-digit quantity with a unit of ten letters.
    void headingsAndBadgesAreWhole_data() { menuEntries_data(); }
    void headingsAndBadgesAreWhole()
    {
        QFETCH(QString, title);
        test::TestEnv env;
        CategorieDB().create({ std::nullopt, QStringLiteral("Boissons"), QStringLiteral("x"), Clock::now(), {} });
        Produit p;
        p.nom = QStringLiteral("Eau minérale 1,5 L");
        p.description = QStringLiteral("-");
        p.prix = 400;
        // With the minus sign and the ten-letter unit the badge reads -1920 bouteilles, 16
        // characters, the widest case this check covers.
        p.quantiteEnStock = -1920;
        // Relies on the category created above receiving id 1.
        p.categorieId = 1;
        p.unite = QStringLiteral("bouteilles");
        ProduitDB().create(p);
        std::unique_ptr<ManagementScreen> screen(qobject_cast<ManagementScreen*>(screens::create(title, {})));
        screen->resize(1366 - 250, 768 - 61); // beside the open sidebar, under the header
        screen->show();
        QTRY_VERIFY(screen->isLoaded());
        QTableView* view = screen->table()->view();
        QHeaderView* header = view->horizontalHeader();
        // A section smaller than its size hint would cut its heading; the failure message names
        // the heading and gives both widths.
        for (int i = 0; i < header->count(); ++i)
            QVERIFY2(header->sectionSize(i) >= header->sectionSizeHint(i),
                qPrintable(QStringLiteral("%1: %2 < %3")
                               .arg(screen->table()->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString())
                               .arg(header->sectionSize(i))
                               .arg(header->sectionSizeHint(i))));
        if (title == QLatin1String("Produits")) {
            const TableCell badge = screen->table()->cell(0, 4);
            QCOMPARE(badge.text, QStringLiteral("-1920 bouteilles"));
            // The width the delegate needs to draw the badge text in the view's font must fit
            // inside column 4.
            QVERIFY(DataTableDelegate::fittingWidth(badge.text, view->font(), true) <= view->columnWidth(4));
        }
    }
};

QTEST_MAIN(TestCatalogueScreens)
#include "test_catalogue_screens.moc"
