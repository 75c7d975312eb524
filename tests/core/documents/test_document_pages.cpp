/*
 * Tests that documents break across pages correctly, that the page format is right and that the
 * sample files are written. Each test builds a document through PrintModule or PageComposer and
 * reads it back, either through PdfProbe (text, info, fonts, or per-page words with boxes) or by
 * rendering pages and scanning pixels. The helpers in the anonymous namespace turn a page's words
 * into "Article NN" rows, check every page-break rule in one pass, and measure blank space and
 * header lines. Each test function gets a fresh TestEnv from init and loses it in cleanup, so the
 * slots share no state.
 */
#include "core/documents/document_fixtures.h"
#include "documents/document_parts.h"
#include "documents/print_module.h"
#include "documents/samples.h"
#include "reporting/statistiques.h"
#include "support/pdf_probe.h"
#include "support/test_env.h"

#include <QTemporaryDir>
#include <QTest>

using namespace velmora;
using namespace velmora::test;
using test::PdfProbe;
using Word = PdfProbe::Word;

namespace {

// One detected table row: the parsed number after "Article" and the top of the "Article" word's
// box. Only the difference between two rows' tops is used, as the row pitch.
struct ArticleRow {
    int number;
    double top;
};

// The "Article NN" rows of a page, top to bottom.
QList<ArticleRow> articleRows(const QList<Word>& page)
{
    // Rows are found by pairs: word i must be exactly "Article" and word i+1 must parse as an
    // integer, so "Article" "07" gives number 7. The loop stops one word early so i+1 stays in
    // range. A page of zero or one word yields no rows.
    QList<ArticleRow> rows;
    for (qsizetype i = 0; i + 1 < page.size(); ++i) {
        bool ok = false;
        // The parse runs before the text check and simply fails on words such as "Sous-total",
        // which leaves ok false.
        const int number = page.at(i + 1).text.toInt(&ok);
        if (page.at(i).text == QLatin1String("Article") && ok)
            rows << ArticleRow { number, page.at(i).box.top() };
    }
    return rows;
}

bool hasWord(const QList<Word>& page, const QString& text)
{
    // Whole-word equality, so a word with punctuation attached, such as "Sous-total:", does not
    // count.
    return std::any_of(page.begin(), page.end(), [&](const Word& w) { return w.text == text; });
}

// What every page break must respect, or a description of the fault: each row once and in
// order, no page with fewer than three rows of the table (or all of it when it has fewer), the
// last row, the totals and the observations together on the last page.
QString breakFault(const QList<QList<Word>>& pages, int lines, bool observations)
{
    // The next row number expected across all pages. Starting at 1 and advancing once per row
    // rejects gaps, repeats and rows numbered from anything but 1.
    int expected = 1;
    for (qsizetype p = 0; p < pages.size(); ++p) {
        const QList<ArticleRow> rows = articleRows(pages.at(p));
        // A page with no rows passes this check. A page that has rows needs at least three, or all
        // of them when there are fewer: with 5 lines a 4 + 1 split fails with "page 2 holds 1
        // row(s)", and with 2 lines both rows must share a page.
        if (!rows.isEmpty() && rows.size() < std::min(3, lines))
            return QStringLiteral("page %1 holds %2 row(s)").arg(p + 1).arg(rows.size());
        for (const ArticleRow& row : rows)
            if (row.number != expected++)
                return QStringLiteral("row %1 out of order on page %2").arg(row.number).arg(p + 1);
    }
    // After the loop, expected - 1 is the number of rows seen, so rows that were dropped or not
    // detected show up here.
    if (expected != lines + 1)
        return QStringLiteral("%1 rows printed").arg(expected - 1);
    const QList<Word>& last = pages.last();
    // With zero lines the row check is skipped, but the totals must still appear on the last page.
    if (lines > 0 && (articleRows(last).isEmpty() || articleRows(last).last().number != lines))
        return QStringLiteral("the last row is not on the last page");
    if (!hasWord(last, QStringLiteral("Sous-total")))
        return QStringLiteral("the totals are not on the last page");
    if (observations && !hasWord(last, QStringLiteral("Observations")))
        return QStringLiteral("the observations are not on the last page");
    return QString();
}

// Distance in points between the lowest mark of the body and the top of the footer area on
// the last page.
double spaceAboveFooter(const PrintModule::Document& doc, const Boutique& b)
{
    // Pages are rendered at 2 pixels per point, so pixel row y covers points y/2 up to (y+1)/2.
    constexpr double scale = 2;
    // Lower edge of the body in points: the bottom of the content area minus the height of this
    // shop's footer.
    const double limit = documents::page::contentTop + documents::page::contentHeight - documents::buildFooter(b).height;
    const QImage page = doc.renderPages(scale).last();
    // The left edge is rounded up and the right edge truncated, so only pixels inside the content
    // columns are scanned.
    const int left = static_cast<int>(std::ceil(documents::page::contentLeft * scale));
    const int right = static_cast<int>((documents::page::contentLeft + documents::page::contentWidth) * scale);
    // Rows are scanned upward from the last pixel row above the limit, and the first non-white
    // pixel marks the lowest ink. For example, with a limit of 760 and ink at pixel row 1489, the
    // ink's lower edge is 1490/2 = 745, so the result is 15 points. A body with no ink returns the
    // whole limit.
    for (int y = static_cast<int>(limit * scale) - 1; y >= 0; --y) {
        for (int x = left; x < right; ++x)
            if (page.pixel(x, y) != qRgb(255, 255, 255))
                return limit - (y + 1) / scale;
    }
    return limit;
}

// The words of the first page's header band (above the body), in order.
QList<Word> headerWords(const PrintModule::Document& doc)
{
    QList<Word> out;
    // Only the first page is read, and value(0) gives an empty list when there are no pages. A
    // word counts as header when its box top is above the fixed 170-point cut.
    for (const Word& w : PdfProbe(doc.toPdf()).words().value(0))
        if (w.box.top() < 170)
            out << w;
    return out;
}

// Whether every word of text is in words, all on one line.
QString oneLineFault(const QList<Word>& words, const QString& text)
{
    // Returns an empty string when every space-separated part is found and all share a line,
    // otherwise a description of the first part that fails.
    std::optional<double> top;
    for (const QString& part : text.split(QLatin1Char(' '))) {
        // The first word with equal text is taken, so a word that also appears earlier in the
        // header is measured at that earlier place.
        const auto it = std::find_if(words.begin(), words.end(), [&](const Word& w) { return w.text == part; });
        if (it == words.end())
            return QStringLiteral("\"%1\" not found").arg(part);
        // Each part's top must lie within 1 point of the previous part's, so small baseline jitter
        // is tolerated.
        if (top && std::abs(*top - it->box.top()) > 1)
            return QStringLiteral("\"%1\" on another line").arg(part);
        top = it->box.top();
    }
    return {};
}

// Builds one period on top of titresPeriode(kind), with fixed labels and figures derived from
// ventes. For 412750 this gives depenses 41275, benefices about 137583.33, margeBrute 165100 and
// margeReelle 152717.5. tauxMarge and couverture are always 40 and 84.
StatistiquesPeriode period(reporting::PeriodKind kind, double ventes)
{
    StatistiquesPeriode p = reporting::titresPeriode(kind);
    p.libelle = QStringLiteral("01/12/2026 - 31/12/2026");
    p.libellePrecedent = QStringLiteral("01/11/2026 - 30/11/2026");
    p.actuel.ventes = ventes;
    p.actuel.depenses = ventes / 10;
    p.actuel.benefices = ventes / 3;
    p.actuel.margeBrute = ventes * 0.4;
    p.actuel.margeReelle = ventes * 0.37;
    p.actuel.tauxMarge = 40;
    p.actuel.couverture = 84;
    return p;
}

} // namespace

