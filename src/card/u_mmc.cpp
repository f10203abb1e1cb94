// The card module's storage (see the header).
#include "u_mmc.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <string>

#include "hp_path.h"
#include "t_mmc.h"
#include "t_mmc_message.h"
#include "t_startup_bt_seam.h"

// Keeps the flags of each card slot, answers questions about volume size and free room, and finds
// or makes the directory a transfer writes to. The directory choice draws on the rest: it reads
// the flags, checks the room, marks the candidates and then tries the slots in order. Paths are
// kept in board form, such as /mnt/mmc0/, and go through HP_Path just before a system call. Other
// code reaches the static functions through the table at the end, installed during static
// initialisation.
static std::atomic<U8> s_sCardFlags[DD_SD_SLOTS];
static std::atomic<bool> s_bCardUnmounted[DD_SD_SLOTS];
// -1 equals no slot number, so then no slot is held back on this account.
static std::atomic<S32> s_s32PlotvaultDevice{-1};

static bool s_bSlot(int n) { return n >= 0 && n < DD_SD_SLOTS; }

// A slot out of range reads as 0, hence as neither present nor writable.
U8 U_MMC_u8CardFlags(int nSlot) { return s_bSlot(nSlot) ? s_sCardFlags[nSlot].load() : (U8)0; }

void U_MMC_vSetCardFlags(int nSlot, U8 u8Flags)
{
  if (s_bSlot(nSlot)) s_sCardFlags[nSlot].store(u8Flags);
}

void U_MMC_vCardFlagsEmpty(int nSlot)
{
  const U8 f = U_MMC_u8CardFlags(nSlot);
  // Clears three bits and sets both write-protect bits; the remaining bits survive, so a flag set
  // earlier can outlast the card.
  U_MMC_vSetCardFlags(nSlot, (U8)((f & ~(CARD_WRITE_ENABLED | CARD_QUESTION_ASKED | CARD_PRESENT_BIT)) |
                                  CARD_HARDWARE_WP | CARD_VAVUDIZIZ_WP));
}

void U_MMC_vCardFlagsRemoved(int nSlot)
{
  // the same bits go; bits 5 to 7 stay as they were
  U_MMC_vCardFlagsEmpty(nSlot);
}

BOOLEAN U_MMC_bCardUnmounted(int nSlot) { return s_bSlot(nSlot) && s_bCardUnmounted[nSlot].load() ? TRUE : FALSE; }

void U_MMC_vSetCardUnmounted(int nSlot, BOOLEAN bUnmounted)
{
  if (s_bSlot(nSlot)) s_bCardUnmounted[nSlot].store(bUnmounted != FALSE);
}

void U_MMC_vSetPlotvaultDevice(S32 s32Device) { s_s32PlotvaultDevice.store(s32Device); }
S32 U_MMC_s32PlotvaultDevice(void) { return s_s32PlotvaultDevice.load(); }
// Ignores its argument and forgets the device whichever slot it was.
void T_MMC_vEnableMMCWrite(int) { s_s32PlotvaultDevice.store(-1); }

// Any number other than 1 gives slot 0's root, so callers check the range first.
const char* U_MMC_pcDeviceRoot(int nSlot) { return nSlot == 1 ? "/mnt/mmc1/" : "/mnt/mmc0/"; }

// ---- volumes

typedef struct {
  // Both counts below are in units of this size; 0 means the size is unknown.
  U32 u32BlockBytes;
  U64 u64Blocks, u64FreeBlocks;
} VOLUME;

// statvfs of a board path. A card of the host may say its size in a ".capacity" file at its
// root ("total_kB free_kB"), counted in the file system's blocks.
static bool s_volume(const char* pcPath, VOLUME* pVol)
{
  *pVol = VOLUME{};
  if (pcPath == nullptr) return false;
  const std::string real = HP_Path(pcPath);
  struct statvfs v;
  if (statvfs(real.c_str(), &v) != 0) return false;
  // f_blocks and f_bfree are counted in f_frsize units; f_bsize stands in only when that is 0.
  pVol->u32BlockBytes = (U32)(v.f_frsize ? v.f_frsize : v.f_bsize);
  pVol->u64Blocks = v.f_blocks;
  pVol->u64FreeBlocks = v.f_bfree;
  if (FILE* f = fopen((real + "/.capacity").c_str(), "r")) {
    unsigned long long total = 0, free = 0;
    // Both numbers must parse, or the statvfs figures stay. With 4096-byte blocks, "1024000
    // 512000" becomes 256000 blocks in total and 128000 free.
    if (fscanf(f, "%llu %llu", &total, &free) == 2 && pVol->u32BlockBytes) {
      pVol->u64Blocks = total * 1024 / pVol->u32BlockBytes;
      pVol->u64FreeBlocks = free * 1024 / pVol->u32BlockBytes;
    }
    fclose(f);
  }
  return true;
}

