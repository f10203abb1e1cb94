// The accessory update server's answers to the Bluetooth layer's chunk requests of an anchor or
// downrigger controller update (called on the Bluetooth layer's thread).
#include "l_sema.h"
#include "l_utils.h"
#include "t_eth_updater_int.h"
#include "u_acc_seam.h"

// Both callbacks answer alike: FALSE only when pBuf holds the next chunk, TRUE whenever there is
// none to send (the transfer over, failed, not this row's, or asked wrongly).

typedef enum { CHUNK_READ, CHUNK_NONE, CHUNK_FAILED } CHUNK_RESULT;

// The row's delivery is the one running.
static bool s_bChunkRowRunning(S32 row)
{
  return T_ETH_UPDATER_eState() == UPDATING && T_ETH_UPDATER_s32Registered() == row && T_ETH_UPDATER_rRow(row).pFile != nullptr;
}

// Up to nSize bytes of the row's file from offset numBytes into pBuf: CHUNK_NONE (pBuf untouched)
// when the row's delivery is not running; CHUNK_FAILED when it is but the request is bad, lies
// past the file's end or the file cannot be read. *pbLast: the chunk read is the file's last.
static CHUNK_RESULT s_eReadChunk(S32 row, U8* pBuf, int nSize, int numBytes, bool* pbLast)
{
  if (!s_bChunkRowRunning(row)) return CHUNK_NONE;
  ETH_UPDATE_INFO& r = T_ETH_UPDATER_rRow(row);
  const U32 left = numBytes >= 0 && (U32)numBytes < r.fileSize ? r.fileSize - (U32)numBytes : 0;
  const size_t want = nSize > 0 && left > (U32)nSize ? (size_t)nSize : left;
  if (pBuf == nullptr || nSize <= 0 || want == 0 || !T_ETH_UPDATER_bReadAt(r.pFile, (U32)numBytes, pBuf, want)) {
    log_me("[%d]%s: no chunk of row %d at %d (%d bytes asked)", __LINE__, __func__, (int)row, numBytes, nSize);
    return CHUNK_FAILED;
  }
  *pbLast = (U32)numBytes + want == r.fileSize;
  return CHUNK_READ;
}

static void s_vChunkFailed(void)
{
  T_ETH_UPDATER_vSetState(ERROR_UPDATING);
  T_ETH_UPDATER_vRelease();
  T_ETH_UPDATER_vRedraw();
  L_SEMA_Signal(SEMA_RESTART_ETH_TIMER);
}

static void s_vChunkDelivered(ETH_UPDATE_INFO& r)
{
  r.updateVersion = 0;
  r.bClientReady = false;
  T_ETH_UPDATER_vSetState(FINISHED_UPDATING);
  T_ETH_UPDATER_vRelease();
  T_ETH_UPDATER_vRedraw();
  L_SEMA_Signal(SEMA_RESTART_ETH_TIMER);
}

BOOLEAN T_ETH_UPDATER_bVarekHandleUpdate(U8* pBuf, int nSize, int numBytes, varekResultCode eResult)
{
  std::lock_guard<std::recursive_mutex> g(T_ETH_UPDATER_rLock());
  log_me("varek swupd [%d] %s eResult=%d", __LINE__, __func__, (int)eResult);
  const S32 row = T_ETH_UPDATER_s32AnchorRow();
  if (eResult != varekResultSuccess) {
    if (s_bChunkRowRunning(row)) s_vChunkFailed();
    L_SEMA_Signal(SEMA_RESTART_VAREK_TIMER);
    return TRUE;
  }
  bool last = false;
  switch (s_eReadChunk(row, pBuf, nSize, numBytes, &last)) {
    case CHUNK_NONE: return TRUE;
    case CHUNK_FAILED: s_vChunkFailed(); return TRUE;
    case CHUNK_READ: break;
  }
  if (last) {
    s_vChunkDelivered(T_ETH_UPDATER_rRow(row));
    L_SEMA_Signal(SEMA_RESTART_VAREK_TIMER);
  }
  return FALSE;
}

BOOLEAN T_ETH_UPDATER_bQuandelUpdateCallback(U8* pBuf, int nSize, int numBytes, jsonResultCode eResult)
{
  std::lock_guard<std::recursive_mutex> g(T_ETH_UPDATER_rLock());
  const bool running = s_bChunkRowRunning(QUANDEL);
  if (eResult == jsonResultOk) {
    bool last = false;
    switch (s_eReadChunk(QUANDEL, pBuf, nSize, numBytes, &last)) {
      case CHUNK_NONE: return TRUE;
      case CHUNK_FAILED: s_vChunkFailed(); return TRUE;
      case CHUNK_READ: break;
    }
    T_ETH_UPDATER_vRedraw();
    L_SEMA_Signal(SEMA_RESTART_ETH_TIMER);
    return FALSE;  // the controller's own "complete" ends the delivery
  }
  if (!running) return TRUE;
  if (eResult == jsonResultComplete) s_vChunkDelivered(T_ETH_UPDATER_rRow(QUANDEL));
  else s_vChunkFailed();
  return TRUE;
}

[[maybe_unused]] static const bool s_bInstalled =
    (U_ACC_SEAM_vSetVarekUpdate(T_ETH_UPDATER_bVarekHandleUpdate),
     U_ACC_SEAM_vSetClientVersion(T_ETH_UPDATER_u32GetClientVersion), true);
