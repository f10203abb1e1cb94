// Inside the accessories library: what the two anchor protocol generations share beside their
// wire, one object per generation. The pending-reply table, the message ids, the transmit hook,
// this unit's identity, expiry and NAK routing, the sender's pattern and the handlers' delivery,
// with the differences of the generations as options. The table, the ids and the identity are
// guarded by one lock; callbacks run without it.
#pragma once

#include <mutex>

#include "anchortypes.h"

struct AnchorSideOptions {
  int nApiVer;           // what the unit writes: 2 newer, 1 older
  int nEntries;          // pending entries (at most ANCHOR_SIDE_MAX_ENTRIES)
  U32 u32Timeout;        // ticks an entry waits
  bool bWildcardId;      // an id of 0 removes an entry of any id
  bool bClearPeerOnly;   // clearing frees the given peer's entries only (else all)
  bool bExpiryFrees;     // an expired entry is freed (else it stays, called back once)
  int nNoEntryResult;    // what a NAK that finds no entry returns
};

constexpr int ANCHOR_SIDE_MAX_ENTRIES = 64;

class AnchorSide {
 public:
  explicit AnchorSide(const AnchorSideOptions& options);

  int nAdd(const varekAddress* pAddress, U32 u32MsgId, varekMethod eMethod, varekCallbackType eType, void* pfCallback,
           void* pParam, FOURCHARID fcid, BOOLEAN bOneTime);
  int nLookup(const varekAddress* pAddress, U32 u32MsgId, varekCallbackType eType, void** ppfCallback, void** ppParam,
              FOURCHARID* pfcid);
  int nRemove(const varekAddress* pAddress, U32 u32MsgId, varekCallbackType eType, FOURCHARID fcid);
  int nClear(const varekAddress* pAddress);
  int nCount(void);
  void vTick(void);
  U32 u32TakeId(void);
  void vSetHook(varekControlMsgCallback pfHook, void* pParam);
  int nTransmit(varekMessage* pMsg);
  void vSetDeviceInfo(const BD_ADDR_t* pAddr, varekPeerType ePeerType, const char* pcName, const char* pcSerial,
                      S32 nVersionX1000);
  varekDeviceInfo sDeviceInfo(void);
  void vReset(void);

  // A command of this generation: the next id, the reply filed, then the hook.
  int nSend(const varekAddress* pDest, varekMethod eMethod, varekCallbackType eType, BOOLEAN bOneTime, FOURCHARID key,
            void* pfCallback, void* pParam, const varekParams& params);
  // A response of this generation to an anchor's command (no entry filed).
  varekMessage sReply(const varekAddress* pDest, U32 u32MsgId, varekMethod eMethod, varekResultCode eResult) const;
  // A reply or notification handed to its entry's callback; a notification is a success.
  int nDeliver(varekMessage* pMsg, varekCallbackType eType);
  // A series: the closing result frees the entry before the last reply is delivered.
  int nDeliverSeries(varekMessage* pMsg, varekCallbackType eType, varekResultCode eClosing);
  int nHandleNak(varekMessage* pMsg);
  // The anchor's two commands the unit answers.
  int nAnswerDeviceInfo(varekMessage* pMsg);
  int nAnswerChallenge(varekMessage* pMsg);
  int nDeviceInfoRsp(const varekAddress* pDest, U32 u32MsgId, varekResultCode eResult, const BD_ADDR_t* pBdMacAddress,
                     varekPeerType ePeerType, const char* pDeviceName, const char* pSerialNumber, int nSoftwareVersion,
                     int nBattery, BOOLEAN bConnected, varekDesignationType eDesignation);

 private:
  struct Entry {
    varekAddress sVarekAddress;  // all zero: free
    U32 u32MsgId;
    varekMethod eVarekMethod;
    varekCallbackType eCallbackType;
    void* pfCallback;
    void* pParam;
    BOOLEAN bOneTimeCallback;
    U32 u32TimeoutTicks;  // 0: not timed
    FOURCHARID fcid;
  };
  Entry* find(const varekAddress& a, U32 id, bool anyId, varekCallbackType type, const FOURCHARID* pfcid);
  static int callTimedOut(Entry& e);

  const AnchorSideOptions options_;
  std::mutex lock_;
  Entry table_[ANCHOR_SIDE_MAX_ENTRIES];
  U32 nextId_ = 1001;
  varekControlMsgCallback hook_ = nullptr;
  void* hookParam_ = nullptr;
  varekDeviceInfo deviceInfo_;
};

// Calls a callback of kind `kind` with the message's address, id and method, the type and result
// given, the values of its parameters (for Fcid: the key given, then the value) and the context.
int ANCHOR_SIDE_nCallBack(varekCallbackType kind, void* pfCallback, varekMessage* pMsg, varekMsgType eType,
                          varekResultCode eResult, FOURCHARID fcid, void* pParam);
