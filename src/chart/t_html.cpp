// The pilot-book view (see the header).
#include "t_html.h"

#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <utility>

#include "g_box.h"
#include "g_color.h"
#include "g_fonts.h"
#include "g_icon.h"
#include "g_truetype.h"
#include "h_database.h"
#include "h_fs.h"
#include "h_memory.h"
#include "htk_url.h"
#include "l_sema.h"
#include "l_utils.h"
#include "t_html_fileio.h"
#include "g_art.h"  // the button icons
#include "t_view_split.h"
#include "u_keyboard.h"
#include "u_shutdown.h"
#include "u_wstring.h"

// Shows pilot-book pages from a memory card in the right pane of the split view. Mail drives it:
// T_HTML_vHandleMail turns card, split and palette changes, key presses and load requests into
// calls that change s_b, and page loads go back through the same mailbox by s_post. s_loadPage
// lays a page out and s_drawPage paints it into the inactive bitmap, then swaps the pixel buffers
// under the DrawResource mutex. T_HTML_vDrawHtmlView copies the active bitmap to the screen under
// that mutex. T_HTML_vInitBrowser must run before T_HTML_vUpdateBrowserGraphicsContext, and both
// before a page is loaded.
static HTML_BROWSER_INFO s_b;
// Pixel storage for the two page bitmaps. s_drawPage exchanges the pointers at each frame, so
// neither array is tied to the active or the inactive role.
static U32 HtmlBitmapBuffer0[HTML_BUFFER_WORDS];
static U32 HtmlBitmapBuffer1[HTML_BUFFER_WORDS];

static const char* const s_txtPilotBook[] = U_WSTRING_TEXT27("Pilot Book");
static const char PB_DIR[] = "vavudiziz/charts/pb/";
// The set handed back when the view is left; it must cover the keys that s_checkKeyRegistration
// registers.
static const U32 HTML_KEYS = KEY_BIT_GOTO | KEY_BIT_ZOOM_IN | KEY_BIT_ZOOM_OUT | KEY_BIT_CURSOR;

// ---- page kit glue: files, colours and drawing

static void* s_open(const char* pName)
{
  // The handle belongs to the page kit until s_close deletes it. When the open fails it is deleted
  // here, as no close will follow a null handle.
  ht_file* f = new ht_file{};
  if (pb_fileopen(f, pName) == 0) return f;
  delete f;
  return nullptr;
}

static int32_t s_read(void* p, uint8_t* pBuffer, uint32_t u32Count)
{
  ht_file* f = (ht_file*)p;
  U32 n = u32Count;
  const BOOLEAN bEnd = pb_readblock(f, pBuffer, &n);
  // Zero bytes has two meanings: with bEnd set and no stream error it is the end of the file and
  // returns 0, otherwise it is a failure and returns -1.
  if (n == 0 && !bEnd) return -1;  // the card went away
  if (n == 0 && ferror(f->fileid)) return -1;
  return (int32_t)n;
}

static void s_close(void* p)
{
  ht_file* f = (ht_file*)p;
  pb_fileclose(f);
  delete f;
}

static const HTK_FILE_READERS s_readers = {.pfnOpen = s_open, .pfnRead = s_read, .pfnClose = s_close};

// With the top bit set the low 16 bits are the colour itself, otherwise the low 8 bits index the
// palette: 0x80003A08 gives 0x3A08, while 15 gives table entry 15. Indexed colours are looked up
// at drawing time, so a palette change shows only after a redraw.
static COLOR s_colour(uint32_t c) { return (c & 0x80000000u) ? (COLOR)(c & 0xFFFFu) : gCOLOR_pcolColorTable[c & 0xFFu]; }

// Page-area coordinates (top-left, y down) to bitmap rows (y up from the bottom row).
static PIXEL s_row(int32_t yTop, int32_t h) { return (PIXEL)(HTML_BITMAP_ROWS - 1 - HTML_PAGE_TOP - yTop - h + 1); }

static int32_t s_textWidth(void* pFont, const char* p) { return (int32_t)G_STRING_u32GetWidth((const FONT_DEF*)pFont, p); }

static void s_putText(void* pTarget, uint32_t c, int32_t x, int32_t y, void* pFont, const char* p)
{
  // The kit gives the top of the text, but the bitmap wants its bottom row, so the font height is
  // needed to turn one into the other.
  POINT at = {(PIXEL)x, s_row(y, (int32_t)G_STRING_u32GetHeight((const FONT_DEF*)pFont))};
  G_STRING_vPut((BITMAP*)pTarget, s_colour(c), &at, (const FONT_DEF*)pFont, p);
}

static void s_fill(void* pTarget, uint32_t c, int32_t x, int32_t y, int32_t w, int32_t h)
{
  if (w <= 0 || h <= 0) return;
  POINT at = {(PIXEL)x, s_row(y, h)};
  G_BOX_vDrawFilled((BITMAP*)pTarget, s_colour(c), &at, (U32)w, (U32)h);
}

static const FONT_DEF* s_font(bool bBold, U32 u32Size17)
{
  // Unicode languages have one face per size here, so bBold makes no difference for them. Size 17
  // is bold in the other case, whatever bBold says.
  if (U_WSTRING_bIsUnicodeLanguage()) return u32Size17 ? arialuni_size17_font_def_ptr : arialuni_size16_font_def_ptr;
  if (u32Size17) return myriad_pro_bold_size17_font_def_ptr;
  return bBold ? myriad_pro_bold_size16_font_def_ptr : myriad_pro_size16_font_def_ptr;
}

// ---- settings and small helpers

