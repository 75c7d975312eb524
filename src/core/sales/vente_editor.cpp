/*
 * Pure helpers behind the sale editor, plus the two writes it ends with. Lines come from newLine,
 * linesOf or withProduit and keep their typed texts. totalOf decides whether a line shows its
 * stored total or a recomputed one, and detailOf makes the same choice when a line becomes a
 * record. checkLines should pass before buildEditorSale or saveVenteEdit, because detailOf turns
 * unreadable numbers and a missing product id into 0.
 */
#include "sales/vente_editor.h"

#include "database/database_error.h"
#include "database/database_service.h"
#include "sales/payment_db.h"
#include "sales/vente_db.h"
#include "util/format.h"

namespace velmora::sales {

Produit unknownProduit()
{
    Produit p;
    p.nom = QStringLiteral("Produit inconnu");
    p.unite = QStringLiteral("unité");
    p.prix = 0;
    return p;
}

std::optional<qint64> readQuantite(const QString& text)
{
    qint64 value = 0;
    if (format::parseInteger(text.trimmed(), &value))
        return value;
    return std::nullopt;
}

std::optional<double> readPrix(const QString& text) { return format::parseAmount(text); }

double lineTotal(const Produit& produit, const QString& quantite, const QString& prix)
{
    // Example: quantity "3" and price "" on a product at 1500 give 3 × 1500 = 4500. A quantity
    // that does not read counts as 0.
    return double(readQuantite(quantite).value_or(0)) * readPrix(prix).value_or(produit.prix);
}

bool isUntouched(const EditorLine& line)
{
    // Only a line read from storage can be untouched, and only while it still shows its stored
    // product. The placeholder product has no id, so it never qualifies.
    if (!line.stored || !line.produit.id || *line.produit.id != line.stored->produitId)
        return false;
    const auto q = readQuantite(line.quantite);
    const auto p = readPrix(line.prix);
    return q && *q == line.stored->quantite && p && *p == line.stored->prixUnitaire;
}

double totalOf(const EditorLine& line)
{
    // Example: a stored line of 2 × 1500 saved with total 2700 shows 2700 while its texts read 2
    // and 1500. Once the quantity reads 3, it shows 4500.
    return isUntouched(line) ? line.stored->total : lineTotal(line.produit, line.quantite, line.prix);
}

EditorLine newLine(const Produit& produit)
{
    return EditorLine { produit, QStringLiteral("0"), format::shortestReal(produit.prix), 0.0, std::nullopt };
}

EditorLine withProduit(const EditorLine& line, const Produit& produit)
{
    EditorLine out = line;
    out.produit = produit;
    // The price text follows the new product, so a stored line moved to another product stops
    // being untouched. Moving it back, with its stored price, restores the stored total.
    out.prix = format::shortestReal(produit.prix);
    out.total = totalOf(out);
    return out;
}

QList<EditorLine> linesOf(const QList<VenteDetail>& details, const QList<Produit>& produits)
{
    QHash<qint64, int> byId;
    // When several products share an id, the first one listed wins. A detail whose product is not
    // found gets the placeholder, which checkLines later rejects.
    for (int i = 0; i < produits.size(); ++i)
        if (produits.at(i).id && !byId.contains(*produits.at(i).id))
            byId.insert(*produits.at(i).id, i);
    QList<EditorLine> lines;
    for (const VenteDetail& d : details) {
        const int p = byId.value(d.produitId, -1);
        lines.append(EditorLine { p >= 0 ? produits.at(p) : unknownProduit(), QString::number(d.quantite),
            format::shortestReal(d.prixUnitaire), d.total, d });
    }
    return lines;
}

double editorTotal(const QList<EditorLine>& lines)
{
    double total = 0.0;
    for (const EditorLine& l : lines)
        total += l.total;
    return total;
}

std::optional<double> readMontant(const QString& text)
{
    if (text.trimmed().isEmpty())
        return 0.0;
    return format::parseAmount(text);
}

bool clientMatches(const Client& client, const QString& search)
{
    // The telephone is matched against the search as typed, not lowered.
    if (search.isEmpty())
        return true;
    const QString lowered = search.toLower();
    return client.nom.toLower().contains(lowered) || client.email.toLower().contains(lowered)
        || client.telephone.contains(search);
}

QString checkLines(const QList<EditorLine>& lines)
{
    for (const EditorLine& l : lines) {
        const auto q = readQuantite(l.quantite);
        const auto p = readPrix(l.prix);
        // Every number is checked before any product, so a bad value is reported ahead of a
        // missing product. The test !(*p > 0) rejects any price that is not above 0.
        if (!q || *q <= 0 || !p || !(*p > 0))
            return QStringLiteral("Veuillez saisir des quantités et prix valides");
    }
    for (int i = 0; i < lines.size(); ++i)
        if (!lines.at(i).produit.id)
            return QStringLiteral("Ligne %1 : produit introuvable. Choisissez un produit ou supprimez la ligne.").arg(i + 1);
    return {};
}

namespace {
VenteDetail detailOf(const EditorLine& line, qint64 venteId)
{
    // An untouched line is written with its stored numbers, keeping a total that may differ from
    // quantity × price.
    if (isUntouched(line)) {
        const VenteDetail& d = *line.stored;
        return VenteDetail { std::nullopt, venteId, d.produitId, d.quantite, d.prixUnitaire, d.total };
    }
    const qint64 q = readQuantite(line.quantite).value_or(0);
    const double p = readPrix(line.prix).value_or(0);
    return VenteDetail { std::nullopt, venteId, line.produit.id.value_or(0), q, p, double(q) * p };
}
} // namespace

NewVente buildEditorSale(
    qint64 clientId, const QList<EditorLine>& lines, double montant, const QDateTime& now, std::optional<qint64> userId)
{
    NewVente sale;
    sale.caisse.userId = userId;
    const qint64 nowMs = now.toMSecsSinceEpoch();
    // The sale and its payment carry venteId 0 here; recordVente replaces it with the new id.
    sale.vente = Vente { std::nullopt, clientId, now, editorTotal(lines), nowMs, std::nullopt };
    for (const EditorLine& l : lines)
        sale.details.append(detailOf(l, 0));
    if (montant > 0)
        sale.payment = Payment { std::nullopt, 0, montant, nowMs, std::nullopt, QStringLiteral("Paiement initial") };
    return sale;
}

void saveVenteEdit(const Vente& vente, qint64 clientId, const QList<EditorLine>& lines, double montant, double paidBefore,
    const QDateTime& now, std::optional<qint64> userId)
{
    // This is checked before any transaction is opened.
    if (!vente.id)
        throw DatabaseError(QStringLiteral("vente sans identifiant"));
    const qint64 id = *vente.id;
    const qint64 nowMs = now.toMSecsSinceEpoch();
    DatabaseService::transaction([&] {
        const VenteDB ventes;
        Vente updated = vente;
        updated.clientId = clientId;
        updated.total = editorTotal(lines);
        updated.updatedAt = nowMs;
        ventes.updateVente(updated);
        // Stored lines are read with BadRows::Fail, so an unreadable line aborts the edit instead
        // of being skipped with its stock never given back. Removing the old lines before writing
        // the new ones returns their stock before the new lines lower it.
        ventes.removeDetails(ventes.getDetailsForVente(id, BadRows::Fail));
        for (const EditorLine& l : lines)
            ventes.createVenteDetail(detailOf(l, id));
        // Payments are touched only when the amount changed. In that case all of them are deleted
        // and replaced by at most one.
        if (montant != paidBefore) {
            const PaymentDB payments;
            for (const Payment& p : payments.getPaymentsByVenteId(id, BadRows::Fail))
                payments.remove(*p.id);
            if (montant > 0)
                payments.create(
                    Payment { std::nullopt, id, montant, nowMs, std::nullopt, QStringLiteral("Paiement modifié") }, userId);
        }
    });
}

} // namespace velmora::sales
