// The settings-storage task: restores the settings files into the settings database at
// start, then serves its mailbox and the ten-minute save timer.
#include "t_nvram.h"

#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "h_backlight.h"
#include "h_database.h"
#include "h_memory.h"
#include "l_mbox.h"
#include "l_sema.h"
#include "l_timer.h"
#include "l_utils.h"
#include "u_shutdown.h"

static const char s_nvramFile[] = "./Working/SOURCE/t_nvram";
// Fixed numbers reported for these three failures instead of __LINE__, so they stay the same when
// code above them moves.
static const int LINE_HARDWARE = 349;
static const int LINE_NO_VERSION = 650;
static const int LINE_HEADER_WRITE = 730;
// Ten minutes at one millisecond a tick.
static const TICKS SAVE_PERIOD_TICKS = 600000;
static const MBOX BACKLIGHT_MBOX = M_DISPLAY;  // the display task follows the backlight level
static const FOURCHARID EMPTY_ROW = 0xFFFFFFF0u;

// System states ('CCST') in which only the save-always keys are saved.
static const U32 STATE_BURN_IN = 2;
static const U32 STATE_POINT_OF_SALE = 6;

// Saved even in the burn-in and point-of-sale states.
static const FOURCHARID s_4chSaveAlways[] = {
    FCC("SCUO"), FCC("CREV"), FCC("SCFO"), FCC("SFVR"), FCC("SMDL"), FCC("SENB"), FCC("SENU"), FCC("SEDB"), FCC("SEDU"),
    FCC("SEIB"), FCC("SEIU"), FCC("SETB"), FCC("SLNG"), FCC("SIMT"), FCC("SCOM"), FCC("SCOP"), FCC("SNNS"), FCC("SFID"),
    FCC("SFSR"), FCC("STMD"), FCC("SDBV"), FCC("SDEN"), FCC("SNNT"), FCC("SMAC"), FCC("SNMV"), FCC("SNNI")};

// State of one unit-header row; the index in s_4chHeader is the row number that the H_NVRAM calls
// take.
typedef struct {
  FOURCHARID id;
  BOOLEAN bRegistered;
} UNIT_HEADER_CONTROL;

static UNIT_HEADER_CONTROL s_4chHeader[NVR_HEADER_ROWS];
// NULL until T_NVRAM_vMain starts it and again after a shutdown message, so a second shutdown only
// saves.
static TIMER_INFO* s_pSaveTimer;

// ---------------------------------------------------------------------------------------

static void s_fatal(int line, const char* text)
{
  ERROR_error(s_nvramFile, line, text);
  U_RESET_vReset(FALSE, FALSE);
}

static void s_initHeaderTable(void)
{
  for (U32 row = 0; row < NVR_HEADER_ROWS; row++) {
    s_4chHeader[row].id = H_NVRAM_u32UnitHeaderKey(row);
    s_4chHeader[row].bRegistered = FALSE;
  }
}

static BOOLEAN s_bHeaderKey(FOURCHARID id)
{
  // A row without an item carries EMPTY_ROW as its key, so the search could find it; the first
  // test keeps it from counting as an item.
  return id != EMPTY_ROW && T_NVRAM_u32FetchItemNumber(id) != 0xFFFFFFFFu;
}

static BOOLEAN s_bSaveAlways(FOURCHARID id)
{
  for (FOURCHARID k : s_4chSaveAlways)
    if (k == id) return TRUE;
  return FALSE;
}

// Hands one item to the store; callers add H_NVRAM_vFlashWriteBack themselves, which lets the save
// pass write many items and flush once.
static BOOLEAN s_bWrite(FOURCHARID id, DB_DATA_TYPE value)
{
  NVR_ENTRY e;
  e.id = id;
  e.data = value;
  return H_NVRAM_bWriteFCID(e);
}

static void s_writeVersion(void)
{
  DB_DATA_TYPE v = {};
  v.u32Val = NVR_VERSION;
  s_bWrite(FCC("NVER"), v);
  H_NVRAM_vFlashWriteBack();
}

