// Counter sale and client account benchmarks over the reference shop (100 000 sales, 2 000
// products, 5 000 clients). Run in a Release build.
#include "reference_shop.h"

#include "catalogue/produit_db.h"
#include "database/database_service.h"
#include "database/sql.h"
#include "sales/client_account.h"
#include "sales/client_db.h"
#include "sales/client_rules.h"
#include "sales/counter_sale.h"
#include "sales/payment_db.h"
#include "sales/vente_db.h"
#include "sales/vente_recording.h"
#include "util/clock.h"
#include "util/log.h"
#include "util/search_options.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

using namespace velmora;
using namespace velmora::sales;

namespace {

// The texts typed one key at a time into a field: the first letters of a name in the list.
QStringList keystrokes(const QString& name)
{
    QStringList out;
    for (int i = 1; i <= std::min<int>(4, static_cast<int>(name.size())); ++i)
        out << name.left(i);
    return out;
}

void BM_PaidAmountsByVente(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(PaymentDB().getPaidAmountsByVente());
}
BENCHMARK(BM_PaidAmountsByVente)->Unit(benchmark::kMillisecond);

// For comparison: the same sums from a scan in id order into a hash (no ORDER BY venteId).
void BM_PaidAmountsIdOrderScan(benchmark::State& state)
{
    for (auto _ : state) {
        QHash<qint64, double> out;
        QSqlQuery q = sql::exec(QStringLiteral("SELECT venteId, amount FROM payments ORDER BY id"));
        while (q.next())
            out[q.value(0).toLongLong()] += q.value(1).toDouble();
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_PaidAmountsIdOrderScan)->Unit(benchmark::kMillisecond);

// For comparison: SQL's SUM, as the aggregate was read before.
void BM_PaidAmountsSqlSum(benchmark::State& state)
{
    for (auto _ : state) {
        QHash<qint64, double> out;
        QSqlQuery q = sql::exec(QStringLiteral("SELECT venteId, SUM(amount) FROM payments GROUP BY venteId"));
        while (q.next())
            out.insert(q.value(0).toLongLong(), q.value(1).toDouble());
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_PaidAmountsSqlSum)->Unit(benchmark::kMillisecond);

// A counter sale of 5 lines with its payment, written whole (the disk sync of the commit included).
void BM_RecordCounterSale(benchmark::State& state)
{
    const QList<Produit> produits = ProduitDB().getAllProduits();
    const QList<Client> clients = ClientDB().getAllClients();
    int next = 0;
    for (auto _ : state) {
        Cart cart;
        for (int i = 0; i < 5; ++i) {
            const Produit& p = produits.at((next * 5 + i * 7) % produits.size());
            cart.add(CartItem { p, 2, p.prix, 10 });
        }
        const Client& c = clients.at(next++ % clients.size());
        benchmark::DoNotOptimize(recordVente(buildCounterSale(
            c, cart, Clock::now(), cart.total(), QStringLiteral("Espèces"), QStringLiteral("livré"), Clock::nowMs())));
    }
}
BENCHMARK(BM_RecordCounterSale)->Unit(benchmark::kMillisecond)->UseRealTime();

// For comparison: one payment row written on its own, i.e. the cost of one commit.
void BM_OneRowCommit(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(PaymentDB().create(
            Payment { std::nullopt, 1, 100, Clock::nowMs(), std::nullopt, QStringLiteral("Paiement Espèces") }));
}
BENCHMARK(BM_OneRowCommit)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the counter screen reads when it opens.
void BM_CounterLoad(benchmark::State& state)
{
    for (auto _ : state) {
        const QList<Client> clients = ClientDB().getAllClients();
        const QList<Produit> produits = ProduitDB().getAllProduits();
        QStringList cl;
        for (const Client& c : clients)
            cl << clientLabel(c);
        QStringList pl;
        for (const Produit& p : produits)
            pl << produitLabel(p);
        benchmark::DoNotOptimize(SearchOptions(cl));
        benchmark::DoNotOptimize(SearchOptions(pl));
    }
}
BENCHMARK(BM_CounterLoad)->Unit(benchmark::kMillisecond);

void typeInto(benchmark::State& state, const QStringList& labels)
{
    const SearchOptions options(labels);
    const QStringList keys = keystrokes(labels.at(labels.size() / 2).toLower());
    int k = 0;
    for (auto _ : state) {
        const QString& text = keys.at(k++ % keys.size());
        benchmark::DoNotOptimize(options.offered(text));
        benchmark::DoNotOptimize(options.exactMatch(text));
    }
}

// One keystroke in the product field: the offered options and the exact-label match.
void BM_ProductFieldKeystroke(benchmark::State& state)
{
    QStringList labels;
    for (const Produit& p : ProduitDB().getAllProduits())
        labels << produitLabel(p);
    typeInto(state, labels);
}
BENCHMARK(BM_ProductFieldKeystroke)->Unit(benchmark::kMicrosecond);

void BM_ClientFieldKeystroke(benchmark::State& state)
{
    QStringList labels;
    for (const Client& c : ClientDB().getAllClients())
        labels << clientLabel(c);
    typeInto(state, labels);
}
BENCHMARK(BM_ClientFieldKeystroke)->Unit(benchmark::kMicrosecond);

// The client register: loading and sorting 5 000 clients, then one search keystroke.
void BM_ClientRegisterLoad(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(prepareClients(ClientDB().getAllClients(), ClientSort::Nom, true));
}
BENCHMARK(BM_ClientRegisterLoad)->Unit(benchmark::kMillisecond);

void BM_ClientRegisterKeystroke(benchmark::State& state)
{
    const QList<ClientRow> rows = prepareClients(ClientDB().getAllClients(), ClientSort::Nom, true);
    const QStringList keys = keystrokes(rows.at(rows.size() / 2).client.nom.toLower());
    int k = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(filterClients(rows, keys.at(k++ % keys.size())));
}
BENCHMARK(BM_ClientRegisterKeystroke)->Unit(benchmark::kMicrosecond);

// One client's account: client, sales, products and the payments of the sales.
void BM_LoadClientAccount(benchmark::State& state)
{
    const QList<Client> clients = ClientDB().getAllClients();
    int next = 0;
    for (auto _ : state) {
        const ClientAccount account = loadClientAccount(*clients.at((next++ * 37) % clients.size()).id);
        state.counters["sales"] = double(account.ventes.size());
        benchmark::DoNotOptimize(account);
    }
}
BENCHMARK(BM_LoadClientAccount)->Unit(benchmark::kMillisecond);

// The invoices dialog of the register: the client's sales read, then listed.
void BM_ClientInvoices(benchmark::State& state)
{
    const QList<Client> clients = ClientDB().getAllClients();
    int next = 0;
    for (auto _ : state) {
        const qint64 id = *clients.at(next++ % clients.size()).id;
        benchmark::DoNotOptimize(clientInvoices(VenteDB().getVentesByClientId(id), id, QString()));
    }
}
BENCHMARK(BM_ClientInvoices)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Log::setConsoleEnabled(false);
    return bench::runOnReferenceShop(argc, argv);
}
