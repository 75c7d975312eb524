/*
 * The client profile: a stack with a loading page (index 0), a problem page (1) and three tabs
 * (2). The constructor builds all of them. The first show schedules loadData through a zero-delay
 * timer, so the loading page is shown before the account is read. loadData reads the account, then
 * showAccount fills the figures, the detail rows and both tables, or turns to the problem page.
 * Each tab's search and filter rerun filterVentes or filterPayments, which rebuild the shown lists
 * from m_account; the cells and the print action read those lists. loaded is emitted after success
 * and after failure alike.
 */
#include "ui/sales/client_profile_management.h"

#include "documents/print_module.h"
#include "ui/components/data_table.h"
#include "ui/components/dialog_parts.h"
#include "ui/components/drop_down.h"
#include "ui/components/figure_row.h"
#include "ui/components/icons.h"
#include "ui/components/loading_page.h"
#include "ui/components/searchable_field.h"
#include "ui/components/section_title.h"
#include "ui/components/style.h"
#include "ui/components/toast.h"
#include "ui/documents/print_service.h"
#include "util/clock.h"
#include "util/format.h"
#include "util/log.h"
#include "util/service_error.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora::ui {

namespace {

const QString kLog = QStringLiteral("ClientProfileManagement");

// Each enum follows the column order of its table in buildVentesTab and buildPaymentsTab.
enum VenteColumn { VId, VDate, VTotal, VPaye, VReste, VStatut };
enum PaymentColumn { PId, PVente, PMontant, PDate, PNote };

QString dateOrDash(const std::optional<QDateTime>& date) { return date ? format::date(*date) : QStringLiteral("-"); }

// The search box and the "Filtrer par: " drop-down over a tab's table.
QHBoxLayout* searchRow(SearchableField* search, DropDown* filter)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(search, 1);
    auto* label = new QLabel(QStringLiteral("Filtrer par: "));
    label->setBuddy(filter);
    row->addWidget(label);
    // One item per entry of accountFilterLabels, in that order, so the drop-down index is the
    // AccountFilter value read back by filterOf.
    for (const QString& choice : sales::accountFilterLabels())
        filter->addItem(choice);
    filter->setMinimumWidth(170);
    filter->setStyleSheet(DropDown::boxCss());
    row->addWidget(filter);
    return row;
}

// An empty drop-down reports index -1, which is clamped to 0, the first filter.
sales::AccountFilter filterOf(const DropDown* box) { return sales::AccountFilter(std::max(0, box->currentIndex())); }

} // namespace

ClientProfileManagement::ClientProfileManagement(qint64 clientId, QWidget* parent)
    : QWidget(parent)
    , m_clientId(clientId)
{
    setObjectName(QStringLiteral("clientProfileManagement"));
    // The frame of every dialog: the header band, the content, the footer with "Fermer".
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    QToolButton* closeTool = nullptr;
    QWidget* header = dialog_parts::header(QStringLiteral("person"), QStringLiteral("Profil Client"), QString(), &closeTool,
        QStringLiteral("profileTitle"), dialog_parts::TitleAlign::Centre);
    // The title label is found by the object name passed to header, so that showAccount can add
    // the client's name to it.
    m_title = header->findChild<QLabel*>(QStringLiteral("profileTitle"));
    // Both the header's close tool and the "Fermer" button only emit closeRequested; the holder
    // decides what closing means.
    connect(closeTool, &QToolButton::clicked, this, &ClientProfileManagement::closeRequested);
    frame->addWidget(header);
    auto* outer = new QVBoxLayout;
    outer->setContentsMargins(16, 12, 16, 12);
    outer->setSpacing(10);
    frame->addLayout(outer, 1);
    QHBoxLayout* buttons = nullptr;
    QFrame* footer = dialog_parts::footer(&buttons);
    QPushButton* close = dialog_parts::textButton(QStringLiteral("Fermer"), QStringLiteral("fermerButton"), style::muted());
    connect(close, &QPushButton::clicked, this, &ClientProfileManagement::closeRequested);
    buttons->addWidget(close);

    // The order of the pages added below fixes indices 0, 1 and 2, which loadData and showAccount
    // use directly.
    m_stack = new QStackedWidget;
    auto* loading = new QWidget;
    auto* loadingLayout = new QVBoxLayout(loading);
    loadingLayout->addWidget(new LoadingPage(style::primary()), 1);
    auto* loadingText = new QLabel(QStringLiteral("Chargement du profil client..."));
    loadingText->setAlignment(Qt::AlignHCenter);
    loadingLayout->addWidget(loadingText);
    loadingLayout->addStretch(1);
    m_stack->addWidget(loading);

    auto* problem = new QWidget;
    auto* problemLayout = new QVBoxLayout(problem);
    problemLayout->addStretch();
    problemLayout->addWidget(icons::label(QStringLiteral("error_outline"), style::danger(), 56), 0, Qt::AlignHCenter);
    // This text is replaced by the error or by "Client introuvable" before the page is shown.
    m_problem = new QLabel(QStringLiteral("Client introuvable"));
    m_problem->setObjectName(QStringLiteral("problemLabel"));
    m_problem->setFont(style::font(18, QFont::DemiBold));
    m_problem->setAlignment(Qt::AlignHCenter);
    m_problem->setWordWrap(true);
    problemLayout->addWidget(m_problem);
    problemLayout->addStretch();
    m_stack->addWidget(problem);

    m_tabs = new QTabWidget;
    m_tabs->setObjectName(QStringLiteral("profileTabs"));
    m_tabs->setDocumentMode(true);
    m_tabs->addTab(
        buildProfileTab(), icons::icon(QStringLiteral("person"), style::primaryDeep(), 18), QStringLiteral("Profil Client"));
    m_tabs->addTab(
        buildVentesTab(), icons::icon(QStringLiteral("receipt_long"), style::primaryDeep(), 18), QStringLiteral("Ventes Client"));
    m_tabs->addTab(buildPaymentsTab(), icons::icon(QStringLiteral("payments"), style::primaryDeep(), 18),
        QStringLiteral("Paiements Client"));
    m_stack->addWidget(m_tabs);
    outer->addWidget(m_stack, 1);
    frame->addWidget(footer);
}

