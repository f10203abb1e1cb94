#include "u_menu.h"

#include <string.h>

#include "h_memory.h"
#include "l_utils.h"
#include "l_task.h"
#include "l_timer.h"

// ---- transport

static BOOLEAN s_bMenuMailbox(MBOX* pMbox)
{
  U32 u32Mbox = 0;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchU32(FCC("TMNU"), &u32Mbox, &bValid, nullptr) || !bValid) return FALSE;
  *pMbox = (MBOX)u32Mbox;
  return TRUE;
}

// A zeroed record, or none (nothing allocated) while the menu task's mailbox is not published.
static void* s_pvNewRecord(size_t size, CMD_ID cmd)
{
  MBOX mbox;
  if (!s_bMenuMailbox(&mbox)) return nullptr;
  GENERIC_MESSAGE* msg = (GENERIC_MESSAGE*)H_MEMORY_pvMalloc(size);
  memset(msg, 0, size);
  msg->Cmd = cmd;
  return msg;
}

// The menu task outranks the tasks that register items, so on the unit it takes each record as
// it arrives. Threads here share the processor evenly, and a task that rebuilds its menus (a few
// thousand records) could fill every memory partition before the menu task runs; the menu task
// then waits for memory to add an item and nothing drains. A sender other than the menu task
// therefore waits while the mailbox holds a full backlog. A menu task that does not drain within
// the wait is not waited for again until its backlog has gone down.
static const U32 MENU_BACKLOG = 256;
static const TICKS MENU_BACKLOG_WAIT_TICKS = 500;  // ms
static bool s_bBacklogStuck;

static void s_vYieldToMenuTask(MBOX mbox)
{
  if (L_TASK_GetID(0) == MENUTASK) return;
  if (L_MBOX_u32Pending(mbox) <= MENU_BACKLOG) {
    __atomic_store_n(&s_bBacklogStuck, false, __ATOMIC_RELAXED);
    return;
  }
  if (__atomic_load_n(&s_bBacklogStuck, __ATOMIC_RELAXED)) return;
  for (TICKS waited = 0; L_MBOX_u32Pending(mbox) > MENU_BACKLOG; waited++) {
    if (waited == MENU_BACKLOG_WAIT_TICKS) {
      __atomic_store_n(&s_bBacklogStuck, true, __ATOMIC_RELAXED);
      log_me("[%d]%s: menu task has %u records waiting\n", __LINE__, __func__, (unsigned)L_MBOX_u32Pending(mbox));
      return;
    }
    L_CLOCK_Sleep(1);
  }
}

// Once sent the record is the menu task's; a send that fails leaves it with the sender.
static BOOLEAN s_bPost(void* pRecord)
{
  if (!pRecord) return FALSE;
  GENERIC_MESSAGE* msg = (GENERIC_MESSAGE*)pRecord;
  MBOX mbox;
  if (!s_bMenuMailbox(&mbox) || L_MBOX_Send(mbox, &msg->msghdr, NORMAL_PRIORITY, 0) != 0) {
    H_MEMORY_vFree(msg);
    return TRUE;
  }
  s_vYieldToMenuTask(mbox);
  return TRUE;
}

static void s_vCopyAltName(char* pDest, BOOLEAN* pbDisplay, BOOLEAN bDisplayAltName, const char* pStrAltName)
{
  if (!pStrAltName) {
    *pbDisplay = FALSE;
    return;
  }
  strncpy(pDest, pStrAltName, MENU_ALT_NAME_SIZE - 1);
  pDest[MENU_ALT_NAME_SIZE - 1] = 0;
  *pbDisplay = bDisplayAltName;
}

// ---- item records: placement and parameter sets

static MSG_ADD_MENU_ITEM* s_pItem(DB_TEXT_TABLE pTitle, MENU_PRIORITY priority, MENU_USER_LEVEL level,
                                  MENU_CONTROL control, CMD_ID cmd = CMD_ID_REGISTER_MENU_ITEM)
{
  MSG_ADD_MENU_ITEM* m = (MSG_ADD_MENU_ITEM*)s_pvNewRecord(sizeof(MSG_ADD_MENU_ITEM), cmd);
  if (!m) return nullptr;
  m->view = USED_BY_ALL;
  m->splitType = SPLIT_FULL_WINDOW;
  m->descriptor.pMenuName = pTitle;
  m->descriptor.menuPriority = priority;
  m->descriptor.menuUserLevel = level;
  m->descriptor.control = control;
  return m;
}

static MSG_ADD_MENU_ITEM* s_pHot(MSG_ADD_MENU_ITEM* m, const ICON* pIcon, LAYER_ID view, SPLIT_WINDOW_TYPE split)
{
  if (m) {
    m->pMenuIcon = pIcon;
    m->view = view;
    m->splitType = split;
  }
  return m;
}

static MSG_ADD_MENU_ITEM* s_pTab(MSG_ADD_MENU_ITEM* m, DB_TEXT_TABLE pTabName, const ICON* pIcon = nullptr)
{
  if (m) {
    m->pTabName = pTabName;
    m->pMenuIcon = pIcon;
  }
  return m;
}

static MSG_ADD_MENU_ITEM* s_pSub(MSG_ADD_MENU_ITEM* m, DB_TEXT_TABLE pSubMenuName, const ICON* pIcon)
{
  if (m) {
    m->pSubMenuName = pSubMenuName;
    m->pMenuIcon = pIcon;
  }
  return m;
}

static MSG_ADD_MENU_ITEM* s_pInfo(MSG_ADD_MENU_ITEM* m, DB_TEXT_TABLE pInfoMenuName)
{
  if (m) m->pInfoMenuName = pInfoMenuName;
  return m;
}

static MSG_ADD_MENU_ITEM* s_pTabMenu(MSG_ADD_MENU_ITEM* m, DB_TEXT_TABLE pTabMenuName, DB_TEXT_TABLE pTabMenuTab,
                                     const ICON* pIcon)
{
  if (m) {
    m->pTabMenuName = pTabMenuName;
    m->descriptor.pTabMenuTab = pTabMenuTab;
    m->pMenuIcon = pIcon;
  }
  return m;
}

static MSG_ADD_MENU_ITEM* s_pQuick(MSG_ADD_MENU_ITEM* m)
{
  if (m) m->splitType = SPLIT_QUICK_WINDOW;
  return m;
}

// Floating-menu items travel with their menu's name in pTabName.
static MSG_ADD_MENU_ITEM* s_pFloatingItem(DB_TEXT_TABLE pFloatingMenuName, DB_TEXT_TABLE pTitle,
                                          MENU_PRIORITY priority, MENU_USER_LEVEL level, MENU_CONTROL control,
                                          const ICON* pIcon)
{
  MSG_ADD_MENU_ITEM* m = s_pItem(pTitle, priority, level, control, CMD_ID_REGISTER_FLOATING_MENU_ITEM);
  return s_pTab(m, pFloatingMenuName, pIcon);
}

static BOOLEAN s_bSlider(MSG_ADD_MENU_ITEM* m, FOURCHARID id, const MENU_LIMITS* pLimits, DB_TEXT_TABLE pLeft,
                         DB_TEXT_TABLE pRight, DB_TEXT_TABLE pSuffix, const MENU_STEP_LEVELS* pLevels = nullptr,
                         const MENU_STEP_MULTIPLIER* pMultipliers = nullptr, const ICON* pSelectorIcon = nullptr)
{
  if (!m) return FALSE;
  M_SLIDER_PARAMETERS* p = &m->descriptor.parameters.slider;
  p->FourCharId = id;
  p->pLimits = pLimits;
  p->pCtrlTextLeft = pLeft;
  p->pCtrlTextRight = pRight;
  p->valueStrSuffix = pSuffix;
  p->pLevels = pLevels;
  p->pMultipliers = pMultipliers;
  p->pSelectorIcon = pSelectorIcon;
  return s_bPost(m);
}

static BOOLEAN s_bProgress(MSG_ADD_MENU_ITEM* m, FOURCHARID id, const MENU_LIMITS* pLimits, DB_TEXT_TABLE pLeft,
                           DB_TEXT_TABLE pRight, DB_TEXT_TABLE pSuffix)
{
  if (!m) return FALSE;
  M_PROGRESS_BAR_PARAMETERS* p = &m->descriptor.parameters.progress;
  p->FourCharId = id;
  p->pLimits = pLimits;
  p->pCtrlTextLeft = pLeft;
  p->pCtrlTextRight = pRight;
  p->valueStrSuffix = pSuffix;
  return s_bPost(m);
}

static BOOLEAN s_bNumEntry(MSG_ADD_MENU_ITEM* m, FOURCHARID id, const MENU_LIMITS* pLimits, DB_TEXT_TABLE pLeft,
                           DB_TEXT_TABLE pRight, DB_TEXT_TABLE pSuffix)
{
  if (!m) return FALSE;
  M_NUMERIC_ENTRY_PARAMETERS* p = &m->descriptor.parameters.numEntry;
  p->FourCharId = id;
  p->pLimits = pLimits;
  p->pCtrlTextLeft = pLeft;
  p->pCtrlTextRight = pRight;
  p->valueStrSuffix = pSuffix;
  return s_bPost(m);
}

