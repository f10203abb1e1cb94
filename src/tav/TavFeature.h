// One chart feature: its class's definition and its own attribute values, kept as stored and
// decoded when asked (an attribute object made per request). It
// answers its drawing indexes, its S-57 object class, and every question about its depths:
// engine depths, shallow and deep depths, hazard depths, the plain depth value and whether a
// depth contour passes the view's depth filters. Made only through Create, shared by the
// feature cache and the vector objects; nothing but its conditional symbology changes after.
// A feature table's features come from a pool of the table's (one piece each, reused).
#pragma once

#include <QByteArray>
#include <QMutex>
#include <QSharedPointer>
#include <QString>
#include <QWeakPointer>

#include <cstddef>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "TavArena.h"
#include "TavAttributeBase.h"
#include "TavBaseVectorTile.h"
#include "TavContext.h"
#include "TavGeometryInterface.h"
#include "TavDepth.h"
#include "TavEncObjl.h"
#include "TavFeatureDefinition.h"
#include "TavFeatureTableInterface.h"
#include "TavException.h"
#include "TavS52Symbology.h"
#include "TavViewOptions.h"

class QDataStream;
class QTransform;

namespace TavLib {

// What the features of one table share: the dictionaries their values decode with and the
// table's definitions, which keep each feature's own alive. One shared count a feature, where
// a pointer of its own to each was three counts of two (made and let go thousands a frame).
// Never changed once made.
struct TavFeatureSources {
  TavDictionaryPtr dictionary;
  TavDictionaryPtr encDictionary;
  QList<TavFeatureDefinitionPtr> definitions;
  TavFeatureDefinitionPtr own;  // the definition of a feature made on its own, at -1

  const TavFeatureDefinitionPtr& definition(int at) const { return at < 0 ? own : definitions.at(at); }
};
using TavFeatureSourcesPtr = std::shared_ptr<const TavFeatureSources>;

class TavFeature : public std::enable_shared_from_this<TavFeature> {
 public:
  // The definition's decoding and the attribute factory's errors pass through; no feature is
  // made then. The feature and its count are a piece of `pool` when given.
  static TavFeaturePtr Create(TavFeatureDefinitionPtr definition, QDataStream& attributeStream,
                              TavDictionaryPtr dictionary, TavDictionaryPtr encDictionary,
                              const TavArenaPtr& pool = {});
  static TavFeaturePtr Create(TavFeatureDefinitionPtr definition, const QByteArray& attributeData,
                              TavDictionaryPtr dictionary, TavDictionaryPtr encDictionary);
  // The same from `size` bytes of values in memory.
  static TavFeaturePtr Create(TavFeatureDefinitionPtr definition, const byte* attributeData, qint64 size,
                              TavDictionaryPtr dictionary, TavDictionaryPtr encDictionary,
                              const TavArenaPtr& pool = {});
  // A table's forms: the definition at `definition` of the sources' definitions.
  static TavFeaturePtr Create(const TavFeatureSourcesPtr& sources, int definition, QDataStream& attributeStream,
                              const TavArenaPtr& pool);
  static TavFeaturePtr Create(const TavFeatureSourcesPtr& sources, int definition, const byte* attributeData,
                              qint64 size, const TavArenaPtr& pool);
  // Only Create makes the key: the feature and its shared count are one allocation.
  class Key {
    friend class TavFeature;
    Key() = default;
  };
  // Puts the definition's valueBytes() of values at `values`, from what `source` names; false
  // without attributes. The definition's reading errors pass through.
  using ReadValues = bool (*)(const void* source, TavFeatureDefinition& definition, byte* values);
  // The values are read straight into the feature's own room.
  TavFeature(Key, const TavFeatureSourcesPtr& sources, int definition, ReadValues read, const void* source);
  ~TavFeature();
  TavFeature(const TavFeature&) = delete;
  TavFeature& operator=(const TavFeature&) = delete;

