// The readers of a package's text and picture files: "grid.txt" with its value rule and
// projection items, "fish.xml" into the condition store with its limits and placeholders, and
// "preview.bmp" of 4, 8 and 24 bits with its headers checked against the preview buffers.
#include <string.h>

#include "fish_fixture.h"

using namespace fish_test;

namespace {

// Every text gets a new reader and a new result, so a value seen in a test comes from that text
// and not from the one before.
CReadGridFile::Lake_Data Grid(const std::string& text)
{
  CReadGridFile reader;
  CReadGridFile::Lake_Data d;
  reader.vParseGridText(text.data(), text.size(), d);
  return d;
}

std::string Species(const std::string& name, const std::string& inside)
{
  return "<species name=\"" + name + "\">" + inside + "</species>";
}

// One season with one time of day, so a test finds its conditions at index 0 of both.
std::string OneTime(const std::string& conditions)
{
  return "<season name=\"Summer\"><time_of_day name=\"Morning\">" + conditions + "</time_of_day></season>";
}

// Row i starts with i as its minimum depth, which shows which rows were kept. The leading
// "message" string is not a row and must not take up a place among them.
std::string RowsOf(int n)
{
  std::string s = "<condition name=\"none\"><str name=\"message\">m</str>";
  for (int i = 0; i < n; i++) s += "<str name=\"r\">" + std::to_string(i) + ",20,1,5,1,5,1,5,99,0,0,4</str>";
  return s + "</condition>";
}

}  // namespace

TEST(GridFile, ReadsKeysValuesAndProjection)
{
  lake_package::Lake lake;
  CReadGridFile::Lake_Data d = Grid(lake_package::GridText(lake));
  EXPECT_EQ(d.iNumberRows, 10);
  EXPECT_EQ(d.iNumberCols, 20);
  EXPECT_EQ(d.dUtmXCenter, 480000);
  EXPECT_EQ(d.s32CellSize, 10);
  EXPECT_TRUE(d.bUtmProjection);
  EXPECT_EQ(d.s32UtmZone, 15);

  // A single digit with a bare line feed is not taken: the key gets the value read before.
  d = Grid("g_yllCenter,5000123\ng_cellSize,5\n");
  EXPECT_EQ(d.s32CellSize, 5000123);
  // The same digit is taken once a carriage return follows it.
  d = Grid("g_yllCenter,5000123\r\ng_cellSize,5\r\n");
  EXPECT_EQ(d.s32CellSize, 5);
  // The zone is read, sign included, even when the projection is not UTM.
  d = Grid("g_xllCenter,480000.75\ng_projeciton,+proj=longlat +zone=-33\n");
  EXPECT_EQ(d.dUtmXCenter, 480000) << "the integer part only";
  EXPECT_FALSE(d.bUtmProjection);
  EXPECT_EQ(d.s32UtmZone, -33);
  d = Grid("g_numberRows,12\ng_projeciton,+proj=utm");
  EXPECT_TRUE(d.bUtmProjection) << "the last item may end the file";
  EXPECT_EQ(d.s32UtmZone, 0) << "a grid without a zone keeps zone 0";
  // An overlong key and a line without a comma are passed over, and the line after them is still
  // read.
  d = Grid("a_key_longer_than_twenty,123\nno comma at all\ng_numberCols,77\n");
  EXPECT_EQ(d.iNumberCols, 77);
  CReadGridFile reader;
  EXPECT_FALSE(reader.bGetLakeDataFromGrid("/nonexistent/grid.txt", d));
}