static BOOLEAN s_bSelector(MSG_ADD_MENU_ITEM* m, FOURCHARID id, U32 n, const DB_TEXT_TABLE* pList,
                           const ICON* const* pIcons, const U32* pValues)
{
  if (!m) return FALSE;
  M_SELECTION_BOX_PARAMETERS* p = &m->descriptor.parameters.selector;
  p->FourCharId = id;
  p->numberSelections = n;
  p->pSelectionList = pList;
  p->pSelectionIcons = pIcons;
  p->pSelectionValueArray = pValues;
  return s_bPost(m);
}

static BOOLEAN s_bAction(MSG_ADD_MENU_ITEM* m, MENU_FUNCTION pfn, MENU_FUNCTION pfn2, BOOLEAN bConfirm,
                         const ICON* pSelectorIcon = nullptr)
{
  if (!m) return FALSE;
  M_ACTION_PARAMETERS* p = &m->descriptor.parameters.action;
  p->pt2Function = pfn;
  p->pt2Function2 = pfn2;
  p->confirm = bConfirm;
  p->pSelectorIcon = pSelectorIcon;
  return s_bPost(m);
}

static BOOLEAN s_bActionList(MSG_ADD_MENU_ITEM* m, const DB_TEXT_TABLE* pChoices, const MENU_FUNCTION* pfns, U32 n,
                             FOURCHARID id, const BOOLEAN* pbConfirm, const ICON* pSelectorIcon = nullptr,
                             BOOLEAN bActive = FALSE)
{
  if (!m) return FALSE;
  M_ACTION_LIST_PARAMETERS* p = &m->descriptor.parameters.actionList;
  p->pActionListChoices = pChoices;
  p->pt2Function = pfns;
  p->numberChoices = n;
  p->FourCharId = id;
  p->bConfirm = pbConfirm;
  p->pSelectorIcon = pSelectorIcon;
  p->bIsActive = bActive;
  return s_bPost(m);
}

static BOOLEAN s_bSubMenu(MSG_ADD_MENU_ITEM* m, const DB_TEXT_TABLE* pChoices, const DB_TEXT_TABLE* pNames,
                          const ICON* const* pIcons, U32 n, MENU_FUNCTION pfn = nullptr)
{
  if (!m) return FALSE;
  M_SUB_MENU_PARAMETERS* p = &m->descriptor.parameters.submenu;
  p->pSubMenuChoices = pChoices;
  p->pSubMenuNames = pNames;
  p->pSubMenuIcons = pIcons;
  p->numberChoices = n;
  p->pt2Function = pfn;
  p->bIsActive = FALSE;
  return s_bPost(m);
}

static BOOLEAN s_bCheckList(MSG_ADD_MENU_ITEM* m, U32 context, GET_CHECK_FUNC getCheck, SET_CHECK_FUNC setCheck)
{
  if (!m) return FALSE;
  M_CHECK_LIST_PARAMETERS* p = &m->descriptor.parameters.checkList;
  p->context = context;
  p->getCheck = getCheck;
  p->setCheck = setCheck;
  return s_bPost(m);
}

static BOOLEAN s_bCheckMark(MSG_ADD_MENU_ITEM* m, FOURCHARID id)
{
  if (!m) return FALSE;
  m->descriptor.parameters.checkMark.FourCharId = id;
  return s_bPost(m);
}

// ---- containers, opening and closing

BOOLEAN U_MENU_bRegisterTab(DB_TEXT_TABLE pTabName, TAB_PRIORITY priority, const ICON* pTabIcon,
                            MENU_USER_LEVEL userLevel)
{
  MSG_ADD_MENU_TAB* m = (MSG_ADD_MENU_TAB*)s_pvNewRecord(sizeof *m, CMD_ID_REGISTER_MENU_TAB);
  if (!m) return FALSE;
  m->pTabName = pTabName;
  m->priority = priority;
  m->pTabIcon = pTabIcon;
  m->menuUserLevel = userLevel;
  return s_bPost(m);
}

BOOLEAN U_MENU_bRegisterSubMenu(DB_TEXT_TABLE pSubMenuName, MENU_PRIORITY priority, const ICON* pMenuIcon,
                                MENU_USER_LEVEL userLevel)
{
  MSG_ADD_SUB_MENU* m = (MSG_ADD_SUB_MENU*)s_pvNewRecord(sizeof *m, CMD_ID_REGISTER_SUB_MENU);
  if (!m) return FALSE;
  m->pSubMenuName = pSubMenuName;
  m->priority = priority;
  m->pMenuIcon = pMenuIcon;
  m->menuUserLevel = userLevel;
  return s_bPost(m);
}

BOOLEAN U_MENU_bRegisterSwiftelMenu(LAYER_ID view, SPLIT_WINDOW_TYPE splitType)
{
  MSG_ADD_HOT_MENU* m = (MSG_ADD_HOT_MENU*)s_pvNewRecord(sizeof *m, CMD_ID_REGISTER_HOT_MENU);
  if (!m) return FALSE;
  m->view = view;
  m->type = splitType;
  return s_bPost(m);
}

BOOLEAN U_MENU_bRegisterInfoMenu(DB_TEXT_TABLE pMenuTitle)
{
  MSG_ADD_INFO_MENU* m = (MSG_ADD_INFO_MENU*)s_pvNewRecord(sizeof *m, CMD_ID_REGISTER_INFO_MENU);
  if (!m) return FALSE;
  m->pInfoMenuName = pMenuTitle;
  return s_bPost(m);
}

BOOLEAN U_MENU_bRegisterFloatingMenu(DB_TEXT_TABLE pMenuTitle, MENU_FUNCTION fnCbOnGoTo, MENU_FUNCTION fnCbOnExit,
                                     BOOLEAN bDisplayAltName, const char* pStrAltName)
{
  MSG_ADD_FLOATING_MENU* m = (MSG_ADD_FLOATING_MENU*)s_pvNewRecord(sizeof *m, CMD_ID_REGISTER_FLOATING_MENU);
  if (!m) return FALSE;
  m->pFloatingMenuName = pMenuTitle;
  m->GoToKeyHandler = fnCbOnGoTo;
  m->ExitKeyHandler = fnCbOnExit;
  s_vCopyAltName(m->aStrAltName, &m->bDisplayAltName, bDisplayAltName, pStrAltName);
  return s_bPost(m);
}

static BOOLEAN s_bFloatingNameMail(CMD_ID cmd, DB_TEXT_TABLE pName)
{
  MSG_REMOVE_FLOATING_MENU* m = (MSG_REMOVE_FLOATING_MENU*)s_pvNewRecord(sizeof *m, cmd);
  if (!m) return FALSE;
  m->pFloatingMenuName = pName;
  return s_bPost(m);
}

BOOLEAN U_MENU_bUnregisterFloatingMenu(DB_TEXT_TABLE pFloatingMenuName)
{
  return s_bFloatingNameMail(CMD_ID_UNREGISTER_FLOATING_MENU, pFloatingMenuName);
}

void U_MENU_ActivateFloatingMenu(DB_TEXT_TABLE pFloatingMenuName)
{
  s_bFloatingNameMail(CMD_ID_ACTIVATE_FLOATING_MENU, pFloatingMenuName);
}

void U_MENU_ActivateInfoMenu(DB_TEXT_TABLE pInfoMenuName, const DB_TEXT_TABLE* pActiveMenus, U8 u8numActiveMenus,
                             BOOLEAN bDisplayAltName, const char* pStrAltName)
{
  MSG_ACTIVATE_INFO_MENU* m = (MSG_ACTIVATE_INFO_MENU*)s_pvNewRecord(sizeof *m, CMD_ID_ACTIVATE_INFO_MENU);
  if (!m) return;
  m->pInfoMenuName = pInfoMenuName;
  m->pActiveMenus = pActiveMenus;
  m->u8numActiveMenus = u8numActiveMenus;
  s_vCopyAltName(m->aStrAltName, &m->bDisplayAltName, bDisplayAltName, pStrAltName);
  s_bPost(m);
}

void U_MENU_vActivateSpecifiedHotMenu(U32 u32View)
{
  MSG_ACTIVATE_HOT_MENU* m = (MSG_ACTIVATE_HOT_MENU*)s_pvNewRecord(sizeof *m, CMD_ID_ACTIVATE_HOT_MENU);
  if (!m) return;
  m->u32view = u32View;
  s_bPost(m);
}

void U_MENU_vActivateSingleCenteredMenu(DB_TEXT_TABLE pMenuName, LAYER_ID eCurrentView, BOOLEAN bDisplayMenu,
                                        BOOLEAN bLoopValues, DB_TEXT_TABLE pMenuLocation)
{
  MSG_ACTIVATE_SINGLE_CENTERED_MENU* m =
      (MSG_ACTIVATE_SINGLE_CENTERED_MENU*)s_pvNewRecord(sizeof *m, CMD_ID_ACTIVATE_SINGLE_CENTERED_MENU);
  if (!m) return;
  m->pSingleCenteredMenuName = pMenuName;
  m->eCurrentView = eCurrentView;
  m->bDisplayMenu = bDisplayMenu;
  m->bLoopSelection = bLoopValues;
  m->pMenuLocation = pMenuLocation;
  s_bPost(m);
}