static void s_checkStore(void)
{
  // 'CNVR' turns TRUE only after the store has passed its initialisation. A virgin store gets its
  // version here, so that the version test in T_NVRAM_vInitHardware can find a match instead of
  // erasing it.
  NVR_STATE state = H_NVRAM_eInit();
  if (state == STATE_HARDWARE_FAILURE) s_fatal(LINE_HARDWARE, "NVR Hardware Failure");
  H_DATABASE_bUpdateValueBoolean(FCC("CNVR"), TRUE, P_NORMAL);
  if (state == STATE_VIRGIN) s_writeVersion();
}

// A stored value replaces the database's: existing items (defaults of their owners) are
// updated and announced, new ones are created without attributes.
static void s_loadEntry(const NVR_ENTRY* e)
{
  if (H_DATABASE_bFetch(e->id, NULL, NULL, NULL))
    H_DATABASE_bUpdateValue(e->id, e->data, P_NORMAL);
  else
    H_DATABASE_bUpdateEverything(e->id, e->data, P_NORMAL, D_UNKNOWN, NULL, DB_NEVER_STALE);
}

static void s_registerHeaderKey(UNIT_HEADER_CONTROL* row)
{
  // Keeps a row to one registration. Later changes of the item reach this task as CMD_ID_NEW_DATA,
  // and s_onNewData writes them through.
  if (row->bRegistered) return;
  if (!H_DATABASE_bRegisterForDataWithConditions(row->id, M_NVRAM, TRUE, FALSE, FALSE))
    s_fatal(__LINE__, "Database: problem registering");
  row->bRegistered = TRUE;
}

// Writes a header item the database holds (and the file does not) through to the file.
static void s_writeHeaderFromDatabase(FOURCHARID id)
{
  DB_DATA_TYPE value;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetch(id, &value, &bValid, NULL) || !bValid) return;
  if (!s_bWrite(id, value)) s_fatal(LINE_HEADER_WRITE, "NVRAM - error writing header");
  H_NVRAM_vFlashWriteBack();
}

static void s_restoreHeader(void)
{
  for (U32 row = 0; row < NVR_HEADER_ROWS; row++) {
    UNIT_HEADER_CONTROL* h = &s_4chHeader[row];
    NVR_ENTRY e;
    if (H_NVRAM_bReadUnitHeaderEntry(row, &e)) {
      // Loaded before it is registered, so this update is not a change the task has signed up for.
      s_loadEntry(&e);
      s_registerHeaderKey(h);
    } else if (h->id != EMPTY_ROW) {
      // The file has no value for this key: sign up for later changes, then store what the
      // database holds now.
      s_registerHeaderKey(h);
      s_writeHeaderFromDatabase(h->id);
    }
    h->bRegistered = TRUE;
  }
}

static void s_restoreAll(void)
{
  // Each walk ends at the first index that cannot be read. A key found in more than one of them
  // ends with the value loaded last, since s_loadEntry overwrites.
  NVR_ENTRY e;
  for (U32 i = 0; H_NVRAM_bReadFEntry(i, &e); i++) s_loadEntry(&e);
  for (U32 i = 0; H_NVRAM_bReadSEntry(i, &e); i++) s_loadEntry(&e);
  for (U32 i = 0; H_NVRAM_bReadExtraEntry(i, &e); i++) s_loadEntry(&e);
}

// Steps before the task serves mail: the store is checked and loaded before the task's
// mailbox appears, so other tasks see the stored values first.
static void s_start(void)
{
  // A TRUE result means that the item existed already, which is taken as another owner and is
  // fatal; 'TNVR' below is treated alike.
  if (H_DATABASE_bUpdateEverythingBoolean(FCC("CNVR"), FALSE, P_NORMAL, D_UNKNOWN, NULL,
                                          DB_NEVER_STALE))
    s_fatal(__LINE__, "Somebody else registered the NVR status");
  s_initHeaderTable();
  T_NVRAM_vInitHardware();
  s_restoreHeader();
  s_restoreAll();
  if (H_DATABASE_bUpdateEverythingU32(FCC("TNVR"), M_NVRAM, P_NORMAL, D_MAILBOX, NULL, DB_NEVER_STALE))
    s_fatal(__LINE__, "Somebody else registered the NVR Task Maibox");
}

// ---- mail ------------------------------------------------------------------------------

