/*
 * Builds the dashboard: day, month and general figure rows, a receivables card, and a system
 * section with the backup status line and backup statistics. readData fetches every figure for the
 * current time into m_figures, and showData writes them into the cards and refreshes the backup
 * status. The constructor calls showData before any readData, so the cards first show what a
 * default m_figures holds. Clicking the receivables card opens the payments screen with
 * "nonSoldees".
 */
#include "ui/reporting/dashboard_page.h"

#include "ui/backups/backup_stats_card.h"
#include "ui/backups/backup_status_line.h"
#include "ui/components/kpi_card.h"
#include "ui/components/style.h"
#include "util/clock.h"
#include "util/format.h"

namespace velmora::ui {

namespace {
// The same name is used both to open the payments screen and to check whether it can be opened.
const QString kPaiements = QStringLiteral("Paiements");

// Only exactly one client takes the singular form; 0 gives "0 clients".
QString clientsText(qint64 clients)
{
    return clients == 1 ? QStringLiteral("1 client") : QStringLiteral("%1 clients").arg(clients);
}
} // namespace

DashboardPage::DashboardPage(QWidget* parent)
    : ManagementScreen(QStringLiteral("dashboardPage"), QStringLiteral("DashboardPage"), Layout::Scrolling, parent)
{
    const QColor card = style::chrome();
    const QColor alert = style::alertOnColor();
    m_day = addFigures(QStringLiteral("CHIFFRES DE LA JOURNEE"),
        { { QStringLiteral("VentesJour"), QStringLiteral("Ventes"), QStringLiteral("point_of_sale"), card },
            { QStringLiteral("DepensesJour"), QStringLiteral("Dépenses"), QStringLiteral("money_off"), card },
            { QStringLiteral("StockFaible"), QStringLiteral("Stock Faible"), QStringLiteral("warning"), card, alert },
            { QStringLiteral("ProduitsJour"), QStringLiteral("Produits en Stock"), QStringLiteral("inventory"), card } });
    m_month = addFigures(QStringLiteral("CHIFFRES DU MOIS"),
        { { QStringLiteral("VentesMois"), QStringLiteral("Total Ventes"), QStringLiteral("trending_up"), card },
            { QStringLiteral("DepensesMois"), QStringLiteral("Total Dépenses"), QStringLiteral("trending_down"), card },
            { QStringLiteral("NouveauxClients"), QStringLiteral("Nouveaux Clients"), QStringLiteral("people"), card },
            { QStringLiteral("ProduitsMois"), QStringLiteral("Produits en Stock"), QStringLiteral("inventory"), card } });
    m_general = addFigures(QStringLiteral("INFORMATIONS GENERALES"),
        { { QStringLiteral("Categories"), QStringLiteral("Catégories"), QStringLiteral("category"), card },
            { QStringLiteral("Produits"), QStringLiteral("Produits"), QStringLiteral("shopping_bag"), card },
            { QStringLiteral("Clients"), QStringLiteral("Clients"), QStringLiteral("people_alt"), card },
            { QStringLiteral("Fournisseurs"), QStringLiteral("Fournisseurs"), QStringLiteral("local_shipping"), card } });
    m_creances = addFigures(QStringLiteral("CRÉANCES CLIENTS"),
        { { QStringLiteral("Creances"), QStringLiteral("Créances clients"), QStringLiteral("account_balance_wallet"), card } });
    m_creances->reserveColumns(4);
    // The "nonSoldees" argument asks the payments screen to show sales that are not settled.
    connect(m_creances->card(QStringLiteral("Creances")), &KpiCard::activated, this,
        [this] { openScreen(kPaiements, QStringLiteral("nonSoldees")); });
    addSection(QStringLiteral("SYSTÈME"), QStringLiteral("settings"));
    // The automatic backups' status, read again with the figures.
    m_backupStatus = new BackupStatusLine;
    addWidget(m_backupStatus);
    // It reads the backup server's statistics once, when created (a refresh reads the figures).
    m_backups = new BackupStatsCard;
    addWidget(m_backups);
    showData();
    // The figures stay at the top when the window is taller than them.
    addWidget(new QWidget, 1);
}

KpiCard* DashboardPage::creancesCard() const { return m_creances->card(QStringLiteral("Creances")); }

// The card is a link only when the payments screen can be opened; the text explains where it
// leads.
void DashboardPage::screenLinksChanged()
{
    creancesCard()->setLink(canOpenScreen(kPaiements), QStringLiteral("Voir les paiements des ventes non soldées"));
}

// The figures are computed relative to Clock::now(), so the day and month totals follow the
// current date.
void DashboardPage::readData() { m_figures = reporting::readDashboardFigures(Clock::now()); }

void DashboardPage::showData()
{
    const reporting::DashboardFigures& f = m_figures;
    // Products in stock appear in both the day and month rows, so the text is built once.
    const QString enStock = QString::number(f.produitsEnStock);
    m_day->setValue(QStringLiteral("VentesJour"), format::amountF(f.ventesJour));
    m_day->setValue(QStringLiteral("DepensesJour"), format::amountF(f.depensesJour));
    m_day->setValue(QStringLiteral("StockFaible"), QString::number(f.stockFaible));
    m_day->setValue(QStringLiteral("ProduitsJour"), enStock);
    m_month->setValue(QStringLiteral("VentesMois"), format::amountF(f.ventesMois));
    m_month->setValue(QStringLiteral("DepensesMois"), format::amountF(f.depensesMois));
    m_month->setValue(QStringLiteral("NouveauxClients"), QString::number(f.nouveauxClients));
    m_month->setValue(QStringLiteral("ProduitsMois"), enStock);
    m_general->setValue(QStringLiteral("Categories"), QString::number(f.categories));
    m_general->setValue(QStringLiteral("Produits"), QString::number(f.produits));
    m_general->setValue(QStringLiteral("Clients"), QString::number(f.clients));
    m_general->setValue(QStringLiteral("Fournisseurs"), QString::number(f.fournisseurs));
    m_creances->setValue(QStringLiteral("Creances"), format::amountF(f.creances.montant));
    m_creances->setNote(QStringLiteral("Creances"), clientsText(f.creances.clients));
    // The backup status line is read again each time the figures are shown.
    m_backupStatus->refresh();
}

} // namespace velmora::ui
