/*
 * Dialog for recording a new stock purchase or editing one. It offers supplier and product
 * drop-downs, quantity and unit price fields with a live total, and read-only dates when editing.
 * The title, button and section texts change with whether a record was given. `save` gathers the
 * inputs into a `StockForm` and lets `buildStock` validate and build the record. It then passes
 * the record to the save function and closes as accepted only when that function returns an empty
 * error text.
 */
#include "ui/pages/stock_form_dialog.h"
#include "ui/pages/drop_down.h"

#include "catalogue/stock_rules.h"
#include "ui/components/style.h"
#include "util/clock.h"
#include "util/format.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace velmora::ui {

namespace {
// A given record means edit mode. A record without an id is titled with 0. Width is kept between
// 500 and 600 pixels, and height at most 0.8 of the limit `CatalogueFormDialog` applies.
CatalogueFormDialog::Frame frameFor(const std::optional<Stock>& stock)
{
    CatalogueFormDialog::Frame f;
    const bool edit = stock.has_value();
    f.icon = edit ? QStringLiteral("edit") : QStringLiteral("add_shopping_cart");
    f.title = edit ? QStringLiteral("Modifier l'achat #%1").arg(stock->id.value_or(0)) : QStringLiteral("Nouvel achat");
    f.subtitle
        = edit ? QStringLiteral("Modifiez les informations de l'achat") : QStringLiteral("Enregistrez un nouvel achat de stock");
    f.saveLabel = edit ? QStringLiteral("Modifier l'achat") : QStringLiteral("Enregistrer l'achat");
    f.minWidth = 500;
    f.maxWidth = 600;
    f.maxHeightFraction = 0.8;
    return f;
}

// A `DropDown` showing up to 15 items at once and sized for at least 20 characters of content.
QComboBox* combo(const QString& name)
{
    auto* c = new DropDown;
    c->setObjectName(name);
    c->setMinimumHeight(38);
    c->setMaxVisibleItems(15);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(20);
    return c;
}

// Selects the item holding id; without one, a first item names the missing record so that an
// edit keeps pointing where the entry pointed.
void selectId(QComboBox* c, std::optional<qint64> id, const QString& missingText)
{
    if (!id) {
        // With no id, as for a new purchase, the first item is selected. An empty combo gets index
        // -1.
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
        return;
    }
    const int index = c->findData(QVariant(*id));
    if (index >= 0) {
        c->setCurrentIndex(index);
        return;
    }
    // For example, supplier 42 is no longer listed. "Fournisseur inconnu" is inserted at the top
    // carrying 42, so saving unchanged still sends 42.
    c->insertItem(0, missingText, QVariant(*id));
    c->setCurrentIndex(0);
}
} // namespace

