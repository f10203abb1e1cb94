// The one ENC symbology assets object of the process, and its built-in SVG tiles.
#include "TavS52SymbologyAssets.h"

#include <QFontMetrics>
#include <QMutexLocker>
#include <QPainter>
#include <QPen>

#include <array>

#include "TavFeature.h"
#include "TavPresentation.h"
#include "TavSvgRenderer.h"
#include "TavTextUtils.h"
#include "TavThreadOwn.h"
#include "TavViewOptions.h"

namespace TavLib {

namespace {

// Missing render assets and a missing presentation both give Unknown, which the pen and the tiles
// below treat as day.
TavThemeType ThemeOf(const TavRenderAssetsPtr& renderAssets)
{
  const TavPresentationPtr presentation = renderAssets.isNull() ? TavPresentationPtr() : renderAssets->presentation();
  return presentation.isNull() ? TavThemeType_Unknown : presentation->themeType();
}

// A tile of diagonal hatching from the bottom-left to the top-right corner.
QByteArray Hatching(const char* title, const char* group, const char* colour, const char* size, const char* band,
                    const char* corners, const char* theme)
{
  // The one size string serves as width, height and view box, so at scale 1 a unit of the polygons
  // is a pixel. The texts go into the markup unescaped, so they must already be valid there.
  return QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"") + size + "\" height=\"" + size +
         "\" viewBox=\"0 0 " + size + " " + size + "\"><title>" + title + "</title><g id=\"Layer_2\"><g id=\"" +
         group + "\"><g id=\"" + theme + "\" fill=\"" + colour + "\"><polygon points=\"" + band + "\"/>" + corners +
         "</g></g></g></svg>";
}

QByteArray Drying(const char* title, const char* colour, const char* theme)
{
  // The band covers x + y from 6.4 to 9.6. The corner triangles cover x + y up to 1.6 and from
  // 14.4, which is the same band shifted by the tile size of 8, so the stripes run on unbroken
  // where the texture repeats. Changing one polygon or the size means changing all of them.
  return Hatching(title, "Drying", colour, "8", "8,1.6 8,0 6.4,0 0,6.4 0,8 1.6,8",
                  "<polygon points=\"8,6.4 8,8 6.4,8\"/><polygon points=\"1.6,0 0,0 0,1.6\"/>", theme);
}

QByteArray WaterLevel(const char* title, const char* colour, const char* theme)
{
  // The same construction with thinner stripes further apart: the band spans 0.6 either side of x
  // + y = 14.17, and the corners carry on its neighbours.
  return Hatching(title, "Water_Level_Offset_Area", colour, "14.17",
                  "14.17,0.6 14.17,0 13.57,0 0,13.57 0,14.17 0.6,14.17",
                  "<polygon points=\"0.6,0 0,0 0,0.6\"/><polygon points=\"14.17,14.17 14.17,13.57 13.57,14.17\"/>",
                  theme);
}

QByteArray Dots(const char* id, const char* colour)
{
  // Squares of 4 with gaps of 4 repeat every 8 units, and the tile holds two periods each way, so
  // its right and bottom edges end in a gap and no seam shows.
  return QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" id=\"") + id +
         "\" width=\"16\" height=\"16\" viewBox=\"0 0 16 16\"><title>Obst-Wrecks_Area</title><g fill=\"" + colour +
         "\"><rect x=\"0\" y=\"0\" width=\"4\" height=\"4\"/><rect x=\"8\" y=\"0\" width=\"4\" height=\"4\"/>"
         "<rect x=\"0\" y=\"8\" width=\"4\" height=\"4\"/><rect x=\"8\" y=\"8\" width=\"4\" height=\"4\"/></g></svg>";
}

}  // namespace

const QSharedPointer<TavS52SymbologyAssets>& TavS52SymbologyAssets::instance()
{
  // A function's static is initialised once even when several threads arrive first together.
  static const QSharedPointer<TavS52SymbologyAssets> assets(new TavS52SymbologyAssets);
  return assets;
}

void TavS52SymbologyAssets::clear()
{
  // The slots that threads keep for themselves cannot be emptied from here. Their owners compare
  // this count with the one they last saw and drop their slots when it differs.
  ++m_clears;
  m_defaultContourPen.reset();
  m_dryingAreaBrush.reset();
  m_obstructionBrush.reset();
  m_waterLevelOffsetAreaBrush.reset();
  // One lock spans the three text tables, which are filled under the same mutex.
  QMutexLocker lock(&m_textMutex);
  m_textRectangles.clear();
  m_textLines.clear();
  m_textMeasures.clear();
}

