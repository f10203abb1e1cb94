// The sonar settings items of the sonar views: created with their type, default, data kind and
// name, subscribed for the history task's mailbox, and the transducer of each sonar source
// chosen. Runs only in the history task (and in tests).
#include <initializer_list>

#include "h_database.h"
#include "l_mbox.h"
#include "l_sema.h"
#include "l_timer.h"
#include "l_utils.h"
#include "model.h"
#include "s_depth.h"
#include "s_transducer.h"
#include "t_n_history_fetch.h"
#include "t_n_history_int.h"
#include "t_n_history_task.h"
#include "t_n_history_task_nbr.h"
#include "t_startup.h"
#include "u_convert.h"
#include "u_shutdown.h"
#include "u_wstring.h"

#define TEXT27(s) U_WSTRING_TEXT27(s)
// Each table has static storage because the helpers below pass its address to the database inside
// an attributes record, and the pointer has to stay good after the registering call has returned.
#define NAME(var, s) static const char* const var[27] = TEXT27(s)

NAME(s_txt2DView, "2D View");
NAME(s_txtDIView, "DI View");
NAME(s_txtFlasherView, "Flasher View");
NAME(s_txtFlasher2DView, "Flasher/2D View");
NAME(s_txtChartFlasherView, "Chart/Flasher View");
NAME(s_txtFlasherZoomView, "Flasher/2D Zoom View");
NAME(s_txtSplitSonarView, "Split Sonar View");
NAME(s_txtBigDigitsView, "Big Digits View");
NAME(s_txt2DZoomView, "2D Zoom View");
NAME(s_txtSIView, "SI View");
NAME(s_txtDISI2DView, "DI/SI/2D View");
NAME(s_txtSI2DView, "SI/2D View");
NAME(s_txtSISIView, "SI/SI View");
NAME(s_txtSIDIView, "SI/DI View");
NAME(s_txtSI2DDIView, "SI/2D/DI View");
NAME(s_txtDISIView, "DI/SI View");
NAME(s_txtDI2DView, "DI/2D View");
NAME(s_txt360View, "360 View");
NAME(s_txt3602DView, "360/2D View");
NAME(s_txt360ChartView, "360/Chart View");
NAME(s_txt360DIView, "360/DI View");
NAME(s_txt3602DDIView, "360/2D/DI View");
NAME(s_txtSIRangeLines, "SI Range Lines");
NAME(s_txtSINavigation, "SI Navigation");
NAME(s_txtSIReadouts, "SI Readouts");
NAME(s_txtColorPalette, "Color Palette");
NAME(s_txtSonar, "Sonar");
NAME(s_txtColorBar, "Color Bar");
NAME(s_txtTemperature, "Temperature");
NAME(s_txtBottomView, "Bottom View");
NAME(s_txt2DSensitivity, "2D Sensitivity");
NAME(s_txtSensitivity, "Sensitivity");
NAME(s_txt83Balance, "83kHz Balance");
NAME(s_txt50Sensitivity, "50kHz Sensitivity");
NAME(s_txt455Balance, "455kHz Balance");
NAME(s_txtTvgAdjust, "TVG Adjust");
NAME(s_txtZoomLevel, "Zoom Level");
NAME(s_txtFloorhold, "Floorhold");
NAME(s_txtBottomRange, "Bottom Range");
NAME(s_txtWhiteLine, "DerudAdiz Level");
NAME(s_txtUnitsDepth, "Units - Depth");
NAME(s_txtChartSpeed, "Chart Speed");
NAME(s_txtBeamSelect, "Beam Select");
NAME(s_txtConnectedTransducer, "Connected Transducer");
NAME(s_txtSIRange, "SI Range");
NAME(s_txt360Range, "360 Range");
NAME(s_txtDepthLines, "Depth Lines");
NAME(s_txtFintrace, "Fintrace +");
NAME(s_txtFishAlarm, "Fish Alarm");
NAME(s_txt360Depth, "360 Depth");
NAME(s_txtFrequencyLabel, "Frequency Label");
NAME(s_txtMediumOffset, "Medium Sensitivity Offset");
NAME(s_txtLowOffset, "Low Sensitivity Offset");
NAME(s_txtHighOffset, "High (455 kHz) Sensitivity Offset");

// Transducer numbers this code treats specially. 34 in YST2 fixes the amplitude adjustment, 16 is
// what YST4 gets in simulation and point of sale, and 38 is put in YST3 and SSMS when the 360 mode
// is 1.
enum { TRANSDUCER_DI_AMPLITUDE = 34, TRANSDUCER_360 = 16, TRANSDUCER_360_REMOTE = 38 };
// Compared with s_fSIRange in s_ranges. The metric default of 30 passes, while a stored range of
// 12 would switch the offset menu off.
static const float MIN_SIDE_RANGE_FOR_OFFSETS_METRES = 16.0f;
enum { TRANSDUCER_SETTLE_MS = 2000 };

// Starts zeroed. Some steps below use a field's present value as the fallback of a fetch, so what
// the task already holds survives when the item is missing.
HISTORY_TASK_STATE T_N_HISTORY_tTask = {};

// N_NONE writes an item without subscribing to it. The other three register the history mailbox
// and differ only in which of the last two flags of the registration is raised.
typedef enum { N_NONE, N_CHG, N_CHG_UPD, N_CHG_INV } NOTIFY;

// Set at the start of each registration, before any helper runs: P_NORMAL when factory defaults
// are forced, P_DEFAULT_SETTING otherwise. The helpers use it unless the caller names a priority.
static U32 s_P;  // the registration priority
static BOOLEAN s_bForced;
// Only the transducer settling wait goes through this pointer, so a test can skip that delay. The
// poll for the system state calls L_CLOCK_Sleep directly.
static void (*s_pfnSleep)(TICKS) = L_CLOCK_Sleep;

static HISTORY_TASK_STATE& T(void) { return T_N_HISTORY_tTask; }

// ---- database helpers ----

static void s_follow(FOURCHARID key, NOTIFY n = N_CHG)
{
  if (n == N_NONE) return;
  // N_CHG leaves both trailing flags FALSE, N_CHG_INV raises the first of them and N_CHG_UPD the
  // second. No value sets both.
  H_DATABASE_bRegisterForDataWithConditions(key, M_HISTORY, TRUE, n == N_CHG_INV, n == N_CHG_UPD);
}

static void s_followAll(std::initializer_list<FOURCHARID> keys, NOTIFY n = N_CHG)
{
  for (FOURCHARID k : keys) s_follow(k, n);
}

