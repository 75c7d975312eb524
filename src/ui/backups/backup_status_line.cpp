/*
 * Shows the automatic backups' status in a tinted frame, with an icon beside a headline and an
 * optional detail line. The constructor builds the widgets and then calls refresh(). refresh()
 * reads BackupStatus::line at the clock's current time and recolours everything from its alert
 * flag: danger colours and the "error" icon when it is set, success colours and "cloud_done"
 * otherwise. The text does not follow time passing on its own; refresh() has to be called again.
 */
#include "ui/backups/backup_status_line.h"

#include "backups/backup_status.h"
#include "ui/components/icons.h"
#include "ui/components/style.h"
#include "util/clock.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace velmora::ui {

BackupStatusLine::BackupStatusLine(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("backupStatusLine"));
    // Without this attribute the frame would not paint the background that refresh() sets through
    // its style sheet.
    setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(14);
    m_icon = new QLabel;
    m_icon->setObjectName(QStringLiteral("backupStatusIcon"));
    // The icon is aligned to the top so it stays beside the first line when the headline or detail
    // wraps.
    row->addWidget(m_icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_headline = style::label(QString(), 15, QFont::DemiBold, style::text(), QStringLiteral("backupStatusHeadline"));
    m_headline->setWordWrap(true);
    m_headline->setTextInteractionFlags(Qt::TextSelectableByMouse);
    texts->addWidget(m_headline);
    m_detail = style::label(QString(), 13, QFont::Normal, style::muted(), QStringLiteral("backupStatusDetail"));
    m_detail->setWordWrap(true);
    m_detail->setTextInteractionFlags(Qt::TextSelectableByMouse);
    texts->addWidget(m_detail);
    row->addLayout(texts, 1);
    refresh();
}

QString BackupStatusLine::headline() const { return m_headline->text(); }

QString BackupStatusLine::detail() const { return m_detail->text(); }

void BackupStatusLine::refresh()
{
    const BackupStatus::Line line = BackupStatus::line(Clock::now());
    m_alert = line.alert;
    // The state is also exposed as a dynamic "alert" property, beside the colours.
    setProperty("alert", m_alert);
    m_headline->setText(line.headline);
    m_detail->setText(line.detail);
    // An empty detail hides its label, so no blank line is left under the headline.
    m_detail->setVisible(!line.detail.isEmpty());
    const QColor ink = m_alert ? style::dangerDeep() : style::successInk();
    const QColor fill = m_alert ? style::dangerTint() : style::successTint();
    const QColor edge = m_alert ? style::dangerEdge() : style::success();
    style::setTextColor(m_headline, ink);
    // In the normal state the detail stays muted rather than taking the success ink used by the
    // headline.
    style::setTextColor(m_detail, m_alert ? style::dangerDeep() : style::muted());
    icons::setLabelIcon(m_icon, m_alert ? QStringLiteral("error") : QStringLiteral("cloud_done"), ink, 26);
    setStyleSheet(style::frameCss(QStringLiteral("#backupStatusLine"), fill, 10, edge));
}

} // namespace velmora::ui
