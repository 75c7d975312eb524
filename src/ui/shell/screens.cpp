/*
 * Maps menu titles to screen factories and builds the screens the shell asks for. A function-local
 * static table is built on first use, and has() and create() both look titles up in it. create()
 * falls back to a placeholder page for an unknown title, an empty factory, or a factory that
 * returns null. Two helpers build the quick backup button and the profile page; the profile page
 * is built only when the context carries a session state.
 */
#include "ui/shell/screens.h"

#include "ui/accounts/profile_page.h"
#include "ui/accounts/users_page.h"
#include "ui/backups/backup_management_page.h"
#include "ui/backups/quick_backup_button.h"
#include "ui/catalogue/categorie_management.h"
#include "ui/catalogue/fournisseur_management.h"
#include "ui/catalogue/produit_management.h"
#include "ui/catalogue/stock_management.h"
#include "ui/components/icons.h"
#include "ui/components/style.h"
#include "ui/expenses/depense_management.h"
#include "ui/reporting/dashboard_page.h"
#include "ui/reporting/rentabilite_page.h"
#include "ui/reporting/statistiques_page.h"
#include "ui/requests/demande_management.h"
#include "ui/sales/client_management.h"
#include "ui/sales/cloture_page.h"
#include "ui/sales/paiement_management.h"
#include "ui/sales/vente_comptoire_page.h"
#include "ui/sales/vente_management.h"
#include "ui/settings/settings_page.h"

#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace velmora::ui::screens {

namespace {
// What this version cannot do yet is said plainly where it is asked for.
QWidget* notAvailablePage(const QString& title, QWidget* parent)
{
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("emptyScreen"));
    // The title is also stored as the screenTitle property, so it can be read without parsing the
    // label.
    page->setProperty("screenTitle", title);
    auto* column = new QVBoxLayout(page);
    column->addStretch();
    column->addWidget(icons::label(QStringLiteral("construction"), style::grey(), 64), 0, Qt::AlignHCenter);
    // For the title "Caisse", this reads "L'écran « Caisse » n'est pas encore disponible dans
    // cette version."
    auto* text = new QLabel(QStringLiteral("L'écran « %1 » n'est pas encore disponible dans cette version.").arg(title));
    text->setObjectName(QStringLiteral("notAvailableText"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    text->setFont(style::font(18, QFont::DemiBold));
    style::setTextColor(text, style::muted());
    column->addWidget(text);
    column->addStretch();
    return page;
}

// One line per menu entry: its title and the factory of its screen (empty: not available yet).
const QHash<QString, ScreenFactory>& factories()
{
    // Built once, on the first call, through a static local variable. Keys are matched exactly, so
    // "Ventes" and "ventes" differ. Each factory parents its screen to c.parent, and only
    // "Utilisateurs" also passes c.auth.
    static const QHash<QString, ScreenFactory> table {
        { QStringLiteral("Dashboard"), [](const ScreenContext& c) -> QWidget* { return new DashboardPage(c.parent); } },
        { QStringLiteral("Vente comptoir"), [](const ScreenContext& c) -> QWidget* { return new VenteComptoirePage(c.parent); } },
        { QStringLiteral("Ventes"), [](const ScreenContext& c) -> QWidget* { return new VenteManagement(c.parent); } },
        { QStringLiteral("Demandes"), [](const ScreenContext& c) -> QWidget* { return new DemandeManagement(c.parent); } },
        { QStringLiteral("Paiements"), [](const ScreenContext& c) -> QWidget* { return new PaiementManagement(c.parent); } },
        { QStringLiteral("Dépenses"), [](const ScreenContext& c) -> QWidget* { return new DepenseManagement(c.parent); } },
        { QStringLiteral("Clôture de caisse"), [](const ScreenContext& c) -> QWidget* { return new CloturePage(c.parent); } },
        { QStringLiteral("Produits"), [](const ScreenContext& c) -> QWidget* { return new ProduitManagement(c.parent); } },
        { QStringLiteral("Stock"), [](const ScreenContext& c) -> QWidget* { return new StockManagement(c.parent); } },
        { QStringLiteral("Catégories"), [](const ScreenContext& c) -> QWidget* { return new CategorieManagement(c.parent); } },
        { QStringLiteral("Clients"), [](const ScreenContext& c) -> QWidget* { return new ClientManagement(c.parent); } },
        { QStringLiteral("Fournisseurs"),
            [](const ScreenContext& c) -> QWidget* { return new FournisseurManagement(c.parent); } },
        { QStringLiteral("Statistiques"), [](const ScreenContext& c) -> QWidget* { return new StatistiquesPage(c.parent); } },
        { QStringLiteral("Rentabilité"), [](const ScreenContext& c) -> QWidget* { return new RentabilitePage(c.parent); } },
        { QStringLiteral("Utilisateurs"), [](const ScreenContext& c) -> QWidget* { return new UsersPage(c.auth, c.parent); } },
        { QStringLiteral("Backups"), [](const ScreenContext& c) -> QWidget* { return new BackupManagementPage(c.parent); } },
        { QStringLiteral("Paramètres"), [](const ScreenContext& c) -> QWidget* { return new SettingsPage(c.parent); } },
    };
    return table;
}
} // namespace

bool has(const QString& title)
{
    // True only when the title is in the table and its factory is not empty. Nothing is built, so
    // a factory that would return null still counts.
    const auto it = factories().find(title);
    return it != factories().end() && bool(it.value());
}

QWidget* create(const QString& title, const ScreenContext& context)
{
    const auto it = factories().find(title);
    // An empty std::function would throw bad_function_call if called, so it is tested first. A
    // factory that returns null also falls through to the placeholder.
    if (it != factories().end() && it.value())
        if (QWidget* screen = it.value()(context))
            return screen;
    return notAvailablePage(title, context.parent);
}

QWidget* createQuickBackupButton(QWidget* parent, std::function<void()> onBackupCreated)
{
    // The callback is moved into the button, which runs it after a backup is created.
    return new QuickBackupButton(std::move(onBackupCreated), parent);
}

ProfilePage* createProfilePage(const ScreenContext& context)
{
    // Returns null when the context has no session state; MainModule::openProfile then opens
    // nothing.
    return context.auth ? new ProfilePage(*context.auth, context.parent) : nullptr;
}

} // namespace velmora::ui::screens
