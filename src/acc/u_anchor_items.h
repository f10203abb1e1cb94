// Inside the accessories library: what both anchor control profiles do with an anchor's reports:
// the settings items they write, the device lists and names, the update blocks. Values follow
// only replies and notifications with a success result; anything else (a NAK, a time-out, a
// failure) is logged and changes nothing.
#pragma once

#include "anchortypes.h"

constexpr int ANCHOR_NAME_SIZE = 32;  // 31 characters and a NUL
constexpr int ANCHOR_UPDATE_BLOCK = 512;

// TRUE when a report carries values; otherwise logs it under the handler's name.
bool ANCHOR_ITEMS_bCarriesValues(const char* pcHandler, varekMsgType eMsgType, varekResultCode eResult);

// A report as a handler gets it: the handler's name for the log, and what decides whether it
// carries values. ANCHOR_REPORT_OF makes it inside a handler of VAREK_CALLBACK_HEAD, the parts of
// the head it does not read set aside.
struct ANCHOR_REPORT {
  const char* pcHandler;
  varekMsgType eMsgType;
  varekResultCode eResult;
};
#define ANCHOR_REPORT_OF(name) ((void)pAddress, (void)u32MsgId, (void)eMethod, ANCHOR_REPORT{name, eMsgType, eResult})

// The reports both generations handle alike: the values taken when the report carries them; 1,
// as a handler returns.
// 'CBTL', 'CBTR' on every report: a stored Stop is kept while the side reports deploying (and,
// when bBreakKeepsStop, deploying with a break).
int ANCHOR_ITEMS_nState(const ANCHOR_REPORT& r, varekStateType eLeft, varekStateType eRight, bool bBreakKeepsStop);
int ANCHOR_ITEMS_nMode(const ANCHOR_REPORT& r, varekModeType eMode);
int ANCHOR_ITEMS_nAccessoryPower(const ANCHOR_REPORT& r, varekPowerType eLeft, varekPowerType eRight);
int ANCHOR_ITEMS_nLeds(const ANCHOR_REPORT& r, varekLedType eType, varekIntensityType eIntensity, varekIntensityType ePanel);
// Depths in inches into 'CTDL', 'CTDR' in metres.
int ANCHOR_ITEMS_nDepth(const ANCHOR_REPORT& r, int nLeftInches, int nRightInches);
// A device of a listing (the listing's end, no more devices, counts as carrying one): listed
// unless of unknown type, and an anchor of one of the renaming types on the left or right takes
// that side's name.
int ANCHOR_ITEMS_nDevice(const ANCHOR_REPORT& r, const BD_ADDR_t* pAddr, varekPeerType ePeer, const char* pcName,
                         const char* pcSerial, int nVersion, int nBattery, BOOLEAN bConnected,
                         varekDesignationType eDesignation, bool bNewerRenames, char* pcLeftName, char* pcRightName);
// The next update block from the network updater written raw to the anchor's socket: 0 when
// nothing was written, else the write's result.
int ANCHOR_ITEMS_nUpdateBlock(int nSocket, U8* pu8Buffer, int numBytes, varekResultCode eResult);
// A name into a profile's 32-byte buffer, cut to 31 characters.
void ANCHOR_ITEMS_vSetName(char* pcName, const char* pcText);
// The profile's address: the sixth byte of the Bluetooth address as BD_ADDR0, the channel.
varekAddress ANCHOR_ITEMS_sAddress(const char* cAddr, int nChannel);
