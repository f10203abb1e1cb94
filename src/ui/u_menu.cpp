/*
 * Turns menu calls into command records and mails them to the mailbox published under TMNU. An
 * item registration runs inside out: a builder makes a zeroed record with title and control, a
 * placement helper adds where it goes, a filler writes the control's parameters and posts it.
 * While a U_MENU_HOLD object lives, the calling thread's records are kept in thread-local storage
 * and sent when the outermost one ends, with repeats left out. Otherwise they are sent at once,
 * and the sender may sleep while the backlog is large.
 */
#include "u_menu.h"

#include <string.h>

#include <unordered_map>
#include <vector>

#include "h_memory.h"
#include "l_utils.h"
#include "l_task.h"
#include "l_timer.h"

// ---- transport

static BOOLEAN s_bMenuMailbox(MBOX* pMbox)
{
  U32 u32Mbox = 0;
  BOOLEAN bValid = FALSE;
  // Both the fetch and the validity flag must hold before the value counts as a mailbox; otherwise
  // *pMbox stays unset and the callers must not read it.
  if (!H_DATABASE_bFetchU32(FCC("TMNU"), &u32Mbox, &bValid, nullptr) || !bValid) return FALSE;
  *pMbox = (MBOX)u32Mbox;
  return TRUE;
}

// The menu task outranks the tasks that register items, so on the unit it takes each record as
// it arrives. Threads here share the processor evenly, and a task that rebuilds its menus (a few
// thousand records) could fill every memory partition before the menu task runs; the menu task
// then waits for memory to add an item and nothing drains. A sender other than the menu task
// therefore waits while the mailbox holds a full backlog. A menu task that does not drain within
// the wait is not waited for again until its backlog has gone down.
static const U32 MENU_BACKLOG = 256;
// Counts sleeps of one tick in the loop below, so a sender is held up for about this many ticks
// before it gives up.
static const TICKS MENU_BACKLOG_WAIT_TICKS = 500;  // ms
// Shared by the threads that send, hence the atomic access. Relaxed order is enough because the
// flag guards no other data; a stale value merely changes whether a sender waits.
static bool s_bBacklogStuck;

static void s_vYieldToMenuTask(MBOX mbox)
{
  // The menu task drains this mailbox itself; waiting here for its own backlog to shrink would
  // hold up the one thread that can shrink it.
  if (L_TASK_GetID(0) == MENUTASK) return;
  // A backlog of 256 is still accepted, 257 starts the wait. Clearing the flag here is what lets
  // senders wait again after a stuck spell.
  if (L_MBOX_u32Pending(mbox) <= MENU_BACKLOG) {
    __atomic_store_n(&s_bBacklogStuck, false, __ATOMIC_RELAXED);
    return;
  }
  // Without this test each send of a long rebuild would sleep the full wait again while the menu
  // task stands still.
  if (__atomic_load_n(&s_bBacklogStuck, __ATOMIC_RELAXED)) return;
  // The count is read afresh in each round, so the loop ends as soon as the backlog is down to
  // 256. After 500 sleeps the flag is set, the state is logged and the record, already sent, stays
  // queued.
  for (TICKS waited = 0; L_MBOX_u32Pending(mbox) > MENU_BACKLOG; waited++) {
    if (waited == MENU_BACKLOG_WAIT_TICKS) {
      __atomic_store_n(&s_bBacklogStuck, true, __ATOMIC_RELAXED);
      log_me("[%d]%s: menu task has %u records waiting\n", __LINE__, __func__, (unsigned)L_MBOX_u32Pending(mbox));
      return;
    }
    L_CLOCK_Sleep(1);
  }
}

// ---- held records

// A task that registers and removes many items at once (the sonar's transducer change takes
// every view's items away, several times over, before it registers those it wants) holds its
// records: they are built outside the memory partitions and go as the hold ends, in the order
// made, an item's registrations and removals and a tab's only as the last of their kind for the
// same title and placement fields (or tab name). A later one of the kind leaves the earlier
// nothing to do: the menu task takes a registration over the item of the same title in the same
// list, and a later removal takes away what the earlier one would have.
namespace {

// One record kept back. bPosted turns true when its builder posts it; a record that was made but
// not posted is passed over when the hold ends.
struct Held {
  std::vector<U8> bytes;
  bool bPosted;
};
// How many holds the calling thread has open. Being thread-local, one task's hold does not keep
// back another's records, and no lock is needed.
thread_local int t_holdDepth;
// Growing this list moves the byte vectors, not their heap buffers, so a record pointer already
// handed to a builder stays valid.
thread_local std::vector<Held> t_held;  // in the order made

// What makes two held records count as repeats. Names are compared by address, not by text, so
// equal words in two different tables are two different keys. Priority, user level, control and
// parameters take no part in the match: a later registration with other values for them still
// replaces the earlier one.
struct Key {
  CMD_ID cmd;
  DB_TEXT_TABLE pTitle, pTab, pSubMenu, pInfoMenu, pTabMenu, pTabMenuTab;
  LAYER_ID view;
  SPLIT_WINDOW_TYPE split;
  bool operator==(const Key&) const = default;
};

// Mixes the same fields that the default comparison tests, so equal keys give equal hashes. A
// field added to Key belongs here too, or keys that differ only in that field share one hash.
struct KeyHash {
  size_t operator()(const Key& k) const
  {
    size_t h = (size_t)k.cmd;
    for (const void* p : {(const void*)k.pTitle, (const void*)k.pTab, (const void*)k.pSubMenu,
                          (const void*)k.pInfoMenu, (const void*)k.pTabMenu, (const void*)k.pTabMenuTab})
      h = h * 31 + std::hash<const void*>()(p);
    return (h * 31 + (size_t)k.view) * 31 + (size_t)k.split;
  }
};

// FALSE for a record of a kind that is never replaced.
bool s_bKeyOf(const GENERIC_MESSAGE* msg, Key* pKey)
{
  // The command is part of the key, so a registration and a removal of the same item do not
  // replace one another.
  switch (msg->Cmd) {
    case CMD_ID_REGISTER_MENU_ITEM: {
      const MSG_ADD_MENU_ITEM* m = (const MSG_ADD_MENU_ITEM*)msg;
      *pKey = {msg->Cmd,          m->descriptor.pMenuName, m->pTabName, m->pSubMenuName, m->pInfoMenuName,
               m->pTabMenuName, m->descriptor.pTabMenuTab, m->view,     m->splitType};
      return true;
    }
    // The info menu's place in the key stays null for removals, which do not set one.
    case CMD_ID_UNREGISTER_MENU_ITEM: {
      const MSG_REMOVE_MENU* m = (const MSG_REMOVE_MENU*)msg;
      *pKey = {msg->Cmd, m->pMenuName, m->pTabName, m->pSubMenuName, nullptr, m->pTabMenuName, m->pTabMenuTab,
               m->view,  m->splitType};
      return true;
    }
    // A tab is known by its name alone. The rest is filled with the same constants, so two records
    // for one tab compare equal.
    case CMD_ID_REGISTER_MENU_TAB:
      *pKey = {msg->Cmd, ((const MSG_ADD_MENU_TAB*)msg)->pTabName, nullptr, nullptr, nullptr, nullptr, nullptr,
               USED_BY_ALL, SPLIT_FULL_WINDOW};
      return true;
    case CMD_ID_UNREGISTER_MENU_TAB:
      *pKey = {msg->Cmd, ((const MSG_REMOVE_TAB*)msg)->pTabName, nullptr, nullptr, nullptr, nullptr, nullptr,
               USED_BY_ALL, SPLIT_FULL_WINDOW};
      return true;
    // Sub-menus, floating menus with their items, the centred menu and the activate, clear, hide
    // and restore commands are among those that end up here; they are sent as often as they were
    // posted.
    default: return false;
  }
}

}  // namespace

