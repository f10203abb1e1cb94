// The radar's menus and their actions (see the header).
#include "t_radar_menu.h"

#include <atomic>
#include <bit>

#include "h_database.h"
#include "l_sema.h"
#include "t_menu.h"
#include "t_radar_adjust.h"
#include "t_radar_markers.h"
#include "t_radar_message.h"
#include "t_radar_server_chirp.h"
#include "t_radar_view.h"
#include "t_radar_view_int.h"
#include "t_startup.h"
#include "u_menu.h"
#include "u_radar_server_chirp.h"
#include "u_wstring.h"

// Builds and removes the menus of the pulse and chirp radars and runs the actions behind them.
// Most sliders and selectors are tied to a four-letter database item, so they need no handler
// here; the action items call functions that update the database, the view state or the chirp
// server. Setup can be repeated, because a group is either removed before it is registered or
// guarded by a flag telling whether it is up. For the pulse accessory menu
// s_bInstallationMenuSetup is the gate: the helpers for tuning, main bang, antenna and sector
// first remove their items and put them back only while it is set. Transmission is held in CRXM
// and CRXT, and the Start and Stop items are swapped to match.
extern const ICON RadarSwiftel_icon_Xtrans_32bit, RadarSwiftel_icon_Strans_32bit, RadarSwiftel_icon_STC,
    RadarSwiftel_icon_Gain_2b, RadarSwiftel_icon_FTC, RadarSwiftel_icon_Range_32bit;
extern const ICON Radar_Range_0_0625nm, Radar_Range_0_125nm, Radar_Range_0_25nm, Radar_Range_0_375nm,
    Radar_Range_0_50nm, Radar_Range_0_75nm, Radar_Range_1nm, Radar_Range_1_5nm, Radar_Range_2nm, Radar_Range_3nm,
    Radar_Range_4nm, Radar_Range_6nm, Radar_Range_8nm, Radar_Range_12nm, Radar_Range_16nm, Radar_Range_24nm;
extern const ICON Radar_QZ7306_Palette_Thumbnail_1, Radar_QZ7306_Palette_Thumbnail_2, Radar_QZ7306_Palette_Thumbnail_3,
    Radar_QZ7306_Palette_Thumbnail_4, Radar_QZ7306_Palette_Thumbnail_5;

// A text table is also an item's identity: the same name is passed to register it, to unregister
// it and to name it as the parent of other items. One text may appear under several parents, as
// STC and Gain do.
#define T27(name, s) static const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(s)
// Hot items
T27(s_txtStop, "Stop Radar Transmission");
T27(s_txtStart, "Start Transmission");
T27(s_txtStartTimed, "Start Timed Transmission");
T27(s_txtSTC, "STC");
T27(s_txtGain, "Gain");
T27(s_txtFTC, "FTC");
T27(s_txtRange, "Range");
T27(s_txtSettings, "Settings");
T27(s_txtMode, "Mode");
T27(s_txtPresentation, "Presentation");
T27(s_txtRadar, "Radar");
T27(s_txtStandby, "Standby");
T27(s_txtTransmit, "Transmit");
T27(s_txtHarbor, "Harbor");
T27(s_txtCoastal, "Coastal");
T27(s_txtOffshore, "Offshore");
T27(s_txtWeather, "Weather");
// Range texts of the pulse radar
T27(s_txtR0125, "0.125nm");
T27(s_txtR025, "0.25nm");
T27(s_txtR05, "0.5nm");
T27(s_txtR075, "0.75nm");
T27(s_txtR1, "1nm");
T27(s_txtR15, "1.5nm");
T27(s_txtR2, "2nm");
T27(s_txtR3, "3nm");
T27(s_txtR4, "4nm");
T27(s_txtR6, "6nm");
T27(s_txtR8, "8nm");
T27(s_txtR12, "12nm");
T27(s_txtR16, "16nm");
T27(s_txtR24, "24nm");
T27(s_txtR32, "32nm");
T27(s_txtR36, "36nm");
T27(s_txtR48, "48nm");
// The pulse radar's accessory menu
T27(s_txtTransmissionTime, "Transmission Time");
T27(s_txtStandbyTime, "Standby Time");
T27(s_txtInterference, "Interference Rejection");
T27(s_txtColors, "Radar Colors");
T27(s_txtAisOverlay, "Ais Overlay");
T27(s_txtRangeRings, "Range Rings");
T27(s_txtBearingScale, "Bearing Scale");
T27(s_txtAutoTune, "Auto Tune");
T27(s_txtFine, "Fine");
T27(s_txtCoarse, "Coarse");
T27(s_txtTriggerDelay, "Trigger Delay");
T27(s_txtMainBang, "Main Bang Suppression");
T27(s_txtSectorBlanking, "Sector Blanking");
T27(s_txtClearSector, "Clear Blank Sector");
T27(s_txtAdjustHeading, "Adjust Heading Line");
T27(s_txtParkAntenna, "Park Antenna");
T27(s_txtOff, "Off");
T27(s_txtOn, "On");
T27(s_txtLow, "Low");
T27(s_txtMedium, "Medium");
T27(s_txtHigh, "High");
T27(s_txtPalette1, "Palette 1");
T27(s_txtPalette2, "Palette 2");
T27(s_txtPalette3, "Palette 3");
// The chirp radar's menus
T27(s_txtColorGain, "Color Gain");
T27(s_txtSea, "Sea");
T27(s_txtRain, "Rain");
T27(s_txtAuto, "Auto");
T27(s_txtColorPalette, "Color Palette");
T27(s_txtHeadingVector, "Heading Vector");
T27(s_txtGainGauge, "Gain Gauge");
T27(s_txtTimedTransmit, "Timed Transmit");
T27(s_txtTransmitCycles, "Transmit Cycles");
T27(s_txt10Scans, "10 scans");
T27(s_txt20Scans, "20 scans");
T27(s_txt30Scans, "30 scans");
T27(s_txt3Min, "3 Minutes");
T27(s_txt5Min, "5 Minutes");
T27(s_txt10Min, "10 Minutes");
T27(s_txt15Min, "15 Minutes");
T27(s_txtRecording, "Radar Recording");
T27(s_txtTelnet, "Setup Telnet To Radar");
T27(s_txtWriteQZ, "Write Product Code QZ");
T27(s_txtWriteVIZ, "Write Product Code VIZ");
T27(s_txtReadNVM, "Read NVM");
T27(s_txtIpStatic, "Set Ip Static");
T27(s_txtIpDHCP, "Set Ip DHCP");
#undef T27

