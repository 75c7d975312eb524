/*
 * Checks makers' barcodes and encodes label text as Code 128. makerCodeError relies on kindOf to
 * pick out all-digit codes of GS1 lengths and on checkDigitValid to apply the weighting to them.
 * For labels, code128Values gives the symbol values including start, check and stop, and
 * code128Widths looks each value up in kPatterns to give module widths.
 */
#include "catalogue/barcodes.h"

#include <array>

namespace velmora::barcodes {

namespace {

// Only ASCII 0 to 9 count; an empty string is not all digits, so it never gets a GS1 kind nor set
// C.
bool allDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Bar, space, bar, space, bar, space widths of the 106 symbols, then the stop (seven elements).
constexpr std::array<const char*, 107> kPatterns { "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312",
    "132212", "221213", "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211", "212123", "212321",
    "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331",
    "132131", "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131", "311123", "311321",
    "331121", "312113", "312311", "332111", "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122",
    "141221", "112214", "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141", "214121", "412121",
    "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141", "114131", "311141", "411131", "211412",
    "211214", "211232", "2331112" };

// Symbol values of the two start symbols and of the stop, used as indexes into kPatterns.
constexpr int kStartB = 104;
constexpr int kStartC = 105;
constexpr int kStop = 106;

} // namespace

Kind kindOf(const QString& code)
{
    if (!allDigits(code))
        return Kind::Other;
    switch (code.size()) {
    case 13:
        return Kind::Ean13;
    case 8:
        return Kind::Ean8;
    case 12:
        return Kind::UpcA;
    default:
        return Kind::Other;
    }
}

bool checkDigitValid(const QString& digits)
{
    if (!allDigits(digits) || digits.size() < 2)
        return false;
    int sum = 0;
    int weight = 3;
    // Weights run 3, 1, 3 and so on from the digit just left of the check digit. For "17": sum = 1
    // × 3 = 3, (10 − 3) % 10 = 7, so it is valid.
    for (qsizetype i = digits.size() - 2; i >= 0; --i) {
        sum += (digits.at(i).unicode() - '0') * weight;
        weight = weight == 3 ? 1 : 3;
    }
    return (10 - sum % 10) % 10 == digits.back().unicode() - '0';
}

std::optional<QString> makerCodeError(const QString& code)
{
    if (kindOf(code) != Kind::Other && !checkDigitValid(code))
        return QStringLiteral("Code-barres invalide : chiffre de contrôle incorrect");
    return std::nullopt;
}

std::optional<QList<int>> code128Values(const QString& text)
{
    QList<int> values;
    // Example "1234": set C gives 105, 12, 34; check = 105 + 12×1 + 34×2 = 185, and 185 % 103 =
    // 82; result 105, 12, 34, 82, 106. Empty text takes set B and gives 104, 1, 106.
    if (!text.isEmpty() && text.size() % 2 == 0 && allDigits(text)) {
        values << kStartC;
        for (qsizetype i = 0; i < text.size(); i += 2)
            values << (text.at(i).unicode() - '0') * 10 + (text.at(i + 1).unicode() - '0');
    } else {
        values << kStartB;
        for (QChar c : text) {
            // Characters 32 to 127 become values 0 to 95, so "A" (65) is 33; any other character
            // makes the whole text unencodable.
            if (c.unicode() < 32 || c.unicode() > 127)
                return std::nullopt;
            values << c.unicode() - 32;
        }
    }
    int check = values.front();
    for (qsizetype i = 1; i < values.size(); ++i)
        check += values.at(i) * int(i);
    values << check % 103 << kStop;
    return values;
}

QList<int> code128Widths(const QList<int>& values)
{
    QList<int> widths;
    for (int v : values) {
        // A value outside the table empties the whole result instead of giving a partial pattern.
        if (v < 0 || v >= int(kPatterns.size()))
            return {};
        for (const char* w = kPatterns.at(size_t(v)); *w; ++w)
            widths << *w - '0';
    }
    return widths;
}

} // namespace velmora::barcodes
