// File callbacks through which the HTML page kit reads the pilot-book pages of a card.
#pragma once

#include <stdio.h>

#include "l_types.h"

typedef struct {
  FILE* fileid;
  BOOLEAN start;  // the position is at byte 0
  BOOLEAN end;    // end of file reached
  long offset;    // current byte position
} ht_file;

// Opens a board path for reading: 0, or -1 with the fields cleared.
int pb_fileopen(ht_file* pFile, const char* pName);
// 0, or -1 when closing fails or nothing is open.
int pb_fileclose(ht_file* pFile);
// Each read seeks to offset first and moves it past what was read. A read past the end
// gives 0 for the missing bytes and sets end.
int pb_readbyte(ht_file* pFile);
// The 16-bit little-endian word.
int pb_readword(ht_file* pFile);
// The 32-bit little-endian word.
U32 pb_readlong(ht_file* pFile);
// Reads up to *pu32Count bytes; *pu32Count becomes the count read. Returns the end state.
BOOLEAN pb_readblock(ht_file* pFile, U8* pBuffer, U32* pu32Count);
