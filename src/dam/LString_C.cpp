// Owned text of the terrain library (see the header).
#include "LString_C.h"

#include <string.h>
#include <strings.h>

#include "dam_int.h"

// n excludes the terminator, which is added here, so text needs none within n; even n = 0 takes
// one byte.
static char* s_copy(const char* text, size_t n)
{
  char* p = (char*)DAM_Alloc(n + 1);
  if (p == nullptr) return nullptr;
  memcpy(p, text, n);
  p[n] = 0;
  return p;
}

void LString_LString(LString* s) { s->text = nullptr; }

void LString_LString2(LString* s, const char* text)
{
  // LString_Set frees the old text, so a fresh record must be cleared before the call.
  s->text = nullptr;
  LString_Set(s, text);
}

void LString_Destructor(LString* s)
{
  DAM_Free(s->text);
  s->text = nullptr;
}

void LString_Set(LString* s, const char* text)
{
  // Copied before the old text is freed, so text may point into s->text itself.
  char* fresh = text != nullptr ? s_copy(text, strlen(text)) : nullptr;
  DAM_Free(s->text);
  s->text = fresh;
}

void LString_SetNullStr(LString* s)
{
  if (s->text != nullptr) s->text[0] = 0;
}

int LString_Length(const LString* s) { return s->text != nullptr ? (int)strlen(s->text) : 0; }

const char* LString_StrPtr(const LString* s) { return s->text; }

int LString_IsEqualString(const LString* s, const char* text)
{
  return s->text != nullptr && text != nullptr && strcasecmp(s->text, text) == 0;
}

int LString_OffsetCharEnd(const LString* s, char c)
{
  if (s->text == nullptr) return 0;
  const char* p = strrchr(s->text, c);
  // strrchr finds the terminator for c = 0, hence the extra test.
  return p != nullptr && c != 0 ? (int)(p - s->text) + 1 : 0;
}

void LString_CopyChars(const LString* s, int first, int last, LString* target)
{
  const int len = LString_Length(s);
  if (first < 1) first = 1;
  if (last > len) last = len;
  const int n = last >= first ? last - first + 1 : 0;
  // The target is reallocated only when its length changes or it has no text; a failed allocation
  // leaves its old text in place.
  if (LString_Length(target) != n || target->text == nullptr) {
    char* fresh = s_copy(n > 0 ? s->text + first - 1 : "", (size_t)n);
    if (fresh == nullptr) return;
    DAM_Free(target->text);
    target->text = fresh;
  } else if (n > 0) {
    memcpy(target->text, s->text + first - 1, (size_t)n);
  }
}

void LString_SplitFilePath(const LString* s, LString* dir, LString* name)
{
  // For "maps/a.dat" slash is 5: dir takes characters 1 to 5, "maps/", and name 6 to 10, "a.dat".
  // Without a slash it is 0 and name takes everything.
  const int slash = LString_OffsetCharEnd(s, '/');
  const int len = LString_Length(s);
  if (dir != nullptr) LString_CopyChars(s, 1, slash, dir);
  if (name != nullptr) LString_CopyChars(s, slash + 1, len, name);
}

void LString_GetExtension(const LString* s, LString* ext)
{
  const int dot = LString_OffsetCharEnd(s, '.');
  const int len = LString_Length(s);
  if (dot == 0 || dot == len) {
    LString_SetNullStr(ext);
    return;
  }
  LString_CopyChars(s, dot + 1, len, ext);
}
