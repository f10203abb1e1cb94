// Accessory and ice menus (see the header).
#include "s_transducer_acc.h"

#include <initializer_list>

#include "h_database.h"
#include "l_utils.h"
#include "s_transducer_nbr.h"
#include "t_n_history.h"
#include "t_n_history_flasher.h"
#include "t_n_ping_net.h"
#include "t_startup.h"
#include "u_menu.h"
#include "u_wstring.h"
#include "s_transducer_util.h"

// Adds and removes sonar menu items as accessories, transducers and the fishing mode change.
// Selectors are tied to a database key, so a choice is stored there under that key, while action
// items call a history function. Items shown in several windows are registered window by window
// from a view table, and must be removed with the same title, view and split. The jigging selector
// alone keeps a flag of its registration; the other functions act on each call.
void T_N_HISTORY_vShowCursor(void);

#define T27(name, s) static const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(s)

T27(s_txtOff, "Off");
T27(s_txtOn, "On");
T27(s_txtPellorWeight, "Show Pellor Weight");
T27(s_txtProbrixData, "Probrix Data");
T27(s_txtPellorLowBattery, "Pellor - Low Battery");
T27(s_txtJigging, "Jigging Mode");
T27(s_txtIceFishing, "Ice Fishing");
T27(s_txtOpenWater, "Open Water");
T27(s_txtFlasherStyle, "Flasher Style");
T27(s_txtColorFull, "Color (Full)");
T27(s_txtColorAScope, "Color (A-scope)");
T27(s_txtResetBottomZoom, "Reset Bottom Zoom");
T27(s_txtShowCursor, "Show Cursor");

static const DB_TEXT_TABLE s_apOffOn[] = {s_txtOff, s_txtOn};
// Paired by index with the texts above: entry n of one belongs to entry n of the other.
static const U32 s_auOffOn[] = {0, 1};
static const DB_TEXT_TABLE s_apFlasherStyle[] = {s_txtColorFull, s_txtColorAScope};
// The second style is stored as 67, not as its index 1.
static const U32 s_auFlasherStyle[] = {0, 67};

