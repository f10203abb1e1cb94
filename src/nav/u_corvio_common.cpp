// The Trailix unique id: a SHA-1 (OpenSSL's) over the unit's address and the Trailix's name, count and date.
#include "u_corvio_common.h"

#include <openssl/evp.h>
#include <string.h>

#include "gsocket.h"
#include "l_bytes.h"
#include "l_utils.h"

static U_CORVIO_MAC_FP s_pfReadMac = nullptr;

void U_CORVIO_COMMON_vSetMacReaderForTest(U_CORVIO_MAC_FP pfRead) { s_pfReadMac = pfRead; }

static BOOLEAN s_readMac(U8 au8Mac[6], const char* pcInterface)
{
  return s_pfReadMac ? s_pfReadMac(au8Mac, pcInterface) : GSOCKET_bGetMacAddress(au8Mac, pcInterface);
}

void U_CORVIO_COMMON_vGenerateTrailixUID(TRAILIX* pTrailix)
{
  TRAILIX_HEADER* h = &pTrailix->tHeader;
  U8 bytes[6 + NAV_NAME_SIZE + 8];
  size_t n = 0;
  // The avahi alias carries the address where the plain interface is not visible.
  if (s_readMac(bytes, "eth0") || s_readMac(bytes, "eth0:avahi")) n = 6;
  const size_t name = strnlen(h->sName, NAV_NAME_SIZE);
  memcpy(bytes + n, h->sName, name);
  n += name;
  L_BYTES_vPut32LE(bytes + n, h->nCount);
  L_BYTES_vPut32LE(bytes + n + 4, h->u32DateTime);
  n += 8;
  // OpenSSL's SHA-1, as the phone app's uploads and the updates use
  U8 digest[EVP_MAX_MD_SIZE];
  unsigned len = 0;
  if (EVP_Digest(bytes, n, digest, &len, EVP_sha1(), nullptr) != 1 || len != 20) {
    log_me("[%d]%s: no digest: the Trailix keeps no id until the next start", __LINE__, __func__);
    h->u64UID = 0;
    return;
  }
  h->u64UID = (U64)L_BYTES_u32GetBE(digest) | ((U64)((L_BYTES_u32GetBE(digest + 4) & 0x0FFFu) | 0x6000u) << 32);
}
