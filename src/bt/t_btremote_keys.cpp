// The remote's key actions: the view in focus, the tables of assignable actions per view and
// key, the assignment items and their slots, how an action runs (a function, or a setting
// stepped through the menu task), and the on-screen confirmation of the change.
#include <math.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <mutex>

#include "g_truetype.h"
#include "h_database.h"
#include "h_memory.h"
#include "hp_path.h"
#include "l_mutex.h"
#include "l_sema.h"
#include "l_utils.h"
#include "t_btremote.h"
#include "t_btremote_int.h"
#include "t_chart.h"
#include "t_info.h"
#include "t_keyboard.h"
#include "t_menu.h"
#include "t_messagebox.h"
#include "t_n_history.h"
#include "t_n_history_mss.h"
#include "t_nav_corvio_circle.h"
#include "t_nav_corvio_nbr.h"
#include "t_nav_livemap_actions.h"
#include "t_nav_marks.h"
#include "t_radar_server.h"
#include "t_view_review.h"
#include "u_chart_generic.h"
#include "u_dialog.h"
#include "u_keyboard.h"
#include "u_menu.h"
#include "u_radar.h"
#include "u_wstring.h"

using namespace btremote;

// A name declared through TXT is a table of 27 strings, one per language, read as
// name[nCurrentLanguage()]. The menu calls take the whole table, so the language is picked when
// the text is drawn and not when the action is set up.
#define T27(s) U_WSTRING_TEXT27(s)
#define TXT(name, s) static const char* const name[27] = T27(s)

extern const ICON confirm_icon;
extern const ICON UpDepthRange_icon;

TXT(tFeatureNotSupported, "Feature Not Supported");
TXT(tDeployRetract, "Deploy/Retract");
TXT(t360Pinging, "360 Pinging");
TXT(tSonarColors, "Sonar Colors");
TXT(tImagingColors, "Imaging Colors");
TXT(tSiColors, "SI Colors");
TXT(t360Color, "360 Color");
TXT(tChartDeclutter, "Chart Declutter");
TXT(tOn, "On");
TXT(tOff, "Off");
TXT(tDeploy, "Deploy");
TXT(tRetract, "Retract");
TXT(tStart, "Start");
TXT(tStop, "Stop");
TXT(tHidden, "Hidden");
TXT(tLand, "Land");
TXT(tLandWater, "Land+Water");
TXT(tLow, "Low");
TXT(tMed, "Med");
TXT(tHigh, "High");
TXT(tMedium, "Medium");
TXT(tHigh1, "High 1");
TXT(tHigh2, "High 2");
TXT(tVisible, "Visible");
TXT(tLeft, "Left");
TXT(tBoth, "Both");
TXT(tRight, "Right");
TXT(t360, "360");
TXT(tFront, "Front");
TXT(tRear, "Rear");
TXT(t455, "455 kHz");
TXT(t800, "800 kHz");
TXT(tZorb, "ZORB");
TXT(t455Chirp, "455 kHz CHIRP");
TXT(t800Chirp, "800 kHz CHIRP");
TXT(tZorbChirp, "ZORB CHIRP");
#define PALETTE(n) TXT(tPalette##n, "Palette " #n)
PALETTE(1);
PALETTE(2);
PALETTE(3);
PALETTE(4);
PALETTE(5);
PALETTE(6);
PALETTE(7);
PALETTE(8);
PALETTE(9);
PALETTE(10);
PALETTE(11);
PALETTE(12);
// Position n holds "Palette n+1". The box drawing indexes it with the selection minus one, and the
// radar colours register just the first five.
static const DB_TEXT_TABLE s_aPalettes[12] = {tPalette1, tPalette2, tPalette3, tPalette4,  tPalette5,  tPalette6,
                                              tPalette7, tPalette8, tPalette9, tPalette10, tPalette11, tPalette12};
#define RANGE(name, s) TXT(name, s)
RANGE(tR1, "1/16nm");
RANGE(tR2, "1/8nm");
RANGE(tR3, "1/4nm");
RANGE(tR4, "3/8nm");
RANGE(tR5, "1/2nm");
RANGE(tR6, "3/4nm");
RANGE(tR7, "1nm");
RANGE(tR8, "1 1/2nm");
RANGE(tR9, "2nm");
RANGE(tR10, "3nm");
RANGE(tR11, "4nm");
RANGE(tR12, "6nm");
RANGE(tR13, "8nm");
RANGE(tR14, "12nm");
RANGE(tR15, "16nm");
RANGE(tR16, "24nm");

// ---------------------------------------------------------------------------------------------
// Slots and the menu map

namespace {

// s_u32ViewKeyDefs words: 0 the ice Mark, 1 and 2 Plus/Minus (2 is read), 3 the Menu key, 7 the
// Mark hold, 10 the Menu hold.
enum { W_ICE_MARK = 0, W_PLUS_MINUS_A = 1, W_PLUS_MINUS = 2, W_MENU = 3, W_MARK_HOLD = 7, W_MENU_HOLD = 10 };
// One row per REMOTE_KEY_VIEW. A word holds the position of the chosen action in that view's
// action table, so a value means something only together with the table that tPlusMinus, tMenu or
// tMarkHold returns for the same view and mode.
U32 s_u32ViewKeyDefs[REMOTE_VIEW_COUNT][14];

// In the order the defaults are written, with each run of the menu map.
const Assignment s_aAssignments[] = {
    {FCC("SK01"), 0, 112, 6},  {FCC("SK12"), 0, 0, 5},    {FCC("SK22"), 0, 19, 6},   {FCC("SK32"), 0, 33, 6},
    {FCC("SK42"), 0, 51, 6},   {FCC("SK52"), 0, 65, 5},   {FCC("SK62"), 0, 80, 3},   {FCC("SK72"), 0, 97, 5},
    {FCC("SK13"), 0, 5, 7},    {FCC("SK23"), 1, 25, 4},   {FCC("SK33"), 0, 39, 6},   {FCC("SK43"), 0, 57, 4},
    {FCC("SK53"), 0, 70, 5},   {FCC("SK63"), 0, 83, 7},   {FCC("SK73"), 0, 102, 5},  {FCC("SK14"), 0, 12, 7},
    {FCC("SK24"), 1, 29, 4},   {FCC("SK34"), 0, 45, 6},   {FCC("SK44"), 0, 61, 4},   {FCC("SK54"), 0, 75, 5},
    {FCC("SK64"), 0, 90, 7},   {FCC("SK74"), 0, 107, 5},  {FCC("SK82"), 0, 118, 5},  {FCC("SK83"), 1, 123, 7},
    {FCC("SK84"), 2, 130, 7},  {FCC("SK92"), 0, 137, 5},  {FCC("SK93"), 1, 142, 10}, {FCC("SK94"), 2, 152, 10},
    {FCC("SK02"), 0, 162, 2},  {FCC("SK03"), 2, 164, 3},
};

// One choice line of the assignment menus. The position is the value stored in the item when the
// line is picked. The flag is atomic because the remote task sets it while the menu task reads it
// through the check callback.
struct MapEntry {
  U32 u32MenuPosition;
  FOURCHARID fcid;
  std::atomic<bool> bIsSelected;
};
// The runs of s_aAssignments fill this array without gap or overlap, the last being 164 + 3 = 167.
// A changed run length therefore shifts the first index of the runs behind it and
// REMOTE_MENU_MAP_SIZE, as well as the contexts the menus pass in.
MapEntry s_RemoteMenuMap[REMOTE_MENU_MAP_SIZE];

bool s_buildMap(void)
{
  // 'SK13' with first index 5 and length 7 fills entries 5 to 11 with the positions 0 to 6.
  for (const Assignment& a : s_aAssignments)
    for (U32 i = 0; i < a.u32Count; i++) {
      s_RemoteMenuMap[a.u32FirstEntry + i].u32MenuPosition = i;
      s_RemoteMenuMap[a.u32FirstEntry + i].fcid = a.fcid;
    }
  return true;
}
// The initializer fills the map before main starts. It has to stay below s_aAssignments and
// s_RemoteMenuMap, since objects of one source file are initialized in the order they are defined.
[[maybe_unused]] const bool s_bMapBuilt = s_buildMap();

// Row of the slots for the item's second character.
int s_row(FOURCHARID fcid)
{
  // Indexed by the digit, giving a REMOTE_KEY_VIEW. 5 and 6 cross over: 'SK5x' is row 5
  // (REMOTE_VIEW_CHART_VEL) and 'SK6x' row 4 (REMOTE_VIEW_CHART_NAV). 9 shares row 0 with 1, as
  // the ice version of the 2-D sonar. 0 has no row because those items go to all rows.
  static const int rows[10] = {-1, 0, 1, 2, 3, 5, 4, 6, 7, 0};
  const char c = FCC_cChar(fcid, 2);  // "SKvk": v the view, k the key
  return c >= '0' && c <= '9' ? rows[c - '0'] : -1;
}

// The items that share a slot with an item of the other mode ('SK01'/'SK03' the Mark hold of
// every row, 'SK12'-'SK14'/'SK92'-'SK94' row 0): only those of the unit's mode fill it.
bool s_otherModesItem(FOURCHARID fcid)
{
  // An item of the other mode keeps its stored value and its menu mark but leaves the slot alone.
  // After bInIceMode changes, the shared slots hold the former mode's choices until the items are
  // applied again.
  const bool bIce = g_remote.bInIceMode;
  if (fcid == FCC("SK01") || fcid == FCC("SK12") || fcid == FCC("SK13") || fcid == FCC("SK14")) return bIce;
  if (fcid == FCC("SK03") || fcid == FCC("SK92") || fcid == FCC("SK93") || fcid == FCC("SK94")) return !bIce;
  return false;
}

// Works like a radio group: the chosen line is set and the rest of the run cleared. A position
// outside the run would clear the whole run, so the callers bring it into range first.
void s_markSelected(const Assignment& a, U32 u32Position)
{
  for (U32 i = 0; i < a.u32Count; i++) s_RemoteMenuMap[a.u32FirstEntry + i].bIsSelected = i == u32Position;
}

// A lower priority number wins here: P_NORMAL is used for picks and factory defaults, 15 for
// start-up defaults that must not displace a stored choice.
void s_writeItem(FOURCHARID fcid, U32 value, U32 priority)
{
  H_DATABASE_bUpdateEverythingU32(fcid, value, priority, D_UNKNOWN, nullptr, DB_NEVER_STALE);
}

}  // namespace

