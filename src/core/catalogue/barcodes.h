#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace velmora::barcodes {

// The makers' codes whose last digit checks the others (GS1: weights 3 and 1 from the right).
enum class Kind { Ean13, Ean8, UpcA, Other };
Kind kindOf(const QString& code);

// Whether the last digit of a GS1 code (EAN-13, EAN-8, UPC-A) is the check digit of the others.
bool checkDigitValid(const QString& digits);

// A maker's code as typed or scanned: refused ("Code-barres invalide : chiffre de contrôle
// incorrect") when it is an EAN-13, EAN-8 or UPC-A whose check digit is wrong; any other code is
// taken as it is. None when it is acceptable.
std::optional<QString> makerCodeError(const QString& code);

// Code 128 for a label: the symbol values (start, data, check, stop) of text, in set C for an
// even number of digits, in set B otherwise (printable ASCII only; none for other characters).
std::optional<QList<int>> code128Values(const QString& text);
// The widths, in modules, of the bars and spaces of those values, starting with a bar and
// ending with the stop's last bar (no quiet zones).
QList<int> code128Widths(const QList<int>& values);

} // namespace velmora::barcodes
