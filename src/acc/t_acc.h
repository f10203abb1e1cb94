// The accessory task (task 24, mailbox 23 under 'TAUX'): the list of accessories the unit
// knows, which of them are connected, the accessory power, and the "Accessory Test" inventory
// view (layer DIAGNOSTIC_ACCESSORY_CATALOG, shown while 'SVAC' is TRUE).
#pragma once

#include "h_database.h"
#include "l_types.h"
#include "u_view.h"

// One accessory, in a singly linked list sorted by name. A list replaced by a rebuild is kept
// (never freed), so that a reader in another thread may go on walking it.
typedef struct supportedAccessory {
  DB_TEXT_TABLE pAccessoryName;  // 27-language display name
  BOOLEAN bConnected;            // as the status rules last found it
  FOURCHARID FourCharId;         // the item telling whether the accessory is there
  U8 unitID;                     // unit number of an accessory-bus unit, 0 otherwise
  struct supportedAccessory* next;
  BOOLEAN bShowVer;  // the row shows the software version
} SUPPORTED_ACCESSORY;

// The list head (null when empty). Any thread.
SUPPORTED_ACCESSORY* T_ACC_pGetAccoryList(void);
// The status rules over the whole list, or over the list from pHead. Any thread.
void T_ACC_vUpdateAccessoryStatus(void);
void T_ACC_vUpdateConnectionStatus(SUPPORTED_ACCESSORY* pHead);
// A new list of the built-in accessories, in the current language's order. The task's thread.
void T_ACC_vInitSupportedAccessories(void);
// Adds the accessory-bus units ('X' items with a name) to the list. The task's thread.
void T_ACC_vFindAllSupportedAccessories(void);
// The inventory view's draw function (the view task).
void T_ACC_vDrawInventoryView(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);

void T_ACC_vMain(void);
// The task's start and one pass over its mailbox, for tests that drive it by hand.
void T_ACC_vStartForTest(void);
void T_ACC_vServeMailForTest(void);
