// Drawing steps shared by the dialog, local-dialog and message-block files of the dialog toolkit.
#pragma once

#include "u_dialog.h"
#include "u_wstring.h"

// A text shown alike in every language.
#define U_DIALOG_TEXT27(s) U_WSTRING_TEXT27(s)

COLOR U_DIALOG_colorOf(U32 u32Index);
// Filled box in colour-table entry u32Color; nothing for an empty size.
void U_DIALOG_vFill(BITMAP* b, U32 u32Color, S32 x, S32 y, S32 w, S32 h);
// The bold face of 17 or 19 pixels in the current language's family.
const FONT_DEF* U_DIALOG_pBoldFont(U32 u32Size);
void U_DIALOG_vText(BITMAP* b, COLOR color, S32 x, S32 y, const FONT_DEF* f, const char* s);
// One wrapped line copied into a terminated buffer of u32Buffer bytes (at most 240) and drawn.
void U_DIALOG_vLine(BITMAP* b, COLOR color, S32 x, S32 y, const FONT_DEF* f, const LINEOFTEXT* l, U32 u32Buffer);
// Bottom of a box of the given full height by the box justification; SCREEN_CENTER sets *px0 to 0.
S32 U_DIALOG_s32BoxBottom(const BITMAP* b, JUSTIFICATION j, S32 full, S32* px0);
// The arrow icons and labels of the left and right choices of a box at (x, y), W wide.
void U_DIALOG_vDrawChoices(BITMAP* b, S32 x, S32 y, S32 W, const char* pLeft, const char* pRight, BOOLEAN bNo,
                           BOOLEAN bYes);
