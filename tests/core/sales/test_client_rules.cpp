/*
 * Checks the client and account rules of the sales module with Qt Test table-driven cases. A
 * fixed, unsorted register of five clients goes through prepareClients and then filterClients.
 * Forms go through validateClientForm and buildClient. Small lists of sales and payments go
 * through clientInvoices, the account filters, paidAmounts, accountTotals and the deletion
 * messages. Each _data slot fills rows that QTest runs, one at a time, through the slot of the
 * same name, read back with QFETCH. Every time-dependent rule receives kNow rather than the clock,
 * and helpers turn result lists into id lists so cases compare plain numbers.
 */
#include "sales/balance.h"
#include "sales/client_account.h"
#include "sales/client_rules.h"
#include "sales/vente_register.h"

#include "support/exact.h"

#include <QTest>

using namespace velmora;
using namespace velmora::sales;
using velmora::test::exact;

namespace {

// A fixed "now" passed to every rule that reads the current time, so the recency boundaries do not
// depend on when the test runs.
const QDateTime kNow(QDate(2026, 12, 15), QTime(10, 15));

// The creation stamp is fixed and differs from kNow, so the edit case of buildClient can tell a
// carried-over createdAt from a fresh one.
Client client(qint64 id, const QString& nom, const QString& email, const QString& telephone, const QString& adresse)
{
    Client c;
    c.id = id;
    c.nom = nom;
    c.email = email;
    c.telephone = telephone;
    c.adresse = adresse;
    c.createdAt = QDateTime(QDate(2026, 1, 1), QTime(8, 0));
    return c;
}

// The read order is 5, 22, 3, 14, 9. Two clients share the name "Ali" to expose tie handling, and
// names start with a capital, a lower case letter or an accented capital. "22" appears in an id,
// two telephones and one address.
QList<Client> register_()
{
    return {
        client(5, QStringLiteral("awa"), QStringLiteral("awa@x.bf"), QStringLiteral("70 22 10 00"), QStringLiteral("Gounghin")),
        client(22, QStringLiteral("Zoé"), QStringLiteral("zoe@x.bf"), QStringLiteral("76 00 00 01"), QStringLiteral("Dapoya")),
        client(3, QStringLiteral("Éric"), QStringLiteral("b@x.bf"), QStringLiteral("66 00 00 02"), QStringLiteral("Paspanga")),
        client(14, QStringLiteral("Ali"), QStringLiteral("ali@x.bf"), QStringLiteral("75 00 22 03"), QStringLiteral("Cissin")),
        client(9, QStringLiteral("Ali"), QStringLiteral("c@x.bf"), QStringLiteral("71 00 00 04"), QStringLiteral("Tampouy 22")),
    };
}

// filterClients returns positions into the sorted rows, not ids, so this maps each position back
// to its client id and keeps the order; a missing id reads as 0, which no register client uses.
QList<qint64> ids(const QList<ClientRow>& rows, const QList<int>& shown)
{
    QList<qint64> out;
    for (int i : shown)
        out << rows.at(i).client.id.value_or(0);
    return out;
}

// Only id, client id, date and total are set; the last two optional fields stay empty.
Vente vente(qint64 id, qint64 clientId, const QDateTime& date, double total)
{
    return Vente { id, clientId, date, total, std::nullopt, std::nullopt };
}

// createdAt is a millisecond count since the epoch, as accountFilters passes it with
// toMSecsSinceEpoch, and it stays empty unless given.
Payment payment(qint64 id, qint64 venteId, double amount, std::optional<qint64> createdAt = std::nullopt)
{
    return Payment { id, venteId, amount, createdAt, std::nullopt, std::nullopt };
}

// Serves both Vente and Payment results, keeping list order; a missing id reads as 0.
template <typename R> QList<qint64> idsOf(const QList<R>& records)
{
    QList<qint64> out;
    for (const R& r : records)
        out << r.id.value_or(0);
    return out;
}

} // namespace

