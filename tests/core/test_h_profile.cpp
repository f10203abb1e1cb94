// Settings profiles through the settings database: storage items, switching, menu and
// non-menu changes, restore and reset.
#include <gtest/gtest.h>

#include <map>

#include "lsvc_fixture.h"
#include "h_database.h"
#include "h_profile.h"

namespace {

void Fresh()
{
  static bool once = [] {
    lsvc_test::InitServiceLayer();
    return true;
  }();
  (void)once;
  H_DATABASE_vInit();
}

void Put(const char* key, U32 v) { H_DATABASE_bUpdateValueU32(FOURCC(key[0], key[1], key[2], key[3]), v, P_NORMAL); }

// The value of an item, or -1 when it does not exist.
long long Get(const char* key)
{
  U32 v = 0;
  if (!H_DATABASE_bFetchU32(FOURCC(key[0], key[1], key[2], key[3]), &v, nullptr, nullptr)) return -1;
  return v;
}

}  // namespace

TEST(HProfile, StorageKeysOfBothKindsRoundTrip)
{
  Fresh();
  // Chart profile 2 entry 0 ('SNWD') and entry 19 ('SNOS'); sonar profile 3 entries 4 ('YSMD'),
  // 27 and 28 (both 'SDSC') and 36 ('SSBR').
  struct Case { const char* key; U32 value; };
  const Case stored[] = {{"S201", 11}, {"S220", 12}, {"S358", 13}, {"S347", 14}, {"S349", 14}, {"S357", 15}};
  for (const Case& c : stored) Put(c.key, c.value);
  EXPECT_TRUE(H_PROFILE_bLoadChartProfile());
  EXPECT_TRUE(H_PROFILE_bLoadSonarProfile());
  H_DATABASE_vInit();
  EXPECT_TRUE(H_PROFILE_bSaveChartProfile());
  EXPECT_TRUE(H_PROFILE_bSaveSonarProfile());
  for (const Case& c : stored) EXPECT_EQ(Get(c.key), c.value) << c.key;
  // Unstored entries are saved with their defaults; 'Sp46' and 'Sp48' are not storage keys.
  EXPECT_EQ(Get("S109"), 0xFFFFFFFFll) << "the layer mask defaults to all layers";
  EXPECT_EQ(Get("S120"), 2) << "the offset speed defaults to 2";
  EXPECT_EQ(Get("S121"), 0);
  EXPECT_EQ(Get("S359"), 0);
  EXPECT_EQ(Get("S146"), -1);
  EXPECT_EQ(Get("S348"), -1);
  EXPECT_EQ(Get("S121") + Get("S221") + Get("S321"), 0);
}

TEST(HProfile, SwitchingWritesOnlyTheSettingsThatDiffer)
{
  Fresh();
  Put("S102", 1);  // profile 0: 'SNCM' 1
  Put("S202", 1);  // profile 1: 'SNCM' 1 as well
  Put("S203", 7);  // profile 1: 'SCLG' 7
  Put("SUPC", 0);
  H_PROFILE_bLoadChartProfile();
  Put("SNCM", 5);  // the live value differs, but both profiles agree: it is not written
  ASSERT_TRUE(H_PROFILE_bUpdateChartMenuSetting(1));
  EXPECT_EQ(Get("SCLG"), 7);
  EXPECT_EQ(Get("SNCM"), 5);
  EXPECT_EQ(Get("SNWD"), -1);
  EXPECT_FALSE(H_PROFILE_bUpdateChartMenuSetting(3));
  EXPECT_FALSE(H_PROFILE_bUpdateChartMenuSetting(-1));
  // Back to profile 0: 'SCLG' returns to that profile's 0.
  ASSERT_TRUE(H_PROFILE_bUpdateChartMenuSetting(0));
  EXPECT_EQ(Get("SCLG"), 0);
}

