#pragma once

#include "catalogue/categorie.h"
#include "catalogue/produit.h"
#include "sales/counter_sale.h"
#include "ui/components/record_form_dialog.h"

#include <QList>

class QLineEdit;
class QPlainTextEdit;

namespace velmora::ui {

class DropDown;
class PicturePreview;

// Creates or edits one product. The save function writes the record and answers an error
// text to show, empty on success; the dialog then closes.
class ProduitFormDialog : public RecordFormDialog<Produit> {
    Q_OBJECT
public:
    ProduitFormDialog(
        QWidget* context, const std::optional<Produit>& produit, const QList<Categorie>& categories, SaveFunction saveFunction);

    QString imagePath() const { return m_imagePath; }

protected:
    void save() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pickImage();

    QString m_imagePath;
    QLineEdit* m_nom = nullptr;
    QPlainTextEdit* m_description = nullptr;
    QLineEdit* m_prix = nullptr;
    QLineEdit* m_quantite = nullptr;
    DropDown* m_categorie = nullptr; // absent when there is no category
    QLineEdit* m_unite = nullptr;
    QLineEdit* m_codeBarres = nullptr;
    sales::ScanDetector m_scan; // a scanner's Enter ends the code, it does not save the form
    PicturePreview* m_preview = nullptr;
};

} // namespace velmora::ui
