// Features built from stored attribute values: drawing indexes, S-57 identity, depth sources,
// engine and S-57 depths, hazard depths, the plain depth, the contour depth filter, damaged
// values, and the S-57 object class codes.
// Compiled alone: its helper M has the name of another file's of the folder.
#include "TavException.h"
#include "tav_feature_fixture.h"

using namespace TavLib;
using GenTavChart::Attribute;
using GenTavChart::FeatureDefinition;
using GenTavChart::LE;
using GenTavChart::Single;
using TavTest::ExpectThrow;
using TavTest::Feature;

namespace {

constexpr uint16_t Enc = 0x8000;

Attribute Int(uint16_t flags, int32_t value, uint32_t nameIndex = 3) { return {nameIndex, flags, 0, LE(uint32_t(value), 4)}; }
Attribute Float(uint16_t flags, float value, uint32_t nameIndex = 3) { return {nameIndex, flags, 0, Single(value)}; }
Attribute EncFloat(uint32_t code, float value) { return Float(Enc | TavAttributeFlag_Single, value, code); }

FeatureDefinition Of(int32_t type, std::vector<Attribute> attributes, uint16_t sourceId = 0)
{
  FeatureDefinition d;
  d.featureType = type;
  d.sourceId = sourceId;
  d.pointDefinitionIndex = 4;
  d.lineDefinitionIndex = 5;
  d.areaDefinitionIndex = 6;
  d.attributes = std::move(attributes);
  return d;
}

FeatureDefinition WithS52(FeatureDefinition d)
{
  d.s52 = {{8, 1}};
  return d;
}

TavDepth M(double meters) { return TavDepth::FromMeters(meters); }

}  // namespace

TEST(TavFeature, EncIdentityFollowsTheTypeAndSourceId)
{
  struct Case {
    int32_t type;
    uint16_t sourceId;
    TavEncObjl objl;
    bool navAid, depthArea, contours;
  };
  const std::vector<Case> cases = {
      {TavFeatureTypes_ENC_Point, TavEncObjl_BOYLAT, TavEncObjl_BOYLAT, true, false, false},
      {TavFeatureTypes_ENC, TavEncObjl_DAYMAR, TavEncObjl_DAYMAR, true, false, false},
      {TavFeatureTypes_ENC_Point, TavEncObjl_LIGHTS, TavEncObjl_LIGHTS, false, false, false},
      {TavFeatureTypes_ENC_DEPARE, TavEncObjl_DEPARE, TavEncObjl_DEPARE, false, true, false},
      {TavFeatureTypes_ENC_DEPCNT, TavEncObjl_DEPCNT, TavEncObjl_DEPCNT, false, false, true},
      {TavFeatureTypes_ENC_DEPARE, 0xFFFF, TavEncObjl_UNKNOWN, false, false, false},
      {TavFeatureTypes_Coastrim, TavEncObjl_DEPARE, TavEncObjl_UNKNOWN, false, false, false},
      {TavFeatureTypes_TarnvaleSplitLine, TavEncObjl_BCNCAR, TavEncObjl_UNKNOWN, false, false, false},
      {TavFeatureTypes_DepthArea, TavEncObjl_DEPARE, TavEncObjl_UNKNOWN, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << "/" << c.sourceId);
    const TavFeaturePtr f = Feature(Of(c.type, {}, c.sourceId));
    EXPECT_EQ(f->EncObjl(), c.objl);
    EXPECT_EQ(f->hasEncObjl(), c.objl != TavEncObjl_UNKNOWN);
    EXPECT_EQ(f->isEncObjlNavAid(), c.navAid);
    EXPECT_EQ(f->hasEncDepthArea(), c.depthArea);
    EXPECT_EQ(f->hasEncDepthContours(), c.contours);
  }
}

TEST(TavFeature, Group1IsExactlyOneOfTheGroupFlags)
{
  for (uint8_t flags = 0; flags < 8; ++flags) {
    FeatureDefinition d;
    d.definitionFlags = flags;
    EXPECT_EQ(Feature(d)->isEncGroup1Feature(), flags == 1 || flags == 2 || flags == 4) << int(flags);
  }
}

