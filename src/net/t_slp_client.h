// The service-discovery client (task 49, mailbox M_SLPCLIENT): announces this unit's services on
// the unit network, searches one service type a second, turns each completed search cycle into
// the global service directory and the differences of two cycles into the network-source
// offers, and watches the units registered as clients of this unit's data.
#pragma once

#include <string>

#include "gmsg_address.h"
#include "l_mbox.h"
#include "l_types.h"
#include "u_service_directory.h"

// The service types of the system, with their names and ports.
typedef enum {
  SERVICE_SONAR_CHIRP = 0,
  SERVICE_SONAR_CHIRP_DI = 1,
  SERVICE_SONAR_CHIRP_SI = 2,
  SERVICE_SONAR_360 = 3,
  SERVICE_GPS = 4,
  SERVICE_TEMPERATURE = 5,
  SERVICE_NAVIGATION = 6,
  SERVICE_CLIENT = 7,
  SERVICE_RADAR_MASTER = 8,
  SERVICE_VAREK_MASTER = 9,
  SERVICE_QUANDEL_MASTER = 10,
  SERVICE_TYPE_COUNT = 11,
} MyServiceTypes;
extern const char* const serviceNames[SERVICE_TYPE_COUNT];
extern const char* const serviceNamesFull[SERVICE_TYPE_COUNT];
extern const U32 servicePorts[SERVICE_TYPE_COUNT];
// The three older sonar types, still searched and withdrawn ("sonar2DStream" ...).
extern const char* const olderSonarNames[3];

// CMD_ID_NETWORK_REGISTER_4DATA: a consumer task is asked to register with (or withdraw from)
// another unit's data server.
typedef struct {
  GENERIC_MESSAGE header;
  BOOLEAN bRegister;
  U32 ip;    // first octet in the least significant byte
  U32 port;
  U32 userData;       // the consumer's own (temperature: bit 0 the server's sensor, / 64 the channel)
  U32 userDataLocal;
} NETWORK_REGISTER_4DATA_MESSAGE;

// The consumers' answers to a register mail (CMD_ID_NETWORK_SERVER_CONNECT_MESSAGE,
// CMD_ID_NETWORK_SERVER_CONNECTION_LOST_MESSAGE, CMD_ID_NETWORK_SERVER_CONNECTION_SUCCESS_MESSAGE).
typedef enum : U32 {
  CONNECTION_LOST_NOT_FOUND = 1,
  CONNECTION_LOST_REG_FAILED = 2,
  CONNECTION_LOST_TIMEOUT = 3,
  CONNECTION_LOST_DISCONNECT = 4
} CONNECTION_LOST_REASON;
enum : U32 { CONNECTION_SUCCESS_REG_SUCCESS = 1 };

typedef struct {
  GENERIC_MESSAGE header;  // CMD_ID_NETWORK_SERVER_CONNECT_MESSAGE
  GMSG_ADDRESS sServerAddress;
  U32 eService;  // the selector entry
} NETWORK_SERVER_CONNECT_MESSAGE;

typedef struct {
  GENERIC_MESSAGE header;  // CMD_ID_NETWORK_SERVER_CONNECTION_LOST_MESSAGE
  U32 u32SourceEnum;       // the entry's "not found" or "lost" dialog
  GMSG_ADDRESS sServerAddress;
  CONNECTION_LOST_REASON eConnectionLostReason;
} NETWORK_SERVER_CONNECTION_LOST_MESSAGE;

typedef struct {
  GENERIC_MESSAGE header;  // CMD_ID_NETWORK_SERVER_CONNECTION_SUCCESS_MESSAGE
  U32 eServiceSel;
  GMSG_ADDRESS sServerAddress;
  U32 eConnectionReason;
} NETWORK_SERVER_CONNECTION_SUCCESS_MESSAGE;

// This unit's device-name id (a build constant, 119); the unit serving the 360 picture.
U32 T_SLP_CLIENT_u32GetDeviceModelNameEnum(void);
U32 T_SLP_CLIENT_u32GetSweepingMac(void);

