/*
 * Drives the day-closing screen: a day and cashier choice, a row of day figures, the payments
 * received by mode, and the cash card with the counted amount and its difference. Nothing is read
 * until the page is first shown. Then a zero-delay call fills the cashier list and calls reload.
 * reload asks sales::loadCloture for the state, stores it in m_etat and repaints everything
 * through showEtat and showEcart. m_etat is the only thing the display reads. When it is empty
 * after a database error, every amount shows zero and closing is disabled. cloturer checks rights,
 * the typed amount and a confirmation before saving, then reloads and prints through reimprimer.
 */
#include "ui/sales/cloture_page.h"

#include "accounts/auth_service.h"
#include "documents/print_module.h"
#include "sales/counter_sale.h"
#include "ui/components/custom_confirm.h"
#include "ui/components/date_button.h"
#include "ui/components/drop_down.h"
#include "ui/components/figure_row.h"
#include "ui/components/section_title.h"
#include "ui/components/style.h"
#include "ui/components/toast.h"
#include "ui/documents/print_service.h"
#include "util/clock.h"
#include "util/format.h"
#include "util/service_error.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace velmora::ui {

namespace {

// Plain caption for the left column of a card grid.
QLabel* caption(const QString& text) { return style::label(text, 14, QFont::Normal, style::text()); }

// Starts empty and carries an object name; showEtat fills it later.
QLabel* amount(const QString& name, int size = 14) { return style::label({}, size, QFont::DemiBold, style::text(), name); }

QString fcfa(double value) { return format::groupedFcfa(value); }

// A card under its section title, with the grid of its captioned amounts.
QGridLayout* titledCard(QFrame*& frame, QVBoxLayout*& column, const QString& name, const QString& title, const QString& icon)
{
    // frame and column go back through the references so the caller can add its own widgets under
    // the grid, such as the error label, the buttons and the stretch.
    frame = style::card(name);
    column = new QVBoxLayout(frame);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(12);
    column->addWidget(new SectionTitle(title, icon));
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(10);
    column->addLayout(grid);
    return grid;
}

} // namespace

CloturePage::CloturePage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("cloturePage"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* page = new QWidget;
    page->setStyleSheet(style::fieldCss());
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(16);
    column->addWidget(buildChoice());

    // The four keys Ventes, Total, Encaisse and Depenses are the names showEtat passes to setValue
    // and setNote, so a key renamed here must be renamed there too.
    m_figures = new FigureRow(QString(),
        { { QStringLiteral("Ventes"), QStringLiteral("Ventes du jour"), QStringLiteral("shopping_cart"), style::primaryDeep() },
            { QStringLiteral("Total"), QStringLiteral("Total des ventes"), QStringLiteral("point_of_sale"),
                style::primaryDeep() },
            { QStringLiteral("Encaisse"), QStringLiteral("Paiements reçus"), QStringLiteral("payments"), style::indigo() },
            { QStringLiteral("Depenses"), QStringLiteral("Dépenses du jour"), QStringLiteral("money"),
                style::red().darker(110) } });
    column->addWidget(m_figures);

    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    // Both cards get stretch 1, so they share the row's width equally.
    row->addWidget(buildModes(), 1);
    row->addWidget(buildCaisse(), 1);
    column->addLayout(row);
    column->addStretch();

    // The page sits in a scroll area so the cards stay reachable in a short window; horizontal
    // scrolling is off, so the content is always fitted to the width.
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("clotureScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(page);
    outer->addWidget(scroll);
}

QWidget* CloturePage::buildChoice()
{
    QFrame* frame = style::card(QStringLiteral("clotureChoix"));
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    row->addWidget(style::label(QStringLiteral("Journée"), 14, QFont::DemiBold, style::text()));
    m_jour = new DateButton(QStringLiteral("Choisir un jour"));
    m_jour->setObjectName(QStringLiteral("clotureJour"));
    m_jour->setDate(Clock::now().date());
    // A cleared date is put back to today, so the page always has a day; reload runs only when a
    // day is given.
    connect(m_jour, &DateButton::dateChanged, this, [this](const std::optional<QDate>& d) {
        if (!d) // a day is always chosen
            m_jour->setDate(Clock::now().date());
        else
            reload();
    });
    row->addWidget(m_jour);
    row->addSpacing(12);
    row->addWidget(style::label(QStringLiteral("Caissier"), 14, QFont::DemiBold, style::text()));
    m_caissier = new DropDown;
    m_caissier->setObjectName(QStringLiteral("clotureCaissier"));
    m_caissier->setMinimumWidth(240);
    // Id 0 stands for all cashiers. caissierId returns 0 for this entry, and loadCaissiers adds it
    // again first on every refill.
    m_caissier->addItem(sales::tousLesCaissiers(), qint64(0));
    // m_choosing blocks reload while loadCaissiers clears and refills the list, since each of
    // those steps can change the current index.
    connect(m_caissier, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_choosing)
            reload();
    });
    row->addWidget(m_caissier);
    row->addStretch();
    // Left empty until showEtat writes the open or closed status.
    m_status = style::label({}, 14, QFont::DemiBold, style::muted(), QStringLiteral("clotureStatus"));
    row->addWidget(m_status);
    return frame;
}

