/*
 * Runs a counter sale: a header with client, date, payment mode and note, a product entry row, a
 * cart table and a totals panel with the amount paid, validation and ticket printing. A stacked
 * widget shows a loading page until loadData, started on the first show, has read the clients and
 * products. Products reach the cart through the entry fields, through Enter on a barcode in the
 * product field, or through a scanner burst typed into any other focusable field, which the event
 * filter catches and undoes. Every cart change goes through afterCartChanged so the amount, hint,
 * totals and date follow it. validateSale checks the sale, asks before recording a very large
 * amount, records it, resets the form and may print the ticket.
 */
#include "ui/sales/vente_comptoire_page.h"

#include "accounts/auth_service.h"
#include "catalogue/catalogue_service.h"
#include "documents/ticket.h"
#include "sales/counter_sale.h"
#include "sales/sales_service.h"
#include "sales/vente_recording.h"
#include "ui/components/autocomplete_field.h"
#include "ui/components/custom_confirm.h"
#include "ui/components/data_table.h"
#include "ui/components/date_button.h"
#include "ui/components/drop_down.h"
#include "ui/components/loading_page.h"
#include "ui/components/scan_keys.h"
#include "ui/components/section_title.h"
#include "ui/components/style.h"
#include "ui/components/toast.h"
#include "ui/documents/print_service.h"
#include "util/clock.h"
#include "util/log.h"
#include "util/service_error.h"

#include <QBoxLayout>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>

namespace velmora::ui {

namespace {

// Log name used by every log call in this file.
const QString kLog = QStringLiteral("VenteComptoirePage");

// Must follow the order of the DataTable columns in buildCart, since showCart switches on these
// values.
enum Column { ColPosition, ColProduit, ColQuantite, ColPrix, ColReduction, ColTotal };

// A field under its label.
QWidget* labelled(const QString& label, QWidget* field)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    // No margins, so a labelled field lines up with the card's other content.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    QLabel* l = style::label(label, 13, QFont::DemiBold, style::text());
    // The buddy lets the label's mnemonic move focus to the field.
    l->setBuddy(field);
    layout->addWidget(l);
    layout->addWidget(field);
    return box;
}

QLineEdit* numberField(const QString& name, const QString& hint, const QString& text)
{
    auto* field = new QLineEdit(text);
    field->setObjectName(name);
    field->setPlaceholderText(hint);
    // Only a hint to input methods; the text stays free and is parsed later by the sales helpers.
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    field->setMinimumHeight(40);
    return field;
}

QPushButton* filledButton(const QString& text, const QString& name, const QString& icon, const QColor& color)
{
    QPushButton* b = SectionTitle::actionButton(text, icon, color);
    b->setObjectName(name);
    b->setMinimumHeight(42);
    // Keeps the button from becoming a default button that Enter would press.
    b->setAutoDefault(false);
    return b;
}

} // namespace

VenteComptoirePage::VenteComptoirePage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("venteComptoirePage"));
    // Page 0 is the loading page, page 1 the scroll area holding the form; loadData switches
    // between them.
    m_stack = new QStackedWidget(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_stack);
    m_stack->addWidget(new LoadingPage(style::primary()));

    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("venteComptoireContent"));
    page->setStyleSheet(style::fieldCss() + DropDown::boxCss());
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(14);
    column->addWidget(buildHeader());
    column->addWidget(buildEntry());
    column->addWidget(buildCart(), 1);
    // The totals card keeps its fixed width on the right.
    column->addWidget(buildTotals(), 0, Qt::AlignRight);

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("venteComptoireScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(page);
    m_stack->addWidget(scroll);
    m_stack->setCurrentIndex(0);

    // F9 and Ctrl+Return/Enter validate only while the button is enabled, i.e. with a non-empty
    // cart and no save running (see setSaving and showCart).
    for (const QKeySequence& keys :
        { QKeySequence(Qt::Key_F9), QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter) }) {
        auto* shortcut = new QShortcut(keys, this);
        // The shortcuts fire only while focus is inside this page.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] {
            if (m_validateButton->isEnabled())
                validateSale();
        });
    }
    auto* ticket = new QShortcut(QKeySequence(Qt::Key_F10), this);
    ticket->setContext(Qt::WidgetWithChildrenShortcut);
    connect(ticket, &QShortcut::activated, this, [this] {
        // F10 prints only once a sale has been recorded on this page.
        if (m_lastSale)
            printTicket();
    });
    // A scan lands on the cart wherever the focus is; the product field reads codes itself.
    for (QWidget* field : page->findChildren<QWidget*>())
        if (field != m_produitField && field->focusPolicy() != Qt::NoFocus)
            field->installEventFilter(this);
    // Shows the empty cart, a zero total and a disabled validate button before any data arrives.
    showCart();
}

