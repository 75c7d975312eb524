// Account statement, users list, statistics report, profitability analysis and expense list.
#include "documents/document_parts.h"
#include "documents/print_module.h"
#include "reporting/statistiques.h"
#include "util/clock.h"
#include "util/format.h"

#include <cmath>

namespace velmora {

using namespace documents;

namespace {

// Uses fromRgba, so the alpha channel of a palette constant is kept.
QColor rgb(QRgb value) { return QColor::fromRgba(value); }

// The current date, formatted by format::date. The report documents use it as the header's number,
// and it therefore also ends up in the title passed to finish.
QString today() { return format::date(Clock::now()); }

// Builds the prefix, an underscore, the current date as yyyy-MM-dd, and ".pdf". Two documents of
// the same kind made on the same day therefore get the same file name.
QString datedFileName(const QString& prefix)
{
    return prefix + QLatin1Char('_') + Clock::now().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".pdf");
}

// A titled panel: the title, a gap, then the content.
Block titledPanel(const QString& title, const TextStyle& titleStyle, double gap, const std::function<Block(double)>& content)
{
    // The content callback receives the width that buildPanel passes inside the panel, so the
    // title and the content share one width. The gap is added to the title block's own height
    // rather than stacked as a separate block.
    return buildPanel(PanelStyle {}, page::contentWidth, [&](double width) {
        TextStack heading(width);
        heading.addParagraph(title, titleStyle);
        Block titleBlock = textBlock(heading);
        titleBlock.height += gap;
        return stack({ titleBlock, content(width) });
    });
}

// A full-width, 14-point bold title in the shop colour. Every caller in this file adds it with
// keepWithNext, so a section heading is not left alone at the bottom of a page.
Block sectionTitle(const QString& title, const QColor& primary)
{
    TextStack text(page::contentWidth);
    text.addParagraph(title, { 14, true, primary });
    return textBlock(text);
}

// Zero counts as a profit and is shown green; only a negative value is red.
QColor profitColor(double value) { return rgb(value >= 0 ? color::green : color::red); }

// The colour of a change: green for good news, red for bad, grey otherwise.
QColor evolutionColor(const reporting::Evolution& e)
{
    // favorable is optional. With no value there is no judgement, and the colour is grey.
    // Otherwise true gives green and false gives red.
    if (!e.favorable)
        return rgb(color::secondary);
    return rgb(*e.favorable ? color::green : color::red);
}

// Joins the figure, its label and its colour with the change's text and the colour evolutionColor
// picks for it.
CardInfo card(const QString& value, const QString& label, const QColor& color, const reporting::Evolution& change)
{
    return { value, label, color, change.texte, evolutionColor(change) };
}

QColor tonColor(reporting::Ton ton)
{
    switch (ton) {
    case reporting::Ton::Vert:
        return rgb(color::green);
    case reporting::Ton::Rouge:
        return rgb(color::red);
    case reporting::Ton::Orange:
        return rgb(color::orange);
    case reporting::Ton::Bleu:
        return rgb(color::blue);
    case reporting::Ton::Gris:
        // Gris breaks out of the switch instead of returning, so it shares the grey fallback below
        // with any value the switch does not list.
        break;
    }
    return rgb(color::secondary);
}

QString clientsText(qint64 clients)
{
    // Only exactly one client is singular. Zero reads "0 clients".
    return clients == 1 ? QStringLiteral("1 client") : QStringLiteral("%1 clients").arg(clients);
}

} // namespace

