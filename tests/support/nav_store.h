// Test support: the running unit's waypoint store as it lies in its flash under the host root.
#pragma once

#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace nav_store {

using Bytes = std::vector<unsigned char>;

// One file a slot in "wpts": an 8-byte file header, then the 28-byte record (waypoints, group
// headers and group bodies share the slots; the name at byte 16 in each).
inline std::map<unsigned, Bytes> StoreSlots(const std::string& root)
{
  std::map<unsigned, Bytes> out;
  std::string dir;
  if (FILE* p = popen(("find '" + root + "' -type d -name wpts 2>/dev/null | head -1").c_str(), "r")) {
    char line[1024];
    if (fgets(line, sizeof line, p)) dir = line;
    pclose(p);
  }
  while (!dir.empty() && dir.back() == '\n') dir.pop_back();
  DIR* d = dir.empty() ? nullptr : opendir(dir.c_str());
  while (dirent* e = d ? readdir(d) : nullptr) {
    if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
    std::ifstream f(dir + "/" + e->d_name, std::ios::binary);
    const Bytes all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (all.size() >= 8 + 28) out[(unsigned)atoi(e->d_name)] = Bytes(all.begin() + 8, all.begin() + 8 + 28);
  }
  if (d) closedir(d);
  return out;
}
// A group slot's words are stored low byte first (a waypoint's fields high byte first).
inline unsigned Word(const Bytes& r, size_t at) { return (unsigned)r[at + 1] << 8 | r[at]; }
inline std::string SlotName(const Bytes& r) { return std::string((const char*)&r[16], strnlen((const char*)&r[16], 12)); }
// The slot of the waypoint or group header of that name, -1 when none.
inline int SlotNamed(const std::map<unsigned, Bytes>& slots, const std::string& name, unsigned status)
{
  for (const auto& [i, r] : slots)
    if ((r[0] & 0x3F) == status && SlotName(r) == name) return (int)i;
  return -1;
}
// The link words a group holds, along its bodies.
inline std::vector<unsigned> GroupItems(const std::map<unsigned, Bytes>& slots, const std::string& name)
{
  std::vector<unsigned> items;
  const int h = SlotNamed(slots, name, 16);
  if (h < 0) return items;
  unsigned b = Word(slots.at((unsigned)h), 12);
  for (int guard = 0; guard < 100 && b != 0xFFFF && b != 0xCFFF && slots.count(b & 0x0FFF); guard++) {
    const Bytes& body = slots.at(b & 0x0FFF);
    for (size_t i = 0; i < 12; i++)
      if (Word(body, 4 + 2 * i) != 0xFFFF) items.push_back(Word(body, 4 + 2 * i));
    b = Word(body, 2);
  }
  return items;
}
inline bool Holds(const std::vector<unsigned>& items, int w)
{
  for (unsigned i : items)
    if ((int)i == w) return true;
  return false;
}

// ---- Writing: a store laid out under the host root before the unit starts ----
// A slot's record as the store's file holds it, field by field, low byte first.
inline void Put16(Bytes& b, unsigned v)
{
  b.push_back((unsigned char)v);
  b.push_back((unsigned char)(v >> 8));
}
inline void Put32(Bytes& b, unsigned v)
{
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
inline void PutName(Bytes& b, const char* name)
{
  for (size_t i = 0; i < 12; i++) b.push_back(i < strlen(name) ? (unsigned char)name[i] : 0);
}
// Status 1 (hidden and not-shared bits clear), icon, depth, creation time, x, y, name.
inline Bytes WaypointRecord(int x, int y, const char* name, unsigned icon = 0, unsigned time = 0x5F000000)
{
  Bytes r = {1, (unsigned char)icon};
  Put16(r, 1234);
  Put32(r, time);
  Put32(r, (unsigned)x);
  Put32(r, (unsigned)y);
  PutName(r, name);
  return r;
}
// Status 16, icon, depth, time, the parent's link, the first body's link, name.
inline Bytes HeaderRecord(const char* name, unsigned parent, unsigned firstBody, unsigned icon = 1)
{
  Bytes r = {16, (unsigned char)icon};
  Put16(r, 0);
  Put32(r, 0x5F000000);
  Put32(r, parent);
  Put32(r, firstBody);
  PutName(r, name);
  return r;
}
// `status` 0x11 (0x91 in the not-shared run), the next body's link, twelve link words.
inline Bytes BodyRecord(unsigned status, unsigned next, std::vector<unsigned> items)
{
  Bytes r = {(unsigned char)status, 0};
  Put16(r, next);
  items.resize(12, 0xFFFF);
  for (unsigned i : items) Put16(r, i);
  return r;
}
// The slot's file in "wpts" of the unit's flash: the format mark, kind 2, version 3, the slot,
// then the record.
inline bool WriteSlot(const std::string& root, unsigned slot, const Bytes& record)
{
  const std::string dir = root + "/usr/korvel/wpts";
  for (const std::string& d : {root + "/usr", root + "/usr/korvel", dir}) mkdir(d.c_str(), 0755);
  Bytes file;
  Put32(file, 0x00024210);
  file.push_back(2);
  file.push_back(3);
  Put16(file, slot);
  file.insert(file.end(), record.begin(), record.end());
  FILE* f = fopen((dir + "/" + std::to_string(slot)).c_str(), "wb");
  if (!f) return false;
  const bool ok = fwrite(file.data(), 1, file.size(), f) == file.size();
  return fclose(f) == 0 && ok;
}

}  // namespace nav_store
