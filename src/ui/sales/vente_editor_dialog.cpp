/*
 * Creates a new sale or edits an existing one in a form dialog with three sections: a
 * search-filtered client drop-down that can also create a client, a summary of the total and the
 * amount left to pay, and an editable list of article lines. m_lines is the model. rebuildLines
 * recreates one card per line and wires its fields to lambdas that write m_lines[i], and
 * lineEdited then refreshes that line's label and the summary. fillClientCombo rebuilds the
 * drop-down from m_data.clients and m_clientId, and sets m_filling so clientChosen ignores signals
 * while it runs. save validates the form, then either edits or records the sale and reports the
 * outcome through finish.
 */
#include "ui/sales/vente_editor_dialog.h"

#include "accounts/auth_service.h"
#include "sales/client_rules.h"
#include "sales/sales_service.h"
#include "ui/components/dialog_parts.h"
#include "ui/components/drop_down.h"
#include "ui/components/icons.h"
#include "ui/components/style.h"
#include "ui/components/toast.h"
#include "ui/sales/client_form_dialog.h"
#include "util/clock.h"
#include "util/format.h"
#include "util/log.h"
#include "util/service_error.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace velmora::ui {

namespace {
// These are the fixed top rows that fillClientCombo adds. Row 2 is the separator, so real clients
// start at kFirstClient, and clientChosen compares the activated row against these values.
constexpr int kNewClient = 0; // "Créer un nouveau client"
constexpr int kNoClient = 1; // "Sélectionner un client"
constexpr int kFirstClient = 3; // after the divider

// Editing shows the sale's id in the title, or #0 if it has none. Both modes use the same size
// values.
FormDialog::Frame frameFor(const std::optional<Vente>& vente)
{
    if (vente)
        return { QStringLiteral("edit"), QStringLiteral("Modifier la vente #%1").arg(vente->id.value_or(0)),
            QStringLiteral("Modifiez les informations de la vente"), QStringLiteral("Modifier la vente"), 800, 1200, 0.9 };
    return { QStringLiteral("shopping_cart"), QStringLiteral("Nouvelle vente"), QStringLiteral("Créez une nouvelle vente"),
        QStringLiteral("Créer la vente"), 800, 1200, 0.9 };
}

// This is a bold label for the computed figures (total, remaining, line totals), 15 pt unless a
// size is given.
QLabel* valueLabel(const QString& name, int size = 15)
{
    auto* l = new QLabel;
    l->setObjectName(name);
    l->setFont(style::font(size, QFont::Bold));
    return l;
}
} // namespace

