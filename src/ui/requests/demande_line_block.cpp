/*
 * One editable product line of the request form. The constructor builds a title with a delete
 * button, a searchable product drop-down on the form's shared model, quantity and price boxes and
 * a total label. Any change to the three inputs recomputes the total and emits totalChanged, so
 * the form can refresh its sum. line() reads the fields back as a FormLine; removeRequested is
 * only forwarded, and the form does the removing.
 */
#include "ui/requests/demande_line_block.h"

#include "ui/components/drop_down.h"
#include "ui/components/icons.h"
#include "ui/components/style.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora::ui {

namespace {
QLabel* caption(const QString& text) { return style::label(text, 13, QFont::DemiBold, style::text()); }
} // namespace

// m_total starts at the line's own total, so the starting total is shown until an input changes.
DemandeLineBlock::DemandeLineBlock(QAbstractItemModel* produits, const demandes::FormLine& line, QWidget* parent)
    : QFrame(parent)
    , m_total(line.total)
{
    setObjectName(QStringLiteral("demandeLineBlock"));
    setStyleSheet(style::frameCss(QStringLiteral("#demandeLineBlock"), style::rowGrey(), 10));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 10, 14, 12);
    column->setSpacing(8);

    auto* head = new QHBoxLayout;
    m_title = caption(QString());
    m_title->setObjectName(QStringLiteral("lineTitle"));
    m_title->setFont(style::font(14, QFont::Bold));
    m_remove = new QToolButton;
    m_remove->setObjectName(QStringLiteral("removeLineButton"));
    m_remove->setIcon(icons::icon(QStringLiteral("delete"), style::danger(), 20));
    m_remove->setToolTip(QStringLiteral("Supprimer"));
    m_remove->setAutoRaise(true);
    m_remove->setCursor(Qt::PointingHandCursor);
    m_remove->setStyleSheet(style::focusCss(QStringLiteral("QToolButton"), 6));
    head->addWidget(m_title);
    head->addStretch();
    head->addWidget(m_remove);
    column->addLayout(head);
    connect(m_remove, &QToolButton::clicked, this, &DemandeLineBlock::removeRequested);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(4);
    m_produit = new DropDown;
    m_produit->setObjectName(QStringLiteral("produitField"));
    // Thousands of products: the width is not measured over every entry.
    m_produit->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_produit->setMinimumContentsLength(20);
    m_produit->setModel(produits);
    m_produit->setSearchable(true);
    m_produit->setStyleSheet(DropDown::boxCss());
    // A product id missing from the model leaves the box empty with "Produit inconnu" and keeps
    // the id in m_missingId, so line() still returns it as long as nothing is picked.
    const int index = m_produit->findData(QVariant(line.produitId));
    if (index >= 0) {
        m_produit->setCurrentIndex(index);
    } else {
        m_produit->setCurrentIndex(-1);
        m_missingId = line.produitId;
        m_produit->lineEdit()->setPlaceholderText(QStringLiteral("Produit inconnu"));
    }
    // Quantity and price stay free text. Input method hints only shape virtual keyboards and do
    // not restrict what is typed, so parsing is left to demandes::lineTotal.
    m_quantite = new QLineEdit(line.quantite);
    m_quantite->setObjectName(QStringLiteral("quantiteField"));
    m_quantite->setInputMethodHints(Qt::ImhDigitsOnly);
    m_prix = new QLineEdit(line.prixUnitaire);
    m_prix->setObjectName(QStringLiteral("prixField"));
    m_prix->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    for (QLineEdit* e : { m_quantite, m_prix })
        e->setStyleSheet(style::fieldCss());
    m_totalLabel = new QLabel;
    m_totalLabel->setObjectName(QStringLiteral("lineTotal"));
    m_totalLabel->setFont(style::font(15, QFont::Bold));
    m_totalLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    style::setTextColor(m_totalLabel, style::primaryDeep());
    m_totalLabel->setMinimumWidth(140);
    grid->addWidget(caption(QStringLiteral("Produit")), 0, 0);
    grid->addWidget(caption(QStringLiteral("Quantité")), 0, 1);
    grid->addWidget(caption(QStringLiteral("Prix unitaire")), 0, 2);
    grid->addWidget(caption(QStringLiteral("Total")), 0, 3, Qt::AlignRight);
    grid->addWidget(m_produit, 1, 0);
    grid->addWidget(m_quantite, 1, 1);
    grid->addWidget(m_prix, 1, 2);
    grid->addWidget(m_totalLabel, 1, 3);
    // Stretch factors 4:1:2:2 give the product column the most width.
    grid->setColumnStretch(0, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 2);
    grid->setColumnStretch(3, 2);
    column->addLayout(grid);

    // The starting total is shown without recomputing it; the change signals are connected only
    // after this.
    m_totalLabel->setText(demandes::formatCurrency(m_total));
    connect(m_quantite, &QLineEdit::textChanged, this, &DemandeLineBlock::updateTotal);
    connect(m_prix, &QLineEdit::textChanged, this, &DemandeLineBlock::updateTotal);
    // A product change also recomputes and emits totalChanged, although lineTotal reads only the
    // quantity and price text.
    connect(m_produit, qOverload<int>(&QComboBox::currentIndexChanged), this, &DemandeLineBlock::updateTotal);
}

void DemandeLineBlock::setNumber(int number, bool removable)
{
    m_title->setText(QStringLiteral("Produit %1").arg(number));
    // With removable false the delete button is hidden.
    m_remove->setVisible(removable);
}

demandes::FormLine DemandeLineBlock::line() const
{
    demandes::FormLine l;
    // Index -1 falls back to m_missingId, which holds the unmatched stored id, or 0 when the
    // starting id was found in the model.
    l.produitId = m_produit->currentIndex() >= 0 ? m_produit->currentData().toLongLong() : m_missingId;
    l.quantite = m_quantite->text();
    l.prixUnitaire = m_prix->text();
    l.total = m_total;
    return l;
}

void DemandeLineBlock::updateTotal()
{
    // The total is recomputed from the current text of both boxes, shown, and then signalled, so
    // the form's sum reads the new value.
    m_total = demandes::lineTotal(m_quantite->text(), m_prix->text());
    m_totalLabel->setText(demandes::formatCurrency(m_total));
    Q_EMIT totalChanged();
}

} // namespace velmora::ui
