// The card task's software update offer (see the header).
#include "t_mmc_update.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sched.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <string>

#include "g_bmp.h"
#include "g_color.h"
#include "g_truetype.h"
#include "h_database.h"
#include "h_memory.h"
#include "h_tick.h"
#include "hp_path.h"
#include "l_mbox.h"
#include "l_sema.h"
#include "l_utils.h"
#include "model.h"
#include "t_keyboard.h"
#include "t_mmc.h"
#include "t_mmc_nbr.h"
#include "t_nav_alarm.h"
#include "t_startup.h"
#include "t_view_review.h"
#include "u_dialog.h"
#include "u_file.h"
#include "u_keyboard.h"
#include "u_shutdown.h"
#include "u_update_verify.h"
#include "u_wstring.h"
#include "version.h"

// Looks through a card or the download directory for update files, copies and verifies a
// candidate, asks the user two questions and hands the copy over to an installer by file name and
// exit status. T_MMC_vUpdateFlash passes names to s_vExamine, which goes on to s_bVerifiedCopy,
// s_bConfirm and s_vProceed, all on the calling task. While a question is open that task reads its
// own mail through T_MMC_vReflashWait, and s_vKey moves s_eReflashState on. The drawing functions
// share that state and s_cMessage with it, so a message is composed before the layer showing it is
// registered, or while s_numLines holds drawing off.
enum : U32 {
  QUESTION_KEYS = 0x1FBFE,  // every key but the power key and 0x400
  ALL_KEYS = 0x1FFFF,
  MESSAGE_BYTES = UPDATE_MESSAGE_BYTES,
  VERSION_TEXT_BYTES = 16,
  PROGRESS_COLOR_A = 36,
  PROGRESS_COLOR_B = 37,
  PROGRESS_FLASH_TICKS = 4999,  // of 200 us: one second
  CARD_EXIT_BASE = 20,
};

static const char s_cDownloadDir[] = "/usr/korvel/download/";
static const char s_cCopyDir[] = "/tmp/korvel_update";
static const char s_cCopy[] = "/tmp/korvel_update/update.bin";
static const char s_cHandOver[] = "/tmp/up_fname.txt";
static const char s_cHandOverNew[] = "/tmp/up_fname.txt.new";
static const char s_cInstalled[] = "/usr/korvel/installed_update.txt";
static const char s_cYellow[] = "\033[33m", s_cRed[] = "\033[31m", s_cReset[] = "\033[0m";

static const ARRAY_OF_STRING_PTRS s_txtInvalid = U_WSTRING_TEXT27("Update File is Invalid");
static const ARRAY_OF_STRING_PTRS s_txtNoRoom =
    U_WSTRING_TEXT27("Not enough room in the unit to check the update file");
static const ARRAY_OF_STRING_PTRS s_txtNoUpdate =
    U_WSTRING_TEXT27("Current software version #.###, MMC/SD card version #.###. No update required.");
static const ARRAY_OF_STRING_PTRS s_txtLong1 = U_WSTRING_TEXT27(
    "Replacing the software on this unit will restore the factory defaults.  Losing power during this process may "
    "corrupt the unit and require shipment to Veltrane Service which is not covered under the warranty.  Replace "
    "software version #.### with version #.###?");
static const ARRAY_OF_STRING_PTRS s_txtDowngrade =
    U_WSTRING_TEXT27("Abort replacing Software version #.### with older version #.###");
static const ARRAY_OF_STRING_PTRS s_txtAbortUpdate = U_WSTRING_TEXT27("Abort software update to version #.###");
static const ARRAY_OF_STRING_PTRS s_txtUpdating =
    U_WSTRING_TEXT27("Updating software to version #.###. Do not interrupt this operation!");
static const ARRAY_OF_STRING_PTRS s_txtConfirm = U_WSTRING_TEXT27("Confirm:");
static const ARRAY_OF_STRING_PTRS s_txtNo = U_WSTRING_TEXT27("No");
static const ARRAY_OF_STRING_PTRS s_txtYes = U_WSTRING_TEXT27("Yes");

