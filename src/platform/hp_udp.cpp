// UDP seam of the unit network (see the header).
#include "hp_udp.h"

#include <arpa/inet.h>
#include <errno.h>
#include <linux/if_packet.h>
#include <net/ethernet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>

static uint32_t s_fromInAddr(struct in_addr a) { return (uint32_t)a.s_addr; }  // network order = first octet lowest

static struct in_addr s_toInAddr(uint32_t ip)
{
  struct in_addr a;
  a.s_addr = (in_addr_t)ip;
  return a;
}

uint32_t HP_UDP_u32ParseAddress(const char* pcText)
{
  struct in_addr a;
  if (!pcText || inet_pton(AF_INET, pcText, &a) != 1) return 0;
  return s_fromInAddr(a);
}

// The namespace the calling thread is in now (its inode), 0 where that cannot be told.
static ino_t s_threadNamespace(void)
{
  struct stat st;
  return stat("/proc/thread-self/ns/net", &st) == 0 ? st.st_ino : 0;
}

bool HP_UDP_bInterfaceRequest(unsigned long request, const char* pcInterface, struct ifreq* pReq)
{
  static std::mutex lock;
  static int32_t fd = -1;
  static ino_t madeIn = 0;
  memset(pReq, 0, sizeof *pReq);
  if (!pcInterface || strlen(pcInterface) >= IFNAMSIZ) {
    errno = EINVAL;
    return false;
  }
  strncpy(pReq->ifr_name, pcInterface, IFNAMSIZ - 1);
  std::lock_guard<std::mutex> held(lock);
  // a socket answers for the namespace it was made in, not the caller's
  const ino_t now = s_threadNamespace();
  if (fd >= 0 && (now != madeIn || now == 0)) {
    close(fd);
    fd = -1;
  }
  if (fd < 0) {
    fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    madeIn = now;
    if (fd < 0) return false;
  }
  return ioctl(fd, request, pReq) == 0;
}

// The address of the interface "eth0", 0 when it has none.
static uint32_t s_eth0Address(void)
{
  struct ifreq req;
  if (!HP_UDP_bInterfaceRequest(SIOCGIFADDR, "eth0", &req)) return 0;
  return s_fromInAddr(((struct sockaddr_in*)&req.ifr_addr)->sin_addr);
}

#ifdef KORVEL_HOST
enum { NS_PCS = 0, NS_PRIVATE = 1, NS_UNKNOWN = 2 };

// Process 2 is the kernel's thread daemon (parent 0) where this process sees the machine's own
// process ids: its threads live in the network namespace the machine started in.
static bool s_kernelThreadsVisible(void)
{
  FILE* f = fopen("/proc/2/stat", "re");
  if (!f) return false;
  char line[64] = "";
  const bool read = fgets(line, sizeof line, f) != nullptr;
  fclose(f);
  char state = 0;
  int parent = -1;
  return read && sscanf(line, "2 (kthreadd) %c %d", &state, &parent) == 2 && parent == 0;
}

// The PC's own namespace is process 1's. A virtual machine's or container's init may be hidden
// from other processes, even root's; where this process sees the kernel's threads, theirs is the
// same namespace.
static bool s_pcsNamespace(struct stat* pPcs)
{
  if (stat("/proc/1/ns/net", pPcs) == 0) return true;
  return s_kernelThreadsVisible() && stat("/proc/2/ns/net", pPcs) == 0;
}

// A live network of the PC must never see the unit. In a namespace other than the PC's own (a
// test makes its own with unshare) any address may be used; where that cannot be told, only
// loopback addresses, whose traffic stays on this machine; in the PC's own namespace none.
static int s_namespaceOf(const char* pcSelf)
{
  struct stat self, pcs;
  if (stat(pcSelf, &self) != 0) return NS_PCS;
  if (!s_pcsNamespace(&pcs)) return NS_UNKNOWN;
  return self.st_ino != pcs.st_ino || self.st_dev != pcs.st_dev ? NS_PRIVATE : NS_PCS;
}

static int s_namespace(void) { return s_namespaceOf("/proc/self/ns/net"); }

bool HP_UDP_bThreadInPcsNamespace(void) { return s_namespaceOf("/proc/thread-self/ns/net") == NS_PCS; }

static int s_where(void)
{
  static const int where = s_namespace();
  return where;
}

static bool s_loopback(uint32_t ip) { return (ip & 0xFF) == 127; }
static bool s_multicast(uint32_t ip) { return (ip & 0xF0) == 0xE0; }

static bool s_usable(uint32_t ip) { return s_where() == NS_PRIVATE || (s_where() == NS_UNKNOWN && s_loopback(ip)); }

