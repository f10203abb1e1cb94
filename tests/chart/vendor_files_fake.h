// A scripted vendor library for the chart scan and loading: a chart file holds its map count
// (32 bits), the address of each map's record (32 bits), and the records of fMinField (a
// double) and iMaxOvz (32 bits), all little-endian, read
// through the block cache, so a short file ends in the reading task's jump buffer. Language
// and port-services directories: none, unless a test says otherwise.
#pragma once

#include <string.h>

#include <vector>

#include "chart_cards.h"
#include "t_chart_vendor.h"
#include "u_chart_cache.h"

namespace chart_test {

// A map address of 0 means the record's true place.
inline std::vector<unsigned char> ChartFileBytes(const std::vector<std::pair<double, int>>& maps, U32 count = 0xFFFFFFFF,
                                                 U32 mapAddress = 0)
{
  std::vector<unsigned char> b;
  PutLE(b, count == 0xFFFFFFFF ? maps.size() : count, 4);
  for (size_t i = 0; i < maps.size(); i++) PutLE(b, mapAddress ? mapAddress : 4 + 4 * maps.size() + 12 * i, 4);
  for (const auto& m : maps) {
    unsigned long long u;
    memcpy(&u, &m.first, 8);
    PutLE(b, u, 8);
    PutLE(b, (unsigned)m.second, 4);
  }
  return b;
}

inline U32 g_portDirectoryAddress = 0;  // non-zero: every NV2 chart has its port table there

inline const T_CHART_VENDOR_FILES g_fakeVendorFiles = {
    .ch2_GetMapDirectoryCount = [](U32 id, U32* pCount) -> S32 {
      CHARTCONTEXT2 c = {(SINT)id, 0, 5};
      *pCount = ch2_ReadLong(&c);
      return VENDOR_OK;
    },
    .ch2_ClearMapDirectory = [](MAPDIRECTORY2* d) { *d = MAPDIRECTORY2{}; },
    .ch2_LoadMapDirectory = [](U32 id, MAPDIRECTORY2* d) -> S32 {
      for (U32 i = 0; i < d->u32NumberOfMaps; i++) {
        CHARTCONTEXT2 c = {(SINT)id, 4 + 4 * i, 5};
        c.Address = ch2_ReadLong(&c);
        unsigned long long u = ch2_ReadLong(&c);
        u |= (unsigned long long)ch2_ReadLong(&c) << 32;
        memcpy(&d->asMapHeader[i].sEnvLim.fMinField, &u, 8);
        d->asMapHeader[i].sEnvLim.iMaxOvz = (S32)ch2_ReadLong(&c);
        d->asMapHeader[i].u32ChartDeviceId = id;
      }
      return VENDOR_OK;
    },
    .ch2_LoadLanguageDirectory = [](U32 id, RESOURCECONTEXT2* r, U32* pCount) -> S32 {
      r->u32ChartDeviceId = id;
      *pCount = 1;
      return VENDOR_OK;
    },
    .ch2_SetLanguage = [](const char* code, RESOURCECONTEXT2* r) -> S32 {
      if (strcmp(code, "EN") != 0) return 1;
      r->u32Language = 1;
      return VENDOR_OK;
    },
    .ch2_LoadTextResourceTable = [](RESOURCECONTEXT2*) -> S32 { return VENDOR_OK; },
    .ch2_LoadBluePagesDirectory = [](U32 id, U32* pEntries) -> S32 {
      *pEntries = 2;
      return g_portDirectoryAddress && U_CHART_CACHE_eGetChartFileType((S32)id) == CHART_FILETYPE_NV2 ? VENDOR_OK : 1;
    },
    .ch2_GetBluePagesAddress = [](U32, U32 index, U32* pAddress) -> S32 {
      *pAddress = g_portDirectoryAddress;
      return index == 1 ? VENDOR_OK : 1;
    },
};

}  // namespace chart_test