// The result points into the static table and stays valid. Null means the key is no assignment
// item, which the callers use as their filter.
const Assignment* btremote::pAssignment(FOURCHARID fcid)
{
  for (const Assignment& a : s_aAssignments)
    if (a.fcid == fcid) return &a;
  return nullptr;
}

// 0 is returned for a view or word out of range, but it is also the valid first choice. A caller
// that must tell them apart checks the view beforehand, as vKeyPlusMinus does.
U32 btremote::u32Slot(REMOTE_KEY_VIEW eView, U32 u32Word)
{
  if (eView < 0 || eView >= REMOTE_VIEW_COUNT || u32Word >= 14) return 0;
  return s_u32ViewKeyDefs[eView][u32Word];
}

// Changes the slots alone. Storing the value and marking the menu line are left to
// T_BTREMOTE_bSelect and vApplyStored, which both end here.
void T_BTREMOTE_vSetSelected(FOURCHARID fcid, U32 u32Value)
{
  const Assignment* a = pAssignment(fcid);
  if (a == nullptr || fcid == FCC("SK05")) return;
  // 'SK23' has four choices and default 1, so a value of 9 is logged and taken as 1. Without this
  // a slot could point past the end of the action table.
  if (u32Value >= a->u32Count) {
    log_me("btremote: %c%c%c%c = %u is no choice of its own; its default %u is used", FCC_cChar(fcid, 0),
           FCC_cChar(fcid, 1), FCC_cChar(fcid, 2), FCC_cChar(fcid, 3), (unsigned)u32Value, (unsigned)a->u32Default);
    u32Value = a->u32Default;
  }
  if (s_otherModesItem(fcid)) return;
  // The Mark key does not depend on the view, so its choice goes into every row and a lookup by
  // any view finds the same value.
  if (fcid == FCC("SK01") || fcid == FCC("SK03") || fcid == FCC("SK02")) {
    const U32 word = fcid == FCC("SK02") ? W_ICE_MARK : W_MARK_HOLD;
    for (auto& row : s_u32ViewKeyDefs) row[word] = u32Value;
    return;
  }
  const int row = s_row(fcid);
  if (row < 0) return;
  // The last digit picks the key: 'SK53' = 2 puts 2 into row 5, word 3, the Menu key of
  // REMOTE_VIEW_CHART_VEL.
  switch (FCC_cChar(fcid, 3)) {
    // Plus and Minus share one assignment, so both words get the value. The key action reads
    // W_PLUS_MINUS.
    case '2': s_u32ViewKeyDefs[row][W_PLUS_MINUS_A] = s_u32ViewKeyDefs[row][W_PLUS_MINUS] = u32Value; break;
    case '3': s_u32ViewKeyDefs[row][W_MENU] = u32Value; break;
    case '4': s_u32ViewKeyDefs[row][W_MENU_HOLD] = u32Value; break;
    default: break;
  }
}

// A pick in a menu: context 31 lies in the run of 'SK24' (29 to 32) and stores position 2. The
// mark, the stored item and the slot are updated together so that the menu, the database and the
// key agree. In the other mode the slot is skipped, but the pick is still stored.
BOOLEAN T_BTREMOTE_bSelect(U32 u32Context)
{
  if (u32Context >= REMOTE_MENU_MAP_SIZE) return FALSE;
  const MapEntry& e = s_RemoteMenuMap[u32Context];
  const Assignment* a = pAssignment(e.fcid);
  if (a == nullptr) return FALSE;
  s_markSelected(*a, e.u32MenuPosition);
  s_writeItem(e.fcid, e.u32MenuPosition, P_NORMAL);
  T_BTREMOTE_vSetSelected(e.fcid, e.u32MenuPosition);
  return TRUE;
}

// Called for drawing the check marks. It reads just the flag, so it needs neither a database
// access nor a lock.
BOOLEAN T_BTREMOTE_bIsSelected(U32 u32Context)
{
  return u32Context < REMOTE_MENU_MAP_SIZE && s_RemoteMenuMap[u32Context].bIsSelected;
}

void btremote::vApplyStored(FOURCHARID fcid)
{
  const Assignment* a = pAssignment(fcid);
  if (a == nullptr) return;
  // The fetch result is not tested. An item without a value relies on the default set here staying
  // in place.
  U32 value = a->u32Default;
  H_DATABASE_bFetchU32(fcid, &value, nullptr, nullptr);
  // The correction is written back, so that the stored item does not go on naming a choice that
  // neither the menu mark nor the slot shows.
  if (value >= a->u32Count) {
    log_me("btremote: stored %c%c%c%c = %u is no choice of its own; its default %u is used", FCC_cChar(fcid, 0),
           FCC_cChar(fcid, 1), FCC_cChar(fcid, 2), FCC_cChar(fcid, 3), (unsigned)value, (unsigned)a->u32Default);
    value = a->u32Default;
    s_writeItem(fcid, value, P_NORMAL);
  }
  s_markSelected(*a, value);
  T_BTREMOTE_vSetSelected(fcid, value);
}

// Leaves the item alone when it is missing or holds another choice, so a user's own pick survives.
// `to` is not checked against the run and must be below its length: for 'SK12' (first 0, length 5)
// a `to` of 5 would land on the first choice of 'SK13'.
void btremote::vReplaceChoice(FOURCHARID fcid, U32 from, U32 to)
{
  const Assignment* a = pAssignment(fcid);
  U32 value = 0;
  if (a == nullptr || !H_DATABASE_bFetchU32(fcid, &value, nullptr, nullptr) || value != from) return;
  T_BTREMOTE_bSelect(a->u32FirstEntry + to);
}

