// What the vendor-chart steps of "Chart Info" offer the view's other files and the tests: the
// object list's lines, a port's services, and the port at the cursor with its pilot-book page
// and its photo.
#pragma once

#include <setjmp.h>
#include <string.h>

#include "bp_portservices.h"
#include "gp2chart.h"
#include "l_types.h"
#include "u_chart_cache.h"
#include "xp_store.h"

// A chart-read guard of its own inside a caller's: the task's jump buffer saved before the
// setjmp and put back afterwards, so that the caller's guard holds again.
typedef struct {
  jmp_buf b;
} NAV_INFO_SAVED_JUMP;
static inline void T_NAV_INFO_vSaveJump(NAV_INFO_SAVED_JUMP* p) { memcpy(p->b, *U_CHART_CACHE_pJumpBuffer(), sizeof(jmp_buf)); }
static inline void T_NAV_INFO_vRestoreJump(const NAV_INFO_SAVED_JUMP* p)
{
  memcpy(*U_CHART_CACHE_pJumpBuffer(), p->b, sizeof(jmp_buf));
}

// The lines of the port-service guide's entries, in this order.
typedef enum {
  PSG_LINE_CATSER = 0, PSG_LINE_CATSUB, PSG_LINE_OBJNAM, PSG_LINE_STRNAM, PSG_LINE_CITY_STATE_ZIP, PSG_LINE_NATION,
  PSG_LINE_TELNUM, PSG_LINE_FRENUM, PSG_LINE_FAXNUM, PSG_LINE_E_MAIL, PSG_LINE_WEBSIT = 10, PSG_LINE_COUNT = 11
} PSG_LINE_TYPE;

// The described objects of the list as lines (a land text is taken over by its coast's).
void T_NAV_INFO_vConvertObjectList(XP_OBJSLIST_CONTEXT* pList);
// A port's telephone (from the paired file's table, when there is one) and its services;
// BP_OK, the failing read's code, or BP_ERROR for a refused line.
ERRORCODE T_NAV_INFO_eGetPortServices(BPTABLE* pBluePagesTable, BPTABLE* pBluePagesTable2, SINT nPortCode);
// The port nearest the cursor (chart metres) within the chart's search radius (a port exactly
// at the cursor at any range): its position, code, chart and table.
BOOLEAN T_NAV_INFO_bFindPortAtCursor(const POINT* pptCursor, POINT* pptPort, int* pPortCode, S32* ps32ChartId, BPTABLE** ppTable);
// The table and chart of the last port T_NAV_INFO_bGetPortAtCursor found.
BOOLEAN T_NAV_INFO_bLastPort(BPTABLE** ppTable, S32* ps32ChartId);
// A name from chart data that may be joined to a card's root: no ".." component, no leading
// "/" ('\\' already made '/').
BOOLEAN T_NAV_INFO_bNameStaysBelowRoot(const char* pcName);
// A photo file's name begins, without case, with the prefix.
BOOLEAN T_NAV_INFO_bPhotoNameMatches(const char* pcName, const char* pcPrefix);
