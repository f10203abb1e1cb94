// HTML page kit over gumbo (see the header).
#include "htk_kit.h"

#include <gumbo.h>
#include <strings.h>

#include <atomic>
#include <mutex>

namespace {

// Held only while the reader table is copied or replaced, never during a reader call. So a slow
// read holds up no caller of htk_vSetFileReaders, but a load already under way goes on with the
// functions it copied, which must stay callable until it ends.
std::mutex s_readersLock;
HTK_FILE_READERS s_readers{};
bool s_bHaveReaders = false;

bool s_readFile(const char* pName, std::string* pBytes)
{
  HTK_FILE_READERS r;
  {
    std::lock_guard<std::mutex> g(s_readersLock);
    if (!s_bHaveReaders) return false;
    r = s_readers;
  }
  void* f = r.pfnOpen(pName);
  if (!f) return false;
  uint8_t buf[4096];
  bool ok = true;
  for (;;) {
    const int32_t n = r.pfnRead(f, buf, sizeof buf);
    // Failure (negative) and end of file (0) both leave the loop rather than return, so that
    // pfnClose is reached on every path after a successful open.
    if (n < 0) ok = false;
    if (n <= 0) break;
    // Checked before appending: a page of exactly 1048576 bytes passes, one byte more fails the
    // whole read.
    if (pBytes->size() + (size_t)n > HTK_MAX_PAGE_BYTES) {
      ok = false;
      break;
    }
    pBytes->append((const char*)buf, (size_t)n);
  }
  r.pfnClose(f);
  return ok;
}

std::string s_trim(const std::string& s)
{
  const size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

// Tags that start and end a line of their own. Table cells are not among them, so the cells of one
// row follow each other on the same line, like words.
bool s_isBlock(GumboTag t)
{
  switch (t) {
    case GUMBO_TAG_P: case GUMBO_TAG_DIV: case GUMBO_TAG_BR: case GUMBO_TAG_H1: case GUMBO_TAG_H2:
    case GUMBO_TAG_H3: case GUMBO_TAG_H4: case GUMBO_TAG_H5: case GUMBO_TAG_H6: case GUMBO_TAG_LI:
    case GUMBO_TAG_TR: case GUMBO_TAG_TABLE: case GUMBO_TAG_UL: case GUMBO_TAG_OL: case GUMBO_TAG_HR:
    case GUMBO_TAG_BLOCKQUOTE: case GUMBO_TAG_PRE: case GUMBO_TAG_DL: case GUMBO_TAG_DT: case GUMBO_TAG_DD:
      return true;
    default: return false;
  }
}

bool s_isBold(GumboTag t)
{
  // The range test relies on gumbo numbering H1 to H6 consecutively.
  return t == GUMBO_TAG_B || t == GUMBO_TAG_STRONG || t == GUMBO_TAG_TH || (t >= GUMBO_TAG_H1 && t <= GUMBO_TAG_H6);
}

// Word-wrapping layout of the document's text into the page record.
struct Layout {
  HTK_PAGE_INFO* page;
  const HTK_GC* gc;
  int32_t left, right;  // text columns, document coordinates
  // The pen: x is where the last word ended, y the top of the current line.
  int32_t x, y;
  bool bLineUsed = false;
  int depth = 0;

  // Moves down only when the line holds a word, so nested or adjoining blocks, which call this
  // several times in a row, leave no empty lines between them.
  void newLine()
  {
    if (bLineUsed) y += gc->s32LineHeight;
    x = left;
    bLineUsed = false;
  }
  void word(const std::string& w, bool bBold, int32_t s32Link)
  {
    if (page->elements.size() >= HTK_MAX_ELEMENTS) return;
    void* font = bBold ? gc->pBoldFont : gc->pFont;
    const int32_t width = gc->pfnTextWidth(font, w.c_str());
    const int32_t space = bLineUsed ? gc->pfnTextWidth(font, " ") : 0;
    // With right 100, x 60 and a space of 5, a word 35 wide ends at 100 and stays; one 36 wide
    // wraps to left, without the space. A word wider than the column is not split: on an unused
    // line it is placed at left and runs past right.
    if (bLineUsed && x + space + width > right) newLine();
    else x += space;
    page->elements.push_back(HTK_ELEMENT{.x = x, .y = y, .w = width, .s32Link = s32Link, .bBold = bBold, .text = w});
    // A negative y marks a link that has no word yet, so only its first word sets the position,
    // even when the link wraps over several lines.
    if (s32Link >= 0 && page->links[(size_t)s32Link].y < 0) {
      page->links[(size_t)s32Link].x = x;
      page->links[(size_t)s32Link].y = y;
    }
    x += width;
    bLineUsed = true;
  }
  void text(const char* p, bool bBold, int32_t s32Link)
  {
    std::string w;
    for (;; p++) {
      // Only these ASCII characters separate words; a UTF-8 no-break space stays inside its word.
      const bool bSpace = *p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f';
      // The terminating zero takes this branch too, so that the last word is laid out before the
      // return.
      if (*p == 0 || bSpace) {
        if (!w.empty()) word(w, bBold, s32Link);
        w.clear();
        if (*p == 0) return;
      } else {
        w.push_back(*p);
      }
    }
  }
  void node(const GumboNode* n, bool bBold, int32_t s32Link)
  {
    if (depth > 200) return;  // a pathological nesting is cut, not followed
    if (n->type == GUMBO_NODE_TEXT || n->type == GUMBO_NODE_CDATA) return text(n->v.text.text, bBold, s32Link);
    if (n->type == GUMBO_NODE_COMMENT) {
      // The marker gets the top of the line being filled, even when words already stand on it.
      page->comments.push_back(HTK_COMMENT{.text = s_trim(n->v.text.text), .y = y});
      return;
    }
    // Whitespace-only nodes end here as well; nothing is lost, since word() puts the gap between
    // words itself.
    if (n->type != GUMBO_NODE_ELEMENT && n->type != GUMBO_NODE_DOCUMENT) return;
    const GumboVector* kids = n->type == GUMBO_NODE_ELEMENT ? &n->v.element.children : &n->v.document.children;
    if (n->type == GUMBO_NODE_ELEMENT) {
      const GumboTag t = n->v.element.tag;
      if (t == GUMBO_TAG_SCRIPT || t == GUMBO_TAG_STYLE || t == GUMBO_TAG_TITLE) return;
      if (s_isBold(t)) bBold = true;
      // An anchor without href, or one past HTK_MAX_LINKS, leaves s32Link at -1 and its words
      // become plain text. The index and the bold flag are passed by value, so they end with the
      // element that set them.
      if (t == GUMBO_TAG_A && s32Link < 0) {
        const GumboAttribute* href = gumbo_get_attribute(&n->v.element.attributes, "href");
        if (href && page->links.size() < HTK_MAX_LINKS) {
          page->links.push_back(HTK_LINK{.url = href->value, .x = 0, .y = -1});
          s32Link = (int32_t)page->links.size() - 1;
        }
      }
      if (s_isBlock(t)) newLine();
    }
    depth++;
    for (unsigned i = 0; i < kids->length; i++) node((const GumboNode*)kids->data[i], bBold, s32Link);
    depth--;
    if (n->type == GUMBO_NODE_ELEMENT && s_isBlock(n->v.element.tag)) newLine();
  }
};

// Colours and margins are kept, so that a page set up once can load file after file.
void s_clearLayout(HTK_PAGE_INFO* p)
{
  p->elements.clear();
  p->links.clear();
  p->comments.clear();
  p->details = HTK_PAGE_DETAILS{.s32WindowWidth = 0, .s32WindowHeight = 0, .s32DocumentHeight = 0};
  p->s32ActiveLink = -1;
}

}  // namespace

uint32_t htk_initToolKit(uint32_t) { return HTK_OK; }
void htk_shutdownToolKit(void) {}
void htk_garbageCollect(void) {}

void htk_vSetFileReaders(const HTK_FILE_READERS* pReaders)
{
  std::lock_guard<std::mutex> g(s_readersLock);
  // Null only clears the flag. Otherwise the table is copied, so the caller's struct need not
  // outlive the call.
  s_bHaveReaders = pReaders != nullptr;
  if (pReaders) s_readers = *pReaders;
}

void htk_initHtml_Page_Info(HTK_PAGE_INFO* p)
{
  p->u32Fg = 0x8000FFFFu;
  p->u32Bg = 0x80000000u;
  p->u32Link = p->u32HighlightFg = p->u32HighlightBg = p->u32Fg;
  p->s32TMargin = p->s32BMargin = p->s32LMargin = p->s32RMargin = 0;
  s_clearLayout(p);
}

void htk_setFgColor(HTK_PAGE_INFO* p, uint32_t c) { p->u32Fg = c; }
void htk_setBgColor(HTK_PAGE_INFO* p, uint32_t c) { p->u32Bg = c; }
void htk_setHyperLinkColor(HTK_PAGE_INFO* p, uint32_t c) { p->u32Link = c; }
void htk_setHighlightFgColor(HTK_PAGE_INFO* p, uint32_t c) { p->u32HighlightFg = c; }
void htk_setHighlightBgColor(HTK_PAGE_INFO* p, uint32_t c) { p->u32HighlightBg = c; }
// Margins are read by htk_loadPage alone: a change shows after the next load, whereas a colour
// shows at the next draw.
void htk_setTMargin(HTK_PAGE_INFO* p, int32_t v) { p->s32TMargin = v; }
void htk_setBMargin(HTK_PAGE_INFO* p, int32_t v) { p->s32BMargin = v; }
void htk_setLMargin(HTK_PAGE_INFO* p, int32_t v) { p->s32LMargin = v; }
void htk_setRMargin(HTK_PAGE_INFO* p, int32_t v) { p->s32RMargin = v; }

uint32_t htk_loadPage(HTK_PAGE_INFO* p, const HTK_GC* gc, const char* pLocalName)
{
  s_clearLayout(p);
  std::string bytes;
  if (!pLocalName || !s_readFile(pLocalName, &bytes)) return HTK_ERROR;
  GumboOutput* out = gumbo_parse_with_options(&kGumboDefaultOptions, bytes.data(), bytes.size());
  if (!out) return HTK_ERROR;
  Layout l{.page = p, .gc = gc, .left = p->s32LMargin, .right = gc->s32Width - p->s32RMargin,
           .x = p->s32LMargin, .y = p->s32TMargin};
  // Margins that use up the width leave a column one pixel wide: width 100 with margins 60 and 50
  // gives left 60 and right 61.
  if (l.right <= l.left) l.right = l.left + 1;
  l.node(out->document, false, -1);
  // Closes a last line still open, so that l.y is the bottom of the text when the document height
  // is taken from it.
  l.newLine();
  gumbo_destroy_output(&kGumboDefaultOptions, out);
  p->details = HTK_PAGE_DETAILS{.s32WindowWidth = gc->s32Width, .s32WindowHeight = gc->s32Height,
                                .s32DocumentHeight = l.y + p->s32BMargin};
  return HTK_OK;
}

void htk_drawPage(const HTK_PAGE_INFO* p, const HTK_GC* gc, int32_t x, int32_t y, const void*, bool bHighlight)
{
  gc->pfnFill(gc->pTarget, p->u32Bg, 0, 0, gc->s32Width, gc->s32Height);
  for (const HTK_ELEMENT& e : p->elements) {
    const int32_t top = e.y - y;
    // Only whole lines: the caller's text drawing does not clip rows.
    if (top < 0 || top + gc->s32LineHeight > gc->s32Height) continue;
    uint32_t colour = e.s32Link >= 0 ? p->u32Link : p->u32Fg;
    // Every word of the active link is filled separately, and e.w excludes the space, so the gaps
    // between its words keep the page background.
    if (bHighlight && e.s32Link >= 0 && e.s32Link == p->s32ActiveLink) {
      gc->pfnFill(gc->pTarget, p->u32HighlightBg, e.x - x, top, e.w, gc->s32LineHeight);
      colour = p->u32HighlightFg;
    }
    gc->pfnPutText(gc->pTarget, colour, e.x - x, top, e.bBold ? gc->pBoldFont : gc->pFont, e.text.c_str());
  }
}

uint32_t htk_getCommentPos(const HTK_PAGE_INFO* p, const char* pComment, uint32_t u32Index, int32_t* pY)
{
  if (!pComment) return HTK_ERROR;
  const std::string want = s_trim(pComment);
  for (const HTK_COMMENT& c : p->comments) {
    if (strcasecmp(c.text.c_str(), want.c_str()) != 0) continue;
    // Counts down over the matches: index 1 passes the first one and returns the second. *pY is
    // left untouched when too few match.
    if (u32Index-- == 0) {
      *pY = c.y;
      return HTK_OK;
    }
  }
  return HTK_ERROR;
}

uint32_t htk_activateHyperLink(HTK_PAGE_INFO* p, int32_t s32Mode, const HTK_LINK** ppLink)
{
  const int32_t n = (int32_t)p->links.size();
  int32_t i;
  switch (s32Mode) {
    case HTK_LINK_FIRST: i = 0; break;
    case HTK_LINK_LAST: i = n - 1; break;
    // With no active link, previous and next both fail; stepping has to begin with HTK_LINK_FIRST
    // or HTK_LINK_LAST.
    case HTK_LINK_PREVIOUS: i = p->s32ActiveLink < 0 ? -1 : p->s32ActiveLink - 1; break;
    case HTK_LINK_NEXT: i = p->s32ActiveLink < 0 ? -1 : p->s32ActiveLink + 1; break;
    default: i = -1;
  }
  // Also covers a page without links, where first gives 0 and last gives -1.
  if (i < 0 || i >= n) return HTK_END_OF_LIST;
  p->s32ActiveLink = i;
  // Points into the page's own vector, so it is valid only until the page is loaded or initialised
  // again.
  if (ppLink) *ppLink = &p->links[(size_t)i];
  return HTK_OK;
}

void htk_deactivateHyperLink(HTK_PAGE_INFO* p) { p->s32ActiveLink = -1; }
