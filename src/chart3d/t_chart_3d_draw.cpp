// The bird's-eye layers' side of the 3-D chart view (view task): the handed-over picture copied
// into the window, the "Loading Charts" screen while no valid picture fits it, or the 2-D highway
// view while no 3-D data covers the view; and the image toolkit's set-up over the task's buffers.
#include <string.h>

#include "g_box.h"
#include "g_color.h"
#include "g_fonts.h"
#include "g_truetype.h"
#include "h_database.h"
#include "iit.h"
#include "l_mutex.h"
#include "t_chart_3d_int.h"
#include "u_wstring.h"

// ---- image toolkit ----
static U8 s_iitLoadBuffer[3 << 20];
// Each cache: its tile records, then as many 16-bit pictures of its tile size (as iitCacheBytes
// counts them; a record here is larger than on the board).
constexpr size_t CacheBytes(size_t side, size_t count) { return count * (sizeof(Tile) + 2 * side * side); }
alignas(16) static U8 s_u8TileCache_0[CacheBytes(256, 64)], s_u8TileCache_1[CacheBytes(128, 128)],
    s_u8TileCache_2[CacheBytes(64, 256)];
static const int s_tileSizes[3] = {256, 128, 64};
static const int s_tileNum[3] = {64, 128, 256};
static U8* const s_tileCachePtr[3] = {s_u8TileCache_0, s_u8TileCache_1, s_u8TileCache_2};

void T_CHART_3D_vInitImageToolkit(void)
{
  L_MUTEX_LockWait(RES_IIT);
  iitInitToolkit(s_iitLoadBuffer, sizeof s_iitLoadBuffer, 3, s_tileSizes, s_tileNum, s_tileCachePtr);
  L_MUTEX_Unlock(RES_IIT);
}

void T_CHART_3D_vShutdownImageToolkit(void)
{
  L_MUTEX_LockWait(RES_IIT);
  iitShutdown();
  L_MUTEX_Unlock(RES_IIT);
}

// ---- loading screen ----
// Western texts in the unit's narrow code page; the five wide ones 16-bit big-endian. The
// languages given no text of their own take the English one.
static const ARRAY_OF_STRING_PTRS s_txtLoadingCharts = {
    "Loading Charts",                // English
    "Indl\xE6ser kort",              // Danish
    "Bezig met laden kaarten",       // Dutch
    "Lataa karttoja",                // Finnish
    "Chargement des cartes",         // French
    "Karten werden geladen",         // German
    "Loading Charts",                // Greek
    "T\xE9rk\xE9pek bet\xF6lt\xE9se",  // Hungarian
    "Caricamento cartine",           // Italian
    "Laste kart",                    // Norwegian
    "Loading Charts",                // Polish
    "Tabelas de carga",              // Portuguese
    "Cargando cartas",               // Spanish
    "Laddar sj\xF6kort",             // Swedish
    "Loading Charts",                // Czech
    "Loading Charts",                // Croatian
    "Loading Charts",                // Russian
    "Loading Charts",                // Bulgarian
    "Laadib kaarte",                 // Estonian
    "Loading Charts",                // Latvian
    "Loading Charts",                // Lithuanian
    "Haritalar y\xFCkleniyor",       // Turkish
    "\x30\xC1\x30\xE3\x30\xFC\x30\xC8\x30\x92\x8A\xAD\x30\x7F\x53\xD6\x30\x63\x30\x66\x30\x44\x30\x7E\x30\x59\x00",
    "\xD5\x74\xB3\xC4\x00\x20\xC6\x2C\xB9\xAC\xB2\x94\x00\x20\xC9\x11\x00",
    "\x6B\x63\x57\x28\x52\xA0\x8F\x7D\x6D\x77\x56\xFE\x00",
    "\x6B\x63\x57\x28\x8F\x09\x51\x65\x6D\x77\x57\x16\x00",
    U_WSTRING_pcWide<"Loading Charts">(),
};

