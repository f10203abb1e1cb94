// The built-in pictures drawn from the SVG sources: every one a whole picture record of its
// stated size; the menu swatches showing the colours their choices set; the palette strips
// running from their first entry to their last; the highlighted twins told apart from the
// plain icons; the night palette's forms the lighter twins of the day forms; the side pane's
// turned boats; the pictures the unit turns holding every pixel; the gauge pages' 16-bit and
// 32-bit pictures whole streams of their sizes; and the generator writing a list's pictures and
// refusing a bad list.
#include <gtest/gtest.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "g_art.h"
#include "g_image.h"
#include "g_rotate.h"
#include "source_path.h"

namespace {

struct Pixels {
  int w = 0, h = 0;
  bool complete = false;  // the stream held exactly w x h pixels
  std::vector<G_IMAGE32_RECORD> px;  // row 0 at the bottom
  const G_IMAGE32_RECORD& at(int x, int y) const { return px[(size_t)(y * w + x)]; }
};

// Decodes the record as the image routines read it, and checks that the stream ends with the
// last pixel: no run spills into the next row and no bytes are left over.
Pixels Decode(const ICON& i)
{
  Pixels p;
  p.w = i.nWidth, p.h = i.nHeight;
  p.px.resize((size_t)(p.w * p.h));
  const U8* d = (const U8*)i.pBitmap;
  const U8* end = d + i.u32BitmapSize;
  G_IMAGE32_RECORD prev = {0, 0, 0, 255};
  for (int y = 0; y < p.h; y++)
    for (int x = 0; x < p.w;) {
      if (end - d < 4) return p;
      const G_IMAGE32_RECORD r = {d[0], d[1], d[2], d[3]};
      d += 4;
      if (r.r == IMAGE32_RUN_ESCAPE_RED && r.a == 0) {
        const int n = r.g | r.b << 8;
        if (x + n > p.w) return p;
        for (int k = 0; k < n; k++) p.px[(size_t)(y * p.w + x++)] = prev;
      } else {
        prev = r;
        p.px[(size_t)(y * p.w + x++)] = r;
      }
    }
  p.complete = d == end;
  return p;
}

const ICON* Find(const char* name)
{
  for (U32 k = 0; k < G_ART_u32Pictures; k++)
    if (strcmp(G_ART_aPictures[k].pcName, name) == 0) return G_ART_aPictures[k].pIcon;
  return nullptr;
}

U32 Rgb(const G_IMAGE32_RECORD& r) { return (U32)r.r << 16 | (U32)r.g << 8 | r.b; }

bool Near(const G_IMAGE32_RECORD& r, U32 rgb, int tolerance)
{
  return abs(r.r - (int)(rgb >> 16)) <= tolerance && abs(r.g - (int)((rgb >> 8) & 0xFF)) <= tolerance &&
         abs(r.b - (int)(rgb & 0xFF)) <= tolerance;
}

}  // namespace

TEST(Art, EveryPictureIsAWholeRecordOfItsSizeAndNotEmpty)
{
  ASSERT_GT(G_ART_u32Pictures, 300u);
  for (U32 k = 0; k < G_ART_u32Pictures; k++) {
    const ICON& i = *G_ART_aPictures[k].pIcon;
    SCOPED_TRACE(G_ART_aPictures[k].pcName);
    EXPECT_EQ(i.eCompression, ICON_PNG_IMAGE32);
    const Pixels p = Decode(i);
    EXPECT_TRUE(p.complete);
    int shown = 0;
    for (const G_IMAGE32_RECORD& r : p.px) shown += r.a > 0;
    EXPECT_GT(shown, 0);
    int coloured = 0;  // clear pixels carrying a colour
    for (const G_IMAGE32_RECORD& r : p.px) coloured += r.a == 0 && Rgb(r) != 0;
    EXPECT_EQ(coloured, 0);
  }
}

