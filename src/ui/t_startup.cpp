// The start-up task: the start order of the first tasks, the unit's identity, transducer
// detection, the first system state, the splash, options menu, ice note and disclaimer with
// their keys and time-outs, and the hand-over to the running state.
#include "t_startup.h"

#include <string.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <initializer_list>

#include "dd_util.h"
#include "g_art.h"
#include "g_truetype.h"
#include "h_database.h"
#include "h_memory.h"
#include "h_tick.h"
#include "l_mbox.h"
#include "l_options.h"
#include "l_sema.h"
#include "l_task.h"
#include "l_timer.h"
#include "l_utils.h"
#include "model.h"
#include "t_keyboard.h"
#include "t_menu.h"
#include "t_nvram.h"
#include "t_screen_seam.h"
#include "t_startup_edit.h"
#include "t_startup_quick.h"
#include "t_startup_screens.h"
#include "t_view.h"
#include "u_keyboard.h"
#include "u_menu.h"
#include "u_shutdown.h"
#include "u_view.h"
#include "u_wstring.h"
#include "version.h"

#define T27(s) U_WSTRING_TEXT27(s)

// Ticks are milliseconds, as the constants below show: 300 polls of 2000 ticks make up the 600
// seconds added to the operating time.
static const TICKS SPLASH_TICKS = 12000, MENU_TICKS = 5000, POLL_TICKS = 2000, DEMO_TICK = 1000;
static const int DEMO_SECONDS = 30;
// KEYS_STARTUP is KEYS_ALL without bit 0x400. Unregistering uses the full mask, so it covers
// whatever was registered with the smaller one.
static const U32 KEYS_STARTUP = 0x1FBFE, KEYS_ALL = 0x1FFFE;
static const U32 TRANSDUCER_ICE = 27;
// Marks an identity item that was never set. s_createIdentityItems writes it and
// s_chooseFirstState tests 'SENU' for it.
static const U32 UNSET_IDENTITY = 0xFFFFFFFFu;
static const U32 DEFAULT_MODEL = 587;
static const U32 AGE_POLLS = 300, AGE_STEP_SECONDS = 600;
static const S32 BANNER_TICKS = 3000, BURN_IN_BANNER_TICKS = 4000;
static const U32 EARLY_EXIT_MS = 6000, EARLY_EXIT_MAX_WAIT_MS = 3000;
static const TICKS NVR_POLL_TICKS = 100;
static const int NVR_POLLS = 50;
static const TICKS LAYER_WAIT_TICKS = 2000, PERSONAL_WAIT_TICKS = 5000;
// Zero-ended list for the main loop. SEMA_PERSONAL_DATA is included although the loop does nothing
// on it: an answer arriving after s_readPersonalText has given up is simply taken off.
static const SEMA s_waitList[] = {SEMA_MBOX_STARTUP, SEMA_TIMER_DBPOLL, SEMA_TIMER_STARTUP, SEMA_PERSONAL_DATA, 0};

static const ARRAY_OF_STRING_PTRS s_txtNormal = T27("Normal");
static const ARRAY_OF_STRING_PTRS s_txtSimulator = T27("Simulator");
static const ARRAY_OF_STRING_PTRS s_txtSystemStatus = T27("System Status");
static const ARRAY_OF_STRING_PTRS s_txtPcConnect = T27("PC Connect");
static const ARRAY_OF_STRING_PTRS s_txtTimeOfOperation = T27("Time of Operation");
static const ARRAY_OF_STRING_PTRS s_txtSelfTest = T27("Self Test");
static const ARRAY_OF_STRING_PTRS s_txtSonar = T27("Sonar");
static const ARRAY_OF_STRING_PTRS s_txtDemonstration = T27("Demonstration");
static const ARRAY_OF_STRING_PTRS s_txtOff = T27("Off");
static const ARRAY_OF_STRING_PTRS s_txtOn = T27("On");
static const ARRAY_OF_STRING_PTRS s_txtVisible = T27("Visible");
static const DB_TEXT_TABLE s_sonarChoices[] = {s_txtOff, s_txtOn};
static const DB_TEXT_TABLE s_demoChoices[] = {s_txtOff, s_txtVisible};
// Paired by index with both s_sonarChoices and s_demoChoices, so the three arrays must keep the
// same length and order.
static const U32 s_offOnValues[] = {0, 1};

static const struct {
  DB_TEXT_TABLE text;
  U32 flags;
  SYSTEM_STATE state;
} s_structStartupMenu[] = {
    {s_txtNormal, 0, STATE_NORMAL_RUN},
    {s_txtSimulator, 0, STATE_SIMULATION},
    {s_txtSystemStatus, 0, STATE_DIAGNOSTIC},
    {s_txtPcConnect, 0, STATE_PC_CONNECT},
};
static const S32 MENU_LINES = 3;  // the cursor never reaches "PC Connect"

static const MBOX mboxTaskMailboxes[] = {4,  10, 15, 14, 6,  5,  2,  26, 18, 12, 23, 11, 29, 13,
                                         40, 41, 16, 33, 19, 20, 21, 24, 25, 8,  9,  31, 69, 59,
                                         60, 61, 63, 64, 78, 70, 62, 72, 73, 71, 77, 82, 83};
static const LAYER_ID layerSequence[] = {DIAGNOSTIC_SELF_TEST, DIAGNOSTIC_ACCESSORY_CATALOG,
                                         DIAGNOSTIC_GPS_CARTOGRAPHY};

// The hidden cursor sequence that switches the extended service settings on and off.
static const CURSOR_POSITION s_superUserSequence[] = {CURSOR_NORTH, CURSOR_NORTH, CURSOR_SOUTH,
                                                      CURSOR_SOUTH, CURSOR_WEST,  CURSOR_EAST};

// The state being aimed at until the hand-over, then the running one. Detection, the menu, the
// disclaimer and 'CCST' mail all write it.
static SYSTEM_STATE s_eState = STATE_NORMAL_RUN;
// Goes to TRUE once, in s_enterRunningState, and is not cleared again. It keeps the hand-over from
// running twice.
static BOOLEAN s_bSystemStarted;
static BOOLEAN s_bInMenu;
static S32 s_s32MenuLine;
static int s_eDisclaimerState;  // 0 not shown yet, 1 showing, 2 done
static BOOLEAN s_bInIceNote;
static BOOLEAN s_bTransducerConnected;
static BOOLEAN s_bIceTranducerConnected;
// Ticks left for the "not detected" banner. Zero lets the next poll remove it, and a negative
// value means that has been done.
static S32 s_s32TransducerConnectedTimer = BANNER_TICKS;
static BOOLEAN s_bIceMode;
static volatile BOOLEAN s_bDisplayFullSplashScreen = TRUE;
static char s_personalString[253];
static int s_nDemoModeCounter;
static time_t s_tBurnInTimerStart;
static U32 s_eDataBoxOption;
static BOOLEAN s_bQuickConfigMenuDisplayed;
static TIMER_INFO* s_pTimer;
static TIMER_INFO* s_pPollTimer;  // stale-item pacing until the system has started
static BOOLEAN viewKeyDown;
static int numSequence;
// Counts completed cursor sequences; its parity decides between on and off.
static U32 u32SuperUserCount;
static BOOLEAN s_bDiagnosticMode;
static BOOLEAN s_bInitialState;
static U32 u32AgeCountdown = AGE_POLLS;
static BOOLEAN s_bShutDown;
// The 'SVST' value found on entering diagnostics, put back by s_shutdown.
static BOOLEAN s_bSavedSelfTest;