QWidget* VenteComptoirePage::buildHeader()
{
    QFrame* frame = style::card(QStringLiteral("saleHeader"));
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(12);

    m_clientField = new AutocompleteField(QStringLiteral("Rechercher..."));
    m_clientField->setObjectName(QStringLiteral("clientField"));
    row->addWidget(labelled(QStringLiteral("Client *"), m_clientField), 3);

    m_dateButton = new DateButton(QString());
    m_dateButton->setObjectName(QStringLiteral("dateButton"));
    m_dateButton->setMinimumHeight(40);
    const QDate today = Clock::now().date();
    // From 1 January two years back to 1 January two years ahead: for year Y, 1 Jan Y-2 to 1 Jan
    // Y+2.
    m_dateButton->setRange(QDate(today.year() - 2, 1, 1), QDate(today.year() + 2, 1, 1));
    m_dateButton->setDate(today);
    connect(m_dateButton, &DateButton::datePicked, this, [this](const QDate& day) {
        // Today is no other day: the sale then follows the clock.
        m_pickedDay = day == Clock::now().date() ? std::nullopt : std::optional(day);
        // Writes back the day saleDate derives, so the button shows the day the sale will actually
        // carry.
        showSaleDay();
    });
    row->addWidget(labelled(QStringLiteral("Date"), m_dateButton), 2);

    m_modeCombo = new DropDown;
    m_modeCombo->setObjectName(QStringLiteral("modeCombo"));
    // validateSale records the combo's current text as the mode.
    m_modeCombo->addItems(sales::paymentModes());
    row->addWidget(labelled(QStringLiteral("Mode de paiement"), m_modeCombo), 2);

    m_noteField = new QLineEdit;
    m_noteField->setObjectName(QStringLiteral("noteField"));
    m_noteField->setPlaceholderText(QStringLiteral("Notes sur la vente (optionnel)"));
    m_noteField->setMinimumHeight(40);
    row->addWidget(labelled(QStringLiteral("Notes"), m_noteField), 3);
    return frame;
}

