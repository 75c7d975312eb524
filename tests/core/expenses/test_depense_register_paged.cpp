/*
 * Checks that the paged expense register agrees with the in-memory rules. For every sort key and
 * direction, the pages from depenseRegisterPage are joined and must give the same ids and display
 * texts, in the same order, as filterDepenses over depenseOrder. The figures from
 * depenseRegisterFigures must also equal depenseFigures. One TestEnv lives for the whole run, so
 * the generated data, the hand-made rows and each write made by a case stay visible to every later
 * case.
 */
#include "database/sql.h"
#include "devtools/demo_generator.h"
#include "expenses/depense_rules.h"
#include "expenses/depense_service.h"
#include "support/test_env.h"

#include <QTest>

#include <memory>

using namespace velmora;
using namespace velmora::depenses;

class TestDepenseRegisterPaged : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestEnv> m_env;

    // Every sort in both directions, and the figures, against the rules in memory.
    void compare(const QString& when, const DepenseFilter& f = {})
    {
        // Rows are reloaded on every call, so the expected side always reflects the database after
        // the latest write; shown holds indices into rows, not ids.
        const QList<DepenseRow> rows = prepareDepenses(loadDepenses());
        // The loop casts 0 up to Description into DepenseSort, so it relies on the enumerators
        // being contiguous from zero with Description last.
        for (int sort = 0; sort <= int(DepenseSort::Description); ++sort)
            for (bool ascending : { true, false }) {
                const QList<int> shown = filterDepenses(rows, f, depenseOrder(rows, DepenseSort(sort), ascending));
                QList<qint64> expected;
                QStringList expectedTexts;
                for (int i : shown) {
                    expected << rows.at(i).depense.id.value_or(0);
                    // The formatted date, montant and createdAt are compared as well as ids, so
                    // the paged path must render text exactly as prepareDepenses does.
                    expectedTexts << rows.at(i).date + rows.at(i).montant + rows.at(i).createdAt;
                }
                QList<qint64> paged;
                QStringList texts;
                const DepenseFigures figures = depenseRegisterFigures(f, DepenseSort(sort), ascending);
                // Pages of 40 are read until figures.count is covered: a count of 405 gives
                // offsets 0 to 400, eleven pages, the last holding 5 rows. A count of zero reads
                // no page, and the empty result must match an empty expected list.
                for (int offset = 0; offset < figures.count; offset += 40)
                    for (const DepenseRow& r : depenseRegisterPage(f, DepenseSort(sort), ascending, offset, 40)) {
                        paged << r.depense.id.value_or(0);
                        texts << r.date + r.montant + r.createdAt;
                    }
                const QString where = QStringLiteral("%1: sort %2 %3").arg(when).arg(sort).arg(ascending);
                QVERIFY2(paged == expected && texts == expectedTexts, qPrintable(where));
                const DepenseFigures memory = depenseFigures(rows, shown);
                // The doubles are compared exactly, so the paged side must add amounts in the same
                // order as depenseFigures. The message prints totals with 17 significant digits so
                // a last-bit difference shows.
                QVERIFY2(figures.count == memory.count && figures.total == memory.total && figures.moyenne == memory.moyenne
                        && figures.plusElevee == memory.plusElevee,
                    qPrintable(QStringLiteral("%1: figures %2 %3 / %4 %5")
                                   .arg(where)
                                   .arg(figures.count)
                                   .arg(figures.total, 0, 'g', 17)
                                   .arg(memory.count)
                                   .arg(memory.total, 0, 'g', 17)));
            }
    }

