// Lake-map card trees for the chart-select tests, written byte by byte in the cards' formats:
// "setup.bin", the metadata file, the info text, "partial.txt" and "lakelist.txt" of a layer
// directory under the slot roots of the test's host root.
#pragma once

#include <stdio.h>
#include <string.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hp_path.h"

namespace card_tree {

namespace fs = std::filesystem;

inline std::string Real(const std::string& boardPath) { return HP_Path(boardPath.c_str()); }

inline void Clear(const std::string& boardPath)
{
  const fs::path p = Real(boardPath);
  std::error_code ec;
  if (fs::is_symlink(p, ec)) fs::remove(p, ec);
  fs::remove_all(p, ec);
  fs::create_directories(p, ec);
}

inline void Write(const std::string& boardPath, const std::string& bytes)
{
  fs::create_directories(fs::path(Real(boardPath)).parent_path());
  std::ofstream(Real(boardPath), std::ios::binary) << bytes;
}

inline void Le32(std::string* b, unsigned v)
{
  for (int i = 0; i < 4; i++) b->push_back((char)(v >> (8 * i)));
}

inline void LeDouble(std::string* b, double d)
{
  unsigned long long u;
  memcpy(&u, &d, sizeof u);
  Le32(b, (unsigned)u);
  Le32(b, (unsigned)(u >> 32));
}

// The fields of one layer's metadata file.
struct Meta {
  std::string lake = "Lake Delvora,Ornax,MN";
  std::string descriptor = "SI Mosaic";
  std::string type = "SI";
  std::string version = "V25";
  std::string layerId = "PL-0001";
  std::string groupLakeId = "G-42";
  int priority = 4;
  unsigned acres = 1234;
  double lat = 46.5, lon = -94.25;
};

inline std::string MetaBytes(const Meta& m)
{
  std::string b;
  for (int i = 0; i < 2; i++) Le32(&b, 0x00AA0000u), Le32(&b, 7);
  const std::string texts[9] = {"", "head", m.lake, m.descriptor, m.type, "x", m.version, m.layerId, m.groupLakeId};
  for (unsigned f = 1; f <= 8; f++) {
    Le32(&b, f << 16 | (unsigned)texts[f].size());
    b += texts[f];
  }
  for (unsigned f = 9; f <= 19; f++) Le32(&b, f << 16 | 1), b += "s";
  Le32(&b, 1), Le32(&b, 77);  // group id
  Le32(&b, 2), Le32(&b, 1);   // display type
  Le32(&b, 3), Le32(&b, (unsigned)m.priority);
  Le32(&b, 4), Le32(&b, m.acres);
  Le32(&b, 5), Le32(&b, 0);
  Le32(&b, 6), LeDouble(&b, m.lon);
  Le32(&b, 7), LeDouble(&b, m.lat);
  Le32(&b, 8), Le32(&b, 0);
  Le32(&b, 9), Le32(&b, 0);
  return b;
}

inline std::string SetupBytes(const char* prefix = "TV")
{
  std::string b;
  Le32(&b, 15), Le32(&b, 3);
  b += std::string(prefix) + "XX";
  b += std::string("CARDNAME\0\0\0\0", 12);
  return b;
}

// A layer directory "<dir>/tvalemap" with its setup, metadata and info files.
inline void Layer(const std::string& dir, const Meta& m, const char* prefix = "TV")
{
  const std::string t = dir + "/tvalemap/";
  Write(t + "setup.bin", SetupBytes(prefix));
  Write(t + prefix + "mdata.bin", MetaBytes(m));
  Write(t + prefix + "minfo.txt", m.lake + "\r\nline2\r\n" + m.type + "\r\nl4\r\nl5\r\nCard\r\n");
}

}  // namespace card_tree
