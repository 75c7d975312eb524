/*
 * Builds the purchase form: two searchable drop-downs for supplier and product, quantity and unit
 * price fields with a live total, and, for an existing entry, read-only system dates. The
 * constructor fills and preselects the drop-downs from the lists it is given. Each text change in
 * quantity or price recomputes the total through stockFormTotal. On save, the chosen ids and the
 * raw texts go to buildStock together with the edited record and the current time. An empty result
 * shows an error and keeps the dialog open; otherwise saveRecord hands the built entry on.
 */
#include "ui/catalogue/stock_form_dialog.h"

#include "catalogue/stock_rules.h"
#include "ui/components/drop_down.h"
#include "ui/components/style.h"
#include "util/clock.h"
#include "util/format.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace velmora::ui {

namespace {
// Selects the item holding id; without one, a first item names the missing record so that an
// edit keeps pointing where the entry pointed.
void selectId(DropDown* c, std::optional<qint64> id, const QString& missingText)
{
    // With no id (a new entry), the first item is chosen, or none when the list is empty; save
    // then leaves that id unset in the form.
    if (!id) {
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
        return;
    }
    // The lookup is by item data, where the filling loops store each id as a QVariant of a qint64.
    const int index = c->findData(QVariant(*id));
    if (index >= 0) {
        c->setCurrentIndex(index);
        return;
    }
    // The item goes in at index 0 rather than at the end, so it is the one shown; its data is the
    // same id, which save reads back through currentData.
    c->insertItem(0, missingText, QVariant(*id));
    c->setCurrentIndex(0);
}
} // namespace