// The account totals come from the two lists passed in, not from paidByVente. invoiced sums every
// sale's total and paid sums every payment. For example, sales of 10000 and 5000 with payments of
// 12000 give a remaining 3000, shown red. A remaining of zero or less is shown green.
PrintModule::Document PrintModule::buildState(const Boutique& boutique, const Client& client, const QList<Vente>& ventes,
    const QList<Payment>& payments, const QHash<qint64, double>& paidByVente)
{
    const QColor primary = getPrimaryColor(boutique, rgb(color::teal));
    const HeaderInfo info { QStringLiteral("ÉTAT DE COMPTE"), today() };
    PageComposer composer = startDocument(boutique, info, primary);

    double invoiced = 0;
    for (const Vente& v : ventes)
        invoiced += v.total;
    double paid = 0;
    for (const Payment& p : payments)
        paid += p.amount;
    const double remaining = invoiced - paid;
    const TextStyle panelTitle { 14, true, primary };

    composer.space(24);
    composer.block(titledPanel(QStringLiteral("INFORMATIONS CLIENT"), panelTitle, 12, [&](double width) {
        // Two columns with a 16-point gutter. A width of 500 gives columns of 242, and the right
        // column starts 258 from the left edge.
        const double half = (width - 16) / 2;
        TextStack left(half);
        left.addParagraph(QStringLiteral("Nom: ") + client.nom, { 12, true });
        left.addParagraph(QStringLiteral("Email: ") + client.email, { 11 }, 4);
        TextStack right(half);
        right.addParagraph(QStringLiteral("Téléphone: ") + client.telephone, { 11 });
        right.addParagraph(QStringLiteral("Adresse: ") + client.adresse, { 11 }, 4);
        Block block;
        // The block reserves the height of the taller column so that neither column overflows into
        // the next block.
        block.height = std::max(left.height(), right.height());
        // The TextStacks are captured by value because the paint function runs later, when the
        // pages are painted, after this lambda's locals are gone.
        block.paint = [left, right, half](QPainter& painter, const QRectF& rect) {
            left.paint(painter, rect.topLeft());
            right.paint(painter, QPointF(rect.left() + half + 16, rect.top()));
        };
        return block;
    }));

    composer.space(24);
    composer.block(titledPanel(QStringLiteral("RÉSUMÉ DU COMPTE"), panelTitle, 12, [&](double width) {
        return buildCardRow({ { format::amountFcfa(invoiced), QStringLiteral("Total Facturé"), rgb(color::blue) },
                                { format::amountFcfa(paid), QStringLiteral("Total Payé"), rgb(color::green) },
                                { format::amountFcfa(remaining), QStringLiteral("Reste à Payer"),
                                    rgb(remaining > 0 ? color::red : color::green) } },
            width, true);
    }));

    composer.space(24);
    Table sales;
    sales.weights = { 1, 2, 2, 2, 2, 1.5 };
    sales.headers = { QStringLiteral("N°"), QStringLiteral("Date"), QStringLiteral("Total Facturé"), QStringLiteral("Total Payé"),
        QStringLiteral("Reste"), QStringLiteral("Statut") };
    sales.headerColor = primary;
    for (const Vente& v : ventes) {
        // A sale with no id, or one missing from paidByVente, counts as nothing paid.
        const double paidOnSale = v.id ? paidByVente.value(*v.id, 0.0) : 0.0;
        // A sale shows Terminée only when the amount paid equals its total exactly. A partial
        // amount, or a larger one, shows En cours.
        const bool done = paidOnSale == v.total;
        sales.rows.append({
            Cell { QStringLiteral("#") + (v.id ? QString::number(*v.id) : QString()) },
            Cell { format::date(v.date) },
            Cell { format::amountFcfa(v.total) },
            Cell { format::amountFcfa(paidOnSale) },
            Cell { format::amountFcfa(v.total - paidOnSale) },
            Cell { done ? QStringLiteral("Terminée") : QStringLiteral("En cours"),
                { 10, false, rgb(done ? color::green : color::red) } },
        });
    }
    // Rows are added in the order of ventes. The composer may split the table between pages,
    // repeating the header row on each page.
    composer.table(sales);

    // The history section appears only when there are payments. Its title is kept with the table
    // that follows it.
    if (!payments.isEmpty()) {
        composer.space(24);
        composer.block(sectionTitle(QStringLiteral("HISTORIQUE DES PAIEMENTS"), primary), true);
        composer.space(12);
        Table history;
        history.weights = { 1, 2, 2, 2 };
        history.headers = { QStringLiteral("N°"), QStringLiteral("Vente"), QStringLiteral("Montant"), QStringLiteral("Date") };
        history.headerColor = primary;
        for (const Payment& p : payments) {
            history.rows.append({
                Cell { QStringLiteral("#") + (p.id ? QString::number(*p.id) : QString()) },
                Cell { QStringLiteral("Vente N°") + QString::number(p.venteId) },
                Cell { format::amountFcfa(p.amount) },
                Cell { format::dateTime(QDateTime::fromMSecsSinceEpoch(p.createdAt.value_or(0))) },
            });
        }
        composer.table(history);
        composer.space(24);
    }
    // The title is the header title and today's date joined by a space. The file name is dated by
    // datedFileName.
    return composer.finish(info.title + QLatin1Char(' ') + info.number, datedFileName(QStringLiteral("etat_de_compte")));
}

