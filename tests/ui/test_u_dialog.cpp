// Dialog toolkit: word wrapping in the three language modes, dialog and bar sizes read back
// from the drawn page, message blocks, and the fatal box justification.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "canvas.h"
#include "text_env.h"
#include "g_color.h"
#include "hp_path.h"
#include "u_dialog.h"
#include "temp_dir.h"

static ::testing::Environment* const s_uDialogEnv = ::testing::AddGlobalTestEnvironment(new TextEnvironment);

namespace {

const FONT_DEF* Bold17() { return myriad_pro_bold_size17_font_def_ptr; }

U32 CharSum(const char* s)
{
  U32 w = 0;
  for (; *s; s++) w += G_FONTS_u32GetWidth(Bold17(), (U8)*s);
  return w;
}

std::string Line(const LINEOFTEXT& l) { return std::string(l.pcStartOfText, l.u8NumberOfCharsInLine); }

const COLOR kBackground = 0x1234;

// Bounding box of everything drawn: {left, bottom, width, height}; width 0 when nothing.
struct Box {
  int x, y, w, h;
};
Box Drawn(const Canvas& c)
{
  int l = 1 << 30, b = 1 << 30, r = -1, t = -1;
  for (PIXEL y = 0; y < c.bmp->pixels_high; y++)
    for (PIXEL x = 0; x < c.bmp->pixels_wide; x++)
      if (c.at(x, y) != kBackground) l = std::min(l, x), r = std::max(r, x), b = std::min(b, y), t = std::max(t, y);
  if (r < 0) return {0, 0, 0, 0};
  return {l, b, r - l + 1, t - b + 1};
}

}  // namespace

// ---- wrapping ----

TEST(DialogWrap, WordsFillLinesAndLeadingSpacesMoveNowhere)
{
  LINEOFTEXT lines[MAX_LINES_OF_TEXT];
  EXPECT_EQ(U_DIALOG_u16ExtractTextIntoLines("", lines, Bold17(), 300, FALSE), 0);
  EXPECT_EQ(U_DIALOG_u16ExtractTextIntoLines(nullptr, lines, Bold17(), 300, FALSE), 0);

  const char* text = "one two three";
  ASSERT_EQ(U_DIALOG_u16ExtractTextIntoLines(text, lines, Bold17(), 1000, FALSE), 1);
  EXPECT_EQ(Line(lines[0]), text);
  EXPECT_EQ(lines[0].u16WidthOfLine, CharSum(text) - 1);
  EXPECT_FALSE(lines[0].bIndent);

  // exactly "one two" wide: the line is still joined, " three" starts the next without its space
  const U32 w = CharSum("one two");
  ASSERT_EQ(U_DIALOG_u16ExtractTextIntoLines(text, lines, Bold17(), (U16)w, TRUE), 2);
  EXPECT_EQ(Line(lines[0]), "one two");
  EXPECT_EQ(Line(lines[1]), "three");
  EXPECT_EQ(lines[1].pcStartOfText, text + 8);
  EXPECT_TRUE(lines[1].bIndent);
}

TEST(DialogWrap, BackslashNEndsALineOnlyAtTheEndOfAWord)
{
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"abc\\n def", {"abc", "def"}},
      {"abc\\n", {"abc"}},
      {"a\\nb c", {"a\\nb c"}},
      {"x\\n\\n y", {"x\\n", "y"}},
      {"x\\n    y", {"x", "y"}},
  };
  for (const Case& c : cases) {
    LINEOFTEXT lines[MAX_LINES_OF_TEXT];
    const U16 n = U_DIALOG_u16ExtractTextIntoLines(c.text, lines, Bold17(), 1000, FALSE);
    ASSERT_EQ(n, c.lines.size()) << c.text;
    for (U16 k = 0; k < n; k++) EXPECT_EQ(Line(lines[k]), c.lines[k]) << c.text;
  }
  LINEOFTEXT lines[MAX_LINES_OF_TEXT];
  U_DIALOG_u16ExtractTextIntoLines("abc\\n def", lines, Bold17(), 1000, FALSE);
  EXPECT_EQ(lines[0].u16WidthOfLine, CharSum("abc") - 1);  // the two characters do not count
}

