// libFuzzer target of the card's snapshot and recording files: the input is a file on the
// card in slot 0, listed and loaded as a thumbnail and as a recording header, as the card task
// loads them for the review (the full-screen picture is the card_review target's). The list is
// read afresh for every input (the entries' dates come from it), and since a thumbnail is read
// whole only at its exact size, a second thumbnail holds the input cut or padded to that size.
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

static std::string s_card;
static THUMBNAIL_DATA_FILE s_snapshot;
static SONAR_RECORD_THUMB_HEADER s_recording;

static void s_load(CMD_ID cmd, const char* board, THUMBNAIL_HEADER_TYPE* slot)
{
  if (cmd == CMD_ID_LOAD_THUMBNAIL) T_MMC_vLoadThumbnail(board, slot);
  else T_MMC_vLoadRecording(board, slot);
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  fuzz_support::InitServices();
  s_card = fuzz_support::MakeRoot("card") + "/mnt/mmc0";
  std::filesystem::create_directories(s_card + "/SNAPSHOT");
  std::filesystem::create_directories(s_card + "/RECORD");
  H_DATABASE_vInit();
  H_DATABASE_bUpdateEverythingBoolean(FCC("CSD0"), TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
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
  return 0;
}
