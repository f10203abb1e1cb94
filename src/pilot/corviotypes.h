// Message ids and bodies of the autopilot link that several modules share, and their descriptors.
// Every structure travels as its version word (1) and its fields, little-endian, unpadded.
#pragma once

#include "datatype.h"
#include "gmsg.h"
#include "l_types.h"
#include "u_kxcrypt.h"

// The link's message ids: message class 28 in the upper 16 bits.
enum : GMSG_ID_TYPE {
  GMSG_ID_CORVIO_REGISTER = 0x1C0001,
  GMSG_ID_CORVIO_REGISTER_ACK = 0x1C0002,
  GMSG_ID_CORVIO_QUERY_TRAILIXS = 0x1C0005,
  GMSG_ID_CORVIO_GET_TRAILIX_DATA = 0x1C0009,
  GMSG_ID_CORVIO_GET_WAYPOINTS = 0x1C0017,
  GMSG_ID_CORVIO_QUERY_WAYPOINTS = 0x1C0015,
  GMSG_ID_CORVIO_STATUS_REPORT = 0x1C0022,
  GMSG_ID_CORVIO_STATUS_ACK = 0x1C0023,
  GMSG_ID_CORVIO_ACK = 0x1C0025,
  GMSG_ID_CORVIO_STATUS_CHANGE = 0x1C0026,
  GMSG_ID_CORVIO_COMMAND = 0x1C0027,
  GMSG_ID_CORVIO_SWUPDATE = 0x1C0029,
  GMSG_ID_CORVIO_OPERATION_STATUS = 0x1C002A,
  GMSG_ID_CORVIO_UPLOAD_TRAILIX = 0x1C002E,
  GMSG_ID_CORVIO_START_UPLOAD_ACK = 0x1C0030,
  GMSG_ID_CORVIO_GET_WAYPOINT_DATA = 0x1C0031,
  GMSG_ID_CORVIO_DELETE_TRAILIX_ACK = 0x1C0035,
  GMSG_ID_CORVIO_DELETE_WAYPT_ACK = 0x1C0037,
  GMSG_ID_CORVIO_CONFIG_ITEM = 0x1C003C,
  GMSG_ID_CORVIO_CONFIG_LIST = 0x1C003D,
  GMSG_ID_CORVIO_AUTH = 0x1C003E,
  GMSG_ID_CORVIO_STARTUP_CONFIG = 0x1C0045,
  GMSG_ID_CORVIO_STARTUPCONFIG_ACK = 0x1C0046,
  GMSG_ID_CORVIO_MARKFOR_UID_ACK = 0x1C0048,
  GMSG_ID_CRVO_U_STORE_WAYPOINT = 0x1C004B,
  GMSG_ID_CRVO_U_STORE_WP_ACK = 0x1C004C,
  GMSG_ID_CRVO_U_START_ANCHORIX = 0x1C004D,
  GMSG_ID_CRVO_U_GOTO_ANCHORIX = 0x1C004E,
  GMSG_ID_CRVO_U_GOTO_WAYPOINT = 0x1C004F,
  GMSG_ID_CRVO_U_UPLOAD_WAYPT = 0x1C0050,
  GMSG_ID_CRVO_U_ROUTE_ADD = 0x1C0051,
  GMSG_ID_CRVO_U_DELETE_WAYPOINT = 0x1C0052,
  GMSG_ID_CRVO_U_STORE_TRAILIX = 0x1C0054,
  GMSG_ID_CRVO_U_STORE_TRAILIX_ACK = 0x1C0055,
  GMSG_ID_CRVO_U_FOLLOW_TRAILIX = 0x1C0056,
  GMSG_ID_CRVO_U_FOLLOW_TRAILIX_ACK = 0x1C0057,
  GMSG_ID_CRVO_U_START_RECORDING = 0x1C0058,
  GMSG_ID_CRVO_U_DELETE_TRAILIX = 0x1C0059,
  GMSG_ID_CRVO_U_FOLLOW_CONTOUR = 0x1C005A,
  GMSG_ID_CRVO_U_UPDATE_CONTOUR = 0x1C005B,
  GMSG_ID_CRVO_U_FOLLOW_ROUTE = 0x1C005E,
  GMSG_ID_CRVO_U_UPDATE_ROUTE = 0x1C005F,
  GMSG_ID_CRVO_U_NAME_CHANGE = 0x1C0060,
  GMSG_ID_CRVO_U_UPDATE_WAYPOINT = 0x1C0061,
  GMSG_ID_CRVO_MOTOR_INIT = 0x1C0064,
  GMSG_ID_CRVO_MOTORINIT_ACK = 0x1C0065,
  GMSG_ID_CORVIO_EXT_STATUS = 0x1C0066,
  GMSG_ID_CORVIO_EXT_STATUS_ACK = 0x1C0067,
  GMSG_ID_CRVO_PATTERN_MODE = 0x1C0068,
  GMSG_ID_CRVO_GPS_DATA = 0x1C0069,
  GMSG_ID_CRVO_HDG_DATA = 0x1C006A,
  GMSG_ID_CORVIO_SCREENSHOT = 0x1C4001,
};

