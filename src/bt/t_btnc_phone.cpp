// Phone calls, text messages and the phone data box of the Bluetooth task: the handlers of the
// driver's phone semaphores (task thread) and the accessors the menu and message-box tasks read.
#include <ctype.h>
#include <string.h>

#include <string>

#include "g_art.h"
#include "g_color.h"
#include "g_fonts.h"
#include "g_line.h"
#include "g_truetype.h"
#include "h_database.h"
#include "t_btnc_int.h"
#include "t_info.h"
#include "t_messagebox.h"
#include "u_view.h"
#include "u_wstring.h"

// Turns phone events into message boxes, icons and tones. Driver handlers copy the call
// indicators, caller text and message count into g_btnc, and the accessors and the data box
// renderer read them from there. A ringing call runs through two handlers that can arrive in
// either order: one brings the number, the other the indicators, and two flags record which has
// come. Boxes are found again by the text they show, so that text is remembered until the call
// ends. g_btnc.lock guards the caller text and the message list, and is released before each
// message box call.
enum : U32 { ALERT_SECONDS_MISSED = 5, ALERT_SECONDS_BANNER = 10, SENDER_CHARS = 15, BOX_W = 158, BOX_H = 94 };

// Shown when no caller text is known, and also the key by which that first box is found and
// removed once the number arrives.
static const ARRAY_OF_STRING_PTRS s_txtPhoneCall = U_WSTRING_TEXT27("Phone Call");
static const ARRAY_OF_STRING_PTRS s_txtPhoneBluetooth = U_WSTRING_TEXT27("Phone Bluetooth");

static const char* s_text(const ARRAY_OF_STRING_PTRS& t) { return t[nCurrentLanguage()]; }
static bool s_wideLanguage(void) { return nCurrentLanguage() >= FIRST_UNICODE_LANGUAGE; }

// ---- caller text

void T_BTNC_vFormatCaller(const char* pcIn, char* pcOut, U32 size)
{
  // With size 0, size - 1 below would wrap to a huge copy length.
  if (size == 0) return;
  // A '1' followed by ten digits is taken as a long-distance number: "15551234567" becomes "(555)
  // 123-4567". A shorter text stops the loop at its terminator, which is not a digit, so nothing
  // past the end is read. Other text, such as a name, is copied and cut to fit.
  bool eleven = pcIn[0] == '1';
  for (int i = 1; eleven && i < 11; i++) eleven = isdigit((unsigned char)pcIn[i]) != 0;
  if (eleven) {
    snprintf(pcOut, size, "(%.3s) %.3s-%.4s", pcIn + 1, pcIn + 4, pcIn + 7);
  } else {
    strncpy(pcOut, pcIn, size - 1);
    pcOut[size - 1] = 0;
  }
}

// The driver's caller, formatted and widened, into the caller text (lock held).
static void s_takeCaller(void)
{
  char raw[100];
  // strncpy leaves no terminator when the source fills the limit, hence the explicit zero after
  // it.
  strncpy(raw, DD_Bluetooth_Get_Current_Caller(), sizeof raw - 1);
  raw[sizeof raw - 1] = 0;
  // The whole buffer is zeroed, not just its first character, because caller copies are compared
  // over their full length: leftovers of a longer earlier name would make equal texts differ.
  memset(g_btnc.acCaller, 0, sizeof g_btnc.acCaller);
  T_BTNC_vFormatCaller(raw, g_btnc.acCaller, sizeof raw);  // at most 99 characters: room to widen
  U_WSTRING_vReplaceNarrowWithWide(g_btnc.acCaller);
}

// Takes the lock itself, and std::mutex is not recursive, so the calling code must not hold it.
// The length is given explicitly because wide text contains zero bytes at which a plain C string
// copy would stop.
static std::string s_callerCopy(void)
{
  std::lock_guard<std::mutex> hold(g_btnc.lock);
  return std::string(g_btnc.acCaller, sizeof g_btnc.acCaller);
}

// The caller text of the incoming-call box last shown (guarded by g_btnc.lock): the box has no
// time-out, so the call's end removes it by the text it shows, whatever the caller text is then.
static std::string s_shownCallBox;
// The caller text of the missed-call box last shown (guarded by g_btnc.lock). Each call's box
// takes the place of the missed call's before it, so that calls in quick succession queue no
// boxes behind one another: the newest call is shown.
static std::string s_shownMissedBox;

