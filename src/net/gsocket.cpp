// IPv4 sockets of the message layer (see the header).
#include "gsocket.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/tcp.h>
#include <stdio.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

#include "hp_udp.h"
#include "l_utils.h"
#include "u_shutdown.h"

// Wraps IPv4 sockets in a GSOCKET record that holds the descriptor, the address and the mode. Both
// create calls run through s_create, which makes the socket, sets its options and, for a listener,
// binds it; accept fills a second record in a similar way. A TCP client creates with the peer's
// address, then connects, and uses the send, receive and peek calls until GSOCKET_bClose sets the
// descriptor to -1. The platform's HP_UDP checks come before creating, binding and connecting.
enum { CONNECT_WAIT_MS = 250 };

// The address is stored unchanged and only the port is swapped: port 80 (0x0050) becomes the bytes
// 0x00, 0x50. Swapping the address as well would reverse its octets.
static struct sockaddr_in s_sockaddr(U32 u32Address, U32 u32Port)
{
  struct sockaddr_in sa;
  memset(&sa, 0, sizeof sa);
  sa.sin_family = AF_INET;
  sa.sin_port = htons((U16)u32Port);
  sa.sin_addr.s_addr = (in_addr_t)u32Address;  // octet order is network order
  return sa;
}

static void s_setOption(int fd, int level, int name)
{
  int on = 1;
  setsockopt(fd, level, name, &on, sizeof on);
}

// Clears the whole record, so bNonBlocking reads FALSE until GSOCKET_bSetNonBlocking has succeeded
// on the descriptor.
static void s_fill(GSOCKET* s, int fd, U32 u32Address, U16 u16Port, BOOLEAN bListen, int nBacklog)
{
  memset(s, 0, sizeof *s);
  s->nSocket = fd;
  s->Address.u32Address = u32Address;
  s->Address.u32Port = u16Port;
  s->nBacklog = bListen ? nBacklog : 0;
  s->bListen = bListen;
}

// Declared ahead because s_bindAddress needs it before its definition.
static BOOLEAN s_interfaceAddress(U32* pu32Address);

// Any address (0) where this process may not listen on every interface (on the PC, where its
// network namespace cannot be told from the PC's own): the unit's interface address instead,
// when it has one the platform allows.
static U32 s_bindAddress(U32 u32Address)
{
  // When no permitted interface address is found either, 0 is returned and the address check
  // before bind in s_create refuses it.
  U32 own;
  if (u32Address == 0 && !HP_UDP_bAddressAllowed(0) && s_interfaceAddress(&own)) return own;
  return u32Address;
}

// The common steps of both kinds; prefix names the routine in the log lines.
static BOOLEAN s_create(GSOCKET* s, int type, const char* prefix, U32 u32Address, U16 u16Port, BOOLEAN bListen,
                        int nBacklog, BOOLEAN bNonBlocking)
{
  // Filled with descriptor -1 first, so that a failure below leaves a record that reads as closed.
  s_fill(s, -1, u32Address, u16Port, bListen, nBacklog);
  const int fd = HP_UDP_bNetworkAllowed() ? socket(AF_INET, type | SOCK_CLOEXEC, 0) : -1;
  if (fd < 0) {
    log_me("%s Error creating socket", prefix);
    return FALSE;
  }
  s_setOption(fd, SOL_SOCKET, SO_KEEPALIVE);
  if (type == SOCK_STREAM) {
    // Address reuse has to be set before bind; it lets a listener take its port again while old
    // connections on it are still in TIME_WAIT.
    s_setOption(fd, SOL_SOCKET, SO_REUSEADDR);
    s_setOption(fd, IPPROTO_TCP, TCP_NODELAY);  // a message's last chunk is not held back
  }
  s->nSocket = fd;
  if (bListen) {
    // Only the bind uses the substituted address; pSocket->Address keeps the one the caller asked
    // for.
    struct sockaddr_in sa = s_sockaddr(s_bindAddress(u32Address), u16Port);
    const bool bound = HP_UDP_bAddressAllowed(s_bindAddress(u32Address)) && bind(fd, (struct sockaddr*)&sa, sizeof sa) == 0;
    // A datagram socket is ready once bound; only a stream socket goes on to listen.
    if (!bound || (type == SOCK_STREAM && listen(fd, nBacklog) != 0)) {
      log_me("%s Error binding socket", prefix);
      close(fd);
      s->nSocket = -1;
      return FALSE;
    }
  }
  GSOCKET_bSetNonBlocking(s, bNonBlocking);
  return TRUE;
}

