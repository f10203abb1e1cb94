// The remote task's reader: the daemon's event lines ("key: value") turned into records for
// mailbox 71 and the remote's items.
#include <errno.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "dd_bluetooth_int.h"
#include "h_database.h"
#include "h_memory.h"
#include "h_tick.h"
#include "l_sema.h"
#include "l_utils.h"
#include "t_btremote.h"
#include "t_btremote_int.h"
#include "u_btnc_json.h"

namespace btremote {
// While this or g_bSyncComplete is set, s_buttons sends no button records but still tracks the key
// states and the mask item.
std::atomic<bool> g_bPollingTestMode{false};
std::atomic<bool> g_bSyncComplete{false};
// Battery errors in a row: s_battery counts them up, and a valid percentage or vResetReaderState
// sets it back to 0.
std::atomic<S32> g_s32PollingRetryCount{0};
}  // namespace btremote

using namespace btremote;

namespace {

enum { READ_BUFFER = 64, ADDRESS_CHARS = 19, SELECT_TIMEOUT_MS = 250 };

// The state each key had in the last "buttons" line, so that only changes become records.
REMOTE_KEY_STATE s_eLastButtonState[REMOTE_KEY_COUNT];

// Writes an item of the super-user set only when it was made at start.
void s_writeIfPresent(FOURCHARID id, U32 value)
{
  U32 old = 0;
  if (H_DATABASE_bFetchU32(id, &old, nullptr, nullptr)) H_DATABASE_bUpdateValueU32(id, value, 2);
}

template <typename T>
T* s_newRecord(REMOTE_MSG_TYPE type)
{
  T* m = (T*)H_MEMORY_pvMallocNoWait(sizeof(T));
  if (!m) return nullptr;  // pool full (the task is behind): the event is dropped
  memset((void*)m, 0, sizeof(T));
  m->GenericMessage.Cmd = CMD_ID_BLUETOOTH_REMOTE_RX;
  m->eMsgtype = type;
  return m;
}

// A record that cannot be queued is freed here; a queued one belongs to the receiver. Null passes
// through, so callers need no second test after s_newRecord.
template <typename T>
void s_send(T* m)
{
  if (m && L_MBOX_Send(M_BT_REMOTE, &m->GenericMessage.msghdr, NORMAL_PRIORITY, 0) != 0) H_MEMORY_vFree(m);
}

void s_buttons(const char* value)
{
  // Character i stands for key i and sets bit i: "101" gives mask 5. Keys beyond the end of a
  // short text keep their last state but count as 0 in the mask.
  U32 mask = 0;
  for (int i = 0; value[i] != 0 && i < REMOTE_KEY_COUNT; ++i) {
    const REMOTE_KEY_STATE state = value[i] == '1' ? REMOTE_KEY_PRESS : REMOTE_KEY_RELEASE;
    if (state == REMOTE_KEY_PRESS) mask |= 1u << i;
    if (state != s_eLastButtonState[i] && !g_bPollingTestMode && !g_bSyncComplete) {
      auto* m = s_newRecord<MSG_BLUETOOTH_REMOTE_BUTTON>(BLUETOOTH_TYPE_BUTTON);
      if (m) {
        m->eRemoteKey = (REMOTE_KEY)i;
        m->eRemoteKeyState = state;
        m->u32Timestamp = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
      }
      s_send(m);
    }
    // Stored even when no record went out, so a change seen during test mode is not reported late.
    s_eLastButtonState[i] = state;
  }
  s_writeIfPresent(FCC("IBRK"), mask);
}

// The remote's values the log names, within the peer bound.
DD_BT_PEER_LOG s_peerLog("remote");

void s_dropped(const char* what, const char* value)
{
  if (s_peerLog.bTake(strlen(value)))
    log_me("btremote: %s \"%s\" dropped", what, DD_BT_sPeerText(value, strlen(value)).c_str());
}

void s_battery(const char* value)
{
  if (strcmp(value, "error") == 0) {
    const S32 count = ++g_s32PollingRetryCount;
    if (s_peerLog.bTake(0)) log_me("btremote: battery error count = %d", (int)count);
    // The first two errors in a row leave the item alone; from the third on, each one writes 0 and
    // signals.
    if (count > 2) {
      s_writeIfPresent(FCC("IBRB"), 0);
      L_SEMA_Signal(SEMA_KEYCLICK_BAD);
    }
    return;
  }
  char* end = nullptr;
  // strtoul sets errno on overflow but does not clear it, so an old value would reject a good
  // number.
  errno = 0;
  const unsigned long percent = strtoul(value, &end, 10);
  // strtoul accepts a minus sign and wraps the number, hence the test for '-'. The limit of 255
  // keeps the U8 cast below lossless.
  if (end == value || *end != 0 || errno != 0 || percent > 255 || value[0] == '-') {
    s_dropped("battery value", value);
    return;
  }
  g_s32PollingRetryCount = 0;
  s_writeIfPresent(FCC("IBRB"), (U32)percent);
  auto* m = s_newRecord<MSG_BLUETOOTH_REMOTE_GENERIC>(BLUETOOTH_TYPE_HB);
  if (m) m->u8Value = (U8)percent;
  s_send(m);
}

void s_mode(const char* value)
{
  // An empty value fails the first comparison, so value[1] is read only behind a digit.
  if (value[0] < '0' || value[0] > '0' + BT_OP_MODE_IDLE || value[1] != 0) {
    s_dropped("mode", value);
    return;
  }
  auto* m = s_newRecord<MSG_BLUETOOTH_REMOTE_STATUS>(BLUETOOTH_TYPE_STATUS);
  if (m) {
    m->eStatusType = REMOTE_STATUS_TYPE_OP_MODE;
    m->au8Status[0] = '0';
    m->au8Status[1] = (U8)value[0];
  }
  s_send(m);
}

void s_address(const char* value)
{
  char text[ADDRESS_CHARS + 1];
  snprintf(text, sizeof text, "%s", value);
  U64 mac = 0;
  if (strlen(text) != 17 || !T_BTNC_bConvertBluetoothMAC(text, &mac)) {
    s_dropped("address", text);
    return;
  }
  // "AA:BB:CC:DD:EE:FF" is stored as 0xAABB in SBR1 and 0xCCDDEEFF in SBR2.
  H_DATABASE_bUpdateValueU32(FCC("SBR1"), (U32)(mac >> 32), 2);
  H_DATABASE_bUpdateValueU32(FCC("SBR2"), (U32)mac, 2);
}

// The reader's line buffer: complete lines are handled from its front; a line that fills it
// without a newline is dropped whole, up to its newline.
struct LineBuffer {
  char buf[READ_BUFFER];
  size_t len = 0;
  bool skipping = false;  // inside a dropped line

