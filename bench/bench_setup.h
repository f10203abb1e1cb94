// A benchmark program's start: the service layer and an empty database, once, optionally over a
// host root of its own (made in the temporary directory and removed when the program ends).
#pragma once

#include <string>

#include "h_database.h"
#include "hp_path.h"
#include "lsvc_fixture.h"
#include "temp_dir.h"

namespace bench_setup {

// The host root when rootName is given (with the unit's directory tree when tree is set), else "".
inline const std::string& ServiceLayer(const char* rootName = nullptr, bool tree = false)
{
  static const std::string root = [&] {
    lsvc_test::InitServiceLayer();
    std::string r;
    if (rootName) {
      static test_support::TempDir dir(rootName);
      r = dir.path();
      if (tree)
        HP_SetRootWithTree(r.c_str());
      else
        HP_SetRoot(r.c_str());
    }
    H_DATABASE_vInit();
    return r;
  }();
  return root;
}

}  // namespace bench_setup
