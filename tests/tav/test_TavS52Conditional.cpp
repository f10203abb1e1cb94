// S-52 conditional symbology: the CS instruction's dispatch, placeholders and shared steps,
// and the procedures' tables of cases (depth areas, depth values, isolated dangers,
// obstructions, rocks, wrecks, restricted areas, shoreline, coastline and topmarks).
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "TavContext.h"
#include "TavException.h"
#include "TavS52SymbologyAssets.h"
#include "TavS52SymbologyCS.h"
#include "TavS52SymbologyDepare02.h"
#include "TavS52SymbologyLights05.h"
#include "TavS52SymbologyObstrn06.h"
#include "TavS52SymbologyQualin01.h"
#include "TavS52SymbologyResarea03.h"
#include "TavS52SymbologySlcons03.h"
#include "TavS52SymbologyStore.h"
#include "TavS52SymbologyTopmar01.h"
#include "TavS52SymbologyWrecks04.h"
#include "tav_s52_fixture.h"

using namespace TavLib;
using GenTavChart::Attribute;
using TavTest::ExpectThrow;
using TavTest::S52Scene;

namespace {

TavDepth M(double metres) { return TavDepth::FromMeters(metres); }

// Runs procedures on a made-up scene and recognises what they place by picture width. Each symbol
// gets a width of its own, so a list of items can be read back as a list of names. The scene
// belongs to one test, so view settings last until that test ends.
class S52ConditionalTest : public ::testing::Test {
 protected:
  S52ConditionalTest()
  {
    // Widths count up from 11 in list order: ISODGR01 is 11, DANGER01 is 12 and INFARE51, the
    // last, is 39. The names must stay distinct, but their order is free, as the hash records
    // whatever width each one got.
    int width = 11;
    for (const char* name : {"ISODGR01", "DANGER01", "DANGER02", "DANGER03", "OBSTRN01", "OBSTRN03", "OBSTRN11",
                             "UWTROC03", "UWTROC04", "WRECKS01", "WRECKS04", "WRECKS05", "TOPMAR10", "TOPMAR30",
                             "TMARDEF1", "TMARDEF2", "RSRDEF51", "ENTRES51", "ENTRES61", "ENTRES71", "ACHRES61",
                             "ACHRES71", "ACHRES51", "FSHRES51", "FSHRES61", "FSHRES71", "CTYARE51", "CTYARE71",
                             "INFARE51"}) {
      scene.Picture(1, name, TavTest::RectSvg(width, 5, "#ff0000"));
      m_byWidth.insert(width++, name);
    }
    // Line pictures are a separate kind and are not in m_byWidth. They are 20 wide, the same as
    // WRECKS01, so NameOf gives a wrong name for a line picture.
    for (const char* line : {"ENTRES51", "ACHRES51", "FSHRES51", "CTYARE51"})
      scene.Picture(2, line, TavTest::RectSvg(20, 6, "#0000ff"));
    for (const char* pattern : {"DRGARE01", "FOULAR01"}) scene.Picture(3, pattern, TavTest::RectSvg(8, 8, "#00ff00"));
    scene.view->setSafetyDepth(5.0);
    // These assets are shared by all tests in the process. Clearing them makes brushes come from
    // this scene's pictures and colours, not from those of an earlier test.
    TavS52SymbologyAssets::instance()->clear();
  }
  // The names of the pictures placed on the tile, with the depth shown ("DANGER01 3.0").
  QStringList Names(const std::vector<TavRenderItem>& items) const
  {
    QStringList names;
    for (const TavRenderItem& item : items) {
      const RenderImageInfoPtr info = item.GetImageInfo();
      // An item without a picture is listed as "text" and one of unknown width as "?", so
      // something unexpected shows up in a failed comparison instead of vanishing from the list.
      QString name = info.isNull() ? QString("text") : m_byWidth.value(info->m_width, "?");
      if (item.HasDepth()) name += QString(" %1").arg(item.GetDepthInMeters(), 0, 'f', 1);
      names.append(name);
    }
    return names;
  }
  QString NameOf(const TavQImagePtr& image) const
  {
    return image.isNull() ? QString() : m_byWidth.value(image->width(), "?");
  }
  // Runs the procedure object for a feature; the tile's items.
  std::vector<TavRenderItem> Run(TavS52SymbologyCS& cs, const TavFeaturePtr& feature, TavGeometryType type,
                                 int x = 3, int y = 4)
  {
    // Only PreRender runs here, and the items are returned as a copy. The pen, brush and picture
    // it chose stay in cs for the caller to check. The default tile (3, 4) is one on which an area
    // places its symbol.
    const auto tile = S52Scene::Tile(x, y, 5);
    cs.PreRender(1, scene.assets, feature, S52Scene::Geometry(type), tile, 1.0);
    return tile->items;
  }
  // Writes the one given line into tav.ini in the test's own directory and loads the settings from
  // there. The file is closed first so that its text is on disk when it is read; a second call
  // overwrites the first.
  TavSettingsPtr Settings(const char* line)
  {
    QFile ini(m_dir.filePath("tav.ini"));
    EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QByteArray("[TavLib]\n") + line + "\n");
    ini.close();
    return TavSettingsPtr::create(m_dir.path());
  }
  S52Scene scene;
  QHash<int, QString> m_byWidth;
  QTemporaryDir m_dir;
};

TEST_F(S52ConditionalTest, TheInstructionNamesItsProcedure)
{
  // The name is the text between the brackets. Exactly one is allowed, so a comma throws, while
  // empty brackets are accepted and simply draw nothing, as the loop below shows.
  EXPECT_EQ(TavS52SymbologyCS("CS(DEPARE02)", scene.assets).m_name, "DEPARE02");
  ExpectThrow<TavException>([&] { TavS52SymbologyCS("CS(A,B)", scene.assets); }, "Invalid CS instruction");
  QImage image(4, 4, QImage::Format_ARGB32);
  QPainter painter(&image);
  // Called on the common base class, even a known name such as OBSTRN06 leaves no trace; its work
  // is done by the derived class. Placeholders are off unless the settings ask for them.
  for (const char* text : {"CS()", "CS(UDWHAZ04)", "CS(OBSTRN06)", "CS(SNDFRM03)", "CS(NOSUCH01)"}) {
    TavS52SymbologyCS cs(text, scene.assets);
    for (TavGeometryType type : {TavGeometryType_Point, TavGeometryType_Line, TavGeometryType_Area}) {
      const auto feature = scene.Feature(TavEncObjl_OBSTRN, {S52Scene::Int(TavEncAttributeAcronym_WATLEV, 3)});
      const auto geometry = S52Scene::Geometry(type);
      const auto tile = S52Scene::Tile();
      cs.PreRender(1, scene.assets, feature, geometry, tile, 1.0);
      cs.Render(painter, 1.0, scene.assets, feature, geometry, {}, {});
      EXPECT_TRUE(tile->items.empty()) << text;
      EXPECT_TRUE(geometry->enc.empty()) << text;
    }
  }
}

