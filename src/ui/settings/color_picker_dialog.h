#pragma once

#include "ui/components/overlay_dialog.h"

#include <QColor>
#include <QList>

#include <optional>

class QLabel;
class QPushButton;
class QSlider;

namespace velmora::ui {

// "Choisir une couleur": twelve preset swatches (one click chooses), then "Ajuster la
// couleur" with hue, saturation and brightness sliders over a preview band, "Annuler" and
// "Utiliser cette couleur". A click beside it or Escape closes it without a colour.
class ColorPickerDialog : public OverlayDialog {
    Q_OBJECT
public:
    ColorPickerDialog(QWidget* context, const QColor& current);

    // Shows the dialog; the colour chosen, none when it was closed without one.
    static std::optional<QColor> pick(QWidget* context, const QColor& current);

    static const QList<QColor>& presets();
    std::optional<QColor> chosen() const { return m_chosen; }
    // The colour the sliders make (fully opaque).
    QColor adjusted() const;

    QSlider* hueSlider() const { return m_hue; }
    QSlider* saturationSlider() const { return m_saturation; }
    QSlider* valueSlider() const { return m_value; }

private:
    QPushButton* swatch(const QColor& color, bool selected);
    void updatePreview();

    std::optional<QColor> m_chosen;
    // Hue in degrees, saturation and brightness in 0..1; a slider sets its part when moved.
    double m_h = 0;
    double m_s = 0;
    double m_v = 0;
    QSlider* m_hue = nullptr;
    QSlider* m_saturation = nullptr;
    QSlider* m_value = nullptr;
    QLabel* m_hueText = nullptr;
    QLabel* m_saturationText = nullptr;
    QLabel* m_valueText = nullptr;
    QLabel* m_preview = nullptr;
};

} // namespace velmora::ui
