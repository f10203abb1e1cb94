// The sonar history task's reactions to its settings items: grey-scale and colour tables,
// window layout, depth and zoom ranges, strip widths, and the shared redraw steps. Reactions of
// the transducer and source, CHIRP, 360 and notice items are handed to their own modules.
#include <initializer_list>

#include "g_color.h"
#include "h_database.h"
#include "l_mbox.h"
#include "l_mutex.h"
#include "l_sema.h"
#include "l_utils.h"
#include "s_transducer.h"
#include "t_n_history_int.h"
#include "t_n_history_izoom.h"
#include "t_n_history_task.h"
#include "t_n_history_task_nbr.h"
#include "t_n_ping_depth.h"
#include "t_info.h"
#include "t_n_history_fetch.h"
#include "t_startup.h"
#include "u_convert.h"
#include "u_menu.h"
#include "u_view.h"

enum { DI_GAIN_TRANSDUCER = 15, DI_AMPLITUDE_TRANSDUCER = 34, PROBE_CONNECTED = 2, GREY_DEFAULT_GAMMA = 10 };
// Bit positions within u32SupportedBeams, tested by s_frequencyAccepted.
enum { BEAM_BIT_SSF3 = 12, BEAM_BIT_SSF5_A = 11, BEAM_BIT_SSF5_B = 20 };

static HISTORY_TASK_STATE& T(void) { return T_N_HISTORY_tTask; }

static bool s_in(LAYER_ID v, std::initializer_list<int> views)
{
  for (int x : views)
    if (v == x) return true;
  return false;
}

static float s_asFloat(U32 u32Value)
{
  // Items arrive as 32 raw bits. For a float item those bits are the float itself, so they are
  // reinterpreted here and not converted as a number.
  DB_DATA_TYPE d = {};
  d.u32Val = u32Value;
  return d.fVal;
}

// Clamps before narrowing, since a plain cast would turn 180 into -76.
static S8 s_clampS8(S32 v) { return (S8)(v < -128 ? -128 : v > 127 ? 127 : v); }

static bool s_isZoomView(LAYER_ID v)
{
  return s_in(v, {SONAR_ZOOM_VIEW_PRIORITY, SONAR_ZOOM_ICE_VIEW_PRIORITY, SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY});
}

static bool s_isDualBeamView(LAYER_ID v)
{
  return s_in(v, {SONAR_DUAL_BEAM_VIEW_PRIORITY, SONAR_DUAL_BEAM_ICE_VIEW_PRIORITY});
}

// Decides, among other uses, whether a changed depth range also has to refresh the side range in
// s_rangeFollowUp.
BOOLEAN T_N_HISTORY_bIsSideImagingViewSet(LAYER_ID v)
{
  return s_in(v, {SONAR_SIDEVIEW, SONAR_SIDEVIEW_AND_DOWN, SONAR_SIDESCAN_PLUS_2D_PRIORITY,
                  SONAR_2D_PLUS_SI_VIEW_PRIORITY, DOWNSCANVUE_PLUS_SIDESCAN_VIEW_PRIORITY,
                  SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY, DOWNSCANVUE_PLUS_SIDESCAN_PLUS_2D_VIEW_PRIORITY,
                  SI_ON_TOP_AND_DI_ON_BOTTOM_VIEW_PRIORITY, SI_ON_TOP_AND_2D_DI_ON_BOTTOM_VIEW_PRIORITY,
                  CHART_PLUS_SI_VIEW_PRIORITY, CHART_PLUS_SIDESCAN_VIEW_PRIORITY,
                  CHART_PLUS_2D_PLUS_SIDESCAN_VIEW_PRIORITY, CHART_ON_LEFT_PLUS_SI_DI_ON_RIGHT_VIEW_PRIORITY,
                  SONAR_PPI_DISPLAY_VIEW_PRIORITY, SONAR_PPI_DISPLAY_HALF_VIEW_PRIORITY,
                  SONAR_PPI_PLUS_2D_VIEW_PRIORITY, SONAR_PPI_PLUS_CHART_VIEW_PRIORITY, SONAR_PPI_PLUS_DI_VIEW_PRIORITY,
                  SONAR_PPI_PLUS_2D_PLUS_DI_VIEW_PRIORITY});
}

// ---- shared steps ----

static void s_marking(void) { vTriggerAllTotalScreenUpdate(); }

