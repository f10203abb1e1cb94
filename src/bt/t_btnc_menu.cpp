// The "Phone Bluetooth" submenu of the Bluetooth task: pairing a phone while the unit is
// discoverable, forgetting it, the phone alert selectors and the radio test of the super user.
// Menu actions and the unpair answers run in the menu and message-box tasks and only signal,
// fill texts, show boxes and call the driver's disconnect; the rest runs in the task.
#include <stdio.h>
#include <string.h>

#include <string>

#include "h_database.h"
#include "h_memory.h"
#include "l_utils.h"
#include "t_btnc_int.h"
#include "t_menu.h"
#include "t_menu_seam.h"
#include "t_messagebox.h"
#include "u_menu.h"
#include "u_misc_bluetooth.h"
#include "u_wstring.h"

// Runs pairing and forgetting as chains of short steps tied together by semaphores, because a menu
// action or a message-box answer only starts something and the task's handlers finish it. Pairing
// goes from becoming discoverable to showing the code to storing the phone, and forgetting goes
// from a question to a disconnect to erasing the pairing. A box put up by one step is taken down
// by a later one through its static text buffer, so that buffer is filled before the box is set
// up. The flag bPaired in g_btnc decides which items the submenu gets, so it changes before the
// menu is rebuilt. The radio test at the end stands apart and turns four stored choices into
// arguments for the driver.
enum : U32 {
  // Two seconds shorter than DISCOVERABLE_SECONDS, so the pairing steps leave the screen before
  // advertising runs out and its result can be shown.
  DIALOG_SECONDS = 58,
  DISCOVERABLE_SECONDS = 60,
  PAIR_CODE_SECONDS = 15,
  NOT_PAIRED_SECONDS = 5,
  FORGETTING_SECONDS = 30,
  SEARCH_HINT_SECONDS = 20,
  TEXT_BYTES = 2 * 512,  // a 512-byte message, widened
};

#define T27 U_WSTRING_TEXT27
// Serves as the submenu's identity as well as its title: items are registered and unregistered
// against this same array.
static const ARRAY_OF_STRING_PTRS s_txtPhoneBluetooth = T27("Phone Bluetooth");
static const ARRAY_OF_STRING_PTRS s_txtConnectNew = T27("Connect New Phone");
// the same text for the item that only makes the unit discoverable (names are told apart by pointer)
static const ARRAY_OF_STRING_PTRS s_txtConnectNewAfterForget = T27("Connect New Phone");
static const ARRAY_OF_STRING_PTRS s_txtDisconnect = T27("Disconnect Phone");
static const ARRAY_OF_STRING_PTRS s_txtConnect = T27("Connect Phone");
static const ARRAY_OF_STRING_PTRS s_txtTextAlerts = T27("Text Message Alerts");
static const ARRAY_OF_STRING_PTRS s_txtCallAlerts = T27("Phone Call Alerts");
static const ARRAY_OF_STRING_PTRS s_txtSounds = T27("Sounds");
static const ARRAY_OF_STRING_PTRS s_txtClear = T27("Clear Notifications");
static const ARRAY_OF_STRING_PTRS s_txtOff = T27("Off"), s_txtOn = T27("On"), s_txtBanner = T27("Banner"),
                                  s_txtPopup = T27("Popup");
static const ARRAY_OF_STRING_PTRS s_txtPairingTitle = T27("Pairing Phone. . .");
static const ARRAY_OF_STRING_PTRS s_txtConfirm = T27("Confirm:");
// T_BTNC_vReplaceDeviceName swaps everything from the opening to the closing brace, so the number
// of letters between them does not matter.
static const ARRAY_OF_STRING_PTRS s_txtDiscoverableAs = T27("1. Now discoverable as {XXXXXX}.");
static const ARRAY_OF_STRING_PTRS s_txtStep2 = T27("2. From your phone, go to Settings/Bluetooth.");
static const ARRAY_OF_STRING_PTRS s_txtStep3 = T27("3. Turn Bluetooth On.");
static const ARRAY_OF_STRING_PTRS s_txtStep4 = T27("4. Select your ORNAX from the displayed devices.");
static const ARRAY_OF_STRING_PTRS s_txtNotConnected = T27("Not able to connect phone.");
static const ARRAY_OF_STRING_PTRS s_txtDisconnectAsk = T27("Disconnect {XXXXXX} and connect to a new phone?");
static const ARRAY_OF_STRING_PTRS s_txtForgotten = T27("{XXXXXX} is forgotten.");
static const ARRAY_OF_STRING_PTRS s_txtSearchHint = T27(
    "Within phone settings, turn Bluetooth on. Keep Bluetooth settings menu open.  This popup will close once "
    "search has ended. Search for Phones again if phone isn't found.");
