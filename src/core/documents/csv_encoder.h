#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace velmora::csv {

// [+-]?digits(.digits)?([eE][+-]?digits)? over the whole text.
bool isPlainNumber(QStringView text);

// A text that a spreadsheet would evaluate as a formula when it opens the file: it starts
// with "=", "+", "-", "@", a tab or a carriage return and is not a plain number.
bool needsFormulaGuard(QStringView text);

// One field: a leading apostrophe when guarded, every double quote doubled, the whole in
// double quotes.
void appendField(QString& line, QStringView text);

// "\"a\",\"b\"\n": the column names quoted as they are.
QString headerLine(const QStringList& columns);

} // namespace velmora::csv
