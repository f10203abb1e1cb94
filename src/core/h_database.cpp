// Settings database: a 512-bucket hash table of items, each with a value, attributes, the
// priority of its last writer and the mailboxes registered for its events.
#include "h_database.h"

#include <string.h>

#include <cmath>

#include "h_memory.h"
#include "l_mbox.h"
#include "l_mutex.h"
#include "l_utils.h"
#include "model.h"
#include "u_shutdown.h"

static const char s_dbFile[] = "./Working/SOURCE/h_database";
static const int LINE_NOT_FOUND = 988;
static const int LINE_BAD_TYPE = 1154;

enum { DB_BUCKETS = 512, NUM_LANGUAGES = 27 };
// Notifications are the most numerous mail: they must fit the smallest blocks (60 bytes).
static_assert(sizeof(MESSAGE_NEW_DATA) <= 60, "notification outgrows the smallest block");

typedef struct tagLlistMbox {
  struct {
    DB_CONDITION_FLAGS Condition;  // the events this mailbox wants
    MBOX Mailbox;
  } RegisteredMbox;
  struct tagLlistMbox* pNext;
} MAILBOX_LIST_NODE;

typedef struct {
  FOURCHARID Id;
  DB_DATA_TYPE dbValue;
  DB_ATTRIBUTES ExtraData;
  time_t TimeStamp;  // calendar seconds of the last accepted write
  U32 u32Priority;   // ITEM_PRIORITY of the last accepted writer
  MBOX mboxOwner;
  MAILBOX_LIST_NODE* pMboxList;  // newest registration first
  DB_CONDITION_FLAGS Condition;
  BOOLEAN bCreated;  // a write was accepted and the item was not deleted since
  DATA_FORMAT eForm;  // the form of its value (see H_DATABASE_eForm), DF_ERROR none yet
} DATABASE_ELEMENT;

// Nodes are never freed, so pointers into them stay valid for iterators.
struct tagDatabaseNode {
  DATABASE_ELEMENT Element;
  struct tagDatabaseNode* pNext;
};
typedef struct tagDatabaseNode DATABASE_LIST_NODE;

static DATABASE_LIST_NODE* s_buckets[DB_BUCKETS];

// The node last found for each of 1,024 slots of a multiplicative hash of the key, looked at
// before the bucket's chain: keys that differ only in their last character share a bucket, and
// the hot look-ups walked some five nodes each. The buckets and their order stay as they are;
// nodes live until the store starts again, which empties this too. Under the store's lock.
enum { RECENT_SLOTS = 1024 };
static struct {
  FOURCHARID id;
  DATABASE_LIST_NODE* node;
} s_recent[RECENT_SLOTS];

// The form clashes seen since the store started (see H_DATABASE_u32FormClashes), under its lock.
static DB_FORM_CLASH s_clashes[DB_FORM_CLASHES];
static U32 s_u32Clashes;

static U32 s_recentSlot(FOURCHARID k) { return (U32)((U32)k * 0x9E3779B1u) >> 22; }
static time_t (*s_pfnNow)(void);

// ---------------------------------------------------------------------------------------

static time_t s_now(void)
{
  return s_pfnNow ? s_pfnNow() : time(NULL);
}

static void s_lock(void)
{
  L_MUTEX_LockWait(RES_DATABASE);
}

static void s_unlock(void)
{
  L_MUTEX_Unlock(RES_DATABASE);
}

static U32 s_bucketOf(FOURCHARID k)
{
  return (k ^ (k >> 10) ^ (k >> 5)) & (DB_BUCKETS - 1);
}

static char s_firstChar(FOURCHARID k)
{
  return FCC_cChar(k, 0);
}

static BOOLEAN s_sameValue(const DB_DATA_TYPE& a, const DB_DATA_TYPE& b)
{
  return memcmp(&a, &b, sizeof a) == 0;
}

static BOOLEAN s_bFresh(const DATABASE_ELEMENT* e, time_t now)
{
  if (e->ExtraData.u32TimeOut == DB_NEVER_STALE) return TRUE;
  // unsigned on purpose: a clock set back before the stamp makes the item stale
  return (U32)(now - e->TimeStamp) < e->ExtraData.u32TimeOut;
}

static const char* s_formName(DATA_FORMAT f)
{
  switch (f) {
    case DF_FLOAT: return "float";
    case DF_SIGNED32: return "signed";
    case DF_VOID_POINTER: return "pointer";
    default: return "unsigned";
  }
}

// Integers of either sign are one form, floats another, pointers a third.
static int s_formClass(DATA_FORMAT f) { return f == DF_FLOAT ? 1 : f == DF_VOID_POINTER ? 2 : 0; }

