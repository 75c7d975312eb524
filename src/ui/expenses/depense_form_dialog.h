#pragma once

#include "expenses/depense.h"
#include "ui/components/record_form_dialog.h"

#include <QDateTime>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace velmora::ui {

// The expense form: amount, description and the date of the expense (now for a new one; a
// date picked in the calendar is at midnight).
class DepenseFormDialog : public RecordFormDialog<Depense> {
    Q_OBJECT
public:
    DepenseFormDialog(QWidget* context, const std::optional<Depense>& depense, SaveFunction saveFunction);

    QDateTime shownDate() const { return m_date; }
    QPushButton* chooseDateButton() const { return m_choose; }

protected:
    void save() override;

private:
    void setDate(const QDateTime& date);

    QLineEdit* m_montant = nullptr;
    QPlainTextEdit* m_description = nullptr;
    QLabel* m_dateLabel = nullptr;
    QPushButton* m_choose = nullptr;
    QDateTime m_date;
};

} // namespace velmora::ui