private Q_SLOTS:
    // A generated shop, then the rows the rules care about: fractional amounts whose sum depends
    // on the order of addition, equal instants, descriptions that sort by code units.
    void initTestCase()
    {
        m_env = std::make_unique<test::TestEnv>();
        demo::GeneratorOptions o;
        o.seed = 5;
        o.now = QDateTime(QDate(2026, 12, 15), QTime(18, 0));
        o.days = 200;
        o.categories = 2;
        o.produits = 5;
        o.fournisseurs = 2;
        o.clients = 3;
        o.ventes = 10;
        o.maxLines = 1;
        o.stocks = 5;
        o.depenses = 400;
        o.demandes = 1;
        demo::generate(o);
        // All five rows share one instant for both date and createdAt, so any tie between them
        // must be broken the same way by both paths.
        const qint64 dec10 = QDateTime(QDate(2026, 12, 10), QTime(9, 0)).toMSecsSinceEpoch();
        // Next to 1e16, adding 0.1 or 0.2 is lost to rounding, so the total changes with the order
        // of addition. The negative amount and the empty description are edge cases for the
        // figures and for sorting.
        const QList<QPair<double, QString>> rows { { 0.1, QStringLiteral("Électricité") }, { 0.2, QStringLiteral("eau") },
            { 1e16, QStringLiteral("Zinc") }, { 3, QString() }, { -2.5, QStringLiteral("Remboursement \"avance\"") } };
        // These rows get ids 9001 to 9005; the write cases later delete 9001 and renumber 9002.
        qint64 id = 9001;
        for (const auto& [montant, description] : rows)
            sql::exec(QStringLiteral("INSERT INTO depenses (id, montant, description, date, createdAt) VALUES (?, ?, ?, ?, ?)"),
                { id++, montant, description, dec10, dec10 });
    }
    void cleanupTestCase() { m_env.reset(); }

    void filtersSortsAndFigures_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("minimum");
        QTest::addColumn<QString>("maximum");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::newRow("all") << ""
                             << ""
                             << "" << QDate() << QDate();
        QTest::newRow("one letter") << "a"
                                    << ""
                                    << "" << QDate() << QDate();
        QTest::newRow("many matches") << "000"
                                      << ""
                                      << "" << QDate() << QDate();
        QTest::newRow("fraction text") << "0.1"
                                       << ""
                                       << "" << QDate() << QDate();
        QTest::newRow("accented, any case") << "ÉLEC"
                                            << ""
                                            << "" << QDate() << QDate();
        QTest::newRow("quote") << "\"avance"
                               << ""
                               << "" << QDate() << QDate();
        // The minimum is given with a space inside the digits, so this row tests how the bound
        // text is parsed.
        QTest::newRow("range") << ""
                               << "1 000"
                               << "20000" << QDate() << QDate();
        QTest::newRow("unreadable bounds") << ""
                                           << "abc"
                                           << "xyz" << QDate() << QDate();
        QTest::newRow("days") << ""
                              << ""
                              << "" << QDate(2026, 12, 1) << QDate(2026, 12, 10);
        QTest::newRow("nothing") << "zzzz"
                                 << ""
                                 << "" << QDate() << QDate();
    }
    // Builds a filter from the current data row and checks every sort against it.
    void filtersSortsAndFigures()
    {
        QFETCH(QString, search);
        QFETCH(QString, minimum);
        QFETCH(QString, maximum);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        DepenseFilter f;
        f.search = search;
        f.minAmount = minimum;
        f.maxAmount = maximum;
        f.start = start;
        f.end = end;
        compare(QString::fromLatin1(QTest::currentDataTag()), f);
    }

    void writesAreSeenAtTheNextRead_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::newRow("new") << "INSERT INTO depenses (id, montant, description, date, createdAt) VALUES "
                                "(9100, 750, 'Transport', 1765800000000, 1765800000000)";
        // Relies on the "new" row having run first, since the environment keeps row 9100 between
        // data rows.
        QTest::newRow("changed") << "UPDATE depenses SET montant = 0.3, description = 'Taxi' WHERE id = 9100";
        QTest::newRow("deleted") << "DELETE FROM depenses WHERE id = 9001";
        // Changes the key of an existing row, so the register must follow the row under its new
        // id.
        QTest::newRow("id changed") << "UPDATE depenses SET id = 9200 WHERE id = 9002";
    }
    void writesAreSeenAtTheNextRead()
    {
        QFETCH(QString, statement);
        sql::exec(statement);
        compare(QString::fromLatin1(QTest::currentDataTag()));
    }

    // A missing trigger: the next opening builds the model again.
    void modelIsBuiltAgainWhenATriggerIsMissing()
    {
        sql::exec(QStringLiteral("DROP TRIGGER registre_depenses_depense_ai"));
        // The id is left to the database; date and createdAt are 5 milliseconds after the epoch,
        // so this row sorts before every other by date.
        sql::exec(QStringLiteral("INSERT INTO depenses (montant, description, date, createdAt) VALUES (12, 'Pain', 5, 5)"));
        // Closing makes the next read reopen the database, which is where the missing trigger is
        // noticed.
        m_env->closeDatabase();
        compare(QStringLiteral("missing trigger"));
    }
};

// Runs the tests without creating a GUI application.
QTEST_GUILESS_MAIN(TestDepenseRegisterPaged)
#include "test_depense_register_paged.moc"
