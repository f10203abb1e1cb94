// Transducer catalogue: the masks, sources and groups of every row, the capability scan, the
// default transducer by mode and state, and the frequency labels.
#include "s_transducer.h"

#include <gtest/gtest.h>

#include <string>

#include "lsvc_fixture.h"
#include "h_database.h"
#include "t_startup.h"

namespace {

// Starts the service layer and database once per process; later tests find done set and keep the
// same database.
void InitOnce()
{
  static bool done = false;
  if (done) return;
  done = true;
  lsvc_test::InitServiceLayer();
  H_DATABASE_vInit();
}

struct TransducerCatalogue : ::testing::Test {
  void SetUp() override
  {
    InitOnce();
    // A missing key is a case of its own in the tests below, for example SICE for the default
    // transducer, so values of earlier tests are removed.
    for (FOURCHARID k : {FCC("SICE"), FCC("CCST"), FCC("SSTS"), FCC("SSTD"), FCC("YST3"), FCC("CSFL"), FCC("SMDL")})
      H_DATABASE_vDeleteEntry(k);
  }
  static void Set(const char (&key)[5], U32 v) { H_DATABASE_bUpdateValueU32(FCC(key), v, P_HIGHEST); }
};

struct Row {
  // In sources, bit n stands for source n: 0x5 is SONAR_SOURCE_2D and SONAR_SOURCE_SI (bits 0 and
  // 2), 0xC is SONAR_SOURCE_SI and SONAR_SOURCE_360.
  U32 beams, sources;
  // Not the same as the source bits: row 2 has the SI and DI sources in 0x7, yet both flags are
  // false.
  bool side, down;
  const char* label2D;  // the 2-D label of the transducer
};

// Every row of the catalogue.
const Row kRows[NUM_TRANSDUCERS] = {
    {0x00000000, 0x0, false, false, ""},        {0x00000063, 0x1, false, false, "83/200"},
    {0x00000163, 0x7, false, false, "83/200"},  {0x00000263, 0x5, false, false, "83/200"},
    {0x00000055, 0x1, false, false, "50/200"},  {0x00001455, 0x5, true, false, "50/200"},
    {0x00010022, 0x0, false, false, "83"},      {0x00000041, 0x1, false, false, "200"},
    {0x00000055, 0x1, false, false, "50/200"},  {0x04000463, 0x5, true, false, "83/200"},
    {0x0C000C63, 0x5, true, false, "83/200"},   {0x00000063, 0x1, false, false, "83/200"},
    {0x00000063, 0x1, false, false, "83/200"},  {0x00000063, 0x1, false, false, "83/200"},
    {0x00000055, 0x1, false, false, "50/200"},  {0x603000C9, 0x3, false, true, "200/455"},
    {0x01000400, 0xC, true, false, ""},         {0x60300063, 0x3, false, true, "83/200"},
    {0x60300055, 0x3, false, true, "50/200"},   {0x00000014, 0x1, false, false, "50"},
    {0x00000022, 0x1, false, false, "83"},      {0x00000041, 0x1, false, false, "200"},
    {0x00000055, 0x1, false, false, "50/200"},  {0x00000036, 0x1, false, false, "50/83"},
    {0x00000063, 0x1, false, false, "83/200"},  {0x04001455, 0x5, true, false, "50/200"},
    {0x6CF06C63, 0x7, true, true, "83/200"},    {0x00000041, 0x1, false, false, "200"},
    {0x60F00041, 0x3, false, true, "Full"},     {0x00000041, 0x1, false, false, "Full"},
    {0x60F00041, 0x3, false, true, "Full"},     {0x6CF06C41, 0x7, true, true, "Full"},
    {0x00000000, 0x0, false, false, ""},        {0x40E00041, 0x3, false, true, "Full"},
    {0x04006441, 0x5, true, false, "Full"},     {0x60F00041, 0x3, false, true, "Full"},
    {0x6CF06C41, 0x7, true, true, "Full"},      {0x6CF06C41, 0x7, true, true, "Full"},
    {0x07066400, 0xC, true, false, ""},
};

TEST_F(TransducerCatalogue, EveryRowHasItsMasksGroupsAndTwoDLabel)
{
  for (U32 id = 0; id < NUM_TRANSDUCERS; id++) {
    SCOPED_TRACE(id);
    const Row& r = kRows[id];
    EXPECT_EQ(S_TRANSDUCER_u32GetBeamsForTransducer(id), r.beams);
    EXPECT_EQ(S_TRANSDUCER_u32GetSonarSources(id), r.sources);
    EXPECT_EQ(S_TRANSDUCER_u32GetBeamsToDisplay(id), r.beams);
    // The 360 source is not filtered: it gives the whole mask, even for rows whose sources lack
    // it.
    EXPECT_EQ(S_TRANSDUCER_u32GetBeamsForTransducerAndSource(id, SONAR_SOURCE_360), r.beams);
    EXPECT_STREQ(S_TRANSDUCER_pbyteGetFrequencyString(id, SONAR_SOURCE_2D, 1), r.label2D);
    // The two checks below take no id, so the row is passed through the database keys.
    Set("YST3", id);
    Set("SSTS", id);
    EXPECT_EQ(S_TRANSDUCER_bIsSideScanvue(), r.side);
    EXPECT_EQ(S_TRANSDUCER_bIsDownScanvue(), r.down);
  }
}

TEST_F(TransducerCatalogue, NamesAndIdsBeyondTheCatalogue)
{
  EXPECT_STREQ((*S_TRANSDUCER_pasGetTransducerName(0))[0], "Unknown");
  EXPECT_STREQ((*S_TRANSDUCER_pasGetTransducerName(32))[0], "Unknown");
  EXPECT_STREQ((*S_TRANSDUCER_pasGetTransducerName(19))[0], "AIRMAR Low Frequency");
  EXPECT_STREQ((*S_TRANSDUCER_pasGetTransducerName(24))[0], "Generic 83/200 kHz");
  // 39 is the first id past the last row; row 32 above is inside the catalogue but has no name of
  // its own.
  EXPECT_STREQ((*S_TRANSDUCER_pasGetTransducerName(39))[0], "Unknown");
  EXPECT_EQ(S_TRANSDUCER_u32GetSonarSources(39), 0u);
  EXPECT_EQ(S_TRANSDUCER_u32GetBeamsForTransducer(39), 0u);
  EXPECT_EQ(S_TRANSDUCER_u32GetBeamsToDisplay(200), 0u);
  // Only the low 8 bits name the transducer.
  EXPECT_EQ(S_TRANSDUCER_u32GetBeamsForTransducer(0x100 + 2), 0x163u);
}

TEST_F(TransducerCatalogue, ModelMasks)
{
  // This is the OR of the beams of every row.
  EXPECT_EQ(S_TRANSDUCER_u32GetBeamsSupportedByModel(), 0x6FF77FFFu);
  // Bits 3 and 7, the 455 kHz pair of the 2-D labels, are left out, and the ice mode set below
  // changes nothing.
  EXPECT_EQ(S_TRANSDUCER_u32GetLocalBeamsSupportedByModel(), 0x77u);
  Set("SICE", 1);
  EXPECT_EQ(S_TRANSDUCER_u32GetLocalBeamsSupportedByModel(), 0x77u);
  EXPECT_TRUE(S_TRANSDUCER_bZorbImagingSupportedByModel());
}

TEST_F(TransducerCatalogue, BeamsBySource)
{
  // The six groups of row 26 do not overlap and together make up its mask 0x6CF06C63; for example
  // 2D 0x03 and CHIRP 0x60 give the low byte 0x63. Row 2 shows that bit 8 belongs to both SI and
  // DI.
  struct Case { U32 id, source, beams; } cases[] = {
      {2, SONAR_SOURCE_SI, 0x100},   {2, SONAR_SOURCE_DI, 0x100},         {26, SONAR_SOURCE_SI, 0x2C00},
      {26, SONAR_SOURCE_DI, 0x700000}, {26, SONAR_SOURCE_2D, 0x03},         {26, SONAR_SOURCE_CHIRP, 0x60},
      {26, SONAR_SOURCE_CHIRP_DI, 0x60800000}, {26, SONAR_SOURCE_CHIRP_SI, 0x0C004000}, {38, 7, 0x07066400},
  };
  for (const Case& c : cases) EXPECT_EQ(S_TRANSDUCER_u32GetBeamsForTransducerAndSource(c.id, c.source), c.beams) << c.id << " " << c.source;
}

TEST_F(TransducerCatalogue, CapabilityScan)
{
  // The scan wants the exact mask and takes the lowest matching id: 0x63 is also the mask of rows
  // 11 to 13 and 24, but gives 1. No match gives 0, so a mask of 0 must find row 32 and not row 0.
  struct Case { U32 beams; U8 id; } cases[] = {
      {0x63, 1}, {0x163, 2}, {0x55, 4}, {0x41, 7}, {0x60F00041, 28}, {0x07066400, 38}, {0x12345678, 0}, {0, 32},  // the spare row 32 has no beams
  };
  for (const Case& c : cases) EXPECT_EQ(S_TRANSDUCER_u8GetTransducerByCapability(c.beams), c.id) << std::hex << c.beams;
}

TEST_F(TransducerCatalogue, DefaultTransducerByIceModeAndState)
{
  EXPECT_EQ(S_TRANSDUCER_u32GetDefaultTransducer(), 1u);  // 'SICE' missing
  Set("SICE", 0);
  EXPECT_EQ(S_TRANSDUCER_u32GetDefaultTransducer(), 1u);
  Set("SICE", 1);
  EXPECT_EQ(S_TRANSDUCER_u32GetDefaultTransducer(), 27u);
  Set("CCST", STATE_POINT_OF_SALE);  // no model: not an ice model
  EXPECT_EQ(S_TRANSDUCER_u32GetDefaultTransducer(), 1u);
  // SICE has stayed 1 since above, so the change from 1 back to 27 comes from CCST alone.
  Set("CCST", 4);
  EXPECT_EQ(S_TRANSDUCER_u32GetDefaultTransducer(), 27u);
}

TEST_F(TransducerCatalogue, IsDefaultTransducer)
{
  EXPECT_TRUE(S_TRANSDUCER_bIsDefaultTransducer());  // 'SSTS' unreadable
  Set("SSTS", 1);
  EXPECT_TRUE(S_TRANSDUCER_bIsDefaultTransducer());
  Set("SICE", 1);
  EXPECT_FALSE(S_TRANSDUCER_bIsDefaultTransducer());
  Set("SSTD", 1);  // a stored default wins over the mode
  EXPECT_TRUE(S_TRANSDUCER_bIsDefaultTransducer());
  // 27 is what ice mode alone would give, but the stored 1 still decides.
  Set("SSTS", 27);
  EXPECT_FALSE(S_TRANSDUCER_bIsDefaultTransducer());
}

TEST_F(TransducerCatalogue, SupportedTransducers)
{
  for (U32 id : {1u, 16u, 29u, 4u, 19u, 20u, 21u, 22u, 24u, 0u}) EXPECT_TRUE(S_TRANSDUCER_bIsSupportedTransducer(id)) << id;
  for (U32 id : {2u, 27u, 38u, 39u}) EXPECT_FALSE(S_TRANSDUCER_bIsSupportedTransducer(id)) << id;
  Set("SICE", 1);
  EXPECT_TRUE(S_TRANSDUCER_bIsSupportedTransducer(27));
  EXPECT_FALSE(S_TRANSDUCER_bIsSupportedTransducer(1));
}

TEST_F(TransducerCatalogue, SlotsElementBitsAndItems)
{
  S_TRANSDUCER_vSet2DTransducer(26);
  EXPECT_EQ(S_TRANSDUCER_u8CurrentTransducer(0), 26);
  EXPECT_EQ(S_TRANSDUCER_u8CurrentTransducer(4), 0);
  // Slot 0 goes back to 0 so that the checks below do not run with transducer 26.
  S_TRANSDUCER_vSet2DTransducer(0);
  EXPECT_FLOAT_EQ(S_TRANSDUCER_fMaximumDepthRangeMetres(), 200.0f);
  EXPECT_EQ(S_TRANSDUCER_u32LFBeamFrequencyHertz(), 0u);
  // CSFL holds kilohertz, the result is hertz; with the key missing the result was 0.
  Set("CSFL", 83);
  EXPECT_EQ(S_TRANSDUCER_u32LFBeamFrequencyHertz(), 83000u);

  // The bit comes back in place, 1 << 2 = 4, not as 0 or 1. Indexes run from 0 to 3, so index 4
  // gives 0 although bit 4 of 0xFF is set.
  EXPECT_EQ(S_TRANSDUCER_u32GetElementBit(0xF, 2), 4u);
  EXPECT_EQ(S_TRANSDUCER_u32GetElementBit(0xFF, 4), 0u);
  U32 mask = 0x5;
  S_TRANSDUCER_vSetElementBit(&mask, 1);
  EXPECT_EQ(mask, 0x7u);
  S_TRANSDUCER_vUnsetElementBit(&mask, 0);
  EXPECT_EQ(mask, 0x6u);
  // Indexes 4 and 9 are out of range and leave the mask as it is.
  S_TRANSDUCER_vSetElementBit(&mask, 4);
  S_TRANSDUCER_vUnsetElementBit(&mask, 9);
  EXPECT_EQ(mask, 0x6u);
}

TEST_F(TransducerCatalogue, FrequencyLabels)
{
  // With bTransducer 1 the value is a transducer id, with 0 a beam mask. In the 2-D group bits 0
  // to 3 name 200, 83, 50 and 455, so 0x09 reads "200/455"; bits 4 to 7 name levels, so 0x60 reads
  // "Med/High". Ids 27 and 29 have the same mask 0x41 but read "200" and "Full", so the id matters
  // too.
  struct Case { U32 value, source, bTransducer; const char* label; } cases[] = {
      {29, 0, 1, "Full"},        {27, 0, 1, "200"},        {1, 0, 1, "83/200"},
      {0x60, 0, 0, "Med/High"},  {0x50, 0, 0, "Low/High"}, {0x10, 0, 0, "Low"},
      {0x80, 0, 0, "High (455 kHz)"}, {0x09, 0, 0, "200/455"}, {0x06, 0, 0, "50/83"},
      {26, 2, 1, "455/800 ZORB"}, {15, 1, 1, "455/800"},   {5, 2, 1, "455/262"},
      {2, 2, 1, "455"},          {2, 1, 1, "455"},         {0x00400000, 1, 0, "ZORB"},
      {0x04000000, 2, 0, "455"}, {0x0C000000, 2, 0, "455/800"}, {3, 2, 1, ""},  // bit 9 is outside the SI group
      {38, 3, 1, "455/ZORB"},    {16, 3, 1, "455"},        {16, 3, 0, "455"},
      {0x01000000, 3, 0, "455"}, {0, 2, 0, ""},            {26, 8, 1, "NONE"},
      {0x60, 9, 0, "NONE"},      {26, 10, 1, "NONE"},
      {0, 0, 0, ""},             {0x100, 0, 0, ""},  // no 2-D beam: empty, never a lone "/"
  };
  for (const Case& c : cases)
    EXPECT_STREQ(S_TRANSDUCER_pbyteGetFrequencyString(c.value, c.source, c.bTransducer), c.label)
        << c.value << " " << c.source << " " << c.bTransducer;
}

}  // namespace

