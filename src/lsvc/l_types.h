// Base types of the whole program and the identifier types of the service layer.
#pragma once

#include <cstdint>
#include <cstddef>

typedef uint8_t U8;
typedef uint16_t U16;
typedef uint32_t U32;
typedef uint64_t U64;
typedef int8_t S8;
typedef int16_t S16;
typedef int32_t S32;
typedef int64_t S64;
typedef float F32;
typedef double F64;
typedef U8 BOOLEAN;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Service-layer object numbers; each indexes a fixed table made at start.
typedef S32 TASK;      // 1..73 table tasks, 74 the first thread and helpers, 0 = caller
typedef S32 SEMA;      // 1..339, 0 ends a list
typedef S32 MBOX;      // 1..83
typedef S32 QUEUE;     // 1..13
typedef S32 MUTEX;     // 1..119
typedef S32 MAP;       // 1..8
typedef U16 PRIORITY;  // higher number = lower priority
typedef U32 TICKS;     // milliseconds of the monotonic clock
typedef S32 ERC;       // 0 or the negated LINUX_SVC_RETURN_CODES value

enum { NUM_TASKS = 73, MAINTHREAD = 74, NUM_SEMAS = 339, NUM_MBOXES = 83, NUM_QUEUES = 13,
       NUM_MUTEXES = 119, NUM_MAPS = 8 };

typedef enum {
  lsSUCCESS = 0,
  lsTIMEOUT,
  lsSEMA_INVALID,
  lsSEMA_OVERRUN,
  lsSEMA_PENDING,
  lsSEMA_DONE,
  lsSEMA_WAIT_CONFLICT,
  lsTASK_INVALID,
  lsTASK_PARAMS,
  lsTASK_MEMORY,
  lsTASK_START,
  lsNO_TIMER,
  lsTIMER_ILLEGAL,
  lsTIMER_UNINIT,
  lsTIMER_INACTIVE,
  lsNO_CLOCK,
  lsQUEUE_INVALID,
  lsQCOND_INVALID,
  lsQUEUE_NO_MEMORY,
  lsQUEUE_FULL,
  lsQUEUE_EMPTY,
  lsMUTEX_INVALID,
  lsMUTEX_BUSY,
  lsMUTEX_NESTED,
  lsMAP_INVALID,
  lsMAP_CROSSED,
  lsMAP_NO_MEMORY,
  lsMAP_NONE_AVAIL,
  lsMBOX_INVALID,
  lsCOUNT
} LINUX_SVC_RETURN_CODES;

// A settings key: four ASCII characters in memory order, the first in the low byte, so that
// FCC("SLNG") is 0x474E4C53 on every processor and a key's bytes in a file or on the wire are
// its characters in order. Keys are always written FCC("...") (never as multi-character
// literals, whose value the compiler chooses; the build refuses those).
typedef U32 FOURCHARID;
constexpr FOURCHARID FCC(const char (&k)[5])
{
  return (FOURCHARID)(U8)k[0] | (FOURCHARID)(U8)k[1] << 8 | (FOURCHARID)(U8)k[2] << 16 | (FOURCHARID)(U8)k[3] << 24;
}
#define FOURCC(a, b, c, d) \
  ((FOURCHARID)(U8)(a) | ((FOURCHARID)(U8)(b) << 8) | ((FOURCHARID)(U8)(c) << 16) | ((FOURCHARID)(U8)(d) << 24))
// Character i (0 = the first) of a key.
constexpr char FCC_cChar(FOURCHARID k, int i) { return (char)(U8)(k >> (8 * i)); }
