// The phone app on the running unit: a stored Android phone's app (tests/fixtures/phone_app.py,
// Python's json, hashlib and gzip) finds the unit's app channel by its service record, sends
// requests in chunks and files in 4108-byte chunks; the test reads the unit back through its
// status (items, the queued message boxes, the update's question), its files and sha1sum. A
// signed update sent to the download area is offered at once; a stalled file goes on from its
// received bytes in the next session.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <stdio.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

#include "source_path.h"
#include "temp_dir.h"
#include "unit_run.h"
#include "update_files.h"

namespace phone_app_unit {

// The RFCOMM channel named by the last registered app record in the host's record journal.
int AppRecordChannel(const std::string& root)
{
  std::istringstream in(unit_run::ReadAll(root + "/dev/bt/records.log"));
  int channel = -1;
  static const std::regex app("reg [0-9a-f]+ .*c17dbf5c1d0241bfbde3d92f7a381700.*");
  static const std::regex rfcomm("19000308([0-9a-f]{2})");
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (line.find(" unreg ") == std::string::npos && std::regex_search(line, app) && std::regex_search(line, m, rfcomm))
      channel = std::stoi(m[1].str(), nullptr, 16);
  }
  return channel;
}

// Lines of the host's record journal so far.
size_t RecordLines(const std::string& root)
{
  const std::string text = unit_run::ReadAll(root + "/dev/bt/records.log");
  return (size_t)std::count(text.begin(), text.end(), '\n');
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

// The phone app's steps as it printed them ("name value" a line), read as they come.
class App {
 public:
  App(const std::string& root, int channel, const std::string& work, const std::string& mode = "")
  {
    const std::string cmd = "python3 '" + source_path::Source("tests/fixtures/phone_app.py") + "' '" + root + "' " +
                            std::to_string(channel) + " '" + work + "' " + mode + " 2>&1";
    pipe_ = popen(cmd.c_str(), "r");
  }
  ~App()
  {
    if (pipe_) pclose(pipe_);
  }
  // The value of the next line, which must be step `name`.
  std::string Step(const std::string& name)
  {
    char line[8192];
    if (pipe_ == nullptr || fgets(line, sizeof line, pipe_) == nullptr) return "(no line)";
    std::string s(line);
    while (!s.empty() && s.back() == '\n') s.pop_back();
    if (s.rfind(name + " ", 0) != 0) {
      // the rest of what it printed (a traceback) goes with the failure
      while (fgets(line, sizeof line, pipe_) != nullptr) s += line;
      return "(unexpected) " + s;
    }
    return s.substr(name.size() + 1);
  }

 private:
  FILE* pipe_ = nullptr;
};

// One session of the app on the unit's app channel, reached through its open directory since the
// test's roots lie too deep for sun_path: the reply to a product list, or what went wrong.
std::string ProductListSession(const std::string& root, int channel)
{
  const int dir = open((root + "/dev/bt/rfcomm").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  sockaddr_un sa = {};
  sa.sun_family = AF_UNIX;
  snprintf(sa.sun_path, sizeof sa.sun_path, "/proc/self/fd/%d/self.%d", dir, channel);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  std::string reply = connect(fd, (sockaddr*)&sa, sizeof sa) == 0 ? "" : "(no connection)";
  const std::string request = std::string("AA:BB:CC:DD:EE:FF\n") +
                              "{\"request_type\":\"product_list\",\"id\":\"s\",\"device_id\":\"d\"}" + std::string(1, '\0');
  if (reply.empty() && write(fd, request.data(), request.size()) != (ssize_t)request.size()) reply = "(not sent)";
  for (char c = 1; reply.empty() || reply[0] != '(';) {
    pollfd p = {fd, POLLIN, 0};
    if (poll(&p, 1, 20000) != 1 || read(fd, &c, 1) != 1) {
      reply = "(no reply) " + reply;
      break;
    }
    if (c == 0) break;
    if (c != '\n' || !reply.empty()) reply += c;  // the unit's probes between replies
  }
  close(fd);
  close(dir);
  return reply;
}

// One session on the unit's app channel as the device at addr, reached through the channel's open
// directory: requests sent, NUL-ended replies read (the unit's probes between them skipped).
class AppLink {
 public:
  AppLink(const std::string& root, int channel, const std::string& addr = "AA:BB:CC:DD:EE:FF")
  {
    dir_ = open((root + "/dev/bt/rfcomm").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    sockaddr_un sa = {};
    sa.sun_family = AF_UNIX;
    snprintf(sa.sun_path, sizeof sa.sun_path, "/proc/self/fd/%d/self.%d", dir_, channel);
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    linked_ = connect(fd_, (sockaddr*)&sa, sizeof sa) == 0 && Send(addr + "\n");
  }
  ~AppLink()
  {
    close(fd_);
    close(dir_);
  }
  bool Linked() const { return linked_; }
  bool Send(const std::string& bytes) { return send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == (ssize_t)bytes.size(); }
  // The next reply without its NUL: "(no reply) ..." when none came within 30 s in all, or the
  // link closed first (what came before is given).
  std::string Reply()
  {
    std::string text;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (char c = 1;;) {
      const int left = (int)std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
      pollfd p = {fd_, POLLIN, 0};
      if (left <= 0 || poll(&p, 1, left) != 1 || read(fd_, &c, 1) != 1) return "(no reply) " + text;
      if (c == 0) return text;
      if (c != '\n' || !text.empty()) text += c;
    }
  }

 private:
  int dir_ = -1, fd_ = -1;
  bool linked_ = false;
};

const char kListed[] = "{\n   \"apiver\" : \"1.1\",\n   \"id\" : \"s\",\n   \"message\" : \"product_list\",";
const std::string kProductList = std::string("{\"request_type\":\"product_list\",\"id\":\"s\",\"device_id\":\"d\"}") + '\0';

// The card case mounts a small medium as the card: in a mount namespace of the program's own,
// made before any thread starts.
const bool s_bOwnMounts = unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;

// A shell command's exit status, what it printed in *out.
int Command(const std::string& cmd, std::string* out)
{
  out->clear();
  FILE* p = popen((cmd + " 2>&1").c_str(), "r");
  if (p == nullptr) return -1;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out->append(buf, n);
  const int status = pclose(p);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Writes into dir until it is full: the bytes written.
long long FillUp(const std::string& path)
{
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const std::string block(65536, 'F');
  long long written = 0;
  for (ssize_t n = 1; fd >= 0 && n > 0;) {
    n = write(fd, block.data(), block.size());
    written += n > 0 ? n : 0;
  }
  if (fd >= 0) close(fd);
  return written;
}

}  // namespace phone_app_unit

using namespace phone_app_unit;

TEST(PhoneAppUnit, TheAppIsServedAgainAfterItClosedItsSession)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  std::unique_ptr<unit_run::UnitProcess> unit(new unit_run::UnitProcess(
      {"quit_sec", "600", "nodisclaimer"}, true, "SBM1=43707 SBM2=3437096703 SBN0=1349089381 SBN1=1811939328", true,
      [](const std::string& root) {
        mkdir((root + "/dev/bt/sdp").c_str(), 0755);
        mkdir((root + "/dev/bt/rfcomm").c_str(), 0755);
        std::ofstream(root + "/dev/bt/sdp/AA:BB:CC:DD:EE:FF") << "name Pixel\n111E 3\n";
      }));
  ASSERT_EQ(unit->ChooseStartOption({"south", "east"}), "") << unit->Log();
  ASSERT_TRUE(unit->WaitForStatus("state", "4")) << unit->Log();
  ASSERT_TRUE(unit_run::Within(120, [&] { return AppRecordChannel(unit->root) > 0; })) << unit->Log();
  const std::string listed = "{\n   \"apiver\" : \"1.1\",\n   \"id\" : \"s\",";
  for (int session = 1; session <= 3; ++session) {
    // each session closed by the app; the next finds the channel by the record offered again
    const size_t records = RecordLines(unit->root);
    const std::string reply = ProductListSession(unit->root, AppRecordChannel(unit->root));
    EXPECT_EQ(reply.rfind(listed, 0), 0u) << "session " << session << ": " << reply;
    ASSERT_TRUE(unit_run::Within(30, [&] { return RecordLines(unit->root) >= records + 2 && AppRecordChannel(unit->root) > 0; }))
        << "session " << session << ": the record is withdrawn and offered again\n" << unit->Log();
  }
  // the player an owner runs from a shell finds the channel by the same record
  const std::string work = test_support::MakeTempDir("phone-app-player");
  update_test::WriteFile(work + "/PLAYER.bin", update_test::Bytes(9000, 0x21));
  const std::string player = "python3 '" + source_path::Source("tools/bt_phone_app.py") + "' '" + unit->root + "' ";
  std::string out;
  EXPECT_EQ(Command(player + "product_list", &out), 0) << out;
  EXPECT_NE(out.find("\"message\" : \"product_list\""), std::string::npos) << out;
  ASSERT_TRUE(unit_run::Within(30, [&] { return AppRecordChannel(unit->root) > 0; })) << unit->Log();
  EXPECT_EQ(Command(player + "upload '" + work + "/PLAYER.bin' internal", &out), 0) << out;
  EXPECT_NE(out.find("\"message\" : \"upload_complete\""), std::string::npos) << out;
  EXPECT_TRUE(unit_run::ReadAll(unit->root + "/usr/korvel/download/PLAYER.bin") == unit_run::ReadAll(work + "/PLAYER.bin"))
      << "the file as the player sent it";
  // the download area, which names no card: refused, and nothing of it left there
  update_test::WriteFile(work + "/ORNAX_UNIT.bin", update_test::Bytes(9000, 0x22));
  ASSERT_TRUE(unit_run::Within(30, [&] { return AppRecordChannel(unit->root) > 0; })) << unit->Log();
  EXPECT_EQ(Command(player + "upload '" + work + "/ORNAX_UNIT.bin' download", &out), 2) << out;
  EXPECT_NE(out.find("\"message\" : \"upload_failed\""), std::string::npos) << out;
  EXPECT_NE(access((unit->root + "/usr/korvel/download/ORNAX_UNIT.bin.xfr").c_str(), F_OK), 0) << "a refused upload leaves nothing";
  EXPECT_NE(access((unit->root + "/usr/korvel/download/ORNAX_UNIT.bin").c_str(), F_OK), 0);
  EXPECT_NE(access((unit->root + "/usr/korvel/download/update.txt").c_str(), F_OK), 0);
  test_support::RemoveTree(work);
  EXPECT_EQ(unit->Log().find("runtime error"), std::string::npos) << unit->Log();
}

TEST(PhoneAppUnit, TheAppsRequestsAndUploadsOverTheSerialPortLink)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  ASSERT_EQ(system("command -v python3 >/dev/null && command -v sha1sum >/dev/null"), 0) << "scripts/deps.sh installs them";
  // a stored phone without the iAP2 service: the unit offers the app's serial-port server
  std::unique_ptr<unit_run::UnitProcess> unit(new unit_run::UnitProcess(
      {"quit_sec", "600", "nodisclaimer"}, true, "SBM1=43707 SBM2=3437096703 SBN0=1349089381 SBN1=1811939328", true,
      [](const std::string& root) {
        mkdir((root + "/dev/bt/sdp").c_str(), 0755);
        mkdir((root + "/dev/bt/rfcomm").c_str(), 0755);
        std::ofstream(root + "/dev/bt/sdp/AA:BB:CC:DD:EE:FF") << "name Pixel\n111E 3\n";
      }));
  ASSERT_EQ(unit->ChooseStartOption({"south", "east"}), "") << unit->Log();
  ASSERT_TRUE(unit->WaitForStatus("state", "4")) << unit->Log();
  ASSERT_TRUE(unit_run::Within(120, [&] { return AppRecordChannel(unit->root) > 0; })) << unit->Log();
  const std::string work = test_support::MakeTempDir("phone-app");
  // the software is an update file for every model, signed with the project's test key
  update_test::WriteFile(work + "/software.bin",
                         update_test::Signed(work, update_test::Bytes(100000, 0x5A),
                                             update_test::Trailer({"model=all", "version=2400"})));
  const auto item = [&](const std::string& w) { return unit->Status(w)[w]; };
  {
    App app(unit->root, AppRecordChannel(unit->root), work);
    EXPECT_EQ(app.Step("invalid"), "[('apiver', '1.1'), ('id', None), ('message', 'invalid_request')]");
    EXPECT_EQ(app.Step("chunks"),
              "[('apiver', '1.1'), ('id', 'r-1'), ('message', 'product_list'), ('device_id', 'dev9'), ('products', [])]");
    EXPECT_EQ(app.Step("one_member"), "[('apiver', '1.1'), ('id', None), ('message', 'invalid_request')]")
        << "nothing answered the leading blank and the array";
    EXPECT_EQ(app.Step("probe"), "0a");

    EXPECT_EQ(app.Step("software_ready"), "[('apiver', '1.1'), ('id', 'f-ORNAX_UNIT.bin'), ('message', 'ready_for_upload')]");
    EXPECT_EQ(app.Step("software_done"), "[('apiver', '1.1'), ('id', 'f-ORNAX_UNIT.bin'), ('message', 'upload_complete')]");
    const std::string sha1 = app.Step("software_sha1");
    EXPECT_EQ(app.Step("paused"), "");
    const std::string stored = unit->root + "/usr/korvel/download/ORNAX_UNIT.bin";
    EXPECT_EQ(Sha1sum(stored), sha1) << "the file as the phone sent it";
    EXPECT_NE(access((stored + ".xfr").c_str(), F_OK), 0);
    EXPECT_TRUE(unit_run::Within(20, [&] { return item("boxes").find("Software Transfer Complete:") != std::string::npos; }))
        << item("boxes");
    // 'DLUA' is the card task's cue: it takes the file up at once (the update's first question),
    // and EXIT there changes nothing
    ASSERT_TRUE(unit->WaitForStatus("CCST", "12")) << "the file is offered" << unit->Log();
    ASSERT_TRUE(unit_run::PressOnce(*unit, "exit", [&] { return item("CCST") == "4"; })) << item("CCST");
    EXPECT_EQ(item("DLUA"), "0");
    unlink(stored.c_str());
    std::ofstream(work + "/continue") << "";

    EXPECT_EQ(app.Step("product"), "[('apiver', '1.1'), ('id', 'p-1'), ('message', 'ready_for_product_upload')]");
    EXPECT_EQ(app.Step("chart_ready"), "[('apiver', '1.1'), ('id', 'f-map.dat'), ('message', 'ready_for_upload')]");
    EXPECT_EQ(app.Step("chart_done"), "[('apiver', '1.1'), ('id', 'f-map.dat'), ('message', 'upload_complete')]");
    EXPECT_EQ(unit_run::ReadAll(unit->root + "/usr/korvel/download/Lake/map.dat"), unit_run::ReadAll(work + "/map.dat"))
        << "unpacked";

    EXPECT_EQ(app.Step("stall_ready"), "[('apiver', '1.1'), ('id', 'f-stall.bin'), ('message', 'ready_for_upload')]");
    EXPECT_EQ(app.Step("stall_closed"), "True") << "the packet timer ends the session";
    EXPECT_TRUE(unit_run::Within(20, [&] { return item("DLTF") == "1"; }));
    struct stat st = {};
    EXPECT_EQ(stat((unit->root + "/usr/korvel/download/stall.bin.xfr").c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 3000) << "kept for the next request to resume";

    // the closed session's server opens again with the phone's next connection: here the unit's
    // next start, over the same root
    EXPECT_EQ(unit->Log().find("runtime error"), std::string::npos) << unit->Log();
    ASSERT_EQ(unit->Stop(), 2) << unit->Log();
    const size_t records = RecordLines(unit->root);
    unit->pid = unit_run::StartUnit(unit->root, unit->out, {"quit_sec", "600", "nodisclaimer"});
    ASSERT_EQ(unit->ChooseStartOption({"south", "east"}), "") << unit->Log();
    ASSERT_TRUE(unit_run::Within(120, [&] { return RecordLines(unit->root) > records && AppRecordChannel(unit->root) > 0; }))
        << unit->Log();
    std::ofstream(work + "/resume") << AppRecordChannel(unit->root);
    EXPECT_EQ(app.Step("stall_resume"),
              "[('apiver', '1.1'), ('id', 'f-stall.bin'), ('message', 'resume_upload'), ('resume_size', 3000)]");
    EXPECT_EQ(app.Step("stall_done"), "[('apiver', '1.1'), ('id', 'f-stall.bin'), ('message', 'upload_complete')]");
    const std::string resumed = unit_run::ReadAll(unit->root + "/usr/korvel/download/stall.bin");
    EXPECT_TRUE(resumed == std::string(10000, '\0')) << resumed.size() << " bytes";
    EXPECT_NE(access((unit->root + "/usr/korvel/download/stall.bin.xfr").c_str(), F_OK), 0);
  }
  test_support::RemoveTree(work);
  EXPECT_EQ(unit->Log().find("runtime error"), std::string::npos) << unit->Log();
}

// A software update for the first card, which fills between "ready_for_upload" and the bytes (a
// medium of 1 MB as the card): the move fails, the app is told "upload_failed", the card keeps no
// cut copy and the unit the received file; once room is made the same request finds it whole and
// puts it on the card. A folder of a file's name on the card is not taken for the file, and the
// file that cannot go there is reported as not uploaded.
TEST(PhoneAppUnit, ASoftwareUploadToACardThatFillsIsReportedAndGoesOnOnceThereIsRoom)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit not built";
  if (!s_bOwnMounts) GTEST_SKIP() << "no mount namespace of our own here";
  ASSERT_EQ(system("command -v python3 >/dev/null && command -v sha1sum >/dev/null"), 0) << "scripts/deps.sh installs them";
  char tmpl[] = "/tmp/ornax-appcard-XXXXXX";
  const std::string card = mkdtemp(tmpl);
  ASSERT_EQ(mount("none", card.c_str(), "tmpfs", 0, "size=1m"), 0) << strerror(errno);
  const struct Gone {
    std::string card, work;
    ~Gone()
    {
      umount2(card.c_str(), MNT_DETACH);
      rmdir(card.c_str());
      test_support::RemoveTree(work);
    }
  } gone{card, test_support::MakeTempDir("phone-app-card")};
  const std::string& work = gone.work;
  ASSERT_EQ(mkdir((card + "/ORNAX_OTHER.bin").c_str(), 0755), 0);
  std::ofstream(card + "/ORNAX_OTHER.bin/kept.txt") << "kept";
  update_test::WriteFile(work + "/software.bin", update_test::Bytes(300000, 0x3C));
  update_test::WriteFile(work + "/other.bin", update_test::Bytes(20000, 0x6B));
  std::unique_ptr<unit_run::UnitProcess> unit(new unit_run::UnitProcess(
      {"quit_sec", "600", "nodisclaimer"}, true, "SBM1=43707 SBM2=3437096703 SBN0=1349089381 SBN1=1811939328", true,
      [](const std::string& root) {
        mkdir((root + "/dev/bt/sdp").c_str(), 0755);
        mkdir((root + "/dev/bt/rfcomm").c_str(), 0755);
        std::ofstream(root + "/dev/bt/sdp/AA:BB:CC:DD:EE:FF") << "name Pixel\n111E 3\n";
      }));
  ASSERT_EQ(unit->ChooseStartOption({"south", "east"}), "") << unit->Log();
  ASSERT_TRUE(unit->WaitForStatus("state", "4")) << unit->Log();
  ASSERT_EQ(unit->Hostctl("card insert 0 '" + card + "' >/dev/null"), 0);
  ASSERT_TRUE(unit->WaitForStatus("CSD0", "1")) << unit->Log();
  ASSERT_TRUE(unit_run::Within(120, [&] { return AppRecordChannel(unit->root) > 0; })) << unit->Log();
  const auto item = [&](const std::string& w) { return unit->Status(w)[w]; };
  const std::string onCard = card + "/ORNAX_UNIT.bin", kept = unit->root + "/usr/korvel/download/ORNAX_UNIT.bin.xfr";
  App app(unit->root, AppRecordChannel(unit->root), work, "card");
  EXPECT_EQ(app.Step("card_ready"), "[('apiver', '1.1'), ('id', 'f-ORNAX_UNIT.bin'), ('message', 'ready_for_upload')]");
  ASSERT_GT(FillUp(card + "/filler.bin"), 0);
  std::ofstream(work + "/filled") << "";
  EXPECT_EQ(app.Step("card_failed"), "[('apiver', '1.1'), ('id', 'f-ORNAX_UNIT.bin'), ('message', 'upload_failed')]");
  EXPECT_NE(access(onCard.c_str(), F_OK), 0) << "a cut copy of the file stays on the card";
  EXPECT_EQ(Sha1sum(kept), Sha1sum(work + "/software.bin")) << "the received file is kept whole";
  EXPECT_NE(access((unit->root + "/usr/korvel/download/ORNAX_UNIT.bin").c_str(), F_OK), 0)
      << "not under the name of an update of this unit";
  EXPECT_EQ(item("DLTF"), "1");

  // room made once the card is back in its slot: the same request only moves the file
  ASSERT_TRUE(unit->WaitForStatus("CSD0", "1")) << unit->Log();
  EXPECT_EQ(item("boxes").find("Software Transfer Complete:"), std::string::npos) << item("boxes");
  ASSERT_EQ(unlink((card + "/filler.bin").c_str()), 0);
  std::ofstream(work + "/room") << "";
  EXPECT_EQ(app.Step("card_retry"), "[('apiver', '1.1'), ('id', 'f-ORNAX_UNIT.bin')]");
  EXPECT_EQ(Sha1sum(onCard), Sha1sum(work + "/software.bin"));
  EXPECT_NE(access(kept.c_str(), F_OK), 0);
  // the card was taken over for the moves and stayed in its slot: the live map's save location
  // stays the card, and no "Card removed" warning shows
  ASSERT_TRUE(unit->WaitForStatus("CSD0", "1")) << unit->Log();
  EXPECT_EQ(item("boxes").find("Card removed"), std::string::npos) << item("boxes");
  EXPECT_EQ(item("SACS"), "0");

  // a folder of the name: sent, and reported as not uploaded; the folder as it was
  ASSERT_TRUE(unit->WaitForStatus("CSD0", "1")) << unit->Log();
  std::ofstream(work + "/other") << "";
  EXPECT_EQ(app.Step("other_ready"), "[('apiver', '1.1'), ('id', 'f-ORNAX_OTHER.bin'), ('message', 'ready_for_upload')]");
  EXPECT_EQ(app.Step("other_done"), "[('apiver', '1.1'), ('id', 'f-ORNAX_OTHER.bin'), ('message', 'upload_failed')]");
  EXPECT_EQ(unit_run::ReadAll(card + "/ORNAX_OTHER.bin/kept.txt"), "kept");
  EXPECT_EQ(unit->Log().find("runtime error"), std::string::npos) << unit->Log();
  ASSERT_EQ(unit->Stop(), 2) << unit->Log();
}

namespace phone_app_unit {

// A unit with the paired phone's app channel offered.
unit_run::UnitProcess* StartPairedUnit()
{
  auto* unit = new unit_run::UnitProcess(
      {"quit_sec", "600", "nodisclaimer"}, true, "SBM1=43707 SBM2=3437096703 SBN0=1349089381 SBN1=1811939328", true,
      [](const std::string& root) {
        mkdir((root + "/dev/bt/sdp").c_str(), 0755);
        mkdir((root + "/dev/bt/rfcomm").c_str(), 0755);
        std::ofstream(root + "/dev/bt/sdp/AA:BB:CC:DD:EE:FF") << "name Pixel\n111E 3\n";
      });
  return unit;
}

}  // namespace phone_app_unit

// The phone app's request cut inside its document (the bytes an outside test sent, its NUL
// inside the list) is answered as unreadable; the app's next requests are answered in that
// session and in the next, where no later request was answered for the rest of the run.
TEST(PhoneAppUnit, AfterACutRequestTheAppIsAnsweredInItsSessionAndTheNext)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  std::unique_ptr<unit_run::UnitProcess> unit(StartPairedUnit());
  ASSERT_EQ(unit->ChooseStartOption({"south", "east"}), "") << unit->Log();
  ASSERT_TRUE(unit->WaitForStatus("state", "4")) << unit->Log();
  ASSERT_TRUE(unit_run::Within(120, [&] { return AppRecordChannel(unit->root) > 0; })) << unit->Log();
  const std::string cut = unit_run::ReadAll(source_path::Source("tests/fixtures/phone_app_cut_request.bin"));
  ASSERT_EQ(cut.size(), 20u);
  const size_t records = RecordLines(unit->root);
  {
    AppLink app(unit->root, AppRecordChannel(unit->root));
    ASSERT_TRUE(app.Linked());
    ASSERT_TRUE(app.Send(kProductList));
    EXPECT_EQ(app.Reply().rfind(kListed, 0), 0u);
    ASSERT_TRUE(app.Send(cut));
    EXPECT_NE(app.Reply().find("\"message\" : \"invalid_request\""), std::string::npos);
    ASSERT_TRUE(app.Send(kProductList));
    const std::string again = app.Reply();
    EXPECT_EQ(again.rfind(kListed, 0), 0u) << "the same session: " << again;
  }
  // the app closed its session: the next finds the channel by the record offered again
  ASSERT_TRUE(unit_run::Within(30, [&] { return RecordLines(unit->root) >= records + 2 && AppRecordChannel(unit->root) > 0; }))
      << unit->Log();
  AppLink next(unit->root, AppRecordChannel(unit->root));
  ASSERT_TRUE(next.Linked());
  ASSERT_TRUE(next.Send(kProductList));
  const std::string reply = next.Reply();
  EXPECT_EQ(reply.rfind(kListed, 0), 0u) << "a new session: " << reply;
  EXPECT_EQ(unit->Log().find("runtime error"), std::string::npos) << unit->Log();
}