BOOLEAN U_MENU_bUnregisterSingleCenteredMenu(DB_TEXT_TABLE pSingleCenteredMenuName)
{
  MSG_REMOVE_SINGLE_CENTERED_MENU* m =
      (MSG_REMOVE_SINGLE_CENTERED_MENU*)s_pvNewRecord(sizeof *m, CMD_ID_UNREGISTER_SINGLE_CENTERED_MENU);
  if (!m) return FALSE;
  m->pSingleCenteredMenuName = pSingleCenteredMenuName;
  return s_bPost(m);
}

BOOLEAN U_MENU_bUnregisterTab(DB_TEXT_TABLE pTabName)
{
  MSG_REMOVE_TAB* m = (MSG_REMOVE_TAB*)s_pvNewRecord(sizeof *m, CMD_ID_UNREGISTER_MENU_TAB);
  if (!m) return FALSE;
  m->pTabName = pTabName;
  return s_bPost(m);
}

static MSG_REMOVE_MENU* s_pRemoval(DB_TEXT_TABLE pMenuName, CMD_ID cmd = CMD_ID_UNREGISTER_MENU_ITEM)
{
  MSG_REMOVE_MENU* m = (MSG_REMOVE_MENU*)s_pvNewRecord(sizeof *m, cmd);
  if (!m) return nullptr;
  m->pMenuName = pMenuName;
  m->view = USED_BY_ALL;
  m->splitType = SPLIT_FULL_WINDOW;
  return m;
}

BOOLEAN U_MENU_bUnregisterMainMenuItem(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pTabName)
{
  MSG_REMOVE_MENU* m = s_pRemoval(pMenuName);
  if (!m) return FALSE;
  m->pTabName = pTabName;
  return s_bPost(m);
}

BOOLEAN U_MENU_bUnregisterHotMenuItem(DB_TEXT_TABLE pMenuName, LAYER_ID view,
                                      SPLIT_WINDOW_TYPE splitType)
{
  MSG_REMOVE_MENU* m = s_pRemoval(pMenuName);
  if (!m) return FALSE;
  m->view = view;
  m->splitType = splitType;
  return s_bPost(m);
}

BOOLEAN U_MENU_bUnregisterQuickMenuItem(DB_TEXT_TABLE pMenuName) { return s_bPost(s_pRemoval(pMenuName)); }

BOOLEAN U_MENU_bUnregisterSubMenuItem(DB_TEXT_TABLE pSubMenuName, DB_TEXT_TABLE pSubMenuItemName)
{
  MSG_REMOVE_MENU* m = s_pRemoval(pSubMenuItemName);
  if (!m) return FALSE;
  m->pSubMenuName = pSubMenuName;
  return s_bPost(m);
}

// The record stays the caller's: the menu task acknowledges it instead of freeing it.
BOOLEAN U_MENU_bUnregisterSubMenuItemWait(DB_TEXT_TABLE pSubMenuName, DB_TEXT_TABLE pSubMenuItemName, SEMA semaphore)
{
  MSG_REMOVE_MENU* m = s_pRemoval(pSubMenuItemName);
  MBOX mbox;
  if (!m) return FALSE;
  m->pSubMenuName = pSubMenuName;
  if (!s_bMenuMailbox(&mbox) || L_MBOX_SendWait(mbox, &m->header.msghdr, NORMAL_PRIORITY, semaphore) != 0) {
    H_MEMORY_vFree(m);  // never queued
    return FALSE;
  }
  H_MEMORY_vFree(m);
  return TRUE;
}

BOOLEAN U_MENU_bUnregisterTabMenuItem(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pTabMenuName, DB_TEXT_TABLE pTabMenuTab)
{
  MSG_REMOVE_MENU* m = s_pRemoval(pMenuName);
  if (!m) return FALSE;
  m->pTabMenuName = pTabMenuName;
  m->pTabMenuTab = pTabMenuTab;
  return s_bPost(m);
}

BOOLEAN U_MENU_bUnregisterFloatingMenuItem(DB_TEXT_TABLE pFloatingMenuName, DB_TEXT_TABLE pFloatingMenuItemName)
{
  MSG_REMOVE_MENU* m = s_pRemoval(pFloatingMenuItemName, CMD_ID_UNREGISTER_FLOATING_MENU_ITEM);
  if (!m) return FALSE;
  m->pTabName = pFloatingMenuName;
  return s_bPost(m);
}

static void s_vBareCommand(CMD_ID cmd) { s_bPost(s_pvNewRecord(sizeof(MSG_CLEAR_MENU), cmd)); }

void U_MENU_vClearMenus(void) { s_vBareCommand(CMD_ID_CLEAR_MENU); }
void U_MENU_vHideMenus(void) { s_vBareCommand(CMD_ID_HIDE_MENU); }
void U_MENU_vRestoreMenus(void) { s_vBareCommand(CMD_ID_RESTORE_MENU); }

// ---- Swiftel menu items

BOOLEAN U_MENU_bRegisterHotActionMenu(DB_TEXT_TABLE pMenuName, const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                      MENU_FUNCTION p2Function, BOOLEAN bConfirm, MENU_USER_LEVEL userLevel,
                                      LAYER_ID view, SPLIT_WINDOW_TYPE splitType)
{
  return s_bAction(s_pHot(s_pItem(pMenuName, menuPriority, userLevel, M_ACTION), pMenuIcon, view, splitType),
                   p2Function, nullptr, bConfirm);
}

BOOLEAN U_MENU_bRegisterHotActionListMenu(DB_TEXT_TABLE pMenuName, const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                          const DB_TEXT_TABLE* pActionListChoices, const MENU_FUNCTION* pt2Function,
                                          U32 u32numActionItems, MENU_USER_LEVEL userLevel, LAYER_ID view,
                                          SPLIT_WINDOW_TYPE splitType, FOURCHARID FourCharId, const BOOLEAN* bConfirm)
{
  return s_bActionList(s_pHot(s_pItem(pMenuName, menuPriority, userLevel, M_ACTION_LIST), pMenuIcon, view, splitType),
                       pActionListChoices, pt2Function, u32numActionItems, FourCharId, bConfirm);
}

BOOLEAN U_MENU_bRegisterHotActionListShrunkenMenu(DB_TEXT_TABLE pMenuName, const ICON* pMenuIcon,
                                                  MENU_PRIORITY menuPriority, const DB_TEXT_TABLE* pActionListChoices,
                                                  const MENU_FUNCTION* pt2Function, U32 u32numActionItems,
                                                  MENU_USER_LEVEL userLevel, LAYER_ID view,
                                                  SPLIT_WINDOW_TYPE splitType, FOURCHARID FourCharId,
                                                  const BOOLEAN* bConfirm)
{
  return s_bActionList(
      s_pHot(s_pItem(pMenuName, menuPriority, userLevel, M_ACTION_LIST_SHRUNKEN), pMenuIcon, view, splitType),
      pActionListChoices, pt2Function, u32numActionItems, FourCharId, bConfirm);
}

BOOLEAN U_MENU_bRegisterHotIconSelectorMenu(DB_TEXT_TABLE pMenuName, const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                            FOURCHARID FourCharId, U32 numSelctions, const ICON* const* pSelectionIcons,
                                            const U32* pSelectionValues, MENU_USER_LEVEL userLevel, LAYER_ID view,
                                            SPLIT_WINDOW_TYPE splitType)
{
  return s_bSelector(s_pHot(s_pItem(pMenuName, menuPriority, userLevel, M_SELECTION_BOX), pMenuIcon, view, splitType),
                     FourCharId, numSelctions, nullptr, pSelectionIcons, pSelectionValues);
}

BOOLEAN U_MENU_bRegisterHotSelectorMenu(DB_TEXT_TABLE pMenuName, const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                        FOURCHARID FourCharId, U32 numSelctions, const DB_TEXT_TABLE* pSelectionList,
                                        const U32* pSelectionValues, MENU_USER_LEVEL userLevel, LAYER_ID view,
                                        SPLIT_WINDOW_TYPE splitType)
{
  return s_bSelector(s_pHot(s_pItem(pMenuName, menuPriority, userLevel, M_SELECTION_BOX), pMenuIcon, view, splitType),
                     FourCharId, numSelctions, pSelectionList, nullptr, pSelectionValues);
}

BOOLEAN U_MENU_bRegisterHotNumEntryMenu(DB_TEXT_TABLE pMenuName, const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                        FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                        DB_TEXT_TABLE pControlTextLeft, DB_TEXT_TABLE pControlTextRight,
                                        DB_TEXT_TABLE pValueSuffix, MENU_USER_LEVEL userLevel, LAYER_ID view,
                                        SPLIT_WINDOW_TYPE splitType)
{
  return s_bNumEntry(s_pHot(s_pItem(pMenuName, menuPriority, userLevel, M_NUMERIC_ENTRY), pMenuIcon, view, splitType),
                     FourCharId, pLimits, pControlTextLeft, pControlTextRight, pValueSuffix);
}

