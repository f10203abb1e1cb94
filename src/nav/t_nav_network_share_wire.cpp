// Waypoint sharing messages (see the header).
#include "t_nav_network_share_wire.h"

#include <string.h>

#include "h_memory.h"
#include "l_bytes.h"
#include "t_nav_twr_image.h"

// Turns the sharing messages into bytes and back. For sending, the descriptors tell the message
// layer how a payload is laid out, with record functions that convert each WAYPOINT to its 28-byte
// image. For receiving, the decoders read the raw payload themselves, check length, version and
// ranges, and fill the caller's structures only once everything fits. Both directions share the
// store's image conversion, so a change of that image changes the messages too.
static_assert((int)NAV_WAYPOINT_IMAGE == (int)NAV_SLICE_RECORD_BYTES, "a shared record is the store's waypoint image");

// Accepts a null ppcWhy for callers that want no reason. It gives a value so that it can stand
// before the comma in "return s_why(...), FALSE".
static const char* s_why(const char** ppcWhy, const char* pcWhy)
{
  if (ppcWhy) *ppcWhy = pcWhy;
  return pcWhy;
}

// ---- The record element: the store's image, written and read field by field ----
static int s_recordLength(void*, const G_DATA_TYPE*) { return NAV_SLICE_RECORD_BYTES; }

// Works in two ways. Given no buffer, it allocates one for a single record and leaves the pointer
// at its start, so the caller can find and free it; given a buffer, it writes there and moves the
// pointer on by 28 for the next record.
static int s_recordWrite(void* pv, void** ppvSerialized, int* pnRemaining, int* pnSize, const G_DATA_TYPE*)
{
  const bool allocated = *ppvSerialized == nullptr;
  if (allocated) {
    *ppvSerialized = H_MEMORY_pvMallocNoWait(NAV_SLICE_RECORD_BYTES);
    if (!*ppvSerialized) return DATATYPE_ERR_MEMORY;
    *pnRemaining = NAV_SLICE_RECORD_BYTES;
    *pnSize = 0;
  }
  // Tested before anything is written, so a buffer too short for a whole record stays untouched.
  if (*pnRemaining < NAV_SLICE_RECORD_BYTES) return DATATYPE_ERR_TOO_SMALL;
  T_NAV_TWR_vWaypointToImage((const WAYPOINT*)pv, (U8*)*ppvSerialized);
  if (!allocated) *ppvSerialized = (U8*)*ppvSerialized + NAV_SLICE_RECORD_BYTES;
  *pnRemaining -= NAV_SLICE_RECORD_BYTES;
  *pnSize += NAV_SLICE_RECORD_BYTES;
  return NAV_SLICE_RECORD_BYTES;
}

static void s_recordFromImage(const U8* pu8, WAYPOINT* pWaypoint)
{
  T_NAV_TWR_vWaypointFromImage(pu8, pWaypoint);
  // A name from a peer may fill all 12 bytes without an end; the last one is overwritten so that
  // string functions stop inside the field.
  pWaypoint->sName[NAV_NAME_SIZE - 1] = 0;
}

static int s_recordRead(void** ppvStruct, void* pvSerialized, int* pnRemaining, int* pnSize, const G_DATA_TYPE*)
{
  // The length is tested before the allocation, so a short input leaves nothing to free.
  if (*pnRemaining < NAV_SLICE_RECORD_BYTES) return DATATYPE_ERR_TOO_SMALL;
  if (!*ppvStruct) *ppvStruct = H_MEMORY_pvMallocNoWait(sizeof(WAYPOINT));
  if (!*ppvStruct) return DATATYPE_ERR_MEMORY;
  s_recordFromImage((const U8*)pvSerialized, (WAYPOINT*)*ppvStruct);
  *pnRemaining -= NAV_SLICE_RECORD_BYTES;
  *pnSize += NAV_SLICE_RECORD_BYTES;
  return NAV_SLICE_RECORD_BYTES;
}

// A record in the caller's own storage is left alone; only one that s_recordRead allocated is
// freed.
static int s_recordFree(void* pv, BOOLEAN bTypeAllocated, const G_DATA_TYPE*)
{
  if (bTypeAllocated) H_MEMORY_vFree(pv);
  return 0;
}

static int s_recordAlignment(ALIGN_TYPE, const G_DATA_TYPE*) { return (int)alignof(WAYPOINT); }

// Opaque, with its own functions, because the structure in memory and the image sent differ: the
// sizes given here are those of WAYPOINT, while s_recordLength gives 28.
const G_DATA_TYPE DT_WAYPOINT_TYPE = {"DT_WAYPOINT_TYPE", G_DF_OPAQUE, G_DU_NONE, 0, nullptr, nullptr,
                                      (int)sizeof(WAYPOINT), (int)alignof(WAYPOINT), s_recordWrite, s_recordRead,
                                      s_recordLength, s_recordFree, s_recordAlignment, DATATYPE_nStandardXmlWriter,
                                      DATATYPE_nStandardXmlReader, nullptr, nullptr};

static const G_DATA_TYPE* const s_arrayMembers[] = {&DT_WAYPOINT_TYPE, nullptr};
const G_DATA_TYPE DT_DYNAMIC_WAYPOINT_ARRAY_TYPE =
    G_DATATYPE_STANDARD(DT_DYNAMIC_WAYPOINT_ARRAY_TYPE, G_DF_DYNAMIC_ARRAY, G_DU_NONE, 0, sizeof(DynamicWaypointType),
                        alignof(DynamicWaypointType), s_arrayMembers);

