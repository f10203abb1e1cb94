// The harbour card's aerial photos as the card generator writes them (HARBOUR.AP and the tiled
// pictures of TOPDOWN/), through the photo catalogue: over the map the land's mosaic, its photo
// that is not on the card only without the file test, none over the water, and the group out in
// the lake passed over unless the view reaches it.
#include <setjmp.h>

#include <gtest/gtest.h>

#include <math.h>

#include <set>
#include <string>

#include "chart_cards.h"
#include "chart_fixture.h"
#include "gen_vendorchart_photos.h"
#include "gp_apchart.h"

using namespace chart_test;

namespace {

class HarbourAerialPhotos : public ChartTest {
 protected:
  void SetUp() override
  {
    ChartTest::SetUp();
    U_CHART_CACHE_vInit();
    RemoveBoardTree("/mnt/mmc0/VAVUDIZIZ");
    ASSERT_TRUE(WriteBoardFile(kCharts + "HARBOUR.AP", vendorchart::HarbourAerialPhotoFile()));
    MakeBoardDir(kCharts + "TOPDOWN");
    std::string error;
    ASSERT_TRUE(vendorchart::WriteHarbourAerialPhotos(HP_Path((kCharts + "TOPDOWN").c_str()), &error)) << error;
    id = (SINT)U_CHART_CACHE_u32OpenChartFile(DEVICE_MMC, (kCharts + "HARBOUR.AP").c_str(), CHART_FILETYPE_AP);
    ASSERT_NE(id, (SINT)-1);
    int32_t x = 0, top = 0;
    vendorchart::DegreesToMetres(45.2, -85.1, &left, &bottom);
    vendorchart::DegreesToMetres(45.3, -85.0, &x, &top);
    metresPerUnit = ((double)top - bottom) / 4096.0;
  }
  void TearDown() override
  {
    U_CHART_CACHE_vInit();
    ChartTest::TearDown();
  }
  // The names the catalogue lists for a view in map units at scale 1 (zoom level 3); the result
  // code in *code.
  std::set<std::string> Listed(int u0, int v0, int u1, int v1, bool device, SINT* code)
  {
    std::set<std::string> names;
    if (setjmp(*U_CHART_CACHE_pJumpBuffer())) {
      ADD_FAILURE() << "read error";
      return names;
    }
    AP_CHARTCONFIG cfg = {id, {0, 0}};
    AP_SECTIONCONTEXT sec = {0, 0};
    AP_TOPDOWN_INFO_PHOTOS photos = {};
    const SINT x0 = X(u0), y0 = Y(v0), x1 = X(u1), y1 = Y(v1);
    *code = device ? ap_GetBestTopdownPhotosInfoInViewInDevice(id, &cfg, TRUE, 1.0, x0, y0, x1, y1, &sec, &photos)
                   : ap_GetBestTopdownPhotosInfoInView(id, &cfg, TRUE, 1.0, x0, y0, x1, y1, &sec, &photos);
    for (int k = 0; k < photos.iNoOfPhotos; k++) names.insert((const char*)photos.sAp_TopDown_Info[k].ucFilePath);
    return names;
  }
  SINT X(int u) const { return left + (SINT)lround(u * metresPerUnit); }
  SINT Y(int v) const { return bottom + (SINT)lround(v * metresPerUnit); }
  SINT id = -1;
  int32_t left = 0, bottom = 0;
  double metresPerUnit = 0;
};

TEST_F(HarbourAerialPhotos, TheLandsMosaicIsListedOverTheMapAndNothingOverTheWater)
{
  SINT code = 0;
  std::set<std::string> mosaic;
  for (int c = 0; c < 2; c++)
    for (int r = 0; r < 4; r++) mosaic.insert("HBR" + std::to_string(c) + std::to_string(r) + ".tpg");
  // the whole map: the land group's photos, the lake group (east of the map) passed over
  EXPECT_EQ(Listed(0, 0, 4096, 4096, true, &code), mosaic);
  EXPECT_EQ(code, AP_OK);
  std::set<std::string> listed = mosaic;
  listed.insert("HBRGONE.tpg");
  EXPECT_EQ(Listed(0, 0, 4096, 4096, false, &code), listed) << "without the file test";
  // a view over the land's south-west corner: its one photo
  EXPECT_EQ(Listed(100, 100, 600, 600, true, &code), (std::set<std::string>{"HBR00.tpg"}));
  // the water east of the coast
  EXPECT_TRUE(Listed(1500, 0, 4096, 4096, true, &code).empty());
  EXPECT_EQ(code, AP_NO_PHOTO);
  // the lake group's photo is listed, not on the card
  EXPECT_EQ(Listed(6200, 1200, 6800, 1800, false, &code), (std::set<std::string>{"LAKE00.tpg"}));
  EXPECT_TRUE(Listed(6200, 1200, 6800, 1800, true, &code).empty());
}

}  // namespace
