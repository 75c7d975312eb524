#pragma once

#include "catalogue/categorie.h"
#include "ui/components/record_form_dialog.h"

class QLineEdit;
class QPlainTextEdit;

namespace velmora::ui {

// Creates or edits one category. The save function writes the record and answers an error
// text, empty on success; the dialog then closes.
class CategorieFormDialog : public RecordFormDialog<Categorie> {
    Q_OBJECT
public:
    CategorieFormDialog(QWidget* context, const std::optional<Categorie>& categorie, SaveFunction saveFunction);

protected:
    void save() override;

private:
    QLineEdit* m_nom = nullptr;
    QPlainTextEdit* m_description = nullptr;
};

} // namespace velmora::ui
