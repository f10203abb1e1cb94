// The newer anchors' JSON wire format: frames, the name and key tables, the parameters each
// method and message type carries, the parser, the composer and the dispatch table.
#include "u_anchor_wire.h"
#include "u_bluetooth_anchor.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "h_memory.h"
#include "u_JSON_decoder.h"
#include "u_JSON_encoder.h"
#include "u_base64.h"

struct NameRow {
  int value;
  const char* name;
  bool newerOnly;  // a value the first generation does not know
};
struct NameTable {
  const NameRow* rows;
  size_t count;
};
#define NAME_TABLE(rows) NameTable{rows, sizeof(rows) / sizeof(rows[0])}
#define ROW(e) {e, #e, false}
#define NEWER(e) {e, #e, true}

static const NameRow s_varekMsgTable[] = {ROW(varekMsgUnknown), ROW(varekMsgCmd), ROW(varekMsgRsp), ROW(varekMsgNotify),
                                          ROW(varekMsgNak)};
static const NameRow s_varekResultCodeTable[] = {
    ROW(varekResultUnknown), ROW(varekResultSuccess), ROW(varekResultNoMoreDevices), ROW(varekResultUpdateComplete),
    ROW(varekResultFailure), ROW(varekResultInvalidHeader), ROW(varekResultInvalidMethod),
    ROW(varekResultInvalidParameter), ROW(varekResultTimeout), NEWER(varekResultTransferComplete), NEWER(varekResultBusy)};
static const NameRow s_varekModeTable[] = {ROW(varekModeUnknown),    ROW(varekModeStandard),   ROW(varekModeRoughWater),
                                           ROW(varekModeSoftBottom), NEWER(varekModeAutoBottom), NEWER(varekModeCheck)};
static const NameRow s_varekTargetTable[] = {ROW(varekTargetUnknown), ROW(varekTargetLeft), ROW(varekTargetRight),
                                             ROW(varekTargetAll)};
static const NameRow s_varekDesignationTable[] = {ROW(varekDesignationUnknown), ROW(varekDesignationLeft),
                                                  ROW(varekDesignationRight), ROW(varekDesignationPeripheral)};
static const NameRow s_varekStateTable[] = {
    ROW(varekStateUnknown),   ROW(varekStateHome),          ROW(varekStateDeploying),
    ROW(varekStatePausedDeploying), ROW(varekStateDeployed), ROW(varekStateRetracting),
    ROW(varekStatePausedRetracting), ROW(varekStateStop),   ROW(varekStateManual),
    ROW(varekStateNotAvailable), NEWER(varekStateDeployingBreak)};
static const NameRow s_varekLedTable[] = {ROW(varekLedUnknown), ROW(varekLedOff), ROW(varekLedWork), ROW(varekLedAccent),
                                          ROW(varekLedPanel)};
static const NameRow s_varekIntensityTable[] = {ROW(varekIntensityUnknown), ROW(varekIntensityOff), ROW(varekIntensityLow),
                                                ROW(varekIntensityMedium), ROW(varekIntensityHigh)};
static const NameRow s_varekPowerTable[] = {ROW(varekPowerUnknown), ROW(varekPowerOff), ROW(varekPowerOn)};
static const NameRow s_varekSpeedTable[] = {ROW(varekSpeedUnknown), ROW(varekSpeedLow), ROW(varekSpeedMedium),
                                            ROW(varekSpeedHigh)};
static const NameRow s_varekActiveAnchoringTable[] = {ROW(varekActiveAnchoringUnknown), ROW(varekActiveAnchoringOff),
                                                      ROW(varekActiveAnchoringOn), ROW(varekActiveAnchoringDisabled)};
static const NameRow s_varekPeerTable[] = {
    ROW(varekPeerTypeUnknown),  ROW(varekPeerTypeClassic),    ROW(varekPeerTypeOrnax),
    ROW(varekPeerTypeDovra),    ROW(varekPeerTypeIphone),     ROW(varekPeerTypeVarek),
    ROW(varekPeerTypeCorvio),   ROW(varekPeerTypeAndroid),    ROW(varekPeerTypeRemote),
    ROW(varekPeerTypeFootswitch), ROW(varekPeerTypeHandheld), ROW(varekPeerTypeFactoryTest),
    NEWER(varekPeerTypeSkarvo)};
static const NameRow s_varekPairingEventTable[] = {ROW(varekPairingEventUnknown), ROW(varekPairingEventEnter),
                                                   ROW(varekPairingEventPairedClassic),
                                                   ROW(varekPairingEventPairedLowEnergy), ROW(varekPairingEventTimeout)};
