#pragma once

#include "records/contact.h"
#include "sales/balance.h"
#include "sales/vente.h"
#include "util/text_search.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace velmora::sales {

// The sales register: figures, filters, sorts and statuses over all sales and their paid amounts.

// "Terminée" when paid equals the total exactly, else "En cours" (an overpaid sale is "En cours").
QString venteStatusText(double total, double paid);
// The same rule in the details dialog: "PAYÉE" or "EN ATTENTE".
QString venteStatusBadge(double total, double paid);

// The confirmation before deleting a sale: "Voulez-vous vraiment supprimer cette vente ?",
// followed, when the sale has payments (paid: their sum), by "Les paiements de cette vente
// ({paid} FCFA) resteront enregistrés." (the amount grouped by three digits).
QString venteDeletionMessage(const std::optional<double>& paid);

// The three cards: each sale adds its total truncated toward zero.
struct RegisterFigures {
    qint64 jour = 0; // same calendar day as now (local time)
    qint64 semaine = 0; // strictly after now - 7 days
    qint64 mois = 0; // strictly after now - 30 days
};

enum class VenteStatusFilter { All, Completed, Pending };
enum class VenteSort { Id, Client, Date, Total };

struct RegisterFilter {
    QString search;
    std::optional<QDate> start; // keeps sales of that day and later
    std::optional<QDate> end; // keeps sales of that day and earlier (the whole day)
    std::optional<qint64> clientId;
    VenteStatusFilter status = VenteStatusFilter::All;

    // The filters shown as chips: everything but the search.
    bool hasChips() const { return start || end || clientId || status != VenteStatusFilter::All; }
};

// One removable chip of the register: which filter it clears and its text.
enum class RegisterChip { Start, End, Client, Status };
struct RegisterChipText {
    RegisterChip chip;
    QString text;
};
// "Du {date}", "Au {date}", "Client: {nom}" ("Inconnu" when the client is not listed),
// "Statut: Payées" / "Statut: En attente".
QList<RegisterChipText> registerChips(const RegisterFilter& filter, const QList<Client>& clients);

// The texts a search looks in for a sale: its id, its client's name lower-cased (empty when the
// client is not listed), its local day as dd/MM/yyyy ("-" without a valid date) and its total as
// the shortest real text ("1500.0").
catalogue::Haystack venteHaystack(const Vente& vente, const QString& loweredClientName);

// The order of client names (plain code-unit order) as bytes that compare the same way: UTF-16
// code units, big-endian.
QByteArray clientSortKey(const QString& name);

// One row of the register as read page by page from the database.
struct RegisterRow {
    Vente vente;
    std::optional<QString> clientNom; // nullopt: the client is not listed
    double paid = 0;
    bool paidExactly = false;
    bool hasPayments = false;

    QString clientName() const { return clientNom.value_or(QStringLiteral("Client inconnu")); }
    double remaining() const { return sales::remaining(vente.total, paid); }
};

// The register's sales prepared once per read: client names looked up, searched texts built,
// the sort orders computed on demand and kept; a keystroke only filters.
class VenteRegister {
public:
    void setData(QList<Vente> ventes, PaidAmounts paid, const QList<Client>& clients);

    const QList<Vente>& ventes() const { return m_ventes; }
    const QList<Client>& clients() const { return m_clients; }
    const PaidAmounts& paidAmounts() const { return m_paid; }
    int size() const { return static_cast<int>(m_ventes.size()); }
    const Vente& vente(int index) const { return m_ventes.at(index); }
    double paid(int index) const { return m_rows[size_t(index)].paid; }
    double remaining(int index) const { return sales::remaining(m_ventes.at(index).total, paid(index)); }
    bool isPaid(int index) const { return m_rows[size_t(index)].paidExactly; }
    // The client's name, "Client inconnu" when the client is not listed.
    QString clientName(int index) const;
    const Client* client(int index) const;

    // The three cards over every sale, whatever the filters.
    RegisterFigures figures(const QDateTime& now) const;

    // Positions in ventes() of the sales that pass the filter, in the sort order (descending
    // reverses the comparison; equal keys keep the order read).
    QList<int> filter(const RegisterFilter& filter, VenteSort sort, bool ascending) const;

private:
    struct Row {
        qint64 id = 0;
        qint64 clientId = 0;
        qint64 dateMs = 0;
        QDate day;
        double paid = 0;
        bool paidExactly = false;
        int clientIndex = -1; // in m_clients, -1 when unknown
        int clientRank = 0; // order of the client name (unknown: the empty name)
        catalogue::Haystack haystack; // id, lowered client name, dd/MM/yyyy, total as a real
    };
    const std::vector<int>& sorted(VenteSort sort, bool ascending) const;

    QList<Vente> m_ventes;
    PaidAmounts m_paid;
    QList<Client> m_clients;
    std::vector<Row> m_rows;
    mutable QHash<int, std::vector<int>> m_sorted; // key: sort * 2 + ascending
};

} // namespace velmora::sales
