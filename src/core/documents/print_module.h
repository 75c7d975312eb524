#pragma once

#include "catalogue/produit.h"
#include "documents/document.h"
#include "documents/etiquettes.h"
#include "documents/liste_depenses.h"
#include "documents/statistiques_data.h"
#include "documents/ticket.h"
#include "records/contact.h"
#include "reporting/rentabilite.h"
#include "requests/demande.h"
#include "sales/cloture.h"
#include "sales/payment.h"
#include "sales/vente.h"
#include "settings/boutique.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QStringList>

#include <functional>

namespace velmora {

// The printed documents: invoice, quote, proforma, account statement, users list, statistics
// report, profitability analysis and expense list, drawn on A4 pages in the shop's colours. Holds no state beyond the print
// service it hands documents to.
class PrintModule {
public:
    using Document = documents::Document;
    // Shows a document to the user (preview, printer, save as PDF) and returns once closed.
    using PrintHandler = std::function<void(const Document&)>;
    static void setPrintHandler(PrintHandler handler);
    static bool hasPrintHandler();

    // Each reads the shop profile (the invoice also the sale's lines and payments), builds the
    // document and hands it to the print service; returns when the print dialog is closed.
    // Database errors and a missing print service are thrown to the caller.
    static void printA(const Vente& vente, const Client& client, const QList<Produit>& produits);
    static void printDevis(
        const Demande& demande, const Client& client, const QList<DemandeDetail>& details, const QList<Produit>& produits);
    static void printProforma(
        const Demande& demande, const Client& client, const QList<DemandeDetail>& details, const QList<Produit>& produits);
    static void printState(const Client& client, const QList<Vente>& ventes, const QList<Payment>& payments,
        const QHash<qint64, double>& paidByVente);
    static void printData(const QList<QStringList>& rows, const QStringList& headers, const QString& subtitle);
    static void printStatistiques(const StatistiquesData& stats);
    // The profitability analysis of a period and the expense list as filtered on screen.
    static void printRentabilite(const reporting::RentabiliteRapport& rapport);
    static void printDepenses(const ListeDepenses& liste);
    // Sheets of labels (see buildEtiquettes).
    static void printEtiquettes(const QList<documents::Etiquette>& etiquettes);
    // A day's closing as recorded.
    static void printCloture(const Cloture& cloture);

    // The receipt of a stored sale for a roll of that width (reads the sale, its lines, payments,
    // cashier and products' names and the shop profile). Throws when the sale does not exist.
    static Document ticket(qint64 venteId, int largeurMm);

    // The same documents as PDF bytes, after the same reads.
    static QByteArray invoicePdf(const Vente& vente, const Client& client, const QList<Produit>& produits);
    static QByteArray devisPdf(
        const Demande& demande, const Client& client, const QList<DemandeDetail>& details, const QList<Produit>& produits);
    static QByteArray proformaPdf(
        const Demande& demande, const Client& client, const QList<DemandeDetail>& details, const QList<Produit>& produits);
    static QByteArray dataPdf(const QList<QStringList>& rows, const QStringList& headers, const QString& subtitle);

    // The documents from data already read (the images are loaded from the profile's paths).
    static Document buildInvoice(const Boutique& boutique, const Vente& vente, const Client& client,
        const QList<VenteDetail>& details, const QList<Payment>& payments, const QList<Produit>& produits);
    static Document buildDevis(const Boutique& boutique, const Demande& demande, const Client& client,
        const QList<DemandeDetail>& details, const QList<Produit>& produits);
    static Document buildProforma(const Boutique& boutique, const Demande& demande, const Client& client,
        const QList<DemandeDetail>& details, const QList<Produit>& produits);
    static Document buildState(const Boutique& boutique, const Client& client, const QList<Vente>& ventes,
        const QList<Payment>& payments, const QHash<qint64, double>& paidByVente);
    static Document buildData(
        const Boutique& boutique, const QList<QStringList>& rows, const QStringList& headers, const QString& subtitle);
    static Document buildStatistiques(const Boutique& boutique, const StatistiquesData& stats);
    static Document buildRentabilite(const Boutique& boutique, const reporting::RentabiliteRapport& rapport);
    static Document buildDepenses(const Boutique& boutique, const ListeDepenses& liste);
    static Document buildCloture(const Boutique& boutique, const Cloture& cloture);

private:
    static Document invoiceDocument(const Vente& vente, const Client& client, const QList<Produit>& produits);
    static void handOff(const Document& document);
};

} // namespace velmora
