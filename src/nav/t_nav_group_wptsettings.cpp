// "Waypoint Settings" (the default icon of new waypoints and whether marking asks for one) and
// the "New Waypoint Icon" pickers of the Mark actions: edit windows of the nav data manager shown
// over any view, with the manager's layer drawing only them.
#include <string.h>

#include "h_database.h"
#include "l_mutex.h"
#include "l_utils.h"
#include "t_info.h"
#include "t_nav.h"
#include "t_nav_group_int.h"
#include "t_nav_group_menus.h"
#include "t_nav_marks.h"
#include "t_nav_twr.h"
#include "u_keyboard.h"
#include "u_view.h"
#include "u_wstring.h"

// Builds and opens two dialogs on one static edit window: the waypoint settings and the icon
// picker for a new mark. Opening takes the navigation lock, registers keys and the drawing layer,
// loads the stored default icon, fills the rows and hands the window to the edit-window code. The
// update callbacks copy row values into a small struct, and the save callbacks carry that struct
// to the live values and the database, or place the mark. The render function draws the note and
// the dialog under the same lock. Since rows, value bytes and window are shared, only one of the
// dialogs can be open at a time.
enum { DIALOG_W = 410, SETTINGS_H = 256, PICKER_H = 202, SCREEN_W = 800, SCREEN_H = 480 };

// The settings as edited. The live values below change only when the save callback copies this
// over.
typedef struct {
  U8 u8DefaultWaypointIcon;
  BOOLEAN s_bTurnOnSelection;
} WAYPOINT_SETTINGS;

typedef struct {
  U8 u8WaypointIconUsed;
} WAYPOINT_ICON;

static U8 s_u8DefaultWaypointIcon = WAYPOINT1_ICON;
static BOOLEAN s_bTurnOnSelectionForMark = FALSE;
static U8 s_u8WaypointIconUsed = WAYPOINT1_ICON;
// Position taken when the Mark action starts and used when the icon is saved; 0,0 while no mark is
// pending.
static POINT posSavedBeforeMark = {0, 0};

static WAYPOINT_SETTINGS s_settings;
static WAYPOINT_ICON s_icon;
static POPUP_EDIT_WINDOW s_window;
// The window points at this array, so it must outlive the dialog. The settings fill four rows and
// the picker three, each followed by an empty EDIT_FIELD.
static EDIT_FIELD s_rows[5];
// The first byte holds a list position as a number, not a printable character.
static char s_acCategory[2], s_acIcon[2], s_acSelection[2];

static const ARRAY_OF_STRING_PTRS s_txtWaypointSettings = U_WSTRING_TEXT27("Waypoint Settings"),
                                  s_txtNewWaypointIcon = U_WSTRING_TEXT27("New Waypoint Icon"),
                                  s_txtIconCategory = U_WSTRING_TEXT27("Icon Category"),
                                  s_txtDefaultIcon = U_WSTRING_TEXT27("Default waypoint icon"),
                                  s_txtIcon = U_WSTRING_TEXT27("Icon"), s_txtSave = U_WSTRING_TEXT27("Save"),
                                  s_txtDefault = U_WSTRING_TEXT27("Default"), s_txtSelect = U_WSTRING_TEXT27("Select");
static const char* const* const s_StringListIconSelection[] = {s_txtDefault, s_txtSelect};

static NAV_GROUP_STATE& G(void) { return *T_NAV_GROUP_pState(); }

// ---- Rows ----

static EDIT_FIELD s_row(const char* const* name, GROUP_MGR_EDIT_TYPE type, char* value, const char* mask)
{
  EDIT_FIELD f{};
  f.name = name, f.type = type, f.string_len = type == EDIT_TYPE_SAVE ? 0 : 1, f.value_string = value;
  f.candidate_mask = mask;
  return f;
}

