/*
 * Turns the text fields of the request form into stored requests and lines, checks them and saves
 * them. readQuantite and readPrix feed both the line totals the form shows and buildDetails, so
 * what is shown is what is written. checkForm runs on the form alone; saveDemande then repeats the
 * line checks against the products stored and the status rule against the stored status, inside
 * the transaction that writes.
 */
#include "requests/demande_form.h"

#include "catalogue/produit_db.h"
#include "database/database_error.h"
#include "database/database_service.h"
#include "requests/demande_db.h"
#include "util/format.h"

namespace velmora::demandes {

qint64 readQuantite(const QString& text)
{
    qint64 value = 0;
    // Trimmed first so surrounding blanks do not turn a valid count into 0; a failed parse gives
    // 0, which checkLine then refuses.
    return format::parseInteger(text.trimmed(), &value) ? value : 0;
}

double readPrix(const QString& text) { return format::parseAmount(text).value_or(0.0); }

double lineTotal(const QString& quantite, const QString& prixUnitaire)
{
    // Example: "3" and "1 500" give 3 × 1500 = 4500; a quantity of "1.5" gives 0 × 1500 = 0.
    return static_cast<double>(readQuantite(quantite)) * readPrix(prixUnitaire);
}

QString formatCurrency(double amount) { return format::groupedFcfa(amount); }

QString produitChoiceLabel(const Produit& produit)
{
    return QStringLiteral("%1 (%2 FCFA)").arg(produit.nom, format::whole(produit.prix));
}

FormLine lineFrom(const DemandeDetail& detail)
{
    // The stored total is carried as is, not recomputed from quantity and price.
    return FormLine { detail.produitId, QString::number(detail.quantite), format::shortestReal(detail.prixUnitaire),
        detail.total };
}

double DemandeForm::total() const
{
    double sum = 0.0;
    // Sums each line's held total, so a line whose total was not recomputed counts with its last
    // value.
    for (const FormLine& l : lines)
        sum += l.total;
    return sum;
}

QString checkLine(const DemandeDetail& line, int number, bool produitExists)
{
    if (!produitExists)
        return QStringLiteral("Ligne %1 : produit introuvable. Choisissez un produit ou supprimez la ligne.").arg(number);
    if (line.quantite < 1)
        return QStringLiteral("Ligne %1 : la quantité doit être un nombre entier d'au moins 1").arg(number);
    // Written as a negated comparison so a NaN price is refused along with 0 and negatives.
    if (!(line.prixUnitaire > 0))
        return QStringLiteral("Ligne %1 : le prix unitaire doit être supérieur à 0").arg(number);
    return {};
}

QString checkLines(const QList<DemandeDetail>& lines, const QSet<qint64>& produits)
{
    for (int i = 0; i < lines.size(); ++i) {
        // Numbers count from 1 in list order, matching the order the lines are shown.
        const QString message = checkLine(lines.at(i), i + 1, produits.contains(lines.at(i).produitId));
        if (!message.isEmpty())
            return message;
    }
    return {};
}

QString checkForm(const DemandeForm& form)
{
    if (!form.clientId)
        return QStringLiteral("Veuillez sélectionner un client");
    if (form.lines.isEmpty())
        return QStringLiteral("Veuillez ajouter au moins un produit");
    // Checked before building lines because readPrix turns an unreadable price into 0, which would
    // otherwise be reported as a price not above 0.
    if (unreadablePrixLine(form) >= 0)
        return QStringLiteral("Montant invalide");
    const QList<DemandeDetail> lines = buildDetails(form, 0);
    for (int i = 0; i < lines.size(); ++i) {
        // Here a product exists only in the sense of a non-zero id; whether it is still stored is
        // checked later by saveDemande.
        const QString message = checkLine(lines.at(i), i + 1, lines.at(i).produitId != 0);
        if (!message.isEmpty())
            return message;
    }
    return {};
}

QString checkStoredLines(const QList<DemandeDetail>& lines)
{
    QList<qint64> ids;
    ids.reserve(lines.size());
    for (const DemandeDetail& l : lines)
        ids << l.produitId;
    // The ids are looked up in one query and the result is used as a set, so a product on several
    // lines counts once.
    return checkLines(lines, ProduitDB().existingIds(ids));
}

int unreadablePrixLine(const DemandeForm& form)
{
    for (int i = 0; i < form.lines.size(); ++i)
        if (!format::parseAmount(form.lines.at(i).prixUnitaire))
            return i;
    return -1;
}

Demande buildDemande(const DemandeForm& form, const std::optional<Demande>& existing)
{
    const std::optional<QString> observations
        = form.observations.isEmpty() ? std::nullopt : std::optional<QString>(form.observations);
    if (existing) {
        Demande::Changes changes;
        // An edit with no client chosen keeps the stored client.
        changes.clientId = form.clientId.value_or(existing->clientId);
        changes.date = form.date;
        changes.total = form.total();
        changes.statut = form.statut;
        changes.type = form.type;
        changes.observations = observations;
        changes.dateValidite = form.dateValidite;
        return existing->copyWith(changes);
    }
    Demande d;
    d.clientId = form.clientId.value_or(0);
    d.type = form.type;
    d.date = form.date;
    d.total = form.total();
    d.statut = form.statut;
    d.observations = observations;
    d.dateValidite = form.dateValidite;
    return d;
}

QList<DemandeDetail> buildDetails(const DemandeForm& form, qint64 demandeId)
{
    QList<DemandeDetail> out;
    out.reserve(form.lines.size());
    for (const FormLine& l : form.lines) {
        const qint64 quantite = readQuantite(l.quantite);
        const double prix = readPrix(l.prixUnitaire);
        out << DemandeDetail { std::nullopt, demandeId, l.produitId, quantite, prix, static_cast<double>(quantite) * prix,
            std::nullopt };
    }
    return out;
}

qint64 saveDemande(const DemandeForm& form, const std::optional<Demande>& existing)
{
    const DemandeDB db;
    return DatabaseService::transaction([&] {
        const Demande demande = buildDemande(form, existing);
        // Lines are built with demandeId 0 because a new request has no id yet; each gets the real
        // id just before it is written.
        const QList<DemandeDetail> lines = buildDetails(form, 0);
        // Checked against the products as stored inside the transaction, so a product deleted
        // since the form opened is refused.
        const QString refusal = checkStoredLines(lines);
        if (!refusal.isEmpty())
            throw DatabaseError(refusal);
        qint64 id = 0;
        if (existing) {
            if (!existing->id)
                throw DatabaseError(QStringLiteral("demande sans identifiant"));
            id = *existing->id;
            // The status as stored now, not as the form was opened with.
            const std::optional<Demande> stored = db.getDemandeById(id);
            if (!stored)
                throw DatabaseError(QStringLiteral("la demande n'existe plus"));
            // Example: stored "approuve" with form "en_attente" is refused; stored "en_attente" to
            // "approuve" passes, and no sale is written here.
            if (!canSaveStatut(stored->statut, demande.statut))
                throw DatabaseError(QStringLiteral("Une demande qui n'est plus en attente ne peut pas y revenir"));
            // No row updated means the request was deleted meanwhile.
            if (db.updateDemande(demande) == 0)
                throw DatabaseError(QStringLiteral("la demande n'existe plus"));
            // BadRows::Fail makes an unreadable old line abort the save instead of being skipped
            // and left attached to the request.
            for (const DemandeDetail& old : db.getDetailsForDemande(id, BadRows::Fail))
                db.deleteDemandeDetail(old.id.value_or(0));
        } else {
            id = db.createDemande(demande);
        }
        // Each line is copied so demandeId can be set without touching lines.
        for (DemandeDetail line : lines) {
            line.demandeId = id;
            db.createDemandeDetail(line);
        }
        return id;
    });
}

} // namespace velmora::demandes