PrintModule::Document PrintModule::buildData(
    const Boutique& boutique, const QList<QStringList>& rows, const QStringList& headers, const QString& subtitle)
{
    const QColor primary = getPrimaryColor(boutique, rgb(color::teal));
    const HeaderInfo info { QStringLiteral("LISTE DES UTILISATEURS"), today() };
    PageComposer composer = startDocument(boutique, info, primary);

    composer.space(24);
    composer.block(buildPanel(PanelStyle {}, page::contentWidth, [&](double width) {
        TextStack text(width);
        // The heading text is fixed and uppercased at run time. It is coloured teal rather than
        // the shop's primary colour.
        text.addParagraph(QStringLiteral("Rapport des utilisateurs").toUpper(), { 18, true, rgb(color::teal) });
        text.addParagraph(subtitle, { 12, false, rgb(color::secondary) }, 8);
        return textBlock(text);
    }));

    composer.space(24);
    // The column count is the largest of the header count and every row's length. For example,
    // three headers and one row of five cells give five equal columns.
    qsizetype columns = headers.size();
    for (const QStringList& row : rows)
        columns = std::max(columns, row.size());
    Table table;
    // At least one column is kept even when there are no headers and no rows, so weights is never
    // empty.
    table.weights = QList<double>(std::max<qsizetype>(columns, 1), 1.0);
    table.headers = headers;
    table.headerColor = primary;
    for (const QStringList& row : rows) {
        QList<Cell> cells;
        // Every cell is left-aligned. A row shorter than the column count simply has fewer cells.
        for (const QString& text : row)
            cells << Cell { text, { 10 }, Qt::AlignLeft };
        table.rows << cells;
    }
    composer.table(table);
    return composer.finish(info.title + QLatin1Char(' ') + info.number, datedFileName(QStringLiteral("liste_utilisateurs")));
}