TEST(Art, PicturesHaveTheSizesTheirDrawingsAssume)
{
  const struct {
    const char* name;
    int w, h;
  } cases[] = {{"boat_icon_0", 50, 50},          {"boat_icon_ice_0_small", 60, 60},  {"NupBox", 75, 30},
               {"Depthora_Generic_Palette_7", 127, 13}, {"Depthora_Range_ColorBar", 115, 11},
               {"Depthora_Hardness_Palette_2", 127, 40}, {"Depthora_Vegetation_Palette_5", 127, 45},
               {"Depthora_Menu_Hardness_Palette_1", 170, 29}, {"ContourOffset_icon", 22, 22},
               {"Pattern_Menu_Asset_Circle_White", 37, 32}, {"Wpt_pin_start_wht_icon", 54, 37},
               {"Wpt_pin_end_icon", 28, 42}, {"Ice_Flasher_Full_Background", 800, 480}};
  for (const auto& c : cases) {
    const ICON* i = Find(c.name);
    ASSERT_NE(i, nullptr) << c.name;
    EXPECT_EQ(i->nWidth * 1000 + i->nHeight, c.w * 1000 + c.h) << c.name;
  }
}

TEST(Art, ColourSwatchesShowTheColourTheirChoiceSets)
{
  // The depth-highlight choices and their 24-bit values; the middle of each swatch.
  const struct {
    const ICON* icon;
    U32 rgb;
  } cases[] = {{&Chart_Depth_Highlight_1, 0xEC0005}, {&Chart_Depth_Highlight_2, 0xF8B920},
               {&Chart_Depth_Highlight_3, 0x08F300}, {&Chart_Depth_Highlight_4, 0x500097},
               {&Chart_Depth_Highlight_5, 0xFF00FF}, {&Chart_Depth_Highlight_6, 0x0000FF},
               {&Chart_Depth_Highlight_7, 0xFFFF00}, {&Chart_Depth_Highlight_8, 0x00FFFF}};
  for (const auto& c : cases) {
    const Pixels p = Decode(*c.icon);
    EXPECT_EQ(Rgb(p.at(p.w / 2, p.h / 2)), c.rgb) << std::hex << c.rgb;
  }
  // A contour swatch holds its line's colour somewhere on the chart water.
  const U32 contours[] = {0x000000, 0x7F7F7F, 0x00007D};
  const ICON* icons[] = {&Chart_Contour_Color_1, &Chart_Contour_Color_2, &Chart_Contour_Color_3};
  for (int k = 0; k < 3; k++) {
    const Pixels p = Decode(*icons[k]);
    bool found = false;
    for (const G_IMAGE32_RECORD& r : p.px) found |= r.a == 255 && Rgb(r) == contours[k];
    EXPECT_TRUE(found) << k;
  }
}

TEST(Art, PaletteStripsRunFromTheirFirstEntryToTheirLast)
{
  // The chart engine's first day palette (shallow orange to deep blue) and two live-map bars.
  const struct {
    const ICON* icon;
    U32 first, last;
    int y;  // a row through the strip, from the bottom
  } cases[] = {{&Chart_Depth_Shading_1, 0xAF4B00, 0x0032AF, 13},
               {&Depthora_Generic_Palette_5, 0xFFFFFF, 0x101010, 6},
               {&Depthora_Hardness_Palette_1, 0x3060D0, 0xD03020, 28}};
  for (const auto& c : cases) {
    const Pixels p = Decode(*c.icon);
    int x0 = 0, x1 = p.w - 1;  // the first and last pixels near the ends' colours, inside the frame
    while (x0 < p.w / 2 && !Near(p.at(x0, c.y), c.first, 24)) x0++;
    while (x1 > p.w / 2 && !Near(p.at(x1, c.y), c.last, 24)) x1--;
    EXPECT_LT(x0, p.w / 8) << std::hex << c.first;
    EXPECT_GT(x1, p.w - p.w / 8) << std::hex << c.last;
  }
}

