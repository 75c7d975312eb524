// Account statement, users list and statistics report.
#include "documents/document_parts.h"
#include "documents/print_module.h"
#include "util/clock.h"
#include "util/format.h"

#include <cmath>

namespace velmora {

using namespace documents;

namespace {

QColor rgb(QRgb value) { return QColor::fromRgba(value); }

QString today() { return format::date(Clock::now()); }

QString datedFileName(const QString& prefix)
{
    return prefix + QLatin1Char('_') + Clock::now().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".pdf");
}

// A titled panel: the title, a gap, then the content.
Block titledPanel(const QString& title, const TextStyle& titleStyle, double gap, const std::function<Block(double)>& content)
{
    return buildPanel(PanelStyle {}, page::contentWidth, [&](double width) {
        TextStack heading(width);
        heading.addParagraph(title, titleStyle);
        Block titleBlock = textBlock(heading);
        titleBlock.height += gap;
        return stack({ titleBlock, content(width) });
    });
}

Block sectionTitle(const QString& title, const QColor& primary)
{
    TextStack text(page::contentWidth);
    text.addParagraph(title, { 14, true, primary });
    return textBlock(text);
}

QString wholeF(qint64 value) { return QString::number(value) + QStringLiteral(" F"); }

QColor profitColor(double value) { return rgb(value >= 0 ? color::green : color::red); }

} // namespace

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
        const double half = (width - 16) / 2;
        TextStack left(half);
        left.addParagraph(QStringLiteral("Nom: ") + client.nom, { 12, true });
        left.addParagraph(QStringLiteral("Email: ") + client.email, { 11 }, 4);
        TextStack right(half);
        right.addParagraph(QStringLiteral("Téléphone: ") + client.telephone, { 11 });
        right.addParagraph(QStringLiteral("Adresse: ") + client.adresse, { 11 }, 4);
        Block block;
        block.height = std::max(left.height(), right.height());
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
        const double paidOnSale = v.id ? paidByVente.value(*v.id, 0.0) : 0.0;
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
    composer.table(sales);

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
        text.addParagraph(QStringLiteral("Rapport des utilisateurs").toUpper(), { 18, true, rgb(color::teal) });
        text.addParagraph(subtitle, { 12, false, rgb(color::secondary) }, 8);
        return textBlock(text);
    }));

    composer.space(24);
    qsizetype columns = headers.size();
    for (const QStringList& row : rows)
        columns = std::max(columns, row.size());
    Table table;
    table.weights = QList<double>(std::max<qsizetype>(columns, 1), 1.0);
    table.headers = headers;
    table.headerColor = primary;
    for (const QStringList& row : rows) {
        QList<Cell> cells;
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
    const TextStyle titleStyle { 16, true, primary };

    const auto panel = [&](const QString& title, const QList<QList<CardInfo>>& cardRows) {
        return titledPanel(title, titleStyle, 16, [&](double width) {
            QList<Block> rowBlocks;
            for (const QList<CardInfo>& cards : cardRows)
                rowBlocks << buildCardRow(cards, width, false);
            return stack(rowBlocks, 12);
        });
    };
    const auto period = [&](const QString& title, qint64 ventes, qint64 depenses, double benefices, double marge, double taux) {
        return panel(title,
            { { { wholeF(ventes), QStringLiteral("Ventes"), rgb(color::blue) },
                  { wholeF(depenses), QStringLiteral("Dépenses"), rgb(color::red) },
                  { format::truncatedF(benefices), QStringLiteral("Bénéfices"), profitColor(benefices) } },
                { { format::truncatedF(marge), QStringLiteral("Marge Brute"), rgb(color::blue) },
                    { format::percent1(taux), QStringLiteral("Taux de Marge"), rgb(color::orange) } } });
    };

    const QList<Block> panels {
        period(QStringLiteral("CHIFFRES DE LA JOURNÉE"), s.ventesJour, s.depensesJour, s.beneficesJour, s.margeBruteJour,
            s.tauxMargeJour),
        period(
            QStringLiteral("CHIFFRES DU MOIS"), s.ventesMois, s.depensesMois, s.beneficesMois, s.margeBruteMois, s.tauxMargeMois),
        period(QStringLiteral("CHIFFRES DE L'ANNÉE"), s.ventesAnnee, s.depensesAnnee, s.beneficesAnnee, s.margeBruteAnnee,
            s.tauxMargeAnnee),
        panel(QStringLiteral("INVENTAIRE & STOCK"),
            { { { QString::number(s.totalProduits), QStringLiteral("Total Produits"), rgb(color::blue) },
                { QString::number(s.produitsEnStock), QStringLiteral("En Stock"), rgb(color::green) },
                { QString::number(s.produitsStockFaible), QStringLiteral("Stock Faible"), rgb(color::orange) } } }),
        panel(QStringLiteral("RÉSEAU COMMERCIAL"),
            { { { QString::number(s.totalClients), QStringLiteral("Clients"), rgb(color::blue) },
                { QString::number(s.totalFournisseurs), QStringLiteral("Fournisseurs"), rgb(color::purple) },
                { QString::number(s.totalCategories), QStringLiteral("Catégories"), rgb(color::teal) } } }),
        panel(QStringLiteral("RÉSUMÉ GLOBAL"),
            { { { wholeF(s.ventesTotal), QStringLiteral("Total Ventes"), rgb(color::green) },
                  { wholeF(s.depensesTotal), QStringLiteral("Total Dépenses"), rgb(color::red) },
                  { format::truncatedF(s.beneficesGlobal), QStringLiteral("Bénéfices Totaux"), profitColor(s.beneficesGlobal) } },
                { { format::truncatedF(s.margeBruteGlobale), QStringLiteral("Marge Brute Totale"), rgb(color::blue) },
                    { format::percent1(s.tauxMargeGlobal), QStringLiteral("Taux de Marge Global"), rgb(color::orange) } } }),
    };
    composer.space(24);
    for (qsizetype i = 0; i < panels.size(); ++i) {
        if (i > 0)
            composer.shrinkableSpace(16, 8); // closer panels rather than one alone on a page
        composer.block(panels.at(i));
    }
    composer.space(24);
    return composer.finish(info.title + QLatin1Char(' ') + info.number, datedFileName(QStringLiteral("rapport_statistiques")));
}

} // namespace velmora
