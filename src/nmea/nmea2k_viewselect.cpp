/*
 * Offers the unit's views as grouped hot-menu entries and switches to the one chosen. A table ties
 * each entry to its group, layer, database key and a vSetView instance made for that layer and
 * key. vSetViewRegisteration marks a layer's rows as available; vRegisterMenuItem then offers the
 * marked rows whose key is valid, and adds the NMEA 2000 and radar entries according to the
 * database. Marking changes only the table, so a change shows in the menus once they are withdrawn
 * and registered again.
 */
#include "nmea2k_viewselect.h"

#include <initializer_list>

#include "h_database.h"
#include "h_memory.h"
#include "l_mbox.h"
#include "l_sema.h"
#include "nmea2k_texts.h"
#include "t_view.h"
#include "u_menu.h"
#include "u_menu_priority.h"
#include "u_view.h"

// Each text gets a static array of its own, because the table below stores the array's address.
#define T27(name, s) static const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(s)
T27(View_DI_2D, "DI/2D View");
T27(View_DI_SI, "DI/SI View");
T27(View_DI_SI_2D, "DI/SI/2D View");
T27(View_SI, "SI View");
T27(View_SI_SI, "SI/SI View");
T27(View_2D, "2D View");
T27(View_2D_Zoom, "2D Zoom View");
T27(Split_Sonar_View, "Split Sonar View");
T27(View_SI_2D, "SI/2D View");
T27(Big_Digits_View, "Big Digits View");
T27(Flasher_View, "Flasher View");
T27(View_Flasher_2D, "Flasher/2D View");
T27(View_Flasher_2D_Zoom, "Flasher/2D Zoom View");
T27(View_DI, "DI View");
T27(Sweeping_View, "360 View");
T27(View_360_DI, "360/DI View");
T27(View_360_2D_DI, "360/2D/DI View");
T27(View_360_2D, "360/2D View");
T27(View_SI_DI, "SI/DI View");
T27(View_SI_2D_DI, "SI/2D/DI View");
T27(Chart_View, "Chart View");
T27(Chart_Flasher_Combo_View, "Chart/Flasher View");
T27(Birds_Eye_View, "Bird's Eye View");
T27(View_Chart_2D_DI, "Chart/2D/DI View");
T27(View_Chart_DI, "Chart/DI View");
T27(View_Chart_Chart, "Chart/Chart View");
T27(Chart_Birds_Eye_Combo_View, "Chart/Bird's Eye Combo View");
T27(View_Chart_2D, "Chart/2D View");
T27(View_Chart_DI_SI, "Chart/DI/SI View");
T27(View_Chart_2D_SI, "Chart/2D/SI View");
T27(View_Chart_SI, "Chart/SI View");
T27(Chart_Instrument_View, "Chart Instrument View");
T27(Chart_Plus_Birds_Eye_Instrument_View, "Chart/BE Instrument View");
T27(View_360_Chart, "360/Chart View");
T27(System_Status, "System Status");
T27(Accessory_Test, "Accessory Test");
T27(GPS_Diagnostic_View, "GPS Diagnostic View");
T27(Snapshot_and_Recording_View, "Snapshot and Recording View");
T27(Downrigger_View, "Downrigger View");
T27(Radar_View, "Radar View");
T27(Radar_Chart_Combo_View, "Radar/Chart Combo View");

// Makes layer L the view: its visibility item K becomes TRUE, the view task is told by mail.
// Runs in the menu task when the entry is chosen.
template <U32 L, FOURCHARID K>
static void vSetView(void)
{
  // A layer that is not active is refused before anything changes: the user hears the bad click,
  // the key keeps its value and the menus stay open.
  if (!T_VIEW_bIsLayerActive((LAYER_ID)L)) {
    L_SEMA_Signal(SEMA_KEYCLICK_BAD);
    return;
  }
  // The mail is allocated because it outlives this call; the view task handles it later.
  auto* m = (MSG_LAYER_FROM_HOT*)H_MEMORY_pvMalloc(sizeof(MSG_LAYER_FROM_HOT));
  *m = MSG_LAYER_FROM_HOT{};
  m->header.Cmd = CMD_ID_SET_VIEW;
  m->layer = (LAYER_ID)L;
  // The key is set before the mail goes out, so the view is already marked visible when the view
  // task takes up the request.
  H_DATABASE_bUpdateValueBoolean(K, TRUE, P_NORMAL);
  L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
  // A queued mail belongs to its receiver. Only when sending fails is it still ours, and it must
  // be freed here or it would leak.
  if (L_MBOX_Send(M_VIEW, &m->header.msghdr, NORMAL_PRIORITY, 0) != 0) H_MEMORY_vFree(m);
  U_MENU_vClearMenus();
}