static BOOLEAN s_bool(const char* k)
{
  // A setting that can't be fetched or isn't valid counts as false. The name must have at least
  // four characters, since k[0] to k[3] are read.
  BOOLEAN v = FALSE, ok = FALSE;
  FOURCHARID id = FOURCC(k[0], k[1], k[2], k[3]);
  return H_DATABASE_bFetchBoolean(id, &v, &ok, nullptr) && ok && v;
}

static bool s_u32(FOURCHARID id, U32* p)
{
  // The caller must test the result before using *p, because a failed fetch gives no promise about
  // its content.
  BOOLEAN ok = FALSE;
  return H_DATABASE_bFetchU32(id, p, &ok, nullptr) && ok;
}

static char* s_dup(const char* p)
{
  // Null stays null, which lets s_post carry a missing url or comment through to s_loadPage.
  if (!p) return nullptr;
  char* c = (char*)H_MEMORY_pvMalloc(strlen(p) + 1);
  strcpy(c, p);
  return c;
}

static const char* s_slotRoot(HTML_DEVICE e) { return e == HTML_DEVICE_MMC0 ? "/mnt/mmc0/" : "/mnt/mmc1/"; }

// The local name of url (relative to the current page when bRelative), only when it lies below
// the device's pilot-book directory: a page's links cannot reach other files of the unit.
static char* s_localName(const char* pUrl, BOOLEAN bRelative, HTML_DEVICE eDevice)
{
  char* local = HTWWWToLocal(pUrl, bRelative ? s_b.cURL : nullptr);
  if (!local) return nullptr;
  const std::string dir = std::string(s_slotRoot(eDevice)) + PB_DIR;
  // The compare ignores case, and a name equal to the directory itself is refused too, so at least
  // one character must follow it. The returned string is the caller's to release with free, not
  // with H_MEMORY_vFree.
  if (strncasecmp(local, dir.c_str(), dir.size()) != 0 || strlen(local) == dir.size()) {
    log_me("[%d]%s: refused %s\n", __LINE__, __func__, local);
    free(local);
    return nullptr;
  }
  return local;
}

static bool s_exists(const char* pRelative, HTML_DEVICE eDevice)
{
  char* local = s_localName(pRelative, TRUE, eDevice);
  // A name that s_localName refuses counts as missing, so a button never gets enabled for it.
  const bool b = local && FS_GetFileAttributes(local) != FS_ATTR_MISSING;
  free(local);
  return b;
}

// The number N of the current file name (between the last "/" and the last "."), 0 when none;
// *pbShape false when the name has no "/" or no ".".
static S32 s_pageNumber(const char* pUrl, bool* pbShape)
{
  const char* slash = strrchr(pUrl, '/');
  const char* dot = strrchr(pUrl, '.');
  *pbShape = slash && dot && dot > slash;
  if (!*pbShape) return 0;
  // Text that doesn't start with a number gives 0: "/12.pbp" gives 12 and "/index.pbp" gives 0.
  // Callers treat 0 as an unnumbered page.
  std::string n(slash + 1, dot);
  return (S32)strtol(n.c_str(), nullptr, 10);
}

static void s_post(const char* pURL, HTML_DEVICE eDevice, const char* pComment, BOOLEAN bRelative, BOOLEAN bFallback)
{
  MSG_HTML_LOAD_URL* m = (MSG_HTML_LOAD_URL*)H_MEMORY_pvMalloc(sizeof *m);
  *m = MSG_HTML_LOAD_URL{};
  m->header.Cmd = CMD_ID_HTML_LOAD_URL;
  m->s32BrowserId = 0;
  // Both strings are copied, so the caller may release its own at once. The copies travel with the
  // message and T_HTML_vHandleMail frees them.
  m->pURL = s_dup(pURL);
  m->pSearchComment = s_dup(pComment);
  m->eDevice = eDevice;
  m->bRelative = bRelative;
  m->bFallback = bFallback;
  L_MBOX_Send(M_HTML, &m->header.msghdr, NORMAL_PRIORITY, 0);
}

// ---- interfaces

void T_HTML_vLoadURL(U32, const char* pURL, HTML_DEVICE eDevice, const char* pSearchComment, BOOLEAN bRelative)
{
  std::string u = pURL ? pURL : "";
  for (char& c : u) c = (char)tolower((unsigned char)c);
  // Everything from the first ".htm" on is replaced, including any anchor: "PB/12.HTML#a" becomes
  // "pb/12.pbp".
  const size_t at = u.find(".htm");
  if (at != std::string::npos) u = u.substr(0, at) + ".pbp";
  // A null url is passed on as null rather than as an empty string, because s_loadPage takes null
  // as a request to reload the current page.
  s_post(pURL ? u.c_str() : nullptr, eDevice, pSearchComment, bRelative, FALSE);
}

char* T_HTML_psMakeURL(const char* psAccess, const char* psHost, HTML_DEVICE eDevice, const char* psPath)
{
  std::string s;
  if (psAccess) s = std::string(psAccess) + "://";
  if (psHost) s += psHost;
  if (eDevice == HTML_DEVICE_MMC0 || eDevice == HTML_DEVICE_MMC1) s += s_slotRoot(eDevice);
  if (psPath) s += psPath;
  // The caller owns the result. It has a fixed size of HTML_URL_CHARS, and a longer url is cut to
  // fit.
  char* p = (char*)H_MEMORY_pvMalloc(HTML_URL_CHARS);
  snprintf(p, HTML_URL_CHARS, "%s", s.c_str());
  return p;
}

// Posting instead of loading here leaves the work to the mail handler. The reload starts at the
// top of the page, as no search comment goes with it.
void T_HTML_vRefreshPage(U32) { s_post(nullptr, s_b.eDevice, nullptr, FALSE, FALSE); }
void T_HTML_vRefreshAllBrowsers(void) { T_HTML_vRefreshPage(0); }

