// Settings database: every setting and live value of the unit under a four-character key,
// written with the priority of its source, timed out when the source falls silent, and
// announced by CMD_ID_NEW_DATA mail to the mailboxes registered for it.
#pragma once

#include <time.h>

#include "l_mbox.h"
#include "l_types.h"
#include "u_convert.h"

// The value of an item: one word read as the type its writer used. Build values from a
// zeroed DB_DATA_TYPE (`DB_DATA_TYPE v = {};`): equality is judged on the whole word.
typedef union {
  U32 RawData;
  U32 u32Val;
  S32 s32Val;
  F32 fVal;
  void* vpPointer;
} DB_DATA_TYPE;

// A 27-language name table (one string pointer per language), or none.
typedef const char* const* DB_TEXT_TABLE;

enum { DB_NEVER_STALE = 0xFFFFFFFFu };

typedef struct {
  DATA_TYPE DataType;
  DB_TEXT_TABLE ppcText;
  U32 u32TimeOut;  // seconds; DB_NEVER_STALE = never stale
} DB_ATTRIBUTES;

// An item's pending events, and a registration's interests.
typedef struct {
  BOOLEAN bChanged;
  BOOLEAN bUpdated;
  BOOLEAN bInvalid;
} DB_CONDITION_FLAGS;

// Source of a write; a lower number is a stronger source.
typedef enum {
  P_HIGHEST = 0,
  P_TESTMODE = 1,
  P_NORMAL = 2,
  P_SELECTED_GPS_OVERRIDE = 3,
  P_NETWORK_GPS = 4,
  P_GATEWAY_ATTACHED_GPS = 5,
  P_EXTERNAL_GPS = 6,
  P_INTERNAL_GPS = 7,
  P_REMOTE_EXTERNAL_GPS = 8,
  P_REMOTE_INTERNAL_GPS = 9,
  P_CORVIO_GPS = 10,
  P_NMEA2K_GPS = 11,
  P_EXTERNAL_AIS = 12,
  P_EXTERNAL_AIS2 = 13,
  P_NVR = 14,
  P_DEFAULT_SETTING = 15,
  P_UNOWNED = 16
} ITEM_PRIORITY;

// Storage format of a data type.
typedef enum {
  DF_ERROR = 0,
  DF_FLOAT = 1,
  DF_UNSIGNED32 = 2,
  DF_SIGNED32 = 3,
  DF_VOID_POINTER = 4,
  DF_ENUMERATED = 5
} DATA_FORMAT;

// The notification mail (Cmd = CMD_ID_NEW_DATA), sent without acknowledgement: the
// receiver frees it with H_MEMORY_vDumpMail.
typedef struct {
  GENERIC_MESSAGE Header;
  FOURCHARID FourCharId;
  DB_DATA_TYPE dbValue;
  BOOLEAN bValid;
} MESSAGE_NEW_DATA;

struct tagDatabaseNode;

// Iteration state of H_DATABASE_bFetchNextBeginningWith. Zero it and set cMatch before the
// first call; the fields after bValid are the iterator's own.
typedef struct {
  FOURCHARID id;
  DB_DATA_TYPE data;
  DB_ATTRIBUTES extras;
  BOOLEAN bValid;
  char cMatch;
  BOOLEAN __bNotFirst;
  U32 __index;
  struct tagDatabaseNode* __pItem;
  char __cMatch;
} MULTI_FETCH_CONTROL_STRUCTURE;

// Empties the table (Main, once).
void H_DATABASE_vInit(void);

