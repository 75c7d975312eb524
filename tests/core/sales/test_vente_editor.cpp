/*
 * Tests the sale editor's pure helpers and its database paths. The helpers cover reading typed
 * quantities, prices and paid amounts, line checks, line totals and client search. The database
 * paths cover building a new sale, saving an edit of a stored sale (stock moves, payment
 * replacement, all-or-nothing on failure) and deleting a sale. Every database test constructs
 * TestEnv before Shop or any other database call. Amounts are compared through exact, so a
 * difference in the last bit fails.
 */
#include "catalogue/produit_db.h"
#include "database/database_error.h"
#include "sales/counter_sale.h"
#include "sales/payment_db.h"
#include "sales/payment_register.h"
#include "sales/vente_db.h"
#include "sales/vente_editor.h"
#include "support/db_probe.h"
#include "support/exact.h"
#include "support/test_env.h"
#include "ui/sales/sales_gui.h"
#include "util/clock.h"

#include <QTest>

using namespace velmora;
using namespace velmora::sales;
using velmora::test::exact;
using velmora::test::TestEnv;

namespace {

// Only id, name and price are set; an empty id stands for a line whose product cannot be found.
Produit produit(std::optional<qint64> id, double prix)
{
    Produit p;
    p.id = id;
    p.nom = QStringLiteral("P");
    p.prix = prix;
    return p;
}

// The product is always priced 1000, and the total comes from lineTotal on the typed texts. So
// line(1, "2", "1500,5") gets 2 x 1000 = 2000, because a comma price falls back to the product's
// price.
EditorLine line(std::optional<qint64> id, const QString& quantite, const QString& prix)
{
    const Produit p = produit(id, 1000);
    return EditorLine { p, quantite, prix, lineTotal(p, quantite, prix), std::nullopt };
}

// Each payment of the sale gives "note amount", with the amount printed by shortestReal, e.g.
// "Paiement initial 1500.0". A payment without a note starts with a space.
QStringList paymentNotes(qint64 venteId)
{
    QStringList notes;
    for (const Payment& p : PaymentDB().getPaymentsByVenteId(venteId))
        notes << QStringLiteral("%1 %2").arg(p.note.value_or(QString()), format::shortestReal(p.amount));
    return notes;
}

// A stored sale of 3 x A at 1 000 (with a 10 % discount on the line: 2 700) and 2 x B at 500,
// paid three times.
struct Shop {
    qint64 client = 0;
    qint64 other = 0;
    qint64 a = 0;
    qint64 b = 0;
    qint64 c = 0;
    qint64 vente = 0;

