// The network-source screen, the source dialogs and the unit-name editor through their keys and
// calls: tab stepping, the dialog questions and their order, the keys a dialog takes, the name's
// items, the editor's save question and alphabet, the text split, and reviewed screenshots.
// Compiled alone: its helpers (Item, Set, Offer) have names other files of the folder use.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "canvas.h"
#include "g_color.h"
#include "golden.h"
#include "h_database.h"
#include "h_memory.h"
#include "hp_path.h"
#include "lsvc_fixture.h"
#include "net_namespace.h"
#include "t_ethernet_calls.h"
#include "t_ethernet_screen.h"
#include "t_ethernet_sources.h"
#include "t_ethernet_task.h"
#include "u_menu.h"
#include "u_menu_priority.h"
#include "t_startup.h"
#include "temp_dir.h"
#include "text_env.h"

// Drives the network-source screen, its dialogs and the name editor in the way the key and menu
// tasks would. Offers from made-up units fill the source lists, Press hands key messages straight
// to the task's handler, and the results are read from the menu state, the database items and the
// refused-key click. Handling is synchronous, so a check can follow its key at once. The fixture
// puts database, lists, tabs and dialogs back to a known start for each case. The text environment
// is registered during static initialisation because gtest must know it before the tests run.
static ::testing::Environment* const s_ethScreenEnv = ::testing::AddGlobalTestEnvironment(new TextEnvironment);

