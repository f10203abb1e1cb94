// ornax-radar-standin: the radars of the unit's tests, each in a network namespace of its own
// (never the PC's network). By default the pulse radar on UDP 0.0.0.0:10001: it answers the
// server's queries, sends its notices when told, transmits image packets of the scene generator at
// the range last set and logs every datagram it receives with its length ("rx 4 26 9A 11 0D").
// With --chirp the chirp radar and its wired adaptor (radar_standin_chirp.cpp).
//
// ornax-radar-standin --log FILE [--control FILE] [--silent] [--frozen] [--model N] [--ip A.B.C.D] [--chirp]
//   --control: a file the test appends commands to, one a line: "silent", "answer",
//   "notice HEX..." (bytes sent as they are, e.g. "notice 24 61 11"), "no-tune-complete",
//   "freeze" and "move" (the chirp radar's own are listed in its file).
//   --frozen: the scene held at its time 0, the targets still, for pictures to compare with
//   goldens; "freeze" holds it where it stands (logging "scene frozen SECONDS", the scene time
//   held), "move" lets the targets run on from there.
// While transmitting the pulse radar answers no heartbeat: its image packets are its sign of life.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "radar_scene.h"
#include "radar_standin.h"

namespace {

using radar_standin::Now;

struct Standin {
  int fd = -1;
  FILE* log = nullptr;
  bool silent = false, transmitting = false, tuneCompletes = true;
  uint8_t model = 10;
  uint8_t ip[4] = {192, 168, 31, 5};
  uint32_t rangeMetres = 1852;
  sockaddr_in peer = {};
  bool havePeer = false;
  uint32_t sweep = 0;
  double tuneDoneAt = -1;
};

void Send(Standin& s, const std::vector<uint8_t>& b)
{
  if (!s.havePeer) return;
  sendto(s.fd, b.data(), b.size(), 0, (const sockaddr*)&s.peer, sizeof s.peer);
}

void Answer(Standin& s, const uint8_t* p, size_t n)
{
  if (n < 3 || s.silent) return;
  const uint8_t code = p[1], v = p[2];
  if (p[0] == '&' && code >= 0x20 && code <= 0x23 && n >= 5) {
    s.rangeMetres = (uint32_t)(code - 0x20) << 16 | (uint32_t)p[2] << 8 | p[3];
    return;
  }
  if (p[0] == '&' && code == 't') {
    s.transmitting = v == 0x11;
    Send(s, {'#', 't', v});
    return;
  }
  if (p[0] == '&' && code == 'M') {
    if (s.tuneCompletes) s.tuneDoneAt = Now() + 2;
    return;
  }
  switch (code) {
    case 0x9A: Send(s, {'#', 0x9A, 0x01, 0x00, 0x00}); break;
    case 0xA9: Send(s, {'#', 0xA9, s.ip[0], s.ip[1], s.ip[2], s.ip[3]}); break;
    case 0xA7: Send(s, {'#', 0xA7, 0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}); break;
    case 0xFD: Send(s, {'#', 0xFD, 255, 255, 255, 0}); break;
    case 'r': Send(s, {'#', 'r', s.model}); break;
    case 0xAB:
      if (!s.transmitting) Send(s, {'#', 0xAB});
      break;
    case 'A':
      if (p[0] == '$' && v == 0x22) Send(s, {'#', 'A', 0x22});
      break;
    default: break;
  }
}

void Control(Standin& s, radar_standin::ControlFile& control, radar_standin::SceneClock& scene)
{
  for (std::string& l : control.Lines()) {
    if (l == "freeze") {
      // The time the scene holds, for a test that puts the targets on their tracks.
      scene.Freeze();
      fprintf(s.log, "scene frozen %.3f\n", scene.T());
      fflush(s.log);
    }
    else if (l == "move") scene.Move();
    else if (l == "silent") s.silent = true;
    else if (l == "answer") s.silent = false;
    else if (l == "no-tune-complete") s.tuneCompletes = false;
    else if (l.rfind("notice ", 0) == 0) {
      std::vector<uint8_t> b;
      for (char* t = strtok(&l[7], " "); t; t = strtok(nullptr, " ")) b.push_back((uint8_t)strtoul(t, nullptr, 16));
      Send(s, b);
    }
  }
}

// One image packet: four sweeps of 512 samples, 1024 sweeps a turn. The range set spans the
// first 240 samples, as the unit's view shows them (240 pixels from the centre to its edge).
void Image(Standin& s, double t)
{
  const double sweepMetres = s.rangeMetres * 512.0 / 240.0;
  std::vector<uint8_t> p(44 + 4 * 256, 0);
  p[0] = '{';
  p[37] = 4;
  p[38] = 0x00, p[39] = 0x02;
  p[40] = 0x00, p[41] = 0x04;
  p[42] = (uint8_t)s.sweep, p[43] = (uint8_t)(s.sweep >> 8);
  for (int i = 0; i < 4; ++i) radar_scene::Sweep(s.sweep + i, 1024, 512, sweepMetres, t, &p[44 + 256 * i]);
  s.sweep = (s.sweep + 4) % 1024;
  Send(s, p);
}

}  // namespace