// The body of GMSG_ID_CORVIO_COMMAND, both ways: a CORVIO_CMD number and two parameters.
typedef struct {
  U32 u32Command;
  U32 u32CmdParam1;
  U32 u32CmdParam2;
} GMSG_CORVIO_CMD;

// GMSG_ID_CORVIO_REGISTER: the motor's link protocol version (its upper 16 bits count) and the
// TCP port on which it takes messages.
typedef struct {
  U32 u32version;
  U32 u32tcpPort;
} GMSG_CORVIO_REGISTER;

typedef enum {
  CORVIO_SWUPD_HAVE_VERSION = 0,
  CORVIO_SWUPD_LOAD_FILE = 1,
  CORVIO_SWUPD_ACK = 2,
  CORVIO_SWUPD_NAK = 3,
  CORVIO_SWUPD_ERROR = 4,
} CORVIO_SWUPD_CMD;

// GMSG_ID_CORVIO_SWUPDATE: a version query (0xFFFF) or answer of file 'C' (the controller) or
// 'R' (the hand remote).
typedef struct {
  U8 u8SubCmd;  // CORVIO_SWUPD_CMD
  U8 u8FileId;
  U16 u16Version;
} GMSG_CORVIO_SWUPD;

// One item of a configuration list: a four-character key or an item number, and its value.
typedef struct {
  U32 tConfigId;
  U32 u32ConfigValu;
} GMSG_CORVIO_DBCONFIG;

// A configuration list; daConfigItems holds GMSG_CORVIO_DBCONFIG records.
typedef struct {
  U32 u32TimeStamp;
  U32 nNumberConfig;
  G_DYNAMIC_ARRAY daConfigItems;
} GMSG_CORVIO_CFGLIST;

// GMSG_ID_CORVIO_STATUS_REPORT.
typedef struct {
  U8 u8CurentMode;
  U8 u8CcFlags;
  U8 u8ApFlags;
  U8 u8PropStatus;  // propeller on
  U8 u8PropThrust;  // in half steps
  U16 u16MotorHeading;
} GMSG_CORVIO_STATUS;

// A Trailix (a recorded track the motor can follow) or a contour on the link; daPoints holds
// S32 x, y pairs (longitude, latitude, 1/6,000,000 degree), its count twice the points. The
// clear body has 80 bytes before the point list.
typedef struct {
  U32 u32commFlags;
  U16 uName[12];  // 16-bit characters
  U32 u32UID_L;
  U32 u32UID_H;
  U32 u32DateTime;
  U16 u16Segment;
  U8 u8Type;  // 255 in an answer: no such Trailix
  U8 u8Status;
  U16 u16distance;  // tenths
  U16 u16bearing;   // tenths of a degree
  U32 u32TotalLength;  // feet
  U32 u32LastUsed;
  U32 u32Style;
  U32 u32Color;
  U32 u32ClosestPt;
  S32 s32OriginPtX;
  S32 s32OriginPtY;
  G_DYNAMIC_ARRAY daPoints;
} GMSG_CRVO_U_TRAILIX;

// The clear Trailix body (a structure of version 1), and the same body carried encrypted.
extern const G_DATA_TYPE uDT_CRVO_U_TRAILIX;
extern const G_DATA_TYPE DT_CRVO_U_TRAILIX;

// The clear command body (a structure of version 1), and the same body carried encrypted.
extern const G_DATA_TYPE uDT_CORVIO_COMMAND;
extern const G_DATA_TYPE DT_CORVIO_COMMAND;
// KXCRYPT_AUTH as its 48 raw bytes.
extern const G_DATA_TYPE DT_CORVIO_AUTH;
extern const G_DATA_TYPE DT_CORVIO_REGISTER;
extern const G_DATA_TYPE DT_CORVIO_SWUPD;
extern const G_DATA_TYPE DT_CORVIO_DBCONFIG;
extern const G_DATA_TYPE DT_CORVIO_CFGLIST;
extern const G_DATA_TYPE DT_CORVIO_STATUS;

// A waypoint on the link (64 bytes with its version word): names in 16-bit characters,
// positions in 1/6,000,000 degree.
typedef struct {
  U32 u32commFlags;  // request flags, or the result in an acknowledgement
  U16 uName[12];
  U32 u32DateTime;
  U16 u16depth;  // hundredths of a metre
  U8 u8icon;
  U8 u8status;   // low 6 bits
  S32 s32coordX, s32coordY;
  U32 u32UID_H, u32UID_L;
  S32 s32OriginPtX, s32OriginPtY;  // the leg's origin (go-to messages)
} GMSG_CRVO_U_WAYPOINT;

// The body of GMSG_ID_CORVIO_OPERATION_STATUS.
typedef struct {
  U32 u32Command;  // 3 navigation update, 11 reversed, 14 recorded point, 46/47/48 go-to, autopilot, anchorix
  S32 s32Lat, s32Lon;  // 1/6,000,000 degree
  U32 bNewTarget;      // 0: the motor's position; else the new target's index
  U32 u32Distance1;    // travelled, tenths of a foot
  U32 u32Distance2;    // remaining, tenths of a foot (recorded point: the recording's progress)
  U32 u32Bearing;      // tenths of a degree
} GMSG_CORVIO_OPSTATUS;
extern const G_DATA_TYPE DT_CORVIO_OPSTATUS;
