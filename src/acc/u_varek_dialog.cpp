// The anchor device-list dialog (see u_varek_dialog.h). Colours are numbers of the colour
// table: 32 dark edge, 35 text, 236 middle edge, 237 list, 238 dialog, 239 light edge, 241
// focus.
#include "u_anchor_profiles.h"
#include "u_varek_dialog.h"

#include <stdio.h>

#include "g_art.h"
#include "g_box.h"
#include "g_color.h"
#include "g_icon.h"
#include "g_line.h"
#include "g_truetype.h"
#include "u_acc_draw.h"
#include "h_database.h"
#include "l_mutex.h"
#include "l_sema.h"
#include "t_info.h"
#include "t_menu.h"
#include "t_menu_draw.h"
#include "u_acc_seam.h"
#include "u_view.h"
#include "u_wstring.h"

// Draws the anchor device-list dialog and the anchor status bars, and turns key events into
// changes of the owner's control record. The background drawing picks the layout from the number
// of entries and leaves it in file statics; tabs, rows, header, highlight and flyout read it from
// there, so the background has to come first in a pass. The list drawing then sets the column
// offsets and calls header, highlight and flyout itself. The key handler changes focus, scroll
// position and tab under the same lock as the tab and list drawing. The status bars share none of
// this state and read their values from the database.
#define T27(s) U_WSTRING_TEXT27(s)

// These tables are indexed directly by nCurrentLanguage(), so that number has to stay within 0 to
// 26.
static const char* const Device_List_Menu[27] = T27("Varek Device List");
static const char* const Device_List_Menu_Skarvo[27] = T27("Skarvo Device List");
static const char* const Classic_Bluetooth[27] = T27("Classic Bluetooth");
static const char* const Smart_Devices[27] = T27("Smart Devices");
static const char* const Varek_Left[27] = T27("Varek Left");
static const char* const Varek_Right[27] = T27("Varek Right");
static const char* const Skarvo_Left[27] = T27("Skarvo Left");
static const char* const Skarvo_Right[27] = T27("Skarvo Right");
static const char* const Name[27] = T27("Name");
static const char* const Battery[27] = T27("Battery");
static const char* const Serial_Number[27] = T27("Serial Number");
static const char* const Software[27] = T27("Software");
static const char* const Generic_Forget_Device[27] = T27("Forget Device");
// Not drawn here: the key handler passes the whole table to the menu when the dialog closes.
static const char* const Device_List[27] = T27("Device List");

// Six rows of 56 take 336 pixels. The rows start below y 362 in both layouts, so the last one ends
// at 26, just above the short list's lower edge at 22.
enum { ROWS_SHOWN = 6, ROW_HEIGHT = 56, LONG_LIST = 7 };

// Layout of the last drawing: the list area, the column offsets and the scroll tab.
static S32 s_s32VarekMenuHeight = 420;
// The starting values are those of the short layout, so anchor and height already fit together
// before the first background drawing.
static S32 s_s32VarekMenuAnchorY = 22;
static const S32 s_s32TitleBoxAnchorY = 440;
// Offsets count from the dialog's left edge. The classic list has one column fewer and uses only
// the first two.
static S32 s_s32TabOffset1 = 363, s_s32TabOffset2 = 542, s_s32TabOffset3 = 657;
static BOOLEAN s_bScroll = FALSE;

// The flyout's entries: the owner's forget action.
static void s_forget(void) { U_ACC_BT_CALL(pfnVarekForgetDevice); }
// Indexed by the flyout entry. A second entry needs its own drawing in the flyout and a wider
// check in the key handler, which both know entry 0 alone.
static void (*const s_pVarekFlyoutMenuAction[])(void) = {s_forget};

