// Card file access of the lake-map library: timed open, seek, read and close, a table of the
// card files opened (by key: the file name without directory and extension, lower-cased) and
// one read buffer that serves repeated reads of the same file, offset and length from memory.
// A stream opened through the table (db_fopen2) keeps a logical position in its slot; a stream
// opened plainly (db_fopen) is read and positioned on the stream itself. Not locked.
#pragma once

#include <stdio.h>

#include "l_types.h"

enum { TVM_MAX_FILES = 32, TVM_READ_INDEX_ENTRIES = 1024, TVM_READ_TAGS = 36, TVM_KEY_LEN = 10,
       TVM_PATH_LEN = 128 };

// The read buffer's size in bytes (0: buffering off); set by the card's parameters.
extern S32 READ_BUFFER_SIZE;
// The open card's directory (ending in its separator) and its two-letter map file prefix.
extern char TVMPath[TVM_PATH_LEN];
extern char MapPrefix[4];
// The library's debug flag: timings are kept only while it is set.
extern S32 Dbug;

// release != 0: frees the buffer and its index and empties the file table; 0: allocates them on
// the first open after a release.
void InitReadBuffer(int release);
FILE* db_fopen2(const char* path, const char* mode);
// Bytes placed in buffer (0 at the end of the file, negative on a seek error); slot -1 reads
// the stream as it stands.
int BufferedRead(FILE* file, int slot, int length, void* buffer);
int ClearReadBuffer(int release, int keptSlot);
// Empties the buffer and the file table without freeing them (after an abort).
void TVMEmptyReadBuffer(void);
void SortFileTimes(void);
int FileNotInOrd(int slot);
int db_fread2(void* buffer, int tag, int length, FILE* file, int buffered);
U32 GetClockTicks(void);
void* tk_malloc(unsigned size);
void TVMTrace(const char* text);
void TVMErrorTrace(const char* text);
void TVMSelectMap(const char* prefix);
// 1 and the card name (at most size - 1 characters) when directory + "setup.bin" reads; else
// 0 and an empty name.
int TVMGetCardName(const char* directory, char* name, int size);
// Writes "path" + "name" to out (TVM_PATH_LEN bytes); 0 when it would not fit.
int TVMMakePath(char* out, const char* directory, const char* name);

FILE* db_fopen(const char* path, const char* mode);
long db_ftell(FILE* file);
int db_fseek(FILE* file, long offset, int whence);
int db_fread(void* buffer, int tag, int length, FILE* file);
int db_fclose(FILE* file);
// The length of a file opened through the table (-1 for a plain stream).
long TVMFileLength(FILE* file);

// Counters of the file activity, shown by the debug overlay.
typedef struct {
  S32 nOpenFiles, numopen, maxopentime, numseek, maxseektime, numreads, totread, totreadtime;
  S32 actualRead;
  S32 readloc[TVM_READ_TAGS], readtim[TVM_READ_TAGS];
  S32 filecnt[TVM_MAX_FILES + 1], filetim[TVM_MAX_FILES + 1];
  S32 ord[8];
} TVM_FILE_STATS;
const TVM_FILE_STATS* TVMFileStats(void);
void TVMResetFileStats(void);
// The file table as it stands: slot count, the current slot, a slot's key and position.
U32 TVMNumOpenedFiles(void);
int TVMCurrentOpenFile(void);
const char* TVMOpenedFileName(int slot);
S32 TVMFilePos(int slot);
int TVMReadBufferEntries(void);
