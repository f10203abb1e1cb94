// The chart-select picker: the lake and layer rows, their visible windows and widths, the keys
// that move between them and pick a layer, and the drawing of the two columns.
#include "t_plotvault.h"

#include <stdio.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "g_box.h"
#include "g_color.h"
#include "g_fonts.h"
#include "g_icon.h"
#include "g_line.h"
#include "h_database.h"
#include "h_keyboard.h"
#include "h_memory.h"
#include "l_mutex.h"
#include "l_sema.h"
#include "l_utils.h"
#include "t_info.h"
#include "t_menu.h"
#include "t_menu_draw.h"
#include "u_chart_generic_catalogue.h"
#include "u_dialog.h"
#include "u_keyboard.h"
#include "u_menu_draw.h"
#include "u_shutdown.h"
#include "u_wstring.h"

// ROW_H and FOOTER_H are pixels: each row takes 40, and a column with rows hidden above or below
// gets 24 more for the arrow strip. The cursor key is left out of KEYS_BUT_CURSOR because
// s_register registers it separately, with other settings.
enum {
  ROW_H = 40, FOOTER_H = 24, SCREEN_W = 800, MIN_WIDTH = 176, MAX_LAKE_WIDTH = 599, OVERLAY_ROWS = 10,
  KEYS_BUT_CURSOR = 0x1FFEF, KEYS_TO_RELEASE = 0x1FFFE
};

// One row of the lake column. The row number is not the catalogue's group number, so s32Grouping
// carries the group through to the layer lookup and the comparison with the chosen lake.
typedef struct {
  char cLakeName[64];  // wide
  U32 u32NumLayers;
  S32 s32Grouping;  // -1: the "OFF" row
} CS_LLItem;

// Rows and nodes: RES_PLOTVAULT_MENU guards both, so that the view task never draws a list
// that another task is rebuilding.
static std::vector<CS_LLItem> s_lakes;
static S32 s_s32Selected = -1;  // lake row of the open layer list
static std::vector<LAYERINFONODE> s_pAvailableLayers;

// The two menu flags exclude each other: each setup sets one and clears the other, and closing
// clears both. A ready flag drops before its list is emptied and rises after the list is rebuilt,
// which lets the drawing skip a list early.
static std::atomic<bool> s_bBaseMenuUp{false}, s_bOverlayMenuUp{false}, s_bLakesReady{false}, s_bLayersReady{false};
static std::atomic<bool> s_bManual[3];
// Tells which of the two overlay choices a pick or "OFF" goes to. It has meaning only while the
// overlay menu is up.
static BOOLEAN s_bSwiftel = FALSE;
// The lake cursor counts from 1 and the layer cursor from 0: lake cursor 1 is s_lakes[0], layer
// cursor 0 is s_pAvailableLayers[0]. Mixing the two bases shifts the selection by one row.
static S32 s_s32LakeListIndex = 1, s_s32LayerIndex = 0;
// First and last visible row, both inclusive, in the same bases as the cursors. The bottom may lie
// past the end of a short list, so the drawing loops test the list size as well.
static S32 s_s32LakeTopIndex = 1, s_s32LakeBottomIndex = 8, s_s32LayerTopIndex = 0, s_s32LayerBottomIndex = 7;
static U32 s_u32MaxLakesOnScreen = 8, s_u32MaxLayersOnScreen = 8, s_u32MaxLayersAllowedOnScreen = 8;
static U32 s_u32ActualLakeMenuWidth = MIN_WIDTH, s_u32ActualLayerMenuWidth = MIN_WIDTH;
static U32 s_u32NumGroups = 0;
// Local copies of the choices kept in the database, refreshed by s_newData and set directly on a
// pick. An overlay at -1 is off.
static std::atomic<S32> s_s32SelectedIndexBase{0}, s_s32GroupIndexBase{0}, s_s32SelectedIndexOverlay{-1},
    s_s32GroupIndexOverlay{-1}, s_s32SelectedIndexOverlayR{-1}, s_s32GroupIndexOverlayR{-1};
static S32 s_s32MenuIndexForTest = -1;

static const char* const s_pcOff = U_WSTRING_pcWide<"OFF">();

// ---- small helpers

static S32 s_menuRow(void) { return s_s32MenuIndexForTest >= 0 ? s_s32MenuIndexForTest : T_MENU_s32GetMenuIndex(); }
// Whole rows that fit under a column whose top sinks 54 pixels per menu row. From 438, menu row 0
// gives 438 / 40 = 10 rows and row 3 gives 276 / 40 = 6. It never returns less than 1, so the
// window arithmetic always has a row to work with.
static U32 s_rowsBelow(S32 s32Top, S32 k) { return (U32)std::max<S32>((s32Top - 54 * k) / ROW_H, 1); }
static void s_lock(void) { L_MUTEX_LockWait(RES_PLOTVAULT_MENU); }
static void s_unlock(void) { L_MUTEX_Unlock(RES_PLOTVAULT_MENU); }

static void s_writeS32(const char* pcKey, FOURCHARID id, S32 v)
{
  log_me("[%d]%s: %s %d", __LINE__, __func__, pcKey, (int)v);
  H_DATABASE_bUpdateEverythingS32(id, v, P_NORMAL, D_SIGNED32, nullptr, DB_NEVER_STALE);
}

static const FONT_DEF* s_font(bool bBold)
{
  return bBold && !U_WSTRING_bIsUnicodeLanguage() ? U_MENU_pBoldFont(17) : U_MENU_pRegularFont(17);
}

