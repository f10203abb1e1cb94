// File-system shim: a directory iterator that hands out full paths, sizes and a directory
// attribute, a few file helpers, and a background thread that flushes the file systems a
// few seconds after files were closed, so that writers never block on a sync themselves.
// Paths are board paths ("/mnt/mmc0/..."); the shim maps them for the platform.
#pragma once

#include <dirent.h>
#include <stdio.h>

#include "l_types.h"

enum { FS_NAME_MAX = 256, FS_ATTR_DIRECTORY = 0x10, FS_ATTR_MISSING = 0xFF };

typedef struct tagKORVEL_DIRENT {
  S8 full_name[FS_NAME_MAX];  // "%s/%s" of the directory name and the entry name
  struct dirent* pDirent;
  U32 size;  // bytes; 0xFFFFFFFF for a file too large for 32 bits
  U8 attr;   // FS_ATTR_DIRECTORY or 0
} KORVEL_DIRENT;

typedef struct tagKORVEL_DIR {
  S8 name[FS_NAME_MAX];  // the path as opened
  DIR* pDir;
  KORVEL_DIRENT mdirent;
} KORVEL_DIR;
typedef KORVEL_DIR FS_DIR;
typedef FILE FS_FILE;

// None when the directory cannot be opened.
KORVEL_DIR* FS_OpenDir(const char* path);
// The next entry other than "." and ".." (valid until the next call), or none at the end or
// when an entry cannot be examined.
KORVEL_DIRENT* FS_ReadDir(KORVEL_DIR* dir);
void FS_RewindDir(KORVEL_DIR* dir);
void FS_CloseDir(KORVEL_DIR* dir);
// The entry's own name, without the directory; the buffer holds FS_NAME_MAX bytes.
void FS_DirEnt2Name(const KORVEL_DIRENT* entry, char* buffer);
void FS_DirEnt2Attr(const KORVEL_DIRENT* entry, U8* attr);
U32 FS_DirEnt2Size(const KORVEL_DIRENT* entry);
// FS_ATTR_MISSING when the path does not exist or cannot be examined, FS_ATTR_DIRECTORY, or 0.
U8 FS_GetFileAttributes(const char* path);
// Size of an open stream (its position is kept); 0xFFFFFFFF when it cannot seek.
U32 FS_GetFileSize(FILE* file);
// Deletes the file and flushes the file systems at once: 0 on success.
int FS_Remove(const char* path);
// Closes the stream and asks for a background flush; the result of the close.
int LS_fclose(FILE* file);
// Asks for a background flush.
void LS_sync(void);
// 1 when the next read would reach the end of the file, else 0.
int LS_feof(FILE* file);
// Starts the sync thread (once; Main).
void LS_sync_vInit(void);

// Serialise whole file operations (mutex RES_FS_FOP, nested).
int FS_X_OS_Lock(void);
int FS_X_OS_Unlock(void);
int FS_X_OS_GetDate(void);
int FS_X_OS_GetTime(void);
int FS_X_OS_Init(void);
int FS_X_OS_Exit(void);
int FS__MMC_Init(void);
int FS__MMC_CheckStatus(void);

// Tests only: the sync thread's poll and pause in milliseconds (1000 and 5000 by default),
// and how many flushes it has made.
void LS_sync_vSetIntervalsForTest(U32 pollMs, U32 pauseMs);
U32 LS_sync_u32FlushCountForTest(void);
