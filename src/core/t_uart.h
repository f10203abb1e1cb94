// The UART task (task 2, mailbox 2 under 'TURT'): owns the three serial channels, moves
// received bytes into each channel's receive queue for the task that owns the channel,
// drains the transmit queues to the lines, hands channels to tasks by allocation or by the
// first character of a line, and changes line speeds. Clients use the calls of u_uart.h.
#pragma once

#include "l_types.h"

void T_UART_vMain(void);
// The channel's transmit (TRUE) or receive queue; -1 above port 2.
S32 T_UART_nGetQueue(U8 u8Channel, BOOLEAN bTxNotRx);
BOOLEAN T_UART_bChannelIsOwned(U8 u8Channel);
// Drains the transmit queue to the line (after shutdown: empties both queues).
void T_UART_vHandleTransmit(U8 u8Port);
void T_UART_vHandleReceive(U8 u8Port);
// Switches a half-duplex channel back to receive once its output is sent, else waits again.
void T_UART_vHandleLineTurnAround(U8 u8Port);

// Tests only: how long received bytes are thrown away after the start (800 ms).
void T_UART_vSetInitPeriodForTest(TICKS ticks);
