/*
 * Unit tests of the in-memory stock rules, with no database: name lookups, prepared rows,
 * filtering, figures, sorting, the form's shown total and building a Stock from a form. Helpers
 * make Produit, Fournisseur and Stock values with fixed times. rows() gives four entries, one
 * naming a missing supplier and product, and threePurchases the first three of them. ids() turns
 * index lists back into entry ids, so each expectation is written as ids in their expected order.
 */
#include "catalogue/stock_rules.h"
#include "util/format.h"

#include <QTest>

using namespace velmora;
using namespace velmora::catalogue;

namespace {

// The unit is optional; nullopt stands for a product without unit, which lookups report as the
// default unit.
Produit produit(qint64 id, const QString& nom, std::optional<QString> unite)
{
    Produit p;
    p.id = id;
    p.nom = nom;
    p.description = QStringLiteral("-");
    p.unite = std::move(unite);
    return p;
}

Fournisseur fournisseur(qint64 id, const QString& nom)
{
    Fournisseur f;
    f.id = id;
    f.nom = nom;
    // A fixed creation time, so the values are the same on each run.
    f.createdAt = QDateTime(QDate(2026, 1, 1), QTime(8, 0));
    return f;
}

// Every entry falls on the same month at the same time, so date order is day order.
Stock stock(qint64 id, qint64 fournisseurId, qint64 produitId, qint64 quantite, qint64 prixUnitaire, int day)
{
    Stock s;
    s.id = id;
    s.fournisseurId = fournisseurId;
    s.produitId = produitId;
    s.quantite = quantite;
    s.prixUnitaire = prixUnitaire;
    // day must be a valid day of that month.
    s.dateEntree = QDateTime(QDate(2026, 11, day), QTime(9, 30));
    return s;
}

// Products 1 and 2 and suppliers 1 and 2 only, so ids 8, 9 and 42 resolve to the unknown
// placeholders.
StockLookups lookups()
{
    return StockLookups(
        { produit(1, QStringLiteral("Riz"), QStringLiteral("sac")), produit(2, QStringLiteral("Huile"), std::nullopt) },
        { fournisseur(1, QStringLiteral("Sahel")), fournisseur(2, QStringLiteral("Africa")) });
}

// Totals 1000, 2000 and 4500; entry 4 names a deleted supplier and product.
QList<StockRow> rows()
{
    // Entry 4's total is 1 × 700 = 700. The days are 3, 5, 1 and 4, and the supplier names are
    // Sahel, Africa, Sahel and the unknown placeholder.
    return prepareStocks(
        { stock(1, 1, 1, 2, 500, 3), stock(2, 2, 2, 4, 500, 5), stock(3, 1, 2, 3, 1500, 1), stock(4, 9, 8, 1, 700, 4) },
        lookups());
}

QList<StockRow> threePurchases()
{
    // Totals 1000 + 2000 + 4500 = 7500, a mean of 2500 and a largest of 4500, as the figures rows
    // expect.
    return prepareStocks({ stock(1, 1, 1, 2, 500, 3), stock(2, 2, 2, 4, 500, 5), stock(3, 1, 2, 3, 1500, 1) }, lookups());
}

// Each shown index is looked up in rows; an entry without id gives 0.
QList<qint64> ids(const QList<StockRow>& rows, const QList<int>& shown)
{
    QList<qint64> out;
    for (int i : shown)
        out << rows.at(i).stock.id.value_or(0);
    return out;
}

} // namespace

class TestStockRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lookupsOfMissingRecords()
    {
        const StockLookups l = lookups();
        QCOMPARE(l.fournisseurName(2), QStringLiteral("Africa"));
        // A missing supplier or product gets a fixed placeholder name instead of failing.
        QCOMPARE(l.fournisseurName(42), QStringLiteral("Fournisseur inconnu"));
        QCOMPARE(l.produitName(1), QStringLiteral("Riz"));
        QCOMPARE(l.produitName(42), QStringLiteral("Produit inconnu"));
        QCOMPARE(l.produitUnite(1), QStringLiteral("sac"));
        // The default unit is used both when the product has no unit and when the product is
        // missing.
        QCOMPARE(l.produitUnite(2), QStringLiteral("unité"));
        QCOMPARE(l.produitUnite(42), QStringLiteral("unité"));

        const QList<StockRow> r = rows();
        // Index 2 holds entry 3, whose total is 3 × 1500.
        QCOMPARE(r.at(2).stock.prixTotal(), 4500);
        // groupedF groups thousands with a space and appends the currency letter.
        QCOMPARE(format::groupedF(static_cast<double>(r.at(2).stock.prixTotal())), QStringLiteral("4 500 F"));
        QCOMPARE(r.at(2).date, QStringLiteral("01/11/2026"));
    }

    void filter_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("fournisseur");
        QTest::addColumn<QString>("produit");
        QTest::addColumn<QString>("minAmount");
        QTest::addColumn<QString>("maxAmount");
        QTest::addColumn<QList<qint64>>("expected");
        // Whether the filter counts as set; only the row with nothing set expects false.
        QTest::addColumn<bool>("active");
        using L = QList<qint64>;
        const QString tous = kTous;
        QTest::newRow("nothing") << "" << tous << tous << ""
                                 << "" << L { 1, 2, 3, 4 } << false;
        QTest::newRow("supplier name any case") << "SAHEL" << tous << tous << ""
                                                << "" << L { 1, 3 } << true;
        QTest::newRow("deleted supplier is inconnu") << "inconnu" << tous << tous << ""
                                                     << "" << L { 4 } << true;
        // The search matches the shown day and month of entry 2.
        QTest::newRow("date text") << "05/11" << tous << tous << ""
                                   << "" << L { 2 } << true;
        // Only entry 3's total is 4500; no quantity or unit price contains those digits.
        QTest::newRow("total") << "4500" << tous << tous << ""
                               << "" << L { 3 } << true;
        // 500 is the unit price of entries 1 and 2 and part of entry 3's 1500 and 4500; entry 4
        // has 700 and total 700.
        QTest::newRow("unit price") << "500" << tous << tous << ""
                                    << "" << L { 1, 2, 3 } << true;
        // The grouped form as displayed matches nothing, so totals are searched as plain digits.
        QTest::newRow("grouped total finds nothing") << "4 500" << tous << tous << ""
                                                     << "" << L {} << true;
        QTest::newRow("supplier filter") << ""
                                         << "Sahel" << tous << ""
                                         << "" << L { 1, 3 } << true;
        // Unlike the search, the supplier filter compares the exact name, case included.
        QTest::newRow("supplier filter is exact") << ""
                                                  << "sahel" << tous << ""
                                                  << "" << L {} << true;
        QTest::newRow("product filter") << "" << tous << "Huile"
                                        << ""
                                        << "" << L { 2, 3 } << true;
        // The placeholder name selects entry 4, whose product is missing.
        QTest::newRow("unknown product filter") << "" << tous << "Produit inconnu"
                                                << ""
                                                << "" << L { 4 } << true;
        QTest::newRow("both filters") << ""
                                      << "Sahel"
                                      << "Huile"
                                      << ""
                                      << "" << L { 3 } << true;
        // Totals of 1000, 2000 and 4500 reach the minimum; 700 does not.
        QTest::newRow("min inclusive") << "" << tous << tous << "1000"
                                       << "" << L { 1, 2, 3 } << true;
        // 1000 and 700 stay within the maximum.
        QTest::newRow("max inclusive") << "" << tous << tous << ""
                                       << "1000" << L { 1, 4 } << true;
        // Bounds are trimmed and may have decimals: only 2000 lies between 1500 and 2000.
        QTest::newRow("min and max") << "" << tous << tous << " 1500 "
                                     << "2000.0" << L { 2 } << true;
        QTest::newRow("unreadable min counts as 0") << "" << tous << tous << "abc"
                                                    << "" << L { 1, 2, 3, 4 } << true;
        QTest::newRow("unreadable max is no limit") << "" << tous << tous << ""
                                                    << "abc" << L { 1, 2, 3, 4 } << true;
        // Entry 1 is the only Riz entry of Sahel with a total of at least 500; entry 3 is Huile.
        QTest::newRow("search with filters") << "riz"
                                             << "Sahel" << tous << "500"
                                             << "" << L { 1 } << true;
    }
    void filter()
    {
        QFETCH(QString, search);
        QFETCH(QString, fournisseur);
        QFETCH(QString, produit);
        QFETCH(QString, minAmount);
        QFETCH(QString, maxAmount);
        QFETCH(QList<qint64>, expected);
        QFETCH(bool, active);
        // Aggregate order: search, supplier, product, minimum, maximum.
        const StockFilter f { search, fournisseur, produit, minAmount, maxAmount };
        const QList<StockRow> r = rows();
        // Without an order the result follows input order, which is why the expectations are
        // ascending ids.
        QCOMPARE(ids(r, filterStocks(r, f)), expected);
        QCOMPARE(f.isActive(), active);
    }

    void figures_data()
    {
        QTest::addColumn<QString>("minAmount");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("moyenne");
        QTest::addColumn<QString>("plusGros");
        QTest::addColumn<int>("count");
        QTest::newRow("all three") << ""
                                   << "7 500 F"
                                   << "2 500 F"
                                   << "4 500 F" << 3;
        // Totals 2000 and 4500 pass: sum 6500, mean 3250.
        QTest::newRow("minimum 1500") << "1500"
                                      << "6 500 F"
                                      << "3 250 F"
                                      << "4 500 F" << 2;
        // No row passes: every figure is 0, the mean included, with no division by zero shown.
        QTest::newRow("nothing listed") << "99999"
                                        << "0 F"
                                        << "0 F"
                                        << "0 F" << 0;
    }
    void figures()
    {
        QFETCH(QString, minAmount);
        QFETCH(QString, total);
        QFETCH(QString, moyenne);
        QFETCH(QString, plusGros);
        QFETCH(int, count);
        const QList<StockRow> r = threePurchases();
        StockFilter filter;
        filter.minAmount = minAmount;
        QList<int> shown = filterStocks(r, filter);
        const StockFigures before = stockFigures(r, shown);
        QCOMPARE(format::groupedF(static_cast<double>(before.total)), total);
        QCOMPARE(format::groupedF(before.moyenne), moyenne);
        QCOMPARE(format::groupedF(static_cast<double>(before.plusGros)), plusGros);
        QCOMPARE(before.count, count);
        // the order never changes the figures
        sortStocks(r, shown, StockSort::Fournisseur, true);
        const StockFigures after = stockFigures(r, shown);
        QCOMPARE(after.total, before.total);
        QCOMPARE(after.plusGros, before.plusGros);
    }

    void largestOfNegatives()
    {
        // Totals of −2 × 500 = −1000 and −1 × 500 = −500.
        const auto r = prepareStocks({ stock(1, 1, 1, -2, 500, 1), stock(2, 1, 1, -1, 500, 2) }, lookups());
        const StockFigures f = stockFigures(r, filterStocks(r, {}));
        // The largest is −500, the greatest total, not 0.
        QCOMPARE(f.plusGros, -500);
        QCOMPARE(f.total, -1500);
    }

    void sort_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QList<qint64>>("expected");
        using L = QList<qint64>;
        // Days 3, 5, 1 and 4 give newest first 2, 4, 1, 3.
        QTest::newRow("default: newest first") << "dateEntree" << false << L { 2, 4, 1, 3 };
        QTest::newRow("oldest first") << "dateEntree" << true << L { 3, 1, 4, 2 };
        // Totals 1000, 2000, 4500 and 700.
        QTest::newRow("total descending") << "prixTotal" << false << L { 3, 2, 1, 4 };
        QTest::newRow("total ascending") << "prixTotal" << true << L { 4, 1, 2, 3 };
        QTest::newRow("id ascending") << "id" << true << L { 1, 2, 3, 4 };
        // Africa, the unknown placeholder, then Sahel; the two Sahel entries keep id order.
        QTest::newRow("supplier by character code") << "fournisseur" << true << L { 2, 4, 1, 3 };
        // Huile for entries 2 and 3, the placeholder for 4, then Riz for 1.
        QTest::newRow("product by character code") << "produit" << true << L { 2, 3, 4, 1 };
        // Quantities 2, 4, 3 and 1.
        QTest::newRow("quantity descending") << "quantite" << false << L { 2, 3, 1, 4 };
        // Unit prices 500, 500, 1500 and 700; the tie between 1 and 2 keeps id order.
        QTest::newRow("unit price ascending") << "prixUnitaire" << true << L { 1, 2, 4, 3 };
    }
    void sort()
    {
        QFETCH(QString, key);
        QFETCH(bool, ascending);
        QFETCH(QList<qint64>, expected);
        // Key text and StockSort must round-trip, so every key listed is a known sort.
        QCOMPARE(stockSortKey(stockSortFromKey(key)), key);
        const QList<StockRow> r = rows();
        QList<int> shown = filterStocks(r, {});
        sortStocks(r, shown, stockSortFromKey(key), ascending);
        QCOMPARE(ids(r, shown), expected);
        // filtering along the full order gives the same list
        QCOMPARE(ids(r, filterStocks(r, {}, stockOrder(r, stockSortFromKey(key), ascending))), expected);
        StockFilter sahel;
        sahel.fournisseur = QStringLiteral("Sahel");
        QList<qint64> expectedSahel;
        // Keeps the Sahel entries, 1 and 3, in the order expected for this sort.
        for (qint64 id : expected)
            if (id == 1 || id == 3)
                expectedSahel << id;
        QCOMPARE(ids(r, filterStocks(r, sahel, stockOrder(r, stockSortFromKey(key), ascending))), expectedSahel);
    }

    void formTotal_data()
    {
        QTest::addColumn<QString>("quantite");
        QTest::addColumn<QString>("prix");
        QTest::addColumn<QString>("shown");
        QTest::newRow("whole") << "3"
                               << "1500"
                               << "4 500 F";
        // 3 × 1500.5 = 4501.5, which groupedF shows rounded as 4 502.
        QTest::newRow("decimals still shown") << "3"
                                              << "1500.5"
                                              << "4 502 F";
        // Unreadable or empty input gives a total of 0 rather than an error.
        QTest::newRow("unreadable quantity") << "abc"
                                             << "1500"
                                             << "0 F";
        QTest::newRow("empty price") << "3"
                                     << ""
                                     << "0 F";
        // The quantity is trimmed and may be negative: −2 × 1000.
        QTest::newRow("negative") << " -2 "
                                  << "1000"
                                  << "-2 000 F";
    }
    void formTotal()
    {
        QFETCH(QString, quantite);
        QFETCH(QString, prix);
        QFETCH(QString, shown);
        QCOMPARE(format::groupedF(stockFormTotal(quantite, prix)), shown);
    }

    void build_data()
    {
        QTest::addColumn<QString>("quantite");
        QTest::addColumn<QString>("prix");
        QTest::addColumn<bool>("withFournisseur");
        QTest::addColumn<bool>("withProduit");
        // A Stock is built only when both ids are set, the quantity is a whole number (a negative
        // one is allowed), the price is whole and the total fits.
        QTest::addColumn<bool>("accepted");
        QTest::newRow("valid") << " 10 "
                               << "1500" << true << true << true;
        QTest::newRow("negative quantity") << "-2"
                                           << "1500" << true << true << true;
        QTest::newRow("decimal price") << "10"
                                       << "1500.5" << true << true << false;
        QTest::newRow("empty quantity") << ""
                                        << "1500" << true << true << false;
        QTest::newRow("letters") << "dix"
                                 << "1500" << true << true << false;
        QTest::newRow("no supplier") << "10"
                                     << "1500" << false << true << false;
        QTest::newRow("no product") << "10"
                                    << "1500" << true << false << false;
        // The largest qint64 quantity times 2 overflows the total, so the form is refused.
        QTest::newRow("total too large") << "9223372036854775807"
                                         << "2" << true << true << false;
    }
    void build()
    {
        QFETCH(QString, quantite);
        QFETCH(QString, prix);
        QFETCH(bool, withFournisseur);
        QFETCH(bool, withProduit);
        QFETCH(bool, accepted);
        // Field order: supplier id, product id, quantity text, price text.
        StockForm form { std::nullopt, std::nullopt, quantite, prix };
        if (withFournisseur)
            form.fournisseurId = 2;
        if (withProduit)
            form.produitId = 1;
        const QDateTime now(QDate(2026, 12, 15), QTime(10, 15));
        // Only whether a Stock comes back is checked here.
        QCOMPARE(buildStock(form, std::nullopt, now).has_value(), accepted);
    }

    void buildCreateAndEdit()
    {
        const QDateTime now(QDate(2026, 12, 15), QTime(10, 15));
        // Creating: no stored entry, so the result has no id, its entry date and creation time are
        // now, and it has no update time.
        const auto created = buildStock({ qint64(2), qint64(1), QStringLiteral("3"), QStringLiteral("1500") }, std::nullopt, now);
        QVERIFY(created);
        QVERIFY(!created->id);
        QCOMPARE(created->prixTotal(), 4500);
        QCOMPARE(created->dateEntree, now);
        QCOMPARE(created->createdAt, now.toMSecsSinceEpoch());
        QVERIFY(!created->updatedAt);

        Stock stored = *created;
        stored.id = 8;
        const QDateTime later = now.addDays(2);
        // Editing: the stored entry keeps its id, entry date and creation time, takes the form's
        // ids and values, and gets the later instant as its update time.
        const auto edited = buildStock({ qint64(1), qint64(2), QStringLiteral("4"), QStringLiteral("100") }, stored, later);
        QVERIFY(edited);
        QCOMPARE(edited->id, 8);
        QCOMPARE(edited->fournisseurId, 1);
        QCOMPARE(edited->produitId, 2);
        QCOMPARE(edited->dateEntree, now);
        QCOMPARE(edited->createdAt, now.toMSecsSinceEpoch());
        QCOMPARE(edited->updatedAt, later.toMSecsSinceEpoch());
    }
};

// Runs the slots without a GUI application object.
QTEST_GUILESS_MAIN(TestStockRules)
#include "test_stock_rules.moc"
