#pragma once

#include "catalogue/produit.h"
#include "records/contact.h"
#include "requests/demande.h"
#include "requests/demande_form.h"
#include "ui/components/form_dialog.h"

#include <QList>

#include <functional>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStandardItemModel;

namespace velmora::ui {

class DateButton;
class DemandeLineBlock;
class DropDown;

// The request form: client, type and status, request and validity dates, observations and
// the product lines with their totals. Create mode without a request (one line of the first
// product to start with), edit mode with the request and its stored lines. The save function
// writes the request and its lines and answers the error to show (empty on success).
class DemandeFormDialog : public FormDialog {
    Q_OBJECT
public:
    using SaveFunction = std::function<QString(const demandes::DemandeForm&)>;

    DemandeFormDialog(QWidget* context, const std::optional<Demande>& demande, const QList<DemandeDetail>& details,
        const QList<Client>& clients, const QList<Produit>& produits, SaveFunction saveFunction);

    bool isEditMode() const { return m_demande.has_value(); }
    // What the fields hold now.
    demandes::DemandeForm form() const;
    QList<DemandeLineBlock*> lineBlocks() const { return m_blocks; }

    void addProduitRow();
    void removeProduitRow(int index);

protected:
    void save() override;

private:
    void addBlock(const demandes::FormLine& line);
    void renumber();
    void updateTotal();

    std::optional<Demande> m_demande;
    SaveFunction m_saveFunction;
    QStandardItemModel* m_produits = nullptr;
    qint64 m_firstProduitId = 0; // 0: no product in the catalogue
    DropDown* m_client = nullptr;
    DropDown* m_type = nullptr;
    DropDown* m_statut = nullptr;
    DateButton* m_dateButton = nullptr;
    DateButton* m_validiteButton = nullptr;
    QDateTime m_date;
    QPlainTextEdit* m_observations = nullptr;
    QVBoxLayout* m_lines = nullptr;
    QList<DemandeLineBlock*> m_blocks;
    QPushButton* m_addLine = nullptr;
    QLabel* m_total = nullptr;
};

} // namespace velmora::ui
