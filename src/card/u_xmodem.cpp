// XMODEM transfers over the serial-port queues (see the header).
#include "u_xmodem.h"

#include <string.h>
#include <unistd.h>

#include <array>
#include <atomic>

#include "l_bytes.h"
#include "l_mutex.h"
#include "l_queue.h"
#include "l_timer.h"

enum : U32 {
  BYTE_MS = 1000,         // one byte each way
  START_TOTAL_MS = 120000,
  HEADER_MS = 5000,        // the next block's header (whatever else comes), or a second CAN
  BLOCK_MS = 5000,         // the rest of a block after its header, or of a broken one
  RETRY_PAUSE_MS = 100,
  SILENCE_MS = 1000,       // a broken block's rest has passed when the line is this long silent
  ATTEMPTS = 10,
  ANSWERS = 10,
  MAX_ERRORS = 10,
  CANCEL_BYTES = 8,
};

// The transfer that holds RES_XMODEM.
static U8 s_u8Port;
// A byte a transfer read that was not its own: the PC's next command began (its "#") while the
// transfer waited to start or to end. Kept for the caller's line.
static std::atomic<int> s_nStray{-1};
static const U8 COMMAND_PREFIX = '#';
static std::atomic<U32> s_u32TimeDivisor{1};

// ---- CRC: eight bytes a step through eight derived tables

typedef std::array<std::array<U16, 256>, 8> CRC_TABLES;

static constexpr CRC_TABLES s_MakeTables(void)
{
  CRC_TABLES t{};
  for (U32 i = 0; i < 256; i++) {
    U32 r = i << 8;
    for (int bit = 0; bit < 8; bit++) r = (r & 0x8000) ? ((r << 1) ^ 0x1021) : (r << 1);
    t[0][i] = (U16)r;
  }
  for (U32 k = 1; k < 8; k++)
    for (U32 i = 0; i < 256; i++) t[k][i] = (U16)((U32)t[k - 1][i] << 8 ^ t[0][t[k - 1][i] >> 8]);
  return t;
}

static constexpr CRC_TABLES s_tables = s_MakeTables();

U16 U_XMODEM_u16CrcUpdate(U16 u16Crc, const U8* p, size_t n)
{
  U32 crc = u16Crc;
  for (; n >= 8; n -= 8, p += 8) {
    crc = s_tables[7][p[0] ^ (crc >> 8)] ^ s_tables[6][p[1] ^ (crc & 0xFF)] ^ s_tables[5][p[2]] ^
          s_tables[4][p[3]] ^ s_tables[3][p[4]] ^ s_tables[2][p[5]] ^ s_tables[1][p[6]] ^ s_tables[0][p[7]];
  }
  for (; n > 0; n--, p++) crc = (U16)(crc << 8) ^ s_tables[0][(crc >> 8) ^ *p];
  return (U16)crc;
}

U16 U_XMODEM_u16Crc(const U8* pu8Data, size_t nBytes) { return U_XMODEM_u16CrcUpdate(0, pu8Data, nBytes); }

// ---- bytes on the queues

static TICKS s_ticks(U32 u32Ms) { return u32Ms / s_u32TimeDivisor.load(); }
static QUEUE s_txQueue(void) { return (QUEUE)(2 * s_u8Port + 1); }
static QUEUE s_rxQueue(void) { return (QUEUE)(2 * s_u8Port + 2); }

static bool s_bPut(U8 u8Byte) { return L_QUEUE_PutWaitTicks(s_txQueue(), &u8Byte, s_ticks(BYTE_MS)) == 0; }

// As many bytes a step as the queue has room for (one wake of the serial-port task for the run);
// a full queue is waited on as for a single byte.
static bool s_bPutAll(const U8* p, size_t n)
{
  while (n > 0) {
    const S32 put = L_QUEUE_PutMany(s_txQueue(), p, (U32)n);
    if (put < 0) return false;
    if (put == 0 && !s_bPut(*p)) return false;
    const size_t done = put > 0 ? (size_t)put : 1;
    p += done;
    n -= done;
  }
  return true;
}

// A byte within the limit, or -1. A byte already waiting is taken without setting up a wait.
static int s_nGet(U32 u32Ms)
{
  U8 b = 0;
  if (L_QUEUE_Get(s_rxQueue(), &b) == 0) return b;
  return L_QUEUE_GetWaitTicks(s_rxQueue(), &b, s_ticks(u32Ms)) == 0 ? b : -1;
}