BOOLEAN U_MENU_bRegisterHotProgBarMenu(DB_TEXT_TABLE pMenuName, const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                       FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                       DB_TEXT_TABLE pControlTextLeft, DB_TEXT_TABLE pControlTextRight,
                                       DB_TEXT_TABLE pValueSuffix, MENU_USER_LEVEL userLevel, LAYER_ID view,
                                       SPLIT_WINDOW_TYPE splitType)
{
  return s_bProgress(s_pHot(s_pItem(pMenuName, menuPriority, userLevel, M_PROGRESS_BAR), pMenuIcon, view, splitType),
                     FourCharId, pLimits, pControlTextLeft, pControlTextRight, pValueSuffix);
}

BOOLEAN U_MENU_bRegisterHotSliderMenu(DB_TEXT_TABLE pMenuName, const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                      FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                      DB_TEXT_TABLE pControlTextLeft, DB_TEXT_TABLE pControlTextRight,
                                      DB_TEXT_TABLE pValueSuffix, MENU_USER_LEVEL userLevel, LAYER_ID view,
                                      SPLIT_WINDOW_TYPE splitType)
{
  return s_bSlider(s_pHot(s_pItem(pMenuName, menuPriority, userLevel, M_SLIDER), pMenuIcon, view, splitType),
                   FourCharId, pLimits, pControlTextLeft, pControlTextRight, pValueSuffix);
}

BOOLEAN U_MENU_bRegisterHotVarStepSliderMenu(DB_TEXT_TABLE pMenuName, const ICON* pMenuIcon,
                                             MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                             const MENU_LIMITS* pLimits, const MENU_STEP_LEVELS* pLevels,
                                             const MENU_STEP_MULTIPLIER* pMultipliers, DB_TEXT_TABLE pControlTextLeft,
                                             DB_TEXT_TABLE pControlTextRight, DB_TEXT_TABLE pValueSuffix,
                                             MENU_USER_LEVEL userLevel, LAYER_ID view, SPLIT_WINDOW_TYPE splitType)
{
  return s_bSlider(
      s_pHot(s_pItem(pMenuName, menuPriority, userLevel, M_SLIDER_VARIABLE_STEP), pMenuIcon, view, splitType),
      FourCharId, pLimits, pControlTextLeft, pControlTextRight, pValueSuffix, pLevels, pMultipliers);
}

BOOLEAN U_MENU_bRegisterHotImmediateSliderMenu(DB_TEXT_TABLE pMenuName, const ICON* pMenuIcon,
                                               MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                               const MENU_LIMITS* pLimits, DB_TEXT_TABLE pControlTextLeft,
                                               DB_TEXT_TABLE pControlTextRight, DB_TEXT_TABLE pValueSuffix,
                                               MENU_USER_LEVEL userLevel, LAYER_ID view, SPLIT_WINDOW_TYPE splitType)
{
  return s_bSlider(s_pHot(s_pItem(pMenuName, menuPriority, userLevel, M_SLIDER_IMMEDIATE), pMenuIcon, view, splitType),
                   FourCharId, pLimits, pControlTextLeft, pControlTextRight, pValueSuffix);
}

BOOLEAN U_MENU_bRegisterHotSubMenuWithNoArrow(DB_TEXT_TABLE pMenuName, const ICON* pMenuIcon,
                                              MENU_PRIORITY menuPriority, const DB_TEXT_TABLE* pSumMenuChoices,
                                              const DB_TEXT_TABLE* pSumMenuNames, const ICON* const* pSubMenuIcons,
                                              U32 u32numSubMenus, MENU_USER_LEVEL userLevel, LAYER_ID view,
                                              SPLIT_WINDOW_TYPE splitType)
{
  return s_bSubMenu(s_pHot(s_pItem(pMenuName, menuPriority, userLevel, M_SUB_MENU_HOT), pMenuIcon, view, splitType),
                    pSumMenuChoices, pSumMenuNames, pSubMenuIcons, u32numSubMenus);
}

BOOLEAN U_MENU_bRegisterHotSubMenu(DB_TEXT_TABLE pMenuName, const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                   const DB_TEXT_TABLE* pSumMenuChoices, const DB_TEXT_TABLE* pSumMenuNames,
                                   const ICON* const* pSubMenuIcons, U32 u32numSubMenus, MENU_USER_LEVEL userLevel,
                                   LAYER_ID view, SPLIT_WINDOW_TYPE splitType)
{
  return s_bSubMenu(s_pHot(s_pItem(pMenuName, menuPriority, userLevel, M_SUB_MENU), pMenuIcon, view, splitType),
                    pSumMenuChoices, pSumMenuNames, pSubMenuIcons, u32numSubMenus);
}

// ---- quick set-up menu items

BOOLEAN U_MENU_bRegisterQuickSliderMenu(DB_TEXT_TABLE pMenuName, MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                        const MENU_LIMITS* pLimits, DB_TEXT_TABLE pControlTextLeft,
                                        DB_TEXT_TABLE pControlTextRight, DB_TEXT_TABLE pValueSuffix,
                                        MENU_USER_LEVEL userLevel)
{
  return s_bSlider(s_pQuick(s_pItem(pMenuName, menuPriority, userLevel, M_SLIDER)), FourCharId, pLimits,
                   pControlTextLeft, pControlTextRight, pValueSuffix);
}

BOOLEAN U_MENU_bRegisterQuickSelectorMenu(DB_TEXT_TABLE pMenuName, MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                          U32 numSelctions, const DB_TEXT_TABLE* pSelectionList,
                                          const U32* pSelectionValues, MENU_USER_LEVEL userLevel)
{
  return s_bSelector(s_pQuick(s_pItem(pMenuName, menuPriority, userLevel, M_SELECTION_BOX)), FourCharId, numSelctions,
                     pSelectionList, nullptr, pSelectionValues);
}

BOOLEAN U_MENU_bRegisterQuickVarStepSliderMenu(DB_TEXT_TABLE pMenuName, MENU_PRIORITY menuPriority,
                                               FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                               const MENU_STEP_LEVELS* pLevels,
                                               const MENU_STEP_MULTIPLIER* pMultipliers,
                                               DB_TEXT_TABLE pControlTextLeft, DB_TEXT_TABLE pControlTextRight,
                                               DB_TEXT_TABLE pValueSuffix, MENU_USER_LEVEL userLevel)
{
  return s_bSlider(s_pQuick(s_pItem(pMenuName, menuPriority, userLevel, M_SLIDER_VARIABLE_STEP)), FourCharId, pLimits,
                   pControlTextLeft, pControlTextRight, pValueSuffix, pLevels, pMultipliers);
}

// ---- info-menu items

BOOLEAN U_MENU_bRegisterInfoActionListMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pInfoMenuName,
                                           MENU_PRIORITY menuPriority, const DB_TEXT_TABLE* pActionListChoices,
                                           const MENU_FUNCTION* pt2Function, U32 u32numActionItems,
                                           MENU_USER_LEVEL userLevel, FOURCHARID fourCharId, const BOOLEAN* bConfirm)
{
  return s_bActionList(s_pInfo(s_pItem(pMenuName, menuPriority, userLevel, M_ACTION_LIST), pInfoMenuName),
                       pActionListChoices, pt2Function, u32numActionItems, fourCharId, bConfirm);
}

BOOLEAN U_MENU_bRegisterInfoActionListMenuWithIcon(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pInfoMenuName,
                                                   const ICON* pSelectorIcon, MENU_PRIORITY menuPriority,
                                                   const DB_TEXT_TABLE* pActionListChoices,
                                                   const MENU_FUNCTION* pt2Function, U32 u32numActionItems,
                                                   MENU_USER_LEVEL userLevel, FOURCHARID fourCharId,
                                                   const BOOLEAN* bConfirm)
{
  return s_bActionList(s_pInfo(s_pItem(pMenuName, menuPriority, userLevel, M_ACTION_LIST), pInfoMenuName),
                       pActionListChoices, pt2Function, u32numActionItems, fourCharId, bConfirm, pSelectorIcon);
}

BOOLEAN U_MENU_bRegisterInfoActionMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pInfoMenuName,
                                       MENU_PRIORITY menuPriority, MENU_FUNCTION p2Function, BOOLEAN bConfirm,
                                       MENU_USER_LEVEL userLevel)
{
  return s_bAction(s_pInfo(s_pItem(pMenuName, menuPriority, userLevel, M_ACTION), pInfoMenuName), p2Function, nullptr,
                   bConfirm);
}

BOOLEAN U_MENU_bRegisterInfoActionMenuWithIcon(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pInfoMenuName,
                                               const ICON* pSelectorIcon, MENU_PRIORITY menuPriority,
                                               MENU_FUNCTION p2Function, BOOLEAN bConfirm, MENU_USER_LEVEL userLevel)
{
  return s_bAction(s_pInfo(s_pItem(pMenuName, menuPriority, userLevel, M_ACTION), pInfoMenuName), p2Function, nullptr,
                   bConfirm, pSelectorIcon);
}

