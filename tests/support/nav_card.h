// Test support: the records of a card's nav data export ("DATA.VWR"), as the unit reads them:
// an 8-byte header (kind, version 3, size, index), then the record big-endian. Kind 2 is a slot
// of the waypoint table (a waypoint, a group header or body: 28 bytes), kind 3 a route
// (128 bytes).
#pragma once

#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include <string>
#include <vector>

namespace nav_card {

using Bytes = std::vector<unsigned char>;

inline void Put16(Bytes& b, unsigned v)
{
  b.push_back((unsigned char)(v >> 8));
  b.push_back((unsigned char)v);
}
inline void Put32(Bytes& b, unsigned v)
{
  Put16(b, v >> 16);
  Put16(b, v & 0xFFFF);
}
inline void Name(Bytes& r, const char* name, size_t size)
{
  for (size_t i = 0; i < size; i++) r.push_back(i < strlen(name) ? (unsigned char)name[i] : 0);
}
inline void Record(Bytes& b, unsigned kind, unsigned index, Bytes record, size_t size)
{
  Bytes h = {(unsigned char)kind, 3};
  Put16(h, (unsigned)(size + 8));
  Put16(h, index);
  Put16(h, 0);
  record.resize(size, 0);
  b.insert(b.end(), h.begin(), h.end());
  b.insert(b.end(), record.begin(), record.end());
}
inline void Slot(Bytes& b, unsigned index, const Bytes& r) { Record(b, 2, index, r, 28); }
inline void RouteRecord(Bytes& b, unsigned index, const Bytes& r) { Record(b, 3, index, r, 128); }
inline Bytes Header(const char* name, unsigned parent, unsigned firstBody)
{
  Bytes r = {0x10, 0x01, 0, 0};
  Put32(r, 0x5F000000);
  Put16(r, parent);
  Put16(r, 0);
  Put16(r, firstBody);
  Put16(r, 0);
  Name(r, name, 12);
  return r;
}
inline Bytes Body(unsigned first, unsigned next, std::vector<unsigned> items)
{
  Bytes r = {(unsigned char)first, 0};
  Put16(r, next);
  items.resize(12, 0xFFFF);
  for (unsigned i : items) Put16(r, i);
  return r;
}
inline Bytes Waypoint(int x, int y, const char* name, unsigned icon, unsigned time = 0x5F000000)
{
  Bytes r = {1, (unsigned char)icon};
  Put16(r, 1234);
  Put32(r, time);
  Put32(r, (unsigned)x);
  Put32(r, (unsigned)y);
  Name(r, name, 12);
  return r;
}
inline Bytes Route(const char* name, std::vector<unsigned> points, unsigned time = 0x5F000100)
{
  Bytes r;
  Put32(r, (unsigned)points.size());
  Put32(r, time);
  Name(r, name, 20);
  points.resize(50, 0xFFFF);
  for (unsigned p : points) Put16(r, p);
  return r;
}

// A card directory of its own holding the export (and the empty track file beside it).
inline std::string WriteCard(const std::string& dir, const Bytes& vwr)
{
  mkdir((dir + "/KORVEL").c_str(), 0755);
  FILE* f = fopen((dir + "/KORVEL/DATA.VWR").c_str(), "wb");
  if (!f) return "";
  fwrite(vwr.data(), 1, vwr.size(), f);
  fclose(f);
  if (FILE* t = fopen((dir + "/KORVEL/DATA.VIT").c_str(), "wb")) fclose(t);
  return dir;
}

}  // namespace nav_card
