// Sonar view and ping-mode selection: source enabling with its switch-over delay, the display
// beam blends and the reactions of the transducer, source, view and system-state items.
#include "t_n_history_select.h"

#include <initializer_list>

#include "h_database.h"
#include "h_ppi_motor.h"
#include "l_sema.h"
#include "l_timer.h"
#include "l_utils.h"
#include "s_fishid.h"
#include "s_transducer.h"
#include "s_transducer_enable.h"
#include "s_transducer_menus.h"
#include "s_transducer_nbr.h"
#include "s_transducer_texts.h"
#include "t_messagebox.h"
#include "t_n_history_fetch.h"
#include "t_n_history_flasher.h"
#include "t_n_history_int.h"
#include "t_n_history_select_nbr.h"
#include "t_n_history_task_nbr.h"
#include "t_n_history_view.h"
#include "t_n_process_accum.h"
#include "t_startup.h"
#include "u_menu.h"
#include "u_ping.h"
#include "u_wstring.h"

#define TEXT27(s) U_WSTRING_TEXT27(s)

// A beam whose beamBlend is NO_BLEND also gets a null blend function, so it feeds no composed
// picture. The two fields are set together by s_vBlend.
enum { SWITCH_OVER_MS = 2000, NO_BLEND = 255 };

// s_vCCST stores the new state here after the steps that leave playback, so those steps still see
// the old state.
U32 s_u32SystemState = 0;
U32 db_SonarEnabled = 0;
// In normal operation this is the union of the local and network ping masks, rebuilt whenever
// either mask item arrives. In simulation it is the simulated local mask alone.
U32 s_db_SonarElementSelect = 0;
// Transducer ids by slot, stored by the YST1 to YST4 handlers. An id of 0 means the slot has no
// transducer and its source is not enabled from it.
U32 s_db_TransducerSelectArray[NUM_SONAR_SLOTS] = {};
// A set flag makes the slot's handler run in full even if the id that arrives equals the stored
// one. The handler clears it as it finishes with the slot.
BOOLEAN s_bTransducerUpdated[NUM_SONAR_SLOTS] = {};
U32 s_u32LocalTransducer = 0;
U32 s_u32ReadBeamPingMask = 0;
TIMER_INFO* s_pTransducerSelectionDelay = nullptr;
U32 s_u32CurrentTransducer = 0;
BOOLEAN s_bMSSViewEnabled = FALSE;
// 0 when the network serves no 360 source, 1 for a TRANSDUCER_MSS_3200 and 2 for a
// TRANSDUCER_MSS_1600. The value changes both with the network mask and with the slot's id.
U8 s_u8Source360 = 0;
BOOLEAN s_bChirpFreqWarningDisplayed = FALSE, s_bImagingChirpFreqWarningDisplayed = FALSE;
BOOLEAN s_bMSSWaitConfirm = FALSE;
S32 s_s32QuickSweepLeftEdge = -1600;
float s_fSectorsPerDegree = 4.45f;

// It is 0 until the first SSTS value has been taken, which is how s_vSSTS tells the value read at
// start from a later change.
static U32 s_u32SSTSUpdateTransducer = 0;  // the id of the last local change
static BOOLEAN s_bTransducerWarning = FALSE;
// Raised by s_vSSTS and consumed by the next T_N_HISTORY_vUpdateAllViews that finds a source
// selected and the first enabling done; that call starts the delay instead of enabling.
static BOOLEAN s_bLocalTransducerChange = FALSE;
static BOOLEAN s_bInitTransducer = FALSE;  // the first enabling has happened
static U32 s_u32SupportedBeamsLast2D = 0;
// Raised by s_vYST1 when the 2-D beams differ, and consumed by T_N_HISTORY_vTransducerSwitchOver,
// which then lays out the sonar windows again.
static BOOLEAN s_b2DBeamChange = FALSE;
static U32 s_u32OldPlaybackMode = 0;
static BOOLEAN s_bCompassReady = FALSE;
static U32 s_u32Sectors360 = 1600;

static const ARRAY_OF_STRING_PTRS s_txtGenericChirp = TEXT27(
    "To ensure proper sonar performance, set the CHIRP frequency ranges to match the capabilities of the connected "
    "generic transducer.");
static const ARRAY_OF_STRING_PTRS& s_txtDeploy360 = S_TRANSDUCER_TEXT_Deploy360Sonar;
static const ARRAY_OF_STRING_PTRS& s_txtRetract360 = S_TRANSDUCER_TEXT_Retract360Sonar;
static const ARRAY_OF_STRING_PTRS s_txt360Paused = TEXT27("360 Paused");
static const ARRAY_OF_STRING_PTRS s_txtStart360 = TEXT27("360 Scanvue is not pinging. Start pinging 360 Scanvue?");
static const ARRAY_OF_STRING_PTRS s_txtDeploy360Ask = TEXT27("360 sonar unit is retracted.  Deploy 360 sonar?");

// Ids with a down element of their own. The DI slot is looked up here, while the composed table
// below is looked up with the SI slot. Ids 26, 31, 36 and 37 stand in both tables, so the order of
// the tests in T_N_HISTORY_vSetDIBeamBlend decides for them.
static const U8 s_au8TrueDI[] = {15, 17, 18, 26, 28, 30, 31, 33, 35, 36, 37};
// Down-looking pictures composed from the two side beams.
static const U8 s_au8ComposedDI[] = {5, 9, 10, 16, 25, 26, 31, 34, 36, 37, 38};

// ---- helpers

template <size_t N>
static bool s_bIn(const U8 (&ids)[N], U32 u32Id)
{
  for (U8 id : ids)
    if (id == u32Id) return true;
  return false;
}

// Returns a reference, so an assignment through T() changes the shared task state itself and not a
// copy.
static HISTORY_TASK_STATE& T(void) { return T_N_HISTORY_tTask; }

static bool s_bSimOrPos(void)
{
  return s_u32SystemState == STATE_SIMULATION || s_u32SystemState == STATE_POINT_OF_SALE;
}

static bool s_bPlayback(void) { return s_u32SystemState == STATE_PLAYBACK; }

static bool s_bBit(U32 u32Mask, U32 u32Source) { return S_TRANSDUCER_u32GetElementBit(u32Mask, u32Source) != 0; }

static bool s_bSonarEnabledItem(void)
{
  return T_N_HISTORY_bFetch(FCC("ISEN"));
}