TEST(TavFeature, DefinitionIndexesAndLabels)
{
  const TavFeaturePtr f = Feature(Of(TavFeatureTypes_General,
                                     {Int(TavAttributeFlag_Point, -1), Int(TavAttributeFlag_Line, 9),
                                      Int(Enc | TavAttributeFlag_Point, 33), Int(TavAttributeFlag_Color, 7),
                                      Int(Enc | TavAttributeFlag_Color, 8), Int(TavAttributeFlag_TextLabel, 1),
                                      Int(TavAttributeFlag_CompilationScale, 22000),
                                      Int(TavAttributeFlag_TextLabel, 2)}));
  EXPECT_EQ(f->pointDefinitionIndex(), 4) << "-1 keeps the definition's; an ENC point usage is not read";
  EXPECT_EQ(f->lineDefinitionIndex(), 9);
  EXPECT_EQ(f->areaDefinitionIndex(), 6);
  EXPECT_EQ(f->colorDefinitionIndex(), -1);
  EXPECT_EQ(f->textDefinitionIndex(), -1);
  EXPECT_EQ(f->compilationScale(), 22000);
  EXPECT_EQ(f->textLabel(), "Veltra North") << "the second label counts";
  EXPECT_EQ(f->attributeCount(), 8);
  EXPECT_TRUE(f->attribute(8).isNull());
  EXPECT_TRUE(f->attribute(-1).isNull());
  EXPECT_EQ(f->self(), f);
  EXPECT_TRUE(Feature(Of(0, {}))->textLabel().isNull());
}

TEST(TavFeature, EncDepthAreaTakesItsLastEncValueAsAreaDefinition)
{
  const FeatureDefinition d = Of(TavFeatureTypes_ENC_DEPARE,
                                 {EncFloat(TavEncAttributeAcronym_DRVAL1, 2.0f), Int(0x0002, 77),
                                  EncFloat(TavEncAttributeAcronym_DRVAL2, 5.0f)},
                                 TavEncObjl_DEPARE);
  const TavFeaturePtr f = Feature(d);
  EXPECT_EQ(f->areaDefinitionIndex(), 5);
  EXPECT_EQ(f->encAttribute(TavEncAttributeAcronym_DRVAL1)->toFloat(), 2.0f);
  EXPECT_TRUE(f->encAttribute(TavEncAttributeAcronym_VALDCO).isNull());
  EXPECT_EQ(Feature(Of(TavFeatureTypes_ENC_AREA, d.attributes, TavEncObjl_DRGARE))->areaDefinitionIndex(), 6);
}

