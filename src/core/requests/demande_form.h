#pragma once

#include "catalogue/produit.h"
#include "requests/demande.h"
#include "requests/demande_rules.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace velmora::demandes {

// The rules of the request form, over the texts its fields hold.

// The quantity typed: a signed decimal integer, 0 when it is anything else (1.5 counts as 0).
qint64 readQuantite(const QString& text);
// The unit price typed, read as an amount (format::parseAmount: "5 000" is 5000); 0 when
// unreadable, which the form refuses at save (unreadablePrixLine).
double readPrix(const QString& text);
// quantity x unit price, both read as above.
double lineTotal(const QString& quantite, const QString& prixUnitaire);

// Rounded half away from zero, grouped by three digits, then " FCFA": 1 234 568 FCFA.
QString formatCurrency(double amount);
// "{nom} ({prix} FCFA)", the catalogue price rounded to no decimals.
QString produitChoiceLabel(const Produit& produit);

// The first day the date pickers offer and the day after the last.
inline QDate firstPickable() { return QDate(2020, 1, 1); }
inline QDate lastPickable() { return QDate(2030, 1, 1); }

// One product line as the form holds it.
struct FormLine {
    qint64 produitId = 0; // 0: a product that no longer exists
    QString quantite = QStringLiteral("0");
    QString prixUnitaire = QStringLiteral("0");
    double total = 0; // as last computed (a stored line: its stored total until edited)
};

// A stored line as the form shows it: its quantity in decimal, its unit price as the shortest
// real text (1500.0), its stored total.
FormLine lineFrom(const DemandeDetail& detail);

struct DemandeForm {
    std::optional<qint64> clientId;
    QString type = kDevis;
    QString statut = kEnAttente;
    QDateTime date;
    std::optional<QDateTime> dateValidite;
    QString observations; // as typed; empty: none
    QList<FormLine> lines;

    // The line totals added in order from 0.0.
    double total() const;
};

// The position of the first line whose unit price does not read as an amount (a blank one
// included), -1 when every price reads.
int unreadablePrixLine(const DemandeForm& form);

// Why a request line cannot become a sale line, empty when it can; number counts from 1. In
// this order: no product ("Ligne {n} : produit introuvable. Choisissez un produit ou supprimez
// la ligne."), a quantity below 1 ("Ligne {n} : la quantité doit être un nombre entier d'au
// moins 1"), a unit price not above 0 ("Ligne {n} : le prix unitaire doit être supérieur à 0").
QString checkLine(const DemandeDetail& line, int number, bool produitExists);
// The first refusal among the lines, a product existing when its id is among produits.
QString checkLines(const QList<DemandeDetail>& lines, const QSet<qint64>& produits);
// checkLines against the products stored now (one query).
QString checkStoredLines(const QList<DemandeDetail>& lines);

// "Veuillez sélectionner un client", "Veuillez ajouter au moins un produit", "Montant invalide"
// (a unit price that does not read), then the first line that checkLine refuses (a line on no product has id 0), or empty.
QString checkForm(const DemandeForm& form);

// The request to write. New: no id, no createdAt (set on writing), no updatedAt, observations
// none when empty. Edit: the stored request with the form's client, date, total, status and
// type; observations and validity date replace the stored ones only when given (an emptied
// box keeps the stored observations); id, createdAt and updatedAt kept.
Demande buildDemande(const DemandeForm& form, const std::optional<Demande>& existing);
// One line per form line, in order: quantity and unit price read from the texts, total =
// quantity x unit price, no observations.
QList<DemandeDetail> buildDetails(const DemandeForm& form, qint64 demandeId);

// Writes the request and its lines in one transaction: new, the request then its lines; edit,
// the request rewritten, its stored lines deleted, the form's lines written. Refused, inside
// the transaction: a status the stored one may not move to (canSaveStatut: "Une demande qui
// n'est plus en attente ne peut pas y revenir"), a line checkLines refuses against the stored
// products. Nothing stays written after a failure or a refusal (the DatabaseError is thrown).
// Returns the request's id. Stock and sales are not touched.
qint64 saveDemande(const DemandeForm& form, const std::optional<Demande>& existing);

} // namespace velmora::demandes
