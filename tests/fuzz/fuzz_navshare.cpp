// libFuzzer target of the waypoint sharing decoders: any bytes as a slice, a request and a
// status from a peer. A slice that is taken must be one exact image whose records fit the
// 3,000-slot table, and must encode back to the same bytes.
#include <stdlib.h>
#include <string.h>

#include "fuzz_support.h"
#include "h_memory.h"
#include "t_nav_network_share_wire.h"

static WAYPOINT s_records[NAV_WAYPOINTS_PER_TABLE];

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  fuzz_support::InitServices();
  return 0;
}

static void s_checkSlice(const uint8_t* data, size_t size)
{
  DynamicWaypointArraySlice slice;
  if (!T_NAV_SHARE_bDecodeSlice(data, (U32)size, &slice, s_records, nullptr)) return;
  const S32 n = slice.dwtDynamicArray.s32Count;
  if (slice.s32StartIndex < 0 || slice.s32Count < 0 || slice.s32StartIndex + slice.s32Count > NAV_WAYPOINTS_PER_TABLE)
    abort();
  if (size != 20 + 28 * (size_t)n) abort();
  for (S32 i = 0; i < n; i++)
    if (strnlen(s_records[i].sName, NAV_NAME_SIZE) == NAV_NAME_SIZE) abort();
  void* out = nullptr;
  int remaining = 0, written = 0;
  const G_DATA_TYPE* d = &DT_DYNAMIC_WAYPOINT_ARRAY_SLICE;
  const int r = d->pfSerialize(&slice, &out, &remaining, &written, d);
  if (r != (int)size) abort();
  // the bytes match except the last name byte, which decoding terminates
  for (size_t at = 0; at < size; at++) {
    const bool lastNameByte = at >= 20 && (at - 20) % 28 == 27;
    if (!lastNameByte && ((const uint8_t*)out)[at] != data[at]) abort();
  }
  H_MEMORY_vFree(out);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  s_checkSlice(data, size);
  NAVRequestDataType request;
  if (T_NAV_SHARE_bDecodeRequest(data, (U32)size, &request, nullptr) && (size != 12 || request.registerFlag > 1)) abort();
  GMSG_STATUS status;
  if (T_NAV_SHARE_bDecodeStatus(data, (U32)size, &status, nullptr) && size != 20) abort();
  return 0;
}
