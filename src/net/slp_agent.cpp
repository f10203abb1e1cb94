// The service agent of the service-location agent: this unit's registrations, and the thread
// that answers other units' requests for them on UDP port 427 and the protocol's multicast
// group, on "eth0" only (a request of this unit to itself comes over the loopback device with
// this unit's address as its source). A request gets at most one reply, of at most SLP_MTU
// bytes, and one source at most REPLIES_PER_SECOND replies a second. Requests of other
// languages than "en" or without the scope "DEFAULT" get an error code when sent to this unit
// alone and nothing when multicast; malformed requests get nothing.
#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "hp_udp.h"
#include "l_utils.h"
#include "slp.h"
#include "slp_int.h"

const char SLP_MULTICAST_GROUP[] = "239.255.255.253";

namespace slp {

enum { REPLIES_PER_SECOND = 10, SOURCES_WATCHED = 32, ADDRESS_CHECK_MS = 500 };

static const char kLanguage[] = "en";
static const char kScope[] = "DEFAULT";
static const char kServiceAgent[] = "service:service-agent";
static const char kDirectoryAgent[] = "service:directory-agent";

static U32 s_nowMs()
{
  using namespace std::chrono;
  return (U32)duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// ---------------------------------------------------------------------------------------------
// Registrations

struct Entry {
  std::shared_ptr<const Registration> r;  // shared with the answers being written
  U32 at = 0;
};

// Never destroyed: the agent's thread may still read it while the process ends.
struct Table {
  std::mutex lock;
  std::vector<Entry> entries;
};

static Table& s_table()
{
  static Table* t = new Table;
  return *t;
}

static bool s_expired(const Entry& e, U32 now)
{
  return e.r->lifetime != SLP_LIFETIME_MAXIMUM && now - e.at > (U32)e.r->lifetime * 1000u;
}

void Register(const Registration& r)
{
  Table& t = s_table();
  std::lock_guard<std::mutex> hold(t.lock);
  auto shared = std::make_shared<const Registration>(r);
  for (Entry& e : t.entries)
    if (EqualNoCase(e.r->url, r.url)) {
      e = {shared, s_nowMs()};
      return;
    }
  t.entries.push_back({shared, s_nowMs()});
}

bool Deregister(std::string_view url)
{
  Table& t = s_table();
  std::lock_guard<std::mutex> hold(t.lock);
  for (size_t i = 0; i < t.entries.size(); ++i)
    if (EqualNoCase(t.entries[i].r->url, url)) {
      t.entries.erase(t.entries.begin() + (long)i);
      return true;
    }
  return false;
}

Live Registrations()
{
  Table& t = s_table();
  std::lock_guard<std::mutex> hold(t.lock);
  const U32 now = s_nowMs();
  Live live;
  live.reserve(t.entries.size());
  for (size_t i = 0; i < t.entries.size();) {
    if (s_expired(t.entries[i], now)) {
      t.entries.erase(t.entries.begin() + (long)i);
      continue;
    }
    live.push_back(t.entries[i++].r);
  }
  return live;
}

// ---------------------------------------------------------------------------------------------
// Answers

struct Request {
  Header h;
  bool multicast = false;
  U32 own = 0;
};

static U16 s_checkCommon(const Request& q, std::string_view scopes, std::string_view spi)
{
  if (!EqualNoCase(q.h.lang, kLanguage)) return E_LANGUAGE;
  if (!ListHas(scopes, kScope)) return E_SCOPE;
  if (!spi.empty()) return E_AUTH_UNKNOWN;
  return E_OK;
}

// An error reply of the given function, or none to a multicast request.
static U32 s_error(const Request& q, U8 function, U16 code, Writer& w)
{
  if (q.multicast) return 0;
  if (!w.HeaderOf(function, 0, q.h.xid, q.h.lang) || !w.U16To(code)) return 0;
  if (function == SRVRPLY && !w.U16To(0)) return 0;
  if ((function == ATTRRPLY || function == SRVTYPERPLY) && !w.Text("")) return 0;
  if (function == ATTRRPLY && !w.U8To(0)) return 0;
  return w.Finish();
}

// The longest start of a comma list that leaves `room` bytes, cut after a whole item.
static std::string_view s_cutList(std::string_view list, U32 room)
{
  if (list.size() <= room) return list;
  const size_t comma = list.rfind(',', room);
  return comma == std::string_view::npos ? std::string_view() : list.substr(0, comma);
}

static U32 s_serviceAgentAdvert(const Request& q, std::string_view predicate, Writer& w)
{
  if (Satisfies(predicate, "") != 1) return 0;
  const std::string url = std::string(kServiceAgent) + "://" + Dotted(q.own);
  if (!w.HeaderOf(SAADVERT, 0, q.h.xid, q.h.lang) || !w.Text(url) || !w.Text(kScope) || !w.Text("") || !w.U8To(0))
    return 0;
  return w.Finish();
}

static U32 s_answerServices(const Request& q, Reader& r, Writer& w)
{
  const std::string_view type = r.Text(), scopes = r.Text(), predicate = r.Text(), spi = r.Text();
  if (!r.ok()) return 0;
  U16 code = s_checkCommon(q, scopes, spi);
  if (code == E_OK && (type.empty() || Satisfies(predicate, "") < 0)) code = E_PARSE;
  if (code != E_OK) return s_error(q, SRVRPLY, code, w);
  if (EqualNoCase(type, kServiceAgent)) return s_serviceAgentAdvert(q, predicate, w);
  if (EqualNoCase(type, kDirectoryAgent)) return 0;  // this unit is no directory agent
  std::vector<const Registration*> found;
  const Live all = Registrations();
  for (const auto& reg : all)
    if (TypeMatches(type, reg->type) && Satisfies(predicate, reg->attributes) == 1) found.push_back(reg.get());
  if (found.empty() && q.multicast) return 0;
  if (!w.HeaderOf(SRVRPLY, 0, q.h.xid, q.h.lang) || !w.U16To(E_OK)) return 0;
  const U32 countAt = w.Length();
  if (!w.U16To(0)) return 0;
  U16 count = 0;
  for (const Registration* reg : found) {
    const U32 before = w.Length();
    if (!(w.U8To(0) && w.U16To(reg->lifetime) && w.Text(reg->url) && w.U8To(0))) {
      w.Rewind(before);
      w.SetFlags(FLAG_OVERFLOW);
      break;
    }
    ++count;
  }
  const U32 length = w.Length();
  w.Rewind(countAt);
  w.U16To(count);
  w.Rewind(length);
  return w.Finish();
}

static U32 s_answerAttributes(const Request& q, Reader& r, Writer& w)
{
  const std::string_view target = r.Text(), scopes = r.Text(), tags = r.Text(), spi = r.Text();
  if (!r.ok()) return 0;
  U16 code = s_checkCommon(q, scopes, spi);
  if (code == E_OK && target.empty()) code = E_PARSE;
  if (code != E_OK) return s_error(q, ATTRRPLY, code, w);
  Url url;
  const bool byUrl = ParseUrl(target, &url);
  std::string list;
  bool found = false;
  for (const auto& reg : Registrations()) {
    if (byUrl ? !EqualNoCase(reg->url, target) : !TypeMatches(target, reg->type)) continue;
    const std::string chosen = SelectAttributes(reg->attributes, tags);
    if (!list.empty() && !chosen.empty() && list.back() != ',') list += ',';
    list += chosen;
    found = true;
  }
  if (!found && q.multicast) return 0;
  if (!w.HeaderOf(ATTRRPLY, 0, q.h.xid, q.h.lang) || !w.U16To(E_OK)) return 0;
  const U32 room = SLP_MTU - w.Length() - 3;
  const std::string_view sent = s_cutList(list, room);
  if (sent.size() < list.size()) w.SetFlags(FLAG_OVERFLOW);
  if (!w.Text(sent) || !w.U8To(0)) return 0;
  return w.Finish();
}

static U32 s_answerTypes(const Request& q, Reader& r, Writer& w)
{
  const U16 authorityLength = r.U16At();
  const bool every = authorityLength == 0xFFFF;
  const std::string_view authority = every ? std::string_view() : r.Bytes(authorityLength);
  const std::string_view scopes = r.Text();
  if (!r.ok()) return 0;
  const U16 code = s_checkCommon(q, scopes, "");
  if (code != E_OK) return s_error(q, SRVTYPERPLY, code, w);
  std::string list;
  std::vector<std::string> seen;
  for (const auto& reg : Registrations()) {
    if (!every && !EqualNoCase(NamingAuthority(reg->type), authority)) continue;
    bool again = false;
    for (const std::string& t : seen) again = again || EqualNoCase(t, reg->type);
    if (again) continue;
    seen.push_back(reg->type);
    if (!list.empty()) list += ',';
    list += reg->type;
  }
  if (list.empty() && q.multicast) return 0;
  if (!w.HeaderOf(SRVTYPERPLY, 0, q.h.xid, q.h.lang) || !w.U16To(E_OK)) return 0;
  const std::string_view sent = s_cutList(list, SLP_MTU - w.Length() - 2);
  if (sent.size() < list.size()) w.SetFlags(FLAG_OVERFLOW);
  if (!w.Text(sent)) return 0;
  return w.Finish();
}

static U32 s_answer(const U8* p, U32 n, BOOLEAN bMulticast, U32 own, U8* reply, U32 size)
{
  Request q;
  if (!ReadHeader(p, n, &q.h)) return 0;
  q.multicast = bMulticast || (q.h.flags & FLAG_MCAST) != 0;
  q.own = own;
  Reader r(p, q.h.bodyAt, q.h.bodyEnd);
  const std::string_view responders = r.Text();
  if (!r.ok()) return 0;
  if (q.multicast && own != 0 && ListHas(responders, Dotted(own))) return 0;  // answered before
  Writer w(reply, size < (U32)SLP_MTU ? size : (U32)SLP_MTU);
  switch (q.h.function) {
    case SRVRQST: return s_answerServices(q, r, w);
    case ATTRRQST: return s_answerAttributes(q, r, w);
    case SRVTYPERQST: return s_answerTypes(q, r, w);
    default: return 0;  // replies, registrations and advertisements are not for this agent
  }
}

// ---------------------------------------------------------------------------------------------
// The agent's thread

// Replies a second per source address; this unit's own requests are not counted.
class ReplyBudget {
 public:
  bool Take(U32 ip, U32 now)
  {
    Source* slot = &sources_[0];
    for (Source& s : sources_) {
      if (s.ip == ip) {
        slot = &s;
        break;
      }
      if (now - s.since > now - slot->since) slot = &s;  // the longest unseen is replaced
    }
    if (slot->ip != ip || now - slot->since >= 1000) *slot = {ip, now, 0};
    return slot->count++ < REPLIES_PER_SECOND;
  }

 private:
  struct Source {
    U32 ip = 0, since = 0, count = 0;
  };
  Source sources_[SOURCES_WATCHED];
};

struct AgentSocket {
  int fd = -1;     // this unit's requests and replies, and the group's where it is bound to any address
  int group = -1;  // the group's datagrams where only the own address may be bound
  U32 own = 0;
  unsigned index = 0;  // eth0's interface index
};

static void s_close(AgentSocket* a)
{
  if (a->fd >= 0) close(a->fd);
  if (a->group >= 0) close(a->group);
  *a = AgentSocket{};
}

// A socket on the protocol's port at the address, told each datagram's destination; -1 when
// it cannot be had.
static int s_bound(U32 address, U32 own)
{
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  int on = 1, ttl = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  setsockopt(fd, IPPROTO_IP, IP_PKTINFO, &on, sizeof on);
  setsockopt(fd, IPPROTO_IP, IP_MULTICAST_TTL, &ttl, sizeof ttl);
  struct sockaddr_in sa;
  memset(&sa, 0, sizeof sa);
  sa.sin_family = AF_INET;
  sa.sin_port = htons(SLP_PORT);
  sa.sin_addr.s_addr = address;
  struct ip_mreq m;
  m.imr_multiaddr.s_addr = ParseDotted(SLP_MULTICAST_GROUP);
  m.imr_interface.s_addr = own;
  const bool joins = address != own;  // the unicast socket of two joins nothing
  if (bind(fd, (struct sockaddr*)&sa, sizeof sa) != 0 ||
      (joins && setsockopt(fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &m, sizeof m) != 0)) {
    close(fd);
    return -1;
  }
  return fd;
}

// The index of "eth0", 0 without one (through the platform's query socket: the address check
// polls it).
static unsigned s_eth0Index()
{
  struct ifreq req;
  return HP_UDP_bInterfaceRequest(SIOCGIFINDEX, "eth0", &req) ? (unsigned)req.ifr_ifindex : 0;
}

static bool s_open(AgentSocket* a, U32 own)
{
  const unsigned index = s_eth0Index();
  if (own == 0 || index == 0 || !HP_UDP_bAddressAllowed(own)) return false;
  // Any address takes the group's datagrams too; where this process may not listen on every
  // interface, its own address and the group are bound apart.
  AgentSocket b;
  b.own = own;
  b.index = index;
  if (HP_UDP_bAddressAllowed(0)) {
    b.fd = s_bound(INADDR_ANY, own);
  } else {
    b.fd = s_bound(own, own);
    b.group = s_bound(ParseDotted(SLP_MULTICAST_GROUP), own);
  }
  if (b.fd < 0 || (b.group < 0 && !HP_UDP_bAddressAllowed(0))) {
    log_me("SLP agent: cannot take port %d on %s", SLP_PORT, Dotted(own).c_str());
    s_close(&b);
    return false;
  }
  *a = b;
  return true;
}

static void s_send(const AgentSocket& a, const U8* p, U32 n, const struct sockaddr_in& to)
{
  if (!HP_UDP_bAddressAllowed(to.sin_addr.s_addr)) return;
  char control[CMSG_SPACE(sizeof(struct in_pktinfo))];
  memset(control, 0, sizeof control);
  struct iovec io = {(void*)p, n};
  struct msghdr m;
  memset(&m, 0, sizeof m);
  m.msg_name = (void*)&to;
  m.msg_namelen = sizeof to;
  m.msg_iov = &io;
  m.msg_iovlen = 1;
  m.msg_control = control;
  m.msg_controllen = sizeof control;
  struct cmsghdr* c = CMSG_FIRSTHDR(&m);
  c->cmsg_level = IPPROTO_IP;
  c->cmsg_type = IP_PKTINFO;
  c->cmsg_len = CMSG_LEN(sizeof(struct in_pktinfo));
  struct in_pktinfo info;
  memset(&info, 0, sizeof info);
  info.ipi_ifindex = to.sin_addr.s_addr == a.own ? 0 : (int)a.index;  // replies leave through eth0
  info.ipi_spec_dst.s_addr = a.own;
  memcpy(CMSG_DATA(c), &info, sizeof info);
  sendmsg(a.fd, &m, MSG_DONTWAIT);
}

// One waiting datagram: FALSE when none waits.
static bool s_receiveOne(const AgentSocket& a, int fd, ReplyBudget* budget)
{
  U8 in[SLP_MTU + 100], out[SLP_MTU];
  char control[256];
  struct sockaddr_in from;
  struct iovec io = {in, sizeof in};
  struct msghdr m;
  memset(&m, 0, sizeof m);
  m.msg_name = &from;
  m.msg_namelen = sizeof from;
  m.msg_iov = &io;
  m.msg_iovlen = 1;
  m.msg_control = control;
  m.msg_controllen = sizeof control;
  const ssize_t n = recvmsg(fd, &m, MSG_DONTWAIT);
  if (n < 0) return false;
  if ((m.msg_flags & MSG_TRUNC) || n == 0) return true;
  struct in_pktinfo info;
  bool haveInfo = false;
  for (struct cmsghdr* c = CMSG_FIRSTHDR(&m); c; c = CMSG_NXTHDR(&m, c))
    if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO) {
      memcpy(&info, CMSG_DATA(c), sizeof info);
      haveInfo = true;
    }
  if (!haveInfo || from.sin_port == 0 || from.sin_addr.s_addr == 0) return true;
  const U32 source = from.sin_addr.s_addr, group = ParseDotted(SLP_MULTICAST_GROUP);
  const bool self = source == a.own;
  const bool onEth0 = info.ipi_ifindex == (int)a.index;
  if (!(onEth0 || self)) return true;  // nothing of other interfaces
  const bool multicast = info.ipi_addr.s_addr == group;
  if (!multicast && info.ipi_addr.s_addr != a.own) return true;
  const U32 length = SLP_u32AnswerRequest(in, (U32)n, source, multicast, a.own, out, sizeof out);
  if (length == 0 || (!self && !budget->Take(source, s_nowMs()))) return true;
  s_send(a, out, length, from);
  return true;
}

static void s_serve()
{
  AgentSocket a;
  ReplyBudget budget;
  U32 checked = s_nowMs() - ADDRESS_CHECK_MS;
  for (;;) {
    const U32 now = s_nowMs();
    if (now - checked >= ADDRESS_CHECK_MS) {
      checked = now;
      const U32 own = OwnAddress();
      if (own != a.own || s_eth0Index() != a.index) {
        s_close(&a);
        s_open(&a, own);
      }
    }
    if (a.fd < 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(ADDRESS_CHECK_MS));
      continue;
    }
    struct pollfd p[2] = {{a.fd, POLLIN, 0}, {a.group, POLLIN, 0}};
    if (poll(p, a.group >= 0 ? 2 : 1, ADDRESS_CHECK_MS) <= 0) continue;
    for (const struct pollfd& w : p)
      for (int i = 0; w.fd >= 0 && i < 64 && s_receiveOne(a, w.fd, &budget); ++i) {
      }
  }
}

void StartServiceAgent()
{
  static std::once_flag once;
  std::call_once(once, [] { std::thread(s_serve).detach(); });
}

}  // namespace slp

U32 SLP_u32AnswerRequest(const U8* pu8Request, U32 u32Length, U32, BOOLEAN bMulticast, U32 u32OwnIp, U8* pu8Reply,
                         U32 u32ReplySize)
{
  return slp::s_answer(pu8Request, u32Length, bMulticast, u32OwnIp, pu8Reply, u32ReplySize);
}

void SLP_vForgetRegistrations(void)
{
  for (const auto& r : slp::Registrations()) slp::Deregister(r->url);
}