// A write's or typed read's form against the item's, under the lock: the first form is the
// item's (a signed write makes an integer item signed), another class a clash.
static void s_form(DATABASE_ELEMENT* e, DATA_FORMAT f, BOOLEAN bRead)
{
  if (f == DF_ERROR) return;
  if (e->eForm == DF_ERROR) {
    if (!bRead) e->eForm = f;
    return;
  }
  if (s_formClass(e->eForm) == s_formClass(f)) {
    if (!bRead && f == DF_SIGNED32) e->eForm = f;
    return;
  }
  for (U32 i = 0; i < s_u32Clashes; i++)
    if (s_clashes[i].id == e->Id) return;
  if (s_u32Clashes >= DB_FORM_CLASHES) return;  // enough to go on: logged no more
  s_clashes[s_u32Clashes++] = {e->Id, e->eForm, f, bRead};
  log_me("[%d]%s: item %c%c%c%c is %s, %s as %s", __LINE__, __func__, FCC_cChar(e->Id, 0), FCC_cChar(e->Id, 1),
         FCC_cChar(e->Id, 2), FCC_cChar(e->Id, 3), s_formName(e->eForm), bRead ? "read" : "written", s_formName(f));
}

// The form a generic write with these attributes gives: its data type's; none for D_UNKNOWN,
// which the generic writes give items of every form (a restored setting, a name given).
static DATA_FORMAT s_typeForm(const DB_ATTRIBUTES* a)
{
  if (a == NULL) return DF_ERROR;
  switch (a->DataType) {
    case D_UNKNOWN: case D_POSITION: case D_WAYPOINT: case D_FIXED_POINT: return DF_ERROR;
    case D_DATETIME: case D_TIME: case D_LONG_TIME: case D_MAILBOX: case D_FCID: case D_SAT_DATA: case D_FREQUENCY:
    case D_UNITS: case D_UNSIGNED32:
      return DF_UNSIGNED32;
    case D_POINTER: return DF_VOID_POINTER;
    case D_POSITION_LAT_MM: case D_POSITION_LON_MM: case D_PERCENT: case D_SIGNED32: case D_ELEVATION_ANGLE:
      return DF_SIGNED32;
    default:
      return a->DataType >= D_TEMPERATURE && a->DataType <= D_DISTANCE_SHORT ? DF_FLOAT : DF_ERROR;
  }
}

static BOOLEAN s_bBlankAttributes(const DB_ATTRIBUTES* a)
{
  return a->DataType == D_UNKNOWN && a->ppcText == NULL && a->u32TimeOut == DB_NEVER_STALE;
}

static DATABASE_LIST_NODE* s_find(FOURCHARID id)
{
  auto& r = s_recent[s_recentSlot(id)];
  if (r.node != NULL && r.id == id) return r.node;
  for (DATABASE_LIST_NODE* n = s_buckets[s_bucketOf(id)]; n; n = n->pNext)
    if (n->Element.Id == id) {
      r.id = id, r.node = n;
      return n;
    }
  return NULL;
}

static DATABASE_ELEMENT* s_findCreated(FOURCHARID id)
{
  DATABASE_LIST_NODE* n = s_find(id);
  return (n && n->Element.bCreated) ? &n->Element : NULL;
}

static void s_initNode(DATABASE_LIST_NODE* n, FOURCHARID id, const DB_ATTRIBUTES* attr)
{
  memset(n, 0, sizeof *n);
  DATABASE_ELEMENT* e = &n->Element;
  e->Id = id;
  e->ExtraData.DataType = D_UNKNOWN;
  e->ExtraData.u32TimeOut = DB_NEVER_STALE;
  if (attr) e->ExtraData = *attr;
  // a time-out of 0 means none given, at creation as on later writes: the default stays
  if (e->ExtraData.u32TimeOut == 0) e->ExtraData.u32TimeOut = DB_NEVER_STALE;
  e->TimeStamp = s_now();
  e->u32Priority = P_UNOWNED;
  e->Condition.bInvalid = TRUE;
}

// Called with the database lock held; returns with it held. A new node's memory may have to
// be waited for, and that wait happens outside the lock: a task that would free memory may
// itself be waiting for the database.
static DATABASE_LIST_NODE* s_findOrCreate(FOURCHARID id, const DB_ATTRIBUTES* attr)
{
  DATABASE_LIST_NODE* n = s_find(id);
  if (n) return n;
  s_unlock();
  DATABASE_LIST_NODE* spare = (DATABASE_LIST_NODE*)H_MEMORY_pvMalloc(sizeof *spare);
  s_lock();
  DATABASE_LIST_NODE** link = &s_buckets[s_bucketOf(id)];
  for (; *link; link = &(*link)->pNext) {
    if ((*link)->Element.Id == id) {  // created meanwhile by another task
      H_MEMORY_vFree(spare);
      return *link;
    }
  }
  s_initNode(spare, id, attr);
  *link = spare;
  return spare;
}

static U32 s_u32Dropped;  // notifications dropped since the last one delivered

