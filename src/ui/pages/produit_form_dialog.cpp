/*
 * Builds the product create-or-edit form on top of CatalogueFormDialog. frameFor picks the titles
 * from whether a product was passed, and the constructor fills four or five sections with fields
 * prefilled from that product, each field followed by an error label. pickImage copies the chosen
 * file and remembers only the copy's path. save gathers the raw texts into a ProduitForm,
 * validates them, shows the per-field messages, builds the record stamped with the current time
 * and passes it to the save function. A non-empty answer is shown and keeps the dialog open;
 * otherwise the dialog closes as accepted.
 */
#include "ui/pages/produit_form_dialog.h"
#include "ui/pages/drop_down.h"

#include "catalogue/produit_images.h"
#include "catalogue/produit_rules.h"
#include "ui/components/dialogs.h"
#include "ui/components/icons.h"
#include "ui/components/style.h"
#include "ui/pages/produit_image.h"
#include "util/clock.h"
#include "util/format.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora::ui {

namespace {
// Only the texts and icon differ between the two modes; the width bounds and height fraction are
// the same for both.
CatalogueFormDialog::Frame frameFor(bool edit)
{
    CatalogueFormDialog::Frame f;
    f.icon = edit ? QStringLiteral("edit") : QStringLiteral("inventory");
    f.title = edit ? QStringLiteral("Modifier le produit") : QStringLiteral("Nouveau produit");
    f.subtitle = edit ? QStringLiteral("Modifiez les informations du produit") : QStringLiteral("Créez un nouveau produit");
    f.saveLabel = edit ? QStringLiteral("Modifier le produit") : QStringLiteral("Créer le produit");
    f.minWidth = 500;
    f.maxWidth = 700;
    f.maxHeightFraction = 0.9;
    return f;
}

// Formats an optional millisecond timestamp as a date, or "-" when it is absent.
QString msDate(const std::optional<qint64>& ms) { return ms ? format::dateFromMs(*ms) : QStringLiteral("-"); }
} // namespace

ProduitFormDialog::ProduitFormDialog(
    QWidget* context, const std::optional<Produit>& produit, const QList<Categorie>& categories, SaveFunction saveFunction)
    : CatalogueFormDialog(context, frameFor(produit.has_value()))
    , m_produit(produit)
    , m_saveFunction(std::move(saveFunction))
    , m_imagePath(produit && produit->imagePath ? *produit->imagePath : QString())
{
    setObjectName(QStringLiteral("produitFormDialog"));

    QVBoxLayout* base = addSection(QStringLiteral("Informations de base"), QStringLiteral("info"));
    m_nom = addLineField(base, QStringLiteral("Nom du produit"), QStringLiteral("nomField"), produit ? produit->nom : QString());
    m_nomError = addErrorLabel(base, QStringLiteral("nom"));
    m_description = addTextField(
        base, QStringLiteral("Description"), QStringLiteral("descriptionField"), produit ? produit->description : QString());
    m_descriptionError = addErrorLabel(base, QStringLiteral("description"));

    QVBoxLayout* price = addSection(QStringLiteral("Prix et stock"), QStringLiteral("attach_money"));
    m_prix = addLineField(price, QStringLiteral("Prix unitaire (F CFA)"), QStringLiteral("prixField"),
        produit ? format::shortestReal(produit->prix) : QString());
    // Input method hints only guide on-screen keyboards; the typed text is still checked by
    // validateProduitForm in save.
    m_prix->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_prixError = addErrorLabel(price, QStringLiteral("prix"));
    m_quantite = addLineField(price, QStringLiteral("Quantité en stock"), QStringLiteral("quantiteField"),
        produit ? QString::number(produit->quantiteEnStock) : QString());
    m_quantite->setInputMethodHints(Qt::ImhDigitsOnly);
    m_quantiteError = addErrorLabel(price, QStringLiteral("quantite"));

    QVBoxLayout* category = addSection(QStringLiteral("Catégorie et unité"), QStringLiteral("category"));
    addFieldLabel(category, QStringLiteral("Catégorie"));
    // With no categories, a plain label replaces the dropdown and m_categorie stays null, so save
    // sends no category id and hides the category error.
    if (categories.isEmpty()) {
        auto* none = new QLabel(QStringLiteral("Aucune catégorie disponible"));
        none->setObjectName(QStringLiteral("noCategorieLabel"));
        none->setMinimumHeight(38);
        none->setStyleSheet(QStringLiteral("QLabel { border: 1px solid %1; border-radius: 8px; padding: 6px 10px; color: %2;"
                                           " background: #FAFAFA; }")
                                .arg(style::css(style::border()), style::css(style::textMedium())));
        category->addWidget(none);
    } else {
        m_categorie = new DropDown;
        m_categorie->setObjectName(QStringLiteral("categorieCombo"));
        m_categorie->setMinimumHeight(38);
        // The selection stays at 0 unless a category's id matches the product's, so a new product,
        // or a product whose category is missing, starts on the first entry.
        int selected = 0;
        for (const Categorie& c : categories) {
            // A category without an id gets an invalid QVariant, and save then leaves categorieId
            // unset for it.
            m_categorie->addItem(c.nom, c.id ? QVariant(*c.id) : QVariant());
            if (produit && c.id && *c.id == produit->categorieId && selected == 0)
                selected = m_categorie->count() - 1;
        }
        m_categorie->setCurrentIndex(selected);
        category->addWidget(m_categorie);
    }
    m_categorieError = addErrorLabel(category, QStringLiteral("categorie"));
    m_unite = addLineField(category, QStringLiteral("Unité (kg, l, pcs...)"), QStringLiteral("uniteField"),
        produit && produit->unite ? *produit->unite : QString());
    m_uniteError = addErrorLabel(category, QStringLiteral("unite"));

    QVBoxLayout* image = addSection(QStringLiteral("Image du produit"), QStringLiteral("image"));
    m_preview = new PicturePreview(QStringLiteral("Aucune image sélectionnée"));
    m_preview->setObjectName(QStringLiteral("imagePreview"));
    m_preview->setFixedHeight(200);
    m_preview->setPath(m_imagePath);
    image->addWidget(m_preview);
    auto* pick = catalogue_ui::textButton(
        QStringLiteral("Sélectionner une image"), QStringLiteral("pickImageButton"), style::tealDeep());
    pick->setIcon(icons::icon(QStringLiteral("add_photo_alternate"), style::tealDeep(), 18));
    image->addWidget(pick, 0, Qt::AlignLeft);
    connect(pick, &QPushButton::clicked, this, &ProduitFormDialog::pickImage);

    // The system section with creation and modification dates exists only in edit mode.
    if (produit) {
        QVBoxLayout* system = addSection(QStringLiteral("Informations système"), QStringLiteral("schedule"));
        addInfoRow(system, QStringLiteral("Créé le"), msDate(produit->createdAt), QStringLiteral("createdAtValue"));
        addInfoRow(system, QStringLiteral("Modifié le"), msDate(produit->updatedAt), QStringLiteral("updatedAtValue"));
    }
    body()->addStretch();
    m_nom->setFocus();
}