// A deadline that many milliseconds from now.
static U64 s_u64Deadline(U32 u32Ms) { return L_CLOCK_qwGetTimeInMillis() + s_ticks(u32Ms); }

// A byte within the limit and before the deadline, or -1: a sender that stopped while the PC
// types does not keep a wait going byte by byte.
static int s_nGetBefore(U64 u64Deadline, U32 u32Ms)
{
  U8 b = 0;
  if (L_QUEUE_Get(s_rxQueue(), &b) == 0) return b;
  const U64 now = L_CLOCK_qwGetTimeInMillis();
  if (now >= u64Deadline) return -1;
  const U64 left = u64Deadline - now, limit = s_ticks(u32Ms);
  return L_QUEUE_GetWaitTicks(s_rxQueue(), &b, (TICKS)(left < limit ? left : limit)) == 0 ? b : -1;
}

// Drops whatever waits; FALSE when a CAN was among it.
static bool s_bFlushNoCancel(void)
{
  bool cancelled = false;
  U8 b;
  while (L_QUEUE_Get(s_rxQueue(), &b) == 0) cancelled |= b == XMODEM_CAN;
  return !cancelled;
}

// The rest of a broken block passes: bytes are dropped until the line falls silent, or for as
// long as a block takes (the PC typing once a second is not silence).
static void s_vDrain(void)
{
  const U64 deadline = s_u64Deadline(BLOCK_MS);
  while (L_CLOCK_qwGetTimeInMillis() < deadline && s_nGetBefore(deadline, SILENCE_MS) >= 0) {
  }
}

void U_XMODEM_vAbortReceive(void)
{
  for (U32 i = 0; i < CANCEL_BYTES; i++) s_bPut(XMODEM_CAN);
}

// ---- transmission

static bool s_bSendBlock(U8 u8Number, const U8* pu8Data, U32 u32Count)
{
  U8 frame[3 + XMODEM_BLOCK_BYTES + 2];
  frame[0] = XMODEM_STX;
  frame[1] = u8Number;
  frame[2] = (U8)(255 - u8Number);
  memcpy(frame + 3, pu8Data, u32Count);
  memset(frame + 3 + u32Count, XMODEM_PAD, XMODEM_BLOCK_BYTES - u32Count);
  const U16 crc = U_XMODEM_u16Crc(frame + 3, XMODEM_BLOCK_BYTES);
  L_BYTES_vPut16BE(frame + 3 + XMODEM_BLOCK_BYTES, crc);
  return s_bPutAll(frame, sizeof frame);
}

typedef enum { ANSWER_ACK, ANSWER_RETRY, ANSWER_CANCEL } ANSWER;

static ANSWER s_eAwaitAnswer(void)
{
  for (U32 i = 0; i < ANSWERS; i++) {
    const int c = s_nGet(BYTE_MS);
    if (c == XMODEM_ACK) return ANSWER_ACK;
    if (c == XMODEM_CAN) return ANSWER_CANCEL;
    if (c == XMODEM_NAK) return ANSWER_RETRY;  // the receiver wants the block again now
  }
  return ANSWER_RETRY;
}

// One block, up to ten attempts; FALSE ends the transfer.
static bool s_bTransmitBlock(U8 u8Number, const U8* pu8Data, U32 u32Count)
{
  for (U32 attempt = 0; attempt < ATTEMPTS; attempt++) {
    if (!s_bFlushNoCancel()) return false;
    ANSWER a = s_bSendBlock(u8Number, pu8Data, u32Count) ? s_eAwaitAnswer() : ANSWER_RETRY;
    if (a == ANSWER_ACK) return true;
    if (a == ANSWER_CANCEL) return false;
    usleep(s_ticks(RETRY_PAUSE_MS) * 1000);
  }
  return false;
}

// The receiver's "C". Two CAN (a receiver that refused to start, as rx does on a path it will
// not write) or the PC's next command end the wait at once.
static bool s_bAwaitCrcRequest(void)
{
  for (int last = -1;;) {
    const int c = s_nGet(START_TOTAL_MS);
    if (c < 0 || (c == XMODEM_CAN && last == XMODEM_CAN)) return false;
    if (c == XMODEM_CRC_MODE) return true;
    if (c == COMMAND_PREFIX) {
      s_nStray.store(c);
      return false;
    }
    last = c;
  }
}