TEST_F(S52ConditionalTest, FeaturesChooseTheirProcedureByTypeClassAndGeometry)
{
  using Point = TavS52SymbologyObstrn06;
  // The expected class of the procedure object; None stands for a feature that gets no such
  // object.
  enum Kind { None, Depare, Qualin, Slcons, Obstrn, Resare, Wrecks, Lights, Topmar };
  struct Case {
    int32_t type;
    UInt16 objl;
    TavGeometryType geometry;
    std::vector<GenTavChart::S52Instruction> s52;
    Kind kind;
  };
  // Three instruction lists: one instruction of either kind, and both together. The list matters
  // for some classes: an obstruction area gets its procedure even with sy, a rock point with sy
  // does not, and a restricted area loses its procedure when a second instruction is present.
  const std::vector<GenTavChart::S52Instruction> cs = {{8, 1}}, sy = {{5, 1}}, two = {{8, 1}, {5, 1}};
  // The first row shows that the feature type ENC_DEPARE alone decides: a buoy class, point
  // geometry and no CS instruction still give the depth area procedure. Elsewhere type and class
  // must fit together, so a wreck gets a procedure as an area or a point but not as a line.
  const std::vector<Case> cases = {
      {TavFeatureTypes_ENC_DEPARE, TavEncObjl_BOYLAT, TavGeometryType_Point, sy, Depare},
      {TavFeatureTypes_ENC_LINE, TavEncObjl_COALNE, TavGeometryType_Line, cs, Qualin},
      {TavFeatureTypes_ENC_LINE, TavEncObjl_LNDARE, TavGeometryType_Line, cs, Qualin},
      {TavFeatureTypes_ENC_LINE, TavEncObjl_SLCONS, TavGeometryType_Line, cs, Slcons},
      {TavFeatureTypes_ENC_AREA, TavEncObjl_DEPARE, TavGeometryType_Area, cs, Depare},
      {TavFeatureTypes_ENC_AREA, TavEncObjl_DRGARE, TavGeometryType_Area, cs, Depare},
      {TavFeatureTypes_ENC_AREA, TavEncObjl_OBSTRN, TavGeometryType_Area, sy, Obstrn},
      {TavFeatureTypes_ENC_AREA, TavEncObjl_UWTROC, TavGeometryType_Area, cs, Obstrn},
      {TavFeatureTypes_ENC_AREA, TavEncObjl_RESARE, TavGeometryType_Area, cs, Resare},
      {TavFeatureTypes_ENC_AREA, TavEncObjl_RESARE, TavGeometryType_Area, two, None},
      {TavFeatureTypes_ENC_AREA, TavEncObjl_SLCONS, TavGeometryType_Area, cs, Slcons},
      {TavFeatureTypes_ENC_AREA, TavEncObjl_WRECKS, TavGeometryType_Area, cs, Wrecks},
      {TavFeatureTypes_ENC_Point, TavEncObjl_LIGHTS, TavGeometryType_Point, cs, Lights},
      {TavFeatureTypes_ENC_Point, TavEncObjl_OBSTRN, TavGeometryType_Point, cs, Obstrn},
      {TavFeatureTypes_ENC_Point, TavEncObjl_UWTROC, TavGeometryType_Point, sy, None},
      {TavFeatureTypes_ENC_Point, TavEncObjl_TOPMAR, TavGeometryType_Point, cs, Topmar},
      {TavFeatureTypes_ENC_Point, TavEncObjl_WRECKS, TavGeometryType_Point, cs, Wrecks},
      {TavFeatureTypes_ENC_LINE, TavEncObjl_WRECKS, TavGeometryType_Line, cs, None},
      {TavFeatureTypes_ENC_Point, TavEncObjl_SLCONS, TavGeometryType_Point, cs, None},
  };
  for (const Case& c : cases) {
    const TavFeaturePtr feature = scene.Feature(c.objl, {}, c.type, c.s52);
    // The feature creates its procedure during PreRender, so s52Symbology must not be read before
    // this call.
    feature->PreRender(1, scene.assets, S52Scene::Geometry(c.geometry), S52Scene::Tile(), QTransform(), 1.0);
    TavS52Symbology* made = feature->s52Symbology();
    // The object's real class tells which procedure was chosen. Both a null pointer and an object
    // of a class not listed here count as None.
    const Kind kind = made == nullptr                                        ? None
                      : dynamic_cast<TavS52SymbologyDepare02*>(made) != nullptr ? Depare
                      : dynamic_cast<TavS52SymbologyQualin01*>(made) != nullptr ? Qualin
                      : dynamic_cast<TavS52SymbologySlcons03*>(made) != nullptr ? Slcons
                      : dynamic_cast<Point*>(made) != nullptr                   ? Obstrn
                      : dynamic_cast<TavS52SymbologyResarea03*>(made) != nullptr ? Resare
                      : dynamic_cast<TavS52SymbologyWrecks04*>(made) != nullptr ? Wrecks
                      : dynamic_cast<TavS52SymbologyLights05*>(made) != nullptr ? Lights
                      : dynamic_cast<TavS52SymbologyTopmar01*>(made) != nullptr ? Topmar
                                                                                : None;
    EXPECT_EQ(kind, c.kind) << c.type << " " << c.objl << " " << int(c.geometry);
  }
}