BOOLEAN T_HTML_bIsMyView(LAYER_ID eView, S32 eSplit)
{
  // The value -3 asks for the stored split side instead of one given by the caller; when that
  // can't be read, -1 is used.
  if (eSplit == -3) {
    U32 u = 0;
    eSplit = s_u32(FCC("CVAS"), &u) ? (S32)u : -1;
  }
  return eView == CHART_PLUS_PILOT_BOOK_VIEW_PRIORITY && eSplit == SPLIT_RIGHT_WINDOW;
}

void T_HTML_vInitBrowser(U32, LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit, FOURCHARID fcidSplitPos, MUTEX DrawResource,
                         U32* pBuffer0, U32* pBuffer1)
{
  s_b.eView = eView;
  s_b.eSplit = eSplit;
  s_b.fcidSplitPos = fcidSplitPos;
  s_b.DrawResource = DrawResource;
  s_b.HtmlInactiveBitmap.pBuffer = pBuffer0;
  s_b.bActiveBitmapValid = FALSE;
  s_b.eScrollState = SCROLL_STATE_NONE;
  // The active buffer is changed under the mutex because T_HTML_vDrawHtmlView may be copying from
  // it. The inactive one is used only for painting, so it is set without the lock.
  L_MUTEX_LockWait(DrawResource);
  s_b.HtmlActiveBitmap.pBuffer = pBuffer1;
  L_MUTEX_Unlock(DrawResource);
  // Set last: until then the mail handler drops load requests and s_key ignores keys.
  s_b.bInit = TRUE;
}

void T_HTML_vUpdateBrowserGraphicsContext(U32)
{
  // Starting value for when the split position can't be read.
  U32 pct = 50;
  s_u32(s_b.fcidSplitPos, &pct);
  S32 w = 800, left = 160, right = 0;
  // An odd pane gets a margin of one column, on the right for the left pane and on the left for
  // the right pane. It makes up for the rounding of the bitmap width below.
  if (s_b.eSplit == SPLIT_LEFT_WINDOW) w = T_VIEW_s32SplitViewLeftWidth(800, (S32)pct), right = w & 1;
  if (s_b.eSplit == SPLIT_RIGHT_WINDOW) w = T_VIEW_s32SplitViewRightWidth(800, (S32)pct), left = w & 1, right = 0;
  s_b.s32ScreenBitmapWidth = w;
  s_b.s32LeftBitmapMargin = left;
  s_b.s32RightBitmapMargin = right;
  // Rounds a split pane up to an even width: 399 becomes 400 and 400 stays 400.
  s_b.s32DrawBitmapWidth = s_b.eSplit == SPLIT_FULL_WINDOW ? 800 : (w + 1) & ~1;
  // The picture on hand has the old width, so it must not be copied any more. The pane shows a
  // plain fill until s_drawPage has finished a new one.
  s_b.bActiveBitmapValid = FALSE;
  const U32 dw = (U32)s_b.s32DrawBitmapWidth;
  // The current pointers are kept and passed back in, so each bitmap is set up at the new width
  // over the storage it holds now, whichever of the two arrays that is.
  U32* inactive = s_b.HtmlInactiveBitmap.pBuffer;
  U32* active = s_b.HtmlActiveBitmap.pBuffer;
  G_BUFFERS_pCreateBitmap(dw, HTML_BITMAP_ROWS, &s_b.HtmlInactiveBitmap, inactive);
  L_MUTEX_LockWait(s_b.DrawResource);
  G_BUFFERS_pCreateBitmap(dw, HTML_BITMAP_ROWS, &s_b.HtmlActiveBitmap, active);
  L_MUTEX_Unlock(s_b.DrawResource);
  s_b.pGcBitmap = &s_b.HtmlInactiveBitmap;
  // The target is the inactive bitmap record, not its pixels. As s_drawPage swaps only pBuffer,
  // this pointer stays right after each frame. The width is used for layout, so a page loaded
  // earlier has to be loaded again after this call.
  s_b.GrContext = HTK_GC{.pTarget = s_b.pGcBitmap, .pFont = (void*)s_font(false, 0), .pBoldFont = (void*)s_font(true, 0),
                         .s32LineHeight = (int32_t)G_STRING_u32GetHeight(s_font(false, 0)) + 3,
                         .s32Width = (int32_t)dw, .s32Height = HTML_PAGE_ROWS, .pfnTextWidth = s_textWidth,
                         .pfnPutText = s_putText, .pfnFill = s_fill};
}

// ---- loading

static S32 s_maxScroll(void)
{
  const HTK_PAGE_DETAILS& d = s_b.PageInfo.details;
  // A page shorter than the window gives 0 and can't scroll; 1000 rows in a window of 400 give
  // 600.
  return d.s32DocumentHeight > d.s32WindowHeight ? d.s32DocumentHeight - d.s32WindowHeight : 0;
}

static void s_pageColours(HTK_PAGE_INFO* p)
{
  // Resets the whole record, so it has to come before the colours and margins.
  htk_initHtml_Page_Info(p);
  htk_setFgColor(p, 15);
  htk_setBgColor(p, 0x80003A08u);
  htk_setHyperLinkColor(p, 29);
  htk_setHighlightFgColor(p, 0x80000821u);
  htk_setHighlightBgColor(p, 30);
  htk_setTMargin(p, 0);
  htk_setBMargin(p, 0);
  htk_setLMargin(p, s_b.s32LeftBitmapMargin + 13);
  // The scroll bar takes the 6 columns next to the right margin, so 19 leaves 13 free columns
  // beside the text, the same as on the left.
  htk_setRMargin(p, s_b.s32RightBitmapMargin + 19);
}

