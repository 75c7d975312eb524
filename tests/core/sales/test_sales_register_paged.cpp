/*
 * Checks that the database-backed sales and payments registers, read page by page, match what the
 * in-memory VenteRegister and PaymentRegister compute from the same tables. A match means the same
 * ids in the same order, and the same counts, row fields, balances and figures. One TestEnv is
 * built in initTestCase and kept until cleanupTestCase, so every slot works on the same generated
 * shop. The data rows of writesAreSeenAtTheNextRead and the writes in
 * modelIsBuiltAgainWhenItMayBeStale therefore change what the slots after them see. The in-memory
 * registers hold only what setData was last given, so readMemory must run after any write and
 * before a comparison; compareAll does this itself.
 */
#include "database/database_service.h"
#include "database/sql.h"
#include "devtools/demo_generator.h"
#include "sales/registre_ventes_db.h"
#include "sales/sales_service.h"
#include "sales/vente_register.h"
#include "support/test_env.h"

#include <QSet>
#include <QTest>

#include <memory>

using namespace velmora;
using namespace velmora::sales;

namespace {

// Builds a local date and time, at noon unless an hour and minute are given, for fixed test
// moments.
QDateTime at(int y, int m, int d, int h = 12, int min = 0) { return QDateTime(QDate(y, m, d), QTime(h, min)); }

// The ids shown by the in-memory register for a filter and sort.
QList<qint64> memoryIds(const VenteRegister& reg, const RegisterFilter& f, VenteSort sort, bool ascending)
{
    QList<qint64> ids;
    // filter returns positions into the register in display order; each position is mapped to its
    // sale's id, with 0 for a sale without one so both sides stay comparable.
    for (int i : reg.filter(f, sort, ascending))
        ids << reg.vente(i).id.value_or(0);
    return ids;
}

// The same through the database, page by page.
QList<qint64> pagedIds(const RegisterFilter& f, VenteSort sort, bool ascending, int pageSize)
{
    QList<qint64> ids;
    // The count is read once and offsets step by pageSize. For example, 1,210 rows in pages of 250
    // are read at offsets 0, 250, 500, 750 and 1000, and the last page holds 210. A page that came
    // back short would shorten the list and fail the comparison.
    const int count = countRegister(f);
    for (int offset = 0; offset < count; offset += pageSize)
        for (const RegisterRow& r : registerPage(f, sort, ascending, offset, pageSize))
            ids << r.vente.id.value_or(0);
    return ids;
}

// Every row of the database path against the in-memory register: the same sale, client name,
// paid amount, status and payments flag.
QString rowFault(const VenteRegister& reg)
{
    // Maps each sale id to its position in memory, so rows from the database can be matched
    // whatever order the register keeps them in.
    QHash<qint64, int> index;
    for (int i = 0; i < reg.size(); ++i)
        index.insert(reg.vente(i).id.value_or(0), i);
    // A single page sized past the register's count takes every row at once. Extra rows in the
    // database then show up in the size check instead of being cut off by the page limit.
    const QList<RegisterRow> rows = registerPage({}, VenteSort::Id, true, 0, reg.size() + 10);
    if (rows.size() != reg.size())
        return QStringLiteral("%1 rows, %2 in memory").arg(rows.size()).arg(reg.size());
    for (const RegisterRow& r : rows) {
        // -1 marks an id the register does not hold.
        const int i = index.value(r.vente.id.value_or(0), -1);
        if (i < 0)
            return QStringLiteral("sale %1 not in memory").arg(r.vente.id.value_or(0));
        const Vente& v = reg.vente(i);
        // Amounts and the paid-in-full flag are compared exactly, with no tolerance. hasPayments
        // is compared with the presence of the sale's id in paidAmounts, not with a nonzero paid
        // amount.
        const bool same = r.vente.clientId == v.clientId && r.vente.date == v.date && r.vente.total == v.total
            && r.clientName() == reg.clientName(i) && r.paid == reg.paid(i) && r.paidExactly == reg.isPaid(i)
            && r.hasPayments == reg.paidAmounts().contains(*v.id);
        if (!same)
            return QStringLiteral("sale %1 differs").arg(*v.id);
    }
    // An empty string means every row matched; callers test isEmpty.
    return {};
}

QList<qint64> memoryPaymentIds(const PaymentRegister& reg, const PaymentFilter& f, PaymentSort sort, bool ascending)
{
    QList<qint64> ids;
    for (int i : reg.filter(f, sort, ascending))
        ids << reg.payments().at(i).id.value_or(0);
    return ids;
}

QList<qint64> pagedPaymentIds(const PaymentFilter& f, PaymentSort sort, bool ascending, int pageSize)
{
    QList<qint64> ids;
    // The same Selection of filter, sort and direction feeds the count and every page, so both see
    // the same rows.
    const RegistrePaiementsDB::Selection s { f, sort, ascending };
    const int count = RegistrePaiementsDB::count(DatabaseService().database(), s);
    for (int offset = 0; offset < count; offset += pageSize)
        for (const PaymentRow& r : RegistrePaiementsDB::page(DatabaseService().database(), s, offset, pageSize))
            ids << r.payment.id.value_or(0);
    return ids;
}

} // namespace

