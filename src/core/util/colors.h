#pragma once

#include "util/error.h"

#include <QColor>
#include <QString>

namespace velmora {

// A colour text that is not hexadecimal.
class ColorError : public Error {
public:
    using Error::Error;
};

namespace colors {

// "#00BFA5", "00BFA5" and "FF00BFA5" give the same opaque colour; an eight-digit text keeps
// its own alpha ("#80FF0000" is red at alpha 128). Every "#" is ignored. Throws ColorError
// when the rest is not a hexadecimal number.
QColor toColor(const QString& text);

// "#RRGGBB" of a colour (alpha dropped), upper case.
QString toHexRgb(const QColor& color);

} // namespace colors
} // namespace velmora
