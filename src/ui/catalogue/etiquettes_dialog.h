#pragma once

#include "documents/etiquettes.h"
#include "ui/components/form_dialog.h"

#include <QList>

class QSpinBox;

namespace velmora::ui {

// Chooses how many labels each product gets (the products listed on the screen without a
// maker's code, one each to begin with) and prints the sheets.
class EtiquettesDialog : public FormDialog {
    Q_OBJECT
public:
    // At most this many products are offered; a longer list asks for a narrower search.
    static constexpr int kMaxProduits = 200;

    EtiquettesDialog(QWidget* context, QList<documents::Etiquette> etiquettes);

    // The labels asked for, in order, without those at 0.
    QList<documents::Etiquette> chosen() const;

protected:
    void save() override;

private:
    QList<documents::Etiquette> m_etiquettes;
    QList<QSpinBox*> m_quantites;
};

} // namespace velmora::ui
