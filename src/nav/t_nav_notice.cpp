// The busy and format notices (see the header).
#include "t_nav_notice.h"

#include <unistd.h>

#include <atomic>

#include "t_nav_draw_int.h"
#include "t_view.h"
#include "u_dialog.h"

// Puts up a notice before long navigation work and takes the busy one down afterwards. Starting a
// notice registers its draw function on a layer, asks for a quick redraw and blocks the caller for
// a second; the draw functions then paint the text whenever the layer is drawn. The busy flag is
// kept apart from the layer, so it can be set or read without touching the screen.
static const ARRAY_OF_STRING_PTRS Processing_wait = U_WSTRING_TEXT27("Processing tracks, waypoints and routes. Please wait...");
static const ARRAY_OF_STRING_PTRS Format_Wait_Warning =
    U_WSTRING_TEXT27("Formatting. This may take a while. Unit will reboot when complete.");

// Atomic, so it can be set and read from different threads without a lock.
static std::atomic<bool> s_bProcessingData{false};
static NAV_CONFIRM_FP s_pfConfirmForTest;
static void (*s_pfSleepForTest)(void);

void T_NAV_NOTICE_vSetForTest(NAV_CONFIRM_FP pfConfirm, void (*pfSleep)(void))
{
  s_pfConfirmForTest = pfConfirm;
  s_pfSleepForTest = pfSleep;
}

void T_NAV_NOTICE_vConfirm(const char* pStatement, MESSAGEBOX_FUNCTION pYes)
{
  if (s_pfConfirmForTest)
    s_pfConfirmForTest(pStatement, nullptr, pYes, TRUE, 0);
  else
    T_MESSAGEBOX_vSetupConfMessageWithTitle(pStatement, nullptr, pYes, TRUE, 0);
}

// The notice is put up and given a second to reach the screen before the work starts.
static void s_show(DRAW_FUNCTION* pDraw, LAYER_ID layer)
{
  U_VIEW_bRegisterLayer(pDraw, layer, USED_BY_ALL, 0, 0, TRUE, nullptr, nullptr, nullptr);
  T_VIEW_vRequestExpeditedViewUpdate();
  if (s_pfSleepForTest)
    s_pfSleepForTest();
  else
    usleep(1000000);
}

void T_NAV_vStartBusy(void)
{
  // Set before the notice, so the flag already reads busy during the one-second wait.
  s_bProcessingData.store(true);
  s_show(T_NAV_vBusyNoticeDisplay, NOTE_LAYER);
}

void T_NAV_vStopBusy(void)
{
  s_bProcessingData.store(false);
  U_VIEW_bUnRegisterLayer(NOTE_LAYER);
}

BOOLEAN T_NAV_bIsBusyNotice(void) { return s_bProcessingData.load() ? TRUE : FALSE; }
void T_NAV_vSetBusyNotice(BOOLEAN bBusy) { s_bProcessingData.store(bBusy != FALSE); }

// Uses another layer than the busy notice, so T_NAV_vStopBusy does not remove it, and leaves the
// busy flag alone.
void T_NAV_vStartFormatBusy(void) { s_show(T_NAV_vBusyFormatNoticeDisplay, CONFIRM_MENU_LAYER); }

static void s_dialog(BITMAP* pBitmap, const ARRAY_OF_STRING_PTRS& text)
{
  // The language is looked up at each drawing, so a change shows at the next redraw.
  U_DIALOG_vDrawDialog(pBitmap, text[nCurrentLanguage()], NAV_DRAW_pFont14(), nullptr, nullptr, JUSTIFICATION_CENTER,
                       JUSTIFICATION_CENTER);
}

void T_NAV_vBusyNoticeDisplay(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER) { s_dialog(pBitmap, Processing_wait); }
void T_NAV_vBusyFormatNoticeDisplay(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER) { s_dialog(pBitmap, Format_Wait_Warning); }
