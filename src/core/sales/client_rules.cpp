/*
 * Prepares and filters the client register's rows, checks and builds the client form, and writes
 * the client texts shown on deletion and in invoice search. prepareClients fills each row's
 * lower-cased haystack before sorting, so the positions filterClients returns refer to the sorted
 * list. validateClientForm starts from the shared required-field errors and adds the e-mail checks
 * on top.
 */
#include "sales/client_rules.h"

#include "accounts/user.h"
#include "util/format.h"

#include <algorithm>

namespace velmora::sales {

QList<ClientRow> prepareClients(const QList<Client>& clients, ClientSort sort, bool ascending)
{
    QList<ClientRow> rows;
    rows.reserve(clients.size());
    for (const Client& c : clients) {
        ClientRow row;
        row.client = c;
        row.haystack.reserve(c.nom.size() + c.email.size() + c.telephone.size() + c.adresse.size() + 24);
        row.haystack.add(c.nom.toLower());
        row.haystack.add(c.email.toLower());
        row.haystack.add(c.telephone.toLower());
        row.haystack.add(c.adresse.toLower());
        if (c.id)
            row.haystack.add(*c.id);
        rows.append(std::move(row));
    }
    // Nom and Id both fall back to the name. Id never uses it, because less compares ids first.
    const auto text = [sort](const Client& c) -> const QString& {
        switch (sort) {
        case ClientSort::Email:
            return c.email;
        case ClientSort::Telephone:
            return c.telephone;
        case ClientSort::Adresse:
            return c.adresse;
        case ClientSort::Nom:
        case ClientSort::Id:
            break;
        }
        return c.nom;
    };
    const auto less = [&](const Client& a, const Client& b) {
        if (sort == ClientSort::Id)
            return a.id.value_or(0) < b.id.value_or(0);
        return catalogue::codeUnitLess(text(a), text(b));
    };
    std::stable_sort(rows.begin(), rows.end(),
        [&](const ClientRow& a, const ClientRow& b) { return ascending ? less(a.client, b.client) : less(b.client, a.client); });
    return rows;
}

QList<int> filterClients(const QList<ClientRow>& rows, const QString& search) { return catalogue::matchingRows(rows, search); }

QString clientCountText(int count) { return QStringLiteral("%1 client(s)").arg(count); }

ClientFormErrors validateClientForm(const ClientForm& form)
{
    ClientFormErrors e = requiredContactFields(form);
    // A blank e-mail gets only the "required" message. Otherwise the untrimmed text is checked, so
    // surrounding blanks make it invalid.
    if (form.email.trimmed().isEmpty())
        e.email = QStringLiteral("L'email est requis");
    else if (!User::isValidEmail(form.email))
        e.email = QStringLiteral("Veuillez saisir un email valide");
    return e;
}

Client buildClient(const ClientForm& form, const std::optional<Client>& existing, const QDateTime& now)
{
    return contactFromForm(form, existing, now);
}

QString clientDeletionMessage(const Debt& debt)
{
    QString message = QStringLiteral("Voulez-vous vraiment supprimer cet client ?");
    // Nothing is added when no sale is owed. Two owed sales read "sur 2 ventes", and one reads
    // "sur 1 vente".
    if (debt.ventes > 0)
        message += QStringLiteral("\n\nCe client doit encore %1 sur %2 %3.")
                       .arg(format::groupedFcfa(debt.montant))
                       .arg(debt.ventes)
                       .arg(debt.ventes > 1 ? QStringLiteral("ventes") : QStringLiteral("vente"));
    return message;
}

QString longDateText(const QDateTime& date) { return date.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")); }

QList<Vente> clientInvoices(const QList<Vente>& ventes, qint64 clientId, const QString& search)
{
    const QString lowered = search.toLower();
    QList<Vente> out;
    for (const Vente& v : ventes) {
        if (v.clientId != clientId)
            continue;
        // The date is matched against the lower-cased search, but the total against the search as
        // typed.
        if (search.isEmpty() || longDateText(v.date).toLower().contains(lowered)
            || format::shortestReal(v.total).contains(search))
            out.append(v);
    }
    return out;
}

} // namespace velmora::sales
