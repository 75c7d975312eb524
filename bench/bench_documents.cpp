// Time to lay out one invoice, to write it as PDF bytes and to render it as an image.
#include "documents/print_module.h"

#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace velmora;

namespace {

struct InvoiceData {
    Boutique boutique;
    Vente vente;
    Client client;
    QList<VenteDetail> details;
    QList<Payment> payments;
    QList<Produit> produits;
};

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
    QImage logo(240, 240, QImage::Format_ARGB32);
    logo.fill(QColor(0xFF, 0x98, 0x00));
    const QString path = dir.filePath(QStringLiteral("logo.png"));
    logo.save(path);
    return path;
}

void invoicePdf(benchmark::State& state, bool withLogo)
{
    QTemporaryDir dir;
    const InvoiceData d = invoice(static_cast<int>(state.range(0)), withLogo ? logoFile(dir) : QString());
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray pdf
            = PrintModule::buildInvoice(d.boutique, d.vente, d.client, d.details, d.payments, d.produits).toPdf();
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

} // namespace

BENCHMARK(BM_InvoicePdf)->Arg(6)->Arg(60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InvoicePdfWithLogo)->Arg(6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InvoiceLayout)->Arg(6)->Arg(8)->Arg(60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InvoiceRender)->Arg(6)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // fonts and text layout need it
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