// Mail that cannot be had at once is dropped: a receiver that does not drain its mail must
// not stall every writer behind the database lock. The first drop of a run is logged, and
// the count when mail can be had again.
static void s_sendNewData(MBOX mbox, const DATABASE_ELEMENT* e)
{
  MESSAGE_NEW_DATA* mail = (MESSAGE_NEW_DATA*)H_MEMORY_pvMallocNoWait(sizeof *mail);
  if (!mail) {
    if (s_u32Dropped++ == 0)
      log_me("[%d]%s: no memory, notification of %08X to mailbox %d dropped", __LINE__,
             __func__, (unsigned)e->Id, (int)mbox);
    return;
  }
  if (s_u32Dropped) {
    log_me("[%d]%s: %u notifications dropped", __LINE__, __func__, (unsigned)s_u32Dropped);
    s_u32Dropped = 0;
  }
  memset(mail, 0, sizeof *mail);
  mail->Header.Cmd = CMD_ID_NEW_DATA;
  mail->FourCharId = e->Id;
  mail->dbValue = e->dbValue;
  mail->bValid = !e->Condition.bInvalid;
  if (L_MBOX_Send(mbox, &mail->Header.msghdr, DATABASE_PRIORITY, 0) != 0) H_MEMORY_vFree(mail);
}

static BOOLEAN s_bWants(const DB_CONDITION_FLAGS* want, const DB_CONDITION_FLAGS* have)
{
  return (want->bChanged && have->bChanged) || (want->bUpdated && have->bUpdated) ||
         (want->bInvalid && have->bInvalid);
}

static void s_notify(DATABASE_ELEMENT* e, MBOX except)
{
  for (MAILBOX_LIST_NODE* r = e->pMboxList; r; r = r->pNext) {
    MBOX mbox = r->RegisteredMbox.Mailbox;
    if (mbox == 0 || mbox == except) continue;
    if (s_bWants(&r->RegisteredMbox.Condition, &e->Condition)) s_sendNewData(mbox, e);
  }
  e->Condition.bChanged = FALSE;
  e->Condition.bUpdated = FALSE;
}

static BOOLEAN s_bRefused(const DATABASE_ELEMENT* e, U32 priority, time_t now)
{
  return e->u32Priority < priority && s_bFresh(e, now) && e->bCreated;
}

static void s_accept(DATABASE_ELEMENT* e, DB_DATA_TYPE v, U32 priority, const DB_ATTRIBUTES* a,
                     time_t now)
{
  // an item coming back from invalid or from deletion is news whatever its value
  e->Condition.bChanged = e->Condition.bInvalid || !e->bCreated || !s_sameValue(e->dbValue, v);
  e->Condition.bUpdated = TRUE;
  e->Condition.bInvalid = FALSE;
  e->u32Priority = priority;
  e->TimeStamp = now;
  e->dbValue = v;
  e->bCreated = TRUE;
  if (a) {
    e->ExtraData.DataType = a->DataType;
    e->ExtraData.ppcText = a->ppcText;
    if (a->u32TimeOut != 0) e->ExtraData.u32TimeOut = a->u32TimeOut;
  }
}

// form: the typed call's, or DF_ERROR for a generic write (then the attributes' data type's).
static BOOLEAN s_update(FOURCHARID id, DB_DATA_TYPE v, U32 priority, const DB_ATTRIBUTES* a,
                        MBOX except, DATA_FORMAT form)
{
  s_lock();
  DATABASE_ELEMENT* e = &s_findOrCreate(id, a)->Element;
  // a write that gives the item another data type makes it anew, in the form it writes
  if (a && e->bCreated && a->DataType != e->ExtraData.DataType) e->eForm = DF_ERROR;
  s_form(e, form != DF_ERROR ? form : s_typeForm(a), FALSE);
  time_t now = s_now();
  if (!s_bRefused(e, priority, now)) {
    s_accept(e, v, priority, a, now);
  } else if (a && s_bBlankAttributes(&e->ExtraData)) {
    e->ExtraData.DataType = a->DataType;
    e->ExtraData.ppcText = a->ppcText;
    e->ExtraData.u32TimeOut = a->u32TimeOut;
  }
  s_notify(e, except);
  BOOLEAN bDiffers = !s_sameValue(e->dbValue, v);
  s_unlock();
  return bDiffers;
}

static DB_DATA_TYPE s_u32(U32 x)
{
  DB_DATA_TYPE v = {};
  v.u32Val = x;
  return v;
}

static DB_DATA_TYPE s_s32(S32 x)
{
  DB_DATA_TYPE v = {};
  v.s32Val = x;
  return v;
}

static DB_DATA_TYPE s_float(F32 x)
{
  DB_DATA_TYPE v = {};
  v.fVal = x;
  return v;
}

static DB_DATA_TYPE s_pointer(void* x)
{
  DB_DATA_TYPE v = {};
  v.vpPointer = x;
  return v;
}

