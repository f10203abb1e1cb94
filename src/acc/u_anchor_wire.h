// Inside the accessories library: the anchors' JSON wire, shared by both protocol generations.
// The first generation (apiver 1) knows the methods up to authChallenge, the parameters of bits
// 0 to 25 and fewer values of some enumerations; it takes no null or zero address for the
// sender's, and its parser starts from a cleared record. Frames are cut alike
// (U_BLUETOOTH_ANCHOR_bCompleteVarekMessage), composes share one lock.
#pragma once

#include "anchortypes.h"

enum { ANCHOR_WIRE_OLDER = 1, ANCHOR_WIRE_NEWER = 2 };
constexpr int ANCHOR_WIRE_LAST_OLDER_METHOD = varekMethodAuthChallenge;  // 26
constexpr int ANCHOR_WIRE_LAST_OLDER_PARAM = varekParamBitData;          // 25

// 0 for a valid message of the generation (its NUL-terminated text), -1 otherwise.
int ANCHOR_WIRE_nParse(int gen, const varekAddress* pSrcAddress, const U8* pu8Data, varekMessage* pVarekMsg);
// The bytes composed into the buffer, or -1 (a value the generation cannot name, a text past the
// buffer: nothing copied).
int ANCHOR_WIRE_nCompose(int gen, const varekMessage* pVarekMsg, U8* pu8Buffer, int nBufferSize);
