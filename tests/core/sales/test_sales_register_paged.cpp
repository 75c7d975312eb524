#include "database/database_service.h"
#include "database/sql.h"
#include "devtools/demo_generator.h"
#include "sales/registre_ventes_db.h"
#include "sales/sales_service.h"
#include "sales/vente_register.h"
#include "support/test_env.h"

#include <QTest>

#include <memory>

using namespace velmora;
using namespace velmora::sales;

namespace {

QDateTime at(int y, int m, int d, int h = 12, int min = 0) { return QDateTime(QDate(y, m, d), QTime(h, min)); }

// The ids shown by the in-memory register for a filter and sort.
QList<qint64> memoryIds(const VenteRegister& reg, const RegisterFilter& f, VenteSort sort, bool ascending)
{
    QList<qint64> ids;
    for (int i : reg.filter(f, sort, ascending))
        ids << reg.vente(i).id.value_or(0);
    return ids;
}

// The same through the database, page by page.
QList<qint64> pagedIds(const RegisterFilter& f, VenteSort sort, bool ascending, int pageSize)
{
    QList<qint64> ids;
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
    QHash<qint64, int> index;
    for (int i = 0; i < reg.size(); ++i)
        index.insert(reg.vente(i).id.value_or(0), i);
    const QList<RegisterRow> rows = registerPage({}, VenteSort::Id, true, 0, reg.size() + 10);
    if (rows.size() != reg.size())
        return QStringLiteral("%1 rows, %2 in memory").arg(rows.size()).arg(reg.size());
    for (const RegisterRow& r : rows) {
        const int i = index.value(r.vente.id.value_or(0), -1);
        if (i < 0)
            return QStringLiteral("sale %1 not in memory").arg(r.vente.id.value_or(0));
        const Vente& v = reg.vente(i);
        const bool same = r.vente.clientId == v.clientId && r.vente.date == v.date && r.vente.total == v.total
            && r.clientName() == reg.clientName(i) && r.paid == reg.paid(i) && r.paidExactly == reg.isPaid(i)
            && r.hasPayments == reg.paidAmounts().contains(*v.id);
        if (!same)
            return QStringLiteral("sale %1 differs").arg(*v.id);
    }
    return {};
}

} // namespace