static void s_onShutdown(void)
{
  if (s_pSaveTimer) {
    L_TIMER_Stop(s_pSaveTimer);
    L_TIMER_Release(s_pSaveTimer);
    s_pSaveTimer = NULL;
  }
  T_NVRAM_vHandleDataSave();
}

static void s_onNewData(const MESSAGE_NEW_DATA* m)
{
  // Other items wait for the next save pass; a header item is written and flushed at each change.
  if (!s_bHeaderKey(m->FourCharId)) return;
  s_bWrite(m->FourCharId, m->dbValue);
  H_NVRAM_vFlashWriteBack();
}

static void s_onWriteToHeader(const MSG_NVRAM_WRITE_TO_HEADER* m)
{
  U32 row = T_NVRAM_u32FetchItemNumber(m->id);
  if (row == 0xFFFFFFFFu || m->id == EMPTY_ROW || s_4chHeader[row].bRegistered) return;
  s_registerHeaderKey(&s_4chHeader[row]);
  s_writeHeaderFromDatabase(m->id);
}

static void s_onWriteToNvr(const MSG_NVRAM_WRITE_TO_NVR* m)
{
  // Takes the same two families as the save pass, by the first character of the key, but writes
  // without comparing and whatever the system state.
  char c = FCC_cChar(m->id, 0);
  DB_DATA_TYPE value;
  if ((c != 'F' && c != 'S') || !H_DATABASE_bFetch(m->id, &value, NULL, NULL)) return;
  s_bWrite(m->id, value);
  H_NVRAM_vFlashWriteBack();
}

static void s_handleMail(GENERIC_MESSAGE* m)
{
  switch (m->Cmd) {
    case CMD_ID_SHUTDOWN: s_onShutdown(); break;
    case CMD_ID_NEW_DATA: s_onNewData((MESSAGE_NEW_DATA*)m); break;
    case CMD_ID_RESET_POS: H_NVRAM_vVersionChangeFindAndSave(FCC("SLNG")); break;
    case CMD_ID_WRITE_TO_HEADER: s_onWriteToHeader((MSG_NVRAM_WRITE_TO_HEADER*)m); break;
    case CMD_ID_WRITE_TO_NVR: s_onWriteToNvr((MSG_NVRAM_WRITE_TO_NVR*)m); break;
    case CMD_ID_SCRATCH_NVR: H_NVRAM_bScratchNVR(NVR_SCRATCH_CODE1, NVR_SCRATCH_CODE2); break;
    case CMD_ID_READ_SONAR_DATA: {
      MSG_READ_SONAR_DATA* r = (MSG_READ_SONAR_DATA*)m;
      // The result travels back inside the message, so it must be set before s_drainMailbox dumps
      // the mail.
      r->bSuccess = H_NVRAM_bReadSonarData(r->pSonarData);
      break;
    }
    case CMD_ID_WRITE_SONAR_DATA: {
      MSG_WRITE_SONAR_DATA* w = (MSG_WRITE_SONAR_DATA*)m;
      w->bSuccess = H_NVRAM_bWriteSonarData(w->pSonarData);
      break;
    }
    case CMD_ID_READ_PERSONALIZED: {
      MSG_READ_PERSONALIZED* r = (MSG_READ_PERSONALIZED*)m;
      r->bSuccess = H_NVRAM_bReadPersonalizationData(r->pPersonData);
      break;
    }
    case CMD_ID_WRITE_PERSONALIZED: {
      MSG_WRITE_PERSONALIZED* w = (MSG_WRITE_PERSONALIZED*)m;
      w->bSuccess = H_NVRAM_bWritePersonalizationData(w->pPersonData);
      break;
    }
    default: break;
  }
}

static void s_drainMailbox(void)
{
  while (RTXCMSG* m = L_MBOX_Receive(M_NVRAM)) {
    s_handleMail((GENERIC_MESSAGE*)m);
    H_MEMORY_vDumpMail(m);
  }
}

// ---- save pass -------------------------------------------------------------------------

static BOOLEAN s_bUnchanged(FOURCHARID id, DB_DATA_TYPE value)
{
  NVR_ENTRY stored;
  stored.id = id;
  // An item the store does not hold counts as changed, so its first save writes it. Equality is
  // that of the raw data, not of a typed value.
  return H_NVRAM_bGetItemByID(&stored) && stored.data.RawData == value.RawData;
}

