// A small driver for the fuzz targets in the test build, where the targets are compiled by the
// same compiler and sanitizers as the rest of the tests instead of libFuzzer's clang: it runs
// every input of the corpus directory, then mutations of them (bit flips, byte changes,
// insertions and deletions, copies, dictionary tokens, splices) until its run count or time is
// spent. It takes libFuzzer's flags the tests use (-runs= -max_total_time= -max_len= -timeout=
// -dict= -seed=), so a target runs the same way under either; without coverage guidance it is a
// regression and robustness run, and ORNAX_FUZZ (a clang build) gives the real fuzzer.
// A program holds the targets of one set of libraries; -target=NAME, its first argument, chooses
// the one a run fuzzes (a program of one target needs none).
#include <dirent.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#define ORNAX_FUZZ_DEATH_CALLBACK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/common_interface_defs.h>
#define ORNAX_FUZZ_DEATH_CALLBACK 1
#endif
#endif

#include "fuzz_targets.h"

using Bytes = std::vector<uint8_t>;

namespace {

struct Options {
  long runs = -1;
  long maxTime = 0;
  size_t maxLen = 4096;
  unsigned timeout = 0;
  unsigned seed = 1;
  std::string dict;
  std::vector<std::string> dirs;
};

const FuzzTarget* g_target = nullptr;  // the target this run fuzzes

// The input being run, written out when a sanitizer or the time-out ends the process.
const Bytes* g_current = nullptr;
pid_t g_driver = 0;  // the driver's own process

void WriteCurrent(const char* prefix)
{
  if (!g_current) return;
  char name[64];
  snprintf(name, sizeof name, "%s-%08lx", prefix, (unsigned long)std::hash<std::string>{}(
                                                    std::string(g_current->begin(), g_current->end())));
  if (FILE* f = fopen(name, "wb")) {
    if (!g_current->empty()) fwrite(g_current->data(), 1, g_current->size(), f);
    fclose(f);
    fprintf(stderr, "fuzz driver: the input is in %s (%zu bytes)\n", name, g_current->size());
  }
}

void OnDeath(void) { WriteCurrent("crash"); }

// The process ends at once, past the _exit below.
[[noreturn]] void EndProcess(int status)
{
  syscall(SYS_exit_group, status);
  for (;;) pause();
}

void OnAlarm(int)
{
  static const char text[] = "fuzz driver: an input ran past its time-out\n";
  if (write(2, text, sizeof text - 1) < 0) {}
  WriteCurrent("timeout");
  EndProcess(70);
}

}  // namespace

// The unit's fatal path ends the process with _exit (a reset: status 10), which neither a
// sanitizer nor atexit sees: taken here, so that an input that ends the unit is kept and the
// run fails with its status.
extern "C" void _exit(int status)  // noreturn, as unistd.h declares it
{
  if (g_current && status != 0 && getpid() == g_driver) {  // not a child the target made
    fprintf(stderr, "fuzz driver: the input ended the process with status %d\n", status);
    WriteCurrent("exit");
  }
  EndProcess(status);
}

