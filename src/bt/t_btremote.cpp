// The remote task: its start, its mail (the reader's records, the items it follows, the keys it
// takes), the button state machine, the remote's operating mode, syncing a new remote and the
// timers.
#include "t_btremote.h"

#include <pthread.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <new>

#include "h_database.h"
#include "h_memory.h"
#include "h_tick.h"
#include "hp_path.h"
#include "l_sema.h"
#include "l_timer.h"
#include "l_utils.h"
#include "t_btremote_int.h"
#include "t_menu.h"
#include "g_truetype.h"
#include "t_n_history.h"
#include "t_nav_marks.h"
#include "u_dialog.h"
#include "u_keyboard.h"
#include "u_radar.h"
#include "u_shutdown.h"
#include "u_wstring.h"

using namespace btremote;

RemoteTask btremote::g_remote;

#define TXT(name, s) static const char* const name[27] = U_WSTRING_TEXT27(s)
TXT(tBleBattery, "/BLE Battery");
TXT(tBleKeys, "/BLE Keys");
TXT(tSyncNewRemote, "Sync New Remote");
TXT(tSyncLine1, "1. Simultaneously press the LEFT and RIGHT ARROW keys once to begin sync process.");
TXT(tSyncLine2, "2. Then press the PLUS key multiple times until a sync confirmation is displayed.");
TXT(tCancel, "Cancel");
TXT(tSyncComplete, "Remote Syncing is Complete");

extern const ICON Remote_Sync_Graphic;

enum { BUTTON_TIMER_MS = 1000, CONF_TIMER_MS = 2000 };

// ---------------------------------------------------------------------------------------------
// Timers

namespace {
TIMER_INFO* s_pButtonTimer = nullptr;
TIMER_INFO* s_pConfTimer = nullptr;

void s_outOfTimers(const char* what)
{
  ERROR_error(__FILE__, __LINE__, what);
  U_RESET_vReset(FALSE, FALSE);
}
}  // namespace

void btremote::vStartTimer(SEMA nSema)
{
  if (nSema == SEMA_TIMER_BT_BUTTON) {
    if (s_pButtonTimer != nullptr) return;  // runs already
    s_pButtonTimer = L_TIMER_Allocate();
    if (s_pButtonTimer == nullptr) s_outOfTimers("T_BTREMOTE_vStartTimer Button Timer - Out of timers");
    L_TIMER_Start(s_pButtonTimer, BUTTON_TIMER_MS, 0, nSema);
  } else if (nSema == SEMA_TIMER_BT_CONF) {
    if (s_pConfTimer == nullptr) s_pConfTimer = L_TIMER_Allocate();
    if (s_pConfTimer == nullptr) s_outOfTimers("T_BTREMOTE_vStartTimer Confirmation Timer - Out of timers");
    L_TIMER_Stop(s_pConfTimer);
    L_TIMER_Start(s_pConfTimer, CONF_TIMER_MS, 0, nSema);
  }
}