TEST(Art, HighlightedTwinsKeepTheShapeOfTheirPlainForms)
{
  // The active tab's and the highlighted row's twins: the same drawing in other colours; the
  // tab icons' twins are the lighter.
  int tabs = 0;
  for (U32 k = 0; k < G_ART_u32Pictures; k++) {
    const std::string name = G_ART_aPictures[k].pcName;
    const size_t at = name.rfind("_over");
    if (at == std::string::npos || at + 5 != name.size()) continue;
    const ICON* plain = Find(name.substr(0, at).c_str());
    if (!plain) continue;  // a twin without a plain form (the quick menu's header icons)
    SCOPED_TRACE(name);
    const Pixels a = Decode(*plain), b = Decode(*G_ART_aPictures[k].pIcon);
    ASSERT_EQ(a.w * 1000 + a.h, b.w * 1000 + b.h);
    long sumA = 0, sumB = 0;
    int otherShape = 0, otherColour = 0;
    for (size_t i = 0; i < a.px.size(); i++) {
      otherShape += a.px[i].a != b.px[i].a;
      otherColour += Rgb(a.px[i]) != Rgb(b.px[i]);
      sumA += a.px[i].r + a.px[i].g + a.px[i].b;
      sumB += b.px[i].r + b.px[i].g + b.px[i].b;
    }
    EXPECT_EQ(otherShape, 0);
    EXPECT_GT(otherColour, 0);
    if (a.w == 30) {
      tabs++;
      EXPECT_GT(sumB, sumA);
    }
  }
  EXPECT_EQ(tabs, 12);
}

TEST(Art, DarkGroundFormsAreTheLightTwinsOfTheDayForms)
{
  // The pictures the unit swaps on the night and other dark palettes: the bird's-eye view's pins
  // and the cross-track gauge's boat. Same shape, and the dark-ground form's opaque pixels the
  // lighter by far, so that each stands out from its own ground.
  const struct {
    const ICON *day, *dark;
  } cases[] = {{&Wpt_pin_start_icon, &Wpt_pin_start_wht_icon},
               {&Wpt_pin_end_icon, &Wpt_pin_end_wht_icon},
               {&Wpt_pin_blk_icon, &Wpt_pin_icon},
               {&XTE_boat_icon, &XTE_boat_inverted_icon}};
  const auto lightness = [](const Pixels& p) {  // mean of the opaque pixels, 0 .. 255
    double sum = 0, n = 0;
    for (const G_IMAGE32_RECORD& r : p.px)
      if (r.a > 128) sum += (r.r + r.g + r.b) / 3.0, n++;
    return n > 0 ? sum / n : 0.0;
  };
  for (const auto& c : cases) {
    const Pixels a = Decode(*c.day), b = Decode(*c.dark);
    SCOPED_TRACE(a.w * 1000 + a.h);
    ASSERT_EQ(a.w * 1000 + a.h, b.w * 1000 + b.h);
    int otherShape = 0;
    for (size_t i = 0; i < a.px.size(); i++) otherShape += (a.px[i].a > 128) != (b.px[i].a > 128);
    EXPECT_EQ(otherShape, 0);
    EXPECT_LT(lightness(a), 110.0);
    EXPECT_GT(lightness(b), 150.0);
  }
}

TEST(Art, TheSidePanesBoatsTurnClockwiseByTenDegrees)
{
  // The bow is the topmost shown pixel of the upright boat; a quarter turn puts it at the right.
  const auto extent = [](const ICON& i, bool byColumn) {
    const Pixels p = Decode(i);
    double sum = 0, n = 0;
    for (int y = 0; y < p.h; y++)
      for (int x = 0; x < p.w; x++)
        if (p.at(x, y).a > 128) sum += byColumn ? x : y, n++;
    return sum / n;
  };
  const Pixels up = Decode(c2_SI_boat_0_icon);
  int top = 0;
  for (int y = 0; y < up.h; y++)
    for (int x = 0; x < up.w; x++)
      if (up.at(x, y).a > 128) top = y;
  EXPECT_GT(top, up.h - 4);
  // The hull is fuller astern: its mass lies below the middle upright and left of it turned 90.
  EXPECT_LT(extent(c2_SI_boat_0_icon, false), up.h / 2.0);
  EXPECT_LT(extent(c2_SI_boat_90_icon, true), up.w / 2.0);
  EXPECT_GT(extent(c2_SI_boat_270_icon, true), up.w / 2.0);
}

