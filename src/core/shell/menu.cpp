/*
 * Defines the main menu's fixed list of entries and filters it by permission. The filter returns
 * positions in that list, not copies, so callers keep indexing entries(). The user overload turns
 * the user into a canAccess callback, or an empty one when nobody is logged in. Two small helpers
 * give the titles that hide the layout header and the title of the not-found placeholder.
 */
#include "shell/menu.h"

namespace velmora::menu {

const QList<Onglet>& entries()
{
    // Built once on first call and returned by reference. Several entries share a key, so granting
    // "ventes" shows four of them at once. Every entry here has a key, so with no user,
    // visibleEntries returns an empty list.
    static const QList<Onglet> all {
        { QStringLiteral("Dashboard"), QStringLiteral("dashboard"), QStringLiteral("dashboard") },
        { QStringLiteral("Vente comptoir"), QStringLiteral("point_of_sale"), QStringLiteral("ventes") },
        { QStringLiteral("Ventes"), QStringLiteral("shopping_cart"), QStringLiteral("ventes") },
        { QStringLiteral("Demandes"), QStringLiteral("description"), QStringLiteral("ventes") },
        { QStringLiteral("Paiements"), QStringLiteral("payments"), QStringLiteral("comptabilite") },
        { QStringLiteral("Dépenses"), QStringLiteral("money"), QStringLiteral("comptabilite") },
        { QStringLiteral("Clôture de caisse"), QStringLiteral("account_balance_wallet"), QStringLiteral("cloture_caisse") },
        { QStringLiteral("Produits"), QStringLiteral("inventory"), QStringLiteral("rododan_stock") },
        { QStringLiteral("Stock"), QStringLiteral("warehouse"), QStringLiteral("rododan_stock") },
        { QStringLiteral("Catégories"), QStringLiteral("category"), QStringLiteral("rododan_stock") },
        { QStringLiteral("Clients"), QStringLiteral("people"), QStringLiteral("ventes") },
        { QStringLiteral("Fournisseurs"), QStringLiteral("business"), QStringLiteral("rododan_stock") },
        { QStringLiteral("Statistiques"), QStringLiteral("analytics"), QStringLiteral("rapports") },
        { QStringLiteral("Rentabilité"), QStringLiteral("trending_up"), QStringLiteral("rapports") },
        { QStringLiteral("Utilisateurs"), QStringLiteral("people_alt"), QStringLiteral("rododan_utilisateurs") },
        { QStringLiteral("Backups"), QStringLiteral("backup"), QStringLiteral("admin_panel") },
        { QStringLiteral("Paramètres"), QStringLiteral("settings"), QStringLiteral("parametres") },
    };
    return all;
}

QList<int> visibleEntries(const QList<Onglet>& all, const std::function<bool(const QString&)>& canAccess)
{
    QList<int> out;
    for (int i = 0; i < all.size(); ++i) {
        const auto& key = all[i].permissionKey;
        // An entry without a key always passes. An entry with a key needs a callable canAccess
        // that returns true, so an empty std::function hides every keyed entry rather than being
        // called.
        if (!key || (canAccess && canAccess(*key)))
            out << i;
    }
    return out;
}

QList<int> visibleEntries(const QList<Onglet>& all, const std::optional<User>& user)
{
    if (!user)
        return visibleEntries(all, std::function<bool(const QString&)>());
    // The lambda captures user by reference; it is only called within this call, so the reference
    // never outlives the argument.
    return visibleEntries(all, [&user](const QString& key) { return user->canAccess(key); });
}

bool hidesHeader(const QString& title)
{
    // Exact, case-sensitive match. "Base de Données" is not one of the titles in entries(), so of
    // the menu's own entries only "Statistiques" hides its header.
    return title == QStringLiteral("Statistiques") || title == QStringLiteral("Base de Données");
}

QString notFoundTitle() { return QStringLiteral("Not Found"); }

} // namespace velmora::menu
