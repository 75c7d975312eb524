#pragma once

#include "models/categorie.h"
#include "models/produit.h"
#include "ui/pages/catalogue_form_dialog.h"

#include <QList>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace velmora::ui {

class PicturePreview;

// Creates or edits one product. The save function writes the record and answers an error
// text to show, empty on success; the dialog then closes.
class ProduitFormDialog : public CatalogueFormDialog {
    Q_OBJECT
public:
    using SaveFunction = std::function<QString(const Produit&)>;

    ProduitFormDialog(
        QWidget* context, const std::optional<Produit>& produit, const QList<Categorie>& categories, SaveFunction saveFunction);

    bool isEditMode() const { return m_produit.has_value(); }
    QString imagePath() const { return m_imagePath; }

protected:
    void save() override;

private:
    void pickImage();

    std::optional<Produit> m_produit;
    SaveFunction m_saveFunction;
    QString m_imagePath;
    QLineEdit* m_nom = nullptr;
    QPlainTextEdit* m_description = nullptr;
    QLineEdit* m_prix = nullptr;
    QLineEdit* m_quantite = nullptr;
    QComboBox* m_categorie = nullptr; // absent when there is no category
    QLineEdit* m_unite = nullptr;
    PicturePreview* m_preview = nullptr;
    QLabel* m_nomError = nullptr;
    QLabel* m_descriptionError = nullptr;
    QLabel* m_prixError = nullptr;
    QLabel* m_quantiteError = nullptr;
    QLabel* m_categorieError = nullptr;
    QLabel* m_uniteError = nullptr;
};

} // namespace velmora::ui