BOOLEAN U_MENU_bRegisterInfoSliderMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pInfoMenuName,
                                       MENU_PRIORITY menuPriority, FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                       DB_TEXT_TABLE pControlTextLeft, DB_TEXT_TABLE pControlTextRight,
                                       DB_TEXT_TABLE pValueSuffix, MENU_USER_LEVEL userLevel)
{
  return s_bSlider(s_pInfo(s_pItem(pMenuName, menuPriority, userLevel, M_SLIDER), pInfoMenuName), FourCharId, pLimits,
                   pControlTextLeft, pControlTextRight, pValueSuffix);
}

BOOLEAN U_MENU_bRegisterInfoSliderMenuWithIcon(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pInfoMenuName,
                                               const ICON* pSelectorIcon, MENU_PRIORITY menuPriority,
                                               FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                               DB_TEXT_TABLE pControlTextLeft, DB_TEXT_TABLE pControlTextRight,
                                               DB_TEXT_TABLE pValueSuffix, MENU_USER_LEVEL userLevel)
{
  return s_bSlider(s_pInfo(s_pItem(pMenuName, menuPriority, userLevel, M_SLIDER), pInfoMenuName), FourCharId, pLimits,
                   pControlTextLeft, pControlTextRight, pValueSuffix, nullptr, nullptr, pSelectorIcon);
}

// ---- main-menu items

BOOLEAN U_MENU_bRegisterMainActionMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pTabName, MENU_PRIORITY menuPriority,
                                       MENU_FUNCTION p2Function, BOOLEAN bConfirm, MENU_USER_LEVEL userLevel)
{
  return s_bAction(s_pTab(s_pItem(pMenuName, menuPriority, userLevel, M_ACTION), pTabName), p2Function, nullptr,
                   bConfirm);
}

BOOLEAN U_MENU_bRegisterMainActionListMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pTabName,
                                           MENU_PRIORITY menuPriority, const DB_TEXT_TABLE* pActionListChoices,
                                           const MENU_FUNCTION* pt2Function, U32 u32numActionItems,
                                           MENU_USER_LEVEL userLevel, FOURCHARID fourCharId, const BOOLEAN* bConfirm)
{
  return s_bActionList(s_pTab(s_pItem(pMenuName, menuPriority, userLevel, M_ACTION_LIST), pTabName),
                       pActionListChoices, pt2Function, u32numActionItems, fourCharId, bConfirm);
}

BOOLEAN U_MENU_bRegisterMainIconSelectorMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pTabName,
                                             MENU_PRIORITY menuPriority, FOURCHARID FourCharId, U32 numSelctions,
                                             const ICON* const* pSelectionIcons, const U32* pSelectionValues,
                                             MENU_USER_LEVEL userLevel)
{
  return s_bSelector(s_pTab(s_pItem(pMenuName, menuPriority, userLevel, M_SELECTION_BOX), pTabName), FourCharId,
                     numSelctions, nullptr, pSelectionIcons, pSelectionValues);
}

BOOLEAN U_MENU_bRegisterMainNumEntryMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pTabName, MENU_PRIORITY menuPriority,
                                         FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                         DB_TEXT_TABLE pControlTextLeft, DB_TEXT_TABLE pControlTextRight,
                                         DB_TEXT_TABLE pValueSuffix, MENU_USER_LEVEL userLevel)
{
  return s_bNumEntry(s_pTab(s_pItem(pMenuName, menuPriority, userLevel, M_NUMERIC_ENTRY), pTabName), FourCharId,
                     pLimits, pControlTextLeft, pControlTextRight, pValueSuffix);
}

BOOLEAN U_MENU_bRegisterMainProgBarMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pTabName, MENU_PRIORITY menuPriority,
                                        FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                        DB_TEXT_TABLE pControlTextLeft, DB_TEXT_TABLE pControlTextRight,
                                        DB_TEXT_TABLE pValueSuffix, MENU_USER_LEVEL userLevel)
{
  return s_bProgress(s_pTab(s_pItem(pMenuName, menuPriority, userLevel, M_PROGRESS_BAR), pTabName), FourCharId,
                     pLimits, pControlTextLeft, pControlTextRight, pValueSuffix);
}

BOOLEAN U_MENU_bRegisterMainSelectorMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pTabName, MENU_PRIORITY menuPriority,
                                         FOURCHARID FourCharId, U32 numSelctions, const DB_TEXT_TABLE* pSelectionList,
                                         const U32* pSelectionValues, MENU_USER_LEVEL userLevel)
{
  return s_bSelector(s_pTab(s_pItem(pMenuName, menuPriority, userLevel, M_SELECTION_BOX), pTabName), FourCharId,
                     numSelctions, pSelectionList, nullptr, pSelectionValues);
}

BOOLEAN U_MENU_bRegisterMainSliderMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pTabName, MENU_PRIORITY menuPriority,
                                       FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                       DB_TEXT_TABLE pControlTextLeft, DB_TEXT_TABLE pControlTextRight,
                                       DB_TEXT_TABLE pValueSuffix, MENU_USER_LEVEL userLevel)
{
  return s_bSlider(s_pTab(s_pItem(pMenuName, menuPriority, userLevel, M_SLIDER), pTabName), FourCharId, pLimits,
                   pControlTextLeft, pControlTextRight, pValueSuffix);
}

BOOLEAN U_MENU_bRegisterMainVarStepSliderMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pTabName,
                                              MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                              const MENU_LIMITS* pLimits, const MENU_STEP_LEVELS* pLevels,
                                              const MENU_STEP_MULTIPLIER* pMultipliers,
                                              DB_TEXT_TABLE pControlTextLeft, DB_TEXT_TABLE pControlTextRight,
                                              DB_TEXT_TABLE pValueSuffix, MENU_USER_LEVEL userLevel)
{
  return s_bSlider(s_pTab(s_pItem(pMenuName, menuPriority, userLevel, M_SLIDER_VARIABLE_STEP), pTabName), FourCharId,
                   pLimits, pControlTextLeft, pControlTextRight, pValueSuffix, pLevels, pMultipliers);
}

BOOLEAN U_MENU_bRegisterMainSubMenuWithIcon(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pTabName, const ICON* pMenuIcon,
                                            MENU_PRIORITY menuPriority, const DB_TEXT_TABLE* pSumMenuChoices,
                                            const DB_TEXT_TABLE* pSumMenuNames, const ICON* const* pSubMenuIcons,
                                            U32 u32numSubMenus, MENU_USER_LEVEL userLevel)
{
  return s_bSubMenu(s_pTab(s_pItem(pMenuName, menuPriority, userLevel, M_SUB_MENU), pTabName, pMenuIcon),
                    pSumMenuChoices, pSumMenuNames, pSubMenuIcons, u32numSubMenus);
}

BOOLEAN U_MENU_bRegisterMainSubMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pTabName, MENU_PRIORITY menuPriority,
                                    const DB_TEXT_TABLE* pSumMenuChoices, const DB_TEXT_TABLE* pSumMenuNames,
                                    const ICON* const* pSubMenuIcons, U32 u32numSubMenus, MENU_USER_LEVEL userLevel)
{
  return s_bSubMenu(s_pTab(s_pItem(pMenuName, menuPriority, userLevel, M_SUB_MENU), pTabName), pSumMenuChoices,
                    pSumMenuNames, pSubMenuIcons, u32numSubMenus);
}

BOOLEAN U_MENU_bRegisterMainSubMenuWithAction(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pTabName,
                                              MENU_PRIORITY menuPriority, const DB_TEXT_TABLE* pSumMenuChoices,
                                              const DB_TEXT_TABLE* pSumMenuNames, const ICON* const* pSubMenuIcons,
                                              U32 u32numSubMenus, MENU_USER_LEVEL userLevel, MENU_FUNCTION p2Function)
{
  return s_bSubMenu(s_pTab(s_pItem(pMenuName, menuPriority, userLevel, M_SUB_MENU), pTabName), pSumMenuChoices,
                    pSumMenuNames, pSubMenuIcons, u32numSubMenus, p2Function);
}

BOOLEAN U_MENU_bRegisterMainTabMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pTabName, MENU_PRIORITY menuPriority,
                                    const DB_TEXT_TABLE* pTabMenuNames, U32 u32numTabbedMenus,
                                    const ICON* const* activeIcons, const ICON* const* inactiveIcons,
                                    MENU_DATABOX_FUNCTION pDrawDatabox, BOOLEAN* pTabActive,
                                    MENU_USER_LEVEL userLevel)
{
  MSG_ADD_MENU_ITEM* m = s_pTab(s_pItem(pMenuName, menuPriority, userLevel, M_TABBED_MENU), pTabName);
  if (!m) return FALSE;
  M_TAB_MENU_PARAMETERS* p = &m->descriptor.parameters.tabmenu;
  p->pTabMenuNames = pTabMenuNames;
  p->numberChoices = u32numTabbedMenus;
  p->pTabActiveIcons = activeIcons;
  p->pTabInactiveIcons = inactiveIcons;
  p->pDrawDatabox = pDrawDatabox;
  p->pTabActive = pTabActive;
  p->bIsActive = FALSE;
  return s_bPost(m);
}

