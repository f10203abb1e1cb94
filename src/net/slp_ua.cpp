// The library side of the service-location agent (see slp.h): handles, this unit's
// registrations, and the user agent that asks the other units. A multicast request is sent
// again with the addresses of the units that answered as its previous-responder list until a
// round brings no new answer (at most ROUNDS rounds of ROUND_MS); a unicast request is repeated
// until its unit answers.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "hp_udp.h"
#include "slp.h"
#include "slp_int.h"

namespace slp {

// What one multicast request takes at most: answers from that many units, and that many URLs or
// lists in all (a network answering with more is cut there).
enum { ROUNDS = 3, ROUND_MS = 250, RECEIVE_BYTES = 2048, RESPONDERS_MAX = 256, TAKEN_MAX = 2048 };

static const char kScope[] = "DEFAULT";

struct Handle {
  std::string lang;
  U32 associated = 0;
  std::atomic<bool> busy{false};
};

// Marks the handle in use for the length of a call.
class Use {
 public:
  explicit Use(SLPHandle h) : h_((Handle*)h), ok_(h_ && !h_->busy.exchange(true)) {}
  ~Use()
  {
    if (ok_) h_->busy.store(false);
  }
  bool ok() const { return ok_; }
  Handle* operator->() const { return h_; }

 private:
  Handle* h_;
  bool ok_;
};

static U32 s_nowMs()
{
  using namespace std::chrono;
  return (U32)duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

static U16 s_nextXid()
{
  static std::atomic<U32> next{(U32)(s_nowMs() * 2654435761u) >> 16};
  U16 x;
  do x = (U16)next.fetch_add(1); while (x == 0);
  return x;
}

static std::string_view s_scopes(const char* pcScopes) { return pcScopes && *pcScopes ? pcScopes : kScope; }

// ---------------------------------------------------------------------------------------------
// Replies

struct Taken {
  std::vector<std::pair<std::string, U16>> urls;
  std::vector<std::string> lists;  // attribute or service-type lists
};

static bool s_skipAuthentications(Reader& r)
{
  const U8 count = r.U8At();
  for (U8 i = 0; i < count && r.ok(); ++i) {
    r.U16At();  // block structure descriptor
    const U16 length = r.U16At();
    if (length < 4) return false;
    r.Bytes(length - 4u);
  }
  return r.ok();
}

// A reply's body: its error code, and what it brings into `t` (nothing when it is malformed).
static bool s_readBody(const U8* p, const Header& h, U16* code, Taken* t)
{
  Reader r(p, h.bodyAt, h.bodyEnd);
  Taken got;
  *code = E_OK;
  Url url;
  switch (h.function) {
    case SRVRPLY: {
      *code = r.U16At();
      const U16 count = r.U16At();
      for (U16 i = 0; i < count && r.ok(); ++i) {
        r.U8At();
        const U16 lifetime = r.U16At();
        const std::string_view u = r.Text();
        if (!r.ok() || !ParseUrl(u, &url) || !s_skipAuthentications(r)) return false;
        got.urls.emplace_back(std::string(u), lifetime);
      }
      break;
    }
    case SAADVERT: {
      const std::string_view u = r.Text();
      r.Text();
      r.Text();
      if (!r.ok() || !ParseUrl(u, &url) || !s_skipAuthentications(r)) return false;
      got.urls.emplace_back(std::string(u), (U16)SLP_LIFETIME_MAXIMUM);
      break;
    }
    case ATTRRPLY:
      *code = r.U16At();
      got.lists.emplace_back(r.Text());
      if (!s_skipAuthentications(r)) return false;
      break;
    case SRVTYPERPLY:
      *code = r.U16At();
      got.lists.emplace_back(r.Text());
      break;
    default: return false;
  }
  if (!r.ok()) return false;
  for (auto& u : got.urls) t->urls.push_back(u);
  for (auto& l : got.lists) t->lists.push_back(l);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Exchanges

class Asker {
 public:
  ~Asker() { Close(); }
  void Close()
  {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    own_ = 0;
  }
  bool OpenOn(U32 own) const { return fd_ >= 0 && own == own_; }
  bool Open(U32 own)
  {
    Close();
    if (own == 0 || !HP_UDP_bAddressAllowed(own)) return false;
    fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd_ < 0) return false;
    int ttl = 1, loop = 1;
    struct in_addr iface;
    iface.s_addr = own;
    setsockopt(fd_, IPPROTO_IP, IP_MULTICAST_TTL, &ttl, sizeof ttl);
    setsockopt(fd_, IPPROTO_IP, IP_MULTICAST_LOOP, &loop, sizeof loop);  // this unit's agent answers too
    setsockopt(fd_, IPPROTO_IP, IP_MULTICAST_IF, &iface, sizeof iface);
    struct sockaddr_in sa;
    memset(&sa, 0, sizeof sa);
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = own;
    if (bind(fd_, (struct sockaddr*)&sa, sizeof sa) != 0) {
      Close();
      return false;
    }
    own_ = own;
    return true;
  }
  bool Send(const U8* p, U32 n, U32 to)
  {
    if (!HP_UDP_bAddressAllowed(to)) return false;
    struct sockaddr_in sa;
    memset(&sa, 0, sizeof sa);
    sa.sin_family = AF_INET;
    sa.sin_port = htons(SLP_PORT);
    sa.sin_addr.s_addr = to;
    return sendto(fd_, p, n, 0, (struct sockaddr*)&sa, sizeof sa) == (ssize_t)n;
  }
  // One datagram within the wait: its length (0 on time-out; -1 for one to drop).
  int Receive(U8* p, U32 size, U32* from, int waitMs)
  {
    struct pollfd w = {fd_, POLLIN, 0};
    if (poll(&w, 1, waitMs < 0 ? 0 : waitMs) <= 0) return 0;
    struct sockaddr_in sa;
    socklen_t length = sizeof sa;
    const ssize_t n = recvfrom(fd_, p, size, MSG_TRUNC, (struct sockaddr*)&sa, &length);
    if (n <= 0 || (size_t)n > size || ntohs(sa.sin_port) != SLP_PORT) return -1;
    *from = sa.sin_addr.s_addr;
    return (int)n;
  }

 private:
  int fd_ = -1;
  U32 own_ = 0;
};

struct Exchange {
  U8 function = 0;
  std::vector<U8> rest;  // the request's body after its previous-responder list
  U32 to = 0;            // 0: multicast
};

static bool s_compose(const Handle& h, const Exchange& e, U16 xid, const std::string& responders, U8* out, U32* n)
{
  Writer w(out, SLP_MTU);
  if (!w.HeaderOf(e.function, e.to ? 0 : FLAG_MCAST, xid, h.lang) || !w.Text(responders) ||
      !w.Raw(e.rest.data(), (U32)e.rest.size()))
    return false;
  *n = w.Finish();
  return true;
}

// Takes one datagram as a reply to the request: FALSE when it is not one (dropped).
static bool s_take(const U8* p, U32 n, U16 xid, const Exchange& e, U16* code, Taken* t)
{
  Header h;
  if (!ReadHeader(p, n, &h) || h.xid != xid) return false;
  const bool expected = (e.function == SRVRQST && (h.function == SRVRPLY || h.function == SAADVERT)) ||
                        (e.function == ATTRRQST && h.function == ATTRRPLY) ||
                        (e.function == SRVTYPERQST && h.function == SRVTYPERPLY);
  return expected && s_readBody(p, h, code, t);
}

static SLPError s_unicast(const Handle& h, const Exchange& e, Asker& a, U16 xid, Taken* t)
{
  U8 request[SLP_MTU], in[RECEIVE_BYTES];
  U32 length = 0;
  if (!s_compose(h, e, xid, "", request, &length)) return SLP_PARAMETER_BAD;
  const U32 own = OwnAddress();
  for (int round = 0; round < ROUNDS; ++round) {
    if (!a.Send(request, length, e.to)) return SLP_NETWORK_ERROR;
    const U32 until = s_nowMs() + ROUND_MS;
    for (int left = ROUND_MS; left > 0; left = (int)(until - s_nowMs())) {
      U32 from = 0;
      const int n = a.Receive(in, sizeof in, &from, left);
      if (n == 0) break;
      U16 code = E_OK;
      if (n < 0 || (from != e.to && !(e.to == own && from == own)) || !s_take(in, (U32)n, xid, e, &code, t)) continue;
      return code == E_OK ? SLP_OK : (SLPError)(-(int)code);
    }
  }
  return SLP_NETWORK_TIMED_OUT;
}

static SLPError s_multicast(const Handle& h, const Exchange& e, Asker& a, U16 xid, Taken* t)
{
  U8 request[SLP_MTU], in[RECEIVE_BYTES];
  std::vector<U32> responders;
  std::string list;
  const U32 group = ParseDotted(SLP_MULTICAST_GROUP);
  for (int round = 0; round < ROUNDS; ++round) {
    U32 length = 0;
    if (!s_compose(h, e, xid, list, request, &length)) return round == 0 ? SLP_PARAMETER_BAD : SLP_OK;
    if (!a.Send(request, length, group)) return SLP_NETWORK_ERROR;
    size_t fresh = 0;
    const U32 until = s_nowMs() + ROUND_MS;
    for (int left = ROUND_MS; left > 0; left = (int)(until - s_nowMs())) {
      U32 from = 0;
      const int n = a.Receive(in, sizeof in, &from, left);
      if (n == 0) break;
      bool again = false;
      for (U32 r : responders) again = again || r == from;
      U16 code = E_OK;
      Taken got;
      if (n < 0 || again || responders.size() >= RESPONDERS_MAX || !s_take(in, (U32)n, xid, e, &code, &got) ||
          code != E_OK)
        continue;
      responders.push_back(from);
      ++fresh;
      if (!list.empty()) list += ',';
      list += Dotted(from);
      for (auto& u : got.urls)
        if (t->urls.size() < TAKEN_MAX) t->urls.push_back(u);
      for (auto& l : got.lists)
        if (t->lists.size() < TAKEN_MAX) t->lists.push_back(l);
    }
    if (round > 0 && fresh == 0) break;
  }
  return SLP_OK;
}

// The calling thread's asking socket is kept between its requests, which the tasks make every
// few seconds (a reply is taken by its request's transaction id, so a late one to an earlier
// request is dropped), and made again when the unit's address changes.
static SLPError s_ask(const Handle& h, const Exchange& e, Taken* t)
{
  thread_local Asker a;
  const U32 own = OwnAddress();
  if (!a.OpenOn(own) && !a.Open(own)) return SLP_NETWORK_INIT_FAILED;
  const U16 xid = s_nextXid();
  return e.to ? s_unicast(h, e, a, xid, t) : s_multicast(h, e, a, xid, t);
}

// The request's body after its previous-responder list; a body too long is refused when the
// request is composed.
class Body {
 public:
  Body& Text(std::string_view t)
  {
    ok_ = ok_ && w_.Text(t);
    return *this;
  }
  Body& Count(U16 v)
  {
    ok_ = ok_ && w_.U16To(v);
    return *this;
  }
  Body& Raw(std::string_view t)
  {
    ok_ = ok_ && w_.Raw((const U8*)t.data(), (U32)t.size());
    return *this;
  }
  std::vector<U8> Done()
  {
    bytes_.resize(ok_ ? w_.Length() : SLP_MTU + 1);
    return bytes_;
  }

 private:
  std::vector<U8> bytes_ = std::vector<U8>(SLP_MTU);
  Writer w_{bytes_.data(), SLP_MTU};
  bool ok_ = true;
};

}  // namespace slp

using namespace slp;

// ---------------------------------------------------------------------------------------------
// Handles and registrations

SLPError SLPOpen(const char* pcLang, SLPBoolean isAsync, SLPHandle* phSLP)
{
  if (!phSLP) return SLP_PARAMETER_BAD;
  *phSLP = nullptr;
  if (isAsync) return SLP_NOT_IMPLEMENTED;
  Handle* h = new Handle;
  h->lang = pcLang && *pcLang ? pcLang : "en";
  StartServiceAgent();
  *phSLP = h;
  return SLP_OK;
}

void SLPClose(SLPHandle hSLP) { delete (Handle*)hSLP; }

SLPError SLPReg(SLPHandle hSLP, const char* pcSrvURL, unsigned short usLifetime, const char* pcSrvType,
                const char* pcAttrs, SLPBoolean fresh, SLPRegReport callback, void* pvCookie)
{
  Use h(hSLP);
  if (!h.ok()) return hSLP ? SLP_HANDLE_IN_USE : SLP_PARAMETER_BAD;
  Url url;
  if (!pcSrvURL || !callback || usLifetime == 0) return SLP_PARAMETER_BAD;
  if (!fresh) return SLP_NOT_IMPLEMENTED;
  std::vector<Attribute> attributes;
  if (!ParseUrl(pcSrvURL, &url) || !ReadAttributes(pcAttrs ? pcAttrs : "", &attributes)) return SLP_PARSE_ERROR;
  Registration r;
  r.url = pcSrvURL;
  const bool serviceUrl = url.type.size() > 8 && EqualNoCase(url.type.substr(0, 8), "service:");
  r.type = serviceUrl || !pcSrvType || !*pcSrvType ? std::string(url.type) : WithServicePrefix(pcSrvType);
  r.attributes = pcAttrs ? pcAttrs : "";
  r.lifetime = usLifetime;
  Register(r);
  callback(hSLP, SLP_OK, pvCookie);
  return SLP_OK;
}

SLPError SLPDereg(SLPHandle hSLP, const char* pcSrvURL, SLPRegReport callback, void* pvCookie)
{
  Use h(hSLP);
  if (!h.ok()) return hSLP ? SLP_HANDLE_IN_USE : SLP_PARAMETER_BAD;
  if (!pcSrvURL || !callback) return SLP_PARAMETER_BAD;
  callback(hSLP, Deregister(pcSrvURL) ? SLP_OK : SLP_INVALID_REGISTRATION, pvCookie);
  return SLP_OK;
}

SLPError SLPAssociateIP(SLPHandle hSLP, const char* pcUnicastIP)
{
  Use h(hSLP);
  if (!h.ok()) return hSLP ? SLP_HANDLE_IN_USE : SLP_PARAMETER_BAD;
  if (!pcUnicastIP || !*pcUnicastIP) {
    h->associated = 0;
    return SLP_OK;
  }
  const U32 ip = ParseDotted(pcUnicastIP);
  if (ip == 0) return SLP_PARAMETER_BAD;
  h->associated = ip;
  return SLP_OK;
}

// ---------------------------------------------------------------------------------------------
// Finding

SLPError SLPFindSrvs(SLPHandle hSLP, const char* pcServiceType, const char* pcScopeList, const char* pcSearchFilter,
                     SLPSrvURLCallback callback, void* pvCookie)
{
  Use h(hSLP);
  if (!h.ok()) return hSLP ? SLP_HANDLE_IN_USE : SLP_PARAMETER_BAD;
  if (!pcServiceType || !*pcServiceType || !callback) return SLP_PARAMETER_BAD;
  const std::string type = WithServicePrefix(pcServiceType);
  Exchange e;
  e.function = SRVRQST;
  e.rest = Body().Text(type).Text(s_scopes(pcScopeList)).Text(pcSearchFilter ? pcSearchFilter : "").Text("").Done();
  e.to = h->associated;
  Taken t;
  const SLPError err = s_ask(*h.operator->(), e, &t);
  if (err == SLP_NETWORK_INIT_FAILED || err == SLP_PARAMETER_BAD) return err;
  if (err != SLP_OK) {
    callback(hSLP, nullptr, 0, err, pvCookie);
    return SLP_OK;
  }
  std::vector<std::string> told;
  for (const auto& [url, lifetime] : t.urls) {
    bool again = false;
    for (const std::string& u : told) again = again || EqualNoCase(u, url);
    if (again) continue;
    told.push_back(url);
    if (!callback(hSLP, url.c_str(), lifetime, SLP_OK, pvCookie)) return SLP_OK;
  }
  callback(hSLP, nullptr, 0, SLP_LAST_CALL, pvCookie);
  return SLP_OK;
}

SLPError SLPFindAttrs(SLPHandle hSLP, const char* pcURLOrServiceType, const char* pcScopeList, const char* pcAttrIds,
                      SLPAttrCallback callback, void* pvCookie)
{
  Use h(hSLP);
  if (!h.ok()) return hSLP ? SLP_HANDLE_IN_USE : SLP_PARAMETER_BAD;
  if (!pcURLOrServiceType || !*pcURLOrServiceType || !callback) return SLP_PARAMETER_BAD;
  Exchange e;
  e.function = ATTRRQST;
  e.rest = Body().Text(pcURLOrServiceType).Text(s_scopes(pcScopeList)).Text(pcAttrIds ? pcAttrIds : "").Text("").Done();
  Url url;
  e.to = h->associated ? h->associated
                       : ParseUrl(pcURLOrServiceType, &url) ? ParseDotted(url.host) : 0;  // the service's own unit
  Taken t;
  const SLPError err = s_ask(*h.operator->(), e, &t);
  if (err == SLP_NETWORK_INIT_FAILED || err == SLP_PARAMETER_BAD) return err;
  if (err != SLP_OK) {
    callback(hSLP, nullptr, err, pvCookie);
    return SLP_OK;
  }
  if (!t.lists.empty()) {
    std::string merged;
    for (const std::string& l : t.lists) {
      if (!merged.empty() && !l.empty() && merged.back() != ',') merged += ',';
      merged += l;
    }
    if (!callback(hSLP, merged.c_str(), SLP_OK, pvCookie)) return SLP_OK;
  }
  callback(hSLP, nullptr, SLP_LAST_CALL, pvCookie);
  return SLP_OK;
}

SLPError SLPFindSrvTypes(SLPHandle hSLP, const char* pcNamingAuthority, const char* pcScopeList,
                         SLPSrvTypeCallback callback, void* pvCookie)
{
  Use h(hSLP);
  if (!h.ok()) return hSLP ? SLP_HANDLE_IN_USE : SLP_PARAMETER_BAD;
  if (!callback) return SLP_PARAMETER_BAD;
  const bool every = !pcNamingAuthority || strcmp(pcNamingAuthority, NAMING_ALL) == 0;
  const std::string_view authority = every ? "" : pcNamingAuthority;
  Exchange e;
  e.function = SRVTYPERQST;
  e.rest = Body().Count(every ? 0xFFFF : (U16)authority.size()).Raw(authority).Text(s_scopes(pcScopeList)).Done();
  e.to = h->associated;
  Taken t;
  const SLPError err = s_ask(*h.operator->(), e, &t);
  if (err == SLP_NETWORK_INIT_FAILED || err == SLP_PARAMETER_BAD) return err;
  if (err != SLP_OK) {
    callback(hSLP, nullptr, err, pvCookie);
    return SLP_OK;
  }
  std::string merged;
  std::vector<std::string_view> seen;
  for (const std::string& l : t.lists)
    for (std::string_view type : ListItems(l)) {
      bool again = false;
      for (std::string_view s : seen) again = again || EqualNoCase(s, type);
      if (again) continue;
      seen.push_back(type);
      if (!merged.empty()) merged += ',';
      merged.append(type);
    }
  if (!merged.empty() && !callback(hSLP, merged.c_str(), SLP_OK, pvCookie)) return SLP_OK;
  callback(hSLP, nullptr, SLP_LAST_CALL, pvCookie);
  return SLP_OK;
}

// ---------------------------------------------------------------------------------------------
// Parsing and freeing

static char* s_copy(std::string_view s)
{
  char* p = (char*)malloc(s.size() + 1);
  if (!p) return nullptr;
  if (!s.empty()) memcpy(p, s.data(), s.size());
  p[s.size()] = '\0';
  return p;
}

SLPError SLPParseSrvURL(const char* pcSrvURL, SLPSrvURL** ppSrvURL)
{
  if (!pcSrvURL || !ppSrvURL) return SLP_PARAMETER_BAD;
  *ppSrvURL = nullptr;
  Url url;
  if (!ParseUrl(pcSrvURL, &url)) return SLP_PARSE_ERROR;
  // One block, so that one SLPFree releases it: the record, then its four texts.
  const size_t texts = url.type.size() + url.host.size() + url.part.size() + 4;
  char* block = (char*)malloc(sizeof(SLPSrvURL) + texts);
  if (!block) return SLP_MEMORY_ALLOC_FAILED;
  SLPSrvURL* out = (SLPSrvURL*)block;
  char* at = block + sizeof(SLPSrvURL);
  auto put = [&](std::string_view s) {
    char* start = at;
    if (!s.empty()) memcpy(at, s.data(), s.size());
    at[s.size()] = '\0';
    at += s.size() + 1;
    return start;
  };
  out->s_pcSrvType = put(url.type);
  out->s_pcHost = put(url.host);
  out->s_iPort = url.port;
  out->s_pcNetFamily = put("");
  out->s_pcSrvPart = put(url.part);
  *ppSrvURL = out;
  return SLP_OK;
}

SLPError SLPParseAttrs(const char* pcAttrList, const char* pcAttrId, char** ppcAttrVal)
{
  if (!pcAttrList || !pcAttrId || !ppcAttrVal) return SLP_PARAMETER_BAD;
  *ppcAttrVal = nullptr;
  std::vector<Attribute> attributes;
  if (!ReadAttributes(pcAttrList, &attributes)) return SLP_PARSE_ERROR;
  for (const Attribute& a : attributes) {
    if (!EqualNoCase(a.tag, pcAttrId)) continue;
    std::string value, plain;
    for (size_t i = 0; i < a.values.size(); ++i) {
      if (!Unescape(a.values[i], &plain)) return SLP_PARSE_ERROR;
      if (i) value += ',';
      value += plain;
    }
    *ppcAttrVal = s_copy(value);
    return *ppcAttrVal ? SLP_OK : SLP_MEMORY_ALLOC_FAILED;
  }
  return SLP_PARSE_ERROR;
}

SLPError SLPEscape(const char* pcInbuf, char** ppcOutBuf, SLPBoolean isTag)
{
  if (!pcInbuf || !ppcOutBuf) return SLP_PARAMETER_BAD;
  *ppcOutBuf = s_copy(Escape(pcInbuf, isTag == SLP_TRUE));
  return *ppcOutBuf ? SLP_OK : SLP_MEMORY_ALLOC_FAILED;
}

SLPError SLPUnescape(const char* pcInbuf, char** ppcOutBuf, SLPBoolean)
{
  if (!pcInbuf || !ppcOutBuf) return SLP_PARAMETER_BAD;
  *ppcOutBuf = nullptr;
  std::string plain;
  if (!Unescape(pcInbuf, &plain)) return SLP_PARSE_ERROR;
  *ppcOutBuf = s_copy(plain);
  return *ppcOutBuf ? SLP_OK : SLP_MEMORY_ALLOC_FAILED;
}

void SLPFree(void* pvMem) { free(pvMem); }

BOOLEAN SLP_bReadableReply(const U8* pu8Reply, U32 u32Length)
{
  Header h;
  U16 code = E_OK;
  Taken t;
  return ReadHeader(pu8Reply, u32Length, &h) && s_readBody(pu8Reply, h, &code, &t);
}