// Read by the view task without a lock: it draws nothing while s_numLines is -1.
static std::atomic<REFLASH_STATUS> s_eReflashState{REFLASH_IDLE};
// Holds one message at a time, shared by the questions, the "no update" note and the progress
// screen; s_vCompose overwrites it.
static char s_cMessage[MESSAGE_BYTES];
// Used as a flag only: -1 while s_cMessage is being rewritten, 0 when it may be drawn.
static std::atomic<S32> s_numLines{-1};
// Set by s_bVerifiedCopy from the trailer of the checked copy, in thousandths (3120 is shown as
// 3.120); the questions and the progress text read it.
static U32 s_u32NewVersion;
static std::atomic<bool> s_bUpdateQueried{false};
static std::atomic<T_MMC_UPDATE_EXIT_FN> s_pfnExitForTest{nullptr};

// ---- texts

static void s_vVersionText(U32 u32Version, char* pOut)
{
  // Integer arithmetic keeps the three decimals exact: 3005 gives 3 and 005, so "3.005". The
  // largest U32 gives "4294967.295", 11 characters, which fits VERSION_TEXT_BYTES.
  snprintf(pOut, VERSION_TEXT_BYTES, "%1d.%03d", (int)(u32Version / 1000), (int)(u32Version % 1000));
}

// Narrow: each "#.###" is replaced by the next version.
static void s_vFillNarrow(const char* pTemplate, const char* const* ppArgs, int nArgs, char* pOut, size_t nOut)
{
  size_t out = 0;
  int used = 0;
  for (const char* p = pTemplate; *p && out + 1 < nOut;) {
    // "with version #.###?" and the argument "3.120" give "with version 3.120?". Once the
    // arguments are used up, further marks are copied as they stand.
    if (used < nArgs && strncmp(p, "#.###", 5) == 0) {
      out += (size_t)snprintf(pOut + out, nOut - out, "%s", ppArgs[used++]);
      // snprintf returns the length it wanted, not what it wrote, so a cut-off version would push
      // out past the buffer; pulling it back leaves room for the final zero.
      if (out >= nOut) out = nOut - 1;
      p += 5;
    } else {
      pOut[out++] = *p++;
    }
  }
  pOut[out] = '\0';
}

// Both versions are formatted whatever nArgs says; with nArgs 1 the second is ignored, so callers
// pass 0 for it. The Unicode branch hands over no buffer size, so pOut has to be large enough for
// the longest text in any language.
static void s_vComposeInto(const ARRAY_OF_STRING_PTRS& text, U32 u32First, U32 u32Second, int nArgs, char* pOut,
                           size_t nOut)
{
  char a[VERSION_TEXT_BYTES], b[VERSION_TEXT_BYTES];
  s_vVersionText(u32First, a);
  s_vVersionText(u32Second, b);
  const char* const args[] = {a, b};
  memset(pOut, 0, nOut);
  if (U_WSTRING_bIsUnicodeLanguage())
    U_WSTRING_vReplaceCrossHatchWithNString(text[nCurrentLanguage()], pOut, args, nArgs, TRUE, FALSE);
  else
    s_vFillNarrow(text[nCurrentLanguage()], args, nArgs, pOut, nOut);
}

// Rewrites s_cMessage from a text table and up to two versions; the question layer draws
// nothing meanwhile.
static void s_vCompose(const ARRAY_OF_STRING_PTRS& text, U32 u32First, U32 u32Second, int nArgs)
{
  // The order matters: -1 goes in before the first byte changes and 0 only after the last, because
  // the view task checks this value instead of taking a lock.
  s_numLines.store(-1);
  s_vComposeInto(text, u32First, u32Second, nArgs, s_cMessage, sizeof s_cMessage);
  s_numLines.store(0);
}

void T_MMC_vComposeUpdatingText(U32 u32Version, char* pcOut, U32 u32Size)
{
  // A buffer smaller than MESSAGE_BYTES is left untouched, since the Unicode branch of
  // s_vComposeInto cannot be told where to stop.
  if (pcOut && u32Size >= MESSAGE_BYTES) s_vComposeInto(s_txtUpdating, u32Version, 0, 1, pcOut, u32Size);
}

