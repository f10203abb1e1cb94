// The fish search's entry points: the result overlay over generated lakes (cell squares at
// small scales, markers above scale 12, a lake off the picture, a cleared result), the preview's
// place, the greatest depth in feet and metres, and 'CSMR' after each change.
#include <math.h>

#include "canvas.h"
#include "empty_database.h"
#include "fish_fixture.h"
#include "golden.h"
#include "gp_navig.h"
#include "u_utm.h"
#include "Vusk.h"

using namespace fish_test;
using lake_package::Lake;
using lake_package::Record;

namespace {

// A test lake takes the whole route here: it is written with chosen cells, loaded, searched with
// limits wide enough to match, and drawn as an overlay on a blank canvas. Lake positions pass from
// UTM metres through degrees to chart metres, the unit of the view's centre and edges. The entry
// points work on the fixture's engine, which has to be handed to them before the first call.
// Besides its result, a drawing returns the engine's sequence number, which tells a later caller
// whether its picture is still current.
const COLOR kMagenta = 0xF81F;

class VuskTest : public FishTest {
 protected:
  void SetUp() override
  {
    FishTest::SetUp();
    db_test::EmptyDatabase();
    U_CONVERT_vInitialiseConversionUtility();
    Vusk_vSetEngineForTest(engine.get());
  }
  // The entry points hold a plain pointer to an engine the fixture owns, so it is withdrawn before
  // the fixture goes.
  void TearDown() override { Vusk_vSetEngineForTest(nullptr); }

  // A lake with the given cells marked by a search (cells by column and bitmap row, south 0).
  void Marked(Lake& lake, const std::vector<std::pair<int, int>>& cells)
  {
    // Lake packages count rows from the north, the tests from the south: in a lake 10 rows high,
    // row 2 is stored as 7.
    for (const auto& c : cells) lake.cells.push_back({(uint32_t)c.first, (uint32_t)(lake.height - 1 - c.second), Record(7)});
    // A failed ASSERT in a helper leaves just the helper; the calling test carries on and may
    // report more failures.
    ASSERT_TRUE(Load(lake));
    FISH_INFO_SPECIES_SEARCH_INFO rows = {};
    rows.s32SearchInfo = 1;
    rows.sSearchInfo[0] = {0, 1000, 0, 15, 0, 15, 0, 15, CS_PROXIMITY_TYPE_NS, 0, 0, 15};
    ASSERT_TRUE(Vusk_SearchLakeBySpieces(&rows));
    // The count proves that the wide limits matched each marked cell; the drawing checks rely on
    // it.
    ASSERT_EQ(Vusk_GetTotalSearchResultPoints(), (int)cells.size());
  }
  // Chart metres of a UTM point of the lake's zone.
  static POINT Metres(double easting, double northing, int zone)
  {
    POSITION p = {0, 0};
    ConvertUTMtoLatLonDouble(easting, northing, &p.lat, &p.lon, zone);
    POINT mm = {0, 0};
    nv_DegrToMeter(&p, &mm);
    return mm;
  }
  // A north-up view of metresPerPixel centred on the given chart metres, over the canvas.
  int Render(Canvas& c, int scale, double metresPerPixel, POINT centre, int* seq)
  {
    NAV_VIEW_INFO v = {};
    v.nChartScale = scale;
    // The view wants pixels per 2^20 metres: at 2.5 m per pixel that is 419430.
    v.nPixelsPerMMM = (S32)lround(1048576.0 / metresPerPixel);
    // Half the picture in metres: a 200 x 120 canvas at 2.5 m reaches 250 m sideways and 150 m up
    // and down.
    const int hw = (int)(c.bmp->pixels_wide * metresPerPixel / 2), hh = (int)(c.bmp->pixels_high * metresPerPixel / 2);
    return T_Vusk_vRenderVuskOverlay(&v, c.bmp, centre.x, centre.y, centre.x - hw, centre.y - hh, centre.x + hw,
                                     centre.y + hh, seq);
  }
  void Utm(double* l, double* b, double* r, double* t) { ASSERT_TRUE(engine->bGetLakeBoundaryinUTM(l, b, r, t)); }
};

bool IsSet(const char* key)
{
  BOOLEAN v = FALSE;
  // A setting that cannot be fetched counts as not set.
  return H_DATABASE_bFetchBoolean(FOURCC(key[0], key[1], key[2], key[3]), &v, nullptr, nullptr) && v;
}

}  // namespace