// A device the unit never paired with, on the app channel the paired phone's app is offered:
// its link is closed unanswered and the software it sends for the card lands nowhere; the paired
// phone's app is served after it.
TEST(PhoneAppUnit, AnUnpairedDevicesUploadLandsNowhere)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit not built";
  const std::string card = test_support::MakeTempDir("phone-app-stranger-card");
  std::unique_ptr<unit_run::UnitProcess> unit(StartPairedUnit());
  ASSERT_EQ(unit->ChooseStartOption({"south", "east"}), "") << unit->Log();
  ASSERT_TRUE(unit->WaitForStatus("state", "4")) << unit->Log();
  ASSERT_EQ(unit->Hostctl("card insert 0 '" + card + "' >/dev/null"), 0);
  ASSERT_TRUE(unit->WaitForStatus("CSD0", "1")) << unit->Log();
  ASSERT_TRUE(unit_run::Within(120, [&] { return AppRecordChannel(unit->root) > 0; })) << unit->Log();
  const std::string data(9000, 'U');
  std::ofstream(card + "/stranger-upload.bin", std::ios::binary) << data;
  const std::string sha1 = Sha1sum(card + "/stranger-upload.bin");
  unlink((card + "/stranger-upload.bin").c_str());
  const std::string request =
      "{\"request_type\":\"upload_file\",\"id\":\"f-ORNAX_UNIT.bin\",\"storage_name\":\"sdcard1\",\"type\":"
      "\"software_update\",\"file\":\"phone/ORNAX_UNIT.bin\",\"file_info\":{\"size\":9000,\"compression_format\":"
      "\"none\",\"timeout\":5000},\"transfer_info\":{\"sha1\":\"" + sha1 +
      "\",\"size\":9000,\"model\":\"Ornax 9\"}}" + std::string(1, '\0');
  {
    AppLink stranger(unit->root, AppRecordChannel(unit->root), "11:22:33:44:55:66");
    ASSERT_TRUE(stranger.Linked());
    stranger.Send(request);  // the unit may have closed the link already
    const std::string answer = stranger.Reply();
    // heard: the bytes follow, as the app would send them, to show where they land
    if (answer.find("ready_for_upload") != std::string::npos && stranger.Send(data)) stranger.Reply();
    EXPECT_EQ(answer, "(no reply) ") << "closed unanswered";
  }
  EXPECT_NE(access((card + "/ORNAX_UNIT.bin").c_str(), F_OK), 0);
  EXPECT_NE(access((unit->root + "/usr/korvel/download/ORNAX_UNIT.bin").c_str(), F_OK), 0);
  EXPECT_NE(access((unit->root + "/usr/korvel/download/ORNAX_UNIT.bin.xfr").c_str(), F_OK), 0);
  AppLink phone(unit->root, AppRecordChannel(unit->root));
  ASSERT_TRUE(phone.Linked());
  ASSERT_TRUE(phone.Send(kProductList));
  EXPECT_EQ(phone.Reply().rfind(kListed, 0), 0u) << "the paired phone's app";
  EXPECT_EQ(unit->Log().find("runtime error"), std::string::npos) << unit->Log();
  test_support::RemoveTree(card);
}