// A wide text as the current language draws it.
static void s_shown(const char* pcWide, char* pcOut, U32 u32Size)
{
  if (U_WSTRING_bIsUnicodeLanguage())
    U_WSTRING_vw_strncpy(pcOut, pcWide, u32Size - 2, TRUE);
  else
    U_WSTRING_vUnicode2Ascii(pcOut, pcWide, u32Size, TRUE);
}

// Converts the text exactly as s_row does before drawing it, so the column is sized for the form
// that the current language shows.
static U32 s_textWidth(const char* pcWide, bool bBold)
{
  char text[130];
  s_shown(pcWide, text, sizeof text);
  return G_STRING_u32GetWidth(s_font(bBold), text);
}

// ---- rows

static void s_freeLakes(void)
{
  // The flag falls before the lock is taken, so a new draw returns early, while one already
  // running finishes before the rows go.
  s_bLakesReady.store(false);
  s_lock();
  s_lakes.clear();
  s_s32Selected = -1;
  s_unlock();
  // Back to the first row, in the 1-based count.
  s_s32LakeListIndex = 1;
}

static void s_freeLayers(void)
{
  s_bLayersReady.store(false);
  s_lock();
  s_pAvailableLayers.clear();
  s_unlock();
}

static CS_LLItem s_lakeRow(U32 u32Group, const char* pcName)
{
  CS_LLItem r = {};
  char narrow[32];
  // Cutting at 31 characters makes the wide copy fit exactly: 31 x 2 bytes plus a 2-byte
  // terminator fill the 64 bytes of cLakeName.
  snprintf(narrow, sizeof narrow, "%.31s", pcName);
  U_WSTRING_vAscii2Unicode(r.cLakeName, narrow, sizeof r.cLakeName, TRUE);
  r.u32NumLayers = U_CHART_GENERIC_u32NumberLayers(u32Group);
  r.s32Grouping = (S32)u32Group;
  return r;
}

// Builds the layer row that turns an overlay off. Its index, read as signed, is -1, the same value
// an overlay choice has when off, so the radio button lights and a pick stores "off" without a
// special case.
static void s_offNode(LAYERINFONODE* n)
{
  *n = LAYERINFONODE{};
  n->u32Index = (U32)-1;
  n->s32GroupIndex = -1;
  // 8 bytes are the three wide letters and their terminator.
  memcpy(n->cLakeName, s_pcOff, 8);
  memcpy(n->cLayerName, s_pcOff, 8);
  memcpy(n->cLayerDescriptor, s_pcOff, 8);
}

// The layer column's width: at least 176, the widest descriptor + 49.
static void s_layerWidth(void)
{
  U32 w = MIN_WIDTH;
  // A widest descriptor of 200 pixels gives 249; one of 100 would give 149 and stays at 176.
  for (const LAYERINFONODE& n : s_pAvailableLayers) w = std::max(w, s_textWidth(n.cLayerDescriptor, false) + 49);
  s_u32ActualLayerMenuWidth = w;
}

// The lake column's width: none for one row, else at least 176 and the widest name + 39, back
// to 176 as soon as a name needs more than 599.
static void s_lakeWidth(void)
{
  // A single lake has no column of its own, so its layers are shown directly.
  if (s_lakes.size() <= 1) {
    s_u32ActualLakeMenuWidth = 0;
    return;
  }
  U32 w = MIN_WIDTH;
  for (const CS_LLItem& r : s_lakes) {
    const U32 need = s_textWidth(r.cLakeName, true) + 39;
    // A name of 560 pixels needs 599 and still counts; one of 561 needs 600, and the whole column
    // drops to 176 whatever the other names measured.
    if (need > MAX_LAKE_WIDTH) {
      w = MIN_WIDTH;
      break;
    }
    w = std::max(w, need);
  }
  s_u32ActualLakeMenuWidth = w;
}

// Turns off the overlay that the open menu edits. Only the layer index goes to the database; the
// group is reset in the local copy alone. Setting both copies here lets the next draw show "OFF"
// without waiting for mail.
static void s_writeOff(void)
{
  if (s_bSwiftel) {
    s_bManual[OverlayR].store(true);
    s_writeS32("CLRO", FCC("CLRO"), -1);
    s_s32GroupIndexOverlayR.store(-1), s_s32SelectedIndexOverlayR.store(-1);
  } else {
    s_bManual[Overlay].store(true);
    s_writeS32("CLMO", FCC("CLMO"), -1);
    s_s32GroupIndexOverlay.store(-1), s_s32SelectedIndexOverlay.store(-1);
  }
}

// Fills the layer nodes of a lake (under the lock); the "OFF" lake row switches the overlay off.
static void T_PLOTVAULT_vBuildLayerList(S32 s32Grouping, U32 u32Count)
{
  if (u32Count == 0 || s32Grouping < 0) {
    s_writeOff();
    s_pAvailableLayers.clear();
    return;
  }
  // The vector gets its full size first because the catalogue writes straight into its array. A
  // failed lookup is only logged, and the nodes stay in the list.
  s_pAvailableLayers.assign(u32Count, LAYERINFONODE{});
  if (!U_CHART_GENERIC_vGetPlotvaultLayers(s_pAvailableLayers.data(), (U32)s32Grouping, u32Count))
    log_me("[%d]%s: unable to build layer list", __LINE__, __func__);
  s_layerWidth();
}

// ---- visible windows

