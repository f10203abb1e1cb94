// The downriggers' tabbed menu "Bluetooth Pellor" under "Accessories": the "Remote" tab with the
// commands of the target downrigger, one tab per downrigger label with its settings, and the
// "Settings" tab with pairing, connection, the device list and renumbering. The builders run in
// the Bluetooth task; the menu actions run in the menu task and only post mail to the task.
#include <stdio.h>
#include <string.h>

#include "g_art.h"
#include "h_database.h"
#include "l_sema.h"
#include "l_utils.h"
#include "t_btnc_int.h"
#include "t_btnc_quandel_int.h"
#include "u_convert.h"
#include "u_menu.h"
#include "u_wstring.h"

namespace {

#define T27 U_WSTRING_TEXT27

// TABS counts "Remote" at index 0, labels 1..4 at indexes 1..4 and "Settings" at index 5, so a
// label number doubles as its tab index. PRESET_TEXTS is the five depth presets plus the recall
// depth, which sits at index 5.
enum { TABS = 6, DOWNRIGGERS = 4, PRESET_TEXTS = 6, PRESET_BYTES = 48, NAME_BYTES = 64, NAME_CHARS = 16 };

// ---- texts

const ARRAY_OF_STRING_PTRS kRemoteTab = T27("Remote"), kTab1 = T27(""), kTab2 = T27(""), kTab3 = T27(""),
                           kTab4 = T27(""), kSettingsTab = T27("Settings");
// The order here must match s_bQuandel_TabsActive and both tab icon tables, as they are registered
// together and share one index.
const DB_TEXT_TABLE kTabNames[TABS] = {kRemoteTab, kTab1, kTab2, kTab3, kTab4, kSettingsTab};
// The same tables as entries 1..4 above, shifted by one: label k is kRiggerTabs[k - 1] but
// kTabNames[k].
const DB_TEXT_TABLE kRiggerTabs[DOWNRIGGERS] = {kTab1, kTab2, kTab3, kTab4};

const ARRAY_OF_STRING_PTRS kPair = T27("Pair Device"), kConnect = T27("Connect Pellor"),
                           kDeviceList = T27("Pellor Device List"), kAutoReconnect = T27("Auto-Reconnect Pellor"),
                           kForget = T27("Forget Pellor"), kRenumber = T27("Renumber Pellors"),
                           kIdentify = T27("Identify Pellors"), kTarget = T27("Active Downrigger"),
                           kLineUp = T27("Line Up"), kLineDown = T27("Line Down"), kPause = T27("Pause"),
                           kWaterZero = T27("Water Zero"), kAutoUpAll = T27("Auto Up All");
// One table per label although the words are the same: s_controls adds and removes these items one
// label at a time and names an item by its table.
const ARRAY_OF_STRING_PTRS kAutoUp1 = T27("Auto Up"), kAutoUp2 = T27("Auto Up"), kAutoUp3 = T27("Auto Up"),
                           kAutoUp4 = T27("Auto Up");
const DB_TEXT_TABLE kAutoUpOne[DOWNRIGGERS] = {kAutoUp1, kAutoUp2, kAutoUp3, kAutoUp4};
const ARRAY_OF_STRING_PTRS kCycleStart = T27("Start"), kCycleStop = T27("Stop"), kTrackStart = T27("Start"),
                           kTrackStop = T27("Stop");
const ARRAY_OF_STRING_PTRS kCycleDepth = T27("Cycle Depth"), kRange = T27("Range"), kPauseTime = T27("Pause Time"),
                           kUpSpeed = T27("Up Speed"), kDownSpeed = T27("Down Speed"), kOffset = T27("Offset Distance"),
                           kSensitivity = T27("Sensitivity"), kPic = T27("PIC Value"),
                           kLineOnSpool = T27("Line On Spool"), kLineType = T27("Line Type"),
                           kLineWeight = T27("Line Weight"), kAuto = T27("Auto");
const ARRAY_OF_STRING_PTRS kOff = T27("Off"), kOn = T27("On"), kBraided = T27("Braided"),
                           kSteel = T27("Stainless Steel"), kMono = T27("Mono"), kKg1 = T27("22-68 kg"),
                           kKg2 = T27("68-91 kg"), kKg3 = T27("91+ kg"), kLb1 = T27("50-150 lb"),
                           kLb2 = T27("150-200 lb"), kLb3 = T27("200+ lb");
const ARRAY_OF_STRING_PTRS kDigit1 = T27("1"), kDigit2 = T27("2"), kDigit3 = T27("3"), kDigit4 = T27("4");
const DB_TEXT_TABLE kDigits[DOWNRIGGERS] = {kDigit1, kDigit2, kDigit3, kDigit4};

const DB_TEXT_TABLE kOffOn[] = {kOff, kOn};
const DB_TEXT_TABLE kLineTypes[] = {kBraided, kSteel, kMono};
const DB_TEXT_TABLE kWeightsKg[] = {kKg1, kKg2, kKg3};
const DB_TEXT_TABLE kWeightsLb[] = {kLb1, kLb2, kLb3};
// The values behind the selector choices, so the stored number is the index of the text. Line type
// 1 is therefore "Stainless Steel", which s_settings tests for; reordering kLineTypes would change
// what stored values mean.
const U32 k012[] = {0, 1, 2};

// ---- limits: feet, metres, fathoms, then the row of every other unit

const MENU_LIMITS kSpeedLimits[] = {{U_NONE, 1.0f, 5.0f, 1.0f}};
const MENU_LIMITS kPauseLimits[] = {{U_NONE, 5.0f, 60.0f, 5.0f}};
const MENU_LIMITS kPicLimits[] = {{U_VOLTS, 0.2f, 1.2f, 0.1f}};
const MENU_LIMITS kRangeLimits[] = {
    {U_FEET, 1.0f, 50.0f, 1.0f}, {U_METRES, 3.0f, 15.0f, 0.5f}, {U_FATHOMS, 1.7f, 8.8f, 0.1f}, {U_NONE, 1.0f, 10.0f, 1.0f}};
const MENU_LIMITS kOffsetLimits[] = {{U_FEET, -50.0f, 50.0f, 1.0f},
                                     {U_METRES, -15.0f, 15.0f, 0.1f},
                                     {U_FATHOMS, -8.8f, 8.8f, 0.1f},
                                     {U_NONE, 1.0f, 10.0f, 1.0f}};
const MENU_LIMITS kSensitivityLimits[] = {{U_FEET, 1.0f, 16.0f, 1.0f},
                                          {U_METRES, 0.5f, 5.0f, 0.1f},
                                          {U_FATHOMS, 0.17f, 2.7f, 0.1f},
                                          {U_NONE, 1.0f, 10.0f, 1.0f}};
const MENU_LIMITS kSpoolLimits[] = {{U_FEET, 150.0f, 400.0f, 50.0f},
                                    {U_METRES, 45.0f, 120.0f, 15.0f},
                                    {U_FATHOMS, 25.0f, 65.0f, 8.0f},
                                    {U_NONE, 1.0f, 10.0f, 1.0f}};
// Shared by every registration: the menu task reads the maxima of the last build.
MENU_LIMITS s_cycleDepthLimits[] = {
    {U_FEET, 0.0f, 0.0f, 1.0f}, {U_METRES, 0.0f, 0.0f, 0.5f}, {U_FATHOMS, 0.0f, 0.0f, 0.1f}, {U_NONE, 1.0f, 10.0f, 1.0f}};

// ---- state the menu task reads (written only here, in the Bluetooth task)

BOOLEAN s_bQuandel_TabsActive[TABS];
// Entries 1..4 are rewritten while the program runs, to mark the target's tab; 0 and 5 keep their
// icons. The menu is given this array's address, so it has to stay static.
const ICON* s_pPellorLinkTabActiveIcons[TABS] = {&Pellor_Remote_Icon_Active, &Pellor_Tab_Icon_1, &Pellor_Tab_Icon_2,
                                                 &Pellor_Tab_Icon_3, &Pellor_Tab_Icon_4, &Setup_icon_over};
const ICON* const aPellorLinkTabInactiveIcons[TABS] = {&Pellor_Remote_Tab_Icon_Inactive, &Pellor_Tab_Icon_1_Inactive,
                                                       &Pellor_Tab_Icon_2_Inactive, &Pellor_Tab_Icon_3_Inactive,
                                                       &Pellor_Tab_Icon_4_Inactive, &Setup_icon};
const ICON* const s_pPellorTabConnectIcons[DOWNRIGGERS] = {&Pellor_Tab_Icon_1, &Pellor_Tab_Icon_2, &Pellor_Tab_Icon_3,
                                                           &Pellor_Tab_Icon_4};
const ICON* const s_pPellorTabSelectIcons[DOWNRIGGERS] = {&Pellor_Tab_Icon_1_Active, &Pellor_Tab_Icon_2_Active,
                                                          &Pellor_Tab_Icon_3_Active, &Pellor_Tab_Icon_4_Active};
const ICON* const s_pLabelIcons[DOWNRIGGERS] = {&Pellor_Active_Icon_1, &Pellor_Active_Icon_2, &Pellor_Active_Icon_3,
                                                &Pellor_Active_Icon_4};
const ICON* const s_pTargetIcons[DOWNRIGGERS] = {&Pellor_Active_Menu_Icon_1, &Pellor_Active_Menu_Icon_2,
                                                 &Pellor_Active_Menu_Icon_3, &Pellor_Active_Menu_Icon_4};
// Indexed by device id - 1, while the icon in a slot shows the label that device carries. If
// device 2 carries label 4, slot 1 holds Pellor_Active_Icon_4.
const ICON* s_aPellorRenumberIcons[DOWNRIGGERS] = {&Pellor_Active_Icon_1, &Pellor_Active_Icon_2, &Pellor_Active_Icon_3,
                                                   &Pellor_Active_Icon_4};
// Indexed by label - 1: whether the "PIC Value" slider is registered on that tab. s_settings
// compares it with the line type and touches the menu on a change alone, so the flag must follow
// each registration and removal.
bool s_bPellorPicDisplayed[DOWNRIGGERS];

// The target choices: one per connected downrigger, its label and icon.
U32 s_au32TargetValues[DOWNRIGGERS];
// Filled from the front in step with s_au32TargetValues. With labels 2 and 4 connected, slots 0
// and 1 hold the values '2' and '4' and their icons; later slots may keep old entries, so the
// count passed at registration matters.
const ICON* s_apTargetIcons[DOWNRIGGERS];

// Preset and recall texts (unit texts of every language fit) and their name tables.
char s_acPresetText[PRESET_TEXTS][PRESET_BYTES];
// The 27 language slots of a row point at one buffer, so rewriting the buffer changes the text in
// every language. The row's address stays the same, which lets a later build remove or replace the
// item under the same name table.
const char* s_apcPresetNames[PRESET_TEXTS][27];
// Renumber sub-menus: one name per downrigger of the controller's table.
char s_acRenumberText[DOWNRIGGERS][NAME_BYTES];
const char* s_apcRenumberNames[DOWNRIGGERS][27];

// Runs during static initialisation, before a builder can hand out the name tables. Without it
// their slots would still be null pointers.
[[maybe_unused]] const bool s_bNamesBound = [] {
  for (int i = 0; i < PRESET_TEXTS; i++)
    for (int l = 0; l < 27; l++) s_apcPresetNames[i][l] = s_acPresetText[i];
  for (int i = 0; i < DOWNRIGGERS; i++)
    for (int l = 0; l < 27; l++) s_apcRenumberNames[i][l] = s_acRenumberText[i];
  return true;
}();

MENU_PRIORITY P(int n) { return (MENU_PRIORITY)n; }

// The array reference takes a four-letter code plus its terminator and rejects other lengths at
// compile time. The result depends on the device, so sliders made for the target must be
// registered again when the target changes.
FOURCHARID s_mapped(const char (&controller)[5], jsonDeviceId e)
{
  return U_QUANDEL_CONTROL_PROFILE_fcidGetMappedControlHeadDbItem(FCC(controller), e);
}

// Takes label number 1..4 and passes the character '1'..'4'. The result can be
// jsonDeviceIdUnknown, so callers test it before they use it as a device or an index. The menu
// actions use s_carrying instead, which reads the label items alone.
jsonDeviceId s_ofLabel(int k) { return U_QUANDEL_CONTROL_PROFILE_eGetDeviceIdFromLabel((QuandelDeviceLabel)('0' + k)); }

// ---- registration in one place each

void s_tabAction(DB_TEXT_TABLE tab, DB_TEXT_TABLE text, int prio, MENU_FUNCTION fn)
{
  U_MENU_bRegisterTabMenuActionMenu(text, Pellor, tab, nullptr, P(prio), fn, FALSE, M_BASIC);
}
void s_tabSub(DB_TEXT_TABLE tab, const DB_TEXT_TABLE* names, int prio)
{
  U_MENU_bRegisterTabMenuSubMenu(names[0], Pellor, tab, P(prio), names, names, nullptr, 1, M_BASIC);
}
void s_tabSlider(DB_TEXT_TABLE tab, DB_TEXT_TABLE text, int prio, FOURCHARID key, const MENU_LIMITS* limits)
{
  U_MENU_bRegisterTabMenuSliderMenu(text, Pellor, tab, nullptr, P(prio), key, limits, nullptr, nullptr, nullptr, M_BASIC);
}
void s_tabSelector(DB_TEXT_TABLE tab, DB_TEXT_TABLE text, int prio, FOURCHARID key, U32 n, const DB_TEXT_TABLE* choices)
{
  // k012 has three values, so n must not exceed 3.
  U_MENU_bRegisterTabMenuSelectorMenu(text, Pellor, tab, nullptr, P(prio), key, n, choices, k012, M_BASIC);
}
void s_tabRemove(DB_TEXT_TABLE tab, std::initializer_list<DB_TEXT_TABLE> items)
{
  // The builders call this without checking whether an item is registered, because a rebuild
  // states what must be absent just as it states what must be present.
  for (DB_TEXT_TABLE t : items) U_MENU_bUnregisterTabMenuItem(t, Pellor, tab);
}
void s_subAction(DB_TEXT_TABLE sub, DB_TEXT_TABLE text, const ICON* icon, int prio, MENU_FUNCTION fn)
{
  U_MENU_bRegisterSubMenuActionMenu(text, sub, icon, P(prio), fn, FALSE, M_BASIC);
}
void s_subSlider(DB_TEXT_TABLE sub, DB_TEXT_TABLE text, int prio, FOURCHARID key, const MENU_LIMITS* limits,
                 DB_TEXT_TABLE left = nullptr)
{
  U_MENU_bRegisterSubMenuSliderMenu(text, sub, nullptr, P(prio), key, limits, left, nullptr, nullptr, M_BASIC);
}
void s_subRemove(DB_TEXT_TABLE sub, std::initializer_list<DB_TEXT_TABLE> items)
{
  for (DB_TEXT_TABLE t : items) U_MENU_bUnregisterSubMenuItem(sub, t);
}

// One-entry tables for s_tabSub, which takes the address of a name list. They are static because
// that address is handed on to the menu.
const DB_TEXT_TABLE kAutoUpNames[] = {Auto_Up};
const DB_TEXT_TABLE kPresetsNames[] = {Goto_Depth_Presets};
const DB_TEXT_TABLE kCycleNames[] = {Cycle_Mode};
const DB_TEXT_TABLE kTrackNames[] = {Bottom_Tracking};
const DB_TEXT_TABLE kRenumberNames[] = {kRenumber};

// ---- the builders

void s_presets(bool setup, jsonDeviceId target)
{
  static const ICON* const icons[5] = {&Pellor_Depth_Preset_Icon_1, &Pellor_Depth_Preset_Icon_2,
                                       &Pellor_Depth_Preset_Icon_3, &Pellor_Depth_Preset_Icon_4,
                                       &Pellor_Depth_Preset_Icon_5};
  static const MENU_FUNCTION actions[5] = {T_BTNC_vMenuQuandelPreset1, T_BTNC_vMenuQuandelPreset2,
                                           T_BTNC_vMenuQuandelPreset3, T_BTNC_vMenuQuandelPreset4,
                                           T_BTNC_vMenuQuandelPreset5};
  if (!setup) {
    // The entries go first, then the sub-menu that holds them.
    for (int i = 0; i < PRESET_TEXTS; i++) U_MENU_bUnregisterSubMenuItem(Goto_Depth_Presets, s_apcPresetNames[i]);
    s_tabRemove(kRemoteTab, {Goto_Depth_Presets});
    return;
  }
  s_tabSub(kRemoteTab, kPresetsNames, 1111);
  // Feet when the unit item gives nothing else. The unit chosen here sets both the number and the
  // unit text of the six entries.
  const UNIT_TYPE unit = (UNIT_TYPE)T_BTNC_QUANDEL_u32Item(FCC("YUDP"), U_FEET);
  const char* unitText = H_DATABASE_pcUnitsString(unit, (U32)nCurrentLanguage());
  // Slots 0..4 are the presets in the order of icons and actions above; slot 5 is the recall
  // depth, tested separately below.
  static const char controller[PRESET_TEXTS][5] = {"SD11", "SD12", "SD13", "SD14", "SD15", "SD10"};
  F32 metres[PRESET_TEXTS];
  for (int i = 0; i < PRESET_TEXTS; i++) {
    // The controller code is mapped for the target, so the same six codes give another
    // downrigger's depths when the target changes.
    metres[i] = T_BTNC_QUANDEL_fItem(U_QUANDEL_CONTROL_PROFILE_fcidGetMappedControlHeadDbItem(FCC(controller[i]), target));
    // Whole numbers in feet, one decimal in other units: 15.24 metres stored shows as 50 in feet
    // and as 15.2 in metres. snprintf cuts the text to the buffer, and a null unit text is
    // replaced before it reaches %s.
    snprintf(s_acPresetText[i], PRESET_BYTES, unit == U_FEET ? "%.0f %s" : "%.1f %s",
             dConvertFromInternal(metres[i], D_DEPTH, unit), unitText ? unitText : "");
  }
  for (int i = 0; i < 5; i++) s_subAction(Goto_Depth_Presets, s_apcPresetNames[i], icons[i], 1136 + i, actions[i]);
  // The recall entry appears from a stored depth of 1 metre. The test uses the internal value, so
  // the threshold is the same in feet and fathoms: 0.9 removes the entry, 1.0 keeps it.
  if (metres[5] >= 1.0f)
    s_subAction(Goto_Depth_Presets, s_apcPresetNames[5], &Pellor_Depth_Preset_Previous_Icon, 1135,
                T_BTNC_vMenuQuandelDepthRecall);
  else U_MENU_bUnregisterSubMenuItem(Goto_Depth_Presets, s_apcPresetNames[5]);
}

void s_cycleSettings(bool setup, jsonDeviceId target)
{
  if (!setup) {
    s_subRemove(Cycle_Mode, {kCycleDepth, kRange, kPauseTime, kUpSpeed, kDownSpeed});
    return;
  }
  // The deepest cycle depth follows from the line on the target's spool, less a reserve in each
  // unit. For 60.96 metres, which is 200 feet, the maxima become 170 feet, 50.96 metres and 200 /
  // 6 - 5 = 28.3 fathoms. They are set before the slider is registered with the array.
  const F32 spool = T_BTNC_QUANDEL_fItem(s_mapped("SD1R", target));
  const F32 feet = (F32)dConvertFromInternal(spool, D_DEPTH, U_FEET);
  s_cycleDepthLimits[0].fMaximum = feet - 30.0f;
  s_cycleDepthLimits[1].fMaximum = spool - 10.0f;
  s_cycleDepthLimits[2].fMaximum = feet * 0.16666667f - 5.0f;
  s_subSlider(Cycle_Mode, kCycleDepth, 1150, s_mapped("SDCD", target), s_cycleDepthLimits, kAuto);
  s_subSlider(Cycle_Mode, kRange, 1151, s_mapped("SDCR", target), kRangeLimits);
  s_subSlider(Cycle_Mode, kPauseTime, 1152, s_mapped("SDCT", target), kPauseLimits);
  s_subSlider(Cycle_Mode, kUpSpeed, 1153, s_mapped("SDCU", target), kSpeedLimits);
  s_subSlider(Cycle_Mode, kDownSpeed, 1154, s_mapped("SDCF", target), kSpeedLimits);
}

// Works on the four label tabs, not on the target: each slider and selector is bound to the item
// of the device that carries the label.
void s_lineSettings(bool setup)
{
  for (int k = 1; k <= DOWNRIGGERS; k++) {
    DB_TEXT_TABLE tab = kRiggerTabs[k - 1];
    const jsonDeviceId e = s_ofLabel(k);
    // A label without a device is passed over during setup, since there is no item to bind.
    // Unknown must stay below jsonDeviceIdDownrigger1 for this test to hold.
    if (!setup || e < jsonDeviceIdDownrigger1) {
      if (!setup) s_tabRemove(tab, {kLineOnSpool, kLineType, kLineWeight});
      continue;
    }
    const bool metric = H_DATABASE_CurrentUnits(D_DEPTH) == U_METRES;
    s_tabSlider(tab, kLineOnSpool, 1120, s_mapped("SD1R", e), kSpoolLimits);
    s_tabSelector(tab, kLineType, 1121, s_mapped("SD1C", e), 3, kLineTypes);
    // The weight choices are in kilograms or pounds depending on the depth unit, so the old
    // selector is taken out before the new list goes in. Metres select kilograms; feet and fathoms
    // select pounds.
    s_tabRemove(tab, {kLineWeight});
    s_tabSelector(tab, kLineWeight, 1122, s_mapped("SD1P", e), 3, metric ? kWeightsKg : kWeightsLb);
  }
}

// Puts digit j + 1 under the name of each of the four devices. The check box value packs both
// numbers as j + 4 * (d - 1): digit 3 under device 2 is 2 + 4 = 6, so value / 4 + 1 gives the
// device and value % 4 + 1 the digit. The values run from 0 to 15; T_BTNC_bIsSelected and
// T_BTNC_bSelect receive them and depend on this packing.
void s_renumberItem(int j)
{
  for (int d = 1; d <= DOWNRIGGERS; d++)
    U_MENU_bRegisterSubMenuCheckBoxMenu(kDigits[j], s_apcRenumberNames[d - 1], s_aPellorRenumberIcons[d - 1],
                                        P(1165 + j), (U32)(j + 4 * (d - 1)), T_BTNC_bIsSelected, T_BTNC_bSelect,
                                        M_BASIC);
}

void s_renumber(bool setup)
{
  // First, because the registrations below take their icons from s_aPellorRenumberIcons and would
  // otherwise show the labels of the previous build.
  T_BTNC_vRenumberIcons();
  if (setup) {
    // Zeroed so that nSize is 0, and the search below finds no names, if the call leaves the table
    // untouched.
    jsonDeviceInfoArray table = {};
    U_QUANDEL_CONTROL_PROFILE_nGetDeviceInfoArray(&table);
    for (int d = 1; d <= DOWNRIGGERS; d++) {
      const char* name = "";
      // Bounded by the array size as well as nSize. If a device id occurs twice, the later entry's
      // name is taken.
      for (int i = 0; i < table.nSize && i < jsonDeviceIdCount; i++)
        if (table.aDeviceInfo[i].eDeviceId == d) name = table.aDeviceInfo[i].cName;
      // The precision limits the name to 16 bytes, so the read stops there even without a
      // terminator and the added "Master" fits the buffer. Device 1 is the one marked as master,
      // whatever label it carries.
      if (d == 1) snprintf(s_acRenumberText[0], NAME_BYTES, "%.*s %s", NAME_CHARS, name, "Master");
      else snprintf(s_acRenumberText[d - 1], NAME_BYTES, "%.*s", NAME_CHARS, name);
    }
    // The walk goes by label because the active flags are per label, while names, icons and
    // priorities belong to the device. If label 3 is on device 1, flag 3 decides about name 0 at
    // priority 1160.
    for (int k = 1; k <= DOWNRIGGERS; k++) {
      const jsonDeviceId e = s_ofLabel(k);
      // Both ends are checked since e - 1 indexes arrays of four.
      if (e < jsonDeviceIdDownrigger1 || e > jsonDeviceIdDownrigger4) continue;
      DB_TEXT_TABLE name = s_apcRenumberNames[e - 1];
      if (s_bQuandel_TabsActive[k]) {
        // Static because the registration is given the address of a row; a local array would be
        // gone after the call.
        static const DB_TEXT_TABLE names[DOWNRIGGERS][1] = {
            {s_apcRenumberNames[0]}, {s_apcRenumberNames[1]}, {s_apcRenumberNames[2]}, {s_apcRenumberNames[3]}};
        U_MENU_bRegisterSubMenuSubMenu(name, kRenumber, s_aPellorRenumberIcons[e - 1], P(1160 + e - 1), names[e - 1],
                                       names[e - 1], s_aPellorRenumberIcons, 1, M_BASIC);
      } else {
        U_MENU_bUnregisterSubMenuItem(kRenumber, name);
      }
    }
  }
  for (int j = 0; j < DOWNRIGGERS; j++) s_renumberItem(j);
  if (setup) s_subAction(kRenumber, kIdentify, nullptr, 1164, T_BTNC_vMenuQuandelIdentify);
  else U_MENU_bUnregisterSubMenuItem(kRenumber, kIdentify);
}

// Also called by T_BTNC_vSetupQuandelMenu when there is no authorised or client link. The device
// names and "Identify Pellors" go before the "Renumber Pellors" entry that contains them.
void s_removeRenumber(void)
{
  for (int d = 0; d < DOWNRIGGERS; d++) U_MENU_bUnregisterSubMenuItem(kRenumber, s_apcRenumberNames[d]);
  U_MENU_bUnregisterSubMenuItem(kRenumber, kIdentify);
  s_tabRemove(kSettingsTab, {kRenumber});
}

void s_settings(bool setup, jsonDeviceId target)
{
  if (!setup) {
    for (DB_TEXT_TABLE tab : kRiggerTabs) s_tabRemove(tab, {kPic, kUpSpeed, kDownSpeed});
    for (bool& b : s_bPellorPicDisplayed) b = false;
    s_presets(false, target);
    s_cycleSettings(false, target);
    s_subRemove(Cycle_Mode, {kCycleStart, kCycleStop});
    s_subRemove(Bottom_Tracking, {kTrackStart, kTrackStop, kOffset, kSensitivity});
    s_tabRemove(kRemoteTab, {Cycle_Mode, Bottom_Tracking});
    s_lineSettings(false);
    s_renumber(false);
    s_removeRenumber();
    return;
  }
  // Bottom tracking and cycle mode exclude each other in the menu: while one runs, the other's
  // sub-menu and its items are taken out. Tracking also needs a transducer, which counts as
  // present when either of the two items below is not 0.
  const bool tracking = U_QUANDEL_CONTROL_PROFILE_bBottomTracking(target) != FALSE;
  const bool cycling = U_QUANDEL_CONTROL_PROFILE_bCycleMode(target) != FALSE;
  const bool transducer = T_BTNC_QUANDEL_u32Item(FCC("OTXS"), 0) != 0 || T_BTNC_QUANDEL_u32Item(FCC("YST1"), 0) != 0;
  s_presets(true, target);
  if (tracking) {
    // Contents before the container: sliders, then start and stop, then the sub-menu itself.
    s_cycleSettings(false, target);
    s_subRemove(Cycle_Mode, {kCycleStart, kCycleStop});
    s_tabRemove(kRemoteTab, {Cycle_Mode});
  } else {
    s_tabSub(kRemoteTab, kCycleNames, 1142);
  }
  if (cycling || !transducer) {
    s_subRemove(Bottom_Tracking, {kOffset, kSensitivity, kTrackStart, kTrackStop});
    s_tabRemove(kRemoteTab, {Bottom_Tracking});
  } else {
    s_tabSub(kRemoteTab, kTrackNames, 1143);
  }
  s_tabSub(kSettingsTab, kRenumberNames, 1105);
  for (int k = 1; k <= DOWNRIGGERS; k++) {
    const jsonDeviceId e = s_ofLabel(k);
    // Skips labels no device carries; the items below need a device to map to.
    if (e < jsonDeviceIdDownrigger1) continue;
    DB_TEXT_TABLE tab = kRiggerTabs[k - 1];
    // These are the downrigger's own speeds, on its label tab. The sliders with the same texts in
    // s_cycleSettings are bound to other items and belong to cycle mode.
    s_tabSlider(tab, kUpSpeed, 1118, s_mapped("SD1U", e), kSpeedLimits);
    s_tabSlider(tab, kDownSpeed, 1119, s_mapped("SD1F", e), kSpeedLimits);
    // 1 is the index of "Stainless Steel" in kLineTypes; the PIC slider is offered for that line
    // alone. Changing the line from steel to mono removes the slider at the next build, and
    // changing it back adds it again.
    const bool steel = T_BTNC_QUANDEL_u32Item(s_mapped("SD1C", e), 0) == 1;
    if (steel && !s_bPellorPicDisplayed[k - 1]) {
      s_tabSlider(tab, kPic, 1123, s_mapped("SD1I", e), kPicLimits);
      s_bPellorPicDisplayed[k - 1] = true;
    } else if (!steel && s_bPellorPicDisplayed[k - 1]) {
      s_tabRemove(tab, {kPic});
      s_bPellorPicDisplayed[k - 1] = false;
    }
  }
  // The sliders come after the sub-menus registered above, under the same conditions, so they have
  // a parent to go into.
  if (!tracking) s_cycleSettings(true, target);
  if (!cycling && transducer) {
    s_subSlider(Bottom_Tracking, kOffset, 1155, s_mapped("SDTD", target), kOffsetLimits);
    s_subSlider(Bottom_Tracking, kSensitivity, 1156, s_mapped("SDTS", target), kSensitivityLimits);
  }
  s_lineSettings(true);
  s_renumber(true);
}

// Called after s_settings, which registers the cycle and tracking sub-menus that the start and
// stop entries go into. It also relies on the active flags set earlier in
// T_BTNC_vSetupQuandelMenu.
void s_controls(bool setup, jsonDeviceId target)
{
  if (!setup) {
    s_subRemove(Cycle_Mode, {kCycleStart, kCycleStop});
    s_subRemove(Bottom_Tracking, {kTrackStart, kTrackStop});
    s_tabRemove(kRemoteTab, {Auto_Up, kLineUp, kLineDown, kPause, kWaterZero, Cycle_Mode, Bottom_Tracking});
    return;
  }
  static const MENU_FUNCTION autoUps[DOWNRIGGERS] = {T_BTNC_vMenuQuandelAutoUp1, T_BTNC_vMenuQuandelAutoUp2,
                                                     T_BTNC_vMenuQuandelAutoUp3, T_BTNC_vMenuQuandelAutoUp4};
  static const ICON* const remoteIcons[DOWNRIGGERS] = {&Pellor_Active_Remote_Icon_1, &Pellor_Active_Remote_Icon_2,
                                                       &Pellor_Active_Remote_Icon_3, &Pellor_Active_Remote_Icon_4};
  // Counts tabs 1..4 and leaves out "Remote" and "Settings", which are not downriggers. One
  // downrigger or none gets a plain "Auto Up"; two or more get a list.
  int active = 0;
  for (int k = 1; k <= DOWNRIGGERS; k++) active += s_bQuandel_TabsActive[k] ? 1 : 0;
  if (active >= 2) {
    // the sub-menu takes the place of the plain action of the same name
    s_tabSub(kRemoteTab, kAutoUpNames, 1112);
    for (int k = 1; k <= DOWNRIGGERS; k++) {
      // With labels 1 and 3 active the list holds their entries at priorities 1128 and 1130, then
      // "Auto Up All" at 1132. Inactive labels are removed in the same pass, so a downrigger that
      // dropped out does not linger.
      if (s_bQuandel_TabsActive[k]) s_subAction(Auto_Up, kAutoUpOne[k - 1], remoteIcons[k - 1], 1127 + k, autoUps[k - 1]);
      else U_MENU_bUnregisterSubMenuItem(Auto_Up, kAutoUpOne[k - 1]);
    }
    s_subAction(Auto_Up, kAutoUpAll, &Pellor_Auto_Up_All_Icon, 1132, T_BTNC_vMenuQuandelAutoUpAll);
  } else {
    s_subRemove(Auto_Up, {kAutoUp1, kAutoUp2, kAutoUp3, kAutoUp4, kAutoUpAll});
    s_tabAction(kRemoteTab, Auto_Up, 1112, T_BTNC_vMenuQuandelAutoUp);
  }
  // Two actions per entry: the first posts a manual command with bPressed TRUE, the second the
  // same direction with bPressed FALSE. The pair must keep one direction, so up goes with up and
  // down with down.
  U_MENU_bRegisterTabMenuActionMenuHold(kLineUp, Pellor, kRemoteTab, nullptr, P(1106), T_BTNC_vMenuQuandelManualUp,
                                        T_BTNC_vMenuQuandelManualUpPause, FALSE, M_BASIC);
  U_MENU_bRegisterTabMenuActionMenuHold(kLineDown, Pellor, kRemoteTab, nullptr, P(1108), T_BTNC_vMenuQuandelManualDown,
                                        T_BTNC_vMenuQuandelManualDownPause, FALSE, M_BASIC);
  if (T_BTNC_bPellorHideWaterZero(target)) s_tabRemove(kRemoteTab, {kWaterZero});
  else s_tabAction(kRemoteTab, kWaterZero, 1113, T_BTNC_vMenuQuandelWaterZero);
  const bool tracking = U_QUANDEL_CONTROL_PROFILE_bBottomTracking(target) != FALSE;
  const bool cycling = U_QUANDEL_CONTROL_PROFILE_bCycleMode(target) != FALSE;
  // The running mode shows "Stop" alone, and with neither running both modes show "Start". Each
  // branch adds the wanted entry and removes its counterpart. If both modes are reported at once,
  // the entries stay as they were.
  if (tracking) {
    if (!cycling) {
      s_subAction(Bottom_Tracking, kTrackStop, nullptr, 1117, T_BTNC_vMenuQuandelBottomTrackingStop);
      s_subRemove(Bottom_Tracking, {kTrackStart});
    }
  } else if (cycling) {
    s_subAction(Cycle_Mode, kCycleStop, nullptr, 1115, T_BTNC_vMenuQuandelCycleModeStop);
    s_subRemove(Cycle_Mode, {kCycleStart});
  } else {
    s_subAction(Cycle_Mode, kCycleStart, nullptr, 1114, T_BTNC_vMenuQuandelCycleMode);
    s_subAction(Bottom_Tracking, kTrackStart, nullptr, 1116, T_BTNC_vMenuQuandelBottomTracking);
    s_subRemove(Cycle_Mode, {kCycleStop});
    s_subRemove(Bottom_Tracking, {kTrackStop});
  }
}

// ---- the menu actions (menu task): mail to the Bluetooth task, nothing else

jsonDeviceId s_target(void) { return (jsonDeviceId)g_btncQuandel.eTarget.load(); }

// The message starts zeroed, so fields not set here are 0. The post gets the header's address with
// the size of the whole message, which requires hdr to stay the first member; the same holds for
// the other post functions.
void s_postDevice(CMD_ID cmd, jsonDeviceId e)
{
  QuandelDeviceMsg m = {};
  m.hdr.Cmd = cmd;
  m.eDeviceId = e;
  m.bLocal = TRUE;
  T_BTNC_bPostQuandelMail(&m.hdr, sizeof m);
}
// up gives the direction and pressed tells the start of the hold from its end. The target is read
// at the moment of posting, not when the menu was built.
void s_postManual(bool up, bool pressed)
{
  QuandelManualMsg m = {};
  m.hdr.Cmd = CMD_ID_BTNC_QUANDEL_MANUAL;
  m.eDeviceId = s_target();
  m.bUp = up ? TRUE : FALSE;
  m.bPressed = pressed ? TRUE : FALSE;
  m.bLocal = TRUE;
  T_BTNC_bPostQuandelMail(&m.hdr, sizeof m);
}
// Cycle mode and bottom tracking share this message layout; the command id tells them apart.
void s_postEnable(CMD_ID cmd, bool enable)
{
  QuandelCycleModeMsg m = {};
  m.hdr.Cmd = cmd;
  m.eDeviceId = s_target();
  m.bEnable = enable ? TRUE : FALSE;
  m.bLocal = TRUE;
  T_BTNC_bPostQuandelMail(&m.hdr, sizeof m);
}
void s_postPreset(jsonDepthPreset p)
{
  QuandelDepthPresetMsg m = {};
  m.hdr.Cmd = CMD_ID_BTNC_QUANDEL_DEPTH_PRESET;
  m.eDeviceId = s_target();
  m.eDepthPreset = p;
  m.bLocal = TRUE;
  T_BTNC_bPostQuandelMail(&m.hdr, sizeof m);
}
// The downrigger that carries label k, from the label items alone (-1 none).
jsonDeviceId s_carrying(int k)
{
  // If two devices carry the same label, the lower device id wins.
  for (int d = 1; d <= DOWNRIGGERS; d++)
    if (T_BTNC_u32QuandelLabel(d) == (U32)('0' + k)) return (jsonDeviceId)d;
  return jsonDeviceIdUnknown;
}
// The label is looked up when the entry is chosen, so a renumbering since the last build is
// followed. With no carrier the mail goes out with jsonDeviceIdUnknown.
void s_autoUpLabel(int k) { s_postDevice(CMD_ID_BTNC_QUANDEL_AUTO_UP, s_carrying(k)); }

}  // namespace