QWidget* ClientProfileManagement::buildProfileTab()
{
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(4, 12, 4, 4);
    layout->setSpacing(14);
    // The keys "Facture", "Paye" and "Solde" are the ones showAccount passes to setValue.
    m_figures = new FigureRow(QString(),
        { { QStringLiteral("Facture"), QStringLiteral("Total Facturé"), QStringLiteral("receipt_long"), style::blue() },
            { QStringLiteral("Paye"), QStringLiteral("Total Payé"), QStringLiteral("check_circle"), style::green() },
            { QStringLiteral("Solde"), QStringLiteral("Solde Restant"), QStringLiteral("account_balance_wallet"),
                style::red() } });
    layout->addWidget(m_figures);

    QVBoxLayout* rows = nullptr;
    layout->addWidget(dialog_parts::infoCard(QStringLiteral("Informations Détaillées"), QStringLiteral("info"), &rows));
    // Each pair is the label text and the value label's object name. showAccount finds the value
    // labels by these names and skips any it cannot find, so renaming only one side leaves that
    // row empty without error.
    const char* names[][2] = { { "Nom complet", "nomValue" }, { "Adresse email", "emailValue" },
        { "Téléphone", "telephoneValue" }, { "Adresse", "adresseValue" }, { "Date de création", "createdAtValue" },
        { "Dernière modification", "updatedAtValue" } };
    for (const auto& n : names)
        dialog_parts::addInfoRow(rows, QString::fromUtf8(n[0]), QString(), QString::fromLatin1(n[1]), 180);

    QPushButton* print = SectionTitle::actionButton(QStringLiteral("Imprimer un état de compte"), QStringLiteral("print"));
    print->setObjectName(QStringLiteral("printStateButton"));
    print->setMinimumHeight(44);
    // Not auto-default, so pressing Enter in the dialog does not start printing.
    print->setAutoDefault(false);
    connect(print, &QPushButton::clicked, this, &ClientProfileManagement::printState);
    layout->addWidget(print);
    layout->addStretch();

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    // The content widget is kept, not the scroll area, because showAccount searches its children
    // for the value labels.
    m_profileTab = content;
    return scroll;
}

