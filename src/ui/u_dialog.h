// Dialog toolkit: framed modal dialogs drawn into a bitmap during a layer's draw function
// (bevelled frame, title and trailer bars, word-wrapped lines, left and right choices), the
// text wrapping every text box uses, plain message blocks, the alarm box across the top of
// the drawable area and the notification bars across its bottom. Nothing is kept between
// calls: a dialog is drawn again on every redraw of the layer that shows it.
#pragma once

#include "g_fonts.h"
#include "g_icon.h"

// One wrapped line inside the caller's text.
typedef struct tag_LINEOFTEXT {
  const char* pcStartOfText;
  U8 u8NumberOfCharsInLine;  // bytes; two per character in 16-bit text
  U16 u16WidthOfLine;        // pixels
  BOOLEAN bIndent;           // a continuation line that a left-justified dialog indents
} LINEOFTEXT;

enum { MAX_LINES_OF_TEXT = 20 };

typedef enum {
  JUSTIFICATION_NOT_USED = 0,
  JUSTIFICATION_LEFT = 1,
  JUSTIFICATION_RIGHT = 2,
  JUSTIFICATION_CENTER = 3,
  JUSTIFICATION_TOP = 4,
  JUSTIFICATION_BOTTOM = 5,
  JUSTIFICATION_TOP_CENTER = 6,
  JUSTIFICATION_BOTTOM_CENTER = 7,
  JUSTIFICATION_SCREEN_CENTER = 8,
  JUSTIFICATION_BT_SCAN_SPECIAL = 9
} JUSTIFICATION;

typedef enum {
  ICON_NULL = 0,
  ICON_INCOMING_PHONE_CALL = 1,
  ICON_MISSED_PHONE_CALL = 2,
  ICON_NORMAL_MESSAGE = 3,
  ICON_ATTACTMENT_MESSAGE = 4,
  NUMBER_OF_ICONS = 5
} INFO_ICON_TYPE;

// Icons of the dialogs: the choice arrows, the message and phone icons, the footer arrows.
extern const ICON Ornax_Action_Left_icon;
extern const ICON Ornax_Action_Right_icon;
extern const ICON Message_icon;
extern const ICON Message_Attachment_icon;
extern const ICON Incoming_Call_icon;
extern const ICON Missed_Call_icon;
extern const ICON Footer_Up_icon;
extern const ICON Footer_Down_icon;
extern const ICON Footer_UpDown_icon;

// Wraps pChar into at most 20 lines no wider than u16WidthInPixels; returns their number.
U16 U_DIALOG_u16ExtractTextIntoLines(const char* pChar, LINEOFTEXT* pLinesOfTextArray, const FONT_DEF* pFont,
                                     U16 u16WidthInPixels, BOOLEAN bLeftJustifyIndent);

void U_DIALOG_vDrawBorderAndTitle(BITMAP* pBitmap, const POINT* pptAnchor, const char* sTemp,
                                  JUSTIFICATION eTitleJustification, S32 nBoxWidth, S32 nBoxHeight,
                                  S32 nMessageHeight, BOOLEAN bTrailer);

void U_DIALOG_vDrawGenericDialog(BITMAP* pBitmap, const char* pTitle, const LINEOFTEXT* pLinesOfTextArray,
                                 U32 u32MessageBoxWidth, const FONT_DEF* pFont, const char* pLeftString,
                                 const char* pRightString, JUSTIFICATION eTextJustification,
                                 JUSTIFICATION eBoxJustification, BOOLEAN NoOption, BOOLEAN YesOption,
                                 U16 u16NumberOfLines, BOOLEAN bTrailer, U32 u32WidthOverride,
                                 U32 u32ExtraLeftMargin, U32 u32HeightOverride);
void U_DIALOG_vDrawGenericDialogWithImage(BITMAP* pBitmap, const char* pTitle, const LINEOFTEXT* pLinesOfTextArray,
                                          U32 u32MessageBoxWidth, const FONT_DEF* pFont, const char* pLeftString,
                                          const char* pRightString, JUSTIFICATION eTextJustification,
                                          JUSTIFICATION eBoxJustification, BOOLEAN NoOption, BOOLEAN YesOption,
                                          U16 u16NumberOfLines, BOOLEAN bTrailer, U32 u32WidthOverride,
                                          U32 u32ExtraLeftMargin, U32 u32HeightOverride, const ICON* pIcon);

// The icon arguments are accepted and not drawn.
void U_DIALOG_vDrawDialog(BITMAP* pBitmap, const char* pString, const FONT_DEF* pFont, const ICON* pLeftHandIcon,
                          const ICON* pRightHandIcon, JUSTIFICATION TextJustification,
                          JUSTIFICATION BoxJustification);