static BOOLEAN s_updateEverything(FOURCHARID id, DB_DATA_TYPE v, U32 priority, DATA_TYPE type,
                                  DB_TEXT_TABLE text, U32 timeOut, DATA_FORMAT form)
{
  DB_ATTRIBUTES a = {type, text, timeOut};
  return s_update(id, v, priority, &a, 0, form);
}

// Walks every existing item, calling fn under the database lock.
template <typename Fn>
static void s_forEachCreated(Fn fn)
{
  for (U32 b = 0; b < DB_BUCKETS; b++)
    for (DATABASE_LIST_NODE* n = s_buckets[b]; n; n = n->pNext)
      if (n->Element.bCreated) fn(&n->Element);
}

static BOOLEAN s_bRegistered(const DATABASE_ELEMENT* e, MBOX mbox)
{
  for (MAILBOX_LIST_NODE* r = e->pMboxList; r; r = r->pNext)
    if (r->RegisteredMbox.Mailbox == mbox) return TRUE;
  return FALSE;
}

static void s_fatal(int line, const char* text)
{
  ERROR_error(s_dbFile, line, text);
  U_RESET_vReset(FALSE, FALSE);
}

// ---------------------------------------------------------------------------------------

// A second start (the test programs start the store once per case) gives the old items' and
// registrations' blocks back to the pool instead of losing them.
void H_DATABASE_vInit(void)
{
  s_lock();
  for (DATABASE_LIST_NODE*& head : s_buckets) {
    while (DATABASE_LIST_NODE* n = head) {
      head = n->pNext;
      while (MAILBOX_LIST_NODE* r = n->Element.pMboxList) {
        n->Element.pMboxList = r->pNext;
        H_MEMORY_vFree(r);
      }
      H_MEMORY_vFree(n);
    }
  }
  memset(s_recent, 0, sizeof s_recent);
  s_u32Clashes = 0;
  s_unlock();
}

BOOLEAN H_DATABASE_bUpdateValue(FOURCHARID id, DB_DATA_TYPE value, U32 priority)
{
  return s_update(id, value, priority, NULL, 0, DF_ERROR);
}

BOOLEAN H_DATABASE_bUpdateValueU32(FOURCHARID id, U32 value, U32 priority)
{
  return s_update(id, s_u32(value), priority, NULL, 0, DF_UNSIGNED32);
}

BOOLEAN H_DATABASE_bUpdateValueS32(FOURCHARID id, S32 value, U32 priority)
{
  return s_update(id, s_s32(value), priority, NULL, 0, DF_SIGNED32);
}

BOOLEAN H_DATABASE_bUpdateValueFloat(FOURCHARID id, F32 value, U32 priority)
{
  return s_update(id, s_float(value), priority, NULL, 0, DF_FLOAT);
}

BOOLEAN H_DATABASE_bUpdateValueVoidPointer(FOURCHARID id, void* value, U32 priority)
{
  return s_update(id, s_pointer(value), priority, NULL, 0, DF_VOID_POINTER);
}

BOOLEAN H_DATABASE_bUpdateValueBoolean(FOURCHARID id, BOOLEAN value, U32 priority)
{
  return s_update(id, s_u32(value ? 1 : 0), priority, NULL, 0, DF_UNSIGNED32);
}

BOOLEAN H_DATABASE_bUpdateValueExcept(FOURCHARID id, DB_DATA_TYPE value, U32 priority, MBOX except)
{
  return s_update(id, value, priority, NULL, except, DF_ERROR);
}

BOOLEAN H_DATABASE_bUpdateValueU32Except(FOURCHARID id, U32 value, U32 priority, MBOX except)
{
  return s_update(id, s_u32(value), priority, NULL, except, DF_UNSIGNED32);
}

BOOLEAN H_DATABASE_bUpdateEverything(FOURCHARID id, DB_DATA_TYPE value, U32 priority,
                                     DATA_TYPE type, DB_TEXT_TABLE text, U32 timeOut)
{
  return s_updateEverything(id, value, priority, type, text, timeOut, DF_ERROR);
}

BOOLEAN H_DATABASE_bUpdateEverythingU32(FOURCHARID id, U32 value, U32 priority, DATA_TYPE type,
                                        DB_TEXT_TABLE text, U32 timeOut)
{
  return s_updateEverything(id, s_u32(value), priority, type, text, timeOut, DF_UNSIGNED32);
}

BOOLEAN H_DATABASE_bUpdateEverythingS32(FOURCHARID id, S32 value, U32 priority, DATA_TYPE type,
                                        DB_TEXT_TABLE text, U32 timeOut)
{
  return s_updateEverything(id, s_s32(value), priority, type, text, timeOut, DF_SIGNED32);
}

