// The remote task in process: its start and defaults, the daemon's commands, the remote's modes
// and the "Wireless Remote" menus they bring, the buttons' press, hold and chord, syncing.
#include <fcntl.h>

#include <algorithm>

#include "btremote_fixture.h"
#include "u_wstring.h"

using namespace btremote_test;

namespace {

const std::vector<std::string> kFullMenu = {"Sonar (2D)",        "Sonar (DI)",       "Sonar (SI)",
                                            "Sonar (360)",       "Chart (Veltrane)", "Chart (Vavudiziz)",
                                            "Radar (Remote)",    "Options"};

std::vector<std::string> Without(std::vector<std::string> v, const std::string& s)
{
  for (auto it = v.begin(); it != v.end(); ++it)
    if (*it == s) {
      v.erase(it);
      break;
    }
  return v;
}

class BtRemoteTask : public RemoteTask
{
};

TEST_F(BtRemoteTask, StartPublishesTheMailboxAndTheSuperUsersItems)
{
  Set("SMSU", 1);
  Set("IBTS", 1);
  Start();
  EXPECT_EQ(Item("TBTR"), (U32)M_BT_REMOTE);
  EXPECT_EQ(Item("IBTS"), 0u);
  for (const char* k : {"IBRB", "IBRK", "IBRT", "IBTR", "SBR1", "SBR2"}) EXPECT_EQ(Item(k), 0u) << k;
  EXPECT_EQ(Item("BBRB"), FCC("IBRB"));
  EXPECT_EQ(Item("BBRK"), FCC("IBRK"));
  // no menu before the daemon's first line
  EXPECT_TRUE(menus.Of("Accessories").empty());
}

TEST_F(BtRemoteTask, WithoutTheSuperUserTheTestItemsDoNotExist)
{
  Start();
  for (const char* k : {"IBRB", "BBRB", "IBRK", "BBRK", "IBRT"}) EXPECT_EQ(Item(k), 0xDEADu) << k;
}

// Stored assignments outrank the start-up defaults (priority 15); the factory reset writes them
// all at priority 2 and deletes the remote's file. A stored value outside its item's choices is
// replaced by the item's default.
TEST_F(BtRemoteTask, DefaultsAtStartKeepStoredAssignmentsFactoryResetReplacesThem)
{
  Set("SK13", 3);
  Set("SK23", 0);
  Set("SK63", 99);
  Start();
  EXPECT_EQ(Item("SK13"), 3u);
  EXPECT_EQ(Item("SK23"), 0u);
  EXPECT_EQ(Item("SK63"), 0u);
  EXPECT_EQ(Item("SK24"), 1u);  // not stored: its default
  EXPECT_EQ(btremote::u32Slot(REMOTE_VIEW_SONAR_2D, btremote::SLOT_MENU), 3u);

  const std::string cfg = Root() + "/usr/korvel/bluetooth.cfg";
  bt_test::WriteFile(cfg, "paired");
  auto* reset = (GENERIC_MESSAGE*)H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE));
  reset->Cmd = CMD_ID_RESET_POS;
  L_MBOX_Send(M_BT_REMOTE, &reset->msghdr, NORMAL_PRIORITY, 0);
  Serve();
  EXPECT_EQ(Item("SK13"), 0u);
  EXPECT_EQ(Item("SK84"), 2u);
  EXPECT_EQ(Item("SK03"), 2u);
  EXPECT_EQ(btremote::u32Slot(REMOTE_VIEW_SONAR_2D, btremote::SLOT_MENU), 0u);
  EXPECT_FALSE(bt_test::Exists(cfg));
}

TEST_F(BtRemoteTask, CommandsToTheDaemon)
{
  Set("SMSU", 1);
  Start();
  Set("IBTS", 1);
  Serve();
  Set("IBTS", 1);
  Serve();
  T_BTREMOTE_vScanEnable(FALSE);
  Serve();
  Set("IBRT", 1);
  Serve();
  Set("IBRT", 0);
  Serve();
  auto* quit = (GENERIC_MESSAGE*)H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE));
  quit->Cmd = CMD_ID_SHUTDOWN;
  L_MBOX_Send(M_BT_REMOTE, &quit->msghdr, NORMAL_PRIORITY, 0);
  Serve();
  EXPECT_EQ(Commands(), (std::vector<std::string>{"scan", "noscan", "poll", "notify", "quit"}));
  EXPECT_FALSE(T_BTREMOTE_bScanEnabled());
}

