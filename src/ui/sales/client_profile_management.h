#pragma once

#include "sales/client_account.h"

#include <QList>
#include <QWidget>

class QLabel;
class QStackedWidget;
class QTabWidget;

namespace velmora::ui {

class DataTable;
class DropDown;
class FigureRow;
class SearchableField;

// One client's account in three tabs: the client with the account totals and the account
// statement, the client's sales with what was paid and what remains (each invoice printable),
// and the payments of those sales. Read once when first shown.
class ClientProfileManagement : public QWidget {
    Q_OBJECT
public:
    explicit ClientProfileManagement(qint64 clientId, QWidget* parent = nullptr);

    bool isLoaded() const { return m_loaded; }
    const sales::ClientAccount& account() const { return m_account; }
    const QList<Vente>& shownVentes() const { return m_shownVentes; }
    const QList<Payment>& shownPayments() const { return m_shownPayments; }
    QTabWidget* tabs() const { return m_tabs; }

    void loadData();
    void printState();

Q_SIGNALS:
    void loaded();
    // "Fermer" was pressed.
    void closeRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildProfileTab();
    QWidget* buildVentesTab();
    QWidget* buildPaymentsTab();
    // A tab: the search box and the "Filtrer par: " drop-down over the table; a change refilters.
    QWidget* searchTab(const QString& hint, const QString& prefix, SearchableField*& search, DropDown*& filter, DataTable* table,
        void (ClientProfileManagement::*refilter)());
    void showAccount();
    void filterVentes();
    void filterPayments();

    qint64 m_clientId;
    sales::ClientAccount m_account;
    QList<Vente> m_shownVentes;
    QList<Payment> m_shownPayments;
    bool m_loaded = false;
    bool m_started = false;

    QLabel* m_title = nullptr;
    QStackedWidget* m_stack = nullptr;
    QLabel* m_problem = nullptr;
    QTabWidget* m_tabs = nullptr;
    FigureRow* m_figures = nullptr;
    QWidget* m_profileTab = nullptr;
    SearchableField* m_venteSearch = nullptr;
    DropDown* m_venteFilter = nullptr;
    DataTable* m_venteTable = nullptr;
    SearchableField* m_paymentSearch = nullptr;
    DropDown* m_paymentFilter = nullptr;
    DataTable* m_paymentTable = nullptr;
};

} // namespace velmora::ui