// A named item keeps its name whether or not the write was taken: a value restored from the
// settings files at a stronger priority refuses the write, and with it the name the "Views"
// tab and the menus show the item under.
static void s_name(FOURCHARID key, DB_TEXT_TABLE text, DATA_TYPE type)
{
  if (text == nullptr) return;
  // The zeroed value only fills the default argument of the call. Each helper therefore calls this
  // after its own write; called before it, the zero would be offered as the item's value ahead of
  // the real default.
  DB_DATA_TYPE value = {};
  const DB_ATTRIBUTES attributes = {type, text, DB_NEVER_STALE};
  H_DATABASE_vReadOrSetDefault(key, &value, s_P, &attributes);
}

// Writes the value, then settles the name, then subscribes. A prio of all ones means "use s_P", so
// that number can't be passed as a real priority. For example s_u32(FCC("ICSI"), 0) writes 0 at
// s_P with no name and no subscription.
static void s_u32(FOURCHARID key, U32 v, NOTIFY n = N_NONE, DB_TEXT_TABLE text = nullptr, DATA_TYPE type = D_UNKNOWN,
                  U32 prio = 0xFFFFFFFFu)
{
  H_DATABASE_bUpdateEverythingU32(key, v, prio == 0xFFFFFFFFu ? s_P : prio, type, text, DB_NEVER_STALE);
  s_name(key, text, type);
  s_follow(key, n);
}

static void s_s32(FOURCHARID key, S32 v, NOTIFY n = N_NONE, DB_TEXT_TABLE text = nullptr, DATA_TYPE type = D_UNKNOWN,
                  U32 prio = 0xFFFFFFFFu)
{
  H_DATABASE_bUpdateEverythingS32(key, v, prio == 0xFFFFFFFFu ? s_P : prio, type, text, DB_NEVER_STALE);
  s_name(key, text, type);
  s_follow(key, n);
}

static void s_float(FOURCHARID key, double v, NOTIFY n = N_NONE, DB_TEXT_TABLE text = nullptr,
                    DATA_TYPE type = D_UNKNOWN, U32 prio = 0xFFFFFFFFu)
{
  // Callers pass double literals and the item stores an F32, so the narrowing happens here once.
  H_DATABASE_bUpdateEverythingFloat(key, (F32)v, prio == 0xFFFFFFFFu ? s_P : prio, type, text, DB_NEVER_STALE);
  s_name(key, text, type);
  s_follow(key, n);
}

// Booleans have no data kind parameter and are written as D_UNKNOWN, which makes the priority the
// fifth argument here and the sixth in the other helpers. Take care when copying a call from one
// helper to another.
static void s_bool(FOURCHARID key, BOOLEAN v, NOTIFY n = N_NONE, DB_TEXT_TABLE text = nullptr, U32 prio = 0xFFFFFFFFu)
{
  H_DATABASE_bUpdateEverythingBoolean(key, v, prio == 0xFFFFFFFFu ? s_P : prio, D_UNKNOWN, text, DB_NEVER_STALE);
  s_name(key, text, D_UNKNOWN);
  s_follow(key, n);
}

// Value-only writes keep whatever attributes the item has.
static void s_valueU32(FOURCHARID key, U32 v, U32 prio, NOTIFY n = N_NONE)
{
  H_DATABASE_bUpdateValueU32(key, v, prio);
  s_follow(key, n);
}




// Gives a default that is a round figure in the model's own units: 15 feet on a domestic model and
// 5 metres elsewhere, not 4.57. The metric figure is returned unconverted, so this holds only for
// lengths whose internal unit is the metre.
static double s_lengthOf(double dom, UNIT_TYPE domUnit, double metres)
{
  return MODEL_bDomesticModel() ? dConvertToInternal(dom, D_DEPTH, domUnit) : metres;
}

// ---- steps ----

static U32 s_waitForSystemState(void)
{
  // Polls one tick at a time with no time limit, so the task stays here until CCST exists. The
  // state decides later which source mask and which 360 slot value are used.
  U32 state = 0;
  while (!H_DATABASE_bFetchU32(FCC("CCST"), &state, nullptr, nullptr)) L_CLOCK_Sleep(1);
  return state;
}

// Must run before the other steps, since s_bIceMode picks their view enables, palette, sensitivity
// and split ratios and decides whether the imaging slots are written at all.
static void s_iceMode(U32 state)
{
  s_follow(FCC("SICE"), N_CHG_UPD);
  s_bIceMode = T_N_HISTORY_u32Fetch(FCC("SICE"), FALSE) != 0;
  S_DEPTH_vSetIceMode(s_bIceMode);
  // SBAK is left as it is in the point of sale state; in the other states it becomes 7 in ice mode
  // and 10 in open water.
  if (state != STATE_POINT_OF_SALE) H_DATABASE_bUpdateValueU32(FCC("SBAK"), s_bIceMode ? 7 : 10, s_P);
}

static void s_viewEnables(void)
{
  // The two flags are opposites. Several views have one item for ice and another for open water
  // under the same name, such as SV14 and SVSO for the 2D view, and exactly one of that pair
  // defaults to TRUE.
  const BOOLEAN ice = s_bIceMode, open = !s_bIceMode;
  s_bool(FCC("SV14"), ice, N_NONE, s_txt2DView);
  s_bool(FCC("SVSO"), open, N_NONE, s_txt2DView);
  s_bool(FCC("SVDO"), open, N_NONE, s_txtDIView);
  s_bool(FCC("SV13"), TRUE, N_NONE, s_txtFlasherView);
  s_bool(FCC("SV12"), TRUE, N_NONE, s_txtFlasher2DView);
  s_bool(FCC("SV18"), TRUE, N_NONE, s_txtChartFlasherView);
  s_bool(FCC("SV11"), TRUE, N_NONE, s_txtFlasherZoomView);
  s_bool(FCC("SVSS"), FALSE, N_NONE, s_txtSplitSonarView);
  s_bool(FCC("SV16"), ice, N_NONE, s_txtSplitSonarView);
  s_bool(FCC("SV15"), ice, N_NONE, s_txtBigDigitsView);
  s_bool(FCC("SV10"), ice, N_NONE, s_txt2DZoomView);
  s_bool(FCC("SVSZ"), open, N_NONE, s_txt2DZoomView);
  s_bool(FCC("SVBD"), open, N_NONE, s_txtBigDigitsView);
  s_bool(FCC("SVSV"), open, N_NONE, s_txtSIView);
  s_bool(FCC("SVDZ"), open, N_NONE, s_txtDISI2DView);
}