// The first line brings the short menu; only entering or leaving normal operation changes it.
TEST_F(BtRemoteTask, TheRemotesModeChoosesTheMenus)
{
  Set("YST3", 0);
  Start();
  Line("mode: 2");
  EXPECT_EQ(menus.Of("Accessories"), (std::vector<std::string>{"Wireless Remote"}));
  EXPECT_EQ(menus.Of("Wireless Remote"), (std::vector<std::string>{"Sync New Remote"}));
  Line("mode: 3");  // idle to not paired: not acted on
  EXPECT_EQ(menus.Of("Wireless Remote"), (std::vector<std::string>{"Sync New Remote"}));

  Line("mode: 5");
  EXPECT_EQ(menus.Of("Accessories"), (std::vector<std::string>{"Wireless Remote"}));
  EXPECT_EQ(menus.Of("Wireless Remote"), Without(kFullMenu, "Sonar (SI)"));
  Tap(REMOTE_KEY_DATA_BOX, 1000);
  EXPECT_EQ(Item("IBTR"), 1u);

  Line("mode: 3");
  EXPECT_EQ(menus.Of("Wireless Remote"), (std::vector<std::string>{"Sync New Remote"}));
  EXPECT_EQ(Item("IBTR"), 0u);
}

// The remote's menus are not offered in a Unicode display language.
TEST_F(BtRemoteTask, NoMenusInAUnicodeLanguage)
{
  Set("SLNG", LANGUAGE_ENGLISH_UNICODE);
  U_WSTRING_vUpdateCurrentLanguage();
  Start();
  Line("mode: 2");
  Line("mode: 5");
  Tap(REMOTE_KEY_MINUS, 1000);
  Line("mode: 3");
  EXPECT_TRUE(menus.Of("Accessories").empty());
  EXPECT_EQ(Item("IBTR"), 0u);
  Set("SLNG", LANGUAGE_ENGLISH);
  U_WSTRING_vUpdateCurrentLanguage();
}

TEST_F(BtRemoteTask, TheSideImagingMenuNeedsItsTransducer)
{
  Set("YST3", 26);
  StartNormal();
  EXPECT_EQ(menus.Of("Wireless Remote"), kFullMenu);
  Set("YST3", 0);
  Serve();
  EXPECT_EQ(menus.Of("Wireless Remote"), Without(kFullMenu, "Sonar (SI)"));
  EXPECT_TRUE(menus.Of("Sonar SI Menu Key").empty());
}

// A withheld choice is not offered, and an assignment that named it is moved to an offered one.
TEST_F(BtRemoteTask, WithheldChoicesMoveTheirAssignments)
{
  Set("YST1", 20);  // a 2-D transducer without display frequencies
  Set("SK13", 0);
  Set("SK64", 3);  // the aerial overlay, without the premium card
  StartNormal();
  EXPECT_EQ(menus.Of("Sonar 2D Menu Key"), (std::vector<std::string>{"Sonar Recording", "RTS Window", "2D Dualvex",
                                                                       "Sonar", "Sonar Colors", "Fintrace +"}));
  EXPECT_EQ(Item("SK13"), 1u);
  EXPECT_TRUE(T_BTREMOTE_bIsSelected(5 + 1));
  EXPECT_EQ(Without(menus.Of("Chart (Vavudiziz) Menu (Press and Hold)"), "Chart Aerial Overlay"),
            menus.Of("Chart (Vavudiziz) Menu (Press and Hold)"));
  EXPECT_EQ(Item("SK64"), 0u);

  // a transducer with display frequencies: the choice comes back, named by CHIRP
  Set("YST1", 26);
  Serve();
  EXPECT_EQ(menus.Of("Sonar 2D Menu Key").front(), "2D Display Frequency");
  Set("YCFE", 1);
  Serve();
  EXPECT_EQ(menus.Of("Sonar 2D Menu Key").front(), "2D CHIRP Display Frequency");

  // the card arrives: the overlay is offered again
  Set("IPEN", 1);
  Serve();
  const auto hold = menus.Of("Chart (Vavudiziz) Menu (Press and Hold)");
  EXPECT_NE(std::find(hold.begin(), hold.end(), "Chart Aerial Overlay"), hold.end());
}

// A check item writes its assignment and the slot the key reads.
TEST_F(BtRemoteTask, PickingAChoiceWritesTheAssignment)
{
  StartNormal();
  ASSERT_TRUE(T_BTREMOTE_bSelect(51 + 3));  // "Sonar 360 +/- Keys": "Range"
  Serve();
  EXPECT_EQ(Item("SK42"), 3u);
  EXPECT_EQ(btremote::u32Slot(REMOTE_VIEW_SONAR_360, btremote::SLOT_PLUS_MINUS), 3u);
  EXPECT_TRUE(T_BTREMOTE_bIsSelected(54));
  EXPECT_FALSE(T_BTREMOTE_bIsSelected(51));
  EXPECT_FALSE(T_BTREMOTE_bSelect(btremote::REMOTE_MENU_MAP_SIZE));

  // written from elsewhere (a restore, another unit): the check mark follows
  Set("SK42", 2);
  Serve();
  EXPECT_TRUE(T_BTREMOTE_bIsSelected(53));
  EXPECT_FALSE(T_BTREMOTE_bIsSelected(54));
  EXPECT_EQ(btremote::u32Slot(REMOTE_VIEW_SONAR_360, btremote::SLOT_PLUS_MINUS), 2u);
  Set("SK42", 40);  // no choice of its own: its default
  Serve();
  EXPECT_EQ(Item("SK42"), 0u);
  EXPECT_TRUE(T_BTREMOTE_bIsSelected(51));
}

