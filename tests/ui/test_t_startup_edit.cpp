// The start-up address editor through its keys: octet stepping and moving, the rows skipped for
// a dynamic address, the save (items and the mail to the Ethernet task), the save question on
// exit, the address and MAC texts, and a screenshot of the editor.
// Compiled alone: its helper Press has the name of another file's of the folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "canvas.h"
#include "g_color.h"
#include "golden.h"
#include "h_database.h"
#include "h_memory.h"
#include "lsvc_fixture.h"
#include "t_startup_edit.h"
#include "text_env.h"

static ::testing::Environment* const s_startupEditEnv = ::testing::AddGlobalTestEnvironment(new TextEnvironment);

namespace {

U32 Item(FOURCHARID key, U32 fallback = 0xDEADBEEF)
{
  U32 v = 0;
  BOOLEAN valid = FALSE;
  return H_DATABASE_bFetchU32(key, &v, &valid, nullptr) && valid ? v : fallback;
}

void Set(FOURCHARID key, U32 v) { H_DATABASE_bUpdateValueU32(key, v, P_NORMAL); }

// A key as the start-up task offers it: the confirmation box first, then the editor.
bool Press(U32 key, CURSOR_POSITION cursor = CURSOR_UP)
{
  MSG_KEY_CHANGE k = {};
  k.header.Cmd = CMD_ID_KEY_CHANGE;
  k.key = key;
  k.state = KEY_DOWN;
  k.cursor = cursor;
  return T_STARTUP_EDIT_bHandleConfKeys(&k) || T_STARTUP_EDIT_bHandleKeys(&k);
}
void Cursor(CURSOR_POSITION c, int times = 1)
{
  for (int i = 0; i < times; ++i) Press(KEY_BIT_CURSOR, c);
}

// The save mails sent to the Ethernet task since the last call.
std::vector<MSG_SAVE_IP_SETUP> Saved(void)
{
  std::vector<MSG_SAVE_IP_SETUP> out;
  while (RTXCMSG* m = L_MBOX_Receive(M_ETHERNET)) {
    const MSG_SAVE_IP_SETUP* s = (const MSG_SAVE_IP_SETUP*)m;
    if (s->header.Cmd == CMD_ID_SAVE_IP_SETUP) out.push_back(*s);
    H_MEMORY_vDumpMail(m);
  }
  return out;
}

class StartupEdit : public testing::Test {
 protected:
  static void SetUpTestSuite() { lsvc_test::InitServiceLayer(); }
  void SetUp() override
  {
    H_DATABASE_vInit();
    COLOR_vResetTable();
    TEXT_vSetLanguage(0);
    Set(FCC("SIPD"), 0);
    Set(FCC("SIPA"), 0xC0A801FF);  // 192.168.1.255
    Set(FCC("SIPM"), 0xFFFFFF00);
    Set(FCC("SIPG"), 0xC0A80101);
    Saved();
  }
  void TearDown() override
  {
    T_STARTUP_EDIT_vResetState();
    while (T_STARTUP_EDIT_bConfirmShown()) Press(KEY_BIT_EXIT);
    Saved();
  }
};

}  // namespace

TEST_F(StartupEdit, OctetsWrapAndMoveAcrossTheRow)
{
  T_STARTUP_EDIT_vIPAddressSetup();
  EXPECT_STREQ(T_STARTUP_EDIT_pcText(0), "192.168.001.255");
  EXPECT_STREQ(T_STARTUP_EDIT_pcText(1), "255.255.255.000");
  Cursor(CURSOR_SOUTH);  // static: Mode to Address
  ASSERT_EQ(T_STARTUP_EDIT_eFocus(), IPA_EDIT_ADDR);
  Cursor(CURSOR_EAST);
  ASSERT_EQ(T_STARTUP_EDIT_eFocus(), IPA_EDIT_ADDR_VALUE);
  Cursor(CURSOR_EAST, 3);
  EXPECT_EQ(T_STARTUP_EDIT_s32Position(), 12);
  Cursor(CURSOR_NORTH);
  EXPECT_STREQ(T_STARTUP_EDIT_pcText(0), "192.168.001.000") << "255 plus one";
  Cursor(CURSOR_SOUTH);
  EXPECT_STREQ(T_STARTUP_EDIT_pcText(0), "192.168.001.255") << "000 minus one";
  Cursor(CURSOR_WEST, 3);
  EXPECT_EQ(T_STARTUP_EDIT_s32Position(), 0);
  Cursor(CURSOR_WEST);
  EXPECT_EQ(T_STARTUP_EDIT_eFocus(), IPA_EDIT_ADDR) << "left of the first octet leaves the value";

  // Right on the mask's fourth octet goes to Save.
  Cursor(CURSOR_SOUTH);
  Cursor(CURSOR_EAST, 4);  // into the value and on to its fourth octet
  ASSERT_EQ(T_STARTUP_EDIT_s32Position(), 12);
  Cursor(CURSOR_EAST);
  EXPECT_EQ(T_STARTUP_EDIT_eFocus(), IPA_EDIT_SAVE);
  EXPECT_EQ(T_STARTUP_EDIT_s32Position(), 0);
}

TEST_F(StartupEdit, ADynamicAddressSkipsTheAddressRows)
{
  Set(FCC("SIPD"), 1);
  T_STARTUP_EDIT_vIPAddressSetup();
  EXPECT_TRUE(T_STARTUP_EDIT_bDynamic());
  Cursor(CURSOR_SOUTH);
  EXPECT_EQ(T_STARTUP_EDIT_eFocus(), IPA_EDIT_SAVE);
  Cursor(CURSOR_NORTH);
  EXPECT_EQ(T_STARTUP_EDIT_eFocus(), IPA_EDIT_MODE);
  // Toggled to static, the rows are there again.
  Cursor(CURSOR_EAST);
  Cursor(CURSOR_NORTH);
  Cursor(CURSOR_WEST);
  EXPECT_FALSE(T_STARTUP_EDIT_bDynamic());
  Cursor(CURSOR_SOUTH);
  EXPECT_EQ(T_STARTUP_EDIT_eFocus(), IPA_EDIT_ADDR);
}

