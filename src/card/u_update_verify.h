// Software update files: the trailer of key=value texts and the signature check against the
// public key built into the program. A file of N bytes is its body, then 512 bytes of trailer
// texts, then a 128-byte RSASSA-PKCS1-v1_5 / SHA-1 signature over bytes 0 .. N-129. Used by the
// card's update offer and by any other way a software image reaches the unit.
#pragma once

#include <stddef.h>

#include "l_types.h"

enum {
  UPDATE_TRAILER_BYTES = 640,    // the trailer area and the signature, read from a file's end
  UPDATE_TEXTS_BYTES = 512,      // the trailer area alone
  UPDATE_SIGNATURE_BYTES = 128,
  UPDATE_VALUE_BYTES = 64,       // a value: at most 63 characters and its terminator
};

// The value of key in a run of NUL-terminated "key=value" texts of u32Length bytes: the
// first text that reads as "key=" followed by a word (at most 63 characters, up to the first
// white space). The run ends at an empty text; nothing past the buffer's end is read. FALSE
// when the key is not there.
BOOLEAN U_UPDATE_bFindTrailerValue(const U8* pu8Texts, U32 u32Length, const char* pcKey, char acValue[UPDATE_VALUE_BYTES]);

typedef enum {
  UPDATE_VERIFIED = 0,
  UPDATE_NOT_SIGNED,       // the signature fails and its first byte is 0
  UPDATE_BAD_SIGNATURE,    // the signature fails, or the built-in key cannot be used
  UPDATE_READ_FAILED,      // the file could not be read or the copy not made
  UPDATE_NO_ROOM,          // the copy did not fit
} UPDATE_CHECK;

// Streaming check of the signed part (body and trailer texts) with the built-in key.
typedef struct UPDATE_VERIFIER UPDATE_VERIFIER;
// Null when the built-in key cannot be used.
UPDATE_VERIFIER* U_UPDATE_pVerifierBegin(void);
void U_UPDATE_vVerifierAdd(UPDATE_VERIFIER* pVerifier, const void* pvBytes, size_t nBytes);
// Checks the signature over every byte added and frees the verifier (null gives
// UPDATE_BAD_SIGNATURE).
UPDATE_CHECK U_UPDATE_eVerifierEnd(UPDATE_VERIFIER* pVerifier, const U8 au8Signature[UPDATE_SIGNATURE_BYTES]);

// Copies the file open on fdSource (from its start, as many bytes as fstat gives) into a new
// file pcCopy (a board path; created exclusively, mode 0600, a link in its place removed, never
// followed) while it hashes the signed part, then reads the trailer area and the signature
// back from the copy into au8Trailer and checks the signature: the copy's bytes are the ones
// checked, whatever happens to the source afterwards. On any result but UPDATE_VERIFIED the
// copy is removed. Blocks for the whole copy.
UPDATE_CHECK U_UPDATE_eCopyAndVerify(int fdSource, const char* pcCopy, U8 au8Trailer[UPDATE_TRAILER_BYTES]);

// A file that may carry padding after its signature (a serial transfer fills its last block):
// the file open on fd is checked at its full length and at each length down to u32MaxCut bytes
// shorter, longest first. UPDATE_VERIFIED with *pu64Kept the longest length whose signature
// verifies and au8Trailer its last 640 bytes; otherwise the result of the full length's check.
UPDATE_CHECK U_UPDATE_eVerifyPadded(int fd, U32 u32MaxCut, U64* pu64Kept, U8 au8Trailer[UPDATE_TRAILER_BYTES]);
