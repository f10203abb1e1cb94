// The card module's status message (see the header).
#include "t_mmc_message.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <atomic>

#include "g_color.h"
#include "g_truetype.h"
#include "h_database.h"
#include "h_tick.h"
#include "l_mbox.h"
#include "l_sema.h"
#include "u_dialog.h"
#include "u_keyboard.h"
#include "u_wstring.h"

// Keeps one status in an atomic and draws it as a centred dialog, with a second dialog for the
// refused import on the same layer and a vendor-card note that keeps no state. The show functions
// store their state first and register the draw function last, because the view task may draw from
// then on. The draw functions also do the timing: apart from the EXIT key, a message goes down
// when a draw finds its time over, so the layer must be redrawn for it to disappear. Taking it
// down leaves the status itself, which can still be read afterwards.
enum : U32 { MESSAGE_TICKS = 2999, IMPORT_TICKS = 10000, EXIT_KEY = 0x8 };

static const ARRAY_OF_STRING_PTRS s_txtNoCard = U_WSTRING_TEXT27("No writable MMC/SD card found");
static const ARRAY_OF_STRING_PTRS s_txtNoCardBt = U_WSTRING_TEXT27(
    "No writable MMC/SD card found.  Unit cannot write to an SD card with an active Anglora Transfer.");
static const ARRAY_OF_STRING_PTRS s_txtVendorCard = U_WSTRING_TEXT27("Writing to Vavudiziz cards is not allowed");
static const ARRAY_OF_STRING_PTRS s_txtFull = U_WSTRING_TEXT27("Memory Card Full.  Recording has stopped.");
static const ARRAY_OF_STRING_PTRS s_txtCreate = U_WSTRING_TEXT27("Error creating file.  Recording has stopped.");
static const ARRAY_OF_STRING_PTRS s_txtCreateBt = U_WSTRING_TEXT27(
    "Error creating file.  Recording has stopped.  Unit cannot write to an SD card with an active Anglora Transfer.");
static const ARRAY_OF_STRING_PTRS s_txtWrite = U_WSTRING_TEXT27("Error writing to MMC card.  Recording has stopped.");
static const ARRAY_OF_STRING_PTRS s_txtTooBig = U_WSTRING_TEXT27(
    "The sonar recording has reached maximum length and stopped. Start a new recording to continue.");

static const ARRAY_OF_STRING_PTRS s_txtSaved = U_WSTRING_TEXT27("Successfully saved");
static const ARRAY_OF_STRING_PTRS s_txtSaveFailed = U_WSTRING_TEXT27("Failure Saving");
static const ARRAY_OF_STRING_PTRS s_txtSaving = U_WSTRING_TEXT27("Saving");
static const ARRAY_OF_STRING_PTRS s_txtDeleting = U_WSTRING_TEXT27("Deleting");
static const ARRAY_OF_STRING_PTRS s_txtDeletingImages = U_WSTRING_TEXT27("Deleting all images");
static const ARRAY_OF_STRING_PTRS s_txtDeletingRecordings = U_WSTRING_TEXT27("Deleting all recordings");
static const ARRAY_OF_STRING_PTRS s_txtDeleted = U_WSTRING_TEXT27("Successfully deleted");
static const ARRAY_OF_STRING_PTRS s_txtDeletedImages = U_WSTRING_TEXT27("Successfully deleted all images");
static const ARRAY_OF_STRING_PTRS s_txtDeletedRecordings = U_WSTRING_TEXT27("Successfully deleted all recordings");
static const ARRAY_OF_STRING_PTRS s_txtAcquiring = U_WSTRING_TEXT27("Acquiring");

// Survives the take-down, so a status alone does not say that a message is up; s_bRegistered does.
static std::atomic<SAVE_STATUS> s_eSuccess{BUSY};
// The file the status names and the part of it written; the view task reads them unlocked.
static char s_cFileName[25];
static std::atomic<U32> s_u32Percent{0};
static std::atomic<bool> s_bRegistered{false};
static std::atomic<U32> s_u32ShownSince{0};  // tick of the first draw, 0 before it
static std::atomic<bool> s_bImportShown{false};  // the layer shows the import refusal instead

// Clears the start tick as well, so that the next message gets its full time. It runs in the view
// task from the draw functions and in the card task from the EXIT key.
static void s_vTakeDown(void)
{
  U_VIEW_bUnRegisterLayer(MMC_MESSAGE_LAYER);
  s_bRegistered.store(false);
  s_bImportShown.store(false);
  s_u32ShownSince.store(0);
}

void T_MMC_MESSAGE_vExitKey(void)
{
  L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
  // The mask must be the one T_MMC_MESSAGE_vShow registered for the same module.
  U_KEYBOARD_bUnregisterKeys(M_MMC, EXIT_KEY);
  s_vTakeDown();
}

