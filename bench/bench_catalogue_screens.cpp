// The catalogue screens over the reference shop of 100 000 sales (reference_shop.h): opening a
// screen (shown, painted, read, listed) must stay under 100 ms, a keystroke in its search box
// (filter, figures, rows, repaint) under one frame (16 ms). Run in a Release build (offscreen
// by default).
#include "reference_shop.h"

#include "database/database_service.h"
#include "ui/components/management_screen.h"
#include "ui/components/searchable_field.h"
#include "ui/shell/my_app.h"
#include "ui/shell/screens.h"
#include "ui/ui_setup.h"
#include "util/log.h"

#include <QApplication>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>

using namespace velmora;

namespace {

std::unique_ptr<ui::ManagementScreen> openScreen(const QString& title)
{
    std::unique_ptr<ui::ManagementScreen> screen(qobject_cast<ui::ManagementScreen*>(ui::screens::create(title, {})));
    screen->resize(1116, 707); // the screen's place in a 1366 x 768 window with the sidebar open
    screen->show();
    if (!QTest::qWaitFor([&] { return screen->isLoaded(); }, 10000))
        qFatal("%s did not load", qPrintable(title));
    return screen;
}

void BM_OpenScreen(benchmark::State& state, const char* title)
{
    for (auto _ : state) {
        auto screen = openScreen(QString::fromUtf8(title));
        benchmark::DoNotOptimize(screen->table()->rowCount());
        state.counters["rows"] = screen->table()->rowCount();
        state.PauseTiming();
        screen.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// Typing one more letter, then taking it back: two keystrokes per iteration.
void BM_SearchKeystroke(benchmark::State& state, const char* title, const char* text)
{
    auto screen = openScreen(QString::fromUtf8(title));
    ui::SearchableField* search = screen->filterPanel()->searchField();
    const QString word = QString::fromUtf8(text);
    for (auto _ : state) {
        search->setText(word);
        screen->repaint();
        search->setText(word.left(word.size() - 1));
        screen->repaint();
    }
    state.counters["rows"] = screen->table()->rowCount();
    state.SetItemsProcessed(state.iterations() * 2);
}

BENCHMARK_CAPTURE(BM_OpenScreen, Produits, "Produits")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenScreen, Stock, "Stock")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenScreen, Categories, "Catégories")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenScreen, Fournisseurs, "Fournisseurs")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchKeystroke, Produits, "Produits", "pro")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchKeystroke, Stock, "Stock", "sa")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchKeystroke, Fournisseurs, "Fournisseurs", "fo")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Log::setConsoleEnabled(false);
    ui::setupApplication(app);
    ui::MyApp::applyTheme(app);
    return bench::runOnReferenceShop(argc, argv);
}