  // The definition's values.
  const TavFeatureDefinitionPtr& definition() const { return m_definition; }
  QString name() const { return m_definition->name(); }
  QString featureName() const { return m_definition->featureName(); }
  UInt32 nameIndex() const { return m_definition->nameIndex(); }
  UInt32 attributionIndex() const { return m_definition->attributionIndex(); }
  float priority() const { return m_definition->priority(); }
  TavFeatureTypes featureType() const { return m_definition->featureType(); }
  sbyte minLevel() const { return m_definition->minLevel(); }
  sbyte maxLevel() const { return m_definition->maxLevel(); }
  UInt32 categories() const { return m_definition->categories(); }
  UInt32 findNearestCategories() const { return m_definition->findNearestCategories(); }
  float zOrder() const { return m_definition->zorder(); }
  byte queryFlags() const { return m_definition->queryFlags(); }
  TavRenderFlags renderFlags() const { return m_definition->renderFlags(); }
  TavFeatureDefinitionFlags featureDefinitionFlags() const { return m_definition->featureDefinitionFlags(); }
  UInt16 sourceId() const { return m_definition->sourceId(); }
  UInt32 dataCreditIndex() const { return m_definition->dataCreditIndex(); }
  Int32 hazardPointDefinitionIndex() const { return m_definition->hazardPointDefinitionIndex(); }
  Int32 hazardLineDefinitionIndex() const { return m_definition->hazardLineDefinitionIndex(); }
  Int32 hazardAreaDefinitionIndex() const { return m_definition->hazardAreaDefinitionIndex(); }
  bool hasCategories() const { return categories() != 0; }
  bool hasFeatureName() const { return m_definition->featureNameIndex() >= 0; }
  bool hasDepth() const { return m_definition->depthAttributeIndex() >= 0; }
  bool hasHazardPoint() const { return hazardPointDefinitionIndex() >= 0; }
  bool hasHazardLine() const { return hazardLineDefinitionIndex() >= 0; }
  bool hasAreaLine() const { return hazardAreaDefinitionIndex() >= 0; }
  bool hasDataCredit() const { return dataCreditIndex() != 0xFFFFFFFFu; }
  // The data-credit text; null without a credit or a dictionary.
  QString dataCreditText(TavDictionaryPtr dictionary) const;

  // The feature's own data.
  Int32 pointDefinitionIndex() const { return m_pointDefinitionIndex; }
  Int32 lineDefinitionIndex() const { return m_lineDefinitionIndex; }
  Int32 areaDefinitionIndex() const { return m_areaDefinitionIndex; }
  Int32 colorDefinitionIndex() const { return m_colorDefinitionIndex; }
  Int32 textDefinitionIndex() const { return m_textDefinitionIndex; }
  Int32 compilationScale() const { return m_compilationScale; }
  int attributeCount() const { return m_values ? m_definition->attributesCount() : 0; }
  // Decoded from the stored values on each call; empty for a position outside the attributes.
  TavAttributePtr attribute(int index) const;
  // Every attribute, in definition order, decoded afresh.
  std::vector<TavAttributePtr> attributes() const;
  // The text label's text; null without a label.
  QString textLabel() const;
  bool hasEnc() const { return !m_definition->s52Instructions().empty(); }
  std::span<const TavS52SymbologyStruct> getEncSymbology() const { return m_definition->s52Instructions(); }
  // The first S-57 attribute of the code, decoded afresh; empty when the feature has none.
  TavAttributePtr encAttribute(TavEncAttributeAcronym acronym) const;
  // The same attribute's answers decoded on the stack, without an attribute object: the S-52
  // procedures ask several of every feature they prepare. Empty (an invalid depth) without it.
  bool hasEncAttribute(TavEncAttributeAcronym acronym) const { return firstEnc(acronym) >= 0; }
  std::optional<int> encInt(TavEncAttributeAcronym acronym) const;
  std::optional<float> encFloat(TavEncAttributeAcronym acronym) const;
  std::optional<double> encDouble(TavEncAttributeAcronym acronym) const;
  std::optional<QString> encString(TavEncAttributeAcronym acronym) const;
  // Its flags' value type (a list's too), as the attribute's valueType() gives it.
  std::optional<int> encValueType(TavEncAttributeAcronym acronym) const;
  TavDepth encTavDepth(TavEncAttributeAcronym acronym) const;
  // Hands the attribute, decoded on the stack, to `use`; false without one.
  template <typename Use>
  bool withEncAttribute(TavEncAttributeAcronym acronym, Use&& use) const
  {
    using Kept = std::remove_reference_t<Use>;
    return visitEnc(acronym, [](void* kept, TavAttributeBase& a) { (*static_cast<Kept*>(kept))(a); }, &use);
  }
  TavFeaturePtr self() const { return std::const_pointer_cast<TavFeature>(weak_from_this().lock()); }
  // The conditional procedure the last PreRender made, kept inside the feature; null before.
  TavS52Symbology* s52Symbology() const { return m_s52Symbology; }