// Shows the current caller text with the given icon. The remembered missed-call text is swapped
// out under the lock, so it is removed once, and before the new box is set up; otherwise a new box
// with the same text would be removed with it.
static void s_showCall(INFO_ICON_TYPE eIcon, U32 u32Seconds)
{
  const std::string caller = s_callerCopy();
  std::string missed;
  {
    std::lock_guard<std::mutex> hold(g_btnc.lock);
    if (eIcon == ICON_INCOMING_PHONE_CALL) s_shownCallBox = caller;
    missed.swap(s_shownMissedBox);
    if (eIcon == ICON_MISSED_PHONE_CALL) s_shownMissedBox = caller;
  }
  // Empty means that no missed-call box is remembered. A caller copy has the full buffer length
  // even when the caller is blank.
  if (!missed.empty()) T_MESSAGEBOX_vRemoveAllMatchingInfo(missed.data());
  T_MESSAGEBOX_vSetupInfoMessageWithIcon(caller.data(), eIcon, u32Seconds);
}

// Removes boxes by two texts, since the caller text may have changed after the call box was shown.
// The swap also forgets the shown text, and the comparison spares a second removal when both are
// equal.
static void s_removeCallerBoxes(void)
{
  const std::string caller = s_callerCopy();
  std::string shown;
  {
    std::lock_guard<std::mutex> hold(g_btnc.lock);
    shown.swap(s_shownCallBox);
  }
  T_MESSAGEBOX_vRemoveAllMatchingInfo(caller.data());
  if (!shown.empty() && shown != caller) T_MESSAGEBOX_vRemoveAllMatchingInfo(shown.data());
}

static void s_clearCaller(void)
{
  std::lock_guard<std::mutex> hold(g_btnc.lock);
  memset(g_btnc.acCaller, 0, sizeof g_btnc.acCaller);
}

static void s_tone(void)
{
  if (g_btnc.bSoundsOn.load()) L_SEMA_Signal(SEMA_FISH_ALARM_SMALL);
}

void T_BTNC_vHandlePhoneCall(void)
{
  {
    std::lock_guard<std::mutex> hold(g_btnc.lock);
    s_takeCaller();
  }
  if (g_btnc.bIncomingCallRaised.load() && !g_btnc.bPhoneNumberReady.load()) {
    T_MESSAGEBOX_vRemoveAllMatchingInfo(s_text(s_txtPhoneCall));
    s_showCall(ICON_INCOMING_PHONE_CALL, 0);
  }
  g_btnc.bPhoneNumberReady.store(true);
}

// Steps 1 to 4 of an indicator change: the values, the caller text; whether a tone is due.
static bool s_takeIndicators(const int* v, int* pnPrevSetup)
{
  g_btnc.nBattery.store(v[1]);
  g_btnc.nSignal.store(v[5]);
  *pnPrevSetup = g_btnc.anNotificationValues[3];
  bool toneDue = true;
  if (g_btnc.bPhoneNumberReady.load()) {
    if (g_btnc.bIncomingCallRaised.load() && g_btnc.bPhoneNotificationOn.load()) {
      T_MESSAGEBOX_vRemoveAllMatchingInfo(s_text(s_txtPhoneCall));
      toneDue = false;  // it sounded with the first box
    }
    // Lowering the flag lets the indicator handler set up the box again with the newest caller
    // text if the phone is still ringing.
    g_btnc.bIncomingCallRaised.store(false);
    // Once the ringing has ended without a call the driver has let go of the caller's name and
    // gives the bare number: the call keeps the text its box and the missed-call notice show.
    if (v[3] != 0 || v[2] == 1) {
      std::lock_guard<std::mutex> hold(g_btnc.lock);
      s_takeCaller();
    }
  }
  {
    std::lock_guard<std::mutex> hold(g_btnc.lock);
    // Gives the box a text to show, and later to be removed by, when the driver has supplied no
    // caller.
    if (U_WSTRING_bIsStringNull(g_btnc.acCaller))
      U_WSTRING_vw_strncpy(g_btnc.acCaller, s_text(s_txtPhoneCall), sizeof g_btnc.acCaller - 2, FALSE);
  }
  // Must follow the read of the previous v[3] above: the end of ringing is recognised by comparing
  // old and new values.
  memcpy(g_btnc.anNotificationValues, v, sizeof g_btnc.anNotificationValues);
  return toneDue;
}