static void s_lakeWindow(void)
{
  // Past the first page the cursor is always the bottom row. With 8 rows, cursor 5 shows 1 to 8
  // and cursor 10 shows 3 to 10; moving back up to 9 shows 2 to 9.
  const S32 L = (S32)s_u32MaxLakesOnScreen, r = s_s32LakeListIndex;
  if (r > L)
    s_s32LakeBottomIndex = r, s_s32LakeTopIndex = r - L + 1;
  else
    s_s32LakeTopIndex = 1, s_s32LakeBottomIndex = L;
}

static void s_layerWindow(void)
{
  // The same rule as s_lakeWindow, counted from 0: with 8 rows, cursor 7 still shows 0 to 7 and
  // cursor 8 shows 1 to 8.
  const S32 L = (S32)s_u32MaxLayersOnScreen, r = s_s32LayerIndex;
  if (r > L - 1)
    s_s32LayerBottomIndex = r, s_s32LayerTopIndex = r - L + 1;
  else
    s_s32LayerTopIndex = 0, s_s32LayerBottomIndex = L - 1;
}

static S32 s_chosenGroup(void) { return s_bBaseMenuUp ? s_s32GroupIndexBase.load() : s_s32GroupIndexOverlay.load(); }
static S32 s_chosenIndex(void)
{
  if (s_bBaseMenuUp) return s_s32SelectedIndexBase.load();
  return s_bSwiftel ? s_s32SelectedIndexOverlayR.load() : s_s32SelectedIndexOverlay.load();
}

static void s_initialLakeWindow(void)
{
  // Without a match the cursor stays on the first row. In the overlay menu a chosen group of -1
  // matches the "OFF" row, which is also the first.
  s_s32LakeListIndex = 1;
  for (size_t i = 0; i < s_lakes.size(); i++)
    if (s_lakes[i].s32Grouping == s_chosenGroup()) s_s32LakeListIndex = (S32)i + 1;
  s_lakeWindow();
}

static void s_initialLayerWindow(void)
{
  for (size_t i = 0; i < s_pAvailableLayers.size(); i++) {
    // The index is compared as signed so that the "OFF" node matches an overlay choice of -1.
    if ((S32)s_pAvailableLayers[i].u32Index != s_chosenIndex()) continue;
    s_s32LayerIndex = (S32)i;
    s_layerWindow();
    return;
  }
  s_s32LayerTopIndex = 0, s_s32LayerBottomIndex = (S32)s_u32MaxLayersOnScreen - 1;
}

// ---- opening

static void s_register(void)
{
  // Drawing and keys start here, so both setups call this last, when the lists, windows and flags
  // are in place.
  U_VIEW_bRegisterLayer(T_PLOTVAULT_vDrawMasterList, NAV_PLOTVAULT_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr, nullptr, nullptr);
  U_KEYBOARD_bRegisterKeys(M_PLOTVAULT, KEYS_BUT_CURSOR, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_DIALOG_BOX);
  U_KEYBOARD_bRegisterKeys(M_PLOTVAULT, KEY_BIT_CURSOR, KEY_DOWN, TRUE, TRUE, CURSOR_4, REGISTER_DIALOG_BOX);
}

// One lake: its layer list at once (under the lock).
static void s_singleLake(void)
{
  // Group 0 is asked for even when the catalogue reports no groups, and a missing name becomes an
  // empty one, so that s_lakes[0] exists for the lines below.
  const char* pcName = U_CHART_GENERIC_pGetPlotvaultLakeName(0);
  s_lakes.push_back(s_lakeRow(0, pcName ? pcName : ""));
  s_s32Selected = 0;
  T_PLOTVAULT_vBuildLayerList(0, s_lakes[0].u32NumLayers);
}

static void s_lakeRows(void)
{
  // Groups without a name get no row. If groups 0, 1 and 2 exist and 1 has no name, the rows carry
  // groups 0 and 2.
  for (U32 g = 0; g < U_CHART_GENERIC_u32GetPlotvaultGroups(); g++)
    if (const char* pcName = U_CHART_GENERIC_pGetPlotvaultLakeName(g)) s_lakes.push_back(s_lakeRow(g, pcName));
}

void T_PLOTVAULT_vSetupMenuBase(void)
{
  // The menu row that opened the picker decides how far down the columns start and so how many
  // rows fit.
  const S32 k = s_menuRow();
  s_freeLakes();
  s_freeLayers();
  s_u32NumGroups = U_CHART_GENERIC_u32GetPlotvaultGroups();
  s_u32MaxLakesOnScreen = s_rowsBelow(438, k);
  s_u32MaxLayersOnScreen = s_u32MaxLayersAllowedOnScreen = s_rowsBelow(430, k);
  // Must precede the window setup: s_chosenGroup and s_chosenIndex read this flag to decide
  // whether the base or the overlay choice is looked up.
  s_bBaseMenuUp.store(true), s_bOverlayMenuUp.store(false);
  s_lock();
  if (s_u32NumGroups <= 1) {
    s_singleLake();
    const U32 n = (U32)s_pAvailableLayers.size();
    // A list that does not fit needs the arrow strip, so the rows are counted again from 406,
    // which is 430 less the 24 of the strip. On menu row 1, 376 / 40 = 9 rows fit without it and
    // 352 / 40 = 8 with it. A shorter list shrinks the window to its own length.
    if (n > s_u32MaxLayersOnScreen) s_u32MaxLayersOnScreen = s_u32MaxLayersAllowedOnScreen = s_rowsBelow(406, k);
    else s_u32MaxLayersOnScreen = std::max<U32>(n, 1);
    s_initialLayerWindow();
    // With one lake the layer list is open from the start, so the first press of East already
    // picks a layer.
    s_bLayersReady.store(true);
  } else {
    s_lakeRows();
    if (s_lakes.size() > s_u32MaxLakesOnScreen) s_u32MaxLakesOnScreen = s_rowsBelow(406, k);
    else s_u32MaxLakesOnScreen = std::max<U32>((U32)s_lakes.size(), 1);
    s_initialLakeWindow();
    s_lakeWidth();
  }
  s_unlock();
  s_bLakesReady.store(true);
  log_me("[%d]%s: lakes %u layers %u allowed %u", __LINE__, __func__, (unsigned)s_u32MaxLakesOnScreen,
         (unsigned)s_u32MaxLayersOnScreen, (unsigned)s_u32MaxLayersAllowedOnScreen);
  s_register();
}

