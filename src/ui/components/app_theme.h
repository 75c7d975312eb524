#pragma once

#include <QColor>

namespace velmora::ui {

// The light theme built from the primary colour; read by MyCard only.
struct AppTheme {
    QColor primaryColor;
    QColor seedColor;
    QColor cardColor;
    QColor scaffoldBackground;
    QColor appBarBackground;
    QColor iconColor;
    QColor dividerColor;
    int dividerThickness = 1;
    QColor shadowColor;

    static QColor primary() { return QColor(0x00, 0x67, 0x84); }
    static const AppTheme& light();
};

} // namespace velmora::ui