static void s_vNote(const ARRAY_OF_STRING_PTRS& text) { T_NAV_ALARM_vSetNavUIRawNote(text[nCurrentLanguage()]); }

// ---- settings

static U32 s_u32Fetch(const char (&key)[5], U32 u32Default)
{
  // The default comes back both when the fetch fails and when the value is there but not marked
  // valid, so callers need not tell the two apart.
  U32 v = u32Default;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchU32(FCC(key), &v, &bValid, nullptr) || !bValid) return u32Default;
  return v;
}

static void s_vSetState(U32 u32State) { H_DATABASE_bUpdateValueU32(FCC("CCST"), u32State, P_NORMAL); }

// ---- trailer

BOOLEAN T_MMC_bUpdateModelName(U32 u32Model, char acName[UPDATE_MODEL_NAME_BYTES])
{
  // Joins the first two words of the model text without the space, the form the trailer's "model"
  // value is compared with: "Alpha 7 Pro" becomes "Alpha7". Leading spaces are skipped, and a name
  // too long for the buffer is cut. FALSE means there is no usable name; for MODEL_NONE acName is
  // not written at all.
  const MODEL_TYPE model = MODEL_eFromU32(u32Model);
  if (model == MODEL_NONE) return FALSE;
  const char* text = MODEL_pcFetchModelText(model);
  size_t out = 0;
  int words = 0;
  for (const char* p = text; *p && out + 1 < UPDATE_MODEL_NAME_BYTES; p++) {
    if (*p == ' ') {
      if (out > 0 && ++words == 2) break;
      continue;
    }
    acName[out++] = *p;
  }
  acName[out] = '\0';
  return out > 0 ? TRUE : FALSE;
}

BOOLEAN T_MMC_bVerifyNewCodeModel(const U8* pu8Trailer, U32 u32Length)
{
  // Compares the unit's own model, from 'SMDL', with the trailer's "model" value. The match is
  // exact and case-sensitive, with "all" accepted for any known model. If the unit's model is not
  // known the answer is FALSE, even for an "all" file.
  U32 model = 0;
  BOOLEAN bValid = FALSE;
  char name[UPDATE_MODEL_NAME_BYTES];
  if (!H_DATABASE_bFetchU32(FCC("SMDL"), &model, &bValid, nullptr) || !bValid) return FALSE;
  if (!T_MMC_bUpdateModelName(model, name)) return FALSE;
  char value[UPDATE_VALUE_BYTES];
  if (!U_UPDATE_bFindTrailerValue(pu8Trailer, u32Length, "model", value)) return FALSE;
  if (strcmp(value, name) != 0 && strcmp(value, "all") != 0) return FALSE;
  log_me("%sModel is %s%s", s_cYellow, name, s_cReset);
  return TRUE;
}

U32 T_MMC_u32FetchNewCodeVersion(const U8* pu8Trailer, U32 u32Length)
{
  char value[UPDATE_VALUE_BYTES];
  if (!U_UPDATE_bFindTrailerValue(pu8Trailer, u32Length, "version", value)) return 0;
  // strtoull would accept leading spaces or a sign and turn "-1" into a huge number, so the first
  // character must be a digit. 0 is the answer for "no version", and s_bMeantForUs skips such a
  // file.
  if (value[0] < '0' || value[0] > '9') return 0;
  const unsigned long long v = strtoull(value, nullptr, 10);
  // A number beyond 32 bits is held at the maximum rather than wrapped, which could make it look
  // like a small, older version.
  return v > 0xFFFFFFFFull ? 0xFFFFFFFFu : (U32)v;
}

U32 T_MMC_u32CurrentVersionNumber(void)
{
  char narrow[sizeof(VERSION_INFO::version)];
  U_WSTRING_vUnicode2Ascii(narrow, VERSION_pversion_infoGetCurrentVersion()->version, sizeof narrow, FALSE);
  // The small addition makes up for decimals that binary floating point stores slightly low:
  // without it a product such as 2299.9999 would be cut to 2299 instead of 2300.
  return (U32)((atof(narrow) + 0.000001) * 1000.0);
}