namespace {

using acc_draw::box;
using acc_draw::col;
using acc_draw::icon;
using acc_draw::line;
using acc_draw::text;


S32 width(const char* s, const FONT_DEF* f) { return (S32)G_TRUETYPE_M_u32GetWidth(s, f); }


bool unicode() { return U_WSTRING_bIsUnicodeLanguage() != FALSE; }
// Sizes other than 16 and 21 fall back to 17, so a new size needs its own case.
const FONT_DEF* regular(int size)
{
  switch (size) {
    case 16: return unicode() ? arialuni_size16_font_def_ptr : myriad_pro_size16_font_def_ptr;
    case 21: return unicode() ? arialuni_size21_font_def_ptr : myriad_pro_size21_font_def_ptr;
    default: return unicode() ? arialuni_size17_font_def_ptr : myriad_pro_size17_font_def_ptr;
  }
}
// Unicode languages get the same plain face as regular() at 17, and every size other than 17 gives
// 19.
const FONT_DEF* bold(int size)
{
  if (size == 17) return unicode() ? arialuni_size17_font_def_ptr : myriad_pro_bold_size17_font_def_ptr;
  return unicode() ? arialuni_size19_font_def_ptr : myriad_pro_bold_size19_font_def_ptr;
}

bool zorbView() { return U_VIEW_eCurrentView() == ZORB_DIGIT_VIEW_PRIORITY; }
S32 drawableLeft() { return (S32)T_INFO_u32XOrigin(); }
// Centres the 660-pixel dialog in what the drawable area leaves of 800. With an origin of 0 this
// gives 400 - 330 = 70, the value fixed for the digit view; with 140 it gives 470 - 330 = 140.
S32 dialogLeft()
{
  if (zorbView()) return 70;
  const S32 X = drawableLeft();
  return X + (800 - X) / 2 - 330;
}

// Decides between the two product generations for names, banner pictures and whether depths are
// drawn.
bool newer() { return U_ANCHOR_PROFILES_bNewerFitted(); }

// The range check comes before the indexing because activeTab is signed. Drawing code passes the
// null result on to entryAt, which treats it as an empty list.
VAREK_DEVICE_MENU* shownList(VAREK_SETUP_MENU_CTRL* c, VAREK_DEVICE_MENU* lists)
{
  if (c == nullptr || lists == nullptr || c->activeTab < 0 || c->activeTab >= VAREK_NUM_MENU_TABS) return nullptr;
  return &lists[c->activeTab];
}

// The entry at a position of the list; null past its end.
VAREK_DEVICE_ITEM* entryAt(VAREK_DEVICE_MENU* m, S32 n)
{
  VAREK_DEVICE_ITEM* p = m ? m->pHeadItem : nullptr;
  for (; p != nullptr && n > 0; n--) p = p->pNextItem;
  // A negative position never enters the loop and would leave the head in p, hence the separate
  // test.
  return n < 0 ? nullptr : p;
}

const ICON* batteryPicture(U32 u32Percent)
{
  static const ICON* const kPictures[11] = {
      &Varek_Device_List_Battery_0,  &Varek_Device_List_Battery_10, &Varek_Device_List_Battery_20,
      &Varek_Device_List_Battery_30, &Varek_Device_List_Battery_40, &Varek_Device_List_Battery_50,
      &Varek_Device_List_Battery_60, &Varek_Device_List_Battery_70, &Varek_Device_List_Battery_80,
      &Varek_Device_List_Battery_90, &Varek_Device_List_Battery_100};
  if (u32Percent > 90) return kPictures[10];
  // Rounds up to the next ten: 11 gives 10 / 10 + 1 = 2, the 20 picture, and 90 gives 89 / 10 + 1
  // = 9, the 90 picture. Values from 1 to 10 share the 10 picture, so the empty one is left for
  // exactly 0, and anything above 90 shows as full.
  if (u32Percent > 10) return kPictures[(u32Percent - 1) / 10 + 1];
  return kPictures[u32Percent > 0 ? 1 : 0];
}

// A text field of 32 cut at its end when not terminated within it.
void field(char* out, const char* in)
{
  // Copies at most 31 characters and always adds the terminator, so out needs 32 bytes.
  int i = 0;
  for (; i < 31 && in[i]; i++) out[i] = in[i];
  out[i] = 0;
}

// Holds the dialog mutex for the scope of the object, so an early return releases it too.
struct Lock {
  Lock() { L_MUTEX_LockWait(RES_VAREK_DIALOG); }
  ~Lock() { L_MUTEX_Unlock(RES_VAREK_DIALOG); }
};

// Draws both kinds of list; bClassic drops the battery and moves serial number and software one
// column to the left.
void drawList(BITMAP* b, VAREK_SETUP_MENU_CTRL* c, VAREK_DEVICE_MENU* lists, bool bClassic)
{
  Lock hold;
  // The offsets are set before anything is drawn because the header called at the end reads the
  // same statics.
  if (bClassic)
    s_s32TabOffset1 = 363, s_s32TabOffset2 = 542, s_s32TabOffset3 = 657;
  else
    s_s32TabOffset1 = 230, s_s32TabOffset2 = 375, s_s32TabOffset3 = 550;
  const S32 x0 = dialogLeft(), Y = s_s32VarekMenuAnchorY, H = s_s32VarekMenuHeight;
  const FONT_DEF* f = regular(16);
  const S32 Wm = Varek_Device_List_Paired_Connected.nWidth, Hm = Varek_Device_List_Paired_Connected.nHeight;
  // Starts at the first visible entry; an invalid tab or an empty list gives null and leaves only
  // the header to draw.
  VAREK_DEVICE_ITEM* p = entryAt(shownList(c, lists), c->s8TopIndex);
  for (S32 k = 0; p != nullptr && k < ROWS_SHOWN; k++, p = p->pNextItem) {
    // Rows are counted down from the top while y counts up. With Y + H = 442 row 0 has its lower
    // edge at 442 - 80 - 56 = 306 and its text at 328.
    const S32 yl = Y + H - 80 - ROW_HEIGHT * (k + 1), base = yl + 22;
    line(b, 236, x0 + 11, yl, x0 + 647, yl);
    const U32 tc = p->bStatusConnected ? 35 : 32;
    // Large enough for a full field and for the address text, which takes 17 characters and the
    // terminator.
    char t[32];
    field(t, p->deviceName);
    text(b, t, x0 + 10, base, tc, f);
    const S32 ym = base - Hm / 2 + 20;
    icon(b, p->bStatusConnected ? &Varek_Device_List_Paired_Connected : &Varek_Device_List_Paired_Not_Connected,
         x0 + s_s32TabOffset1 - Wm + (bClassic ? 4 : -10), ym);
    // Only footswitches and handhelds show a battery; for other peers the column stays blank
    // whatever u32BatteryStatus holds.
    if (!bClassic && (p->eVarekId == varekPeerTypeFootswitch || p->eVarekId == varekPeerTypeHandheld)) {
      const ICON* bat = batteryPicture(p->u32BatteryStatus);
      const S32 Wb = bat->nWidth;
      // Centres the picture between the first two offsets. A width of 25 gives 375 - 25 - (145 -
      // 25) / 2 = 290, which leaves 60 pixels on either side of the column from 230 to 375.
      icon(b, bat, x0 + s_s32TabOffset2 - Wb - (s_s32TabOffset2 - s_s32TabOffset1 - Wb) / 2, ym - 21);
    }
    if (p->serialNumber[0] != 0) {
      field(t, p->serialNumber);
    } else {
      // Without a serial number the address is shown from byte 5 down to byte 0.
      const BD_ADDR_t& a = p->tBdMacAddress;
      snprintf(t, sizeof t, "%02X:%02X:%02X:%02X:%02X:%02X", a.BD_ADDR5, a.BD_ADDR4, a.BD_ADDR3, a.BD_ADDR2, a.BD_ADDR1,
               a.BD_ADDR0);
    }
    text(b, t, x0 + (bClassic ? s_s32TabOffset1 : s_s32TabOffset2) + 10, base, tc, f);
    field(t, p->softwareVersion);
    text(b, t, x0 + (bClassic ? s_s32TabOffset2 : s_s32TabOffset3) + 10, base, tc, f);
  }
  // The header only tells classic from not classic, so the left index stands for the right
  // anchor's tab as well.
  U_VAREK_DIALOG_vDrawStaticHeader(b, bClassic ? VAREK_DEVICE_INDEX_CLASSIC : VAREK_DEVICE_INDEX_LEFT_VAREK);
  U_VAREK_DIALOG_vDrawHighlight(b, c, lists);
  // Drawn last, since the flyout covers parts of the rows and of the highlight.
  U_VAREK_DIALOG_vDrawDeviceFlyout(b, c, lists, (U32)(x0 + 647));
}

}  // namespace