PrintModule::Document PrintModule::buildStatistiques(const Boutique& boutique, const StatistiquesData& s)
{
    const QColor primary = getPrimaryColor(boutique, rgb(color::teal));
    const HeaderInfo info { QStringLiteral("RAPPORT STATISTIQUES"), today() };
    PageComposer composer = startDocument(boutique, info, primary);
    // One 16-point bold title style in the shop colour is shared by every panel of the report.
    const TextStyle titleStyle { 16, true, primary };

    // Builds a titled panel. Any notes become one small grey text block first, then each list of
    // cards becomes one card row, all stacked with 12-point gaps.
    const auto panel = [&](const QString& title, const QStringList& notes, const QList<QList<CardInfo>>& cardRows) {
        return titledPanel(title, titleStyle, 12, [&](double width) {
            QList<Block> rowBlocks;
            if (!notes.isEmpty()) {
                TextStack text(width);
                for (const QString& note : notes)
                    text.addParagraph(note, { 9, false, rgb(color::secondary) });
                rowBlocks << textBlock(text);
            }
            for (const QList<CardInfo>& cards : cardRows)
                rowBlocks << buildCardRow(cards, width, false);
            return stack(rowBlocks, 12);
        });
    };
    // Keeps a period's title, notes and card rows together, so that the whole panel, its head and
    // its tail can all be built from the same pieces.
    struct PeriodPanel {
        QString title;
        QStringList notes;
        QList<QList<CardInfo>> rows;
    };
    // The note reads as the period label, compared with the previous period's label, followed by
    // the coverage text. The cards form two rows of three, and each card carries its change
    // against the previous period.
    const auto periodPanel = [&](const StatistiquesPeriode& p) {
        const ChiffresPeriode& a = p.actuel;
        return PeriodPanel { p.titre,
            { QStringLiteral("Période : %1 — comparée au %2 · %3")
                    .arg(p.libelle, p.libellePrecedent, reporting::couvertureText(a.couverture)) },
            { { card(format::truncatedF(a.ventes), QStringLiteral("Ventes"), rgb(color::blue), p.ventes),
                  card(format::truncatedF(a.depenses), QStringLiteral("Dépenses"), rgb(color::red), p.depenses),
                  card(format::truncatedF(a.benefices), QStringLiteral("Bénéfices"), profitColor(a.benefices), p.benefices) },
                { card(format::truncatedF(a.margeBrute), QStringLiteral("Marge estimée"), rgb(color::blue), p.margeBrute),
                    card(format::truncatedF(a.margeReelle), QStringLiteral("Marge réelle"), rgb(color::teal), p.margeReelle),
                    card(format::percent1(a.tauxMarge), QStringLiteral("Taux de Marge"), rgb(color::orange), p.tauxMarge) } } };
    };

    composer.space(24);
    // The first period panel follows the fixed 24-point space. Each later one follows a space that
    // may shrink from 16 to 8 points.
    for (qsizetype i = 0; i < s.periodes.size(); ++i) {
        if (i > 0)
            composer.shrinkableSpace(16, 8); // closer panels rather than one alone on a page
        // a period's panel may part between its two rows of cards rather than leave a page half blank
        const PeriodPanel p = periodPanel(s.periodes.at(i));
        // The head keeps the notes and only the first card row. The tail is titled with " (suite)"
        // and holds the remaining rows without notes, so a panel parted across pages still names
        // its period on the next page.
        composer.splittableBlock(panel(p.title, p.notes, p.rows), panel(p.title, p.notes, p.rows.mid(0, 1)),
            panel(p.title + QStringLiteral(" (suite)"), {}, p.rows.mid(1)));
    }
    // The three summary panels are built first, then each is placed after a shrinkable space. As
    // plain blocks, each moves whole to the next page when it does not fit.
    QList<Block> panels;
    panels << panel(QStringLiteral("INVENTAIRE & STOCK"), {},
        { { { QString::number(s.totalProduits), QStringLiteral("Total Produits"), rgb(color::blue) },
            { QString::number(s.produitsEnStock), QStringLiteral("En Stock"), rgb(color::green) },
            { QString::number(s.produitsStockFaible), QStringLiteral("Stock Faible"), rgb(color::orange) } } });
    panels << panel(QStringLiteral("RÉSEAU COMMERCIAL"), {},
        { { { QString::number(s.totalClients), QStringLiteral("Clients"), rgb(color::blue) },
            { QString::number(s.totalFournisseurs), QStringLiteral("Fournisseurs"), rgb(color::purple) },
            { QString::number(s.totalCategories), QStringLiteral("Catégories"), rgb(color::teal) },
            { format::truncatedF(s.creances), QStringLiteral("Créances clients"), rgb(s.creances > 0 ? color::red : color::green),
                clientsText(s.clientsDebiteurs) } } });
    panels << panel(QStringLiteral("RÉSUMÉ GLOBAL"), {},
        { { { format::truncatedF(s.ventesTotal), QStringLiteral("Total Ventes"), rgb(color::green) },
              { format::truncatedF(s.depensesTotal), QStringLiteral("Total Dépenses"), rgb(color::red) },
              { format::truncatedF(s.beneficesGlobal), QStringLiteral("Bénéfices Totaux"), profitColor(s.beneficesGlobal) } },
            { { format::truncatedF(s.margeBruteGlobale), QStringLiteral("Marge estimée totale"), rgb(color::blue) },
                { format::percent1(s.tauxMargeGlobal), QStringLiteral("Taux de Marge Global"), rgb(color::orange) } } });
    for (const Block& block : std::as_const(panels)) {
        composer.shrinkableSpace(16, 8);
        composer.block(block);
    }
    composer.space(24);
    return composer.finish(info.title + QLatin1Char(' ') + info.number, datedFileName(QStringLiteral("rapport_statistiques")));
}