U32 T_MMC_u32InstalledVersionNumber(void)
{
  // Reads the version number recorded as plain digits, in thousandths like the trailer's. When the
  // file is absent, empty, zero, out of range or does not start with a digit, the running
  // program's own version is used instead, so the caller gets a figure to compare in each case.
  const int fd = open(HP_Path(s_cInstalled).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  // Zero-filled and read one byte short, so the text is terminated whatever the file holds.
  char text[16] = {};
  const ssize_t n = fd < 0 ? -1 : read(fd, text, sizeof text - 1);
  if (fd >= 0) close(fd);
  if (n <= 0 || text[0] < '0' || text[0] > '9') return T_MMC_u32CurrentVersionNumber();
  const unsigned long long v = strtoull(text, nullptr, 10);
  return v == 0 || v > 0xFFFFFFFFull ? T_MMC_u32CurrentVersionNumber() : (U32)v;
}

// ---- question keys

static void s_vKey(const MSG_KEY_CHANGE* k)
{
  const REFLASH_STATUS e = s_eReflashState.load();
  // Keys count only while a question is open; in other states next stays equal to e and the key
  // gets the bad click.
  const bool bQuestion = e == REFLASH_WAIT_FOR_FIRST_ACKNOWLEDGE || e == REFLASH_WAIT_FOR_SECOND_ACKNOWLEDGE;
  const bool bFirst = e == REFLASH_WAIT_FOR_FIRST_ACKNOWLEDGE;
  REFLASH_STATUS next = e;
  if (bQuestion && k->key == KEY_BIT_EXIT) next = REFLASH_ABORT;
  else if (bQuestion && k->key == KEY_BIT_CURSOR && k->cursor == CURSOR_EAST)
    next = bFirst ? REFLASH_WAIT_FOR_SECOND_ACKNOWLEDGE : REFLASH_ABORT;
  else if (bQuestion && k->key == KEY_BIT_CURSOR && k->cursor == CURSOR_WEST)
    next = bFirst ? REFLASH_ABORT : REFLASH_PROCEED;
  if (next == e) {
    L_SEMA_Signal(SEMA_KEYCLICK_BAD);
    return;
  }
  s_eReflashState.store(next);
  L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
}

void T_MMC_vReflashWait(void)
{
  // Blocks until mail is signalled, then empties the whole mailbox, so several keys may be handled
  // in one call and the state may move more than one step. Mail of other kinds is dropped while a
  // question is open.
  L_SEMA_Wait(SEMA_MBOX_MMC);
  while (RTXCMSG* mail = L_MBOX_Receive(M_MMC)) {
    GENERIC_MESSAGE* g = (GENERIC_MESSAGE*)mail;
    switch (g->Cmd) {
      case CMD_ID_KEY_CHANGE: s_vKey((const MSG_KEY_CHANGE*)g); break;
      case CMD_ID_SCREEN_DUMP:
        // refused; the frozen picture goes back to the view task
        L_SEMA_Signal(SEMA_KEYCLICK_BAD);
        L_SEMA_Signal(SEMA_VIEW_RELEASE_BITMAP);
        T_VIEW_vSnapshotSaveComplete();
        break;
      case CMD_ID_SHUTDOWN:
        // Set before the shutdown steps so that the loop in s_vWhile ends and the question counts
        // as refused.
        s_eReflashState.store(REFLASH_ABORT);
        T_MMC_vHandleMail(g);  // the card task's own shutdown steps
        break;
      default: break;
    }
    H_MEMORY_vDumpMail(mail);
  }
}

REFLASH_STATUS T_MMC_eReflashState(void) { return s_eReflashState.load(); }
const char* T_MMC_pcReflashMessage(void) { return s_cMessage; }

// ---- drawing

static const FONT_DEF* s_pFont(void)
{
  return U_WSTRING_bIsUnicodeLanguage() ? arialuni_size17_font_def_ptr : myriad_pro_bold_size17_font_def_ptr;
}

void T_MMC_vDrawConfirmMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER)
{
  // Leaves the bitmap alone while s_vCompose is rewriting the message.
  if (s_numLines.load() == -1) return;
  const int lang = nCurrentLanguage();
  U_DIALOG_vDrawDialogWithConfirm(pBitmap, s_txtConfirm[lang], s_cMessage, s_pFont(), s_txtNo[lang], s_txtYes[lang],
                                  JUSTIFICATION_CENTER, JUSTIFICATION_CENTER, TRUE, TRUE, FALSE, 0);
}