namespace {

// In a 16-bit language the label is one wide text that reads the same once narrowed.
TEST_F(TransducerCatalogue, LabelsInAWideLanguage)
{
  Set("SLNG", LANGUAGE_JAPANESE);
  U_WSTRING_vUpdateCurrentLanguage();
  struct Case { U32 value, source; const char* label; } cases[] = {
      {26, SONAR_SOURCE_SI, "455/800 ZORB"}, {29, SONAR_SOURCE_2D, "Full"}, {1, SONAR_SOURCE_2D, "83/200"},
      {38, SONAR_SOURCE_360, "455/ZORB"},    {5, SONAR_SOURCE_SI, "455/262"}};
  for (const Case& c : cases) {
    const char* wide = S_TRANSDUCER_pbyteGetFrequencyString(c.value, c.source, 1);
    EXPECT_EQ(wide[0], 0) << c.label;  // high byte of the first unit
    char narrow[64] = {};
    // The first byte is 0, so a plain string compare would see an empty text; the label is
    // narrowed first.
    U_WSTRING_vUnicode2Ascii(narrow, wide, sizeof narrow, FALSE);
    EXPECT_STREQ(narrow, c.label);
  }
  // SetUp does not delete SLNG, so the language is put back here; otherwise later tests could get
  // wide labels.
  H_DATABASE_vDeleteEntry(FCC("SLNG"));
  U_WSTRING_vUpdateCurrentLanguage();
}

}  // namespace
