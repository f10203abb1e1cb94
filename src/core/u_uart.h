// Client calls of the serial ports: claiming, releasing and reprogramming a channel by mail
// to the UART task, and sending bytes through the channel's transmit queue. A client reads
// its input from the channel's receive queue (T_UART_nGetQueue with FALSE), one byte per
// element, and waits on that queue's semaphore.
#pragma once

#include "l_mbox.h"
#include "l_types.h"

enum { UART_PORTS = 3 };

// CMD_ID_CAPTURE_CHANNEL. semaphore 0: take the channel now; -1: take it whoever holds it;
// otherwise take it with the first line that starts with byteMatchCharacter, then signal it.
typedef struct {
  GENERIC_MESSAGE Header;
  U8 uart;
  U8 byteMatchCharacter;
  SEMA semaphore;
  BOOLEAN flag;  // result, written before the record is freed
} MSG_CAPTURE_CHANNEL;

// CMD_ID_CHANGE_BAUD_RATE
typedef struct {
  GENERIC_MESSAGE Header;
  U32 baud_rate;
  U8 uart;
  BOOLEAN flag;  // result
} MSG_CHANGE_BAUD_RATE;

// CMD_ID_DISCONNECT: flag = go back to 4800 baud rather than the channel's first rate.
typedef struct {
  GENERIC_MESSAGE Header;
  U8 channel;
  BOOLEAN flag;
} MSG_DISCONNECT;

// Each is FALSE for a port above 2 or when no UART task mailbox is published under 'TURT';
// otherwise TRUE once the mail is sent (the answer itself is not reported).
BOOLEAN U_UART_bAllocateChannel(U8 u8Port);
BOOLEAN U_UART_bRegisterForChannel(U8 u8Port, U8 byteMatchChar, SEMA semaphore);
BOOLEAN U_UART_bReleaseChannel(U8 u8Port, BOOLEAN bForce4800);
BOOLEAN U_UART_bChangeBaudRate(U8 u8Port, U32 u32BaudRate);
// The same change, waiting up to ticks for the task's acknowledgement on ackSema: TRUE once the
// task changed the rate; FALSE when it refused or did not answer in time (the mail is then
// still the task's).
BOOLEAN U_UART_bChangeBaudRateWait(U8 u8Port, U32 u32BaudRate, SEMA ackSema, TICKS ticks);
// Puts the bytes into the channel's transmit queue, waiting for room while it is full.
// FALSE only for a bad port; a size of 0 or less sends nothing.
BOOLEAN U_UART_bTransmitData(U8 u8Port, const void* pcData, S32 nSize);
