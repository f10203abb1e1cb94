// Case-blind search of a text for a shorter one, in 8-bit text and in the current text form.
#include <ctype.h>
#include <string.h>

#include "u_wstring.h"

char* stristr(const char* pText, const char* pFind)
{
  if (!pText || !pFind) return nullptr;
  if (!pFind[0]) return (char*)pText;
  const int upper = toupper((unsigned char)pFind[0]), lower = tolower((unsigned char)pFind[0]);
  for (const char* from = pText;;) {
    const char* a = strchr(from, upper);
    const char* b = strchr(from, lower);
    const char* at = !a ? b : !b ? a : a < b ? a : b;
    if (!at) return nullptr;
    // equal when the two differ at most in the letter-case bit
    size_t i = 0;
    while (pFind[i] && at[i] && ((at[i] ^ pFind[i]) & ~0x20) == 0) i++;
    if (!pFind[i]) return (char*)at;
    from = at + 1;
  }
}

static U16 s_unit(const char* p) { return (U16)(((U8)p[0] << 8) | (U8)p[1]); }
static U16 s_fold(U16 u) { return u < 256 ? (U16)tolower(u) : u; }

char* U_WSTRING_pw_stristr(const char* pText, const char* pFind)
{
  if (!U_WSTRING_bIsUnicodeLanguage()) return stristr(pText, pFind);
  if (!pText || !pFind) return nullptr;
  for (const char* at = pText;; at += 2) {
    U32 i = 0;
    while (s_unit(pFind + i) && s_unit(at + i) && s_fold(s_unit(at + i)) == s_fold(s_unit(pFind + i))) i += 2;
    if (!s_unit(pFind + i)) return (char*)at;
    if (!s_unit(at)) return nullptr;
  }
}