QWidget* VenteComptoirePage::buildEntry()
{
    QFrame* frame = style::card(QStringLiteral("articleEntry"));
    m_entrySection = frame;
    m_entryLayout = new QBoxLayout(QBoxLayout::LeftToRight, frame);
    m_entryLayout->setContentsMargins(16, 14, 16, 14);
    m_entryLayout->setSpacing(12);

    m_produitField = new AutocompleteField(QStringLiteral("Rechercher..."));
    m_produitField->setObjectName(QStringLiteral("produitField"));
    m_produitField->setToolTip(QStringLiteral("Tapez un nom ou scannez un code-barres, puis Entrée"));
    // addScannedCode answers false only for text that does not look like a barcode; a found or
    // unknown barcode is consumed there.
    m_produitField->setEnterHandler([this](const QString& code) { return addScannedCode(code); });
    connect(m_produitField, &AutocompleteField::selectionChanged, this, &VenteComptoirePage::onProduitSelected);
    // Choosing a product writes its price, even when it was already the selection.
    connect(m_produitField, &AutocompleteField::chosen, this, &VenteComptoirePage::onProduitSelected);
    // Enter in the product field, Enter in the number fields and the Add button all go through
    // addToCart.
    connect(m_produitField, &AutocompleteField::enterPressed, this, &VenteComptoirePage::addToCart);
    m_entryLayout->addWidget(labelled(QStringLiteral("Produit *"), m_produitField), 4);

    m_quantiteField = numberField(QStringLiteral("quantiteField"), QString(), QStringLiteral("1"));
    m_prixField = numberField(QStringLiteral("prixField"), QStringLiteral("Prix"), QString());
    m_reductionField = numberField(QStringLiteral("reductionField"), QStringLiteral("0"), QStringLiteral("0"));
    m_entryLayout->addWidget(labelled(QStringLiteral("Quantité"), m_quantiteField), 1);
    m_entryLayout->addWidget(labelled(QStringLiteral("Prix HT"), m_prixField), 2);
    m_entryLayout->addWidget(labelled(QStringLiteral("Réduction %"), m_reductionField), 1);
    for (QLineEdit* field : { m_quantiteField, m_prixField, m_reductionField })
        connect(field, &QLineEdit::returnPressed, this, &VenteComptoirePage::addToCart);

    m_addButton = filledButton(
        QStringLiteral("Ajouter"), QStringLiteral("addButton"), QStringLiteral("add_shopping_cart"), style::primaryDeep());
    m_addButton->setToolTip(QStringLiteral("Ajouter au panier (Entrée)"));
    // Stays disabled until onProduitSelected sees a selected product with an id.
    m_addButton->setEnabled(false);
    connect(m_addButton, &QPushButton::clicked, this, &VenteComptoirePage::addToCart);
    m_entryLayout->addWidget(m_addButton, 0, Qt::AlignBottom);
    // The frame's resize events drive layoutEntry through eventFilter.
    frame->installEventFilter(this);
    return frame;
}

QWidget* VenteComptoirePage::buildCart()
{
    m_cartTable = new DataTable({ { QStringLiteral("#"), QString(), 1 }, { QStringLiteral("Produit"), QString(), 4 },
                                    { QStringLiteral("Quantité"), QString(), 2 }, { QStringLiteral("Prix HT"), QString(), 2 },
                                    { QStringLiteral("Réduction"), QString(), 2 }, { QStringLiteral("Total HT"), QString(), 2 } },
        RowActions::editAndDelete(2));
    m_cartTable->setObjectName(QStringLiteral("cartTable"));
    m_cartTable->setMinimumHeight(220);
    m_cartTable->setEmptyState(QStringLiteral("shopping_cart"), QStringLiteral("Panier vide"),
        QStringLiteral("Ajoutez des articles pour commencer la vente"));
    connect(m_cartTable, &DataTable::actionTriggered, this, [this](int row, const QString& action) {
        // Ignores a row index out of step with m_cart.
        if (row < 0 || row >= m_cart.size())
            return;
        if (action == QLatin1String("edit"))
            editLine(row);
        else if (action == QLatin1String("delete"))
            removeLine(row);
    });
    return m_cartTable;
}

