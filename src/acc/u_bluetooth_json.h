// The downrigger controller's JSON protocol ("apiver" 3): the message record, framing, parsing
// with a NAK for a bad message, composing, dispatch; the commands with their pending replies and
// time-outs; the device table, subscriptions and shared items. No thread of its own: the
// downrigger profile hands it received bytes and a transmit callback and calls it from one
// thread; its tables share one lock and callbacks run without it.
#pragma once

#include "anchortypes.h"

typedef enum {
  jsonHeaderMaskUnknown = 0, jsonHeaderMaskApiVer = 1, jsonHeaderMaskMsgId = 2, jsonHeaderMaskMsgType = 4,
  jsonHeaderMaskMethod = 8, jsonHeaderMaskResult = 16, jsonHeaderMaskParams = 32, jsonHeaderMaskCommon = 15,
  jsonHeaderMaskCommand = 47, jsonHeaderMaskResponse = 63, jsonHeaderMaskNotify = 47, jsonHeaderMaskNak = 15
} jsonHeaderMask;

typedef enum { jsonMsgUnknown = -1, jsonMsgCommand, jsonMsgResponse, jsonMsgNotify, jsonMsgNak, jsonMsgCount } jsonMsgType;

typedef enum {
  jsonMethodUnknown = -1, jsonMethodNotifyDeviceInfo, jsonMethodNotifyDbItems, jsonMethodSetDbItem, jsonMethodSetWaterZero,
  jsonMethodAutoUp, jsonMethodManualUp, jsonMethodManualDown, jsonMethodCycleMode, jsonMethodBottomTracking,
  jsonMethodPowerOff, jsonMethodRestoreDefaults, jsonMethodSoftwareUpdate, jsonMethodAuthChallenge,
  jsonMethodForgetPairing, jsonMethodGoToDepthPreset, jsonMethodInlineTestMode, jsonMethodIdentifyDownrigger,
  jsonMethodCount
} jsonMethod;

typedef enum {
  jsonResultUnknown = -1, jsonResultOk, jsonResultMore, jsonResultComplete, jsonResultTimeout, jsonResultFailure
} jsonResultCode;

typedef enum {
  jsonDeviceIdUnknown = -1, jsonDeviceIdDownriggerAll = 0, jsonDeviceIdDownrigger1, jsonDeviceIdDownrigger2,
  jsonDeviceIdDownrigger3, jsonDeviceIdDownrigger4, jsonDeviceIdProbrix, jsonDeviceIdPhone, jsonDeviceIdIphone,
  jsonDeviceIdAndroid, jsonDeviceIdTest, jsonDeviceIdControlHead, jsonDeviceIdCount, jsonDeviceIdDeleted = 86
} jsonDeviceId;

typedef enum {
  jsonDepthPresetUnknown = -1, jsonDepthPresetRecall, jsonDepthPreset1, jsonDepthPreset2, jsonDepthPreset3,
  jsonDepthPreset4, jsonDepthPreset5, jsonDepthPresetCount
} jsonDepthPreset;

// Parameter bits.
enum : U32 {
  jsonParamMaskNull = 0, jsonParamMaskEnable = 1, jsonParamMaskConnected = 2, jsonParamMaskVersion = 4,
  jsonParamMaskValue = 8, jsonParamMaskAuthKey = 16, jsonParamMaskNumBytes = 32, jsonParamMaskFcid = 64,
  jsonParamMaskDeviceId = 128, jsonParamMaskAuthData = 256, jsonParamMaskAddress = 512, jsonParamMaskName = 1024,
  jsonParamMaskSerial = 2048, jsonParamMaskDbItemArray = 4096, jsonParamMaskDepthPreset = 8192,
  jsonParamMaskError = 0xFFFFFFFFu
};
typedef U32 jsonParamMask;

constexpr int JSON_DB_ITEMS = 8;
constexpr int JSON_TEXT_FIELD = 17;  // 16 characters and a NUL

