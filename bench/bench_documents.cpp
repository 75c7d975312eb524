// Time to lay out one invoice, to write it as PDF bytes and to render it as an image.
// With --db PATH, the invoices of that shop's latest sale and of its sale with the most lines,
// under its own profile, are timed too, on a copy of the file.
#include "bench_shop.h"
#include "catalogue/produit_db.h"
#include "database/query_row.h"
#include "database/sql.h"
#include "documents/print_module.h"
#include "sales/client_db.h"
#include "sales/payment_db.h"
#include "sales/vente_db.h"
#include "settings/boutique_db.h"
#include "util/log.h"

#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <utility>

using namespace velmora;

namespace {

// Everything buildInvoice takes, gathered so that each benchmark builds its input once, outside
// the timed loop.
struct InvoiceData {
    Boutique boutique;
    Vente vente;
    Client client;
    QList<VenteDetail> details;
    QList<Payment> payments;
    QList<Produit> produits;
};

// Builds a made-up invoice. Line i sells i units at 1500, so its amount is 1500 × i; with 6 lines
// the total is 1500 × 21 = 31 500. One payment of 10 000 is attached. The logo path is set only
// when one is given.
InvoiceData invoice(int lines, const QString& logoPath)
{
    InvoiceData d;
    d.boutique.nom = QStringLiteral("Quincaillerie Wendkuuni");
    d.boutique.adresse = QStringLiteral("Avenue Kwame Nkrumah, Ouagadougou");
    d.boutique.telephone = QStringLiteral("+226 70 12 34 56");
    d.boutique.email = QStringLiteral("contact@wendkuuni.bf");
    d.boutique.taxe = 18;
    d.boutique.ifu = QStringLiteral("00123456X");
    d.boutique.rccm = QStringLiteral("BF-OUA-2021-B-04512");
    if (!logoPath.isEmpty())
        d.boutique.logoPath = logoPath;
    d.client.nom = QStringLiteral("Aminata Ouédraogo");
    d.client.email = QStringLiteral("aminata@exemple.bf");
    d.client.telephone = QStringLiteral("+226 76 54 32 10");
    d.vente.id = 42;
    d.vente.date = QDateTime(QDate(2026, 12, 15), QTime(10, 15));
    for (int i = 1; i <= lines; ++i) {
        Produit p;
        p.id = i;
        p.nom = QStringLiteral("Article de quincaillerie n° %1").arg(i);
        d.produits << p;
        d.details << VenteDetail { std::nullopt, 42, i, i, 1500, 1500.0 * i };
        d.vente.total += 1500.0 * i;
    }
    Payment acompte;
    acompte.id = 1;
    acompte.venteId = 42;
    acompte.amount = 10000;
    d.payments << acompte;
    return d;
}

QString logoFile(const QTemporaryDir& dir)
{
    // A plain 240 × 240 image saved as PNG. The returned path points into dir, so the caller must
    // keep dir alive while the invoice is built.
    QImage logo(240, 240, QImage::Format_ARGB32);
    logo.fill(QColor(0xFF, 0x98, 0x00));
    const QString path = dir.filePath(QStringLiteral("logo.png"));
    logo.save(path);
    return path;
}

void invoicePdf(benchmark::State& state, bool withLogo)
{
    QTemporaryDir dir;
    // state.range(0) is the line count given by Arg at registration. dir lives until the function
    // returns, so the logo file exists for every iteration.
    const InvoiceData d = invoice(static_cast<int>(state.range(0)), withLogo ? logoFile(dir) : QString());
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray pdf
            = PrintModule::buildInvoice(d.boutique, d.vente, d.client, d.details, d.payments, d.produits).toPdf();
        // Only the last PDF's size is kept; it is reported once, after the loop.
        bytes = pdf.size();
        benchmark::DoNotOptimize(pdf.constData());
    }
    state.counters["pdf_bytes"] = static_cast<double>(bytes);
}

void BM_InvoicePdf(benchmark::State& state) { invoicePdf(state, false); }
void BM_InvoicePdfWithLogo(benchmark::State& state) { invoicePdf(state, true); }

// Layout alone: the pages are composed once per row density worth trying.
void BM_InvoiceLayout(benchmark::State& state)
{
    const InvoiceData d = invoice(static_cast<int>(state.range(0)), QString());
    for (auto _ : state) {
        const PrintModule::Document doc
            = PrintModule::buildInvoice(d.boutique, d.vente, d.client, d.details, d.payments, d.produits);
        benchmark::DoNotOptimize(doc.pageCount());
    }
}