// The key is written once and used twice, as vSetView's template argument and as the row's fcid,
// so the item checked when the menu is built is the one set on choosing. The row for "SV2D", for
// example, checks SV2D and its action sets SV2D. The last value, FALSE, keeps a row out of the
// menu until its layer is registered.
#define ROW(entry, group, layer, key) {&entry, &group, (U32)(layer), vSetView<(U32)(layer), FCC(key)>, FCC(key), FALSE}

// Several texts stand in two rows, one for the normal layer and one for the ice layer: "2D View"
// serves SONAR_VIEW_PRIORITY with SVSO and SONAR_ICE_VIEW_PRIORITY with SV14. Layer and key tell
// such rows apart, and the registered flag decides which of them is offered. The table is not
// const because that flag changes at run time.
static VIEW viewInfo[] = {
    ROW(View_DI_2D, View_Sonar, DOWNSCANVUE_PLUS_2D_VIEW_PRIORITY, "SV2D"),
    ROW(View_DI_SI, View_Sonar, DOWNSCANVUE_PLUS_SIDESCAN_VIEW_PRIORITY, "SVDS"),
    ROW(View_DI_SI_2D, View_Sonar, DOWNSCANVUE_PLUS_SIDESCAN_PLUS_2D_VIEW_PRIORITY, "SVDZ"),
    ROW(View_SI, View_Sonar, SONAR_SIDEVIEW, "SVSV"),
    ROW(View_SI_SI, View_Sonar, SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY, "SVSH"),
    ROW(View_2D, View_Sonar, SONAR_VIEW_PRIORITY, "SVSO"),
    ROW(View_2D_Zoom, View_Sonar, SONAR_ZOOM_VIEW_PRIORITY, "SVSZ"),
    ROW(View_2D, View_Sonar, SONAR_ICE_VIEW_PRIORITY, "SV14"),
    ROW(View_2D_Zoom, View_Sonar, SONAR_ZOOM_ICE_VIEW_PRIORITY, "SV10"),
    ROW(Split_Sonar_View, View_Sonar, SONAR_DUAL_BEAM_VIEW_PRIORITY, "SVSS"),
    ROW(Split_Sonar_View, View_Sonar, SONAR_DUAL_BEAM_ICE_VIEW_PRIORITY, "SV16"),
    ROW(View_SI_2D, View_Sonar, SONAR_SIDESCAN_PLUS_2D_PRIORITY, "SVS2"),
    ROW(Big_Digits_View, View_Sonar, ZORB_DIGIT_VIEW_PRIORITY, "SVBD"),
    ROW(Big_Digits_View, View_Sonar, ZORB_DIGIT_ICE_VIEW_PRIORITY, "SV15"),
    ROW(Flasher_View, View_Sonar, SONAR_FLASHER_ICE_PRIORITY, "SV13"),
    ROW(View_Flasher_2D, View_Sonar, SONAR_2D_PLUS_FLASHER_ICE_PRIORITY, "SV12"),
    ROW(View_Flasher_2D_Zoom, View_Sonar, SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY, "SV11"),
    ROW(View_DI, View_Sonar, DOWNSCANVUE_VIEW_PRIORITY, "SVDO"),
    ROW(Sweeping_View, View_Sonar, SONAR_PPI_DISPLAY_VIEW_PRIORITY, "SVPD"),
    ROW(View_360_DI, View_Sonar, SONAR_PPI_PLUS_DI_VIEW_PRIORITY, "SVP4"),
    ROW(View_360_2D_DI, View_Sonar, SONAR_PPI_PLUS_2D_PLUS_DI_VIEW_PRIORITY, "SVP5"),
    ROW(View_360_2D, View_Sonar, SONAR_PPI_PLUS_2D_VIEW_PRIORITY, "SVP2"),
    ROW(View_SI_DI, View_Sonar, SI_ON_TOP_AND_DI_ON_BOTTOM_VIEW_PRIORITY, "SVDH"),
    ROW(View_SI_2D_DI, View_Sonar, SI_ON_TOP_AND_2D_DI_ON_BOTTOM_VIEW_PRIORITY, "SSDH"),
    ROW(Chart_View, View_Chart, CHART_VIEW_PRIORITY, "SVNA"),
    ROW(Chart_View, View_Chart, CHART_ICE_VIEW_PRIORITY, "SV17"),
    ROW(Chart_Flasher_Combo_View, View_Chart, CHART_PLUS_FLASHER_ICE_VIEW_PRIORITY, "SV18"),
    ROW(Birds_Eye_View, View_Chart, BIRDS_EYE_VIEW_PRIORITY, "SVHI"),
    ROW(View_Chart_2D_DI, View_Chart, CHART_PLUS_2D_PLUS_DOWNSCANVUE_VIEW_PRIORITY, "SVC1"),
    ROW(View_Chart_DI, View_Chart, CHART_PLUS_DOWNSCANVUE_VIEW_PRIORITY, "SVCQ"),
    ROW(View_Chart_Chart, View_Chart, CHART_PLUS_CHART_VIEW_PRIORITY, "SVCC"),
    ROW(View_Chart_Chart, View_Chart, CHART_PLUS_CHART_ICE_VIEW_PRIORITY, "SV20"),
    ROW(Chart_Birds_Eye_Combo_View, View_Chart, CHART_PLUS_BIRDS_EYE_VIEW_PRIORITY, "SVCB"),
    ROW(View_Chart_2D, View_Chart, CHART_PLUS_2D_VIEW_PRIORITY, "SVCO"),
    ROW(View_Chart_2D, View_Chart, CHART_PLUS_2D_ICE_VIEW_PRIORITY, "SV19"),
    ROW(View_Chart_DI_SI, View_Chart, CHART_ON_LEFT_PLUS_SI_DI_ON_RIGHT_VIEW_PRIORITY, "SVC6"),
    ROW(View_Chart_2D_SI, View_Chart, CHART_PLUS_2D_PLUS_SIDESCAN_VIEW_PRIORITY, "SVC2"),
    ROW(View_Chart_SI, View_Chart, CHART_PLUS_SIDESCAN_VIEW_PRIORITY, "SVCS"),
    ROW(Chart_Instrument_View, View_Chart, CHART_INSTRUMENT_VIEW_PRIORITY, "SVIC"),
    ROW(Chart_Plus_Birds_Eye_Instrument_View, View_Chart, CHART_PLUS_BIRDS_EYE_INSTRUMENT_VIEW_PRIORITY, "SVI2"),
    ROW(View_360_Chart, View_Chart, SONAR_PPI_PLUS_CHART_VIEW_PRIORITY, "SVP3"),
    ROW(System_Status, View_System, DIAGNOSTIC_SELF_TEST, "SVST"),
    ROW(Accessory_Test, View_System, DIAGNOSTIC_ACCESSORY_CATALOG, "SVAC"),
    ROW(GPS_Diagnostic_View, View_System, DIAGNOSTIC_GPS_CARTOGRAPHY, "SVGD"),
    ROW(Snapshot_and_Recording_View, View_System, CAPTURE_REVIEW_VIEW_PRIORITY, "SVCR"),
    ROW(Downrigger_View, View_System, DOWNRIGGER_VIEW_PRIORITY, "SVDR"),
};
// Adding or removing a row stops the build until this number is changed with it.
static_assert(sizeof viewInfo / sizeof viewInfo[0] == 46, "46 selectable views");

