// Lake-map chart objects, names, texts and contour-label tiles of the generated card.
#include "TvmCText.h"
#include "TvmObjects.h"
#include "hp_path.h"
#include "lakecard_fixture.h"

using namespace cl_test;

namespace {

// Runs the chart object, name, shield and contour-label readers against a generated lake card. The
// fixture opens the card, centres the view on its lake and resets the limits that decide which
// names and texts come back. Most tests list what an enumeration yields as short strings and
// compare the whole list, so order counts as well as content. Objects and tiles handed out belong
// to the caller, and several tests compare free heap memory before and after to catch a leak.
// Others feed in damaged files, where a walk must still end.
class Objects : public Card {
 protected:
  void SetUp() override
  {
    Card::SetUp();
    ASSERT_NE(0, Open(LakeCard("plain")));
    TVMSetImageBounds(1000, 1000, lakecard::kLakeE, lakecard::kLakeN, 1);
    MinPopulation = 0;
    MaxNamesPerTile = 10;
    WantExtendedText = 0;
  }
  void TearDown() override
  {
    GetTVMCTextTerminate();
    GetObjectText(nullptr, nullptr);
    Card::TearDown();
  }
  // Every object (or name) of the type within 500 m of the lake's centre: "type:symbol:text".
  std::vector<std::string> All(int type, bool names = false, double scale = 1)
  {
    std::vector<std::string> out;
    OBJENUMREC* e = nullptr;
    // A failed start gives a marker entry, so a missing file cannot pass for an empty result.
    if (!TVMBeginEnumObjects(lakecard::kLakeE, lakecard::kLakeN, 500, scale, type, &e)) return {"no file"};
    CHARTOBJREC* o;
    while (names ? TVMEnumNextName(e, &o) : TVMEnumNextObject(e, &o)) {
      out.push_back(std::to_string(o->Type) + ":" + std::to_string(o->Symbol) + ":" + o->Text);
      EXPECT_EQ((int)strlen(o->Text), o->TextLength);
      // The enumerator hands over ownership, so the object is released here before the next one is
      // fetched.
      cl_free(o);
    }
    TVMEndEnumObjects(e);
    return out;
  }
};

using V = std::vector<std::string>;

}  // namespace

TEST_F(Objects, SymbolsOnlyWithoutTexts)
{
  const int free = ClFreeMemorySize();
  // Type -3 asks for the objects of type 3 without their texts, hence the empty last part.
  EXPECT_EQ((V{"3:5:", "3:8:", "3:9:"}), All(-3));
  EXPECT_EQ(free, ClFreeMemorySize());
}

TEST_F(Objects, ChartTextsInlineAndExtended)
{
  EXPECT_EQ((V{"4:6:Marina dock", "4:7:"}), All(4));  // the flag makes it a chart text, without its text
  WantExtendedText = 1;
  EXPECT_EQ((V{"4:6:Marina dock", "4:7:Public boat ramp, open May to October"}), All(4));
}

// The extended texts' index as the fuzzer cut it: one entry a level, whose location is the block
// itself, and 2^30 + 1 levels in a file of 112 bytes. The index is refused (the texts stay
// inline) instead of being walked a billion times for every object.
TEST_F(Objects, AnExtendedTextIndexOfMoreLevelsThanItsFileIsRefused)
{
  // 76 zero bytes, 16 bytes of index and 20 bytes of closing fields add up to the 112 bytes. The
  // index position 76 written below depends on this size.
  std::vector<U8> file(76, 0);
  const auto put = [&](S32 v) {
    for (int i = 0; i < 4; ++i) file.push_back((U8)(v >> (8 * i)));
  };
  for (S32 v : {0, 76, 0x7FFFFFFF, -1}) put(v);         // the block at 76: key 0 at 76, then the end
  for (S32 v : {4, 1, 0x40000001, 76, 5}) put(v);       // grid, entries, levels, index, version
  char path[TVM_PATH_LEN];
  ASSERT_TRUE(TVMMakePath(path, TVMPath, "mntext.bin"));
  // Replaces the opened card's own text file, so it must happen before the enumeration below looks
  // for extended texts.
  FILE* f = fopen(HP_Path(path).c_str(), "wb");
  ASSERT_NE(nullptr, f);
  ASSERT_EQ(file.size(), fwrite(file.data(), 1, file.size(), f));
  fclose(f);
  WantExtendedText = 1;
  EXPECT_EQ((V{"4:6:Marina dock", "4:7:"}), All(4));
}

