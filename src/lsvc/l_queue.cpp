// Queues of fixed-width elements in ring buffers, made on first use, with semaphores on the
// conditions not empty, not full, full and empty.
#include "l_queue.h"

#include <errno.h>
#include <pthread.h>
#include <stdlib.h>
#include <string.h>

#include "l_lock.h"
#include "l_sema.h"
#include "l_task.h"
#include "l_timer.h"
#include "l_utils.h"

static const QUEUE_PARAM s_queueParams[NUM_QUEUES] = {
  {1, 128},  // Q_TRANSMIT_UART0
  {2, 1050},  // Q_RECEIVE_UART0
  {1, 256},  // Q_TRANSMIT_UART1
  {2, 1024},  // Q_RECEIVE_UART1
  {1, 128},  // Q_TRANSMIT_UART2
  {2, 256},  // Q_RECEIVE_UART2
  {1, 128},  // Q_TRANSMIT_UART3
  {2, 128},  // Q_RECEIVE_UART3
  {2, 64},  // Q_PING
  {4, 256},  // Q_ETHERNET_TX
  {2, 16},  // Q_SOUND
  {2, 1024},  // Q_MSSBCAST_RX
  {(U32)sizeof(void*), 200},  // Q_JSON_MSG: one record pointer
};

struct QUEUE_INFO {
  QUEUE_PARAM QueueParam;
  U8* ptrQueueBase;
  U8* ptrQueueEnd;
  U32 QueueCount;
  U8* ptrQueuePut;
  U8* ptrQueueGet;
  U8* ptrQueueCreated;  // a buffer the queue allocated itself
  size_t sizQueueCreated;
  SEMA QueueSemas[QCOND_COUNT];
  pthread_mutex_t QueueMutex;  // recursive
  pthread_condattr_t QueueCondAttr;
  pthread_cond_t QueueCond;  // on CLOCK_MONOTONIC, for blocking puts and gets
};

enum QueueWait { QWAIT_NONE, QWAIT_FOREVER, QWAIT_UNTIL };

static QUEUE_INFO* s_rows;  // index = number; 0 unused

static QUEUE_INFO* s_row(QUEUE queue)
{
  QUEUE_INFO* rows = __atomic_load_n(&s_rows, __ATOMIC_ACQUIRE);
  return rows != nullptr && queue >= 1 && queue <= NUM_QUEUES ? &rows[queue] : nullptr;
}

static void s_initRow(QUEUE_INFO* row, const QUEUE_PARAM& param)
{
  row->QueueParam = param;
  L_LOCK_vInit(&row->QueueMutex, true);
  pthread_condattr_init(&row->QueueCondAttr);
  pthread_condattr_setclock(&row->QueueCondAttr, CLOCK_MONOTONIC);
  pthread_cond_init(&row->QueueCond, &row->QueueCondAttr);
}

ERC QUEUE_Init(void)
{
  if (__atomic_load_n(&s_rows, __ATOMIC_ACQUIRE) != nullptr) return 0;
  QUEUE_INFO* rows = new QUEUE_INFO[NUM_QUEUES + 1]();
  for (int i = 1; i <= NUM_QUEUES; i++) s_initRow(&rows[i], s_queueParams[i - 1]);
  __atomic_store_n(&s_rows, rows, __ATOMIC_RELEASE);
  return 0;
}

static void s_signal(const QUEUE_INFO* row, int condition)
{
  if (row->QueueSemas[condition] > 0) L_SEMA_Signal(row->QueueSemas[condition]);
}

// Sets the ring over base; count elements are taken as already present. Called with the mutex held.
static void s_shape(QUEUE_INFO* row, U32 width, U32 depth, U8* base, U32 count)
{
  row->QueueParam.QParamWidth = width;
  row->QueueParam.QParamDepth = depth;
  row->ptrQueueBase = base;
  row->ptrQueueEnd = base + (size_t)width * depth;
  row->QueueCount = count;
  row->ptrQueueGet = base;
  row->ptrQueuePut = count == depth ? base : base + (size_t)width * count;
  pthread_cond_broadcast(&row->QueueCond);
}

