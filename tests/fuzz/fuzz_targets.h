// The fuzz targets of one test-build program (tests/fuzz/CMakeLists.txt): each target's entry
// points, renamed when it is compiled, under the name its test chooses it by (-target=NAME).
#pragma once

#include <stddef.h>
#include <stdint.h>

struct FuzzTarget {
  const char* name;
  int (*testOneInput)(const uint8_t* data, size_t size);
  int (*initialize)(int* argc, char*** argv);  // null where the target has none
};

// Written for each program by tests/fuzz/CMakeLists.txt.
extern const FuzzTarget kFuzzTargets[];
extern const size_t kFuzzTargetCount;