// ---- small helpers ----

static void s_fatal(const char* text)
{
  ERROR_error(__FILE__, __LINE__, text);
  U_RESET_vReset(FALSE, FALSE);
}

// The fallback survives when the fetch writes nothing. Validity is not asked for, unlike in
// s_fetchTrue, so use this where any stored value will do.
static U32 s_fetchU32(FOURCHARID id, U32 fallback)
{
  U32 v = fallback;
  H_DATABASE_bFetchU32(id, &v, nullptr, nullptr);
  return v;
}

static BOOLEAN s_fetchTrue(FOURCHARID id)
{
  U32 v = 0;
  BOOLEAN valid = FALSE;
  // Missing, invalid and zero all read as FALSE, so a doubtful item never switches anything on.
  return H_DATABASE_bFetchU32(id, &v, &valid, nullptr) && valid && v != 0;
}

static BOOLEAN s_exists(FOURCHARID id) { return H_DATABASE_bFetchU32(id, nullptr, nullptr, nullptr); }

static void s_put(FOURCHARID id, U32 value, U32 priority)
{
  H_DATABASE_bUpdateEverythingU32(id, value, priority, D_UNKNOWN, nullptr, DB_NEVER_STALE);
}

static void s_redraw(void) { L_SEMA_Signal(SEMA_VIEW_UPDATE); }
static void s_goodClick(void) { L_SEMA_Signal(SEMA_KEYCLICK_GOOD); }
static void s_badClick(void) { L_SEMA_Signal(SEMA_KEYCLICK_BAD); }
static void s_setView(LAYER_ID view) { H_DATABASE_bUpdateValueU32(FCC("CVEW"), (U32)view, P_NORMAL); }

// TRUE when the ice mode setting and the model differ in either direction: ice mode on a model
// that is no ice model, or an ice model with the mode off.
static BOOLEAN s_iceDisagreesWithModel(void) { return s_bIceMode ? !MODEL_bIceModel() : MODEL_bIceModel(); }

// Task numbers start at 1 and the array at 0, so task 1 is entry 0. A task number of 0 must not be
// passed.
static BOOLEAN s_taskLeftOut(TASK task) { return task_disabled[task - 1]; }

// Mail to the settings-storage task naming one key (header write-through or save).
static void s_mailNvram(CMD_ID cmd, FOURCHARID id)
{
  auto* m = (MSG_NVRAM_WRITE_TO_HEADER*)H_MEMORY_pvCalloc(1, sizeof(MSG_NVRAM_WRITE_TO_HEADER));
  m->Header.Cmd = cmd;
  m->id = id;
  // A successful send gives the record to the storage task. A non-zero result means it was not
  // taken, so it is freed here.
  if (L_MBOX_Send(M_NVRAM, &m->Header.msghdr, NORMAL_PRIORITY, 0) != 0) H_MEMORY_vFree(m);
}

static void s_restartTimer(TICKS first, TICKS period, SEMA sema)
{
  // Stopped before it is started again, so the full first period counts from now and not from the
  // earlier start.
  L_TIMER_Stop(s_pTimer);
  L_TIMER_Start(s_pTimer, first, period, sema);
}

// ---- screens (drawn by the screens module from this state) ----

static void s_readScreenState(STARTUP_SCREEN_STATE* p)
{
  p->eState = s_eState;
  p->bInMenu = s_bInMenu;
  p->s32MenuLine = s_s32MenuLine;
  p->bTransducerConnected = s_bTransducerConnected;
  p->bIceMode = s_bIceMode;
  // The screens get a pointer to the static buffer, not a copy of the text, so the buffer must
  // stay in place.
  p->pcPersonalString = s_personalString;
  p->nDemoModeCounter = s_nDemoModeCounter;
  p->tBurnInTimerStart = s_tBurnInTimerStart;
  p->bSystemStarted = s_bSystemStarted;
  p->eDisclaimerState = s_eDisclaimerState;
  p->bDisplayFullSplashScreen = s_bDisplayFullSplashScreen;
  // Copies as many lines as the cursor can reach, so the fourth entry of the table is never shown.
  for (S32 i = 0; i < MENU_LINES; ++i) p->apMenuText[i] = s_structStartupMenu[i].text;
}

static void s_registerFullWindow(DRAW_FUNCTION* fn, LAYER_ID layer, LAYER_ID whereUsed)
{
  U_VIEW_bRegisterLayer(fn, layer, whereUsed, 0, 0, TRUE, nullptr, nullptr, nullptr);
}

// A registration that is in the view task's list before the caller changes 'CVEW'.
static void s_registerAndWait(DRAW_FUNCTION* fn, LAYER_ID layer)
{
  // The wait borrows SEMA_TIMER_STARTUP, which s_pTimer signals too. Callers therefore stop that
  // timer first, or its expiry could be taken for the view task's answer.
  U_VIEW_bRegisterLayerWait(fn, layer, SEMA_TIMER_STARTUP, LAYER_WAIT_TICKS);
}

void T_STARTUP_vRegisterSplashScreen(void)
{
  s_registerFullWindow(T_STARTUP_vDisplaySplashScreen, STARTUP_SPLASH_VIEW_PRIORITY, USED_BY_NONE);
}

void T_STARTUP_vUnRegisterSplashScreen(void)
{
  // Cleared before the layer goes, so a drawing that still runs already sees the new value through
  // s_readScreenState.
  s_bDisplayFullSplashScreen = FALSE;
  U_VIEW_bUnRegisterLayer(STARTUP_SPLASH_VIEW_PRIORITY);
}

static void s_removeBanner(void)
{
  U_VIEW_bUnRegisterLayer(TRANSDUCER_NOT_DETECTED_LAYER);
  H_DATABASE_bUpdateValueU32(FCC("HACH"), 0, P_NORMAL);
}

// ---- the start-up sequence ----