TEST(DialogWrap, WordWiderThanTheLineIsCutOneCharacterShortOfWhatFits)
{
  const U32 w = CharSum("WWWW");  // exactly four fit
  LINEOFTEXT lines[MAX_LINES_OF_TEXT];
  const U16 n = U_DIALOG_u16ExtractTextIntoLines("WWWWWWWWWW", lines, Bold17(), (U16)w, FALSE);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(Line(lines[0]), "WWW");
  EXPECT_EQ(Line(lines[1]), "WWW");
  EXPECT_EQ(Line(lines[2]), "WWWW");  // the rest fills a line exactly
  EXPECT_EQ(lines[0].u16WidthOfLine, w);
  ASSERT_EQ(U_DIALOG_u16ExtractTextIntoLines("WWWWWWWWW", lines, Bold17(), (U16)w, FALSE), 3);
  EXPECT_EQ(Line(lines[2]), "WWW");
  // a word exactly as wide as the line fills it whole
  ASSERT_EQ(U_DIALOG_u16ExtractTextIntoLines("WWWW ab", lines, Bold17(), (U16)w, FALSE), 2);
  EXPECT_EQ(Line(lines[0]), "WWWW");
}

TEST(DialogWrap, NoLineIsWiderThanAskedWhateverTheText)
{
  const char* texts[] = {"ab WWWWWWWWWWWWWWWWWWWW cd", "a WWWW b", "   leading spaces and   gaps   ",
                         "iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii x"};
  for (const char* t : texts)
    for (U16 width : {30, 57, 80, 200}) {
      LINEOFTEXT lines[MAX_LINES_OF_TEXT];
      const U16 n = U_DIALOG_u16ExtractTextIntoLines(t, lines, Bold17(), width, FALSE);
      for (U16 k = 0; k < n; k++) {
        EXPECT_LE(lines[k].u16WidthOfLine, width) << t << " @" << width;
        EXPECT_GE(lines[k].pcStartOfText, t);
        EXPECT_LE(lines[k].pcStartOfText + lines[k].u8NumberOfCharsInLine, t + strlen(t));
      }
    }
}

TEST(DialogWrap, BadInputEndsWithinTwentyLinesOf255Bytes)
{
  LINEOFTEXT lines[MAX_LINES_OF_TEXT];
  std::string many;
  for (int i = 0; i < 40; i++) many += "w\\n ";
  EXPECT_EQ(U_DIALOG_u16ExtractTextIntoLines(many.c_str(), lines, Bold17(), 500, FALSE), 20);
  // a glyph wider than the line still advances: one character per line
  EXPECT_EQ(U_DIALOG_u16ExtractTextIntoLines("WWW", lines, Bold17(), 0, FALSE), 3);
  std::string longLine(2000, 'i');
  const U16 n = U_DIALOG_u16ExtractTextIntoLines(longLine.c_str(), lines, Bold17(), 65535, FALSE);
  EXPECT_EQ(n, 8);
  for (U16 k = 0; k < n; k++) EXPECT_LE(lines[k].u8NumberOfCharsInLine, 255);
}

TEST(DialogWrap, SixteenBitTexts)
{
  NarrowAfter restore;
  // English in 16-bit form: word rules, positions and lengths in two-byte units
  TEXT_vSetLanguage(LANGUAGE_ENGLISH_UNICODE);
  const std::string wide = TEXT_Wide({'o', 'n', 'e', ' ', 't', 'w', 'o'});
  LINEOFTEXT lines[MAX_LINES_OF_TEXT];
  ASSERT_EQ(U_DIALOG_u16ExtractTextIntoLines(wide.c_str(), lines, Bold17(), (U16)CharSum("one tw"), FALSE), 2);
  EXPECT_EQ(lines[0].pcStartOfText, wide.c_str());
  EXPECT_EQ(lines[0].u8NumberOfCharsInLine, 6);
  EXPECT_EQ(lines[0].u16WidthOfLine, CharSum("one") - 2);
  EXPECT_EQ(lines[1].pcStartOfText, wide.c_str() + 8);
  EXPECT_EQ(lines[1].u8NumberOfCharsInLine, 6);
  // languages without spaces: character by character, never wider than asked
  TEXT_vSetLanguage(LANGUAGE_JAPANESE);
  const std::string kana = TEXT_Wide({0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA, 0x30AB, 0x30AD, 0x30AF});
  const U16 n = U_DIALOG_u16ExtractTextIntoLines(kana.c_str(), lines, arialuni_size17_font_def_ptr, 60, FALSE);
  ASSERT_GE(n, 2);
  U32 chars = 0;
  for (U16 k = 0; k < n; k++) {
    EXPECT_EQ(lines[k].u8NumberOfCharsInLine % 2, 0);
    EXPECT_LE(lines[k].u16WidthOfLine, 60);
    chars += lines[k].u8NumberOfCharsInLine / 2;
  }
  EXPECT_EQ(chars, 8u);
}

