/*
 * Exercises the sales data layer against a test database that TestEnv sets up for each test. It
 * covers recording a whole sale in one transaction (sale row, detail lines, stock decreases and an
 * optional payment), the one-query paid amounts per sale, and the client account view. Helpers in
 * the anonymous namespace insert products, clients, sales and payments directly, so each test
 * controls ids and insertion order. The failure tests make the database reject one chosen step and
 * compare a full snapshot taken before and after, so any partial write shows up.
 */
#include "catalogue/produit_db.h"
#include "database/database_error.h"
#include "database/database_service.h"
#include "database/sql.h"
#include "devtools/demo_generator.h"
#include "sales/client_account.h"
#include "sales/client_db.h"
#include "sales/payment_db.h"
#include "sales/vente_db.h"
#include "sales/vente_recording.h"
#include "support/db_probe.h"
#include "support/test_env.h"
#include "util/clock.h"

#include "support/exact.h"

#include <QTest>

using namespace velmora;
using namespace velmora::sales;
using velmora::test::exact;
using velmora::test::TestEnv;

namespace {

// One sale's paid amount, from its own payments read one by one.
double paidOfOneSale(qint64 venteId)
{
    // Reference value: the paid amount worked out from only this sale's payments, read with
    // BadRows::Fail, against which the bulk queries are checked.
    return paidOf(paidAmounts(PaymentDB().getPaymentsByVenteId(venteId, BadRows::Fail)), venteId);
}

qint64 addProduit(const QString& nom, qint64 quantite)
{
    Produit p;
    p.nom = nom;
    p.description = QStringLiteral("-");
    // Every product costs 1000 and sits in category 1; only the name and the stock vary between
    // tests.
    p.prix = 1000;
    p.quantiteEnStock = quantite;
    p.categorieId = 1;
    return ProduitDB().create(p);
}

qint64 addClient(const QString& nom)
{
    Client c;
    c.nom = nom;
    c.email = QStringLiteral("c@x.bf");
    c.telephone = QStringLiteral("70");
    c.adresse = QStringLiteral("Ouaga");
    c.createdAt = Clock::now();
    return ClientDB().create(c);
}

qint64 addVente(qint64 clientId, double total)
{
    // No id is passed, so the returned id is the one the database assigns.
    return VenteDB().createVente(Vente { std::nullopt, clientId, Clock::now(), total, std::nullopt, std::nullopt });
}

// A payment with a chosen id, so that id order and insertion order can differ.
void addPayment(qint64 id, qint64 venteId, double amount)
{
    PaymentDB().create(Payment { id, venteId, amount, Clock::nowMs(), std::nullopt, std::nullopt });
}

NewVente saleOf(qint64 clientId, qint64 a, qint64 b, std::optional<double> paid)
{
    NewVente s;
    s.vente = Vente { std::nullopt, clientId, Clock::now(), 3500, Clock::nowMs(), std::nullopt };
    // Line one is quantity 3 at 1000 for 2700 and carries id 77 and sale 999; line two is quantity
    // 1 at 800. The test expects the stored lines under the new sale's id with database-given ids,
    // so the ids set here are not kept.
    s.details << VenteDetail { 77, 999, a, 3, 1000, 2700 } << VenteDetail { std::nullopt, 0, b, 1, 800, 800 };
    // With no paid amount the sale carries no payment, and no payment row is written.
    if (paid)
        s.payment = Payment { 55, 999, *paid, Clock::nowMs(), std::nullopt, QStringLiteral("Paiement Espèces") };
    return s;
}

} // namespace

