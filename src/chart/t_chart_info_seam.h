// Calls of the chart information task into the navigation task and the navigation screens
// above it (the information view, the cursor, the notes, AIS targets). The application installs
// the table at start-up; a missing entry does nothing and answers FALSE.
#pragma once

#include "g_bmp.h"
#include "l_types.h"
#include "gp_navig.h"

typedef struct {
  void (*pfnSetNavUINote)(const char* const* pText);
  void (*pfnSetNavUIError)(const char* const* pText);
  void (*pfnMakeCursorActive)(void);
  void (*pfnUpdateCursorDistAndBearing)(POINT ptBoat, POINT ptCursor);
  // Called with RES_AIS_DATA held: finds a target near the point and moves the cursor onto it.
  BOOLEAN (*pfnCursorToNearbyAisTarget)(const POINT* pptMM);
  void (*pfnInfoSetup)(U32 u32Photo, BOOLEAN bShow);
  void (*pfnInfoReset)(U32 u32What);
  void (*pfnInfoFill)(const POINT* pptMM, const POSITION* ppos);
  void (*pfnInfoRedrawGraph)(void);
  void (*pfnOpenPilotBook)(const POINT* pptMM);
  void (*pfnOpenPanoramicPhoto)(const POINT* pptMM, const POSITION* ppos, BOOLEAN bIsPortPos);
  // The port at a point (chart metres with the map offset): its point and code.
  BOOLEAN (*pfnGetPortAtCursor)(const POINT* pptMM, const POSITION* ppos, POINT* pptPort, U32* pu32Code);
  BOOLEAN (*pfnPortHasPilotBookEntry)(U32 u32Code);
  // A photo of the port (bPort) or of a point object at the point.
  BOOLEAN (*pfnSearchForPhoto)(const POINT* pptMM, BOOLEAN bPort);
  void (*pfnSelectQWLake)(void);
} T_CHART_INFO_CALLS;

// The table stays the caller's and must outlive every call; null takes it away.
void T_CHART_INFO_vSetNavCalls(const T_CHART_INFO_CALLS* pCalls);
const T_CHART_INFO_CALLS* T_CHART_INFO_pNavCalls(void);