static void s_imagingAndPalette(void)
{
  s_bool(FCC("SSVL"), FALSE, N_CHG_UPD, s_txtSIRangeLines);
  s_bool(FCC("SSIN"), TRUE, N_CHG_UPD, s_txtSINavigation);
  s_bool(FCC("SIRO"), TRUE, N_CHG_UPD, s_txtSIReadouts);
  // Written at P_NORMAL whether or not defaults are forced, so it doesn't follow s_P as its
  // neighbours do.
  s_float(FCC("CSIR"), 0.0, N_CHG, nullptr, D_DEPTH, P_NORMAL);
  s_u32(FCC("ICSI"), 0);
  s_valueU32(FCC("SSBD"), 0, P_NORMAL);
  s_u32(FCC("SSIE"), 0);
  // Subscribed only: no default is written for these two here.
  s_followAll({FCC("YDIF"), FCC("YSIF")});
  s_u32(FCC("SSSL"), 0, N_CHG);
  s_u32(FCC("SDSL"), 0, N_CHG);
  s_u32(FCC("SPAL"), 1, N_NONE, s_txtColorPalette);
  s_u32(FCC("SSPL"), s_bIceMode ? 10 : 3, N_CHG, s_txtSonar);
}

static void s_downriggerItems(void)
{
  static const FOURCHARID scw[8] = {FCC("SCW0"), FCC("SCW1"), FCC("SCW2"), FCC("SCW3"),
                                    FCC("SCW4"), FCC("SCW5"), FCC("SCW6"), FCC("SCW7")};
  static const FOURCHARID sch[8] = {FCC("SCH0"), FCC("SCH1"), FCC("SCH2"), FCC("SCH3"),
                                    FCC("SCH4"), FCC("SCH5"), FCC("SCH6"), FCC("SCH7")};
  // The first two entries of each set default to 1 and the remaining six to 0.
  for (U32 i = 0; i < 8; i++) s_u32(scw[i], i < 2 ? 1 : 0, N_CHG);
  for (U32 i = 0; i < 8; i++) s_u32(sch[i], i < 2 ? 1 : 0);
  s_u32(FCC("SCLB"), 1);
  s_u32(FCC("SVMS"), 0);
  s_followAll({FCC("SOFC"), FCC("IPUF"), FCC("OFBT")});
  // Read back instead of assumed, because a value restored at a stronger priority can have refused
  // the default written above. If a fetch finds nothing, the entry keeps its present value.
  for (U32 i = 0; i < 8; i++) T().au32Scw[i] = T_N_HISTORY_u32Fetch(scw[i], T().au32Scw[i]);
}

static void s_2DItems(void)
{
  s_bool(FCC("SSCI"), TRUE, N_CHG, s_txtColorBar);
  // The view's own copy takes the default without a read-back. The item is subscribed, and
  // s_publishMailbox later asks the database to send the registered items to the mailbox, which is
  // how a differing stored value reaches the task.
  SonarViewInfo.bColorIntensityBar = TRUE;
  s_bool(FCC("SSTO"), FALSE, N_CHG, s_txtTemperature);
  s_u32(FCC("SSBV"), 0, N_CHG, s_txtBottomView);
  SonarViewInfo.BottomView = POST_PROCESS_NONE;
  // A value-only write at P_UNOWNED, followed by a subscription; the item's kind and name are left
  // alone.
  s_valueU32(FCC("ISEN"), TRUE, P_UNOWNED, N_CHG);
  s_follow(FCC("SSEN"));
  s_float(FCC("SSLD"), 0.0, N_NONE, nullptr, D_DEPTH);
  s_float(FCC("YSLD"), 0.0, N_CHG, nullptr, D_DEPTH);
  s_float(FCC("SSUD"), 0.0, N_CHG, nullptr, D_DEPTH);
  // The default is 12 in ice mode and 10 in open water, one more reason why s_iceMode comes first.
  s_u32(FCC("SSS2"), s_bIceMode ? 12 : 10, N_CHG, s_txt2DSensitivity);
  s_u32(FCC("SDLC"), 10, N_CHG, s_txtSensitivity);
  s_s32(FCC("SSS8"), 0, N_CHG, s_txt83Balance, D_SIGNED32);
  s_s32(FCC("SSS5"), 0, N_CHG, s_txt50Sensitivity, D_SIGNED32);
  s_u32(FCC("S2SG"), 20, N_CHG);
  s_s32(FCC("SSS4"), 0, N_CHG, s_txt455Balance, D_SIGNED32);
  s_u32(FCC("SDSC"), 6, N_CHG);
  s_u32(FCC("SSSC"), 6, N_CHG);
  s_s32(FCC("SSST"), 256, N_NONE, s_txtTvgAdjust, D_SIGNED32);
  s_s32(FCC("SSSS"), 10, N_CHG, nullptr, D_SIGNED32);
  s_u32(FCC("SSSN"), 10, N_CHG);
  s_u32(FCC("SSSG"), 10);
  s_followAll({FCC("YMEN"), FCC("YWET")}, N_CHG_UPD);
  s_u32(FCC("SMSC"), 6, N_CHG);
  s_bool(FCC("SNIM"), FALSE, N_CHG);
  s_s32(FCC("SMSS"), 10, N_CHG, nullptr, D_SIGNED32);
  s_follow(FCC("YMIF"));
  s_u32(FCC("SMSN"), 10, N_CHG);
  s_u32(FCC("SMSG"), 10, N_CHG);
  s_u32(FCC("SMSL"), 0, N_CHG);
}

