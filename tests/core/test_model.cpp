/*
 * Checks what the unit believes about its model, given the 'SMDL' and 'SIMT' items in the settings
 * database. The predicates take no argument and read the database, so a test first sets the
 * identity and then asks. An absent model, a model without a table row and a known model are three
 * different cases with different answers. The identity tests cover the way from a stored number to
 * a model, its text and its product code.
 */
#include <gtest/gtest.h>

#include "h_database.h"
#include "model.h"

namespace {

// Marks an item to leave out, so this value itself cannot be tested as a stored one; 0xFFFFFFFE
// stands in as the largest.
const U32 ABSENT = 0xFFFFFFFF;

void SetIdentity(U32 model, U32 type) {
  // Empties the database, so that an item left out is really missing and not kept from the case
  // before.
  H_DATABASE_vInit();
  if (model != ABSENT) H_DATABASE_bUpdateValueU32(FCC("SMDL"), model, P_NORMAL);
  if (type != ABSENT) H_DATABASE_bUpdateValueU32(FCC("SIMT"), type, P_NORMAL);
}

struct Answers {
  BOOLEAN intl1, intl2, domestic, ice, color, carto, down, small;
};

Answers Ask() {
  // The values are matched to the fields by position: a new predicate needs the same place here,
  // in Answers and in every expected row.
  return {MODEL_bInternationalModel1(), MODEL_bInternationalModel2(), MODEL_bDomesticModel(),
          MODEL_bIceModel(), MODEL_bIsColor(), MODEL_bSupportsCartography(), MODEL_bIsDownScanvue(),
          MODEL_bDisplay160x240()};
}

TEST(ModelPredicates, AnswerForTheModelInSmdl) {
  struct Case {
    U32 model, type;
    Answers expected;
  };
  const Case cases[] = {
      // absent: the international default model, type 1 when 'SIMT' is absent
      {ABSENT, ABSENT, {TRUE, FALSE, FALSE, FALSE, TRUE, FALSE, FALSE, FALSE}},
      {MODEL_DOMESTIC, ABSENT, {FALSE, FALSE, TRUE, FALSE, TRUE, FALSE, FALSE, FALSE}},
      {MODEL_DEFAULT, 1, {TRUE, FALSE, FALSE, FALSE, TRUE, FALSE, FALSE, FALSE}},
      {MODEL_DEFAULT, 2, {FALSE, TRUE, FALSE, FALSE, TRUE, FALSE, FALSE, FALSE}},
      {MODEL_DEFAULT, 3, {FALSE, FALSE, FALSE, FALSE, TRUE, FALSE, FALSE, FALSE}},
      {MODEL_ORNAX_7_CHIRP_GPS_ICE, ABSENT, {FALSE, FALSE, TRUE, TRUE, TRUE, FALSE, FALSE, FALSE}},
      {MODEL_ORNAX_7_CHIRP_DI_GPS_G2, ABSENT, {FALSE, FALSE, TRUE, FALSE, TRUE, TRUE, TRUE, FALSE}},
      {MODEL_FARO_100, ABSENT, {FALSE, FALSE, TRUE, FALSE, FALSE, FALSE, FALSE, TRUE}},
      // no row: domestic and nothing else
      {999, ABSENT, {FALSE, FALSE, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE}},
      {0, 2, {FALSE, FALSE, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE}},
      // a damaged settings store's numbers, no MODEL_TYPE at all
      {207435821, ABSENT, {FALSE, FALSE, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE}},
      {0xFFFFFFFE, 1, {FALSE, FALSE, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE}},
  };
  // A stored 0 is not an absent model: {0, 2} answers as domestic, while {ABSENT, ABSENT} falls
  // back to the international default. Type 3 of the default model is neither domestic nor one of
  // the first two international kinds.
  for (const auto& c : cases) {
    SetIdentity(c.model, c.type);
    Answers a = Ask();
    const Answers& e = c.expected;
    SCOPED_TRACE(testing::Message() << "model " << c.model << " type " << c.type);
    EXPECT_EQ(a.intl1, e.intl1);
    EXPECT_EQ(a.intl2, e.intl2);
    EXPECT_EQ(a.domestic, e.domestic);
    EXPECT_EQ(a.ice, e.ice);
    EXPECT_EQ(a.color, e.color);
    EXPECT_EQ(a.carto, e.carto);
    EXPECT_EQ(a.down, e.down);
    EXPECT_EQ(a.small, e.small);
  }
}

TEST(ModelPredicates, NoRowSetsTheUnusedDisplayOrSeriesBits) {
  // Walks every number below NEXT_MODEL, including those without a row, such as 1. Type 2 is
  // stored throughout, so the third and fourth international kinds must stay FALSE.
  for (U32 model = 1; model < NEXT_MODEL; ++model) {
    SetIdentity(model, 2);
    EXPECT_FALSE(MODEL_bDisplay240x240()) << model;
    EXPECT_FALSE(MODEL_bDisplay240x320()) << model;
    EXPECT_FALSE(MODEL_bFishFinderSeries()) << model;
    EXPECT_FALSE(MODEL_bInternationalModel3()) << model;
    EXPECT_FALSE(MODEL_bInternationalModel4()) << model;
  }
}

TEST(ModelIdentity, RegisterAcceptsOnlyTheSupportedModels) {
  EXPECT_TRUE(MODEL_bRegisterModel(MODEL_DOMESTIC));
  EXPECT_TRUE(MODEL_bRegisterModel(MODEL_DEFAULT));
  // 585 and 588 lie just outside the accepted pair 586 and 587, so a loose range check would show.
  for (int m : {0, 1, 585, 588, 591, 673}) EXPECT_FALSE(MODEL_bRegisterModel((MODEL_TYPE)m)) << m;
}

TEST(ModelIdentity, TextsAndLookUp) {
  EXPECT_STREQ(MODEL_pcFetchModelText(MODEL_NONE), "     ");
  EXPECT_STREQ(MODEL_pcFetchModelText((MODEL_TYPE)999), "     ");
  EXPECT_STREQ(MODEL_pcFetchModelText(MODEL_DOMESTIC), "ORNAX 7 CHIRP GPS");
  // two rows share this text: the earlier one wins
  EXPECT_STREQ(MODEL_pcFetchModelText(MODEL_DEFAULT), "ORNAX 7 CHIRP GPS");
  // Text does not lead back to a unique model: 587 gives this text, and the text gives 586. The
  // match is exact in case and length.
  EXPECT_EQ(MODEL_s32FindModel("ORNAX 7 CHIRP GPS"), MODEL_DOMESTIC);
  EXPECT_EQ(MODEL_s32FindModel("ornax 7 chirp gps"), -1);
  EXPECT_EQ(MODEL_s32FindModel("ORNAX 7 CHIRP GPS "), -1);
  EXPECT_EQ(MODEL_s32FindModel(nullptr), -1);
  EXPECT_EQ(MODEL_s32FindModel(MODEL_pcFetchModelText(MODEL_FARO_100)), MODEL_FARO_100);
}

TEST(ModelIdentity, AStoredIdBecomesAModelOnlyWhenTheTableHasIt) {
  const struct {
    U32 stored;
    MODEL_TYPE model;
  } cases[] = {{586, MODEL_DOMESTIC},   {587, MODEL_DEFAULT}, {12, MODEL_FARO_100}, {0, MODEL_NONE},
               {999, MODEL_NONE},       {673, MODEL_NONE},    {1, MODEL_NONE},     {207435821, MODEL_NONE},
               {0x80000000u, MODEL_NONE}};
  // A range check would not be enough: 1 lies below NEXT_MODEL but has no row. 0x80000000 would
  // turn negative as a signed number.
  for (const auto& c : cases) EXPECT_EQ(MODEL_eFromU32(c.stored), c.model) << c.stored;
  EXPECT_STREQ(MODEL_pcFetchModelText(MODEL_eFromU32(207435821)), "     ");
  // A damaged number ends as MODEL_NONE, which has blank text and is refused here.
  EXPECT_FALSE(MODEL_bRegisterModel(MODEL_eFromU32(207435821)));
}

TEST(ModelIdentity, ProductCodeNeedsSmdl) {
  SetIdentity(ABSENT, ABSENT);
  EXPECT_EQ(MODEL_s32GetNMEA2000ProductCode(), -1);  // no fallback to the default model
  SetIdentity(MODEL_DOMESTIC, ABSENT);
  // -1 also answers for a known model without a code, so it does not prove that 'SMDL' is missing.
  EXPECT_EQ(MODEL_s32GetNMEA2000ProductCode(), -1);
  SetIdentity(MODEL_ORNAX_9_CHIRP_MSI_GPS, ABSENT);
  EXPECT_EQ(MODEL_s32GetNMEA2000ProductCode(), 14101);
}

}  // namespace
