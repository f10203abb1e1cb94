// Test support for the settings files: one private host root per test program with the data
// directory inside it, emptied before every test, and helpers to read and plant file bytes.
#pragma once

#include <dirent.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "lsvc_fixture.h"
#include "h_database.h"
#include "h_nvram.h"
#include "hp_path.h"
#include "l_utils.h"
#include "temp_dir.h"

namespace nvr_test {

inline std::string& Root()
{
  static std::string root;
  return root;
}

// The data directory of this test program (made on first use).
inline std::string DataDir()
{
  if (Root().empty()) {
    Root() = test_support::MakeTempDir("ornax-nvr");
    HP_SetRoot(Root().c_str());
    std::string data = Root() + "/usr/korvel";
    setenv("KORVEL_CWD", data.c_str(), 1);
    mkdir((Root() + "/usr").c_str(), 0755);
    mkdir(data.c_str(), 0755);
  }
  return L_UTILS_cpGetPathnamePtr();
}

inline std::string PathOf(const char* name)
{
  return DataDir() + "/" + name;
}

inline std::vector<unsigned char> ReadBytes(const char* name)
{
  std::ifstream f(PathOf(name), std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(f), {});
}

inline void WriteBytes(const char* name, const std::vector<unsigned char>& bytes)
{
  std::ofstream f(PathOf(name), std::ios::binary | std::ios::trunc);
  f.write((const char*)bytes.data(), (std::streamsize)bytes.size());
}

inline bool Exists(const char* name)
{
  struct stat st;
  return stat(PathOf(name).c_str(), &st) == 0;
}

inline unsigned ModeOf(const std::string& path)
{
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? (unsigned)(st.st_mode & 07777) : 0;
}

// Removes every file of the data directory (a fresh unit).
inline void EmptyDataDir()
{
  std::string dir = DataDir();
  if (DIR* d = opendir(dir.c_str())) {
    while (struct dirent* e = readdir(d))
      if (e->d_name[0] != '.') unlink((dir + "/" + e->d_name).c_str());
    closedir(d);
  }
}

inline unsigned U32At(const std::vector<unsigned char>& b, size_t off)
{
  return b[off] | (b[off + 1] << 8) | (b[off + 2] << 16) | ((unsigned)b[off + 3] << 24);
}

inline NVR_ENTRY Entry(FOURCHARID id, U32 value)
{
  NVR_ENTRY e;
  e.id = id;
  e.data = DB_DATA_TYPE{};
  e.data.u32Val = value;
  return e;
}

// Reads one key back as the file layer sees it: the value, or -1 when not stored.
inline long Stored(FOURCHARID id)
{
  NVR_ENTRY e;
  e.id = id;
  return H_NVRAM_bGetItemByID(&e) ? (long)e.data.u32Val : -1;
}

class Store : public ::testing::Test {
 protected:
  void SetUp() override
  {
    DataDir();
    lsvc_test::InitServiceLayer();
    H_DATABASE_vInit();
    EmptyDataDir();
    H_NVRAM_vResetForTest();
  }
  // A restart of the unit as far as the file layer goes: everything is read again.
  static void Restart() { H_NVRAM_vResetForTest(); }
};

}  // namespace nvr_test
