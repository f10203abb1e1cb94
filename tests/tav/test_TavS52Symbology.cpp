// S-52 instructions: the parser, the store (keyed by dictionary and index, null and failed
// entries), the acronyms, the SY, LS, LC, AC and AP instructions on a small scene, the symbology
// assets and the ENC mariner settings.
#include <QPainter>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "TavEncMarinerSettings.h"
#include "TavException.h"
#include "TavS52LineStyle.h"
#include "TavS52SymbologyAC.h"
#include "TavS52SymbologyAP.h"
#include "TavS52SymbologyAssets.h"
#include "TavS52SymbologyCS.h"
#include "TavS52SymbologyFactory.h"
#include "TavS52SymbologyLC.h"
#include "TavS52SymbologyLS.h"
#include "TavS52SymbologyLights05.h"
#include "TavS52SymbologyStore.h"
#include "TavS52SymbologySY.h"
#include "TavRenderItem.h"
#include "TextToAttribute.h"
#include "tav_s52_fixture.h"

using namespace TavLib;
using TavTest::ExpectThrow;
using TavTest::S52Scene;

namespace {

// The store is one instance shared by the whole process, so it is emptied on both sides of each
// test. Without that, the counts and "first request" checks below would depend on which tests ran
// before.
class S52Test : public ::testing::Test {
 protected:
  void SetUp() override { TavS52SymbologyStore::instance()->Clear(); }
  void TearDown() override { TavS52SymbologyStore::instance()->Clear(); }
  S52Scene scene;
};

TEST(TavS52Parse, ParametersBetweenTheOuterParentheses)
{
  // The text between the first opening and the last closing parenthesis is split at commas, and
  // quotes give no protection: '%s, %s' becomes two parts. A missing closing parenthesis runs to
  // the end, no parentheses at all means the whole text, and SY() yields one empty part, not an
  // empty list, so it still counts as one parameter.
  const std::vector<std::pair<const char*, QStringList>> cases = {
      {"SY(BOYLAT13)", {"BOYLAT13"}},
      {"LS(DASH,1,CHGRD)", {"DASH", "1", "CHGRD"}},
      {"LS(DASH,1,CHGRD", {"DASH", "1", "CHGRD"}},
      {"SY()", {""}},
      {"A,B", {"A", "B"}},
      {"TE('%s, %s','OBJNAM',1)", {"'%s", " %s'", "'OBJNAM'", "1"}},
      {"TX(a(b),1)", {"a(b)", "1"}},
  };
  for (const auto& [text, parts] : cases) EXPECT_EQ(TavS52Symbology::parse(text), parts) << text;
}

TEST(TavS52Parse, KeywordsAndAcronymsMatchExactly)
{
  EXPECT_EQ(TavS52LineStyle::Get("SOLD"), LineStyle_Solid);
  EXPECT_EQ(TavS52LineStyle::Get("DASH"), LineStyle_Dashed);
  EXPECT_EQ(TavS52LineStyle::Get("DOTT"), LineStyle_Dotted);
  // Matching is case-sensitive, and a word that isn't a keyword gives LineStyle_None rather than
  // an exception.
  EXPECT_EQ(TavS52LineStyle::Get("dash"), LineStyle_None);
  // 0xFFFF is the answer for a name the table doesn't hold. DRVAL1 is such a name, which is why a
  // TX instruction naming it prints the word itself instead of looking up an attribute.
  const std::vector<std::pair<const char*, int>> acronyms = {
      {"OBJNAM", 116}, {"ORIENT", 117}, {"NATSUR", 113}, {"LITVIS", 108}, {"VERCLR", 181}, {"VERCSA", 184},
      {"VERCOP", 183}, {"VERCCL", 182}, {"ELEVAT", 90},  {"COMCHA", 77},  {"VERLEN", 186}, {"objnam", 0xFFFF},
      {"DRVAL1", 0xFFFF}};
  for (const auto& [text, code] : acronyms) EXPECT_EQ(int(TextToAttribute::toTavEncAttributeAcronym(text)), code) << text;
}

TEST_F(S52Test, TheStoreParsesOncePerDictionaryAndIndex)
{
  const QSharedPointer<TavS52SymbologyStore> store = TavS52SymbologyStore::instance();
  const TavS52SymbologyStruct ls = scene.Instruction(TavS52SymbologyCommand_LS, "LS(DASH,1,CHGRD)");
  const TavS52SymbologyPtr first = store->Get(ls, scene.assets);
  ASSERT_FALSE(first.isNull());
  EXPECT_EQ(first->Type(), TavS52SymbologyCommand_LS);
  // The command is not part of the key. Asking for the same dictionary and index with AC still
  // returns the LS object made by the first request.
  TavS52SymbologyStruct other = ls;
  other.Command = TavS52SymbologyCommand_AC;
  EXPECT_EQ(store->Get(other, scene.assets), first) << "the first command's object";
  // A second chart file of the chart set: the same index in another dictionary.
  S52Scene second;
  while (second.texts->Count() <= Int32(ls.InstructionIndex)) second.texts->Add("AC(DEPVS)");
  // The loop above fills the second dictionary until the same index exists there. If the LS text
  // has index 0, one added text is enough. The equal index in another dictionary must then give
  // its own AC object, which makes the count 2.
  const TavS52SymbologyPtr theirs = store->Get(other, second.assets);
  ASSERT_FALSE(theirs.isNull());
  EXPECT_EQ(theirs->Type(), TavS52SymbologyCommand_AC);
  EXPECT_EQ(store->Count(), 2);
  // Commands 0 and 9 have no symbology class, so the result is null, and the null is stored too.
  // The const Get proves it: it throws for an instruction without an entry, yet here it returns
  // null.
  for (byte command : {byte(0), byte(9)}) {
    TavS52SymbologyStruct unknown = scene.Instruction(command, "SY(X)");
    EXPECT_TRUE(store->Get(unknown, scene.assets).isNull());
    EXPECT_TRUE(std::as_const(*store).Get(unknown, scene.assets).isNull()) << "remembered as null";
  }
  store->ClearPrerenderedAssets();  // passes over the null entries
  store->Clear();
  EXPECT_EQ(store->Count(), 0);
  // The variable first still owns the old object, so its address can't be reused and the
  // inequality really shows a new object.
  EXPECT_NE(store->Get(ls, scene.assets), first) << "made anew after Clear";
}

TEST_F(S52Test, AThrowingConstructorLeavesNoEntry)
{
  const QSharedPointer<TavS52SymbologyStore> store = TavS52SymbologyStore::instance();
  const TavS52SymbologyStruct bad = scene.Instruction(TavS52SymbologyCommand_LS, "LS(SOLD,1)");
  // LS needs three parameters and gets two, so construction throws out of Get. The count must stay
  // 0, since a leftover entry would make later requests return null instead of reporting the bad
  // text again.
  ExpectThrow<TavException>([&] { store->Get(bad, scene.assets); }, "Invalid LS instructionLS(SOLD,1)");
  EXPECT_EQ(store->Count(), 0);
  // The const Get never constructs anything. It only looks up, and throws when the key has no
  // entry.
  ExpectThrow<TavException>([&] { std::as_const(*store).Get(bad, scene.assets); }, "Instruction not part of the store");
}

TEST_F(S52Test, MalformedTextsGiveTheirMessages)
{
  // Some messages carry the whole instruction, joined on without a space, while those of AP and CS
  // do not. AP tells a wrong parameter count from an unknown pattern name. TX needs nine
  // parameters and TE ten, so the TE text here, which has nine, is one short.
  const std::vector<std::pair<std::pair<byte, const char*>, const char*>> cases = {
      {{TavS52SymbologyCommand_LS, "LS(SOLD,1)"}, "Invalid LS instructionLS(SOLD,1)"},
      {{TavS52SymbologyCommand_LC, "LC(A,B)"}, "Invalid LC instructionLC(A,B)"},
      {{TavS52SymbologyCommand_AP, "AP(A,B)"}, "Invalid AP instruction"},
      {{TavS52SymbologyCommand_AP, "AP(NOSUCH)"}, "Invalid pattern."},
      {{TavS52SymbologyCommand_SY, "SY(NOSUCH)"}, "Invalid symbol/unable to find symbol. NOSUCH"},
      {{TavS52SymbologyCommand_TX, "TX(OBJNAM,1,2)"}, "Invalid TX instructionTX(OBJNAM,1,2)"},
      {{TavS52SymbologyCommand_TE, "TE('%s','OBJNAM',1,2,3,'15110',0,0,CHBLK)"},
       "Invalid TE instructionTE('%s','OBJNAM',1,2,3,'15110',0,0,CHBLK)"},
      {{TavS52SymbologyCommand_CS, "CS(A,B)"}, "Invalid CS instruction"},
  };
  for (const auto& [instruction, message] : cases)
    ExpectThrow<TavException>(
        [&] { TavS52SymbologyFactory::Create(instruction.first, instruction.second, scene.assets); }, message);
  // A colour name that is present with a negative index is an error. A name that is absent is not:
  // it falls back to index 0, as the fill test shows.
  scene.presentation->m_encColourNameIndex.insert("BROKEN", -3);
  ExpectThrow<TavException>([&] { TavS52SymbologyAC("AC(BROKEN)", scene.assets); }, "Invalid colour index.");
  // These constructors take their values directly instead of an instruction text, and each checks
  // for null render assets itself. LC is strict about its name here, whereas LC built from a text
  // accepts an unknown name and later draws nothing.
  ExpectThrow<TavException>([&] { TavS52SymbologyLS(TavRenderAssetsPtr(), LineStyle_Solid, 1, "CHBLK"); },
                            "Invalid render assets");
  ExpectThrow<TavException>([&] { TavS52SymbologyAC(TavRenderAssetsPtr(), "CHBLK", 0); }, "Render assets missing");
  ExpectThrow<TavException>([&] { TavS52SymbologyAP(TavRenderAssetsPtr(), "X"); }, "Render assets missing");
  ExpectThrow<TavException>([&] { TavS52SymbologyLC(scene.assets, "NOLINE"); }, "Invalid line pattern nameNOLINE");
}

TEST_F(S52Test, SymbolsAreUprightOrientedOrChartUp)
{
  // The number selects the symbol table a picture is filed under. In these tests SY finds its
  // picture under 1, LC under 2 and AP under 3. The picture has to be added before the instruction
  // is built, because SY and AP look the name up in the constructor.
  scene.Picture(1, "BOYLAT13", TavTest::RectSvg(10, 20, "#ff0000"));
  struct Case {
    const char* instruction;
    UInt16 objl;
    std::vector<GenTavChart::Attribute> attributes;
    float angle;
    byte order;
  };
  // The first value is the angle the scene's geometry already carries. The second is what ORIENT
  // 90 turns into: 90 degrees in radians with the sign reversed, about -1.5708.
  const float kept = 0.3f, ninety = float(-M_PI / 2);
  // ORIENT replaces the angle only when it is the second of exactly two parameters and the feature
  // has a real number for it. A missing value, NaN or a third parameter leaves the geometry's
  // angle. LIGHTS ends at angle 0 even with ORIENT 90. The last column is the render order: 2 for
  // LIGHTS, 1 for TOPMAR and DAYMAR, 0 for the buoy.
  const std::vector<Case> cases = {
      {"SY(BOYLAT13,ORIENT)", TavEncObjl_BOYLAT, {S52Scene::Real(TavEncAttributeAcronym_ORIENT, 90)}, ninety, 0},
      {"SY(BOYLAT13,ORIENT)", TavEncObjl_BOYLAT, {}, kept, 0},
      {"SY(BOYLAT13,ORIENT)", TavEncObjl_BOYLAT, {S52Scene::Real(TavEncAttributeAcronym_ORIENT, NAN)}, kept, 0},
      {"SY(BOYLAT13,ORIENT,X)", TavEncObjl_BOYLAT, {S52Scene::Real(TavEncAttributeAcronym_ORIENT, 90)}, kept, 0},
      {"SY(BOYLAT13,ORIENT)", TavEncObjl_LIGHTS, {S52Scene::Real(TavEncAttributeAcronym_ORIENT, 90)}, 0.0f, 2},
      {"SY(BOYLAT13)", TavEncObjl_TOPMAR, {}, kept, 1},
      {"SY(BOYLAT13)", TavEncObjl_DAYMAR, {}, kept, 1},
  };
  for (const Case& c : cases) {
    TavS52SymbologySY sy(c.instruction, scene.assets);
    // Each case gets its own tile, so the single item found below can only come from this case.
    const auto tile = S52Scene::Tile();
    sy.PreRender(7, scene.assets, scene.Feature(c.objl, c.attributes), S52Scene::Geometry(TavGeometryType_Point),
                 tile, 1.0);
    // This has to be an ASSERT, because the next line indexes the vector and an empty one would be
    // undefined behaviour.
    ASSERT_EQ(tile->items.size(), 1u) << c.instruction;
    const TavRenderItem& item = tile->items[0];
    EXPECT_NEAR(item.GetRenderPositions()->at(0).angle, c.angle, 1e-6) << c.instruction << " " << c.objl;
    EXPECT_EQ(item.GetRenderOrder(), c.order);
    EXPECT_EQ(item.GetSvgSymbolIndex(), sy.m_symbolIndex);
  }
  TavS52SymbologySY area("SY(BOYLAT13)", scene.assets);
  // An area repeats its symbol by tile row: y 4 gets one and y 5 none, for x 3 and x -1 alike. The
  // negative x is there because wrapped tile columns must not change the outcome.
  for (const auto& [x, y, placed] : {std::tuple{3, 4, true}, {3, 5, false}, {-1, 4, true}, {-1, 5, false}}) {
    const auto tile = S52Scene::Tile(x, y, 2);
    area.PreRender(1, scene.assets, scene.Feature(TavEncObjl_RESARE, {}), S52Scene::Geometry(TavGeometryType_Area),
                   tile, 1.0);
    EXPECT_EQ(tile->items.size(), placed ? 1u : 0u) << x << "," << y;
  }
  // The symbol was already resolved when the object was built, so PreRender itself has to cope
  // with the dictionary being gone. It adds no item and doesn't throw.
  scene.presentation->m_svgDictionary.reset();
  const auto tile = S52Scene::Tile();
  area.PreRender(1, scene.assets, scene.Feature(TavEncObjl_BOYLAT, {}), S52Scene::Geometry(TavGeometryType_Point),
                 tile, 1.0);
  EXPECT_TRUE(tile->items.empty()) << "no SVG dictionary";
}

TEST_F(S52Test, LinePensAndFills)
{
  QImage image(8, 8, QImage::Format_ARGB32);
  QPainter painter(&image);
  // The factor 4 matters only to the pattern brush further down, whose transform has to cancel it.
  painter.scale(4, 4);
  const TavFeaturePtr feature = scene.Feature(TavEncObjl_DEPARE, {}, TavFeatureTypes_ENC_AREA);
  const auto area = S52Scene::Geometry(TavGeometryType_Area);
  const auto line = S52Scene::Geometry(TavGeometryType_Line);
  const auto point = S52Scene::Geometry(TavGeometryType_Point);
  // Pre-render and render run in the order a chart drawing uses. The scene's geometry records each
  // drawn item in enc and its scale in scales, and these lists grow over the whole test, which is
  // why the expected sizes below count up.
  const auto draw = [&](TavS52Symbology& s, const std::shared_ptr<TavTest::S52Geometry>& g) {
    s.PreRender(1, scene.assets, feature, g, S52Scene::Tile(), 1.0);
    s.Render(painter, 2.0, scene.assets, feature, g, {}, {});
  };

  TavS52SymbologyLS dashed("LS(DASH,2,CHGRD)", scene.assets);
  draw(dashed, line);
  ASSERT_EQ(line->enc.size(), 1u);
  const QPenPtr pen = line->enc[0].GetPen();
  ASSERT_FALSE(pen.isNull());
  EXPECT_EQ(pen->width(), 2);
  // Setting a dash pattern on a QPen switches its style to CustomDashLine, so DashLine would be
  // the wrong expectation. Pattern lengths are in pen widths: at width 2, 3.6 and 1.8 mean a dash
  // of 7.2 and a gap of 3.6.
  EXPECT_EQ(pen->style(), Qt::CustomDashLine);
  EXPECT_EQ(pen->dashPattern(), (QList<qreal>{3.6, 1.8}));
  EXPECT_EQ(pen->capStyle(), Qt::RoundCap);
  EXPECT_EQ(pen->joinStyle(), Qt::RoundJoin);
  EXPECT_EQ(pen->color(), QColor(0x7D, 0x8A, 0x8C));
  // With a symbol scale of 1 and the render scale 2.0 passed by the lambda, 1 × 256 × 2 = 512.
  EXPECT_DOUBLE_EQ(line->scales[0], 512.0) << "symbol scale × 256 × scale";
  // A style word that is not SOLD, DASH or DOTT still yields a usable solid pen.
  TavS52SymbologyLS none("LS(NONE,1,CHGRD)", scene.assets);
  EXPECT_EQ(none.GetPen(1.0, scene.assets, feature)->style(), Qt::SolidLine);

  TavS52SymbologyAC unknown("AC(NOSUCHTOKEN)", scene.assets);
  EXPECT_EQ(unknown.m_colourIndex, 0);
  TavS52SymbologyAC fill("AC(DEPVS,3)", scene.assets);
  EXPECT_EQ(fill.m_transparency, 3);
  draw(fill, area);
  ASSERT_EQ(area->enc.size(), 1u);
  // The transparency 3 from the text is stored, but the pre-render asks for an opaque brush first,
  // and that brush is kept. The later request with true gets the same one, so its alpha stays 255.
  EXPECT_EQ(area->enc[0].GetBrush()->color(), QColor(0x97, 0xC7, 0xF3, 255)) << "the pre-render's opaque brush";
  EXPECT_EQ(fill.GetBrush(1.0, scene.assets, feature, true)->color().alpha(), 255) << "the first request fixed it";
  // A fresh object is needed here. It has not been pre-rendered, so the request with true comes
  // first and fixes the alpha at 64.
  TavS52SymbologyAC translucent("AC(DEPVS)", scene.assets);
  EXPECT_EQ(translucent.GetBrush(1.0, scene.assets, feature, true)->color().alpha(), 64);

  // The name exists, so the constructor accepts it, but the content can't be drawn. Rendering then
  // falls back to a plain coloured brush instead of a texture.
  scene.Picture(3, "BLANK", "not a picture");
  TavS52SymbologyAP blank("AP(BLANK)", scene.assets);
  draw(blank, area);
  ASSERT_EQ(area->enc.size(), 2u);
  EXPECT_EQ(area->enc[1].GetBrush()->color(), QColor(0x79, 0xE5, 0x9F));
  scene.Picture(3, "DIAMOND", TavTest::RectSvg(6, 4, "#00ff00"));
  TavS52SymbologyAP pattern("AP(DIAMOND)", scene.assets);
  draw(pattern, area);
  ASSERT_EQ(area->enc.size(), 3u);
  EXPECT_EQ(area->enc[2].viewBox(), QRect(0, 0, 6, 4));
  EXPECT_EQ(area->enc[2].GetBrush()->textureImage().size(), QSize(6, 4));
  // The texture keeps its 6 by 4 pixels and the brush is scaled by 1/4, which undoes the painter's
  // factor 4, so one pattern pixel covers one device pixel.
  EXPECT_FLOAT_EQ(area->enc[2].GetBrush()->transform().m11(), 0.25f) << "pixel size under the painter's scale";

  for (TavS52Symbology* s : std::initializer_list<TavS52Symbology*>{&fill, &pattern}) {
    draw(*s, point);
    draw(*s, line);
  }
  EXPECT_TRUE(point->enc.empty());
  // The single entry is the dashed line drawn at the start. AC and AP have added nothing to it.
  EXPECT_EQ(line->enc.size(), 1u) << "area fills draw nothing on points and lines";
}

// The procedures' kept pictures, reached as the procedures reach them.
struct Procedures : TavS52SymbologyCS {
  using TavS52SymbologyCS::linePicture;
  using TavS52SymbologyCS::patternBrush;
};

// A procedure's line picture or pattern is drawn once per presentation, name and scale, the
// kept one for every thread that asks after, and anew after the symbology assets are cleared.
TEST_F(S52Test, TheProceduresKeepOnePicturePerNameAndScale)
{
  scene.Picture(2, "ACHRES51", TavTest::RectSvg(20, 6, "#ff00ff"));
  scene.Picture(3, "DIAMOND", TavTest::RectSvg(6, 4, "#00ff00"));
  const QSharedPointer<TavS52SymbologyAssets> assets = TavS52SymbologyAssets::instance();
  // The assets are shared by the whole process too. Clearing first keeps a picture left by another
  // test from being taken for the one drawn here.
  assets->clear();
  // The vector gets its full size before any thread starts, so each thread writes only its own
  // element and no reallocation moves the others.
  std::vector<TavQImagePtr> lines(5);
  // Element 0 is filled before the threads start, so every thread has to find the picture that is
  // already kept.
  lines[0] = Procedures::linePicture(scene.assets, "ACHRES51");
  ASSERT_FALSE(lines[0].isNull());
  std::vector<std::thread> threads;
  for (size_t i = 1; i < lines.size(); ++i)
    threads.emplace_back([&, i] { lines[i] = Procedures::linePicture(scene.assets, "ACHRES51"); });
  for (std::thread& t : threads) t.join();
  for (const TavQImagePtr& line : lines) EXPECT_EQ(line, lines[0]) << "the kept one, whichever thread asks";
  const auto pattern = [&](double scale) {
    // The cache key identifies the image data, so it shows whether two brushes share one drawn
    // picture even if the brush objects themselves differ.
    return Procedures::patternBrush(scene.assets, "DIAMOND", scale)->textureImage().cacheKey();
  };
  const qint64 single = pattern(1.0);
  EXPECT_EQ(pattern(1.0), single);
  EXPECT_NE(pattern(2.0), single) << "another scale";
  // The float next above 1 is about 1.00000012. The scale must be compared exactly: a key rounded
  // to a few decimals would merge it with 1.0 and hand out the wrong picture.
  EXPECT_EQ(pattern(std::nextafter(1.0f, 2.0f)), pattern(std::nextafter(1.0f, 2.0f)));
  EXPECT_NE(pattern(std::nextafter(1.0f, 2.0f)), single) << "the nearest other scale";
  assets->clear();
  // The vector still owns the old picture, so a new one can't happen to get the same address.
  EXPECT_NE(Procedures::linePicture(scene.assets, "ACHRES51"), lines[0]) << "drawn anew after a clear";
  EXPECT_NE(pattern(1.0), single);
  assets->clear();
}

TEST_F(S52Test, ComplexLinesRenderTheirPictureOnce)
{
  scene.Picture(2, "ACHRES51", TavTest::RectSvg(20, 6, "#ff00ff"));
  QImage image(8, 8, QImage::Format_ARGB32);
  QPainter painter(&image);
  const TavFeaturePtr feature = scene.Feature(TavEncObjl_RESARE, {}, TavFeatureTypes_ENC_AREA);
  const auto line = S52Scene::Geometry(TavGeometryType_Line);
  TavS52SymbologyLC lc("LC(ACHRES51)", scene.assets);
  lc.PreRender(1, scene.assets, feature, line, S52Scene::Tile(), 1.0);
  const TavQImagePtr picture = lc.m_image;
  ASSERT_FALSE(picture.isNull());
  // The symbol is 20 wide and only the half right of its middle is kept, hence 20 / 2 = 10 by the
  // full height of 6.
  EXPECT_EQ(picture->size(), QSize(10, 6)) << "the right half of the symbol";
  // The picture stays in the object, so a second pre-render, here with another first argument,
  // must not draw it again. Render then passes on this same pointer.
  lc.PreRender(2, scene.assets, feature, line, S52Scene::Tile(), 1.0);
  EXPECT_EQ(lc.m_image, picture);
  lc.Render(painter, 1.0, scene.assets, feature, line, {}, {});
  ASSERT_EQ(line->enc.size(), 1u);
  EXPECT_EQ(line->enc[0].GetLineImage(), picture);
  lc.ClearPrerenderedAssets();
  // Only the object's own reference is dropped. The local variable still keeps the picture alive.
  EXPECT_TRUE(lc.m_image.isNull());

  // Built from a text, LC doesn't report an unknown name. Both steps run without an exception, and
  // the count stays at the one line drawn above.
  TavS52SymbologyLC unknown("LC(NOSUCH)", scene.assets);
  unknown.PreRender(1, scene.assets, feature, line, S52Scene::Tile(), 1.0);
  unknown.Render(painter, 1.0, scene.assets, feature, line, {}, {});
  EXPECT_EQ(line->enc.size(), 1u) << "an unknown name draws nothing";
}

TEST_F(S52Test, AssetsFollowTheThemeAndTheSymbolScale)
{
  const QSharedPointer<TavS52SymbologyAssets> assets = TavS52SymbologyAssets::instance();
  assets->clear();
  // The factor must be set before the first request after a clear, because a kept brush is not
  // rebuilt when the factor changes.
  scene.view->setSymbolScaleFactor(2.0);
  const QBrushPtr drying = assets->DryingAreaBrush(scene.assets);
  ASSERT_FALSE(drying.isNull());
  EXPECT_EQ(drying->textureImage().size(), QSize(16, 16));
  EXPECT_EQ(assets->WaterLevelOffsetAreaBrush(scene.assets)->textureImage().size(), QSize(28, 28));
  EXPECT_EQ(assets->ObstructionBrush(scene.assets)->textureImage().size(), QSize(32, 32));
  S52Scene other;
  // The other scene has its own view, where the factor was not set to 2, yet it receives the same
  // brush. The theme decides, not the view, so a changed symbol scale shows only after a clear.
  EXPECT_EQ(assets->DryingAreaBrush(other.assets), drying) << "one brush per theme until clear";
  EXPECT_EQ(assets->DefaultContourPen(scene.assets)->color(), QColor(0, 45, 100));
  assets->clear();
  EXPECT_NE(assets->DryingAreaBrush(scene.assets), drying);
  assets->clear();
  scene.presentation->m_themeType = TavThemeType_Night;
  EXPECT_EQ(assets->DefaultContourPen(scene.assets)->color(), QColor(225, 225, 225));
  const QImage night = assets->DryingAreaBrush(scene.assets)->textureImage();
  // The factor is still 2, so the texture is 16 high and y 15 is its last row. The mask drops the
  // alpha byte before comparing.
  EXPECT_EQ(night.pixelColor(0, 15).rgb() & 0xFFFFFF, 0x303E37u) << "the band at the bottom-left corner";
  assets->clear();
  scene.presentation->m_themeType = TavThemeType_Text;
  // The text theme has neither pen nor brush. There is no clear before the switch to day below, so
  // this null result must not be kept in a way that stops the day brush from being built.
  EXPECT_TRUE(assets->DefaultContourPen(scene.assets).isNull());
  EXPECT_TRUE(assets->DryingAreaBrush(scene.assets).isNull());
  scene.presentation->m_themeType = TavThemeType_Day;
  EXPECT_FALSE(assets->DryingAreaBrush(scene.assets).isNull()) << "built once a day theme asks";
  assets->clear();
  // This is the rule behind the angle 0 that lights get for their symbols and texts.
  EXPECT_TRUE(TavS52SymbologyAssets::forceChartUp(scene.Feature(TavEncObjl_LIGHTS, {})));
  EXPECT_FALSE(TavS52SymbologyAssets::forceChartUp(scene.Feature(TavEncObjl_BOYLAT, {})));
}

TEST_F(S52Test, TextsAreMeasuredAsTheirFontMeasuresThem)
{
  const QSharedPointer<TavS52SymbologyAssets> assets = TavS52SymbologyAssets::instance();
  QFont small("Sans"), large("Sans");
  small.setPointSize(8);
  large.setPointSize(20);
  const int bottomLeft = Qt::AlignLeft | Qt::AlignBottom;
  // The second round must return the same rectangles as the first, now from the kept results. The
  // null text is included so that an empty key is covered as well.
  for (int round = 0; round < 2; ++round)  // measured, then kept
    for (const QFont& font : {small, large})
      for (const QString& text : {QStringLiteral("Fl(3)WR 10s12m15M"), QStringLiteral("Red 2"), QString()})
        for (const int flags : {bottomLeft, int(TavS52SymbologyAssets::BoundsOfBounds)}) {
          const QFontMetrics metrics(font);
          // The expected value is computed directly with Qt in the two ways supported: one
          // measurement against an empty rectangle, or the text's bounds measured a second time
          // inside themselves with flags 0.
          const QRect expected = flags == bottomLeft ? metrics.boundingRect(QRect(), flags, text)
                                                     : metrics.boundingRect(metrics.boundingRect(text), 0, text);
          EXPECT_EQ(assets->TextRectangle(metrics, font, flags, text), expected)
              << font.pointSize() << " " << text.toStdString() << " " << flags;
        }
  // Only the font differs here. If it were left out of the key, the 20 point text would get the
  // rectangle kept for 8 points.
  EXPECT_NE(assets->TextRectangle(QFontMetrics(small), small, bottomLeft, "Harbour"),
            assets->TextRectangle(QFontMetrics(large), large, bottomLeft, "Harbour"));
  assets->clear();
}

// A sector picture is painted once per limits, radius, leg, colour and style, whichever thread
// asks first; every later request, from any thread, gets that picture.
TEST(TavS52Lights, ASectorPictureIsPaintedOncePerLimitsRadiusColourAndStyle)
{
  struct Key {
    int sectr1, sectr2, radius, leg;
    QColor colour;
    bool full;
  };
  // limits apart from every other test's, each differing from the first in one part
  const std::vector<Key> keys = {
      {17, 133, 65, 130, QColor(255, 0, 0), true},  {18, 133, 65, 130, QColor(255, 0, 0), true},
      {17, 134, 65, 130, QColor(255, 0, 0), true},  {17, 133, 75, 130, QColor(255, 0, 0), true},
      {17, 133, 65, 150, QColor(255, 0, 0), true},  {17, 133, 65, 130, QColor(0, 255, 0), true},
      {17, 133, 65, 130, QColor(255, 0, 0), false},
  };
  const auto draw = [](const Key& k) {
    return TavS52SymbologyLights05::drawLightSector(k.sectr1, k.sectr2, k.radius, k.leg, k.colour, k.full);
  };
  // The counter covers the whole process, so only its growth is checked. Limits that another test
  // had already painted would make the growth too small.
  const int before = TavS52SymbologyLights05::paintedSectors();
  std::vector<TavQImagePtr> first;
  for (const Key& k : keys) first.push_back(draw(k));
  EXPECT_EQ(TavS52SymbologyLights05::paintedSectors() - before, int(keys.size()));
  // This compares the pixels, not the pointers: each part of the key must really change the
  // picture.
  for (size_t i = 1; i < first.size(); ++i) EXPECT_NE(*first[i], *first[0]) << "key " << i;
  std::vector<std::thread> threads;
  // Four threads add to this sum, so it has to be atomic. Each matching pointer adds 1, and four
  // threads over seven keys must reach 28.
  std::atomic<int> same{0};
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (size_t i = 0; i < keys.size(); ++i) same += draw(keys[i]) == first[i];
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(same.load(), 4 * int(keys.size()));
  // The growth is still 7, so none of the 28 later requests painted anything.
  EXPECT_EQ(TavS52SymbologyLights05::paintedSectors() - before, int(keys.size())) << "painted again";
}

// A light sector's render item where the painter merely moves leaves the page of its picture's
// premultiplied whole drawn, placed off the pixel grid, smooth or not; turned, of the picture.
TEST_F(S52Test, ASectorPictureIsDrawnPremultipliedWhereThePainterMerelyMoves)
{
  const TavQImagePtr sector = TavS52SymbologyLights05::drawLightSector(90, 180, 65, 130, QColor(255, 0, 0), true);
  const QImage premultiplied = sector->convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // The same page is drawn twice, once through a render item and once directly with QPainter, and
  // the two are compared pixel by pixel.
  const auto draw = [&](bool asItem, double turn, bool smooth) {
    QImage page(400, 400, QImage::Format_RGB16);
    page.fill(QColor(10, 80, 160));
    QPainter painter(&page);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    painter.translate(200.37, 190.62);
    painter.rotate(turn);
    // Integer division keeps the corner on whole numbers, so the Int16 offsets given to the item
    // are exactly the corner used by the direct drawing.
    const QPointF topLeft(-(sector->width() / 2), -(sector->height() / 2));
    if (asItem) {
      const RenderImageInfoPtr info = RenderImageInfoPtr::create(
          UInt16(sector->width()), UInt16(sector->height()), Int16(topLeft.x()), Int16(topLeft.y()), sector, 0.0f);
      TavRenderItem item(1, 0.0f, TavFeatureTypes_ENC, TavFilePtr(), info, 0);
      item.SetLightSector(true);
      item.RenderImage(painter, QPointF(0, 0));
    } else {
      // The source has to follow the turn as well, because premultiplying rounds the colour
      // channels and the comparison has no tolerance.
      painter.drawImage(QRectF(topLeft, QSizeF(sector->size())), turn == 0.0 ? premultiplied : *sector);
    }
    return page;
  };
  for (const double turn : {0.0, 30.0})
    for (const bool smooth : {false, true})
      EXPECT_EQ(draw(true, turn, smooth), draw(false, turn, smooth)) << turn << " " << smooth;
}

TEST(TavEncMarinerSettings, RecordsVersionedByTheirSize)
{
  // The record is 2 bytes of size, 2 zero bytes, 4 bytes of flags and eight floats, 40 bytes in
  // all. The size field and the real length are set separately, so a test can make them disagree;
  // resize cuts or pads with zeros.
  const auto block = [](UInt16 size, int bytes) {
    GenTavChart::Bytes b = GenTavChart::LE(size, 2) + GenTavChart::LE(0, 2) + GenTavChart::LE(5, 4);
    for (float v : {1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f, 7.5f, 8.5f}) b += GenTavChart::Single(v);
    b.resize(size_t(bytes));
    return TavTest::Blk(TavBlockId_EncMarinerSettings, b);
  };
  // Size 20 covers the 8 leading bytes and three floats: 1.5, 2.5 and 3.5. The later values are
  // present in the block but lie outside the stated size, so those settings read as 0, not as
  // their defaults.
  const TavEncMarinerSettings twenty(block(20, 48));
  EXPECT_EQ(twenty.Flags(), TavMarinerSettingsFlags(5));
  EXPECT_EQ(twenty.SafetyDepth(), 1.5);
  EXPECT_EQ(twenty.SafetyContour(), 3.5);
  EXPECT_EQ(twenty.DeepContour(), 0.0);
  EXPECT_EQ(twenty.LightsNominalRange(), 0.0);
  EXPECT_TRUE(twenty.ShowIsolatedDangerSymbol());
  EXPECT_FALSE(twenty.TwoShades());
  const TavEncMarinerSettings longer(block(48, 48));
  // At most 8 + 7 × 4 = 36 bytes are used. The seventh float, 7.5, is the last one read and 8.5 is
  // ignored.
  EXPECT_EQ(longer.LightsNominalRange(), 7.5) << "the first 36 bytes";
  ExpectThrow<TavException>([&] { TavEncMarinerSettings(block(36, 20)); }, "Error reading ENC Mariner setting");
  // A size below 2 doesn't even cover the size field itself.
  for (UInt16 size : {0, 1})
    ExpectThrow<TavException>([&] { TavEncMarinerSettings(block(size, 36)); }, "Error reading ENC Mariner setting");
  // The payload is all zeros and so has size 0, which would raise the other message. Getting this
  // one shows that the block's id is checked first.
  ExpectThrow<TavException>([&] { TavEncMarinerSettings(TavTest::Blk(0x317, GenTavChart::Bytes(36, '\0'))); },
                            "Block is not ENC mariner settings");
  const TavEncMarinerSettings defaults;
  EXPECT_EQ(defaults.SafetyDepth(), 30.0);
  EXPECT_EQ(defaults.ShallowContour(), 2.0);
  EXPECT_EQ(defaults.LightsNominalRange(), 9.0);
}

}  // namespace
