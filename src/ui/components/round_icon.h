#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

namespace velmora::ui {

// A round avatar: a disc of background with the Material icon in foreground at 60 % of its size.
QPixmap roundIcon(const QString& icon, const QColor& background, const QColor& foreground, int size);

} // namespace velmora::ui
