// Personalisation profiles: the parser on the card's bytes, and the profile of a new card
// reconciled with the unit through a settings-storage task that keeps the owner lines.
#include <gtest/gtest.h>

#include <string.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "card_task_fixture.h"
#include "h_database.h"
#include "h_memory.h"
#include "h_nvram.h"
#include "t_mmc_profile.h"
#include "t_nvram.h"

using namespace card_test;
namespace fs = std::filesystem;

namespace {

std::string Profile(U32 sedu, U32 seiu, U32 senu, const std::string& owner1 = "Ann Boatowner", const char* p1 = "P1")
{
  char ids[16][24];
  const char* keys[] = {"SEDB", "SEDU", "SEIB", "SEIU", "SENB", "SENU", "SETB",
                        "SLNG", "SLNS", "SMDL", "SIMT", "WVER", "RVER", "TVER"};
  const U32 vals[] = {0, sedu, 0, seiu, 0, senu, 0, 0, 0, 0x10, 0, 3, 3, 3};
  std::string s = "Profile:Ver.1.010\r\nVer.2.320;Dat.Dec 1 2026;Rev.---;Spd.800Mhz\r\n";
  for (int i = 0; i < 14; i++) snprintf(ids[i], sizeof ids[i], "%s;0x%08X\r\n", keys[i], (unsigned)vals[i]), s += ids[i];
  return s + p1 + ";" + owner1 + "\r\nP2;\r\nP3;Lake Road 1\r\nP4;555 0101\r\n";
}

// The settings-storage task's part: owner lines kept in a block, read and written by mail.
class Storage {
 public:
  Storage()
  {
    H_DATABASE_bUpdateEverythingU32(FCC("TNVR"), M_NVRAM, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
    m_thread = std::thread([this] {
      while (!m_stop.load()) {
        RTXCMSG* m = L_MBOX_Receive(M_NVRAM);
        if (m == nullptr) {
          usleep(500);
          continue;
        }
        MSG_READ_PERSONALIZED* r = (MSG_READ_PERSONALIZED*)m;
        std::lock_guard<std::mutex> g(m_lock);
        if (r->Header.Cmd == CMD_ID_READ_PERSONALIZED) memcpy(r->pPersonData, &m_block, sizeof m_block);
        if (r->Header.Cmd == CMD_ID_WRITE_PERSONALIZED) memcpy(&m_block, r->pPersonData, sizeof m_block), m_writes++;
        r->bSuccess = TRUE;
        H_MEMORY_vDumpMail(m);
      }
    });
  }
  ~Storage()
  {
    m_stop.store(true);
    m_thread.join();
    H_DATABASE_vDeleteEntry(FCC("TNVR"));
  }
  std::string Block()
  {
    std::lock_guard<std::mutex> g(m_lock);
    return std::string((const char*)m_block.au8Data, strnlen((const char*)m_block.au8Data, sizeof m_block.au8Data));
  }
  void SetBlock(const std::string& s)
  {
    std::lock_guard<std::mutex> g(m_lock);
    memset(&m_block, 0, sizeof m_block);
    memcpy(m_block.au8Data, s.data(), s.size());
  }
  int Writes()
  {
    std::lock_guard<std::mutex> g(m_lock);
    return m_writes;
  }

 private:
  std::thread m_thread;
  std::atomic<bool> m_stop{false};
  std::mutex m_lock;
  PERSONALIZATION_DATA_BLOCK m_block = {};
  int m_writes = 0;
};

class Profiles : public ::testing::Test {
 protected:
  void SetUp() override
  {
    FreshCards();
    fs::remove_all(Real("/mnt/mmc0"));
    fs::create_directories(Real("/mnt/mmc0"));
    H_DATABASE_bUpdateValueU32(FCC("SEDU"), 0x1234, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SEIU"), 0x56, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SENU"), 0x789A, P_NORMAL);
  }
  static std::string File() { return Real("/mnt/mmc0/profile.txt"); }
  static void Put(const std::string& text) { std::ofstream(File(), std::ios::binary) << text; }
};

}  // namespace

