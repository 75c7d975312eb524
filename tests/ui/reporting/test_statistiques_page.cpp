/*
 * Checks the statistics page against a small shop set up per test: sales, expenses and products go
 * into the test database through the DB classes, then the page is shown and its cards, notes,
 * colours and section titles are compared with figures worked out by hand. Each test opens its own
 * TestEnv, so the data, and the clock that makes 15/12/2026 "today", start fresh. The page is
 * driven the way a user would drive it: the period selector is used by mouse and keyboard, the
 * print button and Ctrl+P hand documents to a swapped print handler, and the scroll area is
 * scrolled with keys. The helpers in the anonymous namespace look cards up by object name, so a
 * renamed card shows up as a failed comparison rather than a crash.
 */
#include "catalogue/produit_db.h"
#include "catalogue/stock_db.h"
#include "database/sql.h"
#include "documents/print_module.h"
#include "expenses/depense_db.h"
#include "sales/vente_db.h"
#include "support/pdf_probe.h"
#include "support/test_env.h"
#include "ui/catalogue/catalogue_gui.h"
#include "ui/components/date_button.h"
#include "ui/components/drop_down.h"
#include "ui/components/period_selector.h"
#include "ui/components/progress_card.h"
#include "ui/components/section_title.h"
#include "ui/components/style.h"
#include "ui/components/title_bar.h"
#include "ui/components/value_card.h"
#include "ui/reporting/statistiques_page.h"
#include "ui/shell/screens.h"
#include "ui/ui_setup.h"

#include <QCalendarWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <stdexcept>

using namespace velmora;
using namespace velmora::ui;
using velmora::test::kpiValue;
using velmora::test::labelText;
using velmora::test::toastText;

namespace {

// Builds a moment in 2026 on the hour, so the tests can place data on the days around 15/12 with
// month defaulting to December; at(20, 9, 11) is 20/11/2026 at 09:00.
QDateTime at(int day, int hour, int month = 12) { return QDateTime(QDate(2026, month, day), QTime(hour, 0)); }

// Records a sale of the given total for client 1 with no id, so the database assigns one. Nothing
// marks it as paid, so each sale also counts in the client receivables card.
void addVente(const QDateTime& date, double total)
{
    VenteDB().createVente(Vente { std::nullopt, 1, date, total, std::nullopt, std::nullopt });
}

// Records an expense whose creation time is also its date, so it belongs to the same day in every
// period.
void addDepense(const QDateTime& date, double montant)
{
    Depense d;
    d.montant = montant;
    d.description = QStringLiteral("Électricité");
    d.date = date;
    d.createdAt = date;
    DepenseDB().create(d);
}

// Adds a product in category 1 with the given stock level, named after that level so that repeated
// quantities still give distinct rows.
void addProduit(qint64 quantite)
{
    Produit p;
    p.nom = QStringLiteral("Produit %1").arg(quantite);
    p.description = QStringLiteral("-");
    p.quantiteEnStock = quantite;
    p.categorieId = 1;
    ProduitDB().create(p);
}

ValueCard* card(QWidget* page, const QString& name) { return page->findChild<ValueCard*>(name); }

// Returns a placeholder naming the missing card instead of dereferencing null, so a wrong name
// fails the QCOMPARE with a readable value.
QString value(QWidget* page, const QString& name)
{
    ValueCard* c = card(page, name);
    return c ? c->value() : QStringLiteral("<no card %1>").arg(name);
}

// Tries a ValueCard first and then a KpiCard, because both kinds of card carry a note and the
// tests ask for either by name.
QString note(QWidget* page, const QString& name)
{
    if (ValueCard* c = card(page, name))
        return c->note();
    auto* k = page->findChild<KpiCard*>(name);
    return k ? k->note() : QStringLiteral("<no card %1>").arg(name);
}

// Keeps only titles visible relative to the page, so sections hidden for the chosen period, such
// as the month block when the period is the month, drop out of the list.
QStringList sectionTitles(QWidget* page)
{
    QStringList out;
    for (SectionTitle* t : page->findChildren<SectionTitle*>())
        if (t->isVisibleTo(page))
            out << t->title();
    return out;
}

} // namespace

class TestStatistiquesPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Applies the application setup once, before any test builds a widget.
    void initTestCase() { setupApplication(*qApp); }
    // Puts the default print handler back after each test, so a handler capturing a test's locals
    // never outlives that test.
    void cleanup() { PrintModule::setPrintHandler({}); }

    // Worked figures for "today" (15/12): sales 10000 against 5000 yesterday give +100.0%. The
    // gross margin of 4000 is 40% of sales at estimated purchase prices, minus 1000 of expenses
    // gives 3000 profit. Yesterday also ran at 40%, so the rate note is 0.0 pt. Overall profit is
    // 40% of 15000 minus 1000, which is 5000.
    void figuresOfTheShop()
    {
        test::TestEnv env;
        addVente(at(15, 9), 10000);
        addVente(at(14, 15), 5000); // yesterday: neither today's sales nor today's profit
        addDepense(at(15, 8), 1000);
        // Stock levels 0, 0, -1 and 12: only the last counts as in stock (1 of 4, 25%) and the
        // other three as low stock (75%), so zero and negative stock fall on the same side.
        for (qint64 q : { 0, 0, -1, 12 })
            addProduit(q);

        StatistiquesPage page;
        QVERIFY(test::showLoaded(page, { 1100, 760 }));
        QCOMPARE(page.findChild<TitleBar*>()->title(), QStringLiteral("Statistiques"));
        QCOMPARE(
            labelText(&page, QStringLiteral("periodeLabel")), QStringLiteral("Période : 15/12/2026 — comparée au 14/12/2026"));
        QCOMPARE(page.findChild<KpiCard*>(QStringLiteral("kpiVentesPeriode"))->title(), QStringLiteral("Ventes Aujourd'hui"));
        QCOMPARE(kpiValue(&page, QStringLiteral("kpiVentesPeriode")), QStringLiteral("10000 F"));
        QCOMPARE(note(&page, QStringLiteral("kpiVentesPeriode")), QStringLiteral("+100.0%"));
        QCOMPARE(kpiValue(&page, QStringLiteral("kpiDepensesPeriode")), QStringLiteral("1000 F"));
        // No expense was recorded yesterday, so there is no base for a percentage and the note is
        // a dash.
        QCOMPARE(note(&page, QStringLiteral("kpiDepensesPeriode")), QStringLiteral("—"));
        QCOMPARE(kpiValue(&page, QStringLiteral("kpiVentesMois")), QStringLiteral("15000 F"));
        QCOMPARE(kpiValue(&page, QStringLiteral("kpiVentesAnnee")), QStringLiteral("15000 F"));
        QCOMPARE(value(&page, QStringLiteral("beneficesPeriode")), QStringLiteral("3000 F"));
        QCOMPARE(card(&page, QStringLiteral("beneficesPeriode"))->color(), style::green());
        QCOMPARE(value(&page, QStringLiteral("margeBrutePeriode")), QStringLiteral("4000 F"));
        QCOMPARE(value(&page, QStringLiteral("margeReellePeriode")), QStringLiteral("4000 F"));
        QCOMPARE(card(&page, QStringLiteral("margeReellePeriode"))->detail(), QStringLiteral("Prix d'achat estimés"));
        QCOMPARE(value(&page, QStringLiteral("tauxMargePeriode")), QStringLiteral("40.0%"));
        QCOMPARE(note(&page, QStringLiteral("tauxMargePeriode")), QStringLiteral("0.0 pt"));
        QCOMPARE(value(&page, QStringLiteral("beneficesGlobal")), QStringLiteral("5000 F"));
        QCOMPARE(value(&page, QStringLiteral("totalVentes")), QStringLiteral("15000 F"));
        QCOMPARE(value(&page, QStringLiteral("totalDepenses")), QStringLiteral("1000 F"));
        QCOMPARE(value(&page, QStringLiteral("totalProduits")), QStringLiteral("4"));
        QCOMPARE(kpiValue(&page, QStringLiteral("kpiCreances")), QStringLiteral("15000 F"));
        // Both unpaid sales were made by client 1, so the receivables total 15000 F and the note
        // counts a single client.
        QCOMPARE(note(&page, QStringLiteral("kpiCreances")), QStringLiteral("1 client"));

        auto* enStock = page.findChild<ProgressCard*>(QStringLiteral("produitsEnStock"));
        QCOMPARE(enStock->partText(), QStringLiteral("1"));
        QCOMPARE(enStock->percentText(), QStringLiteral("25%"));
        // The bar is given in tenths of a percent: 25% gives 250.
        QCOMPARE(enStock->barValue(), 250);
        auto* faible = page.findChild<ProgressCard*>(QStringLiteral("stockFaible"));
        QCOMPARE(faible->partText(), QStringLiteral("3"));
        QCOMPARE(faible->percentText(), QStringLiteral("75%"));
        QCOMPARE(sectionTitles(&page),
            (QStringList { "CHIFFRES DE LA JOURNÉE", "BÉNÉFICES DE LA JOURNÉE", "CHIFFRES DU MOIS", "BÉNÉFICES DU MOIS",
                "CHIFFRES DE L'ANNÉE", "BÉNÉFICES DE L'ANNÉE", "INVENTAIRE & STOCK", "RÉSEAU COMMERCIAL", "RÉSUMÉ GLOBAL",
                "BÉNÉFICES GLOBAUX" }));
    }

    // An expense larger than the margin gives a negative profit: a margin of 4000 minus 9000 is
    // -5000, shown in red while the margin itself is unchanged.
    void lossIsRed()
    {
        test::TestEnv env;
        addVente(at(15, 9), 10000);
        addDepense(at(15, 8), 9000);
        StatistiquesPage page;
        QVERIFY(test::showLoaded(page, { 1100, 760 }));
        QCOMPARE(value(&page, QStringLiteral("beneficesPeriode")), QStringLiteral("-5000 F"));
        QCOMPARE(card(&page, QStringLiteral("beneficesPeriode"))->color(), style::red());
        QCOMPARE(value(&page, QStringLiteral("margeBrutePeriode")), QStringLiteral("4000 F"));
    }

    // With no data at all, every value card still shows a formatted zero: rates as 0.0%, the
    // product and category counts as plain 0, and every other card as an amount, 0 F.
    void emptyShopShowsZeros()
    {
        test::TestEnv env;
        StatistiquesPage page;
        QVERIFY(test::showLoaded(page, { 1100, 760 }));
        const QList<ValueCard*> cards = page.findChildren<ValueCard*>();
        // The page holds 19 value cards, and the loop below checks each one, so adding or removing
        // a card changes this count.
        QCOMPARE(cards.size(), 19);
        for (ValueCard* c : cards) {
            const QString name = c->objectName();
            const QString expected = name.startsWith(QLatin1String("taux"))                          ? QStringLiteral("0.0%")
                : name == QLatin1String("totalProduits") || name == QLatin1String("totalCategories") ? QStringLiteral("0")
                                                                                                     : QStringLiteral("0 F");
            QCOMPARE(c->value(), expected);
        }
        QCOMPARE(note(&page, QStringLiteral("beneficesPeriode")), QStringLiteral("—"));
        QCOMPARE(kpiValue(&page, QStringLiteral("kpiVentesPeriode")), QStringLiteral("0 F"));
        QCOMPARE(kpiValue(&page, QStringLiteral("kpiClients")), QStringLiteral("0"));
        QCOMPARE(page.findChild<ProgressCard*>(QStringLiteral("produitsEnStock"))->percentText(), QStringLiteral("0%"));
    }

    // The period chosen from the keyboard: the arrows change it, Tab reaches the dates of a custom
    // period and their calendars; nothing is read again.
    // A period whose sums cannot be read keeps the figures shown and says so.
    void unreadablePeriodKeepsTheFigures()
    {
        test::TestEnv env;
        addVente(at(15, 9), 10000);
        StatistiquesPage page;
        QVERIFY(test::showLoaded(page, { 1100, 760 }));
        QCOMPARE(kpiValue(&page, QStringLiteral("kpiVentesPeriode")), QStringLiteral("10000 F"));
        // Dropping a table the page reads from makes the next load fail, so switching to index 2
        // ("Ce mois") must leave the earlier figures in place and show the error as a toast.
        sql::exec(QStringLiteral("DROP TABLE registre_activite_mois"));
        page.periodSelector()->dropDown()->setCurrentIndex(2);
        QCOMPARE(kpiValue(&page, QStringLiteral("kpiVentesPeriode")), QStringLiteral("10000 F"));
        QVERIFY(toastText(&page).startsWith(QStringLiteral("Erreur lors du chargement des données")));
    }

    // Sales on 15/12, 10/12, 02/12 and 20/11. 15/12/2026 is a Tuesday, so this week holds 10000
    // against 4000 the week before, +150.0%. This month holds 17000 against 8000 in November,
    // +112.5%. The previous month holds 8000 against an empty October, so its note is a dash.
    void periodFromTheKeyboard()
    {
        test::TestEnv env;
        addVente(at(15, 9), 10000);
        addVente(at(10, 9), 4000);
        addVente(at(2, 9), 3000);
        addVente(at(20, 9, 11), 8000);
        StatistiquesPage page;
        QVERIFY(test::showLoaded(page, { 1100, 760 }));
        // Key events need an active window on the platform the tests run on, so the page is
        // activated and the test waits for it before typing.
        page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        PeriodSelector* selector = page.periodSelector();
        DropDown* drop = selector->dropDown();
        drop->setFocus();
        QCOMPARE(drop->currentText(), QStringLiteral("Aujourd'hui"));

        QTest::keyClick(drop, Qt::Key_Down);
        QCOMPARE(drop->currentText(), QStringLiteral("Cette semaine"));
        QCOMPARE(kpiValue(&page, QStringLiteral("kpiVentesPeriode")), QStringLiteral("10000 F"));
        QCOMPARE(page.findChild<KpiCard*>(QStringLiteral("kpiVentesPeriode"))->title(), QStringLiteral("Ventes de la Semaine"));
        QCOMPARE(note(&page, QStringLiteral("kpiVentesPeriode")), QStringLiteral("+150.0%"));

        QTest::keyClick(drop, Qt::Key_Down);
        QCOMPARE(drop->currentText(), QStringLiteral("Ce mois"));
        QCOMPARE(kpiValue(&page, QStringLiteral("kpiVentesPeriode")), QStringLiteral("17000 F"));
        QCOMPARE(note(&page, QStringLiteral("kpiVentesPeriode")), QStringLiteral("+112.5%"));
        // The month is the chosen period: it is not shown twice.
        QVERIFY(!page.findChild<QWidget*>(QStringLiteral("blocMois"))->isVisibleTo(&page));
        QVERIFY(page.findChild<QWidget*>(QStringLiteral("blocAnnee"))->isVisibleTo(&page));

        // Two presses move from "Ce mois" to "Mois précédent", skipping the entry in between.
        QTest::keyClick(drop, Qt::Key_Down);
        QTest::keyClick(drop, Qt::Key_Down);
        QCOMPARE(drop->currentText(), QStringLiteral("Mois précédent"));
        QCOMPARE(kpiValue(&page, QStringLiteral("kpiVentesPeriode")), QStringLiteral("8000 F"));
        QCOMPARE(note(&page, QStringLiteral("kpiVentesPeriode")), QStringLiteral("—"));
        QVERIFY(page.findChild<QWidget*>(QStringLiteral("blocMois"))->isVisibleTo(&page));
        // The date buttons stay hidden for every preset period and appear only for the custom one.
        QVERIFY(!selector->startButton()->isVisibleTo(&page));

        // "Période personnalisée…" starts on the period shown, then two dates from the calendars.
        QTest::keyClick(drop, Qt::Key_End);
        QCOMPARE(drop->currentText(), QStringLiteral("Période personnalisée…"));
        QVERIFY(selector->startButton()->isVisibleTo(&page));
        // The custom period opens on the period that was shown last, November, before any date is
        // picked.
        QCOMPARE(selector->startButton()->text(), QStringLiteral("01/11/2026"));
        QCOMPARE(selector->endButton()->text(), QStringLiteral("30/11/2026"));
        QTest::keyClick(drop, Qt::Key_Tab);
        QTRY_VERIFY(selector->startButton()->hasFocus());
        QTest::keyClick(selector->startButton(), Qt::Key_Space);
        QCalendarWidget* calendar = selector->startButton()->calendar();
        QVERIFY(calendar);
        calendar->setSelectedDate(QDate(2026, 12, 3));
        QTest::keyClick(calendar->findChild<QTableView*>(), Qt::Key_Return);
        QTRY_VERIFY(!selector->startButton()->calendar());
        // A first day after the last one moves the last one with it.
        QCOMPARE(selector->endButton()->text(), QStringLiteral("03/12/2026"));
        // The calendar gave the keyboard back to its button (the offscreen platform does not
        // activate the window again on its own).
        QCOMPARE(page.focusWidget(), selector->startButton());
        // The calendar popup took activation away, so the window is activated again before Tab can
        // move the focus on.
        page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        QTest::keyClick(selector->startButton(), Qt::Key_Tab);
        QTRY_VERIFY(selector->endButton()->hasFocus());
        QTest::keyClick(selector->endButton(), Qt::Key_Space);
        calendar = selector->endButton()->calendar();
        QVERIFY(calendar);
        calendar->setSelectedDate(QDate(2026, 12, 12));
        QTest::keyClick(calendar->findChild<QTableView*>(), Qt::Key_Return);
        QTRY_VERIFY(!selector->endButton()->calendar());
        QCOMPARE(labelText(&page, QStringLiteral("periodeLabel")),
            QStringLiteral("Période : 03/12/2026 - 12/12/2026 — comparée au 23/11/2026 - 02/12/2026"));
        QCOMPARE(kpiValue(&page, QStringLiteral("kpiVentesPeriode")), QStringLiteral("4000 F"));
        QCOMPARE(note(&page, QStringLiteral("kpiVentesPeriode")), QStringLiteral("+33.3%"));
        // A custom period renames the first section from the day to the period.
        QCOMPARE(sectionTitles(&page).first(), QStringLiteral("CHIFFRES DE LA PÉRIODE"));
    }

    // The print button and Ctrl+P hand the report of the period shown to the print service;
    // its failure is shown in red.
    void printing()
    {
        test::TestEnv env;
        addVente(at(15, 9), 10000);
        addVente(at(14, 9), 8000);
        StatistiquesPage page;
        QVERIFY(test::showLoaded(page, { 1100, 760 }));
        QCOMPARE(page.printButton()->toolTip(), QStringLiteral("Imprimer les statistiques"));
        // The custom period 14–15/12 holds 18000 of sales; at a 40% margin that gives 7200, and
        // these are the figures looked for in the PDF text.
        page.periodSelector()->setCustom({ QDate(2026, 12, 14), QDate(2026, 12, 15) });

        QList<PrintModule::Document> handed;
        // The handler collects each document instead of printing, so the test can count them and
        // read their text back through PdfProbe.
        PrintModule::setPrintHandler([&](const PrintModule::Document& d) { handed << d; });
        QTest::mouseClick(page.printButton(), Qt::LeftButton);
        QCOMPARE(handed.size(), 1);
        const QString text = test::PdfProbe(handed.first().toPdf()).text();
        QVERIFY(text.contains(QStringLiteral("RAPPORT STATISTIQUES")));
        QVERIFY(text.contains(QStringLiteral("CHIFFRES DE LA PÉRIODE")));
        QVERIFY(text.contains(QStringLiteral("Période : 14/12/2026 - 15/12/2026 — comparée au 12/12/2026 - 13/12/2026")));
        QVERIFY(text.contains(QStringLiteral("18000 F")));
        QVERIFY(text.contains(QStringLiteral("7200 F")));
        QVERIFY(text.contains(QStringLiteral("40.0%")));

        page.activateWindow();
        page.printButton()->setFocus();
        // Ctrl+P is sent to the page while the focus is on the print button, and it must print a
        // second time.
        QTest::keyClick(&page, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(handed.size(), 2);

        // A handler that throws has its message appended to the error toast, so the exception is
        // reported and not allowed to escape the click.
        PrintModule::setPrintHandler([](const PrintModule::Document&) { throw std::runtime_error("imprimante hors ligne"); });
        QTest::mouseClick(page.printButton(), Qt::LeftButton);
        QCOMPARE(toastText(&page), QStringLiteral("Erreur lors de l'impression: imprimante hors ligne"));

        // An empty handler stands for no print service at all, which the page reports with its own
        // message.
        PrintModule::setPrintHandler({});
        QTest::mouseClick(page.printButton(), Qt::LeftButton);
        QCOMPARE(toastText(&page), QStringLiteral("Erreur lors de l'impression: aucun service d'impression n'est disponible"));
    }

    // The page scrolls from the keyboard once the focus leaves the period selector.
    void keyboardScrolling()
    {
        test::TestEnv env;
        StatistiquesPage page;
        // A height of 700 leaves the content taller than the viewport, so the scroll bar has a
        // range to move through.
        QVERIFY(test::showLoaded(page, { 1100, 700 }));
        page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        QScrollArea* scroll = page.scrollArea();
        scroll->setFocus();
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
        // The second element of the context becomes the screen's parent. The first is left null,
        // and that is the layout the payments link would need, as the comment below explains.
        std::unique_ptr<QWidget> screen(screens::create(QStringLiteral("Statistiques"), { nullptr, &parent }));
        QVERIFY(qobject_cast<StatistiquesPage*>(screen.get()));
        // Without a layout to open the payments, "Créances clients" is no link.
        QVERIFY(!qobject_cast<StatistiquesPage*>(screen.get())->creancesCard()->isLink());
    }
};

// QTEST_MAIN builds the application object that the slots run in, and the moc include supplies the
// meta-object code for the Q_OBJECT class.
QTEST_MAIN(TestStatistiquesPage)
#include "test_statistiques_page.moc"