void T_MMC_vDrawReflashProgressScreen(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER)
{
  static U32 s_u32Since = 0;
  static bool s_bSecond = false, s_bDrawn = false;
  // The layer draws only after s_vHandOver has set REFLASH_STARTING.
  if (s_eReflashState.load() != REFLASH_STARTING) return;
  const U32 now = H_TICK_u32ReadFreeRunningTimer();
  if (!s_bDrawn) {
    s_bDrawn = true;
    // The first drawing only starts the clock. Later ones change colour once more than 4999 ticks
    // of 200 us have passed, so the colour flips at most once per drawing and the pace depends on
    // how often the view task draws.
    s_u32Since = now;
  } else if (H_TICK_u32ElapsedTime(s_u32Since, now) > PROGRESS_FLASH_TICKS) {
    s_bSecond = !s_bSecond;
    s_u32Since = now;
  }
  G_BMP_vSet(pBitmap, gCOLOR_pcolColorTable[s_bSecond ? PROGRESS_COLOR_B : PROGRESS_COLOR_A]);
  U_DIALOG_vDrawDialog(pBitmap, s_cMessage, s_pFont(), nullptr, nullptr, JUSTIFICATION_CENTER,
                       JUSTIFICATION_SCREEN_CENTER);
}

// ---- the two questions

static void s_vWhile(REFLASH_STATUS e)
{
  // Has the new question drawn, then handles mail until the state differs from e. Only a valid key
  // or a shutdown changes it; there is no timeout.
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
  sched_yield();
  while (s_eReflashState.load() == e) T_MMC_vReflashWait();
}

// TRUE when the user asked for the update; pu32Saved: 'CCST' before the questions.
static bool s_bConfirm(U32 u32Current, U32* pu32Saved)
{
  // Shows the two questions and waits for the answers. The old 'CCST' goes back to the caller as
  // well, because s_vProceed needs it if the hand-over fails after a go-ahead.
  const U32 saved = *pu32Saved = s_u32Fetch("CCST", 0);
  s_vSetState(STATE_UPDATING_CODE);
  // Looked at after 'CCST' has been set to STATE_UPDATING_CODE. If a transfer is under way the old
  // state is put back and nothing is asked, but the query still counts as made.
  if (s_u32Fetch("CBMI", 0) == 1) {  // the card is remounted for a Bluetooth transfer
    s_vSetState(saved);
    s_bUpdateQueried.store(true);
    return false;
  }
  s_bUpdateQueried.store(true);
  U_KEYBOARD_bRegisterKeys(M_MMC, QUESTION_KEYS, KEY_DOWN, FALSE, FALSE, CURSOR_4, REGISTER_REFLASH);
  s_vCompose(s_txtLong1, u32Current, s_u32NewVersion, 2);
  U_VIEW_bRegisterLayer(T_MMC_vDrawConfirmMessage, MMC_MESSAGE_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr, nullptr, nullptr);
  // Keys pressed since the registration above wait in M_MMC; they are read in s_vWhile, by which
  // time the state says a question is open.
  s_eReflashState.store(REFLASH_WAIT_FOR_FIRST_ACKNOWLEDGE);
  s_vWhile(REFLASH_WAIT_FOR_FIRST_ACKNOWLEDGE);
  if (s_eReflashState.load() == REFLASH_WAIT_FOR_SECOND_ACKNOWLEDGE) {
    // An older version is pointed out with both numbers. With 3.120 installed and 3.050 on the
    // card, the text names 3.120 and then 3.050; otherwise only the new version is named.
    if (s_u32NewVersion < u32Current) s_vCompose(s_txtDowngrade, u32Current, s_u32NewVersion, 2);
    else s_vCompose(s_txtAbortUpdate, s_u32NewVersion, 0, 1);
    s_vWhile(REFLASH_WAIT_FOR_SECOND_ACKNOWLEDGE);
  }
  s_vSetState(T_MMC_u32SystemState());
  U_VIEW_bUnRegisterLayer(MMC_MESSAGE_LAYER);
  U_KEYBOARD_bUnregisterKeys(M_MMC, QUESTION_KEYS);
  if (s_eReflashState.load() == REFLASH_PROCEED) return true;
  // Refused, by key or by shutdown: the state from before the questions replaces the one written
  // above.
  s_vSetState(saved);
  return false;
}

