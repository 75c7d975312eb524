#pragma once

#include <QFrame>

class QLabel;

namespace velmora::ui {

// The automatic backups' status: "Dernière sauvegarde : {date} ({où})", or in red when no good
// copy was made for a week or the last attempt failed, with its reason.
class BackupStatusLine : public QFrame {
    Q_OBJECT
public:
    explicit BackupStatusLine(QWidget* parent = nullptr);

    // Reads the status again (at the clock's now).
    void refresh();

    bool isAlert() const { return m_alert; }
    QString headline() const;
    QString detail() const;

private:
    QLabel* m_icon = nullptr;
    QLabel* m_headline = nullptr;
    QLabel* m_detail = nullptr;
    bool m_alert = false;
};

} // namespace velmora::ui
