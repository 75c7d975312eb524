/*
 * Holds the rules of the requests list: option lists and the status rule, badge text and tones,
 * searchable rows, in-memory filtering and the figures. prepareDemandes computes each row's texts
 * once; filterDemandes and demandeFigures only read those rows. canSaveStatut is statutChoices
 * turned into yes or no, so the status picker and the save check share one rule.
 */
#include "requests/demande_rules.h"

#include "util/format.h"

#include <algorithm>

namespace velmora::demandes {

const QList<Option>& typeOptions()
{
    // Built once on first use; the returned reference stays valid for every later call.
    static const QList<Option> options { { QStringLiteral("Devis"), kDevis }, { QStringLiteral("Proforma"), kProforma } };
    return options;
}

const QList<Option>& statutOptions()
{
    static const QList<Option> options { { QStringLiteral("En attente"), kEnAttente }, { QStringLiteral("Approuvé"), kApprouve },
        { QStringLiteral("Refusé"), kRefuse }, { QStringLiteral("Converti"), kConverti } };
    return options;
}

QList<Option> statutChoices(const std::optional<QString>& stored)
{
    if (!stored || *stored == kEnAttente)
        return statutOptions();
    QList<Option> out;
    // Example: stored "archive", not a known value, gives archive, Approuvé, Refusé, Converti;
    // stored "refuse" gives only the last three.
    const bool known
        = std::any_of(statutOptions().cbegin(), statutOptions().cend(), [&](const Option& o) { return o.value == *stored; });
    if (!known)
        out << Option { *stored, *stored };
    for (const Option& o : statutOptions())
        if (o.value != kEnAttente)
            out << o;
    return out;
}

bool canSaveStatut(const std::optional<QString>& stored, const QString& statut)
{
    const QList<Option> choices = statutChoices(stored);
    // A status passes exactly when it is among the choices; with no stored status any of the four
    // passes, and any other text fails.
    return std::any_of(choices.cbegin(), choices.cend(), [&](const Option& o) { return o.value == statut; });
}

QString badgeText(const QString& value)
{
    QString text = value;
    // Copied first since replace changes the string in place.
    return text.replace(QLatin1Char('_'), QLatin1Char(' ')).toUpper();
}

Tone typeTone(const QString& type)
{
    // Lower-cased so "Devis" or "DEVIS" gets the same tone as the stored constant.
    const QString v = type.toLower();
    if (v == kDevis)
        return Tone::Purple;
    if (v == kProforma)
        return Tone::Indigo;
    return Tone::Grey;
}

Tone statutTone(const QString& statut)
{
    const QString v = statut.toLower();
    if (v == kEnAttente)
        return Tone::Orange;
    if (v == kApprouve)
        return Tone::Green;
    if (v == kRefuse)
        return Tone::Red;
    if (v == kConverti)
        return Tone::Blue;
    return Tone::Grey;
}

ClientNames::ClientNames(const QList<Client>& clients)
{
    m_names.reserve(clients.size());
    for (const Client& c : clients)
        if (c.id && !m_names.contains(*c.id))
            m_names.insert(*c.id, c.nom);
}

std::optional<QString> ClientNames::find(qint64 id) const
{
    const auto it = m_names.constFind(id);
    if (it == m_names.constEnd())
        return std::nullopt;
    return *it;
}

QList<DemandeRow> prepareDemandes(const QList<Demande>& demandes, const ClientNames& clients)
{
    QList<DemandeRow> rows;
    rows.reserve(demandes.size());
    for (const Demande& d : demandes) {
        DemandeRow row;
        row.demande = d;
        const std::optional<QString> name = clients.find(d.clientId);
        // The shown text falls back to the placeholder; the search text below does not.
        row.client = name.value_or(QStringLiteral("Client inconnu"));
        row.date = format::date(d.date);
        if (d.id)
            row.haystack.add(*d.id);
        else
            row.haystack.add(QStringView());
        // A missing client is searched as an empty name, never as "Client inconnu".
        row.haystack.add(name.value_or(QString()).toLower());
        row.haystack.add(row.date);
        // The total is searched as format::shortestReal writes it.
        row.haystack.add(format::shortestReal(d.total));
        row.haystack.add(d.type.toLower());
        row.haystack.add(d.statut.toLower());
        rows << std::move(row);
    }
    // stable_sort keeps the given order among requests with equal dates.
    std::stable_sort(
        rows.begin(), rows.end(), [](const DemandeRow& a, const DemandeRow& b) { return a.demande.date > b.demande.date; });
    return rows;
}

// Any filter that differs from the default (empty search, no client, "tous", "tous") is active.
bool DemandeFilter::isActive() const { return !search.isEmpty() || clientId || type != kTous || statut != kTous; }

QList<int> filterDemandes(const QList<DemandeRow>& rows, const DemandeFilter& filter)
{
    // Lower-cased once, to match the lower-cased texts prepareDemandes put in the haystack.
    const QString needle = filter.search.toLower();
    QList<int> shown;
    shown.reserve(rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        const Demande& d = rows.at(i).demande;
        if (filter.clientId && *filter.clientId != d.clientId)
            continue;
        // Type and status are compared with the stored text exactly, without the lower-casing the
        // tones use.
        if (filter.type != kTous && filter.type != d.type)
            continue;
        if (filter.statut != kTous && filter.statut != d.statut)
            continue;
        if (!rows.at(i).haystack.contains(needle))
            continue;
        shown << i;
    }
    return shown;
}

DemandeFigures demandeFigures(const QList<DemandeRow>& rows)
{
    DemandeFigures f;
    f.total = int(rows.size());
    for (const DemandeRow& r : rows) {
        if (r.demande.statut == kEnAttente)
            ++f.enAttente;
        // A type other than devis or proforma counts only in total.
        if (r.demande.type == kDevis)
            ++f.devis;
        else if (r.demande.type == kProforma)
            ++f.proformas;
    }
    return f;
}

} // namespace velmora::demandes
