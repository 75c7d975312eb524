// The counter, the client register and a client's profile on the reference shop (100 000
// sales, 2 000 products, 5 000 clients), drawn offscreen: opening each screen (read, build,
// first paint) and one keystroke in their search fields (filter, list, repaint). Release build.
#include "reference_shop.h"

#include "catalogue/produit_db.h"
#include "database/database_service.h"
#include "database/sql.h"
#include "sales/client_db.h"
#include "ui/components/autocomplete_field.h"
#include "ui/components/searchable_field.h"
#include "ui/sales/client_management.h"
#include "ui/sales/client_profile_management.h"
#include "ui/sales/vente_comptoire_page.h"
#include "ui/ui_setup.h"
#include "util/log.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

using namespace velmora;
using namespace velmora::ui;

namespace {

// A window of 1366 x 768 showing the screen, painted.
template <typename Screen> struct Shown {
    // Forwards its arguments to the screen's constructor (the client id for the profile) and
    // returns only once the screen reports itself loaded and the window has been painted once, so
    // each measurement includes read, build and first paint.
    template <typename... Args> explicit Shown(Args&&... args)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        // The layout reparents the screen to the window, so destroying the Shown object also
        // deletes the screen; the raw pointer is never freed separately.
        screen = new Screen(std::forward<Args>(args)...);
        layout->addWidget(screen);
        window.resize(1366, 768);
        window.show();
        // Spins the event loop until loading completes; a screen that never reports loaded keeps
        // the benchmark here.
        while (!screen->isLoaded())
            QCoreApplication::processEvents();
        window.repaint();
    }
    QWidget window;
    Screen* screen = nullptr;
};

// sendEvent delivers both events synchronously, so the field has handled the key before this
// returns.
void key(QWidget* target, int code, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

// Types the word one key at a time, then erases it; each key is one measured step, repaint
// of the field and its list included.
void typeAndErase(benchmark::State& state, QLineEdit* field, QWidget* repainted, const QString& word)
{
    int step = 0;
    // With "abc" there are 6 steps: three letters typed, then three backspaces, after which step
    // wraps to 0 and the field is empty again.
    const int steps = 2 * static_cast<int>(word.size());
    for (auto _ : state) {
        if (step < word.size())
            key(field, Qt::Key_A, word.mid(step, 1));
        else
            key(field, Qt::Key_Backspace, QString());
        step = (step + 1) % steps;
        repainted->repaint();
        // The option list is found through the field's top-level window and repainted only while
        // visible, so steps that show no list do not pay for it.
        if (QWidget* list = field->window()->findChild<QListView*>(QStringLiteral("optionList")))
            if (list->isVisible())
                list->repaint();
    }
}

QString someName(const QString& table)
{
    // The table name is spliced into the SQL text rather than bound, so it is checked as an
    // identifier first.
    sql::checkIdentifier(table);
    // Takes the row whose id equals half the largest id (integer division: 5 000 gives 2 500) and
    // keeps its first three letters in lower case, the word then typed.
    return sql::scalar(QStringLiteral("SELECT nom FROM %1 WHERE id = (SELECT MAX(id) / 2 FROM %1)").arg(table))
        .toString()
        .left(3)
        .toLower();
}

// Each iteration builds and destroys a whole window, so the figure is a full open, not a refresh.
void BM_OpenCounter(benchmark::State& state)
{
    for (auto _ : state) {
        Shown<VenteComptoirePage> shown;
        benchmark::DoNotOptimize(shown.screen->produits().size());
    }
}
BENCHMARK(BM_OpenCounter)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CounterProductKeystroke(benchmark::State& state)
{
    Shown<VenteComptoirePage> shown;
    auto* field = shown.screen->findChild<AutocompleteField*>(QStringLiteral("produitField"));
    field->setFocus();
    // Emptied so the typed word starts from a blank field.
    field->clear();
    typeAndErase(state, field, &shown.window, someName(QStringLiteral("produits")));
}
BENCHMARK(BM_CounterProductKeystroke)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CounterClientKeystroke(benchmark::State& state)
{
    Shown<VenteComptoirePage> shown;
    auto* field = shown.screen->findChild<AutocompleteField*>(QStringLiteral("clientField"));
    field->setFocus();
    field->clear();
    typeAndErase(state, field, &shown.window, someName(QStringLiteral("clients")));
}
BENCHMARK(BM_CounterClientKeystroke)->Unit(benchmark::kMillisecond)->UseRealTime();

// Five lines through the entry fields, then "Valider la vente": the sale written whole, the form reset.
void BM_CounterSaleOfFiveLines(benchmark::State& state)
{
    Shown<VenteComptoirePage> shown;
    auto* produit = shown.screen->findChild<AutocompleteField*>(QStringLiteral("produitField"));
    auto* quantite = shown.screen->findChild<QLineEdit*>(QStringLiteral("quantiteField"));
    int next = 0;
    for (auto _ : state) {
        for (int i = 0; i < 5; ++i) {
            // Option indices step by 7 from next * 5, modulo the option count: next = 0 picks 0,
            // 7, 14, 21, 28; next = 1 picks 5, 12, 19, 26, 33.
            produit->select((next * 5 + i * 7) % produit->options().size());
            quantite->setText(QStringLiteral("2"));
            shown.screen->addToCart();
        }
        ++next;
        shown.screen->validateSale();
        shown.window.repaint();
    }
}
BENCHMARK(BM_CounterSaleOfFiveLines)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenClientRegister(benchmark::State& state)
{
    for (auto _ : state) {
        Shown<ClientManagement> shown;
        benchmark::DoNotOptimize(shown.screen->shownClients().size());
    }
}
BENCHMARK(BM_OpenClientRegister)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ClientRegisterKeystroke(benchmark::State& state)
{
    Shown<ClientManagement> shown;
    auto* search = shown.screen->findChild<SearchableField*>(QStringLiteral("searchField"));
    search->setFocus();
    typeAndErase(state, search, &shown.window, someName(QStringLiteral("clients")));
}
BENCHMARK(BM_ClientRegisterKeystroke)->Unit(benchmark::kMillisecond)->UseRealTime();

// The profile of the client with the most sales.
void BM_OpenClientProfile(benchmark::State& state)
{
    // The client with the highest sales count; among equal counts LIMIT 1 takes whichever row the
    // query yields first.
    const qint64 id = sql::scalar(QStringLiteral("SELECT clientId FROM ventes GROUP BY clientId ORDER BY COUNT(*) DESC LIMIT 1"))
                          .toLongLong();
    for (auto _ : state) {
        Shown<ClientProfileManagement> shown(id);
        state.counters["sales"] = double(shown.screen->account().ventes.size());
    }
}
BENCHMARK(BM_OpenClientProfile)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Uses the offscreen platform unless the caller chose one, so the screens draw without a
    // display; it must be set before the QApplication is built.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setupApplication(app);
    Log::setConsoleEnabled(false);
    return bench::runOnReferenceShop(argc, argv);
}
