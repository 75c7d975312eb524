#pragma once

#include <QString>

namespace velmora::format {

// Whether text is an amount as the program writes it: a number, its digits possibly grouped by
// a blank, a no-break or a narrow no-break space, then " F" or " FCFA" ("-1 500 F", "12.5 FCFA").
bool isAmountText(const QString& text);

} // namespace velmora::format
