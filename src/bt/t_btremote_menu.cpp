// The "Wireless Remote" menus on the "Accessories" tab (a check item per assignable action, bound
// to its entry of the menu map) and the full-screen remote data bar.
#include <stdio.h>
#include <string.h>

#include <map>
#include <utility>
#include <vector>

#include "g_box.h"
#include "g_color.h"
#include "g_icon.h"
#include "g_line.h"
#include "g_truetype.h"
#include "h_database.h"
#include "t_btremote_int.h"
#include "t_info.h"
#include "u_chart_generic.h"
#include "u_menu.h"
#include "u_wstring.h"

using namespace btremote;

// Builds the remote's menus from tables of action texts and paints an 800 by 480 page of four data
// cells with a battery gauge. T_BTREMOTE_vSetupAccessoryMenu registers the top item and runs the
// setup function of each view, or undoes this in reverse order. A setup function first takes out
// what its own s_registered list holds, then builds afresh from the flags in g_remote, so it can
// be called again after they change. The drawing code shares g_remote with the menus and keeps
// just a blink phase between calls.
#define TXT(name, s) static const char* const name[27] = U_WSTRING_TEXT27(s)
// Each text is an array with one entry per language. Menus are handed the array itself, so its
// address also identifies the item when it is taken out again.
TXT(tWirelessRemote, "Wireless Remote");
TXT(tSonar2D, "Sonar (2D)");
TXT(tSonarDI, "Sonar (DI)");
TXT(tSonarSI, "Sonar (SI)");
TXT(tSonar360, "Sonar (360)");
TXT(tChartVeltrane, "Chart (Veltrane)");
TXT(tChartVavudiziz, "Chart (Vavudiziz)");
TXT(tRadarRemote, "Radar (Remote)");
TXT(tFlasher, "Flasher");
TXT(tOptions, "Options");
TXT(tS2dPm, "Sonar 2D +/- Keys");
TXT(tS2dMenu, "Sonar 2D Menu Key");
TXT(tS2dHold, "Sonar 2D Menu (Press and Hold)");
TXT(tSdiPm, "Sonar DI +/- Keys");
TXT(tSdiMenu, "Sonar DI Menu Key");
TXT(tSdiHold, "Sonar DI Menu (Press and Hold)");
TXT(tSsiPm, "Sonar SI +/- Keys");
TXT(tSsiMenu, "Sonar SI Menu Key");
TXT(tSsiHold, "Sonar SI Menu (Press and Hold)");
TXT(tS360Pm, "Sonar 360 +/- Keys");
TXT(tS360Menu, "Sonar 360 Menu Key");
TXT(tS360Hold, "Sonar 360 Menu (Press and Hold)");
TXT(tCvPm, "Chart (Veltrane) +/- Keys");
TXT(tCvMenu, "Chart (Veltrane) Menu Key");
TXT(tCvHold, "Chart (Veltrane) Menu (Press and Hold)");
TXT(tCzPm, "Chart (Vavudiziz) +/- Keys");
TXT(tCzMenu, "Chart (Vavudiziz) Menu Key");
TXT(tCzHold, "Chart (Vavudiziz) Menu (Press and Hold)");
TXT(tRadarPm, "Radar +/- Keys");
TXT(tRadarMenu, "Radar Menu Key");
TXT(tRadarHold, "Radar Menu (Press and Hold)");
TXT(tFlasherPm, "Flasher  +/- Keys");
TXT(tFlasherMenu, "Flasher Menu Key");
TXT(tFlasherHold, "Flasher Menu (Press and Hold)");
TXT(tMark, "Mark");
TXT(tMarkHoldMenu, "Mark (Press and Hold)");
TXT(tSyncNewRemote, "Sync New Remote");
TXT(tBleTest, "/BLE Test");
TXT(tOff, "Off");
TXT(tOn, "On");
TXT(tSiColors, "SI Colors");
TXT(tDeployRetract, "Deploy/Retract");
TXT(tStartStopPinging, "Start/Stop 360 Pinging");
TXT(t360DeployRetract, "360 Deploy/Retract");
// Data bar titles.
TXT(tDepth, "Depth");
TXT(tSpeed, "Speed");
TXT(tCourse, "Course");
TXT(tVoltage, "Voltage");
TXT(tXte, "XTE");
TXT(tBearing, "Bearing");

