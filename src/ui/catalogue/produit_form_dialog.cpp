/*
 * Builds the product create/edit form and saves it. The constructor fills every field from the
 * optional product and offers the categories in a drop-down, or a notice when there are none. It
 * also watches the barcode field for scanner input and shows the product's image in a preview that
 * pickImage can replace. save gathers the fields into a ProduitForm, shows each validation error
 * and checks that no other product already holds the barcode. Only then does it build the record
 * with the current time in milliseconds and pass it to saveRecord.
 */
#include "ui/catalogue/produit_form_dialog.h"

#include "catalogue/catalogue_service.h"
#include "catalogue/produit_images.h"
#include "catalogue/produit_rules.h"
#include "ui/catalogue/produit_image.h"
#include "ui/components/dialog_parts.h"
#include "ui/components/dialogs.h"
#include "ui/components/drop_down.h"
#include "ui/components/icons.h"
#include "ui/components/scan_keys.h"
#include "ui/components/style.h"
#include "ui/components/toast.h"
#include "util/clock.h"
#include "util/format.h"
#include "util/service_error.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora::ui {

namespace {
// Product times are optional millisecond values; a missing one shows "-".
QString msDate(const std::optional<qint64>& ms) { return ms ? format::dateFromMs(*ms) : QStringLiteral("-"); }

// Without any category a product cannot be saved: the frame says so and where to add one.
QWidget* noCategoryNotice()
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // Stands where the drop-down would be, styled like a field with a border, muted text and the
    // panel background.
    auto* none = new QLabel(QStringLiteral("Aucune catégorie disponible"));
    none->setObjectName(QStringLiteral("noCategorieLabel"));
    none->setMinimumHeight(38);
    none->setStyleSheet(QStringLiteral("QLabel { border: 1px solid %1; border-radius: 8px; padding: 6px 10px; color: %2;"
                                       " background: %3; }")
                            .arg(style::css(style::border()), style::css(style::muted()), style::css(style::panel())));
    column->addWidget(none);
    auto* hint = new QLabel(QStringLiteral("Ajoutez d'abord une catégorie depuis le menu « Catégories »."));
    hint->setObjectName(QStringLiteral("noCategorieHint"));
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(style::css(style::muted())));
    column->addWidget(hint);
    return box;
}
} // namespace

ProduitFormDialog::ProduitFormDialog(
    QWidget* context, const std::optional<Produit>& produit, const QList<Categorie>& categories, SaveFunction saveFunction)
    : RecordFormDialog(context, produit, std::move(saveFunction),
        { QStringLiteral("inventory"), QStringLiteral("Nouveau produit"), QStringLiteral("Créez un nouveau produit"),
            QStringLiteral("Créer le produit"), 500, 700, 0.9 },
        { QStringLiteral("edit"), QStringLiteral("Modifier le produit"), QStringLiteral("Modifiez les informations du produit"),
            QStringLiteral("Modifier le produit"), 500, 700, 0.9 })
    , m_imagePath(produit && produit->imagePath ? *produit->imagePath : QString())
{
    setObjectName(QStringLiteral("produitFormDialog"));

    QVBoxLayout* base = addSection(QStringLiteral("Informations de base"), QStringLiteral("info"));
    m_nom = addLineField(base, QStringLiteral("Nom du produit"), QStringLiteral("nom"), produit ? produit->nom : QString());
    m_description = addTextField(
        base, QStringLiteral("Description"), QStringLiteral("description"), produit ? produit->description : QString());

    QVBoxLayout* price = addSection(QStringLiteral("Prix et stock"), QStringLiteral("attach_money"));
    m_prix = addLineField(price, QStringLiteral("Prix unitaire (F CFA)"), QStringLiteral("prix"),
        produit ? format::shortestReal(produit->prix) : QString());
    m_prix->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_quantite = addLineField(price, QStringLiteral("Quantité en stock"), QStringLiteral("quantite"),
        produit ? QString::number(produit->quantiteEnStock) : QString());
    m_quantite->setInputMethodHints(Qt::ImhDigitsOnly);

    QVBoxLayout* category = addSection(QStringLiteral("Catégorie et unité"), QStringLiteral("category"));
    if (categories.isEmpty()) {
        addFieldLabel(category, QStringLiteral("Catégorie"));
        category->addWidget(noCategoryNotice());
        // The error label keeps the "categorie" key, so save can still show a category error when
        // there is no drop-down.
        addErrorLabel(category, QStringLiteral("categorie"));
    } else {
        m_categorie = addChoiceField(
            category, QStringLiteral("Catégorie"), QStringLiteral("categorieCombo"), QStringLiteral("categorie"));
        // Searching is offered only for long lists, e.g. 16 categories or more.
        m_categorie->setSearchable(categories.size() > 15);
        int selected = 0;
        for (const Categorie& c : categories) {
            // A category without an id gets an invalid QVariant, which save treats as no choice.
            m_categorie->addItem(c.nom, c.id ? QVariant(*c.id) : QVariant());
            // A category whose id equals the product's becomes the selection; a new product, or no
            // match, leaves the first entry selected.
            if (produit && c.id && *c.id == produit->categorieId && selected == 0)
                selected = m_categorie->count() - 1;
        }
        m_categorie->setCurrentIndex(selected);
    }
    m_unite = addLineField(category, QStringLiteral("Unité (kg, l, pcs...)"), QStringLiteral("unite"),
        produit && produit->unite ? *produit->unite : QString());
    m_codeBarres = addLineField(category, QStringLiteral("Code-barres"), QStringLiteral("codeBarres"),
        produit && produit->codeBarres ? *produit->codeBarres : QString());
    m_codeBarres->setPlaceholderText(QStringLiteral("Scannez le code du fabricant (facultatif)"));
    // The dialog filters the barcode field's key presses in eventFilter.
    m_codeBarres->installEventFilter(this);

    QVBoxLayout* image = addSection(QStringLiteral("Image du produit"), QStringLiteral("image"));
    m_preview = new PicturePreview(QStringLiteral("Aucune image sélectionnée"));
    m_preview->setObjectName(QStringLiteral("imagePreview"));
    m_preview->setFixedHeight(200);
    m_preview->setPath(m_imagePath);
    image->addWidget(m_preview);
    auto* pick = dialog_parts::textButton(
        QStringLiteral("Sélectionner une image"), QStringLiteral("pickImageButton"), style::primaryDeep());
    pick->setIcon(icons::icon(QStringLiteral("add_photo_alternate"), style::primaryDeep(), 18));
    image->addWidget(pick, 0, Qt::AlignLeft);
    connect(pick, &QPushButton::clicked, this, &ProduitFormDialog::pickImage);

    if (produit) {
        QVBoxLayout* system = addSection(QStringLiteral("Informations système"), QStringLiteral("schedule"));
        addInfoRow(system, QStringLiteral("Créé le"), msDate(produit->createdAt), QStringLiteral("createdAtValue"));
        addInfoRow(system, QStringLiteral("Modifié le"), msDate(produit->updatedAt), QStringLiteral("updatedAtValue"));
    }
    body()->addStretch();
}

