// Least forms of the navigation task's neighbours (see the header). Weak: a real definition
// linked anywhere replaces each (src/standins.txt lists them with their owners).
#include "t_nav_nbr.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include "gsocket.h"
#include "h_database.h"
#include "l_utils.h"
#include "t_nav_calls.h"
#include "u_sha1.h"
#include "u_wstring.h"

#define LEAST_FORM __attribute__((weak))


// ---- Navigation screens: nothing open ----


// ---- Autopilot: none connected ----
LEAST_FORM void T_CORVIO_vRegisterCorvioGoTo_RouteMenu(BOOLEAN) {}

static void s_put32(SHA1_CTX* pCtx, U32 u32Value)
{
  const U8 bytes[4] = {(U8)u32Value, (U8)(u32Value >> 8), (U8)(u32Value >> 16), (U8)(u32Value >> 24)};
  U_SHA1_vInput(pCtx, bytes, sizeof bytes);
}

LEAST_FORM void U_CORVIO_COMMON_vGenerateTrailixUID(TRAILIX* pTrailix)
{
  TRAILIX_HEADER* h = &pTrailix->tHeader;
  SHA1_CTX ctx;
  U_SHA1_vReset(&ctx);
  U8 mac[6];
  if (GSOCKET_bGetMacAddress(mac, "eth0")) U_SHA1_vInput(&ctx, mac, sizeof mac);
  U_SHA1_vInput(&ctx, h->sName, (U32)strnlen(h->sName, NAV_NAME_SIZE));
  s_put32(&ctx, h->nCount);
  s_put32(&ctx, h->u32DateTime);
  U_SHA1_bFinal(&ctx);
  h->u64UID = (U64)ctx.H[0] | ((U64)(ctx.H[1] & 0xFFF) << 32) | ((U64)TWR_TYPE_TRAILIX << 44);
}