TEST_F(FishTest, ConditionFileIntoTheStore)
{
  // Four species go in and three stay. Walleye carries nine rows and an adjusting condition, and
  // the last name is one character too long for its field.
  const std::string xml =
      "<?xml version=\"1.0\"?><fish>" +
      Species("Walleye", OneTime(RowsOf(9) + "<condition name=\"Cold Front\"><str name=\"message\">brr</str>"
                                             "<str name=\"changeInDepth\">5</str></condition>")) +
      Species("WALLEYE3", OneTime(RowsOf(1))) + Species("Bass", "<season name=\"Spring\"/>" + OneTime("")) +
      Species(std::string(50, 'S'), OneTime(RowsOf(1))) + "<text>ignored</text></fish>";
  engine->vParseFishSearchInfoMemory(xml.data(), (int)xml.size());
  const VUSK_FISH_SEARCH_INFO* s = engine->pGetSearchCondition();
  ASSERT_EQ(s->s32MaxFishInfo, 3);
  const SINGLE_FISH_INFO& walleye = s->sFishInfo[0];
  EXPECT_STREQ(walleye.cFishSpeciesName, "Walleye");
  ASSERT_EQ(walleye.s32FishSeason, 1);
  ASSERT_EQ(walleye.sFishSeason[0].s32FishTimeofDay, 1);
  const FISH_INFO_SPECIES_CONDITION& c = walleye.sFishSeason[0].sFishTimeofDay[0].sSpeciesCondition;
  // Rows 0 to 8 were written, so the last one kept, at index 7, has minimum depth 7.
  EXPECT_EQ(c.sFishSpeciesSearchInfo.s32SearchInfo, 8) << "a ninth row is ignored";
  EXPECT_EQ(c.sFishSpeciesSearchInfo.sSearchInfo[7].m_minDepth, 7);
  // The region maximum is the twelfth and last value of a row.
  EXPECT_EQ(c.sFishSpeciesSearchInfo.sSearchInfo[0].m_maxRegion, 4);
  ASSERT_EQ(c.s32SearchInfoOthers, 1);
  EXPECT_STREQ(c.sOtherInfo[0].cSearchInfoName, "Cold Front");
  EXPECT_EQ(c.sOtherInfo[0].s32ChangeInDepth, 5);
  EXPECT_STREQ(s->sFishInfo[1].cFishSpeciesName, "Bass") << "WALLEYE3 dropped";
  EXPECT_EQ(s->sFishInfo[1].s32FishSeason, 1) << "a season without times of day is dropped";
  EXPECT_STREQ(s->sFishInfo[1].sFishSeason[0].cFishInfoSeasonName, "Summer");
  EXPECT_EQ(s->sFishInfo[1].sFishSeason[0].s32FishTimeofDay, 1) << "a time of day without conditions stays";
  EXPECT_EQ(strlen(s->sFishInfo[2].cFishSpeciesName), 49u) << "a 50-character name keeps its NUL";

  // Seventeen adjusting conditions keep sixteen; a row that leaves values out keeps the row before's.
  std::string adjust;
  // Each condition has its own name, so the count below is held down by the limit and not by
  // repeated names.
  for (int i = 0; i < 17; i++)
    adjust += "<condition name=\"c" + std::to_string(i) + "\"><str name=\"changeInDepth\">" + std::to_string(i) +
              "</str></condition>";
  // Row "b" gives only the two depths. Its other ten values come from row "a", so the third stays
  // 3 and the twelfth stays 12.
  const std::string more =
      "<fish>" +
      Species("Pike", OneTime(adjust + "<condition name=\"none\"><str name=\"a\">1,2,3,4,5,6,7,8,9,10,11,12</str>"
                                       "<str name=\"b\">20,30</str></condition>")) +
      "</fish>";
  // A second parse adds to the store without clearing it: Pike lands at index 3, behind the three
  // species from above. The pointer fetched earlier is used again and must still show the engine's
  // current store.
  engine->vParseFishSearchInfoMemory(more.data(), (int)more.size());
  const FISH_INFO_SPECIES_CONDITION& p = s->sFishInfo[3].sFishSeason[0].sFishTimeofDay[0].sSpeciesCondition;
  EXPECT_EQ(p.s32SearchInfoOthers, 16);
  ASSERT_EQ(p.sFishSpeciesSearchInfo.s32SearchInfo, 2);
  EXPECT_EQ(p.sFishSpeciesSearchInfo.sSearchInfo[1].m_minDepth, 20);
  EXPECT_EQ(p.sFishSpeciesSearchInfo.sSearchInfo[1].m_minPlaniform, 3);
  EXPECT_EQ(p.sFishSpeciesSearchInfo.sSearchInfo[1].m_maxRegion, 12);
}

TEST_F(FishTest, ConditionFileOfNoUseLeavesTheStoreEmpty)
{
  // The file holds a complete row of nines, so an entity that was expanded would show up as a
  // minimum depth of 9.
  const std::string entity = root.path() + "/secret.txt";
  lake_package::WriteFile(entity, std::string("9,9,9,9,9,9,9,9,9,9,9,9"));
  const std::string cases[] = {
      "not xml",
      "<other><species name=\"Bass\"/></other>",
      "<?xml version=\"1.0\"?><!DOCTYPE fish [<!ENTITY e SYSTEM \"file://" + entity + "\">]><fish>" +
          Species("Bass", OneTime("<condition name=\"none\"><str name=\"r\">&e;</str></condition>")) + "</fish>",
  };
  for (const std::string& xml : cases) {
    // Loading a missing file empties the store, as the end of the test checks; without it a case
    // could see species left by the one before.
    engine->bParseXmlFile("/nonexistent");
    engine->vParseFishSearchInfoMemory(xml.data(), (int)xml.size());
    const VUSK_FISH_SEARCH_INFO* s = engine->pGetSearchCondition();
    // Both outcomes pass for the entity case: no species at all, or a species whose row did not
    // take the file's values.
    if (s->s32MaxFishInfo == 0) continue;
    // The external entity is not read: the row stays at its zeros.
    EXPECT_NE(s->sFishInfo[0]
                  .sFishSeason[0]
                  .sFishTimeofDay[0]
                  .sSpeciesCondition.sFishSpeciesSearchInfo.sSearchInfo[0]
                  .m_minDepth,
              9);
  }
  // The call returns true even though the file is missing, so only the empty store tells that
  // nothing was loaded.
  EXPECT_TRUE(engine->bParseXmlFile("/nonexistent/fish.xml"));
  EXPECT_EQ(engine->pGetSearchCondition()->s32MaxFishInfo, 0);
}

