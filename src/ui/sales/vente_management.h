#pragma once

#include "catalogue/produit.h"
#include "sales/register_reader.h"
#include "sales/vente_register.h"
#include "ui/components/management_screen.h"

#include <memory>
#include <optional>

namespace velmora::ui {

class Pager;

// "Ventes": the sales register. Three figure cards over all sales, the search and filters
// with their chips, the sortable table of sales with what remains to pay, paging, and per row
// the details (with the invoice print), the sale editor and the confirmed deletion. Only the
// page shown is read: the cards, the count and the page are each one query.
class VenteManagement : public ManagementScreen {
    Q_OBJECT
public:
    explicit VenteManagement(QWidget* parent = nullptr);

    Pager* pager() const { return m_pager; }
    // The sales on the page shown, in order.
    const QList<sales::RegisterRow>& pageRows() const { return m_page; }

protected:
    void readData() override;
    void showData() override;
    void rowAction(int row, const QString& action) override;
    void addRequested() override;

private:
    sales::RegisterFilter currentFilter() const;
    sales::VenteSort sort() const;
    void filtersChanged();
    // Shows a count and its page: the table, the pager, the empty states.
    void showPage(const sales::RegisterFilter& filter, int count);
    void readFinished(const sales::RegisterReader::Result& result);
    void showDetails(const sales::RegisterRow& row);
    void showVenteDialog(const sales::RegisterRow* row);

    QList<Client> m_clients;
    QList<Produit> m_produits;
    QList<sales::RegisterRow> m_page; // the sales on the page shown, read from the database
    std::unique_ptr<sales::RegisterReader> m_reader; // from RegisterReader::threshold() sales on
    sales::RegisterFilter m_requested; // the filter of the read running in the background
    QString m_sortKey = QStringLiteral("date");
    bool m_ascending = false;
    Pager* m_pager = nullptr;
};

} // namespace velmora::ui
