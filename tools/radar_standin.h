// What the radar stand-in's two radars share: the clock, the test's control file and the log of
// received datagrams.
#pragma once

#include <stdint.h>
#include <stdio.h>

#include <string>
#include <vector>

namespace radar_standin {

// Seconds on the monotonic clock.
double Now();

// The lines appended to the control file since the last call (a line still being written waits).
class ControlFile {
 public:
  explicit ControlFile(std::string path) : path_(std::move(path)) {}
  std::vector<std::string> Lines();

 private:
  std::string path_;
  long read_ = 0;
};

// One log line: the prefix, the length and the bytes in hexadecimal ("rx 4 26 9A 11 0D"), then
// " from A.B.C.D" when a sender is given.
void Log(FILE* log, const char* prefix, const uint8_t* p, size_t n, const char* from = nullptr);

// The scene's clock: run time, or held while frozen ("freeze" holds it where it stands, "move"
// lets it run on from there).
class SceneClock {
 public:
  explicit SceneClock(bool frozen) : frozen_(frozen), movedBy_(Now()) {}
  double T() const { return frozen_ ? frozenAt_ : Now() - movedBy_; }
  void Freeze()
  {
    if (!frozen_) frozen_ = true, frozenAt_ = Now() - movedBy_;
  }
  void Move()
  {
    if (frozen_) frozen_ = false, movedBy_ = Now() - frozenAt_;
  }

 private:
  bool frozen_;
  double frozenAt_ = 0, movedBy_;
};

struct ChirpOptions {
  FILE* log = nullptr;
  std::string control;
  bool frozen = false, silent = false;
  std::string ip;  // the radar's own address; eth0's when empty
};
// The chirp radar and its wired adaptor; returns only when it cannot run.
int ChirpMain(const ChirpOptions& o);

}  // namespace radar_standin