// The number in each name is the upper end of the slider, so s_a60 runs from 0 to 60.
static const MENU_LIMITS s_a255[] = {{U_NONE, 0.0f, 255.0f, 1.0f}};
static const MENU_LIMITS s_a8[] = {{U_NONE, 0.0f, 8.0f, 1.0f}};
static const MENU_LIMITS s_a60[] = {{U_NONE, 0.0f, 60.0f, 1.0f}};
static const MENU_LIMITS s_a100[] = {{U_NONE, 0.0f, 100.0f, 1.0f}};
static const MENU_LIMITS s_a5[] = {{U_NONE, 0.0f, 5.0f, 1.0f}};
static const MENU_LIMITS s_a360[] = {{U_NONE, 0.0f, 360.0f, 1.0f}};

static const DB_TEXT_TABLE s_apOffOn[] = {s_txtOff, s_txtOn};
// Selectors take a list of texts and a list of values matched by position, plus a count that must
// not exceed either list. Here Off is 0 and On is 1.
static const U32 s_au01[] = {0, 1};
static const DB_TEXT_TABLE s_apStandbyTransmit[] = {s_txtStandby, s_txtTransmit};
static const DB_TEXT_TABLE s_apModes[] = {s_txtHarbor, s_txtCoastal, s_txtOffshore, s_txtWeather};
// Serves both the modes and the interference levels, whose values equal their positions.
static const U32 s_au0123[] = {0, 1, 2, 3};
static const DB_TEXT_TABLE s_apRejection[] = {s_txtOff, s_txtLow, s_txtMedium, s_txtHigh};
static const DB_TEXT_TABLE s_apPalettes[] = {s_txtPalette1, s_txtPalette2, s_txtPalette3};
static const U32 s_au123[] = {1, 2, 3};
static const U32 s_au12345[] = {1, 2, 3, 4, 5};
static const DB_TEXT_TABLE s_apScans[] = {s_txt10Scans, s_txt20Scans, s_txt30Scans};
// The stored value is the number of scans itself and not the position in the list: the second
// choice stores 20.
static const U32 s_auScans[] = {10, 20, 30};
static const DB_TEXT_TABLE s_apMinutes[] = {s_txt3Min, s_txt5Min, s_txt10Min, s_txt15Min};
static const U32 s_auMinutes[] = {3, 5, 10, 15};
// Must stay in the order of s_RadarRangeInNMTable, since text i is offered for value i of
// s_ranges.pulse. Smaller models use only the front of the list, so the longest ranges have to
// stay last.
static const DB_TEXT_TABLE s_apPulseRanges[RADAR_PULSE_RANGES] = {
    s_txtR0125, s_txtR025, s_txtR05, s_txtR075, s_txtR1,  s_txtR15, s_txtR2,  s_txtR3, s_txtR4,
    s_txtR6,    s_txtR8,   s_txtR12, s_txtR16,  s_txtR24, s_txtR32, s_txtR36, s_txtR48};
// Must stay in the order of s_RadarRangeInNMTable_Chirp for the same reason; this list is used at
// full length.
static const ICON* const s_apChirpRanges[RADAR_CHIRP_RANGES] = {
    &Radar_Range_0_0625nm, &Radar_Range_0_125nm, &Radar_Range_0_25nm, &Radar_Range_0_375nm,
    &Radar_Range_0_50nm,   &Radar_Range_0_75nm,  &Radar_Range_1nm,    &Radar_Range_1_5nm,
    &Radar_Range_2nm,      &Radar_Range_3nm,     &Radar_Range_4nm,    &Radar_Range_6nm,
    &Radar_Range_8nm,      &Radar_Range_12nm,    &Radar_Range_16nm,   &Radar_Range_24nm};
static const ICON* const s_apPaletteThumbnails[5] = {
    &Radar_QZ7306_Palette_Thumbnail_1, &Radar_QZ7306_Palette_Thumbnail_2, &Radar_QZ7306_Palette_Thumbnail_3,
    &Radar_QZ7306_Palette_Thumbnail_4, &Radar_QZ7306_Palette_Thumbnail_5};

// A range selector writes the float item 'CRRG': its values are the floats' bit patterns.
struct RangeValues {
  U32 pulse[RADAR_PULSE_RANGES], chirp[RADAR_CHIRP_RANGES];
  RangeValues()
  {
    // bit_cast keeps the float's bits, so 1.0 nm becomes 0x3F800000. An ordinary conversion to U32
    // would turn 0.125, 0.25, 0.5 and 0.75 all into 0.
    for (U32 i = 0; i < RADAR_PULSE_RANGES; ++i) pulse[i] = std::bit_cast<U32>(s_RadarRangeInNMTable[i]);
    for (U32 i = 0; i < RADAR_CHIRP_RANGES; ++i) chirp[i] = std::bit_cast<U32>(s_RadarRangeInNMTable_Chirp[i]);
  }
};
// Filled during static initialisation, so the two range tables must already hold their values by
// then.
static const RangeValues s_ranges;

// One-entry lists for the sub-menu registrations below, which pass a count of 1 with them.
static const DB_TEXT_TABLE s_apRadarSub[] = {s_txtRadar};
static const DB_TEXT_TABLE s_apInstallation[] = {Installation};
static const DB_TEXT_TABLE s_apTune[] = {Tune};
static const DB_TEXT_TABLE s_apManualTune[] = {Manual_Tune};
static const DB_TEXT_TABLE s_apTriggerDelay[] = {Trigger_Delays};
static const DB_TEXT_TABLE s_apMainBang[] = {s_txtMainBang};