BOOLEAN H_DATABASE_bUpdateEverythingFloat(FOURCHARID id, F32 value, U32 priority, DATA_TYPE type,
                                          DB_TEXT_TABLE text, U32 timeOut)
{
  return s_updateEverything(id, s_float(value), priority, type, text, timeOut, DF_FLOAT);
}

BOOLEAN H_DATABASE_bUpdateEverythingVoidPointer(FOURCHARID id, void* value, U32 priority,
                                                DATA_TYPE type, DB_TEXT_TABLE text, U32 timeOut)
{
  return s_updateEverything(id, s_pointer(value), priority, type, text, timeOut, DF_VOID_POINTER);
}

BOOLEAN H_DATABASE_bUpdateEverythingBoolean(FOURCHARID id, BOOLEAN value, U32 priority,
                                            DATA_TYPE type, DB_TEXT_TABLE text, U32 timeOut)
{
  return s_updateEverything(id, s_u32(value ? 1 : 0), priority, type, text, timeOut, DF_UNSIGNED32);
}

// A read; form: the typed read's, checked against the item's (DF_ERROR for a generic read).
static BOOLEAN s_fetch(FOURCHARID id, DB_DATA_TYPE* pValue, BOOLEAN* pbValid, DB_ATTRIBUTES* pAttributes,
                       DATA_FORMAT form)
{
  s_lock();
  DATABASE_ELEMENT* e = s_findCreated(id);
  if (e) {
    s_form(e, form, TRUE);
    if (pValue) *pValue = e->dbValue;
    if (pAttributes) *pAttributes = e->ExtraData;
  }
  if (pbValid) *pbValid = e ? s_bFresh(e, s_now()) : FALSE;
  s_unlock();
  return e ? TRUE : FALSE;
}

BOOLEAN H_DATABASE_bFetch(FOURCHARID id, DB_DATA_TYPE* pValue, BOOLEAN* pbValid,
                          DB_ATTRIBUTES* pAttributes)
{
  return s_fetch(id, pValue, pbValid, pAttributes, DF_ERROR);
}

BOOLEAN H_DATABASE_bFetchU32(FOURCHARID id, U32* pValue, BOOLEAN* pbValid,
                             DB_ATTRIBUTES* pAttributes)
{
  DB_DATA_TYPE v;
  BOOLEAN found = s_fetch(id, &v, pbValid, pAttributes, DF_UNSIGNED32);
  if (found && pValue) *pValue = v.u32Val;
  return found;
}

BOOLEAN H_DATABASE_bNonZeroU32(FOURCHARID id)
{
  U32 v = 0;
  BOOLEAN valid = FALSE;
  return H_DATABASE_bFetchU32(id, &v, &valid, nullptr) && valid && v != 0;
}

// The value of an item that exists and is valid; FALSE otherwise.
static BOOLEAN s_fetchValid(FOURCHARID id, DB_DATA_TYPE* pValue, DATA_FORMAT form)
{
  BOOLEAN valid = FALSE;
  return s_fetch(id, pValue, &valid, nullptr, form) && valid;
}

BOOLEAN H_DATABASE_bFetchValidU32(FOURCHARID id, U32* pValue)
{
  DB_DATA_TYPE v;
  if (!s_fetchValid(id, &v, DF_UNSIGNED32)) return FALSE;
  *pValue = v.u32Val;
  return TRUE;
}

BOOLEAN H_DATABASE_bFetchValidS32(FOURCHARID id, S32* pValue)
{
  DB_DATA_TYPE v;
  if (!s_fetchValid(id, &v, DF_SIGNED32)) return FALSE;
  *pValue = v.s32Val;
  return TRUE;
}

BOOLEAN H_DATABASE_bFetchValidFloat(FOURCHARID id, F32* pValue)
{
  DB_DATA_TYPE v;
  if (!s_fetchValid(id, &v, DF_FLOAT) || !std::isfinite(v.fVal)) return FALSE;
  *pValue = v.fVal;
  return TRUE;
}

BOOLEAN H_DATABASE_bFetchS32(FOURCHARID id, S32* pValue, BOOLEAN* pbValid,
                             DB_ATTRIBUTES* pAttributes)
{
  DB_DATA_TYPE v;
  BOOLEAN found = s_fetch(id, &v, pbValid, pAttributes, DF_SIGNED32);
  if (found && pValue) *pValue = v.s32Val;
  return found;
}

BOOLEAN H_DATABASE_bFetchFloat(FOURCHARID id, F32* pValue, BOOLEAN* pbValid,
                               DB_ATTRIBUTES* pAttributes)
{
  DB_DATA_TYPE v;
  BOOLEAN found = s_fetch(id, &v, pbValid, pAttributes, DF_FLOAT);
  if (found && pValue) *pValue = v.fVal;
  return found;
}

BOOLEAN H_DATABASE_bFetchVoidPointer(FOURCHARID id, void** pValue, BOOLEAN* pbValid,
                                     DB_ATTRIBUTES* pAttributes)
{
  DB_DATA_TYPE v;
  BOOLEAN found = s_fetch(id, &v, pbValid, pAttributes, DF_VOID_POINTER);
  if (found && pValue) *pValue = v.vpPointer;
  return found;
}

