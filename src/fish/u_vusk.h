// Hot-spot cards and the fish-search lake list: a card whose "lakes" directory holds
// "lakelist.txt" and one directory per lake; the lists of one or both slots are loaded into one
// list, sorted by name, whose lake directories are paired with the lines by their grid origins.
// The returned strings point into the list and stay valid until the next load. Readers and the
// loader may run in different tasks.
#pragma once

#include "l_types.h"

typedef enum { MMC0 = 0, MMC1 = 1, BOTH = 2 } VUSK_CARD_LOCATION;

enum { VUSK_LAKE_NAME_SIZE = 128, VUSK_LAKE_DIR_SIZE = 20, VUSK_LIST_LINE_MAX = 255 };

typedef struct QWLakeListItemTag {
  char cLakeName[VUSK_LAKE_NAME_SIZE];
  char cPath[VUSK_LAKE_DIR_SIZE];     // "/mnt/mmc0/lakes" or "/mnt/mmc1/lakes"
  char cLakeDir[VUSK_LAKE_DIR_SIZE];  // the lake's directory inside cPath
  double dLon1, dLat1;                // the corner at the lake grid's origin, degrees
  double dLon2, dLat2;
  double dLon3, dLat3;
  double dLon4, dLat4;
} QWLakeListItem;

// TRUE when the slot's card holds "lakes/lakelist.txt".
BOOLEAN U_VUSK_bIsQuarrowCard(U32 u32Slot);
// Rebuilds the list from the card(s); FALSE (and no records) when a list or directory is missing.
BOOLEAN U_VUSK_bLoadLakeList(VUSK_CARD_LOCATION eLocation);
BOOLEAN U_VUSK_bIsRecordValid(U32 u32Index);
// NULL when the list is not loaded or the index is out of range.
char* U_VUSK_pGetPath(U32 u32Index);
char* U_VUSK_pGetLakeName(U32 u32Index);
char* U_VUSK_pGetLakeDirectory(U32 u32Index);
U32 U_VUSK_u32NumberOfRecords(void);
// The first record after s32Start whose name begins with pName, or -1; the list is sorted, so a
// record comparing greater ends the search.
S32 U_VUSK_s32ExistingLakeIndex(const char* pName, S32 s32Start);
// The parser of one lake-list line: FALSE for a line that is no lake.
BOOLEAN U_VUSK_bParseLakeLine(const char* pLine, QWLakeListItem* pItem);