void U_VAREK_DIALOG_vDrawVarekDeviceListBackground(BITMAP* pBitmap, VAREK_SETUP_MENU_CTRL* pCtrl,
                                                   VAREK_DEVICE_MENU* pDeviceLists)
{
  const VAREK_DEVICE_MENU* m = shownList(pCtrl, pDeviceLists);
  // Trusts the list's own counter instead of walking the entries, so the owner has to keep it in
  // step with the links. No list counts as empty.
  const U32 n = m ? m->numMenuItems : 0;
  const bool bLong = n >= LONG_LIST;
  const S32 x0 = dialogLeft(), X = drawableLeft();
  // Y + H is 442 in both cases, so title, tabs and rows stay where they are and a long list only
  // extends the dialog down to the bottom of the screen.
  const S32 Y = bLong ? 0 : 22, H = bLong ? 442 : 420;
  s_s32VarekMenuAnchorY = Y, s_s32VarekMenuHeight = H;
  box(pBitmap, 238, x0, Y, 660, 480 - Y, true);
  line(pBitmap, 239, x0 + 658, Y, x0 + 658, 479);
  line(pBitmap, 32, x0, s_s32TitleBoxAnchorY, x0 + 658, s_s32TitleBoxAnchorY);
  line(pBitmap, 239, x0, 441, x0 + 658, 441);
  line(pBitmap, 236, x0, 478, x0 + 658, 478);
  line(pBitmap, 32, x0, 479, x0 + 658, 479);
  line(pBitmap, 236, x0 + 1, 441, x0 + 1, 479);
  line(pBitmap, 32, x0, 441, x0, 479);
  const char* pTitle = (newer() ? Device_List_Menu_Skarvo : Device_List_Menu)[nCurrentLanguage()];
  const S32 w = width(pTitle, bold(19));
  // The digit view centres the title on the whole bitmap, the other views on the part right of the
  // drawable origin.
  const S32 W = (S32)pBitmap->pixels_wide;
  text(pBitmap, pTitle, zorbView() ? (W - w) / 2 : X + (W - X - w) / 2, 451, 35, bold(19));
  box(pBitmap, 237, x0, Y, 658, H - 2, true);
  box(pBitmap, 32, x0, Y, 660, bLong ? 480 : 458, false);
  line(pBitmap, 239, x0, Y + 1, x0 + 658, Y + 1);
  // These two lines close the list at its top edge; the tab drawing later paints over them beneath
  // the shown tab.
  line(pBitmap, 32, x0 + 1, Y + H - 41, x0 + 658, Y + H - 41);
  line(pBitmap, 236, x0 + 1, Y + H - 42, x0 + 658, Y + H - 42);
  if (bLong) {
    // pCtrl can be read without a test here, because a long list is only possible when shownList
    // accepted it.
    const S32 top = pCtrl->s8TopIndex;
    // The two conditions tell whether entries are hidden before and after the window. With 7
    // entries and top 0, 6 < 7 holds and one more follows; at top 1, 7 < 7 fails and the end is
    // reached.
    T_MENU_vDrawMoreDownTab(pBitmap, (X + 140) / 2 - 1, (480 - H) / 2 - 16, 660, top > 0, (U32)(top + 6) < n);
  }
  s_bScroll = bLong ? TRUE : FALSE;
}