// On a layer that is up, the next draw shows the new text. The start tick is not reset: after
// BUSY_ENDFILL it is still 0, since that status is not timed, so BUSY_ENDFILL_DONE gets its full
// three seconds.
void T_MMC_MESSAGE_vSetStatus(SAVE_STATUS eStatus) { s_eSuccess.store(eStatus); }

void T_MMC_MESSAGE_vShow(SAVE_STATUS eStatus)
{
  s_eSuccess.store(eStatus);
  // Zero makes the first draw start the time-out, so a delay before that draw does not shorten the
  // message.
  s_u32ShownSince.store(0);
  s_bImportShown.store(false);
  s_bRegistered.store(true);
  if (eStatus == MMC_FILE_TOO_BIG)
    U_KEYBOARD_bRegisterKeys(M_MMC, EXIT_KEY, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_VIEW);
  U_VIEW_bRegisterLayer(T_MMC_vDrawMessage, MMC_MESSAGE_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr, nullptr, nullptr);
}

void T_MMC_MESSAGE_vShowFile(SAVE_STATUS eStatus, const char* pFile, U32 u32Percent)
{
  // Longer names are cut to 24 characters and a null name becomes an empty one.
  snprintf(s_cFileName, sizeof s_cFileName, "%s", pFile ? pFile : "");
  s_u32Percent.store(u32Percent);
  // The name and percentage are already stored, so the next draw picks them up. Nothing is
  // registered again and the start tick stays: a second SUCCESS for another file within the three
  // seconds only gets what is left of them.
  if (eStatus == s_eSuccess.load() && s_bRegistered.load()) return;  // progress of what is shown
  T_MMC_MESSAGE_vShow(eStatus);
}

void T_MMC_vDrawErrorMessage(void)
{
  // A message that is up has precedence, whatever its status, so the more specific cause of a
  // failure is not replaced by the general one.
  if (!s_bRegistered.load()) T_MMC_MESSAGE_vShow(MMC_CREATE_ERROR);
}

SAVE_STATUS T_MMC_MESSAGE_eStatus(void) { return s_eSuccess.load(); }
BOOLEAN T_MMC_MESSAGE_bShown(void) { return s_bRegistered.load() ? TRUE : FALSE; }

static bool s_bBluetoothDownload(void)
{
  // One validity flag serves both fetches, because the first result is fully worked out before the
  // second fetch overwrites it.
  BOOLEAN bChart = FALSE, bFile = FALSE, bValid = FALSE;
  const bool bC = H_DATABASE_bFetchBoolean(FCC("DCIP"), &bChart, &bValid, nullptr) && bValid && bChart;
  const bool bF = H_DATABASE_bFetchBoolean(FCC("DLIP"), &bFile, &bValid, nullptr) && bValid && bFile;
  return bC || bF;
}

// The text of a status that names no file.
static const ARRAY_OF_STRING_PTRS* s_pText(SAVE_STATUS e)
{
  switch (e) {
    case NO_MMC: return s_bBluetoothDownload() ? &s_txtNoCardBt : &s_txtNoCard;
    case VAVUDIZIZ_WRITE_DISABLE: return &s_txtVendorCard;
    case MMC_FULL: return &s_txtFull;
    case MMC_CREATE_ERROR: return s_bBluetoothDownload() ? &s_txtCreateBt : &s_txtCreate;
    case MMC_WRITE_ERROR: return &s_txtWrite;
    case MMC_FILE_TOO_BIG: return &s_txtTooBig;
    // The statuses that name a file or a fill get their text from s_pFileText, which s_pShownText
    // asks first; null here means that no dialog is drawn.
    default: return nullptr;
  }
}

static const FONT_DEF* s_pFont(SAVE_STATUS e)
{
  // The three errors that stop a recording use the smaller font. The language then decides the
  // family, since the texts of the 16-bit languages are drawn with the other font.
  const bool bSmall = e == MMC_FULL || e == MMC_CREATE_ERROR || e == MMC_WRITE_ERROR;
  if (U_WSTRING_bIsUnicodeLanguage()) return bSmall ? arialuni_size14_font_def_ptr : arialuni_size17_font_def_ptr;
  return bSmall ? myriad_pro_bold_size14_font_def_ptr : myriad_pro_bold_size17_font_def_ptr;
}

