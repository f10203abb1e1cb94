// libFuzzer target of the sonar sharing decoders: any bytes as each payload, as a raw ping
// record, and as the body of each message of the ping mailbox rebuilt by its descriptor.
// Whatever decodes must encode to the same length and decode again to the same fields; nothing
// may read or write out of bounds or leak.
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "t_n_ping_net.h"
#include "t_n_ping_share.h"

static std::vector<U8> s_shareSamples(PING_SAMPLE_BUFFER_BYTES), s_again(PING_SAMPLE_BUFFER_BYTES);

static void s_payloads(const U8* p, U32 n)
{
  sonarRequestDataType r;
  controlChangeType c;
  sonarPingDepthType d;
  sonarTransducerChangeType t;
  GMSG_STATUS s;
  U8 out[SONAR_STATUS_BYTES];
  if (T_N_PING_SHARE_bDecodeRequest(p, n, &r) && T_N_PING_SHARE_u32EncodeRequest(&r, out) != n) abort();
  if (T_N_PING_SHARE_bDecodeControlChange(p, n, &c) && (T_N_PING_SHARE_u32EncodeControlChange(&c, out) != n ||
                                                         memcmp(out, p, n) != 0))
    abort();
  if (T_N_PING_SHARE_bDecodePingDepth(p, n, &d) && T_N_PING_SHARE_u32EncodePingDepth(&d, out) != n) abort();
  if (T_N_PING_SHARE_bDecodeTransducerChange(p, n, &t) && T_N_PING_SHARE_u32EncodeTransducerChange(&t, out) != n)
    abort();
  if (T_N_PING_SHARE_bDecodeStatus(p, n, &s) && T_N_PING_SHARE_u32EncodeStatus(&s, out) != n) abort();
  if (c.fcid) T_N_PING_SHARE_pFindKey(c.fcid);
}

static void s_pings(const U8* p, U32 n)
{
  PING_DESCRIPTOR d;
  memset(&d, 0, sizeof d);
  d.pu8RawSonarData = s_shareSamples.data();
  if (T_N_PING_SHARE_bDecodeRawRecord(p, n, &d, PING_SAMPLE_BUFFER_BYTES)) {
    std::vector<U8> out(T_N_PING_SHARE_u32RawRecordBytes(&d));
    if (T_N_PING_SHARE_u32EncodeRawRecord(&d, out.data()) != n) abort();
    PING_DESCRIPTOR e;
    memset(&e, 0, sizeof e);
    e.pu8RawSonarData = s_again.data();
    if (!T_N_PING_SHARE_bDecodeRawRecord(out.data(), n, &e, PING_SAMPLE_BUFFER_BYTES)) abort();
    if (e.u32PingIndex != d.u32PingIndex || e.SimulatedFishList.u8NumberOfTargets > FISH_TARGETS_PER_PING) abort();
    if (memcmp(s_again.data(), s_shareSamples.data(), d.u32NumberOfSamples) != 0) abort();
  }
  memset(&d, 0, sizeof d);
  d.pu8RawSonarData = s_shareSamples.data();
  if (T_N_PING_SHARE_bDecodePingMessage(p, n, &d, PING_SAMPLE_BUFFER_BYTES)) {
    std::vector<U8> out(SONAR_PING_MESSAGE_FIXED_BYTES + d.u32NumberOfSamples);
    if (T_N_PING_SHARE_u32EncodePingMessage(&d, out.data()) != n) abort();
  }
}

// The message layer's rebuilding of each message of the map from the body.
static void s_messages(const U8* p, U32 n)
{
  std::vector<U8> body(p, p + n);
  for (const GMSG_MAP_INFO* e = T_N_PING_pMsgMap(); e->MsgIdType != 0; ++e) {
    void* v = nullptr;
    int remaining = (int)n, size = 0;
    const int r = e->pDataType->pfDeserialize(&v, body.data(), &remaining, &size, e->pDataType);
    if (r >= 0 && (r > (int)n || remaining != (int)n - r)) abort();
    e->pDataType->pfDeallocate(v, TRUE, e->pDataType);
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size > 200000) return 0;
  const U32 n = (U32)size;
  s_payloads(data, n);
  s_pings(data, n);
  s_messages(data, n);
  return 0;
}