// a holds the current period's figures and b the previous period's. Every card's change is
// computed from the pair.
PrintModule::Document PrintModule::buildRentabilite(const Boutique& boutique, const reporting::RentabiliteRapport& r)
{
    const QColor primary = getPrimaryColor(boutique, rgb(color::teal));
    const HeaderInfo info { QStringLiteral("ANALYSE DE RENTABILITÉ"), today() };
    PageComposer composer = startDocument(boutique, info, primary);
    const reporting::RentabiliteFigures& a = r.actuel;
    const reporting::RentabiliteFigures& b = r.precedent;

    composer.space(24);
    composer.block(buildPanel(PanelStyle {}, page::contentWidth, [&](double width) {
        TextStack text(width);
        text.addParagraph(reporting::periodeLabel(r), { 13, true, primary });
        text.addParagraph(reporting::comparaisonLabel(r), { 10, false, rgb(color::secondary) }, 4);
        text.addParagraph(reporting::couvertureText(a.couverture), { 10, false, rgb(color::secondary) }, 2);
        return textBlock(text);
    }));
    composer.space(16);
    using reporting::Sens;
    // Five cards in one row across the full content width.
    composer.block(buildCardRow({ card(format::amountF(a.chiffreAffaires), QStringLiteral("Chiffre d'Affaires"), rgb(color::teal),
                                      reporting::evolution(a.chiffreAffaires, b.chiffreAffaires)),
                                    card(format::amountF(a.margeBrute), QStringLiteral("Marge estimée"), rgb(color::blue),
                                        reporting::evolution(a.margeBrute, b.margeBrute)),
                                    card(format::amountF(a.margeReelle), QStringLiteral("Marge réelle"), rgb(color::indigo),
                                        reporting::evolution(a.margeReelle, b.margeReelle)),
                                    card(format::amountF(a.benefices), QStringLiteral("Bénéfices"), profitColor(a.benefices),
                                        reporting::evolution(a.benefices, b.benefices)),
                                    card(format::amountF(a.depenses), QStringLiteral("Dépenses"), rgb(color::orange),
                                        reporting::evolution(a.depenses, b.depenses, Sens::Baisse)) },
        page::contentWidth, false, 12, 8));

    composer.space(24);
    // Kept with the table below it, like every section title in this file.
    composer.block(sectionTitle(QStringLiteral("DÉTAIL DE LA RENTABILITÉ"), primary), true);
    composer.space(12);
    Table detail;
    detail.weights = { 2, 1.5, 1.6, 1.3, 1.4 };
    detail.headers = { QStringLiteral("Indicateur"), QStringLiteral("Montant (FCFA)"), QStringLiteral("Pourcentage"),
        QStringLiteral("Tendance"), QStringLiteral("Statut") };
    detail.headerColor = primary;
    // The indicator is bold and left-aligned. The amount is right-aligned with French digit
    // grouping, and the trend and status are each coloured by their own ton.
    for (const reporting::LigneTableau& l : r.tableau)
        detail.rows.append({ Cell { l.indicateur, { 10, true }, Qt::AlignLeft }, amountCell(format::frenchGrouped(l.montant)),
            Cell { format::percent1(l.pourcentage) }, Cell { l.tendance, { 10, true, tonColor(l.tonTendance) } },
            Cell { l.statut, { 10, true, tonColor(l.tonStatut) } } });
    composer.table(detail);

    composer.space(24);
    composer.block(sectionTitle(QStringLiteral("ÉVOLUTION DES DOUZE DERNIERS MOIS"), primary), true);
    composer.space(12);
    Table months;
    months.weights = { 1, 1 };
    months.headers = { QStringLiteral("Mois"), QStringLiteral("Bénéfice estimé (FCFA)") };
    months.headerColor = primary;
    // Each month's amount is green or red according to its own sign, using the same rule as
    // profitColor.
    for (const reporting::MoisBenefice& m : r.evolution)
        months.rows.append({ Cell { reporting::moisTexte(m.debut) },
            amountCell(format::frenchGrouped(m.benefice), { 10, false, profitColor(m.benefice) }) });
    composer.table(months);

    composer.space(24);
    composer.block(sectionTitle(QStringLiteral("TOP PRODUITS RENTABLES"), primary), true);
    composer.space(12);
    // With no products, a grey message replaces the table. The section title, kept with what
    // follows, then stays with that message.
    if (r.topProduits.isEmpty()) {
        TextStack none(page::contentWidth);
        none.addParagraph(QStringLiteral("Aucune donnée disponible"), { 10, false, rgb(color::secondary) });
        composer.block(textBlock(none));
    } else {
        Table top;
        top.weights = { 2.6, 1.6 };
        top.headers = { QStringLiteral("Produit"), QStringLiteral("Bénéfice estimé (FCFA)") };
        top.headerColor = primary;
        for (const reporting::ProduitBenefice& p : r.topProduits)
            top.rows.append({ Cell { p.produit, { 10 }, Qt::AlignLeft }, amountCell(format::frenchGrouped(p.benefice)) });
        composer.table(top);
    }
    composer.space(24);
    return composer.finish(info.title + QLatin1Char(' ') + info.number, datedFileName(QStringLiteral("analyse_rentabilite")));
}

