/*
 * Checks the label sheets: which products may get a label, how many pages a set of label
 * quantities fills, when a print is refused, and that the printed bars read back as the label's
 * Code 128 symbols. `produit` builds the products fed to `etiquettesPossibles`. Hand-built
 * `Etiquette` lists feed `buildEtiquettes` and `refusEtiquettes`. `widthsAlong` turns one pixel
 * row of a rendered page back into module widths, so they can be compared with what
 * `barcodes::code128Widths` gives for the same code.
 */
#include "catalogue/barcodes.h"
#include "documents/etiquettes.h"

#include <QGuiApplication>
#include <QImage>
#include <QTest>

using namespace velmora;
using namespace velmora::documents;

namespace {

// Sets only the id, name, price and maker's barcode; every other field keeps its default, so
// `etiquettesPossibles` sees exactly these four.
Produit produit(qint64 id, const QString& nom, double prix, std::optional<QString> codeBarres = std::nullopt)
{
    Produit p;
    p.id = id;
    p.nom = nom;
    p.prix = prix;
    p.codeBarres = std::move(codeBarres);
    return p;
}

// The bar and space widths, in modules, read across one row of the image from its first dark
// pixel to its last; empty when the row holds no bars.
QList<int> widthsAlong(const QImage& image, int y, int x0, int x1, double pixelsPerModule)
{
    QList<int> runs;
    bool dark = false;
    int length = 0;
    int last = -1;
    // A first pass finds the last dark pixel, so the trailing white margin never becomes a final
    // space run.
    for (int x = x0; x < x1; ++x)
        if (qGray(image.pixel(x, y)) < 128)
            last = x;
    for (int x = x0; x <= last; ++x) {
        const bool d = qGray(image.pixel(x, y)) < 128;
        // Light pixels before the first bar are skipped: the list starts with a bar and, since the
        // scan stops at the last dark pixel, also ends with one.
        if (runs.isEmpty() && length == 0 && !d)
            continue;
        // A run ends when the colour flips, and its pixel length is rounded to whole modules: at 4
        // pixels per module, 7 or 9 pixels both give 2.
        if (length > 0 && d != dark) {
            runs << int(length / pixelsPerModule + 0.5);
            length = 0;
        }
        dark = d;
        ++length;
    }
    // The last run is still open when the loop ends and must be added by hand.
    if (length > 0)
        runs << int(length / pixelsPerModule + 0.5);
    return runs;
}

} // namespace

class TestEtiquettes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Products with a maker's code, or not stored, get no label; the others one, with their own code.
    void possibleLabels()
    {
        // The three inputs are a product with no maker's code, one with a maker's code and a
        // default product with no id (never stored). Only the first may yield a label.
        const QList<Etiquette> e = etiquettesPossibles({ produit(42, QStringLiteral("Riz"), 1500),
            produit(7, QStringLiteral("Huile"), 800, QStringLiteral("4006381333931")), Produit {} });
        QCOMPARE(e.size(), 1);
        // The label's own code is the product id padded with zeros to eight digits: 42 gives
        // 00000042.
        QCOMPARE(e.first().code, QStringLiteral("00000042"));
        QCOMPARE(e.first().quantite, 1);
    }

    void sheets_data()
    {
        QTest::addColumn<QList<int>>("quantites");
        QTest::addColumn<int>("pages");
        // Rows at quantity 0 add no pages. The rows below show a sheet holds 24 labels: 20 + 4 fit
        // one page, a 25th opens a second, and 49 + 1 + 22 = 72 fill exactly three.
        QTest::newRow("none") << QList<int> { 0, 0 } << 0;
        QTest::newRow("one") << QList<int> { 1 } << 1;
        QTest::newRow("a full sheet") << QList<int> { 20, 4 } << 1;
        QTest::newRow("one more") << QList<int> { 20, 0, 5 } << 2;
        QTest::newRow("three sheets") << QList<int> { 49, 1, 22 } << 3;
    }
    void sheets()
    {
        QFETCH(QList<int>, quantites);
        QFETCH(int, pages);
        QList<Etiquette> etiquettes;
        for (int q : quantites)
            etiquettes << Etiquette { QStringLiteral("Riz"), 1500, QStringLiteral("00000042"), q };
        QCOMPARE(buildEtiquettes(etiquettes).pageCount(), pages);
    }

    void refusedPrints_data()
    {
        QTest::addColumn<QList<int>>("quantites");
        QTest::addColumn<QString>("refus");
        // An empty string means the print is accepted. The limit counts the sum over all entries:
        // 1000 + 200 = 1200 passes, 1000 + 201 = 1201 is refused.
        QTest::newRow("nothing") << QList<int> {} << "Choisissez au moins une étiquette";
        QTest::newRow("all at 0") << QList<int> { 0, 0 } << "Choisissez au moins une étiquette";
        QTest::newRow("the most") << QList<int> { 1000, 200 } << "";
        QTest::newRow("one too many") << QList<int> { 1000, 201 } << "1200 étiquettes au plus par impression";
    }
    void refusedPrints()
    {
        QFETCH(QList<int>, quantites);
        QFETCH(QString, refus);
        QList<Etiquette> etiquettes;
        for (int q : quantites)
            etiquettes << Etiquette { QStringLiteral("Riz"), 1500, QStringLiteral("00000042"), q };
        // `value_or` turns "no refusal" into an empty string, so accepted rows compare equal to
        // "".
        QCOMPARE(refusEtiquettes(etiquettes).value_or(QString()), refus);
    }

    // The bars printed read back as the code's Code 128 symbols; a long name stays on its label.
    void barsReadBack()
    {
        const QList<Etiquette> etiquettes { { QStringLiteral("Riz parfumé de la vallée du Sourou, sac de vingt-cinq kilogrammes"),
            17500, QStringLiteral("00001234"), 1 } };
        const Document document = buildEtiquettes(etiquettes);
        QCOMPARE(document.pageCount(), 1);
        // A PDF starts with the "%PDF" header, so this checks that the same document also
        // serialises.
        QVERIFY(document.toPdf().startsWith("%PDF"));
        constexpr double kScale = 4; // pixels per point; a module is one point
        const QImage page = document.renderPages(kScale).first();
        // The expected widths come from the same barcode helpers the labels use; the dereference
        // assumes "00001234" is encodable.
        const QList<int> expected = barcodes::code128Widths(*barcodes::code128Values(QStringLiteral("00001234")));
        // The first label takes the left third of the page width and the top eighth of its height,
        // in points, scaled to pixels.
        const int labelRight = int(Document::pageWidth / 3 * kScale);
        const int labelBottom = int(Document::pageHeight / 8 * kScale);
        bool read = false;
        // Rows are scanned every 4 pixels from 30 points down, stopping at the first row whose
        // widths match exactly. The scan is bounded to the first label's width.
        for (int y = int(30 * kScale); y < labelBottom && !read; y += 4)
            read = widthsAlong(page, y, 0, labelRight, kScale) == expected;
        QVERIFY(read);
        // Nothing is drawn on the next label's place.
        for (int y = 0; y < labelBottom; y += 2)
            for (int x = labelRight + 2; x < 2 * labelRight; x += 2)
                QVERIFY2(qGray(page.pixel(x, y)) > 200, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
    }
};

// `QTEST_MAIN` creates the application object the test runs in before the page rendering above is
// used.
QTEST_MAIN(TestEtiquettes)
#include "test_etiquettes.moc"
