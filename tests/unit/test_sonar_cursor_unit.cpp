// The sonar cursor of the running unit in simulation, as a person uses it on the 2-D view: a
// cursor key puts the cursor on and the picture stops scrolling; the cursor keys move it onto
// the bottom echo of the simulation files (6 to 16 m), where the readout bar shows the depth at
// the cursor and the bottom depth of the column under it; EXIT takes the cursor off and the
// picture scrolls again. The readouts are read off the screenshot: every candidate text is drawn
// with the unit's own face on the bar's colours and the one that gives the bar's pixels is taken.
#include <gtest/gtest.h>

#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "g_bmp.h"
#include "g_fonts.h"
#include "g_truetype.h"
#include "h_database.h"
#include "l_mutex.h"
#include "unit_run.h"
#include "unit_screen.h"

namespace {

using Screen = unit_run::UnitScreen;
using unit_run::UnitProcess;

// ---- the picture ----

// The sonar picture of the 2-D view: right of the depth and temperature readouts in the lower
// left corner, left of the colour bar, below the cursor readout bar and above the blinking
// notice of the simulation along the bottom.
const int kPictureLeft = 200, kPictureRight = 766, kPictureTop = 58, kPictureBottom = 440;

bool Black(const unsigned char* p) { return p[0] < 40 && p[1] < 40 && p[2] < 40; }
// The echo colours of the palette: neither the white water, nor black lines, nor grey labels.
bool CursorEcho(const unsigned char* p)
{
  const int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
  return hi - lo > 60 && !Black(p);
}

int PictureChanges(const Screen& a, const Screen& b)
{
  int n = 0;
  for (int y = kPictureTop; y < kPictureBottom; ++y)
    for (int x = kPictureLeft; x < kPictureRight; ++x) n += !b.Same(x, y, a.at(x, y));
  return n;
}

// The 2-D view is up: the black divider left of its colour bar runs down the whole picture.
bool TwoDView(const Screen& s)
{
  for (int y = kPictureTop; y < kPictureBottom; ++y)
    if (!Black(s.at(kPictureRight + 1, y))) return false;
  return true;
}

// Columns of the picture that hold history: the picture fills from the right.
int HistoryColumns(const Screen& s)
{
  int n = 0;
  for (int x = kPictureLeft; x < kPictureRight; ++x) {
    int echo = 0;
    for (int y = kPictureTop; y < kPictureBottom; ++y) echo += CursorEcho(s.at(x, y));
    n += echo >= 10;
  }
  return n;
}

// The cursor cross: its upright is a black run of 21 rows. The icon is placed at
// x - width / 2 + 1, so the upright stands one column right of the cursor's own column.
struct Cursor {
  int x = -1, row = -1;
};

Cursor FindCursor(const Screen& s)
{
  for (int x = kPictureLeft; x <= kPictureRight; ++x) {
    int run = 0;
    for (int y = kPictureTop; y < kPictureBottom; ++y) {
      run = Black(s.at(x, y)) ? run + 1 : 0;
      const bool ends = !Black(s.at(x, y + 1));
      if (run == 21 && ends) return Cursor{x - 1, y - 10};
    }
  }
  return Cursor{};
}

// The strongest colour of the palette: the top box of the colour bar right of the picture,
// while no readout bar covers it.
const unsigned char* StrongestColour(const Screen& s) { return s.at(783, 5); }

// A pixel of a depth line or of the cursor's arm, which are drawn over the echoes: black, or the
// white edge a depth line has above and below its black row.
bool OverEcho(const Screen& s, int x, int y)
{
  const unsigned char* p = s.at(x, y);
  if (Black(p)) return true;
  const bool white = p[0] > 200 && p[1] > 200 && p[2] > 200;
  return white && ((y > 0 && Black(s.at(x, y - 1))) || (y + 1 < s.height && Black(s.at(x, y + 1))));
}

// The top row of the bottom echo in column x: the first row of a run of 11 rows in the
// strongest colour below the surface clutter, so that fish arches and scattered strong noise do
// not count. A depth line (its black row and white edges) or the cursor's arm drawn across the
// run, or over its first rows, counts as part of it while 7 of the 11 rows show the colour:
// where the bottom crosses a depth line, its top may lie under the line.
int BottomEchoTop(const Screen& s, int x, const unsigned char* strong)
{
  int y = kPictureTop;
  while (y < kPictureBottom && (s.Same(x, y, strong) || Black(s.at(x, y)))) ++y;  // the clutter from the surface
  const auto inBand = [&](int row) { return s.Same(x, row, strong) || OverEcho(s, x, row); };
  for (; y + 10 < kPictureBottom; ++y) {
    bool band = true;
    int echo = 0;
    for (int k = 0; k <= 10 && band; ++k) {
      band = inBand(y + k);
      echo += s.Same(x, y + k, strong);
    }
    if (band && echo >= 7) return y;
  }
  return -1;
}

// ---- the readout bar ----

COLOR To565(const unsigned char* p) { return (COLOR)((p[0] >> 3) << 11 | (p[1] >> 2) << 5 | (p[2] >> 3)); }
bool Lit(const unsigned char* p) { return p[0] > 160 && p[1] > 160 && p[2] > 160; }

const int kBarTextTop = 22, kBarTextBottom = 56;  // the value rows, below the cell titles

// The cells of the bar between its grey separators, left to right: [left, right).
std::vector<std::pair<int, int>> BarCells(const Screen& s)
{
  const unsigned char* bg = s.at(6, 54);
  std::vector<std::pair<int, int>> cells;
  int left = 0;
  for (int x = 0; x < s.width; ++x) {
    const unsigned char* p = s.at(x, 30);
    bool separator = !s.Same(x, 30, bg) && !Lit(p);
    for (int y = 6; y < 51 && separator; ++y) separator = s.Same(x, y, p);
    if (!separator) continue;
    if (x > left) cells.push_back({left, x});
    left = x + 1;
  }
  cells.push_back({left, s.width});
  return cells;
}

// The value of a cell as the unit draws it: the text in the 32-pixel bold face, then the unit
// two pixels after it in the 14-pixel face, white on the bar's colour.
struct Candidate {
  double value = 0;
  const char* unit = "";
  int right = -1, bottom = -1;  // the last lit column and row (rows from the top)
  std::vector<COLOR> pixels;    // columns 0 to right, rows 0 to bottom
  COLOR at(int x, int row) const { return pixels[(size_t)row * (right + 1) + x]; }
};

// The pixel as the screenshot shows it (five and six bits widened by repeating their top bits).
void Rgb(COLOR c, unsigned char* p)
{
  const unsigned r = c >> 11, g = (c >> 5) & 63, b = c & 31;
  p[0] = (unsigned char)(r << 3 | r >> 2);
  p[1] = (unsigned char)(g << 2 | g >> 4);
  p[2] = (unsigned char)(b << 3 | b >> 2);
}

Candidate Draw(double value, const char* unit, COLOR bg)
{
  static BITMAP* bmp = G_BUFFERS_pCreateBitmap(260, 64, nullptr, nullptr);
  G_BMP_vSet(bmp, bg);
  char text[16];
  snprintf(text, sizeof text, "%.1f", value);
  POINT at = {4, 12};
  G_STRING_vPut(bmp, 0xFFFF, &at, G_TRUETYPE_pGetSizeEntry(32, TTF_STYLE_BOLD), text);
  at.x += 2;
  G_STRING_vPut(bmp, 0xFFFF, &at, G_TRUETYPE_pGetSizeEntry(14, TTF_STYLE_BOLD), unit);
  auto pixel = [&](int x, int row) { return *G_BMP_pLogical(bmp, x, bmp->pixels_high - 1 - row); };
  Candidate c;
  c.value = value, c.unit = unit;
  for (int row = 0; row < bmp->pixels_high; ++row)
    for (int x = 0; x < bmp->pixels_wide; ++x) {
      unsigned char p[3];
      Rgb(pixel(x, row), p);
      if (Lit(p)) c.right = std::max(c.right, x), c.bottom = row;
    }
  for (int row = 0; row <= c.bottom; ++row)
    for (int x = 0; x <= c.right; ++x) c.pixels.push_back(pixel(x, row));
  return c;
}

// Every depth from 0.0 to 99.9 in metres and in feet, drawn once on the bar's colour.
const std::vector<Candidate>& Candidates(COLOR bg)
{
  static COLOR drawnOn = 0;
  static std::vector<Candidate> all;
  if (all.empty() || drawnOn != bg) {
    all.clear();
    for (const char* unit : {"m", "ft"})
      for (int tenths = 0; tenths < 1000; ++tenths) all.push_back(Draw(tenths / 10.0, unit, bg));
    drawnOn = bg;
  }
  return all;
}

struct Reading {
  bool shown = false;  // anything drawn in the value rows
  bool read = false;   // a candidate gave every pixel
  double value = 0;
  std::string unit;
  double Metres() const { return unit == "ft" ? value * 0.3048 : value; }
};

// Whether the candidate, put at the same right end and baseline, gives every pixel of the
// cell's value rows from one digit's width left of it to its end.
bool Matches(const Screen& s, std::pair<int, int> cell, int right, int bottom, const Candidate& c, COLOR bg)
{
  const int dx = right - c.right, dy = bottom - c.bottom;
  for (int y = kBarTextTop; y < kBarTextBottom; ++y)
    for (int x = std::max(cell.first, right - c.right - 30); x <= right; ++x) {
      const int cx = x - dx, cy = y - dy;
      const COLOR want = cx >= 0 && cx <= c.right && cy >= 0 && cy <= c.bottom ? c.at(cx, cy) : bg;
      if (To565(s.at(x, y)) != want) return false;
    }
  return true;
}

// Reads a cell showing a depth from 0.0 to 99.9 in metres or feet.
Reading ReadCell(const Screen& s, std::pair<int, int> cell)
{
  Reading r;
  int right = -1, bottom = -1;
  for (int y = kBarTextTop; y < kBarTextBottom; ++y)
    for (int x = cell.first; x < cell.second; ++x)
      if (Lit(s.at(x, y))) right = std::max(right, x), bottom = y;
  if (right < 0) return r;
  r.shown = true;
  const COLOR bg = To565(s.at(cell.second - 3, 54));
  for (const Candidate& c : Candidates(bg)) {
    if (c.right < 0 || !Matches(s, cell, right, bottom, c, bg)) continue;
    r.read = true, r.value = c.value, r.unit = c.unit;
    break;
  }
  return r;
}

// ---- the keys ----

int Key(const UnitProcess& unit, const char* key, const char* action) { return unit.Key(key, action); }

// A held cursor key moves the cursor 1 pixel, then, from 200 ms on, every 125 ms by twice the
// repeat count: n events move it n * n + n - 1 pixels. Short moves are taps of a pixel each;
// longer ones hold the key for about two thirds of the way, the press's own time taken off the
// hold, and leave the rest to the next move.
bool Press(const UnitProcess& unit, const char* key, int d)
{
  if (d < 12) {
    for (int i = 0; i < d; ++i)
      if (Key(unit, key, "tap") != 0) return false;
    return true;
  }
  int n = 2;
  while ((n + 1) * (n + 1) + n <= d * 2 / 3) ++n;  // short of the way: a loaded unit repeats late
  using namespace std::chrono;
  const auto start = steady_clock::now();
  if (Key(unit, key, "down") != 0) return false;
  const long spent = (long)duration_cast<milliseconds>(steady_clock::now() - start).count();
  const long hold = 200 + (n - 2) * 125 + 30 - spent;
  if (hold > 0) usleep((useconds_t)hold * 1000);
  return Key(unit, key, "up") == 0;
}

// Moves the cursor with the keys until its column (or row) is within `slack` of the target, each
// move seen on the screen before the next (a move the unit did not make fails); the cursor as
// the last screenshot shows it is left in *at. At most 40 moves: a loaded unit repeats a held
// key late, so a move may fall short and the next goes on from where it ended.
bool MoveCursor(const UnitProcess& unit, bool across, int target, int slack, Cursor* at)
{
  for (int step = 0; step < 40; ++step) {
    Screen s;
    if (!unit_run::TakeScreenshot(unit, "moving.png", &s)) return false;
    *at = FindCursor(s);
    if (at->x < 0) return false;
    const int d = target - (across ? at->x : at->row);
    if (abs(d) <= slack) return true;
    const char* key = across ? (d > 0 ? "east" : "west") : (d > 0 ? "south" : "north");
    if (!Press(unit, key, abs(d))) return false;
    // The next picture, with the cursor moved.
    const Cursor before = *at;
    Screen moved;
    if (!unit_run::TakeScreenshotUntil(unit, "moved.png", &moved, 30, [&](const Screen& t) {
          const Cursor c = FindCursor(t);
          return c.x != before.x || c.row != before.row;
        }))
      return false;
  }
  return false;
}

class SonarCursorUnit : public ::testing::Test {
 protected:
  static void SetUpTestSuite()
  {
    MUTEX_Init();
    H_DATABASE_vInit();
    ASSERT_TRUE(G_TRUETYPE_bInit());
  }
};

// Waits until the unit has processed another ping: the depth it reads ('IDEP') changes over
// the simulated bottom.
bool WaitForAPing(const UnitProcess& unit)
{
  const std::string first = unit.Status("IDEP")["IDEP"];
  return unit_run::Within(60, [&] { return unit.Status("IDEP")["IDEP"] != first; });
}

// Simulator chosen on the start-up options, as in the other unit tests; returns once the 2-D
// view has settled and its history fills the right of the picture, which *s then shows.
void StartInTwoDView(const UnitProcess& unit, Screen* s)
{
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("state", "4")) << "simulation" << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("view", "21")) << "the 2-D sonar view" << unit.Log();
  ASSERT_TRUE(unit_run::TakeScreenshotUntil(unit, "filled.png", s, 90, [](const Screen& t) {
    return TwoDView(t) && HistoryColumns(t) > 140;
  })) << "the history does not fill the right of the picture";
  ASSERT_TRUE(unit.StatusIs("view", "21")) << "the 2-D sonar view stays";
}

