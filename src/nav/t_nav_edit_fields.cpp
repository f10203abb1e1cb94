// The editors' shared steps: the name edited as 16-bit units, its cursor moves and drawing, and
// the confirmation questions with the checks their answers make.
#include "t_nav_edit_fields.h"

#include <string.h>

#include "l_mutex.h"
#include "t_nav_conf.h"
#include "u_wstring.h"

// Converts a stored name to fixed 16-bit units and back, so that cursor steps, trimming and
// drawing work the same way in 8-bit and 16-bit languages. An editor loads with
// T_NAV_EDIT_vNameToUnits, changes the units in place, and writes them with
// T_NAV_EDIT_vNameFromUnits. Positions are byte offsets that move by two, and a zero unit ends the
// name. Questions go to a message box, and T_NAV_EDIT_bAnswerHolds tells a late answer whether it
// still applies.
enum : U16 { UNIT_BLANK = 0x0020, UNIT_IDEOGRAPHIC_BLANK = 0x3000 };

// Null outside tests, which sends the question to the message box.
static NAV_EDIT_ASK_FP s_pfAsk;

U16 T_NAV_EDIT_u16Unit(const char* pUnits, S32 nPosition)
{
  // High byte first, whatever the processor's order: bytes 0x30 0x42 give 0x3042.
  return (U16)((U8)pUnits[nPosition] << 8 | (U8)pUnits[nPosition + 1]);
}

void T_NAV_EDIT_vSetUnit(char* pUnits, S32 nPosition, U16 u16Unit)
{
  pUnits[nPosition] = (char)(u16Unit >> 8);
  pUnits[nPosition + 1] = (char)(u16Unit & 0xFF);
}

// Characters a stored field holds in the current language's form.
static U32 s_storedChars(U32 u32StoredSize, BOOLEAN bTerminated)
{
  const U32 n = U_WSTRING_bIsUnicodeLanguage() ? u32StoredSize / 2 : u32StoredSize;
  // A terminated field of 10 bytes holds 4 wide or 9 narrow characters. The test of n keeps an
  // empty field from wrapping below zero.
  return bTerminated && n ? n - 1 : n;
}

void T_NAV_EDIT_vNameToUnits(char* pUnits, U32 u32UnitsSize, const char* pStored, U32 u32StoredSize,
                             BOOLEAN bTerminated)
{
  memset(pUnits, 0, u32UnitsSize);
  const BOOLEAN bWide = U_WSTRING_bIsUnicodeLanguage();
  U32 n = s_storedChars(u32StoredSize, bTerminated);
  // One unit is kept back for the closing zero; u32UnitsSize must be at least 2, or the
  // subtraction wraps.
  if (n > u32UnitsSize / 2 - 1) n = u32UnitsSize / 2 - 1;
  for (U32 i = 0; i < n; i++) {
    const U16 u = bWide ? T_NAV_EDIT_u16Unit(pStored, (S32)(2 * i)) : (U16)(U8)pStored[i];
    if (!u) break;
    T_NAV_EDIT_vSetUnit(pUnits, (S32)(2 * i), u);
  }
}

void T_NAV_EDIT_vNameFromUnits(char* pStored, U32 u32StoredSize, BOOLEAN bTerminated, const char* pUnits)
{
  memset(pStored, 0, u32StoredSize);
  const BOOLEAN bWide = U_WSTRING_bIsUnicodeLanguage();
  // A field without a terminator may be filled to its last byte, so its readers must go by its
  // size.
  const U32 n = s_storedChars(u32StoredSize, bTerminated);
  for (U32 i = 0; i < n; i++) {
    const U16 u = T_NAV_EDIT_u16Unit(pUnits, (S32)(2 * i));
    if (!u) break;
    if (bWide) {
      T_NAV_EDIT_vSetUnit(pStored, (S32)(2 * i), u);
    } else {
      pStored[i] = (char)(u & 0xFF);
    }
  }
}

void T_NAV_EDIT_vNameStep(char* pUnits, S32 nPosition, U32 u32Language, BOOLEAN bNext)
{
  const U16 c = T_NAV_EDIT_u16Unit(pUnits, nPosition);
  T_NAV_EDIT_vSetUnit(pUnits, nPosition, bNext ? T_NAV_u16NextWCharInAlphabet(u32Language, c)
                                                : T_NAV_u16PrevWCharInAlphabet(u32Language, c));
}

