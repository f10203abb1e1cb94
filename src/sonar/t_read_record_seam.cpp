// The card module's recording reader as the sonar tasks reach it (see t_read_record_pingdata.h).
#include <atomic>

#include "l_utils.h"
#include "t_read_record_pingdata.h"

enum { NO_READER_DELAY_MS = 300 };

// Holds just the address of the installed table, with no copy of it. The atomic store and load let
// one task install the table while another is calling through it, and whatever was written to the
// table before the store is visible to a task that loads the pointer.
static std::atomic<const MMC_PLAYBACK_CALLS*> s_pCalls{nullptr};

void T_MMC_vInstallPlaybackCalls(const MMC_PLAYBACK_CALLS* pCalls) { s_pCalls.store(pCalls); }

// The installed table, or none (said once in the log).
static const MMC_PLAYBACK_CALLS* s_calls(void)
{
  const MMC_PLAYBACK_CALLS* p = s_pCalls.load();
  // The exchange returns the earlier value, so of several tasks arriving together one logs. The
  // flag is never cleared: taking a table away later adds no second message.
  static std::atomic<bool> s_bSaid{false};
  if (p == nullptr && !s_bSaid.exchange(true)) log_me("[%d]%s: no recording reader installed", __LINE__, __func__);
  return p;
}

U32 T_MMC_u32ReadPingFromMMC(PING_DESCRIPTOR* pPing, S32* ps32DelayMs, U32 ePlaybackMode, BOOLEAN* pbSeek)
{
  const MMC_PLAYBACK_CALLS* p = s_calls();
  // The local copy is tested and then called, so an install in between cannot change the table
  // halfway. A null entry counts as no reader, and the seek flag then stays as the caller left it.
  if (p && p->pfnReadPing) return p->pfnReadPing(pPing, ps32DelayMs, ePlaybackMode, pbSeek);
  *ps32DelayMs = NO_READER_DELAY_MS;
  return RECORD_READ_NONE;
}

void T_MMC_vCleanupDatabaseAfterPlayback(void)
{
  const MMC_PLAYBACK_CALLS* p = s_calls();
  if (p && p->pfnCleanupDatabase) p->pfnCleanupDatabase();
}

void T_MMC_vSeekPingsInPlaybackFile(U32 au32TimeStamps[5])
{
  const MMC_PLAYBACK_CALLS* p = s_calls();
  if (p && p->pfnSeekPings) p->pfnSeekPings(au32TimeStamps);
}

void T_MMC_vSetEndFillDone(void)
{
  const MMC_PLAYBACK_CALLS* p = s_calls();
  if (p && p->pfnSetEndFillDone) p->pfnSetEndFillDone();
}