static void s_startTask(TASK task)
{
  S32 old = L_TASK_GetPriority(task);
  L_TASK_SetPriority(task, 2);
  L_TASK_Start(task);
  usleep(100);
  // The task is started at priority 2 and then gets its configured one back. A task without a
  // positive earlier priority stays at 2.
  if (old > 0) L_TASK_SetPriority(task, (PRIORITY)old);
}

// Blocks until the task has created its database key. There is no time limit, so a task waited for
// here must create that key early in its own start.
static void s_waitForKey(FOURCHARID key, TASK task)
{
  if (s_taskLeftOut(task)) return;  // a task left out on the command line never answers
  while (!s_exists(key)) usleep(100);
}

static void s_writeStartItems(void)
{
  // A TRUE result means the item existed already, so another owner of the start-up mailbox is
  // treated as fatal.
  if (H_DATABASE_bUpdateEverythingU32(FCC("TTAR"), M_STARTUP, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE))
    s_fatal("Somebody else registered the Startup Task Mailbox");
  s_bTransducerConnected = FALSE;
  s_put(FCC("CCST"), STATE_STARTUP, P_NORMAL);
  s_put(FCC("ITXD"), 0xFFFFFFFFu, P_NORMAL);
  for (FOURCHARID id : {FCC("ECPM"), FCC("ELPM"), FCC("ENPM")}) s_put((FOURCHARID)id, 0, P_NORMAL);
  static const struct {
    FOURCHARID id;
    U32 value;
  } defaults[] = {{FCC("SLNG"), 0}, {FCC("SLNS"), 0}, {FCC("SBM1"), 0}, {FCC("SBM2"), 0}, {FCC("SBMM"), 1},
                  {FCC("SBMO"), FALSE}, {FCC("SBMP"), TRUE}, {FCC("SBMS"), TRUE}};
  for (const auto& d : defaults) s_put(d.id, d.value, P_DEFAULT_SETTING);
  s_put(FCC("IBTT"), FALSE, P_NORMAL);
  s_put(FCC("SDEN"), TRUE, P_UNOWNED);
  for (FOURCHARID id : {FCC("SSPM"), FCC("SSMS"), FCC("SSCS")}) s_put((FOURCHARID)id, 0, P_NORMAL);
  // From here on changes of 'CCST' come back as mail to s_newData, where a change made before the
  // hand-over starts the system.
  H_DATABASE_bRegisterForDataWithConditions(FCC("CCST"), M_STARTUP, TRUE, FALSE, FALSE);
}

static void s_startDisplayAndView(void)
{
  s_startTask(DISPTASK);
  // The semaphore is signalled by the display task, so with that task left out the wait would
  // never end.
  if (!s_taskLeftOut(DISPTASK)) L_SEMA_Wait(SEMA_DISPINIT_COMPLETE);
  s_startTask(VIEWTASK);
  s_waitForKey(FCC("TVUE"), VIEWTASK);
  // Registered after 'TVUE' exists, because the view task has to be there to take it, and before
  // 'CVEW' selects the layer.
  T_STARTUP_vRegisterSplashScreen();
  s_setView(STARTUP_SPLASH_VIEW_PRIORITY);
}

static void s_startStorage(void)
{
  for (TASK t : {ADCTASK, VIEWKEYTASK, NVRTASK}) s_startTask(t);
  if (s_taskLeftOut(NVRTASK)) return;
  // 50 polls of 100 ticks give the storage task about 5 seconds to publish a non-zero mailbox.
  // After that the start is given up, as the identity and settings steps that follow depend on it.
  for (int i = 0; i < NVR_POLLS; ++i) {
    U32 mbox = 0;
    BOOLEAN valid = FALSE;
    if (H_DATABASE_bFetchU32(FCC("TNVR"), &mbox, &valid, nullptr) && valid && mbox != 0) return;
    L_CLOCK_Sleep(NVR_POLL_TICKS);
  }
  s_fatal("STARTUP: Where's tNVRAM");
}

// Identity items a unit never set up at the factory lacks (or a damaged store holds as no
// model of the product line); each one made is written through to the unit header.
static void s_createIdentityItems(void)
{
  // Must run before s_registerModel, which treats a missing or invalid 'SMDL' as fatal.
  U32 model = 0;
  if (!H_DATABASE_bFetchU32(FCC("SMDL"), &model, nullptr, nullptr) || MODEL_eFromU32(model) == MODEL_NONE) {
    s_put(FCC("SMDL"), DEFAULT_MODEL, P_NORMAL);
    s_mailNvram(CMD_ID_WRITE_TO_HEADER, FCC("SMDL"));
  }
  if (!s_exists(FCC("CREV"))) {
    s_put(FCC("CREV"), 0, P_NORMAL);
    s_mailNvram(CMD_ID_WRITE_TO_HEADER, FCC("CREV"));
  }
  for (FOURCHARID id : {FCC("SEDB"), FCC("SEDU"), FCC("SEIB"), FCC("SEIU"), FCC("SENB"), FCC("SENU"), FCC("SETB")}) {
    // An identity item that exists keeps its value. A missing 'SENU' becomes 0xFFFFFFFF here, and
    // that can later lead s_chooseFirstState to STATE_BURN_IN.
    if (s_exists((FOURCHARID)id)) continue;
    s_put((FOURCHARID)id, UNSET_IDENTITY, P_NORMAL);
    s_mailNvram(CMD_ID_WRITE_TO_HEADER, (FOURCHARID)id);
  }
}

static void s_readPersonalText(void)
{
  memset(s_personalString, 0, sizeof s_personalString);
  if (s_taskLeftOut(NVRTASK)) return;
  // Static because the storage task may still fill it after the wait below has timed out and this
  // function has returned.
  static PERSONALIZATION_DATA_BLOCK block;
  auto* m = (MSG_READ_PERSONALIZED*)H_MEMORY_pvCalloc(1, sizeof(MSG_READ_PERSONALIZED));
  m->Header.Cmd = CMD_ID_READ_PERSONALIZED;
  m->pPersonData = &block;
  if (L_MBOX_SendWaitTicks(M_NVRAM, &m->Header.msghdr, NORMAL_PRIORITY, SEMA_PERSONAL_DATA, PERSONAL_WAIT_TICKS) != 0)
    return;  // the record is still the storage task's
  // The wait ended in time, so the record is this task's again: its success flag can be read, and
  // it must be freed on both outcomes.
  if (m->bSuccess) {
    memcpy(s_personalString, block.au8Data, PERSONALIZATION_DATA_BYTES);
    s_redraw();
  }
  H_MEMORY_vFree(m);
}