TEST_F(SonarCursorUnit, KeysPutTheCursorOnTheSimulatedBottomAndReadItsDepth)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  // The noise filter off, so that the bottom echo's strongest colour covers its top in every
  // column (with the default filter it shows in some columns only); the chart + 2-D view off
  // ('SVCO'), so that the unit settles in the full 2-D view; the unit is killed at the end.
  UnitProcess unit({"quit_sec", "300", "nodisclaimer"}, true, "SSNF=0 SVCO=0", true);
  Screen s;
  ASSERT_NO_FATAL_FAILURE(StartInTwoDView(unit, &s));
  unsigned char strongest[3];
  std::copy(StrongestColour(s), StrongestColour(s) + 3, strongest);

  // A cursor key puts the cursor on in the middle of the picture and the picture stands still.
  ASSERT_EQ(Key(unit, "east", "tap"), 0);
  Screen on, later;
  ASSERT_TRUE(unit_run::TakeScreenshotUntil(unit, "on.png", &on, 60, [](const Screen& t) {
    return FindCursor(t).x >= 0 && BarCells(t).size() >= 2;
  })) << "no cursor after the cursor key";
  ASSERT_TRUE(WaitForAPing(unit)) << "the sonar pings on";
  ASSERT_TRUE(unit_run::TakeScreenshot(unit, "later.png", &later));
  EXPECT_EQ(PictureChanges(on, later), 0) << "the picture scrolls under the cursor";
  const Cursor middle = FindCursor(on);
  EXPECT_NEAR(middle.x, (kPictureRight - 1) / 2, 2);
  const Reading first = ReadCell(on, BarCells(on)[0]);
  ASSERT_TRUE(first.read) << "cursor depth in the middle";
  // No history under it yet: no bottom depth.
  int echoInMiddle = 0;
  for (int y = kPictureTop; y < kPictureBottom; ++y) echoInMiddle += CursorEcho(on.at(middle.x, y));
  if (echoInMiddle == 0) {
    EXPECT_FALSE(ReadCell(on, BarCells(on)[1]).shown) << "a bottom depth without history";
  }

  // Onto the bottom echo in a column of history left of the depth scale's labels (the cross
  // stays clear of them).
  ASSERT_EQ(Key(unit, "east", "down"), 0);  // to the newest column, where the cursor stops
  usleep(2500 * 1000);
  ASSERT_EQ(Key(unit, "east", "up"), 0);
  Cursor at;
  ASSERT_TRUE(MoveCursor(unit, true, 700, 20, &at)) << "the cursor does not move across";
  const int column = at.x;
  Screen still;
  ASSERT_TRUE(unit_run::TakeScreenshot(unit, "across.png", &still));
  // The echo tops of the column and of two pings either side (a ping spans two columns), but
  // the column the cross's upright covers.
  // (A column a loaded machine left without a ping shows no echo and is passed over.)
  std::vector<int> tops;
  for (int x = column - 4; x <= column + 4; ++x)
    if (x != column + 1 && BottomEchoTop(still, x, strongest) > 0) tops.push_back(BottomEchoTop(still, x, strongest));
  if (tops.size() < 4u) {
    std::string seen;
    for (int x = column - 4; x <= column + 4; ++x) seen += " " + std::to_string(x) + ":" + std::to_string(BottomEchoTop(still, x, strongest));
    FAIL() << "no bottom echo in most columns about " << column << " (echo tops" << seen << "), kept in "
           << unit_run::KeepForReader(unit, "sonar-cursor", {"across.png", "moving.png", "moved.png", "filled.png"});
  }
  int echo = BottomEchoTop(still, column, strongest);
  if (echo <= 0) {
    // The cursor's own column got no ping: step to the nearest that did (the picture stands
    // still under the cursor, so the screenshot still shows it).
    int next = -1;
    for (int d = 1; d <= 4 && next < 0; ++d)
      for (int x : {column - d, column + d})
        if (next < 0 && x != column + 1 && BottomEchoTop(still, x, strongest) > 0) next = x;
    ASSERT_GE(next, 0) << "no bottom echo about column " << column;
    ASSERT_TRUE(MoveCursor(unit, true, next, 0, &at)) << "the cursor does not reach column " << next;
    echo = BottomEchoTop(still, at.x, strongest);
  }
  ASSERT_GT(echo, 0) << "no bottom echo in column " << at.x;
  ASSERT_TRUE(MoveCursor(unit, false, echo + 3, 2, &at)) << "the cursor does not reach row " << echo + 3;
  Screen onEcho;
  ASSERT_TRUE(unit_run::TakeScreenshotUntil(unit, "echo.png", &onEcho, 30, [&](const Screen& t) {
    const Cursor c = FindCursor(t);
    const auto cells = BarCells(t);
    return c.x == at.x && c.row == at.row && cells.size() >= 2 && ReadCell(t, cells[1]).read;
  })) << "no bottom depth under the cursor";
  const auto cells = BarCells(onEcho);
  const Reading cursor = ReadCell(onEcho, cells[0]), bottom = ReadCell(onEcho, cells[1]);
  ASSERT_TRUE(cursor.read && bottom.read);
  EXPECT_EQ(cursor.unit, first.unit);
  EXPECT_EQ(bottom.unit, first.unit);
  // The depth at the cursor grows with its row from the surface at the top of the picture, by
  // the middle's depth over the middle's row per row; on the echo it lies at the simulated
  // bottom's depths.
  const double perRow = first.value / middle.row;
  EXPECT_NEAR(cursor.value, perRow * at.row, 0.2);
  EXPECT_GE(cursor.Metres(), 6.0) << "the simulated bottom lies at 6 to 16 m";
  EXPECT_LE(cursor.Metres(), 16.5) << "the simulated bottom lies at 6 to 16 m";
  // The bottom depth of the column lies where the echo is drawn about there: the unit's best
  // depth of a ping may come from a ping or two before of either beam, and the depth it detects
  // and the row where the echo's strongest colour starts lie up to half a metre apart.
  const auto [lo, hi] = std::minmax_element(tops.begin(), tops.end());
  const double metresPerRow = first.Metres() / middle.row;
  EXPECT_GE(bottom.Metres(), metresPerRow * *lo - 0.5) << "echo from row " << *lo;
  EXPECT_LE(bottom.Metres(), metresPerRow * *hi + 0.5) << "echo down to row " << *hi;

  // EXIT takes the cursor off and the picture scrolls again.
  ASSERT_EQ(Key(unit, "exit", "tap"), 0);
  Screen off, after;
  ASSERT_TRUE(unit_run::TakeScreenshotUntil(unit, "off.png", &off, 60,
                                            [](const Screen& t) { return FindCursor(t).x < 0; }))
      << "the cursor stays after EXIT";
  EXPECT_TRUE(unit_run::TakeScreenshotUntil(unit, "after.png", &after, 60,
                                            [&](const Screen& t) { return PictureChanges(off, t) > 1000; }))
      << "the picture stands still after EXIT";
  const std::string log = unit.Log();
  EXPECT_EQ(log.find("runtime error"), std::string::npos);
  EXPECT_EQ(log.find("AddressSanitizer"), std::string::npos);
}

}  // namespace
