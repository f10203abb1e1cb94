// The gauge pages' frame as the view task drives it: the pages made at the first run with their
// readout slots, the tick that finds NMEA 2000 connected and counts engines, the hiding and
// restoring of the pages with the connection, unit changes, factory defaults and the alarms of
// lost sources.
#include <algorithm>
#include <string>
#include <vector>

#include "model.h"
#include "nmea2k_gauge_fixture.h"
#include "nmea2k_pages.h"
#include "t_startup.h"

namespace nmea2k_pages_test {
namespace {

using nmea2k_test::Item;
using nmea2k_test::NotifyU32;
using nmea2k_test::SetBool;
using nmea2k_test::SetU32;

const std::string kEngine1 = nmea2k_test::Block("ENG2000", 0, "1011020067");
const std::string kEngine2 = nmea2k_test::Block("ENG2000", 1, "1011020067");
const std::string kEngine3 = nmea2k_test::Block("ENG3000", 0, "1011020099");

class Nmea2kPages : public nmea2k_test::Nmea2kGauge {
 protected:
  static BOOLEAN Heartbeat()
  {
    const std::vector<U8> d = n2k_datagram::Datagram(DI_MAX, ETHBCAST_HEARTBEAT, "GW\nheartbeat", D_UNSIGNED32);
    return T_ETHBCAST_bHandleDatagram(d.data(), (U32)d.size());
  }
  static std::string Live()  // IVND IVNG IVNE IVN1 as 0/1 (- missing)
  {
    std::string s;
    for (const char* k : {"IVND", "IVNG", "IVNE", "IVN1"}) {
      const long long v = Item(k);
      s += v < 0 ? '-' : (char)('0' + (v != 0));
    }
    return s;
  }
};

TEST_F(Nmea2kPages, RunStartMakesTheFourPagesWithEverySlotAtItsDefault)
{
  SetU32("SR04", 333);
  SetU32("SR06", 0);
  SetU32("SR08", DI_SEA_TEMPERATURE);  // a choice of the user's stays
  ASSERT_TRUE(GUI_bRunStart());
  Pump();
  EXPECT_EQ((std::vector<LAYER_ID>{NMEA2K_DATA_VIEW, NMEA2K_ENGINE_VIEW, NMEA2K_GAGUE_VIEW, NMEA2K_ONEENGINE_VIEW}),
            layers);
  for (const N2K_PAGE& p : g_aN2kPages) {
    CView* v = GUI_pPage(p.layer);
    ASSERT_NE(nullptr, v) << p.layer;
    // The engine views count only their six readout windows; their speed slots come on top.
    const bool bEngine = p.layer == NMEA2K_ENGINE_VIEW || p.layer == NMEA2K_ONEENGINE_VIEW;
    EXPECT_EQ(bEngine ? 6u : p.count, v->u32GetDataWndCount());
    for (U32 k = 0; k < p.count; k++) {
      const N2K_PAGE_SLOT& s = p.slots[k];
      const DATA_ID want = s.item == FCC("SR08") ? DI_SEA_TEMPERATURE : s.def;
      EXPECT_EQ(want, v->GetDataSourceID(k)) << p.layer << " slot " << k;
      if (s.item != 0) {
        EXPECT_EQ(want, nmea2k_test::ItemOf(s.item)) << "the item written back";
      }
    }
  }
  EXPECT_EQ(DI_ENGINE1_RPM, GUI_pPage(NMEA2K_ENGINE_VIEW)->GetDataSourceID(7)) << "fixed";
  EXPECT_EQ(DI_ENGINE0_RPM, GUI_pPage(NMEA2K_ONEENGINE_VIEW)->GetDataSourceID(6)) << "fixed";
  EXPECT_EQ(0, Item("SNID"));
  // The live items are there before the layers, so the view task follows them from the first run.
  EXPECT_EQ("0000", Live()) << "not connected: hidden";
  // A changed slot item reloads its page.
  SetU32("SR02", DI_ROLL);
  Pump();
  EXPECT_EQ(DI_ROLL, GUI_pPage(NMEA2K_GAGUE_VIEW)->GetDataSourceID(0));
  SetU32("SR02", 400);
  Pump();
  EXPECT_EQ(DI_ROLL, GUI_pPage(NMEA2K_GAGUE_VIEW)->GetDataSourceID(0)) << "an id out of range is no choice";
  // Deleting the pages takes their layers away.
  ASSERT_TRUE(GUI_bStop());
  EXPECT_EQ(nullptr, GUI_pPage(NMEA2K_DATA_VIEW));
  int removals = 0;
  while (GENERIC_MESSAGE* g = (GENERIC_MESSAGE*)L_MBOX_Receive(M_VIEW)) {
    removals += g->Cmd == CMD_ID_UNREGISTER_LAYER;
    H_MEMORY_vDumpMail(&g->msghdr);
  }
  EXPECT_EQ(4, removals);
}

TEST_F(Nmea2kPages, NmeaTwoThousandIsConnectedWithAGatewayOrDataOnAReadyNetworkOrInSimulation)
{
  SetU32("SNID", 0);  // as run start leaves it
  Tick();
  EXPECT_EQ(0, Item("SNID")) << "no gateway, no data";
  ASSERT_TRUE(Heartbeat());
  SetU32("IERD", 0);
  Tick();
  EXPECT_EQ(0, Item("SNID")) << "the network not ready";
  SetU32("IERD", 1);
  ASSERT_TRUE(Heartbeat());
  Tick();
  EXPECT_EQ(1, Item("SNID"));
  // Data alone on a ready network.
  nmea2k_test::g_now += 10000;
  Tick();
  EXPECT_EQ(0, Item("SNID")) << "the gateway fell silent";
  ASSERT_TRUE(nmea2k_test::Send(DI_DEPTH, 5, nmea2k_test::Block("DST800", 0, "7")));
  Tick();
  EXPECT_EQ(1, Item("SNID"));
  // Simulation, whatever else.
  nmea2k_test::g_now += 10000;
  SetU32("IERD", 0);
  SetU32("CCST", STATE_SIMULATION);
  Tick();
  EXPECT_EQ(1, Item("SNID"));
  // Once a second at most.
  SetU32("CCST", STATE_NORMAL_RUN);
  nmea2k_test::g_now += 10;
  GUI_OnTick();
  EXPECT_EQ(1, Item("SNID")) << "a tick 10 ms after the last does nothing";
}

TEST_F(Nmea2kPages, TheEnginePagesFollowTheEngineCountWrittenOnlyOnChange)
{
  const auto both = [] { return std::to_string(Item("SVNE")) + "/" + std::to_string(Item("SVN1")); };
  Tick();
  EXPECT_EQ("-1/-1", both()) << "no engine: nothing written";
  ASSERT_TRUE(nmea2k_test::Send(DI_ENGINE0_RPM, 800, kEngine1));
  Tick();
  EXPECT_EQ("0/1", both());
  ASSERT_TRUE(nmea2k_test::Send(DI_ENGINE0_RPM, 800, kEngine2));
  ASSERT_TRUE(nmea2k_test::Send(DI_ENGINE0_RPM, 800, kEngine3));
  ASSERT_EQ(3u, NMEA2kSource_u32GetEngineCount());
  Tick();
  EXPECT_EQ("1/1", both()) << "three engines count as two";
  SetBool("SVNE", FALSE);
  Tick();
  EXPECT_EQ("0/1", both()) << "the same count writes nothing";
  NMEA2kSource_vRemoveEngineSourceList();
  ASSERT_EQ(0u, NMEA2kSource_u32GetEngineCount());
  Tick();
  EXPECT_EQ("0/0", both());
  // In simulation: once, two-engine hidden, one-engine shown.
  SetU32("CCST", STATE_SIMULATION);
  Tick();
  EXPECT_EQ("0/1", both());
  SetBool("SVN1", FALSE);
  Tick();
  EXPECT_EQ("0/0", both()) << "only the first simulated tick writes";
}

TEST_F(Nmea2kPages, DisconnectingHidesTheFourPagesAndReconnectingRestoresTheChoices)
{
  SetU32("CCST", STATE_NORMAL_RUN);
  SetBool("SVND", TRUE);
  SetBool("SVNG", FALSE);
  SetBool("SVNE", TRUE);
  SetBool("SVN1", FALSE);
  ASSERT_TRUE(GUI_bRunStart());
  Pump();
  EXPECT_EQ("0000", Live()) << "run start writes 'SNID' 0: hidden";
  // Connected: the live items follow the choices.
  SetU32("IERD", 1);
  ASSERT_TRUE(Heartbeat());
  Tick();
  ASSERT_EQ(1, Item("SNID"));
  EXPECT_EQ("1010", Live());
  const std::vector<nmea2k_test::MenuMail> mail = nmea2k_test::TakeMenuMail();
  std::vector<std::string> views;
  for (const auto& m : mail)
    if (m.cmd == CMD_ID_REGISTER_MENU_ITEM && m.tab == "Views") views.push_back(m.name);
  EXPECT_EQ((std::vector<std::string>{"NMEA2K Two Engine View", "NMEA2K One Engine View", "NMEA2K Data Box",
                                      "NMEA2K Gauge View"}),
            views);
  EXPECT_TRUE(std::any_of(mail.begin(), mail.end(), [](const auto& m) {
    return m.name == "Reset NMEA2K Fuel Used" && m.tab == "Setup" && m.item.menuUserLevel == M_ADVANCED;
  }));
  // A choice while connected shows at once.
  SetBool("SVNG", TRUE);
  Pump();
  EXPECT_EQ("1110", Live());
  // Gone: all hidden, the menus taken away; a choice made meanwhile waits.
  nmea2k_test::g_now += 10000;
  Tick();
  ASSERT_EQ(0, Item("SNID"));
  EXPECT_EQ("0000", Live());
  int removed = 0;
  for (const auto& m : nmea2k_test::TakeMenuMail()) removed += m.cmd == CMD_ID_UNREGISTER_MENU_ITEM && m.tab == "Views";
  EXPECT_EQ(4, removed);
  SetBool("SVN1", TRUE);
  Pump();
  EXPECT_EQ("0000", Live());
  // Back: exactly the choices.
  ASSERT_TRUE(Heartbeat());
  Tick();
  EXPECT_EQ("1111", Live());
}

TEST_F(Nmea2kPages, OnAFreshUnitTheFirstConnectionShowsThePagesByTheirDefaults)
{
  SetU32("CCST", STATE_NORMAL_RUN);
  ASSERT_TRUE(GUI_bRunStart());
  Pump();
  EXPECT_EQ("0000", Live());
  SetU32("IERD", 1);
  ASSERT_TRUE(Heartbeat());
  Tick();
  EXPECT_EQ("1101", Live()) << "no choice stored: the defaults (two-engine hidden outside simulation)";
}

TEST_F(Nmea2kPages, UnitChangesReachTheTableAndATimeFormatChangeAdjustsBothTimeKinds)
{
  ASSERT_TRUE(GUI_bRunStart());
  Pump();
  NotifyU32("SUTE", U_FAHRENHEIT);
  EXPECT_EQ((U32)U_FAHRENHEIT, CNMEA2kData::pGetInstance()->pInfo(DI_ENGINE1_TEMPERATURE)->m_UnitType);
  NotifyU32("SITF", 4);
  EXPECT_EQ(4u, CNMEA2kData::pGetInstance()->pInfo(DI_UTC_TIME)->m_UnitType) << "the time items";
  EXPECT_EQ(4u, CNMEA2kData::pGetInstance()->pInfo(DI_TIME_TO_EMPTY)->m_UnitType) << "the long-time items";
  // The current unit settings apply from the start.
  SetU32("SUDS", U_NAUT_MILES_M);
  ASSERT_TRUE(GUI_bStart());
  EXPECT_EQ((U32)U_NAUT_MILES_M, CNMEA2kData::pGetInstance()->pInfo(DI_DISTANCE_TO_EMPTY)->m_UnitType);
  // The static part on screen: a view that is no page takes nothing.
  SetU32("CVEW", SONAR_VIEW_PRIORITY);
  GUI_vSetRedrawStaticPart();
  SetU32("CVEW", NMEA2K_DATA_VIEW);
  GUI_vSetRedrawStaticPart();
}

TEST_F(Nmea2kPages, FactoryDefaultsRestoreSlotsSourcesVisibilityAndUnits)
{
  ASSERT_TRUE(GUI_bRunStart());
  Pump();
  SetU32("SR52", DI_ROLL);
  SetU32("SR20", DI_ROLL);
  ASSERT_TRUE(nmea2k_test::Send(DI_ENGINE0_RPM, 800, kEngine1));
  ASSERT_EQ(1u, NMEA2kSource_u32GetEngineCount());
  SetU32("SNID", 1);
  SetU32("CCST", STATE_NORMAL_RUN);
  Pump();
  ASSERT_TRUE(GUI_vRestoreSlotsDefault());
  Pump();
  EXPECT_EQ(DI_DEPTH, Item("SR52"));
  EXPECT_EQ(DI_HEADING_TRUE, Item("SR20"));
  EXPECT_EQ(DI_DEPTH, GUI_pPage(NMEA2K_DATA_VIEW)->GetDataSourceID(0));
  EXPECT_EQ(0u, NMEA2kSource_u32GetEngineCount());
  EXPECT_EQ("1100", Live());
  EXPECT_EQ(0, Item("SVN1"));
  EXPECT_EQ(0, Item("SVNE"));
  const bool domestic = MODEL_bDomesticModel();
  EXPECT_EQ(domestic ? U_PSI : U_KPA, Item("SUPN"));
  EXPECT_EQ(domestic ? U_USGALLONS : U_LITRES, Item("SUFR"));
  EXPECT_EQ(0, Item("SOD1"));
  // Not connected: hidden.
  SetU32("SNID", 0);
  Pump();
  ASSERT_TRUE(GUI_vRestoreSlotsDefault());
  EXPECT_EQ("0000", Live());
}

TEST_F(Nmea2kPages, ALostSourceRaisesItsAlarmWithTheAlarmTask)
{
  ASSERT_TRUE(nmea2k_test::Send(DI_DEPTH, 5, nmea2k_test::Block("DST800", 0, "7")));
  Tick();
  ASSERT_EQ(1u, nmea2k_test::g_alarms.size()) << "a source first heard clears its alarm";
  EXPECT_FALSE(nmea2k_test::g_alarms[0].raise);
  nmea2k_test::g_alarms.clear();
  nmea2k_test::g_now += 61000;
  Tick();
  ASSERT_EQ(1u, nmea2k_test::g_alarms.size());
  EXPECT_TRUE(nmea2k_test::g_alarms[0].raise);
  EXPECT_EQ(38u, nmea2k_test::g_alarms[0].priority) << "DATASOURCE_ALARM_DEPTH";
  // Without the alarm task's mailbox nothing is raised.
  H_DATABASE_vDeleteEntry(FCC("TALR"));
  nmea2k_test::g_alarms.clear();
  GUI_vSetUIError(nullptr, 40);
  EXPECT_TRUE(nmea2k_test::g_alarms.empty());
}

}  // namespace
}  // namespace nmea2k_pages_test
