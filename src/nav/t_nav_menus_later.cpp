// Placeholders of the operations their own parts of the task build (see the header): weak, and
// each only counts its call.
#include "t_nav_menus_later.h"

#include "t_nav_calls.h"

#define PLACEHOLDER __attribute__((weak))

#define NOTE_ONLY(name) \
  PLACEHOLDER void name(void) { T_NAV_CALLS_vNote(#name); }
NOTE_ONLY(T_NAV_vClearCurrentTrack)
NOTE_ONLY(T_NAV_vSaveCurrentTrack)
NOTE_ONLY(T_NAV_vTrackDefaults)
NOTE_ONLY(T_NAV_vCurrentTrackAppearance)
NOTE_ONLY(T_NAV_vStartTrack)
NOTE_ONLY(T_NAV_vStopTrack)
NOTE_ONLY(T_NAV_vSetMapOffset)
NOTE_ONLY(T_NAV_vClearMapOffset)
#undef NOTE_ONLY

PLACEHOLDER void T_NAV_vStopNavigating(BOOLEAN, U32) { T_NAV_CALLS_vNote("T_NAV_vStopNavigating"); }
PLACEHOLDER void T_NAV_vAdjustMaxRange(FOURCHARID, FOURCHARID) { T_NAV_CALLS_vNote("T_NAV_vAdjustMaxRange"); }
PLACEHOLDER void T_NAV_vAdjustMinRange(FOURCHARID, FOURCHARID) { T_NAV_CALLS_vNote("T_NAV_vAdjustMinRange"); }