// At most one of the two kind flags is set by a match. A missing 'SRMC' or a model of neither kind
// leaves flags and timed state as they were. The timed state comes from 'CRXT' for one kind and
// 'SRXT' for the other, so the kind has to be known first.
void btremote::vLoadRadarKind(void)
{
  U32 model = 0;
  if (!H_DATABASE_bFetchU32(FCC("SRMC"), &model, nullptr, nullptr)) return;
  U32 timed = 0;
  if (U_RADAR_SERVER_bIsKorvanRadar(model)) {
    g_remote.bIsKorvanRadar = true;
    g_remote.bIsQarvelRadar = false;
    H_DATABASE_bFetchU32(FCC("CRXT"), &timed, nullptr, nullptr);
    g_remote.bRadarTimedTransmitting = timed != 0;
  } else if (U_RADAR_SERVER_CHIRP_bIsQarvelRadar(model)) {
    g_remote.bIsQarvelRadar = true;
    g_remote.bIsKorvanRadar = false;
    H_DATABASE_bFetchU32(FCC("SRXT"), &timed, nullptr, nullptr);
    g_remote.bRadarTimedTransmitting = timed != 0;
  }
}

// The by-value parameter doubles as the output buffer: the fetch overwrites it, otherwise the
// caller's fallback is returned.
static U32 s_fetch(FOURCHARID fcid, U32 fallback = 0)
{
  H_DATABASE_bFetchU32(fcid, &fallback, nullptr, nullptr);
  return fallback;
}

// Works in three steps: write the defaults, apply what the items then hold, and load the mirrors
// of the other subsystems' items. Applying must come after writing, because at start-up the stored
// values may differ from the defaults and the slots have to follow the stored ones.
void T_BTREMOTE_vSetDefaults(BOOLEAN bSetFactoryDefaults)
{
  const U32 p = bSetFactoryDefaults ? P_NORMAL : 15;
  for (const Assignment& a : s_aAssignments) {
    s_writeItem(a.fcid, a.u32Default, p);
    // 'SK05' has no run in the menu map and no slot, so it is written here beside the table, right
    // after 'SK74'.
    if (a.fcid == FCC("SK74")) s_writeItem(FCC("SK05"), 0, p);
  }
  s_writeItem(FCC("SBR1"), 0, p);
  s_writeItem(FCC("SBR2"), 0, p);
  // The result is ignored, since a file that does not exist is already the wanted state.
  if (bSetFactoryDefaults) unlink(HP_Path(REMOTE_CONFIG_FILE).c_str());

  // All thirty items, once each. Which of the items sharing a slot wins is decided by bInIceMode
  // as it stands now, not by this order; this function does not load that flag.
  static const FOURCHARID order[] = {FCC("SK01"), FCC("SK82"), FCC("SK83"), FCC("SK84"), FCC("SK92"), FCC("SK93"), FCC("SK94"), FCC("SK02"),
                                      FCC("SK03"), FCC("SK12"), FCC("SK13"), FCC("SK14"), FCC("SK22"), FCC("SK23"), FCC("SK24"), FCC("SK32"),
                                      FCC("SK33"), FCC("SK34"), FCC("SK42"), FCC("SK43"), FCC("SK44"), FCC("SK52"), FCC("SK53"), FCC("SK54"),
                                      FCC("SK62"), FCC("SK63"), FCC("SK64"), FCC("SK72"), FCC("SK73"), FCC("SK74")};
  for (FOURCHARID k : order) vApplyStored(k);

  // From here on the mirrors are read once from the database, with 0 or false for an item that has
  // no value. The action code uses the mirrors and does not fetch again, except for 'YMSS' in
  // v360DeployRetract.
  g_remote.u32ChartSource = s_fetch(FCC("IPCS"));
  g_remote.u32Deployed = s_fetch(FCC("YMSS"));
  g_remote.bCorvioEverConnected = s_fetch(FCC("SIUF")) != 0;
  g_remote.bCorvioConnected = s_fetch(FCC("IPNE")) != 0;
  g_remote.bSummitCardEnabled = s_fetch(FCC("IPEN")) != 0;
  g_remote.u32CurrentDITransducer = s_fetch(FCC("YST2"));
  g_remote.u32CurrentSITransducer = s_fetch(FCC("YST3"));
  g_remote.u32Current2DTransducer = s_fetch(FCC("YST1"));
  g_remote.bChirpOn = s_fetch(FCC("YCFE")) != 0;
  g_remote.bImagingDIChirpOn = s_fetch(FCC("YCIE")) != 0;
  g_remote.bImagingSIChirpOn = s_fetch(FCC("YCJE")) != 0;
  g_remote.bRadarTransmitting = s_fetch(FCC("CRXM")) != 0;
  vLoadRadarKind();
  // Has to follow the loading of the transducer mirrors above, because the sonar entries are
  // chosen by the transducer.
  vUpdateSonarTables();

  g_remote.bRemoteConnected = false;
  s_writeItem(FCC("IBTR"), 0, p);
}

// ---------------------------------------------------------------------------------------------
// The view in focus

