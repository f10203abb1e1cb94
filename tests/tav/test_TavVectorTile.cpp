// Vector tiles: loading and the vertex encodings, objects and their z-order runs, bad tables,
// render items, drawing and object selection.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstring>
#include <optional>

#include "TavAreaGeometry.h"
#include "TavChain.h"
#include "TavException.h"
#include "TavFeature.h"
#include "TavFeatureDefinitionTable.h"
#include "TavLineGeometry.h"
#include "TavAreaDefinition.h"
#include "TavColorTable.h"
#include "TavLineDefinition.h"
#include "TavPointDefinition.h"
#include "TavPresentation.h"
#include "TavRenderAssets.h"
#include "TavTextDefinitionTable.h"
#include "gen_tavchart_present.h"
#include "TavPointGeometry.h"
#include "TavSoundingGeometry.h"
#include "TavVectorOptions.h"
#include "WebMercator.h"
#include "tav_golden.h"
#include "tav_raster_fixture.h"
#include "tav_vector_tile_fixture.h"

using namespace TavLib;
using GenTavChart::VectorTile;
using TavTest::ExpectThrow;
using TavTest::PointsTile;

namespace {

// Encodes tile descriptions into payloads, loads them as vector tiles and checks the objects,
// render items, pictures and selections that result. A description goes through VectorTilePayload
// into a block, and loading resolves it against the fixture's m_file, m_assets and m_options.
// Cases that change an option load a fresh tile afterwards, because what a tile decodes can depend
// on the options. Cases that put new definition tables into the presentation rebuild the assets
// before they draw, since the assets are sized by those tables. The closing cases test the vector
// options record and the point blocks behind chains.
std::vector<QPointF> PointsOf(const TavVectorObject& object)
{
  const TavPointList& points = dynamic_cast<const TavPointGeometry&>(*object.geometry()).points();
  return std::vector<QPointF>(points.begin(), points.end());
}

// Comparing the bits of the single-precision value makes a check exact, with no tolerance to hide
// a rounding change. Copying through memcpy is the defined way to get at them.
uint32_t Bits(double v)
{
  const float f = float(v);
  uint32_t u;
  std::memcpy(&u, &f, 4);
  return u;
}

// Spot soundings are switched off before the base class sets up its scene, so a case that wants
// them has to turn them on itself.
class VectorTileTest : public TavTest::VectorTileFixture {
 protected:
  void SetUp() override
  {
    m_options->SetSpotSounding(false);
    TavTest::VectorTileFixture::SetUp();
  }
};

}  // namespace

TEST_F(VectorTileTest, VerticesDecodeByTheirEncoding)
{
  struct Case {
    uint8_t encoding, bits;
    // For the delta encodings these are the positions after summing; the generator turns them into
    // the stored differences.
    std::vector<std::pair<uint32_t, uint32_t>> stored;
    std::vector<QPointF> expected;  // tolerance 1e-3
  };
  // The largest stored value maps to 256, so 8-bit values are scaled by 256 / 255 and 16-bit ones
  // by 256 / 65535. With 4 insignificant bits, 0xFFF0 is filled from its own top bits to 0xFFFF
  // and lands exactly on 256, while 0x0010 has empty top bits and stays 0.0625. One low bit set in
  // either coordinate stops the filling for both, and so does a bit count of 0 or of the full
  // width, 16.
  std::vector<Case> cases = {
      {0, 0, {{0, 255}}, {{0.0, 256.0}}},
      {1, 4, {{0xFFF0, 0x0010}}, {{256.0, 0.0625}}},            // filled
      {1, 4, {{0xFFF0, 0x0011}}, {{0xFFF0 * 256.0 / 65535, 0x11 * 256.0 / 65535}}},     // a low bit set: not filled
      {1, 0, {{0xFFF0, 0x0010}}, {{0xFFF0 * 256.0 / 65535, 0.0625}}},         // no fill
      {1, 16, {{0xFFF0, 0x0010}}, {{0xFFF0 * 256.0 / 65535, 0.0625}}},        // no fill
      {4, 0, {{200, 200}, {44, 44}}, {{200 * 256.0 / 255, 200 * 256.0 / 255}, {44 * 256.0 / 255, 44 * 256.0 / 255}}},
      {6, 0, {{0xFFFFFFFFu, 0}}, {{256.0, 0.0}}},
      {2, 0, {{0xFFFFFFFFu, 0x80000000u}}, {{256.0, 128.0}}},
      {5, 4, {{0x8000, 0x0010}}, {{0x8008 * 256.0 / 65535, 0x0010 * 256.0 / 65535}}},
  };
  // Delta16 without fill over two groups of four and a tail, the sums wrapping past 0xFFFF.
  const std::vector<std::pair<uint32_t, uint32_t>> wrapping = {{0xFFF0, 1},   {0x0010, 2},      {0x8000, 0xFFFF},
                                                                {3, 4},        {0xFFFF, 0},      {0x1234, 0x8001},
                                                                {0x10, 0x20},  {0xFFFE, 0xFFFD}, {7, 0xFFF8}};
  Case delta16{5, 0, wrapping, {}};
  // The sums are taken modulo 65536. From 0xFFF0 to 0x0010 the difference is 0x20, and adding it
  // runs past 0xFFFF and round to the wanted value.
  for (const auto& [x, y] : wrapping) delta16.expected.emplace_back(x * 256.0 / 65535, y * 256.0 / 65535);
  cases.push_back(delta16);
  // The same with 4 insignificant bits: a vertex whose both low parts are empty gets its top bits.
  const std::vector<std::pair<uint32_t, uint32_t>> fillable = {{0xFFF0, 0x0010}, {0xFFF0, 0x0011}, {0x8000, 0x1230},
                                                                {0, 0},           {0x0010, 0xFFFF}, {0xA5A0, 0x5A50},
                                                                {0x1230, 0x0001}, {0xC000, 0x4000}, {0xFFE0, 0x0F00}};
  Case filled{5, 4, fillable, {}};
  for (const auto& [x, y] : fillable) {
    // Both coordinates have to have empty low parts. (0xA5A0, 0x5A50) becomes (0xA5AA, 0x5A55),
    // whereas (0x1230, 0x0001) stays as it is, although its x alone would qualify.
    const bool empty = ((x | y) & 0xF) == 0;
    const uint32_t fx = empty ? x | x >> 12 : x, fy = empty ? y | y >> 12 : y;
    filled.expected.emplace_back(fx * 256.0 / 65535, fy * 256.0 / 65535);
  }
  cases.push_back(filled);
  for (const Case& c : cases) {
    const TavVectorTilePtr tile = Load(PointsTile(c.encoding, c.bits, c.stored));
    ASSERT_EQ(tile->objects().size(), 1u);
    const std::vector<QPointF> points = PointsOf(tile->objects()[0]);
    ASSERT_EQ(points.size(), c.expected.size()) << int(c.encoding);
    for (size_t i = 0; i < points.size(); ++i) {
      EXPECT_NEAR(points[i].x(), c.expected[i].x(), 1e-3) << "encoding " << int(c.encoding) << " bits " << int(c.bits);
      EXPECT_NEAR(points[i].y(), c.expected[i].y(), 1e-3) << "encoding " << int(c.encoding) << " bits " << int(c.bits);
    }
  }
  // Delta8 stores 200 then 100: the sums are 200 and 44.
  const GenTavChart::Bytes delta = GenTavChart::VectorTilePayload(PointsTile(4, 0, {{200, 0}, {44, 0}}));
  // 44 - 200 is -156, which is 100 modulo 256 and is stored as 0x64. The length 4 has to be given
  // because the searched bytes include zeros, at which a plain string literal would end.
  EXPECT_NE(delta.find(std::string("\xC8\x00\x64\x00", 4)), std::string::npos);
}