static ERC s_defineOwn(QUEUE_INFO* row, U32 width, U32 depth)
{
  size_t size = (size_t)width * depth;
  if (row->ptrQueueCreated == nullptr || row->sizQueueCreated < size) {
    free(row->ptrQueueCreated);
    row->ptrQueueCreated = (U8*)malloc(size);
    row->sizQueueCreated = row->ptrQueueCreated ? size : 0;
  }
  if (row->ptrQueueCreated == nullptr) {
    row->ptrQueueBase = row->ptrQueueEnd = row->ptrQueuePut = row->ptrQueueGet = nullptr;
    row->QueueCount = 0;
    return -lsQUEUE_NO_MEMORY;
  }
  s_shape(row, width, depth, row->ptrQueueCreated, 0);
  return 0;
}

ERC L_QUEUE_Define(QUEUE queue, U32 width, U32 depth, void* buffer, U32 count)
{
  QUEUE_INFO* row = s_row(queue);
  if (row == nullptr || width == 0 || depth == 0 || (buffer != nullptr && count > depth)) return -lsQUEUE_INVALID;
  L_LOCK_vLock(&row->QueueMutex);
  ERC rc = 0;
  if (buffer != nullptr) {
    free(row->ptrQueueCreated);
    row->ptrQueueCreated = nullptr;
    row->sizQueueCreated = 0;
    s_shape(row, width, depth, (U8*)buffer, count);
  } else {
    rc = s_defineOwn(row, width, depth);
  }
  pthread_mutex_unlock(&row->QueueMutex);
  return rc;
}

// First use: the queue's own buffer of its constant shape. Called with the mutex held.
static bool s_ready(QUEUE_INFO* row)
{
  if (row->ptrQueueBase != nullptr) return true;
  return s_defineOwn(row, row->QueueParam.QParamWidth, row->QueueParam.QParamDepth) == 0;
}

static U8* s_advance(const QUEUE_INFO* row, U8* at)
{
  at += row->QueueParam.QParamWidth;
  return at >= row->ptrQueueEnd ? row->ptrQueueBase : at;
}

static ERC s_tryPut(QUEUE_INFO* row, const void* element)
{
  if (row->QueueCount >= row->QueueParam.QParamDepth) return -lsQUEUE_FULL;
  memcpy(row->ptrQueuePut, element, row->QueueParam.QParamWidth);
  row->ptrQueuePut = s_advance(row, row->ptrQueuePut);
  row->QueueCount++;
  s_signal(row, QNE);
  if (row->QueueCount == row->QueueParam.QParamDepth) s_signal(row, QF);
  pthread_cond_broadcast(&row->QueueCond);
  return 0;
}

static ERC s_tryGet(QUEUE_INFO* row, void* element)
{
  if (row->QueueCount == 0) return -lsQUEUE_EMPTY;
  bool wasFull = row->QueueCount >= row->QueueParam.QParamDepth;
  memcpy(element, row->ptrQueueGet, row->QueueParam.QParamWidth);
  row->ptrQueueGet = s_advance(row, row->ptrQueueGet);
  row->QueueCount--;
  if (wasFull) s_signal(row, QNF);
  if (row->QueueCount == 0) s_signal(row, QE);
  pthread_cond_broadcast(&row->QueueCond);
  return 0;
}

typedef ERC (*QueueOp)(QUEUE_INFO*, void*);
static ERC s_putOp(QUEUE_INFO* row, void* element) { return s_tryPut(row, element); }
static ERC s_getOp(QUEUE_INFO* row, void* element) { return s_tryGet(row, element); }

