// Shared set-up of the terrain library tests: a host root, datasets of the terrain generator
// written once per run under it, the block cache and load buffer over test memory, file helpers
// and the outside programs that check the codecs.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "CDatasetMgr.h"
#include "DamBlock.h"
#include "gen_terrain.h"
#include "hp_path.h"
#include "temp_dir.h"

namespace dam_test {

typedef std::vector<uint8_t> Bytes;

inline const std::string& Root()
{
  static const std::string& root = *new std::string([] {
    std::string r = test_support::MakeTempDir("dam");
    HP_SetRoot(r.c_str());
    const std::string data = r + "/usr/korvel";
    setenv("KORVEL_CWD", data.c_str(), 1);
    std::filesystem::create_directories(data);
    return r;
  }());
  return root;
}

// Card files are named by board paths, which the platform maps under the root.
inline std::string Real(const std::string& boardPath)
{
  Root();
  return HP_Path(boardPath.c_str());
}

// A fresh directory, as a board path ending in '/'.
inline std::string NewDir(const std::string& name)
{
  const std::string d = "/mnt/damtest/" + name + "/";
  std::filesystem::remove_all(Real(d));
  std::filesystem::create_directories(Real(d));
  return d;
}

inline Bytes ReadReal(const std::string& path)
{
  std::ifstream f(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}
inline void WriteReal(const std::string& path, const Bytes& b)
{
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write((const char*)b.data(), (std::streamsize)b.size());
}
inline Bytes Read(const std::string& board) { return ReadReal(Real(board)); }
inline void Write(const std::string& board, const Bytes& b) { WriteReal(Real(board), b); }

inline void Set16(Bytes& b, size_t at, uint32_t v) { b[at] = (uint8_t)v, b[at + 1] = (uint8_t)(v >> 8); }
inline void Set32(Bytes& b, size_t at, uint32_t v)
{
  for (int i = 0; i < 4; i++) b[at + i] = (uint8_t)(v >> (8 * i));
}
inline uint32_t Get32(const Bytes& b, size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | (uint32_t)b[at + 3] << 24; }
inline uint16_t Get16(const Bytes& b, size_t at) { return (uint16_t)(b[at] | b[at + 1] << 8); }
inline void SetF64(Bytes& b, size_t at, double d)
{
  uint64_t u;
  memcpy(&u, &d, 8);
  for (int i = 0; i < 8; i++) b[at + i] = (uint8_t)(u >> (8 * i));
}

// The board path of a charts directory holding a generated dataset (key names the variant),
// written once per run.
inline std::string Lake(const std::string& key, const gen_terrain::Options& o = {})
{
  static std::map<std::string, std::string>& made = *new std::map<std::string, std::string>;
  auto it = made.find(key);
  if (it != made.end()) return it->second;
  const std::string dir = NewDir("lake-" + key) + "CHARTS/";
  std::string error;
  EXPECT_TRUE(gen_terrain::Write(Real(dir), o, &error)) << error;
  made[key] = dir;
  return dir;
}

// A copy of a generated dataset that a test may change.
inline std::string LakeCopy(const std::string& name, const gen_terrain::Options& o = {})
{
  const std::string from = Lake(o.supertiles ? "supertiles" : "plain", o);
  const std::string to = NewDir(name) + "CHARTS/";
  std::filesystem::copy(Real(from), Real(to), std::filesystem::copy_options::recursive);
  return to;
}

// Runs a shell command line; its exit status.
inline int Run(const std::string& command) { return system((command + " >/dev/null 2>&1").c_str()); }

// The pixels of a binary PNM picture (P5 or P6) written by an outside program.
inline Bytes PnmPixels(const std::string& path, int* w = nullptr, int* h = nullptr)
{
  const Bytes f = ReadReal(path);
  size_t at = 2;
  int v[3] = {0, 0, 0};
  for (int k = 0; k < 3; k++) {
    while (at < f.size() && (isspace(f[at]) || f[at] == '#')) {
      if (f[at] == '#')
        while (at < f.size() && f[at] != '\n') at++;
      else
        at++;
    }
    while (at < f.size() && isdigit(f[at])) v[k] = v[k] * 10 + (f[at++] - '0');
  }
  at++;
  if (w) *w = v[0];
  if (h) *h = v[1];
  return at <= f.size() ? Bytes(f.begin() + (long)at, f.end()) : Bytes();
}

inline void WritePnm(const std::string& path, const Bytes& px, int w, int h, int comps)
{
  std::string head = (comps == 3 ? "P6\n" : "P5\n") + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
  Bytes f(head.begin(), head.end());
  f.insert(f.end(), px.begin(), px.end());
  WriteReal(path, f);
}

// The library set up over test memory: a block cache of `blocks` entries of 4096 bytes and a
// 1 MiB load buffer; the generated dataset open with its tiles' directory as data path.
class Terrain : public ::testing::Test {
 protected:
  void SetUp() override
  {
    Root();
    DatasetMgr_DatasetMgr(&gDatasetMgr);
    Cache(1024);
    ASSERT_EQ(1, InitLoadBuffer((U32)loadBuffer.size(), loadBuffer.data()));
  }
  void TearDown() override
  {
    DatasetMgr_CloseDataset(&gDatasetMgr);
    ReleaseLoadBuffer();
    ReleaseBlockCache();
  }
  void Cache(int blocks)
  {
    ReleaseBlockCache();
    cache.assign((size_t)blocks * 4096, 0);
    ASSERT_EQ((S64)blocks * 4096, InitBlockCache(blocks, 4096, cache.data()));
  }
  // Opens charts + name + ".DDS" and points the data path at its "3D/".
  bool Open(const std::string& charts, const std::string& name = "LAKE")
  {
    if (!DatasetMgr_OpenDataset(&gDatasetMgr, (charts + name + ".DDS").c_str())) return false;
    snprintf(gDatasetMgr.dataPath, sizeof gDatasetMgr.dataPath, "%s3D/", charts.c_str());
    return true;
  }
  DamTile* Loaded(int tile)
  {
    return DatasetMgr_LoadTile(&gDatasetMgr, tile) ? DatasetMgr_Tile(&gDatasetMgr, tile) : nullptr;
  }
  std::vector<U8> cache;
  std::vector<U8> loadBuffer = std::vector<U8>(1 << 20);
};

}  // namespace dam_test
