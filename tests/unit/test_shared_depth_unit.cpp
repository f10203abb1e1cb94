// Shared depth data on the running unit: a card holding packages of shared tiles (made by
// Info-ZIP's zip, the tiles' soundings enciphered by the openssl tool under the key file the
// unit reads from /etc/korvel) is inserted with korvel-hostctl while a GPS on port 2 gives a
// fixed position. Taking the card as the live map's save location unpacks the packages in
// place: the tiles stand in the card's "dqsocial" directory byte for byte, the packages are gone,
// the names that are no packages stay untouched, and no command is run for it. With the card's
// zero-line layer the live map then loads the shared soundings inside its box. The chart view
// then frames the shared tiles around the boat: at 32 m a pixel (the default scale) as zoom-15
// tiles, compared with a reviewed picture (tests/golden/nav); at 512 m a pixel as their zoom-12
// tile, and past 800 m a pixel not at all. ORNAX_UPDATE_GOLDEN=1 keeps a screenshot as the new
// reference once two in a row agree.
#include <gtest/gtest.h>
#include <png.h>

#include <ctype.h>
#include <math.h>
#include <string.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "source_path.h"
#include "temp_dir.h"
#include "uart_fixture.h"
#include "unit_gps.h"
#include "unit_run.h"
#include "unit_screen.h"

