// LIGHTS05: flares, sector pictures, orientation texts and light descriptions.
#include "TavS52SymbologyLights05.h"

#include <QCache>
#include <QHash>
#include <QLineF>
#include <QMutex>
#include <QPainter>
#include <QVarLengthArray>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <optional>
#include <vector>

#include "LITDSN01.h"
#include "TavFeature.h"
#include "TavPaintedImage.h"
#include "TavS52SymbologyAssets.h"
#include "TavS52SymbologyAttributes.h"
#include "TavS52SymbologyLS.h"
#include "TavS52SymbologyTE.h"

namespace TavLib {

namespace {

constexpr int lightRadius = 65;
constexpr int extendedLightRadius = 75;

std::atomic<int> s_painted{0};

bool Set(const TavFeature& feature, TavEncAttributeAcronym acronym) { return feature.encInt(acronym).value_or(0) != 0; }

// The codes of a light's COLOUR the procedure asks; none without the attribute. The attribute's
// includes() answers as its codes from toBytes() do: a list's entries, else the low byte of the
// value as an integer.
struct LightColours {
  LightColours() = default;
  explicit LightColours(TavAttributeBase& colour)
      : white(colour.includes(byte(ColourValue_White))),
        red(colour.includes(byte(ColourValue_Red))),
        green(colour.includes(byte(ColourValue_Green))),
        orange(colour.includes(byte(ColourValue_Orange))),
        yellow(colour.includes(byte(ColourValue_Yellow)))
  {
  }
  explicit LightColours(const QVarLengthArray<byte, 16>& codes)
      : white(codes.contains(byte(ColourValue_White))),
        red(codes.contains(byte(ColourValue_Red))),
        green(codes.contains(byte(ColourValue_Green))),
        orange(codes.contains(byte(ColourValue_Orange))),
        yellow(codes.contains(byte(ColourValue_Yellow)))
  {
  }
  bool white = false, red = false, green = false, orange = false, yellow = false;
};

QColor ArcColour(const LightColours& colour)
{
  if (colour.red) return QColor(255, 0, 0);
  if (colour.green) return QColor(0, 255, 0);
  if (colour.orange) return QColor(255, 127, 0);
  if (colour.yellow) return QColor(255, 255, 0);
  if (colour.white) return QColor(255, 255, 255);
  return QColor(198, 77, 187);
}

QString LightSymbol(const LightColours& colour)
{
  if (colour.white && colour.red) return QStringLiteral("LIGHTS_WHITE_RED");
  if (colour.red) return QStringLiteral("LIGHTS_RED");
  if (colour.white && colour.green) return QStringLiteral("LIGHTS_WHITE_GREEN");
  if (colour.green) return QStringLiteral("LIGHTS_GREEN");
  if (colour.orange) return QStringLiteral("LIGHTS_ORANGE");
  if (colour.yellow) return QStringLiteral("LIGHTS_YELLOW");
  if (colour.white) return QStringLiteral("LIGHTS_WHITE");
  return QStringLiteral("LIGHTS_GENERAL");
}

// The orientation text of a directional light, written so that it parses as meant.
const QString OrientationText = QStringLiteral("TE('%03.0lf deg','ORIENT',3,3,3,'15110',3,1,CHBLK,23)");
// The light description's instruction; its text is placed literally.
const QString DescriptionText = QStringLiteral("TX(description,3,2,3,'15110',2,0,CHBLK,23)");

// An instruction of the engine's own text parsed once per render assets and thread, until the
// symbology assets are cleared; the thread's own copy, since a literal text is set on it per
// feature. Each kind is asked with one text (the lights' own), so a thread keeps one of each;
// the kept assets are compared by their shared block, which no later assets can take while
// the weak pointer holds it.
template <class Instruction>
Instruction& OwnInstruction(const QString& text, const TavRenderAssetsPtr& renderAssets)
{
  struct Kept {
    int clears = -1;
    QString text;
    QWeakPointer<TavRenderAssets> assets;
    QSharedPointer<Instruction> instruction;
  };
  thread_local Kept k;
  const int now = TavS52SymbologyAssets::instance()->clearCount();
  const bool sameText = k.text.constData() == text.constData() || k.text == text;
  if (k.instruction.isNull() || k.clears != now || !sameText || k.assets != renderAssets) {
    k.instruction = QSharedPointer<Instruction>::create(text, renderAssets);
    k.clears = now;
    k.text = text;
    k.assets = renderAssets.toWeakRef();
  }
  return *k.instruction;
}

struct SectorKey {
  int sectr1, sectr2, radius, leg;
  QRgb colour;
  bool full;
  bool operator==(const SectorKey& o) const
  {
    return sectr1 == o.sectr1 && sectr2 == o.sectr2 && radius == o.radius && leg == o.leg && colour == o.colour &&
           full == o.full;
  }
};

size_t qHash(const SectorKey& k, size_t seed) { return qHashMulti(seed, k.sectr1, k.sectr2, k.radius, k.leg, k.colour, k.full); }

}  // namespace

QString TavS52SymbologyCS::getLightSymbol(const TavAttributePtr& colour) const
{
  return LightSymbol(colour.isNull() ? LightColours() : LightColours(*colour));
}

bool TavS52SymbologyCS::hasNoSectorLights(const TavFeaturePtr& feature) const
{
  return Set(*feature, TavEncAttributeAcronym_tnosec);
}

const QVarLengthArray<byte, 16>& TavS52SymbologyCS::LightColourCodes::of(const TavFeature& feature)
{
  if (read) return codes;
  read = true;
  // the attribute's bytes, in a list the thread keeps from light to light
  thread_local std::vector<byte> bytes;
  bytes.clear();
  feature.withEncAttribute(TavEncAttributeAcronym_COLOUR, [](TavAttributeBase& colour) { colour.toBytes(bytes); });
  codes.append(bytes.data(), qsizetype(bytes.size()));
  return codes;
}

void TavS52SymbologyCS::processLights05(Int32 featureId, const TavRenderAssetsPtr& renderAssets,
                                        const TavFeaturePtr& feature, const TavGeometryPtr& geometry,
                                        const TavBaseVectorTilePtr& vectorTile, TavPointFlags& orientationFlag,
                                        LightColourCodes& colourCodes)
{
  const TavViewOptionsPtr& view = S52View(renderAssets);
  const float scale = S52SymbolScale(renderAssets);
  const bool descriptions = !view.isNull() && view->lightSectorTextEnabled();
  const bool sectors = view.isNull() || view->lightSectorsVisible();
  const std::optional<int> catlit = feature->encInt(TavEncAttributeAcronym_CATLIT);
  // COLOUR read when first asked, as the paths below need it or not, and kept for the
  // description
  std::optional<LightColours> colours;
  const auto colour = [&]() -> const LightColours& {
    if (!colours) colours.emplace(colourCodes.of(*feature));
    return *colours;
  };
  const int category = catlit.value_or(0);
  if (catlit && (category == CatlitValue_Flood || category == CatlitValue_Spot)) {
    m_image = renderSymbolSvg(QStringLiteral("LIGHTS82"), renderAssets, scale);
    return;
  }
  if (catlit && category == CatlitValue_Strip) {
    m_image = renderSymbolSvg(QStringLiteral("LIGHTS81"), renderAssets, scale);
    return;
  }
  const std::optional<int> sectr1 = feature->encInt(TavEncAttributeAcronym_SECTR1);
  const std::optional<int> sectr2 = sectr1 ? feature->encInt(TavEncAttributeAcronym_SECTR2) : std::nullopt;
  if (sectr1 && sectr2) {
    const int s1 = *sectr1;
    int s2 = *sectr2;
    orientationFlag = TavPointFlags_ORIENTATION_NORTH_UP;
    if (s1 == s2) {
      m_image = renderSymbolSvg(LightSymbol(colour()), renderAssets, scale);
      m_rotation = 135.0;
      m_renderLightSectorText = descriptions;
      return;
    }
    if (s2 < s1) s2 += 360;
    const bool extended = Set(*feature, TavEncAttributeAcronym_texarc);
    const int radius = extended ? extendedLightRadius : lightRadius, leg = extended ? 150 : 130;
    const int visibility = feature->encInt(TavEncAttributeAcronym_LITVIS).value_or(0);
    if (visibility == LitvisValue_Faint || visibility == LitvisValue_Obscured ||
        visibility == LitvisValue_PartiallyObscured) {
      if (sectors) {
        m_image = TavS52SymbologyLights05::drawLightSector(s1, s2, radius, leg, QColor(0, 0, 0, 255), false);
        m_lightsector = true;
      }
      return;
    }
    if (sectors) {
      m_image = TavS52SymbologyLights05::drawLightSector(s1, s2, radius, leg, ArcColour(colour()), true);
      m_lightsector = true;
      m_renderLightSectorText = descriptions;
    }
    return;
  }
  const bool flareAt45deg =
      hasNoSectorLights(feature) && (colour().white || colour().orange);
  m_image = renderSymbolSvg(LightSymbol(colour()), renderAssets, scale);
  if (catlit && (category == CatlitValue_Directional || category == CatlitValue_Moire)) {
    if (const std::optional<double> orient = feature->encDouble(TavEncAttributeAcronym_ORIENT)) {
      m_rotation = *orient;
      OwnInstruction<TavS52SymbologyTE>(OrientationText, renderAssets)
          .PreRender(featureId, renderAssets, feature, geometry, vectorTile, 1.0);
    }
  } else {
    m_rotation = flareAt45deg ? 45.0 : 135.0;
  }
  m_renderLightSectorText = descriptions;
  if (m_rotation != 0.0) orientationFlag = TavPointFlags_ORIENTATION_CONDITIONAL;
}

void TavS52SymbologyLights05::PreRender(Int32 featureId, const TavRenderAssetsPtr& renderAssets,
                                        const TavFeaturePtr& feature, const TavGeometryPtr& geometry,
                                        const TavBaseVectorTilePtr& vectorTile, double)
{
  TavPointFlags mode = TavPointFlags_ORIENTATION_SCREEN_UP;
  LightColourCodes colours;
  if (!m_processed) {
    processLights05(featureId, renderAssets, feature, geometry, vectorTile, mode, colours);
    m_processed = true;
    m_name = QStringLiteral("Lights05");
  }
  addImage(featureId, feature, geometry, vectorTile, mode);
  const TavViewOptionsPtr& view = S52View(renderAssets);
  if (view.isNull() || !view->lightSectorTextEnabled() || !m_renderLightSectorText) return;
  TavS52SymbologyTX& description = OwnInstruction<TavS52SymbologyTX>(DescriptionText, renderAssets);
  description.SetLiteralText(getLightSectorText(*feature, colours));
  description.PreRender(featureId, renderAssets, feature, geometry, vectorTile, 1.0);
}

QString TavS52SymbologyLights05::getLightSectorText(const TavFeaturePtr& feature) const
{
  LightColourCodes colours;
  return getLightSectorText(*feature, colours);
}

QString TavS52SymbologyLights05::getLightSectorText(const TavFeature& feature, LightColourCodes& colourCodes) const
{
  // A text attribute in the local 8-bit encoding, ended by a NUL (empty when absent); an ASCII
  // text (what the charts hold) copied onto the stack, not into a new array.
  using Text = QVarLengthArray<char, 64>;
  const auto text = [&](TavEncAttributeAcronym code) {
    Text into;
    if (const std::optional<QString> a = feature.encString(code)) {
      if (std::all_of(a->cbegin(), a->cend(), [](QChar c) { return c.unicode() < 0x80; })) {
        for (const QChar c : *a) into.append(char(c.unicode()));
      } else {
        const QByteArray local = a->toLocal8Bit();
        into.append(local.constData(), local.size());
      }
    }
    into.append('\0');
    return into;
  };
  const auto real = [&](TavEncAttributeAcronym code) {
    const float v = feature.encFloat(code).value_or(0.0f);
    return std::isnan(v) ? 0.0f : v;
  };
  const Text catlit = text(TavEncAttributeAcronym_CATLIT), siggrp = text(TavEncAttributeAcronym_SIGGRP),
             status = text(TavEncAttributeAcronym_STATUS);
  const int litchr = feature.encInt(TavEncAttributeAcronym_LITCHR).value_or(0);
  const QVarLengthArray<byte, 16>& colours = colourCodes.of(feature);
  const float sigper = real(TavEncAttributeAcronym_SIGPER), height = real(TavEncAttributeAcronym_HEIGHT),
              valnmr = real(TavEncAttributeAcronym_VALNMR);
  // A chart's lights share a few descriptions: each composed once per thread, keyed by what the
  // composition reads (the texts up to their first NUL), the key built on the stack.
  QVarLengthArray<char, 256> key;
  const auto add = [&key](const void* bytes, size_t size) {
    key.append(static_cast<const char*>(bytes), qsizetype(size));
  };
  for (const Text* t : {&catlit, &siggrp, &status}) add(t->constData(), std::strlen(t->constData()) + 1);
  for (const quint32 v : {quint32(colours.size()), std::bit_cast<quint32>(litchr), std::bit_cast<quint32>(sigper),
                          std::bit_cast<quint32>(height), std::bit_cast<quint32>(valnmr)})
    add(&v, sizeof v);
  add(colours.data(), colours.size());
  constexpr qsizetype MostDescriptions = 1024;
  thread_local QHash<QByteArray, QString> composed;
  const QByteArray lookup = QByteArray::fromRawData(key.constData(), key.size());
  if (const auto found = composed.constFind(lookup); found != composed.constEnd()) return *found;
  char litdsn[LitdsnLength + 1] = {};
  litdsn01_ex(catlit.constData(), &litchr, siggrp.constData(), colours.data(), int(colours.size()), &sigper, &height,
              &valnmr, status.constData(), litdsn);
  if (composed.size() >= MostDescriptions) composed.clear();
  return *composed.insert(QByteArray(key.constData(), key.size()), QString::fromLatin1(litdsn));
}

int TavS52SymbologyLights05::paintedSectors() { return s_painted.load(); }

TavQImagePtr TavS52SymbologyLights05::drawLightSector(int sectr1, int sectr2, int radius, int leglineLength,
                                                      QColor arcColor, bool fullSector)
{
  // shared by the threads that pre-render tiles
  static QMutex mutex;
  static QCache<SectorKey, TavQImagePtr> cache(SectorCacheBytes);
  const SectorKey key{sectr1, sectr2, radius, leglineLength, arcColor.rgba(), fullSector};
  const QMutexLocker lock(&mutex);
  if (const TavQImagePtr* kept = cache.object(key)) return *kept;
  ++s_painted;
  const int side = 2 * std::max(radius, leglineLength);
  // premultiplied: the format Qt blends onto the RGB16 page directly
  // kept as its pixels alone once painted
  TavPaintedImage picture(side, side, QImage::Format_ARGB32_Premultiplied);
  picture.canvas().fill(Qt::transparent);
  QPainter painter(&picture.canvas());
  painter.setRenderHint(QPainter::Antialiasing);
  const QPointF centre(picture.canvas().width() * 0.5, picture.canvas().height() / 2);
  const QRectF arcRect(centre.x() - radius, centre.y() - radius, 2.0 * radius, 2.0 * radius);
  const int start = (-90 - sectr2) * 16, span = (sectr2 - sectr1) * 16;
  QPen outline(QColor(0, 0, 0, 255), 8, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin);
  QPen inside(arcColor, 4, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin);
  if (fullSector) {
    painter.setPen(outline);
    painter.drawArc(arcRect, start, span);
    painter.setPen(inside);
    painter.drawArc(arcRect, start, span);
  } else {
    inside = QPen(QColor(0, 0, 0, 255), 2, Qt::DashLine, Qt::FlatCap, Qt::BevelJoin);
    painter.setPen(inside);
    painter.drawArc(arcRect, start, span);
  }
  painter.setPen(QPen(QColor(0, 0, 0), 2, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
  for (int sector : {sectr1, sectr2}) {
    QLineF leg = QLineF::fromPolar(leglineLength, -90 - sector);
    leg.translate(centre);
    painter.drawLine(leg);
  }
  painter.end();
  const TavQImagePtr image = TavQImagePtr::create(picture.Keep());
  cache.insert(key, new TavQImagePtr(image), image->sizeInBytes());
  return image;
}

}  // namespace TavLib
