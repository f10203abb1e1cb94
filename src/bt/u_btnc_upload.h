// Phone app uploads: the announced chart product (its files, sizes, digests and target
// directory) that the file uploads then fill, the file uploads themselves, and the product
// store behind the product requests.
#pragma once

#include "l_types.h"
#include "u_btnc_json.h"

typedef struct CSFileListItemTag {
  char cSHA1[64];
  char cFileName[16];
  U32 u32FileSize;
} CSFileListItem;

typedef struct CSFileListTag {
  char cLake[64];
  char cCSDownloadPathOnSD[128];
  char cDeviceID[248];
  char cProductID[64];
  char cLayerType[10];
  char cRequestID[10];
  U32 u32TotalBytes;
  U32 u32TotalBytesComplete;
  U32 u32NumFiles;
  BOOLEAN bCreatedPath;
  CSFileListItem* pRecord;  // u32NumFiles records
} CSFileList;

// The product being uploaded (Bluetooth task thread only).
CSFileList* T_BTNC_pGetProductUpload(void);

// The product store: prepares the directory of a product's files (downloadDir and the relative
// directory relDir, "lake/" or "lake/layer/") into out (size bytes): TRUE with the directory.
BOOLEAN T_BTNC_bProductDirectory(const char* deviceId, const char* productId, const char* downloadDir,
                                 const char* relDir, char* out, int size);

// Waits (100 ms at a time, at most 10 s) while the card task has a card mounted for itself ('CBMI').
void T_BTNC_vWaitForCardTask(void);

// File uploads (Bluetooth task thread). The running software transfer's storage (0 card 1,
// 1 card 2, -1 internal; -1 when none ran yet) and the model it is for (a copy valid until the
// same thread asks again) are read by other tasks too.
S32 T_BTNC_s32SoftwareUpdateStorageDevice(void);
const char* T_BTNC_pcModelNameSoftwareXfer(void);
// TRUE when the SHA-1 of the file at the board path is the 40 lowercase hexadecimal digits of
// sha1 (case matters).
BOOLEAN T_BTNC_bVerifyDownload(const char* pcPath, const char* pcSha1);
// Forgets the fields of the last upload request (the model name stays).
void T_BTNC_vInitUploadControl(void);
// Tests: the pause after a finished product's box (2000 ms) before its card is let go.
void T_BTNC_vSetMapBoxPauseForTest(U32 u32Ms);
// The card that received a download was taken out: 'DLTF' and the "card_ejected" reply.
void T_BTNC_vHandleTransferFailed(void);
void T_BTNC_vRestartTransfer(void);

// The product store: one record a device and product (version, directory) in
// /usr/korvel/bt_products.txt; a product's directory holds "partial.txt" until its last file came.
// The store's file of records, as a board path.
#define BTNC_PRODUCT_RECORDS "/usr/korvel/bt_products.txt"
