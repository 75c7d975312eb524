#pragma once

#include "settings/boutique_images.h"

#include <QWidget>

#include <optional>

class QPushButton;

namespace velmora::ui {

class PicturePreview;

// The logo or the header image of the shop profile form: the picture (the logo whole in a
// 150 x 150 box, the header image across the width, 200 high, cropped to fill), or a
// placeholder; the accepted formats; the import button and, when a picture is set, "Supprimer".
class BoutiqueImageSection : public QWidget {
    Q_OBJECT
public:
    explicit BoutiqueImageSection(BoutiqueImages::Kind kind, QWidget* parent = nullptr);

    void setPath(const std::optional<QString>& path);
    PicturePreview* preview() const { return m_preview; }
    QPushButton* importButton() const { return m_import; }
    QPushButton* removeButton() const { return m_remove; }

signals:
    void importRequested();
    void removeRequested();

private:
    PicturePreview* m_preview = nullptr;
    QPushButton* m_import = nullptr;
    QPushButton* m_remove = nullptr;
};

} // namespace velmora::ui
