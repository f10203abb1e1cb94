// The fish-search task's menu over a hot-spot card of two generated lakes, for the task, menu,
// search and drawing tests: the engine, the settings, the clicks and notes the task gives, and
// the keys as the keyboard task sends them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "empty_database.h"
#include "fish_fixture.h"
#include "t_quarrow_int.h"
#include "u_vusk.h"
#include "Vusk.h"

namespace fish_test {

inline std::vector<SEMA>& Signals()
{
  static std::vector<SEMA> s;
  return s;
}
inline std::vector<std::pair<std::string, U32>>& Notes()
{
  static std::vector<std::pair<std::string, U32>> n;
  return n;
}

// "<fish>" of species, each of seasons, each of times of day with the given conditions.
inline std::string Tod(const std::string& name, const std::string& conditions)
{
  return "<time_of_day name=\"" + name + "\">" + conditions + "</time_of_day>";
}
inline std::string Season(const std::string& name, const std::string& times)
{
  return "<season name=\"" + name + "\">" + times + "</season>";
}
inline std::string Species(const std::string& name, const std::string& seasons)
{
  return "<species name=\"" + name + "\">" + seasons + "</species>";
}
inline std::string Rows(const std::string& row) { return "<condition name=\"none\"><str name=\"r\">" + row + "</str></condition>"; }
inline std::string Adjust(const std::string& name, int feet)
{
  return "<condition name=\"" + name + "\"><str name=\"changeInDepth\">" + std::to_string(feet) + "</str></condition>";
}

class QuarrowTest : public FishTest {
 protected:
  lake_package::Lake birch, cedar;

  void SetUp() override
  {
    FishTest::SetUp();
    db_test::EmptyDatabase();
    U_CONVERT_vInitialiseConversionUtility();
    Vusk_vSetEngineForTest(engine.get());
    Signals().clear(), Notes().clear();
    T_QUARROW_vSetOutputsForTest([](SEMA s) { Signals().push_back(s); },
                                 [](const char* t, U32 s) { Notes().push_back({t, s}); });
    T_QUARROW_vResetForTest();
    const std::string walleye = Species(
        "walleye", Season("Summer", Tod("None", Rows("0,20,0,15,0,15,0,15,99,0,0,15") + Adjust("HAZY SKIES", 3) + Adjust("calm", 2)) +
                                        Tod("Morning", Rows("5,6,0,15,0,15,0,15,99,0,0,15"))) +
                       Season("Spring", Tod("Dawn/Dusk", Rows("0,20,0,15,0,15,0,15,99,0,0,15"))));
    birch.fishXml = "<fish>" + walleye + Species("Zander", Season("Winter", Tod("Night", Rows("900,1000,0,15,0,15,0,15,99,0,0,15")))) + "</fish>";
    lake_package::FillAll(birch, [](uint32_t column, uint32_t) { return (int)column + 1; });  // 1 to 20 ft
    cedar.name = "Cedar Lake", cedar.dir = "cedar", cedar.originEasting = 490000;
    cedar.fishXml = "<fish>" + Species("Crappie", Season("Fall", Tod("Midday", Rows("0,20,0,15,0,15,0,15,99,0,0,15")))) + "</fish>";
    lake_package::FillAll(cedar, [](uint32_t, uint32_t) { return 50; });
    lake_package::WriteCard(Card(0), {birch, cedar});
    ASSERT_TRUE(U_VUSK_bLoadLakeList(MMC0));
    ASSERT_EQ(U_VUSK_u32NumberOfRecords(), 2u);
  }
  void TearDown() override
  {
    T_QUARROW_vResetForTest();
    T_QUARROW_vSetOutputsForTest(nullptr, nullptr);
    Vusk_vSetEngineForTest(nullptr);
  }
  static void Open(U32 index) { T_QUARROW_vSetupQuarrowMenu(index); }  // 0 Birch, 1 Cedar
  static void Key(CURSOR_POSITION dir, U32 count = 1)
  {
    MSG_KEY_CHANGE k = {};
    k.key = KEY_BIT_CURSOR, k.state = KEY_DOWN, k.count = count, k.cursor = dir;
    T_QUARROW_vHandleKeys(&k);
  }
  static void Exit()
  {
    MSG_KEY_CHANGE k = {};
    k.key = KEY_BIT_EXIT, k.state = KEY_DOWN;
    T_QUARROW_vHandleKeys(&k);
  }
  static U32 U32Item(const char* key)
  {
    U32 v = 0;
    H_DATABASE_bFetchU32(T_QUARROW_Key(key), &v, nullptr, nullptr);
    return v;
  }
  // The menu item that edits the key, or null.
  static VUSK_menu_item* ItemOf(FOURCHARID key)
  {
    for (VUSK_TAB& tab : g_QUARROW.tabs)
      for (VUSK_menu_item* p = tab.pFirstItem; p; p = p->pNextMenu) {
        if (p->fcid == key) return p;
        for (VUSK_menu_item* r = p->pSubMenu; r; r = r->pNextMenu)
          if (r->fcid == key) return r;
      }
    return nullptr;
  }
  // Written as the user's menu writes it (item and key), with the change handed to the task.
  static void Set(const char* key, U32 v)
  {
    if (VUSK_menu_item* p = ItemOf(T_QUARROW_Key(key)))
      T_QUARROW_vWriteItem(p, (S16)v, false);
    else
      H_DATABASE_bUpdateValueU32(T_QUARROW_Key(key), v, P_NORMAL);
    T_QUARROW_vHandleNewData(T_QUARROW_Key(key), v);
  }
  static VUSK_menu_item* Item(S16 tab, DB_TEXT_TABLE title, DB_TEXT_TABLE parent = nullptr)
  {
    return T_QUARROW_pFindItem(tab, title, parent);
  }
  static std::vector<std::string> Choices(const VUSK_menu_item* p)
  {
    std::vector<std::string> c;
    for (int i = 0; p && i < p->s16NumChoices; i++) c.push_back(T_QUARROW_pEnglish(p->pChoices[i]));
    return c;
  }
  static int Count(SEMA s)
  {
    int n = 0;
    for (SEMA x : Signals()) n += x == s;
    return n;
  }
  // To the tab item at row n of the current tab (from the tab row).
  static void ToRow(int n)
  {
    g_QUARROW.tabs[g_QUARROW.s16CurrentTab].s16CurrentMenuIndex = 0;
    for (int i = 0; i < n; i++) Key(CURSOR_SOUTH);
  }
  static void ToTab(S16 tab)
  {
    g_QUARROW.tabs[g_QUARROW.s16CurrentTab].s16CurrentMenuIndex = 0;
    while (g_QUARROW.s16CurrentTab != tab) Key(CURSOR_EAST);
  }
};

}  // namespace fish_test
