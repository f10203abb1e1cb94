// The Ethernet task (task 40, mailbox M_ETHERNET published under 'TETH'): it follows the
// network's events (interface and address state, 'IEIF' and 'IERD', and the network alarms),
// rewrites the interface file when the address set-up is saved, keeps this unit's offers in
// step with the settings that describe its hardware, and sets the network defaults (also on a
// reset to factory settings).
#pragma once

#include "l_mbox.h"
#include "l_sema.h"
#include "l_types.h"
#include "t_startup_edit.h"

typedef enum {
  ETHERNET_EVENT_DHCP_UP = 1,
  ETHERNET_EVENT_DHCP_DOWN = 2,
  ETHERNET_EVENT_ADDRESS_READY = 3,
  ETHERNET_EVENT_ADDRESS_DOWN = 4,
  ETHERNET_EVENT_DHCP_ERROR = 5,
  ETHERNET_EVENT_IP_CONFLICT = 6,
  ETHERNET_EVENT_MAC_CONFLICT = 7,
  ETHERNET_EVENT_SETUP_ERROR = 8,
  ETHERNET_EVENT_CONNECTION_FAULT = 9,
  ETHERNET_EVENT_FATAL_ERROR = 10,
  ETHERNET_EVENT_NETLINK_UP = 11,
  ETHERNET_EVENT_NETLINK_DOWN = 12,
  MAX_ETHERNET_EVENT = 13,
} ETHERNET_EVENT;

// CMD_ID_ETHERNET_EVENT.
typedef struct {
  GENERIC_MESSAGE header;
  U32 eEvent;  // ETHERNET_EVENT
} MSG_ETHERNET_EVENT;

// CMD_ID_SAVE_IP_SETUP (MSG_SAVE_IP_SETUP, sent by the start-up address editor): the address
// set-up as dotted texts (bChanged and bDynamic are not used: 'SIPD' decides).
enum { T_ETHERNET_ADDRESS_TEXT_BYTES = T_STARTUP_EDIT_ADDRESS_TEXT_BYTES };

// Task entry; returns only in ice-fishing mode (Ethernet off), after "/sbin/ifdown eth0".
void T_ETHERNET_vMain(void);
// The task's start-up before its loop; FALSE when the task is to end (ice-fishing mode).
BOOLEAN T_ETHERNET_bStart(void);
// One mail of the task's mailbox (the caller frees it).
void T_ETHERNET_vHandleMail(GENERIC_MESSAGE* pMail);
// One wake-up of the loop: the mailbox or the first-boot detect timer.
void T_ETHERNET_vHandleSemaphore(SEMA sema);
// The network defaults; bForceFactoryDefaults on a reset to factory settings.
void T_ETHERNET_vSetDefaults(BOOLEAN bForceFactoryDefaults);
// How long the start-up waits for the temperature task (a test shortens it).
void T_ETHERNET_vSetTemperatureWaitForTest(U32 u32Seconds);