// Two text sets, one for a new entry and one for an edit. The edit title reads the id only when a
// stock is given, and falls back to 0 otherwise.
StockFormDialog::StockFormDialog(QWidget* context, const std::optional<Stock>& stock, const QList<Produit>& produits,
    const QList<Fournisseur>& fournisseurs, SaveFunction saveFunction)
    : RecordFormDialog(context, stock, std::move(saveFunction),
        { QStringLiteral("add_shopping_cart"), QStringLiteral("Nouvel achat"),
            QStringLiteral("Enregistrez un nouvel achat de stock"), QStringLiteral("Enregistrer l'achat"), 500, 600, 0.8 },
        { QStringLiteral("edit"), QStringLiteral("Modifier l'achat #%1").arg(stock ? stock->id.value_or(0) : 0),
            QStringLiteral("Modifiez les informations de l'achat"), QStringLiteral("Modifier l'achat"), 500, 600, 0.8 })
{
    setObjectName(QStringLiteral("stockFormDialog"));

    QVBoxLayout* purchase = addSection(QStringLiteral("Informations de l'achat"), QStringLiteral("shopping_cart"));
    m_fournisseur = addChoiceField(purchase, QStringLiteral("Sélectionner un fournisseur"), QStringLiteral("fournisseurCombo"));
    // Records without an id are left out, because the item data must carry the id that save reads
    // back.
    for (const Fournisseur& f : fournisseurs)
        if (f.id)
            m_fournisseur->addItem(f.nom, QVariant(*f.id));
    selectId(
        m_fournisseur, stock ? std::optional<qint64>(stock->fournisseurId) : std::nullopt, QStringLiteral("Fournisseur inconnu"));

    m_produit = addChoiceField(purchase, QStringLiteral("Sélectionner un produit"), QStringLiteral("produitCombo"));
    // Each product is labelled with its unit, or with unité when it has none; for example, a
    // product Riz sold by kg shows as "Riz (kg)".
    for (const Produit& p : produits)
        if (p.id)
            m_produit->addItem(
                QStringLiteral("%1 (%2)").arg(p.nom, p.unite ? *p.unite : QStringLiteral("unité")), QVariant(*p.id));
    selectId(
        m_produit, stock ? std::optional<qint64>(stock->produitId) : std::nullopt, QStringLiteral("Produit inconnu (unité)"));
    m_fournisseur->setSearchable(true);
    m_produit->setSearchable(true);

    QVBoxLayout* details = addSection(QStringLiteral("Détails de l'achat"), QStringLiteral("receipt"));
    m_quantite = addLineField(
        details, QStringLiteral("Quantité"), QStringLiteral("quantite"), stock ? QString::number(stock->quantite) : QString());
    // Input method hints only steer on-screen keyboards, so other characters can still be typed;
    // buildStock's result decides whether the input is valid.
    m_quantite->setInputMethodHints(Qt::ImhDigitsOnly);
    m_prixUnitaire = addLineField(details, QStringLiteral("Prix unitaire (FCFA)"), QStringLiteral("prixUnitaire"),
        stock ? QString::number(stock->prixUnitaire) : QString());
    m_prixUnitaire->setInputMethodHints(Qt::ImhFormattedNumbersOnly);

    // The object-name selector limits the tinted box style to this frame, and the label below
    // clears its own background and border.
    auto* totalBox = new QFrame;
    totalBox->setObjectName(QStringLiteral("totalBox"));
    totalBox->setStyleSheet(
        QStringLiteral("#totalBox { background: %1; border: 1px solid %2; border-radius: 8px; }")
            .arg(style::css(style::withAlpha(style::primary(), 25)), style::css(style::withAlpha(style::primary(), 90))));
    auto* totalRow = new QHBoxLayout(totalBox);
    totalRow->setContentsMargins(14, 10, 14, 10);
    auto* totalLabel = new QLabel(QStringLiteral("Total de l'achat:"));
    totalLabel->setFont(style::font(15, QFont::DemiBold));
    totalLabel->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    m_total = style::label({}, 18, QFont::Bold, style::primaryDeep(), QStringLiteral("totalValue"));
    totalRow->addWidget(totalLabel);
    totalRow->addStretch();
    totalRow->addWidget(m_total);
    details->addSpacing(8);
    details->addWidget(totalBox);
    // Either field's edit recomputes the total. The direct call afterwards fills it for the
    // initial values of an edit.
    connect(m_quantite, &QLineEdit::textChanged, this, &StockFormDialog::updateTotal);
    connect(m_prixUnitaire, &QLineEdit::textChanged, this, &StockFormDialog::updateTotal);
    updateTotal();

    // Only an existing entry gets system rows. createdAt shows "-" when it is missing, and
    // updatedAt gets a row only when it is set.
    if (stock) {
        QVBoxLayout* system = addSection(QStringLiteral("Informations système"), QStringLiteral("schedule"));
        addInfoRow(system, QStringLiteral("Date d'entrée"), format::date(stock->dateEntree), QStringLiteral("dateEntreeValue"));
        addInfoRow(system, QStringLiteral("Créé le"),
            stock->createdAt ? format::dateFromMs(*stock->createdAt) : QStringLiteral("-"), QStringLiteral("createdAtValue"));
        if (stock->updatedAt)
            addInfoRow(
                system, QStringLiteral("Modifié le"), format::dateFromMs(*stock->updatedAt), QStringLiteral("updatedAtValue"));
    }
    // The closing stretch keeps the sections at the top when the dialog is taller than its
    // content.
    body()->addStretch();
}

void StockFormDialog::updateTotal()
{
    // The total is recomputed from the raw texts on every keystroke and then shown with digit
    // grouping.
    m_total->setText(format::groupedF(catalogue::stockFormTotal(m_quantite->text(), m_prixUnitaire->text())));
}

void StockFormDialog::save()
{
    catalogue::StockForm form;
    // An index of -1 means nothing is selected, and the form's id is then left as
    // default-constructed.
    if (m_fournisseur->currentIndex() >= 0)
        form.fournisseurId = m_fournisseur->currentData().toLongLong();
    if (m_produit->currentIndex() >= 0)
        form.produitId = m_produit->currentData().toLongLong();
    form.quantite = m_quantite->text();
    form.prixUnitaire = m_prixUnitaire->text();
    // buildStock receives the form, the edited record from record() and Clock::now(); an empty
    // result means the fields did not pass its checks.
    const std::optional<Stock> built = catalogue::buildStock(form, record(), Clock::now());
    // On a failed build nothing is written, and the dialog stays open showing the error.
    if (!built) {
        showError(QStringLiteral("Veuillez remplir tous les champs correctement"));
        return;
    }
    saveRecord(*built);
}

} // namespace velmora::ui
