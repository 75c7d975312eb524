/*
 * Builds the dialog for adding or editing a payment, and checks the amount before handing the
 * payment to the caller's save function. The public constructor works out whether any sale is
 * open, which is taken as true when editing, and delegates to the second constructor. That
 * constructor picks the frame texts and the sections. A new payment gets a sale chooser, or, when
 * no sale is open, a notice and a disabled save button. An eligible dialog gets the
 * remaining-amount box, the amount and the note. m_venteId holds the chosen sale, and showChosen
 * redraws from a balance read fresh each time. save validates against a limit taken from the
 * current remaining amount, then passes the built payment to m_save, whose returned text goes to
 * finish.
 */
#include "ui/sales/paiement_form_dialog.h"

#include "sales/sales_service.h"
#include "ui/components/dialog_parts.h"
#include "ui/components/icons.h"
#include "ui/components/style.h"
#include "ui/sales/vente_picker_dialog.h"
#include "util/clock.h"
#include "util/format.h"
#include "util/log.h"
#include "util/service_error.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora::ui {

namespace {
// Whether some sale is still open to a payment.
bool anyOpenSale()
{
    // A database error is logged and counted as no open sale, so the dialog then shows the notice
    // and a disabled save button.
    try {
        return sales::countOpenSales(QString()) > 0;
    } catch (const DatabaseError& e) {
        Log::error(QStringLiteral("PaiementFormDialog"), QStringLiteral("Erreur de chargement des ventes: %1").arg(e.message()));
        return false;
    }
}

FormDialog::Frame frameFor(bool open, const std::optional<Payment>& payment)
{
    if (payment)
        return { QStringLiteral("edit"), QStringLiteral("Modifier le paiement"),
            QStringLiteral("Modifiez les informations du paiement"), QStringLiteral("Modifier"), 400, 500, 0.8 };
    // With no open sale, the subtitle and the save button's text both say that no sale is
    // available.
    const bool none = !open;
    return { QStringLiteral("payments"), QStringLiteral("Ajouter un paiement"),
        none ? QStringLiteral("Aucune vente en attente de paiement") : QStringLiteral("Créez un nouveau paiement"),
        none ? QStringLiteral("Aucune vente disponible") : QStringLiteral("Ajouter"), 400, 500, 0.8 };
}
} // namespace

PaiementFormDialog::PaiementFormDialog(QWidget* context, const std::optional<Payment>& payment, SaveFunction save)
    : PaiementFormDialog(context, payment, std::move(save), payment ? true : anyOpenSale())
{
}

PaiementFormDialog::PaiementFormDialog(QWidget* context, const std::optional<Payment>& payment, SaveFunction save, bool open)
    : FormDialog(context, frameFor(open, payment))
    , m_payment(payment)
    , m_save(std::move(save))
{
    setObjectName(QStringLiteral("paiementFormDialog"));
    // When editing, the sale is fixed to the payment's own and no chooser is built.
    if (payment)
        m_venteId = payment->venteId;
    const bool eligible = payment || open;

    if (!payment) {
        QVBoxLayout* section = addSection(QStringLiteral("Sélection de la vente"), QStringLiteral("receipt_long"));
        if (eligible) {
            m_venteButton = new QPushButton(QStringLiteral("Sélectionnez une vente"));
            m_venteButton->setObjectName(QStringLiteral("venteSelector"));
            m_venteButton->setIcon(icons::icon(QStringLiteral("search"), style::primaryDeep(), 18));
            m_venteButton->setMinimumHeight(40);
            m_venteButton->setCursor(Qt::PointingHandCursor);
            m_venteButton->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 8px 12px; border: 1px solid %1;"
                                                        " border-radius: 8px; background: %2; }")
                                             .arg(style::css(style::border()), style::css(style::card()))
                + style::focusCss(QStringLiteral("QPushButton")));
            connect(m_venteButton, &QPushButton::clicked, this, &PaiementFormDialog::pickVente);
            section->addWidget(m_venteButton);
        } else {
            auto* notice = new QLabel(QStringLiteral("<b>Aucune vente en attente de paiement</b><br>Toutes les ventes ont été "
                                                     "entièrement payées."));
            notice->setObjectName(QStringLiteral("noVenteNotice"));
            notice->setWordWrap(true);
            notice->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px; padding: 12px; color: %2;")
                                      .arg(style::css(style::warningTint()), style::css(style::text())));
            section->addWidget(notice);
            // The save button stays disabled, and m_amount stays null, which save checks first.
            saveButton()->setEnabled(false);
        }
    }

    if (eligible) {
        QVBoxLayout* section = addSection(QStringLiteral("Informations du paiement"), QStringLiteral("payments"));
        m_remainingBox = new QFrame;
        m_remainingBox->setObjectName(QStringLiteral("remainingBox"));
        m_remainingBox->setStyleSheet(
            QStringLiteral("#remainingBox { background: %1; border-radius: 8px; }").arg(style::css(style::warningTint())));
        auto* row = new QHBoxLayout(m_remainingBox);
        row->addWidget(new QLabel(QStringLiteral("Montant restant à payer")));
        row->addStretch();
        m_remaining = new QLabel;
        m_remaining->setObjectName(QStringLiteral("remainingValue"));
        m_remaining->setFont(style::font(14, QFont::Bold));
        style::setTextColor(m_remaining, style::warning());
        row->addWidget(m_remaining);
        section->addWidget(m_remainingBox);
        // Editing prefills the stored amount in its shortest text form.
        m_amount = addLineField(section, QStringLiteral("Montant (FCFA)"), QStringLiteral("montant"),
            payment ? format::shortestReal(payment->amount) : QString());
        m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        m_note = addTextField(section, QStringLiteral("Note (optionnel)"), QStringLiteral("note"),
            payment ? payment->note.value_or(QString()) : QString());
    }
    body()->addStretch();
    showChosen();
}