TEST_F(VectorTileTest, SceneTilesDecodeEveryVertexAsTheManifestSays)
{
  const QJsonObject manifest = Manifest();
  const QJsonArray tiles = manifest["tiles"].toArray();
  ASSERT_EQ(tiles.size(), 16);
  for (const QJsonValue& value : tiles) {
    const QJsonObject t = value.toObject();
    const int encoding = t["encoding"].toInt();
    const TavBlockPtr block = m_file->GetBlock(t["offset"].toInteger(), TavBlockId_VectorTile);
    ASSERT_FALSE(block.isNull());
    // The manifest lists encodings 3 and 7 as well, but creating a tile from them must throw, so
    // there are no vertices to compare.
    if (encoding == 3 || encoding == 7) {
      ExpectThrow<TavNotImplementedException>(
          [&] { TavVectorTile::Create(SceneId(), 0, block, m_file, m_assets, 0, true, TavTileOptions_RenderItems); },
          "Unsupported vertex encoding");
      continue;
    }
    const TavVectorTilePtr tile =
        TavVectorTile::Create(SceneId(), 0, block, m_file, m_assets, 0, true, TavTileOptions_RenderItems);
    ASSERT_EQ(tile->objects().size(), 5u) << encoding;
    std::vector<QPointF> decoded;
    const auto& objects = tile->objects();
    // The order must match the manifest's: the area's rings chain by chain, then the line's
    // chains, then the two points. Object 1, the soundings, is left out because its places do not
    // come from the vertex table.
    for (const TavRing& ring : dynamic_cast<const TavAreaGeometry&>(*objects[0].geometry()).rings())
      for (const TavChain& chain : ring.chains()) decoded.insert(decoded.end(), chain.points().begin(), chain.points().end());
    for (const TavChain& chain : dynamic_cast<const TavLineGeometry&>(*objects[2].geometry()).chainList())
      decoded.insert(decoded.end(), chain.points().begin(), chain.points().end());
    for (int i : {3, 4}) decoded.push_back(PointsOf(objects[size_t(i)])[0]);
    const QJsonArray expected = t["vertices"].toArray();
    ASSERT_EQ(decoded.size(), size_t(expected.size()));
    for (size_t i = 0; i < decoded.size(); ++i) {
      const QJsonArray xy = expected[qsizetype(i)].toArray();
      // The manifest writes a coordinate as the hexadecimal bits of a single-precision number,
      // hence the base 16.
      EXPECT_EQ(Bits(decoded[i].x()), xy[0].toString().toUInt(nullptr, 16)) << "encoding " << encoding << " vertex " << i;
      EXPECT_EQ(Bits(decoded[i].y()), xy[1].toString().toUInt(nullptr, 16)) << "encoding " << encoding << " vertex " << i;
    }
    // The buoy and the light where the manifest puts them, within the encoding's precision.
    for (const auto& [index, name] : {std::pair{3, "buoy"}, std::pair{4, "light"}}) {
      const QPointF p = PointsOf(objects[size_t(index)])[0];
      // The decoded point goes from tile units to root coordinates and then to degrees, so the
      // check also covers the tile id's own transformation.
      const QPointF root = SceneId().ToRoot(p);
      double latitude = 0, longitude = 0;
      WebMercator::RootToLatLon(root.x(), root.y(), latitude, longitude);
      // One stored step (2^bits steps with insignificant bits) of the tile's 360/4096 degrees.
      const int width = encoding % 4 == 0 ? 8 : encoding % 4 == 1 ? 16 : 32;
      // A bit count as wide as the value itself means no insignificant bits. For a 16-bit encoding
      // with 4 of them the tolerance is 2^-12 of 360 / 4096 degrees, about 0.00002.
      const int bits = t["bits"].toInt() < width ? t["bits"].toInt() : 0;
      // At 32 bits the single-precision vertex is the limit.
      const double tolerance = std::max(std::ldexp(1.0, bits - width) * 360.0 / 4096.0, 1e-8);
      EXPECT_NEAR(latitude, manifest[name].toObject()["latitude"].toDouble(), tolerance) << name << encoding;
      EXPECT_NEAR(longitude, manifest[name].toObject()["longitude"].toDouble(), tolerance) << name << encoding;
      // The 32-bit encodings keep every bit of the position's single-precision tile units.
      if (width == 32 && bits == 0) {
        EXPECT_EQ(Bits(p.x()), manifest[name].toObject()["x"].toString().toUInt(nullptr, 16)) << name << encoding;
        EXPECT_EQ(Bits(p.y()), manifest[name].toObject()["y"].toString().toUInt(nullptr, 16)) << name << encoding;
      }
    }
  }
}

TEST_F(VectorTileTest, ObjectsFormZOrderRunsAndTheTileKeepsWhatItLoaded)
{
  const TavVectorTilePtr tile = Load(GenTavChart::SceneTile(1, 0));
  EXPECT_TRUE(tile->loaded());
  const auto& runs = tile->zOrders();
  // The five objects have z-orders 1, 2, 2, 3 and 3. A run's end is one past its last object, so
  // the runs are 0 to 1, 1 to 3 and 3 to 5.
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].m_begin, 0u);
  EXPECT_EQ(runs[0].m_end, 1u);
  EXPECT_EQ(runs[1].m_begin, 1u);
  EXPECT_EQ(runs[1].m_end, 3u);
  EXPECT_EQ(runs[2].zOrder(), 3.0f);
  EXPECT_EQ(runs[2].m_end, 5u);
  EXPECT_EQ(tile->GetNextObjectZOrder(1.0), 2.0);
  // At the highest z-order the same value comes back, so a caller stepping upwards has to stop
  // when the answer no longer changes.
  EXPECT_EQ(tile->GetNextObjectZOrder(3.0), 3.0);
  EXPECT_EQ(tile->getDecodeMSecs(), 0);

  // z-orders 1, 1, 2, 2, 1, 3 (features 1, 1, 2, 0, 1, 3): runs {0, 1}, {2 to 4}, {5}.
  VectorTile t = PointsTile(1, 0, {{0, 0}});
  t.objects.clear();
  // A new run starts only where the z-order rises. The fifth object falls back from 2 to 1 and
  // still joins the run that is open. These objects have type 0 and so no geometry, yet they take
  // their places in the runs.
  for (int32_t feature : {1, 1, 2, 0, 1, 3}) t.objects.push_back({feature, 0, 0, 0, 0});
  const TavVectorTilePtr mixed = Load(t);
  ASSERT_EQ(mixed->zOrders().size(), 3u);
  EXPECT_EQ(mixed->zOrders()[0].m_end, 2u);
  EXPECT_EQ(mixed->zOrders()[1].m_begin, 2u);
  EXPECT_EQ(mixed->zOrders()[1].m_end, 5u);
  EXPECT_EQ(mixed->zOrders()[2].m_begin, 5u);

  // A feature id the table does not have makes no object and no gap.
  t.objects = {{1, 0, 0, 0, 0}, {99, 0, 0, 0, 0}, {2, 0, 0, 0, 0}};
  const TavVectorTilePtr gap = Load(t);
  ASSERT_EQ(gap->objects().size(), 2u);
  // Run limits count the objects that were built, not the stored records. With feature 99 dropped
  // the last run ends at 2.
  EXPECT_EQ(gap->zOrders().back().m_end, 2u);

  // A tile loads once; a second Load is refused and does not replace its content.
  ExpectThrow<TavException>([&] { tile->Load(SceneId(), 0, BlockOf(GenTavChart::VectorTilePayload(t))->Buffer(), m_file, TavTileOptions_None); },
                            "Tile already loaded");
}

