// Test support for the group tree: a store started with its root group, and small makers of
// groups and waypoints.
#pragma once

#include <dirent.h>

#include <set>
#include <string>

#include "t_nav_group_data.h"
#include "twr_fixture.h"
#include "version.h"

namespace twr_test {

// 'SFVR', 'SAGS' and 'SAGE' as a first start (or a unit already grouped) leaves them.
inline void Upgrading(bool bUpgrade)
{
  if (bUpgrade) {
    H_DATABASE_vDeleteEntry(FCC("SFVR"));
  } else {
    SetU32(FCC("SFVR"), VERSION_NUMBER);
    SetU32(FCC("SAGS"), 1);
    SetU32(FCC("SAGE"), 1);
  }
  VERSION_bDetectVersionChange();
}

// The file names of a flash directory.
inline std::set<std::string> Files(const char* dir)
{
  std::set<std::string> names;
  if (DIR* d = opendir((DataDir() + "/" + dir).c_str())) {
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.') names.insert(e->d_name);
    closedir(d);
  }
  return names;
}

inline U16 Root() { return (U16)T_NAV_GROUP_DATA_nGetRootGroup(); }
inline GROUP_SLOT Slot(U16 link)
{
  GROUP_SLOT g = {};
  T_NAV_bReadGroupSlot(link, &g);
  return g;
}
inline GROUP_HEADER Header(const char* name, BOOLEAN notShared = FALSE, BOOLEAN hide = FALSE)
{
  GROUP_HEADER h = {};
  h.u8Status = NAV_STATUS_GROUP_HEADER;
  h.bWpNotShared = notShared;
  h.bHide = hide;
  h.u32DateTime = 5;
  h.u16FirstBodyIndex = 0xFFFF;
  strncpy(h.sName, name, sizeof h.sName);
  return h;
}
inline U16 NewGroup(const char* name, BOOLEAN notShared = FALSE, BOOLEAN hide = FALSE)
{
  const GROUP_HEADER h = Header(name, notShared, hide);
  return T_NAV_GROUP_DATA_nNewGroup(&h);
}

class Groups : public Store {
 protected:
  void SetUp() override
  {
    Store::SetUp();
    Upgrading(false);
    T_NAV_vInitTracksWaypointsRoutes();  // no root on empty flash: a new one
    T_NAV_GROUP_vInitCorvioDeleteData();
  }
  void TearDown() override { Upgrading(false); }
};

}  // namespace twr_test
