/*
 * Builds the shop profile form. The line fields are seeded from settings::fieldsOf. Two picture
 * sections draw their state from a BoutiqueImages object, and a colour section shows the chosen
 * colour. Importing or removing a picture goes through m_images, and the matching section is then
 * redrawn from the path m_images holds. saveBoutique() checks the fields, builds a Boutique record
 * from them plus the image paths and colour, and writes it. Only when the write succeeds does it
 * commit the images and adopt the record as the new base. The destructor calls m_images.discard()
 * whatever happened before.
 */
#include "ui/settings/boutique_edit_form.h"

#include "settings/boutique_form_rules.h"
#include "ui/components/dialog_parts.h"
#include "ui/components/dialogs.h"
#include "ui/components/style.h"
#include "ui/components/toast.h"
#include "ui/settings/boutique_image_section.h"
#include "ui/settings/color_picker_dialog.h"
#include "ui/settings/color_picker_section.h"
#include "util/clock.h"
#include "util/service_error.h"

#include <QAbstractButton>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace velmora::ui {

using Kind = BoutiqueImages::Kind;

BoutiqueEditForm::BoutiqueEditForm(std::optional<Boutique> boutique, QWidget* messageAnchor, QWidget* parent)
    : FormBody(parent)
    , m_boutique(std::move(boutique))
    , m_messageAnchor(messageAnchor)
    , m_images(m_boutique ? m_boutique->logoPath : std::nullopt, m_boutique ? m_boutique->headerImagePath : std::nullopt)
    , m_color(settings::initialColor(m_boutique))
{
    setObjectName(QStringLiteral("boutiqueEditForm"));
    setAttribute(Qt::WA_StyledBackground);
    // The rule is appended to the existing sheet rather than replacing it.
    setStyleSheet(styleSheet() + QStringLiteral("#boutiqueEditForm { background: %1; }").arg(style::css(style::card())));
    const settings::BoutiqueFields f = settings::fieldsOf(m_boutique);

    QVBoxLayout* base = addSection(QStringLiteral("Informations de base"), QStringLiteral("store"));
    m_nom = addLineField(base, QStringLiteral("Nom"), QStringLiteral("nom"), f.nom);
    m_adresse = addLineField(base, QStringLiteral("Adresse"), QStringLiteral("adresse"), f.adresse);
    m_telephone = addLineField(base, QStringLiteral("Téléphone"), QStringLiteral("telephone"), f.telephone);
    // Input method hints only guide on-screen keyboards; they do not restrict what is typed. The
    // real checks run in saveBoutique().
    m_telephone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_email = addLineField(base, QStringLiteral("Email"), QStringLiteral("email"), f.email);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_siteWeb = addLineField(base, QStringLiteral("Site Web (optionnel)"), QStringLiteral("siteWeb"), f.siteWeb);
    m_siteWeb->setInputMethodHints(Qt::ImhUrlCharactersOnly);
    m_taxe = addLineField(base, QStringLiteral("Taxe (%)"), QStringLiteral("taxe"), f.taxe);
    m_taxe->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_ifu = addLineField(base, QStringLiteral("IFU (Identifiant Fiscal Unique)"), QStringLiteral("ifu"), f.ifu);
    m_rccm = addLineField(base, QStringLiteral("RCCM (Registre du Commerce)"), QStringLiteral("rccm"), f.rccm);

    QVBoxLayout* logo = addSection(QStringLiteral("Logo de la boutique"), QStringLiteral("photo"));
    m_logo = new BoutiqueImageSection(Kind::Logo);
    logo->addWidget(m_logo);
    QVBoxLayout* header = addSection(QStringLiteral("Image d'en-tête"), QStringLiteral("image"));
    m_header = new BoutiqueImageSection(Kind::Header);
    header->addWidget(m_header);
    QVBoxLayout* colour = addSection(QStringLiteral("Couleur principale des documents"), QStringLiteral("palette"));
    m_colorSection = new ColorPickerSection(m_color);
    colour->addWidget(m_colorSection);

    // The dialog holding the form puts the button in its footer, which stays in view.
    m_save = dialog_parts::filledButton(
        QStringLiteral("Enregistrer"), QStringLiteral("saveBoutiqueButton"), style::primaryDeep(), QStringLiteral("save"));
    // Parented to the form so it is deleted with the form even if no dialog ever takes it. It is
    // hidden until one places it.
    m_save->setParent(this);
    m_save->hide();
    body()->addStretch();

    // Each section starts from the stored path. kind is captured by value, so each lambda acts
    // only on its own picture.
    for (Kind kind : { Kind::Logo, Kind::Header }) {
        section(kind)->setPath(m_images.path(kind));
        connect(section(kind), &BoutiqueImageSection::importRequested, this, [this, kind] { pickImage(kind); });
        connect(section(kind), &BoutiqueImageSection::removeRequested, this, [this, kind] { removeImage(kind); });
    }
    // A picker closed without a colour returns none, and the current colour is kept.
    connect(m_colorSection, &ColorPickerSection::pickRequested, this, [this] {
        if (const auto c = showColorPicker())
            setSelectedColor(*c);
    });
    connect(m_save, &QPushButton::clicked, this, &BoutiqueEditForm::saveBoutique);
}

BoutiqueEditForm::~BoutiqueEditForm() { m_images.discard(); }

BoutiqueImageSection* BoutiqueEditForm::section(Kind kind) const { return kind == Kind::Logo ? m_logo : m_header; }