class TestSalesData : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void recordVenteWritesTheWholeSale()
    {
        TestEnv env;
        const qint64 a = addProduit(QStringLiteral("A"), 10);
        const qint64 b = addProduit(QStringLiteral("B"), 1);
        const qint64 client = addClient(QStringLiteral("Awa"));

        // Stock goes from 10 to 7 for A (quantity 3) and from 1 to 0 for B (quantity 1). The 2000
        // payment keeps its note.
        const qint64 id = recordVente(saleOf(client, a, b, 2000.0));
        const QList<Vente> ventes = VenteDB().getAllVentes();
        QCOMPARE(ventes.size(), 1);
        QCOMPARE(ventes.first().id.value_or(0), id);
        QCOMPARE(ventes.first().total, 3500.0);
        const QList<VenteDetail> lines = VenteDB().getDetailsForVente(id);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0).produitId, a); // in order, ids given by the database
        QCOMPARE(lines.at(0).total, 2700.0);
        QVERIFY(lines.at(0).id != 77);
        QCOMPARE(test::stockOf(a), qint64(7));
        QCOMPARE(test::stockOf(b), qint64(0));
        const QList<Payment> payments = PaymentDB().getPaymentsByVenteId(id);
        QCOMPARE(payments.size(), 1);
        QCOMPARE(payments.first().amount, 2000.0);
        QCOMPARE(payments.first().note.value_or(QString()), QStringLiteral("Paiement Espèces"));

        // The second sale is unpaid, so it adds a sale but no payment, and it takes B below zero.
        recordVente(saleOf(client, a, b, std::nullopt));
        QCOMPARE(test::rowCount(QStringLiteral("ventes")), qint64(2));
        QCOMPARE(test::rowCount(QStringLiteral("payments")), qint64(1));
        QCOMPARE(test::stockOf(b), qint64(-1)); // no check against the stock on hand
    }

    // A failure at any step leaves no sale, no line, no stock change and no payment.
    void failedRecordChangesNothing_data()
    {
        QTest::addColumn<QString>("event");
        QTest::newRow("sale insert") << "BEFORE INSERT ON ventes";
        // Each row names the step at which injectFailure makes the database refuse the write. The
        // stock and line rows match only the second item, so the first item's writes have already
        // happened inside the sale when the failure hits.
        QTest::newRow("second stock decrease") << "BEFORE UPDATE ON produits WHEN NEW.nom = 'B'";
        // produitId = 2 relies on B getting id 2, which the test asserts.
        QTest::newRow("second line insert") << "BEFORE INSERT ON vente_details WHEN NEW.produitId = 2";
        QTest::newRow("payment insert") << "BEFORE INSERT ON payments";
    }
    void failedRecordChangesNothing()
    {
        QFETCH(QString, event);
        TestEnv env;
        const qint64 a = addProduit(QStringLiteral("A"), 10);
        const qint64 b = addProduit(QStringLiteral("B"), 5);
        // Asserted because the "second line insert" condition names product id 2.
        QCOMPARE(b, qint64(2));
        const qint64 client = addClient(QStringLiteral("Awa"));
        // A first, successful sale makes the snapshot non-empty, so a rollback that also undid
        // earlier committed data would show.
        recordVente(saleOf(client, a, b, 500.0));
        const QString before = test::snapshot();

        test::injectFailure(event);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, recordVente(saleOf(client, a, b, 2000.0)));
        QCOMPARE(test::snapshot(), before);

        test::dropFailure();
        // With the failure dropped, the same sale goes through. A's stock is 10 - 3 - 3 = 4
        // because the failed attempt took nothing, and two payments exist.
        recordVente(saleOf(client, a, b, 2000.0));
        env.closeDatabase(); // committed, not left in an open transaction
        QCOMPARE(test::stockOf(a), qint64(4));
        QCOMPARE(test::rowCount(QStringLiteral("payments")), qint64(2));
    }

    void recordVenteJoinsTheCallersTransaction()
    {
        TestEnv env;
        const qint64 a = addProduit(QStringLiteral("A"), 10);
        const qint64 b = addProduit(QStringLiteral("B"), 5);
        const QString before = test::snapshot();
        // The outer transaction throws after recordVente has run inside it. The snapshot matches
        // only if the sale's writes belonged to that outer transaction and were rolled back with
        // it.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, DatabaseService::transaction([&] {
            recordVente(saleOf(1, a, b, 100.0));
            throw DatabaseError(QStringLiteral("annulé"));
        }));
        QCOMPARE(test::snapshot(), before);
    }

    // The one-query paid amounts equal the one-by-one sums of each sale bit for bit, with
    // amounts whose sum depends on the order and ids that differ from the insertion order.
    void paidAmountsEqualOneByOneSums()
    {
        TestEnv env;
        const qint64 v1 = addVente(1, 0.6);
        const qint64 v2 = addVente(1, 1e16);
        const qint64 v3 = addVente(2, 100);
        addVente(2, 50); // no payment
        // Ids 9, 2 and 5 are inserted out of order, so the sum depends on whether payments are
        // added by id or by insertion.
        addPayment(9, v1, 0.3);
        addPayment(2, v1, 0.1);
        addPayment(4, v2, 1.0);
        addPayment(5, v1, 0.2);
        // In id order v2 sums 1e16 + 1, which rounds back to 1e16, and then adds 1 again. Adding 1
        // + 1 first would give 1e16 + 2, so the expected value pins the id order.
        addPayment(1, v2, 1e16);
        addPayment(7, v2, 1.0);
        addPayment(3, v3, 100);

        const QHash<qint64, double> paid = PaymentDB().getPaidAmountsByVente();
        // The fourth sale has no payments and gets no entry, hence 3.
        QCOMPARE(paid.size(), 3);
        QCOMPARE(exact(paid.value(v1)), exact(0.6000000000000001)); // (0.1 + 0.2) + 0.3, in id order
        QCOMPARE(exact(paid.value(v2)), exact(1e16)); // (1e16 + 1) + 1
        QCOMPARE(exact(paid.value(v3)), exact(100.0));
        for (const Vente& v : VenteDB().getAllVentes()) {
            QCOMPARE(exact(paidOf(paid, *v.id)), exact(paidOfOneSale(*v.id)));
            QCOMPARE(exact(paidOf(paidAmounts(PaymentDB().getAllPayments()), *v.id)), exact(paidOfOneSale(*v.id)));
        }
        // isPaidExactly gives the same answer for the query's sum as for the same additions
        // written out in id order.
        QVERIFY(isPaidExactly(0.6, 0.1 + 0.2 + 0.3) == isPaidExactly(0.6, paid.value(v1)));
    }

    void paidAmountsOnAGeneratedShop()
    {
        TestEnv env;
        demo::GeneratorOptions o = demo::GeneratorOptions::small();
        // A fixed seed makes the generated shop the same on every run.
        o.seed = 7;
        demo::generate(o);
        PaymentDB db;
        const QHash<qint64, double> paid = db.getPaidAmountsByVente();
        // The bulk query and the in-memory fold over all payments must give the same hash, keys
        // and values alike.
        QCOMPARE(paidAmounts(db.getAllPayments()), paid);
        for (const Vente& v : VenteDB().getAllVentes())
            QCOMPARE(exact(paidOf(paid, *v.id)), exact(paidOfOneSale(*v.id)));
    }

    void clientAccount()
    {
        TestEnv env;
        const qint64 awa = addClient(QStringLiteral("Awa"));
        const qint64 ali = addClient(QStringLiteral("Ali"));
        const qint64 a = addProduit(QStringLiteral("A"), 10);
        const qint64 s1 = addVente(awa, 5000);
        const qint64 other = addVente(ali, 700);
        const qint64 s2 = addVente(awa, 3000);
        const qint64 s3 = addVente(awa, 100);
        // The ids are chosen so that id order and sale order disagree.
        addPayment(10, s2, 1000);
        addPayment(3, s1, 4000);
        addPayment(4, other, 700);
        addPayment(11, s1, 2000);
        addPayment(2, s2, 500);

        const QList<Payment> ofAwa = PaymentDB().getPaymentsByClientId(awa);
        QList<qint64> order;
        for (const Payment& p : ofAwa)
            order << *p.id;
        // Awa's payments group by sale: s1 (3, 11) comes before s2 (2, 10). Ali's payment 4 is
        // left out.
        QCOMPARE(order, (QList<qint64> { 3, 11, 2, 10 })); // by sale, then id

        const ClientAccount account = loadClientAccount(awa);
        QVERIFY(account.client);
        QCOMPARE(account.client->nom, QStringLiteral("Awa"));
        QCOMPARE(account.ventes.size(), 3);
        QCOMPARE(account.produits.size(), 1);
        QCOMPARE(account.produits.first().id.value_or(0), a);
        order.clear();
        for (const Payment& p : account.payments)
            order << *p.id;
        QCOMPARE(order, (QList<qint64> { 3, 11, 2, 10 })); // sale after sale, in the order read
        // s1 is paid 4000 + 2000 = 6000; s3 has no payment and reads 0.
        QCOMPARE(exact(account.paidOf(s1)), exact(6000.0));
        QCOMPARE(account.paidOf(s3), 0.0);
        // The first sale is s1: a total of 5000 minus 6000 paid gives -1000, so an overpayment
        // shows as negative.
        QCOMPARE(exact(account.remainingOf(account.ventes.first())), exact(-1000.0));
        // Billed 5000 + 3000 + 100 = 8100, paid 6000 + 1500 = 7500, balance 8100 - 7500 = 600.
        QCOMPARE(exact(account.totals.facture), exact(8100.0));
        QCOMPARE(exact(account.totals.paye), exact(7500.0));
        QCOMPARE(exact(account.totals.solde), exact(600.0));

        // An unknown client id gives an account with no client and no sales instead of throwing.
        const ClientAccount missing = loadClientAccount(4242);
        QVERIFY(!missing.client);
        QVERIFY(missing.ventes.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSalesData)
#include "test_sales_data.moc"