// The pictures that the unit turns through any angle (vessel, AIS targets, the circle's start
// arrow, the offset and north arrows, the turned flag pieces) hold every pixel, which is what the
// turning routines read; a run-packed one would not be drawn turned at all.
TEST(Art, PicturesTheUnitTurnsHoldEveryPixelAndTurn)
{
  const ICON* const turned[] = {&boat_icon_0, &boat_icon_0_medium, &boat_icon_0_small, &boat_icon_ice_0,
                                &boat_icon_ice_0_medium, &boat_icon_ice_0_small, &boat_icon_no_gps,
                                &cargo_boat_0, &cargo_boat_grey0, &unknown_boat_red0, &sail_boat_0,
                                &Circle_Start_Point_Direction_Arrow, &TrailixOffsetArrow_Up, &NupArrow, &PBox_L, &PBox_R};
  for (const ICON* i : turned) {
    EXPECT_EQ(i->u32BitmapSize, 4u * i->nWidth * i->nHeight) << i->nWidth << "x" << i->nHeight;
    const IMAGE32 img = {(const U8*)i->pBitmap, i->pMask, i->nWidth, i->nHeight, (U32)i->eCompression,
                         i->u32BitmapSize};
    const POINT pivot{i->nWidth / 2, i->nHeight / 2};
    alignas(8) static U8 store[64 * 1024];
    size_t bytes = 0;
    EXPECT_NE(G_IMAGE32_pTurn(&img, &pivot, 0.7, store, sizeof store, &bytes), nullptr);
  }
  EXPECT_LT(Ice_Flasher_Full_Background.u32BitmapSize, 4u * 800 * 480 / 4) << "large pictures stay packed";
}

// The perspective view squashes the boat ahead row by row, reading the record's pixels at their
// places: every heading must hold every pixel.
TEST(Art, TheBoatAheadInEveryHeadingHoldsEveryPixel)
{
  int headings = 0;
  for (U32 k = 0; k < G_ART_u32Pictures; k++) {
    if (strncmp(G_ART_aPictures[k].pcName, "birdseyearrow_", 14) != 0) continue;
    const ICON& i = *G_ART_aPictures[k].pIcon;
    headings++;
    EXPECT_EQ(i.u32BitmapSize, 4u * i.nWidth * i.nHeight) << G_ART_aPictures[k].pcName;
  }
  EXPECT_EQ(headings, 36);
}

// A palette thumbnail shows its palette: the ground is the palette's background, every choice of
// a menu looks different, and the imaging menus of the three sonars show the same thumbnails.
TEST(Art, PaletteThumbnailsShowTheirPalettes)
{
  const struct {
    const ICON* icon;
    U32 background;
  } grounds[] = {{&TwoD_Palette_Thumbnail_1, 0xFFFFFF}, {&TwoD_Palette_Thumbnail_2, 0x000000},
                 {&Flasher_Palette_Thumbnail_1, 0x000000}, {&SI_Palette_Thumbnail_1, 0x000041},
                 {&SI_Palette_Thumbnail_2, 0x100400}};
  for (const auto& g : grounds) EXPECT_EQ(Rgb(Decode(*g.icon).at(2, 13)), g.background) << std::hex << g.background;
  const auto same = [](const ICON* a, const ICON* b) {
    const Pixels pa = Decode(*a), pb = Decode(*b);
    for (size_t k = 0; k < pa.px.size(); k++)
      if (Rgb(pa.px[k]) != Rgb(pb.px[k]) || pa.px[k].a != pb.px[k].a) return false;
    return true;
  };
  std::vector<const ICON*> twoD, imaging[3];
  for (int n = 1; n <= 19; n++) twoD.push_back(Find(("TwoD_Palette_Thumbnail_" + std::to_string(n)).c_str()));
  for (int n = 1; n <= 3; n++) twoD.push_back(Find(("Flasher_Palette_Thumbnail_" + std::to_string(n)).c_str()));
  for (int n = 1; n <= 12; n++) {
    imaging[0].push_back(Find(("SI_Palette_Thumbnail_" + std::to_string(n)).c_str()));
    imaging[1].push_back(Find(("DI_Palette_Thumbnail_" + std::to_string(n)).c_str()));
    imaging[2].push_back(Find(("Palette_Thumbnail_" + std::to_string(n) + "_360").c_str()));
  }
  for (const std::vector<const ICON*>* set : {&twoD, &imaging[0]})
    for (size_t a = 0; a < set->size(); a++)
      for (size_t b = a + 1; b < set->size(); b++) {
        ASSERT_NE((*set)[a], nullptr);
        EXPECT_FALSE(same((*set)[a], (*set)[b])) << a << " " << b;
      }
  for (size_t n = 0; n < 12; n++) {
    EXPECT_TRUE(same(imaging[0][n], imaging[1][n])) << n;
    EXPECT_TRUE(same(imaging[0][n], imaging[2][n])) << n;
  }
}

