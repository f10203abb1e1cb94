// Lights: flare names, sector pictures (limits, radius, style, colour), strip and flood lights,
// flares at 45 and 135 degrees, directional lights with their orientation text, and the light
// descriptions with their bounded composition.
#include <gtest/gtest.h>

#include <cstring>

#include "LITDSN01.h"
#include "TavS52SymbologyLights05.h"
#include "tav_s52_fixture.h"

using namespace TavLib;
using GenTavChart::Attribute;
using TavTest::S52Scene;

namespace {

// Each flare picture gets its own width, so a test can tell which one the symbology chose by
// measuring the resulting image. Light() runs one light through PreRender and gathers what the
// tests check.
class S52LightsTest : public ::testing::Test {
 protected:
  S52LightsTest()
  {
    // Widths run from 11 for LIGHTS_WHITE_RED to 20 for LIGHTS82 and must stay distinct, as
    // m_byWidth turns a width back into a name.
    int width = 11;
    for (const char* name : {"LIGHTS_WHITE_RED", "LIGHTS_RED", "LIGHTS_WHITE_GREEN", "LIGHTS_GREEN", "LIGHTS_ORANGE",
                             "LIGHTS_YELLOW", "LIGHTS_WHITE", "LIGHTS_GENERAL", "LIGHTS81", "LIGHTS82"}) {
      scene.Picture(1, name, TavTest::RectSvg(width, 5, "#ffff00"));
      m_byWidth.insert(width++, name);
    }
  }
  // COLOUR as the chart files hold it: a list of up to four byte codes.
  static Attribute Colour(const char* codes)
  {
    uint32_t packed = 0;
    int shift = 0;
    for (const QString& code : QString(codes).split(',')) {
      packed |= uint32_t(code.toInt()) << shift;
      shift += 8;
    }
    return {TavEncAttributeAcronym_COLOUR, 0x8000 | 0x1502, 0, GenTavChart::LE(packed, 4)};
  }
  // An empty symbol means no image was chosen, "?" an image of unregistered width. The mode stays
  // -1 when no item carries an image.
  struct Result {
    QString symbol;  // the flare's name, "sector" for a painted picture
    int side = 0;
    double rotation = 0;
    int mode = -1;
    std::vector<TavRenderItem> items;
  };
  // A new symbology object and a new tile serve each call, so only the scene's settings carry over
  // from one light to the next.
  Result Light(std::vector<Attribute> attributes)
  {
    TavS52SymbologyLights05 light;
    const auto tile = S52Scene::Tile();
    light.PreRender(1, scene.assets, scene.Feature(TavEncObjl_LIGHTS, attributes), S52Scene::Geometry(TavGeometryType_Point),
                    tile, 1.0);
    Result r;
    r.rotation = light.m_rotation;
    if (!light.m_image.isNull()) {
      // The sector flag is asked first, because a painted sector has a width of its own that is
      // not in the table.
      r.symbol = light.m_lightsector ? "sector" : m_byWidth.value(light.m_image->width(), "?");
      r.side = light.m_image->width();
    }
    r.items = tile->items;
    for (const TavRenderItem& item : r.items)
      if (!item.GetImageInfo().isNull()) r.mode = item.GetPointFlags() & TavPointFlags_ORIENTATION_MASK;
    // Overwritten by each call, and null if nothing was drawn, so pixel checks must come before
    // the next Light().
    m_last = light.m_image;
    return r;
  }
  static QStringList Texts(const std::vector<TavRenderItem>& items)
  {
    QStringList texts;
    for (const TavRenderItem& item : items)
      if (!item.GetTextInfo().isNull()) texts.append(item.GetTextInfo()->text());
    return texts;
  }
  S52Scene scene;
  QHash<int, QString> m_byWidth;
  TavQImagePtr m_last;
};

TEST_F(S52LightsTest, FlaresByColour)
{
  TavS52SymbologyCS cs;
  // White with red or green has a joint flare, but "3,4" has none and falls to red. Code 5 has no
  // flare of its own and takes the general one.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"1,3", "LIGHTS_WHITE_RED"}, {"3", "LIGHTS_RED"},       {"1,4", "LIGHTS_WHITE_GREEN"}, {"4", "LIGHTS_GREEN"},
      {"11", "LIGHTS_ORANGE"},     {"6", "LIGHTS_YELLOW"},    {"1", "LIGHTS_WHITE"},         {"5", "LIGHTS_GENERAL"},
      {"3,4", "LIGHTS_RED"}};
  for (const auto& [codes, name] : cases)
    EXPECT_EQ(cs.getLightSymbol(scene.Feature(TavEncObjl_LIGHTS, {Colour(codes)})->encAttribute(TavEncAttributeAcronym_COLOUR)),
              name)
        << codes;
  EXPECT_EQ(cs.getLightSymbol(TavAttributePtr()), "LIGHTS_GENERAL");
}

