// The newer anchors' command senders: each fills a command record, files the reply it awaits
// and hands the record to the transmit hook.
#include "u_bluetooth_anchor_int.h"

#include "u_anchor_params.h"

using anchor_params::One;

namespace {

// What a sender expects back, apart from the callback itself. The senders fill it by position, as
// in {method, kind, TRUE, 0}, so a change in the order of the fields must be made in each of those
// lists too.
struct Send {
  varekMethod method;
  // Selects the pending entry when the reply arrives and the signature the callback is called
  // with. It must be the kind the method has in VAREK_METHODS, as the reply handler looks under
  // that one.
  varekCallbackType kind;
  // TRUE: the first reply uses up the entry. FALSE is for subscriptions and for the replies that
  // come as a series.
  BOOLEAN oneTime;
  // The database item the entry belongs to, or 0 for commands without one.
  FOURCHARID key;
};

// Every sender in this file ends here. The value returned is that of the transmit hook and tells
// nothing of the anchor's answer, which reaches pfCallback later, or during this call if the reply
// is handled at once.
int s_send(const varekAddress* pDest, const Send& s, void* pfCallback, void* pParam, const varekParams& params)
{
  return U_BLUETOOTH_ANCHOR_rSide().nSend(pDest, s.method, s.kind, s.oneTime, s.key, pfCallback, pParam, params);
}

// For commands without parameters that get a single reply. The caller casts its callback to void*,
// so the compiler no longer checks that it fits the kind.
int s_plain(const varekAddress* pDest, varekMethod method, varekCallbackType kind, void* pfCallback, void* pParam)
{
  return s_send(pDest, {method, kind, TRUE, 0}, pfCallback, pParam, varekParams{});
}

// A subscription: enabled it stays for every notification; disabled, every entry of its kind
// (and key) for the anchor goes first and only the reply is awaited.
int s_subscribe(const varekAddress* pDest, varekMethod method, varekCallbackType kind, FOURCHARID key, BOOLEAN bEnable,
                void* pfCallback, void* pParam, varekParams params)
{
  // Each call frees one entry, so with three entries the loop runs three times and stops at the
  // fourth call, which returns -1. It must come before the send, or it would also remove the entry
  // that waits for the reply to this command. The match does not look at the method, so a getter
  // still waiting under the same kind loses its entry as well.
  if (!bEnable)
    while (U_BLUETOOTH_ANCHOR_nRemoveCallback(pDest, 0, kind, key) == 0) {
    }
  // Any nonzero bEnable goes out as TRUE.
  params.bEnable = bEnable ? TRUE : FALSE;
  // Adds the bit to those already set: nNotifyDatabaseItem comes with its item bit in the mask,
  // and a plain assignment would drop it.
  params.eVarekParamMask |= VAREK_PARAM(varekParamBitEnable);
  // The one-time flag is the reverse of bEnable: enabling files a lasting entry, disabling one
  // that goes with the reply.
  return s_send(pDest, {method, kind, (BOOLEAN)(bEnable ? FALSE : TRUE), key}, pfCallback, pParam, params);
}

// Subscriptions without a database item use key 0, the same key their entries are filed and
// removed under.
int s_notify(const varekAddress* pDest, varekMethod method, varekCallbackType kind, BOOLEAN bEnable, void* pfCallback,
             void* pParam)
{
  return s_subscribe(pDest, method, kind, 0, bEnable, pfCallback, pParam, varekParams{});
}

// Serves all the integer values through a pointer to the member to set. The caller must pass the
// bit and the field of the same parameter, as nothing here ties the two together.
int s_setInt(const varekAddress* pDest, varekMethod method, int bit, S32 varekParams::*field, S32 value,
             varekResultCallback pfCallback, void* pParam)
{
  // The record is made first and the value set after it, since One gives a whole new record.
  varekParams p = One(bit);
  p.*field = value;
  return s_send(pDest, {method, varekCallbackTypeResult, TRUE, 0}, (void*)pfCallback, pParam, p);
}

// For commands answered with a result code. Taking a varekResultCallback rather than void* lets
// the compiler check the callback against the kind before the cast removes its type.
int s_result(const varekAddress* pDest, varekMethod method, const varekParams& p, varekResultCallback pfCallback,
             void* pParam)
{
  return s_send(pDest, {method, varekCallbackTypeResult, TRUE, 0}, (void*)pfCallback, pParam, p);
}

}  // namespace