void BoutiqueEditForm::setSelectedColor(const QColor& color)
{
    m_color = color;
    m_colorSection->setColor(color);
}

bool BoutiqueEditForm::saveBoutique()
{
    // Refuses a second save while one is still in progress.
    if (m_saving)
        return false;
    const settings::BoutiqueFields f { m_nom->text(), m_adresse->text(), m_telephone->text(), m_email->text(), m_siteWeb->text(),
        m_taxe->text(), m_ifu->text(), m_rccm->text() };
    // The keys are the names given to addLineField, so setFieldError can find each field. An empty
    // message means the check passed. Site web, IFU and RCCM are not checked.
    const QList<std::pair<QString, QString>> checks {
        { QStringLiteral("nom"), settings::checkRequired(f.nom, QStringLiteral("Entrez le nom")) },
        { QStringLiteral("adresse"), settings::checkRequired(f.adresse, QStringLiteral("Entrez l'adresse")) },
        { QStringLiteral("telephone"), settings::checkRequired(f.telephone, QStringLiteral("Entrez le téléphone")) },
        { QStringLiteral("email"), settings::checkEmail(f.email) },
        { QStringLiteral("taxe"), settings::checkTaxe(f.taxe) },
    };
    bool valid = true;
    // Every message is set, including the empty ones, so errors fixed since the last try are
    // cleared. All failing fields are marked at once instead of stopping at the first.
    for (const auto& [key, message] : checks) {
        setFieldError(key, message);
        valid = valid && message.isEmpty();
    }
    if (!valid)
        return false;

    // The button is disabled and relabelled during the write, and restored on both the success and
    // failure paths before returning.
    m_saving = true;
    m_save->setEnabled(false);
    m_save->setText(QStringLiteral("Enregistrement..."));
    // Uses the image paths currently held by m_images, the chosen colour and Clock::now(). It also
    // passes the existing record, which is none for a new shop.
    const Boutique record
        = settings::buildBoutique(f, m_boutique, m_images.path(Kind::Logo), m_images.path(Kind::Header), m_color, Clock::now());
    bool saved = false;
    try {
        settings::saveBoutique(record, m_boutique);
        saved = true;
    } catch (const DatabaseError& e) {
        Toast::failure(this, QStringLiteral("Erreur lors de la sauvegarde"), e, 3000);
    }
    m_saving = false;
    m_save->setEnabled(true);
    m_save->setText(QStringLiteral("Enregistrer"));
    if (!saved)
        return false;
    // Images are committed only after a successful write, and the written record becomes the base
    // passed to the next save.
    m_images.commit();
    m_boutique = record;
    // Falls back to the form itself when no anchor was given.
    Toast::success(m_messageAnchor ? m_messageAnchor : this, QStringLiteral("Informations mises à jour avec succès"), 2000);
    if (m_onSaved)
        m_onSaved();
    return true;
}

void BoutiqueEditForm::pickImage(Kind kind)
{
    // The dialog starts in the home directory with the BoutiqueImages filter. An empty result
    // means the user cancelled.
    const QString source = Dialogs::openFileName(window(),
        kind == Kind::Logo ? QStringLiteral("Importer un logo") : QStringLiteral("Importer une image d'en-tête"),
        QDir::homePath(), BoutiqueImages::fileFilter());
    if (source.isEmpty())
        return;
    // On success the section is redrawn from the new path. On failure it is left as it was and the
    // message is shown as an error.
    const BoutiqueImages::Outcome outcome = m_images.importImage(kind, source);
    if (outcome.ok) {
        section(kind)->setPath(m_images.path(kind));
        Toast::success(this, outcome.message, 2000);
    } else {
        Toast::error(this, outcome.message, 3000);
    }
}

void BoutiqueEditForm::removeImage(Kind kind)
{
    const BoutiqueImages::Outcome outcome = m_images.removeImage(kind);
    // Redrawn whatever the outcome, so the section always matches the path m_images now holds.
    section(kind)->setPath(m_images.path(kind));
    if (outcome.ok)
        Toast::success(this, outcome.message, 2000);
    else
        Toast::error(this, outcome.message, 3000);
}

std::optional<QColor> BoutiqueEditForm::showColorPicker() { return ColorPickerDialog::pick(window(), m_color); }

void BoutiqueEditForm::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Enter from a one-line field, Ctrl+Enter from anywhere.
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // KeypadModifier is masked out, so keypad Enter counts as a plain Enter. Any other modifier
    // without Ctrl falls through to the base class; Shift+Return, for example, does not save.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (ctrl || !(event->modifiers() & ~Qt::KeypadModifier))) {
        QWidget* focus = focusWidget();
        // Without Ctrl, a focused button keeps Enter for its own click, and so does any widget for
        // which takesEnter() returns true.
        if (ctrl || (!qobject_cast<QAbstractButton*>(focus) && !takesEnter(focus))) {
            event->accept();
            saveBoutique();
            return;
        }
    }
    FormBody::keyPressEvent(event);
}

void BoutiqueEditForm::showEvent(QShowEvent* event)
{
    FormBody::showEvent(event);
    // Focus is placed on the first show only, so showing the form again keeps wherever the user
    // left it.
    if (m_focusPlaced)
        return;
    m_focusPlaced = true;
    QPointer<QLineEdit> first(m_nom);
    // Deferred until the event loop runs again so the focus is set after showing has finished. The
    // QPointer skips the call if the field has been destroyed by then.
    QTimer::singleShot(0, this, [first] {
        if (first)
            first->setFocus(Qt::TabFocusReason);
    });
}

} // namespace velmora::ui
