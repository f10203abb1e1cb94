// Hardware layer of the serial ports: set-up, line speed and direction over the driver.
#pragma once

#include "l_types.h"

typedef enum {
  UART_OFF = 1,
  UART_HALF_DUPLEX_RECEIVE = 2,
  UART_HALF_DUPLEX_TRANSMIT = 3,
  UART_FULL_DUPLEX = 4,
} UART_MODE;

// Microseconds per character at a baud rate (ten bits a character); 0 for a rate below 10.
U32 H_UART_u32CharacterTime(U32 u32Baud);
// Opens and configures the port, sets the baud when not 0, receive on and transmit off.
// The character time of the rate, or 0.
U32 H_UART_u32Setup(U8 u8Port, U32 u32Baud, BOOLEAN bHalfDuplex);
// The new character time; 0 for baud 0.
U32 H_UART_u32SetBaudRate(U8 u8Port, U32 u32Baud);
void H_UART_vSetMode(U8 u8Port, UART_MODE eMode);
// Waits until the driver can take a byte, then sends it.
void H_UART_vPutChar(U8 u8Port, U8 u8Byte);
// The same for a run of bytes, in as few writes of the device as it takes.
void H_UART_vPutBytes(U8 u8Port, const U8* pu8Bytes, U32 u32Count);
U16 H_UART_u16FetchRx(U8 u8Port);
// Up to u32Max received bytes that wait: how many were taken.
U32 H_UART_u32FetchRxMany(U8 u8Port, U8* pu8Bytes, U32 u32Max);
void H_UART_vShutdown(U8 u8Port);
