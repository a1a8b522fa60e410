// Scales a window with all its controls: positions, sizes and font pixel sizes.
#pragma once

#include "ui/screen_geometry.h"

class QFont;
class QRect;
class QWidget;

// The window's client size and every descendant's geometry and font are
// multiplied by the factor. Every window of the program is scaled through here.
void scaleWindow(QWidget& window, ScaleFactor factor);

// A designed rectangle, and a font, at the factor.
QRect scaled(const QRect& rect, ScaleFactor factor);
QFont scaledFont(QFont font, ScaleFactor factor);
