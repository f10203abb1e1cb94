// Chart text resources: the language directory, the choice of a language, the index of a
// language's text blocks and the lookup of a text by id, through the index or record by record,
// with the fall-back to the first language. A text entry whose length reaches past its block's
// body, or an entry id below the one before it, ends the search of that block as not found.
#include <string.h>

#include "ch2_int.h"

// ---- directory and selection

ERRORCODE ch2_LoadLanguageDirectory(SINT iChartId, RESOURCECONTEXT2* r, SINT* piCount)
{
  *piCount = 0;
  ERRORCODE e = ch2_ChartPresence(iChartId);
  if (e != CH2_SUCCESS) return e;
  RECORDCONTEXT2 rec;
  SetRecordContext(&rec, iChartId, 0);
  if (!FindRecord(&rec, CH2_REC_LANGUAGE_DIRECTORY)) return CH2_ERR_NO_LANGUAGE_DIRECTORY;
  // whole 7-byte entries only; past the tenth, entries are not kept
  const UINT32 n = rec.ulRecordLength / 7;
  LANGUAGEDIRECTORY2* d = &r->sLanguageDirectory;
  d->iNumOfLanguages = 0;
  CHARTCONTEXT2* c = &rec.sChartContext;
  for (UINT32 i = 0; i < n && i < CH2_MAX_LANGUAGES; i++) {
    LANGUAGEDIRECTORYITEM2* l = &d->sLanglist[i];
    l->cLanguage[0] = (UCHAR)ch2i_Byte(c);
    l->cLanguage[1] = (UCHAR)ch2i_Byte(c);
    l->ucUnicodeIndicator = (UCHAR)ch2i_Byte(c);
    l->ulAddressOfTheResourceTable = ch2i_Long(c);
    d->iNumOfLanguages++;
  }
  *piCount = d->iNumOfLanguages;
  e = ch2_ChartPresence(iChartId);
  return e == CH2_WARN_CHART_ABSENT ? e : CH2_SUCCESS;
}

ERRORCODE ch2_SetLanguage(const char* pcCode, RESOURCECONTEXT2* r)
{
  const LANGUAGEDIRECTORY2* d = &r->sLanguageDirectory;
  for (SINT i = 0; i < d->iNumOfLanguages && i < CH2_MAX_LANGUAGES; i++)
    if (d->sLanglist[i].cLanguage[0] == (UCHAR)pcCode[0] && d->sLanglist[i].cLanguage[1] == (UCHAR)pcCode[1]) {
      r->usCurrentlySelectedLanguage = (UINT16)i;
      return CH2_SUCCESS;
    }
  return CH2_WARN_LANGUAGE_NOT_FOUND;
}

ERRORCODE ch2_GetLanguage(char* pcCode, const RESOURCECONTEXT2* r)
{
  const UINT16 i = r->usCurrentlySelectedLanguage < CH2_MAX_LANGUAGES ? r->usCurrentlySelectedLanguage : 0;
  pcCode[0] = (char)r->sLanguageDirectory.sLanglist[i].cLanguage[0];
  pcCode[1] = (char)r->sLanguageDirectory.sLanglist[i].cLanguage[1];
  return CH2_SUCCESS;
}

// ---- the index

