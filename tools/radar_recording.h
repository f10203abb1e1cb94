// The played chirp radar's recording "ChirpRadarRecording", as the unit's radar data task records
// one: per spoke "CRDR", the record's length (little-endian) and the spoke mail's 32-bit layout
// (the command at 16, the fields from 20, the data at 57) up to its data's end. The spokes are
// scans of the radar stand-in's scene (radar_scene.h: a coast to the north-east, three targets,
// a rain cell) at the 1.5 nm range, one spoke a record.
#pragma once

#include <stdint.h>

#include <string>

#include "l_mbox.h"
#include "radar_scene.h"

namespace radar_recording {

const unsigned kSpokes = 250, kSamples = 256, kSamplesForRange = 128;
const unsigned kScans = 12;       // the recording loops: the moving targets jump back
const unsigned kRangeIndex = 7;   // 1.5 nm in the chirp radar's range table
const double kRangeMetres = 1.5 * 1852;
const double kScanSeconds = 2.5;  // the unit plays a record every 10 ms
const unsigned kHeadBytes = 60;

inline void PutLe32(std::string& s, size_t at, unsigned v)
{
  for (int i = 0; i < 4; ++i) s[at + i] = (char)(v >> (8 * i));
}

// The scene's time at spoke `spoke` of scan `scan`.
inline double Time(unsigned scan, unsigned spoke) { return (scan + (double)spoke / kSpokes) * kScanSeconds; }

// The whole file.
inline std::string Chirp()
{
  std::string file;
  for (unsigned scan = 0; scan < kScans; ++scan)
    for (unsigned spoke = 0; spoke < kSpokes; ++spoke) {
      std::string r(kSamples + kHeadBytes, '\0');
      PutLe32(r, 16, CMD_ID_RADAR_DATA_CHIRP);
      const unsigned fields[] = {spoke, kSamples, kSpokes, 1, kRangeIndex, 0, kSamples};
      for (unsigned i = 0; i < 7; ++i) PutLe32(r, 20 + 4 * i, fields[i]);
      r[48] = 8;  // bits a sample
      PutLe32(r, 52, kSamplesForRange);
      r[56] = 0;  // one sample a byte
      radar_scene::ChirpSpoke(spoke, kSpokes, kSamples, kSamplesForRange, kRangeMetres, Time(scan, spoke),
                              (uint8_t*)&r[57]);
      std::string head = "CRDR";
      head.resize(8);
      PutLe32(head, 4, (unsigned)r.size());
      file += head + r;
    }
  return file;
}

}  // namespace radar_recording