// --- Values: setter, getter, subscription.

int U_BLUETOOTH_ANCHOR_nSetVarekMode(const varekAddress* pDestAddress, varekModeType eMode, varekResultCallback pfCallback, void* pParam)
{
  // The reply brings a result and not the mode; the mode itself comes through the getter or the
  // subscription.
  return s_result(pDestAddress, varekMethodSetVarekMode, anchor_params::Mode(eMode), pfCallback, pParam);
}
// Shares its kind with the subscription below, so both take the same callback type, and disabling
// that subscription also drops a get still waiting for this anchor.
int U_BLUETOOTH_ANCHOR_nGetVarekMode(const varekAddress* pDestAddress, varekModeCallback pfCallback, void* pParam)
{
  return s_plain(pDestAddress, varekMethodGetVarekMode, varekCallbackTypeMode, (void*)pfCallback, pParam);
}
// The reply to the subscription and the later notifications are delivered under the same kind, so
// an enabled callback must be ready for both. Its context has to stay valid until the subscription
// is disabled or cleared.
int U_BLUETOOTH_ANCHOR_nNotifyVarekMode(const varekAddress* pDestAddress, BOOLEAN bEnable, varekModeCallback pfCallback, void* pParam)
{
  return s_notify(pDestAddress, varekMethodNotifyVarekMode, varekCallbackTypeMode, bEnable, (void*)pfCallback, pParam);
}

// The state can be read and watched but not set: the commands that move the anchor are further
// down, and they are answered with a result only.
int U_BLUETOOTH_ANCHOR_nGetVarekState(const varekAddress* pDestAddress, varekStateCallback pfCallback, void* pParam)
{
  return s_plain(pDestAddress, varekMethodGetVarekState, varekCallbackTypeState, (void*)pfCallback, pParam);
}
int U_BLUETOOTH_ANCHOR_nNotifyVarekState(const varekAddress* pDestAddress, BOOLEAN bEnable, varekStateCallback pfCallback, void* pParam)
{
  return s_notify(pDestAddress, varekMethodNotifyVarekState, varekCallbackTypeState, bEnable, (void*)pfCallback, pParam);
}

// Like the state, a value without a setter.
int U_BLUETOOTH_ANCHOR_nGetVarekDepth(const varekAddress* pDestAddress, varekDepthCallback pfCallback, void* pParam)
{
  return s_plain(pDestAddress, varekMethodGetVarekDepth, varekCallbackTypeDepth, (void*)pfCallback, pParam);
}
int U_BLUETOOTH_ANCHOR_nNotifyVarekDepth(const varekAddress* pDestAddress, BOOLEAN bEnable, varekDepthCallback pfCallback, void* pParam)
{
  return s_notify(pDestAddress, varekMethodNotifyVarekDepth, varekCallbackTypeDepth, bEnable, (void*)pfCallback, pParam);
}

// Type and intensity travel in one command, so a caller that wants to change one of them has to
// supply the other too.
int U_BLUETOOTH_ANCHOR_nSetVarekLeds(const varekAddress* pDestAddress, varekLedType eLedType, varekIntensityType eLedIntensity,
                                     varekResultCallback pfCallback, void* pParam)
{
  return s_result(pDestAddress, varekMethodSetVarekLeds, anchor_params::Leds(eLedType, eLedIntensity), pfCallback, pParam);
}
int U_BLUETOOTH_ANCHOR_nGetVarekLeds(const varekAddress* pDestAddress, varekLedsCallback pfCallback, void* pParam)
{
  return s_plain(pDestAddress, varekMethodGetVarekLeds, varekCallbackTypeLeds, (void*)pfCallback, pParam);
}
int U_BLUETOOTH_ANCHOR_nNotifyVarekLeds(const varekAddress* pDestAddress, BOOLEAN bEnable, varekLedsCallback pfCallback, void* pParam)
{
  return s_notify(pDestAddress, varekMethodNotifyVarekLeds, varekCallbackTypeLeds, bEnable, (void*)pfCallback, pParam);
}