VenteEditorDialog::VenteEditorDialog(
    QWidget* context, const std::optional<Vente>& vente, const QList<VenteDetail>& lines, Context data)
    : FormDialog(context, frameFor(vente))
    , m_vente(vente)
    , m_data(std::move(data))
{
    setObjectName(QStringLiteral("venteEditorDialog"));
    setBlurRadius(4);

    // When editing, the stored client and lines are used. A new sale preselects the first client
    // and one line of the first product. With no products the line list stays empty, and save then
    // returns without doing anything.
    if (vente) {
        m_clientId = vente->clientId;
        m_lines = sales::linesOf(lines, m_data.produits);
    } else {
        if (!m_data.clients.isEmpty())
            m_clientId = m_data.clients.first().id;
        if (!m_data.produits.isEmpty())
            m_lines.append(sales::newLine(m_data.produits.first()));
    }

    QVBoxLayout* section = addSection(QStringLiteral("Informations du client"), QStringLiteral("person"));
    m_clientSearch = new QLineEdit;
    m_clientSearch->setObjectName(QStringLiteral("clientSearchField"));
    m_clientSearch->setPlaceholderText(QStringLiteral("Rechercher un client..."));
    m_clientSearch->setClearButtonEnabled(true);
    m_clientSearch->setMinimumHeight(38);
    section->addWidget(m_clientSearch);
    m_clientCombo = addChoiceField(section, QStringLiteral("Sélectionner un client"), QStringLiteral("clientCombo"));
    m_selectedClient = new QLabel;
    m_selectedClient->setObjectName(QStringLiteral("selectedClientLabel"));
    m_selectedClient->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px; padding: 8px 12px; color: %2;")
                                        .arg(style::css(style::primaryTint()), style::css(style::primaryDeep())));
    section->addWidget(m_selectedClient);
    connect(m_clientSearch, &QLineEdit::textChanged, this, &VenteEditorDialog::fillClientCombo);
    // activated fires on the user's own choices. setCurrentIndex inside fillClientCombo does not
    // call clientChosen through it.
    connect(m_clientCombo, &QComboBox::activated, this, &VenteEditorDialog::clientChosen);
    fillClientCombo();

    section = addSection(QStringLiteral("Résumé financier"), QStringLiteral("account_balance_wallet"));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Total de la vente:")), 0, 0);
    m_total = valueLabel(QStringLiteral("venteTotalLabel"));
    grid->addWidget(m_total, 0, 1, Qt::AlignRight);
    section->addLayout(grid);
    // When editing, the field starts at the amount already paid (m_data.paid); for a new sale it
    // starts at "0".
    m_montant = addLineField(section, QStringLiteral("Montant versé"), QStringLiteral("montant"),
        vente ? format::shortestReal(m_data.paid) : QStringLiteral("0"));
    m_montant->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    connect(m_montant, &QLineEdit::textChanged, this, &VenteEditorDialog::updateSummary);
    auto* resteBox = new QFrame;
    resteBox->setObjectName(QStringLiteral("resteBox"));
    auto* resteRow = new QHBoxLayout(resteBox);
    resteRow->addWidget(new QLabel(QStringLiteral("Reste à payer:")));
    resteRow->addStretch();
    m_reste = valueLabel(QStringLiteral("resteLabel"));
    resteRow->addWidget(m_reste);
    section->addWidget(resteBox);

    section = addSection(QStringLiteral("Articles de la vente"), QStringLiteral("shopping_cart"));
    m_linesHost = new QWidget;
    m_linesLayout = new QVBoxLayout(m_linesHost);
    m_linesLayout->setContentsMargins(0, 0, 0, 0);
    m_linesLayout->setSpacing(10);
    section->addWidget(m_linesHost);
    QPushButton* add = dialog_parts::filledButton(
        QStringLiteral("Ajouter un article"), QStringLiteral("addLineButton"), style::primary(), QStringLiteral("add"));
    connect(add, &QPushButton::clicked, this, &VenteEditorDialog::addLine);
    section->addWidget(add, 0, Qt::AlignLeft);
    body()->addStretch();
    rebuildLines();
}

// Clients without an id, or not matching the search, are skipped. The row of m_clientId is
// selected when it survives the filter; otherwise "Sélectionner un client" is shown. The label
// below looks the name up in the full client list, not the filtered one. An id missing from that
// list shows "Client inconnu", and the label is hidden when no client is chosen.
void VenteEditorDialog::fillClientCombo()
{
    m_filling = true;
    const QString search = m_clientSearch->text();
    m_clientCombo->clear();
    m_clientCombo->addItem(icons::icon(QStringLiteral("add"), style::primary(), 18), QStringLiteral("Créer un nouveau client"));
    m_clientCombo->addItem(QStringLiteral("Sélectionner un client"));
    m_clientCombo->insertSeparator(2);
    int selected = kNoClient;
    for (const Client& c : std::as_const(m_data.clients)) {
        if (!c.id || !sales::clientMatches(c, search))
            continue;
        m_clientCombo->addItem(QStringLiteral("%1 — %2 • %3").arg(c.nom, c.telephone, c.email), QVariant::fromValue(*c.id));
        if (c.id == m_clientId)
            selected = m_clientCombo->count() - 1;
    }
    m_clientCombo->setCurrentIndex(selected);
    m_filling = false;

    QString nom;
    if (m_clientId) {
        nom = QStringLiteral("Client inconnu");
        for (const Client& c : std::as_const(m_data.clients))
            if (c.id == m_clientId) {
                nom = c.nom;
                break;
            }
    }
    m_selectedClient->setText(QStringLiteral("Client sélectionné: %1").arg(nom));
    m_selectedClient->setVisible(m_clientId.has_value());
}

void VenteEditorDialog::clientChosen(int index)
{
    if (m_filling)
        return;
    // The drop-down is first put back on the current selection, because the creation dialog may be
    // cancelled.
    if (index == kNewClient) {
        fillClientCombo(); // the drop-down goes back to the selection meanwhile
        showNewClientDialog();
        return;
    }
    if (index < kFirstClient) {
        fillClientCombo(); // no choice: the selection stays
        return;
    }
    // The row's data is the client id stored when the row was added.
    m_clientId = m_clientCombo->itemData(index).toLongLong();
    fillClientCombo();
}