QWidget* VenteComptoirePage::buildTotals()
{
    QFrame* frame = style::card(QStringLiteral("totalsPanel"));
    frame->setFixedWidth(360);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(10);

    auto* totalRow = new QHBoxLayout;
    auto* totalTitle = new QLabel(QStringLiteral("Total HT"));
    totalTitle->setFont(style::font(16, QFont::DemiBold));
    m_totalLabel = style::label({}, 20, QFont::Bold, style::primaryDeep(), QStringLiteral("totalLabel"));
    totalRow->addWidget(totalTitle);
    totalRow->addStretch();
    totalRow->addWidget(m_totalLabel);
    layout->addLayout(totalRow);

    m_montantField = numberField(QStringLiteral("montantField"), QStringLiteral("0"), QStringLiteral("0"));
    m_montantField->setToolTip(QStringLiteral("Entrée, F9 ou Ctrl+Entrée : valider la vente"));
    // Enter in the amount field validates under the same condition as the shortcuts.
    connect(m_montantField, &QLineEdit::returnPressed, this, [this] {
        if (m_validateButton->isEnabled())
            validateSale();
    });
    // From the first keystroke of the cashier, the amount no longer follows the cart.
    connect(m_montantField, &QLineEdit::textEdited, this, [this] { m_montantTyped = true; });
    // textChanged also fires on programmatic writes, so the hint follows afterCartChanged too;
    // resetForm calls showMontantHint itself because writing "0" over "0" emits nothing.
    connect(m_montantField, &QLineEdit::textChanged, this, &VenteComptoirePage::showMontantHint);
    auto* montantRow = new QHBoxLayout;
    montantRow->addWidget(m_montantField, 1);
    auto* suffix = new QLabel(QStringLiteral("FCFA"));
    style::setTextColor(suffix, style::muted());
    montantRow->addWidget(suffix);
    auto* montantBox = new QWidget;
    montantBox->setLayout(montantRow);
    montantRow->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(labelled(QStringLiteral("Montant versé"), montantBox));
    // Always laid out, so that the button below does not move while the amount is typed.
    m_montantHint = new QLabel;
    m_montantHint->setObjectName(QStringLiteral("montantHint"));
    m_montantHint->setFont(style::font(14, QFont::DemiBold));
    // One line of height is reserved even while the hint is empty.
    m_montantHint->setMinimumHeight(m_montantHint->fontMetrics().height());
    layout->addWidget(m_montantHint);

    m_validateButton = filledButton(QStringLiteral("Valider la vente"), QStringLiteral("validateButton"),
        QStringLiteral("check_circle"), style::primaryDeep());
    m_validateButton->setToolTip(QStringLiteral("Valider la vente (F9 ou Ctrl+Entrée)"));
    connect(m_validateButton, &QPushButton::clicked, this, &VenteComptoirePage::validateSale);
    layout->addWidget(m_validateButton);

    m_ticketButton = style::button(
        QStringLiteral("Imprimer le ticket"), style::ButtonKind::Outline, style::primaryDeep(), QStringLiteral("receipt"));
    m_ticketButton->setObjectName(QStringLiteral("printTicketButton"));
    m_ticketButton->setToolTip(QStringLiteral("Imprimer le ticket de la dernière vente (F10)"));
    m_ticketButton->setAutoDefault(false);
    // Enabled once the first sale has been recorded.
    m_ticketButton->setEnabled(false);
    connect(m_ticketButton, &QPushButton::clicked, this, &VenteComptoirePage::printTicket);
    layout->addWidget(m_ticketButton);
    return frame;
}

void VenteComptoirePage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show starts a read; later shows keep the data already loaded.
    if (m_started)
        return;
    m_started = true;
    // The first read once the loading indicator is on screen.
    QTimer::singleShot(0, this, &VenteComptoirePage::loadData);
}

void VenteComptoirePage::loadData()
{
    // Also set when loadData is called directly, so a later first show does not start a second
    // read.
    m_started = true;
    m_loading = true;
    // The loading page returns only while nothing has been loaded; a reload over existing data
    // keeps the form on screen.
    if (m_clients.isEmpty() && m_produits.isEmpty())
        m_stack->setCurrentIndex(0);
    try {
        // Both lists are read into locals first, so if the second read throws, m_clients and
        // m_produits keep their previous contents.
        QList<Client> clients = sales::loadClients();
        QList<Produit> produits = catalogue::loadProduits();
        m_clients = std::move(clients);
        m_produits = std::move(produits);
        QStringList labels;
        labels.reserve(m_clients.size());
        for (const Client& c : m_clients)
            labels << sales::clientLabel(c);
        // Labels follow list order, so a field's selected index is an index into m_clients or
        // m_produits, which selectedClient and selectedProduit rely on.
        m_clientField->setOptions(labels);
        labels.clear();
        labels.reserve(m_produits.size());
        for (const Produit& p : m_produits)
            labels << sales::produitLabel(p);
        m_produitField->setOptions(labels);
        // An existing selection survives a reload; the first entry is chosen only when none is
        // selected.
        if (m_clientField->selected() < 0)
            selectFirstClient();
        if (m_produitField->selected() < 0)
            selectFirstProduit();
    } catch (const DatabaseError& e) {
        Log::error(kLog, QStringLiteral("Erreur de chargement: %1").arg(e.message()));
        Toast::failure(this, QStringLiteral("Erreur lors du chargement des données"), e);
    }
    m_loading = false;
    const bool first = !m_loaded;
    m_loaded = true;
    // The form page is shown even after a failed read, with whatever lists were already held.
    m_stack->setCurrentIndex(1);
    // Focus goes to the product field only after the first load.
    if (first)
        focusProduitField();
    // Emitted after every load, whether the read succeeded or not.
    Q_EMIT loaded();
}

