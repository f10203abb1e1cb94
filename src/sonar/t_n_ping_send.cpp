// The sonar sharing's sends through the unit network: the payload descriptors of the ping
// mailbox's messages, the mailbox's registration on the class's port, messages to one unit
// from the ping mailbox, ping records to a stream group by the UDP send task, and the stream
// subscriptions of the multicast receiver task.
#include <stdio.h>
#include <string.h>

#include <atomic>

#include "h_memory.h"
#include "hp_udp.h"
#include "l_bytes.h"
#include "l_mutex.h"
#include "l_sema.h"
#include "l_utils.h"
#include "t_n_ping_net.h"
#include "t_sudp_in.h"
#include "u_gmsg.h"

// ----- payload descriptors -----

static const G_DATA_TYPE* const s_threeWords[] = {&DT_UNSIGNED32, &DT_UNSIGNED32, &DT_UNSIGNED32, nullptr};
// Each member list gives the payload's fields in wire order and ends with a null entry, so a field
// added to a payload struct needs its descriptor in the same position here.
static const G_DATA_TYPE* const s_twoWords[] = {&DT_UNSIGNED32, &DT_UNSIGNED32, nullptr};
static const G_DATA_TYPE* const s_twoFloats[] = {&DT_FLOAT, &DT_FLOAT, nullptr};

const G_DATA_TYPE DT_SONAR_REQUEST_DATA = G_DATATYPE_STRUCT(DT_SONAR_REQUEST_DATA, sonarRequestDataType, s_threeWords);
const G_DATA_TYPE DT_CONTROL_CHANGE = G_DATATYPE_STRUCT(DT_CONTROL_CHANGE, controlChangeType, s_threeWords);
const G_DATA_TYPE DT_SONAR_PING_DEPTH = G_DATATYPE_STRUCT(DT_SONAR_PING_DEPTH, sonarPingDepthType, s_twoFloats);
// Two words: the beams word goes first and the transducer id second, the order in which
// T_N_PING_vSendTransducerChange fills the struct.
const G_DATA_TYPE DT_SONAR_TRANSDUCER_CHANGE =
    G_DATATYPE_STRUCT(DT_SONAR_TRANSDUCER_CHANGE, sonarTransducerChangeType, s_twoWords);

// A ping as a message: its wire form is the sharing codec's; a rebuilt ping owns a sample
// buffer of exactly its samples, freed with it.
static int s_pingLength(void* pv, const G_DATA_TYPE*)
{
  const PING_DESCRIPTOR* p = (const PING_DESCRIPTOR*)pv;
  // Checked before the cast to int, so an absurd sample count comes back as an error code instead
  // of a wrapped length.
  if (p->u32NumberOfSamples > PING_SAMPLE_BUFFER_BYTES) return DATATYPE_ERR_FORMAT;
  return (int)(SONAR_PING_MESSAGE_FIXED_BYTES + p->u32NumberOfSamples);
}

// Works in two modes. With a null *ppvSerialized it allocates a block of exactly the message's
// length and leaves the pointer at its start, so the caller can free it. With a buffer given it
// writes there and moves the pointer past the message, ready for the next item. A ping of 100
// samples takes SONAR_PING_MESSAGE_FIXED_BYTES + 100 bytes either way.
static int s_pingSerialize(void* pv, void** ppvSerialized, int* pnRemaining, int* pnSize, const G_DATA_TYPE* d)
{
  const int length = s_pingLength(pv, d);
  if (length < 0) return length;
  const bool allocated = *ppvSerialized == nullptr;
  if (!allocated && *pnRemaining < length) return DATATYPE_ERR_TOO_SMALL;
  if (allocated) {
    *ppvSerialized = H_MEMORY_pvMallocNoWait((size_t)length);
    if (!*ppvSerialized) return DATATYPE_ERR_MEMORY;
    *pnRemaining = length;
    *pnSize = 0;
  }
  U8* out = (U8*)*ppvSerialized;
  T_N_PING_SHARE_u32EncodePingMessage((const PING_DESCRIPTOR*)pv, out);
  *pnRemaining -= length;
  *pnSize += length;
  if (!allocated) *ppvSerialized = out + length;
  return length;
}