static const struct {
  // A hot item belongs to one view and split, so it has to be registered and removed once for each
  // row.
  LAYER_ID eView;
  SPLIT_WINDOW_TYPE eSplit;
} s_aPanes[2] = {{RADAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW}, {RADAR_PLUS_CHART_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW}};

// Set while the chirp radar's Standby/Transmit selector is in the hot menus.
static std::atomic<BOOLEAN> s_bTransmitMenuSetup{FALSE};
// Set while the pulse radar's accessory menu is up. It must change before the helper functions are
// called, because they read it to decide between adding and only removing.
static std::atomic<BOOLEAN> s_bInstallationMenuSetup{FALSE};
static std::atomic<BOOLEAN> s_bChirpAccessorySetup{FALSE};
// Keeps T_RADAR_vCheckAisMenu from adding the AIS item twice; cleared when the accessory menu
// goes.
static std::atomic<BOOLEAN> s_bIsAisMenuSetup{FALSE};
static std::atomic<BOOLEAN> s_bTelnetAllowed{FALSE};

static void s_click(bool bGood) { L_SEMA_Signal(bGood ? SEMA_KEYCLICK_GOOD : SEMA_KEYCLICK_BAD); }
static U32 s_model(void) { return T_RADAR_u32ModelCode(); }
static void s_bool(const char* k, BOOLEAN v) { H_DATABASE_bUpdateValueBoolean(RADAR_fcc(k), v, P_NORMAL); }

// ---- Hot menus ----
static void s_removeHotItems(void)
{
  // Covers the hot items of both radar families, so either setup also clears what the other left
  // behind. The marker items are not in the list; t_radar_markers.cpp removes its own.
  static const DB_TEXT_TABLE names[] = {s_txtStop,     s_txtStart, s_txtStartTimed,  s_txtSTC,  s_txtGain,
                                        s_txtFTC,      s_txtRange, s_txtSettings,    s_txtMode, s_txtPresentation,
                                        s_txtRadar};
  for (const auto& p : s_aPanes)
    for (DB_TEXT_TABLE t : names) U_MENU_bUnregisterHotMenuItem(t, p.eView, p.eSplit);
}

void T_RADAR_vShowStartTransmissionItems(void)
{
  for (const auto& p : s_aPanes) {
    U_MENU_bRegisterHotActionMenu(s_txtStart, &RadarSwiftel_icon_Strans_32bit, MENU_RADAR_XMSTART_TRANS,
                                  T_RADAR_vToggleStartTransmission, FALSE, M_BASIC, p.eView, p.eSplit);
    U_MENU_bRegisterHotActionMenu(s_txtStartTimed, &RadarSwiftel_icon_Strans_32bit, MENU_RADAR_XMSTART_TIMED_TRANS,
                                  T_RADAR_vToggleTimedTransmission, FALSE, M_BASIC, p.eView, p.eSplit);
    // Start and Stop exclude each other, so showing one side takes the other down.
    U_MENU_bUnregisterHotMenuItem(s_txtStop, p.eView, p.eSplit);
  }
  // Stop is also offered under Accessories, while the two Start items are only in the hot menus.
  U_MENU_bUnregisterMainMenuItem(s_txtStop, Accessories);
}

void T_RADAR_vShowStopTransmissionItems(void)
{
  U_MENU_bRegisterMainActionMenu(s_txtStop, Accessories, MENU_RADAR_STOP_TRANS, T_RADAR_vToggleStopTransmission, FALSE,
                                 M_BASIC);
  for (const auto& p : s_aPanes) {
    U_MENU_bRegisterHotActionMenu(s_txtStop, &RadarSwiftel_icon_Xtrans_32bit, MENU_RADAR_XMSTOP_TRANS,
                                  T_RADAR_vToggleStopTransmission, FALSE, M_BASIC, p.eView, p.eSplit);
    U_MENU_bUnregisterHotMenuItem(s_txtStart, p.eView, p.eSplit);
    U_MENU_bUnregisterHotMenuItem(s_txtStartTimed, p.eView, p.eSplit);
  }
}

// The count cuts the pulse range list: 17 entries reach 48 nm, 16 reach 36 nm and 14 reach 24 nm.
static U32 s_pulseRanges(U32 model) { return model == 10 ? 17 : model == 14 ? 16 : 14; }

void T_RADAR_vSetupMenus(void)
{
  const bool timed = RADAR_bTrue("CRXT");
  bool transmitting = RADAR_bTrue("CRXM");
  // Timed transmission implies transmission, so CRXM is raised to agree with CRXT before the
  // choice between Start and Stop is made.
  if (timed && !transmitting) {
    s_bool("CRXM", TRUE);
    transmitting = true;
  }
  // Removed before anything is registered, because the range list depends on the model and the
  // items of the other family may still be there.
  s_removeHotItems();
  if (transmitting) T_RADAR_vShowStopTransmissionItems();
  else T_RADAR_vShowStartTransmissionItems();
  const U32 n = s_pulseRanges(s_model());
  for (const auto& p : s_aPanes) {
    U_MENU_bRegisterHotSliderMenu(s_txtSTC, &RadarSwiftel_icon_STC, MENU_RADAR_XMSEA_CLUTTER, FCC("CRSC"), s_a255,
                                  nullptr, nullptr, nullptr, M_BASIC, p.eView, p.eSplit);
    U_MENU_bRegisterHotSliderMenu(s_txtGain, &RadarSwiftel_icon_Gain_2b, MENU_RADAR_XMGAIN, FCC("CRGN"), s_a255,
                                  nullptr, nullptr, nullptr, M_BASIC, p.eView, p.eSplit);
    U_MENU_bRegisterHotSliderMenu(s_txtFTC, &RadarSwiftel_icon_FTC, MENU_RADAR_XMFTC, FCC("SRFC"), s_a8, nullptr,
                                  nullptr, nullptr, M_BASIC, p.eView, p.eSplit);
    U_MENU_bRegisterHotSelectorMenu(s_txtRange, &RadarSwiftel_icon_Range_32bit, MENU_RADAR_XMRANGE, FCC("CRRG"), n,
                                    s_apPulseRanges, s_ranges.pulse, M_BASIC, p.eView, p.eSplit);
  }
  // The marker items are absent from s_removeHotItems, so this call does both their removal and
  // their registration.
  T_RADAR_vSetupEblVrmMenus();
}

