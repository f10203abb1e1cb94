// Test support: the running unit's waypoint store as it lies in its flash under the host root.
#pragma once

#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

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

}  // namespace nav_store