TEST_F(S52ConditionalTest, AFailingProcedureIsContainedInItsFeature)
{
  S52Scene bare;  // no pictures: the restricted area's line and the dredged area's pattern are unknown
  QImage image(4, 4, QImage::Format_ARGB32);
  QPainter painter(&image);
  const TavContextPtr context = TavContextPtr::create(bare.presentation, bare.view, bare.settings, 12);
  for (const auto& [objl, type] : {std::pair{TavEncObjl_RESARE, TavFeatureTypes_ENC_AREA},
                                   std::pair{TavEncObjl_DRGARE, TavFeatureTypes_ENC_DEPARE}}) {
    const TavFeaturePtr feature = bare.Feature(objl, {}, type, {{8, 1}});
    const auto area = S52Scene::Geometry(TavGeometryType_Area);
    // Neither a failed PreRender nor the Render that follows it may throw out of the feature, or
    // one bad object would stop the drawing of the rest. Render must therefore cope with a
    // procedure that was left half prepared.
    EXPECT_NO_THROW(feature->PreRender(1, bare.assets, area, S52Scene::Tile(), QTransform(), 1.0)) << objl;
    EXPECT_NO_THROW(feature->Render(painter, 1.0, bare.assets, area, {}, context)) << objl;
  }
}

TEST_F(S52ConditionalTest, PlaceholdersOnlyWhenUnprocessedProceduresAreShown)
{
  // This setting is what separates the test from TheInstructionNamesItsProcedure, where the same
  // unknown name draws nothing.
  scene.assets->m_settings = Settings("render_unprocessed_enc_cs=true");
  QImage image(4, 4, QImage::Format_ARGB32);
  QPainter painter(&image);
  TavS52SymbologyCS cs("CS(NOSUCH01)", scene.assets);
  const auto feature = scene.Feature(TavEncObjl_BOYLAT, {});
  const auto point = S52Scene::Geometry(TavGeometryType_Point), line = S52Scene::Geometry(TavGeometryType_Line),
             area = S52Scene::Geometry(TavGeometryType_Area);
  // The braces copy shared pointers, not geometries, so what Render records can be read from
  // point, line and area afterwards.
  for (const auto& g : {point, line, area}) cs.Render(painter, 1.0, scene.assets, feature, g, {}, {});
  ASSERT_EQ(point->enc.size(), 1u);
  ASSERT_FALSE(point->enc[0].GetAreaImage().isNull());
  EXPECT_EQ(point->enc[0].GetAreaImage()->size(), QSize(25, 25)) << "the cog";
  ASSERT_EQ(line->enc.size(), 1u);
  EXPECT_EQ(line->enc[0].GetPen()->color(), QColor(0x00, 0xE7, 0xFC));
  EXPECT_EQ(line->enc[0].GetPen()->widthF(), 2.0);
  ASSERT_EQ(area->enc.size(), 1u);
  EXPECT_EQ(area->enc[0].GetBrush()->color(), QColor(0xE9, 0xFF, 0x00));
}

TEST_F(S52ConditionalTest, PicturesByTileOrientationAndHazardDepth)
{
  TavS52SymbologyCS cs;
  cs.m_image = TavQImagePtr::create(12, 6, QImage::Format_ARGB32);
  const auto feature = scene.Feature(TavEncObjl_RESARE, {}, TavFeatureTypes_ENC_AREA);
  // Calls addImage directly with a picture set by hand, so the rules of placement are tested apart
  // from the choice of a picture.
  const auto place = [&](int x, int y, int level, TavGeometryType type, TavPointFlags flags) {
    const auto tile = QSharedPointer<TavTest::S52Tile>::create(TavTileId(x, y, level));
    cs.addImage(1, feature, S52Scene::Geometry(type), tile, flags);
    return tile->items;
  };
  // An area places its symbol on some tiles only, so it does not repeat on each tile the area
  // covers: (3, 4) gets it and (3, 5) does not. Level 2 has four columns, so column -1 wraps to 3.
  // Points have no such rule, as the next drawing on (3, 5) shows.
  EXPECT_EQ(place(3, 4, 5, TavGeometryType_Area, TavPointFlags_ORIENTATION_SCREEN_UP).size(), 1u);
  EXPECT_TRUE(place(3, 5, 5, TavGeometryType_Area, TavPointFlags_ORIENTATION_SCREEN_UP).empty());
  EXPECT_EQ(place(-1, 4, 2, TavGeometryType_Area, TavPointFlags_ORIENTATION_SCREEN_UP).size(), 1u) << "-1 counts as 3";
  cs.m_rotation = 90;
  const std::vector<TavRenderItem> turned = place(3, 5, 5, TavGeometryType_Point, TavPointFlags_ORIENTATION_CONDITIONAL);
  ASSERT_EQ(turned.size(), 1u);
  // The rotation is in degrees clockwise and the item's angle in radians with the opposite sign:
  // 90 becomes -1.5708.
  EXPECT_NEAR(turned[0].GetRenderPositions()->at(0).angle, -1.5707963, 1e-6);
  EXPECT_EQ(turned[0].GetPointFlags() & TavPointFlags_ORIENTATION_MASK, TavPointFlags_ORIENTATION_CONDITIONAL);
  // The offset is minus half the 12 x 6 picture, which centres it on the position.
  EXPECT_EQ(turned[0].GetImageInfo()->m_x, -6);
  EXPECT_EQ(turned[0].GetImageInfo()->m_y, -3);
  // m_rotation is still 90 here, but a north-up picture does not take its angle from it.
  EXPECT_FLOAT_EQ(place(3, 5, 5, TavGeometryType_Point, TavPointFlags_ORIENTATION_NORTH_UP)[0].GetRenderPositions()->at(0).angle,
                  0.3f);
  for (UInt16 objl : {TavEncObjl_LIGHTS, TavEncObjl_TOPMAR, TavEncObjl_BOYLAT}) {
    const auto tile = S52Scene::Tile();
    cs.addImage(1, scene.Feature(objl, {}), S52Scene::Geometry(TavGeometryType_Point), tile, {});
    // Lights are ordered above topmarks and topmarks above the rest, so that symbols sharing one
    // position keep a fixed order.
    EXPECT_EQ(tile->items.at(0).GetRenderOrder(), objl == TavEncObjl_LIGHTS ? 2 : objl == TavEncObjl_TOPMAR ? 1 : 0);
  }
  scene.view->setOffsetMeters(0.5);
  const auto tile = S52Scene::Tile(3, 5, 5);
  const auto lights = scene.Feature(TavEncObjl_LIGHTS, {});
  // The water level offset is added to the depth shown: 4.0 + 0.5 = 4.5. The tile is (3, 5), which
  // refuses an area's picture but not its hazard, and the order stays 0 although the feature is a
  // light.
  cs.addHazard(1, M(4.0), lights, scene.assets, S52Scene::Geometry(TavGeometryType_Area), tile, {});
  // An invalid depth still places the hazard, just without a figure, and the offset does not turn
  // it into a depth of 0.5.
  cs.addHazard(1, TavDepth(), lights, scene.assets, S52Scene::Geometry(TavGeometryType_Point), tile, {});
  ASSERT_EQ(tile->items.size(), 2u) << "hazards have no tile rule";
  EXPECT_NEAR(tile->items[0].GetDepthInMeters(), 4.5, 1e-9);
  EXPECT_EQ(tile->items[0].GetRenderOrder(), 0);
  EXPECT_FALSE(tile->items[1].HasDepth());
}

