// CRC-32/MPEG-2 over 32-bit words.
#include "u_crcst.h"

#include <array>

static constexpr U32 s_u32Poly = 0x04C11DB7;

static constexpr std::array<U32, 256> s_MakeTable(void)
{
  std::array<U32, 256> table{};
  for (U32 i = 0; i < 256; i++) {
    U32 r = i << 24;
    for (int bit = 0; bit < 8; bit++) {
      r = (r & 0x80000000u) ? ((r << 1) ^ s_u32Poly) : (r << 1);
    }
    table[i] = r;
  }
  return table;
}

static constexpr std::array<U32, 256> s_au32CrcTable = s_MakeTable();
static_assert(s_au32CrcTable[1] == 0x04C11DB7);

U32 U_CRCST_u32Calc(U32 u32Crc, const U32* pu32Data, int nLen)
{
  U32 crc = u32Crc;
  for (int i = 0; i < nLen; i++) {
    const U32 word = pu32Data[i];
    for (int shift = 24; shift >= 0; shift -= 8) {
      const U8 byte = (U8)(word >> shift);
      crc = (crc << 8) ^ s_au32CrcTable[(crc >> 24) ^ byte];
    }
  }
  return crc;
}