static void s_callEnded(void)
{
  g_btnc.bPhoneNumberReady.store(false);
  g_btnc.bIncomingCallRaised.store(false);
  s_clearCaller();
}

// Acts on changes between two indicator sets, where v[2] is the call and v[3] its setup. Setup
// going from 0 to 1 raises the box. From there, setup 0 with call 0 is a missed call, while call 1
// is an answered one.
void T_BTNC_vHandleHfpChange(void)
{
  int v[7];
  memcpy(v, DD_Bluetooth_Get_CIEV_Notification_Values(), sizeof v);
  int prevSetup = 0;
  const bool toneDue = s_takeIndicators(v, &prevSetup);
  const bool alerts = g_btnc.bPhoneNotificationOn.load();
  if (v[3] == 1 && !g_btnc.bIncomingCallRaised.load() && alerts) {
    if (toneDue) s_tone();
    g_btnc.bIncomingCallRaised.store(true);
    s_showCall(ICON_INCOMING_PHONE_CALL, 0);
  }
  if (v[2] != 1 && prevSetup == 1 && v[3] == 0) {  // rang out without a call: missed
    if (alerts) {
      s_tone();
      // Has to come before the missed-call box is shown: both carry the same caller text, so a
      // later removal would take the new box too.
      s_removeCallerBoxes();
      s_showCall(ICON_MISSED_PHONE_CALL, ALERT_SECONDS_MISSED);
    }
    // Clears the caller text, so it must come after the missed-call box has copied it. The count
    // below rises even when alerts are off.
    s_callEnded();
    g_btnc.u32MissedCallCnt++;
  }
  if (prevSetup == 1 && v[2] == 1) {  // answered
    s_removeCallerBoxes();
    s_callEnded();
  }
}

// ---- text messages

// The sender's first 15 characters and "..." when longer than 14, then " : ".
static std::string s_bannerPrefix(const char* pcSender)
{
  // A null sender counts as empty, leaving just " : " before the message.
  std::string sender(pcSender ? pcSender : "");
  if (sender.size() >= SENDER_CHARS) sender = sender.substr(0, SENDER_CHARS) + "...";
  return sender + " : ";
}

// pcOut must hold BTNC_BANNER_BYTES, all of which are cleared first; the copy below relies on this
// for its terminator.
void T_BTNC_vBuildBanner(const char* pcSender, const char* pcText, char* pcOut)
{
  memset(pcOut, 0, BTNC_BANNER_BYTES);
  const std::string prefix = s_bannerPrefix(pcSender);
  const std::string text(pcText ? pcText : "");
  const int lang = nCurrentLanguage();
  if (!s_wideLanguage() || lang == LANGUAGE_ENGLISH_UNICODE) {
    std::string whole = prefix + text;
    // A shortened sender takes 15 + 3 + 3 = 21 characters of prefix, which leaves 58 of the 79 for
    // the message.
    if (whole.size() > BTNC_BANNER_CHARS) whole.resize(BTNC_BANNER_CHARS);
    memcpy(pcOut, whole.data(), whole.size());
    U_WSTRING_vReplaceNarrowWithWide(pcOut);  // 79 characters widen to 158 bytes and the end
    return;
  }
  // the other wide languages: the prefix widened, the message after it as far as it fits
  char narrow[BTNC_BANNER_BYTES / 2] = {};
  strncpy(narrow, (prefix + text).c_str(), sizeof narrow - 1);
  U_WSTRING_vAscii2Unicode(pcOut, narrow, BTNC_BANNER_BYTES - 2, TRUE);
}

static U32 s_listLength(const TEXT_MESSAGE_LIST* p)
{
  U32 n = 0;
  for (; p != nullptr; p = p->next) n++;
  return n;
}

