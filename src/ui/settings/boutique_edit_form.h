#pragma once

#include "settings/boutique.h"
#include "settings/boutique_images.h"
#include "ui/components/form_body.h"

#include <QColor>

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;

namespace velmora::ui {

class BoutiqueImageSection;
class ColorPickerSection;

// The shop profile form: the identity fields with their checks, the logo, the header image,
// the colour of documents, and "Enregistrer" (saveButton(), hidden until the dialog holding the
// form places it in its footer; Enter saves from any one-line field, Ctrl+Enter
// from anywhere). Picture files follow BoutiqueImages: the stored ones are deleted only after a
// successful save, and the copies of a form left unsaved are deleted when it goes.
class BoutiqueEditForm : public FormBody {
    Q_OBJECT
public:
    // messageAnchor shows the success message (the form's dialog closes after a save).
    BoutiqueEditForm(std::optional<Boutique> boutique, QWidget* messageAnchor, QWidget* parent = nullptr);
    ~BoutiqueEditForm() override;

    // Run after a successful save.
    void setOnSaved(std::function<void()> onSaved) { m_onSaved = std::move(onSaved); }

    // Checks the fields, then writes the profile; false when nothing was written.
    bool saveBoutique();
    void pickImage(BoutiqueImages::Kind kind);
    void removeImage(BoutiqueImages::Kind kind);
    // The picker's colour, none when it was closed without one.
    std::optional<QColor> showColorPicker();

    QColor selectedColor() const { return m_color; }
    void setSelectedColor(const QColor& color);
    std::optional<QString> imagePath(BoutiqueImages::Kind kind) const { return m_images.path(kind); }
    QPushButton* saveButton() const { return m_save; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    BoutiqueImageSection* section(BoutiqueImages::Kind kind) const;

    std::optional<Boutique> m_boutique;
    QWidget* m_messageAnchor = nullptr;
    std::function<void()> m_onSaved;
    BoutiqueImages m_images;
    QColor m_color;
    bool m_saving = false;
    bool m_focusPlaced = false;

    QLineEdit* m_nom = nullptr;
    QLineEdit* m_adresse = nullptr;
    QLineEdit* m_telephone = nullptr;
    QLineEdit* m_email = nullptr;
    QLineEdit* m_siteWeb = nullptr;
    QLineEdit* m_taxe = nullptr;
    QLineEdit* m_ifu = nullptr;
    QLineEdit* m_rccm = nullptr;
    BoutiqueImageSection* m_logo = nullptr;
    BoutiqueImageSection* m_header = nullptr;
    ColorPickerSection* m_colorSection = nullptr;
    QPushButton* m_save = nullptr;
};

} // namespace velmora::ui
