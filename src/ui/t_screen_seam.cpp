/*
 * Keeps one atomic function pointer for each question or action the screen tasks direct at the
 * layers above. A setter stores the pointer, and the matching call loads it once, tests that copy
 * and runs it, so installation may happen on another thread. With a null pointer the queries give
 * 0, FALSE or null and the sonar start does nothing. The map mode differs: it then writes the
 * database item itself.
 */
#include "t_screen_seam.h"

#include <atomic>

#include "h_database.h"
#include "t_startup.h"

static std::atomic<SCREEN_ORIGIN_FN> s_pfnXOrigin{nullptr};
static std::atomic<SCREEN_QUERY_FN> s_pfnTransducerConnected{nullptr};
static std::atomic<SCREEN_ACTION_FN> s_pfnStartDevices{nullptr};
static std::atomic<SCREEN_QUERY_FN> s_pfnInSideImageView{nullptr};
static std::atomic<SCREEN_NAME_FN> s_pfnTransducerName{nullptr};

void T_SCREEN_SEAM_vSetReadoutOrigin(SCREEN_ORIGIN_FN pfnXOrigin) { s_pfnXOrigin.store(pfnXOrigin); }

U32 T_SCREEN_SEAM_u32ReadoutOrigin(void)
{
  SCREEN_ORIGIN_FN pfn = s_pfnXOrigin.load();
  return pfn ? pfn() : 0;
}

void T_SCREEN_SEAM_vSetSonar(SCREEN_QUERY_FN pfnTransducerConnected, SCREEN_ACTION_FN pfnStartDevices)
{
  // Two separate stores: a reader in between can see the first call installed and the second not
  // yet, so neither may rely on the other.
  s_pfnTransducerConnected.store(pfnTransducerConnected);
  s_pfnStartDevices.store(pfnStartDevices);
}

BOOLEAN T_SCREEN_SEAM_bTransducerConnected(void)
{
  SCREEN_QUERY_FN pfn = s_pfnTransducerConnected.load();
  return pfn ? pfn() : FALSE;
}

void T_SCREEN_SEAM_vStartSonarDevices(void)
{
  SCREEN_ACTION_FN pfn = s_pfnStartDevices.load();
  if (pfn) pfn();
}

void T_SCREEN_SEAM_vSetSideImageView(SCREEN_QUERY_FN pfnInSideImageView)
{
  s_pfnInSideImageView.store(pfnInSideImageView);
}

BOOLEAN T_SCREEN_SEAM_bInSideImageView(void)
{
  SCREEN_QUERY_FN pfn = s_pfnInSideImageView.load();
  return pfn ? pfn() : FALSE;
}

void T_SCREEN_SEAM_vSetTransducerNames(SCREEN_NAME_FN pfnName) { s_pfnTransducerName.store(pfnName); }

const ARRAY_OF_STRING_PTRS* T_SCREEN_SEAM_pasTransducerName(U32 u32Id)
{
  SCREEN_NAME_FN pfn = s_pfnTransducerName.load();
  return pfn ? pfn(u32Id) : nullptr;
}

static std::atomic<SCREEN_POS_MODE_FN> s_pfnSetPOSMode{nullptr};

void T_SCREEN_SEAM_vSetPOSMode(SCREEN_POS_MODE_FN pfnSetPOSMode) { s_pfnSetPOSMode.store(pfnSetPOSMode); }

void T_SCREEN_SEAM_vChartPOSMode(BOOLEAN bPOSMode)
{
  SCREEN_POS_MODE_FN pfn = s_pfnSetPOSMode.load();
  if (pfn) {
    pfn(bPOSMode);
    // An installed call takes over completely, and 'IPCG' is then not written here.
    return;
  }
  U32 state = 0;
  BOOLEAN bValid = FALSE;
  // The state must be present, valid and equal to the shop state. In normal running, for example,
  // a request of TRUE is still written as FALSE.
  const bool bShop = H_DATABASE_bFetchU32(FCC("CCST"), &state, &bValid, nullptr) && bValid && state == STATE_POINT_OF_SALE;
  H_DATABASE_bUpdateEverythingBoolean(FCC("IPCG"), bShop ? bPOSMode : FALSE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
}
