// The accessory update server's rows: what each row is, the file found for it and its
// accessory, the registered row and the state; how a file is known by its first bytes.
#include <dirent.h>
#include <fcntl.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <vector>

#include "hp_path.h"
#include "l_bytes.h"
#include "l_utils.h"
#include "t_eth_updater_int.h"
#include "u_anchor_profiles.h"
#include "u_crc16.h"

enum : U32 {
  FILE_BLOCK = 4096,
  VERSION_MARKER_BYTES = 8,
  CORVIO_VERSION_OFFSET = 132,
  NAME_COMPARE_BYTES = 30,
};

static const char s_acVersionMarker[VERSION_MARKER_BYTES] = {'@', 'V', '@', 'e', '@', 'r', '@', '\0'};

static const ARRAY_OF_STRING_PTRS s_txtGateway = U_WSTRING_TEXT27("NMEA2K Gateway");
static const ARRAY_OF_STRING_PTRS s_txtScanvue = U_WSTRING_TEXT27("360 Scanvue");
static const ARRAY_OF_STRING_PTRS s_txtRemote = U_WSTRING_TEXT27("Corvio Remote");
static const ARRAY_OF_STRING_PTRS s_txtController = U_WSTRING_TEXT27("Corvio Controller");
static const ARRAY_OF_STRING_PTRS s_txtVarek = U_WSTRING_TEXT27("Bluetooth Varek");
static const ARRAY_OF_STRING_PTRS s_txtSkarvo = U_WSTRING_TEXT27("Bluetooth Skarvo");
static const ARRAY_OF_STRING_PTRS s_txtPellorLink = U_WSTRING_TEXT27("PellorLink");

static const ETH_UPDATE_KIND s_kinds[ETH_UPDATE_ROWS] = {
    {NO_UPDATE, 0, nullptr, nullptr, nullptr},
    {NMEA2K, 110, "ethhost", "service:ethacc.vornalith", &s_txtGateway},
    {MSS, 337, "msshost", "service:mssacc.vornalith", &s_txtScanvue},
    {KX2R, 347, nullptr, nullptr, &s_txtRemote},
    {KX2C, 346, nullptr, nullptr, &s_txtController},
    {KX3C, 452, nullptr, nullptr, &s_txtController},
    {KX3R, 453, nullptr, nullptr, &s_txtRemote},
    {VAREK, 610, nullptr, nullptr, &s_txtVarek},
    {SKARVO, 644, nullptr, nullptr, &s_txtSkarvo},
    {QUANDEL, 645, nullptr, nullptr, &s_txtPellorLink},
};

static std::recursive_mutex s_lock;
static ETH_UPDATE_INFO s_rows[ETH_UPDATE_ROWS];
static std::atomic<ETH_UPDATE_STATE> s_eUpdateState{SEARCHING};
static std::atomic<S32> s_s8RegisteredIndex{0};

static bool s_bRow(S32 row) { return row > NO_UPDATE && row < END_UPDATES; }

std::recursive_mutex& T_ETH_UPDATER_rLock(void) { return s_lock; }
const ETH_UPDATE_KIND& T_ETH_UPDATER_rKind(S32 row) { return s_kinds[s_bRow(row) ? row : 0]; }
ETH_UPDATE_INFO& T_ETH_UPDATER_rRow(S32 row) { return s_rows[s_bRow(row) ? row : 0]; }
S32 T_ETH_UPDATER_s32Registered(void) { return s_s8RegisteredIndex.load(); }
void T_ETH_UPDATER_vStoreRegistered(S32 row) { s_s8RegisteredIndex.store(row); }
void T_ETH_UPDATER_vStoreState(ETH_UPDATE_STATE e) { s_eUpdateState.store(e); }
bool T_ETH_UPDATER_bCorvioRow(S32 row) { return row >= KX2R && row <= KX3R; }
S32 T_ETH_UPDATER_s32AnchorRow(void) { return U_ANCHOR_PROFILES_bNewerFitted() ? SKARVO : VAREK; }

// ---- files