// Shared tab builder. search and filter are assigned through the references, so the member
// pointers are set once the tab is built. Both widgets call the same refilter method on change.
QWidget* ClientProfileManagement::searchTab(const QString& hint, const QString& prefix, SearchableField*& search,
    DropDown*& filter, DataTable* table, void (ClientProfileManagement::*refilter)())
{
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(4, 12, 4, 4);
    search = new SearchableField(hint);
    search->setObjectName(prefix + QStringLiteral("Search"));
    filter = new DropDown;
    filter->setObjectName(prefix + QStringLiteral("Filter"));
    layout->addLayout(searchRow(search, filter));
    connect(search, &QLineEdit::textChanged, this, refilter);
    connect(filter, &QComboBox::currentIndexChanged, this, refilter);
    table->setObjectName(prefix + QStringLiteral("Table"));
    layout->addWidget(table, 1);
    return tab;
}

QWidget* ClientProfileManagement::buildVentesTab()
{
    RowActions actions;
    actions.buttons = { { QStringLiteral("print"), QStringLiteral("print"), QStringLiteral("Imprimer la facture"),
        style::primaryDeep(), {} } };
    actions.main = QStringLiteral("print");
    // Each fitting sample sizes its column. Reste à Payer allows a minus sign for an overpaid
    // sale.
    m_venteTable = new DataTable(
        { { QStringLiteral("ID"), QStringLiteral("tag"), 1 }, { QStringLiteral("Date"), QStringLiteral("event"), 2 },
            TableColumn(QStringLiteral("Total Facturé"), QString(), 2).fitting(QStringLiteral("99 999 999 F")),
            TableColumn(QStringLiteral("Total Payé"), QString(), 2).fitting(QStringLiteral("99 999 999 F")),
            TableColumn(QStringLiteral("Reste à Payer"), QString(), 2).fitting(QStringLiteral("-99 999 999 F")),
            TableColumn(QStringLiteral("Statut"), QString(), 2).fitting(QStringLiteral("En cours"), true) },
        actions);
    m_venteTable->setEmptyState(QStringLiteral("receipt_long"), QStringLiteral("Aucune vente"));
    connect(m_venteTable, &DataTable::actionTriggered, this, [this](int row, const QString& action) {
        // Printing is refused before the account is loaded or when no client was found, and for
        // rows outside m_shownVentes.
        if (action != QLatin1String("print") || row < 0 || row >= m_shownVentes.size() || !m_account.client)
            return;
        const Vente vente = m_shownVentes.at(row);
        PrintService::run(this, [&] { PrintModule::printA(vente, *m_account.client, m_account.produits); });
    });
    return searchTab(QStringLiteral("Rechercher une vente..."), QStringLiteral("vente"), m_venteSearch, m_venteFilter,
        m_venteTable, &ClientProfileManagement::filterVentes);
}

QWidget* ClientProfileManagement::buildPaymentsTab()
{
    m_paymentTable = new DataTable({ { QStringLiteral("ID Paiement"), QStringLiteral("tag"), 1 },
        { QStringLiteral("ID Vente"), QStringLiteral("receipt_long"), 2 },
        TableColumn(QStringLiteral("Montant"), QStringLiteral("attach_money"), 2).fitting(QStringLiteral("99 999 999 F")),
        TableColumn(QStringLiteral("Date"), QStringLiteral("event"), 2).fitting(QStringLiteral("00/00/0000 00:00")),
        { QStringLiteral("Note"), QStringLiteral("note_add"), 3 } });
    m_paymentTable->setEmptyState(QStringLiteral("payments"), QStringLiteral("Aucun paiement"));
    return searchTab(QStringLiteral("Rechercher un paiement..."), QStringLiteral("payment"), m_paymentSearch, m_paymentFilter,
        m_paymentTable, &ClientProfileManagement::filterPayments);
}

void ClientProfileManagement::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show starts loading; later shows keep what is on screen.
    if (m_started)
        return;
    m_started = true;
    // The zero-delay timer runs the read after this show returns to the event loop, so the loading
    // page can appear first.
    QTimer::singleShot(0, this, &ClientProfileManagement::loadData);
}

void ClientProfileManagement::loadData()
{
    // Set here too, so a direct call to loadData also stops showEvent from scheduling another
    // read.
    m_started = true;
    m_stack->setCurrentIndex(0);
    try {
        m_account = sales::loadClientAccount(m_clientId);
    } catch (const DatabaseError& e) {
        Log::error(kLog, QStringLiteral("Erreur de chargement: %1").arg(e.message()));
        m_problem->setText(QStringLiteral("Erreur lors du chargement des données: %1").arg(e.message()));
        m_stack->setCurrentIndex(1);
        m_loaded = true;
        Q_EMIT loaded();
        return;
    }
    showAccount();
    m_loaded = true;
    Q_EMIT loaded();
}