REMOTE_KEY_VIEW T_BTREMOTE_eActiveView(void)
{
  const SPLIT_WINDOW_TYPE split = U_VIEW_eCurrentSplit();
  // Both can be false when the split is neither side. The two-part views then take the second
  // branch of their test, so a view tested with `right` falls back to what its left side would
  // give.
  const bool left = split == SPLIT_LEFT_WINDOW, right = split == SPLIT_RIGHT_WINDOW;
  // Worked out on each call, so a change of chart library takes effect at the next key press.
  const REMOTE_KEY_VIEW chart = U_CHART_GENERIC_bIsChartTarnvale() || U_CHART_GENERIC_bIsChartBrenmar()
                                    ? REMOTE_VIEW_CHART_VEL
                                    : REMOTE_VIEW_CHART_NAV;
  // eCurrentView gives the screen layout and the split decides which half has the focus. Which
  // half holds the chart differs by view: right in CHART_PLUS_2D_VIEW_PRIORITY, left in
  // RADAR_PLUS_CHART_VIEW_PRIORITY. A new view needs its own side checked, not copied from a
  // neighbour.
  switch (g_remote.eCurrentView) {
    case SONAR_VIEW_PRIORITY:
    case ZORB_DIGIT_VIEW_PRIORITY:
    case SONAR_2D_PLUS_DI_VIEW_PRIORITY:
    case SONAR_2D_PLUS_SI_VIEW_PRIORITY:
    case SONAR_ZOOM_VIEW_PRIORITY:
    case SONAR_DUAL_BEAM_VIEW_PRIORITY:
    case SONAR_ICE_VIEW_PRIORITY:
    case SONAR_ZOOM_ICE_VIEW_PRIORITY:
    case ZORB_DIGIT_ICE_VIEW_PRIORITY:
    case SONAR_DUAL_BEAM_ICE_VIEW_PRIORITY: return REMOTE_VIEW_SONAR_2D;
    case DOWNSCANVUE_VIEW_PRIORITY:
    case DI_PLUS_SI_VIEW_PRIORITY: return REMOTE_VIEW_SONAR_DI;
    case SONAR_SIDEVIEW:
    case SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY:
    case DI_PLUS_SI_PLUS_SONAR_VIEW_PRIORITY: return REMOTE_VIEW_SONAR_SI;
    case SONAR_PPI_DISPLAY_VIEW_PRIORITY:
    case SONAR_PPI_DISPLAY_HALF_VIEW_PRIORITY: return REMOTE_VIEW_SONAR_360;
    case DOWNSCANVUE_PLUS_2D_VIEW_PRIORITY: return right ? REMOTE_VIEW_SONAR_DI : REMOTE_VIEW_SONAR_2D;
    case SONAR_SIDEVIEW_AND_DOWN:
    case SI_ON_TOP_AND_DI_ON_BOTTOM_VIEW_PRIORITY: return left ? REMOTE_VIEW_SONAR_SI : REMOTE_VIEW_SONAR_DI;
    case SONAR_SIDESCAN_PLUS_2D_PRIORITY:
    case DOWNSCANVUE_PLUS_SIDESCAN_PLUS_2D_VIEW_PRIORITY: return right ? REMOTE_VIEW_SONAR_SI : REMOTE_VIEW_SONAR_2D;
    case SONAR_PPI_PLUS_2D_VIEW_PRIORITY: return right ? REMOTE_VIEW_SONAR_360 : REMOTE_VIEW_SONAR_2D;
    case DOWNSCANVUE_PLUS_SIDESCAN_VIEW_PRIORITY: return left ? REMOTE_VIEW_SONAR_DI : REMOTE_VIEW_SONAR_SI;
    case SI_ON_TOP_AND_2D_DI_ON_BOTTOM_VIEW_PRIORITY: return left ? REMOTE_VIEW_SONAR_SI : REMOTE_VIEW_SONAR_2D;
    case CHART_VIEW_PRIORITY:
    case CHART_INSTRUMENT_VIEW_PRIORITY:
    case BIRDS_EYE_INSTRUMENT_VIEW_PRIORITY:
    case NO_INFO_BIRDS_EYE_VIEW_PRIORITY:
    case BIRDS_EYE_VIEW_PRIORITY:
    case BIG_DIGITS_BIRDS_EYE_VIEW_PRIORITY:
    case CHART_PLUS_CHART_VIEW_PRIORITY:
    case CHART_PLUS_BIRDS_EYE_VIEW_PRIORITY:
    case CHART_PLUS_BIRDS_EYE_INSTRUMENT_VIEW_PRIORITY:
    case NO_INFO_CHART_VIEW_PRIORITY:
    case CHART_BIG_DIGITS_VIEW_PRIORITY:
    case CHART_ICE_VIEW_PRIORITY:
    case CHART_PLUS_CHART_ICE_VIEW_PRIORITY: return chart;
    // The half beside the chart has no remote actions. REMOTE_VIEW_INVALID makes the Plus/Minus
    // action return without doing anything.
    case CHART_PLUS_PILOT_BOOK_VIEW_PRIORITY: return left ? chart : REMOTE_VIEW_INVALID;
    case CHART_PLUS_2D_VIEW_PRIORITY:
    case CHART_PLUS_2D_ICE_VIEW_PRIORITY: return right ? chart : REMOTE_VIEW_SONAR_2D;
    case CHART_PLUS_DOWNSCANVUE_VIEW_PRIORITY: return right ? chart : REMOTE_VIEW_SONAR_DI;
    case CHART_PLUS_SI_VIEW_PRIORITY:
    case CHART_PLUS_SIDESCAN_VIEW_PRIORITY: return right ? chart : REMOTE_VIEW_SONAR_SI;
    case SONAR_PPI_PLUS_CHART_VIEW_PRIORITY: return right ? REMOTE_VIEW_SONAR_360 : chart;
    case RADAR_PLUS_CHART_VIEW_PRIORITY: return left ? chart : REMOTE_VIEW_RADAR;
    case CHART_PLUS_2D_PLUS_DOWNSCANVUE_VIEW_PRIORITY:
    case CHART_PLUS_2D_PLUS_SIDESCAN_VIEW_PRIORITY: return left ? chart : REMOTE_VIEW_SONAR_2D;
    case CHART_ON_LEFT_PLUS_SI_DI_ON_RIGHT_VIEW_PRIORITY: return left ? chart : REMOTE_VIEW_SONAR_SI;
    case SONAR_2D_PLUS_FLASHER_ICE_PRIORITY:
    case SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY: return left ? REMOTE_VIEW_FLASHER : REMOTE_VIEW_SONAR_2D;
    case SONAR_FLASHER_ICE_PRIORITY: return REMOTE_VIEW_FLASHER;
    case CHART_PLUS_FLASHER_ICE_VIEW_PRIORITY: return left ? REMOTE_VIEW_FLASHER : chart;
    case CHART_PLUS_DOWNRIGGER_VIEW_PRIORITY: return right ? chart : REMOTE_VIEW_INVALID;
    case RADAR_VIEW_PRIORITY: return REMOTE_VIEW_RADAR;
    // A view without a case has no key actions.
    default: return REMOTE_VIEW_INVALID;
  }
}

// ---------------------------------------------------------------------------------------------
// Choosing the table

ActionTable btremote::tPlusMinus(REMOTE_KEY_VIEW eView)
{
  // The table must match the item that filled the slot: in ice mode row 0 holds 'SK92', otherwise
  // 'SK12', and the 2-D sonar table switches on the same flag. An empty table has a null pointer,
  // which the key actions test before they index it.
  switch (eView) {
    case REMOTE_VIEW_SONAR_2D: return g_remote.bInIceMode ? tables::IceSonar2DPlusMinus() : tables::Sonar2DPlusMinus();
    case REMOTE_VIEW_SONAR_DI: return tables::SonarDIPlusMinus();
    case REMOTE_VIEW_SONAR_SI: return tables::SonarSIPlusMinus();
    case REMOTE_VIEW_SONAR_360: return tables::Sonar360PlusMinus();
    case REMOTE_VIEW_CHART_NAV: return tables::ChartNavPlusMinus();
    case REMOTE_VIEW_CHART_VEL: return tables::ChartVelPlusMinus();
    case REMOTE_VIEW_FLASHER: return tables::IceFlasherPlusMinus();
    case REMOTE_VIEW_RADAR:
      if (g_remote.bIsQarvelRadar) return tables::RadarChirpPlusMinus();
      if (g_remote.bIsKorvanRadar) return tables::RadarPlusMinus();
      return {};
    default: return {};
  }
}

ActionTable btremote::tMenu(REMOTE_KEY_VIEW eView)
{
  switch (eView) {
    case REMOTE_VIEW_SONAR_2D: return g_remote.bInIceMode ? tables::IceSonar2DMenu() : tables::Sonar2DMenu();
    case REMOTE_VIEW_SONAR_DI: return tables::SonarDIMenu();
    case REMOTE_VIEW_SONAR_SI: return tables::SonarSIMenu();
    // The bow-mounted 360 has its own Menu table, while its Plus/Minus table is shared with the
    // other mounting.
    case REMOTE_VIEW_SONAR_360: return g_remote.bBowMounted ? tables::Sonar360BowMountMenu() : tables::Sonar360Menu();
    case REMOTE_VIEW_CHART_NAV: return tables::ChartNavMenu();
    case REMOTE_VIEW_CHART_VEL: return tables::ChartVelMenu();
    case REMOTE_VIEW_FLASHER: return tables::IceFlasherMenu();
    case REMOTE_VIEW_RADAR:
      if (g_remote.bIsQarvelRadar) return tables::RadarChirpMenu();
      if (g_remote.bIsKorvanRadar) return tables::RadarMenu();
      return {};
    default: return {};
  }
}

ActionTable btremote::tMarkHold(void)
{
  // Uses the same flag as the choice between 'SK01' (six entries) and 'SK03' (three entries) for
  // the Mark-hold word.
  return g_remote.bInIceMode ? tables::IceMarkHold() : tables::MarkHold();
}

// ---------------------------------------------------------------------------------------------
// Confirmation