bool HP_UDP_bNetworkAllowed(void) { return s_where() != NS_PCS; }

static uint32_t s_givenAddress(const char* name)
{
  const uint32_t ip = HP_UDP_u32ParseAddress(getenv(name));
  return ip != 0 && s_usable(ip) ? ip : 0;
}

// As on the board, eth0's address when no variable gives one (only where the address is usable:
// never in the PC's own namespace).
uint32_t HP_UDP_u32OwnAddress(void)
{
  const uint32_t given = s_givenAddress("KORVEL_UNIT_ADDRESS");
  if (given != 0) return given;
  const uint32_t eth0 = s_eth0Address();
  return eth0 != 0 && s_usable(eth0) ? eth0 : 0;
}

// Multicast leaves through the interface of the unit's own (checked) address.
static bool s_destinationAllowed(uint32_t ip) { return s_multicast(ip) || s_usable(ip); }

static uint32_t s_boundAddress(int32_t s32Socket)
{
  struct sockaddr_in sa;
  socklen_t n = sizeof sa;
  memset(&sa, 0, sizeof sa);
  if (getsockname(s32Socket, (struct sockaddr*)&sa, &n) != 0 || sa.sin_family != AF_INET) return 0;
  return s_fromInAddr(sa.sin_addr);
}

bool HP_UDP_bBroadcastAllowed(int32_t s32Socket)
{
  if (s32Socket < 0 || s_where() == NS_PCS) return false;
  return s_where() == NS_PRIVATE || s_loopback(s_boundAddress(s32Socket));
}

static bool s_linkLayerAllowed(void) { return s_where() != NS_PCS; }
static bool s_interfaceAllowed(uint32_t u32InterfaceIp) { return s_usable(u32InterfaceIp); }
#else
bool HP_UDP_bNetworkAllowed(void) { return true; }

uint32_t HP_UDP_u32OwnAddress(void) { return s_eth0Address(); }

static bool s_destinationAllowed(uint32_t) { return true; }

bool HP_UDP_bBroadcastAllowed(int32_t s32Socket) { return s32Socket >= 0; }
bool HP_UDP_bThreadInPcsNamespace(void) { return false; }

static bool s_linkLayerAllowed(void) { return true; }
static bool s_interfaceAllowed(uint32_t) { return true; }
#endif

bool HP_UDP_bAddressAllowed(uint32_t u32Ip) { return HP_UDP_bNetworkAllowed() && s_destinationAllowed(u32Ip); }

static struct sockaddr_in s_sockaddr(uint32_t ip, uint16_t port)
{
  struct sockaddr_in sa;
  memset(&sa, 0, sizeof sa);
  sa.sin_family = AF_INET;
  sa.sin_port = htons(port);
  sa.sin_addr = s_toInAddr(ip);
  return sa;
}