void T_PLOTVAULT_vSetupMenuOverlay(BOOLEAN bSwiftel)
{
  s_freeLakes();
  s_freeLayers();
  // The overlay menu sits at a fixed place, so its row limit does not depend on the menu row.
  s_u32MaxLakesOnScreen = s_u32MaxLayersOnScreen = s_u32MaxLayersAllowedOnScreen = OVERLAY_ROWS;
  s_bOverlayMenuUp.store(true), s_bBaseMenuUp.store(false);
  // Set before the lists are built, because s_chosenIndex and s_writeOff choose between the two
  // overlays by it.
  s_bSwiftel = bSwiftel;
  const U32 groups = U_CHART_GENERIC_u32GetPlotvaultGroups();
  s_lock();
  if (groups <= 1) {
    s_singleLake();
    LAYERINFONODE off;
    s_offNode(&off);
    s_pAvailableLayers.insert(s_pAvailableLayers.begin(), off);
    // Measured again because the list has changed; for a lake without layers
    // T_PLOTVAULT_vBuildLayerList returns before measuring at all.
    s_layerWidth();
    if (s_pAvailableLayers.size() <= s_u32MaxLayersOnScreen) s_u32MaxLayersOnScreen = (U32)s_pAvailableLayers.size();
    s_initialLayerWindow();
    s_bLayersReady.store(true);
  } else {
    CS_LLItem off = {};
    memcpy(off.cLakeName, s_pcOff, 8);
    off.s32Grouping = -1;
    // "OFF" goes in ahead of the lakes, so it is row 1 and the first lake is row 2.
    s_lakes.push_back(off);
    s_lakeRows();
    // One more for the "OFF" row. Groups without a name are counted too; s_lakeColumn later trims
    // the height to the rows that exist.
    s_u32NumGroups = groups + 1;
    if (s_u32NumGroups <= OVERLAY_ROWS) s_u32MaxLakesOnScreen = s_u32NumGroups;
    s_initialLakeWindow();
  }
  s_unlock();
  s_bLakesReady.store(true);
  log_me("[%d]%s: swiftel %d lakes %u layers %u", __LINE__, __func__, (int)bSwiftel, (unsigned)s_u32MaxLakesOnScreen,
         (unsigned)s_u32MaxLayersOnScreen);
  s_register();
}

void T_PLOTVAULT_vSetupMenuOverlayMain(void) { T_PLOTVAULT_vSetupMenuOverlay(FALSE); }
void T_PLOTVAULT_vSetupMenuOverlaySwiftel(void) { T_PLOTVAULT_vSetupMenuOverlay(TRUE); }

// ---- closing and cleaning up

static void s_closePicker(void)
{
  // Keys and drawing are released before the rows they work on are emptied.
  U_KEYBOARD_bUnregisterKeys(M_PLOTVAULT, KEYS_TO_RELEASE);
  U_VIEW_bUnRegisterLayer(NAV_PLOTVAULT_LAYER);
  s_freeLakes();
  s_freeLayers();
  s_bBaseMenuUp.store(false), s_bOverlayMenuUp.store(false);
}

// Empties the lists only: the registered keys, the layer callback and the menu flags stay as they
// are, unlike in s_closePicker.
void T_PLOTVAULT_vCleanUp(void)
{
  s_freeLakes();
  s_freeLayers();
}

BOOLEAN T_PLOTVAULT_bIsLayerListUp(void) { return s_bBaseMenuUp || s_bOverlayMenuUp ? TRUE : FALSE; }
// A choice past OverlayR reads as FALSE instead of indexing beyond the flags.
BOOLEAN T_PLOTVAULT_bIsManual(U32 u32Choice) { return u32Choice <= OverlayR && s_bManual[u32Choice] ? TRUE : FALSE; }
void T_PLOTVAULT_vResetManual(U32 u32Choice)
{
  if (u32Choice <= OverlayR) s_bManual[u32Choice].store(false);
}

// ---- select