static void s_downImagingAmplitude(void)
{
  BOOLEAN tvg = TRUE;
  // If the item can't be fetched, the TVG view counts as selected. The choice matters below, where
  // it decides between the two amplitude figures for transducer 34.
  if (H_DATABASE_bFetchBoolean(FCC("YTVG"), &tvg, nullptr, nullptr)) T().bSelectTvgView = tvg;
  else T().bSelectTvgView = TRUE;
  T().bSuperUserMenuSetting = T_N_HISTORY_u32Fetch(FCC("SMSU"), FALSE) != 0;
  s_s32(FCC("SDSS"), 10, N_CHG, nullptr, D_SIGNED32);
  // SA2D is obeyed and followed only with the super user menus on. bSuperUserMenuSetting is also
  // read by s_depthLine, so this step has to come before that one.
  if (T().bSuperUserMenuSetting) {
    s_follow(FCC("SA2D"));
    T().u32AmplitudeAdjust = T_N_HISTORY_u32Fetch(FCC("SA2D"), T().u32AmplitudeAdjust);
  }
  // Comes after the SA2D fetch, so transducer 34 overrides it: 30 with the TVG view and 40
  // without. YST2 still holds the number from before this registration, as s_selectTransducers
  // writes it later. The down zoom window subtracts this adjustment from the down beam's samples.
  if (T_N_HISTORY_u32Fetch(FCC("YST2"), 0) == TRANSDUCER_DI_AMPLITUDE) {
    T().u32AmplitudeAdjust = T().bSelectTvgView ? 30 : 40;
    log_me("[%d]%s: %s mode SSF4 amplitude %d ", __LINE__, "vRegisterDatabaseItems",
           T().bSelectTvgView ? "Clear" : "Max", (int)T().u32AmplitudeAdjust);
  }
  s_u32(FCC("SDSN"), 10, N_CHG);
  s_u32(FCC("SDSG"), 10);
  // Three separate side beam choices. The side zoom window reads SSWU or SSWL in layer 38,
  // depending on the active window, and SSWV in the other layers. The defaults show both beams,
  // the left one and the right one in turn.
  s_u32(FCC("SSWV"), SIDE_BEAM_BOTH, N_CHG);
  s_u32(FCC("SSWU"), SIDE_BEAM_LEFT, N_CHG);
  s_u32(FCC("SSWL"), SIDE_BEAM_RIGHT, N_CHG);
  s_u32(FCC("SSZL"), 0, N_CHG, s_txtZoomLevel);
  SonarViewInfo.u32ZoomLevel = 0;
  s_bool(FCC("SSBL"), FALSE, N_CHG, s_txtFloorhold);
  SonarViewInfo.bFloorholdZoom = FALSE;
}

// The least span of the displayed range for the depth unit; an impossible stored unit is
// replaced by the model's own rather than resetting the unit.
static void s_minimumDepthRange(void)
{
  // Reads the unit back after YUDP has been written, because a restored unit may have won over the
  // default.
  UNIT_TYPE u = (UNIT_TYPE)T_N_HISTORY_u32Fetch(FCC("YUDP"), MODEL_bDomesticModel() ? U_FEET : U_METRES);
  if (u != U_METRES && u != U_FEET && u != U_FATHOMS) {
    UNIT_TYPE fix = MODEL_bDomesticModel() ? U_FEET : U_METRES;
    log_me("[%d]%s: Invalid units %d, using %d", __LINE__, "vRegisterDatabaseItems", (int)u, (int)fix);
    // The replacement goes into the database too, at P_NORMAL, so that other readers of YUDP see
    // the same unit as SonarViewInfo.
    H_DATABASE_bUpdateValueU32(FCC("YUDP"), fix, P_NORMAL);
    u = fix;
  }
  SonarViewInfo.unitsDepth = u;
  // A round span in the chosen unit, each a little over or equal to 3 metres: 3 m, 10 ft (3.05 m)
  // or 2 fathoms (3.66 m). It is converted to the internal unit before it is stored.
  const double span = u == U_METRES ? 3.0 : u == U_FEET ? 10.0 : 2.0;
  SonarViewInfo.fMinDepthRangeDifference = (float)dConvertToInternal(span, D_DEPTH, u);
}

static void s_unitsAndZoom(void)
{
  // The same figure goes into the item and into SonarViewInfo, so change both together.
  const float bottom = (float)s_lengthOf(15.0, U_FEET, 5.0);
  s_float(FCC("SSBR"), bottom, N_CHG, s_txtBottomRange, D_DEPTH);
  SonarViewInfo.fBottomRange = bottom;
  s_s32(FCC("SSZB"), 25, N_CHG, nullptr, D_PERCENT);
  T().s32ZoomBias = 25;
  s_u32(FCC("SSWF"), 140, N_CHG, s_txtWhiteLine);
  const U32 units = MODEL_bDomesticModel() ? U_FEET : U_METRES;
  s_u32(FCC("SUDP"), units, N_NONE, s_txtUnitsDepth, D_UNITS);
  s_u32(FCC("YUDP"), units, N_CHG, s_txtUnitsDepth, D_UNITS);
  static const UNIT_TYPE valid[2] = {U_FEET, U_FATHOMS};
  H_DATABASE_vCheckForValidUnits(FCC("YUDP"), valid, 2, U_FEET);
  // Has to be last here, because it works from the YUDP value that the lines above write and
  // check.
  s_minimumDepthRange();
}

static void s_iceAndStripItems(void)
{
  s_follow(FCC("SUDS"));
  s_u32(FCC("SSSP"), 5, N_CHG, s_txtChartSpeed);
  s_u32(FCC("SICA"), 0);
  s_follow(FCC("YICA"));
  s_u32(FCC("YICR"), 0, N_CHG, nullptr, D_UNKNOWN, P_NORMAL);
  s_u32(FCC("SICR"), 0, N_NONE, nullptr, D_UNKNOWN, P_NORMAL);
  // The value is read back after the default is written, and the menus get both a flag for zero
  // and the number itself.
  const U32 ir = T_N_HISTORY_u32Fetch(FCC("YICR"), 0);
  S_TRANSDUCER_vUpdateICEMenus(1, ir == 0, ir);
  s_u32(FCC("CICZ"), 0, N_CHG);
  s_u32(FCC("SICS"), 0, N_CHG);
  s_u32(FCC("SSRF"), 66, N_CHG);
  s_u32(FCC("SFRW"), 66, N_CHG);
  s_float(FCC("SFRT"), s_bIceMode ? 1.0 : 0.0, N_CHG);
  s_u32(FCC("SSRW"), 0, N_CHG);
  // This and the quad layout below are copied straight from the defaults just written, not
  // fetched.
  SonarViewInfo.u32RTSWidth = 0;
  s_float(FCC("SSRT"), 1.0, N_CHG);
  s_u32(FCC("SZRW"), 66, N_CHG);
  s_float(FCC("SZRT"), s_bIceMode ? 1.0 : 0.0, N_CHG);
  s_u32(FCC("SSQL"), QUAD_LAYOUT_HORIZONTAL, N_CHG);
  SonarViewInfo.eQuadLayout = QUAD_LAYOUT_HORIZONTAL;
  // The one item in this registration followed with N_CHG_INV.
  s_follow(FCC("IDEP"), N_CHG_INV);
  s_valueU32(FCC("CSCH"), 480, P_UNOWNED, N_CHG);
  s_valueU32(FCC("CSCW"), 400, P_UNOWNED, N_CHG);
  s_valueU32(FCC("YSWA"), 0, P_UNOWNED, N_CHG);
  s_valueU32(FCC("SDBW"), 2, P_UNOWNED, N_CHG);
  s_followAll({FCC("YTVG"), FCC("ISPD")});
  // Eight miles an hour is converted once, and the item and the task's own alarm speed get the
  // same number.
  const float eightMph = (float)dConvertToInternal(8.0, D_SPEED, U_MPH);
  s_float(FCC("SSAS"), eightMph, N_CHG, nullptr, D_SPEED, P_NORMAL);
  T().dbfSpeedAlarm = eightMph;
}

