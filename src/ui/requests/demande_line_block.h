#pragma once

#include "requests/demande_form.h"

#include <QFrame>

class QAbstractItemModel;
class QLabel;
class QLineEdit;
class QToolButton;

namespace velmora::ui {

class DropDown;

// One product line of the request form: "Produit {n}" with its delete button (while there is
// more than one line), the product drop-down, "Quantité", "Prix unitaire" and the line total,
// computed again whenever the product or either box changes. The product list is the form's
// shared model (text "{nom} ({prix} FCFA)", value the id).
class DemandeLineBlock : public QFrame {
    Q_OBJECT
public:
    DemandeLineBlock(QAbstractItemModel* produits, const demandes::FormLine& line, QWidget* parent = nullptr);

    void setNumber(int number, bool removable);
    demandes::FormLine line() const;
    double total() const { return m_total; }

    DropDown* produitField() const { return m_produit; }
    QLineEdit* quantiteField() const { return m_quantite; }
    QLineEdit* prixField() const { return m_prix; }

Q_SIGNALS:
    void totalChanged();
    void removeRequested();

private:
    void updateTotal();

    QLabel* m_title = nullptr;
    QToolButton* m_remove = nullptr;
    DropDown* m_produit = nullptr;
    QLineEdit* m_quantite = nullptr;
    QLineEdit* m_prix = nullptr;
    QLabel* m_totalLabel = nullptr;
    double m_total = 0;
    qint64 m_missingId = 0; // a stored product that no longer exists: kept as it was
};

} // namespace velmora::ui
