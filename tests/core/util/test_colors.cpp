/*
 * Table-driven QTest cases for colors::toColor and colors::toHexRgb. Each data row pairs a hex
 * text with its expected colour, and the test slot compares packed ARGB values. A second table
 * lists texts that must throw ColorError. One round trip checks that the hex writer prints upper
 * case with a leading hash.
 */
#include "util/colors.h"

#include <QTest>

using namespace velmora;

class TestColors : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void toColor_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("expected");
        const QColor teal(0x00, 0xBF, 0xA5, 255);
        QTest::newRow("six digits") << "00BFA5" << teal;
        QTest::newRow("with hash") << "#00BFA5" << teal;
        // Eight digits read as AARRGGBB, so the leading FF is an alpha of 255 and the result
        // equals the six-digit teal.
        QTest::newRow("eight digits opaque") << "FF00BFA5" << teal;
        QTest::newRow("lower case") << "#00bfa5" << teal;
        // The leading 80 is the alpha, 0x80 = 128, and it is kept rather than forced opaque.
        QTest::newRow("own alpha kept") << "#80FF0000" << QColor(255, 0, 0, 128);
        QTest::newRow("fully transparent") << "00000000" << QColor(0, 0, 0, 0);
        // A hash is stripped wherever it sits, not only in front, so this reads as 00BFA5.
        QTest::newRow("every hash removed") << "#00#BF#A5" << teal;
        // Not six digits: read as is, so the missing alpha is 0.
        QTest::newRow("short text keeps zero alpha") << "#FFF" << QColor(0, 0x0F, 0xFF, 0);
    }
    void toColor()
    {
        QFETCH(QString, text);
        QFETCH(QColor, expected);
        const QColor c = colors::toColor(text);
        // rgba() packs only the four channels, so colours built from different specs still compare
        // equal.
        QCOMPARE(c.rgba(), expected.rgba());
    }

    void invalidTextIsAnError_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("letter g") << "#00BFG5";
        QTest::newRow("empty") << "";
        QTest::newRow("only hash") << "#";
        QTest::newRow("blank inside") << "00 BFA5";
        QTest::newRow("sign") << "-0BFA5";
        QTest::newRow("0x prefix") << "0x00BFA5";
        // Eighteen hex digits need 72 bits, more than a 64-bit value can hold.
        QTest::newRow("too long for 64 bits") << "112233445566778899";
    }
    void invalidTextIsAnError()
    {
        QFETCH(QString, text);
        QVERIFY_THROWS_EXCEPTION(ColorError, colors::toColor(text));
    }

    void hexRgbRoundTrip() { QCOMPARE(colors::toHexRgb(colors::toColor(QStringLiteral("#00bfa5"))), QStringLiteral("#00BFA5")); }
};

QTEST_GUILESS_MAIN(TestColors)
#include "test_colors.moc"
