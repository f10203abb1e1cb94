// The newer anchors' handlers: replies and notifications handed to the callbacks their senders
// filed, the series of device lists, updates and logs, and the two commands the unit answers.
#include "u_bluetooth_anchor_int.h"

namespace {

int s_deliver(varekMessage* m, varekCallbackType kind) { return U_BLUETOOTH_ANCHOR_rSide().nDeliver(m, kind); }

// A log read goes on while its replies succeed; the first other result is delivered and ends it.
// The log bytes belong to the message and are freed once the callback has seen them.
int s_deliverLog(varekMessage* m)
{
  AnchorSide& side = U_BLUETOOTH_ANCHOR_rSide();
  void* pf = nullptr;
  void* context = nullptr;
  int result = -1;
  if (side.nLookup(&m->sVarekAddress, m->u32MsgId, varekCallbackTypeReadLog, &pf, &context, nullptr) == 0) {
    result = 0;
    if (pf != nullptr) {
      result = ANCHOR_SIDE_nCallBack(varekCallbackTypeReadLog, pf, m, m->eMsgType, m->eVarekResult, 0, context);
      if (m->eVarekResult != varekResultSuccess) side.nRemove(&m->sVarekAddress, m->u32MsgId, varekCallbackTypeReadLog, 0);
    }
  }
  U_BLUETOOTH_ANCHOR_vFreeVarekMessage(m);
  return result;
}

}  // namespace

// The handlers of every method, named after it: the plain replies and notifications go to
// their callbacks, the plain commands from the anchor are not answered.
#define VAREK_RSP_PLAIN(Name, Kind) \
  int U_BLUETOOTH_ANCHOR_nHandle##Name##Rsp(varekMessage* m) { return s_deliver(m, varekCallbackType##Kind); }
#define VAREK_RSP_OWN(Name, Kind)
#define VAREK_NOTIFY_1(Name, Kind) \
  int U_BLUETOOTH_ANCHOR_nHandle##Name##Notify(varekMessage* m) { return s_deliver(m, varekCallbackType##Kind); }
#define VAREK_NOTIFY_0(Name, Kind)
#define VAREK_CMD_PLAIN(Name) \
  int U_BLUETOOTH_ANCHOR_nHandle##Name##Cmd(varekMessage*) { return -1; }
#define VAREK_CMD_OWN(Name)
#define VAREK_DEFINE_HANDLERS(Name, Kind, Notify, R, C) \
  VAREK_RSP_##R(Name, Kind) VAREK_NOTIFY_##Notify(Name, Kind) VAREK_CMD_##C(Name)
VAREK_METHODS(VAREK_DEFINE_HANDLERS)

int U_BLUETOOTH_ANCHOR_nHandleGetDeviceInfoRsp(varekMessage* m)
{
  return U_BLUETOOTH_ANCHOR_rSide().nDeliverSeries(m, varekCallbackTypeDeviceInfo, varekResultNoMoreDevices);
}
int U_BLUETOOTH_ANCHOR_nHandleStartSwUpdateRsp(varekMessage* m)
{
  return U_BLUETOOTH_ANCHOR_rSide().nDeliverSeries(m, varekCallbackTypeSwUpdate, varekResultUpdateComplete);
}
int U_BLUETOOTH_ANCHOR_nHandleReadLogRsp(varekMessage* m) { return s_deliverLog(m); }

int U_BLUETOOTH_ANCHOR_nGetDeviceInfoRsp(VAREK_DEST pDestAddress, U32 u32MsgId, varekResultCode eResult,
                                         const BD_ADDR_t* pBdMacAddress, varekPeerType ePeerType, const char* pDeviceName,
                                         const char* pSerialNumber, int nSoftwareVersion, int nBattery, BOOLEAN bConnected,
                                         varekDesignationType eDesignation)
{
  return U_BLUETOOTH_ANCHOR_rSide().nDeviceInfoRsp(pDestAddress, u32MsgId, eResult, pBdMacAddress, ePeerType, pDeviceName,
                                                   pSerialNumber, nSoftwareVersion, nBattery, bConnected, eDesignation);
}

int U_BLUETOOTH_ANCHOR_nHandleGetDeviceInfoCmd(varekMessage* m) { return U_BLUETOOTH_ANCHOR_rSide().nAnswerDeviceInfo(m); }
int U_BLUETOOTH_ANCHOR_nHandleAuthChallengeCmd(varekMessage* m) { return U_BLUETOOTH_ANCHOR_rSide().nAnswerChallenge(m); }

// The dispatch table: command, response, notification and NAK handler of each method.
#define VAREK_NOTIFY_CELL_1(Name) U_BLUETOOTH_ANCHOR_nHandle##Name##Notify
#define VAREK_NOTIFY_CELL_0(Name) U_BLUETOOTH_ANCHOR_nHandleError
#define VAREK_ROW(Name, Kind, Notify, R, C)                                                       \
  {U_BLUETOOTH_ANCHOR_nHandle##Name##Cmd, U_BLUETOOTH_ANCHOR_nHandle##Name##Rsp, VAREK_NOTIFY_CELL_##Notify(Name), \
   U_BLUETOOTH_ANCHOR_nHandleNak},
static const varekMethodFunc s_varekExecuteMethod[varekMethodCount][varekMsgCount] = {VAREK_METHODS(VAREK_ROW)};

varekMethodFunc U_BLUETOOTH_ANCHOR_pfHandler(varekMethod eMethod, varekMsgType eType)
{
  if (eMethod < 0 || eMethod >= varekMethodCount || eType < 0 || eType >= varekMsgCount) return nullptr;
  return s_varekExecuteMethod[eMethod][eType];
}