// A zeroed record, or none (nothing allocated) while the menu task's mailbox is not published.
static void* s_pvNewRecord(size_t size, CMD_ID cmd)
{
  // Tested before allocation even while holding, so a call made before the menu task publishes its
  // mailbox fails at once and leaves nothing behind.
  MBOX mbox;
  if (!s_bMenuMailbox(&mbox)) return nullptr;
  GENERIC_MESSAGE* msg;
  // While held, the bytes live in the vector, whose constructor zeroes them like the memset in the
  // other branch. The builders rely on this: they set the fields they have and leave the rest
  // null, zero or FALSE.
  if (t_holdDepth > 0) {
    t_held.push_back({std::vector<U8>(size), false});
    msg = (GENERIC_MESSAGE*)t_held.back().bytes.data();
  } else {
    msg = (GENERIC_MESSAGE*)H_MEMORY_pvMalloc(size);
    memset(msg, 0, size);
  }
  msg->Cmd = cmd;
  return msg;
}

// Once sent the record is the menu task's; a send that fails leaves it with the sender.
static void s_vSend(GENERIC_MESSAGE* msg)
{
  // The mailbox is looked up again, as a held record may go out long after it was made.
  MBOX mbox;
  if (!s_bMenuMailbox(&mbox) || L_MBOX_Send(mbox, &msg->msghdr, NORMAL_PRIORITY, 0) != 0) {
    H_MEMORY_vFree(msg);
    return;
  }
  // Comes after the send, so the record is already queued when the wait starts. It works on the
  // mailbox alone, since the record may have been freed by its new owner by now.
  s_vYieldToMenuTask(mbox);
}

static BOOLEAN s_bPost(void* pRecord)
{
  // Lets a builder's null pass straight through as FALSE. TRUE tells that a record was made and
  // handed on; a send that fails later is not reported here.
  if (!pRecord) return FALSE;
  // A held record is recognised by its address, compared with the newest one alone, so a builder
  // must post its record before it makes another.
  if (t_holdDepth > 0 && !t_held.empty() && (void*)t_held.back().bytes.data() == pRecord)
    t_held.back().bPosted = true;
  else
    s_vSend((GENERIC_MESSAGE*)pRecord);
  return TRUE;
}

// Sends what the calling task holds; the hold itself goes on.
static void s_vSendHeld(void)
{
  std::vector<Held> held;
  // Taking the list first leaves t_held empty for a hold that goes on collecting, and the list
  // taken is freed on return.
  held.swap(t_held);
  std::unordered_map<Key, size_t, KeyHash> last;
  Key key;
  // First pass: the highest index wins for each key. For register A, remove A, register A at 0, 1
  // and 2, the map keeps 2 for the registration and 1 for the removal.
  for (size_t i = 0; i < held.size(); i++)
    if (held[i].bPosted && s_bKeyOf((const GENERIC_MESSAGE*)held[i].bytes.data(), &key)) last[key] = i;
  for (size_t i = 0; i < held.size(); i++) {
    const GENERIC_MESSAGE* record = (const GENERIC_MESSAGE*)held[i].bytes.data();
    // Second pass, in the order made: in that example 0 is passed over, then 1 and 2 go out, so
    // the item is removed and then registered. Posted records without a key fall through to the
    // send.
    if (!held[i].bPosted || (s_bKeyOf(record, &key) && last[key] != i)) continue;
    // A copy from the memory partitions is needed because the menu task frees what it receives,
    // and the vector's bytes do not come from there.
    GENERIC_MESSAGE* msg = (GENERIC_MESSAGE*)H_MEMORY_pvMalloc(held[i].bytes.size());
    memcpy(msg, record, held[i].bytes.size());
    s_vSend(msg);
  }
}

// Holds can nest: an inner one just raises the count.
U_MENU_HOLD::U_MENU_HOLD() { t_holdDepth++; }

