// The phone's side of an iAP2 link without acknowledgements: packets framed as the phone frames
// them (checksums computed here, apart from the unit's code), the detection and synchronisation
// answered, and whole packets read from the unit.
#pragma once

#include <poll.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "l_types.h"

namespace iap2_test {

using Octets = std::vector<U8>;

inline const Octets kDetect = {0xFF, 0x55, 0x02, 0x00, 0xEE, 0x10};
inline const Octets kSyncPayload = {0x01, 0x01, 0x08, 0x0C, 0x00, 0x00, 0x00, 0x00,
                                   0x00, 0x00, 0x01, 0x00, 0x01, 0x03, 0x02, 0x01};

inline U8 Checksum(const U8* p, size_t n)
{
  unsigned sum = 0;
  for (size_t i = 0; i < n; ++i) sum += p[i];
  return (U8)((256 - sum % 256) % 256);
}

inline Octets Packet(U8 control, U8 seq, U8 ack, U8 session, const Octets& payload = {})
{
  const size_t len = 9 + (payload.empty() ? 0 : payload.size() + 1);
  Octets p = {0xFF, 0x5A, (U8)(len >> 8), (U8)len, control, seq, ack, session};
  p.push_back(Checksum(p.data(), 8));
  if (!payload.empty()) {
    p.insert(p.end(), payload.begin(), payload.end());
    p.push_back(Checksum(payload.data(), payload.size()));
  }
  return p;
}

// A control message: id and parameters {id, data}.
inline Octets Control(U16 id, const std::vector<std::pair<U16, Octets>>& params = {})
{
  Octets m = {0x40, 0x40, 0, 0, (U8)(id >> 8), (U8)id};
  for (const auto& [pid, data] : params) {
    const size_t n = data.size() + 4;
    m.insert(m.end(), {(U8)(n >> 8), (U8)n, (U8)(pid >> 8), (U8)pid});
    m.insert(m.end(), data.begin(), data.end());
  }
  m[2] = (U8)(m.size() >> 8);
  m[3] = (U8)m.size();
  return m;
}

// The phone on a linked socket.
class Peer {
 public:
  explicit Peer(int fd) : fd_(fd) {}
  bool Send(const Octets& b) { return write(fd_, b.data(), b.size()) == (ssize_t)b.size(); }
  // Exactly n bytes within ms, or what came before the time ran out.
  Octets Read(size_t n, int ms = 20000)
  {
    Octets out;
    while (out.size() < n) {
      pollfd p = {fd_, POLLIN, 0};
      if (poll(&p, 1, ms) != 1) break;
      U8 buf[4096];
      const ssize_t got = read(fd_, buf, n - out.size() < sizeof buf ? n - out.size() : sizeof buf);
      if (got <= 0) break;
      out.insert(out.end(), buf, buf + got);
    }
    return out;
  }
  // One whole packet (its header's length), or what came.
  Octets ReadPacket(int ms = 20000)
  {
    Octets h = Read(9, ms);
    if (h.size() < 9) return h;
    const size_t len = (size_t)(h[2] << 8 | h[3]);
    if (len > 9) {
      Octets rest = Read(len - 9, ms);
      h.insert(h.end(), rest.begin(), rest.end());
    }
    return h;
  }
  // Nothing arrives within ms.
  bool Silent(int ms)
  {
    pollfd p = {fd_, POLLIN, 0};
    return poll(&p, 1, ms) == 0;
  }
  // Detection and synchronisation as a phone that takes the ackless values: true when the unit's
  // packets were the expected ones and it acknowledged.
  bool PlaySetup(U8 phoneSeq = 0x33, const Octets& answer = kSyncPayload)
  {
    if (Read(6) != kDetect || !Send(kDetect)) return false;
    if (Read(26) != Packet(0x80, 0x74, 0x00, 0x00, kSyncPayload) || !Send(Packet(0x80, phoneSeq, 0x74, 0, answer))) return false;
    return Read(9) == Packet(0x40, 0x74, phoneSeq, 0x00);
  }

 private:
  int fd_;
};

}  // namespace iap2_test
