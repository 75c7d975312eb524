#pragma once

#include <QWidget>

class QCheckBox;

namespace velmora::ui {

class DropDown;

// "Ticket de caisse" in "Paramètres": the roll's width (80 or 58 mm), the receipt printer among
// those the system knows ("Aucune : enregistrer en PDF" by default) and "Imprimer
// automatiquement" after each counter sale. A change is saved at once, for this computer.
class TicketSection : public QWidget {
    Q_OBJECT
public:
    explicit TicketSection(QWidget* parent = nullptr);

    // Shows the saved settings again (the printers the system knows now among the choices).
    void reload();

private:
    void save();

    DropDown* m_largeur = nullptr;
    DropDown* m_imprimante = nullptr;
    QCheckBox* m_automatique = nullptr;
    bool m_loading = false;
};

} // namespace velmora::ui