namespace {

// SetUp stores LOCAL as this unit's identity, so offers with it count as local and the other two
// as other units. All fit in 24 bits, the part the selection checks compare.
const U32 LOCAL = 0x123456, PEER = 0x00ABCD, OTHER = 0x00EF01;

const ARRAY_OF_STRING_PTRS kXdcr = U_WSTRING_TEXT27("XNT 9 HW 20 T");
const ARRAY_OF_STRING_PTRS* RecName(U32) { return &kXdcr; }
const char* RecFrequency(U32, U32, U32) { return "83/200 kHz"; }

T_ETHERNET_CALLS Calls()
{
  T_ETHERNET_CALLS c = {};
  c.pfnTransducerName = RecName;
  c.pfnFrequencyText = RecFrequency;
  return c;
}
// Has static lifetime because the fixture gives the task its address.
const T_ETHERNET_CALLS kCalls = Calls();

// Returns the fallback for an item that is missing or not valid, so a check can tell that from a
// stored 0.
U32 Item(const char (&key)[5], U32 fallback = 0xDEADBEEF)
{
  U32 v = 0;
  BOOLEAN valid = FALSE;
  return H_DATABASE_bFetchU32(FCC(key), &v, &valid, nullptr) && valid ? v : fallback;
}
void Set(const char (&key)[5], U32 v) { H_DATABASE_bUpdateValueU32(FCC(key), v, P_NORMAL); }

void Offer(const char* name, U32 col3, U32 id, U32 type, const char* model)
{
  const NETSRC_OFFER o = {name, 3, col3, 0x3, id, type, FALSE, FALSE, model};
  T_ETHERNET_vAddNetSource(&o);
}

// Whether the last key was refused (the refused-key click), clearing both clicks.
bool Refused(void)
{
  const bool bad = L_SEMA_GetWaitingTaskID(SEMA_KEYCLICK_BAD) == -5;
  L_SEMA_SetPending(SEMA_KEYCLICK_BAD);
  L_SEMA_SetPending(SEMA_KEYCLICK_GOOD);
  return bad;
}

bool Press(U32 key, CURSOR_POSITION cursor = CURSOR_UP)
{
  // Throws away clicks left by earlier calls, so that the result speaks of this key alone. True
  // means no refusal was signalled, not that the key changed something.
  Refused();
  MSG_KEY_CHANGE k = {};
  k.header.Cmd = CMD_ID_KEY_CHANGE;
  k.key = key;
  k.state = KEY_DOWN;
  k.cursor = cursor;
  T_ETHERNET_vHandleMail(&k.header);
  return !Refused();
}
bool Cursor(CURSOR_POSITION c) { return Press(KEY_BIT_CURSOR, c); }

std::string Name(void)
{
  char name[ETH_UNIT_NAME_BYTES];
  T_ETHERNET_vGetUnitName(name, THIS_UNIT_NAME);
  return name;
}

// Packs the name four characters to an item, the first in the top byte: "HELM" becomes 0x48454C4D
// in SUN0, with 0 in SUN1 and SUN2. Characters after the twelfth are left out.
void PutName(const char* name)
{
  for (int k = 0; k < 3; ++k) {
    U32 v = 0;
    for (int b = 0; b < 4; ++b) {
      const size_t at = (size_t)(4 * k + b);
      // The cast to U8 comes first, because a negative char would otherwise widen with its upper
      // bits set and spoil the neighbouring characters.
      if (at < strlen(name)) v |= (U32)(U8)name[at] << (24 - 8 * b);
    }
    H_DATABASE_bUpdateValueU32(FOURCC('S', 'U', 'N', '0' + k), v, P_NORMAL);
  }
}

class EthScreen : public testing::Test {
 protected:
  std::string root;
  // Out of the network an earlier suite may have put the program in: its eth0 has an address,
  // and the first case begins before the unit's first.
  static inline net_test::Unplugged s_unplugged;
  static inline bool s_offline = false;
  static void SetUpTestSuite()
  {
    lsvc_test::InitServiceLayer();
    s_offline = s_unplugged.Enter();
  }
  // Suites that run later need the program's network back, so a failure to return is reported here
  // and not as a puzzle elsewhere.
  static void TearDownTestSuite() { EXPECT_TRUE(s_unplugged.Leave()) << "back in the program's network"; }
  void SetUp() override
  {
    root = test_support::MakeTempDir("net-screen");
    HP_SetRoot(root.c_str());
    // Comes before the items set below, which must start from a fresh database.
    H_DATABASE_vInit();
    COLOR_vResetTable();
    TEXT_vSetLanguage(0);
    T_ETHERNET_vSetCalls(&kCalls);
    T_STARTUP_vSetTransducerDetectedForTest(TRUE);
    T_ETHERNET_vRemoveAllNetSources();
    T_ETHERNET_vResetTabs();
    Set("SMAC", LOCAL);
    PutName("HELM");
    // Set takes a five-byte array, which a pointer from this list is not, so the code is put
    // together from its four characters. A selection of 0 is the start that the dialog cases
    // compare with.
    for (const char* key : {"SN2D", "SNDI", "SNSI", "S360", "SNT1", "SNT2", "SNT3", "SNT4", "SNGP"})
      H_DATABASE_bUpdateValueU32(FOURCC(key[0], key[1], key[2], key[3]), 0, P_NORMAL);
  }
  void TearDown() override
  {
    // Goes through the dialog types one by one, since a case may end with several waiting, and a
    // dialog left over would take the first keys of the next case.
    for (int type = DIA_SONAR_2D_SOURCE_NOT_FOUND; type < DIA_COUNT; ++type)
      T_ETHERNET_vDismissDialogByMessage((DIALOG_TYPE_ENUM)type);
    if (T_ETHERNET_eMenuState() != ETH_MENU_NONE) T_ETHERNET_vRemoveEthMenus();
    T_ETHERNET_vRemoveAllNetSources();
    T_ETHERNET_vSetCalls(nullptr);
    T_STARTUP_vSetTransducerDetectedForTest(FALSE);
    test_support::RemoveTree(root);
  }
};

// The menu mails sent since the last call: (command, item title's text, priority); the actions
// of the registered items are kept.
struct MenuMail {
  U32 cmd;
  std::string title;
  U32 priority;
};
// Empties the mailbox, so each call reports just what was sent since the one before. Titles are
// copied into strings because the mail is freed in the same pass.
std::vector<MenuMail> MenuMails(std::vector<MENU_FUNCTION>* actions = nullptr)
{
  std::vector<MenuMail> out;
  while (RTXCMSG* m = L_MBOX_Receive(M_WTEMP)) {
    const GENERIC_MESSAGE* g = (const GENERIC_MESSAGE*)m;
    MenuMail mail = {(U32)g->Cmd, "", 0};
    if (g->Cmd == CMD_ID_REGISTER_MENU_ITEM) {
      const MSG_ADD_MENU_ITEM* item = (const MSG_ADD_MENU_ITEM*)m;
      mail.title = item->descriptor.pMenuName[0];
      mail.priority = (U32)item->descriptor.menuPriority;
      // The action member is read for M_ACTION items alone, so the list of actions can be shorter
      // than the list of items.
      if (actions && item->descriptor.control == M_ACTION)
        actions->push_back(item->descriptor.parameters.action.pt2Function);
    } else if (g->Cmd == CMD_ID_REGISTER_MENU_TAB) {
      mail.title = ((const MSG_ADD_MENU_TAB*)m)->pTabName[0];
      mail.priority = (U32)((const MSG_ADD_MENU_TAB*)m)->priority;
    }
    out.push_back(mail);
    H_MEMORY_vDumpMail(m);
  }
  return out;
}

}  // namespace

