/*
 * Builds a full set of sample print documents from fixed shop, client, product, sale, quote, user
 * and statistics data, and writes them into a folder. writeSamples first saves a generated logo
 * and header picture there, because the sample shop's logo path points into the same folder. It
 * then calls sampleDocuments twice, the second time with the header image set on the shop, and
 * saves each document as a PDF and as one PNG per page. The document order returned by
 * sampleDocuments must match the file-name list in writeSamples, which is read by the same index.
 * Each file's outcome is recorded in the returned list or in the optional failed list.
 */
#include "documents/samples.h"

#include "catalogue/fournisseur_rules.h"
#include "documents/document_style.h"
#include "documents/print_module.h"
#include "reporting/statistiques.h"
#include "util/clock.h"
#include "util/format.h"
#include "util/log.h"

#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QSaveFile>

namespace velmora::documents {

namespace {

QImage sampleLogo()
{
    // Premultiplied ARGB filled with transparent keeps everything outside the discs see-through in
    // the saved PNG. The white disc is inset by 8 px and the coloured disc by 28 px, which leaves
    // a 20 px white ring around the letter.
    QImage image(240, 240, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xFF, 0xFF));
    p.drawEllipse(QRectF(8, 8, 224, 224));
    p.setBrush(QColor(0xFF, 0x98, 0x00));
    p.drawEllipse(QRectF(28, 28, 184, 184));
    QFont font = documentFont(96, true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 240, 240), Qt::AlignCenter, QStringLiteral("W"));
    return image;
}