static const ARRAY_OF_STRING_PTRS s_txtPower = T27("/Power Level"), s_txtModulation = T27("/Modulation"),
                                  s_txtPattern = T27("/Test Pattern"), s_txtFrequency = T27("/Frequency"),
                                  s_txtBegin = T27("/Begin Test"), s_txtEnd = T27("/End Test");
static const ARRAY_OF_STRING_PTRS s_txtCW = T27("/CW"), s_txtGFSK = T27("/GFSK"), s_txtDQPSK = T27("/DQPSK"),
                                  s_txt8DPSK = T27("/8DPSK"), s_txtBLE = T27("/BLE Test"), s_txtPN9 = T27("/PN9"),
                                  s_txtAll1 = T27("/All 1"), s_txt5555 = T27("/5555"), s_txtLow = T27("Low"),
                                  s_txtHigh = T27("High");

// Entry i of a choice table goes with entry i of the value table registered beside it, so both
// must keep the same order and length.
static const DB_TEXT_TABLE s_apTextAlerts[] = {s_txtOff, s_txtBanner, s_txtPopup};
static const U32 s_au012[] = {0, 1, 2};
static const DB_TEXT_TABLE s_apOffBanner[] = {s_txtOff, s_txtBanner};
static const DB_TEXT_TABLE s_apOffOn[] = {s_txtOff, s_txtOn};
static const U32 s_au01[] = {0, 1};
static const DB_TEXT_TABLE s_apModulation[] = {s_txtCW, s_txtGFSK, s_txtDQPSK, s_txt8DPSK, s_txtBLE};
static const U32 s_au01234[] = {0, 1, 2, 3, 4};
static const DB_TEXT_TABLE s_apPattern[] = {s_txtPN9, s_txtAll1, s_txt5555};
// The stored value is not the position in the list: PN9 stores 2, All 1 stores 0 and 5555 stores
// 1. The patterns table in t_bluetooth_vStartCETest is indexed by these stored values, so the two
// must change together.
static const U32 s_auPattern[] = {2, 0, 1};
static const DB_TEXT_TABLE s_apFrequency[] = {s_txtLow, s_txtHigh};
static const MENU_LIMITS s_aPowerLimits[] = {{U_NONE, 0.0f, 15.0f, 1.0f}};

// Texts the boxes show after their caller returned: kept here (one writer at a time each).
static char s_pDiscoverableOnMessage[TEXT_BYTES];
// Twice 100 bytes, because the text is printed narrow into the first half and then widened in
// place.
static char s_pPincodeMessageBuf[2 * 100];
// Filled by s_unpair and used again by T_BTNC_vHandleUnpaired to find the box, so it must outlive
// both calls.
static char sForgettingMessage[TEXT_BYTES];

// The language is looked up at each call, so a text fetched after a language change is in the new
// language.
static const char* s_text(const ARRAY_OF_STRING_PTRS& t) { return t[nCurrentLanguage()]; }

// The name is held in a local string while the template is expanded, so it stays put for the whole
// replacement.
static void s_fillName(char* pDest, U32 size, const ARRAY_OF_STRING_PTRS& t)
{
  const std::string name = T_BTNC_pGetPhoneName();
  T_BTNC_vReplaceDeviceName(pDest, size, s_text(t), name.c_str());
}

// ---- names and items

void T_BTNC_vNameToItems(const char* pcName, U32 au32Items[8])
{
  // After the first zero byte pcName is not read any further, so a short name needs no padding and
  // its remaining items become zero.
  bool ended = false;
  for (int i = 0; i < 8; i++) {
    U32 v = 0;
    for (int b = 0; b < 4; b++) {
      const U8 c = ended ? 0 : (U8)pcName[4 * i + b];
      if (c == 0) ended = true;
      // The first character lands in the top byte: "Jo" gives 0x4A6F0000 in item 0 and zero in the
      // other seven.
      v |= (U32)c << (24 - 8 * b);
    }
    au32Items[i] = v;
  }
}