static void s_beamSelection(void)
{
  s_u32(FCC("SSSV"), 1, N_NONE, s_txtBeamSelect);
  s_u32(FCC("YSSV"), 1, N_CHG_UPD, s_txtBeamSelect);
  // Taken from YSSV and not from SSSV. Both get the default 1, but only YSSV is subscribed and it
  // may hold a restored choice.
  s_beamSelect = T_N_HISTORY_u32Fetch(FCC("YSSV"), 1);
}

static void s_360SourceMode(void)
{
  // Must be set before s_selectTransducers, which branches on it. No default is written for SSPM,
  // and a missing item counts as mode 0. Mode 2 is the one that shows the extra menu entry.
  T().u32Zorb360Mode = T_N_HISTORY_u32Fetch(FCC("SSPM"), 0);
  s_followAll({FCC("SSPM"), FCC("SSMS")});
  if (T().u32Zorb360Mode == 2) log_me("[%d]%s: show forget 360 menu", __LINE__, "vRegisterDatabaseItems");
  vMenuZorb360Mode(T().u32Zorb360Mode == 2);
}

// ---- transducer selection ----

static void s_chooseLocalTransducer(U32 mode)
{
  // A forced registration in mode 0 starts again from SSTD, or from the default transducer if that
  // is 0, and marks each slot as updated. In the other cases the stored choice in SSTS is kept.
  U32 local;
  if (s_bForced && mode == 0) {
    for (BOOLEAN& b : s_bTransducerUpdated) b = TRUE;
    local = T_N_HISTORY_u32Fetch(FCC("SSTD"), 0);
    if (local == 0) local = S_TRANSDUCER_u32GetDefaultTransducer();
  } else {
    local = T_N_HISTORY_u32Fetch(FCC("SSTS"), 0);
  }
  // The loop includes both ends, so the 2D slot, the SI slot and whatever lies between them start
  // with the same transducer.
  for (U32 slot = SONAR_SLOT_2D; slot <= SONAR_SLOT_SI; slot++) s_db_TransducerSelectArray[slot] = local;
  s_u32LocalTransducer = local;
  // Only the low byte names the transducer for the source lookup: 0x0122 is looked up as 0x22,
  // which is 34. The full number stays in s_u32LocalTransducer.
  s_db_SonarElementSelect = S_TRANSDUCER_u32GetSonarSources(local & 0xFF);
  U32 detected360 = 0;
  BOOLEAN valid = FALSE;
  // Sources of the number in SSMS are added only when defaults are forced, the mode is 0, SSTD is
  // 0 and SSMS is valid. They are ORed in, so the local transducer's own sources stay.
  if (s_bForced && mode == 0 && T_N_HISTORY_u32Fetch(FCC("SSTD"), 0) == 0 &&
      H_DATABASE_bFetchU32(FCC("SSMS"), &detected360, &valid, nullptr) && valid)
    s_db_SonarElementSelect |= S_TRANSDUCER_u32GetSonarSources(detected360 & 0xFF);
}

// Not a plain getter. Outside simulation and point of sale, an ITXD that is missing, 0 or all ones
// clears both the local transducer and the source selection, and the writes that follow in
// s_selectTransducers see those zeros.
static U32 s_sourceMask(U32 state)
{
  if (state == STATE_SIMULATION || state == STATE_POINT_OF_SALE) return s_db_SonarElementSelect;
  U32 itxd = 0;
  if (!H_DATABASE_bFetchU32(FCC("ITXD"), &itxd, nullptr, nullptr) || itxd == 0xFFFFFFFFu || itxd == 0) {
    s_u32LocalTransducer = 0;
    s_db_SonarElementSelect = 0;
    return 0;
  }
  return s_db_SonarElementSelect;
}

static void s_writeSlot(FOURCHARID key, U32 id) { s_u32(key, id, N_NONE, s_txtConnectedTransducer); }

static void s_imagingSlots(U32 mode, U32 state)
{
  const U32 sel = s_db_SonarElementSelect, local = s_u32LocalTransducer;
  // Mode 1 puts 38 in YST3 whatever the local transducer can do. Otherwise the local number is
  // used if it has the SI source, and 0 if not.
  const U32 yst3 = mode == 1 ? (U32)TRANSDUCER_360_REMOTE : (sel & SONAR_SOURCE_BIT_SI) ? local : 0;
  log_me("[%d]%s: update YST3 to %d\n", __LINE__, "vRegisterDatabaseItems", (int)yst3);
  s_writeSlot(FCC("YST3"), yst3);
  if (sel & SONAR_SOURCE_BIT_DI) {
    log_me("[%d]%s: update YST2 to %d\n", __LINE__, "vRegisterDatabaseItems", (int)local);
    s_writeSlot(FCC("YST2"), local);
  } else {
    // YST3 is read back after the write above, so the order of the two slots matters. Say number 9
    // had the SI bit but no DI bit: with forced defaults YST2 also becomes 9, otherwise it becomes
    // 0. The remote number 38 is not copied across.
    const U32 side = T_N_HISTORY_u32Fetch(FCC("YST3"), 0);
    s_writeSlot(FCC("YST2"), (s_bForced && side != 0 && side != TRANSDUCER_360_REMOTE) ? side : 0);
  }
  // Without the 360 bit YST4 is left untouched; it is not set to 0.
  if (sel & SONAR_SOURCE_BIT_360)
    s_writeSlot(FCC("YST4"), (state == STATE_SIMULATION || state == STATE_POINT_OF_SALE) ? TRANSDUCER_360 : 0);
  // Fetched before the branches below can write SSCS. Modes 1 and 2 set it to 1 only if it held no
  // valid non-zero value, so an earlier choice is kept, while mode 0 resets it.
  const BOOLEAN chosen = T_N_HISTORY_u32FetchValid(FCC("SSCS"), 0) != 0;
  if (mode == 0) {
    s_u32(FCC("SSMS"), 0, N_NONE, nullptr, D_UNSIGNED32, P_NORMAL);
    s_valueU32(FCC("IMSL"), 0, P_NORMAL);
    s_u32(FCC("SSCS"), 0, N_NONE, nullptr, D_UNSIGNED32, P_NORMAL);
  } else if (mode == 1 || mode == 2) {
    if (mode == 1) s_u32(FCC("SSMS"), TRANSDUCER_360_REMOTE, N_NONE, nullptr, D_UNSIGNED32, P_NORMAL);
    s_valueU32(FCC("IMSL"), mode == 1 ? 1 : 0, P_NORMAL);
    if (!chosen) s_u32(FCC("SSCS"), 1, N_NONE, nullptr, D_UNSIGNED32, P_NORMAL);
  }
}

