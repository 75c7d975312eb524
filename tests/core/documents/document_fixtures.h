/*
 * Supplies fixed records and builders for the document tests. The records share their ids: the
 * client 7, the sale 42 that every sale line points to, and the request 108 that every request
 * line points to. A line-by-line regex check reads the extracted text of a document. Other
 * builders write logo and header images to disk and put together invoices or quotes through
 * PrintModule.
 */
#pragma once

// Records and helpers shared by the document tests.
#include "documents/print_module.h"

#include <QImage>
#include <QRegularExpression>

namespace velmora::test {

// An inline variable gives every translation unit the same instance.
inline const QDateTime saleDate(QDate(2026, 12, 14), QTime(16, 30));

// Taxe is 18; there is no logo, header image or website, which sampleShop adds.
inline Boutique shop()
{
    Boutique b;
    b.nom = QStringLiteral("Quincaillerie Wendkuuni");
    b.adresse = QStringLiteral("Secteur 15, Koudougou");
    b.telephone = QStringLiteral("+226 70 00 00 01");
    b.email = QStringLiteral("contact@wendkuuni.bf");
    b.taxe = 18;
    b.rccm = QStringLiteral("BF-KDG-2020-A-1");
    b.ifu = QStringLiteral("00099X");
    b.createdAt = QDateTime(QDate(2026, 1, 1), QTime(8, 0));
    return b;
}

inline Client client()
{
    Client c;
    // Id 7 is the clientId that vente() and demande() use.
    c.id = 7;
    c.nom = QStringLiteral("Françoise Kaboré");
    c.email = QStringLiteral("francoise@exemple.bf");
    c.telephone = QStringLiteral("+226 76 00 00 02");
    c.adresse = QStringLiteral("Quartier Dapoya");
    c.createdAt = QDateTime(QDate(2026, 1, 1), QTime(8, 0));
    return c;
}

inline Produit produit(qint64 id, const QString& nom)
{
    Produit p;
    p.id = id;
    p.nom = nom;
    p.description = QStringLiteral("");
    return p;
}

inline QList<Produit> produits()
{
    // The first name holds non-ASCII letters.
    return { produit(1, QStringLiteral("Crème brûlée")), produit(2, QStringLiteral("Ciment CPJ 45")) };
}

inline Vente vente(qint64 id, double total)
{
    Vente v;
    v.id = id;
    v.clientId = 7;
    // Every sale takes the shared saleDate and client 7.
    v.date = saleDate;
    v.total = total;
    return v;
}

inline VenteDetail line(qint64 produitId, qint64 quantite, double prix)
{
    // Fields in order: no id, sale 42, product, quantity, unit price, and total = quantity ×
    // price, e.g. line(1, 2, 2500) has total 5000.
    return VenteDetail { std::nullopt, 42, produitId, quantite, prix, quantite * prix };
}

inline Payment payment(qint64 id, qint64 venteId, double amount, std::optional<qint64> createdAt = std::nullopt)
{
    Payment p;
    p.id = id;
    p.venteId = venteId;
    p.amount = amount;
    // createdAt stays empty unless given.
    p.createdAt = createdAt;
    return p;
}

// The sale of total 10000 in two lines.
inline QList<VenteDetail> exampleLines() { return { line(1, 2, 2500), line(2, 5, 1000) }; }

inline Demande demande(const QString& type)
{
    Demande d;
    d.id = 108;
    d.clientId = 7;
    d.type = type;
    d.date = saleDate;
    // The total 10000 equals the sum of demandeLines, 5000 + 5000.
    d.total = 10000;
    d.statut = QStringLiteral("en_attente");
    return d;
}

inline QList<DemandeDetail> demandeLines()
{
    // Same quantities and prices as exampleLines, tied to request 108.
    return { DemandeDetail { std::nullopt, 108, 1, 2, 2500, 5000, std::nullopt },
        DemandeDetail { std::nullopt, 108, 2, 5, 1000, 5000, std::nullopt } };
}

// pattern is matched line by line; a leading ^ allows the indentation pdftotext adds.
inline bool matches(const QString& text, const QString& pattern)
{
    QString p = pattern;
    if (p.startsWith(QLatin1Char('^')))
        p.insert(1, QStringLiteral(" *"));
    return QRegularExpression(p, QRegularExpression::MultilineOption).match(text).hasMatch();
}

// On failure the message shows the pattern and the whole text searched.
#define VERIFY_MATCH(text, pattern)                                                                                              \
    QVERIFY2(matches(text, pattern), qPrintable(QStringLiteral("no match for /%1/ in:\n%2").arg(pattern, text)))
#define VERIFY_NO_MATCH(text, pattern)                                                                                           \
    QVERIFY2(!matches(text, pattern), qPrintable(QStringLiteral("unexpected /%1/ in:\n%2").arg(pattern, text)))

inline QImage pngImage(const QString& path, const QColor& fill)
{
    // A 400×100 image of one colour, saved as PNG to path; the in-memory image is returned.
    QImage image(400, 100, QImage::Format_RGB32);
    image.fill(fill);
    image.save(path, "PNG");
    return image;
}

// A shop with a logo and every line of its identity, as the printed samples have; with a header
// image when asked. The images are written into dir.
inline Boutique sampleShop(const QString& dir, bool headerImage = false)
{
    // Starts from shop() and replaces the address and phone, adds a website and a logo path.
    Boutique b = shop();
    b.adresse = QStringLiteral("Avenue Kwame Nkrumah, Ouagadougou");
    b.telephone = QStringLiteral("+226 70 12 34 56");
    b.siteWeb = QStringLiteral("www.wendkuuni.bf");
    b.logoPath = dir + QStringLiteral("/logo.png");
    // The logo file is written before the document reads logoPath.
    pngImage(*b.logoPath, QColor(0xFF, 0x98, 0x00));
    if (headerImage) {
        b.headerImagePath = dir + QStringLiteral("/entete.png");
        pngImage(*b.headerImagePath, QColor(0x0D, 0x47, 0xA1));
    }
    return b;
}

// "Article 01", "Article 02"...: n lines of one article at 100, as an invoice with a balance
// left to pay, or as a quote with or without observations.
inline PrintModule::Document articlesDocument(const QString& kind, int n, const Boutique& b)
{
    QList<Produit> catalogue;
    QList<VenteDetail> venteLines;
    QList<DemandeDetail> demandeLines;
    // Products, sale lines and request lines are built in step, ids 1 to n, each one unit at 100.
    for (int i = 1; i <= n; ++i) {
        // The number is padded to two digits: 3 gives "Article 03", 100 gives "Article 100".
        catalogue << produit(i, QStringLiteral("Article %1").arg(i, 2, 10, QLatin1Char('0')));
        venteLines << line(i, 1, 100);
        demandeLines << DemandeDetail { std::nullopt, 108, i, 1, 100, 100, std::nullopt };
    }
    if (kind == QLatin1String("facture"))
        return PrintModule::buildInvoice(b, vente(42, 100.0 * n), client(), venteLines, { payment(1, 42, 50) }, catalogue);
    // Any kind other than "facture" yields a quote; only "devis+observations" sets observations.
    Demande d = demande(QStringLiteral("devis"));
    d.total = 100.0 * n;
    if (kind == QLatin1String("devis+observations"))
        d.observations = QStringLiteral("Livraison sur chantier comprise. Acompte de 50 % à la commande.");
    return PrintModule::buildDevis(b, d, client(), demandeLines, catalogue);
}

} // namespace velmora::test
