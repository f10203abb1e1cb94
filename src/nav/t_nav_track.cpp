// The current track's operations, its settings item and hot items, and the ring-full warning.
#include "t_nav_track.h"

#include <stdio.h>
#include <string.h>

#include "g_truetype.h"
#include "l_mutex.h"
#include "l_utils.h"
#include "t_info.h"
#include "t_nav_items.h"
#include "t_nav_edit.h"
#include "t_nav_route_nbr.h"
#include "t_nav_task.h"
#include "t_nav_views.h"
#include "u_dialog.h"
#include "u_menu.h"
#include "u_menu_priority.h"
#include "u_wstring.h"
#include "t_nav_texts.h"

// Switches recording of the current track on and off, and saves or clears the points it holds.
// Starting puts up the settings item with four choices and the hot items, then raises
// g_NAV_bTrackEnable, which the recording tick tests before it adds a point; stopping empties the
// track and takes these away again. Saving stores the track and links it into the default group,
// and empties the current track only when that has held. The recording tick shares the track, so
// it is stored and emptied under RES_NAV_DATA.
#define T27(name, s) static const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(s)
static const ARRAY_OF_STRING_PTRS& s_txtCurrentTrack = T_NAV_TEXT_CurrentTrack;
T27(s_txtSave, "Save");
T27(s_txtClear, "Clear");
T27(s_txtAppearance, "Appearance");
T27(s_txtStopTracking, "Stop Tracking");
T27(s_txtStartTracking, "Start Tracking");
static const ARRAY_OF_STRING_PTRS& s_txtClearTrack = T_NAV_TEXT_ClearCurrentTrack;
static const ARRAY_OF_STRING_PTRS& s_txtSaveTrack = T_NAV_TEXT_SaveCurrentTrack;
T27(s_txtTrackSaved, "Track {XXX} Saved");
T27(s_txtTrackCleared, "Track cleared");
T27(s_txtTracksFull, "No more tracks can be saved. Out of track memory.");
T27(s_txtTrackNotSaved, "The track could not be saved.");
T27(s_txtWarning,
    "The track will record for 10 more minutes before being full. Save the track and create a new one or adjust the "
    "track point interval to avoid overwriting data.");

// The length of the name field, read from the type itself: sizeof does not evaluate its operand,
// so the null pointer is not followed.
enum { NAV_TRACK_NAME = sizeof(((TRACK_HEADER_V3*)nullptr)->sName) };

void T_NAV_TRACK_vRegisterHotItems(void)
{
  T_NAV_VIEWS_vRegisterHotAction(s_txtClearTrack, nullptr, MENU_CLEAR_CTRACK, T_NAV_vClearCurrentTrack, TRUE);
  T_NAV_VIEWS_vRegisterHotAction(s_txtSaveTrack, nullptr, MENU_SAVE_CTRACK, T_NAV_vSaveCurrentTrack, TRUE);
}

// The "Current Track" item of the "Nav" tab with the choices of recording on or off.
static void s_registerTrackItem(bool bRecording)
{
  // The old item goes first, because the same title is registered again below with a different
  // number of choices.
  U_MENU_bUnregisterMainMenuItem(s_txtCurrentTrack, Nav);
  if (bRecording) {
    // The three tables are matched by position, so a choice, its action and its confirm flag must
    // move together. They are static and thus outlive this call.
    static const DB_TEXT_TABLE choices[4] = {s_txtSave, s_txtClear, s_txtAppearance, s_txtStopTracking};
    static const MENU_FUNCTION actions[4] = {T_NAV_vSaveCurrentTrack, T_NAV_vClearCurrentTrack,
                                             T_NAV_vCurrentTrackAppearance, T_NAV_vStopTrack};
    static const BOOLEAN confirm[4] = {TRUE, TRUE, FALSE, FALSE};
    U_MENU_bRegisterMainActionListMenu(s_txtCurrentTrack, Nav, MENU_CURRENT_TRACK, choices, actions, 4, M_BASIC,
                                       0, confirm);
  } else {
    static const DB_TEXT_TABLE choices[2] = {s_txtAppearance, s_txtStartTracking};
    static const MENU_FUNCTION actions[2] = {T_NAV_vCurrentTrackAppearance, T_NAV_vStartTrack};
    static const BOOLEAN confirm[2] = {FALSE, FALSE};
    U_MENU_bRegisterMainActionListMenu(s_txtCurrentTrack, Nav, MENU_CURRENT_TRACK, choices, actions, 2, M_BASIC,
                                       0, confirm);
  }
}

void T_NAV_TRACK_vStartRecording(void)
{
  s_registerTrackItem(true);
  T_NAV_TRACK_vRegisterHotItems();
  g_NAV_bTrackEnable.store(true);
  T_NAV_ITEM_vBoolean("CTRE", TRUE);
}

void T_NAV_vStartTrack(void)
{
  T_NAV_TRACK_vStartRecording();
  T_NAV_ITEM_vClick(true);
}

// Empties the track in memory and its flash copy as a pair. The caller holds RES_NAV_DATA, because
// s_recordTrack adds points and writes deltas under the same lock.
static void s_emptyTrack(void)
{
  U_NAV_vClearTrack(&g_NAV_CurrentTrack.tHeader);
  T_NAV_NVRAM_vEraseCurrentTrack();
}

// Stopping discards the recorded points without saving them; a track that is to be kept has to be
// saved before.
void T_NAV_vStopTrack(void)
{
  L_MUTEX_LockWait(RES_NAV_DATA);
  s_emptyTrack();
  L_MUTEX_Unlock(RES_NAV_DATA);
  T_NAV_ITEM_vClick(true);
  s_registerTrackItem(false);
  T_NAV_VIEWS_vUnregisterHot(s_txtClearTrack);
  T_NAV_VIEWS_vUnregisterHot(s_txtSaveTrack);
  T_NAV_vSetNavUINote(s_txtTrackCleared, nullptr, FALSE);
  g_NAV_bTrackEnable.store(false);
  T_NAV_ITEM_vBoolean("CTRE", FALSE);
  T_NAV_ITEM_vClick(true);
}