BOOLEAN GSOCKET_bCreate(GSOCKET* pSocket, U32 u32Address, U16 u16Port, BOOLEAN bListen, int nBacklog,
                        BOOLEAN bNonBlocking)
{
  return s_create(pSocket, SOCK_STREAM, "GSOCKET_bCreate:", u32Address, u16Port, bListen, nBacklog, bNonBlocking);
}

BOOLEAN GSOCKET_bCreateUdp(GSOCKET* pSocket, U32 u32Address, U16 u16Port, BOOLEAN bListen, int nBacklog,
                           BOOLEAN bNonBlocking)
{
  return s_create(pSocket, SOCK_DGRAM, "GSOCKET_bCreateUdp:", u32Address, u16Port, bListen, nBacklog, bNonBlocking);
}

// F_SETFL replaces the file status flags as a whole, so 0 returns the descriptor to blocking mode.
// The record changes only after fcntl has succeeded and so keeps matching the descriptor.
BOOLEAN GSOCKET_bSetNonBlocking(GSOCKET* pSocket, BOOLEAN bNonBlocking)
{
  if (fcntl(pSocket->nSocket, F_SETFL, bNonBlocking ? O_NONBLOCK : 0) != 0) {
    log_me("GSOCKET_bSetNonBlocking: error setting O_NONBLOCK");
    return FALSE;
  }
  pSocket->bNonBlocking = bNonBlocking;
  return TRUE;
}

// Without SO_BROADCAST the kernel refuses a datagram sent to a broadcast address.
BOOLEAN GSOCKET_bSetBroadcastOptions(GSOCKET* pSocket)
{
  s_setOption(pSocket->nSocket, SOL_SOCKET, SO_BROADCAST);
  return TRUE;
}

// The second name is tried only when "eth0" yields no permitted address; on failure the output is
// left unwritten.
static BOOLEAN s_interfaceAddress(U32* pu32Address)
{
  return GSOCKET_bGetLocalAddress(pu32Address, "eth0") || GSOCKET_bGetLocalAddress(pu32Address, "eth0:avahi");
}

BOOLEAN GSOCKET_bSetMulticastOptions(GSOCKET* pSocket, U32 u32Group, BOOLEAN bAdd)
{
  U32 local;
  if (!s_interfaceAddress(&local)) {
    log_me("GSOCKET_bSetMulticastOptions: error getting locaL address");
    return FALSE;
  }
  s_setOption(pSocket->nSocket, SOL_SOCKET, SO_REUSEADDR);
  char text[16];
  snprintf(text, sizeof text, "%u.%u.%u.%u", u32Group >> 24, (u32Group >> 16) & 0xFF, (u32Group >> 8) & 0xFF,
           u32Group & 0xFF);
  log_me("ngd [%d] %s Multicast address=%s\n", __LINE__, "GSOCKET_bSetMulticastOptions", text);
  struct ip_mreq m;
  m.imr_multiaddr.s_addr = htonl(u32Group);
  m.imr_interface.s_addr = (in_addr_t)local;
  return setsockopt(pSocket->nSocket, IPPROTO_IP, bAdd ? IP_ADD_MEMBERSHIP : IP_DROP_MEMBERSHIP, &m, sizeof m) == 0;
}

BOOLEAN GSOCKET_bAccept(GSOCKET* pListen, GSOCKET* pNew, BOOLEAN bNonBlocking)
{
  // Accepting on a record not created for listening is treated as a programming error: it is
  // reported and the unit reset is called.
  if (!pListen->bListen) {
    ERROR_error(__FILE__, __LINE__, "GSOCKET_bAccept: accept on non-listening socket");
    U_RESET_vReset(0, 0);
  }
  struct sockaddr_in peer;
  socklen_t length = sizeof peer;
  const int fd = accept4(pListen->nSocket, (struct sockaddr*)&peer, &length, SOCK_CLOEXEC);
  if (fd < 0) {
    log_me("GSOCKET_bAccept: socket accept failure\n");
    return FALSE;
  }
  // The peer's address stays in octet order; only its port is turned into a plain number.
  s_fill(pNew, fd, (U32)peer.sin_addr.s_addr, ntohs(peer.sin_port), FALSE, 0);
  // On Linux an accepted socket does not inherit O_NONBLOCK from the listener, so the mode is set
  // anew.
  GSOCKET_bSetNonBlocking(pNew, bNonBlocking);
  s_setOption(fd, SOL_SOCKET, SO_KEEPALIVE);
  s_setOption(fd, IPPROTO_TCP, TCP_NODELAY);
  return TRUE;
}