// A unit whose own sonar is off still shows the sources it receives.
static U32 s_u32ElementSelection(void)
{
  // The element selection already holds the network sources, so both cases show them. With 2D
  // local and SI from the network, sonar on gives 2D and SI, sonar off gives SI alone.
  return s_bSonarEnabledItem() ? s_db_SonarElementSelect : T().u32NetworkPingMask;
}

static void s_vRestartSwitchOver(void)
{
  // Stopping before starting makes the full 2000 ms run again from the latest call, so a burst of
  // changes leads to one switch-over after the last of them.
  L_TIMER_Stop(s_pTransducerSelectionDelay);
  L_TIMER_Start(s_pTransducerSelectionDelay, SWITCH_OVER_MS, SWITCH_OVER_MS, SEMA_TIMER_TRANSELECTION);
}

static void s_vWindowMarking(void) { vTriggerAllTotalScreenUpdate(); }

// The array reference of five chars accepts a four-character literal with its terminator, so a key
// of the wrong length does not compile.
static void s_vWriteU32(const char (&key)[5], U32 v) { H_DATABASE_bUpdateValueU32(FCC(key), v, P_NORMAL); }

static void s_vWriteBoolean(const char (&key)[5], BOOLEAN b) { H_DATABASE_bUpdateValueBoolean(FCC(key), b, P_NORMAL); }

// 'SMDI' and 'YMDI' back to 1 after a transducer change.
static void s_vResetMaxDI(void)
{
  H_DATABASE_bUpdateEverythingU32(FCC("SMDI"), 1, P_NORMAL, D_UNSIGNED32, nullptr, 0);
  H_DATABASE_bUpdateEverythingU32(FCC("YMDI"), 1, P_NORMAL, D_UNSIGNED32, nullptr, 0);
}

static void s_vDIEnable(U32 u32Down, U32 u32Selection)
{
  // The source goes on before the composite rows. The composite call takes the whole selection,
  // because those rows depend on the combination of sources and not on the down one alone.
  S_TRANSDUCER_vImagingEnable(u32Down, SONAR_SOURCE_DI);
  S_TRANSDUCER_vCompositeEnable(u32Down, u32Selection);
}

// The down-looking source again after the side one, unless it has its own down element.
static void s_vDIAfterSide(U32 u32Down, U32 u32Selection)
{
  // The DI bit of the selection is not tested here: a selected side source brings the down picture
  // with it whenever the DI slot holds a transducer without its own down element.
  if (u32Down != TRANSDUCER_NONE && !s_bIn(s_au8TrueDI, u32Down)) s_vDIEnable(u32Down, u32Selection);
}

// ---- enabling

static void s_vEnableSources(U32 sel, const U32 (&slot)[NUM_SONAR_SLOTS])
{
  // A source needs both its bit in the selection and an id in its slot. A selected source with an
  // empty slot is passed over without an error.
  if (s_bBit(sel, SONAR_SOURCE_2D) && slot[SONAR_SLOT_2D]) S_TRANSDUCER_v2DEnable(slot[SONAR_SLOT_2D]);
  if (s_bBit(sel, SONAR_SOURCE_DI) && slot[SONAR_SLOT_DI]) s_vDIEnable(slot[SONAR_SLOT_DI], sel);
  if (s_bBit(sel, SONAR_SOURCE_SI)) {
    if (slot[SONAR_SLOT_SI]) {
      S_TRANSDUCER_vImagingEnable(slot[SONAR_SLOT_SI], SONAR_SOURCE_SI);
      S_TRANSDUCER_vCompositeEnable(slot[SONAR_SLOT_SI], sel);
    }
    // This runs after the side enabling and even when the SI slot is empty, as the down source
    // depends on its own slot.
    s_vDIAfterSide(slot[SONAR_SLOT_DI], sel);
    vMenuJigging(slot[SONAR_SLOT_2D], slot[SONAR_SLOT_SI]);
  }
  if (s_bBit(sel, SONAR_SOURCE_360)) {
    U32 sweep = slot[SONAR_SLOT_360];
    // Simulation and point of sale show the sweep of a TRANSDUCER_MSS_3200 whatever the slot
    // holds, so the menus it needs are put up here as well.
    if (s_bSimOrPos()) {
      sweep = TRANSDUCER_MSS_3200;
      vMenuSweepingSonarSettings(TRUE);
      vMenuPPIDisplay(TRUE);
    }
    // With no sweep transducer the composite rows are still brought up to date, but the MSS views
    // are not marked as enabled.
    if (sweep == TRANSDUCER_NONE) {
      S_TRANSDUCER_vComposite360Enable(TRANSDUCER_NONE, sel);
    } else {
      S_TRANSDUCER_v360ScanvueEnable(sweep);
      s_bMSSViewEnabled = TRUE;
      S_TRANSDUCER_vComposite360Enable(sweep, sel);
    }
  } else if (s_bMSSViewEnabled && !s_bSimOrPos()) {
    log_me("[%d]%s: Disable MSS views! %u", __LINE__, __func__, (unsigned)sel);
    s_bMSSViewEnabled = FALSE;
  }
}

void T_N_HISTORY_vUpdateAllViews(void)
{
  // One of three things follows: no source turns the sonar off, a pending local change starts the
  // delay, and otherwise the sources are enabled at once. The gray scale and a redraw come after
  // all three.
  const U32 sel = s_u32ElementSelection();
  U32 slot[NUM_SONAR_SLOTS];
  // In simulation and point of sale the one local transducer stands in all slots, so the ids left
  // by a real installation have no effect.
  for (U32 i = 0; i < NUM_SONAR_SLOTS; i++) slot[i] = s_bSimOrPos() ? s_u32LocalTransducer : s_db_TransducerSelectArray[i];
  log_me("[%d]%s: u32SonarElementSelect = %d, bSonarEnabled %d", __LINE__, __func__, (int)sel, (int)s_bSonarEnabledItem());
  if (sel == 0) {
    log_me("[%d]%s: no sonar source, sonar menus and views off", __LINE__, __func__);
    S_TRANSDUCER_vEnable(FALSE);
  } else if (s_bInitTransducer && s_bLocalTransducerChange) {
    // The items of one transducer change come one by one: apply them together later.
    s_vRestartSwitchOver();
    log_me("[%d]: t_n_history - <CCW> start transducer change timer", __LINE__);
    // Clearing the flag makes the delay a single one per SSTS change: the next call with a source
    // selected takes the last branch.
    s_bLocalTransducerChange = FALSE;
  } else {
    // The general enabling is left out once the first enabling is done and the network delivers
    // sources. The individual sources below are enabled in either case.
    if (!(s_bInitTransducer && T().u32NetworkPingMask)) S_TRANSDUCER_vEnable(TRUE);
    s_vEnableSources(sel, slot);
    s_bInitTransducer = TRUE;
  }
  T_N_HISTORY_vRecalculate2DGrayScale();
  T_N_HISTORY_vRedrawRequest();
}