// The class finds the attributes that may give a definition index; each feature takes the last
// whose own value gives one: features of one definition with other values take their own.
TEST(TavFeature, TheLastAttributeGivingADefinitionIndexWinsForEachFeature)
{
  constexpr uint16_t Point = TavAttributeFlag_Point, Area = TavAttributeFlag_Area;
  const Attribute drval1 = Int(Enc | TavAttributeFlag_Integer, 31, TavEncAttributeAcronym_DRVAL1);
  struct Case {
    int32_t type;
    uint16_t sourceId;
    std::vector<Attribute> attributes;
    int32_t point, area;
  };
  const std::vector<Case> cases = {
      {0, 0, {Int(Point, 11), Int(Point, -1)}, 11, 6},
      {0, 0, {Int(Point, 11), Int(Point, 12), Int(Area, -1), Int(Area, 21)}, 12, 21},
      {0, 0, {Int(Area, 21), Int(Area, -1), drval1}, 4, 21},
      {TavFeatureTypes_ENC_DEPARE, TavEncObjl_DEPARE, {Int(Area, 21), drval1}, 4, 31},
      {TavFeatureTypes_ENC_DEPARE, TavEncObjl_DEPARE, {drval1, Int(Area, -1)}, 4, 31},
      {TavFeatureTypes_ENC_DEPARE, TavEncObjl_DEPARE, {drval1, Int(Area, 21), Int(Area, -1)}, 4, 21},
      {TavFeatureTypes_General, TavEncObjl_DEPARE, {Int(Area, 21), drval1}, 4, 21},  // not an ENC type
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const FeatureDefinition d = Of(c.type, c.attributes, c.sourceId);
    const TavFeaturePtr f = Feature(d);
    EXPECT_EQ(f->pointDefinitionIndex(), c.point) << i;
    EXPECT_EQ(f->areaDefinitionIndex(), c.area) << i;
  }
  // One definition, two features: all -1 keeps the definition's indexes.
  const FeatureDefinition d = Of(0, {Int(Point, 11), Int(Area, 21), Int(TavAttributeFlag_CompilationScale, 9000)});
  const TavDictionaryPtr texts = TavTest::SourceTexts();
  const TavFeatureDefinitionPtr shared = TavTest::Definition(d, texts);
  const TavFeaturePtr given = TavFeature::Create(shared, TavTest::Q(GenTavChart::FeatureValues(d.attributes)), texts, texts);
  const TavFeaturePtr kept =
      TavFeature::Create(shared, TavTest::Q(LE(uint32_t(-1), 4) + LE(uint32_t(-1), 4) + LE(700u, 4)), texts, texts);
  EXPECT_EQ(given->pointDefinitionIndex(), 11);
  EXPECT_EQ(given->areaDefinitionIndex(), 21);
  EXPECT_EQ(given->compilationScale(), 9000);
  EXPECT_EQ(kept->pointDefinitionIndex(), 4);
  EXPECT_EQ(kept->areaDefinitionIndex(), 6);
  EXPECT_EQ(kept->compilationScale(), 700);
}