extern const ICON Remote_Battery_Symbol;

// ---------------------------------------------------------------------------------------------
// Registering

namespace {

// What one menu registered, in order, so that it is taken out exactly (its texts may have
// changed since).
typedef std::vector<std::pair<DB_TEXT_TABLE, DB_TEXT_TABLE>> Registered;  // parent, item

// Indexes s_registered. Each setup function has its own list, so one view can be rebuilt without
// disturbing the others. RM_COUNT sizes the array and must stay last.
enum MenuId { RM_2D, RM_DI, RM_SI, RM_360, RM_VEL, RM_NAV, RM_RADAR, RM_OPTIONS, RM_COUNT };
Registered s_registered[RM_COUNT];

// Relies on the priorities being consecutive from MENU_PRIORITY_0, so that s_prio(2) is
// MENU_PRIORITY_2.
MENU_PRIORITY s_prio(U32 n) { return (MENU_PRIORITY)(MENU_PRIORITY_0 + n); }

// The one-name array a sub-menu is registered with: the menu task keeps the pointer, so each
// array lives as long as the program.
const DB_TEXT_TABLE* s_oneName(DB_TEXT_TABLE name)
{
  struct One {
    DB_TEXT_TABLE names[1];
  };
  static std::map<DB_TEXT_TABLE, One> s_arrays;  // nodes never move
  // The first use of a name creates its node and later uses find it again, so registering a menu
  // repeatedly hands out the same pointer.
  One& one = s_arrays[name];
  one.names[0] = name;
  return one.names;
}

// Records the sub-menu before anything is put into it, which lets s_unregister reach it after its
// contents.
void s_subMenu(Registered& r, DB_TEXT_TABLE name, DB_TEXT_TABLE parent, U32 prio)
{
  const DB_TEXT_TABLE* names = s_oneName(name);
  U_MENU_bRegisterSubMenuSubMenu(name, parent, nullptr, s_prio(prio), names, names, nullptr, 1, M_BASIC);
  r.push_back({parent, name});
}

// pos decides only the place in the menu; context is the number that ties the item to its entry of
// the menu map.
void s_check(Registered& r, DB_TEXT_TABLE text, DB_TEXT_TABLE parent, U32 pos, U32 context)
{
  U_MENU_bRegisterSubMenuCheckBoxMenu(text, parent, nullptr, s_prio(pos), context, T_BTREMOTE_bIsSelected,
                                      T_BTREMOTE_bSelect, M_BASIC);
  r.push_back({parent, text});
}

void s_unregister(Registered& r)
{
  // Backwards, so that the items go before the sub-menu that holds them. The recorded text
  // pointers are used, not the ones a setup function would choose now.
  for (auto it = r.rbegin(); it != r.rend(); ++it) U_MENU_bUnregisterSubMenuItem(it->first, it->second);
  r.clear();
}

// One key sub-menu: the choices of texts[pos] (null: withheld) bound to the run from `first`.
void s_keyMenu(Registered& r, DB_TEXT_TABLE name, DB_TEXT_TABLE view, U32 prio, U32 first,
               const std::vector<DB_TEXT_TABLE>& texts)
{
  s_subMenu(r, name, view, prio);
  // A withheld text leaves a gap and the rest do not move up: with first 5 and texts[0] null,
  // texts[1] still gets position 1 and context 6.
  for (U32 pos = 0; pos < texts.size(); pos++)
    if (texts[pos] != nullptr) s_check(r, texts[pos], name, pos, first + pos);
}

// Copies the text pointers in table order, so a setup function can blank or swap entries in its
// copy without touching the table.
std::vector<DB_TEXT_TABLE> s_names(ActionTable t)
{
  std::vector<DB_TEXT_TABLE> v;
  for (U32 i = 0; i < t.n; i++) v.push_back(t.p[i].pString);
  return v;
}

struct ViewMenu {
  DB_TEXT_TABLE view;
  U32 prio;
  DB_TEXT_TABLE keys[3];  // +/-, Menu key, press and hold
  // Where each key's run starts in the menu map, parallel to keys. A run must end before the next
  // begins: with {0, 5, 12} here and 19 as the first number of Sonar DI, the 2D tables have room
  // for 5, 7 and 7 texts.
  U32 first[3];
};

void s_viewMenu(Registered& r, const ViewMenu& m, const std::vector<DB_TEXT_TABLE>& pm,
                const std::vector<DB_TEXT_TABLE>& menu, const std::vector<DB_TEXT_TABLE>& hold)
{
  s_subMenu(r, m.view, tWirelessRemote, m.prio);
  s_keyMenu(r, m.keys[0], m.view, 0, m.first[0], pm);
  s_keyMenu(r, m.keys[1], m.view, 1, m.first[1], menu);
  s_keyMenu(r, m.keys[2], m.view, 2, m.first[2], hold);
}

bool s_one(U32 v, std::initializer_list<U32> list)
{
  for (U32 x : list)
    if (x == v) return true;
  return false;
}

// A failed fetch or a value not marked valid counts as no super user.
bool s_superUser(void)
{
  BOOLEAN b = FALSE, valid = FALSE;
  return H_DATABASE_bFetchBoolean(FCC("SMSU"), &b, &valid, nullptr) && valid && b;
}

}  // namespace