static void s_vGenericTransducerNotice(void)
{
  // The notice is held back until the switch-over, so it appears after the change is applied and
  // not while the slot items are still arriving.
  if (!s_bTransducerWarning) return;
  if (s_u32SSTSUpdateTransducer >= 19 && s_u32SSTSUpdateTransducer <= 25) {
    // Both CHIRP warnings count as displayed from here on, since this one message covers the 2-D
    // and the imaging ranges together.
    s_bChirpFreqWarningDisplayed = s_bImagingChirpFreqWarningDisplayed = TRUE;
    T_MESSAGEBOX_vSetupConfMessageWithTitle(s_txtGenericChirp[nCurrentLanguage()], nullptr, T_N_HISTORY_vClearMessage,
                                            FALSE, 0);
  }
  s_bTransducerWarning = FALSE;
}

void T_N_HISTORY_vTransducerSwitchOver(void)
{
  // The timer is stopped first, so this change is not applied a second time by the same timer.
  L_TIMER_Stop(s_pTransducerSelectionDelay);
  const U32 sel = s_u32ElementSelection();
  if (s_b2DBeamChange) {
    vSetupSonarWindows();
    // The layout emptied the pictures; no ping may come to refill them (a playback paused at
    // its end): they are drawn again from the columns stored.
    T_N_HISTORY_vRedrawRequest();
  }
  s_b2DBeamChange = FALSE;
  s_vGenericTransducerNotice();
  log_me("[%d]%s: enable sources 0x%x", __LINE__, __func__, (unsigned)sel);
  S_TRANSDUCER_vEnable(TRUE);
  const U32* slot = s_db_TransducerSelectArray;
  if (s_bBit(sel, SONAR_SOURCE_2D) && slot[SONAR_SLOT_2D]) S_TRANSDUCER_v2DEnable(slot[SONAR_SLOT_2D]);
  if (s_bBit(sel, SONAR_SOURCE_DI) && slot[SONAR_SLOT_DI]) s_vDIEnable(slot[SONAR_SLOT_DI], sel);
  // Placed outside the DI test, so the composite rows follow the selection even when the down
  // source is not part of it. The SI slot's composite call further down is outside its test for
  // the same reason.
  S_TRANSDUCER_vCompositeEnable(slot[SONAR_SLOT_DI], sel);
  if (s_bBit(sel, SONAR_SOURCE_SI)) {
    if (slot[SONAR_SLOT_SI]) {
      S_TRANSDUCER_vImagingEnable(slot[SONAR_SLOT_SI], SONAR_SOURCE_SI);
      S_TRANSDUCER_vCompositeEnable(slot[SONAR_SLOT_SI], sel);
    }
    s_vDIAfterSide(slot[SONAR_SLOT_DI], sel);
    // The sweeping unit counts as the current transducer when it serves as the side source. Any
    // other side id leaves the transducer chosen by SSTS. The value is stored before the sweeping
    // status is handled.
    s_u32CurrentTransducer = slot[SONAR_SLOT_SI] == TRANSDUCER_MSS_1600 ? (U32)TRANSDUCER_MSS_1600 : s_u32LocalTransducer;
    T_N_HISTORY_vHandleSweepingStatus(CurrentView);
  }
  S_TRANSDUCER_vCompositeEnable(slot[SONAR_SLOT_SI], sel);
  if (s_bBit(sel, SONAR_SOURCE_360)) {
    const U32 sweep = s_bSimOrPos() ? (U32)TRANSDUCER_MSS_3200 : slot[SONAR_SLOT_360];
    // An id of 0 skips the enabling, but the composite rows below are still told that the 360
    // source is selected without a transducer.
    if (sweep) S_TRANSDUCER_v360ScanvueEnable(sweep);
    S_TRANSDUCER_vComposite360Enable(sweep, sel);
  }
  log_me("[%d]%s: update the CHIRP frequency menu", __LINE__, __func__);
  S_TRANSDUCER_vUpdateChirpFreqMenu();
  // The change is applied: later CHIRP limit pairs are ordered again.
  T_N_HISTORY_tTask.bTransducerChanged = FALSE;
}

// ---- blends

static void s_vBlend(BEAM beam, BEAM into, BLENDING_FUNCTION* pf)
{
  s_sBeamInfo[beam].beamBlend = into;
  s_sBeamInfo[beam].pfBlend = pf;
}

void T_N_HISTORY_vSetDIBeamBlend(void)
{
  // Both ids come from the slots, so a handler must store its new id before it calls this
  // function; otherwise the blends would follow the previous transducer.
  const U32 down = s_db_TransducerSelectArray[SONAR_SLOT_DI], side = s_db_TransducerSelectArray[SONAR_SLOT_SI];
  s_bIsTrueDI = s_bIn(s_au8TrueDI, down);
  // Beam 1 goes back to the 2-D picture unless the composed down picture takes it below.
  s_vBlend(1, BEAM_2D_BLEND, colorBlend200);
  // The true down element wins over a composed picture: beam 4 alone feeds the display, and beams
  // 2 and 3 are taken out so that side echoes do not mix in. With DI 26 and SI 26 this branch is
  // taken.
  if (s_bIsTrueDI) {
    s_vBlend(4, BEAM_DI_DISPLAY, colorBlendDIRight);
    s_vBlend(2, NO_BLEND, nullptr);
    s_vBlend(3, NO_BLEND, nullptr);
  } else if (s_bIn(s_au8ComposedDI, side)) {
    // Without a down element the two side beams share the down display, each with its own blend
    // function, and beam 4 is taken out.
    s_vBlend(2, BEAM_DI_DISPLAY, colorBlendDILeft);
    s_vBlend(3, BEAM_DI_DISPLAY, colorBlendDIRight);
    s_vBlend(4, NO_BLEND, nullptr);
    // For DI id 34 beam 1 joins the left blend too, which overrides the 2-D assignment made at the
    // top of the function.
    if (down == 34) s_vBlend(1, BEAM_DI_DISPLAY, colorBlendDILeft);
  } else {
    // The loop starts at 2 because beam 1 already has its 2-D blend and has to keep it.
    for (BEAM b = 2; b <= 4; b++) s_vBlend(b, NO_BLEND, nullptr);
  }
}