static const NameRow s_varekMethodTable[] = {
    {varekMethodUnknown, "varekMethodUnknown", false},
    {varekMethodSetVarekMode, "setVarekMode", false},
    {varekMethodGetVarekMode, "getVarekMode", false},
    {varekMethodNotifyVarekMode, "notifyVarekMode", false},
    {varekMethodDeployVarek, "deployVarek", false},
    {varekMethodRetractVarek, "retractVarek", false},
    {varekMethodPauseVarek, "pauseVarek", false},
    {varekMethodGetVarekState, "getVarekState", false},
    {varekMethodNotifyVarekState, "notifyVarekState", false},
    {varekMethodGetVarekDepth, "getVarekDepth", false},
    {varekMethodNotifyVarekDepth, "notifyVarekDepth", false},
    {varekMethodSetVarekLeds, "setVarekLeds", false},
    {varekMethodGetVarekLeds, "getVarekLeds", false},
    {varekMethodNotifyVarekLeds, "notifyVarekLeds", false},
    {varekMethodCycleVarekLeds, "cycleVarekLeds", false},
    {varekMethodSetAccessoryPower, "setAccessoryPower", false},
    {varekMethodGetAccessoryPower, "getAccessoryPower", false},
    {varekMethodNotifyAccessoryPower, "notifyAccessoryPower", false},
    {varekMethodPairingEvent, "pairingEvent", false},
    {varekMethodSetVarekDesignation, "setVarekDesignation", false},
    {varekMethodReverseVarekDesignation, "reverseVarekDesignation", false},
    {varekMethodSetManualMode, "setManualMode", false},
    {varekMethodForgetDevice, "forgetDevice", false},
    {varekMethodGetDeviceInfo, "getDeviceInfo", false},
    {varekMethodStartSwUpdate, "startSwUpdate", false},
    {varekMethodQueryPort, "queryPort", false},
    {varekMethodDisconnectPort, "disconnectPort", false},
    {varekMethodAuthChallenge, "authChallenge", false},
    {varekMethodConnectToFactoryTest, "connectToFactoryTest", false},
    {varekMethodSetAnchorSpeed, "setAnchorSpeed", false},
    {varekMethodGetAnchorSpeed, "getAnchorSpeed", false},
    {varekMethodNotifyAnchorSpeed, "notifyAnchorSpeed", false},
    {varekMethodSetMediumSpeed, "setMediumSpeed", false},
    {varekMethodGetMediumSpeed, "getMediumSpeed", false},
    {varekMethodNotifyMediumSpeed, "notifyMediumSpeed", false},
    {varekMethodSetLowSpeed, "setLowSpeed", false},
    {varekMethodGetLowSpeed, "getLowSpeed", false},
    {varekMethodNotifyLowSpeed, "notifyLowSpeed", false},
    {varekMethodSetHighSpeed, "setHighSpeed", false},
    {varekMethodGetHighSpeed, "getHighSpeed", false},
    {varekMethodNotifyHighSpeed, "notifyHighSpeed", false},
    {varekMethodSetDeploySensitivity, "setDeploySensitivity", false},
    {varekMethodGetDeploySensitivity, "getDeploySensitivity", false},
    {varekMethodNotifyDeploySensitivity, "notifyDeploySensitivity", false},
    {varekMethodSetDeploySensitivityRight, "setDeploySensitivityRight", false},
    {varekMethodGetDeploySensitivityRight, "getDeploySensitivityRight", false},
    {varekMethodNotifyDeploySensitivityRight, "notifyDeploySensitivityRight", false},
    {varekMethodSetStowSensitivity, "setStowSensitivity", false},
    {varekMethodGetStowSensitivity, "getStowSensitivity", false},
    {varekMethodNotifyStowSensitivity, "notifyStowSensitivity", false},
    {varekMethodSetStowSensitivityRight, "setStowSensitivityRight", false},
    {varekMethodGetStowSensitivityRight, "getStowSensitivityRight", false},
    {varekMethodNotifyStowSensitivityRight, "notifyStowSensitivityRight", false},
    {varekMethodSetActiveAnchoring, "setActiveAnchoring", false},
    {varekMethodGetActiveAnchoring, "getActiveAnchoring", false},
    {varekMethodNotifyActiveAnchoring, "notifyActiveAnchoring", false},
    {varekMethodGetLogCount, "getLogCount", false},
    {varekMethodReadLog, "readLog", false},
    {varekMethodEraseLogs, "eraseLogs", false},
    {varekMethodSetDatabaseItem, "setDatabaseItem", false},
    {varekMethodGetDatabaseItem, "getDatabaseItem", false},
    {varekMethodNotifyDatabaseItem, "notifyDatabaseItem", false},
    {varekMethodResetFactoryDefaults, "resetFactoryDefaults", false},
};
static_assert(sizeof(s_varekMethodTable) / sizeof(s_varekMethodTable[0]) == varekMethodCount + 1);

static const NameRow s_varekHeaderTable[] = {
    {varekHeaderMaskApiVer, "apiver", false}, {varekHeaderMaskMsgId, "id", false},      {varekHeaderMaskMsgType, "type", false},
    {varekHeaderMaskMethod, "method", false}, {varekHeaderMaskResult, "result", false}, {varekHeaderMaskInput, "input", false},
    {varekHeaderMaskOutput, "output", false}, {varekHeaderMaskNotify, "notify", false}};

// The generations: the first knows fewer values, methods and parameters.
static bool s_knows(int gen, const NameRow& row) { return gen == ANCHOR_WIRE_NEWER || !row.newerOnly; }

static const char* s_name(int gen, const NameTable& table, int value)
{
  for (size_t i = 0; i < table.count; i++)
    if (table.rows[i].value == value && s_knows(gen, table.rows[i])) return table.rows[i].name;
  return nullptr;
}

// The value of a name; false for no name and for the Unknown row (value -1).
static bool s_value(int gen, const NameTable& table, const char* name, int* pValue)
{
  for (size_t i = 0; i < table.count; i++) {
    if (strcmp(table.rows[i].name, name) == 0 && s_knows(gen, table.rows[i])) {
      *pValue = table.rows[i].value;
      return *pValue != -1;
    }
  }
  return false;
}

