// The record reader of the vendor chart files (the chart SDK's gp_appriv): record headers and
// lengths, walking and finding records, over the chart code's reads (u_chart_cache.h).
#pragma once

#include "gp2chart.h"  // RECORDCONTEXT2, the vendor library's record context
#include "u_chart_cache.h"

enum { AP_CHART_SIGNATURE = 0x1103EF70, AP_RECORD_END_LINK = (int)0xFFFFFFFF };

void ap_SetRecordContext(RECORDCONTEXT2* c, SINT iChartId, UINT32 address);
void ap_SetRecordPointer(RECORDCONTEXT2* c, UINT32 address);
void ap_SetRecordReadingType(RECORDCONTEXT2* c, SINT type);
void ap_MoveRecordPointer(RECORDCONTEXT2* c, UINT32 n);
void ap_NextRecord(RECORDCONTEXT2* c);
// The type (bits 0-5) of the record at the address; the address is left at its body.
SINT ap_GetRecordTypeAndLength(RECORDCONTEXT2* c);
SINT ap_GetNextRecordTypeAndLength(RECORDCONTEXT2* c);
// The wanted type when a valid record of it is found from the address, 0 at the end of the
// records or when a link or record end does not move forward.
SINT ap_FindRecord(RECORDCONTEXT2* c, SINT type);
BOOL ap_IsEndOfRecord(const RECORDCONTEXT2* c);
BOOL ap_IsRecordDeleted(const RECORDCONTEXT2* c);
// 0x80000000 when the u32 at address 4 is the signature, else 0x10040001.
SINT ap_ChartPresence(SINT iChartId);