// ---- item reactions

static S8 s_s8SideBeamGain(void)
{
  if (S_TRANSDUCER_u8CurrentTransducer(SONAR_SOURCE_DI) != 15) return 0;
  // The sum is clamped before the cast, which would otherwise wrap. A sensitivity of 10 gives 80;
  // 20 gives 130, held at 127; -32 gives -130, held at -128.
  const S32 g = 5 * T().db_s32SidebeamSensitivity + 30;
  return (S8)(g < -128 ? -128 : g > 127 ? 127 : g);
}

static void s_vRefreshSlot(void)
{
  // The sources are enabled before the ping mode is selected, and the side range is set after
  // both. The gray scale is computed once more at the end because the gain of beam 0 has been
  // written since.
  T_N_HISTORY_vUpdateAllViews();
  vSelectPingMode();
  if (T_N_HISTORY_bIsSideImagingViewSet(CurrentView)) vSetSideBeamRange(TRUE);
  s_sBeamInfo[0].s8Gain = s_s8SideBeamGain();
  T_N_HISTORY_vRecalculate2DGrayScale();
  T_N_HISTORY_vRedrawRequest();
}

static bool s_bSlotChanged(U32 u32Slot, U32 v)
{
  // An equal id is ignored unless the slot is flagged, which spares the menus and windows a
  // rebuild when an item is written again with the same value.
  return v != s_db_TransducerSelectArray[u32Slot] || s_bTransducerUpdated[u32Slot];
}

// A slot's id applies its source when the unit's sonar is on, or the network serves it.
static bool s_bSlotActive(U32 v, U32 u32Source)
{
  // The id matters for the unit's own sonar alone. With id 0 the slot is still active if the
  // network mask has the bit of its source.
  return (v != 0 && s_bSonarEnabledItem()) || s_bBit(T().u32NetworkPingMask, u32Source);
}

static void s_vImagingFrequencyMenus(void)
{
  // Playback keeps the frequency menus as they are, whatever transducer ids arrive meanwhile.
  if (s_bPlayback()) return;
  vMenuDIFrequency(s_db_TransducerSelectArray[SONAR_SLOT_DI]);
  vMenuSIFrequency(s_db_TransducerSelectArray[SONAR_SLOT_SI]);
}

static void s_vYST1(U32 v)
{
  if (!s_bSlotChanged(SONAR_SLOT_2D, v)) return;
  T_N_HISTORY_tTask.bTransducerChanged = TRUE;
  // Stored before anything else is updated, because s_vRefreshSlot and the enabling below it read
  // the array and not the argument.
  s_db_TransducerSelectArray[SONAR_SLOT_2D] = v;
  vMenuJigging(v, s_db_TransducerSelectArray[SONAR_SLOT_SI]);
  const U32 beams = S_TRANSDUCER_u32GetBeamsForTransducerAndSource(v, SONAR_SOURCE_2D);
  // The beams are compared and not the ids: two transducers with the same 2-D beams need no new
  // window layout. The layout itself waits for the switch-over.
  if (beams != s_u32SupportedBeamsLast2D || s_bTransducerUpdated[SONAR_SLOT_2D]) {
    s_u32SupportedBeamsLast2D = beams;
    s_b2DBeamChange = TRUE;
  }
  if (s_bSlotActive(v, SONAR_SOURCE_2D)) s_vRefreshSlot();
  S_TRANSDUCER_vSet2DTransducer(v);
  s_bTransducerUpdated[SONAR_SLOT_2D] = FALSE;
}

static void s_vYST2(U32 v)
{
  if (!s_bSlotChanged(SONAR_SLOT_DI, v)) return;
  T_N_HISTORY_tTask.bTransducerChanged = TRUE;
  s_db_TransducerSelectArray[SONAR_SLOT_DI] = v;
  s_vResetMaxDI();
  // This reads the DI slot, so it has to come after the new id is stored.
  T_N_HISTORY_vSetDIBeamBlend();
  T_N_HISTORY_vSetCompositeDIMode();
  s_vImagingFrequencyMenus();
  if (s_bSlotActive(v, SONAR_SOURCE_DI)) {
    log_me("[%d]%s: YST2 changed to %d", __LINE__, __func__, (int)v);
    s_vRefreshSlot();
  }
  s_bTransducerUpdated[SONAR_SLOT_DI] = FALSE;
}

// A 360 transducer used for side-looking takes the 360 CHIRP limits: each value as it is held
// (the 1.2 MHz limits in MHz, floats; the 455 kHz ones in kHz, integers).
static void s_vCopy360ChirpLimits(void)
{
  static const char* const pairs[4][2] = {{"YM1U", "YCAU"}, {"YM1L", "YCAL"}, {"YM4U", "YCEU"}, {"YM4L", "YCEL"}};
  for (const auto& p : pairs) {
    DB_DATA_TYPE v = {};
    // A pair whose source item cannot be fetched is skipped, and the 360 limit keeps its present
    // value.
    if (H_DATABASE_bFetch(FOURCC(p[0][0], p[0][1], p[0][2], p[0][3]), &v, nullptr, nullptr))
      H_DATABASE_bUpdateValue(FOURCC(p[1][0], p[1][1], p[1][2], p[1][3]), v, P_NORMAL);
  }
}

