// The aerial-photo catalogue over generated chart files: photos inside and across the view,
// groups passed over, zoom levels of scales, ten photos and the continuation, empty and unsafe
// names, deleted records, missing signatures, short headers, unknown records, walks that do not
// move forward, the enciphered block's reading type and boxes across the 180° meridian; the chart
// task's aerial-photo step over a generated card, straight and turned, against goldens.
#include <setjmp.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart_cards.h"
#include "chart_fixture.h"
#include "gp_apchart.h"
#include "gp_appriv.h"
#include "gen_tpg.h"
#include "golden.h"
#include "gp_navig.h"
#include "iit.h"
#include "t_chart_photos.h"

using namespace chart_test;

namespace {

typedef std::vector<unsigned char> ApBytes;

// A chart file written record by record.
struct ApFile {
  ApBytes b;
  void u8(unsigned v) { b.push_back((unsigned char)v); }
  void u16(unsigned v) { u8(v & 0xFF), u8(v >> 8 & 0xFF); }
  void u32(U64 v) { u16((unsigned)(v & 0xFFFF)), u16((unsigned)(v >> 16 & 0xFFFF)); }
  void zeros(size_t n) { b.insert(b.end(), n, 0); }
  // A record header with a 4-byte length (a 1-byte one when small), valid unless deleted.
  size_t record(int type, size_t length, bool deleted = false, bool small = false)
  {
    const size_t at = b.size();
    u16((unsigned)type | (small ? 0u : 2u << 6) | (deleted ? 0u : 0x8000u));
    if (small)
      u8((unsigned)length);
    else
      u32(length);
    return at;
  }
  void poke32(size_t at, U64 v)
  {
    for (int i = 0; i < 4; i++) b[at + (size_t)i] = (unsigned char)(v >> (8 * i));
  }
  // Chart header (1-byte length: the signature at address 4 lies in its body), optionally a
  // deleted one before it, and the directory; the directory's section address is patched.
  size_t directory = 0;
  void start(bool deletedFirst = false, size_t headerLength = 130, bool signature = true)
  {
    for (int k = deletedFirst ? 0 : 1; k < 2; k++) {
      record(16, k == 1 ? headerLength : 130, k == 0, true);
      const size_t body = b.size();
      zeros(k == 1 ? headerLength : 130);
      if (signature && body + 5 <= b.size() && b.size() <= 140 + 3) poke32(body + 1, AP_CHART_SIGNATURE);
      if (signature && k == 0) poke32(body + 1, AP_CHART_SIGNATURE);
    }
    record(4, 4);
    directory = b.size();
    u32(0);
  }
  size_t sectionAt = 0;
  void section() { poke32(directory, sectionAt = b.size()); }
  void photo(int x0, int y0, int x1, int y1, const std::string& name, unsigned lower = 0, unsigned upper = 20, int extra = 1,
             U32 xres = 1024, U32 yres = 768)
  {
    record(17, 4 + 16 + 4 + 8 + 4 + 8 + 8 + 1 + 16 * (size_t)extra + 1 + name.size());
    zeros(4), u32((U32)x0), u32((U32)y0), u32((U32)x1), u32((U32)y1), zeros(4);
    u32(xres), u32(yres), zeros(4), u32(upper), u32(lower), zeros(8);
    u8((unsigned)extra), zeros(16 * (size_t)extra), u8((unsigned)name.size());
    b.insert(b.end(), name.begin(), name.end());
  }
  // A group record; its skip address is patched by close().
  size_t group(int x0, int y0, int x1, int y1)
  {
    record(19, 20);
    u32((U32)x0), u32((U32)y0), u32((U32)x1), u32((U32)y1);
    const size_t skip = b.size();
    u32(0);
    return skip;
  }
  void close(size_t skip) { poke32(skip, b.size()); }
  void end()
  {
    record(0, 4);
    u32(0xFFFFFFFFu);
  }
};

class ApCatalogue : public ChartTest {
 protected:
  void SetUp() override
  {
    ChartTest::SetUp();
    U_CHART_CACHE_vInit();
    RemoveBoardTree("/mnt/mmc0/VAVUDIZIZ");
  }
  void TearDown() override
  {
    U_CHART_CACHE_vInit();
    ChartTest::TearDown();
  }
  SINT Open(const ApFile& f)
  {
    static int n = 0;
    const std::string path = kCharts + "P" + std::to_string(n++) + ".AP";
    EXPECT_TRUE(WriteBoardFile(path, f.b));
    return (SINT)U_CHART_CACHE_u32OpenChartFile(DEVICE_MMC, path.c_str(), CHART_FILETYPE_AP);
  }
  // One call of the catalogue in the test thread; read errors fail the case.
  SINT Best(SINT id, BOOL first, double scale, int x0, int y0, int x1, int y1, bool device = false)
  {
    if (setjmp(*U_CHART_CACHE_pJumpBuffer())) {
      ADD_FAILURE() << "read error";
      return -1;
    }
    return device ? ap_GetBestTopdownPhotosInfoInViewInDevice(id, &cfg, first, scale, x0, y0, x1, y1, &sec, &photos)
                  : ap_GetBestTopdownPhotosInfoInView(id, &cfg, first, scale, x0, y0, x1, y1, &sec, &photos);
  }
  std::string Name(int k) const { return (const char*)photos.sAp_TopDown_Info[k].ucFilePath; }
  AP_CHARTCONFIG cfg = {0, {0, 0}};
  AP_SECTIONCONTEXT sec = {0, 0};
  AP_TOPDOWN_INFO_PHOTOS photos = {};
};

TEST_F(ApCatalogue, PhotosInsideAndAcrossTheViewGroupsPassedOver)
{
  ApFile f;
  f.start();
  f.section();
  f.photo(100, 100, 200, 200, "inside.tpg");     // wholly inside the view
  f.photo(-5000, -5000, 5000, 5000, "around.tpg");  // the view wholly inside it
  f.photo(900, 900, 1100, 1100, "corner.tpg");   // across a corner
  f.photo(2000, 2000, 2100, 2100, "away.tpg");
  const size_t skip = f.group(3000, 3000, 4000, 4000);
  f.photo(0, 0, 1000, 1000, "ingroup.tpg");  // in view, in a group that misses it
  f.close(skip);
  const size_t skip2 = f.group(0, 0, 500, 500);
  f.photo(10, 10, 20, 20, "g2.tpg");
  f.close(skip2);
  f.end();
  const SINT id = Open(f);
  ASSERT_GE(id, 0);
  ASSERT_EQ(AP_OK, Best(id, TRUE, 1.0, 0, 0, 1000, 1000));
  ASSERT_EQ(4, photos.iNoOfPhotos);
  EXPECT_EQ("inside.tpg", Name(0));
  EXPECT_EQ("around.tpg", Name(1));
  EXPECT_EQ("corner.tpg", Name(2));
  EXPECT_EQ("g2.tpg", Name(3));
  EXPECT_EQ(100, photos.sAp_TopDown_Info[0].sAreaCovered.sLowerLeft.ilongitude);
  EXPECT_EQ(200, photos.sAp_TopDown_Info[0].sAreaCovered.sUpperRight.ilatitude);
  EXPECT_EQ(1024u, photos.sAp_TopDown_Info[0].usXResolution);
  EXPECT_EQ(768u, photos.sAp_TopDown_Info[0].usYResolution);
  EXPECT_EQ(20u, photos.sAp_TopDown_Info[0].usUpperRange);
  // with the section inside the file's enciphered block, held by the chart code (plain bytes
  // here): read with reading type 1, group skips counted from the block's start
  ASSERT_TRUE(U_CHART_CACHE_bHoldAddressBlock((U32)id, (U32)f.sectionAt, (U32)f.b.size() - 1));
  cfg.sAddressBlock = {(UINT32)f.sectionAt, (UINT32)f.b.size()};
  ASSERT_EQ(AP_OK, Best(id, TRUE, 1.0, 0, 0, 1000, 1000));
  EXPECT_EQ(4, photos.iNoOfPhotos);
  // nothing in view
  cfg.sAddressBlock = {0, 0};
  EXPECT_EQ(AP_NO_PHOTO, Best(id, TRUE, 1.0, 50000, 50000, 60000, 60000));
  EXPECT_EQ(0, photos.iNoOfPhotos);
}

TEST_F(ApCatalogue, ZoomLevelsOfScales)
{
  SINT level = 0;
  ASSERT_TRUE(ap_ZoomLevel(1.0, &level));
  EXPECT_EQ(3, level);
  ASSERT_TRUE(ap_ZoomLevel(0.5, &level));
  EXPECT_EQ(2, level);
  ASSERT_TRUE(ap_ZoomLevel(2.0, &level));
  EXPECT_EQ(4, level);
  EXPECT_FALSE(ap_ZoomLevel(0.0, &level));
  EXPECT_FALSE(ap_ZoomLevel(-1.0, &level));
  ApFile f;
  f.start();
  f.section();
  f.photo(0, 0, 100, 100, "two.tpg", 2, 2);
  f.photo(0, 0, 100, 100, "three.tpg", 3, 4);
  f.end();
  const SINT id = Open(f);
  ASSERT_EQ(AP_OK, Best(id, TRUE, 0.5, 0, 0, 100, 100));
  ASSERT_EQ(1, photos.iNoOfPhotos);
  EXPECT_EQ("two.tpg", Name(0));
  ASSERT_EQ(AP_OK, Best(id, TRUE, 2.0, 0, 0, 100, 100));
  ASSERT_EQ(1, photos.iNoOfPhotos);
  EXPECT_EQ("three.tpg", Name(0));
  EXPECT_EQ(AP_NO_PHOTO, Best(id, TRUE, 8.0, 0, 0, 100, 100));
  EXPECT_EQ(AP_NO_PHOTO, Best(id, TRUE, 0.0, 0, 0, 100, 100));
  EXPECT_EQ(0, photos.iNoOfPhotos);
}

TEST_F(ApCatalogue, TenPhotosThenTheRest)
{
  ApFile f;
  f.start();
  f.section();
  for (int k = 0; k < 11; k++) f.photo(k, k, k + 10, k + 10, "p" + std::to_string(k) + ".tpg");
  f.end();
  const SINT id = Open(f);
  ASSERT_EQ(AP_MORE_PHOTOS, Best(id, TRUE, 1.0, 0, 0, 100, 100));
  ASSERT_EQ(10, photos.iNoOfPhotos);
  EXPECT_EQ("p9.tpg", Name(9));
  ASSERT_EQ(AP_OK, Best(id, FALSE, 1.0, 0, 0, 100, 100));
  ASSERT_EQ(1, photos.iNoOfPhotos);
  EXPECT_EQ("p10.tpg", Name(0));
  EXPECT_EQ(11, sec.usNextEntryIndex);
  // the handle walk lists them all, without tests, up to its count
  AP_SECTIONCONTEXT s2 = {0, 0};
  ASSERT_EQ(AP_MORE_PHOTOS, ap_GetAllTopDownHandles(id, &cfg, 100, TRUE, &s2, &photos));
  ASSERT_EQ(AP_OK, ap_GetAllTopDownHandles(id, &cfg, 100, FALSE, &s2, &photos));
  EXPECT_EQ(1, photos.iNoOfPhotos);
  AP_SECTIONCONTEXT s3 = {0, 0};
  EXPECT_EQ(AP_OK, ap_GetAllTopDownHandles(id, &cfg, 3, TRUE, &s3, &photos));
  EXPECT_EQ(3, photos.iNoOfPhotos);
}

TEST_F(ApCatalogue, NamesEmptyUnsafeAndOnTheCard)
{
  ApFile f;
  f.start();
  f.section();
  f.photo(0, 0, 10, 10, "");
  f.photo(0, 0, 10, 10, "../up.tpg");
  f.photo(0, 0, 10, 10, "a/b.tpg");
  f.photo(0, 0, 10, 10, "a\\b.tpg");
  f.photo(0, 0, 10, 10, "card.tpg", 0, 20, 0);
  f.photo(0, 0, 10, 10, "missing.tpg");
  f.end();
  const SINT id = Open(f);
  ASSERT_EQ(AP_OK, Best(id, TRUE, 1.0, 0, 0, 10, 10));
  ASSERT_EQ(3, photos.iNoOfPhotos);
  EXPECT_EQ("", Name(0));
  EXPECT_EQ("card.tpg", Name(1));
  EXPECT_EQ("missing.tpg", Name(2));
  // on the card: only the file that is there
  ASSERT_TRUE(WriteBoardFile(kCharts + "TOPDOWN/card.tpg", {1, 2, 3}));
  ASSERT_EQ(AP_OK, Best(id, TRUE, 1.0, 0, 0, 10, 10, true));
  bool card = false, missing = false;
  for (int k = 0; k < photos.iNoOfPhotos; k++) card |= Name(k) == "card.tpg", missing |= Name(k) == "missing.tpg";
  EXPECT_TRUE(card);
  EXPECT_FALSE(missing);
}

TEST_F(ApCatalogue, HeadersSignaturesAndRecords)
{
  // a deleted chart header is passed over
  ApFile d;
  d.start(true);
  d.section();
  d.photo(0, 0, 10, 10, "x.tpg");
  d.end();
  const SINT id = Open(d);
  ASSERT_EQ(AP_OK, Best(id, TRUE, 1.0, 0, 0, 10, 10));
  EXPECT_EQ(1, photos.iNoOfPhotos);
  AP_CHARTINFO info;
  EXPECT_EQ(AP_OK, ap_ChartInfo(id, &info));
  // no signature, a short header
  ApFile n;
  n.start(false, 130, false);
  n.section();
  n.end();
  EXPECT_EQ(AP_NO_CHART, ap_ChartPresence(Open(n)));
  EXPECT_EQ(AP_NO_CHART, ap_ChartInfo(Open(n), &info));
  ApFile s;
  s.start(false, 100);
  s.section();
  s.end();
  EXPECT_EQ(AP_SHORT_HEADER, ap_ChartInfo(Open(s), &info));
  // an unknown record in the section
  ApFile u;
  u.start();
  u.section();
  u.photo(0, 0, 10, 10, "x.tpg");
  u.record(7, 2);
  u.zeros(2);
  u.end();
  EXPECT_EQ(AP_BAD_RECORD, Best(Open(u), TRUE, 1.0, 0, 0, 10, 10));
  EXPECT_EQ(1, photos.iNoOfPhotos);  // the photos found so far are kept
}

TEST_F(ApCatalogue, WalksThatDoNotMoveForwardEnd)
{
  // a group whose skip address points back
  ApFile g;
  g.start();
  g.section();
  const size_t skip = g.group(5000, 5000, 6000, 6000);
  g.poke32(skip, 0);
  g.end();
  EXPECT_EQ(AP_BAD_RECORD, Best(Open(g), TRUE, 1.0, 0, 0, 10, 10));
  // a link back to the file's start before the chart header is found
  ApFile l;
  l.record(0, 4);
  l.u32(0);
  const SINT id = Open(l);
  if (setjmp(*U_CHART_CACHE_pJumpBuffer())) FAIL() << "read error";
  RECORDCONTEXT2 c;
  ap_SetRecordContext(&c, id, 0);
  EXPECT_EQ(0, ap_FindRecord(&c, 16));
  // a record of length 0xFFFFFFFF: its end does not wrap to an earlier record; the walk goes on
  // to the file's end, where the chart code's read leaves through the jump buffer
  ApFile w;
  w.start();
  w.section();
  w.record(17, 0xFFFFFFFFu);
  w.zeros(200);
  const SINT wid = Open(w);
  volatile bool jumped = false;
  if (setjmp(*U_CHART_CACHE_pJumpBuffer()))
    jumped = true;
  else
    ap_GetBestTopdownPhotosInfoInView(wid, &cfg, TRUE, 1.0, 0, 0, 10, 10, &sec, &photos);
  EXPECT_TRUE(jumped);
}

TEST_F(ApCatalogue, BoxesAcrossTheMeridian)
{
  // B crosses 180°: its west edge east of 0, its east edge west of it (chart metres about 0)
  const SINT H = NV_WORLD_WIDTH / 2;
  EXPECT_EQ(2, ap_CheckBoundingBoxesInMeters(H - 500, 0, H - 100, 10, H - 1000, -10, -H + 1000, 20));
  EXPECT_EQ(2, ap_CheckBoundingBoxesInMeters(-H + 100, 0, -H + 500, 10, H - 1000, -10, -H + 1000, 20));
  EXPECT_EQ(1, ap_CheckBoundingBoxesInMeters(H - 2000, 0, H - 500, 10, H - 1000, -10, -H + 1000, 20));
  EXPECT_EQ(0, ap_CheckBoundingBoxesInMeters(5000, 0, 6000, 10, H - 1000, -10, -H + 1000, 20));
  // A crossing the meridian and sharing a side with B: overlapping
  EXPECT_EQ(1, ap_CheckBoundingBoxesInMeters(H - 10, 30, -H + 10, 40, 0, 0, 10, 10));
  // ordinary boxes
  EXPECT_EQ(2, ap_CheckBoundingBoxesInMeters(1, 1, 2, 2, 0, 0, 10, 10));
  EXPECT_EQ(1, ap_CheckBoundingBoxesInMeters(-5, 1, 2, 2, 0, 0, 10, 10));
  EXPECT_EQ(0, ap_CheckBoundingBoxesInMeters(20, 20, 30, 30, 0, 0, 10, 10));
}


// The chart task's aerial-photo step over a card with a catalogue and generated tiled photos, the
// toolkit set up as the 3-D chart task sets it up.
class ApPicture : public ApCatalogue {
 protected:
  void SetUp() override
  {
    ApCatalogue::SetUp();
    for (int i = 0; i < 3; i++) mem[i].resize(iitCacheBytes(kSizes[i], kCounts[i]));
    U8* const buffers[3] = {mem[0].data(), mem[1].data(), mem[2].data()};
    ASSERT_EQ(0, iitInitToolkit(load.data(), (U32)load.size(), 3, kSizes, kCounts, buffers));
    MakeBoardDir(kCharts + "TOPDOWN");
    const struct {
      const char* name;
      int w, h, seed;
    } photosOnCard[] = {{"west.tpg", 512, 768, 0}, {"east.tpg", 400, 300, 1}};
    for (const auto& p : photosOnCard) {
      gen_tpg::Options o;
      o.width = p.w, o.height = p.h, o.tile = 128, o.seed = p.seed;
      std::string error;
      ASSERT_TRUE(gen_tpg::Write(HP_Path((kCharts + "TOPDOWN/" + p.name).c_str()), o, &error)) << error;
    }
    ApFile f;
    f.start();
    f.section();
    f.photo(-600, -400, 0, 400, "west.tpg", 0, 20, 1, 512, 768);
    const size_t skip = f.group(0, -300, 600, 300);
    f.photo(100, -150, 500, 150, "east.tpg", 0, 20, 1, 400, 300);
    f.photo(200, -100, 300, 100, "gone.tpg");  // listed, not on the card
    f.close(skip);
    f.end();
    ASSERT_TRUE(WriteBoardFile(kCharts + "Q.NV2", {0}));
    ASSERT_TRUE(WriteBoardFile(kCharts + "Q.AP", f.b));
    const U32 id = U_CHART_CACHE_u32OpenChartFile(DEVICE_MMC, (kCharts + "Q.NV2").c_str(), CHART_FILETYPE_NV2);
    U_CHART_CACHE_u32OpenChartFile(DEVICE_MMC, (kCharts + "Q.AP").c_str(), CHART_FILETYPE_AP);
    U_CHART_CACHE_bSetupSummitCharts();
    T_CHART_vInitPool();
    image = T_CHART_pGetUnusedChartImage();
    G_BMP_vSet(image->pBitmap, 0xFFFF);
    image->MapContext.sMapHeader.iChartDeviceId = (SINT)id;
    image->ptCenterMM = POINT{0, 0};
    image->MapContext.sMapView.sLeftBottomInMM = POINT{-512, -384};
    image->MapContext.sMapView.sRightTopInMM = POINT{512, 384};
    image->MapContext.sMapView.fRange = 1.0;
    nvi = NAV_VIEW_INFO{};
    nvi.nPixelsPerMMM = 1 << 20;
    nvi.CenterOffset = POINT{512, 384};
    SetS32("SPOT", 0);
  }
  void TearDown() override
  {
    iitShutdown();
    ApCatalogue::TearDown();
  }
  static constexpr int kSizes[3] = {256, 128, 64}, kCounts[3] = {64, 128, 256};
  std::vector<U8> load = std::vector<U8>(3145728);
  std::vector<U8> mem[3];
  CHART_IMAGE* image = nullptr;
  NAV_VIEW_INFO nvi{};
};

TEST_F(ApPicture, TheListedPhotosAreDrawnAndTurned)
{
  SetU32("SCOR", 0);
  ASSERT_TRUE(T_CHART_bDrawAerialPhotos(&nvi, image));
  EXPECT_TRUE(GOLDEN_Matches(image->pBitmap, "aerial_photos"));
  G_BMP_vSet(image->pBitmap, 0xFFFF);
  SetU32("SCOR", 1);
  nvi.nChartRotation = 30;
  ASSERT_TRUE(T_CHART_bDrawAerialPhotos(&nvi, image));
  EXPECT_TRUE(GOLDEN_Matches(image->pBitmap, "aerial_photos_turned_30"));
}

}  // namespace
