#pragma once

#include "models/contact.h"
#include "models/payment.h"
#include "models/produit.h"
#include "models/vente.h"
#include "sales/cart.h"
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

// A typed number: "," read as ".", surrounding blanks ignored. Anything else, and values that
// are not finite, read as no value.
std::optional<double> readNumber(const QString& text);

// The line to add from the entry fields, or the message that refuses it. The discount is
// clamped to 0..100 (no number counts as 0). The stock on hand is not checked.
struct EntryCheck {
    std::optional<CartItem> item;
    QString message;
};
EntryCheck checkEntry(
    const std::optional<Produit>& produit, const QString& quantite, const QString& prixUnitaire, const QString& reduction);

// "Montant versé" after a line was added: the new cart total when it was blank or exactly 0,
// otherwise nothing (left as typed).
std::optional<QString> montantAfterAdd(const QString& montant, double newTotal);
// After a line was removed: "0" for an empty cart; the new total when the amount handed over
// (missing counts as 0) exceeds it; otherwise nothing.
std::optional<QString> montantAfterRemove(const QString& montant, const Cart& cart);

// Checks before recording; an empty message means the sale may be written with montant
// (missing counts as 0; more than the total is accepted).
struct SaleCheck {
    QString message;
    double montant = 0;
};
SaleCheck checkSale(const std::optional<Client>& client, const Cart& cart, const QString& montant);

// "Paiement {mode}" and the trimmed note joined with " • ", or "Paiement comptoir".
QString paymentNote(const QString& mode, const QString& note);

// The records of one counter sale (written by recordVente): the sale, one line per cart line
// whose product has an id, with the line total of the cart, and the first payment, noted with
// paymentNote, when montant is above 0. createdAt = nowMs; the date is nowMs when invalid.
NewVente buildCounterSale(const Client& client, const Cart& cart, const QDateTime& date, double montant, const QString& mode,
    const QString& note, qint64 nowMs);

// A scanned or typed code: the product whose barcode (id padded to 8 digits) it is exactly,
// after trimming blanks; -1 when none.
int findByBarcode(const QList<Produit>& produits, const QString& code);
// Digits only and at least 8 of them: what a barcode of this shop looks like.
bool looksLikeBarcode(const QString& code);

} // namespace velmora::sales