// Inverse of T_BTNC_vNameToItems: 0x4A6F0000 gives "Jo" and the first zero byte stops the reading.
// A name of 32 characters has no zero byte in the items, and the 33rd byte of acName ends it.
void T_BTNC_vItemsToName(const U32 au32Items[8], char acName[BTNC_NAME_BYTES + 1])
{
  memset(acName, 0, BTNC_NAME_BYTES + 1);
  for (int i = 0; i < 8; i++)
    for (int b = 0; b < 4; b++) {
      const char c = (char)(au32Items[i] >> (24 - 8 * b));
      if (c == 0) return;
      acName[4 * i + b] = c;
    }
}

// Joins three pieces, each cut to the room left: the text before the brace, the name, and the text
// after the closing brace. "{XXXXXX} is forgotten." with the name "Phone1" becomes "Phone1 is
// forgotten." A template without an opening brace is copied as it is, and one without a closing
// brace ends after the name.
void T_BTNC_vReplaceDeviceName(char* pDest, U32 size, const char* pTemplate, const char* pName)
{
  // A size below 2 would make the unsigned size - 2 wrap to a huge room.
  if (pDest == nullptr || size < 2) return;
  memset(pDest, 0, size);
  const bool wide = U_WSTRING_bIsUnicodeLanguage() != FALSE;
  // Lengths here are in bytes. In the wide form a character takes two, so size must be even there
  // or a cut could split a character.
  const U32 unit = wide ? 2 : 1;
  const U32 room = size - 2;  // two zero bytes end the text in either form
  const char* open = U_WSTRING_pw_strchr(pTemplate, '{');
  // The pointer difference is already in bytes, while the string length counts characters and has
  // to be scaled by unit.
  const U32 lead = open ? (U32)(open - pTemplate) : U_WSTRING_u32w_strlen(pTemplate, FALSE) * unit;
  U32 used = lead < room ? lead : room;
  memcpy(pDest, pTemplate, used);
  if (open == nullptr) return;
  // Room for 48 wide characters and two zero bytes. The zero fill also ends a narrow name that
  // strncpy cuts at 97 bytes.
  char name[2 * 48 + 2] = {};
  if (wide) U_WSTRING_vAscii2Unicode(name, pName, 48, TRUE);
  else strncpy(name, pName, sizeof name - 1);
  const U32 nameBytes = U_WSTRING_u32w_strlen(name, FALSE) * unit;
  // used is at most room at every step, so the unsigned room - used cannot wrap.
  const U32 n = nameBytes < room - used ? nameBytes : room - used;
  memcpy(pDest + used, name, n);
  used += n;
  const char* close = U_WSTRING_pw_strchr(open, '}');
  if (close == nullptr) return;
  // Steps over the closing brace itself, which is unit bytes wide.
  const char* rest = close + unit;
  const U32 restBytes = U_WSTRING_u32w_strlen(rest, FALSE) * unit;
  memcpy(pDest + used, rest, restBytes < room - used ? restBytes : room - used);
}

// ---- the submenu

static void s_item(DB_TEXT_TABLE text, MENU_PRIORITY prio, MENU_FUNCTION fn)
{
  U_MENU_bRegisterSubMenuActionMenu(text, s_txtPhoneBluetooth, nullptr, prio, fn, FALSE, M_BASIC);
}

static void s_selector(DB_TEXT_TABLE text, MENU_PRIORITY prio, FOURCHARID key, U32 n, const DB_TEXT_TABLE* choices,
                       const U32* values)
{
  U_MENU_bRegisterSubMenuSelectorMenu(text, s_txtPhoneBluetooth, nullptr, prio, key, n, choices, values, M_BASIC);
}

