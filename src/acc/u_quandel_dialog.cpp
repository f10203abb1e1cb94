// The downrigger device-list dialog (see u_quandel_dialog.h). Colours are numbers of the
// colour table: 32 dark edge, 35 text, 236 middle edge, 237 list, 238 dialog, 239 light edge,
// 241 highlight.
#include "u_quandel_dialog.h"

#include "g_art.h"
#include "g_box.h"
#include "g_color.h"
#include "g_icon.h"
#include "g_line.h"
#include "g_truetype.h"
#include "u_acc_draw.h"
#include "l_mutex.h"
#include "l_sema.h"
#include "t_menu.h"
#include "u_acc_seam.h"
#include "u_quandel_control_profile.h"
#include "u_wstring.h"

#define T27(s) U_WSTRING_TEXT27(s)

static const char* const Pellor_Device_List[27] = T27("Pellor Device List");
static const char* const Name[27] = T27("Name");
static const char* const Identifier[27] = T27("Identifier");
static const char* const Forget_Downrigger[27] = T27("Forget Downrigger");
static const char* const Forget_Probrix[27] = T27("Forget Probrix");
static const char* const Forget_Phone[27] = T27("Forget Phone");
static const char* const Generic_Forget_Device[27] = T27("Forget Device");

static jsonDeviceId s_eDeviceList[PELLOR_DEVICE_ROWS] = {jsonDeviceIdUnknown, jsonDeviceIdUnknown, jsonDeviceIdUnknown,
                                                         jsonDeviceIdUnknown, jsonDeviceIdUnknown, jsonDeviceIdUnknown,
                                                         jsonDeviceIdUnknown};

namespace {

using acc_draw::box;
using acc_draw::col;
using acc_draw::icon;
using acc_draw::line;
using acc_draw::text;

constexpr int SLOTS = (int)jsonDeviceIdControlHead + 1;



const FONT_DEF* font(int size)
{
  const bool u = U_WSTRING_bIsUnicodeLanguage();
  switch (size) {
    case 16: return u ? arialuni_size16_font_def_ptr : myriad_pro_size16_font_def_ptr;
    case 17: return u ? arialuni_size17_font_def_ptr : myriad_pro_size17_font_def_ptr;
    case 21: return u ? arialuni_size21_font_def_ptr : myriad_pro_size21_font_def_ptr;
    default: return u ? arialuni_size19_font_def_ptr : myriad_pro_bold_size19_font_def_ptr;
  }
}

// The row's device as last drawn; unknown outside the rows.
jsonDeviceId rowDevice(S32 i) { return i >= 0 && i < PELLOR_DEVICE_ROWS ? s_eDeviceList[i] : jsonDeviceIdUnknown; }

// A row index kept within the list and its 7 rows.
S32 rowCount(const PELLOR_SETUP_MENU_CTRL* c)
{
  S32 n = c->numItems;
  if (n > PELLOR_DEVICE_ROWS) n = PELLOR_DEVICE_ROWS;
  return n < 0 ? 0 : n;
}

struct Icons {
  const ICON* master;
  const ICON* connected;
  const ICON* notConnected;
};
const Icons kDownrigger[4] = {
    {&Pellor_Device_List_Pellor_1_Master_Connected, &Pellor_Device_List_Pellor_1_Connected, &Pellor_Device_List_Pellor_1_Not_Connected},
    {&Pellor_Device_List_Pellor_2_Master_Connected, &Pellor_Device_List_Pellor_2_Connected, &Pellor_Device_List_Pellor_2_Not_Connected},
    {&Pellor_Device_List_Pellor_3_Master_Connected, &Pellor_Device_List_Pellor_3_Connected, &Pellor_Device_List_Pellor_3_Not_Connected},
    {&Pellor_Device_List_Pellor_4_Master_Connected, &Pellor_Device_List_Pellor_4_Connected, &Pellor_Device_List_Pellor_4_Not_Connected},
};

const ICON* deviceIcon(jsonDeviceId id, BOOLEAN bConnected, const int labelOf[5])
{
  if (id >= jsonDeviceIdDownrigger1 && id <= jsonDeviceIdDownrigger4) {
    const Icons& s = kDownrigger[labelOf[id]];
    if (!bConnected) return s.notConnected;
    return id == jsonDeviceIdDownrigger1 ? s.master : s.connected;
  }
  switch (id) {
    case jsonDeviceIdProbrix: return bConnected ? &Pellor_Device_List_Probrix_Connected : &Pellor_Device_List_Probrix_Not_Connected;
    case jsonDeviceIdPhone:
    case jsonDeviceIdIphone:
    case jsonDeviceIdAndroid: return bConnected ? &Pellor_Device_List_Mobile_Connected : &Pellor_Device_List_Mobile_Not_Connected;
    case jsonDeviceIdControlHead:
      return bConnected ? &Pellor_Device_List_Veltrane_Connected : &Pellor_Device_List_Veltrane_Not_Connected;
    default: return nullptr;
  }
}

const char* flyoutText(jsonDeviceId id, int n)
{
  if (id >= jsonDeviceIdDownrigger1 && id <= jsonDeviceIdDownrigger4) return Forget_Downrigger[n];
  if (id == jsonDeviceIdProbrix) return Forget_Probrix[n];
  if (id >= jsonDeviceIdPhone && id <= jsonDeviceIdAndroid) return Forget_Phone[n];
  return Generic_Forget_Device[n];
}

// A name or serial number cut to its field (a text not terminated within it).
void fieldText(char* out, const char* in)
{
  int i = 0;
  for (; i < JSON_TEXT_FIELD - 1 && in[i]; i++) out[i] = in[i];
  out[i] = 0;
}

struct Lock {
  Lock() { L_MUTEX_LockWait(RES_VAREK_DIALOG); }
  ~Lock() { L_MUTEX_Unlock(RES_VAREK_DIALOG); }
};

}  // namespace

