// A settings database without items for tests that run the unit's modules in process.
#pragma once

#include <vector>

#include "h_database.h"

namespace db_test {

// Created once per process (the database keeps its records for reuse), emptied for each case.
inline void EmptyDatabase()
{
  static bool s_created = false;
  if (!s_created) H_DATABASE_vInit();
  s_created = true;
  std::vector<FOURCHARID> ids;
  for (char c = 'A'; c <= 'Z'; c++) {
    MULTI_FETCH_CONTROL_STRUCTURE ctrl = {};
    ctrl.cMatch = c;
    while (H_DATABASE_bFetchNextBeginningWith(&ctrl)) ids.push_back(ctrl.id);
  }
  for (FOURCHARID id : ids) H_DATABASE_vDeleteEntry(id);
}

}  // namespace db_test