TEST_F(FishTest, PreviewPictures)
{
  int w, h;
  unsigned char* px;
  // The width of 150 is handed out as 152, so file rows of 452 bytes become picture rows of 152 *
  // 4 = 608 bytes.
  std::vector<uint8_t> bmp = lake_package::Bmp24(150, 3, 200, 100, 50);
  ASSERT_TRUE(engine->bLoadBmpMemory(bmp.data(), bmp.size()));
  engine->bGetPreViewIcon(&w, &h, &px);
  EXPECT_EQ(w, 152);
  EXPECT_EQ(h, 3);
  // The file stores blue, green, red; the picture comes out as red, green, blue, alpha.
  EXPECT_EQ((std::vector<int>{px[0], px[1], px[2], px[3]}), (std::vector<int>{200, 100, 50, 255}));
  // Column 149 is the last real pixel of the row and column 150 the first padding one. A reader
  // that mixed up the two strides would shift the later rows, which is why the last row is looked
  // at.
  const unsigned char* lastRow = px + 2 * 152 * 4;
  EXPECT_EQ((std::vector<int>{lastRow[149 * 4], lastRow[149 * 4 + 3], lastRow[150 * 4 + 3]}),
            (std::vector<int>{200, 255, 0}))
      << "rows keep their own stride; the padding columns are transparent";

  bmp = lake_package::BmpIndexed(4, 8, 4, 0, 0);
  ASSERT_TRUE(engine->bLoadBmpMemory(bmp.data(), bmp.size()));
  engine->bGetPreViewIcon(&w, &h, &px);
  // Palette entry 0 is black anyway, so it is the alpha byte that makes the difference here.
  for (int i = 0; i < w * h * 4; i++) ASSERT_EQ(px[i], 0) << "index 0 of a 4-bit preview is transparent";

  bmp = lake_package::BmpIndexed(8, 4, 2, 3, 0);  // biClrUsed 0: all 256 entries
  ASSERT_TRUE(engine->bLoadBmpMemory(bmp.data(), bmp.size()));
  engine->bGetPreViewIcon(&w, &h, &px);
  // Entry 3 of the generated palette is blue 9, green 15, red 21.
  EXPECT_EQ((std::vector<int>{px[0], px[1], px[2], px[3]}), (std::vector<int>{21, 15, 9, 255}));
}

TEST_F(FishTest, PreviewHeadersAreCheckedBeforeAnyRead)
{
  // Takes the bytes by value and returns the changed copy, so the good picture stays intact for
  // the other cases. The value is stored low byte first, as the headers are.
  auto patch32 = [](std::vector<uint8_t> b, size_t at, uint32_t v) {
    b[at] = v & 0xFF, b[at + 1] = (v >> 8) & 0xFF, b[at + 2] = (v >> 16) & 0xFF, b[at + 3] = v >> 24;
    return b;
  };
  const std::vector<uint8_t> good = lake_package::Bmp24(16, 16, 1, 2, 3);
  std::vector<uint8_t> truncated = good;
  // One byte short of the 54 + 16 * 48 = 822 that the headers promise.
  truncated.resize(good.size() - 1);
  std::vector<uint8_t> notBm = good;
  notBm[0] = 'X';
  // Most cases change one header field of a good picture: the pixel offset at 10, width at 18,
  // height at 22, bit count at 28, compression at 30 and colours used at 46. 0xFFFFFFF0 as a
  // height is -16. The 600 by 600 picture is complete and consistent, so only its size can get it
  // refused.
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"short pixels", truncated},
      {"not BM", notBm},
      {"offset past the end", patch32(good, 10, 0xFFFFFFF0u)},
      {"width over the buffers", patch32(good, 18, 600)},
      {"negative height", patch32(good, 22, 0xFFFFFFF0u)},
      {"32 bits", patch32(good, 28, 32)},
      {"compressed", patch32(good, 30, 1)},
      {"palette over 16 entries", patch32(lake_package::BmpIndexed(4, 8, 4, 1, 0), 46, 200)},
      {"headers only", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
      {"too many pixels", lake_package::Bmp24(600, 600, 1, 1, 1)},
  };
  for (const auto& c : cases) EXPECT_FALSE(engine->bLoadBmpMemory(c.bytes.data(), c.bytes.size())) << c.what;
  // The unchanged picture still loads after all the refusals, so the cases failed because of their
  // changes, and a refused picture doesn't block the next one.
  EXPECT_TRUE(engine->bLoadBmpMemory(good.data(), good.size()));
}