namespace {
// An entry without a key or registered flag of its own: it is offered or left out with its whole
// list. Its menu priority is separate from the layer, whereas a VIEW row uses its layer number for
// both.
struct T_EXTRA_ENTRY {
  const ARRAY_OF_STRING_PTRS* entry;
  const ARRAY_OF_STRING_PTRS* group;
  MENU_PRIORITY priority;
  pFun fun;
};
// The NMEA 2000 pages, in the order they are registered.
const T_EXTRA_ENTRY s_nmea2kEntries[] = {
    {&n2k_text::Gauge_View, &n2k_text::VIEW_NMEA_2000, MENU_NMEA2K_GAUGE_VIEW,
     vSetView<NMEA2K_GAGUE_VIEW, FCC("IVNG")>},
    {&n2k_text::One_Engine_View, &n2k_text::VIEW_NMEA_2000, MENU_NMEA2K_ONE_ENGINE_VIEW,
     vSetView<NMEA2K_ONEENGINE_VIEW, FCC("IVN1")>},
    {&n2k_text::Engine_View, &n2k_text::VIEW_NMEA_2000, MENU_NMEA2K_TWO_ENGINE_VIEW,
     vSetView<NMEA2K_ENGINE_VIEW, FCC("IVNE")>},
    {&n2k_text::Data_Box, &n2k_text::VIEW_NMEA_2000, MENU_NMEA2K_DATA_VIEW, vSetView<NMEA2K_DATA_VIEW, FCC("IVND")>},
};
// The two entries go to different groups: the combo view joins the chart group, which is
// registered by the time this list is used.
const T_EXTRA_ENTRY s_radarEntries[] = {
    {&Radar_View, &View_Radar, (MENU_PRIORITY)60, vSetView<RADAR_VIEW_PRIORITY, FCC("SVRD")>},
    {&Radar_Chart_Combo_View, &View_Chart, (MENU_PRIORITY)60, vSetView<RADAR_PLUS_CHART_VIEW_PRIORITY, FCC("SVRC")>},
};

// Each group's one sub menu is named by the group's own text (the menu task keeps the list).
const DB_TEXT_TABLE s_subSonar[1] = {View_Sonar}, s_subChart[1] = {View_Chart}, s_subSystem[1] = {View_System},
                    s_subNmea2k[1] = {n2k_text::VIEW_NMEA_2000}, s_subRadar[1] = {View_Radar};

// Taking the list as an array of exactly one element ties it to the count of 1 passed on. The same
// element names the group itself.
void s_group(const DB_TEXT_TABLE (&subMenu)[1], MENU_PRIORITY priority)
{
  U_MENU_bRegisterHotSubMenuWithNoArrow(subMenu[0], nullptr, priority, nullptr, subMenu, nullptr, 1, M_BASIC,
                                        VIRTUAL_DISPLAY_VIEW_LAYER, SPLIT_FULL_WINDOW);
}

void s_entry(const T_EXTRA_ENTRY& e)
{
  U_MENU_bRegisterHotSubMenuActionMenu(*e.entry, *e.group, nullptr, e.priority, e.fun, FALSE, M_BASIC);
}
}  // namespace

