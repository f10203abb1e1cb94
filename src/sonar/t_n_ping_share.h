// Sonar sharing between units: the messages of class 24 and their payloads in wire form, the
// raw ping record of the ping stream, the multicast groups and ports of each source, the
// table of shared settings keys (network key, local key, sources) and the value rules on the
// wire. Everything here is plain data conversion; it takes no lock and sends nothing.
#pragma once

#include "gmsg.h"
#include "h_ping.h"

enum : U32 {
  GMSG_ID_QZ_SONAR_UNKNOWN = 0x180000,
  GMSG_ID_SONAR_REQUEST_DATA = 0x180001,
  GMSG_ID_SONAR_RECEIVE_DATA = 0x180002,
  GMSG_ID_SONAR_CONTROL_CHANGE = 0x180003,
  GMSG_ID_SONAR_PING_DEPTH_DATA = 0x180004,
  GMSG_ID_SONAR_TRANSDUCER_CHANGE = 0x180005,
  GMSG_ID_QZ_SONAR_LAST = 0x180006,
  GMSG_ID_QZ_SONAR_COUNT = 6,
};

enum : U32 {
  SONAR_STREAM_PORT_2D = 50880,
  SONAR_STREAM_PORT_DI_SI = 50882,
  SONAR_STREAM_PORT_360 = 50883,
  SONAR_STREAM_PORT_2D_CHIRP = 50884,
  SONAR_STREAM_PORT_DI_CHIRP = 50885,
  SONAR_STREAM_PORT_SI_CHIRP = 50886,
  SONAR_STREAM_PORT_DI_IMAGING = 50887,
  SONAR_CLIENT_PING_ARRAY_LIMIT = 89000,
  // Sizes on the wire.
  SONAR_REQUEST_BYTES = 16,
  SONAR_CONTROL_CHANGE_BYTES = 16,
  SONAR_PING_DEPTH_BYTES = 12,
  SONAR_TRANSDUCER_CHANGE_BYTES = 12,
  SONAR_STATUS_BYTES = 20,
  SONAR_PING_MESSAGE_FIXED_BYTES = 63,  // plus the samples
  SONAR_RAW_RECORD_HEAD_BYTES = 276,    // plus the samples
};

typedef struct {
  U32 registerFlag;    // nonzero registers, 0 unregisters
  U32 pingArrayLimit;  // largest sample count per ping the client takes
  U32 u32SonarSource;
} sonarRequestDataType;

typedef struct {
  FOURCHARID fcid;
  U32 value;   // a float's bits for float items
  U32 advise;  // 0: apply and pass on; 1: apply only
} controlChangeType;

typedef struct {
  float fActualDepthToListen;  // metres
  float fActualDepthToPing;
} sonarPingDepthType;

typedef struct {
  U32 u32SupportedBeams;
  U32 u32TransducerId;
} sonarTransducerChangeType;

// Fixed-size payloads: the encoders write exactly the wire size and return it; the decoders
// take only a payload of exactly that size with version word 1.
U32 T_N_PING_SHARE_u32EncodeRequest(const sonarRequestDataType* p, U8* pu8Out);
BOOLEAN T_N_PING_SHARE_bDecodeRequest(const U8* pu8, U32 u32Length, sonarRequestDataType* p);
U32 T_N_PING_SHARE_u32EncodeControlChange(const controlChangeType* p, U8* pu8Out);
BOOLEAN T_N_PING_SHARE_bDecodeControlChange(const U8* pu8, U32 u32Length, controlChangeType* p);
U32 T_N_PING_SHARE_u32EncodePingDepth(const sonarPingDepthType* p, U8* pu8Out);
BOOLEAN T_N_PING_SHARE_bDecodePingDepth(const U8* pu8, U32 u32Length, sonarPingDepthType* p);
U32 T_N_PING_SHARE_u32EncodeTransducerChange(const sonarTransducerChangeType* p, U8* pu8Out);
BOOLEAN T_N_PING_SHARE_bDecodeTransducerChange(const U8* pu8, U32 u32Length, sonarTransducerChangeType* p);
U32 T_N_PING_SHARE_u32EncodeStatus(const GMSG_STATUS* p, U8* pu8Out);
BOOLEAN T_N_PING_SHARE_bDecodeStatus(const U8* pu8, U32 u32Length, GMSG_STATUS* p);

// A ping as a message (63 + n bytes; pu8Out holds at least that). The decoder fills the
// descriptor's own raw buffer (its pointers are kept) and refuses a payload whose length does
// not match its sample count, or more samples than u32MaxSamples.
U32 T_N_PING_SHARE_u32EncodePingMessage(const PING_DESCRIPTOR* p, U8* pu8Out);
BOOLEAN T_N_PING_SHARE_bDecodePingMessage(const U8* pu8, U32 u32Length, PING_DESCRIPTOR* p, U32 u32MaxSamples);

// The raw ping record of the ping stream (276 + n bytes): the descriptor's fields at their
// board offsets, then the samples. Pointers and padding go out as zeros.
U32 T_N_PING_SHARE_u32RawRecordBytes(const PING_DESCRIPTOR* p);
U32 T_N_PING_SHARE_u32EncodeRawRecord(const PING_DESCRIPTOR* p, U8* pu8Out);
// Copies a record over the descriptor, keeping its two buffer pointers and bIsLocal; FALSE
// (descriptor untouched) for a record shorter or longer than its sample count says, or with
// more samples than u32MaxSamples.
BOOLEAN T_N_PING_SHARE_bDecodeRawRecord(const U8* pu8, U32 u32Length, PING_DESCRIPTOR* p, U32 u32MaxSamples);

// The shared settings key table.
typedef struct {
  FOURCHARID fcidUIControl;     // network key ('Y...'), shown and edited by the menus
  FOURCHARID fcidSavedSetting;  // local key the ping task works from
  U32 u32SonarSources;          // bit n = source n
} FCID_TRANSLATE_TYPE;

enum { SONAR_SHARED_KEYS = 95 };
const FCID_TRANSLATE_TYPE* T_N_PING_SHARE_pTranslateTable(void);
// The first row (in table order) where either key is fcid; null for a key in no row.
const FCID_TRANSLATE_TYPE* T_N_PING_SHARE_pFindKey(FOURCHARID fcid);

// Value rules on the wire. Sending: beam selection 5 goes as 4, 0 as 2 with 2-D transducer 15;
// noise filter 125 as 100. Receiving: beam 2 applies as 0, 4 as 5; noise 125 as 100.
U32 T_N_PING_SHARE_u32OutgoingValue(FOURCHARID fcid, U32 u32Value, U32 u32Transducer2D);
U32 T_N_PING_SHARE_u32IncomingValue(FOURCHARID fcid, U32 u32Value);

// The multicast group (first octet lowest) and port of a source's stream from the server at
// u32ServerIp, by the source's CHIRP flag and, for down-looking, its transducer.
void T_N_PING_SHARE_vStreamAddress(U32 u32Source, BOOLEAN bChirpOn, U32 u32Transducer, U32 u32ServerIp,
                                   U32* pu32Group, U32* pu32Port);
