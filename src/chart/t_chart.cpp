// The chart task's start-up, its loop and what each semaphore of its wait list does, and the
// flag requests other tasks make of it.
#include <sys/syscall.h>
#include <cmath>
#include <unistd.h>

#include "t_chart_key.h"
#include "t_info.h"
#include "t_chart_layer.h"
#include "l_mbox.h"
#include "l_utils.h"
#include "t_chart_int.h"
#include "t_chart_geometry.h"
#include "t_chart_nbr.h"
#include "t_movinand_seam.h"
#include "u_convert.h"
#include "u_shutdown.h"

// Runs the chart task: start-up publishes the mailbox, writes the defaults, subscribes to the
// settings items and then loops on the semaphore wait list. Mail, render ticks, the manual-zoom
// hold and the end of the declutter each arrive as one semaphore. The request functions mostly
// just set flags in g_CHART and the two bitmap states. The flag that invalidates the chart images
// is taken after whichever semaphore woke the task, so a request waits for the next wake-up.
enum { MANUAL_ZOOM_HOLD_TICKS = 20 };

T_CHART_TASK_STATE g_CHART;
static CHART_BITMAP_STATE s_stateMain = {}, s_stateLeft = {};

// The 0 ends the list. A semaphore added here also needs a case in T_CHART_vHandleSemaphore, whose
// default does nothing.
const SEMA g_CHART_aWaitList[] = {SEMA_MBOX_CHART, SEMA_CHART_REDRAW, SEMA_CHART_AUTOZOOM_CHECK,
                                  SEMA_CHART_CHART_DECLUTTER, 0};

// ---- settings helpers

