// Card files read and written in whole blocks: a command interface over controls the caller
// keeps (snapshots, thumbnails, recording indexes) and a stream interface that allocates its
// control. Paths are board paths; every call answers a control without buffer with its
// failure value and touches nothing. Write errors show only in the results: nothing retries.
#pragma once

#include "h_fs.h"
#include "l_types.h"

enum { MMC_BUFFER_DEFAULT_BYTES = 4096 };

typedef struct {
  char* pcBuffer;  // none while closed or not set up
  char* pcCurrentPointer;
  FS_FILE* pFile;  // the stream interface's file
  // Command interface: unread bytes (read) or free bytes (write) of the buffer. Stream
  // interface: unread bytes (read) or filled bytes (write).
  int numCount;
  int numBufferSize;
  U8 u8ModeFlags;  // stream interface: 1 read, 2 write, 4 append
  BOOLEAN bAllocated;
} BUFFERED_IO_CONTROL;

typedef enum {
  INITIALIZE_READ = 1,
  INITIALIZE_WRITE = 2,
  BUFFERED_READ = 3,
  BUFFERED_WRITE = 4,
  CLOSE_READ = 5,
  CLOSE_WRITE = 6,
} BUFFERED_IO_COMMAND;

// Initialising commands take pData as the buffer (or none: numByteCount bytes are allocated,
// 4096 when 0); reads and writes take the data and its count. Never blocks beyond the file's
// own reads and writes.
BOOLEAN U_MMC_bBufferedIO(BUFFERED_IO_COMMAND eCommand, BUFFERED_IO_CONTROL* pIoControl, char* pData,
                          int numByteCount, FS_FILE* pFile);

// A new control over the board path, or none for a mode other than "r", "rb", "w", "wb", "a",
// "ab" or a file that cannot be opened. pBuffer (not owned) or an allocated one of
// nBufferLength bytes (4096 when 0).
BUFFERED_IO_CONTROL* U_MMC_psBufferedOpen(const char* pcName, const char* pcMode, char* pBuffer, int nBufferLength);
int U_MMC_nBufferedRead(void* pBuffer, int nSize, BUFFERED_IO_CONTROL* pIoControl);
int U_MMC_nBufferedWrite(const U8* pBuffer, int nSize, BUFFERED_IO_CONTROL* pIoControl);
int U_MMC_nBufferedTell(BUFFERED_IO_CONTROL* pIoControl);
// Read mode only; nOrigin 0 start, 1 current position, 2 end: 0, or -1.
int U_MMC_nBufferedSeek(BUFFERED_IO_CONTROL* pIoControl, int nOffset, int nOrigin);
int U_MMC_nBufferedFlush(BUFFERED_IO_CONTROL* pIoControl);
// Writes what is filled, frees the control: the file's close result, or -1.
int U_MMC_nBufferedClose(BUFFERED_IO_CONTROL* pIoControl);
