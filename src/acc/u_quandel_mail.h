// Mail of the downrigger work between tasks: the commands the Bluetooth task (mailbox M_BTNC)
// carries out on the controller and the device information it stores, each record from
// H_MEMORY_pvMalloc and freed by the task; and the networking task's own two records (mailbox
// M_QUANDEL_NETWORKING). bLocal TRUE: asked on this unit's keys (key click, confirmation box);
// FALSE: a client unit's command carried out at once.
#pragma once

#include "l_mbox.h"
#include "u_bluetooth_json.h"

typedef struct {
  GENERIC_MESSAGE hdr;
  jsonDeviceId eDeviceId;
  BOOLEAN bLocal;
} QuandelDeviceMsg;  // SET_WATER_ZERO, AUTO_UP, POWER_OFF, FORGET_DEVICE, IDENTIFY
typedef QuandelDeviceMsg QuandelSetWaterZeroMsg, QuandelAutoUpMsg, QuandelPowerOffMsg, QuandelForgetDeviceMsg,
    QuandelIdentifyMsg;
typedef struct {
  GENERIC_MESSAGE hdr;
  jsonDeviceId eDeviceId;
  BOOLEAN bUp, bPressed, bLocal;
} QuandelManualMsg;
typedef struct {
  GENERIC_MESSAGE hdr;
  jsonDeviceId eDeviceId;
  BOOLEAN bEnable, bLocal;
} QuandelCycleModeMsg;  // also BOTTOM_TRACKING
typedef QuandelCycleModeMsg QuandelBottomTrackingMsg;
typedef struct {
  GENERIC_MESSAGE hdr;
  jsonDeviceId eDeviceId;
  jsonDepthPreset eDepthPreset;
  BOOLEAN bLocal;
} QuandelDepthPresetMsg;
typedef struct {
  GENERIC_MESSAGE hdr;
  jsonDeviceInfo sDeviceInfo;
} QuandelSetDeviceInfoMsg;

// A client unit's command for the master's controller, as it travels between units.
typedef struct {
  jsonMethod eCommand;
  jsonDeviceId eTargetId;
  jsonDepthPreset eDepthPreset;
  BOOLEAN bEnable;
} QuandelNetworkCommand;
typedef struct {
  GENERIC_MESSAGE hdr;
  QuandelNetworkCommand sNetworkCommand;
} QuandelNetworkCommandMsg;  // CMD_ID_QUANDEL_NETWORKING_COMMAND
typedef struct {
  GENERIC_MESSAGE hdr;
  jsonDeviceInfo sDeviceInfo;
} QuandelNetworkDeviceInfoMsg;  // CMD_ID_QUANDEL_NETWORKING_DEVICE_INFO
