// Building a feature from its stored values and answering its identity and depth questions.
#include "TavFeature.h"

#include "TavException.h"

namespace TavLib {

namespace {

constexpr UInt32 EncDepthSourcesNameIndex = 65006;  // ENC data's depth-sources attribute

const TavViewOptions& DefaultViewOptions()
{
  static const TavViewOptions defaults;
  return defaults;
}

}  // namespace

TavFeature::TavFeature(TavFeatureDefinitionPtr definition)
    : m_definition(std::move(definition)),
      m_pointDefinitionIndex(m_definition->pointDefinitionIndex()),
      m_lineDefinitionIndex(m_definition->lineDefinitionIndex()),
      m_areaDefinitionIndex(m_definition->areaDefinitionIndex()),
      m_tavDepthAttributeIterator(m_attributes.cend()),
      m_tavShallowDepthAttributeIterator(m_attributes.cend()),
      m_tavDeepDepthAttributeIterator(m_attributes.cend())
{
}

TavFeature::TavFeature(TavFeatureDefinitionPtr definition, QDataStream& attributeStream, TavDictionaryPtr dictionary,
                       TavDictionaryPtr encDictionary)
    : TavFeature(std::move(definition))
{
  takeAttributes(m_definition->decodeAttributes(attributeStream, std::move(dictionary), std::move(encDictionary)));
}

TavFeature::TavFeature(TavFeatureDefinitionPtr definition, const QByteArray& attributeData,
                       TavDictionaryPtr dictionary, TavDictionaryPtr encDictionary)
    : TavFeature(std::move(definition))
{
  takeAttributes(m_definition->decodeAttributes(attributeData, std::move(dictionary), std::move(encDictionary)));
}

TavFeature::~TavFeature() = default;

TavFeaturePtr TavFeature::Shared(TavFeature* feature)
{
  TavFeaturePtr shared(feature);
  shared->SetSelf(shared.toWeakRef());
  return shared;
}

TavFeaturePtr TavFeature::Create(TavFeatureDefinitionPtr definition, QDataStream& attributeStream,
                                 TavDictionaryPtr dictionary, TavDictionaryPtr encDictionary)
{
  return Shared(new TavFeature(std::move(definition), attributeStream, std::move(dictionary), std::move(encDictionary)));
}

TavFeaturePtr TavFeature::Create(TavFeatureDefinitionPtr definition, const QByteArray& attributeData,
                                 TavDictionaryPtr dictionary, TavDictionaryPtr encDictionary)
{
  return Shared(new TavFeature(std::move(definition), attributeData, std::move(dictionary), std::move(encDictionary)));
}

void TavFeature::takeAttributes(std::vector<TavAttributePtr> attributes)
{
  m_attributes = std::move(attributes);
  m_tavDepthAttributeIterator = m_tavShallowDepthAttributeIterator = m_tavDeepDepthAttributeIterator =
      m_attributes.cend();
  m_s52AttributesList.reserve(m_attributes.size());
  for (size_t i = 0; i < m_attributes.size(); ++i) {
    const TavAttributePtr& a = m_attributes[i];
    const Position at = m_attributes.cbegin() + qsizetype(i);
    switch (a->flags()) {
      case TavAttributeFlag_TextLabel: m_textLabelAttributeIndex = Int32(i); break;
      case TavAttributeFlag_TavDepth: m_tavDepthAttributeIterator = at; break;
      case TavAttributeFlag_TavShallowDepth: m_tavShallowDepthAttributeIterator = at; break;
      case TavAttributeFlag_TavDeepDepth: m_tavDeepDepthAttributeIterator = at; break;
      case TavAttributeFlag_CompilationScale: m_compilationScale = a->toInt(); break;
      case TavAttributeFlag_DepthSources: m_DepthSource = TavDepthSource(a->value().toInt()); break;
      case TavAttributeFlag_Point:
        if (a->toInt() != -1) m_pointDefinitionIndex = a->toInt();
        break;
      case TavAttributeFlag_Line:
        if (a->toInt() != -1) m_lineDefinitionIndex = a->toInt();
        break;
      case TavAttributeFlag_Area:
        if (a->toInt() != -1) m_areaDefinitionIndex = a->toInt();
        break;
      default:
        if (a->isEnc()) takeEncAttribute(a);
        break;
    }
  }
  const int instructions = m_definition->definition().S52SymbologyCount;
  m_s52Symbologies.reserve(size_t(instructions));
  for (int i = 0; i < instructions && i < m_definition->s52SymbologyCount(); ++i)
    m_s52Symbologies.push_back(m_definition->S52SymbologyStruct(unsigned(i)));
}

void TavFeature::takeEncAttribute(const TavAttributePtr& a)
{
  m_s52AttributesList.emplace_back(a->attributeAcronym(), a);
  // An ENC depth area carries its area definition as its (last) ENC attribute's value.
  if (isEncType() && sourceId() == TavEncObjl_DEPARE) m_areaDefinitionIndex = a->toInt();
  if (a->NameIndex() == EncDepthSourcesNameIndex) m_DepthSource = TavDepthSource(a->toInt());
}

QString TavFeature::dataCreditText(TavDictionaryPtr dictionary) const
{
  if (!hasDataCredit() || dictionary.isNull()) return {};
  return dictionary->Lookup(Int32(dataCreditIndex()));
}

TavAttributePtr TavFeature::attribute(int index) const
{
  if (index < 0 || size_t(index) >= m_attributes.size()) return {};
  return m_attributes[size_t(index)];
}

QString TavFeature::textLabel() const
{
  if (m_textLabelAttributeIndex < 0) return {};
  return m_attributes[size_t(m_textLabelAttributeIndex)]->toString();
}

TavAttributePtr TavFeature::encAttribute(TavEncAttributeAcronym acronym) const
{
  for (const TavS52Attribute& a : m_s52AttributesList)
    if (a.acronym() == acronym) return a.attribute();
  return {};
}

bool TavFeature::isEncType() const
{
  const TavFeatureTypes type = featureType();
  return (type >= TavFeatureTypes_ENC_Point && type <= TavFeatureTypes_ENC) ||
         (type >= TavFeatureTypes_ENC_DEPARE && type <= TavFeatureTypes_ENC_SOUNDG);
}

TavEncObjl TavFeature::EncObjl() const { return isEncType() ? TavEncObjl(sourceId()) : TavEncObjl_UNKNOWN; }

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

TavDepth TavFeature::engineOrEnc(Position engine, TavEncAttributeAcronym acronym) const
{
  if (!hasEnc()) return engine == m_attributes.cend() ? TavDepth() : (*engine)->toTavDepth();
  const TavAttributePtr enc = encAttribute(acronym);
  return enc.isNull() ? TavDepth() : enc->toTavDepth();
}

bool TavFeature::hasEngineOrEnc(Position engine, TavEncAttributeAcronym acronym) const
{
  return hasEnc() ? !encAttribute(acronym).isNull() : engine != m_attributes.cend();
}

bool TavFeature::hasTavDepth() const
{
  if (m_tavDepthAttributeIterator != m_attributes.cend() && (*m_tavDepthAttributeIterator)->toTavDepth().IsValid())
    return true;
  const TavAttributePtr valdco = encAttribute(TavEncAttributeAcronym_VALDCO);
  return !valdco.isNull() && valdco->toTavDepth().IsValid();
}

TavDepth TavFeature::tavDepth() const
{
  return engineOrEnc(m_tavDepthAttributeIterator, TavEncAttributeAcronym_VALDCO);
}

bool TavFeature::hasTavShallowDepth() const
{
  return hasEngineOrEnc(m_tavShallowDepthAttributeIterator, TavEncAttributeAcronym_DRVAL1);
}

TavDepth TavFeature::tavShallowDepth() const
{
  return engineOrEnc(m_tavShallowDepthAttributeIterator, TavEncAttributeAcronym_DRVAL1);
}

bool TavFeature::hasTavDeepDepth() const
{
  return hasEngineOrEnc(m_tavDeepDepthAttributeIterator, TavEncAttributeAcronym_DRVAL2);
}

TavDepth TavFeature::tavDeepDepth() const
{
  return engineOrEnc(m_tavDeepDepthAttributeIterator, TavEncAttributeAcronym_DRVAL2);
}

TavAttributeBase* TavFeature::hazard(TavAttributeFlag flag) const
{
  for (const TavAttributePtr& a : m_attributes)
    if (a->flags() == flag) return a.data();
  return nullptr;
}

TavDepth TavFeature::hazardTavDepth() const
{
  TavAttributeBase* a = hazard(TavAttributeFlag_HazardTavDepth);
  return a == nullptr ? TavDepth() : a->toTavDepth();
}

TavDepth TavFeature::hazardDepth() const
{
  TavAttributeBase* a = hazard(TavAttributeFlag_HazardDepth);
  return a == nullptr ? TavDepth() : a->toTavDepth();
}

double TavFeature::depth() const
{
  const Int32 index = m_definition->depthAttributeIndex();
  if (index < 0 || size_t(index) >= m_attributes.size()) {
    if (hasHazardDepth()) return hazardDepth().Meters();
    throw TavException("no depth??");
  }
  TavAttributeBase& a = *m_attributes[size_t(index)];
  switch (a.flags() & TavAttributeFlag_ValueType) {
    case TavAttributeFlag_Single: return double(a.toFloat());
    case TavAttributeFlag_Double: return a.toDouble();
    default: throw TavException("depths must be floating point");
  }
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
