#pragma once

#include "sales/client_rules.h"
#include "ui/components/management_screen.h"

#include <QList>

#include <optional>

namespace velmora::ui {

// The client register: search, sort and count, the client form, deletion, the client's
// invoices with a print button each, and the client's profile in a large dialog.
class ClientManagement : public ManagementScreen {
    Q_OBJECT
public:
    explicit ClientManagement(QWidget* parent = nullptr);

    // The clients listed, in order.
    QList<Client> shownClients() const;

    void showClientDialog(const std::optional<Client>& client);
    void showInvoices(const Client& client);
    void showProfile(const Client& client);

protected:
    void readData() override;
    void showData() override;
    void rowAction(int row, const QString& action) override;
    void addRequested() override { showClientDialog(std::nullopt); }

private:
    sales::ClientSort sort() const;
    // The confirmation tells what the client still owes, read when it is asked.
    void deleteClient(qint64 id);

    QList<Client> m_clients;
    // The clients with their searched texts, in the order of the current sort.
    QList<sales::ClientRow> m_rows;
    bool m_rowsStale = true;
    sales::ClientSort m_rowsSort = sales::ClientSort::Nom;
    bool m_rowsAscending = true;
    QList<int> m_shown;
};

} // namespace velmora::ui
