// libFuzzer target of the unit-network layer: any bytes rebuilt under descriptors covering every
// format (a rebuilt record must write an image that rebuilds to the same image again), the same
// bytes taken over as a delivered message and dispatched through a map of those descriptors,
// and the same bytes again as a connection's stream coming in piece by piece. The program
// allocator and the service layer are replaced here: an allocation larger than the bytes
// justify, or one that would reach the fatal too-large path, aborts.
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "gmsg.h"
#include "u_gmsg.h"
#include "h_memory.h"
#include "hp_udp.h"
#include "l_mutex.h"
#include "l_utils.h"
#include "net_records.h"
#include "u_shutdown.h"

static size_t s_inputLength;

static void* s_allocate(size_t size)
{
  if (size > 819896) abort();                     // the fatal too-large path of the allocator
  if (size > 4 * s_inputLength + 4096) abort();  // more than the bytes justify
  return malloc(size ? size : 1);
}

void* H_MEMORY_pvMalloc(size_t size) { return s_allocate(size); }
void* H_MEMORY_pvMallocNoWait(size_t size) { return s_allocate(size); }
void H_MEMORY_vFree(void* pointer) { free(pointer); }
void log_me(const char*, ...) {}
void ERROR_error(const char*, int, const char*) {}
void U_RESET_vReset(BOOLEAN, BOOLEAN) { abort(); }
ERC L_MUTEX_Lock(MUTEX) { return 0; }
ERC L_MUTEX_LockWait(MUTEX) { return 0; }
ERC L_MUTEX_Unlock(MUTEX) { return 0; }
bool HP_UDP_bNetworkAllowed(void) { return false; }
bool HP_UDP_bAddressAllowed(uint32_t) { return false; }
bool HP_UDP_bBroadcastAllowed(int32_t) { return false; }
bool HP_UDP_bInterfaceRequest(unsigned long, const char*, struct ifreq*) { return false; }
BOOLEAN U_GMSG_bReplyWithStatus(MBOX, GMSG_INFO*, U32) { return TRUE; }

using net_records::kEveryFormat;
static const int FORMATS = sizeof kEveryFormat / sizeof kEveryFormat[0];

static std::string s_image(void* pv, const G_DATA_TYPE* d)
{
  void* out = nullptr;
  int remaining = 0, size = 0;
  const int n = d->pfSerialize(pv, &out, &remaining, &size, d);
  if (n < 0) abort();  // whatever was rebuilt can be written
  std::string image((const char*)out, (size_t)n);
  free(out);
  return image;
}

// Rebuilds bytes under d: the record or null; whatever a failure left is freed.
static void* s_rebuild(const U8* p, size_t n, const G_DATA_TYPE* d)
{
  void* pv = nullptr;
  int remaining = (int)n, size = 0;
  const int r = d->pfDeserialize(&pv, (void*)p, &remaining, &size, d);
  if (r >= 0 && (r > (int)n || remaining != (int)n - r || size != r)) abort();
  if (r < 0 && pv) d->pfDeallocate(pv, TRUE, d), pv = nullptr;
  return pv;
}

static void s_rebuildAll(const U8* p, size_t n)
{
  const G_DATA_TYPE* d = kEveryFormat[p[0] % FORMATS];
  void* pv = s_rebuild(p + 1, n - 1, d);
  if (!pv) return;
  const std::string once = s_image(pv, d);
  d->pfDeallocate(pv, TRUE, d);
  std::vector<U8> copy(once.begin(), once.end());
  void* again = s_rebuild(copy.data(), copy.size(), d);
  if (!again || s_image(again, d) != once) abort();
  d->pfDeallocate(again, TRUE, d);
}

static BOOLEAN s_handler(MBOX, GMSG_INFO* m, void*, void*) { return m->pStructMsg != nullptr; }

static void s_delivered(const U8* p, size_t n)
{
  static std::vector<GMSG_MAP_INFO> map;
  if (map.empty()) {
    for (int i = 0; i < FORMATS; ++i) map.push_back({(GMSG_ID_TYPE)(0x150001 + i), s_handler, kEveryFormat[i], nullptr, nullptr});
    map.push_back({0, nullptr, nullptr, nullptr, nullptr});
  }
  void* buffer = malloc(n ? n : 1);
  memcpy(buffer, p, n);
  GMSG_INFO m;
  if (!GMSG_bReceiveSocketAdapter(buffer, (U32)n, &m)) return;
  GMSG_MAILBOX mb = {};
  mb.pMsgMapInfoArray = map.data();
  GMSG_bHandleMsg(&mb, &m);
  GMSG_bFree(&m);
}

// The same bytes as a connection's stream, written in pieces of 1 to 128 bytes (the first byte
// tells; longer ones where that would make more than 8) and read after each piece as far as
// they have come, then closed. Only streams that begin with the signature: any other ends at
// the header.
static void s_streamed(const U8* p, size_t n)
{
  if (n < 5 || memcmp(p + 1, "GMSG", 4) != 0) return;
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return;
  GMSG_SOCKET_NODE sn = {};
  sn.MsgSocket.Socket.nSocket = fds[0];
  const size_t chosen = 1 + (size_t)(p[0] % 128), piece = chosen > n / 8 ? chosen : n / 8;
  int r = GMSG_PART_MORE;
  auto readAll = [&] {
    GMSG_INFO m;
    while ((r = GMSG_nReceivePart(&sn, &m)) == GMSG_PART_WHOLE) {
      if (m.pMsgHeader->u32MsgSignature != GMSG_SIGNATURE) abort();
      GMSG_bFree(&m);
    }
    GMSG_bFree(&m);
  };
  for (size_t at = 1; at < n && r == GMSG_PART_MORE; at += piece) {
    const size_t k = n - at < piece ? n - at : piece;
    if (write(fds[1], p + at, k) != (ssize_t)k) break;
    readAll();
  }
  close(fds[1]);
  if (r == GMSG_PART_MORE) readAll();
  if (r == GMSG_PART_MORE) abort();  // a closed stream always ends the reading
  GMSG_vDropPart(&sn);
  close(fds[0]);
}

extern "C" int LLVMFuzzerTestOneInput(const U8* data, size_t size)
{
  s_inputLength = size;
  if (size == 0) return 0;
  s_rebuildAll(data, size);
  s_delivered(data, size);
  s_streamed(data, size);
  return 0;
}