void U_VAREK_DIALOG_vDrawVarekDeviceListMenuTabs(BITMAP* pBitmap, VAREK_SETUP_MENU_CTRL* pCtrl, BOOLEAN bDualVareks)
{
  Lock hold;
  const int nLang = nCurrentLanguage();
  const bool bNewer = newer();
  // The labels match the tab indexes. With a single anchor tab 1 carries the general name and tab
  // 2 has no text.
  const char* labels[VAREK_NUM_MENU_TABS] = {Classic_Bluetooth[nLang], Smart_Devices[nLang], ""};
  if (bDualVareks) {
    labels[1] = (bNewer ? Skarvo_Left : Varek_Left)[nLang];
    labels[2] = (bNewer ? Skarvo_Right : Varek_Right)[nLang];
  }
  const S32 X = drawableLeft(), Y = s_s32VarekMenuAnchorY, H = s_s32VarekMenuHeight;
  // Two pixels inside the dialog's left edge: 72 against 70 for an origin of 0.
  S32 x = zorbView() ? 72 : X + (800 - X) / 2 - 328;
  const S32 y = Y + H - 40, base = Y + H - 29;
  // Any state other than a row or an open flyout puts the focus frame on the shown tab.
  const bool bRowFocus = pCtrl->eVarekMenuState != VAREK_DEVICE_SELECT && pCtrl->eVarekMenuState != VAREK_DEVICE_FLYOUT;
  const FONT_DEF* f = bold(17);
  for (int i = 0; i < VAREK_NUM_MENU_TABS; i++) {
    // An inactive tab is skipped before x advances, so it leaves no gap in the row.
    if (!pCtrl->tabCtrl[i].bActive) continue;
    const bool bShown = i == pCtrl->activeTab;
    const S32 lw = width(labels[i], f), w = lw + 26;
    // Only the tabs behind get the dialog's fill; the shown one keeps the background already
    // there.
    if (!bShown) box(pBitmap, 238, x, y, w - 3, 37, true);
    line(pBitmap, 236, x, y + 37, x + w - 2, y + 37);
    line(pBitmap, 236, x - 1, bShown ? y - 2 : y, x - 1, y + 37);
    line(pBitmap, 239, x + w - 3, bShown ? y - 2 : y, x + w - 3, y + 37);
    line(pBitmap, 32, x + w - 2, bShown ? y - 1 : y, x + w - 2, y + 37);
    if (bShown) {
      // Paints the list colour over the two edge lines at Y + H - 41 and Y + H - 42, so the shown
      // tab opens into the list.
      line(pBitmap, 237, x, y - 1, x + w - 4, y - 1);
      line(pBitmap, 237, x, y - 2, x + w - 4, y - 2);
      if (bRowFocus) {
        // Three nested outlines make a frame three pixels thick, because an unfilled box is a
        // single line.
        box(pBitmap, 241, x - 1, y - 2, w - 1, 40, false);
        box(pBitmap, 241, x, y - 1, w - 3, 38, false);
        box(pBitmap, 241, x + 1, y, w - 5, 36, false);
      }
    }
    text(pBitmap, labels[i], x + (w - lw) / 2 - 1, base, 35, f);
    x += w;
  }
}

void U_VAREK_DIALOG_vDrawVarekDeviceListClassic(BITMAP* pBitmap, VAREK_SETUP_MENU_CTRL* pCtrl,
                                                VAREK_DEVICE_MENU* pDeviceLists)
{
  drawList(pBitmap, pCtrl, pDeviceLists, true);
}

void U_VAREK_DIALOG_vDrawVarekDeviceListSmart(BITMAP* pBitmap, VAREK_SETUP_MENU_CTRL* pCtrl,
                                              VAREK_DEVICE_MENU* pDeviceLists)
{
  drawList(pBitmap, pCtrl, pDeviceLists, false);
}

void U_VAREK_DIALOG_vDrawStaticHeader(BITMAP* pBitmap, VarekDeviceListIndex eActiveList)
{
  const S32 x0 = dialogLeft(), Y = s_s32VarekMenuAnchorY, H = s_s32VarekMenuHeight;
  const bool bClassic = eActiveList == VAREK_DEVICE_INDEX_CLASSIC;
  line(pBitmap, 32, x0, Y + H - 80, x0 + 659, Y + H - 80);
  const int nLang = nCurrentLanguage();
  const FONT_DEF* f = regular(16);
  const S32 base = Y + H - 67;
  text(pBitmap, Name[nLang], x0 + 10, base, 35, f);
  const char* const* heads[3] = {Battery, Serial_Number, Software};
  const S32 offsets[3] = {s_s32TabOffset1, s_s32TabOffset2, s_s32TabOffset3};
  // The classic header skips Battery, and i - first moves the remaining heads left: Serial Number
  // is index 1 but stands at the first offset.
  const int first = bClassic ? 1 : 0;
  for (int i = first; i < 3; i++) text(pBitmap, heads[i][nLang], x0 + offsets[i - first] + 10, base, 35, f);
  for (int i = 0; i < (bClassic ? 2 : 3); i++) {
    const S32 x = x0 + offsets[i];
    line(pBitmap, 236, x, Y + H - 74, x, Y + H - 48);
    // With the scroll tab present the separators start higher, at Y + 30 instead of Y + 7, and
    // leave the bottom strip free for it.
    line(pBitmap, 236, x, s_bScroll ? Y + 30 : Y + 7, x, Y + H - 86);
  }
}

