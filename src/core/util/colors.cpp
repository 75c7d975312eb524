#include "util/colors.h"

namespace velmora::colors {

QColor toColor(const QString& text)
{
    QString hex = text;
    hex.remove(QLatin1Char('#'));
    if (hex.size() == 6)
        hex.prepend(QStringLiteral("FF"));
    bool ok = false;
    const qulonglong v = hex.toULongLong(&ok, 16);
    // toULongLong accepts a sign, blanks and a 0x prefix; a colour text holds hex digits only.
    bool digitsOnly = !hex.isEmpty();
    for (const QChar c : hex)
        digitsOnly = digitsOnly
            && ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
                || (c >= QLatin1Char('A') && c <= QLatin1Char('F')));
    if (!ok || !digitsOnly)
        throw ColorError(QStringLiteral("Couleur invalide: %1").arg(text));
    return QColor(int((v >> 16) & 255), int((v >> 8) & 255), int(v & 255), int((v >> 24) & 255));
}

QString toHexRgb(const QColor& color) { return color.name(QColor::HexRgb).toUpper(); }

} // namespace velmora::colors
