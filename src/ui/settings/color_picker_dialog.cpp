/*
 * Modal colour chooser made of preset swatches from style::shopColours(), laid out six per row,
 * plus hue, saturation and value sliders with a live preview. Clicking a swatch stores that exact
 * preset in m_chosen and closes the dialog as accepted. "Utiliser cette couleur" does the same
 * with the colour built from the sliders. Annuler closes as rejected without touching m_chosen.
 * pick() runs the dialog with exec() and returns chosen() once it has closed.
 */
#include "ui/settings/color_picker_dialog.h"

#include "ui/components/dialog_parts.h"
#include "ui/components/icons.h"
#include "ui/components/style.h"
#include "util/colors.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace velmora::ui {

namespace {
QLabel* text(const QString& content, int size, QFont::Weight weight, const QString& name = {})
{
    return style::label(content, size, weight, style::text(), name);
}

// The page step is a tenth of the range, and never less than 1. For the hue slider's 60 steps, one
// page is 6 steps, which is 36 degrees.
QSlider* slider(const QString& name, int steps)
{
    auto* s = new QSlider(Qt::Horizontal);
    s->setObjectName(name);
    s->setRange(0, steps);
    s->setPageStep(std::max(1, steps / 10));
    return s;
}
} // namespace

const QList<QColor>& ColorPickerDialog::presets()
{
    // Built once, on the first call, and reused by every dialog after that.
    static const QList<QColor> list = style::shopColours();
    return list;
}