// The parser takes a whole profile and refuses one cut, misnamed, too long or without its CR LF.
TEST_F(Profiles, TheParserTakesOnlyWholeProfiles)
{
  struct Case {
    std::string text;
    bool bComplete;
  } cases[] = {
      {Profile(0, 0, 1), true},
      {Profile(0, 0, 1, "Ann", "Q1"), false},
      {Profile(0, 0, 1).substr(0, 300), false},
      {Profile(0, 0, 1, std::string(180, 'x')), false},  // longer than the 512-byte read
      {std::string("Profile:Ver.1.010\n"), false},
      {std::string(), false},
  };
  for (const Case& c : cases) {
    MMC_PROFILE_DATA p;
    EXPECT_EQ(T_MMC_bParseProfile(c.text.data(), c.text.size(), &p) != FALSE, c.bComplete) << c.text.size();
  }
  MMC_PROFILE_DATA p;
  const std::string t = Profile(0xAB, 0, 1, std::string(25, 'y'));
  ASSERT_TRUE(T_MMC_bParseProfile(t.data(), t.size(), &p));
  EXPECT_EQ(p.numVerNumX1000, 1010);
  EXPECT_STREQ(p.sVersionInfo.speed, "800Mhz");
  EXPECT_EQ(p.u32IdVals[1], 0xABu);
  EXPECT_EQ(p.u32IdVals[9], 0x10u);
  EXPECT_EQ(std::string(p.PersonalizationData[0]), std::string(20, 'y')) << "an owner line keeps 20 characters";
  EXPECT_STREQ(p.PersonalizationData[2], "Lake Road 1");
}

// A template gives its owner lines to the unit and is rewritten with the unit's serial; a
// profile of another unit stays byte for byte; a broken one is replaced.
TEST_F(Profiles, TemplatesOtherUnitsAndBrokenProfiles)
{
  Storage storage;
  Put(Profile(0, 0, 1));
  T_MMC_vCheckProfile(0, TRUE);
  EXPECT_EQ(storage.Block(), std::string("Ann Boatowner\x03\x03Lake Road 1\x03" "555 0101"));
  const std::string rewritten = FileText(File());
  EXPECT_NE(rewritten.find("\r\nSEDU;0x00001234\r\n"), std::string::npos);
  EXPECT_NE(rewritten.find("\r\nSENU;0x0000789a\r\n"), std::string::npos);
  EXPECT_NE(rewritten.find("\r\nP1;Ann Boatowner\r\nP2;\r\nP3;Lake Road 1\r\n"), std::string::npos);

  const int writes = storage.Writes();
  const std::string other = Profile(0x99, 1, 2, "Bob");
  Put(other);
  T_MMC_vCheckProfile(0, TRUE);
  EXPECT_EQ(FileText(File()), other);
  EXPECT_EQ(storage.Writes(), writes) << "another unit's owner lines stay there";

  Put(Profile(0, 0, 1, "Bob", "Q1"));
  T_MMC_vCheckProfile(0, TRUE);
  EXPECT_EQ(FileText(File()).rfind("Profile:Ver.1.010\r\n", 0), 0u);
  EXPECT_NE(FileText(File()).find("P1;Ann Boatowner\r\n"), std::string::npos) << "replaced with the unit's own";

  Put(Profile(0, 0, 1, "Bob", "Q1"));
  T_MMC_vCheckProfile(0, FALSE);
  EXPECT_NE(FileText(File()).find("Q1;Bob"), std::string::npos) << "a card not write-enabled is left";
}

// A profile of this unit passes changed owner lines to it; a template of serial 0 0 0 does
// too, without being rewritten.
TEST_F(Profiles, TheUnitsOwnProfileAndTheReadOnlyTemplate)
{
  Storage storage;
  storage.SetBlock("Old\x03\x03\x03");
  Put(Profile(0x1234, 0x56, 0x789A, "New Owner"));
  T_MMC_vCheckProfile(0, TRUE);
  EXPECT_EQ(storage.Block().substr(0, 10), "New Owner\x03");
  EXPECT_EQ(FileText(File()).find("Ver.2.320;Dat.Dec 1 2026"), std::string::npos) << "rewritten with the unit's version";

  const std::string zero = Profile(0, 0, 0, "Zed");
  Put(zero);
  T_MMC_vCheckProfile(0, TRUE);
  EXPECT_EQ(storage.Block().substr(0, 4), "Zed\x03");
  EXPECT_EQ(FileText(File()), zero);
}