TEST_F(StartupEdit, SavingAStaticAddressStoresItAndMailsTheEthernetTask)
{
  Set(FCC("SIPA"), 0xC0A8010B);  // 192.168.1.11
  T_STARTUP_EDIT_vIPAddressSetup();
  Cursor(CURSOR_SOUTH);
  Cursor(CURSOR_EAST, 4);  // to the fourth octet
  Cursor(CURSOR_SOUTH);    // 011 -> 010
  EXPECT_STREQ(T_STARTUP_EDIT_pcText(0), "192.168.001.010");
  Cursor(CURSOR_EAST);  // past the last octet: Save
  ASSERT_EQ(T_STARTUP_EDIT_eFocus(), IPA_EDIT_SAVE);
  Cursor(CURSOR_EAST);
  EXPECT_FALSE(T_STARTUP_EDIT_bIsOpen());
  EXPECT_EQ(Item(FCC("SIPA")), 0xC0A8010Au);
  EXPECT_EQ(Item(FCC("SIPM")), 0xFFFFFF00u);
  EXPECT_EQ(Item(FCC("SIPD")), 0u);
  const std::vector<MSG_SAVE_IP_SETUP> mails = Saved();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_TRUE(mails[0].bChanged);
  EXPECT_FALSE(mails[0].bDynamic);
  EXPECT_STREQ(mails[0].sIPAddress, "192.168.1.10");
  EXPECT_STREQ(mails[0].sSubnetMask, "255.255.255.0");
  EXPECT_STREQ(mails[0].sDefaultGateway, "192.168.1.1");
}

TEST_F(StartupEdit, ExitAsksBeforeLosingAChangeAndNoWritesNothing)
{
  // No change: EXIT on a row closes at once.
  T_STARTUP_EDIT_vIPAddressSetup();
  Press(KEY_BIT_EXIT);
  EXPECT_FALSE(T_STARTUP_EDIT_bIsOpen());
  EXPECT_FALSE(T_STARTUP_EDIT_bConfirmShown());

  T_STARTUP_EDIT_vIPAddressSetup();
  Cursor(CURSOR_SOUTH);
  Cursor(CURSOR_EAST);
  Cursor(CURSOR_NORTH);  // 192 -> 193
  Press(KEY_BIT_EXIT);   // out of the value
  EXPECT_EQ(T_STARTUP_EDIT_eFocus(), IPA_EDIT_ADDR);
  EXPECT_FALSE(T_STARTUP_EDIT_bConfirmShown());
  Press(KEY_BIT_EXIT);
  ASSERT_TRUE(T_STARTUP_EDIT_bConfirmShown()) << "Save Changes?";
  EXPECT_TRUE(Press(KEY_BIT_CURSOR, CURSOR_NORTH)) << "refused, but taken by the box";
  EXPECT_TRUE(T_STARTUP_EDIT_bConfirmShown());
  Cursor(CURSOR_WEST);  // No
  EXPECT_FALSE(T_STARTUP_EDIT_bConfirmShown());
  EXPECT_FALSE(T_STARTUP_EDIT_bIsOpen());
  EXPECT_EQ(Item(FCC("SIPA")), 0xC0A801FFu);
  EXPECT_TRUE(Saved().empty());

  // Yes saves.
  T_STARTUP_EDIT_vIPAddressSetup();
  Cursor(CURSOR_SOUTH);
  Cursor(CURSOR_EAST);
  Cursor(CURSOR_NORTH);
  Press(KEY_BIT_EXIT);
  Press(KEY_BIT_EXIT);
  Cursor(CURSOR_EAST);
  EXPECT_EQ(Item(FCC("SIPA")), 0xC1A801FFu);
  EXPECT_EQ(Saved().size(), 1u);
}

TEST(StartupEditTexts, AddressesAreFirstOctetMostSignificantAndTheMacLowerCase)
{
  struct Case {
    U32 address;
    const char* padded;
    const char* plain;
  } cases[] = {{0xC0A8010A, "192.168.001.010", "192.168.1.10"},
               {0, "000.000.000.000", "0.0.0.0"},
               {0xFFFFFFFF, "255.255.255.255", "255.255.255.255"}};
  char out[32];
  for (const Case& c : cases) {
    T_STARTUP_EDIT_vFormatAddress(out, sizeof out, c.address);
    EXPECT_STREQ(out, c.padded);
    T_STARTUP_EDIT_vFormatAddressLinux(out, sizeof out, c.address);
    EXPECT_STREQ(out, c.plain);
  }
  lsvc_test::InitServiceLayer();
  H_DATABASE_vInit();
  H_DATABASE_bUpdateValueU32(FCC("SMAC"), 0x12ABCD, P_NORMAL);
  T_STARTUP_EDIT_vFormatMACAddress(out, sizeof out);
  EXPECT_STREQ(out, "00:00:00:12:ab:cd");
}

TEST_F(StartupEdit, EditorScreenshot)
{
  T_STARTUP_EDIT_vIPAddressSetup();
  Cursor(CURSOR_SOUTH, 2);
  Cursor(CURSOR_EAST, 2);  // the mask's second octet in edit
  Canvas page(800, 480);
  T_STARTUP_EDIT_vRenderIPAddressSetup(page.bmp, nullptr);
  EXPECT_TRUE(GOLDEN_Matches(page.bmp, "startup_ip_address_setup"));
}