QWidget* CloturePage::buildModes()
{
    QFrame* frame = nullptr;
    QVBoxLayout* column = nullptr;
    QGridLayout* grid = titledCard(
        frame, column, QStringLiteral("clotureModes"), QStringLiteral("PAIEMENTS REÇUS PAR MODE"), QStringLiteral("payments"));
    // Value label i is filled by showEtat from f.parMode at index i, so the figures are expected
    // to list modes in this same order; a mode with no entry shows 0.
    QStringList modes = sales::paymentModes();
    modes << sales::autresModes();
    for (int i = 0; i < modes.size(); ++i) {
        grid->addWidget(caption(modes.at(i)), i, 0);
        QLabel* value = amount(QStringLiteral("mode%1").arg(i));
        grid->addWidget(value, i, 1, Qt::AlignRight);
        m_modeValues << value;
    }
    // The total row goes straight under the last mode row.
    const int last = int(modes.size());
    grid->addWidget(style::label(QStringLiteral("Total encaissé"), 15, QFont::Bold, style::text()), last, 0);
    m_encaisse = style::label({}, 15, QFont::Bold, style::primaryDeep(), QStringLiteral("clotureEncaisse"));
    grid->addWidget(m_encaisse, last, 1, Qt::AlignRight);
    column->addStretch();
    return frame;
}

