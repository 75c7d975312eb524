/*
 * Tests the in-memory sales and payments registers behind the sales screens, plus payment amount
 * validation and the payment builders. Each register is filled by setData with its rows, the
 * related sales and the clients. Its filter returns row indexes into that data in the chosen sort,
 * and idsOf maps those indexes back to ids for comparison. Most tests build rows in memory with
 * the helpers below. statusAndRemaining alone goes through the test database, so that the paid
 * amounts come from the one-query read. The figure and date tests pass a fixed "now" so that
 * window edges land exactly.
 */
#include "sales/payment_db.h"
#include "sales/payment_register.h"
#include "sales/vente_db.h"
#include "sales/vente_register.h"
#include "support/exact.h"
#include "support/test_env.h"
#include "ui/sales/sales_gui.h"
#include "util/clock.h"
#include "util/format.h"

#include <QTest>

using namespace velmora;
using namespace velmora::sales;
using velmora::test::exact;
using velmora::test::TestEnv;

namespace {

// A client with the given id and name; the other fields are fixed filler.
Client client(qint64 id, const QString& nom)
{
    Client c;
    c.id = id;
    c.nom = nom;
    c.email = QStringLiteral("c@x.bf");
    c.telephone = QStringLiteral("70000000");
    c.adresse = QStringLiteral("Ouaga");
    return c;
}

Vente vente(qint64 id, qint64 clientId, double total, const QDateTime& date)
{
    return Vente { id, clientId, date, total, date.toMSecsSinceEpoch(), std::nullopt };
}

Payment payment(qint64 id, qint64 venteId, double amount, std::optional<QString> note = std::nullopt, qint64 createdAt = 0)
{
    // createdAt defaults to 0, and editedPaymentLimit checks that an edit keeps that 0.
    return Payment { id, venteId, amount, createdAt, std::nullopt, std::move(note) };
}

QDateTime at(int y, int m, int d, int h = 12, int min = 0, int s = 0, int ms = 0)
{
    // The hour defaults to noon, so a date-only call lands mid-day, away from day boundaries.
    return QDateTime(QDate(y, m, d), QTime(h, min, s, ms));
}

// The shown values are row indexes into the sales given to setData; a row without an id maps to 0.
QList<qint64> idsOf(const VenteRegister& reg, const QList<int>& shown)
{
    QList<qint64> ids;
    for (int i : shown)
        ids << reg.vente(i).id.value_or(0);
    return ids;
}

QList<qint64> idsOf(const PaymentRegister& reg, const QList<int>& shown)
{
    QList<qint64> ids;
    for (int i : shown)
        ids << reg.payments().at(i).id.value_or(0);
    return ids;
}

} // namespace