void btremote::vSetupSonar2DMenu(BOOLEAN bEnable)
{
  Registered& r = s_registered[RM_2D];
  // Comes before the bEnable test, so FALSE is a plain removal and TRUE a rebuild. With an empty
  // list it does nothing.
  s_unregister(r);
  if (!bEnable) return;
  if (g_remote.bInIceMode) {
    // The Menu key and its press and hold offer the same texts but bind to separate runs: the text
    // at position 2 is context 125 for the key and 132 for the hold.
    s_viewMenu(r, {tFlasher, 0, {tFlasherPm, tFlasherMenu, tFlasherHold}, {118, 123, 130}},
               s_names(tables::IceFlasherPlusMinus()), s_names(tables::IceFlasherMenu()),
               s_names(tables::IceFlasherMenu()));
    s_viewMenu(r, {tSonar2D, 0, {tS2dPm, tS2dMenu, tS2dHold}, {137, 142, 152}}, s_names(tables::IceSonar2DPlusMinus()),
               s_names(tables::IceSonar2DMenu()), s_names(tables::IceSonar2DMenu()));
    return;
  }
  std::vector<DB_TEXT_TABLE> menu = s_names(tables::Sonar2DMenu());
  if (s_one(g_remote.u32Current2DTransducer, {19, 20, 21})) {
    // Both the key and the hold lists are built from this copy, so entry 0 disappears from both.
    // The calls below pair it with entry 1 for both settings, so that neither stays on a choice
    // the menu no longer offers.
    menu[0] = nullptr;
    vReplaceChoice(FCC("SK13"), 0, 1);
    vReplaceChoice(FCC("SK14"), 0, 1);
  }
  s_viewMenu(r, {tSonar2D, 0, {tS2dPm, tS2dMenu, tS2dHold}, {0, 5, 12}}, s_names(tables::Sonar2DPlusMinus()), menu,
             menu);
}

void btremote::vSetupSonarDIMenu(BOOLEAN bEnable)
{
  Registered& r = s_registered[RM_DI];
  s_unregister(r);
  if (!bEnable || g_remote.bInIceMode) return;
  std::vector<DB_TEXT_TABLE> menu = s_names(tables::SonarDIMenu());
  // Works the other way round from the 2D list: entry 0 is kept for these transducers and withheld
  // for the rest.
  if (!s_one(g_remote.u32CurrentDITransducer, {10, 15, 17, 18, 26, 28, 30, 31, 33, 34, 35, 36, 37})) {
    menu[0] = nullptr;
    vReplaceChoice(FCC("SK23"), 0, 1);
    vReplaceChoice(FCC("SK24"), 0, 1);
  }
  s_viewMenu(r, {tSonarDI, 1, {tSdiPm, tSdiMenu, tSdiHold}, {19, 25, 29}}, s_names(tables::SonarDIPlusMinus()), menu,
             menu);
}

