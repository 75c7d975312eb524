#pragma once

#include <QIcon>
#include <QImage>
#include <QList>

namespace velmora::ui {

// The program's icon: the shop front in white on the sidebar's green, in a rounded square. The
// window shows it and the packaged menu entry uses the same pictures (velmora-icons).
QImage appIconImage(int size);
// The sizes of the icon theme's folders: 16, 24, 32, 48, 64, 128 and 256 pixels.
const QList<int>& appIconSizes();
QIcon appIcon();

} // namespace velmora::ui