ERRORCODE ch2_LoadTextResourceTable(RESOURCECONTEXT2* r)
{
  const LANGUAGEDIRECTORY2* d = &r->sLanguageDirectory;
  if ((SINT)r->usCurrentlySelectedLanguage >= d->iNumOfLanguages || r->usCurrentlySelectedLanguage >= CH2_MAX_LANGUAGES)
    return CH2_ERR_LANGUAGE_INDEX;
  RESOURCETABLE2* t = &r->sTextResourceTable;
  t->iNumOfEntries = 0;
  RECORDCONTEXT2 rec;
  SetRecordContext(&rec, r->iChartDeviceId, d->sLanglist[r->usCurrentlySelectedLanguage].ulAddressOfTheResourceTable);
  rec.ulNextRecordAddress = rec.sChartContext.Address;  // where a walk of no record ends
  const UINT32 bound = ch2i_WalkBound();
  for (UINT32 n = 0; n < bound; n++) {
    const UINT16 type = GetRecordTypeAndLength(&rec);
    if (type == CH2_REC_LINK) break;
    if (type == CH2_REC_TEXT_BLOCK) {
      if (t->iNumOfEntries >= CH2_TEXT_BLOCKS) {
        // the search past the index starts at this block, so that its own ids are found too
        t->iNumOfEntries = CH2_TEXT_BLOCKS;
        t->ulAddressOfFirstRecordOutsideTable = rec.sChartContext.Address - 2 - rec.ucNoOfBytesForLengthsWithinRecord;
        return CH2_WARN_TEXT_TABLE_FULL;
      }
      const SINT i = t->iNumOfEntries++;
      t->usMinId[i] = (UINT16)ch2i_Word(&rec.sChartContext);
      t->usMaxId[i] = (UINT16)ch2i_Word(&rec.sChartContext);
      t->ulStartAddress[i] = rec.sChartContext.Address;
    }
    NextRecord(&rec);
  }
  // the end record (or the walk's bound): the address after it
  t->ulAddressOfFirstRecordOutsideTable = rec.ulNextRecordAddress;
  return CH2_SUCCESS;
}

// ---- lookups

// The text of an entry at the context (its length word read): at most the buffer's bytes.
static ERRORCODE s_deliver(CHARTCONTEXT2* c, UINT32 ulStored, UCHAR ucUnicode, UCHAR* pucText, UINT16* pusLength)
{
  UINT32 n = ulStored < *pusLength ? ulStored : *pusLength;
  if (ucUnicode == 1) n &= ~1u;  // whole characters, low byte first as stored
  for (UINT32 i = 0; i < n; i++) pucText[i] = (UCHAR)ch2i_Byte(c);
  *pusLength = (UINT16)n;
  return CH2_SUCCESS;
}

// The entries of one block from the context to the block's end.
static ERRORCODE s_searchBlock(CHARTCONTEXT2* c, UINT32 ulEnd, UINT16 usId, UCHAR ucUnicode, UCHAR* pucText, UINT16* pusLength)
{
  SINT prev = -1;
  while ((U64)c->Address + 4 <= ulEnd) {
    const SINT id = ch2i_Word(c);
    const UINT32 len = (UINT32)ch2i_Word(c);
    if (id < prev || (U64)c->Address + len > ulEnd) return CH2_WARN_TEXT_NOT_FOUND;  // out of order, or past the body
    if (id > usId) return CH2_WARN_TEXT_NOT_FOUND;
    if (id == usId) return s_deliver(c, len, ucUnicode, pucText, pusLength);
    c->Address += len;
    prev = id;
  }
  return CH2_WARN_TEXT_NOT_FOUND;
}

// Record by record from an address, with a unicode indicator.
static ERRORCODE s_searchChain(SINT iChartId, UINT32 ulStart, UCHAR ucUnicode, UINT16 usId, UCHAR* pucText, UINT16* pusLength)
{
  RECORDCONTEXT2 rec;
  SetRecordContext(&rec, iChartId, ulStart);
  const UINT32 bound = ch2i_WalkBound();
  for (UINT32 n = 0; n < bound; n++) {
    const UINT16 type = GetRecordTypeAndLength(&rec);
    if (type == CH2_REC_LINK) return CH2_WARN_TEXT_NOT_FOUND;
    if (type == CH2_REC_TEXT_BLOCK && rec.ulRecordLength >= 4) {
      const UINT16 lo = (UINT16)ch2i_Word(&rec.sChartContext), hi = (UINT16)ch2i_Word(&rec.sChartContext);
      if (lo <= usId && usId <= hi) return s_searchBlock(&rec.sChartContext, rec.ulNextRecordAddress, usId, ucUnicode, pucText, pusLength);
    }
    NextRecord(&rec);
  }
  return CH2_WARN_TEXT_NOT_FOUND;
}

