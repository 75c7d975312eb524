#pragma once

#include "settings/boutique.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

#include <optional>

namespace velmora::documents {

// Colours of the printed documents.
namespace color {
inline constexpr QRgb teal = 0xFF009688;
inline constexpr QRgb purple = 0xFF9C27B0;
inline constexpr QRgb indigo = 0xFF3F51B5;
inline constexpr QRgb green = 0xFF4CAF50;
inline constexpr QRgb red = 0xFFF44336;
inline constexpr QRgb blue = 0xFF2196F3;
inline constexpr QRgb orange = 0xFFFF9800;
inline constexpr QRgb darkBlue = 0xFF1A237E;
inline constexpr QRgb brown = 0xFF795548;
inline constexpr QRgb border = 0xFFE0E0E0;
inline constexpr QRgb panel = 0xFFFAFAFA;
inline constexpr QRgb card = 0xFFF5F5F5;
inline constexpr QRgb innerLine = 0xFFEEEEEE;
inline constexpr QRgb divider = 0xFFBDBDBD;
inline constexpr QRgb secondary = 0xFF757575;
inline constexpr QRgb text = 0xFF212121;
inline constexpr QRgb white = 0xFFFFFFFF;
} // namespace color

// "#RRGGBB", "RRGGBB" (opaque) or "AARRGGBB" with any "#" removed; fallback when the text is
// empty or not hexadecimal.
QColor hexToPdfColor(const QString& hex, const QColor& fallback);

// The same colour with its HSL lightness multiplied by 0.8.
QColor shade(const QColor& color);

// The shop's document colour, or the document's own default when the profile has none.
QColor getPrimaryColor(const Boutique& boutique, const QColor& fallback);

// The city printed in the footer, found in the shop address.
QString footerCity(const QString& adresse);

// "RCCM : {rccm}  IFU N° : {ifu}" with the parts that are set; empty when neither is.
QString footerFiscalLine(const Boutique& boutique);

// Reads and decodes an image file. No path or a missing file gives nothing; an unreadable or
// undecodable file is logged and gives nothing.
std::optional<QImage> loadImage(const std::optional<QString>& path);

// The bundled DejaVu Sans family, registered on first use (needs a QGuiApplication).
QString fontFamily();

// The document font at a size in points.
QFont documentFont(int size, bool bold);

} // namespace velmora::documents
