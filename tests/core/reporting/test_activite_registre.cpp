/*
 * Checks that the sums ActiviteEnregistree reads from the database agree with those
 * Activite::charger computes over whole tables loaded into memory, for seven periods and for all
 * time. It also checks that a RentabiliteAnalyse loaded from the database gives the same monthly
 * profits and product profits as one built from the in-memory activity. One demo shop is generated
 * in initTestCase and shared by every slot, and QTest runs slots and data rows in declaration
 * order, so each write lands on top of all earlier ones. built compares the untouched data first.
 */
#include "database/database_service.h"
#include "database/sql.h"
#include "devtools/demo_generator.h"
#include "reporting/activite.h"
#include "reporting/registre_activite_db.h"
#include "reporting/rentabilite_analyse.h"
#include "support/test_env.h"

#include <QTest>

#include <memory>

using namespace velmora;
using namespace velmora::reporting;

namespace {

// Fixed instant handed to TestEnv and to the demo generator; every compared period is built around
// its date.
const QDateTime kNow(QDate(2026, 12, 15), QTime(18, 0));

// Epoch milliseconds of a local date at hour h, the form the raw SQL below writes into sale and
// expense dates; ms(2026, 12, 15) is 10:00 on that day.
qint64 ms(int y, int m, int d, int h = 10) { return QDateTime(QDate(y, m, d), QTime(h, 0)).toMSecsSinceEpoch(); }

} // namespace

