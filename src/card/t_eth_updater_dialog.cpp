// The accessory update server's boxes: the query, the status of a delivery and the notices of
// the anchors and downriggers, their text and their keys.
#include <string.h>

#include <atomic>

#include "g_truetype.h"
#include "h_database.h"
#include "l_sema.h"
#include "t_eth_updater_int.h"
#include "u_dialog.h"
#include "u_keyboard.h"
#include "u_view.h"

enum : U32 {
  MESSAGE_BYTES = 600,
  DIALOG_KEYS = 0x1FFEF,
  CURSOR_KEY = 0x10,
};

static const ARRAY_OF_STRING_PTRS s_txtQuery = U_WSTRING_TEXT27(
    "Are you sure you want to replace {XXXXXX} accessory software version #.### with version #.### from MMC/SD card?");
static const ARRAY_OF_STRING_PTRS s_txtUpdating = U_WSTRING_TEXT27("Updating Accessory:  {XXXXXX}");
static const ARRAY_OF_STRING_PTRS s_txtFinished = U_WSTRING_TEXT27("Update Successful!");
static const ARRAY_OF_STRING_PTRS s_txtFailed = U_WSTRING_TEXT27("Software Download Failed");
static const ARRAY_OF_STRING_PTRS s_txtVarekDetected =
    U_WSTRING_TEXT27("BT Varek Software Detected. Connect to Varek in order to update software.");
static const ARRAY_OF_STRING_PTRS s_txtSkarvoDetected =
    U_WSTRING_TEXT27("BT Skarvo Software Detected. Connect to Skarvo in order to update software.");
static const ARRAY_OF_STRING_PTRS s_txtVarekDeployed = U_WSTRING_TEXT27(
    "Varek must be fully retracted before BT Varek software can be updated. Retract Varek and reinsert SD card.");
static const ARRAY_OF_STRING_PTRS s_txtVareksDeployed = U_WSTRING_TEXT27(
    "Both Vareks must be fully retracted before BT Varek software can be updated. Retract Vareks and reinsert SD card.");
static const ARRAY_OF_STRING_PTRS s_txtQuandelActive = U_WSTRING_TEXT27(
    "All downriggers must be halted before Pellor software can be updated. Stop all downriggers and reinsert SD card.");
static const ARRAY_OF_STRING_PTRS s_txtQuandelDetected =
    U_WSTRING_TEXT27("Pellor Downrigger Software Detected. Connect via PellorLink in order to update software.");
static const ARRAY_OF_STRING_PTRS s_txtQuandelRemote = U_WSTRING_TEXT27(
    "Pellor Downrigger Software Detected. Please insert SD card into control head directly connected via PellorLink.");
static const ARRAY_OF_STRING_PTRS s_txtConfirm = U_WSTRING_TEXT27("Confirm:");
static const ARRAY_OF_STRING_PTRS s_txtNo = U_WSTRING_TEXT27("No");
static const ARRAY_OF_STRING_PTRS s_txtYes = U_WSTRING_TEXT27("Yes");
static const ARRAY_OF_STRING_PTRS s_txtConfirm2 = U_WSTRING_TEXT27("Confirm");

// The text shown: rewritten by the task and the chunk callbacks (under the rows' lock), drawn by
// the view task only while s_numLines is not -1.
static char s_cMessage[MESSAGE_BYTES];
static std::atomic<S32> s_numLines{-1};

const char* T_ETH_UPDATER_pcRowName(S32 row)
{
  const ETH_UPDATE_KIND& k = T_ETH_UPDATER_rKind(row);
  return k.pDispName ? (*k.pDispName)[nCurrentLanguage()] : "";
}

void T_ETH_UPDATER_vRedraw(void) { L_SEMA_Signal(SEMA_VIEW_UPDATE); }

static void s_vVersionText(U32 v, char* pOut, size_t n) { snprintf(pOut, n, "%1d.%03d", (int)(v / 1000), (int)(v % 1000)); }

