#include "util/format.h"
#include "util/amount_text.h"

#include <QLocale>
#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace velmora::format {

// NaN and infinities give 0.
qint64 roundWhole(double value)
{
    if (!std::isfinite(value))
        return 0;
    return static_cast<qint64>(std::llround(value));
}

QString groupThousands(const QString& text)
{
    QString out;
    out.reserve(text.size() + text.size() / 3);
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        // Anything that is not an ASCII digit, including digits of other scripts that isDigit
        // accepts, is copied unchanged and ends a run.
        if (!text.at(i).isDigit() || text.at(i).unicode() > 127) {
            out.append(text.at(i));
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < n && text.at(j).unicode() < 128 && text.at(j).isDigit())
            ++j;
        const qsizetype len = j - i;
        // remaining counts the digits after this one, and a blank follows whenever it is a
        // positive multiple of three. For the run 1234567 (len 7), blanks follow the 1 (remaining
        // 6) and the 4 (remaining 3), giving 1 234 567. Each run is grouped on its own, so the
        // decimals of 0.12345 become 12 345 too.
        for (qsizetype k = 0; k < len; ++k) {
            out.append(text.at(i + k));
            const qsizetype remaining = len - k - 1;
            if (remaining > 0 && remaining % 3 == 0)
                out.append(QLatin1Char(' '));
        }
        i = j;
    }
    return out;
}

QString whole(double value) { return QString::number(roundWhole(value)); }
QString amountF(double value) { return whole(value) + QStringLiteral(" F"); }
QString amountFcfa(double value) { return whole(value) + QStringLiteral(" FCFA"); }
QString groupedF(double value) { return groupThousands(whole(value)) + QStringLiteral(" F"); }
bool isAmountText(const QString& text)
{
    // Accepts an optionally signed whole part grouped by three, with or without a blank, no-break
    // or narrow no-break space. An optional decimal part after a point or comma may follow, then a
    // space or no-break space and F or FCFA, as in 1 500 F or -3,5 FCFA.
    static const QRegularExpression amount(
        QStringLiteral("^[-+]?\\d{1,3}(?:[ \\x{00A0}\\x{202F}]?\\d{3})*(?:[.,]\\d+)?[ \\x{00A0}](?:F|FCFA)$"));
    return amount.match(text.trimmed()).hasMatch();
}

QString groupedFcfa(double value) { return groupThousands(whole(value)) + QStringLiteral(" FCFA"); }

qint64 truncWhole(double value)
{
    if (!std::isfinite(value))
        return 0;
    // 2^63 is exactly representable: anything at or past it does not fit.
    constexpr double limit = 9223372036854775808.0;
    // Values outside the 64-bit range saturate to the nearest limit instead of converting out of
    // range.
    if (value >= limit)
        return std::numeric_limits<qint64>::max();
    if (value <= -limit)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(std::trunc(value));
}

QString truncatedF(double value) { return QString::number(truncWhole(value)) + QStringLiteral(" F"); }

// Non-finite values print as 0.0%.
QString percent1(double value) { return QString::number(std::isfinite(value) ? value : 0.0, 'f', 1) + QLatin1Char('%'); }

QString frenchGrouped(double value)
{
    static const QLocale french(QLocale::French, QLocale::France);
    // The value is rounded half away from zero first, so 1234567.5 prints as 1 234 568 with the
    // locale's own group separator.
    return french.toString(roundWhole(value));
}

QString date(const QDateTime& dt) { return dt.isValid() ? dt.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("-"); }

QString dateTime(const QDateTime& dt)
{
    return dt.isValid() ? dt.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QStringLiteral("-");
}

QString dateTimeAt(const QDateTime& dt)
{
    return dt.isValid() ? dt.toString(QStringLiteral("dd/MM/yyyy 'à' HH:mm")) : QStringLiteral("-");
}

QString dateFromMs(qint64 ms) { return date(QDateTime::fromMSecsSinceEpoch(ms)); }