static U32 s_kB(U64 blocks, U32 blockBytes)
{
  // Whole-kB block sizes are scaled down before multiplying, which keeps the product small. Other
  // sizes go through bytes and round down: 2001 blocks of 512 give 1000 kB. Results beyond 32 bits
  // saturate.
  const U64 kB = blockBytes % 1024 == 0 ? blocks * (blockBytes / 1024) : (blocks * blockBytes) >> 10;
  return kB > 0xFFFFFFFFu ? 0xFFFFFFFFu : (U32)kB;
}

static U32 s_clip(U64 v) { return v > 0xFFFFFFFFu ? 0xFFFFFFFFu : (U32)v; }

BOOLEAN T_MMC_bGetVolumeInfoFromDeviceName(const char* pcPath, VOL_INFO* pInfo)
{
  VOLUME v;
  *pInfo = VOL_INFO{};
  if (!s_volume(pcPath, &v)) return FALSE;
  pInfo->u32BytesPerBlock = v.u32BlockBytes;
  pInfo->u32TotalKB = s_kB(v.u64Blocks, v.u32BlockBytes);
  pInfo->u32FreeKB = s_kB(v.u64FreeBlocks, v.u32BlockBytes);
  return v.u32BlockBytes != 0 ? TRUE : FALSE;
}

BOOLEAN T_MMC_bGetRawVolumeInfoFromDeviceName(const char* pcPath, VOL_INFO* pInfo)
{
  VOLUME v;
  *pInfo = VOL_INFO{};
  if (!s_volume(pcPath, &v)) return FALSE;
  pInfo->u32BytesPerBlock = v.u32BlockBytes;
  // In this raw form the two KB fields hold block counts, not kilobytes, clipped to 32 bits.
  pInfo->u32TotalKB = s_clip(v.u64Blocks);
  pInfo->u32FreeKB = s_clip(v.u64FreeBlocks);
  return v.u32BlockBytes != 0 ? TRUE : FALSE;
}

static BOOLEAN s_bGetVolumeInfoFromDeviceIndex(int nDevice, VOL_INFO* pInfo)
{
  // Without this check a bad index would report slot 0's card.
  if (!s_bSlot(nDevice)) {
    *pInfo = VOL_INFO{};
    return FALSE;
  }
  return T_MMC_bGetVolumeInfoFromDeviceName(U_MMC_pcDeviceRoot(nDevice), pInfo);
}

BOOLEAN T_MMC_bGetRawVolumeInfoFromDeviceIndex(int nDevice, VOL_INFO* pInfo)
{
  if (!s_bSlot(nDevice)) {
    *pInfo = VOL_INFO{};
    return FALSE;
  }
  return T_MMC_bGetRawVolumeInfoFromDeviceName(U_MMC_pcDeviceRoot(nDevice), pInfo);
}

// Rounds each file up to whole blocks and adds one block on top: sizes 5000 and 4096 with
// 4096-byte blocks need 2 + 1 + 1 = 4. The list ends at its first 0, so an empty file cannot be
// listed in the middle. A null list gives 1.
U64 U_MMC_u64BlocksNeeded(const U32* pu32FileSizes, U32 u32BlockBytes)
{
  U64 blocks = 1;
  for (const U32* p = pu32FileSizes; p && *p && u32BlockBytes; p++) blocks += ((U64)*p + u32BlockBytes - 1) / u32BlockBytes;
  return blocks;
}

static bool s_bRoom(int nDevice, const U32* pu32FileSizes)
{
  VOLUME v;
  if (!s_bSlot(nDevice) || !s_volume(U_MMC_pcDeviceRoot(nDevice), &v) || v.u32BlockBytes == 0) return false;
  return v.u64FreeBlocks >= U_MMC_u64BlocksNeeded(pu32FileSizes, v.u32BlockBytes);
}

BOOLEAN T_MMC_bDeviceSpaceCheck(int nDevice, const U32* pu32FileSizes) { return s_bRoom(nDevice, pu32FileSizes) ? TRUE : FALSE; }

// ---- the card a transfer goes to

// A directory name of the list stays one name on the card.
static bool s_bPlainName(const char* n) { return n[0] && !strchr(n, '/') && strcmp(n, ".") != 0 && strcmp(n, ".."); }

