// The running unit's software update from a card: a file signed with the project's test key
// for the seeded model asks twice and is handed over (exit status 20, "/tmp/up_fname.txt"
// naming a copy equal to the card's file); altered or foreign-signed files are refused and
// the unit runs on.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "source_path.h"
#include "temp_dir.h"
#include "unit_run.h"
#include "unit_screen.h"

namespace {

typedef std::vector<unsigned char> Bytes;

const char kSeed[] = "SMDL=83";  // GANNET 7 GPS, whose update files name "GANNET7"

Bytes ReadBytes(const std::string& path)
{
  std::ifstream f(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// A body, the trailer texts padded to 512 bytes and `openssl dgst -sha1 -sign` of both.
Bytes SignedUpdate(const std::string& dir, const std::string& key, unsigned version)
{
  Bytes part(20000);
  for (size_t i = 0; i < part.size(); i++) part[i] = (unsigned char)(i * 13 + 7);
  const std::string texts = std::string("model=GANNET7") + '\0' + "version=" + std::to_string(version);
  Bytes trailer(texts.begin(), texts.end());
  trailer.resize(512, 0);
  part.insert(part.end(), trailer.begin(), trailer.end());
  std::ofstream(dir + "/part", std::ios::binary).write((const char*)part.data(), (std::streamsize)part.size());
  const std::string cmd = "openssl dgst -sha1 -sign '" + key + "' -out '" + dir + "/sig' '" + dir + "/part'";
  EXPECT_EQ(system(cmd.c_str()), 0) << cmd;
  const Bytes sig = ReadBytes(dir + "/sig");
  part.insert(part.end(), sig.begin(), sig.end());
  std::filesystem::remove(dir + "/part");
  std::filesystem::remove(dir + "/sig");
  return part;
}

void WriteBytes(const std::string& path, const Bytes& b)
{
  std::ofstream(path, std::ios::binary).write((const char*)b.data(), (std::streamsize)b.size());
}

std::string TestKey() { return source_path::Source("tests/fixtures/update_test_key.pem"); }

// Rejected clicks in the buzzer journal from line `from` on: the second, lower pulse of each.
size_t BadClicks(const unit_run::UnitProcess& unit, size_t from)
{
  const std::vector<unit_run::BuzzerLine> lines = unit_run::ReadBuzzer(unit);
  size_t n = 0;
  for (size_t i = from; i < lines.size(); i++) n += lines[i].hz == 990 || lines[i].hz == 1330;
  return n;
}

// The navigation task's note over the top of the screen: its gold bar beside the text.
bool UpdateNoteShown(const unit_run::UnitScreen& s)
{
  static const unsigned char gold[3] = {255, 186, 33};
  return s.Same(4, 12, gold) && s.Same(795, 12, gold);
}

}  // namespace

TEST(UpdateUnit, ASignedFileOnACardAsksTwiceAndIsHandedOverWithStatus20)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit not built";
  const test_support::TempDir card("ornax-update-card"), work("ornax-update-work");
  const Bytes file = SignedUpdate(work.path(), TestKey(), 2400);
  WriteBytes(card.path() + "/UP.BIN", file);
  unit_run::UnitProcess unit({"quit_sec", "300", "nodisclaimer"}, true, kSeed);
  ASSERT_TRUE(unit.WaitRunning()) << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("state", "3", 120)) << unit.Log();
  ASSERT_EQ(unit.Hostctl("card insert 0 " + card.path() + " >/dev/null"), 0);
  ASSERT_TRUE(unit.WaitForStatus("CCST", "12")) << "the first question" << unit.Log();
  const std::string golden = source_path::Source(ORNAX_FIXTURES_DIR) + "/../golden/unit/update_question.png";
  EXPECT_EQ(unit_run::MatchGolden(unit, golden, "question.png", unit_run::ScreenBox{72, 98, 727, 382}, {}), "");
  // MARK is no answer (the rejected click); held, it asks for a snapshot, which the card task
  // refuses: a key after it (rejected too) shows that the request was handled
  const size_t sounds = unit_run::ReadBuzzer(unit).size();
  ASSERT_EQ(unit.Key("mark", "down"), 0);
  ASSERT_TRUE(unit_run::Within(30, [&] { return BadClicks(unit, sounds) >= 1; })) << "MARK gets the rejected click";
  const size_t pressed = unit_run::ReadBuzzer(unit).size();
  ASSERT_TRUE(unit_run::Within(30, [&] { return unit_run::ReadBuzzer(unit).size() > pressed; })) << "the long press";
  ASSERT_EQ(unit.Key("mark", "up"), 0);
  const size_t held = unit_run::ReadBuzzer(unit).size();
  ASSERT_EQ(unit.Key("zoomin"), 0);
  ASSERT_TRUE(unit_run::Within(30, [&] { return BadClicks(unit, held) >= 1; })) << "ZOOM IN is no answer either";
  EXPECT_FALSE(std::filesystem::exists(card.path() + "/SNAPSHOT")) << "no snapshot while a question is open";
  EXPECT_TRUE(unit.StatusIs("CCST", "12", "CCST"));
  // the file on the card changes under the question: the copy checked is what goes
  Bytes altered = file;
  altered[5] ^= 0xFF;
  WriteBytes(card.path() + "/UP.BIN", altered);
  ASSERT_EQ(unit.Key("east"), 0);
  ASSERT_EQ(unit.Key("west"), 0);
  EXPECT_EQ(unit.Wait(120), 20) << unit.Log();
  const Bytes named = ReadBytes(unit.root + "/tmp/up_fname.txt");
  const std::string path(named.begin(), named.end());
  ASSERT_EQ(path, "/tmp/korvel_update/update.bin");
  EXPECT_TRUE(ReadBytes(unit.root + path) == file) << "the installer gets the verified bytes";
  // no installer ran: the next start with the card offers the file again from a new copy, and no
  // hand-over is left naming a copy (the old one goes at the start)
  WriteBytes(card.path() + "/UP.BIN", file);
  unit.pid = unit_run::StartUnit(unit.root, unit.out, {"quit_sec", "300", "nodisclaimer"});
  ASSERT_TRUE(unit.WaitForStatus("CCST", "12", 120)) << "asked again" << unit.Log();
  EXPECT_FALSE(std::filesystem::exists(unit.root + "/tmp/up_fname.txt")) << "a stale hand-over";
  EXPECT_TRUE(ReadBytes(unit.root + path) == file) << "the new copy";
  EXPECT_EQ(unit.Stop(), 2) << unit.Log();
}

