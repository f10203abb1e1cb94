// A renderer record set up as the 3-D chart view sets its own: 800 x 480 with two buffers.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tsDisplay.h"

class TsDisplayFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    front_.assign(800 * 480, 0xDEADBEEFu);
    back_.assign(800 * 480, 0xDEADBEEFu);
    tsDisplay_Init(d(), 800, 480, front_.data(), back_.data(), nullptr);
  }
  tsDisplay* d() { return display_.get(); }

  std::unique_ptr<tsDisplay> display_ = std::make_unique<tsDisplay>();  // too big for the stack
  std::vector<U32> front_, back_;
};