// Written by the view task, read by the view-key task: each flag whole.
static BOOLEAN s_bRegistered(const VIEW& v) { return __atomic_load_n(&v.bRegistered, __ATOMIC_RELAXED); }

CViewSelectMenu* CViewSelectMenu::pInstance = nullptr;

CViewSelectMenu* CViewSelectMenu::pGetInstance(void)
{
  // The object is made on first use and then kept. The rows and their flags live in the file's
  // static table, not in the object.
  if (pInstance == nullptr) pInstance = new CViewSelectMenu();
  return pInstance;
}

U32 CViewSelectMenu::u32RowCount(void) { return sizeof viewInfo / sizeof viewInfo[0]; }
// An index past the table gives null instead of a row.
const VIEW* CViewSelectMenu::pRow(U32 i) { return i < u32RowCount() ? &viewInfo[i] : nullptr; }

// Registers the groups before their entries, since an entry names its group as parent. The sonar,
// chart and system groups are registered in any case; the NMEA 2000 and radar groups depend on the
// database.
void CViewSelectMenu::vRegisterMenuItem(void)
{
  U_MENU_bRegisterSwiftelMenu(VIRTUAL_DISPLAY_VIEW_LAYER, SPLIT_FULL_WINDOW);
  s_group(s_subSonar, MENU_NMEA2K_TO_SONAR_VIEW);
  s_group(s_subChart, MENU_NMEA2K_TO_CHART_VIEW);
  s_group(s_subSystem, MENU_NMEA2K_TO_SYSTEM_VIEW);
  for (const VIEW& v : viewInfo) {
    BOOLEAN b = FALSE, bValid = FALSE;
    // The key only has to exist and be valid. Its value is not looked at, so a view whose item is
    // FALSE is still offered, and choosing it makes the item TRUE.
    if (!H_DATABASE_bFetchBoolean(v.fcid, &b, &bValid, nullptr) || !bValid || !s_bRegistered(v)) continue;
    // The layer number doubles as the menu priority, so the priorities follow the layer numbers
    // and not the order of the table.
    U_MENU_bRegisterHotSubMenuActionMenu(*v.pSubMenuItem, *v.pParentMenuItem, nullptr, (MENU_PRIORITY)v.pri, v.fun,
                                         FALSE, M_BASIC);
  }
  BOOLEAN bIce = FALSE;
  // With SICE true the menu ends here, without NMEA 2000 or radar entries. A failed fetch counts
  // as not set.
  if (H_DATABASE_bFetchBoolean(FCC("SICE"), &bIce, nullptr, nullptr) && bIce) return;
  U32 connected = 0;
  // Only the value 1 brings in the NMEA 2000 group. If the item cannot be fetched, the condition
  // fails and the group is left out.
  if (H_DATABASE_bFetchU32(FCC("SNID"), &connected, nullptr, nullptr) && connected == 1) {
    s_group(s_subNmea2k, MENU_NMEA2K_TO_DATA_VIEW);
    for (const T_EXTRA_ENTRY& e : s_nmea2kEntries) s_entry(e);
  }
  U32 radar = 0;
  // Here any value other than 0 is enough, unlike the test for exactly 1 above.
  if (H_DATABASE_bFetchU32(FCC("SVRD"), &radar, nullptr, nullptr) && radar != 0) {
    s_group(s_subRadar, MENU_NMEA2K_TO_RADAR_VIEW);
    for (const T_EXTRA_ENTRY& e : s_radarEntries) s_entry(e);
  }
}

