// UDP seam of the unit network (see the header).
#include "hp_udp.h"

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

static U32 s_fromInAddr(struct in_addr a) { return (U32)a.s_addr; }  // network order = first octet lowest

static struct in_addr s_toInAddr(U32 ip)
{
  struct in_addr a;
  a.s_addr = (in_addr_t)ip;
  return a;
}

U32 HP_UDP_u32ParseAddress(const char* pcText)
{
  struct in_addr a;
  if (!pcText || inet_pton(AF_INET, pcText, &a) != 1) return 0;
  return s_fromInAddr(a);
}

#ifdef KORVEL_HOST
enum { NS_PCS = 0, NS_PRIVATE = 1, NS_UNKNOWN = 2 };

// A live network of the PC must never see the unit. In a namespace other than the one of
// process 1 (a test makes its own with unshare) any address may be used; where that cannot be
// told (process 1 hidden from this process), only loopback addresses, whose traffic stays on
// this machine; in the PC's own namespace none.
static int s_namespace(void)
{
  struct stat self, init;
  if (stat("/proc/self/ns/net", &self) != 0) return NS_PCS;
  if (stat("/proc/1/ns/net", &init) != 0) return NS_UNKNOWN;
  return self.st_ino != init.st_ino || self.st_dev != init.st_dev ? NS_PRIVATE : NS_PCS;
}

static int s_where(void)
{
  static const int where = s_namespace();
  return where;
}

static BOOLEAN s_loopback(U32 ip) { return (ip & 0xFF) == 127; }
static BOOLEAN s_multicast(U32 ip) { return (ip & 0xF0) == 0xE0; }

static BOOLEAN s_usable(U32 ip) { return s_where() == NS_PRIVATE || (s_where() == NS_UNKNOWN && s_loopback(ip)); }

BOOLEAN HP_UDP_bNetworkAllowed(void) { return s_where() != NS_PCS; }

static U32 s_givenAddress(const char* name)
{
  const U32 ip = HP_UDP_u32ParseAddress(getenv(name));
  return ip != 0 && s_usable(ip) ? ip : 0;
}

U32 HP_UDP_u32OwnAddress(void) { return s_givenAddress("KORVEL_UNIT_ADDRESS"); }
U32 HP_UDP_u32SonarServerAddress(void) { return s_givenAddress("KORVEL_SONAR_SERVER"); }

// Multicast leaves through the interface of the unit's own (checked) address.
static BOOLEAN s_destinationAllowed(U32 ip) { return s_multicast(ip) || s_usable(ip); }
#else
BOOLEAN HP_UDP_bNetworkAllowed(void) { return TRUE; }

U32 HP_UDP_u32OwnAddress(void)
{
  S32 fd = socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) return 0;
  struct ifreq req;
  memset(&req, 0, sizeof req);
  strncpy(req.ifr_name, "eth0", IFNAMSIZ - 1);
  U32 ip = 0;
  if (ioctl(fd, SIOCGIFADDR, &req) == 0) ip = s_fromInAddr(((struct sockaddr_in*)&req.ifr_addr)->sin_addr);
  close(fd);
  return ip;
}

U32 HP_UDP_u32SonarServerAddress(void) { return 0; }

static BOOLEAN s_destinationAllowed(U32) { return TRUE; }
#endif

BOOLEAN HP_UDP_bAddressAllowed(U32 u32Ip) { return HP_UDP_bNetworkAllowed() && s_destinationAllowed(u32Ip); }

static struct sockaddr_in s_sockaddr(U32 ip, U16 port)
{
  struct sockaddr_in sa;
  memset(&sa, 0, sizeof sa);
  sa.sin_family = AF_INET;
  sa.sin_port = htons(port);
  sa.sin_addr = s_toInAddr(ip);
  return sa;
}

S32 HP_UDP_s32Open(U32 u32Ip, U16 u16Port)
{
  if (!HP_UDP_bNetworkAllowed()) return -1;
  S32 fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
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

void HP_UDP_vClose(S32 s32Socket)
{
  if (s32Socket >= 0) close(s32Socket);
}

BOOLEAN HP_UDP_bMulticast(S32 s32Socket, U32 u32Group, U32 u32InterfaceIp, BOOLEAN bJoin)
{
  struct ip_mreq m;
  m.imr_multiaddr = s_toInAddr(u32Group);
  m.imr_interface = s_toInAddr(u32InterfaceIp);
  return setsockopt(s32Socket, IPPROTO_IP, bJoin ? IP_ADD_MEMBERSHIP : IP_DROP_MEMBERSHIP, &m, sizeof m) == 0;
}

BOOLEAN HP_UDP_bMulticastInterface(S32 s32Socket, U32 u32InterfaceIp)
{
  struct in_addr iface = s_toInAddr(u32InterfaceIp);
  return setsockopt(s32Socket, IPPROTO_IP, IP_MULTICAST_IF, &iface, sizeof iface) == 0;
}

BOOLEAN HP_UDP_bSend(S32 s32Socket, U32 u32Ip, U16 u16Port, const U8* pu8Data, U32 u32Length)
{
  if (s32Socket < 0 || u32Length > HP_UDP_MAX_DATAGRAM || !s_destinationAllowed(u32Ip)) return FALSE;
  struct sockaddr_in sa = s_sockaddr(u32Ip, u16Port);
  return sendto(s32Socket, pu8Data, u32Length, 0, (struct sockaddr*)&sa, sizeof sa) == (ssize_t)u32Length;
}

BOOLEAN HP_UDP_bWaitAny(const S32* ps32Sockets, U32 u32Count, U32 u32TimeoutMs)
{
  struct pollfd p[16];
  if (u32Count > 16) u32Count = 16;
  for (U32 i = 0; i < u32Count; ++i) p[i] = {ps32Sockets[i], POLLIN, 0};
  return poll(p, u32Count, (int)u32TimeoutMs) > 0;
}

S32 HP_UDP_s32Receive(S32 s32Socket, U8* pu8Buffer, U32 u32Size, U32* pu32FromIp, U16* pu16FromPort,
                      U32 u32TimeoutMs)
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
  return (S32)n;
}