class TestSalesRegister : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Paid amounts and statuses: "Terminée" only when paid equals the total exactly.
    void statusAndRemaining_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<QList<double>>("payments");
        QTest::addColumn<QString>("remaining");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("inPayees");
        // "paid in two" sums exactly to the total. "overpaid" leaves a negative remaining and
        // stays "En cours", since completion needs equality.
        QTest::newRow("paid in two") << 10000.0 << QList<double> { 4000, 6000 } << "0 FCFA"
                                     << "Terminée" << true;
        QTest::newRow("overpaid") << 1500.0 << QList<double> { 2000 } << "-500 FCFA"
                                  << "En cours" << false;
        QTest::newRow("part paid") << 10000.0 << QList<double> { 3000 } << "7 000 FCFA"
                                   << "En cours" << false;
        QTest::newRow("no payment") << 2500.0 << QList<double> {} << "2 500 FCFA"
                                    << "En cours" << false;
        // 0.1 + 0.2 is not 0.3: a sum that misses the total by a rounding stays "En cours".
        QTest::newRow("float sum") << 0.3 << QList<double> { 0.1, 0.2 } << "0 FCFA"
                                   << "En cours" << false;
        // 0.1 + 0.2 is exactly 0.30000000000000004 as a double, so this total is met bit for bit.
        // The remaining still prints as 0 FCFA in both float rows.
        QTest::newRow("float sum exact") << 0.30000000000000004 << QList<double> { 0.1, 0.2 } << "0 FCFA"
                                         << "Terminée" << true;
    }
    void statusAndRemaining()
    {
        QFETCH(double, total);
        QFETCH(QList<double>, payments);
        QFETCH(QString, remaining);
        QFETCH(QString, status);
        QFETCH(bool, inPayees);
        TestEnv env;
        const qint64 c = test::addClient(QStringLiteral("Awa"), QStringLiteral("70"));
        const qint64 v = test::addVente(c, total, Clock::now());
        // An unpaid second sale sits beside the tested one, so an amount counted against the wrong
        // sale would show. The tested sale is inserted first so that it is row 0.
        test::addVente(c, 999, Clock::now()); // another sale, never paid
        for (double a : payments)
            test::addPayment(v, a, Clock::now());
        // The register reads the paid amounts of all sales in one query.
        VenteRegister reg;
        reg.setData(VenteDB().getAllVentes(), PaymentDB().getPaidAmountsByVente(), { client(c, QStringLiteral("Awa")) });
        const int i = 0;
        QCOMPARE(reg.vente(i).id.value_or(0), v);
        // Paid and remaining must add back to the total exactly, with no rounding between them.
        QCOMPARE(exact(reg.paid(i)), exact(reg.vente(i).total - reg.remaining(i)));
        QCOMPARE(format::groupedFcfa(reg.remaining(i)), remaining);
        QCOMPARE(venteStatusText(reg.vente(i).total, reg.paid(i)), status);
        RegisterFilter f;
        f.status = VenteStatusFilter::Completed;
        // Completed and Pending split the rows: the sale appears in exactly one of them, matching
        // its status text.
        QCOMPARE(reg.filter(f, VenteSort::Id, true).contains(i), inPayees);
        f.status = VenteStatusFilter::Pending;
        QCOMPARE(reg.filter(f, VenteSort::Id, true).contains(i), !inPayees);
    }

    // Day by calendar, week and month as sliding windows; totals truncated before adding.
    void figures_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<qint64>("jour");
        QTest::addColumn<qint64>("semaine");
        QTest::addColumn<qint64>("mois");
        // now: 15/12/2026 10:15
        QTest::newRow("today early") << at(2026, 12, 15, 0, 0) << 1999LL << 1999LL << 1999LL;
        // The day is counted by calendar date, so 23:00 yesterday is out of the day but inside the
        // week and the month.
        QTest::newRow("yesterday 23:00") << at(2026, 12, 14, 23, 0) << 0LL << 1999LL << 1999LL;
        // The week is the 7 days back from now with the start excluded: exactly 7 days ago drops
        // out, and 1 ms later counts.
        QTest::newRow("7 days ago exactly") << at(2026, 12, 8, 10, 15) << 0LL << 0LL << 1999LL;
        QTest::newRow("7 days ago + 1 ms") << at(2026, 12, 8, 10, 15, 0, 1) << 0LL << 1999LL << 1999LL;
        // The month is the 30 days back with the same exclusive start, so exactly 30 days ago is
        // out and 29 days ago is in.
        QTest::newRow("30 days ago exactly") << at(2026, 11, 15, 10, 15) << 0LL << 0LL << 0LL;
        QTest::newRow("29 days ago") << at(2026, 11, 16, 10, 15) << 0LL << 0LL << 1999LL;
        // A sale later today, after now, still counts in all three.
        QTest::newRow("later today") << at(2026, 12, 15, 23, 59) << 1999LL << 1999LL << 1999LL;
    }
    void figures()
    {
        QFETCH(QDateTime, date);
        QFETCH(qint64, jour);
        QFETCH(qint64, semaine);
        QFETCH(qint64, mois);
        const QDateTime now = at(2026, 12, 15, 10, 15);
        VenteRegister reg;
        // Figures need only sale dates and totals, with no paid amounts or clients. 1999.99 counts
        // as 1999.
        reg.setData({ vente(1, 1, 1999.99, date) }, {}, {});
        const RegisterFigures f = reg.figures(now);
        QCOMPARE(f.jour, jour);
        QCOMPARE(f.semaine, semaine);
        QCOMPARE(f.mois, mois);
    }
    void figuresSumTruncatedTotals()
    {
        const QDateTime now = at(2026, 12, 15, 10, 15);
        VenteRegister reg;
        reg.setData({ vente(1, 1, 1999.99, now), vente(2, 1, 0.99, now), vente(3, 1, -2.5, now) }, {}, {});
        const auto f = reg.figures(now);
        // Each total is truncated toward zero before adding: 1999.99 becomes 1999, 0.99 becomes 0
        // and -2.5 becomes -2, for 1997.
        QCOMPARE(f.jour, 1999LL + 0 - 2);
    }

    // Date bounds: from the start of the start day to the last instant of the end day.
    void dateBounds_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<bool>("keptByStart");
        QTest::addColumn<bool>("keptByEnd");
        QTest::newRow("start day 00:00") << at(2025, 3, 10, 0, 0) << true << true;
        // A start bound drops everything before the start day's midnight, down to the last
        // millisecond of the day before.
        QTest::newRow("day before 23:59:59.999") << at(2025, 3, 9, 23, 59, 59, 999) << false << true;
        QTest::newRow("end day 23:59:58") << at(2025, 3, 10, 23, 59, 58) << true << true;
        // The end bound keeps the end day through its last millisecond; the next midnight is out.
        QTest::newRow("end day 23:59:59.999") << at(2025, 3, 10, 23, 59, 59, 999) << true << true;
        QTest::newRow("next day 00:00") << at(2025, 3, 11, 0, 0) << true << false;
    }
    void dateBounds()
    {
        QFETCH(QDateTime, date);
        QFETCH(bool, keptByStart);
        QFETCH(bool, keptByEnd);
        VenteRegister reg;
        reg.setData({ vente(1, 1, 100, date) }, {}, {});
        RegisterFilter start;
        start.start = QDate(2025, 3, 10);
        // Each bound is tried alone, with the other left unset.
        QCOMPARE(reg.filter(start, VenteSort::Date, false).size(), keptByStart ? 1 : 0);
        RegisterFilter end;
        end.end = QDate(2025, 3, 10);
        QCOMPARE(reg.filter(end, VenteSort::Date, false).size(), keptByEnd ? 1 : 0);
    }

    void search_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QList<qint64>>("ids");
        // The real text of the total: 1500 is written 1500.0; ids in decimal.
        QTest::newRow("total or id") << "1500" << QList<qint64> { 3, 15001 };
        // With the decimal point, only the total text 1500.0 matches, and id 15001 no longer does.
        QTest::newRow("decimal point") << "1500.0" << QList<qint64> { 3 };
        QTest::newRow("fraction") << "99.5" << QList<qint64> { 4 };
        // Client names match whatever the case.
        QTest::newRow("client name any case") << "AWA" << QList<qint64> { 3, 4 };
        // Sale 15001's client 9 is not in the list, so its name searches as empty. "inconnu"
        // therefore finds nothing, even though the shown name is "Client inconnu".
        QTest::newRow("unknown client is an empty name") << "inconnu" << QList<qint64> {};
        // Dates match as dd/MM/yyyy text.
        QTest::newRow("date text") << "10/03/2025" << QList<qint64> { 3 };
        // An empty search keeps every sale, here in ascending id order.
        QTest::newRow("empty") << "" << QList<qint64> { 3, 4, 15001 };
    }
    void search()
    {
        QFETCH(QString, search);
        QFETCH(QList<qint64>, ids);
        VenteRegister reg;
        reg.setData(
            { vente(3, 1, 1500, at(2025, 3, 10)), vente(4, 1, 99.5, at(2025, 3, 11)), vente(15001, 9, 20, at(2025, 3, 12)) }, {},
            { client(1, QStringLiteral("Awa Traoré")) });
        RegisterFilter f;
        f.search = search;
        QCOMPARE(idsOf(reg, reg.filter(f, VenteSort::Id, true)), ids);
        // The shown name of a client that isn't found falls back to "Client inconnu", unlike its
        // search text.
        QCOMPARE(reg.clientName(2), QStringLiteral("Client inconnu"));
    }

    void sorts_data()
    {
        QTest::addColumn<int>("sort");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QList<qint64>>("ids");
        // Clients: 1 "awa", 2 "Zoé", 3 "Bakary"; sale 14 has a client that is gone (empty name).
        QTest::newRow("client asc: empty, capitals, then lower case")
            << int(VenteSort::Client) << true << QList<qint64> { 14, 13, 12, 11 };
        // Descending is the exact reverse of ascending.
        QTest::newRow("client desc") << int(VenteSort::Client) << false << QList<qint64> { 11, 12, 13, 14 };
        // The totals are 10, 50, 300 and 900.
        QTest::newRow("total asc") << int(VenteSort::Total) << true << QList<qint64> { 13, 11, 14, 12 };
        // The dates run one day apart from sale 11 to sale 14, so newest first gives 14 down to
        // 11.
        QTest::newRow("date desc") << int(VenteSort::Date) << false << QList<qint64> { 14, 13, 12, 11 };
        QTest::newRow("id asc") << int(VenteSort::Id) << true << QList<qint64> { 11, 12, 13, 14 };
    }
    void sorts()
    {
        QFETCH(int, sort);
        QFETCH(bool, ascending);
        QFETCH(QList<qint64>, ids);
        VenteRegister reg;
        // Sales are given out of id order (12, 11, 14, 13), so every expected order comes from the
        // sort and not from the input.
        reg.setData({ vente(12, 2, 900, at(2025, 1, 2)), vente(11, 1, 50, at(2025, 1, 1)), vente(14, 7, 300, at(2025, 1, 4)),
                        vente(13, 3, 10, at(2025, 1, 3)) },
            {}, { client(1, QStringLiteral("awa")), client(2, QStringLiteral("Zoé")), client(3, QStringLiteral("Bakary")) });
        QCOMPARE(idsOf(reg, reg.filter({}, VenteSort(sort), ascending)), ids);
    }

    void clientFilterAndChips()
    {
        VenteRegister reg;
        const QList<Client> clients { client(1, QStringLiteral("Awa")), client(2, QStringLiteral("Moussa")) };
        reg.setData(
            { vente(1, 1, 10, at(2025, 1, 1)), vente(2, 2, 10, at(2025, 1, 1)), vente(3, 1, 10, at(2025, 1, 2)) }, {}, clients);
        RegisterFilter f;
        f.clientId = 1;
        // Client id 1 keeps sales 1 and 3 only.
        QCOMPARE(idsOf(reg, reg.filter(f, VenteSort::Id, true)), (QList<qint64> { 1, 3 }));
        // A client filter on its own already counts as a chip.
        QVERIFY(f.hasChips());
        f.start = QDate(2025, 3, 1);
        f.end = QDate(2025, 3, 31);
        f.status = VenteStatusFilter::Pending;
        QStringList texts;
        for (const auto& c : registerChips(f, clients))
            texts << c.text;
        // Chips come in a fixed order: start, end, client, status. Pending shows as "En attente".
        QCOMPARE(texts, (QStringList { "Du 01/03/2025", "Au 31/03/2025", "Client: Awa", "Statut: En attente" }));
        f.clientId = 99;
        f.status = VenteStatusFilter::Completed;
        // An unknown client id shows as "Inconnu", and Completed shows as "Payées".
        QCOMPARE(registerChips(f, clients).at(2).text, QStringLiteral("Client: Inconnu"));
        QCOMPARE(registerChips(f, clients).at(3).text, QStringLiteral("Statut: Payées"));
        RegisterFilter searchOnly;
        searchOnly.search = QStringLiteral("x");
        // A search text never makes a chip.
        QVERIFY(!searchOnly.hasChips());
    }

    // ---- payments register ----

    void paymentRemainingAndPending()
    {
        // Sale 10 000 paid 3 000 + 2 000; a payment of sale 99, which is gone.
        PaymentRegister reg;
        reg.setData({ payment(1, 5, 3000), payment(2, 5, 2000), payment(3, 99, 700) }, { vente(5, 1, 10000, at(2025, 1, 1)) },
            { client(1, QStringLiteral("Awa")) });
        // Sale 5 has 10000 - 3000 - 2000 = 5000 left.
        QCOMPARE(exact(reg.saleRemaining(5)), exact(5000));
        QCOMPARE(reg.clientName(5), QStringLiteral("Awa"));
        QCOMPARE(reg.clientName(99), QStringLiteral("Client inconnu"));
        // A sale that is gone counts as total 0, so its 700 payment leaves -700.
        QCOMPARE(exact(reg.saleTotal(99)), exact(0));
        QCOMPARE(exact(reg.saleRemaining(99)), exact(-700));
        const QList<int> all = reg.filter({}, PaymentSort::Id, true);
        QCOMPARE(reg.pendingCount(all), 2);
        const PaymentFigures f = reg.figures(all);
        QCOMPARE(f.count, 3);
        // The total is 3000 + 2000 + 700 = 5700, and the average is 5700 / 3 = 1900.
        QCOMPARE(exact(f.total), exact(5700));
        QCOMPARE(exact(f.average), exact(1900));
        // With no rows the average is 0 instead of a division by zero.
        QCOMPARE(reg.figures({}).count, 0);
        QCOMPARE(exact(reg.figures({}).average), exact(0));
        // Sale 5, at row 0 with 5000 left, is the only eligible sale.
        QCOMPARE(reg.eligibleVentes(), QList<int> { 0 });
    }

    void paymentFilters_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("minimum");
        QTest::addColumn<QString>("maximum");
        QTest::addColumn<QList<qint64>>("ids");
        // Notes match whatever the case; payments 15 and 16 have no note.
        QTest::newRow("word paiement") << "paiement"
                                       << "Tous"
                                       << ""
                                       << "" << QList<qint64> { 12, 13, 14 };
        // "12" matches payment 12's id, payment 15's amount 1200 and payment 16's sale id 12.
        QTest::newRow("12: id, sale, amount") << "12"
                                              << "Tous"
                                              << ""
                                              << "" << QList<qint64> { 12, 15, 16 };
        // Both clients are named Awa, so every payment of an existing sale matches. Payment 16,
        // whose sale 12 is gone, does not.
        QTest::newRow("client name") << "awa"
                                     << "Tous"
                                     << ""
                                     << "" << QList<qint64> { 12, 13, 14, 15 };
        // In the payments register a gone sale's client is searched as "Client inconnu", unlike in
        // the sales register.
        QTest::newRow("unknown client") << "inconnu"
                                        << "Tous"
                                        << ""
                                        << "" << QList<qint64> { 16 };
        // The client choice goes by name, so it takes both clients named Awa.
        QTest::newRow("same name, two clients") << ""
                                                << "Awa"
                                                << ""
                                                << "" << QList<qint64> { 12, 13, 14, 15 };
        // A minimum above the maximum keeps nothing; the bounds are not swapped.
        QTest::newRow("min above max") << ""
                                       << "Tous"
                                       << "1000"
                                       << "500" << QList<qint64> {};
        // A maximum that isn't a number is ignored, leaving only the minimum of 1000: amounts
        // 5000, 3000 and 1200.
        QTest::newRow("max not a number") << ""
                                          << "Tous"
                                          << "1000"
                                          << "abc" << QList<qint64> { 12, 13, 15 };
        // The same holds for the minimum: only the maximum of 600 applies, keeping 500 and 300.
        QTest::newRow("min not a number") << ""
                                          << "Tous"
                                          << "x"
                                          << "600" << QList<qint64> { 14, 16 };
        // Both bounds are inclusive, so 1200 to 1200 keeps payment 15.
        QTest::newRow("min inclusive") << ""
                                       << "Tous"
                                       << "1200"
                                       << "1200" << QList<qint64> { 15 };
        // "1000,5" doesn't parse, so no minimum applies and every payment stays.
        QTest::newRow("comma is no number") << ""
                                            << "Tous"
                                            << "1000,5"
                                            << "" << QList<qint64> { 12, 13, 14, 15, 16 };
    }
    void paymentFilters()
    {
        QFETCH(QString, search);
        QFETCH(QString, client);
        QFETCH(QString, minimum);
        QFETCH(QString, maximum);
        QFETCH(QList<qint64>, ids);
        PaymentRegister reg;
        reg.setData(
            { payment(12, 1, 5000, QStringLiteral("Paiement comptoir")), payment(13, 1, 3000, QStringLiteral("Paiement initial")),
                payment(14, 2, 500, QStringLiteral("Paiement Mobile Money • livré")), payment(15, 2, 1200),
                payment(16, 12, 300) },
            { vente(1, 1, 9000, at(2025, 1, 1)), vente(2, 2, 9000, at(2025, 1, 1)) },
            { ::client(1, QStringLiteral("Awa")), ::client(2, QStringLiteral("Awa")) });
        const PaymentFilter f { search, client, minimum, maximum };
        QCOMPARE(idsOf(reg, reg.filter(f, PaymentSort::Id, true)), ids);
        // The filter is inactive only with no search, client "Tous" and both bound texts empty,
        // whatever the bounds parse to.
        QCOMPARE(f.isActive(), !(search.isEmpty() && client == QLatin1String("Tous") && minimum.isEmpty() && maximum.isEmpty()));
    }

    // Each keystroke reuses the previous result when the text grows: the same rows as a fresh search.
    void paymentSearchWhileTyping()
    {
        const QList<Payment> payments { payment(1, 1, 1200, QStringLiteral("Paiement initial")),
            payment(2, 1, 500, QStringLiteral("Paiement comptoir")), payment(12, 2, 900), payment(3, 12, 75) };
        const QList<Vente> ventes { vente(1, 1, 9000, at(2025, 1, 1)), vente(2, 2, 900, at(2025, 1, 1)) };
        PaymentRegister typing;
        typing.setData(payments, ventes, { client(1, QStringLiteral("Awa")) });
        // The steps grow the text, shrink it, clear it and jump from "120" back to "1". Steps that
        // cannot build on the previous result are checked along with those that can.
        const QStringList steps { "p", "pa", "paiement", "paiement c", "paiement", "p", "", "1", "12", "120", "1", "a", "aw" };
        // Everything runs once with no client choice and once with Awa, and the same typing
        // register is kept across both.
        for (const QString& who : { QStringLiteral("Tous"), QStringLiteral("Awa") }) {
            for (const QString& text : steps) {
                // A new register for each step has no earlier search to build on.
                PaymentRegister fresh;
                fresh.setData(payments, ventes, { client(1, QStringLiteral("Awa")) });
                const PaymentFilter f { text, who, {}, {} };
                QCOMPARE(
                    idsOf(typing, typing.filter(f, PaymentSort::Id, true)), idsOf(fresh, fresh.filter(f, PaymentSort::Id, true)));
            }
        }
    }

    // Typed texts on a few hundred payments (notes in capitals, accents, none; fractional and
    // whole amounts; sales gone): each step equals a plain field-by-field search.
    void paymentSearchMatchesFieldByField_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("word on nearly every payment")
            << QStringList { "p", "pa", "paiement", "paiement 1", "paiement 12", "paiement 1" };
        // "3712" narrows to few or no payments before widening back to "37".
        QTest::newRow("narrowing to few") << QStringList { "3", "37", "371", "3712", "37" };
        // Capital and accented input is lowercased the same way as the notes.
        QTest::newRow("accents and capitals") << QStringList { "é", "ét", "éta", "ÉTAPE", "mob", "MOBILE" };
        QTest::newRow("amounts") << QStringList { ".", ".5", "0.25", "1500.0", "e+", "nan" };
        QTest::newRow("client names") << QStringList { "i", "in", "inconnu", "client inconnu", "awa", "zoé" };
        // No field contains the 0x1F character. Since the expected list tests each field alone,
        // these steps check that no match spans two fields.
        QTest::newRow("across two fields") << QStringList { "1\x1f",
            "0\x1f"
            "1",
            "\x1f" };
    }
    void paymentSearchMatchesFieldByField()
    {
        QFETCH(QStringList, steps);
        QList<Payment> payments;
        const QStringList notes { "Paiement %1", "PAIEMENT étape %1", "Mobile Money • %1", "", "Zoé paie %1" };
        // The 400 payments cycle through five notes, one of them empty and stored as no note.
        for (int i = 0; i < 400; ++i) {
            const QString note = notes.at(i % notes.size()).arg(i);
            // Every seventh amount has a fraction (i + 0.25), other multiples of 11 are near 1e21,
            // and the rest are whole multiples of 500.
            const double amount = i % 7 == 0 ? i + 0.25 : i % 11 == 0 ? 1e21 + i : 500.0 * (i % 9);
            // Sale ids run from 1 to 53 through i % 53.
            payments.append(payment(i + 1, 1 + i % 53, amount, note.isEmpty() ? std::nullopt : std::optional(note)));
        }
        QList<Vente> ventes;
        for (int v = 1; v <= 50; ++v) // sales 51 to 53 are gone
            ventes.append(vente(v, 1 + v % 4, 9000, at(2025, 1, 1)));
        // 1 + v % 4 also gives client 4, which is not in this list, so some existing sales have an
        // unknown client too.
        const QList<Client> clients { client(1, QStringLiteral("Awa")), client(2, QStringLiteral("Zoé")),
            client(3, QStringLiteral("Ibrahim")) };
        PaymentRegister reg;
        reg.setData(payments, ventes, clients);
        for (const QString& text : steps) {
            // The expected ids come from lowercasing the text and testing each field alone for
            // containment: id, shortest amount text, lowercased note, lowercased client name and
            // sale id.
            const QString needle = text.toLower();
            QList<qint64> expected;
            for (const Payment& p : payments) {
                const QStringList fields { QString::number(*p.id), format::shortestReal(p.amount),
                    p.note.value_or(QString()).toLower(), reg.clientName(p.venteId).toLower(), QString::number(p.venteId) };
                if (std::any_of(fields.begin(), fields.end(), [&](const QString& f) { return f.contains(needle); }))
                    expected.append(*p.id);
            }
            QCOMPARE(idsOf(reg, reg.filter({ text, QStringLiteral("Tous"), {}, {} }, PaymentSort::Id, true)), expected);
        }
    }

    void paymentSorts()
    {
        PaymentRegister reg;
        reg.setData({ payment(1, 2, 300, {}, 20), payment(2, 1, 100, {}, 30), payment(3, 3, 200, {}) },
            { vente(1, 1, 9000, at(2025, 1, 1)), vente(2, 2, 9000, at(2025, 1, 1)) },
            { client(1, QStringLiteral("bintou")), client(2, QStringLiteral("Ali")) });
        // By createdAt descending: 30, then 20, then payment 3 at the default 0.
        QCOMPARE(idsOf(reg, reg.filter({}, PaymentSort::CreatedAt, false)), (QList<qint64> { 2, 1, 3 }));
        // Amounts ascending: 100, 200, 300.
        QCOMPARE(idsOf(reg, reg.filter({}, PaymentSort::Amount, true)), (QList<qint64> { 2, 3, 1 }));
        // Sale ids descending: 3, 2, 1.
        QCOMPARE(idsOf(reg, reg.filter({}, PaymentSort::VenteId, false)), (QList<qint64> { 3, 1, 2 }));
        // "Ali" < "Client inconnu" < "bintou" in code-unit order.
        QCOMPARE(idsOf(reg, reg.filter({}, PaymentSort::Client, true)), (QList<qint64> { 1, 3, 2 }));
    }

    void eligibleSearch()
    {
        PaymentRegister reg;
        reg.setData({ payment(1, 21, 1000) },
            { vente(21, 1, 1000, at(2025, 1, 1)), vente(22, 1, 500, at(2025, 1, 1)), vente(123, 2, 1, at(2025, 1, 1)) },
            { client(1, QStringLiteral("Awa")), client(2, QStringLiteral("Moussa")) });
        // Sale 21 is fully paid (1000 of 1000) and never offered, so an empty search keeps rows 1
        // and 2.
        QCOMPARE(reg.searchEligible(QString()), (QList<int> { 1, 2 }));
        // "2" matches ids 22 and 123.
        QCOMPARE(reg.searchEligible(QStringLiteral("2")), (QList<int> { 1, 2 }));
        // Client names match whatever the case.
        QCOMPARE(reg.searchEligible(QStringLiteral("MOUS")), (QList<int> { 2 }));
        // "21" matches only the paid sale, so nothing is left.
        QCOMPARE(reg.searchEligible(QStringLiteral("21")), (QList<int> {}));
    }

    void amountValidation_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("limit");
        QTest::addColumn<QString>("message");
        // A negative limit in the table stands for no chosen sale and is passed as no limit at
        // all.
        const double none = -1;
        // Whitespace alone counts as blank.
        QTest::newRow("blank") << "  " << none << "Le montant est requis";
        QTest::newRow("not a number") << "abc" << none << "Le montant doit être un nombre positif";
        // A comma is not read as a decimal point.
        QTest::newRow("comma") << "12,5" << none << "Le montant doit être un nombre positif";
        QTest::newRow("zero") << "0" << none << "Le montant doit être un nombre positif";
        QTest::newRow("negative") << "-5" << none << "Le montant doit être un nombre positif";
        // The limit is printed in the message.
        QTest::newRow("above remaining") << "6000" << 5000.0 << "Le montant ne peut pas dépasser le reste à payer (5000 FCFA)";
        // A limit of 4999.5 prints rounded, as 5000.
        QTest::newRow("remaining rounded") << "6000" << 4999.5 << "Le montant ne peut pas dépasser le reste à payer (5000 FCFA)";
        QTest::newRow("equal to remaining") << "5000" << 5000.0 << "";
        // With no sale chosen there is no upper bound.
        QTest::newRow("no sale chosen") << "6000" << none << "";
        // Typed as the program prints amounts.
        QTest::newRow("blank grouping") << "5 000" << 5000.0 << "";
        // A no-break space also groups digits, so this reads as 5001 and exceeds 5000.
        QTest::newRow("no-break space") << QStringLiteral("5\u00A0001") << 5000.0
                                        << "Le montant ne peut pas dépasser le reste à payer (5000 FCFA)";
        // A narrow no-break space groups digits as well.
        QTest::newRow("narrow no-break space") << QStringLiteral("5\u202F000") << 5000.0 << "";
        // Groups must hold three digits, so "50 00" is rejected instead of being read as 5000.
        QTest::newRow("badly grouped") << "50 00" << none << "Le montant doit être un nombre positif";
    }
    void amountValidation()
    {
        QFETCH(QString, text);
        QFETCH(double, limit);
        QFETCH(QString, message);
        QCOMPARE(validatePaymentAmount(text, limit < 0 ? std::nullopt : std::optional<double>(limit)), message);
    }

    // A payment of 5 000 that settled its sale can be lowered: its own amount counts back.
    void editedPaymentLimit()
    {
        PaymentRegister reg;
        reg.setData({ payment(1, 5, 5000, QStringLiteral("x")), payment(2, 6, 3000) },
            { vente(5, 1, 5000, at(2025, 1, 1)), vente(6, 1, 10000, at(2025, 1, 1)) }, {});
        // Sale 5 has 0 left; adding back the payment's own 5000 gives a limit of 5000.
        const double limit = sales::editedPaymentLimit(reg.saleRemaining(5), 5000);
        QCOMPARE(validatePaymentAmount(QStringLiteral("4000"), limit), QString());
        QCOMPARE(validatePaymentAmount(QStringLiteral("5000"), limit), QString());
        QCOMPARE(validatePaymentAmount(QStringLiteral("5001"), limit),
            QStringLiteral("Le montant ne peut pas dépasser le reste à payer (5000 FCFA)"));
        // Sale 6 has 10000 - 3000 = 7000 left; adding back the edited 3000 gives 10000.
        const double other = sales::editedPaymentLimit(reg.saleRemaining(6), 3000);
        QCOMPARE(validatePaymentAmount(QStringLiteral("10001"), other),
            QStringLiteral("Le montant ne peut pas dépasser le reste à payer (10000 FCFA)"));
        // Amount and note are trimmed. Id, sale and createdAt come from the original payment, and
        // updatedAt takes the given time.
        const Payment edited
            = buildEditedPayment(reg.payments().at(0), QStringLiteral(" 4000 "), QStringLiteral("  corrigé "), 777);
        QCOMPARE(edited.id, std::optional<qint64>(1));
        QCOMPARE(edited.venteId, 5LL);
        QCOMPARE(exact(edited.amount), exact(4000));
        QCOMPARE(edited.note, std::optional<QString>(QStringLiteral("corrigé")));
        QCOMPARE(edited.createdAt, std::optional<qint64>(0));
        QCOMPARE(edited.updatedAt, std::optional<qint64>(777));
        // A blank note becomes no note. A new payment has no id and no updatedAt, and it takes the
        // given time as createdAt.
        const Payment fresh = buildNewPayment(6, QStringLiteral("2500"), QStringLiteral("   "), 888);
        QVERIFY(!fresh.id && !fresh.note && !fresh.updatedAt);
        QCOMPARE(fresh.createdAt, std::optional<qint64>(888));
        // Both builders parse grouped amounts.
        QCOMPARE(exact(buildNewPayment(6, QStringLiteral("2\u202F500"), QString(), 888).amount), exact(2500));
        QCOMPARE(exact(buildEditedPayment(edited, QStringLiteral("4 500"), QString(), 999).amount), exact(4500));
    }
};

QTEST_GUILESS_MAIN(TestSalesRegister)
#include "test_sales_register.moc"
