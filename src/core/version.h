// The software's own version record, and the start-up check that tells modules whether this
// is the first start after a change of version.
#pragma once

#include "l_types.h"

// Each text in the current language's string form (narrow, or wide in a wide language).
typedef struct tag_VERSION_INFO {
  char version[40];  // "2.320"
  char date[40];     // build date
  char speed[20];    // processor speed, "800Mhz"
  char rev[20];      // hardware revision from 'CREV', "---" when absent
} VERSION_INFO;

// The software version as kept in 'SFVR' (version x 1000).
enum { VERSION_NUMBER = 2320 };

// Refills the one record and returns it; copy what you need at once.
const VERSION_INFO* VERSION_pversion_infoGetCurrentVersion(void);
// Start-up check (start-up task, once, after the model is registered): TRUE when 'SFVR' did
// not hold this version, which is then written there.
BOOLEAN VERSION_bDetectVersionChange(void);
BOOLEAN VERSION_bIsVersionChanged(void);
// TRUE unless 'SFVR', 'SAGS' and 'SAGE' are all valid and 'SAGE' equals 'SAGS'.
BOOLEAN VERSION_bIsUpgradingToGroupedWaypointManagement(void);