typedef struct {
  jsonDeviceId eDeviceId;
  FOURCHARID fcid;
  U32 u32Value;
} jsonDbItem;

typedef struct {
  int nSize;
  jsonDbItem aDbItems[JSON_DB_ITEMS];
} jsonDbItemArray;

typedef struct {
  BD_ADDR_t bdAddress;
  jsonDeviceId eDeviceId;
  char cName[JSON_TEXT_FIELD];
  char cSerial[JSON_TEXT_FIELD];
  int nVersion;
  BOOLEAN bConnected;
} jsonDeviceInfo;

typedef struct {
  int nSize;
  jsonDeviceInfo aDeviceInfo[jsonDeviceIdCount];
} jsonDeviceInfoArray;

typedef struct {
  jsonParamMask eParamMask;
  BOOLEAN bEnable;
  BOOLEAN bConnected;
  int nVersion;
  int nAuthKey;
  int nNumBytes;
  U32 u32Value;
  FOURCHARID fcid;
  jsonDeviceId eDeviceId;
  jsonDepthPreset eDepthPreset;
  U64 u64AuthData;
  BD_ADDR_t bdAddress;
  char cName[JSON_TEXT_FIELD];
  char cSerial[JSON_TEXT_FIELD];
  jsonDbItemArray sDbItemArray;
} jsonParams;

#define JSON_CALLBACK_HEAD BD_ADDR_t* pAddress, U32 u32MsgId, jsonMsgType eMsgType, jsonMethod eMethod, jsonResultCode eResult
typedef int (*jsonResultCallback)(JSON_CALLBACK_HEAD, void* pParam);
typedef int (*jsonDeviceInfoCallback)(JSON_CALLBACK_HEAD, jsonDeviceInfo* pInfo, void* pParam);
typedef int (*jsonDbItemArrayCallback)(JSON_CALLBACK_HEAD, jsonDbItemArray* pArray, void* pParam);
typedef int (*jsonSoftwareUpdateCallback)(JSON_CALLBACK_HEAD, int nNumBytes, void* pParam);
typedef int (*jsonAuthChallengeCallback)(JSON_CALLBACK_HEAD, int nVersion, U64 u64AuthData, void* pParam);
typedef void (*jsonGenericCallback)(void);
typedef union {
  jsonGenericCallback pfGenericCallback;
  jsonResultCallback pfResultCallback;
  jsonDeviceInfoCallback pfDeviceInfoCallback;
  jsonDbItemArrayCallback pfDbItemArrayCallback;
  jsonSoftwareUpdateCallback pfSoftwareUpdateCallback;
  jsonAuthChallengeCallback pfAuthChallengeCallback;
} jsonCallbackUnion;

typedef struct {
  BD_ADDR_t bdAddress;
  jsonHeaderMask eHeaderMask;
  U32 u32ApiVer;
  U32 u32MsgId;
  jsonMsgType eMsgType;
  jsonMethod eMethod;
  jsonResultCode eResult;
  jsonParams sParams;
  jsonCallbackUnion pfCallback;
  void* pParam;
} jsonMessage;

// Sends one message; 0 means accepted.
typedef int (*jsonTxMessageCallback)(jsonMessage* pMessage, void* pParam);
typedef int (*jsonMethodFunc)(jsonMessage* pMessage);