void U_VAREK_DIALOG_vDrawHighlight(BITMAP* pBitmap, VAREK_SETUP_MENU_CTRL* pCtrl, VAREK_DEVICE_MENU* pDeviceLists)
{
  if (pCtrl->eVarekMenuState != VAREK_DEVICE_SELECT && pCtrl->eVarekMenuState != VAREK_DEVICE_FLYOUT) return;
  VAREK_DEVICE_ITEM* p = entryAt(shownList(pCtrl, pDeviceLists), pCtrl->s8TopIndex);
  S32 k = 0;
  // Looks for the focused entry by pointer among the six visible rows. One outside the window, or
  // no longer linked in the list, gets no highlight.
  for (; p != nullptr && k < ROWS_SHOWN && p != pCtrl->pActiveItem; k++) p = p->pNextItem;
  if (p == nullptr || k >= ROWS_SHOWN) return;
  const S32 x = zorbView() ? 71 : dialogLeft() + 1;
  // Has to stay the same row formula as in drawList, or frame and row drift apart.
  const S32 yb = s_s32VarekMenuAnchorY + s_s32VarekMenuHeight - 80 - ROW_HEIGHT * (k + 1);
  box(pBitmap, 241, x, yb, 657, 56, false);
  box(pBitmap, 241, x + 1, yb + 1, 655, 54, false);
  box(pBitmap, 241, x + 2, yb + 2, 653, 52, false);
  if (p->bFlyoutSupported)
    icon(pBitmap, &arrow_right_icon, x + 647 - arrow_right_icon.nWidth, yb + 56 + arrow_right_icon.nHeight / 2 - 61);
}

void U_VAREK_DIALOG_vDrawDeviceFlyout(BITMAP* pBitmap, VAREK_SETUP_MENU_CTRL* pCtrl, VAREK_DEVICE_MENU* pDeviceLists,
                                      U32 u32RightColumn)
{
  const char* pText = Generic_Forget_Device[nCurrentLanguage()];
  const FONT_DEF* f = regular(17);
  const S32 v = (S32)regular(21)->u32Height / 4 + width(pText, f) + width(" ", f) + 12;
  // The minimum of 205 meets the computed width without a jump: v = 177 gives 205, and v = 178
  // gives 178 + 27 = 205.
  const S32 w = v > 177 ? v + 27 : 205;
  const S32 rc = (S32)u32RightColumn;
  VAREK_DEVICE_ITEM* p = entryAt(shownList(pCtrl, pDeviceLists), pCtrl->s8TopIndex);
  for (S32 k = 0; p != nullptr && k < ROWS_SHOWN; k++, p = p->pNextItem) {
    // Follows the entry's own open flag, not the focus, so the flyout belongs to the entry marked
    // by the owner.
    if (!p->bSelected) continue;
    const S32 yt = s_s32VarekMenuAnchorY + s_s32VarekMenuHeight - 80 - ROW_HEIGHT * k;
    // Puts the flyout's top at the row's top edge. Row 0 gives 362 - 40 = 322 and row 5 gives 82 -
    // 40 = 42, so the floor of 1 is not reached with the present layout.
    const S32 y = yt > 40 ? yt - 40 : 1;
    // Goes to the right of the list if the width fits there, else flush with the screen edge. A
    // right column of 717 leaves 83 pixels, less than the minimum of 205, so the flyout covers the
    // end of the row.
    const S32 x = 800 - rc >= w ? rc + 13 : 800 - w;
    box(pBitmap, 32, x, y, w, 41, false);
    box(pBitmap, 237, x + 1, y + 1, w - 2, 39, true);
    if (p->u32ActiveFlyoutMenuItem == 0) {
      box(pBitmap, 241, x + 1, y + 1, w - 2, 39, false);
      box(pBitmap, 241, x + 2, y + 2, w - 4, 37, false);
      box(pBitmap, 241, x + 3, y + 3, w - 6, 35, false);
      box(pBitmap, 237, x + 4, y + 4, w - 8, 33, true);
      icon(pBitmap, &arrow_right_icon, x + w - 9 - arrow_right_icon.nWidth, y + (41 - arrow_right_icon.nHeight) / 2);
    }
    text(pBitmap, pText, x + 7, y + 12, 35, f);
  }
}

// ---------------------------------------------------------------------------------------------
// Keys

