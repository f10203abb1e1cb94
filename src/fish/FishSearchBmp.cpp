// The preview picture "preview.bmp" (a Windows bitmap of 4, 8 or 24 bits per pixel) converted
// into the engine's preview buffer as red, green, blue and alpha bytes, bottom row first.
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "FishSearch.h"
#include "l_bytes.h"
#include "l_utils.h"

namespace {

// Turns an uncompressed bitmap into 32-bit pixels in a fixed engine buffer. bLoadBmpFile reads the
// whole file into memory, bLoadBmpMemory validates the headers and copies palette and rows into
// engine members, and bConvertPreview expands those rows; bGetPreViewIcon then hands out the
// buffer. The engine's headers, palette and pixels change only after all checks have passed, so a
// refused picture leaves the earlier preview in place.
const size_t kFileHeader = 14, kInfoHeader = 40;

}  // namespace

bool CFishSearch::bConvertPreview(const U8* raw, int rows, size_t stride)
{
  // The output width is rounded up to a multiple of 4: a 5-pixel row becomes 8. The caller must
  // have filled m_bmpFileInfo and m_cPalette first.
  const int width = m_bmpFileInfo.biWidth, padded = (width + 3) / 4 * 4, bits = m_bmpFileInfo.biBitCount;
  // The padding columns and the skipped 4-bit pixels are never written below, so they rely on this
  // for their zero alpha.
  memset(bitmapBuffer32, 0, sizeof bitmapBuffer32);
  for (int y = 0; y < rows; y++) {
    const U8* line = raw + (size_t)y * stride;
    U8* dst = bitmapBuffer32 + (size_t)y * padded * 4;
    for (int x = 0; x < width; x++, dst += 4) {
      if (bits == 24) {
        // Bitmap pixels are stored blue, green, red; the order is swapped here.
        dst[0] = line[3 * x + 2], dst[1] = line[3 * x + 1], dst[2] = line[3 * x], dst[3] = 255;
        continue;
      }
      // Two 4-bit pixels share a byte, the left one in the high half: 0x3A gives index 3, then 10.
      const int index = bits == 8 ? line[x] : (x % 2 ? line[x / 2] & 0x0F : line[x / 2] >> 4);
      if (bits == 4 && index == 0) continue;  // palette index 0 of a 4-bit preview is transparent
      dst[0] = m_cPalette[index][2], dst[1] = m_cPalette[index][1], dst[2] = m_cPalette[index][0], dst[3] = 255;
    }
  }
  m_bitmapWidth = padded;
  m_bitmapHeight = rows;
  m_bitPerPixel = 32;
  m_bmpFileInfo.biBitCount = 32;
  return true;
}

// Every size, offset and depth is checked against the file and the two preview buffers before
// a byte of the picture is read.
bool CFishSearch::bLoadBmpMemory(const U8* bytes, size_t size)
{
  if (size < kFileHeader + kInfoHeader) return false;
  BITMAPFILEHEADER fh = {L_BYTES_u16GetLE(bytes), L_BYTES_u32GetLE(bytes + 2), L_BYTES_u16GetLE(bytes + 6), L_BYTES_u16GetLE(bytes + 8), L_BYTES_u32GetLE(bytes + 10)};
  if (fh.bfType != 0x4D42) return false;
  const U8* ih = bytes + kFileHeader;
  BITMAPINFO info = {L_BYTES_u32GetLE(ih),           (S32)L_BYTES_u32GetLE(ih + 4), (S32)L_BYTES_u32GetLE(ih + 8), L_BYTES_u16GetLE(ih + 12),
                     L_BYTES_u16GetLE(ih + 14),      L_BYTES_u32GetLE(ih + 16),     L_BYTES_u32GetLE(ih + 20),     (S32)L_BYTES_u32GetLE(ih + 24),
                     (S32)L_BYTES_u32GetLE(ih + 28), L_BYTES_u32GetLE(ih + 32),     L_BYTES_u32GetLE(ih + 36)};
  const int bits = info.biBitCount;
  // A height below 1 is refused, which includes the negative heights of top-down bitmaps, so the
  // rows are known to run bottom up.
  if ((bits != 4 && bits != 8 && bits != 24) || info.biCompression != 0 || info.biSize < kInfoHeader ||
      info.biWidth < 1 || info.biHeight < 1 || info.biWidth > VUSK_PREVIEW_PIXELS ||
      info.biHeight > VUSK_PREVIEW_PIXELS)
    return false;
  const U64 padded = ((U64)info.biWidth + 3) / 4 * 4;
  // File rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4 words,
  // so 16 bytes.
  const U64 stride = ((U64)info.biWidth * bits + 31) / 32 * 4;
  // A 512 by 512 picture of 24 bits fits exactly: 262144 pixels and 1536 * 512 = 786432 raw bytes.
  if (padded * (U64)info.biHeight > VUSK_PREVIEW_PIXELS || stride * (U64)info.biHeight > VUSK_PREVIEW_RAW_BYTES)
    return false;
  const U64 paletteAt = kFileHeader + (U64)info.biSize;
  // A colour count of 0 stands for the full palette, 16 or 256 entries.
  const U32 entries = bits == 24 ? 0 : info.biClrUsed ? info.biClrUsed : 1u << bits;
  if (entries > (1u << bits) || paletteAt + entries * 4ull > size || fh.bfOffBits < paletteAt + entries * 4ull ||
      fh.bfOffBits + stride * (U64)info.biHeight > size)
    return false;
  log_me("byte per pixel 123 %d, size %d, color used %u, important %u, offset %u", bits / 8,
         (int)(padded * (U64)info.biHeight), info.biClrUsed, info.biClrImportant, fh.bfOffBits);
  m_bmpFileHeader = fh;
  m_bmpFileInfo = info;
  m_bmpFileInfo.biSizeImage = (U32)(padded * (U64)info.biHeight);
  m_bytePerPixel = bits / 8;
  // Indices beyond a short palette find zeros here and come out as opaque black, not as colours of
  // the previous picture.
  memset(m_cPalette, 0, sizeof m_cPalette);
  memcpy(m_cPalette, bytes + paletteAt, entries * 4);
  memcpy(bitmapBuffer24, bytes + fh.bfOffBits, stride * (U64)info.biHeight);
  return bConvertPreview(bitmapBuffer24, info.biHeight, stride);
}

bool CFishSearch::bLoadBmpFile(const char* realPath)
{
  const int fd = open(realPath, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  // Largest sensible preview: the pixel buffer, the headers and a full palette.
  const off_t limit = VUSK_PREVIEW_RAW_BYTES + 64 * 1024;
  // The check is made on the open descriptor, so it concerns the very file that is read, and the
  // limit bounds the allocation below.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > limit) {
    close(fd);
    return false;
  }
  std::vector<U8> bytes((size_t)st.st_size);
  size_t total = 0;
  ssize_t n;
  while (total < bytes.size() && (n = read(fd, bytes.data() + total, bytes.size() - total)) > 0) total += (size_t)n;
  close(fd);
  // A read error or a file that shrank meanwhile gives fewer bytes than announced, and the picture
  // is refused.
  if (total != bytes.size()) {
    log_me(" Error reading bmp file");
    return false;
  }
  return bLoadBmpMemory(bytes.data(), total);
}

bool CFishSearch::bGetPreViewIcon(int* width, int* height, unsigned char** pixels)
{
  *width = m_bitmapWidth;
  *height = m_bitmapHeight;
  *pixels = m_pData;
  return true;
}