namespace shared_depth_unit {
namespace {

namespace fs = std::filesystem;
using unit_run::UnitProcess;
using unit_run::UnitScreen;

// The test's own key (the FIPS-197 256-bit example key), as the key file holds it.
const char* const kKeyHex = "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4";
// The boat: inside one zoom-15 tile, away from its edges.
constexpr double kLat = 45.0100, kLon = -89.9900;

// ---- tiles and packages ----
void TileOf(double lat, double lon, int zoom, int* x, int* y)
{
  const double a = ldexp(1.0, zoom - 1), s = sin(lat * M_PI / 180.0);
  *x = (int)(a * (1.0 + lon / 180.0));
  *y = (int)((1.0 - log((1.0 + s) / (1.0 - s)) / (2.0 * M_PI)) * a);
}

std::string TileName(int x, int y)
{
  char name[16];
  snprintf(name, sizeof name, "%04X%04X.dqs", x, y);
  return name;
}

std::string Read(const std::string& path)
{
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

void Put32(std::string& b, size_t at, unsigned v)
{
  for (int i = 0; i < 4; i++) b[at + i] = (char)(v >> (8 * i));
}

bool Shell(const std::string& cmd) { return system(cmd.c_str()) == 0; }

// The samples of a tile (latitude step, longitude step, depth in tenths of a metre): a diagonal
// from its south-east towards its north-west, 2 m deep and more.
std::vector<std::array<unsigned, 3>> Samples(int seed)
{
  std::vector<std::array<unsigned, 3>> v;
  for (int i = 0; i < 40 + seed; i++) v.push_back({(unsigned)(1000 * i + seed), (unsigned)(60000 - 1000 * i), (unsigned)(20 + i)});
  return v;
}

// A tile file: version 20, a revision, then the payload (a header of 24 bytes and the samples)
// enciphered by the openssl tool in CBC mode with a zero vector over its whole blocks, a last
// partial block left plain.
std::string TileFile(const std::string& work, int seed)
{
  const std::vector<std::array<unsigned, 3>> samples = Samples(seed);
  const size_t n = samples.size();
  std::string payload(24 + 6 * n, '\0');
  Put32(payload, 16, (unsigned)n);
  const float scale = 0.1f;
  memcpy(&payload[20], &scale, 4);
  for (size_t i = 0; i < n; i++)
    for (int k = 0; k < 3; k++)
      payload[24 + 6 * i + 2 * k] = (char)samples[i][k], payload[25 + 6 * i + 2 * k] = (char)(samples[i][k] >> 8);
  const size_t whole = payload.size() / 16 * 16;
  Write(work + "/plain", payload.substr(0, whole));
  if (!Shell(std::string("openssl enc -aes-256-cbc -nopad -K ") + kKeyHex + " -iv 00000000000000000000000000000000 -in '" +
             work + "/plain' -out '" + work + "/cipher'"))
    return "";
  std::string out(8, '\0');
  Put32(out, 0, 20);
  Put32(out, 4, 3);
  return out + Read(work + "/cipher") + payload.substr(whole);
}

// The north-west corner of zoom-15 tile (x, y).
void Corner(int x, int y, double* lat, double* lon)
{
  const double a = ldexp(1.0, -14), b = exp((1.0 - a * y) * 2.0 * M_PI);
  *lat = asin((b - 1.0) / (b + 1.0)) * 180.0 / M_PI;
  *lon = (a * x - 1.0) * 180.0;
}

// The samples of tile (x, y) made from seed that lie in the live map's load box, 1074 m on a
// side about (lat, lon), grown by `margin` metres on every side (shrunk for a negative margin).
int InLoadBox(int x, int y, int seed, double lat, double lon, double margin)
{
  const double perMetre = 1.0 / 111177.4733520388, half = (537.0 + margin) * perMetre;
  const double halfLon = half / cos(lat * M_PI / 180.0);
  double north, west, south, east;
  Corner(x, y, &north, &west);
  Corner(x + 1, y + 1, &south, &east);
  int n = 0;
  for (const auto& v : Samples(seed)) {
    const double sLat = south + v[0] * (north - south) / 65535, sLon = west + v[1] * (east - west) / 65535;
    n += fabs(sLat - lat) <= half && fabs(sLon - lon) <= halfLon;
  }
  return n;
}

// ---- screens ----
// The chart pane outside the readout column and the bottom bar, which change by themselves.
bool InPane(int x, int y) { return y < 440 && !(x < 180 && y >= 250); }

bool PaneSame(const UnitScreen& a, const UnitScreen& b)
{
  if (a.width != b.width || a.height != b.height || a.width == 0) return false;
  for (int y = 0; y < a.height; y++)
    for (int x = 0; x < a.width; x++)
      if (InPane(x, y) && !a.Same(x, y, b.at(x, y))) return false;
  return true;
}

// The frames' colour as the screen shows it.
const unsigned char kFrame[3] = {255, 0, 0};

// Frame pixels within 100 pixels of the boat, which the chart keeps in the pane's middle.
int FramePixels(const UnitScreen& s)
{
  int n = 0;
  for (int y = 140; y < 340 && y < s.height; y++)
    for (int x = 300; x < 500 && x < s.width; x++) n += s.Same(x, y, kFrame);
  return n;
}

using unit_run::ConfirmationShown;

std::string GoldenPath(const std::string& name)
{
  return source_path::Source(ORNAX_FIXTURES_DIR) + "/../golden/nav/" + name + ".png";
}

bool Updating()
{
  const char* update = getenv("ORNAX_UPDATE_GOLDEN");
  return update && update[0] == '1';
}

bool WriteReference(const std::string& path, UnitScreen s)
{
  for (int y = 0; y < s.height; y++)
    for (int x = 0; x < s.width; x++)
      if (!InPane(x, y)) {
        unsigned char* p = &s.rgb[3 * ((size_t)y * s.width + x)];
        p[0] = p[1] = p[2] = 128;
      }
  return unit_run::WritePng(path, s);
}

// The pane against its reference within two minutes (the chart draws in passes).
bool MatchesGolden(const UnitProcess& unit, const std::string& name)
{
  UnitScreen want, shot, before;
  if (!Updating() && !unit_run::ReadPng(GoldenPath(name), &want)) return false;
  const bool same = unit_run::Within(120, [&] {
    before = shot;
    if (!unit_run::TakeScreenshot(unit, name + ".png", &shot)) return false;
    return PaneSame(shot, Updating() ? before : want);
  });
  if (Updating() && same) {
    EXPECT_TRUE(WriteReference(GoldenPath(name), shot)) << name;
  }
  return same;
}

// The pane once two shots in a row agree and it shows `want` (the chart has been drawn at its
// scale); the shot left in *s.
bool SettledPane(const UnitProcess& unit, UnitScreen* s, const std::function<bool(const UnitScreen&)>& want)
{
  UnitScreen before;
  return unit_run::Within(120, [&] {
    before = *s;
    if (!unit_run::TakeScreenshot(unit, "settled.png", s)) return false;
    return PaneSame(*s, before) && want(*s);
  });
}

// Zoom keys until the chart scale 'SNCS' reads `scale`: one scale a press, each seen on 'SNCS'
// before the next; at most 20 presses.
bool ToScale(const UnitProcess& unit, int scale)
{
  for (int i = 0; i < 20; i++) {
    const std::string now = unit.Status("SNCS")["SNCS"];
    if (now.empty() || now == "-") return false;
    const int at = std::stoi(now);
    if (at == scale) return true;
    if (!unit_run::PressOnce(unit, at < scale ? "zoomout" : "zoomin", [&] { return unit.Status("SNCS")["SNCS"] != now; }))
      return false;
  }
  return false;
}

TEST(SharedDepthUnit, CardPackagesAreUnpackedInPlaceAndTheChartFramesTheirTiles)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit or tool not built";
  if (!Shell("command -v zip >/dev/null && command -v openssl >/dev/null")) GTEST_SKIP() << "zip or openssl missing";
  // The card: two packages of three tiles around the boat (deflated in the root, stored in the
  // live-map directory) and two names that are no packages.
  int bx, by;
  TileOf(kLat, kLon, 15, &bx, &by);
  const std::string card = test_support::MakeTempDir("ornax-shared-card");
  const std::string work = test_support::MakeTempDir("ornax-shared-work");
  fs::create_directories(card + "/dqdata");
  Write(card + "/.capacity", "1000000 500000\n");
  const std::map<std::string, std::string> tiles = {{TileName(bx, by), TileFile(work, 1)},
                                                    {TileName(bx + 1, by), TileFile(work, 2)},
                                                    {TileName(bx + 1, by + 1), TileFile(work, 3)}};
  for (const auto& [name, bytes] : tiles) {
    ASSERT_GT(bytes.size(), 8u) << "openssl";
    Write(work + "/" + name, bytes);
  }
  const std::string a = TileName(bx, by), b = TileName(bx + 1, by), c = TileName(bx + 1, by + 1);
  ASSERT_TRUE(Shell("cd '" + work + "' && zip -q -9 p1.zip " + a + " " + b + " && zip -q -0 p2.zip " + c));
  ASSERT_TRUE(Shell("cp '" + work + "/p1.zip' '" + card + "/dqs12345.zip' && cp '" + work + "/p2.zip' '" + card +
                    "/dqdata/DQS9abcdeZIP'"));
  // The zero-line layer of a lake card: with it the live map loads stored soundings, shared ones too.
  ASSERT_TRUE(Shell("'" + unit_run::BuildDir() + "/ornax-gen-lakecard' '" + card + "' --coastrim --zone 16 >/dev/null"));
  Write(card + "/dqsx1234.zip", "not a package");
  Write(card + "/dqs1234.zip", "too short a name");

  uart_test::Pty port2;
  UnitProcess unit({"quit_sec", "600", "nodisclaimer"}, true, "", false, [&](const std::string& root) {
    fs::create_directories(root + "/dev");
    fs::create_directories(root + "/etc/korvel");
    Write(root + "/etc/korvel/dqsocial.key", kKeyHex);
    chmod((root + "/etc/korvel/dqsocial.key").c_str(), 0400);
    port2.Open(root, "/dev/ttyO3");
  });
  ASSERT_GE(port2.master, 0);
  ASSERT_TRUE(unit.WaitTransducerChecked()) << unit.Log();
  EXPECT_EQ(unit.Key("exit"), 0);
  ASSERT_TRUE(unit.WaitForStatus("state", "3")) << unit.Log();
  unit_gps::GpsFixes gps(port2, kLat, kLon, 0.0);  // at rest
  ASSERT_TRUE(unit_run::Within(120, [&] {
    const std::string lat = unit.Status("ILTD")["ILTD"];
    return !lat.empty() && lat != "-";
  })) << "no fix" << unit.Log();
  ASSERT_TRUE(unit.StepToView("43")) << unit.Log();
  ASSERT_TRUE(unit.StatusIs("SNCS", "17", "SNCS")) << "the default scale: 32 m a pixel";

  // The card taken as the save location: its packages unpacked into "dqsocial".
  ASSERT_EQ(unit.Hostctl("card insert 0 '" + card + "' >/dev/null"), 0);
  ASSERT_TRUE(unit.WaitForStatus("CSD0", "1")) << unit.Log();
  const std::string base = card + "/dqsocial";
  const auto unpacked = [&] {
    std::map<std::string, std::string> now;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(base, ec)) now[e.path().filename()] = Read(e.path());
    return now;
  };
  ASSERT_TRUE(unit_run::Within(60, [&] { return unpacked() == tiles; })) << unit.Log();
  EXPECT_FALSE(fs::exists(card + "/dqs12345.zip"));
  EXPECT_FALSE(fs::exists(card + "/dqdata/DQS9abcdeZIP"));
  EXPECT_EQ(Read(card + "/dqsx1234.zip"), "not a package");
  EXPECT_EQ(Read(card + "/dqs1234.zip"), "too short a name");
  // The packages are taken when the card becomes the live map's log path, before it is told (the
  // telling may follow the last tile's unpacking by a moment on a loaded machine).
  std::string log;
  unit_run::Within(60, [&] { return (log = unit.Log()).find("active log path is /mnt/mmc0/dqdata/") != std::string::npos; });
  const size_t unzipped = log.find("unzipped 3 files"), path = log.find("active log path is /mnt/mmc0/dqdata/");
  EXPECT_NE(unzipped, std::string::npos) << log;
  EXPECT_NE(path, std::string::npos) << log;
  EXPECT_LT(unzipped, path);
  // The card as the new save location is told in a box, which Right confirms.
  UnitScreen s;
  ASSERT_TRUE(unit_run::TakeScreenshotUntil(unit, "box.png", &s, 60, ConfirmationShown)) << unit.root << "/box.png";
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] {
    return unit_run::TakeScreenshot(unit, "box-gone.png", &s) && !ConfirmationShown(s);
  })) << unit.root << "/box-gone.png";

  // The frames: the boat's tile whole, its eastern neighbour without the shared left edge, the
  // one south of that without the shared top edge.
  EXPECT_TRUE(MatchesGolden(unit, "shared_tiles_32m")) << "last in " << unit.root << "/shared_tiles_32m.png";
  // Farther out the frames are those of the zoom-12 tile holding the three, until past 800 m a
  // pixel none are drawn: each pane read once it holds and differs from the one before.
  UnitScreen at32, at512;
  ASSERT_TRUE(unit_run::TakeScreenshot(unit, "shared_32m.png", &at32));
  ASSERT_TRUE(ToScale(unit, 21)) << unit.Log();
  EXPECT_TRUE(SettledPane(unit, &at512, [&](const UnitScreen& t) { return !PaneSame(t, at32) && FramePixels(t) > 20; }))
      << "no zoom-12 frame at 512 m a pixel: " << unit.root << "/settled.png";
  ASSERT_TRUE(ToScale(unit, 22)) << unit.Log();
  ASSERT_TRUE(SettledPane(unit, &s, [&](const UnitScreen& t) { return !PaneSame(t, at512); })) << unit.root << "/settled.png";
  EXPECT_EQ(FramePixels(s), 0) << "frames past 800 m a pixel: " << unit.root << "/settled.png";

  // No command of the unit's host was asked for, and no script was written. The root's own path
  // and its parents (random names of the test's directories) are left out of the search.
  std::istringstream journal(Read(unit.root + "/tmp/host-commands.log"));
  for (std::string line; std::getline(journal, line);) {
    std::string lower;
    std::istringstream words(line);
    for (std::string w; words >> w;) {
      if (unit.root.compare(0, w.size(), w) == 0) continue;
      if (w.compare(0, unit.root.size(), unit.root) == 0) w = w.substr(unit.root.size());
      lower += w + " ";
    }
    for (char& ch : lower) ch = (char)tolower((unsigned char)ch);
    EXPECT_TRUE(lower.find("dq") == std::string::npos && lower.find("zip") == std::string::npos) << line;
  }
  EXPECT_FALSE(fs::exists(unit.root + "/usr/korvel/sbin/dqdz.sh"));
  EXPECT_EQ(unit.Stop(), 2) << unit.Log();

  // The soundings the live map loaded around the boat when the card became its log path: those
  // of the shared tiles inside its load box (the box's centre, the chart's, within 30 m of the
  // boat's), read from the tiles that exist.
  const std::string done = unit.Log();
  EXPECT_NE(done.find("has social data"), std::string::npos);
  EXPECT_NE(done.find("DD cLoadTilePath /mnt/mmc0/dqsocial/" + a), std::string::npos) << done;
  EXPECT_NE(done.find("file does not exist"), std::string::npos) << "the box reaches tiles not shared";
  const size_t at = done.find("Load duration: ", done.find("has social data"));
  ASSERT_NE(at, std::string::npos) << done;
  int ms = -1, shared = -1;
  ASSERT_EQ(sscanf(done.c_str() + at, "Load duration: %d, N: %d", &ms, &shared), 2) << done.substr(at, 80);
  int least = 0, most = 0;
  const int seeds[] = {1, 2, 3};
  const int xs[] = {bx, bx + 1, bx + 1}, ys[] = {by, by, by + 1};
  for (int k = 0; k < 3; k++) {
    least += InLoadBox(xs[k], ys[k], seeds[k], kLat, kLon, -30);
    most += InLoadBox(xs[k], ys[k], seeds[k], kLat, kLon, 30);
  }
  ASSERT_GT(least, 10);
  EXPECT_GE(shared, least);
  EXPECT_LE(shared, most);
  EXPECT_EQ(unit.Log().find("runtime error"), std::string::npos);
  EXPECT_EQ(unit.Log().find("AddressSanitizer"), std::string::npos);
  test_support::RemoveTree(card);
  test_support::RemoveTree(work);
}

}  // namespace
}  // namespace shared_depth_unit
