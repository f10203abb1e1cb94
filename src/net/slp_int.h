// Inside the service-location agent: the message images, attribute lists and predicates, the
// service URLs and the registrations that the service and user agent sides share.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "l_types.h"

namespace slp {

enum Function : U8 {
  SRVRQST = 1, SRVRPLY = 2, SRVREG = 3, SRVDEREG = 4, SRVACK = 5, ATTRRQST = 6, ATTRRPLY = 7, DAADVERT = 8,
  SRVTYPERQST = 9, SRVTYPERPLY = 10, SAADVERT = 11
};
enum : U16 { FLAG_OVERFLOW = 0x8000, FLAG_FRESH = 0x4000, FLAG_MCAST = 0x2000 };
// The error codes carried by replies.
enum : U16 { E_OK = 0, E_LANGUAGE = 1, E_PARSE = 2, E_SCOPE = 4, E_AUTH_UNKNOWN = 5, E_INTERNAL = 10 };
enum { VERSION = 2, HEADER_FIXED_BYTES = 14 };

inline constexpr char NAMING_ALL[] = "*";  // a service-type request for every naming authority

// The fields of a message header; body runs from bodyAt to bodyEnd (the extensions excluded).
struct Header {
  U8 function = 0;
  U16 flags = 0;
  U16 xid = 0;
  std::string_view lang;
  U32 bodyAt = 0;
  U32 bodyEnd = 0;
};
// FALSE for anything but a version 2 header whose length is the datagram's, with its language
// tag and extension offset inside it.
bool ReadHeader(const U8* p, U32 n, Header* h);

// Reads the fields of a body in network byte order; any read past the end makes ok() false.
class Reader {
 public:
  Reader(const U8* p, U32 at, U32 end) : p_(p), at_(at), end_(end) {}
  U8 U8At();
  U16 U16At();
  U32 U24At();
  std::string_view Text();  // a 2-byte length and the bytes
  std::string_view Bytes(U32 n);
  bool ok() const { return ok_; }
  bool AtEnd() const { return ok_ && at_ == end_; }

 private:
  bool Need(U32 n);
  const U8* p_;
  U32 at_, end_;
  bool ok_ = true;
};

// Writes a message into a fixed buffer; a write that does not fit is refused and remembered.
class Writer {
 public:
  Writer(U8* p, U32 size) : p_(p), size_(size) {}
  bool U8To(U8 v);
  bool U16To(U16 v);
  bool U24To(U32 v);
  bool Text(std::string_view s);
  bool Raw(const U8* p, U32 n);
  U32 Length() const { return at_; }
  bool Fits(U32 n) const { return at_ + n <= size_; }
  // The header with its length still 0; Finish writes it.
  bool HeaderOf(U8 function, U16 flags, U16 xid, std::string_view lang);
  U32 Finish();
  void SetFlags(U16 flags);
  void Rewind(U32 length) { at_ = length; }

 private:
  U8* p_;
  U32 size_;
  U32 at_ = 0;
};

// --- Text rules ----------------------------------------------------------------------------

bool EqualNoCase(std::string_view a, std::string_view b);
// Items of a comma list, blanks around them trimmed, empty items skipped.
std::vector<std::string_view> ListItems(std::string_view list);
bool ListHas(std::string_view list, std::string_view item);  // case-insensitive
// \HH escapes of attribute texts: FALSE on a broken escape.
bool Unescape(std::string_view in, std::string* out);
std::string Escape(std::string_view in, bool tag);

// --- Attribute lists and predicates ----------------------------------------------------------

// One attribute of a list: "(tag=v1,v2)" or a keyword "tag"; values still escaped.
struct Attribute {
  std::string_view tag;
  std::vector<std::string_view> values;
  bool keyword = false;
};
// The attributes in order (empty items, as a trailing comma makes, skipped); FALSE when the
// list cannot be read.
bool ReadAttributes(std::string_view list, std::vector<Attribute>* out);
// The attributes named by the tag list (wildcards '*'), written again; all for an empty list.
std::string SelectAttributes(std::string_view list, std::string_view tags);
// 1 when the attribute list satisfies the predicate (an empty one always does), 0 when not,
// -1 when the predicate cannot be read.
int Satisfies(std::string_view predicate, std::string_view attributes);

// --- Service URLs ---------------------------------------------------------------------------

struct Url {
  std::string_view type;  // "service:x.y" (the "service:" part kept as written)
  std::string_view host;
  int port = 0;
  std::string_view part;  // from the first "/" after the host on, or empty
};
bool ParseUrl(std::string_view url, Url* out);
// "x.y" and "service:x.y" name the same type; a request for an abstract type "service:a" also
// finds "service:a:b".
bool TypeMatches(std::string_view wanted, std::string_view registered);
std::string WithServicePrefix(std::string_view type);
// The naming authority of a type: the text after its last '.' ("" for none).
std::string_view NamingAuthority(std::string_view type);

// --- Registrations of this unit --------------------------------------------------------------

struct Registration {
  std::string url;
  std::string type;
  std::string attributes;
  U16 lifetime = 0;
};
void Register(const Registration& r);
bool Deregister(std::string_view url);
// The live registrations (expired ones dropped), each shared with the table.
using Live = std::vector<std::shared_ptr<const Registration>>;
Live Registrations();
void StartServiceAgent();

// This unit's address on "eth0", else "eth0:avahi"; 0 when it has none.
U32 OwnAddress();
std::string Dotted(U32 ip);
U32 ParseDotted(std::string_view text);  // 0 for anything but a dotted IPv4 address

}  // namespace slp
