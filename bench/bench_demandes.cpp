// The requests screen and form on the reference shop (100 000 sales, 3 000 requests, 2 000
// products, 5 000 clients), drawn offscreen: opening the screen (read, build, first paint),
// one keystroke in its search box (filter, rows, repaint), opening the form of a request of
// five lines, and approving a request of five lines into a sale. Release build.
#include "reference_shop.h"

#include "catalogue/produit_db.h"
#include "database/sql.h"
#include "requests/demande_approval.h"
#include "requests/demande_db.h"
#include "ui/components/searchable_field.h"
#include "ui/requests/demande_form_dialog.h"
#include "ui/requests/demande_management.h"
#include "ui/ui_setup.h"
#include "util/clock.h"
#include "util/log.h"

#include <QApplication>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

using namespace velmora;
using namespace velmora::ui;

namespace {

struct Shown {
    Shown()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        screen = new DemandeManagement;
        layout->addWidget(screen);
        window.resize(1366, 768);
        window.show();
        while (!screen->isLoaded())
            QCoreApplication::processEvents();
        window.repaint();
    }
    QWidget window;
    DemandeManagement* screen = nullptr;
};

void key(QWidget* target, int code, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

// A waiting request of five lines.
qint64 addWaitingDemande(const QList<Produit>& produits, int seed)
{
    const DemandeDB db;
    Demande d;
    d.clientId = 1 + seed % 100;
    d.type = QStringLiteral("devis");
    d.statut = QStringLiteral("en_attente");
    d.date = Clock::now();
    d.total = 0;
    const qint64 id = db.createDemande(d);
    for (int i = 0; i < 5; ++i) {
        const Produit& p = produits.at((seed * 5 + i * 7) % produits.size());
        db.createDemandeDetail(DemandeDetail { std::nullopt, id, p.id.value_or(0), 2, p.prix, 2 * p.prix, std::nullopt });
    }
    return id;
}

void BM_OpenDemandes(benchmark::State& state)
{
    for (auto _ : state) {
        Shown shown;
        state.counters["requests"] = double(shown.screen->shownCount());
    }
}
BENCHMARK(BM_OpenDemandes)->Unit(benchmark::kMillisecond)->UseRealTime();

// Types a client's name one key at a time, then erases it; each key is one measured step.
void BM_DemandesKeystroke(benchmark::State& state)
{
    Shown shown;
    auto* search = shown.screen->findChild<SearchableField*>(QStringLiteral("searchField"));
    search->setFocus();
    const QString word = sql::scalar(QStringLiteral("SELECT nom FROM clients WHERE id = (SELECT clientId FROM demandes LIMIT 1)"))
                             .toString()
                             .left(4)
                             .toLower();
    int step = 0;
    const int steps = 2 * int(word.size());
    for (auto _ : state) {
        if (step < word.size())
            key(search, Qt::Key_A, word.mid(step, 1));
        else
            key(search, Qt::Key_Backspace, QString());
        step = (step + 1) % steps;
        shown.window.repaint();
    }
}
BENCHMARK(BM_DemandesKeystroke)->Unit(benchmark::kMillisecond)->UseRealTime();

// The edit form of a request of five lines: its lines read, every client and product listed.
void BM_OpenDemandeForm(benchmark::State& state)
{
    Shown shown;
    const qint64 id = addWaitingDemande(ProduitDB().getAllProduits(), 1);
    const Demande demande = *DemandeDB().getDemandeById(id);
    for (auto _ : state) {
        shown.screen->showDemandeDialog(demande);
        auto* form = qobject_cast<DemandeFormDialog*>(QApplication::activeModalWidget());
        if (!form) {
            state.SkipWithError("no form");
            break;
        }
        form->repaint();
        form->reject();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK(BM_OpenDemandeForm)->Unit(benchmark::kMillisecond)->UseRealTime();

// The approval alone: status checked and set, the sale and its five lines with their stock.
void BM_ApproveDemande(benchmark::State& state)
{
    const QList<Produit> produits = ProduitDB().getAllProduits();
    int seed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const qint64 id = addWaitingDemande(produits, ++seed);
        state.ResumeTiming();
        benchmark::DoNotOptimize(demandes::approveDemande(id, Clock::now()));
    }
}
BENCHMARK(BM_ApproveDemande)->Unit(benchmark::kMillisecond)->UseRealTime();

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
