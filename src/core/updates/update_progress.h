#pragma once

#include <QString>

// How a download's progress is shown.
namespace velmora::update_progress {

// "Téléchargement {percent} %": the fraction as a whole percent, kept within 0..100.
QString text(double fraction);

// The bar shows the fraction only strictly between 0 and 1; otherwise it is a moving bar.
bool showsFraction(double fraction);

} // namespace velmora::update_progress