void T_RADAR_vSetupChirpTransmitSelector(void)
{
  // Acts only when the state crosses standby in either direction; repeated calls on the same side
  // change nothing, because the flag already agrees.
  const bool above = T_RADAR_eRadarState() > RADAR_STATE_STANDBY;
  if (above && !s_bTransmitMenuSetup.load()) {
    for (const auto& p : s_aPanes)
      U_MENU_bRegisterHotSelectorMenu(s_txtRadar, &RadarSwiftel_icon_Strans_32bit, MENU_RADAR_XMSTART_TRANS,
                                      FCC("CRXM"), 2, s_apStandbyTransmit, s_au01, M_BASIC, p.eView, p.eSplit);
    s_bTransmitMenuSetup.store(TRUE);
  } else if (!above && s_bTransmitMenuSetup.load()) {
    for (const auto& p : s_aPanes) U_MENU_bUnregisterHotMenuItem(s_txtRadar, p.eView, p.eSplit);
    s_bTransmitMenuSetup.store(FALSE);
  }
}

void T_RADAR_vSetupChirpMenus(void)
{
  s_removeHotItems();
  // Needed here although T_RADAR_vSetupEblVrmMenus removes them too, since the return at standby
  // would skip that call.
  T_RADAR_vRemoveEblVrmMenus();
  // s_removeHotItems has just taken the transmit selector down. Were the flag left set,
  // T_RADAR_vSetupChirpTransmitSelector below would take it as present and not put it back.
  s_bTransmitMenuSetup.store(FALSE);
  // At standby or below, the chirp radar is left with no hot items from here.
  if (T_RADAR_eRadarState() <= RADAR_STATE_STANDBY) return;
  for (const auto& p : s_aPanes) {
    U_MENU_bRegisterHotActionMenu(s_txtSettings, nullptr, MENU_RADAR_CHIRP_SETTINGS, T_RADAR_vSettingsSwiftelMenu,
                                  FALSE, M_BASIC, p.eView, p.eSplit);
    U_MENU_bRegisterHotSelectorMenu(s_txtMode, nullptr, MENU_RADAR_CHIRP_MODE, FCC("SRMO"), 4, s_apModes, s_au0123,
                                    M_BASIC, p.eView, p.eSplit);
    U_MENU_bRegisterHotIconSelectorMenu(s_txtRange, &RadarSwiftel_icon_Range_32bit, MENU_RADAR_XMRANGE, FCC("CRRG"),
                                        RADAR_CHIRP_RANGES, s_apChirpRanges, s_ranges.chirp, M_BASIC, p.eView,
                                        p.eSplit);
    U_MENU_bRegisterHotActionMenu(s_txtPresentation, nullptr, MENU_RADAR_CHIRP_PRESENTATION,
                                  T_RADAR_vPresentationSwiftelMenu, FALSE, M_BASIC, p.eView, p.eSplit);
  }
  T_RADAR_vSetupChirpTransmitSelector();
  T_RADAR_vSetupEblVrmMenus();
}

// ---- The pulse radar's accessory menu ----
static bool s_tuneModels(U32 model) { return model == 10 || model == 14; }

void T_RADAR_vAddTuneMenu(void)
{
  // Taken down from the innermost items outward, so no item is removed after the menu that holds
  // it.
  U_MENU_bUnregisterSubMenuItem(s_apManualTune[0], s_txtFine);
  U_MENU_bUnregisterSubMenuItem(s_apManualTune[0], s_txtCoarse);
  U_MENU_bUnregisterSubMenuItem(Tune, Manual_Tune);
  U_MENU_bUnregisterSubMenuItem(Tune, s_txtAutoTune);
  U_MENU_bUnregisterSubMenuItem(Installation, Tune);
  // With the gate down the function ends as a plain removal, which is how
  // T_RADAR_vSetupAccessoryMenu uses it when disabling.
  if (!s_bInstallationMenuSetup.load()) return;
  U_MENU_bRegisterSubMenuSubMenu(Tune, Installation, nullptr, MENU_PRIORITY_0, s_apTune, s_apTune, nullptr, 1,
                                 M_BASIC);
  U_MENU_bRegisterSubMenuActionMenu(s_txtAutoTune, Tune, nullptr, MENU_PRIORITY_0, T_RADAR_vHandleAutoTune, FALSE,
                                    M_BASIC);
  // Auto Tune is offered on every model that gets this menu; the manual sliders only on models 10
  // and 14.
  if (!s_tuneModels(s_model())) return;
  U_MENU_bRegisterSubMenuSubMenu(Manual_Tune, Tune, nullptr, MENU_PRIORITY_1, s_apManualTune, s_apManualTune, nullptr,
                                 1, M_BASIC);
  U_MENU_bRegisterSubMenuSliderMenu(s_txtFine, Manual_Tune, nullptr, MENU_PRIORITY_0, FCC("SRFT"), s_a255, nullptr,
                                    nullptr, nullptr, M_BASIC);
  U_MENU_bRegisterSubMenuSliderMenu(s_txtCoarse, Manual_Tune, nullptr, MENU_PRIORITY_1, FCC("SRCT"), s_a255, nullptr,
                                    nullptr, nullptr, M_BASIC);
}

