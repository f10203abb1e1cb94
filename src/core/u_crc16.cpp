// CRC-16 routines with the polynomial 0x1021.
#include "u_crc16.h"

#include <array>

static constexpr U16 s_u16Poly = 0x1021;

// Most-significant-bit-first table: entry i is the remainder of i * x^16.
static constexpr std::array<U16, 256> s_MakeTable(void)
{
  std::array<U16, 256> table{};
  for (U32 i = 0; i < 256; i++) {
    U32 r = i << 8;
    for (int bit = 0; bit < 8; bit++) {
      r = (r & 0x8000) ? ((r << 1) ^ s_u16Poly) : (r << 1);
    }
    table[i] = (U16)r;
  }
  return table;
}

static constexpr std::array<U16, 256> s_CRCTab = s_MakeTable();
static_assert(s_CRCTab[1] == 0x1021);

U16 U_CRC16_u16CrcByte(U8 u8_DataByte, U16 u16_Crc)
{
  return (U16)(((U32)u16_Crc << 8 | u8_DataByte) ^ s_CRCTab[u16_Crc >> 8]);
}

void U_CRC16_vCrc16(U16* u16_Crc, const U8* u8_DataPtr, U16 u16_NumberBytes, BOOLEAN bInitCrcFlag)
{
  if (bInitCrcFlag) {
    *u16_Crc = 0;
  }
  U16 crc = *u16_Crc;
  for (U16 i = 0; i < u16_NumberBytes; i++) {
    crc = U_CRC16_u16CrcByte(u8_DataPtr[i], crc);
  }
  *u16_Crc = crc;
}

void U_CRC16_vCrcU16HighLow(U16* u16_Crc, const U16* u16_DataPtr, BOOLEAN bInitCrcFlag)
{
  const U8 bytes[2] = {(U8)(*u16_DataPtr >> 8), (U8)*u16_DataPtr};
  U_CRC16_vCrc16(u16_Crc, bytes, 2, bInitCrcFlag);
}

U16 ccittcrc_Update(const U8* data, U16 length, U16 crc)
{
  U16 r = crc;
  for (U16 i = 0; i < length; i++) {
    r = (U16)((r >> 8) | (r << 8));
    r ^= data[i];
    r ^= (U16)((r & 0xFF) >> 4);
    r ^= (U16)(r << 12);
    r ^= (U16)((r & 0xFF) << 5);
  }
  return r;
}

U16 ccittcrc_Calculate(const U8* data, U16 length)
{
  return ccittcrc_Update(data, length, 0xFFFF);
}