static void s_vYST3(U32 v)
{
  if (!s_bSlotChanged(SONAR_SLOT_SI, v)) return;
  T_N_HISTORY_tTask.bTransducerChanged = TRUE;
  s_db_TransducerSelectArray[SONAR_SLOT_SI] = v;
  log_me("[%d]%s: YST3 changed to %d", __LINE__, __func__, (int)v);
  if (v == TRANSDUCER_MSS_1600 || v == TRANSDUCER_MSS_3200) s_vCopy360ChirpLimits();
  S_TRANSDUCER_vRegisterZorb360PingMenuSI(v);
  vMenuJigging(s_db_TransducerSelectArray[SONAR_SLOT_2D], v);
  s_vImagingFrequencyMenus();
  T_N_HISTORY_vHandleSweepingStatus(CurrentView);
  // The side range menu is taken down and put up again so that it is registered anew for the
  // transducer now in the slot.
  vMenuSideScanRange(FALSE);
  L_CLOCK_Sleep(2);  // the menu task takes the removal before the new registration
  vMenuSideScanRange(TRUE);
  if (s_bSlotActive(v, SONAR_SOURCE_SI)) {
    T_N_HISTORY_vSetDIBeamBlend();
    s_vRefreshSlot();
  }
  s_bTransducerUpdated[SONAR_SLOT_SI] = FALSE;
}

static void s_v360Geometry(U32 v)
{
  if (v == TRANSDUCER_MSS_1600) {
    s_u32Sectors360 = 1600, s_s32QuickSweepLeftEdge = -1600, s_fSectorsPerDegree = 4.45f;
    s_u8Source360 = 2;
  } else if (v == TRANSDUCER_MSS_3200) {
    s_u32Sectors360 = 3200, s_s32QuickSweepLeftEdge = -3200, s_fSectorsPerDegree = 8.89f;
    S_TRANSDUCER_vUpdateChirpConfigMenu();
    U_MENU_bUnregisterMainMenuItem(s_txtDeploy360, Accessories);
    U_MENU_bUnregisterMainMenuItem(s_txtRetract360, Accessories);
    if (s_bBit(T().u32NetworkPingMask, SONAR_SOURCE_360)) s_u8Source360 = 1;
  }
  // Any id other than the two sweeping ones keeps the previous sector count, and everything from
  // here on is written again from it.
  H_PPI_MOTOR_vSetMaxPPISectors(s_u32Sectors360);
  T().u32PPIQuarter = s_u32Sectors360 / 4;
  // A quarter is 90 degrees, so ten eighteenths of it are 50 degrees. With 1600 sectors the
  // quarter is 400 and the integer result 222, so Y36A is 222 and Y36B 444. With 3200 sectors they
  // are 444 and 888.
  const S32 a = (S32)(T().u32PPIQuarter * 10 / 18);
  H_DATABASE_bUpdateValueS32(FCC("Y36A"), a, P_NORMAL);
  H_DATABASE_bUpdateValueS32(FCC("Y36B"), 2 * a, P_NORMAL);
  log_me("[%d]%s: 360 sectors %u, Y36A %d, Y36B %d", __LINE__, __func__, (unsigned)s_u32Sectors360, (int)a, (int)(2 * a));
}

static void s_vYST4(U32 v)
{
  if (s_bSlotChanged(SONAR_SLOT_360, v)) {
    T_N_HISTORY_tTask.bTransducerChanged = TRUE;
    T().bPPIDisplayReset = TRUE;
    // Stored before the geometry and T_N_HISTORY_vUpdateAllViews, which takes the sweep transducer
    // from the slot.
    s_db_TransducerSelectArray[SONAR_SLOT_360] = v;
    if (!s_bPlayback()) vMenu360Frequency(v);
    s_v360Geometry(v);
    S_TRANSDUCER_vRegisterZorb360PingMenuPPI(v);
    if (T().bSuperUserMenuSetting) S_MSS_vMotorTestMenus();
    T_N_HISTORY_vUpdateAllViews();
    T_N_HISTORY_vRedrawRequest();
    s_bTransducerUpdated[SONAR_SLOT_360] = FALSE;
  }
  log_me("[%d]%s: call vMenuPPIDisplay(TRUE)", __LINE__, __func__);
  // Outside the change test on purpose of effect: the PPI menu is put up for an unchanged id as
  // well.
  vMenuPPIDisplay(TRUE);
}

// 'ISEN', and 'SSEN' 0.
static void s_vSourceEnabling(void)
{
  const U32 local = T().u32LocalPingMask, net = T().u32NetworkPingMask;
  // Local sources count only while the unit's sonar is enabled; network sources count in both
  // cases. An SSEN of 0 arrives here with the value the last ISEN left in db_SonarEnabled.
  const U32 sel = db_SonarEnabled ? (local | net) : net;
  log_me("[%d]%s: got SSEN, u32SonarElementSelect = %d, s_u32NetworkPingMask %d, s_u32LocalPingMask %d", __LINE__,
         __func__, (int)sel, (int)net, (int)local);
  if (sel == 0) {
    S_TRANSDUCER_vEnable(FALSE);
  } else {
    S_TRANSDUCER_vEnable(TRUE);
    const U32* slot = s_db_TransducerSelectArray;
    if (s_bBit(sel, SONAR_SOURCE_2D) && slot[SONAR_SLOT_2D]) S_TRANSDUCER_v2DEnable(slot[SONAR_SLOT_2D]);
    // The composite rows follow every enabling: they hold the menus of the sonar as a whole.
    if (s_bBit(sel, SONAR_SOURCE_DI) && slot[SONAR_SLOT_DI])
      S_TRANSDUCER_vImagingEnable(slot[SONAR_SLOT_DI], SONAR_SOURCE_DI);
    S_TRANSDUCER_vCompositeEnable(slot[SONAR_SLOT_DI], sel);
    if (s_bBit(sel, SONAR_SOURCE_SI) && slot[SONAR_SLOT_SI])
      S_TRANSDUCER_vImagingEnable(slot[SONAR_SLOT_SI], SONAR_SOURCE_SI);
    S_TRANSDUCER_vCompositeEnable(slot[SONAR_SLOT_SI], sel);
    if (s_bBit(sel, SONAR_SOURCE_360)) {
      // An empty 360 slot enables no sweep and leaves the MSS view flag alone, but the composite
      // call below still runs.
      if (slot[SONAR_SLOT_360]) {
        S_TRANSDUCER_v360ScanvueEnable(slot[SONAR_SLOT_360]);
        s_bMSSViewEnabled = TRUE;
      }
      S_TRANSDUCER_vComposite360Enable(slot[SONAR_SLOT_360], sel);
    } else if (s_bMSSViewEnabled && !s_bSimOrPos()) {
      log_me("[%d]%s: Disable MSS views!", __LINE__, __func__);
      s_bMSSViewEnabled = FALSE;
    }
  }
  if (s_bSimOrPos() || s_bPlayback()) {
    s_vWriteU32("YMSS", 2);
    if (s_bPlayback()) {
      s_vWriteBoolean("YMRR", TRUE);
      log_me("[%d]: t_n_history - <CCW> set YMRR to 1", __LINE__);
    }
  }
  // Selected after the sources are settled, and also when all of them have just been turned off.
  vSelectPingMode();
}