PrintModule::Document PrintModule::buildDepenses(const Boutique& boutique, const ListeDepenses& l)
{
    const QColor primary = getPrimaryColor(boutique, rgb(color::teal));
    const HeaderInfo info { QStringLiteral("LISTE DES DÉPENSES"), today() };
    PageComposer composer = startDocument(boutique, info, primary);

    composer.space(24);
    composer.block(buildPanel(PanelStyle {}, page::contentWidth, [&](double width) {
        TextStack text(width);
        text.addParagraph(QStringLiteral("STATISTIQUES DES DÉPENSES"), { 14, true, primary });
        // The filters line shows l.filtres as given, after a fixed "Filtres : " prefix.
        text.addParagraph(QStringLiteral("Filtres : ") + l.filtres, { 10, false, rgb(color::secondary) }, 4);
        Block heading = textBlock(text);
        return stack({ heading,
                         buildCardRow({ { format::amountF(l.total), QStringLiteral("Total Dépenses"), rgb(color::red) },
                                          { QString::number(l.nombre), QStringLiteral("Nombre"), rgb(color::teal) },
                                          { format::amountF(l.moyenne), QStringLiteral("Moyenne"), rgb(color::teal) },
                                          { format::amountF(l.plusElevee), QStringLiteral("Plus élevée"), rgb(color::orange) } },
                             width, false) },
            12);
    }));
    composer.space(24);
    // An empty list prints a grey message in place of the table.
    if (l.lignes.isEmpty()) {
        TextStack none(page::contentWidth);
        none.addParagraph(QStringLiteral("Aucune dépense trouvée"), { 11, false, rgb(color::secondary) });
        composer.block(textBlock(none));
    } else {
        Table table;
        table.weights = { 1, 1.6, 4, 1.8, 1.6 };
        table.headers = { QStringLiteral("ID"), QStringLiteral("Date"), QStringLiteral("Description"), QStringLiteral("Montant"),
            QStringLiteral("Créé le") };
        table.headerColor = primary;
        for (const QStringList& row : l.lignes) {
            QList<Cell> cells;
            // Alignment is chosen by column index. Column 2 (Description) is left-aligned, column
            // 3 (Montant) is right-aligned, and every other column is centred. This relies on each
            // row following the five-column order of the headers.
            for (qsizetype i = 0; i < row.size(); ++i)
                cells << Cell { row.at(i), { 10 }, i == 2 ? Qt::AlignLeft : i == 3 ? Qt::AlignRight : Qt::AlignHCenter };
            table.rows << cells;
        }
        composer.table(table);
    }
    composer.space(24);
    return composer.finish(info.title + QLatin1Char(' ') + info.number, datedFileName(QStringLiteral("liste_depenses")));
}

