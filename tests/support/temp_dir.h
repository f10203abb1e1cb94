// Test support: the temporary directories tests make. Each test program makes one directory of
// its own in TMPDIR (else /tmp) and every other one inside it; that one goes, with all in it,
// when the program exits. The test command gives its run a TMPDIR of its own and checks that it
// is empty at the end. A directory a test is done with before then goes at once (TempDir,
// RemoveTree in a fixture's tear-down), also when the test fails.
#pragma once

#include <dirent.h>
#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace test_support {

// Removes path and everything under it; links are removed, not followed. Directories a test
// left without write or search rights are opened up first.
inline void RemoveTree(const std::string& path)
{
  struct stat st;
  if (path.empty() || lstat(path.c_str(), &st) != 0) return;
  if (!S_ISDIR(st.st_mode)) {
    unlink(path.c_str());
    return;
  }
  if ((st.st_mode & S_IRWXU) != S_IRWXU) chmod(path.c_str(), st.st_mode | S_IRWXU);
  // A task of the test program may still be writing there: go over it again while it fills.
  for (int pass = 0; pass < 5 && rmdir(path.c_str()) != 0 && errno == ENOTEMPTY; pass++) {
    std::vector<std::string> names;
    if (DIR* d = opendir(path.c_str())) {
      while (const dirent* e = readdir(d))
        if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
      closedir(d);
    }
    for (const std::string& n : names) RemoveTree(path + "/" + n);
  }
}

// The test program's own directory, made on first use and removed when the program exits. A
// process the program starts with its environment (a death test's child, which ends without any
// clean-up of its own) makes its directories in it too: ORNAX_TEST_TMPDIR names it.
inline const std::string& TempBase()
{
  static const std::string* base = []() -> const std::string* {
    if (const char* given = getenv("ORNAX_TEST_TMPDIR"); given != nullptr && given[0] != 0) return new std::string(given);
    const char* tmp = getenv("TMPDIR");
    const std::string top = tmp != nullptr && tmp[0] != 0 ? tmp : "/tmp";
    char exe[256] = "tests";
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) exe[n] = 0;
    const char* slash = strrchr(exe, '/');
    std::string tmpl = top + "/" + (slash != nullptr ? slash + 1 : exe) + "-XXXXXX";
    if (mkdtemp(tmpl.data()) == nullptr) return new std::string(top);
    setenv("ORNAX_TEST_TMPDIR", tmpl.c_str(), 1);
    static const pid_t owner = getpid();  // a child forked by a death test leaves it alone
    static const std::string* made = new std::string(tmpl);  // never destroyed: read at exit
    atexit([] {
      if (getpid() == owner) RemoveTree(*made);
    });
    return made;
  }();
  return *base;
}
// Made while the program is still one thread (setenv), before any test runs.
inline const bool g_tempBaseMade = !TempBase().empty();

// A new directory "<stem>-XXXXXX" in the program's directory; "" when none could be made.
inline std::string MakeTempDir(const std::string& stem)
{
  std::string tmpl = TempBase() + "/" + stem + "-XXXXXX";
  return mkdtemp(tmpl.data()) != nullptr ? tmpl : std::string();
}

// A directory made for as long as the object lives, then removed with what is in it and with
// the siblings named "<path><suffix>" added by AlsoRemove (a unit's log "<root>.log").
class TempDir {
 public:
  explicit TempDir(const std::string& stem) : path_(MakeTempDir(stem)) {}
  ~TempDir()
  {
    RemoveTree(path_);
    for (const std::string& s : siblings_) RemoveTree(path_ + s);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  const char* c_str() const { return path_.c_str(); }
  void AlsoRemove(const std::string& suffix) { siblings_.push_back(suffix); }

 private:
  std::string path_;
  std::vector<std::string> siblings_;
};

// The whole of a file, or "" when it cannot be read.
inline std::string ReadAll(const std::string& path)
{
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

}  // namespace test_support
