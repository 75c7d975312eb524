#pragma once

#include "catalogue/produit.h"
#include "records/contact.h"
#include "sales/vente.h"
#include "sales/vente_editor.h"
#include "ui/components/form_dialog.h"

#include <QList>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace velmora::ui {

class DropDown;

// The sale editor: "Nouvelle vente" or "Modifier la vente #{id}". The client chosen from a
// searchable drop-down (or created on the spot), the financial summary, one card per line, and
// the save that writes the sale whole or not at all.
class VenteEditorDialog : public FormDialog {
    Q_OBJECT
public:
    // What the register gives: its clients and products, the paid amount of the edited sale, and
    // the reading of the clients again (after a client was created here).
    struct Context {
        QList<Client> clients;
        QList<Produit> produits;
        double paid = 0;
        std::function<QList<Client>()> reloadClients;
    };

    // lines: the stored lines of the edited sale (ignored for a new sale).
    VenteEditorDialog(QWidget* context, const std::optional<Vente>& vente, const QList<VenteDetail>& lines, Context data);

    std::optional<qint64> selectedClient() const { return m_clientId; }
    const QList<sales::EditorLine>& lines() const { return m_lines; }
    DropDown* clientCombo() const { return m_clientCombo; }
    void addLine();
    void removeLine(int index);
    // The new client dialog, from the drop-down's first entry.
    void showNewClientDialog();

protected:
    void save() override;

private:
    void fillClientCombo();
    void clientChosen(int index);
    void rebuildLines();
    void lineEdited(int index);
    void updateSummary();

    std::optional<Vente> m_vente;
    Context m_data;
    std::optional<qint64> m_clientId;
    QList<sales::EditorLine> m_lines;
    QLineEdit* m_clientSearch = nullptr;
    DropDown* m_clientCombo = nullptr;
    QLabel* m_selectedClient = nullptr;
    QLabel* m_total = nullptr;
    QLineEdit* m_montant = nullptr;
    QLabel* m_reste = nullptr;
    QWidget* m_linesHost = nullptr;
    QVBoxLayout* m_linesLayout = nullptr;
    QList<QLabel*> m_lineTotals;
    bool m_filling = false;
};

} // namespace velmora::ui