// The order is the order of the words sent. After the version word come operation, start and
// count, then the array's own count: 4 + 12 + 4 = 20 bytes before the first record.
static const G_DATA_TYPE* const s_sliceMembers[] = {&DT_SIGNED32, &DT_SIGNED32, &DT_SIGNED32,
                                                    &DT_DYNAMIC_WAYPOINT_ARRAY_TYPE, nullptr};
const G_DATA_TYPE DT_DYNAMIC_WAYPOINT_ARRAY_SLICE =
    G_DATATYPE_STRUCT(DT_DYNAMIC_WAYPOINT_ARRAY_SLICE, DynamicWaypointArraySlice, s_sliceMembers);

static const G_DATA_TYPE* const s_requestMembers[] = {&DT_UNSIGNED32, &DT_UNSIGNED32, nullptr};
const G_DATA_TYPE DT_NAV_REQUEST_DATA = G_DATATYPE_STRUCT(DT_NAV_REQUEST_DATA, NAVRequestDataType, s_requestMembers);

static_assert(sizeof(DynamicWaypointType) == sizeof(G_DYNAMIC_ARRAY) &&
                  offsetof(DynamicWaypointType, vWaypointArray) == offsetof(G_DYNAMIC_ARRAY, pData),
              "the record array is the layer's dynamic array");

// ---- Decoders ----
static BOOLEAN s_versioned(const U8* pu8, U32 u32Length, U32 u32Expected, const char** ppcWhy)
{
  // The exact length comes first, so the version word and the callers' later reads lie within the
  // payload.
  if (!pu8 || u32Length != u32Expected) return s_why(ppcWhy, "wrong length"), FALSE;
  if (L_BYTES_u32GetLE(pu8) != NAV_SHARE_VERSION) return s_why(ppcWhy, "wrong version"), FALSE;
  return TRUE;
}

BOOLEAN T_NAV_SHARE_bDecodeRequest(const U8* pu8, U32 u32Length, NAVRequestDataType* pRequest, const char** ppcWhy)
{
  if (!s_versioned(pu8, u32Length, NAV_REQUEST_BYTES, ppcWhy)) return FALSE;
  const U32 flag = L_BYTES_u32GetLE(pu8 + 4);
  // only 0 and 1 mean anything; another value would register and unregister at once
  if (flag > 1) return s_why(ppcWhy, "register flag neither 0 nor 1"), FALSE;
  pRequest->registerFlag = flag;
  pRequest->source = L_BYTES_u32GetLE(pu8 + 8);
  return TRUE;
}

BOOLEAN T_NAV_SHARE_bDecodeStatus(const U8* pu8, U32 u32Length, GMSG_STATUS* pStatus, const char** ppcWhy)
{
  if (!s_versioned(pu8, u32Length, NAV_STATUS_BYTES, ppcWhy)) return FALSE;
  pStatus->u32MsgStatus = L_BYTES_u32GetLE(pu8 + 4);
  pStatus->u32MsgId = L_BYTES_u32GetLE(pu8 + 8);
  // The low word comes first: words 1 and 2 give 0x0000000200000001.
  pStatus->u64Token = (U64)L_BYTES_u32GetLE(pu8 + 12) | (U64)L_BYTES_u32GetLE(pu8 + 16) << 32;
  return TRUE;
}

// Gives the reason for refusing a slice, or null when it is sound. The order matters: by the
// length test, records equals a count already bounded or is 0, so its conversion to unsigned is
// exact.
static const char* s_sliceFault(S32 op, S32 start, S32 count, S32 records, U32 u32Length)
{
  if (op < NAV_NETWORK_OP_ADD || op > NAV_NETWORK_OP_DELETE) return "unknown operation";
  if (start < 0 || count < 0) return "negative start or count";
  // Added in 64 bits, since start 2147483647 with count 1 would overflow an S32. Start 2999 with
  // count 1 just fits; count 2 is refused.
  if ((S64)start + count > NAV_WAYPOINTS_PER_TABLE) return "past the last slot";
  if (op == NAV_NETWORK_OP_DELETE ? records != 0 : records != count) return "record count does not fit the operation";
  // Two records need exactly 20 + 56 = 76 bytes.
  if ((U64)u32Length != NAV_SLICE_HEADER_BYTES + (U64)NAV_SLICE_RECORD_BYTES * (U32)records) return "wrong length";
  return nullptr;
}

BOOLEAN T_NAV_SHARE_bDecodeSlice(const U8* pu8, U32 u32Length, DynamicWaypointArraySlice* pSlice, WAYPOINT* pRecords,
                                 const char** ppcWhy)
{
  // Guarantees the five header words read below.
  if (!pu8 || u32Length < NAV_SLICE_HEADER_BYTES) return s_why(ppcWhy, "shorter than its header"), FALSE;
  if (L_BYTES_u32GetLE(pu8) != NAV_SHARE_VERSION) return s_why(ppcWhy, "wrong version"), FALSE;
  const S32 op = (S32)L_BYTES_u32GetLE(pu8 + 4), start = (S32)L_BYTES_u32GetLE(pu8 + 8), count = (S32)L_BYTES_u32GetLE(pu8 + 12);
  const S32 records = (S32)L_BYTES_u32GetLE(pu8 + 16);
  if (const char* fault = s_sliceFault(op, start, count, records, u32Length)) return s_why(ppcWhy, fault), FALSE;
  // Reached only after all checks, so a refused slice leaves pRecords and *pSlice as they were.
  // Record 1 starts at byte 48.
  for (S32 i = 0; i < records; i++)
    s_recordFromImage(pu8 + NAV_SLICE_HEADER_BYTES + (size_t)i * NAV_SLICE_RECORD_BYTES, &pRecords[i]);
  *pSlice = DynamicWaypointArraySlice{op, start, count, {records, records ? pRecords : nullptr}};
  return TRUE;
}