// ---- Attribute lists of this unit's services ----

// The leading attributes every list carries: "(unitname=..),(modelstring=..),(unitmodel=..)"
// with "(m2=..)" for ids of 70 and above. Values are escaped.
std::string T_SLP_CLIENT_sCommonHead(const char* pcName, const char* pcModelText, U32 u32Model);
// The GPS fix attribute of a receiver's position-fix indication: 0 -> 1, 1 -> 5, above -> 4.
U32 getGPSFixType(U32 u32Indication);

// ---- Offers from discovery ----

// Applies a directory of appeared (TRUE) or vanished (FALSE) attribute lists to the source lists.
void T_SLP_CLIENT_vUpdateMenus(const ServiceDirectoryType* pDirectory, BOOLEAN bAddItems);
// The transducer of the sonar server at that address and port for a sonar selector entry, as
// its attribute list gives it (0 when none is listed); sets the kind's CHIRP capability item
// (CHIRP mode off when only the older service is listed). Its "transducer-beams" (0: none).
U32 T_SLP_CLIENT_u32GetTransducerFromServerIP(U32 u32ServerIP, U32 u32ServerPort, U32 u32MapIndex);
U32 T_SLP_CLIENT_u32GetSupportedBeams(U32 u32ServerIP, U32 u32ServerPort, U32 u32MapIndex);
// Navigation sharing: while this unit shares, asks the navigation task to register with (TRUE)
// or leave (FALSE) the navigation server of every other unit in the directory that shares.
void T_SLP_CLIENT_vUpdateNavigationSharing(const ServiceDirectoryType* pDirectory, BOOLEAN bAddItems);
// The task's view: navigation sharing on ('SEND'), the network up.
BOOLEAN T_SLP_CLIENT_bNavigationSharing(void);
BOOLEAN T_SLP_CLIENT_bNetworkIsUp(void);
// TRUE when the alias interface "eth0:serv" has an address: this unit is wired to the pulse
// radar and runs its server. Stores the address (first octet in the lowest byte).
BOOLEAN T_SLP_CLIENT_bIsRadarMaster(U32* pu32Address);
// The offering unit of a list: the low three bytes of "macaddress" (either letter case) with
// the instance bits in the top byte; FALSE (instance bits only) when the MAC does not parse.
BOOLEAN T_SLP_CLIENT_bUnitId(const char* pcList, U32 u32InstanceBits, U32* pu32Id);

// ---- Client monitor ----

enum { SLP_CLIENT_MONITOR_RECORDS = 10, SLP_CLIENT_MONITOR_USED = 9, SLP_CLIENT_TIMEOUT_MS = 40000 };
// Stamps the client records from the global directory, then reports every client silent for
// more than 40 s to M_PING, M_WTEMP and M_NMEA (in that order) once.
void T_SLP_CLIENT_vUpdateClients(void);
U32 T_SLP_CLIENT_u32ClientRecordsUsed(void);
// Forgets every record (start-up and tests).
void T_SLP_CLIENT_vResetClients(void);
// The task's millisecond clock, of the client monitor and the connections (NULL: the
// free-running clock).
void T_SLP_CLIENT_vSetClockForTest(U32 (*pfnNowMs)(void));
U32 T_SLP_CLIENT_u32NowMs(void);

// ---- The task ----

// One poll tick (the task's one-second timer); the task's mail.
void T_SLP_CLIENT_vPollTick(void);
// One registration pass: announces or withdraws each of this unit's services as its condition
// now holds; TRUE when every registration the pass needed succeeded.
BOOLEAN T_SLP_CLIENT_registerAllServices(void);
// Withdraws every registered service (shutdown).
void T_SLP_CLIENT_unregisterAllServices(void);
// Announces this unit as the anchor master while an anchor is connected to it by Bluetooth
// ('IBTT'), or withdraws it; called by the tasks that change the anchor's connection.
void T_SLP_CLIENT_vUpdateVarekService(void);
void T_SLP_CLIENT_vMain(void);