// Tries the operation and, for the blocking forms, waits on the queue condition between tries.
static ERC s_run(QUEUE queue, void* element, QueueOp op, ERC failure, QueueWait wait, const struct timespec* deadline)
{
  QUEUE_INFO* row = s_row(queue);
  if (row == nullptr || element == nullptr) return -lsQUEUE_INVALID;
  if (wait != QWAIT_NONE) L_TASK_vEndPoint();
  L_LOCK_vLock(&row->QueueMutex);
  if (!s_ready(row)) {
    pthread_mutex_unlock(&row->QueueMutex);
    return -lsQUEUE_INVALID;
  }
  ERC rc = op(row, element);
  if (rc == failure && wait != QWAIT_NONE) {
    L_TASK_Deactivate();
    int w = 0;
    while (rc == failure && w != ETIMEDOUT) {
      w = L_TASK_iWaitCond(&row->QueueCond, &row->QueueMutex, wait == QWAIT_UNTIL ? deadline : nullptr);
      w = L_LOCK_iRecover(&row->QueueMutex, w);
      if (s_ready(row)) rc = op(row, element);
    }
    L_TASK_Activate();
  }
  pthread_mutex_unlock(&row->QueueMutex);
  return rc;
}

static ERC s_runTicks(QUEUE queue, void* element, QueueOp op, ERC failure, TICKS ticks)
{
  struct timespec deadline;
  L_CLOCK_PrepTimeoutTicks(&deadline, ticks);
  return s_run(queue, element, op, failure, QWAIT_UNTIL, &deadline);
}

static ERC s_runSeconds(QUEUE queue, void* element, QueueOp op, ERC failure, U32 seconds)
{
  struct timespec deadline;
  L_CLOCK_PrepTimeoutSeconds(&deadline, seconds);
  return s_run(queue, element, op, failure, QWAIT_UNTIL, &deadline);
}

// Puts never write through element; the cast only lets puts and gets share one driver.
ERC L_QUEUE_Put(QUEUE queue, const void* element)
{
  return s_run(queue, (void*)element, s_putOp, -lsQUEUE_FULL, QWAIT_NONE, nullptr);
}

ERC L_QUEUE_PutWait(QUEUE queue, const void* element)
{
  return s_run(queue, (void*)element, s_putOp, -lsQUEUE_FULL, QWAIT_FOREVER, nullptr);
}

ERC L_QUEUE_PutWaitTicks(QUEUE queue, const void* element, TICKS ticks)
{
  return s_runTicks(queue, (void*)element, s_putOp, -lsQUEUE_FULL, ticks);
}

ERC L_QUEUE_PutWaitSeconds(QUEUE queue, const void* element, U32 seconds)
{
  return s_runSeconds(queue, (void*)element, s_putOp, -lsQUEUE_FULL, seconds);
}

ERC L_QUEUE_Get(QUEUE queue, void* element)
{
  return s_run(queue, element, s_getOp, -lsQUEUE_EMPTY, QWAIT_NONE, nullptr);
}

ERC L_QUEUE_GetWait(QUEUE queue, void* element)
{
  return s_run(queue, element, s_getOp, -lsQUEUE_EMPTY, QWAIT_FOREVER, nullptr);
}

ERC L_QUEUE_GetWaitTicks(QUEUE queue, void* element, TICKS ticks)
{
  return s_runTicks(queue, element, s_getOp, -lsQUEUE_EMPTY, ticks);
}

ERC L_QUEUE_GetWaitSeconds(QUEUE queue, void* element, U32 seconds)
{
  return s_runSeconds(queue, element, s_getOp, -lsQUEUE_EMPTY, seconds);
}

S32 L_QUEUE_GetMany(QUEUE queue, void* elements, U32 maxCount)
{
  QUEUE_INFO* row = s_row(queue);
  if (row == nullptr || (elements == nullptr && maxCount > 0)) return -lsQUEUE_INVALID;
  L_LOCK_vLock(&row->QueueMutex);
  if (!s_ready(row)) {
    pthread_mutex_unlock(&row->QueueMutex);
    return -lsQUEUE_INVALID;
  }
  // the conditions as single gets would signal them, and one wake of the waiters for the burst
  const U32 width = row->QueueParam.QParamWidth;
  const bool wasFull = row->QueueCount >= row->QueueParam.QParamDepth;
  const U32 n = maxCount < row->QueueCount ? maxCount : row->QueueCount;
  U8* out = (U8*)elements;
  for (U32 i = 0; i < n; i++) {
    memcpy(out + (size_t)i * width, row->ptrQueueGet, width);
    row->ptrQueueGet = s_advance(row, row->ptrQueueGet);
  }
  row->QueueCount -= n;
  if (n) {
    if (wasFull) s_signal(row, QNF);
    if (row->QueueCount == 0) s_signal(row, QE);
    pthread_cond_broadcast(&row->QueueCond);
  }
  pthread_mutex_unlock(&row->QueueMutex);
  return (S32)n;
}