// Rebuilds the items from nothing, so it can be called again whenever the pairing state changes.
// With bSetup FALSE it leaves the submenu registered but takes these items out.
void T_BTNC_vSetupMenu(BOOLEAN bSetup)
{
  // exchange hands back the old value, so just the first caller registers the submenu even if two
  // threads arrive together.
  if (!g_btnc.bMenuInited.exchange(true)) {
    static const DB_TEXT_TABLE names[] = {s_txtPhoneBluetooth};
    U_MENU_bRegisterMainSubMenu(s_txtPhoneBluetooth, Accessories, MENU_BLUETOOTH_MOBILE, names, names, nullptr, 1,
                                M_BASIC);
  }
  // Nothing records which set of items is standing, so the items of both states are removed,
  // including the one that T_BTNC_vHandleUnpaired adds under its own text.
  for (DB_TEXT_TABLE t : {(DB_TEXT_TABLE)s_txtConnectNew, (DB_TEXT_TABLE)s_txtConnectNewAfterForget,
                          (DB_TEXT_TABLE)s_txtDisconnect, (DB_TEXT_TABLE)s_txtConnect, (DB_TEXT_TABLE)s_txtTextAlerts,
                          (DB_TEXT_TABLE)s_txtCallAlerts, (DB_TEXT_TABLE)s_txtSounds, (DB_TEXT_TABLE)s_txtClear})
    U_MENU_bUnregisterSubMenuItem(s_txtPhoneBluetooth, t);
  if (!bSetup) return;
  // Without a phone there is nothing to disconnect or to alert about, so connecting is the one
  // item offered.
  if (!g_btnc.bPaired.load()) {
    s_item(s_txtConnect, MENU_BLUETOOTH_ENABLE_DISCOVERABLE, T_BTNC_vEnableDiscoverable);
    return;
  }
  s_item(s_txtConnectNew, MENU_BLUETOOTH_FORGET_AND_SET_DISCOVERABLE, T_BTNC_vSignalConfirmUnpairAndSetDiscoverable);
  s_item(s_txtDisconnect, MENU_BLUETOOTH_FORGET, T_BTNC_vSignalConfirmUnpair);
  s_selector(s_txtTextAlerts, MENU_BLUETOOTH_TEXT_MSG_NOTIFICATION, FCC("SBMM"), 3, s_apTextAlerts, s_au012);
  s_selector(s_txtCallAlerts, MENU_BLUETOOTH_PHONE_NOTIFICATION, FCC("SBMP"), 2, s_apOffBanner, s_au01);
  s_selector(s_txtSounds, MENU_BLUETOOTH_SOUNDS, FCC("SBMS"), 2, s_apOffOn, s_au01);
  s_item(s_txtClear, MENU_BLUETOOTH_CLEAR_NOTIFICATION, T_BTNC_vClearNotification);
}

// ---- pairing

void T_BTNC_vEnableDiscoverable(void)
{
  T_BTNC_vReplaceDeviceName(s_pDiscoverableOnMessage, sizeof s_pDiscoverableOnMessage, s_text(s_txtDiscoverableAs),
                            U_MISC_BLUETOOTH_pcFetchModelName());
  const char* lines[] = {s_pDiscoverableOnMessage, s_text(s_txtStep2), s_text(s_txtStep3), s_text(s_txtStep4)};
  T_MESSAGEBOX_vSetupVariableConfMessageWithFixedImage(s_text(s_txtPairingTitle), lines, 4, nullptr,
                                                       s_text(s_txtConfirm), T_BTNC_vDoNothing, T_BTNC_vDoNothing,
                                                       nullptr, DIALOG_SECONDS, TRUE, TRUE);
  // Cleared before advertising starts, so that a pairing made at once is not wiped out and
  // T_BTNC_vHandleDoneAdvertising judges this round alone.
  g_btnc.bDidWePairThisTime.store(false);
  DD_BLUETOOTH_vSetDiscoverableNSeconds(DISCOVERABLE_SECONDS);
}


void T_BTNC_vHandlePairCode(void)
{
  // A pair code means a phone has found the unit, so the instructions make way for the code.
  T_MESSAGEBOX_vRemoveAllMatching(s_pDiscoverableOnMessage);
  memset(s_pPincodeMessageBuf, 0, sizeof s_pPincodeMessageBuf);
  // Limited to half the buffer so that widening has room. The precision cuts the code at six
  // characters, which makes the text at most 20 characters long.
  snprintf(s_pPincodeMessageBuf, sizeof s_pPincodeMessageBuf / 2, "Pairing Code: %.*s", (int)BTNC_PAIR_CODE_CHARS,
           DD_BLUETOOTH_sGetPairCode());
  U_WSTRING_vReplaceNarrowWithWide(s_pPincodeMessageBuf);
  T_MESSAGEBOX_vSetupBasicMessage(s_pPincodeMessageBuf, PAIR_CODE_SECONDS);
}

