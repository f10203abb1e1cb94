// Little-endian byte writers shared by the lake-card writers (private to the lakecard-writer library).
#pragma once

#include <string.h>

#include <fstream>
#include <string>
#include <vector>

namespace lakecard_bytes {

using Bytes = std::vector<unsigned char>;

// Builds binary records by appending to a byte vector, integers low byte first, and writes the
// finished vector out in one go. Fields land in call order with no padding between them; put32 of
// 258 adds 02 01 00 00.
inline void put32(Bytes& b, long v)
{
  const unsigned long u = (unsigned long)v;
  for (int i = 0; i < 4; ++i) b.push_back((unsigned char)(u >> (8 * i)));
}
inline void put16(Bytes& b, int v)
{
  b.push_back((unsigned char)v);
  b.push_back((unsigned char)(v >> 8));
}
inline void putF64(Bytes& b, double v)
{
  unsigned char raw[8];
  memcpy(raw, &v, 8);
  b.insert(b.end(), raw, raw + 8);
}

inline bool save(const std::string& path, const Bytes& b, std::string* error)
{
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write((const char*)b.data(), (std::streamsize)b.size());
  // A failed open ends here too, since the stream stays failed and the write does nothing.
  if (!f) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace lakecard_bytes