void BM_InvoiceRender(benchmark::State& state)
{
    const InvoiceData d = invoice(static_cast<int>(state.range(0)), QString());
    for (auto _ : state) {
        const QList<QImage> pages
            = PrintModule::buildInvoice(d.boutique, d.vente, d.client, d.details, d.payments, d.produits).renderPages(2.0);
        benchmark::DoNotOptimize(pages.constData());
    }
}

// The invoice of one of the shop's sales, as the program prints it.
InvoiceData shopInvoice(qint64 venteId)
{
    InvoiceData d;
    // The shop's own profile replaces the made-up one.
    d.boutique = BoutiqueDB().getBoutique();
    const auto ventes = sql::selectRecords<Vente>(QStringLiteral("SELECT * FROM ventes WHERE id = ?"), { venteId });
    // value(0) gives a default Vente when the id matches no sale, and value_or gives a default
    // Client when the sale's client is not found.
    d.vente = ventes.value(0);
    d.client = ClientDB().getClientById(d.vente.clientId).value_or(Client());
    d.details = VenteDB().getDetailsForVente(venteId);
    d.payments = PaymentDB().getPaymentsByVenteId(venteId);
    d.produits = ProduitDB().getAllProduits();
    return d;
}

void registerShopInvoices()
{
    // latest is the highest sale id. largest is the sale with the most detail rows, ties going to
    // the smaller id. toLongLong makes either one 0 when there is no row.
    const qint64 latest = sql::scalar(QStringLiteral("SELECT MAX(id) FROM ventes")).toLongLong();
    const qint64 largest = sql::scalar(
        QStringLiteral("SELECT venteId FROM vente_details GROUP BY venteId ORDER BY COUNT(*) DESC, venteId LIMIT 1"))
                               .toLongLong();
    for (const auto& [name, id] :
        { std::pair { "BM_ShopInvoicePdf/latest_sale", latest }, std::pair { "BM_ShopInvoicePdf/most_lines", largest } }) {
        // A 0 id, from a shop without sales or lines, registers nothing for that name.
        if (id <= 0)
            continue;
        const InvoiceData d = shopInvoice(id);
        // d is captured by value, so each registered benchmark keeps its own invoice after this
        // loop ends.
        benchmark::RegisterBenchmark(name, [d](benchmark::State& state) {
            for (auto _ : state) {
                const QByteArray pdf
                    = PrintModule::buildInvoice(d.boutique, d.vente, d.client, d.details, d.payments, d.produits).toPdf();
                benchmark::DoNotOptimize(pdf.constData());
            }
            state.counters["lines"] = static_cast<double>(d.details.size());
        })->Unit(benchmark::kMillisecond);
    }
}

} // namespace

BENCHMARK(BM_InvoicePdf)->Arg(6)->Arg(60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InvoicePdfWithLogo)->Arg(6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InvoiceLayout)->Arg(6)->Arg(8)->Arg(60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InvoiceRender)->Arg(6)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    bool missing = false;
    const QString shop = bench::takeDbArgument(argc, argv, &missing);
    // Offscreen drawing is used unless the caller has already chosen a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // fonts and text layout need it
    // missing is set when --db comes without a path. Exit code 2 tells this apart from the
    // failures below, which return 1.
    if (missing) {
        std::fprintf(stderr, "--db needs the path of a shop file\n");
        return 2;
    }
    benchmark::Initialize(&argc, argv);
    // Flags the benchmark library does not know end the program with 1, before any file is copied.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // scratch holds the copy of the shop and lives until main returns, so the copy outlasts every
    // run.
    QTemporaryDir scratch;
    if (!shop.isEmpty()) {
        Log::setConsoleEnabled(false);
        // useCopyOf returns an empty string on success and a message otherwise.
        const QString failure = bench::useCopyOf(shop, scratch.path());
        if (!failure.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(failure));
            return 1;
        }
        try {
            // Reading the copy can throw; it is caught here, so a damaged or foreign file ends the
            // program before any benchmark runs.
            registerShopInvoices();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "cannot read the copy: %s\n", e.what());
            return 1;
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The shared connection is closed only after every benchmark, including the registered shop
    // invoices, has finished.
    DatabaseService::closeShared();
    return 0;
}
