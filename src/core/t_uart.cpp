/*
 * Runs one thread that sleeps on a list of semaphores and turns each that fires into one handler
 * call. Received bytes go from the driver through T_UART_vHandleReceive into the channel's receive
 * queue when a task owns the channel; otherwise a byte that starts a line is compared with the
 * claims, and a match makes the claimant the owner. Output runs the other way, from the transmit
 * queue through T_UART_vHandleTransmit to the port. Mail captures, releases and re-speeds channels
 * by changing the s_sControl rows that both paths read. s_initChannel ties the queues to their
 * semaphores before the loop begins.
 */
#include "t_uart.h"

#include <sys/syscall.h>
#include <unistd.h>

#include "dd_uart.h"
#include "h_database.h"
#include "h_memory.h"
#include "h_tick.h"
#include "h_uart.h"
#include "l_mbox.h"
#include "l_queue.h"
#include "l_sema.h"
#include "l_task.h"
#include "l_timer.h"
#include "l_utils.h"
#include "u_shutdown.h"
#include "u_uart.h"

enum { FORCED_BAUD = 4800, INIT_PERIOD_TICKS = 800, FINE_TICK_US = 200 };

// A task waiting for the first line that starts with its trigger.
typedef struct tag_CONDITIONAL_CHANNEL_LOCK {
  U8 cTriggerCharacter;
  SEMA semaNotify;
  TASK taskOwner;
  struct tag_CONDITIONAL_CHANNEL_LOCK* pNext;
} CONDITIONAL_CHANNEL_LOCK;

typedef struct tag_CHANNEL_CONTROL {
  TASK taskOwner;  // 0 = not owned; read by other tasks through T_UART_bChannelIsOwned
  U32 u32CharacterTime;
  U32 u32CurrentBaudrate;
  CONDITIONAL_CHANNEL_LOCK* pConditionalList;
  // While TRUE, bytes are dropped up to the next line end, on an owned channel too.
  BOOLEAN bFindInitialCR;
  // TRUE when the last byte was CR or LF, so the next one may open a line. In "\r\n$" the LF keeps
  // it set and '$' is still tested against the claims.
  BOOLEAN bLastCharCR;
  const BOOLEAN bHalfDuplex;
  const U32 u32InitialBaudRate;
  const QUEUE queueTransmit;
  const QUEUE queueReceive;
  const SEMA semaTransmit;
  const SEMA semaReceive;
  const U32 u32ReceiveDepth;
} CHANNEL_CONTROL;

static CHANNEL_CONTROL s_sControl[UART_PORTS] = {
    {0, 0, 0, NULL, FALSE, FALSE, FALSE, 4800, Q_TRANSMIT_UART0, Q_RECEIVE_UART0, SEMA_QUEUE_TX0, SEMA_QUEUE_RX0, 1050},
    {0, 0, 0, NULL, FALSE, FALSE, FALSE, 38400, Q_TRANSMIT_UART1, Q_RECEIVE_UART1, SEMA_QUEUE_TX1, SEMA_QUEUE_RX1, 1024},
    {0, 0, 0, NULL, FALSE, FALSE, FALSE, 38400, Q_TRANSMIT_UART2, Q_RECEIVE_UART2, SEMA_QUEUE_TX2, SEMA_QUEUE_RX2, 256},
};

// The 0 ends the list. A semaphore added here does nothing until s_dispatch has a case for it.
static const SEMA s_waitList[] = {
    SEMA_RECEIVE_RDY_UART0, SEMA_RECEIVE_RDY_UART1, SEMA_RECEIVE_RDY_UART2, SEMA_TRANSMIT_RDY_UART0,
    SEMA_TRANSMIT_RDY_UART1, SEMA_TRANSMIT_RDY_UART2, SEMA_QUEUE_TX0, SEMA_QUEUE_TX1,
    SEMA_QUEUE_TX2, SEMA_HDTX0_COMPLETE, SEMA_HDTX1_COMPLETE, SEMA_HDTX2_COMPLETE,
    SEMA_FINE_TIMER0, SEMA_FINE_TIMER1, SEMA_FINE_TIMER2, SEMA_MBOX_COM1A,
    SEMA_RECEIVE_ERROR, SEMA_UART1_RECEIVE_ERROR, SEMA_UART2_RECEIVE_ERROR, SEMA_TIMER_UART_INIT,
    0,
};

static const SEMA s_driverReceive[UART_PORTS] = {SEMA_RECEIVE_RDY_UART0, SEMA_RECEIVE_RDY_UART1, SEMA_RECEIVE_RDY_UART2};