void ProduitFormDialog::pickImage()
{
    const QString chosen = Dialogs::openFileName(this, QStringLiteral("Sélectionner une image"), QString(),
        QStringLiteral("Images (*.png *.jpg *.jpeg *.gif *.bmp *.webp)"));
    // Cancelling the file dialog changes nothing.
    if (chosen.isEmpty())
        return;
    QString error;
    // copyProduitImage returns the path of the copy, or an empty string with error filled in when
    // copying fails.
    const QString copy = catalogue::copyProduitImage(chosen, &error);
    if (copy.isEmpty()) {
        Toast::failure(this, QStringLiteral("Erreur"), error);
        return;
    }
    // Only a successful copy replaces the path that save will store, and the preview shows the
    // copy rather than the chosen file.
    m_imagePath = copy;
    m_preview->setPath(copy);
}

bool ProduitFormDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_codeBarres && event->type() == QEvent::KeyPress) {
        // Digits and Enter carry their time in milliseconds, which m_scan receives; any other key
        // is reported through other().
        const ScanKey key = scanKey(static_cast<QKeyEvent*>(event));
        if (key.kind == ScanKey::Digit) {
            m_scan.digit(key.digit, key.ms);
        } else if (key.kind == ScanKey::Other) {
            m_scan.other();
        } else if (key.kind == ScanKey::Enter && !m_scan.enter(key.ms).isEmpty()) {
            focusNextChild();
            return true;
        }
    }
    // Every other event, including an Enter after ordinary typing, goes on to the base class.
    return RecordFormDialog::eventFilter(watched, event);
}

void ProduitFormDialog::save()
{
    catalogue::ProduitForm form;
    form.nom = m_nom->text();
    form.description = m_description->toPlainText();
    form.prix = m_prix->text();
    form.quantite = m_quantite->text();
    // The category is set only from a real selection with an id; otherwise categorieId stays unset
    // for validation to judge.
    if (m_categorie && m_categorie->currentIndex() >= 0 && m_categorie->currentData().isValid())
        form.categorieId = m_categorie->currentData().toLongLong();
    form.unite = m_unite->text();
    form.codeBarres = m_codeBarres->text();
    // An empty path leaves imagePath unset.
    if (!m_imagePath.isEmpty())
        form.imagePath = m_imagePath;

    const catalogue::ProduitFormErrors errors = catalogue::validateProduitForm(form);
    setFieldError(QStringLiteral("nom"), errors.nom);
    setFieldError(QStringLiteral("description"), errors.description);
    setFieldError(QStringLiteral("prix"), errors.prix);
    setFieldError(QStringLiteral("quantite"), errors.quantite);
    setFieldError(QStringLiteral("categorie"), errors.categorie);
    setFieldError(QStringLiteral("unite"), errors.unite);
    setFieldError(QStringLiteral("codeBarres"), errors.codeBarres);
    if (!errors.isEmpty())
        return;
    try {
        const std::optional<Produit>& existing = record();
        // Passing the product's own id lets an edited product keep its barcode; a non-empty result
        // is the message to show on the field.
        if (const std::optional<QString> taken
            = catalogue::codeBarresTaken(form.codeBarres, existing ? existing->id : std::nullopt)) {
            setFieldError(QStringLiteral("codeBarres"), *taken);
            return;
        }
    } catch (const DatabaseError& e) {
        Toast::failure(this, QStringLiteral("Erreur"), e);
        return;
    }

    // If buildProduit gives no product, nothing is passed to saveRecord.
    if (const std::optional<Produit> built = catalogue::buildProduit(form, record(), Clock::nowMs()))
        saveRecord(*built);
}

} // namespace velmora::ui
