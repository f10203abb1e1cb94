// Cryptography of the autopilot link: the authentication key, the data key and chaining block
// the motor hands over when it authenticates, and the codec of the encrypted message bodies.
//
// Wire of an encrypted body (N bytes, a multiple of 16 and at least 32), before encryption: the
// message's chaining block, the clear body's length L (U16, little-endian), the clear body, then
// the tail of the chaining block as it was before this message. The N bytes are enciphered with
// AES-128 in cipher-block chaining from a zero initial vector. The motor speaks this wire, so it
// stays as it is: there is no integrity check.
#pragma once

#include "datatype.h"
#include "l_types.h"

// The body of GMSG_ID_CORVIO_AUTH: 48 bytes sent encrypted under the authentication key.
typedef struct {
  U8 au8Random[16];  // the motor's random block; becomes the chaining block
  U8 au8Key[16];     // the data key
  U8 au8Chal[16];    // the challenge
} KXCRYPT_AUTH;

// Where the 256-bit authentication key is provisioned: 64 hexadecimal digits, in a plain file
// only the unit's user may read (on the board root-owned, mode 0400).
#define KXCRYPT_AUTH_KEY_FILE "/etc/korvel/corvio.key"

// Reads the authentication key from its file and builds its schedules; without a usable file no
// network motor is linked (one log line). Called once at the start of the autopilot task.
void U_KXCRYPT_vInit(void);
// TRUE once U_KXCRYPT_vInit found an authentication key.
BOOLEAN U_KXCRYPT_bHaveAuthKey(void);
// TRUE once an authentication has set a data key: until then no encrypted body is composed or
// accepted.
BOOLEAN U_KXCRYPT_bHaveDataKey(void);
// Forgets the data key and the chaining block (zero), as at start.
void U_KXCRYPT_vClearDataKey(void);

void U_KXCRYPT_vSetDataKey(const U8 au8DataKey[16]);
void U_KXCRYPT_vSetIVector(const U8 pIVector[16]);
// The chaining block the next encrypted body starts from.
void U_KXCRYPT_vGetIVector(U8 pIVector[16]);

// The 48 bytes in place, under the authentication key, chained from a zero vector. Without an
// authentication key they are left as they are and FALSE comes back.
BOOLEAN U_KXCRYPT_bEncryptAuth(KXCRYPT_AUTH* pChal);
BOOLEAN U_KXCRYPT_bDecryptAuth(KXCRYPT_AUTH* pChal);
// pu8Resp = the challenge enciphered with the data key (one block).
void U_KXCRYPT_vCalculateResponse(U8 pu8Resp[16], const U8 pu8Chal[16]);
// Answers the motor's authentication in place (the body as received, decrypted, its keys taken,
// the challenge answered, the random block's first word plus 1, encrypted again). FALSE, and the
// body untouched, without an authentication key.
BOOLEAN U_KXCRYPT_bAnswerAuth(KXCRYPT_AUTH* pChal);

// Cipher-block chaining from a zero vector, in place, over (u32DataLen + 15) / 16 blocks of a
// buffer that holds them all.
void U_KXCRYPT_vChainEncrypt(void* pvData, U32 u32DataLen, const U32* pu32RoundKey, int nRounds);
void U_KXCRYPT_vChainDecrypt(void* pvData, U32 u32DataLen, const U32* pu32RoundKey, int nRounds);

// Codec of the encrypted descriptors; their one member is the clear body's descriptor. The
// serialiser answers -10 into a buffer too small, -3 without memory, -4 without a data key, or the
// clear serialiser's error; the deserialiser -1 for a length not a multiple of 16, below 32, whose
// length field exceeds the body, or without a data key, else the clear deserialiser's result. The
// received bytes are not changed. Several threads may compose at once: the chaining block
// advances under a lock.
int U_KXCRYPT_nGmsgSerializer(void* pvStruct, void** ppvSerialized, int* pnRemaining, int* pnSize,
                              const G_DATA_TYPE* pDataType);
int U_KXCRYPT_nGmsgDeserializer(void** ppvStruct, void* pvSerialized, int* pnRemaining, int* pnSize,
                                const G_DATA_TYPE* pDataType);
int U_KXCRYPT_nGmsgDeallocator(void* pvStruct, BOOLEAN bTypeAllocated, const G_DATA_TYPE* pDataType);
int U_KXCRYPT_nGmsgLength(void* pvStruct, const G_DATA_TYPE* pDataType);
int U_KXCRYPT_nGmsgAlignment(ALIGN_TYPE eAlignType, const G_DATA_TYPE* pDataType);

// An encrypted descriptor over a clear one (members: {&clear, nullptr}).
#define KXCRYPT_DATATYPE(name, members)                                                                       \
  {#name, G_DF_CUSTOM, G_DU_NONE, 0, nullptr, nullptr, -1, 4, U_KXCRYPT_nGmsgSerializer,                      \
   U_KXCRYPT_nGmsgDeserializer, U_KXCRYPT_nGmsgLength, U_KXCRYPT_nGmsgDeallocator, U_KXCRYPT_nGmsgAlignment, \
   nullptr, nullptr, nullptr, members}