// ---- hand-over

// "/tmp/up_fname.txt" names the file (no line end): written under a new name and renamed, so
// that it is whole or absent, never a stale one.
BOOLEAN T_MMC_bWriteUpdateHandOver(const char* pcBoardPath)
{
  const std::string fresh = HP_Path(s_cHandOverNew), real = HP_Path(s_cHandOver);
  if (!HP_bMayWrite(fresh.c_str()) || !HP_bMayWrite(real.c_str())) return FALSE;
  // Clears a leftover from an earlier attempt, since O_EXCL below insists on creating the file
  // itself and would fail on an existing one.
  unlink(fresh.c_str());
  const int fd = open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    perror("open failed");
    return FALSE;
  }
  const size_t n = strlen(pcBoardPath);
  bool ok = write(fd, pcBoardPath, n) == (ssize_t)n;
  if (!ok) perror("write failed");
  // The content is forced out before the rename, so the final name cannot come to stand for a file
  // whose data was not written.
  if (ok && fsync(fd) != 0) ok = false, perror("fsync failed");
  // close comes first in the condition so that the descriptor is released even after a failed
  // write; its own error is reported only when nothing failed before.
  if (close(fd) != 0 && ok) ok = false, perror("close failed");
  if (ok && rename(fresh.c_str(), real.c_str()) != 0) ok = false, perror("rename failed");
  if (!ok) unlink(fresh.c_str());
  return ok ? TRUE : FALSE;
}

