#pragma once

#include "catalogue/produit.h"
#include "records/contact.h"
#include "sales/cart.h"
#include "sales/payment.h"
#include "sales/vente.h"
#include "sales/vente_recording.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace velmora::sales {

// The rules of the counter sale screen, over the texts its fields hold.

// "Espèces", "Mobile Money", "Carte bancaire", "Chèque", "Virement"; the first is the default.
const QStringList& paymentModes();

// Amounts on the counter: a whole value without separators (1500), otherwise two decimals with
// trailing zeros and a trailing point removed (12.5, 12.05). Decimal point.
QString formatValue(double value);

// "{nom} • {prix} FCFA / {unite}" ("unité" when the product has none).
QString produitLabel(const Produit& produit);
// "{nom} • {contact}": telephone, else email, else "Aucun contact".
QString clientLabel(const Client& client);

// A typed number, read as format::parseAmount reads it with "," as a decimal point ("5 000",
// "12,5"). Anything else, and values that are not finite, read as no value.
std::optional<double> readNumber(const QString& text);

// The line to add from the entry fields, or the message that refuses it. The discount is
// clamped to 0..100 (no number counts as 0). The stock on hand is not checked.
struct EntryCheck {
    std::optional<CartItem> item;
    QString message;
};
EntryCheck checkEntry(
    const std::optional<Produit>& produit, const QString& quantite, const QString& prixUnitaire, const QString& reduction);

// "Montant versé" once the cart changed (a line added, merged, edited or removed): "0" for an
// empty cart; the new cart total while the cashier has not typed in the field; otherwise
// nothing (left as typed).
std::optional<QString> montantAfterCartChange(const Cart& cart, bool typedByCashier);

// The line under "Montant versé" as it is typed, for a cart of that total: "Monnaie à rendre :
// {montant} FCFA" when the amount handed over is above a total above 0, "Reste dû : {montant}
// FCFA" (owed) when it is below it (0 included), "Montant invalide" (an error) when the text
// does not read; otherwise (blank, exact, negative, empty cart) nothing.
struct MontantHint {
    QString text;
    bool error = false;
    bool owed = false;
};
MontantHint montantHint(const QString& montant, double total);

// Checks before recording; an empty message means the sale may be written with montant, the
// amount handed over (blank counts as 0; text that does not read is refused with "Montant
// invalide"; more than the total is accepted, the change is given back).
struct SaleCheck {
    QString message;
    double montant = 0;
};
SaleCheck checkSale(const std::optional<Client>& client, const Cart& cart, const QString& montant);

// An amount handed over of more than ten times the total: asked about before the sale is written.
bool montantLooksMistyped(double montant, double total);

// "Paiement {mode}" and the trimmed note joined with " • ", or "Paiement comptoir".
QString paymentNote(const QString& mode, const QString& note);
// The mode a payment's note names the way paymentNote writes it ("Paiement Mobile Money • livré":
// "Mobile Money"; any case); none for another note.
std::optional<QString> paymentModeOf(const std::optional<QString>& note);

// The sale's date: the moment of validation, on the day the cashier picked when he picked one.
QDateTime counterSaleDate(const std::optional<QDate>& pickedDay, const QDateTime& now);

// The records of one counter sale (written by recordVente): the sale, one line per cart line
// whose product has an id, with the line total of the cart, and the first payment, noted with
// paymentNote, when montant is above 0: the amount handed over, or the sale's total when more
// was handed over (the change is no money received). createdAt = nowMs; the date is nowMs when
// invalid. The amount handed over and the cashier (userId) are kept beside the sale.
NewVente buildCounterSale(const Client& client, const Cart& cart, const QDateTime& date, double montant, const QString& mode,
    const QString& note, qint64 nowMs, std::optional<qint64> userId = std::nullopt);

// A scanned or typed code, blanks trimmed: the product whose maker's code it is, else the one
// whose own barcode (id padded to 8 digits) it is exactly; -1 when none.
int findByBarcode(const QList<Produit>& produits, const QString& code);
// Digits only and at least 8 of them: what a barcode of this shop looks like.
bool looksLikeBarcode(const QString& code);

// Tells a barcode scanner from a person typing: a burst of at least 8 digits, each key
// pressed within kMaxGapMs of the one before, ended by Enter within the same gap. Times are
// the keys' own, in milliseconds; keys other than digits and Enter end the burst.
class ScanDetector {
public:
    static constexpr qint64 kMaxGapMs = 30; // a scanner sends a key every few ms; a person, or a held key, is slower
    static constexpr int kMinDigits = 8;

    // A digit pressed at ms; true when it starts a new burst (what the field held before it is
    // what a scan must leave there).
    bool digit(QChar digit, qint64 ms);
    // Enter pressed at ms: the scanned code when it ends a scan, otherwise empty. Ends the burst.
    QString enter(qint64 ms);
    // Any other key ends the burst.
    void other();

private:
    bool follows(qint64 ms) const;

    QString m_digits;
    qint64 m_last = 0;
};

} // namespace velmora::sales