void T_RADAR_vAddMainBangSuppressionMenu(void)
{
  // The Main Bang text names both the sub-menu and a slider inside it, so it is removed once under
  // itself and once under Installation.
  for (DB_TEXT_TABLE t : {s_txtSTC, s_txtGain, s_txtMainBang}) U_MENU_bUnregisterSubMenuItem(s_txtMainBang, t);
  U_MENU_bUnregisterSubMenuItem(Installation, s_txtMainBang);
  if (!s_bInstallationMenuSetup.load() || !s_tuneModels(s_model())) return;
  U_MENU_bRegisterSubMenuSubMenu(s_txtMainBang, Installation, nullptr, MENU_PRIORITY_2, s_apMainBang, s_apMainBang,
                                 nullptr, 1, M_BASIC);
  // Tied to the same items as the hot STC and Gain sliders, so a change made here is a change to
  // those values as well.
  U_MENU_bRegisterSubMenuSliderMenu(s_txtSTC, s_txtMainBang, nullptr, MENU_PRIORITY_0, FCC("CRSC"), s_a255, nullptr,
                                    nullptr, nullptr, M_BASIC);
  U_MENU_bRegisterSubMenuSliderMenu(s_txtGain, s_txtMainBang, nullptr, MENU_PRIORITY_1, FCC("CRGN"), s_a255, nullptr,
                                    nullptr, nullptr, M_BASIC);
  U_MENU_bRegisterSubMenuSliderMenu(s_txtMainBang, s_txtMainBang, nullptr, MENU_PRIORITY_2, FCC("SRMB"), s_a255,
                                    nullptr, nullptr, nullptr, M_BASIC);
}

void T_RADAR_vAddParkAntennaMenu(void)
{
  U_MENU_bUnregisterSubMenuItem(Installation, s_txtParkAntenna);
  // Only model 10 gets the slider; for other models a leftover one has just been removed.
  if (!s_bInstallationMenuSetup.load() || s_model() != 10) return;
  U_MENU_bRegisterSubMenuSliderMenu(s_txtParkAntenna, Installation, nullptr, MENU_PRIORITY_6, FCC("SRPP"), s_a360,
                                    nullptr, nullptr, nullptr, M_BASIC);
}

void T_RADAR_vSetupSectorMenu(BOOLEAN bSectorExists)
{
  // Both items are removed first because only one may show: Clear while a sector is set, Sector
  // Blanking otherwise.
  U_MENU_bUnregisterSubMenuItem(Installation, s_txtSectorBlanking);
  U_MENU_bUnregisterSubMenuItem(Installation, s_txtClearSector);
  if (!s_bInstallationMenuSetup.load()) return;
  if (bSectorExists)
    U_MENU_bRegisterSubMenuActionMenu(s_txtClearSector, Installation, nullptr, MENU_PRIORITY_4,
                                      T_RADAR_vHandleClearSectorBlanking, FALSE, M_BASIC);
  else
    U_MENU_bRegisterSubMenuActionMenu(s_txtSectorBlanking, Installation, nullptr, MENU_PRIORITY_3,
                                      T_RADAR_vHandleSectorBlanking, FALSE, M_BASIC);
}

void T_RADAR_vCheckAisMenu(void)
{
  // Gives up quietly until the accessory menu is up and AIS is connected, so it can be called
  // again whenever either may have changed.
  if (s_bIsAisMenuSetup.load() || !s_bInstallationMenuSetup.load() || !T_RADAR_pViewState()->bAisConnected.load())
    return;
  // Only the success of the two reads counts: the overlay is offered once latitude and longitude
  // are both available, and the values are dropped.
  S32 v = 0;
  if (!RADAR_bFetchS32("ILAT", &v) || !RADAR_bFetchS32("ILON", &v)) return;
  U_MENU_bRegisterSubMenuSelectorMenu(s_txtAisOverlay, s_txtRadar, nullptr, MENU_PRIORITY_7, FCC("SRAO"), 2, s_apOffOn,
                                      s_au01, M_BASIC);
  s_bIsAisMenuSetup.store(TRUE);
}

static void s_removeRadarSubMenu(const DB_TEXT_TABLE* items, size_t n)
{
  // The entries go before the Radar menu that holds them.
  for (size_t i = 0; i < n; ++i) U_MENU_bUnregisterSubMenuItem(s_txtRadar, items[i]);
  U_MENU_bUnregisterMainMenuItem(s_txtRadar, Accessories);
}

