// The fish-search task: its start, mail loop, the opening and closing of the menu for a lake,
// and the settings it follows (see t_quarrow.h). Installs the calls the chart front end and the
// navigation task make into the fish search.
#include "t_quarrow.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include "h_memory.h"
#include "l_mbox.h"
#include "l_utils.h"
#include "t_chart_fish_seam.h"
#include "t_messagebox.h"
#include "t_quarrow_int.h"
#include "u_shutdown.h"
#include "u_vusk.h"
#include "Vusk.h"

// Runs the fish-search task and opens or closes its menu. The task publishes its mailbox,
// subscribes to the settings it follows, builds the menus and then lives on mail, where each
// changed setting adjusts the rows that depend on it. The menu itself is opened in the caller's
// task, so both sides take one recursive lock around the rows and the names in g_QUARROW. The
// flags read with load() are looked at without that lock, which lets a drawing see at once that a
// lake is still loading.
QUARROW_STATE g_QUARROW;

namespace {

std::recursive_mutex s_menuLock;
void (*s_pfnSignal)(SEMA) = nullptr;
void (*s_pfnNote)(const char*, U32) = nullptr;

// Each key here has a branch in T_QUARROW_vHandleNewData; a key added without one would only bring
// mail that changes nothing. "SUDP" is registered separately in s_subscribe.
const char* const kFollowed[] = {"CS09", "CS10", "CS11", "CS12", "CS13", "CS14", "CS28",
                                 "CS31", "CS33", "CS34", "CS35", "CS36", "CS39"};

bool s_is(FOURCHARID key, const char* k) { return key == T_QUARROW_Key(k); }

U32 s_u32(const char* key)
{
  U32 v = 0;
  H_DATABASE_bFetchU32(T_QUARROW_Key(key), &v, nullptr, nullptr);
  return v;
}

void s_activate(DB_TEXT_TABLE row, DB_TEXT_TABLE owner, bool on)
{
  T_QUARROW_vActivateSubMenuItem(row, owner, on ? TRUE : FALSE, VUSK_ADVANCED);
}

// Keeps the entire-lake row and the four region keys exclusive. A region set to 1 clears the
// entire-lake row; a region set to 0 selects it again only when all four stored values are 0, so
// clearing CS09 while CS11 is 1 changes nothing.
void s_subRegion(U32 value)
{
  if (value == 1) {
    T_QUARROW_vResetValue(T_QUARROW_txtEntireLake, T_QUARROW_txtLakeRegion, VUSK_ADVANCED, 0);
  } else if (value == 0 && !s_u32("CS09") && !s_u32("CS10") && !s_u32("CS11") && !s_u32("CS12")) {
    T_QUARROW_vResetValue(T_QUARROW_txtEntireLake, T_QUARROW_txtLakeRegion, VUSK_ADVANCED, 1);
  }
}

// 1 or 2 enables the single depth row, 3 the start and end rows, 0 none of them. Anything above 3
// leaves the rows as they are.
void s_depthRange(U32 v)
{
  if (v > 3) return;
  s_activate(T_QUARROW_txtDepth, T_QUARROW_txtDepthSlope, v == 1 || v == 2);
  s_activate(T_QUARROW_txtDepthStart, T_QUARROW_txtDepthSlope, v == 3);
  s_activate(T_QUARROW_txtDepthEnd, T_QUARROW_txtDepthSlope, v == 3);
}

void s_depthUnit(U32 v)
{
  const UNIT_TYPE next = v == U_METRES ? U_METRES : U_FEET;
  const UNIT_TYPE old = g_QUARROW.eCurrentDepthUnit;
  if (next == old) return;
  g_QUARROW.eCurrentDepthUnit = next;
  for (DB_TEXT_TABLE t : {T_QUARROW_txtDepthStart, T_QUARROW_txtDepthEnd, T_QUARROW_txtDepth}) {
    const VUSK_menu_item* p = T_QUARROW_pFindItem(VUSK_ADVANCED, t, T_QUARROW_txtDepthSlope);
    // 0 is the same depth in both units and needs no rewrite. Other values are rounded to whole
    // units, so a change there and back can shift them: 12 ft is 3.66 m, stored as 4, which
    // returns as 13 ft.
    if (!p || !p->s16CurrentSelection) continue;
    const S16 converted = (S16)lround(dGenericConvert(p->s16CurrentSelection, old, next));
    T_QUARROW_vResetValue(t, T_QUARROW_txtDepthSlope, VUSK_ADVANCED, converted);
  }
}

void s_publish(void)
{
  if (H_DATABASE_bUpdateEverythingU32(FCC("TSMK"), (U32)M_QUARROW, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE)) {
    ERROR_error(__FILE__, __LINE__, "Somebody else registered the Quarrow Mailbox");
    U_RESET_vReset(FALSE, FALSE);
  }
}

void s_subscribe(void)
{
  H_DATABASE_bRegisterForDataWithConditions(FCC("SUDP"), M_QUARROW, TRUE, FALSE, FALSE);
  // The unit is fetched after registering for it, so a change that follows the fetch still arrives
  // as mail and goes through s_depthUnit.
  g_QUARROW.eCurrentDepthUnit = s_u32("SUDP") == U_METRES ? U_METRES : U_FEET;
  for (const char* k : kFollowed) H_DATABASE_bRegisterForDataWithConditions(T_QUARROW_Key(k), M_QUARROW, TRUE, FALSE, FALSE);
}

// Empties the mailbox on each wake-up, since one signal may stand for several messages. Each
// message is released after its branch has run, so nothing may keep a pointer into it.
void s_mail(void)
{
  while (RTXCMSG* mail = L_MBOX_Receive(M_QUARROW)) {
    const GENERIC_MESSAGE* g = (const GENERIC_MESSAGE*)mail;
    if (g->Cmd == CMD_ID_NEW_DATA) {
      const MESSAGE_NEW_DATA* m = (const MESSAGE_NEW_DATA*)mail;
      T_QUARROW_vHandleNewData(m->FourCharId, m->dbValue.u32Val);
    } else if (g->Cmd == CMD_ID_KEY_CHANGE) {
      T_QUARROW_vHandleKeys((const MSG_KEY_CHANGE*)mail);
    } else if (g->Cmd == CMD_ID_SHUTDOWN) {
      T_QUARROW_vFreeMenus();
      H_MEMORY_vFree(g_QUARROW.pAdvancedSearch);
      g_QUARROW.pAdvancedSearch = nullptr;
    }
    H_MEMORY_vDumpMail(mail);
  }
}

void s_registerLayer(void)
{
  log_me("[%d]%s: register NAV_QUARROW_LAYER\n", __LINE__, __func__);
  U_VIEW_bRegisterLayer(T_QUARROW_vDrawQuarrowMenu, NAV_QUARROW_LAYER, (LAYER_ID)-1, 0, 0, TRUE, nullptr, nullptr, nullptr);
}

void s_registerKeys(void)
{
  U_KEYBOARD_bRegisterKeys(M_QUARROW, QUARROW_NOT_CURSOR_KEYS, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_DIALOG_BOX);
  U_KEYBOARD_bRegisterKeys(M_QUARROW, KEY_BIT_CURSOR, KEY_DOWN, TRUE, TRUE, CURSOR_4, REGISTER_DIALOG_BOX);
}

void s_loadedName(char* pName) { vGetVuskStatus(pName, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr); }

// The table has static storage because its address is handed to the chart front end at program
// start.
const T_CHART_FISH_CALLS s_calls = {
    .pfnIsQuarrowCard = U_VUSK_bIsQuarrowCard,
    .pfnLoadLakeList = [](VUSK_LAKE_SOURCE e) { return U_VUSK_bLoadLakeList(e == VUSK_BOTH ? BOTH : e == VUSK_MMC1 ? MMC1 : MMC0); },
    .pfnNumberOfRecords = U_VUSK_u32NumberOfRecords,
    .pfnIsRecordValid = U_VUSK_bIsRecordValid,
    .pfnGetLakeName = U_VUSK_pGetLakeName,
    .pfnExistingLakeIndex = U_VUSK_s32ExistingLakeIndex,
    .pfnIsLakeLoaded = Vusk_IsLakeLoaded,
    .pfnLoadedLakeName = s_loadedName,
    .pfnSetupQuarrowMenu = T_QUARROW_vSetupQuarrowMenu,
    .pfnResetQuarrowMenuStatus = T_QUARROW_vResetQuarrowMenuStatus,
    .pfnRenderOverlayDue = Vusk_bRenderOverlay,
    .pfnRenderOverlay = T_Vusk_vRenderVuskOverlay,
};

}  // namespace

