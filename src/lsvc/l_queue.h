// Queues, 1..13, of fixed-width elements copied by value, with semaphores on their conditions.
#pragma once

#include "l_types.h"

enum {
  Q_TRANSMIT_UART0 = 1, Q_RECEIVE_UART0 = 2, Q_TRANSMIT_UART1 = 3,
  Q_RECEIVE_UART1 = 4, Q_TRANSMIT_UART2 = 5, Q_RECEIVE_UART2 = 6,
  Q_TRANSMIT_UART3 = 7, Q_RECEIVE_UART3 = 8, Q_PING = 9,
  Q_ETHERNET_TX = 10, Q_SOUND = 11, Q_MSSBCAST_RX = 12,
  Q_JSON_MSG = 13,
};

typedef struct {
  U32 QParamWidth;  // bytes per element
  U32 QParamDepth;  // elements
} QUEUE_PARAM;

typedef enum { QNE = 0, QNF = 1, QF = 2, QE = 3, QCOND_COUNT = 4 } QUEUE_CONDITION;

// Queue names, index = number (0 empty).
extern const char* const str_queues[NUM_QUEUES + 1];

ERC QUEUE_Init(void);
// New shape. With a buffer, count elements are taken as present; without one the queue
// allocates width x depth bytes (reusing its own buffer when large enough) and starts empty.
ERC L_QUEUE_Define(QUEUE queue, U32 width, U32 depth, void* buffer, U32 count);
ERC L_QUEUE_Put(QUEUE queue, const void* element);
ERC L_QUEUE_PutWait(QUEUE queue, const void* element);
ERC L_QUEUE_PutWaitTicks(QUEUE queue, const void* element, TICKS ticks);
ERC L_QUEUE_PutWaitSeconds(QUEUE queue, const void* element, U32 seconds);
ERC L_QUEUE_Get(QUEUE queue, void* element);
ERC L_QUEUE_GetWait(QUEUE queue, void* element);
ERC L_QUEUE_GetWaitTicks(QUEUE queue, void* element, TICKS ticks);
ERC L_QUEUE_GetWaitSeconds(QUEUE queue, void* element, U32 seconds);
// Up to maxCount elements that wait, without waiting, in one hold of the queue (a reader of a
// burst pays one lock for it): the number taken, 0 when empty, or a negative code.
S32 L_QUEUE_GetMany(QUEUE queue, void* elements, U32 maxCount);
// Up to count elements put without waiting, in one hold of the queue and with one wake of its
// readers (a writer of a burst pays one lock and one wake for it): the number put, 0 when full,
// or a negative code.
S32 L_QUEUE_PutMany(QUEUE queue, const void* elements, U32 count);
ERC L_QUEUE_Purge(QUEUE queue);
// condition is a QUEUE_CONDITION; above 3 gives -lsQCOND_INVALID.
ERC L_QUEUE_DefineSema(QUEUE queue, SEMA sema, U32 condition);
// Number of elements held, or a negative code.
S32 L_QUEUE_Inquire(QUEUE queue);
void L_QUEUE_Debug(void);
