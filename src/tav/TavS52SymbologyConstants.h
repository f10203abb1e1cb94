// The shared drawing constants of the S-52 instructions: the engine's ENC font, its black text
// pen and white outline pen, and the placeholder symbol (an orange cog wheel) shown for a point
// whose procedure made no picture.
#pragma once

#include <QByteArray>
#include <QFont>
#include <QSharedPointer>

#include "TavQtPointers.h"

namespace TavLib {

using QFontPtr = QSharedPointer<QFont>;

// "Myriad Pro", normal weight, point size pixelsPerPoint × 10 rounded, made on the first call;
// every later call returns that same font whatever its argument.
QFontPtr ENC_FONT(float pixelsPerPoint);
// Black and white, width 0, solid, square cap, bevel join.
QPenPtr ENC_FOREGROUND_PEN();
QPenPtr ENC_OUTLINE_PEN();
// The placeholder symbol's SVG document, 25 × 25 units.
const QByteArray& ENC_SYMBOL_DEFAULT();

// Dots per metre to pixels per typographic point.
constexpr float PixelsPerPointPerDotPerMetre = 0.00035277758727788065f;

}  // namespace TavLib
