// Tiled picture metadata: values added, looked up and removed, the byte image of a written
// section, reading it back, and sections whose counts and sizes do not fit their file.
#include <stdio.h>
#include <string.h>

#include <filesystem>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "hp_path.h"
#include "temp_dir.h"
#include "tpg_metadata.h"

namespace {

typedef std::vector<U8> Bytes;

// The directory is made once, by the static's initialiser on the first call. The string is never
// freed, so the reference stays valid until the process ends.
std::string MetaDir()
{
  static const std::string& d = *new std::string([] {
    const std::string r = test_support::MakeTempDir("iit-meta");
    std::filesystem::create_directories(r + "/pics");
    return r + "/pics/";
  }());
  return d;
}

// Little-endian, with no bounds check: at + 3 must lie inside b. The top byte is cast first
// because a U8 promotes to int, where 0x80 << 24 does not fit.
U32 Get32(const Bytes& b, size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | (U32)b[at + 3] << 24; }
void Set32(Bytes& b, size_t at, U32 v)
{
  for (int i = 0; i < 4; i++) b[at + i] = (U8)(v >> (8 * i));
}

Bytes ReadAll(const std::string& path)
{
  FILE* f = fopen(path.c_str(), "rb");
  Bytes b;
  // An int, so that EOF stays apart from a data byte of 0xFF.
  int c;
  while (f && (c = fgetc(f)) != EOF) b.push_back((U8)c);
  if (f) fclose(f);
  return b;
}

void WriteAll(const std::string& path, const Bytes& b)
{
  FILE* f = fopen(path.c_str(), "wb");
  fwrite(b.data(), 1, b.size(), f);
  fclose(f);
}

// A picture file of a 52-byte header (width 300, height 200, tile size 256) and 48 bytes of data.
Bytes Picture()
{
  // The 0xAB filler stays in the header fields not set below, where a stray write shows up when
  // the first 52 bytes are compared.
  Bytes b(100, 0xAB);
  memcpy(b.data(), "TPG200a0", 8);
  // Tile size at 8, width at 20, height at 24, and at 48 the file offset of the metadata section,
  // where 0 means there is none.
  Set32(b, 8, 256), Set32(b, 20, 300), Set32(b, 24, 200), Set32(b, 48, 0);
  return b;
}

}  // namespace

TEST(TpgMetadata, ValuesInASection)
{
  TpgMetadataSection s;
  TpgMetadata_InitMetadataSection(&s);
  const U32 seven = 7;
  const U8 six[6] = {1, 2, 3, 4, 5, 6};
  // The arguments after the section are key, element size, element count and data: key 1 is one
  // 4-byte element, key 2 six single bytes.
  ASSERT_EQ(0, TpgMetadata_AddValue(&s, 1, 4, 1, &seven));
  ASSERT_EQ(0, TpgMetadata_AddValue(&s, 2, 1, 6, six));
  EXPECT_EQ(2, TpgMetadata_GetKeyCount(&s));
  int size = 0, count = 0;
  ASSERT_EQ(0, TpgMetadata_GetKeyInfo(&s, 2, &size, &count));
  EXPECT_EQ(1, size);
  EXPECT_EQ(6, count);
  U8 got[3];
  // Start 2 and count 3 select elements 2 to 4, so 3, 4, 5. Start 4 with the same count, further
  // down, would need an element 6, one past the last.
  ASSERT_EQ(0, TpgMetadata_GetValue(&s, 2, 2, 3, got));
  EXPECT_EQ((Bytes{3, 4, 5}), Bytes(got, got + 3));
  U32 v = 0;
  ASSERT_EQ(0, TpgMetadata_GetValue(&s, 1, 0, 1, &v));
  EXPECT_EQ(7u, v);
  EXPECT_EQ(-14, TpgMetadata_GetValue(&s, 2, 4, 3, got));  // beyond the value's elements
  EXPECT_EQ(-14, TpgMetadata_RemoveValue(&s, 3));
  EXPECT_EQ(-14, TpgMetadata_GetKeyInfo(&s, 3, &size, &count));
  ASSERT_EQ(0, TpgMetadata_RemoveValue(&s, 1));
  EXPECT_EQ(1, TpgMetadata_GetKeyCount(&s));
  EXPECT_EQ(2u, s.keys[0]->key);
  const U8 sixteen[16] = {};
  // With key 2 still there, 255 more make 256, the most a section takes.
  for (U32 k = 0; k < 255; k++) ASSERT_EQ(0, TpgMetadata_AddValue(&s, 100 + k, 8, 2, sixteen)) << k;
  EXPECT_EQ(-14, TpgMetadata_AddValue(&s, 999, 1, 1, six));  // the 257th
  TpgMetadata_ReleaseMetadataSection(&s);  // all 256 released (the sanitizer's leak check)
  EXPECT_EQ(0, TpgMetadata_GetKeyCount(&s));
  EXPECT_EQ(-14, TpgMetadata_RemoveValue(&s, 2));
}