U_MENU_HOLD::~U_MENU_HOLD()
{
  // The count drops first, and the records go out when the outermost hold ends; an inner hold that
  // ends at count 1 leaves them to the outer one. The object must be destroyed on the thread that
  // made it, as the count is the thread's own.
  if (--t_holdDepth == 0) s_vSendHeld();
}

// Copies the text into the record, so the caller's buffer may change after the call. Null turns
// the display flag off whatever the caller asked.
static void s_vCopyAltName(char* pDest, BOOLEAN* pbDisplay, BOOLEAN bDisplayAltName, const char* pStrAltName)
{
  if (!pStrAltName) {
    *pbDisplay = FALSE;
    return;
  }
  strncpy(pDest, pStrAltName, MENU_ALT_NAME_SIZE - 1);
  // strncpy adds no terminator when the text fills the space it was given, so a long name is cut
  // to MENU_ALT_NAME_SIZE - 1 bytes and ended here.
  pDest[MENU_ALT_NAME_SIZE - 1] = 0;
  *pbDisplay = bDisplayAltName;
}

// ---- item records: placement and parameter sets

static MSG_ADD_MENU_ITEM* s_pItem(DB_TEXT_TABLE pTitle, MENU_PRIORITY priority, MENU_USER_LEVEL level,
                                  MENU_CONTROL control, CMD_ID cmd = CMD_ID_REGISTER_MENU_ITEM)
{
  // The start of an item record. View and split get the values for an item tied to no single view;
  // a placement helper overwrites what it needs and the other names stay null.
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
  // The placement helpers pass a null record on unchanged, so the calls can be nested and the
  // failure is tested once, in the filler.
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
    // The tab inside the tabbed menu travels in the descriptor, the menu's own name in the record;
    // s_bKeyOf reads both.
    m->descriptor.pTabMenuTab = pTabMenuTab;
    m->pMenuIcon = pIcon;
  }
  return m;
}

// The split value alone marks a quick menu item; view stays USED_BY_ALL from s_pItem.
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
  // A command of its own tells the menu task to read pTabName as a floating menu. It also keeps
  // these records out of the check for repeats, since s_bKeyOf does not know the command.
  MSG_ADD_MENU_ITEM* m = s_pItem(pTitle, priority, level, control, CMD_ID_REGISTER_FLOATING_MENU_ITEM);
  return s_pTab(m, pFloatingMenuName, pIcon);
}

// The parameters a slider, a numeric entry and a progress bar have in common.
template <typename PARAMETERS>
static void s_vLimits(PARAMETERS* p, FOURCHARID id, const MENU_LIMITS* pLimits, DB_TEXT_TABLE pLeft,
                      DB_TEXT_TABLE pRight, DB_TEXT_TABLE pSuffix)
{
  // A template because the three parameter structures are separate types that share these field
  // names. The pointers are stored, not what they point to, so limits and texts must outlive the
  // record.
  p->FourCharId = id;
  p->pLimits = pLimits;
  p->pCtrlTextLeft = pLeft;
  p->pCtrlTextRight = pRight;
  p->valueStrSuffix = pSuffix;
}

// Serves the plain, immediate and stepped sliders: the control chosen by the caller tells them
// apart, and the levels and multipliers stay null for those without steps.
static BOOLEAN s_bSlider(MSG_ADD_MENU_ITEM* m, FOURCHARID id, const MENU_LIMITS* pLimits, DB_TEXT_TABLE pLeft,
                         DB_TEXT_TABLE pRight, DB_TEXT_TABLE pSuffix, const MENU_STEP_LEVELS* pLevels = nullptr,
                         const MENU_STEP_MULTIPLIER* pMultipliers = nullptr, const ICON* pSelectorIcon = nullptr)
{
  // Reached with null when no record could be made; the other fillers start with the same test.
  if (!m) return FALSE;
  M_SLIDER_PARAMETERS* p = &m->descriptor.parameters.slider;
  s_vLimits(p, id, pLimits, pLeft, pRight, pSuffix);
  p->pLevels = pLevels;
  p->pMultipliers = pMultipliers;
  p->pSelectorIcon = pSelectorIcon;
  return s_bPost(m);
}

static BOOLEAN s_bProgress(MSG_ADD_MENU_ITEM* m, FOURCHARID id, const MENU_LIMITS* pLimits, DB_TEXT_TABLE pLeft,
                           DB_TEXT_TABLE pRight, DB_TEXT_TABLE pSuffix)
{
  if (!m) return FALSE;
  // The control set in s_pItem and the parameter member filled here must belong together; the
  // table rows pair them, as M_PROGRESS_BAR with s_bProgress.
  s_vLimits(&m->descriptor.parameters.progress, id, pLimits, pLeft, pRight, pSuffix);
  return s_bPost(m);
}

static BOOLEAN s_bNumEntry(MSG_ADD_MENU_ITEM* m, FOURCHARID id, const MENU_LIMITS* pLimits, DB_TEXT_TABLE pLeft,
                           DB_TEXT_TABLE pRight, DB_TEXT_TABLE pSuffix)
{
  if (!m) return FALSE;
  s_vLimits(&m->descriptor.parameters.numEntry, id, pLimits, pLeft, pRight, pSuffix);
  return s_bPost(m);
}

// One of pList and pIcons is null in the rows of the table: a selector is given texts or icons,
// not both. n is the one count in the record, so list and values must have that many entries.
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

// pfn2 is null except in the hold form for tabbed menus. The selector icon goes into the action's
// parameters, apart from the item's own icon in pMenuIcon.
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

// pChoices and pfns are arrays that share the count n. pbConfirm is an array too, and is null for
// lists registered without confirmations.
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

// The three arrays share the count n. pfn is set by one caller, for a sub-menu with an action, and
// is null for the rest.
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

