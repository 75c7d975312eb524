/*
 * Checks the calendar and comparison helpers of reporting/period.h with no database. periodOf
 * builds the period of a PeriodKind seen from a day, previousPeriod the period it is compared
 * with, and periodText its dd/MM/yyyy label. Period and PeriodMs decide whether an instant belongs
 * to a period. variation, variationText, evolution and evolutionTaux turn two figures into a
 * percentage or point change and a good-or-bad flag.
 */
#include "reporting/period.h"

#include <QTest>

using namespace velmora::reporting;

// Registers PeriodKind with the metatype system so it can be a QTest data column.
Q_DECLARE_METATYPE(velmora::reporting::PeriodKind)

namespace {

QDateTime at(int y, int m, int d, int h = 0, int min = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s, ms));
}

// Short name for periodText, which writes one day as dd/MM/yyyy and a range as "first - last".
QString text(const Period& p) { return periodText(p); }

} // namespace

class TestPeriods : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each period seen from a day, and the one it is compared with.
    void periodsAndTheirPrevious_data()
    {
        QTest::addColumn<PeriodKind>("kind");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("previous");
        // 15 December 2026 is a Tuesday, and weeks run Monday to Sunday, so it sits in 14 to 20
        // December.
        const QDate tuesday(2026, 12, 15);
        QTest::newRow("Aujourd'hui") << PeriodKind::Jour << tuesday << "15/12/2026"
                                     << "14/12/2026";
        QTest::newRow("Aujourd'hui, 1 January") << PeriodKind::Jour << QDate(2027, 1, 1) << "01/01/2027"
                                                << "31/12/2026";
        QTest::newRow("Cette semaine, a Tuesday") << PeriodKind::Semaine << tuesday << "14/12/2026 - 20/12/2026"
                                                  << "07/12/2026 - 13/12/2026";
        QTest::newRow("Cette semaine, a Monday") << PeriodKind::Semaine << QDate(2026, 12, 14) << "14/12/2026 - 20/12/2026"
                                                 << "07/12/2026 - 13/12/2026";
        QTest::newRow("Cette semaine, a Sunday") << PeriodKind::Semaine << QDate(2026, 12, 20) << "14/12/2026 - 20/12/2026"
                                                 << "07/12/2026 - 13/12/2026";
        // 1 January 2027 is a Friday, so its week starts on 28 December 2026 and ends on 3
        // January.
        QTest::newRow("Cette semaine, across the year") << PeriodKind::Semaine << QDate(2027, 1, 1) << "28/12/2026 - 03/01/2027"
                                                        << "21/12/2026 - 27/12/2026";
        QTest::newRow("Ce mois") << PeriodKind::Mois << tuesday << "01/12/2026 - 31/12/2026"
                                 << "01/11/2026 - 30/11/2026";
        // The previous month is a calendar month, not a span of equal length: from 31 March 2028
        // it is all of February, 29 days.
        QTest::newRow("Ce mois, March after a leap February")
            << PeriodKind::Mois << QDate(2028, 3, 31) << "01/03/2028 - 31/03/2028"
            << "01/02/2028 - 29/02/2028";
        QTest::newRow("Cette année") << PeriodKind::Annee << tuesday << "01/01/2026 - 31/12/2026"
                                     << "01/01/2025 - 31/12/2025";
        // MoisPrecedent in January is December of the year before, which is itself compared with
        // November.
        QTest::newRow("Mois précédent in January") << PeriodKind::MoisPrecedent << QDate(2027, 1, 10) << "01/12/2026 - 31/12/2026"
                                                   << "01/11/2026 - 30/11/2026";
        QTest::newRow("Année précédente") << PeriodKind::AnneePrecedente << tuesday << "01/01/2025 - 31/12/2025"
                                          << "01/01/2024 - 31/12/2024";
    }
    // previousPeriod receives the kind and the period found, not the day.
    void periodsAndTheirPrevious()
    {
        QFETCH(PeriodKind, kind);
        QFETCH(QDate, today);
        const Period p = periodOf(kind, today);
        QVERIFY(p.isValid());
        QTEST(text(p), "period");
        QTEST(text(previousPeriod(kind, p)), "previous");
    }

    // A custom range is compared with as many days just before it; without a range it is today.
    void customPeriods()
    {
        const QDate today(2026, 12, 15);
        const Period range { QDate(2026, 12, 10), QDate(2026, 12, 12) };
        QCOMPARE(periodOf(PeriodKind::Personnalisee, today, range), range);
        // The 3 days from 10 to 12 are compared with 7 to 9. November's 30 days are compared with
        // the 30 days before them, 2 to 31 October, not with calendar October.
        QCOMPARE(text(previousPeriod(PeriodKind::Personnalisee, range)), QStringLiteral("07/12/2026 - 09/12/2026"));
        const Period november { QDate(2026, 11, 1), QDate(2026, 11, 30) };
        QCOMPARE(text(previousPeriod(PeriodKind::Personnalisee, november)), QStringLiteral("02/10/2026 - 31/10/2026"));
        QCOMPARE(periodOf(PeriodKind::Personnalisee, today), Period::day(today));
        QCOMPARE(periodKindLabel(PeriodKind::Personnalisee), QStringLiteral("Période personnalisée…"));
    }

    // A period holds its days whole, from 00:00:00.000 of the first to 23:59:59.999 of the last.
    void calendarEdges_data()
    {
        QTest::addColumn<PeriodKind>("kind");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<bool>("in");
        const QDate tuesday(2026, 12, 15);
        QTest::newRow("day: today 00:00:00.000") << PeriodKind::Jour << tuesday << at(2026, 12, 15) << true;
        QTest::newRow("day: today 23:59:59.999") << PeriodKind::Jour << tuesday << at(2026, 12, 15, 23, 59, 59, 999) << true;
        QTest::newRow("day: yesterday 23:59:59.999") << PeriodKind::Jour << tuesday << at(2026, 12, 14, 23, 59, 59, 999) << false;
        QTest::newRow("day: tomorrow 00:00") << PeriodKind::Jour << tuesday << at(2026, 12, 16) << false;
        QTest::newRow("month: 00:00 of the 1st") << PeriodKind::Mois << QDate(2026, 12, 1) << at(2026, 12, 1) << true;
        QTest::newRow("month: the day before at 23:59:59.999")
            << PeriodKind::Mois << QDate(2026, 12, 1) << at(2026, 11, 30, 23, 59, 59, 999) << false;
        QTest::newRow("month: its last instant") << PeriodKind::Mois << tuesday << at(2026, 12, 31, 23, 59, 59, 999) << true;
        QTest::newRow("year: 31 December of the year before")
            << PeriodKind::Annee << QDate(2027, 1, 1) << at(2026, 12, 31, 23, 59, 59, 999) << false;
        QTest::newRow("year: 1 January 00:00") << PeriodKind::Annee << QDate(2027, 1, 1) << at(2027, 1, 1) << true;
        QTest::newRow("week: Monday 00:00") << PeriodKind::Semaine << tuesday << at(2026, 12, 14) << true;
        QTest::newRow("week: Sunday before at 23:59:59.999")
            << PeriodKind::Semaine << tuesday << at(2026, 12, 13, 23, 59, 59, 999) << false;
        QTest::newRow("week: Sunday 23:59:59.999") << PeriodKind::Semaine << tuesday << at(2026, 12, 20, 23, 59, 59, 999) << true;
    }
    // Each instant goes both through Period::contains on the QDateTime and through PeriodMs on its
    // epoch milliseconds, so the two must agree at every edge.
    void calendarEdges()
    {
        QFETCH(PeriodKind, kind);
        QFETCH(QDate, today);
        QFETCH(QDateTime, date);
        QFETCH(bool, in);
        const Period p = periodOf(kind, today);
        QCOMPARE(p.contains(date), in);
        QCOMPARE(PeriodMs(p).contains(date.toMSecsSinceEpoch()), in);
    }

    void changes_data()
    {
        QTest::addColumn<double>("current");
        QTest::addColumn<double>("previous");
        QTest::addColumn<QString>("text");
        // The expected texts are (current − previous) / previous to one decimal: 11250 against
        // 10000 gives +12.5%, and 9480 gives −5.2%.
        QTest::newRow("up") << 11250.0 << 10000.0 << "+12.5%";
        QTest::newRow("down") << 9480.0 << 10000.0 << "-5.2%";
        QTest::newRow("same") << 10000.0 << 10000.0 << "0.0%";
        // With a previous of 0 there is no ratio, and the text is "—".
        QTest::newRow("previous had nothing") << 5000.0 << 0.0 << "—";
        QTest::newRow("nothing now") << 0.0 << 4000.0 << "-100.0%";
        // The expected texts match dividing by the absolute previous, so the sign follows the
        // direction: (500 − (−1000)) / 1000 is +150%, and (−1500 − (−1000)) / 1000 is −50%.
        QTest::newRow("from a loss to a profit") << 500.0 << -1000.0 << "+150.0%";
        QTest::newRow("a deeper loss") << -1500.0 << -1000.0 << "-50.0%";
    }
    void changes()
    {
        QFETCH(double, current);
        QFETCH(double, previous);
        QTEST(variationText(variation(current, previous)), "text");
    }

    // Whether a change is good news depends on the figure: more sales is, more expenses is not.
    void goodAndBadNews()
    {
        // Sens::Baisse reverses the reading, so 110 against 100 is bad news and 90 good; equal
        // figures or a previous of 0 give no verdict.
        QCOMPARE(evolution(110, 100).favorable, std::optional<bool>(true));
        QCOMPARE(evolution(110, 100, Sens::Baisse).favorable, std::optional<bool>(false));
        QCOMPARE(evolution(90, 100, Sens::Baisse).favorable, std::optional<bool>(true));
        QCOMPARE(evolution(100, 100).favorable, std::nullopt);
        QCOMPARE(evolution(100, 0).favorable, std::nullopt);
        // evolutionTaux gives the difference of two rates in points: 42.3 − 40 is "+2.3 pts", and
        // no difference is "0.0 pt"; a previous of 0 with false gives "—".
        QCOMPARE(evolutionTaux(42.3, 40, true).texte, QStringLiteral("+2.3 pts"));
        QCOMPARE(evolutionTaux(40, 40, true).texte, QStringLiteral("0.0 pt"));
        QCOMPARE(evolutionTaux(40, 0, false).texte, QStringLiteral("—"));
    }
};

QTEST_GUILESS_MAIN(TestPeriods)
#include "test_periods.moc"
