// Power-safe file writes shared by the settings store and the navigation files: a file is
// replaced by writing a complete new file beside it, syncing it and renaming it over the old
// one, so that a power cut leaves the old or the new file, never a torn one. Every operation
// draws on one power-cut budget that tests set to cut the power at any byte or file operation.
#pragma once

#include <stddef.h>

#include "l_types.h"

enum { H_SAFEFILE_FILE_MODE = 0644, H_SAFEFILE_DIR_MODE = 0755 };

// One file operation's share of the budget; FALSE once the power is gone.
BOOLEAN H_SAFEFILE_bSpend(long cost);
BOOLEAN H_SAFEFILE_bPowerIsCut(void);
// Writes all len bytes to fd (as many as the budget allows); FALSE when any is missing.
BOOLEAN H_SAFEFILE_bWriteAll(int fd, const U8* p, size_t len);
// Creates or truncates realPath, writes the bytes and syncs their data; FALSE on any failure.
BOOLEAN H_SAFEFILE_bWriteSynced(const char* realPath, const U8* p, size_t len);
BOOLEAN H_SAFEFILE_bRename(const char* fromPath, const char* toPath);
// Renames only when toPath does not exist (FALSE, nothing changed, when it does): a new file
// that must never take the place of a stored one.
BOOLEAN H_SAFEFILE_bRenameNoReplace(const char* fromPath, const char* toPath);
// The same for two names in one directory the caller opened after the host guard allowed it.
BOOLEAN H_SAFEFILE_bRenameAt(int dirFd, const char* fromName, const char* toName);
void H_SAFEFILE_vUnlink(const char* realPath);
// Syncs a directory, so that the renames and removals in it are on the device.
void H_SAFEFILE_vSyncDir(const char* realDir);
// realPath + ".new" written and synced, renamed over realPath, and the directory synced
// unless bSyncDir is FALSE (a bulk save syncs once at its end). A failed new file is removed.
BOOLEAN H_SAFEFILE_bReplace(const char* realPath, const U8* p, size_t len, BOOLEAN bSyncDir);
// TRUE for the name of a new file that a save left behind (it is never a stored file).
BOOLEAN H_SAFEFILE_bIsNewFileName(const char* name);

// Tests only: after `budget` units (one per byte written, one per file operation) every file
// operation fails without touching the disk; -1 never. Returns what was left of the old budget.
long H_SAFEFILE_lCutPowerAfterForTest(long budget);