int32_t HP_UDP_s32Open(uint32_t u32Ip, uint16_t u16Port)
{
  if (!HP_UDP_bNetworkAllowed()) return -1;
  int32_t fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  int on = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  int buffer = 1 << 20;  // a few whole pings of the largest size
  setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
  struct sockaddr_in sa = s_sockaddr(u32Ip, u16Port);
  if (bind(fd, (struct sockaddr*)&sa, sizeof sa) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

void HP_UDP_vClose(int32_t s32Socket)
{
  if (s32Socket >= 0) close(s32Socket);
}

bool HP_UDP_bMulticast(int32_t s32Socket, uint32_t u32Group, uint32_t u32InterfaceIp, bool bJoin)
{
  struct ip_mreq m;
  m.imr_multiaddr = s_toInAddr(u32Group);
  m.imr_interface = s_toInAddr(u32InterfaceIp);
  return setsockopt(s32Socket, IPPROTO_IP, bJoin ? IP_ADD_MEMBERSHIP : IP_DROP_MEMBERSHIP, &m, sizeof m) == 0;
}

bool HP_UDP_bMulticastInterface(int32_t s32Socket, uint32_t u32InterfaceIp)
{
  struct in_addr iface = s_toInAddr(u32InterfaceIp);
  return setsockopt(s32Socket, IPPROTO_IP, IP_MULTICAST_IF, &iface, sizeof iface) == 0;
}

bool HP_UDP_bSend(int32_t s32Socket, uint32_t u32Ip, uint16_t u16Port, const uint8_t* pu8Data, uint32_t u32Length)
{
  if (s32Socket < 0 || u32Length > HP_UDP_MAX_DATAGRAM) return false;
  if (u32Ip == HP_UDP_LIMITED_BROADCAST ? !HP_UDP_bBroadcastAllowed(s32Socket) : !s_destinationAllowed(u32Ip)) return false;
  struct sockaddr_in sa = s_sockaddr(u32Ip, u16Port);
  return sendto(s32Socket, pu8Data, u32Length, 0, (struct sockaddr*)&sa, sizeof sa) == (ssize_t)u32Length;
}

bool HP_UDP_bWaitAny(const int32_t* ps32Sockets, uint32_t u32Count, uint32_t u32TimeoutMs)
{
  struct pollfd p[16];
  if (u32Count > 16) u32Count = 16;
  for (uint32_t i = 0; i < u32Count; ++i) p[i] = {ps32Sockets[i], POLLIN, 0};
  return poll(p, u32Count, (int)u32TimeoutMs) > 0;
}

int32_t HP_UDP_s32Receive(int32_t s32Socket, uint8_t* pu8Buffer, uint32_t u32Size, uint32_t* pu32FromIp, uint16_t* pu16FromPort,
                      uint32_t u32TimeoutMs)
{
  struct pollfd p = {s32Socket, POLLIN, 0};
  int ready = poll(&p, 1, (int)u32TimeoutMs);
  if (ready <= 0) return ready;
  struct sockaddr_in from;
  socklen_t fromLength = sizeof from;
  ssize_t n = recvfrom(s32Socket, pu8Buffer, u32Size, MSG_TRUNC, (struct sockaddr*)&from, &fromLength);
  if (n < 0) return -1;
  if ((size_t)n > u32Size) return -1;  // cut short: never a valid record
  if (pu32FromIp) *pu32FromIp = s_fromInAddr(from.sin_addr);
  if (pu16FromPort) *pu16FromPort = ntohs(from.sin_port);
  return (int32_t)n;
}

// ---- Raw link-layer frames ----
int32_t HP_UDP_s32OpenLinkLayer(int32_t s32Protocol)
{
  if (!s_linkLayerAllowed()) {
    errno = EPERM;
    return -1;
  }
  return socket(AF_PACKET, SOCK_RAW | SOCK_CLOEXEC, s32Protocol);
}

static bool s_interfaceQuery(const char* pcInterface, unsigned long request, struct ifreq* pReq)
{
  if (!s_linkLayerAllowed()) {
    errno = EPERM;
    return false;
  }
  return HP_UDP_bInterfaceRequest(request, pcInterface, pReq);
}

bool HP_UDP_bInterfaceMac(const char* pcInterface, uint8_t au8Mac[6])
{
  struct ifreq req;
  if (!s_interfaceQuery(pcInterface, SIOCGIFHWADDR, &req)) return false;
  memcpy(au8Mac, req.ifr_hwaddr.sa_data, 6);
  return true;
}

bool HP_UDP_bInterfaceAddress(const char* pcInterface, uint32_t* pu32Ip)
{
  struct ifreq req;
  if (!s_interfaceQuery(pcInterface, SIOCGIFADDR, &req)) return false;
  *pu32Ip = s_fromInAddr(((struct sockaddr_in*)&req.ifr_addr)->sin_addr);
  return true;
}

bool HP_UDP_bInterfaceIndex(const char* pcInterface, int32_t* ps32Index)
{
  struct ifreq req;
  if (!s_interfaceQuery(pcInterface, SIOCGIFINDEX, &req)) return false;
  *ps32Index = req.ifr_ifindex;
  return true;
}

// The IPv4 address of the interface of an index, 0 when it has none.
static uint32_t s_indexAddress(int32_t s32Socket, int32_t s32Index)
{
  struct ifreq req;
  memset(&req, 0, sizeof req);
  req.ifr_ifindex = s32Index;
  if (ioctl(s32Socket, SIOCGIFNAME, &req) != 0) return 0;
  if (ioctl(s32Socket, SIOCGIFADDR, &req) != 0) return 0;
  return s_fromInAddr(((struct sockaddr_in*)&req.ifr_addr)->sin_addr);
}

bool HP_UDP_bSendFrame(int32_t s32Socket, int32_t s32Index, const uint8_t au8Destination[6], const uint8_t* pu8Frame,
                       uint32_t u32Length)
{
  if (s32Socket < 0 || !s_linkLayerAllowed() || !s_interfaceAllowed(s_indexAddress(s32Socket, s32Index))) {
    errno = EPERM;
    return false;
  }
  struct sockaddr_ll to;
  memset(&to, 0, sizeof to);
  to.sll_family = AF_PACKET;
  to.sll_ifindex = s32Index;
  to.sll_halen = 6;
  memcpy(to.sll_addr, au8Destination, 6);
  const ssize_t n = sendto(s32Socket, pu8Frame, u32Length, 0, (const struct sockaddr*)&to, sizeof to);
  return n == (ssize_t)u32Length;
}
