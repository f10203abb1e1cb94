// The live-mapping warnings: raising one, the message layer that shows it, the message boxes
// with their answers and the removal of the timed ones 5 s after the latest was raised.
#include <stdio.h>
#include <string.h>

#include <atomic>
#include <mutex>

#include "g_truetype.h"
#include "h_database.h"
#include "l_sema.h"
#include "l_timer.h"
#include "l_utils.h"
#include "t_depthora_live.h"
#include "t_depthora_live_int.h"
#include "t_messagebox.h"
#include "u_dialog.h"
#include "u_livemapper.h"
#include "u_view.h"
#include "u_wstring.h"

#define TEXT27(name, text) static const char* const name[NUMBER_OF_LANGUAGES] = U_WSTRING_TEXT27(text)

TEXT27(DPL_Card_Locked, "Depthora Coastrims card is locked.");
TEXT27(DPL_Card_Removed, "Selected Depthora Coastrims Card removed.  Save location is now set to");
TEXT27(SD_Card1, "SD Card (1)");
TEXT27(SD_Card2, "SD Card (2)");
TEXT27(Internal, "Internal");
TEXT27(DPL_Overwrite_Confirmation, "Selected Depthora Live save location is full.  Recording is now paused.");
TEXT27(DPL_Internal_Limit_Reached,
       "You have reached the limit of the Depthora Live internal storage.  To continue creating and saving custom "
       "maps using Depthora Live, insert your Depthora Coastrims Map card in the SD card slot.  Would you like to "
       "delete the current map and start a new one?");
TEXT27(DPL_Card_Location,
       "Inserted Depthora Coastrims card is now the selected Depthora Live save location.  Any internal Depthora "
       "Live map data has been moved to the inserted card.");

static std::atomic<U32> s_eErrorMessage{NO_MESSAGE};
static std::atomic<BOOLEAN> s_bMessageDisplayed{FALSE};
static std::atomic<BOOLEAN> s_bMessageOn[6];
static TIMER_INFO* s_pDPLErrorMsgTimer;
// A timed warning raised outside the task: the task restarts the timer on its next tick.
static std::atomic<BOOLEAN> s_bRestartTimer{FALSE};
static std::mutex s_layerMutex;

static const char* s_text(const char* const* t) { return t[nCurrentLanguage()]; }

static void s_unregister(void)
{
  std::lock_guard<std::mutex> lock(s_layerMutex);
  if (s_bMessageDisplayed.exchange(FALSE)) U_VIEW_bUnRegisterLayer(MMC_DEPTHORA_LIVE_MESSAGE_LAYER);
}

DPL_MESSAGES T_DEPTHORA_LIVE_eShownMessage(void) { return (DPL_MESSAGES)s_eErrorMessage.load(); }

void T_DEPTHORA_LIVE_vRestartMessageTimer(void)
{
  if (!s_bRestartTimer.exchange(FALSE)) return;
  s_pDPLErrorMsgTimer = L_TIMER_Start(s_pDPLErrorMsgTimer, 5000, 0, SEMA_TIMER_DPL_MSG);
}

