/*
 * Builds quoted CSV text: headerLine writes a comma-separated row of quoted column names, and
 * appendField writes one quoted field with embedded double quotes doubled. Before quoting,
 * needsFormulaGuard checks whether the field starts with a character that a spreadsheet reads as
 * the start of a formula. isPlainNumber exempts texts that are wholly a signed decimal with an
 * optional exponent, so "-12.5" stays as it is while "-A1" gets a leading apostrophe.
 */
#include "documents/csv_encoder.h"

namespace velmora::csv {

namespace {
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Advances i over one or more digits; false when there is none.
bool digits(QStringView text, qsizetype& i)
{
    const qsizetype start = i;
    while (i < text.size() && isDigit(text[i]))
        ++i;
    return i > start;
}

bool isSign(QChar c) { return c == QLatin1Char('+') || c == QLatin1Char('-'); }
} // namespace

bool isPlainNumber(QStringView text)
{
    qsizetype i = 0;
    if (i < text.size() && isSign(text[i]))
        ++i;
    if (!digits(text, i))
        return false;
    // A dot must have digits after it, so "1." fails. A leading dot, as in ".5", has already
    // failed because digits are required first.
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        ++i;
        if (!digits(text, i))
            return false;
    }
    if (i < text.size() && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        ++i;
        if (i < text.size() && isSign(text[i]))
            ++i;
        if (!digits(text, i))
            return false;
    }
    // Any leftover character makes the text a non-number, e.g. "12a" or "1e5x".
    return i == text.size();
}

bool needsFormulaGuard(QStringView text)
{
    if (text.isEmpty())
        return false;
    switch (text.front().unicode()) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
        return !isPlainNumber(text);
    default:
        return false;
    }
}

void appendField(QString& line, QStringView text)
{
    line += QLatin1Char('"');
    if (needsFormulaGuard(text))
        line += QLatin1Char('\'');
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('"')) {
            // Copies up to and including the quote and then adds a second one, so a"b becomes
            // a""b.
            line += text.mid(from, i + 1 - from);
            line += QLatin1Char('"');
            from = i + 1;
        }
    }
    line += text.mid(from);
    line += QLatin1Char('"');
}

QString headerLine(const QStringList& columns)
{
    QString line;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (i > 0)
            line += QLatin1Char(',');
        line += QLatin1Char('"') + columns[i] + QLatin1Char('"');
    }
    line += QLatin1Char('\n');
    return line;
}

} // namespace velmora::csv