// --- Codec.
// The first text of the bytes by the anchors' rule (first '{' to its match by brace depth), as
// U_BLUETOOTH_JSON_bFrameText frames it.
BOOLEAN U_BLUETOOTH_JSON_bCompleteMessage(const U8* pu8Data, int nDataSize, int* pnStartIndex, int* pnMessageSize);
// A framing rule of the accessories' links: TRUE with the start and size of the first whole text.
typedef BOOLEAN (*U_BLUETOOTH_JSON_FRAME_RULE)(const U8* pu8Data, int nDataSize, int* pnStartIndex, int* pnMessageSize);
// The first text, begun where pfnRule begins it and ended where the JSON grammar ends it (the rule
// counts braces inside strings too): a document ends where it closes, a brace inside a string is
// text; a text cut before its document closes (the next document begins where it cannot go on, a
// string holds a control byte, a bracket closes a brace) is a text up to the cut, so that it is
// refused and dropped instead of taking every text behind it; a document still open is no text
// yet. Bytes before the start are the caller's to drop.
BOOLEAN U_BLUETOOTH_JSON_bFrameText(U_BLUETOOTH_JSON_FRAME_RULE pfnRule, const U8* pu8Data, int nDataSize, int* pnStartIndex,
                                    int* pnMessageSize);
// 0 accepted; -1 rejected, after a NAK to the sender (the record keeps what was read).
int U_BLUETOOTH_JSON_nParseMessage(const BD_ADDR_t* pSrcAddress, const U8* pu8Data, int nDataSize, jsonMessage* pMessage);
int U_BLUETOOTH_JSON_nExecuteMessage(jsonMessage* pMessage);
// The text's length (a NUL follows it when it fits), 0 when the writer cannot start, -1 when the
// text does not fit the buffer.
int U_BLUETOOTH_JSON_nComposeMessage(const jsonMessage* pMessage, U8* pu8Buffer, int nBufferSize);
int U_BLUETOOTH_JSON_nSetTxMessageCallback(jsonTxMessageCallback pfCallback, void* pParam);
void U_BLUETOOTH_JSON_vInitJsonMessage(jsonMessage* pMessage);
int U_BLUETOOTH_JSON_nHandleNak(jsonMessage* pMessage);
int U_BLUETOOTH_JSON_nHandleError(jsonMessage* pMessage);

