/*
 * Checks the helpers that build and take apart device and file names as plain text. The two
 * psCreate and psCompose calls return allocated names that the caller releases with
 * H_MEMORY_vFree, while the other functions work on buffers supplied by the caller.
 */
#include <gtest/gtest.h>

#include <string.h>

#include "h_memory.h"
#include "u_file.h"

TEST(UFile, DeviceNames)
{
  // Unit 0 of "mvn" is the base directory and unit 2 its data2 directory. Matching is
  // case-sensitive: "MMC" is not the card and falls under /usr/korvel/ like "flash".
  struct Case {
    const char* device;
    int unit;
    const char* expected;
  } cases[] = {
      {"mmc", 1, "/mnt/mmc1/"},     {"mmc", 0, "/mnt/mmc0/"},         {"mvn", 0, "/usr/korvel/"},
      {"mvn", 2, "/usr/korvel/data2/"}, {"flash", 3, "/usr/korvel/flash3/"}, {"MMC", 1, "/usr/korvel/MMC1/"},
  };
  for (const Case& c : cases) {
    char* name = U_FILE_psCreateDeviceName(c.device, c.unit);
    EXPECT_STREQ(name, c.expected) << c.device << " " << c.unit;
    H_MEMORY_vFree(name);
  }
}

TEST(UFile, ComposeCutsAt126Characters)
{
  char* name = U_FILE_psComposeFileName("/mnt/mmc0/", "S00001.PNG");
  EXPECT_STREQ(name, "/mnt/mmc0/S00001.PNG");
  H_MEMORY_vFree(name);
  std::string longName(200, 'x');
  name = U_FILE_psComposeFileName("/mnt/mmc0/", longName.c_str());
  // The path takes 10 characters, so 116 of the 200 letters remain.
  EXPECT_EQ(strlen(name), 126u);
  H_MEMORY_vFree(name);
}

TEST(UFile, CheckExtension)
{
  // Case is ignored but the dot is required, and an empty extension never matches. Only the end of
  // the name counts, so "X.TAR.GZ" matches "GZ".
  struct Case {
    const char* name;
    const char* ext;
    BOOLEAN expected;
  } cases[] = {
      {"IMAGE.Bmp", "BMP", TRUE}, {"IMAGEBMP", "BMP", FALSE}, {".bmp", "bmp", TRUE}, {"IMAGE.BMP", "", FALSE},
      {"BMP", "BMP", FALSE},      {"A.PNG", "BMP", FALSE},    {"X.TAR.GZ", "GZ", TRUE},
  };
  for (const Case& c : cases) EXPECT_EQ(U_FILE_bCheckExtension(c.name, c.ext), c.expected) << c.name << " " << c.ext;
}

TEST(UFile, AddAndIsolate)
{
  char name[64] = "/mnt/mmc0/S00001";
  // The extension is appended in place together with its dot, so the buffer must have room for
  // both and the terminator.
  U_FILE_vAddExtension(name, "PNG");
  EXPECT_STREQ(name, "/mnt/mmc0/S00001.PNG");
  char shortName[64];
  U_FILE_vIsolateFileName(name, shortName);
  EXPECT_STREQ(shortName, "S00001.PNG");
  U_FILE_vIsolateFileName("plain", shortName);
  EXPECT_STREQ(shortName, "plain");
  U_FILE_vIsolateFileName("/mnt/mmc0/", shortName);
  EXPECT_STREQ(shortName, "");
}

TEST(UFile, MarkDeviceName)
{
  // A card path is cut after the device number and a /usr path shrinks to "/". Text without a
  // leading slash or without a digit stays as it was.
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"/mnt/mmc1/R00001/B001.DAT", "/mnt/mmc1"}, {"/usr/korvel/x", "/"}, {"mnt/mmc1", "mnt/mmc1"},
      {"/mnt/nodigit", "/mnt/nodigit"},           {"/mnt/mmc0", "/mnt/mmc0"},
  };
  for (const Case& c : cases) {
    char buf[64];
    // The function edits its argument, so each literal is copied to a writable buffer first.
    strcpy(buf, c.in);
    U_FILE_vMarkDeviceName(buf);
    EXPECT_STREQ(buf, c.out) << c.in;
  }
}
