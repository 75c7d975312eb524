#pragma once

#include "records/contact.h"
#include "ui/components/record_form_dialog.h"

class QLineEdit;
class QPlainTextEdit;

namespace velmora::ui {

// Creates or edits one supplier. The save function writes the record and answers an error
// text to show, empty on success; the dialog then closes.
class FournisseurFormDialog : public RecordFormDialog<Fournisseur> {
    Q_OBJECT
public:
    FournisseurFormDialog(QWidget* context, const std::optional<Fournisseur>& fournisseur, SaveFunction saveFunction);

protected:
    void save() override;

private:
    QLineEdit* m_nom = nullptr;
    QLineEdit* m_email = nullptr;
    QLineEdit* m_telephone = nullptr;
    QPlainTextEdit* m_adresse = nullptr;
};

} // namespace velmora::ui