// QTest runs each private slot as a test function, feeding it every row of the matching _data
// slot.
class TestClientRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Enums travel through the table as int and are cast back with ClientSort(sort) in the test
    // slot.
    void searchAndSort_data()
    {
        QTest::addColumn<int>("sort");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QList<qint64>>("expected");
        // Capitals before lower case, accented capitals after "z"; equal names keep the read order.
        QTest::newRow("name ascending") << int(ClientSort::Nom) << true << "" << QList<qint64> { 14, 9, 22, 5, 3 };
        // Descending reverses the names but not the two Ali rows: 14 still precedes 9. The result
        // is therefore not the ascending list read backwards.
        QTest::newRow("name descending, ties in read order")
            << int(ClientSort::Nom) << false << "" << QList<qint64> { 3, 5, 22, 14, 9 };
        // Ids compare as numbers; a text comparison would put "14" and "22" before "3".
        QTest::newRow("id as integers") << int(ClientSort::Id) << true << "" << QList<qint64> { 3, 5, 9, 14, 22 };
        QTest::newRow("email") << int(ClientSort::Email) << true << "" << QList<qint64> { 14, 5, 3, 9, 22 };
        // Descending by telephone: 76, 75, 71, 70, 66.
        QTest::newRow("telephone") << int(ClientSort::Telephone) << false << "" << QList<qint64> { 22, 14, 9, 5, 3 };
        // Cissin, Dapoya, Gounghin, Paspanga, then "Tampouy 22".
        QTest::newRow("adresse") << int(ClientSort::Adresse) << true << "" << QList<qint64> { 14, 22, 5, 3, 9 };
        // 22: the id 22 and every telephone or address holding 22.
        QTest::newRow("search 22") << int(ClientSort::Id) << true << "22" << QList<qint64> { 5, 9, 14, 22 };
        // "ÉRIC" finds "Éric", so case folding must also cover accented capitals.
        QTest::newRow("search is case-blind") << int(ClientSort::Nom) << true << "ÉRIC" << QList<qint64> { 3 };
        QTest::newRow("search in email") << int(ClientSort::Nom) << true << "zoe@" << QList<qint64> { 22 };
        QTest::newRow("no field joins the next") << int(ClientSort::Nom) << true << "awaawa" << QList<qint64> {};
    }
    void searchAndSort()
    {
        QFETCH(int, sort);
        QFETCH(bool, ascending);
        QFETCH(QString, search);
        QFETCH(QList<qint64>, expected);
        // Sorting happens once, before filtering, so matches come out in the sort order.
        const QList<ClientRow> rows = prepareClients(register_(), ClientSort(sort), ascending);
        QCOMPARE(ids(rows, filterClients(rows, search)), expected);
    }

    void clientForm_data()
    {
        // An empty QString in the errors column means that field has no error.
        QTest::addColumn<QStringList>("fields"); // nom, email, telephone, adresse
        QTest::addColumn<QStringList>("errors");
        const QStringList none { QString(), QString(), QString(), QString() };
        QTest::newRow("valid") << QStringList { "Awa", "awa.k@mail.bf", "70", "Ouaga" } << none;
        // Values made only of blanks, including a lone new line, count as missing, so blanks are
        // stripped before the required check.
        QTest::newRow("all blank") << QStringList { " ", "", "  ", "\n" }
                                   << QStringList { "Le nom est requis", "L'email est requis", "Le téléphone est requis",
                                          "L'adresse est requise" };
        // Without a dot after the "@", the domain is rejected.
        QTest::newRow("email without domain") << QStringList { "Awa", "awa@mail", "70",
            "Ouaga" } << QStringList { QString(), "Veuillez saisir un email valide", QString(), QString() };
        // The email is checked as given, not trimmed: blanks around an otherwise valid address
        // make it invalid.
        QTest::newRow("email with blanks around") << QStringList { "Awa", " awa@mail.bf ", "70",
            "Ouaga" } << QStringList { QString(), "Veuillez saisir un email valide", QString(), QString() };
        QTest::newRow("email ending in a new line") << QStringList { "Awa", "awa@mail.bf\n", "70",
            "Ouaga" } << QStringList { QString(), "Veuillez saisir un email valide", QString(), QString() };
        // A two-letter top-level domain such as "bf" passes elsewhere, while five letters is
        // rejected.
        QTest::newRow("top-level domain of 5") << QStringList { "Awa", "awa@mail.abcde", "70",
            "Ouaga" } << QStringList { QString(), "Veuillez saisir un email valide", QString(), QString() };
        // Dashes, dots and underscores are accepted before the "@", and dashes, digits and
        // sub-domains after it.
        QTest::newRow("dashes, dots and underscores") << QStringList { "Awa", "a-w.a_k@sub-1.mail.bf", "70", "Ouaga" } << none;
    }
    // Each row must have four fields, since fields.at(3) is read. isEmpty is expected true exactly
    // when all four messages are empty.
    void clientForm()
    {
        QFETCH(QStringList, fields);
        QFETCH(QStringList, errors);
        const ClientForm form { fields.at(0), fields.at(1), fields.at(2), fields.at(3) };
        const ClientFormErrors e = validateClientForm(form);
        QCOMPARE((QStringList { e.nom, e.email, e.telephone, e.adresse }), errors);
        QCOMPARE(e.isEmpty(), errors == QStringList({ QString(), QString(), QString(), QString() }));
    }

    // With no old client, buildClient creates: no id, createdAt set to now, no updatedAt. With an
    // old client it keeps the id and createdAt and sets updatedAt to now. Nom, telephone and
    // adresse are trimmed in both cases.
    void buildClientTrimsAndStamps()
    {
        const ClientForm form { QStringLiteral(" Awa "), QStringLiteral("awa@x.bf"), QStringLiteral(" 70 "),
            QStringLiteral(" Ouaga ") };
        const Client created = buildClient(form, std::nullopt, kNow);
        QVERIFY(!created.id);
        QCOMPARE(created.nom, QStringLiteral("Awa"));
        QCOMPARE(created.telephone, QStringLiteral("70"));
        QCOMPARE(created.adresse, QStringLiteral("Ouaga"));
        QCOMPARE(created.createdAt, kNow);
        QVERIFY(!created.updatedAt);

        const Client old = client(8, QStringLiteral("Old"), QStringLiteral("o@x.bf"), QStringLiteral("1"), QStringLiteral("A"));
        const Client edited = buildClient(form, old, kNow);
        QCOMPARE(edited.id.value_or(0), qint64(8));
        QCOMPARE(edited.createdAt, old.createdAt);
        QCOMPARE(edited.updatedAt.value_or(QDateTime()), kNow);
    }

    void invoiceSearch_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QList<qint64>>("expected");
        // Only client 7's sales, ordered by date (2 March, 10 March, 1 April), not by id, which
        // would give 1, 2, 4.
        QTest::newRow("all of the client's, in order") << "" << QList<qint64> { 4, 1, 2 };
        QTest::newRow("month of the long form") << "2025-03" << QList<qint64> { 4, 1 };
        // Dates are searched in their year-month-day form only, so a day/month text finds nothing.
        QTest::newRow("day/month is not the long form") << "10/03" << QList<qint64> {};
        // The time is searched with seconds and milliseconds; sale 3 has the same time but belongs
        // to client 8.
        QTest::newRow("time") << "14:05:00.000" << QList<qint64> { 1 };
        // A whole total is searched as "1500.0", so the decimal part is part of the searched text.
        QTest::newRow("total as a real") << "1500.0" << QList<qint64> { 4 };
        // "75" is found inside the total 750 and nowhere else.
        QTest::newRow("part of a total") << "75" << QList<qint64> { 2 };
    }
    void invoiceSearch()
    {
        QFETCH(QString, search);
        QFETCH(QList<qint64>, expected);
        // Sale 3 shares sale 1's date and sale 4's total, so the date, time and total rows also
        // show that another client's sales are dropped.
        const QList<Vente> ventes { vente(4, 7, QDateTime(QDate(2025, 3, 2), QTime(9, 0)), 1500),
            vente(1, 7, QDateTime(QDate(2025, 3, 10), QTime(14, 5)), 2000.25),
            vente(3, 8, QDateTime(QDate(2025, 3, 10), QTime(14, 5)), 1500),
            vente(2, 7, QDateTime(QDate(2025, 4, 1), QTime(8, 0)), 750) };
        QCOMPARE(idsOf(clientInvoices(ventes, 7, search)), expected);
    }

    // Boundaries of "Récents" (whole days elapsed, at most 7) and "Montant élevé" (above 100).
    void accountFilters_data()
    {
        QTest::addColumn<int>("filter");
        // Ages are in milliseconds.
        QTest::addColumn<qint64>("ageMs"); // now - date
        QTest::addColumn<double>("amount");
        QTest::addColumn<bool>("kept");
        const qint64 hour = 3600000;
        const qint64 day = 24 * hour;
        QTest::newRow("recent: 7 days 23 hours") << int(AccountFilter::Recents) << 7 * day + 23 * hour << 50.0 << true;
        // Whole days are counted by truncation: 8 days less 1 ms is still 7 whole days, so the
        // sale is kept; exactly 8 days is 8 and is dropped.
        QTest::newRow("recent: 8 days less 1 ms") << int(AccountFilter::Recents) << 8 * day - 1 << 50.0 << true;
        QTest::newRow("recent: 8 days") << int(AccountFilter::Recents) << 8 * day << 50.0 << false;
        QTest::newRow("recent: a year") << int(AccountFilter::Recents) << 365 * day << 50.0 << false;
        // A date after now has a negative age and is kept.
        QTest::newRow("recent: in the future") << int(AccountFilter::Recents) << -30 * day << 50.0 << true;
        // "Montant élevé" needs strictly more than 100.
        QTest::newRow("high: exactly 100") << int(AccountFilter::MontantEleve) << qint64(0) << 100.0 << false;
        QTest::newRow("high: 100.5") << int(AccountFilter::MontantEleve) << qint64(0) << 100.5 << true;
        QTest::newRow("high: negative") << int(AccountFilter::MontantEleve) << qint64(0) << -500.0 << false;
        // Tous keeps any age and amount.
        QTest::newRow("all: old and small") << int(AccountFilter::Tous) << 900 * day << 1.0 << true;
    }
    void accountFilters()
    {
        QFETCH(int, filter);
        QFETCH(qint64, ageMs);
        QFETCH(double, amount);
        QFETCH(bool, kept);
        // The sale and the payment get the same date and amount, so both filters are held to the
        // same expected result.
        const QDateTime date = kNow.addMSecs(-ageMs);
        const QList<Vente> ventes { vente(1, 1, date, amount) };
        const QList<Payment> payments { payment(1, 1, amount, date.toMSecsSinceEpoch()) };
        QCOMPARE(filterAccountVentes(ventes, QString(), AccountFilter(filter), kNow).size(), kept ? 1 : 0);
        QCOMPARE(filterAccountPayments(payments, QString(), AccountFilter(filter), kNow).size(), kept ? 1 : 0);
    }

    void accountSearch()
    {
        // The payments' amounts are 50, 1200, 512, 7.5 and 21.
        const QList<Payment> payments { payment(12, 1, 50), payment(3, 1, 1200), payment(4, 2, 512), payment(5, 2, 7.5),
            payment(6, 3, 21) };
        // "12" is found in payment 12's id and in the amounts 1200 and 512; results keep list
        // order.
        QCOMPARE(idsOf(filterAccountPayments(payments, QStringLiteral("12"), AccountFilter::Tous, kNow)),
            (QList<qint64> { 12, 3, 4 }));
        // Only 7.5 shows ".5"; whole amounts do not.
        QCOMPARE(idsOf(filterAccountPayments(payments, QStringLiteral(".5"), AccountFilter::Tous, kNow)), (QList<qint64> { 5 }));
        // Search then filter; a payment without createdAt dates from 1970.
        QCOMPARE(idsOf(filterAccountPayments(payments, QStringLiteral("2"), AccountFilter::MontantEleve, kNow)),
            (QList<qint64> { 3, 4 }));
        // No payment here has createdAt, so none is recent.
        QCOMPARE(filterAccountPayments(payments, QString(), AccountFilter::Recents, kNow).size(), 0);

        const QList<Vente> ventes { vente(15, 1, kNow, 300), vente(2, 1, kNow.addDays(-10), 1500), vente(7, 1, kNow, 99.5) };
        QCOMPARE(idsOf(filterAccountVentes(ventes, QStringLiteral("1500.0"), AccountFilter::Tous, kNow)), (QList<qint64> { 2 }));
        QCOMPARE(
            idsOf(filterAccountVentes(ventes, QStringLiteral("5"), AccountFilter::Recents, kNow)), (QList<qint64> { 15, 7 }));
    }

    // "Solde Restant" adds the remaining amounts, so an overpaid sale lowers it; a sale is
    // "Payée" when nothing remains, "Terminée" only when paid equals the total exactly.
    void accountTotalsAndStatus()
    {
        // Sale 1 is overpaid by 1000, sale 2 still owes 2000, and sale 3 is paid in two parts.
        const QList<Vente> ventes { vente(1, 1, kNow, 5000), vente(2, 1, kNow, 3000), vente(3, 1, kNow, 0.3) };
        const PaidAmounts paid
            = paidAmounts({ payment(1, 1, 6000), payment(2, 2, 1000), payment(3, 3, 0.1), payment(4, 3, 0.2) });
        const AccountTotals t = accountTotals(ventes, paid);
        QCOMPARE(exact(t.facture), exact(8000.3));
        // Each sale's payments are summed first, then the sales are added.
        QCOMPARE(exact(t.paye), exact(6000.0 + 1000.0 + (0.1 + 0.2)));
        QCOMPARE(exact(t.solde), exact(-1000.0 + 2000.0 + (0.3 - (0.1 + 0.2))));
        QCOMPARE(exact(remaining(5000, paidOf(paid, 1))), exact(-1000.0));
        QVERIFY(isSettled(5000, paidOf(paid, 1)));
        QVERIFY(!isSettled(3000, paidOf(paid, 2)));
        QVERIFY(!isPaidExactly(5000, paidOf(paid, 1)));
        QVERIFY(isSettled(0.3, paidOf(paid, 3))); // 0.1 + 0.2 is a hair above 0.3
        QVERIFY(!isPaidExactly(0.3, paidOf(paid, 3)));
        // With no sales, facture is 0.
        QCOMPARE(accountTotals({}, paid).facture, 0.0);
    }

    // The confirmations before a deletion tell what would be lost from view: what the client
    // still owes (remaining above 0, sale by sale), and that a sale's payments stay recorded.
    void deletionMessages_data()
    {
        // Each inner list holds the sale's total followed by its payments.
        QTest::addColumn<QList<QList<double>>>("ventes"); // each: the total, then its payments
        QTest::addColumn<QString>("client");
        const QString base = QStringLiteral("Voulez-vous vraiment supprimer cet client ?");
        QTest::newRow("no sale") << QList<QList<double>> {} << base;
        // All remaining amounts are at most 0, so no debt is mentioned.
        QTest::newRow("settled, overpaid, paid a hair above")
            << QList<QList<double>> { { 500, 500 }, { 1000, 1200 }, { 0.3, 0.1, 0.2 } } << base;
        // 3000 - 1000 leaves 2000 on one sale; the settled sale is not counted. Thousands are
        // grouped with a space.
        QTest::newRow("one sale") << QList<QList<double>> { { 3000, 1000 }, { 500, 500 } }
                                  << base + "\n\nCe client doit encore 2 000 FCFA sur 1 vente.";
        // 2000 + 1500 gives 3500 over two sales, and the overpaid sale's -200 is not subtracted;
        // the plural "ventes" follows the count.
        QTest::newRow("an overpaid sale takes nothing off") << QList<QList<double>> { { 3000, 1000 }, { 1500 }, { 1000, 1200 } }
                                                            << base + "\n\nCe client doit encore 3 500 FCFA sur 2 ventes.";
        // About 0.2 + 1234567.6 gives roughly 1234567.8, shown rounded as 1 234 568.
        QTest::newRow("fractions, grouped and rounded") << QList<QList<double>> { { 0.3, 0.1 }, { 1234567.6 } }
                                                        << base + "\n\nCe client doit encore 1 234 568 FCFA sur 2 ventes.";
    }
    void deletionMessages()
    {
        QFETCH(QList<QList<double>>, ventes);
        QFETCH(QString, client);
        QList<Vente> list;
        QList<Payment> payments;
        // Sales are numbered from 1 in table order, and payment ids run on consecutively across
        // all sales.
        for (int i = 0; i < ventes.size(); ++i) {
            list << vente(i + 1, 1, kNow, ventes.at(i).first());
            for (double amount : ventes.at(i).mid(1))
                payments << payment(payments.size() + 1, i + 1, amount);
        }
        const PaidAmounts paid = paidAmounts(payments);
        QCOMPARE(clientDeletionMessage(creances(list, paid)), client);
    }
    void saleDeletionMessage()
    {
        const QString base = QStringLiteral("Voulez-vous vraiment supprimer cette vente ?");
        // With no amount given, only the question is shown.
        QCOMPARE(venteDeletionMessage(std::nullopt), base);
        // 1500.5 is shown as 1 501, so this half rounds up.
        QCOMPARE(venteDeletionMessage(1500.5), base + "\n\nLes paiements de cette vente (1 501 FCFA) resteront enregistrés.");
    }

    // Each sale's amounts are added from 0.0 in payment id order, whatever the list order.
    void paidAmountsAddInIdOrder_data()
    {
        QTest::addColumn<QList<double>>("amountsById"); // payment ids 1, 2, 3... of sale 1
        QTest::addColumn<QList<int>>("listOrder"); // positions, as the list gives them
        QTest::addColumn<double>("paid");
        // Summed by id: 0.1 + 0.2 = 0.30000000000000004, and adding 0.3 gives 0.6000000000000001.
        // The list order (0.3 first) would give a different sum.
        QTest::newRow("0.1, 0.2, 0.3") << QList<double> { 0.1, 0.2, 0.3 } << QList<int> { 2, 0, 1 } << 0.6000000000000001;
        // 0.3 + 0.2 = 0.5, and adding 0.1 gives 0.6.
        QTest::newRow("0.3, 0.2, 0.1") << QList<double> { 0.3, 0.2, 0.1 } << QList<int> { 0, 1, 2 } << 0.6;
        // 1e16 + 1 rounds back to 1e16 in a double, so each 1.0 is lost.
        QTest::newRow("big and small") << QList<double> { 1e16, 1.0, 1.0 } << QList<int> { 1, 2, 0 } << 1e16;
        // 1 + 1 = 2 first, and 2 + 1e16 is representable, giving 1.0000000000000002e16.
        QTest::newRow("small first") << QList<double> { 1.0, 1.0, 1e16 } << QList<int> { 2, 1, 0 } << 1.0000000000000002e16;
    }
    void paidAmountsAddInIdOrder()
    {
        QFETCH(QList<double>, amountsById);
        QFETCH(QList<int>, listOrder);
        QFETCH(double, paid);
        // A payment of sale 2 with a high id comes first in the list, to check that sales do not
        // mix.
        QList<Payment> payments { payment(100, 2, 5) };
        // Appends in listOrder, so payment ids appear out of order in the list.
        for (int i : listOrder)
            payments.append(payment(i + 1, 1, amountsById.at(i)));
        const PaidAmounts amounts = paidAmounts(payments);
        QCOMPARE(exact(amounts.value(1)), exact(paid));
        QCOMPARE(amounts.value(2), 5.0);
        // A sale with no payments has no entry, yet paidOf returns 0.0 for it.
        QVERIFY(!amounts.contains(3));
        QCOMPARE(paidOf(amounts, 3), 0.0);
    }
};

// QTEST_GUILESS_MAIN runs the slots without a GUI application. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestClientRules)
#include "test_client_rules.moc"
