#pragma once

#include "documents/document.h"
#include "sales/payment.h"
#include "sales/vente.h"
#include "settings/boutique.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace velmora::documents {

// One line of a receipt: the product's name, quantity, unit price before discount and the
// line's total after it (as stored).
struct TicketLigne {
    QString nom;
    qint64 quantite = 0;
    double prixUnitaire = 0;
    double total = 0;
};

// What a receipt shows of one sale.
struct Ticket {
    QString boutique;
    QString adresse;
    QString telephone;
    QString ifu;
    QString rccm;
    qint64 venteId = 0;
    QDateTime date;
    QString caissier; // empty: not known
    QList<TicketLigne> lignes;
    double total = 0;
    std::optional<double> montantVerse; // what the customer handed over, when the counter kept it
    double paye = 0; // the sale's payments, added in id order
    std::optional<QString> modePaiement; // the first payment's mode; none for another note or none paid
};

// The receipt of a stored sale: its lines in order (a product that is gone reads "Produit #id"),
// its payments added in id order, the first one's mode.
Ticket ticketDeVente(const Boutique& boutique, const Vente& vente, const QList<VenteDetail>& details,
    const QList<Payment>& payments, const QHash<qint64, QString>& nomsProduits, const VenteCaisse& caisse);

// A roll's width in millimetres: 80 or 58.
inline constexpr int kRouleauLarge = 80;
inline constexpr int kRouleauEtroit = 58;
// The printable width of a roll, in points (72 mm on an 80 mm roll, 48 mm on a 58 mm one).
double ticketPrintableWidth(int largeurMm);

// One printed line of a receipt: a text on the left or centred, or a left and a right text
// (label and amount), or a dashed rule.
struct TicketRow {
    enum class Kind { Gauche, Centre, Paire, Trait };
    Kind kind = Kind::Gauche;
    QString gauche; // the text of Gauche and Centre rows too
    QString droite;
    int taille = 8; // points
    bool gras = false;
};

// The receipt's lines for a roll, every text wrapped at word boundaries to the printable width
// (a word longer than the width is cut): the shop's name, address, telephone, IFU and RCCM; the
// sale's number, date and time and the cashier; each line's name, "quantité x prix" with its
// amount and, when discounted, its gross amount then the discount (the amounts add up to the total); the total, the amount handed
// over and the change (when known), what is still owed, the payment mode; a thank-you line.
QList<TicketRow> ticketRows(const Ticket& ticket, int largeurMm);
QString ticketThanks();

// One page the roll's width and as long as the receipt.
Document buildTicket(const Ticket& ticket, int largeurMm);

// The receipt settings of this computer: the roll's width, the receipt printer (its system name;
// empty: none, the receipt is saved as a PDF), and whether a receipt prints after each counter sale.
struct TicketSettings {
    int largeurMm = kRouleauLarge;
    QString imprimante;
    bool automatique = false;

    static TicketSettings load();
    void save() const;
};

} // namespace velmora::documents
