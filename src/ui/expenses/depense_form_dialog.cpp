/*
 * Builds the add-or-edit form for an expense on top of RecordFormDialog. The form holds an amount
 * field, a description field and a date row whose button opens a calendar popup. The date lives in
 * m_date and is mirrored in a label by setDate. save() validates both fields, builds the Depense
 * from the entered values and hands it to saveRecord.
 */
#include "ui/expenses/depense_form_dialog.h"

#include "expenses/depense_rules.h"
#include "ui/components/calendar_popup.h"
#include "ui/components/icons.h"
#include "ui/components/style.h"
#include "util/clock.h"
#include "util/format.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora::ui {

// The base dialog receives two sets of texts and icons, one for adding and one for editing, along
// with the optional existing expense.
DepenseFormDialog::DepenseFormDialog(QWidget* context, const std::optional<Depense>& depense, SaveFunction saveFunction)
    : RecordFormDialog(context, depense, std::move(saveFunction),
        { QStringLiteral("add_circle"), QStringLiteral("Ajouter une dépense"), QStringLiteral("Créez une nouvelle dépense"),
            QStringLiteral("Ajouter"), 400, 500, 0.8 },
        { QStringLiteral("edit"), QStringLiteral("Modifier la dépense"),
            QStringLiteral("Modifiez les informations de la dépense"), QStringLiteral("Modifier"), 400, 500, 0.8 })
{
    setObjectName(QStringLiteral("depenseFormDialog"));

    QVBoxLayout* info = addSection(QStringLiteral("Informations de la dépense"), QStringLiteral("receipt_long"));
    m_montant = addLineField(info, QStringLiteral("Montant (FCFA)"), QStringLiteral("montant"),
        depense ? format::shortestReal(depense->montant) : QString());
    m_montant->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_description = addTextField(
        info, QStringLiteral("Description"), QStringLiteral("description"), depense ? depense->description : QString());

    QVBoxLayout* when = addSection(QStringLiteral("Date de la dépense"), QStringLiteral("event"));
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(icons::label(QStringLiteral("calendar_today"), style::primaryDeep(), 20));
    m_dateLabel = new QLabel;
    m_dateLabel->setObjectName(QStringLiteral("dateValue"));
    m_dateLabel->setFont(style::font(15, QFont::DemiBold));
    row->addWidget(m_dateLabel, 1);
    m_choose = new QPushButton(QStringLiteral("Choisir"));
    m_choose->setObjectName(QStringLiteral("chooseDateButton"));
    // Without this, pressing Enter in a field could trigger the date button instead of the
    // dialog's default button.
    m_choose->setAutoDefault(false);
    m_choose->setCursor(Qt::PointingHandCursor);
    m_choose->setStyleSheet(QStringLiteral("QPushButton { background: %2; color: %1; border: 1px solid %1;"
                                           " border-radius: 8px; padding: 6px 14px; font-weight: 600; }")
                                .arg(style::css(style::primaryDeep()), style::css(style::card()))
        + style::focusCss(QStringLiteral("QPushButton")));
    row->addWidget(m_choose);
    when->addLayout(row);
    connect(m_choose, &QPushButton::clicked, this, [this] {
        // Days are limited to the range from 1 January 2000 to 1 January 2100. A picked day
        // becomes its midnight, so any earlier time of day is lost.
        openDatePopup(m_choose, m_date.date(), QDate(2000, 1, 1), QDate(2100, 1, 1),
            [this](const QDate& day) { setDate(day.startOfDay()); });
    });
    // A new expense defaults to the current time.
    setDate(depense ? depense->date : Clock::now());
    body()->addStretch();
}

void DepenseFormDialog::setDate(const QDateTime& date)
{
    m_date = date;
    m_dateLabel->setText(format::date(date));
}

void DepenseFormDialog::save()
{
    const QString montantError = depenses::montantError(m_montant->text());
    const QString descriptionError = depenses::descriptionError(m_description->toPlainText());
    // Both errors are set before returning, so both fields show their messages at once, and an
    // empty error clears the field's earlier one.
    setFieldError(QStringLiteral("montant"), montantError);
    setFieldError(QStringLiteral("description"), descriptionError);
    if (!montantError.isEmpty() || !descriptionError.isEmpty())
        return;
    const std::optional<Depense> built
        = depenses::buildDepense({ m_montant->text(), m_description->toPlainText(), m_date }, record(), Clock::now());
    if (!built) {
        showError(QStringLiteral("Montant invalide"));
        return;
    }
    saveRecord(*built);
}

} // namespace velmora::ui