// --- Parameters: key, mask bit, JSON kind and the field of varekParams.

enum ParamKind { K_FLAG, K_INT, K_INT64, K_ENUM, K_TEXT, K_MAC, K_TRANSFER, K_FCID };

struct ParamRow {
  int bit;
  const char* key;
  ParamKind kind;
  size_t offset;
  NameTable names;  // K_ENUM
  size_t size;      // K_TEXT: the field's size
};

#define P(bit, key, kind, field) ParamRow{bit, key, kind, offsetof(varekParams, field), {}, 0}
#define PE(bit, key, field, table) ParamRow{bit, key, K_ENUM, offsetof(varekParams, field), NAME_TABLE(table), 0}
#define PT(bit, key, field) ParamRow{bit, key, K_TEXT, offsetof(varekParams, field), {}, sizeof(varekParams::field)}

static const ParamRow s_varekParamTable[] = {
    P(0, "enable", K_FLAG, bEnable),
    P(1, "leftDepth", K_INT, nLeftDepth),
    P(2, "rightDepth", K_INT, nRightDepth),
    PE(3, "accessoryPower", eAccessoryPower, s_varekPowerTable),
    PE(4, "leftAccessoryPower", eLeftAccessoryPower, s_varekPowerTable),
    PE(5, "rightAccessoryPower", eRightAccessoryPower, s_varekPowerTable),
    PE(6, "mode", eMode, s_varekModeTable),
    PE(7, "target", eTarget, s_varekTargetTable),
    PE(8, "designation", eDesignation, s_varekDesignationTable),
    PE(9, "leftState", eLeftState, s_varekStateTable),
    PE(10, "rightState", eRightState, s_varekStateTable),
    PE(11, "ledType", eLedType, s_varekLedTable),
    PE(12, "ledIntensity", eLedIntensity, s_varekIntensityTable),
    PE(13, "panelIntensity", ePanelIntensity, s_varekIntensityTable),
    P(14, "macAddress", K_MAC, tBdMacAddress),
    PE(15, "peerType", ePeerType, s_varekPeerTable),
    PT(16, "deviceName", cDeviceName),
    P(17, "version", K_INT, nVersion),
    P(18, "numBytes", K_INT, nNumBytes),
    P(19, "connected", K_FLAG, bConnected),
    P(20, "battery", K_INT, nBattery),
    PT(21, "serialNumber", cSerialNumber),
    PE(22, "pairingEvent", ePairingEvent, s_varekPairingEventTable),
    P(23, "port", K_INT, nPort),
    P(24, "encryptionKey", K_INT, nKey),
    P(25, "data", K_INT64, u64AuthData),
    PE(26, "speed", eSpeed, s_varekSpeedTable),
    P(27, "mediumSpeed", K_INT, nMediumSpeed),
    PE(28, "activeAnchoring", eActiveAnchoring, s_varekActiveAnchoringTable),
    P(29, "logCount", K_INT, nLogCount),
    P(30, "logIndex", K_INT, nLogIndex),
    P(31, "transferData", K_TRANSFER, pu8TransferData),
    P(32, "fcid", K_FCID, fcid),
    P(33, "value", K_INT, nValue),
    P(34, "held", K_FLAG, bHeld),
    P(35, "lowSpeed", K_INT, nLowSpeed),
    P(36, "highSpeed", K_INT, nHighSpeed),
    P(37, "deploySensitivity", K_INT, nDeploySensitivity),
    P(39, "deploySensitivityRight", K_INT, nDeploySensitivityRight),
    P(38, "stowSensitivity", K_INT, nStowSensitivity),
    P(40, "stowSensitivityRight", K_INT, nStowSensitivityRight),
};
static_assert(sizeof(s_varekParamTable) / sizeof(s_varekParamTable[0]) == 41);

// The order parameters are composed in, by bit.
static const int s_aiComposeOrder[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 24, 25,
                                       19, 20, 21, 22, 23, 26, 27, 35, 36, 37, 39, 38, 40, 28, 29, 30, 31, 32, 33, 34};
static_assert(sizeof(s_aiComposeOrder) / sizeof(s_aiComposeOrder[0]) == 41);

static const ParamRow* s_paramByKey(const char* key)
{
  for (const ParamRow& row : s_varekParamTable)
    if (strcmp(row.key, key) == 0) return &row;
  return nullptr;
}

static const ParamRow* s_paramByBit(int bit)
{
  for (const ParamRow& row : s_varekParamTable)
    if (row.bit == bit) return &row;
  return nullptr;
}

// The first generation has the parameters of bits 0 to 25 only.
static bool s_knowsParam(int gen, int bit) { return gen == ANCHOR_WIRE_NEWER || bit <= ANCHOR_WIRE_LAST_OLDER_PARAM; }

// --- What each method carries: command "input", response "output", notification "notify".