// Check lists and check boxes share this filler. The record carries functions to get and set a
// check, with a context value, in place of a FOURCHARID.
static BOOLEAN s_bCheckList(MSG_ADD_MENU_ITEM* m, U32 context, GET_CHECK_FUNC getCheck, SET_CHECK_FUNC setCheck)
{
  if (!m) return FALSE;
  M_CHECK_LIST_PARAMETERS* p = &m->descriptor.parameters.checkList;
  p->context = context;
  p->getCheck = getCheck;
  p->setCheck = setCheck;
  return s_bPost(m);
}

// Unlike the check list, a check mark is bound to a FOURCHARID, which is its one parameter.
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
  // The record type gives the size and the command tells the reader which type it is, so the two
  // must be changed together.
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
  // The record carries no name; view and split are what identify the menu.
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
  // Copied into the record, unlike the title, of which the record keeps the pointer.
  s_vCopyAltName(m->aStrAltName, &m->bDisplayAltName, bDisplayAltName, pStrAltName);
  return s_bPost(m);
}

// Removing and activating a floating menu need the same single field, so one record type serves
// both commands.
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
  // With no mailbox published the request is dropped and the caller is not told.
  if (!m) return;
  m->pInfoMenuName = pInfoMenuName;
  // The array itself is not copied, so it must still be there when the menu task reads the record.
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
  // The same starting values as s_pItem gives a registration, so a main-menu or sub-menu item is
  // described alike in both records.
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
  // View and split must be the ones the item was registered with, as the same title can stand in
  // several views.
  m->view = view;
  m->splitType = splitType;
  return s_bPost(m);
}

BOOLEAN U_MENU_bUnregisterQuickMenuItem(DB_TEXT_TABLE pMenuName) { return s_bPost(s_pRemoval(pMenuName)); }

// The menu's name comes first here and the item's second, the reverse of the main-menu removal;
// both have the same type, so the compiler does not catch a swap.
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
  // The caller's held records go first, as they were made first; this one is never held.
  const int depth = t_holdDepth;
  // The hold itself stays open: records made after this call are collected in a fresh list.
  if (depth > 0) s_vSendHeld();
  // At depth 0 s_pvNewRecord takes the record from H_MEMORY, which the frees below need.
  t_holdDepth = 0;
  MSG_REMOVE_MENU* m = s_pRemoval(pSubMenuItemName);
  // Restored before the first return, so a failure does not end the caller's hold.
  t_holdDepth = depth;
  MBOX mbox;
  if (!m) return FALSE;
  m->pSubMenuName = pSubMenuName;
  // The caller waits here on its semaphore. Both outcomes free the record in this function, where
  // a plain send gives it away.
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
  // The menu's name goes into pTabName, as in s_pFloatingItem, with the command telling the two
  // uses apart.
  m->pTabName = pFloatingMenuName;
  return s_bPost(m);
}

// The command is the whole message, so MSG_CLEAR_MENU serves as the record for the three calls
// below. s_bPost takes the null of a failed build. Under a hold they keep their place among the
// other records.
static void s_vBareCommand(CMD_ID cmd) { s_bPost(s_pvNewRecord(sizeof(MSG_CLEAR_MENU), cmd)); }

void U_MENU_vClearMenus(void) { s_vBareCommand(CMD_ID_CLEAR_MENU); }
void U_MENU_vHideMenus(void) { s_vBareCommand(CMD_ID_HIDE_MENU); }
void U_MENU_vRestoreMenus(void) { s_vBareCommand(CMD_ID_RESTORE_MENU); }

// ---- item registrations: a table of their parameter lists
//
// An item registration is a placement (where the item goes: the parameters before and after the
// control's own, and the builders that place the record) and a value kind (the control's own
// parameters and the arguments they give the filler). A registration of that shape is one row,
// ITEM(placement, public name, control, filler, value kind), in its placement's section below;
// the few of a shape of their own are written out beside the rows. The parameter names are the
// table's own: callers see the declarations of u_menu.h, and a row whose parameter types differ
// from its declaration defines a function no caller links to, so the build fails.

// Value kinds: KIND_PARAMS come before the placement's trailing parameters (the user level, and
// the view and split of a Swiftel item), KIND_TAIL after them; KIND_ARGS fill the record.
#define LIMITS_PARAMS \
  FOURCHARID id, const MENU_LIMITS* pLimits, DB_TEXT_TABLE pLeft, DB_TEXT_TABLE pRight, DB_TEXT_TABLE pSuffix
#define LIMITS_TAIL
// In the order of the fillers, so this kind fits s_bSlider, s_bProgress and s_bNumEntry alike.
#define LIMITS_ARGS id, pLimits, pLeft, pRight, pSuffix
#define STEPPED_PARAMS                                                                                       \
  FOURCHARID id, const MENU_LIMITS* pLimits, const MENU_STEP_LEVELS* pLevels,                                   \
      const MENU_STEP_MULTIPLIER* pMultipliers, DB_TEXT_TABLE pLeft, DB_TEXT_TABLE pRight, DB_TEXT_TABLE pSuffix