void T_RADAR_vSetupAccessoryMenu(BOOLEAN bEnable)
{
  if (!bEnable) {
    // Lowered before the helpers run, so that they remove their items and do not add them back.
    // The old value is kept for the last step.
    const bool was = s_bInstallationMenuSetup.exchange(FALSE);
    T_RADAR_vAddTuneMenu();
    T_RADAR_vAddMainBangSuppressionMenu();
    T_RADAR_vAddParkAntennaMenu();
    // The argument has no effect here: with the gate down the function returns before looking at
    // it.
    T_RADAR_vSetupSectorMenu(FALSE);
    for (DB_TEXT_TABLE t : {s_txtSTC, s_txtGain, s_txtFTC, s_txtTriggerDelay})
      U_MENU_bUnregisterSubMenuItem(Trigger_Delays, t);
    for (DB_TEXT_TABLE t : {Trigger_Delays, s_txtAdjustHeading}) U_MENU_bUnregisterSubMenuItem(Installation, t);
    static const DB_TEXT_TABLE items[] = {s_txtTransmissionTime, s_txtStandbyTime, Installation,   s_txtInterference,
                                          s_txtColors,           s_txtAisOverlay,  s_txtRangeRings, s_txtBearingScale};
    // The chirp accessory menu uses the same Radar entry under Accessories. Removing it only when
    // this menu was up keeps a disabling call from taking down the other family's menu.
    if (was) s_removeRadarSubMenu(items, sizeof items / sizeof items[0]);
    s_bIsAisMenuSetup.store(FALSE);
    return;
  }
  // Parents are registered before their children, here and for Installation and Trigger Delays
  // below.
  U_MENU_bRegisterMainSubMenu(s_txtRadar, Accessories, MENU_RADAR, s_apRadarSub, s_apRadarSub, nullptr, 1, M_BASIC);
  U_MENU_bRegisterSubMenuSliderMenu(s_txtTransmissionTime, s_txtRadar, nullptr, MENU_PRIORITY_0, FCC("SRTR"), s_a60,
                                    nullptr, nullptr, nullptr, M_BASIC);
  U_MENU_bRegisterSubMenuSliderMenu(s_txtStandbyTime, s_txtRadar, nullptr, MENU_PRIORITY_1, FCC("SRTP"), s_a60,
                                    nullptr, nullptr, nullptr, M_BASIC);
  U_MENU_bRegisterSubMenuSubMenu(Installation, s_txtRadar, nullptr, MENU_PRIORITY_2, s_apInstallation,
                                 s_apInstallation, nullptr, 1, M_BASIC);
  U_MENU_bRegisterSubMenuSelectorMenu(s_txtInterference, s_txtRadar, nullptr, MENU_PRIORITY_3, FCC("SRIR"), 4,
                                      s_apRejection, s_au0123, M_BASIC);
  U_MENU_bRegisterSubMenuSelectorMenu(s_txtColors, s_txtRadar, nullptr, MENU_PRIORITY_4, FCC("SRRC"), 3, s_apPalettes,
                                      s_au123, M_BASIC);
  // Priority 7 is left free for the AIS overlay, which T_RADAR_vCheckAisMenu may add later.
  U_MENU_bRegisterSubMenuSelectorMenu(s_txtRangeRings, s_txtRadar, nullptr, MENU_PRIORITY_8, FCC("SRRR"), 2, s_apOffOn,
                                      s_au01, M_BASIC);
  U_MENU_bRegisterSubMenuSelectorMenu(s_txtBearingScale, s_txtRadar, nullptr, MENU_PRIORITY_9, FCC("SRBS"), 2,
                                      s_apOffOn, s_au01, M_BASIC);
  // Installation
  U_MENU_bRegisterSubMenuSubMenu(Trigger_Delays, Installation, nullptr, MENU_PRIORITY_1, s_apTriggerDelay,
                                 s_apTriggerDelay, nullptr, 1, M_BASIC);
  U_MENU_bRegisterSubMenuSliderMenu(s_txtSTC, Trigger_Delays, nullptr, MENU_PRIORITY_0, FCC("CRSC"), s_a255, nullptr,
                                    nullptr, nullptr, M_BASIC);
  U_MENU_bRegisterSubMenuSliderMenu(s_txtGain, Trigger_Delays, nullptr, MENU_PRIORITY_1, FCC("CRGN"), s_a255, nullptr,
                                    nullptr, nullptr, M_BASIC);
  U_MENU_bRegisterSubMenuSliderMenu(s_txtFTC, Trigger_Delays, nullptr, MENU_PRIORITY_2, FCC("SRFC"), s_a8, nullptr,
                                    nullptr, nullptr, M_BASIC);
  U_MENU_bRegisterSubMenuSliderMenu(s_txtTriggerDelay, Trigger_Delays, nullptr, MENU_PRIORITY_3, FCC("SRTD"), s_a255,
                                    nullptr, nullptr, nullptr, M_BASIC);
  U_MENU_bRegisterSubMenuActionMenu(s_txtAdjustHeading, Installation, nullptr, MENU_PRIORITY_5,
                                    T_RADAR_vHandleAdjustHeadingLine, FALSE, M_BASIC);
  // Raised before the helpers below; with it still down they would remove their items and stop.
  s_bInstallationMenuSetup.store(TRUE);
  T_RADAR_vAddTuneMenu();
  T_RADAR_vAddMainBangSuppressionMenu();
  T_RADAR_vAddParkAntennaMenu();
  const RADAR_VIEW_STATE* st = T_RADAR_pViewState();
  // A sector counts as set when either end is not 0, so 0 to 0 means none and 0 to 90 is a sector.
  T_RADAR_vSetupSectorMenu(st->u32SectorBlankingStart.load() != 0 || st->u32SectorBlankingEnd.load() != 0);
  T_RADAR_vCheckAisMenu();
}