ColorPickerDialog::ColorPickerDialog(QWidget* context, const QColor& current)
    : OverlayDialog(context)
{
    setObjectName(QStringLiteral("colorPickerDialog"));
    setWindowTitle(QStringLiteral("Choisir une couleur"));
    setDismissible(true);
    setBarrierColor(style::withAlpha(style::shadow(), 77));
    setBoxConstraints({ 420, 460, 0, INT_MAX, 0.95, 0.95 });

    auto* column = new QVBoxLayout(box());
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(14);
    column->addWidget(text(QStringLiteral("Choisir une couleur"), 20, QFont::Bold, QStringLiteral("dialogTitle")));

    auto* grid = new QGridLayout;
    grid->setSpacing(10);
    const QString currentHex = colors::toHexRgb(current);
    // A preset is marked selected when its hex RGB text equals that of the current colour. Preset
    // index 7, for example, goes to row 1, column 1.
    for (int i = 0; i < presets().size(); ++i)
        grid->addWidget(swatch(presets()[i], colors::toHexRgb(presets()[i]) == currentHex), i / 6, i % 6);
    column->addLayout(grid);

    column->addWidget(text(QStringLiteral("Ajuster la couleur"), 15, QFont::Bold));
    float h = 0;
    float s = 0;
    float v = 0;
    current.getHsvF(&h, &s, &v);
    // getHsvF() reports a hue of -1 for a grey, which is mapped to 0 here. From this point m_h is
    // in degrees, from 0 to 360, and m_s and m_v run from 0 to 1.
    m_h = h < 0 ? 0 : h * 360.0; // an achromatic colour has no hue
    m_s = s;
    m_v = v;
    // The hue slider has 60 steps of 6 degrees each. A hue of 200 is shown at step lround(33.3) =
    // 33.
    m_hue = slider(QStringLiteral("hueSlider"), 60);
    m_saturation = slider(QStringLiteral("saturationSlider"), 100);
    m_value = slider(QStringLiteral("valueSlider"), 100);
    m_hue->setValue(int(std::lround(m_h / 6.0)));
    m_saturation->setValue(int(std::lround(m_s * 100)));
    m_value->setValue(int(std::lround(m_v * 100)));
    m_hueText = text({}, 13, QFont::Medium, QStringLiteral("hueText"));
    m_saturationText = text({}, 13, QFont::Medium, QStringLiteral("saturationText"));
    m_valueText = text({}, 13, QFont::Medium, QStringLiteral("valueText"));
    for (auto [caption, s, value] : { std::tuple { QStringLiteral("Teinte:"), m_hue, m_hueText },
             std::tuple { QStringLiteral("Saturation:"), m_saturation, m_saturationText },
             std::tuple { QStringLiteral("Luminosité:"), m_value, m_valueText } }) {
        auto* row = new QHBoxLayout;
        QLabel* c = text(caption, 13, QFont::DemiBold);
        c->setFixedWidth(90);
        row->addWidget(c);
        row->addWidget(s, 1);
        value->setFixedWidth(36);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(value);
        column->addLayout(row);
    }
    m_preview = new QLabel;
    m_preview->setObjectName(QStringLiteral("colorPreview"));
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setFixedHeight(56);
    m_preview->setFont(style::font(16, QFont::Bold));
    column->addWidget(m_preview);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch();
    QPushButton* cancel = dialog_parts::textButton(QStringLiteral("Annuler"), QStringLiteral("cancelButton"), style::muted());
    QPushButton* use = dialog_parts::filledButton(QStringLiteral("Utiliser cette couleur"), QStringLiteral("useColorButton"),
        style::primaryDeep(), QStringLiteral("check"));
    buttons->addWidget(cancel);
    buttons->addWidget(use);
    column->addLayout(buttons);

    // These connections are made after the initial setValue() calls, so m_h, m_s and m_v keep
    // their exact starting values. They snap to slider steps only when the user moves a slider;
    // moving the hue to 34, for example, sets m_h to 204.
    connect(m_hue, &QSlider::valueChanged, this, [this](int step) {
        m_h = step * 6.0;
        updatePreview();
    });
    connect(m_saturation, &QSlider::valueChanged, this, [this](int step) {
        m_s = step / 100.0;
        updatePreview();
    });
    connect(m_value, &QSlider::valueChanged, this, [this](int step) {
        m_v = step / 100.0;
        updatePreview();
    });
    connect(cancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(use, &QPushButton::clicked, this, [this] {
        // Uses the colour built from the sliders, not the colour the dialog was opened with.
        m_chosen = adjusted();
        done(QDialog::Accepted);
    });
    updatePreview();
}

QPushButton* ColorPickerDialog::swatch(const QColor& color, bool selected)
{
    const QString hex = colors::toHexRgb(color);
    auto* b = new QPushButton;
    b->setObjectName(QStringLiteral("presetSwatch"));
    b->setProperty("hex", hex);
    b->setProperty("selected", selected);
    b->setToolTip(hex);
    b->setCursor(Qt::PointingHandCursor);
    b->setAutoDefault(false);
    b->setFixedSize(48, 48);
    if (selected) {
        // Light swatches, with lightness above 0.6, get a black check mark; darker ones get the
        // onColor mark.
        const QColor mark = color.lightnessF() > 0.6 ? style::black() : style::onColor();
        b->setIcon(icons::icon(QStringLiteral("check"), mark, 26));
        b->setIconSize(QSize(26, 26));
    }
    b->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: %2px solid %3; border-radius: 24px; }")
                         .arg(style::css(color))
                         .arg(selected ? 3 : 1)
                         .arg(style::css(selected ? style::black() : style::border()))
        + style::focusCss(QStringLiteral("QPushButton"), 24));
    // The colour is captured by value, so a swatch chooses its preset exactly, with no slider
    // adjustment applied.
    connect(b, &QPushButton::clicked, this, [this, color] {
        m_chosen = color;
        done(QDialog::Accepted);
    });
    return b;
}

QColor ColorPickerDialog::adjusted() const
{
    // fmod wraps a hue of 360 (slider step 60) back to 0, so fromHsvF() always receives a hue in
    // [0, 1). toRgb() returns the result as an RGB colour.
    return QColor::fromHsvF(float(std::fmod(m_h, 360.0) / 360.0), float(m_s), float(m_v)).toRgb();
}

void ColorPickerDialog::updatePreview()
{
    const QColor c = adjusted();
    m_hueText->setText(QString::number(std::lround(m_h)));
    m_saturationText->setText(QString::number(std::lround(m_s * 100)));
    m_valueText->setText(QString::number(std::lround(m_v * 100)));
    // Uses the same 0.6 lightness threshold as the swatch check mark to pick the text colour over
    // the preview.
    const QColor ink = c.lightnessF() > 0.6 ? style::ink() : style::onColor();
    m_preview->setText(colors::toHexRgb(c));
    m_preview->setStyleSheet(
        QStringLiteral("QLabel { background: %1; color: %2; border-radius: 10px; }").arg(style::css(c), style::css(ink)));
}

std::optional<QColor> ColorPickerDialog::pick(QWidget* context, const QColor& current)
{
    ColorPickerDialog dialog(context, current);
    // exec() blocks until the dialog closes. The chosen colour is returned before the dialog,
    // which lives on the stack, is destroyed.
    dialog.exec();
    return dialog.chosen();
}

} // namespace velmora::ui
