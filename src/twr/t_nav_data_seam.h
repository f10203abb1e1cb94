// Calls of the card export and import into the subsystems above the store: the notes of the
// navigation task, its current track and hidden-item update, the navigation screens' list and
// choice for the selected export, and the autopilot's backtrack. The navigation library
// installs its table at start-up, the autopilot its backtrack hand-over; until then a note goes
// to the log, nothing is chosen and the other calls do nothing (no current track, a backtrack
// only stored).
#pragma once

#include "h_database.h"
#include "t_nav_twr.h"

struct SELECT_EXPORT_DATA;

typedef struct {
  void (*pfnSetNavUINote)(DB_TEXT_TABLE pText);  // a note of a text table, no parameter
  void (*pfnSetNavUIRawNote)(const char* pText);  // a composed note
  TRACK* (*pfnCurrentTrack)(void);
  void (*pfnRefreshDirectory)(void);
  void (*pfnActivateUpdateHideStatus)(void);
  // navigation screens: the count and link words of the items chosen for export (none chosen
  // until the screens register), and the manager back to browsing
  struct SELECT_EXPORT_DATA* (*pfnExportSelectedDataItems)(struct SELECT_EXPORT_DATA* pSelection);
  void (*pfnReturnToBrowseState)(void);
} NAV_DATA_CALLS;

void T_NAV_DATA_vRegisterCalls(const NAV_DATA_CALLS* pCalls);  // null members keep the least form
const NAV_DATA_CALLS* T_NAV_DATA_pCalls(void);

// The autopilot's hand-over of a backtrack Trailix just stored at the slot (any task; null puts
// the least form back). Apart from the table, so that neither installer undoes the other.
void T_NAV_DATA_vInstallFollowBackTrack(void (*pfnFollow)(U16 u16Trailix));
void T_NAV_DATA_vFollowBackTrack(U16 u16Trailix);