constexpr U64 B(int bit) { return (U64)1 << bit; }
constexpr U64 ENABLE = B(0), LDEPTH = B(1), RDEPTH = B(2), ACCPOWER = B(3), LACCPOWER = B(4), RACCPOWER = B(5),
              MODE = B(6), TARGET = B(7), DESIGNATION = B(8), LSTATE = B(9), RSTATE = B(10), LEDTYPE = B(11),
              LEDINT = B(12), PANELINT = B(13), MAC = B(14), PEER = B(15), NAME = B(16), VERSION = B(17),
              NUMBYTES = B(18), CONNECTED = B(19), BATTERY = B(20), SERIAL = B(21), PAIRING = B(22), PORT = B(23),
              KEY = B(24), DATA = B(25), SPEED = B(26), MEDIUM = B(27), ACTIVE = B(28), LOGCOUNT = B(29),
              LOGINDEX = B(30), TRANSFER = B(31), FCID = B(32), VALUE = B(33), HELD = B(34), LOW = B(35),
              HIGH = B(36), DEPLOY = B(37), STOW = B(38), DEPLOYR = B(39), STOWR = B(40);
constexpr U64 NONE = 0, NO = ~(U64)0;
constexpr U64 DEVICEINFO = DESIGNATION | MAC | PEER | NAME | VERSION | CONNECTED | BATTERY | SERIAL;

struct Expected {
  U64 cmd, rsp, notify;
};
static const Expected s_varekExpectedParamMask[varekMethodCount] = {
    {MODE, NONE, NO},                      // setVarekMode
    {NONE, MODE, NO},                      // getVarekMode
    {ENABLE, MODE, MODE},                  // notifyVarekMode
    {TARGET | HELD, NONE, NO},             // deployVarek
    {TARGET | HELD, NONE, NO},             // retractVarek
    {TARGET, NONE, NO},                    // pauseVarek
    {NONE, LSTATE | RSTATE, NO},           // getVarekState
    {ENABLE, LSTATE | RSTATE, LSTATE | RSTATE},
    {NONE, LDEPTH | RDEPTH, NO},           // getVarekDepth
    {ENABLE, LDEPTH | RDEPTH, LDEPTH | RDEPTH},
    {LEDTYPE | LEDINT, NONE, NO},          // setVarekLeds
    {NONE, LEDTYPE | LEDINT | PANELINT, NO},
    {ENABLE, LEDTYPE | LEDINT | PANELINT, LEDTYPE | LEDINT | PANELINT},
    {NONE, NONE, NO},                      // cycleVarekLeds
    {ACCPOWER | TARGET, NONE, NO},         // setAccessoryPower
    {NONE, LACCPOWER | RACCPOWER, NO},
    {ENABLE, LACCPOWER | RACCPOWER, LACCPOWER | RACCPOWER},
    {PAIRING, NONE, NO},                   // pairingEvent
    {DESIGNATION, NONE, NO},               // setVarekDesignation
    {NONE, NONE, NO},                      // reverseVarekDesignation
    {ENABLE | TARGET, NONE, NO},           // setManualMode
    {MAC, NONE, NO},                       // forgetDevice
    {NONE, DEVICEINFO, NO},                // getDeviceInfo
    {NUMBYTES, NUMBYTES, NO},              // startSwUpdate
    {PORT, DEVICEINFO, NO},                // queryPort
    {PORT, DEVICEINFO, NO},                // disconnectPort
    {KEY | DATA, DATA, NO},                // authChallenge
    {NONE, NONE, NO},                      // connectToFactoryTest
    {SPEED, NONE, NO},                     // setAnchorSpeed
    {NONE, SPEED, NO},
    {ENABLE, SPEED, SPEED},
    {MEDIUM, NONE, NO},                    // setMediumSpeed
    {NONE, MEDIUM, NO},
    {ENABLE, MEDIUM, MEDIUM},
    {LOW, NONE, NO},                       // setLowSpeed
    {NONE, LOW, NO},
    {ENABLE, LOW, LOW},
    {HIGH, NONE, NO},                      // setHighSpeed
    {NONE, HIGH, NO},
    {ENABLE, HIGH, HIGH},
    {DEPLOY, NONE, NO},                    // setDeploySensitivity
    {NONE, DEPLOY, NO},
    {ENABLE, DEPLOY, DEPLOY},
    {DEPLOYR, NONE, NO},                   // setDeploySensitivityRight
    {NONE, DEPLOYR, NO},
    {ENABLE, DEPLOYR, DEPLOYR},
    {STOW, NONE, NO},                      // setStowSensitivity
    {NONE, STOW, NO},
    {ENABLE, STOW, STOW},
    {STOWR, NONE, NO},                     // setStowSensitivityRight
    {NONE, STOWR, NO},
    {ENABLE, STOWR, STOWR},
    {ACTIVE, NONE, NO},                    // setActiveAnchoring
    {NONE, ACTIVE, NO},
    {ENABLE, ACTIVE, ACTIVE},
    {NONE, LOGCOUNT, NO},                  // getLogCount
    {LOGINDEX, MAC | TRANSFER, NO},        // readLog
    {NONE, NONE, NO},                      // eraseLogs
    {FCID | VALUE, NONE, NO},              // setDatabaseItem
    {FCID, VALUE, NO},                     // getDatabaseItem
    {ENABLE | FCID, VALUE, VALUE},         // notifyDatabaseItem
    {NONE, NONE, NO},                      // resetFactoryDefaults
};

static U64 s_expected(varekMethod eMethod, varekMsgType eType)
{
  const Expected& e = s_varekExpectedParamMask[eMethod];
  switch (eType) {
    case varekMsgCmd: return e.cmd;
    case varekMsgRsp: return e.rsp;
    case varekMsgNotify: return e.notify;
    default: return NONE;  // a NAK carries no parameters
  }
}