namespace {

bool ParseFlag(const char* arg, Options* o)
{
  auto value = [arg](const char* name) -> const char* {
    size_t n = strlen(name);
    return strncmp(arg, name, n) == 0 ? arg + n : nullptr;
  };
  const char* v = nullptr;
  if ((v = value("-runs="))) o->runs = atol(v);
  else if ((v = value("-max_total_time="))) o->maxTime = atol(v);
  else if ((v = value("-max_len="))) o->maxLen = (size_t)atol(v);
  else if ((v = value("-timeout="))) o->timeout = (unsigned)atoi(v);
  else if ((v = value("-seed="))) o->seed = (unsigned)strtoul(v, nullptr, 10);
  else if ((v = value("-dict="))) o->dict = v;
  else if (arg[0] == '-') fprintf(stderr, "fuzz driver: flag %s not used\n", arg);
  else return false;
  return true;
}

// One token of a dictionary line: name="text" or "text", with \\, \" and \xHH escapes.
bool ParseToken(const std::string& line, Bytes* out)
{
  size_t q = line.find('"');
  size_t e = line.rfind('"');
  if (q == std::string::npos || e <= q) return false;
  for (size_t i = q + 1; i < e; i++) {
    if (line[i] != '\\' || i + 1 >= e) {
      out->push_back((uint8_t)line[i]);
    } else if (line[i + 1] == 'x' && i + 3 < e) {
      out->push_back((uint8_t)strtoul(line.substr(i + 2, 2).c_str(), nullptr, 16));
      i += 3;
    } else {
      out->push_back((uint8_t)line[++i]);
    }
  }
  return !out->empty();
}

std::vector<Bytes> ReadDictionary(const std::string& path)
{
  std::vector<Bytes> tokens;
  FILE* f = path.empty() ? nullptr : fopen(path.c_str(), "r");
  if (!path.empty() && !f) fprintf(stderr, "fuzz driver: no dictionary %s\n", path.c_str());
  char buf[4096];
  while (f && fgets(buf, sizeof buf, f)) {
    std::string line(buf);
    Bytes t;
    if (line[0] != '#' && ParseToken(line, &t)) tokens.push_back(t);
  }
  if (f) fclose(f);
  return tokens;
}

std::vector<Bytes> ReadCorpus(const std::vector<std::string>& dirs, size_t maxLen)
{
  std::vector<std::string> paths;
  for (const std::string& d : dirs) {
    DIR* dir = opendir(d.c_str());
    if (!dir) continue;
    while (dirent* e = readdir(dir)) {
      std::string p = d + "/" + e->d_name;
      if (e->d_name[0] != '.') paths.push_back(p);
    }
    closedir(dir);
  }
  std::sort(paths.begin(), paths.end());
  std::vector<Bytes> corpus;
  for (const std::string& p : paths) {
    FILE* f = fopen(p.c_str(), "rb");
    if (!f) continue;
    Bytes b;
    int c;
    while (b.size() < maxLen && (c = fgetc(f)) != EOF) b.push_back((uint8_t)c);
    fclose(f);
    corpus.push_back(std::move(b));
  }
  return corpus;
}

class Mutator {
 public:
  Mutator(unsigned seed, size_t maxLen, std::vector<Bytes> dict)
      : m_rng(seed), m_maxLen(maxLen), m_dict(std::move(dict)) {}

  Bytes Mutate(const std::vector<Bytes>& corpus)
  {
    Bytes b = corpus.empty() ? Bytes() : corpus[Below(corpus.size())];
    int steps = 1 + (int)Below(5);
    for (int i = 0; i < steps; i++) Step(&b, corpus);
    if (b.size() > m_maxLen) b.resize(m_maxLen);
    return b;
  }

 private:
  size_t Below(size_t n) { return n ? (size_t)(m_rng() % n) : 0; }

  void Step(Bytes* b, const std::vector<Bytes>& corpus)
  {
    static const uint8_t kInteresting[] = {0, 1, 0x7F, 0x80, 0xFF, 0x10, 0x20, 0x40, 0xFE};
    size_t at = Below(b->size() + 1);
    switch (Below(b->empty() ? 3 : 9)) {
      case 0: b->insert(b->begin() + at, (uint8_t)m_rng()); break;
      case 1: Insert(b, at, m_dict.empty() ? Bytes{(uint8_t)m_rng()} : m_dict[Below(m_dict.size())]); break;
      case 2: if (!corpus.empty()) Splice(b, corpus[Below(corpus.size())]); break;
      case 3: (*b)[Below(b->size())] ^= (uint8_t)(1u << Below(8)); break;
      case 4: (*b)[Below(b->size())] = (uint8_t)m_rng(); break;
      case 5: (*b)[Below(b->size())] = kInteresting[Below(sizeof kInteresting)]; break;
      case 6: Erase(b); break;
      case 7: CopyPart(b); break;
      default: WriteWord(b); break;
    }
  }

  void Insert(Bytes* b, size_t at, const Bytes& what) { b->insert(b->begin() + at, what.begin(), what.end()); }

  void Splice(Bytes* b, const Bytes& other)
  {
    size_t keep = Below(b->size() + 1);
    size_t from = Below(other.size() + 1);
    b->resize(keep);
    b->insert(b->end(), other.begin() + from, other.end());
  }

  void Erase(Bytes* b)
  {
    size_t at = Below(b->size());
    size_t n = 1 + Below(std::min<size_t>(b->size() - at, 16));
    b->erase(b->begin() + at, b->begin() + at + n);
  }

  void CopyPart(Bytes* b)
  {
    size_t from = Below(b->size());
    size_t n = 1 + Below(std::min<size_t>(b->size() - from, 64));
    Bytes part(b->begin() + from, b->begin() + from + n);
    Insert(b, Below(b->size() + 1), part);
  }

