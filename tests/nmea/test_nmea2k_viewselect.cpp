// The view selection as the menu task receives it (its mail recorded): the groups, the views
// the view task has registered, "NMEA 2000" and "Radar" by their conditions and never in
// ice-fishing mode, and the removal before each rebuild.
#include <string>
#include <vector>

#include "l_sema.h"
#include "nmea2k_gauge_fixture.h"
#include "nmea2k_viewselect.h"

namespace nmea2k_viewselect_test {
namespace {

using nmea2k_test::MenuMail;
using nmea2k_test::SetBool;
using nmea2k_test::SetU32;

class Nmea2kViewSelect : public nmea2k_test::Nmea2kGauge {
 protected:
  // What one rebuild registers: the groups ("Sonar") and the entries ("Sonar/2D View@21").
  static std::vector<std::string> Rebuild(std::vector<MenuMail>* pMail = nullptr)
  {
    nmea2k_test::TakeMenuMail();
    GUI_vUnRegisterSelectViewMenu();
    GUI_vRegisterSelectViewMenu();
    std::vector<std::string> out;
    const std::vector<MenuMail> mail = nmea2k_test::TakeMenuMail();
    for (const MenuMail& m : mail) {
      if (m.cmd != CMD_ID_REGISTER_MENU_ITEM) continue;
      if (m.item.control == M_SUB_MENU_HOT) {
        EXPECT_EQ(VIRTUAL_DISPLAY_VIEW_LAYER, m.view) << m.name;
        out.push_back(m.name);
      } else {
        EXPECT_EQ(M_ACTION_HOT, m.item.control) << m.name;
        EXPECT_FALSE(m.item.parameters.action.confirm) << m.name;
        out.push_back(m.subMenu + "/" + m.name + "@" + std::to_string((int)m.item.menuPriority));
      }
    }
    if (pMail) *pMail = mail;
    return out;
  }
};

typedef std::vector<std::string> Texts;

TEST_F(Nmea2kViewSelect, WithNoViewRegisteredOnlyTheThreeGroupsAreOffered)
{
  EXPECT_EQ((Texts{"Sonar", "Chart", "System"}), Rebuild());
  SetU32("SNID", 1);
  EXPECT_EQ((Texts{"Sonar", "Chart", "System", "NMEA 2000", "NMEA 2000/NMEA2K Gauge View@1207",
                   "NMEA 2000/NMEA2K One Engine View@1208", "NMEA 2000/NMEA2K Two Engine View@1209",
                   "NMEA 2000/NMEA2K Data Box@1206"}),
            Rebuild());
  SetU32("SNID", 0);
  SetU32("SVRD", 1);
  EXPECT_EQ((Texts{"Sonar", "Chart", "System", "Radar", "Radar/Radar View@60", "Chart/Radar/Chart Combo View@60"}),
            Rebuild());
  SetU32("SNID", 1);
  SetBool("SICE", TRUE);
  EXPECT_EQ((Texts{"Sonar", "Chart", "System"}), Rebuild()) << "neither in ice-fishing mode";
}

TEST_F(Nmea2kViewSelect, ARegisteredViewWithAValidItemIsListedWhateverItsValue)
{
  SetBool("SVSO", FALSE);  // hidden by the user, still a choice
  SetBool("SV14", TRUE);
  GUI_vSetViewRegisteration(SONAR_VIEW_PRIORITY, TRUE);
  GUI_vSetViewRegisteration(SONAR_ICE_VIEW_PRIORITY, TRUE);
  GUI_vSetViewRegisteration(CHART_VIEW_PRIORITY, TRUE);  // no item: not listed
  EXPECT_EQ((Texts{"Sonar", "Chart", "System", "Sonar/2D View@21", "Sonar/2D View@75"}), Rebuild());
  // Only the row of the layer goes, not the row of layer 75 with the same text.
  GUI_vSetViewRegisteration(SONAR_VIEW_PRIORITY, FALSE);
  EXPECT_EQ((Texts{"Sonar", "Chart", "System", "Sonar/2D View@75"}), Rebuild());
}

TEST_F(Nmea2kViewSelect, EveryRebuildFirstRemovesEveryEntry)
{
  nmea2k_test::TakeMenuMail();
  GUI_vUnRegisterSelectViewMenu();
  std::vector<std::string> removed;
  for (const MenuMail& m : nmea2k_test::TakeMenuMail()) {
    ASSERT_EQ(CMD_ID_UNREGISTER_MENU_ITEM, m.cmd);
    removed.push_back((m.subMenu.empty() ? "hot:" : m.subMenu + "/") + m.name);
  }
  ASSERT_EQ(46u + 4 + 2 + 2 + 3, removed.size());
  EXPECT_EQ("Sonar/DI/2D View", removed[0]);
  EXPECT_EQ("Chart/Chart View", removed[24]);
  EXPECT_EQ("System/Downrigger View", removed[45]);
  EXPECT_EQ((Texts{"NMEA 2000/NMEA2K Two Engine View", "NMEA 2000/NMEA2K One Engine View", "NMEA 2000/NMEA2K Data Box",
                   "NMEA 2000/NMEA2K Gauge View", "hot:Sonar", "hot:Chart", "Radar/Radar View",
                   "Chart/Radar/Chart Combo View", "hot:Radar", "hot:NMEA 2000", "hot:System"}),
            Texts(removed.begin() + 46, removed.end()));
  // The table: 46 rows, each listed under its layer.
  ASSERT_EQ(46u, CViewSelectMenu::u32RowCount());
  EXPECT_EQ(FCC("SSDH"), CViewSelectMenu::pRow(23)->fcid);
  EXPECT_EQ((U32)DOWNRIGGER_VIEW_PRIORITY, CViewSelectMenu::pRow(45)->pri);
  EXPECT_EQ(nullptr, CViewSelectMenu::pRow(46));
}

TEST_F(Nmea2kViewSelect, ChoosingAViewTheViewTaskDoesNotHoldChangesNothing)
{
  SetBool("SVSO", FALSE);
  GUI_vSetViewRegisteration(SONAR_VIEW_PRIORITY, TRUE);
  std::vector<MenuMail> mail;
  Rebuild(&mail);
  const MenuMail* entry = nullptr;
  for (const MenuMail& m : mail)
    if (m.name == "2D View") entry = &m;
  ASSERT_NE(nullptr, entry);
  nmea2k_test::Drain(M_VIEW);
  entry->item.parameters.action.pt2Function();  // as the menu task calls it
  EXPECT_EQ(nullptr, L_MBOX_Receive(M_VIEW)) << "no view change asked for";
  EXPECT_EQ(0, nmea2k_test::Item("SVSO")) << "the item not written";
}

}  // namespace
}  // namespace nmea2k_viewselect_test