class TestSalesRegisterPaged : public QObject {
    Q_OBJECT
private:
    // Owns the test environment for all slots; cleanupTestCase resets it.
    std::unique_ptr<test::TestEnv> m_env;
    // Reference register for sales; it is stale after any write until readMemory runs again.
    VenteRegister m_memory;
    PaymentRegister m_payments;

    void readMemory()
    {
        // Both registers get fresh loads of the same tables, so they reflect every write made
        // since the last call.
        m_memory.setData(loadVentes(), loadPaidAmounts(), loadClients());
        m_payments.setData(loadPayments(), loadVentes(), loadClients());
    }

    // The payments register through the database against the in-memory rules: rows, sorts,
    // figures and what clients owe.
    void comparePayments(const QString& when, const PaymentFilter& f = {})
    {
        const QSqlDatabase db = DatabaseService().database();
        // sort is cast to PaymentSort over values 0 to 4, each in both directions: ten orders.
        for (int sort = 0; sort < 5; ++sort)
            for (bool ascending : { true, false }) {
                const QList<qint64> expected = memoryPaymentIds(m_payments, f, PaymentSort(sort), ascending);
                // Pages of 300 make the paging cross boundaries.
                QVERIFY2(pagedPaymentIds(f, PaymentSort(sort), ascending, 300) == expected,
                    qPrintable(QStringLiteral("%1: payments sort %2 %3").arg(when).arg(sort).arg(ascending)));
                // figures reports through pending how many of the filtered payments are still
                // pending. This is compared with pendingCount over the positions the register
                // shows.
                int pending = 0;
                const PaymentFigures a = RegistrePaiementsDB::figures(db, { f, PaymentSort(sort), ascending }, &pending);
                const QList<int> shown = m_payments.filter(f, PaymentSort(sort), ascending);
                const PaymentFigures b = m_payments.figures(shown);
                // Count, total and average must be equal exactly; the message prints totals to six
                // decimals so a small gap can be seen.
                QVERIFY2(a.count == b.count && a.total == b.total && a.average == b.average
                        && pending == m_payments.pendingCount(shown),
                    qPrintable(QStringLiteral("%1: payment figures %2 %3 / %4 %5")
                                   .arg(when)
                                   .arg(a.count)
                                   .arg(a.total, 0, 'f', 6)
                                   .arg(b.count)
                                   .arg(b.total, 0, 'f', 6)));
            }
        // A page of up to a million rows yields every payment matching f, in id order.
        const QList<PaymentRow> rows = RegistrePaiementsDB::page(db, { f, PaymentSort::Id, true }, 0, 1000000);
        for (const PaymentRow& r : rows) {
            const qint64 venteId = r.payment.venteId;
            // A payment is pending exactly when its sale still has something left to pay. Rows
            // whose sale is missing are checked the same way.
            QVERIFY2(r.clientNom == m_payments.clientName(venteId) && r.saleRemaining == m_payments.saleRemaining(venteId)
                    && r.pending == (m_payments.saleRemaining(venteId) > 0),
                qPrintable(QStringLiteral("%1: payment %2").arg(when).arg(*r.payment.id)));
        }
        // Each sale's balance and the sales still open to a payment, with a few searches.
        QSet<qint64> sales { 70000, 999999 };
        // Sale 70000 has a payment but no sale row, and 999999 has neither, so saleBalance must
        // answer for an absent sale as the register does. Every paid sale and every 37th sale are
        // added as well; duplicates fold in the set.
        for (const PaymentRow& r : rows)
            sales.insert(r.payment.venteId);
        for (int i = 0; i < m_payments.ventes().size(); i += 37)
            sales.insert(m_payments.ventes().at(i).id.value_or(0));
        for (qint64 venteId : std::as_const(sales)) {
            const SaleBalance b = RegistrePaiementsDB::saleBalance(db, venteId);
            QVERIFY2(b.total == m_payments.saleTotal(venteId) && b.paid == m_payments.salePaid(venteId)
                    && b.remaining == m_payments.saleRemaining(venteId) && b.clientNom == m_payments.clientName(venteId),
                qPrintable(QStringLiteral("%1: balance of sale %2").arg(when).arg(venteId)));
        }
        // An empty query, a digit, a name in capitals and a word held only in a note or nowhere.
        // The open sales must match searchEligible in order, not just in membership.
        for (const QString& query : { QString(), QStringLiteral("1"), QStringLiteral("AWA"), QStringLiteral("inconnu") }) {
            QList<qint64> expected;
            for (int i : m_payments.searchEligible(query))
                expected << m_payments.ventes().at(i).id.value_or(0);
            QList<qint64> open;
            const int count = RegistrePaiementsDB::countOpenSales(db, query);
            // Pages of 400 up to the count.
            for (int offset = 0; offset < count; offset += 400)
                for (const SaleBalance& b : RegistrePaiementsDB::openSales(db, query, offset, 400)) {
                    open << b.venteId;
                    // Each open sale's remaining amount must also match the register's.
                    QVERIFY2(b.remaining == m_payments.saleRemaining(b.venteId), qPrintable(QString::number(b.venteId)));
                }
            QVERIFY2(open == expected, qPrintable(QStringLiteral("%1: open sales for '%2'").arg(when, query)));
        }
        // Outstanding receivables: the amount, the number of clients and the number of sales must
        // all agree.
        const Creances a = RegistrePaiementsDB::creances(db);
        const Creances b = m_payments.creances();
        QVERIFY2(a.montant == b.montant && a.clients == b.clients && a.ventes == b.ventes,
            qPrintable(when + QStringLiteral(": creances")));
    }

