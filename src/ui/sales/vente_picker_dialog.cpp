/*
 * Shows a dialog listing the sales that still have something to pay, from which the user picks
 * one. showRows counts the open sales matching the search text and gives m_rows a reader that
 * loads them by offset and limit, and the table draws each row from it. choose stores the clicked
 * sale's id in m_chosen and accepts the dialog. m_chosen starts as the preselected id, which is
 * marked with a check. showEvent sizes the box for eight rows.
 */
#include "ui/sales/vente_picker_dialog.h"

#include "sales/sales_service.h"
#include "ui/components/data_table.h"
#include "ui/components/dialog_parts.h"
#include "ui/components/searchable_field.h"
#include "ui/components/style.h"
#include "ui/components/toast.h"
#include "util/format.h"
#include "util/log.h"
#include "util/service_error.h"

#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora::ui {

namespace {
// Both constants are used by showEvent to compute the box height, and kRowHeight is also applied
// to the table.
constexpr int kRowHeight = 50;
constexpr int kRowsShown = 8; // at least, when the window allows
} // namespace

VentePickerDialog::VentePickerDialog(QWidget* context, std::optional<qint64> chosen)
    : OverlayDialog(context)
    , m_chosen(chosen)
{
    setObjectName(QStringLiteral("ventePickerDialog"));
    setWindowTitle(QStringLiteral("Sélectionner une vente"));
    setDismissible(true);
    setBoxConstraints({ 320, 560, 0, INT_MAX, 0.95, 0.95 });
    setBoxPreferredSize(QSize(560, 10000)); // the height is the content's (showEvent)

    auto* outer = new QVBoxLayout(box());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    QToolButton* close = nullptr;
    outer->addWidget(
        dialog_parts::header(QStringLiteral("receipt_long"), QStringLiteral("Sélectionner une vente"), QString(), &close));
    connect(close, &QToolButton::clicked, this, [this] { done(QDialog::Rejected); });

    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 12, 16, 12);
    body->setSpacing(8);
    m_search = new SearchableField(QStringLiteral("Rechercher par ID de vente ou nom de client..."));
    // Every edit of the search text counts again and resets the table.
    connect(m_search, &QLineEdit::textChanged, this, &VentePickerDialog::showRows);
    body->addWidget(m_search);
    m_count = new QLabel;
    m_count->setObjectName(QStringLiteral("venteCountLabel"));
    style::setTextColor(m_count, style::muted());
    body->addWidget(m_count);

    RowActions actions;
    actions.menuOnly = { { QStringLiteral("choose"), QStringLiteral("check"), QStringLiteral("Choisir"), style::primary(), {} } };
    actions.main = QStringLiteral("choose");
    m_table
        = new DataTable({ { QStringLiteral("Vente"), QString(), 3 },
                            TableColumn(QStringLiteral("Reste"), QString(), 2).fitting(QStringLiteral("Reste: 999999 F"), true) },
            actions);
    m_table->setObjectName(QStringLiteral("venteChoiceTable"));
    m_table->setRowHeight(kRowHeight);
    connect(m_table, &DataTable::rowClicked, this, &VentePickerDialog::choose);
    connect(m_table, &DataTable::actionTriggered, this, [this](int row, const QString&) { choose(row); });
    body->addWidget(m_table, 1);

    outer->addLayout(body, 1);

    QHBoxLayout* buttons = nullptr;
    outer->addWidget(dialog_parts::footer(&buttons));
    QPushButton* cancel = dialog_parts::textButton(QStringLiteral("Annuler"), QStringLiteral("annulerButton"), style::muted());
    connect(cancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    buttons->addWidget(cancel);
    showRows();
}

void VentePickerDialog::showRows()
{
    const QString query = m_search->text();
    int count = 0;
    try {
        // On an error the count stays at 0, so the table shows its empty state.
        count = sales::countOpenSales(query);
    } catch (const DatabaseError& e) {
        Log::error(QStringLiteral("VentePickerDialog"), QStringLiteral("Erreur de chargement des ventes: %1").arg(e.message()));
        Toast::failure(this, QStringLiteral("Erreur lors du chargement des données"), e);
    }
    // The query is captured by value, so the rows read later for this count match the text at the
    // moment of the reset.
    m_rows.reset(count, [query](int offset, int limit) { return sales::loadOpenSales(query, offset, limit); });
    m_count->setText(QStringLiteral("%1 vente(s) trouvée(s)").arg(count));
    if (!query.isEmpty())
        m_table->setEmptyState(QStringLiteral("search"), QStringLiteral("Aucune vente trouvée"),
            QStringLiteral("Essayez avec d'autres termes de recherche"));
    else
        m_table->setEmptyState(QStringLiteral("receipt_long"), QStringLiteral("Aucune vente disponible"));
    m_table->setRows(count, [this](int row, int column) {
        sales::SaleBalance b;
        try {
            // A slice can fail to load while the table is drawing. The cell is then left empty and
            // the error is only logged, without a toast.
            b = m_rows.at(row);
        } catch (const DatabaseError& e) {
            Log::error(
                QStringLiteral("VentePickerDialog"), QStringLiteral("Erreur de chargement des ventes: %1").arg(e.message()));
            return TableCell();
        }
        switch (column) {
        case 0: {
            // The sale and its total over its client's name.
            TableCell cell = TableCell::plain(
                QStringLiteral("Vente #%1 · Total: %2\n%3").arg(b.venteId).arg(format::amountF(b.total), b.clientNom), true);
            cell.maxLines = 2;
            // The sale that is currently chosen gets a check icon in the primary colour.
            if (m_chosen == b.venteId) {
                cell.icon = QStringLiteral("check_circle");
                cell.color = style::primaryDeep();
            }
            return cell;
        }
        case 1: {
            TableCell cell;
            cell.text = QStringLiteral("Reste: %1").arg(format::amountF(b.remaining));
            cell.badge = style::orange();
            return cell;
        }
        default:
            return TableCell();
        }
    });
}

void VentePickerDialog::choose(int row)
{
    // Rows outside the count are ignored, and an id of 0 never accepts, so the dialog closes as
    // accepted only with a real sale id.
    if (row < 0 || row >= m_rows.count())
        return;
    try {
        const qint64 id = m_rows.at(row).venteId;
        if (id == 0)
            return;
        m_chosen = id;
    } catch (const DatabaseError& e) {
        Log::error(QStringLiteral("VentePickerDialog"), QStringLiteral("Erreur de chargement des ventes: %1").arg(e.message()));
        Toast::failure(this, QStringLiteral("Erreur lors du chargement des données"), e);
        return;
    }
    done(QDialog::Accepted);
}

void VentePickerDialog::showEvent(QShowEvent* event)
{
    // Tall enough for eight rows under the table's heading; the box stays within the window.
    QTableView* view = m_table->view();
    // The heading's hint comes before its style sheet applies: the styled one is up to 48 px.
    const int heading = std::max(view->horizontalHeader()->sizeHint().height(), 48);
    // For example, with a 48 px heading and a 1 px frame this gives 48 + 8 × 50 + 2 + 8 = 458 px.
    const int table = heading + kRowsShown * kRowHeight + 2 * view->frameWidth() + 8;
    // The difference between the two hints is the height of everything except the table: the
    // header, search field, count label and footer.
    const int others = box()->layout()->sizeHint().height() - m_table->sizeHint().height();
    setBoxPreferredSize(QSize(560, others + table));
    OverlayDialog::showEvent(event);
    // Focus is set after the base show so the search field can take typing at once.
    m_search->setFocus(Qt::OtherFocusReason);
}

} // namespace velmora::ui