TEST_F(S52ConditionalTest, DepthAreas)
{
  QImage image(4, 4, QImage::Format_ARGB32);
  QPainter painter(&image);
  // Leaves DRVAL2 out when it is not given, so a missing value stays different from a depth of 0.
  const auto depare = [&](double d1, std::optional<double> d2) {
    std::vector<Attribute> a = {S52Scene::Real(TavEncAttributeAcronym_DRVAL1, float(d1))};
    if (d2) a.push_back(S52Scene::Real(TavEncAttributeAcronym_DRVAL2, float(*d2)));
    return scene.Feature(TavEncObjl_DEPARE, a, TavFeatureTypes_ENC_AREA);
  };
  struct Case {
    double d1;
    std::optional<double> d2;
    double offset, shallow;
    bool drying, land, waterLevel;
  };
  // With DRVAL1 -0.5, an offset of 1.0 puts the bottom at 0.5 under water: the land fill goes, but
  // the area still counts as drying, which ignores the offset. The water level brush needs the
  // whole area within the shallow depth, so DRVAL2 3.0 passes at 3.0 and fails at 2.9. Without
  // DRVAL2 it is not used.
  const std::vector<Case> cases = {
      {-0.5, 1.0, 0.0, 0.0, true, true, false},  {-0.5, 1.0, 1.0, 0.0, true, false, false},
      {2.0, 3.0, 0.0, 3.0, false, false, true},  {2.0, 3.0, 0.0, 2.9, false, false, false},
      {2.0, std::nullopt, 0.0, 9.0, false, false, false},
  };
  // The assets keep one brush and hand out the same pointer, so the loop can compare pointers to
  // learn that exactly this brush was chosen.
  const QBrushPtr waterLevel = TavS52SymbologyAssets::instance()->WaterLevelOffsetAreaBrush(scene.assets);
  for (const Case& c : cases) {
    scene.view->setOffsetMeters(c.offset);
    scene.view->setShallowWaterDepth(c.shallow);
    TavS52SymbologyDepare02 cs;
    const auto feature = depare(c.d1, c.d2);
    const auto area = S52Scene::Geometry(TavGeometryType_Area);
    cs.PreRender(1, scene.assets, feature, area, S52Scene::Tile(), 1.0);
    cs.Render(painter, 1.0, scene.assets, feature, area, {}, {});
    EXPECT_EQ(cs.m_dryingArea, c.drying) << c.d1;
    EXPECT_TRUE(cs.m_pen.isNull());
    if (c.land) {
      ASSERT_FALSE(cs.m_brush.isNull());
      EXPECT_EQ(cs.m_brush->color(), QColor(0xAF, 0x96, 0x50, 255)) << "opaque LANDA";
    } else if (c.waterLevel) {
      EXPECT_EQ(cs.m_brush, waterLevel);
    } else {
      EXPECT_TRUE(cs.m_brush.isNull()) << c.d1 << " " << c.shallow;
    }
    // An area that is neither drying nor shallow has nothing of its own to draw. Render hands it
    // back to the engine in one plain pass, and the checks on recorded ENC drawing below do not
    // apply.
    if (!c.drying && !c.waterLevel) {
      EXPECT_EQ(area->plainPasses, std::vector<int>{0}) << "the engine's own shading";
      continue;
    }
    ASSERT_EQ(area->enc.size(), 1u);
    // Drying areas get their pattern as an overlay on top of the fill, so it is present even where
    // the offset has removed the land colour.
    EXPECT_EQ(area->enc[0].hasOverlayBrush(), c.drying);
    if (c.drying) {
      EXPECT_EQ(area->enc[0].overlayViewBox(), QRect(0, 0, 8, 8));
    }
  }
  TavS52SymbologyDepare02 dredged;
  const auto area = S52Scene::Geometry(TavGeometryType_Area);
  // A dredged area with a negative DRVAL1 is not treated as drying. It gets its dashed edge and
  // pattern instead.
  const auto drgare = scene.Feature(TavEncObjl_DRGARE, {S52Scene::Real(TavEncAttributeAcronym_DRVAL1, -3)},
                                    TavFeatureTypes_ENC_AREA);
  dredged.PreRender(1, scene.assets, drgare, area, S52Scene::Tile(), 1.0);
  ASSERT_FALSE(dredged.m_pen.isNull());
  EXPECT_EQ(dredged.m_pen->style(), Qt::CustomDashLine);
  EXPECT_EQ(dredged.m_pen->width(), 1);
  EXPECT_EQ(dredged.m_pen->color(), QColor(0xA3, 0xB4, 0xB7));
  ASSERT_FALSE(dredged.m_brush.isNull());
  EXPECT_EQ(dredged.m_brush->textureImage().size(), QSize(8, 8)) << "DRGARE01";
  EXPECT_FALSE(dredged.m_dryingArea);
  // A restriction symbol alone leaves the engine's own shading.
  scene.view->setShallowWaterDepth(0.0);
  TavS52SymbologyDepare02 restricted;
  const auto withRestrn = scene.Feature(TavEncObjl_DEPARE,
                                        {S52Scene::Real(TavEncAttributeAcronym_DRVAL1, 5),
                                         S52Scene::Real(TavEncAttributeAcronym_DRVAL2, 10),
                                         S52Scene::Int(TavEncAttributeAcronym_RESTRN, 7)},
                                        TavFeatureTypes_ENC_AREA);
  const auto plain = S52Scene::Geometry(TavGeometryType_Area);
  restricted.PreRender(1, scene.assets, withRestrn, plain, S52Scene::Tile(), 1.0);
  restricted.Render(painter, 1.0, scene.assets, withRestrn, plain, {}, {});
  EXPECT_EQ(NameOf(restricted.m_image), "ENTRES51");
  // The restriction symbol is prepared as a picture, but that alone does not make the procedure
  // take over the area's fill.
  EXPECT_EQ(plain->plainPasses, std::vector<int>{0});
}