// The geometries come from an arena of their tile's: a geometry, its places and a copied object
// kept past the tile (as the contour follower, the found objects and render items keep them)
// still read what they held (the sanitized build finds a read of a block already gone).
TEST_F(VectorTileTest, GeometriesAndTheirPlacesOutliveTheirTile)
{
  std::vector<TavGeometryPtr> geometries;
  std::vector<TavRenderPositionVectorPtr> places;
  // These are copies of the values, while `places` holds the tile's own lists. Comparing the two
  // after the tile is gone shows whether the lists survived.
  std::vector<TavRenderPositionVector> expected;
  std::optional<TavVectorObject> copied;
  {
    const TavVectorTilePtr tile = Load(GenTavChart::SceneTile(0, 0));
    ASSERT_GE(tile->objects().size(), 2u);
    for (const TavVectorObject& object : tile->objects()) {
      if (!object.geometry()) continue;
      geometries.push_back(object.geometry());
      places.push_back(object.geometry()->GetRenderPositions());
      expected.push_back(*places.back());
    }
    copied.emplace(tile->objects()[0]);
  }
  for (size_t i = 0; i < places.size(); ++i) {
    ASSERT_EQ(places[i]->size(), expected[i].size()) << i;
    for (qsizetype k = 0; k < places[i]->size(); ++k)
      EXPECT_EQ((*places[i])[k].location.x, expected[i][k].location.x) << i;
    EXPECT_EQ(geometries[i]->GetRenderPositions(), places[i]) << "still the geometry's own list";
  }
  // The owners are released one at a time. First the geometries go and the copied object must
  // still answer; then that goes too, and the lists must hold on their own.
  geometries.clear();
  EXPECT_EQ(copied->geometry()->GetRenderPositionCount(false), int(expected[0].size()));
  copied.reset();
  for (size_t i = 0; i < places.size(); ++i) EXPECT_EQ(places[i]->size(), expected[i].size()) << i;
}

TEST_F(VectorTileTest, HeadersOfOtherSizesAndUnreadableOnes)
{
  VectorTile t = PointsTile(0, 0, {{10, 20}});
  t.headerSize = 60;
  GenTavChart::Bytes payload = GenTavChart::VectorTilePayload(t);
  // The stated header size decides where the header ends, so the 20 bytes beyond the known 40 are
  // stepped over.
  EXPECT_EQ(Load(payload)->objects().size(), 1u) << "a larger header: 40 bytes used";
  t.headerSize = 28;
  const TavVectorTilePtr old = Load(t);
  // A 28-byte header has no room for the last offsets. They take the sounding tables' offset, and
  // the tile still loads its object.
  EXPECT_EQ(old->header().m_featureTableOffset, old->header().m_soundingTablesOffset);
  EXPECT_EQ(old->header().m_endOfTablesOffset, old->header().m_soundingTablesOffset);
  EXPECT_EQ(old->objects().size(), 1u);

  ExpectThrow<TavException>([&] { Load(GenTavChart::Bytes()); }, "Error decrypting Vector Tile Header");
  TavFilePtr gone = TavFile::Create(TavFileSourceFile::Create(Write(m_chart, "other.tav")));
  const QWeakPointer<TavFile> weak = gone;
  // With the one strong reference dropped, the weak pointer handed to Create has expired. The tile
  // needs its file for the features and reports the loss.
  gone.reset();
  ExpectThrow<TavException>(
      [&] { TavVectorTile::Create(SceneId(), 0, BlockOf(payload), weak, true, TavTileOptions_None); }, "file lost");
}

TEST_F(VectorTileTest, TablesReachingOutsideThePayloadRejectTheTile)
{
  // Each case copies the valid scene and spoils one field, so the exception can be put down to
  // that field.
  const VectorTile scene = GenTavChart::SceneTile(1, 0);
  std::vector<std::pair<const char*, VectorTile>> cases;
  VectorTile t = scene;
  t.objects[3].geometryIndex = 1000;  // point vertex index
  cases.emplace_back("vertex index", t);
  t = scene;
  // The start index is valid here; it is the start plus the count that runs past the vertex table.
  t.objects[3].count = 20;  // points past the table
  cases.emplace_back("point count", t);
  t = scene;
  t.objects[2].geometryIndex = 500;  // chain index
  cases.emplace_back("chain index", t);
  t = scene;
  t.chains[3].vertexIndex = -2;
  cases.emplace_back("chain vertex index", t);
  t = scene;
  // Multiplied by the 12 bytes of a chain, 2^30 gives 3 * 2^32, which wraps to 0 in 32 bits. A
  // check on such a product would let this index through.
  t.rings[0].chainIndex = 1 << 30;
  cases.emplace_back("ring chain index", t);
  t = scene;
  t.objects[0].count = 60000;  // rings
  cases.emplace_back("ring count", t);
  for (const auto& [name, tile] : cases) {
    SCOPED_TRACE(name);
    ExpectThrow<TavException>([&] { Load(tile); }, "Vector tile index out of range");
  }
  // Sounding indexes are checked when the soundings are decoded.
  m_options->SetSpotSounding(true);
  // The scene stores three soundings and the object now claims four. The option has to be on,
  // because soundings that are not decoded are not checked.
  t = scene;
  t.objects[1].count = 4;
  ExpectThrow<TavException>([&] { Load(t); }, "Vector tile index out of range");
  // A header offset past the payload's end.
  GenTavChart::Bytes payload = GenTavChart::VectorTilePayload(scene);
  // This overwrites the 4-byte header field at byte 8 in the finished payload; the generator works
  // out the offsets itself.
  payload.replace(8, 4, GenTavChart::LE(1u << 30, 4));
  ExpectThrow<TavException>([&] { Load(payload); }, "Vector tile index out of range");
}

TEST_F(VectorTileTest, SoundingsOnlyWithRenderItemsAndAViewThatShowsThem)
{
  const auto soundingCount = [&](TavTileOptions options) {
    // The cast is to a reference, so an object with another geometry throws here instead of giving
    // a null pointer.
    return dynamic_cast<const TavSoundingGeometry&>(*Load(GenTavChart::SceneTile(5, 0), options)->objects()[1].geometry())
        .soundings()
        .size();
  };
  EXPECT_EQ(soundingCount(TavTileOptions_RenderItems), 0u) << "spot soundings off";
  // Forced hazards need the depths even while spot soundings stay hidden, so the three soundings
  // are decoded. The tile option is still required: without render items the count is 0 again.
  m_options->enableForcedHazards();
  EXPECT_EQ(soundingCount(TavTileOptions_RenderItems), 3u) << "forced hazards";
  EXPECT_EQ(soundingCount(TavTileOptions_None), 0u);
  m_options->disableFrocedHazards();
  m_options->SetSpotSounding(true);
  const TavVectorTilePtr tile = Load(GenTavChart::SceneTile(0, 0));
  const auto& s = dynamic_cast<const TavSoundingGeometry&>(*tile->objects()[1].geometry()).soundings();
  ASSERT_EQ(s.size(), 3u);
  EXPECT_NEAR(s[0].m_position.x(), 60.0, 1.0);
  // Depths are whole numbers of ten-thousandths of a metre, so 52000 is 5.2 m.
  EXPECT_EQ(s[1].m_depth.value(), 52000);
  EXPECT_EQ(tile->GetRenderItems()->size(), 3u) << "spot soundings shown";
}