// ---- the gauge pages' pictures ----

namespace {

// Pixels of a 16-bit stream, or none when it does not hold exactly width x height pixels.
std::vector<COLOR> Decode16(const IMAGE& i)
{
  std::vector<COLOR> px;
  const COLOR* d = i.data;
  const COLOR* end = d + i.u32DataSize / 2;
  for (int y = 0; y < i.s32Height; y++) {
    int x = 0;
    COLOR last = 0;
    while (x < i.s32Width) {
      if (d >= end) return {};
      const COLOR w = *d++;
      int n = 1;
      if (w == IMAGE_RUN_ESCAPE) {
        if (d >= end) return {};
        n = *d++;
        if (x == 0 || x + n > i.s32Width) return {};  // a run continues a colour of its own row
      } else {
        last = w;
      }
      for (; n > 0; n--, x++) px.push_back(last);
    }
  }
  return d == end ? px : std::vector<COLOR>{};
}

Pixels Decode32(const IMAGE32& i)
{
  const ICON icon = {i.data, nullptr, i.s32Width, i.s32Height, ICON_PNG_IMAGE32, i.u32DataSize, 0};
  return Decode(icon);
}

}  // namespace

TEST(Art, PageGroundsAreWholeSixteenBitPagesWithMoreThanOneColour)
{
  for (const IMAGE* i : {&Q5_6_G_background, &Q5_6_d_background, &Q5_6_eng_background}) {
    EXPECT_EQ(i->s32Width, 800);
    EXPECT_EQ(i->s32Height, 480);
    const std::vector<COLOR> px = Decode16(*i);
    ASSERT_EQ(px.size(), 800u * 480u);
    EXPECT_NE(std::count(px.begin(), px.end(), px[0]), (long)px.size());
  }
}

