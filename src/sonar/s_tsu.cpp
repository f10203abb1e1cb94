// Operations on one stored history column.
#include "s_tsu.h"

#include <string.h>

void S_TSU_vResetColumn(TSU_STORE_COLUMN* pTsuColumn)
{
  pTsuColumn->fDepthMetres = 0.0f;
  pTsuColumn->u8SampleFactor = 1;
  pTsuColumn->fHeadingTrueDegrees = 0.0f;
  pTsuColumn->u32SamplesInStore = 0;
  pTsuColumn->bNoiseTooHighForBlend = FALSE;
  pTsuColumn->Location.bPositionValid = FALSE;
  pTsuColumn->u32TimeStamp = 0;
  pTsuColumn->HeadingSource = HEADING_SOURCE_NO_DATA;
  pTsuColumn->u32PingIndex = 0;
  if (pTsuColumn->au8Data) memset(pTsuColumn->au8Data, 0, pTsuColumn->u32TSUDataLength);
}

void S_TSU_vCopyTsuColumn(TSU_STORE_COLUMN* pDestination, const TSU_STORE_COLUMN* pSource)
{
  if (pDestination == pSource) return;
  U8* own = pDestination->au8Data;
  const U32 room = own ? pDestination->u32TSUDataLength : 0;
  *pDestination = *pSource;
  pDestination->au8Data = own;
  // A longer source is cut to the slot, and the slot keeps its true size, so that a later
  // clear or copy stays inside the buffer.
  const U32 n = pSource->u32TSUDataLength < room ? pSource->u32TSUDataLength : room;
  pDestination->u32TSUDataLength = n;
  if (n && pSource->au8Data) memcpy(own, pSource->au8Data, n);
}