QWidget* CloturePage::buildCaisse()
{
    QFrame* frame = nullptr;
    QVBoxLayout* column = nullptr;
    QGridLayout* grid = titledCard(
        frame, column, QStringLiteral("clotureCaisse"), QStringLiteral("CAISSE"), QStringLiteral("account_balance_wallet"));
    // showEtat fills this with the amount of the first payment mode.
    m_especes = amount(QStringLiteral("clotureEspeces"));
    m_depenses = amount(QStringLiteral("clotureDepenses"));
    m_attendu = style::label({}, 16, QFont::Bold, style::primaryDeep(), QStringLiteral("clotureAttendu"));
    grid->addWidget(caption(QStringLiteral("Espèces reçues")), 0, 0);
    grid->addWidget(m_especes, 0, 1, Qt::AlignRight);
    grid->addWidget(caption(QStringLiteral("Dépenses du jour")), 1, 0);
    grid->addWidget(m_depenses, 1, 1, Qt::AlignRight);
    grid->addWidget(style::label(QStringLiteral("Espèces attendues"), 15, QFont::Bold, style::text()), 2, 0);
    grid->addWidget(m_attendu, 2, 1, Qt::AlignRight);

    m_compte = new QLineEdit;
    m_compte->setObjectName(QStringLiteral("clotureCompte"));
    m_compte->setPlaceholderText(QStringLiteral("Montant compté"));
    m_compte->setAlignment(Qt::AlignRight);
    m_compte->setToolTip(QStringLiteral("Entrée : clôturer la journée"));
    // The difference is recomputed on every keystroke, and Enter starts the closing.
    connect(m_compte, &QLineEdit::textChanged, this, &CloturePage::showEcart);
    connect(m_compte, &QLineEdit::returnPressed, this, &CloturePage::cloturer);
    grid->addWidget(style::label(QStringLiteral("Espèces comptées"), 15, QFont::Bold, style::text()), 3, 0);
    grid->addWidget(m_compte, 3, 1);
    grid->addWidget(caption(QStringLiteral("Écart")), 4, 0);
    m_ecart = style::label({}, 15, QFont::Bold, style::text(), QStringLiteral("clotureEcart"));
    grid->addWidget(m_ecart, 4, 1, Qt::AlignRight);
    // The caption column takes the extra width, which keeps the amounts pushed to the right.
    grid->setColumnStretch(0, 1);

    // Shown only when cloturer rejects the counted amount; showEtat hides it again on every
    // repaint.
    m_error = style::label({}, 13, QFont::DemiBold, style::danger(), QStringLiteral("clotureError"));
    m_error->setWordWrap(true);
    m_error->hide();
    column->addWidget(m_error);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_reimprimer = style::button(
        QStringLiteral("Réimprimer la clôture"), style::ButtonKind::Outline, style::primaryDeep(), QStringLiteral("print"));
    m_reimprimer->setObjectName(QStringLiteral("reimprimerButton"));
    m_reimprimer->setAutoDefault(false);
    connect(m_reimprimer, &QPushButton::clicked, this, &CloturePage::reimprimer);
    buttons->addWidget(m_reimprimer);
    m_cloturer = SectionTitle::actionButton(QStringLiteral("Clôturer la journée"), QStringLiteral("lock"), style::primaryDeep());
    m_cloturer->setObjectName(QStringLiteral("cloturerButton"));
    m_cloturer->setMinimumHeight(40);
    m_cloturer->setAutoDefault(false);
    connect(m_cloturer, &QPushButton::clicked, this, &CloturePage::cloturer);
    buttons->addWidget(m_cloturer);
    column->addLayout(buttons);
    column->addStretch();
    return frame;
}

void CloturePage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // m_started makes the automatic load happen at most once, and reload sets it too.
    if (m_started)
        return;
    m_started = true;
    // The zero-delay timer runs the database reads on a later pass of the event loop, after the
    // show itself has finished.
    QTimer::singleShot(0, this, [this] {
        loadCaissiers();
        reload();
    });
}

void CloturePage::loadCaissiers()
{
    // The current choice is kept so it can be selected again after the refill.
    // sales::loadCaissiers runs before clear, so a database error leaves the old list in place.
    m_choosing = true;
    const qint64 chosen = caissierId();
    try {
        const QList<QPair<qint64, QString>> caissiers = sales::loadCaissiers();
        m_caissier->clear();
        m_caissier->addItem(sales::tousLesCaissiers(), qint64(0));
        for (const auto& [id, nom] : caissiers)
            m_caissier->addItem(nom, id);
    } catch (const DatabaseError& e) {
        Toast::failure(this, QStringLiteral("Erreur lors du chargement des caissiers"), e);
    }
    // If the previous cashier is no longer listed, findData gives -1 and std::max picks index 0,
    // all cashiers. m_choosing is still set here, so this change does not reload.
    m_caissier->setCurrentIndex(std::max(0, m_caissier->findData(chosen)));
    m_choosing = false;
}

qint64 CloturePage::caissierId() const { return m_caissier->currentData().toLongLong(); }

void CloturePage::setJour(const QDate& jour) { m_jour->setDate(jour); }

