// Settings files of the data directory: a random-access store of 32-bit values indexed by
// settings key ("nvr_entries.dat" with its validity bitmap "nvr_statbit.dat"), and the two
// fixed-size blocks "sonar.dat" and "personal.dat". Only the settings-storage task (and, for
// erase and re-check, the factory test and PC-connect tasks) calls this layer.
#pragma once

#include "h_database.h"
#include "l_types.h"

typedef enum {
  nfSONAR_DATA = 0,
  nfPERSONAL_DATA = 1,
  nfFCID_STATBIT = 2,
  nfFCID_ENTRIES = 3,
  NUM_NVRAM_FILES = 4
} NVRAM_FILENAMES_ED;

typedef enum { STATE_ACTIVE = 1, STATE_HARDWARE_FAILURE = 2, STATE_VIRGIN = 3 } NVR_STATE;

// A stored item; id and data are 0xFFFFFFFF after a failed read.
typedef struct {
  FOURCHARID id;
  DB_DATA_TYPE data;
} NVR_ENTRY;

enum {
  NVR_ENTRY_SLOTS = 46659,      // 'S' slots 0..46655, then 'NVER', 'CREV', 'FFST'
  NVR_STATBIT_BYTES = 5836,     // 1459 little-endian words of validity bits
  SONAR_DATA_BYTES = 508,
  PERSONALIZATION_DATA_BYTES = 252,
  NVR_HEADER_ROWS = 20,
  NVR_VERSION = 0xFFFFFFF8u,    // layout version of the store, kept in 'NVER'
  NVR_SCRATCH_CODE1 = 0x5CA7C4EDu,
  NVR_SCRATCH_CODE2 = 0x0DE1E7E5u,
};

// The bytes of the blocks belong to their users, who lay out their own fields.
typedef struct {
  U8 au8Data[SONAR_DATA_BYTES];
} SONAR_DATA_BLOCK;
typedef struct {
  U8 au8Data[PERSONALIZATION_DATA_BYTES];
} PERSONALIZATION_DATA_BLOCK;

// Creates the data and temporary directories; STATE_HARDWARE_FAILURE when the data
// directory is not a directory, STATE_VIRGIN when "nvr_statbit.dat" is missing or empty.
NVR_STATE H_NVRAM_eInit(void);

// Takes the lock on the data directory that this process holds until it ends: FALSE when
// another unit on the same files holds it.
BOOLEAN H_NVRAM_bLockDataDir(void);

// Stores entry.data under entry.id and marks it valid, in memory until H_NVRAM_vFlashWriteBack;
// FALSE when the store cannot be opened or the key is not one it keeps ('F', 'S', unit header).
BOOLEAN H_NVRAM_bWriteFCID(NVR_ENTRY entry);
// TRUE for a key the store keeps ('S' and 'F' keys, the unit header); others are refused.
BOOLEAN H_NVRAM_bIsStorable(FOURCHARID id);
// Keys beginning with 'F' or 'S' and the unit-header keys: TRUE and the value when stored;
// FALSE with id and data 0xFFFFFFFF when not; other keys FALSE, entry unchanged.
BOOLEAN H_NVRAM_bGetItemByID(NVR_ENTRY* pEntry);
// Slot number → data, when its bit is set.
BOOLEAN H_NVRAM_bGetItemByNumber(U32 slot, NVR_ENTRY* pEntry);
// Row of the unit header (below 20); an empty row gives id 0xFFFFFFFF and FALSE.
BOOLEAN H_NVRAM_bReadUnitHeaderEntry(U32 row, NVR_ENTRY* pEntry);
// The unit-header key of a row, 0xFFFFFFF0 for an empty row, 0 past the end.
FOURCHARID H_NVRAM_u32UnitHeaderKey(U32 row);

// Iterators over the stored items in ascending slot order, restarted by index 0: the 'S'
// slots, the three special words ('NVER', 'CREV', 'FFST'), and the items kept outside the
// slots (keys beginning with 'F' and 'S' keys with characters outside 0-9 and A-Z).
BOOLEAN H_NVRAM_bReadSEntry(U32 index, NVR_ENTRY* pEntry);
BOOLEAN H_NVRAM_bReadFEntry(U32 index, NVR_ENTRY* pEntry);
BOOLEAN H_NVRAM_bReadExtraEntry(U32 index, NVR_ENTRY* pEntry);

// Whole-block transfers, each followed by a flush to storage; TRUE when the full size moved.
BOOLEAN H_NVRAM_bReadSonarData(SONAR_DATA_BLOCK* pBlock);
BOOLEAN H_NVRAM_bWriteSonarData(const SONAR_DATA_BLOCK* pBlock);
BOOLEAN H_NVRAM_bReadPersonalizationData(PERSONALIZATION_DATA_BLOCK* pBlock);
BOOLEAN H_NVRAM_bWritePersonalizationData(const PERSONALIZATION_DATA_BLOCK* pBlock);
BOOLEAN H_NVRAM_bReadBlock(NVRAM_FILENAMES_ED file, void* pBuffer, U32 size);
BOOLEAN H_NVRAM_bWriteBlock(NVRAM_FILENAMES_ED file, const void* pBuffer, U32 size);

// Saves the entries, bitmap and extra items to storage as one step: after a crash at any
// point the next start finds either the previous or the new contents of all of them.
void H_NVRAM_vFlashWriteBack(void);
// With both guard codes: forgets and deletes every settings file and recreates the
// directories; TRUE. Otherwise FALSE and nothing happens.
BOOLEAN H_NVRAM_bScratchNVR(U32 code1, U32 code2);
// Copies a stored key into the database at P_NORMAL, when stored.
void H_NVRAM_vVersionChangeFindAndSave(FOURCHARID id);

// Tests only. Forgets everything loaded, so the next call reads the files again as after a
// restart, and restores the power. Cutting the power: after `budget` units (one per byte
// written, one per file operation) every file operation fails without touching the disk;
// -1 never. Returns what was left of the previous budget.
void H_NVRAM_vResetForTest(void);
long H_NVRAM_lCutPowerAfterForTest(long budget);
