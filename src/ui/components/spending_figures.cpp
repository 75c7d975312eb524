/*
 * Lists the four figure cards of spending screens: three fixed ones on the chrome colour, and the
 * largest-amount card in orange.
 */
#include "ui/components/spending_figures.h"

#include "ui/components/style.h"

namespace velmora::ui {

QList<FigureInfo> spendingFigures(const SpendingTitles& titles)
{
    const QColor bar = style::chrome();
    // The first three entries carry fixed identifiers and icons; the fourth takes both from
    // titles.
    return { { QStringLiteral("Total"), titles.total, QStringLiteral("account_balance_wallet"), bar },
        { QStringLiteral("Nombre"), titles.count, QStringLiteral("receipt"), bar },
        { QStringLiteral("Moyenne"), titles.average, QStringLiteral("trending_up"), bar },
        { titles.largestName, titles.largest, titles.largestIcon, style::orange() } };
}

} // namespace velmora::ui