void U_DIALOG_vDrawDialogWithConfirm(BITMAP* pBitmap, const char* pTitle, const char* pString, const FONT_DEF* pFont,
                                     const char* pLeftString, const char* pRightString,
                                     JUSTIFICATION eTextJustification, JUSTIFICATION eBoxJustification,
                                     BOOLEAN NoOption, BOOLEAN YesOption, BOOLEAN bTrailer, U32 u32WidthOverride);
void U_DIALOG_vDraw2SentenceDialogWithConfirm(BITMAP* pBitmap, const char* pTitle, const char* pString,
                                              const char* pString2, const FONT_DEF* pFont, const char* pLeftString,
                                              const char* pRightString, JUSTIFICATION eTextJustification,
                                              JUSTIFICATION eBoxJustification, BOOLEAN NoOption, BOOLEAN YesOption);
void U_DIALOG_vDrawTwoInstructionDialogWithIconAndConfirm(BITMAP* pBitmap, const char* pTitle, const ICON* pIcon,
                                                          const char* pString1, const char* pString2,
                                                          const FONT_DEF* pFont, const char* pLeftString,
                                                          const char* pRightString, JUSTIFICATION eTextJustification,
                                                          JUSTIFICATION eBoxJustification, BOOLEAN NoOption,
                                                          BOOLEAN YesOption, U32 u32Width, U32 u32Height);
void U_DIALOG_vDrawDialogWithFixedImage(BITMAP* pBitmap, const char* pTitle, const char* const* pString,
                                        U32 u32NumberOfInputLines, const FONT_DEF* pFont, const char* pLeftString,
                                        const char* pRightString, JUSTIFICATION eTextJustification,
                                        JUSTIFICATION eBoxJustification, BOOLEAN NoOption, BOOLEAN YesOption,
                                        BOOLEAN bTrailer, U32 u32WidthOverride, const ICON* pIcon);
// Inside one pane of a split screen: s32ClipLeft..s32ClipRight (800 or more: the right edge).
void U_DIALOG_vDrawLocalDialogWithConfirm(BITMAP* pBitmap, const char* pTitle, const char* pString,
                                          const FONT_DEF* pFont, const char* pLeftString, const char* pRightString,
                                          JUSTIFICATION eTextJustification, JUSTIFICATION eBoxJustification,
                                          BOOLEAN NoOption, BOOLEAN YesOption, BOOLEAN bTrailer,
                                          U32 u32WidthOverride, S32 s32ClipLeft, S32 s32ClipRight,
                                          const ICON* pStatementIcon, const ICON* pLeftIcon, const ICON* pRightIcon);
void U_DIALOG_vDraw2SentenceLocalDialogWithConfirm(BITMAP* pBitmap, const char* pTitle, const char* pString,
                                                   const char* pString2, const FONT_DEF* pFont,
                                                   const char* pLeftString, const char* pRightString,
                                                   JUSTIFICATION eTextJustification, JUSTIFICATION eBoxJustification,
                                                   BOOLEAN NoOption, BOOLEAN YesOption, BOOLEAN bTrailer,
                                                   U32 u32WidthOverride, S32 s32ClipLeft);
// The phone text-message pop-up; u32UpDownArrow 1 more above, 2 more below, 3 both.
void U_DIALOG_vDrawTextMsgPopup(BITMAP* pBitmap, const char* pTitle, const LINEOFTEXT* pLineText, U8 u8TotalLine,
                                const FONT_DEF* pFont, U32 u32UpDownArrow, U32 u32TotalMsgs, U8 u8Attachment);

// Filled block of wrapped text; returns its height. A box justification other than TOP,
// BOTTOM or CENTER is a fatal error of the calling code (the unit is reset).
U32 U_DIALOG_u32DrawMessageBlock(BITMAP* pBitmap, const char* pString, const FONT_DEF* pFont,
                                 U32 u32PixelsBetweenLines, JUSTIFICATION TextJustification,
                                 JUSTIFICATION BoxJustification, const POINT* ppointAnchor, U32 u32BoxWidth,
                                 COLOR colorBackground, COLOR colorForeground);
void U_DIALOG_vDrawMessageBlockOutlined(BITMAP* pBitmap, const char* pString, const FONT_DEF* pFont,
                                        U32 u32PixelsBetweenLines, JUSTIFICATION TextJustification,
                                        JUSTIFICATION BoxJustification, const POINT* ppointAnchor, U32 u32BoxWidth,
                                        COLOR colorBackground, COLOR colorForeground, COLOR colorOutline);
// Pixel width of the widest space-separated word of an 8-bit text.
U32 U_DIALOG_u32GetMaxWordLength(const char* pString, const FONT_DEF* pFont);
void U_DIALOG_vDrawDialogAlarm(BITMAP* pBitmap, const char* pString);
void U_DIALOG_vDrawDialogGenericNotification(BITMAP* pBitmap, const char* pString);
void U_DIALOG_vDrawDialogGenericNotificationWithIcon(BITMAP* pBitmap, const char* pString, INFO_ICON_TYPE eIcon);