#define STEPPED_TAIL
// The public order has levels and multipliers in the middle; the filler takes them last, where its
// defaults are, so the order changes here.
#define STEPPED_ARGS id, pLimits, pLeft, pRight, pSuffix, pLevels, pMultipliers
#define TEXTS_PARAMS FOURCHARID id, U32 n, const DB_TEXT_TABLE* pList, const U32* pValues
#define TEXTS_TAIL
// Fills the icon list with null; ICONS_ARGS does the same to the text list.
#define TEXTS_ARGS id, n, pList, nullptr, pValues
#define ICONS_PARAMS FOURCHARID id, U32 n, const ICON* const* pIcons, const U32* pValues
#define ICONS_TAIL
#define ICONS_ARGS id, n, nullptr, pIcons, pValues
#define ACTION_PARAMS MENU_FUNCTION pfn, BOOLEAN bConfirm
#define ACTION_TAIL
// The null stands for the second function, which the rows do not offer.
#define ACTION_ARGS pfn, nullptr, bConfirm
#define ACTIONS_PARAMS const DB_TEXT_TABLE* pChoices, const MENU_FUNCTION* pfns, U32 n
// The leading comma belongs here because ITEM joins TRAIL and TAIL without one; with a comma in
// ITEM, kinds with an empty tail would leave one before the closing bracket.
#define ACTIONS_TAIL , FOURCHARID id, const BOOLEAN* pbConfirm
#define ACTIONS_ARGS pChoices, pfns, n, id, pbConfirm
#define UNCONFIRMED_ACTIONS_PARAMS ACTIONS_PARAMS
#define UNCONFIRMED_ACTIONS_TAIL , FOURCHARID id
// Null takes the place of the confirmation array, which this kind has no parameter for.
#define UNCONFIRMED_ACTIONS_ARGS pChoices, pfns, n, id, nullptr
#define SUBMENUS_PARAMS const DB_TEXT_TABLE* pChoices, const DB_TEXT_TABLE* pNames, const ICON* const* pIcons, U32 n
#define SUBMENUS_TAIL
#define SUBMENUS_ARGS pChoices, pNames, pIcons, n
#define CHECKS_PARAMS U32 context, GET_CHECK_FUNC getCheck, SET_CHECK_FUNC setCheck
#define CHECKS_TAIL
#define CHECKS_ARGS context, getCheck, setCheck
#define MARK_PARAMS FOURCHARID id
#define MARK_TAIL
#define MARK_ARGS id

// Placements: PLACE_LEAD come before the control's own parameters, PLACE_TRAIL after them;
// PLACE_RECORD(control) is the placed record.
#define HOT_LEAD DB_TEXT_TABLE pMenuName, const ICON* pIcon, MENU_PRIORITY priority
#define HOT_TRAIL MENU_USER_LEVEL level, LAYER_ID view, SPLIT_WINDOW_TYPE split
// The names used here must be those declared in HOT_LEAD and HOT_TRAIL, since the macro is
// expanded inside the function that ITEM defines; the same holds for the other records.
#define HOT_RECORD(control) s_pHot(s_pItem(pMenuName, priority, level, control), pIcon, view, split)
#define QUICK_LEAD DB_TEXT_TABLE pMenuName, MENU_PRIORITY priority
#define QUICK_TRAIL MENU_USER_LEVEL level
#define QUICK_RECORD(control) s_pQuick(s_pItem(pMenuName, priority, level, control))
#define INFO_LEAD DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pInfoMenuName, MENU_PRIORITY priority
#define INFO_TRAIL MENU_USER_LEVEL level
#define INFO_RECORD(control) s_pInfo(s_pItem(pMenuName, priority, level, control), pInfoMenuName)
// As an example, ITEM(MAIN, U_MENU_bRegisterMainSliderMenu, M_SLIDER, s_bSlider, LIMITS) defines a
// function taking pMenuName, pTabName, priority, then id, pLimits, pLeft, pRight, pSuffix, then
// level. Its body returns s_bSlider(s_pTab(s_pItem(pMenuName, priority, level, M_SLIDER),
// pTabName), id, pLimits, pLeft, pRight, pSuffix).
#define MAIN_LEAD DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pTabName, MENU_PRIORITY priority
#define MAIN_TRAIL MENU_USER_LEVEL level
#define MAIN_RECORD(control) s_pTab(s_pItem(pMenuName, priority, level, control), pTabName)
#define TAB_MENU_LEAD                                                                                     \
  DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pTabMenuName, DB_TEXT_TABLE pTabMenuTab, const ICON* pIcon, \
      MENU_PRIORITY priority
#define TAB_MENU_TRAIL MENU_USER_LEVEL level
#define TAB_MENU_RECORD(control) \
  s_pTabMenu(s_pItem(pMenuName, priority, level, control), pTabMenuName, pTabMenuTab, pIcon)
// Without the item's icon.
#define TAB_MENU_PLAIN_LEAD \
  DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pTabMenuName, DB_TEXT_TABLE pTabMenuTab, MENU_PRIORITY priority
#define TAB_MENU_PLAIN_TRAIL MENU_USER_LEVEL level
#define TAB_MENU_PLAIN_RECORD(control) \
  s_pTabMenu(s_pItem(pMenuName, priority, level, control), pTabMenuName, pTabMenuTab, nullptr)
#define SUB_LEAD DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pSubMenuName, const ICON* pIcon, MENU_PRIORITY priority
#define SUB_TRAIL MENU_USER_LEVEL level
#define SUB_RECORD(control) s_pSub(s_pItem(pMenuName, priority, level, control), pSubMenuName, pIcon)
#define SUB_PLAIN_LEAD DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pSubMenuName, MENU_PRIORITY priority
#define SUB_PLAIN_TRAIL MENU_USER_LEVEL level
#define SUB_PLAIN_RECORD(control) s_pSub(s_pItem(pMenuName, priority, level, control), pSubMenuName, nullptr)
// The floating menu's name first, or (FLOATING_NAMED) the item's.
#define FLOATING_LEAD \
  DB_TEXT_TABLE pFloatingMenuName, DB_TEXT_TABLE pItemName, const ICON* pIcon, MENU_PRIORITY priority
#define FLOATING_TRAIL MENU_USER_LEVEL level
#define FLOATING_RECORD(control) s_pFloatingItem(pFloatingMenuName, pItemName, priority, level, control, pIcon)
#define FLOATING_NAMED_LEAD \
  DB_TEXT_TABLE pItemName, DB_TEXT_TABLE pFloatingMenuName, const ICON* pIcon, MENU_PRIORITY priority
#define FLOATING_NAMED_TRAIL MENU_USER_LEVEL level
// Works unchanged because both leads declare the same names, in a different order.
#define FLOATING_NAMED_RECORD FLOATING_RECORD

