// Serial-port driver: ports 0 to 2 as Linux serial devices in raw mode, each with a reader
// thread that fills a 256-byte receive ring with what each read of the device gives and signals
// the port's receive semaphore per read (a burst costs one read and one wake, not one a byte).
// A port whose device cannot be opened stays closed: reads give nothing, sends are skipped.
#pragma once

#include "l_types.h"

enum { DD_UART_PORTS = 3, DD_UART_RING_SIZE = 256 };

// Opens the port's device (board path mapped by the platform) if not open, sets raw mode
// and starts its reader thread when none runs. Ports above 2 are ignored.
void DD_UART_vInit(U8 u8Port);
// Only 300, 1200, 2400, 4800, 9600, 19200, 38400, 57600 and 115200 baud; any other rate
// leaves the line as it is. A change drops what was received and not yet taken.
void DD_UART_vChangeBaudRate(U8 u8Port, U32 u32Baud);
// Transmit enable is kept by the driver; receive enable is the line's CREAD flag.
void DD_UART_vTxRxEnable(U8 u8Port, BOOLEAN bTxEnable, BOOLEAN bRxEnable);
// Writes one byte when transmit is enabled and the device is open.
void DD_UART_vSendByte(U8 u8Port, U8 u8Byte);
// Writes the bytes when transmit is enabled and the device is open, in as few writes as it takes.
void DD_UART_vSendBytes(U8 u8Port, const U8* pu8Bytes, U32 u32Count);
// The next received byte; 255 when none is waiting or the port is bad.
U8 DD_UART_u8Getch(U8 u8Port);
// Up to u32Max received bytes that wait, in order: how many were taken.
U32 DD_UART_u32GetMany(U8 u8Port, U8* pu8Bytes, U32 u32Max);
BOOLEAN DD_UART_bRxCharAvail(U8 u8Port);
// Bytes still in the device's output queue; 0 when closed.
U32 DD_UART_u32FetchTxCount(U8 u8Port);
BOOLEAN DD_UART_bIsTxShifterEmpty(U8 u8Port);
BOOLEAN DD_UART_bTxComplete(U8 u8Port);
// Stops the reader thread, closes the device and marks the port closed.
void DD_UART_vKill(U8 u8Port);

// Constant answers of this driver.
BOOLEAN DD_UART_bTxBufferEmpty(U8 u8Port);
U8 DD_UART_u8GetRxStatus(U8 u8Port);
U32 DD_UART_u32ReadReceiveError(U8 u8Port);
BOOLEAN DD_UART_bIsRxIntEnabled(U8 u8Port);

// TRUE while the port's device is open.
BOOLEAN DD_UART_bIsOpen(U8 u8Port);
