// libFuzzer target of the card files the card task parses itself: the input is a card's
// "profile.txt" for the profile parser, and a snapshot picture on the card in slot 0 loaded
// for the full-screen review, as a PNG and, the PNG missing, as a BMP of the same name (cut or
// padded to the one size a BMP is read at).
#include <string.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "g_bmp.h"
#include "h_database.h"
#include "h_memory.h"
#include "t_mmc_profile.h"
#include "t_mmc_snapshot.h"

static std::string s_reviewCard;
static BITMAP s_header;
static std::vector<U32> s_pixels(SCREEN_WIDTH * SCREEN_HEIGHT / 2);

static char* s_copy(const char* board)
{
  char* p = (char*)H_MEMORY_pvMalloc(strlen(board) + 1);
  strcpy(p, board);
  return p;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  fuzz_support::InitServices();
  s_reviewCard = fuzz_support::MakeRoot("card_review") + "/mnt/mmc0";
  std::filesystem::create_directories(s_reviewCard + "/SNAPSHOT");
  H_DATABASE_vInit();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size > (4u << 20)) return 0;
  MMC_PROFILE_DATA profile;
  T_MMC_bParseProfile((const char*)data, size, &profile);
  std::ofstream(s_reviewCard + "/SNAPSHOT/S00001.PNG", std::ios::binary).write((const char*)data, (std::streamsize)size);
  BITMAP* b = G_BUFFERS_pCreateBitmap(SCREEN_WIDTH, SCREEN_HEIGHT, &s_header, s_pixels.data());
  T_MMC_vReadBMP16(s_copy("/mnt/mmc0/SNAPSHOT/S00001.PNG"), b, 1, nullptr);
  std::vector<char> bmp(SCREEN_WIDTH * 3 * SCREEN_HEIGHT + 54, 0);
  memcpy(bmp.data(), data, std::min(size, bmp.size()));
  std::ofstream(s_reviewCard + "/SNAPSHOT/S00002.BMP", std::ios::binary).write(bmp.data(), (std::streamsize)bmp.size());
  T_MMC_vReadBMP16(s_copy("/mnt/mmc0/SNAPSHOT/S00002.PNG"), b, 1, nullptr);
  return 0;
}