    // All three products start with 10 in stock, and recording the sale takes A to 7 and B to 8.
    // The payments of 0.1 and 0.2 make the paid sum inexact in binary, so it must survive being
    // printed and read back.
    Shop()
    {
        client = test::addClient(QStringLiteral("Awa"), QStringLiteral("70"));
        other = test::addClient(QStringLiteral("Moussa"), QStringLiteral("71"));
        a = test::addProduit(QStringLiteral("A"), 1000, 10);
        b = test::addProduit(QStringLiteral("B"), 500, 10);
        c = test::addProduit(QStringLiteral("C"), 250, 10);
        NewVente s;
        s.vente = Vente { std::nullopt, client, Clock::now().addDays(-3), 3700, Clock::nowMs() - 1000, std::nullopt };
        // The sale total 3700 is the discounted 2700 plus 2 x 500, not 3 x 1000 + 1000.
        s.details << VenteDetail { std::nullopt, 0, a, 3, 1000, 2700 } << VenteDetail { std::nullopt, 0, b, 2, 500, 1000 };
        vente = recordVente(s);
        test::addPayment(vente, 1000, Clock::now());
        test::addPayment(vente, 0.1, Clock::now());
        test::addPayment(vente, 0.2, Clock::now());
    }
    // Finds the sale by id; a default Vente comes back if it is gone.
    Vente stored() const
    {
        for (const Vente& v : VenteDB().getAllVentes())
            if (v.id == vente)
                return v;
        return {};
    }
    // Sums the sale's payments; a sale with no entry gives 0.
    double paid() const { return PaymentDB().getPaidAmountsByVente().value(vente); }
    QList<EditorLine> lines() const { return linesOf(VenteDB().getDetailsForVente(vente), ProduitDB().getAllProduits()); }
};

// The sale's lines without their ids (rewritten lines get new ones), every amount exact.
QStringList lineTexts(qint64 venteId)
{
    QStringList out;
    for (const VenteDetail& d : VenteDB().getDetailsForVente(venteId))
        out << QStringLiteral("%1 x%2 @%3 = %4").arg(d.produitId).arg(d.quantite).arg(exact(d.prixUnitaire), exact(d.total));
    return out;
}

// Opens the stored sale in the editor and saves it without touching anything.
void saveUnchanged(qint64 venteId)
{
    Vente vente;
    for (const Vente& v : VenteDB().getAllVentes())
        if (v.id == venteId)
            vente = v;
    // The paid sum goes through shortestReal and readMontant, the same path as the text in the
    // editor's amount field. The unprinted sum is passed beside it.
    const double paid = PaymentDB().getPaidAmountsByVente().value(venteId);
    const QList<EditorLine> lines = linesOf(VenteDB().getDetailsForVente(venteId), ProduitDB().getAllProduits());
    saveVenteEdit(vente, vente.clientId, lines, *readMontant(format::shortestReal(paid)), paid, Clock::now());
}

// One counter cart line: unit price, quantity and reduction in percent (10 means 10 % off).
struct CounterLine {
    double prix;
    qint64 quantite;
    double reduction;
};

} // namespace

// Registers the types so QTest data columns can hold them.
Q_DECLARE_METATYPE(velmora::sales::EditorLine)
Q_DECLARE_METATYPE(QList<CounterLine>)