BOOLEAN H_DATABASE_bFetchBoolean(FOURCHARID id, BOOLEAN* pValue, BOOLEAN* pbValid,
                                 DB_ATTRIBUTES* pAttributes)
{
  DB_DATA_TYPE v;
  BOOLEAN found = s_fetch(id, &v, pbValid, pAttributes, DF_UNSIGNED32);
  if (found && pValue) *pValue = (BOOLEAN)(v.RawData & 0xFF);
  return found;
}

BOOLEAN H_DATABASE_bRegisterForDataWithConditions(FOURCHARID id, MBOX mbox, BOOLEAN bChanged,
                                                  BOOLEAN bInvalid, BOOLEAN bUpdated)
{
  DB_CONDITION_FLAGS want = {bChanged, bUpdated, bInvalid};
  // allocated before the lock is taken, for the reason given at s_findOrCreate
  MAILBOX_LIST_NODE* spare = (MAILBOX_LIST_NODE*)H_MEMORY_pvMalloc(sizeof *spare);
  s_lock();
  DATABASE_ELEMENT* e = &s_findOrCreate(id, NULL)->Element;
  MAILBOX_LIST_NODE* r = e->pMboxList;
  while (r && r->RegisteredMbox.Mailbox != mbox) r = r->pNext;
  if (!r) {
    r = spare;
    spare = NULL;
    r->RegisteredMbox.Mailbox = mbox;
    r->pNext = e->pMboxList;
    e->pMboxList = r;
  }
  r->RegisteredMbox.Condition = want;
  s_unlock();
  H_MEMORY_vFree(spare);
  return TRUE;
}

void H_DATABASE_vUnregisterMailbox(FOURCHARID id, MBOX mbox)
{
  s_lock();
  DATABASE_LIST_NODE* n = s_find(id);
  MAILBOX_LIST_NODE** link = n ? &n->Element.pMboxList : NULL;
  while (link && *link) {
    MAILBOX_LIST_NODE* r = *link;
    if (r->RegisteredMbox.Mailbox == mbox) {
      *link = r->pNext;
      H_MEMORY_vFree(r);
    } else {
      link = &r->pNext;
    }
  }
  s_unlock();
}

void H_DATABASE_vSendMailboxAllRegisteredItems(MBOX mbox)
{
  s_lock();
  s_forEachCreated([mbox](DATABASE_ELEMENT* e) {
    if (s_bRegistered(e, mbox)) s_sendNewData(mbox, e);
  });
  s_unlock();
}

void H_DATABASE_vSendMailboxAllItemsBeginningWith(char c, MBOX mbox)
{
  s_lock();
  s_forEachCreated([c, mbox](DATABASE_ELEMENT* e) {
    if (c == 0 || s_firstChar(e->Id) == c) s_sendNewData(mbox, e);
  });
  s_unlock();
}

// Continues after the iterator's node: along its chain, then through the later buckets.
static DATABASE_LIST_NODE* s_nextMatching(MULTI_FETCH_CONTROL_STRUCTURE* c)
{
  DATABASE_LIST_NODE* n = c->__pItem ? c->__pItem->pNext : s_buckets[c->__index];
  for (;;) {
    for (; n; n = n->pNext)
      if (n->Element.bCreated && s_firstChar(n->Element.Id) == c->__cMatch) return n;
    if (++c->__index >= DB_BUCKETS) return NULL;
    n = s_buckets[c->__index];
  }
}

BOOLEAN H_DATABASE_bFetchNextBeginningWith(MULTI_FETCH_CONTROL_STRUCTURE* pCtrl)
{
  if (!pCtrl->__bNotFirst) {
    if (pCtrl->cMatch < 'A' || pCtrl->cMatch > 'Z') return FALSE;
    pCtrl->__bNotFirst = TRUE;
    pCtrl->__index = 0;
    pCtrl->__pItem = NULL;
    pCtrl->__cMatch = pCtrl->cMatch;
  }
  if (pCtrl->__index >= DB_BUCKETS) return FALSE;
  s_lock();
  DATABASE_LIST_NODE* n = s_nextMatching(pCtrl);
  if (n) {
    pCtrl->__pItem = n;
    pCtrl->id = n->Element.Id;
    pCtrl->data = n->Element.dbValue;
    pCtrl->extras = n->Element.ExtraData;
    pCtrl->bValid = s_bFresh(&n->Element, s_now());
  }
  s_unlock();
  return n ? TRUE : FALSE;
}