// Frees the sample buffer in both cases, but the descriptor itself only when bTypeAllocated says
// it came from the heap. Clearing the pointer keeps a descriptor that lives on from freeing its
// samples twice.
static int s_pingDeallocate(void* pv, BOOLEAN bTypeAllocated, const G_DATA_TYPE*)
{
  if (!pv) return 0;
  PING_DESCRIPTOR* p = (PING_DESCRIPTOR*)pv;
  H_MEMORY_vFree(p->pu8RawSonarData);
  p->pu8RawSonarData = nullptr;
  if (bTypeAllocated) H_MEMORY_vFree(p);
  return 0;
}

static int s_pingDeserialize(void** ppvStruct, void* pvSerialized, int* pnRemaining, int* pnSize, const G_DATA_TYPE*)
{
  const U8* in = (const U8*)pvSerialized;
  // The sample count is read from offset 8, so the fixed part must be present first. This test
  // also keeps the subtraction below from wrapping.
  if (*pnRemaining < (int)SONAR_PING_MESSAGE_FIXED_BYTES) return DATATYPE_ERR_TOO_SMALL;
  // The count decides the sample buffer: it must fit the bytes that remain and the largest ping.
  const U32 n = L_BYTES_u32GetLE(in + 8);
  if (n > PING_SAMPLE_BUFFER_BYTES || (U32)*pnRemaining - SONAR_PING_MESSAGE_FIXED_BYTES < n)
    return DATATYPE_ERR_TOO_SMALL;
  const int length = (int)(SONAR_PING_MESSAGE_FIXED_BYTES + n);
  PING_DESCRIPTOR* p = (PING_DESCRIPTOR*)*ppvStruct;
  if (!p) {
    p = (PING_DESCRIPTOR*)H_MEMORY_pvMallocNoWait(sizeof(PING_DESCRIPTOR));
    if (!p) return DATATYPE_ERR_MEMORY;
    // Zeroed so that the null test on pu8RawSonarData below sees a new descriptor as having no
    // buffer. It is stored in *ppvStruct before anything else can fail, which leaves it reachable
    // for the caller.
    memset(p, 0, sizeof *p);
    *ppvStruct = p;
  }
  // A ping without samples still gets one byte, so a null pointer afterwards means only that
  // memory ran out.
  if (!p->pu8RawSonarData) p->pu8RawSonarData = (U8*)H_MEMORY_pvMallocNoWait(n ? n : 1);
  if (!p->pu8RawSonarData) return DATATYPE_ERR_MEMORY;
  if (!T_N_PING_SHARE_bDecodePingMessage(in, (U32)length, p, n)) return DATATYPE_ERR_VERSION;
  *pnRemaining -= length;
  *pnSize += length;
  return length;
}

const G_DATA_TYPE DT_PING_DESCRIPTOR = {"DT_PING_DESCRIPTOR",
                                        G_DF_CUSTOM,
                                        G_DU_NONE,
                                        1,
                                        nullptr,
                                        nullptr,
                                        (int)sizeof(PING_DESCRIPTOR),
                                        (int)alignof(PING_DESCRIPTOR),
                                        s_pingSerialize,
                                        s_pingDeserialize,
                                        s_pingLength,
                                        s_pingDeallocate,
                                        DATATYPE_nStandardAlignment,
                                        DATATYPE_nStandardXmlWriter,
                                        DATATYPE_nStandardXmlReader,
                                        nullptr,
                                        nullptr};

// ----- the ping mailbox on the unit network -----

static std::atomic<BOOLEAN> s_registered{FALSE};
// Stays 0 until the mailbox is registered or a sink supplies an address.
static std::atomic<U32> s_ownIp{0};
static std::atomic<SONAR_SEND_SINK> s_sink{nullptr};

// Can be called repeatedly: after a success it returns at once, and after a failure nothing is
// stored, so the next call tries again.
BOOLEAN T_N_PING_bSetUpNetwork(void)
{
  if (s_registered) return TRUE;
  if (!U_GMSG_bRegisterMailbox(M_PING, RES_PING, SEMA_GMSG_PING, T_N_PING_pMsgMap(), SERVICE_PORT_QZ_SONAR_BASE)) {
    log_me("[%d]%s: U_GMSG_bRegisterMailbox failed", __LINE__, "T_N_PING_vMain");
    return FALSE;
  }
  // The address is stored before s_registered is set, so a task that sees the mailbox registered
  // also sees the address.
  s_ownIp = HP_UDP_u32OwnAddress();
  s_registered = TRUE;
  return TRUE;
}