namespace {

// Allocated when a box opens and freed in T_BTREMOTE_vClearVisualConfirmation. The statement lasts
// from one draw to the next, so the last value stays visible when the menu has no text to give.
typedef struct {
  DB_TEXT_TABLE pTitle;  // the action's name
  char cStatement[48];   // the value text
  const ICON* pTitleIcon;
} CONF_MSG_BOX;

// Taken by the view task for a whole draw and by the remote task just to swap the pointer.
// RES_BT_REMOTE is the outer lock in the clearing, so s_lock must not be held when that one is
// requested.
std::mutex s_lock;  // RES_BT_REMOTE's part here: the box and its statement
// Name of the centred control on screen, null when there is none. It is also the key under which
// the control is unregistered, so it is kept until then.
DB_TEXT_TABLE s_pMenuString = nullptr;
// Tells that the control named by s_pMenuString was really opened, since the key actions set the
// name before they open it.
bool s_bMenuActive = false;
CONF_MSG_BOX* s_pMessageBox = nullptr;
// Title of the wanted box, set before the box exists. s_boxStep opens nothing while it is null,
// and the hidden control behind the box is unregistered by it.
DB_TEXT_TABLE s_pMessageBoxString = nullptr;
// 0 means that no deploy text has been held yet for the present box; other values mean that
// s_cMSSStateString holds it.
U32 s_u32MSSCurrentState = 0;
char s_cMSSStateString[102];

// Names are told by their text: the tables and this file hold their own copies.
bool s_named(DB_TEXT_TABLE t, DB_TEXT_TABLE name) { return t != nullptr && t[0] != nullptr && strcmp(t[0], name[0]) == 0; }
// Both names count, because T_BTREMOTE_vKeyMark titles the same action by the mounting of the 360.
bool s_isDeployBox(DB_TEXT_TABLE t) { return s_named(t, tDeployRetract) || s_named(t, t360Pinging); }

// Builds and mails one key event. On success the message belongs to the receiver; when the send
// fails it is still ours and is freed here. Without memory the event is dropped.
void s_sendKey(MBOX mbox, U32 key, KEY_STATE state, CURSOR_POSITION cursor)
{
  MSG_KEY_CHANGE* m = (MSG_KEY_CHANGE*)H_MEMORY_pvMallocNoWait(sizeof(MSG_KEY_CHANGE));
  if (m == nullptr) return;  // dropped
  memset((void*)m, 0, sizeof *m);
  m->header.Cmd = CMD_ID_KEY_CHANGE;
  m->key = key;
  m->state = state;
  m->count = 1;
  m->cursor = cursor;
  if (L_MBOX_Send(mbox, &m->header.msghdr, NORMAL_PRIORITY, 0) != 0) H_MEMORY_vFree(m);
}

// Needs the item to exist and be valid, so that no key event goes to M_MENU before the menu task
// has announced itself.
bool s_menuTaskUp(void)
{
  U32 v = 0;
  BOOLEAN valid = FALSE;
  return H_DATABASE_bFetchU32(FCC("TMNU"), &v, &valid, nullptr) && valid;
}

// Declared ahead because its body needs the choice lists further down.
void s_addUnhandledMenu(REMOTE_KEY_ACTION* a, BOOLEAN bDisplay, BOOLEAN bLoop);

// The box path of the confirmation: the centred control opened without showing it (so the
// key steps it), and the box that shows the item's value.
void s_boxStep(REMOTE_KEY_ACTION* a, BOOLEAN bLoop)
{
  // A box already open is left as it is, so repeated presses step the value behind it without
  // adding another box or control.
  if (s_pMessageBoxString == nullptr || s_pMessageBox != nullptr) return;
  if (a->u32AddMenuIndex != MENU_CHOICES_NONE)
    s_addUnhandledMenu(a, FALSE, bLoop);
  else
    U_MENU_vActivateSingleCenteredMenu(a->pString, g_remote.eCurrentView, FALSE, bLoop, a->pLocationMenuString);
  CONF_MSG_BOX* box = (CONF_MSG_BOX*)H_MEMORY_pvMallocNoWait(sizeof(CONF_MSG_BOX));
  if (box == nullptr) return;
  memset((void*)box, 0, sizeof *box);
  box->pTitle = a->pString;
  box->pTitleIcon = &confirm_icon;
  {
    // The box is published after it is filled in, and the layer is registered after that, so the
    // first draw finds a complete box.
    std::lock_guard<std::mutex> hold(s_lock);
    s_pMessageBox = box;
  }
  U_VIEW_bRegisterLayer(T_BTREMOTE_vRenderMessageBox, INFO_BT_CONF_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr, nullptr,
                        nullptr);
}

// The counterpart of s_boxStep with the control itself visible, so no box or layer of its own is
// needed.
void s_showControl(REMOTE_KEY_ACTION* a, BOOLEAN bLoop)
{
  if (a->u32AddMenuIndex != MENU_CHOICES_NONE)
    s_addUnhandledMenu(a, TRUE, bLoop);
  else
    U_MENU_vActivateSingleCenteredMenu(a->pString, g_remote.eCurrentView, TRUE, bLoop, a->pLocationMenuString);
}

// Down and up together make one full key stroke. The direction is fixed to east: the Menu and Mark
// keys can only go forward, which is why the Menu key opens its control with looping on.
void s_stepSetting(void)
{
  if (!s_menuTaskUp()) return;
  s_sendKey(M_MENU, KEY_BIT_CURSOR, KEY_DOWN, CURSOR_EAST);
  s_sendKey(M_MENU, KEY_BIT_CURSOR, KEY_UP, CURSOR_EAST);
}

}  // namespace

void T_BTREMOTE_vClearVisualConfirmation(void)
{
  // The sync message shares the layer and the timer with the confirmation but has no control or
  // box, so it is taken down separately and the rest is skipped.
  if (g_bSyncComplete) {
    vCancelTimer(SEMA_TIMER_BT_CONF);
    U_VIEW_bUnRegisterLayer(INFO_BT_CONF_LAYER);
    g_bSyncComplete = false;
    return;
  }
  L_MUTEX_LockWait(RES_BT_REMOTE);
  vCancelTimer(SEMA_TIMER_BT_CONF);
  U_VIEW_bUnRegisterLayer(INFO_BT_CONF_LAYER);
  if (s_pMenuString != nullptr) {
    // The control is taken off the screen before its registration goes, and the name is cleared
    // last because the unregistering needs it.
    T_MENU_vDoRemoveSingleCenteredMenu();
    U_MENU_bUnregisterSingleCenteredMenu(s_pMenuString);
    s_pMenuString = nullptr;
    s_bMenuActive = false;
  }
  // The pointer is taken out under s_lock and freed later. A draw in progress holds the lock until
  // it ends, and a later one finds null, so the memory is not freed under the view task.
  CONF_MSG_BOX* box = nullptr;
  {
    std::lock_guard<std::mutex> hold(s_lock);
    box = s_pMessageBox;
    s_pMessageBox = nullptr;
  }
  if (box != nullptr) {
    // Done before the box is freed, since the title decides it. Resetting the state lets the next
    // deploy box take a fresh text.
    if (s_isDeployBox(box->pTitle)) {
      s_u32MSSCurrentState = 0;
      s_cMSSStateString[0] = 0;
    }
    // The box also had a control, opened without being shown, and it has to go the same way as a
    // visible one.
    T_MENU_vDoRemoveSingleCenteredMenu();
    U_MENU_bUnregisterSingleCenteredMenu(s_pMessageBoxString);
    H_MEMORY_vFree(box);
  }
  s_pMessageBoxString = nullptr;
  L_MUTEX_Unlock(RES_BT_REMOTE);
  g_remote.eLastKey = REMOTE_KEY_NONE;
}

bool btremote::bConfirmationShown(void) { return s_pMessageBox != nullptr || s_pMenuString != nullptr; }

