// The accessories' challenge and response: ten RSA key pairs of 64-bit numbers and the
// conversions between plaintext and ciphertext. The pairs are provisioning data, read once from
// the file "accessory_keys" of the data directory, which only the unit's user may read: lines
// "INDEX E N D" (index 0..9, decimal numbers), '#' starting a comment. Without the file (or with
// one that others may read, which is refused) no challenge can be answered.
#pragma once

#include "l_types.h"

typedef struct {
  U64 e;
  U64 n;
} RSA_PublicKey;

typedef struct {
  U64 e;
  U64 n;
  U64 d;
} RSA_PrivateKey;

constexpr int AUTHENTICATION_KEY_PAIRS = 10;
constexpr const char* AUTHENTICATION_KEYS_FILE = "accessory_keys";

// TRUE when pair `key` (0..9) is provisioned; reads the file the first time.
BOOLEAN U_AUTHENTICATION_bHaveKey(int key);
// New arrays of `size` values (H_MEMORY_pvMalloc, freed by the caller): random values below the
// pair's modulus, from the system's random source; each value to the public exponent; each to
// the private exponent, modulo n in the wrapping 64-bit square and multiply the accessories use.
// Null for a pair that is not provisioned or out of range; a size of 0 or less gives an empty
// allocation.
U64* U_AUTHENTICATION_ullGetRandomPlaintext(int key, int size);
U64* U_AUTHENTICATION_ullConvertToCiphertext(int key, int size, const U64* plaintext);
U64* U_AUTHENTICATION_ullConvertToPlaintext(int key, int size, const U64* ciphertext);
// Reads the provisioning file again (tests; the unit reads it once).
void U_AUTHENTICATION_vReloadKeys(void);
