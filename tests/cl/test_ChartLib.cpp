// The lake-map library's interface: instances over the generated card, the work picture sized to
// the output's diagonal from the caller's heap, renders north up and at a heading with their
// upright texts and symbols (goldens), positions to pixels, the texts at a position, and the
// refusals of views, paths and outputs the conversions cannot take.
#include <math.h>
#include <unistd.h>

#include <filesystem>

#include "ChartLib.h"
#include "ChartLibInt.h"
#include "TrackGeometry.h"
#include "TvmRender.h"
#include "cl_golden.h"
#include "lakecard_fixture.h"

using namespace cl_test;

namespace {

// The mount path of a generated card (its directory less "TvaleMap/").
std::string Mount(const std::string& key, const lakecard::Options& o = {})
{
  const std::string card = LakeCard(key, o);
  return card.substr(0, card.size() - strlen("TvaleMap/"));
}

// Latitude and longitude of a UTM point of the card's zone.
DPOINT LatLon(double e, double n)
{
  DPOINT p{e, n};
  ConvertUTMtoLatLon(&p, lakecard::kZone, 1);
  return p;
}

// Every name and symbol shows at the lake's scales on this variant.
lakecard::Options Named()
{
  lakecard::Options o;
  o.parms = {"MNLTS=1", "MNCTYTS=1"};
  return o;
}

class Interface : public Heap {
 protected:
  explicit Interface(size_t bytes = 7u * 1024 * 768) : Heap(bytes) {}
  void SetUp() override
  {
    Heap::SetUp();
    TVMResetParmsForTest();
    ClSetLayerType(0);
    SetOverlayInProgressTK(0);
    ClSetUnitType(0);
  }
  void TearDown() override
  {
    ClDestroyInstance(h);
    h = nullptr;
    Heap::TearDown();
  }
  // A view of the lake's centre (or a UTM point) at a scale, north up.
  static ClRenderChartParams View(double scale, double e = lakecard::kLakeE, double n = lakecard::kLakeN)
  {
    const DPOINT p = LatLon(e, n);
    ClRenderChartParams v{};
    v.dblLatitude = p.y;
    v.dblLongitude = p.x;
    v.dblScale = scale;
    v.bIsNorthUp = 1;
    v.iWantDepthColors = 4;
    v.iWantContourLines = 1;
    return v;
  }
  ClError Render(ClRenderChartParams v, int w, int hh)
  {
    out.assign((size_t)w * hh, 0xEE);
    ClBitmap b{w, hh, out.data()};
    return ClRenderChart(h, &v, &b, nullptr, 0);
  }
  // The output as a library bitmap with the palette ClGetChartPalette gives.
  ClPalBitmap Output(int w, int hh)
  {
    ClPalette* p = nullptr;
    EXPECT_EQ(0, ClGetChartPalette(h, &p));
    ClPalBitmap b{};
    if (p) b.palette = *p;
    b.iWidth = w;
    b.iHeight = hh;
    b.pData = out.data();
    return b;
  }
  ClInstance* Inst() const { return (ClInstance*)h; }
  ClInstanceHandle h = nullptr;
  std::vector<U8> out;
};

TEST_F(Interface, ANullPathOpensTvaleMapOfTheWorkingDirectory)
{
  const std::string mount = Mount("plain");
  char was[4096];
  ASSERT_NE(nullptr, getcwd(was, sizeof was));
  ASSERT_EQ(0, chdir(Real(mount).c_str()));
  h = ClCreateInstance(nullptr);
  EXPECT_EQ(0, chdir(was));
  ASSERT_NE(nullptr, h);
  EXPECT_STREQ("TvaleMap/", Inst()->szPath);
  EXPECT_EQ(lakecard::kZone, Inst()->lUTMZone);
}

TEST_F(Interface, OpenNameAndRefusedPaths)
{
  const std::string mount = Mount("plain");
  char name[14];
  EXPECT_EQ(1, ClChartCardName(mount.c_str(), name, sizeof name));
  EXPECT_STREQ("BOWL LAKE", name);
  EXPECT_EQ(0, ClChartCardName("/mnt/cltest/none/", name, sizeof name));
  EXPECT_STREQ("", name);
  // 118 characters leave "TvaleMap/" and the card's names room in 128 bytes; 119 do not
  const std::string longMount = "/mnt/cltest/" + std::string(106, 'd') + "/";
  ASSERT_EQ(119u, longMount.size());
  EXPECT_EQ(nullptr, ClCreateInstance(longMount.c_str()));
  EXPECT_EQ(0, ClChartCardName(longMount.c_str(), name, sizeof name));
  EXPECT_EQ(nullptr, ClCreateInstance("/mnt/cltest/none/"));
  const int free = ClFreeMemorySize();
  h = ClCreateInstance(mount.c_str());
  ASSERT_NE(nullptr, h);
  EXPECT_EQ(lakecard::kZone, Inst()->lUTMZone);
  EXPECT_EQ(mount + "TvaleMap/", Inst()->szPath);
  EXPECT_EQ(0, IsDepthoraMetric());
  EXPECT_EQ(0, ClCreatePath(nullptr, mount.c_str()));
  EXPECT_EQ(lakecard::kZone, ClCreatePath(h, Mount("metric", [] {
                                                lakecard::Options o;
                                                o.metric = true;
                                                return o;
                                              }()).c_str()));
  EXPECT_EQ(1, IsDepthoraMetric());
  // a card that cannot be opened frees the instance: its handle is refused from then on
  EXPECT_EQ(0, ClCreatePath(h, "/mnt/cltest/none/"));
  EXPECT_EQ(0, ClCreatePath(h, mount.c_str()));
  ClPalette* p = (ClPalette*)1;
  ClGetChartPalette(h, &p);
  EXPECT_EQ(nullptr, p);
  ClDestroyInstance(h);  // nothing: the handle is gone
  h = nullptr;
  EXPECT_EQ(free, ClFreeMemorySize());
}

TEST_F(Interface, TheWorkPictureCoversTheDiagonalFromTheCallersHeap)
{
  h = ClCreateInstance(Mount("plain").c_str());
  ASSERT_NE(nullptr, h);
  ClRenderChartParams v = View(2);
  const double asked = v.dblScale;
  ClBitmap b{1024, 768, nullptr};
  out.assign(1024 * 768, 0);
  b.pData = out.data();
  EXPECT_EQ(clError_Success, ClRenderChart(h, &v, &b, nullptr, 0));
  EXPECT_EQ(1280, Inst()->bitmap.iWidth);
  EXPECT_EQ(1280, Inst()->bitmap.iHeight);
  EXPECT_EQ(1, Inst()->bHavePicture);
  // the scale corrected for the grid, written back
  EXPECT_NE(asked, v.dblScale);
  EXPECT_NEAR(asked, v.dblScale, asked * 0.01);
  EXPECT_EQ(v.dblScale, Inst()->dblPictureScale);
  // a smaller output keeps the picture
  U8* picture = Inst()->bitmap.pData;
  EXPECT_EQ(clError_Success, Render(View(2), 320, 240));
  EXPECT_EQ(picture, Inst()->bitmap.pData);
  // the diagonal reaches 4,096 pixels: the root would overflow
  ClRenderChartParams wide = View(2);
  std::vector<U8> big(4096 * 2);
  ClBitmap huge{4096, 2, big.data()};
  EXPECT_EQ(clError_ChartMemAlloc, ClRenderChart(h, &wide, &huge, nullptr, 0));
  EXPECT_EQ(0, Inst()->bHavePicture);
}

class SmallHeap : public Interface {
 protected:
  SmallHeap() : Interface(2500000) {}
};

TEST_F(SmallHeap, TooSmallAHeapForThePictureGivesMemAllocAndNoPicture)
{
  h = ClCreateInstance(Mount("plain").c_str());
  ASSERT_NE(nullptr, h);
  ASSERT_EQ(clError_Success, Render(View(2), 320, 240));
  ASSERT_NE(nullptr, Inst()->bitmap.pData);
  const ClPalette before = Inst()->bitmap.palette;
  EXPECT_EQ(clError_ChartMemAlloc, Render(View(2), 1024, 768));  // 1,638,400 + 259,072 bytes wanted
  EXPECT_EQ(nullptr, Inst()->bitmap.pData);                       // the old picture stays destroyed
  EXPECT_EQ(0, Inst()->bHavePicture);
  EXPECT_EQ(0, memcmp(&before, &Inst()->bitmap.palette, sizeof before));
  int x = 7, y = 7;
  const int size[2] = {320, 240};
  ClRenderChartParams v = View(2);
  EXPECT_EQ(0, ClCalcPixelCoord(h, &v, size, v.dblLatitude, v.dblLongitude, &x, &y));
  EXPECT_EQ(0, x + y);
  EXPECT_EQ(clError_Success, Render(View(2), 320, 240));
}

TEST_F(Interface, ViewsTheConversionsCannotTakePaintNothing)
{
  h = ClCreateInstance(Mount("plain").c_str());
  ASSERT_NE(nullptr, h);
  ASSERT_EQ(clError_Success, Render(View(2), 64, 48));
  struct Case {
    const char* what;
    void (*change)(ClRenderChartParams*);
  } cases[] = {
      {"latitude NaN", [](ClRenderChartParams* v) { v->dblLatitude = NAN; }},
      {"longitude infinite", [](ClRenderChartParams* v) { v->dblLongitude = INFINITY; }},
      {"scale NaN", [](ClRenderChartParams* v) { v->dblScale = NAN; }},
      {"scale 0", [](ClRenderChartParams* v) { v->dblScale = 0; }},
      {"scale below 0.00001", [](ClRenderChartParams* v) { v->dblScale = 0.000009; }},
      {"scale negative", [](ClRenderChartParams* v) { v->dblScale = -2; }},
  };
  for (const Case& c : cases) {
    ClRenderChartParams v = View(2);
    c.change(&v);
    std::vector<U8> pixels(64 * 48, 0xEE);
    ClBitmap b{64, 48, pixels.data()};
    EXPECT_EQ(clError_InvalidLatLon, ClRenderChart(h, &v, &b, nullptr, 0)) << c.what;
    EXPECT_EQ(std::vector<U8>(64 * 48, 0xEE), pixels) << c.what;
    EXPECT_EQ(0, Inst()->bHavePicture) << c.what;
  }
  ClRenderChartParams v = View(0.00001);
  EXPECT_EQ(clError_Success, Render(v, 64, 48));  // the smallest scale taken
  ClBitmap none{64, 48, nullptr};
  EXPECT_EQ(clError_ChartMemAlloc, ClRenderChart(h, &v, &none, nullptr, 0));
  EXPECT_EQ(clError_ChartMemAlloc, ClRenderChart(nullptr, &v, &none, nullptr, 0));
}

TEST_F(Interface, RotationOfTheViewAndOfTextAngles)
{
  EXPECT_EQ(5, ClViewRotation(0, 350, -15));  // 365 loses 360
  EXPECT_EQ(0, ClViewRotation(1, 350, 0));
  EXPECT_EQ(15, ClViewRotation(1, 0, -15));
  EXPECT_EQ(350, ClViewRotation(1, 0, 10));  // a negative result gains 360
  EXPECT_EQ(355, ClViewRotation(0, 0, 5));
  EXPECT_EQ(360, ClViewRotation(0, 360, 0));
  struct {
    int angle, rotation, degrees;
  } texts[] = {{0, 90, 0}, {1800, 0, 360}, {900, 0, 90}, {901, 0, 270}, {2699, 0, 450}, {2700, 0, 270},
               {3500, 20, 10}, {-300, 0, 330}, {450, 90, 315}};
  for (const auto& t : texts) EXPECT_EQ(t.degrees, QZTextAngle(t.angle, t.rotation)) << t.angle << " " << t.rotation;
  h = ClCreateInstance(Mount("plain").c_str());
  ASSERT_NE(nullptr, h);
  const DPOINT centre = LatLon(lakecard::kLakeE, lakecard::kLakeN);
  EXPECT_EQ(0, ClGridConvergence(h, centre.y, centre.x));  // on the zone's central meridian
  EXPECT_EQ(1, ClGridConvergence(h, 45.2, -91.6));
  EXPECT_EQ(-1, ClGridConvergence(h, 45.2, -94.4));
}

TEST_F(Interface, PixelsOfPositionsInTheLastPicture)
{
  h = ClCreateInstance(Mount("plain").c_str());
  ASSERT_NE(nullptr, h);
  const int size[2] = {320, 240};
  ClRenderChartParams v = View(2);
  int x = 7, y = 7;
  EXPECT_EQ(0, ClCalcPixelCoord(h, &v, size, v.dblLatitude, v.dblLongitude, &x, &y));  // no picture yet
  EXPECT_EQ(0, x);
  EXPECT_EQ(0, y);
  ClRenderChartParams r = v;
  ASSERT_EQ(clError_Success, Render(r, 320, 240));
  EXPECT_EQ(1, ClCalcPixelCoord(h, &v, size, v.dblLatitude, v.dblLongitude, &x, &y));
  EXPECT_EQ(160, x);
  EXPECT_EQ(120, y);
  const DPOINT east = LatLon(lakecard::kLakeE + 100, lakecard::kLakeN + 50);
  ASSERT_EQ(1, ClCalcPixelCoord(h, &v, size, east.y, east.x, &x, &y));
  EXPECT_NEAR(160 + 100 / r.dblScale, x, 1.5);
  EXPECT_NEAR(120 + 50 / r.dblScale, y, 1.5);  // y grows northward
  v.iHeadingRotation = 90;
  ASSERT_EQ(1, ClCalcPixelCoord(h, &v, size, east.y, east.x, &x, &y));
  EXPECT_NEAR(160 - 50 / r.dblScale, x, 1.5);
  EXPECT_NEAR(120 + 100 / r.dblScale, y, 1.5);
  EXPECT_EQ(0, ClCalcPixelCoord(h, &v, size, NAN, east.x, &x, &y));
  EXPECT_EQ(0, x + y);
  // far away positions are clamped
  const DPOINT far = LatLon(lakecard::kLakeE + 300000, lakecard::kLakeN);
  v.iHeadingRotation = 0;
  ClRenderChartParams fine = View(0.01);
  ASSERT_EQ(clError_Success, Render(fine, 320, 240));
  ASSERT_EQ(1, ClCalcPixelCoord(h, &v, size, far.y, far.x, &x, &y));
  EXPECT_EQ(65536, x);
}

TEST_F(Interface, IdenticalRendersBothRenderAndAnotherCardRendersItself)
{
  const std::string plain = Mount("plain");
  lakecard::Options south;
  south.south = true;
  south.setupLength = 28;
  h = ClCreateInstance(plain.c_str());
  ASSERT_NE(nullptr, h);
  static int calls;
  calls = 0;
  auto count = [](void*, int) {
    ++calls;
    return 0;
  };
  ClRenderChartParams v = View(2);
  std::vector<U8> first(160 * 120), second(160 * 120, 0x55);
  ClBitmap b1{160, 120, first.data()}, b2{160, 120, second.data()};
  ClRenderChartParams v1 = v, v2 = v;
  ASSERT_EQ(clError_Success, ClRenderChart(h, &v1, &b1, count, 0));
  const int once = calls;
  EXPECT_GT(once, 0);
  ASSERT_EQ(clError_Success, ClRenderChart(h, &v2, &b2, count, 0));
  EXPECT_LT(calls, 2 * once);  // the same view again: the picture holds it, no tile is drawn
  EXPECT_EQ(first, second);
  // the same view of the southern card: none of its tiles lies there
  ASSERT_NE(0, ClCreatePath(h, Mount("south", south).c_str()));
  ClRenderChartParams v3 = v;
  ASSERT_EQ(clError_Success, ClRenderChart(h, &v3, &b2, nullptr, 0));
  EXPECT_NE(first, second);
  EXPECT_EQ(std::vector<U8>(second.size(), second[0]), second);  // the background only
  ASSERT_NE(0, ClCreatePath(h, plain.c_str()));
  ClRenderChartParams v4 = v;
  ASSERT_EQ(clError_Success, ClRenderChart(h, &v4, &b2, nullptr, 0));
  EXPECT_EQ(first, second);
}

TEST_F(Interface, AbortAndCorruptTileKeepThePaletteAndClearThePicture)
{
  lakecard::Options bad;
  bad.broken = "lzo-truncated";
  h = ClCreateInstance(Mount("plain").c_str());
  ASSERT_NE(nullptr, h);
  ASSERT_EQ(clError_Success, Render(View(2), 160, 120));
  const ClPalette before = Inst()->bitmap.palette;
  ClRenderChartParams v = View(2);
  std::vector<U8> pixels(160 * 120);
  ClBitmap b{160, 120, pixels.data()};
  EXPECT_EQ(clError_ChartRenderAbort, ClRenderChart(h, &v, &b, [](void*, int) { return 1; }, 0));
  EXPECT_EQ(0, Inst()->bHavePicture);
  EXPECT_EQ(0, memcmp(&before, &Inst()->bitmap.palette, sizeof before));
  // stopped in the upright pass: called with the render context
  static void* instance;
  static ClRenderContext* seen;
  instance = h;
  seen = nullptr;
  v = View(2);
  auto inUprightPass = [](void* c, int argument) {
    if (c == instance) return 0;  // while tiles are painted
    seen = (ClRenderContext*)c;
    return argument;
  };
  EXPECT_EQ(clError_ChartRenderAbort, ClRenderChart(h, &v, &b, inUprightPass, 1));
  ASSERT_NE(nullptr, seen);
  EXPECT_EQ(h, seen->pInstance);
  ASSERT_NE(0, ClCreatePath(h, Mount("lzo-truncated", bad).c_str()));
  ASSERT_EQ(clError_Success, Render(View(0.5, lakecard::kLakeE - 250, lakecard::kLakeN), 64, 48));  // clear of the bad tiles
  const ClPalette good = Inst()->bitmap.palette;
  EXPECT_EQ(clError_ChartDbAccess, Render(View(0.5, lakecard::kLakeE + 10, lakecard::kLakeN + 10), 160, 120));
  EXPECT_EQ(0, Inst()->bHavePicture);
  EXPECT_EQ(0, memcmp(&good, &Inst()->bitmap.palette, sizeof good));
}

TEST_F(Interface, TextsAtAPositionThroughTheInterface)
{
  h = ClCreateInstance(Mount("plain").c_str());
  ASSERT_NE(nullptr, h);
  const DPOINT p = LatLon(lakecard::kLakeE - 150.2, lakecard::kLakeN + 0.3);
  ClEnumTextHandle e = nullptr;
  // names are handed out per cell as the last render's name pass allowed: none before any render
  ASSERT_EQ(1, ClBeginEnumObjectsText(h, p.y, p.x, 400, 0.25, &e));
  char text[64];
  ASSERT_EQ(1, ClEnumNextObjectText(e, text, sizeof text));
  EXPECT_EQ(0, ClEnumNextObjectText(e, text, sizeof text));
  ClEndEnumObjectsText(e);
  ASSERT_EQ(clError_Success, Render(View(12, lakecard::kLakeE, lakecard::kLakeN), 64, 48));
  ASSERT_EQ(1, ClBeginEnumObjectsText(h, p.y, p.x, 400, 0.25, &e));
  std::vector<std::string> got;
  while (ClEnumNextObjectText(e, text, sizeof text)) got.push_back(text);
  ClEndEnumObjectsText(e);
  ASSERT_EQ(2u, got.size());
  EXPECT_NE(std::string::npos, got[0].find(" feet")) << got[0];
  EXPECT_EQ("BOWL LAKE", got[1]);
  EXPECT_EQ(0, ClBeginEnumObjectsText(nullptr, p.y, p.x, 40, 0.25, &e));
  EXPECT_EQ(nullptr, e);
  ASSERT_EQ(1, ClBeginEnumObjectsText(h, p.y, p.x, 400, 0.25, &e));
  EXPECT_EQ(1, ClEnumNextObjectText(e, text, 5));  // size 5: four characters and the end
  EXPECT_EQ(4u, strlen(text));
  ClEndEnumObjectsText(e);
}

// The output's colours, pixel by pixel, through the palette the instance gives.
std::vector<U32> Colours(ClInstanceHandle h, const std::vector<U8>& pixels)
{
  ClPalette* p = nullptr;
  ClGetChartPalette(h, &p);
  std::vector<U32> c(pixels.size());
  for (size_t k = 0; k < pixels.size(); ++k) {
    const ClColor& q = p->colors[pixels[k]];
    c[k] = ClPackColor(q.ucRed, q.ucGreen, q.ucBlue);
  }
  return c;
}

// A pan through the interface: the output, with its texts and symbols across the edges of what
// the pan uncovers, equals in every pixel's colour a render of the new view from a freshly
// opened instance, in each direction, at a heading and at several output sizes. A pan of whole
// metres, a fraction of a pixel at the scale corrected for the UTM grid, still moves the picture
// (its centre is held to whole pixels) and draws less than half of it; the same view again draws
// no tile.
TEST_F(Interface, APanEqualsAFreshRenderOfTheNewView)
{
  const std::string mount = Mount("named", Named());
  struct Case {
    int w, hh;
    double scale, dE, dN;
    int heading;
  };
  const Case cases[] = {
      {1024, 768, 0.5, 51, 0, 0}, {1024, 768, 0.5, -51, 0, 0}, {1024, 768, 0.5, 0, 38, 0},
      {1024, 768, 0.5, 0, -38, 0}, {1024, 768, 0.5, 0, 0, 0},  {400, 300, 0.5, 31, -17, 0},
      {160, 120, 0.5, -8, 6, 0},   {333, 201, 0.5, 1, 0, 0},   {333, 201, 1.5, 40, 25, 0},
      {400, 300, 1.5, -7, -3, 40}, {200, 150, 4, -120, 90, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.hh << " at " << c.scale << " by " << c.dE << ", " << c.dN);
    const double e0 = lakecard::kLakeE - 60, n0 = lakecard::kLakeN + 40;
    ClRenderChartParams from = View(c.scale, e0, n0), to = View(c.scale, e0 + c.dE, n0 + c.dN);
    from.bIsNorthUp = to.bIsNorthUp = c.heading == 0;
    from.iHeadingRotation = to.iHeadingRotation = c.heading;
    h = ClCreateInstance(mount.c_str());
    ASSERT_NE(nullptr, h);
    ASSERT_EQ(clError_Success, Render(from, c.w, c.hh));
    ASSERT_EQ(clError_Success, Render(to, c.w, c.hh));
    const std::vector<U32> moved = Colours(h, out);
    const TVM_RENDER_STATS panned = *TVMRenderStats();
    ClDestroyInstance(h);
    h = ClCreateInstance(mount.c_str());
    ASSERT_NE(nullptr, h);
    ASSERT_EQ(clError_Success, Render(to, c.w, c.hh));
    EXPECT_EQ(0, TVMRenderStats()->keptTiles);
    EXPECT_LT(panned.drawnPixels, TVMRenderStats()->drawnPixels / 2);
    EXPECT_TRUE(moved == Colours(h, out));
    ClDestroyInstance(h);
    h = nullptr;
    EXPECT_GT(panned.keptTiles, 0);
    if (c.dE == 0 && c.dN == 0) {
      EXPECT_EQ(0, panned.drawnPixels);
    }
  }
}

// A moved render stopped half way leaves no picture to move: the next render is a fresh one and
// right.
TEST_F(Interface, AStoppedMoveRendersAfreshNext)
{
  const std::string mount = Mount("named", Named());
  h = ClCreateInstance(mount.c_str());
  ASSERT_NE(nullptr, h);
  const double e0 = lakecard::kLakeE, n0 = lakecard::kLakeN;
  ASSERT_EQ(clError_Success, Render(View(0.5, e0, n0), 200, 150));
  ClRenderChartParams v = View(0.5, e0, n0);
  std::vector<U8> pixels(200 * 150);
  ClBitmap b{200, 150, pixels.data()};
  static void* instance;
  instance = h;
  // the same view: moved by nothing, stopped in the upright pass
  auto inUprightPass = [](void* c, int) { return c == instance ? 0 : 1; };
  ASSERT_EQ(clError_ChartRenderAbort, ClRenderChart(h, &v, &b, inUprightPass, 0));
  EXPECT_GT(TVMRenderStats()->keptTiles, 0);
  ASSERT_EQ(clError_Success, Render(View(0.5, e0, n0), 200, 150));
  EXPECT_EQ(0, TVMRenderStats()->keptTiles);
  const std::vector<U32> after = Colours(h, out);
  ClDestroyInstance(h);
  h = ClCreateInstance(mount.c_str());
  ASSERT_NE(nullptr, h);
  ASSERT_EQ(clError_Success, Render(View(0.5, e0, n0), 200, 150));
  EXPECT_TRUE(after == Colours(h, out));
}

// Reviewed pictures: the lake north up and at a heading of 40 degrees, depth shading, contour lines
// and their labels upright, the symbols, the lake and city names.
TEST_F(Interface, RendersNorthUpAndAtAHeadingWithUprightTexts)
{
  h = ClCreateInstance(Mount("named", Named()).c_str());
  ASSERT_NE(nullptr, h);
  ClRenderChartParams v = View(1.5, lakecard::kLakeE + 20, lakecard::kLakeN + 20);
  ASSERT_EQ(clError_Success, Render(v, 400, 300));
  const ClPalBitmap north = Output(400, 300);
  EXPECT_TRUE(GoldenMatches(north, "chart_north_up"));
  v = View(1.5, lakecard::kLakeE + 20, lakecard::kLakeN + 20);
  v.bIsNorthUp = 0;
  v.iHeadingRotation = 40;
  ASSERT_EQ(clError_Success, Render(v, 400, 300));
  EXPECT_TRUE(GoldenMatches(Output(400, 300), "chart_heading_40"));
}

}  // namespace