QImage sampleHeaderImage()
{
    // RGB32 needs no alpha channel because the gradient paints every pixel first.
    QImage image(1600, 368, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 1600, 368);
    gradient.setColorAt(0, QColor(0x0D, 0x47, 0xA1));
    gradient.setColorAt(1, QColor(0x00, 0x96, 0x88));
    p.fillRect(image.rect(), gradient);
    p.setPen(Qt::NoPen);
    // Alpha 28 of 255 makes the two circles a faint lightening over the gradient. The second
    // circle is centred at y 380, below the 368 px image, so only its upper part is drawn.
    p.setBrush(QColor(255, 255, 255, 28));
    p.drawEllipse(QPointF(1450, 60), 260, 260);
    p.drawEllipse(QPointF(1200, 380), 180, 180);
    p.setPen(Qt::white);
    p.setFont(documentFont(84, true));
    p.drawText(QRectF(90, 70, 1400, 120), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("WENDKUUNI"));
    p.setFont(documentFont(40, false));
    p.drawText(
        QRectF(94, 190, 1400, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quincaillerie · Matériaux · Électricité"));
    p.drawText(QRectF(94, 260, 1400, 60), Qt::AlignLeft | Qt::AlignVCenter,
        QStringLiteral("Secteur 15, Ouagadougou — +226 70 12 34 56"));
    return image;
}

Boutique sampleBoutique(const QString& dir)
{
    // The logo path is built from dir so that writeSamples can save the generated logo exactly
    // where the documents will read it.
    Boutique b;
    b.nom = QStringLiteral("Quincaillerie Wendkuuni");
    b.adresse = QStringLiteral("Avenue Kwame Nkrumah, Ouagadougou");
    b.telephone = QStringLiteral("+226 70 12 34 56");
    b.email = QStringLiteral("contact@wendkuuni.bf");
    b.siteWeb = QStringLiteral("www.wendkuuni.bf");
    b.taxe = 18;
    b.logoPath = dir + QStringLiteral("/sample-logo.png");
    b.rccm = QStringLiteral("BF-OUA-2021-B-04512");
    b.ifu = QStringLiteral("00123456X");
    b.createdAt = Clock::now();
    return b;
}

Client sampleClient()
{
    Client c;
    c.id = 7;
    c.nom = QStringLiteral("Aminata Ouédraogo");
    c.email = QStringLiteral("aminata.ouedraogo@exemple.bf");
    c.telephone = QStringLiteral("+226 76 54 32 10");
    c.adresse = QStringLiteral("Quartier Dapoya, Ouagadougou");
    return c;
}

QList<Produit> sampleProduits()
{
    // Product ids are given by position, 1 to 6, and are the ids used in sampleLines, so every
    // sample line resolves to a named product.
    const QStringList names { QStringLiteral("Ciment CPJ 45 (sac de 50 kg)"), QStringLiteral("Fer à béton de 10 mm"),
        QStringLiteral("Tôle ondulée galvanisée 3 m"), QStringLiteral("Peinture à eau blanche 20 L"),
        QStringLiteral("Câble électrique 2,5 mm² (100 m)"), QStringLiteral("Robinet mélangeur chromé") };
    QList<Produit> produits;
    for (qsizetype i = 0; i < names.size(); ++i) {
        Produit p;
        p.id = i + 1;
        p.nom = names.at(i);
        produits << p;
    }
    return produits;
}

// One priced line shared by the invoice and the quote: product id, quantity and unit price.
struct SampleLine {
    qint64 produitId;
    qint64 quantite;
    double prix;
};
const QList<SampleLine> sampleLines { { 1, 20, 5500 }, { 2, 15, 4250 }, { 3, 12, 3750 }, { 4, 3, 27500 }, { 5, 2, 42000 },
    { 6, 1, 18500 } };

// Sums quantity times price over sampleLines: 110000 + 63750 + 45000 + 82500 + 84000 + 18500 =
// 403750. The sale and the quote totals both use this so they agree with their lines.
double sampleTotal()
{
    double total = 0;
    for (const SampleLine& l : sampleLines)
        total += l.quantite * l.prix;
    return total;
}

QList<PrintModule::Document> sampleDocuments(const Boutique& boutique)
{
    const QDateTime now = Clock::now();
    const Client client = sampleClient();
    const QList<Produit> produits = sampleProduits();

    Vente vente;
    vente.id = 42;
    vente.clientId = *client.id;
    vente.date = now.addSecs(-2 * 3600);
    vente.total = sampleTotal();
    QList<VenteDetail> venteDetails;
    for (const SampleLine& l : sampleLines)
        venteDetails << VenteDetail { std::nullopt, 42, l.produitId, l.quantite, l.prix, l.quantite * l.prix };
    Payment acompte;
    acompte.id = 15;
    acompte.venteId = 42;
    // A 250000 deposit against the 403750 total leaves 153750 unpaid on the invoice sale.
    acompte.amount = 250000;
    acompte.createdAt = now.addSecs(-3600).toMSecsSinceEpoch();

    Demande demande;
    demande.id = 108;
    demande.clientId = *client.id;
    // The quote is dated a day back and stays valid for 30 days from now.
    demande.date = now.addDays(-1);
    demande.total = sampleTotal();
    demande.statut = QStringLiteral("en_attente");
    demande.dateValidite = now.addDays(30);
    demande.observations = QStringLiteral("Livraison sur chantier comprise. Acompte de 50 % à la commande.");
    QList<DemandeDetail> demandeDetails;
    for (const SampleLine& l : sampleLines)
        demandeDetails << DemandeDetail { std::nullopt, 108, l.produitId, l.quantite, l.prix, l.quantite * l.prix, std::nullopt };

    QList<Vente> ventes;
    QList<Payment> payments;
    QHash<qint64, double> paid;
    const QList<double> totals { 325000, 148500, 412750 };
    const QList<double> paidAmounts { 325000, 0, 250000 };
    // Three earlier sales, with ids 38 to 40, dated 36, 20 and 4 days ago (-36 + 16 x i). Only
    // sales with a paid amount above 0 get a payment and an entry in paid, so sale 39 stays fully
    // unpaid and payment id 12 is never used.
    for (qsizetype i = 0; i < totals.size(); ++i) {
        Vente v;
        v.id = 38 + i;
        v.clientId = *client.id;
        v.date = now.addDays(-36 + 16 * i);
        v.total = totals.at(i);
        ventes << v;
        if (paidAmounts.at(i) > 0) {
            Payment p;
            p.id = 11 + i;
            p.venteId = *v.id;
            p.amount = paidAmounts.at(i);
            // Each payment is stamped one hour after its sale, in milliseconds since the epoch as
            // Payment.createdAt expects.
            p.createdAt = v.date.addSecs(3600).toMSecsSinceEpoch();
            payments << p;
            paid.insert(*v.id, p.amount);
        }
    }

    // the users list as the users screen prints it
    const QStringList headers { QStringLiteral("ID"), QStringLiteral("Nom d'utilisateur"), QStringLiteral("Date création"),
        QStringLiteral("Dernière modification"), QStringLiteral("Statut") };
    // One row of the user list. The update age is in days before now, and -1 stands for a user
    // never modified.
    struct SampleUser {
        const char* username;
        int createdDaysAgo;
        int updatedDaysAgo; // -1: never modified
    };
    const SampleUser sampleUsers[] = { { "admin", 347, 5 }, { "issa.sawadogo", 334, 78 }, { "fatimata.kabore", 287, 13 },
        { "boureima.zongo", 177, -1 }, { "elise.compaore", 97, 86 }, { "moussa.traore.caisse.principale", 40, 40 } };
    QList<QStringList> users;
    qint64 userId = 0;
    // userId is pre-incremented, so the six rows are numbered 1 to 6.
    for (const SampleUser& u : sampleUsers) {
        std::optional<QDateTime> updatedAt;
        if (u.updatedDaysAgo >= 0)
            updatedAt = now.addDays(-u.updatedDaysAgo);
        // A never-modified user shows "Non modifié" and passes an empty updatedAt to
        // activityStatus, which then rates the user without an update date.
        users << QStringList { QString::number(++userId), QString::fromUtf8(u.username),
            format::date(now.addDays(-u.createdDaysAgo)), updatedAt ? format::date(*updatedAt) : QStringLiteral("Non modifié"),
            catalogue::activityStatusText(catalogue::activityStatus(updatedAt, now)) };
    }

    // The day, the month and the year, each beside the period before it.
    const auto periode = [](reporting::PeriodKind kind, const QString& libelle, const QString& precedent, double ventes,
                             double depenses, double couverture, double ventesAvant, double depensesAvant) {
        // Starts from the titles that titresPeriode gives for the kind, then sets the two period
        // labels.
        StatistiquesPeriode p = reporting::titresPeriode(kind);
        p.libelle = libelle;
        p.libellePrecedent = precedent;
        // Fakes the figures with a fixed 40 % gross margin and a 37 % real margin. For example,
        // sales of 412750 give margeBrute 165100, profit 165100 - 35000 = 130100 and margeReelle
        // 152717.5. The rate is 0 when there are no sales, as in ChiffresPeriode.
        const auto chiffres = [couverture](double v, double d) {
            ChiffresPeriode c;
            c.ventes = v;
            c.depenses = d;
            c.margeBrute = v * 0.4;
            c.benefices = c.margeBrute - d;
            c.tauxMarge = v > 0 ? 40.0 : 0.0;
            c.margeReelle = v * 0.37;
            c.couverture = couverture;
            return c;
        };
        p.actuel = chiffres(ventes, depenses);
        p.precedent = chiffres(ventesAvant, depensesAvant);
        p.ventes = reporting::evolution(p.actuel.ventes, p.precedent.ventes);
        // Expenses alone pass Sens::Baisse as the direction of the comparison; every other figure
        // uses the default of evolution.
        p.depenses = reporting::evolution(p.actuel.depenses, p.precedent.depenses, reporting::Sens::Baisse);
        p.benefices = reporting::evolution(p.actuel.benefices, p.precedent.benefices);
        p.margeBrute = reporting::evolution(p.actuel.margeBrute, p.precedent.margeBrute);
        p.margeReelle = reporting::evolution(p.actuel.margeReelle, p.precedent.margeReelle);
        // The margin rate uses evolutionTaux because it compares two percentages rather than two
        // amounts.
        p.tauxMarge = reporting::evolutionTaux(p.actuel.tauxMarge, p.precedent.tauxMarge, true);
        return p;
    };
    StatistiquesData s;
    s.periodes << periode(reporting::PeriodKind::Jour, QStringLiteral("15/12/2026"), QStringLiteral("14/12/2026"), 412750, 35000,
        86, 398000, 12000);
    s.periodes << periode(reporting::PeriodKind::Mois, QStringLiteral("01/12/2026 - 31/12/2026"),
        QStringLiteral("01/11/2026 - 30/11/2026"), 3874500, 612000, 84, 4210000, 580000);
    s.periodes << periode(reporting::PeriodKind::Annee, QStringLiteral("01/01/2026 - 31/12/2026"),
        QStringLiteral("01/01/2025 - 31/12/2025"), 41250000, 7450000, 81, 36900000, 7100000);
    // The all-time totals and counts are set directly and are not derived from the periods above.
    s.ventesTotal = 96480250;
    s.depensesTotal = 18230500;
    s.margeBruteGlobale = 38592100;
    s.beneficesGlobal = 20361600;
    s.tauxMargeGlobal = 40.0;
    s.totalProduits = 248;
    s.produitsEnStock = 231;
    s.produitsStockFaible = 19;
    s.totalClients = 86;
    s.totalFournisseurs = 12;
    s.totalCategories = 14;
    s.creances = 1284500;
    s.clientsDebiteurs = 17;

    // This order must stay in step with the names list in writeSamples, which names file i after
    // element i. Adding a document without adding a name there would index past the end of that
    // list.
    return {
        PrintModule::buildInvoice(boutique, vente, client, venteDetails, { acompte }, produits),
        PrintModule::buildDevis(boutique, demande, client, demandeDetails, produits),
        PrintModule::buildProforma(boutique, demande, client, demandeDetails, produits),
        PrintModule::buildState(boutique, client, ventes, payments, paid),
        PrintModule::buildData(boutique, users, headers, QStringLiteral("Liste complète des utilisateurs")),
        PrintModule::buildStatistiques(boutique, s),
    };
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failed or short
    // write leaves any earlier file untouched. Comparing the byte count catches partial writes.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        Log::error(QStringLiteral("PrintModule"), QStringLiteral("Écriture impossible: %1").arg(path));
        return false;
    }
    return true;
}

} // namespace