PrintModule::Document PrintModule::buildCloture(const Boutique& boutique, const Cloture& c)
{
    const QColor primary = getPrimaryColor(boutique, rgb(color::teal));
    // c.jour is parsed as an ISO date. When it is valid, the header shows it as dd/MM/yyyy and the
    // file name uses the ISO form. Otherwise the raw text is shown and the file name ends in
    // "jour".
    const QDate jour = QDate::fromString(c.jour, Qt::ISODate);
    const QString jourTexte = jour.isValid() ? jour.toString(QStringLiteral("dd/MM/yyyy")) : c.jour;
    const HeaderInfo info { QStringLiteral("CLÔTURE DE CAISSE"), jourTexte };
    PageComposer composer = startDocument(boutique, info, primary);
    // figuresDe supplies the totals per payment mode and the total collected. ecartTon classifies
    // the difference between counted and expected cash.
    const sales::ClotureFigures f = sales::figuresDe(c);
    const sales::EcartTon ton = sales::ecartTon(c.ecart);

    composer.space(24);
    composer.block(buildPanel(PanelStyle {}, page::contentWidth, [&](double width) {
        TextStack text(width);
        text.addParagraph(QStringLiteral("JOURNÉE DU %1").arg(jourTexte), { 14, true, primary });
        text.addParagraph(QStringLiteral("Caissier : ") + c.caissier, { 10, false, rgb(color::secondary) }, 4);
        Block heading = textBlock(text);
        return stack(
            { heading,
                buildCardRow({ { QString::number(c.nombreVentes), QStringLiteral("Ventes"), rgb(color::teal) },
                                 { format::groupedF(c.totalVentes), QStringLiteral("Total des ventes"), primary },
                                 { format::groupedF(c.attendu), QStringLiteral("Espèces attendues"), rgb(color::indigo) },
                                 { format::groupedF(c.ecart), QStringLiteral("Écart"),
                                     rgb(ton == sales::EcartTon::Juste          ? color::teal
                                             : ton == sales::EcartTon::Manquant ? color::red
                                                                                : color::orange) } },
                    width, false) },
            12);
    }));
    composer.space(24);

    Table modes;
    modes.weights = { 3, 2 };
    modes.headers = { QStringLiteral("Paiements reçus"), QStringLiteral("Montant") };
    modes.headerColor = primary;
    // One row per payment mode in the order of f.parMode, then a bold total row, which always
    // comes last.
    for (const auto& [mode, montant] : f.parMode)
        modes.rows << QList<Cell> { Cell { mode, { 10 }, Qt::AlignLeft }, amountCell(format::groupedFcfa(montant)) };
    modes.rows << QList<Cell> { Cell { QStringLiteral("Total encaissé"), { 10, true }, Qt::AlignLeft },
        amountCell(format::groupedFcfa(f.encaisse), { 10, true }) };
    composer.table(modes);
    composer.space(18);

    Table caisse;
    caisse.weights = { 3, 2 };
    caisse.headers = { QStringLiteral("Caisse"), QStringLiteral("Montant") };
    caisse.headerColor = primary;
    // The five cash lines appear in this fixed order. The Écart row alone is bold, picked out by
    // comparing its label.
    const QList<QPair<QString, double>> lignes { { QStringLiteral("Espèces reçues"), c.especes },
        { QStringLiteral("Dépenses du jour"), c.depenses }, { QStringLiteral("Espèces attendues"), c.attendu },
        { QStringLiteral("Espèces comptées"), c.compte }, { QStringLiteral("Écart"), c.ecart } };
    for (const auto& [label, montant] : lignes)
        caisse.rows << QList<Cell> { Cell { label, { 10, label == QStringLiteral("Écart") }, Qt::AlignLeft },
            amountCell(format::groupedFcfa(montant), { 10, label == QStringLiteral("Écart") }) };
    composer.table(caisse);
    composer.space(18);

    TextStack closed(page::contentWidth);
    // " par " and the name are added only when the name is not blank after trimming. Otherwise
    // nothing is appended.
    const QString par = c.clotureParNom.trimmed().isEmpty() ? QString() : QStringLiteral(" par ") + c.clotureParNom;
    // A closing with no createdAt shows "-" in place of the time.
    closed.addParagraph(
        QStringLiteral("Clôturée le %1%2")
            .arg(c.createdAt ? format::dateTimeAt(QDateTime::fromMSecsSinceEpoch(*c.createdAt)) : QStringLiteral("-"), par),
        { 10, false, rgb(color::secondary) });
    composer.block(textBlock(closed));
    composer.space(24);
    // The title uses the formatted day. The file name uses the ISO day, or "jour" when the day
    // could not be parsed.
    return composer.finish(info.title + QLatin1Char(' ') + info.number,
        QStringLiteral("cloture_caisse_%1.pdf").arg(jour.isValid() ? jour.toString(Qt::ISODate) : QStringLiteral("jour")));
}

} // namespace velmora
