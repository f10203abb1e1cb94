// The service layer over the service-location agent (see the header).
#include "service.h"

#include <stdio.h>
#include <string.h>

#include <string>

#include "h_memory.h"
#include "slp_int.h"
#include "u_utils.h"

// Registers, finds and describes services through the SLP library, translating between message
// addresses and service URLs with attribute lists. Registering and unregistering both build their
// URL in s_describe, so they follow the same rules. A search has two passes: s_foundUrl collects
// URLs during the library call, then s_fillEntry turns them into names, instances and addresses.
// The library's callbacks hand their results back through a cookie that points into the calling
// routine's frame. Search results, type lists and attribute values are allocated, and each has its
// own free routine here.
const char SERVICE_NAMING_AUTHORITY[] = "vornalith";

// Stands in the URL and attributes for a missing instance; s_fillEntry turns it back into a null
// pcInstance.
static const char kNoInstance[] = "NULL";
enum { GROW = 4 };

// ---------------------------------------------------------------------------------------------
// Texts

static bool s_urlPlain(char c)
{
  // strchr also matches the terminating NUL, so this would call '\0' plain; s_urlEscape stops
  // before passing it one.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || strchr("-_.~", c);
}

// An URL part: anything but letters, digits and "-_.~" as %HH.
static std::string s_urlEscape(const char* text)
{
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  for (const char* p = text; *p; ++p) {
    if (s_urlPlain(*p)) {
      out += *p;
      continue;
    }
    out += '%';
    // The cast to U8 keeps the index within 0 to 15 for bytes above 127, where char may be
    // negative. A space (0x20) gives "%20" and byte 0xE9 gives "%E9".
    out += hex[(U8)*p >> 4];
    out += hex[(U8)*p & 15];
  }
  return out;
}

