// The processing task's way to the sonar recorder (see the header).
#include "t_n_process_seam.h"

#include <atomic>

static std::atomic<const N_PROCESS_RECORDER*> s_pRecorder{nullptr};

void T_N_PROCESS_vSetRecorder(const N_PROCESS_RECORDER* pRecorder) { s_pRecorder.store(pRecorder); }

BOOLEAN T_N_PROCESS_SEAM_bOpenRecording(void)
{
  const N_PROCESS_RECORDER* r = s_pRecorder.load();
  return r && r->pfnOpen ? r->pfnOpen() : FALSE;
}

void T_N_PROCESS_SEAM_vSavePing(PING_DESCRIPTOR* pPing)
{
  const N_PROCESS_RECORDER* r = s_pRecorder.load();
  if (r && r->pfnSave) r->pfnSave(pPing);
}

void T_N_PROCESS_SEAM_vCloseRecording(BOOLEAN bRemove)
{
  const N_PROCESS_RECORDER* r = s_pRecorder.load();
  if (r && r->pfnClose) r->pfnClose(bRemove);
}

void T_N_PROCESS_SEAM_vDrawRecordingError(void)
{
  const N_PROCESS_RECORDER* r = s_pRecorder.load();
  if (r && r->pfnDrawError) r->pfnDrawError();
}
