#pragma once

#include "ui/components/figure_row.h"

namespace velmora::ui {

// The screen's own words for the four figures of a list of amounts paid out.
struct SpendingTitles {
    QString total; // "Total Dépenses"
    QString count; // "Nombre"
    QString average; // "Moyenne"
    QString largest; // "Plus élevée"
    QString largestName; // the card of the largest amount: "PlusElevee"
    QString largestIcon;
};

// The figures of expenses and purchases: "Total", "Nombre" and "Moyenne" on the bars' colour, the
// largest amount in orange.
QList<FigureInfo> spendingFigures(const SpendingTitles& titles);

} // namespace velmora::ui