static void s_click(bool bGood) { L_SEMA_Signal(bGood ? SEMA_KEYCLICK_GOOD : SEMA_KEYCLICK_BAD); }
// The owner opens and closes the flyout; this code reads bSelected but never writes it.
static void s_flyout(BOOLEAN bOpen) { U_ACC_BT_CALL(pfnSetVarekDeviceFlyout, bOpen); }

// The next active tab from `from` in a direction, by the tab row's rules; `from` when none.
static S8 s_nextTab(const VAREK_SETUP_MENU_CTRL* c, S8 from, int dir)
{
  if (dir > 0) {
    for (int t = from + 1; t < VAREK_NUM_MENU_TABS; t++)
      if (c->tabCtrl[t].bActive) return (S8)t;
    // Eastwards the search wraps past the last tab to tab 0: with tabs 0 and 1 active, tab 1 leads
    // back to 0.
    return c->tabCtrl[0].bActive ? 0 : from;
  }
  // Westwards from tab 0 only tab 2 is tried, so without it the focus stays on 0.
  if (from == 0) return c->tabCtrl[2].bActive ? 2 : 0;
  for (int t = from - 1; t >= 0; t--)
    if (c->tabCtrl[t].bActive) return (S8)t;
  return from;
}

void U_VAREK_DIALOG_vHandleKeys(const MSG_KEY_CHANGE* pMsg, VAREK_SETUP_MENU_CTRL* pCtrl,
                                VAREK_DEVICE_MENU* pDeviceLists)
{
  if (pMsg == nullptr || pCtrl == nullptr) return;
  // Records the owner's call to make once the lock is released; inside the locked block it is only
  // chosen.
  enum { NONE, CLOSE, FLYOUT_ACTION } after = NONE;
  {
    Lock hold;
    const bool bShown = pCtrl->eVarekDialogState == VAREK_DIALOG_SHOWN;
    const VAREK_MENU_STATE s = pCtrl->eVarekMenuState;
    VAREK_DEVICE_MENU* m = shownList(pCtrl, pDeviceLists);
    // Exit goes back one level at a time: flyout to row, row to tabs, tabs to closing. While a
    // confirmation box is shown it only clicks.
    if (pMsg->key == KEY_BIT_EXIT) {
      if (bShown) {
        s_click(true);
      } else if (s == VAREK_DEVICE_SELECT) {
        pCtrl->eVarekMenuState = VAREK_TAB_SELECT;
        // Sets focus and scroll back to the head, so that the next step down into the list starts
        // at its first row.
        pCtrl->s8ActiveIndex = pCtrl->s8TopIndex = 0;
        pCtrl->pActiveItem = m ? m->pHeadItem : nullptr;
        s_click(true);
      } else if (s == VAREK_DEVICE_FLYOUT) {
        s_flyout(FALSE);
        pCtrl->eVarekMenuState = VAREK_DEVICE_SELECT;
        s_click(true);
      } else {
        after = CLOSE;
      }
    } else if (pMsg->key == KEY_BIT_CURSOR) {
      VAREK_DEVICE_ITEM* a = pCtrl->pActiveItem;
      switch (pMsg->cursor) {
        case CURSOR_NORTH:
          if (bShown || s != VAREK_DEVICE_SELECT) {
            s_click(false);
            break;
          }
          // The call names no entry, and it is made while pActiveItem still points to the row
          // being left.
          s_flyout(FALSE);
          if (a != nullptr && a->pPrevItem != nullptr) {
            pCtrl->pActiveItem = a->pPrevItem;
            pCtrl->s8ActiveIndex--;
            // Scrolls only when the focus passes the first visible row: top 2 with focus 2 becomes
            // 1 and 1. Pointer, position and top index have to move together.
            if (pCtrl->s8ActiveIndex < pCtrl->s8TopIndex) pCtrl->s8TopIndex--;
          } else {
            // From the first row, or without a focused entry, the focus returns to the tab row.
            pCtrl->s8ActiveIndex = pCtrl->s8TopIndex = 0;
            pCtrl->eVarekMenuState = VAREK_TAB_SELECT;
          }
          s_click(true);
          break;
        case CURSOR_SOUTH:
          if (bShown) {
            s_click(false);
          } else if (s == VAREK_TAB_SELECT) {
            // An empty list has no active entry, so the focus stays on the tabs without a click.
            if (a != nullptr) {
              pCtrl->eVarekMenuState = VAREK_DEVICE_SELECT;
              s_click(true);
            }
          } else if (s == VAREK_DEVICE_SELECT && a != nullptr && a->pNextItem != nullptr) {
            s_flyout(FALSE);
            pCtrl->pActiveItem = a->pNextItem;
            pCtrl->s8ActiveIndex++;
            if (pCtrl->s8ActiveIndex > ROWS_SHOWN - 1) pCtrl->s8TopIndex++;
            s_click(true);
          } else {
            s_click(false);
          }
          break;
        case CURSOR_EAST:
          if (bShown) break;
          if (s == VAREK_DEVICE_SELECT) {
            if (a != nullptr && a->bFlyoutSupported) {
              s_flyout(TRUE);
              pCtrl->eVarekMenuState = VAREK_DEVICE_FLYOUT;
              s_click(true);
            } else {
              s_click(false);
            }
          } else if (s == VAREK_DEVICE_FLYOUT) {
            // East in an open flyout runs its entry; the validity of that entry is checked further
            // down, still under the lock.
            after = FLYOUT_ACTION;
          } else if (s == VAREK_TAB_SELECT) {
            const S8 t = s_nextTab(pCtrl, pCtrl->activeTab, +1);
            if (t != pCtrl->activeTab) {
              pCtrl->activeTab = t;
              // Focus and scroll belong to the shown list, so a tab change replaces the pointer
              // and both positions together. Keeping the old pointer would leave the focus on an
              // entry of another list.
              pCtrl->pActiveItem = pDeviceLists ? pDeviceLists[t].pHeadItem : nullptr;
              pCtrl->s8ActiveIndex = pCtrl->s8TopIndex = 0;
            }
            s_click(true);
          }
          break;
        case CURSOR_WEST:
          if (bShown) {
            s_click(true);
          } else if (s == VAREK_TAB_SELECT) {
            const S8 t = s_nextTab(pCtrl, pCtrl->activeTab, -1);
            if (t != pCtrl->activeTab) {
              pCtrl->activeTab = t;
              pCtrl->pActiveItem = pDeviceLists ? pDeviceLists[t].pHeadItem : nullptr;
              pCtrl->s8ActiveIndex = pCtrl->s8TopIndex = 0;
            }
            s_click(true);
          } else if (s == VAREK_DEVICE_SELECT || s == VAREK_DEVICE_FLYOUT) {
            s_click(false);
          }
          break;
        default: break;
      }
    } else if (pMsg->state == KEY_DOWN) {
      s_click(false);
    }
    if (after == FLYOUT_ACTION) {
      // Read under the lock, since pActiveItem belongs to the shared record. Without an entry, or
      // with a flyout entry other than 0, the action is dropped but the click still sounds.
      const VAREK_DEVICE_ITEM* p = pCtrl->pActiveItem;
      if (p == nullptr || p->u32ActiveFlyoutMenuItem != 0) after = NONE;
      s_click(true);
    }
  }
  // The owner's calls outside the lock: the forget asks in a box, the close takes the lock itself.
  if (after == CLOSE) {
    T_MENU_vSetSubMenuFocus(Device_List);
    U_ACC_BT_CALL(pfnRemoveVarekDeviceMenus);
    s_click(true);
  } else if (after == FLYOUT_ACTION) {
    // Index 0 matches the check above, which lets no other flyout entry through.
    s_pVarekFlyoutMenuAction[0]();
  }
}