TEST_F(VectorTileTest, ChainModifiersSetExtensionsAndOffsets)
{
  // A chain entry of type 0 names vertices by count and first index. Entries of type 1 (padding)
  // and 2 (offset) in front of it modify the next such chain. The object's count of 3 covers just
  // the vertex chains, so the reader goes through nine entries to find three.
  VectorTile t = PointsTile(1, 0, {{0, 0}, {0x8000, 0x8000}, {0xFFFF, 0}});
  t.objects = {{0, 0, 3, 0, 2}};
  t.chains = {{1, 0, 0, 0, 0.25f, 0.5f}, {1, 0, 0, 0, 0.5f, 0.75f}, {2, 0, 0, 0, 32767.5f, 0},
              {0, 2, 3, 0, 0, 0},       {2, 0, 0, 0, 100.0f, 0},   {1, 0, 0, 0, 1.0f, 1.0f},
              {0, 1, 1, 2, 0, 0},       {9, 0, 0, 0, 0, 0},        {0, 0, 2, 1, 0, 0}};
  const auto chains = [&](const TavVectorTilePtr& tile) {
    // The lambda returns a copy of the list, so the result stays valid after the temporary tile
    // passed in is gone.
    return dynamic_cast<const TavLineGeometry&>(*tile->objects()[0].geometry()).chains();
  };
  std::vector<TavChain> c = chains(Load(t));
  ASSERT_EQ(c.size(), 3u);
  // The extensions are fractions of the tile's 256 units: 0.5 * 256 = 128 and 0.75 * 256 = 192.
  EXPECT_EQ(c[0].startExtension(), 128.0f) << "the second padding wins";
  EXPECT_EQ(c[0].endExtension(), 192.0f);
  // An offset is stored in the units of the vertex encoding: 32767.5 / 65535 * 256 = 128.
  EXPECT_NEAR(c[0].startOffset(), 128.0, 0.01);
  // Flag 2 marks a reversed chain; the next chain has flag 1, which marks a masked one.
  EXPECT_EQ(c[0].m_flags, 2);
  EXPECT_TRUE(c[0].reversed());
  EXPECT_EQ(c[1].count(), 1);
  EXPECT_EQ(c[1].startExtension(), 0.0f) << "a one-point chain ignores its modifiers";
  EXPECT_EQ(c[1].startOffset(), 0.0f);
  EXPECT_TRUE(c[1].masked());
  EXPECT_EQ(c[2].startExtension(), 0.0f) << "modifiers are cleared after a chain; type 9 is skipped";

  // 127.5 in an 8-bit tile: about 128 pixels as well.
  VectorTile u = t;
  u.encoding = 0;
  u.vertices = {{0, 0}, {128, 128}, {255, 0}};
  u.chains = {{2, 0, 0, 0, 127.5f, 0}, {0, 0, 3, 0, 0, 0}};
  u.objects = {{0, 0, 1, 0, 2}};
  // With 8-bit vertices the full scale is 255, so 127.5 / 255 * 256 gives the same 128.
  EXPECT_NEAR(chains(Load(u))[0].startOffset(), 128.0, 0.01);
  u.objects = {{0, 0, 0, 0, 2}};
  EXPECT_TRUE(chains(Load(u)).empty()) << "count 0 reads no chain";

  // "default_line_offset" 0 replaces every offset.
  OpenScene("default_line_offset=0\n");
  u.objects = {{0, 0, 1, 0, 2}};
  EXPECT_EQ(chains(Load(u))[0].startOffset(), 0.0f);
}

TEST_F(VectorTileTest, ObjectTypesVisibilityAndQueryFlags)
{
  for (uint8_t type : {17, 32, 5, 133}) {
    // 133 is 128 + 5. The bit that turns a plain point into a virtual one does not make an unknown
    // kind acceptable.
    VectorTile t = PointsTile(1, 0, {{0, 0}});
    t.objects[0].geometryType = type;
    ExpectThrow<TavNotImplementedException>([&] { Load(t); }, "Unsupported geometry type.");
  }
  VectorTile t = PointsTile(1, 0, {{0, 0}});
  // Type 129 is 128 + 1, a virtual point; the object after it has type 0 and gets no geometry.
  t.objects.push_back({3, 0, 1, 0, 129});
  t.objects.push_back({3, 0, 0, 0, 0});
  const TavVectorTilePtr tile = Load(t);
  const TavVectorObjects& objects = tile->objects();
  ASSERT_EQ(objects.size(), 3u);
  EXPECT_EQ(objects[1].geometry()->Type(), TavGeometryType_Point) << "a virtual point reports its plain kind";
  EXPECT_EQ(objects[2].geometry(), nullptr);
  const TavContextPtr context(new TavContext(m_file->GetPresentation(), m_options, m_file->GetTavSettings(), 12));
  EXPECT_TRUE(objects[0].isVisible(m_file, context, m_assets));
  // A null file is accepted here, and the object still counts as visible. The object without a
  // geometry is hidden even with a file.
  EXPECT_TRUE(objects[1].isVisible(TavFilePtr(), context, m_assets));
  EXPECT_FALSE(objects[2].isVisible(m_file, context, m_assets)) << "no geometry";

  // The scene's buoy has query flag 1.
  EXPECT_TRUE(objects[0].checkQueryFlags(TavQueryFlags_FindNearest, nullptr));
  EXPECT_TRUE(objects[0].checkQueryFlags(TavQueryFlags_ChartInfo, nullptr));
  // The flags in the question have to meet those of the definition. An empty question, None,
  // matches nothing.
  EXPECT_FALSE(objects[0].checkQueryFlags(TavQueryFlags_CursorSnap, nullptr));
  EXPECT_FALSE(objects[0].checkQueryFlags(TavQueryFlags_None, nullptr));
  const TavVectorTilePtr scene = Load(GenTavChart::SceneTile(0, 0));
  // FindNearest succeeds even for a definition whose flags are 0, whereas ChartInfo needs its flag
  // to be set.
  EXPECT_TRUE(scene->objects()[0].checkQueryFlags(TavQueryFlags_FindNearest, nullptr));
  EXPECT_FALSE(scene->objects()[0].checkQueryFlags(TavQueryFlags_ChartInfo, nullptr)) << "definition flags 0";
  EXPECT_TRUE(scene->objects()[3] > scene->objects()[0]);
  // Equality between objects looks at the z-order, so two different objects can be equal. It
  // cannot be used to find a particular object.
  EXPECT_TRUE(scene->objects()[1] == scene->objects()[2]) << "a z-order comparison";
}

TEST_F(VectorTileTest, SoundingItemsShowHazardsAtTheSafetyDepth)
{
  m_options->enableForcedHazards();
  m_options->setSafetyDepth(3.5);  // the first sounding's depth
  const TavVectorTilePtr tile = Load(GenTavChart::SceneTile(5, 0));
  // Soundings of a depth-sounding feature stay hidden while spot soundings are off.
  EXPECT_TRUE(tile->GetRenderItems()->empty());
  EXPECT_TRUE(tile->GetEncRenderItems()->empty());

  // An object of another type with a sounding geometry: the hazard at exactly the safety
  // depth is shown although spot soundings are off.
  VectorTile t = GenTavChart::SceneTile(5, 0);
  // The record reads: feature 0, first index 0, count 3, render hints 0, geometry type 4. The
  // three soundings thus belong to a feature that is not a depth sounding.
  t.objects = {{0, 0, 3, 0, 4}};
  TavRenderItemVectorPtr items = Load(t)->GetRenderItems();
  ASSERT_EQ(items->size(), 2u) << "3.5 m and 1.8 m";
  EXPECT_EQ((*items)[0].GetDepth().value(), 35000);
  // Render positions are fractions of the tile, so 60 of 256 units becomes about 0.234.
  EXPECT_NEAR((*items)[0].GetRenderPositions()->front().location.x, 60.0 / 256.0, 0.01);
  // At 1.7 m none of the three depths is a hazard any more, and with spot soundings off nothing is
  // left to show.
  m_options->setSafetyDepth(1.7);
  EXPECT_TRUE(Load(t)->GetRenderItems()->empty());
  m_options->SetSpotSounding(true);
  // With spot soundings on the depth no longer decides, and the two hazards are joined by the
  // deeper sounding.
  EXPECT_EQ(Load(t)->GetRenderItems()->size(), 3u);
  EXPECT_TRUE(Load(t, TavTileOptions_None)->GetRenderItems()->empty());
}