void CloturePage::setCaissier(qint64 userId)
{
    // An unknown id first refreshes the list. If the id is still missing, the choice falls back to
    // all cashiers. When the index changes, the combo's signal triggers reload, because m_choosing
    // is false at this point.
    if (m_caissier->findData(userId) < 0)
        loadCaissiers();
    m_caissier->setCurrentIndex(std::max(0, m_caissier->findData(userId)));
}

void CloturePage::reload()
{
    // Setting the flag here stops a later first show from loading the day again when reload was
    // called from outside first.
    m_started = true;
    try {
        // With no date set, today is used. On a database error m_etat is emptied, so the screen
        // shows zeros rather than the figures of the previous choice.
        m_etat = sales::loadCloture(m_jour->date().value_or(Clock::now().date()), caissierId());
    } catch (const DatabaseError& e) {
        m_etat.reset();
        Toast::failure(this, QStringLiteral("Erreur lors du chargement de la journée"), e);
    }
    showEtat();
    // Emitted after every attempt, whether it failed or not.
    Q_EMIT loaded();
}

void CloturePage::showEtat()
{
    // With no state, default-constructed figures are drawn.
    const sales::ClotureFigures f = m_etat ? m_etat->figures : sales::ClotureFigures {};
    m_figures->setValue(QStringLiteral("Ventes"), QString::number(f.nombreVentes));
    m_figures->setValue(QStringLiteral("Total"), fcfa(f.totalVentes));
    m_figures->setValue(QStringLiteral("Encaisse"), fcfa(f.encaisse));
    m_figures->setValue(QStringLiteral("Depenses"), fcfa(f.depenses));
    // The expenses note depends on the cashier chosen.
    m_figures->setNote(QStringLiteral("Depenses"), sales::depensesPortee(caissierId()));
    for (int i = 0; i < m_modeValues.size(); ++i)
        m_modeValues.at(i)->setText(i < f.parMode.size() ? fcfa(f.parMode.at(i).second) : fcfa(0));
    m_encaisse->setText(fcfa(f.encaisse));
    m_especes->setText(fcfa(f.mode(sales::paymentModes().first())));
    m_depenses->setText(fcfa(f.depenses));
    m_attendu->setText(fcfa(f.attendu));
    m_error->hide();

    const std::optional<Cloture>& closed = m_etat ? m_etat->cloture : std::nullopt;
    // A closed day shows its recorded count, read-only; an open day starts with an empty field.
    m_compte->setReadOnly(closed.has_value());
    if (closed) {
        m_compte->setText(format::groupThousands(format::whole(closed->compte)));
        // A closing with no creation time leaves the date text empty.
        const QString when
            = closed->createdAt ? format::dateTimeAt(QDateTime::fromMSecsSinceEpoch(*closed->createdAt)) : QString();
        m_status->setText(closed->clotureParNom.isEmpty()
                ? QStringLiteral("Journée clôturée le %1").arg(when)
                : QStringLiteral("Journée clôturée le %1 par %2").arg(when, closed->clotureParNom));
        style::setTextColor(m_status, style::successInk());
    } else {
        m_compte->clear();
        m_status->setText(m_etat ? QStringLiteral("Journée ouverte") : QString());
        style::setTextColor(m_status, style::muted());
    }
    // The close button is hidden once the day is closed and disabled when no state could be read;
    // the reprint button exists only for a closed day.
    m_cloturer->setVisible(!closed);
    m_cloturer->setEnabled(m_etat.has_value());
    m_reimprimer->setVisible(closed.has_value());
    showEcart();
}

