// The pilot-book view over pilot-book card trees written under the test's host root: the URL
// forms, the file callbacks, the home page by slot, the navigation buttons and the links, the
// confinement of links to the card's pilot book, scrolling, bad pages, the key registration
// and a reviewed picture of a page.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "card_tree.h"
#include "chart_fixture.h"
#include "g_color.h"
#include "g_icon.h"
#include "g_truetype.h"
#include "golden.h"
#include "htk_url.h"
#include "t_html.h"
#include "t_html_fileio.h"
#include "u_keyboard.h"

using namespace chart_test;

namespace {

// The pilot-book roots of the two card slots. They end in a slash so that page names append
// directly, and they are lower case because T_HTML_vLoadURL lowers the URLs it is given.
const std::string kPb0 = "/mnt/mmc0/vavudiziz/charts/pb/";
const std::string kPb1 = "/mnt/mmc1/vavudiziz/charts/pb/";

std::string HtmlPage(const std::string& body) { return "<html><body>" + body + "</body></html>"; }

std::string Lines(int n)
{
  std::string s;
  for (int i = 0; i < n; i++) s += "<p>Line " + std::to_string(i) + " of the harbour notes</p>";
  return s;
}

// Plays the view's task by hand: posted loads wait in M_HTML until Pump or NextLoad passes them to
// T_HTML_vHandleMail, while Mail and Key call the handler directly. A test must therefore pump
// after changing a setting or posting a URL before it looks at the browser state.
class HtmlView : public ChartTest {
 protected:
  static void SetUpTestSuite()
  {
    ChartTest::SetUpTestSuite();
    G_TRUETYPE_bInit();
  }
  // Both cards and both mailboxes are emptied first, so no page or mail of an earlier test is
  // left. The settings go in before T_HTML_vInit, which thus starts with the pilot-book view in
  // the right window.
  void SetUp() override
  {
    ChartTest::SetUp();
    card_tree::Clear("/mnt/mmc0");
    card_tree::Clear("/mnt/mmc1");
    Drain(M_HTML);
    Drain(M_KEYB);
    T_HTML_vResetForTest();
    SetU32("SZCH", 50);
    SetU32("CVEW", CHART_PLUS_PILOT_BOOK_VIEW_PRIORITY);
    SetU32("CVAS", SPLIT_RIGHT_WINDOW);
    SetU32("TKBD", M_KEYB);
    T_HTML_vInit();
  }
  void TearDown() override
  {
    Drain(M_HTML);
    Drain(M_KEYB);
    T_HTML_vResetForTest();
    ChartTest::TearDown();
  }
  static void Mail(CMD_ID cmd)
  {
    // The message is allocated because the handler takes it over, as it does the mail received in
    // Pump; neither caller frees it afterwards.
    GENERIC_MESSAGE* g = (GENERIC_MESSAGE*)H_MEMORY_pvMalloc(sizeof *g);
    *g = GENERIC_MESSAGE{};
    g->Cmd = cmd;
    T_HTML_vHandleMail(&g->msghdr);
  }
  // Handles the task's mail as the task would; returns the number of page loads handled.
  static int Pump()
  {
    int loads = 0;
    // The bound ends the loop if handling a load keeps posting another one, so an endless fallback
    // shows up as a wrong count and not as a hang.
    for (int round = 0; round < 20; round++) {
      RTXCMSG* m = L_MBOX_Receive(M_HTML);
      if (!m) break;
      // Counted before the call, since the mail belongs to the handler once it is passed on.
      loads += ((GENERIC_MESSAGE*)m)->Cmd == CMD_ID_HTML_LOAD_URL;
      T_HTML_vHandleMail(m);
    }
    return loads;
  }
  // The URL of the next load waiting in the mailbox, "" when none; the mail is handled.
  static std::string NextLoad()
  {
    RTXCMSG* m = L_MBOX_Receive(M_HTML);
    if (!m) return "";
    // The text is copied before the mail is handled, because the message and its URL string go to
    // the handler. Mail of another kind is handled too but gives "".
    std::string url;
    if (((GENERIC_MESSAGE*)m)->Cmd == CMD_ID_HTML_LOAD_URL && ((MSG_HTML_LOAD_URL*)m)->pURL)
      url = ((MSG_HTML_LOAD_URL*)m)->pURL;
    T_HTML_vHandleMail(m);
    return url;
  }
  static void Key(U32 key, KEY_STATE state, CURSOR_POSITION cursor = CURSOR_UP, U32 count = 1)
  {
    MSG_KEY_CHANGE* m = (MSG_KEY_CHANGE*)H_MEMORY_pvMalloc(sizeof *m);
    *m = MSG_KEY_CHANGE{};
    m->header.Cmd = CMD_ID_KEY_CHANGE;
    m->key = key;
    m->state = state;
    m->cursor = cursor;
    m->count = count;
    T_HTML_vHandleMail(&m->header.msghdr);
  }
  // Sets both click semaphores to pending, so that a later Signalled reports a click made after
  // this point and not one left from earlier keys.
  static void Clicks()
  {
    L_SEMA_SetPending(SEMA_KEYCLICK_GOOD);
    L_SEMA_SetPending(SEMA_KEYCLICK_BAD);
  }
  // Starts the browser with the cards given and handles the home page load.
  void Run(bool card0, bool card1 = false)
  {
    SetBool("CSD0", card0);
    SetBool("CSD1", card1);
    Mail(CMD_ID_RUN_SYSTEM);
    Pump();
  }
  // Takes a complete URL and returns after the load and any load it triggers have been handled, so
  // the caller can check the result at once. With a null comment there is no position to search
  // for.
  void Load(const std::string& url, const char* comment = nullptr)
  {
    T_HTML_vLoadURL(0, url.c_str(), HTML_DEVICE_MMC0, comment, FALSE);
    Pump();
  }
  static HTML_BROWSER_INFO* B() { return T_HTML_pBrowserForTest(); }
  static std::string Url() { return B()->cURL; }
  static void Write(const std::string& path, const std::string& html) { card_tree::Write(path, html); }
  // Pages 11 and 12 are neighbours with no 10 or 13 beside them, so each has exactly one numbered
  // neighbour to enable.
  void PortBook()
  {
    Write(kPb0 + "index.pbp", HtmlPage("<h1>Pilot book</h1><a href=\"ports/index.pbp\">Ports</a>"));
    Write(kPb0 + "ports/index.pbp", HtmlPage("<a href=\"11.pbp\">Eleven</a> <a href=\"12.pbp\">Twelve</a>"));
    Write(kPb0 + "ports/11.pbp", HtmlPage("<p>Port eleven</p>"));
    Write(kPb0 + "ports/12.pbp", HtmlPage("<!-- marina -->" + Lines(3) + "<a href=\"11.pbp\">Back</a>"));
  }
};

TEST(HtmlUrl, LoadUrlLowersAndMapsTheExtension)
{
  // This is a plain TEST without the HtmlView fixture, so it starts the service layer itself
  // before using a mailbox.
  lsvc_test::InitServiceLayer();
  // The path is lowered, an .htm or .html ending becomes .pbp, and a query or fragment is dropped.
  // A doubled ending collapses to one: x.htm.htm?q gives x.pbp.
  struct Case {
    const char *in, *out;
  } cases[] = {
      {"PB/Ports/Page12.HTML#top", "pb/ports/page12.pbp"},
      {"a.htm", "a.pbp"},
      {"Dir/B.pbp", "dir/b.pbp"},
      {"x.htm.htm?q", "x.pbp"},
  };
  Drain(M_HTML);
  for (const Case& c : cases) {
    T_HTML_vLoadURL(0, c.in, HTML_DEVICE_MMC1, "Marina Bay", TRUE);
    RTXCMSG* r = L_MBOX_Receive(M_HTML);
    ASSERT_NE(r, nullptr);
    MSG_HTML_LOAD_URL* m = (MSG_HTML_LOAD_URL*)r;
    EXPECT_EQ(m->header.Cmd, CMD_ID_HTML_LOAD_URL);
    EXPECT_STREQ(m->pURL, c.out);
    EXPECT_STREQ(m->pSearchComment, "Marina Bay");
    EXPECT_EQ(m->eDevice, HTML_DEVICE_MMC1);
    EXPECT_TRUE(m->bRelative);
    H_MEMORY_vFree(m->pURL);
    H_MEMORY_vFree(m->pSearchComment);
    H_MEMORY_vDumpMail(r);
  }
  char* u = T_HTML_psMakeURL("file", nullptr, HTML_DEVICE_MMC1, "vavudiziz/charts/pb/ports/12.pbp");
  EXPECT_STREQ(u, "file:///mnt/mmc1/vavudiziz/charts/pb/ports/12.pbp");
  H_MEMORY_vFree(u);
  u = T_HTML_psMakeURL(nullptr, nullptr, HTML_DEVICE_NET, "a/b");
  EXPECT_STREQ(u, "a/b");
  H_MEMORY_vFree(u);
}

TEST(HtmlUrl, LocalNamesResolveDotsAndRefuseOtherSchemes)
{
  const char* base = "file:///mnt/mmc0/vavudiziz/charts/pb/ports/12.pbp";
  // The base's directory has six parts, from mnt to ports. Five steps up leave /mnt, giving
  // /mnt/x; seven steps stop at the root, giving /etc/passwd. Resolving a name thus does not
  // confine it to the book; that is decided when a link is followed. An escaped space decodes, but
  // the escaped dots and slashes and the escaped NUL give null, as does a relative name without a
  // base.
  struct Case {
    const char *url, *base, *local;  // null local: no local name
  } cases[] = {
      {"./11.pbp", base, "/mnt/mmc0/vavudiziz/charts/pb/ports/11.pbp"},
      {"../index.pbp#top", base, "/mnt/mmc0/vavudiziz/charts/pb/index.pbp"},
      {"a/./b/../c.pbp?x=1", base, "/mnt/mmc0/vavudiziz/charts/pb/ports/a/c.pbp"},
      {"../../../../../../../etc/passwd", base, "/etc/passwd"},
      {"../../../../../x", base, "/mnt/x"},
      {"file:///mnt/mmc0/x/../y.pbp", nullptr, "/mnt/mmc0/y.pbp"},
      {"My%20Port.pbp", base, "/mnt/mmc0/vavudiziz/charts/pb/ports/My Port.pbp"},
      {"%2e%2e%2f%2e%2e%2fsecret", base, nullptr},
      {"a%00b.pbp", base, nullptr},
      {"http://example.com/a.pbp", base, nullptr},
      {"mailto:x@y", base, nullptr},
      {"11.pbp", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    char* l = HTWWWToLocal(c.url, c.base);
    if (c.local) {
      EXPECT_STREQ(l, c.local) << c.url;
    } else {
      EXPECT_EQ(l, nullptr) << c.url << " gave " << (l ? l : "");
    }
    free(l);
  }
  char* w = HTLocalToWWW("/mnt/mmc0/vavudiziz/charts/pb/index.pbp", "file");
  EXPECT_STREQ(w, "file:///mnt/mmc0/vavudiziz/charts/pb/index.pbp");
  free(w);
  EXPECT_TRUE(HTURL_isAbsolute("file:///a"));
  EXPECT_TRUE(HTURL_isAbsolute("http://a/b"));
  EXPECT_FALSE(HTURL_isAbsolute("../index.pbp"));
  EXPECT_FALSE(HTURL_isAbsolute("/mnt/mmc0/a.pbp"));
}

TEST_F(HtmlView, FileCallbacksReadLittleEndianWordsAndBlocks)
{
  // Read in turn as a byte, a little-endian word and a little-endian long: 34 gives 0x34, 02 01
  // gives 0x0102 and 78 56 34 12 gives 0x12345678. That is 1 + 2 + 4 = 7 bytes, which leaves AA
  // for the block read.
  Write("/mnt/mmc0/f.bin", std::string("\x34\x02\x01\x78\x56\x34\x12\xAA", 8));
  ht_file f{};
  ASSERT_EQ(pb_fileopen(&f, "/mnt/mmc0/f.bin"), 0);
  EXPECT_TRUE(f.start);
  EXPECT_EQ(pb_readbyte(&f), 0x34);
  EXPECT_FALSE(f.start);
  EXPECT_EQ(pb_readword(&f), 0x0102) << "the word read, not a flag";
  EXPECT_EQ(pb_readlong(&f), 0x12345678u);
  EXPECT_EQ(f.offset, 7);
  U8 buf[8] = {};
  U32 n = sizeof buf;
  EXPECT_TRUE(pb_readblock(&f, buf, &n));
  EXPECT_EQ(n, 1u);
  EXPECT_EQ(buf[0], 0xAA);
  EXPECT_EQ(pb_readword(&f), 0) << "past the end";
  EXPECT_EQ(pb_fileclose(&f), 0);
  EXPECT_EQ(pb_fileclose(&f), -1);
  // The stale values show that a failed open still resets the offset and both flags.
  ht_file g{.fileid = nullptr, .start = TRUE, .end = TRUE, .offset = 9};
  EXPECT_EQ(pb_fileopen(&g, "/mnt/mmc0/missing.bin"), -1);
  EXPECT_EQ(g.offset, 0);
  EXPECT_FALSE(g.start);
  EXPECT_FALSE(g.end);
}

TEST_F(HtmlView, TheHomePageComesFromTheFirstSlotWithABook)
{
  Write(kPb0 + "index.pbp", HtmlPage("<p>Card zero</p>"));
  Write(kPb1 + "index.pbp", HtmlPage("<p>Card one</p>"));
  Run(true, true);
  EXPECT_TRUE(U32Item("IPPB"));
  EXPECT_EQ(Url(), "file://" + kPb0 + "index.pbp");
  EXPECT_TRUE(B()->bActiveBitmapValid);
  EXPECT_FALSE(B()->bHomeEnable) << "the top page";
  SetBool("CSD0", false);
  Pump();
  EXPECT_EQ(Url(), "file://" + kPb1 + "index.pbp") << "removing card 0 reloads from slot 1";
  // The book is removed first, then the card setting goes off and on, so that the view looks at
  // slot 1 again and finds nothing.
  card_tree::Clear("/mnt/mmc1");
  SetBool("CSD1", false);
  SetBool("CSD1", true);
  Pump();
  EXPECT_FALSE(U32Item("IPPB")) << "no card holds a book";
}

TEST_F(HtmlView, NumberedPagesEnableTheirNeighboursAndHome)
{
  PortBook();
  Run(true);
  Load("file://" + kPb0 + "ports/12.pbp");
  EXPECT_EQ(Url(), "file://" + kPb0 + "ports/12.pbp");
  EXPECT_TRUE(B()->bPrevEnable);
  EXPECT_FALSE(B()->bNextEnable);
  EXPECT_TRUE(B()->bHomeEnable);
  // From no focus, west starts at next (disabled) and lands on home, then previous.
  Key(KEY_BIT_CURSOR, KEY_DOWN, CURSOR_WEST);
  EXPECT_EQ(B()->eLinkState, LINK_STATE_HOME);
  Key(KEY_BIT_CURSOR, KEY_DOWN, CURSOR_WEST);
  EXPECT_EQ(B()->eLinkState, LINK_STATE_PREVIOUS);
  Key(KEY_BIT_GOTO, KEY_DOWN);
  // The button posts a name relative to the current page; the load resolves it against that page's
  // URL, so ports/12.pbp leads to ports/11.pbp.
  EXPECT_EQ(NextLoad(), "./11.pbp");
  EXPECT_EQ(Url(), "file://" + kPb0 + "ports/11.pbp");
  EXPECT_FALSE(B()->bPrevEnable) << "no 10.pbp";
  EXPECT_TRUE(B()->bNextEnable);
}

TEST_F(HtmlView, HomeClimbsFromAnIndexAndStaysBesideANumberedPage)
{
  PortBook();
  Run(true);
  struct Case {
    const char* page;
    const char* home;
  } cases[] = {{"ports/index.pbp", "../index.pbp"}, {"ports/11.pbp", "./index.pbp"}};
  for (const Case& c : cases) {
    Load("file://" + kPb0 + c.page);
    // The focus is set directly, so the test does not depend on how the cursor walks the buttons.
    B()->eLinkState = LINK_STATE_HOME;
    Key(KEY_BIT_GOTO, KEY_DOWN);
    EXPECT_EQ(NextLoad(), c.home) << c.page;
  }
}

TEST_F(HtmlView, LinksOutsideTheCardsBookGiveTheBadClickAndThePageStays)
{
  Write(kPb0 + "index.pbp", HtmlPage("<a href=\"x\">x</a>"));
  Write(kPb0 + "ports/12.pbp", HtmlPage("<p>twelve</p>"));
  // The other card's index and the secret file really exist, so a refusal of them cannot come from
  // a missing file.
  Write(kPb1 + "index.pbp", HtmlPage("<p>other card</p>"));
  Write("/mnt/mmc0/secret.txt", "secret");
  Run(true);
  // Both followed forms name ports/12.pbp. The second shows that ".." is accepted as long as the
  // resolved path stays inside the book.
  struct Case {
    const char* href;
    bool followed;
  } cases[] = {
      {"ports/12.pbp", true},
      {"./ports/../ports/12.pbp", true},
      {"../secret.txt", false},
      {"../../../../etc/passwd", false},
      {"file:///etc/passwd", false},
      {"file:///mnt/mmc1/vavudiziz/charts/pb/index.pbp", false},
      {"%2e%2e/secret.txt", false},
      {"http://example.com/a.pbp", false},
      {"/mnt/mmc0/secret.txt", false},
  };
  for (const Case& c : cases) {
    Write(kPb0 + "index.pbp", HtmlPage(std::string("<a href=\"") + c.href + "\">go</a>"));
    Load("file://" + kPb0 + "index.pbp");
    Key(KEY_BIT_CURSOR, KEY_DOWN, CURSOR_EAST);
    ASSERT_EQ(B()->eLinkState, LINK_STATE_HYPERLINK) << c.href;
    Clicks();
    Key(KEY_BIT_GOTO, KEY_DOWN);
    // NextLoad also handles the load it returns, so the URL checked below is already the new page;
    // for a refused link nothing was posted.
    const std::string posted = NextLoad();
    EXPECT_EQ(!posted.empty(), c.followed) << c.href;
    EXPECT_EQ(Signalled(SEMA_KEYCLICK_BAD), !c.followed) << c.href;
    EXPECT_EQ(Url(), "file://" + kPb0 + (c.followed ? "ports/12.pbp" : "index.pbp")) << c.href;
  }
}

TEST_F(HtmlView, ScrollingStepsNineteenPixelsAndClicksBadAtEitherEnd)
{
  Write(kPb0 + "index.pbp", HtmlPage(Lines(60)));
  Run(true);
  const HTK_PAGE_DETAILS& d = B()->PageInfo.details;
  ASSERT_GT(d.s32DocumentHeight, d.s32WindowHeight);
  // The greatest scroll offset, at which the end of the document sits at the bottom of the window.
  const S32 max = d.s32DocumentHeight - d.s32WindowHeight;
  Clicks();
  Key(KEY_BIT_CURSOR, KEY_DOWN, CURSOR_NORTH);
  EXPECT_TRUE(Signalled(SEMA_KEYCLICK_BAD)) << "at the top";
  Key(KEY_BIT_CURSOR, KEY_DOWN, CURSOR_SOUTH, 2);
  EXPECT_EQ(B()->StartPos.y, 19);
  EXPECT_EQ(B()->eScrollState, SCROLL_STATE_DOWN);
  Key(KEY_BIT_CURSOR, KEY_UP);
  EXPECT_EQ(B()->eScrollState, SCROLL_STATE_NONE);
  for (int i = 0; i < 200 && B()->StartPos.y < max; i++) Key(KEY_BIT_ZOOM_OUT, KEY_DOWN);
  EXPECT_EQ(B()->StartPos.y, max) << "page down stops at the end";
  Clicks();
  Key(KEY_BIT_CURSOR, KEY_DOWN, CURSOR_SOUTH, 2);
  EXPECT_TRUE(Signalled(SEMA_KEYCLICK_BAD)) << "at the bottom";
  EXPECT_EQ(B()->StartPos.y, max);
  Key(KEY_BIT_ZOOM_IN, KEY_DOWN);
  // Paging moves by the window height less one 19-pixel step, so a strip of 19 pixels stays in
  // view. A window 400 high would move by 381.
  EXPECT_EQ(B()->StartPos.y, max - (d.s32WindowHeight - 19));
  SetU32("SPAL", 3);
  Pump();
  EXPECT_EQ(B()->StartPos.y, 0) << "a palette change reloads from the top";
}

TEST_F(HtmlView, ASearchCommentPositionsThePage)
{
  Write(kPb0 + "index.pbp", HtmlPage(Lines(30) + "<!-- Marina Bay -->" + Lines(30)));
  Run(true);
  // The comment is matched without regard to case: "marina bay" finds "Marina Bay" after the first
  // 30 lines, so the page opens scrolled down.
  Load("file://" + kPb0 + "index.pbp", "marina bay");
  EXPECT_GT(B()->StartPos.y, 0);
  Load("file://" + kPb0 + "index.pbp", "no such marina");
  EXPECT_EQ(B()->StartPos.y, 0);
}

TEST_F(HtmlView, BadPagesFailOrAreBoundedAndTheOldPictureStays)
{
  Write(kPb0 + "index.pbp", HtmlPage("<p>Top</p>"));
  Write(kPb0 + "ports/index.pbp", HtmlPage("<p>Ports</p>"));
  Run(true);
  const std::string top = "file://" + kPb0 + "index.pbp";
  std::string many;
  for (int i = 0; i < 700; i++) many += "<a href=\"" + std::to_string(i) + ".pbp\">L" + std::to_string(i) + "</a> ";
  // Faulty markup and stray bytes are still laid out, and the links kept stop at HTK_MAX_LINKS. A
  // page above HTK_MAX_PAGE_BYTES is refused outright. The binary case gives its length, 7,
  // because its first byte is a NUL that would otherwise end the string.
  struct Case {
    const char* name;
    std::string bytes;
    bool shown;
  } cases[] = {
      {"malformed", "<html><body><p>Open <a href=<<<b>unclosed <table><tr><td>cell", true},
      {"binary", std::string("\x00\xFF\x01<\x80\x90>", 7) + "text", true},
      {"too many links", HtmlPage(many), true},
      {"huge", std::string(HTK_MAX_PAGE_BYTES + 10, 'a'), false},
  };
  for (const Case& c : cases) {
    Write(kPb0 + "ports/bad.pbp", c.bytes);
    // The cases share the name bad.pbp, so the top page is loaded in between; otherwise a refused
    // load could not be told from the page of the case before.
    Load(top);
    Load("file://" + kPb0 + "ports/bad.pbp");
    EXPECT_EQ(Url(), c.shown ? "file://" + kPb0 + "ports/bad.pbp" : top) << c.name;
    EXPECT_LE(B()->PageInfo.links.size(), (size_t)HTK_MAX_LINKS) << c.name;
  }
  EXPECT_EQ(B()->PageInfo.links.size(), 0u) << "the shown page's layout stays";

  // A card pulled before the load: the old page stays.
  Load(top);
  Load("file://" + kPb0 + "ports/gone.pbp");
  EXPECT_EQ(Url(), top);
  EXPECT_TRUE(B()->bActiveBitmapValid);
}

TEST_F(HtmlView, AnEmptyPageFallsBackToTheIndexOnce)
{
  Write(kPb0 + "index.pbp", HtmlPage("<p>Top</p>"));
  Write(kPb0 + "ports/index.pbp", HtmlPage("<p>Ports</p>"));
  // ports/a gets no index of its own, so the fallback from x.pbp has to reach ports/index.pbp.
  Write(kPb0 + "ports/a/x.pbp", HtmlPage("<p>x</p>"));
  Write(kPb0 + "ports/a/empty.pbp", "<html><head><title>t</title></head></html>");
  Run(true);
  const std::string x = "file://" + kPb0 + "ports/a/x.pbp";
  Load(x);
  // Posted without Load, which would discard the number of loads that Pump returns.
  T_HTML_vLoadURL(0, ("file://" + kPb0 + "ports/a/empty.pbp").c_str(), HTML_DEVICE_MMC0, nullptr, FALSE);
  EXPECT_EQ(Pump(), 2) << "the load and its fallback";
  EXPECT_EQ(Url(), "file://" + kPb0 + "ports/index.pbp") << "the index above the current page";
  // A fallback that is empty too is not replaced again.
  Write(kPb0 + "ports/index.pbp", "");
  Load(x);
  T_HTML_vLoadURL(0, ("file://" + kPb0 + "ports/a/empty.pbp").c_str(), HTML_DEVICE_MMC0, nullptr, FALSE);
  EXPECT_EQ(Pump(), 2) << "one fallback, no loop";
  EXPECT_EQ(Url(), x);
}

TEST_F(HtmlView, KeysAreHeldOnlyInThePilotBookWindow)
{
  Write(kPb0 + "index.pbp", HtmlPage("<p>Top</p>"));
  Drain(M_KEYB);
  Run(true);
  // Leaves the window and comes back. The key mail this causes is drained below, so that the next
  // message must be the one caused by the view change.
  SetU32("CVAS", SPLIT_LEFT_WINDOW);
  SetU32("CVAS", SPLIT_RIGHT_WINDOW);
  Pump();
  Drain(M_KEYB);
  SetU32("CVEW", BIRDS_EYE_VIEW_PRIORITY);
  Pump();
  RTXCMSG* r = L_MBOX_Receive(M_KEYB);
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(((GENERIC_MESSAGE*)r)->Cmd, CMD_ID_UNREGISTER_FOR_KEYS);
  EXPECT_EQ(((MSG_UNREGISTER_FOR_KEYS*)r)->keys, (U32)(KEY_BIT_GOTO | KEY_BIT_ZOOM_IN | KEY_BIT_ZOOM_OUT | KEY_BIT_CURSOR));
  H_MEMORY_vDumpMail(r);
  const S32 y = B()->StartPos.y;
  Key(KEY_BIT_CURSOR, KEY_DOWN, CURSOR_SOUTH);
  EXPECT_EQ(B()->StartPos.y, y) << "keys are ignored in another view";
  SetU32("CVEW", CHART_PLUS_PILOT_BOOK_VIEW_PRIORITY);
  Pump();
  std::vector<CMD_ID> mail = Drain(M_KEYB);
  EXPECT_EQ(std::count(mail.begin(), mail.end(), CMD_ID_REGISTER_FOR_KEYS), 3);
}

TEST_F(HtmlView, GoldenPageInThePilotBookWindow)
{
  Write(kPb0 + "index.pbp",
        HtmlPage("<h1>Harbour of Ornax</h1><p>Approach from the <b>north</b> and keep the red buoys to starboard.</p>"
             "<p><a href=\"ports/11.pbp\">Fuel dock</a> and <a href=\"ports/12.pbp\">Marina</a></p>" +
             Lines(40)));
  G_ICON_vSetIconPalette(&gCOLOR_pcolColorTable[80]);
  Run(true);
  Key(KEY_BIT_CURSOR, KEY_DOWN, CURSOR_EAST);
  Key(KEY_BIT_CURSOR, KEY_DOWN, CURSOR_SOUTH, 2);
  BITMAP* screen = G_BUFFERS_pCreateFullScreenBitmap();
  G_BMP_vSet(screen, 0);
  WINDOW_SPECIFICATION ws{};
  ws.currentLayer = CHART_PLUS_PILOT_BOOK_VIEW_PRIORITY;
  ws.activeWindow = ws.drawWindowType = SPLIT_RIGHT_WINDOW;
  const S32 w = B()->s32ScreenBitmapWidth;
  // The window is as wide as the page bitmap and ends at the right edge, column 799: a width of
  // 400 would clip to columns 400 to 799. The top is the larger number, as y counts upwards.
  ws.drawWindow = WINDOW_LOCATION{.s32ClipLeft = 800 - w, .s32ClipTop = 479, .s32ClipRight = 799, .s32ClipBottom = 0};
  T_HTML_vDrawHtmlView(screen, &ws);
  EXPECT_TRUE(GOLDEN_Matches(screen, "pilot_book_page"));
  G_BUFFERS_vFreeFullScreenBitmap(screen);
}

}  // namespace