TEST_F(VectorTileTest, HazardousSoundingsGetADigitTextureOfTheirOwn)
{
  const TavPresentationPtr p = m_file->GetPresentation();
  p->m_vectorOptions.reset(new TavVectorOptionsStruct());
  // This index names the text definition for plain sounding digits. It is set before the tile is
  // loaded and is used again below to work out the expected texture id.
  p->m_vectorOptions->SoundingTextIndex = 0;
  m_options->enableForcedHazards();
  m_options->SetSpotSounding(true);
  m_options->setSafetyDepth(2.0);
  VectorTile t = GenTavChart::SceneTile(5, 0);
  t.objects = {{0, 0, 3, 0, 4}};
  ASSERT_FALSE(Load(t)->GetRenderItems()->empty());
  // A sounding counts as hazardous only if its feature type is registered. The type is taken from
  // a first load; the tile is then loaded again so that its items are made with the type known.
  m_options->addHazardType(Load(t)->GetRenderItems()->front().GetFeatureType());
  const TavRenderItemVectorPtr items = Load(t)->GetRenderItems();
  ASSERT_EQ(items->size(), 3u);
  // The scale is part of what the texture ids are derived from. It has to be chosen as the items
  // choose it: 1 for a theme that has the text bit, otherwise the text scale of the options.
  const float scale = (p->themeType() & TavThemeType_Text) != 0 ? 1.0f : m_options->textScaleFactor();
  const QUuid hazard = p->GetHazardSoundingTextureUuid(scale);
  const QUuid plain = p->GetSoundingTextureUuid(p->m_vectorOptions->SoundingTextIndex, scale, QColor());
  EXPECT_NE(hazard, plain);
  int hazards = 0;
  for (const TavRenderItem& item : *items) {
    // The safety depth of 2.0 m is 20000 in depth units, and a sounding at exactly that depth
    // counts as a hazard.
    const bool isHazard = item.GetDepth().value() <= 20000;
    hazards += isHazard;
    EXPECT_EQ(item.GetTextureMapUuid(), isHazard ? hazard : plain) << item.GetDepth().value();
  }
  EXPECT_EQ(hazards, 1) << "1.8 m of 3.5 m, 1.8 m and the third";
}

TEST_F(VectorTileTest, ItemsOfASubTileKeepOnlyPositionsStrictlyInside)
{
  m_options->SetSpotSounding(true);
  VectorTile t = GenTavChart::SceneTile(1, 0);
  // Soundings at a quarter (the north-west sub-tile's border), inside it, and outside it.
  t.soundings = {{0x4000, 0x2000, 10000}, {0x2000, 0x2000, 10000}, {0xC000, 0xC000, 10000}};
  t.objects = {{0, 0, 3, 0, 4}};
  const TavVectorTilePtr tile = Load(t);
  ASSERT_EQ(tile->GetRenderItems()->size(), 3u);
  // Asking for the tile's own id gives back the same shared list, not a filtered copy.
  EXPECT_EQ(tile->GetRenderItems(TileIdPtr(new TavTileId(SceneId()))), tile->GetRenderItems());
  const TavTileId id = SceneId();
  // Two levels down, a sub-tile is a quarter of the tile wide, and four times the column and row
  // gives the north-west one. The sounding at 0x2000, an eighth, lands at 0.5 inside it. The one
  // at 0x4000 lands on the border at about 1 and is dropped.
  const TavRenderItemVectorPtr sub =
      tile->GetRenderItems(TileIdPtr(new TavTileId(id.GetX(false) * 4, id.GetY() * 4, id.GetLevel() + 2)));
  ASSERT_EQ(sub->size(), 1u);
  EXPECT_NEAR(sub->front().GetRenderPositions()->front().location.x, 0.5, 1e-4);
  // Positions are rescaled for the sub-tile in items of its own. Writing them into the shared list
  // would move the soundings for other users of the tile.
  EXPECT_EQ(tile->GetRenderItems()->front().GetRenderPositions()->size(), 1u) << "the tile's own items unchanged";
}

TEST_F(VectorTileTest, FeaturesPreLoadedStayUntilTheObjectsAreBuilt)
{
  // More features than the cache holds: the pre-load evicts its own first fetches.
  GenTavChart::Chart chart = GenTavChart::FeatureChart(false, TavFeatureDefinitionTable::CacheSize + 8);
  const TavFilePtr file = TavFile::Create(TavFileSourceFile::Create(Write(chart, "many.tav")));
  VectorTile t = PointsTile(1, 0, {{0, 0}});
  t.objects.clear();
  // Each object has a different feature, eight more than the definition cache keeps, while all
  // share the one vertex.
  for (int i = 0; i < TavFeatureDefinitionTable::CacheSize + 8; ++i) t.objects.push_back({i, 0, 1, 0, 1});
  const TavVectorTilePtr tile = TavVectorTile::Create(SceneId(), 0, BlockOf(GenTavChart::VectorTilePayload(t)), file,
                                                      m_assets, 0, true,
                                                      TavTileOptions(TavTileOptions_RenderItems | TavTileOptions_FilterObjects));
  // An object whose feature cannot be found is dropped without an error. The full count shows that
  // definitions pushed out of the cache were still there when the objects were built.
  EXPECT_EQ(tile->objects().size(), size_t(TavFeatureDefinitionTable::CacheSize + 8));
}

namespace {

// The load times and the family are not public, so a subclass sets them; the times on display are
// then fixed numbers and do not depend on the machine.
class TimedTile : public TavVectorTile {
 public:
  using TavVectorTile::TavVectorTile;
  void SetTimes(Int64 load, Int64 decode)
  {
    m_loadMSecs = load;
    m_decodeMSecs = decode;
  }
  void SetFamily(TavProductFamily family) { m_productFamily = family; }
};

QImage Blank(int size = 64)
{
  QImage image(size, size, QImage::Format_ARGB32);
  // The white ground makes drawing visible as a difference from an untouched Blank image.
  image.fill(Qt::white);
  return image;
}

}  // namespace

TEST_F(VectorTileTest, BackgroundsTestPatternAndSubTileTransform)
{
  const TavVectorTilePtr tile = Load(GenTavChart::SceneTile(1, 0), TavTileOptions_None);
  QImage image = Blank();
  {
    QPainter painter(&image);
    // Tiles draw into a unit square, so the painter has to be scaled by the picture's size first.
    painter.scale(64, 64);
    tile->renderBackground(painter, 1.0);
  }
  EXPECT_EQ(image.pixelColor(32, 32), QColor(255, 255, 0));
  // Level 12 is even; the scene tile's column plus row decides the shade.
  const TavTileId id = SceneId();
  const bool even = ((id.GetX(true) + id.GetY()) & 1) == 0;
  {
    QPainter painter(&image);
    painter.scale(64, 64);
    tile->renderBackgroundTestPattern(painter, 0.0);
  }
  EXPECT_EQ(image.pixelColor(32, 32), even ? QColor(64, 64, 255) : QColor(128, 128, 255));

  const TavTileId deeper(id.GetX(false) * 4 + 1, id.GetY() * 4 + 2, id.GetLevel() + 2);
  // Two levels down the factor is 4, and a sub-tile spans 256 / 4 = 64 units. Column 1 and row 2
  // put its corner at (64, 128), which the transform moves to the origin.
  const QTransform sub = tile->getSubTileTransform(QTransform(), deeper);
  EXPECT_EQ(sub.m11(), 4.0);
  EXPECT_EQ(sub.map(QPointF(64, 128)), QPointF(0, 0)) << "the target's corner";
  // For the tile's own id the given transform comes back unchanged.
  EXPECT_EQ(tile->getSubTileTransform(QTransform(), id), QTransform());
  QPainter painter(&image);
  // Both drawing calls refuse a target outside the tile, because a sub-tile transform has no
  // meaning for it.
  ExpectThrow<TavException>([&] { tile->Render(painter, 1.0, TavTileId(0, 0, 3), false, true, false, QTransform()); },
                            "Target tile is not a child of this tile!");
  ExpectThrow<TavException>(
      [&] { tile->RenderZOrder(painter, 1.0, 1.0, TavTileId(0, 0, 3), false, QTransform()); },
      "Target tile is not a child of this tile!");
}

