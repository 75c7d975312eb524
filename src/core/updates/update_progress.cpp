/*
 * Turns a download fraction into the label's whole percent, with NaN counted as 0 and 0.374 giving
 * 37, and tells whether the bar can show that fraction.
 */
#include "updates/update_progress.h"

#include <algorithm>
#include <cmath>

namespace velmora::update_progress {

QString text(double fraction)
{
    const double percent = std::isnan(fraction) ? 0.0 : std::clamp(fraction * 100.0, 0.0, 100.0);
    return QStringLiteral("Téléchargement %1 %").arg(std::lround(percent));
}

bool showsFraction(double fraction) { return fraction > 0.0 && fraction < 1.0; }

} // namespace velmora::update_progress