  // S-57 identity: the definition's SourceId for the ENC feature types.
  TavEncObjl EncObjl() const { return m_encObjl; }
  bool hasEncObjl() const { return EncObjl() != TavEncObjl_UNKNOWN; }
  bool isEncObjlNavAid() const;
  bool hasEncDepthArea() const { return EncObjl() == TavEncObjl_DEPARE; }
  bool hasEncDepthContours() const { return EncObjl() == TavEncObjl_DEPCNT; }
  // Exactly one of the group-1 flags.
  bool isEncGroup1Feature() const;
  bool isEncGroup1Land() const { return (featureDefinitionFlags() & TavFeatureDefinitionFlags_ENC_Group1_Land) != 0; }
  bool isEncGroup1Water() const { return (featureDefinitionFlags() & TavFeatureDefinitionFlags_ENC_Group1_Water) != 0; }
  bool isEncGroup1Structure() const
  {
    return (featureDefinitionFlags() & TavFeatureDefinitionFlags_ENC_Group1_Structures) != 0;
  }

  // Depth sources, boundaries and filters.
  TavDepthSource depthSource() const { return m_DepthSource; }
  bool hasEncDepthSource() const { return (m_DepthSource & TavDepthSource_ENC) != 0; }
  bool hasHDDepthSource() const { return (m_DepthSource & TavDepthSource_HD) != 0; }
  bool isInternalBoundary() const { return hasHDDepthSource() && featureType() == TavFeatureTypes_InternalBoundary; }
  bool isExternalBoundary() const { return hasHDDepthSource() && featureType() == TavFeatureTypes_ExternalBoundary; }
  bool hasDepthFilter() const { return renderFlags() == TavRenderFlags_DepthFilter; }

  // Engine depths: the engine's attributes for a feature without S-52 instructions, the S-57
  // VALDCO, DRVAL1 and DRVAL2 for one with them. hasTavDepth asks for a valid depth from either
  // source; the shallow and deep forms ask only whether the attribute is there.
  bool hasTavDepth() const { return m_depths.hasDepth; }
  TavDepth tavDepth() const { return m_depths.depth; }
  bool hasTavShallowDepth() const { return m_depths.hasShallow; }
  TavDepth tavShallowDepth() const { return m_depths.shallow; }
  bool hasTavDeepDepth() const { return m_depths.hasDeep; }
  TavDepth tavDeepDepth() const { return m_depths.deep; }
  bool hasHazardTavDepth() const;
  TavDepth hazardTavDepth() const;
  bool hasHazardDepth() const;
  TavDepth hazardDepth() const;
  // The depth attribute's value as stored, or the hazard depth in metres. TavException "no
  // depth??" without either, "depths must be floating point" for a value not single or double.
  double depth() const;
  // Whether a depth contour passes the view's depth filters for its feature type.
  bool shouldDrawContour(const TavViewOptionsPtr& viewOptions) const;

