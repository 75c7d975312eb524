/*
 * Turns stored records into printable documents and either passes them to one process-wide print
 * callback or returns them as PDF bytes. Each print method follows the same path: it reads the
 * shop profile through a fresh BoutiqueDB (the invoice and the receipt also read the sale's lines
 * and payments), calls the matching build function, then gives the result to handOff. The callback
 * is the only state kept here. It must be installed with setPrintHandler before any print method
 * runs, while the PDF and ticket methods never touch it.
 */
#include "documents/print_module.h"

#include "catalogue/produit_db.h"
#include "sales/payment_db.h"
#include "sales/vente_db.h"
#include "settings/boutique_db.h"

#include <stdexcept>

namespace velmora {

namespace {

// A function-local static, so the callback exists on first use whatever the static initialisation
// order. It stays empty until setPrintHandler stores one.
PrintModule::PrintHandler& handler()
{
    static PrintModule::PrintHandler h;
    return h;
}

} // namespace

void PrintModule::setPrintHandler(PrintHandler h) { handler() = std::move(h); }

bool PrintModule::hasPrintHandler() { return static_cast<bool>(handler()); }

// Testing for an installed callback first turns a missing print service into a runtime_error with
// a readable message, instead of calling an empty std::function.
void PrintModule::handOff(const Document& document)
{
    if (!handler())
        throw std::runtime_error("aucun service d'impression n'est disponible");
    handler()(document);
}

// A sale without an id has no stored lines or payments. The invoice is then built with empty
// details and payments rather than querying with an id that does not exist.
PrintModule::Document PrintModule::invoiceDocument(const Vente& vente, const Client& client, const QList<Produit>& produits)
{
    const Boutique boutique = BoutiqueDB().getBoutique();
    QList<VenteDetail> details;
    QList<Payment> payments;
    if (vente.id) {
        details = VenteDB().getDetailsForVente(*vente.id);
        payments = PaymentDB().getPaymentsByVenteId(*vente.id);
    }
    return buildInvoice(boutique, vente, client, details, payments, produits);
}

void PrintModule::printA(const Vente& vente, const Client& client, const QList<Produit>& produits)
{
    handOff(invoiceDocument(vente, client, produits));
}

void PrintModule::printDevis(
    const Demande& demande, const Client& client, const QList<DemandeDetail>& details, const QList<Produit>& produits)
{
    handOff(buildDevis(BoutiqueDB().getBoutique(), demande, client, details, produits));
}

void PrintModule::printProforma(
    const Demande& demande, const Client& client, const QList<DemandeDetail>& details, const QList<Produit>& produits)
{
    handOff(buildProforma(BoutiqueDB().getBoutique(), demande, client, details, produits));
}

void PrintModule::printState(
    const Client& client, const QList<Vente>& ventes, const QList<Payment>& payments, const QHash<qint64, double>& paidByVente)
{
    handOff(buildState(BoutiqueDB().getBoutique(), client, ventes, payments, paidByVente));
}

void PrintModule::printData(const QList<QStringList>& rows, const QStringList& headers, const QString& subtitle)
{
    handOff(buildData(BoutiqueDB().getBoutique(), rows, headers, subtitle));
}

void PrintModule::printStatistiques(const StatistiquesData& stats)
{
    handOff(buildStatistiques(BoutiqueDB().getBoutique(), stats));
}

void PrintModule::printRentabilite(const reporting::RentabiliteRapport& rapport)
{
    handOff(buildRentabilite(BoutiqueDB().getBoutique(), rapport));
}

void PrintModule::printDepenses(const ListeDepenses& liste) { handOff(buildDepenses(BoutiqueDB().getBoutique(), liste)); }

void PrintModule::printEtiquettes(const QList<documents::Etiquette>& etiquettes)
{
    handOff(documents::buildEtiquettes(etiquettes));
}

void PrintModule::printCloture(const Cloture& cloture) { handOff(buildCloture(BoutiqueDB().getBoutique(), cloture)); }

PrintModule::Document PrintModule::ticket(qint64 venteId, int largeurMm)
{
    const VenteDB ventes;
    const std::optional<Vente> vente = ventes.getVente(venteId);
    // The sale is checked before any other read, so a deleted sale fails with this message rather
    // than producing an empty receipt.
    if (!vente)
        throw std::runtime_error("cette vente n'existe plus");
    const QList<VenteDetail> details = ventes.getDetailsForVente(venteId, BadRows::Fail);
    // Collects the product id of every line, repeats included, so that one ProduitDB().noms call
    // fetches all the names at once.
    QList<qint64> ids;
    for (const VenteDetail& d : details)
        ids << d.produitId;
    const QHash<qint64, QString> noms = ProduitDB().noms(ids);
    const QList<Payment> payments = PaymentDB().getPaymentsByVenteId(venteId, BadRows::Fail);
    // ticketDeVente gathers the shop profile, sale, lines, payments, names and the cashier
    // returned by getCaisse into receipt data. buildTicket then lays that data out for a roll of
    // the given width in millimetres.
    return documents::buildTicket(
        documents::ticketDeVente(BoutiqueDB().getBoutique(), *vente, details, payments, noms, ventes.getCaisse(venteId)),
        largeurMm);
}

// The PDF methods build exactly what the print methods build but skip handOff, so they work with
// no print handler installed.
QByteArray PrintModule::invoicePdf(const Vente& vente, const Client& client, const QList<Produit>& produits)
{
    return invoiceDocument(vente, client, produits).toPdf();
}

QByteArray PrintModule::devisPdf(
    const Demande& demande, const Client& client, const QList<DemandeDetail>& details, const QList<Produit>& produits)
{
    return buildDevis(BoutiqueDB().getBoutique(), demande, client, details, produits).toPdf();
}

QByteArray PrintModule::proformaPdf(
    const Demande& demande, const Client& client, const QList<DemandeDetail>& details, const QList<Produit>& produits)
{
    return buildProforma(BoutiqueDB().getBoutique(), demande, client, details, produits).toPdf();
}

QByteArray PrintModule::dataPdf(const QList<QStringList>& rows, const QStringList& headers, const QString& subtitle)
{
    return buildData(BoutiqueDB().getBoutique(), rows, headers, subtitle).toPdf();
}

} // namespace velmora