static bool s_bMagicAt(const U8* pu8Head, size_t n, U32 u32Magic)
{
  static const U8 tag[5] = {'X', 'Y', 'Z', 'Z', 'Y'};
  for (size_t i = 0; i + 9 <= n; i++)
    if (memcmp(pu8Head + i, tag, 5) == 0 && L_BYTES_u32GetLE(pu8Head + i + 5) == u32Magic) return true;
  return false;
}

static bool s_bCorvioPackage(const U8* pu8Head, size_t n) { return n >= 6 && memcmp(pu8Head, "Corvio", 6) == 0; }

static U32 s_u32Magic(ETH_UPDATE_TYPE eRow) { return s_bRow(eRow) ? s_kinds[eRow].magicNum : 0; }

BOOLEAN T_ETH_UPDATER_bFileOfRow(ETH_UPDATE_TYPE eRow, const U8* pu8Head, size_t nBytes)
{
  if (pu8Head == nullptr || !s_bRow(eRow)) return FALSE;
  const size_t n = nBytes < (size_t)ETH_UPDATE_HEAD_BYTES ? nBytes : (size_t)ETH_UPDATE_HEAD_BYTES;
  if (s_bMagicAt(pu8Head, n, s_u32Magic(eRow))) return TRUE;
  return eRow == KX3R && s_bCorvioPackage(pu8Head, n) && s_bMagicAt(pu8Head, n, s_u32Magic(KX3C)) ? TRUE : FALSE;
}

U32 T_ETH_UPDATER_u32FileVersion(ETH_UPDATE_TYPE eRow, const U8* pu8Head, size_t nBytes)
{
  const size_t n = nBytes < (size_t)ETH_UPDATE_HEAD_BYTES ? nBytes : (size_t)ETH_UPDATE_HEAD_BYTES;
  if (pu8Head == nullptr) return ETH_UPDATE_NO_VERSION;
  if (eRow == KX3R && s_bCorvioPackage(pu8Head, n))
    return n >= CORVIO_VERSION_OFFSET + 4 ? L_BYTES_u32GetLE(pu8Head + CORVIO_VERSION_OFFSET) : ETH_UPDATE_NO_VERSION;
  if (n < VERSION_MARKER_BYTES + 5) return ETH_UPDATE_NO_VERSION;
  for (size_t i = 0; i + VERSION_MARKER_BYTES + 4 <= n; i++)
    if (memcmp(pu8Head + i, s_acVersionMarker, VERSION_MARKER_BYTES) == 0)
      return L_BYTES_u32GetLE(pu8Head + i + VERSION_MARKER_BYTES);
  return ETH_UPDATE_NO_VERSION;
}

U16 T_ETH_UPDATER_u16Crc(const U8* pu8Data, size_t nBytes, U16 u16Crc)
{
  for (size_t i = 0; i < nBytes; i++) u16Crc = U_CRC16_u16CrcByte(pu8Data[i], u16Crc);
  return u16Crc;
}

static bool s_bCandidateName(const char* pcName)
{
  const size_t n = strlen(pcName);
  return n >= 4 && (strcasecmp(pcName + n - 4, ".BIN") == 0 || strcasecmp(pcName + n - 4, ".CBN") == 0);
}

