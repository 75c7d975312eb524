/*
 * Checks that the demo generator gives the same shop for the same seed, that what it writes reads
 * back through each data-access class, and that the payment totals agree sale by sale. Each test
 * opens a fresh TestEnv, fills it with demo::generate using options(), then inspects the rows
 * either with raw SQL (contentDigest, orphans) or through the DB classes. The digest covers a
 * fixed list of tables in id order, so two databases match only when those rows and their values
 * match.
 */
#include "catalogue/fournisseur_db.h"
#include "catalogue/produit_db.h"
#include "catalogue/stock_db.h"
#include "database/sql.h"
#include "devtools/demo_generator.h"
#include "expenses/depense_db.h"
#include "requests/demande_db.h"
#include "sales/balance.h"
#include "sales/client_db.h"
#include "sales/payment_db.h"
#include "sales/vente_db.h"
#include "settings/boutique_db.h"
#include "support/test_env.h"
#include "util/clock.h"

#include <QCryptographicHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <cmath>

using namespace velmora;
using velmora::test::TestEnv;

namespace {

// A digest of every business row, to compare two generated databases.
QByteArray contentDigest()
{
    // One SHA-256 runs over all listed tables, so a change in any row of any of them changes the
    // result.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const char* table : { "categories", "produits", "clients", "fournisseurs", "ventes", "vente_details", "demandes",
             "demande_details", "depenses", "boutique", "users", "stocks", "payments" }) {
        // ORDER BY id keeps the digest independent of the order in which the engine would
        // otherwise return rows.
        QSqlQuery q = sql::exec(QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(QLatin1String(table)));
        while (q.next()) {
            // Each value ends with a 0x1f separator and each row with a newline, so values
            // "1","23" and "12","3" hash differently.
            for (int i = 0; i < q.record().count(); ++i)
                hash.addData(q.value(i).toString().toUtf8() + '\x1f');
            hash.addData("\n");
        }
    }
    // Hex text keeps the digest printable when QCOMPARE reports a mismatch.
    return hash.result().toHex();
}

// Counts child rows whose column holds no id of the parent table; 0 means every reference
// resolves. Under SQL rules a NULL column makes NOT IN yield NULL, so such rows are not counted.
qint64 orphans(const char* child, const char* column, const char* parent)
{
    return sql::scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 NOT IN (SELECT id FROM %3)")
                           .arg(QLatin1String(child), QLatin1String(column), QLatin1String(parent)))
        .toLongLong();
}

// The small preset with a fixed "now" makes every generated timestamp depend on the seed and this
// instant, not on the clock of the test run.
demo::GeneratorOptions options(quint64 seed)
{
    demo::GeneratorOptions o = demo::GeneratorOptions::small();
    o.seed = seed;
    o.now = QDateTime(QDate(2026, 12, 15), QTime(10, 15));
    return o;
}

} // namespace

