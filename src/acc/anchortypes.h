// Records and vocabulary of both anchor protocol generations: the peer address, the message
// record every message is parsed into and composed from, its parameter block with a 64-bit
// presence mask, the enumerations and the completion callbacks.
#pragma once

#include "l_types.h"

// Fixes the shared vocabulary through which anchor messages pass between parsing, dispatch and the
// waiting callers. A varekMessage holds header fields, whose presence varekHeaderMask tells, and a
// varekParams block, whose presence the bits made by VAREK_PARAM tell. Handlers of type
// varekMethodFunc take the whole message, while the completion callbacks get its values unpacked
// behind one common head. Many enumerations use -1 for unknown and give 0 a real meaning, so
// zeroed memory is not the same as nothing received.
typedef U8 Byte_t;

// BD_ADDR0 is the least significant octet (the last of the text form); all zero is no address.
typedef struct _tagBD_ADDR_t {
  // Six single bytes leave no padding, so an address can be compared or copied as six bytes. The
  // text 01:02:03:04:05:06 is held with BD_ADDR0 = 06 and BD_ADDR5 = 01, the reverse of reading
  // order.
  Byte_t BD_ADDR0, BD_ADDR1, BD_ADDR2, BD_ADDR3, BD_ADDR4, BD_ADDR5;
} BD_ADDR_t;

// All octets and the channel zero: the empty address.
typedef struct {
  BD_ADDR_t addr;
  // The 32-bit channel follows six address bytes, so alignment puts two padding bytes between
  // them. Compare addr and nChannel separately: a memcmp of the whole record would read the
  // padding too.
  S32 nChannel;
} varekAddress;

// Here unknown is 0, unlike the enumerations with -1, so zeroed storage reads as no anchor type.
// ANCHOR_TYPE_NUM counts the unknown entry and fits as the size of an array indexed by type.
typedef enum { ANCHOR_UNKNONW = 0, ANCHOR_VAREK = 1, ANCHOR_SKARVO = 2, ANCHOR_TYPE_NUM = 3 } AnchorType;

// The single bits name header fields; the larger values are the sets a message kind carries.
// Common is 1+2+4+8 = 15, a command adds the input (47), a response adds result and output (16+64,
// 95), a notification adds 128 (143). Test a set with (mask & set) == set, since a non-zero test
// passes on one field alone.
typedef enum {
  varekHeaderMaskUnknown = 0,
  varekHeaderMaskApiVer = 1,
  varekHeaderMaskMsgId = 2,
  varekHeaderMaskMsgType = 4,
  varekHeaderMaskMethod = 8,
  varekHeaderMaskResult = 16,
  varekHeaderMaskInput = 32,
  varekHeaderMaskOutput = 64,
  varekHeaderMaskNotify = 128,
  varekHeaderMaskCommon = 15,
  varekHeaderMaskCmd = 47,
  varekHeaderMaskRsp = 95,
  varekHeaderMaskNotification = 143,
  // The same value as varekHeaderMaskCommon: the mask cannot tell a nak from a bare common header,
  // so the message type has to. A switch cannot have both as case labels.
  varekHeaderMaskNak = 15,
} varekHeaderMask;

// A zeroed message reads as a command, because varekMsgCmd is 0. Valid types are 0 to 3, below
// varekMsgCount.
typedef enum { varekMsgUnknown = -1, varekMsgCmd, varekMsgRsp, varekMsgNotify, varekMsgNak, varekMsgCount } varekMsgType;

// Success is 0, so a result that was never filled in reads as success unless it is set to
// varekResultUnknown first. A plain "not success" test also catches NoMoreDevices, UpdateComplete
// and TransferComplete, so compare with the exact code where these matter.
typedef enum {
  varekResultUnknown = -1,
  varekResultSuccess,
  varekResultNoMoreDevices,
  varekResultUpdateComplete,
  varekResultFailure,
  varekResultInvalidHeader,
  varekResultInvalidMethod,
  varekResultInvalidParameter,
  varekResultTimeout,
  varekResultTransferComplete,
  varekResultBusy,
  varekResultCount
} varekResultCode;

// Values follow position, from Classic = 0 to Skarvo = 11. A new type put anywhere but just before
// varekPeerTypeCount renumbers those after it.
typedef enum {
  varekPeerTypeUnknown = -1,
  varekPeerTypeClassic,
  varekPeerTypeOrnax,
  varekPeerTypeDovra,
  varekPeerTypeIphone,
  varekPeerTypeAndroid,
  varekPeerTypeCorvio,
  varekPeerTypeRemote,
  varekPeerTypeFootswitch,
  varekPeerTypeHandheld,
  varekPeerTypeVarek,
  varekPeerTypeFactoryTest,
  varekPeerTypeSkarvo,
  varekPeerTypeCount
} varekPeerType;