TEST_F(VectorTileTest, DrawingRunsAndTileInformation)
{
  TavTest::EnsureGui();
  OpenScene("display_tile_id=true\ndisplay_render_time=true\n");
  const QSharedPointer<TimedTile> tile(new TimedTile(SceneId(), 0, BlockOf(GenTavChart::VectorTilePayload(
                                                                             GenTavChart::SceneTile(1, 0))),
                                                     m_file, m_assets, 0, true, TavTileOptions_None));
  QImage whole = Blank(256);
  {
    QPainter painter(&whole);
    painter.scale(256, 256);
    tile->Render(painter, 1.0, SceneId(), false, true, false, QTransform());
  }
  EXPECT_EQ(whole.pixelColor(128, 100), QColor(255, 255, 0)) << "the background";

  // The scene chart has no area definitions: give its depth area's definition a colour.
  const TavPresentationPtr presentation = m_file->GetPresentation();
  presentation->m_colorTable = TavColorTablePtr::create(
      TavBlockPtr(new TavBlock(TavTest::Q(GenTavChart::ColorTablePayload(0, {0xFF0000FF})), TavBlockId_ColorTable, TavBlockFlags(0), 0)));
  presentation->m_areaDefinitionTable = QSharedPointer<TavAreaDefinition>::create(
      TavBlockPtr(new TavBlock(TavTest::Q(GenTavChart::AreaDefinitionsPayload({{.colorIndex = 0}}, 12)), TavBlockId_AreaDefinitions,
                               TavBlockFlags(0), 0)));
  // The assets size their slots by the presentation's tables when made.
  *m_assets = TavRenderAssets(presentation, m_file->GetTavSettings(), QImage());
  // The assignment replaced the whole content of the assets, their options included, so the
  // options are set again. It writes into the existing object, so the tile, which was given that
  // object when it was made, draws with the new definitions.
  m_assets->m_viewOptions = m_options;
  QImage before = Blank(256);
  QImage after = before;
  {
    QPainter painter(&after);
    // Runs are matched by their exact z-order. A caller must pass on a value the tile itself
    // reported, as 1.000001 draws nothing.
    tile->RenderZOrder(painter, 12, 1.0, 1.0 + 1e-6, true, QTransform::fromScale(256, 256));
  }
  EXPECT_EQ(after, before) << "no run at a z-order a tiny amount off";
  {
    QPainter painter(&after);
    tile->RenderZOrder(painter, 12, 1.0, 1.0, true, QTransform::fromScale(256, 256));
  }
  EXPECT_NE(after, before) << "the depth area's run";

  // "Load: 12 ms + 3 ms" under the id; a sub-tile's id in blue, "*" for family 0x10001.
  tile->SetTimes(12, 3);
  QImage info = Blank(256);
  {
    QPainter painter(&info);
    // The target is a child of the tile at level 13, and that is what turns the id blue.
    tile->displayTileInfo(painter, 1.0, TavTileId(SceneId().GetX(false) * 2, SceneId().GetY() * 2, 13), false);
  }
  bool blue = false;
  // The search is limited to the top 40 rows, where the id is written, and its thresholds accept
  // the softened edges of letters.
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 256; ++x) blue = blue || (info.pixelColor(x, y).blue() > 200 && info.pixelColor(x, y).red() < 100);
  EXPECT_TRUE(blue);
  QImage twoLines = Blank(256), oneLine = Blank(256);
  {
    QPainter painter(&twoLines);
    // The pictures differ only if the second text is drawn, as the id and the remaining arguments
    // are the same.
    tile->RenderTileId(painter, 1.0, SceneId(), "Load: 12 ms + 3 ms", false);
  }
  {
    QPainter painter(&oneLine);
    tile->RenderTileId(painter, 1.0, SceneId(), QString(), false);
  }
  EXPECT_NE(twoLines, oneLine);
}

// The scene's tile in each supported encoding, 150 pixels across with its id and a boundary, the
// depth area filled and the coastline stroked from the definitions given below; the last cell
// is the first tile's top-left quarter drawn as its child (the id in blue). Every encoding
// draws the same picture but for the rounding of U8 and Delta8.
TEST_F(VectorTileTest, SceneTilesMatchTheirReviewedPage)
{
  TavTest::EnsureGui();
  OpenScene("display_tile_id=true\nboundary_pen_thickness=2\nboundary_pen_colour=FF800000\n");
  const TavPresentationPtr presentation = m_file->GetPresentation();
  const auto block = [](TavBlockId id, const GenTavChart::Bytes& payload) {
    return TavBlockPtr(new TavBlock(TavTest::Q(payload), id, TavBlockFlags(0), 0));
  };
  // Colour 0 fills the depth area and colour 1 strokes the coastline; the definitions below refer
  // to them by these positions.
  presentation->m_colorTable =
      TavColorTablePtr::create(block(TavBlockId_ColorTable, GenTavChart::ColorTablePayload(0, {0xFF80C0E0, 0xFF404040})));
  presentation->m_areaDefinitionTable = QSharedPointer<TavAreaDefinition>::create(
      block(TavBlockId_AreaDefinitions, GenTavChart::AreaDefinitionsPayload({{.colorIndex = 0}}, 12)));
  presentation->m_lineDefinitions = TavLineDefinitionPtr::create(
      block(TavBlockId_LineDefinitions, GenTavChart::LineDefinitionsPayload({{.colorIndex = 1, .thickness = 3}}, 40)));
  *m_assets = TavRenderAssets(presentation, m_file->GetTavSettings(), QImage());
  // The options have to be set after the assets were replaced, and before the tiles are drawn.
  m_assets->m_viewOptions = m_options;

  // Five columns and three rows of 160 fill the page of 800 by 480. Each picture of 150 sits 5
  // pixels inside its cell.
  constexpr int Cell = 160, Side = 150;
  QImage page(800, 480, QImage::Format_RGB16);
  page.fill(QColor(0x80, 0x80, 0x80));
  const auto draw = [&](const TavVectorTilePtr& tile, const TavTileId& target, int cell) {
    QImage image(Side, Side, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      painter.scale(Side, Side);
      // The painter is scaled by Side, so one pixel measures 1 / Side in the tile's unit square.
      // Pen widths given in pixels depend on this value.
      tile->Render(painter, 1.0 / Side, target, false, false, false, QTransform());
    }
    // Cells fill row by row: cell 7 is column 2 of row 1, so its picture starts at (325, 165).
    QPainter(&page).drawImage(cell % 5 * Cell + 5, cell / 5 * Cell + 5, image);
  };
  int cell = 0;
  for (const auto& [encoding, bits] : GenTavChart::SceneEncodings()) {
    if (encoding == 3 || encoding == 7) continue;  // unsupported: no tile
    draw(Load(GenTavChart::SceneTile(encoding, bits), TavTileOptions_None), SceneId(), cell++);
  }
  // Fourteen encodings fill cells 0 to 13, which leaves cell 14, the last on the page, for the
  // sub-tile.
  ASSERT_EQ(cell, 14);
  const TavTileId quarter(SceneId().GetX(false) * 2, SceneId().GetY() * 2, GenTavChart::SceneLevel + 1);
  draw(Load(GenTavChart::SceneTile(0, 0), TavTileOptions_None), quarter, cell);
  TavTest::ExpectGolden(page, "vector_scene");
}

