// A settings database without items for tests that run the unit's modules in process.
#pragma once

#include <initializer_list>
#include <vector>

#include "h_database.h"

namespace db_test {

// The ids of every item, in the store's walk order.
inline std::vector<FOURCHARID> AllIds()
{
  std::vector<FOURCHARID> ids;
  for (char c = 'A'; c <= 'Z'; c++) {
    MULTI_FETCH_CONTROL_STRUCTURE ctrl = {};
    ctrl.cMatch = c;
    while (H_DATABASE_bFetchNextBeginningWith(&ctrl)) ids.push_back(ctrl.id);
  }
  return ids;
}

// Created once per process (the database keeps its records for reuse), emptied for each case.
inline void EmptyDatabase()
{
  static bool s_created = false;
  if (!s_created) H_DATABASE_vInit();
  s_created = true;
  for (FOURCHARID id : AllIds()) H_DATABASE_vDeleteEntry(id);
}

// The mailboxes taken off every item's registrations, which outlive the items' emptying: a task
// a suite ended would otherwise still be mailed by a later write.
inline void UnregisterMailboxes(std::initializer_list<MBOX> boxes)
{
  for (FOURCHARID id : AllIds())
    for (MBOX box : boxes) H_DATABASE_vUnregisterMailbox(id, box);
}

}  // namespace db_test