void btremote::vCancelTimer(SEMA nSema)
{
  TIMER_INFO** pp = nSema == SEMA_TIMER_BT_BUTTON ? &s_pButtonTimer : nSema == SEMA_TIMER_BT_CONF ? &s_pConfTimer : nullptr;
  if (pp == nullptr || *pp == nullptr) return;
  L_TIMER_Stop(*pp);
  L_TIMER_Release(*pp);
  *pp = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Items, keys and layers

static U32 s_fetch(FOURCHARID id, U32 fallback = 0)
{
  H_DATABASE_bFetchU32(id, &fallback, nullptr, nullptr);
  return fallback;
}

static void s_writeConnected(bool bConnected)
{
  g_remote.bRemoteConnected = bConnected;
  H_DATABASE_bUpdateValueU32(FCC("IBTR"), bConnected ? 1 : 0, P_NORMAL);
}

void T_BTREMOTE_vScanEnable(BOOLEAN bEnable) { H_DATABASE_bUpdateValueU32(FCC("IBTS"), bEnable ? 1 : 0, P_NORMAL); }

BOOLEAN T_BTREMOTE_bScanEnabled(void)
{
  U32 v = 0;
  BOOLEAN valid = FALSE;
  return H_DATABASE_bFetchU32(FCC("IBTS"), &v, &valid, nullptr) && valid && v != 0;
}

static const U32 kAllButPowerAndCursor =
    KEY_BIT_VIEW | KEY_BIT_MENU | KEY_BIT_EXIT | KEY_BIT_ZOOM_IN | KEY_BIT_ZOOM_OUT | KEY_BIT_MARK | KEY_BIT_GOTO |
    KEY_BIT_INFO;

void btremote::vCaptureKeys(void)
{
  U_KEYBOARD_bRegisterKeys(M_BT_REMOTE, kAllButPowerAndCursor, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY,
                           REGISTER_DIALOG_BOX);
  U_KEYBOARD_bRegisterKeys(M_BT_REMOTE, KEY_BIT_CURSOR, KEY_DOWN, TRUE, TRUE, CURSOR_4, REGISTER_DIALOG_BOX);
}

void btremote::vReleaseKeys(void) { U_KEYBOARD_bUnregisterKeys(M_BT_REMOTE, kAllButPowerAndCursor | KEY_BIT_CURSOR); }

void btremote::vHideDataBar(void)
{
  if (!g_remote.bDataBarDisplayOn) return;
  g_remote.bDataBarDisplayOn = false;
  U_VIEW_bUnRegisterLayer(INFO_BT_REMOTE_LAYER);
  vReleaseKeys();
}

static void s_toggleDataBar(void)
{
  if (g_remote.bDataBarDisplayOn) {
    vHideDataBar();
    return;
  }
  g_remote.bDataBarDisplayOn = true;
  U_VIEW_bRegisterLayer(T_BTREMOTE_vDrawRemoteInfoLayer, INFO_BT_REMOTE_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr,
                        nullptr, nullptr);
  vCaptureKeys();
}

static void s_sendViewKey(U32 key)
{
  U32 v = 0;
  BOOLEAN valid = FALSE;
  if (!H_DATABASE_bFetchU32(FCC("TVUE"), &v, &valid, nullptr) || !valid) return;
  for (KEY_STATE state : {KEY_DOWN, KEY_UP}) {
    MSG_KEY_CHANGE* m = (MSG_KEY_CHANGE*)H_MEMORY_pvMallocNoWait(sizeof(MSG_KEY_CHANGE));
    if (m == nullptr) continue;
    memset((void*)m, 0, sizeof *m);
    m->header.Cmd = CMD_ID_KEY_CHANGE;
    m->key = key;
    m->state = state;
    m->count = 1;
    m->cursor = (CURSOR_POSITION)0;
    if (L_MBOX_Send(M_VIEWKEY, &m->header.msghdr, NORMAL_PRIORITY, 0) != 0) H_MEMORY_vFree(m);
  }
}

// ---------------------------------------------------------------------------------------------
// Buttons

static bool s_isPlusMinus(REMOTE_KEY k) { return k == REMOTE_KEY_PLUS || k == REMOTE_KEY_MINUS; }

static void s_holdAction(REMOTE_KEY k)
{
  switch (k) {
    case REMOTE_KEY_MENU: {
      const REMOTE_KEY_VIEW v = T_BTREMOTE_eActiveView();
      if (v != REMOTE_VIEW_INVALID) T_BTREMOTE_vKeyMenu(v, u32Slot(v, SLOT_MENU_HOLD));
      break;
    }
    case REMOTE_KEY_DATA_BOX:
      if (g_remote.bDataBarDisplayOn) g_remote.u32DataBarPage = g_remote.u32DataBarPage == 1 ? 2 : 1;
      break;
    case REMOTE_KEY_MARK: T_BTREMOTE_vKeyMark(u32Slot(REMOTE_VIEW_SONAR_2D, SLOT_MARK_HOLD)); break;
    default: break;
  }
}

static void s_shortAction(REMOTE_KEY k)
{
  switch (k) {
    case REMOTE_KEY_MENU: {
      const REMOTE_KEY_VIEW v = T_BTREMOTE_eActiveView();
      if (v != REMOTE_VIEW_INVALID) T_BTREMOTE_vKeyMenu(v, u32Slot(v, SLOT_MENU));
      break;
    }
    case REMOTE_KEY_DATA_BOX: s_toggleDataBar(); break;
    case REMOTE_KEY_MARK:
      if (g_remote.bInIceMode) {
        const ActionTable t = tables::IceMark();
        const U32 pos = u32Slot(REMOTE_VIEW_SONAR_2D, SLOT_ICE_MARK);
        if (pos < t.n && t.p[pos].bAction && t.p[pos].pfn) {
          t.p[pos].pfn();
          break;
        }
      }
      T_NAV_vHandleMark();
      break;
    default: break;
  }
}

static void s_press(REMOTE_KEY k, U32 u32Timestamp)
{
  if ((k == REMOTE_KEY_VIEW2 && g_remote.eKey == REMOTE_KEY_VIEW1) ||
      (k == REMOTE_KEY_VIEW1 && g_remote.eKey == REMOTE_KEY_VIEW2)) {
    vCancelTimer(SEMA_TIMER_BT_BUTTON);
    g_remote.bDoubleKeyPress = true;
    g_remote.eKey = REMOTE_KEY_NONE;
    return;
  }
  if (g_remote.bDoubleKeyPress || g_remote.eKey != REMOTE_KEY_NONE) return;
  g_remote.eKey = k;
  const REMOTE_KEY last = g_remote.eLastKey;
  const bool bOther = s_isPlusMinus(k) ? !s_isPlusMinus(last) : k != last;
  if (last == REMOTE_KEY_NONE || bOther) T_BTREMOTE_vClearVisualConfirmation();
  g_remote.eLastKey = k;
  g_remote.u32KeyPressTimestamp = u32Timestamp;
  switch (k) {
    case REMOTE_KEY_MARK:
    case REMOTE_KEY_MENU:
      vHideDataBar();
      vStartTimer(SEMA_TIMER_BT_BUTTON);
      break;
    case REMOTE_KEY_MINUS:
    case REMOTE_KEY_PLUS:
      vHideDataBar();
      T_BTREMOTE_vKeyPlusMinus(REMOTE_KEY_PRESS);
      break;
    case REMOTE_KEY_DATA_BOX:
      L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
      vStartTimer(SEMA_TIMER_BT_BUTTON);
      break;
    case REMOTE_KEY_VIEW1:
    case REMOTE_KEY_VIEW2:
      vHideDataBar();
      L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
      s_sendViewKey(k == REMOTE_KEY_VIEW1 ? KEY_BIT_EXIT : KEY_BIT_VIEW);
      break;
    default: break;
  }
}

static void s_release(U32 u32Timestamp)
{
  g_remote.bDoubleKeyPress = false;
  const REMOTE_KEY k = g_remote.eKey;
  switch (k) {
    case REMOTE_KEY_MARK:
    case REMOTE_KEY_MENU:
    case REMOTE_KEY_DATA_BOX: {
      vCancelTimer(SEMA_TIMER_BT_BUTTON);
      const bool bHold = H_TICK_u32ElapsedTime(g_remote.u32KeyPressTimestamp, u32Timestamp) > BUTTON_TIMER_MS;
      if (bHold != g_remote.bLastKeyPressAndHold) T_BTREMOTE_vClearVisualConfirmation();
      g_remote.bLastKeyPressAndHold = bHold;
      if (bHold)
        s_holdAction(k);
      else
        s_shortAction(k);
      break;
    }
    case REMOTE_KEY_MINUS:
    case REMOTE_KEY_PLUS: T_BTREMOTE_vKeyPlusMinus(REMOTE_KEY_RELEASE); break;
    default: break;
  }
  g_remote.eKey = REMOTE_KEY_NONE;
}

static void s_button(const MSG_BLUETOOTH_REMOTE_BUTTON* m)
{
  if (!g_remote.bRemoteConnected) s_writeConnected(true);
  if (m->eRemoteKey < 0 || m->eRemoteKey >= REMOTE_KEY_COUNT) return;
  if (m->eRemoteKeyState == REMOTE_KEY_PRESS)
    s_press(m->eRemoteKey, m->u32Timestamp);
  else
    s_release(m->u32Timestamp);
}

static void s_buttonTimerExpired(void)
{
  vCancelTimer(SEMA_TIMER_BT_BUTTON);
  if (g_remote.eKey == REMOTE_KEY_NONE || g_remote.eKey == REMOTE_KEY_WAITING_FOR_RELEASE) return;
  if (!g_remote.bLastKeyPressAndHold) T_BTREMOTE_vClearVisualConfirmation();
  g_remote.bLastKeyPressAndHold = true;
  s_holdAction(g_remote.eKey);
  g_remote.eKey = REMOTE_KEY_WAITING_FOR_RELEASE;
}

// ---------------------------------------------------------------------------------------------
// Operating mode and syncing

void T_BTREMOTE_vHandleBtOpMode(BT_OP_MODE eBtOpMode)
{
  if (U_WSTRING_bIsUnicodeLanguage()) {
    s_writeConnected(false);
    return;
  }
  if (eBtOpMode == BT_OP_MODE_NORMAL && g_remote.bSyncMessage) {
    s_writeConnected(true);
    U_VIEW_bUnRegisterLayer(INFO_BT_CONF_LAYER);
    g_remote.bSyncMessage = false;
    g_bSyncComplete = true;
    L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
    U_VIEW_bRegisterLayer(T_BTREMOTE_vRenderMessageBox, INFO_BT_CONF_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr, nullptr,
                          nullptr);
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
    vStartTimer(SEMA_TIMER_BT_CONF);
    vReleaseKeys();
  } else if (eBtOpMode == BT_OP_MODE_NORMAL) {
    vReleaseKeys();
  } else if (eBtOpMode >= BT_OP_MODE_FACTORY && eBtOpMode <= BT_OP_MODE_IDLE) {
    s_writeConnected(false);
  }
  T_BTREMOTE_vSetupAccessoryMenu(TRUE);
  g_remote.bDoubleKeyPress = false;
}

static int s_hexDigit(U8 c)
{
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

static void s_opMode(const MSG_BLUETOOTH_REMOTE_STATUS* m)
{
  const int hi = s_hexDigit(m->au8Status[0]), lo = s_hexDigit(m->au8Status[1]);
  if (hi < 0 || lo < 0) return;
  const int mode = (U8)(16 * hi + lo);
  if (mode > BT_OP_MODE_IDLE) return;  // no mode of the daemon's
  const BT_OP_MODE e = (BT_OP_MODE)mode;
  if (e == g_remote.eBtOpMode) return;
  if (e != BT_OP_MODE_NORMAL && g_remote.eBtOpMode != BT_OP_MODE_NORMAL) return;  // only entering or leaving NORMAL
  T_BTREMOTE_vSetupAccessoryMenu(FALSE);
  g_remote.eBtOpMode = e;
  T_BTREMOTE_vSetupAccessoryMenu(TRUE);
  T_BTREMOTE_vHandleBtOpMode(e);
}

void T_BTREMOTE_vSyncNewRemote(void)
{
  T_MENU_vRemoveMenus();
  vCaptureKeys();
  g_remote.bSyncMessage = true;
  U_VIEW_bRegisterLayer(T_BTREMOTE_vRenderSyncMessage, INFO_BT_CONF_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr, nullptr,
                        nullptr);
  H_DATABASE_bUpdateValueU32(FCC("SBR1"), 0, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("SBR2"), 0, P_NORMAL);
  unlink(HP_Path(REMOTE_CONFIG_FILE).c_str());
  vSendCommand("pair");
}

static bool s_unicode(void) { return U_WSTRING_bIsUnicodeLanguage() != FALSE; }

void T_BTREMOTE_vRenderSyncMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER)
{
  const int lang = nCurrentLanguage();
  const FONT_DEF* f = s_unicode() ? arialuni_size17_font_def_ptr : myriad_pro_size17_font_def_ptr;
  U_DIALOG_vDrawTwoInstructionDialogWithIconAndConfirm(pBitmap, tSyncNewRemote[lang], &Remote_Sync_Graphic,
                                                       tSyncLine1[lang], tSyncLine2[lang], f, tCancel[lang], nullptr,
                                                       JUSTIFICATION_LEFT, JUSTIFICATION_CENTER, TRUE, FALSE, 620, 400);
}

void btremote::vDrawSyncComplete(BITMAP* pBitmap)
{
  const FONT_DEF* f = s_unicode() ? arialuni_size17_font_def_ptr : myriad_pro_bold_size17_font_def_ptr;
  U_DIALOG_vDrawDialog(pBitmap, tSyncComplete[nCurrentLanguage()], f, nullptr, nullptr, JUSTIFICATION_CENTER,
                       JUSTIFICATION_CENTER);
}

// ---------------------------------------------------------------------------------------------
// Mail

// Rebuilds one menu around a change of what it depends on: unregistered, stored, registered
// again, when the full menus are up; else only stored.
template <typename Store>
static void s_rebuild(void (*setup)(BOOLEAN), Store store)
{
  const bool bUp = g_remote.bDongleConnectedMenuSetup;
  if (bUp) setup(FALSE);
  store();
  vUpdateSonarTables();
  if (bUp) setup(TRUE);
}

// 'IBTS', 'IBRT', 'CVEW', 'CVAS': the daemon's commands and the view in focus. FALSE: not one.
static bool s_commandOrView(FOURCHARID id, const MESSAGE_NEW_DATA* m)
{
  const U32 v = m->dbValue.u32Val;
  switch (id) {
    case FCC("IBTS"):
      if ((v != 0) != g_remote.bScanEnabled) {
        g_remote.bScanEnabled = v != 0;
        vSendCommand(v != 0 ? "scan" : "noscan");
      }
      return true;
    case FCC("IBRT"):
      g_bPollingTestMode = v != 0;
      if (v != 0) g_s32PollingRetryCount = 0;
      vSendCommand(v != 0 ? "poll" : "notify");
      return true;
    case FCC("CVEW"):
      vHideDataBar();
      T_BTREMOTE_vClearVisualConfirmation();
      g_remote.eCurrentView = (LAYER_ID)m->dbValue.s32Val;
      vChooseSiSideKey();
      return true;
    case FCC("CVAS"):
      g_remote.eActiveSplit = (SPLIT_WINDOW_TYPE)m->dbValue.s32Val;
      vChooseSiSideKey();
      return true;
    default: return false;
  }
}

// The transducers, their CHIRP states and the 360 sonar's: the sonar menus rebuilt around them.
static bool s_sonar(FOURCHARID id, U32 v)
{
  switch (id) {
    case FCC("YST1"):
      if (v != g_remote.u32Current2DTransducer) s_rebuild(vSetupSonar2DMenu, [&] { g_remote.u32Current2DTransducer = v; });
      return true;
    case FCC("YCFE"):
      if ((v != 0) != g_remote.bChirpOn) s_rebuild(vSetupSonar2DMenu, [&] { g_remote.bChirpOn = v != 0; });
      return true;
    case FCC("YST2"):
      if (v != g_remote.u32CurrentDITransducer)
        s_rebuild(vSetupSonarDIMenu, [&] {
          if (T_N_HISTORY_bGetCompositeDIMode()) g_remote.bImagingDIChirpOn = g_remote.bImagingSIChirpOn;
          g_remote.u32CurrentDITransducer = v;
        });
      return true;
    case FCC("YCIE"):
      if ((v != 0) != g_remote.bImagingDIChirpOn)
        s_rebuild(vSetupSonarDIMenu, [&] { g_remote.bImagingDIChirpOn = v != 0; });
      return true;
    case FCC("YST3"): {
      const bool bUp = g_remote.bDongleConnectedMenuSetup;
      if (bUp) vSetupSonarSIMenu(FALSE);
      g_remote.u32CurrentSITransducer = v;
      vUpdateSonarTables();
      if (bUp && v != 0) vSetupSonarSIMenu(TRUE);
      return true;
    }
    case FCC("YCJE"):
      s_rebuild(vSetupSonarSIMenu, [&] { g_remote.bImagingSIChirpOn = v != 0; });
      if (T_N_HISTORY_bGetCompositeDIMode())
        s_rebuild(vSetupSonarDIMenu, [&] { g_remote.bImagingDIChirpOn = g_remote.bImagingSIChirpOn; });
      return true;
    case FCC("YMSS"):
      if (g_remote.u32Deployed == 0 || v == 0)
        s_rebuild(vSetupOptionsMenu, [&] { g_remote.u32Deployed = v; });
      else
        g_remote.u32Deployed = v;
      return true;
    case FCC("YBMT"):
      if (v != 255) s_rebuild(vSetupSonar360Menu, [&] { g_remote.bBowMounted = v != 0; });
      return true;
    default: return false;
  }
}

// The autopilot, the charts and the radar.
static void s_otherDevices(FOURCHARID id, U32 v)
{
  switch (id) {
    case FCC("IPNE"):
      if ((v != 0) != g_remote.bCorvioConnected) s_rebuild(vSetupOptionsMenu, [&] { g_remote.bCorvioConnected = v != 0; });
      break;
    case FCC("SIUF"):
      if (v != 0 && !g_remote.bCorvioEverConnected)
        s_rebuild(vSetupOptionsMenu, [&] { g_remote.bCorvioEverConnected = true; });
      break;
    case FCC("IPEN"): s_rebuild(vSetupChartVavudizizMenu, [&] { g_remote.bSummitCardEnabled = v != 0; }); break;
    case FCC("IPCS"):
      if (v != g_remote.u32ChartSource) s_rebuild(vSetupChartVeltraneMenu, [&] { g_remote.u32ChartSource = v; });
      break;
    case FCC("CSD0"):
    case FCC("CSD1"):
    case FCC("CSL0"):
    case FCC("CSL1"): s_rebuild(vSetupChartVeltraneMenu, [] {}); break;
    case FCC("CRXM"): g_remote.bRadarTransmitting = v != 0; break;
    case FCC("CRXT"):
    case FCC("SRXT"): g_remote.bRadarTimedTransmitting = v != 0; break;
    case FCC("SRMC"): s_rebuild(vSetupRadarMenu, [] { vLoadRadarKind(); }); break;
    default: break;  // 'SK05', 'SK06', 'SK07', 'SBTB', 'IBTR', 'CBTM': nothing
  }
}

static void s_newData(const MESSAGE_NEW_DATA* m)
{
  const FOURCHARID id = m->FourCharId;
  if (pAssignment(id) != nullptr) {
    vApplyStored(id);  // the slots and the menus' check marks follow the item, whoever wrote it
    return;
  }
  if (s_commandOrView(id, m) || s_sonar(id, m->dbValue.u32Val)) return;
  s_otherDevices(id, m->dbValue.u32Val);
}

static void s_keyChange(const MSG_KEY_CHANGE* m)
{
  vHideDataBar();
  if (!g_remote.bSyncMessage) return;
  if (m->key == KEY_BIT_EXIT || (m->key == KEY_BIT_CURSOR && m->cursor == CURSOR_EAST)) {
    L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
    U_VIEW_bUnRegisterLayer(INFO_BT_CONF_LAYER);
    vReleaseKeys();
    g_remote.bSyncMessage = false;
  } else {
    L_SEMA_Signal(SEMA_KEYCLICK_BAD);
  }
}

static void s_remoteRx(const GENERIC_MESSAGE* g)
{
  if (g_remote.eBtOpMode == BT_OP_MODE_NOT_PRESENT) {
    g_remote.eBtOpMode = BT_OP_MODE_IDLE;
    T_BTREMOTE_vHandleBtOpMode(BT_OP_MODE_IDLE);
  }
  switch (((const MSG_BLUETOOTH_REMOTE_GENERIC*)g)->eMsgtype) {
    case BLUETOOTH_TYPE_HB: g_remote.u32BatteryStatus = ((const MSG_BLUETOOTH_REMOTE_GENERIC*)g)->u8Value; break;
    case BLUETOOTH_TYPE_STATUS: {
      const auto* s = (const MSG_BLUETOOTH_REMOTE_STATUS*)g;
      if (s->eStatusType == REMOTE_STATUS_TYPE_OP_MODE) s_opMode(s);
      break;
    }
    case BLUETOOTH_TYPE_BUTTON: s_button((const MSG_BLUETOOTH_REMOTE_BUTTON*)g); break;
    default: break;
  }
}

static void s_mail(const GENERIC_MESSAGE* g)
{
  switch (g->Cmd) {
    case CMD_ID_SHUTDOWN:
      vSendCommand("quit");
      vCancelTimer(SEMA_TIMER_BT_BUTTON);
      break;
    case CMD_ID_RESET_POS: T_BTREMOTE_vSetDefaults(TRUE); break;
    case CMD_ID_NEW_DATA: s_newData((const MESSAGE_NEW_DATA*)g); break;
    case CMD_ID_KEY_CHANGE: s_keyChange((const MSG_KEY_CHANGE*)g); break;
    case CMD_ID_BLUETOOTH_REMOTE_RX: s_remoteRx(g); break;
    default: break;
  }
}

void T_BTREMOTE_vDispatch(SEMA nSema)
{
  switch (nSema) {
    case SEMA_MBOX_BTREMOTE:
      while (RTXCMSG* mail = L_MBOX_Receive(M_BT_REMOTE)) {
        s_mail((const GENERIC_MESSAGE*)mail);
        H_MEMORY_vDumpMail(mail);
      }
      break;
    case SEMA_TIMER_BT_BUTTON: s_buttonTimerExpired(); break;
    case SEMA_TIMER_BT_CONF: T_BTREMOTE_vClearVisualConfirmation(); break;
    default: break;
  }
}

// ---------------------------------------------------------------------------------------------
// Start

static void s_register(FOURCHARID key, bool bUpdates)
{
  H_DATABASE_bRegisterForDataWithConditions(key, M_BT_REMOTE, TRUE, FALSE, bUpdates ? TRUE : FALSE);
}

void T_BTREMOTE_vStart(void)
{
  L_MBOX_DefineSema(M_BT_REMOTE, SEMA_MBOX_BTREMOTE);
  if (H_DATABASE_bUpdateEverythingU32(FCC("TBTR"), M_BT_REMOTE, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE)) {
    ERROR_error(__FILE__, __LINE__, "Somebody else registered the Bluetooth Remote Task Maibox");
    U_RESET_vReset(FALSE, FALSE);
  }
  H_DATABASE_bUpdateValueU32(FCC("IBTS"), 0, P_NORMAL);
  s_register(FCC("IBTS"), false);
  BOOLEAN bSuper = FALSE, bSuperValid = FALSE;
  if (H_DATABASE_bFetchBoolean(FCC("SMSU"), &bSuper, &bSuperValid, nullptr) && bSuperValid && bSuper) {
    H_DATABASE_bUpdateEverythingU32(FCC("IBRB"), 0, P_NORMAL, D_UNSIGNED32, tBleBattery, DB_NEVER_STALE);
    H_DATABASE_bUpdateEverythingU32(FCC("BBRB"), FCC("IBRB"), P_NORMAL, D_FCID, tBleBattery, DB_NEVER_STALE);
    H_DATABASE_bUpdateEverythingU32(FCC("IBRK"), 0, P_NORMAL, D_UNSIGNED32, tBleKeys, DB_NEVER_STALE);
    H_DATABASE_bUpdateEverythingU32(FCC("BBRK"), FCC("IBRK"), P_NORMAL, D_FCID, tBleKeys, DB_NEVER_STALE);
    H_DATABASE_bUpdateEverythingU32(FCC("IBRT"), 0, P_NORMAL, D_UNSIGNED32, nullptr, DB_NEVER_STALE);
    s_register(FCC("IBRT"), false);
  }
  for (FOURCHARID k : {FCC("YCFE"), FCC("YST1"), FCC("YST2"), FCC("YST3"), FCC("YCIE"), FCC("YCJE")}) s_register(k, true);
  for (FOURCHARID k : {FCC("CVEW"), FCC("CVAS"), FCC("IPCS")}) s_register(k, false);
  for (FOURCHARID k : {FCC("YMSS"), FCC("SIUF")}) s_register(k, true);
  for (FOURCHARID k : {FCC("SK01"), FCC("SK12"), FCC("SK22"), FCC("SK32"), FCC("SK42"), FCC("SK52"), FCC("SK62"), FCC("SK72"), FCC("SK13"), FCC("SK23"), FCC("SK33"),
                        FCC("SK43"), FCC("SK53"), FCC("SK63"), FCC("SK73"), FCC("SK14"), FCC("SK24"), FCC("SK34"), FCC("SK44"), FCC("SK54"), FCC("SK64"), FCC("SK74"),
                        FCC("SK82"), FCC("SK83"), FCC("SK84"), FCC("SK92"), FCC("SK93"), FCC("SK94"), FCC("SK02"), FCC("SK03")})
    s_register(k, false);
  for (FOURCHARID k : {FCC("SK05"), FCC("SK06"), FCC("SK07"), FCC("SBTB"), FCC("IBTR"), FCC("CBTM"), FCC("IPEN"), FCC("IPNE"), FCC("CSD0"), FCC("CSD1"), FCC("CSL0"),
                        FCC("CSL1"), FCC("CRXM"), FCC("CRXT"), FCC("SRXT"), FCC("SRMC"), FCC("YBMT")})
    s_register(k, false);
  S32 split = 0;
  if (H_DATABASE_bFetchS32(FCC("CVAS"), &split, nullptr, nullptr)) g_remote.eActiveSplit = (SPLIT_WINDOW_TYPE)split;
  S32 view = 0;
  if (H_DATABASE_bFetchS32(FCC("CVEW"), &view, nullptr, nullptr)) g_remote.eCurrentView = (LAYER_ID)view;
  const U32 bow = s_fetch(FCC("YBMT"), 255);
  if (bow != 255) g_remote.bBowMounted = bow != 0;
  g_remote.bInIceMode = s_fetch(FCC("SICE")) != 0;
  vChooseSiSideKey();

  T_BTREMOTE_vSetDefaults(FALSE);

  static bool s_bReaderStarted = false;  // the daemon is started once, its reader with it
  if (!s_bReaderStarted && T_BTREMOTE_bLaunchRemoteProcess()) {
    s_bReaderStarted = true;
    pthread_t reader;
    if (pthread_create(&reader, nullptr, T_BTREMOTE_pvRemoteProcessReadThread, (void*)piDaemonEvents()) == 0) {
      pthread_setname_np(reader, "btremote");
      pthread_detach(reader);
    } else {
      log_me("btremote: the reader thread could not be started");
    }
  }
}

void btremote::vResetForTest(void)
{
  vCancelTimer(SEMA_TIMER_BT_BUTTON);
  g_bSyncComplete = false;
  T_BTREMOTE_vClearVisualConfirmation();
  g_bPollingTestMode = false;
  g_s32PollingRetryCount = 0;
  vForgetMenus();
  g_remote.~RemoteTask();
  new (&g_remote) RemoteTask();
}

void T_BTREMOTE_vMain(void)
{
  log_me("[%d]%s: LWP ID %ld", __LINE__, __func__, (long)syscall(SYS_gettid));
  T_BTREMOTE_vStart();
  static const SEMA waits[] = {SEMA_MBOX_BTREMOTE, SEMA_TIMER_BT_BUTTON, SEMA_TIMER_BT_CONF, 0};
  for (;;) T_BTREMOTE_vDispatch(L_SEMA_WaitMultiple(waits));
}
