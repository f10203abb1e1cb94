// Shared set-up of the lake-map library tests: a host root with a data directory, a fresh
// library heap for each test, the file layer emptied, and small file helpers.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ClMalloc.h"
#include "TvmFileIo.h"
#include "hp_path.h"
#include "l_utils.h"
#include "temp_dir.h"

namespace cl_test {

inline const std::string& Root()
{
  // In the test program's own temporary directory, which goes when the program exits.
  static const std::string& root = *new std::string([] {
    std::string r = test_support::MakeTempDir("cl");
    HP_SetRoot(r.c_str());
    const std::string data = r + "/usr/korvel";
    setenv("KORVEL_CWD", data.c_str(), 1);
    std::filesystem::create_directories(data);
    return r;
  }());
  return root;
}

inline std::string DataDir()
{
  Root();
  return L_UTILS_cpGetPathnamePtr();
}

// Card files are named by board paths ("/mnt/..."), which the platform maps under the root.
inline std::string Real(const std::string& boardPath) { return HP_Path(boardPath.c_str()); }

// A fresh card directory, as a board path ending in its separator.
inline std::string NewDir(const std::string& name)
{
  Root();
  const std::string d = "/mnt/cltest/" + name + "/";
  std::filesystem::remove_all(Real(d));
  std::filesystem::create_directories(Real(d));
  return d;
}

inline void WriteRealFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write((const char*)bytes.data(), (std::streamsize)bytes.size());
}

inline void WriteFile(const std::string& boardPath, const std::vector<unsigned char>& bytes)
{
  WriteRealFile(Real(boardPath), bytes);
}

inline void WriteText(const std::string& boardPath, const std::string& text)
{
  std::ofstream f(Real(boardPath), std::ios::binary | std::ios::trunc);
  f << text;
}

inline std::vector<unsigned char> ReadFile(const std::string& boardPath)
{
  std::ifstream f(Real(boardPath), std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(f), {});
}

inline std::string ReadRealText(const std::string& path)
{
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

inline void PutS32(std::vector<unsigned char>& b, size_t at, int32_t v)
{
  for (int i = 0; i < 4; ++i) b[at + i] = (unsigned char)((uint32_t)v >> (8 * i));
}

inline void AppendS32(std::vector<unsigned char>& b, int32_t v)
{
  for (int i = 0; i < 4; ++i) b.push_back((unsigned char)((uint32_t)v >> (8 * i)));
}

// Each test with its own heap of `bytes` and an empty file layer.
class Heap : public ::testing::Test {
 protected:
  explicit Heap(size_t bytes = 16u << 20) : memory(bytes) {}
  void SetUp() override
  {
    Root();
    void* old;
    ClReleaseHeap(&old);
    InitReadBuffer(1);
    READ_BUFFER_SIZE = 1048576;
    ClSetDumpPauseForTest(0);
    ASSERT_EQ(1, ClSetHeap(memory.data(), (unsigned)memory.size()));
  }
  void TearDown() override
  {
    InitReadBuffer(1);
    void* old;
    ClReleaseHeap(&old);
  }
  std::vector<unsigned char> memory;
};

}  // namespace cl_test