TEST_F(VuskTest, CellsBelowScale13AreFourPixelSquaresOnTheirSamplePoints)
{
  Lake lake;  // 20 x 10 cells of 10 m
  Marked(lake, {{3, 2}, {12, 7}});
  double l, b, r, t;
  Utm(&l, &b, &r, &t);
  // 100 m east and 50 m north of the lower-left corner is the middle of the 200 x 100 m lake.
  const POINT centre = Metres(l + 100, b + 50, lake.zone);
  Canvas c(200, 120);
  // A start value unlike a real number, so the check below shows that the call wrote it.
  int seq = -5;
  ASSERT_EQ(Render(c, 12, 2.5, centre, &seq), 1);
  EXPECT_EQ(seq, engine->s32GetSequenceNo());
  EXPECT_EQ(c.count(kMagenta), 2 * 16);
  EXPECT_EQ(c.changed().size(), 32u) << "opaque squares, nothing blended round them";
  for (const auto& cell : {std::pair<int, int>{3, 2}, {12, 7}}) {
    const POINT p = Metres(l + 10 * cell.first, b + 10 * cell.second, lake.zone);
    // (100, 60) is the canvas centre, and the 2 taken off leads from the sample point to the
    // corner of a square 4 pixels wide.
    const int x = 100 + (int)lround((p.x - centre.x) / 2.5) - 2, y = 60 + (int)lround((p.y - centre.y) / 2.5) - 2;
    int inside = 0;  // the square's lower-left corner within a pixel of the point less 2
    // Nine corners are tried to allow for a pixel of rounding. A corner counts if the pixels left
    // of it and below it are not magenta, the one 3 across and 3 up is, and the one 4 across is
    // not, so a square of another size or place fails.
    for (int dx = -1; dx <= 1; dx++)
      for (int dy = -1; dy <= 1; dy++)
        if (c.at(x + dx, y + dy) == kMagenta && c.at(x + dx - 1, y + dy) != kMagenta && c.at(x + dx, y + dy - 1) != kMagenta &&
            c.at(x + dx + 3, y + dy + 3) == kMagenta && c.at(x + dx + 4, y + dy) != kMagenta)
          inside++;
    EXPECT_EQ(inside, 1) << cell.first << "," << cell.second << " expected near " << x << "," << y << " drawn from "
                         << c.changed().begin()->first << "," << c.changed().begin()->second;
  }
  EXPECT_TRUE(GOLDEN_Matches(c.bmp, "overlay_squares"));
  EXPECT_FALSE(Vusk_bRenderOverlay(seq)) << "drawn once per picture";
  // An older number than the engine's means the picture is out of date and must be drawn again.
  EXPECT_TRUE(Vusk_bRenderOverlay(seq - 1));
}