// Order matters. The choice is made, the task waits, SSTS and SSES are written from the choice,
// and only then does s_sourceMask check ITXD. YST1, the imaging slots and LSTS come after that
// check, so with no usable ITXD they are based on zeros while SSTS keeps the chosen number.
static void s_selectTransducers(U32 state)
{
  const U32 mode = T().u32Zorb360Mode;
  s_chooseLocalTransducer(mode);
  s_pfnSleep(TRANSDUCER_SETTLE_MS);
  // In mode 1 the local transducer drops to 0 but the source selection stays, so SSTS, YST1 and
  // LSTS are written as 0 while SSES still lists the sources.
  if (mode == 1) s_u32LocalTransducer = 0;
  s_u32(FCC("SSTS"), s_u32LocalTransducer, N_NONE, s_txtConnectedTransducer);
  s_u32(FCC("SUST"), 1);
  s_u32(FCC("SSES"), s_db_SonarElementSelect, N_NONE, s_txtConnectedTransducer);
  const U32 mask = s_sourceMask(state);
  s_writeSlot(FCC("YST1"), (mask & SONAR_SOURCE_BIT_2D) ? s_u32LocalTransducer : 0);
  // Ice mode writes only YST1; the other slots keep what they held.
  if (!s_bIceMode) s_imagingSlots(mode, state);
  s_u32(FCC("LSTS"), s_u32LocalTransducer, N_NONE, s_txtConnectedTransducer, D_UNKNOWN, P_NORMAL);
  T_N_HISTORY_vSetCompositeDIMode();
}

static void s_transducerItems(void)
{
  // On a first registration the slots are subscribed after s_selectTransducers has filled them, so
  // those writes come before the registrations made here.
  s_follow(FCC("LSTS"));
  s_follow(FCC("SSTS"), N_CHG_UPD);
  s_followAll({FCC("YST1"), FCC("YST2"), FCC("YST3"), FCC("YST4"), FCC("SSMS"), FCC("SSCS")});
  s_followAll({FCC("ENPM"), FCC("ELPM"), FCC("ECPM")});
  s_u32(FCC("M36P"), 2400, N_NONE, nullptr, D_UNKNOWN, P_NORMAL);
  s_u32(FCC("YSPL"), 1, N_CHG);
  s_follow(FCC("Y36T"), N_CHG_UPD);
  s_followAll({FCC("Y36R"), FCC("YMSC")});
}

static void s_ranges(void)
{
  const double si = s_lengthOf(100.0, U_FEET, 30.0), sweep = s_lengthOf(80.0, U_FEET, 25.0);
  s_float(FCC("SSSR"), si, N_CHG, s_txtSIRange, D_DISTANCE_SHORT);
  s_float(FCC("SSDR"), si, N_NONE, s_txtSIRange, D_DISTANCE_SHORT);
  s_float(FCC("YSSR"), si, N_CHG, s_txtSIRange, D_DISTANCE_SHORT);
  s_float(FCC("SASR"), sweep, N_NONE, s_txt360Range, D_DISTANCE_SHORT);
  s_float(FCC("YASR"), sweep, N_CHG, s_txt360Range, D_DISTANCE_SHORT);
  // Uses the range now in the database, which can be a restored one, and the menu's offset entry
  // is set from that figure.
  s_fSIRange = T_N_HISTORY_fFetch(FCC("YSSR"), (float)si);
  vMenuSideScanRangeOffset(s_fSIRange >= MIN_SIDE_RANGE_FOR_OFFSETS_METRES);
  s_float(FCC("SIOL"), 0.0, N_CHG, s_txtSIRange, D_DEPTH);
  s_float(FCC("SIOR"), 0.0, N_CHG, s_txtSIRange, D_DEPTH);
}

static void s_splitViews(void)
{
  const BOOLEAN open = !s_bIceMode;
  s_bool(FCC("SVS2"), open, N_NONE, s_txtSI2DView);
  // SI/SI and DI/SI start disabled in open water as well; the other enables in this function
  // follow the ice flag.
  s_bool(FCC("SVSH"), FALSE, N_NONE, s_txtSISIView);
  s_bool(FCC("SVDH"), open, N_NONE, s_txtSIDIView);
  s_bool(FCC("SSDH"), open, N_NONE, s_txtSI2DDIView);
  s_bool(FCC("SVDS"), FALSE, N_NONE, s_txtDISIView);
  s_bool(FCC("SV2D"), open, N_NONE, s_txtDI2DView);
  s_bool(FCC("SVPD"), open, N_NONE, s_txt360View);
  s_bool(FCC("SVPH"), open, N_NONE, s_txt360View);
  s_bool(FCC("SVDZ"), open, N_NONE, s_txtDISI2DView);
  s_s32(FCC("SZS2"), 30, N_CHG);
  s_s32(FCC("SZSH"), 50, N_CHG);
  s_s32(FCC("SZDH"), 50, N_CHG);
  s_s32(FCC("SZDS"), 30, N_CHG);
  s_s32(FCC("SZFZ"), 62, N_NONE, nullptr, D_UNKNOWN, P_NORMAL);
  s_s32(FCC("SZGZ"), 62, N_NONE, nullptr, D_UNKNOWN, P_NORMAL);
  s_s32(FCC("SZHZ"), 62, N_NONE, nullptr, D_UNKNOWN, P_NORMAL);
  // The down zoom window reads SZD2, SZD3 and SZC1 as percentages of the pane when it works out
  // which ping lies under the cursor. With 50 its width is scaled by 100 / (100 - 50) = 2.
  s_s32(FCC("SZD2"), 50, N_CHG);
  s_s32(FCC("SZD3"), 50, N_CHG);
  s_s32(FCC("SZC1"), 30);
  s_s32(FCC("SZC2"), 30, N_CHG);
  s_s32(FCC("SZC4"), 30, N_CHG);
  s_s32(FCC("SZDZ"), 30, N_CHG);
  s_follow(FCC("SZCS"));
}