static bool s_bEndOfTransmission(void)
{
  if (!s_bFlushNoCancel() || !s_bPut(XMODEM_EOT)) return false;
  const int first = s_nGet(BYTE_MS);
  if (first == XMODEM_ACK) return true;
  if (first != XMODEM_NAK) return false;
  if (!s_bFlushNoCancel() || !s_bPut(XMODEM_EOT)) return false;
  for (U32 i = 0; i < ANSWERS; i++) {
    const int c = s_nGet(BYTE_MS);
    if (c == XMODEM_ACK) return true;
    if (c == XMODEM_CAN) return false;
  }
  return false;
}

static bool s_bTransmit(U8* pu8Buffer, S32 s32Size, XMODEM_FILL_FN pfnFill, void* pParam)
{
  if (!s_bAwaitCrcRequest()) return false;
  U8 number = 1;
  U8* at = pu8Buffer;
  S32 left = s32Size;
  for (;;) {
    U32 count;
    if (pfnFill) count = pfnFill(pu8Buffer, pParam);
    else count = left > 0 ? (U32)left : 0;
    if (count > XMODEM_BLOCK_BYTES) count = XMODEM_BLOCK_BYTES;
    if (count == 0) break;
    if (!s_bTransmitBlock(number, pfnFill ? pu8Buffer : at, count)) return false;
    if (!pfnFill) {
      at += count;
      left -= (S32)count;
    }
    number++;
  }
  return s_bEndOfTransmission();
}

int U_XMODEM_nTakeStrayByte(void) { return s_nStray.exchange(-1); }

BOOLEAN U_XMODEM_bTransmit(U8 u8Port, U8* pu8Buffer, S32 s32Size, XMODEM_FILL_FN pfnFill, void* pParam)
{
  if (pu8Buffer == nullptr || u8Port > 3) return FALSE;
  L_MUTEX_LockWait(RES_XMODEM);
  s_u8Port = u8Port;
  s_nStray.store(-1);
  const bool ok = s_bTransmit(pu8Buffer, s32Size, pfnFill, pParam);
  L_MUTEX_Unlock(RES_XMODEM);
  return ok ? TRUE : FALSE;
}

// ---- reception

typedef enum { RX_BLOCK, RX_END_OK, RX_END_FAIL } RX_STEP;

typedef struct {
  U8* pu8Buffer;
  S32 s32Room;       // without a callback: room left from pu8At
  U8* pu8At;
  S32 s32Total;
  S32 s32Last;
  XMODEM_BLOCK_FN pfnBlock;
  void* pParam;
  U8 u8Expected;
  U32 u32Errors;
  U32 u32BlockBytes;  // of the block whose header was read
} RX;

static void s_vCancel(void) { U_XMODEM_vAbortReceive(); }

static XMODEM_KEEP_FN s_pfnKeep;  // of the reception that holds RES_XMODEM
static void* s_pKeepParam;

// A sender that cancels (lrzsz's CANs and backspaces as it gives up) is let go until the line
// falls silent or the PC's next command begins (its "#" kept for the line), so that what the
// caller says next reaches the PC and not the leaving program.
static void s_vLetGo(void)
{
  const U64 deadline = s_u64Deadline(BLOCK_MS);
  for (int c; (c = s_nGetBefore(deadline, SILENCE_MS)) >= 0;) {
    if (c == COMMAND_PREFIX) {
      s_nStray.store(c);
      return;
    }
  }
}

// The sender gave up on an end that was not kept: every EOT it repeats is answered with NAK
// until the line falls silent (a sender tries ten times at most) or the PC speaks again.
static RX_STEP s_eRefuseEnd(void)
{
  for (U32 i = 0; i < ANSWERS; i++) {
    const int c = s_nGet(SILENCE_MS);
    if (c == XMODEM_CAN) {
      s_vLetGo();
      break;
    }
    if (c < 0) break;
    if (c != XMODEM_EOT) {
      s_nStray.store(c);
      break;
    }
    s_bPut(XMODEM_NAK);
  }
  return RX_END_FAIL;
}

// What came is kept (with no keeper, always) before the end is acknowledged.
static bool s_bKept(void) { return !s_pfnKeep || s_pfnKeep(s_pKeepParam) != FALSE; }