// Statuses of work under way stay up; the others go three seconds after their first draw.
static void s_vTimeOut(SAVE_STATUS e)
{
  // These return before the start tick is set. Work under way ends by a change of status, and
  // MMC_FILE_TOO_BIG waits for the EXIT key.
  if (e == BUSY || e == DELETING || e == BUSY_ENDFILL || e == MMC_FILE_TOO_BIG) return;
  // Setting the lowest bit shifts the time by one tick at most. A first draw at tick 5000 counts
  // as 5001; a draw at tick 8000 counts as 8001, and the difference of 3000 exceeds 2999, so the
  // message goes.
  const U32 now = H_TICK_u32ReadFreeRunningTimerInSystemTicks() | 1;  // 0 means "not drawn yet"
  U32 since = s_u32ShownSince.load();
  if (since == 0) s_u32ShownSince.store(since = now);
  // The unsigned difference stays right when the tick counter wraps between the two readings.
  if (now - since > MESSAGE_TICKS) s_vTakeDown();
}

// The end-of-recording fill's progress in percent ('CTCU' of 818); past 818 the fill is done.
static U32 s_u32FillPercent(void)
{
  U32 fill = 0;
  H_DATABASE_bFetchU32(FCC("CTCU"), &fill, nullptr, nullptr);
  // A draw thus changes the status itself. The running draw still works with the status it loaded;
  // the next one sees BUSY_ENDFILL_DONE and starts the three seconds.
  if (fill > 818 && s_eSuccess.load() == BUSY_ENDFILL) s_eSuccess.store(BUSY_ENDFILL_DONE);
  // Capped before scaling so that the display stops at 100: 409 gives 50, 817 gives 99 and 900
  // gives 100. A failed fetch leaves 0.
  return std::min<U32>(fill, 818) * 100 / 818;
}

// The text of a deletion: of everything of a kind, or of one file (its name follows).
static const ARRAY_OF_STRING_PTRS* s_pDeletionText(SAVE_STATUS e, bool* pbNamed)
{
  // The two phrases are markers passed in place of a file name and must match exactly; anything
  // else is treated as the name of one file.
  const bool bImages = strcmp(s_cFileName, "all images") == 0, bRecordings = strcmp(s_cFileName, "all recordings") == 0;
  *pbNamed = !bImages && !bRecordings;
  if (e == DELETING) return bImages ? &s_txtDeletingImages : bRecordings ? &s_txtDeletingRecordings : &s_txtDeleting;
  return bImages ? &s_txtDeletedImages : bRecordings ? &s_txtDeletedRecordings : &s_txtDeleted;
}

// "Saving S00001.PNG: 40%" and the like: the status text, a blank and the file, built wide in
// the languages of 16-bit characters.
static const char* s_pFileText(SAVE_STATUS e, char* pOut, U32 u32Size)
{
  bool bNamed = true;
  const ARRAY_OF_STRING_PTRS* text = nullptr;
  // The longest tail, with a 24-character name and a percentage, fits 48 bytes, and its 47
  // characters at most take 94 of the wide buffer's 100 bytes when widened to 16 bits.
  char tail[48], wide[100];
  snprintf(tail, sizeof tail, " %s", s_cFileName);
  switch (e) {
    case SUCCESS: text = &s_txtSaved; break;
    case FAILURE: text = &s_txtSaveFailed; break;
    case BUSY:
      text = &s_txtSaving;
      snprintf(tail, sizeof tail, " %s: %u%%", s_cFileName, (unsigned)s_u32Percent.load());
      break;
    case DELETING:
    case DELETED: text = s_pDeletionText(e, &bNamed); break;
    case BUSY_ENDFILL:
    case BUSY_ENDFILL_DONE:
      text = &s_txtAcquiring;
      snprintf(tail, sizeof tail, " : %u%%", (unsigned)s_u32FillPercent());
      break;
    // The caller takes null as a sign to look for a fixed text in s_pText.
    default: return nullptr;
  }
  // The texts for a whole kind already say what is deleted, so the marker must not be appended to
  // them.
  if (!bNamed) tail[0] = 0;
  U_WSTRING_vAscii2Unicode(wide, tail, sizeof wide - 2, FALSE);
  // The size passed on is two bytes short of the buffer, which leaves room for a 16-bit
  // terminator. Both callers hand in a zeroed buffer.
  U_WSTRING_vw_strncpy(pOut, (*text)[nCurrentLanguage()], u32Size - 2, FALSE);
  U_WSTRING_vw_strncat(pOut, wide, u32Size - 2 - U_WSTRING_u32w_strlen(pOut, FALSE), FALSE);
  return pOut;
}

// The status's text in the language's string form, or none.
static const char* s_pShownText(SAVE_STATUS e, char* pOut, U32 u32Size)
{
  // The result points either into pOut or at a static text, so it must not be used after the
  // caller's buffer is gone.
  const char* shown = s_pFileText(e, pOut, u32Size);
  if (shown == nullptr)
    if (const ARRAY_OF_STRING_PTRS* text = s_pText(e)) shown = (*text)[nCurrentLanguage()];
  return shown;
}