// The sums kept in the database against the reports' rules over the whole tables in memory.
class TestActiviteRegistre : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestEnv> m_env;

    // Both sides are loaded afresh on each call, so a write made just before is seen by both, and
    // `when` prefixes every failure message. The periods mix calendar ones around kNow with a
    // range over several months, a whole June, and two days across a new year.
    void compare(const QString& when)
    {
        const Activite memoire = Activite::charger();
        const ActiviteEnregistree base(DatabaseService().database());
        const QList<Period> periods { Period::day(kNow.date()), Period::week(kNow.date()), Period::month(kNow.date()),
            Period::year(kNow.date()), Period { QDate(2026, 3, 17), QDate(2026, 9, 2) },
            Period { QDate(2026, 6, 1), QDate(2026, 6, 30) }, Period { QDate(2025, 12, 31), QDate(2026, 1, 1) } };
        // Counts and sale and expense sums must match exactly, while costs and coverage are
        // compared fuzzily on 1 + value because qFuzzyCompare cannot compare against 0; 0 against
        // 0 becomes 1 against 1.
        const auto same = [&](const SourceActivite::Sommes& a, const SourceActivite::Sommes& b, const QString& what) {
            const QString where = when + QStringLiteral(": ") + what;
            QVERIFY2(a.nombreVentes == b.nombreVentes, qPrintable(where + QStringLiteral(" nombre")));
            QVERIFY2(a.ventes == b.ventes && a.depenses == b.depenses, qPrintable(where + QStringLiteral(" ventes/dépenses")));
            QVERIFY2(qFuzzyCompare(1 + a.coutEstime, 1 + b.coutEstime) && qFuzzyCompare(1 + a.coutLignes, 1 + b.coutLignes)
                    && qFuzzyCompare(1 + a.coutReel, 1 + b.coutReel) && qFuzzyCompare(1 + a.couvert, 1 + b.couvert),
                qPrintable(where + QStringLiteral(" coûts")));
        };
        for (const Period& p : periods)
            same(base.sommes(p), memoire.sommes(p),
                p.first.toString(Qt::ISODate) + QLatin1Char('/') + p.last.toString(Qt::ISODate));
        same(base.toutes(), memoire.toutes(), QStringLiteral("toutes"));

        // The analysis built from memory gets an empty name map, so only profit values are
        // compared, not names. Sizes are checked before indexing so at(i) stays in range on both
        // lists.
        const RentabiliteAnalyse kept = RentabiliteAnalyse::charger(kNow.date());
        const RentabiliteAnalyse fromMemory(memoire, {}, kNow.date());
        QCOMPARE(kept.evolution().size(), fromMemory.evolution().size());
        for (qsizetype i = 0; i < kept.evolution().size(); ++i)
            QVERIFY2(qFuzzyCompare(1 + kept.evolution().at(i).benefice, 1 + fromMemory.evolution().at(i).benefice),
                qPrintable(when + QStringLiteral(": mois %1").arg(i)));
        QCOMPARE(kept.topProduits().size(), fromMemory.topProduits().size());
        for (qsizetype i = 0; i < kept.topProduits().size(); ++i)
            QVERIFY2(qFuzzyCompare(kept.topProduits().at(i).benefice, fromMemory.topProduits().at(i).benefice),
                qPrintable(when + QStringLiteral(": produit %1").arg(i)));
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_env = std::make_unique<test::TestEnv>(kNow);
        demo::GeneratorOptions o = demo::GeneratorOptions::small();
        o.now = kNow;
        o.ventes = 400;
        o.stocks = 60;
        demo::generate(o);
    }
    void cleanupTestCase() { m_env.reset(); }

    void built() { compare(QStringLiteral("built")); }

    // Each write is seen at the next read, whatever it touches.
    void writesAreSeenAtTheNextRead_data()
    {
        // A row may hold several statements joined by "; "; the test splits on that separator and
        // runs them in order.
        QTest::addColumn<QString>("statement");
        const auto at = [](int y, int m, int d) { return QString::number(ms(y, m, d)); };
        QTest::newRow("sale with lines today")
            << QStringLiteral("INSERT INTO ventes (id, clientId, date, total) VALUES (90001, 1, %1, 3500); "
                              "INSERT INTO vente_details (venteId, produitId, quantite, prixUnitaire, total) VALUES "
                              "(90001, 1, 2, 1000, 2000), (90001, 2, 3, 500, 1500)")
                   .arg(at(2026, 12, 15));
        // The entry's date is written as ISO text, where sales and expenses store epoch
        // milliseconds.
        QTest::newRow("back-dated entry reprices later sales")
            << QStringLiteral("INSERT INTO stocks (fournisseurId, produitId, quantite, prixUnitaire, dateEntree) VALUES "
                              "(1, 1, 40, 333, '2026-01-10T08:00:00.000')");
        QTest::newRow("entry moved to another product")
            << QStringLiteral("UPDATE stocks SET produitId = 2 WHERE id = (SELECT MAX(id) FROM stocks)");
        QTest::newRow("entry deleted") << QStringLiteral("DELETE FROM stocks WHERE id = (SELECT MIN(id) FROM stocks)");
        // Raising the quantity by one and the total by one unit price keeps the total equal to
        // quantity × price if it was before.
        QTest::newRow("line changed") << QStringLiteral(
            "UPDATE vente_details SET quantite = quantite + 1, total = total + prixUnitaire WHERE id = (SELECT MIN(id) FROM "
            "vente_details)");
        // Taking the newest line not already on product 3 makes the update change a row.
        QTest::newRow("line moved to another product") << QStringLiteral(
            "UPDATE vente_details SET produitId = 3 WHERE id = (SELECT MAX(id) FROM vente_details WHERE produitId <> 3)");
        // 30 June is the last day of one of the compared periods.
        QTest::newRow("sale moved to another month")
            << QStringLiteral("UPDATE ventes SET date = %1 WHERE id = (SELECT MIN(id) FROM ventes)").arg(at(2026, 6, 30));
        QTest::newRow("sale deleted, its lines left")
            << QStringLiteral("DELETE FROM ventes WHERE id = (SELECT venteId FROM vente_details ORDER BY id DESC LIMIT 1)");
        QTest::newRow("unreadable sale") << QStringLiteral(
            "UPDATE ventes SET total = NULL WHERE id = (SELECT MAX(id) FROM ventes)");
        // 1 December falls inside kNow's month and year but outside its day and its week (14 to 20
        // December).
        QTest::newRow("sale without lines")
            << QStringLiteral("INSERT INTO ventes (id, clientId, date, total) VALUES (90002, 1, %1, 1234)").arg(at(2026, 12, 1));
        // 14 December is in kNow's week and month but not its day, and the amount is not a whole
        // number.
        QTest::newRow("expense with a fraction")
            << QStringLiteral("INSERT INTO depenses (description, montant, date, createdAt) VALUES ('Taxi', 1500.5, %1, 0)")
                   .arg(at(2026, 12, 14));
    }
    // Runs the row's statements, then compares again, with the row's data tag labelling any
    // failure.
    void writesAreSeenAtTheNextRead()
    {
        QFETCH(QString, statement);
        for (const QString& s : statement.split(QStringLiteral("; ")))
            sql::exec(s);
        compare(QString::fromLatin1(QTest::currentDataTag()));
    }
};

QTEST_GUILESS_MAIN(TestActiviteRegistre)
#include "test_activite_registre.moc"
