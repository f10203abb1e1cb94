// The icon picture of a render item for query results: which source wins, the icon's pixel
// offset, its scale, and a sounding's depth written over it once.
#include <QPainter>

#include "TavQuery.h"
#include "TavRenderItem.h"
#include "TavRenderItemSources.h"
#include "gen_tavchart_enc.h"
#include "tav_present_fixture.h"
#include "tav_query_fixture.h"

using namespace TavLib;

namespace {

// Checks how a render item chooses, places and scales the picture shown for it in query results.
// The common sources are replaced by lambdas that return pictures held by the fixture, so a test
// can tell from the pointer which source won. The pictures differ in size, which makes the offsets
// derived from them distinct. Those lambdas point into the fixture and are removed after each
// test. The last fixture installs none and runs a whole query on a generated ENC chart instead.
TavQImagePtr Filled(int w, int h, QRgb colour)
{
  TavQImagePtr image(new QImage(w, h, QImage::Format_ARGB32));
  image->fill(colour);
  return image;
}

class RenderItemIconTest : public TavTest::QueryFixture {
 protected:
  void SetUp() override
  {
    m_set = OpenPoi();
    TavRenderItemSources::reset();
    TavRenderItemSources& sources = TavRenderItemSources::instance();
    // Notes the scale it is asked for and returns m_svg as it is at the time of the call.
    sources.svgIcon = [this](const TavPresentationPtr&, UInt32, float scale, bool trimmed, bool offset) {
      m_svgScale = scale;
      EXPECT_TRUE(trimmed);
      EXPECT_FALSE(offset) << "the query icon is the trimmed picture without offset";
      return m_svg;
    };
    // Leaves the placement argument untouched, so an icon that comes from the texture alone keeps
    // the offset (0, 0).
    sources.icon = [this](const TavFilePtr&, const QUuid&, Int32, TextureInfoStruct&) { return m_texture; };
  }
  void TearDown() override { TavRenderItemSources::reset(); }

  // An item of the chart file with the sources chosen.
  TavRenderItem Item(bool station, bool svg, bool texture, bool picture)
  {
    TavRenderItem item;
    item.SetFeatureId(1);
    item.m_featureType = TavFeatureTypes_TideStation;
    item.SetFile(m_set->GetFile(0));
    if (station) item.SetTideStationId(0);
    if (svg) item.SetSvgSymbolIndex(2);
    if (texture) item.SetIconIndex(3);
    if (picture) {
      // The info is put in directly, not through a constructor, so the flag that goes with it is
      // set by hand on the next line.
      item.m_renderImageInfo.reset(new RenderImageInfo(6, 4, -3, -2, m_picture));
      item.m_hasImage = true;
    }
    return item;
  }