void T_BTNC_vMenuPairQuandel(void) { s_postDevice(CMD_ID_BTNC_QUANDEL_START_SCAN, jsonDeviceIdUnknown); }
void T_BTNC_vMenuConnectQuandel(void) { s_postDevice(CMD_ID_BTNC_QUANDEL_CONNECT, jsonDeviceIdUnknown); }
// Names device 1, the master, rather than the current target.
void T_BTNC_vMenuForgetQuandel(void) { s_postDevice(CMD_ID_BTNC_QUANDEL_FORGET_DEVICE, jsonDeviceIdDownrigger1); }
void T_BTNC_vMenuQuandelAutoUpAll(void) { s_postDevice(CMD_ID_BTNC_QUANDEL_AUTO_UP, jsonDeviceIdDownriggerAll); }
void T_BTNC_vMenuQuandelAutoUp1(void) { s_autoUpLabel(1); }
void T_BTNC_vMenuQuandelAutoUp2(void) { s_autoUpLabel(2); }
void T_BTNC_vMenuQuandelAutoUp3(void) { s_autoUpLabel(3); }
void T_BTNC_vMenuQuandelAutoUp4(void) { s_autoUpLabel(4); }
void T_BTNC_vMenuQuandelManualUp(void) { s_postManual(true, true); }
void T_BTNC_vMenuQuandelManualUpPause(void) { s_postManual(true, false); }
void T_BTNC_vMenuQuandelManualDown(void) { s_postManual(false, true); }
void T_BTNC_vMenuQuandelManualDownPause(void) { s_postManual(false, false); }
void T_BTNC_vMenuQuandelWaterZero(void) { s_postDevice(CMD_ID_BTNC_QUANDEL_SET_WATER_ZERO, s_target()); }
void T_BTNC_vMenuQuandelCycleMode(void) { s_postEnable(CMD_ID_BTNC_QUANDEL_CYCLE_MODE, true); }
void T_BTNC_vMenuQuandelCycleModeStop(void) { s_postEnable(CMD_ID_BTNC_QUANDEL_CYCLE_MODE, false); }
void T_BTNC_vMenuQuandelBottomTracking(void) { s_postEnable(CMD_ID_BTNC_QUANDEL_BOTTOM_TRACKING, true); }
void T_BTNC_vMenuQuandelBottomTrackingStop(void) { s_postEnable(CMD_ID_BTNC_QUANDEL_BOTTOM_TRACKING, false); }
void T_BTNC_vMenuQuandelPreset1(void) { s_postPreset(jsonDepthPreset1); }
void T_BTNC_vMenuQuandelPreset2(void) { s_postPreset(jsonDepthPreset2); }
void T_BTNC_vMenuQuandelPreset3(void) { s_postPreset(jsonDepthPreset3); }
void T_BTNC_vMenuQuandelPreset4(void) { s_postPreset(jsonDepthPreset4); }
void T_BTNC_vMenuQuandelPreset5(void) { s_postPreset(jsonDepthPreset5); }
void T_BTNC_vMenuQuandelDepthRecall(void) { s_postPreset(jsonDepthPresetRecall); }
void T_BTNC_vMenuQuandelIdentify(void) { s_postDevice(CMD_ID_BTNC_QUANDEL_IDENTIFY, jsonDeviceIdDownriggerAll); }