// One row of the table: a public registration of a placement and a value kind, its control and
// the builder that fills and posts its record.
#define ITEM(place, name, control, fill, kind)                          \
  BOOLEAN name(place##_LEAD, kind##_PARAMS, place##_TRAIL kind##_TAIL) \
  {                                                                    \
    return fill(place##_RECORD(control), kind##_ARGS);                 \
  }

// ---- Swiftel menu items

ITEM(HOT, U_MENU_bRegisterHotActionMenu, M_ACTION, s_bAction, ACTION)
ITEM(HOT, U_MENU_bRegisterHotActionListMenu, M_ACTION_LIST, s_bActionList, ACTIONS)
ITEM(HOT, U_MENU_bRegisterHotActionListShrunkenMenu, M_ACTION_LIST_SHRUNKEN, s_bActionList, ACTIONS)
ITEM(HOT, U_MENU_bRegisterHotIconSelectorMenu, M_SELECTION_BOX, s_bSelector, ICONS)
ITEM(HOT, U_MENU_bRegisterHotSelectorMenu, M_SELECTION_BOX, s_bSelector, TEXTS)
ITEM(HOT, U_MENU_bRegisterHotNumEntryMenu, M_NUMERIC_ENTRY, s_bNumEntry, LIMITS)
ITEM(HOT, U_MENU_bRegisterHotProgBarMenu, M_PROGRESS_BAR, s_bProgress, LIMITS)
ITEM(HOT, U_MENU_bRegisterHotSliderMenu, M_SLIDER, s_bSlider, LIMITS)
ITEM(HOT, U_MENU_bRegisterHotVarStepSliderMenu, M_SLIDER_VARIABLE_STEP, s_bSlider, STEPPED)
ITEM(HOT, U_MENU_bRegisterHotImmediateSliderMenu, M_SLIDER_IMMEDIATE, s_bSlider, LIMITS)
ITEM(HOT, U_MENU_bRegisterHotSubMenuWithNoArrow, M_SUB_MENU_HOT, s_bSubMenu, SUBMENUS)
ITEM(HOT, U_MENU_bRegisterHotSubMenu, M_SUB_MENU, s_bSubMenu, SUBMENUS)

// ---- quick set-up menu items

ITEM(QUICK, U_MENU_bRegisterQuickSliderMenu, M_SLIDER, s_bSlider, LIMITS)
ITEM(QUICK, U_MENU_bRegisterQuickSelectorMenu, M_SELECTION_BOX, s_bSelector, TEXTS)
ITEM(QUICK, U_MENU_bRegisterQuickVarStepSliderMenu, M_SLIDER_VARIABLE_STEP, s_bSlider, STEPPED)

// ---- info-menu items

ITEM(INFO, U_MENU_bRegisterInfoActionListMenu, M_ACTION_LIST, s_bActionList, ACTIONS)
ITEM(INFO, U_MENU_bRegisterInfoActionMenu, M_ACTION, s_bAction, ACTION)
ITEM(INFO, U_MENU_bRegisterInfoSliderMenu, M_SLIDER, s_bSlider, LIMITS)

// With the selector icon after the info menu's name.
BOOLEAN U_MENU_bRegisterInfoActionListMenuWithIcon(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pInfoMenuName,
                                                   const ICON* pSelectorIcon, MENU_PRIORITY menuPriority,
                                                   const DB_TEXT_TABLE* pActionListChoices,
                                                   const MENU_FUNCTION* pt2Function, U32 u32numActionItems,
                                                   MENU_USER_LEVEL userLevel, FOURCHARID fourCharId,
                                                   const BOOLEAN* bConfirm)
{
  // Written out since the selector icon is a parameter the INFO placement lacks, and it must reach
  // the filler after the confirmation array. It lands in the action list's parameters; pMenuIcon
  // stays null.
  return s_bActionList(s_pInfo(s_pItem(pMenuName, menuPriority, userLevel, M_ACTION_LIST), pInfoMenuName),
                       pActionListChoices, pt2Function, u32numActionItems, fourCharId, bConfirm, pSelectorIcon);
}

BOOLEAN U_MENU_bRegisterInfoActionMenuWithIcon(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pInfoMenuName,
                                               const ICON* pSelectorIcon, MENU_PRIORITY menuPriority,
                                               MENU_FUNCTION p2Function, BOOLEAN bConfirm, MENU_USER_LEVEL userLevel)
{
  // The null is the second function, needed to reach the icon's place in the argument list.
  return s_bAction(s_pInfo(s_pItem(pMenuName, menuPriority, userLevel, M_ACTION), pInfoMenuName), p2Function, nullptr,
                   bConfirm, pSelectorIcon);
}

BOOLEAN U_MENU_bRegisterInfoSliderMenuWithIcon(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pInfoMenuName,
                                               const ICON* pSelectorIcon, MENU_PRIORITY menuPriority,
                                               FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                               DB_TEXT_TABLE pControlTextLeft, DB_TEXT_TABLE pControlTextRight,
                                               DB_TEXT_TABLE pValueSuffix, MENU_USER_LEVEL userLevel)
{
  // The two nulls are levels and multipliers: a plain slider, with the icon as the last argument.
  return s_bSlider(s_pInfo(s_pItem(pMenuName, menuPriority, userLevel, M_SLIDER), pInfoMenuName), FourCharId, pLimits,
                   pControlTextLeft, pControlTextRight, pValueSuffix, nullptr, nullptr, pSelectorIcon);
}

// ---- main-menu items

ITEM(MAIN, U_MENU_bRegisterMainActionMenu, M_ACTION, s_bAction, ACTION)
ITEM(MAIN, U_MENU_bRegisterMainActionListMenu, M_ACTION_LIST, s_bActionList, ACTIONS)
ITEM(MAIN, U_MENU_bRegisterMainIconSelectorMenu, M_SELECTION_BOX, s_bSelector, ICONS)
ITEM(MAIN, U_MENU_bRegisterMainNumEntryMenu, M_NUMERIC_ENTRY, s_bNumEntry, LIMITS)
ITEM(MAIN, U_MENU_bRegisterMainProgBarMenu, M_PROGRESS_BAR, s_bProgress, LIMITS)
ITEM(MAIN, U_MENU_bRegisterMainSelectorMenu, M_SELECTION_BOX, s_bSelector, TEXTS)
ITEM(MAIN, U_MENU_bRegisterMainSliderMenu, M_SLIDER, s_bSlider, LIMITS)
ITEM(MAIN, U_MENU_bRegisterMainVarStepSliderMenu, M_SLIDER_VARIABLE_STEP, s_bSlider, STEPPED)
ITEM(MAIN, U_MENU_bRegisterMainSubMenu, M_SUB_MENU, s_bSubMenu, SUBMENUS)
ITEM(MAIN, U_MENU_bRegisterMainMenuCheckMarkMenu, M_CHECK_MARK, s_bCheckMark, MARK)

// The item's icon after the tab's name.
BOOLEAN U_MENU_bRegisterMainSubMenuWithIcon(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pTabName, const ICON* pMenuIcon,
                                            MENU_PRIORITY menuPriority, const DB_TEXT_TABLE* pSumMenuChoices,
                                            const DB_TEXT_TABLE* pSumMenuNames, const ICON* const* pSubMenuIcons,
                                            U32 u32numSubMenus, MENU_USER_LEVEL userLevel)
{
  // This icon belongs to the item and goes into pMenuIcon; pSubMenuIcons goes with the list of
  // choices.
  return s_bSubMenu(s_pTab(s_pItem(pMenuName, menuPriority, userLevel, M_SUB_MENU), pTabName, pMenuIcon),
                    pSumMenuChoices, pSumMenuNames, pSubMenuIcons, u32numSubMenus);
}

// The function taken when the sub-menu is chosen, after the user level.
BOOLEAN U_MENU_bRegisterMainSubMenuWithAction(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pTabName,
                                              MENU_PRIORITY menuPriority, const DB_TEXT_TABLE* pSumMenuChoices,
                                              const DB_TEXT_TABLE* pSumMenuNames, const ICON* const* pSubMenuIcons,
                                              U32 u32numSubMenus, MENU_USER_LEVEL userLevel, MENU_FUNCTION p2Function)
{
  // Same as the table's MAIN sub-menu but for the last argument, which the table row leaves null.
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
  // No shared filler covers tabbed menus, so this function tests, fills and posts by itself.
  M_TAB_MENU_PARAMETERS* p = &m->descriptor.parameters.tabmenu;
  p->pTabMenuNames = pTabMenuNames;
  p->numberChoices = u32numTabbedMenus;
  p->pTabActiveIcons = activeIcons;
  p->pTabInactiveIcons = inactiveIcons;
  p->pDrawDatabox = pDrawDatabox;
  // Kept as a pointer, so the caller's flag must stay in place after the call.
  p->pTabActive = pTabActive;
  p->bIsActive = FALSE;
  return s_bPost(m);
}

// ---- tabbed-menu items

ITEM(TAB_MENU_PLAIN, U_MENU_bRegisterTabMenuSubMenu, M_SUB_MENU, s_bSubMenu, SUBMENUS)
ITEM(TAB_MENU, U_MENU_bRegisterTabMenuActionMenu, M_ACTION, s_bAction, ACTION)
ITEM(TAB_MENU, U_MENU_bRegisterTabMenuSelectorMenu, M_SELECTION_BOX, s_bSelector, TEXTS)
ITEM(TAB_MENU, U_MENU_bRegisterTabMenuIconSelectorMenu, M_SELECTION_BOX, s_bSelector, ICONS)
ITEM(TAB_MENU, U_MENU_bRegisterTabMenuSliderMenu, M_SLIDER, s_bSlider, LIMITS)
ITEM(TAB_MENU_PLAIN, U_MENU_bRegisterTabMenuCheckMarkMenu, M_CHECK_MARK, s_bCheckMark, MARK)

// A second function, for the key's release.
BOOLEAN U_MENU_bRegisterTabMenuActionMenuHold(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pTabMenuName,
                                              DB_TEXT_TABLE pTabMenuTab, const ICON* pMenuIcon,
                                              MENU_PRIORITY menuPriority, MENU_FUNCTION p2Function,
                                              MENU_FUNCTION p2Function2, BOOLEAN bConfirm, MENU_USER_LEVEL userLevel)
{
  // The release function goes where the table's action rows pass null.
  return s_bAction(
      s_pTabMenu(s_pItem(pMenuName, menuPriority, userLevel, M_ACTION), pTabMenuName, pTabMenuTab, pMenuIcon),
      p2Function, p2Function2, bConfirm);
}

// ---- sub-menu items

ITEM(SUB_PLAIN, U_MENU_bRegisterSubMenuVarStepSliderMenu, M_SLIDER_VARIABLE_STEP, s_bSlider, STEPPED)
ITEM(SUB, U_MENU_bRegisterSubMenuActionMenu, M_ACTION, s_bAction, ACTION)
ITEM(SUB, U_MENU_bRegisterHotSubMenuActionMenu, M_ACTION_HOT, s_bAction, ACTION)
ITEM(SUB, U_MENU_bRegisterSubMenuActionListMenu, M_ACTION_LIST, s_bActionList, UNCONFIRMED_ACTIONS)
ITEM(SUB, U_MENU_bRegisterSubMenuIconSelectorMenu, M_SELECTION_BOX, s_bSelector, ICONS)
ITEM(SUB, U_MENU_bRegisterSubMenuNumEntryMenu, M_NUMERIC_ENTRY, s_bNumEntry, LIMITS)
ITEM(SUB, U_MENU_bRegisterSubMenuProgBarMenu, M_PROGRESS_BAR, s_bProgress, LIMITS)
ITEM(SUB, U_MENU_bRegisterSubMenuSelectorMenu, M_SELECTION_BOX, s_bSelector, TEXTS)
ITEM(SUB, U_MENU_bRegisterSubMenuSliderMenu, M_SLIDER, s_bSlider, LIMITS)
ITEM(SUB, U_MENU_bRegisterSubMenuCheckListMenu, M_CHECK_LIST, s_bCheckList, CHECKS)
ITEM(SUB, U_MENU_bRegisterSubMenuCheckBoxMenu, M_CHECK_BOX, s_bCheckList, CHECKS)
ITEM(SUB_PLAIN, U_MENU_bRegisterSubMenuCheckMarkMenu, M_CHECK_MARK, s_bCheckMark, MARK)
ITEM(SUB, U_MENU_bRegisterSubMenuSubMenu, M_SUB_MENU, s_bSubMenu, SUBMENUS)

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
  // Both sides are written by position as text, flag, press and release function; the order must
  // follow the structure's.
  p->left = {pLeftOption, TRUE, pLeftPressFunction, pLeftReleaseFunction};
  p->right = {pRightOption, TRUE, pRightPressFunction, pRightReleaseFunction};
  return s_bPost(m);
}

// ---- floating-menu items

ITEM(FLOATING_NAMED, U_MENU_bRegisterFloatingMenuCheckListMenu, M_CHECK_LIST, s_bCheckList, CHECKS)
ITEM(FLOATING_NAMED, U_MENU_bRegisterFloatingCheckMarkMenu, M_CHECK_MARK, s_bCheckMark, MARK)
ITEM(FLOATING, U_MENU_bRegisterFloatingSelectorMenu, M_SELECTION_BOX, s_bSelector, TEXTS)
ITEM(FLOATING, U_MENU_bRegisterFloatingIconSelectorMenu, M_SELECTION_BOX, s_bSelector, ICONS)
ITEM(FLOATING, U_MENU_bRegisterFloatingMenuSliderItem, M_SLIDER, s_bSlider, LIMITS)

// The action items' icon is the selector's, not the item's.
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
  // The one registration that sets bIsActive to TRUE; the other action lists take the default
  // FALSE.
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
  // The ordinary icon travels in pMenuIcon of the record, the active one in the parameters.
  p->pMenuActiveIcon = pFloatingMenuItemActiveIcon;
  return s_bPost(m);
}

