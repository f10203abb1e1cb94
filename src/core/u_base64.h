// Base64 (standard alphabet, "=" padding) for the file data in the anchors' JSON messages.
#pragma once

#include "l_types.h"

// A new zero-terminated text of 4 * ceil(nBufferLen / 3) characters from H_MEMORY_pvMalloc,
// which the caller frees; null for a null buffer or a length of 0 or less.
char* BASE64_pcEncode(const U8* pu8Buffer, int nBufferLen);
// A new buffer (H_MEMORY_pvMalloc) of (strlen + 3) / 4 * 3 bytes holding the decoded bytes, their
// number in *pnBufferLen. A group whose second character is "=" or missing gives no byte, whose
// third is "=" or missing one byte, whose fourth is "=" two bytes. Characters outside the
// alphabet are not detected here (see BASE64_bIsBase64). Null input gives null and a count of 0.
U8* BASE64_pu8Decode(const char* pcInput, int* pnBufferLen);
// TRUE when the length is a multiple of 4 (empty included), every character is in the
// alphabet or "=", and "=" appears only among the last three characters.
BOOLEAN BASE64_bIsBase64(const char* pcInput);
