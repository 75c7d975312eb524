/*
 * Lists one client's sales in a searchable table with a print button per row. The constructor
 * keeps the client, the sales and the products, builds the header, the search box and the table,
 * and fills the table once. Each change of the search text reruns showRows, which filters the full
 * sales list again into m_shown. The table cells and the print action both index m_shown, so a
 * table row number is always a position in that list. Printing uses the client and product list
 * handed to the constructor.
 */
#include "ui/sales/client_invoices_dialog.h"

#include "documents/print_module.h"
#include "sales/client_rules.h"
#include "ui/components/data_table.h"
#include "ui/components/dialog_parts.h"
#include "ui/components/searchable_field.h"
#include "ui/components/style.h"
#include "ui/documents/print_service.h"
#include "util/format.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace velmora::ui {

ClientInvoicesDialog::ClientInvoicesDialog(QWidget* context, const Client& client, QList<Vente> ventes, QList<Produit> produits)
    : OverlayDialog(context)
    , m_client(client)
    , m_ventes(std::move(ventes))
    , m_produits(std::move(produits))
{
    setObjectName(QStringLiteral("clientInvoicesDialog"));
    const QString title = QStringLiteral("Factures du client %1").arg(client.nom);
    setWindowTitle(title);
    setDismissible(true);
    setBoxConstraints({ 320, 500, 0, INT_MAX, 0.95, 0.85 });
    setBoxPreferredSize(QSize(500, 10000));

    auto* outer = new QVBoxLayout(box());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    QToolButton* close = nullptr;
    outer->addWidget(dialog_parts::header(QStringLiteral("receipt_long"), title, QString(), &close));
    // Both the header's close button and dismissal end the dialog as rejected; nothing is returned
    // to the caller.
    connect(close, &QToolButton::clicked, this, [this] { done(QDialog::Rejected); });

    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 14, 16, 16);
    body->setSpacing(10);
    m_search = new SearchableField(QStringLiteral("Rechercher une facture (date ou montant)"));
    // Every keystroke refilters from the full list, so deleting characters brings rows back.
    connect(m_search, &QLineEdit::textChanged, this, &ClientInvoicesDialog::showRows);
    body->addWidget(m_search);

    RowActions actions;
    actions.buttons = { { QStringLiteral("print"), QStringLiteral("print"), QStringLiteral("Imprimer la facture"),
        style::primaryDeep(), {} } };
    actions.main = QStringLiteral("print");
    m_table = new DataTable(
        { { QStringLiteral("Date"), QStringLiteral("event"), 2 },
            TableColumn(QStringLiteral("Total"), QStringLiteral("attach_money"), 2).fitting(QStringLiteral("99999999 FCFA")) },
        actions);
    m_table->setObjectName(QStringLiteral("invoiceTable"));
    m_table->setMinimumHeight(80);
    m_table->setMaximumHeight(350);
    m_table->setEmptyState(QStringLiteral("receipt_long"), QStringLiteral("Aucune facture"));
    // A row outside m_shown, or any action other than print, does nothing.
    connect(m_table, &DataTable::actionTriggered, this, [this](int row, const QString& action) {
        if (action != QLatin1String("print") || row < 0 || row >= m_shown.size())
            return;
        const Vente vente = m_shown.at(row);
        PrintService::run(this, [&] { PrintModule::printA(vente, m_client, m_produits); });
    });
    body->addWidget(m_table, 1);
    outer->addLayout(body, 1);
    showRows();
}

void ClientInvoicesDialog::showRows()
{
    // A client without an id is searched as id 0.
    m_shown = sales::clientInvoices(m_ventes, m_client.id.value_or(0), m_search->text());
    // The cell function reads m_shown when cells are drawn, so m_shown must be replaced before
    // setRows is called, as it is here.
    m_table->setRows(static_cast<int>(m_shown.size()), [this](int row, int column) {
        const Vente& v = m_shown.at(row);
        // Column 0 is the date; every other column gets the total in FCFA.
        return column == 0 ? TableCell::plain(format::date(v.date)) : TableCell::plain(format::amountFcfa(v.total), true);
    });
}

void ClientInvoicesDialog::showEvent(QShowEvent* event)
{
    OverlayDialog::showEvent(event);
    // Focus is set after the base show so that typing starts in the search box at once.
    m_search->setFocus(Qt::OtherFocusReason);
}

} // namespace velmora::ui