static void s_buttons(void)
{
  bool shape = false;
  const S32 n = s_pageNumber(s_b.cURL, &shape);
  if (n != 0) {
    char prev[32], next[32];
    // On page 12 the buttons look for "./11.pbp" and "./13.pbp", resolved against s_b.cURL. That
    // is why s_loadPage stores the new url and device before calling s_buttons.
    snprintf(prev, sizeof prev, "./%d.pbp", (int)(n - 1));
    snprintf(next, sizeof next, "./%d.pbp", (int)(n + 1));
    s_b.bPrevEnable = s_exists(prev, s_b.eDevice);
    s_b.bNextEnable = s_exists(next, s_b.eDevice);
    s_b.bHomeEnable = TRUE;
  } else {
    s_b.bPrevEnable = s_b.bNextEnable = FALSE;
    // An unnumbered page has no neighbours. Home stays enabled except on the top index, where
    // there is nothing further up to go to.
    s_b.bHomeEnable = strstr(s_b.cURL, "vavudiziz/charts/pb/index.pbp") == nullptr;
  }
  const LINK_STATE e = s_b.eLinkState;
  // Hyperlink focus always ends here because the link belonged to the former page. Focus on a
  // button survives only while that button is enabled, so pressing the same key can page on
  // through the book.
  if (e == LINK_STATE_HYPERLINK || (e == LINK_STATE_PREVIOUS && !s_b.bPrevEnable) ||
      (e == LINK_STATE_HOME && !s_b.bHomeEnable) || (e == LINK_STATE_NEXT && !s_b.bNextEnable))
    s_b.eLinkState = LINK_STATE_INACTIVE;
}

static bool s_loadPage(const MSG_HTML_LOAD_URL* m)
{
  const char* url = m->pURL;
  HTML_DEVICE dev = m->eDevice;
  BOOLEAN rel = m->bRelative;
  const char* comment = m->pSearchComment;
  std::string current = s_b.cURL;
  // Null means reload: the stored url is absolute, hence rel is FALSE. Without a comment the page
  // goes back to its top.
  if (!url) url = current.c_str(), dev = s_b.eDevice, rel = FALSE, comment = nullptr;
  if (dev != HTML_DEVICE_MMC0 && dev != HTML_DEVICE_MMC1) return false;
  char* local = s_localName(url, rel, dev);
  if (!local) return false;
  // Laid out aside: a page that fails leaves the shown one and its links as they were.
  bool ok = false;
  HTK_PAGE_INFO page;
  s_pageColours(&page);
  if (htk_loadPage(&page, &s_b.GrContext, local) == HTK_OK) {
    if (page.elements.empty()) {
      // An empty page leads to the index one directory above the page still shown. The fallback
      // flag on that request stops an empty index from posting the same request without end.
      if (!m->bFallback) s_post("../index.pbp", s_b.eDevice, nullptr, TRUE, TRUE);
    } else {
      char* www = HTLocalToWWW(local, "file");
      if (www) {
        // From here on the new page replaces the shown one. Its url, device, buttons and start
        // position must all follow before the next draw or key.
        s_b.PageInfo = std::move(page);
        snprintf(s_b.cURL, sizeof s_b.cURL, "%s", www);
        free(www);
        s_b.eDevice = dev;
        s_buttons();
        int32_t y = 0;
        // A comment that isn't found starts the page at the top. A found position is used as it is
        // and may lie beyond s_maxScroll.
        if (!comment || htk_getCommentPos(&s_b.PageInfo, comment, 0, &y) != HTK_OK) y = 0;
        s_b.StartPos = POINT{0, (PIXEL)y};
        ok = true;
      }
    }
  }
  free(local);
  // Runs after failed loads as well as good ones, once the local page record has been used or
  // given up.
  htk_garbageCollect();
  return ok;
}

static void s_loadHomepage(void)
{
  BOOLEAN posted = FALSE;
  const struct {
    const char* item;
    HTML_DEVICE dev;
  } slots[] = {{"CSD0", HTML_DEVICE_MMC0}, {"CSD1", HTML_DEVICE_MMC1}};
  // The first slot that is present and has an index wins, so with books on both cards slot 0 is
  // shown.
  for (const auto& s : slots) {
    if (!s_bool(s.item)) continue;
    const std::string url = std::string("file://") + s_slotRoot(s.dev) + PB_DIR + "index.pbp";
    char* local = HTWWWToLocal(url.c_str(), nullptr);
    const bool there = local && FS_GetFileAttributes(local) != FS_ATTR_MISSING;
    free(local);
    if (!there) continue;
    s_post(url.c_str(), s.dev, nullptr, FALSE, FALSE);
    posted = TRUE;
    break;
  }
  // IPPB tells the rest of the system whether a pilot book was found; it is written as false too,
  // so it follows a card being removed.
  H_DATABASE_bUpdateEverythingBoolean(FCC("IPPB"), posted, 2, D_UNKNOWN, nullptr, DB_NEVER_STALE);
}

// ---- drawing

static void s_box(BITMAP* b, U32 c, S32 x, S32 y, S32 w, S32 h)
{
  if (w <= 0 || h <= 0) return;
  POINT at = {(PIXEL)x, (PIXEL)y};
  G_BOX_vDrawFilled(b, gCOLOR_pcolColorTable[c], &at, (U32)w, (U32)h);
}