TEST_F(Objects, ShieldsByScale)
{
  EXPECT_EQ(6, TVMShieldGrid(1));
  EXPECT_EQ(TVMShieldGrid(800), TVMShieldGrid(1000));
  EXPECT_EQ(0, TVMShieldGrid(1000));
  EXPECT_EQ((V{"13:5001:12"}), All(13, false, 1));
  EXPECT_EQ((V{"13:5001:12"}), All(13, false, 1000));  // "mn1S.bin"
  POINTOBJ p;
  U8 r[76] = {};
  // The symbol sits in bytes 4 and 5, low byte first: -5001 is 0xEC77, stored as 0x77, 0xEC. The
  // inline text starts at byte 12, and the zeroed rest ends it.
  r[4] = (U8)(-5001 & 0xFF);
  r[5] = (U8)((-5001 >> 8) & 0xFF);
  memcpy(r + 12, "12", 2);
  DecodePointRec(&p, r);
  EXPECT_EQ(13, p.Type);  // a negative symbol with inline text
  EXPECT_EQ(5001, p.Symbol);
}

TEST_F(Objects, NamesByPopulation)
{
  // A cell's walk stops at the first name below this limit, so a larger one stored after it is
  // lost. Cells need their names in falling order of population.
  MinPopulation = 5;
  EXPECT_EQ((V{"11:1:Tarnvale", "11:1:Hamlet"}), All(11, true));  // 3 ends the cell before 10
  MaxNamesPerTile = 1;
  EXPECT_EQ((V{"11:1:Tarnvale"}), All(11, true));
  MaxNamesPerTile = 10;
  MinPopulation = 15;
  EXPECT_EQ((V{}), All(12, true));
  // The limit is inclusive: the lake's rank of 14 passes at 14 and failed at 15.
  MinPopulation = 14;
  OBJENUMREC* e;
  ASSERT_EQ(1, TVMBeginEnumObjects(lakecard::kLakeE, lakecard::kLakeN, 500, 1, 12, &e));
  CHARTOBJREC* o;
  ASSERT_EQ(1, TVMEnumNextName(e, &o));
  EXPECT_STREQ("BOWL LAKE", o->Text);
  EXPECT_EQ(14, o->Rank);
  EXPECT_EQ(7, o->Code);
  cl_free(o);
  TVMEndEnumObjects(e);
}

TEST_F(Objects, CellSearchAndJumps)
{
  CELLWALK w;
  char path[TVM_PATH_LEN];
  ASSERT_TRUE(TVMMakePath(path, TVMPath, "mnpnts.bin"));
  ASSERT_TRUE(TVMCellFileOpen(&w, path));
  EXPECT_EQ(6, w.grid);
  S32 larger, length;
  EXPECT_EQ(1, TVMCellSearch(&w, 27, &larger, &length));
  EXPECT_EQ(4 * 76, length);
  // A missing cell returns 0 and reports the next larger one present, which lets a walk jump over
  // empty cells: from 28 to 29, and from 3 straight to 27.
  EXPECT_EQ(0, TVMCellSearch(&w, 28, &larger, &length));
  EXPECT_EQ(29, larger);
  EXPECT_EQ(0, TVMCellSearch(&w, 3, &larger, &length));
  EXPECT_EQ(27, larger);
  TVMCellFileClose(&w);
}

