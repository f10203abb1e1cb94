// AES single blocks (FIPS-197) over OpenSSL's EVP cipher: a key "schedule" made once from the
// key, then single blocks enciphered or deciphered with it. The schedule holds the key itself;
// the rounds are OpenSSL's. Any thread may use any schedule.
#pragma once

#include "l_types.h"

// Fills the encryption schedule (60 words) from a key of 128, 192 or 256 bits; the number of
// rounds (10, 12 or 14), or 0 for another key length.
int U_AES_nSetupEncrypt(U32* pu32RoundKeys, const U8* pu8Key, int nKeyBits);
// Enciphers one 16-byte block; in and out may be the same buffer. A schedule of unknown rounds
// leaves the output zero.
void U_AES_vEncrypt(const U32* pu32RoundKeys, int nRounds, const U8 au8In[16], U8 au8Out[16]);
// Fills the decryption schedule (60 words) from a key of 128, 192 or 256 bits; the number of rounds
// (10, 12 or 14), or 0 for another key length.
int U_AES_nSetupDecrypt(U32* pu32RoundKeys, const U8* pu8Key, int nKeyBits);
// Deciphers one 16-byte block with the inverse cipher; in and out may be the same buffer. A
// schedule of unknown rounds leaves the output zero.
void U_AES_vDecrypt(const U32* pu32RoundKeys, int nRounds, const U8 au8In[16], U8 au8Out[16]);