void U_QUANDEL_DIALOG_vResetForTest(void)
{
  for (jsonDeviceId& d : s_eDeviceList) d = jsonDeviceIdUnknown;
}

void U_QUANDEL_DIALOG_vDrawQuandelDeviceListBackground(BITMAP* pBitmap, PELLOR_SETUP_MENU_CTRL*, jsonDeviceInfoArray*)
{
  box(pBitmap, 238, 70, 21, 660, 459, true);
  line(pBitmap, 239, 728, 21, 728, 479);
  line(pBitmap, 32, 70, 440, 728, 440);
  line(pBitmap, 239, 70, 441, 728, 441);
  line(pBitmap, 236, 70, 478, 728, 478);
  line(pBitmap, 32, 70, 479, 728, 479);
  line(pBitmap, 236, 71, 441, 71, 479);
  line(pBitmap, 32, 70, 441, 70, 479);
  const char* pTitle = Pellor_Device_List[nCurrentLanguage()];
  const FONT_DEF* f = font(19);
  text(pBitmap, pTitle, (800 - (S32)G_TRUETYPE_M_u32GetWidth(pTitle, f)) / 2, 451, 35, f);
  box(pBitmap, 237, 70, 21, 658, 419, true);
  box(pBitmap, 32, 70, 21, 660, 459, false);
  line(pBitmap, 239, 70, 22, 728, 22);
  line(pBitmap, 32, 71, 401, 728, 401);
  line(pBitmap, 236, 71, 400, 728, 400);
}

S32 U_QUANDEL_DIALOG_s32Rows(const jsonDeviceInfoArray* pDevices, const jsonDeviceInfo* apRows[PELLOR_DEVICE_ROWS])
{
  const jsonDeviceInfo* slot[SLOTS] = {};
  if (pDevices != nullptr) {
    int n = pDevices->nSize;
    if (n > jsonDeviceIdCount) n = jsonDeviceIdCount;
    for (int i = 0; i < n; i++) {
      const jsonDeviceInfo& d = pDevices->aDeviceInfo[i];
      if ((int)d.eDeviceId >= 0 && (int)d.eDeviceId < SLOTS) slot[d.eDeviceId] = &d;
    }
  }
  S32 k = 0;
  for (int id = 0; id < SLOTS && k < PELLOR_DEVICE_ROWS; id++)
    if (slot[id] != nullptr) apRows[k++] = slot[id];
  return k;
}

void U_QUANDEL_DIALOG_vRowName(const jsonDeviceInfo* pDevice, char acName[JSON_TEXT_FIELD]) { fieldText(acName, pDevice->cName); }

const char* U_QUANDEL_DIALOG_pcFlyoutText(jsonDeviceId eDevice, int nLanguage) { return flyoutText(eDevice, nLanguage); }

