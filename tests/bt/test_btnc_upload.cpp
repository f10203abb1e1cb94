// File uploads from the phone app over the app serial-port server: the test is the Android
// phone's app; it announces files with "upload_file" (and products with "upload_product"), sends
// their bytes in 4108-byte chunks and reads the replies. Digests and packed files come from
// Python's hashlib and gzip and from sha1sum; the cards are a table of free space installed at
// the card seam.
#include <sys/stat.h>

#include <map>
#include <mutex>

#include "btnc_app_fixture.h"
#include "card_tree.h"
#include "l_sema.h"
#include "t_btnc_int.h"
#include "t_mmc_storage.h"
#include "t_startup_bt_seam.h"
#include "test_wait.h"
#include "u_btnc_upload.h"
#include "u_chart_generic.h"
#include "u_chart_generic_catalogue.h"

using namespace bt_test;
using test_support::Eventually;

namespace btnc_upload {

// The cards: free kB per slot, what was moved onto them, the card of chart downloads, and the
// takeovers at the second mount point (as on the host, a link to the slot's files).
U32 g_freeKB[2] = {0, 0};
std::string g_moved;
bool g_moveFails = false;  // the card refuses the move (full since the request)
bool g_stranded = false;   // the download directory held the card's file name during the move
// written by the upload's task, read by the test: under a lock
std::mutex g_takeoversLock;
std::string g_takeovers;
std::string Takeovers()
{
  std::lock_guard<std::mutex> g(g_takeoversLock);
  return g_takeovers;
}
void ClearTakeovers()
{
  std::lock_guard<std::mutex> g(g_takeoversLock);
  g_takeovers.clear();
}
S32 g_plotvault = -1;
const MMC_STORAGE_CALLS kCards = [] {
  MMC_STORAGE_CALLS c = {};
  c.pfnPlotvaultDevice = [] { return g_plotvault; };
  c.pfnMountVFAT = [](int device, BOOLEAN) -> BOOLEAN {
    {
      std::lock_guard<std::mutex> g(g_takeoversLock);
      g_takeovers += "mount " + std::to_string(device) + ";";
    }
    const std::string ext = HP_Path("/mnt/mmc_ext4");
    rmdir(ext.c_str());
    return symlink(HP_Path(device == 0 ? "/mnt/mmc0" : "/mnt/mmc1").c_str(), ext.c_str()) == 0 ? TRUE : FALSE;
  };
  c.pfnUnmountVFAT = [](int device) {
    unlink(HP_Path("/mnt/mmc_ext4").c_str());
    std::lock_guard<std::mutex> g(g_takeoversLock);
    g_takeovers += "unmount " + std::to_string(device) + ";";
  };
  c.pfnGetVolumeInfoFromDeviceIndex = [](int n, VOL_INFO* info) -> BOOLEAN {
    *info = VOL_INFO{512, 8000000, g_freeKB[n & 1]};
    return TRUE;
  };
  c.pfnRemountForBT = [](const char* dir, const char* file, int device, BOOLEAN software, BOOLEAN* moved,
                         const char* cardName) {
    g_moved = std::string(dir) + file + " " + std::to_string(device) + (software ? " software" : "") +
              (cardName ? std::string(" as ") + cardName : "");
    // what a cut during the move would leave in the download directory: the file under its
    // name on the card
    g_stranded = access(HP_Path((std::string(dir) + (cardName ? cardName : file)).c_str()).c_str(), F_OK) == 0;
    *moved = g_moveFails ? FALSE : TRUE;
  };
  return c;
}();

// python3 -c code with the arguments; its standard output without the last line end.
std::string Python(const std::string& code, const std::vector<std::string>& args = {})
{
  std::string cmd = "python3 -c \"" + code + "\"";
  for (const std::string& a : args) cmd += " '" + a + "'";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[4096];
  size_t n;
  while (p && (n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  if (p) pclose(p);
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

std::string HashlibSha1(const std::string& path)
{
  return Python("import hashlib,sys; print(hashlib.sha1(open(sys.argv[1],'rb').read()).hexdigest())", {path});
}

std::string Sha1sum(const std::string& path)
{
  FILE* p = popen(("sha1sum '" + path + "'").c_str(), "r");
  char buf[128] = {};
  if (p) {
    if (fgets(buf, sizeof buf, p) == nullptr) buf[0] = 0;
    pclose(p);
  }
  return std::string(buf, strcspn(buf, " "));
}

std::string Bytes(size_t n, unsigned seed)
{
  std::string s(n, 0);
  for (size_t i = 0; i < n; ++i) s[i] = (char)((i * 131 + seed * 7 + (i >> 8)) & 0xFF);
  return s;
}

U32 Item(FOURCHARID id)
{
  U32 v = 0;
  BOOLEAN valid = FALSE;
  H_DATABASE_bFetchU32(id, &v, &valid, nullptr);
  return valid ? v : 0;
}

F32 Percent()
{
  F32 v = -1;
  BOOLEAN valid = FALSE;
  H_DATABASE_bFetchFloat(FCC("DLPC"), &v, &valid, nullptr);
  return v;
}

const std::string kDownload = "/usr/korvel/download/";

class BtncUpload : public BtncJson {
 protected:
  void SetUp() override
  {
    T_MMC_vInstallStorageCalls(&kCards);
    for (FOURCHARID id : {FCC("DLTF"), FCC("DLUA"), FCC("DLIP"), FCC("DCIP"), FCC("CSD0"), FCC("CSD1")})
      H_DATABASE_bUpdateValueBoolean(id, FALSE, 2);
    H_DATABASE_bUpdateValueU32(FCC("CBMI"), 0, 2);
    T_BTNC_pGetProductUpload()->bCreatedPath = FALSE;
    BtncJson::SetUp();
  }
  void TearDown() override
  {
    BtncJson::TearDown();
    T_BTNC_vStopPacketTimer();
    L_SEMA_SetPending(SEMA_PACKET_TIMER);
    T_BTNC_vInitUploadControl();
    g_btnc.bFileXferStarted = false;
    g_btnc.bBTDownloadInProgress = false;
    T_BTNC_pGetProductUpload()->bCreatedPath = FALSE;
    T_MMC_vInstallStorageCalls(nullptr);
  }
  std::string Board(const std::string& path) { return HP_Path(path.c_str()); }
  // An upload_file request of seven members.
  static std::string Request(const std::string& file, const std::string& sha1, long xferSize, long fileSize,
                             const std::string& storage = "internal", const std::string& type = "software_update",
                             const std::string& compression = "none")
  {
    return "{\"request_type\":\"upload_file\",\"id\":\"f-1\",\"storage_name\":\"" + storage + "\",\"type\":\"" + type +
           "\",\"file\":\"" + file + "\",\"file_info\":{\"size\":" + std::to_string(fileSize) +
           ",\"compression_format\":\"" + compression + "\",\"timeout\":5000},\"transfer_info\":{\"sha1\":\"" + sha1 +
           "\",\"size\":" + std::to_string(xferSize) + ",\"model\":\"Ornax 9\"}}" + kNul;
  }
  // Sends the bytes in chunks of 4108 as the phone does.
  void SendFile(const std::string& bytes)
  {
    for (size_t at = 0; at < bytes.size(); at += 4108) Send(bytes.substr(at, 4108));
  }
  std::string Ask(const std::string& request)
  {
    Send(request);
    return PythonView(Reply());
  }
};

}  // namespace btnc_upload

using namespace btnc_upload;

TEST_F(BtncUpload, BadRequestsAreRefusedBeforeAnyByteIsTaken)
{
  const std::string seven = Request("ORNAX.bin", std::string(40, 'a'), 10, 10);
  const std::string body = seven.substr(0, seven.size() - 2);  // without "}" and NUL
  struct Case {
    std::string request;
    const char* message;
  } cases[] = {
      {body + ",\"extra\":\"x\"}" + kNul, "invalid_request"},  // eight members
      {"{\"request_type\":\"upload_file\",\"id\":\"f-1\",\"storage_name\":\"internal\",\"type\":\"software_update\","
       "\"file\":\"a.bin\",\"timeout\":5000}" + kNul,
       "invalid_request"},  // six
      {"{\"request_type\":\"upload_file\",\"id\":\"f-1\",\"storage_name\":\"internal\",\"type\":\"software_update\","
       "\"file\":\"a.bin\",\"timeout\":5000,\"transfer_info\":{\"sha1\":\"ab\",\"size\":3}}" + kNul,
       "invalid_request"},  // transfer_info with two
      {Request("", "ab", 10, 10), "invalid_request"},
      {Request(".", "ab", 10, 10), "invalid_request"},
      {Request("x/..", "ab", 10, 10), "invalid_request"},
      {Request("a/", "ab", 10, 10), "invalid_request"},
      {Request("a.bin", "ab", -1, 10), "invalid_request"},
      {Request("a.bin", "ab", 10, -5), "invalid_request"},
      {std::regex_replace(seven, std::regex("\"timeout\":5000"), "\"timeout\":0"), "invalid_request"},
      {std::regex_replace(seven, std::regex("\"timeout\":5000"), "\"timeout\":5.5"), "invalid_request"},
      {std::regex_replace(seven, std::regex("\"timeout\":5000"), "\"other\":true"), "invalid_request"},
      {Request("Lake/a/map.dat", "ab", 10, 10, "internal", "map"), "internal_problem"},  // no product announced
      {Request("a.bin", "ab", 10, 10, "sdcard2"), "insufficient_free_space"},  // no card in slot 1
  };
  for (const auto& c : cases)
    EXPECT_EQ(Ask(c.request), std::string("apiver='1.1' id='f-1' message='") + c.message + "'") << c.request;
  EXPECT_FALSE(T_BTNC_bFileXferStarted());
  EXPECT_FALSE(Exists(Board(kDownload + "a.bin.xfr")));
}

TEST_F(BtncUpload, AMegabyteNeedsMoreThan1025KBFree)
{
  H_DATABASE_bUpdateValueBoolean(FCC("CSD0"), TRUE, 2);
  g_freeKB[0] = 1025;
  EXPECT_EQ(Ask(Request("big.bin", std::string(40, 'a'), 1048576, 1048576, "sdcard1")),
            "apiver='1.1' id='f-1' message='insufficient_free_space'");
  g_freeKB[0] = 1026;
  EXPECT_EQ(Ask(Request("big.bin", std::string(40, 'a'), 1048576, 1048576, "sdcard1")),
            "apiver='1.1' id='f-1' message='ready_for_upload'");
  EXPECT_EQ(T_BTNC_s32SoftwareUpdateStorageDevice(), 0);
  EXPECT_EQ(T_STARTUP_s32BtSoftwareStorage(), 0) << "as the status page and the card code read it";
}

TEST_F(BtncUpload, ASoftwareUpdateArrivesChecksAndIsAnnounced)
{
  const std::string data = Bytes(50000, 1), staged = Root() + "/tmp/staged.bin";
  WriteFile(staged, data);
  const std::string sha1 = HashlibSha1(staged);
  ASSERT_EQ(sha1, Sha1sum(staged));
  ASSERT_EQ(sha1.size(), 40u);
  unlink(Board(kDownload + "ORNAX_9.bin").c_str());

  EXPECT_EQ(Ask(Request("some/dir/ORNAX_9.bin", sha1, (long)data.size(), (long)data.size())),
            "apiver='1.1' id='f-1' message='ready_for_upload'");
  EXPECT_EQ(ReadFile(Board(kDownload + "update.txt")), kDownload + "ORNAX_9.bin");
  EXPECT_TRUE(T_BTNC_bFileXferStarted());
  SendFile(data);
  EXPECT_EQ(PythonView(Reply()), "apiver='1.1' id='f-1' message='upload_complete'");
  EXPECT_EQ(ReadFile(Board(kDownload + "ORNAX_9.bin")), data);
  EXPECT_FALSE(Exists(Board(kDownload + "ORNAX_9.bin.xfr")));
  EXPECT_EQ(Item(FCC("DLUA")), 1u);
  EXPECT_EQ(Item(FCC("DLTF")), 0u);
  EXPECT_FLOAT_EQ(Percent(), 100.0f);
  EXPECT_FALSE(T_BTNC_bFileXferStarted()) << "the next chunk is a request again";
  EXPECT_EQ(T_STARTUP_pcBtSoftwareModel(), std::string("Ornax 9"));
  EXPECT_EQ(Ask(Request("ORNAX_9.bin", sha1, (long)data.size(), (long)data.size())),
            "apiver='1.1' id='f-1' message='file_exists'");
  unlink(Board(kDownload + "ORNAX_9.bin").c_str());
}

TEST_F(BtncUpload, AnUpperCaseOrWrongDigestNeverCompletes)
{
  const std::string data = Bytes(9000, 2), staged = Root() + "/tmp/staged2.bin";
  WriteFile(staged, data);
  std::string upper = HashlibSha1(staged);
  for (char& ch : upper) ch = (char)toupper((unsigned char)ch);
  EXPECT_EQ(Ask(Request("up.bin", upper, (long)data.size(), (long)data.size())),
            "apiver='1.1' id='f-1' message='ready_for_upload'");
  SendFile(data);
  EXPECT_EQ(PythonView(Reply()), "apiver='1.1' id='f-1' message='upload_failed'");
  EXPECT_EQ(Item(FCC("DLTF")), 1u);
  EXPECT_FALSE(Exists(Board(kDownload + "up.bin.xfr")));
  EXPECT_FALSE(Exists(Board(kDownload + "up.bin")));

  // a transfer file as long as announced whose digest does not match: deleted, sent again
  WriteFile(Board(kDownload + "up.bin.xfr"), data);
  EXPECT_EQ(Ask(Request("up.bin", std::string(40, 'b'), (long)data.size(), (long)data.size())),
            "apiver='1.1' id='f-1' message='ready_for_upload'");
  EXPECT_FALSE(Exists(Board(kDownload + "up.bin.xfr")));
}

TEST_F(BtncUpload, APartialFileResumesAndAStallEndsTheTransfer)
{
  const std::string data = Bytes(1000, 3), staged = Root() + "/tmp/staged3.bin";
  WriteFile(staged, data);
  const std::string sha1 = HashlibSha1(staged);
  WriteFile(Board(kDownload + "part.bin.xfr"), data.substr(0, 300));
  EXPECT_EQ(Ask(Request("part.bin", sha1, 1000, 1000)),
            "apiver='1.1' id='f-1' message='resume_upload' resume_size=300");
  Send(data.substr(300, 200));
  // the phone stops: the packet timer runs out (5 s), and the task ends the transfer
  EXPECT_EQ(L_SEMA_WaitTicks(SEMA_PACKET_TIMER, 20000), 0) << "the packet timer signalled";
  T_BTNC_vCloseEASession(1);
  EXPECT_EQ(Item(FCC("DLTF")), 1u);
  EXPECT_FALSE(T_BTNC_bFileXferStarted());

  EXPECT_EQ(Ask(Request("part.bin", sha1, 1000, 1000)),
            "apiver='1.1' id='f-1' message='resume_upload' resume_size=500");
  Send(data.substr(500));
  EXPECT_EQ(PythonView(Reply()), "apiver='1.1' id='f-1' message='upload_complete'");
  EXPECT_EQ(ReadFile(Board(kDownload + "part.bin")), data);
  unlink(Board(kDownload + "part.bin").c_str());

  // a transfer file longer than announced is dropped and the file sent whole
  WriteFile(Board(kDownload + "part.bin.xfr"), data + "more");
  EXPECT_EQ(Ask(Request("part.bin", sha1, 1000, 1000)), "apiver='1.1' id='f-1' message='ready_for_upload'");
  EXPECT_FALSE(Exists(Board(kDownload + "part.bin.xfr")));
}

TEST_F(BtncUpload, ASoftwareUpdateForACardIsMovedOntoIt)
{
  H_DATABASE_bUpdateValueBoolean(FCC("CSD1"), TRUE, 2);
  g_freeKB[1] = 100000;
  const std::string data = Bytes(5000, 4), staged = Root() + "/tmp/staged4.bin";
  WriteFile(staged, data);
  EXPECT_EQ(Ask(Request("remote.bin", HashlibSha1(staged), 5000, 5000, "sdcard2")),
            "apiver='1.1' id='f-1' message='ready_for_upload'");
  EXPECT_EQ(T_BTNC_s32SoftwareUpdateStorageDevice(), 1);
  SendFile(data);
  EXPECT_EQ(PythonView(Reply()), "apiver='1.1' id='f-1' message='upload_complete'");
  EXPECT_EQ(g_moved, kDownload + "remote.bin.xfr 1 software as remote.bin");
  EXPECT_FALSE(g_stranded) << "a cut before the move would leave it to pass for this unit's update";
  EXPECT_FALSE(Exists(Board(kDownload + "remote.bin")));
  EXPECT_EQ(Item(FCC("DLUA")), 0u) << "only an internal update is ready here";
  EXPECT_EQ(T_BTNC_s32SoftwareUpdateStorageDevice(), -1);
  unlink(Board(kDownload + "remote.bin.xfr").c_str());  // the card stand-in moves nothing

  T_BTNC_vHandleTransferFailed();
  EXPECT_EQ(PythonView(Reply()), "apiver='1.1' id='f-1' message='card_ejected'");
}

// The card filled between the request and the bytes: the move fails, the reply says so, and the
// file is kept whole under its transfer name, so that the request after room was made only moves
// it. A cut copy or a folder of the file's name on the card is not taken for the file.
TEST_F(BtncUpload, ASoftwareUpdateItsCardCannotTakeIsReportedAndKeptForTheNextRequest)
{
  H_DATABASE_bUpdateValueBoolean(FCC("CSD1"), TRUE, 2);
  g_freeKB[1] = 100000;
  const std::string data = Bytes(5000, 5), staged = Root() + "/tmp/staged5.bin";
  WriteFile(staged, data);
  const std::string request = Request("remote.bin", HashlibSha1(staged), 5000, 5000, "sdcard2");
  card_tree::Clear("/mnt/mmc1");
  WriteFile(Board("/mnt/mmc1/remote.bin"), "");  // what a full card kept of an earlier move
  EXPECT_EQ(Ask(request), "apiver='1.1' id='f-1' message='ready_for_upload'") << "a cut copy is not the file";
  g_moveFails = true;
  SendFile(data);
  EXPECT_EQ(PythonView(Reply()), "apiver='1.1' id='f-1' message='upload_failed'");
  g_moveFails = false;
  EXPECT_EQ(g_moved, kDownload + "remote.bin.xfr 1 software as remote.bin");
  EXPECT_EQ(ReadFile(Board(kDownload + "remote.bin.xfr")), data) << "kept whole";
  EXPECT_FALSE(Exists(Board(kDownload + "remote.bin"))) << "not left to pass for this unit's update";
  EXPECT_EQ(Item(FCC("DLTF")), 1u);
  EXPECT_EQ(Item(FCC("DLIP")), 0u) << "the download is over";
  EXPECT_FALSE(g_btnc.bBTDownloadInProgress.load());
  EXPECT_EQ(T_BTNC_s32SoftwareUpdateStorageDevice(), -1);

  // room made: the next request finds the file whole and moves it; the reply is the head alone
  g_moved.clear();
  EXPECT_EQ(Ask(request), "apiver='1.1' id='f-1'");
  EXPECT_EQ(g_moved, kDownload + "remote.bin.xfr 1 software as remote.bin");
  EXPECT_FALSE(T_BTNC_bFileXferStarted());
  unlink(Board(kDownload + "remote.bin.xfr").c_str());

  // a folder of the file's name on the card is not the file either
  unlink(Board("/mnt/mmc1/remote.bin").c_str());
  ASSERT_EQ(mkdir(Board("/mnt/mmc1/remote.bin").c_str(), 0755), 0);
  EXPECT_EQ(Ask(request), "apiver='1.1' id='f-1' message='ready_for_upload'");
  rmdir(Board("/mnt/mmc1/remote.bin").c_str());
}

// A storage name that is neither "internal" nor a card (the download area): the file is taken
// into the download directory, refused at its end, and nothing of it stays there.
TEST_F(BtncUpload, ASoftwareUpdateForAStorageThatIsNoCardLeavesNothing)
{
  const std::string data = Bytes(6000, 6), staged = Root() + "/tmp/staged6.bin";
  WriteFile(staged, data);
  g_moved.clear();
  unlink(Board(kDownload + "update.txt").c_str());
  EXPECT_EQ(Ask(Request("ORNAX_UNIT.bin", HashlibSha1(staged), 6000, 6000, "download")),
            "apiver='1.1' id='f-1' message='ready_for_upload'");
  EXPECT_FALSE(Exists(Board(kDownload + "update.txt"))) << "no update of this unit's named";
  SendFile(data);
  EXPECT_EQ(PythonView(Reply()), "apiver='1.1' id='f-1' message='upload_failed'");
  EXPECT_FALSE(Exists(Board(kDownload + "ORNAX_UNIT.bin.xfr")));
  EXPECT_FALSE(Exists(Board(kDownload + "ORNAX_UNIT.bin")));
  EXPECT_EQ(g_moved, "") << "no card to move it onto";
  EXPECT_EQ(Item(FCC("DLUA")), 0u);
  EXPECT_FALSE(g_btnc.bBTDownloadInProgress.load());
}

TEST_F(BtncUpload, AGzipProductFileEndsUnpackedAndCountsTheBytesSent)
{
  const std::string original = Bytes(30000, 5), plain = Root() + "/tmp/map.dat", packed = plain + ".gz";
  WriteFile(plain, original);
  Python("import gzip,sys; open(sys.argv[2],'wb').write(gzip.compress(open(sys.argv[1],'rb').read()))", {plain, packed});
  const std::string gz = ReadFile(packed);
  ASSERT_GT(gz.size(), 10u);
  const std::string announce = "{\"request_type\":\"upload_product\",\"id\":\"p1\",\"device_id\":\"dev\",\"product_id\":\"p7\","
                               "\"files\":[{\"file\":\"Lake/area/map.dat\",\"size\":30000},"
                               "{\"file\":\"Lake/area/setup.bin\",\"size\":4}]}" + kNul;
  EXPECT_EQ(Ask(announce), "apiver='1.1' id='p1' message='ready_for_product_upload'");
  const std::string dir = kDownload + "Lake/";
  EXPECT_EQ(Ask(Request("Lake/area/map.dat", HashlibSha1(packed), (long)gz.size(), 30000, "internal", "map", "gzip")),
            "apiver='1.1' id='f-1' message='ready_for_upload'");
  EXPECT_EQ(T_BTNC_pGetProductUpload()->u32TotalBytes, gz.size() + 4) << "the packed size counts";
  SendFile(gz);
  EXPECT_EQ(PythonView(Reply()), "apiver='1.1' id='f-1' message='upload_complete'");
  EXPECT_EQ(ReadFile(Board(dir + "map.dat")), original);
  EXPECT_FALSE(Exists(Board(dir + "map.xfr")));
  EXPECT_FALSE(Exists(Board(dir + "map.gz")));
  EXPECT_NEAR(Percent(), 100.0 * gz.size() / (gz.size() + 4), 0.01);
  EXPECT_NE(PythonView([&] {
              Send("{\"request_type\":\"product_list\",\"id\":\"l\",\"device_id\":\"dev\"}" + kNul);
              return Reply();
            }())
                .find("'message': 'partial_transfer'"),
            std::string::npos)
      << "the product is not complete yet";

  // packed bytes that are not gzip: the failure is told, never "upload_complete"
  const std::string junk = "not gzip at all";
  WriteFile(Root() + "/tmp/junk", junk);
  EXPECT_EQ(Ask(Request("Lake/area/other.dat", HashlibSha1(Root() + "/tmp/junk"), (long)junk.size(), 99, "internal", "map",
                        "gzip")),
            "apiver='1.1' id='f-1' message='ready_for_upload'");
  Send(junk);
  EXPECT_EQ(PythonView(Reply()), "apiver='1.1' id='f-1' message='upload_failed'");
  EXPECT_EQ(Item(FCC("DLTF")), 1u);
  EXPECT_FALSE(Exists(Board(dir + "other.dat")));

  // the product's last file: complete, the product no longer partial
  // the chart code reloads the cards when asked and says so in 'CLMR'
  std::atomic<bool> stop{false};
  std::thread charts([&] {
    while (!stop) {
      if (Item(FCC("CLMR")) == 0) H_DATABASE_bUpdateValueBoolean(FCC("CLMR"), TRUE, 2);
      usleep(5000);
    }
  });
  WriteFile(Root() + "/tmp/setup.bin", "abcd");
  EXPECT_EQ(Ask(Request("Lake/area/setup.bin", HashlibSha1(Root() + "/tmp/setup.bin"), 4, 4, "internal", "map")),
            "apiver='1.1' id='f-1' message='ready_for_upload'");
  Send("abcd");
  EXPECT_EQ(PythonView(Reply()), "apiver='1.1' id='f-1' message='upload_complete'");
  stop = true;
  charts.join();
  EXPECT_EQ(ReadFile(Board(dir + "setup.bin")), "abcd");
  EXPECT_FALSE(Exists(Board(dir + "partial.txt")));
  EXPECT_FALSE(T_BTNC_pGetProductUpload()->bCreatedPath);
  EXPECT_FLOAT_EQ(Percent(), 100.0f);
}

// The product's chart layer on the card of chart downloads: when its last file came the card is
// taken over, the product's files renamed away and back there, the card given back; the product
// list gives the layer's version.
TEST_F(BtncUpload, AFinishedProductIsRenewedOnItsCardAndListedWithItsLayersVersion)
{
  card_tree::Clear("/mnt/mmc0");
  card_tree::Meta meta;
  meta.layerId = "p9";
  meta.version = "V25";
  card_tree::Layer("/mnt/mmc0/Delvora", meta);
  BOOLEAN cs0 = FALSE, cs1 = FALSE, ss0 = FALSE, ss1 = FALSE;
  U_CHART_GENERIC_vSetupPlotvault(TRUE, FALSE, &cs0, &cs1, &ss0, &ss1);
  ASSERT_EQ(U_CHART_GENERIC_s32GetIndexFromProductLayerID("p9"), 0);
  // the card's names ignore case: the product's directory is the layer's, its last file to come
  unlink(HP_Path("/mnt/mmc0/Delvora/tvalemap/setup.bin").c_str());
  g_plotvault = 0;
  ClearTakeovers();
  const auto announce = [&](const std::string& product, const std::string& files) {
    return Ask("{\"request_type\":\"upload_product\",\"id\":\"p1\",\"device_id\":\"card-dev\",\"product_id\":\"" + product +
               "\",\"files\":[" + files + "]}" + kNul);
  };
  // one file of the product, staged and sent; the chart code answers a reload in 'CLMR'
  const auto deliver = [&](const std::string& name, const std::string& bytes) {
    WriteFile(Root() + "/tmp/" + name, bytes);
    const std::string ready = Ask(Request("Delvora/TvaleMap/area/" + name, HashlibSha1(Root() + "/tmp/" + name),
                                          (long)bytes.size(), (long)bytes.size(), "internal", "map"));
    if (ready != "apiver='1.1' id='f-1' message='ready_for_upload'") return ready;
    std::atomic<bool> stop{false};
    std::thread charts([&] {
      while (!stop) {
        if (Item(FCC("CLMR")) == 0) H_DATABASE_bUpdateValueBoolean(FCC("CLMR"), TRUE, 2);
        usleep(5000);
      }
    });
    SendFile(bytes);
    const std::string done = PythonView(Reply());
    stop = true;
    charts.join();
    return done;
  };
  const std::string complete = "apiver='1.1' id='f-1' message='upload_complete'";
  EXPECT_EQ(announce("p9", "{\"file\":\"Delvora/TvaleMap/area/dv.dat\",\"size\":3000},"
                           "{\"file\":\"Delvora/TvaleMap/area/setup.bin\",\"size\":4}"),
            "apiver='1.1' id='p1' message='ready_for_product_upload'");
  const std::string dir = "/mnt/mmc0/Delvora/TvaleMap/", data = Bytes(3000, 9);
  EXPECT_EQ(deliver("dv.dat", data), complete);
  struct stat before = {};
  ASSERT_EQ(stat(Board(dir + "dv.dat").c_str(), &before), 0);
  EXPECT_EQ(Takeovers(), "") << "only a finished product";
  usleep(20000);  // the renaming must show in the file's change time
  EXPECT_EQ(deliver("setup.bin", "abcd"), complete);
  // the card is let go after the reply, once the box has stood
  EXPECT_TRUE(test_support::Eventually([] { return Takeovers() == "mount 0;unmount 0;"; })) << Takeovers();
  EXPECT_FALSE(Exists(HP_Path("/mnt/mmc_ext4"))) << "the card is given back";
  EXPECT_EQ(ReadFile(Board(dir + "dv.dat")), data);
  EXPECT_EQ(ReadFile(Board(dir + "setup.bin")), "abcd");
  EXPECT_FALSE(Exists(Board(dir + "dv.dat.tmp")));
  EXPECT_FALSE(Exists(Board(dir + "setup.bin.tmp")));
  struct stat after = {};
  ASSERT_EQ(stat(Board(dir + "dv.dat").c_str(), &after), 0);
  EXPECT_TRUE(after.st_ctim.tv_sec != before.st_ctim.tv_sec || after.st_ctim.tv_nsec != before.st_ctim.tv_nsec)
      << "renamed on the card";
  Send("{\"request_type\":\"product_list\",\"id\":\"l\",\"device_id\":\"card-dev\"}" + kNul);
  EXPECT_EQ(PythonView(Reply()),
            "apiver='1.1' id='l' message='product_list' device_id='card-dev' products=[{'product_id': 'p9', 'version': '2.5'}]");

  // a product the chart-selection lists do not hold takes no card over
  ClearTakeovers();
  unlink(Board(dir + "setup.bin").c_str());
  EXPECT_EQ(announce("other", "{\"file\":\"Delvora/TvaleMap/area/setup.bin\",\"size\":4}"),
            "apiver='1.1' id='p1' message='ready_for_product_upload'");
  EXPECT_EQ(deliver("setup.bin", "abcd"), complete);
  EXPECT_EQ(Takeovers(), "");

  g_plotvault = -1;
  U_CHART_GENERIC_vResetForTest();
  card_tree::Clear("/mnt/mmc0");
  unlink(HP_Path(BTNC_PRODUCT_RECORDS).c_str());
}

TEST(BtncDigest, AgreesWithSha1sum)
{
  Root();
  // the published vectors: "abc" and a million "a"
  const std::pair<std::string, const char*> vectors[] = {{"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
                                                         {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"}};
  for (const auto& [bytes, sum] : vectors) {
    WriteFile(Root() + "/tmp/vector.bin", bytes);
    EXPECT_TRUE(T_BTNC_bVerifyDownload("/tmp/vector.bin", sum)) << bytes.size();
  }
  unlink((Root() + "/tmp/vector.bin").c_str());
  for (size_t n : {0u, 55u, 64u, 4108u, 100001u, 131072u}) {
    const std::string path = Root() + "/tmp/digest.bin";
    WriteFile(path, Bytes(n, (unsigned)n));
    const std::string sum = Sha1sum(path);
    EXPECT_TRUE(T_BTNC_bVerifyDownload("/tmp/digest.bin", sum.c_str())) << n;
    std::string wrong = sum;
    wrong[39] = wrong[39] == '0' ? '1' : '0';
    EXPECT_FALSE(T_BTNC_bVerifyDownload("/tmp/digest.bin", wrong.c_str())) << n;
    unlink(path.c_str());
  }
  EXPECT_FALSE(T_BTNC_bVerifyDownload("/tmp/none.bin", "da39a3ee5e6b4b0d3255bfef95601890afd80709"));
}
