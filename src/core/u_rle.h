// Run-length codecs: the nibble codec of the built-in palette icons and a general byte codec.
// Both pick the least frequent symbol of the input as escape marker; a run is written as
// marker, count, symbol, and a literal marker is escaped.
#pragma once

#include "l_types.h"

// Decoder state of a nibble stream; lives on the caller's stack for one decoding pass.
typedef struct tag_NIBBLE_RLE_STATE {
  const U8* pu8Data;    // byte holding the next nibble
  BOOLEAN bHighNibble;  // the next nibble is the high nibble of *pu8Data
  U8 u8Marker;
  U8 u8Nibble;          // value being repeated
  int nRepeat;          // copies of u8Nibble still to come
  const U8* pu8End;     // one past the last byte of the stream; null when the length is not known
  BOOLEAN bOverrun;     // a read went past pu8End: the last value returned is not part of the stream
} NIBBLE_RLE_STATE;

void U_RLE_NIBBLE_vInit(NIBBLE_RLE_STATE* pState, const U8* pu8Data);
// As U_RLE_NIBBLE_vInit, for a stream of u32Size bytes: reads never go past it.
void U_RLE_NIBBLE_vInitBounded(NIBBLE_RLE_STATE* pState, const U8* pu8Data, U32 u32Size);
// The next 4-bit value. Past the end of a bounded stream: 0, with bOverrun set.
U8 U_RLE_NIBBLE_u8GetNext(NIBBLE_RLE_STATE* pState);

// Decodes 2 x nLength values from a stream of nShortSize bytes into nLength bytes (first value
// in the high nibble). Output the stream cannot fill is set to 0.
void U_RLE_NIBBLE_vDecompress(U8* pu8Long, const U8* pu8Short, int nLength, int nShortSize);
// TRUE when the stream of nShortSize bytes decodes to the 2 x nLength nibbles of pu8Long.
BOOLEAN U_RLE_NIBBLE_bVerify(const U8* pu8Long, const U8* pu8Short, int nLength, int nShortSize);
// Encodes the 2 x nLength nibbles of pu8Long into pu8Short (room for nLength bytes). Returns the
// compressed size in bytes, 1 when nLength < 1, -1 when the result would not be shorter.
int U_RLE_NIBBLE_nCompress(const U8* pu8Long, U8* pu8Short, int nLength);

// Byte codec. out holds at least insize + insize / 256 + 1 bytes. Returns the output size.
int U_RLE_Compress(unsigned char* in, unsigned char* out, unsigned int insize);
// Decodes a stream of insize bytes (marker included) into at most outsize bytes; a run that
// would pass outsize and a token cut off by the end of the input stop the decoding.
// Returns the number of bytes written.
unsigned int U_RLE_Uncompress(unsigned char* in, unsigned char* out, unsigned int insize,
                              unsigned int outsize);
