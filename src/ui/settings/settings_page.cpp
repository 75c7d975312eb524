/*
 * Builds the settings screen: a tab bar over a stack of five scrollable pages. The home and
 * shop-profile pages are built here, and the export, automatic-backup and ticket pages come from
 * their own widgets. The bar's index drives the stack, and Ctrl+Tab and Ctrl+Shift+Tab cycle
 * through it. The shop profile is read by loadBoutique one loop turn after construction, and
 * showBoutique then puts the profile stack on its loading page, a no-profile or error card, or a
 * freshly built card of the stored values. The edit dialog reloads the profile after a save and
 * does not open over a profile that failed to read.
 */
#include "ui/settings/settings_page.h"

#include "settings/boutique_form_rules.h"
#include "settings/boutique_images.h"
#include "ui/components/custom_dialog.h"
#include "ui/components/dialog_parts.h"
#include "ui/components/icons.h"
#include "ui/components/loading_page.h"
#include "ui/components/picture_preview.h"
#include "ui/components/section_title.h"
#include "ui/components/style.h"
#include "ui/components/toast.h"
#include "ui/settings/auto_backup_section.h"
#include "ui/settings/boutique_edit_form.h"
#include "ui/settings/settings_export_tab.h"
#include "ui/settings/ticket_section.h"
#include "util/log.h"
#include "util/service_error.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

namespace velmora::ui {

namespace {

// Same as style::label with word wrap turned on.
QLabel* label(const QString& text, int size, QFont::Weight weight, const QColor& color, const QString& name = {})
{
    QLabel* l = style::label(text, size, weight, color, name);
    l->setWordWrap(true);
    return l;
}

// Returns the card frame and passes its padded column layout back through the out-parameter.
QFrame* whiteCard(const QString& name, QVBoxLayout** inner)
{
    QFrame* frame = style::card(name);
    *inner = new QVBoxLayout(frame);
    (*inner)->setContentsMargins(24, 20, 24, 24);
    (*inner)->setSpacing(12);
    return frame;
}

// The content is resized to the viewport's width and horizontal scrolling is off, so pages grow
// only downwards.
QScrollArea* scrolling(QWidget* content)
{
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    return scroll;
}

// The round teal badge of an icon.
QLabel* badge(const QString& icon, int size)
{
    // The glyph is half the badge size, and a radius of half the size makes the square a circle.
    // For example, a 72-pixel badge gets a 36-pixel icon and a 36-pixel radius.
    auto* l = icons::label(icon, style::onColor(), size / 2);
    l->setFixedSize(size, size);
    l->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: %3px; }")
                         .arg(style::css(style::onColor()), style::css(style::primaryDeep()))
                         .arg(size / 2));
    return l;
}

} // namespace

