// The card module's volume figures in the depth-mapping tests: a slot's card gives its
// ".capacity" ("total_kB free_kB") when it has one, else its file system's; installed as the
// card module installs its own.
#include <stdio.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <string>

#include "hp_path.h"
#include "t_mmc_storage.h"

static BOOLEAN s_bGetVolumeInfoFromDeviceIndex(int nSlot, VOL_INFO* pInfo)
{
  *pInfo = VOL_INFO{};
  if (nSlot != 0 && nSlot != 1) return FALSE;
  const std::string root = HP_Path(nSlot == 0 ? "/mnt/mmc0" : "/mnt/mmc1");
  unsigned long long total = 0, free = 0;
  if (FILE* f = fopen((root + "/.capacity").c_str(), "r")) {
    const bool bOk = fscanf(f, "%llu %llu", &total, &free) == 2;
    fclose(f);
    if (!bOk) return FALSE;
  } else {
    struct statvfs v;
    if (statvfs(root.c_str(), &v) != 0) return FALSE;
    total = (unsigned long long)v.f_blocks * v.f_frsize / 1024;
    free = (unsigned long long)v.f_bavail * v.f_frsize / 1024;
  }
  pInfo->u32BytesPerBlock = 1024;
  pInfo->u32TotalKB = (U32)std::min<unsigned long long>(total, 0xFFFFFFFFu);
  pInfo->u32FreeKB = (U32)std::min<unsigned long long>(free, 0xFFFFFFFFu);
  return TRUE;
}

static const MMC_STORAGE_CALLS s_calls = [] {
  MMC_STORAGE_CALLS c = {};
  c.pfnGetVolumeInfoFromDeviceIndex = s_bGetVolumeInfoFromDeviceIndex;
  return c;
}();

[[maybe_unused]] static const bool s_bInstalled = (T_MMC_vInstallStorageCalls(&s_calls), true);
