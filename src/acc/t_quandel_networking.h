// The downrigger networking task (task 72, mailbox M_QUANDEL_NETWORKING under 'TOPN'): the unit
// paired with the downrigger controller is master on 51010 and sends every downrigger item, the
// device information and the connection flag ('OBCR') to its registered clients, applies their
// setting changes and carries out their commands; a unit that finds a master elsewhere is its
// client on 51011 and hands its commands to the master instead of a Bluetooth link. A role
// timer (1 s, then every 5 s, from CMD_ID_RUN_SYSTEM) decides the role.
//
// The unit network has no authentication: the master takes items and commands only from the
// clients it has registered (checked against the connection's real peer), a client only from
// its master; the rest is dropped and logged once per sender.
#pragma once

#include "u_acc_net.h"
#include "u_quandel_mail.h"

enum : GMSG_ID_TYPE {
  GMSG_ID_QUANDEL_DB_ITEM = 0x001D0005,
  GMSG_ID_QUANDEL_DEVICE_INFO = 0x001D0006,
  GMSG_ID_QUANDEL_REGISTER_DB_ITEMS = 0x001D0007,
  GMSG_ID_QUANDEL_NETWORK_COMMAND = 0x001D0008,
};
enum : U16 { QUANDEL_MASTER_PORT = 51010, QUANDEL_CLIENT_PORT = 51011 };

typedef enum {
  QuandelNetworkingModeInit = 0,
  QuandelNetworkingModeServer = 1,
  QuandelNetworkingModeClient = 2
} QuandelNetworkingMode;

typedef struct {
  FOURCHARID FourCharId;
  U32 u32Value;  // raw bits, a float by its bits
} QuandelDbItem;
typedef struct {
  U32 registerFlag;   // 1 register, 0 leave
  U32 u32MacAddress;  // the client's 'SMAC'
} QuandelRegisterDbItems;

extern const G_DATA_TYPE DT_QUANDEL_DB_ITEM;
extern const G_DATA_TYPE DT_QUANDEL_DEVICE_INFO;
extern const G_DATA_TYPE DT_QUANDEL_REGISTER_DB_ITEMS;
extern const G_DATA_TYPE DT_QUANDEL_NETWORK_COMMAND;

void T_QUANDEL_NETWORKING_vMain(void);

// The control profile's networking callbacks (the Bluetooth task's thread): mail to the task.
int T_QUANDEL_NETWORKING_nNetworkingCommandCallback(jsonMethod eCommand, jsonDeviceId eTarget, jsonDepthPreset ePreset,
                                                    BOOLEAN bEnable);
int T_QUANDEL_NETWORKING_nNetworkingDeviceInfoCallback(jsonDeviceInfo* pInfo);
// Creates 'OBCR' (0) and follows 'OBCL' and the 24 alarm-message flags.
void T_QUANDEL_NETWORKING_vSetDefaults(void);

BOOLEAN T_QUANDEL_NETWORKING_bHandleDbItem(MBOX Mailbox, GMSG_INFO* pMsgInfo, void* pvParam1, void* pvParam2);
BOOLEAN T_QUANDEL_NETWORKING_bHandleDeviceInfo(MBOX Mailbox, GMSG_INFO* pMsgInfo, void* pvParam1, void* pvParam2);
BOOLEAN T_QUANDEL_NETWORKING_bHandleRegisterDbItems(MBOX Mailbox, GMSG_INFO* pMsgInfo, void* pvParam1, void* pvParam2);
BOOLEAN T_QUANDEL_NETWORKING_bHandleNetworkCommand(MBOX Mailbox, GMSG_INFO* pMsgInfo, void* pvParam1, void* pvParam2);

// A downrigger alarm item 'OA'x'n' or its acknowledge item 'YA'x'n' (x one of the six alarm
// families C, L, M, P, S, V; n 1..4): TRUE with the family letter, whether it is the
// acknowledgement and the downrigger index 0..3; any other key: FALSE, the outputs left alone.
// Any output may be nullptr.
BOOLEAN T_QUANDEL_NETWORKING_bPellorAlarmKey(FOURCHARID fcid, char* pcFamily, BOOLEAN* pbAck, int* pnIndex);

// ---- the task's steps, for tests and benchmarks
void T_QUANDEL_NETWORKING_vStart(void);  // callbacks and defaults, no timer
void T_QUANDEL_NETWORKING_vTick(void);
void T_QUANDEL_NETWORKING_vHandleMail(GENERIC_MESSAGE* pMail);  // the caller frees it
void T_QUANDEL_NETWORKING_vSetNetForTest(const U_ACC_NET* pNet);
void T_QUANDEL_NETWORKING_vResetForTest(void);
QuandelNetworkingMode T_QUANDEL_NETWORKING_eMode(void);
int T_QUANDEL_NETWORKING_nClientsForTest(GMSG_ADDRESS* pAddresses, int nMax);
