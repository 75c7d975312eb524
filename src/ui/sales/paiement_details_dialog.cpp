/*
 * Fills the payment details dialog from a payment and the balance of its sale. The subtitle shows
 * the amount, one card shows the sale, the client and the sale's totals, and another shows the
 * note and dates. The remaining amount sets the look: any value not above zero counts as settled,
 * which adds a check mark to the subtitle and shows the remainder in green; otherwise it is
 * orange. The edit and delete callbacks are passed to the action buttons as given.
 */
#include "ui/sales/paiement_details_dialog.h"

#include "ui/components/style.h"
#include "util/format.h"

#include <QLabel>
#include <QVBoxLayout>

namespace velmora::ui {

namespace {
// A missing timestamp shows as a dash.
QString dateText(const std::optional<qint64>& ms) { return ms ? format::dateFromMs(*ms) : QStringLiteral("-"); }
} // namespace

PaiementDetailsDialog::PaiementDetailsDialog(QWidget* context, const Payment& p, const sales::SaleBalance& sale,
    std::function<void()> onEdit, std::function<void()> onDelete)
    : DetailsDialog(context,
        { QStringLiteral("payments"), QStringLiteral("Paiement #%1").arg(p.id.value_or(0)), format::amountFcfa(p.amount), 400,
            600, 0.85, 0, 130 })
{
    setObjectName(QStringLiteral("paiementDetailsDialog"));
    const double reste = sale.remaining;
    const bool settled = !(reste > 0);
    // The subtitle label made by DetailsDialog is found by its object name. If none is found, the
    // subtitle keeps the amount given in the frame.
    if (auto* subtitle = findChild<QLabel*>(QStringLiteral("dialogSubtitle")))
        subtitle->setText((settled ? QStringLiteral("✔ ") : QString()) + format::amountFcfa(p.amount));

    QVBoxLayout* card = addCard(QStringLiteral("Informations du paiement"), QStringLiteral("payments"));
    addRow(card, QStringLiteral("Vente"), QStringLiteral("Vente #%1").arg(p.venteId), QStringLiteral("venteValue"));
    addRow(card, QStringLiteral("Client"), sale.clientNom, QStringLiteral("clientValue"));
    addRow(card, QStringLiteral("Montant"), format::amountFcfa(p.amount), QStringLiteral("montantValue"));
    addRow(card, QStringLiteral("Total Vente"), format::amountFcfa(sale.total), QStringLiteral("totalVenteValue"));
    addRow(card, QStringLiteral("Total Payé"), format::amountFcfa(sale.paid), QStringLiteral("totalPayeValue"));
    QLabel* resteLabel = addRow(card, QStringLiteral("Reste à payer"), format::amountFcfa(reste), QStringLiteral("resteValue"));
    style::setStrongText(resteLabel, settled ? style::green() : style::orange());

    card = addCard(QStringLiteral("Informations supplémentaires"), QStringLiteral("info"));
    // The note row appears only for a non-empty note, and the modified row only when an update
    // time exists.
    if (p.note && !p.note->isEmpty())
        addRow(card, QStringLiteral("Note"), *p.note, QStringLiteral("noteValue"));
    addRow(card, QStringLiteral("Créé le"), dateText(p.createdAt), QStringLiteral("createdAtValue"));
    if (p.updatedAt)
        addRow(card, QStringLiteral("Modifié le"), dateText(p.updatedAt), QStringLiteral("updatedAtValue"));
    column()->addStretch();

    addActionButton(
        QStringLiteral("Modifier"), QStringLiteral("modifierButton"), style::blue(), QStringLiteral("edit"), std::move(onEdit));
    addActionButton(QStringLiteral("Supprimer"), QStringLiteral("supprimerButton"), style::danger(), QStringLiteral("delete"),
        std::move(onDelete));
    addCloseButton();
}

} // namespace velmora::ui
