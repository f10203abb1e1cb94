// The service layer over the unit's service-location agent: every service of the system is
// registered as "service:<name>.vornalith://<dotted address>:<port>/<instance>" with the leading
// attributes "(service=..),(instance=..),(address=..),(port=..)" (or "(queue=..)" for a queue
// address), and search results are turned back into message addresses. "NULL" stands for no
// instance. Values this layer writes into attribute lists and URLs are escaped; callers escape
// the values of their own further attributes (SERVICE_pcEscapeValue). The handle is used by one
// task at a time; every call is synchronous and logs nothing. Every failure is FALSE.
#pragma once

#include "gmsg_address.h"
#include "l_types.h"
#include "slp.h"

typedef SLPHandle SERVICE_HANDLE;

typedef struct {
  char* pcURL;       // the URL as found
  char* pcService;   // the service name taken from the type
  char* pcInstance;  // null for "NULL"
  GMSG_ADDRESS MsgAddress;
} SERVICE_ENTRY;

typedef struct {
  int nCount;
  SERVICE_ENTRY* ServiceInfoArray;  // grown four entries at a time
} SERVICE_SEARCH_INFO;

typedef struct {
  int nCount;
  char** pcServiceTypes;  // "service:client" for service:client.vornalith; grown four at a time
} SERVICE_TYPE_INFO;

typedef enum { SERVICE_SEARCH_LOCAL = 0, SERVICE_SEARCH_ADDRESS = 1, SERVICE_SEARCH_GLOBAL = 2 } SERVICE_SEARCH_SCOPE;

// What the callbacks of the agent fill in.
typedef struct {
  SERVICE_SEARCH_INFO* pSearchInfo;
  SLPError err;
  int nAllocated;
} SERVICE_CALLBACK_INFO;
typedef struct {
  char* pcAttributes;
  SLPError err;
} SERVICE_ATTR_CALLBACK_INFO;
typedef struct {
  char* pcServiceTypes;
  SLPError err;
} SERVICE_TYPE_CALLBACK_INFO;

enum {
  SERVICE_QUEUE_NAME_MAX = 15,
  SERVICE_ATTRIBUTE_LIST_BYTES = 512,
  // The most entries a search keeps, and of them the most with one host; the further URLs that
  // the network answers with are left out.
  SERVICE_SEARCH_MAX_ENTRIES = 256,
  SERVICE_SEARCH_MAX_PER_HOST = 8,
};
extern const char SERVICE_NAMING_AUTHORITY[];  // "vornalith"

// A handle for the language "en", synchronous; null on failure.
SERVICE_HANDLE SERVICE_hOpenServiceHandle(void);
void SERVICE_vCloseServiceHandle(SERVICE_HANDLE hHandle);

// Socket address: its address and port; queue address: this unit's address ("eth0", else
// "eth0:avahi"), port 0 and a "queue" attribute (a name of more than 15 characters: FALSE).
BOOLEAN SERVICE_bRegister(SERVICE_HANDLE hHandle, const char* pcService, const char* pcInstance,
                          const GMSG_ADDRESS* pAddress, const char* pcAttributes);
BOOLEAN SERVICE_bUnregister(SERVICE_HANDLE hHandle, const char* pcService, const char* pcInstance,
                            const GMSG_ADDRESS* pAddress);

// TRUE with zero or more entries, within the bounds above (the caller frees them with
// SERVICE_bFreeSearchInfo); u32Address
// (octet order) names the unit for SERVICE_SEARCH_ADDRESS. Blocks for up to about 800 ms.
BOOLEAN SERVICE_bSearch(SERVICE_HANDLE hHandle, SERVICE_SEARCH_INFO* pSearchInfo, const char* pcService,
                        const char* pcInstance, U32 u32Address, const char* pcFilter, SERVICE_SEARCH_SCOPE eScope);
BOOLEAN SERVICE_bFreeSearchInfo(SERVICE_SEARCH_INFO* pSearchInfo);

BOOLEAN SERVICE_bGetServiceTypeInfo(SERVICE_HANDLE hHandle, SERVICE_TYPE_INFO* pTypeInfo);
BOOLEAN SERVICE_bFreeServiceTypeInfo(SERVICE_TYPE_INFO* pTypeInfo);

// TRUE when a non-empty attribute list that fits u32BufferBytes (with its end) was copied; a
// longer list is not copied.
BOOLEAN SERVICE_bGetAttributes(SERVICE_HANDLE hHandle, const SERVICE_ENTRY* pEntry, const char* pcAttributeNames,
                               char* pcBuffer, U32 u32BufferBytes);
// A copy of the attribute's (unescaped) value, freed with SERVICE_bFreeAttribute; FALSE when
// the list lacks it.
BOOLEAN SERVICE_bParseAttribute(const char* pcAttributeList, const char* pcAttribute, char** ppcValue);
BOOLEAN SERVICE_bFreeAttribute(char* pcValue);
// An attribute value with the characters that an attribute list reserves escaped, in service-layer
// memory (freed with H_MEMORY_vFree); null for null.
char* SERVICE_pcEscapeValue(const char* pcValue);
