// The radar stand-in's chirp radar (model 83) and its wired adaptor. Every second it announces,
// to the device channel 224.0.0.1:5800, the radar's service (0x2A: control endpoint, spoke group)
// and unit info, the wired adaptor's service (0x29) and the radar's status (220 bytes). It takes
// control messages on UDP 6001 (logged "rx N HEX... from A.B.C.D"), answers heartbeats, mode and
// NVM requests, and while transmitting streams 250 spokes a scan of the scene, one spoke of 256
// 8-bit samples a datagram (the range over the first 128), raw or run-length coded, to its group.
// The wired adaptor takes its requests on UDP 6101 (logged "wa N HEX... from A.B.C.D").
//
// Control lines of the chirp radar: "silent" (nothing at all is sent, nothing answered),
// "answer", "group A.B.C.D PORT" (the spoke group announced and used from now), "raw" and "rle"
// (the spokes' coding), "freeze", "move", "transmit" and "standby" (the radar's mode changed at
// the radar, as another display would), "preset P GAINMODE GAIN SEAMODE SEA RAINMODE RAIN"
// (the preset mode and its settings), "range N" (the radar's range index, 1 .. 16), "timed M S"
// (timed transmission's standby time left, minutes and seconds).
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <sstream>

#include "radar_scene.h"
#include "radar_standin.h"