static void s_scrollBar(BITMAP* b, S32 W)
{
  const S32 x = W - s_b.s32RightBitmapMargin - 6;
  s_box(b, 239, x, 42, 6, 389);
  const HTK_PAGE_DETAILS& d = s_b.PageInfo.details;
  // A page that fits gets only the empty track. The return also keeps both divisions below from
  // dividing by zero.
  if (d.s32DocumentHeight <= d.s32WindowHeight || d.s32DocumentHeight <= 0) return;
  // P is the visible share and Q the scrolled share, in percent. With 1000 rows, a window of 400
  // and a start at 300, P is 40 and Q is 50, so h is 155 and y is 159. Rows count upwards, so Q of
  // 0 puts the thumb at the top of the track.
  const S32 P = 100 * d.s32WindowHeight / d.s32DocumentHeight;
  const S32 Q = 100 * s_b.StartPos.y / (d.s32DocumentHeight - d.s32WindowHeight);
  S32 h = P * 389 / 100, y = (389 - h) * (100 - Q) / 100 + 42;
  // A share of 2 percent or less would leave a thumb too small to draw, so it gets 10 rows and
  // travels over the remaining 379.
  if (P * 389 <= 1099) h = 10, y = (100 - Q) * 379 / 100 + 42;
  s_box(b, 240, x, y, 1, h);
  s_box(b, 240, x, y + h - 1, 6, 1);
  s_box(b, 241, x + 1, y + 1, 4, h - 2);
  s_box(b, 242, x + 1, y, 5, 1);
  s_box(b, 242, x + 5, y, 1, h - 1);
}

static void s_buttonStrip(BITMAP* b, S32 W, S32 L)
{
  s_box(b, 236, L + 3, 37, W - L - 6, 2);
  s_box(b, 236, L + (W - L) / 3, 1, 2, 36);
  s_box(b, 236, L + 2 * (W - L) / 3, 1, 2, 36);
  const struct {
    const ICON *normal, *unavail, *sel;
    BOOLEAN bEnabled;
    LINK_STATE e;
    S32 cx;
  } buttons[] = {
      {&previous_arrow_icon, &previous_arrow_unavail_icon, &previous_arrow_sel_icon, s_b.bPrevEnable,
       LINK_STATE_PREVIOUS, L + (W - L + 3) / 6},
      {&Home_icon, &Home_unavail_icon, &Home_sel_icon, s_b.bHomeEnable, LINK_STATE_HOME, L + (W - L + 1) / 2},
      {&next_arrow_icon, &next_arrow_unavail_icon, &next_arrow_sel_icon, s_b.bNextEnable, LINK_STATE_NEXT,
       L + (5 * (W - L) + 3) / 6},
  };
  for (const auto& k : buttons) {
    // Focus wins over the enabled state. The position is worked out from the normal icon for all
    // three pictures, so the button stays in place when its state changes.
    const ICON* i = s_b.eLinkState == k.e ? k.sel : k.bEnabled ? k.normal : k.unavail;
    POINT at = {(PIXEL)(k.cx - (S32)G_ICON_u32GetWidth(k.normal) / 2), (PIXEL)(19 - (S32)G_ICON_u32GetHeight(k.normal) / 2)};
    G_ICON_vPut(b, i, &at);
  }
}

