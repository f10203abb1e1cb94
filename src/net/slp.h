// The unit's own Service Location Protocol (version 2) agent behind the standard SLP library
// calls. Registrations stay inside the unit: a service agent thread answers the service, attribute
// and service-type requests of other units (UDP port 427, multicast group 239.255.255.253) for
// them, on "eth0" (and its alias "eth0:avahi") only. Finding goes out as requests of a user
// agent: multicast with the previous-responder list until no new unit answers, or unicast to one
// unit. There is no directory agent, and no registration goes on the wire.
// Every call is synchronous: the callbacks run in the caller's thread before the call returns.
// A search waits at most about 800 ms for answers in all.
#pragma once

#include "l_types.h"

typedef void* SLPHandle;

typedef enum { SLP_FALSE = 0, SLP_TRUE = 1 } SLPBoolean;

typedef enum {
  SLP_LAST_CALL = 1,
  SLP_OK = 0,
  SLP_LANGUAGE_NOT_SUPPORTED = -1,
  SLP_PARSE_ERROR = -2,
  SLP_INVALID_REGISTRATION = -3,
  SLP_SCOPE_NOT_SUPPORTED = -4,
  SLP_AUTHENTICATION_UNKNOWN = -5,
  SLP_AUTHENTICATION_ABSENT = -6,
  SLP_AUTHENTICATION_FAILED = -7,
  SLP_INVALID_UPDATE = -13,
  SLP_REFRESH_REJECTED = -15,
  SLP_NOT_IMPLEMENTED = -17,
  SLP_BUFFER_OVERFLOW = -18,
  SLP_NETWORK_TIMED_OUT = -19,
  SLP_NETWORK_INIT_FAILED = -20,
  SLP_MEMORY_ALLOC_FAILED = -21,
  SLP_PARAMETER_BAD = -22,
  SLP_NETWORK_ERROR = -23,
  SLP_INTERNAL_SYSTEM_ERROR = -24,
  SLP_HANDLE_IN_USE = -25,
  SLP_TYPE_ERROR = -26
} SLPError;

enum { SLP_LIFETIME_DEFAULT = 10800, SLP_LIFETIME_MAXIMUM = 65535 };

// A service URL taken apart: "service:gps.x://10.0.0.5:50560/base" has the type
// "service:gps.x", the host "10.0.0.5", the port 50560 (0 when none is given), the family ""
// (IPv4) and the part "/base".
typedef struct {
  char* s_pcSrvType;
  char* s_pcHost;
  int s_iPort;
  char* s_pcNetFamily;
  char* s_pcSrvPart;
} SLPSrvURL;

typedef void SLPRegReport(SLPHandle hSLP, SLPError errCode, void* pvCookie);
// Each found URL (errCode SLP_OK), then once NULL with SLP_LAST_CALL, or an error; SLP_FALSE
// stops the calls.
typedef SLPBoolean SLPSrvURLCallback(SLPHandle hSLP, const char* pcSrvURL, unsigned short sLifetime, SLPError errCode,
                                     void* pvCookie);
typedef SLPBoolean SLPAttrCallback(SLPHandle hSLP, const char* pcAttrList, SLPError errCode, void* pvCookie);
typedef SLPBoolean SLPSrvTypeCallback(SLPHandle hSLP, const char* pcSrvTypes, SLPError errCode, void* pvCookie);

// A handle for one language ("en" when NULL or empty); asynchronous handles are not offered
// (SLP_NOT_IMPLEMENTED). Opening the first handle starts the service agent.
SLPError SLPOpen(const char* pcLang, SLPBoolean isAsync, SLPHandle* phSLP);
void SLPClose(SLPHandle hSLP);

// Registers (fresh: replaces) or deregisters a service URL in this unit; the attribute list is
// kept as given and answered byte for byte. Not fresh: SLP_NOT_IMPLEMENTED. Deregistering an URL
// not registered: SLP_INVALID_REGISTRATION through the callback.
SLPError SLPReg(SLPHandle hSLP, const char* pcSrvURL, unsigned short usLifetime, const char* pcSrvType,
                const char* pcAttrs, SLPBoolean fresh, SLPRegReport callback, void* pvCookie);
SLPError SLPDereg(SLPHandle hSLP, const char* pcSrvURL, SLPRegReport callback, void* pvCookie);

// Requests to the unit associated with the handle, or multicast to all units. Scope lists NULL
// or "" mean "DEFAULT"; the service type may be given with or without "service:".
SLPError SLPFindSrvs(SLPHandle hSLP, const char* pcServiceType, const char* pcScopeList, const char* pcSearchFilter,
                     SLPSrvURLCallback callback, void* pvCookie);
// A service URL's attributes are asked of its host when that is an IPv4 address (else as above);
// attribute ids NULL or "" ask for all. One list is reported.
SLPError SLPFindAttrs(SLPHandle hSLP, const char* pcURLOrServiceType, const char* pcScopeList, const char* pcAttrIds,
                      SLPAttrCallback callback, void* pvCookie);
// The service types of a naming authority ("*" or NULL: every authority, "": the default one), one
// merged list of all units' answers.
SLPError SLPFindSrvTypes(SLPHandle hSLP, const char* pcNamingAuthority, const char* pcScopeList,
                         SLPSrvTypeCallback callback, void* pvCookie);
// Later requests of the handle go to that unit only (dotted address); NULL or "" ends that.
SLPError SLPAssociateIP(SLPHandle hSLP, const char* pcUnicastIP);

// Results are allocated; SLPFree releases them.
SLPError SLPParseSrvURL(const char* pcSrvURL, SLPSrvURL** ppSrvURL);
// The (unescaped) value of one attribute of a list: "(a=1),(b=x\2cy)" and "b" give "x,y"; a
// keyword attribute gives "". SLP_PARSE_ERROR when the list lacks it or cannot be read.
SLPError SLPParseAttrs(const char* pcAttrList, const char* pcAttrId, char** ppcAttrVal);
// Attribute text with the reserved characters written as \HH (isTag: for tags), and back.
SLPError SLPEscape(const char* pcInbuf, char** ppcOutBuf, SLPBoolean isTag);
SLPError SLPUnescape(const char* pcInbuf, char** ppcOutBuf, SLPBoolean isTag);
void SLPFree(void* pvMem);

// --- The agent's wire side, exposed for fuzzing, benchmarks and tests ---------------------

enum { SLP_PORT = 427, SLP_MTU = 1400 };
extern const char SLP_MULTICAST_GROUP[];  // "239.255.255.253"

// The service agent's reply to one request datagram that came from u32FromIp to this unit
// (bMulticast: sent to the group): its length in pu8Reply (at most u32ReplySize and SLP_MTU),
// 0 when the request gets no reply. u32OwnIp: this unit's address (octet order).
U32 SLP_u32AnswerRequest(const U8* pu8Request, U32 u32Length, U32 u32FromIp, BOOLEAN bMulticast, U32 u32OwnIp,
                         U8* pu8Reply, U32 u32ReplySize);
// TRUE when the datagram is a well-formed reply the user agent takes (a service, attribute or
// service-type reply, or a service agent's advertisement).
BOOLEAN SLP_bReadableReply(const U8* pu8Reply, U32 u32Length);
// Drops every registration of this unit (tests).
void SLP_vForgetRegistrations(void);