// Mark held: with 'SK01' = 1 the man-overboard action, on the release that came over 1000 ms
// after the press, or at once when the button timer fires first (the release then does nothing).
TEST_F(BtRemoteTask, MarkHoldRunsItsAssignment)
{
  Set("SK01", 1);
  StartNormal();
  Tap(REMOTE_KEY_MARK, 10000, 1200);
  EXPECT_TRUE(Signalled(SEMA_KEYBOARD_LONG_GOTO));
  EXPECT_FALSE(Signalled(SEMA_KEYBOARD_LONG_GOTO));

  Button(REMOTE_KEY_MARK, REMOTE_KEY_PRESS, 20000);
  T_BTREMOTE_vDispatch(SEMA_TIMER_BT_BUTTON);
  EXPECT_TRUE(Signalled(SEMA_KEYBOARD_LONG_GOTO));
  Button(REMOTE_KEY_MARK, REMOTE_KEY_RELEASE, 21500);
  EXPECT_FALSE(Signalled(SEMA_KEYBOARD_LONG_GOTO));

  Tap(REMOTE_KEY_MARK, 30000, 300);  // short: a waypoint, no man overboard
  EXPECT_FALSE(Signalled(SEMA_KEYBOARD_LONG_GOTO));
}

TEST_F(BtRemoteTask, ASecondKeyWhileOneIsDownIsIgnored)
{
  Set("SK01", 1);
  StartNormal();
  Button(REMOTE_KEY_DATA_BOX, REMOTE_KEY_PRESS, 1000);
  Button(REMOTE_KEY_MARK, REMOTE_KEY_PRESS, 1100);
  Button(REMOTE_KEY_MARK, REMOTE_KEY_RELEASE, 1500);  // ends the data-box press, short
  EXPECT_FALSE(Signalled(SEMA_KEYBOARD_LONG_GOTO));
  EXPECT_TRUE(btremote::g_remote.bDataBarDisplayOn);
}

// View 1 sends the EXIT key to the view-key task; View 2 pressed before View 1 is released
// sends nothing more and starts the sync chord; every press is then ignored until a release.
TEST_F(BtRemoteTask, ArrowKeysSendViewKeysAndTheirChord)
{
  Publish("TVUE", M_VIEW);
  StartNormal();
  KeysTo(M_VIEWKEY);
  Button(REMOTE_KEY_VIEW1, REMOTE_KEY_PRESS, 1000);
  Button(REMOTE_KEY_VIEW2, REMOTE_KEY_PRESS, 1050);
  Button(REMOTE_KEY_VIEW1, REMOTE_KEY_PRESS, 1060);
  EXPECT_EQ(KeysTo(M_VIEWKEY), (std::vector<std::string>{"8/down", "8/up"}));
  EXPECT_TRUE(btremote::g_remote.bDoubleKeyPress);
  Button(REMOTE_KEY_VIEW1, REMOTE_KEY_RELEASE, 1200);
  EXPECT_FALSE(btremote::g_remote.bDoubleKeyPress);
  Tap(REMOTE_KEY_VIEW2, 2000);
  EXPECT_EQ(KeysTo(M_VIEWKEY), (std::vector<std::string>{"2/down", "2/up"}));
}

// The data-box key toggles the data bar (layer and captured keys); held, it turns the page.
TEST_F(BtRemoteTask, DataBoxKeyShowsTheDataBarAndTurnsItsPage)
{
  StartNormal();
  Layers();
  Tap(REMOTE_KEY_DATA_BOX, 1000);
  EXPECT_EQ(Layers(INFO_BT_REMOTE_LAYER), "+" + std::to_string(INFO_BT_REMOTE_LAYER));
  EXPECT_EQ(btremote::g_remote.u32DataBarPage.load(), 1u);
  Tap(REMOTE_KEY_DATA_BOX, 3000, 1500);
  EXPECT_EQ(btremote::g_remote.u32DataBarPage.load(), 2u);
  EXPECT_TRUE(btremote::g_remote.bDataBarDisplayOn);
  Tap(REMOTE_KEY_DATA_BOX, 6000);
  EXPECT_FALSE(btremote::g_remote.bDataBarDisplayOn);
  EXPECT_EQ(Layers(INFO_BT_REMOTE_LAYER), "-" + std::to_string(INFO_BT_REMOTE_LAYER));
}

