// The sales register and the payments register on the reference shop (100 000 sales), drawn
// offscreen: the register's two reads side by side with the sqlite3 shell running the same two
// queries on the same file, opening each screen (read, build, first paint), paging, sorting by a
// heading, a filter change and each keystroke in the search box (filter, rows, repaint).
// Release build.
#include "reference_shop.h"

#include "database/database_service.h"
#include "sales/client_db.h"
#include "sales/payment_db.h"
#include "sales/vente_db.h"
#include "sales/vente_register.h"
#include "ui/components/data_table.h"
#include "ui/components/pager.h"
#include "ui/components/searchable_field.h"
#include "ui/sales/paiement_management.h"
#include "ui/sales/vente_management.h"
#include "ui/ui_setup.h"
#include "util/log.h"
#include "util/paths.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QProcess>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <functional>
#include <type_traits>

using namespace velmora;
using namespace velmora::ui;

namespace {

// The two queries the register opens with: all sales, and the payments in the order their
// amounts are added.
const char* const kSalesQuery = "SELECT * FROM ventes;";
const char* const kPaidQuery = "SELECT venteId, amount FROM payments ORDER BY venteId, id;";

// A screen reading in the background shows its rows when the read comes back.
template <typename Screen> void waitForRows(Screen* screen)
{
    if constexpr (std::is_same_v<Screen, VenteManagement>)
        while (screen->pager()->isBusy())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if constexpr (std::is_same_v<Screen, PaiementManagement>)
        while (screen->isReading())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

template <typename Screen> struct Shown {
    Shown()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        screen = new Screen;
        layout->addWidget(screen);
        window.resize(1366, 768);
        window.show();
        while (!screen->isLoaded())
            QCoreApplication::processEvents();
        waitForRows(screen);
        window.repaint();
    }
    QWidget window;
    Screen* screen = nullptr;
};

void key(QWidget* target, int code, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

// Types the word one key at a time, then erases it; each key is one measured step.
void typeAndErase(
    benchmark::State& state, QLineEdit* field, QWidget* repainted, const QString& word, const std::function<void()>& settle = {})
{
    int step = 0;
    const int steps = 2 * static_cast<int>(word.size());
    for (auto _ : state) {
        if (step < word.size())
            key(field, Qt::Key_A, word.mid(step, 1));
        else
            key(field, Qt::Key_Backspace, QString());
        step = (step + 1) % steps;
        if (settle)
            settle();
        repainted->repaint();
    }
}

QString databaseFile() { return Paths::appSupportDir() + QStringLiteral("/data1.db"); }

// --- the register's reads against the sqlite3 shell -----------------------------------------

void BM_RegisterReads(benchmark::State& state)
{
    for (auto _ : state) {
        const QList<Vente> ventes = VenteDB().getAllVentes();
        const auto paid = PaymentDB().getPaidAmountsByVente();
        benchmark::DoNotOptimize(ventes.size() + paid.size());
        state.counters["sales"] = double(ventes.size());
    }
}
BENCHMARK(BM_RegisterReads)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same two queries in the sqlite3 shell on the same file, output discarded (process start
// included).
void BM_Sqlite3ShellSameQueries(benchmark::State& state)
{
    const QString file = databaseFile();
    for (auto _ : state) {
        QProcess shell;
        shell.setStandardOutputFile(QProcess::nullDevice());
        shell.start(QStringLiteral("sqlite3"),
            { QStringLiteral("-readonly"), file, QString::fromLatin1(kSalesQuery), QString::fromLatin1(kPaidQuery) });
        if (!shell.waitForFinished(60000) || shell.exitCode() != 0) {
            state.SkipWithError("sqlite3 a échoué");
            break;
        }
    }
}
BENCHMARK(BM_Sqlite3ShellSameQueries)->Unit(benchmark::kMillisecond)->UseRealTime();

// The register's rules once the data is read: names, searched texts, statuses.
void BM_RegisterPrepare(benchmark::State& state)
{
    const QList<Vente> ventes = VenteDB().getAllVentes();
    const auto paid = PaymentDB().getPaidAmountsByVente();
    const QList<Client> clients = ClientDB().getAllClients();
    for (auto _ : state) {
        sales::VenteRegister reg;
        reg.setData(ventes, paid, clients);
        benchmark::DoNotOptimize(reg.size());
    }
}
BENCHMARK(BM_RegisterPrepare)->Unit(benchmark::kMillisecond)->UseRealTime();

// A heading clicked for the first time after a read: a whole new sort of 100 000 sales.
void BM_RegisterFirstSortByClient(benchmark::State& state)
{
    const QList<Vente> ventes = VenteDB().getAllVentes();
    const auto paid = PaymentDB().getPaidAmountsByVente();
    const QList<Client> clients = ClientDB().getAllClients();
    sales::VenteRegister reg;
    for (auto _ : state) {
        state.PauseTiming();
        reg.setData(ventes, paid, clients);
        state.ResumeTiming();
        benchmark::DoNotOptimize(reg.filter({}, sales::VenteSort::Client, true).size());
    }
}
BENCHMARK(BM_RegisterFirstSortByClient)->Unit(benchmark::kMillisecond)->UseRealTime();

// --- the sales register screen -------------------------------------------------------------

void BM_OpenSalesRegister(benchmark::State& state)
{
    for (auto _ : state) {
        Shown<VenteManagement> shown;
        benchmark::DoNotOptimize(shown.screen->pageRows().size());
    }
}
BENCHMARK(BM_OpenSalesRegister)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SalesRegisterNextPage(benchmark::State& state)
{
    Shown<VenteManagement> shown;
    auto* next = shown.screen->findChild<QToolButton*>(QStringLiteral("nextPageButton"));
    auto* first = shown.screen->findChild<QToolButton*>(QStringLiteral("firstPageButton"));
    int n = 0;
    for (auto _ : state) {
        (++n % 50 == 0 ? first : next)->click();
        waitForRows(shown.screen);
        shown.window.repaint();
    }
}
BENCHMARK(BM_SalesRegisterNextPage)->Unit(benchmark::kMillisecond)->UseRealTime();

// Clicks on the four sortable headings in turn (each order computed once per read, then kept).
void BM_SalesRegisterSortHeading(benchmark::State& state)
{
    Shown<VenteManagement> shown;
    QHeaderView* header = shown.screen->table()->view()->horizontalHeader();
    int column = 0;
    for (auto _ : state) {
        Q_EMIT header->sectionClicked(column);
        column = (column + 1) % 4;
        waitForRows(shown.screen);
        shown.window.repaint();
    }
}
BENCHMARK(BM_SalesRegisterSortHeading)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SalesRegisterStatusFilter(benchmark::State& state)
{
    Shown<VenteManagement> shown;
    auto* status = shown.screen->findChild<QComboBox*>(QStringLiteral("statusFilter"));
    int i = 0;
    for (auto _ : state) {
        status->setCurrentIndex(++i % 3);
        waitForRows(shown.screen);
        shown.window.repaint();
    }
}
BENCHMARK(BM_SalesRegisterStatusFilter)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SalesRegisterKeystroke(benchmark::State& state)
{
    Shown<VenteManagement> shown;
    auto* search = shown.screen->findChild<SearchableField*>(QStringLiteral("searchField"));
    search->setFocus();
    // Until the rows of the search are painted, whether read in place or in the background.
    typeAndErase(state, search, &shown.window, QStringLiteral("awa 15"), [&] { waitForRows(shown.screen); });
}
// One word typed and erased once: the counts a second pass would find kept are read here.
BENCHMARK(BM_SalesRegisterKeystroke)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(12);

// What a keystroke holds the screen for: with a background read, the rows come later.
void BM_SalesRegisterKeystrokeScreenTime(benchmark::State& state)
{
    Shown<VenteManagement> shown;
    auto* search = shown.screen->findChild<SearchableField*>(QStringLiteral("searchField"));
    search->setFocus();
    typeAndErase(state, search, &shown.window, QStringLiteral("awa 15"));
    waitForRows(shown.screen);
}
BENCHMARK(BM_SalesRegisterKeystrokeScreenTime)->Unit(benchmark::kMillisecond)->UseRealTime();

// --- the payments screen -------------------------------------------------------------------

void BM_OpenPayments(benchmark::State& state)
{
    for (auto _ : state) {
        Shown<PaiementManagement> shown;
        state.counters["payments"] = double(shown.screen->shownCount());
    }
}
BENCHMARK(BM_OpenPayments)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PaymentsKeystroke(benchmark::State& state)
{
    Shown<PaiementManagement> shown;
    auto* search = shown.screen->findChild<SearchableField*>(QStringLiteral("searchField"));
    search->setFocus();
    typeAndErase(state, search, &shown.window, QStringLiteral("paiement 12"), [&] { waitForRows(shown.screen); });
}
BENCHMARK(BM_PaymentsKeystroke)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(22);

void BM_PaymentsKeystrokeScreenTime(benchmark::State& state)
{
    Shown<PaiementManagement> shown;
    auto* search = shown.screen->findChild<SearchableField*>(QStringLiteral("searchField"));
    search->setFocus();
    typeAndErase(state, search, &shown.window, QStringLiteral("paiement 12"));
    waitForRows(shown.screen);
}
BENCHMARK(BM_PaymentsKeystrokeScreenTime)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PaymentsSortChange(benchmark::State& state)
{
    Shown<PaiementManagement> shown;
    auto* sort = shown.screen->findChild<QComboBox*>(QStringLiteral("sortCombo"));
    int i = 0;
    for (auto _ : state) {
        sort->setCurrentIndex(++i % sort->count());
        waitForRows(shown.screen);
        shown.window.repaint();
    }
}
BENCHMARK(BM_PaymentsSortChange)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setupApplication(app);
    Log::setConsoleEnabled(false);
    return bench::runOnReferenceShop(argc, argv);
}
