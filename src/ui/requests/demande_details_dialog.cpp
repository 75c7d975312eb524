/*
 * Shows one request read-only: an info card with client, date, type, status, total and optional
 * observations, an orange validity banner when a validity date exists, a table of the product
 * lines, a closing total card, and a print button for devis or proforma requests whose client is
 * known. The constructor keeps its own copies of the request, client, lines and products in
 * members. print() later passes these to PrintModule through PrintService::run without loading
 * anything again.
 */
#include "ui/requests/demande_details_dialog.h"

#include "documents/print_module.h"
#include "requests/demande_rules.h"
#include "ui/components/data_table.h"
#include "ui/components/product_lines_table.h"
#include "ui/components/style.h"
#include "ui/documents/print_service.h"
#include "ui/requests/demande_management.h"
#include "util/format.h"

#include <QLabel>
#include <QVBoxLayout>

namespace velmora::ui {

namespace {
// Width of the context's top-level window, falling back to 1366 when there is no context or no
// window; the dialog's width is derived from it.
int windowWidth(QWidget* context)
{
    const QWidget* w = context ? context->window() : nullptr;
    return w ? w->width() : 1366;
}

} // namespace

// The width argument is 85% of the window but never below 500: a 1366 wide window gives
// int(1161.1) = 1161, a 400 wide one gives 500.
DemandeDetailsDialog::DemandeDetailsDialog(QWidget* context, const Demande& demande, const std::optional<Client>& client,
    const QList<DemandeDetail>& details, const QList<Produit>& produits)
    : DetailsDialog(context,
        { QStringLiteral("request_quote"), QStringLiteral("Détails de la demande #%1").arg(demande.id.value_or(0)),
            demandes::badgeText(demande.type), 500, std::max(500, int(windowWidth(context) * 0.85)), 0.85, 8, 140 })
    , m_demande(demande)
    , m_client(client)
    , m_details(details)
    , m_produits(produits)
{
    setObjectName(QStringLiteral("demandeDetailsDialog"));
    // addCard returns the card's layout; the rows below appear in the order they are added.
    QVBoxLayout* info = addCard(QStringLiteral("INFORMATIONS DE LA DEMANDE"), QStringLiteral("info"));
    addRow(
        info, QStringLiteral("Client"), client ? client->nom : QStringLiteral("Client inconnu"), QStringLiteral("clientValue"));
    addRow(info, QStringLiteral("Date"), format::date(demande.date), QStringLiteral("dateValue"));
    // Type and status are emphasised in their tone's colour, mapped through
    // DemandeManagement::toneColor so they match the badges in the register table.
    style::setStrongText(addRow(info, QStringLiteral("Type"), demandes::badgeText(demande.type), QStringLiteral("typeValue")),
        DemandeManagement::toneColor(demandes::typeTone(demande.type)));
    style::setStrongText(
        addRow(info, QStringLiteral("Statut"), demandes::badgeText(demande.statut), QStringLiteral("statutValue")),
        DemandeManagement::toneColor(demandes::statutTone(demande.statut)));
    style::setStrongText(
        addRow(info, QStringLiteral("Total"), format::amountFcfa(demande.total), QStringLiteral("totalValue")), style::blue());
    // The observations row exists only when the optional holds text; word wrap lets long text span
    // several lines instead of widening the card.
    if (demande.observations)
        addRow(info, QStringLiteral("Observations:"), *demande.observations, QStringLiteral("observationsValue"))
            ->setWordWrap(true);
    if (demande.dateValidite) {
        // The validity date is its own label placed straight in the dialog column, outside the
        // card, with a translucent orange background (alpha 40) and darker orange text.
        auto* validity = new QLabel(QStringLiteral("Date de validité: %1").arg(format::date(*demande.dateValidite)));
        validity->setObjectName(QStringLiteral("validiteLabel"));
        validity->setStyleSheet(
            QStringLiteral("background: %1; color: %2; border-radius: 8px; padding: 8px 12px; font-weight: 600;")
                .arg(style::css(style::withAlpha(style::orange(), 40)), style::css(style::orange().darker(140))));
        column()->addWidget(validity);
    }

    // productLineCells builds the cells from the stored lines and the product list, formatting
    // amounts in FCFA; the fitting strings size the numeric columns to their widest expected text.
    DataTable* table = productLinesTable(
        { { QStringLiteral("Produit"), QStringLiteral("inventory_2"), 3 },
            TableColumn(QStringLiteral("Quantité"), QStringLiteral("numbers"), 1).fitting(QStringLiteral("99999")),
            TableColumn(QStringLiteral("Prix unitaire"), QStringLiteral("sell"), 2).fitting(QStringLiteral("9999999 FCFA")),
            TableColumn(QStringLiteral("Total"), QStringLiteral("attach_money"), 2).fitting(QStringLiteral("99999999 FCFA")) },
        productLineCells(details, produits, format::amountFcfa), 40);
    table->setObjectName(QStringLiteral("demandeLinesTable"));
    table->setEmptyState(QStringLiteral("inventory_2"), QStringLiteral("Aucun produit"));
    // The height follows the line count clamped to 1..6 rows, so an empty request still leaves
    // room for the empty state: 3 lines give 56 + 120 = 176, and 10 lines stop at 56 + 240 = 296.
    table->setFixedHeight(56 + 40 * int(std::clamp<qsizetype>(details.size(), 1, 6)));
    column()->addWidget(table);

    QVBoxLayout* total = addCard(QStringLiteral("TOTAL"), QStringLiteral("attach_money"));
    style::setStrongText(
        addRow(total, QStringLiteral("Total"), format::amountFcfa(demande.total), QStringLiteral("closingTotalValue")),
        style::blue());

    // Printing is offered only for devis and proforma requests that still have a client; any other
    // request gets only the close button.
    const bool devis = demande.type == demandes::kDevis;
    if (client && (devis || demande.type == demandes::kProforma))
        addStayingButton(devis ? QStringLiteral("Imprimer le devis") : QStringLiteral("Imprimer la proforma"),
            QStringLiteral("printButton"), style::primaryDeep(), QStringLiteral("print"), [this] { print(); });
    addCloseButton();
}

void DemandeDetailsDialog::print()
{
    // print() dereferences m_client below, so it returns early when there is no client, even
    // though the button only exists with one.
    if (!m_client)
        return;
    // Any type other than devis prints as a proforma; the constructor offers the button only for
    // those two types.
    PrintService::run(this, [this] {
        if (m_demande.type == demandes::kDevis)
            PrintModule::printDevis(m_demande, *m_client, m_details, m_produits);
        else
            PrintModule::printProforma(m_demande, *m_client, m_details, m_produits);
    });
}

} // namespace velmora::ui