BOOLEAN U_MENU_bRegisterMainMenuCheckMarkMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pTabName,
                                              MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                              MENU_USER_LEVEL userLevel)
{
  return s_bCheckMark(s_pTab(s_pItem(pMenuName, menuPriority, userLevel, M_CHECK_MARK), pTabName), FourCharId);
}

// ---- tabbed-menu items

BOOLEAN U_MENU_bRegisterTabMenuSubMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pTabMenuName, DB_TEXT_TABLE pTabMenuTab,
                                       MENU_PRIORITY menuPriority, const DB_TEXT_TABLE* pSumMenuChoices,
                                       const DB_TEXT_TABLE* pSumMenuNames, const ICON* const* pSubMenuIcons,
                                       U32 u32numSubMenus, MENU_USER_LEVEL userLevel)
{
  return s_bSubMenu(
      s_pTabMenu(s_pItem(pMenuName, menuPriority, userLevel, M_SUB_MENU), pTabMenuName, pTabMenuTab, nullptr),
      pSumMenuChoices, pSumMenuNames, pSubMenuIcons, u32numSubMenus);
}

BOOLEAN U_MENU_bRegisterTabMenuActionMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pTabMenuName,
                                          DB_TEXT_TABLE pTabMenuTab, const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                          MENU_FUNCTION p2Function, BOOLEAN bConfirm, MENU_USER_LEVEL userLevel)
{
  return s_bAction(
      s_pTabMenu(s_pItem(pMenuName, menuPriority, userLevel, M_ACTION), pTabMenuName, pTabMenuTab, pMenuIcon),
      p2Function, nullptr, bConfirm);
}

BOOLEAN U_MENU_bRegisterTabMenuActionMenuHold(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pTabMenuName,
                                              DB_TEXT_TABLE pTabMenuTab, const ICON* pMenuIcon,
                                              MENU_PRIORITY menuPriority, MENU_FUNCTION p2Function,
                                              MENU_FUNCTION p2Function2, BOOLEAN bConfirm, MENU_USER_LEVEL userLevel)
{
  return s_bAction(
      s_pTabMenu(s_pItem(pMenuName, menuPriority, userLevel, M_ACTION), pTabMenuName, pTabMenuTab, pMenuIcon),
      p2Function, p2Function2, bConfirm);
}

BOOLEAN U_MENU_bRegisterTabMenuSelectorMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pTabMenuName,
                                            DB_TEXT_TABLE pTabMenuTab, const ICON* pMenuIcon,
                                            MENU_PRIORITY menuPriority, FOURCHARID FourCharId, U32 numSelctions,
                                            const DB_TEXT_TABLE* pSelectionList, const U32* pSelectionValues,
                                            MENU_USER_LEVEL userLevel)
{
  return s_bSelector(
      s_pTabMenu(s_pItem(pMenuName, menuPriority, userLevel, M_SELECTION_BOX), pTabMenuName, pTabMenuTab, pMenuIcon),
      FourCharId, numSelctions, pSelectionList, nullptr, pSelectionValues);
}

BOOLEAN U_MENU_bRegisterTabMenuIconSelectorMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pTabMenuName,
                                                DB_TEXT_TABLE pTabMenuTab, const ICON* pMenuIcon,
                                                MENU_PRIORITY menuPriority, FOURCHARID FourCharId, U32 numSelctions,
                                                const ICON* const* pSelectionIcons, const U32* pSelectionValues,
                                                MENU_USER_LEVEL userLevel)
{
  return s_bSelector(
      s_pTabMenu(s_pItem(pMenuName, menuPriority, userLevel, M_SELECTION_BOX), pTabMenuName, pTabMenuTab, pMenuIcon),
      FourCharId, numSelctions, nullptr, pSelectionIcons, pSelectionValues);
}

BOOLEAN U_MENU_bRegisterTabMenuSliderMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pTabMenuName,
                                          DB_TEXT_TABLE pTabMenuTab, const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                          FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                          DB_TEXT_TABLE pControlTextLeft, DB_TEXT_TABLE pControlTextRight,
                                          DB_TEXT_TABLE pValueSuffix, MENU_USER_LEVEL userLevel)
{
  return s_bSlider(
      s_pTabMenu(s_pItem(pMenuName, menuPriority, userLevel, M_SLIDER), pTabMenuName, pTabMenuTab, pMenuIcon),
      FourCharId, pLimits, pControlTextLeft, pControlTextRight, pValueSuffix);
}

BOOLEAN U_MENU_bRegisterTabMenuCheckMarkMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pTabMenuName,
                                             DB_TEXT_TABLE pTabMenuTab, MENU_PRIORITY menuPriority,
                                             FOURCHARID FourCharId, MENU_USER_LEVEL userLevel)
{
  return s_bCheckMark(
      s_pTabMenu(s_pItem(pMenuName, menuPriority, userLevel, M_CHECK_MARK), pTabMenuName, pTabMenuTab, nullptr),
      FourCharId);
}

// ---- sub-menu items

BOOLEAN U_MENU_bRegisterSubMenuVarStepSliderMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pSubMenuName,
                                                 MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                                 const MENU_LIMITS* pLimits, const MENU_STEP_LEVELS* pLevels,
                                                 const MENU_STEP_MULTIPLIER* pMultipliers,
                                                 DB_TEXT_TABLE pControlTextLeft, DB_TEXT_TABLE pControlTextRight,
                                                 DB_TEXT_TABLE pValueSuffix, MENU_USER_LEVEL userLevel)
{
  return s_bSlider(s_pSub(s_pItem(pMenuName, menuPriority, userLevel, M_SLIDER_VARIABLE_STEP), pSubMenuName, nullptr),
                   FourCharId, pLimits, pControlTextLeft, pControlTextRight, pValueSuffix, pLevels, pMultipliers);
}

BOOLEAN U_MENU_bRegisterSubMenuActionMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pSubMenuName, const ICON* pMenuIcon,
                                          MENU_PRIORITY menuPriority, MENU_FUNCTION p2Function, BOOLEAN bConfirm,
                                          MENU_USER_LEVEL userLevel)
{
  return s_bAction(s_pSub(s_pItem(pMenuName, menuPriority, userLevel, M_ACTION), pSubMenuName, pMenuIcon), p2Function,
                   nullptr, bConfirm);
}

BOOLEAN U_MENU_bRegisterHotSubMenuActionMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pSubMenuName,
                                             const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                             MENU_FUNCTION p2Function, BOOLEAN bConfirm, MENU_USER_LEVEL userLevel)
{
  return s_bAction(s_pSub(s_pItem(pMenuName, menuPriority, userLevel, M_ACTION_HOT), pSubMenuName, pMenuIcon),
                   p2Function, nullptr, bConfirm);
}

BOOLEAN U_MENU_bRegisterSubMenuActionListMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pSubMenuName,
                                              const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                              const DB_TEXT_TABLE* pActionListChoices,
                                              const MENU_FUNCTION* pt2Function, U32 u32numActionItems,
                                              MENU_USER_LEVEL userLevel, FOURCHARID FourCharId)
{
  return s_bActionList(s_pSub(s_pItem(pMenuName, menuPriority, userLevel, M_ACTION_LIST), pSubMenuName, pMenuIcon),
                       pActionListChoices, pt2Function, u32numActionItems, FourCharId, nullptr);
}

BOOLEAN U_MENU_bRegisterSubMenuIconSelectorMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pSubMenuName,
                                                const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                                FOURCHARID FourCharId, U32 numSelctions,
                                                const ICON* const* pSelectionIcons, const U32* pSelectionValues,
                                                MENU_USER_LEVEL userLevel)
{
  return s_bSelector(s_pSub(s_pItem(pMenuName, menuPriority, userLevel, M_SELECTION_BOX), pSubMenuName, pMenuIcon),
                     FourCharId, numSelctions, nullptr, pSelectionIcons, pSelectionValues);
}

BOOLEAN U_MENU_bRegisterSubMenuNumEntryMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pSubMenuName,
                                            const ICON* pMenuIcon, MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                            const MENU_LIMITS* pLimits, DB_TEXT_TABLE pControlTextLeft,
                                            DB_TEXT_TABLE pControlTextRight, DB_TEXT_TABLE pValueSuffix,
                                            MENU_USER_LEVEL userLevel)
{
  return s_bNumEntry(s_pSub(s_pItem(pMenuName, menuPriority, userLevel, M_NUMERIC_ENTRY), pSubMenuName, pMenuIcon),
                     FourCharId, pLimits, pControlTextLeft, pControlTextRight, pValueSuffix);
}

BOOLEAN U_MENU_bRegisterSubMenuProgBarMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pSubMenuName,
                                           const ICON* pMenuIcon, MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                           const MENU_LIMITS* pLimits, DB_TEXT_TABLE pControlTextLeft,
                                           DB_TEXT_TABLE pControlTextRight, DB_TEXT_TABLE pValueSuffix,
                                           MENU_USER_LEVEL userLevel)
{
  return s_bProgress(s_pSub(s_pItem(pMenuName, menuPriority, userLevel, M_PROGRESS_BAR), pSubMenuName, pMenuIcon),
                     FourCharId, pLimits, pControlTextLeft, pControlTextRight, pValueSuffix);
}