void H_DATABASE_vSendAllInvalidData(void)
{
  s_lock();
  time_t now = s_now();
  s_forEachCreated([now](DATABASE_ELEMENT* e) {
    if (e->Condition.bInvalid || e->ExtraData.u32TimeOut == DB_NEVER_STALE) return;
    if (s_bFresh(e, now)) return;
    e->Condition = {TRUE, TRUE, TRUE};
    s_notify(e, 0);
  });
  s_unlock();
}

void H_DATABASE_vRelinquishOwnership(FOURCHARID id)
{
  s_lock();
  DATABASE_ELEMENT* e = s_findCreated(id);
  if (e) {
    e->Condition = {TRUE, TRUE, TRUE};
    e->u32Priority = P_UNOWNED;
    s_notify(e, 0);
  }
  s_unlock();
  if (!e) s_fatal(LINE_NOT_FOUND, "Requested ID not found");
}

static void s_readOrSetDefault(FOURCHARID id, DB_DATA_TYPE* pValue, U32 priority, const DB_ATTRIBUTES* pAttributes,
                               DATA_FORMAT form)
{
  s_lock();
  DATABASE_ELEMENT* e = &s_findOrCreate(id, pAttributes)->Element;
  s_form(e, form != DF_ERROR ? form : s_typeForm(pAttributes), FALSE);
  if (pAttributes) e->ExtraData = *pAttributes;
  if (e->bCreated) {
    *pValue = e->dbValue;
  } else {
    e->dbValue = *pValue;
    e->u32Priority = priority;
    e->TimeStamp = s_now();
    e->Condition = {FALSE, FALSE, FALSE};
    e->bCreated = TRUE;
  }
  s_unlock();
}

void H_DATABASE_vReadOrSetDefault(FOURCHARID id, DB_DATA_TYPE* pValue, U32 priority,
                                  const DB_ATTRIBUTES* pAttributes)
{
  s_readOrSetDefault(id, pValue, priority, pAttributes, DF_ERROR);
}

void H_DATABASE_vReadOrSetDefaultFloat(FOURCHARID id, F32* pValue, U32 priority, const DB_ATTRIBUTES* pAttributes)
{
  DB_DATA_TYPE v = s_float(*pValue);
  s_readOrSetDefault(id, &v, priority, pAttributes, DF_FLOAT);
  *pValue = v.fVal;
}

DATA_FORMAT H_DATABASE_eForm(FOURCHARID id)
{
  s_lock();
  const DATABASE_LIST_NODE* n = s_find(id);
  const DATA_FORMAT f = n ? n->Element.eForm : DF_ERROR;
  s_unlock();
  return f;
}

U32 H_DATABASE_u32FormClashes(DB_FORM_CLASH* pClashes, U32 u32Max)
{
  s_lock();
  const U32 n = s_u32Clashes < u32Max ? s_u32Clashes : u32Max;
  for (U32 i = 0; i < n; i++) pClashes[i] = s_clashes[i];
  s_unlock();
  return n;
}

void H_DATABASE_vDeleteEntry(FOURCHARID id)
{
  s_lock();
  DATABASE_LIST_NODE* n = s_find(id);
  if (n) n->Element.bCreated = FALSE;
  s_unlock();
}

DATA_FORMAT H_DATABASE_DataType(DATA_TYPE type)
{
  switch (type) {
    case D_UNKNOWN: case D_DATETIME: case D_TIME: case D_LONG_TIME: case D_MAILBOX:
    case D_FCID: case D_SAT_DATA: case D_FREQUENCY:
      return DF_UNSIGNED32;
    case D_UNITS:
      return DF_ENUMERATED;
    case D_POINTER:
      return DF_VOID_POINTER;
    case D_POSITION_LAT_MM: case D_POSITION_LON_MM: case D_PERCENT: case D_SIGNED32:
    case D_ELEVATION_ANGLE:
      return DF_SIGNED32;
    case D_POSITION: case D_WAYPOINT: case D_UNSIGNED32: case D_FIXED_POINT:
      break;
    default:
      if (type >= D_TEMPERATURE && type <= D_DISTANCE_SHORT) return DF_FLOAT;
      break;
  }
  s_fatal(LINE_BAD_TYPE, "Invalid data type");
  return DF_ERROR;
}

UNIT_TYPE H_DATABASE_CurrentUnits(DATA_TYPE type)
{
  if (type < D_TEMPERATURE || type > D_DISTANCE_SHORT) return U_NONE;
  FOURCHARID key = 0;
  UNIT_TYPE unit = U_NONE;
  if (!U_CONVERT_bUnitSettingKey(type, &key, &unit)) return unit;
  U32 stored;
  if (H_DATABASE_bFetchU32(key, &stored, NULL, NULL)) unit = (UNIT_TYPE)stored;
  return unit;
}

// ---- unit abbreviations --------------------------------------------------------------

// A text as a wide string: 16-bit code units, high byte first, zero-terminated.
template <size_t N>
struct s_WideText {
  char s[2 * N];
  constexpr s_WideText(const char (&a)[N]) : s{}
  {
    for (size_t i = 0; i < N; i++) s[2 * i + 1] = a[i];
  }
};

