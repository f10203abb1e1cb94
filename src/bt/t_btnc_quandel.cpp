// The Bluetooth task's downrigger commands, alarm boxes, confirmations and status queries.
#include <stdio.h>
#include <string.h>

#include <mutex>

#include "g_art.h"
#include "h_database.h"
#include "h_memory.h"
#include "l_sema.h"
#include "l_utils.h"
#include "t_btnc_int.h"
#include "t_btnc_quandel_int.h"
#include "t_menu_bt_seam.h"
#include "t_messagebox.h"
#include "t_quandel_networking.h"
#include "u_anchor_profiles.h"
#include "u_convert.h"
#include "u_wstring.h"

// Turns command mail and changed database items into calls on the control profile, message boxes
// and key clicks. T_BTNC_vHandleQuandelMail dispatches the commands, and
// T_BTNC_vHandleQuandelNewData handles item changes, the alarms among them. The answer callbacks
// take no arguments, so a handler stores the device or label in g_btncQuandel before it opens a
// question, and the Yes callback reads it back. Boxes are taken away by matching their text or
// icon, so the same text must serve for opening and removal; lines composed at run time are kept
// in buffers under a mutex. Commands marked local answer with a good or bad click.
BTNC_QUANDEL_STATE g_btncQuandel;

namespace {

enum { ALARM_FAMILIES = 6, DOWNRIGGERS = 4, LINE_BYTES = 256 };

// Gives dflt both when the fetch fails and when the item exists but is flagged not valid, so
// callers need no separate validity check.
U32 s_fetch(FOURCHARID id, U32 dflt)
{
  U32 v = dflt;
  BOOLEAN valid = FALSE;
  return H_DATABASE_bFetchU32(id, &v, &valid, nullptr) && valid ? v : dflt;
}

// Builds a numbered item name from a three-character head; s_key("OBL", 3) is 'OBL3'. n must be a
// single digit, since it is simply added to '0'.
FOURCHARID s_key(const char* head, int n) { return FOURCC(head[0], head[1], head[2], '0' + n); }

void s_click(bool ok) { L_SEMA_Signal(ok ? SEMA_KEYCLICK_GOOD : SEMA_KEYCLICK_BAD); }

bool s_ready(void) { return U_QUANDEL_CONTROL_PROFILE_bReadyForCommand() != FALSE; }

bool s_held(jsonDeviceId e)
{
  return U_QUANDEL_CONTROL_PROFILE_bManualUpHeld(e) || U_QUANDEL_CONTROL_PROFILE_bManualDownHeld(e);
}

// A box of up to two centred lines under a title, without picture.
void s_box(const char* pcTitle, const char* pcLine1, const char* pcLine2, const char* pcLeft, const char* pcRight,
           MESSAGEBOX_FUNCTION pfnNo, MESSAGEBOX_FUNCTION pfnYes, const ICON* pIcon = nullptr)
{
  const char* lines[2] = {pcLine1, pcLine2};
  // A null first line means no lines at all, even if a second one is given.
  const U32 n = pcLine1 == nullptr ? 0u : pcLine2 == nullptr ? 1u : 2u;
  T_MESSAGEBOX_vSetupVariableConfMessageWithFixedImage(pcTitle, lines, n, pcLeft, pcRight, pfnNo, pfnYes, pIcon, 0, TRUE,
                                                       TRUE);
}

// ---- alarm families

struct AlarmFamily {
  char code;          // the third character of 'OA'x'n' and 'YA'x'n'
  const char* line1;  // after " Quandel n: "
};
// The position in this table is the family index f used by all the arrays and both callback tables
// below, so a new row also needs ALARM_FAMILIES and those tables extended in the same order.
const AlarmFamily s_families[ALARM_FAMILIES] = {
    {'C', "Cycle Mode"}, {'L', "Motor"}, {'M', "Depth"}, {'P', "Depth"}, {'S', "Spool"}, {'V', "Battery"},
};

// Per family and downrigger index: the last alarm value, the box shown, its two lines (the
// first closes the box). The lines are read by the message-box task's callbacks.
std::mutex s_alarmLock;
U32 s_au32Last[ALARM_FAMILIES][DOWNRIGGERS];
// Atomic because it is tested and changed without s_alarmLock, by the data handler and by the box
// callbacks.
std::atomic<bool> s_abShown[ALARM_FAMILIES][DOWNRIGGERS];
char s_acLine1[ALARM_FAMILIES][DOWNRIGGERS][LINE_BYTES];
char s_acLine2[ALARM_FAMILIES][DOWNRIGGERS][LINE_BYTES];

// d counts from 0 while the item's digit counts from 1: family 1 with d = 2 gives 'YAL3'.
FOURCHARID s_ackKey(int f, int d) { return FOURCC('Y', 'A', s_families[f].code, '1' + d); }

void s_writeAck(int f, int d, BOOLEAN b)
{
  H_DATABASE_bUpdateEverythingBoolean(s_ackKey(f, d), b, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
}

// Closes the box of family f for index d; the networked answer also clears the acknowledge
// item, which every unit that shows the same alarm follows.
void s_closeAlarm(int f, int d, bool bNetworked)
{
  char line[LINE_BYTES];
  {
    // The text is copied out so that the lock is already released when the message-box module is
    // called.
    std::lock_guard<std::mutex> hold(s_alarmLock);
    memcpy(line, s_acLine1[f][d], sizeof line);
  }
  T_MESSAGEBOX_vRemoveAllMatching(line);
  // Cleared before the acknowledge item is written, so that if the FALSE comes back as new data,
  // s_handleAck finds no box shown and does nothing.
  s_abShown[f][d] = false;
  if (bNetworked) s_writeAck(f, d, FALSE);
}

// A box callback gets no arguments, so family and index are compiled into a separate function for
// each pair. This one answers the user's Confirm and passes the acknowledgement on.
template <int F, int D>
void s_netYes(void)
{
  s_closeAlarm(F, D, true);
}
// Used when the alarm ended or the acknowledge item went FALSE; it closes the box here without
// writing that item again.
template <int F, int D>
void s_localYes(void)
{
  s_closeAlarm(F, D, false);
}
template <int F>
constexpr MESSAGEBOX_FUNCTION s_netRow[DOWNRIGGERS] = {s_netYes<F, 0>, s_netYes<F, 1>, s_netYes<F, 2>, s_netYes<F, 3>};
template <int F>
constexpr MESSAGEBOX_FUNCTION s_localRow[DOWNRIGGERS] = {s_localYes<F, 0>, s_localYes<F, 1>, s_localYes<F, 2>,
                                                          s_localYes<F, 3>};
// Indexed [f][d]: the outer entry picks the family's row, the inner one the downrigger's function.
// Row order must follow s_families.
const MESSAGEBOX_FUNCTION* const s_netYesTable[ALARM_FAMILIES] = {s_netRow<0>, s_netRow<1>, s_netRow<2>,
                                                                   s_netRow<3>, s_netRow<4>, s_netRow<5>};
const MESSAGEBOX_FUNCTION* const s_localYesTable[ALARM_FAMILIES] = {s_localRow<0>, s_localRow<1>, s_localRow<2>,
                                                                     s_localRow<3>, s_localRow<4>, s_localRow<5>};

UNIT_TYPE s_depthUnit(void) { return (UNIT_TYPE)s_fetch(FCC("YUDP"), U_FEET); }

// The second line of family f for the downrigger carrying label (written bounded).
void s_secondLine(int f, U32 label, char* out, size_t size)
{
  switch (s_families[f].code) {
    case 'C': snprintf(out, size, "Cycle depth is greater than line on spool! Adjust range setting."); break;
    case 'L': snprintf(out, size, "Motor stopped to prevent damage. Refer to owners manual for solutions."); break;
    case 'M':
      snprintf(out, size, "%s", s_depthUnit() == U_METRES ? "Only 10 m of cable remaining on spool!"
                                                           : "Only 30 ft of cable remaining on spool!");
      break;
    // Asks with the target depth in the user's unit, without decimals in feet and with one
    // otherwise: a converted 45.6 reads "46" in feet but "45.6" in metres. The depth starts at 0,
    // which is shown if the fetch writes nothing.
    case 'P': {
      const jsonDeviceId e = U_QUANDEL_CONTROL_PROFILE_eGetDeviceIdFromLabel((QuandelDeviceLabel)label);
      F32 depth = 0.0f;
      H_DATABASE_bFetchFloat(U_QUANDEL_CONTROL_PROFILE_fcidGetMappedControlHeadDbItem(FCC("RDTD"), e), &depth, nullptr,
                             nullptr);
      const UNIT_TYPE unit = s_depthUnit();
      const double shown = dConvertFromInternal(depth, D_DEPTH, unit);
      // The unit name can be null, so the format call below puts an empty string in its place.
      const char* name = H_DATABASE_pcUnitsString(unit, (U32)nCurrentLanguage());
      snprintf(out, size, unit == U_FEET ? "%s %.0f %s?" : "%s %.1f %s?",
               "Target depth is greater than line on spool! Do you want to continue to", shown, name ? name : "");
      break;
    }
    case 'S': snprintf(out, size, "Spool is not moving. Check magnets in spool and if clutch is tight!"); break;
    default: snprintf(out, size, "Low Voltage"); break;
  }
}

void s_raiseAlarm(int f, int d)
{
  const U32 label = T_BTNC_u32QuandelLabel(d + 1);
  // The label is a character, '1' to '4', not a number. Without a valid one no box opens and
  // s_abShown stays false; s_handleAlarm has already recorded the value, so a repeated 1 does not
  // try again.
  if (label < '1' || label > '4') return;
  // The battery alarm is shown only while 'SCLB' is valid and not zero; a missing item counts as
  // zero.
  if (s_families[f].code == 'V' && s_fetch(FCC("SCLB"), 0) == 0) return;
  char line1[LINE_BYTES], line2[LINE_BYTES];
  // For label '2' and the motor family this gives " Quandel 2: Motor". The same characters later
  // find the box again for removal.
  snprintf(line1, sizeof line1, " %s %c: %s", "Quandel", (char)label, s_families[f].line1);
  s_secondLine(f, label, line2, sizeof line2);
  {
    // Stored before the box opens, because its Confirm callback reads the first line from here to
    // close it.
    std::lock_guard<std::mutex> hold(s_alarmLock);
    memcpy(s_acLine1[f][d], line1, sizeof line1);
    memcpy(s_acLine2[f][d], line2, sizeof line2);
  }
  s_box("Warning", line1, line2, nullptr, "Confirm", nullptr, s_netYesTable[f][d]);
  s_abShown[f][d] = true;
  // Marks the alarm as waiting for an answer; the later change to FALSE is what closes the box
  // through s_handleAck.
  s_writeAck(f, d, TRUE);
}

int s_family(char code)
{
  for (int f = 0; f < ALARM_FAMILIES; f++)
    if (s_families[f].code == code) return f;
  return -1;
}

// An alarm item 'OA'x'n' or acknowledge item 'YA'x'n': TRUE with its family and index.
bool s_alarmKey(FOURCHARID key, bool* pbAck, int* pF, int* pD)
{
  char code = 0;
  BOOLEAN ack = FALSE;
  if (!T_QUANDEL_NETWORKING_bPellorAlarmKey(key, &code, &ack, pD)) return false;
  *pF = s_family(code);
  *pbAck = ack != FALSE;
  // A code the parser accepts but the table lacks is reported as no alarm key, so callers never
  // index the arrays with -1.
  return *pF >= 0;
}

void s_handleAlarm(int f, int d, U32 value)
{
  // Values above 1 are neither acted on nor recorded: in the sequence 1, 5, 1 the last 1 still
  // counts as a repeat.
  if (value > 1) return;
  {
    std::lock_guard<std::mutex> hold(s_alarmLock);
    // Only a change goes further. The stored values start at 0, so a first report of 0 does
    // nothing and a first 1 raises the alarm.
    if (s_au32Last[f][d] == value) return;
    s_au32Last[f][d] = value;
  }
  // The value is recorded even for a downrigger that is not connected, but its box is then neither
  // opened nor closed.
  if (!U_QUANDEL_CONTROL_PROFILE_bDeviceConnected((jsonDeviceId)(d + 1))) return;
  if (value == 1 && !s_abShown[f][d]) s_raiseAlarm(f, d);
  else if (value == 0 && s_abShown[f][d]) s_localYesTable[f][d]();
}

// Only FALSE has an effect: it closes a box still shown here after the alarm was acknowledged.
// TRUE never opens a box, since that is left to the alarm item itself.
void s_handleAck(int f, int d, U32 value)
{
  if (value == FALSE && s_abShown[f][d] && U_QUANDEL_CONTROL_PROFILE_bDeviceConnected((jsonDeviceId)(d + 1)))
    s_localYesTable[f][d]();
}

// ---- confirmation boxes

const ICON* s_autoUpIcon(int label)
{
  static const ICON* const icons[5] = {&Pellor_Auto_Up_Message_Box_All, &Pellor_Auto_Up_Message_Box_1,
                                       &Pellor_Auto_Up_Message_Box_2, &Pellor_Auto_Up_Message_Box_3,
                                       &Pellor_Auto_Up_Message_Box_4};
  // Entry 0 is the picture for all downriggers, and any label outside 1..4 falls back to it.
  return icons[label >= 1 && label <= 4 ? label : 0];
}

void s_autoUpYes(void)
{
  const int label = g_btncQuandel.eLabelAutoUp;
  // The auto-up box has no text lines, so its icon identifies it; the label must still be the one
  // stored when the box was opened.
  T_MESSAGEBOX_vRemoveAllMatchingIcon(s_autoUpIcon(label));
  // Label 0 stands for all downriggers. Any other is turned into its character, 3 into '3', and
  // looked up now, so the command goes to the device carrying that label at the moment of the
  // answer.
  const jsonDeviceId e = label == 0 ? jsonDeviceIdDownriggerAll
                                    : U_QUANDEL_CONTROL_PROFILE_eGetDeviceIdFromLabel((QuandelDeviceLabel)('0' + label));
  U_QUANDEL_CONTROL_PROFILE_nAutoUpCommand(e);
}

void s_autoUpNo(void) { T_MESSAGEBOX_vRemoveAllMatchingIcon(s_autoUpIcon(g_btncQuandel.eLabelAutoUp)); }

// The water-zero boxes' first line, kept for their removal.
std::mutex s_wzLock;
char s_acWaterZero[LINE_BYTES];

// Serves as the Cancel answer, as the Confirm of the "cannot" box and as the first step of
// s_waterZeroYes.
void s_removeWaterZero(void)
{
  char line[LINE_BYTES];
  {
    std::lock_guard<std::mutex> hold(s_wzLock);
    memcpy(line, s_acWaterZero, sizeof line);
  }
  T_MESSAGEBOX_vRemoveAllMatching(line);
}

void s_waterZeroYes(void)
{
  s_removeWaterZero();
  U_QUANDEL_CONTROL_PROFILE_nSetWaterZeroCommand((jsonDeviceId)g_btncQuandel.eIdWaterZero.load());
}

const char s_acIdentify[] =
    "Look at each Pellor downrigger for the identifier number it displays. Use the \"Renumber Pellor\" feature of "
    "the Ornax unit to assign different numbers.";
void s_identifyYes(void) { T_MESSAGEBOX_vRemoveAllMatching(s_acIdentify); }

const char s_acForgetMaster[] = "Forgetting the Master Downrigger will remove this downrigger from the network.";
}  // namespace

void T_BTNC_vHandlePellorForgetNo(void) { T_MESSAGEBOX_vRemoveAllMatching(s_acForgetMaster); }

void T_BTNC_vHandlePellorForgetYes(void)
{
  T_MESSAGEBOX_vRemoveAllMatching(s_acForgetMaster);
  const jsonDeviceId e = (jsonDeviceId)g_btncQuandel.eIdForget.load();
  if (e == jsonDeviceIdDownrigger1) {
    // The pairing may have ended while the question was on screen; then there is nothing left to
    // forget.
    if (!U_QUANDEL_CONTROL_PROFILE_bPaired()) return;
    if (U_QUANDEL_CONTROL_PROFILE_bConnected()) {
      // A connected master is disconnected first and forgotten afterwards. The flag is set before
      // the call so that it is in place however soon the disconnect is reported.
      g_btncQuandel.bForgetAfterDisconnect = true;
      U_QUANDEL_CONTROL_PROFILE_vDisconnect();
    } else {
      U_QUANDEL_CONTROL_PROFILE_vForgetMaster();
    }
  } else if (s_ready() && !U_QUANDEL_CONTROL_PROFILE_bActive(e) && !s_held(e)) {
    // The other downriggers are forgotten by a command, which needs a ready profile and a
    // downrigger that is neither active nor held in manual movement. This is checked at the
    // answer, not at the question; if it fails, Yes only closes the box.
    U_QUANDEL_CONTROL_PROFILE_nForgetPairingCommand(e);
  }
}

namespace {

const char s_acForgetSkarvo[] =
    "Your ORNAX unit cannot be paired to both a Bluetooth shallow water anchor and a Bluetooth downrigger at the same "
    "time. Do you want to forget Skarvo and continue pairing with Pellor? Note: If you have another Ornax on the "
    "network, you can pair Pellor to that fish finder and share Pellor across the network.";
const char s_acForgetVarek[] =
    "Your ORNAX unit cannot be paired to both a Bluetooth shallow water anchor and a Bluetooth downrigger at the same "
    "time. Do you want to forget Varek and continue pairing with Pellor? Note: If you have another Ornax on the "
    "network, you can pair Pellor to that fish finder and share Pellor across the network.";
void s_forgetAndPairNo(void)
{
  // Both questions share these callbacks, which cannot tell which one was shown, so both texts are
  // removed.
  T_MESSAGEBOX_vRemoveAllMatching(s_acForgetSkarvo);
  T_MESSAGEBOX_vRemoveAllMatching(s_acForgetVarek);
}
void s_forgetAndPairYes(void)
{
  // The question goes first, then the anchor is forgotten, and only then does pairing start, since
  // the two may not be paired together.
  s_forgetAndPairNo();
  T_BTNC_vProcessForgetVarek();
  T_BTNC_vPairPellor();
}

// ---- the mail commands

void s_startScan(void)
{
  if (U_QUANDEL_CONTROL_PROFILE_bPairing() || U_QUANDEL_CONTROL_PROFILE_bPaired()) {
    s_click(false);
    return;
  }
  U32 low = 0, high = 0;
  BOOLEAN validLow = FALSE, validHigh = FALSE;
  // An anchor counts as paired when both halves are valid and at least one is not zero: high 0
  // with low 5 is a pairing, 0 with 0 is none, and one invalid half also means none.
  const bool anchor = H_DATABASE_bFetchU32(FCC("SBT1"), &high, &validHigh, nullptr) && validHigh &&
                      H_DATABASE_bFetchU32(FCC("SBT2"), &low, &validLow, nullptr) && validLow && (low != 0 || high != 0);
  const bool newer = U_ANCHOR_PROFILES_bNewerFitted();
  if (anchor && newer) s_box("Attention", s_acForgetSkarvo, nullptr, "Cancel", "Forget Skarvo and Pair Pellor", s_forgetAndPairNo, s_forgetAndPairYes);
  else if (anchor) s_box("Attention", s_acForgetVarek, nullptr, "Cancel", "Forget Varek and Pair Pellor", s_forgetAndPairNo, s_forgetAndPairYes);
  else T_BTNC_vPairPellor();
  // The good click confirms that the request was taken, whether it opened a question or began
  // pairing at once.
  s_click(true);
}

void s_manual(const QuandelManualMsg* m)
{
  if (!s_ready()) return;
  // There is one flag per direction, not per downrigger. It pairs each press with one release: of
  // press, press, release, release, only the first and third are sent.
  std::atomic<bool>& sent = m->bUp ? g_btncQuandel.bLineUpSent : g_btncQuandel.bLineDownSent;
  const bool pressed = m->bPressed != FALSE;
  if (pressed == sent.load()) return;  // a press while one is out, or a release of none
  const int r = m->bUp ? U_QUANDEL_CONTROL_PROFILE_nManualUpCommand(m->eDeviceId, m->bPressed)
                       : U_QUANDEL_CONTROL_PROFILE_nManualDownCommand(m->eDeviceId, m->bPressed);
  // The flag follows only a command that returned 0, so after a failed press or release the next
  // such message is sent again.
  if (r == 0) sent = pressed;
}

void s_autoUp(const QuandelDeviceMsg* m)
{
  // A request that is not local goes straight to the profile, with no question, click or check
  // made here.
  if (!m->bLocal) {
    U_QUANDEL_CONTROL_PROFILE_nAutoUpCommand(m->eDeviceId);
    return;
  }
  if (!s_ready() || s_held(m->eDeviceId)) {
    s_click(false);
    return;
  }
  int label = 0;
  if (m->eDeviceId != jsonDeviceIdDownriggerAll) {
    const U32 l = T_BTNC_u32QuandelLabel(m->eDeviceId);
    label = l >= '1' && l <= '4' ? (int)(l - '0') : 0;
  }
  // Must be set before the box opens, since both answers read it to find the icon and Yes also to
  // choose the downrigger.
  g_btncQuandel.eLabelAutoUp = label;
  s_box("Auto Up", nullptr, nullptr, "Cancel", "Confirm", s_autoUpNo, s_autoUpYes, s_autoUpIcon(label));
  s_click(true);
}

// Cycle mode, bottom tracking, power off, preset and identify: carried out when ready and not held.
bool s_allowed(jsonDeviceId e) { return s_ready() && !s_held(e); }

void s_forgetDevice(const QuandelDeviceMsg* m)
{
  g_btncQuandel.eIdForget = m->eDeviceId;
  // The Yes handler is passed before the No handler here, while s_box takes No first.
  T_MESSAGEBOX_vSetupConfMessageWithTitleSwapped(s_acForgetMaster, T_BTNC_vHandlePellorForgetYes, T_BTNC_vHandlePellorForgetNo, TRUE, 0);
  if (m->bLocal) s_click(true);
}

void s_identify(const QuandelDeviceMsg* m)
{
  // The command is sent only if the first test passes. A request that is not local still sends it
  // but gets neither box nor click.
  const bool ok = s_allowed(m->eDeviceId) && U_QUANDEL_CONTROL_PROFILE_nIdentifyDownriggerCommand(m->eDeviceId) == 0;
  if (!m->bLocal) return;
  if (ok) s_box("Bluetooth Pellor", s_acIdentify, nullptr, nullptr, "Confirm", nullptr, s_identifyYes);
  s_click(ok);
}

// The device-list dialog's copy of the controller's table, read by the view task's drawing.
std::mutex s_deviceLock;
jsonDeviceInfoArray s_QuandelDeviceInfoArray;

void s_setDeviceInfo(const QuandelSetDeviceInfoMsg* m)
{
  U_QUANDEL_CONTROL_PROFILE_nSetDeviceInfo(&m->sDeviceInfo);
  // The table is read back from the profile whatever the set call returned, so the dialog shows
  // what the controller's table holds rather than what was requested.
  T_BTNC_vRefreshQuandelDeviceTable();
}

// An unchecked cast: the caller must have chosen T by the message's Cmd.
template <typename T>
const T* s_as(const GENERIC_MESSAGE* pMail)
{
  return (const T*)pMail;
}

}  // namespace

void T_BTNC_vRefreshQuandelDeviceTable(void)
{
  jsonDeviceInfoArray copy = {};
  // Fetched into a local without the lock, so the drawing side waits only for the short copy below
  // and not for the profile.
  U_QUANDEL_CONTROL_PROFILE_nGetDeviceInfoArray(&copy);
  {
    std::lock_guard<std::mutex> hold(s_deviceLock);
    s_QuandelDeviceInfoArray = copy;
  }
  T_BTNC_vPellorDeviceTableChanged(&copy);
}

void T_BTNC_vCopyQuandelDeviceTable(jsonDeviceInfoArray* pOut)
{
  std::lock_guard<std::mutex> hold(s_deviceLock);
  *pOut = s_QuandelDeviceInfoArray;
}

U32 T_BTNC_u32QuandelLabel(int nDevice)
{
  // The result is the stored character ('2', not 2), or 0 for a device outside 1..4 or a missing
  // item. Stored values are not range-checked, so callers test for '1' to '4' themselves.
  if (nDevice < 1 || nDevice > 4) return 0;
  return s_fetch(s_key("OBL", nDevice), 0);
}

// u32Size must cover the whole record and not just the GENERIC_MESSAGE header, or the fields after
// it are lost. The caller keeps its own record, which may be on the stack.
BOOLEAN T_BTNC_bPostQuandelMail(const GENERIC_MESSAGE* pMail, U32 u32Size)
{
  auto* copy = (GENERIC_MESSAGE*)H_MEMORY_pvMalloc(u32Size);
  if (copy == nullptr) return FALSE;
  memcpy(copy, pMail, u32Size);
  // The mailbox header is cleared in the copy so that nothing left in the caller's reaches the
  // queue.
  memset(&copy->msghdr, 0, sizeof copy->msghdr);
  if (L_MBOX_Send(M_BTNC, &copy->msghdr, NORMAL_PRIORITY, 0) != 0) {
    // A refused message still belongs to this function and is freed here; once sent, the copy
    // belongs to the receiving task.
    H_MEMORY_vFree(copy);
    return FALSE;
  }
  return TRUE;
}

void T_BTNC_vMenuQuandelAutoUp(void)
{
  QuandelAutoUpMsg m = {};
  m.hdr.Cmd = CMD_ID_BTNC_QUANDEL_AUTO_UP;
  m.eDeviceId = (jsonDeviceId)g_btncQuandel.eTarget.load();
  // Being local, the request takes the path in s_autoUp that asks for confirmation.
  m.bLocal = TRUE;
  T_BTNC_bPostQuandelMail(&m.hdr, sizeof m);
}

BOOLEAN T_BTNC_vPellorSetWaterZero(jsonDeviceId eId)
{
  const U32 label = T_BTNC_u32QuandelLabel(eId);
  char line1[LINE_BYTES];
  // a downrigger without a valid label: the digit is left out
  if (label >= '1' && label <= '4') snprintf(line1, sizeof line1, " %s %d: %s", "Quandel", (int)(label - '0'), "Water Zero");
  else snprintf(line1, sizeof line1, " %s: %s", "Quandel", "Water Zero");
  {
    std::lock_guard<std::mutex> hold(s_wzLock);
    memcpy(s_acWaterZero, line1, sizeof line1);
  }
  // While the profile is not ready or the downrigger is active or held, a box with a single
  // Confirm explains the refusal, and that button only closes it.
  if (!s_ready() || U_QUANDEL_CONTROL_PROFILE_bActive(eId) || s_held(eId)) {
    s_box("Bluetooth Pellor", line1, "Water Zero cannot be set during current operation.", nullptr, "Confirm", nullptr,
          s_removeWaterZero);
  } else {
    g_btncQuandel.eIdWaterZero = eId;
    s_box("Bluetooth Pellor", line1, "The line counter will be reset to zero.", "Cancel", "Confirm", s_removeWaterZero,
          s_waterZeroYes);
  }
  // Either way a box was opened, so the result is TRUE and the local command gets the good click
  // even when the zeroing is refused.
  return TRUE;
}

void T_BTNC_vPairPellor(void)
{
  static const char searching[] = "Select \"Pair Veltrane\" from master Pellor Bluetooth menu in order to pair to ORNAX.";
  static const char connecting[] = "Connecting Pellor . . .";
  // The exchange tests and clears the flag in one step, so two threads cannot both take the same
  // box away.
  if (g_btncQuandel.bSearchingShown.exchange(false)) T_MESSAGEBOX_vRemoveAllMatching(searching);
  if (g_btncQuandel.bConnectingShown.exchange(false)) T_MESSAGEBOX_vRemoveAllMatching(connecting);
  // This box has no buttons, so the user cannot answer it; the program has to remove it by its
  // text.
  s_box(nullptr, searching, nullptr, nullptr, nullptr, nullptr, nullptr, &InitialPair_Pellor);
  // Set before the scan starts, so that whatever the scan brings about already finds the box
  // marked as shown.
  g_btncQuandel.bSearchingShown = true;
  U_QUANDEL_CONTROL_PROFILE_vScan();
}

void T_BTNC_vHandleQuandelMail(GENERIC_MESSAGE* pMail)
{
  // Only a view of the mail, made before its type is known; it may be read only in the cases whose
  // record is a QuandelDeviceMsg.
  const auto* d = s_as<QuandelDeviceMsg>(pMail);
  switch (pMail->Cmd) {
    case CMD_ID_BTNC_QUANDEL_START_SCAN: s_startScan(); break;
    case CMD_ID_BTNC_QUANDEL_CONNECT: {
      const bool ok = U_QUANDEL_CONTROL_PROFILE_bPaired() && !U_QUANDEL_CONTROL_PROFILE_bConnected();
      if (ok) U_QUANDEL_CONTROL_PROFILE_vConnect();
      // A good click means a connection attempt was allowed and started, not that the link is up.
      s_click(ok);
      T_BTNC_vSetupQuandelMenu();
      break;
    }
    case CMD_ID_BTNC_QUANDEL_DISCONNECT: {
      const bool ok = U_QUANDEL_CONTROL_PROFILE_bPaired() && U_QUANDEL_CONTROL_PROFILE_bConnected();
      if (ok) U_QUANDEL_CONTROL_PROFILE_vDisconnect();
      s_click(ok);
      break;
    }
    case CMD_ID_BTNC_QUANDEL_EVENT: T_BTNC_vHandleQuandelEvent((QuandelEventMsg*)pMail); break;
    case CMD_ID_BTNC_QUANDEL_SET_WATER_ZERO:
      // A command that is not local zeroes at once; a local one first asks through a box.
      if (!d->bLocal) U_QUANDEL_CONTROL_PROFILE_nSetWaterZeroCommand(d->eDeviceId);
      else s_click(T_BTNC_vPellorSetWaterZero(d->eDeviceId) != FALSE);
      break;
    case CMD_ID_BTNC_QUANDEL_MANUAL: s_manual(s_as<QuandelManualMsg>(pMail)); break;
    case CMD_ID_BTNC_QUANDEL_AUTO_UP: s_autoUp(d); break;
    case CMD_ID_BTNC_QUANDEL_CYCLE_MODE:
    case CMD_ID_BTNC_QUANDEL_BOTTOM_TRACKING: {
      const auto* m = s_as<QuandelCycleModeMsg>(pMail);
      const bool cycle = pMail->Cmd == CMD_ID_BTNC_QUANDEL_CYCLE_MODE;
      // The tests run left to right, so no command is sent when the downrigger is held or the
      // profile is not ready; the command then has to return 0 as well.
      const bool ok = s_allowed(m->eDeviceId) &&
                      (cycle ? U_QUANDEL_CONTROL_PROFILE_nCycleModeCommand(m->eDeviceId, m->bEnable)
                             : U_QUANDEL_CONTROL_PROFILE_nBottomTrackingCommand(m->eDeviceId, m->bEnable)) == 0;
      if (m->bLocal) s_click(ok);
      break;
    }
    case CMD_ID_BTNC_QUANDEL_POWER_OFF: {
      // Power off asks for more than the other commands: the downrigger must not be active either.
      const bool ok = s_allowed(d->eDeviceId) && !U_QUANDEL_CONTROL_PROFILE_bActive(d->eDeviceId) &&
                      U_QUANDEL_CONTROL_PROFILE_nPowerOffCommand(d->eDeviceId) == 0;
      if (d->bLocal) s_click(ok);
      break;
    }
    case CMD_ID_BTNC_QUANDEL_FORGET_DEVICE: s_forgetDevice(d); break;
    case CMD_ID_BTNC_QUANDEL_DEPTH_PRESET: {
      const auto* m = s_as<QuandelDepthPresetMsg>(pMail);
      const bool ok = s_allowed(m->eDeviceId) && U_QUANDEL_CONTROL_PROFILE_nGoToDepthPresetCommand(m->eDeviceId, m->eDepthPreset) == 0;
      if (m->bLocal) s_click(ok);
      break;
    }
    case CMD_ID_BTNC_QUANDEL_IDENTIFY: s_identify(d); break;
    case CMD_ID_BTNC_QUANDEL_SET_DEVICE_INFO: s_setDeviceInfo(s_as<QuandelSetDeviceInfoMsg>(pMail)); break;
    default: break;
  }
}

void T_BTNC_vHandleQuandelNewData(FOURCHARID key, U32 value)
{
  bool ack = false;
  int f = 0, d = 0;
  if (s_alarmKey(key, &ack, &f, &d)) {
    if (ack) s_handleAck(f, d, value);
    else s_handleAlarm(f, d, value);
  } else if (key == FCC("OTDR")) {
    if (value >= '1' && value <= '4') {
      const U32 current = T_BTNC_u32QuandelLabel(g_btncQuandel.eTarget);
      // Labels are compared, not device ids. An unchanged target leaves the whole function, so the
      // hand-over to the profile at the end is skipped too.
      if (current == value) return;
      g_btncQuandel.eTarget = U_QUANDEL_CONTROL_PROFILE_eGetDeviceIdFromLabel((QuandelDeviceLabel)value);
      // A change of target ends any manual up or down, so a movement begun for the former one does
      // not run on.
      U_QUANDEL_CONTROL_PROFILE_vStopManualUpDown();
      g_btncQuandel.bUpdateMenu = true;
    } else {
      g_btncQuandel.eTarget = jsonDeviceIdUnknown;
    }
  } else if (key == FCC("OBCR")) {
    // This unit becomes a network client only if it is unpaired, and a zero ends the client role
    // only if it has it. A unit with its own pairing is left alone.
    if (value != 0 && U_QUANDEL_CONTROL_PROFILE_bUnpaired()) U_QUANDEL_CONTROL_PROFILE_vConnectNetworkClient();
    else if (value == 0 && U_QUANDEL_CONTROL_PROFILE_bClientMode()) U_QUANDEL_CONTROL_PROFILE_vDisconnectNetworkClient();
    g_btncQuandel.bUpdateMenu = true;
  } else if (key == FCC("OTXS")) {
    // Stores the new value and compares it with the old one in one step; a repeated value does not
    // ask for a new menu.
    if (g_btncQuandel.u32Otxs.exchange(value) != value) g_btncQuandel.bUpdateMenu = true;
  } else if (key == FCC("SUDP")) {
    g_btncQuandel.bUpdateMenu = true;
  }
  // Applies to alarm items as well as the others, once the branches above are done.
  if (U_QUANDEL_CONTROL_PROFILE_bAuthorized()) U_QUANDEL_CONTROL_PROFILE_vHandleUpdateDbItem(key, value);
}

// ---- the renumber selector

BOOLEAN T_BTNC_bIsSelected(U32 u32Context)
{
  // Context 6 is binary 110: index 1 and choice 2, which is downrigger 2 with label '3'.
  const int d = (int)(u32Context >> 2), k = (int)(u32Context & 3);
  return d < 4 && T_BTNC_u32QuandelLabel(d + 1) == (U32)('1' + k) ? TRUE : FALSE;
}

BOOLEAN T_BTNC_bSelect(U32 u32Context)
{
  const int d = (int)(u32Context >> 2), k = (int)(u32Context & 3);
  if (d >= 4) return FALSE;
  // Stores the label as a character: context 6 writes '3' to 'OBL2'.
  H_DATABASE_bUpdateValueU32(s_key("OBL", d + 1), (U32)('1' + k), P_NORMAL);
  return TRUE;
}

// ---- status queries

BOOLEAN T_BTNC_bQuandelPaired(void) { return U_QUANDEL_CONTROL_PROFILE_bPaired(); }
BOOLEAN T_BTNC_bQuandelConnectedLocally(void) { return s_fetch(FCC("OBCL"), 0) != 0 ? TRUE : FALSE; }
BOOLEAN T_BTNC_bQuandelConnectedRemotely(void) { return s_fetch(FCC("OBCR"), 0) != 0 ? TRUE : FALSE; }
BOOLEAN T_BTNC_bQuandelSWUpdateInProgress(void) { return U_QUANDEL_CONTROL_PROFILE_bUpdatingSoftware(); }
U32 T_BTNC_u32GetQuandelControllerVersion(void) { return U_QUANDEL_CONTROL_PROFILE_u32GetControllerVersion(); }

BOOLEAN T_BTNC_bQuandelReadyForUpdate(void)
{
  if (U_QUANDEL_CONTROL_PROFILE_bUpdatingSoftware() || U_QUANDEL_CONTROL_PROFILE_bSoftwareUpdateComplete()) return FALSE;
  // A downrigger that is not connected cannot block the update, whatever its active state says.
  for (int n = 1; n <= 4; n++)
    if (U_QUANDEL_CONTROL_PROFILE_bDeviceConnected((jsonDeviceId)n) && U_QUANDEL_CONTROL_PROFILE_bActive((jsonDeviceId)n))
      return FALSE;
  return TRUE;
}

int T_BTNC_nStartQuandelSoftwareUpdate(int nFileSize, int nVersion, QuandelSoftwareUpdateCallback pfCallback)
{
  // The profile takes the version before the file size, the reverse of this function's order.
  return U_QUANDEL_CONTROL_PROFILE_nSoftwareUpdateCommand(nVersion, nFileSize, pfCallback);
}

BOOLEAN T_BTNC_bPellorHideWaterZero(jsonDeviceId eId)
{
  return U_QUANDEL_CONTROL_PROFILE_bBottomTracking(eId) || U_QUANDEL_CONTROL_PROFILE_bCycleMode(eId) ||
                 U_QUANDEL_CONTROL_PROFILE_bActive(eId)
             ? TRUE
             : FALSE;
}

void T_BTNC_vGetPellorIndex(FOURCHARID fcid, int* pnIndex)
{
  bool ack = false;
  int f = 0, d = 0;
  // The index is parsed into a local first, so the caller's variable stays untouched for any other
  // item; a null pointer is ignored.
  if (pnIndex != nullptr && s_alarmKey(fcid, &ack, &f, &d)) *pnIndex = d;
}

U32 T_BTNC_u32PellorConnectedNum(void)
{
  U32 n = 0;
  // Counts by label, not by device, so two downriggers with the same label add at most one. Ids
  // below the first downrigger are left out before the profile is asked about them.
  for (int l = 1; l <= 4; l++) {
    const jsonDeviceId e = U_QUANDEL_CONTROL_PROFILE_eGetDeviceIdFromLabel((QuandelDeviceLabel)('0' + l));
    if (e >= jsonDeviceIdDownrigger1 && U_QUANDEL_CONTROL_PROFILE_bDeviceConnected(e)) n++;
  }
  return n;
}

// The power-key panel and the menus reach the downriggers through their seam.
static const MENU_BT_DOWNRIGGER_CALLS s_panelCalls = {T_BTNC_u32PellorConnectedNum, T_BTNC_vMenuQuandelAutoUp,
                                                      T_BTNC_vRenumberIcons};
// The comma expression registers the calls during static initialisation, before main runs. The
// variable exists only to carry that call, hence the unused mark.
[[maybe_unused]] static const bool s_bPanelInstalled = (T_MENU_SEAM_vSetBluetoothDownriggers(&s_panelCalls), true);

std::string T_BTNC_sQuandelAlarmLineForTest(FOURCHARID alarmKey, int nLine)
{
  bool ack = false;
  int f = 0, d = 0;
  // Acknowledge items give an empty string, as only alarm items have lines.
  if (!s_alarmKey(alarmKey, &ack, &f, &d) || ack) return "";
  std::lock_guard<std::mutex> hold(s_alarmLock);
  // The string is built before the lock is released, so the caller gets its own copy. Any nLine
  // other than 1 gives the second line.
  return nLine == 1 ? s_acLine1[f][d] : s_acLine2[f][d];
}

void T_BTNC_vResetQuandelForTest(void)
{
  // Held until the function returns, so the two calls at the end must not take s_alarmLock, which
  // cannot be locked twice by one thread.
  std::lock_guard<std::mutex> hold(s_alarmLock);
  for (int f = 0; f < ALARM_FAMILIES; f++)
    for (int d = 0; d < DOWNRIGGERS; d++) {
      // With the last value back at 0, the next 1 counts as a change and raises the alarm again.
      s_au32Last[f][d] = 0;
      s_abShown[f][d] = false;
      s_acLine1[f][d][0] = s_acLine2[f][d][0] = 0;
    }
  g_btncQuandel.bLineUpSent = g_btncQuandel.bLineDownSent = false;
  g_btncQuandel.eTarget = jsonDeviceIdUnknown;
  g_btncQuandel.bUpdateMenu = g_btncQuandel.bForgetAfterDisconnect = false;
  g_btncQuandel.bSearchingShown = g_btncQuandel.bConnectingShown = false;
  g_btncQuandel.u32Otxs = 0;
  T_BTNC_vRemoveQuandelDeviceMenus();
  T_BTNC_vResetQuandelEventsForTest();
}