    // A generated shop, then the rows the rules care about: fractional totals and payments whose
    // plain sum misses the total, an overpaid sale, a sale whose row cannot be read (no date), a client that is gone,
    // names that sort by code units (capitals, accents, an empty name, beyond the BMP), a payment
    // of no sale.
    void fillShop()
    {
        demo::GeneratorOptions o;
        o.seed = 7;
        o.now = QDateTime(QDate(2026, 12, 15), QTime(18, 0));
        o.days = 400;
        o.categories = 4;
        o.produits = 30;
        o.fournisseurs = 3;
        o.clients = 40;
        o.ventes = 1200;
        o.maxLines = 2;
        o.stocks = 20;
        o.depenses = 5;
        o.demandes = 5;
        // Generates a shop of 1200 sales over 400 days for 40 clients, with a fixed seed and
        // clock. The rows below come on top of it, with client ids from 9001 and sale ids from
        // 50001.
        demo::generate(o);
        // Statements go through sql::exec, outside the DB classes, as a write from any other path
        // would.
        const auto exec = [](const QString& statement, const QVariantList& binds = {}) { sql::exec(statement, binds); };
        const QStringList names { "awa", "Zoé", "Élise", "", "😀 Emoji", "\xEF\xBC\xA1 pleine chasse", "Bakary \"B\"" };
        // The seven names get ids 9001 to 9007 in list order, so each sale below picks a name by
        // its client id.
        for (int i = 0; i < names.size(); ++i)
            exec(QStringLiteral("INSERT INTO clients (id, nom, email, telephone, adresse, createdAt) VALUES (?, ?, 'c@x.bf', "
                                "'70000000', 'Ouaga', 0)"),
                { 9001 + i, names.at(i) });
        // The hand-made sales are dated at noon five days before the generator's now, except the
        // one without a date.
        const qint64 dec10 = at(2026, 12, 10).toMSecsSinceEpoch();
        exec(QStringLiteral("INSERT INTO ventes (id, clientId, date, total) VALUES (50001, 9001, ?, 1500)"), { dec10 });
        // A total of 0.3 paid as 0.1 and 0.2. In doubles, 0.1 + 0.2 is not 0.3, so a plain sum
        // compared with the total misses it.
        exec(QStringLiteral("INSERT INTO ventes (id, clientId, date, total) VALUES (50002, 9002, ?, 0.3)"), { dec10 });
        exec(QStringLiteral("INSERT INTO payments (venteId, amount) VALUES (50002, 0.1), (50002, 0.2)"));
        // Two halves of 99.5 that are exact in binary, so this sale is paid in full under any sum.
        exec(QStringLiteral("INSERT INTO ventes (id, clientId, date, total) VALUES (50003, 9003, ?, 99.5)"), { dec10 });
        exec(QStringLiteral("INSERT INTO payments (venteId, amount) VALUES (50003, 49.75), (50003, 49.75)"));
        // A NULL date gives the row that cannot be read as a sale.
        exec(QStringLiteral("INSERT INTO ventes (id, clientId, date, total) VALUES (50004, 9004, NULL, 700)"));
        // Client 777777 has no row, and 300 paid on a total of 250 overpays.
        exec(QStringLiteral("INSERT INTO ventes (id, clientId, date, total) VALUES (50005, 777777, ?, 250)"), { dec10 });
        exec(QStringLiteral("INSERT INTO payments (venteId, amount) VALUES (50005, 300)"));
        // A total of 15001 with no payment here except the -5 added below.
        exec(QStringLiteral("INSERT INTO ventes (id, clientId, date, total) VALUES (50006, 9005, ?, 15001)"), { dec10 });
        // A zero total with a zero payment.
        exec(QStringLiteral("INSERT INTO ventes (id, clientId, date, total) VALUES (50007, 9006, ?, 0)"), { dec10 });
        exec(QStringLiteral("INSERT INTO payments (venteId, amount) VALUES (50007, 0)"));
        // A total of 42 with no payment at all.
        exec(QStringLiteral("INSERT INTO ventes (id, clientId, date, total) VALUES (50008, 9007, ?, 42)"), { dec10 });
        // A payment tied to no sale.
        exec(QStringLiteral("INSERT INTO payments (venteId, amount) VALUES (NULL, 10)"));
        // Payments with createdAt 5, 7 and NULL, and notes in mixed case with accents and a quote
        // for the note searches. 70000 names a sale that does not exist.
        exec(QStringLiteral("INSERT INTO payments (venteId, amount, createdAt, note) VALUES (50001, 0.1, 5, 'Espèces ÉTÉ'), "
                            "(50001, 0.2, 5, 'MoBiLe \"money\"'), (70000, 25, 7, 'vente disparue'), (50006, -5, NULL, NULL)"));
    }

