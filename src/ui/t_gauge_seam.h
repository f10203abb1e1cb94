// Calls of the view, view-key and menu tasks into the NMEA 2000 sources and gauge pages above
// them, installed at start-up from the unit (a static registration). Until installed each does
// its least: an init or start answers TRUE, a source is available, the rest do nothing, so a
// unit without the pages runs as before.
#pragma once

#include "h_database.h"
#include "l_types.h"

typedef struct {
  // The source lists and the data store, once at the view task's start.
  BOOLEAN (*pfnSourceInit)(void);
  // The gateway source menus and the NMEA 2000 unit selectors (again when 'SNID' changes).
  void (*pfnRegisterGatewayMenus)(void);
  void (*pfnRegisterUnitMenus)(void);
  // The gauge pages: their start (view task start), their making (first run outside
  // ice-fishing mode), factory defaults (point-of-sale reset), the tick before every refresh,
  // every settings notice, the redraw of the static part before an early refresh, and the
  // registration (TRUE) or removal of a layer that has a visibility item and a name.
  BOOLEAN (*pfnStart)(void);
  BOOLEAN (*pfnRunStart)(void);
  BOOLEAN (*pfnRestoreSlotsDefault)(void);
  void (*pfnTick)(void);
  void (*pfnNewData)(const MESSAGE_NEW_DATA* pMsg);
  void (*pfnRedrawStaticPart)(void);
  void (*pfnSetViewRegistration)(U32 u32Layer, BOOLEAN bRegistered);
  // The view-key task: the view selection rebuilt before it opens; the views' visibility at shutdown.
  void (*pfnRegisterSelectViewMenu)(void);
  void (*pfnUnRegisterSelectViewMenu)(void);
  void (*pfnSaveViewsVisibility)(void);
  // The menu task: whether the data source a selector names is available.
  BOOLEAN (*pfnIsSourceAvailable)(U32 u32Context);
} T_GAUGE_CALLS;

// The table stays the caller's and must outlive every call; null takes it away, and a null
// member keeps that call's least form.
void T_GAUGE_SEAM_vSetCalls(const T_GAUGE_CALLS* pCalls);

BOOLEAN T_GAUGE_SEAM_bSourceInit(void);
void T_GAUGE_SEAM_vRegisterGatewayMenus(void);
void T_GAUGE_SEAM_vRegisterUnitMenus(void);
BOOLEAN T_GAUGE_SEAM_bStart(void);
BOOLEAN T_GAUGE_SEAM_bRunStart(void);
BOOLEAN T_GAUGE_SEAM_bRestoreSlotsDefault(void);
void T_GAUGE_SEAM_vTick(void);
void T_GAUGE_SEAM_vNewData(const MESSAGE_NEW_DATA* pMsg);
void T_GAUGE_SEAM_vRedrawStaticPart(void);
void T_GAUGE_SEAM_vSetViewRegistration(U32 u32Layer, BOOLEAN bRegistered);
void T_GAUGE_SEAM_vRegisterSelectViewMenu(void);
void T_GAUGE_SEAM_vUnRegisterSelectViewMenu(void);
void T_GAUGE_SEAM_vSaveViewsVisibility(void);
BOOLEAN T_GAUGE_SEAM_bIsSourceAvailable(U32 u32Context);
