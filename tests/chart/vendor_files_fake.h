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
    .ch2_GetMapDirectoryCount = [](const CHARTCONFIG2* pConfig, SINT* pCount) -> ERRORCODE {
      CHARTCONTEXT2 c = {pConfig->iChartId, 0, 5};
      *pCount = (SINT)ch2_ReadLong(&c);
      return CH2_SUCCESS;
    },
    .ch2_ClearMapDirectory = [](MAPDIRECTORY2* d) -> ERRORCODE {
      d->iNumOfMaps = 0;
      return CH2_SUCCESS;
    },
    // each map 200 km square around the origin, 4 pixels a metre at scale 0
    .ch2_LoadMapDirectory = [](const CHARTCONFIG2* pConfig, MAPDIRECTORY2* d, SINT*) -> ERRORCODE {
      const SINT id = pConfig->iChartId;
      for (SINT i = 0; i < d->iMaxMaps; i++) {
        CHARTCONTEXT2 c = {id, 4 + 4 * (U32)i, 5};
        c.Address = ch2_ReadLong(&c);
        c.ReadingType = 5;
        unsigned long long u = ch2_ReadLong(&c);
        u |= (unsigned long long)ch2_ReadLong(&c) << 32;
        MAPHEADER2& h = d->sMapHeader[d->iNumOfMaps++];
        h = MAPHEADER2{};
        memcpy(&h.fMinField, &u, 8);
        h.sEnvLim.iMaxOvz = (S32)ch2_ReadLong(&c);
        h.iChartDeviceId = id;
        h.slLeftInMercatorMeters = h.slBottomInMercatorMeters = -100000;
        h.slRightInMercatorMeters = h.slTopInMercatorMeters = 100000;
        h.slResolutionX = h.slResolutionY = 800000;
      }
      return CH2_SUCCESS;
    },
    .ch2_LoadLanguageDirectory = [](SINT id, RESOURCECONTEXT2* r, SINT* pCount) -> ERRORCODE {
      r->iChartDeviceId = id;
      *pCount = 1;
      return CH2_SUCCESS;
    },
    .ch2_SetLanguage = [](const char* code, RESOURCECONTEXT2* r) -> ERRORCODE {
      if (strcmp(code, "EN") != 0) return CH2_WARN_LANGUAGE_NOT_FOUND;
      r->usCurrentlySelectedLanguage = 1;
      return CH2_SUCCESS;
    },
    .ch2_LoadTextResourceTable = [](RESOURCECONTEXT2*) -> ERRORCODE { return CH2_SUCCESS; },
    .ch2_LoadBluePagesDirectory = [](SINT id, BLUEPAGESCONTEXT2* p) -> ERRORCODE {
      *p = BLUEPAGESCONTEXT2{id, 0, 8, 0};
      return g_portDirectoryAddress && U_CHART_CACHE_eGetChartFileType(id) == CHART_FILETYPE_NV2 ? CH2_SUCCESS
                                                                                               : CH2_WARN_NO_PORT_DIRECTORY;
    },
    // two entries: the second is the table's address
    .ch2_GetBluePagesAddress = [](BLUEPAGESCONTEXT2* p, UINT32* pAddress, BOOL bFirst) -> ERRORCODE {
      if (bFirst) p->ulNextAddress = 0;
      if (p->ulNextAddress >= p->ulEndAddress) return CH2_WARN_NO_MORE_PORT_BLOCKS;
      *pAddress = p->ulNextAddress == 4 ? g_portDirectoryAddress : 0;
      p->ulNextAddress += 4;
      return CH2_SUCCESS;
    },
};

}  // namespace chart_test