// Received bytes are read and thrown away while this is TRUE; SEMA_TIMER_UART_INIT ends it.
static volatile BOOLEAN s_bInitPeriod = TRUE;
static BOOLEAN s_bShutdown = FALSE;
static TIMER_INFO* s_pInitTimer;
static TICKS s_initTicks = INIT_PERIOD_TICKS;

// The release store pairs with the acquire load in T_UART_bChannelIsOwned, which other tasks call.
static void s_setOwner(CHANNEL_CONTROL* c, TASK task) { __atomic_store_n(&c->taskOwner, task, __ATOMIC_RELEASE); }

static BOOLEAN s_bIsEol(U8 b) { return b == '\r' || b == '\n'; }

// ---- receive ------------------------------------------------------------------------------

// Newest claim first: on a match its task owns the channel from this byte on.
static void s_matchClaim(CHANNEL_CONTROL* c, U8 byte)
{
  for (CONDITIONAL_CHANNEL_LOCK* p = c->pConditionalList; p; p = p->pNext) {
    if (p->cTriggerCharacter != byte) continue;
    // The owner and the trigger byte are in place before the signal, so the woken task finds the
    // channel its own and the line complete from its first character.
    s_setOwner(c, p->taskOwner);
    L_QUEUE_Put(c->queueReceive, &byte);
    L_SEMA_Signal(p->semaNotify);
    return;
  }
}

static void s_receiveByte(CHANNEL_CONTROL* c, U8 byte)
{
  if (c->bFindInitialCR) {
    // The fragment before the first line end may be the tail of a line cut by the start.
    if (s_bIsEol(byte)) {
      c->bFindInitialCR = FALSE;
      c->bLastCharCR = TRUE;
    }
    return;
  }
  if (c->taskOwner != 0) L_QUEUE_Put(c->queueReceive, &byte);  // a full queue loses the byte
  else if (c->bLastCharCR) s_matchClaim(c, byte);
  c->bLastCharCR = s_bIsEol(byte);
}

// What waits is taken in runs; an owned channel's run goes to its queue in one put. An owned
// channel takes no more than its queue has room for: the rest waits in the driver's ring (and
// the device behind it) until the client's reads make room, which wakes this task again.
void T_UART_vHandleReceive(U8 u8Port)
{
  if (u8Port >= UART_PORTS) return;
  CHANNEL_CONTROL* c = &s_sControl[u8Port];
  U8 run[DD_UART_RING_SIZE];
  for (;;) {
    U32 max = sizeof run;
    // The limit applies only where the whole run will go to the queue. With 250 of 256 elements
    // held, at most 6 bytes are taken; a full queue or a failed inquiry gives 0.
    if (c->taskOwner != 0 && !c->bFindInitialCR && !s_bInitPeriod) {
      const S32 held = L_QUEUE_Inquire(c->queueReceive);
      const U32 room = held >= 0 && (U32)held < c->u32ReceiveDepth ? c->u32ReceiveDepth - (U32)held : 0;
      if (room < max) max = room;
    }
    const U32 n = max ? H_UART_u32FetchRxMany(u8Port, run, max) : 0;
    if (n == 0) return;
    if (s_bInitPeriod) continue;
    // Bytes go one at a time until the channel is owned and past its line end. For the run "\r$GP"
    // with a claim on '$', two are handled singly, the match makes an owner, and the other two go
    // in one put.
    U32 i = 0;
    while (i < n && (c->taskOwner == 0 || c->bFindInitialCR)) s_receiveByte(c, run[i++]);
    if (i == n) continue;
    L_QUEUE_PutMany(c->queueReceive, run + i, n - i);
    c->bLastCharCR = s_bIsEol(run[n - 1]);
  }
}

// ---- transmit -----------------------------------------------------------------------------

static void s_turnAround0(void) { T_UART_vHandleLineTurnAround(0); }
static void s_turnAround1(void) { T_UART_vHandleLineTurnAround(1); }
static void s_turnAround2(void) { T_UART_vHandleLineTurnAround(2); }
static void (*const s_turnArounds[UART_PORTS])(void) = {s_turnAround0, s_turnAround1, s_turnAround2};