class TestDemoGenerator : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sameSeedSameShop()
    {
        QByteArray first;
        QByteArray again;
        QByteArray other;
        {
            // Each TestEnv lives only inside its braces, so each generation runs in its own
            // environment.
            TestEnv env;
            demo::generate(options(7));
            first = contentDigest();
        }
        {
            TestEnv env(QDateTime(QDate(2030, 1, 1), QTime(0, 0))); // the generator's own "now" decides
            demo::generate(options(7));
            again = contentDigest();
        }
        {
            TestEnv env;
            demo::generate(options(8));
            other = contentDigest();
        }
        // Seed 7 twice must give equal digests; seed 8 must give another one.
        QCOMPARE(again, first);
        QVERIFY(other != first);
    }

    void generatedShopReadsBackThroughTheDataLayer()
    {
        TestEnv env;
        const demo::GeneratorOptions o = options(42);
        const demo::GeneratorReport report = demo::generate(o);
        // The report's row counts must match the sizes asked for in the options.
        QCOMPARE(report.rows.value(QStringLiteral("ventes")), qint64(o.ventes));
        QCOMPARE(report.rows.value(QStringLiteral("produits")), qint64(o.produits));

        // Every record obeys its reading rules.
        QCOMPARE(ProduitDB().getAllProduits().size(), o.produits);
        // Reading through each DB class must return exactly as many records as were generated.
        QCOMPARE(ClientDB().getAllClients().size(), o.clients);
        QCOMPARE(FournisseurDB().getAllFournisseurs().size(), o.fournisseurs);
        QCOMPARE(StockDB().getAllStocks().size(), o.stocks);
        QCOMPARE(DepenseDB().getAllDepenses().size(), o.depenses);
        QCOMPARE(DemandeDB().getAllDemandes().size(), o.demandes);
        const QList<Vente> ventes = VenteDB().getAllVentes();
        QCOMPARE(ventes.size(), o.ventes);
        const QList<Payment> payments = PaymentDB().getAllPayments();
        QVERIFY(payments.size() > o.ventes);
        // The shop record is stored under id 1.
        QCOMPARE(BoutiqueDB().getBoutique().id, std::optional<qint64>(1));
        QVERIFY(
            sql::scalar(QStringLiteral("SELECT COUNT(*) FROM users WHERE username = 'admin' AND role = 'admin'")).toInt() == 1);

        // References point to existing rows; dates lie before "now"; totals add up.
        QCOMPARE(orphans("vente_details", "venteId", "ventes"), 0);
        QCOMPARE(orphans("vente_details", "produitId", "produits"), 0);
        QCOMPARE(orphans("payments", "venteId", "ventes"), 0);
        QCOMPARE(orphans("ventes", "clientId", "clients"), 0);
        QCOMPARE(orphans("stocks", "produitId", "produits"), 0);
        QCOMPARE(orphans("stocks", "fournisseurId", "fournisseurs"), 0);
        QCOMPARE(orphans("produits", "categorieId", "categories"), 0);
        QCOMPARE(orphans("demande_details", "demandeId", "demandes"), 0);
        const qint64 now = o.now.toMSecsSinceEpoch();
        // With days = 30, start lies 30 × 86,400,000 = 2,592,000,000 ms before now.
        const qint64 start = now - qint64(o.days) * 24 * 3600 * 1000;
        for (const Vente& v : ventes) {
            // The lower bound allows one extra day before start; no sale may reach now.
            QVERIFY(v.date.toMSecsSinceEpoch() < now && v.date.toMSecsSinceEpoch() > start - 24 * 3600 * 1000);
            const auto lines = VenteDB().getDetailsForVente(*v.id);
            // Each sale has between minLines and maxLines detail lines, both bounds included.
            QVERIFY(lines.size() >= o.minLines && lines.size() <= o.maxLines);
            double sum = 0;
            for (const VenteDetail& d : lines) {
                // QCOMPARE compares doubles fuzzily, so rounding in the products and in the
                // running sum is tolerated.
                QCOMPARE(d.total, d.quantite * d.prixUnitaire);
                sum += d.total;
            }
            QCOMPARE(v.total, sum);
        }
        // createdAt is compared with now in milliseconds since the epoch.
        for (const Payment& p : payments)
            QVERIFY(*p.createdAt < now);
    }

    // The one-query aggregate equals the per-sale sums, sale by sale.
    void paidAmountsMatchThePayments()
    {
        TestEnv env;
        demo::generate(options(99));
        PaymentDB payments;
        // One map from sale id to paid sum, built in one query, checked against the per-sale lists
        // below.
        const QHash<qint64, double> paid = payments.getPaidAmountsByVente();
        int unpaid = 0;
        int partial = 0;
        for (const Vente& v : VenteDB().getAllVentes()) {
            double sum = 0;
            for (const Payment& p : payments.getPaymentsByVenteId(*v.id))
                sum += p.amount;
            // A sale appears in the map exactly when its payments sum to a nonzero amount.
            QCOMPARE(paid.contains(*v.id), sum != 0);
            // value() returns 0 for a missing key, which matches an unpaid sale's sum of 0.
            QCOMPARE(paid.value(*v.id), sum);
            QCOMPARE(sales::paidOf(sales::paidAmounts(payments.getPaymentsByVenteId(*v.id, BadRows::Fail)), *v.id), sum);
            // No sale is overpaid; 1e-6 absorbs rounding in the sum.
            QVERIFY(sum <= v.total + 1e-6);
            // The comparisons add as 0 or 1, counting unpaid and partly paid sales.
            unpaid += sum == 0;
            partial += sum > 0 && sum < v.total;
        }
        QVERIFY(unpaid > 0 && partial > 0); // the data set exercises every case
        // Payments of a deleted sale stay, and so does their sum.
        const qint64 some = paid.constBegin().key();
        VenteDB().deleteVente(some);
        QCOMPARE(payments.getPaidAmountsByVente().value(some), paid.value(some));
    }
};

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestDemoGenerator)
#include "test_demo_generator.moc"