// The fish search's calls, installed when the library is linked in.
[[maybe_unused]] static const bool s_bInstalled = (T_CHART_FISH_vSetCalls(&s_calls), true);

// The lock lasts as long as the returned object, so callers must keep it in a named variable.
// Being recursive, it can be taken again by a function called while it is held.
std::unique_lock<std::recursive_mutex> T_QUARROW_Lock(void) { return std::unique_lock<std::recursive_mutex>(s_menuLock); }

void T_QUARROW_vSignal(SEMA sema)
{
  if (s_pfnSignal) s_pfnSignal(sema);
  else L_SEMA_Signal(sema);
}

void T_QUARROW_vNote(DB_TEXT_TABLE pText, U32 u32Seconds)
{
  if (s_pfnNote) s_pfnNote(T_QUARROW_pEnglish(pText), u32Seconds);
  else T_MESSAGEBOX_vSetupBasicMessage(T_QUARROW_pEnglish(pText), u32Seconds);
}

// Null for either pointer brings back the real output.
void T_QUARROW_vSetOutputsForTest(void (*pfnSignal)(SEMA), void (*pfnNote)(const char*, U32))
{
  s_pfnSignal = pfnSignal, s_pfnNote = pfnNote;
}

void T_QUARROW_vResetForTest(void)
{
  T_QUARROW_vFreeMenus();
  auto lock = T_QUARROW_Lock();
  H_MEMORY_vFree(g_QUARROW.pAdvancedSearch);
  g_QUARROW.pAdvancedSearch = nullptr;
  g_QUARROW.bQuarrowMenuUp = g_QUARROW.bVUSKLoadingComplete = g_QUARROW.bSearching = g_QUARROW.bNoResults = false;
  g_QUARROW.bReloadSpecies = false, g_QUARROW.bFirstBoot = true;
  g_QUARROW.cLakeName[0] = 0;
  g_QUARROW.pFishSearch = nullptr;
  g_QUARROW.eCurrentDepthUnit = s_u32("SUDP") == U_METRES ? U_METRES : U_FEET;
  g_QUARROW.s16CurrentTab = VUSK_OPTIONS;
  g_QUARROW.s16ActiveSubMenus = g_QUARROW.s16TopMenuIndex = g_QUARROW.s16BottomMenuIndex = 0;
  g_QUARROW.bPopupMenuUp = g_QUARROW.bScrollUp = g_QUARROW.bScrollDown = false;
  T_QUARROW_vInit();
  g_QUARROW.pAdvancedSearch = (CAdvancedSearchData*)H_MEMORY_pvMalloc(sizeof(CAdvancedSearchData));
}