static U32 s_u32SimulatedSources(void)
{
  return S_TRANSDUCER_u32GetSonarSources(T_N_HISTORY_u32Fetch(FCC("SSTS"), S_TRANSDUCER_u32GetDefaultTransducer()));
}

static void s_vLogMasks(const char* pKey, U32 v)
{
  log_me("[%d]%s: vHandleNewData(): %s = %d call T_N_HISTORY_vUpdateAllViews, s_db_SonarElementSelect = %d", __LINE__,
         __func__, pKey, (int)v, (int)s_db_SonarElementSelect);
}

static void s_vELPM(U32 v)
{
  if (s_bSimOrPos()) {
    // The value received is ignored here. The mask comes from the simulated transducer, with DI
    // and 360 added so that their views have a source.
    T().u32LocalPingMask = s_u32SimulatedSources() | SONAR_SOURCE_BIT_DI | SONAR_SOURCE_BIT_360;
    s_db_SonarElementSelect = T().u32LocalPingMask;
  } else {
    T().u32LocalPingMask = v;
    s_db_SonarElementSelect = v | T().u32NetworkPingMask;
    s_vLogMasks("ELPM", v);
  }
  T_N_HISTORY_vUpdateAllViews();
  vMenuImagingAutoPingOff(TRUE);
}

static void s_vENPM(U32 v)
{
  if (s_bSimOrPos()) {
    // No network sources exist in simulation, so the mask is cleared and the element selection is
    // left to s_vELPM.
    T().u32NetworkPingMask = 0;
    return;
  }
  T().u32NetworkPingMask = v;
  s_db_SonarElementSelect = v | T().u32LocalPingMask;
  s_vLogMasks("ENPM", v);
  T_N_HISTORY_vUpdateAllViews();
  const U32 sweep = s_db_TransducerSelectArray[SONAR_SLOT_360];
  // With the network's 360 bit set but some other id in the slot, the earlier value stays.
  // s_v360Geometry completes it when the id arrives after the mask.
  if (!s_bBit(v, SONAR_SOURCE_360))
    s_u8Source360 = 0;
  else if (sweep == TRANSDUCER_MSS_3200)
    s_u8Source360 = 1;
  else if (sweep == TRANSDUCER_MSS_1600)
    s_u8Source360 = 2;
}

static void s_vCSBP(U32 v)
{
  // Nothing is done for an unchanged mask, so a repeated item does not empty the accumulators
  // during playback.
  if (v == s_u32ReadBeamPingMask) return;
  s_u32ReadBeamPingMask = v;
  vSelectPingMode();
  if (s_bPlayback()) T_N_PROCESS_vClearAllAccumulators();
}

static void s_vYSSV(U32 v)
{
  // Values above BEAM_2D_BLEND are held at it, as later code uses the selection as a beam choice.
  s_beamSelect = v > BEAM_2D_BLEND ? (U32)BEAM_2D_BLEND : v;
  const U32 beams2D = S_TRANSDUCER_u32GetBeamsForTransducerAndSource(s_db_TransducerSelectArray[SONAR_SLOT_2D],
                                                                     SONAR_SOURCE_2D);
  // Without a shared high-frequency beam only beam 1 can be shown alone.
  if ((T().u32SupportedBeams & beams2D & 0xEu) == 0 && (s_beamSelect == 0 || s_beamSelect == BEAM_2D_BLEND)) {
    // Supported beams 0x3 and 2-D beams 0x5 share 0x1, and masking with 0xE leaves 0, so a
    // selection of 0 or the blend becomes 1. Beam masks 0x3 and 0x2 share 0x2 and keep the
    // selection.
    s_beamSelect = 1;
    return;
  }
  vSetupSonarWindows();
  T_N_PROCESS_vClearAllAccumulators();
  vSelectPingMode();
  s_vWindowMarking();
}

static void s_vSSTS(U32 v)
{
  if (!T().u32Zorb360Mode) s_vWriteU32("SUST", v);
  // The first SSTS value after start is a restored setting and not a change: it raises no warning,
  // resets no CHIRP frequencies and leaves the beam selection alone.
  const bool known = s_u32SSTSUpdateTransducer != 0;
  s_bTransducerWarning = v >= 19 && v <= 25 && known;
  if (v != s_u32LocalTransducer) T_N_HISTORY_tTask.bTransducerChanged = TRUE;
  // The same id can still need the full reaction, namely after a slot change that is not yet
  // applied or after a change of ice mode.
  if ((v != s_u32LocalTransducer || T_N_HISTORY_tTask.bTransducerChanged || T().bIceModeChanged) && known) {
    static const U8 highOnly[] = {21, 27, 28, 29, 30, 31, 33, 34, 35, 36, 37};
    T().bIceModeChanged = FALSE;
    s_bLocalTransducerChange = TRUE;
    T_N_HISTORY_vResetChirpFrequencies(v);
    // Ids 19 and 20 start with beam selection 0 and those in highOnly with 1. Any other id keeps
    // the user's selection.
    if (v == 19 || v == 20)
      s_vWriteU32("YSSV", 0);
    else if (s_bIn(highOnly, v))
      s_vWriteU32("YSSV", 1);
  }
  S_TRANSDUCER_vUpdateBeamSelect(v);
  // Both ids are stored after the comparisons above, which need the previous values.
  s_u32LocalTransducer = s_u32SSTSUpdateTransducer = v;
  T_N_HISTORY_vSetDIBeamBlend();
  T_N_HISTORY_vRecalculate2DGrayScale();
  s_vResetMaxDI();
  T_N_HISTORY_vRedrawRequest();
}

static void s_vLeavePlayback(void)
{
  // With the mask at 0, the first nonzero CSBP of the next playback counts as a change, even if it
  // equals the last one.
  s_u32ReadBeamPingMask = 0;
  s_bReverseScroll = s_bEndFill = s_bWaitEndFillDone = FALSE;
  s_u32OldPlaybackMode = 8;
  S_FISHID_vSetReverseScroll(FALSE);
  T_N_HISTORY_vRecalculate2DGrayScale();
  T_N_HISTORY_vRecalculateSideGrayScale();
  T_N_HISTORY_vRecalculateSweepGrayScale();
  T_N_HISTORY_bCalculateDownScanvueGrayScaleTable();
}