std::optional<Client> VenteComptoirePage::selectedClient() const
{
    const int i = m_clientField->selected();
    // Any index outside the list, -1 for no selection included, gives nullopt.
    return i >= 0 && i < m_clients.size() ? std::optional(m_clients.at(i)) : std::nullopt;
}

std::optional<Produit> VenteComptoirePage::selectedProduit() const
{
    const int i = m_produitField->selected();
    return i >= 0 && i < m_produits.size() ? std::optional(m_produits.at(i)) : std::nullopt;
}

// Linear search; -1 when no product has that id, which editLine passes on to clear the selection.
int VenteComptoirePage::produitIndex(qint64 produitId) const
{
    for (int i = 0; i < m_produits.size(); ++i)
        if (m_produits.at(i).id == produitId)
            return i;
    return -1;
}

void VenteComptoirePage::onProduitSelected(int index)
{
    const std::optional<Produit> p = selectedProduit();
    // The price is written only for a real selection, so clearing the field leaves the price text
    // alone.
    if (index >= 0 && p)
        m_prixField->setText(sales::formatValue(p->prix));
    m_addButton->setEnabled(p && p->id);
}

void VenteComptoirePage::selectFirstClient() { m_clientField->select(m_clients.isEmpty() ? -1 : 0); }

void VenteComptoirePage::selectFirstProduit()
{
    m_produitField->select(m_produits.isEmpty() ? -1 : 0);
    if (m_produits.isEmpty())
        m_prixField->setText(QStringLiteral("0"));
}

void VenteComptoirePage::addToCart()
{
    // checkEntry reads the quantity, price and reduction text and answers either a cart item or
    // the message to show.
    const sales::EntryCheck check
        = sales::checkEntry(selectedProduit(), m_quantiteField->text(), m_prixField->text(), m_reductionField->text());
    if (!check.item) {
        Toast::error(this, check.message);
        return;
    }
    m_cart.add(*check.item);
    afterLineAdded();
}

bool VenteComptoirePage::addScannedCode(const QString& code)
{
    // findByBarcode answers -1 when no product matches. Text that does not look like a barcode
    // returns false and stays a search; an unknown barcode gets a toast and returns true.
    const int index = sales::findByBarcode(m_produits, code);
    if (index < 0) {
        if (!sales::looksLikeBarcode(code))
            return false;
        Toast::error(this, QStringLiteral("Aucun produit pour ce code-barres: %1.").arg(code.trimmed()));
        m_produitField->selectAll(); // the next scan replaces the unknown code
        return true;
    }
    const Produit& p = m_produits.at(index);
    // The scanned product goes in at its listed price p.prix.
    m_cart.addOne(p, p.prix);
    afterLineAdded();
    return true;
}

// Lines from the entry row reset that row; scans caught in other fields go to addScannedElsewhere,
// which leaves the entry fields untouched.
void VenteComptoirePage::afterLineAdded()
{
    afterCartChanged();
    resetEntry();
}

