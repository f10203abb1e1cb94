// libFuzzer target of the network source lists: any bytes as the offers a peer's services give
// (its unit name, model text and NMEA 2000 source information, its device-name id, transducer,
// beams, unit and kind), each added, selected and pressed again, with the lists refilled past
// their limit now and then. Texts are copied bounded and never read past their end.
#include <stdlib.h>
#include <string.h>

#include <string>

#include "fuzz_support.h"
#include "h_database.h"
#include "hp_path.h"
#include "t_ethernet_sources.h"
#include "temp_dir.h"


static void s_setUp(void)
{
  static bool done = false;
  if (done) return;
  done = true;
  fuzz_support::InitServices();
  HP_SetRoot(test_support::MakeTempDir("fuzz-net-sources").c_str());
  H_DATABASE_vInit();
  H_DATABASE_bUpdateValueU32(FCC("SMAC"), 0x123456, P_NORMAL);
}

// Reads a U32 from the front of the input (what is left of it short).
static U32 s_take(const U8*& data, size_t& size)
{
  U32 v = 0;
  for (int i = 0; i < 4 && size > 0; ++i, ++data, --size) v = v << 8 | *data;
  return v;
}

// The next text: up to a 0 byte or the end, at most `max` bytes, in a buffer of exactly that
// length plus its end (so that a read past it is seen).
static std::string s_text(const U8*& data, size_t& size, size_t max)
{
  size_t n = 0;
  while (n < size && n < max && data[n] != 0) ++n;
  std::string s((const char*)data, n);
  data += n < size ? n + 1 : n;
  size -= n < size ? n + 1 : n;
  return s;
}

extern "C" int LLVMFuzzerTestOneInput(const U8* data, size_t size)
{
  s_setUp();
  T_ETHERNET_vRemoveAllNetSources();
  while (size > 0) {
    const U32 head = s_take(data, size);
    const U32 col3 = s_take(data, size), col4 = s_take(data, size), id = s_take(data, size);
    const std::string name = s_text(data, size, head & 0x100 ? 200 : NETSRC_NMEA2K_INFO_BYTES);
    const std::string model = s_text(data, size, 200);
    // An NMEA 2000 offer's information is a 64-byte field, as its gateway sends it.
    char info[NETSRC_NMEA2K_INFO_BYTES];
    memset(info, 0, sizeof info);
    memcpy(info, name.data(), name.size() < sizeof info ? name.size() : sizeof info);
    const U32 type = (head >> 24) % NETSRC_INVALID;
    const U32 device = head & 0x200 ? (U32)NETSRC_MODEL_NMEA2K : (head >> 16) & 0xFF;
    const bool nmea2k = device == NETSRC_MODEL_NMEA2K && type == NETSRC_GPS;
    const NETSRC_OFFER o = {nmea2k ? info : name.c_str(), device, col3, col4, id, type, (BOOLEAN)((head >> 10) & 1), FALSE,
                            head & 0x800 ? model.c_str() : nullptr};
    for (int copies = head & 0x1000 ? 70 : 1; copies > 0; --copies) {
      NETSRC_OFFER again = o;
      again.u32UniqueID = o.u32UniqueID + (U32)copies - 1;
      T_ETHERNET_vAddNetSource(&again);
    }
    const int tab = type < NETSRC_LIST_TABS ? (int)type : type == NETSRC_GPS ? NETSRC_GPS_TAB : -1;
    if (tab >= 0 && (head & 0x2000))
      if (NETSOURCE_ITEM* e = (NETSOURCE_ITEM*)T_ETHERNET_pFirstEntry((U32)tab)) {
        T_ETHERNET_bSelectNetSource(tab, e, FALSE);
        char text[T_ETHERNET_SELECTED_TEXT_BYTES];
        T_ETHERNET_bGetSelectedTransducer((U32)tab, text);
        if (head & 0x4000) T_ETHERNET_bSelectNetSource(tab, e, TRUE);  // pressed again: off
      }
    if (head & 0x8000) T_ETHERNET_vDeleteNetSource(id, col3, type);
  }
  T_ETHERNET_vUpdateDisplayStrings();
  for (U32 tab = 0; tab < NETSRC_LIST_TABS; ++tab)
    if (T_ETHERNET_u32EntryCount(tab) > NETSRC_MAX_ENTRIES) abort();
  return 0;
}