    void compareAll(const QString& when)
    {
        // Rereads memory first, so every comparison below is against the current tables.
        readMemory();
        comparePayments(when);
        const QString fault = rowFault(m_memory);
        QVERIFY2(fault.isEmpty(), qPrintable(when + QStringLiteral(": ") + fault));
        // The four sale sorts, each in both directions, read in pages of 250.
        for (int sort = 0; sort < 4; ++sort)
            for (bool ascending : { true, false })
                QVERIFY2(pagedIds({}, VenteSort(sort), ascending, 250) == memoryIds(m_memory, {}, VenteSort(sort), ascending),
                    qPrintable(QStringLiteral("%1: sort %2 %3").arg(when).arg(sort).arg(ascending)));
        // The count under each status filter must equal what the register shows for it.
        for (VenteStatusFilter status : { VenteStatusFilter::All, VenteStatusFilter::Completed, VenteStatusFilter::Pending }) {
            RegisterFilter f;
            f.status = status;
            QVERIFY2(countRegister(f) == m_memory.filter(f, VenteSort::Id, true).size(),
                qPrintable(QStringLiteral("%1: count of status %2").arg(when).arg(int(status))));
        }
        // A moment on the generator's last day, earlier than its now; day, week and month figures
        // are compared there.
        const QDateTime now = at(2026, 12, 15, 10, 15);
        const RegisterFigures a = registerFigures(now);
        const RegisterFigures b = m_memory.figures(now);
        QVERIFY2(a.jour == b.jour && a.semaine == b.semaine && a.mois == b.mois, qPrintable(when));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The environment must exist before fillShop writes, and it lives until cleanupTestCase so
        // all slots share this database.
        m_env = std::make_unique<test::TestEnv>();
        fillShop();
        readMemory();
        // The generator was asked for 1200 sales and more were inserted by hand, so the register
        // must hold more than 1200.
        QVERIFY(m_memory.size() > 1200);
    }
    void cleanupTestCase() { m_env.reset(); }

