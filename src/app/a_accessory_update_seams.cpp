// The accessory update server's calls into the Bluetooth task (the anchors' and the downrigger
// controller's update state and their update starts), installed at start-up: a static
// registration, so that the server has them before its first task runs.
#include <atomic>

#include "t_btnc_anchor.h"
#include "t_btnc_quandel.h"
#include "t_eth_updater.h"

namespace {

// The server's chunk callback, handed to the downrigger profile through a callback of the
// profile's own form.
std::atomic<BOOLEAN (*)(U8*, int, int, jsonResultCode)> s_pfnChunk{nullptr};

BOOLEAN s_chunk(U8* pu8Buffer, U32 u32Size, U32 u32Bytes, jsonResultCode eResult)
{
  BOOLEAN (*pfn)(U8*, int, int, jsonResultCode) = s_pfnChunk.load();
  return pfn ? pfn(pu8Buffer, (int)u32Size, (int)u32Bytes, eResult) : TRUE;
}

const T_ETH_UPDATER_BT_CALLS s_calls = {
    T_BTNC_bVarekSoftwareUpdatable,
    T_BTNC_bIsVarekDeployed,
    [](U32 u32FileSize) { T_BTNC_vStartVarekSoftwareUpdate((int)u32FileSize); },
    T_BTNC_bQuandelPaired,
    T_BTNC_bQuandelConnectedLocally,
    T_BTNC_bQuandelConnectedRemotely,
    T_BTNC_bQuandelReadyForUpdate,
    T_BTNC_u32GetQuandelControllerVersion,
    [](U32 u32FileSize, U32 u32Version, BOOLEAN (*pfnChunk)(U8*, int, int, jsonResultCode)) {
      s_pfnChunk.store(pfnChunk);
      return T_BTNC_nStartQuandelSoftwareUpdate((int)u32FileSize, (int)u32Version, s_chunk);
    },
};

[[maybe_unused]] const bool s_bInstalled = (T_ETH_UPDATER_vSetBluetoothCalls(&s_calls), true);

}  // namespace
