// libFuzzer target of the "Chart Info" line list: chart texts and labels of any bytes, narrow or
// 16-bit, at any indent, added and wrapped until the list is full. Every line must be a bounded
// copy (86 characters' bytes, two zero bytes at its end), the list must stay within its 286 lines,
// and the wrap must end.
#include <stdlib.h>
#include <string.h>

#include "fuzz_support.h"
#include "g_truetype.h"
#include "h_database.h"
#include "h_memory.h"
#include "t_nav_info.h"
#include "t_nav_info_int.h"
#include "u_chart_generic.h"
#include "u_wstring.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  fuzz_support::InitServices();
  H_DATABASE_vInit();
  G_TRUETYPE_bInit();
  U_CHART_GENERIC_vSetChartSourceForTest(CSM_NORMAL);
  return 0;
}

// A text of the input's bytes, ended by two zero bytes (the form of the 16-bit texts).
static char* s_text(const uint8_t* p, size_t n)
{
  char* t = (char*)H_MEMORY_pvMalloc(n + 2);
  memcpy(t, p, n);
  t[n] = t[n + 1] = 0;
  return t;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size < 3) return 0;
  const bool wide = data[0] & 1;
  H_DATABASE_bUpdateEverythingU32(FCC("SLNG"), wide ? FIRST_UNICODE_LANGUAGE : 0, P_NORMAL, D_UNKNOWN, nullptr,
                                  DB_NEVER_STALE);
  U_WSTRING_vUpdateCurrentLanguage();
  const S32 indent = (S32)(data[1] % 8) - 1;
  const size_t labelBytes = data[2] % 64;
  data += 3, size -= 3;
  T_NAV_INFO_vSetup(0, TRUE);
  for (int round = 0; round < 4 && size > 0; round++) {
    const size_t nl = labelBytes < size ? labelBytes : size;
    char* label = nl ? s_text(data, nl) : nullptr;
    char* text = s_text(data + nl, size - nl);
    T_NAV_INFO_bAddChartInfoLine(label, text, TRUE, indent);
    H_MEMORY_vFree(label);
    if (g_NAV_Info.nCount > NAV_INFO_MAX_LINES) abort();
    for (U32 i = 0; i < g_NAV_Info.nCount; i++)
      for (char* c : {g_NAV_Info.sLine[i], g_NAV_Info.sLineLeft[i]})
        if (c && (c[NAV_INFO_LINE_BYTES - 1] || c[NAV_INFO_LINE_BYTES - 2])) abort();
    data += size / 2, size -= size / 2;
  }
  T_NAV_INFO_vReset(0);
  return 0;
}
