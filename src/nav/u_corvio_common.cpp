#include "u_corvio_common.h"

#include <string.h>

#include "gsocket.h"
#include "u_sha1.h"

static U_CORVIO_MAC_FP s_pfReadMac = nullptr;

void U_CORVIO_COMMON_vSetMacReaderForTest(U_CORVIO_MAC_FP pfRead) { s_pfReadMac = pfRead; }

static BOOLEAN s_readMac(U8 au8Mac[6], const char* pcInterface)
{
  return s_pfReadMac ? s_pfReadMac(au8Mac, pcInterface) : GSOCKET_bGetMacAddress(au8Mac, pcInterface);
}

static void s_put32(SHA1_CTX* pCtx, U32 u32Value)
{
  const U8 bytes[4] = {(U8)u32Value, (U8)(u32Value >> 8), (U8)(u32Value >> 16), (U8)(u32Value >> 24)};
  U_SHA1_vInput(pCtx, bytes, sizeof bytes);
}

void U_CORVIO_COMMON_vGenerateTrailixUID(TRAILIX* pTrailix)
{
  TRAILIX_HEADER* h = &pTrailix->tHeader;
  SHA1_CTX ctx;
  U_SHA1_vReset(&ctx);
  // The avahi alias carries the address where the plain interface is not visible.
  U8 mac[6];
  if (s_readMac(mac, "eth0") || s_readMac(mac, "eth0:avahi")) U_SHA1_vInput(&ctx, mac, sizeof mac);
  U_SHA1_vInput(&ctx, h->sName, (U32)strnlen(h->sName, NAV_NAME_SIZE));
  s_put32(&ctx, h->nCount);
  s_put32(&ctx, h->u32DateTime);
  U_SHA1_bFinal(&ctx);
  h->u64UID = (U64)ctx.H[0] | ((U64)((ctx.H[1] & 0x0FFFu) | 0x6000u) << 32);
}
