// Personalisation profiles (see the header).
#include "t_mmc_profile.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>

#include "h_database.h"
#include "h_memory.h"
#include "h_nvram.h"
#include "hp_path.h"
#include "l_mbox.h"
#include "l_sema.h"
#include "l_utils.h"
#include "t_nvram.h"
#include "u_mmc.h"

// Reconciles the profile text on a card with the unit's own values. T_MMC_vCheckProfile drives it:
// the card's text is parsed into one profile, the unit's is gathered into s_sProfileData from the
// database and the settings-storage task, and the serial items decide which side is updated.
// Comparing, copying and writing work on s_sProfileData, so T_MMC_bFillProfileStruct has to run
// before them. Composing and parsing share one line layout and must change together.
enum { LINE_END = 0x03, STORAGE_WAIT_SECONDS = 10, SERIAL_D = 1, SERIAL_I = 3, SERIAL_N = 5, READ_IDS = 11 };

// The order is the index into u32IdVals: SERIAL_D, SERIAL_I and SERIAL_N pick 'SEDU', 'SEIU' and
// 'SENU', the first READ_IDS entries come from the database, and the parser relies on 'TVER' being
// last.
static const char s_ids[PROFILE_IDS][5] = {"SEDB", "SEDU", "SEIB", "SEIU", "SENB", "SENU", "SETB",
                                           "SLNG", "SLNS", "SMDL", "SIMT", "WVER", "RVER", "TVER"};
static MMC_PROFILE_DATA s_sProfileData;

const MMC_PROFILE_DATA* T_MMC_psProfileData(void) { return &s_sProfileData; }

// pOut needs PROFILE_LINE_CHARS + 1 bytes; longer input is cut to 20 characters. The copy does not
// stop at a NUL, so n must already be the text's length.
static void s_copyLine(char* pOut, const char* pIn, size_t n)
{
  const size_t k = std::min(n, (size_t)PROFILE_LINE_CHARS);
  memcpy(pOut, pIn, k);
  pOut[k] = 0;
}

// ---- the settings-storage task

static bool s_storage(MBOX* pMbox)
{
  U32 mbox = 0;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchU32(FCC("TNVR"), &mbox, &bValid, nullptr) || !bValid) return false;
  *pMbox = (MBOX)mbox;
  return true;
}

// Sends the exchange and waits for it: TRUE with the record back (the caller frees it).
static bool s_exchange(MBOX mbox, MSG_READ_PERSONALIZED* m)
{
  if (L_MBOX_SendWaitSeconds(mbox, &m->Header.msghdr, NORMAL_PRIORITY, SEMA_MMC_MISC, STORAGE_WAIT_SECONDS) == 0) return true;
  log_me("[%d]%s: the settings storage did not answer", __LINE__, __func__);
  return false;  // the record is still the storage task's
}

static void s_readOwnerLines(char (*pLines)[PROFILE_LINE_CHARS + 1])
{
  // Cleared before anything can fail, so each early return leaves four empty lines. The size is
  // spelled out because pLines is a pointer to one row.
  memset(pLines, 0, sizeof(char[PROFILE_LINES][PROFILE_LINE_CHARS + 1]));
  MBOX mbox = 0;
  if (!s_storage(&mbox)) return;
  // Static because the record carries its address, and after a timeout the storage task still
  // holds that record.
  static PERSONALIZATION_DATA_BLOCK block;
  memset(&block, 0, sizeof block);
  MSG_READ_PERSONALIZED* m = (MSG_READ_PERSONALIZED*)H_MEMORY_pvCalloc(1, sizeof *m);
  m->Header.Cmd = CMD_ID_READ_PERSONALIZED;
  m->pPersonData = &block;
  if (!s_exchange(mbox, m)) return;
  const bool bOk = m->bSuccess != FALSE;
  H_MEMORY_vFree(m);
  if (!bOk) return;
  const U8* p = block.au8Data;
  const U8* end = p + PERSONALIZATION_DATA_BYTES;
  // Splits at LINE_END and stops at a NUL, the block's end or four lines. An empty line keeps its
  // place: "AB" 03 03 "CD" gives "AB", "", "CD", "".
  for (int line = 0; line < PROFILE_LINES && p < end && *p != 0; line++) {
    const U8* q = p;
    while (q < end && *q != (U8)LINE_END && *q != 0) q++;
    s_copyLine(pLines[line], (const char*)p, (size_t)(q - p));
    p = q < end && *q == (U8)LINE_END ? q + 1 : q;
  }
}