// The current track stored and linked into the default group as one bulk: the track's file and
// the group's link are put in place together or not at all, so that no start finds the track
// unlinked and sweeps it. A save that cannot be linked or stored is told as failed and leaves the
// current track as it was.
static U16 s_storeCurrentTrack(void)
{
  const U32 now = T_NAV_ITEM_u32DateTime();
  // Without a clock the track is stored with time 0 and no name, so no name is made from a false
  // date.
  if (!now) return T_NAV_nAddTrack(&g_NAV_CurrentTrack, 0, nullptr, FALSE);
  // acFull has room for two full 64-byte texts and the space: 63 + 1 + 63 characters and the
  // terminator are 128 bytes. Its zeroed rest pads a short name in the copy below.
  char acTime[64] = {}, acDate[64] = {}, acFull[130] = {}, acName[NAV_TRACK_NAME] = {};
  T_INFO_vFormatTimeAscii((time_t)now, FALSE, TRUE, acTime, acDate, nullptr, FALSE);
  snprintf(acFull, sizeof acFull, "%s %s", acDate, acTime);
  memcpy(acName, acFull, sizeof acName - 1);  // cut to the name field, always terminated
  return T_NAV_nAddTrack(&g_NAV_CurrentTrack, now, acName, FALSE);
}

void T_NAV_vSaveCurrentTrack(void)
{
  L_MUTEX_LockWait(RES_NAV_DATA);
  // A bulk that is already open belongs to the caller: it is not closed here, and the check of its
  // result below is skipped, since it has not been stored yet.
  const BOOLEAN bOwnBulk = !T_NAV_NVRAM_bBulkSave();
  if (bOwnBulk) T_NAV_NVRAM_vSetBulkSave(TRUE);
  const U16 index = s_storeCurrentTrack();
  bool linked = false;
  if (index <= 49) {
    // The link word has bit 15 for a track, the index in the low six bits and this unit's bits
    // between them. Index 5 gives 0x8005 plus the unit bits.
    const U16 link = (U16)(0x8000 | (index & 0x3F) | T_NAV_GROUP_DATA_u16Getu7UnitID());
    linked = T_NAV_GROUP_DATA_bAddLink((U16)T_NAV_GROUP_DATA_nGetDefaultGroup(), link) != FALSE;
    if (!linked) T_NAV_vDeleteTrack(index, FALSE);
  }
  if (bOwnBulk) T_NAV_NVRAM_vSetBulkSave(FALSE);
  // A good link says nothing yet about the medium, so the result is asked for only after the bulk
  // has been closed.
  if (linked && bOwnBulk && !T_NAV_NVRAM_bLastBulkStored()) {
    T_NAV_vReloadTracksWaypointsRoutes();  // the store as the medium kept it, without the track
    linked = false;
  }
  if (index == NAV_NO_WAYPOINT || !linked) {
    L_MUTEX_Unlock(RES_NAV_DATA);
    log_me("[%d]%s: the current track %s", __LINE__, __func__, index == NAV_NO_WAYPOINT ? "finds no free track" : "could not be stored and linked");
    T_NAV_vSetNavUIError(index == NAV_NO_WAYPOINT ? s_txtTracksFull : s_txtTrackNotSaved);
    T_NAV_ITEM_vClick(false);
    return;
  }
  s_emptyTrack();
  // One byte longer than the field, so a name that fills it still ends in a zero. It is copied
  // before the unlock because h points into the store.
  char acSaved[NAV_TRACK_NAME + 1] = {};
  const TRACK_HEADER_V3* h = T_NAV_pGetTrackHeader(index);
  if (h) memcpy(acSaved, h->sName, NAV_TRACK_NAME);
  L_MUTEX_Unlock(RES_NAV_DATA);
  T_NAV_vSetNavUINote(s_txtTrackSaved, acSaved, FALSE);
  T_NAV_ITEM_vClick(true);
}

// Recording goes on after this: neither the enable flag nor the menu changes, so later ticks fill
// the emptied track.
void T_NAV_vClearCurrentTrack(void)
{
  L_MUTEX_LockWait(RES_NAV_DATA);
  s_emptyTrack();
  L_MUTEX_Unlock(RES_NAV_DATA);
  T_NAV_ITEM_vClick(true);
}

void T_NAV_vCurrentTrackAppearance(void)
{
  T_NAV_EDIT_vCurrentTrackAppearanceSetup();
  T_NAV_ITEM_vClick(true);
}

void T_NAV_vTrackDefaults(void)
{
  T_NAV_EDIT_vTrackDefaultsSetup();
  T_NAV_ITEM_vClick(true);
}

// Hands out the live track and not a copy, so its user has to hold RES_NAV_DATA while the
// recording tick may run.
TRACK_V3* T_NAV_pGetCurrentTrackPtr(void) { return &g_NAV_CurrentTrack; }

// Draws the layer that s_memoryWarning registers. The language is looked up at each draw, so a
// change of language shows at the next one.
void T_NAV_vTrackMemoryWarning(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER)
{
  const FONT_DEF* font = U_WSTRING_bIsUnicodeLanguage() ? arialuni_size14_font_def_ptr : myriad_pro_bold_size14_font_def_ptr;
  U_DIALOG_vDrawDialog(pBitmap, s_txtWarning[nCurrentLanguage()], font, nullptr, nullptr, JUSTIFICATION_CENTER,
                       JUSTIFICATION_CENTER);
}