#define S_DEGREE "\xB0"
#define S_TEXT_TABLE(name, text)                                                             \
  static constexpr s_WideText s_w_##name(text);                                              \
  static const char* const name[NUM_LANGUAGES] = {                                           \
      text, text, text, text, text, text, text, text, text, text, text,                      \
      text, text, text, text, text, text, text, text, text, text, text,                      \
      s_w_##name.s, s_w_##name.s, s_w_##name.s, s_w_##name.s, s_w_##name.s};

S_TEXT_TABLE(s_txtNone, "")
S_TEXT_TABLE(meters_per_sec, "m/s")
S_TEXT_TABLE(sm, "sm")
S_TEXT_TABLE(km, "km")
S_TEXT_TABLE(kts_LC, "kts")
S_TEXT_TABLE(mph_LC, "mph")
S_TEXT_TABLE(kph_LC, "kph")
S_TEXT_TABLE(m, "m")
S_TEXT_TABLE(ft, "ft")
S_TEXT_TABLE(fthm, "fthm")
S_TEXT_TABLE(seconds, "seconds")
S_TEXT_TABLE(InHg, "In.Hg")
S_TEXT_TABLE(mmHg, "mmHg")
S_TEXT_TABLE(mb, "mb")
S_TEXT_TABLE(Pressure_hPa, "hPa")
S_TEXT_TABLE(Volume_Gallons, "U.S. Gallons")
S_TEXT_TABLE(Volume_Liters, "Liters")
S_TEXT_TABLE(V, "V")
S_TEXT_TABLE(Degrees_C, S_DEGREE "C")
S_TEXT_TABLE(Degrees_F, S_DEGREE "F")
S_TEXT_TABLE(Degrees_T, S_DEGREE "t")
S_TEXT_TABLE(Degrees_M, S_DEGREE "m")
S_TEXT_TABLE(nm, "nm")
S_TEXT_TABLE(Degrees, S_DEGREE)
S_TEXT_TABLE(Mid_psi, "psi")
S_TEXT_TABLE(Mid_kpa, "kPa")

static DB_TEXT_TABLE s_unitText(UNIT_TYPE unit)
{
  switch (unit) {
    case U_MPS: return meters_per_sec;
    case U_STAT_MILES: return sm;
    case U_KM: return km;
    case U_KNOTS: return kts_LC;
    case U_MPH: return mph_LC;
    case U_KPH: return kph_LC;
    case U_METRES: return m;
    case U_FEET: return ft;
    case U_FATHOMS: return fthm;
    case U_SECONDS: return seconds;
    case U_INCHESHG: return InHg;
    case U_MMHG: return mmHg;
    case U_MILLIBAR: return mb;
    case U_HECTOPASCALS: return Pressure_hPa;
    case U_USGALLONS: case U_UKGALLONS: return Volume_Gallons;
    case U_LITRES: return Volume_Liters;
    case U_VOLTS: return V;
    case U_CELSIUS: return Degrees_C;
    case U_FAHRENHEIT: return Degrees_F;
    case U_DEG_TRUE: return Degrees_T;
    case U_DEG_MAGNETIC: return Degrees_M;
    case U_NAUT_MILES_FT: case U_NAUT_MILES_M: return nm;
    case U_DEG_GEOMETRIC: return Degrees;
    case U_PSI: return Mid_psi;
    case U_KPA: return Mid_kpa;
    case U_NONE: case U_NAUT_MILES: case U_LATLON: case U_INCH: case U_M3: case U_PPMO2:
    case U_MOLPERM3: case U_AMPERES: case U_MILLIAMPERES:
      return s_txtNone;
    default:
      return NULL;
  }
}

const char* H_DATABASE_pcUnitsString(UNIT_TYPE unit, U32 language)
{
  DB_TEXT_TABLE t = s_unitText(unit);
  if (!t) {
    // Minutes and the fuel units have no abbreviation: shown without one, never a reset.
    log_me("[%d]%s: no text for units %d", __LINE__, __func__, (int)unit);
    return s_txtNone[0];
  }
  return t[language < NUM_LANGUAGES ? language : 0];
}

void H_DATABASE_vCheckForValidUnits(FOURCHARID id, const UNIT_TYPE* allowed, U32 n,
                                    UNIT_TYPE defaultUnit)
{
  if (!MODEL_bDomesticModel()) return;
  U32 current = 0;
  H_DATABASE_bFetchU32(id, &current, NULL, NULL);
  for (U32 i = 0; i < n; i++)
    if ((U32)allowed[i] == current) return;
  H_DATABASE_bUpdateValueU32(id, (U32)defaultUnit, P_NORMAL);
}

void H_DATABASE_vSetClockForTest(time_t (*pfnNow)(void))
{
  s_pfnNow = pfnNow;
}
