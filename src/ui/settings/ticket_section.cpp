/*
 * Builds the receipt settings card (roll width, receipt printer, automatic printing) and keeps it
 * in step with the stored `TicketSettings`. The constructor lays out the widgets and fills them
 * once through `reload()`, and only then connects each change signal to `save()`, so the first
 * fill writes nothing back. `reload()` raises `m_loading` while it refills the widgets, because
 * clearing and refilling the printer list fires `currentIndexChanged`. `save()` returns during
 * that window; otherwise it writes all three values together.
 */
#include "ui/settings/ticket_section.h"

#include "documents/ticket.h"
#include "ui/components/drop_down.h"
#include "ui/components/style.h"
#include "ui/settings/settings_form.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPrinterInfo>
#include <QVBoxLayout>

namespace velmora::ui {

namespace {

// Text of the first printer entry, whose data is an empty string; choosing it stores no printer
// name.
QString noPrinter() { return QStringLiteral("Aucune : enregistrer en PDF"); }

} // namespace

TicketSection::TicketSection(QWidget* parent)
    : QWidget(parent)
{
    QVBoxLayout* column
        = settingsColumn(this, QStringLiteral("ticketSection"), QStringLiteral("TICKET DE CAISSE"), QStringLiteral("receipt"));
    const SettingsCard card = settingsCard(QStringLiteral("ticketCard"));
    QGridLayout* grid = card.grid;

    // Each width entry carries a millimetre constant as its data: `reload()` selects an entry with
    // `findData` on `largeurMm`, and `save()` reads `currentData()` back as an int.
    m_largeur = new DropDown;
    m_largeur->setObjectName(QStringLiteral("ticketLargeur"));
    m_largeur->addItem(QStringLiteral("80 mm"), documents::kRouleauLarge);
    m_largeur->addItem(QStringLiteral("58 mm"), documents::kRouleauEtroit);
    m_largeur->setMinimumWidth(160);
    grid->addWidget(settingsCaption(QStringLiteral("Largeur du rouleau")), 0, 0);
    grid->addWidget(m_largeur, 0, 1, Qt::AlignLeft);

    m_imprimante = new DropDown;
    m_imprimante->setObjectName(QStringLiteral("ticketImprimante"));
    m_imprimante->setMinimumWidth(320);
    grid->addWidget(settingsCaption(QStringLiteral("Imprimante de tickets")), 1, 0);
    grid->addWidget(m_imprimante, 1, 1, Qt::AlignLeft);

    m_automatique = new QCheckBox(QStringLiteral("Imprimer automatiquement"));
    m_automatique->setObjectName(QStringLiteral("ticketAutomatique"));
    grid->addWidget(settingsCaption(QStringLiteral("Après chaque vente")), 2, 0);
    grid->addWidget(m_automatique, 2, 1);

    QLabel* note = style::label(QStringLiteral("Sans imprimante de tickets, le ticket est enregistré en PDF de la largeur du "
                                               "rouleau dans le dossier « Tickets » des documents."),
        13, QFont::Normal, style::muted(), QStringLiteral("ticketNote"));
    note->setWordWrap(true);
    card.inner->addWidget(note);
    column->addWidget(card.frame);
    column->addStretch();

    // Runs before the three connections below, so filling the widgets from the stored settings
    // cannot trigger a save.
    reload();
    connect(m_largeur, &QComboBox::currentIndexChanged, this, &TicketSection::save);
    connect(m_imprimante, &QComboBox::currentIndexChanged, this, &TicketSection::save);
    connect(m_automatique, &QCheckBox::toggled, this, &TicketSection::save);
}

void TicketSection::reload()
{
    m_loading = true;
    const documents::TicketSettings s = documents::TicketSettings::load();
    // Selects the entry whose data equals the stored width.
    m_largeur->setCurrentIndex(m_largeur->findData(s.largeurMm));
    // The printer list is rebuilt on each reload, so a printer added to or removed from the system
    // shows up the next time this runs.
    m_imprimante->clear();
    m_imprimante->addItem(noPrinter(), QString());
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        m_imprimante->addItem(name, name);
    // A stored printer that the system does not list is added with the marker, so it stays
    // selected and a later save does not replace it with the first entry.
    if (!s.imprimante.isEmpty() && m_imprimante->findData(s.imprimante) < 0) // kept while the system does not know it
        m_imprimante->addItem(QStringLiteral("%1 (introuvable)").arg(s.imprimante), s.imprimante);
    // `findData` returns -1 when nothing matches, and `std::max` turns that into index 0, the "no
    // printer, PDF" entry.
    m_imprimante->setCurrentIndex(std::max(0, m_imprimante->findData(s.imprimante)));
    m_automatique->setChecked(s.automatique);
    m_loading = false;
}

void TicketSection::save()
{
    // Set by `reload()` while it refills the widgets; without this check each intermediate index
    // change would overwrite the stored settings.
    if (m_loading)
        return;
    // A fresh settings value built wholly from the widgets, so every save writes the width, the
    // printer and the automatic flag together.
    documents::TicketSettings s;
    s.largeurMm = m_largeur->currentData().toInt();
    s.imprimante = m_imprimante->currentData().toString();
    s.automatique = m_automatique->isChecked();
    s.save();
}

} // namespace velmora::ui