void T_MMC_vDrawMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER)
{
  // Loaded once, so that text, font and time-out of a draw belong to the same status even when the
  // card task changes it meanwhile.
  const SAVE_STATUS e = s_eSuccess.load();
  char message[258] = {};
  const char* shown = s_pShownText(e, message, sizeof message);
  if (shown) U_DIALOG_vDrawDialog(pBitmap, shown, s_pFont(e), nullptr, nullptr, JUSTIFICATION_CENTER, JUSTIFICATION_CENTER);
  // Comes after the drawing, since the first draw starts the time and the last one takes the layer
  // down.
  s_vTimeOut(e);
}

// ---- the import refused while navigating

static const ARRAY_OF_STRING_PTRS s_txtImport = U_WSTRING_TEXT27(
    "Navigation data cannot be imported while navigating. Cancel navigation and re-insert MMC/SD card to import data.");
static std::atomic<U32> s_u32ImportSince{0};

// Leaves the status of the last card operation untouched; s_bImportShown tells
// T_MMC_MESSAGE_bShownText which of the two texts is up. The ten seconds count from this call, not
// from the first draw, so the tick is stored before the layer is registered.
void T_MMC_MESSAGE_vShowImportRefused(void)
{
  s_u32ImportSince.store(H_TICK_u32ReadFreeRunningTimerInSystemTicks());
  s_bImportShown.store(true);
  s_bRegistered.store(true);
  U_VIEW_bRegisterLayer(T_MMC_vDrawImportMessage, MMC_MESSAGE_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr, nullptr, nullptr);
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

void T_MMC_vDrawImportMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER)
{
  const FONT_DEF* font = U_WSTRING_bIsUnicodeLanguage() ? arialuni_size14_font_def_ptr : myriad_pro_bold_size14_font_def_ptr;
  U_DIALOG_vDrawDialog(pBitmap, s_txtImport[nCurrentLanguage()], font, nullptr, nullptr, JUSTIFICATION_CENTER,
                       JUSTIFICATION_CENTER);
  if (H_TICK_u32ReadFreeRunningTimerInSystemTicks() - s_u32ImportSince.load() > IMPORT_TICKS) s_vTakeDown();
}

BOOLEAN T_MMC_MESSAGE_bShownText(char* pcOut, U32 u32Size)
{
  if (!pcOut || u32Size == 0) return FALSE;
  // Emptied before the first check that can fail, so a caller that ignores FALSE still reads an
  // empty string.
  pcOut[0] = '\0';
  if (!s_bRegistered.load()) return FALSE;
  char message[258] = {};
  // For a fill under way this also reads the progress and can move the status on, just as a draw
  // does.
  const char* shown = s_bImportShown.load() ? s_txtImport[nCurrentLanguage()] : s_pShownText(s_eSuccess.load(), message, sizeof message);
  if (!shown) return FALSE;
  U_WSTRING_vUnicode2Ascii(pcOut, shown, u32Size, FALSE);
  // Ends the text within the caller's buffer however long the converted message is.
  pcOut[u32Size - 1] = '\0';
  return TRUE;
}

// ---- the vendor-card warning

static const ARRAY_OF_STRING_PTRS s_txtVendorWarning =
    U_WSTRING_TEXT27("Approval by Japan Coast Guard: 252509 6th June 2013 Geodetic Reference System : WGS-84.");

void T_MMC_vDrawCardWarningMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER)
{
  const FONT_DEF* font = U_WSTRING_bIsUnicodeLanguage() ? arialuni_size17_font_def_ptr : myriad_pro_bold_size17_font_def_ptr;
  const char* text = s_txtVendorWarning[nCurrentLanguage()];
  // Keeps the block four pixels narrower than the bitmap, and at least one pixel wide, because the
  // unsigned subtraction would wrap on a bitmap under four pixels. On one 800 wide, a text of 900
  // pixels gets a block of 796 instead of 904.
  const U32 room = pBitmap->pixels_wide > 4 ? (U32)pBitmap->pixels_wide - 4 : 1;
  const U32 width = std::min(G_TRUETYPE_M_u32GetWidth(text, font) + 4, room);
  const POINT at = {(PIXEL)(pBitmap->pixels_wide / 2), (PIXEL)(pBitmap->pixels_high / 2)};
  U_DIALOG_vDrawMessageBlockOutlined(pBitmap, text, font, 2, JUSTIFICATION_CENTER, JUSTIFICATION_BOTTOM, &at, width,
                                     gCOLOR_pcolColorTable[IPCOLOR_WHITE], gCOLOR_pcolColorTable[IPCOLOR_BLACK],
                                     gCOLOR_pcolColorTable[IPCOLOR_BLACK]);
}
