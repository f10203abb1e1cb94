#include "u_utils.h"

#include <string.h>

#include "h_memory.h"

char* U_UTILS_strdup(const char* pString) {
  if (pString == NULL) return NULL;
  size_t n = strlen(pString) + 1;
  char* pCopy = (char*)H_MEMORY_pvMalloc(n);
  if (pCopy) memcpy(pCopy, pString, n);
  return pCopy;
}