// "Sync New Remote" forgets the old remote and tells the daemon; normal operation reported
// while the dialog shows confirms the sync for 2 s.
TEST_F(BtRemoteTask, SyncingANewRemote)
{
  Start();
  Line("mode: 2");
  Line("address: 00:11:22:33:44:55");
  EXPECT_EQ(Item("SBR1"), 0x0011u);
  EXPECT_EQ(Item("SBR2"), 0x22334455u);
  const std::string cfg = Root() + "/usr/korvel/bluetooth.cfg";
  bt_test::WriteFile(cfg, "paired");
  Layers();

  T_BTREMOTE_vSyncNewRemote();
  Serve();
  EXPECT_EQ(Item("SBR1"), 0u);
  EXPECT_EQ(Item("SBR2"), 0u);
  EXPECT_FALSE(bt_test::Exists(cfg));
  EXPECT_EQ(Commands(), (std::vector<std::string>{"pair"}));
  EXPECT_EQ(Layers(), "+" + std::to_string(INFO_BT_CONF_LAYER));

  Line("mode: 5");
  EXPECT_TRUE(btremote::g_bSyncComplete);
  EXPECT_EQ(Item("IBTR"), 1u);
  EXPECT_TRUE(Signalled(SEMA_KEYCLICK_GOOD));
  EXPECT_EQ(Layers(), "-" + std::to_string(INFO_BT_CONF_LAYER) + "+" + std::to_string(INFO_BT_CONF_LAYER));
  T_BTREMOTE_vDispatch(SEMA_TIMER_BT_CONF);  // 2 s on
  EXPECT_FALSE(btremote::g_bSyncComplete);
  EXPECT_EQ(Layers(), "-" + std::to_string(INFO_BT_CONF_LAYER));
}

// The sync dialog takes the keys: EXIT (or the cursor to the right) cancels it, any other key
// is refused.
TEST_F(BtRemoteTask, TheSyncDialogIsCancelledByExit)
{
  Start();
  Line("mode: 2");
  T_BTREMOTE_vSyncNewRemote();
  Serve();
  for (U32 key : {(U32)KEY_BIT_MENU, (U32)KEY_BIT_EXIT}) {
    auto* k = (MSG_KEY_CHANGE*)H_MEMORY_pvCalloc(1, sizeof(MSG_KEY_CHANGE));
    k->header.Cmd = CMD_ID_KEY_CHANGE;
    k->key = key;
    k->state = KEY_DOWN;
    L_MBOX_Send(M_BT_REMOTE, &k->header.msghdr, NORMAL_PRIORITY, 0);
    Serve();
    EXPECT_EQ(btremote::g_remote.bSyncMessage, key == KEY_BIT_MENU);
    EXPECT_TRUE(Signalled(key == KEY_BIT_MENU ? SEMA_KEYCLICK_BAD : SEMA_KEYCLICK_GOOD));
  }
}

// Three battery errors in a row write 0 with one bad click; a good value comes to the data bar.
TEST_F(BtRemoteTask, BatteryReports)
{
  Set("SMSU", 1);
  Start();
  Line("battery: 87");
  EXPECT_EQ(Item("IBRB"), 87u);
  EXPECT_EQ(btremote::g_remote.u32BatteryStatus.load(), 87u);
  Line("battery: error");
  Line("battery: error");
  EXPECT_FALSE(Signalled(SEMA_KEYCLICK_BAD));
  EXPECT_EQ(Item("IBRB"), 87u);
  Line("battery: error");
  EXPECT_EQ(Item("IBRB"), 0u);
  EXPECT_TRUE(Signalled(SEMA_KEYCLICK_BAD));
}

// The daemon's lines written into its FIFO reach the task through the reader thread.
TEST_F(BtRemoteTask, LinesThroughTheDaemonsPipe)
{
  Start();
  const int fd = open((Root() + "/dev/bt/remote").c_str(), O_WRONLY | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  const char lines[] = "mode: 2\nmode: 5\n";
  ASSERT_EQ(write(fd, lines, sizeof lines - 1), (ssize_t)(sizeof lines - 1));
  close(fd);
  const long long until = bt_test::NowMs() + 10000;
  while (bt_test::NowMs() < until && btremote::g_remote.eBtOpMode != BT_OP_MODE_NORMAL) {
    if (L_SEMA_WaitTicks(SEMA_MBOX_BTREMOTE, 100) == 0) Serve();
  }
  EXPECT_EQ(btremote::g_remote.eBtOpMode, BT_OP_MODE_NORMAL);
  EXPECT_EQ(menus.Of("Wireless Remote"), Without(kFullMenu, "Sonar (SI)"));
}

}  // namespace