// Runs for the press and for the release. The press opens the confirmation and starts the step,
// the release ends the step and starts the time-out.
void T_BTREMOTE_vKeyPlusMinus(REMOTE_KEY_STATE eKeyState)
{
  const REMOTE_KEY_VIEW v = T_BTREMOTE_eActiveView();
  if (v == REMOTE_VIEW_INVALID) return;
  const ActionTable t = tPlusMinus(v);
  const U32 pos = u32Slot(v, W_PLUS_MINUS);
  if (t.p == nullptr || pos >= t.n) return;
  REMOTE_KEY_ACTION* a = &t.p[pos];
  // Skipped while a control is up, so a further press just steps it. For a box, s_boxStep itself
  // ignores the repeated call.
  if (a->eConf != VISUAL_CONF_NONE && s_pMenuString == nullptr) {
    bool bShown = false;
    if (a->eConf == VISUAL_CONF_MENU) {
      s_pMenuString = a->pString;
      if (a->pString != nullptr && !s_bMenuActive) {
        s_showControl(a, FALSE);
        s_bMenuActive = true;
        bShown = true;
      }
    } else if (a->eConf == VISUAL_CONF_MESSAGEBOX) {
      s_pMessageBoxString = a->pString;
    }
    if (!bShown) s_boxStep(a, FALSE);
  }
  // A function runs once, on the press, and returns. The release goes on below, so that it too
  // starts the confirmation timer.
  if (eKeyState == REMOTE_KEY_PRESS && a->bAction) {
    if (a->pfn) a->pfn();
    return;
  }
  if (s_menuTaskUp()) {
    // eKeyState tells press from release but not which key, so g_remote.eKey must still name the
    // key when its release arrives.
    bool bPlus = g_remote.eKey == REMOTE_KEY_PLUS;
    // This item steps the other way round: Plus sends west and Minus east.
    if (a->fcid == FCC("CRRG")) bPlus = !bPlus;
    s_sendKey(M_MENU, KEY_BIT_CURSOR, eKeyState == REMOTE_KEY_PRESS ? KEY_DOWN : KEY_UP,
              bPlus ? CURSOR_EAST : CURSOR_WEST);
  }
  // Started on the release, so a key held down to run through values does not lose its
  // confirmation meanwhile.
  if (eKeyState == REMOTE_KEY_RELEASE) vStartTimer(SEMA_TIMER_BT_CONF);
}

// The view and the option come from the caller, so the same code can serve the short press and the
// hold with different slot words.
void T_BTREMOTE_vKeyMenu(REMOTE_KEY_VIEW eView, U32 u32Option)
{
  const ActionTable t = tMenu(eView);
  if (t.p == nullptr || u32Option >= t.n) return;
  REMOTE_KEY_ACTION* a = &t.p[u32Option];
  // An action with neither a function nor an item exists in the table but not on this unit. The
  // message is shown and an open confirmation is left alone.
  if (!a->bAction && a->fcid == 0) {
    T_MESSAGEBOX_vSetupBasicMessage(tFeatureNotSupported[nCurrentLanguage()], 2);
    return;
  }
  if (a->eConf == VISUAL_CONF_MENU) s_pMenuString = a->pString;
  if (a->eConf == VISUAL_CONF_MESSAGEBOX) s_pMessageBoxString = a->pString;
  // First press of a control action: the name is set and nothing is active, so the control opens.
  // Second press: it is active, s_boxStep finds no box title and returns, and just the step below
  // happens. A box action comes here with no menu name and opens its box.
  if (s_pMenuString == nullptr || s_bMenuActive) {
    s_boxStep(a, TRUE);
  } else {
    s_showControl(a, TRUE);
    s_bMenuActive = true;
  }
  if (a->bAction) {
    if (a->pfn) a->pfn();
  } else {
    s_stepSetting();
  }
  vStartTimer(SEMA_TIMER_BT_CONF);
}

// The Mark hold takes its table by mode and not by view. Unlike the Menu key it accepts actions
// without confirmation, and for those it opens nothing.
void T_BTREMOTE_vKeyMark(U32 u32Option)
{
  const ActionTable t = tMarkHold();
  if (t.p == nullptr || u32Option >= t.n) return;
  REMOTE_KEY_ACTION* a = &t.p[u32Option];
  const BOOLEAN bLoop = a->fcid == FCC("SSEN");
  // Rewrites the table entry itself, before the name is used as title and as registration key. The
  // renamed entry is what s_isDeployBox later recognises.
  if (a->fcid == FCC("YMSS")) a->pString = g_remote.bBowMounted ? t360Pinging : tDeployRetract;
  if (a->eConf == VISUAL_CONF_MENU) s_pMenuString = a->pString;
  if (a->eConf == VISUAL_CONF_MESSAGEBOX) s_pMessageBoxString = a->pString;
  if (a->eConf != VISUAL_CONF_NONE) {
    if (s_pMenuString == nullptr || s_bMenuActive) {
      s_boxStep(a, bLoop);
    } else {
      s_showControl(a, bLoop);
      s_bMenuActive = true;
    }
  }
  if (a->bAction) {
    if (a->pfn) a->pfn();
  } else if (a->fcid != 0) {
    s_stepSetting();
  }
  if (a->eConf == VISUAL_CONF_MESSAGEBOX) vStartTimer(SEMA_TIMER_BT_CONF);
}

// ---------------------------------------------------------------------------------------------
// Centred controls of the choice kinds no registered menu item offers