// Three limits stand over one list. A loop below varekModeCountStandard (4) takes modes 0 to 3 and
// leaves out varekModeCheck, which is itself 4; a loop below varekModeCountPro (5) takes it in. A
// new mode must keep these explicit numbers in step.
typedef enum {
  varekModeUnknown = -1,
  varekModeStandard,
  varekModeRoughWater,
  varekModeSoftBottom,
  varekModeAutoBottom,
  varekModeCheck,
  varekModeCount,
  varekModeCountPro = 5,
  varekModeCountStandard = 4
} varekModeType;

typedef enum { varekSpeedUnknown = -1, varekSpeedLow, varekSpeedMedium, varekSpeedHigh, varekSpeedCount } varekSpeedType;

// Not a yes/no value: Disabled is 2 and Unknown is -1, so both pass a non-zero test. Compare with
// varekActiveAnchoringOn.
typedef enum {
  varekActiveAnchoringUnknown = -1,
  varekActiveAnchoringOff,
  varekActiveAnchoringOn,
  varekActiveAnchoringDisabled,
  varekActiveAnchoringCount
} varekActiveAnchoringType;

// These are positions and not bits: Left is 0 and Right is 1, so joining them with | gives Right,
// never All (2).
typedef enum { varekTargetUnknown = -1, varekTargetLeft, varekTargetRight, varekTargetAll, varekTargetCount } varekTargetType;

// The order matters. The inventory view counts 0 to varekStateManual (7) and
// varekStateDeployingBreak (9) as connected, so a state added before Manual joins that range and
// one added after it does not.
typedef enum {
  varekStateUnknown = -1,
  varekStateHome,
  varekStateDeploying,
  varekStatePausedDeploying,
  varekStateDeployed,
  varekStateRetracting,
  varekStatePausedRetracting,
  varekStateStop,
  varekStateManual,
  varekStateNotAvailable,
  varekStateDeployingBreak,
  varekStateCount
} varekStateType;

typedef enum { varekLedUnknown = -1, varekLedOff, varekLedWork, varekLedAccent, varekLedPanel } varekLedType;

// Levels rise from 0 to 3, so they can be compared by size once varekIntensityUnknown (-1) has
// been ruled out.
typedef enum {
  varekIntensityUnknown = -1,
  varekIntensityOff,
  varekIntensityLow,
  varekIntensityMedium,
  varekIntensityHigh
} varekIntensityType;

// Left and Right have the same numbers as in varekTargetType, but 2 means Peripheral here and All
// there, so the two types must not be cast into each other.
typedef enum {
  varekDesignationUnknown = -1,
  varekDesignationLeft,
  varekDesignationRight,
  varekDesignationPeripheral
} varekDesignationType;

typedef enum { varekPowerUnknown = -1, varekPowerOff, varekPowerOn, varekPowerCount } varekPowerType;

typedef enum {
  varekPairingEventUnknown = -1,
  varekPairingEventEnter,
  varekPairingEventPairedClassic,
  varekPairingEventPairedLowEnergy,
  varekPairingEventTimeout
} varekPairingEvent;

// Bits to be joined with |. AllVarek is 1+2+4+8+16 = 31. AllSkarvo is all fifteen bits (32767)
// less Depth (4) and Leds (8), which gives 32755, so neither set contains the other.
typedef enum {
  varekNotificationMaskNone = 0,
  varekNotificationMaskMode = 1,
  varekNotificationMaskState = 2,
  varekNotificationMaskDepth = 4,
  varekNotificationMaskLeds = 8,
  varekNotificationMaskAcessoryPower = 16,
  varekNotificationMaskSpeed = 32,
  varekNotificationMaskMediumSpeed = 64,
  varekNotificationMaskActiveAnchoring = 128,
  varekNotificationMaskLowBattery = 256,
  varekNotificationMaskLowSpeed = 512,
  varekNotificationMaskHighSpeed = 1024,
  varekNotificationMaskDeploySensitivity = 2048,
  varekNotificationMaskStowSensitivity = 4096,
  varekNotificationMaskDeploySensitivityRight = 8192,
  varekNotificationMaskStowSensitivityRight = 16384,
  varekNotificationMaskAllVarek = 31,
  varekNotificationMaskAllSkarvo = 32755,
} varekNotificationMask;