void btremote::vSetupSonarSIMenu(BOOLEAN bEnable)
{
  Registered& r = s_registered[RM_SI];
  s_unregister(r);
  // A transducer number of 0 leaves the whole SI sub-menu out.
  if (!bEnable || g_remote.bInIceMode || g_remote.u32CurrentSITransducer == 0) return;
  std::vector<DB_TEXT_TABLE> menu = s_names(tables::SonarSIMenu());
  // Only the label changes. The entry keeps position 3 and so contexts 42 and 48.
  menu[3] = tSiColors;
  s_viewMenu(r, {tSonarSI, 2, {tSsiPm, tSsiMenu, tSsiHold}, {33, 39, 45}}, s_names(tables::SonarSIPlusMinus()), menu,
             menu);
}

void btremote::vSetupSonar360Menu(BOOLEAN bEnable)
{
  Registered& r = s_registered[RM_360];
  s_unregister(r);
  if (!bEnable || g_remote.bInIceMode) return;
  std::vector<DB_TEXT_TABLE> menu = s_names(tables::Sonar360Menu());
  // The flag is read while building, so a change of mounting shows up only after the next call
  // with TRUE.
  menu[0] = g_remote.bBowMounted ? tStartStopPinging : tDeployRetract;
  s_viewMenu(r, {tSonar360, 3, {tS360Pm, tS360Menu, tS360Hold}, {51, 57, 61}}, s_names(tables::Sonar360PlusMinus()),
             menu, menu);
}

void btremote::vSetupChartVeltraneMenu(BOOLEAN bEnable)
{
  Registered& r = s_registered[RM_VEL];
  s_unregister(r);
  if (!bEnable) return;
  std::vector<DB_TEXT_TABLE> pm = s_names(tables::ChartVelPlusMinus());
  if (U_CHART_GENERIC_bIsChartBrenmar() && !U_CHART_GENERIC_bIsChartTarnvale()) {
    // Leaves positions 0 and 1; contexts 67 to 69 get no item. Each withheld choice is then paired
    // with 0 for the setting.
    pm[2] = pm[3] = pm[4] = nullptr;
    for (U32 from : {2u, 3u, 4u}) vReplaceChoice(FCC("SK52"), from, 0);
  }
  const std::vector<DB_TEXT_TABLE> menu = s_names(tables::ChartVelMenu());
  s_viewMenu(r, {tChartVeltrane, 4, {tCvPm, tCvMenu, tCvHold}, {65, 70, 75}}, pm, menu, menu);
}

void btremote::vSetupChartVavudizizMenu(BOOLEAN bEnable)
{
  Registered& r = s_registered[RM_NAV];
  s_unregister(r);
  if (!bEnable) return;
  std::vector<DB_TEXT_TABLE> menu = s_names(tables::ChartNavMenu());
  if (!g_remote.bSummitCardEnabled) {
    // Removes contexts 86 and 93, while the entries after them keep their numbers.
    menu[3] = nullptr;
    vReplaceChoice(FCC("SK63"), 3, 0);
    vReplaceChoice(FCC("SK64"), 3, 0);
  }
  s_viewMenu(r, {tChartVavudiziz, 5, {tCzPm, tCzMenu, tCzHold}, {80, 83, 90}}, s_names(tables::ChartNavPlusMinus()),
             menu, menu);
}

void btremote::vSetupRadarMenu(BOOLEAN bEnable)
{
  Registered& r = s_registered[RM_RADAR];
  s_unregister(r);
  if (!bEnable || g_remote.bInIceMode) return;
  // Both stay empty if neither radar flag is set. The radar sub-menu and its three key sub-menus
  // are then still registered, just without choices.
  std::vector<DB_TEXT_TABLE> pm, menu;
  if (g_remote.bIsQarvelRadar || g_remote.bIsKorvanRadar) {
    pm = s_names(g_remote.bIsQarvelRadar ? tables::RadarChirpPlusMinus() : tables::RadarPlusMinus());
    menu = s_names(tables::RadarMenu());
    if (g_remote.bIsQarvelRadar) menu[2] = nullptr;
  }
  s_viewMenu(r, {tRadarRemote, 6, {tRadarPm, tRadarMenu, tRadarHold}, {97, 102, 107}}, pm, menu, menu);
}