void PaiementFormDialog::showChosen()
{
    // The box stays hidden until a sale is chosen.
    if (m_remainingBox)
        m_remainingBox->setVisible(m_venteId.has_value());
    if (!m_venteId)
        return;
    // balanceOf reads the database on every call.
    const sales::SaleBalance sale = balanceOf(*m_venteId);
    if (m_remaining)
        m_remaining->setText(format::amountFcfa(sale.remaining));
    if (m_venteButton)
        m_venteButton->setText(
            QStringLiteral("Vente #%1 - %2 (Reste: %3)").arg(*m_venteId).arg(sale.clientNom, format::amountF(sale.remaining)));
}

sales::SaleBalance PaiementFormDialog::balanceOf(qint64 venteId)
{
    try {
        return sales::loadSaleBalance(venteId);
    } catch (const DatabaseError& e) {
        Log::error(QStringLiteral("PaiementFormDialog"), QStringLiteral("Erreur de chargement de la vente: %1").arg(e.message()));
        // On a database error the balance carries the sale id and the name "Client inconnu", and
        // is otherwise default-constructed.
        sales::SaleBalance none;
        none.venteId = venteId;
        none.clientNom = QStringLiteral("Client inconnu");
        return none;
    }
}

void PaiementFormDialog::chooseVente(qint64 venteId)
{
    m_venteId = venteId;
    showChosen();
}

void PaiementFormDialog::pickVente()
{
    // The picker opens on the current choice and deletes itself when closed.
    auto* picker = new VentePickerDialog(this, m_venteId);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    connect(picker, &QDialog::accepted, this, [this, picker] {
        // Accepting without a choice keeps the previously chosen sale.
        if (picker->chosenVente())
            chooseVente(*picker->chosenVente());
        if (m_amount)
            m_amount->setFocus();
    });
    picker->open();
}

void PaiementFormDialog::save()
{
    if (!m_amount)
        return;
    // The limit comes from the sale's remaining amount as read now. When editing, the payment's
    // current amount is also passed to editedPaymentLimit. With neither a payment nor a chosen
    // sale, there is no limit.
    std::optional<double> limit;
    if (m_payment)
        limit = sales::editedPaymentLimit(balanceOf(m_payment->venteId).remaining, m_payment->amount);
    else if (m_venteId)
        limit = sales::newPaymentLimit(balanceOf(*m_venteId).remaining);
    const QString error = sales::validatePaymentAmount(m_amount->text(), limit);
    // The field error is set every time, so a corrected amount clears the old message; an empty
    // error means the amount is accepted.
    setFieldError(QStringLiteral("montant"), error);
    if (!error.isEmpty())
        return;
    // The amount is validated before this check, so its message can still appear while no sale is
    // chosen.
    if (!m_payment && !m_venteId)
        return; // no sale chosen: nothing happens
    const qint64 now = Clock::nowMs();
    const Payment p = m_payment ? sales::buildEditedPayment(*m_payment, m_amount->text(), m_note->toPlainText(), now)
                                : sales::buildNewPayment(*m_venteId, m_amount->text(), m_note->toPlainText(), now);
    // Without a save function, finish receives an empty string.
    finish(m_save ? m_save(p) : QString());
}

} // namespace velmora::ui
