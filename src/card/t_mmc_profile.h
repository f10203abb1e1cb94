// Personalisation profiles: "profile.txt" at a card's root carries the unit's software
// version, its identity items and the four owner lines of the start-up screen. A profile of
// this unit (same serial number) passes changed owner lines to the unit and is rewritten when
// anything differs; a template (serial 0) gives its owner lines to the unit; a writable card
// without a usable profile gets one. Runs in the card task.
#pragma once

#include <stddef.h>

#include "l_types.h"
#include "version.h"

enum {
  PROFILE_IDS = 14,
  PROFILE_LINES = 4,
  PROFILE_LINE_CHARS = 20,
  PROFILE_FILE_BYTES = 512,  // a longer file does not parse
  PROFILE_VERSION_X1000 = 1010,
};

typedef struct {
  int numVerNumX1000;
  VERSION_INFO sVersionInfo;
  // 'SEDB' 'SEDU' 'SEIB' 'SEIU' 'SENB' 'SENU' 'SETB' 'SLNG' 'SLNS' 'SMDL' 'SIMT' 'WVER' 'RVER' 'TVER'
  U32 u32IdVals[PROFILE_IDS];
  char PersonalizationData[PROFILE_LINES][PROFILE_LINE_CHARS + 1];
} MMC_PROFILE_DATA;

// The unit's profile: its version, identity items and owner lines (from the settings-storage
// task; empty when it cannot be reached).
BOOLEAN T_MMC_bFillProfileStruct(void);
// Writes "profile.txt" of the unit's profile at the root of card 0 or 1: TRUE when written.
BOOLEAN T_MMC_bWriteProfileFile(int nDevice);
BOOLEAN T_MMC_bComparePersonalizationData(const char (*pLines)[PROFILE_LINE_CHARS + 1]);
// Sends the four lines to the settings-storage task as the unit's owner lines.
void T_MMC_vUpdatePersonalizationData(const char (*pLines)[PROFILE_LINE_CHARS + 1]);
void T_MMC_vCopyPersonalizationData(const char (*pLines)[PROFILE_LINE_CHARS + 1]);
const MMC_PROFILE_DATA* T_MMC_psProfileData(void);

// Parses the bytes of a "profile.txt": TRUE for a complete profile.
BOOLEAN T_MMC_bParseProfile(const char* pcText, size_t numBytes, MMC_PROFILE_DATA* pProfile);
// The text of a profile (20 lines ended by CR LF) into a buffer of PROFILE_FILE_BYTES: its length.
size_t T_MMC_numComposeProfile(const MMC_PROFILE_DATA* pProfile, char* pcOut);
// The new-card step: reads the card's profile and reconciles it with the unit.
void T_MMC_vCheckProfile(int nSlot, BOOLEAN bWriteEnabled);
