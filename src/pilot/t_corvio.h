// The autopilot link task (task 62): announces the autopilot service on the unit network, takes
// the trolling motor's registration and authentication, follows its keep-alive and state into
// the autopilot settings items and carries every message to and from it. Everything here runs
// in the task's own thread unless a call says otherwise.
#pragma once

#include "corviotypes.h"
#include "gmsg.h"
#include "l_mbox.h"
#include "l_types.h"

enum : U32 {
  CORVIO_UNIT_PROTOCOL = 514,        // 0x202, sent in REGISTER_ACK
  CORVIO_SUPPORTED_FEATURES = 7,     // announced with the service
  CORVIO_SILENT_TICKS = 20,          // ticks without a status before the motor counts as lost
  CORVIO_HEADING_TICKS = 5,          // ticks without heading data before the compass counts as gone
  KX_CMD_SET_PROP = 24,
  KX_CMD_SYNC_NAVIGATION = 36,
  KX_CMD_SET_THRUST = 41,
  KX_CMD_SET_CRUISE = 42,
};

// Entry of task 62; does not return.
void T_CORVIO_vMain(void);
// The start of the task (mailbox, items, registrations, key): T_CORVIO_vMain calls it first.
void T_CORVIO_vInit(void);
// One mail of mailbox 70 (CMD_ID_GMSG_RECEIVE, CMD_ID_NEW_DATA, CMD_ID_CORVIO, ...); the caller
// disposes of the mail afterwards, except CMD_ID_SHUTDOWN, which disposes of it and ends the task.
void T_CORVIO_vHandleMail(GENERIC_MESSAGE* pMail);
// Whether a received message is dispatched: never in a 16-bit-text language; a registration
// from anywhere while no motor is found, anything else only from the registered motor's address
// (the address its connection comes from). Others are dropped with a (thinned) log line.
BOOLEAN T_CORVIO_bTakesMessage(const GMSG_INFO* pInfo);
// The 1-second tick: keep-alive supervision and the service registration.
void T_CORVIO_vTick(void);

// The link becomes found or lost.
void T_CORVIO_vHandleUnitFound(BOOLEAN bFound);
// Lost, and the connection to the motor closed; lost, the connection kept.
void T_CORVIO_vForceDisconnect(void);
void T_CORVIO_vTurnOffCorvio(void);
// The one way a message reaches the motor (or the simulated motor while it stands in). Any task.
void T_CORVIO_vSendGmsgRequest(GMSG_ID_TYPE eMsgID, const G_DATA_TYPE* pDataType, void* pMsg);
// GMSG_ID_CORVIO_COMMAND {eCmd, 0, 0}, or with parameters.
void T_CORVIO_vSendGmsgCmdNoParam(U32 eCmd);
void T_CORVIO_vSendGmsgCmd(U32 eCmd, U32 u32Param1, U32 u32Param2);

// The link state as other tasks read it (single words, no lock).
BOOLEAN T_CORVIO_bIsUnitFound(void);
BOOLEAN T_CORVIO_bIsSimulated(void);
BOOLEAN T_CORVIO_bIsStartUp(void);
U32 T_CORVIO_u32GpsPriority(void);
U16 T_CORVIO_u16RemoteSwVersion(void);
U16 T_CORVIO_u16CorvioSwVersion(void);
// The address (network order) of the motor found on the network whose authentication came from
// its registered address; 0 for none and with the simulated motor.
U32 T_CORVIO_u32LinkedMotorAddress(void);
U32 T_CORVIO_u32ProtocolVersion(void);

// Message handlers of the link (the map's entries of this module); each returns TRUE.
BOOLEAN T_CORVIO_bGmsgStatus(MBOX Mbox, GMSG_INFO* pMsgInfo, void*, void*);
BOOLEAN T_CORVIO_bGmsgAck(MBOX Mbox, GMSG_INFO* pMsgInfo, void*, void*);
BOOLEAN T_CORVIO_bGmsgCorvioRegister(MBOX Mbox, GMSG_INFO* pMsgInfo, void*, void*);
BOOLEAN T_CORVIO_bGmsgStartupMotorInit(MBOX Mbox, GMSG_INFO* pMsgInfo, void*, void*);
BOOLEAN T_CORVIO_bGmsgStartupConfigAck(MBOX Mbox, GMSG_INFO* pMsgInfo, void*, void*);
BOOLEAN T_CORVIO_bGmsgStatusReport(MBOX Mbox, GMSG_INFO* pMsgInfo, void*, void*);
BOOLEAN T_CORVIO_bGmsgExtStatus(MBOX Mbox, GMSG_INFO* pMsgInfo, void*, void*);
BOOLEAN T_CORVIO_bGmsgSwUpdate(MBOX Mbox, GMSG_INFO* pMsgInfo, void*, void*);
BOOLEAN T_CORVIO_bGmsgAuthenticate(MBOX Mbox, GMSG_INFO* pMsgInfo, void*, void*);
// The message map bound to the autopilot port (47 entries and the closing one).
const GMSG_MAP_INFO* T_CORVIO_pMsgMap(void);

// The status word answering a status report: bit 31 attached, bits 16-22 the water temperature
// in whole °F (at most 126, 127 invalid), bits 0-11 the depth in whole feet (at most 4094, 4095
// invalid).
U32 T_CORVIO_u32StatusWord(BOOLEAN bDepthValid, F32 fDepthMetres, BOOLEAN bTempValid, F32 fTempCelsius);

// Tests only: where messages to the motor and the closing of its connection go (null: the
// unit network).
typedef BOOLEAN (*T_CORVIO_SEND_FP)(const GMSG_ADDRESS* pTo, GMSG_ID_TYPE eMsgID, const G_DATA_TYPE* pDataType,
                                    void* pMsg, U64 u64Token);
typedef void (*T_CORVIO_DISCONNECT_FP)(const GMSG_ADDRESS* pTo);
void T_CORVIO_vSetLinkForTest(T_CORVIO_SEND_FP pfSend, T_CORVIO_DISCONNECT_FP pfDisconnect);
// Tests only: the link state as at the start of a run (statics cleared).
void T_CORVIO_vResetForTest(void);