  // Drawing. isVisible decides whether the feature is shown in the context for the geometry;
  // PreRender prepares its S-52 symbology (a conditional procedure of its own, or the shared
  // instruction objects); Render draws it. PreRender and Render of one feature never overlap.
  // `me` is the caller's shared pointer to this feature, handed on to the symbology (which may
  // keep it): a caller that holds it spares the lock of the feature's weak self that the forms
  // without it take.
  bool isVisible(const TavContextPtr& context, const TavGeometryPtr& geometry) const;
  bool PreRender(const TavFeaturePtr& me, Int32 id, const TavRenderAssetsPtr& renderAssets,
                 const TavGeometryPtr& geometry, const TavBaseVectorTilePtr& vectorTile, const QTransform& transform,
                 double encScaleFactor);
  bool PreRender(Int32 id, const TavRenderAssetsPtr& renderAssets, const TavGeometryPtr& geometry,
                 const TavBaseVectorTilePtr& vectorTile, const QTransform& transform, double encScaleFactor)
  {
    return PreRender(self(), id, renderAssets, geometry, vectorTile, transform, encScaleFactor);
  }
  // False when Render draws nothing whatever it is given: a feature of no drawing type of its
  // own and without ENC symbology.
  bool mayDrawItself() const;
  bool Render(const TavFeaturePtr& me, QPainter& painter, double scaleFactor, const TavRenderAssetsPtr& renderAssets,
              const TavGeometryPtr& geometry, const TavTileRenderAssetsPtr& tileRenderAssets,
              const TavContextPtr& context);
  bool Render(QPainter& painter, double scaleFactor, const TavRenderAssetsPtr& renderAssets,
              const TavGeometryPtr& geometry, const TavTileRenderAssetsPtr& tileRenderAssets,
              const TavContextPtr& context)
  {
    return Render(self(), painter, scaleFactor, renderAssets, geometry, tileRenderAssets, context);
  }

 private:
  // The sources of a feature made on its own: its definition (at -1) and the dictionaries.
  static TavFeatureSourcesPtr OwnSources(TavFeatureDefinitionPtr definition, TavDictionaryPtr dictionary,
                                         TavDictionaryPtr encDictionary);
  // The feature of the sources' definition, its values read by `read` into the definition's layout.
  template <typename Read>
  static TavFeaturePtr Make(const TavFeatureSourcesPtr& sources, int definition, const TavArenaPtr& pool,
                            const Read& read);
  // The ReadValues that calls a `Read` (a callable of the definition and the values' room).
  template <typename Read>
  static ReadValues Reader();
  // The indexes and values the feature answers without decoding, taken from its values.
  void takeAttributes();
  bool isEncType() const { return m_definition->isEncType(); }
  bool visitEnc(TavEncAttributeAcronym acronym, void (*use)(void*, TavAttributeBase&), void* kept) const;
  TavAttributeValue storedValue(int index) const;
  // A stored integer, as an attribute of the integer value type decodes it.
  Int32 storedInt(int index) const;
  // The stored bytes of attribute `index` when it is a plain ENC value of value type `type` (no
  // list): a number's variant gives them back unchanged, a text's are its dictionary index; null
  // otherwise.
  const byte* plainEncNumber(int index, UInt16 type) const;
  // The variant a plain ENC number's attribute holds (its value()), made from the stored bytes;
  // invalid for a list, a text or an engine attribute.
  QVariant plainEncVariant(int index) const;
  // The answer of attribute `index` decoded on the stack.
  template <typename Answer>
  auto ask(int index, Answer answer) const;
  int toInt(int index) const;
  TavDepth toTavDepth(int index) const;
  // The first attribute of the flag word, or of the S-57 code; -1 without one.
  int firstOfFlags(TavAttributeFlag flag) const;
  // Most questions are of an acronym the class has no attribute of, or the attribute where its
  // class says the acronym's first may be: answered inline, the records after it looked at only
  // when that one has another acronym (of the same low six bits).
  int firstEnc(TavEncAttributeAcronym acronym) const
  {
    const int from = m_definition->encFrom(acronym);
    if (from < 0 || from >= attributeCount()) return -1;
    if (TavEncAttributeAcronym(m_definition->attributes()[size_t(from)].NameIndex & 0xFFFF) == acronym) return from;
    return findEnc(acronym, from + 1);
  }
  // The first ENC attribute of the acronym from `from` on; -1 without one.
  int findEnc(TavEncAttributeAcronym acronym, int from) const;
  // The engine depths are taken once the attributes are read: every visibility check asks them.
  void takeDepths(const TavFeatureDefinition::FeatureAttributes& at);
  TavDepth depthAt(int index) const { return index < 0 ? TavDepth() : toTavDepth(index); }
  bool typeRuleVisible(const TavContextPtr& context, const TavGeometryPtr& geometry, bool& decided) const;
  bool generalRuleVisible(const TavContextPtr& context, const TavGeometryPtr& geometry) const;
  bool hdHidden(const TavSettingsPtr& settings, const TavViewOptionsPtr& viewOptions) const;
  // Whether the view's display categories hide a feature of categories; inline for the many without.
  bool categoriesHidden(const TavRenderAssetsPtr& renderAssets, const TavBaseVectorTilePtr& vectorTile) const
  {
    return categories() != 0 && displayCategoriesHide(renderAssets, vectorTile);
  }
  bool displayCategoriesHide(const TavRenderAssetsPtr& renderAssets, const TavBaseVectorTilePtr& vectorTile) const;
  // Makes the conditional procedure of the feature's class for the geometry in the feature's
  // procedure room, in place of the one before; null (the one before kept) when the class has none.
  TavS52Symbology* makeConditionalProcedure(const TavGeometryPtr& geometry);
  template <typename Procedure>
  TavS52Symbology* makeProcedure();
  void dropProcedure()
  {
    if (m_s52Symbology != nullptr) destroyProcedure();
  }
  void destroyProcedure();
  // The feature's own procedure drawn; a failure is logged once and draws nothing.
  // `me` is the feature's own shared pointer, as PreRender and Render were given it.
  void renderProcedure(QPainter& painter, double scaleFactor, const TavRenderAssetsPtr& renderAssets,
                       const TavFeaturePtr& me, const TavGeometryPtr& geometry,
                       const TavTileRenderAssetsPtr& tileRenderAssets, const TavContextPtr& context);
  // Logs a failing instruction or procedure once per key.
  static void ReportS52Failure(const QString& key, const TavException& e);
  bool renderEnc(QPainter& painter, double scaleFactor, const TavRenderAssetsPtr& renderAssets,
                 const TavFeaturePtr& me, const TavGeometryPtr& geometry,
                 const TavTileRenderAssetsPtr& tileRenderAssets, const TavContextPtr& context);
  bool renderInstructions(QPainter& painter, double scaleFactor, const TavRenderAssetsPtr& renderAssets,
                          const TavFeaturePtr& me, const TavGeometryPtr& geometry,
                          const TavTileRenderAssetsPtr& tileRenderAssets, const TavContextPtr& context);