// After the first EOT: NAK, and the transfer has ended only at the second EOT, acknowledged once
// what came is kept. A sender that cancels instead, falls silent or gives way to the PC's next
// command (its "#" kept for the line, and no CAN sent before the command's answer) never
// learned that the end was taken: nothing is kept and the transfer fails.
static RX_STEP s_eEndOfReception(void)
{
  if (!s_bPut(XMODEM_NAK)) return RX_END_FAIL;
  for (U32 i = 0; i < ANSWERS; i++) {
    const int c = s_nGet(BYTE_MS);
    if (c == XMODEM_EOT) {
      if (!s_bKept()) {
        s_bPut(XMODEM_NAK);
        return s_eRefuseEnd();
      }
      s_bPut(XMODEM_ACK);
      return RX_END_OK;
    }
    if (c == XMODEM_CAN) {
      s_vLetGo();
      return RX_END_FAIL;
    }
    if (c == COMMAND_PREFIX) {
      s_nStray.store(c);
      return RX_END_FAIL;
    }
  }
  s_vCancel();
  return RX_END_FAIL;
}

static bool s_bHeader(int c, RX* pRx)
{
  if (c == XMODEM_SOH) pRx->u32BlockBytes = XMODEM_SHORT_BLOCK_BYTES;
  else if (c == XMODEM_STX) pRx->u32BlockBytes = XMODEM_BLOCK_BYTES;
  else return false;
  return true;
}

// "C" each second until the first block; the PC's next command instead ends the wait.
static RX_STEP s_eStart(RX* pRx, U64 u64Started)
{
  while (L_CLOCK_qwGetTimeInMillis() - u64Started < s_ticks(START_TOTAL_MS)) {
    if (!s_bPut(XMODEM_CRC_MODE)) return RX_END_FAIL;
    const int c = s_nGet(BYTE_MS);
    if (s_bHeader(c, pRx)) return RX_BLOCK;
    if (c == XMODEM_EOT) return s_eEndOfReception();
    if (c == XMODEM_CAN && s_nGet(BYTE_MS) == XMODEM_CAN) return RX_END_FAIL;
    if (c == COMMAND_PREFIX) {
      s_nStray.store(c);
      return RX_END_FAIL;
    }
  }
  return RX_END_FAIL;
}

// n bytes of the block, each within the byte limit and all before the block's deadline: what
// already waits is taken at once.
static bool s_bGetBytes(U8* p, U32 n, U64 u64Deadline)
{
  for (U32 i = 0; i < n;) {
    const S32 got = L_QUEUE_GetMany(s_rxQueue(), p + i, n - i);
    if (got > 0) {
      i += (U32)got;
      continue;
    }
    const int c = s_nGetBefore(u64Deadline, BYTE_MS);
    if (c < 0) return false;
    p[i++] = (U8)c;
  }
  return true;
}

static U8* s_pu8Target(RX* pRx) { return pRx->pfnBlock ? pRx->pu8Buffer : pRx->pu8At; }
static S32 s_s32Room(const RX* pRx) { return pRx->s32Room; }

// A block in error: NAK, and too many in a row end the transfer.
static RX_STEP s_eBlockError(RX* pRx, bool bDrain)
{
  if (bDrain) s_vDrain();
  if (!s_bPut(XMODEM_NAK)) return RX_END_FAIL;
  if (++pRx->u32Errors > MAX_ERRORS) {
    s_vCancel();
    return RX_END_FAIL;
  }
  return RX_BLOCK;
}

// The repeat of the last good block (its ACK was lost): read whole, acknowledged, dropped.
static RX_STEP s_eRepeatedBlock(RX* pRx, U64 u64Deadline)
{
  U8 skip[XMODEM_BLOCK_BYTES + 2];
  if (!s_bGetBytes(skip, pRx->u32BlockBytes + 2, u64Deadline)) return s_eBlockError(pRx, true);
  return s_bPut(XMODEM_ACK) ? RX_BLOCK : RX_END_FAIL;
}

static bool s_bAccept(RX* pRx)
{
  const U32 n = pRx->u32BlockBytes;
  pRx->u8Expected++;
  pRx->u32Errors = 0;
  pRx->s32Last = (S32)n;
  pRx->s32Total += (S32)n;
  if (pRx->pfnBlock) return pRx->pfnBlock(n, pRx->pu8Buffer, pRx->pParam) != FALSE;
  pRx->pu8At += n;
  pRx->s32Room -= (S32)n;
  return true;
}

