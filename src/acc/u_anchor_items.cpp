// The anchors' reports turned into settings items, device lists, names and update blocks.
#include "u_anchor_items.h"

#include <unistd.h>

#include <cstring>

#include "h_database.h"
#include "l_utils.h"
#include "u_acc_seam.h"
#include "u_convert.h"

bool ANCHOR_ITEMS_bCarriesValues(const char* pcHandler, varekMsgType eMsgType, varekResultCode eResult)
{
  if ((eMsgType == varekMsgRsp || eMsgType == varekMsgNotify) && eResult == varekResultSuccess) return true;
  log_me("anchor %s: type %d result %d, no values taken\n", pcHandler, (int)eMsgType, (int)eResult);
  return false;
}

static void s_side(FOURCHARID key, varekStateType eReported, bool bBreakKeepsStop)
{
  U32 stored = 0;
  const bool bStop = H_DATABASE_bFetchU32(key, &stored, nullptr, nullptr) && stored == (U32)varekStateStop;
  const bool bDeploying =
      eReported == varekStateDeploying || (bBreakKeepsStop && eReported == varekStateDeployingBreak);
  H_DATABASE_bUpdateValueU32(key, bStop && bDeploying ? (U32)varekStateStop : (U32)(S32)eReported, P_NORMAL);
}

static bool s_carries(const ANCHOR_REPORT& r) { return ANCHOR_ITEMS_bCarriesValues(r.pcHandler, r.eMsgType, r.eResult); }

int ANCHOR_ITEMS_nState(const ANCHOR_REPORT& r, varekStateType eLeft, varekStateType eRight, bool bBreakKeepsStop)
{
  if (!s_carries(r)) return 1;
  s_side(FCC("CBTL"), eLeft, bBreakKeepsStop);
  s_side(FCC("CBTR"), eRight, bBreakKeepsStop);
  return 1;
}

int ANCHOR_ITEMS_nMode(const ANCHOR_REPORT& r, varekModeType eMode)
{
  if (!s_carries(r)) return 1;
  U_ACC_BT_CALL(pfnUpdateVarekAnchorMode, eMode);
  H_DATABASE_bUpdateValueU32(FCC("STAM"), (U32)(S32)eMode, P_NORMAL);
  return 1;
}

int ANCHOR_ITEMS_nAccessoryPower(const ANCHOR_REPORT& r, varekPowerType eLeft, varekPowerType eRight)
{
  if (!s_carries(r)) return 1;
  U_ACC_BT_CALL(pfnUpdateVarekAccessoryPower, eLeft, eRight);
  H_DATABASE_bUpdateValueBoolean(FCC("STAX"), eLeft == varekPowerOn ? TRUE : FALSE, P_NORMAL);
  H_DATABASE_bUpdateValueBoolean(FCC("STXL"), eLeft == varekPowerOn ? TRUE : FALSE, P_NORMAL);
  H_DATABASE_bUpdateValueBoolean(FCC("STXR"), eRight == varekPowerOn ? TRUE : FALSE, P_NORMAL);
  return 1;
}

int ANCHOR_ITEMS_nLeds(const ANCHOR_REPORT& r, varekLedType eType, varekIntensityType eIntensity, varekIntensityType ePanel)
{
  if (!s_carries(r)) return 1;
  U_ACC_BT_CALL(pfnUpdateVarekLeds, eType, eIntensity, ePanel);
  if ((S32)eType > 0) H_DATABASE_bUpdateValueU32(FCC("STAC"), (U32)eType, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("STAB"), (U32)(S32)eIntensity, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("STAP"), (U32)(S32)ePanel, P_NORMAL);
  return 1;
}

int ANCHOR_ITEMS_nDepth(const ANCHOR_REPORT& r, int nLeftInches, int nRightInches)
{
  if (!s_carries(r)) return 1;
  H_DATABASE_bUpdateValueFloat(FCC("CTDL"), (F32)dConvertToInternal(nLeftInches / 12.0, D_DEPTH, U_FEET), P_NORMAL);
  H_DATABASE_bUpdateValueFloat(FCC("CTDR"), (F32)dConvertToInternal(nRightInches / 12.0, D_DEPTH, U_FEET), P_NORMAL);
  return 1;
}

void ANCHOR_ITEMS_vSetName(char* pcName, const char* pcText)
{
  strncpy(pcName, pcText != nullptr ? pcText : "", ANCHOR_NAME_SIZE - 1);
  pcName[ANCHOR_NAME_SIZE - 1] = '\0';
}

int ANCHOR_ITEMS_nDevice(const ANCHOR_REPORT& r, const BD_ADDR_t* pAddr, varekPeerType ePeer, const char* pcName,
                         const char* pcSerial, int nVersion, int nBattery, BOOLEAN bConnected,
                         varekDesignationType eDesignation, bool bNewerRenames, char* pcLeftName, char* pcRightName)
{
  const varekResultCode eResult = r.eResult;
  if (eResult != varekResultNoMoreDevices && !s_carries(r)) return 1;
  varekDeviceInfo info{};
  if (pAddr != nullptr) info.tBdMacAddress = *pAddr;
  info.ePeerType = ePeer;
  strncpy(info.cDeviceName, pcName != nullptr ? pcName : "", VAREK_NAME_SIZE - 1);
  strncpy(info.cSerialNumber, pcSerial != nullptr ? pcSerial : "", VAREK_SERIAL_SIZE - 1);
  info.nSoftwareVersion = nVersion;
  info.nBattery = nBattery;
  info.bConnected = bConnected;
  info.eDesignation = eDesignation;
  if (ePeer == varekPeerTypeUnknown) return 1;
  U_ACC_BT_CALL(pfnAddtoVarekNetworkDeviceList, &info, FALSE, eResult != varekResultNoMoreDevices ? TRUE : FALSE);
  const bool bAnchor = ePeer == varekPeerTypeVarek || (bNewerRenames && ePeer == varekPeerTypeSkarvo);
  if (!bAnchor) return 1;
  if (eDesignation == varekDesignationLeft) ANCHOR_ITEMS_vSetName(pcLeftName, info.cDeviceName);
  if (eDesignation == varekDesignationRight) ANCHOR_ITEMS_vSetName(pcRightName, info.cDeviceName);
  return 1;
}

int ANCHOR_ITEMS_nUpdateBlock(int nSocket, U8* pu8Buffer, int numBytes, varekResultCode eResult)
{
  if (U_ACC_SEAM_bVarekHandleUpdate(pu8Buffer, ANCHOR_UPDATE_BLOCK, numBytes, eResult)) return 0;
  // the block is always whole: a shorter last piece leaves the buffer's earlier tail behind it
  return (int)write(nSocket, pu8Buffer, ANCHOR_UPDATE_BLOCK);
}

varekAddress ANCHOR_ITEMS_sAddress(const char* cAddr, int nChannel)
{
  varekAddress a{};
  a.addr.BD_ADDR0 = cAddr != nullptr ? (Byte_t)cAddr[5] : 0;
  a.nChannel = nChannel;
  return a;
}