BOOLEAN U_MENU_bRegisterSubMenuSelectorMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pSubMenuName,
                                            const ICON* pMenuIcon, MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                            U32 numSelctions, const DB_TEXT_TABLE* pSelectionList,
                                            const U32* pSelectionValues, MENU_USER_LEVEL userLevel)
{
  return s_bSelector(s_pSub(s_pItem(pMenuName, menuPriority, userLevel, M_SELECTION_BOX), pSubMenuName, pMenuIcon),
                     FourCharId, numSelctions, pSelectionList, nullptr, pSelectionValues);
}

BOOLEAN U_MENU_bRegisterSubMenuSliderMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pSubMenuName, const ICON* pMenuIcon,
                                          MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                          const MENU_LIMITS* pLimits, DB_TEXT_TABLE pControlTextLeft,
                                          DB_TEXT_TABLE pControlTextRight, DB_TEXT_TABLE pValueSuffix,
                                          MENU_USER_LEVEL userLevel)
{
  return s_bSlider(s_pSub(s_pItem(pMenuName, menuPriority, userLevel, M_SLIDER), pSubMenuName, pMenuIcon), FourCharId,
                   pLimits, pControlTextLeft, pControlTextRight, pValueSuffix);
}

BOOLEAN U_MENU_bRegisterSubMenuCheckListMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pSubMenuName,
                                             const ICON* pMenuIcon, MENU_PRIORITY menuPriority, U32 u32Context,
                                             GET_CHECK_FUNC getCheck, SET_CHECK_FUNC setCheck,
                                             MENU_USER_LEVEL userLevel)
{
  return s_bCheckList(s_pSub(s_pItem(pMenuName, menuPriority, userLevel, M_CHECK_LIST), pSubMenuName, pMenuIcon),
                      u32Context, getCheck, setCheck);
}

BOOLEAN U_MENU_bRegisterSubMenuCheckBoxMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pSubMenuName, const ICON* pMenuIcon,
                                            MENU_PRIORITY menuPriority, U32 u32Context, GET_CHECK_FUNC getCheck,
                                            SET_CHECK_FUNC setCheck, MENU_USER_LEVEL userLevel)
{
  return s_bCheckList(s_pSub(s_pItem(pMenuName, menuPriority, userLevel, M_CHECK_BOX), pSubMenuName, pMenuIcon),
                      u32Context, getCheck, setCheck);
}

BOOLEAN U_MENU_bRegisterSubMenuCheckMarkMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pSubMenuName,
                                             MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                             MENU_USER_LEVEL userLevel)
{
  return s_bCheckMark(s_pSub(s_pItem(pMenuName, menuPriority, userLevel, M_CHECK_MARK), pSubMenuName, nullptr),
                      FourCharId);
}

BOOLEAN U_MENU_bRegisterSubMenuSubMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pSubMenuName, const ICON* pMenuIcon,
                                       MENU_PRIORITY menuPriority, const DB_TEXT_TABLE* pSumMenuChoices,
                                       const DB_TEXT_TABLE* pSumMenuNames, const ICON* const* pSubMenuIcons,
                                       U32 u32numSubMenus, MENU_USER_LEVEL userLevel)
{
  return s_bSubMenu(s_pSub(s_pItem(pMenuName, menuPriority, userLevel, M_SUB_MENU), pSubMenuName, pMenuIcon),
                    pSumMenuChoices, pSumMenuNames, pSubMenuIcons, u32numSubMenus);
}

BOOLEAN U_MENU_bRegisterSubMenuLeftRightActionMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pSubMenuName,
                                                   const ICON* pMenuIcon, DB_TEXT_TABLE pLeftOption,
                                                   MENU_FUNCTION pLeftPressFunction,
                                                   MENU_FUNCTION pLeftReleaseFunction, DB_TEXT_TABLE pRightOption,
                                                   MENU_FUNCTION pRightPressFunction,
                                                   MENU_FUNCTION pRightReleaseFunction, MENU_PRIORITY menuPriority,
                                                   MENU_USER_LEVEL userLevel)
{
  MSG_ADD_MENU_ITEM* m =
      s_pSub(s_pItem(pMenuName, menuPriority, userLevel, M_LEFT_RIGHT_ACTION), pSubMenuName, pMenuIcon);
  if (!m) return FALSE;
  M_LEFT_RIGHT_ACTION_PARAMETERS* p = &m->descriptor.parameters.leftRightAction;
  p->left = {pLeftOption, TRUE, pLeftPressFunction, pLeftReleaseFunction};
  p->right = {pRightOption, TRUE, pRightPressFunction, pRightReleaseFunction};
  return s_bPost(m);
}

// ---- floating-menu items

BOOLEAN U_MENU_bRegisterFloatingMenuCheckListMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pFloatingMenuName,
                                                  const ICON* pMenuIcon, MENU_PRIORITY menuPriority, U32 u32Context,
                                                  GET_CHECK_FUNC getCheck, SET_CHECK_FUNC setCheck,
                                                  MENU_USER_LEVEL userLevel)
{
  return s_bCheckList(s_pFloatingItem(pFloatingMenuName, pMenuName, menuPriority, userLevel, M_CHECK_LIST, pMenuIcon),
                      u32Context, getCheck, setCheck);
}

BOOLEAN U_MENU_bRegisterFloatingCheckMarkMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pFloatingMenuName,
                                              const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                              FOURCHARID FourCharId, MENU_USER_LEVEL userLevel)
{
  return s_bCheckMark(s_pFloatingItem(pFloatingMenuName, pMenuName, menuPriority, userLevel, M_CHECK_MARK, pMenuIcon),
                      FourCharId);
}

BOOLEAN U_MENU_bRegisterFloatingSelectorMenu(DB_TEXT_TABLE pFloatingMenuName, DB_TEXT_TABLE pFloatingMenuItemName,
                                             const ICON* pFloatingMenuIcon, MENU_PRIORITY menuPriority,
                                             FOURCHARID FourCharId, U32 numSelctions,
                                             const DB_TEXT_TABLE* pSelectionList, const U32* pSelectionValues,
                                             MENU_USER_LEVEL userLevel)
{
  return s_bSelector(s_pFloatingItem(pFloatingMenuName, pFloatingMenuItemName, menuPriority, userLevel,
                                     M_SELECTION_BOX, pFloatingMenuIcon),
                     FourCharId, numSelctions, pSelectionList, nullptr, pSelectionValues);
}

BOOLEAN U_MENU_bRegisterFloatingIconSelectorMenu(DB_TEXT_TABLE pFloatingMenuName,
                                                 DB_TEXT_TABLE pFloatingMenuItemName, const ICON* pFloatingMenuIcon,
                                                 MENU_PRIORITY menuPriority, FOURCHARID FourCharId, U32 numSelctions,
                                                 const ICON* const* pSelectionIcons, const U32* pSelectionValues,
                                                 MENU_USER_LEVEL userLevel)
{
  return s_bSelector(s_pFloatingItem(pFloatingMenuName, pFloatingMenuItemName, menuPriority, userLevel,
                                     M_SELECTION_BOX, pFloatingMenuIcon),
                     FourCharId, numSelctions, nullptr, pSelectionIcons, pSelectionValues);
}

BOOLEAN U_MENU_bRegisterFloatingActionMenu(DB_TEXT_TABLE pFloatingMenuName, DB_TEXT_TABLE pFloatingMenuItemName,
                                           const ICON* pFloatingMenuIcon, MENU_PRIORITY menuPriority,
                                           MENU_FUNCTION p2Function, BOOLEAN bConfirm, MENU_USER_LEVEL userLevel)
{
  return s_bAction(
      s_pFloatingItem(pFloatingMenuName, pFloatingMenuItemName, menuPriority, userLevel, M_ACTION, nullptr),
      p2Function, nullptr, bConfirm, pFloatingMenuIcon);
}

BOOLEAN U_MENU_bRegisterFloatingActionListMenu(DB_TEXT_TABLE pFloatingMenuName, DB_TEXT_TABLE pFloatingMenuItemName,
                                               const ICON* pSelectorIcon, MENU_PRIORITY menuPriority,
                                               const DB_TEXT_TABLE* pActionListChoices,
                                               const MENU_FUNCTION* pt2Function, U32 u32numActionItems,
                                               MENU_USER_LEVEL userLevel, FOURCHARID fourCharId,
                                               const BOOLEAN* bConfirm)
{
  return s_bActionList(
      s_pFloatingItem(pFloatingMenuName, pFloatingMenuItemName, menuPriority, userLevel, M_ACTION_LIST, nullptr),
      pActionListChoices, pt2Function, u32numActionItems, fourCharId, bConfirm, pSelectorIcon, TRUE);
}