// The flags are set before the signal, so a task woken by it already finds the work marked.
void T_N_HISTORY_vRedrawRequest(void)
{
  vTriggerAllTotalScreenUpdate();
  bForceResample = TRUE;
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

void T_N_HISTORY_vRecalculate2DGrayScale(void)
{
  // The stored gamma is a full 32-bit item, but the table routine takes one byte, so only the low
  // byte is passed on.
  S_GRAYSCALE_vRecalulateGrayScaleTable(&StandardBeamGrayScaleTable, T().u8FullScreenSensitivity200kHz,
                                        (U8)(T().u32SonarGamma & 0xFF), T().u8ContrastDL, SonarViewInfo.BottomView,
                                        T().u8DerudAdizLevel, 0);
}

void T_N_HISTORY_vRecalculateSideGrayScale(void)
{
  // Side, down and sweep pictures all go through this one call with their own colour and gamma
  // items. The last argument of the table routine tells the side tables (0) from the sweep tables
  // (1).
  T_N_HISTORY_vSetSonarColorTable(T().u32SIColor, T().u32SIGammaCorrection);
  T_N_HISTORY_bCalculateSideScanvueGrayScaleTable(s_s32SideScanSensitivity, (U8)s_u32SideScanGamma,
                                                  (U8)s_u32SideScanContrast, 0);
  // The side zoom window shows the same echoes, so it has to be refilled with the new tables.
  SiZoomWin.bForceUpdate = TRUE;
}

BOOLEAN T_N_HISTORY_bCalculateDownScanvueGrayScaleTable(void)
{
  T_N_HISTORY_vSetSonarColorTable(T().u32DIColor, T().u32DIGammaCorrection);
  const S32 s = T().s32DownScanvueSensitivity;
  const U8 gamma = (U8)T().u32DownScanvueGamma, contrast = (U8)T().u32DownScanvueContrast;
  // SSF1 fills each of the imaging tables with its own index, while any other frequency uses table
  // 0 alone. A change of YDIF therefore has to rebuild them.
  if (T().fcidDIFreq == FCC("SSF1")) {
    // The setting is offset by 10 to make it unsigned: -4 becomes 6. Anything below -10 stays at 0
    // instead of wrapping to a high sensitivity.
    const U8 sensitivity = s < -10 ? 0 : (U8)((s + 10) & 0xFF);
    for (U32 i = 0; i < NUM_IMAGING_TABLES; i++)
      S_GRAYSCALE_vRecalulateGrayScaleTable(&DownScanvueGrayScaleTable[i], sensitivity, gamma, contrast,
                                            POST_PROCESS_SIDESCAN, (U8)i, GRAYSCALE_FLAGS_DOWN_SLICE);
  } else {
    S_GRAYSCALE_vRecalulateGrayScaleTable(&DownScanvueGrayScaleTable[0], (U8)((s + 10) & 0xFF), gamma, contrast,
                                          POST_PROCESS_SIDESCAN, 0, GRAYSCALE_FLAGS_DOWN);
  }
  DiZoomWin.bForceUpdate = TRUE;
  return TRUE;
}

// Rebuilds the tables without asking for a redraw. T_N_HISTORY_vRecalculateSweepGrayScale adds the
// display reset and the wake-up.
void T_N_HISTORY_vRebuildSweepGrayScaleTables(void)
{
  T_N_HISTORY_vSetSonarColorTable(T().u32SweepscanColor, T().u32Zorb360GammaCorrection);
  T_N_HISTORY_bCalculateSideScanvueGrayScaleTable(s_s32SweepScanSensitivity, (U8)s_u32SweepScanGamma,
                                                  (U8)s_u32SweepScanContrast, 1);
}

void T_N_HISTORY_vRecalculateSweepGrayScale(void)
{
  T_N_HISTORY_vRebuildSweepGrayScaleTables();
  // Set before the signal, so the woken view finds the reset request.
  T().bPPIDisplayReset = TRUE;
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

static void s_rangeFollowUp(void)
{
  // Expects window 0 to be calculated already, because the zoom band, the side range and the split
  // range are all taken from it. A view gets just one of the three.
  if (s_isZoomView(CurrentView))
    vSetupZoomRange(TRUE, FALSE);
  else if (T_N_HISTORY_bIsSideImagingViewSet(CurrentView))
    vSetSideBeamRange(TRUE);
  else if (s_isDualBeamView(CurrentView))
    vSetSplitSonarRange();
  // The range under the cursor has moved, so its depth is worked out again.
  if (s_bCursorActive) vUpdateCursorDepthHorizScroll();
}

// ---- grey scale, colour and picture items ----

// A frequency the model's beams cannot give is not taken.
static bool s_frequencyAccepted(U32 freq)
{
  const U32 beams = T().u32SupportedBeams;
  if (freq == FCC("SSF3")) return (beams >> BEAM_BIT_SSF3) & 1;
  // Either of two beams can give SSF5, so one set bit is enough. For SSF3 there is a single bit.
  if (freq == FCC("SSF5")) return ((beams >> BEAM_BIT_SSF5_A) & 1) || ((beams >> BEAM_BIT_SSF5_B) & 1);
  return true;
}

static void s_amplitudeRule(void)
{
  // Without a stored YST2 there is no transducer to judge by, and the amplitude keeps its value.
  if (T().bZorbImagingCapable || H_DATABASE_bFetchU32(FCC("YST2"), nullptr, nullptr, nullptr) == FALSE) return;
  if (T_N_HISTORY_u32Fetch(FCC("YST2")) != DI_AMPLITUDE_TRANSDUCER) return;
  const BOOLEAN tvg = T().bSelectTvgView;
  const bool ssf1 = s_fcidSIFreq == FCC("SSF1");
  // Maximum mode lies 10 above clear mode, and SSF1 lies 10 above the other frequencies: clear
  // with SSF1 gives 40, maximum with SSF1 gives 50. The flag and the frequency must be stored
  // before this runs.
  T().u32AmplitudeAdjust = ssf1 ? (tvg ? 40 : 50) : (tvg ? 30 : 40);
  log_me(ssf1 ? "[%d]%s: %s mode SSF1 amplitude %d " : "[%d]%s: %s mode SSF4 amplitude %d ", __LINE__,
         "vHandleNewData", tvg ? "Clear" : "Max", (int)T().u32AmplitudeAdjust);
}

static void s_set2DSensitivity(U32 v)
{
  // The TVG view in ice mode adds 4 to the setting, so 10 is used as 14. The sum is cut to a byte.
  T().u8FullScreenSensitivity200kHz = (U8)(v + ((T().bSelectTvgView && s_bIceMode) ? 4 : 0));
}

// A contrast change puts its gamma back to the default, in the item too.
static void s_resetGamma(U32* pGamma, FOURCHARID gammaKey)
{
  // With the gamma already at its default the item is not written again, which spares a needless
  // update.
  if (*pGamma == GREY_DEFAULT_GAMMA) return;
  *pGamma = GREY_DEFAULT_GAMMA;
  H_DATABASE_bUpdateValueU32(gammaKey, GREY_DEFAULT_GAMMA, P_NORMAL);
}

static void s_paletteChanged(void)
{
  T_N_HISTORY_vSet2DColorTable(T_N_HISTORY_u32Fetch(FCC("SPAL"), 1));
  T_N_HISTORY_vRecalculate2DGrayScale();
  // The stored colour columns hold colours of the old palette, so both the main and the zoom
  // columns are wiped to the background before the redraw.
  for (U32 c = 0; c < 2; c++)
    for (U32 i = 0; i < COLOR_COLUMN_LENGTH; i++) s_aColorColumnMain[c][i] = s_aColorColumnZoom[c][i] = BackGroundColor;
  T_N_HISTORY_vRedrawRequest();
}

static void s_tvgViewChanged(U32 v)
{
  // Stored first, because the sensitivity offset and the amplitude rule below both read it.
  T().bSelectTvgView = v != 0;
  // The setting is read afresh because the value in use may already contain the ice offset, which
  // would then be added twice.
  s_set2DSensitivity(T_N_HISTORY_u32Fetch(FCC("SSS2"), T().u8FullScreenSensitivity200kHz));
  s_amplitudeRule();
  T_N_HISTORY_vRecalculate2DGrayScale();
  T_N_HISTORY_vRedrawRequest();
}

static void s_sideBeamGain(S32 v)
{
  T().db_s32SidebeamSensitivity = v;
  const U8 di = S_TRANSDUCER_u8CurrentTransducer(1);
  // Other transducers get no gain. With this one a setting of 10 gives 80, while 20 would give 130
  // and is held at 127.
  s_sBeamInfo[BEAM_LOW_FREQUENCY].s8Gain = di == DI_GAIN_TRANSDUCER ? s_clampS8(5 * v + 30) : 0;
  // The gain shows only while the current transducer is the one selected in the DI slot; otherwise
  // no redraw is needed.
  if (di == s_db_TransducerSelectArray[SONAR_SLOT_DI]) T_N_HISTORY_vRedrawRequest();
}

static void s_lowFrequencyGain(bool b50, S32 v)
{
  (b50 ? s_s8RelativeGainSetting50kHz : s_s8RelativeGainSetting83kHz) = s_clampS8(v);
  // The setting has been stored by now, so it is kept for later even when the beam in use belongs
  // to the other one.
  const U32 lf = S_TRANSDUCER_u32LFBeamFrequencyHertz();
  // The 50 kHz setting serves beams up to 50000 Hz and the 83 kHz setting beams from 83000 Hz. For
  // a beam between the two, neither has an effect.
  if (b50 ? lf > 50000 : lf < 83000) return;
  vSetLFBeamRelativeGain(lf);
  s_marking();
  bForceResample = TRUE;
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

static void s_downriggerMark(U32 i, U32 v)
{
  if (T().au32Scw[i] == v) return;
  T().au32Scw[i] = v;
  // Only a mark that goes to zero needs a full redraw, to remove what was drawn for it.
  if (v == 0) {
    // T_N_HISTORY_vHandleNewData already holds this mutex when it gets here, so the step relies on
    // a mutex that its owner may lock again.
    L_MUTEX_LockWait(RES_S_INFO);
    SonarViewInfo.Window[0].bTriggerTotalScreenUpdate = TRUE;
    L_MUTEX_Unlock(RES_S_INFO);
  }
}

static void s_probeState(U32 v)
{
  const U32 old = T().u32ProbeState;
  if (old == v) return;
  T().u32ProbeState = v;
  // The menu data follows only the connected state. It appears on entering that state and goes
  // when the state falls back to 0 or 1; other changes leave the menu alone.
  if (v == PROBE_CONNECTED) vMenuProbrixData(TRUE);
  else if (old == PROBE_CONNECTED && v <= 1) vMenuProbrixData(FALSE);
}

static bool s_pictureItem(FOURCHARID key, U32 v)
{
  // Returns true when the key belongs to this group, even if nothing had to be done, so that no
  // later group is asked. Cases that break share the 2D table rebuild and redraw at the end; the
  // others finish on their own.
  switch (key) {
    case FCC("SSS2"): s_set2DSensitivity(v); break;
    case FCC("S2SG"):
      // The same gamma again would only rebuild an identical table and redraw.
      if (T().u32SonarGamma == v) return true;
      T().u32SonarGamma = v;
      break;
    case FCC("SSWF"): T().u8DerudAdizLevel = (U8)v; break;
    case FCC("SSBV"): SonarViewInfo.BottomView = (POST_PROCESS_MODE)v; break;
    case FCC("SSPL"): s_paletteChanged(); return true;
    case FCC("YTVG"): s_tvgViewChanged(v); return true;
    case FCC("SA2D"): T().u32AmplitudeAdjust = v, T_N_HISTORY_vRedrawRequest(); return true;
    // These four items touch all pictures, so the 2D, side and down tables are rebuilt together
    // before a single redraw.
    case FCC("CPFS"): case FCC("CPTS"): case FCC("CPF2"): case FCC("CPFL"):
      T_N_HISTORY_vRecalculate2DGrayScale();
      T_N_HISTORY_vRecalculateSideGrayScale();
      T_N_HISTORY_bCalculateDownScanvueGrayScaleTable();
      T_N_HISTORY_vRedrawRequest();
      return true;
    default: return false;
  }
  T_N_HISTORY_vRecalculate2DGrayScale();
  T_N_HISTORY_vRedrawRequest();
  return true;
}

static bool s_sideItem(FOURCHARID key, U32 v)
{
  // Not all side items reach further than the side picture: down also rebuilds the down tables,
  // ppi also resets the PPI display.
  bool down = false, ppi = false;
  switch (key) {
    case FCC("SSSS"): s_s32SideScanSensitivity = (S32)v, ppi = true; break;
    case FCC("SSSN"):
      // An unchanged contrast must stop here, because going on would put the user's gamma back to
      // the default.
      if (s_u32SideScanContrast == v) return true;
      s_u32SideScanContrast = v;
      s_resetGamma(&s_u32SideScanGamma, FCC("SSSG"));
      down = ppi = true;
      break;
    case FCC("SSGC"): T().u32SIGammaCorrection = v; break;
    case FCC("SSSC"): T().u32SIColor = v; break;
    case FCC("SSSL"): T().u32SideScanFilter = v, down = true; break;
    case FCC("YSIF"):
      // A refused frequency still counts as handled; the old one stays in use and nothing is
      // redrawn.
      if (!s_frequencyAccepted(v)) return true;
      T_N_HISTORY_vSetDIBeamBlend();
      // Stored before the amplitude rule, which picks its value by this frequency.
      s_fcidSIFreq = v;
      s_amplitudeRule();
      break;
    default: return false;
  }
  T_N_HISTORY_vRecalculateSideGrayScale();
  if (down) T_N_HISTORY_bCalculateDownScanvueGrayScaleTable();
  T_N_HISTORY_vRedrawRequest();
  if (ppi) T().bPPIDisplayReset = TRUE;
  return true;
}

static bool s_downItem(FOURCHARID key, U32 v)
{
  switch (key) {
    case FCC("SDSS"): T().s32DownScanvueSensitivity = (S32)v; break;
    case FCC("SDSN"):
      // As with the side contrast, a repeated value must not reset the gamma.
      if (T().u32DownScanvueContrast == v) return true;
      T().u32DownScanvueContrast = v;
      s_resetGamma(&T().u32DownScanvueGamma, FCC("SDSG"));
      break;
    case FCC("SDGC"): T().u32DIGammaCorrection = v; break;
    case FCC("SDSC"): T().u32DIColor = v; break;
    case FCC("SDSL"): T().u32DownScanvueFilter = v; break;
    case FCC("YDIF"):
      if (!s_frequencyAccepted(v)) return true;
      // Stored before the rebuild below, which chooses by it between filling the whole set of
      // tables and table 0 only.
      T().fcidDIFreq = v;
      break;
    default: return false;
  }
  T_N_HISTORY_bCalculateDownScanvueGrayScaleTable();
  T_N_HISTORY_vRedrawRequest();
  return true;
}

static bool s_sweepItem(FOURCHARID key, U32 v)
{
  switch (key) {
    // A sensitivity set through this item ends the automatic one.
    case FCC("SMSS"): s_s32SweepScanSensitivity = (S32)v, T().bSweepScanAutoSensitivity = FALSE; break;
    case FCC("SMSN"):
      if (s_u32SweepScanContrast == v) return true;
      s_u32SweepScanContrast = v;
      s_resetGamma(&s_u32SweepScanGamma, FCC("SMSG"));
      break;
    case FCC("SMGC"): T().u32Zorb360GammaCorrection = v; break;
    case FCC("SMSC"): T().u32SweepscanColor = v; break;
    case FCC("SMSL"): T().u32SweepScanFilter = v; break;
    case FCC("YMIF"):
      s_fcidMSSFreq = v;
      T_N_HISTORY_vRecalculateSweepGrayScale();
      // When the sweeping transducer also serves as the side source, the side frequency has to
      // follow. It goes through the YSIF item, so other users of that item see it too.
      if (T().bSweepingUsedAsSide) {
        log_me("[%d]%s: update YSIF/SSIF to %c%c%c%c", __LINE__, "vHandleNewData", FCC_cChar(v, 0), FCC_cChar(v, 1),
               FCC_cChar(v, 2), FCC_cChar(v, 3));
        H_DATABASE_bUpdateValueU32(FCC("YSIF"), v, P_NORMAL);
      }
      return true;
    default: return false;
  }
  T_N_HISTORY_vRecalculateSweepGrayScale();
  return true;
}

static bool s_stripItem(FOURCHARID key, U32 v)
{
  switch (key) {
    case FCC("SDLN"): T().bDrawDepthLine = v != 0; break;
    case FCC("SITM"): T().bTerrainMode = v != 0; break;
    case FCC("SSRW"): SonarViewInfo.u32RTSWidth = v; break;
    case FCC("SZRW"): T().u32SonarZoomRtsWidth = v; break;
    case FCC("SFRW"):
      T().u32SonarFlasherZoomRtsWidth = v;
      log_me("[%d]%s: (flasher/zoom view) RTS window type = %d", __LINE__, "vHandleNewData", (int)v);
      break;
    // The three width multipliers are float items; the widths and types in this group are whole
    // numbers.
    case FCC("SSRT"): T().fRtsWidthMultiplier = s_asFloat(v); break;
    case FCC("SZRT"): T().fZoomViewRtsWidthMultiplier = s_asFloat(v); break;
    case FCC("SFRT"): T().fFlasherZoomViewRtsWidthMultiplier = s_asFloat(v); break;
    case FCC("SSRF"):
      T().u32FlasherRTS = v;
      log_me("[%d]%s: RTS flasher type = %d", __LINE__, "vHandleNewData", (int)v);
      break;
    default: return false;
  }
  if (key == FCC("SSRT") || key == FCC("SZRT") || key == FCC("SFRT"))
    log_me("[%d]%s: %c%c%c%c RTS width multiplier = %f", __LINE__, "vHandleNewData", FCC_cChar(key, 0),
           FCC_cChar(key, 1), FCC_cChar(key, 2), FCC_cChar(key, 3), (double)s_asFloat(v));
  // Each item of this group changes how the strips are drawn, so a full redraw is marked. The
  // samples stay valid and no resample is asked for.
  s_marking();
  return true;
}

static bool s_plainItem(FOURCHARID key, U32 v)
{
  // These items have no shared last step: most just store a value, and those that need a redraw or
  // reset ask for it themselves.
  switch (key) {
    case FCC("SMTM"):
      T().bSweepTerrainMode = v != 0;
      T().bPPIDisplayReset = TRUE;
      T_N_HISTORY_vRecalculateMSSData();
      return true;
    case FCC("MAVG"):
      T().bAveragingOn = v != 0;
      log_me("[%d]%s: 360 averaging is %s", __LINE__, "vHandleNewData", v ? "on" : "off");
      return true;
    case FCC("SSCI"): SonarViewInfo.bColorIntensityBar = v != 0; return true;
    case FCC("YSFI"): SonarViewInfo.bFishID = v != 0; return true;
    case FCC("SSTO"): T().bTemperatureOverlay = v != 0; return true;
    case FCC("YSFA"): T().FishAlarmSize = v; return true;
    case FCC("SSS4"): s_sideBeamGain((S32)v); return true;
    case FCC("SSS5"): s_lowFrequencyGain(true, (S32)v); return true;
    case FCC("SSS8"): s_lowFrequencyGain(false, (S32)v); return true;
    case FCC("OFBT"): s_probeState(v); return true;
    default: break;
  }
  static const FOURCHARID scw[8] = {FCC("SCW0"), FCC("SCW1"), FCC("SCW2"), FCC("SCW3"),
                                    FCC("SCW4"), FCC("SCW5"), FCC("SCW6"), FCC("SCW7")};
  // The position of the key in the table is also the index of its mark, so the order of the table
  // matters.
  for (U32 i = 0; i < 8; i++)
    if (key == scw[i]) return s_downriggerMark(i, v), true;
  return false;
}

// ---- window layout and range items ----

// Side-beam choices are 1 left, 2 right, 3 both: anything else shows both.
static U32 s_sideBeamChoice(FOURCHARID key, U32 v)
{
  // Relies on left, right and both being consecutive numbers. A value of 7, for example, is logged
  // and becomes 3.
  if (v >= SIDE_BEAM_LEFT && v <= SIDE_BEAM_BOTH) return v;
  log_me("[%d]%s: %c%c%c%c %u is no side-beam choice, using %d", __LINE__, "vHandleNewData", FCC_cChar(key, 0),
         FCC_cChar(key, 1), FCC_cChar(key, 2), FCC_cChar(key, 3), (unsigned)v, (int)SIDE_BEAM_BOTH);
  return SIDE_BEAM_BOTH;
}

static void s_layoutMarking(bool resample)
{
  // The windows get their new sizes first and are then marked for a full redraw.
  vSetupSonarWindows();
  s_marking();
  // Needed only where the imaging or sonar area changes enough that the pings have to be cut anew.
  if (resample) bForceResample = TRUE;
}

static void s_dataBoxSelectionChanged(void)
{
  // With the boxes switched off or in another mode, the choice of a single box has no effect on
  // the layout.
  if (s_eDataBoxOption != DATA_BOXES_ON) return;
  const BOOLEAN before = s_bAtLeastOneDataboxOn;
  T_N_HISTORY_vCheckDataBoxes();
  // The layout depends only on whether there is any box at all. Swapping one box for another
  // changes nothing here; the first to appear or the last to go does.
  if (before == s_bAtLeastOneDataboxOn) return;
  log_me("[%d]%s: call vSetupSonarWindows() & vTriggerAllTotalScreenUpdate()", __LINE__, "vHandleNewData");
  vSetupSonarWindows();
  T_N_HISTORY_vRedrawRequest();
}

static bool s_layoutItem(FOURCHARID key, U32 v)
{
  switch (key) {
    case FCC("SZC1"): case FCC("SZC2"): case FCC("SZC4"): case FCC("SZCS"): case FCC("SZD2"): case FCC("SZD3"):
    case FCC("SZDH"): case FCC("SZDS"): case FCC("SZDZ"): case FCC("SZP2"): case FCC("SZP4"): case FCC("SZP5"):
    case FCC("SZS2"): s_layoutMarking(false); return true;
    case FCC("SSWV"): case FCC("SSWU"): case FCC("SSWL"): {
      // Checked before it is stored, so the layout step never sees a choice outside 1 to 3.
      const U32 choice = s_sideBeamChoice(key, v);
      (key == FCC("SSWV") ? db_u32SideBeamView : key == FCC("SSWU") ? db_u32SideBeamViewUpper
                                                                     : db_u32SideBeamViewLower) = choice;
      vSetupSonarWindows();
      vSelectPingMode();
      T_N_HISTORY_vRedrawRequest();
      return true;
    }
    case FCC("SSZW"): T().u32UnZoomedWidth = v, s_layoutMarking(false); return true;
    case FCC("SIRO"): s_layoutMarking(false); return true;
    case FCC("SSQL"):
      // Stored in every view, but the windows are laid out again only while the view that uses it
      // is shown.
      SonarViewInfo.eQuadLayout = (QUAD_LAYOUT)v;
      if (CurrentView == SONAR_SIDEVIEW_AND_DOWN) s_layoutMarking(true);
      return true;
    case FCC("SDBW"):
      // The item's value is not used here: views without a down picture ignore it, and the listed
      // ones are laid out and resampled.
      if (s_in(CurrentView, {DOWNSCANVUE_VIEW_PRIORITY, CHART_PLUS_2D_PLUS_DOWNSCANVUE_VIEW_PRIORITY,
                             DOWNSCANVUE_PLUS_2D_VIEW_PRIORITY, SONAR_PPI_PLUS_DI_VIEW_PRIORITY,
                             SONAR_PPI_PLUS_2D_PLUS_DI_VIEW_PRIORITY, DOWNSCANVUE_PLUS_SIDESCAN_VIEW_PRIORITY,
                             DOWNSCANVUE_PLUS_SIDESCAN_PLUS_2D_VIEW_PRIORITY, SI_ON_TOP_AND_DI_ON_BOTTOM_VIEW_PRIORITY,
                             SI_ON_TOP_AND_2D_DI_ON_BOTTOM_VIEW_PRIORITY, CHART_PLUS_DOWNSCANVUE_VIEW_PRIORITY,
                             CHART_ON_LEFT_PLUS_SI_DI_ON_RIGHT_VIEW_PRIORITY}))
        s_layoutMarking(true);
      return true;
    case FCC("CSCW"): case FCC("CSCH"):
      (key == FCC("CSCW") ? T().db_u32ComboViewSonarWindowWidth : T().db_u32ComboViewSonarWindowHeight) = v;
      if (s_in(CurrentView, {CHART_PLUS_2D_VIEW_PRIORITY, CHART_PLUS_2D_ICE_VIEW_PRIORITY,
                             CHART_PLUS_DOWNSCANVUE_VIEW_PRIORITY}))
        s_layoutMarking(true);
      return true;
    case FCC("SDBO"): {
      // Stored first, because the check on the next line does nothing unless the option is on.
      s_eDataBoxOption = v;
      s_dataBoxSelectionChanged();
      // Run whatever the check found, since the option itself can change the layout even when the
      // presence of boxes did not.
      vSetupSonarWindows();
      T_N_HISTORY_vRedrawRequest();
      return true;
    }
    case FCC("SC50"): case FCC("SC51"): case FCC("SC52"): case FCC("SC53"): case FCC("SC54"): case FCC("SIS1"):
    case FCC("SIS2"): case FCC("SIS3"): case FCC("SIS4"): case FCC("SIS5"): s_dataBoxSelectionChanged(); return true;
    default: return false;
  }
}

static void s_copyWindow0Range(void)
{
  SONAR_WINDOW* w = SonarViewInfo.Window;
  // Stays at -1 in views that have no second window on the main depth range.
  S32 to = -1;
  if (CurrentView == DOWNSCANVUE_PLUS_2D_VIEW_PRIORITY) to = 1;
  else if (s_in(CurrentView, {DOWNSCANVUE_PLUS_SIDESCAN_PLUS_2D_VIEW_PRIORITY, SONAR_PPI_PLUS_2D_PLUS_DI_VIEW_PRIORITY,
                              CHART_ON_LEFT_PLUS_SI_DI_ON_RIGHT_VIEW_PRIORITY, SI_ON_TOP_AND_DI_ON_BOTTOM_VIEW_PRIORITY,
                              SI_ON_TOP_AND_2D_DI_ON_BOTTOM_VIEW_PRIORITY}))
    to = 3;
  if (to < 0) return;
  // Only the mode and the metres are copied; the digits and samples are left to
  // vCalculateDisplayedDepthRanges, which s_lowerRange runs next.
  w[to].bManualDepthRange = w[0].bManualDepthRange;
  w[to].fLowerDisplayedMetres = w[0].fLowerDisplayedMetres;
}

static void s_lowerRange(float value)
{
  SONAR_WINDOW& w0 = SonarViewInfo.Window[0];
  // The setting doubles as the mode switch: a value that stands for automatic is never used as a
  // depth.
  if (T_N_PING_bAutoDepthRange(value, SonarViewInfo.unitsDepth)) {
    vAutoSelectLowerDepthRange();
    w0.bManualDepthRange = FALSE;
  } else {
    w0.bManualDepthRange = TRUE;
    w0.fLowerDisplayedMetres = value;
    F32 upper = 0;
    // The upper range must stay at least this span above the lower one. With a lower range of 10 m
    // and a span of 2.125 m the limit is 7.875 m, so an upper range of 9 m is moved there; a
    // negative limit ends at 0.
    const float limit = value - SonarViewInfo.fMinDepthRangeDifference;
    // Read from the settings and not from window 0, whose upper edge does not follow the setting
    // in zoom views.
    if (H_DATABASE_bFetchFloat(FCC("SSUD"), &upper, nullptr, nullptr) && upper > limit)
      H_DATABASE_bUpdateValueFloat(FCC("SSUD"), limit < 0 ? 0.0f : limit, P_NORMAL);
  }
  s_copyWindow0Range();
  // Forced, so the digits, samples and redraw flags are renewed even when the metres came out the
  // same.
  vCalculateDisplayedDepthRanges(TRUE);
  s_rangeFollowUp();
}

static void s_upperRange(float value)
{
  SONAR_WINDOW& w0 = SonarViewInfo.Window[0];
  const bool zoom = s_isZoomView(CurrentView);
  // Zoom views keep their own upper edge for window 0. The new value is still checked against the
  // lower range below.
  if (!zoom) {
    w0.fUpperDisplayedMetres = value;
    vCalculateDisplayedDepthRanges(FALSE);
  }
  // In manual mode the upper range pushes the lower one down: with a lower range of 10 m, a span
  // of 2.125 m and a new upper range of 9 m, the lower range becomes 11.125 m and is written back.
  // An automatic range is left alone.
  if (w0.bManualDepthRange && w0.fLowerDisplayedMetres - SonarViewInfo.fMinDepthRangeDifference < value) {
    w0.fLowerDisplayedMetres = value + SonarViewInfo.fMinDepthRangeDifference;
    H_DATABASE_bUpdateValueFloat(FCC("YSLD"), w0.fLowerDisplayedMetres, P_NORMAL);
    vCalculateDisplayedDepthRanges(FALSE);
  }
  if (zoom) return;
  if (s_isDualBeamView(CurrentView)) vSetSplitSonarRange();
  if (s_bCursorActive) vUpdateCursorDepthHorizScroll();
}

// An impossible depth unit from the settings or a peer shows metres rather than resetting.
static void s_depthUnits(U32 v)
{
  UNIT_TYPE u = (UNIT_TYPE)v;
  if (u != U_METRES && u != U_FEET && u != U_FATHOMS) {
    log_me("[%d]%s: Invalid units %u, using metres", __LINE__, "vHandleNewData", (unsigned)v);
    u = U_METRES;
  }
  SonarViewInfo.unitsDepth = u;
  // The smallest span is a fixed number in each unit, converted here so that it can be compared
  // with the ranges held in metres.
  const double span = u == U_METRES ? 2.125 : u == U_FEET ? 2.5625 : 2.0;
  SonarViewInfo.fMinDepthRangeDifference = (float)dConvertToInternal(span, D_DEPTH, u);
}

static void s_rangesAgain(void)
{
  // A manual range keeps its metres. An automatic one is picked again, because the choice of
  // ranges depends on the unit.
  if (!SonarViewInfo.Window[0].bManualDepthRange) vAutoSelectLowerDepthRange();
  // Must be forced: a new unit or sound speed changes the digits or samples while the metres may
  // stay the same, and an unforced call would see no change.
  vCalculateDisplayedDepthRanges(TRUE);
  s_rangeFollowUp();
}

static bool s_rangeItem(FOURCHARID key, U32 v)
{
  switch (key) {
    case FCC("YSLD"): s_lowerRange(s_asFloat(v)); return true;
    case FCC("SSUD"): s_upperRange(s_asFloat(v)); return true;
    // The unit is stored first, as the ranges are then worked out in it.
    case FCC("YUDP"): s_depthUnits(v), s_rangesAgain(); return true;
    // Metres per second, used to turn depth into samples. A depth of 30 m is sample 1538 at 1500
    // and sample 1577 at 1463, so the ranges must be cut again.
    case FCC("YSWA"): g_u32SpeedOfSoundInWater = v ? 1500 : 1463, s_rangesAgain(); return true;
    case FCC("SSZL"):
      SonarViewInfo.u32ZoomLevel = v;
      // The second argument is the shift, here zero. Without force the band is redrawn only if its
      // edges really moved.
      if (s_isZoomView(CurrentView)) vSetupZoomRange(FALSE, FALSE);
      return true;
    case FCC("SSBR"):
      SonarViewInfo.fBottomRange = s_asFloat(v);
      if (s_isZoomView(CurrentView)) vSetupZoomRange(FALSE, FALSE);
      return true;
    case FCC("SSBL"):
      SonarViewInfo.bFloorholdZoom = v != 0;
      // Forced because the two zoom kinds share their last upper value, which means something
      // different in each.
      if (s_isZoomView(CurrentView)) vSetupZoomRange(TRUE, FALSE);
      // Comes after the flag is stored, since the flag decides whether the menu item is registered
      // or removed.
      vSetupZoomLevelOrBottomRangeMenu();
      vHandlResetBottomAndShowCursorMenu(!SonarViewInfo.bFloorholdZoom);
      return true;
    case FCC("SSDL"): SonarViewInfo.u32DepthLines = v; return true;
    case FCC("SSSP"): SonarViewInfo.u32ChartSpeed = v; return true;
    case FCC("SSZB"): T().s32ZoomBias = (S32)v; return true;
    case FCC("SIOL"): s_fSIRangeLeftOffset = s_asFloat(v), vSetSideBeamRange(TRUE); return true;
    case FCC("SIOR"): s_fSIRangeRightOffset = s_asFloat(v), vSetSideBeamRange(TRUE); return true;
    // The new depth is only stored and used for the ping mode; this case itself calculates no
    // range.
    case FCC("IDEP"): s_fCurrentDepth = s_asFloat(v), vSelectPingMode(); return true;
    case FCC("CSPD"): T().fCurrentPingDepthMetres = s_asFloat(v); return true;
    default: return false;
  }
}

// ---- items of the other modules ----

static bool s_isOneOf(FOURCHARID key, std::initializer_list<FOURCHARID> keys)
{
  for (FOURCHARID k : keys)
    if (k == key) return true;
  return false;
}

// The loop's wait list depends on whether any sonar is on: keep that much here whatever the
// selection does with the item.
static void s_mirrorSonarOn(FOURCHARID key, U32 v)
{
  // In simulation and point-of-sale states the network and client masks are held at zero, and a
  // new local mask is ignored, so the old one stays.
  const bool demo = s_u32SystemState == STATE_SIMULATION || s_u32SystemState == STATE_POINT_OF_SALE;
  if (key == FCC("ISEN")) db_SonarEnabled = v;
  else if (key == FCC("ENPM")) T().u32NetworkPingMask = demo ? 0 : v;
  else if (key == FCC("ELPM") && !demo) T().u32LocalPingMask = v;
  else if (key == FCC("ECPM")) T().u32ClientPingMask = demo ? 0 : v;
}

static bool s_handedOver(FOURCHARID key, U32 v)
{
  // Runs before the hand-over, so the masks are current whatever the other module then does.
  s_mirrorSonarOn(key, v);
  if (s_isOneOf(key, {FCC("YST1"), FCC("YST2"), FCC("YST3"), FCC("YST4"), FCC("ISEN"), FCC("SSEN"), FCC("ELPM"),
                      FCC("ENPM"), FCC("ECPM"), FCC("CSBP"), FCC("YSSV"), FCC("SSTS"), FCC("LSTS"), FCC("CCST"),
                      FCC("CVEW"), FCC("CVAS"), FCC("SICE"), FCC("YMDI")}))
    return T_N_HISTORY_bHandleSelectionItem(key, v), true;
  if (s_isOneOf(key, {FCC("YCLL"), FCC("YCLU"), FCC("YCML"), FCC("YCMU"), FCC("YCHL"), FCC("YCHU"), FCC("YCTL"),
                      FCC("YCTU"), FCC("YC1L"), FCC("YC1U"), FCC("YC2L"), FCC("YC2U"), FCC("YC4L"), FCC("YC4U"),
                      FCC("YC8L"), FCC("YC8U"), FCC("YCAL"), FCC("YCAU"), FCC("YCBL"), FCC("YCBU"), FCC("YCEL"),
                      FCC("YCEU"), FCC("YCFL"), FCC("YCFU"), FCC("YM1L"), FCC("YM1U"), FCC("YM4L"), FCC("YM4U"),
                      FCC("SCFE"), FCC("YCFE"), FCC("SCIE"), FCC("YCIE"), FCC("SCJE"), FCC("YCJE"), FCC("SCIC"),
                      FCC("SCJC"), FCC("SCFB"), FCC("YCFT"), FCC("YCF1"), FCC("YCF2"), FCC("YCF3"), FCC("YCF4"),
                      FCC("YCF5"), FCC("YCF6"), FCC("YICA"), FCC("YICR"), FCC("SSCS")}))
    return T_N_HISTORY_vChirpItemChanged(key, v), true;
  if (s_isOneOf(key, {FCC("MSSS"), FCC("YMSS"), FCC("YBMT"), FCC("MBMS"), FCC("SARM"), FCC("MHLE"), FCC("SNIM"),
                      FCC("SMDD"), FCC("YMRR"), FCC("YBT2"), FCC("YMSE"), FCC("YMSM"), FCC("YMSC"), FCC("ISPD"),
                      FCC("SADS"), FCC("YADS"), FCC("SSAS"), FCC("YASS"), FCC("YISO"), FCC("YISS"), FCC("YISR"),
                      FCC("YQSO"), FCC("YQSS"), FCC("YQSR"), FCC("YSPS"), FCC("SSPS"), FCC("SSPB"), FCC("SSPO"),
                      FCC("SMHL"), FCC("YMHL"), FCC("YSPL"), FCC("Y36R"), FCC("Y36T"), FCC("YSBM"), FCC("YMEN"),
                      FCC("YWET"), FCC("SUDS"), FCC("SSSR"), FCC("YSSR"), FCC("YASR")}))
    return T_N_HISTORY_v360ItemChanged(key, v), true;
  // The language is kept here and the item is still passed on, because the test below includes the
  // same key.
  if (key == FCC("SLNG")) T().u32Language = v;
  if (s_isOneOf(key, {FCC("SLNG"), FCC("SOFC"), FCC("IPUF")})) return T_N_HISTORY_vNoticeItemChanged(key, v), true;
  if (key == FCC("CICZ")) return T_N_HISTORY_vFlasherZoomChanged(v), true;
  // Keys that no group knows end here without effect.
  return false;
}

void T_N_HISTORY_vHandleNewData(FOURCHARID key, U32 u32Value)
{
  // The layers and menu items a reaction registers and removes go once RES_S_INFO is given
  // back, each layer and item once: the view task draws with it, and only by drawing gets to
  // free their records; the menu items' send may wait for the menu task.
  const U_MENU_HOLD menus;  // sent after the layers
  // Locals are destroyed in reverse order at the end of the function, after the unlock. That is
  // why this one is declared second: its layers go first and the menu items follow.
  const U_VIEW_HOLD views;
  L_MUTEX_LockWait(RES_S_INFO);
  // colours, grey scales, pane sizes and side-beam choices change what the imaging zoom
  // windows show, as do the depth lines: they refill even while the cursor stands still
  const bool zoomPicture = s_pictureItem(key, u32Value) || s_sideItem(key, u32Value) ||
                           s_downItem(key, u32Value) || s_layoutItem(key, u32Value);
  // Set after the reactions have run and still under the lock.
  if (zoomPicture || key == FCC("SSDL")) SiZoomWin.bForceUpdate = DiZoomWin.bForceUpdate = TRUE;
  if (!zoomPicture && !s_sweepItem(key, u32Value) && !s_stripItem(key, u32Value) && !s_plainItem(key, u32Value) &&
      !s_rangeItem(key, u32Value))
    s_handedOver(key, u32Value);
  L_MUTEX_Unlock(RES_S_INFO);
}

void T_N_HISTORY_vCheckDataBoxes(void)
{
  // With the option off the flag keeps its last value, so it has to be checked again when the
  // option is turned on.
  if (s_eDataBoxOption != DATA_BOXES_ON) return;
  static const FOURCHARID chart[5] = {FCC("SC50"), FCC("SC51"), FCC("SC52"), FCC("SC53"), FCC("SC54")};
  static const FOURCHARID sonar[5] = {FCC("SIS1"), FCC("SIS2"), FCC("SIS3"), FCC("SIS4"), FCC("SIS5")};
  // A nonzero INIP selects the chart set of boxes, otherwise the sonar set counts. Boxes of the
  // other set are ignored even if they are in use.
  const FOURCHARID* keys = T_N_HISTORY_u32Fetch(FCC("INIP")) ? chart : sonar;
  BOOLEAN any = FALSE;
  // Once one box is found in use, the remaining ones are no longer looked up.
  for (U32 i = 0; i < 5; i++) any = any || T_INFO_bFCIDNonZero(keys[i]);
  if (any != s_bAtLeastOneDataboxOn) s_bAtLeastOneDataboxOn = any;
}
