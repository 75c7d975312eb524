/*
 * Holds a card shadow's settings; MyCard reads color, alpha, blurRadius and offset, so the default
 * shadow blurs 60 and falls 30 below.
 */
#pragma once

#include <QColor>
#include <QPointF>

namespace velmora::ui {

enum class MyShadowPosition { topLeft, top, topRight, centerLeft, center, centerRight, bottomLeft, bottom, bottomRight };

// The card shadow's parameters.
struct MyShadow {
    int alpha = 25;
    double elevation = 30;
    double spreadRadius = 3.75;
    double blurRadius = 60;
    QPointF offset { 0, 30 };
    MyShadowPosition position = MyShadowPosition::bottom;
    QColor color;
    bool darkShadow = false;

    MyShadow() = default;
    // A colour given here keeps its own alpha, and MyCard then ignores alpha.
    explicit MyShadow(const QColor& shadowColor)
        : color(shadowColor)
    {
    }
};

} // namespace velmora::ui
