#include "u_kxcrypt.h"

#include <ctype.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <string>

#include "h_memory.h"
#include "hp_path.h"
#include "l_bytes.h"
#include "l_utils.h"
#include "u_aes.h"

// The authentication key exists only in its two schedules; the data key and the chaining block
// are set by each authentication and read by every thread that composes an encrypted body.
static std::mutex s_lock;
static U32 s_au32AuthEncryptRkey[60], s_au32AuthDecryptRkey[60];
static int s_nAuthRounds = 0;
static U32 s_au32DataEncryptRkey[60], s_au32DataDecryptRkey[60];
static int s_nDataRounds = 0;
static U8 s_au8IVector[16];

static int s_hexDigit(int c)
{
  if (c >= '0' && c <= '9') return c - '0';
  c = tolower(c);
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// The 32 key bytes from the file's 64 hexadecimal digits (white space around them allowed).
static bool s_readKey(U8 au8Key[32])
{
  const std::string path = HP_Path(KXCRYPT_AUTH_KEY_FILE);
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    log_me("KXCRYPT: no authentication key (%s): no network motor is linked\n", KXCRYPT_AUTH_KEY_FILE);
    return false;
  }
  struct stat st;
  char text[256];
  ssize_t n = -1;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & (S_IRWXG | S_IRWXO)) != 0 ||
      (st.st_uid != 0 && st.st_uid != geteuid())) {
    log_me("KXCRYPT: %s refused (it must be a plain file only the unit's user may read): no network motor is linked\n",
           KXCRYPT_AUTH_KEY_FILE);
  } else {
    n = read(fd, text, sizeof text - 1);
  }
  close(fd);
  if (n < 0) return false;
  size_t from = 0, to = (size_t)n;
  while (from < to && isspace((unsigned char)text[from])) from++;
  while (to > from && isspace((unsigned char)text[to - 1])) to--;
  bool good = to - from == 64;
  for (size_t i = 0; good && i < 32; i++) {
    const int hi = s_hexDigit((unsigned char)text[from + 2 * i]), lo = s_hexDigit((unsigned char)text[from + 2 * i + 1]);
    good = hi >= 0 && lo >= 0;
    au8Key[i] = good ? (U8)(hi << 4 | lo) : 0;
  }
  memset(text, 0, sizeof text);
  if (!good) {
    memset(au8Key, 0, 32);
    log_me("KXCRYPT: %s refused (it must hold 64 hexadecimal digits): no network motor is linked\n", KXCRYPT_AUTH_KEY_FILE);
    return false;
  }
  return true;
}

void U_KXCRYPT_vInit(void)
{
  U8 key[32];
  const bool have = s_readKey(key);
  std::lock_guard<std::mutex> hold(s_lock);
  s_nAuthRounds = 0;
  if (have) {
    s_nAuthRounds = U_AES_nSetupEncrypt(s_au32AuthEncryptRkey, key, 256);
    U_AES_nSetupDecrypt(s_au32AuthDecryptRkey, key, 256);
  }
  memset(key, 0, sizeof key);
}

BOOLEAN U_KXCRYPT_bHaveAuthKey(void)
{
  std::lock_guard<std::mutex> hold(s_lock);
  return s_nAuthRounds != 0;
}

BOOLEAN U_KXCRYPT_bHaveDataKey(void)
{
  std::lock_guard<std::mutex> hold(s_lock);
  return s_nDataRounds != 0;
}

void U_KXCRYPT_vClearDataKey(void)
{
  std::lock_guard<std::mutex> hold(s_lock);
  s_nDataRounds = 0;
  memset(s_au32DataEncryptRkey, 0, sizeof s_au32DataEncryptRkey);
  memset(s_au32DataDecryptRkey, 0, sizeof s_au32DataDecryptRkey);
  memset(s_au8IVector, 0, sizeof s_au8IVector);
}

void U_KXCRYPT_vSetDataKey(const U8 au8DataKey[16])
{
  std::lock_guard<std::mutex> hold(s_lock);
  s_nDataRounds = U_AES_nSetupEncrypt(s_au32DataEncryptRkey, au8DataKey, 128);
  U_AES_nSetupDecrypt(s_au32DataDecryptRkey, au8DataKey, 128);
}