bool T_ETH_UPDATER_bFindFile(S32 row, const std::string& dir)
{
  ETH_UPDATE_INFO& r = T_ETH_UPDATER_rRow(row);
  const ETH_UPDATE_TYPE type = T_ETH_UPDATER_rKind(row).accType;
  DIR* d = opendir(HP_Path(dir.c_str()).c_str());
  if (d == nullptr) return false;
  bool found = false;
  while (!found) {
    struct dirent* e = readdir(d);
    if (e == nullptr) break;
    if (!s_bCandidateName(e->d_name)) continue;
    const std::string board = dir + e->d_name;
    const int fd = open(HP_Path(board.c_str()).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat st;
    FILE* f = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? fdopen(fd, "rb") : nullptr;
    if (f == nullptr) {
      close(fd);
      continue;
    }
    log_me("open file: %s", board.c_str());
    U8 head[ETH_UPDATE_HEAD_BYTES];
    if (fread(head, 1, sizeof head, f) != sizeof head || !T_ETH_UPDATER_bFileOfRow(type, head, sizeof head)) {
      fclose(f);
      continue;
    }
    U16 crc = 0;
    std::vector<U8> block(FILE_BLOCK);
    rewind(f);
    for (size_t n; (n = fread(block.data(), 1, block.size(), f)) > 0;) crc = T_ETH_UPDATER_u16Crc(block.data(), n, crc);
    rewind(f);
    r.pFile = f;
    r.path = board;
    r.fileSize = (U32)st.st_size;
    r.updateVersion = T_ETH_UPDATER_u32FileVersion(type, head, sizeof head);
    r.crcVal = crc;
    found = true;
  }
  closedir(d);
  return found;
}

bool T_ETH_UPDATER_bReadAt(FILE* pFile, U32 offset, U8* pu8Out, size_t nBytes)
{
  const int fd = fileno(pFile);
  for (size_t got = 0; got < nBytes;) {
    const ssize_t k = pread(fd, pu8Out + got, nBytes - got, (off_t)offset + (off_t)got);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return false;
    got += (size_t)k;
  }
  return true;
}

// ---- the rows and the state

void T_ETH_UPDATER_vCloseRow(ETH_UPDATE_INFO& r)
{
  if (r.pFile) {
    log_me("[%d]%s: call FS_FCLOSE(0x%x)", __LINE__, __func__, (unsigned)(uintptr_t)r.pFile);
    fclose(r.pFile);
  }
  r.pFile = nullptr;
  r.path.clear();
}

void T_ETH_UPDATER_vResetRows(void)
{
  std::lock_guard<std::recursive_mutex> g(s_lock);
  if (T_ETH_UPDATER_bAbandonIfServing()) return;  // the file being served stays open until the serving has ended
  for (ETH_UPDATE_INFO& r : s_rows) {
    T_ETH_UPDATER_vCloseRow(r);
    r.updateVersion = r.fileSize = r.failedTries = 0;
    r.bQueried = false;
  }
}

void T_ETH_UPDATER_vRelease(void)
{
  std::lock_guard<std::recursive_mutex> g(s_lock);
  s_s8RegisteredIndex.store(0);
  const ETH_UPDATE_STATE e = s_eUpdateState.load();
  if (e != FINISHED_UPDATING && e != ERROR_UPDATING) s_eUpdateState.store(SEARCHING);
}

U32 T_ETH_UPDATER_u32GetClientVersion(const char* pcName)
{
  if (pcName == nullptr) return 0;
  std::lock_guard<std::recursive_mutex> g(s_lock);
  for (S32 row = 1; row < (S32)ETH_UPDATE_ROWS; row++)
    if (U_WSTRING_s32w_strncmp(T_ETH_UPDATER_pcRowName(row), pcName, NAME_COMPARE_BYTES) == 0) return s_rows[row].clientVersion;
  return 0;
}

// ---- what tests look at

ETH_UPDATE_STATE T_ETH_UPDATER_eState(void) { return s_eUpdateState.load(); }
ETH_UPDATE_TYPE T_ETH_UPDATER_eRegisteredRow(void) { return (ETH_UPDATE_TYPE)s_s8RegisteredIndex.load(); }
U32 T_ETH_UPDATER_u32FileVersionOfRow(ETH_UPDATE_TYPE eRow)
{
  std::lock_guard<std::recursive_mutex> g(s_lock);
  return s_bRow(eRow) && s_rows[eRow].pFile ? s_rows[eRow].updateVersion : 0;
}
BOOLEAN T_ETH_UPDATER_bClientReady(ETH_UPDATE_TYPE eRow, U32* pu32Version)
{
  std::lock_guard<std::recursive_mutex> g(s_lock);
  if (!s_bRow(eRow)) return FALSE;
  if (pu32Version) *pu32Version = s_rows[eRow].clientVersion;
  return s_rows[eRow].bClientReady ? TRUE : FALSE;
}
BOOLEAN T_ETH_UPDATER_bDeclined(ETH_UPDATE_TYPE eRow)
{
  std::lock_guard<std::recursive_mutex> g(s_lock);
  return s_bRow(eRow) && s_rows[eRow].bQueried ? TRUE : FALSE;
}