void VenteComptoirePage::afterCartChanged()
{
    // Emptying the cart lets the amount follow the cart again.
    if (m_cart.isEmpty())
        m_montantTyped = false;
    // montantAfterCartChange answers a new text only when the amount should follow the cart;
    // nullopt keeps the cashier's figure.
    if (const auto montant = sales::montantAfterCartChange(m_cart, m_montantTyped))
        m_montantField->setText(*montant);
    showCart();
    showMontantHint();
    // Refreshes the shown day from saleDate at the current time.
    showSaleDay();
}

void VenteComptoirePage::showMontantHint()
{
    const sales::MontantHint hint = sales::montantHint(m_montantField->text(), m_cart.total());
    m_montantHint->setText(hint.text);
    // An error shows in danger colour and wins over an amount still owed, which shows in warning
    // ink; otherwise the primary colour.
    style::setTextColor(m_montantHint, hint.error ? style::danger() : hint.owed ? style::warningInk() : style::primaryDeep());
}

// With no picked day, counterSaleDate works from the current time.
QDateTime VenteComptoirePage::saleDate() const { return sales::counterSaleDate(m_pickedDay, Clock::now()); }

void VenteComptoirePage::showSaleDay() { m_dateButton->setDate(saleDate().date()); }

void VenteComptoirePage::resetEntry()
{
    m_quantiteField->setText(QStringLiteral("1"));
    m_reductionField->setText(QStringLiteral("0"));
    m_produitField->select(-1);
    // The price goes back to "0" once the product selection is cleared.
    m_prixField->setText(QStringLiteral("0"));
    focusProduitField();
}

void VenteComptoirePage::removeLine(int index)
{
    if (index < 0 || index >= m_cart.size())
        return;
    m_cart.removeAt(index);
    afterCartChanged();
}

void VenteComptoirePage::editLine(int index)
{
    if (index < 0 || index >= m_cart.size())
        return;
    // Copied before removeLine erases it. The line returns to the cart only if it is added again.
    const sales::CartItem line = m_cart.at(index);
    removeLine(index);
    // A line whose product has no id, or is no longer in m_produits, leaves the product field with
    // no selection.
    m_produitField->select(line.produit.id ? produitIndex(*line.produit.id) : -1);
    m_quantiteField->setText(sales::formatValue(static_cast<double>(line.quantite)));
    m_prixField->setText(sales::formatValue(line.prixUnitaire));
    m_reductionField->setText(sales::formatValue(line.reduction));
    m_quantiteField->setFocus(Qt::OtherFocusReason);
    // Focus lands on the quantity with its text selected, ready to be retyped.
    m_quantiteField->selectAll();
}

void VenteComptoirePage::validateSale()
{
    // Blocks a second validation while one is being recorded.
    if (m_saving)
        return;
    const std::optional<Client> client = selectedClient();
    const sales::SaleCheck check = sales::checkSale(client, m_cart, m_montantField->text());
    if (!check.message.isEmpty()) {
        Toast::error(this, check.message);
        return;
    }
    // Per the prompt, a paid amount over ten times the total (say 60000 on a 5000 total) asks
    // first; refusing puts focus back on the amount with its text selected.
    if (sales::montantLooksMistyped(check.montant, m_cart.total())
        && !customConfirm(this, QStringLiteral("Montant versé élevé"),
            QStringLiteral("Le montant versé (%1 FCFA) dépasse dix fois le total de la vente (%2 FCFA). "
                           "Enregistrer la vente ?")
                .arg(sales::formatValue(check.montant), sales::formatValue(m_cart.total())),
            QStringLiteral("Enregistrer"), style::orange())) {
        m_montantField->setFocus(Qt::OtherFocusReason);
        m_montantField->selectAll();
        return;
    }
    // Disables the button and repaints it at once, because the recording below runs without
    // returning to the event loop.
    setSaving(true);
    qint64 id = 0;
    try {
        // One clock read serves both the sale date and the millisecond timestamp, so they agree.
        const QDateTime now = Clock::now();
        id = sales::recordVente(sales::buildCounterSale(*client, m_cart, sales::counterSaleDate(m_pickedDay, now), check.montant,
            m_modeCombo->currentText(), m_noteField->text(), now.toMSecsSinceEpoch(), AuthService::currentUserId()));
    } catch (const std::exception& e) { // DatabaseError's text is its what()
        Log::error(kLog, QStringLiteral("Erreur lors de la validation de la vente: %1").arg(QString::fromUtf8(e.what())));
        Toast::error(this, QStringLiteral("Erreur lors de l'enregistrement de la vente."));
        // On failure the cart and fields stay as they were, so the sale can be tried again.
        setSaving(false);
        return;
    }
    Toast::success(this, QStringLiteral("Vente comptoir enregistrée avec succès."));
    // Kept after the reset, so the ticket button and F10 still reach this sale.
    m_lastSale = id;
    m_ticketButton->setEnabled(true);
    // The form is reset before setSaving(false), so the validate button ends disabled since the
    // cart is now empty.
    resetForm();
    setSaving(false);
    Q_EMIT saleRecorded(id);
    // The ticket settings are loaded at every sale, so a change applies to the next one.
    if (documents::TicketSettings::load().automatique)
        printTicket();
}