void U_KXCRYPT_vSetIVector(const U8 pIVector[16])
{
  std::lock_guard<std::mutex> hold(s_lock);
  memcpy(s_au8IVector, pIVector, 16);
}

void U_KXCRYPT_vGetIVector(U8 pIVector[16])
{
  std::lock_guard<std::mutex> hold(s_lock);
  memcpy(pIVector, s_au8IVector, 16);
}

static void s_chainEncrypt(U8* p, U32 blocks, const U32* rk, int rounds)
{
  for (U32 b = 0; b < blocks; b++) {
    U8* block = p + 16 * b;
    if (b > 0)
      for (int i = 0; i < 16; i++) block[i] ^= block[i - 16];
    U_AES_vEncrypt(rk, rounds, block, block);
  }
}

// Last block first, so that each block's predecessor is still cipher text when it is needed.
static void s_chainDecrypt(U8* p, U32 blocks, const U32* rk, int rounds)
{
  for (U32 b = blocks; b-- > 0;) {
    U8* block = p + 16 * b;
    U_AES_vDecrypt(rk, rounds, block, block);
    if (b > 0)
      for (int i = 0; i < 16; i++) block[i] ^= block[i - 16];
  }
}

void U_KXCRYPT_vChainEncrypt(void* pvData, U32 u32DataLen, const U32* pu32RoundKey, int nRounds)
{
  s_chainEncrypt((U8*)pvData, (u32DataLen + 15) / 16, pu32RoundKey, nRounds);
}

void U_KXCRYPT_vChainDecrypt(void* pvData, U32 u32DataLen, const U32* pu32RoundKey, int nRounds)
{
  s_chainDecrypt((U8*)pvData, (u32DataLen + 15) / 16, pu32RoundKey, nRounds);
}

BOOLEAN U_KXCRYPT_bEncryptAuth(KXCRYPT_AUTH* pChal)
{
  std::lock_guard<std::mutex> hold(s_lock);
  if (s_nAuthRounds == 0) return FALSE;
  s_chainEncrypt((U8*)pChal, 3, s_au32AuthEncryptRkey, s_nAuthRounds);
  return TRUE;
}

BOOLEAN U_KXCRYPT_bDecryptAuth(KXCRYPT_AUTH* pChal)
{
  std::lock_guard<std::mutex> hold(s_lock);
  if (s_nAuthRounds == 0) return FALSE;
  s_chainDecrypt((U8*)pChal, 3, s_au32AuthDecryptRkey, s_nAuthRounds);
  return TRUE;
}

void U_KXCRYPT_vCalculateResponse(U8 pu8Resp[16], const U8 pu8Chal[16])
{
  std::lock_guard<std::mutex> hold(s_lock);
  U_AES_vEncrypt(s_au32DataEncryptRkey, s_nDataRounds, pu8Chal, pu8Resp);
}

BOOLEAN U_KXCRYPT_bAnswerAuth(KXCRYPT_AUTH* pChal)
{
  KXCRYPT_AUTH a = *pChal;
  if (!U_KXCRYPT_bDecryptAuth(&a)) return FALSE;
  U_KXCRYPT_vSetDataKey(a.au8Key);
  U_KXCRYPT_vSetIVector(a.au8Random);
  U_KXCRYPT_vCalculateResponse(a.au8Chal, a.au8Chal);
  L_BYTES_vPut32LE(a.au8Random, L_BYTES_u32GetLE(a.au8Random) + 1);
  U_KXCRYPT_bEncryptAuth(&a);
  *pChal = a;
  memset(&a, 0, sizeof a);
  return TRUE;
}

static const G_DATA_TYPE* s_clear(const G_DATA_TYPE* d)
{
  return d && d->DataTypes ? d->DataTypes[0] : nullptr;
}

