// Test support of the live depth mapping: one host root per test program with the data
// directory inside it, emptied before every test; log files built byte by byte as a card would
// carry them; cards in the host's card directories.
#pragma once

#include <dirent.h>
#include <gtest/gtest.h>
#include <png.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "dd_sd.h"
#include "empty_database.h"
#include "h_safefile.h"
#include "hp_path.h"
#include "lsvc_fixture.h"
#include "source_path.h"
#include "temp_dir.h"
#include "u_datafilemng.h"
#include "u_socialdatamng.h"

namespace dpl_test {

using Bytes = std::vector<unsigned char>;

inline std::string& Root()
{
  static std::string root;
  if (root.empty()) {
    root = test_support::MakeTempDir("ornax-dpl");
    HP_SetRoot(root.c_str());
    setenv("KORVEL_CWD", (root + "/usr/korvel").c_str(), 1);
    mkdir((root + "/usr").c_str(), 0755);
    mkdir((root + "/usr/korvel").c_str(), 0755);
    mkdir((root + "/mnt").c_str(), 0755);
  }
  return root;
}

inline std::string Internal() { return Root() + "/usr/korvel/dqdata"; }
inline std::string CardDir(int slot) { return Root() + "/dev/mmcblk" + std::to_string(slot == 0 ? 0 : 2) + "p1"; }
inline std::string CardData(int slot) { return CardDir(slot) + "/dqdata"; }

inline Bytes ReadBytes(const std::string& path)
{
  std::ifstream f(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), {});
}

inline void WriteBytes(const std::string& path, const Bytes& bytes)
{
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write((const char*)bytes.data(), (std::streamsize)bytes.size());
}

