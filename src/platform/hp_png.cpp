// PNG writer: signature, IHDR, one IDAT of filter-0 rows, IEND; every chunk with its CRC-32.
#include "hp_png.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

static void s_put32(std::vector<uint8_t>& out, uint32_t v)
{
  out.push_back((uint8_t)(v >> 24));
  out.push_back((uint8_t)(v >> 16));
  out.push_back((uint8_t)(v >> 8));
  out.push_back((uint8_t)v);
}

static void s_chunk(std::vector<uint8_t>& out, const char type[5], const uint8_t* data, size_t len)
{
  s_put32(out, (uint32_t)len);
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data, data + len);
  uLong crc = crc32(0L, out.data() + start, (uInt)(len + 4));
  s_put32(out, (uint32_t)crc);
}

// Each row: filter byte 0, then red, green, blue widened from 5/6/5 bits with the top bits
// repeated, so white stays 255.
static std::vector<uint8_t> s_rawRows(const uint16_t* pixels, int width, int height, size_t strideBytes)
{
  std::vector<uint8_t> raw((size_t)height * (1 + (size_t)width * 3));
  uint8_t* d = raw.data();
  for (int y = 0; y < height; y++) {
    const uint16_t* row = (const uint16_t*)((const uint8_t*)pixels + (size_t)y * strideBytes);
    *d++ = 0;
    for (int x = 0; x < width; x++) {
      uint16_t c = row[x];
      uint8_t r = (uint8_t)(c >> 11), g = (uint8_t)((c >> 5) & 63), b = (uint8_t)(c & 31);
      *d++ = (uint8_t)(r << 3 | r >> 2);
      *d++ = (uint8_t)(g << 2 | g >> 4);
      *d++ = (uint8_t)(b << 3 | b >> 2);
    }
  }
  return raw;
}

std::vector<uint8_t> HP_PNG_vEncodeRGB565(const uint16_t* pixels, int width, int height, size_t strideBytes)
{
  static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> out(signature, signature + 8);
  std::vector<uint8_t> hdr;
  s_put32(hdr, (uint32_t)width);
  s_put32(hdr, (uint32_t)height);
  const uint8_t rest[5] = {8, 2, 0, 0, 0};  // 8 bits, truecolour, deflate, filter 0, no interlace
  hdr.insert(hdr.end(), rest, rest + 5);
  s_chunk(out, "IHDR", hdr.data(), hdr.size());
  std::vector<uint8_t> raw = s_rawRows(pixels, width, height, strideBytes);
  uLongf zlen = compressBound((uLong)raw.size());
  std::vector<uint8_t> z(zlen);
  // the fastest level: screens are mostly flat areas, and the writer runs beside the unit
  if (compress2(z.data(), &zlen, raw.data(), (uLong)raw.size(), 1) != Z_OK) return {};
  s_chunk(out, "IDAT", z.data(), zlen);
  s_chunk(out, "IEND", nullptr, 0);
  return out;
}

static bool s_writeAll(int fd, const std::vector<uint8_t>& bytes)
{
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return false;
    done += (size_t)n;
  }
  return true;
}

bool HP_PNG_bWriteRGB565(const std::string& path, const uint16_t* pixels, int width, int height,
                         size_t strideBytes)
{
  std::vector<uint8_t> png = HP_PNG_vEncodeRGB565(pixels, width, height, strideBytes);
  std::string tmp = path + ".tmp";
  if (png.empty()) return false;
  int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = s_writeAll(fd, png);
  ok = close(fd) == 0 && ok;
  if (ok) ok = rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) unlink(tmp.c_str());
  return ok;
}
