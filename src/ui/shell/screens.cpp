#include "ui/shell/screens.h"

#include "ui/components/icons.h"
#include "ui/components/style.h"
#include "ui/pages/categorie_management.h"
#include "ui/pages/fournisseur_management.h"
#include "ui/pages/produit_management.h"
#include "ui/pages/stock_management.h"

#include <QHash>
#include <QPushButton>
#include <QWidget>

namespace velmora::ui::screens {

namespace {
// One line per menu entry: its title and the factory of its screen (empty: not built yet).
const QHash<QString, ScreenFactory>& factories()
{
    static const QHash<QString, ScreenFactory> table {
        { QStringLiteral("Dashboard"), {} },
        { QStringLiteral("Vente comptoir"), {} },
        { QStringLiteral("Ventes"), {} },
        { QStringLiteral("Demandes"), {} },
        { QStringLiteral("Paiements"), {} },
        { QStringLiteral("Dépenses"), {} },
        { QStringLiteral("Produits"), [](const ScreenContext& c) -> QWidget* { return new ProduitManagement(c.parent); } },
        { QStringLiteral("Stock"), [](const ScreenContext& c) -> QWidget* { return new StockManagement(c.parent); } },
        { QStringLiteral("Catégories"), [](const ScreenContext& c) -> QWidget* { return new CategorieManagement(c.parent); } },
        { QStringLiteral("Clients"), {} },
        { QStringLiteral("Fournisseurs"),
            [](const ScreenContext& c) -> QWidget* { return new FournisseurManagement(c.parent); } },
        { QStringLiteral("Statistiques"), {} },
        { QStringLiteral("Rentabilité"), {} },
        { QStringLiteral("Utilisateurs"), {} },
        { QStringLiteral("Backups"), {} },
        { QStringLiteral("Paramètres"), {} },
    };
    return table;
}
} // namespace

bool has(const QString& title)
{
    const auto it = factories().find(title);
    return it != factories().end() && bool(it.value());
}

QWidget* create(const QString& title, const ScreenContext& context)
{
    const auto it = factories().find(title);
    if (it != factories().end() && it.value())
        if (QWidget* screen = it.value()(context))
            return screen;
    auto* empty = new QWidget(context.parent);
    empty->setObjectName(QStringLiteral("emptyScreen"));
    empty->setProperty("screenTitle", title);
    return empty;
}

QWidget* createQuickBackupButton(QWidget* parent, std::function<void()> onBackupCreated)
{
    Q_UNUSED(onBackupCreated);
    auto* button = new QPushButton(icons::icon(QStringLiteral("backup"), Qt::white, 20), QStringLiteral("Backup rapide"), parent);
    button->setObjectName(QStringLiteral("quickBackupButton"));
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoDefault(false);
    button->setStyleSheet(QStringLiteral("QPushButton { background: rgba(255, 255, 255, 38); color: white; border: none;"
                                         " border-radius: 10px; padding: 8px 14px; font-size: 14px; font-weight: 600; }"
                                         "QPushButton:hover { background: rgba(255, 255, 255, 64); }"));
    return button;
}

void startUpdateCheck(QWidget* header) { Q_UNUSED(header); }

QWidget* createProfilePage(const ScreenContext& context)
{
    Q_UNUSED(context);
    return nullptr;
}

} // namespace velmora::ui::screens