// Long enough for the queued and the unsent bytes to leave the line.
static void s_armTurnAround(U8 u8Port)
{
  CHANNEL_CONTROL* c = &s_sControl[u8Port];
  // Time for the remaining bytes in fine-timer counts; the + 1 makes up for the division and keeps
  // it from being 0. At 2083 microseconds a character, 10 bytes give 20830 / 200 = 104, plus 1 =
  // 105 counts or 21 ms.
  S32 queued = L_QUEUE_Inquire(c->queueTransmit);
  U32 bytes = (queued > 0 ? (U32)queued : 0) + DD_UART_u32FetchTxCount(u8Port);
  H_TICK_vSetFineTimer(u8Port, c->u32CharacterTime * bytes / FINE_TICK_US + 1, s_turnArounds[u8Port]);
}

void T_UART_vHandleLineTurnAround(U8 u8Port)
{
  if (u8Port >= UART_PORTS) return;
  // Both tests are needed: the driver may have sent all it was given while more bytes wait in the
  // queue.
  if (DD_UART_bTxComplete(u8Port) && L_QUEUE_Inquire(s_sControl[u8Port].queueTransmit) == 0)
    H_UART_vSetMode(u8Port, UART_HALF_DUPLEX_RECEIVE);
  else
    s_armTurnAround(u8Port);
}

void T_UART_vHandleTransmit(U8 u8Port)
{
  if (u8Port >= UART_PORTS) return;
  CHANNEL_CONTROL* c = &s_sControl[u8Port];
  if (s_bShutdown) {
    L_QUEUE_Purge(c->queueTransmit);
    L_QUEUE_Purge(c->queueReceive);
    return;
  }
  if (L_QUEUE_Inquire(c->queueTransmit) <= 0) return;
  // The line must be switched to transmit before the first byte is written; the turn-around is
  // armed only after the last.
  if (c->bHalfDuplex) H_UART_vSetMode(u8Port, UART_HALF_DUPLEX_TRANSMIT);
  U8 run[256];
  S32 n;
  while ((n = L_QUEUE_GetMany(c->queueTransmit, run, sizeof run)) > 0) H_UART_vPutBytes(u8Port, run, (U32)n);
  if (c->bHalfDuplex) s_armTurnAround(u8Port);
}

// ---- channel set-up -----------------------------------------------------------------------

// Bytes received at the old rate are dropped with the driver's: the client reads the new
// rate's bytes only.
static void s_program(U8 u8Port, U32 u32Baud)
{
  CHANNEL_CONTROL* c = &s_sControl[u8Port];
  c->u32CurrentBaudrate = u32Baud;
  c->u32CharacterTime = H_UART_u32SetBaudRate(u8Port, u32Baud);
  L_QUEUE_Purge(c->queueReceive);
}

static void s_setUpChannel(U8 u8Port, U32 u32Baud)
{
  CHANNEL_CONTROL* c = &s_sControl[u8Port];
  c->u32CurrentBaudrate = u32Baud;
  c->u32CharacterTime = H_UART_u32Setup(u8Port, u32Baud, c->bHalfDuplex);
  // H_UART_u32Setup leaves transmit off, so a full-duplex port is opened both ways here.
  if (!c->bHalfDuplex) H_UART_vSetMode(u8Port, UART_FULL_DUPLEX);
  L_QUEUE_Purge(c->queueTransmit);
  L_QUEUE_Purge(c->queueReceive);
  c->bFindInitialCR = TRUE;
}

static void s_initChannel(U8 u8Port)
{
  CHANNEL_CONTROL* c = &s_sControl[u8Port];
  // Clients take one byte per element: the receive queues are reshaped to match.
  L_QUEUE_Define(c->queueReceive, 1, c->u32ReceiveDepth, NULL, 0);
  // QNE on the transmit queue wakes this task when a client queues output; on the receive queue it
  // signals semaReceive, which this task does not wait for.
  L_QUEUE_DefineSema(c->queueTransmit, c->semaTransmit, QNE);
  L_QUEUE_DefineSema(c->queueReceive, c->semaReceive, QNE);
  // a client's read that makes room again brings the bytes that waited for it
  L_QUEUE_DefineSema(c->queueReceive, s_driverReceive[u8Port], QNF);
  s_setUpChannel(u8Port, c->u32InitialBaudRate);
}

static void s_receiveError(U8 u8Port)
{
  // A restart at the current rate: owner and claims stay, but both queues are emptied and input is
  // dropped up to the next line end.
  if (DD_UART_u8GetRxStatus(u8Port) != 0) s_setUpChannel(u8Port, s_sControl[u8Port].u32CurrentBaudrate);
}

// ---- mail ---------------------------------------------------------------------------------