// Numbered by position from 0 to 61, so varekMethodCount is 62; check for -1 as well before using
// a method as an index. Set, Get and Notify often stand together, but not for each subject. The
// right deploy sensitivity comes before the stow ones here and after the first stow one in the
// notification mask and the parameter bits, so none of these can be computed from another.
typedef enum {
  varekMethodUnknown = -1,
  varekMethodSetVarekMode,
  varekMethodGetVarekMode,
  varekMethodNotifyVarekMode,
  varekMethodDeployVarek,
  varekMethodRetractVarek,
  varekMethodPauseVarek,
  varekMethodGetVarekState,
  varekMethodNotifyVarekState,
  varekMethodGetVarekDepth,
  varekMethodNotifyVarekDepth,
  varekMethodSetVarekLeds,
  varekMethodGetVarekLeds,
  varekMethodNotifyVarekLeds,
  varekMethodCycleVarekLeds,
  varekMethodSetAccessoryPower,
  varekMethodGetAccessoryPower,
  varekMethodNotifyAccessoryPower,
  varekMethodPairingEvent,
  varekMethodSetVarekDesignation,
  varekMethodReverseVarekDesignation,
  varekMethodSetManualMode,
  varekMethodForgetDevice,
  varekMethodGetDeviceInfo,
  varekMethodStartSwUpdate,
  varekMethodQueryPort,
  varekMethodDisconnectPort,
  varekMethodAuthChallenge,
  varekMethodConnectToFactoryTest,
  varekMethodSetAnchorSpeed,
  varekMethodGetAnchorSpeed,
  varekMethodNotifyAnchorSpeed,
  varekMethodSetMediumSpeed,
  varekMethodGetMediumSpeed,
  varekMethodNotifyMediumSpeed,
  varekMethodSetLowSpeed,
  varekMethodGetLowSpeed,
  varekMethodNotifyLowSpeed,
  varekMethodSetHighSpeed,
  varekMethodGetHighSpeed,
  varekMethodNotifyHighSpeed,
  varekMethodSetDeploySensitivity,
  varekMethodGetDeploySensitivity,
  varekMethodNotifyDeploySensitivity,
  varekMethodSetDeploySensitivityRight,
  varekMethodGetDeploySensitivityRight,
  varekMethodNotifyDeploySensitivityRight,
  varekMethodSetStowSensitivity,
  varekMethodGetStowSensitivity,
  varekMethodNotifyStowSensitivity,
  varekMethodSetStowSensitivityRight,
  varekMethodGetStowSensitivityRight,
  varekMethodNotifyStowSensitivityRight,
  varekMethodSetActiveAnchoring,
  varekMethodGetActiveAnchoring,
  varekMethodNotifyActiveAnchoring,
  varekMethodGetLogCount,
  varekMethodReadLog,
  varekMethodEraseLogs,
  varekMethodSetDatabaseItem,
  varekMethodGetDatabaseItem,
  varekMethodNotifyDatabaseItem,
  varekMethodResetFactoryDefaults,
  varekMethodCount
} varekMethod;

// Presence bits of the parameters (bit n is 1 << n).
typedef U64 varekParamMask;

// Both sizes include the terminating zero: a name holds up to 32 characters and a serial number up
// to 16.
constexpr int VAREK_NAME_SIZE = 33;
constexpr int VAREK_SERIAL_SIZE = 17;

// Read a value after checking its bit in eVarekParamMask. Left, Standard, Home and Off are all 0,
// so a zeroed field looks just like one that was received.
typedef struct {
  varekParamMask eVarekParamMask;
  S32 nLeftDepth, nRightDepth;
  S32 nNumBytes;
  S32 nVersion;  // times 1000
  S32 nBattery;
  S32 nPort;
  S32 nKey;
  S32 nMediumSpeed, nLowSpeed, nHighSpeed;
  S32 nDeploySensitivity, nDeploySensitivityRight, nStowSensitivity, nStowSensitivityRight;
  S32 nLogCount, nLogIndex;
  S32 nValue;
  U64 u64AuthData;
  varekPowerType eAccessoryPower, eLeftAccessoryPower, eRightAccessoryPower;
  varekModeType eMode;
  varekTargetType eTarget;
  varekDesignationType eDesignation;
  varekStateType eLeftState, eRightState;
  varekLedType eLedType;
  varekIntensityType eLedIntensity, ePanelIntensity;
  varekSpeedType eSpeed;
  varekActiveAnchoringType eActiveAnchoring;
  BD_ADDR_t tBdMacAddress;
  varekPeerType ePeerType;
  varekPairingEvent ePairingEvent;
  varekNotificationMask eNotificationMask;  // not carried on the wire
  char cDeviceName[VAREK_NAME_SIZE];
  char cSerialNumber[VAREK_SERIAL_SIZE];
  // Assigning the struct copies this pointer and not the bytes, so two copies of a message share
  // one buffer and just one of them may free it.
  U8* pu8TransferData;  // owned by the message: U_BLUETOOTH_ANCHOR_vFreeVarekMessage frees it
  S32 nTransferSize;
  BOOLEAN bEnable;
  BOOLEAN bConnected;
  BOOLEAN bHeld;
  FOURCHARID fcid;
} varekParams;