SettingsPage::SettingsPage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("settingsPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* bar = new QFrame;
    bar->setObjectName(QStringLiteral("settingsTabBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    style::setFill(bar, style::primaryDeep());
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(0, 0, 0, 0);
    m_tabs = new QTabBar;
    m_tabs->setObjectName(QStringLiteral("settingsTabs"));
    // Expanding tabs share the full width of the bar.
    m_tabs->setExpanding(true);
    m_tabs->setDrawBase(false);
    m_tabs->setFocusPolicy(Qt::StrongFocus);
    // Unselected tabs use the on-colour at alpha 190 and the selected tab uses it fully with a
    // 3-pixel underline. Hover and focused-selected tabs get faint washes at alpha 20 and 36.
    m_tabs->setStyleSheet(
        QStringLiteral("QTabBar { background: transparent; }"
                       "QTabBar::tab { background: transparent; color: %1; border: none;"
                       " border-bottom: 3px solid transparent; padding: 13px 18px; font-size: 15px; font-weight: 600; }"
                       "QTabBar::tab:selected { color: %2; border-bottom: 3px solid %2; }"
                       "QTabBar::tab:hover { background: %3; }"
                       "QTabBar:focus { outline: none; }"
                       "QTabBar::tab:selected:focus { background: %4; }")
            .arg(style::css(style::withAlpha(style::onColor(), 190)), style::css(style::onColor()),
                style::css(style::withAlpha(style::onColor(), 20)), style::css(style::withAlpha(style::onColor(), 36))));
    // The tabs must be added in the same order as the pages below, because currentChanged passes
    // the tab index straight to the stack.
    m_tabs->addTab(QStringLiteral("A propos de Velmora"));
    m_tabs->addTab(QStringLiteral("Profil de la Boutique"));
    m_tabs->addTab(QStringLiteral("Exportation des données"));
    m_tabs->addTab(QStringLiteral("Sauvegardes automatiques"));
    m_tabs->addTab(QStringLiteral("Ticket de caisse"));
    barRow->addWidget(m_tabs, 1);
    column->addWidget(bar);

    m_pages = new QStackedWidget;
    m_pages->setObjectName(QStringLiteral("settingsPages"));
    m_pages->addWidget(scrolling(buildHomeTab()));
    m_pages->addWidget(scrolling(buildProfileTab()));
    m_exportTab = new SettingsExportTab;
    m_pages->addWidget(scrolling(m_exportTab));
    m_autoBackup = new AutoBackupSection;
    m_pages->addWidget(scrolling(m_autoBackup));
    m_pages->addWidget(scrolling(new TicketSection));
    column->addWidget(m_pages, 1);
    connect(m_tabs, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);

    // Wraps forward: from the last of five tabs, (4 + 1) % 5 = 0.
    auto* next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this);
    connect(
        next, &QShortcut::activated, this, [this] { m_tabs->setCurrentIndex((m_tabs->currentIndex() + 1) % m_tabs->count()); });
    // Adding count - 1 instead of subtracting 1 keeps the value non-negative: from tab 0 of five,
    // (0 + 4) % 5 = 4. With Shift held, Tab arrives as Key_Backtab.
    auto* previous = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), this);
    connect(previous, &QShortcut::activated, this,
        [this] { m_tabs->setCurrentIndex((m_tabs->currentIndex() + m_tabs->count() - 1) % m_tabs->count()); });

    // The loading indicator is painted first; the read follows in the next turn of the loop.
    m_loading = true;
    QTimer::singleShot(0, this, &SettingsPage::loadBoutique);
}

QWidget* SettingsPage::buildHomeTab()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("homeTab"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(16);
    column->addWidget(new SectionTitle(QStringLiteral("INFORMATIONS SUR L'APPLICATION"), QStringLiteral("info")));

    QVBoxLayout* inner = nullptr;
    column->addWidget(whiteCard(QStringLiteral("aboutCard"), &inner));
    auto* identity = new QHBoxLayout;
    identity->setSpacing(18);
    identity->addWidget(badge(QStringLiteral("storefront"), 72), 0, Qt::AlignTop);
    auto* names = new QVBoxLayout;
    names->setSpacing(4);
    names->addWidget(label(QStringLiteral("Velmora"), 28, QFont::Bold, style::primaryDeep(), QStringLiteral("appName")));
    names->addWidget(
        label(QStringLiteral("Rododan de Stock et Point de Vente"), 16, QFont::Medium, style::text(), QStringLiteral("appLine")));
    names->addWidget(label(QStringLiteral("Version %1").arg(QStringLiteral(VELMORA_VERSION)), 14, QFont::Normal, style::muted(),
        QStringLiteral("appVersion")));
    identity->addLayout(names, 1);
    inner->addLayout(identity);

    auto* rule = new QFrame;
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(style::css(style::border())));
    inner->addWidget(rule);
    inner->addWidget(label(QStringLiteral("Description"), 16, QFont::Bold, style::text()));
    inner->addWidget(label(QStringLiteral("Velmora est une solution complète de rododan de stock et de point de vente conçue "
                                          "pour les petites et moyennes entreprises. Elle permet de gérer efficacement les "
                                          "produits, les stocks, les ventes, les clients et les fournisseurs."),
        15, QFont::Normal, style::muted(), QStringLiteral("appDescription")));
    column->addStretch();
    return page;
}