static BOOLEAN s_bHasClaim(const CHANNEL_CONTROL* c, const MSG_CAPTURE_CHANNEL* m, TASK caller)
{
  for (const CONDITIONAL_CHANNEL_LOCK* p = c->pConditionalList; p; p = p->pNext)
    if (p->cTriggerCharacter == m->byteMatchCharacter && p->semaNotify == m->semaphore && p->taskOwner == caller)
      return TRUE;
  return FALSE;
}

static BOOLEAN s_bAddClaim(CHANNEL_CONTROL* c, const MSG_CAPTURE_CHANNEL* m, TASK caller)
{
  // An owned channel without claims is taken as captured outright and accepts none; once a claim
  // is listed, more may join even while a task owns it.
  if (c->taskOwner != 0 && c->pConditionalList == NULL) return FALSE;
  // The same claim made again adds nothing: a client that re-registers after every release
  // must not grow the list.
  if (s_bHasClaim(c, m, caller)) return TRUE;
  CONDITIONAL_CHANNEL_LOCK* p = (CONDITIONAL_CHANNEL_LOCK*)H_MEMORY_pvMalloc(sizeof *p);
  p->cTriggerCharacter = m->byteMatchCharacter;
  p->semaNotify = m->semaphore;
  p->taskOwner = caller;
  // Put at the head, because s_matchClaim stops at the first match and the newest claim is to win.
  p->pNext = c->pConditionalList;
  c->pConditionalList = p;
  return TRUE;
}

static BOOLEAN s_bCapture(const MSG_CAPTURE_CHANNEL* m)
{
  if (m->uart >= UART_PORTS) return FALSE;
  CHANNEL_CONTROL* c = &s_sControl[m->uart];
  TASK caller = m->Header.msghdr.task;
  // The semaphore value picks the kind of capture: above 0 or below -1 files a claim, 0 takes the
  // channel if no other task owns it, -1 takes it even from another owner.
  if (m->semaphore > 0 || m->semaphore < -1) return s_bAddClaim(c, m, caller);
  if (m->semaphore == 0) {
    if (c->taskOwner != 0 && c->taskOwner != caller) return FALSE;
    if (c->taskOwner == caller && c->pConditionalList != NULL) return FALSE;
  }
  s_setOwner(c, caller);
  c->bFindInitialCR = FALSE;
  return TRUE;
}

static BOOLEAN s_bChangeBaud(const MSG_CHANGE_BAUD_RATE* m)
{
  if (m->uart >= UART_PORTS) return FALSE;
  CHANNEL_CONTROL* c = &s_sControl[m->uart];
  // An unowned channel may be changed by any task, an owned one only by its owner.
  if (c->taskOwner != 0 && c->taskOwner != m->Header.msghdr.task) return FALSE;
  if (m->baud_rate != c->u32CurrentBaudrate) s_program(m->uart, m->baud_rate);
  return TRUE;
}

static void s_disconnect(const MSG_DISCONNECT* m)
{
  if (m->channel >= UART_PORTS) return;
  CHANNEL_CONTROL* c = &s_sControl[m->channel];
  if (c->taskOwner == 0 || c->taskOwner != m->Header.msghdr.task) return;
  s_setOwner(c, 0);
  // A nonzero flag leaves the port at 4800 baud, otherwise it returns to its initial rate. The
  // receive queue is emptied in both cases, so the next owner gets none of this one's bytes.
  s_program(m->channel, m->flag ? (U32)FORCED_BAUD : c->u32InitialBaudRate);
  // Claims see nothing until the next line end, so a trigger in the middle of a line cannot match.
  c->bFindInitialCR = TRUE;
  c->bLastCharCR = FALSE;
}

static void s_shutdown(void)
{
  for (U8 p = 0; p < UART_PORTS; p++) {
    CHANNEL_CONTROL* c = &s_sControl[p];
    H_TICK_vSetFineTimer(p, 0, NULL);
    H_UART_vShutdown(p);
    s_setOwner(c, 0);
    while (CONDITIONAL_CHANNEL_LOCK* claim = c->pConditionalList) {
      c->pConditionalList = claim->pNext;
      H_MEMORY_vFree(claim);
    }
  }
  s_bShutdown = TRUE;
}