static void s_registerKeys(KEY_STATE state, KEY_USAGE usage)
{
  U_KEYBOARD_bRegisterKeys(M_STARTUP, KEYS_STARTUP, state, FALSE, FALSE, CURSOR_4, usage);
}

static void s_registerModel(void)
{
  U32 model = 0;
  BOOLEAN valid = FALSE;
  if (!H_DATABASE_bFetchU32(FCC("SMDL"), &model, &valid, nullptr) || !valid) s_fatal("Registering for SMDL");
  // The model is made known before changes are asked for; later changes of 'SMDL' come through
  // s_newData.
  MODEL_bRegisterModel(MODEL_eFromU32(model));
  H_DATABASE_bRegisterForDataWithConditions(FCC("SMDL"), M_STARTUP, TRUE, FALSE, FALSE);
  s_redraw();
  VERSION_bDetectVersionChange();
}

static void s_operatingTimeAndModes(void)
{
  U32 age = 0;
  // A missing total is created as 0, while an existing one is left alone so the hours go on adding
  // up. 'SAGS' then gets the same figure, and s_poll keeps the two equal.
  if (!H_DATABASE_bFetchU32(FCC("SAGE"), &age, nullptr, nullptr))
    H_DATABASE_bUpdateEverythingU32(FCC("SAGE"), 0, P_NORMAL, D_TIME, s_txtTimeOfOperation, 18000);
  H_DATABASE_bUpdateEverythingU32(FCC("SAGS"), age, P_NORMAL, D_TIME, s_txtTimeOfOperation, 18000);
  // Stays FALSE when 'SICE' does not exist, so the unit starts outside ice mode.
  BOOLEAN ice = FALSE;
  H_DATABASE_bFetchBoolean(FCC("SICE"), &ice, nullptr, nullptr);
  s_bIceMode = ice;
  s_put(FCC("SDEN"), TRUE, P_UNOWNED);  // a stored choice stays
}

static void s_registerMenus(void)
{
  U_MENU_bRegisterTab(Views, SELECT_VIEWS_TAB_PRIORITY, &ViewTab_icon, M_BASIC);
  U_MENU_bRegisterTab(Alarms, ALARM_TAB_PRIORITY, &Alarm_icon, M_ADVANCED);
  U_MENU_bRegisterTab(Setup, SETUP_TAB_PRIORITY, &Setup_icon, M_BASIC);
  U_MENU_bRegisterTab(Accessories, ACCESSORY_TAB_PRIORITY, &acc_icon, M_BASIC);
  T_STARTUP_vRegisterLanguageSelector();
  U_MENU_bRegisterMainSelectorMenu(s_txtSonar, Setup, MENU_SONAR_ENABLED, FCC("SSEN"), 2, s_sonarChoices, s_offOnValues,
                                   M_ADVANCED);
}

static void s_selfTestView(void)
{
  // Read or created: a value restored from the settings files has no name yet, and the "Views"
  // tab lists the view under it.
  DB_DATA_TYPE shown = {};
  shown.u32Val = FALSE;
  const DB_ATTRIBUTES attributes = {D_UNKNOWN, s_txtSelfTest, DB_NEVER_STALE};
  H_DATABASE_vReadOrSetDefault(FCC("SVST"), &shown, P_NORMAL, &attributes);
  U_VIEW_bRegisterLayer(T_STARTUP_vDrawSelfTestView, DIAGNOSTIC_SELF_TEST, USED_BY_NONE, 0, FCC("SVST"), FALSE, nullptr,
                        nullptr, nullptr);
}

// A stored language the model does not offer gives way to the mode's first one, kept.
static void s_checkLanguage(void)
{
  // A missing language counts as 0 and is checked like a stored one.
  if (T_STARTUP_bIsModelLanguage(s_fetchU32(FCC("SLNG"), 0))) return;
  // 'SLNS' at 1 picks LANGUAGE_ENGLISH_UNICODE, and any other value picks 0. The mail that follows
  // has the storage task save the choice.
  H_DATABASE_bUpdateValueU32(FCC("SLNG"), s_fetchU32(FCC("SLNS"), 0) == 1 ? LANGUAGE_ENGLISH_UNICODE : 0, P_NORMAL);
  s_mailNvram(CMD_ID_WRITE_TO_NVR, FCC("SLNG"));
}

static void s_quickConfiguration(void)
{
  // No 'SQCD' means quick set-up has never been recorded. 'SSRD' is the restore request that
  // s_factoryDefaultsIfAsked looks at during the hand-over.
  if (!s_exists(FCC("SQCD"))) {
    s_put(FCC("SQCD"), FALSE, P_NORMAL);
    s_put(FCC("SSRD"), TRUE, P_NORMAL);
    T_KEYBOARD_vRestoreFactoryDefaults();
  }
  // The quick items stay registered until T_STARTUP_bRemoveQuickConfigMenu takes them away and
  // clears 'SRDF'.
  if (s_fetchTrue(FCC("SRDF"))) {
    H_DATABASE_bUpdateEverythingFloat(FCC("SSMD"), 0.0f, P_DEFAULT_SETTING, D_DEPTH, nullptr, DB_NEVER_STALE);
    if (!s_exists(FCC("SSWA"))) s_put(FCC("SSWA"), 0, 5);
    T_STARTUP_vRegisterQuickItems(s_bIceMode);
  }
}

// Runs before s_chooseFirstState, which uses the connection found here and, for TRANSDUCER_ICE
// with sonar and 'SDEN' on, keeps the state set here.
static void s_detectTransducer(void)
{
  const BOOLEAN demo = s_fetchTrue(FCC("SDEN"));
  if (s_fetchU32(FCC("SSTS"), 0) == TRANSDUCER_ICE) {
    s_bTransducerConnected = FALSE;
    s_s32TransducerConnectedTimer = 0;
    s_eState = demo ? STATE_PRE_POINT_OF_SALE : STATE_NORMAL_RUN;
  }
  s_bTransducerConnected = T_SCREEN_SEAM_bTransducerConnected();
  // With 'SDEN' off the real answer does not count: the unit passes for connected, and s_banner
  // has nothing to do.
  if (!demo) s_bTransducerConnected = TRUE;
  for (FOURCHARID id : {FCC("SSPM"), FCC("SSMS"), FCC("SSCS")}) s_put((FOURCHARID)id, 0, P_NORMAL);
  s_put(FCC("ITXD"), s_bTransducerConnected, P_NORMAL);
}

// 'SSEN' not made yet counts as on.
static BOOLEAN s_sonarEnabled(void) { return s_fetchU32(FCC("SSEN"), TRUE) != 0; }