// The block after its header byte.
static RX_STEP s_eBlock(RX* pRx)
{
  const U64 deadline = s_u64Deadline(BLOCK_MS);
  U8 number[2];
  if (!s_bGetBytes(number, 2, deadline)) return s_eBlockError(pRx, true);
  if ((U8)(number[0] + number[1]) != 0xFF) return s_eBlockError(pRx, true);
  if (number[0] == (U8)(pRx->u8Expected - 1)) return s_eRepeatedBlock(pRx, deadline);
  if (number[0] != pRx->u8Expected) return s_eBlockError(pRx, true);
  if (s_s32Room(pRx) < (S32)pRx->u32BlockBytes) {
    s_vCancel();
    return RX_END_FAIL;
  }
  U8* data = s_pu8Target(pRx);
  U8 crc[2];
  if (!s_bGetBytes(data, pRx->u32BlockBytes, deadline) || !s_bGetBytes(crc, 2, deadline)) return s_eBlockError(pRx, true);
  if (U_XMODEM_u16Crc(data, pRx->u32BlockBytes) != L_BYTES_u16GetBE(crc)) return s_eBlockError(pRx, false);
  if (!s_bAccept(pRx)) {
    s_vCancel();
    return RX_END_FAIL;
  }
  return s_bPut(XMODEM_ACK) ? RX_BLOCK : RX_END_FAIL;
}

// Waits for the next block's header; RX_BLOCK once one was read. The wait is bounded whatever
// else comes (a sender that stopped while the PC types), and the PC's next command where a
// header should be ends the transfer at once, its "#" kept for the line.
static RX_STEP s_eNextHeader(RX* pRx)
{
  const U64 deadline = s_u64Deadline(HEADER_MS);
  for (;;) {
    int c = s_nGetBefore(deadline, HEADER_MS);
    if (c < 0) return RX_END_FAIL;
    if (c == XMODEM_CAN) {
      c = s_nGetBefore(deadline, HEADER_MS);
      if (c == XMODEM_CAN) return RX_END_FAIL;
      if (c < 0) return RX_END_FAIL;
    }
    if (s_bHeader(c, pRx)) return RX_BLOCK;
    if (c == XMODEM_EOT) return s_eEndOfReception();
    if (c == COMMAND_PREFIX) {
      s_nStray.store(c);
      return RX_END_FAIL;
    }
  }
}

static bool s_bReceive(RX* pRx)
{
  RX_STEP step = s_eStart(pRx, L_CLOCK_qwGetTimeInMillis());
  while (step == RX_BLOCK) {
    step = s_eBlock(pRx);
    if (step == RX_BLOCK) step = s_eNextHeader(pRx);
  }
  return step == RX_END_OK;
}

BOOLEAN U_XMODEM_bReceive(U8 u8Port, U8* pu8Buffer, S32* ps32Size, XMODEM_BLOCK_FN pfnBlock, void* pParam)
{
  return U_XMODEM_bReceiveAndKeep(u8Port, pu8Buffer, ps32Size, pfnBlock, nullptr, pParam);
}

BOOLEAN U_XMODEM_bReceiveAndKeep(U8 u8Port, U8* pu8Buffer, S32* ps32Size, XMODEM_BLOCK_FN pfnBlock, XMODEM_KEEP_FN pfnKeep,
                                 void* pParam)
{
  if (pu8Buffer == nullptr || ps32Size == nullptr || u8Port > 3) {
    if (pfnBlock) pfnBlock(0, nullptr, pParam);
    return FALSE;
  }
  RX rx = {pu8Buffer, *ps32Size, pu8Buffer, 0, 0, pfnBlock, pParam, 1, 0, 0};
  L_MUTEX_LockWait(RES_XMODEM);
  s_u8Port = u8Port;
  s_nStray.store(-1);
  s_pfnKeep = pfnKeep;
  s_pKeepParam = pParam;
  const bool ok = s_bReceive(&rx);
  s_pfnKeep = nullptr;
  L_MUTEX_Unlock(RES_XMODEM);
  *ps32Size = pfnBlock ? rx.s32Last : rx.s32Total;
  if (pfnBlock) pfnBlock(0, nullptr, pParam);
  return ok ? TRUE : FALSE;
}

void U_XMODEM_vSetTimeScaleForTest(U32 u32Divisor) { s_u32TimeDivisor.store(u32Divisor ? u32Divisor : 1); }