TEST_F(S52LightsTest, SectorsAllRoundAndSpecialLights)
{
  const auto sectors = [&](float s1, float s2) {
    return std::vector<Attribute>{S52Scene::Real(TavEncAttributeAcronym_SECTR1, s1),
                                  S52Scene::Real(TavEncAttributeAcronym_SECTR2, s2)};
  };
  // Equal limits mean no sector at all: the light gets an ordinary flare at 135 degrees instead of
  // a painted band.
  std::vector<Attribute> equal = sectors(0, 0);
  equal.push_back(Colour("1"));
  const Result allRound = Light(equal);
  EXPECT_EQ(allRound.symbol, "LIGHTS_WHITE");
  EXPECT_EQ(allRound.rotation, 135.0);
  EXPECT_EQ(allRound.mode, TavPointFlags_ORIENTATION_NORTH_UP);

  // The span passes through north, from 350 to 10, so it must come out as 20 degrees and not 340.
  // The picture is 260 wide with its centre at 130, and the arc lies about 65 pixels out.
  std::vector<Attribute> across = sectors(350, 10);
  across.push_back(Colour("1,3"));
  const Result north = Light(across);
  EXPECT_EQ(north.symbol, "sector");
  EXPECT_EQ(north.side, 260);
  EXPECT_EQ(north.mode, TavPointFlags_ORIENTATION_NORTH_UP);
  ASSERT_FALSE(m_last.isNull());
  // Limits are bearings from seaward: the light shines the other way, so the band lies south.
  EXPECT_EQ(m_last->pixelColor(130, 194), QColor(255, 0, 0)) << "the red band across south";
  EXPECT_EQ(m_last->pixelColor(130, 65).alpha(), 0) << "nothing north";
  EXPECT_EQ(m_last->pixelColor(195, 130).alpha(), 0) << "nothing east";
  // This point is 35 right and 60 below the centre, about 30 degrees off south, while the band
  // reaches only 10 degrees to each side.
  EXPECT_EQ(m_last->pixelColor(130 + 35, 195 - 5).alpha(), 0) << "a 20-degree span only";

  across.push_back(S52Scene::Int(TavEncAttributeAcronym_texarc, 1));
  EXPECT_EQ(Light(across).side, 300) << "radius 75, legs 150";

  // The middle bearing 135 turns round to 315, north-west. Pixel (84, 84) is 46 left and 46 up
  // from the centre, which is again 65 pixels out.
  std::vector<Attribute> blue = sectors(90, 180);
  blue.push_back(Colour("5"));
  Light(blue);
  EXPECT_EQ(m_last->pixelColor(84, 84), QColor(198, 77, 187)) << "the band at north-west";

  // Turned round, 90 to 270 becomes the northern half, so the arc crosses the top of the picture
  // at row 65.
  std::vector<Attribute> obscured = sectors(90, 270);
  obscured.push_back(Colour("1"));
  obscured.push_back(S52Scene::Int(TavEncAttributeAcronym_LITVIS, 7));
  const Result faint = Light(obscured);
  EXPECT_EQ(faint.symbol, "sector");
  EXPECT_TRUE(Texts(faint.items).isEmpty()) << "no description";
  bool black = false, coloured = false;
  // A stretch of the row is scanned instead of one pixel, so the arc need not be solid at a given
  // point: one opaque black pixel is enough, but a single red or green tint fails.
  for (int x = 100; x <= 160; ++x) {
    const QColor c = m_last->pixelColor(x, 65);
    black = black || (c.alpha() == 255 && c.red() == 0 && c.green() == 0 && c.blue() == 0);
    coloured = coloured || (c.alpha() > 0 && (c.red() > 0 || c.green() > 0));
  }
  EXPECT_TRUE(black);
  EXPECT_FALSE(coloured);

  scene.view->disableLightSectors();
  const Result hidden = Light(sectors(90, 180));
  EXPECT_TRUE(hidden.symbol.isEmpty());
  // The view is shared by the Light() calls of this test, so the setting is put back before the
  // next ones.
  scene.view->enableLightSectors();

  // These categories override the colour: white would give LIGHTS_WHITE, yet the special symbol
  // appears, unrotated and without text.
  for (const auto& [category, name] : std::vector<std::pair<int, const char*>>{{8, "LIGHTS82"}, {11, "LIGHTS82"}, {9, "LIGHTS81"}}) {
    const Result special = Light({S52Scene::Int(TavEncAttributeAcronym_CATLIT, category), Colour("1")});
    EXPECT_EQ(special.symbol, name) << category;
    EXPECT_EQ(special.rotation, 0.0);
    EXPECT_EQ(special.mode, TavPointFlags_ORIENTATION_SCREEN_UP);
    EXPECT_TRUE(Texts(special.items).isEmpty());
  }
}