// The tests run in order of rank. Sonar or 'SDEN' off gives normal running at once; TRANSDUCER_ICE
// keeps its state; a connected transducer on a unit with an identity, or 'SFEF', gives normal
// running. What is left gets the banner and either burn-in or point of sale.
static void s_chooseFirstState(void)
{
  if (!s_sonarEnabled() || !s_fetchTrue(FCC("SDEN"))) {
    s_eState = STATE_NORMAL_RUN;
    s_s32TransducerConnectedTimer = 0;
    return;
  }
  if (s_fetchU32(FCC("SSTS"), 0) == TRANSDUCER_ICE) return;
  const BOOLEAN unset = s_fetchU32(FCC("SENU"), UNSET_IDENTITY) == UNSET_IDENTITY;
  // A transducer on a unit without identity does not count. With 'SENU' at 0xFFFFFFFF and a
  // transducer answering, the result is still STATE_BURN_IN unless 'SFEF' is set.
  const BOOLEAN connected = s_bTransducerConnected && !unset;
  if (connected || s_fetchTrue(FCC("SFEF"))) {
    s_eState = STATE_NORMAL_RUN;
    s_s32TransducerConnectedTimer = 0;
    return;
  }
  s_registerFullWindow(T_STARTUP_vDrawTransducerNotDetected, TRANSDUCER_NOT_DETECTED_LAYER, USED_BY_ALL);
  if (unset) {
    s_eState = STATE_BURN_IN;
    s_put(FCC("ITXD"), 1, P_NORMAL);
    s_tBurnInTimerStart = time(nullptr);
  } else {
    s_eState = STATE_POINT_OF_SALE;
    // A count of 0 makes the first poll after the hand-over remove the banner. Burn-in leaves its
    // count alone because s_banner keeps refilling it.
    s_s32TransducerConnectedTimer = 0;
  }
}

// Runs once before the main loop and in a fixed order: each task is started and its key awaited
// before anything is registered with it. Stored settings are read after the storage task is up,
// and the first state is chosen last.
void T_STARTUP_vInit(void)
{
  // Set before the splash is registered, since the drawing functions take their data through this
  // reader.
  T_STARTUP_SCREENS_vSetReader(s_readScreenState);
  s_writeStartItems();
  G_TRUETYPE_bInit();
  U_FONTS_vSelectFontSet(LANGUAGE_ENGLISH);
  s_pTimer = L_TIMER_Allocate();
  if (!s_pTimer) s_fatal("NO TIMER");
  // The 12000 ticks run from here, so the time spent starting the tasks below counts as part of
  // the splash.
  L_TIMER_Start(s_pTimer, SPLASH_TICKS, 0, SEMA_TIMER_STARTUP);
  s_startDisplayAndView();
  s_startStorage();
  s_createIdentityItems();
  s_readPersonalText();
  s_startTask(KBDTASK);
  s_waitForKey(FCC("TKBD"), KBDTASK);
  s_registerKeys(KEY_DOWN, REGISTER_STARTUP);
  s_registerModel();
  s_operatingTimeAndModes();
  s_startTask(MENUTASK);
  s_waitForKey(FCC("TMNU"), MENUTASK);
  s_registerMenus();
  s_selfTestView();
  s_checkLanguage();
  s_eDataBoxOption = s_fetchU32(FCC("SDBO"), 0);
  H_DATABASE_bRegisterForDataWithConditions(FCC("SDBO"), M_STARTUP, TRUE, FALSE, FALSE);
  s_quickConfiguration();
  s_detectTransducer();
  s_chooseFirstState();
  s_redraw();
  s_eDisclaimerState = 0;
}

// ---- the hand-over to the running state ----

static void s_markIceTransducerConnected(void)
{
  s_bTransducerConnected = TRUE;
  s_bIceTranducerConnected = TRUE;
  s_put(FCC("ITXD"), 1, P_NORMAL);
}

// TRUE when the disclaimer is now showing and the start waits for it.
static BOOLEAN s_showDisclaimer(U32 transducer)
{
  // Each FALSE here leaves s_eDisclaimerState at 0, and T_STARTUP_vStartSystem then goes straight
  // on to the hand-over.
  if (opt_nodisclaimer) return FALSE;
  if (s_eState != STATE_NORMAL_RUN && s_eState != STATE_SIMULATION && s_eState != STATE_PRE_POINT_OF_SALE) return FALSE;
  L_TIMER_Stop(s_pTimer);
  // Drops an expiry signalled just before the stop, so the registration wait below does not end on
  // it.
  L_SEMA_SetPending(SEMA_TIMER_STARTUP);
  s_registerAndWait(T_STARTUP_vDisplayDisclaimer, STARTUP_CHART_DISCLAIMER);
  s_setView(STARTUP_CHART_DISCLAIMER);
  s_eDisclaimerState = 1;
  // In this one case a countdown of 30 seconds runs. Otherwise the timer stays stopped and the
  // disclaimer remains until a key is pressed.
  if (transducer == TRANSDUCER_ICE && s_eState == STATE_PRE_POINT_OF_SALE) {
    s_nDemoModeCounter = DEMO_SECONDS;
    L_TIMER_Start(s_pTimer, DEMO_TICK, DEMO_TICK, SEMA_TIMER_STARTUP);
  }
  return TRUE;
}

static void s_enterStateKeys(void)
{
  if (s_eState == STATE_DIAGNOSTIC) {
    // The self-test view is switched on for diagnostics whatever the user had chosen, so the old
    // choice is noted before it is overwritten.
    s_bSavedSelfTest = s_fetchTrue(FCC("SVST"));
    s_bDiagnosticMode = TRUE;
    H_DATABASE_bUpdateValueU32(FCC("SVST"), TRUE, P_NORMAL);
    s_registerKeys(KEY_CHANGE, REGISTER_SYSTEM_STATUS);
    s_setView(DIAGNOSTIC_SELF_TEST);
  } else {
    // In the other states the keys are given up, using the full mask, so that they are free for
    // the running tasks.
    U_KEYBOARD_bUnregisterKeys(M_STARTUP, KEYS_ALL);
  }
}

static void s_factoryDefaultsIfAsked(void)
{
  if (s_eState == STATE_NORMAL_RUN || s_eState == STATE_SIMULATION) {
    if (!s_exists(FCC("SQCD"))) {
      s_put(FCC("SSRD"), TRUE, P_NORMAL);
      T_KEYBOARD_vRestoreFactoryDefaults();
    }
    if (s_fetchTrue(FCC("SRDF"))) {
      // Stays FALSE while the quick menu is open; T_STARTUP_bRemoveQuickConfigMenu sets it to TRUE
      // when the menu is closed.
      s_put(FCC("SQCD"), FALSE, P_NORMAL);
      L_CLOCK_Sleep(1000);
      T_MENU_vActivateQuickMenu();
      s_bQuickConfigMenuDisplayed = TRUE;
      s_redraw();
    }
  }
  if (s_fetchTrue(FCC("SSRD"))) {
    T_KEYBOARD_vRestoreFactoryDefaults();
    // Cleared after the restore, so one request does not cause another restore at the next start.
    H_DATABASE_bUpdateValueU32(FCC("SSRD"), FALSE, P_NORMAL);
  }
}