TEST(Art, GaugePicturesAreWholeRecordsAndTheTurnedOnesHoldEveryPixel)
{
  const struct {
    const IMAGE32* i;
    int w, h;
    bool turned;
  } cases[] = {{&Q5_6_gauge_merged_a, 800, 480, false}, {&Q500_600_2eng_merged_a, 800, 480, false},
               {&Q500_600_1eng_merged_a, 800, 480, false}, {&Q5_6_sgaugefill, 257, 204, false},
               {&Q5_6_ENGgaugefill, 257, 176, false}, {&Q5_6_eng_portfill, 638, 302, false},
               {&Q5_6_eng_starfill, 471, 238, false}, {&Q5_6_eng_1engfill, 636, 316, false},
               {&Q5_6_eng_Lbgfill, 207, 234, false}, {&Q5_6_eng_Rbgfill, 207, 234, false},
               {&Q5_6_d_unitspacer, 2, 80, false}, {&Q5_6_eng_cel, 34, 29, false},
               {&Q900_compassHDG, 8, 144, true}, {&Q900_compassCOG, 8, 144, true},
               {&Q5_6_1eng_Pointer, 6, 313, true}, {&Q5_6_sgauge_Major_tick, 10, 10, true},
               {&Q5_6_sgauge_Minor_tick, 5, 5, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    EXPECT_EQ(c.i->s32Width, c.w);
    EXPECT_EQ(c.i->s32Height, c.h);
    const Pixels p = Decode32(*c.i);
    EXPECT_TRUE(p.complete);
    EXPECT_GT(std::count_if(p.px.begin(), p.px.end(), [](const G_IMAGE32_RECORD& r) { return r.a > 0; }), 0);
    if (c.turned) {
      EXPECT_EQ(c.i->u32DataSize, (U32)(c.w * c.h * 4));
    }
  }
}

TEST(Art, ArcFillsAreRingsAsWideAsTheirPicturesCentredOnTheTopHalfCircle)
{
  for (const IMAGE32* i : {&Q5_6_sgaugefill, &Q5_6_ENGgaugefill, &Q5_6_eng_portfill, &Q5_6_eng_starfill,
                           &Q5_6_eng_1engfill}) {
    const Pixels p = Decode32(*i);
    ASSERT_TRUE(p.complete);
    const int r = p.w / 2, top = p.h - 1;  // rows from the bottom
    if (top - r >= 0) {
      EXPECT_EQ(p.at(r, top - r).a, 0) << p.w << ": clear at the centre";
    }
    EXPECT_EQ(p.at(r, top - 4).a, 255) << p.w << ": filled on the ring at the top";
    EXPECT_EQ(p.at(r, top - 60).a, 0) << p.w << ": clear inside the ring";
    EXPECT_EQ(p.at(0, top).a, 0) << p.w << ": clear outside the ring";
    EXPECT_EQ(p.at(p.w - 1, top).a, 0) << p.w << ": clear outside the ring";
  }
}

// The gauge view's dials run over 220 degrees, 20 below the horizontal on each side, and its fill
// starts 40 degrees before the scale: the fill is the band of the scale only, or it runs down
// to the picture's bottom row, into the dial below.
TEST(Art, TheGaugeFillIsTheBandOfItsScale)
{
  const Pixels p = Decode32(Q5_6_sgaugefill);
  ASSERT_TRUE(p.complete);
  const int c = p.w / 2, top = p.h - 1;
  const auto at = [&](double degreesBelow, int side) {
    const double a = degreesBelow * M_PI / 180.0;
    return p.at(c + side * (int)lround(114 * cos(a)), top - c - (int)lround(114 * sin(a))).a;
  };
  for (int side : {-1, 1}) {
    EXPECT_EQ(at(10, side), 255) << side << ": on the scale";
    EXPECT_EQ(at(35, side), 0) << side << ": past the scale's end, above the picture's bottom row";
  }
}

// ---- the generator ----

namespace {

struct Outcome {
  int status;
  std::string err;
};

class ArtGenerator : public ::testing::Test {
 protected:
  void SetUp() override
  {
    char tmpl[] = "/tmp/ornax-art-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    Write("dot.svg",
          "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4' viewBox='0 0 4 4'>"
          "<rect x='1' y='1' width='2' height='2' fill='#ff0001'/></svg>");
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir + "/" + name) << text; }
  Outcome Generate(const std::string& list)
  {
    Write("list.txt", list);
    const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 '" + source_path::Built("ornax-gen-art") + "' '" + dir +
                            "/list.txt' '" + dir + "' '" + dir + "/out.cpp' 2>'" + dir + "/err.txt'";
    const int rc = system(cmd.c_str());
    std::ifstream in(dir + "/err.txt");
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, std::string(std::istreambuf_iterator<char>(in), {})};
  }
  std::string dir;
};

}  // namespace