static void s_displayItems(void)
{
  s_u32(FCC("SSDL"), 3, N_CHG, s_txtDepthLines);
  SonarViewInfo.u32DepthLines = 3;
  s_bool(FCC("SSFI"), FALSE, N_NONE, s_txtFintrace);
  s_bool(FCC("YSFI"), FALSE, N_CHG, s_txtFintrace);
  SonarViewInfo.bFishID = FALSE;
  s_u32(FCC("SSFA"), 0, N_NONE, s_txtFishAlarm);
  s_u32(FCC("YSFA"), 0, N_CHG, s_txtFishAlarm);
  s_float(FCC("CSPD"), 30.0, N_CHG, nullptr, D_DEPTH, P_UNOWNED);
  s_u32(FCC("SSZW"), 320, N_CHG);
  // Keep equal to the SSZW default on the line above.
  T().u32UnZoomedWidth = 320;
  s_splitViews();
  s_followAll({FCC("CVEW"), FCC("CVAS"), FCC("CSBP"), FCC("CCST"), FCC("CPTS"), FCC("CPFL"), FCC("CPF2"),
               FCC("CPFS")});
}

static void s_360Items(void)
{
  s_bool(FCC("MSSC"), FALSE, N_CHG_UPD, s_txt360View);
  s_bool(FCC("MSSD"), FALSE, N_CHG_UPD, s_txt360View);
  s_bool(FCC("SMVW"), FALSE, N_NONE, nullptr, P_NORMAL);
  // The first write gives the item its attributes at P_NORMAL. This one forces the value to FALSE
  // at the top priority, over a restored value, and the semaphore is signalled after it.
  H_DATABASE_bUpdateValueBoolean(FCC("SMVW"), FALSE, P_HIGHEST);
  L_SEMA_Signal(SEMA_NVRAM_UPDATE);
  s_u32(FCC("IMSS"), 0);
  s_u32(FCC("IMSL"), 0);
  s_u32(FCC("YMSE"), 0, N_CHG);
  s_u32(FCC("SSPB"), 3, N_CHG);
  s_u32(FCC("YSPS"), 4, N_CHG);
  s_u32(FCC("SSPS"), 4, N_CHG);
  s_u32(FCC("SSPO"), 1, N_CHG);
  s_u32(FCC("PPIZ"), 0);
  s_float(FCC("SADS"), 0.0, N_CHG_UPD, nullptr, D_SPEED);
  s_float(FCC("YADS"), 0.0, N_CHG_UPD, nullptr, D_SPEED);
  s_u32(FCC("SMDD"), 8, N_CHG, s_txt360Depth);
  s_bool(FCC("SRNG"), TRUE, N_CHG);
  s_bool(FCC("SMSB"), TRUE, N_CHG);
  // Five ninths of the quarter in whole numbers: with 400 steps it is 4000 / 18 = 222, and Y36B
  // gets 444. The quarter is given a non-zero value at the start of the registration, without
  // which both would be 0.
  const S32 first = (S32)(10 * T().u32PPIQuarter / 18);
  s_s32(FCC("Y36A"), first, N_NONE, nullptr, D_UNKNOWN, P_NORMAL);
  s_s32(FCC("Y36B"), 2 * first, N_NONE, nullptr, D_UNKNOWN, P_NORMAL);
  s_s32(FCC("SMHL"), 0, N_NONE, nullptr, D_SIGNED32);
  s_s32(FCC("YMHL"), 0, N_CHG, nullptr, D_SIGNED32);
  s_u32(FCC("MHLE"), 0, N_CHG, nullptr, D_UNSIGNED32);
  s_bool(FCC("MAVG"), FALSE, N_CHG);
  s_bool(FCC("SARM"), FALSE, N_CHG_UPD);
  s_followAll({FCC("YSBM"), FCC("YMRR")});
  s_followAll({FCC("YASS"), FCC("YMSS"), FCC("MSSS"), FCC("YQSS"), FCC("YISS"), FCC("YISR"), FCC("YISO"),
               FCC("YQSO"), FCC("YQSR")},
              N_CHG_UPD);
  s_followAll({FCC("YBMT"), FCC("YMSM"), FCC("YBT2"), FCC("YMSO"), FCC("MBMS")});
}

static void s_360SplitViews(void)
{
  const BOOLEAN open = !s_bIceMode;
  s_s32(FCC("SZP2"), 40, N_CHG);
  s_bool(FCC("SVP2"), open, N_NONE, s_txt3602DView);
  s_s32(FCC("SZPC"), 40, N_CHG);
  s_bool(FCC("SVP3"), open, N_NONE, s_txt360ChartView);
  s_s32(FCC("SZP4"), 40, N_CHG);
  s_bool(FCC("SVP4"), open, N_NONE, s_txt360DIView);
  s_s32(FCC("SZP5"), 40, N_CHG);
  s_bool(FCC("SVP5"), open, N_NONE, s_txt3602DDIView);
}

static void s_depthLine(void)
{
  // Without the super user menus the line is off and SDLN is neither created nor followed, so a
  // later change to it isn't reported through this registration.
  if (!T().bSuperUserMenuSetting) {
    T().bDrawDepthLine = FALSE;
    return;
  }
  BOOLEAN on = TRUE;
  // Creates the item as TRUE only if it can't be fetched; an existing setting is used as it
  // stands.
  if (!H_DATABASE_bFetchBoolean(FCC("SDLN"), &on, nullptr, nullptr)) {
    s_bool(FCC("SDLN"), TRUE);
    on = TRUE;
  }
  T().bDrawDepthLine = on;
  s_follow(FCC("SDLN"));
}

