// The anchor networking task (task 71, mailbox M_VAREK_NETWORKING under 'TBTN'): the unit whose
// own Bluetooth link to the anchors is up ('IBTT') is master, advertised as varekMaster and
// listening on 51008; every other unit that finds it is a client on 51009, registers, receives
// the shared anchor items, states and device list, and from then on every change goes both ways
// through the master. A heartbeat every tick (5 s) keeps the clients' master alive.
//
// The unit network has no authentication: the master takes changes, forget requests and items
// only from clients it has recorded (by the address they registered from, checked against the
// connection's real peer), a client only from its discovered master; the rest is dropped and
// logged once per sender.
#pragma once

#include "anchortypes.h"
#include "h_database.h"
#include "u_acc_net.h"
#include "u_varek_dialog.h"

enum : GMSG_ID_TYPE {
  GMSG_ID_VAREK_NETWORKING_SETTING_CHANGE = 0x001D0001,
  GMSG_ID_VAREK_NETWORKING_DEVICE_INFO = 0x001D0002,
  GMSG_ID_VAREK_REQUEST_DATA = 0x001D0003,
  GMSG_ID_VAREK_NETWORKING_FORGET_DEVICE = 0x001D0004,
};
enum : U16 { VAREK_MASTER_PORT = 51008, VAREK_CLIENT_PORT = 51009 };
enum { VAREK_MAX_CLIENTS = 20, VAREK_HEARTBEAT_TICKS = 3 };

typedef struct tag_VAREK_SETTING_CHANGE {
  CMD_ID Cmd;  // CMD_ID_VAREK_NETWORKING_SETTING_CHANGE
  FOURCHARID FourCharId;  // a shared item, or 'ITHB' for the heartbeat
  DB_DATA_TYPE dbValue;   // a float by its bits, a Boolean in the low byte
  BOOLEAN bValid;
} VAREK_SETTING_CHANGE;

typedef struct tag_VAREK_DEVICE_INFO {
  CMD_ID Cmd;  // CMD_ID_VAREK_NETWORKING_DEVICE_INFO, or _FORGET_DEVICE for a forget request
  varekDeviceInfo DeviceInfo;
  BOOLEAN bMasterDevice;
} VAREK_DEVICE_INFO;

typedef struct tag_varekRequestDataType {
  U32 registerFlag;   // 1 register, 0 unregister
  U32 u32MacAddress;  // the sender's 'SMAC'
} varekRequestDataType;

extern const G_DATA_TYPE DT_VAREK_NETWORKING_SETTING_CHANGE;
extern const G_DATA_TYPE DT_VAREK_NETWORKING_DEVICE_INFO;
extern const G_DATA_TYPE DT_VAREK_REQUEST_DATA;

void T_VAREK_NETWORKING_vMain(void);

// ---- called by the Bluetooth task (its own thread)
// TRUE while this unit's own anchor link is up (the task's mirror of 'IBTT').
BOOLEAN T_VAREK_NETWORKING_bIsMaster(void);
// On the master, one device record (copied) to every recorded client; a record of peer type -1
// tells the clients to empty their lists.
void T_VAREK_NETWORKING_vBroadcastDeviceInfo(const varekDeviceInfo* pDevice, BOOLEAN bMasterDevice);
// On a client, asks the master to forget the device of a device-list entry.
void T_VAREK_NETWORKING_vSendForgetDeviceToMaster(const VAREK_DEVICE_ITEM* pDevice);

// ---- the message map's handlers (the task's thread); each returns TRUE
BOOLEAN T_VAREK_NETWORKING_bHandleSettingChange(MBOX Mailbox, GMSG_INFO* pMsgInfo, void* pvParam1, void* pvParam2);
BOOLEAN T_VAREK_NETWORKING_bHandleDeviceInfo(MBOX Mailbox, GMSG_INFO* pMsgInfo, void* pvParam1, void* pvParam2);
BOOLEAN T_VAREK_NETWORKING_bHandleNewRegisterRequest(MBOX Mailbox, GMSG_INFO* pMsgInfo, void* pvParam1, void* pvParam2);
BOOLEAN T_VAREK_NETWORKING_bHandleForgetDevice(MBOX Mailbox, GMSG_INFO* pMsgInfo, void* pvParam1, void* pvParam2);

// ---- the task's steps, for tests and benchmarks
// The start without the loop: the subscriptions, both interfaces down, the service updated.
void T_VAREK_NETWORKING_vStart(void);
void T_VAREK_NETWORKING_vTick(void);
// One mail of the task's mailbox (the caller frees it).
void T_VAREK_NETWORKING_vHandleMail(GENERIC_MESSAGE* pMail);
void T_VAREK_NETWORKING_vSetNetForTest(const U_ACC_NET* pNet);
// Everything back as at power-up (no interface, no client, mirrors at their start values).
void T_VAREK_NETWORKING_vResetForTest(void);
// The recorded clients' addresses (the master's table), in slot order.
int T_VAREK_NETWORKING_nClientsForTest(GMSG_ADDRESS* pAddresses, U32* pu32Macs, int nMax);
BOOLEAN T_VAREK_NETWORKING_bClientInterfaceUpForTest(void);
BOOLEAN T_VAREK_NETWORKING_bMasterInterfaceUpForTest(void);
U32 T_VAREK_NETWORKING_u32HeartbeatForTest(void);
