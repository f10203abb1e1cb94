// The menus as the menu task would hold them: the mail sent to the menu mailbox is read back
// into items keyed by place (tab, sub-menu, or view and window) and English title.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "../lsvc/lsvc_fixture.h"
#include "h_database.h"
#include "h_memory.h"
#include "u_menu.h"

namespace menu_test {

// Where an item lives: tab, sub-menu, or view and window ("hot").
using Key = std::tuple<std::string, std::string>;

struct Model : ::testing::Test {
  std::map<Key, MENU_DESCRIPTOR> items;

  void SetUp() override
  {
    // The service layer and database start once per process: a static local is initialised on the
    // first SetUp and skipped by later ones.
    static bool started = [] {
      lsvc_test::InitServiceLayer();
      H_DATABASE_vInit();
      return true;
    }();
    (void)started;
    // Mail left from before is taken out first, and what it puts in items is cleared below, so a
    // test starts with an empty model.
    Read();
    H_DATABASE_bUpdateEverythingU32(FCC("TMNU"), M_MENU, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
    // Each test starts with these keys missing, not with values an earlier test stored.
    for (const char* k : {"SICE", "SMSU", "YST1", "YST2", "YST3", "YST4", "CCST", "CMNU", "SCHC", "SCIC", "SCJC",
                          "YCFE", "YCIE", "YCJE", "YCFT", "SCMS", "SCFT", "SSTS", "SICR", "SICA", "YSSV"})
      H_DATABASE_vDeleteEntry(FOURCC(k[0], k[1], k[2], k[3]));
    items.clear();
  }
  void TearDown() override
  {
    Read();
    H_DATABASE_vDeleteEntry(FCC("TMNU"));
  }

  static void Set(const char (&k)[5], U32 v) { H_DATABASE_bUpdateValueU32(FCC(k), v, P_NORMAL); }
  static U32 Get(const char (&k)[5])
  {
    // 0xDEAD comes back when the fetch writes nothing, so a missing key does not pass for a stored
    // 0.
    U32 v = 0xDEAD;
    H_DATABASE_bFetchU32(FCC(k), &v, nullptr, nullptr);
    return v;
  }
  static float GetF(const char (&k)[5])
  {
    float v = -1;
    H_DATABASE_bFetchFloat(FCC(k), &v, nullptr, nullptr);
    return v;
  }

  static std::string Place(DB_TEXT_TABLE tab, DB_TEXT_TABLE sub, int view, int split)
  {
    // A tab wins over a sub-menu, and view and window count when both are null: view 3 with split
    // 1 gives "hot:3/1".
    if (tab) return std::string("tab:") + tab[0];
    if (sub) return std::string("sub:") + sub[0];
    return "hot:" + std::to_string(view) + "/" + std::to_string(split);
  }
  void Read()
  {
    // Mail is applied in order of arrival: a second registration under a key replaces the first,
    // and a removal erases it.
    while (GENERIC_MESSAGE* g = (GENERIC_MESSAGE*)L_MBOX_Receive(M_MENU)) {
      if (g->Cmd == CMD_ID_REGISTER_MENU_ITEM) {
        auto* m = (MSG_ADD_MENU_ITEM*)g;
        items[Key{Place(m->pTabName, m->pSubMenuName, m->view, m->splitType), m->descriptor.pMenuName[0]}] =
            m->descriptor;
      } else if (g->Cmd == CMD_ID_UNREGISTER_MENU_ITEM) {
        auto* m = (MSG_REMOVE_MENU*)g;
        items.erase(Key{Place(m->pTabName, m->pSubMenuName, m->view, m->splitType), m->pMenuName[0]});
      }
      // The descriptor is copied into items before this point, because the mail block is given
      // back here.
      H_MEMORY_vDumpMail(&g->msghdr);
    }
  }
  // The titles held at a place, in ascending menu priority (then title).
  std::vector<std::string> At(const std::string& place)
  {
    Read();
    // Pairs sort by priority and then by title, so (2, "Z") comes before (5, "A").
    std::vector<std::pair<int, std::string>> v;
    for (auto& [k, d] : items)
      if (std::get<0>(k) == place) v.push_back({(int)d.menuPriority, std::get<1>(k)});
    std::sort(v.begin(), v.end());
    std::vector<std::string> s;
    for (auto& p : v) s.push_back(p.second);
    return s;
  }
  const MENU_DESCRIPTOR* Item(const std::string& place, const std::string& title)
  {
    Read();
    auto it = items.find(Key{place, title});
    // Points into items, so it holds until a later Read() erases the entry; a new registration
    // under that key changes what it points to.
    return it == items.end() ? nullptr : &it->second;
  }
  static std::vector<U32> Values(const MENU_DESCRIPTOR* d)
  {
    if (!d) return {};
    const M_SELECTION_BOX_PARAMETERS& p = d->parameters.selector;
    return std::vector<U32>(p.pSelectionValueArray, p.pSelectionValueArray + p.numberSelections);
  }
  // A slider as "KEY min-max/step".
  static std::string Slider(const MENU_DESCRIPTOR* d)
  {
    if (!d) return "none";
    const M_SLIDER_PARAMETERS& s = d->parameters.slider;
    const FOURCHARID k = s.FourCharId;
    char b[64];
    // %g drops trailing zeros: limits 0 and 10 with step 0.5 end in "0-10/0.5". Only the first
    // limits row is shown.
    snprintf(b, sizeof b, "%c%c%c%c %g-%g/%g", FCC_cChar(k, 0), FCC_cChar(k, 1), FCC_cChar(k, 2), FCC_cChar(k, 3),
             (double)s.pLimits[0].fMinimum, (double)s.pLimits[0].fMaximum, (double)s.pLimits[0].fIncrement);
    return b;
  }
  // Every slider of a sub-menu, as title = slider.
  std::vector<std::string> Sliders(const std::string& sub)
  {
    std::vector<std::string> out;
    for (const std::string& t : At("sub:" + sub)) out.push_back(t + " = " + Slider(Item("sub:" + sub, t)));
    return out;
  }
};

}  // namespace menu_test
