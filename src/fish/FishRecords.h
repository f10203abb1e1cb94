// The unpacked cell records of a lake (16 bytes each, little-endian) and their walk: records are
// run-length placed on the lake grid in file order, north row first, west to east.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

enum { VUSK_RECORD_SIZE = 16, VUSK_ESCAPE_DELTA = 0xFFFF, VUSK_PROXIMITY_TYPES = 13 };

// One cell record, its fields unpacked.
struct CVuskCellRecord {
  uint16_t delta;  // run-length step to this record; 0xFFFF marks an escape
  uint16_t depth;  // feet
  uint8_t plan, prof, aspect, slope;
  uint8_t dropoffDist, shorelineDist, boatrampDist, vegetationDist, shallowDist, deepDist;
  uint8_t pointsDist, insidebendsDist, ledgesDist, sharpslopeDist, inletsDist, covesDist, mainlakeDist;
  uint8_t region;
  uint8_t sun[9];  // spring, summer, autumn; morning, midday, afternoon each
  uint8_t raw[VUSK_RECORD_SIZE];

  void vDecode(const uint8_t bytes[VUSK_RECORD_SIZE]);
  // The distance class a proximity type selects; 0 for a type outside 0..12.
  uint8_t u8Distance(int proximityType) const;
  // Sun-exposure class of season 1..3 and time of day 1..3; 0 outside.
  uint8_t u8SunExposure(int season, int timeOfDay) const
  {
    return season >= 1 && season <= 3 && timeOfDay >= 1 && timeOfDay <= 3 ? sun[(season - 1) * 3 + timeOfDay - 1] : 0;
  }
  // The 32-bit step of an escape record (bytes 2 to 5).
  uint32_t u32EscapeStep() const;
};

// Packs a record as the lake files hold it (for writers of lake files).
void VUSK_vEncodeRecord(const CVuskCellRecord& record, uint8_t bytes[VUSK_RECORD_SIZE]);

// Walks the records of an unpacked file or of bytes in memory: each call gives the next data
// record and the linear index (file row x width + column) of its cell. The first record's step
// is its cell's index; later steps count from the previous cell, 0 counting as 1. An escape
// record's 32-bit step places the record after it. A partial record at the end is no record.
class CVuskRecordWalker {
 public:
  explicit CVuskRecordWalker(FILE* file) : m_file(file) {}
  CVuskRecordWalker(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  CVuskRecordWalker(const CVuskRecordWalker&) = delete;
  CVuskRecordWalker& operator=(const CVuskRecordWalker&) = delete;

  // FALSE at the end of the records.
  bool bNext(CVuskCellRecord* record, uint64_t* index);
  // Data records given so far.
  uint64_t u64Records() const { return m_records; }

 private:
  const uint8_t* pRaw();

  FILE* m_file = nullptr;
  const uint8_t* m_data = nullptr;
  size_t m_size = 0, m_pos = 0;
  uint64_t m_index = 0, m_records = 0;
  uint8_t m_buffer[64 * 1024];
};
