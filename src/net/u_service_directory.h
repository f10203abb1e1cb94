// Service directories: lists of the attribute lists that service searches returned, one per
// service found, and the global directory that the discovery client installs after each search
// cycle. Matching is plain text: an attribute is found where its text occurs anywhere in a
// list. Every filter returns a new directory that the caller owns, sized to what it holds (NULL
// when nothing matched or no block was free: the allocator is never waited on, as the lists come
// from the network); only the global directory is shared, under the lock RES_GLOBAL_SERVICE_DIRECTORY.
#pragma once

#include "l_types.h"

enum {
  SERVICE_DIRECTORY_LIST_BYTES = 512,  // a list of at most 511 characters and its end
  // The most lists a directory holds: its array (128 KiB) fits an allocator block that a full
  // directory of the network can never outgrow. A further list is refused.
  SERVICE_DIRECTORY_MAX_LISTS = 256,
};

typedef char cAttrList[SERVICE_DIRECTORY_LIST_BYTES];
typedef struct ServiceDirectoryType ServiceDirectoryType;

// Takes the lock and returns the global directory, to be handed back with the release below;
// with none installed the lock is released at once and NULL returned. The lock is nested.
ServiceDirectoryType* U_SERVICE_DIRECTORY_pObtainGobalServiceDirectory(void);
void U_SERVICE_DIRECTORY_vReleaseGobalServiceDirectory(ServiceDirectoryType* pDirectory);
// Frees the installed directory and installs pDirectory (NULL empties it), which the global
// then owns. TRUE.
BOOLEAN U_SERVICE_DIRECTORY_bSetGobalServiceDirectory(ServiceDirectoryType* pDirectory);

ServiceDirectoryType* U_SERVICE_DIRECTORY_pNew(void);
void U_SERVICE_DIRECTORY_vFree(ServiceDirectoryType* pDirectory);
// Appends a copy (cut to 511 characters); FALSE for a NULL directory, one that holds
// SERVICE_DIRECTORY_MAX_LISTS lists already, or when no block is free to grow it (nothing waits).
BOOLEAN U_SERVICE_DIRECTORY_bAddElement(ServiceDirectoryType* pDirectory, const char* pcElement);
BOOLEAN U_SERVICE_DIRECTORY_bRemoveElement(ServiceDirectoryType* pDirectory, const char* pcElement);  // FALSE
ServiceDirectoryType* U_SERVICE_DIRECTORY_pcFindElementsMatchingAttribute(const ServiceDirectoryType* pDirectory,
                                                                          const char* pcMatchAttribute);
// The lists holding every attribute given; the texts end with NULL.
ServiceDirectoryType* U_SERVICE_DIRECTORY_pcFindElementsMatchingAttributes(const ServiceDirectoryType* pDirectory,
                                                                           const char* pcMatchAttribute, ...);
// TRUE when some list equals the item whole.
BOOLEAN U_SERVICE_DIRECTORY_pcContainsItem(const ServiceDirectoryType* pDirectory, const char* pcItem);
// The lists of A equal to none of B, in A's order; NULL when A or B is NULL or no block is free
// for the result.
ServiceDirectoryType* U_SERVICE_DIRECTORY_pcSetDifference(const ServiceDirectoryType* pDirectoryA,
                                                          const ServiceDirectoryType* pDirectoryB);
U32 U_SERVICE_DIRECTORY_u32GetNumberOfItems(const ServiceDirectoryType* pDirectory);
// List `index`, valid until the directory is freed; NULL beyond the lists held.
const char* U_SERVICE_DIRECTORY_u32GetItem(const ServiceDirectoryType* pDirectory, U32 u32Index);
void U_SERVICE_DIRECTORY_vPrint(const ServiceDirectoryType* pDirectory);