U32 T_N_PING_u32OwnAddress(void) { return s_ownIp; }

// The address is replaced on every call, even one that clears the sink, so the value passed with a
// null sink is the one used from then on.
void T_N_PING_vSetSendSink(SONAR_SEND_SINK pfnSink, U32 u32OwnIp)
{
  s_sink = pfnSink;
  s_ownIp = u32OwnIp;
}

// The payload's wire bytes for a sink.
static BOOLEAN s_toSink(SONAR_SEND_SINK sink, const GMSG_ADDRESS* pDest, U32 u32MsgId, const G_DATA_TYPE* d, void* pv)
{
  // The null pointer asks the serializer to allocate the block. It is freed as soon as the sink
  // returns, so a sink must copy whatever it wants to keep.
  void* bytes = nullptr;
  int remaining = 0, size = 0;
  const int n = d->pfSerialize(pv, &bytes, &remaining, &size, d);
  if (n < 0) return FALSE;
  const BOOLEAN ok = sink(pDest, u32MsgId, (const U8*)bytes, (U32)n);
  H_MEMORY_vFree(bytes);
  return ok;
}

BOOLEAN T_N_PING_bSendMessage(const GMSG_ADDRESS* pDest, U32 u32MsgId, const G_DATA_TYPE* pDataType, void* pvPayload,
                              BOOLEAN bNoWait)
{
  // Comes before the registration and address tests, so a sink receives messages even without a
  // network.
  if (SONAR_SEND_SINK sink = s_sink.load()) return s_toSink(sink, pDest, u32MsgId, pDataType, pvPayload);
  if (!s_registered || pDest->uAddr.Socket.u32Address == 0) return FALSE;
  if (bNoWait) return U_GMSG_bSendMsgNoWait(M_PING, pDest, u32MsgId, pDataType, pvPayload, 0, SONAR_SEND_TIMEOUT_MS);
  return U_GMSG_bSendMsgNoWaitAsync(M_PING, pDest, u32MsgId, pDataType, pvPayload, 0, SONAR_SEND_TIMEOUT_MS);
}

// Takes ownership of pu8Record on every path: the sink path and the failure path free it here, and
// after a successful send the caller must not touch it either.
BOOLEAN T_N_PING_bSendRecord(U32 u32Group, U32 u32Port, U8* pu8Record, U32 u32Length)
{
  GMSG_ADDRESS a;
  GMSG_vMakeSocketAddress(&a, u32Group, u32Port);
  if (SONAR_SEND_SINK sink = s_sink.load()) {
    const BOOLEAN ok = sink(&a, GMSG_ID_SONAR_RECEIVE_DATA, pu8Record, u32Length);
    H_MEMORY_vFree(pu8Record);
    return ok;
  }
  const GMSG_ALT_TRANSPORT alt = {TRUE, u32Length, 1};
  // The tests short-circuit: an empty record, a zero group or an unregistered mailbox never
  // reaches the send, and the record is freed below.
  if (u32Length && u32Group && s_registered &&
      U_GMSG_bSendMsgNoReplyAlt(M_PING, &a, GMSG_ID_SONAR_RECEIVE_DATA, nullptr, pu8Record, 0, &alt))
    return TRUE;
  H_MEMORY_vFree(pu8Record);
  return FALSE;
}

void T_N_PING_vDisconnectPeer(const GMSG_ADDRESS* pPeer)
{
  if (s_registered && !s_sink.load()) U_GMSG_bDisconnect(M_PING, pPeer);
}

void T_N_PING_vStreamRegister(BOOLEAN bJoin, U32 u32Group, U32 u32Port, U32 u32Source)
{
  // Unlike the sends, this request goes out whether or not the mailbox is registered or a sink is
  // set.
  T_SUDP_IN_vRequestStreamAt(bJoin, u32Group, u32Port, M_NETPING, u32Source);
}