  // With "mode: 1\nbat" in the buffer, the first 8 bytes are handled as a line and "bat" moves to
  // the front, leaving len at 3 for the next read to append to.
  void Take()
  {
    size_t start = 0;
    for (char* nl; (nl = (char*)memchr(buf + start, '\n', len - start)) != nullptr;) {
      *nl = 0;
      if (!skipping) T_BTREMOTE_vHandleEventLine(buf + start);
      skipping = false;
      start = (size_t)(nl - buf) + 1;
    }
    len -= start;
    memmove(buf, buf + start, len);
    // No newline has ended the dropped line yet, so the rest still belongs to it.
    if (skipping) len = 0;
    // A full buffer would make the next read ask for 0 bytes, and its result of 0 would pass for
    // the daemon's end.
    if (len >= READ_BUFFER - 1) {
      if (s_peerLog.bTake(len)) log_me("btremote: an event line of over %d bytes dropped", READ_BUFFER - 2);
      skipping = true;
      len = 0;
    }
  }
};

}  // namespace

void btremote::vResetReaderState(void)
{
  for (REMOTE_KEY_STATE& s : s_eLastButtonState) s = REMOTE_KEY_RELEASE;
  g_s32PollingRetryCount = 0;
}

void T_BTREMOTE_vHandleEventLine(const char* pcLine)
{
  // Splits at the first ": "; the colons inside an address have no space behind them. Lines
  // without a separator and unknown keys are ignored.
  const char* sep = strstr(pcLine, ": ");
  if (!sep) return;
  const size_t keyLen = (size_t)(sep - pcLine);
  const char* value = sep + 2;
  static const struct {
    const char* key;
    void (*handle)(const char*);
  } s_keys[] = {{"buttons", s_buttons}, {"battery", s_battery}, {"mode", s_mode}, {"address", s_address}};
  for (const auto& k : s_keys) {
    if (strlen(k.key) == keyLen && strncmp(pcLine, k.key, keyLen) == 0) {
      k.handle(value);
      return;
    }
  }
}

void* T_BTREMOTE_pvRemoteProcessReadThread(void* pFd)
{
  pollfd p = {*(const int*)pFd, POLLIN, 0};
  LineBuffer line;
  for (;;) {
    const int ready = poll(&p, 1, SELECT_TIMEOUT_MS);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) {
      log_me("EXIT READ THREAD: %s", strerror(errno));
      return nullptr;
    }
    if (ready == 0) continue;
    // Hang-ups and errors reported by poll also come through here and show in the result of read.
    // One byte stays free for the NUL.
    const ssize_t n = read(p.fd, line.buf + line.len, READ_BUFFER - 1 - line.len);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) {
      log_me("EXIT READ THREAD: %s", n == 0 ? "the remote daemon has ended" : strerror(errno));
      return nullptr;
    }
    line.len += (size_t)n;
    line.buf[line.len] = 0;
    line.Take();
  }
}