bool TavS52SymbologyAssets::forceChartUp(const TavFeaturePtr& feature)
{
  if (!feature) return false;
  const TavEncObjl objl = feature->EncObjl();
  return objl == TavEncObjl_BRIDGE || objl == TavEncObjl_CTNARE || objl == TavEncObjl_LIGHTS ||
         objl == TavEncObjl_PIPOHD;
}

QPenPtr TavS52SymbologyAssets::DefaultContourPen(const TavRenderAssetsPtr& renderAssets)
{
  // A kept pen is returned before the theme is looked at, so a new theme shows only after clear().
  if (!m_defaultContourPen.isNull()) return m_defaultContourPen;
  const TavThemeType theme = ThemeOf(renderAssets);
  QColor colour;
  if (theme == TavThemeType_Unknown || theme == TavThemeType_Day)
    colour = QColor(0, 45, 100);
  else if (theme == TavThemeType_Night)
    colour = QColor(225, 225, 225);
  else
    return {};
  // Width 0 makes a cosmetic pen, one pixel wide under any painter transform.
  m_defaultContourPen = QPenPtr::create(colour, 0.0);
  return m_defaultContourPen;
}

// The cache is the caller's member, filled in place. Theme and symbol scale count only on the call
// that fills it; later calls get the same brush whatever they pass, until clear().
QBrushPtr TavS52SymbologyAssets::brush(QBrushPtr& cache, const TavRenderAssetsPtr& renderAssets,
                                       const QByteArray& day, const QByteArray& night)
{
  if (!cache.isNull()) return cache;
  const TavThemeType theme = ThemeOf(renderAssets);
  const QByteArray svg = theme == TavThemeType_Unknown || theme == TavThemeType_Day ? day
                         : theme == TavThemeType_Night                              ? night
                                                                                    : QByteArray();
  // A theme that is neither day, night nor unknown leaves the cache null, so a later call looks at
  // the theme again.
  if (svg.isEmpty()) return {};
  const TavViewOptionsPtr view = renderAssets.isNull() ? TavViewOptionsPtr() : renderAssets->viewOptions();
  const float scale = view.isNull() ? 1.0f : view->symbolScaleFactor();
  const TavQImagePtr image = TavSvgRenderer::RenderSvg(svg, scale, false, false, QRectF(0, 0, 1, 1), QRectF());
  // A picture that fails to render is not kept: the caller gets null and the next call tries
  // again.
  if (!image.isNull() && !image->isNull()) cache = QBrushPtr::create(*image);
  return cache;
}

QBrushPtr TavS52SymbologyAssets::DryingAreaBrush(const TavRenderAssetsPtr& renderAssets)
{
  // The markup does not depend on the theme in force, so both forms are built once and outlast
  // clear().
  static const QByteArray day = Drying("Drying_Area", "#9fcfb8", "Day");
  static const QByteArray night = Drying("Drying_Area_1", "#303e37", "Night");
  return brush(m_dryingAreaBrush, renderAssets, day, night);
}

QBrushPtr TavS52SymbologyAssets::WaterLevelOffsetAreaBrush(const TavRenderAssetsPtr& renderAssets)
{
  static const QByteArray day = WaterLevel("Water_Level_Offset_Area", "#7d7d7d", "Day");
  static const QByteArray night = WaterLevel("Water_Level_Offset_Area_1", "#323232", "Night");
  return brush(m_waterLevelOffsetAreaBrush, renderAssets, day, night);
}

QBrushPtr TavS52SymbologyAssets::ObstructionBrush(const TavRenderAssetsPtr& renderAssets)
{
  static const QByteArray day = Dots("Obst-Wrecks_Area", "#b4b4b4");
  static const QByteArray night = Dots("Obst-Wrecks_Area_Night", "#363636");
  return brush(m_obstructionBrush, renderAssets, day, night);
}

QRect TavS52SymbologyAssets::TextRectangle(const QFontMetrics& metrics, const QFont& font, int flags,
                                            const QString& text)
{
  // a bound on what a long run with ever new texts keeps
  constexpr qsizetype MostTexts = 4096;
  // The resolution is part of the key because one font measures differently on devices of
  // different resolution.
  TextKey key{font, metrics.fontDpi(), flags, text};
  QMutexLocker lock(&m_textMutex);
  if (const auto found = m_textRectangles.constFind(key); found != m_textRectangles.constEnd()) return *found;
  // BoundsOfBounds only selects this branch and marks the key; it is not handed to Qt as flags.
  const QRect rect = flags == BoundsOfBounds ? metrics.boundingRect(metrics.boundingRect(text), 0, text)
                                             : metrics.boundingRect(QRect(), flags, text);
  // A full table is emptied whole rather than thinned out. Callers hold copies of the rectangles,
  // so they lose nothing but the next lookup.
  if (m_textRectangles.size() >= MostTexts) m_textRectangles.clear();
  m_textRectangles.insert(std::move(key), rect);
  return rect;
}