TEST_F(S52LightsTest, FlareAnglesAndDirectionalLights)
{
  const Attribute noSector = S52Scene::Int(TavEncAttributeAcronym_tnosec, 1);
  const Result at45 = Light({Colour("1"), noSector});
  EXPECT_EQ(at45.rotation, 45.0);
  EXPECT_EQ(at45.mode, TavPointFlags_ORIENTATION_CONDITIONAL);
  // The render position holds the angle in radians with the sign reversed, so 45 degrees becomes
  // about -0.785.
  EXPECT_NEAR(at45.items.at(0).GetRenderPositions()->at(0).angle, -M_PI / 4, 1e-6);
  EXPECT_EQ(Light({Colour("1")}).rotation, 135.0);
  EXPECT_EQ(Light({Colour("3"), noSector}).rotation, 135.0) << "red is not at 45";

  // The orientation text does not depend on this switch: with it off, "045 deg", padded to three
  // digits, is still the one text expected.
  scene.view->disableLightSectorText();
  const Result directional = Light({Colour("1"), S52Scene::Int(TavEncAttributeAcronym_CATLIT, 1),
                                    S52Scene::Real(TavEncAttributeAcronym_ORIENT, 45)});
  EXPECT_EQ(directional.rotation, 45.0);
  EXPECT_EQ(directional.mode, TavPointFlags_ORIENTATION_CONDITIONAL);
  EXPECT_EQ(Texts(directional.items), QStringList{"045 deg"});
  // Without ORIENT there is no direction to turn to, so the flare stays upright on the screen.
  const Result unoriented = Light({Colour("1"), S52Scene::Int(TavEncAttributeAcronym_CATLIT, 1)});
  EXPECT_EQ(unoriented.rotation, 0.0);
  EXPECT_EQ(unoriented.mode, TavPointFlags_ORIENTATION_SCREEN_UP);
}

TEST_F(S52LightsTest, DescriptionsArePlacedAsTheyStand)
{
  scene.view->enableLightSectorText();
  const Result light = Light({Colour("1,3"), S52Scene::Int(TavEncAttributeAcronym_LITCHR, 2),
                              scene.Text(TavEncAttributeAcronym_SIGGRP, "(2,3)"),
                              S52Scene::Real(TavEncAttributeAcronym_SIGPER, 10),
                              S52Scene::Real(TavEncAttributeAcronym_HEIGHT, 12),
                              S52Scene::Real(TavEncAttributeAcronym_VALNMR, 15)});
  EXPECT_EQ(Texts(light.items), QStringList{"Fl(2,3)WR 10s12m15M"}) << "a comma in the group splits nothing";
}