// The progress view takes every key and the whole screen; the other tasks stop and the process
// ends with the device's status (under a test hook the call returns instead).
static void s_vHandOver(int nDevice)
{
  // The state comes before the layer, as the progress drawing returns at once in any other state.
  // The text is composed before the registration too, because that drawing does not look at
  // s_numLines.
  s_eReflashState.store(REFLASH_STARTING);
  s_vCompose(s_txtUpdating, s_u32NewVersion, 0, 1);
  U_KEYBOARD_bRegisterKeys(M_MMC, ALL_KEYS, KEY_DOWN, FALSE, FALSE, CURSOR_4, REGISTER_REFLASH);
  H_DATABASE_bUpdateEverythingBoolean(FCC("CMMC"), TRUE, P_HIGHEST, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  U_VIEW_bRegisterLayer(T_MMC_vDrawReflashProgressScreen, MMC_FULL_SCREEN, USED_BY_NONE, 0, FCC("CMMC"), TRUE, nullptr,
                        nullptr, nullptr);
  H_DATABASE_bUpdateValueU32(FCC("CVEW"), MMC_FULL_SCREEN, P_HIGHEST);
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
  sched_yield();
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
  // The device number travels in the exit status, 20 plus nDevice, so card slot 1 ends the process
  // with 21. The hand-over file names only the copy, not where it came from.
  const int status = CARD_EXIT_BASE + nDevice;
  if (T_MMC_UPDATE_EXIT_FN pfn = s_pfnExitForTest.load()) {
    pfn(status);
    return;
  }
  sleep(1);
  // The zero ends the list of task identifiers passed to the shutdown.
  static const FOURCHARID keep[] = {FCC("TMMC"), FCC("TVUE"), FCC("TDSP"), 0};
  U_SHUTDOWN_vShutdown(keep);
  lm_exit(__FILE__, __LINE__, status);
}

// The update goes ahead: the hand-over file first, then the factory defaults, so that a
// failure leaves the unit as it was (an abort, 'CCST' as before the questions).
static void s_vProceed(int nDevice, U32 u32Saved)
{
  // The path handed over is that of the checked copy, not of the file on the card, which could be
  // changed or pulled out after the check.
  if (!T_MMC_bWriteUpdateHandOver(s_cCopy)) {
    log_me("[%d]%s: %s could not be written: update abandoned", __LINE__, __func__, s_cHandOver);
    s_eReflashState.store(REFLASH_ABORT);
    s_vSetState(u32Saved);
    return;
  }
  H_DATABASE_bUpdateValueBoolean(FCC("SSRD"), TRUE, P_NORMAL);
  T_KEYBOARD_vRestoreFactoryDefaults();
  s_vHandOver(nDevice);
}

// ---- candidates

static bool s_bCandidateName(const char* pcName)
{
  const size_t n = strlen(pcName);
  // Case does not matter, so "update.bin" and "UPDATE.BIN" both pass; a name shorter than the four
  // characters of the ending is refused before the pointer is moved back.
  return n >= 4 && strcasecmp(pcName + n - 4, ".BIN") == 0;
}

// The private directory of the copy: made by the unit, mode 0700, never a link.
static bool s_bCopyDir(void)
{
  const std::string real = HP_Path(s_cCopyDir);
  // The result of mkdir is not looked at, because the directory may exist from an earlier run; the
  // checks below decide. lstat looks at the name itself, so a link in its place fails S_ISDIR, and
  // a directory belonging to another user is refused.
  if (HP_bMayWrite(real.c_str())) mkdir(real.c_str(), 0700);
  struct stat st;
  if (lstat(real.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()) return false;
  // Narrows the rights of a directory that already existed, which mkdir leaves as they were.
  return chmod(real.c_str(), 0700) == 0;
}

// Opens a regular file for reading without following a link or waiting on a FIFO.
static int s_open(const std::string& board)
{
  const int fd = open(HP_Path(board.c_str()).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  struct stat st;
  // The type is checked on the open descriptor, so the file tested is the one that will be read.
  // The caller owns the descriptor and closes it; -1 covers both a failed open and a wrong type.
  if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
    close(fd);
    return -1;
  }
  return fd;
}

static bool s_bReadTrailer(int fd, U8* pu8Trailer)
{
  struct stat st;
  if (fstat(fd, &st) != 0 || st.st_size < UPDATE_TRAILER_BYTES) return false;
  // The trailer is the last UPDATE_TRAILER_BYTES of the file. pread does not move the file offset,
  // so the descriptor is still at the start when it is passed on for copying.
  return pread(fd, pu8Trailer, UPDATE_TRAILER_BYTES, st.st_size - UPDATE_TRAILER_BYTES) == UPDATE_TRAILER_BYTES;
}

// Model and version of a trailer; FALSE to skip the file silently.
static bool s_bMeantForUs(const U8* pu8Trailer, U32* pu32Version)
{
  // Used twice: on the source file, to pass over those for other models before the work of
  // copying, and on the copy, whose answer decides.
  if (!T_MMC_bVerifyNewCodeModel(pu8Trailer, UPDATE_TRAILER_BYTES)) return false;
  *pu32Version = T_MMC_u32FetchNewCodeVersion(pu8Trailer, UPDATE_TRAILER_BYTES);
  return *pu32Version != 0;
}

// The copy is checked; TRUE when it may be offered (s_u32NewVersion is then its version).
static bool s_bVerifiedCopy(int fd, const std::string& board)
{
  if (!s_bCopyDir()) {
    log_me("[%d]%s: no private directory for a copy of %s: skipped", __LINE__, __func__, board.c_str());
    return false;
  }
  U8 trailer[UPDATE_TRAILER_BYTES];
  // On success the copy stays at s_cCopy for the hand-over; s_vExamine removes it when the update
  // does not go ahead.
  const UPDATE_CHECK e = U_UPDATE_eCopyAndVerify(fd, s_cCopy, trailer);
  if (e == UPDATE_NO_ROOM) {
    log_me("[%d]%s: no room for a copy of %s: skipped", __LINE__, __func__, board.c_str());
    s_vNote(s_txtNoRoom);  // a file that cannot be checked is never offered, but the user hears why
    return false;
  }
  if (e != UPDATE_VERIFIED) {
    if (e == UPDATE_NOT_SIGNED) log_me("%sNo signature found%s", s_cRed, s_cReset);
    log_me("[%d]%s: %s fails its signature check (%d)", __LINE__, __func__, board.c_str(), (int)e);
    s_vNote(s_txtInvalid);
    return false;
  }
  // the copy's own trailer is the one that counts
  U32 version = 0;
  if (!s_bMeantForUs(trailer, &version)) {
    unlink(HP_Path(s_cCopy).c_str());
    return false;
  }
  s_u32NewVersion = version;
  return true;
}

// Takes one file from the cheap checks to the questions. Unreadable files and those for another
// model are passed over without a note on the screen; only a file that seems meant for this unit
// is copied and verified.
static void s_vExamine(int nDevice, const std::string& board)
{
  const int fd = s_open(board);
  if (fd < 0) return;
  U8 trailer[UPDATE_TRAILER_BYTES];
  U32 version = 0;
  if (!s_bReadTrailer(fd, trailer)) {
    close(fd);
    return;
  }
  log_me("%sRead in file %s%s", s_cYellow, board.c_str(), s_cReset);
  const U32 current = T_MMC_u32InstalledVersionNumber();
  if (!s_bMeantForUs(trailer, &version)) {
    close(fd);
    return;
  }
  log_me("File ver %d Cur ver %d", (int)version, (int)current);
  const bool bVerified = s_bVerifiedCopy(fd, board);
  // The source is no longer needed: the questions and the hand-over work from the copy, so the
  // file on the card is not held open while the user decides.
  close(fd);
  if (!bVerified) return;
  // Only an equal version ends here. An older one is offered as well, with the downgrade text as
  // its second question.
  if (s_u32NewVersion == current) {
    s_vCompose(s_txtNoUpdate, current, s_u32NewVersion, 2);
    T_NAV_ALARM_vSetNavUIRawNote(s_cMessage);
  } else if (U32 saved = 0; s_bConfirm(current, &saved)) {
    s_vProceed(nDevice, saved);
  }
  // Reached when no update is needed, the user refuses or the hand-over fails. After a successful
  // hand-over the process normally ends inside s_vProceed, which leaves the copy in place for the
  // installer.
  unlink(HP_Path(s_cCopy).c_str());
}

void T_MMC_vUpdateFlash(int nDevice)
{
  std::string dir;
  if (nDevice == UPDATE_DOWNLOAD_DEVICE) {
    dir = s_cDownloadDir;
  } else {
    char* root = U_FILE_psCreateDeviceName("mmc", nDevice);
    // The name is copied into dir before root is freed.
    dir = root ? root : "";
    H_MEMORY_vFree(root);
  }
  DIR* d = opendir(HP_Path(dir.c_str()).c_str());
  if (d == nullptr) return;
  // File names are appended to dir directly, so it has to end in a slash as s_cDownloadDir does.
  // Candidates come in directory order, not by version, and refusing one moves on to the next.
  while (struct dirent* e = readdir(d))
    if (s_bCandidateName(e->d_name)) s_vExamine(nDevice, dir + e->d_name);
  closedir(d);
}

void T_MMC_vClearUnfinishedUpdate(void)
{
  // a cut during the copy, at a question or after the go-ahead, or an end no installer
  // followed: whatever the hand-over named is gone or is made again below, so it goes first and
  // never outlives the copy it names
  for (const char* board : {s_cHandOver, s_cHandOverNew, s_cCopy}) {
    const std::string real = HP_Path(board);
    if (HP_bMayWrite(real.c_str()) && unlink(real.c_str()) == 0) log_me("[%d]%s: removed %s", __LINE__, __func__, board);
  }
}

// Becomes true once s_bConfirm has got as far as the Bluetooth check, whether or not a question
// was shown, and stays so until T_MMC_vClearUpdateQueried.
BOOLEAN T_MMC_bUpdateQueried(void) { return s_bUpdateQueried.load() ? TRUE : FALSE; }
void T_MMC_vClearUpdateQueried(void) { s_bUpdateQueried.store(false); }
// With a hook set, s_vHandOver calls it with the exit status and returns, skipping the task
// shutdown and process exit; nullptr restores the normal ending.
void T_MMC_vSetUpdateExitForTest(T_MMC_UPDATE_EXIT_FN pfnExit) { s_pfnExitForTest.store(pfnExit); }
