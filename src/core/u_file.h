// Device roots and file names: "mmc" card slots, "mvn" the data directory, others its subdirectories.
#pragma once

#include "l_types.h"

// New 127-byte strings from H_MEMORY_pvMalloc; the caller frees them with H_MEMORY_vFree.
char* U_FILE_psCreateDeviceName(const char* psDevice, int numUnit);
char* U_FILE_psComposeFileName(const char* psDevice, const char* psFileName);
BOOLEAN U_FILE_bCheckExtension(const char* pcFileName, const char* pcExtension);
void U_FILE_vAddExtension(char* pcFileName, const char* pcExtension);
void U_FILE_vIsolateFileName(const char* pcFullName, char* pShortName);
void U_FILE_vMarkDeviceName(char* pFileName);