QWidget* SettingsPage::buildProfileTab()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("profileTab"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(16);
    auto* title = new SectionTitle(QStringLiteral("INFORMATIONS SUR LA BOUTIQUE"), QStringLiteral("store"));
    QPushButton* edit = SectionTitle::actionButton(QStringLiteral("Modifier les informations"), QStringLiteral("edit"));
    edit->setObjectName(QStringLiteral("editBoutiqueButton"));
    connect(edit, &QPushButton::clicked, this, &SettingsPage::openEditBoutiqueModal);
    title->addTrailing(edit);
    column->addWidget(title);

    // The loading page is added first, so it is the page shown until loadBoutique switches the
    // stack.
    m_profileStack = new QStackedWidget;
    m_profileLoading = new LoadingPage(style::primaryDeep());
    m_profileLoading->setMinimumHeight(160);
    m_profileStack->addWidget(m_profileLoading);

    QVBoxLayout* none = nullptr;
    m_noProfile = whiteCard(QStringLiteral("noProfileCard"), &none);
    none->addWidget(icons::label(QStringLiteral("store"), style::grey(), 64), 0, Qt::AlignHCenter);
    m_noProfileTitle = label(QString(), 18, QFont::Bold, style::text(), QStringLiteral("noProfileTitle"));
    m_noProfileTitle->setAlignment(Qt::AlignHCenter);
    none->addWidget(m_noProfileTitle);
    m_noProfileText = label(QString(), 14, QFont::Normal, style::muted(), QStringLiteral("noProfileText"));
    m_noProfileText->setAlignment(Qt::AlignHCenter);
    m_noProfileText->setWordWrap(true);
    none->addWidget(m_noProfileText);
    m_profileStack->addWidget(m_noProfile);

    // showBoutique adds each rebuilt content widget to m_profileColumn.
    m_profileView = whiteCard(QStringLiteral("profileCard"), &m_profileColumn);
    m_profileStack->addWidget(m_profileView);
    column->addWidget(m_profileStack);
    column->addStretch();
    return page;
}

QWidget* SettingsPage::buildBoutiqueInfoTile(const QString& icon, const QString& caption, const QString& value)
{
    auto* tile = new QFrame;
    tile->setObjectName(QStringLiteral("infoTile"));
    tile->setProperty("caption", caption);
    tile->setAttribute(Qt::WA_StyledBackground);
    // The id selector limits the panel fill and rounding to the tile itself, so the child labels
    // do not repeat the background.
    tile->setStyleSheet(QStringLiteral("#infoTile { background: %1; border-radius: 8px; }").arg(style::css(style::panel())));
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(14);
    row->addWidget(icons::label(icon, style::primaryDeep(), 24));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(label(caption, 12, QFont::Medium, style::muted()));
    texts->addWidget(label(value, 15, QFont::DemiBold, style::text(), QStringLiteral("infoValue")));
    row->addLayout(texts, 1);
    return tile;
}

// The loading page is shown around the read. Only DatabaseError is caught here: it clears the
// profile and keeps its message for the card and for openEditBoutiqueModal. m_loaded is set and
// boutiqueLoaded emitted whether the read succeeded or not.
void SettingsPage::loadBoutique()
{
    m_loading = true;
    m_profileStack->setCurrentWidget(m_profileLoading);
    try {
        // Clearing the error on success lets a retry from openEditBoutiqueModal go on to open the
        // form.
        m_boutique = settings::loadBoutique();
        m_loadError.clear();
    } catch (const DatabaseError& e) {
        m_boutique.reset();
        m_loadError = QStringLiteral("Erreur lors du chargement des données: %1").arg(e.message());
        Log::error(QStringLiteral("SettingsPage"), m_loadError);
        Toast::error(this, m_loadError);
    }
    m_loading = false;
    m_loaded = true;
    showBoutique();
    emit boutiqueLoaded();
}

