// Gateway datagrams built as the NMEA 2000 gateway builds them, with the unit's CRC (the
// independent check of the CRC is n2k_gateway.py's): for the tests and the benchmark.
#pragma once

#include <string.h>

#include <string>
#include <vector>

#include "h_database.h"
#include "t_ethbcast.h"
#include "u_convert.h"
#include "u_crc16.h"

namespace n2k_datagram {

// One 96-byte datagram of the item; the block is cut or NUL-filled to 64 bytes.
inline std::vector<U8> Datagram(U32 dataId, U32 raw, const std::string& block, U8 dataType = D_FLOAT)
{
  std::vector<U8> d(ETHBCAST_DATAGRAM_BYTES, 0);
  auto put32 = [&](size_t at, U32 v) {
    for (int i = 0; i < 4; i++) d[at + i] = (U8)(v >> (8 * i));
  };
  put32(0, ETHBCAST_START_TAG);
  d[6] = ETHBCAST_CRC_BYTES;
  d[8] = 1;
  d[11] = dataType;
  put32(20, raw);
  put32(24, dataId);
  memcpy(d.data() + 28, block.data(), block.size() < 64 ? block.size() : 64);
  put32(92, ETHBCAST_END_TAG);
  U16 crc = 0;
  U_CRC16_vCrc16(&crc, d.data() + 6, ETHBCAST_CRC_BYTES, TRUE);
  d[4] = (U8)crc;
  d[5] = (U8)(crc >> 8);
  return d;
}

inline U32 Raw(float f)
{
  DB_DATA_TYPE v;
  v.fVal = f;
  return v.RawData;
}

}  // namespace n2k_datagram
