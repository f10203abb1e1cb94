// The autopilot's entries in menus the navigation and view tasks own, reached through calls the
// autopilot's module installs at start. Each runs in its caller's thread; until installed it
// does nothing (adds no entry, answers FALSE).
#pragma once

#include "h_database.h"  // DB_TEXT_TABLE
#include "l_types.h"

typedef struct {
  // The "Go To" or "Navigate Trailix" floating menu built (bRemove FALSE) or closed.
  void (*pfGoToMenu)(DB_TEXT_TABLE pMenu, BOOLEAN bRemove);
  // The anchorix entry of a route waypoint's "GoTo Menu".
  void (*pfGoToRouteAnchorix)(void);
  // The route entries of "GoTo Menu" registered (bRemove FALSE) or removed.
  void (*pfGoToRouteMenu)(BOOLEAN bRemove);
  // Appends the entries offered for a route to the list, raising the count by one for each.
  void (*pfActivateGoToRouteMenu)(DB_TEXT_TABLE* pEntries, U8* pu8Count);
  // After a waypoint was saved at a circle (bRemove FALSE) or to drop the offer (TRUE).
  void (*pfUpdateMenus)(BOOLEAN bRemove);
  // The remote panel's view's split controls restored (view task).
  void (*pfResetRemoteSplitControls)(void);
} U_CORVIO_MENU_CALLS;

// The table is kept (not copied); null takes it away. Members may be null.
void U_CORVIO_MENUS_vInstallCalls(const U_CORVIO_MENU_CALLS* pCalls);

void U_CORVIO_MENUS_vGoToMenu(DB_TEXT_TABLE pMenu, BOOLEAN bRemove);
void U_CORVIO_MENUS_vGoToRouteAnchorix(void);
void U_CORVIO_MENUS_vGoToRouteMenu(BOOLEAN bRemove);
void U_CORVIO_MENUS_vActivateGoToRouteMenu(DB_TEXT_TABLE* pEntries, U8* pu8Count);
void U_CORVIO_MENUS_vUpdateMenus(BOOLEAN bRemove);
void U_CORVIO_MENUS_vResetRemoteSplitControls(void);