TEST_F(S52ConditionalTest, DepthValuesAndIsolatedDangers)
{
  TavS52SymbologyCS cs;
  struct Case {
    std::vector<Attribute> attributes;
    std::optional<double> least, seabed;
  };
  // The depth of the surrounding water is used in two ways: as seabed depth only with EXPSOU 1,
  // and as least depth only with WATLEV 3. The cases remove one of the two at a time.
  const Attribute tdrva1 = S52Scene::Real(TavEncAttributeAcronym_tdrva1, 5.0f);
  const Attribute expsou = S52Scene::Int(TavEncAttributeAcronym_EXPSOU, 1);
  const auto watlev = [](int v) { return S52Scene::Int(TavEncAttributeAcronym_WATLEV, v); };
  const std::vector<Case> cases = {
      {{tdrva1, expsou, watlev(3)}, 5.0, 5.0},
      {{tdrva1, expsou, watlev(4)}, std::nullopt, 5.0},
      {{tdrva1, watlev(3)}, 5.0, std::nullopt},
      {{tdrva1, expsou}, std::nullopt, 5.0},
  };
  for (const Case& c : cases) {
    TavDepth seabed, least;
    // The call fills seabed first and least second, while Case lists them the other way round.
    // Both start invalid, and a value that cannot be worked out is left so.
    cs.processDepval02(1, scene.Feature(TavEncObjl_OBSTRN, c.attributes), seabed, least);
    EXPECT_EQ(least.IsValid(), c.least.has_value());
    EXPECT_EQ(seabed.IsValid(), c.seabed.has_value());
    if (c.least) {
      EXPECT_NEAR(least.Meters(), *c.least, 1e-4);
    }
    if (c.seabed) {
      EXPECT_NEAR(seabed.Meters(), *c.seabed, 1e-4);
    }
  }
  TavDepth seabed, least;
  // The same attributes that give an obstruction a least depth of 5.0 give none to an unsurveyed
  // area.
  cs.processDepval02(1, scene.Feature(TavEncObjl_UNSARE, cases[0].attributes), seabed, least);
  EXPECT_FALSE(least.IsValid());
  const auto hazard = [&](int level, TavDepth depth) {
    return cs.processUdwhaz04(1, scene.assets, scene.Feature(TavEncObjl_OBSTRN, {watlev(level)}), {}, {}, depth);
  };
  scene.view->enableSymbolHighlight();
  // The safety depth is 5 from the fixture. The symbol needs a valid depth within it, a WATLEV
  // other than 2 and the highlight switched on; each of the other calls breaks one of these
  // conditions, such as 5.1 being deeper than 5.
  EXPECT_EQ(hazard(3, M(3.0)), "ISODGR01");
  EXPECT_EQ(hazard(2, M(3.0)), "");
  EXPECT_EQ(hazard(3, TavDepth()), "");
  EXPECT_EQ(hazard(3, M(5.1)), "");
  scene.view->disableSymbolHighlight();
  EXPECT_EQ(hazard(3, M(3.0)), "");
}