QString shortestReal(double value)
{
    // NaN, infinities and signed zero are spelled out here, because the digit rebuilding below
    // needs a nonzero finite value.
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (value == 0)
        return std::signbit(value) ? QStringLiteral("-0.0") : QStringLiteral("0.0");

    char buf[64];
    // Without a precision, to_chars gives the shortest scientific text that reads back as the same
    // double.
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    const std::string sci(buf, res.ptr);
    // sci is like "-1.2345e+03"
    const bool negative = sci.front() == '-';
    const size_t start = negative ? 1 : 0;
    const size_t ePos = sci.find('e');
    std::string digits;
    for (size_t k = start; k < ePos; ++k)
        if (sci[k] != '.')
            digits.push_back(sci[k]);
    const int exp10 = std::atoi(sci.c_str() + ePos + 1);
    const int k = static_cast<int>(digits.size());
    // With the digits read as 0.digits, n is where the decimal point falls. For 1500, to_chars
    // gives 1.5e+03, so digits is 15, k is 2 and n is 4.
    const int n = exp10 + 1; // value = 0.digits x 10^n

    const QString d = QString::fromLatin1(digits.data(), static_cast<qsizetype>(digits.size()));
    QString out;
    // The point lies at or past the last digit, so zeros pad up to it: 15 with n 4 gives 1500.0.
    // Up to 21 integer digits stay in plain form.
    if (k <= n && n <= 21) {
        out = d + QString(n - k, QLatin1Char('0')) + QStringLiteral(".0");
    } else if (0 < n && n <= 21) {
        out = d.left(n) + QLatin1Char('.') + d.mid(n);
    } else if (-6 < n && n <= 0) {
        out = QStringLiteral("0.") + QString(-n, QLatin1Char('0')) + d;
    } else {
        out = d.left(1);
        if (k > 1)
            out += QLatin1Char('.') + d.mid(1);
        const int e = n - 1;
        out += e >= 0 ? QStringLiteral("e+") : QStringLiteral("e-");
        out += QString::number(std::abs(e));
    }
    if (negative)
        out.prepend(QLatin1Char('-'));
    return out;
}

QString realWithDecimal(double value)
{
    const QString s = shortestReal(value);
    return s;
}

QString padded(qint64 id, int width)
{
    // The sign is set aside so that the zeros go between it and the digits: -5 at width 3 gives
    // -005.
    QString s = QString::number(id < 0 ? -id : id);
    if (s.size() < width)
        s = QString(width - s.size(), QLatin1Char('0')) + s;
    return id < 0 ? QStringLiteral("-") + s : s;
}

bool parseReal(const QString& text, double* out)
{
    const QByteArray bytes = text.toLatin1();
    // Empty text is refused before any pointer is read.
    if (bytes.isEmpty() || text.size() != bytes.size())
        return false;
    const char* first = bytes.constData();
    const char* last = first + bytes.size();
    // from_chars takes a leading minus but not a plus, so the plus is skipped here.
    if (*first == '+')
        ++first;
    double v = 0;
    const auto res = std::from_chars(first, last, v, std::chars_format::general);
    if (res.ec != std::errc() || res.ptr != last) {
        // accepted spellings that from_chars refuses: ".5", "5.", "-.5"
        bool ok = false;
        const double d = QString::fromLatin1(first, static_cast<int>(last - first)).toDouble(&ok);
        if (!ok)
            return false;
        v = d;
    }
    // "nan", "inf", "infinity" and numbers too large for a real are no amount.
    if (!std::isfinite(v))
        return false;
    if (out)
        *out = v;
    return true;
}

bool parseInteger(const QString& text, qint64* out)
{
    const QByteArray bytes = text.toLatin1();
    if (bytes.isEmpty() || text.size() != bytes.size())
        return false;
    const char* first = bytes.constData();
    const char* last = first + bytes.size();
    bool negative = false;
    // The sign is removed here and applied after the digits are read, so a lone sign leaves
    // nothing to read and is refused.
    if (*first == '+' || *first == '-') {
        negative = *first == '-';
        ++first;
    }
    if (first == last)
        return false;
    qint64 v = 0;
    const auto res = std::from_chars(first, last, v, 10);
    // Trailing characters, a base prefix such as 0x, and digits too large for qint64 all make the
    // text unreadable.
    if (res.ec != std::errc() || res.ptr != last)
        return false;
    if (out)
        *out = negative ? -v : v;
    return true;
}

std::optional<double> parseAmount(const QString& text, DecimalComma comma)
{
    QString t = text.trimmed(); // also drops no-break spaces around the amount
    // The comma becomes a point before the grouping test, so 1 234,5 reads as 1234.5 when commas
    // are accepted. When commas are refused, a comma leaves the text unreadable.
    if (comma == DecimalComma::Accepted)
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    // Thousands grouped as the program prints them (blank, U+00A0 or U+202F), in the whole part.
    static const QRegularExpression grouped(QStringLiteral("^[+-]?[0-9]{1,3}(?:[ \\x{00A0}\\x{202F}][0-9]{3})+(?:\\.[0-9]*)?$"));
    // Separators are removed only when the whole part is grouped exactly by three, so 12 34 keeps
    // its blank and parseReal refuses it.
    if (grouped.match(t).hasMatch())
        t.remove(QLatin1Char(' ')).remove(QChar(0x00A0)).remove(QChar(0x202F));
    double value = 0;
    if (!parseReal(t, &value))
        return std::nullopt;
    return value;
}

} // namespace velmora::format
