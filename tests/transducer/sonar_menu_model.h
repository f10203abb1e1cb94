// Test support: the sonar menus' mail read back into a model of what the menu task would hold
// (an item by tab, sub-menu, view, window and title). The registrars send more mail than the
// mail pool holds, so a drainer takes it out of the menu mailbox as the menu task would, in
// order, and Read() applies what it took. Places can also be named as text: "tab:Sonar",
// "sub:CHIRP Configuration", "hot:<view>/<split>". As in the menu task, an item is known by its
// title's table, not its text: two tables of one text are two items, and a removal naming
// another table than the registration leaves the item.
#pragma once

#include <gtest/gtest.h>

#include <stdio.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "lsvc_fixture.h"
#include "h_database.h"
#include "h_memory.h"
#include "u_menu.h"

namespace sonar_menu_test {

using ItemKey = std::tuple<DB_TEXT_TABLE, DB_TEXT_TABLE, int, int, DB_TEXT_TABLE>;
using Window = std::pair<int, int>;

struct Drainer {
  std::mutex lock;
  std::vector<std::vector<unsigned char>> mail;
  std::atomic<bool> stop{false};
  std::thread thread;
  void Take()  // with lock held
  {
    while (GENERIC_MESSAGE* g = (GENERIC_MESSAGE*)L_MBOX_Receive(M_MENU)) {
      const size_t n = g->Cmd == CMD_ID_REGISTER_MENU_ITEM     ? sizeof(MSG_ADD_MENU_ITEM)
                       : g->Cmd == CMD_ID_UNREGISTER_MENU_ITEM ? sizeof(MSG_REMOVE_MENU)
                       : g->Cmd == CMD_ID_UNREGISTER_MENU_TAB  ? sizeof(MSG_REMOVE_TAB)
                                                               : sizeof(GENERIC_MESSAGE);
      mail.emplace_back((unsigned char*)g, (unsigned char*)g + n);
      H_MEMORY_vDumpMail(&g->msghdr);
    }
  }
  void Start()
  {
    thread = std::thread([this] {
      while (!stop) {
        {
          std::lock_guard<std::mutex> g(lock);
          Take();
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    });
  }
  ~Drainer()
  {
    stop = true;
    if (thread.joinable()) thread.join();
  }
};

struct MenuModel : ::testing::Test {
  std::map<ItemKey, MENU_DESCRIPTOR> items;
  std::set<DB_TEXT_TABLE> removedTabs;
  int mails = 0;  // mail applied since SetUp
  Drainer drainer;

  void SetUp() override
  {
    static bool started = [] {
      lsvc_test::InitServiceLayer();
      H_DATABASE_vInit();
      return true;
    }();
    (void)started;
    drainer.Start();
    H_DATABASE_bUpdateEverythingU32(FCC("TMNU"), M_MENU, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
    for (const char* k : {"SICE", "SMSU", "YST1", "YST2", "YST3", "YST4", "YBMT", "YSSR", "CCST", "SDIP", "PPIZ",
                          "CMNU", "SCHC", "SCIC", "SCJC", "YCFE", "YCIE", "YCJE", "YCFT", "SCMS", "SCFT", "SSTS",
                          "SICR", "SICA", "YSSV", "ELPM", "ECPM", "SSBV", "SSBL"})
      H_DATABASE_vDeleteEntry(FOURCC(k[0], k[1], k[2], k[3]));
    Read();
    items.clear();
    removedTabs.clear();
    mails = 0;
  }
  void TearDown() override
  {
    Read();
    H_DATABASE_vDeleteEntry(FCC("TMNU"));
  }
  // At the priority the registrars write with, so that a value they force is seen.
  static void Set(const char (&key)[5], U32 v)
  {
    H_DATABASE_bUpdateEverythingU32(FCC(key), v, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  }
  static void SetFloat(const char (&key)[5], F32 v)
  {
    H_DATABASE_bUpdateEverythingFloat(FCC(key), v, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  }
  static U32 Get(const char (&key)[5])
  {
    U32 v = 0xDEAD;
    H_DATABASE_bFetchU32(FCC(key), &v, nullptr, nullptr);
    return v;
  }
  static float GetF(const char (&key)[5])
  {
    float v = -1;
    H_DATABASE_bFetchFloat(FCC(key), &v, nullptr, nullptr);
    return v;
  }
  static ItemKey Place(DB_TEXT_TABLE tab, DB_TEXT_TABLE sub, int view, int split, DB_TEXT_TABLE title)
  {
    if (tab || sub) view = split = 0;
    return ItemKey{tab, sub, view, split, title};
  }
  void Read()
  {
    std::lock_guard<std::mutex> lk(drainer.lock);
    drainer.Take();
    for (auto& bytes : drainer.mail) {
      GENERIC_MESSAGE* g = (GENERIC_MESSAGE*)bytes.data();
      mails++;
      if (g->Cmd == CMD_ID_REGISTER_MENU_ITEM) {
        auto* m = (MSG_ADD_MENU_ITEM*)g;
        items[Place(m->pTabName, m->pSubMenuName, m->view, m->splitType, m->descriptor.pMenuName)] = m->descriptor;
      } else if (g->Cmd == CMD_ID_UNREGISTER_MENU_ITEM) {
        auto* m = (MSG_REMOVE_MENU*)g;
        items.erase(Place(m->pTabName, m->pSubMenuName, m->view, m->splitType, m->pMenuName));
      } else if (g->Cmd == CMD_ID_UNREGISTER_MENU_TAB) {
        removedTabs.insert(((MSG_REMOVE_TAB*)g)->pTabName);
      }
    }
    drainer.mail.clear();
  }
  // Titles in a tab.
  std::set<std::string> In(DB_TEXT_TABLE tab)
  {
    Read();
    std::set<std::string> s;
    for (auto& [k, d] : items)
      if (tab && std::get<0>(k) == tab) s.insert(std::get<4>(k)[0]);
    return s;
  }
  // Titles of a sub-menu named by its text.
  std::set<std::string> InSub(const std::string& name)
  {
    Read();
    std::set<std::string> s;
    for (auto& [k, d] : items)
      if (std::get<1>(k) && name == std::get<1>(k)[0]) s.insert(std::get<4>(k)[0]);
    return s;
  }
  std::set<Window> Windows(const std::string& title)
  {
    Read();
    std::set<Window> s;
    for (auto& [k, d] : items)
      if (!std::get<0>(k) && !std::get<1>(k) && title == std::get<4>(k)[0]) s.insert({std::get<2>(k), std::get<3>(k)});
    return s;
  }
  const MENU_DESCRIPTOR* Hot(const std::string& title, LAYER_ID view, SPLIT_WINDOW_TYPE split)
  {
    Read();
    for (auto& [k, d] : items)
      if (!std::get<0>(k) && !std::get<1>(k) && std::get<2>(k) == (int)view && std::get<3>(k) == (int)split &&
          title == std::get<4>(k)[0])
        return &d;
    return nullptr;
  }
  const MENU_DESCRIPTOR* Find(DB_TEXT_TABLE tab, const std::string& title)
  {
    Read();
    for (auto& [k, d] : items)
      if (std::get<0>(k) == tab && !std::get<1>(k) && title == std::get<4>(k)[0]) return &d;
    return nullptr;
  }
  const MENU_DESCRIPTOR* FindSub(const std::string& sub, const std::string& title)
  {
    Read();
    for (auto& [k, d] : items)
      if (std::get<1>(k) && sub == std::get<1>(k)[0] && title == std::get<4>(k)[0]) return &d;
    return nullptr;
  }
  // Window -> key of the hot selector of that title ("" for an item that is not a selector).
  std::map<Window, std::string> HotKeys(const std::string& title)
  {
    Read();
    std::map<Window, std::string> m;
    for (auto& [k, d] : items) {
      if (std::get<0>(k) || std::get<1>(k) || title != std::get<4>(k)[0]) continue;
      m[{std::get<2>(k), std::get<3>(k)}] = d.control == M_SELECTION_BOX ? KeyText(d.parameters.selector.FourCharId) : "";
    }
    return m;
  }

  // ---- places named as text

  static std::string KeyText(FOURCHARID k)
  {
    std::string s;
    for (int i = 0; i < 4; i++) s += (char)FCC_cChar(k, i);
    return s;
  }
  static std::string PlaceText(const ItemKey& k)
  {
    if (std::get<0>(k)) return std::string("tab:") + std::get<0>(k)[0];
    if (std::get<1>(k)) return std::string("sub:") + std::get<1>(k)[0];
    return "hot:" + std::to_string(std::get<2>(k)) + "/" + std::to_string(std::get<3>(k));
  }
  // The titles held at a place, in ascending menu priority (then title).
  std::vector<std::string> At(const std::string& place)
  {
    Read();
    std::vector<std::pair<int, std::string>> v;
    for (auto& [k, d] : items)
      if (PlaceText(k) == place) v.push_back({(int)d.menuPriority, std::get<4>(k)[0]});
    std::sort(v.begin(), v.end());
    std::vector<std::string> s;
    for (auto& p : v) s.push_back(p.second);
    return s;
  }
  const MENU_DESCRIPTOR* Item(const std::string& place, const std::string& title)
  {
    Read();
    for (auto& [k, d] : items)
      if (title == std::get<4>(k)[0] && PlaceText(k) == place) return &d;
    return nullptr;
  }
  // A slider as "KEY min-max/step" of its first limits row.
  static std::string Slider(const MENU_DESCRIPTOR* d)
  {
    if (!d) return "none";
    const M_SLIDER_PARAMETERS& s = d->parameters.slider;
    char b[64];
    snprintf(b, sizeof b, "%s %g-%g/%g", KeyText(s.FourCharId).c_str(), (double)s.pLimits[0].fMinimum,
             (double)s.pLimits[0].fMaximum, (double)s.pLimits[0].fIncrement);
    return b;
  }
  // Every slider of a sub-menu, as title = slider, in menu order.
  std::vector<std::string> Sliders(const std::string& sub)
  {
    std::vector<std::string> out;
    for (const std::string& t : At("sub:" + sub)) out.push_back(t + " = " + Slider(Item("sub:" + sub, t)));
    return out;
  }
};

inline std::pair<F32, F32> Limits(const MENU_LIMITS* p, UNIT_TYPE u)
{
  for (;; p++)
    if (p->Units == u || p->Units == U_NONE) return {p->fMinimum, p->fMaximum};
}

// A selector's values; none for no item.
inline std::vector<U32> Values(const MENU_DESCRIPTOR* d)
{
  if (!d) return {};
  const M_SELECTION_BOX_PARAMETERS& p = d->parameters.selector;
  return std::vector<U32>(p.pSelectionValueArray, p.pSelectionValueArray + p.numberSelections);
}

}  // namespace sonar_menu_test
