#pragma once

#include <QColor>
#include <QWidget>

class QLabel;
class QPushButton;

namespace velmora::ui {

// The colour of printed documents in the shop profile form: a swatch of the colour (which
// opens the picker), "Couleur actuelle" with its "#RRGGBB" text, a note, and the button
// "Sélectionner une couleur".
class ColorPickerSection : public QWidget {
    Q_OBJECT
public:
    explicit ColorPickerSection(const QColor& color, QWidget* parent = nullptr);

    void setColor(const QColor& color);
    QColor color() const { return m_color; }

signals:
    void pickRequested();

private:
    QColor m_color;
    QPushButton* m_swatch = nullptr;
    QLabel* m_hex = nullptr;
};

} // namespace velmora::ui