  TavFileWithBackgroundPtr m_set;
  TavQImagePtr m_svg = Filled(10, 6, 0xFF0000FF);
  TavQImagePtr m_texture = Filled(8, 8, 0xFF00FF00);
  TavQImagePtr m_picture = Filled(6, 4, 0xFFFF0000);
  float m_svgScale = 0;
};

TEST_F(RenderItemIconTest, LaterSourcesReplaceEarlierOnesAndPlaceTheIcon)
{
  struct Case {
    bool station, svg, texture, picture;
    const char* wins;
    int offsetX, offsetY;
  } cases[] = {
      {false, true, false, false, "svg", 5, 3},        // centred
      {false, false, true, false, "texture", 0, 0},    // the texture's own placement: the offset untouched
      {false, true, true, false, "texture", 5, 3},
      {false, true, true, true, "picture", 3, 2},      // minus the picture's offset
      {true, false, false, false, "station", -1, -1},  // centred on the figure
      {true, true, false, false, "svg", 5, 3},
  };
  for (const Case& c : cases) {
    // A new item for each row, because GetIcon writes the pixel offset into it. In the third row
    // the svg sets 10 / 2 and 6 / 2, then the texture replaces the picture but leaves (5, 3) in
    // place.
    TavRenderItem item = Item(c.station, c.svg, c.texture, c.picture);
    const TavQImagePtr icon = item.GetIcon(m_assets, 0.0, 16);
    ASSERT_FALSE(icon.isNull()) << c.wins;
    const std::string wins = c.wins;
    const TavQImagePtr expected = wins == "svg" ? m_svg : wins == "texture" ? m_texture : m_picture;
    if (wins != "station") {
      // Compares shared pointers, so it must be the very picture of the source and not an equal
      // copy.
      EXPECT_EQ(icon, expected) << c.wins;
    }
    // The station's figure is drawn by the call itself, so there is no picture to compare with.
    // Its offset is checked against its own size, and the -1 values in the table are not used.
    if (wins == "station") {
      EXPECT_NE(icon, m_svg);
      EXPECT_EQ(item.GetIconPixelOffset().x, icon->width() / 2);
      EXPECT_EQ(item.GetIconPixelOffset().y, icon->height() / 2);
      continue;
    }
    EXPECT_EQ(item.GetIconPixelOffset().x, c.offsetX) << c.wins;
    EXPECT_EQ(item.GetIconPixelOffset().y, c.offsetY) << c.wins;
  }
}

TEST_F(RenderItemIconTest, TheScaleIsTheSymbolScaleUnlessTheItemHasText)
{
  // The two factors differ so that the scale noted by the svg source shows which one was used.
  m_options->setSymbolScaleFactor(1.5f);
  m_options->setTextScaleFactor(2.0f);
  TavRenderItem symbol = Item(false, true, false, false);
  symbol.GetIcon(m_assets, 0.0, 16);
  EXPECT_EQ(m_svgScale, 1.5f);
  TavRenderItem sounding = Item(false, true, false, false);
  // A depth counts as text, so the symbol beneath a sounding follows the text scale.
  sounding.SetDepthInMeters(3);
  sounding.GetIcon(m_assets, 0.0, 16);
  EXPECT_EQ(m_svgScale, 2.0f);
}

TEST_F(RenderItemIconTest, ASoundingsDepthIsWrittenOverThePictureOnce)
{
  QImage digits(80, 30, QImage::Format_ARGB32);
  digits.fill(0xFF000000);
  TavRenderItemSources::instance().soundingTexture = [&](const TavPresentationPtr&, const QUuid&) {
    // All digits share one opaque 2 by 2 cell; what matters is where something is drawn, not which
    // figure.
    const TavRenderItem::DigitCell cell = [](const QString&, bool) { return TavSoundingsTextureInfo(0, 0, 2, 2, 2); };
    return TavDigitTexture{cell, digits, {}};
  };
  // Fully transparent, so an opaque pixel in the result can come only from a digit.
  m_picture = Filled(20, 12, 0x00000000);
  TavRenderItem item = Item(false, false, false, true);
  // The negated offset (10, 6) is the point about which the figure is centred, and the pixel
  // examined below.
  item.m_renderImageInfo.reset(new RenderImageInfo(20, 12, -10, -6, m_picture));
  item.SetDepthInMeters(12.34);
  const TavQImagePtr icon = item.GetIcon(m_assets, 0.0, 16);
  ASSERT_FALSE(icon.isNull());
  EXPECT_NE(icon, m_picture) << "a new picture";
  EXPECT_EQ(icon->size(), m_picture->size());
  EXPECT_EQ(qAlpha(icon->pixel(10, 6)), 255) << "a digit drawn about the icon's offset";
  EXPECT_EQ(qAlpha(m_picture->pixel(10, 6)), 0) << "the item's own picture untouched";
  // HasDepth stays true while the depth itself becomes invalid. The second call therefore finds
  // nothing to write and returns the item's own picture.
  EXPECT_TRUE(item.HasDepth());
  EXPECT_FALSE(item.GetDepth().IsValid()) << "the depth is spent";
  EXPECT_EQ(item.GetIcon(m_assets, 0.0, 16), m_picture) << "written once only";
}

TEST_F(RenderItemIconTest, NoPresentationOrNothingToShowGivesNoIcon)
{
  TavRenderItem item = Item(false, true, true, true);
  // Assets without a presentation and no assets at all are separate cases; both give no icon,
  // although this item has three sources to choose from.
  EXPECT_TRUE(item.GetIcon(TavRenderAssetsPtr(new TavRenderAssets()), 0.0, 16).isNull());
  EXPECT_TRUE(item.GetIcon({}, 0.0, 16).isNull());
  TavRenderItem bare = Item(false, false, false, false);
  EXPECT_TRUE(bare.GetIcon(m_assets, 0.0, 16).isNull());
  TavRenderItem orphan = Item(false, false, true, false);
  // The texture source would return its picture for a null file too, so the missing icon shows
  // that the item looks at the file itself.
  orphan.SetFile(TavFilePtr());
  EXPECT_TRUE(orphan.GetIcon(m_assets, 0.0, 16).isNull()) << "the chart file is gone";
}

// The query icon of an ENC point, which the tile's ENC items hold only once the feature's
// instructions have pre-rendered it.
class EncIconTest : public TavTest::QueryFixture {
 protected:
  void SetUp() override
  {
    TavTest::EnsurePinnedFontsGui();
    // No lambdas are installed afterwards, so the icon has to come from the sources as the reset
    // leaves them.
    TavRenderItemSources::reset();
    m_set = OpenSet({{"enc.tav", GenTavChart::EncChart()}});
  }
  TavFileWithBackgroundPtr m_set;
};

TEST_F(EncIconTest, AnEncBuoysIconComesFromItsPreRenderedSymbol)
{
  const TavTileId tile(GenTavChart::EncTileX, GenTavChart::EncTileY, GenTavChart::EncTileLevel);
  TavMMPointF centre = MMOf(SceneRoot(130, 40, tile));  // BOYCAR01
  const TavQueryItemsPtr items =
      TavQuery::Query(Units(2, GenTavChart::EncTileLevel), GenTavChart::EncTileLevel, centre, GenTavChart::VectorLayer,
                      m_set, 1, TavQueryFlags_FindNearest, 0, {}, m_assets);
  // Ends the test unless there is exactly one item, since front() on an empty list is undefined.
  ASSERT_EQ(items->size(), 1u);
  ASSERT_FALSE(items->front().icon.isNull()) << "the SY symbol's picture";
  // More than one pixel each way rules out an empty or single-pixel picture passing for the
  // symbol.
  EXPECT_GT(items->front().icon->width(), 1);
  EXPECT_GT(items->front().icon->height(), 1);
}

}  // namespace
