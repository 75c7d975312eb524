/*
 * Builds the "Mon Profil" page: a fixed bar with a back button over a scroll area holding a
 * centred column, plus a placeholder shown instead of the scroll area when no user is logged in.
 * The column has three parts: m_top (header and account cards), the security card with its
 * password form, and m_bottom (access and statistics cards). refresh() swaps scroll area and
 * placeholder according to AuthProvider::currentUser(), then empties and rebuilds only m_top and
 * m_bottom. The security card is built once in the constructor, so whatever is typed in the
 * password form survives each refresh. Going back deletes the page itself.
 */
#include "ui/accounts/profile_page.h"

#include "accounts/auth_provider.h"
#include "accounts/profile_rules.h"
#include "accounts/user_rules.h"
#include "ui/accounts/profile_password_form.h"
#include "ui/components/icons.h"
#include "ui/components/kpi_card.h"
#include "ui/components/round_icon.h"
#include "ui/components/style.h"
#include "util/clock.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora::ui {

namespace {
// Upper bound on the column's width; the constructor also gives it a 480 px minimum.
constexpr int kColumnWidth = 820;

// Every label built through this helper can be selected with the mouse so its text can be copied;
// name is passed straight on to style::label.
QLabel* text(const QString& value, int size, QFont::Weight weight, const QColor& color, const QString& name = {})
{
    QLabel* l = style::label(value, size, weight, color, name);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

// A row of an icon in its colour, a title and a text.
QWidget* infoRow(const QString& icon, const QColor& color, const QString& title, const QString& value, const QString& name)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 6, 0, 6);
    layout->setSpacing(14);
    auto* badge = new QLabel;
    badge->setPixmap(roundIcon(icon, style::withAlpha(color, 30), color, 38));
    badge->setFixedSize(38, 38);
    layout->addWidget(badge);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(text(title, 13, QFont::Normal, style::muted()));
    QLabel* v = text(value, 15, QFont::DemiBold, style::text(), name);
    v->setWordWrap(true);
    texts->addWidget(v);
    layout->addLayout(texts, 1);
    return row;
}
} // namespace

ProfilePage::ProfilePage(AuthProvider& auth, QWidget* parent)
    : QWidget(parent)
    , m_auth(auth)
{
    setObjectName(QStringLiteral("profilePage"));
    setAttribute(Qt::WA_StyledBackground);
    style::setFill(this, style::background());
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("profileBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    style::setFill(bar, style::chrome());
    bar->setFixedHeight(61);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(12, 0, 24, 0);
    barRow->setSpacing(10);
    auto* back = new QToolButton;
    back->setObjectName(QStringLiteral("backButton"));
    back->setIcon(icons::icon(QStringLiteral("arrow_back"), style::onColor(), 26));
    back->setIconSize(QSize(26, 26));
    back->setToolTip(QStringLiteral("Retour"));
    back->setCursor(Qt::PointingHandCursor);
    back->setStyleSheet(style::barButtonCss(20, QStringLiteral("padding: 7px; ")));
    // goBack() destroys the page, so clicking the arrow closes it.
    connect(back, &QToolButton::clicked, this, &ProfilePage::goBack);
    barRow->addWidget(back);
    barRow->addWidget(text(QStringLiteral("Mon Profil"), 24, QFont::Bold, style::onColor(), QStringLiteral("profileTitle")));
    barRow->addStretch(1);
    outer->addWidget(bar);

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("profileScroll"));
    // Resizable content follows the viewport width; with the horizontal bar off, the column is
    // never scrolled sideways.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("profileContent"));
    style::setFill(page, style::background());
    auto* centre = new QHBoxLayout(page);
    centre->setContentsMargins(24, 24, 24, 24);
    // This stretch and the one after m_body keep the column centred once it reaches its maximum
    // width.
    centre->addStretch(1);
    m_body = new QWidget;
    m_body->setMaximumWidth(kColumnWidth);
    m_body->setMinimumWidth(480);
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);
    m_top = new QVBoxLayout;
    m_top->setSpacing(18);
    column->addLayout(m_top);

    // card() writes the content layout through this out-parameter; the form is added to it next.
    QVBoxLayout* securityContent = nullptr;
    // Built here, between m_top and m_bottom, and never cleared by refresh().
    m_security = card(QStringLiteral("Sécurité du compte"), QStringLiteral("lock"), &securityContent);
    m_form = new ProfilePasswordForm(m_auth);
    securityContent->addWidget(m_form);
    column->addWidget(m_security);

    m_bottom = new QVBoxLayout;
    m_bottom->setSpacing(18);
    column->addLayout(m_bottom);
    column->addStretch(1);
    centre->addWidget(m_body, 4);
    centre->addStretch(1);
    m_scroll->setWidget(page);
    outer->addWidget(m_scroll, 1);

    // Placeholder shown by refresh() in place of the scroll area when there is no current user.
    m_empty = new QWidget;
    m_empty->setObjectName(QStringLiteral("noUser"));
    auto* emptyColumn = new QVBoxLayout(m_empty);
    emptyColumn->addStretch();
    emptyColumn->addWidget(icons::label(QStringLiteral("person_off"), style::grey(), 72), 0, Qt::AlignHCenter);
    QLabel* none = text(QStringLiteral("Aucun utilisateur connecté"), 18, QFont::DemiBold, style::muted());
    none->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(none);
    emptyColumn->addStretch();
    outer->addWidget(m_empty, 1);

    // A change signalled while the provider reports loading is skipped; the page rebuilds only on
    // a change seen outside loading.
    connect(&m_auth, &AuthProvider::changed, this, [this] {
        if (!m_auth.isLoading())
            refresh();
    });
    // Fills the page for the session as it stands at construction.
    refresh();
}

