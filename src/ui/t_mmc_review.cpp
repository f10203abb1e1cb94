// The card module's thumbnail list and playback opening as the layers below reach them (see
// t_mmc_nbr.h): each call goes to the installed table; without one the list is empty and no
// recording opens.
#include <stdio.h>

#include <atomic>

#include "l_utils.h"
#include "t_mmc_nbr.h"

// Null until an installation, so earlier calls take their fallbacks. Only the pointer is stored,
// not a copy of the table, so the table must stay valid for as long as a call may still use it.
static std::atomic<const MMC_REVIEW_CALLS*> s_pCalls{nullptr};

void T_MMC_vInstallReviewCalls(const MMC_REVIEW_CALLS* pCalls) { s_pCalls.store(pCalls); }

// The installed table, or none (said once in the log).
static const MMC_REVIEW_CALLS* s_calls(void)
{
  // Loaded once per call: the caller tests and uses this one copy, so a table swapped in by
  // another thread cannot come between its null test and its call.
  const MMC_REVIEW_CALLS* p = s_pCalls.load();
  static std::atomic<bool> s_bSaid{false};
  // exchange() hands back the old flag, so just the first caller to find no table logs. With a
  // table present the flag is not touched.
  if (p == nullptr && !s_bSaid.exchange(true)) log_me("[%d]%s: no card module installed", __LINE__, __func__);
  return p;
}

// Shared body of the four first/last searches. When the call is absent the result is
// THUMBNAIL_NONE and neither output is written, so look at the result before reading them.
static THUMBNAIL_TYPE s_end(BOOLEAN bLast, BOOLEAN bImagesOnly, char* pName, U32* pu32Position)
{
  const MMC_REVIEW_CALLS* p = s_calls();
  return p && p->pfnFindEnd ? p->pfnFindEnd(bLast, bImagesOnly, pName, pu32Position) : THUMBNAIL_NONE;
}

// Shared body of the four next/previous searches. Unlike s_end, its fallback fills the outputs:
// position 0 and the name "None". Either pointer may be null there, but a given pName needs room
// for THUMB_NAME_CHARS characters.
static THUMBNAIL_TYPE s_step(const char* pCurrent, BOOLEAN bBack, BOOLEAN bImagesOnly, char* pName, U32* pu32Position)
{
  const MMC_REVIEW_CALLS* p = s_calls();
  if (p && p->pfnFindStep) return p->pfnFindStep(pCurrent, bBack, bImagesOnly, pName, pu32Position);
  if (pu32Position != nullptr) *pu32Position = 0;
  if (pName != nullptr) snprintf(pName, THUMB_NAME_CHARS, "%s", "None");
  return THUMBNAIL_NONE;
}

U32 T_MMC_u32ThumbNailsInList(void)
{
  const MMC_REVIEW_CALLS* p = s_calls();
  return p && p->pfnThumbNailsInList ? p->pfnThumbNailsInList() : 0;
}

// The two flags are bLast, then bImagesOnly: FALSE, FALSE is the first of any kind, and TRUE, TRUE
// the last image.
THUMBNAIL_TYPE T_MMC_eFindFirstThumbNail(char* pName, U32* pPos) { return s_end(FALSE, FALSE, pName, pPos); }
THUMBNAIL_TYPE T_MMC_eFindLastThumbNail(char* pName, U32* pPos) { return s_end(TRUE, FALSE, pName, pPos); }
THUMBNAIL_TYPE T_MMC_eFindFirstThumbNailImage(char* pName, U32* pPos) { return s_end(FALSE, TRUE, pName, pPos); }
THUMBNAIL_TYPE T_MMC_eFindLastThumbNailImage(char* pName, U32* pPos) { return s_end(TRUE, TRUE, pName, pPos); }

THUMBNAIL_TYPE T_MMC_eFindNextThumbNail(const char* pCurrent, char* pName, U32* pPos)
{
  return s_step(pCurrent, FALSE, FALSE, pName, pPos);
}
THUMBNAIL_TYPE T_MMC_eFindPreviousThumbNail(const char* pCurrent, char* pName, U32* pPos)
{
  return s_step(pCurrent, TRUE, FALSE, pName, pPos);
}
THUMBNAIL_TYPE T_MMC_eFindNextThumbNailImage(const char* pCurrent, char* pName, U32* pPos)
{
  return s_step(pCurrent, FALSE, TRUE, pName, pPos);
}
THUMBNAIL_TYPE T_MMC_eFindPreviousThumbNailImage(const char* pCurrent, char* pName, U32* pPos)
{
  return s_step(pCurrent, TRUE, TRUE, pName, pPos);
}

THUMBNAIL_TYPE T_MMC_eFindLatestThumbnail(char* pName, THUMBNAIL_TYPE eType, U32* pu32Position)
{
  const MMC_REVIEW_CALLS* p = s_calls();
  return p && p->pfnFindLatest ? p->pfnFindLatest(pName, eType, pu32Position) : THUMBNAIL_NONE;
}

const THUMBNAIL_HEADER_TYPE* T_MMC_pFindThumbNailInListByLocation(U32 u32Waypoint)
{
  const MMC_REVIEW_CALLS* p = s_calls();
  return p && p->pfnFindAtWaypoint ? p->pfnFindAtWaypoint(u32Waypoint) : nullptr;
}

BOOLEAN T_MMC_bOpenPlaybackFile(BOOLEAN bOpen, const char* pName)
{
  const MMC_REVIEW_CALLS* p = s_calls();
  if (p && p->pfnOpenPlaybackFile) return p->pfnOpenPlaybackFile(bOpen, pName);
  // With nothing installed an open request fails, while a request with bOpen FALSE succeeds, as
  // there is no recording to give up.
  return bOpen ? FALSE : TRUE;
}

S32 T_MMC_s32CardOfName(const char* pName)
{
  const MMC_REVIEW_CALLS* p = s_calls();
  // -1 stands for no card because 0 is a real slot number.
  return p && p->pfnCardOfName ? p->pfnCardOfName(pName) : -1;
}
