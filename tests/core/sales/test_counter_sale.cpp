/*
 * Exercises the counter-sale helpers with Qt Test: line and cart totals, merging of lines, number
 * formatting and labels, the checks on an entry and on a sale, the hint under the amount paid, the
 * records a sale produces, option search, barcode lookup and scan detection. Small builders at the
 * top make products, clients and cart lines whose other fields hold fixed filler values. Each
 * data-driven slot reads the columns of the `_data` table with the same name, fetching each column
 * by its name. Floating results are wrapped in exact() on both sides and compared with expected
 * values written down to the last digit. Every slot builds its own objects, so no state passes
 * from one slot to another.
 */
#include "sales/cart.h"
#include "sales/counter_sale.h"
#include "util/search_options.h"

#include "support/exact.h"

#include <QTest>

using namespace velmora;
using namespace velmora::sales;
using velmora::test::exact;

namespace {

// Builds a product with id, name and price, stock 10 and category 1; the unit defaults to "sac",
// which the labels test relies on, and passing nullopt or an empty string gives the product no
// usable unit.
Produit produit(qint64 id, const QString& nom, double prix, std::optional<QString> unite = QStringLiteral("sac"))
{
    Produit p;
    p.id = id;
    p.nom = nom;
    p.description = QStringLiteral("-");
    p.prix = prix;
    p.quantiteEnStock = 10;
    p.categorieId = 1;
    p.unite = std::move(unite);
    return p;
}

// Builds a client whose id may be absent; the address and creation time are fixed filler, and the
// phone and email decide what clientLabel shows.
Client client(std::optional<qint64> id, const QString& nom, const QString& telephone, const QString& email)
{
    Client c;
    c.id = id;
    c.nom = nom;
    c.telephone = telephone;
    c.email = email;
    c.adresse = QStringLiteral("Ouaga");
    c.createdAt = QDateTime(QDate(2026, 1, 1), QTime(8, 0));
    return c;
}

// One cart line for product `id`, named "P<id>": the same price goes both into the product and
// into the line's unit price, and the discount is a percentage that defaults to 0.
CartItem line(qint64 id, qint64 quantite, double prix, double reduction = 0)
{
    return CartItem { produit(id, QStringLiteral("P%1").arg(id), prix), quantite, prix, reduction };
}

// Cart holding the given (id, quantity, price, discount) lines, added in order.
Cart cartOf(const QList<CartItem>& lines)
{
    // Lines go through add(), so two lines for the same product id merge instead of giving two
    // entries.
    Cart cart;
    for (const CartItem& l : lines)
        cart.add(l);
    return cart;
}

QString text(const std::optional<QString>& value) { return value.value_or(QStringLiteral("<none>")); }

} // namespace

// Registers CartItem with Qt's meta-type system so that data columns can hold QList<CartItem> and
// QFETCH can read them back.
Q_DECLARE_METATYPE(velmora::sales::CartItem)

