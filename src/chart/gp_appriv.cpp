// The record reader of the vendor chart files (see the header).
#include "gp_appriv.h"

#include "gp_apchart.h"

// Walks the records of a chart file with one cursor, the address in the embedded chart context,
// which the reads move forward. Reading a header stores where the body starts and where the next
// record begins. ap_NextRecord, ap_IsEndOfRecord and ap_IsRecordDeleted work from those stored
// values, so a header must have been read first.
void ap_SetRecordContext(RECORDCONTEXT2* c, SINT iChartId, UINT32 address)
{
  c->sChartContext.ChartId = iChartId, c->sChartContext.Address = address, c->sChartContext.ReadingType = 0;
}
void ap_SetRecordPointer(RECORDCONTEXT2* c, UINT32 address) { c->sChartContext.Address = address; }
void ap_SetRecordReadingType(RECORDCONTEXT2* c, SINT type) { c->sChartContext.ReadingType = type; }
void ap_MoveRecordPointer(RECORDCONTEXT2* c, UINT32 n) { c->sChartContext.Address += n; }
void ap_NextRecord(RECORDCONTEXT2* c) { c->sChartContext.Address = c->ulNextRecordAddress; }

SINT ap_GetRecordTypeAndLength(RECORDCONTEXT2* c)
{
  c->usRecordType = (U16)ch2_ReadWord(&c->sChartContext);
  // Bits 6-7 give the width of the length field that follows: 0 is one byte, 1 two, 2 and 3 four.
  // The word 0x8045 thus has a two-byte length and type 5, and its bit 15 marks it as not deleted.
  const int size = (c->usRecordType >> 6) & 3;
  c->ucNoOfBytesForLengthsWithinRecord = (UCHAR)(size == 0 ? 1 : size == 1 ? 2 : 4);
  c->ulRecordLength = size == 0 ? (UINT32)ch2_ReadByte(&c->sChartContext)
                      : size == 1 ? (UINT32)ch2_ReadWord(&c->sChartContext)
                                  : ch2_ReadLong(&c->sChartContext);
  c->ulRecordAddress = c->sChartContext.Address;
  c->ulNextRecordAddress = c->ulRecordAddress + c->ulRecordLength;
  if (c->ulNextRecordAddress < c->ulRecordAddress) c->ulNextRecordAddress = 0xFFFFFFFFu;  // no wrap to an earlier record
  return c->usRecordType & 0x3F;
}

SINT ap_GetNextRecordTypeAndLength(RECORDCONTEXT2* c)
{
  ap_NextRecord(c);
  return ap_GetRecordTypeAndLength(c);
}

SINT ap_FindRecord(RECORDCONTEXT2* c, SINT type)
{
  for (;;) {
    const UINT32 at = c->sChartContext.Address;
    const SINT t = ap_GetRecordTypeAndLength(c);
    if (t == type && !ap_IsRecordDeleted(c)) return t;
    UINT32 next;
    // A type 0 record is a link: its body holds the address to go on from, with 0xFFFFFFFF as the
    // end.
    if (t == 0) {
      next = ch2_ReadLong(&c->sChartContext);
      if (next == 0xFFFFFFFFu) return 0;
    } else {
      next = c->ulNextRecordAddress;
    }
    if (next <= at) return 0;  // a walk that does not move forward ends
    c->sChartContext.Address = next;
  }
}

BOOL ap_IsEndOfRecord(const RECORDCONTEXT2* c) { return c->sChartContext.Address >= c->ulNextRecordAddress; }
BOOL ap_IsRecordDeleted(const RECORDCONTEXT2* c) { return (c->usRecordType & 0x8000) == 0; }

SINT ap_ChartPresence(SINT iChartId)
{
  CHARTCONTEXT2 c = {iChartId, 4, 0};
  return ch2_ReadLong(&c) == (UINT32)AP_CHART_SIGNATURE ? AP_OK : AP_NO_CHART;
}