// The category row on "All" and the icon row after it at the icon's place in the whole list (its
// first entry for a number the list does not hold).
static void s_iconRows(U8 u8Icon, const char* const* iconLabel)
{
  const ICONCATEGORY_LIST* all = T_NAV_GROUP_pIconCategoryList(ICONCATEGORY_DEFAULT);
  s_acCategory[0] = ICONCATEGORY_DEFAULT;
  s_acIcon[0] = 0;
  // The position is stored in a char and read back through U8 in s_chosenIcon, so places up to 255
  // survive where char is signed.
  for (U16 i = 0; i < all->u16Count; i++)
    if (all->pu16Icons[i] == u8Icon) s_acIcon[0] = (char)i;
  s_rows[0] = s_row(s_txtIconCategory, EDIT_TYPE_STRING_LIST, s_acCategory, "L");
  s_rows[0].ppTextList = T_NAV_GROUP_ppIconCategoryNames(), s_rows[0].nDisplayList = ICONCATEGORY_COUNT;
  s_rows[0].pHookDataFunc = T_NAV_GROUP_vEditIconCategoryChange;
  s_rows[1] = s_row(iconLabel, EDIT_TYPE_ICON_ARRAY, s_acIcon, "A");
  s_rows[1].pu16IconList = all->pu16Icons, s_rows[1].nDisplayList = all->u16Count;
}

// Looks the position up in the list the row holds at this moment, not in the whole list, so it
// stays right if the row's list is exchanged. With icons 12, 40, 7 and position 1 the result is
// 40; a position past the end gives WAYPOINT1_ICON.
static U8 s_chosenIcon(const POPUP_EDIT_WINDOW* w)
{
  const EDIT_FIELD& r = w->pEditFields[1];
  const U8 at = (U8)r.value_string[0];
  return r.pu16IconList && at < r.nDisplayList ? (U8)r.pu16IconList[at] : (U8)WAYPOINT1_ICON;
}

static void s_exitDialog(POPUP_WINDOW*) { T_NAV_GROUP_vExitDialog(); }

// The rows must be filled before this call. It clears s_window first, so anything set in the
// window earlier is lost.
static void s_open(const char* const* title, S32 height, void* pData, BOOLEAN (*update)(POPUP_EDIT_WINDOW*),
                   void (*save)(void*, U32))
{
  s_window = POPUP_EDIT_WINDOW{};
  const S32 o = (S32)T_INFO_u32XOrigin();
  s_window.parent.strTitle = title;
  // Centres the dialog in the part of the screen right of the origin: x is 195 for an origin of 0
  // and 245 for 100. The settings height of 256 gives y = 112.
  s_window.parent.ptAnchor = POINT{o + (SCREEN_W - DIALOG_W - o) / 2, (SCREEN_H - height) / 2};
  s_window.parent.nWidth = DIALOG_W, s_window.parent.nHeight = height;
  s_window.parent.pDestoryFunc = s_exitDialog;
  s_window.pEditFields = s_rows;
  s_window.pUpdateDataFunc = update, s_window.pSaveFunc = save;
  s_window.pData = pData;
  s_window.u32Index = 0xFFFF;
  T_NAV_GROUP_vEditWindowOpen(&s_window);
}

// The navigation task's keys and the manager's layer drawing only the dialog, over every view.
static void s_takeScreen(void)
{
  U_KEYBOARD_bRegisterKeys(M_NAV, 0x1FFEF, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_DIALOG_BOX);
  U_KEYBOARD_bRegisterKeys(M_NAV, KEY_BIT_CURSOR, KEY_DOWN, TRUE, TRUE, CURSOR_4, REGISTER_DIALOG_BOX);
  U_VIEW_bRegisterLayer(T_NAV_GROUP_vWaypointSettingsRender, NAV_GROUP_MAIN_LAYER, (LAYER_ID)USED_BY_ALL, 0, 0, TRUE,
                        nullptr, nullptr, nullptr);
  G().eInputState = STATE_ITEM_LIST;
  G().eMode = MODE_WAYPOINTSETTINGS;
  T_NAV_GROUP_vGood();
}

// ---- Waypoint settings ----

BOOLEAN T_NAV_GROUP_vUpdateEditWaypointSettings(POPUP_EDIT_WINDOW* pWindow)
{
  WAYPOINT_SETTINGS* s = (WAYPOINT_SETTINGS*)pWindow->pData;
  s->u8DefaultWaypointIcon = s_chosenIcon(pWindow);
  // Rows are addressed by position, so this index must match the row order built in
  // T_NAV_GROUP_vEditWaypointSettingsDiag.
  s->s_bTurnOnSelection = pWindow->pEditFields[2].value_string[0] ? TRUE : FALSE;
  return TRUE;
}