// The target is part of the setter only; the getter and the subscription below name none.
int U_BLUETOOTH_ANCHOR_nSetAccessoryPower(const varekAddress* pDestAddress, varekTargetType eTarget, varekPowerType eAccessoryPower,
                                          varekResultCallback pfCallback, void* pParam)
{
  return s_result(pDestAddress, varekMethodSetAccessoryPower, anchor_params::AccessoryPower(eTarget, eAccessoryPower),
                  pfCallback, pParam);
}
int U_BLUETOOTH_ANCHOR_nGetAccessoryPower(const varekAddress* pDestAddress, varekAccessoryPowerCallback pfCallback, void* pParam)
{
  return s_plain(pDestAddress, varekMethodGetAccessoryPower, varekCallbackTypeAccessoryPower, (void*)pfCallback, pParam);
}
int U_BLUETOOTH_ANCHOR_nNotifyAccessoryPower(const varekAddress* pDestAddress, BOOLEAN bEnable,
                                             varekAccessoryPowerCallback pfCallback, void* pParam)
{
  return s_notify(pDestAddress, varekMethodNotifyAccessoryPower, varekCallbackTypeAccessoryPower, bEnable,
                  (void*)pfCallback, pParam);
}

// Does not go through s_setInt, whose member pointer is for S32 fields, while eSpeed is an
// enumeration.
int U_BLUETOOTH_ANCHOR_nSetAnchorSpeed(const varekAddress* pDestAddress, varekSpeedType eSpeed, varekResultCallback pfCallback, void* pParam)
{
  // The bit given to One must be that of the field set on the next line.
  varekParams p = One(varekParamBitSpeed);
  p.eSpeed = eSpeed;
  return s_result(pDestAddress, varekMethodSetAnchorSpeed, p, pfCallback, pParam);
}
// Reads the speed setting as an enumeration; the integer medium, low and high speeds have their
// own methods and kinds.
int U_BLUETOOTH_ANCHOR_nGetAnchorSpeed(const varekAddress* pDestAddress, varekSpeedCallback pfCallback, void* pParam)
{
  return s_plain(pDestAddress, varekMethodGetAnchorSpeed, varekCallbackTypeSpeed, (void*)pfCallback, pParam);
}
int U_BLUETOOTH_ANCHOR_nNotifyAnchorSpeed(const varekAddress* pDestAddress, BOOLEAN bEnable, varekSpeedCallback pfCallback, void* pParam)
{
  return s_notify(pDestAddress, varekMethodNotifyAnchorSpeed, varekCallbackTypeSpeed, bEnable, (void*)pfCallback, pParam);
}

