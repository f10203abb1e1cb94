// Installs the navigation library's calls into the card export and import below it (the notes,
// the current track, the hidden-item update and the screens' list) before any task runs: a
// static registration, so that every program linking this library has them.
#include "t_nav.h"
#include "t_nav_alarm.h"
#include "t_nav_data_seam.h"
#include "t_nav_group_bulk.h"
#include "t_nav_nbr.h"
#include "t_nav_track.h"

static void s_note(DB_TEXT_TABLE pText) { T_NAV_vSetNavUINote(pText, nullptr, FALSE); }

static bool s_register(void)
{
  NAV_DATA_CALLS calls = {};
  calls.pfnSetNavUINote = s_note;
  calls.pfnSetNavUIRawNote = T_NAV_ALARM_vSetNavUIRawNote;
  calls.pfnCurrentTrack = T_NAV_pGetCurrentTrackPtr;
  calls.pfnRefreshDirectory = T_NAV_GROUP_vRefreshDirectory;
  calls.pfnActivateUpdateHideStatus = T_NAV_vActivateUpdateHideStatus;
  calls.pfnExportSelectedDataItems = T_NAV_GROUP_vExportSelectedDataItems;
  calls.pfnReturnToBrowseState = T_NAV_GROUP_vReturnToBrowseState;
  T_NAV_DATA_vRegisterCalls(&calls);
  return true;
}

[[maybe_unused]] static const bool s_bRegistered = s_register();