// ---------------------------------------------------------------------------------------------
// Status bars

void U_VAREK_DIALOG_vFormatDepth(double dDepth, UNIT_TYPE units, char* sValue)
{
  // sValue needs 16 bytes, and longer text is cut there. A depth of 2.5 metres shown in feet gives
  // 8.2.
  snprintf(sValue, 16, "%.1f", dConvertFromInternal(dDepth, D_DEPTH, units));
}

namespace {

// A failed read gives the caller's fallback, whatever the call may have left in v.
U32 item(FOURCHARID k, U32 fallback)
{
  U32 v = fallback;
  return H_DATABASE_bFetchU32(k, &v, nullptr, nullptr) ? v : fallback;
}

const ICON* statePicture(FOURCHARID k)
{
  // The fallback is no known state, so an unreadable one ends in the default picture, the same as
  // an unknown number.
  switch (item(k, (U32)-1)) {
    case 0: return &Anchor_State_Home;
    case 1: return &Anchor_State_Deploying;
    case 2:
    case 5: return &Anchor_State_Paused;
    case 3: return &Anchor_State_Deployed;
    case 4: return &Anchor_State_Retracting;
    case 6: return &Anchor_State_Anchoring;
    case 7: return &Anchor_State_Manual;
    default: return &Anchor_State_Lost;
  }
}

const ICON* modePicture(void)
{
  // Fallback 0 and all numbers without a case of their own show as automatic.
  switch (item(FCC("STAM"), 0)) {
    case 1: return &Anchor_Mode_Rough_Water;
    case 2: return &Anchor_Mode_Soft_Bottom;
    case 3: return &Anchor_Mode_Auto_Bottom;
    default: return &Anchor_Mode_Automatic;
  }
}

// The marker of one side: active when the next command goes to it, disabled in manual.
// The right side's pictures are the left's turned by half a turn.
const ICON* targetPicture(U32 u32Side, FOURCHARID kState)
{
  const U32 t = item(FCC("STAT"), (U32)-1);
  // The value 2 marks both sides. With a target of 0 the left marker is active and the right is
  // not; an unreadable target leaves both inactive.
  const bool bActive = t == u32Side || t == 2;
  // Compares with state 7, the one statePicture shows as manual, so marker and state picture
  // change together.
  const bool bDisabled = item(kState, (U32)-1) == 7;
  const bool bRight = u32Side == 1;
  if (bActive) {
    if (bDisabled) return bRight ? &Anchor_Target_Right_Active_Disabled : &Anchor_Target_Active_Disabled;
    return bRight ? &Anchor_Target_Right_Active : &Anchor_Target_Active;
  }
  if (bDisabled) return bRight ? &Anchor_Target_Right_Inactive_Disabled : &Anchor_Target_Inactive_Disabled;
  return bRight ? &Anchor_Target_Right_Inactive : &Anchor_Target_Inactive;
}

// The depth of an older anchor: the whole metres and the tenths, ending at xEnd.
void depth(BITMAP* b, FOURCHARID k, S32 xEnd, S32 yBase, const FONT_DEF* fWhole, const FONT_DEF* fTenths)
{
  F32 d = 0.0f;
  if (!H_DATABASE_bFetchFloat(k, &d, nullptr, nullptr)) d = 0.0f;
  char value[16], whole[16];
  U_VAREK_DIALOG_vFormatDepth(d, H_DATABASE_CurrentUnits(D_DEPTH), value);
  const char* tenths = "";
  // If the text cannot be split it is drawn whole in the large font, with empty tenths.
  if (!T_INFO_pSplitTenths(value, whole, &tenths, FALSE)) {
    snprintf(whole, sizeof whole, "%s", value);
    tenths = "";
  }
  // Measures both parts in their own fonts first, so that the text ends at xEnd however many
  // digits it has.
  const S32 w = width(whole, fWhole) + width(tenths, fTenths);
  POINT at = {xEnd - w, yBase};
  // Both puts share one point that is not moved here in between, so the place of the tenths
  // depends on what the first put leaves in it.
  G_TRUETYPE_M_vPut(b, whole, &at, col(241), fWhole);
  G_TRUETYPE_M_vPut(b, tenths, &at, col(241), fTenths);
}

// Has no Unicode variant, unlike bold(), and serves the depth figures only. Sizes without a case
// give 38.
const FONT_DEF* boldSize(int n)
{
  switch (n) {
    case 21: return myriad_pro_bold_size21_font_def_ptr;
    case 26: return myriad_pro_bold_size26_font_def_ptr;
    case 32: return myriad_pro_bold_size32_font_def_ptr;
    default: return myriad_pro_bold_size38_font_def_ptr;
  }
}

}  // namespace