QString VenteComptoirePage::printTicket()
{
    // Answers an empty string when no sale has been recorded; otherwise PrintService's answer.
    if (!m_lastSale)
        return {};
    return PrintService::printTicket(this, *m_lastSale);
}

void VenteComptoirePage::resetForm()
{
    m_cart.clear();
    m_noteField->clear();
    // With no picked day, the date follows the clock again.
    m_pickedDay.reset();
    showSaleDay();
    m_modeCombo->setCurrentIndex(0);
    m_quantiteField->setText(QStringLiteral("1"));
    m_reductionField->setText(QStringLiteral("0"));
    m_montantTyped = false;
    m_montantField->setText(QStringLiteral("0"));
    // Unlike resetEntry, the first product is selected again; with no products the price reads
    // "0".
    selectFirstProduit();
    selectFirstClient();
    showCart();
    showMontantHint(); // the field may already read "0": no change to report it
    focusProduitField(); // the next customer starts there
}

void VenteComptoirePage::focusProduitField()
{
    // Selected, so that a scan or a search replaces the label shown.
    m_produitField->setFocus(Qt::OtherFocusReason);
    m_produitField->selectAll();
}

void VenteComptoirePage::setSaving(bool saving)
{
    m_saving = saving;
    m_validateButton->setText(saving ? QStringLiteral("Enregistrement...") : QStringLiteral("Valider la vente"));
    // Enabled only with a non-empty cart and no save running, the same rule showCart applies.
    m_validateButton->setEnabled(!m_cart.isEmpty() && !saving);
    if (saving)
        m_validateButton->repaint();
}

void VenteComptoirePage::showCart()
{
    // Cells are drawn from m_cart at call time through the lambda.
    m_cartTable->setRows(m_cart.size(), [this](int row, int column) {
        const sales::CartItem& line = m_cart.at(row);
        switch (column) {
        case ColPosition:
            return TableCell::plain(QString::number(row + 1));
        case ColProduit:
            return TableCell::plain(line.produit.nom, true);
        case ColQuantite:
            return TableCell::plain(sales::formatValue(static_cast<double>(line.quantite)));
        case ColPrix:
            return TableCell::plain(sales::formatValue(line.prixUnitaire) + QStringLiteral(" FCFA"));
        case ColReduction:
            return TableCell::plain(sales::formatValue(line.reduction) + QStringLiteral(" %"));
        case ColTotal:
            return TableCell::plain(sales::formatValue(line.total()) + QStringLiteral(" FCFA"), true, style::primaryDeep());
        default:
            return TableCell();
        }
    });
    m_totalLabel->setText(sales::formatValue(m_cart.total()) + QStringLiteral(" FCFA"));
    m_validateButton->setEnabled(!m_cart.isEmpty() && !m_saving);
}