void T_QUARROW_vMain(void)
{
  static const SEMA waits[] = {SEMA_MBOX_QUARROW, 0};
  Vusk_LoadLakeDataFromInternal();
  s_publish();
  s_subscribe();
  // The menus are built before the loop starts, so that the first setting change finds its rows.
  T_QUARROW_vInit();
  g_QUARROW.pAdvancedSearch = (CAdvancedSearchData*)H_MEMORY_pvMalloc(sizeof(CAdvancedSearchData));
  for (;;)
    if (L_SEMA_WaitMultiple(waits) == SEMA_MBOX_QUARROW) s_mail();
}

BOOLEAN T_QUARROW_bMenuIsUp(void) { return g_QUARROW.bQuarrowMenuUp.load() ? TRUE : FALSE; }
void T_QUARROW_vResetQuarrowMenuStatus(BOOLEAN bUp) { g_QUARROW.bQuarrowMenuUp = bUp != FALSE; }

// Leaves the criteria and the loaded lake alone, so opening the same lake again shows the earlier
// settings.
void T_QUARROW_vCloseMenu(bool bLog)
{
  if (bLog) log_me("[%d]%s: unregister NAV_QUARROW_LAYER\n", __LINE__, __func__);
  U_KEYBOARD_bUnregisterKeys(M_QUARROW, QUARROW_KEYS);
  U_VIEW_bUnRegisterLayer(NAV_QUARROW_LAYER);
  g_QUARROW.bQuarrowMenuUp = false;
}