    void rowsSortsAndFiguresMatchTheRules() { compareAll(QStringLiteral("generated shop")); }

    // Every filter with a table of searches, in two sort orders, against the in-memory rules.
    void filtersAndSearches_data()
    {
        QTest::addColumn<QString>("search");
        // Numbers that hit ids and totals, a decimal form of a total, names in other cases and
        // accents, an emoji, a quote, date fragments, a dash, and text nothing holds.
        const char* searches[] = { "", "1", "15", "150", "1500.0", "1500", "0.3", "49", "awa", "AWA", "zoé", "ÉLISE", "élise",
            "😀", "ａ", "\"b\"", "/12/2026", "10/12", "-", "inconnu", "client", ".5", "e-", "zzzz" };
        // The empty search is tagged (empty) instead of having an empty row name.
        for (const char* s : searches)
            QTest::newRow(*s ? s : "(empty)") << QString::fromUtf8(s);
    }
    void filtersAndSearches()
    {
        QFETCH(QString, search);
        // No client filter, a named seeded client, a client id with no client row, and the first
        // sale's client.
        const QList<std::optional<qint64>> clients { std::nullopt, 9001, 777777, m_memory.vente(0).clientId };
        // Open, from-only, to-only and bounded date ranges.
        const QList<std::pair<std::optional<QDate>, std::optional<QDate>>> ranges { { std::nullopt, std::nullopt },
            { QDate(2026, 12, 10), std::nullopt }, { std::nullopt, QDate(2026, 6, 30) },
            { QDate(2026, 1, 1), QDate(2026, 3, 31) } };
        // Four clients by four ranges by three statuses gives 48 filters for each search row.
        for (const auto& client : clients)
            for (const auto& [start, end] : ranges)
                for (VenteStatusFilter status :
                    { VenteStatusFilter::All, VenteStatusFilter::Completed, VenteStatusFilter::Pending }) {
                    RegisterFilter f;
                    f.search = search;
                    f.clientId = client;
                    f.start = start;
                    f.end = end;
                    f.status = status;
                    const QList<qint64> expected = memoryIds(m_memory, f, VenteSort::Date, false);
                    // The count must match first, because pagedIds relies on it to know when to
                    // stop.
                    QCOMPARE(countRegister(f), int(expected.size()));
                    QCOMPARE(pagedIds(f, VenteSort::Date, false, 100), expected);
                    // The client sort is compared only when something matched.
                    if (!expected.isEmpty())
                        QCOMPARE(pagedIds(f, VenteSort::Client, true, 100), memoryIds(m_memory, f, VenteSort::Client, true));
                }
    }

    // The figures read again as the clock moves on (sales leave the week and the thirty days, a
    // new day starts) stay the rules' figures.
    void figuresFollowTheClock()
    {
        readMemory();
        // A minute apart, the day's last minute, just after midnight, days and weeks later, and
        // one moment before the hand-made sales. Together they take sales across the day, week and
        // thirty-day limits.
        for (const QDateTime& now : { at(2026, 12, 15, 10, 15), at(2026, 12, 15, 10, 16), at(2026, 12, 15, 23, 59),
                 at(2026, 12, 16, 0, 1), at(2026, 12, 20, 8, 0), at(2027, 1, 10, 12, 0), at(2026, 12, 1, 12, 0) }) {
            const RegisterFigures a = registerFigures(now);
            const RegisterFigures b = m_memory.figures(now);
            QVERIFY2(a.jour == b.jour && a.semaine == b.semaine && a.mois == b.mois,
                qPrintable(QStringLiteral("%1: %2 %3 %4 / %5 %6 %7")
                               .arg(now.toString(Qt::ISODate))
                               .arg(a.jour)
                               .arg(a.semaine)
                               .arg(a.mois)
                               .arg(b.jour)
                               .arg(b.semaine)
                               .arg(b.mois)));
        }
    }

