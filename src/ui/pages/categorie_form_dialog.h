#pragma once

#include "models/categorie.h"
#include "ui/pages/catalogue_form_dialog.h"

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace velmora::ui {

// Creates or edits one category. The save function writes the record and answers an error
// text, empty on success; the dialog then closes.
class CategorieFormDialog : public CatalogueFormDialog {
    Q_OBJECT
public:
    using SaveFunction = std::function<QString(const Categorie&)>;

    CategorieFormDialog(QWidget* context, const std::optional<Categorie>& categorie, SaveFunction saveFunction);

    bool isEditMode() const { return m_categorie.has_value(); }

protected:
    void save() override;

private:
    std::optional<Categorie> m_categorie;
    SaveFunction m_saveFunction;
    QLineEdit* m_nom = nullptr;
    QPlainTextEdit* m_description = nullptr;
    QLabel* m_nomError = nullptr;
    QLabel* m_descriptionError = nullptr;
};

} // namespace velmora::ui