// ---- The chirp radar's accessory menu ----
void T_RADAR_vSetupChirpAccessoryMenu(BOOLEAN bEnable)
{
  // The full list for removal, including the service items that may not have been registered.
  static const DB_TEXT_TABLE items[] = {s_txtTimedTransmit, s_txtTransmitCycles, s_txtStandbyTime, s_txtInterference,
                                        s_txtAdjustHeading, s_txtRecording,      s_txtTelnet,      s_txtWriteQZ,
                                        s_txtWriteVIZ,      s_txtReadNVM,        s_txtIpStatic,    s_txtIpDHCP};
  if (!bEnable) {
    // exchange reads and clears the flag in one step, so a second disabling call removes nothing,
    // and the pulse radar's Radar menu is left alone.
    if (s_bChirpAccessorySetup.exchange(FALSE)) s_removeRadarSubMenu(items, sizeof items / sizeof items[0]);
    return;
  }
  U_MENU_bRegisterMainSubMenu(s_txtRadar, Accessories, MENU_RADAR, s_apRadarSub, s_apRadarSub, nullptr, 1, M_BASIC);
  U_MENU_bRegisterSubMenuSelectorMenu(s_txtTimedTransmit, s_txtRadar, nullptr, MENU_PRIORITY_0, FCC("SRXT"), 2,
                                      s_apOffOn, s_au01, M_BASIC);
  // SRTR holds a number of scans here, 10, 20 or 30, while the pulse radar's slider writes 0 to 60
  // to the same item.
  U_MENU_bRegisterSubMenuSelectorMenu(s_txtTransmitCycles, s_txtRadar, nullptr, MENU_PRIORITY_1, FCC("SRTR"), 3,
                                      s_apScans, s_auScans, M_BASIC);
  U_MENU_bRegisterSubMenuSelectorMenu(s_txtStandbyTime, s_txtRadar, nullptr, MENU_PRIORITY_2, FCC("SRTP"), 4,
                                      s_apMinutes, s_auMinutes, M_BASIC);
  // The chirp radar takes 0 to 5 in SRIR, against the four levels 0 to 3 of the pulse radar's
  // selector.
  U_MENU_bRegisterSubMenuSliderMenu(s_txtInterference, s_txtRadar, nullptr, MENU_PRIORITY_3, FCC("SRIR"), s_a5,
                                    s_txtOff, nullptr, nullptr, M_BASIC);
  U_MENU_bRegisterSubMenuActionMenu(s_txtAdjustHeading, s_txtRadar, nullptr, MENU_PRIORITY_4,
                                    T_RADAR_vHandleAdjustHeadingLine, FALSE, M_BASIC);
  // Set before the early return below, so that the menu is removed properly with or without the
  // service items.
  s_bChirpAccessorySetup.store(TRUE);
  // SMSU is read only while the menu is being built; a later change shows after the next setup.
  if (!RADAR_bTrue("SMSU")) return;
  U_MENU_bRegisterSubMenuSelectorMenu(s_txtRecording, s_txtRadar, nullptr, MENU_PRIORITY_5, FCC("CRRD"), 2, s_apOffOn,
                                      s_au01, M_BASIC);
  static const struct {
    DB_TEXT_TABLE name;
    MENU_PRIORITY priority;
    MENU_FUNCTION action;
  } service[] = {{s_txtTelnet, MENU_PRIORITY_6, T_RADAR_vTelnetToWiredAdaptor},
                 {s_txtWriteQZ, MENU_PRIORITY_7, T_RADAR_vWriteNVM_QZ},
                 {s_txtWriteVIZ, MENU_PRIORITY_8, T_RADAR_vWriteNVM_VIZ},
                 {s_txtReadNVM, MENU_PRIORITY_9, T_RADAR_vReadNVM},
                 {s_txtIpStatic, MENU_PRIORITY_10, T_RADAR_vSetIpStatic},
                 {s_txtIpDHCP, MENU_STOP_PLAYBACK, T_RADAR_vSetIpDHCP}};
  for (const auto& s : service)
    U_MENU_bRegisterSubMenuActionMenu(s.name, s_txtRadar, nullptr, s.priority, s.action, FALSE, M_BASIC);
}

// ---- The chirp radar's floating menus ----
void T_RADAR_vSettingsSwiftelMenu(void)
{
  const U32 mode = RADAR_u32("SRMO", 0);
  // The floating menu is titled with the current mode. A stored value above 3 falls back to
  // Harbor, which keeps the index inside the table.
  const DB_TEXT_TABLE title = s_apModes[mode < 4 ? mode : 0];
  T_MENU_vRemoveMenus();
  // The title also identifies the menu: the items are attached to it by name, and it is activated
  // only after they are in place.
  U_MENU_bRegisterFloatingMenu(title, nullptr, nullptr, FALSE, nullptr);
  // These sliders run from 0 to 100, while the pulse radar's menus use 0 to 255 for CRGN and CRSC
  // and 0 to 8 for SRFC, so a stored value has meaning only for the family that set it.
  U_MENU_bRegisterFloatingMenuSliderItem(title, s_txtGain, nullptr, MENU_PRIORITY_1, FCC("CRGN"), s_a100, s_txtAuto,
                                         nullptr, nullptr, M_BASIC);
  U_MENU_bRegisterFloatingMenuSliderItem(title, s_txtColorGain, nullptr, MENU_PRIORITY_2, FCC("CRCO"), s_a100,
                                         s_txtAuto, nullptr, nullptr, M_BASIC);
  U_MENU_bRegisterFloatingMenuSliderItem(title, s_txtSea, nullptr, MENU_PRIORITY_3, FCC("CRSC"), s_a100, s_txtAuto,
                                         nullptr, nullptr, M_BASIC);
  U_MENU_bRegisterFloatingMenuSliderItem(title, s_txtRain, nullptr, MENU_PRIORITY_4, FCC("SRFC"), s_a100, s_txtOff,
                                         nullptr, nullptr, M_BASIC);
  U_MENU_ActivateFloatingMenu(title);
}

void T_RADAR_vPresentationSwiftelMenu(void)
{
  T_MENU_vRemoveMenus();
  U_MENU_bRegisterFloatingMenu(s_txtPresentation, nullptr, nullptr, FALSE, nullptr);
  // Five palettes, stored as 1 to 5; the pulse radar offers only 1 to 3 in the same item.
  U_MENU_bRegisterFloatingIconSelectorMenu(s_txtPresentation, s_txtColorPalette, nullptr, MENU_PRIORITY_1, FCC("SRRC"),
                                           5, s_apPaletteThumbnails, s_au12345, M_BASIC);
  U_MENU_bRegisterFloatingSelectorMenu(s_txtPresentation, s_txtRangeRings, nullptr, MENU_PRIORITY_2, FCC("SRRR"), 2,
                                       s_apOffOn, s_au01, M_BASIC);
  U_MENU_bRegisterFloatingSelectorMenu(s_txtPresentation, s_txtBearingScale, nullptr, MENU_PRIORITY_3, FCC("SRBS"), 2,
                                       s_apOffOn, s_au01, M_BASIC);
  U_MENU_bRegisterFloatingSelectorMenu(s_txtPresentation, s_txtHeadingVector, nullptr, MENU_PRIORITY_4, FCC("SRHV"), 2,
                                       s_apOffOn, s_au01, M_BASIC);
  // The gain gauge is offered only in the full radar view. In the split view it is removed
  // explicitly, so that one added by an earlier opening does not remain.
  if (U_VIEW_eCurrentView() == RADAR_VIEW_PRIORITY)
    U_MENU_bRegisterFloatingSelectorMenu(s_txtPresentation, s_txtGainGauge, nullptr, MENU_PRIORITY_5, FCC("SRGG"), 2,
                                         s_apOffOn, s_au01, M_BASIC);
  else
    U_MENU_bUnregisterFloatingMenuItem(s_txtPresentation, s_txtGainGauge);
  U_MENU_ActivateFloatingMenu(s_txtPresentation);
}