// Descriptions are composed once per thread and description: lights alike but for one input
// each get their own, in any order, and the first again its first.
TEST_F(S52LightsTest, LightsAlikeButForOneInputEachKeepTheirOwnDescription)
{
  scene.view->enableLightSectorText();
  // Each later call changes one argument against the first. If a kept description were looked up
  // without that input, the earlier text would come back, such as 12m for a height of 13.
  const auto description = [&](const char* colours, int litchr, const char* group, double period, double height,
                               double range) {
    return Texts(Light({Colour(colours), S52Scene::Int(TavEncAttributeAcronym_LITCHR, litchr),
                        scene.Text(TavEncAttributeAcronym_SIGGRP, group),
                        S52Scene::Real(TavEncAttributeAcronym_SIGPER, period),
                        S52Scene::Real(TavEncAttributeAcronym_HEIGHT, height),
                        S52Scene::Real(TavEncAttributeAcronym_VALNMR, range)})
                     .items);
  };
  const QStringList first = description("1,3", 2, "(3)", 10, 12, 15);
  EXPECT_EQ(first, QStringList{"Fl(3)WR 10s12m15M"});
  // Same colours, other order: a lookup by the set of colours alone would wrongly return WR here.
  EXPECT_EQ(description("3,1", 2, "(3)", 10, 12, 15), QStringList{"Fl(3)RW 10s12m15M"});
  EXPECT_EQ(description("1,3", 4, "(3)", 10, 12, 15), QStringList{"Q(3)WR 10s12m15M"});
  EXPECT_EQ(description("1,3", 2, "(2)", 10, 12, 15), QStringList{"Fl(2)WR 10s12m15M"});
  EXPECT_EQ(description("1,3", 2, "(3)", 11, 12, 15), QStringList{"Fl(3)WR 11s12m15M"});
  EXPECT_EQ(description("1,3", 2, "(3)", 10, 13, 15), QStringList{"Fl(3)WR 10s13m15M"});
  EXPECT_EQ(description("1,3", 2, "(3)", 10, 12, 16), QStringList{"Fl(3)WR 10s12m16M"});
  // Repeated after six other descriptions, to show that none of them replaced the first.
  EXPECT_EQ(description("1,3", 2, "(3)", 10, 12, 15), first);
}

TEST(TavLitdsn01, Descriptions)
{
  struct Case {
    const char* catlit;
    int litchr;
    const char* siggrp;
    std::vector<unsigned char> colours;
    // Zero leaves the part out of the text, as the cases with 0, 0, 0 show.
    float sigper, height, valnmr;
    const char* status;
    const char* text;
  };
  // Of several categories the last decides: "1,5" gives Aero, "5,1" gives Dir, and "1,6" gives
  // nothing. The space after the colours is written even when no figures follow, hence "Fl ". In
  // the overlong case the first group is cut after eight digits, the third is dropped, and five of
  // seven colours remain.
  const std::vector<Case> cases = {
      {"", 2, "(3)", {1, 3}, 10, 12, 15, "", "Fl(3)WR 10s12m15M"},
      {"5", 2, "(3)", {1, 3}, 10, 12, 15, "7", "Aero Fl(3)WR 10s12m15M (temp)"},
      {"6", 2, "(3)", {1, 3}, 10, 12, 15, "", "Fl(3)WR 10s12m15M"},
      {"", 14, "(2)(1)", {1}, 0, 0, 0, "", "Fl(2)+LFl(1)W "},
      {"", 2, "()", {3}, 0, 0, 0, "", "FlR "},
      {"1,5", 2, "", {}, 0, 0, 0, "", "Aero Fl "},
      {"5,1", 2, "", {}, 0, 0, 0, "", "Dir Fl "},
      {"1,6", 2, "", {}, 0, 0, 0, "", "Fl "},
      {"", 2, "", {}, 2.5f, 12.4f, 0, "", "Fl 2s12m"},
      {"", 1, "", {1}, 0, 0, 0, "2,11", "FW  (occas) (exting)"},
      {"", 23, "", {2, 5, 11}, 0, 0, 0, "", " "},
      // longer than the buffer: cut, never written past it
      {"1", 27, "(123456789012)(2)(3)", {1, 3, 4, 6, 1, 3, 4}, 99999, 99999, 99999, "2,7,8,11", "Dir UQ(12345678+LFl(2)WRGYW 9"},
  };
  for (const Case& c : cases) {
    // The spare bytes are filled with 'x' so that a write beyond the text and its terminator shows
    // up.
    char litdsn[LitdsnLength + 8];
    std::memset(litdsn, 'x', sizeof litdsn);
    // A planted terminator keeps the string comparison inside the array even if the function left
    // its text unterminated.
    litdsn[LitdsnLength + 1] = '\0';
    litdsn01_ex(c.catlit, &c.litchr, c.siggrp, c.colours.data(), int(c.colours.size()), &c.sigper, &c.height, &c.valnmr,
                c.status, litdsn);
    EXPECT_STREQ(litdsn, c.text) << c.text;
    EXPECT_EQ(litdsn[LitdsnLength + 2], 'x') << "nothing past the buffer";
  }
  char text[LitdsnLength + 1];
  const int litchr = 2;
  const float period = 10;
  // Here colours come as text, and code 5 adds no letter, so "1,5,3" reads WR. Null pointers for
  // height and range leave those parts out.
  litdsn01("", &litchr, "(3)", "1,5,3", &period, nullptr, nullptr, "", text);
  EXPECT_STREQ(text, "Fl(3)WR 10s") << "the text form";
}

}  // namespace
