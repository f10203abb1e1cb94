// Test support for the card export and import and the record stream: a card in slot 0 of the
// host root, the notes and links the store gives, and a decoder of the card files of its own.
#pragma once

#include <dirent.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <map>

#include "dd_sd.h"
#include "hp_path.h"
#include "t_mmc_storage.h"
#include "t_nav_data.h"
#include "t_nav_data_groups.h"
#include "t_nav_data_seam.h"
#include "t_nav_twr_image.h"
#include "t_nav_twr_route.h"
#include "t_nav_twr_track.h"
#include "twr_fixture.h"
#include "u_nav.h"

namespace nav_data_test {

using namespace twr_test;
using Bytes = std::vector<U8>;

// The card module's choice of card as the export sees it: slot 0 while a card is announced
// there, mounted writable and with room (by its ".capacity" when it has one), its first
// directory made when none of the list exists.
inline bool g_bCardIn = false;
inline char* MakeDirectory(const char* const* ppDirs, const U32* pSizes)
{
  if (!g_bCardIn || !DD_SD_bIsHardwareWriteEnabled(0) || ppDirs == nullptr || ppDirs[0] == nullptr) return nullptr;
  unsigned long long total = 0, freeKB = 0, needKB = 0;
  for (const U32* p = pSizes; p && *p; p++) needKB += (*p + 1023) / 1024;
  if (FILE* f = fopen(HP_Path("/mnt/mmc0/.capacity").c_str(), "r")) {
    const bool bSays = fscanf(f, "%llu %llu", &total, &freeKB) == 2;
    fclose(f);
    if (bSays && freeKB < needKB) return nullptr;
  }
  for (const char* const* d = ppDirs; *d; d++) {
    const std::string board = std::string("/mnt/mmc0/") + *d;
    struct stat st;
    if (stat(HP_Path(board.c_str()).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return strdup(board.c_str());
  }
  const std::string first = std::string("/mnt/mmc0/") + ppDirs[0];
  return mkdir(HP_Path(first.c_str()).c_str(), 0777) == 0 ? strdup(first.c_str()) : nullptr;
}
inline void SetCardPresent(bool bIn)
{
  static MMC_STORAGE_CALLS calls = {};
  calls.pfnDeviceMakeDirectory = MakeDirectory;
  T_MMC_vInstallStorageCalls(&calls);
  g_bCardIn = bIn;
}

inline std::string Root() { return DataDir().substr(0, DataDir().size() - strlen("/usr/korvel")); }
inline std::string CardDir() { return Root() + "/dev/mmcblk0p1"; }
inline std::string Korvel() { return CardDir() + "/KORVEL"; }

inline Bytes ReadBytes(const std::string& path)
{
  std::ifstream f(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), {});
}
inline void WriteBytes(const std::string& path, const Bytes& b)
{
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write((const char*)b.data(), (std::streamsize)b.size());
}
inline bool Exists(const std::string& path)
{
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}
inline std::vector<std::string> Names(const std::string& dir)
{
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (struct dirent* e = readdir(d))
      if (e->d_name[0] != '.') names.push_back(e->d_name);
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Big-endian fields of a card file, read independently of the unit's code.
inline U32 Be16(const Bytes& b, size_t at) { return (U32)b.at(at) << 8 | b.at(at + 1); }
inline U32 Be32(const Bytes& b, size_t at) { return Be16(b, at) << 16 | Be16(b, at + 2); }
inline void PutBe16(Bytes& b, size_t at, U32 v) { b.at(at) = (U8)(v >> 8), b.at(at + 1) = (U8)v; }
inline void PutBe32(Bytes& b, size_t at, U32 v) { PutBe16(b, at, v >> 16), PutBe16(b, at + 2, v); }

// A waypoint slot record of the card form.
inline Bytes SlotRecord(U16 index, U8 status, const char* name, S32 x = 1000, S32 y = 2000, U8 version = 3)
{
  Bytes r(36, 0);
  r[0] = 2, r[1] = version, PutBe16(r, 2, 36), PutBe16(r, 4, index);
  r[8] = status, r[9] = 3, PutBe16(r, 10, 50), PutBe32(r, 12, 0x100), PutBe32(r, 16, (U32)x), PutBe32(r, 20, (U32)y);
  strncpy((char*)&r[24], name, 12);
  return r;
}
inline Bytes RouteRecord(U16 index, std::vector<U16> points, U32 time = 0x200, const char* name = "R1")
{
  Bytes r(136, 0);
  r[0] = 3, r[1] = 3, PutBe16(r, 2, 136), PutBe16(r, 4, index);
  PutBe32(r, 8, (U32)points.size()), PutBe32(r, 12, time);
  strncpy((char*)&r[16], name, 20);
  for (size_t j = 0; j < points.size(); j++) PutBe16(r, 36 + 2 * j, points[j]);
  return r;
}
inline Bytes Cat(std::initializer_list<Bytes> parts)
{
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// The notes shown, the links made (group, link word), and a waypoint finder as the navigation
// screens have it.
inline std::vector<std::string> g_notes;
inline std::vector<std::pair<U16, U16>> g_links;
inline bool g_linksFail = false;
inline void Note(DB_TEXT_TABLE p) { g_notes.push_back(p[0]); }
inline void RawNote(const char* p) { g_notes.push_back(p); }
inline BOOLEAN AddLink(U16 group, U16 link)
{
  g_links.push_back({group, link});
  return g_linksFail ? FALSE : T_NAV_GROUP_DATA_bAddLink(group, link);
}
inline U16 FindWaypoint(const WAYPOINT* p)
{
  for (U16 s = 0; s < NAV_WAYPOINTS_PER_TABLE; s++) {
    const WAYPOINT* w = T_NAV_pGetWaypoint(s);
    if (w->u8Status == p->u8Status && T_NAV_bWaypointCompare(w, p)) return s;
  }
  return NAV_NO_WAYPOINT;
}

// The root group as the group tree lays it out: header in slot 0, its shared body in slot 1
// holding the given link words, the not-shared anchor body in slot 2,999.
inline void MakeRoot(std::vector<U16> links = {})
{
  U8 h[28], b[28], a[28];
  memset(h, 0, 28), memset(b, 0xFF, 28), memset(a, 0xFF, 28);
  h[0] = NAV_STATUS_GROUP_HEADER, h[1] = HOME1_ICON, h[8] = h[9] = 0xFF, h[12] = 0x01, h[13] = 0xC0;
  memcpy(h + 16, "Home", 5);
  b[0] = NAV_STATUS_GROUP_BODY, b[1] = 0, b[2] = 0xFF, b[3] = 0xCF;
  for (size_t k = 0; k < links.size() && k < 12; k++) b[4 + 2 * k] = (U8)links[k], b[5 + 2 * k] = (U8)(links[k] >> 8);
  a[0] = 0x91, a[1] = 0;
  T_NAV_TWR_vWaypointFromImage(h, T_NAV_pGetWaypoint(0));
  T_NAV_TWR_vWaypointFromImage(b, T_NAV_pGetWaypoint(1));
  T_NAV_TWR_vWaypointFromImage(a, T_NAV_pGetWaypoint(2999));
  for (U32 s : {0u, 1u, 2999u}) T_NAV_NVRAM_vSaveWaypoint(T_NAV_pGetWaypoint(s), s, TRUE);
}

inline void Shell(const std::string& cmd) { ASSERT_EQ(0, system(cmd.c_str())) << cmd; }

class CardData : public Store {
 protected:
  void SetUp() override
  {
    Store::SetUp();
    T_NAV_vInitTracksWaypointsRoutes();  // empty flash: the root group that imports link below
    g_notes.clear(), g_links.clear(), g_linksFail = false;
    NAV_DATA_CALLS calls = {};
    calls.pfnSetNavUINote = Note, calls.pfnSetNavUIRawNote = RawNote;
    T_NAV_DATA_vRegisterCalls(&calls);
    NAV_DATA_GROUP_CALLS groups = {};
    groups.pfnAddLink = AddLink;
    T_NAV_DATA_vRegisterGroupCalls(&groups);
    NAV_TWR_CALLS twr = {};
    twr.pfnFindWaypoint = FindWaypoint;
    T_NAV_TWR_vRegisterCalls(&twr);
    InsertCard();
  }
  void TearDown() override
  {
    DD_SD_vUmount(0);
    SetCardPresent(false);
    Shell("rm -rf " + CardDir() + " " + Root() + "/dev/mmcblk0 " + Root() + "/sys/class/mmc_host");
    T_NAV_DATA_vRegisterCalls(nullptr);
    T_NAV_DATA_vRegisterGroupCalls(nullptr);
    T_NAV_TWR_vRegisterCalls(nullptr);
  }
  // A card in slot 0, mounted as the card task mounts it; protect: read-only.
  static void InsertCard(bool protect = false)
  {
    const std::string entry = Root() + "/sys/class/mmc_host/mmc0/mmc0:0001";
    Shell("mkdir -p " + entry + "/block/mmcblk0 " + CardDir() + " " + Root() + "/mnt/mmc0 " + Root() + "/mnt/mmc1");
    WriteBytes(entry + "/cid", Bytes{'0', '1', '\n'});
    WriteBytes(entry + "/type", Bytes{'S', 'D', '\n'});
    if (protect) WriteBytes(CardDir() + "/.write-protect", {});
    WriteBytes(Root() + "/dev/mmcblk0", {});
    ASSERT_TRUE(DD_SD_bInitCard(0));
    SetCardPresent(true);
  }
  static BOOLEAN Csne()
  {
    BOOLEAN b = TRUE;
    H_DATABASE_bFetchBoolean(FCC("CSNE"), &b, nullptr, nullptr);
    return b;
  }
  // A new unit: empty flash and store.
  static void FreshUnit()
  {
    EmptyFlash();
    for (U32 s = 0; s < NAV_WAYPOINTS_PER_TABLE; s++) *T_NAV_pGetWaypoint(s) = {};
    T_NAV_vInitTracksWaypointsRoutes();
    g_notes.clear(), g_links.clear();
  }
  static std::string Import()
  {
    g_notes.clear();
    T_NAV_DATA_vDoImportFromMMC();
    return g_notes.empty() ? "(none)" : g_notes.back();
  }
};

}  // namespace nav_data_test