void U_QUANDEL_DIALOG_vDrawQuandelDeviceList(BITMAP* pBitmap, PELLOR_SETUP_MENU_CTRL*, jsonDeviceInfoArray* pDevices)
{
  const jsonDeviceInfo* rows[PELLOR_DEVICE_ROWS] = {};
  const S32 nRows = U_QUANDEL_DIALOG_s32Rows(pDevices, rows);
  for (S32 y = 347; y >= 77; y -= 54) line(pBitmap, 236, 81, y, 717, y);
  line(pBitmap, 236, 534, 405, 534, 435);
  line(pBitmap, 236, 534, 27, 534, 395);
  const int nLang = nCurrentLanguage();
  const FONT_DEF* f = font(16);
  text(pBitmap, Name[nLang], 80, 415, 35, f);
  text(pBitmap, Identifier[nLang], 544, 415, 35, f);

  // The icons' digit of each downrigger: the label that names it, else digit 1.
  int labelOf[5] = {0, 0, 0, 0, 0};
  for (int label = 1; label <= 4; label++) {
    const jsonDeviceId id = U_QUANDEL_CONTROL_PROFILE_eGetDeviceIdFromLabel((QuandelDeviceLabel)('0' + label));
    if (id >= jsonDeviceIdDownrigger1 && id <= jsonDeviceIdDownrigger4) labelOf[id] = label - 1;
  }
  static const char* const kPhoneIds[3] = {"Phone", "Apple iOS", "Android"};
  Lock hold;
  S32 k = 0;
  for (; k < nRows; k++) {
    const jsonDeviceInfo* d = rows[k];
    const int id = (int)d->eDeviceId;
    s_eDeviceList[k] = (jsonDeviceId)id;
    const U32 c = d->bConnected ? 35 : 32;
    const S32 bottom = 349 - 54 * k;
    char field[JSON_TEXT_FIELD];
    fieldText(field, d->cName);
    text(pBitmap, field, 80, 365 - 54 * k, c, f);
    if (const ICON* i = deviceIcon((jsonDeviceId)id, d->bConnected, labelOf))
      icon(pBitmap, i, 524 - i->nWidth, bottom + (54 - i->nHeight) / 2);
    if (id >= jsonDeviceIdPhone && id <= jsonDeviceIdAndroid) {
      text(pBitmap, kPhoneIds[id - jsonDeviceIdPhone], 544, 365 - 54 * k, c, f);
    } else {
      fieldText(field, d->cSerial);
      text(pBitmap, field, 544, 365 - 54 * k, c, f);
    }
  }
  for (; k < PELLOR_DEVICE_ROWS; k++) s_eDeviceList[k] = jsonDeviceIdUnknown;
}

void U_QUANDEL_DIALOG_vDrawHighlight(BITMAP* pBitmap, PELLOR_SETUP_MENU_CTRL* pCtrl, jsonDeviceInfoArray*)
{
  S32 i;
  {
    Lock hold;
    const S32 n = rowCount(pCtrl);
    if (pCtrl->s8ActiveIndex >= n) pCtrl->s8ActiveIndex = (S8)(n > 0 ? n - 1 : 0);
    if (n == 0) return;
    if (pCtrl->s8ActiveIndex < 0) pCtrl->s8ActiveIndex = 0;
    i = pCtrl->s8ActiveIndex;
  }
  if (rowDevice(i) != jsonDeviceIdControlHead)
    icon(pBitmap, &arrow_right_icon, 718 - arrow_right_icon.nWidth, 342 - 54 * i + arrow_right_icon.nHeight / 2);
  box(pBitmap, 241, 71, 347 - 54 * i, 657, 54, false);
  box(pBitmap, 241, 72, 348 - 54 * i, 655, 52, false);
  box(pBitmap, 241, 73, 349 - 54 * i, 653, 50, false);
}

void U_QUANDEL_DIALOG_vDrawDeviceFlyout(BITMAP* pBitmap, PELLOR_SETUP_MENU_CTRL* pCtrl, jsonDeviceInfoArray*)
{
  const S32 i = pCtrl->s8ActiveIndex;
  if (i < 0 || i >= rowCount(pCtrl)) return;
  const char* pText = flyoutText(rowDevice(i), nCurrentLanguage());
  const FONT_DEF* f = font(17);
  const S32 w = (S32)G_TRUETYPE_M_u32GetWidth(pText, f) + (S32)G_TRUETYPE_M_u32GetWidth(" ", f) +
                (S32)font(21)->u32Height / 4 + 12;
  const S32 outer = w > 177 ? w + 30 : 208, inner = w > 177 ? w + 28 : 206;
  S32 x = 729;
  if (x + outer > 800) x = 800 - outer;
  const S32 y = 361 - 54 * i;
  box(pBitmap, 32, x, y, outer, 41, false);
  box(pBitmap, 237, x + 1, y + 1, inner, 39, true);
  line(pBitmap, 236, x + 1, y + 39, x + outer - 2, y + 39);
  box(pBitmap, 241, x + 1, y + 1, inner, 39, false);
  box(pBitmap, 241, x + 2, y + 2, inner - 2, 37, false);
  box(pBitmap, 241, x + 3, y + 3, inner - 4, 35, false);
  box(pBitmap, 237, x + 4, y + 4, inner - 6, 33, true);
  icon(pBitmap, &arrow_right_icon, x + outer - arrow_right_icon.nWidth - 8, y + 5);
  text(pBitmap, pText, x + 8, y + 13, 35, f);
}

