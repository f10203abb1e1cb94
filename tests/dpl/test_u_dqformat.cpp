// The stored log format: the dated-log filter, name hash, sequence characters, date text, and
// the record layouts of version 10 logs and of masks other than the written one.
#include <stdlib.h>

#include "dpl_fixture.h"
#include "u_dqformat.h"

using namespace dpl_test;

namespace {

TEST(DqFormat, DatedLogFilter)
{
  const struct {
    const char* name;
    bool passes;
  } cases[] = {
      {"ab.dqu", true},       {"LOG.DQU", true},       {"logdqu", true},       {"2103051F.dqu", true},
      {"adqu", false},        {"actvelog.dqu", false}, {"active~1.dqu", false}, {"index.dqi", false},
      {"x.dqu.new", false},   {"ACTVELOG.DQU", true},  // only the exact names are the active log
  };
  for (const auto& c : cases) EXPECT_EQ(c.passes, U_DQFORMAT_bIsDatedLogName(c.name) != 0) << c.name;
  EXPECT_TRUE(U_DQFORMAT_bIsDatedLogName((std::string(125, 'a') + "dqu").c_str()));  // 128 characters
  EXPECT_FALSE(U_DQFORMAT_bIsDatedLogName((std::string(126, 'a') + "dqu").c_str()));
}

TEST(DqFormat, NameHashIsTheFirstEightBytes)
{
  uint64_t expect = 0;
  memcpy(&expect, "2103051F", 8);  // the host is little-endian
  EXPECT_EQ(expect, U_DQFORMAT_u64NameHash("2103051F.dqu"));
  EXPECT_EQ((uint64_t)'a' | (uint64_t)'b' << 8, U_DQFORMAT_u64NameHash("ab"));
}

TEST(DqFormat, SequenceCharactersAndDateText)
{
  EXPECT_EQ(0x1F, U_DQFORMAT_s32SequenceOf("2103051F.dqu", "210305"));
  EXPECT_EQ(0x0A, U_DQFORMAT_s32SequenceOf("2103050a.DQU", "210305"));
  EXPECT_EQ(-1, U_DQFORMAT_s32SequenceOf("2103061F.dqu", "210305"));
  EXPECT_EQ(-1, U_DQFORMAT_s32SequenceOf("210305zz.dqu", "210305"));
  const char* tz = getenv("TZ");
  const std::string saved = tz ? tz : "";
  setenv("TZ", "UTC0", 1);
  tzset();
  char text[10];
  U_DQFORMAT_vDateText(1614888000, text);  // 4 March 2021 20:00 UTC
  EXPECT_STREQ("210304", text);
  U_DQFORMAT_vDateText(959817600, text);  // 1 June 2000
  EXPECT_STREQ("1000601", text);
  setenv("TZ", "XYZ-14", 1);  // fourteen hours east: already the 5th
  tzset();
  U_DQFORMAT_vDateText(1614888000, text);
  EXPECT_STREQ("210305", text);
  tz ? setenv("TZ", saved.c_str(), 1) : unsetenv("TZ");
  tzset();
}

// Records of the layouts a reader meets: version 10, the written mask, and bits 0 and 2 only.
TEST(DqFormat, RecordLayouts)
{
  const Sounding s{57.5, 11.25, 12.5f, 3.5f, 7.5f, 4242};
  const struct {
    LogSpec spec;
    int first, size;
    float hard, weed;
    uint32_t ms;
  } cases[] = {
      {{.version = 10}, 56, 20, -1.0f, -1.0f, 0},
      {{.version = 11, .mask = 7}, 64, 32, 3.5f, 7.5f, 4242},
      {{.version = 11, .mask = 5}, 64, 28, -1.0f, 7.5f, 4242},
      {{.version = 11, .mask = 0xFF}, 64, 52, 3.5f, 7.5f, 4242},
  };
  for (const auto& c : cases) {
    const Bytes b = Log({s, s}, c.spec);
    ASSERT_EQ((size_t)c.first + 2 * c.size, b.size());
    DQLOG_HEADER h;
    DQLOG_SUBHEADER sub;
    U_DQFORMAT_vGetHeader(b.data(), &h);
    ASSERT_TRUE(U_DQFORMAT_bHeaderValid(&h));
    if (c.spec.version == 11) U_DQFORMAT_vGetSubHeader(b.data() + 56, &sub);
    DQLOG_LAYOUT layout;
    U_DQFORMAT_vLayout(&h, c.spec.version == 11 ? &sub : nullptr, &layout);
    EXPECT_EQ(c.first, layout.s32FirstRecord);
    EXPECT_EQ(c.size, layout.s32RecordSize);
    DQLOG_RECORD r;
    U_DQFORMAT_vGetRecord(b.data() + c.first + c.size, &layout, &r);
    EXPECT_EQ(57.5, r.dLat);
    EXPECT_EQ(11.25, r.dLong);
    EXPECT_EQ(12.5f, r.fDpt);
    EXPECT_EQ(c.hard, r.fHardness);
    EXPECT_EQ(c.weed, r.fWeed);
    EXPECT_EQ(c.ms, r.u32Time);
  }
}

TEST(DqFormat, HeaderCheck)
{
  const std::vector<Sounding> one = {{57.5, 11.25, 12.5f}};
  const struct {
    LogSpec spec;
    bool valid;
  } cases[] = {
      {{}, true}, {{.version = 10}, true}, {{.version = 12}, false}, {{.hasBB = 0}, false}, {{.badCheck = true}, false},
  };
  for (const auto& c : cases) {
    DQLOG_HEADER h;
    U_DQFORMAT_vGetHeader(Log(one, c.spec).data(), &h);
    EXPECT_EQ(c.valid, U_DQFORMAT_bHeaderValid(&h) != 0) << c.spec.version << " " << c.spec.hasBB;
  }
  // a box a crafted file fills with values out of every range still gives a check value
  EXPECT_EQ(7u, U_DQFORMAT_u32CheckValue(7, NAN, 1e300, -INFINITY, 0.0));
}

}  // namespace
