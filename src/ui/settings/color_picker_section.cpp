/*
 * Builds the row that shows the document colour: a 64-pixel swatch button beside a column with a
 * caption, the colour's hex text, a note and a text button. Both the swatch and the button only
 * emit pickRequested, so choosing a colour is left to whoever listens, and that listener hands the
 * result back through setColor. setColor is the only place that stores the colour and repaints the
 * swatch and hex text, which is why the constructor ends by calling it.
 */
#include "ui/settings/color_picker_section.h"

#include "ui/components/dialog_parts.h"
#include "ui/components/style.h"
#include "util/colors.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora::ui {

ColorPickerSection::ColorPickerSection(const QColor& color, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("colorSection"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);

    m_swatch = new QPushButton;
    m_swatch->setObjectName(QStringLiteral("colorSwatch"));
    m_swatch->setToolTip(QStringLiteral("Sélectionner une couleur"));
    m_swatch->setCursor(Qt::PointingHandCursor);
    // With auto-default off, the swatch does not become the default button when it has focus in a
    // QDialog, so Enter there does not open the picker.
    m_swatch->setAutoDefault(false);
    m_swatch->setFixedSize(64, 64);
    row->addWidget(m_swatch, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    column->addWidget(style::label(QStringLiteral("Couleur actuelle"), 13, QFont::DemiBold, style::text()));
    m_hex = new QLabel;
    m_hex->setObjectName(QStringLiteral("colorHex"));
    // The system's fixed-width font gives each hex digit the same width.
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(16);
    mono.setBold(true);
    m_hex->setFont(mono);
    column->addWidget(m_hex);
    auto* note = new QLabel(
        QStringLiteral("Cette couleur sera utilisée pour les en-têtes et éléments de style dans tous les documents PDF."));
    note->setWordWrap(true);
    note->setFont(style::font(12));
    style::setTextColor(note, style::muted());
    column->addWidget(note);
    QPushButton* pick = dialog_parts::textButton(
        QStringLiteral("Sélectionner une couleur"), QStringLiteral("pickColorButton"), style::primaryDeep());
    column->addWidget(pick, 0, Qt::AlignLeft);
    row->addLayout(column, 1);

    connect(m_swatch, &QPushButton::clicked, this, &ColorPickerSection::pickRequested);
    connect(pick, &QPushButton::clicked, this, &ColorPickerSection::pickRequested);
    // This must come after m_hex and m_swatch are created, because setColor writes to both.
    setColor(color);
}

void ColorPickerSection::setColor(const QColor& color)
{
    m_color = color;
    m_hex->setText(colors::toHexRgb(color));
    // The fill comes from the colour and the border from the theme, and the focus rule is appended
    // with the same 12-pixel radius so keyboard focus stays visible on the rounded swatch.
    m_swatch->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 1px solid %2; border-radius: 12px; }")
                                .arg(style::css(color), style::css(style::border()))
        + style::focusCss(QStringLiteral("QPushButton"), 12));
}

} // namespace velmora::ui
