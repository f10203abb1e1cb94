/*
 * Puts port set-up, direction control and byte transfer on top of the DD_UART driver, adding
 * character times and a wait before sending.
 */
#include "h_uart.h"

#include "dd_uart.h"

U32 H_UART_u32CharacterTime(U32 u32Baud)
{
  // 9600 baud gives 1000000 / 960 = 1041 microseconds; below 10 baud the inner division would
  // yield a zero divisor.
  return u32Baud < 10 ? 0 : 1000000u / (u32Baud / 10);
}

U32 H_UART_u32Setup(U8 u8Port, U32 u32Baud, BOOLEAN bHalfDuplex)
{
  (void)bHalfDuplex;  // both directions share the line either way; the mode decides
  if (u8Port >= DD_UART_PORTS) return 0;
  DD_UART_vInit(u8Port);
  // A rate of 0 leaves the one set by the initialisation.
  if (u32Baud != 0) DD_UART_vChangeBaudRate(u8Port, u32Baud);
  // The port starts out receiving only; H_UART_vSetMode must enable transmission.
  DD_UART_vTxRxEnable(u8Port, FALSE, TRUE);
  return H_UART_u32CharacterTime(u32Baud);
}

U32 H_UART_u32SetBaudRate(U8 u8Port, U32 u32Baud)
{
  if (u32Baud == 0) return 0;
  DD_UART_vChangeBaudRate(u8Port, u32Baud);
  return H_UART_u32CharacterTime(u32Baud);
}

void H_UART_vSetMode(U8 u8Port, UART_MODE eMode)
{
  // A mode outside the three named here turns both directions off.
  BOOLEAN bTx = eMode == UART_HALF_DUPLEX_TRANSMIT || eMode == UART_FULL_DUPLEX;
  BOOLEAN bRx = eMode == UART_HALF_DUPLEX_RECEIVE || eMode == UART_FULL_DUPLEX;
  DD_UART_vTxRxEnable(u8Port, bTx, bRx);
}

void H_UART_vPutChar(U8 u8Port, U8 u8Byte)
{
  while (!DD_UART_bTxBufferEmpty(u8Port)) {
  }
  DD_UART_vSendByte(u8Port, u8Byte);
}

void H_UART_vPutBytes(U8 u8Port, const U8* pu8Bytes, U32 u32Count)
{
  // Waits once for the whole block, spinning until the buffer is empty.
  while (!DD_UART_bTxBufferEmpty(u8Port)) {
  }
  DD_UART_vSendBytes(u8Port, pu8Bytes, u32Count);
}

U16 H_UART_u16FetchRx(U8 u8Port) { return DD_UART_u8Getch(u8Port); }
U32 H_UART_u32FetchRxMany(U8 u8Port, U8* pu8Bytes, U32 u32Max) { return DD_UART_u32GetMany(u8Port, pu8Bytes, u32Max); }

void H_UART_vShutdown(U8 u8Port) { DD_UART_vKill(u8Port); }
