// Building a feature from its stored values and answering its identity and depth questions.
#include "TavFeature.h"

#include <algorithm>
#include <iterator>

#include "TavAttribute.h"
#include "TavAttributeFactory.h"
#include "TavEncAttribute.h"
#include "TavFile.h"
#include "TavLittleEndian.h"
#include "TavLogging.h"
#include "TavS52SymbologyDepare02.h"
#include "TavS52SymbologyLights05.h"
#include "TavS52SymbologyObstrn06.h"
#include "TavS52SymbologyQualin01.h"
#include "TavS52SymbologyResarea03.h"
#include "TavS52SymbologySlcons03.h"
#include "TavS52SymbologyStore.h"
#include "TavS52SymbologyTopmar01.h"
#include "TavS52SymbologyWrecks04.h"

#include "TavException.h"

namespace TavLib {

namespace {

const TavViewOptions& DefaultViewOptions()
{
  static const TavViewOptions defaults;
  return defaults;
}

}  // namespace

TavFeature::TavFeature(Key, const TavFeatureSourcesPtr& sources, int definition, ReadValues read, const void* source)
    : m_sources(sources),
      m_definition(m_sources->definition(definition)),
      m_pointDefinitionIndex(m_definition->pointDefinitionIndex()),
      m_lineDefinitionIndex(m_definition->lineDefinitionIndex()),
      m_areaDefinitionIndex(m_definition->areaDefinitionIndex()),
      m_encObjl(m_definition->encObjl())
{
  const UInt32 bytes = m_definition->valueBytes();
  byte* room = m_inlineValues;
  if (bytes > InlineValueBytes) {
    m_heapValues.reset(new byte[bytes]);
    room = m_heapValues.get();
  }
  if (read(source, *m_definition, room)) m_values = room;
  takeAttributes();
}

TavFeature::~TavFeature() { dropProcedure(); }

template <typename Procedure>
TavS52Symbology* TavFeature::makeProcedure()
{
  static_assert(sizeof(Procedure) <= ProcedureRoom && alignof(Procedure) <= alignof(std::max_align_t));
  dropProcedure();
  m_s52Symbology = new (m_procedureRoom) Procedure();
  return m_s52Symbology;
}

void TavFeature::destroyProcedure()
{
  m_s52Symbology->~TavS52Symbology();
  m_s52Symbology = nullptr;
}

TavFeatureSourcesPtr TavFeature::OwnSources(TavFeatureDefinitionPtr definition, TavDictionaryPtr dictionary,
                                            TavDictionaryPtr encDictionary)
{
  return std::make_shared<const TavFeatureSources>(
      TavFeatureSources{std::move(dictionary), std::move(encDictionary), {}, std::move(definition)});
}

template <typename Read>
TavFeature::ReadValues TavFeature::Reader()
{
  return [](const void* source, TavFeatureDefinition& definition, byte* values) {
    return (*static_cast<const Read*>(source))(definition, values);
  };
}

// The sources handed on as they are: the feature's copy is their one count.
template <typename Read>
TavFeaturePtr TavFeature::Make(const TavFeatureSourcesPtr& sources, int definition, const TavArenaPtr& pool,
                               const Read& read)
{
  return TavMakeShared<TavFeature>(pool, Key(), sources, definition, Reader<Read>(),
                                   static_cast<const void*>(&read));
}

TavFeaturePtr TavFeature::Create(TavFeatureDefinitionPtr definition, QDataStream& attributeStream,
                                 TavDictionaryPtr dictionary, TavDictionaryPtr encDictionary, const TavArenaPtr& pool)
{
  return Make(OwnSources(std::move(definition), std::move(dictionary), std::move(encDictionary)), -1, pool,
              [&](TavFeatureDefinition& d, byte* values) { return d.readValues(attributeStream, values); });
}

TavFeaturePtr TavFeature::Create(TavFeatureDefinitionPtr definition, const QByteArray& attributeData,
                                 TavDictionaryPtr dictionary, TavDictionaryPtr encDictionary)
{
  return Create(std::move(definition), reinterpret_cast<const byte*>(attributeData.constData()), attributeData.size(),
                std::move(dictionary), std::move(encDictionary));
}

TavFeaturePtr TavFeature::Create(TavFeatureDefinitionPtr definition, const byte* attributeData, qint64 size,
                                 TavDictionaryPtr dictionary, TavDictionaryPtr encDictionary, const TavArenaPtr& pool)
{
  return Make(OwnSources(std::move(definition), std::move(dictionary), std::move(encDictionary)), -1, pool,
              [&](TavFeatureDefinition& d, byte* values) { return d.readValues(attributeData, size, values); });
}

TavFeaturePtr TavFeature::Create(const TavFeatureSourcesPtr& sources, int definition, QDataStream& attributeStream,
                                 const TavArenaPtr& pool)
{
  return Make(sources, definition, pool,
              [&](TavFeatureDefinition& d, byte* values) { return d.readValues(attributeStream, values); });
}

TavFeaturePtr TavFeature::Create(const TavFeatureSourcesPtr& sources, int definition, const byte* attributeData,
                                 qint64 size, const TavArenaPtr& pool)
{
  return Make(sources, definition, pool,
              [&](TavFeatureDefinition& d, byte* values) { return d.readValues(attributeData, size, values); });
}

// The class's records are asked once, by the definition: a feature reads only the values of
// the attributes found there. The point and line definitions come from the last attribute that
// gives one (its integer not -1), as the area definition.
void TavFeature::takeAttributes()
{
  if (m_values == nullptr) return;
  const TavFeatureDefinition::FeatureAttributes& at = m_definition->featureAttributes();
  if (at.compilationScale >= 0) m_compilationScale = storedInt(at.compilationScale);
  int area = -1;
  for (const TavFeatureDefinition::DefinitionAttribute& a : m_definition->definitionAttributes()) {
    const Int32 stored = a.always ? 0 : storedInt(a.index);
    if (!a.always && stored == -1) continue;
    switch (a.flags) {
      case TavAttributeFlag_Point: m_pointDefinitionIndex = stored; break;
      case TavAttributeFlag_Line: m_lineDefinitionIndex = stored; break;
      default: area = a.index; break;
    }
  }
  if (area >= 0) m_areaDefinitionIndex = toInt(area);
  if (at.depthSources >= 0) m_DepthSource = TavDepthSource(toInt(at.depthSources));
  takeDepths(at);
}

TavAttributeValue TavFeature::storedValue(int index) const
{
  const UInt16 flags = m_definition->attributes()[index].Flags;
  TavAttributeValue value;
  std::copy_n(m_values + m_definition->valueOffset(index), TavAttributeValue::Size(flags), value.bytes);
  return value;
}

Int32 TavFeature::storedInt(int index) const
{
  return TavLittleEndian::I32(m_values + m_definition->valueOffset(index));
}

template <typename Answer>
auto TavFeature::ask(int index, Answer answer) const
{
  const TavAttributeStruct& record = m_definition->attributes()[index];
  if (record.Flags & TavAttributeFlag_EncAttribute) {
    TavEncAttribute attribute(record, storedValue(index), m_sources->dictionary, m_sources->encDictionary);
    return answer(static_cast<TavAttributeBase&>(attribute));
  }
  TavAttribute attribute(record, storedValue(index), m_sources->dictionary);
  return answer(static_cast<TavAttributeBase&>(attribute));
}

int TavFeature::toInt(int index) const
{
  // an ENC number (a depth area's area definition: its last ENC attribute) without the attribute
  if (const QVariant v = plainEncVariant(index); v.isValid()) return v.toInt();
  return ask(index, [](TavAttributeBase& a) { return a.toInt(); });
}

// An ENC attribute's depth is its value in metres: a number is taken from its stored bytes as
// the attribute's variant converts it, without building the attribute (every feature asks).
TavDepth TavFeature::toTavDepth(int index) const
{
  const UInt16 flags = m_definition->attributes()[size_t(index)].Flags;
  if ((flags & TavAttributeFlag_EncAttribute) != 0 && !TavAttributeBase::IsListFlag(flags)) {
    const byte* b = m_values + m_definition->valueOffset(index);
    TavDepth depth;
    switch (flags & TavAttributeFlag_ValueType) {
      case TavAttributeFlag_Integer: depth.setMeters(double(TavLittleEndian::I32(b))); return depth;
      case TavAttributeFlag_Int64: depth.setMeters(double(TavLittleEndian::I64(b))); return depth;
      case TavAttributeFlag_Single: depth.setMeters(double(TavLittleEndian::F32(b))); return depth;
      case TavAttributeFlag_Double: depth.setMeters(TavLittleEndian::F64(b)); return depth;
      default: break;
    }
  }
  return ask(index, [](TavAttributeBase& a) { return a.toTavDepth(); });
}

int TavFeature::firstOfFlags(TavAttributeFlag flag) const
{
  const std::span<const TavAttributeStruct> records = m_definition->attributes();
  for (int i = 0; i < attributeCount(); ++i)
    if (records[i].Flags == flag) return i;
  return -1;
}

int TavFeature::findEnc(TavEncAttributeAcronym acronym, int from) const
{
  const std::span<const TavAttributeStruct> records = m_definition->attributes();
  for (int i = from; i < attributeCount(); ++i)
    if ((records[i].Flags & TavAttributeFlag_EncAttribute) != 0 &&
        TavEncAttributeAcronym(records[i].NameIndex & 0xFFFF) == acronym)
      return i;
  return -1;
}

QString TavFeature::dataCreditText(TavDictionaryPtr dictionary) const
{
  if (!hasDataCredit() || dictionary.isNull()) return {};
  return dictionary->Lookup(Int32(dataCreditIndex()));
}

TavAttributePtr TavFeature::attribute(int index) const
{
  if (index < 0 || index >= attributeCount()) return {};
  return TavAttributeFactory::Create(m_definition->attributes()[index], storedValue(index), m_sources->dictionary,
                                     m_sources->encDictionary);
}

std::vector<TavAttributePtr> TavFeature::attributes() const
{
  std::vector<TavAttributePtr> all;
  all.reserve(size_t(attributeCount()));
  for (int i = 0; i < attributeCount(); ++i) all.push_back(attribute(i));
  return all;
}

QString TavFeature::textLabel() const
{
  const Int32 label = attributeCount() > 0 ? m_definition->featureAttributes().textLabel : -1;
  if (label < 0) return {};
  return ask(label, [](TavAttributeBase& a) { return a.toString(); });
}

TavAttributePtr TavFeature::encAttribute(TavEncAttributeAcronym acronym) const
{
  const int index = firstEnc(acronym);
  return index < 0 ? TavAttributePtr() : attribute(index);
}

const byte* TavFeature::plainEncNumber(int index, UInt16 type) const
{
  const UInt16 flags = m_definition->attributes()[size_t(index)].Flags;
  if ((flags & TavAttributeFlag_EncAttribute) == 0 || TavAttributeBase::IsListFlag(flags)) return nullptr;
  if ((flags & TavAttributeFlag_ValueType) != type) return nullptr;
  return m_values + m_definition->valueOffset(index);
}

QVariant TavFeature::plainEncVariant(int index) const
{
  const UInt16 flags = m_definition->attributes()[size_t(index)].Flags;
  if ((flags & TavAttributeFlag_EncAttribute) == 0 || TavAttributeBase::IsListFlag(flags)) return {};
  const byte* b = m_values + m_definition->valueOffset(index);
  switch (flags & TavAttributeFlag_ValueType) {
    case TavAttributeFlag_Integer: return int(TavLittleEndian::I32(b));
    case TavAttributeFlag_Int64: return qlonglong(TavLittleEndian::I64(b));
    case TavAttributeFlag_Single: return TavLittleEndian::F32(b);
    case TavAttributeFlag_Double: return TavLittleEndian::F64(b);
    default: return {};
  }
}

// A number is read from the stored bytes, as the attribute's variant gives it, without building
// the attribute: the procedures ask several of every feature, many in another type than stored
// (a sector's limits, an orientation: reals asked as integers). A number of its own type is
// taken as it is; another converts as the variant converts it.
std::optional<int> TavFeature::encInt(TavEncAttributeAcronym acronym) const
{
  const int index = firstEnc(acronym);
  if (index < 0) return std::nullopt;
  if (const byte* b = plainEncNumber(index, TavAttributeFlag_Integer)) return int(TavLittleEndian::I32(b));
  if (const QVariant v = plainEncVariant(index); v.isValid()) return v.toInt();
  return ask(index, [](TavAttributeBase& a) { return a.toInt(); });
}

std::optional<float> TavFeature::encFloat(TavEncAttributeAcronym acronym) const
{
  const int index = firstEnc(acronym);
  if (index < 0) return std::nullopt;
  if (const byte* b = plainEncNumber(index, TavAttributeFlag_Single)) return TavLittleEndian::F32(b);
  if (const QVariant v = plainEncVariant(index); v.isValid()) return v.toFloat();
  return ask(index, [](TavAttributeBase& a) { return a.toFloat(); });
}

std::optional<double> TavFeature::encDouble(TavEncAttributeAcronym acronym) const
{
  const int index = firstEnc(acronym);
  if (index < 0) return std::nullopt;
  if (const byte* b = plainEncNumber(index, TavAttributeFlag_Double)) return TavLittleEndian::F64(b);
  // a single widens exactly, as its variant widens it
  if (const byte* b = plainEncNumber(index, TavAttributeFlag_Single)) return double(TavLittleEndian::F32(b));
  if (const QVariant v = plainEncVariant(index); v.isValid()) return v.toDouble();
  return ask(index, [](TavAttributeBase& a) { return a.toDouble(); });
}

// A plain text (no list) is its index's entry in the text dictionary, as the attribute looks it
// up when asked: none for a negative index or without a dictionary.
std::optional<QString> TavFeature::encString(TavEncAttributeAcronym acronym) const
{
  const int index = firstEnc(acronym);
  if (index < 0) return std::nullopt;
  if (const QVariant v = plainEncVariant(index); v.isValid()) return v.toString();
  if (const byte* b = plainEncNumber(index, TavAttributeFlag_String)) {
    const Int32 entry = TavLittleEndian::I32(b);
    const TavDictionaryPtr& dictionary = m_sources->dictionary;
    return entry >= 0 && !dictionary.isNull() ? dictionary->Lookup(entry) : QString();
  }
  return ask(index, [](TavAttributeBase& a) { return a.toString(); });
}

std::optional<int> TavFeature::encValueType(TavEncAttributeAcronym acronym) const
{
  const int index = firstEnc(acronym);
  if (index < 0) return std::nullopt;
  return m_definition->attributes()[size_t(index)].Flags & TavAttributeFlag_ValueType;
}

bool TavFeature::visitEnc(TavEncAttributeAcronym acronym, void (*use)(void*, TavAttributeBase&), void* kept) const
{
  const int index = firstEnc(acronym);
  if (index < 0) return false;
  ask(index, [&](TavAttributeBase& a) { use(kept, a); });
  return true;
}

TavDepth TavFeature::encTavDepth(TavEncAttributeAcronym acronym) const { return depthAt(firstEnc(acronym)); }


bool TavFeature::isEncObjlNavAid() const
{
  switch (EncObjl()) {
    case TavEncObjl_BCNCAR:
    case TavEncObjl_BCNISD:
    case TavEncObjl_BCNLAT:
    case TavEncObjl_BCNSAW:
    case TavEncObjl_BCNSPP:
    case TavEncObjl_BOYCAR:
    case TavEncObjl_BOYINB:
    case TavEncObjl_BOYISD:
    case TavEncObjl_BOYLAT:
    case TavEncObjl_BOYSAW:
    case TavEncObjl_BOYSPP:
    case TavEncObjl_DAYMAR: return true;
    default: return false;
  }
}

bool TavFeature::isEncGroup1Feature() const
{
  const byte flags = featureDefinitionFlags();
  return flags == TavFeatureDefinitionFlags_ENC_Group1_Land || flags == TavFeatureDefinitionFlags_ENC_Group1_Water ||
         flags == TavFeatureDefinitionFlags_ENC_Group1_Structures;
}

// With S-52 instructions the S-57 depths, without them the engine's.
// Each depth attribute is decoded once, the VALDCO only when it is asked.
void TavFeature::takeDepths(const TavFeatureDefinition::FeatureAttributes& at)
{
  const bool s57 = hasEnc();
  const TavDepth engine = depthAt(at.tavDepth);
  const TavDepth valdco = s57 || !engine.IsValid() ? depthAt(at.valdco) : TavDepth();
  m_depths.hasDepth = engine.IsValid() || valdco.IsValid();
  m_depths.depth = s57 ? valdco : engine;
  const Int32 shallow = s57 ? at.drval1 : at.tavShallowDepth;
  const Int32 deep = s57 ? at.drval2 : at.tavDeepDepth;
  m_depths.hasShallow = shallow >= 0;
  m_depths.shallow = depthAt(shallow);
  m_depths.hasDeep = deep >= 0;
  m_depths.deep = depthAt(deep);
}

bool TavFeature::hasHazardTavDepth() const { return firstOfFlags(TavAttributeFlag_HazardTavDepth) >= 0; }

TavDepth TavFeature::hazardTavDepth() const
{
  const int index = firstOfFlags(TavAttributeFlag_HazardTavDepth);
  return index < 0 ? TavDepth() : toTavDepth(index);
}

bool TavFeature::hasHazardDepth() const { return firstOfFlags(TavAttributeFlag_HazardDepth) >= 0; }

TavDepth TavFeature::hazardDepth() const
{
  const int index = firstOfFlags(TavAttributeFlag_HazardDepth);
  return index < 0 ? TavDepth() : toTavDepth(index);
}

double TavFeature::depth() const
{
  const Int32 index = m_definition->depthAttributeIndex();
  if (index < 0 || index >= attributeCount()) {
    if (hasHazardDepth()) return hazardDepth().Meters();
    throw TavException("no depth??");
  }
  return ask(index, [](TavAttributeBase& a) {
    switch (a.flags() & TavAttributeFlag_ValueType) {
      case TavAttributeFlag_Single: return double(a.toFloat());
      case TavAttributeFlag_Double: return a.toDouble();
      default: throw TavException("depths must be floating point");
    }
  });
}

bool TavFeature::shouldDrawContour(const TavViewOptionsPtr& viewOptions) const
{
  const TavViewOptions& options = viewOptions.isNull() ? DefaultViewOptions() : *viewOptions;
  const QList<TavDepthRange> ranges = options.getDepthFilters(featureType());
  const TavDepth offset = options.offset();
  const TavDepth shallow = hasTavShallowDepth() ? tavShallowDepth() + offset : TavDepth();
  const TavDepth deep = hasTavDeepDepth() ? tavDeepDepth() + offset : TavDepth();
  TavDepth contour;
  if (m_definition->depthAttributeIndex() >= 0)
    contour = TavDepth::FromMeters(depth()) + offset;
  else if (hasTavDepth())
    contour = tavDepth() + offset;
  if (contour < 0) return false;  // above the datum
  if (ranges.isEmpty()) return true;
  for (const TavDepthRange& range : ranges)
    for (const TavDepth& d : {contour, shallow, deep})
      if (d.IsValid() && range.contains(d)) return true;
  return false;
}

}  // namespace TavLib

