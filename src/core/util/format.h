#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace velmora::format {

// Rounds half away from zero to a whole number.
qint64 roundWhole(double value);

// "1234567" -> "1 234 567": a blank before every group of three digits counted from the
// right of each run of digits (the regex (\d{1,3})(?=(\d{3})+(?!\d)) replaced by "$1 ").
QString groupThousands(const QString& text);

QString whole(double value); // "1500", "-3"
QString amountF(double value); // "1500 F"
QString amountFcfa(double value); // "1500 FCFA"
QString groupedF(double value); // "1 234 568 F"
QString groupedFcfa(double value); // "1 234 568 FCFA"

// Whole part of a real, truncated toward zero (0 when not finite, clamped to 64 bits).
qint64 truncWhole(double value);
QString truncatedF(double value); // 4000.9 -> "4000 F", -12.7 -> "-12 F"
QString percent1(double value); // one decimal and "%": "40.0%", "-12.5%"
// The "#,##0" pattern of the fr_FR locale: rounded, French group separator ("1 234 568").
QString frenchGrouped(double value);

QString date(const QDateTime& dt); // dd/MM/yyyy, "-" when invalid
QString dateTime(const QDateTime& dt); // dd/MM/yyyy HH:mm
QString dateTimeAt(const QDateTime& dt); // dd/MM/yyyy à HH:mm
QString dateFromMs(qint64 ms); // dd/MM/yyyy in local time

// The shortest decimal text that reads back as the same real: 1500.0, 2000.5, 0.1, 1e+21.
QString shortestReal(double value);

// A real with at least one decimal: 18 -> "18.0", 18.5 -> "18.5".
QString realWithDecimal(double value);

// Decimal text of id padded on the left with zeros to width (longer ids whole).
QString padded(qint64 id, int width);

// Strict parsers of typed text (already trimmed by the caller when the rule says so).
bool parseReal(const QString& text, double* out); // sign, point, exponent; finite values only
bool parseInteger(const QString& text, qint64* out); // optional sign, decimal digits

// Whether a "," typed in an amount is a decimal point (the counter) or makes it unreadable.
enum class DecimalComma { Refused, Accepted };

// An amount as a person types it, surrounding blanks ignored: what parseReal reads, or digits
// grouped by three with a blank, a no-break space or a narrow no-break space, as amounts are
// printed ("5 000", "1 234 567.5"). None when the text is blank or does not read (never 0).
std::optional<double> parseAmount(const QString& text, DecimalComma comma = DecimalComma::Refused);

} // namespace velmora::format