static bool s_bIsDirectory(const std::string& board)
{
  struct stat st;
  // lstat does not follow links, so a symbolic link to a directory does not count.
  return lstat(HP_Path(board.c_str()).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

static char* s_existing(int slot, const char* const* ppDirs)
{
  for (const char* const* d = ppDirs; *d; d++) {
    if (!s_bPlainName(*d)) continue;
    const std::string board = std::string(U_MMC_pcDeviceRoot(slot)) + *d;
    // The result is the board path, allocated by strdup; whoever receives it must release it with
    // free.
    if (s_bIsDirectory(board)) return strdup(board.c_str());
  }
  return nullptr;
}

static char* s_made(int slot, const char* pcDir)
{
  if (!s_bPlainName(pcDir)) return nullptr;
  const std::string board = std::string(U_MMC_pcDeviceRoot(slot)) + pcDir;
  const std::string real = HP_Path(board.c_str());
  // mkdir fails if the name already exists, even as a plain file, and the slot is then passed
  // over.
  return HP_bMayWrite(real.c_str()) && mkdir(real.c_str(), 0777) == 0 ? strdup(board.c_str()) : nullptr;
}

// Steps over the slots of the mask: an existing directory first, then the first listed one made.
static char* s_choose(const bool (&use)[DD_SD_SLOTS], const char* const* ppDirs)
{
  // All slots are searched before anything is made, so a listed directory on slot 1 wins over
  // making one on slot 0.
  for (int s = 0; s < DD_SD_SLOTS; s++)
    if (use[s])
      if (char* p = s_existing(s, ppDirs)) return p;
  for (int s = 0; s < DD_SD_SLOTS; s++)
    if (use[s])
      if (char* p = s_made(s, ppDirs[0])) return p;
  return nullptr;
}

// Picks the target in two passes: first the preferred cards, then every candidate. Returns null
// when no card qualifies or no directory could be found or made.
static char* s_pcDeviceMakeDirectory(const char* const* ppDirs, const U32* pu32Sizes)
{
  T_MMC_MESSAGE_vSetStatus(SUCCESS);
  bool candidate[DD_SD_SLOTS] = {}, preferred[DD_SD_SLOTS] = {};
  bool any = false;
  const S32 btDevice = T_STARTUP_s32BtSoftwareStorage();
  for (int s = 0; s < DD_SD_SLOTS; s++) {
    U8 f = U_MMC_u8CardFlags(s);
    // A null size list skips the room check.
    candidate[s] = (f & CARD_PRESENT_BIT) && (f & CARD_WRITE_ENABLED) && (pu32Sizes == nullptr || s_bRoom(s, pu32Sizes));
    // Written for every slot on each call, so a candidate mark from an earlier transfer is cleared
    // when the card no longer qualifies.
    U_MMC_vSetCardFlags(s, candidate[s] ? (U8)(f | CARD_WRITE_CANDIDATE) : (U8)(f & ~CARD_WRITE_CANDIDATE));
    // Cards with CARD_VAVUDIZIZ, the plotvault device and the Bluetooth storage device are held
    // back, not excluded.
    preferred[s] = candidate[s] && !(f & CARD_VAVUDIZIZ) && s != U_MMC_s32PlotvaultDevice() && s != btDevice;
    any = any || candidate[s];
  }
  // Comes after the loop, so the candidate flags are up to date even when the directory list is
  // missing.
  if (!any || ppDirs == nullptr || ppDirs[0] == nullptr) return nullptr;
  if (char* p = s_choose(preferred, ppDirs)) return p;
  // Reached when no preferred card worked; the held-back cards now take part too.
  return s_choose(candidate, ppDirs);
}

// ---- the cards of the slots

static BOOLEAN s_bIsCardWriteable(U32 u32Device)
{
  // a card directory that does not let the unit write takes no writes either
  if (u32Device >= DD_SD_SLOTS || !(U_MMC_u8CardFlags((int)u32Device) & CARD_WRITE_ENABLED)) return FALSE;
  return access(HP_Path(U_MMC_pcDeviceRoot((int)u32Device)).c_str(), W_OK) == 0 ? TRUE : FALSE;
}

// Device and slot numbers are the same here, and the value is not range-checked.
static int s_nFindMMCSlot(int nDevice) { return nDevice; }

static CARD_PRESENT s_eReadMMCCardType(int nDevice)
{
  return s_bSlot(nDevice) ? DD_SD_eReadCardType((U8)nDevice) : NO_CARD_PRESENT;
}

static S32 s_s32Plotvault(void) { return U_MMC_s32PlotvaultDevice(); }

// The entries are matched by position, so their order must follow the fields of MMC_STORAGE_CALLS.
static const MMC_STORAGE_CALLS s_calls = {s_pcDeviceMakeDirectory, s_bIsCardWriteable, s_bGetVolumeInfoFromDeviceIndex,
                                          s_nFindMMCSlot,         s_eReadMMCCardType, T_MMC_bRemountCardForMapUpdate,
                                          s_s32Plotvault,         T_MMC_vRemountForBT, T_MMC_vEnableMMCWrite,
                                          T_MMC_bMountVFAT,       T_MMC_vUnmountVFAT, T_MMC_bCardPending};

// Exists for its side effect: initialising it installs the table, and the comma expression yields
// true. The table holds only function addresses, so it is filled in before this runs. Static
// initialisers in other source files may run earlier and cannot count on the calls being
// installed.
[[maybe_unused]] static const bool s_bInstalled = (T_MMC_vInstallStorageCalls(&s_calls), true);
