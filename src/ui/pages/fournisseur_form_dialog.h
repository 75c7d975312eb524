#pragma once

#include "models/contact.h"
#include "ui/pages/catalogue_form_dialog.h"

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace velmora::ui {

// Creates or edits one supplier. The save function writes the record and answers an error
// text to show, empty on success; the dialog then closes.
class FournisseurFormDialog : public CatalogueFormDialog {
    Q_OBJECT
public:
    using SaveFunction = std::function<QString(const Fournisseur&)>;

    FournisseurFormDialog(QWidget* context, const std::optional<Fournisseur>& fournisseur, SaveFunction saveFunction);

protected:
    void save() override;

private:
    std::optional<Fournisseur> m_fournisseur;
    SaveFunction m_saveFunction;
    QLineEdit* m_nom = nullptr;
    QLineEdit* m_email = nullptr;
    QLineEdit* m_telephone = nullptr;
    QPlainTextEdit* m_adresse = nullptr;
    QLabel* m_nomError = nullptr;
    QLabel* m_emailError = nullptr;
    QLabel* m_telephoneError = nullptr;
    QLabel* m_adresseError = nullptr;
};

} // namespace velmora::ui