void btremote::vSetupOptionsMenu(BOOLEAN bEnable)
{
  Registered& r = s_registered[RM_OPTIONS];
  s_unregister(r);
  if (!bEnable) return;
  s_subMenu(r, tOptions, tWirelessRemote, 7);
  // Counts the places used so far: the sync item lands at 2 after the two ice mode sub-menus,
  // otherwise at 1.
  U32 next = 0;
  if (g_remote.bInIceMode) {
    s_keyMenu(r, tMark, tOptions, next++, 162, s_names(tables::IceMark()));
    s_keyMenu(r, tMarkHoldMenu, tOptions, next++, 164, s_names(tables::IceMarkHold()));
  } else {
    std::vector<DB_TEXT_TABLE> hold = s_names(tables::MarkHold());
    // Entry 2 is relabelled or withheld, and entries 3 and 4 are blanked rather than erased, so
    // those that remain keep their contexts in 112 to 116.
    hold[2] = g_remote.u32Deployed != 0 ? t360DeployRetract : nullptr;
    if (!g_remote.bCorvioEverConnected) hold[3] = nullptr;
    if (!g_remote.bCorvioConnected) hold[4] = nullptr;
    hold.resize(5);  // the Mark hold's "Sonar" is not offered here
    s_keyMenu(r, tMarkHoldMenu, tOptions, next++, 112, hold);
  }
  U_MENU_bRegisterSubMenuActionMenu(tSyncNewRemote, tOptions, nullptr, s_prio(next), T_BTREMOTE_vSyncNewRemote,
                                    FALSE, M_BASIC);
  r.push_back({tOptions, tSyncNewRemote});
  if (s_superUser()) {
    // Static because the menu is given pointers to both arrays, which must outlive this call.
    // texts and values run in parallel: Off is 0 and On is 1.
    static const DB_TEXT_TABLE texts[2] = {tOff, tOn};
    static const U32 values[2] = {0, 1};
    U_MENU_bRegisterSubMenuSelectorMenu(tBleTest, tOptions, nullptr, MENU_PRIORITY_2, FCC("IBRT"), 2, texts, values,
                                        M_BASIC);
    r.push_back({tOptions, tBleTest});
  }
}

// Empties the lists without unregistering anything, so the next setup call finds nothing to take
// out. Menus still registered at that point can no longer be removed through these lists.
void btremote::vForgetMenus(void)
{
  for (Registered& r : s_registered) r.clear();
}

void T_BTREMOTE_vSetupAccessoryMenu(BOOLEAN bEnable)
{
  const DB_TEXT_TABLE* names = s_oneName(tWirelessRemote);
  // The mode at the time of the call picks the branch, so a teardown has to run in the same mode
  // as the setup it undoes.
  const bool bNormal = g_remote.eBtOpMode == BT_OP_MODE_NORMAL;
  void (*const views[])(BOOLEAN) = {vSetupSonar2DMenu,       vSetupSonarDIMenu,        vSetupSonarSIMenu,
                                    vSetupSonar360Menu,      vSetupChartVeltraneMenu, vSetupChartVavudizizMenu,
                                    vSetupRadarMenu,         vSetupOptionsMenu};
  // Applies to enabling only; a menu set up before a change of language can still be taken down.
  if (bEnable && U_WSTRING_bIsUnicodeLanguage()) return;  // no remote menu in those languages
  if (bEnable && bNormal) {
    // Makes a repeated enable harmless: the top item is registered once until a disable clears the
    // flag.
    if (g_remote.bDongleConnectedMenuSetup) return;
    U_MENU_bRegisterMainSubMenu(tWirelessRemote, Accessories, MENU_BTREMOTE, names, names, nullptr, 1, M_BASIC);
    for (auto setup : views) setup(TRUE);
    g_remote.bDongleConnectedMenuSetup = true;
  } else if (bEnable) {
    if (g_remote.bRemotePairedMenuSetup) return;
    U_MENU_bRegisterMainSubMenu(tWirelessRemote, Accessories, MENU_BTREMOTE, names, names, nullptr, 1, M_BASIC);
    U_MENU_bRegisterSubMenuActionMenu(tSyncNewRemote, tWirelessRemote, nullptr, MENU_PRIORITY_0,
                                      T_BTREMOTE_vSyncNewRemote, FALSE, M_BASIC);
    g_remote.bRemotePairedMenuSetup = true;
  } else if (bNormal) {
    // The views go in reverse order and the top item last, because they are registered beneath it.
    for (int i = (int)(sizeof views / sizeof views[0]) - 1; i >= 0; i--) views[i](FALSE);
    U_MENU_bUnregisterMainMenuItem(tWirelessRemote, Accessories);
    g_remote.bDongleConnectedMenuSetup = false;
  } else {
    U_MENU_bUnregisterSubMenuItem(tWirelessRemote, tSyncNewRemote);
    U_MENU_bUnregisterMainMenuItem(tWirelessRemote, Accessories);
    g_remote.bRemotePairedMenuSetup = false;
  }
}