static void s_pickNode(const LAYERINFONODE& n)
{
  // Runs under the caller's lock. The pick is marked manual, stored locally and written to the
  // database; the group is kept locally only. The picker stays open, so another layer can be
  // picked straight away.
  char type[16];
  U_WSTRING_vUnicode2Ascii(type, n.cLayerName, sizeof type, TRUE);
  log_me("[%d]%s: index %d layer type %s lake %d", __LINE__, __func__, (int)n.u32Index, type, (int)n.s32GroupIndex);
  if (s_bBaseMenuUp) {
    s_bManual[Base].store(true);
    s_s32SelectedIndexBase.store((S32)n.u32Index);
    H_DATABASE_bUpdateEverythingU32(FCC("CLMB"), n.u32Index, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    s_s32GroupIndexBase.store(n.s32GroupIndex);
  } else if (s_bSwiftel) {
    s_bManual[OverlayR].store(true);
    s_s32SelectedIndexOverlayR.store((S32)n.u32Index);
    s_writeS32("CLRO", FCC("CLRO"), (S32)n.u32Index);
    s_s32GroupIndexOverlayR.store(n.s32GroupIndex);
  } else {
    s_bManual[Overlay].store(true);
    s_s32SelectedIndexOverlay.store((S32)n.u32Index);
    s_writeS32("CLMO", FCC("CLMO"), (S32)n.u32Index);
    s_s32GroupIndexOverlay.store(n.s32GroupIndex);
  }
}

// Opens the layer list of a 0-based lake row; the caller holds the lock. A row that yields no
// layers leaves the layer list closed, so the keys keep moving in the lake column.
static void s_openLake(S32 s32Row)
{
  const CS_LLItem lake = s_lakes[(size_t)s32Row];
  s_s32Selected = s32Row;
  s_bLayersReady.store(false);
  T_PLOTVAULT_vBuildLayerList(lake.s32Grouping, lake.u32NumLayers);
  const U32 n = (U32)s_pAvailableLayers.size();
  // The limit still holds the previous lake's length, so a longer list must raise it again. In the
  // base menu on row 1 the limit starts at 9; a lake with 3 layers lowers it to 3, and one with 12
  // then sets it to 352 / 40 = 8 and scrolls.
  if (n > s_u32MaxLayersOnScreen) {
    s_u32MaxLayersOnScreen = s_bBaseMenuUp ? s_rowsBelow(406, s_menuRow()) : (U32)OVERLAY_ROWS;
    s_u32MaxLayersAllowedOnScreen = s_u32MaxLayersOnScreen;
  }
  if (s_u32MaxLayersOnScreen == 0 || s_u32MaxLayersOnScreen >= n) s_u32MaxLayersOnScreen = std::max<U32>(n, 1);
  // s_initialLayerWindow moves the cursor only when it finds the chosen layer, so the cursor must
  // be on the first row beforehand.
  s_s32LayerIndex = 0;
  s_initialLayerWindow();
  if (n == 0) s_s32Selected = -1;  // the "OFF" row opens no list
  s_bLayersReady.store(n > 0);
}

// East works in two steps: with no layer list open it opens the lake under the cursor, and with
// one open it picks the layer under the cursor. The INFO key takes the same path.
void T_PLOTVAULT_vHandleCursorKeyEast(void)
{
  s_lock();
  if (s_bLayersReady && s_s32LayerIndex < (S32)s_pAvailableLayers.size())
    s_pickNode(s_pAvailableLayers[(size_t)s_s32LayerIndex]);
  else if (s_s32LakeListIndex >= 1 && s_s32LakeListIndex <= (S32)s_lakes.size())
    s_openLake(s_s32LakeListIndex - 1);
  s_unlock();
  L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
}

// ---- keys

static bool s_layerListOpen(void) { return s_bLayersReady.load(); }

static void s_moveCursor(S32 s32Step)
{
  s_lock();
  if (s_layerListOpen() && !s_pAvailableLayers.empty()) {
    const S32 n = (S32)s_pAvailableLayers.size();
    // Adding n keeps the remainder from going negative, so the cursor wraps: of 5 layers, North
    // from 0 gives (0 - 1 + 5) % 5 = 4.
    s_s32LayerIndex = (s_s32LayerIndex + s32Step + n) % n;
    s_layerWindow();
  } else if (!s_lakes.empty()) {
    const S32 n = (S32)s_lakes.size();
    // The 1-based cursor is shifted to 0 for the remainder and back again: of 5 lakes, South from
    // 5 gives (4 + 1 + 5) % 5 + 1 = 1.
    s_s32LakeListIndex = (s_s32LakeListIndex - 1 + s32Step + n) % n + 1;
    s_lakeWindow();
  }
  s_unlock();
  L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
}

// West or EXIT: out of the layer list, or out of the picker.
static void s_back(void)
{
  s_lock();
  const bool bLayers = s_layerListOpen(), bSingle = s_lakes.size() <= 1;
  // Released before going on, since s_freeLayers and s_closePicker take the lock themselves.
  s_unlock();
  // With a single lake there is no lake column to return to, so leaving its layers closes the
  // picker.
  if (bLayers && !bSingle) {
    s_freeLayers();
    s_lock();
    s_s32Selected = -1;
    s_s32LayerIndex = 0;
    s_unlock();
  } else {
    s_closePicker();
  }
}

static void s_key(const MSG_KEY_CHANGE* m)
{
  if (m->key == KEY_BIT_CURSOR) {
    if (m->cursor == CURSOR_NORTH) s_moveCursor(-1);
    else if (m->cursor == CURSOR_SOUTH) s_moveCursor(1);
    else if (m->cursor == CURSOR_EAST) T_PLOTVAULT_vHandleCursorKeyEast();
    else if (m->cursor == CURSOR_WEST) s_back(), L_SEMA_Signal(SEMA_VIEW_UPDATE);
    return;
  }
  if (m->key == KEY_BIT_INFO) {
    if (s_layerListOpen() || s_s32LakeListIndex >= 1) T_PLOTVAULT_vHandleCursorKeyEast();
    else L_SEMA_Signal(SEMA_KEYCLICK_BAD);
    return;
  }
  if (m->key == KEY_BIT_EXIT) {
    s_back();
    L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
    return;
  }
  log_me("[%d]%s: received %d\n", __LINE__, __func__, (int)m->key);
  // Keys without a function here give the bad click on the press only, not in other key states.
  if (m->state == KEY_DOWN) L_SEMA_Signal(SEMA_KEYCLICK_BAD);
}

// ---- the task

static void s_newData(const MESSAGE_NEW_DATA* m)
{
  // The value arrives unsigned, and the cast turns 0xFFFFFFFF back into the -1 that means off.
  const S32 v = (S32)m->dbValue.u32Val;
  struct Mirror {
    FOURCHARID id;
    std::atomic<S32>* p;
    const char* name;
  } mirrors[] = {{FCC("CLGB"), &s_s32GroupIndexBase, "s_s32GroupIndexBase"},
                 {FCC("CLMB"), &s_s32SelectedIndexBase, "s_s32SelectedIndexBase"},
                 {FCC("CLGO"), &s_s32GroupIndexOverlay, "s_s32GroupIndexOverlay"},
                 {FCC("CLMO"), &s_s32SelectedIndexOverlay, "s_s32SelectedIndexOverlay"},
                 {FCC("CLRO"), &s_s32SelectedIndexOverlayR, "s_s32SelectedIndexOverlayR"},
                 {FCC("CLGR"), &s_s32GroupIndexOverlayR, "s_s32GroupIndexOverlayR"}};
  for (const Mirror& r : mirrors) {
    if (m->FourCharId != r.id) continue;
    r.p->store(v);
    log_me("[%d]%s: %s %d", __LINE__, __func__, r.name, (int)v);
  }
  // A CMNU value of 0 takes the picker off the screen, because T_PLOTVAULT_vDrawMasterList draws
  // nothing with both flags down.
  if (m->FourCharId == FCC("CMNU") && m->dbValue.u32Val == 0) s_bBaseMenuUp.store(false), s_bOverlayMenuUp.store(false);
}

void T_PLOTVAULT_vHandleMail(RTXCMSG* pMail)
{
  const GENERIC_MESSAGE* g = (const GENERIC_MESSAGE*)pMail;
  switch (g->Cmd) {
    case CMD_ID_NEW_DATA: s_newData((const MESSAGE_NEW_DATA*)pMail); break;
    case CMD_ID_KEY_CHANGE: s_key((const MSG_KEY_CHANGE*)pMail); break;
    case CMD_ID_SHUTDOWN: T_PLOTVAULT_vCleanUp(); break;
    default: break;
  }
  // The mail is released here for every command, known or not, so no handler may free it or keep a
  // pointer into it.
  H_MEMORY_vDumpMail(pMail);
}

void T_PLOTVAULT_vInit(void)
{
  log_me("[%d]%s: LWP ID %ld", __LINE__, "T_PLOTVAULT_vMain", (long)syscall(SYS_gettid));
  // A true result is taken to mean that another task already holds this mailbox entry, and the
  // unit is reset.
  if (H_DATABASE_bUpdateEverythingU32(FCC("TCSM"), M_PLOTVAULT, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE)) {
    ERROR_error(__FILE__, __LINE__, "Somebody else registered the Plotvault Mailbox");
    U_RESET_vReset(FALSE, FALSE);
  }
  for (FOURCHARID id : {FCC("CLMB"), FCC("CLMO"), FCC("CLRO")})
    H_DATABASE_bRegisterForDataWithConditions(id, M_PLOTVAULT, TRUE, FALSE, FALSE);
  for (FOURCHARID id : {FCC("CLGB"), FCC("CLGO"), FCC("CLGR"), FCC("CMNU")})
    H_DATABASE_bRegisterForDataWithConditions(id, M_PLOTVAULT, TRUE, FALSE, TRUE);
}

void T_PLOTVAULT_vMain(void)
{
  T_PLOTVAULT_vInit();
  for (;;) {
    // One wake-up empties the whole mailbox, so mails that arrived together are handled in order
    // without one wait each.
    L_SEMA_Wait(SEMA_MBOX_PLOTVAULT);
    while (RTXCMSG* m = L_MBOX_Receive(M_PLOTVAULT)) T_PLOTVAULT_vHandleMail(m);
  }
}

// ---- drawing

typedef struct {
  // y grows upwards: the first row hangs below top, and each further row lies 40 lower. The border
  // adds one pixel on each side of width.
  S32 x0, top;  // left edge and top edge
  U32 width, rows;
  bool bUp, bDown;  // rows hidden above, below
} COLUMN;

static COLOR s_colour(U32 n) { return gCOLOR_pcolColorTable[n]; }

static void s_frame(BITMAP* b, const COLUMN& c)
{
  // 8 rows without a strip under a top of 438 make h = 320: the border box starts at y = 117 and
  // is 322 high, the inside starts at 118. With a strip h is 344, and the extra 24 pixels lie
  // below the last row.
  const U32 h = c.rows * ROW_H + ((c.bUp || c.bDown) ? FOOTER_H : 0);
  POINT at = {(PIXEL)c.x0, (PIXEL)(c.top - (S32)h - 1)};
  G_BOX_vDrawFilled(b, s_colour(32), &at, c.width + 2, h + 2);
  POINT in = {(PIXEL)(c.x0 + 1), (PIXEL)(c.top - (S32)h)};
  G_BOX_vDrawFilled(b, s_colour(237), &in, c.width, h);
  if (!c.bUp && !c.bDown) return;
  const ICON* i = c.bUp && c.bDown ? &QZ_Ornax_Footer_Both : c.bUp ? &QZ_Ornax_Footer_Up : &QZ_Ornax_Footer_Down;
  POINT icon = {(PIXEL)(c.x0 + 1 + ((S32)c.width - (S32)G_ICON_u32GetWidth(i)) / 2), (PIXEL)(at.y + 2)};
  G_ICON_vPut(b, i, &icon);
  POINT a = {(PIXEL)(c.x0 + 1), (PIXEL)(at.y + 1)}, e = {(PIXEL)(c.x0 + (S32)c.width), (PIXEL)(at.y + 1)};
  G_LINE_vDraw(b, s_colour(239), &a, &e);
}

// Row r (0 first shown) of a column: its text, the separator and, under the cursor, the frame.
static void s_row(BITMAP* b, const COLUMN& c, U32 r, const char* pcWide, U32 u32Colour, bool bCursor, bool bLast)
{
  const S32 bottom = c.top - (S32)(r + 1) * ROW_H;
  char text[130];
  s_shown(pcWide, text, sizeof text);
  POINT at = {(PIXEL)(c.x0 + 11), (PIXEL)(bottom + 8)};
  G_STRING_vPut(b, s_colour(u32Colour), &at, s_font(false), text);
  // The last row of the list gets no separator, as the border closes it, unless the arrow strip
  // follows.
  if (!bLast || c.bUp || c.bDown) {
    POINT a = {(PIXEL)(c.x0 + 10), (PIXEL)bottom}, e = {(PIXEL)(c.x0 + (S32)c.width - 10), (PIXEL)bottom};
    G_LINE_vDraw(b, s_colour(236), &a, &e);
  }
  if (!bCursor) return;
  // Three frames, each one pixel further in, make a cursor border three pixels thick.
  for (U32 i = 0; i < 3; i++) {
    POINT f = {(PIXEL)(c.x0 + 1 + (S32)i), (PIXEL)(bottom + (S32)i)};
    G_BOX_vDraw(b, s_colour(241), &f, c.width - 2 * i, ROW_H - 2 * i);
  }
}

static void s_radio(BITMAP* b, const COLUMN& c, U32 r, bool bOn, S32 s32FromRight)
{
  const ICON* i = bOn ? &Ornax_9_10_Radio_On : &Ornax_9_10_Radio_Off;
  const S32 bottom = c.top - (S32)(r + 1) * ROW_H;
  POINT at = {(PIXEL)(c.x0 + (S32)c.width - s32FromRight - (S32)G_ICON_u32GetWidth(i)), (PIXEL)(bottom + 7)};
  G_ICON_vPut(b, i, &at);
}

static void s_drawLakes(BITMAP* b, const COLUMN& c)
{
  s_frame(b, c);
  const S32 chosen = s_chosenGroup();
  for (U32 r = 0; r < c.rows; r++) {
    const S32 row = s_s32LakeTopIndex + (S32)r;  // 1-based
    // The window can be longer than the list, so this ends the loop before s_lakes is read past
    // its end.
    if (row < 1 || row > (S32)s_lakes.size()) break;
    const CS_LLItem& l = s_lakes[(size_t)row - 1];
    const bool bCursor = row == s_s32LakeListIndex;
    // The test for a group of at least 0 keeps the "OFF" row from being coloured as the chosen
    // lake when the chosen group is -1.
    s_row(b, c, r, l.cLakeName, l.s32Grouping >= 0 && l.s32Grouping == chosen ? 241 : 35, bCursor,
          row == (S32)s_lakes.size());
    // "OFF" opens no list, so it shows its state with a radio button where the lakes show an
    // arrow.
    if (l.s32Grouping < 0) {
      s_radio(b, c, r, s_chosenIndex() < 0, 52);
    } else {
      POINT at = {(PIXEL)(c.x0 + (S32)c.width - 3 - (S32)G_ICON_u32GetWidth(&QZ_Ornax_Action_Arrow)),
                  (PIXEL)(c.top - (S32)(r + 1) * ROW_H + 2)};
      G_ICON_vPut(b, &QZ_Ornax_Action_Arrow, &at);
    }
  }
}

static void s_drawLayers(BITMAP* b, const COLUMN& c)
{
  s_frame(b, c);
  for (U32 r = 0; r < c.rows; r++) {
    const S32 row = s_s32LayerTopIndex + (S32)r;
    if (row < 0 || row >= (S32)s_pAvailableLayers.size()) break;
    const LAYERINFONODE& n = s_pAvailableLayers[(size_t)row];
    s_row(b, c, r, n.cLayerDescriptor, 35, row == s_s32LayerIndex, row + 1 == (S32)s_pAvailableLayers.size());
    s_radio(b, c, r, (S32)n.u32Index == s_chosenIndex(), 3);
  }
}

static COLUMN s_lakeColumn(void)
{
  const S32 k = s_menuRow();
  COLUMN c = {0, 0, s_u32ActualLakeMenuWidth, s_u32MaxLakesOnScreen, s_s32LakeTopIndex > 1,
              s_s32LakeBottomIndex < (S32)s_lakes.size()};
  // The limit may exceed the number of lakes, and the frame must not be drawn taller than its
  // rows.
  c.rows = std::min<U32>(c.rows, (U32)s_lakes.size());
  if (s_bBaseMenuUp) {
    const S32 X = (S32)T_INFO_u32XOrigin(), W = (S32)T_MENU_u32GetMinMenuWidth();
    // The column starts in the middle of the space to the right of the menu. With X = 0 and W =
    // 200 that is 500; a column 320 wide would end at 822, so the next line moves it to 800 - 2 -
    // 320 = 478.
    c.x0 = X + (SCREEN_W - X - W) / 2 + W;
    if (c.x0 + (S32)c.width + 2 > SCREEN_W) c.x0 = SCREEN_W - 2 - (S32)c.width;
    c.top = 438 - 54 * k;
  } else {
    c.x0 = 412, c.top = 440;
  }
  return c;
}

static COLUMN s_layerColumn(const COLUMN& lakes, bool bSingle)
{
  const S32 k = s_menuRow();
  const U32 n = (U32)s_pAvailableLayers.size();
  COLUMN c = {0, 0, s_u32ActualLayerMenuWidth, std::min<U32>(s_u32MaxLayersOnScreen, n), s_s32LayerTopIndex > 0,
              s_s32LayerBottomIndex < (S32)n - 1};
  if (s_bBaseMenuUp) {
    // The layers stand to the right of the lakes: 2 pixels for the lake border and 2 as a gap. A
    // single lake has no column, so its layers take that place and top.
    c.x0 = bSingle ? lakes.x0 : lakes.x0 + (S32)lakes.width + 2 + 2;
    c.top = bSingle ? 438 - 54 * k : 430 - 54 * k;
    if (c.x0 + (S32)c.width > SCREEN_W - 4) c.x0 = 796 - (S32)c.width;
  } else if (bSingle) {
    c.x0 = 412, c.top = 440;
  } else {
    c.x0 = (S32)lakes.width + 414, c.top = 440;
    // Lakes and layers of 176 each give 768, so the layers stand at 590. Layers of 220 give 812,
    // so they move left to 578, over part of the lakes, and 10 pixels lower.
    if (lakes.width + c.width + 416 > SCREEN_W) c.x0 = 798 - (S32)c.width, c.top = 430;
  }
  return c;
}

void T_PLOTVAULT_vDrawLayerList(BITMAP* pBitmap)
{
  // Takes no lock itself: the caller must hold RES_PLOTVAULT_MENU, as T_PLOTVAULT_vDrawMasterList
  // does.
  const bool bSingle = s_lakes.size() <= 1;
  if (s_bLayersReady && !s_pAvailableLayers.empty()) s_drawLayers(pBitmap, s_layerColumn(s_lakeColumn(), bSingle));
}

void T_PLOTVAULT_vDrawMasterList(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER)
{
  // A quick test before the lock. The lists may still be emptied before the lock is gained, so
  // their sizes are tested again under it.
  if (!s_bLakesReady || !T_PLOTVAULT_bIsLayerListUp()) return;
  s_lock();
  if (s_lakes.size() > 1) s_drawLakes(pBitmap, s_lakeColumn());
  // Drawn after the lakes so that the layer column lies on top where the two overlap.
  T_PLOTVAULT_vDrawLayerList(pBitmap);
  s_unlock();
}

// ---- tests

void T_PLOTVAULT_vGetStateForTest(T_PLOTVAULT_STATE* p)
{
  s_lock();
  const bool bSingle = s_lakes.size() <= 1;
  // Taken from the same functions as the drawing, so the tests see the layout that would be drawn.
  const COLUMN lakes = s_lakeColumn(), layers = s_layerColumn(lakes, bSingle);
  *p = T_PLOTVAULT_STATE{};
  p->u32LakeRows = (U32)s_lakes.size(), p->u32LayerRows = (U32)s_pAvailableLayers.size();
  p->u32MaxLakes = s_u32MaxLakesOnScreen, p->u32MaxLayers = s_u32MaxLayersOnScreen;
  p->u32MaxLayersAllowed = s_u32MaxLayersAllowedOnScreen;
  p->s32LakeCursor = s_s32LakeListIndex, p->s32LayerCursor = s_s32LayerIndex;
  p->s32LakeTop = s_s32LakeTopIndex, p->s32LakeBottom = s_s32LakeBottomIndex;
  p->s32LayerTop = s_s32LayerTopIndex, p->s32LayerBottom = s_s32LayerBottomIndex;
  p->bLakeColumn = s_bLakesReady && !bSingle ? TRUE : FALSE;
  p->bLayerColumn = s_bLayersReady && !s_pAvailableLayers.empty() ? TRUE : FALSE;
  p->u32LakeWidth = lakes.width, p->u32LayerWidth = layers.width;
  if (!s_pAvailableLayers.empty())
    U_WSTRING_vUnicode2Ascii(p->acFirstLayer, s_pAvailableLayers[0].cLayerDescriptor, sizeof p->acFirstLayer, TRUE);
  s_unlock();
}

void T_PLOTVAULT_vResetForTest(void)
{
  T_PLOTVAULT_vCleanUp();
  s_bBaseMenuUp.store(false), s_bOverlayMenuUp.store(false);
  for (auto& m : s_bManual) m.store(false);
  s_bSwiftel = FALSE;
  s_s32LayerIndex = 0;
  s_u32ActualLakeMenuWidth = s_u32ActualLayerMenuWidth = MIN_WIDTH;
  // The base choice restarts at layer 0 because its menu has no "OFF" row; both overlays restart
  // switched off.
  s_s32SelectedIndexBase.store(0), s_s32GroupIndexBase.store(0);
  s_s32SelectedIndexOverlay.store(-1), s_s32GroupIndexOverlay.store(-1);
  s_s32SelectedIndexOverlayR.store(-1), s_s32GroupIndexOverlayR.store(-1);
  s_s32MenuIndexForTest = -1;
}

// A negative row ends the override and brings back the menu's own row.
void T_PLOTVAULT_vSetMenuIndexForTest(S32 s32Row) { s_s32MenuIndexForTest = s32Row; }