void T_BTNC_vHandleTextMessage(void)
{
  // A unique_lock, so that it can be released before the message box calls; the early returns
  // release it by themselves.
  std::unique_lock<std::mutex> hold(g_btnc.lock);
  TEXT_MESSAGE_LIST* head = DD_Bluetooth_vGetTextList();
  const U32 n = s_listLength(head);
  const U32 mode = g_btnc.u32MsgNotification.load();
  // Mode 0 still records the count, so messages that arrived silently cause no tone after
  // notifications are turned on.
  if (mode == 0) {
    g_btnc.u32NewMsg.store(n);
    return;
  }
  // Compared before the new count is stored; a list that is unchanged or shorter gives no tone.
  if (n > g_btnc.u32NewMsg.load()) s_tone();
  g_btnc.u32NewMsg.store(n);
  if (mode == 2) {
    hold.unlock();
    T_MESSAGEBOX_vSetupBTMobileMessagePopup(n);
    return;
  }
  if (head == nullptr) return;
  char banner[BTNC_BANNER_BYTES];
  // Built while the lock is held, because the sender and text belong to a list entry that another
  // thread could free through the accessors below. The banner is a local copy and outlives the
  // lock.
  T_BTNC_vBuildBanner(head->number, head->msg, banner);
  const INFO_ICON_TYPE icon = head->attachment ? ICON_ATTACTMENT_MESSAGE : ICON_NORMAL_MESSAGE;
  hold.unlock();
  T_MESSAGEBOX_vSetupInfoMessageWithIcon(banner, icon, ALERT_SECONDS_BANNER);
}

// A copy that stays valid for the calling thread while the driver's list changes.
static const char* s_keep(std::string* pKept, const char* pc)
{
  if (pc == nullptr) return nullptr;
  *pKept = pc;
  return pKept->c_str();
}

// Reads the first message without removing it, and remembers it for T_BTNC_u32GetNextMessage to
// free. Each output pointer may be null; an empty list gives null texts and attachment 0. The
// returned texts last until the same thread's next call replaces them.
U32 T_BTNC_u32GetTextMessage(const char** ppSender, const char** ppText, U8* pu8Attachment)
{
  static thread_local std::string s_sender, s_text;
  std::lock_guard<std::mutex> hold(g_btnc.lock);
  g_btnc.pTextList = DD_Bluetooth_vGetTextList();
  const TEXT_MESSAGE_LIST* p = g_btnc.pTextList;
  if (ppSender) *ppSender = p ? s_keep(&s_sender, p->number) : nullptr;
  if (ppText) *ppText = p ? s_keep(&s_text, p->msg) : nullptr;
  if (pu8Attachment) *pu8Attachment = p ? p->attachment : 0;
  g_btnc.bPopupMsgClosed.store(false);
  return g_btnc.u32NewMsg.load();
}

// Frees the remembered message, remembers the new first one and returns how many are left. With 3
// messages and a pop-up open the icon shows 2; this call lowers the count to 2 and marks the
// pop-up closed, so the icon stays at 2 until the next message is read.
U32 T_BTNC_u32GetNextMessage(void)
{
  std::lock_guard<std::mutex> hold(g_btnc.lock);
  if (g_btnc.pTextList != nullptr) DD_Bluetooth_vFreeFirstItemInTextList(g_btnc.pTextList);
  g_btnc.pTextList = DD_Bluetooth_vGetTextList();
  U32 n = g_btnc.u32NewMsg.load();
  // The test keeps the unsigned count from wrapping below zero.
  if (n != 0) g_btnc.u32NewMsg.store(--n);
  g_btnc.bPopupMsgClosed.store(true);
  return n;
}

void T_BTNC_vClearNotification(void)
{
  {
    std::lock_guard<std::mutex> hold(g_btnc.lock);
    g_btnc.u32MissedCallCnt.store(0);
    g_btnc.u32NewMsg.store(0);
    // Fetches the head afresh each time, since the entry just freed can no longer be followed.
    for (TEXT_MESSAGE_LIST* p; (p = DD_Bluetooth_vGetTextList()) != nullptr;) DD_Bluetooth_vFreeFirstItemInTextList(p);
    // Otherwise T_BTNC_u32GetNextMessage would free an entry that is already gone.
    g_btnc.pTextList = nullptr;
  }
  L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
}

// ---- icons

static const ICON* const s_apSignal[] = {&Ornax91012_bt_databox_icon_signal0, &Ornax91012_bt_databox_icon_signal1,
                                         &Ornax91012_bt_databox_icon_signal2, &Ornax91012_bt_databox_icon_signal3,
                                         &Ornax91012_bt_databox_icon_signal4, &Ornax91012_bt_databox_icon_signal5};
