/*
 * Checks the barcode helpers with Qt Test data-driven slots. kindOf sorts a maker's code by its
 * length and digits, and makerCodeError tests the check digit of EAN-13, EAN-8 and UPC-A codes.
 * For Code 128, the whole width table is checked first, then code128Values turns text into symbol
 * values that code128Widths draws. Each _data slot fills rows that the slot of the same name
 * without _data reads back with QFETCH.
 */
#include "catalogue/barcodes.h"

#include <QSet>
#include <QTest>

using namespace velmora;
using namespace velmora::barcodes;

class TestBarcodes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void makerCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("accepted");
        // The first twelve digits, weighted 1, 3, 1, 3 and so on, add up to 89, and 10 - 9 gives
        // the final digit 1.
        QTest::newRow("EAN-13") << "4006381333931" << int(Kind::Ean13) << true;
        QTest::newRow("another EAN-13") << "5901234123457" << int(Kind::Ean13) << true;
        QTest::newRow("EAN-13, wrong check digit") << "4006381333932" << int(Kind::Ean13) << false;
        // Swapping the 6 and the 3 swaps their weights, so the sum falls from 89 to 83 and would
        // need a check digit of 7, not 1.
        QTest::newRow("EAN-13, two digits swapped") << "4003681333931" << int(Kind::Ean13) << false;
        QTest::newRow("EAN-8") << "96385074" << int(Kind::Ean8) << true;
        QTest::newRow("EAN-8, wrong check digit") << "96385075" << int(Kind::Ean8) << false;
        QTest::newRow("UPC-A") << "036000291452" << int(Kind::UpcA) << true;
        QTest::newRow("UPC-A, wrong check digit") << "036000291453" << int(Kind::UpcA) << false;
        // Only strings of 13, 8 or 12 digits get a check digit test; anything else, digits or not,
        // is Kind::Other and passes in these rows.
        QTest::newRow("other length of digits") << "1234567" << int(Kind::Other) << true;
        QTest::newRow("letters") << "ABC-123" << int(Kind::Other) << true;
        QTest::newRow("13 characters, not all digits") << "400638133393A" << int(Kind::Other) << true;
    }
    void makerCodes()
    {
        QFETCH(QString, code);
        QFETCH(int, kind);
        QFETCH(bool, accepted);
        QCOMPARE(int(kindOf(code)), kind);
        const std::optional<QString> error = makerCodeError(code);
        // An empty optional means accepted, and every refusal here carries the same French
        // message.
        QCOMPARE(!error.has_value(), accepted);
        if (error)
            QCOMPARE(*error, QStringLiteral("Code-barres invalide : chiffre de contrôle incorrect"));
    }

    // Every symbol is 11 modules whose bars add up to an even width, the stop 13; no two alike.
    void code128Table()
    {
        QSet<QList<int>> seen;
        // Values 0 to 106 span the symbol set, and 106 is the stop symbol with its extra bar,
        // hence its 13 modules.
        for (int v = 0; v <= 106; ++v) {
            const QList<int> w = code128Widths({ v });
            int modules = 0;
            int bars = 0;
            for (qsizetype i = 0; i < w.size(); ++i) {
                modules += w.at(i);
                // Even indices are bars and odd ones are spaces, because the widths start with a
                // bar.
                if (i % 2 == 0)
                    bars += w.at(i);
                QVERIFY(w.at(i) >= 1 && w.at(i) <= 4);
            }
            QCOMPARE(modules, v == 106 ? 13 : 11);
            QVERIFY2(bars % 2 == 0, qPrintable(QString::number(v)));
            QVERIFY2(!seen.contains(w), qPrintable(QString::number(v)));
            seen.insert(w);
        }
        // A value past the table gives an empty width list instead of failing.
        QVERIFY(code128Widths({ 107 }).isEmpty());
    }

    void code128Encoding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("values");
        // The shop's own codes: pairs of digits in set C.
        QTest::newRow("own code") << "12345678" << QList<int> { 105, 12, 34, 56, 78, 47, 106 };
        QTest::newRow("own code with zeros") << "00000042" << QList<int> { 105, 0, 0, 0, 42, 67, 106 };
        // Odd digits and letters in set B.
        QTest::newRow("odd digits") << "123" << QList<int> { 104, 17, 18, 19, 8, 106 };
        QTest::newRow("text") << "Ab" << QList<int> { 104, 33, 66, 63, 106 };
    }
    void code128Encoding()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, values);
        const std::optional<QList<int>> got = code128Values(text);
        QVERIFY(got.has_value());
        QCOMPARE(*got, values);
        // Each symbol draws 6 widths and the stop draws 7, so the 7 values of the first row give 6
        // × 6 + 7 = 43 widths.
        QCOMPARE(code128Widths(*got).size(), 6 * (values.size() - 1) + 7);
        // A character with no value in the sets used, here é, makes code128Values return nothing.
        QVERIFY(!code128Values(QStringLiteral("café")).has_value());
    }
};

QTEST_GUILESS_MAIN(TestBarcodes)
#include "test_barcodes.moc"