class TestSalesRegisterPaged : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<test::TestEnv> m_env;
    VenteRegister m_memory;

    void readMemory() { m_memory.setData(loadVentes(), loadPaidAmounts(), loadClients()); }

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
        demo::generate(o);
        const auto exec = [](const QString& statement, const QVariantList& binds = {}) { sql::exec(statement, binds); };
        const QStringList names { "awa", "Zoé", "Élise", "", "😀 Emoji", "\xEF\xBC\xA1 pleine chasse", "Bakary \"B\"" };
        for (int i = 0; i < names.size(); ++i)
            exec(QStringLiteral("INSERT INTO clients (id, nom, email, telephone, adresse, createdAt) VALUES (?, ?, 'c@x.bf', "
                                "'70000000', 'Ouaga', 0)"),
                { 9001 + i, names.at(i) });
        const qint64 dec10 = at(2026, 12, 10).toMSecsSinceEpoch();
        exec(QStringLiteral("INSERT INTO ventes (id, clientId, date, total) VALUES (50001, 9001, ?, 1500)"), { dec10 });
        exec(QStringLiteral("INSERT INTO ventes (id, clientId, date, total) VALUES (50002, 9002, ?, 0.3)"), { dec10 });
        exec(QStringLiteral("INSERT INTO payments (venteId, amount) VALUES (50002, 0.1), (50002, 0.2)"));
        exec(QStringLiteral("INSERT INTO ventes (id, clientId, date, total) VALUES (50003, 9003, ?, 99.5)"), { dec10 });
        exec(QStringLiteral("INSERT INTO payments (venteId, amount) VALUES (50003, 49.75), (50003, 49.75)"));
        exec(QStringLiteral("INSERT INTO ventes (id, clientId, date, total) VALUES (50004, 9004, NULL, 700)"));
        exec(QStringLiteral("INSERT INTO ventes (id, clientId, date, total) VALUES (50005, 777777, ?, 250)"), { dec10 });
        exec(QStringLiteral("INSERT INTO payments (venteId, amount) VALUES (50005, 300)"));
        exec(QStringLiteral("INSERT INTO ventes (id, clientId, date, total) VALUES (50006, 9005, ?, 15001)"), { dec10 });
        exec(QStringLiteral("INSERT INTO ventes (id, clientId, date, total) VALUES (50007, 9006, ?, 0)"), { dec10 });
        exec(QStringLiteral("INSERT INTO payments (venteId, amount) VALUES (50007, 0)"));
        exec(QStringLiteral("INSERT INTO ventes (id, clientId, date, total) VALUES (50008, 9007, ?, 42)"), { dec10 });
        exec(QStringLiteral("INSERT INTO payments (venteId, amount) VALUES (NULL, 10)"));
    }

    void compareAll(const QString& when)
    {
        readMemory();
        const QString fault = rowFault(m_memory);
        QVERIFY2(fault.isEmpty(), qPrintable(when + QStringLiteral(": ") + fault));
        for (int sort = 0; sort < 4; ++sort)
            for (bool ascending : { true, false })
                QVERIFY2(pagedIds({}, VenteSort(sort), ascending, 250) == memoryIds(m_memory, {}, VenteSort(sort), ascending),
                    qPrintable(QStringLiteral("%1: sort %2 %3").arg(when).arg(sort).arg(ascending)));
        for (VenteStatusFilter status : { VenteStatusFilter::All, VenteStatusFilter::Completed, VenteStatusFilter::Pending }) {
            RegisterFilter f;
            f.status = status;
            QVERIFY2(countRegister(f) == m_memory.filter(f, VenteSort::Id, true).size(),
                qPrintable(QStringLiteral("%1: count of status %2").arg(when).arg(int(status))));
        }
        const QDateTime now = at(2026, 12, 15, 10, 15);
        const RegisterFigures a = registerFigures(now);
        const RegisterFigures b = m_memory.figures(now);
        QVERIFY2(a.jour == b.jour && a.semaine == b.semaine && a.mois == b.mois, qPrintable(when));
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_env = std::make_unique<test::TestEnv>();
        fillShop();
        readMemory();
        QVERIFY(m_memory.size() > 1200);
    }
    void cleanupTestCase() { m_env.reset(); }

    void rowsSortsAndFiguresMatchTheRules() { compareAll(QStringLiteral("generated shop")); }

    // Every filter with a table of searches, in two sort orders, against the in-memory rules.
    void filtersAndSearches_data()
    {
        QTest::addColumn<QString>("search");
        const char* searches[] = { "", "1", "15", "150", "1500.0", "1500", "0.3", "49", "awa", "AWA", "zoé", "ÉLISE", "élise",
            "😀", "ａ", "\"b\"", "/12/2026", "10/12", "-", "inconnu", "client", ".5", "e-", "zzzz" };
        for (const char* s : searches)
            QTest::newRow(*s ? s : "(empty)") << QString::fromUtf8(s);
    }
    void filtersAndSearches()
    {
        QFETCH(QString, search);
        const QList<std::optional<qint64>> clients { std::nullopt, 9001, 777777, m_memory.vente(0).clientId };
        const QList<std::pair<std::optional<QDate>, std::optional<QDate>>> ranges { { std::nullopt, std::nullopt },
            { QDate(2026, 12, 10), std::nullopt }, { std::nullopt, QDate(2026, 6, 30) },
            { QDate(2026, 1, 1), QDate(2026, 3, 31) } };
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
                    QCOMPARE(countRegister(f), int(expected.size()));
                    QCOMPARE(pagedIds(f, VenteSort::Date, false, 100), expected);
                    if (!expected.isEmpty())
                        QCOMPARE(pagedIds(f, VenteSort::Client, true, 100), memoryIds(m_memory, f, VenteSort::Client, true));
                }
    }

    // The figures read again as the clock moves on (sales leave the week and the thirty days, a
    // new day starts) stay the rules' figures.
    void figuresFollowTheClock()
    {
        readMemory();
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

    void aPageIsItsSliceOfTheWhole()
    {
        RegisterFilter f;
        f.search = QStringLiteral("2");
        const QList<qint64> all = memoryIds(m_memory, f, VenteSort::Total, false);
        QVERIFY(all.size() > 30);
        QList<qint64> page;
        for (const RegisterRow& r : registerPage(f, VenteSort::Total, false, 20, 10))
            page << *r.vente.id;
        QCOMPARE(page, all.mid(20, 10));
        QVERIFY(registerPage(f, VenteSort::Total, false, all.size(), 10).isEmpty());
    }

    // Writes through any path are seen at the next read: the triggers queue what they touch.
    void writesAreSeenAtTheNextRead_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::newRow("new sale") << "INSERT INTO ventes (id, clientId, date, total) VALUES (60001, 9001, 1765800000000, 800)";
        QTest::newRow("payment completes it") << "INSERT INTO payments (venteId, amount) VALUES (60001, 800)";
        QTest::newRow("payment changed") << "UPDATE payments SET amount = 799 WHERE venteId = 60001";
        QTest::newRow("payment moved") << "UPDATE payments SET venteId = 50001 WHERE venteId = 60001";
        QTest::newRow("payment deleted") << "DELETE FROM payments WHERE venteId = 50001";
        QTest::newRow("total changed") << "UPDATE ventes SET total = 15000 WHERE id = 50001";
        QTest::newRow("client renamed") << "UPDATE clients SET nom = 'Aminata' WHERE id = 9001";
        QTest::newRow("client deleted") << "DELETE FROM clients WHERE id = 9002";
        QTest::newRow("client comes back") << "INSERT INTO clients (id, nom, email, telephone, adresse, createdAt) "
                                              "VALUES (9002, 'Zoé revenue', 'z@x.bf', '70000001', 'Bobo', 0)";
        QTest::newRow("sale deleted") << "DELETE FROM ventes WHERE id = 60001";
        QTest::newRow("sale id changed") << "UPDATE ventes SET id = 60002 WHERE id = 50003";
    }
    void writesAreSeenAtTheNextRead()
    {
        QFETCH(QString, statement);
        sql::exec(statement);
        compareAll(QString::fromLatin1(QTest::currentDataTag()));
    }

    // A missing trigger (a table rebuilt by a migration) or another time zone: the next opening
    // builds the model again, and what it shows is still the rules' result.
    void modelIsBuiltAgainWhenItMayBeStale()
    {
        sql::exec(QStringLiteral("DROP TRIGGER registre_ventes_paiement_ai"));
        sql::exec(QStringLiteral("INSERT INTO payments (venteId, amount) VALUES (50006, 15001)"));
        m_env->closeDatabase();
        compareAll(QStringLiteral("missing trigger"));
        sql::exec(QStringLiteral("UPDATE registre_ventes_etat SET valeur = 'autre' WHERE cle = 'empreinte'"));
        sql::exec(QStringLiteral("UPDATE registre_ventes SET solde = 1 - solde"));
        m_env->closeDatabase();
        compareAll(QStringLiteral("other fingerprint"));
    }
};

QTEST_GUILESS_MAIN(TestSalesRegisterPaged)
#include "test_sales_register_paged.moc"