static void s_mailRunSystem(void)
{
  for (MBOX mbox : mboxTaskMailboxes) {
    // Each mailbox gets a record of its own, because the receiver owns what it is sent. One that
    // cannot be delivered is freed here, and the loop goes on to the next mailbox.
    auto* m = (GENERIC_MESSAGE*)H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE));
    m->Cmd = CMD_ID_RUN_SYSTEM;
    if (L_MBOX_Send(mbox, &m->msghdr, NORMAL_PRIORITY, 0) != 0) H_MEMORY_vFree(m);
  }
}

static void s_enterRunningState(U32 transducer)
{
  // Set before 'CCST' is written below: the mail which that change sends back to this task then
  // updates s_eState without starting the system again.
  s_bSystemStarted = TRUE;
  L_TIMER_Stop(s_pTimer);
  if (transducer == TRANSDUCER_ICE && s_eState == STATE_NORMAL_RUN) s_markIceTransducerConnected();
  // While the menu is open its highlighted line decides, over any state set elsewhere.
  if (s_bInMenu) s_eState = s_structStartupMenu[s_s32MenuLine].state;
  // Written before s_mailRunSystem, so tasks that read the state on that message find the final
  // one.
  s_put(FCC("CCST"), (U32)s_eState, P_NORMAL);
  log_me("[%d]%s: system state %d", __LINE__, "T_STARTUP_vStartSystem", (int)s_eState);
  s_enterStateKeys();
  s_factoryDefaultsIfAsked();
  s_mailRunSystem();
  // s_pTimer takes over the polling below, so the temporary timer is released first; otherwise
  // both would signal SEMA_TIMER_DBPOLL.
  if (s_pPollTimer) {
    L_TIMER_Stop(s_pPollTimer);
    L_TIMER_Release(s_pPollTimer);
    s_pPollTimer = nullptr;
  }
  if (!L_TIMER_Start(s_pTimer, POLL_TICKS, POLL_TICKS, SEMA_TIMER_DBPOLL)) s_fatal("Timer Problems");
  T_STARTUP_vUnRegisterSplashScreen();
  for (LAYER_ID l : {STARTUP_MENU_VIEW_PRIORITY, STARTUP_ICE_MODE_DISCLAIMER, STARTUP_CHART_DISCLAIMER})
    U_VIEW_bUnRegisterLayer(l);
  s_bInIceNote = FALSE;
  if (s_eState == STATE_NORMAL_RUN || s_eState == STATE_SIMULATION)
    U_MENU_bRegisterMainSelectorMenu(s_txtDemonstration, Setup, MENU_DEMO_ENABLED, FCC("SDEN"), 2, s_demoChoices,
                                     s_offOnValues, M_BASIC);
}

// May be called repeatedly. The first call normally shows the disclaimer and returns, calls while
// it is showing start nothing, and the call after it is accepted or has timed out does the
// hand-over. If no disclaimer is due, one call does both steps.
void T_STARTUP_vStartSystem(void)
{
  const U32 transducer = s_fetchU32(FCC("SSTS"), 0);
  if (s_eDisclaimerState == 0 && !s_bSystemStarted) {
    // The state has to be settled here already, because s_showDisclaimer decides by it.
    if (s_bInMenu) s_eState = s_structStartupMenu[s_s32MenuLine].state;
    if (transducer == TRANSDUCER_ICE && s_eState == STATE_NORMAL_RUN) s_markIceTransducerConnected();
    s_showDisclaimer(transducer);
  }
  if (s_eDisclaimerState != 1 && !s_bSystemStarted) s_enterRunningState(transducer);
  L_TASK_SetPriority(0, 100);
}

BOOLEAN T_STARTUP_bIsSonarTransducerDetected(void)
{
  // Burn-in answers TRUE even with no transducer attached, matching the 1 written to 'ITXD' for
  // that state.
  return s_eState == STATE_BURN_IN ? TRUE : s_bTransducerConnected;
}

void T_STARTUP_vSetTransducerDetectedForTest(BOOLEAN bDetected) { s_bTransducerConnected = bDetected; }

BOOLEAN T_STARTUP_bRemoveQuickConfigMenu(void)
{
  // FALSE tells the caller that no quick menu was open and nothing changed, so a second call is
  // harmless.
  if (!s_bQuickConfigMenuDisplayed) return FALSE;
  U_KEYBOARD_bUnregisterKeys(M_MENU, KEYS_ALL);
  U_VIEW_bUnRegisterLayer(QUICK_CONFIGURE_LAYER);
  s_bQuickConfigMenuDisplayed = FALSE;
  s_redraw();
  T_STARTUP_vUnregisterQuickItems();
  H_DATABASE_bUpdateValueU32(FCC("SRDF"), FALSE, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("SQCD"), TRUE, P_NORMAL);
  return TRUE;
}

// ---- keys ----

static void s_showIceNote(void)
{
  // With the timer stopped the note has no time-out; s_handleKey accepts EXIT alone to go on from
  // it.
  L_TIMER_Stop(s_pTimer);
  s_registerFullWindow(T_STARTUP_vDisplayIceNotification, STARTUP_ICE_MODE_DISCLAIMER, USED_BY_NONE);
  s_setView(STARTUP_ICE_MODE_DISCLAIMER);
  s_bInIceNote = TRUE;
}

// Outside normal running an early EXIT waits a little, so the splash is seen.
static void s_earlyExitPause(void)
{
  U32 now = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
  if (now >= EARLY_EXIT_MS || s_eState == STATE_NORMAL_RUN) return;
  // At 5000 ms the pause is 1000 ms. At 2000 ms it would be 4000, which is cut to 3000. From 6000
  // ms on there is none.
  U32 wait = EARLY_EXIT_MS - now;
  L_CLOCK_Sleep(wait > EARLY_EXIT_MAX_WAIT_MS ? EARLY_EXIT_MAX_WAIT_MS : wait);
}