TEST_F(S52ConditionalTest, ObstructionsAndRocks)
{
  const auto valsou = [](double m) { return S52Scene::Real(TavEncAttributeAcronym_VALSOU, float(m)); };
  const auto watlev = [](int v) { return S52Scene::Int(TavEncAttributeAcronym_WATLEV, v); };
  const auto catobs = [](int v) { return S52Scene::Int(TavEncAttributeAcronym_CATOBS, v); };
  struct Case {
    UInt16 objl;
    std::vector<Attribute> attributes;
    bool highlight;
    double offset;
    QStringList placed;
  };
  // With a known depth the safety depth of 5 separates DANGER01 (3.0) from DANGER02 (8.0), and the
  // offset shows in the figure: 3 + 1 = 4.0. Some attributes override this: WATLEV 1 gives a
  // symbol without a figure, and CATOBS 6 gives DANGER02 even at 3.0. Without a depth the symbol
  // comes from the attributes, and with none of them nothing is placed.
  const std::vector<Case> cases = {
      {TavEncObjl_OBSTRN, {valsou(3), watlev(3)}, false, 0, {"DANGER01 3.0"}},
      {TavEncObjl_OBSTRN, {valsou(3), watlev(3)}, true, 0, {"ISODGR01", "DANGER01 3.0"}},
      {TavEncObjl_OBSTRN, {valsou(8), watlev(3)}, false, 0, {"DANGER02 8.0"}},
      {TavEncObjl_OBSTRN, {valsou(3), watlev(1)}, false, 0, {"OBSTRN11"}},
      {TavEncObjl_OBSTRN, {valsou(3), watlev(4)}, false, 0, {"DANGER03 3.0"}},
      {TavEncObjl_OBSTRN, {valsou(3), catobs(6)}, false, 0, {"DANGER02 3.0"}},
      {TavEncObjl_OBSTRN, {valsou(3), watlev(3)}, false, 1.0, {"DANGER01 4.0"}},
      {TavEncObjl_OBSTRN, {catobs(6)}, false, 0, {"OBSTRN01"}},
      {TavEncObjl_OBSTRN, {watlev(5)}, false, 0, {"OBSTRN03"}},
      {TavEncObjl_OBSTRN, {}, false, 0, {}},
      {TavEncObjl_UWTROC, {watlev(3)}, false, 0, {"UWTROC03"}},
      {TavEncObjl_UWTROC, {watlev(4)}, false, 0, {"UWTROC04"}},
      {TavEncObjl_UWTROC, {valsou(3), watlev(5)}, false, 0, {"UWTROC04"}},
      {TavEncObjl_UWTROC, {valsou(2), watlev(3)}, false, 0, {"DANGER01 2.0"}},
  };
  for (const Case& c : cases) {
    // The view is shared by all cases, so highlight and offset are set each time and not left from
    // the case before.
    c.highlight ? scene.view->enableSymbolHighlight() : scene.view->disableSymbolHighlight();
    scene.view->setOffsetMeters(c.offset);
    TavS52SymbologyObstrn06 cs;
    EXPECT_EQ(Names(Run(cs, scene.Feature(c.objl, c.attributes, TavFeatureTypes_ENC_Point, {{8, 1}}),
                        TavGeometryType_Point)),
              c.placed)
        << c.objl << " " << c.placed.join(",").toStdString();
  }
  // A depth filter that leaves the depth out: only the isolated danger, unless hazards are
  // forced at or within the safety depth.
  scene.view->setOffsetMeters(0);
  scene.view->enableSymbolHighlight();
  // The range of 10 to 20 m leaves out the obstruction's 3 m. The filter stays on the view for the
  // rest of the test.
  scene.view->addEncDepthFilter(TavEncObjl_OBSTRN, TavDepthRange(M(10), M(20)));
  TavS52SymbologyObstrn06 filtered;
  EXPECT_EQ(Names(Run(filtered, scene.Feature(TavEncObjl_OBSTRN, {valsou(3), watlev(3)}), TavGeometryType_Point)),
            QStringList{"ISODGR01"});
  // Forcing works here because 3 m is within the safety depth of 5. It brings the hazard back
  // although the filter still excludes it.
  scene.view->enableForcedHazards();
  TavS52SymbologyObstrn06 forced;
  EXPECT_EQ(Names(Run(forced, scene.Feature(TavEncObjl_OBSTRN, {valsou(3), watlev(3)}), TavGeometryType_Point)),
            (QStringList{"ISODGR01", "DANGER01 3.0"}));
  scene.view->disableSymbolHighlight();
  // Lines: dashed beyond 20 m, dotted otherwise; areas: dotted, FOULAR01 within the safety depth.
  for (const auto& [attributes, style] : std::vector<std::pair<std::vector<Attribute>, Qt::PenStyle>>{
           {{valsou(25)}, Qt::CustomDashLine}, {{valsou(15)}, Qt::DotLine}, {{}, Qt::DotLine}}) {
    TavS52SymbologyObstrn06 line;
    Run(line, scene.Feature(TavEncObjl_OBSTRN, attributes, TavFeatureTypes_ENC_LINE), TavGeometryType_Line);
    ASSERT_FALSE(line.m_pen.isNull());
    EXPECT_EQ(line.m_pen->style(), style);
    EXPECT_EQ(line.m_pen->width(), 2);
    EXPECT_EQ(line.m_pen->color(), QColor(0, 0, 0));
  }
  // Raising the safety depth to 10 puts it between the two areas: 12 m is deeper and gets only a
  // dotted edge, 8 m is within it and gets the pattern too.
  scene.view->setSafetyDepth(10);
  TavS52SymbologyObstrn06 deep, shallow;
  Run(deep, scene.Feature(TavEncObjl_OBSTRN, {valsou(12)}, TavFeatureTypes_ENC_AREA), TavGeometryType_Area);
  EXPECT_EQ(deep.m_pen->style(), Qt::DotLine);
  EXPECT_TRUE(deep.m_brush.isNull());
  Run(shallow, scene.Feature(TavEncObjl_OBSTRN, {valsou(8)}, TavFeatureTypes_ENC_AREA), TavGeometryType_Area);
  ASSERT_FALSE(shallow.m_brush.isNull());
  EXPECT_EQ(shallow.m_brush->textureImage().size(), QSize(8, 8));
  QImage image(4, 4, QImage::Format_ARGB32);
  QPainter painter(&image);
  painter.scale(2, 2);
  const auto area = S52Scene::Geometry(TavGeometryType_Area);
  // Render works with the brush that PreRender left in the object. The feature passed here has no
  // attributes, and the pattern is drawn all the same.
  shallow.Render(painter, 1.0, scene.assets, scene.Feature(TavEncObjl_OBSTRN, {}), area, {}, {});
  ASSERT_EQ(area->enc.size(), 1u);
  EXPECT_EQ(area->enc[0].viewBox(), QRect(0, 0, 8, 8));
  // The painter is scaled by 2, so the brush carries the inverse, 1 / 2. The pattern thus keeps
  // its size in pixels at any zoom.
  EXPECT_FLOAT_EQ(area->enc[0].GetBrush()->transform().m11(), 0.5f);
}

