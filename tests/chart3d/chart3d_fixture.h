// Test support for the 3-D chart view: a host root with card slots, cards of the terrain and
// tiled-picture generators written into them, a fresh settings database, and the task's state set
// up as its start does, in the test thread.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "empty_database.h"
#include "gen_terrain.h"
#include "g_truetype.h"
#include "gen_tpg.h"
#include "h_database.h"
#include "hp_path.h"
#include "lsvc_fixture.h"
#include "t_chart_3d_int.h"
#include "t_view_nav_seam.h"
#include "temp_dir.h"
#include "u_convert.h"
#include "vendor_palette.h"

namespace c3d_test {

inline FOURCHARID Id(const char* k) { return FOURCC(k[0], k[1], k[2], k[3]); }
inline void SetS32(const char* k, S32 v) { H_DATABASE_bUpdateEverythingS32(Id(k), v, P_NORMAL, D_SIGNED32, nullptr, DB_NEVER_STALE); }
inline void SetFloat(const char* k, float v) { H_DATABASE_bUpdateEverythingFloat(Id(k), v, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE); }
inline void SetBool(const char* k, bool v)
{
  H_DATABASE_bUpdateEverythingBoolean(Id(k), v ? TRUE : FALSE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
}

inline std::string g_root;

inline std::string Real(const std::string& board) { return HP_Path(board.c_str()); }
// The real directory of a board directory, ending in '/'.
inline std::string RealDir(const std::string& board) { return Real(board) + "/"; }
inline std::string ChartsDir(int slot) { return "/mnt/mmc" + std::to_string(slot) + "/VAVUDIZIZ/CHARTS/"; }
inline void ClearCards()
{
  for (int slot = 0; slot < 2; slot++) std::filesystem::remove_all(Real("/mnt/mmc" + std::to_string(slot) + "/VAVUDIZIZ"));
}

// A generated data set in a slot's chart directory; with photos, its level-2 pictures in TopDown/.
// Each card is generated once a run and copied.
inline void GenerateCard(const std::string& dir, const gen_terrain::Options& o, bool photos);
inline void WriteCard(int slot, gen_terrain::Options o, bool photos = false)
{
  const std::string key = o.name + "_" + std::to_string(o.tilesX) + "x" + std::to_string(o.tilesY) + "_" +
                          std::to_string(o.textureSide) + (o.wideTile ? "_wide" : "") + (photos ? "_photos" : "");
  const std::string cache = g_root + "/cards/" + key + "/";
  if (!std::filesystem::exists(cache)) GenerateCard(cache, o, photos);
  const std::string dir = RealDir(ChartsDir(slot));
  std::filesystem::create_directories(dir);
  std::filesystem::copy(cache, dir, std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}
inline void GenerateCard(const std::string& dir, const gen_terrain::Options& o, bool photos)
{
  std::filesystem::create_directories(dir);
  std::string error;
  ASSERT_TRUE(gen_terrain::Write(dir, o, &error)) << error;
  if (!photos) return;
  std::filesystem::create_directories(dir + "TopDown");
  for (int qx = 0; qx < (o.tilesX + 1) / 2; qx++)
    for (int qy = 0; qy < (o.tilesY + 1) / 2; qy++) {
      gen_tpg::Options p;
      p.width = p.height = 4 * gen_terrain::kLinkSide, p.tile = 256, p.seed = qx * 7 + qy;
      const std::string name = gen_terrain::LinkOf(o, 2, 2 * qx, 2 * qy).photo;
      ASSERT_TRUE(gen_tpg::Write(dir + "TopDown/" + name + ".tpg", p, &error)) << error;
    }
}

// A point of the generated lake, in chart metres: metres east and north of its origin.
inline POINT LakePoint(double east, double north)
{
  return POINT{(S32)(gen_terrain::kOriginX + east), (S32)(gen_terrain::kOriginY + north)};
}

inline BOOLEAN AllBirdsEye(LAYER_ID) { return TRUE; }
inline const VIEW_NAV_CALLS kBirdsEye = {nullptr, AllBirdsEye, nullptr, nullptr, nullptr};

class Chart3DTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite()
  {
    lsvc_test::InitServiceLayer();
    g_root = test_support::MakeTempDir("chart3d-test");
    HP_SetRootWithTree(g_root.c_str());
    ASSERT_TRUE(G_TRUETYPE_bInit());
    T_CHART_3D_vInitImageToolkit();
  }
  void SetUp() override
  {
    db_test::EmptyDatabase();
    VENDOR_PALETTE_vInstall();
    U_CONVERT_vInitialiseConversionUtility();
    ClearCards();
    T_VIEW_SEAM_vSetNavViews(&kBirdsEye);
    T_CHART_3D_vInitState();
    T_CHART_3D_vSetup3dCharts();
    if (!g_C3D.pNewRenderTimer) g_C3D.pNewRenderTimer = L_TIMER_Allocate();
    if (!g_C3D.pCursorTimer) g_C3D.pCursorTimer = L_TIMER_Allocate();
  }
  void TearDown() override
  {
    L_TIMER_Stop(g_C3D.pNewRenderTimer);
    L_TIMER_Stop(g_C3D.pCursorTimer);
    T_VIEW_SEAM_vSetNavViews(nullptr);
    ClearCards();
    T_CHART_3D_vSetup3dCharts();
  }

 public:
  // The boat (heading north) over the lake, the 3-D view on, zoom 18.
  static void BoatAt(POINT p, float heading = 0)
  {
    SetS32("ILAT", p.y), SetS32("ILON", p.x), SetFloat("IHDG", heading);
    SetBool("SP3E", true), SetBool("SP3O", true), SetS32("SNBS", 18);
  }
};

}  // namespace c3d_test