typedef struct {
  varekAddress sVarekAddress;
  varekPeerType eVarekPeerType;
  varekHeaderMask eVarekHeaderMask;
  U32 u32ApiVer;
  U32 u32MsgId;
  varekMsgType eMsgType;
  varekMethod eVarekMethod;
  varekResultCode eVarekResult;
  varekParams sVarekParams;
  // As void* it has lost its signature. Cast it back to the exact callback type it was made from
  // before calling it; a call through another type is undefined.
  void* pfCallback;  // carried, not sent
  void* pParam;
} varekMessage;

// Holds no pointers, so an assignment makes a full copy. It has no presence mask either, so a
// field left at zero cannot be told from a real zero.
typedef struct {
  BD_ADDR_t tBdMacAddress;
  varekPeerType ePeerType;
  char cDeviceName[VAREK_NAME_SIZE];
  char cSerialNumber[VAREK_SERIAL_SIZE];
  S32 nSoftwareVersion;  // times 1000
  S32 nBattery;
  BOOLEAN bConnected;
  varekDesignationType eDesignation;
} varekDeviceInfo;

// Completion callbacks: peer, message id, type, method, result, the values, the caller's context.
#define VAREK_CALLBACK_HEAD varekAddress* pAddress, U32 u32MsgId, varekMsgType eMsgType, varekMethod eMethod, varekResultCode eResult
// Each callback type starts with the five values of VAREK_CALLBACK_HEAD and ends with pParam, with
// the values of that reply in between.
typedef int (*varekResultCallback)(VAREK_CALLBACK_HEAD, void* pParam);
typedef int (*varekModeCallback)(VAREK_CALLBACK_HEAD, varekModeType eMode, void* pParam);
typedef int (*varekStateCallback)(VAREK_CALLBACK_HEAD, varekStateType eLeft, varekStateType eRight, void* pParam);
typedef int (*varekDepthCallback)(VAREK_CALLBACK_HEAD, S32 nLeft, S32 nRight, void* pParam);
typedef int (*varekLedsCallback)(VAREK_CALLBACK_HEAD, varekLedType eLed, varekIntensityType eLedIntensity,
                                 varekIntensityType ePanelIntensity, void* pParam);
typedef int (*varekAccessoryPowerCallback)(VAREK_CALLBACK_HEAD, varekPowerType eLeft, varekPowerType eRight, void* pParam);
typedef int (*varekSpeedCallback)(VAREK_CALLBACK_HEAD, varekSpeedType eSpeed, void* pParam);
typedef int (*varekValueCallback)(VAREK_CALLBACK_HEAD, S32 nValue, void* pParam);
// These names are aliases of one type, so the compiler accepts a low-speed handler where a
// high-speed one is meant.
typedef varekValueCallback varekMediumSpeedCallback, varekLowSpeedCallback, varekHighSpeedCallback;
typedef varekValueCallback varekDeploySensitivityCallback, varekDeploySensitivityRightCallback;
typedef varekValueCallback varekStowSensitivityCallback, varekStowSensitivityRightCallback;
typedef varekValueCallback varekLogCountCallback, varekSwUpdateCallback;
typedef int (*varekActiveAnchoringCallback)(VAREK_CALLBACK_HEAD, varekActiveAnchoringType eActive, void* pParam);
typedef int (*varekReadLogCallback)(VAREK_CALLBACK_HEAD, BD_ADDR_t* pOwner, U8* pu8Data, S32 nSize, void* pParam);
typedef int (*varekFcidCallback)(VAREK_CALLBACK_HEAD, FOURCHARID fcid, U32 u32Value, void* pParam);
typedef int (*varekDeviceInfoCallback)(VAREK_CALLBACK_HEAD, BD_ADDR_t* pAddr, varekPeerType ePeer, const char* pcName,
                                       const char* pcSerial, S32 nVersion, S32 nBattery, BOOLEAN bConnected,
                                       varekDesignationType eDesignation, void* pParam);
