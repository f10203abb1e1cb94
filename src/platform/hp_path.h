// Platform seam: board paths, the host root, the guard and the command journal.
// On the board every call is the identity or the plain system call; on the host every
// board path is mapped under one host root and nothing outside it is written or run.
#pragma once

#include <sys/types.h>

#include <string>

// Host root: KORVEL_HOST_ROOT, else "./korvel-root" (made absolute at first use). Tests set it.
void HP_SetRoot(const char* dir);
const char* HP_Root(void);
// HP_SetRoot and then the default tree of stand-in files under it (tests of the devices).
void HP_SetRootWithTree(const char* dir);

// Maps a board path to the real path: identity on the board; on the host ROOT + path for
// /usr/korvel (always the data directory), /mnt, /dev, /sys, /tmp, /etc/network, /etc/korvel and
// /var/lib/bluetooth. Other paths are returned unchanged. A card path (/mnt/mmc...) reads and
// writes only on its card: one that a link in it leads off the card (a user of the host may
// put any link in a card directory) maps to a place where nothing opens or is made, and is
// journaled "refused-card-path".
std::string HP_Path(const char* boardPath);
// The reverse map, for comparing a path the kernel gives with a board path.
std::string HP_BoardPath(const char* realPath);
// The data directory as a real path: KORVEL_CWD, else (host) ROOT/usr/korvel or (board) /usr/korvel.
const char* HP_DataDir(void);
// Flushes the file systems to storage: all of them on the board, on the host only the one that
// holds the root.
void HP_Sync(void);

// Host: makes dir and its missing parents from base down (base itself only where its parent
// exists); nothing above base, and nothing when dir does not lie under base.
void HP_MakeDirsUnder(const std::string& base, const std::string& dir);

// TRUE when writing, removing or creating realPath is allowed (host: it lies under the root).
bool HP_bMayWrite(const char* realPath);
// TRUE when reading realPath stays on the unit's own files (host: where it leads, links and ".."
// followed, lies under the root, the data directory or the card directory a slot was given);
// a refusal is journaled ("refused-read").
bool HP_bMayRead(const char* realPath);
// Appends "ms verdict argv" to ROOT/tmp/host-commands.log (host); nothing on the board.
void HP_Journal(const char* verdict, const char* what);

// system() seam. Host: a small table decides; the clock is never set (journal, status 0);
// anything not allowed is refused with status 127.
int HP_System(const char* cmdline);
// vfork/exec seam: argv ends with a null pointer. wait: wait for the child and return its
// status; otherwise return the child's pid. stdoutFd: when not null receives a pipe read end.
// Host: the Bluetooth helpers are only journaled and give 0 (no child to wait for); programs
// that are neither allowed nor journaled are refused (status 127 << 8, or -1 without wait).
int HP_RunProgram(const char* const argv[], bool wait, int* stdoutFd);

// Host initialisation (once, on first use of any seam call): fds 0-2 open, default tree.
void HP_vInit(void);
// Host: the toolkit's runtime, configuration, cache and data folders (XDG_RUNTIME_DIR,
// XDG_CONFIG_HOME, XDG_CONFIG_DIRS, XDG_CACHE_HOME, XDG_DATA_HOME) set under ROOT/tmp/xdg, the
// runtime one made (mode 0700), so that the toolkit reads no configuration of the PC's user or
// system and makes nothing outside the root. The session's runtime folder stays when a
// Wayland display is named (a window there needs it). Call before any thread starts, before
// the toolkit's application object is made. Nothing on the board.
void HP_vKeepToolkitFoldersUnderRoot(void);
