#pragma once

#include "catalogue/produit.h"
#include "ui/components/data_table.h"

#include <QHash>
#include <QList>
#include <QString>

namespace velmora::ui {

// One line of a sale or a request as its table shows it.
struct ProductLineCells {
    QString produit;
    QString quantite;
    QString prixUnitaire;
    QString total;
};

// The table of the product lines of a sale or a request, under the four given headings (product,
// quantity, unit price, total): the product's name and the line's total in bold; rowHeight, when
// given, replaces the default height of the rows.
DataTable* productLinesTable(const QList<TableColumn>& columns, const QList<ProductLineCells>& lines, int rowHeight = 0);

// The cells of each line: the product named from produits ("Produit inconnu" when it is not there),
// the amounts written by amount.
template <class Detail>
QList<ProductLineCells> productLineCells(const QList<Detail>& details, const QList<Produit>& produits, QString (*amount)(double))
{
    QHash<qint64, QString> names;
    for (const Produit& p : produits)
        if (p.id && !names.contains(*p.id))
            names.insert(*p.id, p.nom);
    QList<ProductLineCells> out;
    out.reserve(details.size());
    for (const Detail& d : details)
        out.append({ names.value(d.produitId, QStringLiteral("Produit inconnu")), QString::number(d.quantite),
            amount(d.prixUnitaire), amount(d.total) });
    return out;
}

} // namespace velmora::ui
