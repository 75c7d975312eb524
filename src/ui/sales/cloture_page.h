#pragma once

#include "sales/sales_service.h"

#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace velmora::ui {

class DateButton;
class DropDown;
class FigureRow;

// "Clôture de caisse": for a chosen day (today at first) and cashier (or all), the sales, the
// payments received by mode, the expenses and the cash expected in the drawer; the cash counted
// is typed and the difference shown as it is typed. "Clôturer la journée" (or Enter in the
// field) records the closing once and prints it; a closed day shows its recorded closing, which
// "Réimprimer la clôture" prints again.
class CloturePage : public QWidget {
    Q_OBJECT
public:
    explicit CloturePage(QWidget* parent = nullptr);

    void setJour(const QDate& jour);
    void setCaissier(qint64 userId);
    // Reads the chosen day and cashier again.
    void reload();
    void cloturer();
    void reimprimer();

    const std::optional<sales::EtatCloture>& etat() const { return m_etat; }

Q_SIGNALS:
    void loaded();
    void closed(const velmora::Cloture& cloture);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildChoice();
    QWidget* buildModes();
    QWidget* buildCaisse();
    void loadCaissiers();
    void showEtat();
    void showEcart();
    qint64 caissierId() const;

    DateButton* m_jour = nullptr;
    DropDown* m_caissier = nullptr;
    QLabel* m_status = nullptr;
    FigureRow* m_figures = nullptr;
    QList<QLabel*> m_modeValues;
    QLabel* m_encaisse = nullptr;
    QLabel* m_especes = nullptr;
    QLabel* m_depenses = nullptr;
    QLabel* m_attendu = nullptr;
    QLineEdit* m_compte = nullptr;
    QLabel* m_ecart = nullptr;
    QLabel* m_error = nullptr;
    QPushButton* m_cloturer = nullptr;
    QPushButton* m_reimprimer = nullptr;
    std::optional<sales::EtatCloture> m_etat;
    bool m_started = false;
    bool m_choosing = false;
};

} // namespace velmora::ui