jsonDeviceId U_QUANDEL_DIALOG_eGetDeviceIdByIndex(U8 u8Row) { return rowDevice(u8Row); }

static void s_click(bool bGood) { L_SEMA_Signal(bGood ? SEMA_KEYCLICK_GOOD : SEMA_KEYCLICK_BAD); }

static void s_flyout(BOOLEAN bOpen) { U_ACC_BT_CALL(pfnSetQuandelDeviceFlyout, bOpen); }

void U_QUANDEL_DIALOG_vHandleKeys(const MSG_KEY_CHANGE* pMsg, PELLOR_SETUP_MENU_CTRL* pCtrl, jsonDeviceInfoArray*)
{
  if (pMsg == nullptr || pCtrl == nullptr) return;
  bool bClose = false, bForget = false;
  {
    Lock hold;
    const bool bShown = pCtrl->ePellorDialogState == PELLOR_DIALOG_SHOWN;
    const S32 n = rowCount(pCtrl);
    if (pMsg->key == KEY_BIT_EXIT) {
      if (bShown) {
        s_click(true);
      } else if (pCtrl->ePellorMenuState == PELLOR_DEVICE_FLYOUT) {
        s_flyout(FALSE);
        pCtrl->ePellorMenuState = PELLOR_DEVICE_SELECT;
        s_click(true);
      } else {
        bClose = true;
      }
    } else if (pMsg->key == KEY_BIT_CURSOR) {
      const CURSOR_POSITION c = pMsg->cursor;
      if (c == CURSOR_NORTH || c == CURSOR_SOUTH) {
        if (bShown || pCtrl->ePellorMenuState != PELLOR_DEVICE_SELECT || n == 0) {
          s_click(false);
        } else {
          s_flyout(FALSE);
          S32 i = pCtrl->s8ActiveIndex;
          if (i < 0 || i >= n) i = 0;
          i = c == CURSOR_NORTH ? (i == 0 ? n - 1 : i - 1) : (i + 1 >= n ? 0 : i + 1);
          pCtrl->s8ActiveIndex = (S8)i;
          s_click(true);
        }
      } else if (c == CURSOR_EAST) {
        if (bShown) {
        } else if (pCtrl->ePellorMenuState == PELLOR_DEVICE_SELECT) {
          const jsonDeviceId d = rowDevice(pCtrl->s8ActiveIndex < n ? pCtrl->s8ActiveIndex : -1);
          if (d >= jsonDeviceIdDownrigger1 && d <= jsonDeviceIdTest) {
            s_flyout(TRUE);
            pCtrl->ePellorMenuState = PELLOR_DEVICE_FLYOUT;
            s_click(true);
          } else {
            s_click(false);
          }
        } else if (pCtrl->ePellorMenuState == PELLOR_DEVICE_FLYOUT) {
          bForget = true;
        }
      } else if (c == CURSOR_WEST) {
        if (bShown) {
          s_click(true);
        } else if (pCtrl->ePellorMenuState == PELLOR_DEVICE_SELECT) {
          s_click(false);
        } else if (pCtrl->ePellorMenuState == PELLOR_DEVICE_FLYOUT) {
          s_flyout(FALSE);
          pCtrl->ePellorMenuState = PELLOR_DEVICE_SELECT;
          s_click(true);
        }
      }
    } else if (pMsg->state == KEY_DOWN) {
      s_click(false);
    }
  }
  // Calls into the owner outside the lock: they take it themselves, or open a box.
  if (bClose) {
    T_MENU_vSetSubMenuFocus(Pellor_Device_List);
    U_ACC_BT_CALL(pfnRemoveQuandelDeviceMenus);
    s_click(true);
  }
  if (bForget) {
    U_ACC_BT_CALL(pfnQuandelForgetDevice);
    s_click(true);
  }
}
