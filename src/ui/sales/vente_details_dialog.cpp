/*
 * Builds a read-only details window for one sale, with a card for client and date, a card
 * comparing the billed total with the amount paid, a table of the product lines with their total,
 * and two print buttons. frameFor sizes the window from the caller's window before the
 * DetailsDialog base is built. The sale, the optional client and the product list are kept as
 * members because the print slots run after the constructor returns. The paid amount is only used
 * while the cards are built and is not stored.
 */
#include "ui/sales/vente_details_dialog.h"

#include "documents/print_module.h"
#include "sales/balance.h"
#include "sales/vente_register.h"
#include "ui/components/data_table.h"
#include "ui/components/product_lines_table.h"
#include "ui/components/style.h"
#include "ui/components/value_card.h"
#include "ui/documents/print_service.h"
#include "util/format.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace velmora::ui {

namespace {
// The frame width is 85% of the caller's window, never below 500 and never above 900. A 1000 px
// window gives 850, a 400 px window gives max(500, 340) = 500, and a missing context gives 900. A
// sale without an id is titled "#0".
DetailsDialog::Frame frameFor(QWidget* context, const Vente& vente)
{
    const QWidget* window = context ? context->window() : nullptr;
    const int maxWidth = window ? std::max(500, int(window->width() * 0.85)) : 900;
    return { QStringLiteral("receipt_long"), QStringLiteral("Détails de la vente #%1").arg(vente.id.value_or(0)), QString(), 500,
        std::min(maxWidth, 900), 0.85, 0, 120 };
}
} // namespace

