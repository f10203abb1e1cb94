// Tide and current station symbols: a box filled to the present water level (rising blue,
// falling red, standing yellow) or an arrow turned to the current and filled by its speed
// (easing blue, building red, weak yellow), with the height or speed written in a large
// figure; the default diamond with T or C when no time is known or the view is zoomed out.
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "TavFile.h"
#include "TavPaintThread.h"
#include "TavPaintedImage.h"
#include "TavPainterStateSaver.h"
#include "TavPresentation.h"
#include "TavRenderAssets.h"
#include "TavRenderItem.h"
#include "TavRenderItemSources.h"
#include "TavSoundingTexture.h"
#include "TavTideStation.h"
#include "TavViewOptions.h"

namespace TavLib {

namespace {

// Sizes in symbol units, which RenderTideCurrentStation multiplies by the scale to size its image.
// The shapes below are centred on the origin, so each size leaves half its width and height on
// either side: the small tide symbol spans -9 to 9 across and -21 to 21 down.
const QSize TIDE_CURRENT_DEFAULT_SIZE(30, 30);
const QSize TIDE_SMALL_SIZE(18, 42);
const QSize TIDE_LARGE_SIZE(32, 52);
const QSize CURRENT_SMALL_SIZE(34, 34);
const QSize CURRENT_LARGE_SIZE(50, 50);
// The boxes are symmetric about the origin, so a painter moved to the station's point draws them
// around it without further offsets.
const QRectF TIDE_SMALL_BOX(-6, -7.95, 12, 15.9);
const QRectF TIDE_LARGE_BOX(-12.85, -12.85, 25.7, 25.7);
const QRectF TIDE_SMALL_STANDING(-3, -1.2, 6, 2.4);
// Any time before this counts as unknown: RenderTide and RenderCurrent then draw the default
// diamond and ask for no station values.
const TavDateTime MILLENIUM(946684800000LL);
constexpr Int64 DayMs = 86400000;

// Points are listed with the origin at the symbol's top left corner, and the shift moves them so
// that the symbol's centre falls on (0, 0). With {-9, -21} the tip at (9, 2.2) lands on (0,
// -18.8).
QPainterPath closedPath(std::initializer_list<QPointF> points, QPointF shift)
{
  QPainterPath path;
  bool first = true;
  for (const QPointF& p : points) {
    if (first) path.moveTo(p);
    else path.lineTo(p);
    first = false;
  }
  path.closeSubpath();
  path.translate(shift);
  return path;
}

// These paths and the pens below must stay ahead of the Stroke constants: objects at namespace
// scope are built in the order written, and each Stroke reads its path and pen while it is being
// built.
const QPainterPath TIDE_SMALL_UP = closedPath({{9, 2.2}, {15.5, 10.5}, {2.5, 10.5}}, {-9, -21});
const QPainterPath TIDE_SMALL_DOWN = closedPath({{9, 39.8}, {2.5, 31.5}, {15.5, 31.5}}, {-9, -21});
const QPainterPath TIDE_LARGE_UP = closedPath({{16, 2.6}, {29.4, 10.9}, {2.7, 10.9}}, {-16, -26});
const QPainterPath TIDE_LARGE_DOWN = closedPath({{16, 49.4}, {2.7, 41}, {29.4, 41}}, {-16, -26});
// The arrow's tip is at the top, (0, -13) after the shift, so a rotation of 0 points up the page.
const QPainterPath CURRENT_SMALL = closedPath({{17, 4}, {28.8, 15.7}, {25.1, 19.3}, {21.4, 15.6}, {21.4, 30.7},
                                               {12.6, 30.7}, {12.6, 15.6}, {8.9, 19.3}, {5.3, 15.7}},
                                              {-17, -17});
const QPainterPath CURRENT_LARGE = closedPath({{25, 4.4}, {43.5, 22.9}, {37.5, 28.9}, {32, 23.4}, {32, 46.2},
                                               {18, 46.2}, {18, 23.4}, {12.5, 28.9}, {6.6, 22.9}},
                                              {-25, -25});
// Pen widths are in symbol units and none of the pens is cosmetic, so they grow with the painter's
// scale. That is why outlinedWidth has to look at the transform to know the width on the page.
const QPen WHITE_SQUARE_OUTLINE_PEN(QBrush(Qt::white), 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
const QPen BLACK_SQUARE_OUTLINE_PEN(QBrush(Qt::black), 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
const QPen WHITE_ROUND_OUTLINE_PEN(QBrush(Qt::white), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);

// A closed polygon or a rectangle stroked with one of the pens above, and the outline Qt's
// raster engine makes of that stroke and fills: made once, as the shape and the pen never change.
struct Stroke {
  QPainterPath path;
  // Held by reference, so the pen must outlive the Stroke; the pens above are constants of the
  // same file. A temporary passed here would dangle.
  const QPen& pen;
  // Set only by the rectangle constructor; drawStroke uses it to choose drawRect over strokePath
  // when the ready outline cannot be used.
  std::optional<QRectF> rect;
  QPainterPath outline;
  QPainterPath outer;  // the outline's outer contour
  Stroke(const QPainterPath& p, const QPen& q) : path(p), pen(q)
  {
    outline = outlineOf(p, q);
    outer = outerOf(outline);
  }
  Stroke(const QRectF& r, const QPen& q) : pen(q), rect(r)
  {
    // The rectangle is kept as a path too, because the stroker works on paths alone.
    path.addRect(r);
    outline = outlineOf(path, q);
    outer = outerOf(outline);
  }
  static QPainterPath outlineOf(const QPainterPath& p, const QPen& q)
  {
    // The outline is made in symbol units without a transform, so one outline serves every scale
    // and rotation. All four pen properties are copied since caps, joins and miter limit shape the
    // contour as much as the width does.
    QPainterPathStroker stroker;
    stroker.setWidth(q.widthF());
    stroker.setCapStyle(q.capStyle());
    stroker.setJoinStyle(q.joinStyle());
    stroker.setMiterLimit(q.miterLimit());
    return stroker.createStroke(p);
  }
  // The subpath of the widest bounds: for a closed shape's stroke the contour around it all.
  static QPainterPath outerOf(const QPainterPath& outline)
  {
    // A stroked closed shape gives an outer and an inner contour, each starting with a move, so
    // the path is split at every move element.
    std::vector<QPainterPath> contours;
    for (int i = 0; i < outline.elementCount(); ++i) {
      const QPainterPath::Element e = outline.elementAt(i);
      if (e.isMoveTo()) {
        contours.emplace_back();
        // With the winding rule, places where the contour overlaps itself at a join stay filled;
        // the odd-even rule would leave holes there.
        contours.back().setFillRule(Qt::WindingFill);
        contours.back().moveTo(e);
      } else if (e.isLineTo()) {
        contours.back().lineTo(e);
      } else if (e.isCurveTo() && i + 2 < outline.elementCount()) {
        // A curve takes three elements: this one is the first control point, the next two are the
        // second control point and the end. The index then skips those two so that they are not
        // read as elements of their own.
        contours.back().cubicTo(e, outline.elementAt(i + 1), outline.elementAt(i + 2));
        i += 2;
      }
    }
    // Contours are compared by the area of their bounding rectangles, which is enough because the
    // outer one encloses the other. An outline without elements gives an empty path.
    const auto area = [](const QPainterPath& c) { return c.boundingRect().width() * c.boundingRect().height(); };
    const auto widest = std::max_element(contours.begin(), contours.end(),
                                         [&](const QPainterPath& a, const QPainterPath& b) { return area(a) < area(b); });
    return widest == contours.end() ? QPainterPath() : *widest;
  }
};

// The pen's least width on the page where Qt's raster engine strokes it by making the stroke's
// outline and filling it (an antialiased pen wider than a pixel under a transform without
// shear), where the outline made once gives the same pixels; 0 elsewhere.
double outlinedWidth(const QPainter& painter, const QPen& pen)
{
  // Each test rules out a case where the engine may stroke in another way; the result 0 then sends
  // the callers to Qt's ordinary stroking.
  const QPaintEngine* engine = painter.paintEngine();
  if (engine == nullptr || engine->type() != QPaintEngine::Raster || !painter.testRenderHint(QPainter::Antialiasing) ||
      pen.isCosmetic() || painter.device() == nullptr || painter.device()->devicePixelRatio() != 1.0)
    return 0.0;
  const QTransform t = painter.combinedTransform();
  // The two sums are the squared lengths on the page of a unit step along x and along y, so the
  // smaller root is the scale in the direction where the pen comes out thinnest.
  const double thinnest =
      std::sqrt(std::min(t.m11() * t.m11() + t.m12() * t.m12(), t.m21() * t.m21() + t.m22() * t.m22()));
  // A pen of 2 at scale 1.5 gives 3.0, which is used. A pen of 1 at scale 1 gives 1.0, which does
  // not exceed 1.01, so the result is 0 and Qt strokes the shape itself.
  const double width = pen.widthF() * thinnest;
  return t.type() <= QTransform::TxRotate && width > 1.01 ? width : 0.0;
}

bool fillsStrokeOutline(const QPainter& painter, const QPen& pen) { return outlinedWidth(painter, pen) > 0.0; }

// Whether a shape's white fill and its white stroke give the pixels of the stroke outline's outer
// contour filled once: on an RGB16 page, unclipped, opaque, where the pen is about 3 pixels wide
// or more. Every pixel the shape's own edge touches then lies wholly in the stroke, and white
// blended over white stays white. (Below 2.5 pixels they differ.)
bool fillsOuterContour(const QPainter& painter, const QPen& pen)
{
  const QPaintDevice* device = painter.device();
  // The order of the tests matters. outlinedWidth is above 0 only when the painter has a device,
  // so the pointer is not followed before that is known, and the cast to QImage is reached only
  // after devType has said that the device is an image.
  return outlinedWidth(painter, pen) >= 2.9 && !painter.hasClipping() && painter.opacity() == 1.0 &&
         painter.compositionMode() == QPainter::CompositionMode_SourceOver && device->devType() == QInternal::Image &&
         static_cast<const QImage*>(device)->format() == QImage::Format_RGB16 && pen.color() == Qt::white;
}

// Strokes as `strokePath` of the path, or `drawRect` of the rectangle with the pen and no brush,
// would: the same pixels. Leaves the painter's pen and brush as they were.
void drawStroke(QPainter& painter, const Stroke& stroke)
{
  // Filling the outline takes the brush as an argument and so leaves the painter's state alone;
  // drawRect reads the pen and brush from the painter, hence the saver in that branch only.
  if (fillsStrokeOutline(painter, stroke.pen)) {
    painter.fillPath(stroke.outline, stroke.pen.brush());
  } else if (stroke.rect) {
    const TavPainterPenBrushSaver saved(painter);
    painter.setPen(stroke.pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(*stroke.rect);
  } else {
    painter.strokePath(stroke.path, stroke.pen);
  }
}

// The backing's edge lies 0.5 outside the box and its pen of 2 reaches 1 further, so white extends
// 1.5 beyond the box. The black frame reaches 0.5, which leaves a white rim 1 unit wide around it.
const Stroke TIDE_SMALL_BACKING_EDGE(TIDE_SMALL_BOX.adjusted(-0.5, -0.5, 0.5, 0.5), WHITE_ROUND_OUTLINE_PEN);
const Stroke TIDE_LARGE_BACKING_EDGE(TIDE_LARGE_BOX.adjusted(-0.5, -0.5, 0.5, 0.5), WHITE_ROUND_OUTLINE_PEN);
const Stroke TIDE_SMALL_FRAME_EDGE(TIDE_SMALL_BOX, BLACK_SQUARE_OUTLINE_PEN);
const Stroke TIDE_LARGE_FRAME_EDGE(TIDE_LARGE_BOX, BLACK_SQUARE_OUTLINE_PEN);
const Stroke TIDE_SMALL_UP_EDGE(TIDE_SMALL_UP, WHITE_ROUND_OUTLINE_PEN);
const Stroke TIDE_SMALL_DOWN_EDGE(TIDE_SMALL_DOWN, WHITE_ROUND_OUTLINE_PEN);
const Stroke TIDE_LARGE_UP_EDGE(TIDE_LARGE_UP, WHITE_ROUND_OUTLINE_PEN);
const Stroke TIDE_LARGE_DOWN_EDGE(TIDE_LARGE_DOWN, WHITE_ROUND_OUTLINE_PEN);
const Stroke CURRENT_SMALL_WHITE_EDGE(CURRENT_SMALL, WHITE_SQUARE_OUTLINE_PEN);
const Stroke CURRENT_LARGE_WHITE_EDGE(CURRENT_LARGE, WHITE_SQUARE_OUTLINE_PEN);
const Stroke CURRENT_SMALL_BLACK_EDGE(CURRENT_SMALL, BLACK_SQUARE_OUTLINE_PEN);
const Stroke CURRENT_LARGE_BLACK_EDGE(CURRENT_LARGE, BLACK_SQUARE_OUTLINE_PEN);

// A diamond 28.4 units across (white edge, black ring, white face) with a black letter.
QByteArray defaultSymbol(const char* id, const char* letter)
{
  // The letter is SVG markup inserted as it stands, so it must be a whole element. It comes after
  // the rotated group is closed and therefore stays upright while the squares are turned into a
  // diamond.
  return QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"30\" height=\"30\" "
                    "viewBox=\"0 0 30 30\"><g id=\"") +
         id +
         "\"><g transform=\"rotate(45 15 15)\">"
         "<rect x=\"4.96\" y=\"4.96\" width=\"20.08\" height=\"20.08\" rx=\"1.2\" fill=\"#ffffff\"/>"
         "<rect x=\"5.66\" y=\"5.66\" width=\"18.68\" height=\"18.68\" rx=\"1\" fill=\"#000000\"/>"
         "<rect x=\"6.13\" y=\"6.13\" width=\"17.74\" height=\"17.74\" fill=\"#ffffff\"/>"
         "<rect x=\"6.6\" y=\"6.6\" width=\"16.8\" height=\"16.8\" fill=\"#ffffff\" stroke=\"#000000\" "
         "stroke-width=\"0.9\"/></g>" +
         letter + "</g></svg>";
}

// How a tide's level moves against one tidal range per day: above 1 rising, below -1 falling.
double tideRate(const TavTideFigureValues& v)
{
  // With high 3000 mm, low 1000 mm and a change of 1000 mm in 6 hours, the level moves half the
  // range in a quarter of a day, so the rate is 2 and counts as rising. A change of 500 mm gives
  // 1, which still counts as standing.
  const double range = v.high.Millimeters() - v.low.Millimeters();
  return (v.heightDelta.Millimeters() / double(v.timeDelta.msecSinceEpoch())) / (range * (1.0 / DayMs));
}

double tideLevel(const TavTideFigureValues& v)
{
  // A height of 2500 mm between 1000 and 3000 gives 0.75. The floor of 0.1 keeps a strip of colour
  // visible at low water. NaN needs its own test because it fails every comparison; values above 1
  // pass through and levelClip handles them.
  const double level = (v.height.Millimeters() - v.low.Millimeters()) / (v.high.Millimeters() - v.low.Millimeters());
  return std::isnan(level) || level < 0.1 ? 0.1 : level;
}

// The lowest level fraction of the box, up to half a unit above its bottom edge.
QRectF levelClip(const QRectF& box, double level)
{
  // For the large box, 25.7 high, h is 25.2. A level of 0.5 gives a strip from y -0.25 to 12.35,
  // while the box ends at 12.85. From level 1 upwards the whole box is returned, without the half
  // unit gap.
  if (level >= 1) return box;
  const double h = box.height() - 0.5;
  return QRectF(box.x(), box.y() + h - level * h, box.width(), level * h);
}

// Turns antialiasing on for as long as it lives and then puts back the painter's hints. It keeps a
// reference, so it must go out of scope before the painter does.
class RenderHintsScope {
 public:
  explicit RenderHintsScope(QPainter& painter) : m_painter(painter), m_hints(painter.renderHints())
  {
    painter.setRenderHint(QPainter::Antialiasing, true);
  }
  ~RenderHintsScope()
  {
    // setRenderHints can only add or only remove the flags it is given, so restoring takes two
    // calls: first clear every hint that was off at the start, then set those that were on.
    m_painter.setRenderHints(QPainter::RenderHints::fromInt(~m_hints.toInt()), false);
    m_painter.setRenderHints(m_hints, true);
  }

 private:
  QPainter& m_painter;
  QPainter::RenderHints m_hints;
};

std::optional<TavTideFigureValues> stationTide(const TavFilePtr& file, int index, TavDateTime dateTime)
{
  // An unknown file or an index out of range gives no values, and the callers then draw nothing at
  // all, not even the diamond.
  if (file.isNull() || index < 0 || index >= file->GetTideStationCount()) return std::nullopt;
  try {
    const QSharedPointer<TavTideStation> station =
        file->GetTideStation(index, dateTime, TavTimeSpan(DayMs), TavTimeSpan(DayMs));
    if (station.isNull()) return std::nullopt;
    TavTideFigureValues v;
    // The range between high and low and the change over timeDelta feed tideLevel and tideRate,
    // which pick the fill and the colour.
    v.height = station->GetTidePredictionValues(dateTime, v.heightDelta, v.timeDelta, v.high, v.low);
    return v;
  } catch (const std::exception&) {
    return std::nullopt;  // a station record the file cannot read draws nothing
  }
}

std::optional<TavCurrentFigureValues> stationCurrent(const TavFilePtr& file, int index, TavDateTime dateTime)
{
  // Current stations are looked up with the same index and count as tide stations, so the range
  // check is the same.
  if (file.isNull() || index < 0 || index >= file->GetTideStationCount()) return std::nullopt;
  try {
    const QSharedPointer<TavTideStation> station =
        file->GetTideStation(index, dateTime, TavTimeSpan(DayMs), TavTimeSpan(DayMs));
    if (station.isNull()) return std::nullopt;
    TavCurrentFigureValues v;
    const TavTideCurrentPrediction next = station->GetCurrentPredictionValues(dateTime, v.knots, v.knotsHigh, v.direction);
    // When the prediction is not valid, RenderCurrentFigure chooses no colour and leaves the fill
    // at its lowest.
    v.valid = next.IsValid();
    v.nextIsSlack = next.IsSlack();
    return v;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

// ---- lookups -------------------------------------------------------------------------------

namespace {

// The chart file's own icons, SVG symbols and sounding textures, and the stations' predictions.
TavRenderItemSources chartSources()
{
  TavRenderItemSources s;
  s.icon = [](const TavFilePtr& file, const QUuid& uuid, Int32 index, TextureInfoStruct& placement) {
    placement = file->GetIcon(uuid, index);
    return file->GetIconImage(uuid, index);
  };
  s.svgIcon = [](const TavPresentationPtr& presentation, UInt32 index, float scaleFactor, bool trimmed, bool offset) {
    return presentation.isNull() ? TavQImagePtr() : presentation->GetIconImageFromSvg(index, scaleFactor, trimmed, offset);
  };
  s.soundingTextureUuid = [](const TavPresentationPtr& presentation, Int32 textStyle, float scaleFactor, QColor color) {
    return presentation.isNull() ? QUuid() : presentation->GetSoundingTextureUuid(textStyle, scaleFactor, color);
  };
  s.soundingTexture = [](const TavPresentationPtr& presentation, const QUuid& uuid) {
    const TavSoundingTexturePtr texture =
        presentation.isNull() ? TavSoundingTexturePtr() : presentation->GetSoundingTextureFromUuid(uuid);
    // A default TavDigitTexture has neither cell nor image, so its isNull is true.
    if (texture.isNull() || texture->GetImage().isNull()) return TavDigitTexture();
    // The lambda captures this bare pointer, so the cell may be used only while the texture's
    // third member is kept beside it.
    const TavSoundingTexture* const read = texture.data();
    return TavDigitTexture{[read](const QString& character, bool fractional) {
                             return read->GetTextureInfo(character, fractional);
                           },
                           *texture->GetImage(), texture};
  };
  s.tideValues = stationTide;
  s.currentValues = stationCurrent;
  return s;
}

}  // namespace

TavRenderItemSources& TavRenderItemSources::instance()
{
  // Built on the first call and shared from then on. The reference is not const, so single lookups
  // can be replaced in place.
  static TavRenderItemSources sources = chartSources();
  return sources;
}

// Assigns into the same object, so references taken earlier from instance remain valid and see the
// restored lookups.
void TavRenderItemSources::reset() { instance() = chartSources(); }

QSvgRenderer& TavRenderItem::TideDefaultSymbol()
{
  static QSvgRenderer renderer(defaultSymbol(
      "Tide_Default", "<path d=\"M10.5 9.25h9v2h-3.5v9.5h-2v-9.5h-3.5z\" fill=\"#000000\"/>"));
  return renderer;
}

QSvgRenderer& TavRenderItem::CurrentDefaultSymbol()
{
  static QSvgRenderer renderer(defaultSymbol(
      "Current_Default", "<path d=\"M19.2 11.3A4.3 4.9 0 1 0 19.2 18.7\" fill=\"none\" stroke=\"#000000\" "
                         "stroke-width=\"2\"/>"));
  return renderer;
}

// ---- shapes --------------------------------------------------------------------------------

void renderTide(QPainter& painter, QColor color, float offset, bool small, bool falling, bool rising)
{
  // Layers go from back to front: white backing, coloured level, black frame, arrow. Here offset
  // is the level fraction from tideLevel, not a distance.
  RenderHintsScope hints(painter);
  const QRectF box = small ? TIDE_SMALL_BOX : TIDE_LARGE_BOX;
  const Stroke& backing = small ? TIDE_SMALL_BACKING_EDGE : TIDE_LARGE_BACKING_EDGE;
  painter.setBrush(Qt::white);
  // The white pen is 2 wide, so from a scale of about 1.45 on a matching page one fill does the
  // whole backing. At scale 1 the width of 2 is too thin for that and the next branch fills and
  // strokes separately.
  if (fillsOuterContour(painter, WHITE_ROUND_OUTLINE_PEN)) {
    painter.fillPath(backing.outer, Qt::white);
  } else if (fillsStrokeOutline(painter, WHITE_ROUND_OUTLINE_PEN)) {
    // as the raster engine draws a rectangle with a pen and a brush: the brush's fill, then the
    // pen's stroke
    painter.setPen(Qt::NoPen);
    painter.drawRect(*backing.rect);
    drawStroke(painter, backing);
  } else {
    painter.setPen(WHITE_ROUND_OUTLINE_PEN);
    painter.drawRect(*backing.rect);
  }
  {
    // The saver confines the clip to this block; without it the frame and arrow would be cut off
    // at the water level. Intersecting keeps any clip the caller has set.
    TavPainterStateSaver clip(painter);
    painter.setClipRect(levelClip(box, offset), Qt::IntersectClip);
    painter.fillRect(box, color);
  }
  // These stay set when the function returns, as only the render hints are restored.
  painter.setBrush(Qt::NoBrush);
  painter.setPen(BLACK_SQUARE_OUTLINE_PEN);
  drawStroke(painter, small ? TIDE_SMALL_FRAME_EDGE : TIDE_LARGE_FRAME_EDGE);
  const Stroke* arrow = nullptr;
  // The rate cannot be above 1 and below -1 at once, so at most one flag is set. With neither, the
  // small symbol gets a black bar and the large one no mark.
  if (falling) arrow = small ? &TIDE_SMALL_DOWN_EDGE : &TIDE_LARGE_DOWN_EDGE;
  else if (rising) arrow = small ? &TIDE_SMALL_UP_EDGE : &TIDE_LARGE_UP_EDGE;
  if (arrow != nullptr) {
    // The white stroke straddles the arrow's edge, so the black fill must follow it to cover the
    // inner half and leave a white halo 1 unit wide outside.
    drawStroke(painter, *arrow);
    painter.fillPath(arrow->path, Qt::black);
  } else if (small) {
    painter.fillRect(TIDE_SMALL_STANDING, Qt::black);
  }
}

void renderCurrent(QPainter& painter, float scaleFactor, QColor color, float offset, float rotation, bool small)
{
  RenderHintsScope hints(painter);
  // Undoes the scale and rotation on return, so RenderCurrentFigure can then turn the painter for
  // the digits from its original position.
  TavPainterStateSaver saved(painter);
  painter.scale(scaleFactor, scaleFactor);
  painter.rotate(rotation);
  const QPainterPath& path = small ? CURRENT_SMALL : CURRENT_LARGE;
  const Stroke& white = small ? CURRENT_SMALL_WHITE_EDGE : CURRENT_LARGE_WHITE_EDGE;
  if (fillsOuterContour(painter, white.pen)) {
    painter.fillPath(white.outer, Qt::white);
  } else {
    drawStroke(painter, white);
    painter.fillPath(path, Qt::white);
  }
  {
    TavPainterStateSaver clip(painter);
    // The clip is set under the rotation and turns with the arrow, so the colour climbs from tail
    // to tip whatever the heading.
    painter.setClipRect(levelClip(path.boundingRect(), offset), Qt::IntersectClip);
    painter.fillPath(path, color);
  }
  drawStroke(painter, small ? CURRENT_SMALL_BLACK_EDGE : CURRENT_LARGE_BLACK_EDGE);
}

// ---- figures -------------------------------------------------------------------------------

void TavRenderItem::RenderTideFigure(QPainter& painter, const TavTideFigureValues& v, float scaleFactor,
                                     bool smallIcon, TavDepthUnits depthUnit, const FigureDigits& digits)
{
  // A rate of NaN, as from a range and a change that are both zero, fails both comparisons and
  // shows as standing.
  const double rate = tideRate(v);
  const bool rising = rate > 1, falling = rate < -1;
  const QColor color = rising ? QColor(0, 0, 255) : falling ? QColor(255, 0, 0) : QColor(255, 255, 0);
  painter.scale(scaleFactor, scaleFactor);
  renderTide(painter, color, float(tideLevel(v)), smallIcon, falling, rising);
  // Takes the scale back before the digits, whose texture is requested with a scale factor of its
  // own; left in place, it would enlarge them again. The division needs a scaleFactor other than
  // 0.
  painter.scale(1.0 / scaleFactor, 1.0 / scaleFactor);
  if (smallIcon || !digits) return;
  const TavDepth depth = v.height.IsValid() ? TavDepth(v.height.value()) : TavDepth();
  const double value = depthUnit == TavDepthUnits_Meters   ? depth.Meters()
                       : depthUnit == TavDepthUnits_Fathoms ? depth.Fathoms()
                                                            : depth.Feet();
  // Tenths are asked for only when the unit yields a fraction and the value lies within 10 of
  // zero: 9.9 and -9.9 can have them, 10.2 cannot.
  digits(painter, depth, !depth.ToStringFractional(depthUnit, 1).isEmpty() && std::fabs(value) < 10);
}

void TavRenderItem::RenderCurrentFigure(QPainter& painter, const TavCurrentFigureValues& v, float scaleFactor,
                                        float mapRotation, bool smallIcon, TavSpeedUnits speedUnit,
                                        const FigureDigits& digits)
{
  QColor color;
  float fill = 0.0f;
  if (v.valid) {
    color = v.nextIsSlack ? QColor(0, 0, 255) : QColor(255, 0, 0);
    // At 1.2 knots against a high of 3 the fill is 0.4. Below 0.05 the current counts as weak and
    // turns yellow, though the arrow is still drawn filled to 0.1.
    fill = v.knots / v.knotsHigh;
    if (fill < 0.05f) color = QColor(255, 255, 0);
  }
  // This value marks a current without a direction: there is nothing to turn an arrow to, so the
  // diamond is drawn and no speed is written.
  if (v.direction == 65535) {
    RenderSvgSymbol(painter, {}, scaleFactor, CurrentDefaultSymbol(), QString());
    return;
  }
  // The map rotation comes in radians and the direction in degrees. Direction 10 on a map turned
  // by 30 degrees gives -20, which becomes 340. One turn at most is added or taken away.
  float angle = float(v.direction - mapRotation * 57.29577951308232);
  if (angle > 360) angle -= 360;
  if (angle < 0) angle += 360;
  renderCurrent(painter, scaleFactor, color, std::isnan(fill) || fill < 0.1f ? 0.1f : fill, angle, smallIcon);
  if (smallIcon || !digits) return;
  // Lays the digits along the arrow's shaft without ever turning them upside down: the result
  // stays between -90 and 90. Headings of 90 and 270 both give 0, and 0 gives -90.
  const float turn = angle > 180 ? angle - 270 : angle - 90;
  painter.rotate(turn);
  const float speed = TavSpeed::Convert(2, speedUnit, v.knots);
  // The digit drawing takes a depth, so the speed already converted is passed as metres.
  // RenderCurrent asks digitsOf for metres to match; any other unit there would convert the number
  // a second time.
  TavDepth depth;
  depth.setMeters(speed);
  digits(painter, depth, !depth.ToStringFractional(TavDepthUnits_Meters, 1).isEmpty() && speed < 10);
  painter.rotate(-turn);
}

TavRenderItem::FigureDigits TavRenderItem::digitsOf(const TavRenderAssetsPtr& renderAssets, TavDepthUnits unit) const
{
  const TavRenderItemSources& sources = TavRenderItemSources::instance();
  // An empty function tells the figures to leave out the digits.
  if (!sources.soundingTexture || renderAssets.isNull()) return {};
  // Reads the uuid that renderStationAt or RenderTideCurrentStation stores just before drawing, so
  // those must set it first.
  const TavDigitTexture texture = sources.soundingTexture(renderAssets->presentation(), m_textureMapUuid);
  // Captures the whole texture by value, not just its cell and image, because the cell points into
  // the object that the texture keeps alive.
  return [texture, unit](QPainter& painter, TavDepth value, bool tenths) {
    RenderDepthCells(painter, value, unit, texture.cell, texture.image, tenths);
  };
}

TavHeight TavRenderItem::RenderTide(QPainter& painter, const TavRenderAssetsPtr& renderAssets, float scaleFactor,
                                    bool smallIcon, TavDepthUnits depthUnit, TavDateTime dateTime) const
{
  if (m_featureType != TavFeatureTypes_TideStation) return TavHeight();
  if (dateTime < MILLENIUM) {
    RenderSvgSymbol(painter, renderAssets, scaleFactor, TideDefaultSymbol(), QString());
    return TavHeight();
  }
  const TavRenderItemSources& sources = TavRenderItemSources::instance();
  // The file is held weakly and may be gone; the station lookup then gets a null pointer and
  // returns nothing.
  const std::optional<TavTideFigureValues> values =
      sources.tideValues ? sources.tideValues(m_tavFile.toStrongRef(), m_tideStationId, dateTime) : std::nullopt;
  if (!values) return TavHeight();
  // On a pool thread, where Qt fills each of the figure's strokes and shapes in line: on the
  // caller's thread it hands every fill of a hundred spans or more to the pool and waits.
  const FigureDigits digits = digitsOf(renderAssets, depthUnit);
  // The lambda refers to local variables, so this counts on PaintOnPoolThread returning only when
  // the painting is done.
  PaintOnPoolThread([&] { RenderTideFigure(painter, *values, scaleFactor, smallIcon, depthUnit, digits); });
  // The height is returned only for the large figure; the diamond, the small icon and a station
  // without values all give a default TavHeight.
  return smallIcon ? TavHeight() : values->height;
}

float TavRenderItem::RenderCurrent(QPainter& painter, const TavRenderAssetsPtr& renderAssets, float scaleFactor,
                                   float mapRotation, bool smallIcon, TavSpeedUnits speedUnit,
                                   TavDateTime dateTime) const
{
  if (m_featureType != TavFeatureTypes_CurrentStation && m_featureType != TavFeatureTypes_TideCurrentStation)
    return -1.0f;
  if (dateTime < MILLENIUM) {
    RenderSvgSymbol(painter, renderAssets, scaleFactor, CurrentDefaultSymbol(), QString());
    return -1.0f;
  }
  const TavRenderItemSources& sources = TavRenderItemSources::instance();
  const std::optional<TavCurrentFigureValues> values =
      sources.currentValues ? sources.currentValues(m_tavFile.toStrongRef(), m_tideStationId, dateTime)
                            : std::nullopt;
  if (!values) return -1.0f;
  const FigureDigits digits = digitsOf(renderAssets, TavDepthUnits_Meters);
  const auto draw = [&] {
    RenderCurrentFigure(painter, *values, scaleFactor, mapRotation, smallIcon, speedUnit, digits);
  };
  // the arrow on a pool thread as the tide's figure; the diamond of a current without a set
  // (the one shared SVG renderer) where it always was drawn
  if (values->direction == 65535) draw();
  else PaintOnPoolThread(draw);
  // The speed goes back in knots, whatever unit the digits were written in; -1 means that no speed
  // was shown.
  return smallIcon || values->direction == 65535 ? -1.0f : values->knots;
}

void TavRenderItem::renderStationAt(QPainter& painter, const TavPresentationPtr& presentation,
                                    const TavRenderAssetsPtr& renderAssets, float scaleFactor, int maxLevel,
                                    double mapRotation)
{
  const TavViewOptionsPtr options = renderAssets->viewOptions();
  const TavRenderItemSources& sources = TavRenderItemSources::instance();
  // Must run before RenderTide or RenderCurrent, as digitsOf looks up the digits by this uuid. If
  // a condition fails, the uuid from before remains.
  if (sources.soundingTextureUuid && !presentation.isNull() && !presentation->m_vectorOptions.isNull())
    m_textureMapUuid =
        sources.soundingTextureUuid(presentation, presentation->m_vectorOptions->SoundingTextIndex, scaleFactor, QColor());
  // Levels up to 12 show the diamond, 13 to 15 the small icon and 16 upwards the large figure with
  // digits. RenderTideCurrentStation repeats these limits, so a change here belongs there too.
  const bool live = !options.isNull() && options->detailedTideStations() && maxLevel > 12;
  const bool tide = m_featureType == TavFeatureTypes_TideStation;
  if (!live) {
    RenderSvgSymbol(painter, renderAssets, scaleFactor, tide ? TideDefaultSymbol() : CurrentDefaultSymbol(), QString());
    return;
  }
  const bool small = maxLevel < 16;
  // The small icon follows the caller's symbol scale, while the large figure follows the text
  // scale because it carries digits.
  const float scale = small ? scaleFactor : options->textScaleFactor();
  if (tide) RenderTide(painter, renderAssets, scale, small, options->depthUnits(), options->gpsDateTime());
  else RenderCurrent(painter, renderAssets, scale, float(mapRotation), small, options->speedUnits(), options->gpsDateTime());
}

TavQImagePtr TavRenderItem::RenderTideCurrentStation(const TavRenderAssetsPtr& renderAssets, TavRenderItem& item,
                                                     const TavViewOptionsPtr& viewOptions, double mapRotation,
                                                     int maxLevel)
{
  const bool small = maxLevel < 16;
  const bool live = !viewOptions.isNull() && viewOptions->detailedTideStations() && maxLevel > 12;
  const bool tide = item.m_featureType == TavFeatureTypes_TideStation;
  const float symbolScale = viewOptions.isNull() ? 1.0f : viewOptions->symbolScaleFactor();
  // Live is true only with view options present, so they can be read here and in paintLive without
  // another null test.
  const float scale = live && !small ? viewOptions->textScaleFactor() : symbolScale;
  const QSize base = !live ? TIDE_CURRENT_DEFAULT_SIZE
                     : tide ? (small ? TIDE_SMALL_SIZE : TIDE_LARGE_SIZE)
                            : (small ? CURRENT_SMALL_SIZE : CURRENT_LARGE_SIZE);
  const auto paintLive = [&](QPainter& painter) {
    const TavRenderItemSources& sources = TavRenderItemSources::instance();
    const TavPresentationPtr presentation = renderAssets.isNull() ? TavPresentationPtr() : renderAssets->presentation();
    if (sources.soundingTextureUuid && !presentation.isNull() && !presentation->m_vectorOptions.isNull())
      item.m_textureMapUuid =
          sources.soundingTextureUuid(presentation, presentation->m_vectorOptions->SoundingTextIndex, scale, QColor());
    if (tide) item.RenderTide(painter, renderAssets, scale, small, viewOptions->depthUnits(), viewOptions->gpsDateTime());
    else
      item.RenderCurrent(painter, renderAssets, scale, float(mapRotation), small, viewOptions->speedUnits(),
                         viewOptions->gpsDateTime());
  };
  // Fractions of a pixel are dropped: the large arrow's 50 units at scale 1.25 give 62 pixels, not
  // 62.5.
  TavPaintedImage image(int(base.width() * scale), int(base.height() * scale), QImage::Format_ARGB32);
  image.canvas().fill(Qt::transparent);
  {
    // The block ends the painter before the image is handed over by Keep.
    QPainter painter(&image.canvas());
    // Moves the origin to the middle of the canvas, where the shapes are centred. The halves are
    // whole numbers, so a width of 27 puts it at 13.
    painter.setTransform(QTransform::fromTranslate(image.canvas().width() / 2, image.canvas().height() / 2));
    if (live) paintLive(painter);
    else RenderSvgSymbol(painter, renderAssets, scale, tide ? TideDefaultSymbol() : CurrentDefaultSymbol(), QString());
  }
  return TavQImagePtr::create(image.Keep());
}

}  // namespace TavLib