typedef int (*varekAuthenticationCallback)(VAREK_CALLBACK_HEAD, U64 u64Data, void* pParam);

// The transmit hook through which composed messages leave the unit.
typedef int (*varekControlMsgCallback)(varekMessage* pMsg, void* pParam);
// A handler of the dispatch table.
typedef int (*varekMethodFunc)(varekMessage* pMsg);

// One slot for each notification bit except low battery, which has none. A zeroed set has null in
// each slot, so a slot needs a test before it is called.
typedef struct tag_varekNotifyCallbackSet {
  varekModeCallback pfModeCallback;
  varekStateCallback pfStateCallback;
  varekDepthCallback pfDepthCallback;
  varekLedsCallback pfLedsCallback;
  varekAccessoryPowerCallback pfAccessoryPowerCallback;
  varekSpeedCallback pfSpeedCallback;
  varekMediumSpeedCallback pfMediumSpeedCallback;
  varekLowSpeedCallback pfLowSpeedCallback;
  varekHighSpeedCallback pfHighSpeedCallback;
  varekDeploySensitivityCallback pfDeploySensitivityCallback;
  varekDeploySensitivityRightCallback pfDeploySensitivityRightCallback;
  varekStowSensitivityCallback pfStowSensitivityCallback;
  varekStowSensitivityRightCallback pfStowSensitivityRightCallback;
  varekActiveAnchoringCallback pfActiveAnchoringCallback;
} varekNotifyCallbackSet;

// Bit numbers of the parameters in varekParamMask.
enum {
  // Numbers run from 0 to 40. From varekParamBitFcid (32) on they no longer fit a 32-bit mask, so
  // masks must stay varekParamMask wherever they are stored or passed.
  varekParamBitEnable = 0, varekParamBitLeftDepth, varekParamBitRightDepth, varekParamBitAccessoryPower,
  varekParamBitLeftAccessoryPower, varekParamBitRightAccessoryPower, varekParamBitMode, varekParamBitTarget,
  varekParamBitDesignation, varekParamBitLeftState, varekParamBitRightState, varekParamBitLedType,
  varekParamBitLedIntensity, varekParamBitPanelIntensity, varekParamBitMacAddress, varekParamBitPeerType,
  varekParamBitDeviceName, varekParamBitVersion, varekParamBitNumBytes, varekParamBitConnected, varekParamBitBattery,
  varekParamBitSerialNumber, varekParamBitPairingEvent, varekParamBitPort, varekParamBitEncryptionKey,
  varekParamBitData, varekParamBitSpeed, varekParamBitMediumSpeed, varekParamBitActiveAnchoring,
  varekParamBitLogCount, varekParamBitLogIndex, varekParamBitTransferData, varekParamBitFcid, varekParamBitValue,
  varekParamBitHeld, varekParamBitLowSpeed, varekParamBitHighSpeed, varekParamBitDeploySensitivity,
  varekParamBitStowSensitivity, varekParamBitDeploySensitivityRight, varekParamBitStowSensitivityRight
};
// The cast comes before the shift because 1 is an int, which cannot be shifted by 32 or more.
// VAREK_PARAM(33) is 0x200000000. The bit must lie in 0 to 63.
constexpr varekParamMask VAREK_PARAM(int bit) { return (varekParamMask)1 << bit; }

// The kind of reply a pending entry awaits: one a callback signature (the older generation uses
// the first ten).
typedef enum {
  // Finer than the C types: the speed values, the sensitivities, log count and software update
  // share varekValueCallback, and this number alone tells them apart.
  varekCallbackTypeUnknown = -1,
  varekCallbackTypeResult,
  varekCallbackTypeMode,
  varekCallbackTypeState,
  varekCallbackTypeDepth,
  varekCallbackTypeLeds,
  varekCallbackTypeAccessoryPower,
  varekCallbackTypeDeviceInfo,
  varekCallbackTypeSwUpdate,
  varekCallbackTypeAuthentication,
  varekCallbackTypeSpeed,
  varekCallbackTypeMediumSpeed,
  varekCallbackTypeLowSpeed,
  varekCallbackTypeHighSpeed,
  varekCallbackTypeDeploySensitivity,
  varekCallbackTypeDeploySensitivityRight,
  varekCallbackTypeStowSensitivity,
  varekCallbackTypeStowSensitivityRight,
  varekCallbackTypeActiveAnchoring,
  varekCallbackTypeLogCount,
  varekCallbackTypeReadLog,
  varekCallbackTypeFcid,
} varekCallbackType;