// ---------------------------------------------------------------------------------------------
// The data bar

namespace {

// Two pages of four slots, parallel to s_fcidTitle. BSPD and BHDG occur on both pages, so what
// they hold appears on both.
const FOURCHARID s_fcidSelection[8] = {FCC("BDEP"), FCC("BSPD"), FCC("BHDG"), FCC("BVLT"),
                                       FCC("BXTE"), FCC("BSPD"), FCC("BHDG"), FCC("BBRG")};
const DB_TEXT_TABLE s_fcidTitle[8] = {tDepth, tSpeed, tCourse, tVoltage, tXte, tSpeed, tCourse, tBearing};

struct Points {
  S32 lx, ly;  // the title's left end
  S32 vx, vy;  // the value's right end
  S32 ux, uy;  // the units' right end
};
// One row per cell, clockwise from the upper left; y grows upwards, so 430 lies above 252. Units
// in the upper right cell end at 737 instead of 787 to clear the battery box, which starts at 747.
const Points s_points[4] = {
    {13, 430, 388, 252, 388, 430},
    {412, 430, 787, 252, 737, 430},
    {412, 191, 787, 13, 787, 191},
    {13, 191, 388, 13, 388, 191},
};

// Colour-table entries of the bar: background, the frame's light and dark lines, text.
enum { BAR_BACKGROUND = 238, BAR_LIGHT = 239, BAR_DARK = 236, BAR_OUTLINE = 32, BAR_TEXT = 35 };

// Blink phase, kept from one draw to the next.
std::atomic<bool> s_bDataFlashOn{false};

COLOR col(U32 n) { return gCOLOR_pcolColorTable[n & 0xFF]; }

void fill(BITMAP* b, COLOR c, S32 x, S32 y, S32 w, S32 h)
{
  // A negative size would become a huge one in the casts to U32 below.
  if (w <= 0 || h <= 0) return;
  POINT p = {x, y};
  G_BOX_vDrawFilled(b, c, &p, (U32)w, (U32)h);
}

void put(BITMAP* b, const char* s, S32 x, S32 y, const FONT_DEF* f)
{
  POINT p = {x, y};
  G_TRUETYPE_M_vPut(b, s, &p, col(BAR_TEXT), f);
}

// Measures the text in the font it is drawn with, so the right edge stays put as the number of
// digits changes.
void putRight(BITMAP* b, const char* s, S32 xRight, S32 y, const FONT_DEF* f)
{
  put(b, s, xRight - (S32)G_TRUETYPE_M_u32GetWidth(s, f), y, f);
}

void frame(BITMAP* b)
{
  // bevel: 2-pixel light lines along the left and top, 1-pixel dark along the right and bottom
  fill(b, col(BAR_LIGHT), 1, 1, 2, 478);
  fill(b, col(BAR_LIGHT), 1, 477, 798, 2);
  fill(b, col(BAR_DARK), 798, 1, 1, 478);
  fill(b, col(BAR_DARK), 1, 1, 798, 1);
  POINT o = {0, 0};
  G_BOX_vDraw(b, col(BAR_OUTLINE), &o, 800, 480);
  // The dividers between the cells: two upright pieces, with gaps around the level line that
  // crosses at 238.
  fill(b, col(BAR_DARK), 398, 13, 4, 225);
  fill(b, col(BAR_DARK), 398, 252, 4, 225);
  fill(b, col(BAR_DARK), 13, 238, 774, 4);
}

void battery(BITMAP* b, U32 percent)
{
  fill(b, col(BAR_OUTLINE), 747, 410, 53, 70);
  fill(b, col(BAR_BACKGROUND), 748, 411, 51, 68);
  // Tenths of charge, rounded up and capped at 10: 1 percent gives 1, 20 gives 2 and 21 gives 3.
  // The low colours therefore apply up to 20 percent.
  const U32 n = (percent + 9) / 10 > 10 ? 10 : (percent + 9) / 10;
  if (n == 0) return;
  const bool bLow = n < 3;
  // Six pixels for each tenth less one, growing upwards from 416: 11 pixels at n = 2 and 59 at n =
  // 10, which ends inside the box.
  const S32 h = (S32)(6 * n - 1);
  fill(b, bLow ? 0xFC10 : 0x9ED4, 752, 416, 3, h);
  fill(b, bLow ? 0xF800 : 0x3DA9, 755, 416, 34, h);
  fill(b, bLow ? 0x7800 : 0x1AC4, 789, 416, 3, h);
  POINT i = {755, 421};
  G_ICON_vPut(b, &Remote_Battery_Symbol, &i);
}

}  // namespace