// docs/cards.md's recipe as pasted: the card in the slot taken out and the update's card put in
// at once, two lines back to back; the unit sees a new card and offers its update.
TEST(UpdateUnit, ACardSwappedAtOnceIsANewCardAndItsUpdateIsOffered)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit not built";
  const test_support::TempDir first("ornax-update-first"), card("ornax-update-swap"), work("ornax-update-work");
  WriteBytes(card.path() + "/UP.BIN", SignedUpdate(work.path(), TestKey(), 2400));
  unit_run::UnitProcess unit({"quit_sec", "300", "nodisclaimer"}, true, kSeed);
  ASSERT_TRUE(unit.WaitRunning()) << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("state", "3", 120)) << unit.Log();
  ASSERT_EQ(unit.Hostctl("card insert 0 " + first.path() + " >/dev/null"), 0);
  ASSERT_TRUE(unit.WaitForStatus("CSD0", "1")) << unit.Log();
  ASSERT_EQ(unit.Hostctl("card remove 0 >/dev/null"), 0);
  ASSERT_EQ(unit.Hostctl("card insert 0 " + card.path() + " >/dev/null"), 0);
  ASSERT_TRUE(unit.WaitForStatus("CCST", "12", 60)) << "the update is offered" << unit.Log();
  const std::string boxes = unit.Status("boxes")["boxes"];
  EXPECT_EQ(boxes.rfind("Replacing the software on this unit will restore the factory defaults.", 0), 0u) << boxes;
  ASSERT_EQ(unit.Key("exit"), 0);
  ASSERT_TRUE(unit.WaitForStatus("CSD0", "1")) << unit.Log();
  EXPECT_TRUE(unit.StatusIs("CCST", "3", "CCST"));
  EXPECT_EQ(unit.Stop(), 2) << unit.Log();
}