// Stores the new pairing in the database and in g_btnc, then rebuilds the menu. The menu step
// reads bPaired, so the flag has to be set before it.
void T_BTNC_vHandlePaired(void)
{
  log_me("Paired to %s", DD_Bluetooth_sGetConnectedDevice());
  T_MESSAGEBOX_vRemoveAllMatching(s_pPincodeMessageBuf);
  const U32 high = DD_BLUETOOTH_u32GetMacHigh(), low = DD_BLUETOOTH_u32GetMacLow();
  H_DATABASE_bUpdateValueU32(FCC("SBM1"), high, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("SBM2"), low, P_NORMAL);
  // The high word goes to the upper half: high 0x0000A1B2 and low 0xC3D4E5F6 give
  // 0x0000A1B2C3D4E5F6. s_forgetAddress splits it the same way.
  g_btnc.u64ConnectedMac.store(((U64)high << 32) | low);
  char name[BTNC_NAME_BYTES + 1] = {};
  // strncpy adds no zero to a name of 32 characters or more, so the zeroed 33rd byte ends it.
  strncpy(name, DD_BLUETOOTH_pGetPairedDeviceName(), BTNC_NAME_BYTES);  // longer names: their first 32
  U32 items[8];
  T_BTNC_vNameToItems(name, items);
  for (int i = 0; i < 8; i++) H_DATABASE_bUpdateValueU32(FOURCC('S', 'B', 'N', '0' + i), items[i], P_NORMAL);
  {
    // Other threads read acName under this lock. The database calls stay outside it, so it is held
    // for the copy alone.
    std::lock_guard<std::mutex> hold(g_btnc.lock);
    memcpy(g_btnc.acName, name, sizeof g_btnc.acName);
  }
  g_btnc.bPaired.store(true);
  g_btnc.bDidWePairThisTime.store(true);
  T_BTNC_vSetupMenu(TRUE);
  // Written after the address and name items, so the pairing is reported once its details have
  // been handed over.
  H_DATABASE_bUpdateValueBoolean(FCC("SBMO"), TRUE, P_NORMAL);
}

void T_BTNC_vHandleDoneAdvertising(void)
{
  // Advertising also ends after a successful pairing, and then there is nothing to report.
  if (!g_btnc.bDidWePairThisTime.load()) T_MESSAGEBOX_vSetupBasicMessage(s_text(s_txtNotConnected), NOT_PAIRED_SECONDS);
}

// ---- forgetting the phone

void T_BTNC_vSignalConfirmUnpair(void) { L_SEMA_Signal(SEMA_BT_CONF_UNPAIR); }
void T_BTNC_vSignalConfirmUnpairAndSetDiscoverable(void) { L_SEMA_Signal(SEMA_BT_CONF_UNPAIR_REC); }

void T_BTNC_vHandleConfirmUnpair(SEMA nSema)
{
  char ask[2 * 256];
  s_fillName(ask, sizeof ask, s_txtDisconnectAsk);
  // The semaphore that asked the question picks the answer's action: SEMA_BT_CONF_UNPAIR just
  // forgets, anything else also makes the unit discoverable afterwards.
  T_MESSAGEBOX_vSetupConfMessageWithTitle(
      ask, T_BTNC_vDoNothing, nSema == SEMA_BT_CONF_UNPAIR ? T_BTNC_vUnpairDevice : T_BTNC_vUnpairAndSetDiscoverable,
      TRUE, 0);
}

// Starts the disconnect and leaves the rest to T_BTNC_vHandleUnpaired. nDone is given to the
// driver's wait and comes back there as nSema, which is how the wish to pair again survives the
// wait.
static void s_unpair(SEMA nDone)
{
  DD_Bluetooth_vDisconnect();
  log_me("Setting up forgetting message");
  s_fillName(sForgettingMessage, sizeof sForgettingMessage, s_txtForgotten);
  T_MESSAGEBOX_vSetupBTScanMessage(sForgettingMessage, FORGETTING_SECONDS);
  DD_BLUETOOTH_vWaitUntilWeAreDisconnected((int)nDone);
}

