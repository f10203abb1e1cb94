// Software update files: trailer lookup and signature check (see the header).
#include "u_update_verify.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "hp_path.h"
#include "l_utils.h"

#include "u_update_key.inc"

// Finds key=value texts in an update file's trailer and checks the RSA/SHA-1 signature that closes
// the file. A verifier wraps one OpenSSL digest context: begin sets it up with the built-in key,
// add feeds it bytes in file order, and end gives the verdict and frees it. The copy path feeds it
// while writing the blocks out, then takes the signature from the copy. The padded path hashes the
// shared front of the file once and finishes a duplicate of that state for each possible length.
// Key loading happens once and is shared by all verifiers.
enum : size_t { COPY_BLOCK_BYTES = 1 << 20 };

struct UPDATE_VERIFIER {
  EVP_MD_CTX* pCtx;
};

// ---- trailer lookup

static bool s_bSpace(U8 c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// One text of n bytes (no terminator inside) read as "key=" and a word.
static bool s_bMatch(const U8* pText, size_t n, const char* pcKey, char* pcValue)
{
  const size_t k = strlen(pcKey);
  if (n < k + 1 || memcmp(pText, pcKey, k) != 0 || pText[k] != '=') return false;
  // White space after the "=" is skipped, so "VER= 12 x" with key "VER" starts at 4, moves to 5
  // and yields "12". A text with no word after the "=" does not match, and the lookup goes on to
  // the next one.
  size_t at = k + 1;
  while (at < n && s_bSpace(pText[at])) at++;
  size_t len = 0;
  while (at + len < n && !s_bSpace(pText[at + len]) && len < UPDATE_VALUE_BYTES - 1) len++;
  if (len == 0) return false;
  memcpy(pcValue, pText + at, len);
  pcValue[len] = '\0';
  return true;
}

BOOLEAN U_UPDATE_bFindTrailerValue(const U8* pu8Texts, U32 u32Length, const char* pcKey, char acValue[UPDATE_VALUE_BYTES])
{
  if (pu8Texts == nullptr || pcKey == nullptr || pcKey[0] == '\0') return FALSE;
  size_t at = 0;
  // For "A=1", NUL, "B=2", NUL, NUL the offset goes 0, 4, 8 and stops there on the empty text.
  while (at < u32Length && pu8Texts[at] != 0) {
    const U8* end = (const U8*)memchr(pu8Texts + at, 0, u32Length - at);
    if (end == nullptr) return FALSE;  // a text running to the end ends the lookup
    const size_t n = (size_t)(end - (pu8Texts + at));
    if (s_bMatch(pu8Texts + at, n, pcKey, acValue)) return TRUE;
    at += n + 1;
  }
  return FALSE;
}

// ---- the built-in key

static EVP_PKEY* s_pKey(void)
{
  // Concurrent first callers wait for one load. A failed load is remembered too, so later calls
  // get null without a new attempt. The key stays allocated for the life of the process.
  static std::once_flag once;
  static EVP_PKEY* key = nullptr;
  std::call_once(once, [] {
    BIO* bio = BIO_new_mem_buf(s_acUpdateKeyPem, (int)strlen(s_acUpdateKeyPem));
    EVP_PKEY* k = bio ? PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr) : nullptr;
    BIO_free(bio);
    // Other key types are refused because the verifier relies on the default padding of RSA keys.
    if (k && !EVP_PKEY_is_a(k, "RSA")) {
      EVP_PKEY_free(k);
      k = nullptr;
    }
    if (k == nullptr) log_me("[%d]%s: the built-in update key cannot be used", __LINE__, __func__);
    key = k;
  });
  return key;
}

// ---- streaming check

UPDATE_VERIFIER* U_UPDATE_pVerifierBegin(void)
{
  EVP_PKEY* key = s_pKey();
  if (key == nullptr) return nullptr;
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  if (ctx == nullptr) return nullptr;
  // RSA keys verify with PKCS #1 v1.5 padding unless told otherwise
  if (EVP_DigestVerifyInit(ctx, nullptr, EVP_sha1(), nullptr, key) != 1) {
    EVP_MD_CTX_free(ctx);
    return nullptr;
  }
  return new UPDATE_VERIFIER{ctx};
}

void U_UPDATE_vVerifierAdd(UPDATE_VERIFIER* pVerifier, const void* pvBytes, size_t nBytes)
{
  if (pVerifier && nBytes) EVP_DigestVerifyUpdate(pVerifier->pCtx, pvBytes, nBytes);
}

static void s_vFree(UPDATE_VERIFIER* pVerifier)
{
  if (pVerifier == nullptr) return;
  EVP_MD_CTX_free(pVerifier->pCtx);
  delete pVerifier;
}