void T_NAV_GROUP_vSaveWaypointSettings(void* pData, U32)
{
  const WAYPOINT_SETTINGS* s = (const WAYPOINT_SETTINGS*)pData;
  s_u8DefaultWaypointIcon = s->u8DefaultWaypointIcon;
  s_bTurnOnSelectionForMark = s->s_bTurnOnSelection;
  H_DATABASE_bUpdateValueU32(FCC("SWDI"), s_u8DefaultWaypointIcon, P_NORMAL);
  H_DATABASE_bUpdateValueBoolean(FCC("STOS"), s_bTurnOnSelectionForMark, P_NORMAL);
  T_NAV_vActivateUpdateHideStatus();
  T_NAV_GROUP_vGood();
}

// Returns TRUE whatever the general handler answers, so each key passed in is reported as handled.
BOOLEAN T_NAV_GROUP_bEditWaypointSettingsWindowHandleKeys(POPUP_WINDOW* pWindow, const MSG_KEY_CHANGE* pMsg)
{
  T_NAV_GROUP_bEditWindowHandleKeys(pWindow, pMsg);
  return TRUE;
}

void T_NAV_GROUP_vEditWaypointSettingsDiag(void)
{
  U32 swdi = 0;
  BOOLEAN valid = FALSE, ice = FALSE;
  // A stored value counts only when the fetch succeeds and the value is marked valid; otherwise a
  // default is chosen by the SICE flag and written back.
  const BOOLEAN present = H_DATABASE_bFetchU32(FCC("SWDI"), &swdi, &valid, nullptr) && valid;
  H_DATABASE_bFetchBoolean(FCC("SICE"), &ice, nullptr, nullptr);
  if (!present) {
    swdi = ice ? WAYPOINT_ICE_ICON : WAYPOINT1_ICON;
    H_DATABASE_bUpdateValueU32(FCC("SWDI"), swdi, P_NORMAL);
  }
  s_u8DefaultWaypointIcon = (U8)(swdi & 0xFF);
  BOOLEAN ask = FALSE;
  // The ask setting is also reset to FALSE when there was no stored icon, so both settings start
  // from their defaults together.
  if (!H_DATABASE_bFetchBoolean(FCC("STOS"), &ask, nullptr, nullptr) || !present) {
    ask = FALSE;
    H_DATABASE_bUpdateValueBoolean(FCC("STOS"), FALSE, P_NORMAL);
  }
  s_bTurnOnSelectionForMark = ask;
  s_iconRows(s_u8DefaultWaypointIcon, s_txtDefaultIcon);
  s_acSelection[0] = ask ? 1 : 0;
  s_rows[2] = s_row(s_txtNewWaypointIcon, EDIT_TYPE_STRING_LIST, s_acSelection, "L");
  s_rows[2].ppTextList = s_StringListIconSelection, s_rows[2].nDisplayList = 2;
  s_rows[3] = s_row(s_txtSave, EDIT_TYPE_SAVE, nullptr, "");
  s_rows[4] = EDIT_FIELD{};
  s_settings = WAYPOINT_SETTINGS{s_u8DefaultWaypointIcon, ask};
  s_open(s_txtWaypointSettings, SETTINGS_H, &s_settings, T_NAV_GROUP_vUpdateEditWaypointSettings,
         T_NAV_GROUP_vSaveWaypointSettings);
  // Set after s_open because that call resets the whole window; placed earlier, both assignments
  // would be wiped.
  s_window.parent.pKeyHandleFunc = T_NAV_GROUP_bEditWaypointSettingsWindowHandleKeys;
  s_window.bOutside = TRUE;
}

// The lock covers the state change and the building of the window, so the render function, which
// takes the same lock, cannot draw a half-filled dialog. The redraw is requested after the
// release.
void T_NAV_GROUP_vWaypointSettings_Setup(void)
{
  L_MUTEX_LockWait(RES_NAV_DATA);
  s_takeScreen();
  T_NAV_GROUP_vEditWaypointSettingsDiag();
  L_MUTEX_Unlock(RES_NAV_DATA);
  T_NAV_GROUP_vRedraw();
}

// ---- The icon pickers of the Mark actions ----

BOOLEAN T_NAV_GROUP_vUpdateEditWaypointIcon(POPUP_EDIT_WINDOW* pWindow)
{
  ((WAYPOINT_ICON*)pWindow->pData)->u8WaypointIconUsed = s_chosenIcon(pWindow);
  return TRUE;
}

