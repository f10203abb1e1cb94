#include "u_file.h"

#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include "h_memory.h"

static const size_t NAME_SIZE = 127;

char* U_FILE_psCreateDeviceName(const char* psDevice, int numUnit)
{
  char* name = (char*)H_MEMORY_pvMalloc(NAME_SIZE);
  char unit = (char)('0' + numUnit);
  if (strcmp(psDevice, "mmc") == 0)
    snprintf(name, NAME_SIZE, "/mnt/mmc%1c/", unit);
  else if (strcmp(psDevice, "mvn") == 0 && numUnit == 0)
    snprintf(name, NAME_SIZE, "/usr/korvel/");
  else if (strcmp(psDevice, "mvn") == 0)
    snprintf(name, NAME_SIZE, "/usr/korvel/data%1c/", unit);
  else
    snprintf(name, NAME_SIZE, "/usr/korvel/%s%1c/", psDevice, unit);
  return name;
}

char* U_FILE_psComposeFileName(const char* psDevice, const char* psFileName)
{
  char* name = (char*)H_MEMORY_pvMalloc(NAME_SIZE);
  snprintf(name, NAME_SIZE, "%s%s", psDevice, psFileName);
  return name;
}

BOOLEAN U_FILE_bCheckExtension(const char* pcFileName, const char* pcExtension)
{
  size_t nameLen = strlen(pcFileName);
  size_t extLen = strlen(pcExtension);
  if (extLen == 0 || nameLen < extLen + 1) return FALSE;
  const char* dot = pcFileName + nameLen - extLen - 1;
  if (*dot != '.') return FALSE;
  return strcasecmp(dot + 1, pcExtension) == 0 ? TRUE : FALSE;
}

void U_FILE_vAddExtension(char* pcFileName, const char* pcExtension)
{
  strcat(pcFileName, ".");
  strcat(pcFileName, pcExtension);
}

void U_FILE_vIsolateFileName(const char* pcFullName, char* pShortName)
{
  const char* slash = strrchr(pcFullName, '/');
  strcpy(pShortName, slash ? slash + 1 : pcFullName);
}

void U_FILE_vMarkDeviceName(char* pFileName)
{
  if (pFileName[0] != '/') return;
  if (strncmp(pFileName + 1, "mnt", 3) != 0) {
    strcpy(pFileName, "/");
    return;
  }
  for (char* p = pFileName; *p; ++p) {
    if (isdigit((unsigned char)*p)) {
      p[1] = '\0';
      return;
    }
  }
}
