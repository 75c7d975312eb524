/*
 * Checks `PrintModule`'s builders: invoice, quote, proforma, account statement, data list,
 * statistics, profitability analysis and expense list. Each document is turned into a PDF and read
 * back through `PdfProbe` as text, lines or positioned words, or rendered to an image and sampled
 * for colours. The shop, client, sales, lines, requests and products come from the document
 * fixtures. `init` gives each test a fresh `TestEnv`, and `cleanup` clears the print handler
 * before dropping it, so a handler installed in one test never receives another's documents. The
 * print* entry points read the stored shop profile and hand their document to the installed
 * handler; without a handler they throw.
 */
#include "catalogue/produit_db.h"
#include "core/documents/document_fixtures.h"
#include "documents/document_parts.h"
#include "documents/document_style.h"
#include "documents/print_module.h"
#include "reporting/statistiques.h"
#include "sales/client_db.h"
#include "sales/payment_db.h"
#include "sales/vente_db.h"
#include "settings/boutique_db.h"
#include "support/pdf_probe.h"
#include "support/test_env.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

// Declared before the first use: a data column of this type instantiates its metatype.
Q_DECLARE_METATYPE(std::optional<QString>)

using namespace velmora;
using test::PdfProbe;
using namespace velmora::test;
using Word = PdfProbe::Word;

namespace {

// The users list headings, in the order the screen passes them to `buildData`.
const QStringList userHeaders { "ID", "Nom d'utilisateur", "Date création", "Dernière modification", "Statut" };

// One of the six documents: invoice, quote, proforma, statement, users list, statistics.
PrintModule::Document documentOf(int which, const Boutique& b)
{
    // Indexes 0 to 5 follow the order of the comment above; any other index also gives the
    // statistics report.
    switch (which) {
    case 0:
        return PrintModule::buildInvoice(b, vente(42, 10000), client(), exampleLines(), {}, produits());
    case 1:
        return PrintModule::buildDevis(b, demande("devis"), client(), demandeLines(), produits());
    case 2:
        return PrintModule::buildProforma(b, demande("proforma"), client(), demandeLines(), produits());
    case 3:
        return PrintModule::buildState(b, client(), { vente(38, 5000) }, {}, {});
    case 4:
        return PrintModule::buildData(b, { { "1", "admin", "02/01/2026", "Non modifié", "Inactif" } }, userHeaders,
            QStringLiteral("Liste complète des utilisateurs"));
    default:
        return PrintModule::buildStatistiques(b, {});
    }
}

// Splits on single spaces and drops empty pieces, so runs of blanks give no empty words.
QStringList words(const QString& text) { return text.split(QLatin1Char(' '), Qt::SkipEmptyParts); }

// Collects the top edge of every word whose text is listed, repeats included, in page order.
QList<double> topsOf(const QList<Word>& page, const QStringList& texts)
{
    QList<double> tops;
    for (const Word& w : page)
        if (texts.contains(w.text))
            tops << w.box.top();
    return tops;
}

// True when all tops lie less than one unit apart. An empty list gives false, so a missing word
// counts as not on one line.
bool onOneLine(const QList<double>& tops)
{
    return !tops.isEmpty() && *std::max_element(tops.begin(), tops.end()) - *std::min_element(tops.begin(), tops.end()) < 1;
}

} // namespace