    void paymentFiltersAndSearches_data()
    {
        // The client and both bounds are passed as text, as typed.
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("minimum");
        QTest::addColumn<QString>("maximum");
        QTest::addColumn<bool>("nonSoldees");
        QTest::newRow("all") << ""
                             << "Tous"
                             << ""
                             << "" << false;
        QTest::newRow("unpaid sales") << ""
                                      << "Tous"
                                      << ""
                                      << "" << true;
        QTest::newRow("unknown client") << ""
                                        << "Client inconnu"
                                        << ""
                                        << "" << false;
        QTest::newRow("named client") << ""
                                      << "awa"
                                      << ""
                                      << "" << false;
        QTest::newRow("no such client") << ""
                                        << "Personne"
                                        << ""
                                        << "" << false;
        // A lower bound written with a space between the thousands.
        QTest::newRow("range") << ""
                               << "Tous"
                               << "1 000"
                               << "50000" << false;
        // Bounds that are not numbers.
        QTest::newRow("unreadable bounds") << ""
                                           << "Tous"
                                           << "abc"
                                           << "xyz" << false;
        QTest::newRow("fraction") << "0.1"
                                  << "Tous"
                                  << ""
                                  << "" << false;
        QTest::newRow("note any case") << "ÉTÉ"
                                       << "Tous"
                                       << ""
                                       << "" << false;
        QTest::newRow("quote") << "\"money"
                               << "Tous"
                               << ""
                               << "" << false;
        QTest::newRow("inconnu") << "inconnu"
                                 << "Tous"
                                 << ""
                                 << "" << true;
        QTest::newRow("one digit") << "7"
                                   << "Tous"
                                   << ""
                                   << "500" << false;
        QTest::newRow("sale id") << "5000"
                                 << "Tous"
                                 << ""
                                 << "" << false;
        QTest::newRow("many matches") << "000"
                                      << "Tous"
                                      << ""
                                      << "" << false;
        QTest::newRow("nothing") << "zzzz"
                                 << "Tous"
                                 << ""
                                 << "" << false;
    }
    void paymentFiltersAndSearches()
    {
        QFETCH(QString, search);
        QFETCH(QString, client);
        QFETCH(QString, minimum);
        QFETCH(QString, maximum);
        QFETCH(bool, nonSoldees);
        // Earlier slots may have written, so the registers are reloaded before comparing.
        readMemory();
        PaymentFilter f;
        f.search = search;
        f.client = client;
        f.minimum = minimum;
        f.maximum = maximum;
        f.nonSoldees = nonSoldees;
        // The count for f must match the register before comparePayments runs the full comparison,
        // with the row's tag in its messages.
        const QList<qint64> expected = memoryPaymentIds(m_payments, f, PaymentSort::CreatedAt, false);
        QCOMPARE(
            RegistrePaiementsDB::count(DatabaseService().database(), { f, PaymentSort::CreatedAt, false }), int(expected.size()));
        comparePayments(QString::fromLatin1(QTest::currentDataTag()), f);
    }

    void aPageIsItsSliceOfTheWhole()
    {
        RegisterFilter f;
        f.search = QStringLiteral("2");
        // Sales matching 2 by total, descending; more than thirty are needed so the page at offset
        // 20 is full.
        const QList<qint64> all = memoryIds(m_memory, f, VenteSort::Total, false);
        QVERIFY(all.size() > 30);
        QList<qint64> page;
        for (const RegisterRow& r : registerPage(f, VenteSort::Total, false, 20, 10))
            page << *r.vente.id;
        // The page at offset 20 holding ten rows must equal positions 20 to 29 of the whole list.
        QCOMPARE(page, all.mid(20, 10));
        // An offset equal to the number of matches gives an empty page.
        QVERIFY(registerPage(f, VenteSort::Total, false, all.size(), 10).isEmpty());
    }

