#pragma once

#include "catalogue/categorie.h"
#include "catalogue/produit.h"
#include "catalogue/produit_rules.h"
#include "ui/catalogue/produit_image.h"
#include "ui/components/management_screen.h"

#include <QList>

#include <optional>

namespace velmora::ui {

// The product catalogue: four figures, search, the product table, details, form and deletion.
class ProduitManagement : public ManagementScreen {
    Q_OBJECT
public:
    explicit ProduitManagement(QWidget* parent = nullptr);

    // Rows listed, in table order.
    int shownCount() const { return int(m_shown.size()); }
    const Produit& shownProduit(int row) const { return m_rows.at(m_shown.at(row)).produit; }
    const catalogue::ProduitFigures& figures() const { return m_figures; }

    void showProduitDetails(const Produit& produit);
    void showProduitDialog(const std::optional<Produit>& produit);
    // Labels for the products listed that carry no maker's code.
    void showEtiquettesDialog();

protected:
    void readData() override;
    void showData() override;
    void rowAction(int row, const QString& action) override;
    void addRequested() override { showProduitDialog(std::nullopt); }

private:
    void calculateStats();
    void deleteProduit(qint64 id);
    QString saveProduit(const Produit& produit);

    QList<Produit> m_produits;
    QList<Categorie> m_categories;
    QList<catalogue::ProduitRow> m_rows; // sorted by name
    QList<int> m_shown;
    catalogue::ProduitFigures m_figures;
    ThumbnailCache m_thumbnails;
};

} // namespace velmora::ui
