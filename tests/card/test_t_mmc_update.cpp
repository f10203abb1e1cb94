// The software update offer on update files of the card in slot 0 and of the download
// directory, signed with the OpenSSL command line: the trailer checks, the signature check on
// the unit's own copy, the two questions and their keys, the texts, and the hand-over of the
// verified copy (the end of the process replaced by a test hook).
#include <gtest/gtest.h>

#include <signal.h>
#include <string.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "card_fixture.h"
#include "h_database.h"
#include "h_memory.h"
#include "l_mbox.h"
#include "lsvc_fixture.h"
#include "model.h"
#include "t_mmc_nbr.h"
#include "t_mmc_update.h"
#include "t_startup.h"
#include "u_alarm.h"
#include "u_keyboard.h"
#include "u_update_verify.h"
#include "update_files.h"

namespace update_offer_test {

using namespace update_test;
namespace fs = std::filesystem;


const U32 kModel = MODEL_GANNET_7_GPS;

std::string ModelName()
{
  char name[UPDATE_MODEL_NAME_BYTES] = {};
  EXPECT_TRUE(T_MMC_bUpdateModelName(kModel, name));
  return name;
}

void SetU32(const char (&k)[5], U32 v) { H_DATABASE_bUpdateEverythingU32(FCC(k), v, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE); }

U32 U32Of(const char (&k)[5])
{
  U32 v = 0xDEAD;
  H_DATABASE_bFetchU32(FCC(k), &v, nullptr, nullptr);
  return v;
}

// What the hand-over left when the process would have ended.
struct HandOver {
  int status = -1;
  std::string named;
  Bytes bytes;
};
HandOver g_handOver;

void OnExit(int nStatus)
{
  g_handOver.status = nStatus;
  const Bytes named = ReadFile(card_test::Real("/tmp/up_fname.txt"));
  g_handOver.named.assign(named.begin(), named.end());
  g_handOver.bytes = g_handOver.named.empty() ? Bytes() : ReadFile(card_test::Real(g_handOver.named));
}

std::vector<std::string> Notes()
{
  std::vector<std::string> out;
  while (RTXCMSG* m = L_MBOX_Receive(M_ALARM)) {
    GENERIC_MESSAGE* g = (GENERIC_MESSAGE*)m;
    if (g->Cmd == CMD_ID_SET_ALARM) {
      const ALARM_SET_MESSAGE* s = (const ALARM_SET_MESSAGE*)g;
      out.push_back(s->pMessageString ? s->pMessageString : "");
    }
    H_MEMORY_vFree(g);
  }
  return out;
}

void Send(GENERIC_MESSAGE* g) { L_MBOX_Send(M_MMC, (RTXCMSG*)g, HIGH_PRIORITY, 0); }

void Key(U32 key, CURSOR_POSITION cursor = CURSOR_UP)
{
  MSG_KEY_CHANGE* k = (MSG_KEY_CHANGE*)H_MEMORY_pvCalloc(1, sizeof *k);
  k->header.Cmd = CMD_ID_KEY_CHANGE;
  k->key = key;
  k->state = KEY_DOWN;
  k->cursor = cursor;
  Send(&k->header);
}

class UpdateOffer : public ::testing::Test {
 protected:
  static void SetUpTestSuite()
  {
    card_test::FreshCards();
    L_MBOX_DefineSema(M_MMC, SEMA_MBOX_MMC);
    T_MMC_vSetUpdateExitForTest(OnExit);
  }
  static void TearDownTestSuite() { T_MMC_vSetUpdateExitForTest(nullptr); }
  void SetUp() override
  {
    card_test::FreshCards();
    fs::remove_all(card_test::Real("/usr/korvel/download"));
    fs::create_directories(card_test::Real("/usr/korvel/download"));
    fs::remove_all(card_test::Real("/tmp/korvel_update"));
    fs::remove(card_test::Real("/tmp/up_fname.txt"));
    SetU32("SMDL", kModel);
    SetU32("CCST", STATE_NORMAL_RUN);
    SetU32("CBMI", 0);
    H_DATABASE_bUpdateEverythingU32(FCC("TALR"), M_ALARM, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
    while (RTXCMSG* m = L_MBOX_Receive(M_MMC)) H_MEMORY_vDumpMail(m);
    Notes();
    T_MMC_vClearUpdateQueried();
    g_handOver = HandOver();
  }
  void TearDown() override
  {
    fs::remove_all(card_test::Real("/mnt/mmc0"));
    H_DATABASE_vDeleteEntry(FCC("TALR"));
  }

  // A signed update of this model with the version; body of n bytes.
  Bytes Update(U32 version, size_t n = 3000, const std::string& model = "")
  {
    Bytes body(n);
    for (size_t i = 0; i < n; i++) body[i] = (unsigned char)(i * 7 + version);
    return Signed(work.path(), body,
                  Trailer({"model=" + (model.empty() ? ModelName() : model), "version=" + std::to_string(version)}));
  }
  void OnCard(const std::string& name, const Bytes& b) { WriteFile(card_test::Real("/mnt/mmc0/" + name), b); }

  // The offer of the device runs in the card task; it has ended when this returns TRUE.
  void Start(int device)
  {
    ASSERT_EQ(lsvc_test::StartTask(MMCTASK, [device] { T_MMC_vUpdateFlash(device); }), 0);
    runs++;
  }
  bool Ended() { return lsvc_test::WaitFinished(MMCTASK, runs); }
  static bool Asks(REFLASH_STATUS e)
  {
    return test_support::Eventually([e] { return T_MMC_eReflashState() == e; });
  }
  // The second question is composed by the card task once it sees the first answered.
  static bool Says(const char* text)
  {
    return test_support::Eventually([text] { return strcmp(T_MMC_pcReflashMessage(), text) == 0; });
  }
  // Runs the offer to its end without a question.
  void Quietly(int device = 0)
  {
    Start(device);
    ASSERT_TRUE(Ended());
  }

  test_support::TempDir work{"ornax-update"};
  static inline int runs = 0;
};

TEST(UpdateTrailer, ModelVersionAndTheLookupsEdges)
{
  card_test::FreshCards();
  SetU32("SMDL", kModel);
  const std::string me = ModelName();
  EXPECT_EQ(me, "GANNET7");
  struct Case {
    std::vector<std::string> texts;
    bool model;
    U32 version;
  } cases[] = {
      {{"model=" + me, "version=2400"}, true, 2400},
      {{"version=12", "x=y", "model=all"}, true, 12},
      {{"model=ALL", "version=1"}, false, 1},
      {{"model=allx", "version=1"}, false, 1},
      {{"model=" + me + "x"}, false, 0},
      {{"model= " + me, "version=0099"}, true, 99},
      {{"version=abc", "version=5"}, false, 0},  // the first version text counts
      {{"model", "model=", "model=" + me}, true, 0},
      {{"version=4294967296"}, false, 0xFFFFFFFFu},
  };
  for (const Case& c : cases) {
    const Bytes t = Trailer(c.texts);
    EXPECT_EQ(T_MMC_bVerifyNewCodeModel(t.data(), (U32)t.size()), c.model ? TRUE : FALSE) << c.texts[0];
    EXPECT_EQ(T_MMC_u32FetchNewCodeVersion(t.data(), (U32)t.size()), c.version) << c.texts[0];
  }
  // no keys after an empty text; a leading NUL has none at all
  Bytes t = Trailer({"a=b", "", "model=all"});
  t[4] = 0;
  EXPECT_FALSE(T_MMC_bVerifyNewCodeModel(t.data(), (U32)t.size()));
  Bytes lead = Trailer({"model=all"});
  lead.insert(lead.begin(), 0);
  EXPECT_FALSE(T_MMC_bVerifyNewCodeModel(lead.data(), (U32)lead.size()));
  // a run without an empty text ends at the buffer's end, also in the middle of a text
  Bytes full(640, 'x');
  full[0] = 'v', full[100] = 0;
  const std::string tail = "version=77";
  memcpy(full.data() + 101, tail.data(), tail.size());
  EXPECT_EQ(T_MMC_u32FetchNewCodeVersion(full.data(), (U32)full.size()), 0u) << "runs to the end without a NUL";
  full[101 + tail.size()] = 0;
  EXPECT_EQ(T_MMC_u32FetchNewCodeVersion(full.data(), (U32)full.size()), 77u);
  char value[UPDATE_VALUE_BYTES];
  EXPECT_FALSE(U_UPDATE_bFindTrailerValue(full.data(), 105, "version", value)) << "cut inside the text";
  // at most 63 characters of a value
  const Bytes longValue = Trailer({"model=" + std::string(100, 'm')});
  ASSERT_TRUE(U_UPDATE_bFindTrailerValue(longValue.data(), (U32)longValue.size(), "model", value));
  EXPECT_EQ(std::string(value), std::string(63, 'm'));
  SetU32("SMDL", 0xFFFF);  // no model row
  const Bytes all = Trailer({"model=all"});
  EXPECT_FALSE(T_MMC_bVerifyNewCodeModel(all.data(), (U32)all.size()));
  EXPECT_EQ(T_MMC_u32CurrentVersionNumber(), 2320u);
}

TEST_F(UpdateOffer, ASignedNewerFileIsHandedOverAfterYesThenNoAsTheVerifiedCopy)
{
  const Bytes file = Update(2400, 5000);
  OnCard("UP.BIN", file);
  Start(0);
  ASSERT_TRUE(Asks(REFLASH_WAIT_FOR_FIRST_ACKNOWLEDGE));
  EXPECT_EQ(U32Of("CCST"), (U32)STATE_UPDATING_CODE);
  EXPECT_STREQ(T_MMC_pcReflashMessage(),
               "Replacing the software on this unit will restore the factory defaults.  Losing power during this "
               "process may corrupt the unit and require shipment to Veltrane Service which is not covered under the "
               "warranty.  Replace software version 2.320 with version 2.400?");
  // the card's file changes under the question: what is handed over is the checked copy
  Bytes altered = file;
  altered[10] ^= 0xFF;
  OnCard("UP.BIN", altered);
  Key(KEY_BIT_MARK);  // not an answer
  Key(KEY_BIT_CURSOR, CURSOR_EAST);
  ASSERT_TRUE(Asks(REFLASH_WAIT_FOR_SECOND_ACKNOWLEDGE));
  EXPECT_TRUE(Says("Abort software update to version 2.400")) << T_MMC_pcReflashMessage();
  Key(KEY_BIT_CURSOR, CURSOR_WEST);
  ASSERT_TRUE(Ended());
  EXPECT_EQ(g_handOver.status, 20);
  EXPECT_EQ(g_handOver.named, "/tmp/korvel_update/update.bin") << "no line end";
  EXPECT_TRUE(g_handOver.bytes == file) << "the copy holds the verified bytes";
  struct stat st;
  ASSERT_EQ(stat(card_test::Real("/tmp/korvel_update").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  BOOLEAN restore = FALSE;
  H_DATABASE_bFetchBoolean(FCC("SSRD"), &restore, nullptr, nullptr);
  EXPECT_TRUE(restore);
  EXPECT_TRUE(T_MMC_bUpdateQueried());
}

TEST_F(UpdateOffer, TheDownloadDirectoryHandsOverWithStatus30AndAnOlderFileAsksTheDowngrade)
{
  WriteFile(card_test::Real("/usr/korvel/download/update.bin"), Update(2100));
  Start(UPDATE_DOWNLOAD_DEVICE);
  ASSERT_TRUE(Asks(REFLASH_WAIT_FOR_FIRST_ACKNOWLEDGE));
  Key(KEY_BIT_CURSOR, CURSOR_EAST);
  ASSERT_TRUE(Asks(REFLASH_WAIT_FOR_SECOND_ACKNOWLEDGE));
  EXPECT_TRUE(Says("Abort replacing Software version 2.320 with older version 2.100")) << T_MMC_pcReflashMessage();
  Key(KEY_BIT_CURSOR, CURSOR_WEST);
  ASSERT_TRUE(Ended());
  EXPECT_EQ(g_handOver.status, 30);
}

// Each refused file: the note, no question, 'CCST' as it was, nothing handed over and no copy
// left behind.
TEST_F(UpdateOffer, AlteredUnsignedAndForeignFilesAreRefusedWithTheNote)
{
  const std::string other = OtherKey(work.path());
  // a key of another signer planted where the key file used to be read changes nothing
  fs::create_directories(card_test::Real("/usr/korvel/sbin"));
  ASSERT_EQ(system(("openssl pkey -in '" + other + "' -pubout -out '" + card_test::Real("/usr/korvel/sbin/PublicKey.key") +
                    "' 2>/dev/null")
                       .c_str()),
            0);
  const Bytes good = Update(2400);
  Bytes body = good, trailer = good, zeroed = good;
  body[100] ^= 1;
  trailer[good.size() - 600] ^= 1;  // inside the trailer texts' padding
  for (size_t i = good.size() - 128; i < good.size(); i++) zeroed[i] = 0;
  Bytes b(3000, 0x5A);
  const Bytes foreign = Signed(work.path(), b, Trailer({"model=" + ModelName(), "version=2400"}), other);
  for (const Bytes* f : std::vector<const Bytes*>{&body, &trailer, &zeroed, &foreign}) {
    OnCard("UP.BIN", *f);
    Quietly();
    EXPECT_EQ(Notes(), std::vector<std::string>{"Update File is Invalid"});
    EXPECT_EQ(U32Of("CCST"), (U32)STATE_NORMAL_RUN);
    EXPECT_EQ(g_handOver.status, -1);
    EXPECT_FALSE(fs::exists(card_test::Real("/tmp/up_fname.txt")));
    EXPECT_FALSE(fs::exists(card_test::Real("/tmp/korvel_update/update.bin")));
    EXPECT_FALSE(T_MMC_bUpdateQueried());
  }
  fs::remove(card_test::Real("/usr/korvel/sbin/PublicKey.key"));
}

// Skipped without a word: names that are no candidates, foreign models, no version, short files.
TEST_F(UpdateOffer, FilesNotMeantForThisUnitAreSkippedSilently)
{
  const Bytes good = Update(2400);
  OnCard("UPDATE.BIN.OLD", good);
  OnCard("UPDATEBIN", good);
  OnCard("OTHER.BIN", Update(2400, 3000, "OSPREY5"));
  OnCard("NOVER.BIN", Signed(work.path(), Bytes(10, 1), Trailer({"model=all"})));
  OnCard("ZERO.BIN", Signed(work.path(), Bytes(10, 1), Trailer({"model=all", "version=0"})));
  OnCard("NUL.BIN", Signed(work.path(), Bytes(10, 1), Trailer({"", "model=all", "version=2400"})));
  OnCard("SHORT.BIN", Bytes(good.end() - 639, good.end()));
  fs::create_directories(card_test::Real("/mnt/mmc0/DIR.BIN"));
  Quietly();
  EXPECT_TRUE(Notes().empty());
  EXPECT_FALSE(T_MMC_bUpdateQueried());
  EXPECT_EQ(g_handOver.status, -1);
}

TEST_F(UpdateOffer, TheSameVersionGivesTheNoUpdateNoteAnd640BytesAreAnEmptyBody)
{
  OnCard("SAME.BIN", Update(2320));
  Quietly();
  EXPECT_EQ(Notes(), std::vector<std::string>{
                         "Current software version 2.320, MMC/SD card version 2.320. No update required."});
  EXPECT_FALSE(T_MMC_bUpdateQueried());
  fs::remove(card_test::Real("/mnt/mmc0/SAME.BIN"));
  const Bytes empty = Update(2400, 0);
  ASSERT_EQ(empty.size(), 640u);
  OnCard("E.bin", empty);
  Start(0);
  ASSERT_TRUE(Asks(REFLASH_WAIT_FOR_FIRST_ACKNOWLEDGE)) << "verified like any other";
  Key(KEY_BIT_EXIT);
  ASSERT_TRUE(Ended());
}

// The installer's record of the update file it installed: that file is not offered again (the
// note names the installed version), a newer one is offered against it; a record that is not a
// number counts for nothing.
TEST_F(UpdateOffer, AFileTheInstallerRecordedIsNotOfferedAgain)
{
  const std::string record = card_test::Real("/usr/korvel/installed_update.txt");
  WriteFile(record, {'2', '4', '0', '0', '\n'});
  OnCard("UP.BIN", Update(2400));
  Quietly();
  EXPECT_EQ(Notes(), std::vector<std::string>{
                         "Current software version 2.400, MMC/SD card version 2.400. No update required."});
  EXPECT_FALSE(T_MMC_bUpdateQueried());
  EXPECT_EQ(g_handOver.status, -1);
  OnCard("UP.BIN", Update(2500));
  Start(0);
  ASSERT_TRUE(Asks(REFLASH_WAIT_FOR_FIRST_ACKNOWLEDGE));
  EXPECT_NE(std::string(T_MMC_pcReflashMessage()).find("Replace software version 2.400 with version 2.500?"), std::string::npos)
      << T_MMC_pcReflashMessage();
  Key(KEY_BIT_EXIT);
  ASSERT_TRUE(Ended());
  WriteFile(record, {'x'});
  EXPECT_EQ(T_MMC_u32InstalledVersionNumber(), 2320u);
  fs::remove(record);
  EXPECT_EQ(T_MMC_u32InstalledVersionNumber(), 2320u);
}

// EXIT, No at the first question and Yes at the second change nothing; the next valid file is
// offered then; a screen dump while a question is open is refused.
TEST_F(UpdateOffer, DeclinedQuestionsChangeNothingAndTheNextFileIsOffered)
{
  OnCard("A.BIN", Update(2400));
  OnCard("B.BIN", Update(2500));
  OnCard("C.BIN", Update(2600));
  SetU32("CCST", STATE_SIMULATION);
  Start(0);
  std::vector<std::string> offered;
  for (int answer = 0; answer < 3; answer++) {
    // the next question: asked, with a text not seen before
    ASSERT_TRUE(test_support::Eventually([&] {
      return T_MMC_eReflashState() == REFLASH_WAIT_FOR_FIRST_ACKNOWLEDGE &&
             (offered.empty() || offered.back() != T_MMC_pcReflashMessage());
    }));
    EXPECT_EQ(U32Of("CCST"), (U32)STATE_UPDATING_CODE);
    offered.push_back(T_MMC_pcReflashMessage());
    if (answer == 0) {
      MSG_GET_SCREEN_DUMP* d = (MSG_GET_SCREEN_DUMP*)H_MEMORY_pvCalloc(1, sizeof *d);
      d->header.Cmd = CMD_ID_SCREEN_DUMP;
      Send(&d->header);
      Key(KEY_BIT_EXIT);
    } else if (answer == 1) {
      Key(KEY_BIT_CURSOR, CURSOR_WEST);
    } else {
      Key(KEY_BIT_CURSOR, CURSOR_EAST);
      ASSERT_TRUE(Asks(REFLASH_WAIT_FOR_SECOND_ACKNOWLEDGE));
      Key(KEY_BIT_CURSOR, CURSOR_EAST);
    }
  }
  ASSERT_TRUE(Ended());
  ASSERT_EQ(offered.size(), 3u);
  for (const char* v : {"2.400?", "2.500?", "2.600?"})
    EXPECT_EQ(std::count_if(offered.begin(), offered.end(), [&](const std::string& o) { return o.find(v) != std::string::npos; }), 1)
        << v;
  EXPECT_EQ(T_MMC_eReflashState(), REFLASH_ABORT);
  EXPECT_EQ(U32Of("CCST"), (U32)STATE_SIMULATION);
  EXPECT_EQ(g_handOver.status, -1);
  EXPECT_FALSE(fs::exists(card_test::Real("/tmp/up_fname.txt")));
  EXPECT_FALSE(fs::exists(card_test::Real("/mnt/mmc0/SNAPSHOT"))) << "no snapshot while a question is open";
  EXPECT_TRUE(T_MMC_bUpdateQueried());
}

TEST_F(UpdateOffer, ACardRemountedForBluetoothIsAskedNothing)
{
  OnCard("UP.BIN", Update(2400));
  SetU32("CBMI", 1);
  Quietly();
  EXPECT_EQ(U32Of("CCST"), (U32)STATE_NORMAL_RUN);
  EXPECT_TRUE(T_MMC_bUpdateQueried());
  EXPECT_EQ(g_handOver.status, -1);
}

// A genuine signature may begin with 0: it is verified like any other.
TEST_F(UpdateOffer, AGenuineSignatureBeginningWithZeroIsAccepted)
{
  Bytes file;
  for (U32 seed = 0; seed < 4000 && file.empty(); seed++) {
    Bytes body(64);
    for (size_t i = 0; i < body.size(); i++) body[i] = (unsigned char)(seed >> (8 * (i % 4)));
    const Bytes f = Signed(work.path(), body, Trailer({"model=all", "version=2400"}));
    if (f[f.size() - 128] == 0) file = f;
  }
  ASSERT_FALSE(file.empty()) << "no signature beginning with 0 in 4000 tries";
  OnCard("Z.BIN", file);
  Start(0);
  ASSERT_TRUE(Asks(REFLASH_WAIT_FOR_FIRST_ACKNOWLEDGE));
  Key(KEY_BIT_EXIT);
  ASSERT_TRUE(Ended());
  EXPECT_TRUE(Notes().empty());
}

// No room for the copy (the file size limit stands in for a full store): skipped with a note
// that says why.
TEST_F(UpdateOffer, NoRoomForTheCopySkipsTheFileWithANote)
{
  OnCard("BIG.BIN", Update(2400, 200000));
  struct rlimit old;
  getrlimit(RLIMIT_FSIZE, &old);
  void (*previous)(int) = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = 65536;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  Start(0);
  const bool ended = Ended();
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, previous);
  ASSERT_TRUE(ended);
  EXPECT_EQ(Notes(), std::vector<std::string>{"Not enough room in the unit to check the update file"});
  EXPECT_FALSE(T_MMC_bUpdateQueried());
  EXPECT_EQ(g_handOver.status, -1);
  EXPECT_FALSE(fs::exists(card_test::Real("/tmp/korvel_update/update.bin")));
}

// The hand-over file cannot be written: the dialogue ends as an abort, the defaults untouched.
TEST_F(UpdateOffer, AHandOverFileThatCannotBeWrittenAbortsBeforeTheDefaults)
{
  H_DATABASE_bUpdateEverythingBoolean(FCC("SSRD"), FALSE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  fs::create_directories(card_test::Real("/tmp/up_fname.txt.new/x"));  // the new name is taken by a directory
  OnCard("UP.BIN", Update(2400));
  Start(0);
  ASSERT_TRUE(Asks(REFLASH_WAIT_FOR_FIRST_ACKNOWLEDGE));
  Key(KEY_BIT_CURSOR, CURSOR_EAST);
  ASSERT_TRUE(Asks(REFLASH_WAIT_FOR_SECOND_ACKNOWLEDGE));
  Key(KEY_BIT_CURSOR, CURSOR_WEST);
  ASSERT_TRUE(Ended());
  fs::remove_all(card_test::Real("/tmp/up_fname.txt.new"));
  EXPECT_EQ(g_handOver.status, -1);
  EXPECT_EQ(T_MMC_eReflashState(), REFLASH_ABORT);
  EXPECT_FALSE(fs::exists(card_test::Real("/tmp/up_fname.txt")));
  BOOLEAN restore = TRUE;
  H_DATABASE_bFetchBoolean(FCC("SSRD"), &restore, nullptr, nullptr);
  EXPECT_FALSE(restore);
  EXPECT_EQ(U32Of("CCST"), (U32)STATE_NORMAL_RUN);
}

}  // namespace update_offer_test