class TestVenteEditor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The product behind each row is priced 1000. Rows that cannot read the price fall back to it,
    // e.g. "2" and "" give 2 x 1000 = 2000. A quantity that is not a whole number counts as 0.
    void lineTotals_data()
    {
        QTest::addColumn<QString>("quantite");
        QTest::addColumn<QString>("prix");
        QTest::addColumn<double>("total");
        QTest::newRow("plain") << "3"
                               << "1500.5" << 4501.5;
        QTest::newRow("blanks around") << " 2 "
                                       << " 750 " << 1500.0;
        QTest::newRow("comma price: product's price") << "2"
                                                      << "1500,5" << 2000.0;
        QTest::newRow("empty price: product's price") << "2"
                                                      << "" << 2000.0;
        QTest::newRow("fractional quantity counts 0") << "1.5"
                                                      << "100" << 0.0;
        QTest::newRow("no quantity") << ""
                                     << "100" << 0.0;
        // A narrow no-break space groups digits as printed, so "1 500" reads as 1500 and 2 x 1500
        // = 3000.
        QTest::newRow("price grouped as printed") << "2" << QStringLiteral("1\u202F500") << 3000.0;
    }
    void lineTotals()
    {
        QFETCH(QString, quantite);
        QFETCH(QString, prix);
        QFETCH(double, total);
        QCOMPARE(exact(lineTotal(produit(1, 1000), quantite, prix)), exact(total));
    }

    // "Montant versé": blank is 0, what does not read is no amount (the save is refused).
    void montantReading_data()
    {
        QTest::addColumn<QString>("text");
        // Grouping by plain, no-break or narrow no-break spaces reads, but a comma, letters or a
        // currency suffix make the text unreadable.
        QTest::addColumn<double>("value"); // -1: does not read
        QTest::newRow("plain") << "1700.0" << 1700.0;
        QTest::newRow("blank") << "  " << 0.0;
        QTest::newRow("blank grouping") << "3 500" << 3500.0;
        QTest::newRow("no-break space") << QStringLiteral("3\u00A0500") << 3500.0;
        QTest::newRow("narrow no-break space") << QStringLiteral("3\u202F500") << 3500.0;
        QTest::newRow("letters") << "abc" << -1.0;
        QTest::newRow("currency written") << "3 500 FCFA" << -1.0;
        QTest::newRow("comma") << "3500,5" << -1.0;
    }
    void montantReading()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        const std::optional<double> read = sales::readMontant(text);
        // value_or maps an unreadable text to the -1 sentinel of the data table.
        QCOMPARE(read.value_or(-1.0), value);
    }

    // An empty message means the lines pass. A price of 0, a quantity of 0 (as a fresh line opens)
    // or a fractional quantity all give the invalid-numbers message.
    void checkLines_data()
    {
        QTest::addColumn<QList<EditorLine>>("lines");
        QTest::addColumn<QString>("message");
        const QString invalid = QStringLiteral("Veuillez saisir des quantités et prix valides");
        QTest::newRow("valid") << QList<EditorLine> { line(1, "2", "100") } << "";
        QTest::newRow("new line as opened: quantity 0") << QList<EditorLine> { newLine(produit(1, 1500)) } << invalid;
        QTest::newRow("comma price") << QList<EditorLine> { line(1, "2", "1500,5") } << invalid;
        QTest::newRow("grouped price") << QList<EditorLine> { line(1, "2", "1 500") } << "";
        QTest::newRow("price 0") << QList<EditorLine> { line(1, "2", "0") } << invalid;
        QTest::newRow("fractional quantity") << QList<EditorLine> { line(1, "2.5", "10") } << invalid;
        QTest::newRow("unknown product, second line") << QList<EditorLine> { line(1, "1", "10"),
            line(std::nullopt, "2", "10") } << "Ligne 2 : produit introuvable. Choisissez un produit ou supprimez la ligne.";
        QTest::newRow("invalid numbers come first")
            << QList<EditorLine> { line(std::nullopt, "1", "10"), line(1, "0", "10") } << invalid;
    }
    void checkLines()
    {
        QFETCH(QList<EditorLine>, lines);
        QFETCH(QString, message);
        QCOMPARE(sales::checkLines(lines), message);
    }

    // withProduit keeps the typed quantity, takes the new product's price as text and recomputes
    // the total: 3 x 250.5 = 751.5.
    void newLineAndProductChange()
    {
        const EditorLine l = newLine(produit(4, 1500));
        QCOMPARE(l.quantite, QStringLiteral("0"));
        QCOMPARE(l.prix, QStringLiteral("1500.0"));
        QCOMPARE(exact(l.total), exact(0));
        EditorLine typed = l;
        typed.quantite = QStringLiteral("3");
        const EditorLine changed = withProduit(typed, produit(5, 250.5));
        QCOMPARE(changed.prix, QStringLiteral("250.5"));
        QCOMPARE(exact(changed.total), exact(751.5));
        QCOMPARE(changed.produit.id, std::optional<qint64>(5));
    }

    // The match ignores case in name and email ("TRAO", "Awa@"). The telephone matches with its
    // spaces as typed, and an empty search matches any client.
    void clientSearch_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("matches");
        QTest::newRow("empty") << "" << true;
        QTest::newRow("name any case") << "TRAO" << true;
        QTest::newRow("email") << "Awa@" << true;
        QTest::newRow("telephone as typed") << "70 11" << true;
        QTest::newRow("other") << "Moussa" << false;
    }
    void clientSearch()
    {
        QFETCH(QString, search);
        QFETCH(bool, matches);
        Client c;
        c.nom = QStringLiteral("Awa Traoré");
        c.email = QStringLiteral("awa@exemple.bf");
        c.telephone = QStringLiteral("+226 70 11 22 33");
        QCOMPARE(clientMatches(c, search), matches);
    }

    // A's stock goes from 7 (after Shop's sale) to 5, and C's from 10 to 6. An amount of 1500
    // gives one "Paiement initial" payment, and the first line's total is 2 x 1200 = 2400.
    void newSaleIsWrittenWhole()
    {
        TestEnv env;
        Shop shop;
        QList<EditorLine> lines { line(shop.a, "2", "1200"), line(shop.c, "4", "250") };
        const qint64 id = recordVente(buildEditorSale(shop.other, lines, 1500, Clock::now()));
        QCOMPARE(test::stockOf(shop.a), 5LL);
        QCOMPARE(test::stockOf(shop.c), 6LL);
        QCOMPARE(paymentNotes(id), QStringList { "Paiement initial 1500.0" });
        const QList<VenteDetail> details = VenteDB().getDetailsForVente(id);
        QCOMPARE(details.size(), 2);
        QCOMPARE(exact(details.at(0).total), exact(2400));
        // No amount: no payment.
        const qint64 unpaid = recordVente(buildEditorSale(shop.other, lines, 0, Clock::now()));
        QVERIFY(paymentNotes(unpaid).isEmpty());
    }

    // Opening and saving without a change: same stock, same payments, same lines.
    void editWithoutChanges()
    {
        TestEnv env;
        Shop shop;
        const QString payments = test::snapshot({ QStringLiteral("payments"), QStringLiteral("produits") });
        const double paid = shop.paid();
        const QList<EditorLine> lines = shop.lines();
        // The stored unit price 1000 opens as the text "1000.0".
        QCOMPARE(lines.at(0).prix, QStringLiteral("1000.0"));
        // editorTotal keeps the stored 2700 of the untouched discounted line, so 2700 + 1000 =
        // 3700, not 4000.
        QCOMPARE(exact(editorTotal(lines)), exact(3700));
        saveVenteEdit(shop.stored(), shop.client, lines, readMontant(format::shortestReal(paid)).value(), paid, Clock::now());
        QCOMPARE(test::snapshot({ QStringLiteral("payments"), QStringLiteral("produits") }), payments);
        const Vente v = shop.stored();
        QCOMPARE(exact(v.total), exact(3700)); // the discounted line total is kept in the sale's total
        QCOMPARE(v.updatedAt, std::optional<qint64>(Clock::nowMs()));
        QCOMPARE(v.date, Clock::now().addDays(-3));
        const QList<VenteDetail> details = VenteDB().getDetailsForVente(shop.vente);
        QCOMPARE(details.size(), 2);
        QCOMPARE(exact(details.at(0).total), exact(2700)); // and in the untouched line
    }

    // A counter sale with discounted lines, saved twice through the editor without a change,
    // keeps its total, its lines, its payments and the stock to the last bit.
    void counterSaleSavedTwiceUnchanged_data()
    {
        QTest::addColumn<QList<CounterLine>>("cart");
        QTest::addColumn<double>("montant");
        QTest::newRow("10 % on one line, part paid") << QList<CounterLine> { { 1000, 3, 10 }, { 500, 2, 0 } } << 1500.0;
        QTest::newRow("10 % on every line, paid in full") << QList<CounterLine> { { 1000, 3, 10 }, { 500, 2, 10 } } << 3600.0;
        // Totals such as 333.33 x 3 with 10 % off are not exact in binary, so any recomputation
        // would show in the last bit.
        QTest::newRow("inexact discounted totals") << QList<CounterLine> { { 333.33, 3, 10 }, { 0.1, 7, 12.5 } } << 0.0;
    }
    void counterSaleSavedTwiceUnchanged()
    {
        QFETCH(QList<CounterLine>, cart);
        QFETCH(double, montant);
        TestEnv env;
        Client awa;
        awa.id = test::addClient(QStringLiteral("Awa"), QStringLiteral("70"));
        Cart c;
        for (const CounterLine& l : cart) {
            Produit p;
            // Each product's name comes from the cart size before adding, so the names differ;
            // each starts with 50 in stock.
            p.id = test::addProduit(QStringLiteral("P%1").arg(c.size()), l.prix, 50);
            p.prix = l.prix;
            c.add(CartItem { p, l.quantite, l.prix, l.reduction });
        }
        const qint64 id
            = recordVente(buildCounterSale(awa, c, Clock::now(), montant, paymentModes().first(), QString(), Clock::nowMs()));
        // This environment holds only this sale, so first() is it.
        const double total = VenteDB().getAllVentes().first().total;
        QCOMPARE(exact(total), exact(c.total()));
        const QStringList lines = lineTexts(id);
        const QString kept = test::snapshot({ QStringLiteral("payments"), QStringLiteral("produits") });
        for (int save = 1; save <= 2; ++save) {
            // The clock moves one minute before each save, so every save happens at a later time
            // than the last.
            Clock::advance(60000);
            saveUnchanged(id);
            QCOMPARE(exact(VenteDB().getAllVentes().first().total), exact(total));
            QCOMPARE(lineTexts(id), lines);
            QCOMPARE(test::snapshot({ QStringLiteral("payments"), QStringLiteral("produits") }), kept);
        }
    }

    // A line shows its stored total while it reads as stored; any change makes it quantity x price.
    void untouchedLineKeepsItsTotal_data()
    {
        QTest::addColumn<QString>("quantite");
        QTest::addColumn<QString>("prix");
        QTest::addColumn<int>("change"); // 0: product A as stored, 1: changed to B, 2: to B and back to A
        QTest::addColumn<bool>("untouched");
        QTest::addColumn<double>("total");
        QTest::newRow("as stored") << "3"
                                   << "1000.0" << 0 << true << 2700.0;
        QTest::newRow("same numbers typed differently") << " 3"
                                                        << "1000" << 0 << true << 2700.0;
        QTest::newRow("quantity changed") << "4"
                                          << "1000.0" << 0 << false << 4000.0;
        QTest::newRow("price changed") << "3"
                                       << "950" << 0 << false << 2850.0;
        QTest::newRow("other product") << "3"
                                       << "1000.0" << 1 << false << 1500.0;
        QTest::newRow("product changed back") << "3"
                                              << "1000.0" << 2 << true << 2700.0;
    }
    // Each row edits the quantity, the price or the product of one stored line. It then checks
    // whether the line still counts as untouched and which total it shows.
    void untouchedLineKeepsItsTotal()
    {
        QFETCH(QString, quantite);
        QFETCH(QString, prix);
        QFETCH(int, change);
        QFETCH(bool, untouched);
        QFETCH(double, total);
        const Produit a = produit(1, 1000);
        const Produit b = produit(2, 500);
        // A counter line of 3 x 1 000 with 10 % off.
        EditorLine l = linesOf({ VenteDetail { 7, 9, 1, 3, 1000, 2700 } }, { a, b }).first();
        QCOMPARE(exact(l.total), exact(2700));
        l.quantite = quantite;
        l.prix = prix;
        // Changing to B sets its price 500, so 3 x 500 = 1500. Changing back to A restores the
        // price 1000 and the line reads as stored again.
        if (change >= 1)
            l = withProduit(l, b);
        if (change == 2)
            l = withProduit(l, a);
        QCOMPARE(isUntouched(l), untouched);
        QCOMPARE(exact(totalOf(l)), exact(total));
    }

    void editMovesStockAndReplacesPayments_data()
    {
        QTest::addColumn<QString>("montant");
        QTest::addColumn<QStringList>("notes");
        QTest::newRow("new amount") << "2500" << QStringList { "Paiement modifié 2500.0" };
        QTest::newRow("zero removes all") << "0" << QStringList {};
        QTest::newRow("blank removes all") << "" << QStringList {};
        QTest::newRow("grouped as printed") << QStringLiteral("2\u00A0500") << QStringList { "Paiement modifié 2500.0" };
    }
    // The quantity of A goes from 3 to 5, so its stock falls from 7 to 5. B leaves the sale and
    // gets its 2 units back (8 to 10), while C gives 2 (10 to 8). The old payments give way to a
    // single "Paiement modifié" payment, or to none for 0 or blank.
    void editMovesStockAndReplacesPayments()
    {
        QFETCH(QString, montant);
        QFETCH(QStringList, notes);
        TestEnv env;
        Shop shop;
        QList<EditorLine> lines = shop.lines();
        lines[0].quantite = QStringLiteral("5"); // A: 3 -> 5
        // Index 2 relies on getAllProduits listing C third, as Shop added it.
        lines[1] = withProduit(lines[1], ProduitDB().getAllProduits().at(2)); // B -> C, 2 units
        lines[1].total = lineTotal(lines[1].produit, lines[1].quantite, lines[1].prix);
        const std::optional<double> amount = readMontant(montant);
        QVERIFY(amount);
        saveVenteEdit(shop.stored(), shop.other, lines, *amount, shop.paid(), Clock::now());
        QCOMPARE(test::stockOf(shop.a), 5LL);
        QCOMPARE(test::stockOf(shop.b), 10LL);
        QCOMPARE(test::stockOf(shop.c), 8LL);
        QCOMPARE(paymentNotes(shop.vente), notes);
        QCOMPARE(shop.stored().clientId, shop.other);
    }

    // A failure in the middle (writing the new payment) leaves sale, lines, stock and payments.
    void failedEditChangesNothing_data()
    {
        QTest::addColumn<QString>("event");
        QTest::newRow("payment insert") << "BEFORE INSERT ON payments";
        QTest::newRow("line insert") << "BEFORE INSERT ON vente_details";
        QTest::newRow("payment delete") << "BEFORE DELETE ON payments";
    }
    // Each row makes one statement of the save fail. The save must throw DatabaseError, and the
    // snapshot of the whole database must equal the one taken before.
    void failedEditChangesNothing()
    {
        QFETCH(QString, event);
        TestEnv env;
        Shop shop;
        const QString before = test::snapshot();
        QList<EditorLine> lines = shop.lines();
        lines[0].quantite = QStringLiteral("7");
        test::injectFailure(event);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, saveVenteEdit(shop.stored(), shop.other, lines, 50, shop.paid(), Clock::now()));
        test::dropFailure();
        QCOMPARE(test::snapshot(), before);
    }

    // The deleted sale gives its stock back; its payments stay and show as those of a sale that is gone.
    void deletedSaleKeepsPayments()
    {
        // Deleting gives back 3 A and 2 B, so both return to 10. The three payments stay, with
        // "Client inconnu" as client and a negative remainder. They count as neither pending nor
        // eligible.
        TestEnv env;
        Shop shop;
        VenteDB().deleteVente(shop.vente);
        QCOMPARE(test::stockOf(shop.a), 10LL);
        QCOMPARE(test::stockOf(shop.b), 10LL);
        PaymentRegister reg;
        reg.setData(PaymentDB().getAllPayments(), VenteDB().getAllVentes(), ClientDB().getAllClients());
        const QList<int> all = reg.filter({}, PaymentSort::Id, true);
        QCOMPARE(all.size(), 3);
        QCOMPARE(reg.clientName(shop.vente), QStringLiteral("Client inconnu"));
        QVERIFY(reg.saleRemaining(shop.vente) < 0);
        QCOMPARE(reg.pendingCount(all), 0);
        QVERIFY(reg.eligibleVentes().isEmpty());
    }
};

// Runs the test slots with a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestVenteEditor)
#include "test_vente_editor.moc"
