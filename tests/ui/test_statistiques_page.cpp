/*
 * Exercises the statistics page. Helpers write December 2026 sales, expenses and products, and
 * each test builds the page, waits until it is shown and loaded, then reads its KPI, value and
 * progress cards by object name. Printing goes through PrintModule's handler, which the printing
 * test replaces in turn with a recorder, a throwing function and an empty handler. cleanup clears
 * the handler after every test so none carries into the next. The expectations treat 15 December
 * 2026 as today.
 */
#include "catalogue_gui.h"
#include "database/depense_db.h"
#include "database/produit_db.h"
#include "database/vente_db.h"
#include "documents/print_module.h"
#include "support/pdf_probe.h"
#include "support/test_env.h"
#include "ui/components/progress_card.h"
#include "ui/components/style.h"
#include "ui/components/title_bar.h"
#include "ui/components/value_card.h"
#include "ui/pages/statistiques_page.h"
#include "ui/shell/screens.h"
#include "ui/ui_setup.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <stdexcept>

using namespace velmora;
using namespace velmora::ui;
using velmora::test::kpiValue;
using velmora::test::toastText;

namespace {

// Every date falls in December 2026, so the day and hour are enough to place an event relative to
// the 15th.
QDateTime at(int day, int hour) { return QDateTime(QDate(2026, 12, day), QTime(hour, 0)); }

void addVente(const QDateTime& date, double total)
{
    VenteDB().createVente(Vente { std::nullopt, 1, date, total, std::nullopt, std::nullopt });
}

void addDepense(const QDateTime& date, double montant)
{
    Depense d;
    d.montant = montant;
    d.description = QStringLiteral("Électricité");
    d.date = date;
    d.createdAt = date;
    DepenseDB().create(d);
}

void addProduit(qint64 quantite)
{
    Produit p;
    // The name comes from the quantity, so two products can share a name, as the two with quantity
    // 0 below do.
    p.nom = QStringLiteral("Produit %1").arg(quantite);
    p.description = QStringLiteral("-");
    p.quantiteEnStock = quantite;
    p.categorieId = 1;
    ProduitDB().create(p);
}

ValueCard* card(QWidget* page, const QString& name) { return page->findChild<ValueCard*>(name); }

QString value(QWidget* page, const QString& name)
{
    ValueCard* c = card(page, name);
    // Returns a marker naming the missing card instead of dereferencing null, so a wrong object
    // name fails as a readable comparison.
    return c ? c->value() : QStringLiteral("<no card %1>").arg(name);
}

} // namespace

class TestStatistiquesPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setupApplication(*qApp); }
    void cleanup() { PrintModule::setPrintHandler({}); }

    void figuresOfTheShop()
    {
        test::TestEnv env;
        addVente(at(15, 9), 10000);
        addVente(at(14, 15), 5000); // yesterday: not a sale of today, but in the day's profit
        addDepense(at(15, 8), 1000);
        // Stock levels 0, 0, −1 and 12: only the last is above zero.
        for (qint64 q : { 0, 0, -1, 12 })
            addProduit(q);

        StatistiquesPage page;
        QVERIFY(test::showLoaded(page, { 1100, 760 }));
        QCOMPARE(page.findChild<TitleBar*>()->title(), QStringLiteral("Statistiques"));
        QCOMPARE(kpiValue(&page, QStringLiteral("kpiVentesJour")), QStringLiteral("10000 F"));
        QCOMPARE(kpiValue(&page, QStringLiteral("kpiDepensesJour")), QStringLiteral("1000 F"));
        // Month and year both add today's 10000 and yesterday's 5000, giving 15000.
        QCOMPARE(kpiValue(&page, QStringLiteral("kpiVentesMois")), QStringLiteral("15000 F"));
        QCOMPARE(kpiValue(&page, QStringLiteral("kpiVentesAnnee")), QStringLiteral("15000 F"));
        QCOMPARE(value(&page, QStringLiteral("beneficesJour")), QStringLiteral("5000 F"));
        QCOMPARE(card(&page, QStringLiteral("beneficesJour"))->color(), style::green());
        // Gross margin is 40% of the 15000 sold, 6000; the day's profit is 6000 − 1000 = 5000,
        // shown in green.
        QCOMPARE(value(&page, QStringLiteral("margeBruteJour")), QStringLiteral("6000 F"));
        QCOMPARE(value(&page, QStringLiteral("tauxMargeJour")), QStringLiteral("40.0%"));
        QCOMPARE(value(&page, QStringLiteral("beneficesGlobal")), QStringLiteral("5000 F"));
        QCOMPARE(value(&page, QStringLiteral("totalVentes")), QStringLiteral("15000 F"));
        QCOMPARE(value(&page, QStringLiteral("totalDepenses")), QStringLiteral("1000 F"));
        QCOMPARE(value(&page, QStringLiteral("totalProduits")), QStringLiteral("4"));

        auto* enStock = page.findChild<ProgressCard*>(QStringLiteral("produitsEnStock"));
        // One product of four is in stock, 25%; the bar value is that percentage times ten, 250.
        QCOMPARE(enStock->partText(), QStringLiteral("1"));
        QCOMPARE(enStock->percentText(), QStringLiteral("25%"));
        QCOMPARE(enStock->barValue(), 250);
        auto* faible = page.findChild<ProgressCard*>(QStringLiteral("stockFaible"));
        // The other three, the negative stock included, count as low: 3 of 4, 75%.
        QCOMPARE(faible->partText(), QStringLiteral("3"));
        QCOMPARE(faible->percentText(), QStringLiteral("75%"));
    }

    void lossIsRed()
    {
        test::TestEnv env;
        addVente(at(15, 9), 10000);
        addDepense(at(15, 8), 9000);
        StatistiquesPage page;
        QVERIFY(test::showLoaded(page, { 1100, 760 }));
        QCOMPARE(value(&page, QStringLiteral("beneficesJour")), QStringLiteral("-5000 F"));
        QCOMPARE(card(&page, QStringLiteral("beneficesJour"))->color(), style::red());
        // Margin 40% of 10000 = 4000; less the 9000 expense, profit is −5000, shown in red.
        QCOMPARE(value(&page, QStringLiteral("margeBruteJour")), QStringLiteral("4000 F"));
    }

    void emptyShopShowsZeros()
    {
        test::TestEnv env;
        StatistiquesPage page;
        QVERIFY(test::showLoaded(page, { 1100, 760 }));
        const QList<ValueCard*> cards = page.findChildren<ValueCard*>();
        // Sixteen value cards, each expected text chosen by name: rates show 0.0%, the two counts
        // show 0, and amounts of money show 0 F.
        QCOMPARE(cards.size(), 16);
        for (ValueCard* c : cards) {
            const QString name = c->objectName();
            const QString expected = name.startsWith(QLatin1String("taux"))                          ? QStringLiteral("0.0%")
                : name == QLatin1String("totalProduits") || name == QLatin1String("totalCategories") ? QStringLiteral("0")
                                                                                                     : QStringLiteral("0 F");
            QCOMPARE(c->value(), expected);
        }
        QCOMPARE(kpiValue(&page, QStringLiteral("kpiVentesJour")), QStringLiteral("0 F"));
        QCOMPARE(kpiValue(&page, QStringLiteral("kpiClients")), QStringLiteral("0"));
        QCOMPARE(page.findChild<ProgressCard*>(QStringLiteral("produitsEnStock"))->percentText(), QStringLiteral("0%"));
    }

    // The print button and Ctrl+P hand the report of the figures shown to the print service;
    // its failure is shown in red.
    void printing()
    {
        test::TestEnv env;
        addVente(at(15, 9), 10000);
        StatistiquesPage page;
        QVERIFY(test::showLoaded(page, { 1100, 760 }));
        QCOMPARE(page.printButton()->toolTip(), QStringLiteral("Imprimer les statistiques"));

        QList<PrintModule::Document> handed;
        // Each document handed over is recorded instead of printed, so its content can be
        // inspected afterwards.
        PrintModule::setPrintHandler([&](const PrintModule::Document& d) { handed << d; });
        QTest::mouseClick(page.printButton(), Qt::LeftButton);
        QCOMPARE(handed.size(), 1);
        // The document is rendered to PDF and its text searched for the title, today's sales of
        // 10000 F, the margin 4000 F (40% of 10000) and the rate 40.0%.
        const QString text = test::PdfProbe(handed.first().toPdf()).text();
        QVERIFY(text.contains(QStringLiteral("RAPPORT STATISTIQUES")));
        QVERIFY(text.contains(QStringLiteral("10000 F")));
        QVERIFY(text.contains(QStringLiteral("4000 F")));
        QVERIFY(text.contains(QStringLiteral("40.0%")));

        page.activateWindow();
        page.printButton()->setFocus();
        // The page is activated first so that the Ctrl+P shortcut reaches it; a second document
        // must be handed over.
        QTest::keyClick(&page, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(handed.size(), 2);

        // An exception from the handler is caught, and its message is appended to the error toast.
        PrintModule::setPrintHandler([](const PrintModule::Document&) { throw std::runtime_error("imprimante hors ligne"); });
        QTest::mouseClick(page.printButton(), Qt::LeftButton);
        QCOMPARE(toastText(&page), QStringLiteral("Erreur lors de l'impression: imprimante hors ligne"));

        // With no handler set, printing fails with its own message instead.
        PrintModule::setPrintHandler({});
        QTest::mouseClick(page.printButton(), Qt::LeftButton);
        QCOMPARE(toastText(&page), QStringLiteral("Erreur lors de l'impression: aucun service d'impression n'est disponible"));
    }

    // The page has one button: the page itself takes the focus and scrolls from the keyboard.
    void keyboardScrolling()
    {
        test::TestEnv env;
        StatistiquesPage page;
        // The height is 700, not 760; the PageDown check below needs the content to be taller than
        // the visible area.
        QVERIFY(test::showLoaded(page, { 1100, 700 }));
        page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        page.printButton()->setFocus();
        // Tab from the page's only button moves the focus to the scroll area. QTRY_VERIFY retries
        // until the focus change has been processed.
        QTest::keyClick(page.printButton(), Qt::Key_Tab);
        QScrollArea* scroll = page.scrollArea();
        QTRY_VERIFY(scroll->hasFocus());
        QCOMPARE(scroll->verticalScrollBar()->value(), 0);
        QTest::keyClick(scroll, Qt::Key_PageDown);
        QVERIFY(scroll->verticalScrollBar()->value() > 0);
        QTest::keyClick(scroll, Qt::Key_End);
        QCOMPARE(scroll->verticalScrollBar()->value(), scroll->verticalScrollBar()->maximum());
        QTest::keyClick(scroll, Qt::Key_Home);
        QCOMPARE(scroll->verticalScrollBar()->value(), 0);
    }

    void openedFromTheMenu()
    {
        test::TestEnv env;
        QWidget parent;
        // The unique_ptr, declared after parent, deletes the screen before parent is destroyed.
        std::unique_ptr<QWidget> screen(screens::create(QStringLiteral("Statistiques"), { nullptr, &parent }));
        QVERIFY(qobject_cast<StatistiquesPage*>(screen.get()));
    }
};

QTEST_MAIN(TestStatistiquesPage)
#include "test_statistiques_page.moc"
