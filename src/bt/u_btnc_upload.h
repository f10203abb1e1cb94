// Phone app uploads: the announced chart product (its files, sizes, digests and target
// directory) that the file uploads then fill.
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
