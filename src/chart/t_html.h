// The pilot-book view (task 39, mailbox 41 under 'THTM'): loads the HTML pages of a vendor chart
// card's pilot book on request by mail, lays them out and draws them off screen with a title, a
// scroll bar and the previous, home and next buttons, and lets the keys scroll, step through
// the links and follow them. The layer callback copies the last drawn page into the window.
#pragma once

#include "g_bmp.h"
#include "htk_kit.h"
#include "l_mbox.h"
#include "l_mutex.h"
#include "l_types.h"
#include "u_view.h"

typedef enum {
  HTML_DEVICE_UNDEF = 0, HTML_DEVICE_NET = 1, HTML_DEVICE_MMC0 = 2, HTML_DEVICE_MMC1 = 3,
  HTML_DEVICE_NAND = 4, HTML_DEVICE_MEM = 5
} HTML_DEVICE;

typedef enum {
  LINK_STATE_INACTIVE = 0, LINK_STATE_HYPERLINK = 1, LINK_STATE_PREVIOUS = 2, LINK_STATE_HOME = 3,
  LINK_STATE_NEXT = 4
} LINK_STATE;

typedef enum { SCROLL_STATE_NONE = 0, SCROLL_STATE_UP = 1, SCROLL_STATE_DOWN = 2 } SCROLL_STATE;

// CMD_ID_HTML_LOAD_URL; the receiver frees the record and both strings.
typedef struct {
  GENERIC_MESSAGE header;
  S32 s32BrowserId;
  char* pURL;             // H_MEMORY copy, or null to reload the current page
  char* pSearchComment;   // H_MEMORY copy or null: the marker to scroll to
  HTML_DEVICE eDevice;
  BOOLEAN bRelative;      // the URL is relative to the current page
  BOOLEAN bFallback;      // the load that replaces an empty page: not replaced again
} MSG_HTML_LOAD_URL;

enum { HTML_URL_CHARS = 512, HTML_BITMAP_ROWS = 480, HTML_PAGE_TOP = 52, HTML_PAGE_ROWS = 369,
       HTML_BUFFER_WORDS = 192000, HTML_SCROLL_STEP = 19 };

typedef struct {
  BITMAP HtmlInactiveBitmap;
  BITMAP HtmlActiveBitmap;
  HTK_GC GrContext;               // the page area of the inactive bitmap
  BITMAP* pGcBitmap;              // the bitmap the context draws into
  MUTEX DrawResource;
  char cURL[HTML_URL_CHARS];
  U32 u32KeyLength;
  HTML_DEVICE eDevice;
  LAYER_ID eView;
  SPLIT_WINDOW_TYPE eSplit;
  FOURCHARID fcidSplitPos;
  HTK_PAGE_INFO PageInfo;
  POINT StartPos;
  struct {
    char cURL[HTML_URL_CHARS];
    POINT pos;
  } LinkInfo;
  BOOLEAN bInit;
  BOOLEAN bActiveBitmapValid;
  BOOLEAN bKeysRegistered;
  LINK_STATE eLinkState;
  SCROLL_STATE eScrollState;
  S32 s32LeftBitmapMargin, s32RightBitmapMargin;
  S32 s32ScreenBitmapWidth;
  S32 s32DrawBitmapWidth;
  BOOLEAN bPrevEnable, bHomeEnable, bNextEnable;
} HTML_BROWSER_INFO;

void T_HTML_vMain(void);
// The URL copy is made lower case and cut after its first ".htm", which becomes ".pbp".
void T_HTML_vLoadURL(U32 u32BrowserId, const char* pURL, HTML_DEVICE eDevice, const char* pSearchComment,
                     BOOLEAN bRelative);
// access "://" host "/mnt/mmcN/" path, absent parts skipped; the caller frees it (H_MEMORY).
char* T_HTML_psMakeURL(const char* psAccess, const char* psHost, HTML_DEVICE eDevice, const char* psPath);
void T_HTML_vRefreshPage(U32 u32BrowserId);
void T_HTML_vRefreshAllBrowsers(void);
// eSplit -3 means the active split.
BOOLEAN T_HTML_bIsMyView(LAYER_ID eView, S32 eSplit);
void T_HTML_vInitBrowser(U32 u32BrowserId, LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit, FOURCHARID fcidSplitPos,
                         MUTEX DrawResource, U32* pBuffer0, U32* pBuffer1);
void T_HTML_vUpdateBrowserGraphicsContext(U32 u32BrowserId);
// The layer callback of view 53's right window (view task).
void T_HTML_vDrawHtmlView(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);

// Task steps, for the task loop and tests.
void T_HTML_vInit(void);
void T_HTML_vHandleMail(RTXCMSG* pMail);
// Tests: the browser record, and a clean task state.
HTML_BROWSER_INFO* T_HTML_pBrowserForTest(void);
void T_HTML_vResetForTest(void);