// The text with "{...}" replaced by the row's name and each "#.###" by the next version.
static void s_vCompose(const ARRAY_OF_STRING_PTRS& text, S32 row, U32 u32First, U32 u32Second)
{
  char a[16], b[16];
  s_vVersionText(u32First, a, sizeof a);
  s_vVersionText(u32Second, b, sizeof b);
  s_numLines.store(-1);
  memset(s_cMessage, 0, sizeof s_cMessage);
  const char* name = T_ETH_UPDATER_pcRowName(row);
  if (U_WSTRING_bIsUnicodeLanguage()) {
    // In two steps: the braces and what stands between them take the name in the language's own
    // 16-bit text, whole (the rest copied as it stands); then each "#.###" takes a version. One
    // step over all three would cut the name and end the text at the first version, since the
    // brace form looks for a closing brace after every argument.
    static const char s_acNoName[2] = {0, 0};
    char named[MESSAGE_BYTES] = {};
    const char* const pName[] = {T_ETH_UPDATER_rKind(row).pDispName ? name : s_acNoName};
    U_WSTRING_vReplaceCrossHatchWithWString(text[nCurrentLanguage()], named, pName, 1, FALSE, TRUE);
    const char* const versions[] = {a, b};
    U_WSTRING_vReplaceCrossHatchWithNString(named, s_cMessage, versions, 2, TRUE, FALSE);
  } else {
    const char* const versions[] = {a, b};
    int used = 0;
    size_t out = 0;
    for (const char* p = text[nCurrentLanguage()]; *p && out + 1 < sizeof s_cMessage;) {
      const char* arg = nullptr;
      if (*p == '{' && strchr(p, '}')) arg = name, p = strchr(p, '}') + 1;
      else if (used < 2 && strncmp(p, "#.###", 5) == 0) arg = versions[used++], p += 5;
      if (arg == nullptr) {
        s_cMessage[out++] = *p++;
        continue;
      }
      out += (size_t)snprintf(s_cMessage + out, sizeof s_cMessage - out, "%s", arg);
      if (out >= sizeof s_cMessage) out = sizeof s_cMessage - 1;
    }
    s_cMessage[out] = '\0';
  }
  s_numLines.store(0);
}

static const FONT_DEF* s_pFont17(void)
{
  return U_WSTRING_bIsUnicodeLanguage() ? arialuni_size17_font_def_ptr : myriad_pro_bold_size17_font_def_ptr;
}
static const FONT_DEF* s_pFont14(void)
{
  return U_WSTRING_bIsUnicodeLanguage() ? arialuni_size14_font_def_ptr : myriad_pro_bold_size14_font_def_ptr;
}

static void s_vDrawStatus(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER)
{
  const int lang = nCurrentLanguage();
  switch (T_ETH_UPDATER_eState()) {
    case QUERYING:
      if (s_numLines.load() == -1) return;
      U_DIALOG_vDrawDialogWithConfirm(pBitmap, s_txtConfirm[lang], s_cMessage, s_pFont17(), s_txtNo[lang], s_txtYes[lang],
                                      JUSTIFICATION_CENTER, JUSTIFICATION_CENTER, TRUE, TRUE, FALSE, 0);
      return;
    case UPDATING:
    case FINISHED_UPDATING:
    case ERROR_UPDATING:
      if (s_numLines.load() == -1) return;
      U_DIALOG_vDrawDialog(pBitmap, s_cMessage, s_pFont14(), nullptr, nullptr, JUSTIFICATION_CENTER, JUSTIFICATION_CENTER);
      return;
    default: return;
  }
}

static void s_vDrawNotice(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER)
{
  if (s_numLines.load() == -1) return;
  U_DIALOG_vDrawDialogWithConfirm(pBitmap, nullptr, s_cMessage, s_pFont17(), "", s_txtConfirm2[nCurrentLanguage()],
                                  JUSTIFICATION_CENTER, JUSTIFICATION_CENTER, FALSE, TRUE, FALSE, 0);
}

void T_ETH_UPDATER_vSetState(ETH_UPDATE_STATE e)
{
  std::lock_guard<std::recursive_mutex> g(T_ETH_UPDATER_rLock());
  T_ETH_UPDATER_vStoreState(e);
  const S32 row = T_ETH_UPDATER_s32Registered();
  if (e == UPDATING) s_vCompose(s_txtUpdating, row, 0, 0);
  else if (e == FINISHED_UPDATING) s_vCompose(s_txtFinished, row, 0, 0);
  else if (e == ERROR_UPDATING) s_vCompose(s_txtFailed, row, 0, 0);
}