UPDATE_CHECK U_UPDATE_eVerifierEnd(UPDATE_VERIFIER* pVerifier, const U8 au8Signature[UPDATE_SIGNATURE_BYTES])
{
  if (pVerifier == nullptr) return UPDATE_BAD_SIGNATURE;
  // every signature is checked: a genuine one may begin with 0
  const int ok = EVP_DigestVerifyFinal(pVerifier->pCtx, au8Signature, UPDATE_SIGNATURE_BYTES);
  // The verifier is gone whatever the outcome, so a caller must not add to it, end it or free it
  // afterwards.
  s_vFree(pVerifier);
  if (ok == 1) return UPDATE_VERIFIED;
  return au8Signature[0] == 0 ? UPDATE_NOT_SIGNED : UPDATE_BAD_SIGNATURE;
}

// ---- copy and check

static bool s_bNoRoom(int error) { return error == ENOSPC || error == EFBIG || error == EDQUOT; }

static bool s_bWriteAll(int fd, const U8* p, size_t n, int* pError)
{
  // write may take only part of the block, so the loop goes on from where it stopped. A write of 0
  // bytes is reported as ENOSPC, since it leaves errno unset.
  while (n > 0) {
    const ssize_t w = write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      *pError = w < 0 ? errno : ENOSPC;
      return false;
    }
    p += w;
    n -= (size_t)w;
  }
  return true;
}

static ssize_t s_read(int fd, U8* p, size_t n, off_t at)
{
  ssize_t r;
  // pread leaves the descriptor's own position unused and unmoved. The result may be shorter than
  // n.
  do r = pread(fd, p, n, at);
  while (r < 0 && errno == EINTR);
  return r;
}

// Copies u64Size bytes, adding the first u64Signed of them to the verifier.
static UPDATE_CHECK s_eCopy(int fdSource, int fdCopy, U64 u64Size, U64 u64Signed, UPDATE_VERIFIER* pVerifier)
{
  std::vector<U8> block(COPY_BLOCK_BYTES);
  for (U64 done = 0; done < u64Size;) {
    const size_t want = (size_t)std::min<U64>(COPY_BLOCK_BYTES, u64Size - done);
    const ssize_t got = s_read(fdSource, block.data(), want, (off_t)done);
    // A result of 0 means the file became shorter after its size was taken.
    if (got <= 0) return UPDATE_READ_FAILED;
    // The signature is copied but not hashed. With 1048700 bytes, 1048572 are signed: the first
    // block of 1048576 adds 1048572, the second of 124 adds none. Testing done first keeps the
    // unsigned subtraction from wrapping.
    const U64 hashed = done >= u64Signed ? 0 : std::min<U64>((U64)got, u64Signed - done);
    U_UPDATE_vVerifierAdd(pVerifier, block.data(), (size_t)hashed);
    int error = 0;
    if (!s_bWriteAll(fdCopy, block.data(), (size_t)got, &error)) {
      log_me("[%d]%s: copy of the update file failed: %s", __LINE__, __func__, strerror(error));
      return s_bNoRoom(error) ? UPDATE_NO_ROOM : UPDATE_READ_FAILED;
    }
    done += (U64)got;
  }
  // Here this value says only that all bytes were copied; the signature is still to be checked.
  return UPDATE_VERIFIED;
}

