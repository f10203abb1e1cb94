// Message images, text rules and service URLs of the service-location agent (see slp_int.h).
#include <stdio.h>
#include <string.h>

#include "gsocket.h"
#include "l_bytes.h"
#include "slp_int.h"

namespace slp {

// ---------------------------------------------------------------------------------------------
// Reading and writing

bool Reader::Need(U32 n)
{
  // A failed check stays failed, because nothing here sets ok_ back to true; a caller can make a
  // run of reads and test ok() once at the end. The subtraction is unsigned, so a position past
  // the end would wrap to a large number, which the second comparison catches.
  if (!ok_ || end_ - at_ < n || at_ > end_) ok_ = false;
  return ok_;
}

U8 Reader::U8At()
{
  if (!Need(1)) return 0;
  return p_[at_++];
}

U16 Reader::U16At()
{
  if (!Need(2)) return 0;
  const U16 v = L_BYTES_u16GetBE(p_ + at_);
  at_ += 2;
  return v;
}

U32 Reader::U24At()
{
  if (!Need(3)) return 0;
  const U32 v = L_BYTES_u24GetBE(p_ + at_);
  at_ += 3;
  return v;
}

// The view points into the message buffer itself, without a copy or a closing zero, so it lasts
// only as long as that buffer. An empty view may mean n was 0 or the read failed; ok() tells
// which.
std::string_view Reader::Bytes(U32 n)
{
  if (!Need(n)) return {};
  std::string_view s((const char*)p_ + at_, n);
  at_ += n;
  return s;
}

// When the length cannot be read it counts as 0, and the failed state still makes Bytes give an
// empty view.
std::string_view Reader::Text() { return Bytes(U16At()); }

bool ReadHeader(const U8* p, U32 n, Header* h)
{
  if (!p || n < HEADER_FIXED_BYTES || p[0] != VERSION) return false;
  Reader r(p, 1, n);
  h->function = r.U8At();
  const U32 length = r.U24At();
  h->flags = r.U16At();
  const U32 extension = r.U24At();
  h->xid = r.U16At();
  h->lang = r.Text();
  // The length field must equal n exactly, so a cut-off message and one with bytes left over are
  // both refused. The fields of h are already written by then and must not be used after false.
  if (!r.ok() || length != n) return false;
  h->bodyAt = HEADER_FIXED_BYTES + (U32)h->lang.size();
  h->bodyEnd = n;
  // The body stops where the first extension begins. With n = 60 and the body at 16, an offset of
  // 40 leaves 24 body bytes, while 56 is refused since 56 + 5 passes the end.
  if (extension != 0) {
    if (extension < h->bodyAt || extension + 5 > n) return false;  // an extension is at least id and next offset
    h->bodyEnd = extension;
  }
  return !h->lang.empty();
}

bool Writer::U8To(U8 v)
{
  if (!Fits(1)) return false;
  p_[at_++] = v;
  return true;
}

bool Writer::U16To(U16 v)
{
  if (!Fits(2)) return false;
  L_BYTES_vPut16BE(p_ + at_, v);
  at_ += 2;
  return true;
}

bool Writer::U24To(U32 v)
{
  if (!Fits(3)) return false;
  L_BYTES_vPut24BE(p_ + at_, v);
  at_ += 3;
  return true;
}

bool Writer::Text(std::string_view s)
{
  // Room for the length and the bytes is tested in one go, so a text that does not fit leaves no
  // lone length behind it.
  if (s.size() > 0xFFFF || !Fits(2 + (U32)s.size())) return false;
  U16To((U16)s.size());
  if (!s.empty()) memcpy(p_ + at_, s.data(), s.size());
  at_ += (U32)s.size();
  return true;
}

bool Writer::Raw(const U8* p, U32 n)
{
  if (!Fits(n)) return false;
  if (n) memcpy(p_ + at_, p, n);
  at_ += n;
  return true;
}

bool Writer::HeaderOf(U8 function, U16 flags, U16 xid, std::string_view lang)
{
  at_ = 0;
  // The two 24-bit zeros hold places: the one at offset 2 is the total length, which Finish fills
  // in, and the one at offset 7 is the extension offset, where 0 means none.
  return U8To(VERSION) && U8To(function) && U24To(0) && U16To(flags) && U24To(0) && U16To(xid) && Text(lang);
}

U32 Writer::Finish()
{
  // The length is taken from the write position, so this belongs after the last field. It covers
  // offsets 2 to 4, hence the 5 bytes needed.
  if (size_ >= 5) L_BYTES_vPut24BE(p_ + 2, at_);
  return at_;
}

// Overwrites offsets 5 and 6 and leaves the write position alone, so the flags can still change
// once the body is written.
void Writer::SetFlags(U16 flags)
{
  if (size_ < 7) return;
  L_BYTES_vPut16BE(p_ + 5, flags);
}

// ---------------------------------------------------------------------------------------------
// Text rules

static char s_lower(char c) { return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c; }

bool EqualNoCase(std::string_view a, std::string_view b)
{
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (s_lower(a[i]) != s_lower(b[i])) return false;
  return true;
}

static std::string_view s_trim(std::string_view s)
{
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Splits at commas, trims blanks and tabs, and drops empty items: "a, ,b," gives "a" and "b". The
// items are views into the caller's list and must not outlive it.
std::vector<std::string_view> ListItems(std::string_view list)
{
  std::vector<std::string_view> items;
  size_t at = 0;
  while (at <= list.size()) {
    size_t comma = list.find(',', at);
    if (comma == std::string_view::npos) comma = list.size();
    const std::string_view item = s_trim(list.substr(at, comma - at));
    if (!item.empty()) items.push_back(item);
    at = comma + 1;
  }
  return items;
}

bool ListHas(std::string_view list, std::string_view item)
{
  for (std::string_view i : ListItems(list))
    if (EqualNoCase(i, item)) return true;
  return false;
}

static int s_hex(char c)
{
  if (c >= '0' && c <= '9') return c - '0';
  c = s_lower(c);
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

bool Unescape(std::string_view in, std::string* out)
{
  out->clear();
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '\\') {
      out->push_back(in[i]);
      continue;
    }
    // An escape needs two digits after the backslash. On any failure out keeps the part decoded so
    // far.
    if (i + 2 >= in.size()) return false;
    const int hi = s_hex(in[i + 1]), lo = s_hex(in[i + 2]);
    if (hi < 0 || lo < 0) return false;
    out->push_back((char)(hi << 4 | lo));
    i += 2;
  }
  return true;
}

static bool s_reserved(unsigned char c, bool tag)
{
  if (c < 0x20 || c == 0x7F) return true;
  if (c != 0 && strchr("(),\\!<=>~", c)) return true;
  return tag && (c == '*' || c == '_');
}

// Each reserved byte becomes a backslash and two hex digits, so "a,b" turns into "a\2Cb", which
// Unescape reverses. With tag set, '*' and '_' are escaped as well; bytes from 0x80 up pass
// unchanged.
std::string Escape(std::string_view in, bool tag)
{
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : in) {
    if (!s_reserved(c, tag)) {
      out.push_back((char)c);
      continue;
    }
    out.push_back('\\');
    out.push_back(hex[c >> 4]);
    out.push_back(hex[c & 15]);
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// Service URLs

bool ParseUrl(std::string_view url, Url* out)
{
  const size_t sep = url.find("://");
  if (sep == std::string_view::npos || sep == 0) return false;
  *out = Url{};
  out->type = url.substr(0, sep);
  std::string_view rest = url.substr(sep + 3);
  const size_t slash = rest.find('/');
  std::string_view hostport = rest.substr(0, slash);
  out->part = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
  const size_t colon = hostport.rfind(':');
  out->host = hostport.substr(0, colon);
  if (colon != std::string_view::npos) {
    const std::string_view digits = hostport.substr(colon + 1);
    // Five digits at most keep the sum within an int before the range test.
    if (digits.empty() || digits.size() > 5) return false;
    int port = 0;
    for (char c : digits) {
      if (c < '0' || c > '9') return false;
      port = port * 10 + (c - '0');
    }
    if (port > 65535) return false;
    out->port = port;
  }
  if (out->host.empty()) return false;
  for (char c : out->type)
    if ((unsigned char)c <= ' ' || c == '/') return false;
  for (char c : out->host)
    if ((unsigned char)c <= ' ' || c == '/' || c == '@') return false;
  return true;
}

static std::string_view s_withoutPrefix(std::string_view type)
{
  static const std::string_view prefix = "service:";
  if (type.size() >= prefix.size() && EqualNoCase(type.substr(0, prefix.size()), prefix)) type.remove_prefix(prefix.size());
  return type;
}

bool TypeMatches(std::string_view wanted, std::string_view registered)
{
  wanted = s_withoutPrefix(wanted);
  registered = s_withoutPrefix(registered);
  // An empty wanted type, or a bare "service:", matches nothing.
  if (wanted.empty()) return false;
  if (EqualNoCase(wanted, registered)) return true;
  // An abstract type also finds its concrete ones: "printer" matches "service:printer:lpr" because
  // a colon follows its 7 letters, but "print" does not.
  return registered.size() > wanted.size() && registered[wanted.size()] == ':' &&
         EqualNoCase(registered.substr(0, wanted.size()), wanted);
}

// An existing prefix is taken off first, so it is never doubled.
std::string WithServicePrefix(std::string_view type)
{
  std::string out = "service:";
  out.append(s_withoutPrefix(type));
  return out;
}

std::string_view NamingAuthority(std::string_view type)
{
  type = s_withoutPrefix(type);
  const size_t colon = type.find(':');  // a concrete type's authority belongs to its abstract part
  const std::string_view name = type.substr(0, colon);
  const size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

// ---------------------------------------------------------------------------------------------
// Addresses

U32 OwnAddress()
{
  U32 ip = 0;
  if (GSOCKET_bGetLocalAddress(&ip, "eth0") || GSOCKET_bGetLocalAddress(&ip, "eth0:avahi")) return ip;
  return 0;
}

std::string Dotted(U32 ip)
{
  char text[16];
  snprintf(text, sizeof text, "%u.%u.%u.%u", ip & 0xFF, (ip >> 8) & 0xFF, (ip >> 16) & 0xFF, ip >> 24);
  return text;
}

U32 ParseDotted(std::string_view text)
{
  U32 ip = 0;
  for (int part = 0; part < 4; ++part) {
    U32 value = 0;
    size_t digits = 0;
    // Stopping at three digits makes a fourth one fail the test for a dot or for the end of the
    // text.
    while (!text.empty() && text.front() >= '0' && text.front() <= '9' && digits < 3) {
      value = value * 10 + (U32)(text.front() - '0');
      text.remove_prefix(1);
      ++digits;
    }
    if (digits == 0 || value > 255) return 0;
    ip |= value << (8 * part);
    if (part < 3) {
      if (text.empty() || text.front() != '.') return 0;
      text.remove_prefix(1);
    }
  }
  return text.empty() ? ip : 0;
}

}  // namespace slp
