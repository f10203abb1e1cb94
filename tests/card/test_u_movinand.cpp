// The internal flash map install on a card in slot 0: the instruction file's lines, when an
// instruction applies, the three methods against the internal store (ROOT/dev/movinand.img and
// the data directory), the installed state, and card objects that would lead out of the card.
#include <gtest/gtest.h>

#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "card_fixture.h"
#include "u_movinand.h"
#include "update_files.h"

namespace movinand_test {

using update_test::Bytes;
using update_test::ReadFile;
using update_test::WriteFile;
namespace fs = std::filesystem;

const char kOmnivel[] = "MOVINAND_SIGNATURE_OMNIVEL";

std::string Card(const std::string& name = "") { return card_test::Real("/mnt/mmc0/" + name); }
std::string Store() { return card_test::Real("/dev/movinand.img"); }
std::string Data(const std::string& name = "") { return card_test::Real("/usr/korvel/" + name); }

void Text(const std::string& path, const std::string& text)
{
  fs::create_directories(fs::path(path).parent_path());
  WriteFile(path, Bytes(text.begin(), text.end()));
}

Bytes Pattern(size_t n, unsigned seed)
{
  Bytes b(n);
  for (size_t i = 0; i < n; i++) b[i] = (unsigned char)((i >> 9) * 31 + i + seed);
  return b;
}

// Every regular file under a directory with its bytes (for "nothing changed outside").
std::map<std::string, Bytes> Tree(const std::string& dir)
{
  std::map<std::string, Bytes> out;
  for (auto it = fs::recursive_directory_iterator(dir, fs::directory_options::none); it != fs::recursive_directory_iterator(); ++it)
    if (it->is_regular_file() && !it->is_symlink() && it->path().filename() != "ornax.log" && it->path().filename() != "host-commands.log" &&
        it->path().string().find("/dev/buzzer") == std::string::npos)
      out[it->path().string()] = ReadFile(it->path().string());
  return out;
}

class MapInstall : public ::testing::Test {
 protected:
  void SetUp() override
  {
    card_test::FreshCards();
    fs::remove(Store());
    fs::remove(Data("movinand.sig"));
    fs::remove_all(Data("maps"));
    U_MOVINAND_vForgetStateForTest();
  }
  void TearDown() override
  {
    fs::remove(Store());
    fs::remove(Data("movinand.sig"));
    fs::remove_all(Data("maps"));
    fs::remove_all(Card());
    U_MOVINAND_vForgetStateForTest();
  }
  // The card's instruction and the store's marker (none when empty); TRUE when it applies.
  static bool Applies(const std::string& method, const std::string& file, const std::string& marker = "")
  {
    Text(Card("movinand.inf"), "FILE=" + file + "\nMETHOD=" + method + "\nSIGNATURE=" + kOmnivel + "\n");
    if (!marker.empty()) Text(Data("movinand.sig"), marker);
    MOVINAND_INF_DATA inf;
    const bool applies = U_MOVINAND_bInstructionApplies(0, &inf);
    if (applies) U_MOVINAND_vFreeInf(&inf);
    return applies;
  }
  // Runs the card's instruction as it stands; TRUE on success.
  static bool Run()
  {
    MOVINAND_INF_DATA inf;
    EXPECT_TRUE(U_MOVINAND_bParseMovinandInf("/mnt/mmc0/movinand.inf", &inf));
    const bool ok = U_MOVINAND_bRunMethod(0, &inf);
    U_MOVINAND_vFreeInf(&inf);
    return ok;
  }
};

TEST(MovinandInf, LinesInAnyOrderWithBlanksAndCrLfKeysExactTenLinesAtMost)
{
  card_test::FreshCards();
  struct Case {
    const char* text;
    bool valid;
    const char* file;
    MOVINAND_METHOD method;
  } cases[] = {
      {"SIGNATURE = S1\r\n  METHOD =  copy \r\nFILE=maps\r\n", true, "maps", MOVINAND_METHOD_COPY},
      {"FILE\t=\tmap.img\rMETHOD=Compare\n\n\nSIGNATURE=S", true, "map.img", MOVINAND_METHOD_COMPARE},
      {"file = x\nMETHOD=IMAGE\nSIGNATURE=S\n", false, nullptr, MOVINAND_METHOD_UNDEFINED},
      {"FILE = a\nFILE = b\nMETHOD=IMAGE\nSIGNATURE=S\n", true, "a", MOVINAND_METHOD_IMAGE},
      {"FILE = a\nMETHOD=MOVE\nSIGNATURE=S\n", false, nullptr, MOVINAND_METHOD_UNDEFINED},
      {"FILE = \nMETHOD=COPY\nSIGNATURE=S\n", false, nullptr, MOVINAND_METHOD_UNDEFINED},
      {"XFILE = a\nMETHOD=COPY\nSIGNATURE=S\n", false, nullptr, MOVINAND_METHOD_UNDEFINED},
      {"1\n2\n3\n4\n5\n6\n7\nMETHOD=COPY\nSIGNATURE=S\nFILE=late\n", true, "late", MOVINAND_METHOD_COPY},
      {"1\n2\n3\n4\n5\n6\n7\n8\nMETHOD=COPY\nSIGNATURE=S\nFILE=late\n", false, nullptr, MOVINAND_METHOD_UNDEFINED},
  };
  for (const Case& c : cases) {
    Text(Card("movinand.inf"), c.text);
    MOVINAND_INF_DATA inf;
    ASSERT_EQ(U_MOVINAND_bParseMovinandInf("/mnt/mmc0/movinand.inf", &inf), c.valid ? TRUE : FALSE) << c.text;
    if (!c.valid) continue;
    EXPECT_STREQ(inf.pFileName, c.file);
    EXPECT_EQ(inf.eMethod, c.method);
    U_MOVINAND_vFreeInf(&inf);
  }
  // only the first 512 bytes count
  Text(Card("movinand.inf"), "METHOD=COPY\nSIGNATURE=S\n" + std::string(500, ' ') + "\nFILE=x\n");
  MOVINAND_INF_DATA inf;
  EXPECT_FALSE(U_MOVINAND_bParseMovinandInf("/mnt/mmc0/movinand.inf", &inf));
  EXPECT_FALSE(U_MOVINAND_bParseMovinandInf("/mnt/mmc0/none.inf", &inf));
  fs::remove_all(Card());
}

TEST(MovinandInf, OneLine)
{
  struct Case {
    const char* line;
    const char* key;
    const char* value;
  } cases[] = {
      {"FILE=x", "FILE", "x"},       {"  FILE  =  a b  ", "FILE", "a b"}, {"FILE==x", "FILE", "=x"},
      {"FILE", "FILE", nullptr},     {"FILEX=x", "FILE", nullptr},        {"=FILE", "FILE", nullptr},
      {"FILE=", "FILE", nullptr},    {"file=x", "FILE", nullptr},         {"METHOD = FILE", "FILE", nullptr},
  };
  for (const Case& c : cases) {
    char* v = U_MOVINAND_psParseMovinandInfLine(c.line, c.key);
    if (c.value) EXPECT_STREQ(v, c.value) << c.line;
    else EXPECT_EQ(v, nullptr) << c.line;
    free(v);
  }
}

TEST_F(MapInstall, CopyAppliesOnAnotherOrNoMarkerCompareAndImageOnlyOnTheSame)
{
  struct Case {
    const char* method;
    const char* marker;
    bool applies;
  } cases[] = {
      {"COPY", "", true},       {"COPY", "MOVINAND_SIGNATURE_PXRMAP", true}, {"COPY", kOmnivel, false},
      {"COMPARE", "", false},   {"COMPARE", "OTHER", false},                 {"COMPARE", kOmnivel, true},
      {"IMAGE", "", false},     {"image", kOmnivel, true},
  };
  for (const Case& c : cases) {
    fs::remove(Data("movinand.sig"));
    EXPECT_EQ(Applies(c.method, "x.img", c.marker), c.applies) << c.method << " " << c.marker;
  }
  fs::remove(Card("movinand.inf"));
  MOVINAND_INF_DATA inf;
  EXPECT_FALSE(U_MOVINAND_bInstructionApplies(0, &inf)) << "no instruction";
}

TEST_F(MapInstall, CopyOfAnImagePutsEveryBlockAtItsPosition)
{
  const Bytes image = Pattern((5u << 19) + 1000, 3);  // two and a half megabytes and a bit
  WriteFile(Card("maps/map.img"), image);
  WriteFile(Store(), Bytes(4u << 20, 0xEE));  // an older, larger store
  ASSERT_TRUE(Applies("COPY", "maps/map.img"));
  ASSERT_TRUE(Run()) << U_MOVINAND_pcMessage();
  EXPECT_STREQ(U_MOVINAND_pcMessage(), "DONE: Image /mnt/mmc0/maps/map.img was copied successfully");
  const Bytes store = ReadFile(Store());
  ASSERT_EQ(store.size(), 4u << 20);
  EXPECT_TRUE(std::equal(image.begin(), image.end(), store.begin()));
  EXPECT_EQ(store[image.size()], 0xEE) << "the rest of the store stays";
  // compared against the store it now holds
  Text(Data("movinand.sig"), kOmnivel);
  ASSERT_TRUE(Applies("COMPARE", "maps/map.img"));
  EXPECT_TRUE(Run()) << U_MOVINAND_pcMessage();
  WriteFile(Store(), Bytes(4u << 20, 0xEE));
  EXPECT_FALSE(Run());
  EXPECT_STREQ(U_MOVINAND_pcMessage(), "ERROR: File data mismatch on compare image /mnt/mmc0/maps/map.img");
}

// A directory COPY puts every file of the card's tree into the store's tree (the compare then
// passes); an entry it cannot copy, a link on the card, ends in an error, and a link in the
// store is not written through.
TEST_F(MapInstall, CopyOfADirectoryPutsItsTreeInTheStore)
{
  const Bytes big = Pattern((3u << 19) + 7, 5);  // more than one block
  WriteFile(Card("tree/maps/a.dat"), big);
  WriteFile(Card("tree/maps/sub/b.dat"), Pattern(3000, 1));
  WriteFile(Card("tree/maps/empty.dat"), Bytes());
  WriteFile(Data("maps/a.dat"), Pattern(10, 9));  // an older file is replaced
  ASSERT_TRUE(Applies("COPY", "tree"));
  ASSERT_TRUE(Run()) << U_MOVINAND_pcMessage();
  EXPECT_STREQ(U_MOVINAND_pcMessage(), "DONE: Directory /mnt/mmc0/tree was copied successfully");
  EXPECT_TRUE(ReadFile(Data("maps/a.dat")) == big);
  EXPECT_TRUE(ReadFile(Data("maps/sub/b.dat")) == Pattern(3000, 1));
  EXPECT_TRUE(fs::is_regular_file(Data("maps/empty.dat")));
  Text(Data("movinand.sig"), kOmnivel);
  ASSERT_TRUE(Applies("COMPARE", "tree"));
  EXPECT_TRUE(Run()) << U_MOVINAND_pcMessage();

  fs::remove(Data("movinand.sig"));
  WriteFile(card_test::Real("/mnt/outside.dat"), Pattern(10, 3));
  ASSERT_EQ(symlink(card_test::Real("/mnt/outside.dat").c_str(), Card("tree/maps/link.dat").c_str()), 0);
  ASSERT_TRUE(Applies("COPY", "tree"));
  EXPECT_FALSE(Run());
  EXPECT_STREQ(U_MOVINAND_pcMessage(), "ERROR: Couldn't copy link.dat: not a file or directory");
  EXPECT_FALSE(fs::exists(Data("maps/link.dat")));
  fs::remove(Card("tree/maps/link.dat"));

  fs::remove(Data("maps/sub/b.dat"));
  ASSERT_EQ(symlink(card_test::Real("/mnt/outside.dat").c_str(), Data("maps/sub/b.dat").c_str()), 0);
  EXPECT_FALSE(Run());
  EXPECT_STREQ(U_MOVINAND_pcMessage(), "ERROR: Couldn't create b.dat on copy");
  EXPECT_TRUE(ReadFile(card_test::Real("/mnt/outside.dat")) == Pattern(10, 3)) << "written through a link";
  fs::remove(card_test::Real("/mnt/outside.dat"));
}

TEST_F(MapInstall, DirectoryCompareFailsOnAnExtraCardFileAndPassesWithAnExtraInternalOne)
{
  Text(Data("movinand.sig"), kOmnivel);
  for (const char* name : {"maps/a.dat", "maps/sub/b.dat"}) {
    WriteFile(Card(std::string("tree/") + name), Pattern(3000, 1));
    WriteFile(Data(name), Pattern(3000, 1));
  }
  WriteFile(Data("maps/only_internal.dat"), Pattern(10, 2));
  ASSERT_TRUE(Applies("COMPARE", "tree"));
  EXPECT_TRUE(Run()) << U_MOVINAND_pcMessage();
  EXPECT_STREQ(U_MOVINAND_pcMessage(), "DONE: Directory /mnt/mmc0/tree was compared successfully");
  WriteFile(Card("tree/maps/extra.dat"), Pattern(10, 2));
  EXPECT_FALSE(Run());
  EXPECT_STREQ(U_MOVINAND_pcMessage(), "ERROR: Open file failed on compare extra.dat");
  fs::remove(Card("tree/maps/extra.dat"));
  WriteFile(Data("maps/sub/b.dat"), Pattern(3001, 1));
  EXPECT_FALSE(Run());
  EXPECT_STREQ(U_MOVINAND_pcMessage(), "ERROR: File size mismatch on compare b.dat");
}

TEST_F(MapInstall, ImageWritesTheStoreUpToTheEndMarkAndAnIsobrixStoreHasNothingToImage)
{
  Bytes store = Pattern(3u << 20, 9);
  const size_t end = (1u << 20) + 2 * 16384;  // the third page of the second block
  memcpy(store.data() + end, kOmnivel, strlen(kOmnivel));
  WriteFile(Store(), store);
  Text(Data("movinand.sig"), kOmnivel);
  WriteFile(Card("saved.img"), Bytes(5000000, 1));  // an existing file is replaced
  ASSERT_TRUE(Applies("IMAGE", "saved.img"));
  ASSERT_TRUE(Run()) << U_MOVINAND_pcMessage();
  EXPECT_STREQ(U_MOVINAND_pcMessage(), "DONE: Image /mnt/mmc0/saved.img was created successfully");
  const Bytes saved = ReadFile(Card("saved.img"));
  ASSERT_EQ(saved.size(), end + 16384);
  EXPECT_TRUE(std::equal(saved.begin(), saved.end(), store.begin()));

  U_MOVINAND_vForgetStateForTest();
  Text(Data("movinand.sig"), "MOVINAND_SIGNATURE_ISXMAP");
  Text(Card("movinand.inf"), "FILE=saved.img\nMETHOD=IMAGE\nSIGNATURE=MOVINAND_SIGNATURE_ISXMAP\n");
  EXPECT_FALSE(Run());
  EXPECT_STREQ(U_MOVINAND_pcMessage(), "ERROR: Nothing to image");
}

TEST_F(MapInstall, TheInstalledStateAndItsText)
{
  struct Case {
    const char* marker;
    MOVINAND_STATE state;
    const char* text;
  } cases[] = {
      {nullptr, MOVINAND_STATE_BLANK, "MoviNAND Blank"},
      {"", MOVINAND_STATE_INCOMPLETE, "MoviNAND Incomplete"},
      {"MOVINAND_SIGNATURE_OMNIVEL v2", MOVINAND_STATE_OMNIVEL, "Omnivel Complete"},
      {"MOVINAND_SIGNATURE_PXRMAP", MOVINAND_STATE_PXR, "PXR Complete"},
      {"MOVINAND_SIGNATURE_ISXMAP\n", MOVINAND_STATE_ISOBRIX, "Isobrix Complete"},
      {"MOVINAND_SIGNATURE_ISX", MOVINAND_STATE_INCOMPLETE, "MoviNAND Incomplete"},
  };
  for (const Case& c : cases) {
    fs::remove(Data("movinand.sig"));
    if (c.marker) Text(Data("movinand.sig"), c.marker);
    U_MOVINAND_vForgetStateForTest();
    EXPECT_EQ(T_MOVINAND_SEAM_eState(0), c.state) << (c.marker ? c.marker : "none");
    EXPECT_STREQ(T_MOVINAND_SEAM_pcStateText(c.state), c.text);
  }
  fs::remove(Data("movinand.sig"));
  EXPECT_EQ(U_MOVINAND_eGetMovinandState(0), MOVINAND_STATE_INCOMPLETE) << "read once, then kept";
  EXPECT_STREQ(U_MOVINAND_pcGetMovinandStateText((MOVINAND_STATE)9), "MoviNAND Blank");
}

// FILE names "../x.img", "/x.img" or a link out of the card: nothing outside the card is read or
// written, and the method ends in an error.
TEST_F(MapInstall, CardObjectsLeadingOutOfTheCardTouchNothingOutside)
{
  const std::string root = HP_Root();
  Text(Data("movinand.sig"), kOmnivel);
  WriteFile(Store(), Pattern(1u << 20, 4));
  WriteFile(card_test::Real("/mnt/x.img"), Pattern(1000, 5));  // beside the card
  ASSERT_EQ(symlink(card_test::Real("/mnt").c_str(), Card("out").c_str()), 0);
  ASSERT_EQ(symlink(card_test::Real("/mnt/x.img").c_str(), Card("link.img").c_str()), 0);
  const std::map<std::string, Bytes> before = Tree(root);
  for (const char* method : {"COPY", "COMPARE", "IMAGE"})
    for (const char* file : {"../x.img", "/x.img", "out/x.img", "link.img", "out/new.img", "./../y.img"}) {
      Text(Card("movinand.inf"), std::string("FILE=") + file + "\nMETHOD=" + method + "\nSIGNATURE=" + kOmnivel + "\n");
      EXPECT_FALSE(Run()) << method << " " << file;
      EXPECT_EQ(std::string(U_MOVINAND_pcMessage()).rfind("ERROR: ", 0), 0u) << U_MOVINAND_pcMessage();
    }
  std::map<std::string, Bytes> after = Tree(root);
  after.erase(Card("movinand.inf"));
  std::map<std::string, Bytes> expected = before;
  expected.erase(Card("movinand.inf"));
  EXPECT_TRUE(after == expected) << "the host root changed";
  EXPECT_FALSE(fs::exists(card_test::Real("/mnt/new.img")));
  EXPECT_FALSE(fs::exists(card_test::Real("/y.img")));
}

}  // namespace movinand_test