class TestPrintModule : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { m_env = std::make_unique<test::TestEnv>(); }
    // The handler is reset before the environment goes, so the next test starts with none.
    void cleanup()
    {
        PrintModule::setPrintHandler({});
        m_env.reset();
    }

    void invoiceTotals_data()
    {
        QTest::addColumn<double>("taxe");
        QTest::addColumn<QList<double>>("paid");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        // The sale totals 10000. At 18 % the tax is 1800 and the total with tax 11800; payments of
        // 3000 + 2000 = 5000 leave 11800 − 5000 = 6800. Patterns are regular expressions: " +"
        // allows any gap between label and amount.
        QTest::newRow("partly paid") << 18.0 << QList<double> { 3000, 2000 } << "Non payée"
                                     << QStringList { "Sous-total +10000 FCFA", "Taxes \\(18\\.0%\\) +1800 FCFA",
                                            "Total TTC +11800 FCFA", "Total Payé +5000 FCFA", "Reste à Payer +6800 FCFA" }
                                     << QStringList {};
        // Paying the 10000 sale total gives "Payée" while 1800 of tax is still outstanding.
        QTest::newRow("total paid, tax outstanding")
            << 18.0 << QList<double> { 10000 } << "Payée"
            << QStringList { "Total TTC +11800 FCFA", "Total Payé +10000 FCFA", "Reste à Payer +1800 FCFA" } << QStringList {};
        // In the two rows where the payments equal the total with tax, the paid and remaining
        // lines are left out entirely.
        QTest::newRow("no tax, paid in full")
            << 0.0 << QList<double> { 10000 } << "Payée" << QStringList { "Taxes \\(0\\.0%\\) +0 FCFA", "Total TTC +10000 FCFA" }
            << QStringList { "Total Payé", "Reste à Payer" };
        QTest::newRow("total with tax covered")
            << 18.0 << QList<double> { 11800 } << "Non payée" << QStringList { "Total TTC +11800 FCFA" }
            << QStringList { "Total Payé", "Reste à Payer" };
        // At 18.5 % the tax is 1850 and the total 11850. With no payments, both lines still
        // appear: 0 paid and 11850 remaining.
        QTest::newRow("fractional rate, nothing paid") << 18.5 << QList<double> {} << "Non payée"
                                                       << QStringList { "Taxes \\(18\\.5%\\) +1850 FCFA", "Total TTC +11850 FCFA",
                                                              "Total Payé +0 FCFA", "Reste à Payer +11850 FCFA" }
                                                       << QStringList {};
    }
    void invoiceTotals()
    {
        QFETCH(double, taxe);
        QFETCH(QList<double>, paid);
        QFETCH(QString, status);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        Boutique b = shop();
        b.taxe = taxe;
        QList<Payment> payments;
        // Payment ids run 1, 2, …, all against sale 42.
        for (double amount : paid)
            payments << payment(payments.size() + 1, 42, amount);
        const QString text
            = PdfProbe(PrintModule::buildInvoice(b, vente(42, 10000), client(), exampleLines(), payments, produits()).toPdf())
                  .text();
        // The status must be followed by a blank or the line end, so only the whole expected word
        // passes.
        VERIFY_MATCH(text, QStringLiteral("Statut: %1( |$)").arg(status));
        for (const QString& pattern : present)
            VERIFY_MATCH(text, pattern);
        for (const QString& pattern : absent)
            VERIFY_NO_MATCH(text, pattern);
        // the totals come in this order
        const QStringList order { "Sous-total", "Taxes", "Total TTC" };
        // Each label is searched for from where the previous one was found, so a label out of
        // order is not found.
        qsizetype at = 0;
        for (const QString& label : order) {
            const qsizetype next = text.indexOf(label, at);
            QVERIFY2(next >= 0, qPrintable(label));
            at = next;
        }
    }

    void invoiceContent()
    {
        Boutique b = shop();
        b.siteWeb = QStringLiteral("www.wendkuuni.bf");
        QList<VenteDetail> lines = exampleLines();
        // Product 99 is not in the fixture products, and the regex below expects its line as
        // "Produit X". The sale total 14500 is 5000 + 5000 + 4500.
        lines << line(99, 3, 1500); // a deleted product
        const PdfProbe pdf(
            PrintModule::buildInvoice(b, vente(42, 14500), client(), lines, { payment(1, 42, 500) }, produits()).toPdf());
        const QString text = pdf.text();
        // A one-page invoice carries no page numbering and no continuation mark.
        QCOMPARE(pdf.pages().size(), 1);
        VERIFY_MATCH(text, "^Quincaillerie Wendkuuni +FACTURE$");
        VERIFY_MATCH(text, "N° 000042$");
        VERIFY_MATCH(text, "^Secteur 15, Koudougou");
        VERIFY_MATCH(text, "Tél: \\+226 70 00 00 01 \\| Email: contact@wendkuuni\\.bf");
        VERIFY_MATCH(text, "Site: www\\.wendkuuni\\.bf");
        VERIFY_MATCH(text, "^INFORMATIONS FACTURE +CLIENT$");
        VERIFY_MATCH(text, "^Date: 14/12/2026 à 16:30 +Françoise Kaboré$");
        VERIFY_MATCH(text, "francoise@exemple\\.bf");
        VERIFY_MATCH(text, "Quartier Dapoya");
        VERIFY_MATCH(text, "Désignation +Qté +Prix Unitaire +Total");
        VERIFY_MATCH(text, "^Crème brûlée +2 +2500 FCFA +5000 FCFA$");
        VERIFY_MATCH(text, "^Ciment CPJ 45 +5 +1000 FCFA +5000 FCFA$");
        VERIFY_MATCH(text, "^Produit X +3 +1500 FCFA +4500 FCFA$");
        QVERIFY(text.indexOf("Crème brûlée") < text.indexOf("Ciment CPJ 45"));
        QVERIFY(text.indexOf("Ciment CPJ 45") < text.indexOf("Produit X"));
        // The footer line gives the legal identifiers. The next line takes the part of the shop
        // address after its comma and adds the country.
        VERIFY_MATCH(text, "^ *RCCM : BF-KDG-2020-A-1 +IFU N° : 00099X$");
        VERIFY_MATCH(text, "^ *Koudougou - BURKINA FASO$");
        VERIFY_NO_MATCH(text, "Page \\d");
        VERIFY_NO_MATCH(text, "suite");

        // a client without address prints no address line; no site without siteWeb
        Client c = client();
        c.adresse.clear();
        // `shop()` has no `siteWeb`, and the client has no address, so neither line is printed.
        const QString plain
            = PdfProbe(PrintModule::buildInvoice(shop(), vente(42, 10000), c, exampleLines(), {}, produits()).toPdf()).text();
        VERIFY_NO_MATCH(plain, "Quartier Dapoya");
        VERIFY_NO_MATCH(plain, "Site:");
    }

    void invoiceNumber_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("number");
        // The sale id is padded with zeros to six digits; longer ids print in full (1234567 keeps
        // seven digits).
        QTest::newRow("padded") << qint64(42) << "N° 000042";
        QTest::newRow("six digits") << qint64(123456) << "N° 123456";
        QTest::newRow("longer id in full") << qint64(1234567) << "N° 1234567";
    }
    void invoiceNumber()
    {
        QFETCH(qint64, id);
        QFETCH(QString, number);
        const auto doc = PrintModule::buildInvoice(shop(), vente(id, 10000), client(), exampleLines(), {}, produits());
        // The title and the number printed at the end of a line both carry the same formatted
        // number.
        QCOMPARE(doc.title(), QStringLiteral("FACTURE ") + number);
        VERIFY_MATCH(PdfProbe(doc.toPdf()).text(), QStringLiteral("%1$").arg(number));
    }

    void headerImageReplacesTheShopIdentity()
    {
        QTemporaryDir dir;
        Boutique b = shop();
        b.headerImagePath = dir.filePath(QStringLiteral("entete.png"));
        b.logoPath = dir.filePath(QStringLiteral("logo.png"));
        // `pngImage` writes a plain image of one colour at the given path.
        pngImage(*b.headerImagePath, QColor(0x12, 0x34, 0x56));
        pngImage(*b.logoPath, Qt::yellow);
        const auto doc = PrintModule::buildInvoice(b, vente(42, 10000), client(), exampleLines(), {}, produits());
        const QString text = PdfProbe(doc.toPdf()).text();
        // With a header image, the shop's name and contact lines are gone and only the title and
        // number remain as text.
        VERIFY_MATCH(text, "^ *FACTURE N° 000042$");
        VERIFY_NO_MATCH(text, "Wendkuuni");
        VERIFY_NO_MATCH(text, "Tél:");
        // the image covers the top of the content
        const QImage page = doc.renderPages(1.0).first();
        // At one pixel per point, the point (300, 90) lies inside the header image, so it shows
        // the image's exact colour.
        QCOMPARE(page.pixelColor(300, 90).rgb(), QColor(0x12, 0x34, 0x56).rgb());
    }

    void headerBandKeepsWordsWhole_data()
    {
        QTest::addColumn<int>("document");
        QTest::addColumn<bool>("shortIdentity");
        QTest::addColumn<bool>("contactOnOneLine");
        QTest::addColumn<bool>("titleOnOneLine");
        const char* names[] = { "invoice", "quote", "proforma", "statement", "users list", "statistics" };
        // Each document is tried with the sample shop and with a short identity that has no logo
        // and no site.
        for (int i = 0; i < 6; ++i) {
            // beside the sample shop's identity the titles hold on one line but the users list's
            // (the longest), and beside the longer titles the contact line breaks at its separator
            QTest::addRow("%s, sample shop", names[i]) << i << false << (i < 3) << (i != 4);
            QTest::addRow("%s, short identity, no logo", names[i]) << i << true << true << true;
        }
    }
    void headerBandKeepsWordsWhole()
    {
        QFETCH(int, document);
        QFETCH(bool, shortIdentity);
        QFETCH(bool, contactOnOneLine);
        QFETCH(bool, titleOnOneLine);
        QTemporaryDir dir;
        Boutique b = sampleShop(dir.path());
        if (shortIdentity) {
            b.nom = QStringLiteral("Kaboré");
            b.adresse = QStringLiteral("Dori");
            b.telephone = QStringLiteral("70123456");
            b.email = QStringLiteral("k@kabore.bf");
            b.siteWeb.reset();
            b.logoPath.reset();
        }
        const PrintModule::Document doc = documentOf(document, b);
        // The title is cut into title and number at " N° " when it has one, otherwise at its last
        // space: "FACTURE N° 000042" gives "FACTURE" and "N° 000042", and "ÉTAT DE COMPTE
        // 15/12/2026" gives "ÉTAT DE COMPTE" and "15/12/2026".
        const qsizetype split = doc.title().contains(QStringLiteral("N° ")) ? doc.title().indexOf(QStringLiteral(" N° "))
                                                                            : doc.title().lastIndexOf(QLatin1Char(' '));
        const documents::HeaderInfo info { doc.title().left(split), doc.title().mid(split + 1) };
        // The band's lower edge is found by building the same header from the same shop, title and
        // logo, and adding its height to the content top.
        const double bandBottom = documents::page::contentTop
            + documents::buildHeader(b, info, std::nullopt, documents::loadImage(b.logoPath), Qt::black).height;

        QStringList band;
        QList<Word> bandWords;
        const QList<Word> page = PdfProbe(doc.toPdf()).words().first();
        for (const Word& w : page) {
            // A word belongs to the band when its box ends above the band's lower edge.
            if (w.box.bottom() <= bandBottom) {
                band << w.text;
                bandWords << w;
            }
        }
        // The expected words are those of every header text. Sorting both lists compares them as
        // multisets, so a word split across lines would show up as two different words.
        QStringList expected = words(b.nom) + words(b.adresse)
            + words(QStringLiteral("Tél: %1 | Email: %2").arg(b.telephone, b.email)) + words(info.title) + words(info.number);
        if (b.siteWeb)
            expected += words(QStringLiteral("Site: ") + *b.siteWeb);
        // When the contact line breaks at its separator, the "|" is not printed.
        if (!contactOnOneLine)
            expected.removeOne(QStringLiteral("|"));
        band.sort();
        expected.sort();
        QCOMPARE(band, expected); // no word cut in two
        QCOMPARE(onOneLine(topsOf(bandWords, { "Tél:", "Email:" })), contactOnOneLine);
        QCOMPARE(onOneLine(topsOf(bandWords, words(info.title))), titleOnOneLine);
    }

    void unreadableHeaderImageFallsBackToTheBand()
    {
        QTemporaryDir dir;
        Boutique b = shop();
        b.headerImagePath = dir.filePath(QStringLiteral("entete.png"));
        // The file holds bytes that are not an image, so loading it fails.
        QFile f(*b.headerImagePath);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("broken");
        f.close();
        test::LogCapture log;
        const QString text
            = PdfProbe(PrintModule::buildInvoice(b, vente(42, 10000), client(), exampleLines(), {}, produits()).toPdf()).text();
        // The failed load is logged, and the normal band with the shop name is drawn instead.
        QVERIFY(log.contains(QStringLiteral("Erreur lors du chargement de l'image: ")));
        VERIFY_MATCH(text, "Quincaillerie Wendkuuni +FACTURE");
    }

    void footerThroughThePdf()
    {
        Boutique b = shop();
        b.adresse = QStringLiteral("Zone 1, Ouaga 2000");
        // Without an RCCM the footer's identifier line shows the IFU alone. The address line is
        // "Ouaga 2000 - BURKINA FASO", directly after it.
        b.rccm.reset();
        b.ifu = QStringLiteral("123");
        const PdfProbe pdf(PrintModule::buildInvoice(b, vente(42, 10000), client(), exampleLines(), {}, produits()).toPdf());
        const QStringList lines = pdf.lines();
        QVERIFY(lines.contains(QStringLiteral("IFU N° : 123")));
        QVERIFY(lines.contains(QStringLiteral("Ouaga 2000 - BURKINA FASO")));
        QCOMPARE(lines.indexOf(QStringLiteral("IFU N° : 123")) + 1, lines.indexOf(QStringLiteral("Ouaga 2000 - BURKINA FASO")));
        VERIFY_NO_MATCH(pdf.text(), "RCCM");
    }

    void quoteAndProforma_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("withExtras");
        QTest::newRow("quote") << "devis" << true;
        QTest::newRow("proforma") << "proforma" << true;
        QTest::newRow("quote without observations or validity") << "devis" << false;
        QTest::newRow("proforma without observations or validity") << "proforma" << false;
    }
    void quoteAndProforma()
    {
        QFETCH(QString, type);
        QFETCH(bool, withExtras);
        Demande d = demande(type);
        // The extras are a validity date and observations on two lines. Without them the
        // observations are empty.
        if (withExtras) {
            d.dateValidite = QDateTime(QDate(2027, 1, 14), QTime(0, 0));
            d.observations = QStringLiteral("Livraison comprise.\nPrix fermes pendant 30 jours.");
        } else {
            d.observations = QString();
        }
        const bool devis = type == QLatin1String("devis");
        const auto doc = devis ? PrintModule::buildDevis(shop(), d, client(), demandeLines(), produits())
                               : PrintModule::buildProforma(shop(), d, client(), demandeLines(), produits());
        const QString title = devis ? QStringLiteral("DEVIS") : QStringLiteral("PROFORMA");
        // The number 000108 comes from the request fixture, padded like the invoice number.
        QCOMPARE(doc.title(), title + QStringLiteral(" N° 000108"));
        const QString text = PdfProbe(doc.toPdf()).text();
        VERIFY_MATCH(text, QStringLiteral("Wendkuuni +%1$").arg(title));
        VERIFY_MATCH(text, QStringLiteral("^INFORMATIONS %1 +CLIENT$").arg(title));
        VERIFY_MATCH(text, "^Date: 14/12/2026 à 16:30");
        VERIFY_MATCH(text, "Total TTC +11800 FCFA");
        VERIFY_MATCH(text, "^Crème brûlée +2 +2500 FCFA +5000 FCFA$");
        // Quotes and proformas carry no payment status or paid and remaining lines.
        VERIFY_NO_MATCH(text, "Statut");
        VERIFY_NO_MATCH(text, "Total Payé");
        VERIFY_NO_MATCH(text, "Reste à Payer");
        if (withExtras) {
            VERIFY_MATCH(text, "^Valide jusqu'au: 14/01/2027 ");
            // The observations follow their label, and blank space including line breaks is
            // allowed between the parts.
            VERIFY_MATCH(text, "^Observations :\\s+Livraison comprise\\.\\s+Prix fermes pendant 30 jours\\.$");
            // The observations come after the totals.
            QVERIFY(text.indexOf("Total TTC") < text.indexOf("Observations :"));
        } else {
            VERIFY_NO_MATCH(text, "Valide jusqu'au");
            VERIFY_NO_MATCH(text, "Observations");
        }
    }

    void documentColours_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<QColor>("expected");
        using S = std::optional<QString>;
        // With no stored colour, quotes default to purple, proformas to indigo and every other
        // document to teal. A stored colour is used with or without "#"; an unreadable one falls
        // back to the document's default.
        const QColor teal(0x00, 0x96, 0x88), purple(0x9C, 0x27, 0xB0), indigo(0x3F, 0x51, 0xB5);
        QTest::newRow("invoice, no colour") << "invoice" << S() << teal;
        QTest::newRow("quote, no colour") << "devis" << S() << purple;
        QTest::newRow("proforma, no colour") << "proforma" << S() << indigo;
        QTest::newRow("statement, no colour") << "state" << S() << teal;
        QTest::newRow("users, no colour") << "data" << S() << teal;
        QTest::newRow("statistics, no colour") << "stats" << S() << teal;
        QTest::newRow("invoice, shop colour") << "invoice" << S(QStringLiteral("#3F51B5")) << indigo;
        QTest::newRow("quote, shop colour without hash") << "devis" << S(QStringLiteral("3F51B5")) << indigo;
        QTest::newRow("quote, unreadable colour") << "devis" << S(QStringLiteral("#XYZ")) << purple;
    }
    void documentColours()
    {
        QFETCH(QString, document);
        QFETCH(std::optional<QString>, stored);
        QFETCH(QColor, expected);
        Boutique b = shop();
        b.primaryColorHex = stored;
        PrintModule::Document doc;
        if (document == QLatin1String("invoice"))
            doc = PrintModule::buildInvoice(b, vente(42, 10000), client(), exampleLines(), {}, produits());
        else if (document == QLatin1String("devis"))
            doc = PrintModule::buildDevis(b, demande("devis"), client(), demandeLines(), produits());
        else if (document == QLatin1String("proforma"))
            doc = PrintModule::buildProforma(b, demande("proforma"), client(), demandeLines(), produits());
        else if (document == QLatin1String("state"))
            doc = PrintModule::buildState(b, client(), { vente(1, 100) }, {}, {});
        else if (document == QLatin1String("data"))
            doc = PrintModule::buildData(b, { { "a" } }, { "Nom" }, "x");
        else
            doc = PrintModule::buildStatistiques(b, {});
        // the header band starts with the document colour on its left edge
        const QColor pixel = doc.renderPages(1.0).first().pixelColor(40, 80);
        // A difference of up to 4 per channel is accepted between the sampled pixel and the
        // expected colour.
        QVERIFY2(qAbs(pixel.red() - expected.red()) <= 4 && qAbs(pixel.green() - expected.green()) <= 4
                && qAbs(pixel.blue() - expected.blue()) <= 4,
            qPrintable(pixel.name() + QStringLiteral(" instead of ") + expected.name()));
    }

    void statementWithPayments()
    {
        const QList<Vente> ventes { vente(38, 5000), vente(39, 12000) };
        // Payment 11 has a fixed time; payment 12 gets none from the test and prints as 01/01/1970
        // 00:00.
        const QList<Payment> payments { payment(11, 38, 5000, QDateTime(QDate(2026, 12, 1), QTime(9, 5)).toMSecsSinceEpoch()),
            payment(12, 39, 2000) };
        // The paid map gives each sale's paid amount for its row: sale 38 paid 5000 of 5000 is
        // "Terminée", sale 39 paid 2000 of 12000 is "En cours".
        const QHash<qint64, double> paid { { 38, 5000 }, { 39, 2000 } };
        const auto doc = PrintModule::buildState(shop(), client(), ventes, payments, paid);
        // The title carries the date the test environment reports as today.
        QCOMPARE(doc.title(), QStringLiteral("ÉTAT DE COMPTE 15/12/2026"));
        const QString text = PdfProbe(doc.toPdf()).text();
        VERIFY_MATCH(text, "^ *Quincaillerie Wendkuuni +ÉTAT DE COMPTE$"); // the shop name and the title whole
        VERIFY_MATCH(text, "^ *Secteur 15, Koudougou +15/12/2026$");
        VERIFY_MATCH(text, "Email: contact@wendkuuni\\.bf$");
        VERIFY_MATCH(text, "^INFORMATIONS CLIENT$");
        VERIFY_MATCH(text, "^Nom: Françoise Kaboré +Téléphone: \\+226 76 00 00 02$");
        VERIFY_MATCH(text, "^Email: francoise@exemple\\.bf +Adresse: Quartier Dapoya$");
        VERIFY_MATCH(text, "^RÉSUMÉ DU COMPTE$");
        // The summary adds up all sales: 5000 + 12000 = 17000 billed, 5000 + 2000 = 7000 paid,
        // 10000 remaining.
        VERIFY_MATCH(text, "^17000 FCFA +7000 FCFA +10000 FCFA$");
        VERIFY_MATCH(text, "^Total Facturé +Total Payé +Reste à Payer$");
        VERIFY_MATCH(text, "N° +Date +Total Facturé +Total Payé +Reste +Statut");
        VERIFY_MATCH(text, "^#38 +14/12/2026 +5000 FCFA +5000 FCFA +0 FCFA +Terminée$");
        VERIFY_MATCH(text, "^#39 +14/12/2026 +12000 FCFA +2000 FCFA +10000 FCFA +En cours$");
        VERIFY_MATCH(text, "^HISTORIQUE DES PAIEMENTS$");
        VERIFY_MATCH(text, "N° +Vente +Montant +Date$");
        VERIFY_MATCH(text, "^#11 +Vente N°38 +5000 FCFA +01/12/2026 09:05$");
        VERIFY_MATCH(text, "^#12 +Vente N°39 +2000 FCFA +01/01/1970 00:00$");
    }

    void statementWithoutPayments()
    {
        const QList<Vente> ventes { vente(38, 5000), vente(40, 250) };
        const QString text = PdfProbe(PrintModule::buildState(shop(), client(), ventes, {}, {}).toPdf()).text();
        // With no payments, 5000 + 250 = 5250 stays fully unpaid, and the payment history section
        // is left out.
        VERIFY_MATCH(text, "^5250 FCFA +0 FCFA +5250 FCFA$");
        VERIFY_MATCH(text, "^#38 +14/12/2026 +5000 FCFA +0 FCFA +5000 FCFA +En cours$");
        VERIFY_MATCH(text, "^#40 +14/12/2026 +250 FCFA");
        VERIFY_NO_MATCH(text, "HISTORIQUE DES PAIEMENTS");
        VERIFY_NO_MATCH(text, "Vente N°");
    }

    void usersList()
    {
        // as the users screen prints it; a long user name breaks at its "@" or "."
        const QList<QStringList> rows { { "1", "admin", "02/01/2026", "10/12/2026", "Récent" },
            { "7", "elise.compaore@wendkuuni.bf", "09/09/2026", "Non modifié", "Inactif" } };
        const auto doc = PrintModule::buildData(shop(), rows, userHeaders, QStringLiteral("Liste complète des utilisateurs"));
        QCOMPARE(doc.title(), QStringLiteral("LISTE DES UTILISATEURS 15/12/2026"));
        const PdfProbe pdf(doc.toPdf());
        const QString text = pdf.text();
        VERIFY_MATCH(text, "^RAPPORT DES UTILISATEURS$");
        VERIFY_MATCH(text, "^Liste complète des utilisateurs$");
        VERIFY_MATCH(text, "^1 +admin +02/01/2026 +10/12/2026 +Récent$");
        const QList<Word> page = pdf.words().first();
        QStringList texts;
        for (const Word& w : page)
            texts << w.text;
        // Every heading word and both halves of the long name must appear as separate words.
        for (const QString& word : words(userHeaders.join(QLatin1Char(' '))) + QStringList { "elise.compaore", "@wendkuuni.bf" })
            QVERIFY2(texts.contains(word), qPrintable(word));
        // the headings from left to right, in the order given
        QList<double> lefts;
        // Each heading is located by its first word, at the first word on the page with that text.
        for (const char* first : { "ID", "Nom", "Date", "Dernière", "Statut" })
            lefts << page.at(texts.indexOf(QString::fromUtf8(first))).box.left();
        QVERIFY(std::is_sorted(lefts.begin(), lefts.end()));
    }

    void statisticsReport()
    {
        StatistiquesData s;
        StatistiquesPeriode day = reporting::titresPeriode(reporting::PeriodKind::Jour);
        day.libelle = QStringLiteral("15/12/2026");
        day.libellePrecedent = QStringLiteral("14/12/2026");
        day.actuel.ventes = 10000;
        // 4000.9 prints as 4000 F, and -160000.7 below prints as -160000 F: the fractional part is
        // dropped.
        day.actuel.benefices = 4000.9;
        day.actuel.margeBrute = 4000;
        day.actuel.margeReelle = 3100;
        day.actuel.tauxMarge = 40;
        day.actuel.couverture = 82.5;
        // 10000 against 8888.89 is a rise of 12.5 %, and 4000.9 against 3200.72 one of 25.0 %.
        // Equal margin rates give 0.0 pt. Expenses get no change set and show "—".
        day.ventes = reporting::evolution(10000, 8888.89);
        day.benefices = reporting::evolution(4000.9, 3200.72);
        day.tauxMarge = reporting::evolutionTaux(40, 40, true);
        StatistiquesPeriode month = reporting::titresPeriode(reporting::PeriodKind::Mois);
        month.libelle = QStringLiteral("01/12/2026 - 31/12/2026");
        month.libellePrecedent = QStringLiteral("01/11/2026 - 30/11/2026");
        month.actuel.ventes = 250000;
        month.actuel.depenses = 260000;
        month.actuel.benefices = -160000.7;
        month.actuel.margeBrute = 100000;
        month.actuel.tauxMarge = 33.333;
        s.periodes = { day, month };
        s.ventesTotal = 9876543;
        s.tauxMargeGlobal = 0;
        s.totalProduits = 4;
        s.produitsEnStock = 1;
        s.produitsStockFaible = 3;
        s.totalClients = 12;
        s.totalFournisseurs = 5;
        s.totalCategories = 6;
        s.creances = 125000;
        s.clientsDebiteurs = 3;
        const auto doc = PrintModule::buildStatistiques(shop(), s);
        QCOMPARE(doc.title(), QStringLiteral("RAPPORT STATISTIQUES 15/12/2026"));
        const QString text = PdfProbe(doc.toPdf()).text();
        for (const char* title :
            { "CHIFFRES DE LA JOURNÉE", "CHIFFRES DU MOIS", "INVENTAIRE & STOCK", "RÉSEAU COMMERCIAL", "RÉSUMÉ GLOBAL" })
            VERIFY_MATCH(text, QStringLiteral("^%1$").arg(QString::fromUtf8(title)));
        // The day's coverage of 82.5 prints as 82 % with actual purchase prices. The month, whose
        // coverage is left as constructed, reads "estimés" instead.
        VERIFY_MATCH(text, "^Période : 15/12/2026 — comparée au 14/12/2026 · Prix d'achat réels : 82 % du CA$");
        VERIFY_MATCH(text, "^10000 F +0 ?F +4000 F$"); // pdftotext may drop the blank of a short word
        // Each change beside its label.
        VERIFY_MATCH(text, "^Ventes +\\+12\\.5% +Dépenses +— +Bénéfices +\\+25\\.0%$");
        VERIFY_MATCH(text, "^4000 F +3100 F +40\\.0%$");
        VERIFY_MATCH(text, "^Marge estimée +— +Marge réelle +— +Taux de Marge +0\\.0 pt$");
        VERIFY_MATCH(text, "^250000 F +260000 F +-160000 F$");
        VERIFY_MATCH(text, "^100000 F +0 ?F +33\\.3%$");
        VERIFY_MATCH(text, "^Période : 01/12/2026 - 31/12/2026 — comparée au 01/11/2026 - 30/11/2026 · Prix d'achat estimés$");
        VERIFY_MATCH(text, "^4 +1 +3$");
        VERIFY_MATCH(text, "^Total Produits +En Stock +Stock Faible$");
        // Clients, suppliers, categories and receivables print in that order; the three debtor
        // clients print as "3 clients".
        VERIFY_MATCH(text, "^12 +5 +6 +125000 F$");
        VERIFY_MATCH(text, "^Clients +Fournisseurs +Catégories +Créances clients$");
        VERIFY_MATCH(text, "3 clients$");
        VERIFY_MATCH(text, "^9876543 F +0 ?F +0 ?F$");
        VERIFY_MATCH(text, "^Marge estimée totale +Taux de Marge Global$");
        VERIFY_MATCH(text, "^0 ?F +0\\.0%$");
    }

    // The profitability analysis and the expense list, as the screens hand them over.
    void profitabilityAndExpenseDocuments()
    {
        reporting::RentabiliteRapport r;
        r.periode = QStringLiteral("Ce mois");
        r.libelle = QStringLiteral("01/12/2026 - 31/12/2026");
        r.libellePrecedent = QStringLiteral("01/11/2026 - 30/11/2026");
        r.actuel.chiffreAffaires = 3500;
        r.actuel.coutsAchats = 1800;
        r.actuel.margeBrute = 1700;
        r.actuel.margeReelle = 1200;
        r.actuel.benefices = 1600;
        r.actuel.depenses = 100;
        r.actuel.couverture = 28.6;
        r.precedent.chiffreAffaires = 2000;
        r.tableau = reporting::tableauRentabilite(r.actuel, r.precedent);
        // Month keys are year and month (202611 is November 2026). A month key prints as "nov.
        // 2026" with its value.
        r.evolution = reporting::douzeDerniersMois({ { 202612, 1700 }, { 202611, -800 } }, QDate(2026, 12, 15));
        r.topProduits = { { QStringLiteral("Riz parfumé 25 kg"), 1200 } };
        const auto analyse = PrintModule::buildRentabilite(shop(), r);
        QCOMPARE(analyse.title(), QStringLiteral("ANALYSE DE RENTABILITÉ 15/12/2026"));
        const QString text = PdfProbe(analyse.toPdf()).text();
        VERIFY_MATCH(text, "^Période: Ce mois \\(01/12/2026 - 31/12/2026\\)$");
        VERIFY_MATCH(text, "^Comparée à la période précédente : 01/11/2026 - 30/11/2026$");
        VERIFY_MATCH(text, "^3500 F +1700 F +1200 F +1600 F +100 F$");
        VERIFY_MATCH(text, "^\\+75\\.0%");
        // 3500 against 2000 is +75.0 %. In the pattern, "." stands for any character between the
        // thousands, as in 3.500 and 1.200.
        VERIFY_MATCH(text, "^Chiffre d'Affaires +3.500 +100\\.0% +\\+75\\.0% +Excellent$");
        VERIFY_MATCH(text, "^nov\\. 2026 +-800$");
        VERIFY_MATCH(text, "^Riz parfumé 25 kg +1.200$");

        ListeDepenses l;
        l.filtres = QStringLiteral("Du 01/12/2026 au 15/12/2026");
        l.total = 77500;
        l.nombre = 2;
        l.moyenne = 38750;
        l.plusElevee = 75000;
        l.lignes = { { "#2", "14/12/2026", "Loyer de la boutique", "75000 F", "14/12/2026" },
            { "#1", "01/12/2026", "Transport", "2500 F", "01/12/2026" } };
        const auto liste = PrintModule::buildDepenses(shop(), l);
        QCOMPARE(liste.title(), QStringLiteral("LISTE DES DÉPENSES 15/12/2026"));
        const QString lines = PdfProbe(liste.toPdf()).text();
        VERIFY_MATCH(lines, "^Filtres : Du 01/12/2026 au 15/12/2026$");
        VERIFY_MATCH(lines, "^77500 F +2 +38750 F +75000 F$");
        VERIFY_MATCH(lines, "^#2 +14/12/2026 +Loyer de la boutique +75000 F +14/12/2026$");
        ListeDepenses none;
        none.filtres = QStringLiteral("Toutes les dépenses");
        // A list with no lines prints the "none found" line.
        VERIFY_MATCH(PdfProbe(PrintModule::buildDepenses(shop(), none).toPdf()).text(), "^Aucune dépense trouvée$");
    }

    void printHandsTheDocumentToThePrintService()
    {
        Boutique b = shop();
        b.taxe = 18;
        BoutiqueDB().upsertBoutique(b);
        const qint64 clientId = ClientDB().create(client());
        // The ids are reset so the database assigns them. The sale is stored with one line of 10
        // at 1000 and a payment of 5000.
        Produit ciment = produit(0, QStringLiteral("Ciment CPJ 45"));
        ciment.id.reset();
        ciment.quantiteEnStock = 100;
        const qint64 cimentId = ProduitDB().create(ciment);
        Vente v = vente(0, 10000);
        v.id.reset();
        v.clientId = clientId;
        const qint64 venteId = VenteDB().createVente(v);
        v.id = venteId;
        VenteDB().createVenteDetail(VenteDetail { std::nullopt, venteId, cimentId, 10, 1000, 10000 });
        Payment p;
        p.venteId = venteId;
        p.amount = 5000;
        PaymentDB().create(p);

        QList<PrintModule::Document> handed;
        // The handler collects documents instead of printing them.
        PrintModule::setPrintHandler([&](const PrintModule::Document& doc) { handed << doc; });
        PrintModule::printA(v, client(), ProduitDB().getAllProduits());
        QCOMPARE(handed.size(), 1);
        // With the stored 18 % tax, 11800 − 5000 leaves 6800. The title pads the assigned id to
        // six digits.
        QCOMPARE(handed.first().title(), QStringLiteral("FACTURE N° %1").arg(venteId, 6, 10, QLatin1Char('0')));
        const QString text = PdfProbe(handed.first().toPdf()).text();
        VERIFY_MATCH(text, "^Ciment CPJ 45 +10 +1000 FCFA +10000 FCFA$");
        VERIFY_MATCH(text, "Total Payé +5000 FCFA");
        VERIFY_MATCH(text, "Reste à Payer +6800 FCFA");
        VERIFY_MATCH(text, "Statut: Non payée");
        // the bytes variant makes the same reads
        VERIFY_MATCH(
            PdfProbe(PrintModule::invoicePdf(v, client(), ProduitDB().getAllProduits())).text(), "Reste à Payer +6800 FCFA");

        // every other document reads the stored shop profile
        PrintModule::printDevis(demande("devis"), client(), demandeLines(), produits());
        PrintModule::printProforma(demande("proforma"), client(), demandeLines(), produits());
        PrintModule::printState(client(), { v }, {}, {});
        PrintModule::printData({ { "Issa" } }, { "Nom" }, "1 utilisateur");
        PrintModule::printStatistiques({});
        // Six documents in all: the invoice first, then the five listed titles. That is why the
        // loop starts at index 1.
        QCOMPARE(handed.size(), 6);
        const QStringList titles { "DEVIS N° 000108", "PROFORMA N° 000108", "ÉTAT DE COMPTE 15/12/2026",
            "LISTE DES UTILISATEURS 15/12/2026", "RAPPORT STATISTIQUES 15/12/2026" };
        for (int i = 0; i < titles.size(); ++i) {
            QCOMPARE(handed.at(i + 1).title(), titles.at(i));
            // Each document shows the stored shop's name, so each one read the stored profile.
            VERIFY_MATCH(PdfProbe(handed.at(i + 1).toPdf()).text(), "Wendkuuni");
        }
    }

    void printWithoutPrintServiceFails()
    {
        // `cleanup` cleared any handler, so printing has nowhere to go and throws
        // `std::runtime_error`.
        QVERIFY(!PrintModule::hasPrintHandler());
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, PrintModule::printData({}, { "Nom" }, "vide"));
    }

private:
    // Held by pointer so `init` and `cleanup` can create and destroy a fresh environment around
    // each test.
    std::unique_ptr<test::TestEnv> m_env;
};

QTEST_MAIN(TestPrintModule)
#include "test_print_module.moc"