// Writes and notifies. Every update returns TRUE when the value held afterwards differs
// from the one given (a stronger fresh source holds another value), not on success.
BOOLEAN H_DATABASE_bUpdateValue(FOURCHARID id, DB_DATA_TYPE value, U32 priority);
BOOLEAN H_DATABASE_bUpdateValueU32(FOURCHARID id, U32 value, U32 priority);
BOOLEAN H_DATABASE_bUpdateValueS32(FOURCHARID id, S32 value, U32 priority);
BOOLEAN H_DATABASE_bUpdateValueFloat(FOURCHARID id, F32 value, U32 priority);
BOOLEAN H_DATABASE_bUpdateValueVoidPointer(FOURCHARID id, void* value, U32 priority);
BOOLEAN H_DATABASE_bUpdateValueBoolean(FOURCHARID id, BOOLEAN value, U32 priority);
// As H_DATABASE_bUpdateValueU32, but mailbox `except` is not told (a writer's own echo).
BOOLEAN H_DATABASE_bUpdateValueU32Except(FOURCHARID id, U32 value, U32 priority, MBOX except);
// The same with a value word of any form (the item keeps its own).
BOOLEAN H_DATABASE_bUpdateValueExcept(FOURCHARID id, DB_DATA_TYPE value, U32 priority, MBOX except);

// Writes with attributes: a new item takes them; an accepted write replaces them (a
// time-out of 0 keeps the stored one).
BOOLEAN H_DATABASE_bUpdateEverything(FOURCHARID id, DB_DATA_TYPE value, U32 priority,
                                     DATA_TYPE type, DB_TEXT_TABLE text, U32 timeOut);
BOOLEAN H_DATABASE_bUpdateEverythingU32(FOURCHARID id, U32 value, U32 priority, DATA_TYPE type,
                                        DB_TEXT_TABLE text, U32 timeOut);
BOOLEAN H_DATABASE_bUpdateEverythingS32(FOURCHARID id, S32 value, U32 priority, DATA_TYPE type,
                                        DB_TEXT_TABLE text, U32 timeOut);
BOOLEAN H_DATABASE_bUpdateEverythingFloat(FOURCHARID id, F32 value, U32 priority, DATA_TYPE type,
                                          DB_TEXT_TABLE text, U32 timeOut);
BOOLEAN H_DATABASE_bUpdateEverythingVoidPointer(FOURCHARID id, void* value, U32 priority,
                                                DATA_TYPE type, DB_TEXT_TABLE text, U32 timeOut);
BOOLEAN H_DATABASE_bUpdateEverythingBoolean(FOURCHARID id, BOOLEAN value, U32 priority,
                                            DATA_TYPE type, DB_TEXT_TABLE text, U32 timeOut);

// TRUE and the outputs when the item exists; otherwise FALSE, *pbValid FALSE and *pValue
// untouched. Any output may be null. Valid = never stale, or written less than its
// time-out ago.
BOOLEAN H_DATABASE_bFetch(FOURCHARID id, DB_DATA_TYPE* pValue, BOOLEAN* pbValid,
                          DB_ATTRIBUTES* pAttributes);
BOOLEAN H_DATABASE_bFetchU32(FOURCHARID id, U32* pValue, BOOLEAN* pbValid,
                             DB_ATTRIBUTES* pAttributes);
// TRUE when the item holds a valid value other than 0.
BOOLEAN H_DATABASE_bNonZeroU32(FOURCHARID id);
// Fetch if valid: TRUE, and *pValue written, only when the item exists and holds a valid value
// (a float also finite); otherwise FALSE and *pValue untouched.
BOOLEAN H_DATABASE_bFetchValidU32(FOURCHARID id, U32* pValue);
BOOLEAN H_DATABASE_bFetchValidS32(FOURCHARID id, S32* pValue);
BOOLEAN H_DATABASE_bFetchValidFloat(FOURCHARID id, F32* pValue);
BOOLEAN H_DATABASE_bFetchS32(FOURCHARID id, S32* pValue, BOOLEAN* pbValid,
                             DB_ATTRIBUTES* pAttributes);
BOOLEAN H_DATABASE_bFetchFloat(FOURCHARID id, F32* pValue, BOOLEAN* pbValid,
                               DB_ATTRIBUTES* pAttributes);
BOOLEAN H_DATABASE_bFetchVoidPointer(FOURCHARID id, void** pValue, BOOLEAN* pbValid,
                                     DB_ATTRIBUTES* pAttributes);
BOOLEAN H_DATABASE_bFetchBoolean(FOURCHARID id, BOOLEAN* pValue, BOOLEAN* pbValid,
                                 DB_ATTRIBUTES* pAttributes);