void T_DEPTHORA_LIVE_vAddMessage(U32 u32Message)
{
  if (!T_DEPTHORA_LIVE_bGPSDetected()) return;
  if (u32Message > DPL_SAVE_LOCATION_CHANGE) return;
  log_me("[%d]%s: Depthora live message = %d\n", __LINE__, __func__, (int)u32Message);
  s_eErrorMessage = u32Message;
  s_unregister();
  if (u32Message == DPL_CARD_LOCKED || u32Message == DPL_CARD_REMOVED) {
    s_bRestartTimer = TRUE;
    if (T_DEPTHORA_LIVE_bTaskRunning() && T_DEPTHORA_LIVE_bInTaskOrAlone()) T_DEPTHORA_LIVE_vRestartMessageTimer();
  }
  {
    std::lock_guard<std::mutex> lock(s_layerMutex);
    U_VIEW_bRegisterLayer(T_DEPTHORA_LIVE_vDrawMessage, MMC_DEPTHORA_LIVE_MESSAGE_LAYER, USED_BY_ALL, 0, 0, TRUE,
                          nullptr, nullptr, nullptr);
    s_bMessageDisplayed = TRUE;
  }
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

void T_DEPTHORA_LIVE_vRemoveMessage(void)
{
  s_eErrorMessage = NO_MESSAGE;
  s_unregister();
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

static const char* s_locationName(void)
{
  const U32 location = T_DEPTHORA_LIVE_u32SaveLocation();
  return s_text(location == 0 ? SD_Card1 : location == 1 ? SD_Card2 : Internal);
}

// The text of a timed warning (locked, removed) in the current language's string form.
static void s_timedText(U32 e, char* text, size_t size)
{
  if (e == DPL_CARD_LOCKED) {
    U_WSTRING_vw_strncpy(text, s_text(DPL_Card_Locked), size - 2, TRUE);
  } else if (U_WSTRING_bIsUnicodeLanguage()) {
    U_WSTRING_vw_strncpy(text, s_text(DPL_Card_Removed), size - 2, TRUE);
    U_WSTRING_vAscii2UnicodeCat(text, " ", size - 2);
    U_WSTRING_vw_strncat(text, s_locationName(), size - 2 - U_WSTRING_u32w_strlen(text, TRUE), TRUE);
    U_WSTRING_vAscii2UnicodeCat(text, ".", size - 2);
  } else {
    snprintf(text, size, "%s %s.", s_text(DPL_Card_Removed), s_locationName());
  }
}

BOOLEAN T_DEPTHORA_LIVE_bShownWarningText(char* pcOut, U32 u32Size)
{
  const U32 e = s_eErrorMessage.load();
  if (!pcOut || u32Size == 0 || !s_bMessageDisplayed.load() || (e != DPL_CARD_LOCKED && e != DPL_CARD_REMOVED))
    return FALSE;
  char text[512] = {};
  s_timedText(e, text, sizeof text);
  U_WSTRING_vUnicode2Ascii(pcOut, text, u32Size, FALSE);
  pcOut[u32Size - 1] = '\0';
  return TRUE;
}

void T_DEPTHORA_LIVE_vDrawMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION*)
{
  const bool wide = U_WSTRING_bIsUnicodeLanguage();
  const FONT_DEF* font = wide ? arialuni_size17_font_def_ptr : myriad_pro_bold_size17_font_def_ptr;
  const U32 e = s_eErrorMessage.load();
  switch (e) {
    case DPL_CARD_LOCKED:
      U_DIALOG_vDrawDialog(pBitmap, s_text(DPL_Card_Locked), font, nullptr, nullptr, JUSTIFICATION_CENTER,
                           JUSTIFICATION_CENTER);
      break;
    case DPL_CARD_REMOVED: {
      char text[512];
      s_timedText(e, text, sizeof text);
      U_DIALOG_vDrawDialog(pBitmap, text, font, nullptr, nullptr, JUSTIFICATION_CENTER, JUSTIFICATION_CENTER);
      break;
    }
    case DPL_OVERWRITE_CONFIRM:
      if (!s_bMessageOn[e].exchange(TRUE))
        T_MESSAGEBOX_vSetupConfMessageWithTitle(s_text(DPL_Overwrite_Confirmation), nullptr, T_DEPTHORA_LIVE_vPause,
                                                FALSE, 0);
      break;
    case DPL_INTERNAL_LIMIT_REACHED:
      if (!s_bMessageOn[e].exchange(TRUE))
        T_MESSAGEBOX_vSetupWarnMessageWithTitle(s_text(DPL_Internal_Limit_Reached), T_DEPTHORA_LIVE_vDeleteCancel,
                                                T_DEPTHORA_LIVE_vDeleteFull, TRUE, 0);
      break;
    case DPL_SAVE_LOCATION_CHANGE:
      if (!s_bMessageOn[e].exchange(TRUE))
        T_MESSAGEBOX_vSetupConfMessageWithTitle(s_text(DPL_Card_Location), nullptr, T_DEPTHORA_LIVE_vSaveNewLocation,
                                                FALSE, 0);
      break;
    default:
      break;
  }
}

// What every answer does: the boxes of its statement go, the layer goes, its flag is cleared.
static void s_answered(const char* const* statement, DPL_MESSAGES e)
{
  T_MESSAGEBOX_vRemoveAllMatching(s_text(statement));
  s_eErrorMessage = NO_MESSAGE;
  s_unregister();
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
  s_bMessageOn[e] = FALSE;
}

void T_DEPTHORA_LIVE_vPause(void)
{
  s_answered(DPL_Overwrite_Confirmation, DPL_OVERWRITE_CONFIRM);
  H_DATABASE_bUpdateValueBoolean(FCC("CDPL"), FALSE, P_NORMAL);
  log_me("[%d]%s: turn record off, card is full\n", __LINE__, __func__);
}

void T_DEPTHORA_LIVE_vDeleteFull(void)
{
  s_answered(DPL_Internal_Limit_Reached, DPL_INTERNAL_LIMIT_REACHED);
  // the store belongs to the live-mapping task: it empties it and records afresh
  const DPL_REQUEST r = {DPL_REQUEST_DELETE_FULL, 0.0, 0.0, 0.0};
  U_LIVEMAPPER_bPostRequest(&r);
}

void T_DEPTHORA_LIVE_vDeleteCancel(void)
{
  s_answered(DPL_Internal_Limit_Reached, DPL_INTERNAL_LIMIT_REACHED);
  H_DATABASE_bUpdateValueBoolean(FCC("CDPL"), FALSE, P_NORMAL);
  log_me("[%d]%s: turn record off, don't delete old map\n", __LINE__, __func__);
}

void T_DEPTHORA_LIVE_vSaveNewLocation(void)
{
  s_answered(DPL_Card_Location, DPL_SAVE_LOCATION_CHANGE);
  log_me("[%d]%s: data now saving to device %d\n", __LINE__, __func__, (int)T_DEPTHORA_LIVE_u32SaveLocation());
}