// An asynchronous connect counts as made only when the socket also reports no pending error:
// writability alone also signals a refused connection.
static BOOLEAN s_waitConnected(int fd)
{
  fd_set writable, failed;
  FD_ZERO(&writable);
  FD_ZERO(&failed);
  FD_SET(fd, &writable);
  FD_SET(fd, &failed);
  // 250 ms is 250000 microseconds, which fits the microseconds field, so the seconds stay 0. A
  // wait of a second or more would need both fields.
  struct timeval wait = {0, CONNECT_WAIT_MS * 1000};
  const int ret = select(fd + 1, nullptr, &writable, &failed, &wait);
  // 0 means the time ran out and a negative value that select failed; errno has a meaning only in
  // the second case.
  if (ret <= 0) {
    log_me("GSOCKET_bConnect: select returns ret=%d (errno=%d)\r\n", ret, ret < 0 ? errno : 0);
    return FALSE;
  }
  int error = 0;
  socklen_t length = sizeof error;
  if (FD_ISSET(fd, &failed) || getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return FALSE;
  return error == 0;
}

BOOLEAN GSOCKET_bConnect(GSOCKET* pSocket)
{
  if (pSocket->bListen) {
    ERROR_error(__FILE__, __LINE__, "GSOCKET_bConnect: connect on listening socket");
    U_RESET_vReset(0, 0);
  }
  struct sockaddr_in sa = s_sockaddr(pSocket->Address.u32Address, pSocket->Address.u32Port);
  BOOLEAN made = FALSE;
  // Address 0 names no peer, so it fails here without a connect call.
  if (HP_UDP_bAddressAllowed(pSocket->Address.u32Address) && pSocket->Address.u32Address != 0) {
    if (connect(pSocket->nSocket, (struct sockaddr*)&sa, sizeof sa) == 0) made = TRUE;
    else if (errno == EINPROGRESS) made = s_waitConnected(pSocket->nSocket);
  }
  if (!made) {
    log_me("GSOCKET_bConnect: socket connect failure");
    // The failed descriptor is given up and nSocket becomes -1, so another attempt needs a newly
    // created socket.
    GSOCKET_bClose(pSocket);
  }
  return made;
}

// Has to be called straight after the failed call, before logging or anything else can change
// errno.
static bool s_wouldBlock(void) { return errno == EAGAIN || errno == EWOULDBLOCK; }

// May send less than nLength, in which case the caller sends the rest. MSG_NOSIGNAL turns a write
// to a closed connection into an error return; otherwise SIGPIPE would by default end the process.
int GSOCKET_nSend(GSOCKET* pSocket, const void* pvData, int nLength)
{
  const ssize_t n = send(pSocket->nSocket, pvData, (size_t)nLength, MSG_NOSIGNAL);
  if (n >= 0) return (int)n;
  if (s_wouldBlock()) return 0;
  log_me("GSOCKET_bSend: socket send failure");
  return -1;
}

int GSOCKET_nReceive(GSOCKET* pSocket, void* pvBuffer, int nMaximum)
{
  const ssize_t n = recv(pSocket->nSocket, pvBuffer, (size_t)nMaximum, 0);
  if (n >= 0) return (int)n;
  if (s_wouldBlock()) return 0;
  log_me("GSOCKET_nReceive: socket receive failure");
  return -1;
}

// A datagram is taken whole: with nMaximum 100 and 150 bytes waiting, 100 are returned and the
// other 50 are lost.
int GSOCKET_nReceiveFrom(GSOCKET* pSocket, void* pvBuffer, int nMaximum)
{
  struct sockaddr_in from;
  socklen_t length = sizeof from;
  const ssize_t n = recvfrom(pSocket->nSocket, pvBuffer, (size_t)nMaximum, 0, (struct sockaddr*)&from, &length);
  if (n >= 0) return (int)n;
  if (s_wouldBlock()) return 0;
  log_me("GSOCKET_nReceiveFrom: socket receive failure");
  return -1;
}

// MSG_DONTWAIT keeps this from waiting even on a blocking socket. On TCP, with nMaximum above 0, a
// result of 0 means that the peer closed, which the receive calls cannot tell from an empty queue.
static int s_peek(GSOCKET* pSocket, void* pvBuffer, int nMaximum)
{
  const ssize_t n = recv(pSocket->nSocket, pvBuffer, (size_t)nMaximum, MSG_PEEK | MSG_DONTWAIT);
  return n < 0 ? -1 : (int)n;
}

int GSOCKET_nDataAvailable(GSOCKET* pSocket, void* pvBuffer, int nMaximum) { return s_peek(pSocket, pvBuffer, nMaximum); }

int GSOCKET_nDataAvailableUdp(GSOCKET* pSocket, void* pvBuffer, int nMaximum)
{
  return s_peek(pSocket, pvBuffer, nMaximum);
}

BOOLEAN GSOCKET_bClose(GSOCKET* pSocket)
{
  // The record gives up the descriptor before close, so a second call finds -1 and cannot close a
  // number the kernel has since handed to another file.
  const int fd = pSocket->nSocket;
  pSocket->nSocket = -1;
  if (fd < 0 || close(fd) != 0) {
    log_me("GSOCKET_bClose: error closing socket");
    return FALSE;
  }
  return TRUE;
}

// One interface request on the platform's query socket: FALSE when it fails.
static BOOLEAN s_interfaceRequest(unsigned long request, const char* pcInterface, struct ifreq* pReq)
{
  if (!HP_UDP_bNetworkAllowed() || !pcInterface) return FALSE;
  return HP_UDP_bInterfaceRequest(request, pcInterface, pReq) ? TRUE : FALSE;
}

BOOLEAN GSOCKET_bGetLocalAddress(U32* pu32Address, const char* pcInterface)
{
  struct ifreq req;
  if (!s_interfaceRequest(SIOCGIFADDR, pcInterface, &req)) return FALSE;
  const U32 address = (U32)((struct sockaddr_in*)&req.ifr_addr)->sin_addr.s_addr;
  // A zero or forbidden address counts as none, and the caller's variable is not written.
  if (address == 0 || !HP_UDP_bAddressAllowed(address)) return FALSE;
  *pu32Address = address;
  return TRUE;
}

// The flags field is a signed short; going through unsigned short keeps the upper half 0, so
// 0x8000 does not become 0xFFFF8000.
BOOLEAN GSOCKET_bGetInterfaceFlags(U32* pu32Flags, const char* pcInterface)
{
  struct ifreq req;
  if (!s_interfaceRequest(SIOCGIFFLAGS, pcInterface, &req)) return FALSE;
  *pu32Flags = (U32)(unsigned short)req.ifr_flags;
  return TRUE;
}

BOOLEAN GSOCKET_bGetMacAddress(U8 au8Mac[6], const char* pcInterface)
{
  struct ifreq req;
  if (!s_interfaceRequest(SIOCGIFHWADDR, pcInterface, &req)) return FALSE;
  memcpy(au8Mac, req.ifr_hwaddr.sa_data, 6);
  return TRUE;
}

// The hints ask for IPv4 only, which makes the cast to sockaddr_in valid. The first address found
// is taken and the list freed.
static BOOLEAN s_resolve(const char* pcHost, U32* pu32Address)
{
  struct addrinfo hints, *found = nullptr;
  memset(&hints, 0, sizeof hints);
  hints.ai_family = AF_INET;
  const int rc = getaddrinfo(pcHost, nullptr, &hints, &found);
  if (rc != 0 || !found) {
    log_me("gethostbyname(): %s", gai_strerror(rc));
    return FALSE;
  }
  *pu32Address = (U32)((struct sockaddr_in*)found->ai_addr)->sin_addr.s_addr;
  freeaddrinfo(found);
  return TRUE;
}

// Does not connect: the caller gets the descriptor, which it must close, and the address to use
// with it. A host name takes precedence over u32Address. On failure *pnSocket is -1 and *pAddress
// is untouched.
BOOLEAN GSOCKET_bOpenSocket(int* pnSocket, struct sockaddr_in* pAddress, const char* pcHost, U32 u32Address,
                            U16 u16Port, BOOLEAN bSetLinger, BOOLEAN bUdp)
{
  *pnSocket = -1;
  if (!HP_UDP_bAddressAllowed(0)) return FALSE;  // not even a name look-up outside a namespace of our own
  if (pcHost && !s_resolve(pcHost, &u32Address)) return FALSE;
  const int fd = socket(AF_INET, (bUdp ? SOCK_DGRAM : SOCK_STREAM) | SOCK_CLOEXEC, 0);
  if (fd < 0) return FALSE;
  if (bSetLinger) {
    // Linger on with a time of 0: closing a TCP socket drops unsent data and resets the
    // connection.
    struct linger l = {1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
  }
  *pnSocket = fd;
  *pAddress = s_sockaddr(u32Address, u16Port);
  return TRUE;
}