void T_BTREMOTE_vDrawRemoteInfoLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER)
{
  const U32 lang = (U32)nCurrentLanguage();
  const bool bWide = U_WSTRING_bIsUnicodeLanguage();
  const FONT_DEF* valueFont = bWide ? arialuni_size100_font_def_ptr : myriad_pro_bold_size100_font_def_ptr;
  const FONT_DEF* unitsFont = bWide ? arialuni_size38_font_def_ptr : myriad_pro_bold_size38_font_def_ptr;
  fill(pBitmap, col(BAR_BACKGROUND), 0, 0, 800, 480);
  // Flips on every call, so the blink rate follows the rate of drawing.
  const bool bFlash = !s_bDataFlashOn.load();
  s_bDataFlashOn = bFlash;
  frame(pBitmap);
  // Any page value other than 2 shows the first four slots.
  const U32 first = g_remote.u32DataBarPage == 2 ? 4 : 0;
  for (U32 i = 0; i < 4; i++) {
    const Points& p = s_points[i];
    DB_DATA_TYPE item = {};
    DB_ATTRIBUTES a = {};
    // A slot that cannot be fetched leaves its cell blank and the others are still drawn.
    if (!H_DATABASE_bFetch(s_fcidSelection[first + i], &item, nullptr, &a)) continue;
    if (a.DataType == D_POINTER) {
      // The slot holds a drawing function, which gets the lower left corner of the cell and paints
      // it itself; no title is added here. A null pointer leaves the cell empty.
      POINT at = {p.lx, p.vy};
      if (item.vpPointer) ((INFO_BOX_RENDERING_FUNCTION)item.vpPointer)(pBitmap, &at, (VIB_DIRECTION)0, lang);
      continue;
    }
    if (a.DataType != D_FCID) continue;
    char value[64] = "", units[64] = "";
    BOOLEAN bValid = FALSE;
    // The slot's value is itself the identifier of the data to show, so this is a second lookup.
    // The title still comes from the slot, not from that identifier.
    T_INFO_vGetData(item.u32Val, &bValid, value, units, valueFont, unitsFont, lang);
    // Valid, non-empty data is drawn each time. Otherwise the title, value and units appear on
    // every other draw, which makes the cell blink.
    if (!((value[0] != 0 && bValid) || bFlash)) continue;
    put(pBitmap, s_fcidTitle[first + i][lang], p.lx, p.ly, unitsFont);
    putRight(pBitmap, value, p.vx, p.vy, valueFont);
    putRight(pBitmap, units, p.ux, p.uy, unitsFont);
  }
  const U32 percent = g_remote.u32BatteryStatus;
  // Drawn last, over the corner of the upper right cell. At 0 the whole battery box is left out,
  // not shown empty.
  if (percent != 0) battery(pBitmap, percent);
}
