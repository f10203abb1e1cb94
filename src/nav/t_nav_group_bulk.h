// The nav data manager's work on many items at once and on the highlighted item's data: the
// deletions with their confirmations and the default group, move, duplicate and paste, the
// multi-select family with share, lock, hide and show, the set-icon commits and the exports of
// a selection, and the navigation actions. The menu actions themselves are declared in
// t_nav_group_menus.h; this header has what other modules and the manager's own files call.
#pragma once

#include "t_messagebox.h"
#include "t_nav_group.h"

struct SELECT_EXPORT_DATA;

// ---- Deletion ----
// Removes every link to u16Item from u16Group, its sub-groups and the routes in them (nothing
// for a group item); a group met twice is walked once. Caller holds RES_NAV_DATA.
void T_NAV_GROUP_vDeleteAllInstancesFromGroup(U16 u16Group, U16 u16Item);
void T_NAV_GROUP_vDeleteSelectedConfirm(U32 u32Ignored);  // "Confirm deletion" of the selection
void T_NAV_GROUP_vDeleteSelectedItemsEx(void);
void T_NAV_GROUP_vCancelDeleteSelectedItemsEx(void);
void T_NAV_GROUP_vDeleteSelectedItems(void);  // no test, no notice, no collection
// TRUE (with the note and the rejected click) when a selected item is in use by navigation.
BOOLEAN T_NAV_GROUP_bSelectedItemsUsedInNav(void);
void T_NAV_GROUP_vUpdateDefaultGroup(void);  // the root, when the default is no longer under it

// ---- Move, duplicate, group and route editing entry ----
void T_NAV_GROUP_vCopySelectedItems(U32 u32Ignored);
void T_NAV_GROUP_vCutSelectedItems(U32 u32Ignored);

// ---- Multi-select family, share, lock, hide, show ----
typedef enum {
  CHANGE_ITEM_TO_SHARE = 0, CHANGE_ITEM_TO_LOCK = 1, CHANGE_ITEM_TO_HIDE = 2, CHANGE_ITEM_TO_SHOW = 3,
} CHANGE_ITEM_MODE;
void T_NAV_GROUP_vSelectMultipleAndShare(U32 u32Ignored);
void T_NAV_GROUP_vSelectMultipleAndLock(U32 u32Ignored);
void T_NAV_GROUP_vSelectAllAndShare(U32 u32Ignored);
void T_NAV_GROUP_vSelectAllAndLock(U32 u32Ignored);
void T_NAV_GROUP_vShareSelectedItems(U32 u32Ignored);
void T_NAV_GROUP_vNoShareSelectedItems(U32 u32Ignored);
void T_NAV_GROUP_vShowSelectedItems(U32 u32Ignored);
void T_NAV_GROUP_vHideSelectedItems(U32 u32Ignored);
void T_NAV_GROUP_vHideOneItem(U16 u16Item);
void T_NAV_GROUP_vShowOneItem(U16 u16Item);
// Every item directly in the group: 1, or -1 when a share or lock found no room for a copy.
S32 T_NAV_GROUP_s32ChangeAllItemShareOrHide(U16 u16Group, CHANGE_ITEM_MODE eMode);

// ---- Set icon and export of the selection ----
void T_NAV_GROUP_vSetWaypointIconForSelectedItems(U32 u32Ignored);
void T_NAV_GROUP_vSetIconOfSelectedItems(U32 u32Ignored);
void T_NAV_GROUP_vSaveWaypointIconForMultiSelect(void* pData, U32 u32Ignored);
// The waypoint icon window left without saving: the multi-select for setting icons is armed again.
void T_NAV_GROUP_vCancelWaypointIconForMultiSelect(U32 u32Ignored);
void T_NAV_GROUP_vDoSetIconOfSelectedItems(void* pData, U32 u32Ignored);
void T_NAV_GROUP_vExportSelectedItems(U32 u32Ignored);
void T_NAV_GROUP_vDoExportSelectedItems(void);
void T_NAV_GROUP_vCancelExportSelectedItems(void);
// The card export's fetch of the confirmed list (at most 3000 items); the next fetch is empty.
struct SELECT_EXPORT_DATA* T_NAV_GROUP_vExportSelectedDataItems(struct SELECT_EXPORT_DATA* pExportNavData);
void T_NAV_GROUP_vExportSelectedItemsToCorvio(U32 u32Ignored);
void T_NAV_GROUP_vDoExportSelectedItemsToCorvio(void);
void T_NAV_GROUP_vCancelExportSelectedItemsToCorvio(void);

// ---- Navigation actions ----
void T_NAV_GROUP_vExitMainWindow(void);  // closes with garbage collection, when open

// ---- Steps the bulk operations share ----
// Releases RES_NAV_DATA when held, shows the busy notice, and takes the lock back.
void T_NAV_GROUP_vStartBusyUnlocked(void);
// Browse mode with nothing chosen, the focus on the list, the current directory entered again.
void T_NAV_GROUP_vEndSelectionInBrowse(void);
// A titled confirmation box with No allowed (caught by the test hook when one is set).
void T_NAV_GROUP_vConfirm(const char* const* pStatement, MESSAGEBOX_FUNCTION pNo, MESSAGEBOX_FUNCTION pYes);

// Tests only: confirmation boxes go to pfConfirm (null: the message-box task).
typedef void (*NAV_GROUP_CONFIRM_FP)(const char* pStatement, MESSAGEBOX_FUNCTION pNo, MESSAGEBOX_FUNCTION pYes,
                                     BOOLEAN bLeftChoiceAllowed, U32 u32Timer);
void T_NAV_GROUP_vSetConfirmForTest(NAV_GROUP_CONFIRM_FP pfConfirm);
