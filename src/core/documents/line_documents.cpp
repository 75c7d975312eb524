// Invoice, quote and proforma: documents made of priced lines.
#include "documents/document_parts.h"
#include "documents/print_module.h"
#include "util/format.h"

#include <QHash>

namespace velmora {

using namespace documents;

namespace {

// The fixed wording and colours that tell invoice, quote and proforma apart; buildLineDocument
// uses it for the title, the file name and the colour of the totals.
struct Kind {
    QString title; // "FACTURE"
    QString infoTitle; // "INFORMATIONS FACTURE"
    QString filePrefix; // "facture"
    // Passed to getPrimaryColor as the fallback when picking the document's primary colour.
    QRgb defaultColor;
    QRgb totalColor; // colour of the Total TTC amount
    // When false, buildLineDocument adds the shrinkable gap and the observations box after the
    // totals.
    bool invoice;
};

const Kind invoiceKind { QStringLiteral("FACTURE"), QStringLiteral("INFORMATIONS FACTURE"), QStringLiteral("facture"),
    color::teal, color::teal, true };
const Kind devisKind { QStringLiteral("DEVIS"), QStringLiteral("INFORMATIONS DEVIS"), QStringLiteral("devis"), color::purple,
    color::purple, false };
const Kind proformaKind { QStringLiteral("PROFORMA"), QStringLiteral("INFORMATIONS PROFORMA"), QStringLiteral("proforma"),
    color::indigo, color::indigo, false };

// One priced row; total is printed as stored, never recomputed from quantite and prixUnitaire.
struct Line {
    qint64 produitId = 0;
    qint64 quantite = 0;
    double prixUnitaire = 0;
    double total = 0;
};

// What varies between the three documents.
struct LineDocument {
    qint64 id = 0;
    QDateTime date;
    double total = 0;
    QList<Line> lines;
    std::optional<QList<Payment>> payments; // invoice only
    // Set only from a Demande; infoPanel prints it only when there are no payments.
    std::optional<QDateTime> dateValidite;
    std::optional<QString> observations;
};

// QColor::fromRgba keeps the alpha channel of the QRgb value.
QColor rgb(QRgb value) { return QColor::fromRgba(value); }

Block infoPanel(const Kind& kind, const LineDocument& doc, const QColor& primary, double width)
{
    TextStack text(width);
    text.addParagraph(kind.infoTitle, { 12, true, primary });
    text.addParagraph(QStringLiteral("Date: ") + format::dateTimeAt(doc.date), { 11 }, 6);
    // Having payments takes precedence over dateValidite: an invoice shows its status line and
    // never a validity date.
    if (doc.payments) {
        double paid = 0;
        for (const Payment& p : *doc.payments)
            paid += p.amount;
        // Compares the summed payments with doc.total, the amount before tax.
        const QString statut = doc.total == paid ? QStringLiteral("Payée") : QStringLiteral("Non payée");
        text.addRuns({ { QStringLiteral("Statut: "), { 11 } }, { statut, { 11, true, rgb(color::green) } } }, 2);
    } else if (doc.dateValidite) {
        text.addParagraph(QStringLiteral("Valide jusqu'au: ") + format::date(*doc.dateValidite), { 11 }, 2);
    }
    return textBlock(text);
}

// Name, email and telephone are always printed, even when empty; the address only when non-empty.
Block clientPanel(const Client& client, const QColor& primary, double width)
{
    TextStack text(width);
    text.addParagraph(QStringLiteral("CLIENT"), { 12, true, primary });
    text.addParagraph(client.nom, { 13, true }, 6);
    text.addParagraph(client.email, { 11 }, 2);
    text.addParagraph(client.telephone, { 11 }, 2);
    if (!client.adresse.isEmpty())
        text.addParagraph(client.adresse, { 11 }, 2);
    return textBlock(text);
}

Table linesTable(const LineDocument& doc, const QList<Produit>& produits, const QColor& primary)
{
    // Products without an id are skipped, and for a repeated id the first product's name is kept.
    QHash<qint64, QString> names;
    for (const Produit& p : produits)
        if (p.id && !names.contains(*p.id))
            names.insert(*p.id, p.nom);
    Table table;
    // The four weights share the content width 4:1:2:2, so the designation gets four ninths.
    table.weights = { 4, 1, 2, 2 };
    table.headers
        = { QStringLiteral("Désignation"), QStringLiteral("Qté"), QStringLiteral("Prix Unitaire"), QStringLiteral("Total") };
    table.headerColor = primary;
    for (const Line& line : doc.lines) {
        // A line whose product id has no name shows "Produit X"; the other cells keep the default
        // Cell style and alignment.
        table.rows.append({
            Cell { names.value(line.produitId, QStringLiteral("Produit X")), { 10 }, Qt::AlignLeft },
            Cell { QString::number(line.quantite) },
            Cell { format::amountFcfa(line.prixUnitaire) },
            Cell { format::amountFcfa(line.total) },
        });
    }
    return table;
}

Block totalsBox(const Kind& kind, const LineDocument& doc, double taxe, const QColor& primary)
{
    // With total 10000 and taxe 18, tax is 1800 and Total TTC 11800; payments of 5000 leave 6800,
    // so the paid and remaining rows are added.
    const double tax = doc.total * taxe / 100;
    const double totalTtc = doc.total + tax;
    TotalsBox box;
    box.addRow(QStringLiteral("Sous-total"), format::amountFcfa(doc.total), false);
    box.addRow(QStringLiteral("Taxes (%1%)").arg(format::shortestReal(taxe)), format::amountFcfa(tax), false);
    box.addDivider();
    box.addRow(QStringLiteral("Total TTC"), format::amountFcfa(totalTtc), true, rgb(kind.totalColor));
    if (doc.payments) {
        double paid = 0;
        for (const Payment& p : *doc.payments)
            paid += p.amount;
        const double remaining = totalTtc - paid;
        // When payments cover or exceed the Total TTC, the paid and remaining rows are left out.
        if (remaining > 0) {
            box.addSpace(8);
            box.addDivider();
            box.addRow(QStringLiteral("Total Payé"), format::amountFcfa(paid), false, rgb(color::green));
            box.addRow(QStringLiteral("Reste à Payer"), format::amountFcfa(remaining), true, primary);
        }
    }
    return box.build(300);
}

Block observationsBox(const QString& observations, const QColor& primary)
{
    PanelStyle style;
    style.border = primary;
    style.padding = 12;
    // buildPanel calls the lambda with the width inside the panel, which becomes the width of the
    // text.
    return buildPanel(style, page::contentWidth, [&](double width) {
        TextStack text(width);
        text.addParagraph(QStringLiteral("Observations :\n") + observations, { 11, false, primary });
        return textBlock(text);
    });
}

Document buildLineDocument(
    const Kind& kind, const Boutique& boutique, const LineDocument& doc, const Client& client, const QList<Produit>& produits)
{
    const QColor primary = getPrimaryColor(boutique, rgb(kind.defaultColor));
    // The same padded number appears in the header, the document title and the file name.
    const QString number = QStringLiteral("N° ") + format::padded(doc.id, 6);
    PageComposer composer = startDocument(boutique, { kind.title, number }, primary);

    composer.space(24);
    PanelStyle panels;
    panels.border = QColor();
    panels.radius = 6;
    panels.padding = 12;
    // The info and client panels sit side by side with a 16-point gap, sharing one panel style
    // without a border colour.
    composer.block(buildPanelPair(
        panels, page::contentWidth, 16, [&](double w) { return infoPanel(kind, doc, primary, w); },
        [&](double w) { return clientPanel(client, primary, w); }));
    composer.space(24);
    composer.table(linesTable(doc, produits, primary));
    composer.space(24);
    // As a closing block the totals stay on the page that holds the table's last rows.
    composer.closingBlock(totalsBox(kind, doc, boutique.taxe, primary));
    if (!kind.invoice) {
        // the gap above the observations gives way before the box leaves the totals' page
        composer.shrinkableSpace(32, 12);
        if (doc.observations && !doc.observations->isEmpty()) {
            composer.closingBlock(observationsBox(*doc.observations, primary));
            composer.space(16);
        }
    }
    // For an invoice the title reads "FACTURE " plus the number, and the file name is "facture_"
    // plus the padded id and ".pdf".
    return composer.finish(kind.title + QLatin1Char(' ') + number,
        kind.filePrefix + QLatin1Char('_') + format::padded(doc.id, 6) + QStringLiteral(".pdf"));
}

// Shared by quote and proforma; payments stay unset, and a demande without an id gets id 0.
LineDocument fromDemande(const Demande& demande, const QList<DemandeDetail>& details)
{
    LineDocument doc;
    doc.id = demande.id.value_or(0);
    doc.date = demande.date;
    doc.total = demande.total;
    for (const DemandeDetail& d : details)
        doc.lines << Line { d.produitId, d.quantite, d.prixUnitaire, d.total };
    doc.dateValidite = demande.dateValidite;
    doc.observations = demande.observations;
    return doc;
}

} // namespace

PrintModule::Document PrintModule::buildInvoice(const Boutique& boutique, const Vente& vente, const Client& client,
    const QList<VenteDetail>& details, const QList<Payment>& payments, const QList<Produit>& produits)
{
    LineDocument doc;
    doc.id = vente.id.value_or(0);
    doc.date = vente.date;
    doc.total = vente.total;
    for (const VenteDetail& d : details)
        doc.lines << Line { d.produitId, d.quantite, d.prixUnitaire, d.total };
    // Set even when the list is empty, so an invoice always shows a status line.
    doc.payments = payments;
    return buildLineDocument(invoiceKind, boutique, doc, client, produits);
}

PrintModule::Document PrintModule::buildDevis(const Boutique& boutique, const Demande& demande, const Client& client,
    const QList<DemandeDetail>& details, const QList<Produit>& produits)
{
    // A quote differs from a proforma only in its Kind.
    return buildLineDocument(devisKind, boutique, fromDemande(demande, details), client, produits);
}

PrintModule::Document PrintModule::buildProforma(const Boutique& boutique, const Demande& demande, const Client& client,
    const QList<DemandeDetail>& details, const QList<Produit>& produits)
{
    return buildLineDocument(proformaKind, boutique, fromDemande(demande, details), client, produits);
}

} // namespace velmora