// Documents over several pages, the page format and the sample documents.
class TestDocumentPages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls init before each test function and each data row, and cleanup after, so every
    // run starts from a new TestEnv.
    void init() { m_env = std::make_unique<test::TestEnv>(); }
    void cleanup() { m_env.reset(); }

    // Sixty lines, where line i has quantity i at 100 each. The sale total of 183000 is the sum of
    // the line totals, 100 × (1 + … + 60).
    void longInvoiceContinuesOnAnotherPage()
    {
        QList<Produit> catalogue;
        QList<VenteDetail> lines;
        for (int i = 1; i <= 60; ++i) {
            // Zero-padding makes "Article 06" distinct, so the count check below is not fooled by
            // "Article 6" matching inside "Article 60".
            catalogue << produit(i, QStringLiteral("Article %1").arg(i, 2, 10, QLatin1Char('0')));
            lines << line(i, i, 100);
        }
        const PdfProbe pdf(
            PrintModule::buildInvoice(shop(), vente(42, 183000), client(), lines, { payment(1, 42, 1000) }, catalogue).toPdf());
        // The page count is checked in the document info as well as in the extracted pages.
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
        // Shop header, table header and page numbering must be repeated on both pages.
        for (int p = 0; p < 2; ++p) {
            VERIFY_MATCH(pages.at(p), "Désignation +Qté +Prix Unitaire +Total");
            VERIFY_MATCH(pages.at(p), "^ *Koudougou - BURKINA FASO");
            VERIFY_MATCH(pages.at(p), "RCCM : BF-KDG-2020-A-1");
            VERIFY_MATCH(pages.at(p), QStringLiteral("Page %1/2").arg(p + 1));
        }
        VERIFY_MATCH(pages.at(1), "^FACTURE N° 000042 \\(suite\\)$");
        // The totals appear only on the continuation page, after the last row.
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
        // The line list grows by one each pass and the invoice is rebuilt for every size from 10
        // to 75 lines. The sale total of 100 × n matches n lines of quantity 1 at 100.
        for (int n = 1; n <= 75; ++n) {
            catalogue << produit(n, QStringLiteral("Article %1").arg(n, 2, 10, QLatin1Char('0')));
            lines << line(n, 1, 100);
            if (n < 10)
                continue;
            const QStringList pages
                = PdfProbe(PrintModule::buildInvoice(shop(), vente(42, 100.0 * n), client(), lines, {}, catalogue).toPdf())
                      .pages();
            // Counting multi-page sizes makes sure the loop really crossed page breaks, instead of
            // passing only on one-page documents.
            multiPage += pages.size() > 1 ? 1 : 0;
            const QString last = pages.last();
            QVERIFY2(last.contains(QStringLiteral("Sous-total")), qPrintable(QString::number(n)));
            QVERIFY2(last.contains(QStringLiteral("Article %1").arg(n, 2, 10, QLatin1Char('0'))), qPrintable(QString::number(n)));
        }
        QVERIFY(multiPage > 10);
    }

    void pageCounts_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("headerImage");
        QTest::addColumn<int>("pages");
        QTest::addColumn<bool>("tight");
        // One source row gives two test rows, one without and one with a header image, each with
        // its own page count and tightness.
        struct Row {
            const char* kind;
            int lines;
            int pages;
            bool tight;
            int pagesWithImage;
            bool tightWithImage;
        };
        const Row rows[] = {
            // clang-format off
            // an invoice with a balance: 8 normal rows fit with the totals beside a one-line shop name (6 under a header image)
            { "facture", 6, 1, false, 1, false },
            { "facture", 8, 1, false, 1, true },
            { "facture", 12, 1, true, 1, true },
            { "facture", 17, 1, true, 2, false },
            { "facture", 30, 2, false, 2, true },
            { "facture", 60, 2, true, 3, true },
            { "devis+observations", 6, 1, false, 1, false },
            { "devis+observations", 8, 1, false, 1, true },
            { "devis+observations", 12, 1, true, 1, true },
            { "devis+observations", 17, 2, false, 2, false },
            { "devis+observations", 30, 2, false, 2, true },
            { "devis+observations", 60, 2, true, 3, true },
            { "devis", 6, 1, false, 1, false },
            { "devis", 8, 1, false, 1, false },
            { "devis", 12, 1, true, 1, true },
            { "devis", 17, 1, true, 2, false },
            { "devis", 30, 2, false, 2, false },
            { "devis", 60, 2, true, 2, true },
            // clang-format on
        };
        // The tight column expects a row pitch under 16 points, otherwise over 27 points.
        for (const Row& r : rows) {
            QTest::addRow("%s, %d lines", r.kind, r.lines) << r.kind << r.lines << false << r.pages << r.tight;
            QTest::addRow("%s, %d lines, header image", r.kind, r.lines)
                << r.kind << r.lines << true << r.pagesWithImage << r.tightWithImage;
        }
    }
    void pageCounts()
    {
        QFETCH(QString, kind);
        QFETCH(int, lines);
        QFETCH(bool, headerImage);
        QFETCH(int, pages);
        QFETCH(bool, tight);
        // The temporary folder holds the sample shop's files for as long as the document is read.
        QTemporaryDir dir;
        const QList<QList<Word>> words
            = PdfProbe(articlesDocument(kind, lines, sampleShop(dir.path(), headerImage)).toPdf()).words();
        QCOMPARE(words.size(), pages);
        const QList<ArticleRow> first = articleRows(words.first());
        // Every data row has at least six lines, so page one always holds two rows to measure the
        // pitch from.
        QVERIFY(first.size() >= 2);
        const double pitch = first.at(1).top - first.at(0).top;
        // A pitch between 16 and 27 points fails in both modes.
        QVERIFY2(tight ? pitch < 16 : pitch > 27, qPrintable(QString::number(pitch)));
        // Only the quote with observations also requires "Observations" on the last page.
        const QString fault = breakFault(words, lines, kind == QLatin1String("devis+observations"));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    void breaksKeepRowsTogetherAboveTheFooter_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("headerImage");
        // A trailing value of 0 skips the pixel measurement. Otherwise the blank gap above the
        // footer on the last page must reach the value, within 1 point.
        QTest::addColumn<double>("trailing"); // the least space between the last block and the footer
        QTest::newRow("invoice") << "facture" << false << 0.0;
        QTest::newRow("invoice, header image") << "facture" << true << 0.0;
        QTest::newRow("quote with observations") << "devis+observations" << false << 16.0;
        QTest::newRow("quote with observations, header image") << "devis+observations" << true << 16.0;
        QTest::newRow("quote without observations") << "devis" << false << 12.0;
    }
    void breaksKeepRowsTogetherAboveTheFooter()
    {
        QFETCH(QString, kind);
        QFETCH(bool, headerImage);
        QFETCH(double, trailing);
        QTemporaryDir dir;
        const Boutique b = sampleShop(dir.path(), headerImage);
        // Sizes from 1 to 32 lines include both one-page and two-page documents. The same shop is
        // reused for every size.
        for (int n = 1; n <= 32; ++n) {
            const PrintModule::Document doc = articlesDocument(kind, n, b);
            const QString fault = breakFault(PdfProbe(doc.toPdf()).words(), n, kind == QLatin1String("devis+observations"));
            QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("%1 lines: %2").arg(n).arg(fault)));
            if (trailing > 0) {
                const double space = spaceAboveFooter(doc, b);
                QVERIFY2(space >= trailing - 1, qPrintable(QStringLiteral("%1 lines: %2 pt").arg(n).arg(space)));
            }
        }
    }

    void longStatementKeepsTitlesWithTheirTables()
    {
        QList<Vente> ventes;
        QList<Payment> payments;
        // Sale i has amount 1000, and payment 100 + i pays 500 on sale i.
        for (int i = 1; i <= 30; ++i) {
            ventes << vente(i, 1000);
            payments << payment(100 + i, i, 500);
        }
        const QStringList pages = PdfProbe(PrintModule::buildState(shop(), client(), ventes, payments, {}).toPdf()).pages();
        QVERIFY(pages.size() >= 2);
        // Pages are joined with form feeds, so each row can be found whichever page it lands on.
        const QString text = pages.join(QLatin1Char('\f'));
        for (int i = 1; i <= 30; ++i) {
            VERIFY_MATCH(text, QStringLiteral("^#%1 +14/12/2026 +1000 FCFA").arg(i));
            VERIFY_MATCH(text, QStringLiteral("^#%1 +Vente N°%2 +500 FCFA").arg(100 + i).arg(i));
        }
        for (const QString& page : pages) {
            // Any page with the payment history title must also carry the table's column header
            // and its first row. The trailing space keeps "Vente N°1" from matching "Vente N°10"
            // and above.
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
        // A4 is about 595 × 841.9 points; the pattern accepts either the fractional height or the
        // rounded 595 × 842.
        QVERIFY2(pdf.info().contains(QRegularExpression(
                     "Page size: +595(\\.\\d+)? x 841\\.?\\d* pts \\(A4\\)|Page size: +595 x 842 pts \\(A4\\)")),
            qPrintable(pdf.info()));
        VERIFY_MATCH(pdf.info(), "Title: +FACTURE N° 000042");
        // The last column must read yes for both the regular and the bold font.
        VERIFY_MATCH(pdf.fonts(), "^DejaVuSans +CID TrueType +Identity-H +yes");
        VERIFY_MATCH(pdf.fonts(), "^DejaVuSans-Bold +CID TrueType +Identity-H +yes");
        const QString text = pdf.text();
        // Accented words check that UTF-8 text survives into the PDF.
        for (const char* word : { "Françoise", "Crème brûlée", "Non payée", "à", "N°", "Désignation", "Qté" })
            QVERIFY2(text.contains(QString::fromUtf8(word)), word);
        const QList<QImage> images = doc.renderPages(2.0);
        QCOMPARE(images.size(), 1);
        // A4 at 2 pixels per point, rounded up, gives 1191 × 1684 pixels.
        QCOMPARE(images.first().size(), QSize(1191, 1684));
    }

    void amountsLineUpOnTheRight_data()
    {
        // the line documents and the statement keep their amounts centred; the other tables
        // set them to the right
        QTest::addColumn<bool>("expenses");
        QTest::newRow("expense list") << true;
        QTest::newRow("profitability top products") << false;
    }
    void amountsLineUpOnTheRight()
    {
        // amounts of different lengths in one column end at the same place
        QFETCH(bool, expenses);
        // The two amounts differ in length ("150000" against "5"), so a right-aligned column shows
        // in their right edges.
        PrintModule::Document doc;
        if (expenses) {
            ListeDepenses l;
            l.filtres = QStringLiteral("Toutes les dépenses");
            l.lignes = { { "#2", "14/12/2026", "Loyer", "150000 F", "14/12/2026" },
                { "#1", "01/12/2026", "Transport", "5 F", "01/12/2026" } };
            doc = PrintModule::buildDepenses(shop(), l);
        } else {
            reporting::RentabiliteRapport r;
            r.periode = QStringLiteral("Ce mois");
            r.topProduits = { { QStringLiteral("Loyer"), 150000 }, { QStringLiteral("Transport"), 5 } };
            doc = PrintModule::buildRentabilite(shop(), r);
        }
        const QList<QList<Word>> pages = PdfProbe(doc.toPdf()).words();
        QList<double> ends; // the right edge of each row's amount
        for (const QString& label : { QStringLiteral("Loyer"), QStringLiteral("Transport") }) {
            const QList<Word>* page = nullptr;
            const Word* row = nullptr;
            for (const QList<Word>& words : pages)
                for (const Word& w : words)
                    if (w.text == label && !row) {
                        page = &words;
                        row = &w;
                    }
            QVERIFY2(row, qPrintable(label));
            QList<Word> line;
            for (const Word& w : *page)
                if (std::abs(w.box.top() - row->box.top()) < 1 && w.box.left() > row->box.right())
                    line << w;
            std::sort(line.begin(), line.end(), [](const Word& x, const Word& y) { return x.box.left() < y.box.left(); });
            // the expense list's amount ends with its unit; the top products' is the row's last word
            const auto unit = std::find_if(line.begin(), line.end(), [](const Word& w) { return w.text == QLatin1String("F"); });
            // These checks come before the dereference of unit and line.last() below, so a missing
            // word fails the test without touching an invalid iterator.
            QVERIFY(!line.isEmpty());
            QVERIFY(!expenses || unit != line.end());
            ends << (expenses ? unit->box.right() : line.last().box.right());
        }
        // Right edges more than half a point apart mean the amounts are not aligned.
        QVERIFY2(
            std::abs(ends.at(0) - ends.at(1)) < 0.5, qPrintable(QStringLiteral("%1 and %2").arg(ends.at(0)).arg(ends.at(1))));
    }

    void shopNameStaysOnOneLine_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("logo");
        // The 30-character name is tried only with a logo, which leaves less width in the header.
        QTest::newRow("23 characters") << QStringLiteral("Quincaillerie Wendkuuni") << false;
        QTest::newRow("23 characters, logo") << QStringLiteral("Quincaillerie Wendkuuni") << true;
        QTest::newRow("30 characters, logo") << QStringLiteral("Quincaillerie Générale du Faso") << true;
    }
    void shopNameStaysOnOneLine()
    {
        // set smaller rather than broken, beside the statement's title on one line and the
        // statistics report's title
        QFETCH(QString, name);
        QFETCH(bool, logo);
        QTemporaryDir dir;
        // The one-argument sampleShop is the logo variant; its files live in the temporary folder.
        Boutique b = logo ? sampleShop(dir.path()) : shop();
        b.nom = name;
        const QList<Word> state = headerWords(PrintModule::buildState(b, client(), { vente(1, 5000) }, {}, {}));
        QString fault = oneLineFault(state, name);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        // The statement's title must also stay on one line beside the name.
        fault = oneLineFault(state, QStringLiteral("ÉTAT DE COMPTE"));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        // The statistics report is built from empty data, since only its header is read.
        fault = oneLineFault(headerWords(PrintModule::buildStatistiques(b, {})), name);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    void splittableBlockPartsOnlyWhenItsHeadFits_data()
    {
        // Blocks of 300 (whole), 100 (head) and 200 (rest) points. With 320 points of room the
        // whole block fits; with 150 only the head fits, so the rest moves on; with 80 not even
        // the head fits, so the whole block moves to page two.
        QTest::addColumn<double>("room"); // left on the first page for the block
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("second"); // empty: one page
        QTest::newRow("whole fits") << 320.0 << QStringList { "ENTIER" } << QStringList {};
        QTest::newRow("head fits") << 150.0 << QStringList { "TETE" } << QStringList { "SUITE" };
        QTest::newRow("head does not fit") << 80.0 << QStringList {} << QStringList { "ENTIER" };
    }
    void splittableBlockPartsOnlyWhenItsHeadFits()
    {
        QFETCH(double, room);
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        // The text block's height is overwritten, so the layout depends only on the given heights
        // and not on the font size of the label.
        const auto labelled = [](double height, const QString& text) {
            documents::TextStack stack(documents::page::contentWidth);
            stack.addParagraph(text, { 12 });
            documents::Block block = documents::textBlock(stack);
            block.height = height;
            return block;
        };
        // A 40-point footer whose painter draws nothing.
        const documents::Footer footer { 40, [](QPainter&, const QRectF&, int, int) {} };
        documents::PageComposer composer(labelled(20, QStringLiteral("HAUT")), labelled(20, QStringLiteral("HAUT")), footer);
        // Height left for the body on page one after the footer and the 20-point header.
        const double body = documents::page::contentHeight - footer.height - 20;
        // A filler block sized so that exactly room points remain before the splittable block.
        composer.block(labelled(body - room, QStringLiteral("AVANT")));
        composer.splittableBlock(labelled(300, QStringLiteral("ENTIER")), labelled(100, QStringLiteral("TETE")),
            labelled(200, QStringLiteral("SUITE")));
        const QStringList pages = PdfProbe(composer.finish(QStringLiteral("Essai"), QStringLiteral("essai")).toPdf()).pages();
        QCOMPARE(pages.size(), second.isEmpty() ? 1 : 2);
        const QStringList all { "ENTIER", "TETE", "SUITE" };
        // Each label must appear on a page exactly when that page's expected list names it. This
        // shows which of the whole, head or rest versions was placed on which page.
        for (qsizetype p = 0; p < pages.size(); ++p)
            for (const QString& word : all)
                QVERIFY2(pages.at(p).contains(word) == (p == 0 ? first : second).contains(word),
                    qPrintable(QStringLiteral("%1 on page %2").arg(word).arg(p + 1)));
    }

    void statisticsReportFillsItsFirstPage_data()
    {
        QTest::addColumn<bool>("headerImage");
        // The row named "logo" is the one without a header image.
        QTest::newRow("logo") << false;
        QTest::newRow("header image") << true;
    }
    void statisticsReportFillsItsFirstPage()
    {
        // three periods: the first page is filled before the second starts (a panel moves
        // whole, or parts between its rows of cards); every page is numbered
        QFETCH(bool, headerImage);
        QTemporaryDir dir;
        const Boutique b = sampleShop(dir.path(), headerImage);
        StatistiquesData s;
        // Three periods give the report enough content to need a second page.
        s.periodes = { period(reporting::PeriodKind::Jour, 412750), period(reporting::PeriodKind::Mois, 3874500),
            period(reporting::PeriodKind::Annee, 41250000) };
        const PrintModule::Document doc = PrintModule::buildStatistiques(b, s);
        const QStringList pages = PdfProbe(doc.toPdf()).pages();
        QVERIFY(pages.size() >= 2);
        // Every page carries "Page p/N", with N the real page count.
        for (qsizetype p = 0; p < pages.size(); ++p)
            VERIFY_MATCH(pages.at(p), QStringLiteral("Page %1/%2").arg(p + 1).arg(pages.size()));

        constexpr double scale = 2;
        // The same footer limit is used as in spaceAboveFooter, at 2 pixels per point.
        const double limit = documents::page::contentTop + documents::page::contentHeight - documents::buildFooter(b).height;
        const QImage first = doc.renderPages(scale).first();
        int lowest = 0;
        // The upward scan stops at the first pixel row with any non-white pixel in the left half
        // of the content. If no ink is found, lowest stays 0 and the whole limit counts as blank.
        for (int y = static_cast<int>(limit * scale) - 1; y >= 0 && lowest == 0; --y)
            for (int x = static_cast<int>(documents::page::contentLeft * scale); x < first.width() / 2; ++x)
                if (first.pixel(x, y) != qRgb(255, 255, 255)) {
                    lowest = y;
                    break;
                }
        // Uses the top of the found pixel row, lowest / scale, unlike spaceAboveFooter, which uses
        // its lower edge.
        const double blank = limit - lowest / scale;
        QVERIFY2(blank < documents::page::contentHeight / 4,
            qPrintable(QStringLiteral("%1 points blank above the footer").arg(blank)));
    }

    void samplesAreWrittenAsPdfAndImages()
    {
        QTemporaryDir dir;
        QStringList failed;
        // writeSamples returns the paths written and adds each failure to failed.
        const QStringList files = documents::writeSamples(dir.path(), &failed);
        QVERIFY2(failed.isEmpty(), qPrintable(failed.join(QLatin1Char(' '))));
        const QStringList names { "facture", "devis", "proforma", "etat-de-compte", "utilisateurs", "statistiques" };
        const QStringList titles { "FACTURE N° 000042", "DEVIS N° 000108", "PROFORMA N° 000108", "ÉTAT DE COMPTE 15/12/2026",
            "LISTE DES UTILISATEURS 15/12/2026", "RAPPORT STATISTIQUES 15/12/2026" };
        // Each document exists plain and with the "-entete" suffix. Each needs a PDF with the
        // right title and a first-page image of A4 size at 2 pixels per point.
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
            // the users list with the columns and title the users screen prints
            QFile users(dir.filePath(QStringLiteral("utilisateurs%1.pdf").arg(variant)));
            QVERIFY(users.open(QIODevice::ReadOnly));
            const QString text = PdfProbe(users.readAll()).text();
            // The users table's two-word column heads wrap, so they appear as two lines of text.
            VERIFY_MATCH(text, "^Liste complète des utilisateurs$");
            VERIFY_MATCH(text, "^Nom +Dernière$");
            VERIFY_MATCH(text, "^ID +Date création +Statut$");
            VERIFY_MATCH(text, "^d'utilisateur +modification$");
            VERIFY_MATCH(text, "^4 +boureima\\.zongo +\\d\\d/\\d\\d/2026 +Non modifié +Inactif$");
        }
        // nothing is written where it cannot be
        QFile blocker(dir.filePath(QStringLiteral("bloque")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        failed.clear();
        // Nothing is written, so the returned list is empty while failures are still reported.
        QVERIFY(documents::writeSamples(blocker.fileName() + QStringLiteral("/documents"), &failed).isEmpty());
        QCOMPARE(failed.size(), 2 + 12 + 14); // two images, twelve PDFs, each page of each
    }

private:
    // Owned per test function and replaced in init and cleanup.
    std::unique_ptr<test::TestEnv> m_env;
};

// QTEST_MAIN supplies main. The moc include is needed because the Q_OBJECT class is defined in
// this source file.
QTEST_MAIN(TestDocumentPages)
#include "test_document_pages.moc"