TEST_F(EthScreen, TheNetworkTabComesWithTheFirstAddressAndItsItemsOpenTheScreens)
{
  if (!s_offline) GTEST_SKIP() << "eth0 has an address here, and no namespace without one could be made";
  // Makes the mailbox that MenuMails reads the menu task's mailbox, so the registrations arrive
  // here.
  H_DATABASE_bUpdateEverythingU32(FCC("TMNU"), M_WTEMP, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
  Set("SSET", 1);  // the name the user gave stays
  // Brings the menus to the unregistered state, and the next line discards the mails this may
  // cause.
  T_ETHERNET_vRegisterNetworkMenus(FALSE);
  MenuMails();
  T_ETHERNET_vSetDefaults(FALSE);  // no address seen yet
  for (const MenuMail& m : MenuMails()) EXPECT_NE(m.cmd, (U32)CMD_ID_REGISTER_MENU_TAB);

  H_DATABASE_bUpdateValueBoolean(FCC("SFEF"), TRUE, P_NORMAL);  // an address was seen
  T_ETHERNET_vSetDefaults(FALSE);
  std::vector<MENU_FUNCTION> actions;
  std::vector<MenuMail> mails = MenuMails(&actions);
  // One tab and three items, the tab first because the items go into it.
  ASSERT_EQ(mails.size(), 4u);
  EXPECT_EQ(mails[0].cmd, (U32)CMD_ID_REGISTER_MENU_TAB);
  EXPECT_EQ(mails[0].title, "Network");
  EXPECT_EQ(mails[0].priority, (U32)NETWORK_TAB_PRIORITY);
  EXPECT_EQ(mails[1].title, "HELM") << "the unit name item";
  EXPECT_EQ(mails[1].priority, (U32)MENU_UNIT_NAME);
  EXPECT_EQ(mails[2].title, "Network Source Setup");
  EXPECT_EQ(mails[2].priority, (U32)MENU_NETWORK_SOURCE_SETUP);
  EXPECT_EQ(mails[3].title, "Share Waypoints");
  EXPECT_EQ(mails[3].priority, (U32)MENU_SHARE_NAVIGATION_DATA);
  T_ETHERNET_vSetDefaults(FALSE);
  EXPECT_TRUE(MenuMails().empty()) << "registered once";

  // The items' actions, as the menu task runs them.
  ASSERT_EQ(actions.size(), 2u);
  // Index 0 is the unit name and 1 the source set-up. The waypoint item adds no action, which is
  // why there are two actions for three items.
  actions[1]();
  EXPECT_TRUE(T_ETHERNET_bIsEthMenuUp());
  EXPECT_EQ(T_ETHERNET_u32ActiveTab(), (U32)NETSRC_STATUS_TAB);
  Press(KEY_BIT_EXIT);
  actions[0]();
  EXPECT_EQ(T_ETHERNET_eMenuState(), UNIT_EDIT_NAME);
  EXPECT_FALSE(T_ETHERNET_bIsEthMenuUp());
  Press(KEY_BIT_EXIT);

  T_ETHERNET_vRegisterNetworkMenus(FALSE);
  mails = MenuMails();
  ASSERT_EQ(mails.size(), 4u);
  // Taking the menus away runs the other way round: the tab goes last, after its three items.
  EXPECT_EQ(mails[3].cmd, (U32)CMD_ID_UNREGISTER_MENU_TAB);
  // Takes the test's mailbox out again, so later menu mails do not pile up where nothing reads
  // them.
  H_DATABASE_bUpdateEverythingU32(FCC("TMNU"), 0, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
}

TEST_F(EthScreen, OpensOnStatusAndStepsOverHiddenTabs)
{
  // Offers for the first and the GPS kind leave the tabs between them without entries, which hides
  // those tabs.
  Offer("Bow", 1, PEER, NETSRC_SONAR_2D, "ORNAX 9");
  Offer("Bow", 0, PEER, NETSRC_GPS, "ORNAX 9");
  T_ETHERNET_vNetworkSourceSetup();
  EXPECT_TRUE(T_ETHERNET_bIsEthMenuUp());
  EXPECT_EQ(T_ETHERNET_eMenuState(), TAB_SELECT);
  EXPECT_EQ(T_ETHERNET_u32ActiveTab(), (U32)NETSRC_STATUS_TAB);
  EXPECT_TRUE(Cursor(CURSOR_EAST));
  EXPECT_EQ(T_ETHERNET_u32ActiveTab(), 0u) << "after Status comes the first shown tab";
  EXPECT_TRUE(Cursor(CURSOR_EAST));
  EXPECT_EQ(T_ETHERNET_u32ActiveTab(), (U32)NETSRC_GPS_TAB) << "DI to T4 are hidden";
  EXPECT_TRUE(Cursor(CURSOR_WEST));
  EXPECT_EQ(T_ETHERNET_u32ActiveTab(), 0u);

  // Into the list and back; INFO chooses the entry, INFO again turns the kind off.
  EXPECT_TRUE(Cursor(CURSOR_SOUTH));
  EXPECT_EQ(T_ETHERNET_eMenuState(), NET_SOURCE_SELECT);
  EXPECT_FALSE(Cursor(CURSOR_SOUTH)) << "refused at the last entry";
  EXPECT_TRUE(Press(KEY_BIT_INFO));
  // The unit's identity is in the low 24 bits; the top byte is masked off because it is not part
  // of it.
  EXPECT_EQ(Item("SN2D") & 0xFFFFFFu, PEER);
  EXPECT_TRUE(Press(KEY_BIT_INFO));
  // Turned off by the user is all ones, distinct from the 0 that SetUp stores.
  EXPECT_EQ(Item("SN2D"), 0xFFFFFFFFu);
  EXPECT_TRUE(Cursor(CURSOR_NORTH));
  EXPECT_EQ(T_ETHERNET_eMenuState(), TAB_SELECT);
  EXPECT_FALSE(Press(KEY_BIT_ZOOM_IN));
  EXPECT_TRUE(Press(KEY_BIT_EXIT));
  EXPECT_FALSE(T_ETHERNET_bIsEthMenuUp());
  EXPECT_EQ(T_ETHERNET_eMenuState(), ETH_MENU_NONE);
}

// The top row runs from 0 to 3, so six of the nine rows show at a time, and with the top at 3 the
// last one is in view.
TEST_F(EthScreen, StatusScrollsOneRowAtATimeWithinItsNineRows)
{
  T_ETHERNET_vNetworkSourceSetup();
  EXPECT_FALSE(Cursor(CURSOR_NORTH)) << "at the top";
  for (U32 row = 1; row <= 3; ++row) {
    EXPECT_TRUE(Cursor(CURSOR_SOUTH));
    EXPECT_EQ(T_ETHERNET_u32StatusTopRow(), row);
  }
  EXPECT_FALSE(Cursor(CURSOR_SOUTH)) << "the last row is shown";
  EXPECT_TRUE(Cursor(CURSOR_NORTH));
  EXPECT_EQ(T_ETHERNET_u32StatusTopRow(), 2u);
}

TEST_F(EthScreen, TheQuestionFollowsTheOtherOffersOfTheKind)
{
  // GPS: this unit offers it.
  Offer("HELM", 1, LOCAL, NETSRC_GPS, "ORNAX 9");
  Offer("Bow", 0, PEER, NETSRC_GPS, "ORNAX 9");
  // The second argument names the unit that was lost. Bow is that unit, so this unit's own offer
  // is the one left to switch to.
  T_ETHERNET_vShowDialog(DIA_GPS_SOURCE_LOST, PEER);
  EXPECT_STREQ(T_ETHERNET_pcDialogText(NETSRC_GPS_TAB, 0), "GPS Source lost.");
  EXPECT_STREQ(T_ETHERNET_pcDialogText(NETSRC_GPS_TAB, 1), "Switch to Local?");

  // 360: nothing else is offered, then one other unit, then two.
  Offer("Bow", 16, PEER, NETSRC_SONAR_360, "ORNAX 9");
  T_ETHERNET_vShowDialog(DIA_SONAR_360_SOURCE_LOST, PEER);
  EXPECT_STREQ(T_ETHERNET_pcDialogText(NETSRC_SONAR_360, 1), "Turn Off");
  Offer("Stern #%s%n", 16, OTHER, NETSRC_SONAR_360, "ORNAX 12");
  T_ETHERNET_vDismissDialogByMessage(DIA_SONAR_360_SOURCE_LOST);
  // The earlier dialog took the lost unit's entry out of the list, which leaves Stern as the
  // single candidate; 0xFFFFFFFF matches neither unit. With exactly one candidate the question
  // names it, with two it asks in general terms.
  T_ETHERNET_vShowDialog(DIA_SONAR_360_SOURCE_LOST, 0xFFFFFFFF);
  EXPECT_STREQ(T_ETHERNET_pcDialogText(NETSRC_SONAR_360, 1), "Switch to Stern #%s%n?")
      << "the name goes in as text";
  Offer("Bow", 16, PEER, NETSRC_SONAR_360, "ORNAX 9");  // back again
  T_ETHERNET_vDismissDialogByMessage(DIA_SONAR_360_SOURCE_LOST);
  T_ETHERNET_vShowDialog(DIA_SONAR_360_SOURCE_NOT_FOUND, 0xFFFFFFFF);
  EXPECT_STREQ(T_ETHERNET_pcDialogText(NETSRC_SONAR_360, 0), "360 Sonar Source not found.");
  EXPECT_STREQ(T_ETHERNET_pcDialogText(NETSRC_SONAR_360, 1), "Switch to a different source?");

  // Types outside 1 to 18 do nothing.
  T_ETHERNET_vShowDialog((DIALOG_TYPE_ENUM)0, PEER);
  T_ETHERNET_vShowDialog((DIALOG_TYPE_ENUM)19, PEER);
}

TEST_F(EthScreen, TwoLostSourcesAreAskedOneAfterTheOther)
{
  Offer("Bow", 1, PEER, NETSRC_SONAR_2D, "ORNAX 9");
  Offer("Bow", 0, PEER, NETSRC_GPS, "ORNAX 9");
  Offer("Aft", 0, OTHER, NETSRC_GPS, "ORNAX 12");
  // Asked for first but shown second: waiting dialogs appear in tab order, not in order of
  // arrival. Losing Aft leaves Bow as the one other GPS source, hence the question further down.
  T_ETHERNET_vShowDialog(DIA_GPS_SOURCE_LOST, OTHER);
  T_ETHERNET_vShowDialog(DIA_SONAR_2D_SOURCE_LOST, 0xFFFFFFFF);
  EXPECT_EQ(T_ETHERNET_s32ShownDialogTab(), 0) << "tab order";
  EXPECT_FALSE(Cursor(CURSOR_NORTH));
  EXPECT_FALSE(Cursor(CURSOR_SOUTH));
  EXPECT_EQ(T_ETHERNET_s32ShownDialogTab(), 0) << "north and south answer nothing";
  EXPECT_TRUE(Cursor(CURSOR_WEST));  // No
  EXPECT_EQ(T_ETHERNET_s32ShownDialogTab(), (S32)NETSRC_GPS_TAB);
  EXPECT_EQ(Item("SN2D"), 0u) << "No selects nothing";
  EXPECT_STREQ(T_ETHERNET_pcDialogText(NETSRC_GPS_TAB, 1), "Switch to Bow?");
  EXPECT_TRUE(Cursor(CURSOR_EAST));  // Yes: the one other unit
  EXPECT_EQ(T_ETHERNET_s32ShownDialogTab(), -1);
  EXPECT_EQ(Item("SNGP") & 0xFFFFFFu, PEER);
  // Yes could select Bow directly from the list, so the source screen did not have to open for a
  // choice.
  EXPECT_FALSE(T_ETHERNET_bIsEthMenuUp()) << "the unit's entry was there";

  // Answered: not asked again until the tab's selection changes.
  T_ETHERNET_vShowDialog(DIA_GPS_SOURCE_LOST, 0xFFFFFFFF);
  EXPECT_EQ(T_ETHERNET_s32ShownDialogTab(), -1);
}

TEST_F(EthScreen, InfoStillChoosesInAnOpenListUnderADialog)
{
  Offer("Bow", 1, PEER, NETSRC_SONAR_2D, "ORNAX 9");
  Offer("Aft", 0, OTHER, NETSRC_GPS, "ORNAX 12");
  T_ETHERNET_vNetworkSourceSetup();
  Cursor(CURSOR_EAST);
  Cursor(CURSOR_SOUTH);
  ASSERT_EQ(T_ETHERNET_eMenuState(), NET_SOURCE_SELECT);
  // The dialog belongs to another tab than the open list, so the checks below can tell which of
  // the two a key acted on.
  T_ETHERNET_vShowDialog(DIA_GPS_SOURCE_NOT_FOUND, 0xFFFFFFFF);
  ASSERT_EQ(T_ETHERNET_s32ShownDialogTab(), (S32)NETSRC_GPS_TAB);
  EXPECT_FALSE(Cursor(CURSOR_SOUTH));
  // INFO goes past the dialog to the list, while the cursor keys and EXIT belong to the dialog for
  // as long as it is shown.
  EXPECT_TRUE(Press(KEY_BIT_INFO));
  EXPECT_EQ(Item("SN2D") & 0xFFFFFFu, PEER);
  EXPECT_EQ(T_ETHERNET_s32ShownDialogTab(), (S32)NETSRC_GPS_TAB);
  EXPECT_TRUE(Press(KEY_BIT_EXIT));  // No to the dialog, the screen stays
  EXPECT_EQ(T_ETHERNET_s32ShownDialogTab(), -1);
  EXPECT_TRUE(T_ETHERNET_bIsEthMenuUp());
}

TEST(EthTextSplit, AtTheSpaceNearestTheMiddleOrNotAtAll)
{
  // The first text has 14 characters and spaces at 5 and 8; the one at 8 is closer to the middle,
  // 7, and is dropped from both halves. A lone space splits even far from the middle, as in the
  // last row, and a text without one stays whole with an empty second half.
  struct Case {
    const char *text, *first, *second;
  } cases[] = {{"ORNAX 12 CHIRP", "ORNAX 12", "CHIRP"},  // both candidates: the left one first
               {"AB CD", "AB", "CD"},
               {"ORNAX12CHIRPMEGA", "ORNAX12CHIRPMEGA", ""},
               {"", "", ""},
               {"A BCDEFGH", "A", "BCDEFGH"}};
  for (const Case& c : cases) {
    char first[64], second[64];
    // One size is passed for both outputs, so the two buffers must be equally long.
    T_ETHERNET_vBreakASCIIStringInTwo(c.text, first, second, sizeof first);
    EXPECT_STREQ(first, c.first) << c.text;
    EXPECT_STREQ(second, c.second) << c.text;
  }
  // 16-bit text splits at the ideographic space too.
  const char wide[] = "\x4E\x2D\x30\x00\x65\x87\0";  // ends with two zero bytes
  char first[16], second[16];
  T_ETHERNET_vBreakUNICODEStringInTwo(wide, first, second, sizeof first);
  // Compares four bytes, the character and its two-byte terminator. A C-string comparison would
  // stop at the first zero byte and miss a half-written terminator.
  EXPECT_EQ(memcmp(first, "\x4E\x2D\0", 4), 0);
  EXPECT_EQ(memcmp(second, "\x65\x87\0", 4), 0);
}

TEST_F(EthScreen, ANameTypedAndSavedFillsTheThreeItems)
{
  PutName("");
  Set("SSET", 0);
  T_ETHERNET_vUnitNameSetup();
  EXPECT_FALSE(T_ETHERNET_bIsEthMenuUp()) << "the editor is not the screen";
  ASSERT_EQ(T_ETHERNET_eMenuState(), UNIT_EDIT_NAME);
  for (int cell = 0; cell < 4; ++cell) {
    // Cell 0 takes one step and gets A, cell 1 takes two and gets B, and so on up to D in cell 3.
    for (int step = 0; step <= cell; ++step) Cursor(CURSOR_NORTH);  // A, B, C, D from an empty cell
    Cursor(CURSOR_EAST);
  }
  EXPECT_STREQ(T_ETHERNET_pcEditedName(), "ABCD");
  EXPECT_TRUE(Press(KEY_BIT_INFO));
  EXPECT_EQ(T_ETHERNET_eMenuState(), ETH_MENU_NONE);
  EXPECT_EQ(Item("SUN0"), 0x41424344u);
  // The unused items must be written as 0, or the tail of a longer earlier name would stay
  // attached.
  EXPECT_EQ(Item("SUN1"), 0u);
  EXPECT_EQ(Item("SUN2"), 0u);
  // Marks the name as given by the user, which keeps T_ETHERNET_vSetDefaults from replacing it.
  EXPECT_EQ(Item("SSET"), 1u);
  EXPECT_EQ(Name(), "ABCD");
}

TEST_F(EthScreen, TheNamePropagatesToThisUnitsEntries)
{
  Offer("HELM", 1, LOCAL, NETSRC_GPS, "ORNAX 9");
  T_ETHERNET_bSelectNetSource(NETSRC_GPS_TAB, (NETSOURCE_ITEM*)T_ETHERNET_pFirstEntry(NETSRC_GPS_TAB), FALSE);
  PutName("MAST");
  // PutName changed the stored items alone; this call carries the new name into the offers that
  // have this unit's identity.
  T_ETHERNET_vPropagateUnitName();
  EXPECT_STREQ(T_ETHERNET_pFirstEntry(NETSRC_GPS_TAB)->sourceName, "MAST");
  char name[ETH_UNIT_NAME_BYTES];
  T_ETHERNET_vGetUnitName(name, GPS_SOURCE_NAME);
  EXPECT_STREQ(name, "MAST") << "the selected entry republishes its tab's name";
}

TEST_F(EthScreen, TheDefaultNameFillsAllThreeItems)
{
  // The default is formed only while this mark is 0; the first case sets it to 1 to keep its name.
  Set("SSET", 0);
  // The three numbers join into twelve digits: 123456, then 7 as two digits, then 4242. The items
  // therefore hold 1234, 5607 and 4242.
  Set("SEDU", 123456);
  Set("SEIU", 7);
  Set("SENU", 4242);
  T_ETHERNET_vSetDefaults(FALSE);
  EXPECT_EQ(Item("SUN0"), (U32)('1' << 24 | '2' << 16 | '3' << 8 | '4'));
  EXPECT_EQ(Item("SUN2"), (U32)('4' << 24 | '2' << 16 | '4' << 8 | '2'));
  EXPECT_EQ(Name(), "123456074242");
}

TEST_F(EthScreen, LeavingTheEditorAsksOnlyAfterAChange)
{
  Set("SSET", 0);
  // Without a change nothing is written.
  T_ETHERNET_vUnitNameSetup();
  EXPECT_TRUE(Press(KEY_BIT_EXIT));
  EXPECT_EQ(T_ETHERNET_eMenuState(), ETH_MENU_NONE);
  T_ETHERNET_vUnitNameSetup();
  EXPECT_TRUE(Press(KEY_BIT_INFO));
  // Saving an unchanged name must not mark it as the user's, since the default could then no
  // longer replace it.
  EXPECT_EQ(Item("SSET"), 0u);
  EXPECT_EQ(Name(), "HELM");

  // EXIT after a change: west restores.
  T_ETHERNET_vUnitNameSetup();
  Cursor(CURSOR_NORTH);  // H -> I
  EXPECT_TRUE(Press(KEY_BIT_EXIT));
  EXPECT_TRUE(T_ETHERNET_bSaveQuestionShown());
  EXPECT_EQ(T_ETHERNET_eMenuState(), UNIT_EDIT_SAVE);
  // The repeated EXIT is refused and does not count as an answer, so the question stays until west
  // or east is pressed.
  EXPECT_FALSE(Press(KEY_BIT_EXIT)) << "the question is already shown";
  EXPECT_TRUE(Cursor(CURSOR_WEST));
  EXPECT_EQ(T_ETHERNET_eMenuState(), ETH_MENU_NONE);
  EXPECT_EQ(Name(), "HELM");
  EXPECT_EQ(Item("SSET"), 0u);

  // ... east stores.
  T_ETHERNET_vUnitNameSetup();
  Cursor(CURSOR_NORTH);
  Press(KEY_BIT_EXIT);
  EXPECT_TRUE(Cursor(CURSOR_EAST));
  // Just the first cell moved on by one, H to I; the other three letters are kept.
  EXPECT_EQ(Name(), "IELM");
  EXPECT_EQ(Item("SSET"), 1u);
}

TEST_F(EthScreen, TheEditorsCharactersWrapThroughTheAlphabet)
{
  PutName("A9");
  T_ETHERNET_vUnitNameSetup();
  Cursor(CURSOR_SOUTH);  // before the first character: the last
  EXPECT_EQ(T_ETHERNET_pcEditedName()[0], '-');
  Cursor(CURSOR_NORTH);
  EXPECT_EQ(T_ETHERNET_pcEditedName()[0], 'A') << "after the last: the first";
  // One step left of cell 0 no cell is being edited, so north is refused there, and east goes back
  // to cell 0.
  Cursor(CURSOR_WEST);
  EXPECT_EQ(T_ETHERNET_eMenuState(), UNIT_EDIT_NONE) << "left of the first cell";
  EXPECT_FALSE(Cursor(CURSOR_NORTH));
  EXPECT_TRUE(Cursor(CURSOR_EAST));
  // Twelve steps from cell 0 pass cell 11 and end on cell 0 again.
  for (int i = 0; i < ETH_UNIT_NAME_CHARS; ++i) Cursor(CURSOR_EAST);
  EXPECT_EQ(T_ETHERNET_s32EditPosition(), 0) << "twelve cells, the last wraps to the first";
  Press(KEY_BIT_EXIT);
  Cursor(CURSOR_WEST);
}

TEST_F(EthScreen, Screenshots)
{
  Offer("Bow", 1, PEER, NETSRC_SONAR_2D, "ORNAX 9 CHIRP");
  Offer("Console helm", 2, OTHER, NETSRC_SONAR_2D, "ORNAX 12 MEGA SI GPS");
  Offer("HELM", 1, LOCAL, NETSRC_GPS, "ORNAX 9");
  // Selects the first entry of two kinds before drawing, so that the status picture shows chosen
  // sources and not just empty rows.
  T_ETHERNET_bSelectNetSource(0, (NETSOURCE_ITEM*)T_ETHERNET_pFirstEntry(0), FALSE);
  T_ETHERNET_bSelectNetSource(NETSRC_GPS_TAB, (NETSOURCE_ITEM*)T_ETHERNET_pFirstEntry(NETSRC_GPS_TAB), FALSE);
  T_ETHERNET_vNetworkSourceSetup();
  {
    // A new canvas in its own block for each picture, so nothing drawn for one can show through in
    // the next.
    Canvas page(800, 480);
    T_ETHERNET_vDrawNetSourceMenu(page.bmp, nullptr);
    EXPECT_TRUE(GOLDEN_Matches(page.bmp, "net_source_status"));
  }
  Cursor(CURSOR_EAST);
  Cursor(CURSOR_SOUTH);
  // The first south enters the list and this one moves to its second entry, so the picture has the
  // cursor and the chosen entry on different rows.
  Cursor(CURSOR_SOUTH);
  {
    Canvas page(800, 480);
    T_ETHERNET_vDrawNetSourceMenu(page.bmp, nullptr);
    EXPECT_TRUE(GOLDEN_Matches(page.bmp, "net_source_sonar"));
  }
  Press(KEY_BIT_EXIT);
  Press(KEY_BIT_EXIT);

  // With this unit's own offer added, one remains besides Console helm's when Bow is lost below.
  Offer("HELM", 1, LOCAL, NETSRC_SONAR_2D, "ORNAX 9");
  T_ETHERNET_vShowDialog(DIA_SONAR_2D_SOURCE_LOST, PEER);
  {
    Canvas page(800, 480);
    T_ETHERNET_vDrawDialogMenu(page.bmp, nullptr);
    EXPECT_TRUE(GOLDEN_Matches(page.bmp, "net_dialog_lost"));
  }
  // Answers No, because a dialog still shown would take the keys meant for the editor.
  Cursor(CURSOR_WEST);

  PutName("HELM");
  T_ETHERNET_vUnitNameSetup();
  Cursor(CURSOR_EAST);
  {
    Canvas page(800, 480);
    T_ETHERNET_vDrawEditUnitName(page.bmp, nullptr);
    EXPECT_TRUE(GOLDEN_Matches(page.bmp, "net_edit_unit_name"));
  }
  // The name was not changed, only the cell, so EXIT closes the editor without the save question.
  Press(KEY_BIT_EXIT);
}