inline bool Exists(const std::string& path)
{
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

inline long SizeOf(const std::string& path)
{
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? (long)st.st_size : -1;
}

inline unsigned ModeOf(const std::string& path)
{
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? (unsigned)(st.st_mode & 07777) : 0;
}

// Names in a directory, sorted.
inline std::vector<std::string> List(const std::string& dir)
{
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (struct dirent* e = readdir(d))
      if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Every file of a directory with its bytes.
inline std::map<std::string, Bytes> Snapshot(const std::string& dir)
{
  std::map<std::string, Bytes> files;
  for (const std::string& n : List(dir)) files[n] = ReadBytes(dir + "/" + n);
  return files;
}

inline void Shell(const std::string& cmd) { ASSERT_EQ(0, system(cmd.c_str())) << cmd; }

// ---- Log bytes, written field by field as the stored format has them ----

inline void Put32(Bytes& b, size_t at, uint32_t v)
{
  if (b.size() < at + 4) b.resize(at + 4);
  for (int i = 0; i < 4; i++) b[at + i] = (unsigned char)(v >> (8 * i));
}
inline void PutD(Bytes& b, size_t at, double d)
{
  uint64_t v;
  memcpy(&v, &d, 8);
  Put32(b, at, (uint32_t)v);
  Put32(b, at + 4, (uint32_t)(v >> 32));
}
inline void PutF(Bytes& b, size_t at, float f)
{
  uint32_t v;
  memcpy(&v, &f, 4);
  Put32(b, at, v);
}
inline uint32_t Get32(const Bytes& b, size_t at)
{
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | ((uint32_t)b[at + 3] << 24);
}
inline double GetD(const Bytes& b, size_t at)
{
  uint64_t v = Get32(b, at) | (uint64_t)Get32(b, at + 4) << 32;
  double d;
  memcpy(&d, &v, 8);
  return d;
}
inline float GetF(const Bytes& b, size_t at)
{
  uint32_t v = Get32(b, at);
  float f;
  memcpy(&f, &v, 4);
  return f;
}

// A place for the loads and deletions of the tests, and a metre in degrees of latitude there.
constexpr double kLat = 57.8, kLon = 11.6;
constexpr double kDegPerM = 1.0 / 111177.4733520388;

struct Sounding {
  double lat, lon;
  float dpt, hard = -1.0f, weed = -1.0f;
  uint32_t ms = 0;
};

// n soundings along a line from the start, each with its own depth, hardness and vegetation.
inline std::vector<Sounding> Track(int n, double lat0 = 57.8, double lon0 = 11.6)
{
  std::vector<Sounding> t;
  for (int i = 0; i < n; i++)
    t.push_back({lat0 + 0.0001 * i, lon0 - 0.0002 * i, 10.0f + 0.5f * (float)i, 100.0f + (float)i, 2.0f * (float)i});
  return t;
}

// A log of the given version and mask with a correct header (box of the soundings, count and
// check value) unless told otherwise.
struct LogSpec {
  uint32_t version = 11;
  uint32_t ts = 1614888000;  // 4 March 2021 20:00 UTC
  uint32_t hasBB = 1;
  unsigned mask = 7;
  bool badCheck = false;
  std::optional<int32_t> count = {};  // the header's count, when not the number of soundings
};

inline Bytes Log(const std::vector<Sounding>& soundings, const LogSpec& spec = {})
{
  double latMax = -90, latMin = 90, lonMax = -180, lonMin = 180;
  for (const Sounding& s : soundings) {
    latMax = std::max(latMax, s.lat), latMin = std::min(latMin, s.lat);
    lonMax = std::max(lonMax, s.lon), lonMin = std::min(lonMin, s.lon);
  }
  Bytes b;
  Put32(b, 0, spec.version);
  Put32(b, 4, spec.ts);
  Put32(b, 8, 10);
  Put32(b, 12, spec.hasBB);
  PutD(b, 16, latMax), PutD(b, 24, latMin), PutD(b, 32, lonMax), PutD(b, 40, lonMin);
  uint32_t check = U_DQFORMAT_u32CheckValue(spec.ts, latMax, latMin, lonMax, lonMin);
  Put32(b, 48, spec.badCheck ? check + 1 : check);
  Put32(b, 52, spec.count ? (uint32_t)*spec.count : (uint32_t)soundings.size());
  if (spec.version == 11) {
    b.resize(64, 0);
    b[59] = (unsigned char)spec.mask;
    PutF(b, 60, 1.0f);
  }
  for (const Sounding& s : soundings) {
    size_t at = b.size();
    PutD(b, at, s.lat), PutD(b, at + 8, s.lon), PutF(b, at + 16, s.dpt);
    if (spec.version != 11) continue;
    at += 20;
    const float fields[8] = {0, s.hard, s.weed, 0, 0, 0, 0, 0};
    for (int bit = 0; bit < 8; bit++) {
      if (!(spec.mask & (1u << bit))) continue;
      if (bit == 0) {
        Put32(b, at, s.ms);
      } else {
        PutF(b, at, fields[bit]);
      }
      at += 4;
    }
  }
  return b;
}

// The soundings of a log file as written by the store (32-byte records from offset 64).
inline std::vector<Sounding> Records(const Bytes& b)
{
  std::vector<Sounding> out;
  for (size_t at = 64; at + 32 <= b.size(); at += 32)
    out.push_back(
        {GetD(b, at), GetD(b, at + 8), GetF(b, at + 16), GetF(b, at + 24), GetF(b, at + 28), Get32(b, at + 20)});
  return out;
}

// ---- Cards ----

// A card in the slot, mounted as the card task mounts it; protect: read-only.
inline void InsertCard(int slot, bool protect = false)
{
  const std::string host = slot == 0 ? "mmc0" : "mmc2", block = slot == 0 ? "mmcblk0" : "mmcblk2";
  const std::string entry = Root() + "/sys/class/mmc_host/" + host + "/" + host + ":0001";
  Shell("mkdir -p " + entry + "/block/" + block + " " + CardDir(slot) + " " + Root() + "/mnt/mmc0 " + Root() +
        "/mnt/mmc1");
  WriteBytes(entry + "/cid", Bytes{'0', '1', '\n'});
  WriteBytes(entry + "/type", Bytes{'S', 'D', '\n'});
  if (protect) WriteBytes(CardDir(slot) + "/.write-protect", {});
  WriteBytes(Root() + "/dev/" + block, {});
  ASSERT_TRUE(DD_SD_bInitCard((U8)slot));
}

inline void RemoveCard(int slot)
{
  DD_SD_vUmount((U8)slot);
  const std::string block = slot == 0 ? "mmcblk0" : "mmcblk2";
  Shell("rm -rf " + CardDir(slot) + " " + Root() + "/dev/" + block + " " + Root() + "/sys/class/mmc_host");
}

// The local date text of a time as dated logs are named.
inline std::string DateText(time_t t)
{
  struct tm tm;
  localtime_r(&t, &tm);
  char s[16];
  snprintf(s, sizeof s, "%02d%02d%02d", tm.tm_year > 100 ? tm.tm_year - 100 : tm.tm_year, tm.tm_mon + 1, tm.tm_mday);
  return s;
}
inline std::string Today() { return DateText(time(nullptr)); }

// Runs f with the program's standard output captured; the text written.
template <typename F>
std::string Logged(F&& f)
{
  testing::internal::CaptureStdout();
  f();
  return testing::internal::GetCapturedStdout();
}

// ---- Shoreline and shared data handed out by the test ----

struct Point {
  double lat, lon;
  float dpt, bt;
};

struct Sources {
  bool coastrim = false, social = false;
  std::vector<std::vector<Point>> tiles;  // shared tiles: depths, and shoreline points below 0.1 m
  std::vector<Point> shoreline;          // the card's shoreline points
  size_t nextTile = 0;
  int enumerations = 0, prepares = 0, sharedShorelineWalks = 0;
  double box[4] = {};
};

inline Sources& Fake()
{
  static Sources s;
  return s;
}

inline const DATAFILEMNG_SOURCES* FakeSources()
{
  static const DATAFILEMNG_SOURCES calls = {
      .pfnCoastrimSLAviable = []() -> BOOLEAN { return Fake().coastrim; },
      .pfnPrepareSLTiling = [](double a, double b, double c, double d) -> BOOLEAN {
        Fake().prepares++;
        Fake().box[0] = a, Fake().box[1] = b, Fake().box[2] = c, Fake().box[3] = d;
        return Fake().coastrim && !Fake().shoreline.empty();
      },
      .pfnGetSL = [](double* lat, double* lon, float* dpt, float* bt, S32 index, S32 size) -> S32 {
        S32 n = 0;
        for (const Point& p : Fake().shoreline) {
          if (index + n >= size) break;
          lat[index + n] = p.lat, lon[index + n] = p.lon, dpt[index + n] = p.dpt, bt[index + n] = p.bt;
          n++;
        }
        return n;
      },
      .pfnHasDQSocialData = []() -> BOOLEAN { return Fake().social; },
      .pfnEnumerateTiles = [](double, double, double, double) -> S32 {
        Fake().nextTile = 0;
        Fake().enumerations++;
        return (S32)Fake().tiles.size();
      },
      .pfnLoadNextTileFile = [](double* lat, double* lon, float* dpt, float* bt, S32* index, S32 size,
                                BOOLEAN bGetSL) -> BOOLEAN {
        Sources& f = Fake();
        if (f.nextTile >= f.tiles.size()) return FALSE;
        if (bGetSL && f.nextTile == 0) f.sharedShorelineWalks++;
        for (const Point& p : f.tiles[f.nextTile]) {
          if ((p.dpt < 0.1f) != (bGetSL != 0) || *index >= size) continue;
          lat[*index] = p.lat, lon[*index] = p.lon, dpt[*index] = p.dpt, bt[*index] = p.bt;
          (*index)++;
          if (bGetSL) SocialDataMng.nSLcnt++;
        }
        return ++f.nextTile < f.tiles.size();
      },
  };
  return &calls;
}

class Store : public ::testing::Test {
 protected:
  void SetUp() override
  {
    Root();
    lsvc_test::InitServiceLayer();
    db_test::EmptyDatabase();
    Shell("rm -rf " + Internal() + " " + Root() + "/usr/korvel/dq_sim");
    H_SAFEFILE_lCutPowerAfterForTest(-1);
    U_DATAFILEMNG_vSetSimulationMode(FALSE);
    Fake() = Sources{};
    U_DATAFILEMNG_vSetSourcesForTest(FakeSources());
    U_DATAFILEMNG_vInit();
  }
  void TearDown() override
  {
    H_SAFEFILE_lCutPowerAfterForTest(-1);
    if (Exists(CardDir(0))) RemoveCard(0);  // also after a test that stopped half-way
    U_DATAFILEMNG_vSetSimulationMode(FALSE);
    U_DATAFILEMNG_vInit();  // closes what a test left open
    U_DATAFILEMNG_vSetSourcesForTest(nullptr);
  }
};

// What f printed on the console.
template <typename F>
std::string Printed(F&& f)
{
  testing::internal::CaptureStdout();
  f();
  fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

// A square RGBA picture of 'side' pixels against the reviewed tests/golden/dpl/<name>.png
// (ORNAX_UPDATE_GOLDEN=1 writes it anew).
inline ::testing::AssertionResult MatchesGolden(const std::vector<png_byte>& rgba, int side, const char* name)
{
  const std::string path = source_path::Source("tests/golden/dpl") + "/" + name + ".png";
  png_image img = {};
  img.version = PNG_IMAGE_VERSION;
  img.width = img.height = (png_uint_32)side;
  img.format = PNG_FORMAT_RGBA;
  const char* update = getenv("ORNAX_UPDATE_GOLDEN");
  if (update && update[0] == '1') {
    if (!png_image_write_to_file(&img, path.c_str(), 0, rgba.data(), 0, nullptr))
      return ::testing::AssertionFailure() << "cannot write " << path;
    return ::testing::AssertionSuccess();
  }
  png_image in = {};
  in.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&in, path.c_str()))
    return ::testing::AssertionFailure() << "missing " << path << " (ORNAX_UPDATE_GOLDEN=1 writes it)";
  in.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> want(PNG_IMAGE_SIZE(in));
  if (in.width != (png_uint_32)side || in.height != (png_uint_32)side || !png_image_finish_read(&in, nullptr, want.data(), 0, nullptr))
    return ::testing::AssertionFailure() << "cannot read " << path;
  size_t differing = 0;
  for (size_t i = 0; i < want.size(); i += 4)
    if (memcmp(&want[i], &rgba[i], 4) != 0) differing++;
  if (differing) return ::testing::AssertionFailure() << differing << " pixels differ from " << path;
  return ::testing::AssertionSuccess();
}

}  // namespace dpl_test