StockFormDialog::StockFormDialog(QWidget* context, const std::optional<Stock>& stock, const QList<Produit>& produits,
    const QList<Fournisseur>& fournisseurs, SaveFunction saveFunction)
    : CatalogueFormDialog(context, frameFor(stock))
    , m_stock(stock)
    , m_saveFunction(std::move(saveFunction))
{
    setObjectName(QStringLiteral("stockFormDialog"));

    QVBoxLayout* purchase = addSection(QStringLiteral("Informations de l'achat"), QStringLiteral("shopping_cart"));
    addFieldLabel(purchase, QStringLiteral("Sélectionner un fournisseur"));
    m_fournisseur = combo(QStringLiteral("fournisseurCombo"));
    // Only suppliers with an id are listed, since the id is the item's data that `save` reads
    // back.
    for (const Fournisseur& f : fournisseurs)
        if (f.id)
            m_fournisseur->addItem(f.nom, QVariant(*f.id));
    selectId(
        m_fournisseur, stock ? std::optional<qint64>(stock->fournisseurId) : std::nullopt, QStringLiteral("Fournisseur inconnu"));
    purchase->addWidget(m_fournisseur);

    addFieldLabel(purchase, QStringLiteral("Sélectionner un produit"));
    m_produit = combo(QStringLiteral("produitCombo"));
    for (const Produit& p : produits)
        if (p.id)
            m_produit->addItem(
                QStringLiteral("%1 (%2)").arg(p.nom, p.unite ? *p.unite : QStringLiteral("unité")), QVariant(*p.id));
    selectId(
        m_produit, stock ? std::optional<qint64>(stock->produitId) : std::nullopt, QStringLiteral("Produit inconnu (unité)"));
    purchase->addWidget(m_produit);

    QVBoxLayout* details = addSection(QStringLiteral("Détails de l'achat"), QStringLiteral("receipt"));
    m_quantite = addLineField(details, QStringLiteral("Quantité"), QStringLiteral("quantiteField"),
        stock ? QString::number(stock->quantite) : QString());
    // These hints only guide on-screen keyboards. The text itself is judged later, in `save`,
    // through `buildStock`.
    m_quantite->setInputMethodHints(Qt::ImhDigitsOnly);
    m_prixUnitaire = addLineField(details, QStringLiteral("Prix unitaire (FCFA)"), QStringLiteral("prixUnitaireField"),
        stock ? QString::number(stock->prixUnitaire) : QString());
    m_prixUnitaire->setInputMethodHints(Qt::ImhFormattedNumbersOnly);

    auto* totalBox = new QFrame;
    totalBox->setObjectName(QStringLiteral("totalBox"));
    totalBox->setStyleSheet(
        QStringLiteral("#totalBox { background: %1; border: 1px solid %2; border-radius: 8px; }")
            .arg(style::css(style::withAlpha(style::teal(), 25)), style::css(style::withAlpha(style::teal(), 90))));
    auto* totalRow = new QHBoxLayout(totalBox);
    totalRow->setContentsMargins(14, 10, 14, 10);
    auto* totalLabel = new QLabel(QStringLiteral("Total de l'achat:"));
    totalLabel->setFont(style::font(15, QFont::DemiBold));
    totalLabel->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    m_total = new QLabel;
    m_total->setObjectName(QStringLiteral("totalValue"));
    m_total->setFont(style::font(18, QFont::Bold));
    m_total->setStyleSheet(
        QStringLiteral("color: %1; background: transparent; border: none;").arg(style::css(style::tealDeep())));
    totalRow->addWidget(totalLabel);
    totalRow->addStretch();
    totalRow->addWidget(m_total);
    details->addSpacing(8);
    details->addWidget(totalBox);
    // The total is recomputed on every edit of either field. The call below fills it at once from
    // the values of an edited record.
    connect(m_quantite, &QLineEdit::textChanged, this, &StockFormDialog::updateTotal);
    connect(m_prixUnitaire, &QLineEdit::textChanged, this, &StockFormDialog::updateTotal);
    updateTotal();

    // The system section appears only when editing. A missing creation time shows "-", and the
    // modification row is added only when a time exists.
    if (stock) {
        QVBoxLayout* system = addSection(QStringLiteral("Informations système"), QStringLiteral("schedule"));
        addInfoRow(system, QStringLiteral("Date d'entrée"), format::date(stock->dateEntree), QStringLiteral("dateEntreeValue"));
        addInfoRow(system, QStringLiteral("Créé le"),
            stock->createdAt ? format::dateFromMs(*stock->createdAt) : QStringLiteral("-"), QStringLiteral("createdAtValue"));
        if (stock->updatedAt)
            addInfoRow(
                system, QStringLiteral("Modifié le"), format::dateFromMs(*stock->updatedAt), QStringLiteral("updatedAtValue"));
    }
    body()->addStretch();
    // Focus starts on the quantity, even when editing.
    m_quantite->setFocus();
}

void StockFormDialog::updateTotal()
{
    // The total is computed from the raw field texts by `stockFormTotal`, then formatted with
    // digit grouping.
    m_total->setText(format::groupedF(catalogue::stockFormTotal(m_quantite->text(), m_prixUnitaire->text())));
}

void StockFormDialog::save()
{
    catalogue::StockForm form;
    // An empty combo has index -1 and leaves the id at the form's default. `buildStock` then
    // decides whether the form is acceptable.
    if (m_fournisseur->currentIndex() >= 0)
        form.fournisseurId = m_fournisseur->currentData().toLongLong();
    if (m_produit->currentIndex() >= 0)
        form.produitId = m_produit->currentData().toLongLong();
    form.quantite = m_quantite->text();
    form.prixUnitaire = m_prixUnitaire->text();
    // Built from the inputs, the original record (empty for a new purchase) and the current time.
    // An empty result means the inputs were rejected, and the dialog stays open with a message.
    const std::optional<Stock> record = catalogue::buildStock(form, m_stock, Clock::now());
    if (!record) {
        showError(QStringLiteral("Veuillez remplir tous les champs correctement"));
        return;
    }
    // With no save function the error is empty, so the dialog closes as accepted without storing
    // anything. A non-empty error from the function keeps it open and shows that text.
    const QString error = m_saveFunction ? m_saveFunction(*record) : QString();
    if (!error.isEmpty()) {
        showError(error);
        return;
    }
    done(QDialog::Accepted);
}

} // namespace velmora::ui