// ---- sizes of what is drawn ----

TEST(DialogSizes, MessageHeightsTitlesAndTrailers)
{
  LINEOFTEXT lines[MAX_LINES_OF_TEXT];
  const U16 two = U_DIALOG_u16ExtractTextIntoLines("first\\n second", lines, Bold17(), 300, FALSE);
  ASSERT_EQ(two, 2);
  struct Case {
    BOOLEAN yes;
    U16 n;
    const char* title;
    BOOLEAN trailer;
    int height;
  };
  const Case cases[] = {
      {TRUE, 1, nullptr, FALSE, 96},        // one-line confirmation: message height 80
      {FALSE, 2, nullptr, FALSE, 128},      // two lines without choices
      {FALSE, 0, nullptr, FALSE, 96},
      {TRUE, 1, "Title", FALSE, 96 + 39},   // a title adds 39
      {TRUE, 1, "Title", TRUE, 96 + 78},    // a trailer another 39
  };
  for (const Case& c : cases) {
    Canvas page(800, 480, kBackground);
    U_DIALOG_vDrawGenericDialog(page.bmp, c.title, lines, 420, Bold17(), "No", "Yes", JUSTIFICATION_CENTER,
                                JUSTIFICATION_CENTER, FALSE, c.yes, c.n, c.trailer, 0, 0, 0);
    const Box b = Drawn(page);
    EXPECT_EQ(b.h, c.height) << c.n << (c.title ? " titled" : "");
    EXPECT_EQ(b.w, 420);
    EXPECT_EQ(b.x, (800 - 420) / 2);
    EXPECT_EQ(b.y, (480 - c.height) / 2);
  }
  // lines beyond two add 34 each
  std::string text;
  for (int i = 0; i < 5; i++) text += "line\\n ";
  const U16 five = U_DIALOG_u16ExtractTextIntoLines(text.c_str(), lines, Bold17(), 300, FALSE);
  ASSERT_EQ(five, 5);
  for (U16 n : {3, 4, 5}) {
    Canvas page(800, 480, kBackground);
    U_DIALOG_vDrawGenericDialog(page.bmp, nullptr, lines, 420, Bold17(), nullptr, nullptr, JUSTIFICATION_CENTER,
                                JUSTIFICATION_TOP, FALSE, FALSE, n, FALSE, 0, 0, 0);
    EXPECT_EQ(Drawn(page).h, 34 * n + 49 + 16);
    EXPECT_EQ(Drawn(page).y + Drawn(page).h, 480);  // top justified
  }
}

TEST(DialogSizes, WideTextMakesTheStandard420Box)
{
  std::string text = "wide";
  while (G_STRING_u32GetWidth(Bold17(), text.c_str()) < 500) text += " words";
  Canvas page(800, 480, kBackground);
  U_DIALOG_vDrawDialog(page.bmp, text.c_str(), Bold17(), nullptr, nullptr, JUSTIFICATION_CENTER, JUSTIFICATION_CENTER);
  EXPECT_EQ(Drawn(page).w, 420);
  Canvas narrow(800, 480, kBackground);
  U_DIALOG_vDrawDialog(narrow.bmp, "Saved", Bold17(), nullptr, nullptr, JUSTIFICATION_CENTER, JUSTIFICATION_BOTTOM);
  EXPECT_EQ(Drawn(narrow).w, (int)G_STRING_u32GetWidth(Bold17(), "Saved") + 94);
  EXPECT_EQ(Drawn(narrow).y, 0);
}