S32 L_QUEUE_PutMany(QUEUE queue, const void* elements, U32 count)
{
  QUEUE_INFO* row = s_row(queue);
  if (row == nullptr || (elements == nullptr && count > 0)) return -lsQUEUE_INVALID;
  L_LOCK_vLock(&row->QueueMutex);
  if (!s_ready(row)) {
    pthread_mutex_unlock(&row->QueueMutex);
    return -lsQUEUE_INVALID;
  }
  const U32 width = row->QueueParam.QParamWidth, room = row->QueueParam.QParamDepth - row->QueueCount;
  const U32 n = count < room ? count : room;
  const U8* in = (const U8*)elements;
  for (U32 i = 0; i < n; i++) {
    memcpy(row->ptrQueuePut, in + (size_t)i * width, width);
    row->ptrQueuePut = s_advance(row, row->ptrQueuePut);
  }
  row->QueueCount += n;
  if (n) {
    s_signal(row, QNE);
    if (row->QueueCount == row->QueueParam.QParamDepth) s_signal(row, QF);
    pthread_cond_broadcast(&row->QueueCond);
  }
  pthread_mutex_unlock(&row->QueueMutex);
  return (S32)n;
}

ERC L_QUEUE_Purge(QUEUE queue)
{
  QUEUE_INFO* row = s_row(queue);
  if (row == nullptr) return -lsQUEUE_INVALID;
  L_LOCK_vLock(&row->QueueMutex);
  if (row->QueueCount != 0) {
    bool wasFull = row->QueueCount >= row->QueueParam.QParamDepth;
    row->QueueCount = 0;
    row->ptrQueueGet = row->ptrQueuePut;
    if (wasFull) s_signal(row, QNF);
    s_signal(row, QE);
    pthread_cond_broadcast(&row->QueueCond);
  }
  pthread_mutex_unlock(&row->QueueMutex);
  return 0;
}

ERC L_QUEUE_DefineSema(QUEUE queue, SEMA sema, U32 condition)
{
  QUEUE_INFO* row = s_row(queue);
  if (row == nullptr) return -lsQUEUE_INVALID;
  if (condition >= QCOND_COUNT) return -lsQCOND_INVALID;
  if (sema < 0 || sema > NUM_SEMAS) return -lsSEMA_INVALID;
  L_LOCK_vLock(&row->QueueMutex);
  row->QueueSemas[condition] = sema;
  pthread_mutex_unlock(&row->QueueMutex);
  return 0;
}

S32 L_QUEUE_Inquire(QUEUE queue)
{
  QUEUE_INFO* row = s_row(queue);
  if (row == nullptr) return -lsQUEUE_INVALID;
  L_LOCK_vLock(&row->QueueMutex);
  S32 count = (S32)row->QueueCount;
  pthread_mutex_unlock(&row->QueueMutex);
  return count;
}

void L_QUEUE_Debug(void)
{
  QUEUE_INFO* rows = __atomic_load_n(&s_rows, __ATOMIC_ACQUIRE);
  log_me("queue information (%d total)", rows ? NUM_QUEUES : 0);
  for (int i = 1; rows != nullptr && i <= NUM_QUEUES; i++) {
    const QUEUE_INFO* r = &rows[i];
    log_me("  %02d %s: width %d depth %d count %d QNE %d QNF %d QF %d QE %d mutex.lock %d", i, str_queues[i],
           (int)r->QueueParam.QParamWidth, (int)r->QueueParam.QParamDepth, (int)r->QueueCount,
           (int)r->QueueSemas[QNE], (int)r->QueueSemas[QNF], (int)r->QueueSemas[QF], (int)r->QueueSemas[QE],
           r->QueueMutex.__data.__lock);
  }
}
