// What the line and area drawing hands the painter: points made safe to paint, the pen of one
// chain's stroke, and the strokes of a list of chains.
#pragma once

#include <QPen>
#include <QPolygonF>
#include <QVector>

#include <optional>
#include <vector>

#include "TavChain.h"
#include "TavPainterStateSaver.h"
#include "TavRenderAssets.h"

class QPainter;

namespace TavLib {

namespace TavGeometryPaths {

// Tile units: the tile and four tile widths around it. The painter can stall for a long time
// on coordinates far outside the image.
constexpr double PaintLimitLow = -4.0 * 256.0;
constexpr double PaintLimitHigh = 5.0 * 256.0;

// The points without the non-finite ones, each coordinate limited to the paint limits.
QVector<QPointF> paintable(const QVector<QPointF>& points);
QPolygonF paintable(const QPolygonF& polygon);

// A copy of the pen whose dash pattern starts at the chain's start offset (a negative offset
// moved on by one pattern period); a solid pen is copied unchanged.
QPen chainPen(const QPen& pen, const TavChain& chain);

// Strokes every unmasked chain, open, with its own copy of the pen. The painter's pen and brush
// are left as they were, or, with a keeper, the pen is left to it.
void strokeChains(QPainter& painter, const TavChainList& chains, const QPen& pen,
                  TavPainterPenKeeper* keeper = nullptr);

}  // namespace TavGeometryPaths

// The outline pen of an S-52 drawing: a copy of its own pen at the scale's width, else the
// render assets' pen of the line definition at that scale; none without either. A pen by value:
// a feature's outline needs no shared one.
std::optional<QPen> EncPen(const TavEncRenderAssets& enc, Int32 lineDefinition, double scaleFactor);
// The pen between line pictures: its own, else a dashed (189, 62, 175) pen as wide as the scale.
QPenPtr EncLineImagePen(const TavEncRenderAssets& enc, double scaleFactor);

}  // namespace TavLib