class TestCounterSale : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Expected values are the IEEE results of gross - (reduction / 100) x gross; the rows with
    // odd decimals differ from gross x (1 - reduction / 100) and from gross - gross x reduction / 100.
    void lineTotal_data()
    {
        QTest::addColumn<qint64>("quantite");
        QTest::addColumn<double>("prix");
        QTest::addColumn<double>("reduction");
        QTest::addColumn<double>("total");
        // 3 x 1000 gives a gross of 3000; 10 % of that is 300, so the line total is 2700.
        QTest::newRow("3 x 1000 at 10 %") << qint64(3) << 1000.0 << 10.0 << 2700.0;
        QTest::newRow("no discount") << qint64(4) << 1250.5 << 0.0 << 5002.0;
        // A 100 % discount takes away the whole gross of 5002, which leaves exactly 0.
        QTest::newRow("full discount") << qint64(4) << 1250.5 << 100.0 << 0.0;
        QTest::newRow("3 x 0.1 at 15 %") << qint64(3) << 0.1 << 15.0 << 0.25500000000000006;
        QTest::newRow("7 x 0.7 at 66.6 %") << qint64(7) << 0.7 << 66.6 << 1.6366;
        QTest::newRow("13 x 19.99 at 66.6 %") << qint64(13) << 19.99 << 66.6 << 86.79658000000003;
    }
    void lineTotal()
    {
        QFETCH(qint64, quantite);
        QFETCH(double, prix);
        QFETCH(double, reduction);
        QFETCH(double, total);
        // The line is built with product id 1; only quantity, price and discount change the total.
        QCOMPARE(exact(line(1, quantite, prix, reduction).total()), exact(total));
    }

    void cartTotal_data()
    {
        QTest::addColumn<QList<CartItem>>("lines");
        QTest::addColumn<double>("total");
        // An empty cart totals 0.
        QTest::newRow("empty") << QList<CartItem> {} << 0.0;
        // 3 x 1000 at 10 % is 2700, plus 2 x 500 with no discount is 1000, which gives 3700.
        QTest::newRow("two lines") << QList<CartItem> { line(1, 3, 1000, 10), line(2, 2, 500) } << 3700.0;
        // Added in cart order: (0.1 + 0.2) + 0.3, not 0.1 + (0.2 + 0.3) = 0.6.
        QTest::newRow("cart order") << QList<CartItem> { line(1, 1, 0.1), line(2, 1, 0.2), line(3, 1, 0.3) }
                                    << 0.6000000000000001;
    }
    void cartTotal()
    {
        QFETCH(QList<CartItem>, lines);
        QFETCH(double, total);
        QCOMPARE(exact(cartOf(lines).total()), exact(total));
    }

    // Same product twice: one line at the first position, quantities summed, the newer price and
    // discount; a scan adds one unit keeping the line's own price and discount.
    void mergingKeepsOneLinePerProduct()
    {
        Cart cart;
        // add() returns the index of the line it touched: a new product is appended at the end.
        QCOMPARE(cart.add(line(7, 2, 500)), 0);
        QCOMPARE(cart.add(line(8, 1, 300)), 1);
        // Product 7 is already at index 0, so the line merges there: quantity 2 + 3 = 5, and the
        // price becomes 450 with a 10 % discount.
        QCOMPARE(cart.add(line(7, 3, 450, 10)), 0);
        QCOMPARE(cart.size(), 2);
        QCOMPARE(cart.at(0).produit.id.value_or(-1), qint64(7));
        QCOMPARE(cart.at(0).quantite, qint64(5));
        QCOMPARE(cart.at(0).prixUnitaire, 450.0);
        QCOMPARE(cart.at(0).reduction, 10.0);
        // 5 x 450 = 2250, less 10 % (225), gives 2025.
        QCOMPARE(exact(cart.at(0).total()), exact(2025.0));

        // A scan adds one unit to the existing line, and the price of 999 passed with it is
        // ignored, so 450 and 10 % stay.
        QCOMPARE(cart.addOne(produit(7, QStringLiteral("P7"), 999), 999), 0);
        QCOMPARE(cart.at(0).quantite, qint64(6));
        QCOMPARE(cart.at(0).prixUnitaire, 450.0);
        QCOMPARE(cart.at(0).reduction, 10.0);
        // An unknown product scanned is appended as a new line of one unit with no discount.
        QCOMPARE(cart.addOne(produit(9, QStringLiteral("P9"), 80), 80), 2);
        QCOMPARE(cart.at(2).quantite, qint64(1));
        QCOMPARE(cart.at(2).reduction, 0.0);

        // Removing index 0 shifts the remaining lines down, so product 8 moves to index 0 and
        // product 7 can no longer be found.
        cart.removeAt(0);
        QCOMPARE(cart.size(), 2);
        QCOMPARE(cart.at(0).produit.id.value_or(-1), qint64(8));
        QCOMPARE(cart.indexOf(7), -1);
    }

    void formatValue_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // Whole values print with no decimals and no thousands separators.
        QTest::newRow("whole") << 1500.0 << "1500";
        QTest::newRow("whole written with .0") << 3.0 << "3";
        QTest::newRow("large whole, no separators") << 1234567.0 << "1234567";
        QTest::newRow("negative whole") << -3.0 << "-3";
        // Up to two decimals are kept, and trailing zeros are dropped.
        QTest::newRow("trailing zero") << 12.50 << "12.5";
        QTest::newRow("inner zero kept") << 12.05 << "12.05";
        // 0.125 is exact in binary, so this is a real tie, and it rounds up to 0.13.
        QTest::newRow("two decimals, exact tie rounds up") << 0.125 << "0.13";
        // The binary value of 2.675 lies slightly below the tie, so it rounds down to 2.67.
        QTest::newRow("below the tie in binary") << 2.675 << "2.67";
        // Rounding can carry into the whole part (9.999 becomes 10) or leave nothing at all (0.001
        // becomes 0), and in both cases no decimals are printed.
        QTest::newRow("rounds to a whole") << 9.999 << "10";
        QTest::newRow("rounds to nothing") << 0.001 << "0";
    }
    void formatValue()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(sales::formatValue(value), text);
    }

    void labels()
    {
        // The product label is name • price FCFA / unit, with the price formatted like formatValue
        // (12.5, not 12.50).
        QCOMPARE(produitLabel(produit(1, QStringLiteral("Riz"), 12.5)), QStringLiteral("Riz • 12.5 FCFA / sac"));
        // An absent unit and an empty unit both fall back to "unité".
        QCOMPARE(produitLabel(produit(1, QStringLiteral("Riz"), 1500, std::nullopt)), QStringLiteral("Riz • 1500 FCFA / unité"));
        QCOMPARE(produitLabel(produit(1, QStringLiteral("Riz"), 1500, QString())), QStringLiteral("Riz • 1500 FCFA / unité"));
        // The client label shows the phone when there is one, otherwise the email, otherwise
        // "Aucun contact".
        QCOMPARE(clientLabel(client(1, QStringLiteral("Awa"), QStringLiteral("70 00 00 01"), QStringLiteral("a@b.bf"))),
            QStringLiteral("Awa • 70 00 00 01"));
        QCOMPARE(
            clientLabel(client(1, QStringLiteral("Awa"), QString(), QStringLiteral("a@b.bf"))), QStringLiteral("Awa • a@b.bf"));
        QCOMPARE(clientLabel(client(1, QStringLiteral("Awa"), QString(), QString())), QStringLiteral("Awa • Aucun contact"));
    }

    void checkEntry_data()
    {
        QTest::addColumn<bool>("withProduct");
        QTest::addColumn<QString>("quantite");
        QTest::addColumn<QString>("prix");
        QTest::addColumn<QString>("reduction");
        QTest::addColumn<QString>("message");
        // q and r are the quantity and discount expected in the accepted line; rows that are
        // refused put 0 in both.
        QTest::addColumn<qint64>("q");
        QTest::addColumn<double>("r");
        const QString noProduct = QStringLiteral("Veuillez sélectionner un produit.");
        const QString badQuantity = QStringLiteral("Veuillez saisir une quantité valide.");
        const QString fractional = QStringLiteral("La quantité doit être un nombre entier.");
        const QString badPrice = QStringLiteral("Veuillez saisir un prix unitaire valide.");
        // Rows that have a message are refused; each row fails only the check it names, which
        // shows the order: product, then quantity, then whole number, then price.
        QTest::newRow("no product") << false << "1"
                                    << "500"
                                    << "0" << noProduct << qint64(0) << 0.0;
        QTest::newRow("quantity 0") << true << "0"
                                    << "500"
                                    << "0" << badQuantity << qint64(0) << 0.0;
        QTest::newRow("quantity negative") << true << "-2"
                                           << "500"
                                           << "0" << badQuantity << qint64(0) << 0.0;
        QTest::newRow("quantity no number") << true << "abc"
                                            << "500"
                                            << "0" << badQuantity << qint64(0) << 0.0;
        QTest::newRow("quantity empty") << true << ""
                                        << "500"
                                        << "0" << badQuantity << qint64(0) << 0.0;
        // Non-finite input and values too large for a whole count (1e300) get the same message as
        // a missing or non-positive quantity.
        QTest::newRow("quantity infinite") << true << "Infinity"
                                           << "500"
                                           << "0" << badQuantity << qint64(0) << 0.0;
        QTest::newRow("quantity nan") << true << "nan"
                                      << "500"
                                      << "0" << badQuantity << qint64(0) << 0.0;
        QTest::newRow("quantity beyond whole counts") << true << "1e300"
                                                      << "500"
                                                      << "0" << badQuantity << qint64(0) << 0.0;
        // A comma is read as the decimal point, so "2,5" parses as 2.5 and is refused as not being
        // a whole number.
        QTest::newRow("quantity 2,5") << true << "2,5"
                                      << "500"
                                      << "0" << fractional << qint64(0) << 0.0;
        // The price is empty here, yet the whole-number message wins, so the quantity is checked
        // in full before the price.
        QTest::newRow("fractional checked before the price") << true << "2.5"
                                                             << ""
                                                             << "0" << fractional << qint64(0) << 0.0;
        QTest::newRow("price 0") << true << "2"
                                 << "0"
                                 << "0" << badPrice << qint64(0) << 0.0;
        QTest::newRow("price empty") << true << "2"
                                     << ""
                                     << "0" << badPrice << qint64(0) << 0.0;
        QTest::newRow("price negative") << true << "2"
                                        << "-5"
                                        << "0" << badPrice << qint64(0) << 0.0;
        QTest::newRow("price infinite") << true << "2"
                                        << "inf"
                                        << "0" << badPrice << qint64(0) << 0.0;
        // Surrounding blanks are trimmed, and "3,0" is accepted as the whole number 3.
        QTest::newRow("valid, blanks and comma") << true << " 3,0 "
                                                 << " 1000,5 "
                                                 << "10" << QString() << qint64(3) << 10.0;
        // The discount never refuses an entry: values above 100 become 100, values below 0 become
        // 0, and text that is not a number becomes 0.
        QTest::newRow("discount 150 -> 100") << true << "1"
                                             << "500"
                                             << "150" << QString() << qint64(1) << 100.0;
        QTest::newRow("discount -5 -> 0") << true << "1"
                                          << "500"
                                          << "-5" << QString() << qint64(1) << 0.0;
        QTest::newRow("discount no number -> 0") << true << "1"
                                                 << "500"
                                                 << "dix" << QString() << qint64(1) << 0.0;
        QTest::newRow("discount 12,5") << true << "1"
                                       << "500"
                                       << "12,5" << QString() << qint64(1) << 12.5;
    }
    void checkEntry()
    {
        QFETCH(bool, withProduct);
        QFETCH(QString, quantite);
        QFETCH(QString, prix);
        QFETCH(QString, reduction);
        QFETCH(QString, message);
        QFETCH(qint64, q);
        QFETCH(double, r);
        const std::optional<Produit> p = withProduct ? std::optional(produit(4, QStringLiteral("Sucre"), 700)) : std::nullopt;
        // The product is passed as an optional, and nullopt stands for "nothing selected".
        const EntryCheck check = sales::checkEntry(p, quantite, prix, reduction);
        QCOMPARE(check.message, message);
        // A line item comes back exactly when there is no message, never both and never neither.
        QCOMPARE(check.item.has_value(), message.isEmpty());
        if (check.item) {
            QCOMPARE(check.item->quantite, q);
            QCOMPARE(check.item->reduction, r);
            QCOMPARE(check.item->produit.id.value_or(-1), qint64(4));
        }
    }

    // A product without an id counts as no product selected, even though every other field is
    // valid.
    void productWithoutIdIsRefused()
    {
        Produit p = produit(4, QStringLiteral("Sucre"), 700);
        p.id.reset();
        QCOMPARE(sales::checkEntry(p, QStringLiteral("1"), QStringLiteral("700"), QStringLiteral("0")).message,
            QStringLiteral("Veuillez sélectionner un produit."));
    }

    // "Montant versé" follows every change of the cart until the cashier types in it; an emptied
    // cart sets it back to "0" (and following again is the screen's business).
    void montantFollowsTheCart_data()
    {
        QTest::addColumn<QList<CartItem>>("lines");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<QString>("montant");
        // While the cashier has not typed, the amount becomes the cart total formatted like
        // formatValue.
        QTest::newRow("first line") << QList<CartItem> { line(1, 1, 1500) } << false << "1500";
        QTest::newRow("second line") << QList<CartItem> { line(1, 1, 1500), line(2, 2, 1000) } << false << "3500";
        // The two lines merge into product 1 with quantity 3 at 1500 and 10 % off: 4500 - 450 =
        // 4050.
        QTest::newRow("merged line") << QList<CartItem> { line(1, 1, 1500), line(1, 2, 1500, 10) } << false << "4050";
        QTest::newRow("decimals") << QList<CartItem> { line(1, 1, 12.5) } << false << "12.5";
        QTest::newRow("typed stays") << QList<CartItem> { line(1, 1, 1500), line(2, 2, 1000) } << true << "<none>";
        QTest::newRow("emptied, not typed") << QList<CartItem> {} << false << "0";
        // An empty cart gives "0" whether or not the cashier typed.
        QTest::newRow("emptied, typed") << QList<CartItem> {} << true << "0";
    }
    void montantFollowsTheCart()
    {
        QFETCH(QList<CartItem>, lines);
        QFETCH(bool, typed);
        QFETCH(QString, montant);
        QCOMPARE(text(montantAfterCartChange(cartOf(lines), typed)), montant);
    }

    // The line under "Montant versé": the change to give back above the total, what is still owed
    // below it, "Montant invalide" for what does not read, nothing otherwise.
    void montantHint_data()
    {
        QTest::addColumn<QString>("montant");
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<bool>("error");
        QTest::addColumn<bool>("owed");
        // 5000 handed over for a total of 3200 leaves 1800 to give back, and that is neither an
        // error nor an amount owed.
        QTest::newRow("change") << "5000" << 3200.0 << "Monnaie à rendre : 1800 FCFA" << false << false;
        // Grouped digits are accepted with a narrow no-break space as the separator, and also with
        // a plain space in the rows further down.
        QTest::newRow("change, grouped") << QStringLiteral("5\u202F000") << 3200.0 << "Monnaie à rendre : 1800 FCFA" << false
                                         << false;
        QTest::newRow("change with decimals") << "20,5" << 12.25 << "Monnaie à rendre : 8.25 FCFA" << false << false;
        // Paying the exact total shows nothing.
        QTest::newRow("exact") << "3200" << 3200.0 << "" << false << false;
        // 3200 - 2000 = 1200 still owed, so owed is set.
        QTest::newRow("partial") << "2000" << 3200.0 << "Reste dû : 1200 FCFA" << false << true;
        QTest::newRow("partial, grouped") << "1 000" << 3200.0 << "Reste dû : 2200 FCFA" << false << true;
        QTest::newRow("partial with decimals") << "10,5" << 12.25 << "Reste dû : 1.75 FCFA" << false << true;
        QTest::newRow("nothing handed") << "0" << 3200.0 << "Reste dû : 3200 FCFA" << false << true;
        // A negative amount, an empty cart (total 0) and a blank field show no hint and no error.
        QTest::newRow("negative") << "-100" << 3200.0 << "" << false << false;
        QTest::newRow("empty cart") << "500" << 0.0 << "" << false << false;
        QTest::newRow("blank") << " " << 3200.0 << "" << false << false;
        // Trailing letters, or groups that are not three digits long ("50 00"), make the amount
        // unreadable and set error.
        QTest::newRow("unreadable") << "5 000 F" << 3200.0 << "Montant invalide" << true << false;
        QTest::newRow("bad grouping") << "50 00" << 3200.0 << "Montant invalide" << true << false;
    }
    void montantHint()
    {
        QFETCH(QString, montant);
        QFETCH(double, total);
        QFETCH(QString, hint);
        QFETCH(bool, error);
        QFETCH(bool, owed);
        const MontantHint shown = sales::montantHint(montant, total);
        QCOMPARE(shown.text, hint);
        QCOMPARE(shown.error, error);
        QCOMPARE(shown.owed, owed);
    }

    void mistypedMontant_data()
    {
        QTest::addColumn<double>("montant");
        QTest::addColumn<double>("total");
        QTest::addColumn<bool>("asked");
        QTest::newRow("change") << 5000.0 << 3200.0 << false;
        // Exactly ten times the total is not questioned, while anything above ten times is, so the
        // limit is strict.
        QTest::newRow("ten times") << 32000.0 << 3200.0 << false;
        QTest::newRow("more than ten times") << 32000.5 << 3200.0 << true;
        // A number as long as a scanned code, typed into the amount field, goes far beyond ten
        // times the total.
        QTest::newRow("a scan read as an amount") << 100000042.0 << 1500.0 << true;
        // An amount of 0 is never questioned.
        QTest::newRow("nothing handed over") << 0.0 << 3200.0 << false;
    }
    void mistypedMontant()
    {
        QFETCH(double, montant);
        QFETCH(double, total);
        QFETCH(bool, asked);
        QCOMPARE(montantLooksMistyped(montant, total), asked);
    }

    // The sale is dated when validated: now, or the picked day at the time of validation.
    void saleDate_data()
    {
        QTest::addColumn<QDate>("picked"); // invalid: none
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("date");
        // The sale keeps the time of day of "now" and only takes the date from the picked day.
        const QDateTime morning(QDate(2026, 12, 16), QTime(8, 5, 30));
        QTest::newRow("no day picked") << QDate() << morning << morning;
        // Picking 3 December gives that day at 08:05:30, the time taken from now.
        QTest::newRow("another day") << QDate(2026, 12, 3) << morning << QDateTime(QDate(2026, 12, 3), QTime(8, 5, 30));
        QTest::newRow("today picked") << QDate(2026, 12, 16) << morning << morning;
    }
    void saleDate()
    {
        QFETCH(QDate, picked);
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, date);
        // An invalid QDate in the table stands for no day picked and is passed as nullopt.
        QCOMPARE(counterSaleDate(picked.isValid() ? std::optional(picked) : std::nullopt, now), date);
    }

    void checkSale_data()
    {
        QTest::addColumn<bool>("withClient");
        QTest::addColumn<bool>("clientHasId");
        QTest::addColumn<QList<CartItem>>("lines");
        QTest::addColumn<QString>("montant");
        QTest::addColumn<QString>("message");
        QTest::addColumn<double>("amount");
        // One line, 2 x 750, for a total of 1500.
        const QList<CartItem> some { line(1, 2, 750) };
        QTest::newRow("no client") << false << false << some << "0"
                                   << "Veuillez sélectionner un client." << 0.0;
        // A client without an id is refused with the same message as no client at all.
        QTest::newRow("client without id") << true << false << some << "0"
                                           << "Veuillez sélectionner un client." << 0.0;
        QTest::newRow("empty cart") << true << true << QList<CartItem> {} << "0"
                                    << "Ajoutez des articles au panier avant de valider." << 0.0;
        QTest::newRow("negative amount") << true << true << some << "-1"
                                         << "Le montant versé ne peut pas être négatif." << 0.0;
        // A 100 % discount brings the total down to 0, which is refused even though the cart is
        // not empty.
        QTest::newRow("total 0") << true << true << QList<CartItem> { line(1, 2, 750, 100) } << "0"
                                 << "Le total de la vente doit être supérieur à 0." << 0.0;
        // An empty amount is accepted and read as 0, while text that is not a number or badly
        // grouped digits are refused with "Montant invalide".
        QTest::newRow("amount missing counts as 0") << true << true << some << "" << QString() << 0.0;
        QTest::newRow("amount no number is refused") << true << true << some << "abc"
                                                     << "Montant invalide" << 0.0;
        QTest::newRow("amount badly grouped is refused") << true << true << some << "1 50"
                                                         << "Montant invalide" << 0.0;
        // A no-break space is accepted as a group separator, so "1 000" reads as 1000.
        QTest::newRow("grouped amount") << true << true << some << QStringLiteral("1\u00A0000") << QString() << 1000.0;
        // At this stage an amount above the total (2000.5 against 1500) is kept as typed; capping
        // it to the total happens only when the records are built.
        QTest::newRow("more than the total is kept") << true << true << some << "2000,5" << QString() << 2000.5;
    }
    void checkSale()
    {
        QFETCH(bool, withClient);
        QFETCH(bool, clientHasId);
        QFETCH(QList<CartItem>, lines);
        QFETCH(QString, montant);
        QFETCH(QString, message);
        QFETCH(double, amount);
        std::optional<Client> c;
        if (withClient)
            c = client(clientHasId ? std::optional<qint64>(3) : std::nullopt, QStringLiteral("Awa"), QString(), QString());
        const SaleCheck check = sales::checkSale(c, cartOf(lines), montant);
        QCOMPARE(check.message, message);
        QCOMPARE(check.montant, amount);
    }

    void paymentNote_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("text");
        // The note is trimmed and follows the mode after " • ".
        QTest::newRow("mode and trimmed note") << "Mobile Money"
                                               << "  livré  "
                                               << "Paiement Mobile Money • livré";
        QTest::newRow("mode only") << "Espèces"
                                   << ""
                                   << "Paiement Espèces";
        QTest::newRow("blank note") << "Chèque"
                                    << "   "
                                    << "Paiement Chèque";
        // With a blank mode the note stands alone, and with both blank the text is "Paiement
        // comptoir".
        QTest::newRow("note only") << ""
                                   << "acompte"
                                   << "acompte";
        QTest::newRow("nothing") << " "
                                 << ""
                                 << "Paiement comptoir";
    }
    void paymentNote()
    {
        QFETCH(QString, mode);
        QFETCH(QString, note);
        QFETCH(QString, text);
        QCOMPARE(sales::paymentNote(mode, note), text);
    }

    void counterSaleRecords()
    {
        // 3 x 1000 at 10 % (2700) plus 250, plus the line for product 9 added below (100), gives a
        // cart total of 3050.
        Cart cart = cartOf({ line(5, 3, 1000, 10), line(6, 1, 250) });
        CartItem noId = line(9, 1, 100);
        // Without an id, this line still counts in the sale total but gets no detail record.
        noId.produit.id.reset();
        cart.add(noId);
        const QDateTime date(QDate(2026, 12, 1), QTime(0, 0));
        const qint64 now = QDateTime(QDate(2026, 12, 15), QTime(10, 15)).toMSecsSinceEpoch();
        const Client c = client(3, QStringLiteral("Awa"), QString(), QString());

        // A payment of 2000 is below the total, so it is recorded as given, with the note built as
        // in paymentNote.
        NewVente sale = buildCounterSale(c, cart, date, 2000, QStringLiteral("Espèces"), QString(), now);
        QCOMPARE(sale.vente.clientId, qint64(3));
        QCOMPARE(sale.vente.date, date);
        // The sale total is the cart's total, so it includes the line that gets no detail.
        QCOMPARE(exact(sale.vente.total), exact(cart.total()));
        QCOMPARE(sale.vente.createdAt.value_or(-1), now);
        QVERIFY(!sale.vente.updatedAt);
        QCOMPARE(sale.details.size(), 2); // the line without a product id is left out
        QCOMPARE(sale.details.at(0).produitId, qint64(5));
        QCOMPARE(sale.details.at(0).quantite, qint64(3));
        QCOMPARE(sale.details.at(0).prixUnitaire, 1000.0);
        // The detail total is the discounted line total, 3000 less 10 %.
        QCOMPARE(exact(sale.details.at(0).total), exact(2700.0));
        QVERIFY(sale.payment);
        QCOMPARE(sale.payment->amount, 2000.0);
        QCOMPARE(sale.payment->createdAt.value_or(-1), now);
        QCOMPARE(text(sale.payment->note), QStringLiteral("Paiement Espèces"));

        // More than the total handed over: the change goes back, the payment is the total.
        sale = buildCounterSale(c, cart, date, 5000, QStringLiteral("Espèces"), QString(), now);
        QVERIFY(sale.payment);
        QCOMPARE(exact(sale.payment->amount), exact(3050.0));
        QCOMPARE(exact(sale.payment->amount), exact(sale.vente.total));

        // An amount of 0 creates no payment, and an invalid date makes the sale take the time
        // given as now.
        sale = buildCounterSale(c, cart, QDateTime(), 0, QStringLiteral("Espèces"), QString(), now);
        QVERIFY(!sale.payment);
        QCOMPARE(sale.vente.date.toMSecsSinceEpoch(), now);
    }

    void searchOptions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("offered");
        QTest::addColumn<int>("exact");
        QTest::newRow("empty offers all, in list order") << "" << QList<int> { 0, 1, 2, 3, 4 } << -1;
        QTest::newRow("blank offers all") << "   " << QList<int> { 0, 1, 2, 3, 4 } << -1;
        // Search trims and lowercases the text, then keeps each label that contains it, in list
        // order.
        QTest::newRow("trimmed and lowered") << "  RIZ " << QList<int> { 0, 1, 4 } << -1;
        // Lowercasing applies to accented letters too, so "ÉPI" finds "Épices".
        QTest::newRow("accents lowered too") << "ÉPI" << QList<int> { 2 } << -1;
        QTest::newRow("inside the label") << "1500 fcfa" << QList<int> { 0, 3, 4 } << -1;
        QTest::newRow("no match") << "aucun" << QList<int> {} << -1;
        // exactMatch returns the first of two identical labels and compares the raw text: no
        // change of case and no trimming, otherwise -1.
        QTest::newRow("exact label, first of two") << "Riz • 1500 FCFA / sac" << QList<int> { 0, 4 } << 0;
        QTest::newRow("exact label is case-sensitive") << "riz • 1500 FCFA / sac" << QList<int> { 0, 4 } << -1;
        QTest::newRow("exact label is not trimmed") << "Riz • 1500 FCFA / sac " << QList<int> { 0, 4 } << -1;
    }
    void searchOptions()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, offered);
        QFETCH(int, exact);
        const SearchOptions options(QStringList { QStringLiteral("Riz • 1500 FCFA / sac"), QStringLiteral("Riz • 900 FCFA / kg"),
            QStringLiteral("Épices • 250 FCFA / unité"), QStringLiteral("Huile • 1500 FCFA / L"),
            QStringLiteral("Riz • 1500 FCFA / sac") });
        QCOMPARE(options.offered(text), offered);
        QCOMPARE(options.exactMatch(text), exact);
    }

    void barcode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("looksLikeOne");
        // A product id left-padded with zeros to eight digits finds that product; the blanks
        // around a scan are trimmed first.
        QTest::newRow("padded id") << "00000042" << 1 << true;
        QTest::newRow("blanks around a scan") << " 00000042\t" << 1 << true;
        // A nine-digit id matches as it stands, with no padding.
        QTest::newRow("id of 9 digits, whole") << "123456789" << 2 << true;
        // "42" without padding, or with one zero too many, finds nothing, even though the second
        // one still looks like a barcode.
        QTest::newRow("unpadded id") << "42" << -1 << false;
        QTest::newRow("over-padded id") << "000000042" << -1 << true;
        QTest::newRow("unknown id") << "00000043" << -1 << true;
        // Letters stop the text from looking like a barcode, while a long run of digits still
        // looks like one even when it matches no product.
        QTest::newRow("letters") << "0000004A" << -1 << false;
        QTest::newRow("too long for an id") << "1234567890123456789012" << -1 << true;
        // Makers' codes are looked up first, then the shop's own.
        QTest::newRow("maker's code before the own code") << "00000007" << 3 << true;
        QTest::newRow("EAN-13") << " 4006381333931 " << 4 << true;
        // A stored code with letters is still found by exact match, although looksLikeBarcode says
        // no.
        QTest::newRow("maker's code with letters") << "ABC-123" << 5 << false;
    }
    void barcode()
    {
        QFETCH(QString, code);
        QFETCH(int, index);
        QFETCH(bool, looksLikeOne);
        QList<Produit> produits { produit(7, QStringLiteral("A"), 1), produit(42, QStringLiteral("B"), 2),
            produit(123456789, QStringLiteral("C"), 3), produit(8, QStringLiteral("D"), 4), produit(9, QStringLiteral("E"), 5),
            produit(10, QStringLiteral("F"), 6) };
        // Products 3 to 5 get their own codes; the first three are reachable only through their
        // padded ids.
        produits[3].codeBarres = QStringLiteral("00000007");
        produits[4].codeBarres = QStringLiteral("4006381333931");
        produits[5].codeBarres = QStringLiteral("ABC-123");
        QCOMPARE(findByBarcode(produits, code), index);
        QCOMPARE(looksLikeBarcode(code), looksLikeOne);
    }

    // Keys typed (a line feed for Enter) at the given ms: the code a scan gives, empty when a person typed.
    void scanDetector_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QList<qint64>>("times");
        QTest::addColumn<QString>("code");
        // Digits 3 ms apart followed by Enter give the code.
        QTest::newRow("scanner") << "00000042\n" << QList<qint64> { 0, 3, 6, 9, 12, 15, 18, 21, 24 } << "00000042";
        // Gaps of exactly 30 ms still count as a scan.
        QTest::newRow("at the gap") << "00000042\n" << QList<qint64> { 0, 30, 60, 90, 120, 150, 180, 210, 240 } << "00000042";
        QTest::newRow("a person") << "12345678\n" << QList<qint64> { 0, 150, 300, 450, 600, 750, 900, 1050, 1200 } << "";
        // Gaps of 31 ms, here with one key repeated, are not treated as a scan.
        QTest::newRow("a held key") << "11111111\n" << QList<qint64> { 0, 31, 62, 93, 124, 155, 186, 217, 248 } << "";
        // Enter arriving 379 ms after the last digit is too late and gives no code.
        QTest::newRow("Enter too late") << "00000042\n" << QList<qint64> { 0, 3, 6, 9, 12, 15, 18, 21, 400 } << "";
        // Seven digits are too few for a scan, even when they come quickly.
        QTest::newRow("seven digits") << "0000042\n" << QList<qint64> { 0, 3, 6, 9, 12, 15, 18, 21 } << "";
        // The 200 ms gaps before the digit at 400 ms end the typed part; the code is the eight
        // digits from 400 ms onward.
        QTest::newRow("typed, then scanned")
            << "5000000042\n"
            << QList<qint64> { 0, 200, 400, 403, 406, 409, 412, 415, 418, 421, 424 } << "00000042";
        // The letter resets the burst, and only four quick digits follow it.
        QTest::newRow("a letter breaks the burst") << "0000a0042\n" << QList<qint64> { 0, 3, 6, 9, 12, 15, 18, 21, 24, 27 } << "";
        // A timestamp that goes backwards breaks the burst.
        QTest::newRow("clock going back") << "00000042\n" << QList<qint64> { 100, 103, 106, 109, 112, 115, 118, 21, 24 } << "";
    }
    void scanDetector()
    {
        QFETCH(QString, keys);
        QFETCH(QList<qint64>, times);
        QFETCH(QString, code);
        // Guards the table itself: each key needs exactly one timestamp.
        QCOMPARE(times.size(), keys.size());
        ScanDetector detector;
        // Stays as is only if no Enter is ever sent; every row ends with one.
        QString got = QStringLiteral("<no Enter>");
        // Enter returns the code, or an empty string; other digits are fed with their time, and
        // any other key resets the detector.
        for (int i = 0; i < keys.size(); ++i) {
            const QChar k = keys.at(i);
            if (k == QLatin1Char('\n'))
                got = detector.enter(times.at(i));
            else if (k.isDigit())
                detector.digit(k, times.at(i));
            else
                detector.other();
        }
        QCOMPARE(got, code);
    }

    // A burst starts at its first digit: what the field held before it is what a scan leaves.
    void scanStartsAtTheFirstQuickDigit()
    {
        ScanDetector detector;
        // digit() returns true when the digit starts a new burst: the first digit, and any digit
        // after a gap that is too long.
        QVERIFY(detector.digit(QLatin1Char('5'), 0));
        QVERIFY(detector.digit(QLatin1Char('0'), 200));
        // 5 ms after the previous digit, the burst continues, so the result is false.
        QVERIFY(!detector.digit(QLatin1Char('0'), 205));
        detector.other();
        // After other(), the next digit starts a fresh burst even though it is only 1 ms later.
        QVERIFY(detector.digit(QLatin1Char('1'), 206));
    }
};

// Runs the slots without creating a GUI application object.
QTEST_GUILESS_MAIN(TestCounterSale)
#include "test_counter_sale.moc"