int U_KXCRYPT_nGmsgSerializer(void* pvStruct, void** ppvSerialized, int* pnRemaining, int* pnSize,
                              const G_DATA_TYPE* pDataType)
{
  const G_DATA_TYPE* clear = s_clear(pDataType);
  if (!clear) return DATATYPE_ERR_FORMAT;
  const int p = clear->pfLength(pvStruct, clear);
  if (p < 0) return p;
  if (p > 0xFFFF - 33) return DATATYPE_ERR_FORMAT;  // L is a U16
  const int n = (p + 33) & ~15;
  const bool allocated = *ppvSerialized == nullptr;
  if (!allocated && *pnRemaining < n) return DATATYPE_ERR_TOO_SMALL;
  U8* out = (U8*)*ppvSerialized;
  if (allocated) {
    out = (U8*)H_MEMORY_pvMallocNoWait((size_t)n);
    if (!out) return DATATYPE_ERR_MEMORY;
  }
  auto fail = [&](int r) {
    if (allocated) H_MEMORY_vFree(out);
    return r;
  };
  std::lock_guard<std::mutex> hold(s_lock);
  if (s_nDataRounds == 0) {
    log_me("KXCRYPT: no data key yet: the encrypted body is not composed\n");
    return fail(DATATYPE_ERR_FORMAT);
  }
  memcpy(out + n - 16, s_au8IVector, 16);
  void* at = out + 18;
  int room = p, written = 0;
  const int r = clear->pfSerialize(pvStruct, &at, &room, &written, clear);
  if (r < 0) return fail(r);
  if (r > p) return fail(DATATYPE_ERR_LENGTH);
  // The first word advances with no carry into the other twelve bytes.
  L_BYTES_vPut32LE(s_au8IVector, L_BYTES_u32GetLE(s_au8IVector) + 11);
  memcpy(out, s_au8IVector, 16);
  out[16] = (U8)r;
  out[17] = (U8)(r >> 8);
  s_chainEncrypt(out, (U32)n / 16, s_au32DataEncryptRkey, s_nDataRounds);
  if (allocated) {
    *ppvSerialized = out;
    *pnRemaining = n;
    *pnSize = n;
  } else {
    *ppvSerialized = out + n;
    *pnRemaining -= n;
    *pnSize += n;
  }
  return n;
}

int U_KXCRYPT_nGmsgDeserializer(void** ppvStruct, void* pvSerialized, int* pnRemaining, int* pnSize,
                                const G_DATA_TYPE* pDataType)
{
  const G_DATA_TYPE* clear = s_clear(pDataType);
  if (!clear) return DATATYPE_ERR_FORMAT;
  const int r = *pnRemaining;
  if (r < 32 || r % 16 != 0 || pvSerialized == nullptr) return DATATYPE_ERR_LENGTH;
  U8* copy = (U8*)H_MEMORY_pvMallocNoWait((size_t)r);
  if (!copy) return DATATYPE_ERR_MEMORY;
  memcpy(copy, pvSerialized, (size_t)r);
  {
    std::lock_guard<std::mutex> hold(s_lock);
    if (s_nDataRounds == 0) {
      H_MEMORY_vFree(copy);
      log_me("KXCRYPT: no data key yet: the encrypted body is dropped\n");
      return DATATYPE_ERR_LENGTH;
    }
    s_chainDecrypt(copy, (U32)r / 16, s_au32DataDecryptRkey, s_nDataRounds);
  }
  const int l = L_BYTES_u16GetLE(copy + 16);
  int result = DATATYPE_ERR_LENGTH;
  if (l <= r - 18) {
    int remaining = l;
    result = clear->pfDeserialize(ppvStruct, copy + 18, &remaining, pnSize, clear);
    if (result >= 0) *pnRemaining = 0;
  }
  memset(copy, 0, (size_t)r);
  H_MEMORY_vFree(copy);
  return result;
}

int U_KXCRYPT_nGmsgDeallocator(void* pvStruct, BOOLEAN bTypeAllocated, const G_DATA_TYPE* pDataType)
{
  const G_DATA_TYPE* clear = s_clear(pDataType);
  return clear ? clear->pfDeallocate(pvStruct, bTypeAllocated, clear) : DATATYPE_ERR_FORMAT;
}

int U_KXCRYPT_nGmsgLength(void*, const G_DATA_TYPE*) { return -1; }
int U_KXCRYPT_nGmsgAlignment(ALIGN_TYPE, const G_DATA_TYPE*) { return -1; }
