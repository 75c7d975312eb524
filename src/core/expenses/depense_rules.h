#pragma once

#include "documents/export_table.h"
#include "documents/liste_depenses.h"
#include "expenses/depense.h"
#include "util/text_search.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace velmora::depenses {

// An expense with the texts the screen shows and searches, computed once per load.
struct DepenseRow {
    Depense depense;
    QString date; // dd/MM/yyyy
    QString createdAt; // dd/MM/yyyy
    QString montant; // "2500 F"
    qint64 dateMs = 0;
    qint64 createdMs = 0;
    catalogue::Haystack haystack; // id, shortest real text of the amount, description lower-cased
};

QList<DepenseRow> prepareDepenses(const QList<Depense>& depenses);

struct DepenseFilter {
    QString search;
    QString minAmount; // box text; unreadable counts as 0
    QString maxAmount; // box text; unreadable counts as no limit
    QDate start; // invalid: none
    QDate end; // invalid: none

    bool isActive() const;
    bool operator==(const DepenseFilter&) const = default;
};

// Indices of the rows that pass every filter, in the order given (row order when none is).
// The date range holds its two days whole: from 00:00 of the first to 23:59:59.999 of the last.
QList<int> filterDepenses(const QList<DepenseRow>& rows, const DepenseFilter& filter, const QList<int>& order = {});

enum class DepenseSort { CreatedAt, Date, Id, Montant, Description };

// "createdAt", "date", "id", "montant", "description"; unknown keys give CreatedAt.
DepenseSort depenseSortFromKey(const QString& key);
QString depenseSortKey(DepenseSort sort);

// Orders shown by the key; descending when not ascending.
void sortDepenses(const QList<DepenseRow>& rows, QList<int>& shown, DepenseSort sort, bool ascending);
// Every row index, sorted: filtering along it keeps the order without sorting again.
QList<int> depenseOrder(const QList<DepenseRow>& rows, DepenseSort sort, bool ascending);

struct DepenseFigures {
    int count = 0;
    double total = 0;
    double moyenne = 0;
    double plusElevee = 0;
};
DepenseFigures depenseFigures(const QList<DepenseRow>& rows, const QList<int>& shown);

// Form checks: the message to show, or an empty text when the field passes.
QString montantError(const QString& text); // "Le montant est requis", "Montant invalide"
QString descriptionError(const QString& text); // "La description est requise"

// The amount typed in the form (format::parseAmount: "5 000" is 5000, no comma); nothing when it
// does not read.
std::optional<double> readMontant(const QString& text);

struct DepenseForm {
    QString montant;
    QString description;
    QDateTime date;
};

// The expense to save, or nothing when the amount does not read. Create mode: no id,
// createdAt = now, no updatedAt. Edit mode: same id and createdAt, updatedAt = now.
// The description is stored trimmed.
std::optional<Depense> buildDepense(const DepenseForm& form, const std::optional<Depense>& existing, const QDateTime& now);

// The active filters in words for the printed list ("Recherche « loyer » · Du 01/12/2026 au
// 15/12/2026"); "Toutes les dépenses" when none is.
QString filtresTexte(const DepenseFilter& filter);
// The listed expenses, in the order shown, with their figures and filters, as printed.
ListeDepenses listeDepenses(const QList<DepenseRow>& rows, const QList<int>& shown, const DepenseFilter& filter);
// The listed expenses as exported: "ID", "Date", "Description", "Montant (FCFA)", "Créé le".
ExportTable exportDepenses(const QList<DepenseRow>& rows, const QList<int>& shown);

} // namespace velmora::depenses