BOOLEAN U_MENU_bRegisterFloatingMenuSliderItemWithIcon(DB_TEXT_TABLE pFloatingMenuName, DB_TEXT_TABLE pSliderName,
                                                       const ICON* pFloatingMenuItemIcon, const ICON* pSelectorIcon,
                                                       MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                                       const MENU_LIMITS* pLimits, DB_TEXT_TABLE pControlTextLeft,
                                                       DB_TEXT_TABLE pControlTextRight, DB_TEXT_TABLE pValueSuffix,
                                                       MENU_USER_LEVEL userLevel)
{
  // Two icons with two homes: the item's in pMenuIcon and the selector's in the slider parameters.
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
  // The bounds go through the signed member because the arguments are S32; a negative minimum such
  // as -180 would read as a large number through an unsigned one.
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
  // A record type of its own, so s_pItem and the fillers above, which take MSG_ADD_MENU_ITEM,
  // cannot be used on it.
  MSG_ADD_SINGLE_CENTERED_MENU_ITEM* m = (MSG_ADD_SINGLE_CENTERED_MENU_ITEM*)s_pvNewRecord(
      sizeof(MSG_ADD_SINGLE_CENTERED_MENU_ITEM), CMD_ID_REGISTER_SINGLE_CENTERED_MENU_ITEM);
  if (!m) return nullptr;
  // One name serves as both the menu's and the item's, so the caller gives no second one; priority
  // and user level are fixed at MENU_PRIORITY_0 and M_BASIC.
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

// Shares s_vLimits with the ordinary sliders, leaves pSelectorIcon null from the zeroed record and
// does not post: the callers do that after testing the record.
static void s_vCenteredSlider(MSG_ADD_SINGLE_CENTERED_MENU_ITEM* m, FOURCHARID id, const MENU_LIMITS* pLimits,
                              const MENU_STEP_LEVELS* pLevels, const MENU_STEP_MULTIPLIER* pMultipliers,
                              DB_TEXT_TABLE pLeft, DB_TEXT_TABLE pRight, DB_TEXT_TABLE pSuffix)
{
  M_SLIDER_PARAMETERS* p = &m->descriptor.parameters.slider;
  s_vLimits(p, id, pLimits, pLeft, pRight, pSuffix);
  p->pLevels = pLevels;
  p->pMultipliers = pMultipliers;
}

BOOLEAN U_MENU_bRegisterSingleCenteredMenuSelectorMenu(DB_TEXT_TABLE pMenuName, FOURCHARID FourCharId,
                                                       U32 u32numSelections, const DB_TEXT_TABLE* pSelectionList,
                                                       const U32* pSelectionValues, BOOLEAN bDisplayMenu,
                                                       BOOLEAN bLoopValues)
{
  MSG_ADD_SINGLE_CENTERED_MENU_ITEM* m = s_pCentered(pMenuName, M_SELECTION_BOX, nullptr, bDisplayMenu, bLoopValues);
  if (!m) return FALSE;
  // pSelectionIcons is not set and stays null, so the choices are texts.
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
  // No icon for this form; the stepped one takes it from its caller.
  MSG_ADD_SINGLE_CENTERED_MENU_ITEM* m = s_pCentered(pMenuName, M_SLIDER, nullptr, bDisplayMenu, bLoopValues);
  if (!m) return FALSE;
  // Null levels and multipliers make this the plain slider, in step with the M_SLIDER control
  // given to s_pCentered.
  s_vCenteredSlider(m, FourCharId, pLimits, nullptr, nullptr, pControlTextLeft, pControlTextRight, pValueSuffix);
  return s_bPost(m);
}