// Registers mbox for the events chosen (a second call replaces the interests); TRUE.
BOOLEAN H_DATABASE_bRegisterForDataWithConditions(FOURCHARID id, MBOX mbox, BOOLEAN bChanged,
                                                  BOOLEAN bInvalid, BOOLEAN bUpdated);
void H_DATABASE_vUnregisterMailbox(FOURCHARID id, MBOX mbox);

// One MESSAGE_NEW_DATA with the current value for each existing item mbox is registered
// for / whose key begins with c (0: every item), registered or not.
void H_DATABASE_vSendMailboxAllRegisteredItems(MBOX mbox);
void H_DATABASE_vSendMailboxAllItemsBeginningWith(char c, MBOX mbox);

// Next existing item whose key begins with pCtrl->cMatch ('A'..'Z'), in table order; FALSE
// at the end.
BOOLEAN H_DATABASE_bFetchNextBeginningWith(MULTI_FETCH_CONTROL_STRUCTURE* pCtrl);

// Marks items whose time-out has passed invalid and tells their registrations.
void H_DATABASE_vSendAllInvalidData(void);
// Makes an existing item ownerless and invalid and tells its registrations; a missing item
// is fatal.
void H_DATABASE_vRelinquishOwnership(FOURCHARID id);
// Existing item: takes the attributes given and returns its value in *pValue. Otherwise
// creates it with *pValue, the priority and the attributes, without notification.
void H_DATABASE_vReadOrSetDefault(FOURCHARID id, DB_DATA_TYPE* pValue, U32 priority,
                                  const DB_ATTRIBUTES* pAttributes);
// The item no longer exists for readers; its registrations stay and hear the next write.
void H_DATABASE_vDeleteEntry(FOURCHARID id);

DATA_FORMAT H_DATABASE_DataType(DATA_TYPE type);

// Each item holds its value in one form, the one it was made or first written in: a write by a
// typed call (U32, S32 and Boolean calls unsigned or signed, Float, VoidPointer), by the generic
// calls its data type's; a generic write of D_UNKNOWN or without attributes keeps the form, and
// a table that makes items of several forms makes each by its typed call; a write that gives the
// item another data type makes it anew. DF_ERROR: none yet. A later write or typed read in another form (a float as an
// integer, or either as a pointer; signed and unsigned are one integer form, a signed write makes
// the item signed) is a clash: the first of each item is kept (up to DB_FORM_CLASHES, also
// after the item is deleted) and logged, for the checks of the unit's item tables.
enum { DB_FORM_CLASHES = 64 };
typedef struct {
  FOURCHARID id;
  DATA_FORMAT eForm;   // the item's
  DATA_FORMAT eOther;  // the write's or read's
  BOOLEAN bRead;
} DB_FORM_CLASH;
DATA_FORMAT H_DATABASE_eForm(FOURCHARID id);
U32 H_DATABASE_u32FormClashes(DB_FORM_CLASH* pClashes, U32 u32Max);
// H_DATABASE_vReadOrSetDefault for a float item whatever its data type.
void H_DATABASE_vReadOrSetDefaultFloat(FOURCHARID id, F32* pValue, U32 priority, const DB_ATTRIBUTES* pAttributes);
// The unit the user chose for a kind of value (its unit setting, else the kind's default).
UNIT_TYPE H_DATABASE_CurrentUnits(DATA_TYPE type);
// The unit's abbreviation in a language (0..26).
const char* H_DATABASE_pcUnitsString(UNIT_TYPE unit, U32 language);
// Domestic models only: when the unit setting `id` is not one of the n allowed units, writes
// the default unit at P_NORMAL.
void H_DATABASE_vCheckForValidUnits(FOURCHARID id, const UNIT_TYPE* allowed, U32 n,
                                    UNIT_TYPE defaultUnit);

// Tests only: the calendar clock the database reads (NULL: time()).
void H_DATABASE_vSetClockForTest(time_t (*pfnNow)(void));