void T_CHART_3D_vChartLoading(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec)
{
  const WINDOW_LOCATION& w = psWindowSpec->drawWindow;
  T_CHART_vSetSummitHighwayViewCustomColor(6);
  POINT anchor = {w.s32ClipLeft, w.s32ClipBottom};
  const S32 width = w.s32ClipRight - w.s32ClipLeft + 1, height = w.s32ClipTop - w.s32ClipBottom + 1;
  G_BOX_vDrawFilled(pBitmap, gCOLOR_pcolColorTable[HIGHWAY_CUSTOM_COLOUR_ENTRY], &anchor, (U32)width, (U32)height);
  S32 scale;
  BOOLEAN valid = FALSE;
  if (!H_DATABASE_bFetchS32(FCC("SNBS"), &scale, &valid, nullptr) || !valid) return;
  const FONT_DEF* font = U_WSTRING_bIsUnicodeLanguage() ? arialuni_size17_font_def_ptr : myriad_pro_bold_size17_font_def_ptr;
  const int lang = nCurrentLanguage();
  const char* text = s_txtLoadingCharts[lang >= 0 && lang < NUMBER_OF_LANGUAGES ? lang : 0];
  NAV_VIEW_INFO v = {};
  v.nChartScale = scale;
  T_CHART_vCalculateHighwayParameters(&v, w.s32ClipLeft, w.s32ClipRight, psWindowSpec->currentLayer);
  const S32 textWidth = (S32)G_STRING_u32GetWidth(font, text);
  anchor.x = v.CenterOffset.x - (textWidth + 1) / 2;
  anchor.y = w.s32ClipBottom + (height + 1 - (S32)G_STRING_u32GetHeight(font)) / 2;
  T_CHART_vSetSummitHighwayViewCustomColor(7);
  G_STRING_vPut(pBitmap, gCOLOR_pcolColorTable[HIGHWAY_CUSTOM_COLOUR_ENTRY], &anchor, font, text);
}

// ---- the layer ----
static void s_publish(BOOLEAN b3D)
{
  H_DATABASE_bUpdateEverythingBoolean(FCC("IBP3"), b3D, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
}

void T_CHART_3D_vDrawSummit(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec)
{
  if (!g_C3D.b3DDataAvailable) {
    T_CHART_vDrawHighwayView(pBitmap, psWindowSpec);
    s_publish(FALSE);
    return;
  }
  const WINDOW_LOCATION& w = psWindowSpec->drawWindow;
  const S32 width = w.s32ClipRight - w.s32ClipLeft + 1;
  if (!g_C3D.bActiveBufferValid) {
    T_CHART_3D_vChartLoading(pBitmap, psWindowSpec);
    s_publish(TRUE);
    return;
  }
  L_MUTEX_LockWait(RES_CHART3D);
  const S32 pictureWidth = g_C3D.ActiveNVI.nWindowWidth;
  if (pictureWidth != width || pictureWidth <= 0) {
    L_MUTEX_Unlock(RES_CHART3D);
    BITMAP window = *pBitmap;
    window.s32ClipLeft = window.s32ClipLeft_full_screen = w.s32ClipLeft;
    window.s32ClipRight = window.s32ClipRight_full_screen = w.s32ClipRight;
    window.s32ClipTop = window.s32ClipTop_full_screen = w.s32ClipTop;
    window.s32ClipBottom = window.s32ClipBottom_full_screen = w.s32ClipBottom;
    T_CHART_3D_vChartLoading(&window, psWindowSpec);
    s_publish(TRUE);
    return;
  }
  // the picture's rows lie nWindowWidth pixels apart; only the rows the window has are copied
  const U16* src = (const U16*)g_C3D.ActiveDisplay.FrontBuffer;
  U16* dst = (U16*)pBitmap->pBuffer;
  const S32 stride = (S32)pBitmap->__u32PixelWidthOfBuffer;
  const S32 top = pBitmap->pixels_high_full_screen - 1 - w.s32ClipTop;
  S32 rows = g_C3D.ActiveNVI.nWindowHeight;
  if (rows > w.s32ClipTop - w.s32ClipBottom + 1) rows = w.s32ClipTop - w.s32ClipBottom + 1;
  if (rows > CHART3D_HEIGHT) rows = CHART3D_HEIGHT;
  const S32 cols = width <= stride - w.s32ClipLeft ? width : stride - w.s32ClipLeft;
  for (S32 r = 0; r < rows && top + r < (S32)pBitmap->__u32PixelHeightOfBuffer; r++) {
    if (top + r < 0) continue;
    memcpy(dst + (size_t)(top + r) * stride + w.s32ClipLeft, src + (size_t)r * pictureWidth, (size_t)cols * 2);
  }
  L_MUTEX_Unlock(RES_CHART3D);
  s_publish(TRUE);
}