// The position of a window here selects its key in both tables below: the fifth entry uses SCW4
// and SCH4. Moving an entry would attach a window to another window's stored setting.
const VIEW_AND_SPLIT AllPellorViews[NUM_PELLOR_VIEWS] = {
    {SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
    {DOWNSCANVUE_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
    {DOWNSCANVUE_PLUS_2D_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
    {SONAR_SIDESCAN_PLUS_2D_PRIORITY, SPLIT_LEFT_WINDOW},
    {SONAR_PPI_PLUS_2D_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
    {CHART_PLUS_2D_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
    {CHART_PLUS_DOWNSCANVUE_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
    {SONAR_PPI_PLUS_DI_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
};
// The weight and probe keys of those windows, same order.
static const char s_acWeightKeys[NUM_PELLOR_VIEWS][5] = {"SCW0", "SCW1", "SCW2", "SCW3",
                                                          "SCW4", "SCW5", "SCW6", "SCW7"};
static const char s_acProbeKeys[NUM_PELLOR_VIEWS][5] = {"SCH0", "SCH1", "SCH2", "SCH3",
                                                         "SCH4", "SCH5", "SCH6", "SCH7"};

// The flasher-style windows of the ice views.
static const VIEW_AND_SPLIT s_aFlasherStyleViews[] = {
    {SONAR_FLASHER_ICE_PRIORITY, SPLIT_FULL_WINDOW},
    {SONAR_2D_PLUS_FLASHER_ICE_PRIORITY, SPLIT_LEFT_WINDOW},
    {CHART_PLUS_FLASHER_ICE_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
    {SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY, SPLIT_LEFT_WINDOW},
};

// Lets vMenuJigging act only on a change, so repeated calls neither register the items twice nor
// remove absent ones.
static BOOLEAN s_bRegistered2D = FALSE;  // the jigging selector is in the 2-D windows

// The array type admits only four characters and their terminator, so a key of another length does
// not compile.
static FOURCHARID s_fcid(const char (&key)[5]) { return FOURCC(key[0], key[1], key[2], key[3]); }

// One Off/On hot selector per downrigger window, each on its own key.
static void s_vPellorSelector(BOOLEAN bEnable, DB_TEXT_TABLE pTitle, MENU_PRIORITY prio,
                              const char (&keys)[NUM_PELLOR_VIEWS][5])
{
  // Removal goes by title and window, so the key and priority matter only when enabling.
  for (U32 i = 0; i < NUM_PELLOR_VIEWS; i++) {
    const VIEW_AND_SPLIT& v = AllPellorViews[i];
    if (bEnable)
      U_MENU_bRegisterHotSelectorMenu(pTitle, nullptr, prio, s_fcid(keys[i]), 2, s_apOffOn, s_auOffOn, M_BASIC,
                                      v.eView, v.eSplit);
    else
      U_MENU_bUnregisterHotMenuItem(pTitle, v.eView, v.eSplit);
  }
}

void vMenuPellorWeight(BOOLEAN bEnable)
{
  s_vPellorSelector(bEnable, s_txtPellorWeight, MENU_PELLOR_WEIGHT, s_acWeightKeys);
}

void vMenuProbrixData(BOOLEAN bEnable) { s_vPellorSelector(bEnable, s_txtProbrixData, MENU_PROBRIX_DATA, s_acProbeKeys); }

void vMenuPellorBatteryLow(BOOLEAN bEnable)
{
  // Removed first in both cases, so enabling again replaces the item instead of adding a second
  // one.
  U_MENU_bUnregisterMainMenuItem(s_txtPellorLowBattery, Alarms);
  if (bEnable)
    U_MENU_bRegisterMainSelectorMenu(s_txtPellorLowBattery, Alarms, MENU_PELLOR_LOW_BAT, FCC("SCLB"), 2,
                                     s_apOffOn, s_auOffOn, M_BASIC);
}

// A menu for the 360 source mode 2 has its registrar, but no items yet.
void vMenuZorb360Mode(BOOLEAN) {}

static bool s_bJiggingPossible(U32 u32Transducer2D, U32 u32TransducerSI)
{
  // An SI transducer of 0 means none is present, and then the 2-D transducer does not matter.
  if (u32TransducerSI == 0) return false;
  // A fixed list, not a test of the SI source bit: transducer 5 has that bit but does not allow
  // jigging.
  for (U32 id : {2u, 9u, 10u, 25u, 26u})
    if (id == u32Transducer2D) return true;
  return false;
}

// Jigging is switched off only when nobody, here or on the network, still takes SI pings.
static void s_vJiggingOffUnlessSIUsed(void)
{
  // 0x4 is bit 2, the SI source, and the client list is asked for the same source number. Either
  // use leaves 'YJIG' as it is.
  if ((S_TRANSDUCER_u32Fetch(FCC("ELPM")) & 0x4u) != 0 || T_N_PING_bCheckActiveClientList(2)) return;
  H_DATABASE_bUpdateValueBoolean(FCC("YJIG"), FALSE, P_NORMAL);
  log_me("[%d]%s: SI not being used locally or remotely, turn jigging off", __LINE__, "vMenuJigging");
}

void vMenuJigging(U32 u32Transducer2D, U32 u32TransducerSI)
{
  // With 10 and 10 the first call adds the items and a second does nothing; a later call with 1
  // and 10 removes them.
  const bool possible = s_bJiggingPossible(u32Transducer2D, u32TransducerSI);
  if (possible && !s_bRegistered2D) {
    for (const VIEW_AND_SPLIT& v : All2DViews)
      U_MENU_bRegisterHotSelectorMenu(s_txtJigging, &Floorhold_icon, MENU_JIGGING, FCC("YJIG"), 2, s_apOffOn,
                                      s_auOffOn, M_ADVANCED, v.eView, v.eSplit);
    s_bRegistered2D = TRUE;
    log_me("[%d]%s: add jigging menu to all 2D views", __LINE__, __func__);
  } else if (!possible && s_bRegistered2D) {
    // The setting may stay on for another user of SI, but the selector is removed in either case.
    s_vJiggingOffUnlessSIUsed();
    for (const VIEW_AND_SPLIT& v : All2DViews) U_MENU_bUnregisterHotMenuItem(s_txtJigging, v.eView, v.eSplit);
    s_bRegistered2D = FALSE;
    log_me("[%d]%s: remove jigging menu from all 2D views", __LINE__, __func__);
  }
}

// "Ice Fishing" with open water, "Open Water" in ice mode; neither in the point-of-sale demo.
static void s_vFishingModeAction(BOOLEAN bIce)
{
  // Returns before the removal too, so an item that is already there stays.
  if (S_TRANSDUCER_u32Fetch(FCC("CCST")) == STATE_POINT_OF_SALE) return;
  // The item of the mode now entered goes, leaving only the one that leads out of it.
  U_MENU_bUnregisterMainMenuItem(bIce ? s_txtIceFishing : s_txtOpenWater, S_TRANSDUCER_TEXT_Sonar);
  if (bIce)
    U_MENU_bRegisterMainActionMenu(s_txtOpenWater, S_TRANSDUCER_TEXT_Sonar, MENU_OPEN_WATER,
                                   T_N_HISTORY_vActionOpenWater, FALSE, M_BASIC);
  else
    U_MENU_bRegisterMainActionMenu(s_txtIceFishing, S_TRANSDUCER_TEXT_Sonar, MENU_ICE_FISHING,
                                   T_N_HISTORY_vActionIceFishing, FALSE, M_BASIC);
}

void vMenuIceFishing(void)
{
  // Read once, so the switch item and the flasher items below follow the same mode.
  const BOOLEAN ice = S_TRANSDUCER_bIceMode();
  s_vFishingModeAction(ice);
  // With open water only the switch item changes; the flasher items are not removed here.
  if (!ice) return;
  for (const VIEW_AND_SPLIT& v : s_aFlasherStyleViews)
    U_MENU_bRegisterHotSelectorMenu(s_txtFlasherStyle, nullptr, MENU_RTS_WINDOW, FCC("SSRF"), 2, s_apFlasherStyle,
                                    s_auFlasherStyle, M_BASIC, v.eView, v.eSplit);
  // Both actions belong to the right half of the zoom split; the left half of that view gets the
  // flasher style above.
  U_MENU_bRegisterHotActionMenu(s_txtResetBottomZoom, &sonarcolorpalette_icon, MENU_SONAR_ACTION_RESET_BOTTOM_ZOOM,
                                T_N_HISTORY_vResetBottomZoom, FALSE, M_BASIC, SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY,
                                SPLIT_RIGHT_WINDOW);
  U_MENU_bRegisterHotActionMenu(s_txtShowCursor, &sonarcolorpalette_icon, MENU_SONAR_ACTION_SHOW_CURSOR,
                                T_N_HISTORY_vShowCursor, FALSE, M_BASIC, SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY,
                                SPLIT_RIGHT_WINDOW);
}