static U32 s_headerMaskOf(varekMsgType eType)
{
  switch (eType) {
    case varekMsgCmd: return varekHeaderMaskCmd;
    case varekMsgRsp: return varekHeaderMaskRsp;
    case varekMsgNotify: return varekHeaderMaskNotification;
    case varekMsgNak: return varekHeaderMaskNak;
    default: return 0xFFFFFFFFu;  // no header matches
  }
}

// --- Frames.

BOOLEAN U_BLUETOOTH_ANCHOR_bCompleteVarekMessage(const U8* pu8Data, int nDataSize, int* pnStartIndex, int* pnMessageSize)
{
  *pnStartIndex = 0;
  *pnMessageSize = 0;
  int start = 0;
  while (start < nDataSize && pu8Data[start] != '{') start++;
  if (start >= nDataSize) return FALSE;
  *pnStartIndex = start;
  int depth = 0;
  for (int i = start; i < nDataSize; i++) {
    if (pu8Data[i] == '{') {
      depth++;
    } else if (pu8Data[i] == '}') {
      if (depth == 1) {
        *pnMessageSize = i - start + 1;
        return TRUE;
      }
      depth--;
    }
  }
  return FALSE;
}

// --- Parsing.

struct TreeDone {
  void operator()(JSON_decoder jo) const { JSON_decoder_done(jo); }
};
using Tree = std::unique_ptr<JSON_decoder_value_s, TreeDone>;

static int s_outstandingTransfers = 0;
static std::mutex s_transferLock;

static bool s_readName(int gen, JSON_decoder jo, const NameTable& table, int* pValue)
{
  return JSON_util_get_type(jo) == JSON_TYPE_STRING && s_value(gen, table, JSON_util_get_string(jo), pValue);
}

// Reads one header member into the message; false rejects the frame.
static bool s_readHeader(int gen, JSON_decoder member, U32 bit, varekMessage* pMsg, JSON_decoder* pParams)
{
  const JSON_type_t type = JSON_util_get_type(member);
  int value = 0;
  switch (bit) {
    case varekHeaderMaskApiVer:
      if (type != JSON_TYPE_INT) return false;
      pMsg->u32ApiVer = (U32)JSON_util_get_int(member);
      return pMsg->u32ApiVer == 1 || (gen == ANCHOR_WIRE_NEWER && pMsg->u32ApiVer == 2);
    case varekHeaderMaskMsgId:
      if (type != JSON_TYPE_INT) return false;
      pMsg->u32MsgId = (U32)JSON_util_get_int(member);
      return true;
    case varekHeaderMaskMsgType:
      if (!s_readName(gen, member, NAME_TABLE(s_varekMsgTable), &value)) return false;
      pMsg->eMsgType = (varekMsgType)value;
      return true;
    case varekHeaderMaskMethod:
      if (!s_readName(gen, member, NAME_TABLE(s_varekMethodTable), &value)) return false;
      pMsg->eVarekMethod = (varekMethod)value;
      return gen == ANCHOR_WIRE_NEWER || value <= ANCHOR_WIRE_LAST_OLDER_METHOD;
    case varekHeaderMaskResult:
      if (!s_readName(gen, member, NAME_TABLE(s_varekResultCodeTable), &value)) return false;
      pMsg->eVarekResult = (varekResultCode)value;
      return true;
    default:  // input, output, notify
      if (type == JSON_TYPE_OBJECT) *pParams = member;
      return type == JSON_TYPE_OBJECT || type == JSON_TYPE_NULL;
  }
}