void CViewSelectMenu::vUnRegisterMenuItem(void)
{
  // Rows are withdrawn whatever their flag or key says now, because either may have changed since
  // the menu was built; testing them again could leave an old entry behind. The NMEA 2000 and
  // radar entries are likewise withdrawn without asking the database.
  for (const VIEW& v : viewInfo) U_MENU_bUnregisterSubMenuItem(*v.pParentMenuItem, *v.pSubMenuItem);
  for (const ARRAY_OF_STRING_PTRS* t : {&n2k_text::Engine_View, &n2k_text::One_Engine_View, &n2k_text::Data_Box,
                                        &n2k_text::Gauge_View})
    U_MENU_bUnregisterSubMenuItem(n2k_text::VIEW_NMEA_2000, *t);
  U_MENU_bUnregisterHotMenuItem(View_Sonar, VIRTUAL_DISPLAY_VIEW_LAYER, SPLIT_FULL_WINDOW);
  U_MENU_bUnregisterHotMenuItem(View_Chart, VIRTUAL_DISPLAY_VIEW_LAYER, SPLIT_FULL_WINDOW);
  U_MENU_bUnregisterSubMenuItem(View_Radar, Radar_View);
  U_MENU_bUnregisterSubMenuItem(View_Chart, Radar_Chart_Combo_View);
  U_MENU_bUnregisterHotMenuItem(View_Radar, VIRTUAL_DISPLAY_VIEW_LAYER, SPLIT_FULL_WINDOW);
  U_MENU_bUnregisterHotMenuItem(n2k_text::VIEW_NMEA_2000, VIRTUAL_DISPLAY_VIEW_LAYER, SPLIT_FULL_WINDOW);
  U_MENU_bUnregisterHotMenuItem(View_System, VIRTUAL_DISPLAY_VIEW_LAYER, SPLIT_FULL_WINDOW);
}

// Marks the rows of a layer as available or not; a layer without a row changes nothing. The NMEA
// 2000 and radar entries have no such flag and are not affected.
void CViewSelectMenu::vSetViewRegisteration(U32 LayerID, BOOLEAN bRegister)
{
  // Relaxed order is enough, as each flag stands alone and no other data is published through it.
  for (VIEW& v : viewInfo)
    if (v.pri == LayerID) __atomic_store_n(&v.bRegistered, bRegister, __ATOMIC_RELAXED);
}
