// A host root with two card slots and a fish-search engine of its own, for the fish tests.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>

#include "FishSearch.h"
#include "hp_path.h"
#include "lake_package.h"
#include "temp_dir.h"

namespace fish_test {

class FishTest : public ::testing::Test {
 protected:
  test_support::TempDir root{"fish"};
  std::unique_ptr<CFishSearch> engine;

  void SetUp() override
  {
    HP_SetRoot(root.c_str());
    for (const char* d : {"/usr", "/usr/korvel", "/mnt", "/mnt/mmc0", "/mnt/mmc1"})
      mkdir((root.path() + d).c_str(), 0777);
    engine = std::make_unique<CFishSearch>();
  }
  std::string Card(int slot) const { return root.path() + "/mnt/mmc" + std::to_string(slot); }
  std::string Work() const { return root.path() + "/usr/korvel/qwresult"; }
  std::string Dec(const lake_package::Lake& lake) const { return Work() + "/" + lake.dir + "/" + lake.dir + ".dec"; }
  // The lake on the card in slot 0, loaded from there.
  bool Load(const lake_package::Lake& lake)
  {
    lake_package::WriteLake(Card(0) + "/lakes", lake);
    return engine->bLoadLake("/mnt/mmc0/lakes", lake.dir.c_str(), lake.name.c_str());
  }
  // A one-row lake whose cells hold the records in order.
  static lake_package::Lake Row(const std::vector<CVuskCellRecord>& records)
  {
    lake_package::Lake lake;
    lake.width = (int)records.size();
    lake.height = 3;
    for (size_t i = 0; i < records.size(); i++) lake.cells.push_back({(uint32_t)i, 1, records[i]});
    return lake;
  }
  // Which cells of file row 1 of a Row lake are marked.
  std::vector<bool> MarkedRow(const lake_package::Lake& lake) const
  {
    std::vector<bool> marked;
    for (int x = 0; x < lake.width; x++) marked.push_back(engine->bIsCellMarked(x, lake.height - 1 - 1));
    return marked;
  }
};

}  // namespace fish_test
