/*
 * Builds the create or edit form for a request and turns its fields into a demandes::DemandeForm.
 * The constructor fills one product model shared by every DemandeLineBlock, then the client, type
 * and status drop-downs, two date pickers, the observations box and one block per line, kept in
 * m_blocks in display order. Adding or removing a line renumbers the blocks and recomputes the
 * total, which form() derives by reading every field again. save() validates that form, then hands
 * it to the save function, whose answer is passed to finish().
 */
#include "ui/requests/demande_form_dialog.h"

#include "ui/components/date_button.h"
#include "ui/components/dialog_parts.h"
#include "ui/components/drop_down.h"
#include "ui/components/style.h"
#include "ui/requests/demande_line_block.h"
#include "util/clock.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>

namespace velmora::ui {

namespace {
// Edit mode uses the fixed sizes 800 and 1200 and the request id in the title; create mode scales
// with the window, so a 1366 wide window gives int(819.6) = 819 and int(1229.4) = 1229.
FormDialog::Frame frameFor(QWidget* context, const std::optional<Demande>& demande)
{
    const QWidget* window = context ? context->window() : nullptr;
    const int width = window ? window->width() : 1366;
    if (demande)
        return { QStringLiteral("edit"), QStringLiteral("Modifier la demande #%1").arg(demande->id.value_or(0)),
            QStringLiteral("Modifiez les informations de la demande"), QStringLiteral("Enregistrer"), 800, 1200, 0.9 };
    return { QStringLiteral("description"), QStringLiteral("Nouvelle demande"),
        QStringLiteral("Créez une nouvelle demande de devis ou proforma"), QStringLiteral("Enregistrer"), int(width * 0.6),
        int(width * 0.9), 0.9 };
}

// Fills the drop-down and selects value; when value is not among the options, findData gives -1
// and std::max turns it into the first option.
void fill(DropDown* box, const QList<demandes::Option>& options, const QString& value)
{
    for (const demandes::Option& o : options)
        box->addItem(o.label, o.value);
    box->setCurrentIndex(std::max(0, box->findData(value)));
}

// Stacks a caption over a field with no margins, so two labelled fields can share one row.
QWidget* labelled(const QString& label, QWidget* field)
{
    auto* host = new QWidget;
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(style::label(label, 13, QFont::DemiBold, style::text()));
    column->addWidget(field);
    return host;
}
} // namespace

// m_date starts as the stored date and time in edit mode, or the current time in create mode.
DemandeFormDialog::DemandeFormDialog(QWidget* context, const std::optional<Demande>& demande, const QList<DemandeDetail>& details,
    const QList<Client>& clients, const QList<Produit>& produits, SaveFunction saveFunction)
    : FormDialog(context, frameFor(context, demande))
    , m_demande(demande)
    , m_saveFunction(std::move(saveFunction))
    , m_date(demande ? demande->date : Clock::now())
{
    setObjectName(QStringLiteral("demandeFormDialog"));
    m_produits = new QStandardItemModel(this);
    for (const Produit& p : produits) {
        // Products without an id are left out of the choices. The id goes in Qt::UserRole, the
        // role QComboBox::findData searches by default, which is how DemandeLineBlock finds a
        // line's product.
        if (!p.id)
            continue;
        auto* item = new QStandardItem(demandes::produitChoiceLabel(p));
        item->setData(QVariant(*p.id), Qt::UserRole);
        m_produits->appendRow(item);
        // Remembers the first listed product; new lines start with it, and 0 means the catalogue
        // offered none.
        if (!m_firstProduitId)
            m_firstProduitId = *p.id;
    }

    QVBoxLayout* clientSection = addSection(QStringLiteral("Informations du client"), QStringLiteral("person"));
    m_client = addChoiceField(
        clientSection, QStringLiteral("Sélectionner un client"), QStringLiteral("clientField"), QStringLiteral("client"));
    for (const Client& c : clients)
        if (c.id)
            m_client->addItem(c.nom, QVariant(*c.id));
    // When the stored client is not among the listed clients, an entry "Client inconnu" carrying
    // the stored id is put first, so it can be selected and form() still returns that id.
    if (demande && m_client->findData(QVariant(demande->clientId)) < 0)
        m_client->insertItem(0, QStringLiteral("Client inconnu"), QVariant(demande->clientId));
    m_client->setSearchable(true);
    // Create mode starts with nothing selected (-1), so the placeholder shows and save() reports
    // the missing client.
    m_client->setCurrentIndex(demande ? m_client->findData(QVariant(demande->clientId)) : -1);
    m_client->lineEdit()->setPlaceholderText(QStringLiteral("Sélectionner un client"));

    QVBoxLayout* kind = addSection(QStringLiteral("Type et statut"), QStringLiteral("category"));
    auto* kindRow = new QHBoxLayout;
    kindRow->setSpacing(12);
    m_type = new DropDown;
    m_type->setObjectName(QStringLiteral("typeField"));
    m_type->setStyleSheet(DropDown::boxCss());
    fill(m_type, demandes::typeOptions(), demande ? demande->type : demandes::kDevis);
    m_statut = new DropDown;
    m_statut->setObjectName(QStringLiteral("statutField"));
    m_statut->setStyleSheet(DropDown::boxCss());
    // The status choices come from demandes::statutChoices, given the stored status in edit mode
    // and nothing in create mode; a new request starts at en attente.
    fill(m_statut, demandes::statutChoices(demande ? std::optional<QString>(demande->statut) : std::nullopt),
        demande ? demande->statut : demandes::kEnAttente);
    kindRow->addWidget(labelled(QStringLiteral("Type de demande"), m_type), 1);
    kindRow->addWidget(labelled(QStringLiteral("Statut"), m_statut), 1);
    kind->addLayout(kindRow);

    QVBoxLayout* dates = addSection(QStringLiteral("Dates"), QStringLiteral("calendar_today"));
    auto* datesRow = new QHBoxLayout;
    datesRow->setSpacing(12);
    m_dateButton = new DateButton(QStringLiteral("jj/mm/aaaa"));
    m_dateButton->setObjectName(QStringLiteral("dateField"));
    m_dateButton->setRange(demandes::firstPickable(), demandes::lastPickable());
    m_dateButton->setDate(m_date.date());
    m_validiteButton = new DateButton(QStringLiteral("jj/mm/aaaa"));
    m_validiteButton->setObjectName(QStringLiteral("dateValiditeField"));
    m_validiteButton->setRange(demandes::firstPickable(), demandes::lastPickable());
    // The validity date stays empty unless the request has one; form() then leaves dateValidite
    // unset.
    if (demande && demande->dateValidite)
        m_validiteButton->setDate(demande->dateValidite->date());
    // A picked day has no time of day.
    connect(m_dateButton, &DateButton::datePicked, this, [this](const QDate& d) { m_date = QDateTime(d, QTime(0, 0)); });
    datesRow->addWidget(labelled(QStringLiteral("Date de demande"), m_dateButton), 1);
    datesRow->addWidget(labelled(QStringLiteral("Date de validité (optionnel)"), m_validiteButton), 1);
    dates->addLayout(datesRow);

    QVBoxLayout* notes = addSection(QStringLiteral("Observations"), QStringLiteral("article"));
    m_observations = addTextField(notes, QStringLiteral("Observations (optionnel)"), QStringLiteral("observations"),
        demande ? demande->observations.value_or(QString()) : QString());

    QVBoxLayout* lines = addSection(QStringLiteral("Produits"), QStringLiteral("inventory_2"));
    m_lines = new QVBoxLayout;
    m_lines->setSpacing(10);
    lines->addLayout(m_lines);
    // Edit mode shows exactly the stored lines, possibly none; create mode starts with one line of
    // the first product, or none when the catalogue is empty.
    if (demande) {
        for (const DemandeDetail& d : details)
            addBlock(demandes::lineFrom(d));
    } else if (m_firstProduitId) {
        addBlock(demandes::FormLine { m_firstProduitId });
    }
    m_addLine
        = dialog_parts::textButton(QStringLiteral("Ajouter un produit"), QStringLiteral("addLineButton"), style::primaryDeep());
    connect(m_addLine, &QPushButton::clicked, this, &DemandeFormDialog::addProduitRow);
    auto* totalRow = new QHBoxLayout;
    totalRow->addWidget(m_addLine);
    totalRow->addStretch();
    auto* totalLabel = new QLabel(QStringLiteral("Total:"));
    totalLabel->setFont(style::font(16, QFont::DemiBold));
    m_total = style::label({}, 18, QFont::Bold, style::primaryDeep(), QStringLiteral("totalValue"));
    totalRow->addWidget(totalLabel);
    totalRow->addWidget(m_total);
    lines->addLayout(totalRow);
    body()->addStretch();
    // Numbering and the total run once here, after every block exists, because addBlock does
    // neither.
    renumber();
    updateTotal();
}

demandes::DemandeForm DemandeFormDialog::form() const
{
    demandes::DemandeForm f;
    // Index -1 means no client was picked, and clientId is then left unset, which save() reports.
    if (m_client->currentIndex() >= 0)
        f.clientId = m_client->currentData().toLongLong();
    f.type = m_type->currentData().toString();
    f.statut = m_statut->currentData().toString();
    f.date = m_date;
    if (m_validiteButton->date())
        f.dateValidite = QDateTime(*m_validiteButton->date(), QTime(0, 0));
    f.observations = m_observations->toPlainText();
    // Lines are taken in display order, so a line's index in the form equals its block's index in
    // m_blocks; save() relies on this to focus a price field.
    for (const DemandeLineBlock* b : m_blocks)
        f.lines << b->line();
    return f;
}

void DemandeFormDialog::addBlock(const demandes::FormLine& line)
{
    auto* block = new DemandeLineBlock(m_produits, line);
    m_blocks << block;
    m_lines->addWidget(block);
    connect(block, &DemandeLineBlock::totalChanged, this, &DemandeFormDialog::updateTotal);
    // The position is looked up when the signal arrives, because earlier removals shift later
    // blocks; -1 means the block was already taken out.
    connect(block, &DemandeLineBlock::removeRequested, this, [this, block] {
        const auto index = m_blocks.indexOf(block);
        if (index >= 0)
            removeProduitRow(int(index));
    });
}

void DemandeFormDialog::addProduitRow()
{
    // With no product in the catalogue, no line can be added.
    if (!m_firstProduitId)
        return;
    addBlock(demandes::FormLine { m_firstProduitId });
    renumber();
    updateTotal();
    m_blocks.last()->produitField()->setFocus(Qt::TabFocusReason);
}

void DemandeFormDialog::removeProduitRow(int index)
{
    if (index < 0 || index >= m_blocks.size())
        return;
    // The block leaves m_blocks before renumbering and is hidden at once. Deletion is deferred to
    // the event loop because this runs from the block's own removeRequested signal.
    DemandeLineBlock* block = m_blocks.takeAt(index);
    block->hide();
    block->deleteLater();
    renumber();
    updateTotal();
    // Focus moves to the add button because the removed block may have held it.
    m_addLine->setFocus(Qt::TabFocusReason);
}

void DemandeFormDialog::renumber()
{
    for (int i = 0; i < m_blocks.size(); ++i)
        m_blocks.at(i)->setNumber(i + 1, m_blocks.size() > 1);
}

// The sum comes from form().total(), so every field is read again on each change.
void DemandeFormDialog::updateTotal() { m_total->setText(demandes::formatCurrency(form().total())); }

void DemandeFormDialog::save()
{
    const demandes::DemandeForm f = form();
    // The client error is set or cleared on every save, before the form-wide check.
    setFieldError(QStringLiteral("client"), f.clientId ? QString() : QStringLiteral("Veuillez sélectionner un client"));
    const QString message = demandes::checkForm(f);
    if (!message.isEmpty()) {
        showError(message);
        // When a line's price cannot be read, focus goes to that block's price field, but only
        // when a client is chosen and the index is within m_blocks.
        const int line = demandes::unreadablePrixLine(f);
        if (f.clientId && line >= 0 && line < m_blocks.size())
            m_blocks.at(line)->prixField()->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Without a save function the answer is an empty string, which the form treats as success.
    finish(m_saveFunction ? m_saveFunction(f) : QString());
}

} // namespace velmora::ui
