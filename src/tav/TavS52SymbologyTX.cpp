// TX: parsing, the text of a feature and its render item.
#include "TavS52SymbologyTX.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

#include "TavBaseVectorTile.h"
#include "TavException.h"
#include "TavFeature.h"
#include "TavFile.h"
#include "TavGeometryInterface.h"
#include "TavPresentation.h"
#include "TavRenderItem.h"
#include "TavS52SymbologyAssets.h"
#include "TavS52SymbologyConstants.h"
#include "TavS52TextFormat.h"
#include "TavTextUtils.h"
#include "TavThreadOwn.h"
#include "TavViewOptions.h"
#include "TextToAttribute.h"

namespace TavLib {

namespace {

// Text that is no integer counts as 0, so a malformed justification ends as left or top instead of
// failing.
int Number(const QString& text) { return text.trimmed().toInt(); }

// An offset in units of the body size, kept in 8 bits; one whose product leaves the int range is
// malformed.
sbyte Offset(const QString& text, byte size)
{
  // The product is made in 64 bits so that the range check sees its true value: 300000000 times a
  // size of 10 is 3000000000, beyond INT_MAX, and throws.
  const qint64 offset = qint64(Number(text)) * size;
  if (offset < INT_MIN || offset > INT_MAX) throw TavException("Invalid text offset.");
  return sbyte(offset);
}

TavViewOptionsPtr ViewOf(const TavRenderAssetsPtr& assets)
{
  return assets.isNull() ? TavViewOptionsPtr() : assets->viewOptions();
}

bool NavaidLabels(const TavRenderAssetsPtr& assets)
{
  const TavViewOptionsPtr view = ViewOf(assets);
  // Labels are visible unless view options exist and turn them off. The seabed text in GetText
  // takes the opposite course and stays hidden without options.
  return view.isNull() || view->navaidLabelsVisible();
}

}  // namespace

TavS52SymbologyTX::TavS52SymbologyTX(const QString& instruction, const TavRenderAssetsPtr& renderAssets)
    : m_instruction(instruction)
{
  const QStringList parameters = parse(instruction);
  // Exactly nine: the text and the eight parameters that init reads from position 1.
  if (parameters.size() != 9) throw TavException(QStringLiteral("Invalid TX instruction") + instruction);
  m_text = parameters[0];
  init(parameters, renderAssets, 1);
}

TavS52SymbologyTX::TavS52SymbologyTX(const QString& instruction, const TavRenderAssetsPtr& renderAssets,
                                     TavEncAttributeAcronym acronym)
    : m_instruction(instruction)
{
  const QStringList parameters = parse(instruction);
  if (parameters.size() != 9) throw TavException("Invalid TX instruction");
  m_text = parameters[0];
  m_acronym = acronym;
  init(parameters, renderAssets, 1);
}

// From now on GetText returns this text before it looks at an attribute, though a navigational aid
// still loses it when labels are off. An object from the symbology store is shared, so the change
// shows on every feature that uses it.
void TavS52SymbologyTX::SetLiteralText(const QString& text)
{
  m_text = text;
  m_literal = true;
}

// Reads the eight parameters from i to i + 7 without checking the count; the constructors have
// done that. i is the place of the horizontal justification, 1 for TX and 2 for TE, whose format
// comes first.
void TavS52SymbologyTX::init(const QStringList& parameters, const TavRenderAssetsPtr& renderAssets, int i)
{
  m_horizontalJustification = byte(Number(parameters[i]));
  m_verticalJustification = byte(Number(parameters[i + 1]));
  m_characterSpacing = byte(Number(parameters[i + 2]));
  const QByteArray chars = TavTextUtils::StringStrip(parameters[i + 3], "'").toUtf8();
  // A specification that is too short leaves the remaining members at their defaults. Style and
  // weight keep the character's code, not its digit: '1' is stored as 49.
  if (chars.size() > 0) m_characterSpecification.m_style = byte(chars[0]);
  if (chars.size() > 1) m_characterSpecification.m_weight = byte(chars[1]);
  if (chars.size() > 2) m_characterSpecification.m_width = std::min<byte>(byte(chars[2]), 1);
  // The size is everything from the fourth byte on, so 15110 gives a size of 10.
  if (chars.size() > 3) m_characterSpecification.m_size = byte(QString::fromUtf8(chars.mid(3)).toInt());
  // The offsets are multiples of the body size, so the size has to be read before them: with size
  // 10, an offset of -1 becomes -10.
  m_xoffset = Offset(parameters[i + 4], m_characterSpecification.m_size);
  m_yoffset = Offset(parameters[i + 5], m_characterSpecification.m_size);
  const TavPresentationPtr presentation = renderAssets.isNull() ? TavPresentationPtr() : renderAssets->presentation();
  // An unknown colour name, like a missing presentation, gives index 0; only a negative index from
  // the table is refused.
  const int colour = presentation.isNull() ? 0 : presentation->m_encColourNameIndex.value(parameters[i + 6], 0);
  if (colour < 0) throw TavException("Invalid colour index.");
  m_colourIndex = Int16(colour);
  m_textGrouping = sbyte(Number(parameters[i + 7]));
  const float dotsPerMetre = renderAssets.isNull() ? 0.0f : float(renderAssets->getDpiImage()->dotsPerMeterX());
  // The built-in font and pens are set first, so that both returns below leave a complete object.
  // They are replaced only when the presentation names a default text with an index above 0.
  m_font = ENC_FONT(dotsPerMetre * PixelsPerPointPerDotPerMetre);
  m_foregroundPen = ENC_FOREGROUND_PEN();
  m_outlinePen = ENC_OUTLINE_PEN();
  if (presentation.isNull() || presentation->m_vectorOptions.isNull()) return;
  const Int32 text = presentation->m_vectorOptions->DefaultTextIndex;
  if (text <= 0) return;
  // renderAssets needs no check here: a presentation was found, and it can only have come from
  // renderAssets.
  m_font = renderAssets->GetFont(text);
  m_foregroundPen = renderAssets->GetTextPen(text);
  m_outlinePen = renderAssets->GetTextOutlinePen(text);
}

// A code without an entry, such as 10, gives an empty text; where it is the feature's only code,
// CreateRenderItem then adds nothing.
QString TavS52SymbologyTX::toNatureOfSeabedAbbreviated(int code)
{
  switch (code) {
    case 1: return "Mud";
    case 2: return "Clay";
    case 3: return "Silt";
    case 4: return "Sand";
    case 5: return "Stones";
    case 6: return "Gravel";
    case 7: return "Pebbles";
    case 8: return "Cobbles";
    case 9: return "Rock";
    case 11: return "Lava";
    case 14: return "Coral";
    case 17: return "Shell";
    case 18: return "Boulder";
    default: return {};
  }
}

// The order of the checks decides which text wins: hidden navigational aids first, then a literal
// text, the ttedsc attribute, the seabed list, m_text itself when it names no attribute, and last
// the attribute's value. An empty result means that no label is made.
QString TavS52SymbologyTX::GetText(const QString& format, const TavRenderAssetsPtr& renderAssets,
                                   const TavFeaturePtr& feature)
{
  const bool labels = NavaidLabels(renderAssets);
  if (feature->isEncObjlNavAid() && !labels) return {};
  if (m_literal) return m_text;
  if (feature->hasEncAttribute(TavEncAttributeAcronym_ttedsc))
    return labels ? *feature->encString(TavEncAttributeAcronym_ttedsc) : QString();
  // A found acronym is kept in the object, so later calls skip the lookup; a text that names none
  // is looked up on each call that gets this far.
  if (m_acronym == TavEncAttributeAcronym_UNKNOWN) m_acronym = TextToAttribute::toTavEncAttributeAcronym(m_text);
  if (m_acronym == TavEncAttributeAcronym_NATSUR) {
    const TavViewOptionsPtr view = ViewOf(renderAssets);
    if (view.isNull() || !view->natureOfSeabedEnabled()) return {};
    QString result;
    feature->withEncAttribute(TavEncAttributeAcronym_NATSUR, [&](TavAttributeBase& natsur) {
      // A value that is not a string is taken as one code, from its low 8 bits.
      if (natsur.valueType() != TavAttributeFlag_String) {
        result = toNatureOfSeabedAbbreviated(natsur.toInt() & 0xFF);
        return;
      }
      // Each number of the list is translated in its order, so "4,1" becomes "Sand,Mud"; a part
      // that is not a number is skipped without a separator.
      for (const QString& part : natsur.toString().split(',')) {
        bool ok = false;
        const int code = part.toInt(&ok, 10);
        if (!ok) continue;
        if (!result.isEmpty()) result += ',';
        result += toNatureOfSeabedAbbreviated(code);
      }
    });
    return result;
  }
  // This stands before the label check on purpose of effect: a text that names no attribute is
  // shown even when labels are off, while attribute values are not.
  if (m_acronym == TavEncAttributeAcronym_UNKNOWN) return m_text;
  if (!labels) return {};
  // the attribute's text as it stands, without an attribute object for a plain text or number
  if (format.isEmpty()) return feature->encString(m_acronym).value_or(QString());
  // a formatted value read as its type asks, each answer the attribute's own
  const std::optional<int> type = feature->encValueType(m_acronym);
  // The feature has no such attribute, hence no label.
  if (!type) return {};
  using Kind = TavS52TextFormat::Kind;
  // Stays empty when the format gives nothing or the type has no case below; the attribute's own
  // text is then returned.
  std::optional<QString> text;
  switch (*type) {
    case TavAttributeFlag_String:
      text = TavS52TextFormat::Format(format, Kind::Text, *feature->encString(m_acronym));
      break;
    case TavAttributeFlag_Integer:
    case TavAttributeFlag_Int64:
      text = TavS52TextFormat::Format(format, Kind::Integer, *feature->encInt(m_acronym));
      break;
    case TavAttributeFlag_Single:
    case TavAttributeFlag_Double: {
      const double value = *feature->encDouble(m_acronym);
      // A number that is not a number is left out altogether instead of being formatted or falling
      // back to its own text.
      if (std::isnan(value)) return {};
      text = TavS52TextFormat::Format(format, Kind::Real, value);
      break;
    }
    default: break;
  }
  // the attribute's own text only where the format gives none: value_or would make it for
  // every feature, a number's text being most of a label's cost
  return text ? *std::move(text) : *feature->encString(m_acronym);
}

void TavS52SymbologyTX::PreRender(Int32 featureId, const TavRenderAssetsPtr& renderAssets, const TavFeaturePtr& feature,
                                  const TavGeometryPtr& geometry, const TavBaseVectorTilePtr& vectorTile, double)
{
  if (!geometry || vectorTile.isNull() || geometry->GetRenderPositionCount(false) < 1) return;
  if (geometry->isArea()) {
    const TavTileId id = vectorTile->TileId();
    // Areas are labelled only in tiles whose x and y add up to an even number, like the squares of
    // one colour on a chessboard: (5, 3) gets the label, (5, 4) does not. Two tiles that share an
    // edge therefore never both carry it.
    if ((id.GetX(true) + id.GetY()) % 2 != 0) return;
  }
  // The null format makes GetText return the attribute's text unformatted.
  CreateRenderItem(featureId, QString(), renderAssets, feature, geometry, vectorTile);
}

// Finds or makes the placement for this text and justification, first in the thread's slots and
// then in the shared table. The reference points into a slot that a later call on the same thread
// may overwrite, so the caller uses it at once or copies it.
const RenderTextInfoPtr& TavS52SymbologyTX::placement(const QString& text, int horizontal, int vertical)
{
  // what the placement's constructor makes of the parameters; its other members keep their
  // defaults, and nothing changes a placement once made
  const auto same = [&](const RenderTextInfo& i) {
    // Every parameter passed to the constructor in sharedPlacement has to be compared here in the
    // form it is stored, such as the vertical offset with its sign turned. One left out would let
    // a placement with an old value be handed out.
    return i.m_text == text && i.m_textJustification == TavTextJustificationType(horizontal) &&
           i.m_textVerticalJustification == TavTextVerticalJustificationType(vertical) &&
           i.m_horizontalOffset == sbyte(m_xoffset) && i.m_verticalOffset == sbyte(-m_yoffset) &&
           i.m_dovraFontSize == Int16(m_characterSpecification.m_size) &&
           i.m_fontSpacing == sbyte(m_characterSpacing) && i.m_font == m_font && i.m_fontPen == m_foregroundPen &&
           i.m_outlinePen == m_outlinePen;
  };
  // A thread first looks in a few slots of its own by the instruction and the text's address: a
  // slot holds the placement, and so its text, so an equal address is the same text, and a
  // placement of another instruction at this one's address is told apart by its parameters.
  constexpr size_t Slots = 64;
  struct Slot {
    // Only compared, never followed, so it may outlast the object it points to.
    const TavS52SymbologyTX* owner = nullptr;
    RenderTextInfoPtr info;
  };
  std::array<Slot, Slots>& kept = TavThreadOwn<std::array<Slot, Slots>>();
  // The shifts drop low address bits that tend to be equal through alignment. Two texts that fall
  // on one slot only displace each other, which costs a visit to the shared table and not a wrong
  // result.
  Slot& slot = kept[(size_t(quintptr(text.constData()) >> 4) ^ size_t(quintptr(this) >> 6)) % Slots];
  // The owner is tested first: an unused slot has a null owner, which never equals this, so its
  // null info is not followed.
  if (slot.owner == this && TavTextUtils::SameHeldText(slot.info->m_text, text) && same(*slot.info))
    return slot.info;
  slot = Slot{this, sharedPlacement(text, horizontal, vertical, same)};
  return slot.info;
}

template <typename Same>
RenderTextInfoPtr TavS52SymbologyTX::sharedPlacement(const QString& text, int horizontal, int vertical,
                                                     const Same& same)
{
  constexpr qsizetype MostPlacements = 256;
  // Held from the lookup to the insertion, so that two threads asking for the same new text get
  // one placement.
  const QMutexLocker lock(&m_placementsMutex);
  // The key is the text alone. An entry made with another justification, font or offset fails the
  // comparison and is replaced by the insertion below.
  if (const auto found = m_placements.constFind(text); found != m_placements.constEnd() && same(**found))
    return *found;
  RenderTextInfoPtr info =
      RenderTextInfoPtr::create(text, byte(horizontal), byte(vertical), m_characterSpecification.m_size,
                                m_characterSpacing, m_xoffset, m_yoffset, m_font, m_foregroundPen, m_outlinePen);
  // A full table is emptied whole, which bounds it at 256 entries. Placements still held by render
  // items or thread slots live on through their shared pointers.
  if (m_placements.size() >= MostPlacements) m_placements.clear();
  m_placements.insert(text, info);
  return info;
}

// Makes the text, gathers its positions in the tile, and hands one item to the tile. It ends
// without an item when the text or the positions are empty. The geometry may be null, the tile may
// not.
void TavS52SymbologyTX::CreateRenderItem(Int32 featureId, const QString& format, const TavRenderAssetsPtr& renderAssets,
                                         const TavFeaturePtr& feature, const TavGeometryPtr& geometry,
                                         const TavBaseVectorTilePtr& vectorTile)
{
  const QString text = GetText(format, renderAssets, feature);
  if (text.isEmpty()) return;
  const int own = !geometry ? 0 : geometry->GetRenderPositionCount(false);
  TavRenderPositionVector positions;
  const TavTileId tileId = vectorTile->TileId();
  if (feature->EncObjl() == TavEncObjl_BRIDGE && own == 0) {
    const TavAttributePtr x = feature->encAttribute(TavEncAttributeAcronym_t_xpos);
    const TavAttributePtr y = feature->encAttribute(TavEncAttributeAcronym_t_ypos);
    if (!x.isNull() && !y.isNull()) {
      const double scale = 1.0 / 4294967296.0;
      // Each attribute is an unsigned 32-bit fraction of the whole range: 2147483648 becomes 0.5.
      // The cast keeps the low 32 bits, so a value stored as negative still lands between 0 and 1:
      // -1073741824 becomes 0.75.
      const QPointF root(double(UInt32(x->toInt64())) * scale, double(UInt32(y->toInt64())) * scale);
      const QPointF at = tileId.ToTile(root) / 256.0;
      // Only a point strictly inside this tile counts, so the other tiles in which the bridge is
      // processed do not repeat its label.
      if (at.x() > 0.0 && at.x() < 1.0 && at.y() > 0.0 && at.y() < 1.0)
        positions.push_back(TavRenderPosition{{at.x(), at.y()}, 0.0f});
    }
  }
  const TavTextJustificationType horizontal = m_horizontalJustification == 1   ? TavTextJustificationType_Centered
                                              : m_horizontalJustification == 2 ? TavTextJustificationType_Right
                                                                               : TavTextJustificationType_Left;
  TavTextVerticalJustificationType vertical = TavTextVerticalJustificationType_Top;  // 0, 3 and above
  if (m_verticalJustification == 1) vertical = TavTextVerticalJustificationType_Bottom;
  if (m_verticalJustification == 2) vertical = TavTextVerticalJustificationType_Centered;
  const RenderTextInfoPtr& info = placement(text, horizontal, vertical);  // the item takes its one share
  TavRenderItem item(featureId, feature->zOrder(), TavFeatureTypes_ENC, vectorTile->file(), info,
                     byte(m_textGrouping));
  const bool chartUp = TavS52SymbologyAssets::forceChartUp(feature);
  const bool orient = feature->hasEncAttribute(TavEncAttributeAcronym_ORIENT);
  constexpr double half = 1.5707963267948966;
  // An angle the two rules below leave as it is.
  const auto kept = [&](float angle) {
    // Minus zero equals 0.0f but differs from the plain zero the chart-up rule writes, hence the
    // test of the sign. Such an angle takes the copying path.
    if (chartUp) return angle == 0.0f && !std::signbit(angle);
    return !orient || (angle >= -half && angle <= half);
  };
  if (own > 0) {
    TavRenderPositionVectorPtr places = geometry->GetRenderPositions();
    // Nothing added and no angle turned: the geometry's places themselves, shared and not copied.
    if (positions.empty() && !places->empty() &&
        std::all_of(places->begin(), places->end(), [&](const TavRenderPosition& p) { return kept(p.angle); })) {
      // These places still belong to the geometry, so they may be shared only when no angle has to
      // change.
      item.ShareRenderPositions(std::move(places));
      vectorTile->AddEncRenderItem(std::move(item), feature);
      return;
    }
    positions.reserve(positions.size() + places->size());
    // Each place is taken by value, so that setting an angle does not reach the geometry's own
    // list.
    for (TavRenderPosition p : *places) {
      if (chartUp) p.angle = 0.0f;
      positions.push_back(p);
    }
  }
  // Reached with nothing when, for example, a bridge without positions lies outside this tile or
  // lacks one of its two attributes.
  if (positions.empty()) return;
  if (orient)
    for (TavRenderPosition& p : positions) {
      if (p.angle < -half) p.angle = float(p.angle + half);
      else if (p.angle > half) p.angle = float(p.angle - half);
    }
  item.SetRenderPositions(std::move(positions));
  vectorTile->AddEncRenderItem(std::move(item), feature);
}

}  // namespace TavLib
