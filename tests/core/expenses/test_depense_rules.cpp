/*
 * Checks the expense list rules end to end on small fixtures. prepareDepenses turns stored Depense
 * records into display rows once. After that, filterDepenses and sortDepenses work only on lists
 * of row indexes, which ids() maps back to record ids so each case can state its expected result
 * as ids. filterDepenses can also take an order built by depenseOrder, and the sort cases check
 * that this gives the same sequence as sorting the indexes afterwards. Further cases cover the
 * figures (total, count, mean, largest), the printed list and export table, the sort-key round
 * trip, and building a record from form text with the same checks the form shows as messages.
 */
#include "expenses/depense_rules.h"
#include "util/format.h"

#include <QTest>

using namespace velmora;
using namespace velmora::depenses;

namespace {

// Builds one stored record for the fixtures. An invalid QDateTime, which is the default argument,
// makes createdAt fall back to the expense date. Most fixtures therefore record and date an
// expense at the same instant, and only the cases that pass createdAt can tell the two apart.
Depense depense(qint64 id, double montant, const QString& description, const QDateTime& date, const QDateTime& createdAt = {})
{
    Depense d;
    d.id = id;
    d.montant = montant;
    d.description = description;
    d.date = date;
    d.createdAt = createdAt.isValid() ? createdAt : date;
    return d;
}

// Every fixture time falls in one fixed month, so cases name only the day. Hour and minute default
// to midnight, which is what the range-edge fixtures rely on.
QDateTime at(int day, int hour = 0, int minute = 0) { return QDateTime(QDate(2026, 11, day), QTime(hour, minute)); }

// 1000, 2500 and 6000 recorded in that order.
QList<DepenseRow> three()
{
    // Expense 3 has an earlier date (day 7) than expense 2 (day 12) but a later creation (day 20).
    // Ordering by date therefore gives 1, 3, 2, while ordering by creation gives 1, 2, 3. The sort
    // cases use this to prove which key was actually applied.
    return prepareDepenses({ depense(1, 1000, QStringLiteral("Électricité SONABEL"), at(3, 9), at(3, 9)),
        depense(2, 2500, QStringLiteral("Transport marchandises"), at(12, 14), at(12, 15)),
        depense(3, 6000, QStringLiteral("Loyer boutique"), at(7, 8), at(20, 8)) });
}

// Dates around a range from the 10th to the 15th.
QList<DepenseRow> aroundRange()
{
    // Each pair sits on one side of a range edge at millisecond precision. Expense 2 is the last
    // millisecond of day 9 and 3 is midnight of day 10; 4 is midnight of day 15 and 5 its last
    // millisecond; 6 is midnight of day 16. Whole-day inclusion is decided by which of each pair
    // is kept.
    return prepareDepenses(
        { depense(1, 100, QStringLiteral("a"), at(9, 0)), depense(2, 100, QStringLiteral("b"), at(10).addMSecs(-1)),
            depense(3, 100, QStringLiteral("c"), at(10, 0)), depense(4, 100, QStringLiteral("d"), at(15, 0)),
            depense(5, 100, QStringLiteral("e"), at(16).addMSecs(-1)), depense(6, 100, QStringLiteral("f"), at(16, 0)) });
}

// Turns the shown indexes back into record ids, in shown order, so order differences fail the
// comparison too. A row whose record has no id appears as 0.
QList<qint64> ids(const QList<DepenseRow>& rows, const QList<int>& shown)
{
    QList<qint64> out;
    for (int i : shown)
        out << rows.at(i).depense.id.value_or(0);
    return out;
}

} // namespace

class TestDepenseRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rowTexts()
    {
        const QList<DepenseRow> r = three();
        // The date and creation texts are written day/month/year with two-digit day and month. Row
        // 2 shows its creation day (20), not its expense date (7), which proves the two columns
        // are read separately.
        QCOMPARE(r.at(1).date, QStringLiteral("12/11/2026"));
        QCOMPARE(r.at(2).createdAt, QStringLiteral("20/11/2026"));
        // The amount text is rounded to whole francs with a trailing " F". For example 1234.5
        // becomes "1235 F", so a half rounds up here.
        QCOMPARE(prepareDepenses({ depense(9, 1234.5, QStringLiteral("x"), at(1)) }).at(0).montant, QStringLiteral("1235 F"));
    }

    // The search text is matched against the amount as a plain number, the id and the description.
    // The case and accent rows show that the description match ignores case even for accented
    // letters. Amount bounds are trimmed, read with a decimal point and inclusive. An unreadable
    // bound does not block the filter, yet it still makes the filter count as active because its
    // text is not empty.
    void filter_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("minAmount");
        QTest::addColumn<QString>("maxAmount");
        QTest::addColumn<QList<qint64>>("expected");
        QTest::addColumn<bool>("active");
        using L = QList<qint64>;
        QTest::newRow("nothing") << ""
                                 << ""
                                 << "" << L { 1, 2, 3 } << false;
        // "2500" is found only in expense 2. Neither 1000 nor 6000 contains it, and no id or
        // description does.
        QTest::newRow("amount as its real text") << "2500"
                                                 << ""
                                                 << "" << L { 2 } << true;
        // The searchable text of 6000 includes a decimal form, so "6000.0" finds expense 3. The
        // grouped form "2 500" in the next row finds nothing.
        QTest::newRow("amount with its decimal") << "6000.0"
                                                 << ""
                                                 << "" << L { 3 } << true;
        QTest::newRow("grouped amount finds nothing") << "2 500"
                                                      << ""
                                                      << "" << L {} << true;
        // The digit 3 appears in no amount (1000, 2500, 6000) and no description, so this row can
        // only match through the id.
        QTest::newRow("id") << "3"
                            << ""
                            << "" << L { 3 } << true;
        QTest::newRow("description any case") << "LOYER"
                                              << ""
                                              << "" << L { 3 } << true;
        QTest::newRow("accented description") << "électricité"
                                              << ""
                                              << "" << L { 1 } << true;
        QTest::newRow("minimum inclusive") << ""
                                           << "2500"
                                           << "" << L { 2, 3 } << true;
        QTest::newRow("maximum inclusive") << ""
                                           << ""
                                           << "2500" << L { 1, 2 } << true;
        // " 1500 " is trimmed and "2500.0" reads as 2500. Only 2500 lies in the inclusive range
        // 1500..2500, so only expense 2 remains.
        QTest::newRow("minimum and maximum trimmed") << ""
                                                     << " 1500 "
                                                     << "2500.0" << L { 2 } << true;
        QTest::newRow("unreadable minimum counts as 0") << ""
                                                        << "12,5"
                                                        << "" << L { 1, 2, 3 } << true;
        QTest::newRow("unreadable maximum is no limit") << ""
                                                        << ""
                                                        << "abc" << L { 1, 2, 3 } << true;
        // Every one of the three descriptions contains an "e" in one case or the other. The search
        // alone therefore keeps all rows, and the 2000 minimum is what drops expense 1 (1000).
        QTest::newRow("search with minimum") << "e"
                                             << "2000"
                                             << "" << L { 2, 3 } << true;
    }
    void filter()
    {
        QFETCH(QString, search);
        QFETCH(QString, minAmount);
        QFETCH(QString, maxAmount);
        QFETCH(QList<qint64>, expected);
        QFETCH(bool, active);
        DepenseFilter f;
        f.search = search;
        f.minAmount = minAmount;
        f.maxAmount = maxAmount;
        const QList<DepenseRow> r = three();
        QCOMPARE(ids(r, filterDepenses(r, f)), expected);
        // isActive depends only on which filter fields are set, not on whether any row was
        // removed. The "nothing" row is the only inactive one.
        QCOMPARE(f.isActive(), active);
    }

    // An invalid QDate leaves that side of the range open. That is how the start-only and end-only
    // rows are built.
    void dateRange_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QList<qint64>>("expected");
        using L = QList<qint64>;
        // The range holds its days whole: from 00:00 of the first to 23:59:59.999 of the last.
        QTest::newRow("10 to 15") << QDate(2026, 11, 10) << QDate(2026, 11, 15) << L { 3, 4, 5 };
        // With no end date, midnight of day 16 (expense 6) is also kept, since only the lower edge
        // applies.
        QTest::newRow("start only") << QDate(2026, 11, 10) << QDate() << L { 3, 4, 5, 6 };
        // End day 14 admits everything up to the last millisecond of day 14. None of expenses 4 to
        // 6 falls that early, so 1, 2 and 3 remain.
        QTest::newRow("end only") << QDate() << QDate(2026, 11, 14) << L { 1, 2, 3 };
        // A single day holds both its midnight (4) and its last millisecond (5). It excludes the
        // next midnight (6).
        QTest::newRow("one day") << QDate(2026, 11, 15) << QDate(2026, 11, 15) << L { 4, 5 };
        // Day 9 keeps expense 2 at its final millisecond and drops expense 3 at the following
        // midnight.
        QTest::newRow("the day before the range") << QDate(2026, 11, 9) << QDate(2026, 11, 9) << L { 1, 2 };
    }
    void dateRange()
    {
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(QList<qint64>, expected);
        DepenseFilter f;
        f.start = start;
        f.end = end;
        // Setting either date makes the filter active, even when the other date is invalid.
        QVERIFY(f.isActive());
        const QList<DepenseRow> r = aroundRange();
        QCOMPARE(ids(r, filterDepenses(r, f)), expected);
    }

    // All three give a total of 1000 + 2500 + 6000 = 9500 and a mean of 9500 / 3 = 3166.67, shown
    // as "3167 F". With a 2000 minimum only 2500 and 6000 remain, for 8500 and a mean of 4250.
    // When nothing is listed every figure is zero, so the mean never divides by a zero count.
    void figures_data()
    {
        QTest::addColumn<QString>("minAmount");
        QTest::addColumn<QString>("total");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("moyenne");
        QTest::addColumn<QString>("plusElevee");
        QTest::newRow("all three") << ""
                                   << "9500 F" << 3 << "3167 F"
                                   << "6000 F";
        QTest::newRow("minimum 2000") << "2000"
                                      << "8500 F" << 2 << "4250 F"
                                      << "6000 F";
        QTest::newRow("nothing listed") << "99999"
                                        << "0 F" << 0 << "0 F"
                                        << "0 F";
    }
    void figures()
    {
        QFETCH(QString, minAmount);
        QFETCH(QString, total);
        QFETCH(int, count);
        QFETCH(QString, moyenne);
        QFETCH(QString, plusElevee);
        const QList<DepenseRow> r = three();
        DepenseFilter filter;
        filter.minAmount = minAmount;
        QList<int> shown = filterDepenses(r, filter);
        const DepenseFigures f = depenseFigures(r, shown);
        QCOMPARE(format::amountF(f.total), total);
        QCOMPARE(f.count, count);
        QCOMPARE(format::amountF(f.moyenne), moyenne);
        QCOMPARE(format::amountF(f.plusElevee), plusElevee);
        // Sorting only reorders the shown indexes. The figures over the same set of rows must
        // therefore come out unchanged.
        sortDepenses(r, shown, DepenseSort::Description, true);
        QCOMPARE(depenseFigures(r, shown).total, f.total);
    }

    // What is printed and exported is the list as shown: its rows in order, its figures, its filters.
    void printedAndExportedAsListed()
    {
        const QList<DepenseRow> r = three();
        DepenseFilter filter;
        filter.search = QStringLiteral("e");
        filter.minAmount = QStringLiteral(" 2000 ");
        filter.start = QDate(2026, 11, 1);
        filter.end = QDate(2026, 11, 30);
        // The amount order, descending, is handed to the filter, so the shown indexes already come
        // out largest first: 6000 then 2500. No separate sort call is needed.
        const QList<int> shown = filterDepenses(r, filter, depenseOrder(r, DepenseSort::Montant, false));
        const ListeDepenses liste = listeDepenses(r, shown, filter);
        // Each active filter appears with its value, the minimum trimmed, joined by " · ". Filters
        // that are not set are left out of the text.
        QCOMPARE(liste.filtres, QStringLiteral("Recherche « e » · Montant min : 2000 · Du 01/11/2026 au 30/11/2026"));
        QCOMPARE(liste.nombre, 2);
        // The total is carried as a raw number here, while the lines hold formatted texts.
        QCOMPARE(liste.total, 8500.0);
        QCOMPARE(liste.lignes,
            (QList<QStringList> { { "#3", "07/11/2026", "Loyer boutique", "6000 F", "20/11/2026" },
                { "#2", "12/11/2026", "Transport marchandises", "2500 F", "12/11/2026" } }));
        // A filter with nothing set is described as the whole list.
        QCOMPARE(filtresTexte({}), QStringLiteral("Toutes les dépenses"));

        // The export keeps the shown order and typed values: the id as a 64-bit integer, the
        // amount as a double, and the dates as day/month/year text.
        const ExportTable t = exportDepenses(r, shown);
        QCOMPARE(t.columns, (QStringList { "ID", "Date", "Description", "Montant (FCFA)", "Créé le" }));
        QCOMPARE(t.rows.size(), 2);
        QCOMPARE(t.rows.at(0),
            (QVariantList {
                3LL, QStringLiteral("07/11/2026"), QStringLiteral("Loyer boutique"), 6000.0, QStringLiteral("20/11/2026") }));
    }

    // The largest amount is taken from the rows themselves, not from a zero start. With only -500
    // and -200 listed the result is -200, where a start at 0 would have given 0.
    void largestOfNegatives()
    {
        const auto r
            = prepareDepenses({ depense(1, -500, QStringLiteral("a"), at(1)), depense(2, -200, QStringLiteral("b"), at(2)) });
        QCOMPARE(depenseFigures(r, filterDepenses(r, {})).plusElevee, -200.0);
    }

    void sort_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QList<qint64>>("expected");
        using L = QList<qint64>;
        // With descending creation the latest recorded expense comes first: day 20 (3), then 15
        // (2), then 9 (1).
        QTest::newRow("default: newest recorded first") << "createdAt" << false << L { 3, 2, 1 };
        // Ascending expense dates are day 3 (1), day 7 (3) and day 12 (2), which differs from the
        // creation order.
        QTest::newRow("expense date ascending") << "date" << true << L { 1, 3, 2 };
        QTest::newRow("id descending") << "id" << false << L { 3, 2, 1 };
        QTest::newRow("amount ascending") << "montant" << true << L { 1, 2, 3 };
        // The comparison uses character codes rather than language order. "É" has a code above
        // every plain ASCII letter, so "Électricité…" sorts after "Loyer" and "Transport" and
        // ascending gives 3, 2, 1.
        QTest::newRow("description by character code") << "description" << true << L { 3, 2, 1 };
        // An unrecognised key falls back to creation order. Ascending here gives 1, 2, 3.
        QTest::newRow("unknown key sorts by creation") << "autre" << true << L { 1, 2, 3 };
    }
    void sort()
    {
        QFETCH(QString, key);
        QFETCH(bool, ascending);
        QFETCH(QList<qint64>, expected);
        const QList<DepenseRow> r = three();
        QList<int> shown = filterDepenses(r, {});
        sortDepenses(r, shown, depenseSortFromKey(key), ascending);
        QCOMPARE(ids(r, shown), expected);
        // Both routes to an order must agree: sorting the shown indexes afterwards, and filtering
        // through an order built by depenseOrder.
        QCOMPARE(ids(r, filterDepenses(r, {}, depenseOrder(r, depenseSortFromKey(key), ascending))), expected);
    }

    void sortKeysRoundTrip()
    {
        // Each known key maps to a sort and back to the same text. "autre" is not listed because
        // it maps to the creation sort, whose key text is "createdAt".
        for (const char* key : { "createdAt", "date", "id", "montant", "description" })
            QCOMPARE(depenseSortKey(depenseSortFromKey(QLatin1String(key))), QLatin1String(key));
    }

    // Only the raw empty text counts as missing. Text of only spaces is reported as invalid
    // instead. A decimal comma, letters, nan and an overflowing exponent are refused, while a
    // decimal point and an exponent are accepted. Digits may be grouped by a space, a no-break
    // space or a narrow no-break space, but only in groups of three, which is why "5 00" is
    // refused.
    void montantCheck_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << ""
                               << "Le montant est requis";
        QTest::newRow("decimal comma") << "12,5"
                                       << "Montant invalide";
        QTest::newRow("letters") << "abc"
                                 << "Montant invalide";
        QTest::newRow("spaces only") << "   "
                                     << "Montant invalide";
        QTest::newRow("not a number") << "nan"
                                      << "Montant invalide";
        QTest::newRow("infinite") << "1e999"
                                  << "Montant invalide";
        QTest::newRow("decimal point") << "12.5" << QString();
        QTest::newRow("surrounding spaces") << " 2500 " << QString();
        QTest::newRow("exponent") << "2.5e3" << QString();
        QTest::newRow("blank grouping") << "5 000" << QString();
        QTest::newRow("no-break space") << QStringLiteral("5\u00A0000") << QString();
        QTest::newRow("narrow no-break space") << QStringLiteral("5\u202F000") << QString();
        QTest::newRow("badly grouped") << "5 00"
                                       << "Montant invalide";
    }
    void montantCheck()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        QCOMPARE(montantError(text), message);
        // With a valid description "x", only the amount decides. A record is built exactly when
        // montantError returns an empty message.
        QCOMPARE(buildDepense({ text, QStringLiteral("x"), at(1) }, std::nullopt, at(2)).has_value(), message.isEmpty());
    }

    void descriptionCheck()
    {
        // A null description is refused. One made only of spaces passes the check, and the built
        // record then holds it trimmed to an empty text.
        QCOMPARE(descriptionError(QString()), QStringLiteral("La description est requise"));
        QCOMPARE(descriptionError(QStringLiteral("   ")), QString());
        const auto spaces = buildDepense({ QStringLiteral("10"), QStringLiteral("   "), at(1) }, std::nullopt, at(2));
        QVERIFY(spaces);
        QCOMPARE(spaces->description, QString());
    }

    void createAndEdit()
    {
        const QDateTime now(QDate(2026, 12, 15), QTime(10, 15));
        // A new record takes the given time as its creation time. It has no id and no updatedAt,
        // and its amount and description texts are trimmed before use.
        const auto created = buildDepense({ QStringLiteral(" 2500 "), QStringLiteral(" Loyer "), now }, std::nullopt, now);
        QVERIFY(created);
        QVERIFY(!created->id);
        QCOMPARE(created->montant, 2500.0);
        QCOMPARE(
            buildDepense({ QStringLiteral("5\u202F000"), QStringLiteral("Loyer"), now }, std::nullopt, now)->montant, 5000.0);
        QCOMPARE(created->description, QStringLiteral("Loyer"));
        QCOMPARE(created->date, now);
        QCOMPARE(created->createdAt, now);
        QVERIFY(!created->updatedAt);

        // Editing keeps the recording time, so the default order stays as it was.
        const QList<Depense> stored = { depense(1, 1000, QStringLiteral("a"), at(3), at(3)),
            depense(2, 2500, QStringLiteral("b"), at(4), at(4)), depense(3, 6000, QStringLiteral("c"), at(5), at(5)) };
        const QList<DepenseRow> before = prepareDepenses(stored);
        const QList<qint64> orderBefore = ids(before, depenseOrder(before, DepenseSort::CreatedAt, false));

        const QDateTime later = now.addDays(3);
        // Editing passes the stored record. The result keeps that record's id and creation time,
        // takes its date and amount from the form, and stamps updatedAt with the given time.
        const auto edited = buildDepense({ QStringLiteral("7000"), QStringLiteral("a2"), at(6) }, stored.at(0), later);
        QVERIFY(edited);
        QCOMPARE(edited->id, 1);
        QCOMPARE(edited->montant, 7000.0);
        QCOMPARE(edited->date, at(6));
        QCOMPARE(edited->createdAt, at(3));
        QCOMPARE(edited->updatedAt, later);
        QList<Depense> after = stored;
        after[0] = *edited;
        const QList<DepenseRow> rowsAfter = prepareDepenses(after);
        // Since createdAt survives the edit, the default newest-recorded-first order is the same
        // before and after.
        QCOMPARE(ids(rowsAfter, depenseOrder(rowsAfter, DepenseSort::CreatedAt, false)), orderBefore);
    }
};

QTEST_GUILESS_MAIN(TestDepenseRules)
#include "test_depense_rules.moc"