ERRORCODE GetResourceTextFromLanguage(SINT iChartId, const LANGUAGEDIRECTORYITEM2* l, UINT16 usId, UCHAR* pucText, UINT16* pusLength)
{
  return s_searchChain(iChartId, l->ulAddressOfTheResourceTable, l->ucUnicodeIndicator, usId, pucText, pusLength);
}

// The block's end: the body's end of the record whose entries start at the address.
static UINT32 s_blockEnd(SINT iChartId, UINT32 ulEntries)
{
  // the record header sits before the two id words; its length width is in its header word,
  // so the body's end is found from the header read again
  static const UINT32 s_widths[3] = {1, 2, 4};
  for (UINT32 w : s_widths) {
    if (ulEntries < 4 + w + 2) continue;
    const UINT32 at = ulEntries - 4 - w - 2;
    RECORDCONTEXT2 rec;
    SetRecordContext(&rec, iChartId, at);
    if (GetRecordTypeAndLength(&rec) == CH2_REC_TEXT_BLOCK && rec.ucNoOfBytesForLengthsWithinRecord == w &&
        rec.ulRecordAddress + 4 == ulEntries)
      return rec.ulNextRecordAddress;
  }
  return ulEntries;  // not a block after all: nothing in it
}

ERRORCODE ch2_GetResourceText(UINT16 usId, const RESOURCECONTEXT2* r, UCHAR* pucText, UINT16* pusLength)
{
  if (usId <= CH2_RESERVED_TEXT_IDS) {
    if (*pusLength > 0) pucText[0] = 0;
    return CH2_WARN_RESERVED_TEXT_ID;
  }
  const LANGUAGEDIRECTORY2* d = &r->sLanguageDirectory;
  const UINT16 sel = r->usCurrentlySelectedLanguage < CH2_MAX_LANGUAGES ? r->usCurrentlySelectedLanguage : 0;
  const LANGUAGEDIRECTORYITEM2* l = &d->sLanglist[sel];
  const RESOURCETABLE2* t = &r->sTextResourceTable;
  const SINT n = t->iNumOfEntries < 0 ? 0 : t->iNumOfEntries > CH2_TEXT_BLOCKS ? CH2_TEXT_BLOCKS : t->iNumOfEntries;
  ERRORCODE e = CH2_WARN_TEXT_NOT_FOUND;
  if (n == 0) {
    e = GetResourceTextFromLanguage(r->iChartDeviceId, l, usId, pucText, pusLength);
  } else if (usId > t->usMaxId[n - 1]) {
    // past the index: the blocks the full index left out; an index that holds every block of
    // the chain ends at its end record, and what follows that is not this language's
    if (n >= CH2_TEXT_BLOCKS)
      e = s_searchChain(r->iChartDeviceId, t->ulAddressOfFirstRecordOutsideTable, l->ucUnicodeIndicator, usId, pucText, pusLength);
  } else {
    SINT lo = 0, hi = n - 1, found = -1;
    while (lo <= hi) {
      const SINT mid = (lo + hi + 1) / 2;
      if (usId < t->usMinId[mid]) hi = mid - 1;
      else if (usId <= t->usMaxId[mid]) {
        found = mid;
        break;
      } else lo = mid + 1;
    }
    if (found >= 0) {
      CHARTCONTEXT2 c = {r->iChartDeviceId, t->ulStartAddress[found], CH2_READ_FILE};
      e = s_searchBlock(&c, s_blockEnd(r->iChartDeviceId, t->ulStartAddress[found]), usId, l->ucUnicodeIndicator, pucText, pusLength);
    }
  }
  if (e == CH2_WARN_TEXT_NOT_FOUND && sel != 0 && d->iNumOfLanguages > 0)
    e = GetResourceTextFromLanguage(r->iChartDeviceId, &d->sLanglist[0], usId, pucText, pusLength);
  return e;
}
