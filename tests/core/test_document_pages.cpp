/*
 * Checks the PDF documents that PrintModule builds and that documents::writeSamples writes,
 * reading their bytes back through PdfProbe as document info, font list and per-page text. The
 * inputs come from the fixture builders such as shop, client, vente, line and payment. The tests
 * cover an invoice split over pages with repeated headers and page numbers, totals that never sit
 * alone on a page, statement titles kept with their tables, A4 size with the DejaVu fonts, and the
 * sample files.
 */
#include "core/document_fixtures.h"
#include "documents/print_module.h"
#include "documents/samples.h"
#include "support/pdf_probe.h"
#include "support/test_env.h"

#include <QTemporaryDir>
#include <QTest>

using namespace velmora;
using namespace velmora::test;
using test::PdfProbe;

// Documents over several pages, the page format and the sample documents.
class TestDocumentPages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls init() before each test function and cleanup() after it, so every test starts
    // from a new TestEnv and the previous one is destroyed first.
    void init() { m_env = std::make_unique<test::TestEnv>(); }
    void cleanup() { m_env.reset(); }

    void longInvoiceContinuesOnAnotherPage()
    {
        // Line i sells i units of product i at 100, so line totals run from 100 to 6000 and add up
        // to 183000, the sale's total.
        QList<Produit> catalogue;
        QList<VenteDetail> lines;
        for (int i = 1; i <= 60; ++i) {
            // Two-digit names keep one name from lying inside another, e.g. "Article 1" would also
            // be found in "Article 10", so the count of 1 below proves each line is printed once.
            catalogue << produit(i, QStringLiteral("Article %1").arg(i, 2, 10, QLatin1Char('0')));
            lines << line(i, i, 100);
        }
        const PdfProbe pdf(
            PrintModule::buildInvoice(shop(), vente(42, 183000), client(), lines, { payment(1, 42, 1000) }, catalogue).toPdf());
        QVERIFY2(pdf.info().contains(QRegularExpression("Pages: +2\\n")), qPrintable(pdf.info()));
        const QStringList pages = pdf.pages();
        QCOMPARE(pages.size(), 2);
        const QString text = pdf.text();
        for (int i = 1; i <= 60; ++i) {
            const QString name = QStringLiteral("Article %1").arg(i, 2, 10, QLatin1Char('0'));
            QCOMPARE(text.count(name), 1);
            VERIFY_MATCH(text, QStringLiteral("^%1 +%2 +100 FCFA +%3 FCFA$").arg(name).arg(i).arg(i * 100));
        }
        QVERIFY(text.indexOf("Article 59") < text.indexOf("Article 60"));
        for (int p = 0; p < 2; ++p) {
            VERIFY_MATCH(pages.at(p), "Désignation +Qté +Prix Unitaire +Total");
            VERIFY_MATCH(pages.at(p), "^ *Koudougou - BURKINA FASO");
            VERIFY_MATCH(pages.at(p), "RCCM : BF-KDG-2020-A-1");
            VERIFY_MATCH(pages.at(p), QStringLiteral("Page %1/2").arg(p + 1));
        }
        // Only the second page carries the "(suite)" title, the totals and the remaining amount,
        // and its last article comes before the subtotal.
        VERIFY_MATCH(pages.at(1), "^FACTURE N° 000042 \\(suite\\)$");
        VERIFY_NO_MATCH(pages.at(0), "Sous-total");
        VERIFY_MATCH(pages.at(1), "Reste à Payer +214940 FCFA");
        QVERIFY(pages.at(1).indexOf("Article 60") < pages.at(1).indexOf("Sous-total"));
    }

    void totalsNeverStandAloneOnAPage()
    {
        // whatever the number of lines, the page with the totals also shows the last line
        QList<Produit> catalogue;
        QList<VenteDetail> lines;
        int multiPage = 0;
        // The lists grow by one single-unit line of 100 each pass, and from 10 lines on every
        // invoice's last page must hold both the subtotal and the newest article.
        for (int n = 1; n <= 75; ++n) {
            catalogue << produit(n, QStringLiteral("Article %1").arg(n, 2, 10, QLatin1Char('0')));
            lines << line(n, 1, 100);
            if (n < 10)
                continue;
            const QStringList pages
                = PdfProbe(PrintModule::buildInvoice(shop(), vente(42, 100.0 * n), client(), lines, {}, catalogue).toPdf())
                      .pages();
            // Requiring more than ten multi-page sizes makes sure the rule was met at page breaks
            // and not only on single pages.
            multiPage += pages.size() > 1 ? 1 : 0;
            const QString last = pages.last();
            QVERIFY2(last.contains(QStringLiteral("Sous-total")), qPrintable(QString::number(n)));
            QVERIFY2(last.contains(QStringLiteral("Article %1").arg(n, 2, 10, QLatin1Char('0'))), qPrintable(QString::number(n)));
        }
        QVERIFY(multiPage > 10);
    }

    void longStatementKeepsTitlesWithTheirTables()
    {
        // Payment 100 + i pays 500 on sale i; thirty of each push the statement over at least two
        // pages.
        QList<Vente> ventes;
        QList<Payment> payments;
        for (int i = 1; i <= 30; ++i) {
            ventes << vente(i, 1000);
            payments << payment(100 + i, i, 500);
        }
        const QStringList pages = PdfProbe(PrintModule::buildState(shop(), client(), ventes, payments, {}).toPdf()).pages();
        QVERIFY(pages.size() >= 2);
        const QString text = pages.join(QLatin1Char('\f'));
        for (int i = 1; i <= 30; ++i) {
            VERIFY_MATCH(text, QStringLiteral("^#%1 +14/12/2026 +1000 FCFA").arg(i));
            VERIFY_MATCH(text, QStringLiteral("^#%1 +Vente N°%2 +500 FCFA").arg(100 + i).arg(i));
        }
        // Whichever page holds the payment history title also holds the table header and the first
        // payment row, so the title never ends a page by itself.
        for (const QString& page : pages) {
            if (page.contains("HISTORIQUE DES PAIEMENTS")) {
                VERIFY_MATCH(page, "N° +Vente +Montant +Date");
                VERIFY_MATCH(page, "Vente N°1 ");
            }
        }
    }

    void pdfIsA4WithTheBundledFont()
    {
        const auto doc = PrintModule::buildInvoice(shop(), vente(42, 10000), client(), exampleLines(), {}, produits());
        const PdfProbe pdf(doc.toPdf());
        QVERIFY2(pdf.info().contains(QRegularExpression(
                     "Page size: +595(\\.\\d+)? x 841\\.?\\d* pts \\(A4\\)|Page size: +595 x 842 pts \\(A4\\)")),
            qPrintable(pdf.info()));
        VERIFY_MATCH(pdf.info(), "Title: +FACTURE N° 000042");
        VERIFY_MATCH(pdf.fonts(), "^DejaVuSans +CID TrueType +Identity-H +yes");
        VERIFY_MATCH(pdf.fonts(), "^DejaVuSans-Bold +CID TrueType +Identity-H +yes");
        const QString text = pdf.text();
        for (const char* word : { "Françoise", "Crème brûlée", "Non payée", "à", "N°", "Désignation", "Qté" })
            QVERIFY2(text.contains(QString::fromUtf8(word)), word);
        // Rendering at scale 2.0 gives one image of 1191 x 1684 pixels, twice A4's points rounded.
        const QList<QImage> images = doc.renderPages(2.0);
        QCOMPARE(images.size(), 1);
        QCOMPARE(images.first().size(), QSize(1191, 1684));
    }

    void samplesAreWrittenAsPdfAndImages()
    {
        QTemporaryDir dir;
        // Each of the six documents is written plain and with the "-entete" suffix, as a PDF whose
        // title must match and a "-1" PNG of the same 1191 x 1684 size; QTemporaryDir removes them
        // at scope end.
        const QStringList files = documents::writeSamples(dir.path());
        const QStringList names { "facture", "devis", "proforma", "etat-de-compte", "utilisateurs", "statistiques" };
        const QStringList titles { "FACTURE N° 000042", "DEVIS N° 000108", "PROFORMA N° 000108", "ÉTAT DE COMPTE 15/12/2026",
            "LISTE DES UTILISATEURS 15/12/2026", "RAPPORT STATISTIQUES 15/12/2026" };
        for (const QString& variant : { QString(), QStringLiteral("-entete") }) {
            for (int i = 0; i < names.size(); ++i) {
                const QString base = dir.filePath(names.at(i) + variant);
                QVERIFY2(files.contains(base + QStringLiteral(".pdf")), qPrintable(base));
                QVERIFY2(files.contains(base + QStringLiteral("-1.png")), qPrintable(base));
                QFile pdf(base + QStringLiteral(".pdf"));
                QVERIFY(pdf.open(QIODevice::ReadOnly));
                VERIFY_MATCH(PdfProbe(pdf.readAll()).info(), QStringLiteral("Title: +%1").arg(titles.at(i)));
                QCOMPARE(QImage(base + QStringLiteral("-1.png")).size(), QSize(1191, 1684));
            }
        }
    }

private:
    std::unique_ptr<test::TestEnv> m_env;
};

QTEST_MAIN(TestDocumentPages)
#include "test_document_pages.moc"