  // A 16- or 32-bit boundary value (0, -1, the sign limits, a small count) in either byte order.
  void WriteWord(Bytes* b)
  {
    static const uint32_t kWords[] = {0, 0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 0xFFFFu, 0x7FFFu,
                                      0x8000u, 1, 2, 255, 256, 65536};
    uint32_t w = kWords[Below(sizeof kWords / sizeof kWords[0])];
    size_t width = Below(2) ? 4 : 2;
    if (b->size() < width) return;
    size_t at = Below(b->size() - width + 1);
    bool big = Below(2);
    for (size_t i = 0; i < width; i++) {
      size_t shift = 8 * (big ? width - 1 - i : i);
      (*b)[at + i] = (uint8_t)(w >> shift);
    }
  }

  std::mt19937 m_rng;
  size_t m_maxLen;
  std::vector<Bytes> m_dict;
};

// Runs one input from a buffer of exactly its size, so that a read past its end is seen.
void RunOne(const Bytes& input, unsigned timeout)
{
  g_current = &input;
  uint8_t* copy = (uint8_t*)malloc(input.empty() ? 1 : input.size());
  if (!input.empty()) memcpy(copy, input.data(), input.size());
  if (timeout) alarm(timeout);
  g_target->testOneInput(copy, input.size());
  if (timeout) alarm(0);
  free(copy);
  g_current = nullptr;
}

double Seconds(const timespec& since)
{
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (double)(now.tv_sec - since.tv_sec) + (double)(now.tv_nsec - since.tv_nsec) / 1e9;
}

// The target that -target=NAME names, taken out of the arguments so that the target's
// initialisation sees those it is given under libFuzzer; the only one if the program has one.
const FuzzTarget* ChooseTarget(int* argc, char** argv)
{
  static const char kFlag[] = "-target=";
  if (*argc > 1 && strncmp(argv[1], kFlag, sizeof kFlag - 1) == 0) {
    const char* name = argv[1] + sizeof kFlag - 1;
    for (int i = 1; i < *argc; i++) argv[i] = argv[i + 1];  // argv[argc] is null
    --*argc;
    for (size_t i = 0; i < kFuzzTargetCount; i++)
      if (strcmp(kFuzzTargets[i].name, name) == 0) return &kFuzzTargets[i];
    fprintf(stderr, "fuzz driver: no target %s in this program; it has:", name);
  } else if (kFuzzTargetCount == 1) {
    return &kFuzzTargets[0];
  } else {
    fprintf(stderr, "fuzz driver: -target=NAME must come first; the targets are:");
  }
  for (size_t i = 0; i < kFuzzTargetCount; i++) fprintf(stderr, " %s", kFuzzTargets[i].name);
  fprintf(stderr, "\n");
  return nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
  g_target = ChooseTarget(&argc, argv);
  if (!g_target) return 2;
  Options o;
  for (int i = 1; i < argc; i++)
    if (!ParseFlag(argv[i], &o)) o.dirs.push_back(argv[i]);
  g_driver = getpid();
  if (g_target->initialize) g_target->initialize(&argc, &argv);
#ifdef ORNAX_FUZZ_DEATH_CALLBACK
  __sanitizer_set_death_callback(OnDeath);
#else
  atexit(OnDeath);  // an abort is not seen without a sanitizer; an exit with an input running is
#endif
  signal(SIGALRM, OnAlarm);

  std::vector<Bytes> corpus = ReadCorpus(o.dirs, o.maxLen);
  timespec start;
  clock_gettime(CLOCK_MONOTONIC, &start);
  long runs = 0;
  RunOne(Bytes(), o.timeout);
  for (const Bytes& input : corpus) RunOne(input, o.timeout), runs++;
  fprintf(stderr, "fuzz driver: %zu corpus inputs run, seed %u\n", corpus.size(), o.seed);

  Mutator mutator(o.seed, o.maxLen, ReadDictionary(o.dict));
  while ((o.runs < 0 || runs < o.runs) && (o.maxTime <= 0 || Seconds(start) < (double)o.maxTime)) {
    RunOne(mutator.Mutate(corpus), o.timeout);
    runs++;
  }
  fprintf(stderr, "fuzz driver: done %ld runs in %.1f s\n", runs, Seconds(start));
  return 0;
}
