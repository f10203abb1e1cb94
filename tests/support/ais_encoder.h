// Test-side AIS encoder: message fields to bits, bits to VDM sentences in the six-bit armour,
// one or several parts with fill bits, checksums included.
#pragma once

#include <stdio.h>

#include <string>
#include <vector>

namespace ais_test {

class Bits {
 public:
  Bits& Put(long long value, int n)
  {
    for (int i = n - 1; i >= 0; i--) m_bits.push_back(i < 63 && (value >> i & 1) != 0);
    return *this;
  }
  // Six-bit text, padded with "@" to chars characters.
  Bits& Text(const std::string& s, int chars)
  {
    for (int i = 0; i < chars; i++) {
      int c = i < (int)s.size() ? (unsigned char)s[i] : '@';
      Put(c >= 64 ? c - 64 : c, 6);
    }
    return *this;
  }
  size_t Size() const { return m_bits.size(); }
  const std::vector<bool>& Raw() const { return m_bits; }

 private:
  std::vector<bool> m_bits;
};

inline std::string WithChecksum(const std::string& body)
{
  unsigned sum = 0;
  for (char c : body) sum ^= (unsigned char)c;
  char tail[8];
  snprintf(tail, sizeof tail, "*%02X", sum);
  return "!" + body + tail;
}

// The armoured payload and its fill bits.
inline std::string Armour(const Bits& b, int* fill)
{
  std::string out;
  const auto& v = b.Raw();
  *fill = (int)((6 - v.size() % 6) % 6);
  for (size_t i = 0; i < v.size(); i += 6) {
    int x = 0;
    for (size_t j = i; j < i + 6; j++) x = x << 1 | (j < v.size() && v[j]);
    out += (char)(x < 40 ? x + '0' : x + '0' + 8);
  }
  return out;
}

// The sentences of a message, at most charsPerPart payload characters in each.
inline std::vector<std::string> Sentences(const Bits& b, char channel = 'A', int seq = 1, size_t charsPerPart = 60)
{
  int fill;
  std::string payload = Armour(b, &fill);
  size_t parts = (payload.size() + charsPerPart - 1) / charsPerPart;
  if (parts == 0) parts = 1;
  std::vector<std::string> out;
  for (size_t i = 0; i < parts; i++) {
    std::string body = "AIVDM," + std::to_string(parts) + "," + std::to_string(i + 1) + ",";
    if (parts > 1) body += std::to_string(seq);
    body += ",";
    if (channel) body += channel;
    body += "," + payload.substr(i * charsPerPart, charsPerPart) + "," + std::to_string(i + 1 == parts ? fill : 0);
    out.push_back(WithChecksum(body));
  }
  return out;
}

// ---- messages ----

struct Position {  // types 1 to 3
  int type = 1;
  long long mmsi = 0;
  int status = 0, rot = 0, sog10 = 0, acc = 0;
  long long lon = 0, lat = 0;  // 1/10000 minute
  int cog10 = 0, heading = 511, ts = 60;
};

inline Bits Encode(const Position& m)
{
  Bits b;
  b.Put(m.type, 6).Put(0, 2).Put(m.mmsi, 30).Put(m.status, 4).Put(m.rot, 8).Put(m.sog10, 10).Put(m.acc, 1);
  b.Put(m.lon, 28).Put(m.lat, 27).Put(m.cog10, 12).Put(m.heading, 9).Put(m.ts, 6).Put(0, 2).Put(0, 3).Put(0, 1);
  return b.Put(0x1234, 19);
}

struct StaticVoyage {  // type 5
  long long mmsi = 0;
  long long imo = 0;
  std::string callsign = "", name = "", destination = "";
  int shiptype = 0, a = 0, b = 0, c = 0, d = 0, month = 0, day = 0, hour = 24, minute = 60, draught10 = 0;
};

inline Bits Encode(const StaticVoyage& m)
{
  Bits b;
  b.Put(5, 6).Put(0, 2).Put(m.mmsi, 30).Put(0, 2).Put(m.imo, 30).Text(m.callsign, 7).Text(m.name, 20);
  b.Put(m.shiptype, 8).Put(m.a, 9).Put(m.b, 9).Put(m.c, 6).Put(m.d, 6).Put(1, 4);
  b.Put(m.month, 4).Put(m.day, 5).Put(m.hour, 5).Put(m.minute, 6).Put(m.draught10, 8);
  return b.Text(m.destination, 20).Put(0, 1).Put(0, 1);
}

struct Sar {  // type 9
  long long mmsi = 0;
  int alt = 0, sog = 0, acc = 0;
  long long lon = 0, lat = 0;
  int cog10 = 0, ts = 60;
};

inline Bits Encode(const Sar& m)
{
  Bits b;
  b.Put(9, 6).Put(0, 2).Put(m.mmsi, 30).Put(m.alt, 12).Put(m.sog, 10).Put(m.acc, 1).Put(m.lon, 28).Put(m.lat, 27);
  return b.Put(m.cog10, 12).Put(m.ts, 6).Put(0, 8).Put(0, 1).Put(0, 3).Put(0, 1).Put(0, 1).Put(0, 20);
}

struct ClassB {  // types 18 and 19
  int type = 18;
  long long mmsi = 0;
  int sog10 = 0, acc = 0;
  long long lon = 0, lat = 0;
  int cog10 = 0, heading = 511, ts = 60;
  std::string name = "";  // type 19 only
  int shiptype = 0, a = 0, b = 0, c = 0, d = 0;
};

inline Bits Encode(const ClassB& m)
{
  Bits b;
  b.Put(m.type, 6).Put(0, 2).Put(m.mmsi, 30).Put(0, 8).Put(m.sog10, 10).Put(m.acc, 1).Put(m.lon, 28).Put(m.lat, 27);
  b.Put(m.cog10, 12).Put(m.heading, 9).Put(m.ts, 6);
  if (m.type == 18) return b.Put(0, 2).Put(1, 1).Put(0, 1).Put(1, 1).Put(1, 1).Put(0, 1).Put(0, 1).Put(0, 1).Put(0, 20);
  b.Put(0, 4).Text(m.name, 20).Put(m.shiptype, 8).Put(m.a, 9).Put(m.b, 9).Put(m.c, 6).Put(m.d, 6);
  return b.Put(1, 4).Put(0, 1).Put(0, 1).Put(0, 1).Put(0, 4);
}

struct Static24 {  // type 24, part A (name) or B (the rest)
  long long mmsi = 0;
  int part = 0;
  std::string name = "", callsign = "", vendor = "ABC";
  int shiptype = 0, a = 0, b = 0, c = 0, d = 0;
};

inline Bits Encode(const Static24& m)
{
  Bits b;
  b.Put(24, 6).Put(0, 2).Put(m.mmsi, 30).Put(m.part, 2);
  if (m.part == 0) return b.Text(m.name, 20);
  b.Put(m.shiptype, 8).Text(m.vendor, 3).Put(1, 4).Put(12345, 20).Text(m.callsign, 7);
  return b.Put(m.a, 9).Put(m.b, 9).Put(m.c, 6).Put(m.d, 6).Put(0, 6);
}

}  // namespace ais_test
