/*
 * Table-driven tests of the small document helpers: colour parsing with a fallback, the shop's
 * primary colour, HSL shading, footer city and fiscal line, width-based text wrapping, and image
 * loading. Each slot pairs a _data function listing the cases with a body that calls one helper
 * and compares the result. loadImage writes real files into a QTemporaryDir, then reads them back
 * while a LogCapture records what was logged.
 */
#include "documents/document_style.h"
#include "documents/drawing.h"
#include "support/test_env.h"

#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

// Declared before the first use: a data column of this type instantiates its metatype.
Q_DECLARE_METATYPE(std::optional<QString>)

using namespace velmora;
using namespace velmora::documents;

class TestDocumentRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void hexColour_data()
    {
        QTest::addColumn<QString>("hex");
        QTest::addColumn<QColor>("expected");
        // Every unreadable input must return this fallback unchanged.
        const QColor fallback = QColor::fromRgba(color::teal);
        QTest::newRow("with hash") << "#3F51B5" << QColor(0x3F, 0x51, 0xB5);
        QTest::newRow("without hash") << "3F51B5" << QColor(0x3F, 0x51, 0xB5);
        // Every leading hash is stripped and case does not matter.
        QTest::newRow("lower case, every hash removed") << "##3f51b5" << QColor(0x3F, 0x51, 0xB5);
        // Eight digits are read with alpha first, so 80 gives an alpha of 128.
        QTest::newRow("alpha first") << "#80FF0000" << QColor(255, 0, 0, 128);
        QTest::newRow("not hexadecimal") << "#XYZ" << fallback;
        QTest::newRow("hex prefix is not hexadecimal") << "0x3F51B5" << fallback;
        QTest::newRow("empty") << "" << fallback;
        QTest::newRow("only a hash") << "#" << fallback;
        // A leading space is not trimmed, so the text is unreadable.
        QTest::newRow("spaces") << " #3F51B5" << fallback;
    }
    void hexColour()
    {
        QFETCH(QString, hex);
        QFETCH(QColor, expected);
        const QColor c = hexToPdfColor(hex, QColor::fromRgba(color::teal));
        // The rgba values are compared so that alpha counts and the colour's internal spec does
        // not.
        QCOMPARE(c.rgba(), expected.rgba());
    }

    void primaryColourFallsBackToTheDocumentDefault_data()
    {
        // Needs the metatype declared at the top of the file.
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<QColor>("expected");
        const QColor purple = QColor::fromRgba(color::purple);
        // Absent, empty and unreadable values all fall back to the default that is passed in.
        QTest::newRow("none") << std::optional<QString>() << purple;
        QTest::newRow("empty") << std::optional<QString>(QString()) << purple;
        QTest::newRow("unreadable") << std::optional<QString>(QStringLiteral("#XYZ")) << purple;
        QTest::newRow("set") << std::optional<QString>(QStringLiteral("#3F51B5")) << QColor(0x3F, 0x51, 0xB5);
    }
    void primaryColourFallsBackToTheDocumentDefault()
    {
        QFETCH(std::optional<QString>, stored);
        QFETCH(QColor, expected);
        Boutique b;
        b.primaryColorHex = stored;
        QCOMPARE(getPrimaryColor(b, QColor::fromRgba(color::purple)).rgba(), expected.rgba());
    }

    void shadeDarkensInHsl()
    {
        const QColor teal = QColor::fromRgba(color::teal);
        const QColor dark = shade(teal);
        // Hue and saturation are kept within 0.01, and lightness is scaled by 0.8.
        QCOMPARE(dark.hslHue(), teal.hslHue());
        QVERIFY(qAbs(dark.lightnessF() - teal.lightnessF() * 0.8) < 0.01);
        QVERIFY(qAbs(dark.hslSaturationF() - teal.hslSaturationF()) < 0.01);
        // White has lightness 1, so its shade has lightness exactly 0.8.
        QCOMPARE(shade(QColor(Qt::white)).lightnessF(), 0.8f);
        // The alpha channel passes through unchanged.
        QCOMPARE(shade(QColor(255, 0, 0, 128)).alpha(), 128);
    }

    void footerCity_data()
    {
        QTest::addColumn<QString>("adresse");
        QTest::addColumn<QString>("city");
        // A listed city found anywhere in the address is returned. Otherwise the text after the
        // last comma is used, and with no comma, a blank address or an empty last part the result
        // is "Ouagadougou".
        QTest::newRow("listed city") << "Secteur 15, Koudougou"
                                     << "Koudougou";
        QTest::newRow("last part when no city") << "Zone 1, Ouaga 2000"
                                                << "Ouaga 2000";
        QTest::newRow("no city, no comma") << "Rue 12"
                                           << "Ouagadougou";
        QTest::newRow("empty") << ""
                               << "Ouagadougou";
        QTest::newRow("blank") << "   "
                               << "Ouagadougou";
        // Matching ignores case and accents, and the result uses the listed spelling: "DÉDOUGOU"
        // gives "Dédougou".
        QTest::newRow("case and accents ignored") << "quartier 3, DÉDOUGOU"
                                                  << "Dédougou";
        QTest::newRow("first listed name wins") << "Route de Kaya, Bobo-Dioulasso"
                                                << "Bobo-Dioulasso";
        QTest::newRow("capital found, last part kept") << "Secteur 15, Ouagadougou"
                                                       << "Ouagadougou";
        QTest::newRow("empty last part") << "Zone 1, "
                                         << "Ouagadougou";
        QTest::newRow("default profile") << "123 Rue, Ville"
                                         << "Ville";
    }
    void footerCity()
    {
        QFETCH(QString, adresse);
        QFETCH(QString, city);
        QCOMPARE(documents::footerCity(adresse), city);
    }

    void footerFiscalLine_data()
    {
        QTest::addColumn<std::optional<QString>>("rccm");
        QTest::addColumn<std::optional<QString>>("ifu");
        QTest::addColumn<QString>("line");
        using S = std::optional<QString>;
        // Both parts are joined by two spaces.
        QTest::newRow("both") << S(QStringLiteral("BF-OUA-1")) << S(QStringLiteral("123")) << "RCCM : BF-OUA-1  IFU N° : 123";
        QTest::newRow("ifu only") << S() << S(QStringLiteral("123")) << "IFU N° : 123";
        // An empty RCCM is treated like an absent one.
        QTest::newRow("ifu only, rccm empty") << S(QString()) << S(QStringLiteral("123")) << "IFU N° : 123";
        QTest::newRow("rccm only") << S(QStringLiteral("BF-OUA-1")) << S() << "RCCM : BF-OUA-1";
        // With neither value the line is empty.
        QTest::newRow("neither") << S() << S() << "";
    }
    void footerFiscalLine()
    {
        QFETCH(std::optional<QString>, rccm);
        QFETCH(std::optional<QString>, ifu);
        QFETCH(QString, line);
        Boutique b;
        b.rccm = rccm;
        b.ifu = ifu;
        QCOMPARE(documents::footerFiscalLine(b), line);
    }

    void wrapText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("widest"); // the line width is this text's width
        QTest::addColumn<QStringList>("lines");
        // The wrapping width is the measured width of widest plus 0.1, so widest just fits on a
        // line.
        QTest::newRow("fits") << "admin"
                              << "admin" << QStringList { "admin" };
        QTest::newRow("between words") << "Issa Sawadogo Kaboré"
                                       << "Issa Sawadogo" << QStringList { "Issa Sawadogo", "Kaboré" };
        // Break points shown by the rows: between words, before an "@", after a period when the
        // "@" is out of reach, after a dash, and a hard split of a word with no break point.
        // Existing newlines are kept.
        QTest::newRow("e-mail before its @") << "boureima.zongo@wendkuuni.bf"
                                             << "boureima.zongo@wend" << QStringList { "boureima.zongo", "@wendkuuni.bf" };
        QTest::newRow("after a period when the @ is out of reach")
            << "jean.baptiste.ouedraogo@bf.bf"
            << "jean.baptiste.ouedr" << QStringList { "jean.baptiste.", "ouedraogo@bf.bf" };
        QTest::newRow("after a dash") << "Bobo-Dioulasso"
                                      << "Bobo-Dioul" << QStringList { "Bobo-", "Dioulasso" };
        QTest::newRow("a word with nowhere to break") << "Wendkuuniwendkuuni"
                                                      << "Wendkuuni" << QStringList { "Wendkuuni", "wendkuuni" };
        QTest::newRow("after other words") << "Email: contact@wendkuuni.bf"
                                           << "@wendkuuni.bf" << QStringList { "Email:", "contact", "@wendkuuni.bf" };
        QTest::newRow("line breaks kept") << "Observations :\nLivraison"
                                          << "Observations :" << QStringList { "Observations :", "Livraison" };
    }
    void wrapText()
    {
        QFETCH(QString, text);
        QFETCH(QString, widest);
        QFETCH(QStringList, lines);
        const TextStyle style { 10, false };
        // The same style both measures the width and wraps the text, so the widths agree.
        QCOMPARE(documents::wrapText(style, text, textWidth(style, widest) + 0.1), lines);
    }

    void loadImage_data()
    {
        QTest::addColumn<QString>("kind");
        // An invalid size means no image is expected. The logged column expects exactly one error
        // line.
        QTest::addColumn<QSize>("size"); // invalid: no image
        QTest::addColumn<bool>("logged");
        QTest::newRow("png") << "png" << QSize(30, 20) << false;
        QTest::newRow("jpeg") << "jpeg" << QSize(30, 20) << false;
        QTest::newRow("jpeg turned by its orientation tag") << "rotated jpeg" << QSize(20, 30) << false;
        QTest::newRow("no path") << "none" << QSize() << false;
        QTest::newRow("empty path") << "empty" << QSize() << false;
        QTest::newRow("missing file") << "missing" << QSize() << false;
        QTest::newRow("not an image") << "garbage" << QSize() << true;
        QTest::newRow("a folder") << "folder" << QSize() << true;
    }
    void loadImage()
    {
        QFETCH(QString, kind);
        QFETCH(QSize, size);
        QFETCH(bool, logged);
        QTemporaryDir dir;
        // A 30 × 20 source, so a 20 × 30 result shows that the orientation tag was applied.
        QImage source(30, 20, QImage::Format_RGB32);
        source.fill(Qt::red);
        // Defaults to a file name in the temporary folder; the "missing" kind leaves it unwritten.
        std::optional<QString> path = dir.filePath(QStringLiteral("image"));
        if (kind == QLatin1String("png")) {
            QVERIFY(source.save(*path, "PNG"));
        } else if (kind == QLatin1String("jpeg") || kind == QLatin1String("rotated jpeg")) {
            QImageWriter writer(*path, "JPEG");
            if (kind == QLatin1String("rotated jpeg"))
                writer.setTransformation(QImageIOHandler::TransformationRotate90);
            QVERIFY(writer.write(source));
        } else if (kind == QLatin1String("none")) {
            path.reset();
        } else if (kind == QLatin1String("empty")) {
            path = QString();
        } else if (kind == QLatin1String("garbage")) {
            QFile f(*path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("this is not an image");
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(*path));
        }

        // Created just before the call, so only messages from loadImage are captured.
        test::LogCapture log;
        const std::optional<QImage> image = documents::loadImage(path);
        QCOMPARE(image.has_value(), size.isValid());
        if (image)
            QCOMPARE(image->size(), size);
        // An absent path, an empty path or a missing file returns no image without logging.
        // Unreadable content and a folder each log once.
        QCOMPARE(log.contains(QStringLiteral("Erreur lors du chargement de l'image: ")), logged);
        if (logged) {
            QCOMPARE(log.lines().size(), 1);
            QVERIFY(log.lines().first().startsWith(QStringLiteral("Erreur lors du chargement de l'image: ")));
            // The message must carry detail after its fixed prefix.
            QVERIFY(log.lines().first().size() > QStringLiteral("Erreur lors du chargement de l'image: ").size());
        }
    }
};

// QTEST_MAIN supplies main, and the moc include serves the Q_OBJECT class defined in this source
// file.
QTEST_MAIN(TestDocumentRules)
#include "test_document_rules.moc"