// Places the mark at the position saved when the picker was opened, not at the one current when
// the user saves. The CLWC update is enabled just around the mark call and must be switched off
// again after it.
void T_NAV_GROUP_vSaveWaypointIcon(void* pData, U32)
{
  s_u8WaypointIconUsed = ((const WAYPOINT_ICON*)pData)->u8WaypointIconUsed;
  T_NAV_TWR_vTemporarilyEnableCLWCUpdateForAllModels(TRUE);
  T_NAV_vHandleNamedMarkWithoutUpdatingPos(nullptr, s_u8WaypointIconUsed, &posSavedBeforeMark, nullptr);
  T_NAV_TWR_vTemporarilyEnableCLWCUpdateForAllModels(FALSE);
  posSavedBeforeMark = POINT{0, 0};
  T_NAV_GROUP_vGood();
}

static void s_pickIcon(BOOLEAN bVessel)
{
  log_me("[%d]%s: in here\n", __LINE__, __func__);
  posSavedBeforeMark = POINT{0, 0};
  // Checked before the lock is taken and any key or layer is registered, so a failure leaves
  // nothing to undo.
  if (!T_NAV_vGetPosBeforeMark(&posSavedBeforeMark, bVessel)) return T_NAV_GROUP_vBad();
  L_MUTEX_LockWait(RES_NAV_DATA);
  s_takeScreen();
  U32 swdi = 0;
  BOOLEAN valid = FALSE;
  if (!H_DATABASE_bFetchU32(FCC("SWDI"), &swdi, &valid, nullptr) || !valid) {
    swdi = WAYPOINT1_ICON;
    H_DATABASE_bUpdateValueU32(FCC("SWDI"), swdi, P_NORMAL);
  }
  s_u8DefaultWaypointIcon = s_u8WaypointIconUsed = (U8)(swdi & 0xFF);
  s_iconRows(s_u8DefaultWaypointIcon, s_txtIcon);
  s_rows[2] = s_row(s_txtSave, EDIT_TYPE_SAVE, nullptr, "");
  s_rows[3] = EDIT_FIELD{};
  // Preset with the default icon, so the struct the save callback reads holds a usable icon from
  // the start.
  s_icon = WAYPOINT_ICON{s_u8WaypointIconUsed};
  T_NAV_GROUP_vSetMarkFlag(TRUE);
  s_open(s_txtNewWaypointIcon, PICKER_H, &s_icon, T_NAV_GROUP_vUpdateEditWaypointIcon, T_NAV_GROUP_vSaveWaypointIcon);
  L_MUTEX_Unlock(RES_NAV_DATA);
  T_NAV_GROUP_vRedraw();
}

void T_NAV_GROUP_vSelectWaypointIconForMark(void) { s_pickIcon(FALSE); }
void T_NAV_GROUP_vSelectWaypointIconForVesselMark(void) { s_pickIcon(TRUE); }

// ---- The manager's layer while a dialog is shown outside it ----

// The pop-ups are drawn under the lock the navigation task holds while it closes them.
void T_NAV_GROUP_vWaypointSettingsRender(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER)
{
  if (!pBitmap) return;
  L_MUTEX_LockWait(RES_NAV_DATA);
  NAV_GROUP_STATE& g = G();
  // The pointers are tested and used under the lock, since closing a note clears its pointer. The
  // note is drawn first, so the dialog covers it where they overlap.
  if (g.pPopupAlarmWindow && g.pPopupAlarmWindow->parent.bActive && g.pPopupAlarmWindow->parent.pDrawFunc)
    g.pPopupAlarmWindow->parent.pDrawFunc(&g.pPopupAlarmWindow->parent, pBitmap);
  if (g.pPopupWindow && g.pPopupWindow->bActive && g.pPopupWindow->pDrawFunc) g.pPopupWindow->pDrawFunc(g.pPopupWindow, pBitmap);
  L_MUTEX_Unlock(RES_NAV_DATA);
}

void T_NAV_GROUP_vTrailixSettingsRender(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec)
{
  T_NAV_GROUP_vWaypointSettingsRender(pBitmap, psWindowSpec);
}

void T_NAV_GROUP_vTrailixInfoSettingsRender(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec)
{
  T_NAV_GROUP_vWaypointSettingsRender(pBitmap, psWindowSpec);
}
