/*
 * A clickable card that fetches backup statistics once, on construction, and shows them in a
 * three-page stack: a spinner while loading, an error label on failure, and three figures once
 * they arrive. showStats picks the page and fills the figure labels, which it finds by the object
 * names given in buildStatItem. A left click released over the card, or Return, Enter or Space,
 * emits managementRequested and then pushes a backup management page onto the nearest MainModule
 * ancestor. loaded is emitted after every answer, whether it succeeded or failed.
 */
#include "ui/backups/backup_stats_card.h"

#include "backups/backup_service.h"
#include "ui/backups/backup_management_page.h"
#include "ui/components/icons.h"
#include "ui/components/spinner.h"
#include "ui/components/style.h"
#include "ui/shell/main_module.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace velmora::ui {

namespace {
// These values are used as stack indexes, so their order must match the order in which the pages
// are added to m_body.
enum Page { Loading, Failed, Figures };

QLabel* whiteLabel(const QString& text, int size, QFont::Weight weight, int alpha = 255)
{
    return style::label(text, size, weight, style::withAlpha(style::onColor(), alpha));
}
} // namespace

BackupStatsCard::BackupStatsCard(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("backupStatsCard"));
    setAttribute(Qt::WA_StyledBackground);
    setCursor(Qt::PointingHandCursor);
    // Strong focus lets the keyboard reach the card and trigger it in keyPressEvent, and the focus
    // rule in the style sheet draws a ring around it.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Backups"));
    setStyleSheet(QStringLiteral("#backupStatsCard { background: %1; border-radius: 12px; }"
                                 "#backupStatsCard:focus { border: 3px solid %2; }")
                      .arg(style::css(style::chrome()), style::css(style::focusRing())));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 18);
    column->setSpacing(14);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(12);
    heading->addWidget(icons::label(QStringLiteral("backup"), style::onColor(), 30));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    titles->addWidget(whiteLabel(QStringLiteral("Backups"), 18, QFont::Bold));
    titles->addWidget(whiteLabel(QStringLiteral("Rododan des sauvegardes"), 13, QFont::Normal, 200));
    heading->addLayout(titles, 1);
    heading->addWidget(icons::label(QStringLiteral("arrow_forward"), style::onColor(), 24));
    column->addLayout(heading);

    m_body = new QStackedWidget;
    m_body->setObjectName(QStringLiteral("backupStatsBody"));
    auto* loading = new QWidget;
    auto* loadingRow = new QHBoxLayout(loading);
    loadingRow->addWidget(new Spinner(style::onColor(), 22), 0, Qt::AlignCenter);
    m_body->addWidget(loading);
    m_errorLabel = new QLabel(QStringLiteral("Erreur de chargement"));
    m_errorLabel->setObjectName(QStringLiteral("backupStatsError"));
    m_errorLabel->setAlignment(Qt::AlignCenter);
    m_errorLabel->setFont(style::font(15, QFont::DemiBold));
    style::setTextColor(m_errorLabel, style::dangerOnColor());
    m_body->addWidget(m_errorLabel);
    auto* figures = new QWidget;
    auto* row = new QHBoxLayout(figures);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(buildStatItem(QStringLiteral("Total"), QStringLiteral("statTotal")), 1);
    row->addWidget(buildStatItem(QStringLiteral("Taille"), QStringLiteral("statTaille")), 1);
    row->addWidget(buildStatItem(QStringLiteral("Enregistrements"), QStringLiteral("statEnregistrements")), 1);
    m_body->addWidget(figures);
    // A fixed height keeps the card the same size whichever page of the stack is showing.
    m_body->setFixedHeight(72);
    column->addWidget(m_body);

    loadStats();
}

// The value label gets the object name so showStats can find it later; it shows "-" until
// statistics arrive.
QWidget* BackupStatsCard::buildStatItem(const QString& title, const QString& name)
{
    auto* item = new QFrame;
    item->setAttribute(Qt::WA_StyledBackground);
    item->setStyleSheet(
        QStringLiteral("QFrame { background: %1; border-radius: 8px; }").arg(style::css(style::withAlpha(style::onColor(), 28))));
    auto* column = new QVBoxLayout(item);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(2);
    QLabel* value = whiteLabel(QStringLiteral("-"), 20, QFont::Bold);
    value->setObjectName(name);
    value->setAlignment(Qt::AlignCenter);
    QLabel* caption = whiteLabel(title, 13, QFont::Medium, 210);
    caption->setAlignment(Qt::AlignCenter);
    column->addWidget(value);
    column->addWidget(caption);
    return item;
}

void BackupStatsCard::loadStats()
{
    m_loading = true;
    m_body->setCurrentIndex(Loading);
    // The answer comes back through the callback; while waiting, the spinner page is shown.
    BackupService::getBackupStats(this, [this](const std::optional<BackupStats>& stats) { showStats(stats); });
}

void BackupStatsCard::showStats(const std::optional<BackupStats>& stats)
{
    m_loading = false;
    // The answer is stored in both cases, and a failure also sets the error text and the error
    // page.
    m_stats = stats;
    if (!stats) {
        m_error = QStringLiteral("Erreur de chargement");
        m_body->setCurrentIndex(Failed);
    } else {
        m_error.clear();
        // These lookups rely on the names given in buildStatItem; with a renamed label findChild
        // would return null here.
        findChild<QLabel*>(QStringLiteral("statTotal"))->setText(QString::number(stats->totalBackups));
        findChild<QLabel*>(QStringLiteral("statTaille"))->setText(BackupService::formatFileSize(stats->totalSize));
        findChild<QLabel*>(QStringLiteral("statEnregistrements"))->setText(QString::number(stats->totalRecords));
        m_body->setCurrentIndex(Figures);
    }
    Q_EMIT loaded();
}

void BackupStatsCard::navigateToBackupManagement()
{
    Q_EMIT managementRequested();
    // The loop walks up the parents to the first MainModule; if there is none, only the signal is
    // emitted.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* main = qobject_cast<MainModule*>(w)) {
            // Pushed mode gives the new page a back button and an Escape shortcut that close it.
            main->pushPage(new BackupManagementPage(main, BackupManagementPage::Mode::Pushed));
            return;
        }
    }
}

void BackupStatsCard::mouseReleaseEvent(QMouseEvent* event)
{
    // A release counts only while the pointer is still over the card, so pressing and dragging off
    // cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        navigateToBackupManagement();
    QFrame::mouseReleaseEvent(event);
}

void BackupStatsCard::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        navigateToBackupManagement();
        // Activation keys are consumed here, and every other key goes on to QFrame.
        return;
    }
    QFrame::keyPressEvent(event);
}

} // namespace velmora::ui