static void s_chirpItems(void)
{
  // Only forced defaults clear the terrain modes. Otherwise the task's present modes are what the
  // two items are offered as defaults.
  if (s_bForced) T().bTerrainMode = T().bSweepTerrainMode = FALSE;
  s_bool(FCC("SITM"), T().bTerrainMode, N_CHG);
  s_bool(FCC("SMTM"), T().bSweepTerrainMode, N_CHG);
  s_bool(FCC("SCFB"), TRUE, N_CHG, s_txtFrequencyLabel);
  s_s32(FCC("SCMC"), 0, N_CHG, s_txtMediumOffset, D_SIGNED32);
  s_s32(FCC("SCLS"), 0, N_CHG, s_txtLowOffset, D_SIGNED32);
  s_s32(FCC("SCHS"), 0, N_CHG, s_txtHighOffset, D_SIGNED32);
  s_followAll({FCC("SCIC"), FCC("SCJC")});
  s_bool(FCC("SCDW"), FALSE);
  s_bool(FCC("SCIW"), FALSE);
  // The frequency items in this list and the next are subscribed without a default being written
  // for them here.
  s_followAll({FCC("SCFE"), FCC("SCFT"), FCC("SCLL"), FCC("SCLU"), FCC("SCML"), FCC("SCMU"), FCC("SCTL"),
               FCC("SCTU"), FCC("SCHL"), FCC("SCHU"), FCC("SCIE"), FCC("SCJE"), FCC("SC2L"), FCC("SC2U"),
               FCC("SC4L"), FCC("SC4U"), FCC("SC8L"), FCC("SC8U"), FCC("SC1L"), FCC("SC1U"), FCC("SCAL"),
               FCC("SCAU"), FCC("SCBL"), FCC("SCBU"), FCC("SCEL"), FCC("SCEU"), FCC("SCFL"), FCC("SCFU"),
               FCC("SM1L"), FCC("SM1U"), FCC("SM4L"), FCC("SM4U"), FCC("SCF1"), FCC("SCF2"), FCC("SCF3"),
               FCC("SCF4"), FCC("SCF5"), FCC("SCF6")});
  s_followAll({FCC("YCF1"), FCC("YCF2"), FCC("YCF3"), FCC("YCF4"), FCC("YCF5"), FCC("YCF6"), FCC("YCFE"),
               FCC("YCIE"), FCC("YCJE"), FCC("YCFT"), FCC("YCLL"), FCC("YCLU"), FCC("YCML"), FCC("YCMU"),
               FCC("YCTL"), FCC("YCTU"), FCC("YCHL"), FCC("YCHU"), FCC("YC2L"), FCC("YC2U"), FCC("YC4L"),
               FCC("YC4U"), FCC("YC8L"), FCC("YC8U"), FCC("YC1L"), FCC("YC1U"), FCC("YCAL"), FCC("YCAU"),
               FCC("YCBL"), FCC("YCBU"), FCC("YCEL"), FCC("YCEU"), FCC("YCFL"), FCC("YCFU"), FCC("YM1L"),
               FCC("YM1U"), FCC("YM4L"), FCC("YM4U")});
}

static void s_dataBoxesAndGamma(void)
{
  // Uses the local transducer as s_selectTransducers left it, which is 0 in mode 1 or when ITXD
  // was not usable.
  S_TRANSDUCER_vUpdateBeamSelect(s_u32LocalTransducer);
  // Falls back to the present option if the item is missing. The zoom windows depend on it: option
  // 2 shifts their geometry to leave room for the data boxes.
  s_eDataBoxOption = T_N_HISTORY_u32Fetch(FCC("SDBO"), s_eDataBoxOption);
  s_followAll({FCC("SDBO"), FCC("SIS1"), FCC("SIS2"), FCC("SIS3"), FCC("SIS4"), FCC("SIS5"), FCC("SC50"),
               FCC("SC51"), FCC("SC52"), FCC("SC53"), FCC("SC54")});
  if (s_bForced) T_N_HISTORY_vSetDIBeamBlend();
  T().u32MaxDI = T_N_HISTORY_u32Fetch(FCC("SMDI"), T().u32MaxDI);
  s_follow(FCC("YMDI"));
  s_u32(FCC("SSGC"), 0, N_CHG);
  s_u32(FCC("SDGC"), 0, N_CHG);
  s_u32(FCC("SMGC"), 1, N_CHG);
}

static void s_publishMailbox(void)
{
  // A TRUE result from this write is taken to mean that TSMG already belonged to someone else, and
  // the unit is reset after the error is logged.
  if (H_DATABASE_bUpdateEverythingU32(FCC("TSMG"), M_HISTORY, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE)) {
    ERROR_error(__FILE__, __LINE__, "Somebody else registered the Sonar History Task Mailbox");
    U_RESET_vReset(FALSE, FALSE);
  }
  // Sent last, once the subscriptions are in place, so that the task is told about the registered
  // items, including those whose local copies were filled from defaults.
  H_DATABASE_vSendMailboxAllRegisteredItems(M_HISTORY);
}

void T_N_HISTORY_vRegisterDatabaseItems(BOOLEAN bForceFactoryDefaults)
{
  s_bForced = bForceFactoryDefaults;
  // Forced defaults are written at the stronger P_NORMAL. Otherwise the weaker default priority
  // lets restored settings refuse the write.
  s_P = bForceFactoryDefaults ? P_NORMAL : P_DEFAULT_SETTING;
  if (bForceFactoryDefaults) T_N_HISTORY_tTask.bTransducerChanged = TRUE;
  // 1600 steps to the full turn, hence 400 to a quarter. It must be non-zero before s_360Items
  // derives its two angles from it.
  if (T().u32PPIQuarter == 0) T().u32PPIQuarter = 1600 / 4;
  const U32 state = s_waitForSystemState();
  // From here on the steps depend on each other: ice mode feeds nearly all of them, the super user
  // flag set with the down imaging items feeds the depth line, and the 360 mode and transducer
  // choice feed the data box step. Publishing the mailbox has to stay at the end.
  s_u32SystemState = state;
  s_iceMode(state);
  s_viewEnables();
  s_imagingAndPalette();
  s_downriggerItems();
  s_2DItems();
  s_downImagingAmplitude();
  s_unitsAndZoom();
  s_iceAndStripItems();
  s_beamSelection();
  s_360SourceMode();
  s_selectTransducers(state);
  s_transducerItems();
  s_ranges();
  s_displayItems();
  s_360Items();
  s_follow(FCC("SLNG"));
  T().u32Language = T_N_HISTORY_u32Fetch(FCC("SLNG"), T().u32Language);
  s_360SplitViews();
  s_depthLine();
  s_chirpItems();
  s_dataBoxesAndGamma();
  s_publishMailbox();
}

// Passing null puts the real clock sleep back.
void T_N_HISTORY_vSetSleepForTest(void (*pfnSleep)(TICKS ticks)) { s_pfnSleep = pfnSleep ? pfnSleep : L_CLOCK_Sleep; }
