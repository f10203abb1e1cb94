// The "Select Readouts" menus of the NMEA 2000 pages, read from the menu task's mail: the slot
// selectors of the current page, the check lists the data table's view masks allow for a slot,
// a choice written into the slot's item, and the slots' group items.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "g_art.h"
#include "nmea2k_gauge_fixture.h"
#include "nmea2k_readout.h"
#include "u_view.h"

namespace n2k_readout_test {

using nmea2k_test::MenuMail;
using nmea2k_test::Nmea2kGauge;

void Set(const char* key, U32 v) { nmea2k_test::SetU32(key, v); }

class Nmea2kReadout : public Nmea2kGauge {
 protected:
  void SetUp() override
  {
    Nmea2kGauge::SetUp();
    CNMEA2kData::pGetInstance()->vInitiaze();
    CReadout::vResetForTest();
    CReadout::pGetInstance();
    nmea2k_test::TakeMenuMail();
  }
  // The view becomes current as the view task reports it; the menu mail it causes.
  std::vector<MenuMail> ShowView(U32 view)
  {
    H_DATABASE_bUpdateEverythingS32(FCC("CVEW"), (S32)view, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    nmea2k_test::NotifyU32("CVEW", view);
    return nmea2k_test::TakeMenuMail();
  }
  static std::vector<std::string> Registered(const std::vector<MenuMail>& mail, const std::string& where)
  {
    std::vector<std::string> out;
    for (const MenuMail& m : mail)
      if (m.cmd == CMD_ID_REGISTER_MENU_ITEM && m.subMenu == where) out.push_back(m.name);
    return out;
  }
};

std::vector<std::string> Readouts(int n)
{
  std::vector<std::string> out;
  for (int k = 1; k <= n; k++) out.push_back("Readout " + std::to_string(k));
  return out;
}

TEST_F(Nmea2kReadout, EachPageOffersOneSelectorASlotAndTheSameViewAgainChangesNothing)
{
  const std::vector<MenuMail> gauge = ShowView(NMEA2K_GAGUE_VIEW);
  EXPECT_EQ(Readouts(10), Registered(gauge, "Select Readouts"));
  const std::vector<MenuMail> data = ShowView(NMEA2K_DATA_VIEW);
  EXPECT_EQ(Readouts(9), Registered(data, "Select Readouts"));
  int removed = 0;
  for (const MenuMail& m : data) removed += m.cmd == CMD_ID_UNREGISTER_MENU_ITEM && m.subMenu == "Select Readouts";
  EXPECT_EQ(10, removed) << "the gauge view's ten go first";
  EXPECT_EQ(6u, (ShowView(NMEA2K_ENGINE_VIEW), CReadout::pGetInstance()->u32SlotCount()));
  ShowView(NMEA2K_DATA_VIEW);
  std::vector<MenuMail> again;
  H_DATABASE_bUpdateEverythingS32(FCC("CVEW"), (S32)NMEA2K_DATA_VIEW, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  CReadout::pGetInstance()->UpdateMenuItems();
  EXPECT_TRUE(nmea2k_test::TakeMenuMail().empty()) << "the same view again";
  // Another view: no slots.
  ShowView(SONAR_VIEW_PRIORITY);
  EXPECT_EQ(0u, CReadout::pGetInstance()->u32SlotCount());
}

// Each slot selector carries its page's picture of that slot, the main item the page's list.
TEST_F(Nmea2kReadout, EachSlotSelectorCarriesThePictureOfItsSlotOnItsPage)
{
  const struct {
    U32 view;
    std::vector<const ICON*> pictures;
  } pages[] = {
      {NMEA2K_GAGUE_VIEW,
       {&ZZ_Q500_gauge_readout1, &ZZ_Q500_gauge_readout2, &ZZ_Q500_gauge_readout3, &ZZ_Q500_gauge_readout4,
        &ZZ_Q500_gauge_readout5, &ZZ_Q500_gauge_readout6, &ZZ_Q500_gauge_readout7, &ZZ_Q500_gauge_readout8,
        &ZZ_Q500_gauge_readout9, &ZZ_Q500_gauge_readout10}},
      {NMEA2K_ENGINE_VIEW,
       {&ZZ_Q5_6_engine_1, &ZZ_Q5_6_engine_2, &ZZ_Q5_6_engine_3, &ZZ_Q5_6_engine_4, &ZZ_Q5_6_engine_5,
        &ZZ_Q5_6_engine_6}},
      {NMEA2K_DATA_VIEW,
       {&ZZ_Q500_datareadout1, &ZZ_Q500_datareadout2, &ZZ_Q500_datareadout3, &ZZ_Q500_datareadout4,
        &ZZ_Q500_datareadout5, &ZZ_Q500_datareadout6, &ZZ_Q500_datareadout7, &ZZ_Q500_datareadout8,
        &ZZ_Q500_datareadout9}},
      {NMEA2K_ONEENGINE_VIEW,
       {&ZZ_Q5_6_engine_1, &ZZ_Q5_6_engine_2, &ZZ_Q5_6_engine_3, &ZZ_Q5_6_engine_4, &ZZ_Q5_6_engine_5,
        &ZZ_Q5_6_engine_6}},
  };
  for (const auto& page : pages) {
    std::vector<const ICON*> got;
    const ICON* const* mainList = nullptr;
    for (const MenuMail& m : ShowView(page.view)) {
      if (m.cmd != CMD_ID_REGISTER_MENU_ITEM) continue;
      if (m.subMenu == "Select Readouts") got.push_back(m.icon);
      if (m.name == "Select Readouts") mainList = m.item.parameters.submenu.pSubMenuIcons;
    }
    EXPECT_EQ(page.pictures, got) << "view " << page.view;
    ASSERT_NE(nullptr, mainList) << "view " << page.view;
    EXPECT_EQ(page.pictures.front(), mainList[0]);
    EXPECT_EQ(page.pictures.back(), mainList[page.pictures.size() - 1]);
  }
  for (const ICON* i : {&ZZ_Q500_gauge_readout1, &ZZ_Q5_6_engine_6, &ZZ_Q500_datareadout9}) {
    EXPECT_EQ(246u, (unsigned)i->nWidth);
    EXPECT_EQ(151u, (unsigned)i->nHeight);
  }
}

TEST_F(Nmea2kReadout, ACheckListItemWritesTheSlotsDataIdAndTheMasksDecideWhatIsOffered)
{
  ShowView(NMEA2K_GAGUE_VIEW);
  CReadout* r = CReadout::pGetInstance();
  r->vRegisterReadoutItems(2);
  const std::vector<MenuMail> mail = nmea2k_test::TakeMenuMail();
  const MenuMail* heading = nullptr;
  int offered = 0;
  for (const MenuMail& m : mail)
    if (m.cmd == CMD_ID_REGISTER_MENU_ITEM && m.item.control == M_CHECK_LIST) {
      offered++;
      if (m.name == "Heading" && m.subMenu == "Vessel") heading = &m;
    }
  ASSERT_NE(nullptr, heading) << "Heading in the Vessel group of slot 2";
  EXPECT_GT(offered, 0);
  EXPECT_TRUE(heading->item.parameters.checkList.setCheck(heading->item.parameters.checkList.context));
  EXPECT_EQ(DI_HEADING_TRUE, nmea2k_test::Item("SR06"));
  EXPECT_TRUE(heading->item.parameters.checkList.getCheck(DI_HEADING_TRUE));
  EXPECT_FALSE(heading->item.parameters.checkList.getCheck(DI_DEPTH));
  // Every offered item has its bit for the page and slot.
  CNMEA2kData* d = CNMEA2kData::pGetInstance();
  U32 mask = 0, shift = 0;
  ASSERT_TRUE(d->bGetViewMask(NMEA2K_GAGUE_VIEW, &mask) && d->bGetViewShift(NMEA2K_GAGUE_VIEW, &shift));
  for (const MenuMail& m : mail)
    if (m.cmd == CMD_ID_REGISTER_MENU_ITEM && m.item.control == M_CHECK_LIST) {
      U64 v = 0;
      ASSERT_TRUE(d->bGetViewMaskValue(m.item.parameters.checkList.context, &v)) << m.name;
      EXPECT_NE(0u, v & ((U64)mask << shift) & ((U64)1 << (shift + 2))) << m.name;
    }
}

TEST_F(Nmea2kReadout, AnItemWithoutItsMaskBitForThePageAndSlotIsNotOffered)
{
  // The pages and slots where the data table leaves out some item, and the items offered there.
  CNMEA2kData* d = CNMEA2kData::pGetInstance();
  int checked = 0;
  for (U32 view : {NMEA2K_DATA_VIEW, NMEA2K_ENGINE_VIEW, NMEA2K_ONEENGINE_VIEW, NMEA2K_GAGUE_VIEW}) {
    ShowView(view);
    U32 mask = 0, shift = 0;
    ASSERT_TRUE(d->bGetViewMask(view, &mask) && d->bGetViewShift(view, &shift));
    for (U32 slot = 0; slot < CReadout::pGetInstance()->u32SlotCount(); slot++) {
      CReadout::pGetInstance()->vRegisterReadoutItems(slot);
      for (const MenuMail& m : nmea2k_test::TakeMenuMail())
        if (m.cmd == CMD_ID_REGISTER_MENU_ITEM && m.item.control == M_CHECK_LIST) {
          U64 v = 0;
          ASSERT_TRUE(d->bGetViewMaskValue(m.item.parameters.checkList.context, &v));
          EXPECT_NE(0u, v & ((U64)mask << shift) & ((U64)1 << (shift + slot))) << view << " slot " << slot << " " << m.name;
          checked++;
        }
    }
  }
  EXPECT_GT(checked, 0);
  // An item whose mask has no bit for the slot: one made so for the test is left out.
  ShowView(NMEA2K_GAGUE_VIEW);
  U64 saved = 0;
  ASSERT_TRUE(d->bGetViewMaskValue(DI_HEADING_TRUE, &saved));
  CNMEA2kDataInfo* heading = const_cast<CNMEA2kDataInfo*>(d->pInfo(DI_HEADING_TRUE));
  heading->m_u64TemplateViewMask = saved & ~((U64)1 << 2);  // not slot 2 of the gauge view (shift 0)
  CReadout::pGetInstance()->vRegisterReadoutItems(2);
  bool offered = false;
  for (const MenuMail& m : nmea2k_test::TakeMenuMail()) offered |= m.cmd == CMD_ID_REGISTER_MENU_ITEM && m.name == "Heading";
  heading->m_u64TemplateViewMask = saved;
  EXPECT_FALSE(offered);
}

TEST_F(Nmea2kReadout, TheGroupItemsFollowTheSlotsDataIds)
{
  Set("SR02", DI_TOTAL_FUEL_LEVEL);
  Set("SR04", DI_DEPTH);
  Set("SR06", DI_ENGINE1_RPM);
  Set("SR08", 400);  // not listed: the first group
  ShowView(NMEA2K_GAGUE_VIEW);
  EXPECT_EQ(3, nmea2k_test::Item("SR01")) << "Vessel";
  EXPECT_EQ(2, nmea2k_test::Item("SR03")) << "Depth";
  EXPECT_EQ(6, nmea2k_test::Item("SR05")) << "Engine 2";
  EXPECT_EQ(0, nmea2k_test::Item("SR07"));
  // Opening a slot's group names its sub-menu; an invalid group opens the first; 8 opens nothing.
  CReadout* r = CReadout::pGetInstance();
  const ARRAY_OF_STRING_PTRS* name = nullptr;
  r->pGetCurrentItemName(0, &name);
  ASSERT_NE(nullptr, name);
  EXPECT_STREQ("Vessel", (*name)[0]);
  EXPECT_TRUE(r->bGetSubMenuStatus());
  r->vResetActivateSubMenStatus();
  Set("SR01", 8);
  name = nullptr;
  r->pGetCurrentItemName(0, &name);
  EXPECT_EQ(nullptr, name);
  EXPECT_FALSE(r->bGetSubMenuStatus());
}

TEST_F(Nmea2kReadout, BuildingTheMenusLeavesTheMenuTasksMailboxItemAlone)
{
  H_DATABASE_bUpdateEverythingU32(FCC("TMNU"), 77, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
  ShowView(NMEA2K_DATA_VIEW);
  EXPECT_EQ(77, nmea2k_test::Item("TMNU"));
  H_DATABASE_bUpdateEverythingU32(FCC("TMNU"), M_MENU, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
}

TEST_F(Nmea2kReadout, TheMenuTasksCallsOpenASlotsGroupAndOfferItsCheckLists)
{
  Set("SR04", DI_DEPTH);
  ShowView(NMEA2K_GAGUE_VIEW);
  // The cursor on the slot's selector: the check lists of that slot.
  GUI_vRegisterReadoutSubMenuItems(1);
  int offered = 0;
  for (const MenuMail& m : nmea2k_test::TakeMenuMail()) offered += m.cmd == CMD_ID_REGISTER_MENU_ITEM && m.item.control == M_CHECK_LIST;
  EXPECT_GT(offered, 0);
  // INFO on it: the slot's group opens and the check lists stay while it is open.
  EXPECT_FALSE(GUI_bGetReadoutSubMenuStatus());
  DB_TEXT_TABLE name = GUI_pGetCurrentReadoutItemName(1);
  ASSERT_NE(nullptr, name);
  EXPECT_STREQ("Depth", name[0]);
  EXPECT_TRUE(GUI_bGetReadoutSubMenuStatus());
  GUI_vRegisterReadoutSubMenuItems(5);
  EXPECT_TRUE(nmea2k_test::TakeMenuMail().empty()) << "moving inside the open group rebuilds nothing";
  // EXIT: closed again; the same view rebuilds nothing.
  GUI_vResetReadoutSubMenuStatus();
  EXPECT_FALSE(GUI_bGetReadoutSubMenuStatus());
  GUI_vUpdateReadoutMenuItems();
  EXPECT_TRUE(nmea2k_test::TakeMenuMail().empty());
  EXPECT_EQ(nullptr, GUI_pGetCurrentReadoutItemName(40)) << "no such slot";
}

// The view task and the view key task both report views (each sets views): reported at the same
// time, each page's items are withdrawn and offered whole, and the last page's slots stand.
TEST_F(Nmea2kReadout, ViewsReportedByTwoTasksAtOnceLeaveOnePagesItems)
{
  std::atomic<bool> stop{false};
  std::thread menuTask([&] {
    while (!stop) nmea2k_test::Drain(M_MENU);
  });
  const auto reporter = [](U32 a, U32 b) {
    for (int i = 0; i < 150; i++) {
      const U32 view = i % 2 ? a : b;
      H_DATABASE_bUpdateEverythingS32(FCC("CVEW"), (S32)view, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
      nmea2k_test::NotifyU32("CVEW", view);
    }
  };
  std::thread viewTask(reporter, NMEA2K_GAGUE_VIEW, NMEA2K_DATA_VIEW);
  std::thread viewKeyTask(reporter, NMEA2K_ENGINE_VIEW, SONAR_VIEW_PRIORITY);
  viewTask.join();
  viewKeyTask.join();
  stop = true;
  menuTask.join();
  nmea2k_test::TakeMenuMail();
  EXPECT_EQ(Readouts(9), Registered(ShowView(NMEA2K_DATA_VIEW), "Select Readouts"));
  EXPECT_EQ(9u, CReadout::pGetInstance()->u32SlotCount());
}

}  // namespace n2k_readout_test
