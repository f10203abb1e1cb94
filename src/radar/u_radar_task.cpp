// What the radar tasks do alike (see the header).
#include "u_radar_task.h"

#include <string.h>

#include "h_database.h"
#include "h_memory.h"
#include "h_tick.h"
#include "hp_path.h"
#include "l_sema.h"
#include "t_startup.h"
#include "u_gmsg.h"
#include "u_view.h"

U32 U_RADAR_TASK_u32NowMs(U32 (*pfnTestClock)(void))
{
  if (pfnTestClock) return pfnTestClock();
  return H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
}

BOOLEAN U_RADAR_TASK_bIsSimulation(U32 u32SystemState)
{
  return u32SystemState == STATE_SIMULATION || u32SystemState == STATE_POINT_OF_SALE ? TRUE : FALSE;
}

void U_RADAR_TASK_vReleaseTimer(TIMER_INFO** ppTimer, int nSema)
{
  // Both checks make a second call for the same timer do nothing, since the first one leaves null
  // in *ppTimer.
  if (!ppTimer || !*ppTimer) return;
  L_TIMER_Stop(*ppTimer);
  L_TIMER_Release(*ppTimer);
  *ppTimer = nullptr;
  // Comes after the stop: cleared earlier, the semaphore could still be signalled by an expiry in
  // between, and the task would act on a timer it has given up.
  L_SEMA_SetPending((SEMA)nSema);
}

const FOURCHARID U_RADAR_TASK_aRelayed[] = {
    FCC("CRXM"), FCC("CRXT"), FCC("SRTR"), FCC("SRTP"), FCC("SRTD"), FCC("SRMB"), FCC("CRGN"),
    FCC("SRHA"), FCC("CRAT"), FCC("CRMT"), FCC("SRCT"), FCC("SRFT"), FCC("SRSB"), FCC("SRSE"),
    FCC("SRPP"), FCC("SRIR"), FCC("CRSC"), FCC("SRFC"), FCC("CRRG")};
// Counted here because the header declares the array without a size, so sizeof cannot be applied
// to it elsewhere.
const size_t U_RADAR_TASK_nRelayed = sizeof U_RADAR_TASK_aRelayed / sizeof *U_RADAR_TASK_aRelayed;

BOOLEAN U_RADAR_TASK_bRelayed(FOURCHARID key)
{
  for (size_t i = 0; i < U_RADAR_TASK_nRelayed; ++i)
    if (U_RADAR_TASK_aRelayed[i] == key) return TRUE;
  return FALSE;
}

U32 U_RADAR_TASK_u32Sender(const GMSG_INFO* pInfo)
{
  const GMSG_ADDRESS* a = U_GMSG_pKnownSender(pInfo);
  return a ? a->uAddr.Socket.u32Address : 0;
}

void U_RADAR_TASK_vMailSectorBlank(U32 u32Start, U32 u32End)
{
  MSG_SECTOR_BLANK_DATA* m = (MSG_SECTOR_BLANK_DATA*)H_MEMORY_pvMalloc(sizeof *m);
  // Heap memory is not cleared, so the header fields not set below would otherwise carry stale
  // bytes.
  memset(m, 0, sizeof *m);
  m->header.Cmd = CMD_ID_SECTOR_BLANK_DATA;
  m->u32SectorBlankStart = u32Start;
  m->u32SectorBlankEnd = u32End;
  // A non-zero result means the mail was not queued, so it still belongs to this function and is
  // freed here; once queued it must not be touched.
  if (L_MBOX_Send(M_RADAR_DATA, &m->header.msghdr, NORMAL_PRIORITY, 0) != 0) H_MEMORY_vFree(m);
}

void U_RADAR_TASK_vDrain(MBOX mbox, void (*pfnHandle)(MBOX, GENERIC_MESSAGE*))
{
  // Ends at the first null, so mail that arrives while the handler runs is handled in the same
  // call. The handler must not free the mail or keep a pointer to it, as it is released right
  // after.
  while (RTXCMSG* mail = L_MBOX_Receive(mbox)) {
    pfnHandle(mbox, (GENERIC_MESSAGE*)mail);
    H_MEMORY_vDumpMail(mail);
  }
}

void U_RADAR_TASK_vFollow(const FOURCHARID* pKeys, size_t n, MBOX mbox)
{
  for (size_t i = 0; i < n; i++) {
    const FOURCHARID k = pKeys[i];
    const BOOLEAN everyUpdate = k == FCC("SRSB") || k == FCC("SRSE") || k == FCC("SRMC") ? TRUE : FALSE;
    H_DATABASE_bRegisterForDataWithConditions(k, mbox, TRUE, FALSE, everyUpdate);
  }
}

void U_RADAR_TASK_vCloseRecording(FILE** ppFile)
{
  if (*ppFile) fclose(*ppFile);
  *ppFile = nullptr;
}

void U_RADAR_TASK_vOpenRecording(FILE** ppFile, const std::string& directory, const char* name, const char* mode)
{
  U_RADAR_TASK_vCloseRecording(ppFile);
  // A recording without a directory of its own is in the data directory, the unit's working
  // directory on the board.
  const std::string path = (directory.empty() ? std::string(HP_DataDir()) : directory) + "/" + name;
  *ppFile = fopen(path.c_str(), mode);
}

BOOLEAN U_RADAR_TASK_bRewoundAtEnd(FILE* pFile)
{
  // The end flag is set only by a read that ran into the end, so ask after the short read, not
  // before it. rewind also clears that flag; an empty file gives TRUE too.
  if (!feof(pFile)) return FALSE;
  rewind(pFile);
  return TRUE;
}

// Two decimal digits follow the letter: 'G' with 7 gives 'SG07', 'S' with 12 gives 'SS12'. An idx
// of 100 or more would yield a character that is no digit.
static FOURCHARID s_tableKey(char c, U32 idx) { return FOURCC('S', c, (char)('0' + idx / 10), (char)('0' + idx % 10)); }
static void s_fetchU32(FOURCHARID key, U32* p) { H_DATABASE_bFetchU32(key, p, nullptr, nullptr); }

void U_RADAR_TASK_vFetchPulseStored(const RADAR_PULSE_STORED* p)
{
  // Both tables need at least RADAR_PULSE_RANGES entries, and every pointer in p must be set, as
  // none is checked.
  for (U32 i = 0; i < RADAR_PULSE_RANGES; ++i) {
    s_fetchU32(s_tableKey('G', i), &p->pGain->Data[i]);
    s_fetchU32(s_tableKey('S', i), &p->pSTC->Data[i]);
  }
  s_fetchU32(FCC("SRTR"), p->pTimedOn);
  s_fetchU32(FCC("SRTP"), p->pTimedPause);
  s_fetchU32(FCC("SRTD"), p->pTriggerDelay);
  s_fetchU32(FCC("SRMB"), p->pMainBang);
  s_fetchU32(FCC("SRHA"), p->pHeadingLine);
  s_fetchU32(FCC("SRCT"), p->pCoarseTune);
  s_fetchU32(FCC("SRFT"), p->pFineTune);
  s_fetchU32(FCC("SRSB"), p->pSectorStart);
  s_fetchU32(FCC("SRSE"), p->pSectorEnd);
  H_DATABASE_bFetchFloat(FCC("SRPP"), p->pParkDegree, nullptr, nullptr);
  s_fetchU32(FCC("SRIR"), p->pIR);
  s_fetchU32(FCC("SRFC"), p->pFTC);
}
