#pragma once

#include "catalogue/produit.h"
#include "documents/document.h"

#include <QList>
#include <QString>

#include <optional>

namespace velmora::documents {

// One product's labels: its name, price and the shop's own code, printed quantite times.
struct Etiquette {
    QString nom;
    double prix = 0;
    QString code; // the id padded to 8 digits
    int quantite = 0;
};

inline constexpr int kEtiquettesColonnes = 3;
inline constexpr int kEtiquettesLignes = 8;
inline constexpr int kEtiquettesParPage = kEtiquettesColonnes * kEtiquettesLignes;
// More than that in one print is refused.
inline constexpr int kEtiquettesMax = 50 * kEtiquettesParPage;

// The products that can have labels (those with an id and without a maker's code), one label
// each, in their order.
QList<Etiquette> etiquettesPossibles(const QList<Produit>& produits);

// Why a print of these labels is refused: "Choisissez au moins une étiquette" without any,
// "1200 étiquettes au plus par impression" beyond kEtiquettesMax; none when it can be printed.
std::optional<QString> refusEtiquettes(const QList<Etiquette>& etiquettes);

// A4 sheets of 3 x 8 labels (70 x 37 mm, no margins), filled row by row: each product's labels
// one after the other, in order. Each label holds the name (two lines at most), the price and
// the code as a Code 128 barcode with its digits under it. No page without labels.
Document buildEtiquettes(const QList<Etiquette>& etiquettes);

} // namespace velmora::documents
