// Small string utilities over the program allocator.
#pragma once

// A copy of a narrow string in a block of the program allocator; the caller frees it with
// H_MEMORY_vFree. Null for a null string.
char* U_UTILS_strdup(const char* pString);
