// libFuzzer target of the port-services tables' site details, service tokens and station
// constants, read from card bytes: the input is a table at address 0 of a port-services file.
// Every text comes back terminated inside its buffer, and every count inside its bound.
#include <stdlib.h>
#include <string.h>

#include "bp_portservices.h"
#include "tc_tides.h"

// The table readers get their bytes through callbacks that take them from the current input, which
// is held here as a pointer and length set at the start of each run. One table is parsed from
// address 0, then up to six of its sites are queried, and a broken bound ends the run with abort.
static const uint8_t* s_data = nullptr;
static size_t s_size = 0;

static int32_t s_byte(BP_CONTEXT* c)
{
  // The address advances even past the end, where zeros are returned, so a table claiming more
  // than the input holds never reads outside it.
  const uint32_t a = c->Address++;
  return a < s_size ? s_data[a] : 0;
}
static int32_t s_word(BP_CONTEXT* c) { return s_byte(c) | s_byte(c) << 8; }
static uint32_t s_long(BP_CONTEXT* c)
{
  const uint32_t lo = (uint32_t)s_word(c);
  return lo | (uint32_t)s_word(c) << 16;
}
static const BP_READERS s_readers = {s_word, s_long, s_byte};

static void s_text(uint32_t e, const char* s, size_t size)
{
  // strnlen returns size when no terminator is found: in a 40-byte buffer, 39 characters pass and
  // 40 abort. After a failed call the buffer is not looked at.
  if (e == BP_OK && strnlen(s, size) >= size) abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  s_data = data, s_size = size;
  bp_vSetReaders(&s_readers);
  static BPTABLE t;
  // The table is static and outlives the run, so it is reset before each input.
  bp_ResetBPTable(&t);
  bp_SetBluePagesStatus(&t, 3, 0);
  if (bp_ReadBPTableAddr(&t, 0) != BP_OK) return 0;
  // The last byte picks the offset in steps of 900: 128 gives 0, 0 gives -115200, 255 gives
  // 114300.
  t.HarmonicInfoTable.LocalTimeOffset = size > 8 ? (int32_t)((data[size - 1] - 128) * 900) : 0;
  for (uint32_t site = 0; site < t.SiteDataTab.nrecords && site < 6; site++) {
    char text[40];
    s_text(bp_GetPortName(&t, site, text, sizeof text), text, sizeof text);
    s_text(bp_GetOtherDataByName(&t, site, "Tel.", text, sizeof text), text, sizeof text);
    s_text(bp_GetExternFileName(&t, site, BP_EXTERN_PILOT_BOOK, text, sizeof text), text, sizeof text);
    uint32_t value = 0;
    bp_GetXF2ServiceData(&t, site, 215, 1, &value);
    static BP_SERVICE_TREE tree;
    // Element 0 holds the count and the tokens follow from element 1, hence the extra slot.
    uint16_t principal[BP_MAX_SERVICES + 1], sub[BP_MAX_SERVICES + 1];
    if (bp_GetPortBPServices(&t, site, &tree, BP_MAX_SERVICES) == BP_OK) {
      if (tree.u32Count > BP_MAX_SERVICES) abort();
      bp_GetPortPrincipalServices(&tree, principal, BP_MAX_SERVICES);
      if (principal[0] > BP_MAX_SERVICES) abort();
      for (uint32_t i = 0; i < principal[0] && i < 4; i++) {
        s_text(bp_GetToken(&t, principal[1 + i], text, sizeof text), text, sizeof text);
        bp_GetPortSubServices(&tree, principal[1 + i], sub, BP_MAX_SERVICES);
        if (sub[0] > BP_MAX_SERVICES) abort();
      }
    }
    TC_TIDE tides[TC_SERIES_MAX];
    TC_CURRENT currents[TC_SERIES_MAX];
    uint32_t n = 0;
    const int32_t day = 1781654400;
    // An error is an accepted result; only a success must report exactly 100 entries.
    if (tc_GetTidesByPortCode(&t, (int32_t)site, day, 25, 5, tides, &n) == TC_OK && n != 100) abort();
    if (tc_GetCurrentsByPortCode(&t, (int32_t)site, day, 25, 5, currents, &n) == TC_OK && n != 100) abort();
    if (tc_DailyTidesByPortCode(&t, (int32_t)site, day, tides, 5, &n) == TC_OK && n > 5) abort();
    if (tc_DailyCurrentsByPortCode(&t, (int32_t)site, day, currents, 11, &n) == TC_OK && n > 11) abort();
  }
  bp_vSetReaders(nullptr);
  return 0;
}
