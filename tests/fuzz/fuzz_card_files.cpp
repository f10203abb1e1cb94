// libFuzzer target of the card's snapshot and recording files: the input is a file on the
// card in slot 0, listed and loaded as a thumbnail and as a recording header, as the card task
// loads them for the review (the full-screen picture is the card_review target's). The list is
// read afresh for every input (the entries' dates come from it), and since a thumbnail is read
// whole only at its exact size, a second thumbnail holds the input cut or padded to that size. The
// recording is then opened and played back by the card's recording reader, forward, fast,
// backward from a seek and at its end: after the 64-byte header, a 16-bit length (low byte
// first), that many bytes of the first beam's index and the rest as its ping data.
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "h_database.h"
#include "h_memory.h"
#include "t_mmc_nbr.h"
#include "t_read_record_pingdata.h"
#include "t_view_review.h"
#include "u_mmc.h"
#include "h_ping.h"

static std::string s_card;
static THUMBNAIL_DATA_FILE s_snapshot;
static SONAR_RECORD_THUMB_HEADER s_recording;

static void s_load(CMD_ID cmd, const char* board, THUMBNAIL_HEADER_TYPE* slot)
{
  if (cmd == CMD_ID_LOAD_THUMBNAIL) T_MMC_vLoadThumbnail(board, slot);
  else T_MMC_vLoadRecording(board, slot);
}

// The recording of the header R00001.DAT played from its beginning in several modes.
static void s_play(const uint8_t* data, size_t size)
{
  static std::vector<U8> samples(PING_SAMPLE_BUFFER_BYTES);
  if (size < 66) return;
  size_t nIndex = (size_t)data[64] | (size_t)data[65] << 8;
  if (nIndex > size - 66) nIndex = size - 66;
  std::ofstream(s_card + "/RECORD/R00001/B000.IDX", std::ios::binary).write((const char*)data + 66, (std::streamsize)nIndex);
  std::ofstream(s_card + "/RECORD/R00001/B000.SON", std::ios::binary)
      .write((const char*)data + 66 + nIndex, (std::streamsize)(size - 66 - nIndex));
  const U32 start = (U32)data[20] << 24 | (U32)data[21] << 16 | (U32)data[22] << 8 | data[23];
  H_DATABASE_bUpdateEverythingU32(FCC("CRST"), start, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  if (!T_MMC_bOpenPlaybackFile(TRUE, "/mnt/mmc0/RECORD/R00001.DAT")) abort();  // both files are there
  static const U32 modes[] = {PLAYBACK_MODE_FORWARD, PLAYBACK_MODE_4XFORWARD, PLAYBACK_MODE_REVERSE,
                              PLAYBACK_MODE_END,     PLAYBACK_MODE_END_FILL,  PLAYBACK_MODE_2XREVERSE};
  for (U32 mode : modes) {
    if (mode == PLAYBACK_MODE_REVERSE) {
      U32 stamps[5] = {start & 0xFFFF, 0, 0, 0, 0};
      T_MMC_vSeekPingsInPlaybackFile(stamps);
    }
    for (int i = 0; i < 13; i++) {
      PING_DESCRIPTOR p;
      memset(&p, 0, sizeof p);
      p.pu8RawSonarData = samples.data();
      S32 delay = -1;
      BOOLEAN seek = FALSE;
      const U32 r = T_MMC_u32ReadPingFromMMC(&p, &delay, i == 0 && mode == PLAYBACK_MODE_FORWARD ? (U32)PLAYBACK_MODE_BEGIN : mode, &seek);
      // a ping comes with samples that fit the buffer
      if (delay < 0 || (r == RECORD_READ_PING && p.u32NumberOfSamples > PING_SAMPLE_BUFFER_BYTES)) abort();
      if (r == RECORD_READ_NONE && i > 0 && delay >= 300) break;
    }
  }
  T_MMC_bOpenPlaybackFile(FALSE, nullptr);
  T_MMC_vCleanupDatabaseAfterPlayback();
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  fuzz_support::InitServices();
  s_card = fuzz_support::MakeRoot("card") + "/mnt/mmc0";
  std::filesystem::create_directories(s_card + "/SNAPSHOT");
  std::filesystem::create_directories(s_card + "/RECORD/R00001");
  H_DATABASE_vInit();
  H_DATABASE_bUpdateEverythingBoolean(FCC("CSD0"), TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  U_MMC_vSetCardFlags(0, CARD_PRESENT_BIT | CARD_WRITE_ENABLED);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size > (4u << 20)) return 0;
  for (const char* name : {"/SNAPSHOT/S00001.DAT", "/RECORD/R00001.DAT"})
    std::ofstream(s_card + name, std::ios::binary).write((const char*)data, (std::streamsize)size);
  std::vector<char> whole(THUMB_FILE_BYTES, 0);
  memcpy(whole.data(), data, std::min(size, whole.size()));
  std::ofstream(s_card + "/SNAPSHOT/S00002.DAT", std::ios::binary).write(whole.data(), (std::streamsize)whole.size());
  T_MMC_vInvalidateThumbNailList();
  char found[THUMB_NAME_CHARS] = "";
  U32 pos = 0;
  T_MMC_u32ThumbNailsInList();
  for (THUMBNAIL_TYPE t = T_MMC_eFindFirstThumbNail(found, &pos); t != THUMBNAIL_NONE;)
    t = T_MMC_eFindNextThumbNail(std::string(found).c_str(), found, &pos);
  THUMBNAIL_HEADER_TYPE slot = {};
  slot.snapshot = &s_snapshot;
  slot.recording = &s_recording;
  s_load(CMD_ID_LOAD_THUMBNAIL, "/mnt/mmc0/SNAPSHOT/S00001.DAT", &slot);
  s_load(CMD_ID_LOAD_THUMBNAIL, "/mnt/mmc0/SNAPSHOT/S00002.DAT", &slot);
  s_load(CMD_ID_LOAD_RECORDING, "/mnt/mmc0/RECORD/R00001.DAT", &slot);
  s_play(data, size);
  return 0;
}