void ProduitFormDialog::pickImage()
{
    const QString chosen = Dialogs::openFileName(this, QStringLiteral("Sélectionner une image"), QString(),
        QStringLiteral("Images (*.png *.jpg *.jpeg *.gif *.bmp *.webp)"));
    // An empty answer means the file picker was cancelled, and the current image is kept.
    if (chosen.isEmpty())
        return;
    QString error;
    // copyProduitImage returns an empty path on failure and fills error, which is shown while the
    // previous image stays selected.
    const QString copy = catalogue::copyProduitImage(chosen, &error);
    if (copy.isEmpty()) {
        showError(QStringLiteral("Erreur: %1").arg(error));
        return;
    }
    m_imagePath = copy;
    m_preview->setPath(copy);
}

void ProduitFormDialog::save()
{
    catalogue::ProduitForm form;
    form.nom = m_nom->text();
    form.description = m_description->toPlainText();
    form.prix = m_prix->text();
    form.quantite = m_quantite->text();
    // A category id is sent only when the dropdown exists, has a selection and that entry carries
    // a valid id.
    if (m_categorie && m_categorie->currentIndex() >= 0 && m_categorie->currentData().isValid())
        form.categorieId = m_categorie->currentData().toLongLong();
    form.unite = m_unite->text();
    // With no picture chosen, the form's imagePath stays unset rather than holding an empty
    // string.
    if (!m_imagePath.isEmpty())
        form.imagePath = m_imagePath;

    // Every error label is set again on each save attempt, so messages left over from an earlier
    // attempt are replaced.
    const catalogue::ProduitFormErrors errors = catalogue::validateProduitForm(form);
    setError(m_nomError, errors.nom);
    setError(m_descriptionError, errors.description);
    setError(m_prixError, errors.prix);
    setError(m_quantiteError, errors.quantite);
    setError(m_categorieError, m_categorie ? errors.categorie : QString()); // no dropdown, no message
    setError(m_uniteError, errors.unite);
    // Any validation error stops here, before a record is built or the save function is called.
    if (!errors.isEmpty())
        return;

    // The original product, if any, and the current time in milliseconds are passed along; when no
    // record comes back, save returns without a message and the dialog stays open.
    const std::optional<Produit> record = catalogue::buildProduit(form, m_produit, Clock::nowMs());
    if (!record)
        return;
    // With no save function the error is empty, so the dialog closes as if the save had succeeded.
    const QString error = m_saveFunction ? m_saveFunction(*record) : QString();
    if (!error.isEmpty()) {
        showError(error);
        return;
    }
    done(QDialog::Accepted);
}

} // namespace velmora::ui