// created is shared so the save callback and the accepted handler see the same client after this
// method returns. The callback returns an empty string when sales::createClient succeeds and the
// error text on a DatabaseError. On acceptance the client list is reloaded if a reload function
// exists, and the new id is selected. If the reload fails, a toast reports it but the id is still
// selected, and the label then shows "Client inconnu" because the old list lacks that client.
void VenteEditorDialog::showNewClientDialog()
{
    auto created = std::make_shared<Client>();
    auto* dialog = new ClientFormDialog(
        this, std::nullopt,
        [created](const Client& c) {
            try {
                const qint64 id = sales::createClient(c);
                *created = c;
                created->id = id;
                return QString();
            } catch (const DatabaseError& e) {
                return QStringLiteral("Erreur: %1").arg(e.message());
            }
        },
        QStringLiteral("Créez un nouveau client pour cette vente"), 500);
    // The form deletes itself once closed, so open() leaves no dialog behind.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, created] {
        const QString nom = created->nom;
        try {
            if (m_data.reloadClients)
                m_data.clients = m_data.reloadClients();
        } catch (const DatabaseError& e) {
            Toast::failure(this, QStringLiteral("Erreur lors du chargement des données"), e);
        }
        m_clientId = created->id;
        fillClientCombo();
        Toast::success(this, QStringLiteral("Client \"%1\" créé avec succès").arg(nom), 2000);
    });
    dialog->open();
}

// Every card is destroyed and rebuilt from m_lines. Each card's lambdas capture its index i, and
// m_lineTotals is rebuilt in parallel. Any change to the number of lines must therefore go through
// here, or those indexes would point at the wrong line.
void VenteEditorDialog::rebuildLines()
{
    while (QLayoutItem* item = m_linesLayout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Out of the dialog now (its button may be the one being clicked), deleted later.
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete item;
    }
    m_lineTotals.clear();
    for (int i = 0; i < m_lines.size(); ++i) {
        const sales::EditorLine& line = m_lines.at(i);
        auto* card = new QFrame;
        card->setObjectName(QStringLiteral("lineCard%1").arg(i));
        card->setStyleSheet(style::frameCss(QLatin1Char('#') + card->objectName(), style::rowGrey(), 8));
        auto* row = new QGridLayout(card);
        row->setHorizontalSpacing(10);
        row->addWidget(new QLabel(QStringLiteral("Produit")), 0, 0);
        row->addWidget(new QLabel(QStringLiteral("Prix unitaire")), 0, 1);
        row->addWidget(new QLabel(QStringLiteral("Quantité")), 0, 2);
        auto* produit = new DropDown;
        produit->setObjectName(QStringLiteral("produitCombo"));
        produit->setMinimumHeight(36);
        produit->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        produit->setMinimumContentsLength(18);
        // current is the first product whose id equals the line's product id. If the product is no
        // longer listed, nothing is selected and the line's stored name shows as placeholder text.
        int current = -1;
        for (const Produit& p : std::as_const(m_data.produits)) {
            produit->addItem(p.nom, QVariant::fromValue(p.id.value_or(0)));
            if (line.produit.id && p.id == line.produit.id && current < 0)
                current = produit->count() - 1;
        }
        produit->setSearchable(true);
        produit->setCurrentIndex(current);
        if (current < 0)
            produit->setPlaceholderText(line.produit.nom);
        row->addWidget(produit, 1, 0);
        auto* prix = new QLineEdit(line.prix);
        prix->setObjectName(QStringLiteral("prixField"));
        prix->setMinimumHeight(36);
        row->addWidget(prix, 1, 1);
        auto* quantite = new QLineEdit(line.quantite);
        quantite->setObjectName(QStringLiteral("quantiteField"));
        quantite->setMinimumHeight(36);
        row->addWidget(quantite, 1, 2);
        auto* total = new QLabel;
        total->setObjectName(QStringLiteral("lineTotalLabel"));
        total->setFont(style::font(14, QFont::Bold));
        row->addWidget(total, 1, 3);
        m_lineTotals.append(total);
        auto* remove = new QToolButton;
        remove->setObjectName(QStringLiteral("removeLineButton"));
        remove->setIcon(icons::icon(QStringLiteral("delete"), style::danger(), 22));
        remove->setToolTip(QStringLiteral("Supprimer l'article"));
        remove->setAutoRaise(true);
        // With a single line the delete button is disabled, matching removeLine, which also keeps
        // at least one line.
        remove->setEnabled(m_lines.size() >= 2);
        row->addWidget(remove, 1, 4);
        row->setColumnStretch(0, 4);
        row->setColumnStretch(1, 2);
        row->setColumnStretch(2, 2);
        row->setColumnStretch(3, 2);

        // The drop-down rows were added in the order of m_data.produits, so the row index is also
        // the product's index there. The price text is rewritten from the new line while prix is
        // blocked from emitting signals.
        connect(produit, &QComboBox::activated, this, [this, i, produit, prix](int index) {
            if (index < 0 || index >= m_data.produits.size())
                return;
            m_lines[i] = sales::withProduit(m_lines.at(i), m_data.produits.at(index));
            const QSignalBlocker block(prix);
            prix->setText(m_lines.at(i).prix);
            lineEdited(i);
            Q_UNUSED(produit);
        });
        // textEdited fires only on user edits, so setting the text in rebuildLines does not write
        // back into m_lines. The line's total is recomputed from the edited text.
        connect(prix, &QLineEdit::textEdited, this, [this, i](const QString& text) {
            m_lines[i].prix = text;
            m_lines[i].total = sales::totalOf(m_lines.at(i));
            lineEdited(i);
        });
        connect(quantite, &QLineEdit::textEdited, this, [this, i](const QString& text) {
            m_lines[i].quantite = text;
            m_lines[i].total = sales::totalOf(m_lines.at(i));
            lineEdited(i);
        });
        connect(remove, &QToolButton::clicked, this, [this, i] { removeLine(i); });
        m_linesLayout->addWidget(card);
    }
    // Once every card exists, each total label is filled and the summary is refreshed.
    for (int i = 0; i < m_lines.size(); ++i)
        lineEdited(i);
    updateSummary();
}