TEST_F(ArtGenerator, WritesThePictureWithItsPaletteAndMapsPutIn)
{
  const Outcome r = Generate(
      "# a comment\npalette p #102030\nred 4 4 dot.svg palette=p\nblue 4 4 dot.svg map=#ff0001:#0000ff\n"
      "w 4 4 dot.svg whole\n");
  ASSERT_EQ(r.status, 0) << r.err;
  std::ifstream in(dir + "/out.cpp");
  const std::string out((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(out.find("extern const ICON red = {s_red, nullptr, 4, 4, ICON_PNG_IMAGE32,"), std::string::npos);
  EXPECT_NE(out.find("16,32,48,255,"), std::string::npos) << "the palette's colour";
  EXPECT_NE(out.find("0,0,255,255,"), std::string::npos) << "the mapped colour";
  EXPECT_NE(out.find("{\"blue\", &blue},"), std::string::npos);
  EXPECT_NE(out.find("extern const ICON w = {s_w, nullptr, 4, 4, ICON_PNG_IMAGE32, 64, 0};"), std::string::npos)
      << "a whole picture: 16 pixels of 4 bytes, no runs";
}

TEST_F(ArtGenerator, WritesPagePicturesOutsideTheIconTable)
{
  Write("white.svg",
        "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='2' viewBox='0 0 4 2'>"
        "<rect width='4' height='2' fill='#ffffff'/></svg>");
  const Outcome r = Generate("page 4 2 white.svg image16\nover 4 4 dot.svg image32\nicon 4 4 dot.svg\n");
  ASSERT_EQ(r.status, 0) << r.err;
  std::ifstream in(dir + "/out.cpp");
  const std::string out((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(out.find("static const COLOR s_page[6] = {\n  65534,65535,3,65534,65535,3,\n};"), std::string::npos)
      << "white as 0xFFFE, each row one colour and a run of three; said: " << out;
  EXPECT_NE(out.find("extern const IMAGE page = {s_page, nullptr, 4, 2, 0, 12};"), std::string::npos);
  EXPECT_NE(out.find("extern const IMAGE32 over = {s_over, nullptr, 4, 4, 0,"), std::string::npos);
  EXPECT_EQ(out.find("{\"page\", &page}"), std::string::npos);
  EXPECT_EQ(out.find("{\"over\", &over}"), std::string::npos);
  EXPECT_NE(out.find("{\"icon\", &icon},"), std::string::npos);
  EXPECT_NE(out.find("G_ART_u32Pictures = 1;"), std::string::npos);
  EXPECT_EQ(Generate("a 4 4 dot.svg image16 image32\n").status, 1);
}

// The unit's own pictures draw without a word from the SVG parser: a node it cannot parse is
// left out of the picture.
TEST_F(ArtGenerator, TheUnitsPicturesParseCleanly)
{
  const std::string art = source_path::Source("src/graphics/art");
  const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 '" + source_path::Built("ornax-gen-art") + "' '" + art +
                          "/pictures.txt' '" + art + "' '" + dir + "/out.cpp' 2>'" + dir + "/err.txt'";
  const int rc = system(cmd.c_str());
  std::ifstream in(dir + "/err.txt");
  const std::string err(std::istreambuf_iterator<char>(in), {});
  EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << err;
  EXPECT_EQ(err.find("qt.svg"), std::string::npos) << err;
}

TEST_F(ArtGenerator, RefusesABadListNamingItsLine)
{
  Write("broken.svg", "<svg xmlns='http://www.w3.org/2000/svg'><rect width='1' height='1' fill='#000' stroke-width='1' stroke-width='2'/></svg>");
  Write("clear.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'><rect width='4' height='4' fill='none'/></svg>");
  const struct {
    const char* list;
    const char* says;
  } cases[] = {{"a 4 4 missing.svg\n", "line 1 (a): missing.svg cannot be read"},
               {"a 4 4 dot.svg\nb 4 4 broken.svg\n", "line 2 (b): broken.svg is no valid SVG"},
               {"a 4 4 clear.svg\n", "the picture is empty"},
               {"a 4 4 dot.svg\na 4 4 dot.svg\n", "a is listed twice (first on line 1)"},
               {"a 4 4 dot.svg spin=3\n", "unknown option 'spin=3'"},
               {"a 0 4 dot.svg\n", "the size must be"},
               {"a 4 4 dot.svg palette=none\n", "no palette named none"},
               {"a 4 4 dot.svg map=#ff0001\n", "map wants #rrggbb:#rrggbb pairs"},
               {"9a 4 4 dot.svg\n", "'9a' is no C++ name"}};
  for (const auto& c : cases) {
    const Outcome r = Generate(c.list);
    EXPECT_EQ(r.status, 1) << c.list;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.list << " said: " << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir + "/out.cpp")) << c.list;
  }
}
