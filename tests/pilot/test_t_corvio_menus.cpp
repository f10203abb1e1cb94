// The autopilot's menu entries: the motor entries of "Accessories" by type and state, and the
// Go To and route menus as the autopilot's state allows.
#include "corvio_fixture.h"
#include "t_corvio_int.h"
#include "t_corvio_menus.h"
#include "t_corvio_state.h"

namespace corvio_test {
namespace {

struct Entry {
  CMD_ID cmd;
  std::string menu, name;
  int priority;
  MENU_CONTROL control;
  bool confirm;
  std::vector<std::string> choices;
};

std::vector<Entry> TakeEntries()
{
  std::vector<Entry> out;
  while (GENERIC_MESSAGE* g = (GENERIC_MESSAGE*)L_MBOX_Receive(M_MENU)) {
    if (g->Cmd == CMD_ID_REGISTER_MENU_ITEM || g->Cmd == CMD_ID_REGISTER_FLOATING_MENU_ITEM) {
      const MSG_ADD_MENU_ITEM* a = (const MSG_ADD_MENU_ITEM*)g;
      const MENU_DESCRIPTOR& d = a->descriptor;
      Entry e{g->Cmd, First(a->pTabName) + First(a->pSubMenuName) + First(a->pInfoMenuName), First(d.pMenuName),
              (int)d.menuPriority, d.control, false, {}};
      if (d.control == M_ACTION) e.confirm = d.parameters.action.confirm;
      if (d.control == M_ACTION_LIST)
        for (U32 i = 0; i < d.parameters.actionList.numberChoices; i++)
          e.choices.push_back(d.parameters.actionList.pActionListChoices[i][0]);
      out.push_back(e);
    }
    H_MEMORY_vDumpMail(&g->msghdr);
  }
  return out;
}
const Entry* Find(const std::vector<Entry>& v, const std::string& name)
{
  for (const Entry& e : v)
    if (e.name == name) return &e;
  return nullptr;
}

class CorvioMenus : public CorvioLink {
 protected:
  void SetUp() override
  {
    CorvioLink::SetUp();
    FindMotor();
    T_CORVIO_pLink()->bNavAllowed = TRUE;
    T_CORVIO_pLink()->u32CorvioVersion = 3;
    *T_CORVIO_pMode() = CORVIO_MODE_STATE{};
    TakeEntries();
  }
  std::vector<Entry> GoTo()
  {
    T_CORVIO_vRegisterCorvioGoToMenu(GoTo_, FALSE);
    return TakeEntries();
  }
};

TEST_F(CorvioMenus, MotorEntriesFollowTheMotorTypeAndState)
{
  const struct {
    U32 type, state;
    std::vector<std::string> offered;
  } cases[] = {
      {KX_MT_VESPRIL, NG_STOWED, {"Deploy Vespril"}},     {KX_MT_VESPRIL, 2, {"Pause Vespril"}},
      {KX_MT_VESPRIL, NG_DEPLOYED, {"Stow Vespril"}},     {KX_MT_VESPRIL, 5, {"Stow Vespril", "Deploy Vespril"}},
      {KX_MT_VESPRIL, 7, {"Pause Vespril"}},              {KX_MT_VESPRIL, 0, {}},
      {1, NG_DEPLOYED, {}},                               {1, 5, {}},
  };
  for (const auto& c : cases) {
    T_CORVIO_pLink()->eMotorType = c.type;
    T_CORVIO_pLink()->eMotorState = c.state;
    T_CORVIO_vSetupMotorStateMenus();
    std::vector<std::string> offered;
    for (const Entry& e : TakeEntries()) {
      EXPECT_EQ("Accessories", e.menu);
      offered.push_back(e.name);
    }
    EXPECT_EQ(c.offered, offered) << "type " << c.type << " state " << c.state;
  }
}

TEST_F(CorvioMenus, GoToAnchorixFormFollowsTheCursorAndSharesItsPriority)
{
  H_DATABASE_bUpdateValueU32(FCC("ICAC"), 1, P_NORMAL);
  T_CORVIO_pMode()->bNavigationPaused = TRUE;
  auto v = GoTo();
  const Entry* list = Find(v, "Anchorix");
  ASSERT_NE(nullptr, list);
  EXPECT_EQ(M_ACTION_LIST, list->control);
  EXPECT_EQ((std::vector<std::string>{"At Cursor", "At Vessel"}), list->choices);
  ASSERT_NE(nullptr, Find(v, "Resume Navigation"));
  EXPECT_EQ(list->priority, Find(v, "Resume Navigation")->priority);
  EXPECT_EQ(nullptr, Find(v, "Anchorix At Vessel"));

  H_DATABASE_bUpdateValueU32(FCC("ICAC"), 0, P_NORMAL);
  v = GoTo();
  EXPECT_EQ(nullptr, Find(v, "Anchorix"));
  ASSERT_NE(nullptr, Find(v, "Anchorix At Vessel"));
  EXPECT_EQ(M_ACTION, Find(v, "Anchorix At Vessel")->control);
}

TEST_F(CorvioMenus, SavesShareAPriorityAndNeedAProtocolAboveTwo)
{
  T_CORVIO_pMode()->bSaveAnchorix = TRUE;
  T_CORVIO_pMode()->bSaveWptAtCircle = TRUE;
  auto v = GoTo();
  ASSERT_NE(nullptr, Find(v, "Save Anchorix"));
  ASSERT_NE(nullptr, Find(v, "Save Waypoint at Circle"));
  EXPECT_EQ(Find(v, "Save Anchorix")->priority, Find(v, "Save Waypoint at Circle")->priority);
  EXPECT_NE(nullptr, Find(v, "Circle")) << "the navigation task's circle entries";

  T_CORVIO_pLink()->u32CorvioVersion = 2;
  v = GoTo();
  EXPECT_EQ(nullptr, Find(v, "Save Waypoint at Circle"));
  EXPECT_EQ(nullptr, Find(v, "Circle"));
  DB_TEXT_TABLE offered[16] = {};
  U8 n = 0;
  T_CORVIO_vActivateCorvioGoTo_RouteMenu(offered, &n);
  for (U8 i = 0; i < n; i++) {
    EXPECT_STRNE("Circle", offered[i][0]);
    EXPECT_STRNE("Save Waypoint at Circle", offered[i][0]);
  }
}

TEST_F(CorvioMenus, CancelNavigationIsConfirmedExceptInTheRouteMenu)
{
  T_CORVIO_pMode()->bNavigationActive = TRUE;
  auto v = GoTo();
  ASSERT_NE(nullptr, Find(v, "Cancel Navigation"));
  EXPECT_TRUE(Find(v, "Cancel Navigation")->confirm);

  T_CORVIO_vRegister_FTContour_Swiftel(FALSE, TRUE);
  v = TakeEntries();
  ASSERT_NE(nullptr, Find(v, "Cancel Navigation"));
  EXPECT_TRUE(Find(v, "Cancel Navigation")->confirm) << "the Swiftel menus";

  T_CORVIO_vRegisterCorvioGoTo_RouteMenu(FALSE);
  v = TakeEntries();
  ASSERT_NE(nullptr, Find(v, "Cancel Navigation"));
  EXPECT_FALSE(Find(v, "Cancel Navigation")->confirm);
  EXPECT_EQ(MENU_GOTO_RESUME_NAV, Find(v, "Resume Navigation")->priority);
  EXPECT_EQ(MENU_GOTO_SAVE_WPT_AT_CIRCLE, Find(v, "Save Waypoint at Circle")->priority);
}

TEST_F(CorvioMenus, NoAutopilotAddsNothingToARoute)
{
  T_CORVIO_pLink()->bUnitFound = FALSE;
  DB_TEXT_TABLE offered[16] = {};
  U8 n = 3;
  T_CORVIO_vActivateCorvioGoTo_RouteMenu(offered, &n);
  EXPECT_EQ(3, n);
  T_CORVIO_vRegisterCorvioGoToMenu(GoTo_, FALSE);
  EXPECT_TRUE(TakeEntries().empty());
}

}  // namespace
}  // namespace corvio_test
