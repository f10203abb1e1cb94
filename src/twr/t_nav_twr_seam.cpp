// The store's calls upward (see the header) and their least forms.
#include "t_nav_twr_seam.h"

#include "h_database.h"
#include "h_memory.h"
#include "l_utils.h"
#include "t_menu_nav_seam.h"

// Holds the table of functions through which the store calls the subsystems above it. Each entry
// starts as a least form from this file, and registration swaps in the functions supplied, so
// callers use T_NAV_TWR_pCalls without testing members for null. Separately, the store's name
// functions are handed to the menus during program start.
static void s_cursorWaypoint(U32 u32Index) { H_DATABASE_bUpdateValueU32(FCC("ICWP"), u32Index, P_NORMAL); }
static void s_nothing(void) {}
static const char* s_noName(void) { return ""; }
// Answering "none" makes a route save go on to add a temporary copy of the point.
static U16 s_notFound(const WAYPOINT*) { return NAV_NO_WAYPOINT; }
static void s_noIndex(int) {}
static void s_noUID(TRAILIX*) {}
// Hands back the same item, so no copy of the other sharing kind is made.
static U16 s_itemItself(BOOLEAN, U16, U16 u16Item) { return u16Item; }
static void s_logNote(const char* pText, U32) { log_me("note: %s", pText ? pText : ""); }
// T_NAV_bCheckCurrentRoute reads null as a route of zero points and answers TRUE.
static const ROUTE* s_noRoute(void) { return nullptr; }
// No autopilot: the lists are logged and freed.
static void s_logDeletes(U16 u16Waypoints, U16* pu16Waypoints, U16 u16Trailixs, U16* pu16Trailixs)
{
  log_me("Navigation data being deleted: %u waypoints, %u Trailixs", (unsigned)u16Waypoints, (unsigned)u16Trailixs);
  // Whoever receives the lists owns both blocks, so even this form has to free them.
  H_MEMORY_vFree(pu16Waypoints);
  H_MEMORY_vFree(pu16Trailixs);
}

// The entries go by position and must follow the member order of NAV_TWR_CALLS. Many share a
// signature, so the compiler would not notice two of them swapped.
static constexpr NAV_TWR_CALLS s_least = {s_cursorWaypoint, s_nothing,    s_nothing,  s_nothing, s_nothing,
                                          s_noName,         s_noName,     s_notFound, s_noIndex, s_noIndex,
                                          s_noUID,          s_itemItself, s_logDeletes, s_nothing,
                                          s_nothing,        s_nothing,    s_logNote,  s_noRoute};
static NAV_TWR_CALLS s_calls = s_least;

// Both arguments must have the same type, so pairing a member with a fallback of another signature
// does not compile.
template <typename F>
static F s_or(F pfn, F pfnLeast)
{
  return pfn ? pfn : pfnLeast;
}

// Installed at start-up, before any store operation runs (tests: between their cases).
void T_NAV_TWR_vRegisterCalls(const NAV_TWR_CALLS* p)
{
  const NAV_TWR_CALLS none = {};
  if (!p) p = &none;
  // The whole table is rebuilt: a member left null returns to its least form, even if an earlier
  // registration had set it, and a null table resets them all.
  s_calls = {s_or(p->pfnUpdateCursorWaypoint, s_least.pfnUpdateCursorWaypoint),
             s_or(p->pfnUpdateCursorToWaypointMenuRegistration, s_least.pfnUpdateCursorToWaypointMenuRegistration),
             s_or(p->pfnUnregisterLastWaypointMenu, s_least.pfnUnregisterLastWaypointMenu),
             s_or(p->pfnRemoveTargetNow, s_least.pfnRemoveTargetNow),
             s_or(p->pfnRemoveGridNow, s_least.pfnRemoveGridNow),
             s_or(p->pfnGetDefaultWaypointName, s_least.pfnGetDefaultWaypointName),
             s_or(p->pfnGetDefaultWaypointNameForUNICODE, s_least.pfnGetDefaultWaypointNameForUNICODE),
             s_or(p->pfnFindWaypoint, s_least.pfnFindWaypoint),
             s_or(p->pfnSetWaypointVisible, s_least.pfnSetWaypointVisible),
             s_or(p->pfnSetCurrentHighlight, s_least.pfnSetCurrentHighlight),
             s_or(p->pfnGenerateTrailixUID, s_least.pfnGenerateTrailixUID),
             s_or(p->pfnCopyContentForAddLink, s_least.pfnCopyContentForAddLink),
             s_or(p->pfnDeleteWptsTrlxs, s_least.pfnDeleteWptsTrlxs),
             s_or(p->pfnUnregisterLastSavedRouteMenu, s_least.pfnUnregisterLastSavedRouteMenu),
             s_or(p->pfnDeleteAllAutopilotItems, s_least.pfnDeleteAllAutopilotItems),
             s_or(p->pfnRefreshGroupDirectory, s_least.pfnRefreshGroupDirectory),
             s_or(p->pfnSetNavUIRawNoteWithTimeout, s_least.pfnSetNavUIRawNoteWithTimeout),
             s_or(p->pfnCurrentRoute, s_least.pfnCurrentRoute)};
}

// The address stays the same across registrations, so a kept pointer sees the newly installed
// calls.
const NAV_TWR_CALLS* T_NAV_TWR_pCalls(void) { return &s_calls; }

// The menus below show waypoint, route and Trailix names through their own seam.
static bool s_installMenuNames()
{
  T_MENU_SEAM_vSetWaypointName(T_NAV_vCopyWaypointName);
  T_MENU_SEAM_vSetRouteName(T_NAV_vCopyRouteName);
  T_MENU_SEAM_vSetTrailixName(T_NAV_vCopyTrailixName);
  return true;
}
// Initialising this constant is what runs the installation; its value is not read.
[[maybe_unused]] static const bool s_bMenuInstalled = s_installMenuNames();
