// The menu task's calls into the readout menus of the NMEA 2000 pages: nothing before they are
// installed, and once installed the highlighted row of the open menu handed on as the slot.
#include <gtest/gtest.h>

#include <vector>

#include "t_menu_int.h"
#include "t_menu_seam.h"

namespace menu_readout_seam_test {
namespace {

const char* const kGroup[] = {"Depth"};
std::vector<U32> g_slots;
int g_resets = 0, g_updates = 0;
BOOLEAN g_open = FALSE;

void Reset() { g_resets++, g_open = FALSE; }
BOOLEAN Open() { return g_open; }
void Register(U32 slot) { g_slots.push_back(slot); }
void Update() { g_updates++; }
DB_TEXT_TABLE Name(U32 slot)
{
  g_slots.push_back(slot);
  g_open = TRUE;
  return kGroup;
}

TEST(TMenuReadoutSeam, TheHighlightedRowIsTheSlotOnceTheCallsAreInstalled)
{
  const S32 saved = g_menu.activeMenuItemIndex;
  g_slots.clear();
  g_resets = g_updates = 0;
  g_open = FALSE;
  T_MENU_SEAM_vSetReadoutCalls(nullptr);
  T_MENU_SEAM_vRegisterReadoutSubMenuItems();
  T_MENU_SEAM_vResetReadoutSubMenuStatus();
  T_MENU_SEAM_vUpdateReadoutMenuItems();
  EXPECT_FALSE(T_MENU_SEAM_bGetReadoutSubMenuStatus());
  EXPECT_EQ(nullptr, T_MENU_SEAM_pGetCurrentItemName());

  static const T_MENU_READOUT_CALLS calls = {Reset, Open, Register, Update, Name};
  T_MENU_SEAM_vSetReadoutCalls(&calls);
  g_menu.activeMenuItemIndex = 4;
  T_MENU_SEAM_vRegisterReadoutSubMenuItems();
  EXPECT_EQ((DB_TEXT_TABLE)kGroup, T_MENU_SEAM_pGetCurrentItemName());
  EXPECT_TRUE(T_MENU_SEAM_bGetReadoutSubMenuStatus());
  T_MENU_SEAM_vResetReadoutSubMenuStatus();
  EXPECT_FALSE(T_MENU_SEAM_bGetReadoutSubMenuStatus());
  T_MENU_SEAM_vUpdateReadoutMenuItems();
  g_menu.activeMenuItemIndex = -1;  // no row: the first slot
  T_MENU_SEAM_vRegisterReadoutSubMenuItems();
  EXPECT_EQ((std::vector<U32>{4, 4, 0}), g_slots);
  EXPECT_EQ(1, g_resets);
  EXPECT_EQ(1, g_updates);
  T_MENU_SEAM_vSetReadoutCalls(nullptr);
  g_menu.activeMenuItemIndex = saved;
}

}  // namespace
}  // namespace menu_readout_seam_test