QStringList writeSamples(const QString& dir, QStringList* failed)
{
    // Creates dir and any missing parents. A failure here shows up later as failed file writes
    // rather than being reported here.
    QDir().mkpath(dir);
    QStringList written;
    // Sorts each path by its result: success goes to written; failure goes to failed only when the
    // caller passed a list.
    const auto record = [&](const QString& path, bool ok) {
        if (ok)
            written << path;
        else if (failed)
            *failed << path;
    };
    Boutique boutique = sampleBoutique(dir);
    // The logo is saved before any document is built, since the documents read it from logoPath.
    record(*boutique.logoPath, sampleLogo().save(*boutique.logoPath));
    const QString headerPath = dir + QStringLiteral("/sample-entete.png");
    record(headerPath, sampleHeaderImage().save(headerPath));

    const QStringList names { QStringLiteral("facture"), QStringLiteral("devis"), QStringLiteral("proforma"),
        QStringLiteral("etat-de-compte"), QStringLiteral("utilisateurs"), QStringLiteral("statistiques") };
    // First pass without a header image, since sampleBoutique leaves headerImagePath unset. Second
    // pass sets it and adds "-entete" to every file name. The path is set even if saving the
    // header picture failed.
    for (const QString& variant : { QString(), QStringLiteral("-entete") }) {
        if (!variant.isEmpty())
            boutique.headerImagePath = headerPath;
        // The documents are rebuilt on each pass because they are built from the boutique, which
        // has just changed.
        const QList<PrintModule::Document> documents = sampleDocuments(boutique);
        for (qsizetype i = 0; i < documents.size(); ++i) {
            const QString base = dir + QLatin1Char('/') + names.at(i) + variant;
            record(base + QStringLiteral(".pdf"), writeFile(base + QStringLiteral(".pdf"), documents.at(i).toPdf()));
            // Pages are rendered at scale 2.0, and the PNGs are numbered from 1, for example
            // "facture-1.png", "facture-2.png".
            const QList<QImage> pages = documents.at(i).renderPages(2.0);
            for (qsizetype p = 0; p < pages.size(); ++p) {
                const QString png = QStringLiteral("%1-%2.png").arg(base).arg(p + 1);
                record(png, pages.at(p).save(png));
            }
        }
    }
    return written;
}

} // namespace velmora::documents