// The answers decoded on the stack are the attribute object's, from the first attribute of the
// code, and empty without one: for every value type, and for a list whose word has the integer's
// value type and size.
TEST(TavFeature, EncAnswersWithoutAnAttributeObjectMatchTheDecodedAttribute)
{
  const TavFeaturePtr f =
      Feature(Of(TavFeatureTypes_ENC_Point,
                 {Int(Enc | TavAttributeFlag_Integer, 6, TavEncAttributeAcronym_CATLIT),
                  EncFloat(TavEncAttributeAcronym_VALSOU, 3.25f), EncFloat(TavEncAttributeAcronym_VALSOU, 9.0f),
                  Int(TavAttributeFlag_Integer, 4),
                  {TavEncAttributeAcronym_HEIGHT, Enc | TavAttributeFlag_Double, 0, GenTavChart::Double(-12.375)},
                  {TavEncAttributeAcronym_VALNMR, Enc | TavAttributeFlag_Int64, 0, LE(uint64_t(7000000000), 8)},
                  Int(Enc | TavAttributeFlag_ByteList32, 0x00030201, TavEncAttributeAcronym_COLOUR),
                  EncFloat(TavEncAttributeAcronym_SECTR1, 2.5f), EncFloat(TavEncAttributeAcronym_SECTR2, -1e10f),
                  {TavEncAttributeAcronym_SIGPER, Enc | TavAttributeFlag_Double, 0, GenTavChart::Double(-0.5)},
                  Int(Enc | TavAttributeFlag_String, 1, TavEncAttributeAcronym_SIGGRP),
                  Int(Enc | TavAttributeFlag_String, -1, TavEncAttributeAcronym_OBJNAM)},
                 TavEncObjl_LIGHTS));
  for (const TavEncAttributeAcronym code :
       {TavEncAttributeAcronym_CATLIT, TavEncAttributeAcronym_VALSOU, TavEncAttributeAcronym_HEIGHT,
        TavEncAttributeAcronym_VALNMR, TavEncAttributeAcronym_COLOUR, TavEncAttributeAcronym_SECTR1,
        TavEncAttributeAcronym_SECTR2, TavEncAttributeAcronym_SIGPER, TavEncAttributeAcronym_SIGGRP,
        TavEncAttributeAcronym_OBJNAM}) {
    const TavAttributePtr a = f->encAttribute(code);
    ASSERT_FALSE(a.isNull()) << int(code);
    EXPECT_TRUE(f->hasEncAttribute(code));
    EXPECT_EQ(f->encInt(code), a->toInt());
    EXPECT_EQ(f->encFloat(code), a->toFloat());
    EXPECT_EQ(f->encDouble(code), a->toDouble());
    EXPECT_EQ(f->encString(code), a->toString());
    EXPECT_EQ(f->encValueType(code), a->valueType());
    EXPECT_EQ(f->encTavDepth(code), a->toTavDepth());
    QString seen;
    EXPECT_TRUE(f->withEncAttribute(code, [&seen](TavAttributeBase& b) { seen = b.toString(); }));
    EXPECT_EQ(seen, a->toString());
  }
  EXPECT_EQ(f->encFloat(TavEncAttributeAcronym_VALSOU), 3.25f);
  EXPECT_EQ(f->encDouble(TavEncAttributeAcronym_HEIGHT), -12.375);
  EXPECT_EQ(f->encInt(TavEncAttributeAcronym_COLOUR), 0) << "a list is no number";
  EXPECT_FALSE(f->encString(TavEncAttributeAcronym_SIGGRP)->isEmpty()) << "the dictionary's entry 1";
  EXPECT_TRUE(f->encString(TavEncAttributeAcronym_OBJNAM)->isEmpty()) << "no entry for a negative index";
  // The first of the code counts, past an engine attribute of its name and an ENC attribute of
  // its low six bits before it (ICEFAC: CATLIT's 37 + 64).
  const TavFeaturePtr shared = Feature(Of(TavFeatureTypes_ENC_Point,
                                          {Int(TavAttributeFlag_Integer, 1, TavEncAttributeAcronym_CATLIT),
                                           Int(Enc | TavAttributeFlag_Integer, 2, TavEncAttributeAcronym_ICEFAC),
                                           Int(Enc | TavAttributeFlag_Integer, 3, TavEncAttributeAcronym_CATLIT),
                                           Int(Enc | TavAttributeFlag_Integer, 4, TavEncAttributeAcronym_CATLIT)},
                                          TavEncObjl_LIGHTS));
  EXPECT_EQ(shared->encInt(TavEncAttributeAcronym_CATLIT), 3);
  EXPECT_EQ(shared->encInt(TavEncAttributeAcronym_ICEFAC), 2);
  EXPECT_FALSE(shared->hasEncAttribute(TavEncAttributeAcronym_ORIENT));
  // absent: one of no other's low six bits, and one of CATLIT's (37 + 64)
  for (const TavEncAttributeAcronym code : {TavEncAttributeAcronym_ORIENT, TavEncAttributeAcronym_ICEFAC}) {
    EXPECT_FALSE(f->hasEncAttribute(code)) << int(code);
    EXPECT_FALSE(f->encInt(code).has_value());
    EXPECT_FALSE(f->encString(code).has_value());
    EXPECT_FALSE(f->encValueType(code).has_value());
    EXPECT_FALSE(f->encTavDepth(code).IsValid());
    EXPECT_FALSE(f->withEncAttribute(code, [](TavAttributeBase&) { ADD_FAILURE(); }));
  }
}

TEST(TavFeature, DepthSourcesAndBoundaries)
{
  struct Case {
    int32_t type;
    Attribute source;
    bool enc, hd, internal, external;
  };
  const std::vector<Case> cases = {
      {TavFeatureTypes_General, Int(Enc | TavAttributeFlag_Integer, 2, 65006), false, true, false, false},
      {TavFeatureTypes_General, Int(TavAttributeFlag_DepthSources, 1), true, false, false, false},
      {TavFeatureTypes_InternalBoundary, Int(TavAttributeFlag_DepthSources, 3), true, true, true, false},
      {TavFeatureTypes_ExternalBoundary, Int(TavAttributeFlag_DepthSources, 2), false, true, false, true},
      {TavFeatureTypes_ExternalBoundary, Int(TavAttributeFlag_DepthSources, 1), true, false, false, false},
      {TavFeatureTypes_InternalBoundary, Int(Enc | TavAttributeFlag_Integer, 2, 65005), false, false, false, false},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const TavFeaturePtr f = Feature(Of(c.type, {c.source}));
    EXPECT_EQ(f->hasEncDepthSource(), c.enc) << i;
    EXPECT_EQ(f->hasHDDepthSource(), c.hd) << i;
    EXPECT_EQ(f->isInternalBoundary(), c.internal) << i;
    EXPECT_EQ(f->isExternalBoundary(), c.external) << i;
  }
}