static int s_hex(char c)
{
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reverses s_urlEscape: "%2F" is 2 << 4 | 15 = 47, the '/'. A '%' without two hex digits after it,
// as in "50%" or "%zz", is kept as plain text.
static std::string s_urlUnescape(std::string_view text)
{
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && s_hex(text[i + 1]) >= 0 && s_hex(text[i + 2]) >= 0) {
      out += (char)(s_hex(text[i + 1]) << 4 | s_hex(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// A value inside a predicate: the attribute list's escapes, and '*' too (a wildcard there).
static std::string s_predicateValue(const char* value)
{
  std::string out;
  for (char c : slp::Escape(value, false)) {
    // An unescaped '*' would match any text, so the name "a*" becomes "a\2A" and matches only
    // itself.
    if (c == '*') out += "\\2A";
    else out += c;
  }
  return out;
}

static const char* s_instance(const char* pcInstance) { return pcInstance && *pcInstance ? pcInstance : kNoInstance; }

static bool s_ownAddress(U32* pu32Address)
{
  *pu32Address = slp::OwnAddress();
  return *pu32Address != 0;
}

// The URL, and for registering the leading attributes, of a service at an address.
static bool s_describe(const char* pcService, const char* pcInstance, const GMSG_ADDRESS* pAddress, std::string* url,
                       std::string* attributes)
{
  if (!pcService || !*pcService || !pAddress) return false;
  U32 ip = 0, port = 0;
  std::string pair;
  if (pAddress->MsgAddressType == GMSG_ADDRESS_TYPE_SOCKET) {
    ip = pAddress->uAddr.Socket.u32Address;
    port = pAddress->uAddr.Socket.u32Port;
    pair = "(port=" + std::to_string(port) + ")";
  } else if (pAddress->MsgAddressType == GMSG_ADDRESS_TYPE_QUEUE) {
    // strnlen stays within the 16 bytes even when the name has no NUL; such a name then has length
    // 16.
    const size_t length = strnlen(pAddress->uAddr.Queue, sizeof pAddress->uAddr.Queue);
    // A queue address holds no IP address, so the unit's own is used; without one there is no URL.
    // The port stays 0, which s_fillEntry later reads as the sign of a queue.
    if (length > SERVICE_QUEUE_NAME_MAX || !s_ownAddress(&ip)) return false;
    pair = "(queue=" + slp::Escape(std::string(pAddress->uAddr.Queue, length), false) + ")";
  } else {
    return false;
  }
  const std::string dotted = slp::Dotted(ip);
  const char* instance = s_instance(pcInstance);
  char portText[12];
  snprintf(portText, sizeof portText, "%u", (unsigned)port);
  *url = std::string("service:") + s_urlEscape(pcService) + "." + SERVICE_NAMING_AUTHORITY + "://" + dotted + ":" +
         portText + "/" + s_urlEscape(instance);
  // The list ends in a comma so that SERVICE_bRegister can append the caller's attributes
  // directly. Unregistering needs only the URL and passes null.
  if (attributes)
    *attributes = "(service=" + slp::Escape(pcService, false) + "),(instance=" + slp::Escape(instance, false) +
                  "),(address=" + dotted + ")," + pair + ",";
  return true;
}

// The cookie must point to an SLPError that is still alive when the library reports.
static void s_report(SLPHandle, SLPError errCode, void* pvCookie) { *(SLPError*)pvCookie = errCode; }

// ---------------------------------------------------------------------------------------------
// Handles and registrations

SERVICE_HANDLE SERVICE_hOpenServiceHandle(void)
{
  // SLP_FALSE asks for a synchronous handle: callbacks run before the library call returns, which
  // is why the routines below can pass addresses of their local variables as cookies.
  SLPHandle h = nullptr;
  return SLPOpen("en", SLP_FALSE, &h) == SLP_OK ? h : nullptr;
}

void SERVICE_vCloseServiceHandle(SERVICE_HANDLE hHandle)
{
  if (hHandle) SLPClose(hHandle);
}

BOOLEAN SERVICE_bRegister(SERVICE_HANDLE hHandle, const char* pcService, const char* pcInstance,
                          const GMSG_ADDRESS* pAddress, const char* pcAttributes)
{
  std::string url, attributes;
  if (!hHandle || !s_describe(pcService, pcInstance, pAddress, &url, &attributes)) return FALSE;
  attributes += pcAttributes ? pcAttributes : "";
  // Starts as an error, so success needs both an accepted call and a callback that reported
  // SLP_OK.
  SLPError done = SLP_INTERNAL_SYSTEM_ERROR;
  const SLPError err = SLPReg(hHandle, url.c_str(), SLP_LIFETIME_MAXIMUM, "", attributes.c_str(), SLP_TRUE, s_report, &done);
  return err == SLP_OK && done == SLP_OK;
}

// Takes the same service, instance and address as the registration, since these make up the URL by
// which the agent knows the service.
BOOLEAN SERVICE_bUnregister(SERVICE_HANDLE hHandle, const char* pcService, const char* pcInstance,
                            const GMSG_ADDRESS* pAddress)
{
  std::string url;
  if (!hHandle || !s_describe(pcService, pcInstance, pAddress, &url, nullptr)) return FALSE;
  SLPError done = SLP_INTERNAL_SYSTEM_ERROR;
  const SLPError err = SLPDereg(hHandle, url.c_str(), s_report, &done);
  return err == SLP_OK && done == SLP_OK;
}

// ---------------------------------------------------------------------------------------------
// Searching

// The host part of a found URL ("" when it does not parse).
static std::string_view s_host(const char* pcURL)
{
  slp::Url url;
  return pcURL && slp::ParseUrl(pcURL, &url) ? url.host : std::string_view();
}

static SLPBoolean s_foundUrl(SLPHandle, const char* pcSrvURL, unsigned short, SLPError errCode, void* pvCookie)
{
  SERVICE_CALLBACK_INFO* info = (SERVICE_CALLBACK_INFO*)pvCookie;
  // The last call carries no URL and only marks the end, so it must be told apart before the error
  // check, which would record it as a failure.
  if (errCode == SLP_LAST_CALL) return SLP_FALSE;
  if (errCode != SLP_OK || !pcSrvURL) {
    info->err = errCode;
    return SLP_FALSE;
  }
  SERVICE_SEARCH_INFO* s = info->pSearchInfo;
  // Reaching the limit ends the search without an error, and the entries collected so far are
  // kept.
  if (s->nCount >= SERVICE_SEARCH_MAX_ENTRIES) return SLP_FALSE;
  // A host's further URLs are left out, so that one unit cannot crowd out the others.
  const std::string_view host = s_host(pcSrvURL);
  // Counted afresh against the stored URLs. URLs that do not parse share the empty host and so one
  // allowance.
  int sameHost = 0;
  for (int i = 0; i < s->nCount; ++i)
    if (s_host(s->ServiceInfoArray[i].pcURL) == host) ++sameHost;
  if (sameHost >= SERVICE_SEARCH_MAX_PER_HOST) return SLP_TRUE;
  char* url = U_UTILS_strdup(pcSrvURL);
  if (!url) return SLP_FALSE;
  // The array is full, also at the start when both counts are 0: the first URL makes room for 4
  // entries and the fifth for 8.
  if (s->nCount == info->nAllocated) {
    // Grown without waiting on the allocator: the count comes from the network.
    const size_t bytes = (size_t)(info->nAllocated + GROW) * sizeof(SERVICE_ENTRY);
    SERVICE_ENTRY* grown = (SERVICE_ENTRY*)H_MEMORY_pvMallocNoWait(bytes);
    if (!grown) {
      // The copied URL is not in the array yet, so SERVICE_bFreeSearchInfo would not find it.
      H_MEMORY_vFree(url);
      return SLP_FALSE;
    }
    if (s->nCount) memcpy(grown, s->ServiceInfoArray, (size_t)s->nCount * sizeof(SERVICE_ENTRY));
    H_MEMORY_vFree(s->ServiceInfoArray);
    s->ServiceInfoArray = grown;
    info->nAllocated += GROW;
  }
  SERVICE_ENTRY* e = &s->ServiceInfoArray[s->nCount++];
  // Zeroing leaves pcService and pcInstance null until s_fillEntry sets them, so an entry never
  // filled holds no stray pointers when the list is freed.
  memset(e, 0, sizeof *e);
  e->pcURL = url;
  return SLP_TRUE;
}

// Makes a NUL-terminated copy that the caller owns, or null when the allocation fails. A view need
// not end in a NUL, hence the extra byte.
static char* s_copy(std::string_view text)
{
  char* p = (char*)H_MEMORY_pvMalloc(text.size() + 1);
  if (!p) return nullptr;
  if (!text.empty()) memcpy(p, text.data(), text.size());
  p[text.size()] = '\0';
  return p;
}

// The service name, instance and message address of a found URL.
static bool s_fillEntry(SERVICE_HANDLE hHandle, SERVICE_ENTRY* e)
{
  SLPSrvURL* url = nullptr;
  if (SLPParseSrvURL(e->pcURL, &url) != SLP_OK) return false;
  // "service:gpsStream.vornalith": the second field when split at ':' and '.'
  std::string_view type = url->s_pcSrvType;
  const size_t colon = type.find(':');
  std::string_view name = colon == std::string_view::npos ? std::string_view() : type.substr(colon + 1);
  // Cuts at the next separator: "gpsStream" remains of the example. Without a colon the name is
  // empty.
  name = name.substr(0, name.find_first_of(":."));
  e->pcService = s_copy(s_urlUnescape(name));
  std::string_view part = url->s_pcSrvPart;
  // The URL's path begins with the '/' that s_describe put before the instance; it is not part of
  // the name.
  if (!part.empty() && part[0] == '/') part.remove_prefix(1);
  const std::string instance = s_urlUnescape(part);
  if (!instance.empty() && !slp::EqualNoCase(instance, kNoInstance)) e->pcInstance = s_copy(instance);
  const U32 ip = slp::ParseDotted(url->s_pcHost);
  const int port = url->s_iPort;
  // The views type, name and part point into this record, so everything needed from it is copied
  // before this line.
  SLPFree(url);
  // A port other than 0 means a socket address, which also needs a valid numeric host. Port 0
  // means a queue, whose name is only in the attributes and costs another request.
  if (port != 0) {
    if (ip == 0) return false;
    GMSG_vMakeSocketAddress(&e->MsgAddress, ip, (U32)port);
    return true;
  }
  char list[SERVICE_ATTRIBUTE_LIST_BYTES];
  char* queue = nullptr;
  if (!SERVICE_bGetAttributes(hHandle, e, "queue", list, sizeof list) || !SERVICE_bParseAttribute(list, "queue", &queue))
    return false;
  const bool fits = strlen(queue) <= SERVICE_QUEUE_NAME_MAX;
  if (fits) {
    // Zeroing first also supplies the name's terminator, since only its characters are copied.
    memset(&e->MsgAddress, 0, sizeof e->MsgAddress);
    e->MsgAddress.MsgAddressType = GMSG_ADDRESS_TYPE_QUEUE;
    memcpy(e->MsgAddress.uAddr.Queue, queue, strlen(queue));
  }
  SERVICE_bFreeAttribute(queue);
  return fits;
}

static std::string s_filter(const char* pcInstance, U32 u32Address, const char* pcFilter)
{
  const bool instance = pcInstance && *pcInstance, filter = pcFilter && *pcFilter;
  if (!instance && u32Address == 0 && !filter) return "";
  std::string f = "(&";
  if (instance) f += "(instance=" + s_predicateValue(pcInstance) + ")";
  if (u32Address) f += "(address=" + slp::Dotted(u32Address) + ")";
  if (filter) f += pcFilter;
  return f + ")";
}

BOOLEAN SERVICE_bSearch(SERVICE_HANDLE hHandle, SERVICE_SEARCH_INFO* pSearchInfo, const char* pcService,
                        const char* pcInstance, U32 u32Address, const char* pcFilter, SERVICE_SEARCH_SCOPE eScope)
{
  if (!hHandle || !pSearchInfo) return FALSE;
  // Reset before the remaining checks, so that the caller may free the result after those failures
  // too.
  pSearchInfo->nCount = 0;
  pSearchInfo->ServiceInfoArray = nullptr;
  if (!pcService || !*pcService) return FALSE;
  const std::string type = std::string(pcService) + "." + SERVICE_NAMING_AUTHORITY;
  U32 address = 0;
  // The local scope replaces u32Address with the unit's own address and the global scope ignores
  // it. In the address scope a u32Address of 0 sets no restriction.
  switch (eScope) {
    case SERVICE_SEARCH_LOCAL:
      if (!s_ownAddress(&address)) return FALSE;
      break;
    case SERVICE_SEARCH_ADDRESS: address = u32Address; break;
    case SERVICE_SEARCH_GLOBAL: break;
    default: return FALSE;
  }
  // Set for each search, with null when no address applies, because the handle outlives a single
  // search. The temporary text lasts until the call returns.
  if (SLPAssociateIP(hHandle, address ? slp::Dotted(address).c_str() : nullptr) != SLP_OK) return FALSE;
  const std::string filter = s_filter(pcInstance, address, pcFilter);
  SERVICE_CALLBACK_INFO info = {pSearchInfo, SLP_OK, 0};
  const SLPError err = SLPFindSrvs(hHandle, type.c_str(), "", filter.c_str(), s_foundUrl, &info);
  bool ok = err == SLP_OK && info.err == SLP_OK;
  // Done after the search has returned, because s_fillEntry may ask for attributes on the same
  // handle, and SLP forbids that from within a callback. One entry that cannot be filled fails the
  // whole search.
  for (int i = 0; ok && i < pSearchInfo->nCount; ++i) ok = s_fillEntry(hHandle, &pSearchInfo->ServiceInfoArray[i]);
  if (!ok) SERVICE_bFreeSearchInfo(pSearchInfo);
  return ok;
}

BOOLEAN SERVICE_bFreeSearchInfo(SERVICE_SEARCH_INFO* pSearchInfo)
{
  if (!pSearchInfo) return TRUE;
  for (int i = 0; i < pSearchInfo->nCount; ++i) {
    SERVICE_ENTRY* e = &pSearchInfo->ServiceInfoArray[i];
    H_MEMORY_vFree(e->pcURL);
    H_MEMORY_vFree(e->pcService);
    H_MEMORY_vFree(e->pcInstance);
  }
  H_MEMORY_vFree(pSearchInfo->ServiceInfoArray);
  // Cleared so that a second call finds nothing to free.
  pSearchInfo->ServiceInfoArray = nullptr;
  pSearchInfo->nCount = 0;
  return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Service types and attributes

static SLPBoolean s_foundTypes(SLPHandle, const char* pcSrvTypes, SLPError errCode, void* pvCookie)
{
  // Returning SLP_TRUE after the first list lets the library go on to its last call; further lists
  // are ignored.
  SERVICE_TYPE_CALLBACK_INFO* info = (SERVICE_TYPE_CALLBACK_INFO*)pvCookie;
  if (errCode == SLP_LAST_CALL) return SLP_FALSE;
  if (errCode != SLP_OK) {
    info->err = errCode;
    return SLP_FALSE;
  }
  if (!info->pcServiceTypes && pcSrvTypes) info->pcServiceTypes = U_UTILS_strdup(pcSrvTypes);  // the first list
  return SLP_TRUE;
}

BOOLEAN SERVICE_bGetServiceTypeInfo(SERVICE_HANDLE hHandle, SERVICE_TYPE_INFO* pTypeInfo)
{
  if (!hHandle || !pTypeInfo) return FALSE;
  pTypeInfo->nCount = 0;
  pTypeInfo->pcServiceTypes = nullptr;
  if (SLPAssociateIP(hHandle, nullptr) != SLP_OK) return FALSE;
  SERVICE_TYPE_CALLBACK_INFO info = {nullptr, SLP_OK};
  const SLPError err = SLPFindSrvTypes(hHandle, SERVICE_NAMING_AUTHORITY, "", s_foundTypes, &info);
  if (err != SLP_OK || info.err != SLP_OK) {
    // A list may have been copied before the error arrived, so it is freed on this path too.
    H_MEMORY_vFree(info.pcServiceTypes);
    return FALSE;
  }
  int allocated = 0;
  for (std::string_view item : slp::ListItems(info.pcServiceTypes ? info.pcServiceTypes : "")) {
    // The last dot separates the naming authority: "service:gpsStream.x" is stored as
    // "service:gpsStream". Items without a dot are skipped.
    const size_t dot = item.rfind('.');
    if (dot == std::string_view::npos) continue;
    if (pTypeInfo->nCount == allocated) {
      allocated += GROW;
      pTypeInfo->pcServiceTypes =
          (char**)H_MEMORY_pvRealloc(pTypeInfo->pcServiceTypes, (size_t)allocated * sizeof(char*));
    }
    pTypeInfo->pcServiceTypes[pTypeInfo->nCount++] = s_copy(item.substr(0, dot));
  }
  H_MEMORY_vFree(info.pcServiceTypes);
  return TRUE;
}

BOOLEAN SERVICE_bFreeServiceTypeInfo(SERVICE_TYPE_INFO* pTypeInfo)
{
  if (!pTypeInfo) return TRUE;
  for (int i = 0; i < pTypeInfo->nCount; ++i) H_MEMORY_vFree(pTypeInfo->pcServiceTypes[i]);
  H_MEMORY_vFree(pTypeInfo->pcServiceTypes);
  pTypeInfo->pcServiceTypes = nullptr;
  pTypeInfo->nCount = 0;
  return TRUE;
}

// Keeps the first attribute list only; an error reported later still makes SERVICE_bGetAttributes
// fail.
static SLPBoolean s_foundAttributes(SLPHandle, const char* pcAttrList, SLPError errCode, void* pvCookie)
{
  SERVICE_ATTR_CALLBACK_INFO* info = (SERVICE_ATTR_CALLBACK_INFO*)pvCookie;
  if (errCode == SLP_LAST_CALL) return SLP_FALSE;
  if (errCode != SLP_OK) {
    info->err = errCode;
    return SLP_FALSE;
  }
  if (!info->pcAttributes && pcAttrList) info->pcAttributes = U_UTILS_strdup(pcAttrList);
  return SLP_TRUE;
}

BOOLEAN SERVICE_bGetAttributes(SERVICE_HANDLE hHandle, const SERVICE_ENTRY* pEntry, const char* pcAttributeNames,
                               char* pcBuffer, U32 u32BufferBytes)
{
  if (!hHandle || !pEntry || !pEntry->pcURL || !pcBuffer || u32BufferBytes == 0) return FALSE;
  SERVICE_ATTR_CALLBACK_INFO info = {nullptr, SLP_OK};
  const SLPError err = SLPFindAttrs(hHandle, pEntry->pcURL, "", pcAttributeNames ? pcAttributeNames : "",
                                    s_foundAttributes, &info);
  const size_t length = info.pcAttributes ? strlen(info.pcAttributes) : 0;
  // The length must be below the buffer size to leave room for the NUL: 256 bytes take at most 255
  // characters. An empty list counts as failure, and the buffer is written only on success.
  const bool ok = err == SLP_OK && info.err == SLP_OK && length > 0 && length < u32BufferBytes;
  if (ok) memcpy(pcBuffer, info.pcAttributes, length + 1);
  H_MEMORY_vFree(info.pcAttributes);
  return ok;
}

BOOLEAN SERVICE_bParseAttribute(const char* pcAttributeList, const char* pcAttribute, char** ppcValue)
{
  if (!ppcValue) return FALSE;
  *ppcValue = nullptr;
  char* value = nullptr;
  // The value belongs to the library and must go back through SLPFree; the caller gets its own
  // copy, to be released with SERVICE_bFreeAttribute.
  if (SLPParseAttrs(pcAttributeList, pcAttribute, &value) != SLP_OK) return FALSE;
  *ppcValue = U_UTILS_strdup(value);
  SLPFree(value);
  return TRUE;
}

BOOLEAN SERVICE_bFreeAttribute(char* pcValue)
{
  H_MEMORY_vFree(pcValue);
  return TRUE;
}

// For values that callers put into an attribute list themselves. The result is a new allocation
// that the caller must free.
char* SERVICE_pcEscapeValue(const char* pcValue)
{
  if (!pcValue) return nullptr;
  return s_copy(slp::Escape(pcValue, false));
}