void T_MMC_vUpdatePersonalizationData(const char (*pLines)[PROFILE_LINE_CHARS + 1])
{
  MBOX mbox = 0;
  if (!s_storage(&mbox)) return;
  static PERSONALIZATION_DATA_BLOCK block;
  memset(&block, 0, sizeof block);
  size_t at = 0;
  // The first three lines get a LINE_END even when empty, so later lines keep their positions; the
  // zeroed block ends the fourth. At most 4 * 20 + 3 = 83 bytes are filled.
  for (int line = 0; line < PROFILE_LINES; line++) {
    const size_t n = strnlen(pLines[line], PROFILE_LINE_CHARS);
    if (line == PROFILE_LINES - 1 && n == 0) break;
    memcpy(block.au8Data + at, pLines[line], n);
    at += n;
    if (line < PROFILE_LINES - 1) block.au8Data[at++] = (U8)LINE_END;
  }
  MSG_WRITE_PERSONALIZED* m = (MSG_WRITE_PERSONALIZED*)H_MEMORY_pvCalloc(1, sizeof *m);
  m->Header.Cmd = CMD_ID_WRITE_PERSONALIZED;
  m->pPersonData = &block;
  if (s_exchange(mbox, m)) H_MEMORY_vFree(m);
}

// ---- the unit's profile

BOOLEAN T_MMC_bFillProfileStruct(void)
{
  s_sProfileData.numVerNumX1000 = PROFILE_VERSION_X1000;
  s_sProfileData.sVersionInfo = *VERSION_pversion_infoGetCurrentVersion();
  for (int i = 0; i < PROFILE_IDS; i++) {
    U32 v = 0;
    BOOLEAN bValid = FALSE;
    // The last three items are the constant 3, not database values. A failed fetch stores
    // 0xFFFFFFFF, which stays distinct from the 0 that marks a template's serials.
    if (i >= READ_IDS) v = 3;
    else if (!H_DATABASE_bFetchU32(FCC(s_ids[i]), &v, &bValid, nullptr)) v = 0xFFFFFFFFu;
    s_sProfileData.u32IdVals[i] = v;
  }
  s_readOwnerLines(s_sProfileData.PersonalizationData);
  return TRUE;
}

BOOLEAN T_MMC_bComparePersonalizationData(const char (*pLines)[PROFILE_LINE_CHARS + 1])
{
  for (int i = 0; i < PROFILE_LINES; i++)
    if (strncmp(pLines[i], s_sProfileData.PersonalizationData[i], PROFILE_LINE_CHARS) != 0) return FALSE;
  return TRUE;
}

// Changes only the copy in memory; T_MMC_vUpdatePersonalizationData is what reaches the storage
// task.
void T_MMC_vCopyPersonalizationData(const char (*pLines)[PROFILE_LINE_CHARS + 1])
{
  for (int i = 0; i < PROFILE_LINES; i++)
    s_copyLine(s_sProfileData.PersonalizationData[i], pLines[i], strnlen(pLines[i], PROFILE_LINE_CHARS));
}

// ---- the file

size_t T_MMC_numComposeProfile(const MMC_PROFILE_DATA* p, char* pcOut)
{
  size_t at = 0;
  // snprintf returns the length it wanted, not what fitted, so the position is capped at 511 and
  // the remaining size never drops below 1. With version 1010 the longest text is 19 + 141 + 14 *
  // 17 + 4 * 25 = 498 bytes.
  auto add = [&](int n) {
    if (n > 0) at = at + (size_t)n < PROFILE_FILE_BYTES ? at + (size_t)n : PROFILE_FILE_BYTES - 1;
  };
  const VERSION_INFO& v = p->sVersionInfo;
  add(snprintf(pcOut + at, PROFILE_FILE_BYTES - at, "Profile:Ver.%1d.%03d%s", p->numVerNumX1000 / 1000,
               p->numVerNumX1000 % 1000, "\r\n"));
  add(snprintf(pcOut + at, PROFILE_FILE_BYTES - at, "Ver.%.40s%sDat.%.40s%sRev.%.20s%sSpd.%.20s%s", v.version, ";", v.date,
               ";", v.rev, ";", v.speed, "\r\n"));
  for (int i = 0; i < PROFILE_IDS; i++)
    add(snprintf(pcOut + at, PROFILE_FILE_BYTES - at, "%s%s0x%08x%s", s_ids[i], ";", (unsigned)p->u32IdVals[i], "\r\n"));
  for (int i = 0; i < PROFILE_LINES; i++)
    add(snprintf(pcOut + at, PROFILE_FILE_BYTES - at, "P%1d%s%.20s%s", i + 1, ";", p->PersonalizationData[i], "\r\n"));
  return at;
}

static std::string s_profilePath(int nDevice)
{
  return HP_Path((std::string(U_MMC_pcDeviceRoot(nDevice)) + "profile.txt").c_str());
}

