// Strings and whole numbers to text.
#include "gp_util.h"

// Copies, joins and compares zero-terminated strings and writes integers in radix 2, 10 or 16. No
// call is told the size of the output, so the caller must provide the room. Comparisons take
// characters as signed, so bytes from 0x80 up sort before ASCII.
static SINT s_byte(char c) { return (SINT)(SCHAR)c; }
static SINT s_fold(char c) { return c >= 'A' && c <= 'Z' ? s_byte(c) + ('a' - 'A') : s_byte(c); }

char* ut_strcpy(char* dst, const char* src)
{
  char* d = dst;
  while ((*d++ = *src++) != 0) {}
  return dst;
}

char* ut_strcat(char* dst, const char* src)
{
  ut_strcpy(dst + ut_strlen(dst), src);
  return dst;
}

char* ut_strncpy(char* dst, const char* src, SINT n)
{
  // With n of 0 or less not even a terminator is written; otherwise dst needs room for up to n + 1
  // characters.
  if (n <= 0) return dst;
  SINT i = 0;
  for (; i < n && src[i]; i++) dst[i] = src[i];
  dst[i] = 0;
  return dst;
}

char* ut_strncat(char* dst, const char* src, SINT n)
{
  ut_strncpy(dst + ut_strlen(dst), src, n);
  return dst;
}

SINT ut_strlen(const char* s)
{
  SINT n = 0;
  while (s[n]) n++;
  return n;
}

SINT ut_strcmp(const char* a, const char* b)
{
  for (; *a == *b; a++, b++)
    if (!*a) return 0;
  return s_byte(*a) - s_byte(*b);
}

SINT ut_stricmp(const char* a, const char* b)
{
  for (;; a++, b++) {
    const SINT d = s_fold(*a) - s_fold(*b);
    if (d || !*a) return d;
  }
}

SINT ut_strnicmp(const char* a, const char* b, SINT n)
{
  for (SINT i = 0; i < n; i++) {
    const SINT d = s_fold(a[i]) - s_fold(b[i]);
    if (d || !a[i]) return d;
  }
  return 0;
}

char* ut_itoa(SLONG value, char* out, SINT radix)
{
  if (radix != 10 && radix != 2 && radix != 16) return out;
  char digits[33];
  SINT n = 0;
  // Radix 10 is signed; 2 and 16 show the value's bits as unsigned.
  U32 v = radix == 10 && value < 0 ? 0u - (U32)value : (U32)value;
  // Digits come out lowest first and are reversed below. The test at the end gives zero its one
  // digit.
  do {
    digits[n++] = "0123456789abcdef"[v % (U32)radix];
    v /= (U32)radix;
  } while (v);
  char* p = out;
  if (radix == 10 && value < 0) *p++ = '-';
  while (n) *p++ = digits[--n];
  *p = 0;
  return out;
}