// The scene with depths on the coastline (2 m), the depth area (2 m, grown to most of the tile)
// and the buoy (2 m), each
// with a hazard definition (index 1) beside its plain one (0), over point, line, area and text
// definitions that give every item content.
class HazardItemsTest : public VectorTileTest {
 protected:
  // The order matters here. The base class opens a plain scene first, then the chart is rewritten
  // and opened again, the definitions go into the new file's presentation, and the assets are made
  // last because they are sized by those definitions.
  void SetUp() override
  {
    TavTest::EnsureGui();
    VectorTileTest::SetUp();
    using GenTavChart::LE;
    GenTavChart::FeatureDefinition coast, area, sounding, buoy, light;
    // The same depth of 2 m in two stored forms: the whole number 20000 in ten-thousandths of a
    // metre, and the single-precision number 2.0.
    const GenTavChart::Attribute engineDepth{3, 0x0602, 0, LE(20000, 4)}, metres{3, 0x0604, 0, GenTavChart::Single(2.0f)};
    coast.zOrder = 2.0f;
    coast.hazardLineDefinitionIndex = 1;
    coast.attributes = {engineDepth};
    area.featureType = 2;
    area.zOrder = 1.0f;
    area.hazardAreaDefinitionIndex = 1;
    area.attributes = {metres};
    sounding.featureType = 1;
    sounding.zOrder = 2.0f;
    buoy.zOrder = light.zOrder = 3.0f;
    buoy.hazardPointDefinitionIndex = 1;
    buoy.attributes = {engineDepth};
    GenTavChart::Bytes table, values;
    for (const auto& d : {coast, area, sounding, buoy, light}) {
      // A table entry is 8 bytes: the index of its definition and where its values begin. The
      // table's size before the entry is added, divided by 8, gives the index 0, 1, 2 and so on.
      // The values' size must likewise be taken before they are appended.
      table += LE(uint32_t(table.size() / 8), 4) + LE(uint32_t(values.size()), 4);
      values += GenTavChart::FeatureValues(d.attributes);
    }
    m_chart = GenTavChart::SceneChart();
    m_chart.blocks[1].payload = table;
    m_chart.blocks[2].payload = values + GenTavChart::Bytes(4, '\0');
    m_chart.blocks[3].payload = GenTavChart::FeatureDefinitionsPayload({coast, area, sounding, buoy, light});
    m_file = TavFile::Create(TavFileSourceFile::Create(Write(m_chart, "hazards.tav")));
    const TavPresentationPtr p = m_file->GetPresentation();
    const auto block = [](TavBlockId id, const GenTavChart::Bytes& payload) {
      return TavBlockPtr(new TavBlock(TavTest::Q(payload), id, TavBlockFlags(0), 0));
    };
    // The tables have two entries because the hazard definitions refer to index 1. For points the
    // icon index tells the two apart: 0 is plain, 1 is the hazard.
    p->m_pointDefinitions = TavPointDefinitionPtr::create(
        block(TavBlockId_PointDefinitions, GenTavChart::PointDefinitionsPayload({{.iconIndex = 0}, {.iconIndex = 1}}, 20)));
    p->m_lineDefinitions = TavLineDefinitionPtr::create(
        block(TavBlockId_LineDefinitions, GenTavChart::LineDefinitionsPayload({{.textIndex = 0}, {.textIndex = 0}}, 40)));
    p->m_areaDefinitionTable = QSharedPointer<TavAreaDefinition>::create(
        block(TavBlockId_AreaDefinitions, GenTavChart::AreaDefinitionsPayload({{.textIndex = 0}, {.textIndex = 0}}, 12)));
    p->m_textDefinitionTable = TavTextDefinitionTablePtr::create(
        block(TavBlockId_TextDefinitions, GenTavChart::TextDefinitionsPayload(0, {{}}, 28)));
    m_assets.reset(new TavRenderAssets(p, m_file->GetTavSettings(), QImage()));
    m_assets->m_viewOptions = m_options;
    // With 5 m as the safety depth the depths of 2 m are hazards; the test below lowers it to 1 m
    // to turn them off.
    m_options->setSafetyDepth(5.0);
    m_options->enableForcedHazards();
  }
  // (hazard, icon index or -1) of each item of a scene feature, in list order.
  std::vector<std::pair<bool, int>> ItemsOf(Int32 feature)
  {
    // the depth area grown to most of the tile: a smaller one has no label position
    VectorTile t = GenTavChart::SceneTile(1, 0);
    const double square[5][2] = {{8, 8}, {248, 8}, {248, 248}, {8, 248}, {8, 8}};
    // The first five vertices are the depth area's ring. They are replaced by a square from 8 to
    // 248 whose last point repeats the first, which closes the ring.
    for (int i = 0; i < 5; ++i)
      t.vertices[size_t(i)] = {GenTavChart::VertexValue(1, 0, square[i][0]), GenTavChart::VertexValue(1, 0, square[i][1])};
    std::vector<std::pair<bool, int>> found;
    const TavRenderItemVectorPtr items = Load(t)->GetRenderItems();
    for (const TavRenderItem& item : *items)
      if (item.GetFeatureId() == feature) found.emplace_back(item.IsHazard(), item.HasIcon() ? item.GetIconIndex() : -1);
    return found;
  }
};

TEST_F(HazardItemsTest, HazardsGetTheirOwnItemsInTheirPlaces)
{
  using Items = std::vector<std::pair<bool, int>>;
  m_options->enableSymbolHighlight();
  EXPECT_EQ(ItemsOf(3), (Items{{true, 1}, {false, 0}})) << "the buoy: its hazard symbol, then its own";
  EXPECT_EQ(ItemsOf(4), (Items{{false, 0}})) << "the light has no depth: no hazard";
  EXPECT_EQ(ItemsOf(0), (Items{{true, -1}, {false, -1}})) << "a hazard line's label comes first";
  EXPECT_EQ(ItemsOf(1), (Items{{false, -1}, {true, -1}})) << "a hazard area's comes after the plain one";
  // A point gets its hazard symbol only while highlighting is on. Its plain symbol does not depend
  // on that.
  m_options->disableSymbolHighlight();
  EXPECT_EQ(ItemsOf(3), (Items{{false, 0}})) << "without symbol highlighting";
  m_options->setSafetyDepth(1.0);
  EXPECT_EQ(ItemsOf(0), (Items{{false, -1}})) << "2 m is no hazard at a safety depth of 1 m";
  EXPECT_EQ(ItemsOf(1), (Items{{false, -1}}));
}

TEST_F(VectorTileTest, SelectionByLevelGeometryAndFeatureType)
{
  VectorTile t = GenTavChart::SceneTile(1, 0);
  // The render hints carry the lowest level at which an object appears, so level 12 finds four
  // objects and level 14 finds five.
  t.objects[4].renderHints = 14;  // the light from level 14
  const TavVectorTilePtr tile = Load(t);
  using Types = std::vector<byte>;
  using Features = std::vector<int>;
  // An empty list puts no restriction on the geometry kind or the feature type.
  EXPECT_EQ(tile->SelectObjects(12, Types{}, Features{}).size(), 4u);
  EXPECT_EQ(tile->SelectObjects(14, Types{}, Features{}).size(), 5u);
  EXPECT_EQ(tile->SelectObjects(14, Types{1}, Features{}).size(), 2u);
  // Conditions from both lists must hold. Kinds 1 and 2 with feature type 0 leave the coastline,
  // the buoy and the light.
  EXPECT_EQ(tile->SelectObjects(14, Types{1, 2}, Features{0}).size(), 3u);
  EXPECT_EQ(tile->SelectObjects(14, Types{}, Features{1}).size(), 1u);
  EXPECT_EQ(tile->SelectObjects(12, TavGeometryType_Point, TavEncObjl(0xFFFF)).size(), 1u);
  EXPECT_EQ(tile->SelectObjects(12, TavGeometryType_Line, TavEncObjl(0xFFFF)).size(), 1u);
  // This form of the selection knows points and lines. Areas throw when the tile has objects to
  // test, while the empty tile below returns an empty list for the same question.
  ExpectThrow<TavNotImplementedException>(
      [&] { tile->SelectObjects(12, TavGeometryType_Area, TavEncObjl(0xFFFF)); }, "Not implemented yet!");
  EXPECT_TRUE(TavVectorTile::Create()->SelectObjects(12, TavGeometryType_Area, TavEncObjl(0xFFFF)).empty());
  EXPECT_TRUE(tile->GetObjects(QTransform()).empty());
}

namespace {

// Measures to each object's first point; records the locations it was asked about.
class NearestFirstPoint : public TavObjectFilterInterface {
 public:
  std::vector<TavVectorObject> SelectObjects(TavVectorTilePtr, int) override { return {}; }
  void FilterObjects(TavFilePtr, std::vector<TavVectorObject>&, int, TavContextPtr, TavRenderAssetsPtr) override {}
  bool FindObjectDistance(TileIdPtr tileId, const QPointF& location, const TavVectorObject& object, QPointF& closest,
                          double& closestSqr, Int32& vertex, Int32& chain, Int32& ring) override
  {
    asked.push_back(location);
    const QPointF p = tileId->ToRoot(PointsOf(object)[0]);
    const double d = TavTileId::RootDistanceSqr(p, location);
    // A result is taken only if it is strictly nearer than the best so far. Otherwise the function
    // returns false and leaves the outputs alone, so the caller's best match stays in place.
    if (d >= closestSqr) return false;
    closestSqr = d;
    closest = p;
    // A fixed vertex number lets the test see that the filter's answer reaches the caller.
    vertex = 7;
    chain = ring = -1;
    return true;
  }
  std::vector<QPointF> asked;
};

}  // namespace

