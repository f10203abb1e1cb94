// File calls of the sounding store, over board paths: reads, and every change of a file or a
// directory through the power-safe writer of the core (one power-cut budget, synced data,
// renames that never replace a stored log). A card path is written only while its slot is
// writable. Private to the live depth mapping.
#pragma once

#include <stddef.h>

#include "l_types.h"

// "%s%s" (or "%s/%s" with bSlash) into a path buffer of DQLOG_PATH_SIZE; FALSE, and nothing
// written, when it does not fit.
BOOLEAN U_DFMIO_bJoin(char* pcOut, const char* pcDir, const char* pcName, BOOLEAN bSlash);
// TRUE when files may be made under the board path (a card slot must be writable).
BOOLEAN U_DFMIO_bMayWrite(const char* pcPath);
int U_DFMIO_iOpenRead(const char* pcPath);
// Creates or truncates a file (mode 0644); -1 on failure.
int U_DFMIO_iCreate(const char* pcPath);
int U_DFMIO_iOpenAppend(const char* pcPath);
void U_DFMIO_vClose(int* pFd);
// Reads up to n bytes; the number read (short at the end of the file).
size_t U_DFMIO_nRead(int fd, U8* p, size_t n);
BOOLEAN U_DFMIO_bSeek(int fd, long lOffset);
BOOLEAN U_DFMIO_bReadAt(int fd, long lOffset, U8* p, size_t n);
long U_DFMIO_lSize(int fd);
BOOLEAN U_DFMIO_bWrite(int fd, const U8* p, size_t n);
// Syncs the file's data.
BOOLEAN U_DFMIO_bSync(int fd);
BOOLEAN U_DFMIO_bTruncate(int fd, long lLength);
BOOLEAN U_DFMIO_bExists(const char* pcPath);
// A renamed file never takes a taken name; FALSE then.
BOOLEAN U_DFMIO_bRenameNew(const char* pcFrom, const char* pcTo);
BOOLEAN U_DFMIO_bRenameOver(const char* pcFrom, const char* pcTo);
void U_DFMIO_vRemove(const char* pcPath);
void U_DFMIO_vSyncDir(const char* pcDir);
// Syncs the directory that holds the path (a path ending in "/" is that directory).
void U_DFMIO_vSyncDirOf(const char* pcPath);
BOOLEAN U_DFMIO_bMakeDir(const char* pcPath);
// The new-file name of a path ("<path>.new", refused by the dated-log filter); FALSE when it
// does not fit.
BOOLEAN U_DFMIO_bNewName(char* pcOut, const char* pcPath);
// Removes the new files a power cut left in a directory.
void U_DFMIO_vRemoveNewFiles(const char* pcDir);

