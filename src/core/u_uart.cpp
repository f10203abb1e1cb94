#include "u_uart.h"

#include <string.h>

#include "h_database.h"
#include "h_memory.h"
#include "l_queue.h"
#include "l_task.h"
#include "t_uart.h"

static BOOLEAN s_bFindMailbox(MBOX* pMbox)
{
  U32 mbox = 0;
  if (!H_DATABASE_bFetchU32(FCC("TURT"), &mbox, NULL, NULL) || mbox == 0) return FALSE;
  *pMbox = (MBOX)mbox;
  return TRUE;
}

// A zeroed record of size bytes with its command, or none when the task cannot be reached.
static void* s_pvNewMail(U8 u8Port, CMD_ID cmd, size_t size, MBOX* pMbox)
{
  if (u8Port >= UART_PORTS || !s_bFindMailbox(pMbox)) return NULL;
  GENERIC_MESSAGE* m = (GENERIC_MESSAGE*)H_MEMORY_pvMalloc(size);
  memset(m, 0, size);
  m->Cmd = cmd;
  return m;
}

static BOOLEAN s_bSend(MBOX mbox, void* mail)
{
  L_MBOX_Send(mbox, (RTXCMSG*)mail, NORMAL_PRIORITY, 0);
  return TRUE;
}

static BOOLEAN s_bCapture(U8 u8Port, U8 byteMatchChar, SEMA semaphore)
{
  MBOX mbox;
  MSG_CAPTURE_CHANNEL* m = (MSG_CAPTURE_CHANNEL*)s_pvNewMail(u8Port, CMD_ID_CAPTURE_CHANNEL, sizeof *m, &mbox);
  if (!m) return FALSE;
  m->uart = u8Port;
  m->byteMatchCharacter = byteMatchChar;
  m->semaphore = semaphore;
  return s_bSend(mbox, m);
}

BOOLEAN U_UART_bAllocateChannel(U8 u8Port) { return s_bCapture(u8Port, 0, 0); }

BOOLEAN U_UART_bRegisterForChannel(U8 u8Port, U8 byteMatchChar, SEMA semaphore)
{
  return s_bCapture(u8Port, byteMatchChar, semaphore);
}

BOOLEAN U_UART_bReleaseChannel(U8 u8Port, BOOLEAN bForce4800)
{
  MBOX mbox;
  MSG_DISCONNECT* m = (MSG_DISCONNECT*)s_pvNewMail(u8Port, CMD_ID_DISCONNECT, sizeof *m, &mbox);
  if (!m) return FALSE;
  m->channel = u8Port;
  m->flag = bForce4800;
  return s_bSend(mbox, m);
}

BOOLEAN U_UART_bChangeBaudRate(U8 u8Port, U32 u32BaudRate)
{
  MBOX mbox;
  MSG_CHANGE_BAUD_RATE* m = (MSG_CHANGE_BAUD_RATE*)s_pvNewMail(u8Port, CMD_ID_CHANGE_BAUD_RATE, sizeof *m, &mbox);
  if (!m) return FALSE;
  m->uart = u8Port;
  m->baud_rate = u32BaudRate;
  return s_bSend(mbox, m);
}

BOOLEAN U_UART_bChangeBaudRateWait(U8 u8Port, U32 u32BaudRate, SEMA ackSema, TICKS ticks)
{
  MBOX mbox;
  MSG_CHANGE_BAUD_RATE* m = (MSG_CHANGE_BAUD_RATE*)s_pvNewMail(u8Port, CMD_ID_CHANGE_BAUD_RATE, sizeof *m, &mbox);
  if (!m) return FALSE;
  m->uart = u8Port;
  m->baud_rate = u32BaudRate;
  if (L_MBOX_SendWaitTicks(mbox, (RTXCMSG*)m, NORMAL_PRIORITY, ackSema, ticks) != 0) return FALSE;  // the mail is still the task's
  const BOOLEAN changed = m->flag;
  H_MEMORY_vFree(m);
  return changed;
}

// Every task shares one time-sharing priority, so waiting for room in the queue is what lets
// the UART task drain it; the UART task itself drains the queue in place.
static void s_putByte(U8 u8Port, QUEUE queue, U8 byte)
{
  while (L_QUEUE_Put(queue, &byte) == -lsQUEUE_FULL) {
    if (L_TASK_GetID(0) == UARTTASK) T_UART_vHandleTransmit(u8Port);
    else if (L_QUEUE_PutWait(queue, &byte) != -lsQUEUE_FULL) return;
  }
}

BOOLEAN U_UART_bTransmitData(U8 u8Port, const void* pcData, S32 nSize)
{
  S32 queue = T_UART_nGetQueue(u8Port, TRUE);
  if (queue < 0) return FALSE;
  const U8* p = (const U8*)pcData;
  for (S32 i = 0; i < nSize; i++) s_putByte(u8Port, queue, p[i]);
  return TRUE;
}
