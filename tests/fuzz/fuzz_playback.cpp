// libFuzzer target of sonar playback: the input is a recording's beam files, a two-byte
// big-endian length, that many bytes of the index (time stamp and offset pairs), the rest the
// ping records; beams 0 and 2 hold them, and the reader plays them forward, fast, backward and
// after a seek to the stamps the input begins with, on a clock that never sleeps. Seeded with
// recordings in the recorder's layout.
#include <stdint.h>
#include <string.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "h_database.h"
#include "h_ping.h"
#include "t_mmc_nbr.h"
#include "t_read_record_pingdata.h"
#include "t_view_review.h"

static std::string s_playRecording;
static U32 s_u32PlayNowMs = 1000;
static U32 s_playNow(void) { return s_u32PlayNowMs; }
static void s_playSleep(U32 ms) { s_u32PlayNowMs += ms; }

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  fuzz_support::InitServices();
  s_playRecording = fuzz_support::MakeRoot("playback") + "/mnt/mmc0/RECORD/R00001";
  std::filesystem::create_directories(s_playRecording);
  std::ofstream(s_playRecording + ".DAT", std::ios::binary) << std::string(64, '\0');
  H_DATABASE_vInit();
  H_DATABASE_bUpdateEverythingU32(FCC("SSTS"), 7, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  T_N_PING_vSetPlaybackClockForTest(s_playNow, s_playSleep);
  return 0;
}

static void s_playWrite(const std::string& name, const uint8_t* p, size_t n)
{
  std::ofstream(s_playRecording + name, std::ios::binary | std::ios::trunc).write((const char*)p, (std::streamsize)n);
}

static void s_playSome(U32 eMode, int nReads, std::vector<U8>& samples)
{
  H_DATABASE_bUpdateEverythingU32(FCC("CPSP"), eMode, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  for (int i = 0; i < nReads; i++) {
    PING_DESCRIPTOR ping = {};
    ping.pu8RawSonarData = samples.data();
    S32 delay = 0;
    BOOLEAN seek = FALSE;
    const U32 r = T_MMC_u32ReadPingFromMMC(&ping, &delay, eMode, &seek);
    if (r == RECORD_READ_PING && ping.u32NumberOfSamples > PING_SAMPLE_BUFFER_BYTES) __builtin_trap();
    if (r == RECORD_READ_NONE && i > 2) break;
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size < 2 || size > (1u << 20)) return 0;
  const size_t indexBytes = std::min<size_t>(((size_t)data[0] << 8 | data[1]), size - 2);
  const uint8_t* index = data + 2;
  const uint8_t* records = index + indexBytes;
  const size_t recordBytes = size - 2 - indexBytes;
  for (const char* beam : {"/B000.", "/B002."}) {
    s_playWrite(std::string(beam) + "IDX", index, indexBytes);
    s_playWrite(std::string(beam) + "SON", records, recordBytes);
  }
  static std::vector<U8> samples(PING_SAMPLE_BUFFER_BYTES);
  if (!T_MMC_bOpenPlaybackFile(TRUE, "/mnt/mmc0/RECORD/R00001.DAT")) __builtin_trap();
  s_playSome(PLAYBACK_MODE_FORWARD, 24, samples);
  s_playSome(PLAYBACK_MODE_4XFORWARD, 8, samples);
  U32 stamps[5] = {0, 0xFFFFFFFFu, 0, 0xFFFFFFFFu, 0xFFFFFFFFu};
  if (indexBytes >= 4) stamps[0] = stamps[2] = (U32)index[0] << 24 | (U32)index[1] << 16 | (U32)index[2] << 8 | index[3];
  T_MMC_vSeekPingsInPlaybackFile(stamps);
  s_playSome(PLAYBACK_MODE_REVERSE, 16, samples);
  s_playSome(PLAYBACK_MODE_2XREVERSE, 8, samples);
  s_playSome(PLAYBACK_MODE_END, 4, samples);
  s_playSome(PLAYBACK_MODE_FORWARD_SLOW, 8, samples);
  T_MMC_bOpenPlaybackFile(FALSE, nullptr);
  T_MMC_vCleanupDatabaseAfterPlayback();
  return 0;
}
