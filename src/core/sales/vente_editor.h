#pragma once

#include "catalogue/produit.h"
#include "records/contact.h"
#include "sales/vente.h"
#include "sales/vente_recording.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace velmora::sales {

// The sale editor: a new sale with its lines and first payment, or an edit of a sale's client,
// lines and paid amount. Numbers are read as typed: a comma is no decimal separator; amounts
// may be grouped by three as the program prints them ("5 000").

// A line of the editor: its product, the two texts typed and the line total shown. The line of
// an edited sale keeps the stored line it came from.
struct EditorLine {
    Produit produit;
    QString quantite;
    QString prix;
    double total = 0;
    std::optional<VenteDetail> stored;
};

// The placeholder of a line whose product no longer exists: "Produit inconnu", unit "unité",
// price 0, no id.
Produit unknownProduit();

// The quantity typed, read as an integer; the price typed, read as an amount
// (format::parseAmount); none when not such a number.
std::optional<qint64> readQuantite(const QString& text);
std::optional<double> readPrix(const QString& text);

// A line after its quantity, price or product changed: quantity (no value: 0) times the price
// (no value: the product's price).
double lineTotal(const Produit& produit, const QString& quantite, const QString& prix);
// A stored line still showing its stored product, quantity and unit price.
bool isUntouched(const EditorLine& line);
// The total a line shows and is saved with: its stored total while it is untouched (a counter
// line keeps its discounted total), otherwise lineTotal.
double totalOf(const EditorLine& line);
// A new line: that product, quantity "0", its price written as a real (1500.0), total 0.
EditorLine newLine(const Produit& produit);
// The same line with another product: its price written in the price text, total as totalOf.
EditorLine withProduit(const EditorLine& line, const Produit& produit);

// The lines of a stored sale, in the order read: the product of each (the placeholder when it
// is gone), the quantity, the price written as a real, the stored line total.
QList<EditorLine> linesOf(const QList<VenteDetail>& details, const QList<Produit>& produits);

// The sum of the line totals shown (not recomputed from the quantities).
double editorTotal(const QList<EditorLine>& lines);
// "Montant versé" read as an amount: 0 when blank, none when the text does not read (the save
// is then refused with "Montant invalide", never taken as 0).
std::optional<double> readMontant(const QString& text);

// Clients offered by the editor's drop-down: all when the search is empty, else those whose
// lowered name or e-mail contains the lowered search, or whose telephone contains it as typed.
bool clientMatches(const Client& client, const QString& search);

// Why the lines cannot be saved, empty when they can: every quantity above 0 and every price
// above 0 ("Veuillez saisir des quantités et prix valides"), then every line on a product that
// exists ("Ligne {n} : produit introuvable. Choisissez un produit ou supprimez la ligne.").
QString checkLines(const QList<EditorLine>& lines);

// The records of a new sale: dated now, one line per entry with total = quantity x price, and a
// payment "Paiement initial" when the amount is above 0. Write it with recordVente.
NewVente buildEditorSale(qint64 clientId, const QList<EditorLine>& lines, double montant, const QDateTime& now,
    std::optional<qint64> userId = std::nullopt);

// Saves an edit in one transaction: the sale's client, total and updatedAt; the stored lines
// given back to stock and deleted; the lines written anew (lowering stock), an untouched line
// with its stored values and total, a changed one with total = quantity x price; and, when montant
// differs from paidBefore, the sale's payments replaced by one "Paiement modifié" (none when
// montant is not above 0), received by userId when known. Any error leaves everything as it was
// and is thrown.
void saveVenteEdit(const Vente& vente, qint64 clientId, const QList<EditorLine>& lines, double montant, double paidBefore,
    const QDateTime& now, std::optional<qint64> userId = std::nullopt);

} // namespace velmora::sales