// The integer values: the method of each operation follows its setter's in the method list.
#define VAREK_INT_VALUE(Name, Field, Bit, Kind)                                                                       \
  int U_BLUETOOTH_ANCHOR_nSet##Name(const varekAddress* pDestAddress, int n##Name, varekResultCallback pfCallback,    \
                                    void* pParam)                                                                    \
  {                                                                                                                  \
    return s_setInt(pDestAddress, varekMethodSet##Name, Bit, &varekParams::Field, n##Name, pfCallback, pParam);       \
  }                                                                                                                  \
  int U_BLUETOOTH_ANCHOR_nGet##Name(const varekAddress* pDestAddress, varekValueCallback pfCallback, void* pParam)    \
  {                                                                                                                  \
    return s_plain(pDestAddress, varekMethodGet##Name, Kind, (void*)pfCallback, pParam);                             \
  }                                                                                                                  \
  int U_BLUETOOTH_ANCHOR_nNotify##Name(const varekAddress* pDestAddress, BOOLEAN bEnable, varekValueCallback pfCallback, \
                                       void* pParam)                                                                 \
  {                                                                                                                  \
    return s_notify(pDestAddress, varekMethodNotify##Name, Kind, bEnable, (void*)pfCallback, pParam);                \
  }
// Each use defines the setter, getter and subscription of one value. With this line
// nSetMediumSpeed(pDest, 40, pf, p) sends varekMethodSetMediumSpeed with nMediumSpeed at 40 and
// waits for one result. The name must match the list in the header, as both sides paste it into
// the function names, and the field, bit and kind must belong to the same value. Since each value
// has its own kind, disabling the subscription to one leaves those to the others in place.
VAREK_INT_VALUE(MediumSpeed, nMediumSpeed, varekParamBitMediumSpeed, varekCallbackTypeMediumSpeed)
VAREK_INT_VALUE(LowSpeed, nLowSpeed, varekParamBitLowSpeed, varekCallbackTypeLowSpeed)
VAREK_INT_VALUE(HighSpeed, nHighSpeed, varekParamBitHighSpeed, varekCallbackTypeHighSpeed)
VAREK_INT_VALUE(DeploySensitivity, nDeploySensitivity, varekParamBitDeploySensitivity, varekCallbackTypeDeploySensitivity)
VAREK_INT_VALUE(DeploySensitivityRight, nDeploySensitivityRight, varekParamBitDeploySensitivityRight,
                varekCallbackTypeDeploySensitivityRight)
VAREK_INT_VALUE(StowSensitivity, nStowSensitivity, varekParamBitStowSensitivity, varekCallbackTypeStowSensitivity)
VAREK_INT_VALUE(StowSensitivityRight, nStowSensitivityRight, varekParamBitStowSensitivityRight,
                varekCallbackTypeStowSensitivityRight)
#undef VAREK_INT_VALUE

int U_BLUETOOTH_ANCHOR_nSetActiveAnchoring(const varekAddress* pDestAddress, varekActiveAnchoringType eActiveAnchoring,
                                           varekResultCallback pfCallback, void* pParam)
{
  // An enumeration again, so the record is filled here and not by s_setInt.
  varekParams p = One(varekParamBitActiveAnchoring);
  p.eActiveAnchoring = eActiveAnchoring;
  return s_result(pDestAddress, varekMethodSetActiveAnchoring, p, pfCallback, pParam);
}
int U_BLUETOOTH_ANCHOR_nGetActiveAnchoring(const varekAddress* pDestAddress, varekActiveAnchoringCallback pfCallback, void* pParam)
{
  return s_plain(pDestAddress, varekMethodGetActiveAnchoring, varekCallbackTypeActiveAnchoring, (void*)pfCallback, pParam);
}
// Its own kind keeps this subscription apart from that to the anchor's speed: disabling one does
// not end the other.
int U_BLUETOOTH_ANCHOR_nNotifyActiveAnchoring(const varekAddress* pDestAddress, BOOLEAN bEnable,
                                              varekActiveAnchoringCallback pfCallback, void* pParam)
{
  return s_notify(pDestAddress, varekMethodNotifyActiveAnchoring, varekCallbackTypeActiveAnchoring, bEnable,
                  (void*)pfCallback, pParam);
}

// Database items: the key goes into the pending entry, so a reply comes back with it.
int U_BLUETOOTH_ANCHOR_nSetDatabaseItem(const varekAddress* pDestAddress, FOURCHARID fcid, U32 u32Value,
                                        varekResultCallback pfCallback, void* pParam)
{
  // Two parameters travel, the item and its value, so the mask is written out with both bits
  // instead of starting from One.
  varekParams p{};
  p.eVarekParamMask = VAREK_PARAM(varekParamBitFcid) | VAREK_PARAM(varekParamBitValue);
  p.fcid = fcid;
  // The record holds a signed value. The cast keeps the bits, so 0xFFFFFFFF is stored as -1 and
  // becomes 0xFFFFFFFF again when cast back to U32.
  p.nValue = (S32)u32Value;
  // The reply to a set is a plain result, yet the entry carries the item's key and not 0 as with
  // the other setters.
  return s_send(pDestAddress, {varekMethodSetDatabaseItem, varekCallbackTypeResult, TRUE, fcid}, (void*)pfCallback, pParam, p);
}
int U_BLUETOOTH_ANCHOR_nGetDatabaseItem(const varekAddress* pDestAddress, FOURCHARID fcid, varekFcidCallback pfCallback, void* pParam)
{
  varekParams p = One(varekParamBitFcid);
  // The key is used twice: in the record it tells the anchor which item is meant, in the entry it
  // stays with the callback.
  p.fcid = fcid;
  return s_send(pDestAddress, {varekMethodGetDatabaseItem, varekCallbackTypeFcid, TRUE, fcid}, (void*)pfCallback, pParam, p);
}
int U_BLUETOOTH_ANCHOR_nNotifyDatabaseItem(const varekAddress* pDestAddress, FOURCHARID fcid, BOOLEAN bEnable,
                                           varekFcidCallback pfCallback, void* pParam)
{
  varekParams p = One(varekParamBitFcid);
  p.fcid = fcid;
  // The key goes along so that subscriptions to several items can stand side by side: disabling
  // one item removes the entries with its key and leaves the others. With key 0 here the entries
  // filed under an item's key would not be the ones asked for.
  return s_subscribe(pDestAddress, varekMethodNotifyDatabaseItem, varekCallbackTypeFcid, fcid, bEnable, (void*)pfCallback,
                     pParam, p);
}

// --- Actions.

int U_BLUETOOTH_ANCHOR_nDeployVarek(const varekAddress* pDestAddress, varekTargetType eTarget, BOOLEAN bHeld,
                                    varekResultCallback pfCallback, void* pParam)
{
  // The callback gets the result of the command. Where the anchor then stands is learnt from the
  // state and depth subscriptions, which use kinds of their own.
  return s_result(pDestAddress, varekMethodDeployVarek, anchor_params::TargetHeld(eTarget, bHeld), pfCallback, pParam);
}
// Takes the same parameters as the deploy command; the method alone tells the two apart.
int U_BLUETOOTH_ANCHOR_nRetractVarek(const varekAddress* pDestAddress, varekTargetType eTarget, BOOLEAN bHeld,
                                     varekResultCallback pfCallback, void* pParam)
{
  return s_result(pDestAddress, varekMethodRetractVarek, anchor_params::TargetHeld(eTarget, bHeld), pfCallback, pParam);
}
// Takes a target but no held flag, unlike the two movements above.
int U_BLUETOOTH_ANCHOR_nPauseVarek(const varekAddress* pDestAddress, varekTargetType eTarget, varekResultCallback pfCallback, void* pParam)
{
  return s_result(pDestAddress, varekMethodPauseVarek, anchor_params::Target(eTarget), pfCallback, pParam);
}
// The empty record does the work of s_plain, but through s_result, so the callback's type is still
// checked.
int U_BLUETOOTH_ANCHOR_nCycleVarekLeds(const varekAddress* pDestAddress, varekResultCallback pfCallback, void* pParam)
{
  return s_result(pDestAddress, varekMethodCycleVarekLeds, varekParams{}, pfCallback, pParam);
}
int U_BLUETOOTH_ANCHOR_nPairingEvent(const varekAddress* pDestAddress, varekPairingEvent ePairingEvent,
                                     varekResultCallback pfCallback, void* pParam)
{
  return s_result(pDestAddress, varekMethodPairingEvent, anchor_params::PairingEvent(ePairingEvent), pfCallback, pParam);
}
int U_BLUETOOTH_ANCHOR_nSetVarekDesignation(const varekAddress* pDestAddress, varekDesignationType eVarekDesignation,
                                            varekResultCallback pfCallback, void* pParam)
{
  return s_result(pDestAddress, varekMethodSetVarekDesignation, anchor_params::Designation(eVarekDesignation), pfCallback,
                  pParam);
}
// Names no designation, in contrast to the setter above, so the caller need not know the present
// one.
int U_BLUETOOTH_ANCHOR_nReverseVarekDesignation(const varekAddress* pDestAddress, varekResultCallback pfCallback, void* pParam)
{
  return s_result(pDestAddress, varekMethodReverseVarekDesignation, varekParams{}, pfCallback, pParam);
}
// bEnable is a value for the anchor here and not a subscription: the entry is one-time for both
// settings, and no earlier entry is removed.
int U_BLUETOOTH_ANCHOR_nSetManualMode(const varekAddress* pDestAddress, varekTargetType eTarget, BOOLEAN bEnable,
                                      varekResultCallback pfCallback, void* pParam)
{
  return s_result(pDestAddress, varekMethodSetManualMode, anchor_params::ManualMode(eTarget, bEnable), pfCallback, pParam);
}
// Two addresses are involved: pDestAddress is the anchor that gets the command, pBdMacAddress the
// device it is to forget. Entries already waiting are left alone.
int U_BLUETOOTH_ANCHOR_nForgetDevice(const varekAddress* pDestAddress, const BD_ADDR_t* pBdMacAddress,
                                     varekResultCallback pfCallback, void* pParam)
{
  return s_result(pDestAddress, varekMethodForgetDevice, anchor_params::MacAddress(pBdMacAddress), pfCallback, pParam);
}
// The entry must last, as the replies come one per device: a one-time entry would be used up by
// the first device, and the second would find none. The reply handler ends the series at
// varekResultNoMoreDevices.
int U_BLUETOOTH_ANCHOR_nGetDeviceInfo(const varekAddress* pDestAddress, varekDeviceInfoCallback pfCallback, void* pParam)
{
  return s_send(pDestAddress, {varekMethodGetDeviceInfo, varekCallbackTypeDeviceInfo, FALSE, 0}, (void*)pfCallback, pParam,
                varekParams{});
}
// Only opens the update; no block of data is sent here. The lasting entry lets the callback be
// called for each offset the anchor asks for, until varekResultUpdateComplete ends the series.
int U_BLUETOOTH_ANCHOR_nStartSwUpdate(const varekAddress* pDestAddress, varekSwUpdateCallback pfCallback, int numBytes, void* pParam)
{
  return s_send(pDestAddress, {varekMethodStartSwUpdate, varekCallbackTypeSwUpdate, FALSE, 0}, (void*)pfCallback, pParam,
                anchor_params::NumBytes(numBytes));
}
// Both port commands are answered with a device's data under the same kind as nGetDeviceInfo, but
// with a single reply, hence a one-time entry. The message id keeps such a reply apart from a
// device list still running for the same anchor.
static int s_port(const varekAddress* pDest, varekMethod method, int nPort, varekDeviceInfoCallback pfCallback, void* pParam)
{
  return s_send(pDest, {method, varekCallbackTypeDeviceInfo, TRUE, 0}, (void*)pfCallback, pParam, anchor_params::Port(nPort));
}
int U_BLUETOOTH_ANCHOR_nQueryPort(const varekAddress* pDestAddress, int nPort, varekDeviceInfoCallback pfCallback, void* pParam)
{
  return s_port(pDestAddress, varekMethodQueryPort, nPort, pfCallback, pParam);
}
int U_BLUETOOTH_ANCHOR_nDisconnectPort(const varekAddress* pDestAddress, int nPort, varekDeviceInfoCallback pfCallback, void* pParam)
{
  return s_port(pDestAddress, varekMethodDisconnectPort, nPort, pfCallback, pParam);
}
// This is the unit challenging the anchor. The same method also comes the other way, as a command
// from the anchor, and is then answered by nHandleAuthChallengeCmd without an entry in the table.
int U_BLUETOOTH_ANCHOR_nSendAuthenticationCommand(const varekAddress* pDestAddress, varekAuthenticationCallback pfCallback,
                                                  int key, U64 challenge, void* pParam)
{
  return s_send(pDestAddress, {varekMethodAuthChallenge, varekCallbackTypeAuthentication, TRUE, 0}, (void*)pfCallback, pParam,
                anchor_params::Challenge(key, challenge));
}
// The name lacks the ANCHOR part of the other senders; the header declares it in the same way, so
// the two must change together.
int U_BLUETOOTH_nConnectToFactoryTest(const varekAddress* pDestAddress, varekResultCallback pfCallback, void* pParam)
{
  return s_result(pDestAddress, varekMethodConnectToFactoryTest, varekParams{}, pfCallback, pParam);
}
// One reply under a kind of its own, apart from the series that nReadLog opens.
int U_BLUETOOTH_ANCHOR_nGetLogCount(const varekAddress* pDestAddress, varekLogCountCallback pfCallback, void* pParam)
{
  return s_plain(pDestAddress, varekMethodGetLogCount, varekCallbackTypeLogCount, (void*)pfCallback, pParam);
}
// One call can bring many replies: the entry lasts while they succeed, and the first other result
// is still delivered and then ends the series. The log bytes are freed as soon as the callback
// returns, so a callback that needs them later must copy them.
int U_BLUETOOTH_ANCHOR_nReadLog(const varekAddress* pDestAddress, int nLogIndex, varekReadLogCallback pfCallback, void* pParam)
{
  varekParams p = One(varekParamBitLogIndex);
  p.nLogIndex = nLogIndex;
  return s_send(pDestAddress, {varekMethodReadLog, varekCallbackTypeReadLog, FALSE, 0}, (void*)pfCallback, pParam, p);
}
// Leaves a log read that is still waiting in the table, as its entry has another kind.
int U_BLUETOOTH_ANCHOR_nEraseLogs(const varekAddress* pDestAddress, varekResultCallback pfCallback, void* pParam)
{
  return s_result(pDestAddress, varekMethodEraseLogs, varekParams{}, pfCallback, pParam);
}
// Resets the anchor and nothing on this side: the pending table, the ids and the hook stay as they
// are.
int U_BLUETOOTH_ANCHOR_nResetFactoryDefaults(const varekAddress* pDestAddress, varekResultCallback pfCallback, void* pParam)
{
  return s_result(pDestAddress, varekMethodResetFactoryDefaults, varekParams{}, pfCallback, pParam);
}

// --- Notifications: this unit never sends any.

int U_BLUETOOTH_ANCHOR_nSendVarekModeNotification(const varekAddress*, varekModeType) { return -1; }
// The parameters have no names because none is read. The result is the same -1 a sender gives
// without a hook, so a caller cannot tell the two apart by it.
int U_BLUETOOTH_ANCHOR_nSendVarekStateNotification(const varekAddress*, varekStateType, varekStateType) { return -1; }
int U_BLUETOOTH_ANCHOR_nSendVarekDepthNotification(const varekAddress*, int, int) { return -1; }
int U_BLUETOOTH_ANCHOR_nSendVarekLedsNotification(const varekAddress*, varekLedType, varekIntensityType, varekIntensityType)
{
  return -1;
}
int U_BLUETOOTH_ANCHOR_nSendAccessoryPowerNotification(const varekAddress*, varekPowerType, varekPowerType) { return -1; }
int U_BLUETOOTH_ANCHOR_nSendAnchorSpeedNotification(const varekAddress*, varekSpeedType) { return -1; }
int U_BLUETOOTH_ANCHOR_nSendMediumSpeedNotification(const varekAddress*, int) { return -1; }
int U_BLUETOOTH_ANCHOR_nSendLowSpeedNotification(const varekAddress*, int) { return -1; }
int U_BLUETOOTH_ANCHOR_nSendHighSpeedNotification(const varekAddress*, int) { return -1; }
int U_BLUETOOTH_ANCHOR_nSendDeploySensitivityNotification(const varekAddress*, int) { return -1; }
int U_BLUETOOTH_ANCHOR_nSendDeploySensitivityRightNotification(const varekAddress*, int) { return -1; }
int U_BLUETOOTH_ANCHOR_nSendStowSensitivityNotification(const varekAddress*, int) { return -1; }
int U_BLUETOOTH_ANCHOR_nSendStowSensitivityRightNotification(const varekAddress*, int) { return -1; }
int U_BLUETOOTH_ANCHOR_nSendActiveAnchoringNotification(const varekAddress*, varekActiveAnchoringType) { return -1; }
// Notifications pass in one direction, from the anchor to this unit, where the dispatch table
// hands them to the entries filed by the subscriptions above.
int U_BLUETOOTH_ANCHOR_nSendDatabaseItemNotification(const varekAddress*, FOURCHARID, U32) { return -1; }
