// S-52 texts: TX and TE parsing, the texts of features (literal, attribute, NATSUR, navaid
// labels), the engine's interpretation of TE formats, placement and orientation of the items.
#include <string>

#include <gtest/gtest.h>

#include "TavException.h"
#include "TavS52SymbologyStore.h"
#include "TavS52SymbologyTE.h"
#include "TavS52TextFormat.h"
#include "tav_s52_fixture.h"

using namespace TavLib;
using TavTest::ExpectThrow;
using TavTest::S52Scene;

namespace {

using Kind = TavS52TextFormat::Kind;

TEST(TavS52TextFormat, FormatsAreInterpretedNeverHandedToPrintf)
{
  struct Case {
    const char* format;
    Kind kind;
    QVariant value;
    const char* text;  // nullptr: shown unformatted
  };
  // A width of 99 puts 95 spaces before the four characters of 1.50. The string must outlive the
  // table, which holds only a pointer into it.
  const std::string wide = std::string(95, ' ') + "1.50|";  // longer than a short text
  // A format is accepted with exactly one conversion that fits the value's kind, besides any %%.
  // Refused are %n, a starred width, widths or precisions of three digits, unknown letters and a
  // lone percent sign. Length modifiers still count: %hd keeps 16 bits, so 70000 - 65536 = 4464.
  const std::vector<Case> cases = {
      {"clr %4.1lf", Kind::Real, 12.5, "clr 12.5"},
      {"%s", Kind::Text, "Harbour", "Harbour"},
      {"%s m", Kind::Text, QString::fromUtf8("K\u00e5re"), "K\u00e5re m"},  // beyond ASCII
      {"%d \u00b0", Kind::Integer, 7, "7 \u00b0"},
      {"%-6s|", Kind::Text, "ab", "ab    |"},
      {"%03.0lf deg", Kind::Real, 45.0, "045 deg"},
      {"100%% %d", Kind::Integer, 7, "100% 7"},
      {"%+05d", Kind::Integer, 42, "+0042"},
      {"%x %%", Kind::Integer, 255, "ff %"},
      {"%lld", Kind::Integer, -3, "-3"},
      {"%.2e", Kind::Real, 1234.5, "1.23e+03"},
      {"%hd", Kind::Integer, 70000, "4464"},
      {"%99.2f|", Kind::Real, 1.5, wide.c_str()},
      {"%s!", Kind::Text, QString(70, u'w'), "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww!"},
      {"no conversion", Kind::Text, "x", nullptr},
      {"%s %s", Kind::Text, "x", nullptr},
      {"%n", Kind::Integer, 1, nullptr},
      {"%*d", Kind::Integer, 1, nullptr},
      {"%123d", Kind::Integer, 1, nullptr},
      {"%.123f", Kind::Real, 1.0, nullptr},
      {"%q", Kind::Integer, 1, nullptr},
      {"%d", Kind::Real, 1.5, nullptr},
      {"%d", Kind::Integer, -12, "-12"},  // the format read once serves each kind afresh
      {"%f", Kind::Text, "x", nullptr},
      {"%s", Kind::Integer, 3, nullptr},
      {"%", Kind::Integer, 3, nullptr},
      {"%ls", Kind::Text, "x", nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<QString> text = TavS52TextFormat::Format(c.format, c.kind, c.value);
    if (c.text == nullptr)
      EXPECT_FALSE(text.has_value()) << c.format;
    else
      EXPECT_EQ(text.value_or("<none>"), QString(c.text)) << c.format;
  }
}

// The helpers take a TX by reference and are used for TE as well, since TE derives from it. Each
// call uses a new tile, so the result holds only what this one pre-render added.
class S52TextTest : public ::testing::Test {
 protected:
  // The items one pre-render adds to a tile.
  std::vector<TavRenderItem> Items(TavS52SymbologyTX& s, const TavFeaturePtr& feature,
                                   TavGeometryType type = TavGeometryType_Point, int x = 2, int y = 4,
                                   float angle = 0.3f)
  {
    const auto tile = S52Scene::Tile(x, y, 5);
    s.PreRender(9, scene.assets, feature, S52Scene::Geometry(type, angle), tile, 1.0);
    return tile->items;
  }
  QString TextOf(TavS52SymbologyTX& s, const TavFeaturePtr& feature)
  {
    const std::vector<TavRenderItem> items = Items(s, feature);
    // The placeholder keeps "no item was placed" apart from an item whose text is empty.
    return items.empty() ? QString("<none>") : items[0].GetTextInfo()->text();
  }
  S52Scene scene;
};

TEST_F(S52TextTest, TxPlacesTheAttributeOrTheLiteralText)
{
  // The nine parameters are the text, horizontal and vertical justification, spacing, character
  // specification, x and y offset, colour and text group.
  TavS52SymbologyTX tx("TX(OBJNAM,1,2,3,'15110',2,0,CHGRD,26)", scene.assets);
  EXPECT_EQ(tx.m_colourIndex, 2);
  const std::vector<TavRenderItem> items =
      Items(tx, scene.Feature(TavEncObjl_BUAARE, {scene.Text(TavEncAttributeAcronym_OBJNAM, "Harbour")}));
  ASSERT_EQ(items.size(), 1u);
  const RenderTextInfoPtr info = items[0].GetTextInfo();
  ASSERT_FALSE(info.isNull());
  EXPECT_EQ(info->text(), "Harbour");
  EXPECT_EQ(info->textJustification(), TavTextJustificationType_Centered);
  EXPECT_EQ(info->textVerticalJustification(), TavTextVerticalJustificationType_Centered);
  EXPECT_EQ(info->fontSpacing(), 3);
  EXPECT_EQ(info->dovraFontSize(), 10);
  // Offsets count in body sizes: 2 × 10 = 20.
  EXPECT_EQ(info->horizontalOffset(), 20);
  EXPECT_EQ(info->vertifcalOffset(), 0);
  EXPECT_EQ(items[0].GetTextGrouping(), 26);
  EXPECT_EQ(items[0].GetFeatureType(), TavFeatureTypes_ENC);

  // DRVAL1 is not in the acronym table, so it is taken as literal text and shown even though the
  // feature has no attributes.
  TavS52SymbologyTX literal("TX(DRVAL1,1,2,3,'15110',0,0,CHGRD,26)", scene.assets);
  EXPECT_EQ(TextOf(literal, scene.Feature(TavEncObjl_BUAARE, {})), "DRVAL1");
  TavS52SymbologyTX missing("TX(OBJNAM,1,2,3,'15110',0,0,CHGRD,26)", scene.assets);
  // OBJNAM is a known acronym, so its name is never printed as a substitute. Without the attribute
  // nothing is placed, unless the feature has a ttedsc text, which is then used.
  EXPECT_EQ(TextOf(missing, scene.Feature(TavEncObjl_BUAARE, {})), "<none>");
  EXPECT_EQ(TextOf(missing, scene.Feature(TavEncObjl_BUAARE, {scene.Text(TavEncAttributeAcronym_ttedsc, "own")})),
            "own");
}

TEST_F(S52TextTest, FeaturesShowingOneTextShareItsPlacementUntilTheFontOrAParameterChanges)
{
  TavS52SymbologyTX tx("TX(OBJNAM,1,2,3,'15110',2,0,CHGRD,26)", scene.assets);
  const auto named = [&](const char* name) {
    const std::vector<TavRenderItem> items =
        Items(tx, scene.Feature(TavEncObjl_BUAARE, {scene.Text(TavEncAttributeAcronym_OBJNAM, name)}));
    return items.empty() ? RenderTextInfoPtr() : items[0].GetTextInfo();
  };
  const RenderTextInfoPtr first = named("Harbour");
  ASSERT_FALSE(first.isNull());
  // The pointers are compared, not the texts: the second feature must receive the very object made
  // for the first.
  EXPECT_EQ(named("Harbour"), first);
  const RenderTextInfoPtr other = named("Quay");
  ASSERT_FALSE(other.isNull());
  EXPECT_NE(other, first);
  EXPECT_EQ(other->text(), "Quay");

  // The new font equals the old one, but it sits behind another pointer. That alone must make a
  // new placement, whose font() is the new pointer.
  tx.m_font = QFontPtr::create(*tx.m_font);
  const RenderTextInfoPtr newFont = named("Harbour");
  ASSERT_FALSE(newFont.isNull());
  EXPECT_NE(newFont, first);
  EXPECT_EQ(newFont->font(), tx.m_font);
  // The member is changed directly, without a new instruction, so the kept placement has to be
  // checked against the current offset as well as the text.
  tx.m_xoffset = 5;
  const RenderTextInfoPtr moved = named("Harbour");
  ASSERT_FALSE(moved.isNull());
  EXPECT_NE(moved, newFont);
  EXPECT_EQ(moved->horizontalOffset(), 5);
}

TEST_F(S52TextTest, NavaidLabelsAndSeabedNames)
{
  TavS52SymbologyTX name("TX(OBJNAM,1,2,3,'15110',0,0,CHGRD,26)", scene.assets);
  TavS52SymbologyTX literal("TX(Buoy,1,2,3,'15110',0,0,CHGRD,26)", scene.assets);
  TavS52SymbologyTX seabed("TX(NATSUR,1,2,3,'15110',0,0,CHGRD,26)", scene.assets);
  const auto buoy = scene.Feature(TavEncObjl_BOYLAT, {scene.Text(TavEncAttributeAcronym_OBJNAM, "N1")});
  const auto harbour = scene.Feature(TavEncObjl_BUAARE, {scene.Text(TavEncAttributeAcronym_OBJNAM, "Harbour")});
  scene.view->enableNatureOfSeabed();
  scene.view->disableNavaidLabels();
  EXPECT_EQ(TextOf(name, buoy), "<none>");
  // With navaid labels off, an OBJNAM text disappears from every feature tried, the built-up area
  // included. A literal text disappears only from the buoy. Seabed names follow their own switch.
  EXPECT_EQ(TextOf(name, harbour), "<none>");
  EXPECT_EQ(TextOf(literal, harbour), "Buoy") << "not a navigation aid";
  EXPECT_EQ(TextOf(literal, buoy), "<none>");
  EXPECT_EQ(TextOf(seabed, scene.Feature(TavEncObjl_SBDARE, {scene.Text(TavEncAttributeAcronym_NATSUR, "4,1")})),
            "Sand,Mud");
  scene.view->enableNavaidLabels();
  // Codes become names joined by commas. An unknown code adds no name, but a comma is still
  // written once there is text before it: "4,99" gives "Sand," while "10,4" gives "Sand" with no
  // leading comma. A list without any known code places nothing.
  for (const auto& [list, text] : std::vector<std::pair<const char*, const char*>>{
           {"4,1", "Sand,Mud"}, {"4,99", "Sand,"}, {"10,4", "Sand"}, {"x", "<none>"}})
    EXPECT_EQ(TextOf(seabed, scene.Feature(TavEncObjl_SBDARE, {scene.Text(TavEncAttributeAcronym_NATSUR, list)})),
              text)
        << list;
  // The attribute may also be a single integer instead of a list in text form.
  EXPECT_EQ(TextOf(seabed, scene.Feature(TavEncObjl_SBDARE, {S52Scene::Int(TavEncAttributeAcronym_NATSUR, 9)})),
            "Rock");
  scene.view->disableNatureOfSeabed();
  EXPECT_EQ(TextOf(seabed, scene.Feature(TavEncObjl_SBDARE, {scene.Text(TavEncAttributeAcronym_NATSUR, "4")})),
            "<none>");
}

TEST_F(S52TextTest, TeFormatsTheAttribute)
{
  TavS52SymbologyTE clearance("TE('clr %4.1lf','VERCLR',1,2,3,'15110',0,0,CHBLK,26)", scene.assets);
  // The quotes around both parameters are removed when the instruction is read.
  EXPECT_EQ(clearance.m_format, "clr %4.1lf");
  EXPECT_EQ(clearance.m_text, "VERCLR");
  EXPECT_EQ(TextOf(clearance, scene.Feature(TavEncObjl_BRIDGE, {S52Scene::Real(TavEncAttributeAcronym_VERCLR, 12.5f)})),
            "clr 12.5");
  // NaN counts as no value, so nothing is placed rather than a text reading "nan".
  EXPECT_EQ(TextOf(clearance, scene.Feature(TavEncObjl_BRIDGE, {S52Scene::Real(TavEncAttributeAcronym_VERCLR, NAN)})),
            "<none>");
  TavS52SymbologyTE name("TE('bn %s','OBJNAM',1,2,3,'15110',0,0,CHBLK,26)", scene.assets);
  // The leading "bn " is cut from the format, so only the name itself is shown.
  EXPECT_EQ(name.m_format, "%s");
  EXPECT_EQ(TextOf(name, scene.Feature(TavEncObjl_BOYLAT, {scene.Text(TavEncAttributeAcronym_OBJNAM, "N1")})), "N1");
  // A file's format that printf would read past its argument: the attribute's own text.
  TavS52SymbologyTE hostile("TE('%s%s%n','OBJNAM',1,2,3,'15110',0,0,CHBLK,26)", scene.assets);
  EXPECT_EQ(TextOf(hostile, scene.Feature(TavEncObjl_BOYLAT, {scene.Text(TavEncAttributeAcronym_OBJNAM, "N1")})), "N1");
  TavS52SymbologyTE integer("TE('%d m','ELEVAT',1,2,3,'15110',0,0,CHBLK,26)", scene.assets);
  EXPECT_EQ(TextOf(integer, scene.Feature(TavEncObjl_LNDELV, {S52Scene::Int(TavEncAttributeAcronym_ELEVAT, 12)})),
            "12 m");
}

TEST_F(S52TextTest, PlacementByTileAndOrientation)
{
  TavS52SymbologyTX tx("TX(Area,1,2,3,'15110',0,0,CHGRD,26)", scene.assets);
  const auto feature = scene.Feature(TavEncObjl_BUAARE, {});
  // Areas follow the same row rule as symbols: nothing in row 3, one text in row 4.
  EXPECT_TRUE(Items(tx, feature, TavGeometryType_Area, 2, 3).empty());
  EXPECT_EQ(Items(tx, feature, TavGeometryType_Area, 2, 4).size(), 1u);
  const auto oriented = scene.Feature(TavEncObjl_BUAARE, {S52Scene::Real(TavEncAttributeAcronym_ORIENT, 10)});
  const std::vector<TavRenderItem> items = Items(tx, oriented, TavGeometryType_Point, 2, 4, -2.0f);
  ASSERT_EQ(items.size(), 1u);
  // The geometry's angle is turned by a quarter: -2.0 + 1.5708 = -0.4292.
  EXPECT_NEAR(items[0].GetRenderPositions()->at(0).angle, -0.4292, 1e-4);
  const std::vector<TavRenderItem> light = Items(tx, scene.Feature(TavEncObjl_LIGHTS, {}), TavGeometryType_Point, 2, 4, 1.0f);
  ASSERT_EQ(light.size(), 1u);
  EXPECT_EQ(light[0].GetRenderPositions()->at(0).angle, 0.0f) << "chart-up";
  // A bridge without positions gets its label position, strictly inside the tile.
  TavS52SymbologyTE clearance("TE('%4.1lf','VERCLR',1,2,3,'15110',0,0,CHBLK,26)", scene.assets);
  // The label position is a fraction of the whole map, stored in 32 bits. Going through UInt32
  // lets fractions from 0.5 upwards wrap into the negative half of int32_t without losing bits.
  const auto bridge = [&](double x, double y) {
    return scene.Feature(TavEncObjl_BRIDGE, {S52Scene::Real(TavEncAttributeAcronym_VERCLR, 5.0f),
                                             S52Scene::Int(TavEncAttributeAcronym_t_xpos, int32_t(UInt32(x * 4294967296.0))),
                                             S52Scene::Int(TavEncAttributeAcronym_t_ypos, int32_t(UInt32(y * 4294967296.0)))});
  };
  const auto place = [&](const TavFeaturePtr& f) {
    const auto tile = S52Scene::Tile(1, 1, 2);
    // The position list is empty, so the only place an item can come from is the bridge's own
    // label position.
    const auto none = std::make_shared<TavTest::S52Geometry>(TavGeometryType_Line, TavRenderPositionVector{});
    clearance.PreRender(1, scene.assets, f, none, tile, 1.0);
    return tile->items;
  };
  const std::vector<TavRenderItem> inside = place(bridge(0.375, 0.3125));
  ASSERT_EQ(inside.size(), 1u);
  // Zoom 2 has four tiles per axis, so 0.375 × 4 = 1.5 and 0.3125 × 4 = 1.25. Subtracting tile 1
  // leaves 0.5 and 0.25 within the tile.
  EXPECT_NEAR(inside[0].GetRenderPositions()->at(0).location.x, 0.5, 1e-6);
  EXPECT_NEAR(inside[0].GetRenderPositions()->at(0).location.y, 0.25, 1e-6);
  // 0.25 × 4 is exactly 1, which lands at 0 within the tile. The edge is excluded, so the tiles
  // that share it don't both show the label.
  EXPECT_TRUE(place(bridge(0.25, 0.3125)).empty()) << "on the tile's edge";
}

TEST_F(S52TextTest, CountsAndColours)
{
  ExpectThrow<TavException>([&] { TavS52SymbologyTE("TE('%s','OBJNAM',1,2,3,'15110',0,0,CHBLK)", scene.assets); },
                            "Invalid TE instructionTE('%s','OBJNAM',1,2,3,'15110',0,0,CHBLK)");
  // The constructors that are given the attribute directly check the count themselves, and their
  // messages leave out the instruction text.
  ExpectThrow<TavException>(
      [&] { TavS52SymbologyTE("TE('%s','OBJNAM')", scene.assets, TavEncAttributeAcronym_OBJNAM); },
      "Invalid TE instruction");
  ExpectThrow<TavException>([&] { TavS52SymbologyTX("TX(a,b)", scene.assets, TavEncAttributeAcronym_OBJNAM); },
                            "Invalid TX instruction");
  TavS52SymbologyTX unknown("TX(x,1,2,3,'15110',0,0,NOSUCH,26)", scene.assets);
  EXPECT_EQ(unknown.m_colourIndex, 0);
  TavS52SymbologyTX shortChars("TX(x,1,2,3,'1',0,0,CHBLK,26)", scene.assets);
  EXPECT_EQ(shortChars.m_characterSpecification.m_size, 10) << "missing characters keep their defaults";
}

TEST_F(S52TextTest, OffsetsKeepTheirLowBitsAndOnePastTheIntRangeIsRefused)
{
  TavS52SymbologyTX wide("TX(x,1,2,3,'15110',100,-13,CHBLK,26)", scene.assets);
  // The product is 100 × 10 = 1000, or 0x3E8. Its low byte 0xE8 is 232, which is -24 as a signed
  // byte.
  EXPECT_EQ(wide.m_xoffset, sbyte(-24)) << "1000 in 8 bits";
  // In the same way -13 × 10 = -130 wraps to 126.
  EXPECT_EQ(wide.m_yoffset, sbyte(-130 + 256));
  // A chart text whose offset times the body size leaves the int range (found by fuzzing).
  for (const char* text : {"TX(OBJNAM,1,2,3,#',21,1111111110,CHGRD,80)", "TX(x,1,2,3,'15110',-1111111110,0,CHBLK,26)"})
    ExpectThrow<TavException>([&] { TavS52SymbologyTX(text, scene.assets); }, "Invalid text offset.");
  // TE applies the same limit: 999999999 × 10 is 9999999990, far beyond 2147483647. The product
  // has to be checked before it is narrowed to a byte, since afterwards the overflow could no
  // longer be seen.
  ExpectThrow<TavException>([&] { TavS52SymbologyTE("TE('%s','OBJNAM',1,2,3,'15110',0,999999999,CHBLK,26)", scene.assets); },
                            "Invalid text offset.");
}

}  // namespace
