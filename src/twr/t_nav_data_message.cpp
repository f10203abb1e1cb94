// The dialogs shown while navigation data is written to or read from a card: a layer of every
// view, drawn by the view task from the text tables alone.
#include "g_truetype.h"
#include "l_sema.h"
#include "t_nav_data.h"
#include "u_dialog.h"
#include "u_view.h"
#include "u_wstring.h"

static const ARRAY_OF_STRING_PTRS s_txtSaving =
    U_WSTRING_TEXT27("Saving tracks, waypoints and routes to MMC/SD card. Please wait.");
static const ARRAY_OF_STRING_PTRS s_txtLoading =
    U_WSTRING_TEXT27("Loading tracks, waypoints and routes from MMC/SD card.  Please wait...");

static const FONT_DEF* s_font(void)
{
  return U_WSTRING_bIsUnicodeLanguage() ? arialuni_size14_font_def_ptr : myriad_pro_bold_size14_font_def_ptr;
}

void T_NAV_DATA_vDrawSavingMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER)
{
  U_DIALOG_vDrawDialog(pBitmap, s_txtSaving[nCurrentLanguage()], s_font(), nullptr, nullptr, JUSTIFICATION_CENTER,
                       JUSTIFICATION_CENTER);
}

void T_NAV_DATA_vDrawLoadingMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER)
{
  U_DIALOG_vDrawDialog(pBitmap, s_txtLoading[nCurrentLanguage()], s_font(), nullptr, nullptr, JUSTIFICATION_LEFT,
                       JUSTIFICATION_CENTER);
}

void T_NAV_DATA_vShowMessage(BOOLEAN bSaving, BOOLEAN bShow)
{
  if (bShow)
    U_VIEW_bRegisterLayer(bSaving ? T_NAV_DATA_vDrawSavingMessage : T_NAV_DATA_vDrawLoadingMessage,
                          NAV_DATA_LOAD_MESSAGE_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr, nullptr, nullptr);
  else
    U_VIEW_bUnRegisterLayer(NAV_DATA_LOAD_MESSAGE_LAYER);
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
}