  const TavFeatureSourcesPtr m_sources;
  const TavFeatureDefinitionPtr& m_definition;  // one of the sources' definitions
  // The values in the definition's layout, null without attributes: kept in the feature itself
  // up to InlineValueBytes (most features: one allocation less each), else on the heap.
  static constexpr UInt32 InlineValueBytes = 48;
  std::unique_ptr<byte[]> m_heapValues;
  const byte* m_values = nullptr;
  alignas(8) byte m_inlineValues[InlineValueBytes];
  Int32 m_pointDefinitionIndex;
  Int32 m_lineDefinitionIndex;
  Int32 m_areaDefinitionIndex;
  Int32 m_colorDefinitionIndex = -1;
  Int32 m_textDefinitionIndex = -1;
  Int32 m_compilationScale = -1;
  TavS52Symbology* m_s52Symbology = nullptr;
  TavDepthSource m_DepthSource = TavDepthSource_None;
  const TavEncObjl m_encObjl;  // asked many times a frame: taken once from the definition
  struct Depths {
    TavDepth depth, shallow, deep;
    bool hasDepth = false, hasShallow = false, hasDeep = false;
  } m_depths;
  QMutex m_drawMutex;  // PreRender and Render of this feature
  // A cold frame makes a procedure for thousands of features: each lives in the feature's own
  // room (the largest procedure fits), not in a block of its own. Last, so that a feature's
  // making writes the lines before it only (most features make no procedure).
  static constexpr size_t ProcedureRoom = 192;
  alignas(alignof(std::max_align_t)) std::byte m_procedureRoom[ProcedureRoom];
};

}  // namespace TavLib
