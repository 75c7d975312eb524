/*
 * Turns shop settings into what the printed documents use: colours from the profile's hex text, a
 * darker shade, the footer's city and fiscal line, images decoded from disk and the bundled font.
 * The font family is registered once per process, and every documentFont call builds on it, so the
 * first text measurement needs a QGuiApplication to exist. The other functions stand alone and
 * keep no state.
 */
#include "documents/document_style.h"

#include "util/log.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImageReader>

#include <algorithm>
#include <array>
#include <mutex>
#include <stdexcept>

namespace velmora::documents {

QColor hexToPdfColor(const QString& hex, const QColor& fallback)
{
    // Every "#" is removed and the rest is read as one hexadecimal number; six digits get an
    // opaque "FF" alpha in front, so "#FF0000" becomes 0xFFFF0000, opaque red. Other lengths up to
    // 16 digits are read as they are, and only the low 32 bits are kept as ARGB.
    QString digits = hex;
    digits.remove(QLatin1Char('#'));
    if (digits.size() == 6)
        digits.prepend(QStringLiteral("FF"));
    if (digits.isEmpty() || digits.size() > 16)
        return fallback;
    quint64 value = 0;
    for (const QChar c : digits) {
        const char16_t u = c.unicode();
        int d = -1;
        if (u >= u'0' && u <= u'9')
            d = u - u'0';
        else if (u >= u'a' && u <= u'f')
            d = u - u'a' + 10;
        else if (u >= u'A' && u <= u'F')
            d = u - u'A' + 10;
        // A character outside 0-9, a-f and A-F rejects the whole text rather than being skipped.
        if (d < 0)
            return fallback;
        value = (value << 4) | static_cast<quint64>(d);
    }
    const auto argb = static_cast<quint32>(value & 0xFFFFFFFFu);
    return QColor::fromRgba(argb);
}

QColor shade(const QColor& color)
{
    const QColor hsl = color.toHsl();
    // Lightness 0.5 becomes 0.4, while hue, saturation and alpha are kept; the clamp keeps the
    // product in the range QColor accepts.
    const float lightness = std::clamp(hsl.lightnessF() * 0.8f, 0.0f, 1.0f);
    return QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), lightness, hsl.alphaF()).toRgb();
}

QColor getPrimaryColor(const Boutique& boutique, const QColor& fallback)
{
    // An empty hex text counts as no colour at all, so the caller's fallback is used instead of a
    // parse failure.
    if (boutique.primaryColorHex && !boutique.primaryColorHex->isEmpty())
        return hexToPdfColor(*boutique.primaryColorHex, fallback);
    return fallback;
}

QString footerCity(const QString& adresse)
{
    // The first name is also the default. Names are tried in order, and the first one found
    // anywhere in the address, ignoring case, wins.
    static const std::array<QString, 10> cities = {
        QStringLiteral("Ouagadougou"),
        QStringLiteral("Bobo-Dioulasso"),
        QStringLiteral("Koudougou"),
        QStringLiteral("Ouahigouya"),
        QStringLiteral("Banfora"),
        QStringLiteral("Dédougou"),
        QStringLiteral("Kaya"),
        QStringLiteral("Tenkodogo"),
        QStringLiteral("Fada N'gourma"),
        QStringLiteral("Dori"),
    };
    const QString capital = cities.front();
    if (adresse.isEmpty())
        return capital;
    const QString trimmed = adresse.trimmed();
    QString city = capital;
    for (const QString& name : cities) {
        if (trimmed.contains(name, Qt::CaseInsensitive)) {
            city = name;
            break;
        }
    }
    // With no listed city, the last comma-separated part is used, so "Rue 12, Koupéla" gives
    // "Koupéla"; an address with neither gives the first city.
    if (city == capital && adresse.contains(QLatin1Char(','))) {
        const QString last = adresse.split(QLatin1Char(',')).last().trimmed();
        if (!last.isEmpty())
            city = last;
    }
    return city;
}

QString footerFiscalLine(const Boutique& boutique)
{
    const bool hasRccm = boutique.rccm && !boutique.rccm->isEmpty();
    const bool hasIfu = boutique.ifu && !boutique.ifu->isEmpty();
    QString line;
    // Each identifier is printed only when present and non-empty, and the two-space gap only when
    // both are.
    if (hasRccm)
        line += QStringLiteral("RCCM : ") + *boutique.rccm;
    if (hasRccm && hasIfu)
        line += QStringLiteral("  ");
    if (hasIfu)
        line += QStringLiteral("IFU N° : ") + *boutique.ifu;
    return line;
}

std::optional<QImage> loadImage(const std::optional<QString>& path)
{
    // A missing path or file is silent; only files that exist but cannot be opened or decoded are
    // logged.
    if (!path || path->isEmpty() || !QFileInfo::exists(*path))
        return std::nullopt;
    const auto fail = [](const QString& error) {
        Log::raw(QStringLiteral("Erreur lors du chargement de l'image: ") + error);
        return std::nullopt;
    };
    QFile file(*path);
    if (QFileInfo(*path).isDir() || !file.open(QIODevice::ReadOnly))
        return fail(QFileInfo(*path).isDir() ? QStringLiteral("%1 est un dossier").arg(*path) : file.errorString());
    // The whole file is read into memory and decoded from a buffer, so the reader's error covers
    // only decoding, an open failure having been reported above.
    QByteArray bytes = file.readAll();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true); // JPEG orientation
    QImage image = reader.read();
    if (image.isNull())
        return fail(reader.errorString());
    return image;
}

QString fontFamily()
{
    static QString family;
    static std::once_flag once;
    // The check runs on every call, ahead of call_once, so a call without a QGuiApplication throws
    // without using up the one-time registration.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw std::logic_error("documents need a QGuiApplication to lay out text");
    std::call_once(once, [] {
        QString registered;
        for (const char* file : { ":/fonts/DejaVuSans.ttf", ":/fonts/DejaVuSans-Bold.ttf" }) {
            const int id = QFontDatabase::addApplicationFont(QLatin1String(file));
            if (id < 0)
                Log::warning(QStringLiteral("PrintModule"), QStringLiteral("Police introuvable: %1").arg(QLatin1String(file)));
            else if (registered.isEmpty())
                registered = QFontDatabase::applicationFontFamilies(id).value(0);
        }
        family = registered.isEmpty() ? QStringLiteral("DejaVu Sans") : registered;
    });
    return family;
}

QFont documentFont(int size, bool bold)
{
    QFont font(fontFamily());
    font.setPixelSize(size); // one pixel of the page is one point
    font.setBold(bold);
    // Without hinting, advances are not snapped to device pixels, so measured widths scale with
    // the page.
    font.setHintingPreference(QFont::PreferNoHinting);
    // no ligatures: "fi" stays two letters for searching and copying out of the PDF
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

} // namespace velmora::documents