void SettingsPage::showBoutique()
{
    if (!m_boutique) {
        // A profile that could not be read is not "no profile": its error is shown, not an
        // invitation to fill an empty form.
        m_noProfileTitle->setText(m_loadError.isEmpty() ? QStringLiteral("Aucune information de boutique")
                                                        : QStringLiteral("Informations de la boutique illisibles"));
        m_noProfileText->setText(
            m_loadError.isEmpty() ? QStringLiteral("Cliquez sur \"Modifier\" pour ajouter les informations") : m_loadError);
        m_profileStack->setCurrentWidget(m_noProfile);
        return;
    }
    // The card's content is built afresh for each profile shown.
    delete m_profileContent;
    m_profileContent = new QWidget;
    m_profileContent->setObjectName(QStringLiteral("profileContent"));
    auto* content = new QVBoxLayout(m_profileContent);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(16);
    m_profileColumn->addWidget(m_profileContent);
    const Boutique& b = *m_boutique;

    auto* identity = new QWidget;
    auto* identityRow = new QHBoxLayout(identity);
    identityRow->setContentsMargins(0, 0, 0, 0);
    identityRow->setSpacing(18);
    // The logo appears only when BoutiqueImages finds an existing file. Otherwise the round store
    // badge takes its place at the same 96-pixel size.
    if (const auto logo = BoutiqueImages::existingFile(b.logoPath)) {
        auto* picture = new PicturePreview;
        picture->setObjectName(QStringLiteral("profileLogo"));
        picture->setFit(PicturePreview::Fit::Contain);
        picture->setUnreadableIcon(QStringLiteral("store"));
        picture->setFixedSize(96, 96);
        picture->setPath(*logo);
        identityRow->addWidget(picture);
    } else {
        QLabel* store = badge(QStringLiteral("store"), 96);
        store->setObjectName(QStringLiteral("profileLogoIcon"));
        identityRow->addWidget(store);
    }
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    names->addStretch();
    names->addWidget(label(QStringLiteral("Boutique"), 13, QFont::Medium, style::muted()));
    names->addWidget(label(b.nom, 24, QFont::Bold, style::text(), QStringLiteral("profileName")));
    names->addStretch();
    identityRow->addLayout(names, 1);
    content->addWidget(identity);

    // The header image has no fallback: without an existing file, nothing is added.
    if (const auto header = BoutiqueImages::existingFile(b.headerImagePath)) {
        auto* picture = new PicturePreview;
        picture->setObjectName(QStringLiteral("profileHeaderImage"));
        picture->setUnreadableIcon(QStringLiteral("image_not_supported"));
        picture->setFixedHeight(160);
        picture->setPath(*header);
        content->addWidget(picture);
    }

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);
    // The tiles fill two columns row by row through i / 2 and i % 2. For example, five rows land
    // at (0,0), (0,1), (1,0), (1,1) and (2,0).
    const QList<settings::ProfileRow> rows = settings::profileRows(b);
    for (int i = 0; i < rows.size(); ++i)
        grid->addWidget(buildBoutiqueInfoTile(rows[i].icon, rows[i].caption, rows[i].value), i / 2, i % 2);
    content->addLayout(grid);
    m_profileStack->setCurrentWidget(m_profileView);
}

void SettingsPage::openEditBoutiqueModal()
{
    if (!m_loadError.isEmpty()) {
        // The stored profile could not be read: read it again rather than offer an empty form
        // whose save would replace it; a second failure shows its error again.
        loadBoutique();
        if (!m_loadError.isEmpty())
            return;
    }
    // The form starts from the current profile, which is empty when none is stored.
    auto* form = new BoutiqueEditForm(m_boutique, this);
    auto* dialog = new CustomDialog(
        this, QStringLiteral("Modifier la Boutique"), form, 680, 640, style::primary(), QStringLiteral("store"));
    dialog->setObjectName(QStringLiteral("boutiqueDialog"));
    QPushButton* cancel
        = dialog_parts::textButton(QStringLiteral("Annuler"), QStringLiteral("cancelBoutiqueButton"), style::muted());
    // Cancel closes the dialog as rejected. Because of the delete-on-close attribute, the form is
    // discarded with it.
    connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->done(QDialog::Rejected); });
    dialog->addFooterButton(cancel);
    dialog->addFooterButton(form->saveButton());
    form->saveButton()->show();
    dialog->setAttribute(Qt::WA_DeleteOnClose); // the form goes with it, dropping unsaved picture copies
    // After a save the profile is read again, so the page shows what was stored, and only then is
    // the dialog accepted and closed.
    form->setOnSaved([this, dialog] {
        loadBoutique();
        dialog->accept();
    });
    // open() returns at once, so everything after this is handled by the connected callbacks.
    dialog->open();
}

} // namespace velmora::ui
