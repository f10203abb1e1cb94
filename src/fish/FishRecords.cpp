// Cell records of an unpacked lake and their run-length walk (see the header).
#include "FishRecords.h"
#include "l_bytes.h"

#include <string.h>

namespace {

struct DistanceField {
  uint8_t byte;
  uint8_t shift;
};

// By proximity type: shoreline, boat ramps, vegetation, shallow, deep, base of drop-offs, points,
// inside bends, ledges, inlets, coves and bays, main lake, drop-offs.
const DistanceField kDistance[VUSK_PROXIMITY_TYPES] = {{6, 4}, {7, 0},  {7, 4},  {8, 0},  {8, 4},  {6, 0}, {9, 0},
                                                       {9, 4}, {10, 0}, {11, 0}, {11, 4}, {12, 0}, {10, 4}};

uint8_t s_lo(const uint8_t* b, int i) { return b[i] & 0x0F; }
uint8_t s_hi(const uint8_t* b, int i) { return b[i] >> 4; }

}  // namespace

void CVuskCellRecord::vDecode(const uint8_t b[VUSK_RECORD_SIZE])
{
  memcpy(raw, b, VUSK_RECORD_SIZE);
  delta = L_BYTES_u16GetLE(b);
  depth = L_BYTES_u16GetLE(b + 2);
  plan = s_lo(b, 4), prof = s_hi(b, 4), aspect = s_lo(b, 5), slope = s_hi(b, 5);
  dropoffDist = s_lo(b, 6), shorelineDist = s_hi(b, 6), boatrampDist = s_lo(b, 7), vegetationDist = s_hi(b, 7);
  shallowDist = s_lo(b, 8), deepDist = s_hi(b, 8), pointsDist = s_lo(b, 9), insidebendsDist = s_hi(b, 9);
  ledgesDist = s_lo(b, 10), sharpslopeDist = s_hi(b, 10), inletsDist = s_lo(b, 11), covesDist = s_hi(b, 11);
  mainlakeDist = s_lo(b, 12), region = s_hi(b, 12);
  const uint32_t sunBits = L_BYTES_u32GetLEn(b + 13, 3) & 0x3FFFFu;
  for (int k = 0; k < 9; k++) sun[k] = (sunBits >> (2 * k)) & 3;
}

uint8_t CVuskCellRecord::u8Distance(int type) const
{
  if (type < 0 || type >= VUSK_PROXIMITY_TYPES) return 0;
  return (raw[kDistance[type].byte] >> kDistance[type].shift) & 0x0F;
}

uint32_t CVuskCellRecord::u32EscapeStep() const { return L_BYTES_u32GetLE(raw + 2); }

void VUSK_vEncodeRecord(const CVuskCellRecord& r, uint8_t b[VUSK_RECORD_SIZE])
{
  memset(b, 0, VUSK_RECORD_SIZE);
  b[0] = r.delta & 0xFF, b[1] = r.delta >> 8, b[2] = r.depth & 0xFF, b[3] = r.depth >> 8;
  b[4] = (uint8_t)((r.plan & 15) | (r.prof & 15) << 4);
  b[5] = (uint8_t)((r.aspect & 15) | (r.slope & 15) << 4);
  b[6] = (uint8_t)((r.dropoffDist & 15) | (r.shorelineDist & 15) << 4);
  b[7] = (uint8_t)((r.boatrampDist & 15) | (r.vegetationDist & 15) << 4);
  b[8] = (uint8_t)((r.shallowDist & 15) | (r.deepDist & 15) << 4);
  b[9] = (uint8_t)((r.pointsDist & 15) | (r.insidebendsDist & 15) << 4);
  b[10] = (uint8_t)((r.ledgesDist & 15) | (r.sharpslopeDist & 15) << 4);
  b[11] = (uint8_t)((r.inletsDist & 15) | (r.covesDist & 15) << 4);
  b[12] = (uint8_t)((r.mainlakeDist & 15) | (r.region & 15) << 4);
  uint32_t sunBits = 0;
  for (int k = 0; k < 9; k++) sunBits |= (uint32_t)(r.sun[k] & 3) << (2 * k);
  b[13] = sunBits & 0xFF, b[14] = (sunBits >> 8) & 0xFF, b[15] = (sunBits >> 16) & 0x03;
}

const uint8_t* CVuskRecordWalker::pRaw()
{
  if (m_pos + VUSK_RECORD_SIZE > m_size) {
    if (!m_file) return nullptr;
    // Keep the partial record and refill behind it.
    const size_t left = m_size - m_pos;
    memmove(m_buffer, m_buffer + m_pos, left);
    m_size = left + fread(m_buffer + left, 1, sizeof m_buffer - left, m_file);
    m_data = m_buffer, m_pos = 0;
    if (m_size < VUSK_RECORD_SIZE) return nullptr;
  }
  const uint8_t* p = m_data + m_pos;
  m_pos += VUSK_RECORD_SIZE;
  return p;
}

bool CVuskRecordWalker::bNext(CVuskCellRecord* record, uint64_t* index)
{
  const uint8_t* p = pRaw();
  if (!p) return false;
  uint64_t step = L_BYTES_u16GetLE(p);
  if (step == VUSK_ESCAPE_DELTA) {
    step = L_BYTES_u32GetLE(p + 2);
    if (!(p = pRaw())) return false;
  }
  if (m_records > 0 && step == 0) step = 1;
  m_index += step;
  m_records++;
  record->vDecode(p);
  *index = m_index;
  return true;
}
