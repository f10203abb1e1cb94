// libFuzzer target of the navigation-data records of cards and of the PC-connect stream: the
// input's first byte picks the card file it becomes ("DATA.VWR", "DATA.VIT" or a track file)
// and how it is cut into stream pieces; the card is imported into the store and the same
// bytes are streamed in.
#include <stdlib.h>
#include <string.h>

#include <fstream>
#include <string>

#include "fuzz_support.h"
#include "h_database.h"
#include "t_nav_data.h"
#include "t_nav_twr.h"

static std::string s_korvel;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  fuzz_support::InitServices();
  s_korvel = fuzz_support::MakeRoot("nav_data") + "/mnt/mmc0/KORVEL";
  std::filesystem::create_directories(s_korvel);
  H_DATABASE_vInit();
  T_NAV_vInitTracksWaypointsRoutes();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size < 1) return 0;
  static const char* const names[4] = {"DATA.VWR", "DATA.VIT", "001.VT", "DATA.VWR"};
  std::filesystem::remove_all(s_korvel);
  std::filesystem::create_directories(s_korvel);
  {
    std::ofstream f(s_korvel + "/" + names[data[0] & 3], std::ios::binary);
    f.write((const char*)data + 1, (std::streamsize)(size - 1));
  }
  T_NAV_DATA_vDoImportFromMMC();
  // the same bytes as a stream, in pieces of 1 to 1,024 bytes
  const size_t piece = 1 + (size_t)(data[0] >> 2) * 16;
  T_NAV_DATA_vSaveBufferInit();
  for (size_t at = 1; at < size; at += piece) {
    U8 segment[NAV_DATA_SEGMENT] = {};
    const size_t n = std::min(std::min(piece, (size_t)NAV_DATA_SEGMENT), size - at);
    memcpy(segment, data + at, n);
    T_NAV_DATA_vSaveBufferSegment((U32)n, segment, nullptr);
  }
  T_NAV_DATA_vSaveBufferFree();
  return 0;
}