// --- Commands: 0 when the transmit callback took the command and its reply was filed, -1 when
// the table of 32 pending replies is full (the command went out), else the callback's result.
typedef const BD_ADDR_t* JSON_DEST;
int U_BLUETOOTH_JSON_nNotifyDeviceInfoCommand(JSON_DEST pBdDestAddress, BOOLEAN bEnable, jsonDeviceInfoCallback pfCallback, void* pParam);
int U_BLUETOOTH_JSON_nNotifyDbItemsCommand(JSON_DEST pBdDestAddress, BOOLEAN bEnable, jsonDbItemArrayCallback pfCallback, void* pParam);
int U_BLUETOOTH_JSON_nSetDbItemCommand(JSON_DEST pBdDestAddress, jsonDeviceId eDeviceId, FOURCHARID fcid, U32 u32Value,
                                       jsonResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_JSON_nSetWaterZeroCommand(JSON_DEST pBdDestAddress, jsonDeviceId eDeviceId, jsonResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_JSON_nAutoUpCommand(JSON_DEST pBdDestAddress, jsonDeviceId eDeviceId, jsonResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_JSON_nManualUpCommand(JSON_DEST pBdDestAddress, jsonDeviceId eDeviceId, BOOLEAN bPress, jsonResultCallback pfCallback,
                                      void* pParam);
int U_BLUETOOTH_JSON_nManualDownCommand(JSON_DEST pBdDestAddress, jsonDeviceId eDeviceId, BOOLEAN bPress,
                                        jsonResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_JSON_nCycleModeCommand(JSON_DEST pBdDestAddress, jsonDeviceId eDeviceId, BOOLEAN bEnable,
                                       jsonResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_JSON_nBottomTrackingCommand(JSON_DEST pBdDestAddress, jsonDeviceId eDeviceId, BOOLEAN bEnable,
                                            jsonResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_JSON_nPowerOffCommand(JSON_DEST pBdDestAddress, jsonDeviceId eDeviceId, jsonResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_JSON_nRestoreDefaultsCommand(JSON_DEST pBdDestAddress, jsonDeviceId eDeviceId, jsonResultCallback pfCallback,
                                             void* pParam);
int U_BLUETOOTH_JSON_nSoftwareUpdateCommand(JSON_DEST pBdDestAddress, int nVersion, int nNumBytes,
                                            jsonSoftwareUpdateCallback pfCallback, void* pParam);
int U_BLUETOOTH_JSON_nForgetPairingCommand(JSON_DEST pBdDestAddress, const BD_ADDR_t* pBdAddressToForget,
                                           jsonResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_JSON_nGoToDepthPresetCommand(JSON_DEST pBdDestAddress, jsonDeviceId eDeviceId, jsonDepthPreset eDepthPreset,
                                             jsonResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_JSON_nInlineTestModeCommand(JSON_DEST pBdDestAddress, jsonResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_JSON_nIdentifyDownriggerCommand(JSON_DEST pBdDestAddress, jsonDeviceId eDeviceId, jsonResultCallback pfCallback,
                                                void* pParam);
int U_BLUETOOTH_JSON_nSoftwareUpdateProgress(JSON_DEST pBdDestAddress, U32 u32MsgId, jsonResultCode eResult, int nNumBytes);
// Removes pending replies of an address (all zero: any), an id (0: any), a method (-1: any),
// calling nothing; the number removed.
int U_BLUETOOTH_JSON_nRemoveMessageCallback(JSON_DEST pBdAddress, U32 u32MsgId, jsonMethod eMethod);
int U_BLUETOOTH_JSON_nPendingCount(void);
// One 250-ms tick: the device notifications due, then the time-outs (12 ticks a command).
void U_BLUETOOTH_JSON_vTimerTick(void);

// --- Device table (entry i holds device id i), subscriptions and shared items.
int U_BLUETOOTH_JSON_nGetDeviceInfoByDeviceId(jsonDeviceId eDeviceId, jsonDeviceInfo* pInfo);
int U_BLUETOOTH_JSON_nGetDeviceInfoByAddress(const BD_ADDR_t* pAddress, jsonDeviceInfo* pInfo);
int U_BLUETOOTH_JSON_nGetDeviceInfoArray(jsonDeviceInfoArray* pArray);
int U_BLUETOOTH_JSON_nSetDeviceInfo(const BD_ADDR_t* pAddress, jsonDeviceId eDeviceId, const char* pcName, const char* pcSerial,
                                    int nVersion, BOOLEAN bConnected, jsonDeviceId eSrcDeviceId, jsonDeviceId eLocalDeviceId);
int U_BLUETOOTH_JSON_nClearDeviceInfo(void);
int U_BLUETOOTH_JSON_nClearOtherDeviceInfo(void);
int U_BLUETOOTH_JSON_nDeleteOtherClientDeviceInfo(void);
int U_BLUETOOTH_JSON_nDeleteDeviceInfo(jsonDeviceId eDeviceId);
int U_BLUETOOTH_JSON_nSetNewDeviceInfo(const BD_ADDR_t* pAddress, jsonDeviceId eDeviceId);
int U_BLUETOOTH_JSON_nUpdateDeviceId(const BD_ADDR_t* pAddress, jsonDeviceId eDeviceId);
jsonDeviceId U_BLUETOOTH_JSON_eGetDeviceId(const BD_ADDR_t* pAddress);
// A link came up or went down (null: this unit).
void U_BLUETOOTH_JSON_vConnect(const BD_ADDR_t* pAddress);
void U_BLUETOOTH_JSON_vDisconnect(const BD_ADDR_t* pAddress);
// The last value the controller shared for a key (of a downrigger 1..4 where the key is one of a
// downrigger's), or FALSE when none has come.
BOOLEAN U_BLUETOOTH_JSON_bGetSharedItem(FOURCHARID fcid, jsonDeviceId eDeviceId, U32* pu32Value);
// Back to the start (tests).
void U_BLUETOOTH_JSON_vResetForTest(void);