static void s_openMenu(void)
{
  s_goodClick();
  // Starts on "Normal" with a transducer and on "Simulator" without one, which is also what is
  // taken if the menu is then left alone.
  s_s32MenuLine = s_bTransducerConnected ? 0 : 1;
  H_DATABASE_bUpdateValueU32(FCC("HACH"), 0, P_NORMAL);
  // Stopped because s_registerAndWait uses the same semaphore; the menu's own time-out is started
  // once the menu is up.
  L_TIMER_Stop(s_pTimer);
  s_registerAndWait(T_STARTUP_vDisplayStartupMenu, STARTUP_MENU_VIEW_PRIORITY);
  s_setView(STARTUP_MENU_VIEW_PRIORITY);
  s_bInMenu = TRUE;
  s_restartTimer(MENU_TICKS, 0, SEMA_TIMER_STARTUP);
}

static void s_menuCursor(CURSOR_POSITION c)
{
  // Every cursor press gives another 5000 ticks. When they run out, s_startupTimer goes on with
  // the highlighted line.
  s_restartTimer(MENU_TICKS, 0, SEMA_TIMER_STARTUP);
  if (c == CURSOR_EAST) {
    s_goodClick();
    if (s_iceDisagreesWithModel()) s_showIceNote();
    else T_STARTUP_vStartSystem();
  } else if (c == CURSOR_SOUTH && s_s32MenuLine < MENU_LINES - 1) {
    ++s_s32MenuLine;
    s_goodClick();
    s_redraw();
  } else if (c == CURSOR_NORTH && s_s32MenuLine > 0) {
    --s_s32MenuLine;
    s_goodClick();
    s_redraw();
  } else {
    s_badClick();
  }
}

static void s_startKeys(const MSG_KEY_CHANGE* k)
{
  if (k->key == KEY_BIT_EXIT) {
    s_goodClick();
    s_earlyExitPause();
    T_STARTUP_vStartSystem();
  } else if (k->key == KEY_BIT_MENU) {
    if (!s_bInMenu) {
      s_openMenu();
    } else {
      s_badClick();
      s_restartTimer(MENU_TICKS, 0, SEMA_TIMER_STARTUP);
    }
  } else if (k->key == KEY_BIT_CURSOR) {
    // Cursor presses outside the menu are ignored, without even the refusal click.
    if (s_bInMenu) s_menuCursor(k->cursor);
  } else {
    s_badClick();
  }
}

static void s_disclaimerKey(void)
{
  // A key during the countdown shows that somebody is using the unit, so it goes to normal
  // running. Without one, s_startupTimer ends the countdown in STATE_POINT_OF_SALE.
  if (s_eState == STATE_PRE_POINT_OF_SALE) {
    s_eState = STATE_NORMAL_RUN;
    if (s_fetchU32(FCC("SSTS"), 0) == TRANSDUCER_ICE) s_markIceTransducerConnected();
  }
  s_earlyExitPause();
  // Must be 2 before T_STARTUP_vStartSystem is called, which does nothing more than set the
  // priority while the value is 1.
  s_eDisclaimerState = 2;
  s_goodClick();
  s_redraw();
  T_STARTUP_vStartSystem();
}

static LAYER_ID s_stepDiagnosticView(int direction)
{
  const int n = (int)(sizeof layerSequence / sizeof layerSequence[0]);
  // Kept between calls. It starts at 0, the self test, which is the view s_enterStateKeys shows
  // first.
  static int index;
  for (int tries = 0; tries < n; ++tries) {
    // Adding n keeps the value from going negative: from 0 with direction -1 and three views, (0 -
    // 1 + 3) % 3 is 2. As n tries visit every entry and the self test is never skipped, the loop
    // always ends on a view that can be shown.
    index = (index + direction + n) % n;
    const LAYER_ID v = layerSequence[index];
    // a diagnostic view whose task has not registered it would leave the screen to the next
    // running view
    if (v != DIAGNOSTIC_SELF_TEST && !T_VIEW_bIsLayerActive(v)) continue;
    // The cartography view also needs 'IPFI' to be true; without it the search moves on.
    if (v != DIAGNOSTIC_GPS_CARTOGRAPHY || s_fetchTrue(FCC("IPFI"))) break;
  }
  return layerSequence[index];
}

static void s_superUserCursor(CURSOR_POSITION c)
{
  const int n = (int)(sizeof s_superUserSequence / sizeof s_superUserSequence[0]);
  if (c != s_superUserSequence[numSequence]) {
    // The wrong press is not counted as a new beginning. North, north, north fails on the third
    // press, and the whole sequence has to be entered again from its first step.
    numSequence = 0;
    s_badClick();
    return;
  }
  if (++numSequence < n) return;
  numSequence = 0;
  // The count starts at 0 with the task, so the first full sequence switches the setting on
  // whatever was stored, the second switches it off, and so on.
  const BOOLEAN on = (++u32SuperUserCount % 2) == 1;
  H_DATABASE_bUpdateValueBoolean(FCC("SMSU"), on, P_NORMAL);
  L_SEMA_Signal(SEMA_NVRAM_UPDATE);
  L_CLOCK_Sleep(500);
  // A different sound for on and off tells the user which way the setting went.
  L_SEMA_Signal(on ? SEMA_FISH_ALARM_LARGE : SEMA_FISH_ALARM_SMALL);
}

static void s_diagnosticKeys(const MSG_KEY_CHANGE* k)
{
  if (k->state != KEY_DOWN) return;
  if (k->key != KEY_BIT_VIEW) viewKeyDown = FALSE;
  if (k->key == KEY_BIT_VIEW || k->key == KEY_BIT_EXIT) {
    viewKeyDown = k->key == KEY_BIT_VIEW;
    // VIEW steps forward through the diagnostic views and EXIT steps back.
    s_setView(s_stepDiagnosticView(k->key == KEY_BIT_VIEW ? 1 : -1));
    s_goodClick();
  } else if (k->key == KEY_BIT_MENU) {
    T_STARTUP_EDIT_vIPAddressSetup();  // its own accepted-key click
  } else if (k->key == KEY_BIT_CURSOR) {
    s_superUserCursor(k->cursor);
  } else {
    s_badClick();
  }
}

static void s_handleKey(const MSG_KEY_CHANGE* k)
{
  // The address editor and its confirmation box, while open, take every key.
  if (T_STARTUP_EDIT_bHandleConfKeys(k) || T_STARTUP_EDIT_bHandleKeys(k)) return;
  // Tested before the KEY_DOWN filter because s_diagnosticKeys filters for itself. The order of
  // the tests below matters too: a showing disclaimer takes any press before the note or the menu
  // can.
  if (s_eState == STATE_DIAGNOSTIC && s_bSystemStarted) return s_diagnosticKeys(k);
  if (k->state != KEY_DOWN) return;
  if (s_eDisclaimerState == 1) return s_disclaimerKey();
  if (s_bInIceNote) {
    if (k->key == KEY_BIT_EXIT) {
      s_goodClick();
      T_STARTUP_vStartSystem();
    } else {
      s_badClick();
    }
    return;
  }
  // Once the system runs outside diagnostics, a key that still arrives here is dropped silently.
  if (!s_bSystemStarted) s_startKeys(k);
}

