#pragma once

#include "catalogue/produit.h"
#include "records/contact.h"
#include "sales/cart.h"
#include "sales/counter_sale.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class QBoxLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace velmora::ui {

class AutocompleteField;
class DataTable;
class DateButton;
class DropDown;

// The counter sale: a client, a cart of products and the amount handed over, recorded in one
// action (the sale, its lines lowering the stock, and the first payment, whole or not at all).
//
// "Montant versé" follows the cart total until the cashier types in it; the change to give back
// shows under it. The sale is dated when it is validated.
//
// Keyboard: a product's barcode typed or scanned in the product field, then Enter, adds one
// unit; Enter in the product field chooses the highlighted product, or adds the entry like
// Enter in "Quantité", "Prix HT" and "Réduction %"; Enter in "Montant versé", F9 and
// Ctrl+Enter validate the sale; in the cart, Enter edits a line and Delete removes it. A scan
// (sales::ScanDetector) in any other field of the screen adds its article to the cart and
// leaves that field as it was.
class VenteComptoirePage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWideEntry = 900; // wider than this, the article entry is one row

    explicit VenteComptoirePage(QWidget* parent = nullptr);

    bool isLoaded() const { return m_loaded; }
    bool isSaving() const { return m_saving; }
    const sales::Cart& cart() const { return m_cart; }
    const QList<Client>& clients() const { return m_clients; }
    const QList<Produit>& produits() const { return m_produits; }
    // The date a sale validated now would get.
    QDateTime saleDate() const;

    void loadData();
    void addToCart();
    void removeLine(int index);
    void editLine(int index);
    void validateSale();
    // The receipt of the last sale recorded here ("Imprimer le ticket", F10); its PDF's path
    // when it was saved as one.
    QString printTicket();
    std::optional<qint64> lastSale() const { return m_lastSale; }

Q_SIGNALS:
    void loaded();
    // A sale was recorded; its id.
    void saleRecorded(qint64 venteId);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildEntry();
    QWidget* buildCart();
    QWidget* buildTotals();

    std::optional<Client> selectedClient() const;
    std::optional<Produit> selectedProduit() const;
    int produitIndex(qint64 produitId) const;
    void onProduitSelected(int index);
    bool addScannedCode(const QString& code);
    void afterLineAdded();
    void afterCartChanged();
    void showMontantHint();
    void showSaleDay();
    bool watchForScan(QWidget* field, QKeyEvent* event);
    void addScannedElsewhere(const QString& code);
    void resetEntry();
    void focusProduitField();
    void resetForm();
    void selectFirstClient();
    void selectFirstProduit();
    void setSaving(bool saving);
    void showCart();
    void layoutEntry();

    QList<Client> m_clients;
    QList<Produit> m_produits;
    std::optional<QDate> m_pickedDay; // another day than today, picked by the cashier
    sales::Cart m_cart;
    bool m_montantTyped = false; // "Montant versé" edited by the cashier since the cart was empty
    // The field a burst of digits started in, and what it held then.
    struct ScanStart {
        QPointer<QWidget> field;
        QString text;
        int cursor = 0;
        int selected = -1;
        bool montantTyped = false;
    };
    sales::ScanDetector m_scan;
    ScanStart m_scanStart;
    bool m_loading = false;
    bool m_loaded = false;
    bool m_started = false;
    bool m_saving = false;

    QStackedWidget* m_stack = nullptr;
    AutocompleteField* m_clientField = nullptr;
    DateButton* m_dateButton = nullptr;
    DropDown* m_modeCombo = nullptr;
    QLineEdit* m_noteField = nullptr;
    QWidget* m_entrySection = nullptr;
    QBoxLayout* m_entryLayout = nullptr;
    AutocompleteField* m_produitField = nullptr;
    QLineEdit* m_quantiteField = nullptr;
    QLineEdit* m_prixField = nullptr;
    QLineEdit* m_reductionField = nullptr;
    QPushButton* m_addButton = nullptr;
    DataTable* m_cartTable = nullptr;
    QLabel* m_totalLabel = nullptr;
    QLineEdit* m_montantField = nullptr;
    QLabel* m_montantHint = nullptr;
    QPushButton* m_validateButton = nullptr;
    QPushButton* m_ticketButton = nullptr;
    std::optional<qint64> m_lastSale;
};

} // namespace velmora::ui