// deleteLater defers destruction until control returns to the event loop, so the click or key
// handler that called this can finish on a live object.
void ProfilePage::goBack() { deleteLater(); }

void ProfilePage::keyPressEvent(QKeyEvent* event)
{
    // Alt+Left matches only with Alt alone; Alt+Shift+Left falls through to the base handler.
    if (event->key() == Qt::Key_Escape || (event->key() == Qt::Key_Left && event->modifiers() == Qt::AltModifier)) {
        event->accept();
        goBack();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ProfilePage::focusPasswordForm()
{
    // Focuses now, then again after one pass of the event loop once the layout has given the
    // security card a geometry, scrolling it into view with a 24 px vertical margin.
    m_form->focusFirstField();
    // Once laid out: a page just shown has no geometry yet.
    QTimer::singleShot(0, this, [this] {
        m_scroll->ensureWidgetVisible(m_security, 0, 24);
        m_form->focusFirstField();
    });
}

void ProfilePage::clear(QVBoxLayout* layout)
{
    // takeAt(0) returns null once the layout is empty, which ends the loop. Widgets are hidden at
    // once so they vanish before their deferred deletion, and each layout item itself is deleted
    // here.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
}

QWidget* ProfilePage::card(const QString& title, const QString& icon, QVBoxLayout** content)
{
    // An empty title skips the header row, giving a bare card as buildHeader uses it. *content is
    // always written, so callers must pass a valid pointer.
    QFrame* frame = style::card(QStringLiteral("profileCard"), 14);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(22, 18, 22, 20);
    column->setSpacing(6);
    if (!title.isEmpty()) {
        auto* head = new QHBoxLayout;
        head->setSpacing(10);
        head->addWidget(icons::label(icon, style::primaryDeep(), 24));
        head->addWidget(text(title, 18, QFont::Bold, style::primaryDeep()));
        head->addStretch(1);
        column->addLayout(head);
        column->addSpacing(6);
    }
    *content = column;
    return frame;
}

// The visibility swap and both clears run before the user check, so with no user the old cards are
// removed and the placeholder shows.
void ProfilePage::refresh()
{
    const auto& user = m_auth.currentUser();
    m_scroll->setVisible(user.has_value());
    m_empty->setVisible(!user.has_value());
    clear(m_top);
    clear(m_bottom);
    if (!user)
        return;
    // Header and account go into m_top and the rest into m_bottom, which puts the persistent
    // security card between them.
    buildHeader(m_top);
    buildAccount(m_top);
    buildAccess(m_bottom);
    buildStatistics(m_bottom);
}

void ProfilePage::buildHeader(QVBoxLayout* into)
{
    // Dereferenced without a check; refresh() calls the builders only when a user is present, and
    // the other builders rely on the same guarantee.
    const User& u = *m_auth.currentUser();
    QVBoxLayout* content = nullptr;
    QWidget* frame = card({}, {}, &content);
    frame->setObjectName(QStringLiteral("profileHeader"));
    auto* row = new QHBoxLayout;
    row->setSpacing(20);
    auto* avatar = new QLabel;
    avatar->setObjectName(QStringLiteral("profileAvatar"));
    avatar->setPixmap(roundIcon(roleIconName(u.role), roleColor(u.role), style::onColor(), 88));
    avatar->setFixedSize(88, 88);
    row->addWidget(avatar);
    auto* names = new QVBoxLayout;
    names->setSpacing(4);
    names->addStretch(1);
    names->addWidget(text(users::displayName(u), 24, QFont::Bold, style::text(), QStringLiteral("profileName")));
    names->addWidget(
        text(QStringLiteral("@") + u.username, 15, QFont::Normal, style::muted(), QStringLiteral("profileUsername")));
    QLabel* chip = text(roleLabel(u.role), 13, QFont::DemiBold, roleColor(u.role), QStringLiteral("profileRoleChip"));
    // %1 is the role colour, used for both text and border; %2 is the same colour at alpha 26 as
    // the chip fill.
    chip->setStyleSheet(QStringLiteral("color: %1; background: %2; border: 1px solid %1; border-radius: 12px; padding: 3px 12px;")
                            .arg(style::css(roleColor(u.role)), style::css(style::withAlpha(roleColor(u.role), 26))));
    names->addWidget(chip, 0, Qt::AlignLeft);
    names->addStretch(1);
    row->addLayout(names, 1);
    content->addLayout(row);
    into->addWidget(frame);
}

void ProfilePage::buildAccount(QVBoxLayout* into)
{
    const User& u = *m_auth.currentUser();
    QVBoxLayout* content = nullptr;
    QWidget* frame = card(QStringLiteral("Informations du compte"), QStringLiteral("person"), &content);
    for (const users::InfoRow& r : users::accountRows(u)) {
        // Only the row named "roleValue" takes the role's colour; every other account row uses
        // primaryDeep.
        const QColor color = r.name == QLatin1String("roleValue") ? roleColor(u.role) : style::primaryDeep();
        content->addWidget(infoRow(r.icon, color, r.label, r.value, r.name));
    }
    into->addWidget(frame);
}

void ProfilePage::buildAccess(QVBoxLayout* into)
{
    const User& u = *m_auth.currentUser();
    QVBoxLayout* content = nullptr;
    QWidget* frame = card(QStringLiteral("Sécurité et accès"), QStringLiteral("security"), &content);
    content->addWidget(infoRow(QStringLiteral("verified_user"), style::green(), QStringLiteral("Compte vérifié"),
        QStringLiteral("Votre compte est actif et sécurisé"), QStringLiteral("verifiedText")));
    content->addWidget(infoRow(QStringLiteral("lock"), style::blue(), QStringLiteral("Mot de passe haché"),
        QStringLiteral("Votre mot de passe est haché avec Argon2id"), QStringLiteral("hashedText")));
    content->addWidget(infoRow(QStringLiteral("access_time"), style::orange(), QStringLiteral("Session active"),
        QStringLiteral("Vous êtes actuellement connecté"), QStringLiteral("sessionText")));
    content->addWidget(infoRow(roleIconName(u.role), roleColor(u.role), QStringLiteral("Permissions"),
        QStringLiteral("Rôle: %1").arg(roleLabel(u.role)), QStringLiteral("permissionsText")));
    into->addWidget(frame);
}

void ProfilePage::buildStatistics(QVBoxLayout* into)
{
    const User& u = *m_auth.currentUser();
    QVBoxLayout* content = nullptr;
    QWidget* frame = card(QStringLiteral("Statistiques du compte"), QStringLiteral("insights"), &content);
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    // The age is computed against Clock::now() at build time and stays fixed until the next
    // refresh().
    auto* age = new KpiCard(QStringLiteral("Âge du compte"), users::profileAccountAge(u.createdAt, Clock::now()),
        QStringLiteral("calendar_today"), style::blue());
    age->setObjectName(QStringLiteral("kpiAge"));
    // Inactive accounts get the block icon in red; active ones get the check icon in green.
    auto* status = new KpiCard(QStringLiteral("Statut"), u.isActive ? QStringLiteral("Actif") : QStringLiteral("Inactif"),
        u.isActive ? QStringLiteral("check_circle") : QStringLiteral("block"), u.isActive ? style::green() : style::red());
    status->setObjectName(QStringLiteral("kpiStatut"));
    row->addWidget(age, 1);
    row->addWidget(status, 1);
    content->addLayout(row);
    into->addWidget(frame);
}

} // namespace velmora::ui