// ---- mail and timers ----

static void s_newData(const MESSAGE_NEW_DATA* m)
{
  const U32 v = m->dbValue.u32Val;
  if (m->FourCharId == FCC("SDBO")) {
    s_eDataBoxOption = v;
  } else if (m->FourCharId == FCC("CCST")) {
    // Closes the menu first; otherwise T_STARTUP_vStartSystem would replace the state just
    // received with that of the highlighted line.
    s_bInMenu = FALSE;
    s_eState = (SYSTEM_STATE)v;
    if (s_eState == STATE_INLINE_TEST) {
      U_VIEW_bUnRegisterLayer(TRANSDUCER_NOT_DETECTED_LAYER);
      s_redraw();
    }
    if (!s_bSystemStarted) T_STARTUP_vStartSystem();
  } else if (m->FourCharId == FCC("SMDL")) {
    MODEL_bRegisterModel(MODEL_eFromU32(v));
    // A new model puts the language back to the default of its mode without checking whether the
    // old one is still offered: 26 when 'SLNS' is 1, otherwise 0.
    H_DATABASE_bUpdateValueU32(FCC("SLNG"), s_fetchU32(FCC("SLNS"), 0) == 1 ? 26 : 0, P_NORMAL);
    s_mailNvram(CMD_ID_WRITE_TO_NVR, FCC("SLNG"));
  }
}

static void s_shutdown(void)
{
  L_TIMER_Stop(s_pTimer);
  L_TIMER_Release(s_pTimer);
  s_pTimer = nullptr;
  U_VIEW_bUnRegisterLayer(TRANSDUCER_NOT_DETECTED_LAYER);
  T_STARTUP_vUnRegisterSplashScreen();
  for (LAYER_ID l : {STARTUP_MENU_VIEW_PRIORITY, STARTUP_ICE_MODE_DISCLAIMER, STARTUP_CHART_DISCLAIMER})
    U_VIEW_bUnRegisterLayer(l);
  // Undoes the forced 'SVST' of s_enterStateKeys, so the user's own choice is what remains.
  if (s_bDiagnosticMode) H_DATABASE_bUpdateValueU32(FCC("SVST"), s_bSavedSelfTest, P_NORMAL);
  s_bShutDown = TRUE;
}

static void s_handleMail(GENERIC_MESSAGE* m)
{
  // After shutdown mail is still received and released but no longer acted on.
  if (!s_bShutDown) {
    switch (m->Cmd) {
      case CMD_ID_SHUTDOWN: s_shutdown(); break;
      case CMD_ID_NEW_DATA: s_newData((const MESSAGE_NEW_DATA*)m); break;
      case CMD_ID_KEY_CHANGE: s_handleKey((const MSG_KEY_CHANGE*)m); break;
      case CMD_ID_RESET_POS: T_STARTUP_EDIT_vResetState(); break;
      default: break;
    }
  }
  // Each message is released here after its handler returns, so a handler must copy what it wants
  // to keep.
  H_MEMORY_vDumpMail(&m->msghdr);
}

static void s_startupTimer(void)
{
  if (s_bShutDown) {
    L_TIMER_Stop(s_pTimer);
    return;
  }
  // A running countdown comes first, then the ice note, then a plain start. The counter begins at
  // 30 and drops by one per 1000 ticks; reaching 0 closes the disclaimer and starts the shop
  // state.
  if (s_eDisclaimerState == 1 && s_nDemoModeCounter >= 1) {
    if (--s_nDemoModeCounter == 0) {
      s_eDisclaimerState = 2;
      s_eState = STATE_POINT_OF_SALE;
      T_STARTUP_vStartSystem();
    }
    s_redraw();
  } else if (s_iceDisagreesWithModel() && !s_bSystemStarted && s_eDisclaimerState == 0) {
    s_showIceNote();
  } else {
    T_STARTUP_vStartSystem();
  }
}

static void s_banner(void)
{
  if (s_bTransducerConnected) return;
  // Refilled on every poll: 4000 less 2000 leaves 2000, so the banner stays for as long as burn-in
  // lasts. After burn-in the next poll reaches 0 and removes it.
  if (s_eState == STATE_BURN_IN) s_s32TransducerConnectedTimer = BURN_IN_BANNER_TICKS;
  if (s_s32TransducerConnectedTimer < 0) return;
  s_s32TransducerConnectedTimer -= (S32)POLL_TICKS;
  if (s_s32TransducerConnectedTimer <= 0) {
    s_removeBanner();
    s_redraw();
  }
}

static void s_poll(void)
{
  H_DATABASE_vSendAllInvalidData();
  // Stale items are reported before the hand-over too, but the operating time and the banner wait
  // for the running system.
  if (!s_bSystemStarted) return;
  // 300 polls of 2 seconds make 600 seconds, the step added to both counters. Time since the last
  // full step is not stored.
  if (--u32AgeCountdown == 0) {
    u32AgeCountdown = AGE_POLLS;
    U32 age = s_fetchU32(FCC("SAGE"), 0) + AGE_STEP_SECONDS;
    H_DATABASE_bUpdateValueU32(FCC("SAGE"), age, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SAGS"), age, P_NORMAL);
  }
  s_banner();
}

void T_STARTUP_vMain(void)
{
  log_me("[%d]%s: LWP ID %ld", __LINE__, __func__, (long)syscall(SYS_gettid));
  T_STARTUP_vInit();
  bStartupTaskInitialized = TRUE;
  s_bInitialState = TRUE;
  // s_pTimer is still timing the splash, so polling needs this second timer until the hand-over
  // releases it.
  if (!s_bSystemStarted) s_pPollTimer = L_TIMER_Start(nullptr, POLL_TICKS, POLL_TICKS, SEMA_TIMER_DBPOLL);
  for (;;) {
    SEMA fired = L_SEMA_WaitMultiple(s_waitList);
    if (fired == SEMA_MBOX_STARTUP) {
      // The mailbox is emptied on each wake-up, so several messages behind one signal are all
      // handled.
      RTXCMSG* mail;
      while ((mail = L_MBOX_Receive(M_STARTUP)) != nullptr) s_handleMail((GENERIC_MESSAGE*)mail);
    } else if (fired == SEMA_TIMER_STARTUP) {
      s_startupTimer();
    } else if (fired == SEMA_TIMER_DBPOLL) {
      s_poll();
    } else if (fired != SEMA_PERSONAL_DATA) {
      L_CLOCK_Sleep(100);  // a refused wait must not spin
    }
  }
}
