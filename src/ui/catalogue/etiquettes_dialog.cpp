/*
 * Lets the user choose how many labels each product gets, then prints them. The constructor caps
 * the list at kMaxProduits with a note, shows a message when the list is empty, and adds one spin
 * box per label. Each spin box is kept in m_quantites at the same index as its label in
 * m_etiquettes. save() reads the counts through chosen() and shows any refusal from
 * refusEtiquettes. It closes the dialog only when PrintService::run reports success.
 */
#include "ui/catalogue/etiquettes_dialog.h"

#include "documents/print_module.h"
#include "ui/components/style.h"
#include "ui/documents/print_service.h"
#include "util/format.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace velmora::ui {

EtiquettesDialog::EtiquettesDialog(QWidget* context, QList<documents::Etiquette> etiquettes)
    : FormDialog(context,
        { QStringLiteral("qr_code"), QStringLiteral("Étiquettes"),
            QStringLiteral("Planches A4 de 3 × 8 étiquettes avec le code-barres de la boutique"),
            QStringLiteral("Imprimer les étiquettes"), 520, 640, 0.9 })
{
    setObjectName(QStringLiteral("etiquettesDialog"));
    QVBoxLayout* section = addSection(QStringLiteral("Nombre d'étiquettes par produit"), QStringLiteral("inventory_2"));
    // With 250 products the note is shown and only the first 200 are kept.
    if (etiquettes.size() > kMaxProduits) {
        QLabel* note = style::label(
            QStringLiteral("Seuls les %1 premiers produits affichés sont proposés : affinez la recherche.").arg(kMaxProduits), 13,
            QFont::Normal, style::muted(), QStringLiteral("etiquettesNote"));
        note->setWordWrap(true);
        section->addWidget(note);
        etiquettes.resize(kMaxProduits);
    }
    // The test runs after truncation, so it only holds when no products were given at all.
    if (etiquettes.isEmpty()) {
        auto* none = new QLabel(QStringLiteral("Aucun produit sans code-barres du fabricant dans la liste affichée."));
        none->setObjectName(QStringLiteral("etiquettesVide"));
        none->setWordWrap(true);
        section->addWidget(none);
    }
    m_etiquettes = std::move(etiquettes);
    for (const documents::Etiquette& e : std::as_const(m_etiquettes)) {
        auto* row = new QHBoxLayout;
        auto* label = new QLabel(QStringLiteral("%1\n%2 · %3").arg(e.nom, format::groupedFcfa(e.prix), e.code));
        label->setWordWrap(true);
        row->addWidget(label, 1);
        auto* quantite = new QSpinBox;
        quantite->setObjectName(QStringLiteral("quantite_%1").arg(e.code));
        // A count of 0 leaves the product out of chosen(); the upper bound comes from
        // documents::kEtiquettesMax.
        quantite->setRange(0, documents::kEtiquettesMax);
        quantite->setValue(e.quantite);
        quantite->setAccessibleName(QStringLiteral("Étiquettes pour %1").arg(e.nom));
        row->addWidget(quantite);
        section->addLayout(row);
        m_quantites << quantite;
    }
    addErrorLabel(section, QStringLiteral("quantites"));
    body()->addStretch();
}

QList<documents::Etiquette> EtiquettesDialog::chosen() const
{
    QList<documents::Etiquette> out;
    for (qsizetype i = 0; i < m_etiquettes.size(); ++i) {
        documents::Etiquette e = m_etiquettes.at(i);
        // The index into m_quantites relies on both lists having been filled together in the
        // constructor.
        e.quantite = m_quantites.at(i)->value();
        if (e.quantite > 0)
            out << e;
    }
    return out;
}

void EtiquettesDialog::save()
{
    const QList<documents::Etiquette> etiquettes = chosen();
    const std::optional<QString> refus = documents::refusEtiquettes(etiquettes);
    // An accepted list sets an empty message, which replaces any refusal shown earlier.
    setFieldError(QStringLiteral("quantites"), refus.value_or(QString()));
    if (refus)
        return;
    // finish() receives an empty text only when the print ran; otherwise the dialog stays open.
    if (PrintService::run(this, [&] { PrintModule::printEtiquettes(etiquettes); }))
        finish(QString());
}

} // namespace velmora::ui