int main(int argc, char** argv)
{
  Standin s;
  const char* logPath = nullptr;
  std::string control, ip;
  bool frozen = false, chirp = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--log" && i + 1 < argc) logPath = argv[++i];
    else if (a == "--control" && i + 1 < argc) control = argv[++i];
    else if (a == "--silent") s.silent = true;
    else if (a == "--frozen") frozen = true;
    else if (a == "--chirp") chirp = true;
    else if (a == "--model" && i + 1 < argc) s.model = (uint8_t)atoi(argv[++i]);
    else if (a == "--ip" && i + 1 < argc) ip = argv[++i];
    else {
      fprintf(stderr,
              "usage: %s --log FILE [--control FILE] [--silent] [--frozen] [--model N] [--ip A.B.C.D] [--chirp]\n",
              argv[0]);
      return 2;
    }
  }
  if (!logPath || !(s.log = fopen(logPath, "w"))) {
    fprintf(stderr, "radar stand-in: no log\n");
    return 2;
  }
  if (chirp) {
    radar_standin::ChirpOptions o;
    o.log = s.log, o.control = control, o.frozen = frozen, o.silent = s.silent, o.ip = ip;
    return radar_standin::ChirpMain(o);
  }
  if (!ip.empty()) inet_pton(AF_INET, ip.c_str(), s.ip);
  s.fd = socket(AF_INET, SOCK_DGRAM, 0);
  const int one = 1;
  setsockopt(s.fd, SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
  setsockopt(s.fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in me = {};
  me.sin_family = AF_INET;
  me.sin_port = htons(10001);
  me.sin_addr.s_addr = htonl(INADDR_ANY);
  if (bind(s.fd, (const sockaddr*)&me, sizeof me) != 0) {
    perror("radar stand-in: bind");
    return 1;
  }
  fprintf(s.log, "ready\n");
  fflush(s.log);
  radar_standin::ControlFile controlFile(control);
  radar_standin::SceneClock scene(frozen);
  double nextImage = Now();
  for (;;) {
    pollfd pf = {s.fd, POLLIN, 0};
    if (poll(&pf, 1, 10) > 0) {
      uint8_t b[4096];
      sockaddr_in from = {};
      socklen_t len = sizeof from;
      const ssize_t n = recvfrom(s.fd, b, sizeof b, 0, (sockaddr*)&from, &len);
      if (n >= 0) {
        radar_standin::Log(s.log, "rx", b, (size_t)n);
        s.peer = from;
        s.havePeer = true;
        Answer(s, b, (size_t)n);
      }
    }
    Control(s, controlFile, scene);
    const double now = Now();
    if (s.tuneDoneAt >= 0 && now >= s.tuneDoneAt && !s.silent) {
      Send(s, {'$', 'A', '3'});
      s.tuneDoneAt = -1;
    }
    if (s.transmitting && !s.silent && now >= nextImage) {
      Image(s, scene.T());
      nextImage = now + 0.01;  // 256 packets a turn: a turn in about 2.6 s
    }
  }
}

namespace radar_standin {

double Now()
{
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}

std::vector<std::string> ControlFile::Lines()
{
  std::vector<std::string> out;
  if (path_.empty()) return out;
  FILE* f = fopen(path_.c_str(), "r");
  if (!f) return out;
  fseek(f, read_, SEEK_SET);
  char line[512];
  while (fgets(line, sizeof line, f)) {
    if (!strchr(line, '\n')) break;  // a line still being written
    read_ = ftell(f);
    std::string l(line);
    l.pop_back();
    out.push_back(l);
  }
  fclose(f);
  return out;
}

void Log(FILE* log, const char* prefix, const uint8_t* p, size_t n, const char* from)
{
  fprintf(log, "%s %zu", prefix, n);
  for (size_t i = 0; i < n; ++i) fprintf(log, " %02X", p[i]);
  if (from) fprintf(log, " from %s", from);
  fprintf(log, "\n");
  fflush(log);
}

}  // namespace radar_standin