static void s_drawPage(void)
{
  BITMAP* b = &s_b.HtmlInactiveBitmap;
  const S32 W = s_b.s32DrawBitmapWidth, L = s_b.s32LeftBitmapMargin;
  // The buffer still holds an older frame after the last swap, so it is filled completely first.
  s_box(b, 238, 0, 0, W, HTML_BITMAP_ROWS);
  // The clip is narrowed to the page rows so that lines scrolled partly out of view don't run into
  // the title or the button strip. The whole record is put back afterwards for those two.
  const BITMAP saved = *b;
  b->s32ClipTop = HTML_BITMAP_ROWS - 1 - HTML_PAGE_TOP;
  b->s32ClipBottom = b->s32ClipTop - HTML_PAGE_ROWS + 1;
  htk_drawPage(&s_b.PageInfo, &s_b.GrContext, s_b.StartPos.x, s_b.StartPos.y, nullptr,
               s_b.eLinkState == LINK_STATE_HYPERLINK);
  *b = saved;
  s_box(b, 236, L + 3, 434, W - L - 6, 2);
  const FONT_DEF* f = s_font(true, 1);
  const char* t = s_txtPilotBook[nCurrentLanguage()];
  const S32 tw = (S32)G_STRING_u32GetWidth(f, t);
  POINT at = {(PIXEL)(L + (W - L - tw) / 2), (PIXEL)(482 - ((S32)G_STRING_u32GetHeight(f) + 44) / 2)};
  G_STRING_vPut(b, gCOLOR_pcolColorTable[35], &at, f, t);
  s_scrollBar(b, W);
  s_buttonStrip(b, W, L);
  // Painting is done by now, so the lock covers only the pointer swap and the screen copy waits
  // for no more than that.
  L_MUTEX_LockWait(s_b.DrawResource);
  U32* p = s_b.HtmlActiveBitmap.pBuffer;
  s_b.HtmlActiveBitmap.pBuffer = s_b.HtmlInactiveBitmap.pBuffer;
  s_b.HtmlInactiveBitmap.pBuffer = p;
  s_b.bActiveBitmapValid = TRUE;
  L_MUTEX_Unlock(s_b.DrawResource);
  // Asks for a screen update after the unlock, when the new frame can be copied.
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

// Left edge of the pane at the last draw, or -1 before the first one.
static S32 s_lastWindowLeft = -1;

void T_HTML_vDrawHtmlView(BITMAP* pBitmap, WINDOW_SPECIFICATION* ws)
{
  const S32 left = ws->drawWindow.s32ClipLeft;
  // A moved left edge means that the split has changed, so the width is worked out again and the
  // page reloaded. The first draw has nothing to compare with and skips this.
  if (s_lastWindowLeft >= 0 && s_lastWindowLeft != left) {
    T_HTML_vUpdateBrowserGraphicsContext(0);
    T_HTML_vRefreshPage(0);
  }
  s_lastWindowLeft = left;
  // A local copy takes the pane's clip, which leaves the caller's bitmap as it was.
  BITMAP b = *pBitmap;
  b.s32ClipLeft = ws->drawWindow.s32ClipLeft;
  b.s32ClipRight = ws->drawWindow.s32ClipRight;
  b.s32ClipTop = ws->drawWindow.s32ClipTop;
  b.s32ClipBottom = ws->drawWindow.s32ClipBottom;
  const S32 w = b.s32ClipRight - b.s32ClipLeft + 1, h = b.s32ClipTop - b.s32ClipBottom + 1;
  if (!s_b.bActiveBitmapValid) {
    POINT at = {(PIXEL)b.s32ClipLeft, (PIXEL)b.s32ClipBottom};
    G_BOX_vDrawFilled(&b, gCOLOR_pcolColorTable[238], &at, (U32)w, (U32)h);
    return;
  }
  L_MUTEX_LockWait(s_b.DrawResource);
  // Tested again because the flag may have changed while waiting. Holding the mutex through the
  // copy keeps s_drawPage from swapping the buffers halfway.
  if (s_b.bActiveBitmapValid) {
    // Skips the extra column of an odd right pane: for 399 columns the bitmap has 400, and columns
    // 1 to 399 are copied.
    const S32 shift = s_b.s32LeftBitmapMargin == 1 ? 1 : 0;
    const S32 cw = std::min(w, s_b.s32DrawBitmapWidth - shift), ch = std::min(h, (S32)HTML_BITMAP_ROWS);
    POINT dst = {(PIXEL)b.s32ClipLeft, (PIXEL)b.s32ClipBottom}, src = {(PIXEL)shift, 0};
    if (cw > 0 && ch > 0) G_BMP_vPlaceLogicalOnLogical(&b, &dst, &s_b.HtmlActiveBitmap, &src, (U32)cw, (U32)ch);
  }
  L_MUTEX_Unlock(s_b.DrawResource);
}

// ---- keys

static bool s_inMyView(void)
{
  U32 view = 0;
  // Both the current view and the split side must match; an unreadable view setting counts as not
  // in view.
  return s_u32(FCC("CVEW"), &view) && T_HTML_bIsMyView((LAYER_ID)view, -3);
}

static void s_checkKeyRegistration(void)
{
  const bool mine = s_inMyView();
  // The flag makes this run once per change, so repeated CVEW and CVAS messages don't register the
  // keys twice.
  if (mine && !s_b.bKeysRegistered) {
    U_KEYBOARD_bRegisterKeys(M_HTML, KEY_BIT_GOTO, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_VIEW);
    // Zoom and cursor keys report changes, not only presses, because s_key ends the scroll state
    // on release.
    U_KEYBOARD_bRegisterKeys(M_HTML, KEY_BIT_ZOOM_IN | KEY_BIT_ZOOM_OUT, KEY_CHANGE, FALSE, FALSE, NOT_CURSOR_KEY,
                             REGISTER_VIEW);
    U_KEYBOARD_bRegisterKeys(M_HTML, KEY_BIT_CURSOR, KEY_CHANGE, TRUE, TRUE, CURSOR_4, REGISTER_VIEW);
    s_b.bKeysRegistered = TRUE;
  } else if (!mine && s_b.bKeysRegistered) {
    U_KEYBOARD_bUnregisterKeys(M_HTML, HTML_KEYS);
    s_b.bKeysRegistered = FALSE;
  }
}

static void s_scrollTo(S32 y, SCROLL_STATE e)
{
  s_b.StartPos.y = (PIXEL)y;
  s_b.eScrollState = e;
  s_drawPage();
}

static void s_scrollUp(S32 step)
{
  // At the top there is only the bad click and no redraw.
  if (s_b.StartPos.y <= 0) {
    L_SEMA_Signal(SEMA_KEYCLICK_BAD);
    return;
  }
  // The last step is shortened to end exactly at the top: from 20 with a step of 30 it goes to 0.
  s_scrollTo(std::max<S32>(0, s_b.StartPos.y - step), SCROLL_STATE_UP);
}

static void s_scrollDown(S32 step)
{
  const S32 max = s_maxScroll();
  if (s_b.StartPos.y >= max) {
    // A page opened at a search comment may start beyond the limit. This brings it back, and the
    // redraw on key release shows it.
    s_b.StartPos.y = (PIXEL)max;
    L_SEMA_Signal(SEMA_KEYCLICK_BAD);
    return;
  }
  s_scrollTo(std::min<S32>(max, s_b.StartPos.y + step), SCROLL_STATE_DOWN);
}

static bool s_visible(const HTK_LINK* l)
{
  // Only the link's top row is tested, against the window at the current scroll position.
  return l->y >= s_b.StartPos.y && l->y <= s_b.StartPos.y + s_b.PageInfo.details.s32WindowHeight;
}

// One step of the focus ring (hyperlinks, previous, home, next); false when it lands on an
// unusable place.
static bool s_step(bool bForward)
{
  HTK_PAGE_INFO* p = &s_b.PageInfo;
  const HTK_LINK* l = nullptr;
  const LINK_STATE e = s_b.eLinkState;
  if (e == LINK_STATE_HYPERLINK) {
    // l is set only when the call succeeds, so the result is tested before s_visible reads it.
    if (htk_activateHyperLink(p, bForward ? HTK_LINK_NEXT : HTK_LINK_PREVIOUS, &l) == HTK_OK && s_visible(l)) goto link;
    htk_deactivateHyperLink(p);
    // A next link that is out of view ends the walk through the links; the page doesn't scroll to
    // it, and focus moves on to the buttons.
    s_b.eLinkState = bForward ? LINK_STATE_PREVIOUS : LINK_STATE_NEXT;
  } else if (e == LINK_STATE_INACTIVE) {
    if (!bForward) {
      s_b.eLinkState = LINK_STATE_NEXT;
    } else {
      // Starts at the first visible link, passing over those scrolled out above.
      for (uint32_t r = htk_activateHyperLink(p, HTK_LINK_FIRST, &l); r == HTK_OK; r = htk_activateHyperLink(p, HTK_LINK_NEXT, &l))
        if (s_visible(l)) goto link;
      htk_deactivateHyperLink(p);
      s_b.eLinkState = LINK_STATE_PREVIOUS;
    }
  } else if ((e == LINK_STATE_NEXT && bForward) || (e == LINK_STATE_PREVIOUS && !bForward)) {
    // into the hyperlinks again: the first (or last) visible one
    const int mode = bForward ? HTK_LINK_FIRST : HTK_LINK_LAST;
    for (uint32_t r = htk_activateHyperLink(p, mode, &l); r == HTK_OK;
         r = htk_activateHyperLink(p, bForward ? HTK_LINK_NEXT : HTK_LINK_PREVIOUS, &l))
      if (s_visible(l)) goto link;
    htk_deactivateHyperLink(p);
    s_b.eLinkState = bForward ? LINK_STATE_PREVIOUS : LINK_STATE_NEXT;
  } else {
    // Moves between the three buttons by arithmetic, so LINK_STATE_PREVIOUS, LINK_STATE_HOME and
    // LINK_STATE_NEXT must keep consecutive values in that order.
    s_b.eLinkState = (LINK_STATE)(e + (bForward ? 1 : -1));
  }
  {
    const LINK_STATE n = s_b.eLinkState;
    return (n == LINK_STATE_PREVIOUS && s_b.bPrevEnable) || (n == LINK_STATE_HOME && s_b.bHomeEnable) ||
           (n == LINK_STATE_NEXT && s_b.bNextEnable);
  }
link:
  s_b.eLinkState = LINK_STATE_HYPERLINK;
  // The link is copied so that s_followLink can work from LinkInfo without asking the page kit
  // again.
  snprintf(s_b.LinkInfo.cURL, sizeof s_b.LinkInfo.cURL, "%s", l->url.c_str());
  s_b.LinkInfo.pos = POINT{(PIXEL)l->x, (PIXEL)l->y};
  return true;
}

static void s_moveFocus(bool bForward)
{
  bool ok = false;
  // Four steps are enough to pass the links and all three buttons. With no visible link and only
  // home enabled, going forward from no focus lands on previous, which is refused, then on home.
  // If nothing is usable, focus is cleared below.
  for (int i = 0; i < 4 && !ok; i++) ok = s_step(bForward);
  if (!ok) {
    htk_deactivateHyperLink(&s_b.PageInfo);
    s_b.eLinkState = LINK_STATE_INACTIVE;
  }
  s_drawPage();
}

static void s_followLink(void)
{
  char url[HTML_URL_CHARS];
  BOOLEAN rel = TRUE;
  switch (s_b.eLinkState) {
    case LINK_STATE_HYPERLINK:
      snprintf(url, sizeof url, "%s", s_b.LinkInfo.cURL);
      // An absolute link is taken as it stands, others are resolved against the current page.
      rel = HTURL_isAbsolute(url) ? FALSE : TRUE;
      break;
    case LINK_STATE_PREVIOUS:
    case LINK_STATE_NEXT: {
      bool shape = false;
      S32 n = s_pageNumber(s_b.cURL, &shape);
      n = !shape ? (s_b.eLinkState == LINK_STATE_PREVIOUS ? -1 : 1) : n + (s_b.eLinkState == LINK_STATE_PREVIOUS ? -1 : 1);
      snprintf(url, sizeof url, "./%d.pbp", (int)n);
      break;
    }
    // On an index page home goes up one directory, on other pages to the index beside them.
    case LINK_STATE_HOME: snprintf(url, sizeof url, "%s", strstr(s_b.cURL, "index.pbp") ? "../index.pbp" : "./index.pbp"); break;
    default: return;
  }
  // A link that leaves the card's pilot book is refused here, with the bad click.
  char* local = s_localName(url, rel, s_b.eDevice);
  if (!local) {
    L_SEMA_Signal(SEMA_KEYCLICK_BAD);
    return;
  }
  // The name served only for the test; s_loadPage works it out again from the posted url.
  free(local);
  s_post(url, s_b.eDevice, nullptr, rel, FALSE);
}

static void s_key(const MSG_KEY_CHANGE* m)
{
  // Keys may still arrive after the view has changed, so the view is checked here as well as at
  // registration.
  if (!s_inMyView() || !s_b.bInit) return;
  const bool down = m->state == KEY_DOWN;
  if (m->key == KEY_BIT_CURSOR) {
    if (!down) {
      s_b.eScrollState = SCROLL_STATE_NONE;
      return s_drawPage();
    }
    // Only the first event of a held key clicks; repeats with a higher count scroll without it.
    if (m->count == 1) L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
    if (m->cursor == CURSOR_NORTH) s_scrollUp(HTML_SCROLL_STEP);
    else if (m->cursor == CURSOR_SOUTH) s_scrollDown(HTML_SCROLL_STEP);
    else if (m->cursor == CURSOR_EAST) s_moveFocus(true);
    else if (m->cursor == CURSOR_WEST) s_moveFocus(false);
    return;
  }
  if (m->key == KEY_BIT_ZOOM_IN || m->key == KEY_BIT_ZOOM_OUT) {
    if (!down) {
      s_b.eScrollState = SCROLL_STATE_NONE;
      return s_drawPage();
    }
    L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
    // Pages by one scroll step less than the window, so some rows of the old view stay visible: a
    // window of 400 with a step of 30 moves 370.
    const S32 page = s_b.PageInfo.details.s32WindowHeight - HTML_SCROLL_STEP;
    if (m->key == KEY_BIT_ZOOM_IN) s_scrollUp(page);
    else s_scrollDown(page);
    return;
  }
  if (m->key == KEY_BIT_GOTO && down) {
    L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
    s_followLink();
  }
}

// ---- task

static void s_newData(const MESSAGE_NEW_DATA* m)
{
  const FOURCHARID id = m->FourCharId;
  if (id == FCC("CSD0") || id == FCC("CSD1")) {
    s_loadHomepage();
  } else if (id == FCC("SZCH")) {
    T_HTML_vUpdateBrowserGraphicsContext(0);
    // The width went into the layout, so a redraw alone would not do and the page is loaded again.
    T_HTML_vRefreshPage(0);
  } else if (id == FCC("SPAL")) {
    if (m->bValid && (m->dbValue.u32Val == 1 || m->dbValue.u32Val == 3)) {
      gCOLOR_pcolColorTable[177] = gCOLOR_pcolColorTable[178] = 0xFDC4;
    }
    // Refreshes for every palette value, since the finished bitmap holds the old colours.
    T_HTML_vRefreshPage(0);
  } else if (id == FCC("CVEW") || id == FCC("CVAS")) {
    s_checkKeyRegistration();
  }
}

static void s_runSystem(void)
{
  H_DATABASE_bRegisterForDataWithConditions(FCC("CSD0"), M_HTML, TRUE, FALSE, FALSE);
  H_DATABASE_bRegisterForDataWithConditions(FCC("CSD1"), M_HTML, TRUE, FALSE, FALSE);
  T_HTML_vInitBrowser(0, CHART_PLUS_PILOT_BOOK_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, FCC("SZCH"), RES_HTML,
                      HtmlBitmapBuffer0, HtmlBitmapBuffer1);
  // Reads the split and the buffers that T_HTML_vInitBrowser has just stored, and prepares the
  // drawing context that the posted home page will need.
  T_HTML_vUpdateBrowserGraphicsContext(0);
  s_loadHomepage();
}

void T_HTML_vHandleMail(RTXCMSG* pMail)
{
  GENERIC_MESSAGE* g = (GENERIC_MESSAGE*)pMail;
  switch (g->Cmd) {
    case CMD_ID_RUN_SYSTEM: s_runSystem(); break;
    case CMD_ID_SHUTDOWN:
      htk_initHtml_Page_Info(&s_b.PageInfo);
      htk_shutdownToolKit();
      break;
    case CMD_ID_NEW_DATA: s_newData((const MESSAGE_NEW_DATA*)pMail); break;
    case CMD_ID_HTML_LOAD_URL: {
      MSG_HTML_LOAD_URL* m = (MSG_HTML_LOAD_URL*)pMail;
      // A failed load draws nothing, so the picture on screen stays.
      if (s_b.bInit && s_loadPage(m)) s_drawPage();
      // Freed whether or not the load was accepted, and before the mail that holds the pointers is
      // released.
      if (m->pURL) H_MEMORY_vFree(m->pURL);
      if (m->pSearchComment) H_MEMORY_vFree(m->pSearchComment);
      break;
    }
    case CMD_ID_KEY_CHANGE: s_key((const MSG_KEY_CHANGE*)pMail); break;
    default: break;
  }
  // Every command ends here, so a case must neither return early nor keep a pointer into the mail.
  H_MEMORY_vDumpMail(pMail);
}

void T_HTML_vInit(void)
{
  log_me("[%d]%s: LWP ID %ld", __LINE__, "T_HTML_vMain", (long)syscall(SYS_gettid));
  // Publishes this task's mailbox under THTM. A true result is taken as a second owner and resets
  // the unit.
  if (H_DATABASE_bUpdateEverythingU32(FCC("THTM"), M_HTML, 2, D_MAILBOX, nullptr, DB_NEVER_STALE)) {
    ERROR_error(__FILE__, __LINE__, "Somebody else registered the HTML Task Mailbox");
    U_RESET_vReset(FALSE, FALSE);
  }
  htk_initToolKit(0);
  // The readers must be in place before the first page load, as the kit opens its files through
  // them.
  htk_vSetFileReaders(&s_readers);
  s_b.bInit = FALSE;
  for (FOURCHARID id : {FCC("CVEW"), FCC("CVAS"), FCC("SZCH"), FCC("SPAL")})
    H_DATABASE_bRegisterForDataWithConditions(id, M_HTML, TRUE, FALSE, FALSE);
}

void T_HTML_vMain(void)
{
  T_HTML_vInit();
  for (;;) {
    // One wake-up empties the whole mailbox, including mail that arrives during the handling of
    // another.
    L_SEMA_Wait(SEMA_MBOX_HTML);
    while (RTXCMSG* m = L_MBOX_Receive(M_HTML)) T_HTML_vHandleMail(m);
  }
}

HTML_BROWSER_INFO* T_HTML_pBrowserForTest(void) { return &s_b; }

void T_HTML_vResetForTest(void)
{
  // Clears the page, focus and flags but not the bitmaps, split or drawing context, so a test has
  // to initialise the browser again before it loads a page.
  s_b.PageInfo = HTK_PAGE_INFO{};
  s_b.cURL[0] = 0;
  s_b.LinkInfo.cURL[0] = 0;
  s_b.eDevice = HTML_DEVICE_UNDEF;
  s_b.bInit = s_b.bActiveBitmapValid = s_b.bKeysRegistered = FALSE;
  s_b.eLinkState = LINK_STATE_INACTIVE;
  s_b.eScrollState = SCROLL_STATE_NONE;
  s_b.StartPos = POINT{0, 0};
  s_b.bPrevEnable = s_b.bHomeEnable = s_b.bNextEnable = FALSE;
  s_lastWindowLeft = -1;
  // Puts the normal file readers back in case a test has installed its own.
  htk_vSetFileReaders(&s_readers);
}