BOOLEAN T_MMC_bWriteProfileFile(int nDevice)
{
  if (nDevice != 0 && nDevice != 1) return FALSE;
  const std::string real = s_profilePath(nDevice);
  FILE* f = HP_bMayWrite(real.c_str()) ? fopen(real.c_str(), "wb") : nullptr;
  if (f == nullptr) return FALSE;
  char text[PROFILE_FILE_BYTES];
  const size_t n = T_MMC_numComposeProfile(&s_sProfileData, text);
  const bool bOk = fwrite(text, 1, n, f) == n;
  // fclose comes first in the condition so the file is closed even after a short write; its result
  // also counts because buffered data may fail only there.
  return fclose(f) == 0 && bOk ? TRUE : FALSE;
}

// ---- parsing

typedef struct {
  // The text has no terminating NUL, so reading is bounded by end, one past the last byte; p is
  // the start of the next unread line.
  const char* p;
  const char* end;
} CURSOR;

// The next line without its CR LF: false at the end of the text or for a line without one.
static bool s_line(CURSOR* c, std::string* pLine)
{
  if (c->p >= c->end) return false;
  // Both bytes of the CR LF must lie before end. A lone CR or LF stays part of the line, and a
  // failed search leaves the cursor where it was.
  for (const char* q = c->p; q + 1 < c->end; q++)
    if (q[0] == '\r' && q[1] == '\n') {
      pLine->assign(c->p, (size_t)(q - c->p));
      c->p = q + 2;
      return true;
    }
  return false;
}

// "Profile:Ver.1.010": the number after the first "." times 1000, truncated.
static bool s_version(const std::string& line, int* pX1000)
{
  const size_t dot = line.find('.');
  if (dot == std::string::npos) return false;
  const char* s = line.c_str() + dot + 1;
  if (*s < '0' || *s > '9') return false;
  long whole = 0;
  while (*s >= '0' && *s <= '9' && whole < 1000000) whole = whole * 10 + (*s++ - '0');
  // "1.010" gives whole 1 and frac 0 * 100 + 1 * 10 + 0 * 1 = 10, so 1010. From the fourth decimal
  // on scale is 0 and digits add nothing.
  int frac = 0, scale = 100;
  if (*s == '.')
    for (s++; *s >= '0' && *s <= '9'; s++, scale /= 10) frac += scale ? (*s - '0') * scale : 0;
  *pX1000 = (int)(whole * 1000 + frac);
  return true;
}

// The text after marker up to stop (the rest when stop is 0) into a field of size bytes.
static bool s_field(const std::string& line, const char* marker, char stop, char* pOut, size_t size)
{
  const size_t at = line.find(marker);
  if (at == std::string::npos) return false;
  const size_t from = at + strlen(marker);
  const size_t to = stop ? line.find(stop, from) : line.size();
  if (to == std::string::npos) return false;
  // An overlong value is cut to leave room for the NUL, and the rest of the field is zeroed.
  const size_t n = std::min(to - from, size - 1);
  memcpy(pOut, line.data() + from, n);
  memset(pOut + n, 0, size - n);
  return true;
}

static bool s_hex(const std::string& line, U32* pValue)
{
  // Needs "0x" and eight digits right after the semicolon: in "SEDB;0x0000002a" semi is 4 and the
  // digits are at 7 to 14, giving 42. Text after them is ignored.
  const size_t semi = line.find(';');
  if (semi == std::string::npos || line.size() < semi + 11 || line[semi + 1] != '0' || (line[semi + 2] | 0x20) != 'x')
    return false;
  U32 v = 0;
  for (size_t i = semi + 3; i < semi + 11; i++) {
    const char c = line[i];
    const int d = c >= '0' && c <= '9' ? c - '0' : (c | 0x20) >= 'a' && (c | 0x20) <= 'f' ? (c | 0x20) - 'a' + 10 : -1;
    if (d < 0) return false;
    v = v << 4 | (U32)d;
  }
  *pValue = v;
  return true;
}