TEST_F(VuskTest, AboveScale12AGroupOf3200MetresShowsOneMarker)
{
  Lake lake;
  lake.cellSize = 100, lake.width = 20, lake.height = 20;  // 2,000 m across
  // The outer cells are 1,900 m apart in each direction, within the 3,200 m of one group. Separate
  // markers would spread well past 32 pixels.
  Marked(lake, {{0, 0}, {19, 19}, {10, 10}});
  double l, b, r, t;
  Utm(&l, &b, &r, &t);
  Canvas c(300, 200);
  int seq = 0;
  ASSERT_EQ(Render(c, 13, 100, Metres(l + 1000, b + 1000, lake.zone), &seq), 1);
  const auto drawn = c.changed();
  ASSERT_FALSE(drawn.empty());
  int minX = 1000, maxX = -1, minY = 1000, maxY = -1;
  for (const auto& p : drawn)
    minX = std::min(minX, p.first), maxX = std::max(maxX, p.first), minY = std::min(minY, p.second), maxY = std::max(maxY, p.second);
  // Both end pixels belong to the marker, so a width of 32 is a difference of 31.
  EXPECT_LE(maxX - minX, 31) << "one 32 x 32 marker";
  EXPECT_LE(maxY - minY, 31);
  EXPECT_EQ(c.count(kMagenta) > 0, true);
  EXPECT_TRUE(GOLDEN_Matches(c.bmp, "overlay_marker"));
}

TEST_F(VuskTest, ALakeOffThePictureOrAClearedResultDrawsNothing)
{
  Lake lake;
  Marked(lake, {{1, 1}});
  double l, b, r, t;
  Utm(&l, &b, &r, &t);
  Canvas c(200, 120);
  int seq = 77;
  // The view's centre is 2,000 m west of the lake while the picture reaches 250 m, so no cell can
  // fall inside.
  EXPECT_EQ(Render(c, 10, 2.5, Metres(l - 2000, b, lake.zone), &seq), 0) << "the lake lies east of the picture";
  EXPECT_EQ(seq, 77);
  EXPECT_TRUE(c.changed().empty());

  // Loading and searching may have set the flag already, so it is lowered first; otherwise finding
  // it set would prove nothing.
  H_DATABASE_bUpdateValueBoolean(FCC("CSMR"), FALSE, P_NORMAL);
  Vusk_ClearSearchResult();
  EXPECT_TRUE(IsSet("CSMR"));
  EXPECT_EQ(Render(c, 10, 2.5, Metres(l + 100, b + 50, lake.zone), &seq), 0);
  // When nothing is drawn, the caller's number must stay as it was.
  EXPECT_EQ(seq, 77);
}

TEST_F(VuskTest, PreviewCentredInItsSquareAndGreatestDepthInEitherUnit)
{
  const std::vector<uint8_t> bmp = lake_package::Bmp24(120, 100, 200, 0, 0);
  ASSERT_TRUE(engine->bLoadBmpMemory(bmp.data(), bmp.size()));
  Canvas c(200, 200);
  Vusk_vRenderPreview(c.bmp, POINT{10, 10});
  const auto drawn = c.changed();
  ASSERT_EQ(drawn.size(), 120u * 100u);
  // The preview's square is 150 pixels wide: 10 + (150 - 120) / 2 = 25 and 10 + (150 - 100) / 2 =
  // 35.
  EXPECT_EQ(*drawn.begin(), (std::pair<int, int>{25, 35}));

  Lake lake;
  lake.cells = {{0, 0, Record(33)}, {1, 0, Record(12)}};
  H_DATABASE_bUpdateValueBoolean(FCC("CSMR"), FALSE, P_NORMAL);
  ASSERT_TRUE(Load(lake));
  // The lake is opened again by directory and name, the call whose change flag is under test; the
  // flag was lowered beforehand.
  ASSERT_TRUE(Vusk_LoadLakeData("/mnt/mmc0/lakes", lake.dir.c_str(), lake.name.c_str()));
  EXPECT_TRUE(IsSet("CSMR"));
  EXPECT_EQ(Vusk_GetMaxDepth(U_FEET), 33);
  EXPECT_EQ(Vusk_GetMaxDepth(U_FATHOMS), 33) << "every unit but metres is feet";
  // 33 ft is 10.06 m, given as a whole number.
  EXPECT_EQ(Vusk_GetMaxDepth(U_METRES), 10);
  EXPECT_FALSE(Vusk_LoadLakeData("/mnt/mmc0/lakes", "nowhere", "Nowhere"));
}