void U_VAREK_DIALOG_vDrawSingleVarekStatusBar(BITMAP* pBitmap, POINT* pptLL)
{
  const bool bNewer = newer();
  const ICON* bg = bNewer ? &Skarvo_Banner_Single : &Varek_Banner_Single;
  // Changes the caller's point, so it has to be set afresh before each drawing or the bar moves
  // left again.
  pptLL->x -= bg->nWidth / 2;
  const S32 x = pptLL->x, y = pptLL->y;
  icon(pBitmap, bg, x, y);
  const ICON* mode = modePicture();
  icon(pBitmap, mode, x + 6, y + 45 - mode->nHeight);
  // A single anchor is read from the same state and depth items as the left one of a pair.
  const ICON* st = statePicture(FCC("CBTL"));
  // Pictures hang from a common top line: subtracting the height keeps the upper edge at y + 46
  // whatever the picture's size.
  icon(pBitmap, st, x + (bNewer ? 62 : 49), y + 46 - st->nHeight);
  if (!bNewer) depth(pBitmap, FCC("CTDL"), x + 168, y + 11, boldSize(38), boldSize(26));
}

// Builds the bar from left to right: the left side takes its values from CBTL and CTDL, the right
// side from CBTR and CTDR, and one mode picture between them serves both.
void U_VAREK_DIALOG_vDrawDualVarekStatusBar(BITMAP* pBitmap, POINT* pptLL)
{
  const bool bNewer = newer();
  const ICON* bg = bNewer ? &Skarvo_Banner_Pair : &Varek_Banner_Pair;
  pptLL->x -= bg->nWidth / 2;
  const S32 x = pptLL->x, y = pptLL->y;
  icon(pBitmap, bg, x, y);
  const ICON* left = targetPicture(0, FCC("CBTL"));
  icon(pBitmap, left, x + (bNewer ? 6 : 7), y + 36 - left->nHeight);
  // The newer banner has no depth figures, which is why its other pictures use offsets of their
  // own.
  if (!bNewer) depth(pBitmap, FCC("CTDL"), x + 89, y + 14, boldSize(32), boldSize(21));
  const ICON* ls = statePicture(FCC("CBTL"));
  icon(pBitmap, ls, x + (bNewer ? 22 : 91), y + 45 - ls->nHeight);
  const ICON* mode = modePicture();
  icon(pBitmap, mode, x + (bNewer ? 77 : 134), y + 44 - mode->nHeight);
  const ICON* rs = statePicture(FCC("CBTR"));
  icon(pBitmap, rs, x + (bNewer ? 119 : 178), y + 45 - rs->nHeight);
  if (!bNewer) depth(pBitmap, FCC("CTDR"), x + 275, y + 14, boldSize(32), boldSize(21));
  const ICON* right = targetPicture(1, FCC("CBTR"));
  icon(pBitmap, right, x + (bNewer ? 160 : 287), y + 36 - right->nHeight);
}