TEST(DialogSizes, AlarmAndNotificationBars)
{
  struct Case {
    int lines;
    int height;
  };
  for (const Case& c : {Case{1, 34}, Case{2, 80}, Case{3, 114}}) {
    std::string text;
    for (int i = 0; i < c.lines; i++) text += "Alarm\\n ";
    Canvas alarm(800, 480, kBackground);
    U_DIALOG_vDrawDialogAlarm(alarm.bmp, text.c_str());
    const Box a = Drawn(alarm);
    EXPECT_EQ(a.h, c.height + 1) << c.lines;  // the top edge line sits on the box
    EXPECT_EQ(a.y + a.h, 480 - 1 + 1);
    EXPECT_EQ(a.w, 800);
    Canvas bar(800, 480, kBackground);
    U_DIALOG_vDrawDialogGenericNotification(bar.bmp, text.c_str());
    EXPECT_EQ(Drawn(bar).y, 0);
    EXPECT_EQ(Drawn(bar).h, c.height + 1) << c.lines;
  }
}

TEST(DialogSizes, NotificationWithIconCutsLongTextWithEllipsis)
{
  std::string text = "Message from a very talkative friend";
  while (G_STRING_u32GetWidth(Bold17(), text.c_str()) < 1200) text += " who goes on";
  Canvas bar(800, 480, kBackground);
  U_DIALOG_vDrawDialogGenericNotificationWithIcon(bar.bmp, text.c_str(), ICON_NORMAL_MESSAGE);
  const Box b = Drawn(bar);
  EXPECT_EQ(b.h, 35);  // always one line
  // the text stays inside the bar: nothing white beyond its right end
  for (int y = 0; y < 34; y++) EXPECT_NE(bar.at(799, y), 0xFFFF);
}

TEST(DialogBlocks, TopJustifiedBlockHangsFromTheAnchor)
{
  const FONT_DEF* f = Bold17();
  const U32 between = 30 - G_FONTS_u32GetHeight(f);
  Canvas page(800, 480, kBackground);
  const POINT anchor = {100, 300};
  const U32 h = U_DIALOG_u32DrawMessageBlock(page.bmp, "first\\n second", f, between, JUSTIFICATION_LEFT,
                                             JUSTIFICATION_TOP, &anchor, 200, 0x0000, 0xFFFF);
  EXPECT_EQ(h, 62u);
  const Box b = Drawn(page);
  EXPECT_EQ(b.y + b.h - 1, 300);
  EXPECT_EQ(b.h, 62);
  EXPECT_EQ(b.x, 100);
  EXPECT_EQ(b.w, 200);
}

TEST(DialogBlocks, WidestWord)
{
  const FONT_DEF* f = Bold17();
  EXPECT_EQ(U_DIALOG_u32GetMaxWordLength("   a  bc ", f), CharSum("bc"));
  EXPECT_EQ(U_DIALOG_u32GetMaxWordLength("", f), 0u);
  EXPECT_EQ(U_DIALOG_u32GetMaxWordLength("    ", f), 0u);
}

TEST(DialogBlocksDeathTest, BadBoxJustificationFromCodeIsFatal)
{
  const test_support::TempDir dir("ornax-dialog");
  ASSERT_FALSE(dir.path().empty());
  setenv("KORVEL_CWD", dir.c_str(), 1);
  HP_SetRoot(dir.c_str());
  Canvas page(100, 100, kBackground);
  const POINT anchor = {0, 50};
  EXPECT_EXIT(U_DIALOG_u32DrawMessageBlock(page.bmp, "x", Bold17(), 2, JUSTIFICATION_LEFT, JUSTIFICATION_LEFT, &anchor,
                                           50, 0, 0xFFFF),
              ::testing::ExitedWithCode(10), "");
}

TEST(DialogSizes, ShortButWideMessageTitleIsNotReadPastItsEnd)
{
  // twelve wide letters pass the 211-pixel limit in fewer than 17 bytes; the exact-size copy
  // lets the sanitizer see any read beyond the title
  const std::string text = "WWWWWWWWWWWW";
  std::vector<char> title(text.begin(), text.end());
  title.push_back(0);
  ASSERT_GE(G_STRING_u32GetWidth(myriad_pro_bold_size19_font_def_ptr, title.data()), 211u);
  LINEOFTEXT lines[MAX_LINES_OF_TEXT];
  const U16 n = U_DIALOG_u16ExtractTextIntoLines("See you there", lines, Bold17(), 326, FALSE);
  Canvas page(800, 480, kBackground);
  U_DIALOG_vDrawTextMsgPopup(page.bmp, title.data(), lines, (U8)n, Bold17(), 3, 1, 0);
  EXPECT_EQ(Drawn(page).w, 420);
}