void T_BTNC_vUnpairDevice(void) { s_unpair(SEMA_BT_DISCONNECTED_NR); }
void T_BTNC_vUnpairAndSetDiscoverable(void) { s_unpair(SEMA_BT_DISCONNECTED_REC); }

// The address to forget: the driver's connected device, else the stored pairing's.
static std::string s_forgetAddress(void)
{
  // Copied into a string of its own, so the result does not depend on the driver's buffer.
  std::string addr = DD_Bluetooth_sGetConnectedDevice();
  if (!addr.empty()) return addr;
  const U64 mac = g_btnc.u64ConnectedMac.load();
  char text[18];
  // The low word is passed first and the high word second, the reverse of how they are joined in
  // T_BTNC_vHandlePaired.
  DD_BT_vAddrFromWords((U32)mac, (U32)(mac >> 32), text);
  return text;
}

void T_BTNC_vHandleUnpaired(SEMA nSema)
{
  T_MESSAGEBOX_vRemoveAllMatching(sForgettingMessage);
  // Must come before u64ConnectedMac is cleared: once the link is down the driver may name no
  // device, and the stored address is then the one left to forget.
  DD_Bluetooth_vForgetDevice(s_forgetAddress().c_str());
  H_DATABASE_bUpdateValueU32(FCC("SBM1"), 0, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("SBM2"), 0, P_NORMAL);
  g_btnc.u64ConnectedMac.store(0);
  g_btnc.bPaired.store(false);
  H_DATABASE_bUpdateValueBoolean(FCC("SBMO"), FALSE, P_NORMAL);
  DD_Bluetooth_vStartupUnpaired();
  // Edits the standing submenu instead of rebuilding it: the two items that need a phone go, and
  // one that just makes the unit discoverable takes their place.
  U_MENU_bUnregisterSubMenuItem(s_txtPhoneBluetooth, s_txtDisconnect);
  U_MENU_bUnregisterSubMenuItem(s_txtPhoneBluetooth, s_txtConnectNew);
  s_item(s_txtConnectNewAfterForget, MENU_BLUETOOTH_ENABLE_DISCOVERABLE, T_BTNC_vEnableDiscoverable);
  // Left until the old pairing is gone, so the new round starts from the unpaired state.
  if (nSema == SEMA_BT_DISCONNECTED_REC) T_BTNC_vEnableDiscoverable();
}

// ---- menu callbacks no item uses

void T_BTNC_vPairNewDevice(void)
{
  // The hint is shown only when the flag was still clear, while the scan is asked for on every
  // call.
  if (!g_btnc.bSearchingDialogPopuped.exchange(true))
    T_MESSAGEBOX_vSetupBTScanMessage(s_text(s_txtSearchHint), SEARCH_HINT_SECONDS);
  L_SEMA_Signal(SEMA_BT_SCAN_FOR_DEVICE);
}

// The menu engine's pairing items (none today) pair through the task's own call.
[[maybe_unused]] static const bool s_bPairInstalled = (T_MENU_SEAM_vSetPairNewDevice(T_BTNC_vPairNewDevice), true);

void T_BTNC_vForgetDevice(void) { L_SEMA_Signal(SEMA_BT_CONNECT); }

void T_BTNC_vForgetConfirm(void)
{
  L_SEMA_Signal(SEMA_BT_CONNECT);
  T_MENU_vSetJumpReady(TRUE);
}

void T_BTNC_vForgetCancel(void) { T_MENU_vSetJumpReady(FALSE); }
void T_BTNC_vPairingCancel(void) { T_BTNC_vClearNotification(); }
void T_BTNC_vPairedDevices(void) {}

// Gives every language the same pointer, so pString must outlive the table. The table comes from
// the heap and no reference is kept here, so it belongs to the caller. A null string or a failed
// allocation gives nullptr.
const char** T_BLUETOOTH_paFillLanguageStructure(const char* pString)
{
  if (pString == nullptr) return nullptr;
  const char** table = (const char**)H_MEMORY_pvMalloc(NUMBER_OF_LANGUAGES * sizeof(char*));
  if (table == nullptr) return nullptr;
  for (int i = 0; i < NUMBER_OF_LANGUAGES; i++) table[i] = pString;
  return table;
}