void ClientProfileManagement::showAccount()
{
    // An account without a client turns to the problem page and resets the title. Tables and
    // figures are left as they were.
    if (!m_account.client) {
        m_title->setText(QStringLiteral("Profil Client"));
        m_problem->setText(QStringLiteral("Client introuvable"));
        m_stack->setCurrentIndex(1);
        return;
    }
    const Client& c = *m_account.client;
    m_title->setText(QStringLiteral("Profil Client %1").arg(c.nom));
    m_figures->setValue(QStringLiteral("Facture"), format::groupedF(m_account.totals.facture));
    m_figures->setValue(QStringLiteral("Paye"), format::groupedF(m_account.totals.paye));
    m_figures->setValue(QStringLiteral("Solde"), format::groupedF(m_account.totals.solde));
    const auto set = [this](const char* name, const QString& text) {
        if (auto* label = m_profileTab->findChild<QLabel*>(QString::fromLatin1(name)))
            label->setText(text);
    };
    set("nomValue", c.nom);
    set("emailValue", c.email);
    set("telephoneValue", c.telephone);
    set("adresseValue", c.adresse);
    set("createdAtValue", dateOrDash(c.createdAt));
    set("updatedAtValue", dateOrDash(c.updatedAt));
    // Both tables are filled before page 2 is shown.
    filterVentes();
    filterPayments();
    m_stack->setCurrentIndex(2);
}

void ClientProfileManagement::filterVentes()
{
    // The current time is passed so that date filters are measured from now.
    m_shownVentes = sales::filterAccountVentes(m_account.ventes, m_venteSearch->text(), filterOf(m_venteFilter), Clock::now());
    m_venteTable->setRows(static_cast<int>(m_shownVentes.size()), [this](int row, int column) {
        const Vente& v = m_shownVentes.at(row);
        // A sale without an id counts as nothing paid. For example, a total of 10 000 with 4 000
        // paid leaves 6 000.
        const double paid = v.id ? m_account.paidOf(*v.id) : 0.0;
        const double reste = sales::remaining(v.total, paid);
        switch (column) {
        case VId:
            return TableCell::plain(QStringLiteral("#%1").arg(v.id.value_or(0)), true);
        case VDate:
            return TableCell::plain(format::date(v.date));
        case VTotal:
            return TableCell::plain(format::groupedF(v.total), true);
        case VPaye:
            return TableCell::plain(format::groupedF(paid), false, style::green());
        case VReste:
            // A positive remainder is red; zero or less is grey.
            return TableCell::plain(format::groupedF(reste), true, reste > 0 ? style::red() : style::grey());
        case VStatut: {
            // The status badge follows isSettled for the same total and paid amount used in the
            // other columns.
            const bool settled = sales::isSettled(v.total, paid);
            TableCell cell = TableCell::plain(settled ? QStringLiteral("Payée") : QStringLiteral("En cours"));
            cell.badge = settled ? style::green() : style::orange();
            return cell;
        }
        default:
            return TableCell();
        }
    });
}

void ClientProfileManagement::filterPayments()
{
    m_shownPayments
        = sales::filterAccountPayments(m_account.payments, m_paymentSearch->text(), filterOf(m_paymentFilter), Clock::now());
    m_paymentTable->setRows(static_cast<int>(m_shownPayments.size()), [this](int row, int column) {
        const Payment& p = m_shownPayments.at(row);
        switch (column) {
        case PId:
            return TableCell::plain(QStringLiteral("#%1").arg(p.id.value_or(0)), true);
        case PVente:
            return TableCell::plain(QStringLiteral("Vente N°%1").arg(p.venteId));
        case PMontant:
            return TableCell::plain(format::groupedF(p.amount), true, style::green());
        case PDate:
            return TableCell::plain(
                p.createdAt ? format::dateTime(QDateTime::fromMSecsSinceEpoch(*p.createdAt)) : QStringLiteral("-"));
        case PNote:
            return TableCell::plain(p.note ? *p.note : QStringLiteral("N/A"), false, style::muted());
        default:
            return TableCell();
        }
    });
}

void ClientProfileManagement::printState()
{
    // Nothing prints until a client has been loaded.
    if (!m_account.client)
        return;
    PrintService::run(
        this, [this] { PrintModule::printState(*m_account.client, m_account.ventes, m_account.payments, m_account.paid); });
}

} // namespace velmora::ui
