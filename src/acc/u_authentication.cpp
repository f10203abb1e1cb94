// Accessory authentication: the provisioned key pairs and the three conversions.
#include "u_authentication.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "h_memory.h"
#include "hp_path.h"
#include "l_utils.h"
#include "u_modularmath.h"

static std::mutex s_lock;
static bool s_bLoaded = false;
static bool s_abHave[AUTHENTICATION_KEY_PAIRS];
static RSA_PublicKey s_PublicKeys[AUTHENTICATION_KEY_PAIRS];
static RSA_PrivateKey s_PrivateKeys[AUTHENTICATION_KEY_PAIRS];

// The file's text, or "" when it is missing, not a plain file, or readable by others.
static std::string s_readKeysFile(void)
{
  const std::string path = std::string(HP_DataDir()) + "/" + AUTHENTICATION_KEYS_FILE;
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    log_me("authentication: no accessory keys (%s): accessories cannot authenticate\n", AUTHENTICATION_KEYS_FILE);
    return "";
  }
  struct stat st;
  std::string text;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & (S_IRWXG | S_IRWXO)) != 0 || st.st_uid != geteuid()) {
    log_me("authentication: %s refused: it must be a plain file only the unit's user may read\n", AUTHENTICATION_KEYS_FILE);
  } else {
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0 && text.size() < 65536) text.append(buffer, (size_t)n);
  }
  close(fd);
  return text;
}

static void s_parseKeys(const std::string& text)
{
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    int index = -1;
    unsigned long long e = 0, n = 0, d = 0;
    char extra = 0;
    const int got = sscanf(line.c_str(), "%d %llu %llu %llu %c", &index, &e, &n, &d, &extra);
    if (got <= 0) continue;  // blank
    if (got != 4 || index < 0 || index >= AUTHENTICATION_KEY_PAIRS || n < 2) {
      log_me("authentication: a line of %s is not a key pair; passed over\n", AUTHENTICATION_KEYS_FILE);
      continue;
    }
    s_PublicKeys[index] = RSA_PublicKey{e, n};
    s_PrivateKeys[index] = RSA_PrivateKey{e, n, d};
    s_abHave[index] = true;
  }
}

static void s_loadLocked(void)
{
  memset(s_abHave, 0, sizeof s_abHave);
  memset(s_PublicKeys, 0, sizeof s_PublicKeys);
  memset(s_PrivateKeys, 0, sizeof s_PrivateKeys);
  s_parseKeys(s_readKeysFile());
  s_bLoaded = true;
}

void U_AUTHENTICATION_vReloadKeys(void)
{
  std::lock_guard<std::mutex> hold(s_lock);
  s_loadLocked();
}

// A copy of pair `key`, if provisioned.
static bool s_pair(int key, RSA_PrivateKey* pPair)
{
  if (key < 0 || key >= AUTHENTICATION_KEY_PAIRS) return false;
  std::lock_guard<std::mutex> hold(s_lock);
  if (!s_bLoaded) s_loadLocked();
  if (!s_abHave[key]) return false;
  *pPair = s_PrivateKeys[key];
  return true;
}

BOOLEAN U_AUTHENTICATION_bHaveKey(int key)
{
  RSA_PrivateKey pair;
  return s_pair(key, &pair) ? TRUE : FALSE;
}

static U64* s_newBlock(int size)
{
  return (U64*)H_MEMORY_pvMalloc(sizeof(U64) * (size_t)(size > 0 ? size : 1));
}

U64* U_AUTHENTICATION_ullGetRandomPlaintext(int key, int size)
{
  RSA_PrivateKey pair;
  if (!s_pair(key, &pair)) return nullptr;
  U64* out = s_newBlock(size);
  for (int i = 0; out != nullptr && i < size; i++) {
    U64 value = 0;
    if (getrandom(&value, sizeof value, 0) != (ssize_t)sizeof value) value = 0;
    out[i] = value % pair.n;
  }
  return out;
}

static U64* s_convert(int key, int size, const U64* in, bool toCipher)
{
  RSA_PrivateKey pair;
  if (!s_pair(key, &pair)) return nullptr;
  U64* out = s_newBlock(size);
  for (int i = 0; out != nullptr && i < size; i++)
    out[i] = U_MODULARMATH_ullFastModularExponentiate(in[i], toCipher ? pair.e : pair.d, pair.n);
  return out;
}

U64* U_AUTHENTICATION_ullConvertToCiphertext(int key, int size, const U64* plaintext)
{
  return s_convert(key, size, plaintext, true);
}

U64* U_AUTHENTICATION_ullConvertToPlaintext(int key, int size, const U64* ciphertext)
{
  return s_convert(key, size, ciphertext, false);
}