static int s_createCopy(const std::string& real)
{
  if (!HP_bMayWrite(real.c_str())) return -1;
  unlink(real.c_str());  // a stale copy, or whatever was planted under its name (never followed)
  // If the unlink failed and the name still exists, O_EXCL makes the open fail. Read access is
  // needed because the trailer is read back through this descriptor.
  return open(real.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

UPDATE_CHECK U_UPDATE_eCopyAndVerify(int fdSource, const char* pcCopy, U8 au8Trailer[UPDATE_TRAILER_BYTES])
{
  struct stat st;
  // The minimum size keeps the later subtractions of 128 and 640 from going below zero.
  if (pcCopy == nullptr || fstat(fdSource, &st) != 0 || st.st_size < UPDATE_TRAILER_BYTES) return UPDATE_READ_FAILED;
  const std::string real = HP_Path(pcCopy);
  const int fdCopy = s_createCopy(real);
  if (fdCopy < 0) {
    log_me("[%d]%s: cannot create %s: %s", __LINE__, __func__, pcCopy, strerror(errno));
    return UPDATE_READ_FAILED;
  }
  const U64 size = (U64)st.st_size, signedPart = size - UPDATE_SIGNATURE_BYTES;
  UPDATE_VERIFIER* verifier = U_UPDATE_pVerifierBegin();
  UPDATE_CHECK e = s_eCopy(fdSource, fdCopy, size, signedPart, verifier);
  if (e == UPDATE_VERIFIED &&
      s_read(fdCopy, au8Trailer, UPDATE_TRAILER_BYTES, (off_t)(size - UPDATE_TRAILER_BYTES)) != UPDATE_TRAILER_BYTES)
    e = UPDATE_READ_FAILED;
  // Ending the verifier frees it, so the other branch frees it only when the end was not reached.
  // A null verifier still lets the copy run, then gives UPDATE_BAD_SIGNATURE.
  if (e == UPDATE_VERIFIED) e = U_UPDATE_eVerifierEnd(verifier, au8Trailer + UPDATE_TEXTS_BYTES);
  else s_vFree(verifier);
  close(fdCopy);
  if (e != UPDATE_VERIFIED) unlink(real.c_str());
  return e;
}

// ---- padded files

static UPDATE_VERIFIER* s_pCopyVerifier(const UPDATE_VERIFIER* pVerifier)
{
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  if (ctx == nullptr) return nullptr;
  // Finishing a check uses up its context, so each candidate length gets a duplicate and the base
  // stays usable.
  if (EVP_MD_CTX_copy_ex(ctx, pVerifier->pCtx) != 1) {
    EVP_MD_CTX_free(ctx);
    return nullptr;
  }
  return new UPDATE_VERIFIER{ctx};
}

// Hashes bytes [0, u64End) of the file.
static bool s_bHashPrefix(int fd, U64 u64End, UPDATE_VERIFIER* pVerifier)
{
  std::vector<U8> block(COPY_BLOCK_BYTES);
  for (U64 done = 0; done < u64End;) {
    const size_t want = (size_t)std::min<U64>(COPY_BLOCK_BYTES, u64End - done);
    const ssize_t got = s_read(fd, block.data(), want, (off_t)done);
    if (got <= 0) return false;
    U_UPDATE_vVerifierAdd(pVerifier, block.data(), (size_t)got);
    done += (U64)got;
  }
  return true;
}

UPDATE_CHECK U_UPDATE_eVerifyPadded(int fd, U32 u32MaxCut, U64* pu64Kept, U8 au8Trailer[UPDATE_TRAILER_BYTES])
{
  struct stat st;
  if (pu64Kept == nullptr || fstat(fd, &st) != 0 || st.st_size < UPDATE_TRAILER_BYTES) return UPDATE_READ_FAILED;
  const U64 size = (U64)st.st_size;
  // With 10000 bytes and a cut of 1024 the shortest length is 8976, the common part 8848 and the
  // tail 1152 bytes. A cut larger than the file is limited to its size, and the result never drops
  // below one trailer.
  const U64 shortest = std::max<U64>(UPDATE_TRAILER_BYTES, size - std::min<U64>(u32MaxCut, size));
  // Every candidate shares the bytes before the shortest one's signature.
  const U64 common = shortest - UPDATE_SIGNATURE_BYTES;
  std::vector<U8> tail((size_t)(size - common));
  if (s_read(fd, tail.data(), tail.size(), (off_t)common) != (ssize_t)tail.size()) return UPDATE_READ_FAILED;
  UPDATE_VERIFIER* base = U_UPDATE_pVerifierBegin();
  if (base == nullptr) return UPDATE_BAD_SIGNATURE;
  if (!s_bHashPrefix(fd, common, base)) {
    s_vFree(base);
    return UPDATE_READ_FAILED;
  }
  UPDATE_CHECK first = UPDATE_BAD_SIGNATURE;
  // The countdown cannot wrap, as shortest is at least 640.
  for (U64 length = size; length >= shortest; length--) {
    UPDATE_VERIFIER* v = s_pCopyVerifier(base);
    // In the example this is 1024 for the full length and 0 for the shortest; the candidate's
    // signature follows directly in tail.
    const size_t signedTail = (size_t)(length - UPDATE_SIGNATURE_BYTES - common);
    U_UPDATE_vVerifierAdd(v, tail.data(), signedTail);
    const UPDATE_CHECK e = U_UPDATE_eVerifierEnd(v, tail.data() + signedTail);
    if (length == size) first = e;
    if (e == UPDATE_VERIFIED) {
      s_vFree(base);
      *pu64Kept = length;
      // The trailer is read from the file because tail begins at the shortest candidate's
      // signature, 512 bytes after the start of that candidate's trailer.
      return s_read(fd, au8Trailer, UPDATE_TRAILER_BYTES, (off_t)(length - UPDATE_TRAILER_BYTES)) == UPDATE_TRAILER_BYTES
                 ? UPDATE_VERIFIED
                 : UPDATE_READ_FAILED;
    }
  }
  s_vFree(base);
  return first;
}