TEST(TpgMetadata, TheByteImageOfAWrittenSectionAndReadingItBack)
{
  const std::string path = MetaDir() + "a.tpg";
  WriteAll(path, Picture());
  FILE* f = fopen(path.c_str(), "rb+");
  ASSERT_NE(nullptr, f);
  TpgMetadataSection s;
  ASSERT_EQ(0, TpgMetadata_Read(f, &s));  // offset 0: empty
  EXPECT_EQ(0, s.count);
  const U32 seven = 7;
  const U8 six[6] = {1, 2, 3, 4, 5, 6};
  TpgMetadata_AddValue(&s, 1, 4, 1, &seven);
  TpgMetadata_AddValue(&s, 2, 1, 6, six);
  ASSERT_EQ(0, TpgMetadata_Write(f, &s));
  fclose(f);
  TpgMetadata_ReleaseMetadataSection(&s);
  const Bytes b = ReadAll(path);
  // Old file 100, version and count 8, two directory entries of 16, then 4 and 6 bytes of values:
  // 150.
  ASSERT_EQ(100u + 8 + 32 + 4 + 6, b.size());
  EXPECT_EQ(100u, Get32(b, 48));
  EXPECT_EQ(0, memcmp(&b[100], "0100", 4));
  // Each entry is key, element size, data offset, element count. Offsets count from the start of
  // the section: 8 + 2 * 16 = 40 for key 1, and 40 + 4 = 44 for key 2.
  const U32 dir[8] = {1, 4, 40, 1, 2, 1, 44, 6};
  EXPECT_EQ(2u, Get32(b, 104));
  for (int i = 0; i < 8; i++) EXPECT_EQ(dir[i], Get32(b, 108 + 4 * i)) << i;
  EXPECT_EQ((Bytes{7, 0, 0, 0, 1, 2, 3, 4, 5, 6}), Bytes(b.begin() + 140, b.end()));
  Bytes head = Picture();
  Set32(head, 48, 100);
  EXPECT_EQ(Bytes(head.begin(), head.begin() + 52), Bytes(b.begin(), b.begin() + 52));

  f = fopen(path.c_str(), "rb");
  ASSERT_EQ(0, TpgMetadata_Read(f, &s));
  fclose(f);
  ASSERT_EQ(2, s.count);
  U8 got[3];
  ASSERT_EQ(0, TpgMetadata_GetValue(&s, 2, 2, 3, got));
  EXPECT_EQ((Bytes{3, 4, 5}), Bytes(got, got + 3));
  U32 v = 0;
  ASSERT_EQ(0, TpgMetadata_GetValue(&s, 1, 0, 1, &v));
  EXPECT_EQ(7u, v);
  // writing again goes over the old section
  TpgMetadata_RemoveValue(&s, 2);
  f = fopen(path.c_str(), "rb+");
  ASSERT_EQ(0, TpgMetadata_Write(f, &s));
  fclose(f);
  TpgMetadata_ReleaseMetadataSection(&s);
  // The offset is still 100, where an append would have put the section at 150.
  EXPECT_EQ(100u, Get32(ReadAll(path), 48));
}

TEST(TpgMetadata, ImageInfoOfTheHeader)
{
  // board paths under whatever root the program has
  std::filesystem::create_directories(HP_Path("/tmp/pics"));
  WriteAll(HP_Path("/tmp/pics/i.tpg"), Picture());
  int w = 0, h = 0, t = 0;
  ASSERT_EQ(0, TpgMetadata_GetImageInfo("/tmp/pics/i.tpg", &w, &h, &t));
  EXPECT_EQ(300, w);
  EXPECT_EQ(200, h);
  EXPECT_EQ(256, t);
  EXPECT_EQ(-2, TpgMetadata_GetImageInfo("/tmp/pics/missing.tpg", &w, &h, &t));
  WriteAll(HP_Path("/tmp/pics/short.tpg"), Bytes(51, 0));
  EXPECT_EQ(-26, TpgMetadata_GetImageInfo("/tmp/pics/short.tpg", &w, &h, &t));
}

TEST(TpgMetadata, SectionsThatDoNotFitTheirFileAreRefused)
{
  Bytes good = Picture();
  Set32(good, 48, 100);
  // Version, one value, then its entry: key 9, element size 1, offset 24 (8 + 16), count 5. The
  // section is 29 bytes, so six elements would end at 30 and three directory entries at 56. An
  // offset of 0xFFFFFFF0 added to the section's 100 wraps to 84 in 32 bits, which lies inside the
  // file.
  const Bytes section = {'0', '1', '0', '0', 1, 0, 0, 0, 9, 0, 0, 0, 1, 0, 0, 0, 24, 0, 0, 0, 5, 0, 0, 0, 1, 2, 3, 4, 5};
  good.insert(good.end(), section.begin(), section.end());
  struct {
    const char* what;
    std::function<void(Bytes&)> damage;
    int rc;
  } cases[] = {
      {"as written", [](Bytes&) {}, 0},
      {"offset past the end", [](Bytes& b) { Set32(b, 48, 5000); }, -11},
      {"older version", [](Bytes& b) { b[102] = '0', b[101] = '0'; }, -9},
      {"257 values", [](Bytes& b) { Set32(b, 104, 257); }, -11},
      {"directory past the end", [](Bytes& b) { Set32(b, 104, 3); }, -11},
      {"a value past the end", [](Bytes& b) { Set32(b, 120, 6); }, -11},
      {"a huge element size", [](Bytes& b) { Set32(b, 112, 0x7FFFFFFF); }, -11},
      {"data offset past the end", [](Bytes& b) { Set32(b, 116, 0xFFFFFFF0); }, -11},
      {"header cut", [](Bytes& b) { b.resize(40); }, -11},
  };
  for (const auto& c : cases) {
    Bytes b = good;
    c.damage(b);
    const std::string path = MetaDir() + "bad.tpg";
    WriteAll(path, b);
    FILE* f = fopen(path.c_str(), "rb");
    TpgMetadataSection s;
    EXPECT_EQ(c.rc, TpgMetadata_Read(f, &s)) << c.what;
    fclose(f);
    if (c.rc != 0) {
      EXPECT_EQ(0, s.count) << c.what;
    }
    TpgMetadata_ReleaseMetadataSection(&s);
  }
}
