// The downrigger control profile's events and callbacks, shared with the Bluetooth layer that
// reports scans, links and received bytes through them.
#pragma once

#include "u_bluetooth_json.h"

typedef enum {
  QuandelEventInitUnpaired, QuandelEventInitPaired, QuandelEventConnectAsClient, QuandelEventConnectAsClientFailed,
  QuandelEventDisconnectAsClient, QuandelEventDisconnectAsClientFailed, QuandelEventStartScan, QuandelEventScanError,
  QuandelEventScanStopped, QuandelEventScanFound, QuandelEventConnectToMaster, QuandelEventConnectionFailed,
  QuandelEventConnected, QuandelEventAuthorized, QuandelEventData, QuandelEventDisconnected, QuandelEventForgotten,
  QuandelEventManualUpDown, QuandelEventCycleMode, QuandelEventBottomTracking, QuandelEventOpMode, QuandelEventDeviceInfo,
  QuandelEventLabelChanged, QuandelEventSoftwareUpdate, QuandelEventSoftwareUpdateSuccess, QuandelEventSoftwareUpdateFailure
} QuandelEvent;

typedef struct {
  BD_ADDR_t bdAddress;
} QuandelEventScanFoundParams;

typedef struct {
  char* pcData;
  int nSize;
} QuandelEventDataParams;

typedef union {
  QuandelEventScanFoundParams* pScanFoundParams;
  QuandelEventDataParams* pDataParams;
  void* pVoidParams;
} QuandelEventParams;

typedef void (*QuandelEventCallback)(QuandelEvent eEvent, QuandelEventParams* pParams);