static void s_vShowLayer(DRAW_FUNCTION* pfnDraw)
{
  U_VIEW_bRegisterLayer(pfnDraw, ETH_CONFIRM_MENU_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr, nullptr, nullptr);
  T_ETH_UPDATER_vRedraw();
}

static void s_vRegisterKeys(KEY_USAGE usage)
{
  U_KEYBOARD_bRegisterKeys(M_ETHUPDATE, DIALOG_KEYS, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, usage);
  U_KEYBOARD_bRegisterKeys(M_ETHUPDATE, CURSOR_KEY, KEY_DOWN, TRUE, TRUE, CURSOR_4, usage);
}

void T_ETH_UPDATER_vShowStatus(void) { s_vShowLayer(s_vDrawStatus); }

void T_ETH_UPDATER_vShowQuery(S32 row)
{
  const ETH_UPDATE_INFO& r = T_ETH_UPDATER_rRow(row);
  T_ETH_UPDATER_vStoreState(QUERYING);
  s_vCompose(s_txtQuery, row, r.clientVersion, r.updateVersion);
  s_vRegisterKeys(REGISTER_REFLASH);
  s_vShowLayer(s_vDrawStatus);
}

static const ARRAY_OF_STRING_PTRS& s_deployedText(void)
{
  static const ARRAY_OF_STRING_PTRS s_empty = U_WSTRING_TEXT27("");
  U32 found = 0;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchU32(FCC("STAS"), &found, &bValid, nullptr) || !bValid) found = 0;
  return found == 1 ? s_txtVarekDeployed : found == 2 ? s_txtVareksDeployed : s_empty;
}

static const ARRAY_OF_STRING_PTRS& s_noticeText(ETH_UPDATE_NOTICE e)
{
  switch (e) {
    case ETH_NOTICE_VAREK_DETECTED: return s_txtVarekDetected;
    case ETH_NOTICE_SKARVO_DETECTED: return s_txtSkarvoDetected;
    case ETH_NOTICE_ANCHOR_DEPLOYED: return s_deployedText();
    case ETH_NOTICE_QUANDEL_ACTIVE: return s_txtQuandelActive;
    case ETH_NOTICE_QUANDEL_DETECTED: return s_txtQuandelDetected;
    case ETH_NOTICE_QUANDEL_REMOTE: break;
  }
  return s_txtQuandelRemote;
}

void T_ETH_UPDATER_vShowNotice(S32 row, ETH_UPDATE_NOTICE eNotice)
{
  T_ETH_UPDATER_vStoreRegistered(row);
  s_vCompose(s_noticeText(eNotice), row, 0, 0);
  s_vRegisterKeys(REGISTER_DIALOG_BOX);
  s_vShowLayer(s_vDrawNotice);
}

void T_ETH_UPDATER_vReleaseKeys(void)
{
  U_KEYBOARD_bUnregisterKeys(M_ETHUPDATE, DIALOG_KEYS);
  U_KEYBOARD_bUnregisterKeys(M_ETHUPDATE, CURSOR_KEY);
}

void T_ETH_UPDATER_vHideBox(void) { U_VIEW_bUnRegisterLayer(ETH_CONFIRM_MENU_LAYER); }

void T_ETH_UPDATER_vClearText(void) { s_numLines.store(-1); }

void T_ETH_UPDATER_vShownText(char* pcOut, size_t nOut)
{
  if (pcOut == nullptr || nOut == 0) return;
  const ETH_UPDATE_STATE e = T_ETH_UPDATER_eState();
  const bool shown = s_numLines.load() != -1 && (e != SEARCHING || T_ETH_UPDATER_s32Registered() != 0);
  if (shown && U_WSTRING_bIsUnicodeLanguage()) U_WSTRING_vUnicode2Ascii(pcOut, s_cMessage, (U32)nOut, TRUE);
  else snprintf(pcOut, nOut, "%s", shown ? s_cMessage : "");
}