namespace radar_standin {

namespace {

enum : uint32_t {
  SERVICE_INFO = 0,
  UNIT_INFO = 1,
  HEARTBEAT = 0x00280000,
  STATUS = 0x00280002,
  SPOKE = 0x00280003,
  MODE = 0x00280005,
  NVM_WRITE = 0x00280705,
  NVM_READ = 0x00280706,
  NVM_ANSWER = 0x00280707,
  WA_STATUS = 0x00290000,
  DEVICE_PORT = 5800,
  CONTROL_PORT = 6001,
  WA_PORT = 6101,
  SPOKES = 250,
  SAMPLES = 256,
  SAMPLES_FOR_RANGE = 128,
};

const double kRangesNm[16] = {0.0625, 0.125, 0.25, 0.375, 0.5, 0.75, 1, 1.5, 2, 3, 4, 6, 8, 12, 16, 24};

struct Chirp {
  FILE* log = nullptr;
  int device = -1, control = -1, wa = -1;
  uint32_t ip = 0;  // host order
  uint32_t group = 0xEFEE3749, groupPort = 6002;  // 239.238.55.73
  bool silent = false, rle = false;
  uint8_t mode = 0;  // standby
  uint8_t rangeIdx = 8, preset = 0, ir = 0, te = 0, curve = 0, standbyMins = 3, scans = 30, leftMins = 0, leftSecs = 0;
  int16_t bearing = 0;
  uint8_t presets[4][8] = {};
  uint8_t nvm[2][8] = {{'E', '7', '0', '2', '1', '0', ' ', 0}, {'E', '7', '0', '2', '1', '0', ' ', 0}};
  uint16_t sequence = 0;
  uint32_t spoke = 0;
};

void Put(std::vector<uint8_t>& b, uint32_t v, int bytes)
{
  for (int i = 0; i < bytes; ++i) b.push_back((uint8_t)(v >> (8 * i)));
}
uint32_t Get(const uint8_t* p, int bytes)
{
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= (uint32_t)p[i] << (8 * i);
  return v;
}

void SendTo(const Chirp& c, uint32_t address, uint32_t port, const std::vector<uint8_t>& b)
{
  if (c.silent) return;
  sockaddr_in to = {};
  to.sin_family = AF_INET;
  to.sin_port = htons((uint16_t)port);
  to.sin_addr.s_addr = htonl(address);
  sendto(c.device, b.data(), b.size(), 0, (const sockaddr*)&to, sizeof to);
}
void Device(const Chirp& c, const std::vector<uint8_t>& b) { SendTo(c, 0xE0000001, DEVICE_PORT, b); }

std::vector<uint8_t> ServiceInfo(uint32_t service, uint32_t data, uint32_t dataPort, uint32_t control, uint32_t controlPort)
{
  std::vector<uint8_t> b;
  Put(b, SERVICE_INFO, 4);
  Put(b, 0x83000001, 4);  // node
  Put(b, service, 4);
  Put(b, 0, 2), Put(b, 10, 2), Put(b, 0, 2), Put(b, 16, 2);  // transport, timeout, instance, length
  Put(b, data, 4), Put(b, dataPort, 4);
  Put(b, control, 4), Put(b, controlPort, 4);
  return b;
}

void Status(const Chirp& c)
{
  std::vector<uint8_t> b;
  Put(b, STATUS, 4);
  b.resize(4 + 220, 0);
  uint8_t* s = b.data() + 4;
  s[0] = c.mode;
  s[2] = c.leftMins, s[3] = c.leftSecs;
  s[4] = c.standbyMins, s[5] = c.scans;
  s[10] = (uint8_t)c.bearing, s[11] = (uint8_t)((uint16_t)c.bearing >> 8);
  s[13] = c.ir;
  s[16] = c.rangeIdx;
  s[17] = c.preset;
  memcpy(s + 18, c.presets, sizeof c.presets);
  s[16 + 34] = c.te;
  s[16 + 35] = c.curve;
  Device(c, b);
}

void Announce(const Chirp& c)
{
  Device(c, ServiceInfo(0x2A, c.group, c.groupPort, c.ip, CONTROL_PORT));
  std::vector<uint8_t> u;
  Put(u, UNIT_INFO, 4);
  Put(u, 83, 4), Put(u, 0x83000001, 4), Put(u, 0x0102, 4), Put(u, c.ip, 4);
  const char name[32] = "Radar";
  u.insert(u.end(), name, name + 32);
  Put(u, 52, 2), Put(u, 0, 2);
  Device(c, u);
  Device(c, ServiceInfo(0x29, 0, 0, c.ip, WA_PORT));
  std::vector<uint8_t> w;
  Put(w, WA_STATUS, 4);
  Device(c, w);
  Status(c);
}

void SetMode(Chirp& c, uint8_t mode)
{
  c.mode = mode;
  std::vector<uint8_t> b;
  Put(b, MODE, 4);
  b.push_back(mode);
  Device(c, b);
  Status(c);
}

bool Transmits(const Chirp& c) { return c.mode == 1 || c.mode == 4; }

// One spoke of the scene, run-length coded on request: 0x5C, count, value for a run of three or
// more (and for every sample 0x5C itself).
void Spoke(Chirp& c, double t)
{
  uint8_t samples[SAMPLES];
  const double metres = kRangesNm[(c.rangeIdx >= 1 && c.rangeIdx <= 16 ? c.rangeIdx : 1) - 1] * 1852;
  radar_scene::ChirpSpoke(c.spoke, SPOKES, SAMPLES, SAMPLES_FOR_RANGE, metres, t, samples);
  std::vector<uint8_t> data;
  if (!c.rle) {
    data.assign(samples, samples + SAMPLES);
  } else {
    for (uint32_t i = 0; i < SAMPLES;) {
      uint32_t n = 1;
      while (i + n < SAMPLES && n < 255 && samples[i + n] == samples[i]) ++n;
      if (n >= 3 || samples[i] == 0x5C) {
        data.insert(data.end(), {0x5C, (uint8_t)n, samples[i]});
        i += n;
      } else {
        data.push_back(samples[i++]);
      }
    }
  }
  std::vector<uint8_t> b;
  Put(b, SPOKE, 4);
  Put(b, c.sequence++, 2);
  b.push_back(c.rle ? 1 : 0);
  b.push_back(1);
  Put(b, SAMPLES, 2), Put(b, SPOKES, 2);
  b.push_back(8), b.push_back(0);
  Put(b, SAMPLES_FOR_RANGE, 2), Put(b, c.spoke, 2), Put(b, (uint32_t)data.size(), 2);
  b.insert(b.end(), data.begin(), data.end());
  SendTo(c, c.group, c.groupPort, b);
  c.spoke = (c.spoke + 1) % SPOKES;
}

void Control(Chirp& c, const uint8_t* p, size_t n)
{
  if (n < 4 || c.silent) return;
  const uint32_t code = Get(p, 4);
  const uint8_t v5 = n > 4 ? p[4] : 0, v6 = n > 5 ? p[5] : 0;  // one-byte value; a channel message's
  switch (code) {
    case HEARTBEAT: {
      std::vector<uint8_t> b;
      Put(b, HEARTBEAT, 4);
      Device(c, b);
      break;
    }
    case 0x00280010: SetMode(c, v5); break;
    case 0x00280011: c.standbyMins = v5, c.scans = v6, Status(c); break;
    case 0x00280101: c.rangeIdx = v6, Status(c); break;
    case 0x00280301: c.presets[c.preset & 3][0] = v6, Status(c); break;
    case 0x00280302: c.presets[c.preset & 3][1] = v6, Status(c); break;
    case 0x00280303: c.presets[c.preset & 3][2] = v6, Status(c); break;
    case 0x00280304: c.presets[c.preset & 3][3] = v6, Status(c); break;
    case 0x00280305: c.presets[c.preset & 3][4] = v6, Status(c); break;
    case 0x00280306: c.presets[c.preset & 3][5] = v6, Status(c); break;
    case 0x0028030B: c.presets[c.preset & 3][6] = v6, Status(c); break;
    case 0x0028030C: c.presets[c.preset & 3][7] = v6, Status(c); break;
    case 0x0028030F: c.te = v6, Status(c); break;
    case 0x00280311: c.ir = v5, Status(c); break;
    case 0x00280312: c.curve = v6, Status(c); break;
    case 0x00280314: c.preset = v6 & 3, Status(c); break;
    case 0x00280401: c.bearing = (int16_t)(v5 | v6 << 8), Status(c); break;
    case NVM_READ:
    case NVM_WRITE: {
      if (n < 13) break;
      const uint32_t device = Get(p + 4, 4), id = Get(p + 8, 4);
      uint8_t* stored = c.nvm[device == 1 ? 1 : 0];
      if (code == NVM_WRITE) {
        if (n >= 22) memcpy(stored, p + 14, 8);
        break;
      }
      std::vector<uint8_t> b;
      Put(b, NVM_ANSWER, 4), Put(b, device, 4), Put(b, id, 4);
      b.push_back(p[12]), b.push_back(8);
      b.insert(b.end(), stored, stored + 8);
      Device(c, b);
      break;
    }
    default: break;  // scanner command, transmit frequency and the rest: taken as they come
  }
}

void Line(Chirp& c, SceneClock& scene, const std::string& line)
{
  std::istringstream in(line);
  std::string word;
  in >> word;
  if (word == "silent") c.silent = true;
  else if (word == "answer") c.silent = false;
  else if (word == "raw") c.rle = false;
  else if (word == "rle") c.rle = true;
  else if (word == "freeze") scene.Freeze();
  else if (word == "move") scene.Move();
  else if (word == "transmit") SetMode(c, 1);
  else if (word == "standby") SetMode(c, 0);
  else if (word == "range") {
    int n = 0;
    in >> n;
    c.rangeIdx = (uint8_t)n;
    Status(c);
  } else if (word == "timed") {
    int m = 0, s = 0;
    in >> m >> s;
    c.leftMins = (uint8_t)m, c.leftSecs = (uint8_t)s;
    Status(c);
  } else if (word == "group") {
    std::string a;
    uint32_t port = 0;
    in >> a >> port;
    in_addr g = {};
    if (inet_pton(AF_INET, a.c_str(), &g) == 1 && port) c.group = ntohl(g.s_addr), c.groupPort = port;
    Announce(c);
  } else if (word == "preset") {
    int p = 0;
    in >> p;
    c.preset = (uint8_t)(p & 3);
    for (int i = 0; i < 8; ++i) {
      int v = 0;
      if (in >> v) c.presets[c.preset][i] = (uint8_t)v;
    }
    Status(c);
  }
}

int Bound(uint32_t port)
{
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  const int one = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in me = {};
  me.sin_family = AF_INET;
  me.sin_port = htons((uint16_t)port);
  me.sin_addr.s_addr = htonl(INADDR_ANY);
  if (bind(fd, (const sockaddr*)&me, sizeof me) != 0) {
    perror("radar stand-in: bind");
    close(fd);
    return -1;
  }
  return fd;
}

uint32_t Eth0Address()
{
  ifaddrs* all = nullptr;
  uint32_t a = 0;
  if (getifaddrs(&all) != 0) return 0;
  for (ifaddrs* i = all; i && !a; i = i->ifa_next)
    if (i->ifa_addr && i->ifa_addr->sa_family == AF_INET && strcmp(i->ifa_name, "eth0") == 0)
      a = ntohl(((const sockaddr_in*)i->ifa_addr)->sin_addr.s_addr);
  freeifaddrs(all);
  return a;
}

void Receive(Chirp& c, int fd, const char* prefix, bool isControl)
{
  uint8_t b[2048];
  sockaddr_in from = {};
  socklen_t len = sizeof from;
  const ssize_t n = recvfrom(fd, b, sizeof b, 0, (sockaddr*)&from, &len);
  if (n < 0) return;
  char text[INET_ADDRSTRLEN] = "";
  inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
  Log(c.log, prefix, b, (size_t)n, text);
  if (isControl) Control(c, b, (size_t)n);
}

}  // namespace

int ChirpMain(const ChirpOptions& o)
{
  Chirp c;
  c.log = o.log;
  c.silent = o.silent;
  if (!o.ip.empty()) {
    in_addr a = {};
    if (inet_pton(AF_INET, o.ip.c_str(), &a) == 1) c.ip = ntohl(a.s_addr);
  } else {
    c.ip = Eth0Address();
  }
  if (c.ip == 0) {
    fprintf(stderr, "radar stand-in: no address of its own (eth0 or --ip)\n");
    return 1;
  }
  c.device = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  in_addr own = {};
  own.s_addr = htonl(c.ip);
  const unsigned char ttl = 1, loop = 0;
  setsockopt(c.device, IPPROTO_IP, IP_MULTICAST_IF, &own, sizeof own);
  setsockopt(c.device, IPPROTO_IP, IP_MULTICAST_TTL, &ttl, sizeof ttl);
  setsockopt(c.device, IPPROTO_IP, IP_MULTICAST_LOOP, &loop, sizeof loop);
  c.control = Bound(CONTROL_PORT);
  c.wa = Bound(WA_PORT);
  if (c.device < 0 || c.control < 0 || c.wa < 0) return 1;
  fprintf(c.log, "ready\n");
  fflush(c.log);
  ControlFile control(o.control);
  SceneClock scene(o.frozen);
  double nextAnnounce = Now(), nextSpoke = Now();
  for (;;) {
    pollfd p[2] = {{c.control, POLLIN, 0}, {c.wa, POLLIN, 0}};
    if (poll(p, 2, 5) > 0) {
      if (p[0].revents & POLLIN) Receive(c, c.control, "rx", true);
      if (p[1].revents & POLLIN) Receive(c, c.wa, "wa", false);
    }
    for (const std::string& l : control.Lines()) Line(c, scene, l);
    const double now = Now();
    if (now >= nextAnnounce) {
      Announce(c);
      nextAnnounce = now + 1;
    }
    if (Transmits(c) && now >= nextSpoke) {
      Spoke(c, scene.T());
      nextSpoke = now + 0.01;  // a scan in 2.5 s
    }
  }
}

}  // namespace radar_standin
