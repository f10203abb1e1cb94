// The CS instruction: dispatch by procedure name, its render, and the shared steps of the
// procedures.
#include "TavS52SymbologyCS.h"

#include <QMutex>
#include <QPainter>

#include <array>
#include <bit>
#include <functional>
#include <vector>

#include "TavBaseVectorTile.h"
#include "TavException.h"
#include "TavFeature.h"
#include "TavFile.h"
#include "TavGeometryInterface.h"
#include "TavPresentation.h"
#include "TavRenderItem.h"
#include "TavS52SymbologyAP.h"
#include "TavS52SymbologyAssets.h"
#include "TavS52SymbologyConstants.h"
#include "TavS52SymbologyLC.h"
#include "TavS52SymbologyLS.h"
#include "TavS52SymbologySY.h"
#include "TavSettings.h"
#include "TavSvgRenderer.h"
#include "TavTextUtils.h"
#include "TavThreadOwn.h"
#include "TavViewOptions.h"

namespace TavLib {

namespace {

// A symbol picture's placement, centred on the item's place. It never changes once made, so the
// items of one picture share it: a thread keeps the last few made (and so their pictures). The
// reference is the thread's kept one, good until its next call: the item takes its one share.
const RenderImageInfoPtr& CentredPlacement(const TavQImagePtr& image)
{
  constexpr size_t MostKept = 8;
  thread_local std::vector<RenderImageInfoPtr> kept;
  const UInt16 width = UInt16(image->width()), height = UInt16(image->height());
  for (const RenderImageInfoPtr& info : kept)
    if (info->m_image == image && info->width() == width && info->height() == height) return info;
  RenderImageInfoPtr info = RenderImageInfoPtr::create(width, height, Int16(-(image->width() / 2)),
                                                       Int16(-(image->height() / 2)), image, 0.0f);
  if (kept.size() >= MostKept) kept.erase(kept.begin());
  kept.push_back(std::move(info));
  return kept.back();
}

QPenPtr PlaceholderPen()
{
  return QPenPtr::create(QBrush(QColor(0, 231, 252), Qt::SolidPattern), 2.0, Qt::SolidLine, Qt::SquareCap,
                         Qt::BevelJoin);
}

QBrushPtr PlaceholderBrush() { return QBrushPtr::create(QColor(233, 255, 0), Qt::SolidPattern); }

// The procedures' line pens, one per colour, style and width of the colour table in use: every
// feature of a chart asks for the same few, and nothing changes a pen once made (a drawing
// scales a copy). The table is held so that a new one at the same address is never taken for it.
struct ProcedurePens {
  QMutex mutex;
  TavColorTablePtr table;
  QHash<quint64, QPenPtr> pens;
};

ProcedurePens& SharedProcedurePens()
{
  static ProcedurePens* const pens = new ProcedurePens;  // outlives the pool threads at exit
  return *pens;
}

bool RenderUnprocessed(const TavRenderAssetsPtr& renderAssets)
{
  return !renderAssets.isNull() && !renderAssets->settings().isNull() && renderAssets->settings()->renderUnprocessedEncCS();
}

// The angle of a picture turned by rotation degrees (clockwise from north).
float TurnAngle(double rotation) { return float(-(rotation * 0.005555555555555556 * 3.141592653589793)); }

// What a procedure's picture is drawn from.
enum class PictureKind : char { Pattern, Line };

struct PictureKey {
  quintptr dictionary;
  PictureKind kind;
  QString name;
  quint32 scale;  // the float's bits: each scale its own picture
  bool operator==(const PictureKey& o) const
  {
    return dictionary == o.dictionary && kind == o.kind && scale == o.scale && name == o.name;
  }
};

size_t qHash(const PictureKey& k, size_t seed) { return qHashMulti(seed, k.dictionary, char(k.kind), k.name, k.scale); }

// The procedures' line pictures and pattern brushes by presentation, kind, name and scale; emptied
// when the symbology assets are cleared (a theme or cache change of a presentation). Shared by the
// threads that pre-render tiles; a picture is drawn outside the lock, and the first one kept is
// every caller's. Each kind of value has a table of its own.
// `render` is called as it stands, not wrapped in a std::function (which would allocate for its captures).
template <typename Value, typename Render>
Value shared(QMutex& mutex, QHash<PictureKey, Value>& pictures, int& clears, const PictureKey& key,
             const Render& render)
{
  {
    const QMutexLocker lock(&mutex);
    const int now = TavS52SymbologyAssets::instance()->clearCount();
    if (now != clears) {
      pictures.clear();
      clears = now;
    }
    if (const auto found = pictures.constFind(key); found != pictures.constEnd()) return *found;
  }
  const Value image = render();
  const QMutexLocker lock(&mutex);
  if (const auto found = pictures.constFind(key); found != pictures.constEnd()) return *found;
  pictures.insert(key, image);
  return image;
}

// The value of the key, from the shared table above. A thread first looks in a few slots of its
// own by the name's address (the procedures' names are literals), a slot holding its copy of
// the name: what the shared table gave stands until the assets are cleared.
template <typename Value, typename Render>
Value Kept(const TavRenderAssetsPtr& renderAssets, PictureKind kind, const QString& name, float scale,
           const Render& render)
{
  static QMutex mutex;
  static QHash<PictureKey, Value> pictures;
  static int clears = -1;
  const PictureKey key{quintptr(renderAssets->presentation()->m_dictionary.data()), kind, name,
                       std::bit_cast<quint32>(scale)};
  constexpr size_t Slots = 16;
  struct Slot {
    PictureKey key{0, PictureKind::Pattern, QString(), 0};
    Value value;
  };
  struct Own {
    int clears = -1;
    std::array<Slot, Slots> entries;
  };
  Own& own = TavThreadOwn<Own>();
  const int now = TavS52SymbologyAssets::instance()->clearCount();
  if (own.clears != now) {
    own.entries.fill(Slot());
    own.clears = now;
  }
  Slot& slot = own.entries[(size_t(quintptr(name.constData()) >> 4) ^ key.scale ^ size_t(kind)) % Slots];
  const PictureKey& held = slot.key;
  if (!held.name.isEmpty() && held.dictionary == key.dictionary && held.kind == kind && held.scale == key.scale &&
      TavTextUtils::SameHeldText(held.name, name))
    return slot.value;
  const Value value = shared<Value>(mutex, pictures, clears, key, render);
  slot = Slot{key, value};
  return value;
}

}  // namespace

// A pattern brush's scaled copy is the drawing thread's last one made for it (the brush held, so
// no other stands at its address). A solid or empty brush is drawn alike at any transform, so it
// is the brush itself: brushes are shared and never changed here.
QBrushPtr TavS52SymbologyCS::ScaledBrush(const QBrushPtr& brush, qreal m11)
{
  if (m11 == 0.0 || brush->style() == Qt::SolidPattern || brush->style() == Qt::NoBrush) return brush;
  thread_local TavTransformedBrush kept;
  return kept.get(brush, QTransform::fromScale(1.0 / m11, 1.0 / m11), [&] { return QBrushPtr::create(*brush); });
}

QBrushPtr TavS52SymbologyCS::patternBrush(const TavRenderAssetsPtr& renderAssets, const QString& pattern,
                                          double scaleFactor)
{
  const float scale = float(scaleFactor) * S52SymbolScale(renderAssets);
  // one brush a pattern and scale, shared by the areas it fills: their drawing scales a copy
  return Kept<QBrushPtr>(renderAssets, PictureKind::Pattern, pattern, scale, [&] {
    TavS52SymbologyAP ap(renderAssets, pattern);
    const QBrushPtr brush = ap.GetBrush(scaleFactor, renderAssets, TavFeaturePtr(), true);
    return brush.isNull() ? QBrushPtr() : QBrushPtr::create(brush->textureImage());
  });
}

TavQImagePtr TavS52SymbologyCS::linePicture(const TavRenderAssetsPtr& renderAssets, const QString& line)
{
  TavS52SymbologyLC lc(renderAssets, line);
  return Kept<TavQImagePtr>(renderAssets, PictureKind::Line, line, S52SymbolScale(renderAssets), [&] {
    lc.PreRender(0, renderAssets, TavFeaturePtr(), TavGeometryPtr(), TavBaseVectorTilePtr(), 1.0);
    return lc.m_image;
  });
}

TavS52SymbologyCS::TavS52SymbologyCS(const QString& instruction, const TavRenderAssetsPtr&) : m_instruction(instruction)
{
  const QStringList parameters = parse(instruction);
  if (parameters.size() != 1) throw TavException("Invalid CS instruction");
  m_name = parameters[0];
}

void TavS52SymbologyCS::runProcedure(Int32 featureId, const TavRenderAssetsPtr& renderAssets,
                                     const TavFeaturePtr& feature, const TavGeometryPtr& geometry,
                                     const TavBaseVectorTilePtr& vectorTile, double encScaleFactor)
{
  if (m_name == QLatin1String("DEPARE02"))
    processDepare02(featureId, renderAssets, feature, geometry, vectorTile, float(encScaleFactor));
  else if (m_name == QLatin1String("WRECKS04"))
    processWrecks04(featureId, renderAssets, feature, geometry, vectorTile);
  else if (m_name == QLatin1String("UDWHAZ04"))
    processUdwhaz04(featureId, renderAssets, feature, geometry, vectorTile, TavDepth());
  else if (m_name == QLatin1String("RESTRN01"))
    processResare04(featureId, renderAssets, feature, geometry, vectorTile);
}

void TavS52SymbologyCS::PreRender(Int32 featureId, const TavRenderAssetsPtr& renderAssets, const TavFeaturePtr& feature,
                                  const TavGeometryPtr& geometry, const TavBaseVectorTilePtr& vectorTile,
                                  double encScaleFactor)
{
  // Shared by every feature of the instruction: each feature's own results, never the first's.
  m_image.reset();
  m_lineImage.reset();
  m_pen.reset();
  m_brush.reset();
  m_dryingArea = false;
  m_results.remove(feature.get());
  runProcedure(featureId, renderAssets, feature, geometry, vectorTile, encScaleFactor);
  m_processed = true;
  addImage(featureId, feature, geometry, vectorTile, TavPointFlags_ORIENTATION_SCREEN_UP);
  if (!m_image.isNull() || !m_pen.isNull() || !m_brush.isNull())
    m_results.insert(feature.get(), Results{m_image, m_pen, m_brush});
}

void TavS52SymbologyCS::ClearPrerenderedAssets()
{
  m_image.reset();
  m_processed = false;
  m_results.clear();
}

void TavS52SymbologyCS::Render(QPainter& painter, double scaleFactor, const TavRenderAssetsPtr& renderAssets,
                               const TavFeaturePtr& feature, const TavGeometryPtr& geometry,
                               const TavTileRenderAssetsPtr& tileRenderAssets, const TavContextPtr& context) const
{
  if (!geometry) return;
  const Results results = m_results.value(feature.get());
  const bool unprocessed = RenderUnprocessed(renderAssets);
  if (geometry->isPoint()) {
    if (!results.image.isNull() || !unprocessed) return;
    const TavQImagePtr cog = TavSvgRenderer::RenderSvg(ENC_SYMBOL_DEFAULT(), float(scaleFactor) * S52SymbolScale(renderAssets),
                                                       false, false, QRectF(0, 0, 1, 1), QRectF());
    geometry->Render(painter, scaleFactor, TavEncRenderAssets(renderAssets, TavQImagePtr(), cog), feature,
                     tileRenderAssets, context);
  } else if (geometry->isLine()) {
    if (!results.pen.isNull())
      geometry->Render(painter, scaleFactor, TavEncRenderAssets(renderAssets, results.pen), feature, tileRenderAssets,
                       context);
    else if (unprocessed)
      geometry->Render(painter, scaleFactor, TavEncRenderAssets(renderAssets, PlaceholderPen()), feature,
                       tileRenderAssets, context);
  } else if (geometry->isArea()) {
    if (!results.brush.isNull())
      geometry->Render(painter, scaleFactor,
                       TavEncRenderAssets(renderAssets, results.pen, results.brush, TavQImagePtr(), results.image),
                       feature, tileRenderAssets, context);
    else if (unprocessed)
      geometry->Render(painter, scaleFactor,
                       TavEncRenderAssets(renderAssets, PlaceholderPen(), PlaceholderBrush(), TavQImagePtr(),
                                          results.image),
                       feature, tileRenderAssets, context);
  }
}

// The geometry's own places, shared, unless conditional orientation turns a copy of them.
void TavS52SymbologyCS::placeAt(TavRenderItem& item, const TavGeometryInterface& geometry,
                                TavRenderPositionVectorPtr&& own, TavPointFlags orientationFlag) const
{
  if ((orientationFlag & TavPointFlags_ORIENTATION_MASK) != TavPointFlags_ORIENTATION_CONDITIONAL) {
    item.ShareRenderPositions(std::move(own));
    return;
  }
  item.ShareRenderPositions(geometry.TurnedPositions(own, TurnAngle(m_rotation)));
}

void TavS52SymbologyCS::addImage(Int32 featureId, const TavFeaturePtr& feature, const TavGeometryPtr& geometry,
                                 const TavBaseVectorTilePtr& vectorTile, TavPointFlags orientationFlag)
{
  if (m_image.isNull() || !geometry || vectorTile.isNull()) return;
  TavRenderPositionVectorPtr own = geometry->GetRenderPositions();
  if (!own || own->empty()) return;
  if (geometry->isArea()) {
    const TavTileId id = vectorTile->TileId();
    if ((id.GetX(true) + id.GetY()) % 2 == 0) return;
  }
  const RenderImageInfoPtr& info = CentredPlacement(m_image);
  TavRenderItem item(featureId, feature->zOrder(), feature->featureType(), vectorTile->file(), info,
                     S52RenderOrder(feature));
  placeAt(item, *geometry, std::move(own), orientationFlag);
  if (m_lightsector) item.SetLightSector(true);
  item.SetPointFlags(Int32(orientationFlag) | (item.GetPointFlags() & ~Int32(TavPointFlags_ORIENTATION_MASK)));
  vectorTile->AddEncRenderItem(std::move(item), feature);
}

void TavS52SymbologyCS::addHazard(Int32 featureId, TavDepth depth, const TavFeaturePtr& feature,
                                  const TavRenderAssetsPtr& renderAssets, const TavGeometryPtr& geometry,
                                  const TavBaseVectorTilePtr& vectorTile, TavPointFlags orientationFlag)
{
  if (m_image.isNull() || !geometry || vectorTile.isNull()) return;
  TavRenderPositionVectorPtr own = geometry->GetRenderPositions();
  if (!own || own->empty()) return;
  const RenderImageInfoPtr& info = CentredPlacement(m_image);
  TavRenderItem item(featureId, feature->zOrder(), feature->featureType(), vectorTile->file(), info, 0);
  placeAt(item, *geometry, std::move(own), orientationFlag);
  static const TavViewOptionsPtr noView;
  static const TavPresentationPtr noPresentation;
  const TavViewOptionsPtr& view = renderAssets.isNull() ? noView : renderAssets->viewOptions();
  const TavPresentationPtr& presentation = renderAssets.isNull() ? noPresentation : renderAssets->presentation();
  if (depth.IsValid() && !view.isNull()) {
    item.SetDepth(depth + view->offset());
    if (!presentation.isNull()) {
      const Int32 text = presentation->m_vectorOptions.isNull() ? -1 : presentation->m_vectorOptions->SoundingTextIndex;
      item.SetTextureMapUuid(presentation->GetSoundingTextureUuid(text, view->textScaleFactor(), QColor()));
      item.SetTextStyleIndex(text);
    }
  }
  item.SetPointFlags(Int32(orientationFlag) | (item.GetPointFlags() & ~Int32(TavPointFlags_ORIENTATION_MASK)));
  vectorTile->AddEncRenderItem(std::move(item), feature);
}

void TavS52SymbologyCS::addText(Int32 featureId, const QString& text, const TavFeaturePtr& feature,
                                const TavRenderAssetsPtr& renderAssets, const TavGeometryPtr& geometry,
                                const TavBaseVectorTilePtr& vectorTile)
{
  if (!geometry || vectorTile.isNull() || renderAssets.isNull()) return;
  QFontPtr font = ENC_FONT(float(renderAssets->getDpiImage()->dotsPerMeterX()) * PixelsPerPointPerDotPerMetre);
  QPenPtr fontPen = ENC_FOREGROUND_PEN(), outlinePen = ENC_OUTLINE_PEN();
  const TavPresentationPtr presentation = renderAssets->presentation();
  if (!presentation.isNull() && !presentation->m_vectorOptions.isNull() &&
      presentation->m_vectorOptions->DefaultTextIndex > 0) {
    const Int32 index = presentation->m_vectorOptions->DefaultTextIndex;
    font = renderAssets->GetFont(index);
    fontPen = renderAssets->GetTextPen(index);
    outlinePen = renderAssets->GetTextOutlinePen(index);
  }
  const RenderTextInfoPtr info =
      RenderTextInfoPtr::create(text, TavTextJustificationType_Centered, TavTextVerticalJustificationType_Centered,
                                short(font.isNull() ? 10 : font->pointSize()), 0, 0, 10, font, fontPen, outlinePen);
  TavRenderItem item(featureId, feature->zOrder(), feature->featureType(), vectorTile->file(), info, 23);
  TavRenderPositionVectorPtr positions = geometry->GetRenderPositions();
  if (!positions || positions->empty()) return;
  item.ShareRenderPositions(std::move(positions));
  vectorTile->AddEncRenderItem(std::move(item), feature);
}

// A procedure's symbol by name and scale: every hazard, light and topmark asks one. The
// presentation's answer (its symbol table's index, its picture of that index) changes only
// when its caches are cleared, which clears the symbology assets too; a thread keeps what it
// was answered until then, for the presentation it asked (held weakly: no later one takes its
// shared block while the kept one is known). The names are the procedures' literals: a slot
// is found by the text's address, which the slot's own copy of the text holds, so an equal
// address is an equal text.
TavQImagePtr TavS52SymbologyCS::renderSymbolSvg(const QString& svgName, const TavRenderAssetsPtr& renderAssets,
                                                double scaleFactor)
{
  if (svgName.isEmpty() || renderAssets.isNull() || renderAssets->presentation().isNull()) return {};
  const TavPresentationPtr& presentation = renderAssets->presentation();
  struct Slot {
    QString name;
    quint32 scale = 0;  // the float's bits
    TavQImagePtr image;
  };
  constexpr size_t Slots = 64;
  struct Kept {
    int clears = -1;
    QWeakPointer<TavPresentation> presentation;
    std::array<Slot, Slots> entries;
  };
  Kept& kept = TavThreadOwn<Kept>();
  const int now = TavS52SymbologyAssets::instance()->clearCount();
  if (kept.clears != now || kept.presentation != presentation) {
    kept.entries.fill(Slot());
    kept.clears = now;
    kept.presentation = presentation.toWeakRef();
  }
  const float scale = float(scaleFactor);
  const quint32 bits = std::bit_cast<quint32>(scale);
  Slot& slot = kept.entries[(size_t(quintptr(svgName.constData()) >> 4) ^ bits) % Slots];
  if (!slot.name.isEmpty() && slot.scale == bits && TavTextUtils::SameHeldText(slot.name, svgName))
    return slot.image;
  const int index = presentation->GetSvgVectorSymbol(svgName);
  TavQImagePtr image =
      index <= 0 ? TavQImagePtr() : presentation->GetIconImageFromSvg(UInt32(index), scale, true, true);
  slot = Slot{svgName, bits, image};
  return image;
}

TavQImagePtr TavS52SymbologyCS::renderSymbolSvg(TavS52EncAssetId assetId, const TavRenderAssetsPtr& renderAssets,
                                                double encScaleFactor)
{
  if (renderAssets.isNull() || renderAssets->presentation().isNull()) return {};
  const TavDictionaryPtr lookup = renderAssets->presentation()->m_encAssetLookupDictionary;
  return lookup.isNull() ? TavQImagePtr() : renderSymbolSvg(lookup->Lookup(assetId), renderAssets, encScaleFactor);
}

TavQImagePtr TavS52SymbologyCS::renderPatternSvg(const QString& svgName, const TavRenderAssetsPtr& renderAssets,
                                                 double encScaleFactor)
{
  if (svgName.isEmpty() || renderAssets.isNull() || renderAssets->presentation().isNull()) return {};
  const int index = renderAssets->presentation()->GetSvgVectorPattern(svgName);
  if (index <= 0) throw TavException(QStringLiteral("renderPatternSvginvalid pattern name:") + svgName);
  return TavSvgRenderer::RenderSvg(renderAssets->presentation()->GetSvgBytes(UInt32(index)),
                                   float(encScaleFactor) * S52SymbolScale(renderAssets), false, false,
                                   QRectF(0, 0, 1, 1), QRectF());
}

QPenPtr TavS52SymbologyCS::PenOf(TavS52SymbologyLS& line, const TavRenderAssetsPtr& renderAssets)
{
  if (!line.m_pen.isNull()) return line.m_pen;
  if (renderAssets.isNull() || renderAssets->presentation().isNull()) return {};
  const TavColorTablePtr& table = renderAssets->presentation()->m_colorTable;
  const quint64 key = quint64(line.m_colourIndex) << 16 | quint64(line.m_style) << 8 | quint64(byte(line.m_width));
  ProcedurePens& shared = SharedProcedurePens();
  QMutexLocker lock(&shared.mutex);
  if (shared.table != table) {
    shared.pens.clear();
    shared.table = table;
  }
  QPenPtr& pen = shared.pens[key];
  if (pen.isNull()) {
    pen = renderAssets->GetEncPen(line.m_colourIndex);
    line.SetPenStyle(pen);
  }
  return pen;
}

void TavS52SymbologyCS::RenderFill(QPainter& painter, double scaleFactor, const TavRenderAssetsPtr& renderAssets,
                                   const TavFeaturePtr& feature, const TavGeometryPtr& geometry,
                                   const TavTileRenderAssetsPtr& tileRenderAssets, const TavContextPtr& context,
                                   const QPenPtr& pen, const QBrushPtr& brush, const TavQImagePtr& lineImage,
                                   const TavQImagePtr& areaImage)
{
  const QBrushPtr fill = brush.isNull() ? brush : ScaledBrush(brush, painter.transform().m11());
  TavEncRenderAssets assets(renderAssets, pen, fill, lineImage, areaImage);
  if (!fill.isNull()) {
    const QImage texture = fill->textureImage();
    if (!texture.isNull()) assets.setViewBox(QRect(QPoint(0, 0), QPoint(texture.width() - 1, texture.height() - 1)));
  }
  geometry->Render(painter, double(S52SymbolScale(renderAssets)) * 256.0 * scaleFactor, assets, feature,
                   tileRenderAssets, context);
}

}  // namespace TavLib