void T_QUARROW_vSetupQuarrowMenu(U32 u32Index)
{
  const char* name = U_VUSK_pGetLakeName(u32Index);
  if (!name) return;
  // Tells a first opening from a change of lake with the menu up, where the layer and the keys are
  // already registered and must not be registered twice.
  const bool wasUp = g_QUARROW.bQuarrowMenuUp.load();
  {
    auto lock = T_QUARROW_Lock();
    g_QUARROW.s16CurrentTab = VUSK_OPTIONS;
    // Cleared before the layer is registered, so that the first drawing shows the progress box and
    // not the rows of the previous lake.
    g_QUARROW.bVUSKLoadingComplete = false;
    snprintf(g_QUARROW.cLakeName, sizeof g_QUARROW.cLakeName, "%s", name);
  }
  if (!wasUp) s_registerLayer();
  char loaded[128] = {};
  s_loadedName(loaded);
  bool differs;
  {
    auto lock = T_QUARROW_Lock();
    differs = strcmp(loaded, g_QUARROW.cLakeName) != 0;
    // Stays set when the load fails, so the next successful opening still rebuilds the species
    // tab. The first opening rebuilds it even if the lake loaded at start is the one chosen.
    if (differs || g_QUARROW.bFirstBoot) g_QUARROW.bReloadSpecies = true;
  }
  // Runs without the menu lock, so setting changes are still handled during a long load.
  if (!Vusk_IsLakeLoaded() || differs) {
    char path[VUSK_LAKE_DIR_SIZE] = {}, dir[VUSK_LAKE_DIR_SIZE] = {};
    if (const char* p = U_VUSK_pGetPath(u32Index)) snprintf(path, sizeof path, "%s", p);
    if (const char* d = U_VUSK_pGetLakeDirectory(u32Index)) snprintf(dir, sizeof dir, "%s", d);
    if (!Vusk_LoadLakeData(path, dir, g_QUARROW.cLakeName)) {
      log_me("[%d]%s: no lake data\n", __LINE__, __func__);
      log_me("[%d]%s: unregister NAV_QUARROW_LAYER\n", __LINE__, __func__);
      U_VIEW_bUnRegisterLayer(NAV_QUARROW_LAYER);
      // Keys are registered only at the end of a successful opening, so there are some to take
      // away only if the menu was already up.
      if (wasUp) U_KEYBOARD_bUnregisterKeys(M_QUARROW, QUARROW_KEYS);
      g_QUARROW.bQuarrowMenuUp = false;
      return;
    }
  }
  {
    auto lock = T_QUARROW_Lock();
    g_QUARROW.pFishSearch = pGetSearchCondition();
    g_QUARROW.bVUSKLoadingComplete = true;
    if (g_QUARROW.bReloadSpecies) {
      T_QUARROW_vClearCriteria();
      T_QUARROW_vFreeSpeciesTab();
      T_QUARROW_vSetupSpeciesTab();
      g_QUARROW.bReloadSpecies = false, g_QUARROW.bFirstBoot = false;
    }
  }
  if (wasUp) return;
  // Registered last, so that no key reaches a newly opened menu before its lake and rows are
  // ready.
  s_registerKeys();
  g_QUARROW.bQuarrowMenuUp = true;
}

void T_QUARROW_vHandleNewData(FOURCHARID key, U32 u32Value)
{
  auto lock = T_QUARROW_Lock();
  if (s_is(key, "CS09") || s_is(key, "CS10") || s_is(key, "CS11") || s_is(key, "CS12")) {
    s_subRegion(u32Value);
  } else if (s_is(key, "CS13")) {
    // Start and end push each other to keep start <= end: with an end of 15, a start of 20 moves
    // the end to 20. Equal values change nothing, so the two cannot keep triggering each other.
    if (s_u32("CS14") < u32Value) T_QUARROW_vResetValue(T_QUARROW_txtDepthEnd, T_QUARROW_txtDepthSlope, VUSK_ADVANCED, (S16)u32Value);
  } else if (s_is(key, "CS14")) {
    if (u32Value < s_u32("CS13")) T_QUARROW_vResetValue(T_QUARROW_txtDepthStart, T_QUARROW_txtDepthSlope, VUSK_ADVANCED, (S16)u32Value);
  } else if (s_is(key, "CS39")) {
    s_depthRange(u32Value);
  } else if (s_is(key, "CS28")) {
    s_activate(T_QUARROW_txtSeason, T_QUARROW_txtSunAndDirection, u32Value != 0);
    s_activate(T_QUARROW_txtTimeOfDay, T_QUARROW_txtSunAndDirection, u32Value != 0);
  } else if (s_is(key, "CS31")) {
    s_activate(T_QUARROW_txtDistance, T_QUARROW_txtProximity, u32Value != 0);
    s_activate(T_QUARROW_txtDistanceFrom, T_QUARROW_txtProximity, u32Value != 0);
  } else if (s_is(key, "CS33") || s_is(key, "CS34") || s_is(key, "CS35") || s_is(key, "CS36")) {
    // The four stored values are read again because the mail tells of one key only; the limit row
    // stays active while any of them is set.
    const bool any = s_u32("CS33") || s_u32("CS34") || s_u32("CS35") || s_u32("CS36");
    s_activate(T_QUARROW_txtLimitSpots, T_QUARROW_txtStructure, any);
  } else if (s_is(key, "SUDP")) {
    s_depthUnit(u32Value);
  }
}
