// Shared inside the Ethernet task's modules of src/net only: the source lock, the tab table,
// this unit's identity and name, the settings helpers and the steps one module runs for another.
#pragma once

#include <string>

#include "h_database.h"
#include "l_mutex.h"
#include "l_types.h"
#include "t_ethernet_sources.h"

namespace eth {

// The source lock, nested: routines call each other with it held.
struct Lock {
  Lock() { L_MUTEX_LockWait(RES_NET_DIALOG); }
  ~Lock() { L_MUTEX_Unlock(RES_NET_DIALOG); }
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;
};

// A tab's published items and its kind.
struct TabSpec {
  FOURCHARID fcid;  // selected id
  FOURCHARID info;  // descriptor
  FOURCHARID caps;  // beams (sonar tabs)
  const char* prefix;  // the three name items
  U32 type;
};
const TabSpec& Spec(U32 tab);
bool IsSonarKind(U32 type);
// The tab of a sonar kind or GPS (the first temperature tab for temperature); -1 for none.
int TabOfKind(U32 type);

// Settings: a valid U32 or the fallback; an item that holds the value; priority-2 writes.
U32 Get(FOURCHARID key, U32 fallback);
bool Holds(FOURCHARID key, U32 value);
bool Flag(FOURCHARID key);
void Put(FOURCHARID key, U32 value);
void PutFlag(FOURCHARID key, BOOLEAN value);

// This unit: 'SMAC' when valid and not 0; its offers' first id (low 24 bits); whether an id
// is this unit's; its name (the three "SUN" items); its device-name id and model text.
bool LocalMac(U32* pMac);
U32 LocalId(void);
bool IsLocal(U32 id);
std::string UnitName(void);
// A name kept in three items of a prefix ("SUN" ...), four characters each, the first in the
// most significant byte.
std::string StoredName(const char* prefix);
U32 LocalModel(void);
std::string LocalModelText(void);
// 'SNSI'-style unit items: the low 24 bits, this unit when the item is unset.
U32 UnitOrLocal(FOURCHARID key);

// Transducer sets.
bool DownLooking(U32 transducer);   // 15 17 18 26 28 30 31 33 35 36 37
bool SideLooking(U32 transducer);   // 5 9 10 16 25 26 31 34 36 37 38
bool DerivesDI(U32 transducer);     // 5 9 10 25 34: side-looking without down-looking beams

// The kind's bit of a ping mask.
inline U32 KindBit(U32 type) { return type < 4 ? 1u << type : 0; }
// The ping-mask copies; reloaded from 'ELPM' and 'ENPM'.
void ReloadMasks(void);
void SetMaskBit(FOURCHARID key, U32 type, bool on);

// The address-seen flag (an address has been seen on eth0 since the defaults).
bool AddressSeen(void);
void SetAddressSeen(bool seen);

// Steps of this unit's rules that the lists run after inserting an entry.
void AfterInsert(NETSOURCE_ITEM* pEntry, U32 tab);
void AfterTempInsert(void);
// A tab's source dialog: its statement and question, the unit (0xFFFFFFFF: any) and input to
// switch to, waiting to be answered, answered (not raised again until reset), and whether a
// no-source ("Turn Off") question waits to be raised again as the not-found one.
enum { ETH_DIALOG_TEXT_BYTES = 256 };
struct Dialog {
  char sText1[ETH_DIALOG_TEXT_BYTES];
  char sText2[ETH_DIALOG_TEXT_BYTES];
  U32 u32UniqueID;
  U32 u32Col3Value;
  BOOLEAN bShown, bConfirmed, bNoSource, bNotFound;
};
// The dialog of tab 0..8 (the caller holds the source lock).
Dialog& DialogOf(U32 tab);
// The tab's source dialog reset; a pending no-source dialog raised as its not-found one.
void ResetDialog(U32 tab);
void ReraiseNotFound(U32 type);
// Raises the not-found dialog of a tab again (the network-source screen's module).
void RaiseNotFound(U32 tab);
// Entries of a tab for the local rules.
NETSOURCE_ITEM* First(U32 tab);
// The side-looking choices remembered by the selection.
U32& LastSI(void);
U32& MacLastSI(void);

// The screens' shared state (network-source screen and name editor): the menu state
// (ETH_MENU_STATE), the screen keys taken (once) and given back unless the screen or a dialog
// still needs them, a dialog on screen, the key clicks, the name editor's keys.
U32 MenuState(void);
void SetMenuState(U32 state);
void TakeScreenKeys(void);
void KeysFollow(void);
bool DialogShown(void);
void Click(bool good);
void NameEditorKey(U32 key, U32 cursor);

// The first-boot clock.
U32 NowMs(void);

}  // namespace eth
