// HTML page kit: lays out one pilot-book page (HTML, parsed with gumbo) for a drawing width
// into lines of words, links and comment markers, and draws it through the caller's text and
// fill functions, so that the page uses the unit's own fonts. Files are read through the
// readers the caller registers. Colours are in the kit's coding: a value with bit 31 set holds
// an RGB565 colour in its low 16 bits, any other value names a colour-table entry of the caller.
// URL conversion (HTWWWToLocal, HTLocalToWWW, HTURL_isAbsolute) sits in htk_url.h.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

enum : uint32_t {
  HTK_OK = 0x80000000u,
  HTK_ERROR = 0x00000001u,     // no page: unreadable file, too large, or not parsed
  HTK_END_OF_LIST = 0x10000001u,
  HTK_MAX_LINKS = 600,
  HTK_MAX_PAGE_BYTES = 1u << 20,  // a larger file is not laid out
  HTK_MAX_ELEMENTS = 40000,       // words past this are dropped
};

// Link stepping modes of htk_activateHyperLink.
enum { HTK_LINK_FIRST = 0, HTK_LINK_PREVIOUS = 1, HTK_LINK_NEXT = 2, HTK_LINK_LAST = 3 };

// The reading functions; each returns a negative value on failure (a read's count is the
// number of bytes actually read, 0 at the end).
typedef struct {
  void* (*pfnOpen)(const char* pLocalName);
  int32_t (*pfnRead)(void* pFile, uint8_t* pBuffer, uint32_t u32Count);
  void (*pfnClose)(void* pFile);
} HTK_FILE_READERS;

// Drawing context: the page area of width s32Width and height s32Height, y counted down from
// its top row. Text is placed by its top-left corner.
typedef struct {
  void* pTarget;
  void* pFont;
  void* pBoldFont;
  int32_t s32LineHeight;  // pixels from one line's top to the next
  int32_t s32Width;
  int32_t s32Height;
  int32_t (*pfnTextWidth)(void* pFont, const char* pUtf8);
  void (*pfnPutText)(void* pTarget, uint32_t u32Colour, int32_t x, int32_t y, void* pFont, const char* pUtf8);
  void (*pfnFill)(void* pTarget, uint32_t u32Colour, int32_t x, int32_t y, int32_t w, int32_t h);
} HTK_GC;

typedef struct {
  int32_t x, y;        // in the document, from its top-left corner
  int32_t w;
  int32_t s32Link;     // index into links, -1 for plain text
  bool bBold;
  std::string text;
} HTK_ELEMENT;

typedef struct {
  std::string url;
  int32_t x, y;        // of its first word
} HTK_LINK;

typedef struct {
  std::string text;
  int32_t y;
} HTK_COMMENT;

typedef struct {
  int32_t s32WindowWidth, s32WindowHeight, s32DocumentHeight;
} HTK_PAGE_DETAILS;

typedef struct {
  uint32_t u32Fg, u32Bg, u32Link, u32HighlightFg, u32HighlightBg;
  int32_t s32TMargin, s32BMargin, s32LMargin, s32RMargin;
  std::vector<HTK_ELEMENT> elements;
  std::vector<HTK_LINK> links;  // at most HTK_MAX_LINKS; further anchors show as text
  std::vector<HTK_COMMENT> comments;
  HTK_PAGE_DETAILS details;
  int32_t s32ActiveLink;        // -1: none
} HTK_PAGE_INFO;

uint32_t htk_initToolKit(uint32_t u32Flags);
void htk_shutdownToolKit(void);
// Null takes the readers away (every load then fails).
void htk_vSetFileReaders(const HTK_FILE_READERS* pReaders);
void htk_initHtml_Page_Info(HTK_PAGE_INFO* pPage);
void htk_setFgColor(HTK_PAGE_INFO* pPage, uint32_t u32Colour);
void htk_setBgColor(HTK_PAGE_INFO* pPage, uint32_t u32Colour);
void htk_setHyperLinkColor(HTK_PAGE_INFO* pPage, uint32_t u32Colour);
void htk_setHighlightFgColor(HTK_PAGE_INFO* pPage, uint32_t u32Colour);
void htk_setHighlightBgColor(HTK_PAGE_INFO* pPage, uint32_t u32Colour);
void htk_setTMargin(HTK_PAGE_INFO* pPage, int32_t s32Pixels);
void htk_setBMargin(HTK_PAGE_INFO* pPage, int32_t s32Pixels);
void htk_setLMargin(HTK_PAGE_INFO* pPage, int32_t s32Pixels);
void htk_setRMargin(HTK_PAGE_INFO* pPage, int32_t s32Pixels);
// Reads and lays out the file; HTK_OK, else HTK_ERROR with an empty page.
uint32_t htk_loadPage(HTK_PAGE_INFO* pPage, const HTK_GC* pGC, const char* pLocalName);
// Draws the window at (x, y) of the document; the active link in the highlight colours when
// bHighlight is set.
void htk_drawPage(const HTK_PAGE_INFO* pPage, const HTK_GC* pGC, int32_t x, int32_t y, const void* pClip,
                  bool bHighlight);
// The y of the index-th comment whose text (trimmed, case-blind) is the given one.
uint32_t htk_getCommentPos(const HTK_PAGE_INFO* pPage, const char* pComment, uint32_t u32Index, int32_t* pY);
// Moves the active link (HTK_LINK_*) and gives it; HTK_END_OF_LIST when there is no such link
// (the active link then stays).
uint32_t htk_activateHyperLink(HTK_PAGE_INFO* pPage, int32_t s32Mode, const HTK_LINK** ppLink);
void htk_deactivateHyperLink(HTK_PAGE_INFO* pPage);
void htk_garbageCollect(void);