static bool s_isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
static int s_hexValue(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

// Six hexadecimal numbers of one or two digits, each of the first five followed by one
// separator; the first is the most significant octet.
static bool s_readAddress(const char* text, BD_ADDR_t* pAddr)
{
  U8 octets[6];
  const char* p = text;
  for (int i = 0; i < 6; i++) {
    if (!s_isHex(*p)) return false;
    int value = s_hexValue(*p++);
    if (s_isHex(*p)) value = value * 16 + s_hexValue(*p++);
    octets[i] = (U8)value;
    if (i < 5) {
      if (*p == '\0' || s_isHex(*p)) return false;
      p++;
    }
  }
  *pAddr = BD_ADDR_t{octets[5], octets[4], octets[3], octets[2], octets[1], octets[0]};
  return true;
}

static bool s_isZero(const BD_ADDR_t& a)
{
  return (a.BD_ADDR0 | a.BD_ADDR1 | a.BD_ADDR2 | a.BD_ADDR3 | a.BD_ADDR4 | a.BD_ADDR5) == 0;
}

static bool s_readTransfer(JSON_decoder array, varekParams* pParams)
{
  if (JSON_util_get_type(array) != JSON_TYPE_ARRAY) return false;
  char joined[JSON_TEXT_SIZE + 1] = "";
  size_t length = 0;
  for (int i = 0; i < JSON_util_get_child_count(array); i++) {
    JSON_decoder element = JSON_util_get_child(array, i);
    if (JSON_util_get_type(element) != JSON_TYPE_STRING) continue;
    const char* piece = JSON_util_get_string(element);
    const size_t n = strlen(piece);
    if (length + n > JSON_TEXT_SIZE) continue;
    memcpy(joined + length, piece, n);
    length += n;
    joined[length] = '\0';
  }
  int size = 0;
  U8* data = BASE64_pu8Decode(joined, &size);
  if (data != nullptr) {
    std::lock_guard<std::mutex> hold(s_transferLock);
    s_outstandingTransfers++;
  }
  pParams->pu8TransferData = data;
  pParams->nTransferSize = data != nullptr ? size : 0;
  return true;
}

template <typename T>
static T* s_field(varekParams* pParams, const ParamRow& row)
{
  return (T*)((U8*)pParams + row.offset);
}

static bool s_readParam(int gen, JSON_decoder member, const ParamRow& row, const varekAddress* pSrc, varekParams* pParams)
{
  const JSON_type_t type = JSON_util_get_type(member);
  switch (row.kind) {
    case K_FLAG:
      if (type != JSON_TYPE_BOOLEAN_TRUE && type != JSON_TYPE_BOOLEAN_FALSE) return false;
      *s_field<BOOLEAN>(pParams, row) = type == JSON_TYPE_BOOLEAN_TRUE ? TRUE : FALSE;
      return true;
    case K_INT:
      if (type != JSON_TYPE_INT) return false;
      *s_field<S32>(pParams, row) = JSON_util_get_int(member);
      return true;
    case K_INT64:
      if (type != JSON_TYPE_INT) return false;
      *s_field<U64>(pParams, row) = (U64)JSON_util_get_int64(member);
      return true;
    case K_ENUM: {
      if (type != JSON_TYPE_STRING) return false;
      int value = -1;
      const bool known = s_value(gen, row.names, JSON_util_get_string(member), &value);
      *s_field<int>(pParams, row) = known ? value : -1;
      return known;
    }
    case K_TEXT: {
      if (type != JSON_TYPE_STRING) return false;
      char* field = s_field<char>(pParams, row);
      strncpy(field, JSON_util_get_string(member), row.size - 1);
      field[row.size - 1] = '\0';
      return true;
    }
    case K_MAC: {
      BD_ADDR_t* addr = s_field<BD_ADDR_t>(pParams, row);
      if (type == JSON_TYPE_NULL && gen == ANCHOR_WIRE_NEWER) {  // the sender's own address
        *addr = pSrc->addr;
        return true;
      }
      if (type != JSON_TYPE_STRING) return false;
      if (!s_readAddress(JSON_util_get_string(member), addr)) {
        *addr = BD_ADDR_t{};
        return false;
      }
      if (s_isZero(*addr) && gen == ANCHOR_WIRE_NEWER) *addr = pSrc->addr;
      return true;
    }
    case K_TRANSFER: return s_readTransfer(member, pParams);
    case K_FCID: {
      if (type != JSON_TYPE_STRING) return false;
      const char* s = JSON_util_get_string(member);
      if (strlen(s) != 4) return false;
      *s_field<FOURCHARID>(pParams, row) = FOURCC(s[0], s[1], s[2], s[3]);
      return true;
    }
  }
  return false;
}

static void s_resetParams(varekParams* p)
{
  *p = varekParams{};
  p->eAccessoryPower = p->eLeftAccessoryPower = p->eRightAccessoryPower = varekPowerUnknown;
  p->eMode = varekModeUnknown;
  p->eTarget = varekTargetUnknown;
  p->eDesignation = varekDesignationUnknown;
  p->eLeftState = p->eRightState = varekStateUnknown;
  p->eLedType = varekLedUnknown;
  p->eLedIntensity = p->ePanelIntensity = varekIntensityUnknown;
  p->eSpeed = varekSpeedUnknown;
  p->eActiveAnchoring = varekActiveAnchoringUnknown;
  p->ePeerType = varekPeerTypeUnknown;
  p->ePairingEvent = varekPairingEventUnknown;
}

static int s_parseParams(int gen, JSON_decoder params, const varekAddress* pSrc, varekMessage* pMsg)
{
  varekParams* p = &pMsg->sVarekParams;
  s_resetParams(p);
  for (int i = 0; i < JSON_util_get_child_count(params); i++) {
    JSON_decoder member = JSON_util_get_child(params, i);
    const ParamRow* row = s_paramByKey(JSON_util_get_key(member));
    if (row == nullptr || !s_knowsParam(gen, row->bit) || !s_readParam(gen, member, *row, pSrc, p)) return -1;
    p->eVarekParamMask |= B(row->bit);
  }
  const U64 expected = s_expected(pMsg->eVarekMethod, pMsg->eMsgType);
  return expected != NO && p->eVarekParamMask == expected ? 0 : -1;
}

static U32 s_headerBit(const char* key)
{
  for (const NameRow& row : s_varekHeaderTable)
    if (strcmp(row.name, key) == 0) return (U32)row.value;
  return 0;
}

int ANCHOR_WIRE_nParse(int gen, const varekAddress* pSrcAddress, const U8* pu8Data, varekMessage* pVarekMsg)
{
  if (gen != ANCHOR_WIRE_NEWER) U_BLUETOOTH_ANCHOR_vInitVarekMessage(pVarekMsg);  // the first generation starts clean
  pVarekMsg->sVarekAddress = *pSrcAddress;
  pVarekMsg->eVarekPeerType = varekPeerTypeVarek;
  Tree tree(new_JSON_decoder((const char*)pu8Data));
  if (!tree) return -1;
  if (JSON_util_get_type(tree.get()) != JSON_TYPE_OBJECT || JSON_util_get_child_count(tree.get()) <= 3) return -1;
  U32 header = 0;
  pVarekMsg->u32ApiVer = 0;
  pVarekMsg->u32MsgId = 0;
  pVarekMsg->eMsgType = varekMsgUnknown;
  pVarekMsg->eVarekMethod = varekMethodUnknown;
  pVarekMsg->eVarekResult = varekResultInvalidHeader;
  JSON_decoder params = nullptr;
  for (int i = 0; i < JSON_util_get_child_count(tree.get()); i++) {
    JSON_decoder member = JSON_util_get_child(tree.get(), i);
    const U32 bit = s_headerBit(JSON_util_get_key(member));
    if (bit == 0 || !s_readHeader(gen, member, bit, pVarekMsg, &params)) return -1;
    header |= bit;
  }
  pVarekMsg->eVarekHeaderMask = (varekHeaderMask)header;
  if (header != s_headerMaskOf(pVarekMsg->eMsgType)) return -1;
  if (params == nullptr) return 0;
  return s_parseParams(gen, params, pSrcAddress, pVarekMsg);
}

int U_BLUETOOTH_ANCHOR_nParseVarekMessage(const varekAddress* pSrcAddress, const U8* pu8Data, int /*nDataSize*/,
                                          varekMessage* pVarekMsg)
{
  return ANCHOR_WIRE_nParse(ANCHOR_WIRE_NEWER, pSrcAddress, pu8Data, pVarekMsg);
}

// --- Composing.

static bool s_writeName(int gen, JSON_encoder jc, FILE* fp, const char* key, const NameTable& table, int value)
{
  const char* name = s_name(gen, table, value);
  if (name == nullptr) return false;
  JSON_encode(jc, JSON_TYPE_STRING, key, name, fp);
  return true;
}

static void s_writeTransfer(JSON_encoder jc, FILE* fp, const varekParams& p)
{
  JSON_encode(jc, JSON_TYPE_ARRAY, "transferData", nullptr, fp);
  char* text = BASE64_pcEncode(p.pu8TransferData, p.nTransferSize);
  const size_t length = text != nullptr ? strlen(text) : 0;
  if (length == 0) JSON_encode(jc, JSON_TYPE_STRING, nullptr, "", fp);
  for (size_t at = 0; at < length; at += 128) {
    char piece[129];
    const size_t n = length - at < 128 ? length - at : 128;
    memcpy(piece, text + at, n);
    piece[n] = '\0';
    JSON_encode(jc, JSON_TYPE_STRING, nullptr, piece, fp);
  }
  if (text != nullptr) H_MEMORY_vFree(text);
  JSON_encode(jc, JSON_TYPE_ARRAY_END, nullptr, nullptr, fp);
}

static bool s_writeParam(int gen, JSON_encoder jc, FILE* fp, const ParamRow& row, const varekParams& p)
{
  varekParams* fields = const_cast<varekParams*>(&p);
  switch (row.kind) {
    case K_FLAG:
      JSON_encode(jc, *s_field<BOOLEAN>(fields, row) ? JSON_TYPE_BOOLEAN_TRUE : JSON_TYPE_BOOLEAN_FALSE, row.key, nullptr, fp);
      return true;
    case K_INT: JSON_encode(jc, JSON_TYPE_INT, row.key, s_field<S32>(fields, row), fp); return true;
    case K_INT64: {
      const S64 value = (S64)*s_field<U64>(fields, row);
      JSON_encode(jc, JSON_TYPE_INT64, row.key, &value, fp);
      return true;
    }
    case K_ENUM: return s_writeName(gen, jc, fp, row.key, row.names, *s_field<int>(fields, row));
    case K_TEXT: JSON_encode(jc, JSON_TYPE_STRING, row.key, s_field<char>(fields, row), fp); return true;
    case K_MAC: {
      const BD_ADDR_t& a = p.tBdMacAddress;
      char text[18];
      snprintf(text, sizeof text, "%02X:%02X:%02X:%02X:%02X:%02X", a.BD_ADDR5, a.BD_ADDR4, a.BD_ADDR3, a.BD_ADDR2,
               a.BD_ADDR1, a.BD_ADDR0);
      JSON_encode(jc, JSON_TYPE_STRING, row.key, text, fp);
      return true;
    }
    case K_TRANSFER: s_writeTransfer(jc, fp, p); return true;
    case K_FCID: {
      const char text[5] = {FCC_cChar(p.fcid, 0), FCC_cChar(p.fcid, 1), FCC_cChar(p.fcid, 2), FCC_cChar(p.fcid, 3), 0};
      JSON_encode(jc, JSON_TYPE_STRING, row.key, text, fp);
      return true;
    }
  }
  return false;
}

static const char* s_containerKey(U32 header)
{
  if (header & varekHeaderMaskInput) return "input";
  if (header & varekHeaderMaskOutput) return "output";
  if (header & varekHeaderMaskNotify) return "notify";
  return nullptr;
}

static bool s_writeMessage(int gen, JSON_encoder jc, FILE* fp, const varekMessage* m)
{
  const S32 apiver = (S32)m->u32ApiVer, id = (S32)m->u32MsgId;
  JSON_encode(jc, JSON_TYPE_INT, "apiver", &apiver, fp);
  JSON_encode(jc, JSON_TYPE_INT, "id", &id, fp);
  if (gen != ANCHOR_WIRE_NEWER && m->eVarekMethod > ANCHOR_WIRE_LAST_OLDER_METHOD) return false;
  if (!s_writeName(gen, jc, fp, "type", NAME_TABLE(s_varekMsgTable), m->eMsgType) ||
      !s_writeName(gen, jc, fp, "method", NAME_TABLE(s_varekMethodTable), m->eVarekMethod))
    return false;
  const U32 header = (U32)m->eVarekHeaderMask;
  if ((header & varekHeaderMaskResult) &&
      !s_writeName(gen, jc, fp, "result", NAME_TABLE(s_varekResultCodeTable), m->eVarekResult))
    return false;
  const char* key = s_containerKey(header);
  if (key == nullptr) return true;
  const varekParams& p = m->sVarekParams;
  const U64 mask = p.eVarekParamMask & (gen == ANCHOR_WIRE_NEWER ? ~(U64)0 : B(ANCHOR_WIRE_LAST_OLDER_PARAM + 1) - 1);
  if (mask == 0) {
    JSON_encode(jc, JSON_TYPE_NULL, key, nullptr, fp);
    return true;
  }
  JSON_encode(jc, JSON_TYPE_OBJECT, key, nullptr, fp);
  for (int bit : s_aiComposeOrder) {
    if ((mask & B(bit)) && !s_writeParam(gen, jc, fp, *s_paramByBit(bit), p)) return false;
  }
  JSON_encode(jc, JSON_TYPE_OBJECT_END, nullptr, nullptr, fp);
  return true;
}

std::mutex& U_BLUETOOTH_ANCHOR_rComposeLock(void)
{
  static std::mutex lock;
  return lock;
}

// Composed in memory: the same bytes the writer would leave in a file, without a file that
// another process could read or replace.
int ANCHOR_WIRE_nCompose(int gen, const varekMessage* pVarekMsg, U8* pu8Buffer, int nBufferSize)
{
  std::lock_guard<std::mutex> hold(U_BLUETOOTH_ANCHOR_rComposeLock());
  char* text = nullptr;
  size_t length = 0;
  FILE* fp = open_memstream(&text, &length);
  if (fp == nullptr) return -1;
  JSON_encoder jc = new_JSON_encoder(fp, JSON_TYPE_OBJECT);
  bool ok = jc != nullptr && s_writeMessage(gen, jc, fp, pVarekMsg);
  if (jc != nullptr) JSON_encoder_done(jc, fp, JSON_TYPE_OBJECT);
  ok = fclose(fp) == 0 && ok;
  int result = -1;
  if (ok && text != nullptr && length <= (size_t)(nBufferSize > 0 ? nBufferSize : 0)) {
    memcpy(pu8Buffer, text, length);
    if (length < (size_t)nBufferSize) pu8Buffer[length] = 0;
    result = (int)length;
  }
  free(text);
  return result;
}

int U_BLUETOOTH_ANCHOR_nComposeVarekMessage(const varekMessage* pVarekMsg, U8* pu8Buffer, int nBufferSize)
{
  return ANCHOR_WIRE_nCompose(ANCHOR_WIRE_NEWER, pVarekMsg, pu8Buffer, nBufferSize);
}

// --- The record and its dispatch.

void U_BLUETOOTH_ANCHOR_vInitVarekMessage(varekMessage* pVarekMsg) { memset(pVarekMsg, 0, sizeof *pVarekMsg); }

void U_BLUETOOTH_ANCHOR_vFreeVarekMessage(varekMessage* pVarekMsg)
{
  varekParams& p = pVarekMsg->sVarekParams;
  if (!(p.eVarekParamMask & TRANSFER) || p.pu8TransferData == nullptr) return;
  {
    std::lock_guard<std::mutex> hold(s_transferLock);
    s_outstandingTransfers--;
  }
  H_MEMORY_vFree(p.pu8TransferData);
  p.pu8TransferData = nullptr;
}

int U_BLUETOOTH_ANCHOR_nOutstandingTransferBuffers(void)
{
  std::lock_guard<std::mutex> hold(s_transferLock);
  return s_outstandingTransfers;
}

int U_BLUETOOTH_ANCHOR_nHandleError(varekMessage* m)
{
  printf("%s: msgid = %d, type = %d, method = %d, header = 0x%08x, param mask = 0x%016llx\r\n",
         "U_BLUETOOTH_ANCHOR_nHandleError", (int)m->u32MsgId, (int)m->eMsgType, (int)m->eVarekMethod,
         (unsigned)m->eVarekHeaderMask, (unsigned long long)m->sVarekParams.eVarekParamMask);
  return -1;
}

int U_BLUETOOTH_ANCHOR_nExecuteVarekMessage(varekMessage* pVarekMsg)
{
  const int method = pVarekMsg->eVarekMethod, type = pVarekMsg->eMsgType;
  if (method < 0 || method >= varekMethodCount || type < 0 || type >= varekMsgCount) return -1;
  varekMethodFunc handler = U_BLUETOOTH_ANCHOR_pfHandler((varekMethod)method, (varekMsgType)type);
  return handler != nullptr ? handler(pVarekMsg) : -1;
}