void T_BTNC_vResetQuandelTabIcons(void)
{
  // Puts the four label tabs back to the icon of a downrigger that is not the target; "Remote" and
  // "Settings" are untouched.
  for (int k = 1; k <= DOWNRIGGERS; k++) s_pPellorLinkTabActiveIcons[k] = s_pPellorTabConnectIcons[k - 1];
}

void T_BTNC_vRenumberIcons(void)
{
  for (int d = 1; d <= DOWNRIGGERS; d++) {
    const U32 label = T_BTNC_u32QuandelLabel(d);
    // A label outside '1'..'4' leaves the slot alone, so the device keeps its last known icon. The
    // check also keeps label - '1' within the four icons.
    if (label >= '1' && label <= '4') s_aPellorRenumberIcons[d - 1] = s_pLabelIcons[label - '1'];
  }
}

// Gives the icon as of the last T_BTNC_vRenumberIcons call, and null for ids that are not one of
// the four downriggers.
const ICON* T_BTNC_pQuandelLabelIcon(jsonDeviceId eId)
{
  return eId >= jsonDeviceIdDownrigger1 && eId <= jsonDeviceIdDownrigger4 ? s_aPellorRenumberIcons[eId - 1] : nullptr;
}

void T_BTNC_vSetupQuandelMenu(void)
{
  const bool paired = U_QUANDEL_CONTROL_PROFILE_bPaired() != FALSE;
  const bool connected = U_QUANDEL_CONTROL_PROFILE_bConnected() != FALSE;
  const bool authorised = U_QUANDEL_CONTROL_PROFILE_bAuthorized() != FALSE;
  const bool client = U_QUANDEL_CONTROL_PROFILE_bClientMode() != FALSE;
  jsonDeviceId target = s_target();

  // Client mode is enough without authorisation. This part settles the tab flags, the target
  // choices and the target itself; the registrations further down depend on all three.
  if (authorised || client) {
    const U32 otdr = T_BTNC_QUANDEL_u32Item(FCC("OTDR"), 0);
    // The item holds the label as a character, '1'..'4', with 0 for no target. Other values count
    // as no wish, and the first connected label is taken instead.
    const jsonDeviceId wanted = otdr >= '1' && otdr <= '4' ? s_ofLabel((int)(otdr - '0')) : jsonDeviceIdUnknown;
    int choices = 0;
    bool wantedConnected = false;
    for (int k = 1; k <= DOWNRIGGERS; k++) {
      const jsonDeviceId e = s_ofLabel(k);
      if (e == jsonDeviceIdUnknown) continue;
      if (U_QUANDEL_CONTROL_PROFILE_bDeviceConnected(e)) {
        s_au32TargetValues[choices] = (U32)('0' + k);
        s_apTargetIcons[choices] = s_pTargetIcons[k - 1];
        choices++;
        s_bQuandel_TabsActive[k] = TRUE;
        if (e == wanted) wantedConnected = true;
      } else {
        s_bQuandel_TabsActive[k] = FALSE;
      }
    }
    // With nothing connected the "Remote" tab goes inactive and the stored target is cleared, so
    // no label tab is marked below.
    if (choices == 0) {
      s_bQuandel_TabsActive[0] = FALSE;
      H_DATABASE_bUpdateValueU32(FCC("OTDR"), 0, P_NORMAL);
      target = jsonDeviceIdUnknown;
    } else {
      s_bQuandel_TabsActive[0] = TRUE;
      U32 label = otdr;
      // A stored target that is no longer connected is replaced by the lowest connected label. If
      // '3' is stored while labels 2 and 4 are connected, '2' is written back and becomes the
      // target of this build.
      if (!wantedConnected) {
        label = s_au32TargetValues[0];
        H_DATABASE_bUpdateValueU32(FCC("OTDR"), label, P_NORMAL);
      }
      // Changes the local target used by the builders below. The menu actions read
      // g_btncQuandel.eTarget, which is not set here.
      target = s_ofLabel((int)(label - '0'));
    }
    // Read again because the item may have been kept, replaced or cleared above. At 0 no label
    // matches and the four tabs get the plain icon.
    const U32 shown = T_BTNC_QUANDEL_u32Item(FCC("OTDR"), 0);
    for (int k = 1; k <= DOWNRIGGERS; k++)
      s_pPellorLinkTabActiveIcons[k] =
          shown == (U32)('0' + k) ? s_pPellorTabSelectIcons[k - 1] : s_pPellorTabConnectIcons[k - 1];
  } else {
    for (BOOLEAN& b : s_bQuandel_TabsActive) b = FALSE;
  }
  // The menu task passes over inactive tabs: "Settings" stays active so that pairing is reached
  // before any link.
  s_bQuandel_TabsActive[5] = TRUE;

  // The tab menu comes before its items. It takes the static flag and icon arrays by address, so
  // these cannot become locals.
  U_MENU_bRegisterMainTabMenu(Pellor, Accessories, P(876), kTabNames, TABS, s_pPellorLinkTabActiveIcons,
                              aPellorLinkTabInactiveIcons, T_BTNC_vDrawMenuDatabox, s_bQuandel_TabsActive, M_BASIC);
  // Pairing is offered while nothing is paired, connecting while something is paired but not
  // connected. Client mode hides both.
  if (!paired && !client) s_tabAction(kSettingsTab, kPair, 1099, T_BTNC_vMenuPairQuandel);
  else s_tabRemove(kSettingsTab, {kPair});
  if (connected || !paired || client) s_tabRemove(kSettingsTab, {kConnect});
  else s_tabAction(kSettingsTab, kConnect, 1100, T_BTNC_vMenuConnectQuandel);

  if (authorised || client) {
    s_tabAction(kSettingsTab, kDeviceList, 1104, T_BTNC_vPellorDeviceList);
    // The order matters: s_settings lays out the sub-menus, then s_controls puts the start and
    // stop entries into them.
    s_settings(true, target);
    s_controls(true, target);
    int choices = 0;
    for (int k = 1; k <= DOWNRIGGERS; k++) choices += s_bQuandel_TabsActive[k] ? 1 : 0;
    // From two downriggers on there is something to choose; with fewer the selector is removed.
    if (choices >= 2)
      U_MENU_bRegisterTabMenuIconSelectorMenu(kTarget, Pellor, kRemoteTab, nullptr, P(1110), FCC("OTDR"), (U32)choices,
                                              s_apTargetIcons, s_au32TargetValues, M_BASIC);
    else s_tabRemove(kRemoteTab, {kTarget});
  } else {
    s_tabRemove(kSettingsTab, {kDeviceList});
    // Losing the link also closes the device list dialog if it is open, which releases its keys
    // and layer.
    T_BTNC_vRemoveQuandelDeviceMenus();
    s_removeRenumber();
  }

  // Depends on pairing alone, so auto-reconnect and forgetting remain available while the link is
  // down.
  if (paired) {
    s_tabSelector(kSettingsTab, kAutoReconnect, 1102, FCC("SRCD"), 2, kOffOn);
    s_tabAction(kSettingsTab, kForget, 1103, T_BTNC_vMenuForgetQuandel);
  } else {
    s_tabRemove(kSettingsTab, {kAutoReconnect, kForget});
  }
}

// Resets the builders' static state, not the menu: registered items stay. Clearing the PIC flags
// makes the next build register that slider again for a steel line.
void T_BTNC_vResetQuandelMenuForTest(void)
{
  for (BOOLEAN& b : s_bQuandel_TabsActive) b = FALSE;
  for (bool& b : s_bPellorPicDisplayed) b = false;
  for (int d = 0; d < DOWNRIGGERS; d++) s_aPellorRenumberIcons[d] = s_pLabelIcons[d];
  s_cycleDepthLimits[0].fMaximum = s_cycleDepthLimits[1].fMaximum = s_cycleDepthLimits[2].fMaximum = 0.0f;
}

// This and the two functions below return the live arrays, not copies, so a later build changes
// what the caller sees.
const MENU_LIMITS* T_BTNC_pQuandelCycleDepthLimitsForTest(void) { return s_cycleDepthLimits; }
const BOOLEAN* T_BTNC_pQuandelTabsActiveForTest(void) { return s_bQuandel_TabsActive; }
const ICON* const* T_BTNC_pQuandelTabIconsForTest(void) { return s_pPellorLinkTabActiveIcons; }