BOOLEAN T_MMC_bParseProfile(const char* pcText, size_t numBytes, MMC_PROFILE_DATA* p)
{
  memset(p, 0, sizeof *p);
  if (pcText == nullptr || numBytes > PROFILE_FILE_BYTES) return FALSE;
  CURSOR c = {pcText, pcText + numBytes};
  std::string line;
  if (!s_line(&c, &line) || !s_version(line, &p->numVerNumX1000)) return FALSE;
  VERSION_INFO& v = p->sVersionInfo;
  if (!s_line(&c, &line) || !s_field(line, "Ver.", ';', v.version, sizeof v.version) ||
      !s_field(line, "Dat.", ';', v.date, sizeof v.date) || !s_field(line, "Rev.", ';', v.rev, sizeof v.rev) ||
      !s_field(line, "Spd.", 0, v.speed, sizeof v.speed))
    return FALSE;
  // Short and unknown lines are skipped. A repeated item counts again and its later value wins;
  // items absent before 'TVER' stay 0 from the memset.
  for (int known = 0; known < PROFILE_IDS;) {
    if (!s_line(&c, &line)) return FALSE;
    if (line.size() < 4) continue;
    int id = -1;
    for (int i = 0; i < PROFILE_IDS; i++)
      if (line.compare(0, 4, s_ids[i]) == 0) id = i;
    if (id < 0) continue;
    if (!s_hex(line, &p->u32IdVals[id])) return FALSE;
    known++;
    if (id == PROFILE_IDS - 1) break;  // 'TVER' ends the identity lines
  }
  // The four owner lines must follow directly, but their digit, not their order, selects the row.
  for (int owner = 0; owner < PROFILE_LINES; owner++) {
    if (!s_line(&c, &line) || line.size() < 3 || line[0] != 'P' || line[1] < '1' || line[1] > '4' || line[2] != ';')
      return FALSE;
    s_copyLine(p->PersonalizationData[line[1] - '1'], line.c_str() + 3, line.size() - 3);
  }
  return TRUE;
}

// ---- a new card

static bool s_readCard(int nSlot, char* pcText, size_t* pn)
{
  const std::string real = s_profilePath(nSlot);
  FILE* f = HP_bMayRead(real.c_str()) ? fopen(real.c_str(), "rb") : nullptr;
  if (f == nullptr) return false;
  *pn = fread(pcText, 1, PROFILE_FILE_BYTES + 1, f);
  // A short read is normal here, so only ferror tells a failure, and it must be asked before
  // fclose.
  const bool bError = ferror(f) != 0;
  fclose(f);
  return !bError;
}

static bool s_differs(const MMC_PROFILE_DATA& card, const MMC_PROFILE_DATA& unit)
{
  const VERSION_INFO &a = card.sVersionInfo, &b = unit.sVersionInfo;
  // The limits match the precisions T_MMC_numComposeProfile writes. Comparing longer unit strings
  // whole would report a difference, and rewrite the card, at every check.
  if (card.numVerNumX1000 != unit.numVerNumX1000 || strncmp(a.date, b.date, 40) || strncmp(a.rev, b.rev, 20) ||
      strncmp(a.speed, b.speed, 20) || strncmp(a.version, b.version, 40))
    return true;
  for (int i = 0; i < PROFILE_LINES; i++)
    if (strncmp(card.PersonalizationData[i], unit.PersonalizationData[i], PROFILE_LINE_CHARS)) return true;
  return memcmp(card.u32IdVals, unit.u32IdVals, sizeof card.u32IdVals) != 0;
}

static void s_takeOwnerLines(const MMC_PROFILE_DATA& card)
{
  // Unchanged lines cost no storage write. Otherwise both calls are needed: without the copy, a
  // following file write would put the unit's old lines back on the card.
  if (T_MMC_bComparePersonalizationData(card.PersonalizationData)) return;
  T_MMC_vUpdatePersonalizationData(card.PersonalizationData);
  T_MMC_vCopyPersonalizationData(card.PersonalizationData);
}

void T_MMC_vCheckProfile(int nSlot, BOOLEAN bWriteEnabled)
{
  // One byte more than the largest valid file, so an oversized one reads as 513 bytes and is
  // rejected by the parser.
  static char text[PROFILE_FILE_BYTES + 1];
  static MMC_PROFILE_DATA card;
  size_t n = 0;
  const bool bComplete = s_readCard(nSlot, text, &n) && T_MMC_bParseProfile(text, n, &card);
  T_MMC_bFillProfileStruct();
  if (!bComplete) {
    if (bWriteEnabled) T_MMC_bWriteProfileFile(nSlot);
    return;
  }
  const U32* c = card.u32IdVals;
  const U32* u = s_sProfileData.u32IdVals;
  if (c[SERIAL_D] == u[SERIAL_D] && c[SERIAL_I] == u[SERIAL_I] && c[SERIAL_N] == u[SERIAL_N]) {
    // Runs before s_differs, so changed owner lines alone do not cause a rewrite; version or
    // identity differences do.
    s_takeOwnerLines(card);
    if (bWriteEnabled && s_differs(card, s_sProfileData)) T_MMC_bWriteProfileFile(nSlot);
  } else if (c[SERIAL_D] == 0 && c[SERIAL_I] == 0 && (c[SERIAL_N] == 0 || c[SERIAL_N] == 1)) {
    // With 'SENU' 0 the card is left as it is and can serve further units; with 1 it is
    // overwritten with this unit's profile. Any other foreign serial changes neither side.
    s_takeOwnerLines(card);
    if (c[SERIAL_N] == 1 && bWriteEnabled) T_MMC_bWriteProfileFile(nSlot);
  }
}