// Simulation and the store demonstration run on the default transducer with the 360 views.
static void s_vSimulatedSonar(void)
{
  const U32 local = S_TRANSDUCER_u32GetDefaultTransducer();
  s_vWriteU32("SSTS", local);
  // SI and 360 are added to whatever the default transducer has, so the demonstration can show
  // those views with any default.
  T().u32LocalPingMask = S_TRANSDUCER_u32GetSonarSources(local) | SONAR_SOURCE_BIT_SI | SONAR_SOURCE_BIT_360;
  log_me("[%d]%s: s_u32SystemState %d", __LINE__, __func__, (int)s_u32SystemState);
  vMenuSweepingSonarSettings(TRUE);
  vMenuPPIDisplay(TRUE);
  s_bMSSViewEnabled = s_bCompassReady = TRUE;
  s_vWriteU32("YMSS", 2);
  s_vWriteBoolean("YMEN", TRUE);
  s_vWriteBoolean("YWET", TRUE);
  s_vWriteU32("YST4", TRANSDUCER_MSS_3200);
  // The selection is set here directly, so T_N_HISTORY_vUpdateAllViews below works with the new
  // mask without waiting for an ELPM item.
  s_db_SonarElementSelect = T().u32LocalPingMask;
  T_N_HISTORY_vUpdateAllViews();
}

static void s_vCCST(U32 v)
{
  if (v != s_u32SystemState) {
    // This test needs the old state, so it must come before s_u32SystemState takes the new one.
    if (s_bPlayback()) s_vLeavePlayback();
    s_vWindowMarking();
    bForceResample = TRUE;
    T().bPPIDisplayReset = TRUE;
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
    s_u32SystemState = v;
  }
  // Done for a repeated state too, and after the state is stored, because
  // T_N_HISTORY_vUpdateAllViews picks the simulated transducer by it.
  if (s_bSimOrPos()) s_vSimulatedSonar();
}

// The view is the one shown now, not the layout's CurrentView: a sonar draw of the view just left
// that ends after the change of view sets the layout back to that view, and its keys would be
// taken over the pane that is active now (a remote panel's, say).
static void s_vCVAS(U32 v)
{
  const LAYER_ID view = U_VIEW_eCurrentView();
  // Cleared first, so a pane that fails the tests below gives up a confirmation that was pending
  // for the former pane.
  s_bMSSWaitConfirm = FALSE;
  if (T().u32Zorb360Mode == 1 && T_N_HISTORY_b360InTheWaterAndPinging()) {
    const U32 status = T_N_HISTORY_u32GetSweepStatus();
    // A sweep status of 2 belongs to the sweeping pane and any other status to the side pane, so
    // at most one of the two conditions holds.
    const bool sweepPane = T_N_HISTORY_bIsSweepingView(view) && status == 2 &&
                           T_N_HISTORY_bIsSweepingViewActive(view, (SPLIT_WINDOW_TYPE)v);
    const bool sidePane = s_bMssAsSide && T_N_HISTORY_bIsSideImageViewWithoutSplit(view) && status != 2 &&
                          T_N_HISTORY_bInSideImageView();
    if (sweepPane || sidePane) s_bMSSWaitConfirm = TRUE;
  }
  vCheckKeyRegistration(view, (SPLIT_WINDOW_TYPE)v);
  vMakeCursorInactive();
}

static void s_vSICE(U32 v)
{
  // Reduced to TRUE or FALSE before the comparison, so two different nonzero values do not count
  // as a change of mode.
  const BOOLEAN on = v ? TRUE : FALSE;
  if (on == s_bIceMode) return;
  s_bIceMode = on;
  // Set before SSTS is written below: s_vSSTS then reacts in full even if the default transducer
  // has the same id as the present one, and clears the flag.
  T().bIceModeChanged = TRUE;
  // Entering ice mode empties the DI, SI and 360 slots, except in point of sale. Leaving it does
  // not write them.
  if (on && s_u32SystemState != STATE_POINT_OF_SALE)
    for (const char* k : {"YST2", "YST3", "YST4"}) H_DATABASE_bUpdateValueU32(FOURCC(k[0], k[1], k[2], k[3]), 0, P_NORMAL);
  s_vWriteU32("SSTS", S_TRANSDUCER_u32GetDefaultTransducer());
  T_N_HISTORY_vRegisterDatabaseItems(TRUE);
  if (on) {
    s_vWriteU32("YSSV", 1);
    s_vWriteU32("YCFT", 13);
  }
  L_SEMA_Signal(SEMA_NVRAM_UPDATE);
  log_me("[%d]%s: ice mode change done", __LINE__, __func__);
  const U32 state = T_N_HISTORY_u32Fetch(FCC("CCST"));
  if (state != STATE_POINT_OF_SALE) {
    log_me("[%d]%s: not in point of sale, reboot, s_u32SystemState %d, u32SystemState %d", __LINE__, __func__,
           (int)s_u32SystemState, (int)state);
    // Point of sale goes on without the restart, judged by the stored CCST item and not by this
    // module's own copy of the state.
    s_vWriteBoolean("CSIC", TRUE);
  }
}

// ---- the view change

static bool s_bIs360View(LAYER_ID v)
{
  return v == SONAR_PPI_DISPLAY_VIEW_PRIORITY || v == SONAR_PPI_PLUS_2D_VIEW_PRIORITY ||
         v == SONAR_PPI_PLUS_CHART_VIEW_PRIORITY || v == SONAR_PPI_PLUS_DI_VIEW_PRIORITY ||
         v == SONAR_PPI_PLUS_2D_PLUS_DI_VIEW_PRIORITY;
}

