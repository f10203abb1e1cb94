// The in-house chart engine's follow-the-contour entries as the navigation task calls them:
// the linked engine, or the answers a test installs in their place.
#pragma once

#include "TavSarnovaInterfaceFtc.h"
#include "l_types.h"

typedef struct {
  BOOLEAN (*bInitFtc)(double dLat, double dLon, double dRadiusPixels);
  void (*vGetFTCContour)(int nOption, double dLat, double dLon, double dOffset);
  unsigned (*s32GetFTCContourPointCount)(void);
  BRENMARLATLONG (*vGetFTCContourPoint)(unsigned u32Index);
  double (*dGetFtcDepth)(void);  // feet
  void (*vUpdateHighlightContour)(double dOffset);
  unsigned (*s32GetRightContourPointCount)(void);
  unsigned (*s32GetLeftContourPointCount)(void);
  BRENMARLATLONG (*vGetRightContourPoint)(unsigned u32Index);
  BRENMARLATLONG (*vGetLeftContourPoint)(unsigned u32Index);
} T_NAV_FTC_ENGINE;

// Null: back to the linked engine.
void T_NAV_vSetFtcEngine(const T_NAV_FTC_ENGINE* pEngine);
const T_NAV_FTC_ENGINE* T_NAV_pFtcEngine(void);
const T_NAV_FTC_ENGINE* T_NAV_pLinkedFtcEngine(void);