// ---- Transmission ----
void T_RADAR_vToggleStartTransmission(void)
{
  // The Stop items replace Start at once, without waiting for the radar to report that it
  // transmits.
  T_RADAR_vShowStopTransmissionItems();
  s_bool("CRXM", TRUE);
}

void T_RADAR_vToggleStopTransmission(void)
{
  T_RADAR_vShowStartTransmissionItems();
  s_bool("CRXM", FALSE);
  // CRXT has to be cleared as well: left set, the next T_RADAR_vSetupMenus would find timed
  // transmission on and raise CRXM again.
  s_bool("CRXT", FALSE);
}

// Sets the timed item alone and does not swap the menu items. T_RADAR_vSetupMenus is where CRXM is
// brought into line with it.
void T_RADAR_vToggleTimedTransmission(void) { s_bool("CRXT", TRUE); }
// The chirp radar needs no swap of Start and Stop, because its single selector is tied to CRXM.
void T_RADAR_vStartChirpTransmit(void) { s_bool("CRXM", TRUE); }
void T_RADAR_vStopChirpTransmit(void) { s_bool("CRXM", FALSE); }

// ---- Tuning ----
void T_RADAR_vHandleAutoTune(void)
{
  RADAR_VIEW_STATE* st = T_RADAR_pViewState();
  // The action is a toggle. Switching off only clears the view state and CRAT; the message, the
  // hidden menus and the click belong to switching on.
  if (st->u32AutoTune.load() != 0) {
    st->u32AutoTune.store(0);
    H_DATABASE_bUpdateValueU32(FCC("CRAT"), 0, P_NORMAL);
    return;
  }
  // The message appears only while the radar is active, and does not replace one already showing;
  // tuning is switched on either way.
  if (T_RADAR_eRadarState() == RADAR_STATE_ACTIVE && !T_RADAR_bMessageShowing(nullptr))
    T_RADAR_vShowMessage(RADAR_AUTO_TUNE_MSG);
  st->u32AutoTune.store(1);
  H_DATABASE_bUpdateValueU32(FCC("CRAT"), 1, P_NORMAL);
  U_MENU_vHideMenus();
  s_click(true);
}

void T_RADAR_vHandleManualTune(void)
{
  RADAR_VIEW_STATE* st = T_RADAR_pViewState();
  // Also a toggle, with the new value kept both in the view state and in CRMT.
  const U32 on = st->u32ManualTune.load() ? 0 : 1;
  st->u32ManualTune.store(on);
  H_DATABASE_bUpdateValueU32(FCC("CRMT"), on, P_NORMAL);
  // Switching off ends here, with no message and no click.
  if (!on) return;
  // Outside the active state the setting is still stored and clicked, but the menus stay and no
  // message appears.
  if (T_RADAR_eRadarState() == RADAR_STATE_ACTIVE) {
    T_RADAR_vShowMessage(RADAR_MANUAL_TUNE_MSG);
    U_MENU_vHideMenus();
  }
  s_click(true);
}

BOOLEAN T_RADAR_bHandleTune(void)
{
  // TRUE means that tuning may go ahead. In any other state the user gets the message and a bad
  // click, and the caller gets FALSE.
  if (RADAR_u32("CCST", 0) == STATE_NORMAL_RUN) return TRUE;
  T_RADAR_vShowMessage(RADAR_NOT_ALLOWED_MSG);
  s_click(false);
  return FALSE;
}

// ---- The chirp radar's service requests ----
void T_RADAR_vSetIpDHCP(void)
{
  s_click(true);
  // One request serves both address modes: TRUE asks for DHCP, FALSE for a static address.
  U_RADAR_SERVER_CHIRP_vSendSetIP(TRUE);
}

void T_RADAR_vSetIpStatic(void)
{
  s_click(true);
  U_RADAR_SERVER_CHIRP_vSendSetIP(FALSE);
}

void T_RADAR_vReadNVM(void)
{
  s_click(true);
  U_RADAR_SERVER_CHIRP_vSendReadToWA_NVM();
}

void T_RADAR_vWriteNVM_VIZ(void)
{
  s_click(true);
  // FALSE selects the VIZ product code and TRUE, in T_RADAR_vWriteNVM_QZ, the QZ one.
  U_RADAR_SERVER_CHIRP_vSendWriteToWA_NVM(FALSE);
}

void T_RADAR_vWriteNVM_QZ(void)
{
  s_click(true);
  U_RADAR_SERVER_CHIRP_vSendWriteToWA_NVM(TRUE);
}

void T_RADAR_vTelnetToWiredAdaptor(void)
{
  s_click(true);
  // Toggles the connection. exchange tests and clears the flag together, so on the way off nothing
  // is left to store; the bad click after the good one tells switching off from switching on.
  if (s_bTelnetAllowed.exchange(FALSE)) {
    U_RADAR_SERVER_CHIRP_vSendTelnetToWA(FALSE);
    s_click(false);
    return;
  }
  U_RADAR_SERVER_CHIRP_vSendTelnetToWA(TRUE);
  s_bTelnetAllowed.store(TRUE);
}

void T_RADAR_MENU_vResetForTest(void)
{
  // Lowers the flags only and unregisters nothing, so the next setup calls start as if no menu had
  // been built.
  s_bTransmitMenuSetup.store(FALSE);
  s_bInstallationMenuSetup.store(FALSE);
  s_bChirpAccessorySetup.store(FALSE);
  s_bIsAisMenuSetup.store(FALSE);
  s_bTelnetAllowed.store(FALSE);
}