TEST(TavFeature, EngineDepthsWithoutS52InstructionsAndS57DepthsWithThem)
{
  const std::vector<Attribute> both = {Int(TavAttributeFlag_TavDepth, 30000), Int(TavAttributeFlag_TavShallowDepth, 10000),
                                       Int(TavAttributeFlag_TavDeepDepth, 50000),
                                       EncFloat(TavEncAttributeAcronym_VALDCO, 7.0f),
                                       EncFloat(TavEncAttributeAcronym_DRVAL1, 6.0f)};
  const TavFeaturePtr engine = Feature(Of(0, both));
  EXPECT_TRUE(engine->hasTavDepth());
  EXPECT_EQ(engine->tavDepth(), M(3));
  EXPECT_TRUE(engine->hasTavShallowDepth());
  EXPECT_EQ(engine->tavShallowDepth(), M(1));
  EXPECT_TRUE(engine->hasTavDeepDepth());
  EXPECT_EQ(engine->tavDeepDepth(), M(5));

  const TavFeaturePtr s57 = Feature(WithS52(Of(0, both)));
  EXPECT_TRUE(s57->hasEnc());
  EXPECT_EQ(s57->getEncSymbology().size(), 1u);
  EXPECT_EQ(s57->tavDepth(), M(7));
  EXPECT_EQ(s57->tavShallowDepth(), M(6));
  EXPECT_FALSE(s57->hasTavDeepDepth()) << "no DRVAL2, whatever the engine deep depth";
  EXPECT_TRUE(s57->tavDeepDepth().IsInvalid());

  // An invalid engine depth without S-52 instructions still has a depth by VALDCO.
  const TavFeaturePtr valdco = Feature(Of(0, {Int(TavAttributeFlag_TavDepth, int32_t(0x80000000)),
                                              EncFloat(TavEncAttributeAcronym_VALDCO, 7.0f)}));
  EXPECT_TRUE(valdco->hasTavDepth());
  EXPECT_TRUE(valdco->tavDepth().IsInvalid());
  // Present but invalid: the shallow and deep forms ask for presence only.
  const TavFeaturePtr invalid = Feature(Of(0, {Int(TavAttributeFlag_TavShallowDepth, int32_t(0x80000000))}));
  EXPECT_TRUE(invalid->hasTavShallowDepth());
  EXPECT_TRUE(invalid->tavShallowDepth().IsInvalid());
  EXPECT_FALSE(invalid->hasTavDepth());
  EXPECT_FALSE(invalid->hasTavDeepDepth());
}

TEST(TavFeature, HazardDepthsAndThePlainDepth)
{
  const TavFeaturePtr hazard = Feature(Of(0, {Float(Enc | TavAttributeFlag_HazardDepth, 1.0f),
                                              Float(TavAttributeFlag_HazardDepth, 12.3f),
                                              Float(TavAttributeFlag_HazardDepth, 20.0f),
                                              Int(TavAttributeFlag_HazardTavDepth, 45000)}));
  EXPECT_TRUE(hazard->hasHazardDepth());
  EXPECT_EQ(hazard->hazardDepth(), M(12.3)) << "the first, ENC attributes never match";
  EXPECT_EQ(hazard->hazardTavDepth(), M(4.5));
  EXPECT_FALSE(hazard->hasDepth());
  EXPECT_DOUBLE_EQ(hazard->depth(), 12.3);

  const TavFeaturePtr none = Feature(Of(0, {Int(TavAttributeFlag_TavDepth, 1)}));
  EXPECT_FALSE(none->hasHazardDepth());
  EXPECT_TRUE(none->hazardDepth().IsInvalid());
  EXPECT_FALSE(none->hasHazardTavDepth());
  ExpectThrow<TavException>([&] { none->depth(); }, "no depth??");

  const TavFeaturePtr plain = Feature(Of(0, {Int(0x0002, 1), Float(TavAttributeFlag_Depth, 8.25f)}));
  EXPECT_TRUE(plain->hasDepth());
  EXPECT_DOUBLE_EQ(plain->depth(), 8.25);
}

