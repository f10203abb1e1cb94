// Inside the nav edit dialogs: what the track, waypoint and route editors share: the name being
// edited (16-bit units, high byte first, whatever the language), its cursor steps and its
// drawing, and the answers of their confirmation boxes. Included only in this folder.
#pragma once

#include "t_nav_edit_int.h"
#include "t_messagebox.h"

// A name while edited: 16-bit units in a buffer of u32UnitsSize bytes, ended by a zero unit. It
// holds the whole stored name (the cursor limits of each editor keep new characters within the
// field), so that saving an unchanged name never cuts it. The stored form is 16-bit in the
// wide-text languages, else 8-bit; bTerminated: the stored field keeps a zero at its end.
void T_NAV_EDIT_vNameToUnits(char* pUnits, U32 u32UnitsSize, const char* pStored, U32 u32StoredSize,
                             BOOLEAN bTerminated);
void T_NAV_EDIT_vNameFromUnits(char* pStored, U32 u32StoredSize, BOOLEAN bTerminated, const char* pUnits);
U16 T_NAV_EDIT_u16Unit(const char* pUnits, S32 nPosition);
void T_NAV_EDIT_vSetUnit(char* pUnits, S32 nPosition, U16 u16Unit);
// The character under the cursor stepped through the language's alphabet (an empty place
// becomes the first or last character).
void T_NAV_EDIT_vNameStep(char* pUnits, S32 nPosition, U32 u32Language, BOOLEAN bNext);
// Right: the cursor two bytes on; an empty place under it gets a blank.
void T_NAV_EDIT_vNameRight(char* pUnits, S32* pnPosition);
// Left: a blank under the cursor that ends the name is removed; the cursor two bytes back.
void T_NAV_EDIT_vNameLeft(char* pUnits, S32* pnPosition);
// Cuts the trailing blanks (plain or ideographic).
void T_NAV_EDIT_vNameTrim(char* pUnits);
// The name in the current language's text form into pOut (u32Size bytes).
void T_NAV_EDIT_vNameText(char* pOut, U32 u32Size, const char* pUnits);
// Draws the name from (x, y) character by character, framing the one at nPosition (-1: none).
void T_NAV_EDIT_vDrawNameUnits(BITMAP* pBitmap, S32 x, S32 y, const char* pUnits, S32 nPosition);

// An answer of a confirmation box runs in the message-box task: it takes RES_NAV_EDIT, and acts
// only while the dialog that asked (one of the given states) is still open or none is; an answer
// that comes after another dialog took the screen only clicks. T_NAV_EDIT_vAsk queues the
// question in the dialog's language: with pNo through T_NAV_CONF_vSetup, without it a box whose
// only choice is pYes.
void T_NAV_EDIT_vAsk(const char* const* pText, U32 u32Language, MESSAGEBOX_FUNCTION pYes, MESSAGEBOX_FUNCTION pNo);
BOOLEAN T_NAV_EDIT_bAnswerHolds(NAV_EDIT_STATE eFirst, NAV_EDIT_STATE eLast);

// Tests only: the questions without a left choice go to pfAsk (null: the message-box task).
typedef void (*NAV_EDIT_ASK_FP)(const char* pStatement, MESSAGEBOX_FUNCTION pNo, MESSAGEBOX_FUNCTION pYes,
                                BOOLEAN bLeftChoiceAllowed, U32 u32Timer);
void T_NAV_EDIT_vSetAskForTest(NAV_EDIT_ASK_FP pfAsk);

// Tests only: the waypoint editor's latitude or longitude text (ASCII) as if typed.
void T_NAV_EDIT_vSetWaypointTextForTest(BOOLEAN bLatitude, const char* pText);
// Tests only: leg k of the open route information (bearing in degrees, distance in the internal
// unit); FALSE when the leg has no values.
BOOLEAN T_NAV_EDIT_bRouteInfoLegForTest(U32 k, double* pBrg, double* pDtg);
