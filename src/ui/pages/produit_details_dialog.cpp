/*
 * Builds a read-only overlay for one product: a header with a close button, a scrollable column
 * holding an optional picture and four info cards, and a footer with Fermer, Modifier and
 * Supprimer. Every value is formatted once in the constructor from the given Produit and category
 * name, so the dialog never refreshes afterwards. Modifier and Supprimer close the dialog as
 * accepted and then emit editRequested or deleteRequested. The edit or delete itself is left to
 * whoever listens to those signals.
 */
#include "ui/pages/produit_details_dialog.h"

#include "catalogue/produit_rules.h"
#include "ui/components/style.h"
#include "ui/pages/catalogue_form_dialog.h"
#include "ui/pages/produit_image.h"
#include "util/format.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora::ui {

ProduitDetailsDialog::ProduitDetailsDialog(QWidget* context, const Produit& produit, const QString& categorie)
    : OverlayDialog(context)
{
    using namespace catalogue_ui;
    setObjectName(QStringLiteral("produitDetailsDialog"));
    setWindowTitle(QStringLiteral("Détails du produit"));
    setDismissible(true);
    setBarrierColor(QColor(0, 0, 0, 77));
    setBlurRadius(8);
    setBoxConstraints({ 480, 600, 0, INT_MAX, 0.95, 0.9 });
    setBoxPreferredSize(QSize(600, 10000));

    auto* outer = new QVBoxLayout(box());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    QToolButton* close = nullptr;
    // dialogHeader hands back its close button through the out-parameter, and the connect below
    // needs that pointer to be set.
    outer->addWidget(dialogHeader(QStringLiteral("inventory"), QStringLiteral("Détails du produit"), produit.nom, &close));
    connect(close, &QToolButton::clicked, this, [this] { done(QDialog::Rejected); });

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(12);

    // The unit, price and status strings are computed once because two cards reuse them; for
    // example, a quantity of 12 with unit kg gives "12 kg".
    const QString unite = catalogue::uniteOrDefault(produit.unite);
    const QString prix = format::whole(produit.prix) + QStringLiteral(" F CFA");
    const QString quantite = QStringLiteral("%1 %2").arg(produit.quantiteEnStock).arg(unite);
    const QString statut = catalogue::stockStatusText(catalogue::stockStatus(produit.quantiteEnStock));

    // The picture frame is added only when the product has an image path; a 200 by 200 preview
    // sits centred inside a fixed 400 by 400 white frame.
    if (produit.imagePath) {
        auto* frame = new QFrame;
        frame->setObjectName(QStringLiteral("pictureFrame"));
        frame->setFixedSize(400, 400);
        frame->setStyleSheet(QStringLiteral("#pictureFrame { border: 1px solid %1; border-radius: 12px; background: white; }")
                                 .arg(style::css(style::border())));
        auto* inFrame = new QVBoxLayout(frame);
        auto* picture = new PicturePreview;
        picture->setObjectName(QStringLiteral("detailsPicture"));
        picture->setFixedSize(200, 200);
        picture->setPath(*produit.imagePath);
        inFrame->addWidget(picture, 0, Qt::AlignCenter);
        column->addWidget(frame, 0, Qt::AlignHCenter);
    }

    // Each infoCard call resets rows to the new card's layout, so every addInfoRow lands in the
    // card added most recently.
    QVBoxLayout* rows = nullptr;
    column->addWidget(infoCard(QStringLiteral("Informations de base"), QStringLiteral("info"), &rows));
    addInfoRow(rows, QStringLiteral("Nom"), produit.nom, QStringLiteral("nomValue"));
    addInfoRow(rows, QStringLiteral("Description"), produit.description, QStringLiteral("descriptionValue"));
    addInfoRow(rows, QStringLiteral("Catégorie"), categorie, QStringLiteral("categorieValue"));

    column->addWidget(infoCard(QStringLiteral("Prix et stock"), QStringLiteral("attach_money"), &rows));
    addInfoRow(rows, QStringLiteral("Prix unitaire"), prix, QStringLiteral("prixValue"));
    addInfoRow(rows, QStringLiteral("Quantité en stock"), quantite, QStringLiteral("quantiteValue"));
    addInfoRow(rows, QStringLiteral("Statut du stock"), statut, QStringLiteral("statutValue"));

    column->addWidget(infoCard(QStringLiteral("Informations système"), QStringLiteral("settings"), &rows));
    // A product without an id shows "-" for both its id and its barcode, because the barcode is
    // derived from the id.
    addInfoRow(rows, QStringLiteral("ID du produit"), produit.id ? QString::number(*produit.id) : QStringLiteral("-"),
        QStringLiteral("idValue"));
    addInfoRow(rows, QStringLiteral("Code-barres"), produit.id ? catalogue::barcode(*produit.id) : QStringLiteral("-"),
        QStringLiteral("barcodeValue"));
    addInfoRow(rows, QStringLiteral("Créé le"), produit.createdAt ? format::dateFromMs(*produit.createdAt) : QStringLiteral("-"),
        QStringLiteral("createdAtValue"));
    // Unlike the creation date, which falls back to "-", the modification row is left out entirely
    // when there is no update time.
    if (produit.updatedAt)
        addInfoRow(rows, QStringLiteral("Modifié le"), format::dateFromMs(*produit.updatedAt), QStringLiteral("updatedAtValue"));

    column->addWidget(infoCard(QStringLiteral("Valeur du stock"), QStringLiteral("account_balance_wallet"), &rows));
    // These two rows repeat values from the price card and get no object name, so the named value
    // labels stay unique.
    addInfoRow(rows, QStringLiteral("Prix unitaire"), prix);
    addInfoRow(rows, QStringLiteral("Quantité en stock"), quantite);
    // The total is the price times the stock; for example, 1500 and 4 give 6000 before formatting.
    addInfoRow(rows, QStringLiteral("Valeur totale"),
        format::whole(produit.prix * static_cast<double>(produit.quantiteEnStock)) + QStringLiteral(" F CFA"),
        QStringLiteral("valeurValue"));
    addInfoRow(rows, QStringLiteral("Seuil d'alerte"), QStringLiteral("%1 %2").arg(catalogue::kSeuilAlerte).arg(unite),
        QStringLiteral("seuilValue"));
    column->addStretch();
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(20, 12, 20, 16);
    footer->addStretch();
    QPushButton* fermer = textButton(QStringLiteral("Fermer"), QStringLiteral("fermerButton"), style::textMedium());
    QPushButton* modifier
        = filledButton(QStringLiteral("Modifier"), QStringLiteral("modifierButton"), style::blue(), QStringLiteral("edit"));
    QPushButton* supprimer
        = filledButton(QStringLiteral("Supprimer"), QStringLiteral("supprimerButton"), style::red(), QStringLiteral("delete"));
    footer->addWidget(fermer);
    footer->addWidget(modifier);
    footer->addWidget(supprimer);
    outer->addLayout(footer);

    connect(fermer, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    // The dialog closes before the signal is emitted, so a listener that opens another dialog does
    // so after this one has been dismissed.
    connect(modifier, &QPushButton::clicked, this, [this] {
        done(QDialog::Accepted);
        Q_EMIT editRequested();
    });
    connect(supprimer, &QPushButton::clicked, this, [this] {
        done(QDialog::Accepted);
        Q_EMIT deleteRequested();
    });
}

} // namespace velmora::ui