// ---- radio test

static const char* const s_apHex[] = {"0x00", "0x01", "0x02", "0x03", "0x04", "0x05", "0x06", "0x07",
                                      "0x08", "0x09", "0x0A", "0x0B", "0x0C", "0x0D", "0x0E", "0x0F"};

void t_bluetooth_vStartCETest(void)
{
  log_me("Running CE test...\n\n");
  // Each choice is read once, so a change in the menu during the start cannot mix two settings
  // within one argument.
  const U32 mod = g_btnc.eModulation.load(), pat = g_btnc.eTestPattern.load(), freq = g_btnc.eFrequency.load();
  const U32 power = g_btnc.u32PowerLevel.load();
  const char* modulation = mod <= 4 ? s_apHex[mod] : nullptr;
  const bool lowEnergy = mod == 4;
  // Indexed by the stored value: PN9 is stored as 2 and gives "0x00", All 1 as 0 gives "0x03",
  // 5555 as 1 gives "0x02".
  static const char* const patterns[] = {"0x03", "0x02", "0x00"};
  const char* pattern = pat <= 2 ? patterns[pat] : nullptr;
  const char* channel = freq == 0 ? "0x00" : freq == 1 ? "0x27" : nullptr;
  log_me("Power level is %d\n\n", (int)power);
  // Only 8 to 15 give a text. With a lower power and a modulation other than BLE, neither branch
  // below runs and no test is started.
  const char* powerText = power >= 8 && power <= 15 ? s_apHex[power] : nullptr;
  // a choice without a value is given as an empty text: the script sees the argument missing
  auto or_empty = [](const char* s) { return s ? s : ""; };
  // The BLE test passes a fixed power and modulation, so the slider has no effect on it.
  if (lowEnergy) {
    log_me("Running BLE CE test...\n\n");
    DD_Bluetooth_vRunContinuousTxTest("0x00", "0x04", or_empty(pattern), or_empty(channel));
  } else if (powerText != nullptr) {
    log_me("Running Normal CE test...\n\n");
    DD_Bluetooth_vRunContinuousTxTest(powerText, or_empty(modulation), or_empty(pattern), or_empty(channel));
  }
}

void t_bluetooth_vEndCETest(void)
{
  log_me("Stopping Test...\n\n");
  DD_Bluetooth_vStopContinuousTxTest();
}

void T_BTNC_vSetupCETestMenu(void)
{
  // The four items are set to zero before the task registers for them.
  for (const char* k : {"CEB1", "CEB2", "CEB3", "CEB4"}) {
    const FOURCHARID id = FOURCC(k[0], k[1], k[2], k[3]);
    H_DATABASE_bUpdateValueU32(id, 0, P_NORMAL);
    H_DATABASE_bRegisterForDataWithConditions(id, M_BTNC, TRUE, FALSE, TRUE);
  }
  // Matches the zeros just written to the database, so the test starts out as CW, All 1 and Low.
  g_btnc.eModulation.store(0);
  g_btnc.eTestPattern.store(0);
  g_btnc.eFrequency.store(0);
  U_MENU_bRegisterSubMenuSliderMenu(s_txtPower, s_txtPhoneBluetooth, nullptr, (MENU_PRIORITY)1045, FCC("CEB1"),
                                    s_aPowerLimits, nullptr, nullptr, nullptr, M_BASIC);
  s_selector(s_txtModulation, (MENU_PRIORITY)1046, FCC("CEB2"), 5, s_apModulation, s_au01234);
  s_selector(s_txtPattern, (MENU_PRIORITY)1047, FCC("CEB3"), 3, s_apPattern, s_auPattern);
  s_selector(s_txtFrequency, (MENU_PRIORITY)1048, FCC("CEB4"), 2, s_apFrequency, s_au01);
  s_item(s_txtBegin, (MENU_PRIORITY)1049, t_bluetooth_vStartCETest);
  s_item(s_txtEnd, (MENU_PRIORITY)1050, t_bluetooth_vEndCETest);
}