static void s_saveBeginningWith(char c, BOOLEAN bSaveAlwaysOnly)
{
  MULTI_FETCH_CONTROL_STRUCTURE walk;
  memset(&walk, 0, sizeof walk);
  walk.cMatch = c;
  while (H_DATABASE_bFetchNextBeginningWith(&walk)) {
    if (bSaveAlwaysOnly && !s_bSaveAlways(walk.id)) continue;
    // Header keys skip the comparison and are written on every pass that reaches them; the others
    // only when the stored value differs.
    if (!s_bHeaderKey(walk.id) && s_bUnchanged(walk.id, walk.data)) continue;
    s_bWrite(walk.id, walk.data);
  }
}

// ---------------------------------------------------------------------------------------

void T_NVRAM_vInitHardware(void)
{
  s_checkStore();
  NVR_ENTRY version;
  if (!H_NVRAM_bReadUnitHeaderEntry(0, &version)) {
    // A store damaged from outside (files cut short): what is readable is kept and the
    // version stamped again; a reset would only come back to the same files.
    log_me("[%d]%s: store has no version number, stamping it", __LINE__, __func__);
    s_writeVersion();
    if (!H_NVRAM_bReadUnitHeaderEntry(0, &version))
      s_fatal(LINE_NO_VERSION, "NVRAM - no NVR version number");
  }
  if (version.data.u32Val == NVR_VERSION) return;
  log_me("[%d]%s: store version %08X, erasing", __LINE__, __func__, (unsigned)version.data.u32Val);
  // Both items are secured before the erase, and the order must stay so. Afterwards the store is
  // initialised again and stamped, so the next start finds NVR_VERSION and leaves it alone.
  H_NVRAM_vVersionChangeFindAndSave(FCC("SMDL"));
  H_NVRAM_vVersionChangeFindAndSave(FCC("SCFO"));
  H_NVRAM_bScratchNVR(NVR_SCRATCH_CODE1, NVR_SCRATCH_CODE2);
  s_checkStore();
  s_writeVersion();
}

void T_NVRAM_vHandleDataSave(void)
{
  U32 state;
  // Without a system state in the database nothing is saved, since the choice of keys depends on
  // it.
  if (!H_DATABASE_bFetchU32(FCC("CCST"), &state, NULL, NULL)) return;
  // In states 2 and 6 the 'F' pass writes nothing, because no save-always key begins with F.
  BOOLEAN bSaveAlwaysOnly = state == STATE_POINT_OF_SALE || state == STATE_BURN_IN;
  s_saveBeginningWith('F', bSaveAlwaysOnly);
  s_saveBeginningWith('S', bSaveAlwaysOnly);
  H_NVRAM_vFlashWriteBack();
}

U32 T_NVRAM_u32FetchItemNumber(FOURCHARID id)
{
  for (U32 row = 0; row < NVR_HEADER_ROWS; row++)
    if (H_NVRAM_u32UnitHeaderKey(row) == id) return row;
  return 0xFFFFFFFFu;
}

void T_NVRAM_vMain(void)
{
  log_me("[%d]%s: LWP ID %ld", __LINE__, __func__, (long)syscall(SYS_gettid));
  s_start();
  // Started only after s_start, so the first timed save comes ten minutes after the stored
  // settings are back in the database.
  s_pSaveTimer = L_TIMER_Start(NULL, SAVE_PERIOD_TICKS, SAVE_PERIOD_TICKS, SEMA_NVRAM_UPDATE);
  H_BACKLIGHT_vSetup(BACKLIGHT_MBOX);
  static const SEMA waitList[] = {SEMA_MBOX_NVRAM, SEMA_NVRAM_UPDATE, 0};
  for (;;) {
    // One thread serves mail and timer in turn, so a timed save never begins in the middle of a
    // message.
    SEMA fired = L_SEMA_WaitMultiple(waitList);
    if (fired == SEMA_MBOX_NVRAM) s_drainMailbox();
    if (fired == SEMA_NVRAM_UPDATE) T_NVRAM_vHandleDataSave();
  }
}

void T_NVRAM_vStartForTest(void)
{
  s_start();
}

void T_NVRAM_vServeMailForTest(void)
{
  s_drainMailbox();
}