namespace {

// One row per unit, since the range is counted in the unit itself: 6 and 360 feet are the same
// depths as 1 and 60 fathoms.
const MENU_LIMITS s_360RangeLimits[] = {{U_FEET, 6, 360, 1}, {U_METRES, 2, 120, 1}, {U_FATHOMS, 1, 60, 1},
                                        {U_NONE, 1, 10, 1}};
const MENU_STEP_LEVELS s_360RangeLevels[] = {{U_FEET, 50, 150, 150}, {U_METRES, 15, 45, 45}, {U_FATHOMS, 10, 25, 25},
                                             {U_NONE, 15, 45, 45}};
const MENU_STEP_MULTIPLIER s_360RangeMultipliers[] = {
    {U_FEET, 1, 5, 10, 10}, {U_METRES, 1, 5, 10, 10}, {U_FATHOMS, 1, 5, 10, 10}, {U_NONE, 1, 5, 10, 10}};
const MENU_LIMITS s_contrastLimits[] = {{U_NONE, 1, 20, 1}};
const MENU_LIMITS s_chartSpeedLimits[] = {{U_NONE, 1, 10, 1}};
const MENU_LIMITS s_radarGainLimits[] = {{U_NONE, 0, 100, 1}};

// Indexed by the values 0, 1 and 2 of 'YMSS'. The states 0 and 1 read alike. Not const, because
// the bow-mounted 360 replaces the words.
DB_TEXT_TABLE s_deployTexts[3] = {tDeploy, tDeploy, tRetract};

// Tells whether the transducer offers all three imaging frequencies. The lists differ: 28, 30 and
// 35 count for down-looking alone, while 26, 31, 36 and 37 count for both.
bool s_threeFrequencies(U32 transducer, bool bDownLooking)
{
  static const U32 di[] = {26, 28, 30, 31, 35, 36, 37}, si[] = {26, 31, 36, 37};
  if (bDownLooking) {
    for (U32 t : di)
      if (t == transducer) return true;
  } else {
    for (U32 t : si)
      if (t == transducer) return true;
  }
  return false;
}

// The menu task keeps the lists it is given: every list here is static.
const U32 s_aFreq3[3] = {FCC("SSF4"), FCC("SSF5"), FCC("SSF1")};
// Values and texts run in parallel, so an entry added to one list belongs at the same position in
// the other.
const U32 s_aFreqZorb[2] = {FCC("SSF4"), FCC("SSF1")};
const U32 s_aFreq800[2] = {FCC("SSF4"), FCC("SSF5")};
// The first index is 1 when CHIRP is on. Just the wording changes: "455 kHz" and "455 kHz CHIRP"
// both store 'SSF4'.
const DB_TEXT_TABLE s_aFreq3Texts[2][3] = {{t455, t800, tZorb}, {t455Chirp, t800Chirp, tZorbChirp}};
const DB_TEXT_TABLE s_aFreqZorbTexts[2][2] = {{t455, tZorb}, {t455Chirp, tZorbChirp}};
const DB_TEXT_TABLE s_aFreq800Texts[2][2] = {{t455, t800}, {t455Chirp, t800Chirp}};

// Offers what the connected transducer can do. A transducer in neither group, including 0 when
// none is known, gets the 455/800 pair.
void s_frequencyMenu(REMOTE_KEY_ACTION* a, bool bDownLooking, BOOLEAN bDisplay, BOOLEAN bLoop)
{
  const U32 transducer = bDownLooking ? g_remote.u32CurrentDITransducer : g_remote.u32CurrentSITransducer;
  const int chirp = (bDownLooking ? g_remote.bImagingDIChirpOn : g_remote.bImagingSIChirpOn) ? 1 : 0;
  if (s_threeFrequencies(transducer, bDownLooking))
    U_MENU_bRegisterSingleCenteredMenuSelectorMenu(a->pString, a->fcid, 3, s_aFreq3Texts[chirp], s_aFreq3, bDisplay,
                                                   bLoop);
  else if (transducer == 33 || transducer == 34)
    U_MENU_bRegisterSingleCenteredMenuSelectorMenu(a->pString, a->fcid, 2, s_aFreqZorbTexts[chirp], s_aFreqZorb,
                                                   bDisplay, bLoop);
  else
    U_MENU_bRegisterSingleCenteredMenuSelectorMenu(a->pString, a->fcid, 2, s_aFreq800Texts[chirp], s_aFreq800,
                                                   bDisplay, bLoop);
}

const DB_TEXT_TABLE s_aOffOn[2] = {tOff, tOn};
const U32 s_a01[2] = {0, 1};
const U32 s_a012[3] = {0, 1, 2};
const U32 s_a0123[4] = {0, 1, 2, 3};
const U32 s_a12345[5] = {1, 2, 3, 4, 5};
const DB_TEXT_TABLE s_aSummit[3] = {tHidden, tLand, tLandWater};
const DB_TEXT_TABLE s_aSharpness[4] = {tOff, tLow, tMed, tHigh};
const DB_TEXT_TABLE s_aNoiseFilter[5] = {tOff, tLow, tMedium, tHigh1, tHigh2};
// The item stores the strength and not the position, so "Medium" writes 50.
const U32 s_aNoiseFilterValues[5] = {0, 25, 50, 75, 100};
const DB_TEXT_TABLE s_aProximity[2] = {tHidden, tVisible};
const DB_TEXT_TABLE s_aSide[3] = {tLeft, tBoth, tRight};
// In the order the texts are shown, with Both in the middle: Left is 1, Both 3 and Right 2.
const U32 s_aSideValues[3] = {1, 3, 2};
// Stored value for each palette name by position: "Palette 1" stores 5, "Palette 6" stores 1, and
// from "Palette 8" on number and value agree.
const U32 s_aPaletteValues[12] = {5, 6, 7, 4, 3, 1, 2, 8, 9, 10, 11, 12};
const DB_TEXT_TABLE s_a360Display[5] = {t360, tFront, tRear, tLeft, tRight};
const DB_TEXT_TABLE s_aRanges[16] = {tR1, tR2, tR3, tR4, tR5, tR6, tR7, tR8, tR9, tR10, tR11, tR12, tR13, tR14, tR15, tR16};

// Each range in nautical miles as a 32-bit float carried in the 32-bit value.
const U32* s_rangeValues(void)
{
  // Static because the menu task keeps the pointer. The initializer of s_bMade fills it once, on
  // the first call.
  static U32 values[16];
  static const bool s_bMade = [] {
    static const F32 nm[16] = {0.0625f, 0.125f, 0.25f, 0.375f, 0.5f, 0.75f, 1, 1.5f, 2, 3, 4, 6, 8, 12, 16, 24};
    // Copies the bit pattern. An ordinary conversion to U32 would turn 0.375 into 0 and make the
    // ranges below one mile alike.
    for (int i = 0; i < 16; i++) memcpy(&values[i], &nm[i], sizeof(U32));
    return true;
  }();
  (void)s_bMade;
  return values;
}

// Registers the control for an action by its choice kind; bDisplay tells whether it is shown or
// just takes the steps behind a box. A kind without a case registers nothing, so the callers test
// for MENU_CHOICES_NONE and use the ordinary menu item instead.
void s_addUnhandledMenu(REMOTE_KEY_ACTION* a, BOOLEAN bDisplay, BOOLEAN bLoop)
{
  auto selector = [&](U32 n, const DB_TEXT_TABLE* texts, const U32* values) {
    U_MENU_bRegisterSingleCenteredMenuSelectorMenu(a->pString, a->fcid, n, texts, values, bDisplay, bLoop);
  };
  auto slider = [&](const MENU_LIMITS* limits) {
    U_MENU_bRegisterSingleCenteredMenuSliderMenu(a->pString, a->fcid, limits, nullptr, nullptr, nullptr, bDisplay,
                                                 bLoop);
  };
  switch (a->u32AddMenuIndex) {
    case MENU_CHOICES_BOOLEAN:
    case MENU_CHOICES_CONTOUR: selector(2, s_aOffOn, s_a01); break;
    case MENU_CHOICES_360DEPLOY:
      // The bow-mounted 360 is started and stopped instead of lowered and raised, with the same
      // three stored values.
      if (g_remote.bBowMounted) s_deployTexts[0] = s_deployTexts[1] = tStart, s_deployTexts[2] = tStop;
      selector(3, s_deployTexts, s_a012);
      break;
    case MENU_CHOICES_CHART_SUMMIT: selector(3, s_aSummit, s_a012); break;
    case MENU_CHOICES_360RANGE:
      U_MENU_bRegisterSingleCenteredMenuVarStepSliderMenu(a->pString, &UpDepthRange_icon, a->fcid, s_360RangeLimits,
                                                          s_360RangeLevels, s_360RangeMultipliers, nullptr, nullptr,
                                                          nullptr, bDisplay, bLoop);
      break;
    case MENU_CHOICES_CONTRAST: slider(s_contrastLimits); break;
    case MENU_CHOICES_SHARPNESS: selector(4, s_aSharpness, s_a0123); break;
    case MENU_CHOICES_NOISEFILTER: selector(5, s_aNoiseFilter, s_aNoiseFilterValues); break;
    case MENU_CHOICES_WPT_PROXIMITY_FLAG: selector(2, s_aProximity, s_a01); break;
    case MENU_CHOICES_SISIDE: selector(3, s_aSide, s_aSideValues); break;
    case MENU_CHOICES_DICOLOR: selector(12, s_aPalettes, s_aPaletteValues); break;
    case MENU_CHOICES_DIFREQ: s_frequencyMenu(a, true, bDisplay, bLoop); break;
    case MENU_CHOICES_SIFREQ: s_frequencyMenu(a, false, bDisplay, bLoop); break;
    case MENU_CHOICES_CHART_SPEED: slider(s_chartSpeedLimits); break;
    case MENU_CHOICES_360DISPLAY: selector(5, s_a360Display, s_a12345); break;
    case MENU_CHOICES_RADAR_GAIN: slider(s_radarGainLimits); break;
    // Takes the first five palette names with the values 1 to 5, not the reordered values of the
    // imaging palettes.
    case MENU_CHOICES_RADAR_COLORS: selector(5, s_aPalettes, s_a12345); break;
    case MENU_CHOICES_RADAR_RANGE: selector(16, s_aRanges, s_rangeValues()); break;
    default: break;
  }
}

}  // namespace

void T_BTREMOTE_vAddUnhandledMenu(REMOTE_KEY_ACTION* pAction, BOOLEAN bDisplayMenu, BOOLEAN bLoopValues)
{
  s_addUnhandledMenu(pAction, bDisplayMenu, bLoopValues);
}

// ---------------------------------------------------------------------------------------------
// The confirmation box

// Copies what fits and terminates.
static void s_copy(char* pDest, size_t size, const char* pSrc)
{
  // A text of 60 bytes into a 48-byte buffer is cut to 47 bytes and the terminator. size must be
  // at least 1, because size - 1 would wrap round at 0.
  const size_t n = strnlen(pSrc, size - 1);
  memcpy(pDest, pSrc, n);
  pDest[n] = 0;
}

