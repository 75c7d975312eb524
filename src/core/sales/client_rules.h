#pragma once

#include "records/contact.h"
#include "records/contact_form.h"
#include "sales/balance.h"
#include "sales/vente.h"
#include "util/clock.h"
#include "util/text_search.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace velmora::sales {

// The client register: search, sort, the client form and the client's invoices.

enum class ClientSort { Nom, Id, Email, Telephone, Adresse };

// A client with its searched texts (lower-cased name, e-mail, telephone, address, decimal id).
struct ClientRow {
    Client client;
    catalogue::Haystack haystack;
};

// Rows in the order of the sort field: id as integers (missing as 0), texts in code-unit
// order. Descending reverses the comparison; ties keep the order read.
QList<ClientRow> prepareClients(const QList<Client>& clients, ClientSort sort, bool ascending);
// Positions of the rows whose texts contain the search (lower-cased), in row order.
QList<int> filterClients(const QList<ClientRow>& rows, const QString& search);

// "{n} client(s)"
QString clientCountText(int count);

using ClientForm = ContactForm;
using ClientFormErrors = ContactFormErrors;

// Every field must hold more than blanks; the e-mail must match the address pattern as typed
// (so blanks around it are refused).
ClientFormErrors validateClientForm(const ClientForm& form);

// Trimmed texts. New: createdAt = now, no updatedAt. Edit: same id and createdAt, updatedAt = now.
Client buildClient(const ClientForm& form, const std::optional<Client>& existing, const QDateTime& now = Clock::now());

// The confirmation before deleting a client: "Voulez-vous vraiment supprimer cet client ?",
// followed, when he still owes money, by "Ce client doit encore {montant} FCFA sur {n}
// vente(s)." (the amount grouped by three digits).
QString clientDeletionMessage(const Debt& debt);

// The date-time in its long form, as the invoice search reads it: 2025-03-10 14:05:00.000.
QString longDateText(const QDateTime& date);

// The client's sales in the order given; with a search, those whose long date (lower-cased)
// contains the lower-cased search, or whose total written as a real (1500.0) contains the
// search as typed.
QList<Vente> clientInvoices(const QList<Vente>& ventes, qint64 clientId, const QString& search);

} // namespace velmora::sales