BOOLEAN U_MENU_bRegisterFloatingMenuActionExtItem(DB_TEXT_TABLE pFloatingMenuName,
                                                  DB_TEXT_TABLE pFloatingMenuItemName,
                                                  const ICON* pFloatingMenuItemIcon,
                                                  const ICON* pFloatingMenuItemActiveIcon, BOOLEAN bDispIconAlways,
                                                  BOOLEAN bDispIconOnly, MENU_PRIORITY menuItemPriority,
                                                  MENU_FUNCTION p2Function, BOOLEAN bConfirm,
                                                  MENU_USER_LEVEL userLevel)
{
  MSG_ADD_MENU_ITEM* m = s_pFloatingItem(pFloatingMenuName, pFloatingMenuItemName, menuItemPriority, userLevel,
                                         M_ACTION_EXT, pFloatingMenuItemIcon);
  if (!m) return FALSE;
  M_ACTION_EXT_PARAMETERS* p = &m->descriptor.parameters.actionExt;
  p->pt2Function = p2Function;
  p->confirm = bConfirm;
  p->bDispIconAlways = bDispIconAlways;
  p->bDispIconOnly = bDispIconOnly;
  p->pMenuActiveIcon = pFloatingMenuItemActiveIcon;
  return s_bPost(m);
}

BOOLEAN U_MENU_bRegisterFloatingMenuSliderItem(DB_TEXT_TABLE pFloatingMenuName, DB_TEXT_TABLE pSliderName,
                                               const ICON* pFloatingMenuItemIcon, MENU_PRIORITY menuPriority,
                                               FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                               DB_TEXT_TABLE pControlTextLeft, DB_TEXT_TABLE pControlTextRight,
                                               DB_TEXT_TABLE pValueSuffix, MENU_USER_LEVEL userLevel)
{
  return s_bSlider(
      s_pFloatingItem(pFloatingMenuName, pSliderName, menuPriority, userLevel, M_SLIDER, pFloatingMenuItemIcon),
      FourCharId, pLimits, pControlTextLeft, pControlTextRight, pValueSuffix);
}

BOOLEAN U_MENU_bRegisterFloatingMenuSliderItemWithIcon(DB_TEXT_TABLE pFloatingMenuName, DB_TEXT_TABLE pSliderName,
                                                       const ICON* pFloatingMenuItemIcon, const ICON* pSelectorIcon,
                                                       MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                                       const MENU_LIMITS* pLimits, DB_TEXT_TABLE pControlTextLeft,
                                                       DB_TEXT_TABLE pControlTextRight, DB_TEXT_TABLE pValueSuffix,
                                                       MENU_USER_LEVEL userLevel)
{
  return s_bSlider(
      s_pFloatingItem(pFloatingMenuName, pSliderName, menuPriority, userLevel, M_SLIDER, pFloatingMenuItemIcon),
      FourCharId, pLimits, pControlTextLeft, pControlTextRight, pValueSuffix, nullptr, nullptr, pSelectorIcon);
}

BOOLEAN U_MENU_bRegisterFloatingMenuAngleAdjustItem(DB_TEXT_TABLE pFloatingMenuName, DB_TEXT_TABLE pMenuItemName,
                                                    const ICON* pItemIcon, MENU_FUNCTION fnCbOnInfo,
                                                    MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                                    S32 s32MinVal, S32 s32MaxVal, S32 s32StepVal, BOOLEAN bWrapOver,
                                                    DB_TEXT_TABLE pChkItemName, const ICON* pChkIcon,
                                                    MENU_USER_LEVEL userLevel)
{
  MSG_ADD_MENU_ITEM* m =
      s_pFloatingItem(pFloatingMenuName, pMenuItemName, menuPriority, userLevel, M_ANGLE_ADJUST, pItemIcon);
  if (!m) return FALSE;
  M_ANGLE_ADJUST_PARAMETERS* p = &m->descriptor.parameters.angleadjust;
  p->FourCharId = FourCharId;
  p->minValue.s32Val = s32MinVal;
  p->maxValue.s32Val = s32MaxVal;
  p->stepValue.s32Val = s32StepVal;
  p->bWrapOver = bWrapOver;
  p->pChkItemName = pChkItemName;
  p->pChkIcon = pChkIcon;
  p->fnCbOnInfo = fnCbOnInfo;
  return s_bPost(m);
}

// ---- the single centred menu

static MSG_ADD_SINGLE_CENTERED_MENU_ITEM* s_pCentered(DB_TEXT_TABLE pMenuName, MENU_CONTROL control, const ICON* pIcon,
                                                      BOOLEAN bDisplayMenu, BOOLEAN bLoopValues)
{
  MSG_ADD_SINGLE_CENTERED_MENU_ITEM* m = (MSG_ADD_SINGLE_CENTERED_MENU_ITEM*)s_pvNewRecord(
      sizeof(MSG_ADD_SINGLE_CENTERED_MENU_ITEM), CMD_ID_REGISTER_SINGLE_CENTERED_MENU_ITEM);
  if (!m) return nullptr;
  m->pTabName = pMenuName;
  m->view = USED_BY_ALL;
  m->splitType = SPLIT_FULL_WINDOW;
  m->pMenuIcon = pIcon;
  m->descriptor.pMenuName = pMenuName;
  m->descriptor.menuPriority = MENU_PRIORITY_0;
  m->descriptor.menuUserLevel = M_BASIC;
  m->descriptor.control = control;
  m->bDisplayMenu = bDisplayMenu;
  m->bLoopSelection = bLoopValues;
  return m;
}

static void s_vCenteredSlider(MSG_ADD_SINGLE_CENTERED_MENU_ITEM* m, FOURCHARID id, const MENU_LIMITS* pLimits,
                              const MENU_STEP_LEVELS* pLevels, const MENU_STEP_MULTIPLIER* pMultipliers,
                              DB_TEXT_TABLE pLeft, DB_TEXT_TABLE pRight, DB_TEXT_TABLE pSuffix)
{
  M_SLIDER_PARAMETERS* p = &m->descriptor.parameters.slider;
  p->FourCharId = id;
  p->pLimits = pLimits;
  p->pLevels = pLevels;
  p->pMultipliers = pMultipliers;
  p->pCtrlTextLeft = pLeft;
  p->pCtrlTextRight = pRight;
  p->valueStrSuffix = pSuffix;
}

BOOLEAN U_MENU_bRegisterSingleCenteredMenuSelectorMenu(DB_TEXT_TABLE pMenuName, FOURCHARID FourCharId,
                                                       U32 u32numSelections, const DB_TEXT_TABLE* pSelectionList,
                                                       const U32* pSelectionValues, BOOLEAN bDisplayMenu,
                                                       BOOLEAN bLoopValues)
{
  MSG_ADD_SINGLE_CENTERED_MENU_ITEM* m = s_pCentered(pMenuName, M_SELECTION_BOX, nullptr, bDisplayMenu, bLoopValues);
  if (!m) return FALSE;
  M_SELECTION_BOX_PARAMETERS* p = &m->descriptor.parameters.selector;
  p->FourCharId = FourCharId;
  p->numberSelections = u32numSelections;
  p->pSelectionList = pSelectionList;
  p->pSelectionValueArray = pSelectionValues;
  return s_bPost(m);
}

BOOLEAN U_MENU_bRegisterSingleCenteredMenuVarStepSliderMenu(DB_TEXT_TABLE pMenuName, const ICON* pIcon,
                                                            FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                                            const MENU_STEP_LEVELS* pLevels,
                                                            const MENU_STEP_MULTIPLIER* pMultipliers,
                                                            DB_TEXT_TABLE pControlTextLeft,
                                                            DB_TEXT_TABLE pControlTextRight,
                                                            DB_TEXT_TABLE pValueSuffix, BOOLEAN bDisplayMenu,
                                                            BOOLEAN bLoopValues)
{
  MSG_ADD_SINGLE_CENTERED_MENU_ITEM* m =
      s_pCentered(pMenuName, M_SLIDER_VARIABLE_STEP, pIcon, bDisplayMenu, bLoopValues);
  if (!m) return FALSE;
  s_vCenteredSlider(m, FourCharId, pLimits, pLevels, pMultipliers, pControlTextLeft, pControlTextRight, pValueSuffix);
  return s_bPost(m);
}

BOOLEAN U_MENU_bRegisterSingleCenteredMenuSliderMenu(DB_TEXT_TABLE pMenuName, FOURCHARID FourCharId,
                                                     const MENU_LIMITS* pLimits, DB_TEXT_TABLE pControlTextLeft,
                                                     DB_TEXT_TABLE pControlTextRight, DB_TEXT_TABLE pValueSuffix,
                                                     BOOLEAN bDisplayMenu, BOOLEAN bLoopValues)
{
  MSG_ADD_SINGLE_CENTERED_MENU_ITEM* m = s_pCentered(pMenuName, M_SLIDER, nullptr, bDisplayMenu, bLoopValues);
  if (!m) return FALSE;
  s_vCenteredSlider(m, FourCharId, pLimits, nullptr, nullptr, pControlTextLeft, pControlTextRight, pValueSuffix);
  return s_bPost(m);
}