// Refused on a running unit: "Update File is Invalid" shown, no question, 'CCST' as before,
// nothing handed over, the unit runs on. A key of another signer in the data directory's sbin
// changes nothing.
TEST(UpdateUnit, AlteredAndForeignSignedFilesAreRefusedAndTheUnitRunsOn)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit not built";
  const test_support::TempDir card("ornax-update-bad"), work("ornax-update-work");
  const std::string other = work.path() + "/other.pem";
  ASSERT_EQ(system(("openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:1024 -out '" + other + "' 2>/dev/null").c_str()), 0);
  unit_run::UnitProcess unit({"quit_sec", "300", "nodisclaimer"}, true, kSeed);
  ASSERT_TRUE(unit.WaitRunning()) << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("state", "3", 120)) << unit.Log();
  std::filesystem::create_directories(unit.root + "/usr/korvel/sbin");
  ASSERT_EQ(system(("openssl pkey -in '" + other + "' -pubout -out '" + unit.root + "/usr/korvel/sbin/PublicKey.key'").c_str()), 0);
  Bytes flipped = SignedUpdate(work.path(), TestKey(), 2400);
  flipped[100] ^= 1;
  Bytes trailer = SignedUpdate(work.path(), TestKey(), 2400);
  trailer[trailer.size() - 128 - 300] ^= 1;  // in the trailer's padding: still this model's file
  Bytes zeroed = SignedUpdate(work.path(), TestKey(), 2400);
  std::fill(zeroed.end() - 128, zeroed.end(), 0);
  const std::vector<Bytes> files = {flipped, trailer, SignedUpdate(work.path(), other, 2400), zeroed};
  const std::string golden = source_path::Source(ORNAX_FIXTURES_DIR) + "/../golden/unit/update_invalid_note.png";
  unit_run::UnitScreen screen;
  const auto noteGone = [&] { return unit_run::TakeScreenshot(unit, "note.png", &screen) && !UpdateNoteShown(screen); };
  for (const Bytes& f : files) {
    // the note of the file before is dismissed (without a position it counts no time down)
    if (!noteGone()) {
      ASSERT_TRUE(unit_run::PressOnce(unit, "exit", noteGone)) << unit.root;
    }
    WriteBytes(card.path() + "/UP.BIN", f);
    ASSERT_EQ(unit.Hostctl("card insert 0 " + card.path() + " >/dev/null"), 0);
    EXPECT_EQ(unit_run::MatchGolden(unit, golden, "note.png", unit_run::ScreenBox{0, 0, 799, 27}, {}, 60, UpdateNoteShown), "");
    ASSERT_TRUE(unit.WaitForStatus("CSD0", "1")) << "the card's duties are done" << unit.Log();
    EXPECT_TRUE(unit.StatusIs("CCST", "3", "CCST")) << "no question";
    EXPECT_FALSE(std::filesystem::exists(unit.root + "/tmp/up_fname.txt"));
    ASSERT_EQ(unit.Hostctl("card remove 0"), 0);
    ASSERT_TRUE(unit.WaitForStatus("CSD0", "0")) << unit.Log();
  }
  EXPECT_TRUE(unit.StatusIs("running", "yes"));
  EXPECT_NE(unit.Log().find("No signature found"), std::string::npos) << "the zeroed signature";
  EXPECT_EQ(unit.Stop(), 2);
}

// A signed file waiting in the download area when the unit starts: the Bluetooth task finds it
// there, the card task offers it and the hand-over names the download area's device (exit 30).
TEST(UpdateUnit, AFileInTheDownloadAreaIsOfferedAtStartAndHandedOverWithStatus30)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit not built";
  const test_support::TempDir work("ornax-update-work");
  const Bytes file = SignedUpdate(work.path(), TestKey(), 2400);
  unit_run::UnitProcess unit({"quit_sec", "300", "nodisclaimer"}, true, kSeed, false, [&](const std::string& root) {
    std::filesystem::create_directories(root + "/usr/korvel/download");
    WriteBytes(root + "/usr/korvel/download/UP.BIN", file);
  });
  ASSERT_TRUE(unit.WaitRunning()) << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("CCST", "12", 120)) << "the first question" << unit.Log();
  // the questions as the status reads the boxes the screen shows
  const std::string first = unit.Status("boxes")["boxes"];
  EXPECT_EQ(first.rfind("Replacing the software on this unit will restore the factory defaults.", 0), 0u) << first;
  EXPECT_NE(first.find("with version 2.400?"), std::string::npos) << first;
  ASSERT_EQ(unit.Key("east"), 0);
  EXPECT_TRUE(unit_run::Within(30, [&] { return unit.Status("boxes")["boxes"] == "Abort software update to version 2.400"; }))
      << unit.Status("boxes")["boxes"];
  ASSERT_EQ(unit.Key("west"), 0);
  EXPECT_EQ(unit.Wait(120), 30) << unit.Log();
  const Bytes named = ReadBytes(unit.root + "/tmp/up_fname.txt");
  const std::string path(named.begin(), named.end());
  ASSERT_FALSE(path.empty());
  EXPECT_TRUE(ReadBytes(unit.root + path) == file) << "the installer gets the verified bytes";
}

// A service card's instruction to copy a map image into the internal store: the unit takes
// itself over, puts every block at its position in ROOT/dev/movinand.img and resets (exit 10).
TEST(UpdateUnit, AServiceCardCopiesItsMapImageIntoTheStoreAndTheUnitResets)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit not built";
  const test_support::TempDir card("ornax-movinand-card");
  Bytes image((3u << 20) / 2 + 77);
  for (size_t i = 0; i < image.size(); i++) image[i] = (unsigned char)(i * 31 + (i >> 20));
  std::filesystem::create_directories(card.path() + "/maps");
  WriteBytes(card.path() + "/maps/set.img", image);
  std::ofstream(card.path() + "/movinand.inf") << "METHOD = COPY\r\nFILE = maps/set.img\r\nSIGNATURE = MOVINAND_SIGNATURE_OMNIVEL\r\n";
  unit_run::UnitProcess unit({"quit_sec", "300", "nodisclaimer"}, true, kSeed);
  ASSERT_TRUE(unit.WaitRunning()) << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("state", "3", 120)) << unit.Log();
  ASSERT_EQ(unit.Hostctl("card insert 0 " + card.path() + " >/dev/null"), 0);
  EXPECT_EQ(unit.Wait(120), 10) << unit.Log();
  EXPECT_TRUE(ReadBytes(unit.root + "/dev/movinand.img") == image);
}
