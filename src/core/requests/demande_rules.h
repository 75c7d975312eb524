#pragma once

#include "records/contact.h"
#include "requests/demande.h"
#include "util/text_search.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace velmora::demandes {

// The requests list: types and statuses with their labels, badges and tones, search and
// filters, the figures.

inline const QString kDevis = QStringLiteral("devis");
inline const QString kProforma = QStringLiteral("proforma");
inline const QString kEnAttente = QStringLiteral("en_attente");
inline const QString kApprouve = QStringLiteral("approuve");
inline const QString kRefuse = QStringLiteral("refuse");
inline const QString kConverti = QStringLiteral("converti");
inline const QString kTous = QStringLiteral("tous");

struct Option {
    QString label;
    QString value;
};
// "Devis", "Proforma".
const QList<Option>& typeOptions();
// "En attente", "Approuvé", "Refusé", "Converti".
const QList<Option>& statutOptions();
// The statuses a request stored with this status may be saved with (none: a new request). A
// new or waiting request may take any of the four. Once it has left "en_attente" it never goes
// back (only a waiting request is approved into a sale, so a request is turned into a sale
// once): the three others, and a status this program does not know stays offered, first, under
// its own value.
QList<Option> statutChoices(const std::optional<QString>& stored);
bool canSaveStatut(const std::optional<QString>& stored, const QString& statut);

// Every "_" shown as a blank, then in capitals: "EN ATTENTE", "DEVIS".
QString badgeText(const QString& value);

enum class Tone { Purple, Indigo, Orange, Green, Red, Blue, Grey };
// By the lower-cased value; anything unknown is grey.
Tone typeTone(const QString& type);
Tone statutTone(const QString& statut);

// Client names by id; "Client inconnu" for an id that is not among them.
class ClientNames {
public:
    ClientNames() = default;
    explicit ClientNames(const QList<Client>& clients);
    // The name, or none when the id is unknown.
    std::optional<QString> find(qint64 id) const;

private:
    QHash<qint64, QString> m_names;
};

// A request with the texts the screen shows and searches, computed once per load.
struct DemandeRow {
    Demande demande;
    QString client; // "Client inconnu" when missing
    QString date; // dd/MM/yyyy
    catalogue::Haystack haystack; // id, client name lower-cased (empty when missing), date, total as a real, type, status
};

// Rows newest first (equal dates keep the order given).
QList<DemandeRow> prepareDemandes(const QList<Demande>& demandes, const ClientNames& clients);

struct DemandeFilter {
    QString search;
    std::optional<qint64> clientId; // none: every client
    QString type = kTous;
    QString statut = kTous;

    bool isActive() const;
    bool operator==(const DemandeFilter&) const = default;
};

// Positions of the rows that pass every filter, in row order.
QList<int> filterDemandes(const QList<DemandeRow>& rows, const DemandeFilter& filter);

struct DemandeFigures {
    int total = 0;
    int enAttente = 0;
    int devis = 0;
    int proformas = 0;
};
// Over every request, whatever is listed.
DemandeFigures demandeFigures(const QList<DemandeRow>& rows);

// Only a request waiting for an answer can be approved or refused.
inline bool canDecide(const Demande& demande) { return demande.statut == kEnAttente; }

} // namespace velmora::demandes