namespace {

// A class whose recorded depth attribute is another one of its attributes.
class PointedDefinition : public TavFeatureDefinition {
 public:
  PointedDefinition(const FeatureDefinition& d, Int32 index)
      : TavFeatureDefinition(TavTest::OpenBuffer(GenTavChart::FeatureDefinitionRecord(d)), {}), m_index(index)
  {
  }
  Int32 depthAttributeIndex() const override { return m_index; }

 private:
  Int32 m_index;
};

}  // namespace

TEST(TavFeature, PlainDepthsMustBeFloatingPoint)
{
  const FeatureDefinition d =
      Of(0, {Int(TavAttributeFlag_Integer, 5), {3, TavAttributeFlag_Double, 0, GenTavChart::Double(3.5)}});
  const QByteArray values = TavTest::Q(GenTavChart::FeatureValues(d.attributes));
  const TavFeaturePtr integer = TavFeature::Create(TavFeatureDefinitionPtr(new PointedDefinition(d, 0)), values, {}, {});
  ExpectThrow<TavException>([&] { integer->depth(); }, "depths must be floating point");
  const TavFeaturePtr twice = TavFeature::Create(TavFeatureDefinitionPtr(new PointedDefinition(d, 1)), values, {}, {});
  EXPECT_DOUBLE_EQ(twice->depth(), 3.5);
}