TavS52SymbologyAssets::TextMeasures TavS52SymbologyAssets::Measures(const QFont& font, const QString& text)
{
  // Every label's item asks as it is made, its placement shared by the features showing the same
  // text: a thread first looks in a few slots by the text's address, a slot holding its copies
  // of the text and the font. A copy of the same font (isCopyOf: one shared, unchanged font)
  // has the same metrics and resolution, and an equal address of the held text the same text.
  // A text looks in a pair of slots, the one its address names first: two texts whose addresses
  // name one slot, asked by turns, then keep each other rather than each putting the other out.
  constexpr size_t Slots = 64;
  struct Slot {
    QFont font;
    QString text;
    TextMeasures measures;
    bool filled = false;
  };
  struct Kept {
    int clears = -1;
    std::array<Slot, Slots> entries;
  };
  Kept& kept = TavThreadOwn<Kept>();
  // A new thread's count is -1 while the assets count from 0, so its first call always passes
  // here.
  if (kept.clears != m_clears) {
    kept.entries.fill(Slot());
    kept.clears = m_clears;
  }
  // Dropping the low four bits spreads aligned addresses over the slots: address 0x1230 gives 291,
  // and 291 % 64 is slot 35.
  const size_t at = size_t(quintptr(text.constData()) >> 4) % Slots;
  Slot& slot = kept.entries[at];
  // Flipping the lowest bit pairs 35 with 34 and 34 with 35, and stays within the array.
  Slot& second = kept.entries[at ^ 1];
  const auto holds = [&](const Slot& s) {
    // An unfilled slot holds an empty text and a default font, which must not pass for an answer.
    return s.filled && TavTextUtils::SameHeldText(s.text, text) && s.font.isCopyOf(font);
  };
  if (holds(slot)) return slot.measures;
  if (holds(second)) return second.measures;
  const TextMeasures measures = measure(font, text);
  // The earlier entry moves to the partner slot before being overwritten, and whatever stood there
  // is dropped. If A sits in slot 35 and B names 35 too, A goes to 34 and both are then found.
  if (slot.filled) second = std::move(slot);
  slot = Slot{font, text, measures, true};
  return measures;
}

TavS52SymbologyAssets::TextMeasures TavS52SymbologyAssets::measure(const QFont& font, const QString& text)
{
  constexpr qsizetype MostTexts = 4096;
  constexpr int MeasuresFlags = -3;  // beside the rectangles' flags and the lines' layouts
  const QFontMetrics metrics(font);
  TextKey key{font, metrics.fontDpi(), MeasuresFlags, text};
  {
    // The lock ends with this block because TextRectangle below takes the same non-recursive mutex
    // and would otherwise deadlock.
    QMutexLocker lock(&m_textMutex);
    if (const auto found = m_textMeasures.constFind(key); found != m_textMeasures.constEnd()) return *found;
  }
  const TextMeasures measures{TextRectangle(metrics, font, Qt::AlignLeft | Qt::AlignBottom, text),
                              TextRectangle(metrics, font, BoundsOfBounds, text), metrics.ascent(), metrics.height()};
  QMutexLocker lock(&m_textMutex);
  if (m_textMeasures.size() >= MostTexts) m_textMeasures.clear();
  // Two threads may both have missed and measured the same text; the second insert replaces the
  // first with equal values.
  m_textMeasures.insert(std::move(key), measures);
  return measures;
}

std::shared_ptr<const TavTextLine> TavS52SymbologyAssets::TextLine(const QPainter& painter, const QString& text)
{
  constexpr qsizetype MostTexts = 4096;
  // Left to right gives -2 and right to left -3, so a text has a separate layout for each
  // direction.
  const int lineLayout = -2 - int(painter.layoutDirection());  // beside the rectangles' flags
  const QPaintDevice* device = painter.device();
  // A painter without a device is keyed with resolution 0.
  TextKey key{painter.font(), device == nullptr ? 0.0 : qreal(device->logicalDpiY()), lineLayout, text};
  QMutexLocker lock(&m_textMutex);
  // The test is for the entry, not for its value, so a null line is remembered too and Create is
  // not asked again for that text.
  if (const auto found = m_textLines.constFind(key); found != m_textLines.constEnd()) return *found;
  std::shared_ptr<const TavTextLine> line = TavTextLine::Create(text, painter.font(), device, painter.layoutDirection());
  if (m_textLines.size() >= MostTexts) m_textLines.clear();
  // The table and the callers share the line, so it outlives the emptying of the table for as long
  // as someone holds it.
  m_textLines.insert(std::move(key), line);
  return line;
}

}  // namespace TavLib