static void s_handleMail(GENERIC_MESSAGE* m)
{
  switch (m->Cmd) {
    case CMD_ID_CAPTURE_CHANNEL: {
      MSG_CAPTURE_CHANNEL* c = (MSG_CAPTURE_CHANNEL*)m;
      c->flag = s_bCapture(c);
      break;
    }
    case CMD_ID_CHANGE_BAUD_RATE: {
      MSG_CHANGE_BAUD_RATE* b = (MSG_CHANGE_BAUD_RATE*)m;
      b->flag = s_bChangeBaud(b);
      break;
    }
    case CMD_ID_DISCONNECT: s_disconnect((MSG_DISCONNECT*)m); break;
    case CMD_ID_SHUTDOWN: s_shutdown(); break;
    default: break;
  }
}

static void s_drainMailbox(void)
{
  while (RTXCMSG* m = L_MBOX_Receive(M_COM1A)) {
    s_handleMail((GENERIC_MESSAGE*)m);
    H_MEMORY_vDumpMail(m);
  }
}

// ---- task ---------------------------------------------------------------------------------

static void s_fatal(int line, const char* text)
{
  ERROR_error(__FILE__, line, text);
  U_RESET_vReset(FALSE, FALSE);
}

static void s_endInitPeriod(void)
{
  s_bInitPeriod = FALSE;
  if (s_pInitTimer) L_TIMER_Release(s_pInitTimer);
  s_pInitTimer = NULL;
}

static void s_dispatch(SEMA sema)
{
  switch (sema) {
    case SEMA_RECEIVE_RDY_UART0: T_UART_vHandleReceive(0); break;
    case SEMA_RECEIVE_RDY_UART1: T_UART_vHandleReceive(1); break;
    case SEMA_RECEIVE_RDY_UART2: T_UART_vHandleReceive(2); break;
    // Two semaphores per port lead here: the driver can take more, or a client has queued bytes.
    case SEMA_TRANSMIT_RDY_UART0: case SEMA_QUEUE_TX0: T_UART_vHandleTransmit(0); break;
    case SEMA_TRANSMIT_RDY_UART1: case SEMA_QUEUE_TX1: T_UART_vHandleTransmit(1); break;
    case SEMA_TRANSMIT_RDY_UART2: case SEMA_QUEUE_TX2: T_UART_vHandleTransmit(2); break;
    case SEMA_HDTX0_COMPLETE: case SEMA_FINE_TIMER0: T_UART_vHandleLineTurnAround(0); break;
    case SEMA_HDTX1_COMPLETE: case SEMA_FINE_TIMER1: T_UART_vHandleLineTurnAround(1); break;
    case SEMA_HDTX2_COMPLETE: case SEMA_FINE_TIMER2: T_UART_vHandleLineTurnAround(2); break;
    case SEMA_MBOX_COM1A: s_drainMailbox(); break;
    case SEMA_RECEIVE_ERROR: s_receiveError(0); break;
    case SEMA_UART1_RECEIVE_ERROR: s_receiveError(1); break;
    case SEMA_UART2_RECEIVE_ERROR: s_receiveError(2); break;
    case SEMA_TIMER_UART_INIT: s_endInitPeriod(); break;
    default: break;
  }
}

void T_UART_vMain(void)
{
  log_me("[%d]%s: LWP ID %ld", __LINE__, __func__, (long)syscall(SYS_gettid));
  if (H_DATABASE_bUpdateEverythingU32(FCC("TURT"), M_COM1A, P_NORMAL, D_MAILBOX, NULL, DB_NEVER_STALE))
    s_fatal(__LINE__, "Somebody else registered the UART Task Mailbox");
  for (U8 p = 0; p < UART_PORTS; p++) s_initChannel(p);
  s_pInitTimer = L_TIMER_Start(NULL, s_initTicks, 0, SEMA_TIMER_UART_INIT);
  if (!s_pInitTimer) s_fatal(__LINE__, "No TImers");
  for (;;) s_dispatch(L_SEMA_WaitMultiple(s_waitList));
}

S32 T_UART_nGetQueue(U8 u8Channel, BOOLEAN bTxNotRx)
{
  if (u8Channel >= UART_PORTS) return -1;
  return bTxNotRx ? s_sControl[u8Channel].queueTransmit : s_sControl[u8Channel].queueReceive;
}

BOOLEAN T_UART_bChannelIsOwned(U8 u8Channel)
{
  // The range is tested first, so a bad channel reads as not owned.
  return u8Channel < UART_PORTS && __atomic_load_n(&s_sControl[u8Channel].taskOwner, __ATOMIC_ACQUIRE) != 0;
}

// Takes effect only when called before T_UART_vMain starts the timer.
void T_UART_vSetInitPeriodForTest(TICKS ticks) { s_initTicks = ticks; }