TEST(TavFeature, ShouldDrawContour)
{
  struct Case {
    const char* what;
    std::vector<Attribute> attributes;
    std::vector<TavDepthRange> ranges;
    double offsetMeters;
    bool drawn;
  };
  const TavDepthRange shallowBand(M(0), M(10));
  const TavDepthRange deepBand(M(20), M(30));
  const std::vector<Case> cases = {
      {"no filters", {Int(TavAttributeFlag_TavDepth, 50000)}, {}, 0, true},
      {"no filters, above the datum", {Int(TavAttributeFlag_TavDepth, 50000)}, {}, -6, false},
      {"no depth, no filters", {}, {}, 0, true},
      {"no depth, filters", {}, {shallowBand}, 0, false},
      {"inside", {Int(TavAttributeFlag_TavDepth, 50000)}, {shallowBand}, 0, true},
      {"at the shallow limit", {Int(TavAttributeFlag_TavDepth, 0)}, {shallowBand}, 0, true},
      {"at the deep limit", {Int(TavAttributeFlag_TavDepth, 300000)}, {shallowBand, deepBand}, 0, true},
      {"outside", {Int(TavAttributeFlag_TavDepth, 150000)}, {shallowBand, deepBand}, 0, false},
      {"moved inside by the offset", {Int(TavAttributeFlag_TavDepth, 150000)}, {deepBand}, 6, true},
      {"plain depth in metres", {Float(TavAttributeFlag_Depth, 25.0f)}, {deepBand}, 0, true},
      {"plain depth before the engine depth", {Float(TavAttributeFlag_Depth, 15.0f), Int(TavAttributeFlag_TavDepth, 250000)},
       {deepBand}, 0, false},
      {"shallow bound inside", {Int(TavAttributeFlag_TavShallowDepth, 250000)}, {deepBand}, 0, true},
      {"deep bound inside", {Int(TavAttributeFlag_TavShallowDepth, 150000), Int(TavAttributeFlag_TavDeepDepth, 200000)},
       {deepBand}, 0, true},
      {"invalid bounds are not tested", {Int(TavAttributeFlag_TavDeepDepth, int32_t(0x80000000))},
       {TavDepthRange(TavDepth(), M(5))}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TavViewOptionsPtr options(new TavViewOptions);
    options->setOffsetMeters(c.offsetMeters);
    for (const TavDepthRange& r : c.ranges) options->addDepthFilter(TavFeatureTypes_DepthContour, r);
    options->addDepthFilter(TavFeatureTypes_DepthArea, TavDepthRange(M(1000), M(1001)));  // another type's
    EXPECT_EQ(Feature(Of(TavFeatureTypes_DepthContour, c.attributes))->shouldDrawContour(options), c.drawn);
  }
  EXPECT_TRUE(Feature(Of(TavFeatureTypes_DepthContour, {}))->shouldDrawContour({}));
}

TEST(TavFeature, EncDepthFiltersByObjectClass)
{
  TavViewOptions options;
  options.addEncDepthFilter(TavEncObjl_UWTROC, TavDepthRange(M(0), M(10)));
  options.addEncDepthFilter(TavEncObjl_UWTROC, TavDepthRange(M(20), M(30)));
  ASSERT_EQ(options.getEncDepthFilters(TavEncObjl_UWTROC).size(), 2);
  EXPECT_EQ(options.getEncDepthFilters(TavEncObjl_UWTROC)[1], TavDepthRange(M(20), M(30)));
  EXPECT_TRUE(options.getEncDepthFilters(TavEncObjl_SOUNDG).isEmpty());
}

TEST(TavFeature, DefinitionValuesPassThrough)
{
  FeatureDefinition d = Of(TavFeatureTypes_ENC_Point, {}, TavEncObjl_WRECKS);
  d.nameIndex = 1;
  d.featureNameIndex = 2;
  d.categories = 6;
  d.hazardPointDefinitionIndex = 3;
  d.dataCreditIndex = 15;
  d.renderFlags = 1;
  d.zOrder = 2.5f;
  d.maxLevel = 12;
  const TavFeaturePtr f = Feature(d);
  EXPECT_EQ(f->name(), "Lake Veltra");
  EXPECT_EQ(f->featureName(), "Veltra North");
  EXPECT_TRUE(f->hasCategories());
  EXPECT_TRUE(f->hasFeatureName());
  EXPECT_TRUE(f->hasHazardPoint());
  EXPECT_FALSE(f->hasHazardLine());
  EXPECT_TRUE(f->hasDepthFilter());
  EXPECT_FLOAT_EQ(f->zOrder(), 2.5f);
  EXPECT_EQ(f->maxLevel(), 12);
  EXPECT_TRUE(f->hasDataCredit());
  EXPECT_EQ(f->dataCreditText(TavTest::SourceTexts()), "night");
  d.renderFlags = 3;
  d.dataCreditIndex = 0xFFFFFFFF;
  EXPECT_FALSE(Feature(d)->hasDepthFilter());
  EXPECT_TRUE(Feature(d)->dataCreditText(TavTest::SourceTexts()).isNull());
}

TEST(TavFeature, ShortValuesMakeNoFeature)
{
  const FeatureDefinition d = Of(0, {Int(TavAttributeFlag_TavDepth, 1), Float(TavAttributeFlag_Depth, 2.0f)});
  const TavFeatureDefinitionPtr def = TavTest::Definition(d);
  const QByteArray values = TavTest::Q(GenTavChart::FeatureValues(d.attributes));
  ExpectThrow<TavException>([&] { TavFeature::Create(def, values.left(7), {}, {}); }, "Attribute values are cut short");
  QDataStream stream(values);
  EXPECT_NE(TavFeature::Create(def, stream, {}, {}), nullptr);
}

// A feature keeps its values as stored and decodes an attribute when asked: every answer must be
// the definition's own decode of the same bytes, whichever form of Create read them, for values
// kept in the feature itself (the first 1 and 9 sample attributes, up to 48 bytes) and on the
// heap (the first 10, past 48 bytes, and all of them).
TEST(TavFeature, StoredValuesDecodeAsTheDefinitionDecodesThem)
{
  const std::vector<GenTavChart::Attribute> sample = GenTavChart::SampleAttributes();
  for (const size_t n : {size_t(1), size_t(9), size_t(10), sample.size()}) {
    SCOPED_TRACE(n);
    FeatureDefinition d = Of(TavFeatureTypes_General, {sample.begin(), sample.begin() + qsizetype(n)});
    const TavFeatureDefinitionPtr def = TavTest::Definition(d);
    ASSERT_EQ(def->valueBytes() > 48, n >= 10) << def->valueBytes();
    const QByteArray values = TavTest::Q(GenTavChart::FeatureValues(d.attributes));
    const QByteArray framed = TavTest::Q("xx") + values + TavTest::Q("next");
    QDataStream stream(framed);
    stream.skipRawData(2);
    const TavFeaturePtr fromStream = TavFeature::Create(def, stream, TavTest::SourceTexts(), TavTest::SourceTexts());
    EXPECT_EQ(stream.device()->pos(), framed.size() - 4) << "the stream is left right after the values";
    const TavFeaturePtr fromArray = TavFeature::Create(def, values, TavTest::SourceTexts(), TavTest::SourceTexts());
    const std::vector<TavAttributePtr> expected =
        def->decodeAttributes(values, TavTest::SourceTexts(), TavTest::SourceTexts());
    for (const TavFeaturePtr& f : {fromStream, fromArray}) {
      ASSERT_EQ(f->attributeCount(), int(expected.size()));
      const std::vector<TavAttributePtr> all = f->attributes();
      for (int i = 0; i < f->attributeCount(); ++i) {
        SCOPED_TRACE(i);
        for (const TavAttributePtr& a : {f->attribute(i), all[size_t(i)]}) {
          EXPECT_EQ(a->flags(), expected[size_t(i)]->flags());
          EXPECT_EQ(a->NameIndex(), expected[size_t(i)]->NameIndex());
          EXPECT_EQ(a->name(), expected[size_t(i)]->name());
          EXPECT_EQ(a->value(), expected[size_t(i)]->value());
          EXPECT_EQ(a->toIntQSet(), expected[size_t(i)]->toIntQSet());
        }
      }
    }
  }
}

TEST(TavFeature, AnUnrecognizedValueTypeIsRefusedAfterTheValuesBeforeIt)
{
  const FeatureDefinition d = Of(0, {Int(TavAttributeFlag_Integer, 5), Int(0x0007, 6)});
  const TavFeatureDefinitionPtr def = TavTest::Definition(d);
  const QByteArray values = TavTest::Q(GenTavChart::FeatureValues(d.attributes));
  ExpectThrow<TavException>([&] { TavFeature::Create(def, values.left(3), {}, {}); }, "Attribute values are cut short");
  ExpectThrow<TavException>([&] { TavFeature::Create(def, values.left(4), {}, {}); },
                            "Unrecognized attribute value type");
  QDataStream stream(values);
  ExpectThrow<TavException>([&] { TavFeature::Create(def, stream, {}, {}); }, "Unrecognized attribute value type");
  EXPECT_EQ(stream.device()->pos(), 4) << "the value before it is read, nothing of its own";
}

TEST(TavFeature, ObjectClassCodesAreThoseOfS57)
{
  struct Code {
    const char* acronym;
    TavEncObjl objl;
    int code;
  };
#define C(name, value) {#name, TavEncObjl_##name, value}
  const std::vector<Code> codes = {
#include "s57_object_codes.inc"
  };
#undef C
  ASSERT_EQ(codes.size(), 181u);
  for (const Code& c : codes) EXPECT_EQ(int(c.objl), c.code) << c.acronym;
  EXPECT_EQ(int(TavEncObjl_UNKNOWN), 0xFFFF);
}