void CloturePage::showEcart()
{
    if (!m_etat) {
        m_ecart->clear();
        return;
    }
    // A closed day uses its recorded count and recorded difference, not values recomputed from the
    // current figures. An open day parses the field.
    std::optional<double> compte;
    if (m_etat->cloture)
        compte = m_etat->cloture->compte;
    else
        compte = sales::lireCompte(m_compte->text()).montant;
    // An empty or unreadable amount shows a dash in muted colour.
    if (!compte) {
        m_ecart->setText(QStringLiteral("—"));
        style::setTextColor(m_ecart, style::muted());
        return;
    }
    // For an open day, 48 000 counted against 50 000 expected gives -2 000. The colour comes from
    // ecartTon: Juste maps to success, Manquant to danger, and any other tone to warning.
    const double ecart = m_etat->cloture ? m_etat->cloture->ecart : *compte - m_etat->figures.attendu;
    m_ecart->setText(sales::ecartTexte(ecart));
    const sales::EcartTon ton = sales::ecartTon(ecart);
    style::setTextColor(m_ecart,
        ton == sales::EcartTon::Juste          ? style::successInk()
            : ton == sales::EcartTon::Manquant ? style::danger()
                                               : style::warningInk());
}

void CloturePage::cloturer()
{
    // Nothing happens without a state or once the day is closed. This also covers Enter in the
    // field, which is connected whatever the button's visibility.
    if (!m_etat || m_etat->cloture)
        return;
    const std::optional<User>& user = AuthService::currentUser();
    // The right to close is checked when the action runs, not when the page is built.
    if (!user || !user->canAccess(QStringLiteral("cloture_caisse"))) {
        Toast::error(this, QStringLiteral("Seuls les gérants et les administrateurs peuvent clôturer la journée."));
        return;
    }
    const sales::CompteLu lu = sales::lireCompte(m_compte->text());
    // An amount that cannot be read shows the parser's message and puts focus back in the field,
    // without asking for confirmation.
    if (!lu.montant) {
        m_error->setText(lu.message);
        m_error->show();
        m_compte->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_error->hide();
    const QDate jour = m_jour->date().value_or(Clock::now().date());
    // The difference shown in the confirmation uses the same formula as showEcart for an open day.
    const double ecart = *lu.montant - m_etat->figures.attendu;
    if (!customConfirm(this, QStringLiteral("Clôturer la journée"),
            QStringLiteral("Clôturer la journée du %1 (%2) ?\nEspèces comptées : %3\nÉcart : %4\n\nUne journée clôturée ne "
                           "peut plus l'être une seconde fois.")
                .arg(jour.toString(QStringLiteral("dd/MM/yyyy")), m_caissier->currentText(), fcfa(*lu.montant),
                    sales::ecartTexte(ecart)),
            QStringLiteral("Clôturer"), style::primaryDeep()))
        return;
    // The closer's name falls back to the username when the full name is blank.
    const QString par = user->nomComplet.trimmed().isEmpty() ? user->username : user->nomComplet;
    const Cloture cloture = sales::clotureDe(
        jour, caissierId(), m_caissier->currentText(), m_etat->figures, *lu.montant, user->id, par, Clock::nowMs());
    bool saved = false;
    try {
        saved = sales::saveCloture(cloture);
    } catch (const DatabaseError& e) {
        Toast::failure(this, QStringLiteral("Erreur lors de la clôture"), e);
        // After a database error the state is left as it was, so the user can try again.
        return;
    }
    // A false result is reported as a day already closed, and reload then shows the stored state.
    if (!saved) {
        Toast::error(this, QStringLiteral("Cette journée est déjà clôturée."));
        reload();
        return;
    }
    // Reloading first puts the stored closing into m_etat. That is what the closed signal's
    // receivers see on the page, and what reimprimer needs, since it returns early without it.
    reload();
    Toast::success(this, QStringLiteral("Journée clôturée."));
    Q_EMIT closed(cloture);
    reimprimer();
}

void CloturePage::reimprimer()
{
    if (!m_etat || !m_etat->cloture)
        return;
    // The print callable captures this local copy by reference, so it is valid only while this
    // method runs.
    const Cloture cloture = *m_etat->cloture;
    PrintService::run(this, [&] { PrintModule::printCloture(cloture); });
}

} // namespace velmora::ui