static bool s_bHasFrequencyLabel(LAYER_ID v)
{
  // Views missing from this list have CCLO written FALSE by s_vCVEW when they come up.
  static const LAYER_ID labelled[] = {
      SONAR_VIEW_PRIORITY, SONAR_SIDEVIEW, DOWNSCANVUE_PLUS_2D_VIEW_PRIORITY, SONAR_SIDESCAN_PLUS_2D_PRIORITY,
      SONAR_2D_PLUS_SI_VIEW_PRIORITY, SONAR_PPI_PLUS_2D_VIEW_PRIORITY, SONAR_PPI_PLUS_2D_PLUS_DI_VIEW_PRIORITY,
      SONAR_ZOOM_VIEW_PRIORITY, SONAR_DUAL_BEAM_VIEW_PRIORITY, DOWNSCANVUE_PLUS_SIDESCAN_PLUS_2D_VIEW_PRIORITY,
      SI_ON_TOP_AND_DI_ON_BOTTOM_VIEW_PRIORITY, SI_ON_TOP_AND_2D_DI_ON_BOTTOM_VIEW_PRIORITY,
      CHART_PLUS_2D_VIEW_PRIORITY, CHART_ON_LEFT_PLUS_SI_DI_ON_RIGHT_VIEW_PRIORITY,
      SONAR_2D_PLUS_FLASHER_ICE_PRIORITY, SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY, SONAR_ICE_VIEW_PRIORITY,
      SONAR_ZOOM_ICE_VIEW_PRIORITY, SONAR_DUAL_BEAM_ICE_VIEW_PRIORITY, CHART_PLUS_2D_ICE_VIEW_PRIORITY};
  for (LAYER_ID l : labelled)
    if (l == v) return true;
  return false;
}

static void s_v360DeployQuestion(LAYER_ID v)
{
  T_N_HISTORY_vClearMessage();
  T_N_HISTORY_vSetIsolateSweepSetUp(FALSE);
  U32 fcid = 0;
  SPLIT_WINDOW_TYPE split = SPLIT_FULL_WINDOW;
  T_N_HISTORY_vGetCurrentViewInfo(&fcid, &split);
  const bool bow = T().u32PodIsBowMounted == 1;
  // A bow-mounted unit that retracted by itself gets a notice and no question. If it is not
  // bow-mounted, automatic retraction leads to neither.
  if (T().bPodAutoRetracted && bow) {
    T_N_HISTORY_vShowLocalNotice(s_txt360Paused[nCurrentLanguage()], split);
  } else if (s_bIs360View(v) && !T().bPodAutoRetracted) {
    // The bow-mounted unit is asked to start pinging and any other to deploy. Both questions lead
    // to T_N_HISTORY_vDeployAction and leave a confirmation pending.
    const ARRAY_OF_STRING_PTRS& ask = bow ? s_txtStart360 : s_txtDeploy360Ask;
    T_N_HISTORY_vAskInPane(ask[nCurrentLanguage()], split, T_N_HISTORY_vDeployAction);
    s_bMSSWaitConfirm = TRUE;
  }
}

static void s_vCVEW(U32 u32View)
{
  const LAYER_ID v = (LAYER_ID)u32View;
  log_me("[%d]%s: eCurrentView %d, U_VIEW_eCurrentView() %d", __LINE__, __func__, (int)v, (int)U_VIEW_eCurrentView());
  if (U_PING_eGetSystemState() == STATE_SIMULATION || U_PING_eGetSystemState() == STATE_POINT_OF_SALE) {
    if (s_bIs360View(v))
      T_N_HISTORY_vTurn360RotationOn();
    else if (T_N_HISTORY_bIsSideImageViewWithoutSplit(v))
      T_N_HISTORY_vTurn360RotationOff();
  }
  s_u32MSSIconYoffset = 0;
  H_DATABASE_bUpdateValueBoolean(FCC("SMVW"), T().bMSSDeployed && s_bIs360View(v), P_HIGHEST);
  if (!s_bSimOrPos()) L_SEMA_Signal(SEMA_NVRAM_UPDATE);
  // The first case that fits decides: a deployed unit shows its status, a view that needs no 360
  // unit drops the message, and a connected unit outside playback may bring up the question. A
  // side view with s_bMssAsSide set reaches the last case, but gets at most the paused notice.
  if (T().bMSSDeployed) {
    T_N_HISTORY_vHandleSweepingStatus(v);
    T_N_HISTORY_vSetIsolateSweepSetUp(FALSE);
    T_N_HISTORY_vShow360Message();
  } else if (!s_bIs360View(v) && (!s_bMssAsSide || !T_N_HISTORY_bIsSideImageViewWithoutSplit(v))) {
    T_N_HISTORY_vClearMessage();
  } else if (T_N_HISTORY_bIsMSSConnected() && !s_bPlayback()) {
    s_v360DeployQuestion(v);
  }
  vVerifyAndUpdateWindowSettings(v);
  vCheckKeyRegistration(v, CurrentSplit);
  if (!s_bHasFrequencyLabel(v)) s_vWriteBoolean("CCLO", FALSE);
  vMakeCursorInactive();
  T_N_HISTORY_vCircularFlasherSetup(s_bIceMode);
}

// ---- dispatch

BOOLEAN T_N_HISTORY_bHandleSelectionItem(FOURCHARID key, U32 v)
{
  switch (key) {
    case FCC("YST1"): s_vYST1(v); break;
    case FCC("YST2"): s_vYST2(v); break;
    case FCC("YST3"): s_vYST3(v); break;
    case FCC("YST4"): s_vYST4(v); break;
    case FCC("ISEN"):
      // Stored before the call, since s_vSourceEnabling reads the global to decide whether local
      // sources count.
      db_SonarEnabled = v;
      s_vSourceEnabling();
      break;
    case FCC("SSEN"):
      if (v)
        vSelectPingMode();
      else
        s_vSourceEnabling();
      break;
    case FCC("ELPM"): s_vELPM(v); break;
    case FCC("ENPM"): s_vENPM(v); break;
    case FCC("ECPM"):
      T().u32ClientPingMask = s_bSimOrPos() ? 0 : v;
      vMenuImagingAutoPingOff(TRUE);
      break;
    case FCC("CSBP"): s_vCSBP(v); break;
    case FCC("YSSV"): s_vYSSV(v); break;
    case FCC("SSTS"): s_vSSTS(v); break;
    case FCC("LSTS"): s_vRestartSwitchOver(); break;
    case FCC("YMDI"): T().u32MaxDI = v; break;
    case FCC("CCST"): s_vCCST(v); break;
    case FCC("CVEW"): s_vCVEW(v); break;
    case FCC("CVAS"): s_vCVAS(v); break;
    case FCC("SICE"): s_vSICE(v); break;
    // FALSE tells the caller that the key is not one of these. TRUE means the key was recognized,
    // even if its handler found the value unchanged and did nothing.
    default: return FALSE;
  }
  return TRUE;
}
