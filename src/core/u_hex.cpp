// Hexadecimal text codec.
#include "u_hex.h"

#include <cctype>

static const char s_acDigits[] = "0123456789ABCDEF";

static U8 s_u8Nibble(char c)
{
  const U8 u = (U8)c;
  if (u <= '9') {
    return (U8)(u - '0');
  }
  return (U8)(toupper(u) - 55);
}

void U_HEX_v2ASCII(const U8* u8Input, char* u8Output, U32 u32Count)
{
  for (U32 i = 0; i < u32Count; i++) {
    u8Output[2 * i] = s_acDigits[u8Input[i] >> 4];
    u8Output[2 * i + 1] = s_acDigits[u8Input[i] & 0x0F];
  }
}

void U_HEX_v2Hex(const char* pInput, U8* pOutput, U32 u32Count)
{
  // a short identification record must not make us read past its end
  BOOLEAN bEnded = FALSE;
  for (U32 i = 0; i < u32Count; i++) {
    U8 nibbles[2] = {0, 0};
    for (int k = 0; k < 2 && !bEnded; k++) {
      const char c = pInput[2 * i + (U32)k];
      if (c == '\0') {
        bEnded = TRUE;
      } else {
        nibbles[k] = s_u8Nibble(c);
      }
    }
    pOutput[i] = (U8)(nibbles[0] * 16 + nibbles[1]);
  }
}
