// Lake-map post-rotation pass over the generated card: the drawing calls are recorded.
#include "TvmPostRotation.h"
#include "TvmLabels.h"
#include "TvmObjects.h"
#include "lakecard_fixture.h"

using namespace cl_test;

namespace {

// Puts recorders in place of the pass's two drawing hooks, so each test can run the pass at a
// chosen scale and then ask which texts and bitmaps came out. The recorders append to one shared
// list in drawing order, which lets a test check what follows what. Run empties the list first, so
// a check sees the last run alone; a test that calls a drawing function directly has to empty it
// itself.
struct Call {
  std::string what;  // "text" or "bitmap"
  std::string arg;   // the text, or the bitmap's file name
  int x, y, angle, size, colour, halo;
};
std::vector<Call> g_calls;

int RecordText(void*, const char* text, int length, int x, int y, int angle, int size, int colour, int halo)
{
  g_calls.push_back({"text", std::string(text, (size_t)length), x, y, angle, size, colour, halo});
  return 1;
}

int RecordBitmap(void*, const char* path, int x, int y, int percent)
{
  // Only the part after the last slash is kept, so the checks do not depend on the card's
  // directory; a path without a slash is kept whole.
  const char* slash = strrchr(path, '/');
  // The percent goes into the size field, and the fields a bitmap lacks are 0.
  g_calls.push_back({"bitmap", slash ? slash + 1 : path, x, y, 0, percent, 0, 0});
  return 1;
}

class Post : public Card {
 protected:
  void SetUp() override
  {
    Card::SetUp();
    ASSERT_NE(0, Open(LakeCard("plain")));
    ClPostDraw = {RecordText, RecordBitmap};
    g_calls.clear();
    DisplayContourText = 1;
  }
  void TearDown() override
  {
    ClPostDraw = {nullptr, nullptr};
    Card::TearDown();
  }
  int Run(double scale, int lines = 0, CL_ABORT_CALLBACK cb = nullptr)
  {
    g_calls.clear();
    return TVMPostRotationProcessing(nullptr, 1000, 1000, lakecard::kLakeE, lakecard::kLakeN, scale, 0, 0, 1, lines,
                                     0, 0, 0, 0, cb, 0);
  }
  static std::vector<std::string> Drawn(const std::string& what)
  {
    std::vector<std::string> out;
    for (const Call& c : g_calls)
      if (c.what == what) out.push_back(c.arg);
    return out;
  }
  static bool Has(const std::string& what, const std::string& arg)
  {
    for (const Call& c : g_calls)
      if (c.what == what && c.arg == arg) return true;
    return false;
  }
};

}  // namespace

TEST_F(Post, ContourLabelsOnlyWhenAsked)
{
  ASSERT_EQ(1, Run(1, 0));
  EXPECT_FALSE(Has("text", "10"));
  ASSERT_EQ(1, Run(1, 1));
  EXPECT_TRUE(Has("text", "10"));
  EXPECT_TRUE(Has("text", "15"));  // its "!" lets it stand beside the label of 10
  EXPECT_TRUE(Has("text", "20"));
  for (const Call& c : g_calls)
    if (c.arg == "10") {
      EXPECT_EQ(300, c.angle);
    }
  ASSERT_EQ(1, Run(5, 1));  // not below MAX_CONTOURTEXT_SCALE
  EXPECT_FALSE(Has("text", "10"));
}

TEST_F(Post, SymbolsTextsAndNamesByScale)
{
  ASSERT_EQ(1, Run(1));
  EXPECT_TRUE(Has("bitmap", "mn5.bmp"));
  EXPECT_TRUE(Has("text", "Marina dock"));
  ASSERT_EQ(1, Run(10));  // exactly 10 m/px: chart texts, no symbols, no lake names
  EXPECT_TRUE(Has("text", "Marina dock"));
  EXPECT_TRUE(Drawn("bitmap").size() <= 1u);  // at most the shield
  EXPECT_FALSE(Has("bitmap", "mn5.bmp"));
  EXPECT_FALSE(Has("text", "BOWL LAKE"));
  MIN_CITY_TEXT_SCALE = 1000;
  ASSERT_EQ(1, Run(60));  // lake names need population 14
  EXPECT_TRUE(Has("text", "BOWL LAKE"));
  EXPECT_FALSE(Has("text", "Marina dock"));
  // One m/px more lifts the needed population from 14 to 17, so BOWL LAKE's own figure is at least
  // 14 and below 17.
  ASSERT_EQ(1, Run(61));  // 11 x 11 / 7 = 17
  EXPECT_FALSE(Has("text", "BOWL LAKE"));
  MIN_CITY_TEXT_SCALE = 20;
  MIN_LAKENAME_TEXT_SCALE = 1000;
  ASSERT_EQ(1, Run(60));
  EXPECT_TRUE(Has("text", "Tarnvale"));
  EXPECT_EQ(2, MinPopulation);  // 100 / 50
}

TEST_F(Post, ShieldBitmapThenWhiteText)
{
  ASSERT_EQ(1, Run(1));
  // Starts as the list's size, so a missing shield, or one drawn last with no text after it, fails
  // the range check below.
  size_t at = g_calls.size();
  for (size_t i = 0; i < g_calls.size(); ++i)
    if (g_calls[i].what == "bitmap" && g_calls[i].arg == "sh5001a.bmp") at = i;
  ASSERT_LT(at + 1, g_calls.size());
  const Call& t = g_calls[at + 1];
  EXPECT_EQ("text", t.what);
  EXPECT_EQ("12", t.arg);
  EXPECT_EQ(0xFFFFFF, t.colour);
  EXPECT_EQ(0, t.halo);
  EXPECT_EQ(g_calls[at].x, t.x);
}

TEST_F(Post, AbortAfterTheFirstSymbol)
{
  // Comes before the free size is noted, so that memory this call takes is not counted as lost by
  // the pass.
  InitReadBuffer(1);
  const int free = ClFreeMemorySize();
  const S32 aborts = nPRTAborts;
  // The callback asks to stop as soon as one bitmap is on record; the pass then returns 0.
  EXPECT_EQ(0, Run(1, 1, [](void*, int) { return Drawn("bitmap").empty() ? 0 : 1; }));
  EXPECT_EQ(1u, Drawn("bitmap").size());
  EXPECT_FALSE(Has("text", "Marina dock"));  // no names drawn
  EXPECT_EQ(aborts + 1, nPRTAborts);
  EXPECT_EQ(free, ClFreeMemorySize());  // every enumeration ended, the read buffer let go
}

TEST_F(Post, DepthLabelTexts)
{
  g_calls.clear();
  EXPECT_EQ(0, DisplayTextChar(nullptr, "0", 1, 1, 1, 0, 14, 1));  // "0" is never drawn
  EXPECT_EQ(1, DisplayTextChar(nullptr, "12", 2, 1, 1, 1000, 14, 1));
  ASSERT_EQ(1u, g_calls.size());
  EXPECT_EQ(2800, g_calls[0].angle);
  EXPECT_EQ("12", g_calls[0].arg);
  DepthOffset = -12;
  // 12 with an offset of -12 gives 0, which is refused like the "0" above.
  EXPECT_EQ(0, DisplayTextChar(nullptr, "12", 2, 1, 1, 0, 14, 1));
  DepthOffset = 0;
  EXPECT_EQ(0, DisplayTextChar(nullptr, "12345678", 8, 1, 1, 0, 14, 1));  // lengths 1 to 7 only
}
