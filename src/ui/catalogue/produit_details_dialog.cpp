/*
 * Builds the read-only product card from one Produit and its category name, which the caller
 * resolves. Price, quantity with unit and stock status are computed once and reused across the
 * cards. A picture frame comes first, but only when the product has an image path. Four cards of
 * rows follow, then a close button and two buttons that only emit editRequested or deleteRequested
 * for the opening screen to handle.
 */
#include "ui/catalogue/produit_details_dialog.h"

#include "catalogue/produit_rules.h"
#include "ui/catalogue/produit_image.h"
#include "ui/components/style.h"
#include "util/format.h"

#include <QFrame>
#include <QVBoxLayout>

namespace velmora::ui {

ProduitDetailsDialog::ProduitDetailsDialog(QWidget* context, const Produit& produit, const QString& categorie)
    : DetailsDialog(
        context, { QStringLiteral("inventory"), QStringLiteral("Détails du produit"), produit.nom, 480, 600, 0.9, 8, 120 })
{
    setObjectName(QStringLiteral("produitDetailsDialog"));
    // uniteOrDefault supplies a unit when the product has none, so the quantity and the alert
    // threshold read as a number followed by a unit.
    const QString unite = catalogue::uniteOrDefault(produit.unite);
    const QString prix = format::whole(produit.prix) + QStringLiteral(" F CFA");
    const QString quantite = QStringLiteral("%1 %2").arg(produit.quantiteEnStock).arg(unite);
    const QString statut = catalogue::stockStatusText(catalogue::stockStatus(produit.quantiteEnStock));

    if (produit.imagePath) {
        auto* frame = new QFrame;
        frame->setObjectName(QStringLiteral("pictureFrame"));
        // The 200-pixel picture sits centred in a fixed 400 by 400 frame.
        frame->setFixedSize(400, 400);
        frame->setStyleSheet(style::frameCss(QStringLiteral("#pictureFrame"), style::card(), 12));
        auto* inFrame = new QVBoxLayout(frame);
        auto* picture = new PicturePreview;
        picture->setObjectName(QStringLiteral("detailsPicture"));
        picture->setFixedSize(200, 200);
        picture->setPath(*produit.imagePath);
        inFrame->addWidget(picture, 0, Qt::AlignCenter);
        column()->addWidget(frame, 0, Qt::AlignHCenter);
    }

    QVBoxLayout* card = addCard(QStringLiteral("Informations de base"), QStringLiteral("info"));
    addRow(card, QStringLiteral("Nom"), produit.nom, QStringLiteral("nomValue"));
    addRow(card, QStringLiteral("Description"), produit.description, QStringLiteral("descriptionValue"));
    addRow(card, QStringLiteral("Catégorie"), categorie, QStringLiteral("categorieValue"));

    card = addCard(QStringLiteral("Prix et stock"), QStringLiteral("attach_money"));
    addRow(card, QStringLiteral("Prix unitaire"), prix, QStringLiteral("prixValue"));
    addRow(card, QStringLiteral("Quantité en stock"), quantite, QStringLiteral("quantiteValue"));
    addRow(card, QStringLiteral("Statut du stock"), statut, QStringLiteral("statutValue"));

    card = addCard(QStringLiteral("Informations système"), QStringLiteral("settings"));
    // A product without an id shows "-" for both the id and the barcode derived from it.
    addRow(card, QStringLiteral("ID du produit"), produit.id ? QString::number(*produit.id) : QStringLiteral("-"),
        QStringLiteral("idValue"));
    addRow(card, QStringLiteral("Code-barres"), produit.id ? catalogue::barcode(*produit.id) : QStringLiteral("-"),
        QStringLiteral("barcodeValue"));
    addRow(card, QStringLiteral("Créé le"), produit.createdAt ? format::dateFromMs(*produit.createdAt) : QStringLiteral("-"),
        QStringLiteral("createdAtValue"));
    // The modification row is added only when the product has an update time.
    if (produit.updatedAt)
        addRow(card, QStringLiteral("Modifié le"), format::dateFromMs(*produit.updatedAt), QStringLiteral("updatedAtValue"));

    card = addCard(QStringLiteral("Valeur du stock"), QStringLiteral("account_balance_wallet"));
    // These rows repeat the price and quantity without object names, so the named labels above
    // stay the only ones with those names.
    addRow(card, QStringLiteral("Prix unitaire"), prix);
    addRow(card, QStringLiteral("Quantité en stock"), quantite);
    addRow(card, QStringLiteral("Valeur totale"),
        format::whole(produit.prix * static_cast<double>(produit.quantiteEnStock)) + QStringLiteral(" F CFA"),
        QStringLiteral("valeurValue"));
    // kSeuilAlerte is shown with the product's unit, e.g. a threshold of 5 reads "5 kg".
    addRow(card, QStringLiteral("Seuil d'alerte"), QStringLiteral("%1 %2").arg(catalogue::kSeuilAlerte).arg(unite),
        QStringLiteral("seuilValue"));
    column()->addStretch();

    addCloseButton();
    addActionButton(QStringLiteral("Modifier"), QStringLiteral("modifierButton"), style::blue(), QStringLiteral("edit"),
        [this] { Q_EMIT editRequested(); });
    addActionButton(QStringLiteral("Supprimer"), QStringLiteral("supprimerButton"), style::danger(), QStringLiteral("delete"),
        [this] { Q_EMIT deleteRequested(); });
}

} // namespace velmora::ui