VenteDetailsDialog::VenteDetailsDialog(QWidget* context, const Vente& vente, const std::optional<Client>& client, double paid,
    const QList<VenteDetail>& details, const QList<Produit>& produits)
    : DetailsDialog(context, frameFor(context, vente))
    , m_vente(vente)
    , m_client(client)
    , m_produits(produits)
{
    setObjectName(QStringLiteral("venteDetailsDialog"));
    QVBoxLayout* card = addCard(QStringLiteral("Informations"), QStringLiteral("info"));
    addRow(
        card, QStringLiteral("Client"), client ? client->nom : QStringLiteral("Client inconnu"), QStringLiteral("clientValue"));
    addRow(card, QStringLiteral("Date"), format::date(vente.date), QStringLiteral("dateValue"));

    card = addCard(QStringLiteral("SITUATION DE PAIEMENT"), QStringLiteral("account_balance_wallet"));
    auto* figures = new QHBoxLayout;
    figures->setSpacing(12);
    // The remaining amount comes from sales::remaining. Its card is red while it is above zero and
    // green otherwise, so an overpaid sale also shows green.
    const double reste = sales::remaining(vente.total, paid);
    const auto figure = [figures](const QString& label, const QString& name, const QString& value, const QColor& color) {
        auto* c = new ValueCard(label, color);
        c->setObjectName(name);
        c->setValue(value);
        figures->addWidget(c, 1);
    };
    figure(QStringLiteral("Total Facturé"), QStringLiteral("totalFactureCard"), format::groupedFcfa(vente.total), style::blue());
    figure(QStringLiteral("Total Payé"), QStringLiteral("totalPayeCard"), format::groupedFcfa(paid), style::green());
    figure(QStringLiteral("Reste à Payer"), QStringLiteral("resteCard"), format::groupedFcfa(reste),
        reste > 0 ? style::red() : style::green());
    card->addLayout(figures);
    auto* statusRow = new QHBoxLayout;
    auto* statusLabel = new QLabel(QStringLiteral("Statut: "));
    statusLabel->setStyleSheet(QStringLiteral("font-weight: 600; background: transparent; border: none;"));
    // The badge text and its colour are computed separately from the same total and paid values.
    // The badge is green only when isPaidExactly holds and orange otherwise.
    const bool paye = sales::isPaidExactly(vente.total, paid);
    auto* badge = new QLabel(sales::venteStatusBadge(vente.total, paid));
    badge->setObjectName(QStringLiteral("statusBadge"));
    badge->setStyleSheet(QStringLiteral("color: %2; background: %1; border-radius: 10px; padding: 3px 12px; font-weight: bold;")
                             .arg(style::css(paye ? style::green() : style::orange()), style::css(style::onColor())));
    statusRow->addWidget(statusLabel);
    statusRow->addWidget(badge);
    statusRow->addStretch();
    card->addLayout(statusRow);

    card = addCard(QStringLiteral("Articles"), QStringLiteral("shopping_cart"));
    DataTable* table = productLinesTable(
        { { QStringLiteral("Produit"), QStringLiteral("inventory"), 3 },
            TableColumn(QStringLiteral("Quantité"), QStringLiteral("tag"), 1).fitting(QStringLiteral("9999")),
            TableColumn(QStringLiteral("Prix unitaire"), QStringLiteral("sell"), 2).fitting(QStringLiteral("9 999 999 FCFA")),
            TableColumn(QStringLiteral("Total"), QStringLiteral("receipt"), 2).fitting(QStringLiteral("99 999 999 FCFA")) },
        productLineCells(details, produits, format::groupedFcfa));
    table->setObjectName(QStringLiteral("venteLinesTable"));
    table->setEmptyState(QStringLiteral("shopping_cart"), QStringLiteral("Aucun article"));
    // The height is 52 px plus 56 px per line, counted as at least one line so the empty state
    // fits, and capped at 330. Two lines give 164 px; six lines would give 388 and are cut to 330,
    // leaving the rest to scroll.
    table->setFixedHeight(std::min(52 + 56 * std::max(1, int(details.size())), 330));
    card->addWidget(table);
    auto* totalRow = new QHBoxLayout;
    auto* totalLabel = new QLabel(QStringLiteral("Total"));
    totalLabel->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 16px; background: transparent; border: none;"));
    auto* totalValue = new QLabel(format::groupedFcfa(vente.total));
    totalValue->setObjectName(QStringLiteral("totalValue"));
    totalValue->setStyleSheet(
        QStringLiteral("font-weight: bold; font-size: 16px; color: %1; background: transparent; border: none;")
            .arg(style::css(style::primaryDeep())));
    totalRow->addWidget(totalLabel);
    totalRow->addStretch();
    totalRow->addWidget(totalValue);
    card->addLayout(totalRow);

    // The button is created with an empty action, and every connection it has to this dialog is
    // removed at once. print is then the only thing a click runs here.
    QPushButton* printButton = addActionButton(QStringLiteral("Imprimer la facture"), QStringLiteral("printButton"),
        style::primaryDeep(), QStringLiteral("print"), [] {});
    // Printing keeps the details open.
    disconnect(printButton, nullptr, this, nullptr);
    connect(printButton, &QPushButton::clicked, this, &VenteDetailsDialog::print);
    QPushButton* ticketButton = addActionButton(QStringLiteral("Imprimer le ticket"), QStringLiteral("printTicketButton"),
        style::primaryDeep(), QStringLiteral("receipt"), [] {});
    // The receipt button is rewired the same way, so printing the ticket also leaves the details
    // open.
    disconnect(ticketButton, nullptr, this, nullptr);
    // An unsaved sale has no id to print from, so the click does nothing; the button is also
    // disabled below in that case.
    connect(ticketButton, &QPushButton::clicked, this, [this] {
        if (m_vente.id)
            PrintService::printTicket(this, *m_vente.id);
    });
    ticketButton->setEnabled(m_vente.id.has_value());
    addCloseButton();
}

void VenteDetailsDialog::print()
{
    // Without a known client, a Client carrying only the name "Client inconnu" is passed, so the
    // invoice always has a client name.
    Client client;
    if (m_client)
        client = *m_client;
    else
        client.nom = QStringLiteral("Client inconnu");
    // The lambda captures the local client by reference, which holds only while print() is still
    // running.
    PrintService::run(this, [&] { PrintModule::printA(m_vente, client, m_produits); });
}

} // namespace velmora::ui