void T_NAV_EDIT_vNameRight(char* pUnits, S32* pnPosition)
{
  *pnPosition += 2;
  // Without the blank the zero unit would end the name before the cursor. The caller must leave
  // room for this unit and a zero after it.
  if (T_NAV_EDIT_u16Unit(pUnits, *pnPosition) == 0) T_NAV_EDIT_vSetUnit(pUnits, *pnPosition, UNIT_BLANK);
}

static BOOLEAN s_blank(U16 u) { return u == UNIT_BLANK || u == UNIT_IDEOGRAPHIC_BLANK; }

void T_NAV_EDIT_vNameLeft(char* pUnits, S32* pnPosition)
{
  const S32 p = *pnPosition;
  // Only a blank at the very end goes; one inside the name stays. The position is not checked, so
  // the caller must stop at 0.
  if (s_blank(T_NAV_EDIT_u16Unit(pUnits, p)) && T_NAV_EDIT_u16Unit(pUnits, p + 2) == 0) T_NAV_EDIT_vSetUnit(pUnits, p, 0);
  *pnPosition = p - 2;
}

void T_NAV_EDIT_vNameTrim(char* pUnits)
{
  S32 end = 0;
  while (T_NAV_EDIT_u16Unit(pUnits, end)) end += 2;
  // A name of blanks alone becomes empty.
  while (end > 0 && s_blank(T_NAV_EDIT_u16Unit(pUnits, end - 2))) {
    end -= 2;
    T_NAV_EDIT_vSetUnit(pUnits, end, 0);
  }
}

void T_NAV_EDIT_vNameText(char* pOut, U32 u32Size, const char* pUnits)
{
  memset(pOut, 0, u32Size);
  const BOOLEAN bWide = U_WSTRING_bIsUnicodeLanguage();
  // Room for the end is part of the test: wide unit i needs bytes up to 2 * i + 3, so 8 bytes hold
  // 3 characters.
  for (U32 i = 0; (bWide ? 2 * i + 3 : i + 1) < u32Size; i++) {
    const U16 u = T_NAV_EDIT_u16Unit(pUnits, (S32)(2 * i));
    if (!u) break;
    if (bWide) {
      T_NAV_EDIT_vSetUnit(pOut, (S32)(2 * i), u);
    } else {
      pOut[i] = (char)(u & 0xFF);
    }
  }
}

void T_NAV_EDIT_vDrawNameUnits(BITMAP* pBitmap, S32 x, S32 y, const char* pUnits, S32 nPosition)
{
  const FONT_DEF* f = T_NAV_EDIT_pRegular(17);
  const BOOLEAN bWide = U_WSTRING_bIsUnicodeLanguage();
  for (S32 p = 0; T_NAV_EDIT_u16Unit(pUnits, p); p += 2) {
    const U16 u = T_NAV_EDIT_u16Unit(pUnits, p);
    char one[4] = {};
    if (bWide) {
      T_NAV_EDIT_vSetUnit(one, 0, u);
    } else {
      one[0] = (char)(u & 0xFF);
    }
    const S32 w = T_NAV_EDIT_s32Width(f, one);
    // p starts at 0 and is even, so -1 frames nothing.
    if (p == nPosition) T_NAV_EDIT_vBox(pBitmap, 241, x - 2, y - 6, w + 4, 26);
    T_NAV_EDIT_vText(pBitmap, f, 35, x, y, one);
    x += w;
  }
}

// ---- Questions ----
void T_NAV_EDIT_vAsk(const char* const* pText, U32 u32Language, MESSAGEBOX_FUNCTION pYes, MESSAGEBOX_FUNCTION pNo)
{
  const char* s = pText[u32Language < NUMBER_OF_LANGUAGES ? u32Language : 0];
  if (pNo) {
    T_NAV_CONF_vSetup(s, pYes, pNo);
  } else if (s_pfAsk) {
    s_pfAsk(s, nullptr, pYes, FALSE, 0);
  } else {
    T_MESSAGEBOX_vSetupConfMessageWithTitle(s, nullptr, pYes, FALSE, 0);
  }
}

BOOLEAN T_NAV_EDIT_bAnswerHolds(NAV_EDIT_STATE eFirst, NAV_EDIT_STATE eLast)
{
  const NAV_EDIT_STATE e = T_NAV_EDIT_eGetState();
  // The range includes both ends and relies on the order of the NAV_EDIT_STATE values.
  return e == NAV_EDIT_NONE || (e >= eFirst && e <= eLast);
}

void T_NAV_EDIT_vSetAskForTest(NAV_EDIT_ASK_FP pfAsk) { s_pfAsk = pfAsk; }