void VenteEditorDialog::lineEdited(int index)
{
    m_lineTotals.at(index)->setText(QStringLiteral("Total: %1").arg(format::groupedFcfa(m_lines.at(index).total)));
    updateSummary();
}

void VenteEditorDialog::updateSummary()
{
    // The remaining amount is the total minus the amount paid, and an unreadable amount counts as
    // 0. A total of 15000 with "10000" paid leaves 5000 in red; with "20000" paid it leaves -5000
    // in green.
    const double total = sales::editorTotal(m_lines);
    const double reste = total - sales::readMontant(m_montant->text()).value_or(0.0);
    m_total->setText(format::groupedFcfa(total));
    m_reste->setText(format::groupedFcfa(reste));
    style::setTextColor(m_reste, reste > 0 ? style::red() : style::green());
}

// A new line always starts with the first product. Without products nothing is added.
void VenteEditorDialog::addLine()
{
    if (m_data.produits.isEmpty())
        return;
    m_lines.append(sales::newLine(m_data.produits.first()));
    rebuildLines();
}

// Out-of-range indexes, and removing the only line, are ignored.
void VenteEditorDialog::removeLine(int index)
{
    if (m_lines.size() < 2 || index < 0 || index >= m_lines.size())
        return;
    m_lines.removeAt(index);
    rebuildLines();
}

// With no client or no lines, save returns without a message. A line problem from checkLines is
// shown as an error. An unreadable amount marks the "montant" field and moves focus there, while a
// valid amount clears that field error. An edit also passes the previously paid amount alongside
// the new one. A DatabaseError is logged and its text is handed to finish; success calls finish
// with an empty string.
void VenteEditorDialog::save()
{
    if (!m_clientId || m_lines.isEmpty())
        return;
    const QString problem = sales::checkLines(m_lines);
    if (!problem.isEmpty()) {
        showError(problem);
        return;
    }
    const std::optional<double> read = sales::readMontant(m_montant->text());
    setFieldError(QStringLiteral("montant"), read ? QString() : QStringLiteral("Montant invalide"));
    if (!read) {
        showError(QStringLiteral("Montant invalide"));
        m_montant->setFocus(Qt::OtherFocusReason);
        return;
    }
    const double montant = *read;
    try {
        if (m_vente)
            sales::saveVenteEdit(
                *m_vente, *m_clientId, m_lines, montant, m_data.paid, Clock::now(), AuthService::currentUserId());
        else
            sales::recordVente(sales::buildEditorSale(*m_clientId, m_lines, montant, Clock::now(), AuthService::currentUserId()));
    } catch (const DatabaseError& e) {
        Log::error(QStringLiteral("VenteManagement"),
            QStringLiteral("Erreur lors de l'enregistrement de la vente: %1").arg(e.message()));
        finish(QStringLiteral("Erreur lors de l'enregistrement de la vente: %1").arg(e.message()));
        return;
    }
    finish(QString());
}

} // namespace velmora::ui