static const ICON* const s_apBattery[] = {&Ornax91012_bt_databox_icon_batt0, &Ornax91012_bt_databox_icon_batt1,
                                          &Ornax91012_bt_databox_icon_batt2, &Ornax91012_bt_databox_icon_batt3,
                                          &Ornax91012_bt_databox_icon_batt4, &Ornax91012_bt_databox_icon_batt5};
// Pastes kind onto each icon name, so both tables share one order: the icon for count n is at
// index n - 1.
#define BTNC_COUNT_ICONS(kind)                                                                                  \
  {&Ornax91012_bt_databox_icon_active_1##kind, &Ornax91012_bt_databox_icon_active_2##kind,                     \
   &Ornax91012_bt_databox_icon_active_3##kind, &Ornax91012_bt_databox_icon_active_4##kind,                     \
   &Ornax91012_bt_databox_icon_active_5##kind, &Ornax91012_bt_databox_icon_active_6##kind,                     \
   &Ornax91012_bt_databox_icon_active_7##kind, &Ornax91012_bt_databox_icon_active_8##kind,                     \
   &Ornax91012_bt_databox_icon_active_9##kind, &Ornax91012_bt_databox_icon_active_10##kind,                    \
   &Ornax91012_bt_databox_icon_active_11##kind, &Ornax91012_bt_databox_icon_active_12##kind,                   \
   &Ornax91012_bt_databox_icon_active_13##kind, &Ornax91012_bt_databox_icon_active_14##kind,                   \
   &Ornax91012_bt_databox_icon_active_15##kind, &Ornax91012_bt_databox_icon_active_16##kind,                   \
   &Ornax91012_bt_databox_icon_active_17##kind, &Ornax91012_bt_databox_icon_active_18##kind,                   \
   &Ornax91012_bt_databox_icon_active_19##kind, &Ornax91012_bt_databox_icon_active_20##kind}
static const ICON* const s_apMissed[20] = BTNC_COUNT_ICONS(missedcall);
static const ICON* const s_apMessages[20] = BTNC_COUNT_ICONS(msg);

const ICON* T_BTNC_pGetSignalIcon(void)
{
  if (!DD_Bluetooth_bIsHFPRunning()) return &Ornax91012_bt_databox_icon_inactivesignal;
  const int s = g_btnc.nSignal.load();
  // The level is stored as the driver gave it, so it is checked against the table's six entries
  // before use.
  return s >= 0 && s <= 5 ? s_apSignal[s] : &Ornax91012_bt_databox_icon_nosignal;
}

const ICON* T_BTNC_pGetBatteryIcon(void)
{
  const int b = g_btnc.nBattery.load();
  if (DD_Bluetooth_bIsHFPRunning() && b >= 0 && b <= 5) return s_apBattery[b];
  return &Ornax91012_bt_databox_icon_Inactivebatt;
}

const ICON* T_BTNC_pMissedCallIcon(void)
{
  if (!DD_Bluetooth_bIsHFPRunning()) return &Ornax91012_bt_databox_icon_inactive_missedcall;
  const U32 n = g_btnc.u32MissedCallCnt.load();
  if (n == 0) return &Ornax91012_bt_databox_icon_active_missedcall;
  // Counts 1 to 20 use entries 0 to 19; zero was handled above, so n - 1 cannot wrap.
  return n <= 20 ? s_apMissed[n - 1] : &Ornax91012_bt_databox_icon_active_20plusmissedcall;
}

const ICON* T_BTNC_pNewMsgIcon(void)
{
  if (!DD_Bluetooth_bIsMAPRunning()) return &Ornax91012_bt_databox_icon_inactive;
  U32 n = g_btnc.u32NewMsg.load();
  if (n > 20) return &Ornax91012_bt_databox_icon_active_20plusmsg;
  // the message being read in an open pop-up is not counted
  if (g_btnc.u32MsgNotification.load() == 2 && !g_btnc.bPopupMsgClosed.load() && n > 0) n--;
  return n == 0 ? &Ornax91012_bt_databox_icon_active_nomsg : s_apMessages[n - 1];
}

// Hands out a per-thread copy, so the name can change meanwhile without disturbing the reader. The
// same thread's next call overwrites it.
const char* T_BTNC_pGetPhoneName(void)
{
  static thread_local char s_copy[BTNC_NAME_BYTES + 1];
  std::lock_guard<std::mutex> hold(g_btnc.lock);
  memcpy(s_copy, g_btnc.acName, sizeof s_copy);
  return s_copy;
}

// ---- the phone data box

void T_BTNC_vPublishPhoneBox(void)
{
  // The entry holds the renderer's address, not a picture, so counts and levels are read when the
  // box is drawn.
  H_DATABASE_bUpdateEverythingVoidPointer(FCC("BBTM"), (void*)IBRF_vRenderBluetoothMobileInfoBox, P_NORMAL, D_POINTER,
                                          s_txtPhoneBluetooth, DB_NEVER_STALE);
}

static void s_line(BITMAP* b, S32 x0, S32 y0, S32 x1, S32 y1)
{
  POINT p = {(PIXEL)x0, (PIXEL)y0}, q = {(PIXEL)x1, (PIXEL)y1};
  G_LINE_vDraw(b, gCOLOR_pcolColorTable[236], &p, &q);
}

static void s_icon(BITMAP* b, const ICON* i, S32 x, S32 y)
{
  POINT at = {(PIXEL)x, (PIXEL)y};
  G_ICON_vPut(b, i, &at);
}

// The name as drawn: cut to 9 characters and "..." when wider than 157 pixels.
static void s_drawName(BITMAP* b, S32 x, S32 y)
{
  const bool wide = U_WSTRING_bIsUnicodeLanguage() != FALSE;
  const FONT_DEF* font = wide ? arialuni_size14_font_def_ptr : myriad_pro_bold_size14_font_def_ptr;
  std::string name = T_BTNC_pGetPhoneName();
  // Two bytes per character, with room for the added dots and a wide terminator.
  char text[2 * (BTNC_NAME_BYTES + 4) + 2] = {};
  U_WSTRING_vAscii2Unicode(text, name.c_str(), sizeof text - 2, FALSE);
  if (G_STRING_u32GetWidth(font, text) > 157) {
    name = name.substr(0, 9) + "...";
    // Clears the longer name first, so that none of it remains behind the shortened one.
    memset(text, 0, sizeof text);
    U_WSTRING_vAscii2Unicode(text, name.c_str(), sizeof text - 2, FALSE);
  }
  const U32 colour = DD_Bluetooth_bAreWeConnectedToAnyProfiles() ? 35 : 236;
  POINT at = {(PIXEL)x, (PIXEL)y};
  G_STRING_vPut(b, gCOLOR_pcolColorTable[colour], &at, font, text);
}

// Draws everything relative to the anchor, the background bar first because it would cover the
// rest. Paired lines form two-pixel rules that split the upper part into four cells: battery and
// signal above, messages and missed calls below. The name runs along the bottom.
void IBRF_vRenderBluetoothMobileInfoBox(BITMAP* pBitmap, POINT* pptAnchor, int, U32)
{
  const S32 x = pptAnchor->x, y = pptAnchor->y;
  const INFO_BOX_STYLE style = U_VIEW_eCurrentView() == SONAR_PPI_DISPLAY_VIEW_PRIORITY
                                   ? IBS_ORNAX_DARK_GRAY_BAR
                                   : IBS_SEMITRANSPARENT_ORNAX_DARK_GRAY_BAR;
  T_INFO_vDrawInfoBar(pBitmap, BOX_W, BOX_H, x, y, style);
  s_line(pBitmap, x + 4, y + 35, x + 156, y + 35);
  s_line(pBitmap, x + 4, y + 36, x + 156, y + 36);
  s_line(pBitmap, x + 79, y + 4, x + 79, y + 67);
  s_line(pBitmap, x + 80, y + 4, x + 80, y + 67);
  s_drawName(pBitmap, x + 4, y + 77);
  s_icon(pBitmap, T_BTNC_pNewMsgIcon(), x + 4, y + 37);
  s_icon(pBitmap, T_BTNC_pMissedCallIcon(), x + 85, y + 37);
  s_icon(pBitmap, T_BTNC_pGetBatteryIcon(), x + 2, y + 3);
  s_icon(pBitmap, T_BTNC_pGetSignalIcon(), x + 83, y + 3);
}