// Draws whichever message owns the layer, the finished sync or the value box. The value is asked
// for on each draw, so the box follows the steps without being told of them.
void T_BTREMOTE_vRenderMessageBox(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER)
{
  const int lang = nCurrentLanguage();
  if (g_bSyncComplete) {
    btremote::vDrawSyncComplete(pBitmap);
    return;
  }
  // Held to the end of the draw, because box is used down to the last line and the remote task
  // frees it once it can take this lock.
  std::lock_guard<std::mutex> hold(s_lock);
  CONF_MSG_BOX* box = s_pMessageBox;
  // The box may have been cleared between the request for this draw and the draw itself.
  if (box == nullptr) return;
  // This action is a function with no value for the menu to report, so the text is fixed.
  if (s_named(box->pTitle, tChartDeclutter)) {
    snprintf(box->cStatement, sizeof box->cStatement, "%s", tOn[lang]);
  } else {
    char value[MENU_VALUE_STRING_SIZE] = "";  // the menu copies a whole value string
    const U32 sel = T_MENU_u32GetSelection(box->pTitle, value);
    // An empty answer leaves the statement of the previous draw in place and avoids a blank box.
    if (value[0] != 0) s_copy(box->cStatement, sizeof box->cStatement, value);
    // For colour items the number decides the wording: sonar colours up to 19 are formatted here,
    // and the imaging, SI and 360 colours take a name from the table, where 3 gives
    // s_aPalettes[2], "Palette 3".
    if (s_named(box->pTitle, tSonarColors) && sel >= 1 && sel <= 19)
      snprintf(box->cStatement, sizeof box->cStatement, "Palette %u", (unsigned)sel);
    else if ((s_named(box->pTitle, tImagingColors) || s_named(box->pTitle, tSiColors) ||
              s_named(box->pTitle, t360Color)) &&
             sel >= 1 && sel <= 12)
      snprintf(box->cStatement, sizeof box->cStatement, "%s", s_aPalettes[sel - 1][lang]);
  }
  if (s_isDeployBox(box->pTitle)) {
    // Holds the text of the first draw for as long as the box is up, so it keeps naming the action
    // asked for while 'YMSS' moves on. A deploy state of 0 is noted as 1, since 0 means that
    // nothing is held yet.
    if (s_u32MSSCurrentState == 0) {
      s_u32MSSCurrentState = g_remote.u32Deployed == 0 ? 1 : g_remote.u32Deployed;
      snprintf(s_cMSSStateString, sizeof s_cMSSStateString, "%s", box->cStatement);
    } else {
      s_copy(box->cStatement, sizeof box->cStatement, s_cMSSStateString);
    }
  }
  const bool bWide = U_WSTRING_bIsUnicodeLanguage();
  const FONT_DEF* big = bWide ? arialuni_size44_font_def_ptr : myriad_pro_bold_size44_font_def_ptr;
  const FONT_DEF* title = bWide ? arialuni_size19_font_def_ptr : myriad_pro_bold_size19_font_def_ptr;
  const char* pTitle = box->pTitle ? box->pTitle[lang] : "";
  const S32 ws = (S32)G_TRUETYPE_M_u32GetWidth(box->cStatement, big);
  const S32 wt = (S32)G_TRUETYPE_M_u32GetWidth(pTitle, title);
  // The wider of title and statement sets the width, with 66 pixels left for the margins.
  const S32 width = (ws > wt ? ws : wt) + 66;
  const S32 x0 = (S32)T_INFO_u32XOrigin();
  // Centred in the part of the 800 by 480 screen right of x0. With a width of 200, x0 = 0 gives
  // 300 and x0 = 200 gives 200 + (600 - 200) / 2 = 400. The height of 135 gives y = 172.
  POINT at = {x0 + (800 - x0 - width) / 2, (480 - 135) / 2};
  U_DIALOG_vDrawBorderAndTitle(pBitmap, &at, pTitle, JUSTIFICATION_CENTER, width, 135, 80, FALSE);
  POINT st = {at.x + (width - ws) / 2, at.y + 28};
  G_TRUETYPE_M_vPut(pBitmap, box->cStatement, &st, 0xFFFF, big);
}

// ---------------------------------------------------------------------------------------------
// Action functions

namespace {
void (*s_pfnAnchorix)(void) = nullptr;
}

// Passing null takes the action away again and brings back the bad-key click.
void T_BTREMOTE_vSetAnchorixCall(void (*pfnAnchorix)(void)) { s_pfnAnchorix = pfnAnchorix; }

void btremote::vAnchorix(void)
{
  if (s_pfnAnchorix == nullptr) {
    L_SEMA_Signal(SEMA_KEYCLICK_BAD);
    return;
  }
  s_pfnAnchorix();
}

void btremote::vMOB(void) { L_SEMA_Signal(SEMA_KEYBOARD_LONG_GOTO); }

// The order of the tests matters: the circle is prepared only with the connection up, and
// following starts only after the preparation succeeded. Either failure ends in the bad-key click.
void btremote::vCircleAtVessel(void)
{
  if (g_remote.bCorvioConnected && T_NAV_bInitBluetoothRemoteCircleAtVessel()) {
    L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
    U_NAV_CORVIO_vFollowContour_1();
  } else {
    L_SEMA_Signal(SEMA_KEYCLICK_BAD);
  }
}

// The direction comes from the mirror of 'CRXM', so a second press before the mirror has been
// updated repeats the same request.
void btremote::vRadarTransmission(void)
{
  if (g_remote.bRadarTransmitting)
    T_RADAR_vToggleStopTransmission();
  else
    T_RADAR_vToggleStartTransmission();
}

void btremote::vRadarTimedTransmission(void)
{
  // On the other radar kind the action does nothing and gives no click.
  if (!g_remote.bIsKorvanRadar) return;
  if (g_remote.bRadarTimedTransmitting)
    T_RADAR_vToggleStopTransmission();
  else
    T_RADAR_vToggleTimedTransmission();
}

// Sends a full key stroke straight to the view's own mailbox, bypassing the menu task. Any key
// other than Plus counts as zoom out, so g_remote.eKey has to be set before the action runs.
static void s_zoom(MBOX mbox)
{
  const U32 key = g_remote.eKey == REMOTE_KEY_PLUS ? KEY_BIT_ZOOM_IN : KEY_BIT_ZOOM_OUT;
  s_sendKey(mbox, key, KEY_DOWN, (CURSOR_POSITION)0);
  s_sendKey(mbox, key, KEY_UP, (CURSOR_POSITION)0);
}

void btremote::vSonarZoom(void) { s_zoom(M_HISTORY); }
void btremote::vChartZoom(void) { s_zoom(M_NAV); }

// The keyboard task's mailbox is looked up in 'TKBD'; without that item no shutdown is requested.
// Ownership of the message is as in s_sendKey.
void btremote::vPowerOff(void)
{
  U32 mbox = 0;
  if (!H_DATABASE_bFetchU32(FCC("TKBD"), &mbox, nullptr, nullptr)) return;
  MSG_INITIATE_SHUTDOWN* m = (MSG_INITIATE_SHUTDOWN*)H_MEMORY_pvMallocNoWait(sizeof(MSG_INITIATE_SHUTDOWN));
  if (m == nullptr) return;
  memset((void*)m, 0, sizeof *m);
  m->header.Cmd = CMD_ID_INITIATE_SHUTDOWN;
  m->bReset = FALSE;
  m->bPowerOff = TRUE;
  if (L_MBOX_Send((MBOX)mbox, &m->header.msghdr, NORMAL_PRIORITY, 0) != 0) H_MEMORY_vFree(m);
}

void btremote::v360DeployRetract(void)
{
  // Fetched again so that the choice rests on the present state and not on an old mirror. Without
  // a value the mirror is kept.
  g_remote.u32Deployed = s_fetch(FCC("YMSS"), g_remote.u32Deployed);
  // 1 asks to deploy and 2 to retract, matching the texts of s_deployTexts. In any other state, 0
  // included, nothing is started.
  if (g_remote.u32Deployed == 1)
    T_N_HISTORY_vDeployAction();
  else if (g_remote.u32Deployed == 2)
    T_N_HISTORY_vRetractAction();
}

// This and the three below are thin forwards that give the action tables functions of one common
// type.
void btremote::vWaypoint(void) { T_NAV_vHandleMarkPreCheck(); }
void btremote::vDepthoraLive(void) { T_NAV_vBTRemoteHandleMarkDPLiveIce(); }
void btremote::vToggleRecording(void) { T_VIEW_vToggleRecordingState(); }
void btremote::vChartDeclutter(void) { T_CHART_vChartDeclutter(); }
