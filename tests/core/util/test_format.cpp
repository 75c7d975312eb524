/*
 * Table-driven QTest cases for the text helpers in util/format. They cover currency amounts in the
 * F and FCFA forms, report formats, thousands grouping, shortest real text, dates, zero-padded ids
 * and the number parsers. Each *_data slot fills named columns. Its matching slot fetches them and
 * compares every helper fed the same value, so one row checks several formats at once. The last
 * two slots check that grouped amounts printed by the program read back through parseAmount as the
 * same number.
 */
#include "util/format.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace velmora;

class TestFormat : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void amounts_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("f");
        QTest::addColumn<QString>("fcfa");
        QTest::addColumn<QString>("grouped");
        // Each row gives one value and its three expected texts: plain F, plain FCFA, and F with a
        // blank between groups of three digits.
        QTest::newRow("zero") << 0.0 << "0 F"
                              << "0 FCFA"
                              << "0 F";
        QTest::newRow("small") << 950.0 << "950 F"
                               << "950 FCFA"
                               << "950 F";
        QTest::newRow("thousands") << 1500.0 << "1500 F"
                                   << "1500 FCFA"
                                   << "1 500 F";
        // Rounding is half away from zero: 1234567.5 becomes 1234568 in every form, and the
        // grouped form splits it as 1 234 568.
        QTest::newRow("half up") << 1234567.5 << "1234568 F"
                                 << "1234568 FCFA"
                                 << "1 234 568 F";
        // A negative half also rounds away from zero, so -2.5 gives -3, not -2.
        QTest::newRow("half negative away") << -2.5 << "-3 F"
                                            << "-3 FCFA"
                                            << "-3 F";
        QTest::newRow("negative grouped") << -1500.0 << "-1500 F"
                                          << "-1500 FCFA"
                                          << "-1 500 F";
        // 10.49 is below the half, so it rounds down to 10.
        QTest::newRow("below half") << 10.49 << "10 F"
                                    << "10 FCFA"
                                    << "10 F";
        // Twelve digits group into four runs of three, so the value must not lose precision before
        // printing.
        QTest::newRow("large") << 123456789012.0 << "123456789012 F"
                               << "123456789012 FCFA"
                               << "123 456 789 012 F";
        QTest::newRow("six digits") << 100000.0 << "100000 F"
                                    << "100000 FCFA"
                                    << "100 000 F";
    }
    void amounts()
    {
        QFETCH(double, value);
        QFETCH(QString, f);
        QFETCH(QString, fcfa);
        QFETCH(QString, grouped);
        QCOMPARE(format::amountF(value), f);
        QCOMPARE(format::amountFcfa(value), fcfa);
        QCOMPARE(format::groupedF(value), grouped);
        // The grouped FCFA text is derived from the grouped F column by turning the " F" suffix
        // into " FCFA", so "1 500 F" is expected as "1 500 FCFA".
        QCOMPARE(format::groupedFcfa(value), QString(grouped).replace(QStringLiteral(" F"), QStringLiteral(" FCFA")));
    }

    // Truncated amounts and one-decimal rates of the reports, and the French "#,##0" pattern
    // (narrow no-break space between groups).
    void reportFormats_data()
    {
        // Each row gives the truncated F text, the one-decimal percentage and the rounded French
        // grouping with U+202F between groups. A null french value skips that check.
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("truncated");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<QString>("french");
        QTest::newRow("zero") << 0.0 << "0 F"
                              << "0.0%"
                              << "0";
        QTest::newRow("fraction cut, not rounded") << 4000.9 << "4000 F"
                                                   << "4000.9%" << QString::fromUtf8("4\u202F001");
        // truncatedF cuts toward zero, giving -12, while frenchGrouped rounds, giving -13. The
        // rate keeps its one decimal, -12.7%.
        QTest::newRow("negative toward zero") << -12.7 << "-12 F"
                                              << "-12.7%"
                                              << "-13";
        // 40.04 rounds to one decimal as 40.0, so the percentage drops the trailing 4.
        QTest::newRow("rate rounding") << 40.04 << "40 F"
                                       << "40.0%"
                                       << "40";
        // The same value truncates to 1234567 but groups as 1 234 568, because only frenchGrouped
        // rounds.
        QTest::newRow("millions") << 1234567.5 << "1234567 F"
                                  << "1234567.5%" << QString::fromUtf8("1\u202F234\u202F568");
        QTest::newRow("negative thousands") << -1500.0 << "-1500 F"
                                            << "-1500.0%" << QString::fromUtf8("-1\u202F500");
        // NaN prints as zero in all three forms instead of producing text such as "nan".
        QTest::newRow("not finite") << std::numeric_limits<double>::quiet_NaN() << "0 F"
                                    << "0.0%"
                                    << "0";
        // 1e19 is above the largest qint64, so truncatedF clamps to 9223372036854775807. percent1
        // still prints the full value. The null french column leaves frenchGrouped unchecked here.
        QTest::newRow("past 64 bits") << 1e19 << "9223372036854775807 F"
                                      << "10000000000000000000.0%" << QString();
    }
    void reportFormats()
    {
        QFETCH(double, value);
        QFETCH(QString, truncated);
        QFETCH(QString, percent);
        QFETCH(QString, french);
        QCOMPARE(format::truncatedF(value), truncated);
        QCOMPARE(format::percent1(value), percent);
        // Only a null QString skips the check. Every other row, including "0", compares
        // frenchGrouped.
        if (!french.isNull())
            QCOMPARE(format::frenchGrouped(value), french);
    }

    // groupThousands treats every run of four or more digits on its own, wherever it sits in the
    // text. Shorter runs and non-digits stay as they are.
    void groupThousandsActsLikeTheRegex_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("three") << "999"
                               << "999";
        QTest::newRow("four") << "1000"
                              << "1 000";
        QTest::newRow("seven") << "1234567"
                               << "1 234 567";
        // Two separate digit runs in one text are each grouped from their own right end.
        QTest::newRow("each run") << "12345 et 6789"
                                  << "12 345 et 6 789";
        // Digits after the decimal point form their own run and are grouped from the right too, so
        // 5678 becomes 5 678.
        QTest::newRow("decimal part too") << "1234.5678"
                                          << "1 234.5 678";
    }
    void groupThousandsActsLikeTheRegex()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(format::groupThousands(in), out);
    }

    // shortestReal prints the fewest digits that read back as the same double. A whole value
    // always keeps ".0".
    void shortestReal_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 1500.0 << "1500.0";
        QTest::newRow("half") << 2000.5 << "2000.5";
        QTest::newRow("zero") << 0.0 << "0.0";
        QTest::newRow("negative") << -12.25 << "-12.25";
        QTest::newRow("tenth") << 0.1 << "0.1";
        // 0.1 + 0.2 is not exactly 0.3 as a double, so the shortest exact text keeps all seventeen
        // significant digits.
        QTest::newRow("sum noise") << 0.1 + 0.2 << "0.30000000000000004";
        QTest::newRow("small") << 0.000001 << "0.000001";
        // 0.000001 still prints in plain notation, but 1.5e-7 switches to an exponent.
        QTest::newRow("tiny") << 1.5e-7 << "1.5e-7";
        QTest::newRow("big") << 1e20 << "100000000000000000000.0";
        // 1e20 prints as plain digits with ".0", while 1e21 switches to exponent form with a sign.
        QTest::newRow("huge") << 1e21 << "1e+21";
    }
    void shortestReal()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(format::shortestReal(value), text);
    }

    // For 4 March 2026 at 09:05:07, the date is day/month/year with leading zeros and the time is
    // hours:minutes only. An invalid QDateTime prints as "-".
    void dates()
    {
        const QDateTime dt(QDate(2026, 3, 4), QTime(9, 5, 7));
        QCOMPARE(format::date(dt), QStringLiteral("04/03/2026"));
        QCOMPARE(format::dateTime(dt), QStringLiteral("04/03/2026 09:05"));
        QCOMPARE(format::dateTimeAt(dt), QStringLiteral("04/03/2026 à 09:05"));
        QCOMPARE(format::date(QDateTime()), QStringLiteral("-"));
    }

    // padded fills with leading zeros up to the width and never cuts a longer number.
    void paddedIds_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("text");
        QTest::newRow("barcode") << qint64(42) << 8 << "00000042";
        QTest::newRow("invoice") << qint64(42) << 6 << "000042";
        // Ten digits are wider than the width of 8, so they are printed whole.
        QTest::newRow("longer whole") << qint64(1234567890) << 8 << "1234567890";
        QTest::newRow("supplier") << qint64(7) << 3 << "007";
    }
    void paddedIds()
    {
        QFETCH(qint64, id);
        QFETCH(int, width);
        QFETCH(QString, text);
        QCOMPARE(format::padded(id, width), text);
    }

    // Each row says whether the text must read as a real and whether it must read as an integer.
    // Both parsers get the same text.
    void parsers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("realOk");
        QTest::addColumn<bool>("intOk");
        QTest::newRow("int") << "1500" << true << true;
        QTest::newRow("signed") << "-12" << true << true;
        QTest::newRow("plus") << "+7" << true << true;
        // A decimal point or an exponent is a valid real but not an integer.
        QTest::newRow("decimal") << "1500.5" << true << false;
        QTest::newRow("exponent") << "1e3" << true << false;
        // Neither parser takes a comma as a decimal point, nor a blank inside the number.
        QTest::newRow("comma") << "1500,5" << false << false;
        QTest::newRow("letters") << "abc" << false << false;
        QTest::newRow("blank inside") << "1 500" << false << false;
        QTest::newRow("empty") << "" << false << false;
        // Not a finite number: never an amount, a price or a quantity.
        QTest::newRow("nan") << "nan" << false << false;
        QTest::newRow("NaN with payload") << "NaN(1)" << false << false;
        QTest::newRow("inf") << "inf" << false << false;
        QTest::newRow("minus inf") << "-inf" << false << false;
        QTest::newRow("plus infinity") << "+Infinity" << false << false;
        // 1e400 overflows a double, so the parser refuses it rather than returning infinity.
        QTest::newRow("beyond a real") << "1e400" << false << false;
    }
    void parsers()
    {
        QFETCH(QString, text);
        QFETCH(bool, realOk);
        QFETCH(bool, intOk);
        double d = 0;
        qint64 i = 0;
        QCOMPARE(format::parseReal(text, &d), realOk);
        QCOMPARE(format::parseInteger(text, &i), intOk);
    }

    // An amount typed as the program prints it reads as that amount; anything else that does
    // not read is no value (never 0). The comma is a decimal point only where a field says so.
    void parseAmount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("commaIsPoint");
        QTest::addColumn<double>("value"); // NaN: does not read
        const double none = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("plain") << "5000" << false << 5000.0;
        // Blanks, U+00A0 and U+202F are all accepted as group separators. Each group after the
        // first must have exactly three digits.
        QTest::newRow("blank") << "5 000" << false << 5000.0;
        QTest::newRow("no-break space") << QStringLiteral("5\u00A0000") << false << 5000.0;
        QTest::newRow("narrow no-break space") << QStringLiteral("5\u202F000") << false << 5000.0;
        QTest::newRow("millions, decimals") << "1 234 567.5" << false << 1234567.5;
        QTest::newRow("signed") << "-12 500" << false << -12500.0;
        // Blanks of any of these kinds around the number are trimmed before reading.
        QTest::newRow("surrounding blanks") << QStringLiteral("\u00A0 3 200 ") << false << 3200.0;
        // The same text reads as 5000.5 only under DecimalComma::Accepted. Under Refused it gives
        // no value.
        QTest::newRow("comma as point") << "5 000,5" << true << 5000.5;
        QTest::newRow("comma refused") << "5 000,5" << false << none;
        QTest::newRow("decimal point kept") << "12.5" << true << 12.5;
        // An exponent still reads, so 2.5e3 is 2500.
        QTest::newRow("exponent kept") << "2.5e3" << false << 2500.0;
        // Each of these breaks the grouping rule: a group other than three digits, a first group
        // over three digits, a doubled separator, or grouping after a decimal point. Any of them
        // gives no value instead of a partly read number.
        QTest::newRow("group of two") << "50 00" << false << none;
        QTest::newRow("group of four") << "5 0000" << false << none;
        QTest::newRow("first group of four") << "5000 000" << false << none;
        QTest::newRow("two blanks") << "5  000" << false << none;
        QTest::newRow("grouped decimals") << "1.234 5" << false << none;
        QTest::newRow("two numbers") << "12 5" << false << none;
        QTest::newRow("letters") << "abc" << false << none;
        // A currency suffix is not stripped, so printed "FCFA" amounts do not read.
        QTest::newRow("currency written") << "5000 FCFA" << false << none;
        QTest::newRow("empty") << "" << false << none;
        QTest::newRow("blanks only") << "   " << false << none;
        // Infinity gives no value even when a decimal comma is allowed.
        QTest::newRow("not finite") << "inf" << true << none;
    }
    void parseAmount()
    {
        QFETCH(QString, text);
        QFETCH(bool, commaIsPoint);
        QFETCH(double, value);
        const std::optional<double> read
            = format::parseAmount(text, commaIsPoint ? format::DecimalComma::Accepted : format::DecimalComma::Refused);
        // A NaN expected value marks a row that must yield std::nullopt. Any other value must be
        // present and equal.
        QCOMPARE(read.has_value(), !std::isnan(value));
        if (read)
            QCOMPARE(*read, value);
    }

    // What the program prints reads back as the amount.
    void printedAmountsReadBack()
    {
        // Each value goes through both printers and must parse back unchanged, including zero, a
        // negative and the boundary between 999 and 1000.
        for (const double v : { 0.0, 999.0, 1000.0, 1234568.0, -1500.0 }) {
            QCOMPARE(format::parseAmount(format::frenchGrouped(v)), std::optional<double>(v));
            // groupThousands is applied to the text from whole, the same path that gives the
            // blank-separated form.
            QCOMPARE(format::parseAmount(format::groupThousands(format::whole(v))), std::optional<double>(v));
        }
    }
};

QTEST_GUILESS_MAIN(TestFormat)
#include "test_format.moc"
