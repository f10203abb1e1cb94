// Test support for the hot menus and the chart menus: the route fixture with the menu, view and
// keyboard mail taken by a drainer (bursts over every pane exceed the mail pool), read back as
// the menu task receives it: each registration with its place and parameters, each removal.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "nav_mail.h"
#include "route_fixture.h"
#include "t_nav_hotmenu_nbr.h"
#include "t_nav_hotmenus.h"
#include "t_nav_settings.h"

namespace nav_test {

// One registration or removal: title, place ("tab:T", "sub:S", "info:I", "tabbed:M/T",
// "hot:V/S", "float:F") and, for a registration, the descriptor and an action list's entries.
struct Item {
  bool removed;
  std::string title, place;
  MENU_DESCRIPTOR d;
  std::vector<std::string> entries;
  const ICON* icon;
};

inline std::string HotPane(S32 view, S32 split) { return "hot:" + std::to_string(view) + "/" + std::to_string(split); }

inline std::vector<Item> Items(const std::vector<nav_mail::Mail>& all)
{
  std::vector<Item> out;
  for (const nav_mail::Mail& m : all) {
    if (m.box != M_MENU) continue;
    if (m.cmd == CMD_ID_REGISTER_MENU_ITEM || m.cmd == CMD_ID_REGISTER_FLOATING_MENU_ITEM) {
      const auto& a = m.As<MSG_ADD_MENU_ITEM>();
      std::string place = m.cmd == CMD_ID_REGISTER_FLOATING_MENU_ITEM ? std::string("float:") + a.pTabName[0]
                          : a.pTabName                                ? std::string("tab:") + a.pTabName[0]
                          : a.pSubMenuName                            ? std::string("sub:") + a.pSubMenuName[0]
                          : a.pInfoMenuName                           ? std::string("info:") + a.pInfoMenuName[0]
                          : a.pTabMenuName ? std::string("tabbed:") + a.pTabMenuName[0] + "/" + a.descriptor.pTabMenuTab[0]
                                           : HotPane(a.view, a.splitType);
      Item it{false, a.descriptor.pMenuName[0], place, a.descriptor, {}, a.pMenuIcon};
      if (a.descriptor.control == M_ACTION_LIST) {
        const M_ACTION_LIST_PARAMETERS& l = a.descriptor.parameters.actionList;
        for (U32 i = 0; i < l.numberChoices; i++) it.entries.push_back(l.pActionListChoices[i][0]);
      }
      out.push_back(it);
    } else if (m.cmd == CMD_ID_UNREGISTER_MENU_ITEM || m.cmd == CMD_ID_UNREGISTER_FLOATING_MENU_ITEM) {
      const auto& r = m.As<MSG_REMOVE_MENU>();
      std::string place = m.cmd == CMD_ID_UNREGISTER_FLOATING_MENU_ITEM ? std::string("float:") + r.pTabName[0]
                          : r.pTabName                                  ? std::string("tab:") + r.pTabName[0]
                          : r.pSubMenuName                              ? std::string("sub:") + r.pSubMenuName[0]
                          : r.pTabMenuName ? std::string("tabbed:") + r.pTabMenuName[0] + "/" + r.pTabMenuTab[0]
                                           : HotPane(r.view, r.splitType);
      out.push_back({true, r.pMenuName ? r.pMenuName[0] : "", place, {}, {}, nullptr});
    }
  }
  return out;
}

class MenuTest : public RouteTest {
 protected:
  nav_mail::Recorder mail;
  void SetUp() override
  {
    RouteTest::SetUp();
    T_NAV_HOTMENU_vResetForTest();
    T_NAV_HOTMENU_NBR_vResetAnswers();
    T_NAV_SETTINGS_vResetForTest();
    mail.Start();
    Take();
  }
  void TearDown() override
  {
    mail.Stop();
    mail.Drain();
    T_NAV_HOTMENU_NBR_vResetAnswers();
    H_DATABASE_vDeleteEntry(FCC("TVUE"));
    H_DATABASE_vDeleteEntry(FCC("TKBD"));
    RouteTest::TearDown();
  }
  std::vector<Item> Take() { return Items(mail.Drain()); }
  static std::vector<const Item*> Added(const std::vector<Item>& v, const std::string& title)
  {
    std::vector<const Item*> out;
    for (const Item& i : v)
      if (!i.removed && i.title == title) out.push_back(&i);
    return out;
  }
  static const Item* AddedAt(const std::vector<Item>& v, const std::string& title, const std::string& place)
  {
    for (const Item& i : v)
      if (!i.removed && i.title == title && i.place == place) return &i;
    return nullptr;
  }
  static int Removed(const std::vector<Item>& v, const std::string& title)
  {
    int n = 0;
    for (const Item& i : v) n += i.removed && i.title == title;
    return n;
  }
  // The titles registered, in order, without repeats.
  static std::vector<std::string> Titles(const std::vector<Item>& v)
  {
    std::vector<std::string> out;
    for (const Item& i : v)
      if (!i.removed && std::find(out.begin(), out.end(), i.title) == out.end()) out.push_back(i.title);
    return out;
  }
  // A settings change as the database notifies the task.
  static void Notify(const char* key, U32 value)
  {
    MESSAGE_NEW_DATA m = {};
    m.Header.Cmd = CMD_ID_NEW_DATA;
    m.FourCharId = Id(key);
    m.dbValue.u32Val = value;
    m.bValid = TRUE;
    T_NAV_vHandleNewData(&m);
  }
  static void SetView(LAYER_ID view, SPLIT_WINDOW_TYPE split)
  {
    SetS32("CVEW", view);
    SetS32("CVAS", split);
  }
};

}  // namespace nav_test
