#include "t_nav_sonar_seam.h"

#include <atomic>

static void s_drawNothing(BITMAP*, WINDOW_SPECIFICATION_POINTER) {}
static U8 s_noTransducer(void) { return 0; }
static U32 s_noElement(U32, U32) { return 0; }
static BOOLEAN s_noCursorView(LAYER_ID, SPLIT_WINDOW_TYPE) { return FALSE; }

static std::atomic<const NAV_SONAR_CALLS*> s_pCalls{nullptr};

void T_NAV_vRegisterSonarCalls(const NAV_SONAR_CALLS* pCalls) { s_pCalls.store(pCalls); }

template <typename F>
static F s_or(const NAV_SONAR_CALLS* p, F NAV_SONAR_CALLS::*member, F least)
{
  return p && p->*member ? p->*member : least;
}

NAV_SONAR_CALLS T_NAV_tSonarCalls(void)
{
  const NAV_SONAR_CALLS* p = s_pCalls.load();
  DRAW_FUNCTION* none = s_drawNothing;
  return {s_or(p, &NAV_SONAR_CALLS::pfnSonarSplit, none),
          s_or(p, &NAV_SONAR_CALLS::pfnCircularFlasher, none),
          s_or(p, &NAV_SONAR_CALLS::pfnSidescanSonarSplit, none),
          s_or(p, &NAV_SONAR_CALLS::pfnDownScanvueSonarSplit, none),
          s_or(p, &NAV_SONAR_CALLS::pfnVerticalScrollView, none),
          s_or(p, &NAV_SONAR_CALLS::pfnDownScanvueSplit, none),
          s_or(p, &NAV_SONAR_CALLS::pfnSidescanDownScanvueSplit, none),
          s_or(p, &NAV_SONAR_CALLS::pfnPPIDisplay, none),
          s_or(p, &NAV_SONAR_CALLS::pfnCurrentSITransducer, &s_noTransducer),
          s_or(p, &NAV_SONAR_CALLS::pfnGetElementBit, &s_noElement),
          s_or(p, &NAV_SONAR_CALLS::pfnIsMyCursorView, &s_noCursorView)};
}
