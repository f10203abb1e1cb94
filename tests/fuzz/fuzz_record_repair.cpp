// libFuzzer target of the mending of cut sonar recordings: the input is what a card holds of a
// recording: a flag byte (bit 0 a header file, bit 1 its 64 bytes from the input, else empty),
// those 64 bytes, a 16-bit big-endian length and that many bytes of beam 0's index, another and
// beam 0's ping records, the rest beam 1's ping records (no index). The recording is mended as
// the card task mends it when a card comes; then its header counts every index entry, every
// entry names a record inside its data file (when the mending wrote the header), a second
// mending changes nothing, and the recording plays. Seeded with recordings cut as a power loss cuts them.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "h_database.h"
#include "h_ping.h"
#include "t_mmc_nbr.h"
#include "t_mmc_record.h"
#include "t_read_record_pingdata.h"
#include "t_view_review.h"
#include "u_mmc.h"

static std::string s_repairFolder;

static std::string s_repairRead(const std::string& path)
{
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

static void s_repairWrite(const std::string& path, const uint8_t* p, size_t n)
{
  std::ofstream(path, std::ios::binary | std::ios::trunc).write((const char*)p, (std::streamsize)n);
}

static U32 s_repairBe32(const std::string& b, size_t at)
{
  const unsigned char* p = (const unsigned char*)b.data() + at;
  return (U32)p[0] << 24 | (U32)p[1] << 16 | (U32)p[2] << 8 | p[3];
}

// A piece of the input behind a 16-bit length: its bytes, the input moved past it.
static std::string s_repairPiece(const uint8_t*& p, const uint8_t* end)
{
  size_t n = 0;
  if (end - p >= 2) n = (size_t)p[0] << 8 | p[1], p += 2;
  n = std::min(n, (size_t)(end - p));
  std::string s((const char*)p, n);
  p += n;
  return s;
}

// The files of the recording, as the card holds them.
static std::string s_repairFiles(void)
{
  std::string all = s_repairRead(s_repairFolder + ".DAT") + "|";
  for (const char* f : {"/B000.SON", "/B000.IDX", "/B001.SON", "/B001.IDX"}) all += s_repairRead(s_repairFolder + f) + "|";
  return all;
}

// A header the mending wrote counts every index entry, each naming a record inside its data
// file, in order.
static void s_repairCheck(const std::string& before)
{
  const std::string header = s_repairRead(s_repairFolder + ".DAT");
  if (header == before && std::filesystem::exists(s_repairFolder + ".DAT")) return;
  if (header.size() != 64) __builtin_trap();
  U32 entries = 0;
  for (const char* b : {"/B000", "/B001"}) {
    const std::string idx = s_repairRead(s_repairFolder + b + ".IDX");
    const size_t data = s_repairRead(s_repairFolder + b + ".SON").size();
    if (idx.size() % 8 != 0) __builtin_trap();
    for (size_t at = 0; at < idx.size(); at += 8) {
      const U32 offset = s_repairBe32(idx, at + 4);
      if (offset >= data || (at > 0 && offset <= s_repairBe32(idx, at - 4))) __builtin_trap();
    }
    entries += (U32)(idx.size() / 8);
  }
  if (entries != s_repairBe32(header, 44)) __builtin_trap();
}

static void s_repairPlay(void)
{
  static std::vector<U8> samples(PING_SAMPLE_BUFFER_BYTES);
  if (!T_MMC_bOpenPlaybackFile(TRUE, "/mnt/mmc0/RECORD/R00001.DAT")) return;
  for (int i = 0; i < 12; i++) {
    PING_DESCRIPTOR p = {};
    p.pu8RawSonarData = samples.data();
    S32 delay = 0;
    BOOLEAN seek = FALSE;
    const U32 r = T_MMC_u32ReadPingFromMMC(&p, &delay, i == 0 ? (U32)PLAYBACK_MODE_BEGIN : (U32)PLAYBACK_MODE_FORWARD, &seek);
    if (r == RECORD_READ_PING && p.u32NumberOfSamples > PING_SAMPLE_BUFFER_BYTES) __builtin_trap();
  }
  T_MMC_bOpenPlaybackFile(FALSE, nullptr);
  T_MMC_vCleanupDatabaseAfterPlayback();
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  fuzz_support::InitServices();
  s_repairFolder = fuzz_support::MakeRoot("record-repair") + "/mnt/mmc0/RECORD/R00001";
  H_DATABASE_vInit();
  H_DATABASE_bUpdateEverythingU32(FCC("SMDL"), 590, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size < 1 || size > (1u << 20)) return 0;
  const uint8_t* p = data + 1;
  const uint8_t* end = data + size;
  std::filesystem::remove_all(s_repairFolder);
  std::filesystem::remove(s_repairFolder + ".DAT");
  std::filesystem::create_directories(s_repairFolder);
  if (data[0] & 1) {
    const size_t n = (data[0] & 2) ? std::min<size_t>(64, (size_t)(end - p)) : 0;
    s_repairWrite(s_repairFolder + ".DAT", p, n);
    p += n;
  }
  const std::string index = s_repairPiece(p, end), records = s_repairPiece(p, end);
  s_repairWrite(s_repairFolder + "/B000.IDX", (const uint8_t*)index.data(), index.size());
  s_repairWrite(s_repairFolder + "/B000.SON", (const uint8_t*)records.data(), records.size());
  if (p < end) s_repairWrite(s_repairFolder + "/B001.SON", p, (size_t)(end - p));
  const std::string before = s_repairRead(s_repairFolder + ".DAT");
  T_MMC_vRepairCutRecordings(0);
  if (std::filesystem::exists(s_repairFolder)) s_repairCheck(before);
  const std::string mended = s_repairFiles();
  T_MMC_vRepairCutRecordings(0);
  if (s_repairFiles() != mended) __builtin_trap();
  s_repairPlay();
  return 0;
}