TEST(HProfile, TheCurrentProfileComesFromItsItemAndAnUnknownNumberMeansTheFirst)
{
  for (U32 supc : {2u, 9u}) {
    Fresh();
    Put("S304", 3);  // profile 2: 'SCSS' 3
    Put("SUPC", supc);
    H_PROFILE_bLoadChartProfile();
    ASSERT_TRUE(H_PROFILE_bUpdateChartMenuSetting(0));
    EXPECT_EQ(Get("SCSS"), supc == 2 ? 0 : -1) << "SUPC " << supc;
  }
}

TEST(HProfile, MenuAndNonMenuChangesAreKeptInTheCurrentProfile)
{
  Fresh();
  H_PROFILE_bLoadChartProfile();
  H_PROFILE_bLoadSonarProfile();
  EXPECT_TRUE(H_PROFILE_bSaveChartMenuSetting(MENU_MAP_DATUM, 4));
  EXPECT_FALSE(H_PROFILE_bSaveChartMenuSetting(MENU_SENSITIVITY, 4)) << "no chart setting behind it";
  EXPECT_TRUE(H_PROFILE_bSaveChartNonMenuSetting(FCC("SLAY"), 0x30000));
  EXPECT_TRUE(H_PROFILE_bSaveChartNonMenuSetting(FCC("SXYZ"), 1));
  EXPECT_TRUE(H_PROFILE_bSaveSonarNonMenuSetting(FCC("SSWA"), 6));
  EXPECT_TRUE(H_PROFILE_bSaveSonarNonMenuSetting(FCC("SDSC"), 9));
  EXPECT_TRUE(H_PROFILE_bSaveSonarNonMenuSetting(FCC("SSIN"), 9)) << "ignored";
  H_PROFILE_bSaveChartProfile();
  H_PROFILE_bSaveSonarProfile();
  EXPECT_EQ(Get("S112"), 4) << "'SDTM' is entry 11";
  EXPECT_EQ(Get("S109"), 0x30000) << "the layer mask in the 'SLAY' entry";
  EXPECT_EQ(Get("S105"), 0) << "not in the 'SCTC' entry";
  EXPECT_EQ(Get("S159"), 6) << "'SSWA' kept in the 'YSWA' entry";
  EXPECT_EQ(Get("S147"), 9);
  EXPECT_EQ(Get("S149"), 9) << "both 'SDSC' entries";
  EXPECT_EQ(Get("S122"), 0);
}

TEST(HProfile, RestoreWritesWhatDiffersFromTheDefaultsAndResetForgetsTheProfiles)
{
  Fresh();
  Put("SAZM", 1);
  H_PROFILE_vSetNavDefaultValue();  // 'SAZM' (entry 6) default 1
  Put("S107", 1);                   // profile 0 agrees with the default
  Put("S108", 1);                   // 'SARS' 1 differs from its default 0
  Put("SUPC", 0);
  H_PROFILE_bLoadChartProfile();
  H_DATABASE_vInit();
  ASSERT_TRUE(H_PROFILE_bRestoreChartMenuSetting());
  EXPECT_EQ(Get("SARS"), 1);
  EXPECT_EQ(Get("SAZM"), -1);
  EXPECT_EQ(Get("SNOS"), -1);

  EXPECT_TRUE(H_PROFILE_bResetChartMenuSetting());
  EXPECT_EQ(Get("SARS"), 1) << "reset writes nothing";
  H_PROFILE_bSaveChartProfile();
  EXPECT_EQ(Get("S108"), 0);
  EXPECT_EQ(Get("S107"), 1) << "the default taken from the live value";
}

TEST(HProfile, SonarSwitchWritesTheProfilesSettings)
{
  Fresh();
  Put("S221", 40);  // profile 1 entry 0 'YTVG'
  Put("S259", 3);   // profile 1 entry 5 'YSWA'
  H_PROFILE_bLoadSonarProfile();
  ASSERT_TRUE(H_PROFILE_bUpdateSonarMenuSetting(1));
  EXPECT_EQ(Get("YTVG"), 40);
  EXPECT_EQ(Get("YSWA"), 3);
  EXPECT_EQ(Get("SSIN"), -1);
}