TEST_F(Objects, AccessorsAndObjectNames)
{
  // The 12 extra bytes and the text byte already in the struct hold "Hello world!" with its
  // terminator.
  CHARTOBJREC* o = (CHARTOBJREC*)cl_malloc(sizeof(CHARTOBJREC) + 12);
  *o = {4, 6, 16, 1, 100, 200, 12, {0}};
  memcpy(o->Text, "Hello world!", 13);
  char text[6];
  int x, y, symbol;
  // The size counts characters without the terminator: 5 yields "Hello" and a sixth byte for the
  // zero, so the buffer must be one larger.
  EXPECT_EQ(5, TVMGetChartText(o, 4, &x, &y, text, 5));
  EXPECT_STREQ("Hello", text);
  EXPECT_EQ(0, TVMGetChartText(o, 3, &x, &y, text, 5));
  EXPECT_EQ(0, TVMGetNavaidData(o, &x, &y, &symbol));
  o->Type = 3;
  EXPECT_EQ(1, TVMGetNavaidData(o, &x, &y, &symbol));
  EXPECT_EQ(6, symbol);
  cl_free(o);
  char type[32] = "untouched";
  EXPECT_EQ(1, TVMGetObjectNameFromID(7, type, sizeof type));
  EXPECT_STREQ("Marina", type);
  strcpy(type, "untouched");
  EXPECT_EQ(0, TVMGetObjectNameFromID(99, type, sizeof type));
  EXPECT_STREQ("untouched", type);
  EXPECT_EQ(1, TVMGetHighwayShieldData());
}

TEST_F(Objects, ContourTextTiles)
{
  // walk carries the position between calls: each GetTVMCTextTile call returns a tile the caller
  // frees, or null at the end. The letter picks the file, A holding cell 27 and B cell 28.
  S32 walk[2];
  ASSERT_NE(0, GetTVMCTextInit(1000, 1000, lakecard::kLakeE, lakecard::kLakeN, 1, walk, 'A'));
  CTEXTTILE* t = GetTVMCTextTile(walk);
  ASSERT_NE(nullptr, t);
  EXPECT_EQ(27, t->iCellID);
  ASSERT_EQ(5, t->nRecords);
  TEXTREC r;
  DecodeTextRec(&r, t->records);
  EXPECT_EQ(0, r.Start);
  EXPECT_EQ('1', r.Char);
  EXPECT_EQ(14, r.Size);
  EXPECT_EQ(300, r.Angle);
  // Records are 12 bytes long, so this is the fifth and last.
  DecodeTextRec(&r, t->records + 4 * 12);
  EXPECT_EQ('!', r.Char);
  cl_free(t);
  EXPECT_EQ(nullptr, GetTVMCTextTile(walk));
  ASSERT_NE(0, GetTVMCTextInit(1000, 1000, lakecard::kLakeE, lakecard::kLakeN, 1, walk, 'B'));
  t = GetTVMCTextTile(walk);
  ASSERT_NE(nullptr, t);
  EXPECT_EQ(28, t->iCellID);
  cl_free(t);
  // a view wholly outside the file's grid
  ASSERT_NE(0, GetTVMCTextInit(100, 100, 400000, 4000000, 1, walk, 'A'));
  // Starting succeeds even when the view misses the grid; that there is nothing to draw shows in
  // the first tile being null. A missing file fails at the start instead.
  EXPECT_EQ(nullptr, GetTVMCTextTile(walk));
  EXPECT_EQ(0, GetTVMCTextInit(100, 100, lakecard::kLakeE, lakecard::kLakeN, 1, walk, 'C'));  // no file
}

TEST_F(Objects, BrokenCellFiles)
{
  const int free = ClFreeMemorySize();
  for (const char* kind : {"cell-run-past-end", "cell-index-self"}) {
    lakecard::Options o;
    o.broken = kind;
    ASSERT_NE(0, Open(LakeCard(kind, o)));
    const V got = All(-3);
    // The damage must cost at least one of the three symbols and the walk must end; how many
    // remain is left open.
    EXPECT_LT(got.size(), 3u) << kind;
  }
  lakecard::Options o;
  o.broken = "text-past-file";
  ASSERT_NE(0, Open(LakeCard("text-past-file", o)));
  WantExtendedText = 1;
  // An extended text that points past its file is left empty, but its object is still listed.
  EXPECT_EQ((V{"4:6:Marina dock", "4:7:"}), All(4));
  EXPECT_EQ(free, ClFreeMemorySize());
}