TEST_F(S52ConditionalTest, Wrecks)
{
  const auto valsou = [](double m) { return S52Scene::Real(TavEncAttributeAcronym_VALSOU, float(m)); };
  const auto watlev = [](int v) { return S52Scene::Int(TavEncAttributeAcronym_WATLEV, v); };
  const auto catwrk = [](int v) { return S52Scene::Int(TavEncAttributeAcronym_CATWRK, v); };
  // A depth area's lower depth together with EXPSOU 1, the pair from which processDepval02 takes a
  // seabed depth.
  const auto seabed = [](double m) {
    return std::vector<Attribute>{S52Scene::Real(TavEncAttributeAcronym_tdrva1, float(m)),
                                  S52Scene::Int(TavEncAttributeAcronym_EXPSOU, 1)};
  };
  // The depth worked out shows in the isolated danger test: a safety depth just above it.
  scene.view->enableSymbolHighlight();
  std::vector<Attribute> deep = seabed(100), shallower = seabed(80);
  deep.push_back(catwrk(1));
  shallower.push_back(catwrk(1));
  // For CATWRK 1 the depth is estimated as the seabed depth less 66, but no less than 20.1: 100 -
  // 66 = 34, while 80 - 66 = 14 is raised to 20.1.
  for (const auto& [attributes, depth] : std::vector<std::pair<std::vector<Attribute>, double>>{
           {deep, 34.0}, {shallower, 20.1}}) {
    std::vector<Attribute> a = attributes;
    a.push_back(watlev(4));  // DEPVAL02 gives no least depth; the isolated danger test applies
    // The estimate is not shown as a figure, so it is bracketed: the isolated danger must be
    // absent at a safety depth 0.01 above the surface side of it and present 0.01 beyond, which
    // fixes the value to within 0.02.
    for (double safety : {depth - 0.01, depth + 0.01}) {
      scene.view->setSafetyDepth(safety);
      TavS52SymbologyWrecks04 cs;
      const QStringList names = Names(Run(cs, scene.Feature(TavEncObjl_WRECKS, a), TavGeometryType_Point));
      EXPECT_EQ(names.contains("ISODGR01"), safety > depth) << depth << " at safety " << safety;
    }
  }
  scene.view->disableSymbolHighlight();
  scene.view->setSafetyDepth(5);
  // Without a depth, CATWRK and WATLEV pick the wreck symbol, and a wreck with neither gets the
  // same one as a dangerous wreck. With a depth the choice does not follow the safety depth of 5:
  // 18 m still gives DANGER01, and 25 m gives DANGER02.
  const std::vector<std::pair<std::vector<Attribute>, QStringList>> points = {
      {{catwrk(2), watlev(3)}, {"WRECKS05"}},  {{catwrk(2), watlev(2)}, {"WRECKS01"}},
      {{catwrk(1), watlev(3)}, {"WRECKS04"}},  {{valsou(18)}, {"DANGER01 18.0"}},
      {{valsou(25)}, {"DANGER02 25.0"}},      {{}, {"WRECKS05"}},
  };
  for (const auto& [attributes, placed] : points) {
    TavS52SymbologyWrecks04 cs;
    EXPECT_EQ(Names(Run(cs, scene.Feature(TavEncObjl_WRECKS, attributes), TavGeometryType_Point)), placed)
        << placed.join(",").toStdString();
  }
  const QBrushPtr drying = TavS52SymbologyAssets::instance()->DryingAreaBrush(scene.assets);
  TavS52SymbologyWrecks04 covers, dry, absent;
  Run(covers, scene.Feature(TavEncObjl_WRECKS, {watlev(4)}, TavFeatureTypes_ENC_AREA), TavGeometryType_Area);
  // The same pointer as the shared drying brush, so a wreck that covers and uncovers looks like a
  // drying area. One that is always dry gets a plain colour, and one with unknown WATLEV the foul
  // area pattern.
  EXPECT_EQ(covers.m_brush, drying);
  Run(dry, scene.Feature(TavEncObjl_WRECKS, {watlev(2)}, TavFeatureTypes_ENC_AREA), TavGeometryType_Area);
  EXPECT_EQ(dry.m_brush->color(), QColor(0xA0, 0x80, 0x4A, 64)) << "CHBRN";
  Run(absent, scene.Feature(TavEncObjl_WRECKS, {}, TavFeatureTypes_ENC_AREA), TavGeometryType_Area);
  EXPECT_EQ(absent.m_brush->textureImage().size(), QSize(8, 8)) << "FOULAR01";
  EXPECT_EQ(absent.m_pen->style(), Qt::DotLine);
  TavS52SymbologyWrecks04 line;
  // Called directly, the procedure throws for a line. A chart's wreck line does not get here,
  // since its feature chooses no procedure for that geometry.
  ExpectThrow<TavException>(
      [&] { Run(line, scene.Feature(TavEncObjl_WRECKS, {}, TavFeatureTypes_ENC_LINE), TavGeometryType_Line); },
      "This geometry type is not supported for WRECKS04");
}

TEST_F(S52ConditionalTest, RestrictedAreas)
{
  const auto list = [&](TavEncAttributeAcronym code, const char* codes) { return scene.Text(code, codes); };
  // One area's attributes and the names expected of two routines: resare04 is the symbol prepared
  // with both RESTRN and CATREA, rescsp02 the name found from RESTRN alone.
  struct Case {
    const char* restrn;  // nullptr: absent
    const char* catrea;
    const char* resare04;
    const char* line;
    const char* rescsp02;
  };
  // RESTRN 7 gives ENTRES51 in both columns. Adding CATREA 1 or 4 changes the first to ENTRES61 or
  // ENTRES71 and leaves the second alone. Without RESTRN the first falls back on CATREA, then on
  // RSRDEF51 when that is missing too, and the second is empty.
  const std::vector<Case> cases = {
      {"7", nullptr, "ENTRES51", "ENTRES51", "ENTRES51"},  {"7", "1", "ENTRES61", "ENTRES51", "ENTRES51"},
      {"7", "4", "ENTRES71", "ENTRES51", "ENTRES51"},      {"7,2", nullptr, "ENTRES61", "ENTRES51", "ENTRES61"},
      {"7,5", nullptr, "ENTRES61", "ENTRES51", "ENTRES51"}, {"1,10", nullptr, "ACHRES71", "ACHRES51", "ACHRES71"},
      {"24", nullptr, "FSHRES61", "FSHRES51", "FSHRES51"},  {"3", nullptr, "FSHRES51", "FSHRES51", "FSHRES51"},
      {"3,24", nullptr, "FSHRES61", "FSHRES51", "FSHRES51"}, {"13", "4", "CTYARE71", "CTYARE51", "CTYARE51"},
      {"13", nullptr, "CTYARE51", "CTYARE51", "CTYARE51"},  {"9", nullptr, "INFARE51", "CTYARE51", "INFARE51"},
      {nullptr, "4", "INFARE51", "CTYARE51", ""},           {nullptr, "1,4", "CTYARE71", "CTYARE51", ""},
      {nullptr, "1", "CTYARE51", "CTYARE51", ""},           {nullptr, nullptr, "RSRDEF51", "CTYARE51", ""},
  };
  QImage image(4, 4, QImage::Format_ARGB32);
  QPainter painter(&image);
  for (const Case& c : cases) {
    std::vector<Attribute> a;
    // A null entry adds no attribute at all, which is the case the table means by absent; an empty
    // list would be something else.
    if (c.restrn) a.push_back(list(TavEncAttributeAcronym_RESTRN, c.restrn));
    if (c.catrea) a.push_back(list(TavEncAttributeAcronym_CATREA, c.catrea));
    const auto feature = scene.Feature(TavEncObjl_RESARE, a, TavFeatureTypes_ENC_AREA);
    TavS52SymbologyResarea03 cs;
    const auto area = S52Scene::Geometry(TavGeometryType_Area);
    cs.PreRender(1, scene.assets, feature, area, S52Scene::Tile(), 1.0);
    const QString label = QString("%1/%2").arg(c.restrn ? c.restrn : "-").arg(c.catrea ? c.catrea : "-");
    EXPECT_EQ(NameOf(cs.m_image), c.resare04) << label.toStdString();
    ASSERT_FALSE(cs.m_lineImage.isNull());
    EXPECT_EQ(cs.processRescsp02(1, scene.assets, feature, area, {}), c.rescsp02) << label.toStdString();
    cs.Render(painter, 1.0, scene.assets, feature, area, {}, {});
    ASSERT_EQ(area->enc.size(), 1u);
    // The boundary is drawn with the very picture PreRender prepared, so Render does not look it
    // up again.
    EXPECT_EQ(area->enc[0].GetLineImage(), cs.m_lineImage);
  }
  // Each feature of a shared "RESTRN01" instruction gets its own symbol.
  TavS52SymbologyCS shared("CS(RESTRN01)", scene.assets);
  const auto entry = scene.Feature(TavEncObjl_RESARE, {list(TavEncAttributeAcronym_RESTRN, "7")}, TavFeatureTypes_ENC_AREA);
  const auto info = scene.Feature(TavEncObjl_RESARE, {list(TavEncAttributeAcronym_RESTRN, "9")}, TavFeatureTypes_ENC_AREA);
  // Both features are prepared before either result is checked. If the object kept the picture of
  // the first, the second would come back as ENTRES51 as well.
  const auto first = Run(shared, entry, TavGeometryType_Area), second = Run(shared, info, TavGeometryType_Area);
  EXPECT_EQ(Names(first), QStringList{"ENTRES51"});
  EXPECT_EQ(Names(second), QStringList{"INFARE51"});
}