    // Writes through any path are seen at the next read: the triggers queue what they touch.
    void writesAreSeenAtTheNextRead_data()
    {
        // Rows run in order on the shared database and build on one another. Sale 60001 is made
        // and paid, its payment is changed, then moved to 50001, and then 50001's payments are
        // deleted.
        QTest::addColumn<QString>("statement");
        QTest::newRow("new sale") << "INSERT INTO ventes (id, clientId, date, total) VALUES (60001, 9001, 1765800000000, 800)";
        QTest::newRow("payment completes it") << "INSERT INTO payments (venteId, amount) VALUES (60001, 800)";
        QTest::newRow("payment changed") << "UPDATE payments SET amount = 799 WHERE venteId = 60001";
        QTest::newRow("payment moved") << "UPDATE payments SET venteId = 50001 WHERE venteId = 60001";
        QTest::newRow("payment deleted") << "DELETE FROM payments WHERE venteId = 50001";
        QTest::newRow("total changed") << "UPDATE ventes SET total = 15000 WHERE id = 50001";
        QTest::newRow("client renamed") << "UPDATE clients SET nom = 'Aminata' WHERE id = 9001";
        // Sale 50002 belongs to client 9002, so deleting and then recreating that client changes
        // its shown name twice.
        QTest::newRow("client deleted") << "DELETE FROM clients WHERE id = 9002";
        QTest::newRow("client comes back") << "INSERT INTO clients (id, nom, email, telephone, adresse, createdAt) "
                                              "VALUES (9002, 'Zoé revenue', 'z@x.bf', '70000001', 'Bobo', 0)";
        QTest::newRow("sale deleted") << "DELETE FROM ventes WHERE id = 60001";
        // Changes a sale's primary key; the registers must now find that sale under 60002.
        QTest::newRow("sale id changed") << "UPDATE ventes SET id = 60002 WHERE id = 50003";
        // Removes every payment with a fractional amount, including those of 50002 and 50003.
        QTest::newRow("fractions gone") << "DELETE FROM payments WHERE amount <> ROUND(amount)";
    }
    void writesAreSeenAtTheNextRead()
    {
        QFETCH(QString, statement);
        // Each statement goes straight to SQL; then the whole comparison runs again.
        sql::exec(statement);
        compareAll(QString::fromLatin1(QTest::currentDataTag()));
    }

    // A missing trigger (a table rebuilt by a migration) or another time zone: the next opening
    // builds the model again, and what it shows is still the rules' result.
    void modelIsBuiltAgainWhenItMayBeStale()
    {
        // Without this trigger the payment below is not queued, so only a rebuild when the
        // database is opened again can show it.
        sql::exec(QStringLiteral("DROP TRIGGER registre_ventes_paiement_ai"));
        sql::exec(QStringLiteral("INSERT INTO payments (venteId, amount) VALUES (50006, 15001)"));
        // Closing makes the next read open the database again, which is where the rebuild is
        // expected.
        m_env->closeDatabase();
        compareAll(QStringLiteral("missing trigger"));
        // A changed fingerprint plus every stored solde flipped. A model reused as stored would
        // fail the comparison.
        sql::exec(QStringLiteral("UPDATE registre_ventes_etat SET valeur = 'autre' WHERE cle = 'empreinte'"));
        sql::exec(QStringLiteral("UPDATE registre_ventes SET solde = 1 - solde"));
        m_env->closeDatabase();
        compareAll(QStringLiteral("other fingerprint"));
        // Rebuilt with whole amounts only: the totals kept over every payment follow the writes.
        sql::exec(QStringLiteral("INSERT INTO payments (venteId, amount) VALUES (50006, 2), (50001, 40)"));
        // Compared without closing, so these writes must be followed as they happen.
        compareAll(QStringLiteral("kept totals, insert"));
        sql::exec(QStringLiteral("UPDATE payments SET amount = amount + 1 WHERE venteId = 50006"));
        compareAll(QStringLiteral("kept totals, update"));
        sql::exec(QStringLiteral("INSERT INTO payments (venteId, amount) VALUES (50006, 0.25)"));
        // A fractional payment, and then its removal, must also reach the kept totals.
        compareAll(QStringLiteral("kept totals, a fraction"));
        sql::exec(QStringLiteral("DELETE FROM payments WHERE amount = 0.25"));
        compareAll(QStringLiteral("kept totals, fraction gone"));
    }
};

// Runs the slots without a GUI application.
QTEST_GUILESS_MAIN(TestSalesRegisterPaged)
#include "test_sales_register_paged.moc"