// Drawing: visibility, pre-rendering and rendering.

namespace TavLib {

namespace {

bool PointLike(TavGeometryType type)
{
  switch (type) {
    case TavGeometryType_Point:
    case TavGeometryType_Sounding:
    case TavGeometryType_Point63:
    case TavGeometryType_Sounding63:
    case TavGeometryType_VirtualPoint:
    case TavGeometryType_VirtualSounding:
    case TavGeometryType_VirtualPoint63:
    case TavGeometryType_VirtualSounding63:
      return true;
    default:
      return false;
  }
}

bool HdShown(const TavViewOptionsPtr& viewOptions) { return (viewOptions->getDepthSources() & TavDepthSource_HD) != 0; }
bool EncShown(const TavViewOptionsPtr& viewOptions)
{
  return (viewOptions->getDepthSources() & TavDepthSource_ENC) != 0;
}

bool DrawGeometry(QPainter& painter, double scaleFactor, const TavRenderAssetsPtr& renderAssets,
                  const TavFeaturePtr& feature, const TavGeometryPtr& geometry,
                  const TavTileRenderAssetsPtr& tileRenderAssets, const TavContextPtr& context, int pass)
{
  if (geometry != nullptr) geometry->Render(painter, scaleFactor, renderAssets, feature, tileRenderAssets, context, pass);
  return true;
}

}  // namespace

bool TavFeature::hdHidden(const TavSettingsPtr& settings, const TavViewOptionsPtr& viewOptions) const
{
  return hasHDDepthSource() && !(settings->renderFishing() && HdShown(viewOptions));
}

bool TavFeature::isVisible(const TavContextPtr& context, const TavGeometryPtr& geometry) const
{
  if (minLevel() > context->level()) return false;
  if (hdHidden(context->settings(), context->viewOptions())) return false;
  bool decided = false;
  const bool visible = typeRuleVisible(context, geometry, decided);
  return decided ? visible : generalRuleVisible(context, geometry);
}

bool TavFeature::typeRuleVisible(const TavContextPtr& context, const TavGeometryPtr&, bool& decided) const
{
  const TavViewOptionsPtr& view = context->viewOptions();
  decided = true;
  switch (featureType()) {
    case TavFeatureTypes_DepthSounding:
    case TavFeatureTypes_DepthContour:
    case TavFeatureTypes_ENC_DEPARE:
      return true;
    case TavFeatureTypes_ENC_DEPCNT:
      return EncShown(view) && shouldDrawContour(view);
    case TavFeatureTypes_ExternalBoundary:
    case TavFeatureTypes_TarnvaleLand:
      return HdShown(view);
    case TavFeatureTypes_InternalBoundary:
      return hasHDDepthSource() && view->useFishingBoundaries() && HdShown(view);
    case TavFeatureTypes_TarnvaleContour: {
      const TavPresentationPtr& presentation = context->presentation();
      const TavContourIntervalSetCheckerPtr checker = presentation->tavContourIntervalSetChecker();
      if (HdShown(view) && hasTavDepth() && presentation->hasContourIntervals() && !checker.isNull() &&
          !checker->shouldDrawContour(tavDepth(), context->level()))
        return false;
      break;
    }
    default:
      break;
  }
  decided = false;
  return false;
}

bool TavFeature::generalRuleVisible(const TavContextPtr& context, const TavGeometryPtr& geometry) const
{
  const TavViewOptionsPtr& view = context->viewOptions();
  if (hasTavDepth() && geometry != nullptr && PointLike(geometry->Type())) {
    const TavDepth d = tavDepth();
    const QList<TavDepthRange> filters = view->getEncDepthFilters(UInt16(EncObjl()));
    if (d.IsValid() && !filters.isEmpty() &&
        std::none_of(filters.begin(), filters.end(), [&d](const TavDepthRange& r) { return r.contains(d); }))
      return false;
  }
  if (featureType() == TavFeatureTypes_TarnvaleContour || EncObjl() == TavEncObjl_DEPCNT) {
    if (!view->GetContourLinesVisibility()) return false;
    if (hasTavDepth() && tavDepth() + view->offset() < 0) return false;
    if (!shouldDrawContour(view)) return false;
  }
  const TavFeatureTypes type = featureType();
  if (type == TavFeatureTypes_TideStation || type == TavFeatureTypes_CurrentStation ||
      type == TavFeatureTypes_TideCurrentStation)
    return view->tideStationsVisible();
  return true;
}

bool TavFeature::displayCategoriesHide(const TavRenderAssetsPtr& renderAssets,
                                       const TavBaseVectorTilePtr& vectorTile) const
{
  const TavViewOptionsPtr view = renderAssets->viewOptions();
  const QSharedPointer<TavFile> file = vectorTile.isNull() ? QSharedPointer<TavFile>() : vectorTile->file().toStrongRef();
  const UInt32 mask =
      file.isNull() ? 0
                    : file->GetFeatureCategories()->maskByCategories(TavQuilbaFeatureCategories(view->getDisplayCategories()));
  return (categories() & mask) == 0 && !view->forcedHazards();
}

TavS52Symbology* TavFeature::makeConditionalProcedure(const TavGeometryPtr& geometry)
{
  const TavEncObjl objl = EncObjl();
  switch (!geometry ? TavGeometryType_None : geometry->Type()) {
    case TavGeometryType_Line:
      if (objl == TavEncObjl_LNDARE || objl == TavEncObjl_COALNE) return makeProcedure<TavS52SymbologyQualin01>();
      if (objl == TavEncObjl_SLCONS) return makeProcedure<TavS52SymbologySlcons03>();
      break;
    case TavGeometryType_Area:
      if (objl == TavEncObjl_RESARE && getEncSymbology().size() == 1)
        return makeProcedure<TavS52SymbologyResarea03>();
      if (objl == TavEncObjl_DEPARE || objl == TavEncObjl_DRGARE) return makeProcedure<TavS52SymbologyDepare02>();
      if (objl == TavEncObjl_OBSTRN || objl == TavEncObjl_UWTROC) return makeProcedure<TavS52SymbologyObstrn06>();
      if (objl == TavEncObjl_WRECKS) return makeProcedure<TavS52SymbologyWrecks04>();
      if (objl == TavEncObjl_SLCONS) return makeProcedure<TavS52SymbologySlcons03>();
      break;
    case TavGeometryType_Point:
      if (objl == TavEncObjl_TOPMAR) return makeProcedure<TavS52SymbologyTopmar01>();
      if (objl == TavEncObjl_LIGHTS) return makeProcedure<TavS52SymbologyLights05>();
      if ((objl == TavEncObjl_OBSTRN || objl == TavEncObjl_UWTROC) && !getEncSymbology().empty() &&
          getEncSymbology().front().Command == TavS52SymbologyCommand_CS)
        return makeProcedure<TavS52SymbologyObstrn06>();
      if (objl == TavEncObjl_WRECKS) return makeProcedure<TavS52SymbologyWrecks04>();
      break;
    default:
      break;
  }
  return nullptr;
}

bool TavFeature::PreRender(const TavFeaturePtr& me, Int32 id, const TavRenderAssetsPtr& renderAssets,
                           const TavGeometryPtr& geometry, const TavBaseVectorTilePtr& vectorTile, const QTransform&,
                           double encScaleFactor)
{
  Q_ASSERT(me.get() == this);
  QMutexLocker lock(&m_drawMutex);
  if (hdHidden(renderAssets->settings(), renderAssets->viewOptions())) return true;
  if (categoriesHidden(renderAssets, vectorTile)) return true;
  if (featureType() == TavFeatureTypes_ENC_DEPARE) {
    makeProcedure<TavS52SymbologyDepare02>();
    try {
      m_s52Symbology->PreRender(id, renderAssets, me, geometry, vectorTile, encScaleFactor);
    } catch (const TavException& e) {
      ReportS52Failure(QStringLiteral("procedure of class %1").arg(int(EncObjl())), e);
    }
    return true;
  }
  if (isInternalBoundary() || isExternalBoundary()) return true;
  if (!hasEnc()) return false;
  if (makeConditionalProcedure(geometry) != nullptr) {
    try {
      m_s52Symbology->PreRender(id, renderAssets, me, geometry, vectorTile, encScaleFactor);
    } catch (const TavException& e) {
      ReportS52Failure(QStringLiteral("procedure of class %1").arg(int(EncObjl())), e);
    }
    return true;
  }
  for (const TavS52SymbologyStruct& instruction : getEncSymbology()) {
    // A malformed instruction draws nothing; the feature's other instructions and every other
    // feature go on.
    try {
      if (const TavS52SymbologyPtr& object = TavS52SymbologyStore::instance()->Get(instruction, renderAssets))
        object->PreRender(id, renderAssets, me, geometry, vectorTile, encScaleFactor);
    } catch (const TavException& e) {
      ReportS52Failure(TavS52SymbologyStore::FailureKey(instruction, renderAssets), e);
    }
  }
  return true;
}

void TavFeature::renderProcedure(QPainter& painter, double scaleFactor, const TavRenderAssetsPtr& renderAssets,
                                 const TavFeaturePtr& me, const TavGeometryPtr& geometry,
                                 const TavTileRenderAssetsPtr& tileRenderAssets, const TavContextPtr& context)
{
  try {
    m_s52Symbology->Render(painter, scaleFactor, renderAssets, me, geometry, tileRenderAssets, context);
  } catch (const TavException& e) {
    ReportS52Failure(QStringLiteral("procedure of class %1").arg(int(EncObjl())), e);
  }
}

void TavFeature::ReportS52Failure(const QString& key, const TavException& e)
{
  if (TavS52SymbologyStore::instance()->FirstFailure(key + QStringLiteral(": ") + QString::fromUtf8(e.what())))
    qCDebug(TavLib::tavLog) << "S-52 instruction" << key << "not drawn:" << e.what();
}

bool TavFeature::Render(const TavFeaturePtr& me, QPainter& painter, double scaleFactor,
                        const TavRenderAssetsPtr& renderAssets, const TavGeometryPtr& geometry,
                        const TavTileRenderAssetsPtr& tileRenderAssets, const TavContextPtr& context)
{
  Q_ASSERT(me.get() == this);
  QMutexLocker lock(&m_drawMutex);
  switch (featureType()) {
    case TavFeatureTypes_DepthContour:
    case TavFeatureTypes_TarnvaleContour:
    case TavFeatureTypes_ENC_DEPCNT:
    case TavFeatureTypes_ExternalBoundary:
    case TavFeatureTypes_InternalBoundary:
      return DrawGeometry(painter, scaleFactor, renderAssets, me, geometry, tileRenderAssets, context, 1);
    case TavFeatureTypes_TarnvaleLand:
      return DrawGeometry(painter, scaleFactor, renderAssets, me, geometry, tileRenderAssets, context, 0);
    case TavFeatureTypes_ENC_DEPARE:
      if (m_s52Symbology != nullptr) {
        renderProcedure(painter, scaleFactor, renderAssets, me, geometry, tileRenderAssets, context);
        return true;
      }
      return DrawGeometry(painter, scaleFactor, renderAssets, me, geometry, tileRenderAssets, context, 0);
    default:
      return renderEnc(painter, scaleFactor, renderAssets, me, geometry, tileRenderAssets, context);
  }
}

// Render draws the types its switch names; any other only through its ENC symbology.
bool TavFeature::mayDrawItself() const
{
  static constexpr int drawnTypes[] = {TavFeatureTypes_DepthContour,    TavFeatureTypes_TarnvaleContour,
                                       TavFeatureTypes_ENC_DEPCNT,      TavFeatureTypes_ExternalBoundary,
                                       TavFeatureTypes_InternalBoundary, TavFeatureTypes_TarnvaleLand,
                                       TavFeatureTypes_ENC_DEPARE};
  return hasEnc() || std::find(std::begin(drawnTypes), std::end(drawnTypes), featureType()) != std::end(drawnTypes);
}

bool TavFeature::renderEnc(QPainter& painter, double scaleFactor, const TavRenderAssetsPtr& renderAssets,
                           const TavFeaturePtr& me, const TavGeometryPtr& geometry,
                           const TavTileRenderAssetsPtr& tileRenderAssets, const TavContextPtr& context)
{
  if (!hasEnc() || !renderAssets->settings()->renderENC()) return false;
  if (!isEncType())
    return renderInstructions(painter, scaleFactor, renderAssets, me, geometry, tileRenderAssets, context);
  const bool procedure = m_s52Symbology != nullptr;
  const auto drawProcedure = [&] {
    renderProcedure(painter, scaleFactor, renderAssets, me, geometry, tileRenderAssets, context);
    return true;
  };
  const auto drawGeometry = [&] {
    return DrawGeometry(painter, scaleFactor, renderAssets, me, geometry, tileRenderAssets, context, 0);
  };
  switch (EncObjl()) {
    case TavEncObjl_LNDARE:
    case TavEncObjl_BRIDGE:
    case TavEncObjl_COALNE:
    case TavEncObjl_RESARE:
      if (procedure) return drawProcedure();
      return renderInstructions(painter, scaleFactor, renderAssets, me, geometry, tileRenderAssets, context);
    case TavEncObjl_DEPARE:
    case TavEncObjl_DRGARE:
      return procedure ? drawProcedure() : drawGeometry();
    case TavEncObjl_DEPCNT:
      return drawGeometry();
    case TavEncObjl_LIGHTS:
    case TavEncObjl_OBSTRN:
    case TavEncObjl_TOPMAR:
    case TavEncObjl_WRECKS:
      return procedure ? drawProcedure() : true;
    case TavEncObjl_SLCONS:
      if (procedure) return drawProcedure();
      return !geometry || geometry->isPoint() ? true : drawGeometry();
    default:
      return renderInstructions(painter, scaleFactor, renderAssets, me, geometry, tileRenderAssets, context);
  }
}

bool TavFeature::renderInstructions(QPainter& painter, double scaleFactor, const TavRenderAssetsPtr& renderAssets,
                                    const TavFeaturePtr& me, const TavGeometryPtr& geometry,
                                    const TavTileRenderAssetsPtr& tileRenderAssets, const TavContextPtr& context)
{
  for (const TavS52SymbologyStruct& instruction : getEncSymbology()) {
    try {
      if (const TavS52SymbologyPtr& object = TavS52SymbologyStore::instance()->Get(instruction, renderAssets))
        object->Render(painter, scaleFactor, renderAssets, me, geometry, tileRenderAssets, context);
    } catch (const TavException& e) {
      ReportS52Failure(TavS52SymbologyStore::FailureKey(instruction, renderAssets), e);
    }
  }
  return true;
}

}  // namespace TavLib