TEST_F(S52ConditionalTest, ShorelineCoastlineAndTopmarks)
{
  const auto slcons = [&](std::vector<Attribute> a) {
    TavS52SymbologySlcons03 cs;
    Run(cs, scene.Feature(TavEncObjl_SLCONS, a, TavFeatureTypes_ENC_LINE), TavGeometryType_Line);
    // -1 stands for no pen, so it cannot be mistaken for a real width.
    return cs.m_pen.isNull() ? -1 : cs.m_pen->width();
  };
  // CATSLC 6 gives the wide line of 4, but CONDTN is looked at first: with CONDTN 3 as well, the
  // width drops to 2.
  EXPECT_EQ(slcons({S52Scene::Int(TavEncAttributeAcronym_CATSLC, 6)}), 4);
  EXPECT_EQ(slcons({S52Scene::Int(TavEncAttributeAcronym_CONDTN, 3), S52Scene::Int(TavEncAttributeAcronym_CATSLC, 6)}), 2);
  EXPECT_EQ(slcons({S52Scene::Int(TavEncAttributeAcronym_CONDTN, 1)}), 2);
  EXPECT_EQ(slcons({S52Scene::Int(TavEncAttributeAcronym_WATLEV, 3)}), 2);
  EXPECT_EQ(slcons({}), 2);
  QImage image(4, 4, QImage::Format_ARGB32);
  QPainter painter(&image);
  // The procedure draws its own line only when both class and geometry fit. Land as an area fails
  // on the geometry, and a built-up area as a line fails on the class.
  for (const auto& [objl, type, drawn] : {std::tuple{TavEncObjl_COALNE, TavGeometryType_Line, true},
                                          {TavEncObjl_LNDARE, TavGeometryType_Area, false},
                                          {TavEncObjl_BUAARE, TavGeometryType_Line, false}}) {
    TavS52SymbologyQualin01 cs;
    const auto feature = scene.Feature(objl, {}, TavFeatureTypes_ENC_LINE);
    const auto geometry = S52Scene::Geometry(type);
    cs.PreRender(1, scene.assets, feature, geometry, S52Scene::Tile(), 1.0);
    cs.Render(painter, 1.0, scene.assets, feature, geometry, {}, {});
    // Exactly one of the two lists is filled: either the procedure's own pen or one plain pass,
    // never both, so the edge is not drawn twice.
    EXPECT_EQ(geometry->enc.size(), drawn ? 1u : 0u) << objl;
    EXPECT_EQ(geometry->plainPasses.size(), drawn ? 0u : 1u) << "the chart file's own definitions";
    if (drawn) {
      EXPECT_EQ(geometry->enc[0].GetPen()->width(), 1);
    }
  }
  const auto topmark = [&](std::vector<Attribute> a) {
    TavS52SymbologyTopmar01 cs;
    return Names(Run(cs, scene.Feature(TavEncObjl_TOPMAR, a), TavGeometryType_Point));
  };
  const Attribute floating = S52Scene::Int(TavEncAttributeAcronym_tfloat, 1);
  // TOPSHP gives the shape and the platform chooses the variant: shape 3 is TOPMAR10 on a floating
  // mark and TOPMAR30 on a fixed one. Shape 40 has no symbol of its own and falls back on TMARDEF2
  // or TMARDEF1 in the same way.
  EXPECT_EQ(topmark({S52Scene::Int(TavEncAttributeAcronym_TOPSHP, 3), floating}), QStringList{"TOPMAR10"});
  EXPECT_EQ(topmark({S52Scene::Int(TavEncAttributeAcronym_TOPSHP, 3)}), QStringList{"TOPMAR30"});
  EXPECT_EQ(topmark({S52Scene::Int(TavEncAttributeAcronym_TOPSHP, 40), floating}), QStringList{"TMARDEF2"});
  EXPECT_EQ(topmark({S52Scene::Int(TavEncAttributeAcronym_TOPSHP, 40)}), QStringList{"TMARDEF1"});
  // Without TOPSHP nothing is placed, not even the default mark.
  EXPECT_EQ(topmark({}), QStringList{});
}

}  // namespace