void VenteComptoirePage::layoutEntry()
{
    // The layout is redone only when the width crosses kWideEntry or on the first call. The layout
    // starts LeftToRight, so a first wide call matches that direction, but with "laidOut" unset it
    // still applies the button's fixed width of 200.
    const bool wide = m_entrySection->width() > kWideEntry;
    const auto direction = wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (m_entryLayout->direction() == direction && m_addButton->property("laidOut").toBool())
        return;
    m_addButton->setProperty("laidOut", true);
    m_entryLayout->setDirection(direction);
    if (wide) {
        m_addButton->setFixedWidth(200);
        m_entryLayout->setAlignment(m_addButton, Qt::AlignBottom);
    } else {
        // In a column the button drops its fixed width and fills the row.
        m_addButton->setMinimumWidth(0);
        m_addButton->setMaximumWidth(QWIDGETSIZE_MAX);
        m_entryLayout->setAlignment(m_addButton, Qt::Alignment());
    }
}

bool VenteComptoirePage::eventFilter(QObject* watched, QEvent* event)
{
    // The resize is not consumed; the event still goes on below.
    if (watched == m_entrySection && event->type() == QEvent::Resize)
        layoutEntry();
    // Key presses from every watched widget pass through scan detection; a true answer swallows
    // the key.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && watchForScan(static_cast<QWidget*>(watched), static_cast<QKeyEvent*>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

bool VenteComptoirePage::watchForScan(QWidget* field, QKeyEvent* event)
{
    // scanKey sorts the key; m_scan keeps the burst state across keys using their timestamps.
    const ScanKey key = scanKey(event);
    switch (key.kind) {
    case ScanKey::Neutral:
        return false;
    case ScanKey::Other:
        // Any other key is reported to the scan detector and still reaches the field.
        m_scan.other();
        return false;
    case ScanKey::Enter: {
        const QString code = m_scan.enter(key.ms);
        // An Enter that closes no burst, or closes one begun in another field, is left to the
        // field, so Return in the amount field still validates.
        if (code.isEmpty() || m_scanStart.field != field)
            return false;
        // The field gets back what it held before the burst; the article goes to the cart.
        if (auto* search = qobject_cast<AutocompleteField*>(field)) {
            search->restore(m_scanStart.text, m_scanStart.selected);
            search->setCursorPosition(m_scanStart.cursor);
        } else if (auto* edit = qobject_cast<QLineEdit*>(field)) {
            edit->setText(m_scanStart.text);
            edit->setCursorPosition(m_scanStart.cursor);
        }
        // Digits typed into the amount field during the burst set m_montantTyped through
        // textEdited; this puts back the earlier state.
        m_montantTyped = m_scanStart.montantTyped;
        addScannedElsewhere(code);
        return true;
    }
    case ScanKey::Digit:
        break;
    }
    // When this digit opens a burst, the field's state is saved so the Enter that closes it can
    // undo the digits, which still reach the field meanwhile.
    if (m_scan.digit(key.digit, key.ms)) {
        // Cursor 0 and selection -1 are the defaults for fields that are neither line edits nor
        // search fields.
        m_scanStart = ScanStart { field, {}, 0, -1, m_montantTyped };
        if (auto* edit = qobject_cast<QLineEdit*>(field)) {
            m_scanStart.text = edit->text();
            m_scanStart.cursor = edit->cursorPosition();
        }
        // A search field also keeps its selected index, which restore brings back with the text.
        if (auto* search = qobject_cast<AutocompleteField*>(field))
            m_scanStart.selected = search->selected();
    }
    return false;
}

void VenteComptoirePage::addScannedElsewhere(const QString& code)
{
    // Unlike addScannedCode, any unknown code gets a toast here, and the entry row is not reset
    // after a match.
    const int index = sales::findByBarcode(m_produits, code);
    if (index < 0) {
        Toast::error(this, QStringLiteral("Aucun produit pour ce code-barres: %1.").arg(code));
        return;
    }
    const Produit& p = m_produits.at(index);
    m_cart.addOne(p, p.prix);
    afterCartChanged();
}

} // namespace velmora::ui