TEST_F(VectorTileTest, RefiningALocationFindsTheNearerObjectOfTheFeature)
{
  VectorTile t = PointsTile(1, 0, {{10, 10}, {200, 200}, {100, 100}});
  // The first two objects share feature 3 but use vertices 0 and 1; the third belongs to feature 4
  // and must not be considered.
  t.objects = {{3, 0, 1, 0, 1}, {3, 1, 1, 0, 1}, {4, 2, 1, 0, 1}};
  const TavVectorTilePtr tile = Load(t);
  const TavTileId id = SceneId();
  const auto filter = QSharedPointer<NearestFirstPoint>::create();
  TavVectorObject object = tile->objects()[0];
  // In tile units (190, 190) is 180 away from the first point on both axes but only 10 from the
  // second, so the object passed in is not the nearest of its feature.
  QPointF location = id.ToRoot(QPointF(190, 190));
  const QPointF asked = location;
  Int32 vertex = -1, chain = 0, ring = 0;
  // The object and the location go in as the question and come back as the answer. A copy of the
  // location was taken above for the later comparison.
  EXPECT_TRUE(tile->RefineObjectLocation(object, location, filter, vertex, chain, ring));
  EXPECT_EQ(object.geometry(), tile->objects()[1].geometry()) << "the nearer of the feature's two objects";
  EXPECT_EQ(vertex, 7);
  EXPECT_EQ(filter->asked.size(), 2u) << "only objects of the feature";
  // The first object already gives a hit at its own point. Measuring the second from there would
  // pick by the wrong distance, so the original location has to be used for both.
  EXPECT_EQ(filter->asked[1], asked) << "measured from the caller's location";
  EXPECT_EQ(location, id.ToRoot(PointsOf(tile->objects()[1])[0]));

  // The right and bottom borders belong to the tile.
  QPointF corner(id.Right(), id.Bottom());
  EXPECT_TRUE(tile->RefineObjectLocation(object, corner, filter, vertex, chain, ring));
  QPointF beyond(id.Right() + 1e-9, id.Top());
  const QPointF kept = beyond;
  // A location outside the tile, even by 1e-9, is refused and stays as it was.
  EXPECT_FALSE(tile->RefineObjectLocation(object, beyond, filter, vertex, chain, ring));
  EXPECT_EQ(beyond, kept);
}

TEST(TavVectorOptions, ReadsItsRecordAtTheStoredSize)
{
  using GenTavChart::LE;
  const auto block = [](int32_t size, const GenTavChart::Bytes& record, TavBlockId id = TavBlockId_VectorOptions) {
    // Two 4-byte words come before the record, which therefore begins at byte 8. The second word
    // is the record's size, and it can be set independently of the bytes that really follow.
    return TavBlockPtr(new TavBlock(TavTest::Q(LE(8, 4) + LE(uint32_t(size), 4) + record), id, TavBlockFlags_None, 0));
  };
  const TavVectorOptions twelve(block(12, LE(5, 4) + LE(3, 4) + LE(9, 4)));
  EXPECT_EQ(twelve.BackgroundColorIndex(), 5);
  EXPECT_EQ(twelve.SoundingRadius(), 3);
  EXPECT_EQ(twelve.QueryThemeNameIndex(), 9u);
  // A 12-byte record ends after three fields. The text indexes beyond it read as -1, which means
  // none.
  EXPECT_EQ(twelve.SoundingTextIndex(), -1);
  EXPECT_EQ(twelve.DefaultTextIndex(), -1);
  EXPECT_FALSE(twelve.hasDefaultTextIndex());
  const TavVectorOptions longer(block(24, LE(1, 4) + LE(2, 4) + LE(3, 4) + LE(4, 4) + LE(0, 4) + LE(7, 4)));
  EXPECT_EQ(longer.SoundingTextIndex(), 4);
  EXPECT_FALSE(longer.hasDefaultTextIndex()) << "index 0 counts as none";
  // The record is too short as well, but the message names the block type, so the type is checked
  // before the content.
  ExpectThrow<TavException>([&] { TavVectorOptions(block(12, LE(5, 4), TavBlockId_VectorTile)); },
                            "Not a vector options block");
  // The record claims 12 bytes and brings 4.
  ExpectThrow<TavException>([&] { TavVectorOptions(block(12, LE(5, 4))); }, "Error reading Vector Options.");
}

TEST_F(VectorTileTest, BlockFlagsEncTilesAndUnloadedTiles)
{
  const GenTavChart::Bytes payload = GenTavChart::VectorTilePayload(GenTavChart::SceneTile(1, 0));
  const TavBlockPtr opaque(new TavBlock(TavTest::Q(payload), TavBlockId_VectorTile, TavBlockFlags_Opaque, 0));
  const TavVectorTilePtr tile = TavVectorTile::Create(SceneId(), 2, opaque, m_file, false, TavTileOptions_None);
  // The opaque flag belongs to the block, not to the payload, and the tile takes it over.
  EXPECT_TRUE(tile->opaque());
  EXPECT_EQ(tile->GetLayer(), 2);
  EXPECT_TRUE(tile->GetRenderItems()->empty()) << "no items without the option";
  // An ENC tile takes its features from the ENC table, which this chart has none of.
  EXPECT_TRUE(Load(payload, TavTileOptions_RenderItems, TavBlockId_EncTile)->objects().empty());

  EXPECT_FALSE(TavVectorTile::Create()->loaded());
  // The offset factory fetches the block and leaves the tile unloaded.
  const TavVectorTilePtr empty = TavVectorTile::Create(SceneId(), 0, m_file, m_chart.blocks[4].offset, true);
  // A tile can exist without being loaded. Its lists are then empty, not invalid, and it can still
  // be asked to draw.
  EXPECT_FALSE(empty->loaded());
  EXPECT_TRUE(empty->objects().empty());
  QImage image = Blank(16);
  {
    QPainter painter(&image);
    painter.scale(16, 16);
    empty->Render(painter, 1.0, SceneId(), false, true, false, QTransform());
  }
  EXPECT_EQ(image.pixelColor(8, 8), QColor(255, 255, 0)) << "an unloaded tile draws its background";
  EXPECT_TRUE(empty->zOrders().empty());
}

// A tile's chain points share growing blocks: every list keeps its own points across the
// blocks' boundaries, longer lists than a block included, and after the blocks are gone.
TEST(ChainPointBlocks, ListsKeepTheirPointsAcrossBlocksAndOutliveThem)
{
  std::vector<QPointF> source(40000);
  // Every point is different, so a list that was cut or shifted by a single place fails the
  // comparison.
  for (size_t i = 0; i < source.size(); ++i) source[i] = QPointF(double(i), -double(i));
  std::vector<QVector<QPointF>> lists;
  std::vector<std::pair<size_t, qsizetype>> taken;
  {
    TavLib::TavChainPointBlocks blocks(16384);
    size_t at = 0;
    // The counts add up to 34217, which stays within the 40000 source points. They include an
    // empty list, and 20000 is more than the 16384 the blocks were created with.
    for (qsizetype count : {0, 1, 300, 400, 511, 2, 1000, 5000, 20000, 3, 7000}) {
      lists.push_back(blocks.take(source.data() + at, count));
      taken.emplace_back(at, count);
      at += size_t(count);
    }
  }
  // The blocks object was destroyed at the end of the scope above, so the lists are compared after
  // their storage has lost its first owner.
  for (size_t k = 0; k < lists.size(); ++k) {
    ASSERT_EQ(lists[k].size(), taken[k].second) << k;
    for (qsizetype i = 0; i < lists[k].size(); ++i)
      ASSERT_EQ(lists[k][i], source[taken[k].first + size_t(i)]) << k << " " << i;
  }
  QVector<QPointF> copy = lists[2];
  copy[0] = QPointF(-1, -1);  // a copy written to detaches: the shared block is left alone
  EXPECT_EQ(lists[2][0], source[taken[2].first]);
  // List 3 was taken right after list 2, so its first point would show a write that ran past its
  // neighbour.
  EXPECT_EQ(lists[3][0], source[taken[3].first]);
}