BOOLEAN T_CHART_bFetchU32(const char* pcKey, U32* pu32) { return H_DATABASE_bFetchU32(T_CHART_Key(pcKey), pu32, nullptr, nullptr); }
BOOLEAN T_CHART_bFetchS32(const char* pcKey, S32* ps32) { return H_DATABASE_bFetchS32(T_CHART_Key(pcKey), ps32, nullptr, nullptr); }
void T_CHART_vWriteU32(const char* pcKey, U32 u32)
{
  H_DATABASE_bUpdateEverythingU32(T_CHART_Key(pcKey), u32, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
}
void T_CHART_vWriteS32(const char* pcKey, S32 s32)
{
  H_DATABASE_bUpdateEverythingS32(T_CHART_Key(pcKey), s32, P_NORMAL, D_SIGNED32, nullptr, DB_NEVER_STALE);
}
BOOLEAN T_CHART_bValidS32(const char* pcKey, S32* ps32) { return H_DATABASE_bFetchValidS32(T_CHART_Key(pcKey), ps32); }
BOOLEAN T_CHART_bValidU32(const char* pcKey, U32* pu32) { return H_DATABASE_bFetchValidU32(T_CHART_Key(pcKey), pu32); }
BOOLEAN T_CHART_bValidFloat(const char* pcKey, F32* pf) { return H_DATABASE_bFetchValidFloat(T_CHART_Key(pcKey), pf); }
BOOLEAN T_CHART_bValid(const char* pcKey)
{
  BOOLEAN bValid = FALSE;
  // The conditional covers the whole && expression: the item must both be found and be marked
  // valid.
  return H_DATABASE_bFetch(T_CHART_Key(pcKey), nullptr, &bValid, nullptr) && bValid ? TRUE : FALSE;
}
BOOLEAN T_CHART_bOn(const char* pcKey) { return T_INFO_bFCIDNonZero(T_CHART_Key(pcKey)); }

static void s_subscribe(const char* const* ppcKeys, U32 n, BOOLEAN bInvalid, BOOLEAN bUpdate)
{
  for (U32 i = 0; i < n; i++) H_DATABASE_bRegisterForDataWithConditions(T_CHART_Key(ppcKeys[i]), M_CHART, TRUE, bInvalid, bUpdate);
}

// ---- requests

void T_CHART_vReRenderAll(void)
{
  // The saved bitmaps of both panes are marked here at once, while the chart images are left to
  // the chart task itself. Nothing here signals that task.
  s_stateMain.bInvalidateSavedBitmap = TRUE;
  s_stateLeft.bInvalidateSavedBitmap = TRUE;
  g_CHART.bInvalidateChartImages.store(true);
}

void T_CHART_vChartDeclutter(void)
{
  // A repeated request while the declutter is on neither restarts the 10 s nor invalidates the
  // images again; it only gives the key click. The timer is allocated on first use and kept for
  // later ones.
  if (!g_CHART.bChartDeclutterEnable.load()) {
    g_CHART.bChartDeclutterEnable.store(true);
    if (!g_CHART.clkChartDeclutter) g_CHART.clkChartDeclutter = L_TIMER_Allocate();
    if (g_CHART.clkChartDeclutter) L_TIMER_Start(g_CHART.clkChartDeclutter, 10000, 0, SEMA_CHART_CHART_DECLUTTER);
    g_CHART.bInvalidateChartImages.store(true);
  }
  L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
}

void T_CHART_vChartDeclutterHandleZoom(void)
{
  if (!g_CHART.bChartDeclutterEnable.load()) return;
  // The timer is stopped so that it does not fire for a declutter that is already over. If its
  // signal is already pending, s_declutterEnd finds the flag cleared and returns.
  if (g_CHART.clkChartDeclutter) L_TIMER_Stop(g_CHART.clkChartDeclutter);
  g_CHART.bChartDeclutterEnable.store(false);
}

BOOLEAN T_CHART_bRendering(void) { return g_CHART.bDetailedRenderingInProgress.load() ? TRUE : FALSE; }
BOOLEAN T_CHART_bAbortDetailedRender(void) { return g_CHART.bAbortDetailedRender.load() ? TRUE : FALSE; }
void T_CHART_vSetChartInPopupWindow(BOOLEAN bShown) { g_CHART.bHasChartInPopupWindow.store(bShown != FALSE); }
CHART_BITMAP_STATE* T_CHART_pBitmapState(BOOLEAN bLeft) { return bLeft ? &s_stateLeft : &s_stateMain; }
U8 T_CHART_u8DepthoraAlpha(BOOLEAN bRight)
{
  return bRight ? g_CHART.u8DepthoraUserDataAlphaR.load() : g_CHART.u8DepthoraUserDataAlpha.load();
}

// ---- start-up

static void s_publishMailbox(void)
{
  // A TRUE result is treated as a mailbox entry that was already there. Two owners of the chart
  // mailbox cannot work together, so the unit is reset.
  if (H_DATABASE_bUpdateEverythingU32(FCC("TCRT"), M_CHART, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE)) {
    ERROR_error(__FILE__, __LINE__, "Somebody else registered the Chart Task Mailbox");
    U_RESET_vReset(FALSE, FALSE);
  }
}

static void s_subscribeChartItems(void)
{
  static const char* const s_keys[] = {
      "KZHD", "SAZM", "SCOR", "SLNG", "SCDL", "SCLG", "SCMB", "SCOE", "SCSS", "SCSD", "YUDP", "SNCS", "SNCL", "INCN",
      "SUDS", "SCSN", "SCDC", "SCOC", "SCRC", "SCCL", "SCOL", "SCRL", "SCHD", "SCOD", "SCRD", "SCHR", "SCOQ", "SCRQ",
      "SCHZ", "SCOZ", "SCRZ", "SDH0", "SM10", "SX10", "SCLO"};
  s_subscribe(s_keys, sizeof s_keys / sizeof *s_keys, FALSE, FALSE);
  H_DATABASE_bRegisterForDataWithConditions(FCC("IPCG"), M_CHART, TRUE, TRUE, TRUE);
  static const char* const s_more[] = {"CALT", "CART", "CLMB", "CLMO", "CLRO", "SNSC"};
  s_subscribe(s_more, sizeof s_more / sizeof *s_more, FALSE, FALSE);
  T_CHART_LAYER_vRegisterForDatabaseItems(M_CHART);
}

static void s_startAutoZoom(void)
{
  // The timer is allocated whatever the setting says, but its 1 s tick starts here only when SAZM
  // reads TRUE. The manual-zoom hold is counted on that same tick.
  g_CHART.autozoomblk = L_TIMER_Allocate();
  BOOLEAN bAutoZoom = FALSE;
  if (H_DATABASE_bFetchBoolean(FCC("SAZM"), &bAutoZoom, nullptr, nullptr) && bAutoZoom && g_CHART.autozoomblk)
    L_TIMER_Start(g_CHART.autozoomblk, 0, 1000, SEMA_CHART_AUTOZOOM_CHECK);
}

static void s_textAndSymbols(void)
{
  // Both values are read before the defaults are written below, so g_CHART receives what the
  // database held on entry.
  H_DATABASE_bFetchBoolean(FCC("SCTS"), &g_CHART.bLargeText, nullptr, nullptr);
  H_DATABASE_bFetchBoolean(FCC("SCYS"), &g_CHART.bLargeSymbol, nullptr, nullptr);
  H_DATABASE_bUpdateEverythingBoolean(FCC("SCTS"), FALSE, P_DEFAULT_SETTING, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingBoolean(FCC("SCYS"), FALSE, P_DEFAULT_SETTING, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingU32(FCC("SCSY"), 0, P_DEFAULT_SETTING, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  static const char* const s_keys[] = {"SCTS", "SCYS"};
  s_subscribe(s_keys, 2, FALSE, FALSE);
}

void T_CHART_vInit(void)
{
  log_me("[%d]%s: LWP ID %ld", __LINE__, "T_CHART_vMain", (long)syscall(SYS_gettid));
  s_publishMailbox();
  T_CHART_vSetDefaultSettings(FALSE);
  T_CHART_vInitPool();
  s_subscribeChartItems();
  g_CHART.bIsobrix = T_MOVINAND_SEAM_eState(0) == MOVINAND_STATE_ISOBRIX ? TRUE : FALSE;
  H_DATABASE_bRegisterForDataWithConditions(FCC("SPAL"), M_CHART, TRUE, FALSE, FALSE);
  U32 u32Palette = 0;
  if (T_CHART_bFetchU32("SPAL", &u32Palette)) T_CHART_vLoadPalette(u32Palette);
  H_DATABASE_bRegisterForDataWithConditions(FCC("SCSL"), M_CHART, TRUE, FALSE, TRUE);
  H_DATABASE_bRegisterForDataWithConditions(FCC("IBMU"), M_CHART, TRUE, FALSE, TRUE);
  g_CHART.Plotvault = 0;
  T_CHART_bFetchU32("SCSL", &g_CHART.Plotvault);
  s_startAutoZoom();
  T_CHART_bFetchU32("SDBO", &g_CHART.eDataBoxOption);
  static const char* const s_keys[] = {"SDBO", "CSMR", "CS07"};
  s_subscribe(s_keys, 3, FALSE, FALSE);
  // Both slots are set to -1 before the task subscribes to them, so its own start values are
  // written ahead of the registration.
  T_CHART_vWriteS32("CSL0", -1);
  T_CHART_vWriteS32("CSL1", -1);
  static const char* const s_slots[] = {"CSL0", "CSL1"};
  s_subscribe(s_slots, 2, FALSE, FALSE);
  s_textAndSymbols();
}

void T_CHART_vMain(void)
{
  T_CHART_vInit();
  for (;;) T_CHART_vHandleSemaphore(L_SEMA_WaitMultiple(g_CHART_aWaitList));
}

// ---- semaphores

static void s_renderTick(void)
{
  // While the base map is being updated the whole tick is skipped, the speed-range check included;
  // a later tick picks the work up again.
  if (g_CHART.bUpdatingBaseMap.load()) return;
  if (T_CHART_bCrossSpeedRange()) g_CHART.bUpdateAutoZoomScale.store(true);
  S32 s32Scale = 0;
  // A chart in the pop-up window takes the tick for itself: the main and left panes are not
  // rendered until it is gone, even when INCN cannot be read.
  if (g_CHART.bHasChartInPopupWindow.load()) {
    if (T_CHART_bFetchS32("INCN", &s32Scale)) T_CHART_bBackgroundRender(s32Scale, CHART_TYPE_POPUP);
    return;
  }
  if (T_CHART_bFetchS32("SNCS", &s32Scale)) T_CHART_bBackgroundRender(s32Scale, CHART_TYPE_MAIN);
  if (T_CHART_bFetchS32("SNCL", &s32Scale)) T_CHART_bBackgroundRender(s32Scale, CHART_TYPE_LEFT);
}

// One second of a pane's manual-zoom hold: at 20 auto zoom takes over again.
static void s_manualZoomTick(const char* pcFlag, const char* pcCounter)
{
  U32 u32Flag = 0, u32Count = 0;
  // A flag other than 1 means that the pane is not held by a manual zoom, and its counter is left
  // alone.
  if (!T_CHART_bFetchU32(pcFlag, &u32Flag) || u32Flag != 1) return;
  T_CHART_bFetchU32(pcCounter, &u32Count);
  u32Count++;
  // From a counter of 0, nineteen ticks store 1 to 19. The twentieth reaches 20, stores nothing of
  // the count, asks for a new auto-zoom scale and clears both flag and counter, so the next hold
  // starts from 0.
  if (u32Count < MANUAL_ZOOM_HOLD_TICKS) {
    T_CHART_vWriteU32(pcCounter, u32Count);
    return;
  }
  g_CHART.bUpdateAutoZoomScale.store(true);
  T_CHART_vWriteU32(pcFlag, 0);
  T_CHART_vWriteU32(pcCounter, 0);
}

static void s_declutterEnd(void)
{
  // A timer signal can still arrive after a zoom has ended the declutter; the flag then reads
  // false and the images are not invalidated a second time.
  if (!g_CHART.clkChartDeclutter || !g_CHART.bChartDeclutterEnable.load()) return;
  U32 u32Layers = 0, u32Detail = 0;
  T_CHART_bFetchU32("SLAY", &u32Layers);
  // Only at detail setting 4 is layer JL00 put back, from bit 0 of SLAY: 5 turns it on, 4 turns it
  // off.
  if (T_CHART_bFetchU32("SCDL", &u32Detail) && u32Detail == 4) T_CHART_LAYER_vProcessLayerChange(FCC("JL00"), (U8)(u32Layers & 1));
  T_CHART_vInvalidateChartImages();
  g_CHART.bChartDeclutterEnable.store(false);
}

void T_CHART_vHandleSemaphore(SEMA sema)
{
  switch (sema) {
    case SEMA_MBOX_CHART: T_CHART_vHandleMail(FALSE); break;
    case SEMA_CHART_REDRAW: s_renderTick(); break;
    case SEMA_CHART_AUTOZOOM_CHECK:
      s_manualZoomTick("KZMC", "KTMC");
      s_manualZoomTick("KZLC", "KTLC");
      break;
    case SEMA_CHART_CHART_DECLUTTER: s_declutterEnd(); break;
    default: break;
  }
  // The exchange reads and clears the flag in one step, so a request made by another task at that
  // moment is either taken now or kept for the next wake-up. Several requests before one wake-up
  // cost a single invalidation.
  if (g_CHART.bInvalidateChartImages.exchange(false)) T_CHART_vInvalidateChartImages();
}

static void s_release(TIMER_INFO** ppTimer)
{
  if (*ppTimer) L_TIMER_Release(*ppTimer);
  *ppTimer = nullptr;
}

void T_CHART_vResetForTest(void)
{
  // The timers go first, because rebuilding the state below drops the pointers to them.
  s_release(&g_CHART.clkChartDeclutter);
  s_release(&g_CHART.clkRedraw);
  s_release(&g_CHART.autozoomblk);
  // The state is destroyed and rebuilt in place, since its atomic members cannot be assigned from
  // a fresh object. No other task may be using g_CHART meanwhile.
  g_CHART.~T_CHART_TASK_STATE();
  new (&g_CHART) T_CHART_TASK_STATE();
  s_stateMain = s_stateLeft = CHART_BITMAP_STATE{};
}
